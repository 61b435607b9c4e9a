// A form's window state and size limits: the state a window takes before it
// is on screen, placements applied to hidden windows, the main form while
// the application is minimised, and the sizes the window may take.
#include "platform/gui/Forms.h"
#include "platform/gui/testing/DesktopInput.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Reads the form's placement, failing the test when the read fails, and returns what was read
// either way.
TWindowPlacement PlacementOf(TCustomForm* Form) {
    TWindowPlacement P;
    EXPECT_TRUE(GetWindowPlacement(Form, &P));
    return P;
}

TEST(FormWindowState, OnShowSeesTheStateTheWindowWillTakeAndAPlacementRoundTripKeepsIt) {
    // Each case sets the state before the first Show, so OnShow runs while the window has not yet
    // taken it.
    for (TWindowState State : {wsMaximized, wsMinimized}) {
        auto Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(100, 120, 400, 300);
        Form->SetWindowState(State);
        TWindowState InShow = wsNormal;
        Form->OnShow = [&](TObject*) {
            InShow = Form->WindowState();
            // What a placement store does in OnShow: read it and put it back.
            TWindowPlacement P = PlacementOf(Form.get());
            SetWindowPlacement(Form.get(), &P);
            EXPECT_FALSE(Form->Widget()->isVisible()) << "not on screen before OnShow ends";
        };
        Form->Show();
        const int Ordinal = static_cast<int>(State);
        // OnShow already saw the coming state, and putting the placement back did not lose it.
        EXPECT_EQ(InShow, State) << Ordinal;
        EXPECT_EQ(Form->WindowState(), State) << Ordinal;
        // The normal rectangle holds the SetBounds values as edges: left 100 plus width 400 gives
        // right 500, top 120 plus height 300 gives bottom 420.
        EXPECT_EQ(PlacementOf(Form.get()).rcNormalPosition, Rect(100, 120, 500, 420)) << Ordinal;
    }
}

TEST(FormWindowState, AHiddenWindowTakesAPlacementWithoutAppearingAndStillShowsLater) {
    auto Form = std::make_unique<TForm>(nullptr);
    // The window exists before the placement is set, so the placement goes to a window that has
    // never been shown.
    Form->HandleNeeded();
    Form->SetWindowState(wsMaximized);
    int Shows = 0;
    Form->OnShow = [&](TObject*) { ++Shows; };
    TWindowPlacement P;
    P.showCmd = SW_HIDE;
    P.rcNormalPosition = Rect(30, 40, 430, 340);
    ASSERT_TRUE(SetWindowPlacement(Form.get(), &P));
    EXPECT_FALSE(Form->Widget()->isVisible());
    EXPECT_FALSE(Form->Visible());

    // The first Show still runs OnShow once and comes up maximised, the state set before the
    // hidden placement.
    Form->Show();
    EXPECT_EQ(Shows, 1);
    EXPECT_TRUE(Form->Widget()->isVisible());
    EXPECT_EQ(Form->WindowState(), wsMaximized);
    EXPECT_EQ(PlacementOf(Form.get()).rcNormalPosition, Rect(30, 40, 430, 340));
}

TEST(FormWindowState, AWindowMaximisedOnScreenKeepsItsStateWhileHidden) {
    auto Form = std::make_unique<TForm>(nullptr);
    Form->Show();
    // As the window manager's maximise button does.
    Form->Widget()->showMaximized();
    // Hiding after a maximise made outside the form's own setters must not reset WindowState.
    Form->Hide();
    EXPECT_EQ(Form->WindowState(), wsMaximized);
    EXPECT_TRUE(IsZoomed(Form.get()));
    Form->Show();
    EXPECT_EQ(Form->WindowState(), wsMaximized);
    EXPECT_TRUE(Form->Widget()->windowState() & Qt::WindowMaximized);
}

TEST(FormWindowState, TheMainFormReadsTheStateItComesBackToWhileTheApplicationIsMinimised) {
    Application->Initialize();
    TForm* Main = nullptr;
    // The first form created becomes the main form; RemoveComponent takes it out of Application's
    // ownership so that Owned alone deletes it.
    Application->CreateForm(Main);
    std::unique_ptr<TForm> Owned(Main);
    Application->RemoveComponent(Main);
    ASSERT_EQ(Application->MainForm(), Main);
    Main->SetBounds(50, 60, 400, 300);
    Main->Show();
    int Minimises = 0;
    int Restores = 0;
    Application->OnMinimize = [&](TObject*) { ++Minimises; };
    Application->OnRestore = [&](TObject*) { ++Restores; };

    struct Case {
        const char* Name;
        TWindowState Before;
        std::function<void()> Minimise;
        std::function<void()> Restore;
    };
    // Each case minimises by another route: the application, the system menu message, the window
    // manager through Qt, or the form's own state.
    const Case Cases[] = {
        {"the application", wsNormal, [] { Application->Minimize(); },
         [] { Application->Restore(); }},
        {"the application, maximised", wsMaximized, [] { Application->Minimize(); },
         [] { Application->Restore(); }},
        {"the system menu", wsMaximized, [&] { Main->Perform(WM_SYSCOMMAND, SC_MINIMIZE); },
         [&] { Main->Perform(WM_SYSCOMMAND, SC_RESTORE); }},
        {"the window manager", wsNormal, [&] { Main->Widget()->showMinimized(); },
         [&] { Main->Widget()->showNormal(); }},
        {"the form's own state", wsNormal, [&] { Main->SetWindowState(wsMinimized); },
         [] { Application->Restore(); }},
    };
    for (const Case& C : Cases) {
        Main->SetWindowState(C.Before);
        C.Minimise();
        EXPECT_TRUE(Application->Minimized()) << C.Name;
        EXPECT_TRUE(Main->Widget()->windowState() & Qt::WindowMinimized) << C.Name;
        // While the application is minimised the form reports the state it will come back to, not
        // wsMinimized, and IsIconic stays false.
        EXPECT_EQ(Main->WindowState(), C.Before) << C.Name;
        EXPECT_FALSE(IsIconic(Main)) << C.Name;
        // The placement names that coming state as well: SW_SHOWMAXIMIZED for a maximised form,
        // SW_SHOWNORMAL otherwise.
        EXPECT_EQ(PlacementOf(Main).showCmd,
                  static_cast<unsigned>(C.Before == wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL))
            << C.Name;
        C.Restore();
        EXPECT_FALSE(Application->Minimized()) << C.Name;
        EXPECT_EQ(Main->WindowState(), C.Before) << C.Name;
    }
    // Every route raised OnMinimize and OnRestore once each: five cases, five of each.
    EXPECT_EQ(Minimises, 5);
    EXPECT_EQ(Restores, 5);
    EXPECT_EQ(PlacementOf(Main).rcNormalPosition, Rect(50, 60, 450, 360));

    Application->OnMinimize = nullptr;
    Application->OnRestore = nullptr;
}

TEST(FormSizeLimits, TheWindowHoldsToTheFormsAnswerToTheSizeQuestion) {
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(10, 10, 400, 300);
    Form->Constraints()->SetMinWidth(200);
    // Stands for a hook on the form's messages that limits the size.
    bool Limit = false;
    TPoint MinSeen;
    // The form's own handler runs first inside the hook, so the hook sees the minimums the
    // constraints filled in before it adds its maximum.
    const TWndMethod Own = Form->WindowProc;
    Form->WindowProc = [&](TMessage& M) {
        Own(M);
        if (M.Msg != WM_GETMINMAXINFO || !Limit) return;
        auto* Info = reinterpret_cast<TMinMaxInfo*>(M.LParam);
        MinSeen = Info->ptMinTrackSize;
        Info->ptMaxTrackSize = Point(500, 350);
    };
    Form->Show();
    QWidget* W = Form->Widget();
    // With the hook idle only MinWidth limits the window, and the maximum is Qt's unlimited size.
    EXPECT_EQ(W->minimumSize(), QSize(200, 0));
    EXPECT_EQ(W->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    Limit = true;
    Form->UpdateSizeLimits();
    EXPECT_EQ(MinSeen, Point(200, 0)) << "the constraints answer first";
    EXPECT_EQ(W->maximumSize(), QSize(500, 350));

    // Bounds set in code are held to the answer as well.
    Form->SetBounds(10, 10, 800, 600);
    // 800 by 600 is held to the 500 by 350 maximum: right is 10 plus 500, so 510, and bottom is 10
    // plus 350, so 360.
    EXPECT_EQ(Form->BoundsRect(), Rect(10, 10, 510, 360));
    EXPECT_EQ(W->size(), QSize(500, 350));

    // A constraint that leaves the bounds as they are still changes the limits.
    Form->Constraints()->SetMinHeight(320);
    // MinHeight 320 is below the current height of 350, so the bounds stay as they are but the
    // window's minimum changes.
    EXPECT_EQ(W->minimumSize(), QSize(200, 320));
    Limit = false;
    Form->Constraints()->SetMinWidth(0);
    // With the hook off and MinWidth 0, both limits fall back: minimum 0 by 320, maximum
    // unlimited.
    EXPECT_EQ(W->minimumSize(), QSize(0, 320));
    EXPECT_EQ(W->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

// Only a sizeable border lets the user drag the window to another size:
// the window manager is told the size is fixed and holds to it. The
// program still sizes every form as it likes.
TEST(FormSizeLimits, OnlyASizeableBorderTakesTheUsersResize) {
    struct Case {
        TFormBorderStyle Style;
        bool Sizeable;
    };
    const Case Cases[] = {
        {bsSizeable, true}, {bsSizeToolWin, true}, {bsDialog, false},
        {bsSingle, false},  {bsToolWindow, false}, {bsNone, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(static_cast<int>(C.Style));
        TForm Form(nullptr);
        Form.SetBorderStyle(C.Style);
        Form.SetBounds(40, 40, 300, 200);
        Form.Show();
        QWidget* W = Form.Widget();
        // ResizeWindowBy drags the window as a user would: a sizeable 300 by 200 becomes 350 by
        // 240, and the others stay as they were.
        testing_support::ResizeWindowBy(W, 50, 40);
        EXPECT_EQ(Form.Width(), C.Sizeable ? 350 : 300);
        EXPECT_EQ(Form.Height(), C.Sizeable ? 240 : 200);
        // A fixed border shows up in Qt as equal minimum and maximum sizes.
        EXPECT_EQ(W->minimumSize() == W->maximumSize(), !C.Sizeable);
        Form.SetBounds(40, 40, 320, 210);
        EXPECT_EQ(W->size(), QSize(320, 210));
        // Shrinking by 20 from 320 gives 300 for the sizeable styles; the fixed ones keep the 320
        // set in code.
        testing_support::ResizeWindowBy(W, -20, -10);
        EXPECT_EQ(Form.Width(), C.Sizeable ? 300 : 320);
    }
}

} // namespace
