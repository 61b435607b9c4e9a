// The cursors and pictures every grid shares.
#include "grid/foundation/GridCommonCanvas.h"
#include "grid/view/GridResources.h"
#include "platform/gui/Cursors.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/QtApp.h"

#include <gtest/gtest.h>
#include "ShownMouseFixture.h"
#include "grid/model/Columns.h"
#include "grid/view/DropDownForm.h"
#include <algorithm>

using namespace grid;

// Start-ups are counted: each GridUnitStartup needs a matching GridUnitShutdown, and only the one
// that brings the count back to zero frees the shared objects.
TEST(GridResources, StartingTwiceChangesNothingAndTheMatchingShutdownFrees) {
    EnsureQtApplication();
    // Grids painted before may have started the resources on first use.
    while (GridUnitStarted())
        GridUnitShutdown();
    // After the loop above the count is zero, so this start-up makes the bitmaps and canvases that
    // the pointers below capture.
    GridUnitStartup();
    TBitmap* Arrow = GridBitmap(TgxGridBitmap::DotArrowRight);
    TgxMemoryCanvas* Canvas = EditorPaintCanvas();
    // A nested start-up only raises the count, so the lookups still return the same objects.
    GridUnitStartup();
    EXPECT_EQ(GridBitmap(TgxGridBitmap::DotArrowRight), Arrow);
    EXPECT_EQ(EditorPaintCanvas(), Canvas);
    // This shut-down matches the nested start-up, so the count drops from two to one and the unit
    // stays started.
    GridUnitShutdown();
    EXPECT_TRUE(GridUnitStarted());
    // The count reaches zero here and the unit is stopped.
    GridUnitShutdown();
    EXPECT_FALSE(GridUnitStarted());
    GridUnitShutdown(); // one too many does nothing
    EXPECT_FALSE(GridUnitStarted());
    // Asking again starts them afresh.
    EXPECT_NE(GridCheckerPattern(), nullptr);
    // The lookup above restarted the unit without an explicit GridUnitStartup.
    EXPECT_TRUE(GridUnitStarted());
}

TEST(GridResources, PicturesHaveTheirSizesAndTheCheckerStartsBlack) {
    EnsureQtApplication();
    struct Case {
        const char* Name;
        int Width;
        int Height;
    };
    const Case Cases[] = {
        {"GXDOTARROWRIGHT", 6, 11}, {"GXINSERTROW", 9, 11},   {"GXCHANGEDROW", 11, 11},
        {"GXARROWCOMBO", 5, 5},     {"GXBUTDETAIL", 7, 5},    {"GXSORTUP", 12, 13},
        {"GXSORTDOWN", 12, 13},     {"GXSORTBULLET", 12, 13}, {"GXSPINUP", 7, 4},
        {"GXSPINDOWN", 7, 4},       {"GXSPINLEFT", 4, 7},     {"GXSPINRIGHT", 4, 7}};
    for (const Case& C : Cases) {
        TBitmap* B = GridBitmapByName(C.Name);
        ASSERT_NE(B, nullptr) << C.Name;
        EXPECT_EQ(B->Width(), C.Width) << C.Name;
        EXPECT_EQ(B->Height(), C.Height) << C.Name;
    }
    // The index arrays start at ButDetail and SpinUp, so index 1 gives SortUp and spin index 3
    // gives SpinRight.
    EXPECT_EQ(GridButtonBitmap(1), GridBitmapByName("GXSORTUP"));
    EXPECT_EQ(GridSpinBitmap(3), GridBitmapByName("GXSPINRIGHT"));
    EXPECT_THROW(GridBitmapByName("GXNOSUCH"), EResNotFound);

    TBitmap* Checker = GridCheckerPattern();
    EXPECT_EQ(Checker->Width(), 8);
    EXPECT_EQ(Checker->Height(), 8);
    // The checker is black where column plus row is even: (0,0) gives 0 and (7,7) gives 14, both
    // black; (1,0) gives 1, which is white.
    EXPECT_EQ(Checker->Canvas()->Pixels(0, 0), clBlack);
    EXPECT_EQ(Checker->Canvas()->Pixels(1, 0), clWhite);
    EXPECT_EQ(Checker->Canvas()->Pixels(7, 7), clBlack);
}

TEST(GridResources, CursorsAreRegisteredByNumber) {
    EnsureQtApplication();
    for (const char* Name : {"GXARROWREV", "GXHORARROWRIGHT", "GXVERTARROWDOWN"}) {
        // The name resolves to a cursor number registered with Screen, and Screen->Cursors turns
        // that number into the handle.
        const TCursor Id = GridCursorByName(Name);
        HCURSOR Cursor = Screen->Cursors(Id);
        ASSERT_NE(Cursor, nullptr) << Name;
        EXPECT_EQ(CursorSize(Cursor).X, 32) << Name;
        const TPoint Hot = CursorHotSpot(Cursor);
        // The hot spot is on the arrow, not on the screen behind it.
        EXPECT_NE(CursorPixel(Cursor, Hot.X, Hot.Y), clNone) << Name;
    }
    EXPECT_THROW(GridCursorByName("GXNOSUCH"), EResNotFound);
}

// The grid unit's shared resources around a shut-down: the cursors stay
// with the screen, and the list of grids with drop-down hooks starts empty
// and holds a grid only while its list is open.
using namespace grid;

TEST(GridUnitResources, ShutDownLeavesTheCursorsWithTheScreen) {
    EnsureQtApplication();
    const TCursor Id = GridCursorByName("GXVERTARROWDOWN");
    HCURSOR Before = Screen->Cursors(Id);
    ASSERT_NE(Before, nullptr);
    // Draining the count frees the unit's objects, but the cursor registered with Screen keeps the
    // same handle.
    while (GridUnitStarted())
        GridUnitShutdown();
    EXPECT_EQ(Screen->Cursors(Id), Before);
    EXPECT_EQ(CursorSize(Screen->Cursors(Id)).X, 32);
    GridUnitStartup();
    // A restart after a full shut-down begins with no hooked grids.
    EXPECT_TRUE(HookedGrids().empty());
}

class GridUnitHooks : public ShownMouseFixture {};

TEST_F(GridUnitHooks, AGridIsInTheHookedListOnlyWhileItsListIsOpen) {
    ShowFocused(2, 3);
    // Edit mode and a combo button on column 1 give ShowCombo a drop-down list to open.
    Grid->SetGridMode(gmEdit);
    Grid->GetCol(1)->SetButtonType(btCombo);
    // Counts how many times this grid appears in the hooked list, so a second entry for the same
    // grid would also show up.
    const auto Listed = [this] {
        const auto& L = HookedGrids();
        return std::count(L.begin(), L.end(), Grid);
    };
    EXPECT_EQ(Listed(), 0);
    Grid->ShowCombo();
    ASSERT_TRUE(Grid->ComboVisible());
    // Opening the list adds this grid exactly once and installs the hooks.
    EXPECT_EQ(Listed(), 1);
    EXPECT_TRUE(GridHooksInstalled());
    Grid->HideCombo();
    EXPECT_EQ(Listed(), 0);
}

// The grid unit's shared resources: made once, kept across further
// start-ups, and looked up by their resource names.
using namespace grid;

namespace {

// Ties each resource name to its enum value and its expected size, so one table checks both
// lookups.
struct Named {
    const char* Name;
    TgxGridBitmap Which;
    int Width;
    int Height;
};

const Named Bitmaps[] = {
    {"GXDOTARROWRIGHT", TgxGridBitmap::DotArrowRight, 6, 11},
    {"GXINSERTROW", TgxGridBitmap::InsertRow, 9, 11},
    {"GXCHANGEDROW", TgxGridBitmap::ChangedRow, 11, 11},
    {"GXARROWCOMBO", TgxGridBitmap::ArrowCombo, 5, 5},
    {"GXBUTDETAIL", TgxGridBitmap::ButDetail, 7, 5},
    {"GXSORTUP", TgxGridBitmap::SortUp, 12, 13},
    {"GXSORTDOWN", TgxGridBitmap::SortDown, 12, 13},
    {"GXSORTBULLET", TgxGridBitmap::SortBullet, 12, 13},
    {"GXSPINUP", TgxGridBitmap::SpinUp, 7, 4},
    {"GXSPINDOWN", TgxGridBitmap::SpinDown, 7, 4},
    {"GXSPINLEFT", TgxGridBitmap::SpinLeft, 4, 7},
    {"GXSPINRIGHT", TgxGridBitmap::SpinRight, 4, 7},
};

// Each test starts with the unit started. Tests that need it stopped drain the count themselves.
class GridUnit : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        GridUnitStartup();
    }
};

} // namespace

TEST_F(GridUnit, BitmapsByNameHaveTheirSizes) {
    for (const Named& B : Bitmaps) {
        SCOPED_TRACE(B.Name);
        TBitmap* Bitmap = GridBitmapByName(B.Name);
        ASSERT_NE(Bitmap, nullptr);
        EXPECT_EQ(Bitmap, GridBitmap(B.Which));
        EXPECT_EQ(Bitmap->Width(), B.Width);
        EXPECT_EQ(Bitmap->Height(), B.Height);
        // Every grid picture is held as an 8-bit bitmap.
        EXPECT_EQ(Bitmap->PixelFormat(), pf8bit);
    }
    // The two arrays the buttons index.
    const TgxGridBitmap Buttons[] = {TgxGridBitmap::ButDetail, TgxGridBitmap::SortUp,
                                     TgxGridBitmap::SortDown, TgxGridBitmap::SortBullet};
    const TgxGridBitmap Spins[] = {TgxGridBitmap::SpinUp, TgxGridBitmap::SpinDown,
                                   TgxGridBitmap::SpinLeft, TgxGridBitmap::SpinRight};
    for (int I = 0; I < 4; ++I) {
        EXPECT_EQ(GridButtonBitmap(I), GridBitmap(Buttons[I]));
        EXPECT_EQ(GridSpinBitmap(I), GridBitmap(Spins[I]));
    }
}

TEST_F(GridUnit, CursorsAreRegisteredUnderTheirNames) {
    struct Cursor {
        const char* Name;
        TCursor Number;
    };
    for (const Cursor& C : {Cursor{"GXARROWREV", crGxArrowRev},
                            Cursor{"GXHORARROWRIGHT", crGxHorArrowRight},
                            Cursor{"GXVERTARROWDOWN", crGxVertArrowDown}}) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(GridCursorByName(C.Name), C.Number);
    }
}

TEST_F(GridUnit, UnknownNamesRaiseResourceNotFound) {
    for (const char* Name : {"GXNOSUCH", ""}) {
        SCOPED_TRACE(Name);
        try {
            GridBitmapByName(Name);
            ADD_FAILURE() << "no exception";
        } catch (const EResNotFound& E) {
            // The message is "Resource ", then the name, then " not found". For example, GXNOSUCH
            // gives "Resource GXNOSUCH not found".
            EXPECT_EQ(E.Message, AnsiString("Resource ") + Name + " not found");
        }
        EXPECT_THROW(GridCursorByName(Name), EResNotFound);
    }
}

TEST_F(GridUnit, CheckerIsBlackWhereColumnPlusRowIsEven) {
    TBitmap* Checker = GridCheckerPattern();
    ASSERT_EQ(Checker->Width(), 8);
    ASSERT_EQ(Checker->Height(), 8);
    for (int J = 0; J < 8; ++J)
        for (int I = 0; I < 8; ++I)
            EXPECT_EQ(Checker->ScanLine(J)[I] & 0xFFFFFFu, (I + J) % 2 ? 0xFFFFFFu : 0u)
                << I << "," << J;
}

// A further start-up keeps every object; the shut-down matching it frees
// nothing that is still in use.
TEST_F(GridUnit, SecondStartupChangesNothing) {
    TBitmap* Sort = GridBitmap(TgxGridBitmap::SortUp);
    TBitmap* Checker = GridCheckerPattern();
    // The grid and the editor each get their own memory canvas. The pointers are kept so identity
    // can be checked after the start-up pair below.
    TgxMemoryCanvas* Paint = GridPaintCanvas();
    TgxMemoryCanvas* Editor = EditorPaintCanvas();
    EXPECT_NE(Paint, nullptr);
    EXPECT_NE(Paint, Editor);
    // The hooked list's address is kept too, so a rebuilt list would show up as a different
    // address.
    auto* Hooked = &HookedGrids();
    // A balanced start-up and shut-down leaves the count where SetUp left it, at one or more.
    GridUnitStartup();
    GridUnitShutdown();
    EXPECT_TRUE(GridUnitStarted());
    EXPECT_EQ(GridBitmap(TgxGridBitmap::SortUp), Sort);
    EXPECT_EQ(GridCheckerPattern(), Checker);
    EXPECT_EQ(GridPaintCanvas(), Paint);
    EXPECT_EQ(EditorPaintCanvas(), Editor);
    EXPECT_EQ(&HookedGrids(), Hooked);
    // The bitmap is still alive and keeps its width, so nothing in use was freed.
    EXPECT_EQ(Sort->Width(), 12);
}

// The last shut-down frees everything once; a shut-down too many is
// harmless, and the next use starts the unit afresh.
TEST_F(GridUnit, ShutdownFreesOnceAndUseStartsAgain) {
    while (GridUnitStarted())
        GridUnitShutdown();
    // A shut-down with the count already at zero changes nothing.
    GridUnitShutdown();
    EXPECT_FALSE(GridUnitStarted());
    // Using a resource while the unit is stopped starts it again with fresh objects.
    TBitmap* Checker = GridCheckerPattern();
    EXPECT_TRUE(GridUnitStarted());
    ASSERT_EQ(Checker->Width(), 8);
    EXPECT_EQ(Checker->ScanLine(0)[1] & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(GridBitmap(TgxGridBitmap::SpinRight)->Width(), 4);
    // The restart also begins with an empty hooked-grid list.
    EXPECT_TRUE(HookedGrids().empty());
}
