/*
 * Checks the shared memory canvas, the integer stack and the alignment and control helpers. The
 * canvas surface is counted by users: each Prepare adds one user and grows the surface to the
 * largest size asked for, and the context goes away when the last user releases it. Clipping set
 * with SetObjects acts on every canvas drawing on that context. The canvas lock is checked from
 * two threads to show that a lock taken on one thread is unaffected by calls made on another.
 */
#include "grid/foundation/GridCommonCanvas.h"
#include "grid/foundation/GridCommonControls.h"
#include "grid/foundation/GridCommonStack.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace grid;

namespace {

TEST(GridCommonCanvas, SurfaceGrowsAndGoesWithTheLastUser) {
    TgxMemoryCanvas Surface;
    EXPECT_EQ(Surface.Dc(), nullptr);
    Surface.Prepare(nullptr, 100, 50);
    const HDC First = Surface.Dc();
    ASSERT_NE(First, nullptr);
    // The size only grows: the widths 100 and 80 give 100, and the heights 50 and 80 give 80. The
    // second Prepare also raises the user count to 2.
    Surface.Prepare(nullptr, 80, 80);
    EXPECT_EQ(Surface.Width(), 100);
    EXPECT_EQ(Surface.Height(), 80);
    EXPECT_EQ(Surface.UseCount(), 2);
    EXPECT_EQ(Surface.Dc(), First); // drawers keep the context they were given

    TCanvas Canvas;
    Canvas.SetHandle(Surface.Dc());
    Canvas.Brush()->SetColor(clRed);
    Canvas.FillRect(Rect(0, 0, 100, 80));
    // The far corner takes paint, so the surface really is 100 by 80.
    EXPECT_EQ(Canvas.Pixels(99, 79), clRed);

    // With two users, the first Release keeps the context. The second frees it and resets the
    // size.
    Surface.Release();
    EXPECT_NE(Surface.Dc(), nullptr);
    Surface.Release();
    EXPECT_EQ(Surface.Dc(), nullptr);
    EXPECT_EQ(Surface.Width(), 0);
    Surface.Release(); // never below zero
    EXPECT_EQ(Surface.UseCount(), 0);
}

TEST(GridCommonCanvas, ClippingHoldsEveryCanvasOnTheContext) {
    TgxMemoryCanvas Surface;
    Surface.Prepare(nullptr, 20, 20);
    TCanvas Canvas;
    Canvas.SetHandle(Surface.Dc());
    Canvas.Brush()->SetColor(clWhite);
    Canvas.FillRect(Rect(0, 0, 20, 20));
    // The clip's right and bottom edges are exclusive, so (9, 9) turns blue while (10, 10) and (4,
    // 5) stay white. Widening the clip again does not undo what was drawn.
    Surface.SetObjects(Rect(5, 5, 10, 10));
    Canvas.Brush()->SetColor(clBlue);
    Canvas.FillRect(Rect(0, 0, 20, 20));
    Surface.SetObjects(Rect(0, 0, 20, 20));
    EXPECT_EQ(Canvas.Pixels(5, 5), clBlue);
    EXPECT_EQ(Canvas.Pixels(9, 9), clBlue);
    EXPECT_EQ(Canvas.Pixels(10, 10), clWhite);
    EXPECT_EQ(Canvas.Pixels(4, 5), clWhite);

    InitCanvas(&Canvas); // draws its 1 by 1 bitmap and nothing else
    EXPECT_EQ(Canvas.Pixels(5, 5), clBlue);
}

TEST(GridCommonCanvas, LockTellsASecondDrawerOnTheSameThread) {
    TgxMemoryCanvas Surface;
    TObject GridA, GridB;
    EXPECT_FALSE(Surface.Locked(&GridA));
    Surface.Lock(&GridA);
    EXPECT_FALSE(Surface.Locked(&GridA));
    EXPECT_TRUE(Surface.Locked(&GridB));

    // OtherSawLocked starts as true, so a false result can only come from the other thread.
    std::atomic<bool> OtherSawLocked{true}, OtherTriedUnlock{false}, OtherGotIn{false};
    std::thread Other([&] {
        OtherSawLocked = Surface.Locked(&GridB); // another thread's lock is not ours
        Surface.Unlock();                        // not held here: nothing happens
        OtherTriedUnlock = true;
        Surface.Lock(&GridB);
        OtherGotIn = true;
        Surface.Unlock();
    });
    // Waiting here makes the check below run after the other thread's Unlock attempt.
    while (!OtherTriedUnlock)
        std::this_thread::yield();
    // The stranger's Unlock left this thread's hold as it was.
    EXPECT_TRUE(Surface.Locked(&GridB));
    Surface.Unlock();
    // The join makes the other thread's Lock and Unlock finish before their results are checked.
    Other.join();
    EXPECT_FALSE(OtherSawLocked);
    EXPECT_TRUE(OtherGotIn);
    EXPECT_FALSE(Surface.Locked(&GridB));
    Surface.Unlock(); // unlocking a free surface is harmless
}

TEST(GridCommonStack, LastInFirstOut) {
    TgxStack Stack;
    // Popping or reading the top of an empty stack throws EListError.
    EXPECT_THROW(Stack.Pop(), EListError);
    EXPECT_THROW(Stack.CurValue(), EListError);
    int A = 0, B = 0;
    Stack.Push(&A);
    Stack.Push(&B);
    EXPECT_EQ(Stack.CurValue(), &B);
    EXPECT_EQ(Stack.Pop(), &B);
    EXPECT_EQ(Stack.Pop(), &A);
    EXPECT_THROW(Stack.Pop(), EListError);
}

TEST(GridCommonControls, Alignments) {
    EXPECT_EQ(AlignmentToHorzAlignment(taRightJustify, false), htaDefault);
    EXPECT_EQ(AlignmentToHorzAlignment(taLeftJustify, true), htaLeft);
    EXPECT_EQ(AlignmentToHorzAlignment(taRightJustify, true), htaRight);
    EXPECT_EQ(AlignmentToHorzAlignment(taCenter, true), htaCenter);
    EXPECT_EQ(HorzAlignmentToAlignment(htaRight), taRightJustify);
    EXPECT_EQ(HorzAlignmentToAlignment(htaCenter), taCenter);
    EXPECT_EQ(HorzAlignmentToAlignment(htaDefault), taLeftJustify);
    EXPECT_TRUE(HorzAlignmentToAlign(htaLeft));
    EXPECT_FALSE(HorzAlignmentToAlign(htaDefault));
    // The numeric values of htaDefault and vtaCenter are fixed at 3 and 2.
    EXPECT_EQ(static_cast<int>(htaDefault), 3);
    EXPECT_EQ(static_cast<int>(vtaCenter), 2);
}

TEST(GridCommonControls, FocusVisibilityAndHandles) {
    TForm Form(nullptr);
    auto* Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    auto* Edit = new TEdit(&Form);
    Edit->SetParent(Panel);
    auto* Other = new TEdit(&Form);
    Other->SetParent(&Form);

    Form.Show();
    EXPECT_TRUE(IsControlHandle(Edit->Handle(), &Form));
    EXPECT_TRUE(IsControlHandle(Edit->Handle(), Panel));
    EXPECT_FALSE(IsControlHandle(Other->Handle(), Panel));
    EXPECT_FALSE(IsControlHandle(Panel->Handle(), Edit));

    Edit->SetFocus();
    // A control counts as focused when it or one of its children has the focus, so the panel and
    // the form report it too.
    EXPECT_TRUE(ControlFocused(Edit));
    EXPECT_TRUE(ControlFocused(Panel));
    EXPECT_TRUE(ControlFocused(&Form));
    EXPECT_FALSE(ControlFocused(Other));

    EXPECT_TRUE(ControlVisible(Edit));
    // Hiding the panel makes the edit inside it not visible, although the edit itself was never
    // hidden. A null control is never visible.
    Panel->SetVisible(false);
    EXPECT_FALSE(ControlVisible(Edit));
    EXPECT_TRUE(ControlVisible(Other));
    EXPECT_FALSE(ControlVisible(nullptr));
}

} // namespace
