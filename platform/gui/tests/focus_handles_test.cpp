// WM_SETFOCUS and WM_KILLFOCUS name the other window, and WM_GETDLGCODE
// decides whether Tab stays with a control.
#include "platform/gui/CustomControl.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/StdCtrls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

// An edit that logs its focus messages and may ask for Tab.
class TFocusLog : public TEdit {
public:
    using TEdit::TEdit;
    std::vector<std::pair<unsigned, HWND>> Seen;
    bool WantTab = false;
    int Tabs = 0;

protected:
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS)
            Seen.emplace_back(Message.Msg, reinterpret_cast<HWND>(Message.WParam));
        if (Message.Msg == WM_GETDLGCODE && WantTab) {
            Message.Result = DLGC_WANTTAB;
            return;
        }
        if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_TAB) ++Tabs;
        TEdit::Dispatch(Message);
    }
};

TEST(FocusHandles, FocusMessagesNameTheOtherWindowAndTabStaysWhenWanted) {
    EnsureQtApplication();
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 200, 100);
    auto* A = new TFocusLog(&Form);
    A->SetParent(&Form);
    auto* B = new TFocusLog(&Form);
    B->SetParent(&Form);
    B->SetTop(40);
    Form.Show();
    A->SetFocus();
    A->Seen.clear();
    B->SetFocus();
    ASSERT_FALSE(A->Seen.empty());
    EXPECT_EQ(A->Seen.back(), std::make_pair(WM_KILLFOCUS, static_cast<HWND>(B)));
    ASSERT_FALSE(B->Seen.empty());
    EXPECT_EQ(B->Seen.back(), std::make_pair(WM_SETFOCUS, static_cast<HWND>(A)));

    // Tab moves on from a control that does not want it, and stays with one that does.
    B->WantTab = true;
    QKeyEvent Tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(B->Widget(), &Tab);
    EXPECT_TRUE(B->Focused());
    EXPECT_EQ(B->Tabs, 1);
    B->WantTab = false;
    QApplication::sendEvent(B->Widget(), &Tab);
    EXPECT_FALSE(B->Focused());
}

// A custom-drawn control that is a tab stop.
class TDrawnStop : public TCustomControl {
public:
    explicit TDrawnStop(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
};

// Tab steps through the form's tab stops in their tab order, custom-drawn
// controls among them, and Shift+Tab steps back; a control that is no tab
// stop, or is disabled, is passed over.
TEST(FocusHandles, TabFollowsTheTabOrderThroughEveryTabStop) {
    EnsureQtApplication();
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 300, 200);
    auto* Edit = new TEdit(&Form);
    Edit->SetParent(&Form);
    auto* Drawn = new TDrawnStop(&Form);
    Drawn->SetParent(&Form);
    Drawn->SetBounds(0, 30, 50, 20);
    auto* Skipped = new TEdit(&Form);
    Skipped->SetParent(&Form);
    Skipped->SetTop(60);
    Skipped->SetTabStop(false);
    auto* Disabled = new TEdit(&Form);
    Disabled->SetParent(&Form);
    Disabled->SetTop(90);
    Disabled->SetEnabled(false);
    auto* First = new TEdit(&Form);
    First->SetParent(&Form);
    First->SetTop(120);
    First->SetTabOrder(0); // made last, first in the tab order
    Form.Show();
    First->SetFocus();
    auto Tab = [&](bool Back) {
        QKeyEvent Key(QEvent::KeyPress, Qt::Key_Tab, Back ? Qt::ShiftModifier : Qt::NoModifier,
                      "\t");
        QApplication::sendEvent(QApplication::focusWidget(), &Key);
        QWidget* F = QApplication::focusWidget();
        return F == Edit->Widget() ? "edit" : F == Drawn->Widget() ? "drawn" : F == First->Widget() ? "first" : "?";
    };
    EXPECT_STREQ(Tab(false), "edit");
    EXPECT_STREQ(Tab(false), "drawn");
    EXPECT_STREQ(Tab(false), "first");
    EXPECT_STREQ(Tab(true), "drawn");
    EXPECT_STREQ(Tab(true), "edit");
    EXPECT_STREQ(Tab(true), "first");
}

} // namespace

namespace {

TEST(FocusHandles, AFocusedControlThatGoesAwayHandsTheFocusToNoOne) {
    EnsureQtApplication();
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 200, 100);
    auto* A = new TEdit(&Form);
    A->SetParent(&Form);
    auto* B = new TEdit(&Form);
    B->SetParent(&Form);
    B->SetTop(40);
    int Entered = 0;
    B->OnEnter = [&Entered](TObject*) { ++Entered; };
    Form.Show();
    A->SetFocus();
    delete A;
    QApplication::processEvents();
    EXPECT_EQ(Entered, 0);
    EXPECT_FALSE(B->Focused());
    B->SetFocus();
    EXPECT_EQ(Entered, 1) << "the next control still takes the focus when given it";
}

} // namespace
