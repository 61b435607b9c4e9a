// Cell buttons under a real mouse: pressing makes the cell current and
// presses its button, a held button follows the mouse, a free mouse lights
// buttons up, and the release ends the press with the button events.
#include "ShownMouseFixture.h"

#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "grid/view/DateTimeDropDownCalendar.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TimerService.h"

#include <QTimer>

#include <string>
#include <vector>
#include "ShownGridPixels.h"
#include "grid/model/ControlWrappers.h"
#include "grid/model/DrawData.h"
#include "grid/model/InplaceControl.h"
#include <algorithm>
#include <memory>
#include <utility>
#include <QApplication>
#include <gtest/gtest.h>

using namespace grid;

namespace {

class CellButtonsMouse : public ShownMouseFixture {
protected:
    CellButtonsMouse() : Guard(Timers) {}
    // The cursor is the screen's: it goes back where it was.
    void TearDown() override {
        ShownMouseFixture::TearDown();
        Mouse->SetCursorPos(KeptCursor);
        QApplication::processEvents();
    }

    // Column 1 a combo, 2 a plain button, 3 a vertical spin, 4 a
    // date-time pop-up; the grid edits.
    void ShowButtons() {
        ShowFocused(5, 6);
        // The cursor waits away from the grid until a test puts it there.
        Mouse->SetCursorPos(TPoint{Form->Left() + Form->Width() + 50, Form->Top()});
        QApplication::processEvents();
        Grid->SetGridMode(gmEdit);
        Grid->GetCol(1)->SetButtonType(btCombo);
        Grid->GetCol(2)->SetButtonType(btNormal);
        Grid->GetCol(3)->SetButtonType(btVertSpin);
        Grid->GetCol(4)->SetButtonType(btDateTimePopup);
        Grid->OnButtonDown = [this](TObject*, int C, const Variant& R) { Log("down", C, R); };
        Grid->OnButtonUp = [this](TObject*, int C, const Variant& R) { Log("up", C, R); };
        Grid->OnButtonClick = [this](TObject*, int C, const Variant& R) { Log("click", C, R); };
        Grid->OnSpinButtonDown = [this](TObject*, int C, const Variant& R, TgxSpinButton S) {
            Log("spindown" + Part(S), C, R);
        };
        Grid->OnSpinButtonUp = [this](TObject*, int C, const Variant& R, TgxSpinButton S) {
            Log("spinup" + Part(S), C, R);
        };
        Grid->OnSpinButtonClick = [this](TObject*, int C, const Variant& R, TgxSpinButton S) {
            Log("spinclick" + Part(S), C, R);
        };
        Grid->OnSpinRepeat = [this](TObject*, int C, const Variant& R, int N, TgxSpinButton S) {
            Log("repeat" + std::to_string(N) + Part(S), C, R);
        };
    }
    static std::string Part(TgxSpinButton S) {
        return S == spbIncrement ? "+" : S == spbDecrement ? "-" : "";
    }
    // The release where the cursor is, as a real release: the grid looks
    // at the cursor afterwards for the button under it.
    void ReleaseHere(QPoint P) {
        Mouse->SetCursorPos(Grid->ClientToScreen(TPoint{P.x(), P.y()}));
        Release(P);
    }
    void Log(const std::string& What, int C, const Variant& R) {
        Events.push_back(What + " " + std::to_string(C) + "," +
                         std::to_string(static_cast<int>(R)));
    }
    // A point on the button of a display cell: its right end, in the
    // middle of its height (or at the given height).
    QPoint OnButton(int Col, int Row, int DY = -1) const {
        const TRect R = Grid->CellRect(Col, Row);
        return QPoint(R.Right - 3, DY < 0 ? R.Top + 4 : R.Top + DY);
    }
    // A point in the cell well away from its button.
    QPoint OffButton(int Col, int Row) const {
        const TRect R = Grid->CellRect(Col, Row);
        return QPoint(R.Left + 4, R.Top + 4);
    }
    // A point on the given part of a spin cell's button (stacked parts
    // or side by side).
    QPoint OnSpin(int Col, int Row, TgxSpinButton Want) const {
        const TRect R = Grid->CellRect(Col, Row);
        for (int X = R.Right - 3; X > R.Left; --X)
            for (int Y = R.Top; Y <= R.Bottom; ++Y)
                if (Grid->SpinPartAt(X, Y, Col, Row) == Want) return QPoint(X, Y);
        ADD_FAILURE() << "no spin part in the cell";
        return QPoint(R.Right - 3, R.Top + 2);
    }

    FakeTimerService Timers;
    ScopedTimerService Guard;
    TPoint KeptCursor = Mouse->CursorPos();
    std::vector<std::string> Events;
};

TEST_F(CellButtonsMouse, PressingAnotherCellsButtonMakesItCurrentAndPressesIt) {
    ShowButtons();
    std::vector<int> NewCols;
    Grid->OnColChanged = [&](TObject*, int, int New) { NewCols.push_back(New); };
    ASSERT_EQ(Grid->GetCurrentDataCol(), 1);
    Press(OnButton(2, 3));
    EXPECT_EQ(Grid->GetCurrentDataCol(), 2);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    EXPECT_EQ(Grid->MouseStatus(), msButtonDown);
    EXPECT_EQ(Grid->PressedButtonCol(), 2);
    EXPECT_EQ(Grid->PressedButtonRow(), 3);
    EXPECT_EQ(Grid->CellButtonMode(2, 3), TgxBaseGrid::bmDown);
    EXPECT_EQ(Events, (std::vector<std::string>{"down 2,3"}));
    EXPECT_EQ(NewCols, (std::vector<int>{2}));
    ReleaseHere(OnButton(2, 3));
    EXPECT_EQ(Events, (std::vector<std::string>{"down 2,3", "click 2,3", "up 2,3"}));
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    // Released over the button of an edited cell: it stays lit.
    EXPECT_EQ(Grid->HotButtonCol(), 2);
    EXPECT_EQ(Grid->HotButtonRow(), 3);
    EXPECT_EQ(Grid->CellButtonMode(2, 3), TgxBaseGrid::bmUp);
}

TEST_F(CellButtonsMouse, AButtonDraggedOffIsRaisedAndPressedAgainWhenTheMouseComesBack) {
    ShowButtons();
    Press(OnButton(2, 2));
    ASSERT_EQ(Grid->PressedButtonCol(), 2);
    Move(OffButton(2, 2));
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    EXPECT_EQ(Grid->HotButtonCol(), 2);
    EXPECT_EQ(Grid->CellButtonMode(2, 2), TgxBaseGrid::bmUp);
    // Back over the button, the pending press holds it down again.
    Move(OnButton(2, 2));
    EXPECT_EQ(Grid->PressedButtonCol(), 2);
    EXPECT_EQ(Grid->CellButtonMode(2, 2), TgxBaseGrid::bmDown);
    Move(OffButton(3, 4));
    Release(OffButton(3, 4));
    EXPECT_EQ(Events, (std::vector<std::string>{"down 2,2", "up 2,2"}));
    EXPECT_EQ(Grid->CellButtonMode(2, 2), TgxBaseGrid::bmFlat);
}

TEST_F(CellButtonsMouse, ComboArrowOfTheOpenListClosesItAndOpensItAgain) {
    ShowButtons();
    Press(OnButton(1, 1));
    Release(OnButton(1, 1));
    EXPECT_TRUE(Grid->ComboVisible());
    Press(OnButton(1, 1));
    Release(OnButton(1, 1));
    EXPECT_FALSE(Grid->ComboVisible());
    Press(OnButton(1, 1));
    Release(OnButton(1, 1));
    EXPECT_TRUE(Grid->ComboVisible());
}

TEST_F(CellButtonsMouse, AnExceptionFromTheDownEventReleasesTheButtonAndPropagates) {
    ShowButtons();
    AnsiString Shown;
    Application->OnException = [&](TObject*, const Exception& E) { Shown = E.Message; };
    Grid->OnButtonDown = [](TObject*, int, const Variant&) { throw Exception("refused"); };
    Press(OnButton(2, 1));
    Application->OnException = nullptr;
    EXPECT_EQ(Shown, "refused");
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    EXPECT_EQ(Grid->CellButtonMode(2, 1), TgxBaseGrid::bmFlat);
    Release(OnButton(2, 1));
}

// The events that report the press's move and the selection it cleared
// come last; one that raises reaches the application's display, and the
// press stays usable.
TEST_F(CellButtonsMouse, AChangeEventThatRaisesAfterThePressIsShownAndTheReleaseEndsIt) {
    const char* const Handlers[] = {"OnSelectChanged", "OnCellChanged", "OnColChanged"};
    for (const std::string Handler : Handlers) {
        SCOPED_TRACE(Handler);
        TearDown();
        Events.clear();
        ShowButtons();
        Grid->SelectCells(1, 2, 3, 4);
        std::vector<std::string> Shown;
        Application->OnException = [&](TObject*, const Exception& E) {
            Shown.push_back(E.Message.c_str());
        };
        const auto Refuse = [&](const char* Name) {
            if (Handler == Name) throw Exception("refused");
        };
        Grid->OnSelectChanged = [&](TObject*, TgxSelectType, bool) { Refuse("OnSelectChanged"); };
        Grid->OnCellChanged = [&](TObject*, int, int, int, int) { Refuse("OnCellChanged"); };
        Grid->OnColChanged = [&](TObject*, int, int) { Refuse("OnColChanged"); };
        Press(OnButton(2, 3));
        EXPECT_EQ(Shown, (std::vector<std::string>{"refused"}));
        EXPECT_EQ(Grid->GetCurrentDataCol(), 2);
        EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
        EXPECT_FALSE(Grid->IsCellSelected(1, 2));
        Application->OnException = nullptr;
        Grid->OnSelectChanged = nullptr;
        Grid->OnCellChanged = nullptr;
        Grid->OnColChanged = nullptr;
        ReleaseHere(OnButton(2, 3));
        EXPECT_EQ(Grid->MouseStatus(), msNormal);
        EXPECT_EQ(Grid->PressedButtonCol(), -1);
    }
}

TEST_F(CellButtonsMouse, AHandlerTakingTheCaptureReleasesThePressedButton) {
    ShowButtons();
    TEdit* Other = new TEdit(Form);
    Other->SetParent(Form);
    Grid->OnButtonDown = [&](TObject*, int, const Variant&) { Other->SetMouseCapture(true); };
    Press(OnButton(2, 1));
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    EXPECT_EQ(Grid->CellButtonMode(2, 1), TgxBaseGrid::bmFlat);
    Other->SetMouseCapture(false);
}

TEST_F(CellButtonsMouse, APressedButtonIsDrawnDownAndRaisedAgainOnRelease) {
    ShowButtons();
    const TRect R = Grid->CellRect(2, 3);
    const QRect Box(At(QPoint(R.Right - 12, R.Top)), At(QPoint(R.Right - 1, R.Bottom - 1)));
    const auto Picture = [&] {
        QApplication::processEvents();
        return W->grab(Box).toImage();
    };
    const QImage Flat = Picture();
    Press(OnButton(2, 3));
    const QImage Down = Picture();
    ReleaseHere(OnButton(2, 3));
    const QImage Up = Picture();
    EXPECT_NE(Down, Flat);
    EXPECT_NE(Down, Up);
    EXPECT_NE(Up, Flat);
}

TEST_F(CellButtonsMouse, PressIsRefusedWhileTheCurrentEditCannotEnd) {
    ShowButtons();
    Grid->GetCol(5)->SetButtonType(btNone);
    Grid->SetCurrentDataCol(5);
    TypeText(QApplication::focusWidget(), "ab");
    ASSERT_TRUE(Grid->CellEditing());
    Grid->OnEndCellEdit = [](TObject*, int, int, bool& Cancel) { Cancel = true; };
    Press(OnButton(2, 3));
    Release(OnButton(2, 3));
    EXPECT_EQ(Grid->GetCurrentDataCol(), 5);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 1);
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
}

// A read-only cell's button, detected with AlwaysDetectButton: the press
// moves to its row and keeps the current column.
TEST_F(CellButtonsMouse, ReadOnlyCellOfAReadOnlyColumnKeepsTheCurrentColumn) {
    ShowButtons();
    Grid->SetAlwaysDetectButton(true);
    Grid->GetCol(2)->SetReadOnly(true);
    Press(OnButton(2, 3));
    Release(OnButton(2, 3));
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 1);
    EXPECT_TRUE(Events.empty());
}

TEST_F(CellButtonsMouse, DateTimeDropDownOpensAtThePressAndThePopupAtTheRelease) {
    ShowButtons();
    auto* Def = new TgxCalendarDateTimeDef(Form);
    Grid->GetCol(4)->SetDateTimeDef(Def);
    Grid->GetCol(5)->SetDateTimeDef(Def);
    Grid->GetCol(5)->SetButtonType(btDateTimeDropDown);
    Press(OnButton(5, 2));
    EXPECT_TRUE(Grid->DateTimeVisible());
    EXPECT_EQ(Grid->GetCurrentDataCol(), 5);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 2);
    Release(OnButton(5, 2));
    Grid->HideDateTime();
    // The pop-up is modal: it is closed again as soon as it shows.
    Grid->OnDateTimeDropDown = [this](TObject*, TgxDateTimeDefComponent*, int C, const Variant& R) {
        Log("popup", C, R);
        QTimer::singleShot(0, [] {
            if (QWidget* M = QApplication::activeModalWidget()) M->close();
        });
    };
    Press(OnButton(4, 2));
    EXPECT_EQ(Events.back(), "down 4,2");
    Release(OnButton(4, 2));
    EXPECT_EQ(Events, (std::vector<std::string>{"click 5,2", "up 5,2", "down 4,2", "click 4,2",
                                                "popup 4,2", "up 4,2"}));
}

TEST_F(CellButtonsMouse, HeldComboArrowMovedOntoTheListHandsTheMouseToIt) {
    ShowButtons();
    Press(OnButton(1, 1));
    ASSERT_TRUE(Grid->ComboVisible());
    ASSERT_EQ(Grid->PressedButtonCol(), 1);
    TgxComboGrid* List = Grid->CurrentComboGrid();
    ASSERT_NE(List, nullptr);
    const TPoint Mid = List->ClientToScreen(TPoint{List->ClientWidth() / 2, List->ClientHeight() / 2});
    const TPoint InGrid = Grid->ScreenToClient(Mid);
    Move(QPoint(InGrid.X, InGrid.Y));
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    EXPECT_EQ(Grid->HotButtonCol(), 1);
    EXPECT_EQ(Grid->HotButtonRow(), 1);
    EXPECT_EQ(GetCaptureControl(), List);
    SetCaptureControl(nullptr);
}

TEST_F(CellButtonsMouse, SpinPartPressedAgainOnlyWhenTheMouseComesBackOntoIt) {
    ShowButtons();
    Grid->SetCurrentDataCol(3);
    Press(OnSpin(3, 1, spbIncrement));
    Move(OffButton(3, 1));
    EXPECT_EQ(Grid->PressedSpinPart(), spbNone);
    Timers.Advance(2000);
    EXPECT_EQ(Events.size(), 2U);
    Move(OnSpin(3, 1, spbDecrement));
    EXPECT_EQ(Grid->PressedSpinPart(), spbNone);
    Move(OnSpin(3, 1, spbIncrement));
    EXPECT_EQ(Grid->PressedSpinPart(), spbIncrement);
    EXPECT_EQ(Grid->CellButtonMode(3, 1), TgxBaseGrid::bmDown);
    // Leaving the part ended that press, and its count with it.
    Timers.Advance(Grid->SpinStartDelay());
    ASSERT_EQ(Events.size(), 3U);
    EXPECT_EQ(Events[2], "repeat1+ 3,1");
    Release(OnSpin(3, 1, spbIncrement));
}

// A spin button held down from another control of the form: the grid takes
// the focus, the press raises the down event and the first repeat, the
// repeats follow after the start delay and then at the repeat delay, each
// stepping the cell's number, and the release raises the click and the up.
TEST_F(CellButtonsMouse, AHeldSpinRepeatsAfterTheStartDelayAndStepsTheCell) {
    const struct {
        TgxButtonType Type;
        TgxSpinButton Part;
        const char* Sign;
        const char* Value;
    } Cases[] = {{btVertSpin, spbIncrement, "+", "4"}, {btHorzSpin, spbDecrement, "-", "-4"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Sign);
        TearDown();
        Events.clear();
        ShowButtons();
        Grid->GetCol(5)->SetButtonType(C.Type);
        auto* Other = new TEdit(Form);
        Other->SetParent(Form);
        Other->SetBounds(420, 10, 100, 24);
        Other->SetFocus();
        QApplication::processEvents();
        int Enters = 0;
        Grid->OnEnter = [&](TObject*) { ++Enters; };
        const std::string Cell = std::string(C.Sign) + " 5,2";
        Press(OnSpin(5, 2, C.Part));
        EXPECT_EQ(Enters, 1);
        EXPECT_EQ(Grid->GetCurrentDataCol(), 5);
        EXPECT_EQ(Events, (std::vector<std::string>{"spindown" + Cell, "repeat1" + Cell}));
        Timers.Advance(Grid->SpinStartDelay() - 1);
        EXPECT_EQ(Events.size(), 2U);
        Timers.Advance(1);
        EXPECT_EQ(Events.back(), "repeat2" + Cell);
        Timers.Advance(Grid->SpinRepeatDelay() * 2);
        EXPECT_EQ(Events.back(), "repeat4" + Cell);
        EXPECT_EQ(Grid->GetCellValue(5, 2).AsString(), C.Value);
        ReleaseHere(OnSpin(5, 2, C.Part));
        EXPECT_EQ(std::vector<std::string>(Events.end() - 2, Events.end()),
                  (std::vector<std::string>{"spinclick" + Cell, "spinup" + Cell}));
        Timers.Advance(Grid->SpinStartDelay());
        EXPECT_EQ(Events.back(), "spinup" + Cell);
        EXPECT_EQ(Enters, 1);
    }
}

// Spin delays of 0 or below do not step a held spin button at every turn of
// the event loop: a period under the shortest timer runs at that shortest
// one, and a negative delay runs at the longest, so no repeat follows soon.
TEST_F(CellButtonsMouse, AHeldSpinWithDelaysOfZeroOrBelowStepsAtHeldPeriods) {
    const struct {
        int Start;
        int Repeat;
        std::vector<int> RepeatsAt; // fake milliseconds after the press
    } Cases[] = {{0, 0, {10, 20, 30}}, {0, -5, {10}}, {-5, 0, {}}, {-1, -1, {}}};
    const std::string Cell = "+ 3,2";
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Start) + "/" + std::to_string(C.Repeat));
        TearDown();
        Events.clear();
        ShowButtons();
        Grid->SetSpinStartDelay(C.Start);
        Grid->SetSpinRepeatDelay(C.Repeat);
        Press(OnSpin(3, 2, spbIncrement));
        ASSERT_EQ(Events, (std::vector<std::string>{"spindown" + Cell, "repeat1" + Cell}));
        std::vector<int> Seen;
        const std::int64_t Pressed = Timers.Elapsed();
        Grid->OnSpinRepeat = [&](TObject*, int, const Variant&, int, TgxSpinButton) {
            Seen.push_back(static_cast<int>(Timers.Elapsed() - Pressed));
        };
        for (int Step = 0; Step < 35; ++Step) Timers.Advance(1);
        EXPECT_EQ(Seen, C.RepeatsAt);
        if (C.Start < 0 || C.Repeat < 0) {
            Timers.Advance(100000);
            EXPECT_EQ(Seen, C.RepeatsAt);
        }
        ReleaseHere(OnSpin(3, 2, spbIncrement));
    }
}

// Hover: which cells light up under a free mouse.
struct HoverCase {
    const char* Name;
    bool ReadOnlyCol;
    bool ReadOnlyButton;
    bool Flat;
    int Col; // 2 the plain button, 3 the spin
    bool OnCurrent;
    TgxInactiveButtonState Inactive;
    bool Lit;
};

class CellButtonsHover : public CellButtonsMouse,
                         public ::testing::WithParamInterface<HoverCase> {};

TEST_P(CellButtonsHover, LightsUpOnlyWhereItMay) {
    const HoverCase& C = GetParam();
    ShowButtons();
    Grid->GetCol(C.Col)->SetReadOnly(C.ReadOnlyCol);
    Grid->SetAlwaysDetectButton(C.ReadOnlyCol);
    Grid->SetReadOnlyButton(C.ReadOnlyButton);
    Grid->SetFlatButtons(C.Flat);
    Grid->SetInactiveButtonState(C.Inactive);
    if (C.OnCurrent) Grid->SetCurrentDataCol(C.Col);
    const int Row = C.OnCurrent ? 1 : 3;
    Move(OnButton(C.Col, Row), Qt::NoButton);
    EXPECT_EQ(Grid->HotButtonCol() == C.Col && Grid->HotButtonRow() == Row, C.Lit);
    EXPECT_EQ(Grid->CellButtonMode(C.Col, Row) == TgxBaseGrid::bmUp, C.Lit);
    // Off the button the light goes out.
    Move(OffButton(1, 4), Qt::NoButton);
    EXPECT_EQ(Grid->HotButtonCol(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellButtonsHover,
    ::testing::Values(
        HoverCase{"Plain", false, true, true, 2, false, ibsBackGround, true},
        HoverCase{"PlainOnCurrent", false, true, true, 2, true, ibsBackGround, true},
        HoverCase{"ReadOnlyWithReadOnlyButton", true, true, true, 2, false, ibsBackGround, true},
        HoverCase{"ReadOnlyWithoutReadOnlyButton", true, false, true, 2, false, ibsBackGround,
                  false},
        HoverCase{"SpinBackground", false, true, true, 3, false, ibsBackGround, false},
        HoverCase{"SpinPicture", false, true, true, 3, false, ibsPicture, true},
        HoverCase{"SpinOnCurrent", false, true, true, 3, true, ibsPicture, false},
        HoverCase{"NotFlatBackground", false, true, false, 2, false, ibsBackGround, false},
        HoverCase{"NotFlatPicture", false, true, false, 2, false, ibsPicture, true}),
    [](const ::testing::TestParamInfo<HoverCase>& I) { return std::string(I.param.Name); });

TEST_F(CellButtonsMouse, HoverWithFlatButtonsRunsTheButtonTimerThatPutsTheLightOut) {
    ShowButtons();
    Move(OnButton(2, 3), Qt::NoButton);
    ASSERT_EQ(Grid->HotButtonCol(), 2);
    EXPECT_NE(Grid->ButtonTimerHandle(), 0U);
    // Another cell's button takes the light over.
    Move(OnButton(2, 4), Qt::NoButton);
    EXPECT_EQ(Grid->HotButtonRow(), 4);
    EXPECT_EQ(Grid->CellButtonMode(2, 3), TgxBaseGrid::bmFlat);
}

TEST_F(CellButtonsMouse, ListBoxModeSelectsTheRowAndPressesNoButton) {
    ShowButtons();
    Grid->SetGridMode(gmListBox);
    Press(OnButton(2, 3));
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    EXPECT_NE(Grid->MouseStatus(), msButtonDown);
    Release(OnButton(2, 3));
    EXPECT_TRUE(Events.empty());
}

} // namespace

// Spin button halves as drawn and as hit, heading buttons, and the plain
// in-place control over a cell.
namespace {

class SpinSplitTest : public ShownGridPixels {};

// Each row: the button type, the row height. The halves follow the cell's
// button rectangle; a cell too small for 3-pixel halves still gets them,
// clipped by the cell; the pointer finds the same part where it is drawn.
TEST_F(SpinSplitTest, HalvesFollowTheButtonAndThePointerHitsThemWhereDrawn) {
    struct Case {
        TgxButtonType Type;
        int RowHeight;
    };
    const Case Cases[] = {
        {btVertSpin, 24}, {btVertSpin, 7}, {btVertSpin, 5}, {btHorzSpin, 24}, {btHorzSpin, 6}};
    ShowFocused(4, 4);
    // Buttons react in an editing grid.
    Grid->SetGridMode(gmEdit);
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << int(C.Type) << " height " << C.RowHeight);
        Grid->SetCellButtonType(1, 1, C.Type);
        Grid->SetRowHeight(1, C.RowHeight);
        Settle();
        TgxDrawData D;
        Grid->GetDrawData(1, 1, D, true);
        ASSERT_TRUE(D.HasButton);
        const TRect B = D.ButtonRect;
        TRect Inc, Dec;
        ASSERT_TRUE(Grid->GetSpinRects(D, Inc, Dec));
        const int Lw = Grid->HorzLineWidth();
        if (C.Type == btVertSpin) {
            const int Half = std::max(3, (B.Bottom - (B.Top - Lw + 1)) / 2);
            EXPECT_EQ(Inc.Top, B.Top - Lw + 1);
            EXPECT_EQ(Dec.Top, Inc.Bottom);
            EXPECT_EQ(Inc.Left, std::min(B.Left + 1, B.Right));
            EXPECT_LE(Inc.Bottom - Inc.Top, Half);
            EXPECT_LE(Dec.Bottom, B.Bottom);
            if (Dec.Bottom < B.Bottom) EXPECT_EQ(Inc.Bottom - Inc.Top, Dec.Bottom - Dec.Top);
        } else {
            EXPECT_EQ(Inc.Right, B.Right);
            EXPECT_EQ(Dec.Right, Inc.Left);
            EXPECT_GE(Inc.Right - Inc.Left, 3);
            EXPECT_EQ(Inc.Right - Inc.Left, Dec.Right - Dec.Left);
        }
        for (const auto& [R, Part] : {std::pair{Inc, spbIncrement}, std::pair{Dec, spbDecrement}}) {
            if (R.Right <= R.Left || R.Bottom <= R.Top) continue;
            const int X = (R.Left + R.Right - 1) / 2, Y = (R.Top + R.Bottom - 1) / 2;
            ASSERT_TRUE(Grid->MouseOverButton(X, Y, 1, 1))
                << X << "," << Y << " button " << B.Left << "," << B.Top << "," << B.Right << ","
                << B.Bottom;
            EXPECT_EQ(Grid->SpinPartAt(X, Y, 1, 1), Part) << X << "," << Y;
        }
        Grid->SetCellButtonType(1, 1, btNone);
    }
}

TEST_F(SpinSplitTest, AnIdentifiedSpinButtonIsOnlyAVerticalOrHorizontalSpin) {
    for (const TgxButtonType T : {btNone, btCombo, btNormal, btDateTimeDropDown, btDateTimePopup})
        EXPECT_FALSE(TgxBaseGrid::IsSpinButton(T)) << int(T);
    EXPECT_TRUE(TgxBaseGrid::IsSpinButton(btVertSpin));
    EXPECT_TRUE(TgxBaseGrid::IsSpinButton(btHorzSpin));
}

class PlainControlTest : public ShownGridPixels {};

// A plain control laid over a cell shows the grid's pixels beneath it and
// keeps no colour of its own.
TEST_F(PlainControlTest, ShowsTheGridBeneathAndKeepsNoColour) {
    ShowFocused(4, 4);
    Grid->SetCellColor(1, 1, clRed);
    Settle();
    const TRect R = Grid->CellRect(1, 1);
    TgxDefaultGridControl Plain(Form);
    EXPECT_EQ(Plain.GetHandle(), HWND{});
    Plain.SetColor(clBlue);
    EXPECT_EQ(Plain.GetColor(), clNone);
    Plain.SetParent(Grid);
    Plain.SetLeft(R.Left + 2);
    Plain.SetTop(R.Top + 2);
    Plain.SetWidth(R.Right - R.Left - 6);
    Plain.SetHeight(R.Bottom - R.Top - 6);
    Plain.Show();
    Plain.Repaint();
    Settle();
    Shot();
    const TRect Inside{R.Left + 4, R.Top + 4, R.Right - 6, R.Bottom - 6};
    const int Total = (Inside.Right - Inside.Left) * (Inside.Bottom - Inside.Top);
    EXPECT_EQ(CountOf(Inside, clRed), Total);
}

class HeadingButtonTest : public ShownGridPixels {};

// A right-aligned heading puts its sort button at the left of the cell,
// any other at the right; the text gives the button its room.
TEST_F(HeadingButtonTest, TheSortButtonSitsOppositeARightAlignedText) {
    ShowFocused(4, 4);
    TgxCol* Col = Grid->GridCols()->Item(Grid->GetDataCol(1));
    Col->SetHeading("Amount");
    Col->SetHeadingButton(cbButton);
    Col->SetSortPicture(spUp);
    for (const TgxHorzAlignment A : {htaLeft, htaCenter, htaRight}) {
        SCOPED_TRACE(int(A));
        Col->SetHeadingHorzAlignment(A);
        Settle();
        TgxDrawData D;
        Grid->GetDrawData(1, 0, D, true);
        ASSERT_TRUE(D.HasButton);
        const TRect Cell = Grid->CellRect(1, 0);
        const TRect B = D.ButtonRect;
        EXPECT_EQ(B.Top, Cell.Top + 1);
        if (A == htaRight) {
            EXPECT_EQ(B.Left, D.InnerRect.Left);
            EXPECT_EQ(B.Right - B.Left, std::min<int>(Cell.Right - Cell.Left, 14));
            EXPECT_GE(D.TextRect.Left, B.Right - 2);
        } else {
            EXPECT_GE(B.Left, D.TextRect.Right);
            EXPECT_GE(B.Right, Cell.Right - 1);
            EXPECT_LE(B.Right, Cell.Right + 1);
        }
    }
}

// A heading with no text, no button and no sort picture shows only its
// background.
TEST_F(HeadingButtonTest, AnEmptyPlainHeadingShowsOnlyItsBackground) {
    ShowFocused(4, 4);
    Grid->SetHeading3D(false);
    Grid->SetHeadingColor(clYellow);
    TgxCol* Col = Grid->GridCols()->Item(Grid->GetDataCol(1));
    Col->SetHeading("");
    Col->SetHeadingButton(cbNone);
    Col->SetSortPicture(spNone);
    Settle();
    Shot();
    const TRect R = Grid->CellRect(1, 0);
    const TRect Inside{R.Left + 1, R.Top + 1, R.Right - 2, R.Bottom - 2};
    const int Total = (Inside.Right - Inside.Left) * (Inside.Bottom - Inside.Top);
    EXPECT_EQ(CountOf(Inside, clYellow), Total);
}

// The shared off-screen surface: a control takes a share of it the first
// time it paints, keeps that one share across paints and gives it back
// when it goes; nobody holds the surface between paints.
TEST_F(PlainControlTest, TakesOneShareOfTheSharedSurfaceUntilItGoes) {
    ShowFocused(4, 4);
    TgxMemoryCanvas& Surface = ControlMemoryCanvas();
    const int Before = Surface.UseCount();
    auto Plain = std::make_unique<TgxDefaultGridControl>(Form);
    Plain->SetParent(Grid);
    Plain->SetLeft(20);
    Plain->SetTop(20);
    Plain->SetWidth(30);
    Plain->SetHeight(12);
    Plain->Show();
    for (const int Width : {30, 90}) {
        Plain->SetWidth(Width);
        Plain->Repaint();
        Settle();
        EXPECT_EQ(Surface.UseCount(), Before + 1);
        EXPECT_GE(Surface.Width(), Width);
        EXPECT_FALSE(Surface.Locked(nullptr));
    }
    Plain.reset();
    EXPECT_EQ(Surface.UseCount(), Before);
}

// Each row: key edit allowed, by key, OnEdit cancels, OnCanChange cancels,
// the answer and whether each handler was asked.
TEST_F(PlainControlTest, EditChecksAskTheOwnerInTurn) {
    struct Case {
        bool KeyEdit, ByKey, EditCancels, ChangeCancels, Allowed, EditAsked, ChangeAsked;
    };
    const Case Cases[] = {
        {true, true, false, false, true, true, true},
        {false, true, false, false, false, false, false},
        {false, false, false, false, true, true, true},
        {true, false, true, false, false, true, false},
        {true, false, false, true, false, true, true},
    };
    ShowFocused(2, 2);
    TgxDefaultGridControl Plain(Form);
    TgxGridControl* C = Plain.Control();
    for (const Case& K : Cases) {
        bool EditAsked = false, ChangeAsked = false, ChangeEditing = false;
        C->SetKeyEdit(K.KeyEdit);
        C->OnEdit = [&](TObject*, bool& Cancel) {
            EditAsked = true;
            Cancel = K.EditCancels;
        };
        C->OnCanChange = [&](TObject*, bool Editing, bool& Cancel) {
            ChangeAsked = true;
            ChangeEditing = Editing;
            Cancel = K.ChangeCancels;
        };
        EXPECT_EQ(C->CheckCanEdit(K.ByKey), K.Allowed);
        EXPECT_EQ(EditAsked, K.EditAsked);
        EXPECT_EQ(ChangeAsked, K.ChangeAsked);
        if (ChangeAsked) EXPECT_TRUE(ChangeEditing);
    }
    C->OnEdit = nullptr;
    C->OnCanChange = nullptr;
    EXPECT_TRUE(C->CheckCanEdit(true));
    EXPECT_TRUE(C->CheckCanChange(false));
    EXPECT_FALSE(C->WantKey(VK_ESCAPE));
    C->OnWantKey = [](TObject*, Word Key, bool& Want) { Want = Key == VK_ESCAPE; };
    EXPECT_TRUE(C->WantKey(VK_ESCAPE));
    EXPECT_FALSE(C->WantKey(VK_RETURN));
}

// Two presses at one point on a shown in-place control: the edit box makes
// the second a double click, the check box (no emulation) counts two
// presses.
TEST_F(PlainControlTest, TwoPressesAtOnePointMakeADoubleClickOnlyWhereEmulated) {
    ShowFocused(3, 3);
    TgxEditGridControl Edit(Form);
    TgxCheckGridControl Check(Form);
    struct Row {
        TgxCustomGridControl* W;
        int Downs, Doubles;
    };
    for (const Row& R : {Row{&Edit, 1, 1}, Row{&Check, 2, 0}}) {
        int Downs = 0, Doubles = 0;
        R.W->SetParent(Grid);
        R.W->SetLeft(10);
        R.W->SetTop(30);
        R.W->SetWidth(60);
        R.W->SetHeight(16);
        // The framework reports a double click as a press marked double.
        R.W->SetMouseDown([&](TObject*, TMouseButton, TShiftState Shift, int, int) {
            Downs += !Shift.Contains(ssDouble);
        });
        R.W->SetDblClick([&](TObject*) { ++Doubles; });
        R.W->Show();
        Settle();
        QWidget* W = R.W->Control()->Widget();
        for (int I = 0; I < 2; ++I)
            ClickAt(W, QPoint(8, 8));
        Settle();
        EXPECT_EQ(Downs, R.Downs) << R.W->Control()->ClassName().c_str();
        EXPECT_EQ(Doubles, R.Doubles) << R.W->Control()->ClassName().c_str();
        R.W->Hide();
    }
}

// Each row a sequence of presses on a fresh shown edit box: a real press,
// a press the grid sends (no button held), a system double click that
// comes unexpected, or a move of the control between presses.
TEST_F(PlainControlTest, OnlyTwoRealPressesInPlaceBecomeADoubleClick) {
    enum Step { Real, Sent, SystemDouble, Moved };
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
        int Downs, Doubles;
    };
    const Case Cases[] = {
        {"two real", {Real, Real}, 1, 1},
        {"moved between", {Real, Moved, Real}, 2, 0},
        {"sent then real", {Sent, Real}, 2, 0},
        {"unexpected system double", {SystemDouble}, 1, 0},
    };
    ShowFocused(3, 3);
    const QPoint P(8, 8);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TgxEditGridControl Edit(Form);
        int Downs = 0, Doubles = 0;
        Edit.SetParent(Grid);
        Edit.SetLeft(10);
        Edit.SetTop(30);
        Edit.SetWidth(60);
        Edit.SetHeight(16);
        Edit.SetMouseDown([&](TObject*, TMouseButton, TShiftState Shift, int, int) {
            Downs += !Shift.Contains(ssDouble);
        });
        Edit.SetDblClick([&](TObject*) { ++Doubles; });
        Edit.Show();
        Settle();
        TgxGridControl* Ctl = Edit.Control();
        for (const Step S : C.Steps) {
            switch (S) {
            case Real:
                ClickAt(Ctl->Widget(), P);
                break;
            case Sent:
                Ctl->Perform(WM_LBUTTONDOWN, 0, PointToLParam(P.x(), P.y()));
                break;
            case SystemDouble:
                Ctl->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, PointToLParam(P.x(), P.y()));
                break;
            case Moved:
                Edit.SetLeft(Edit.GetLeft() + 5);
                Settle();
                break;
            }
        }
        Settle();
        EXPECT_EQ(Downs, C.Downs);
        EXPECT_EQ(Doubles, C.Doubles);
        // Release a capture a sent press may have left.
        Ctl->Perform(WM_LBUTTONUP, 0, PointToLParam(P.x(), P.y()));
    }
}

// The edit box asks for arrows and characters always, and for Tab while
// it wants tabs.
TEST_F(PlainControlTest, DialogCodeAsksForArrowsCharactersAndTabWhenWanted) {
    ShowFocused(2, 2);
    TgxEditGridControl Edit(Form);
    Edit.SetParent(Grid);
    for (const bool Tabs : {true, false}) {
        Edit.SetWantTabs(Tabs);
        const LRESULT Code = Edit.Control()->Perform(WM_GETDLGCODE);
        EXPECT_EQ(Code & DLGC_WANTARROWS, DLGC_WANTARROWS);
        EXPECT_EQ(Code & DLGC_WANTCHARS, DLGC_WANTCHARS);
        EXPECT_EQ((Code & DLGC_WANTTAB) != 0, Tabs);
    }
}

class ButtonPictureTest : public ShownGridPixels {
protected:
    int DarkIn(const TRect& R) {
        int N = 0;
        for (const TColor P : Pixels(R)) {
            const unsigned V = static_cast<unsigned>(P);
            N += (V & 0xFF) < 0x40 && (V >> 8 & 0xFF) < 0x40 && (V >> 16 & 0xFF) < 0x40;
        }
        return N;
    }
};

// Each row: the inactive look, whether the cell is the current cell of an
// editing grid, whether it is read-only, and whether its arrow shows.
TEST_F(ButtonPictureTest, WithoutInactiveLookOnlyTheEditableCurrentCellShowsItsArrow) {
    struct Case {
        TgxInactiveButtonState State;
        bool Current, ReadOnly, Shows;
    };
    const Case Cases[] = {
        {ibsBackGround, false, false, true}, {ibsPicture, false, false, true},
        {ibsNone, false, false, false},      {ibsNone, true, false, true},
        {ibsNone, true, true, false},
    };
    ShowFocused(4, 5);
    for (int R = 1; R <= 3; ++R)
        Grid->SetCellButtonType(1, R, btCombo);
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << int(C.State) << C.Current << C.ReadOnly);
        Grid->SetGridMode(gmBrowse);
        Grid->SetInactiveButtonState(C.State);
        Grid->SetCellReadOnly(1, 1, C.ReadOnly ? roOn : roOff);
        Grid->SetCol(C.Current ? 1 : 2);
        Grid->SetRow(1);
        Grid->SetGridMode(gmEdit);
        Grid->Invalidate();
        Settle();
        Shot();
        TgxDrawData D;
        Grid->GetDrawData(1, 1, D, true);
        ASSERT_TRUE(D.HasButton);
        // Inside the focus frame's dots.
        const TRect B = D.ButtonRect;
        EXPECT_EQ(DarkIn(TRect{B.Left + 2, B.Top + 2, B.Right - 2, B.Bottom - 2}) > 0, C.Shows);
    }
}

// Pressing one half of a spin button draws that half pressed and leaves
// the other as it was, also in a cell too low for whole halves.
TEST_F(SpinSplitTest, APressDrawsTheHalfUnderThePointerPressed) {
    struct Case {
        TgxButtonType Type;
        int RowHeight;
        bool Upper;
    };
    const Case Cases[] = {{btVertSpin, 24, true},
                          {btVertSpin, 24, false},
                          {btVertSpin, 9, false},
                          {btHorzSpin, 20, true},
                          {btHorzSpin, 20, false}};
    ShowFocused(4, 4);
    Grid->SetGridMode(gmEdit);
    QWidget* W = Grid->Widget();
    const int F = Grid->WindowFrameWidth();
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << int(C.Type) << " " << C.RowHeight << C.Upper);
        Grid->SetCellButtonType(1, 1, C.Type);
        Grid->SetRowHeight(1, C.RowHeight);
        Grid->Invalidate();
        Settle();
        TgxDrawData D;
        Grid->GetDrawData(1, 1, D, true);
        TRect Inc, Dec;
        ASSERT_TRUE(Grid->GetSpinRects(D, Inc, Dec));
        const TRect Hit = C.Upper ? Inc : Dec, Other = C.Upper ? Dec : Inc;
        Shot();
        const auto HitBefore = Pixels(Hit), OtherBefore = Pixels(Other);
        const QPoint P((Hit.Left + Hit.Right - 1) / 2 + F, (Hit.Top + Hit.Bottom - 1) / 2 + F);
        SendMouse(W, QEvent::MouseButtonPress, P);
        Settle();
        Shot();
        EXPECT_EQ(Grid->PressedSpinPart(), C.Upper ? spbIncrement : spbDecrement);
        EXPECT_NE(Pixels(Hit), HitBefore);
        EXPECT_EQ(Pixels(Other), OtherBefore);
        SendMouse(W, QEvent::MouseButtonRelease, P);
        Grid->ResetSpinTimer();
        Settle();
        Grid->SetCellButtonType(1, 1, btNone);
    }
}

// The heading's button box is raised (white top line) until the mouse
// holds it down, then pressed (black top line), for either side.
TEST_F(HeadingButtonTest, HoldingTheHeadingButtonDrawsItPressed) {
    ShowFocused(4, 4);
    TgxCol* Col = Grid->GridCols()->Item(Grid->GetDataCol(1));
    Col->SetHeading("Amount");
    Col->SetHeadingButton(cbButton);
    Col->SetSortPicture(spDown);
    QWidget* W = Grid->Widget();
    const int F = Grid->WindowFrameWidth();
    for (const TgxHorzAlignment A : {htaLeft, htaRight}) {
        SCOPED_TRACE(int(A));
        Col->SetHeadingHorzAlignment(A);
        Grid->Invalidate();
        Settle();
        TgxDrawData D;
        Grid->GetDrawData(1, 0, D, true);
        ASSERT_TRUE(D.HasButton);
        const TRect B = D.ButtonRect;
        const TRect TopLine{B.Left + 2, B.Top, B.Left + 10, B.Top + 1};
        Shot();
        EXPECT_GT(CountOf(TopLine, clWhite), 0);
        const QPoint P((B.Left + B.Right) / 2 + F, (B.Top + B.Bottom) / 2 + F);
        SendMouse(W, QEvent::MouseButtonPress, P);
        Settle();
        Shot();
        EXPECT_EQ(CountOf(TopLine, clWhite), 0);
        EXPECT_GT(CountOf(TopLine, clBlack), 0);
        SendMouse(W, QEvent::MouseButtonRelease, P);
        Settle();
    }
}

// Focusing an in-place control leaves the grid the form's active control;
// losing the focus tells the owner once.
TEST_F(PlainControlTest, FocusStaysTheGridsAndItsLossIsReported) {
    ShowFocused(3, 3);
    TgxEditGridControl Edit(Form);
    Edit.SetGrid(Grid);
    Edit.SetParent(Grid);
    Edit.SetLeft(10);
    Edit.SetTop(30);
    Edit.SetWidth(60);
    Edit.SetHeight(16);
    int Lost = 0;
    Edit.SetKillFocus([&](TObject*) { ++Lost; });
    Edit.Show();
    Settle();
    Edit.SetFocus();
    Settle();
    EXPECT_TRUE(Edit.Focused());
    EXPECT_EQ(Form->ActiveControl(), Grid);
    Grid->SetFocus();
    Settle();
    EXPECT_FALSE(Edit.Focused());
    EXPECT_EQ(Lost, 1);
}

// With flat buttons, the button under the mouse is redrawn raised at once;
// the button of the next cell keeps its flat look.
TEST_F(ButtonPictureTest, TheHoveredFlatButtonAloneIsDrawnRaised) {
    ShowFocused(4, 5);
    Grid->SetFlatButtons(true);
    for (int R = 1; R <= 2; ++R)
        Grid->SetCellButtonType(1, R, btCombo);
    Grid->SetGridMode(gmEdit);
    Grid->Invalidate();
    Settle();
    TgxDrawData Hot, Next;
    Grid->GetDrawData(1, 1, Hot, true);
    Grid->GetDrawData(1, 2, Next, true);
    Shot();
    const auto HotBefore = Pixels(Hot.ButtonRect), NextBefore = Pixels(Next.ButtonRect);
    const int F = Grid->WindowFrameWidth();
    const TRect B = Hot.ButtonRect;
    SendMouse(Grid->Widget(), QEvent::MouseMove,
              QPoint((B.Left + B.Right) / 2 + F, (B.Top + B.Bottom) / 2 + F), Qt::NoButton);
    QApplication::processEvents();
    Shot();
    EXPECT_NE(Pixels(Hot.ButtonRect), HotBefore);
    EXPECT_EQ(Pixels(Next.ButtonRect), NextBefore);
}

// A heading held down by the mouse moves its text one pixel right and
// down, as a pressed button does.
TEST_F(HeadingButtonTest, AHeldHeadingMovesItsTextOnePixel) {
    ShowFocused(4, 4);
    Grid->SetHeadingButton(hbCell);
    TgxCol* Col = Grid->GridCols()->Item(Grid->GetDataCol(1));
    Col->SetHeading("Amount");
    Settle();
    TgxDrawData Before;
    Grid->GetDrawData(1, 0, Before, true);
    const int F = Grid->WindowFrameWidth();
    const TRect Cell = Grid->CellRect(1, 0);
    const QPoint P((Cell.Left + Cell.Right) / 2 + F, (Cell.Top + Cell.Bottom) / 2 + F);
    SendMouse(Grid->Widget(), QEvent::MouseButtonPress, P);
    Settle();
    ASSERT_TRUE(Grid->HeadingHeld(Grid->GetDataCol(1)));
    TgxDrawData Held;
    Grid->GetDrawData(1, 0, Held, true);
    EXPECT_EQ(Held.TextRect.Left, Before.TextRect.Left + 1);
    EXPECT_EQ(Held.TextRect.Top, Before.TextRect.Top + 1);
    SendMouse(Grid->Widget(), QEvent::MouseButtonRelease, P);
    Settle();
}

} // namespace

// Headings, fixed cells and cell buttons as drawn and as the mouse finds
// their parts on a shown grid.
namespace {

class HeadingButtons : public ShownGridPixels {
protected:
    TgxDrawData Draw(int Col, int Row) {
        TgxDrawData D;
        Grid->GetDrawData(Col, Row, D, true);
        return D;
    }
    void Press(const TPoint& P) {
        const int F = Grid->WindowFrameWidth();
        SendMouse(Grid->Widget(), QEvent::MouseButtonPress, QPoint(P.X + F, P.Y + F), Qt::LeftButton);
        SendMouse(Grid->Widget(), QEvent::MouseButtonRelease, QPoint(P.X + F, P.Y + F), Qt::LeftButton);
        QApplication::processEvents();
    }
};

TEST_F(HeadingButtons, SpinPartsUnderThePointer) {
    ShowFocused(3, 3);
    Grid->SetGridMode(gmEdit);
    Grid->SetColWidths(1, 80);
    Grid->SetRowHeights(1, 30);
    std::vector<TgxSpinButton> Downs;
    Grid->OnSpinButtonDown = [&](TObject*, int, const Variant&, TgxSpinButton Part) {
        Downs.push_back(Part);
    };
    for (const TgxButtonType Type : {btVertSpin, btHorzSpin}) {
        Grid->SetCellButtonType(1, 1, Type);
        const TgxDrawData D = Draw(1, 1);
        ASSERT_TRUE(D.HasButton);
        const TRect B = D.ButtonRect;
        const int MidX = (B.Left + B.Right) / 2, MidY = (B.Top + B.Bottom) / 2;
        const bool Vert = Type == btVertSpin;
        const TgxSpinButton FirstPart = Vert ? spbIncrement : spbDecrement;
        const TgxSpinButton SecondPart = Vert ? spbDecrement : spbIncrement;
        // Along the button the two parts follow each other without overlap.
        std::vector<int> FirstAt, SecondAt;
        for (int P = Vert ? B.Top : B.Left; P < (Vert ? B.Bottom : B.Right); ++P) {
            const TgxSpinButton Part =
                Vert ? Grid->SpinPartAt(MidX, P, 1, 1) : Grid->SpinPartAt(P, MidY, 1, 1);
            if (Part == FirstPart) FirstAt.push_back(P);
            if (Part == SecondPart) SecondAt.push_back(P);
        }
        ASSERT_GE(FirstAt.size(), 3u);
        ASSERT_GE(SecondAt.size(), 3u);
        EXPECT_LT(FirstAt.back(), SecondAt.front());
        EXPECT_LE(SecondAt.size(), FirstAt.size() + 1) << "halves of one size";
        const int A = FirstAt[FirstAt.size() / 2], Z = SecondAt[SecondAt.size() / 2];
        const TPoint First = Vert ? TPoint{MidX, A} : TPoint{A, MidY};
        const TPoint Second = Vert ? TPoint{MidX, Z} : TPoint{Z, MidY};
        EXPECT_EQ(Grid->SpinPartAt(First.X, First.Y, 1, 1), FirstPart);
        EXPECT_EQ(Grid->SpinPartAt(Second.X, Second.Y, 1, 1), SecondPart);
        EXPECT_EQ(Grid->SpinPartAt(D.InnerRect.Left + 2, MidY, 1, 1), spbNone) << "the text part";
        EXPECT_EQ(Grid->SpinPartAt(First.X, First.Y, 2, 1), spbNone) << "no spin cell";
        Downs.clear();
        Press(First);
        Press(Second);
        EXPECT_EQ(Downs, (std::vector<TgxSpinButton>{FirstPart, SecondPart}));
    }
}

TEST_F(HeadingButtons, SortButtonSitsLeftOfARightAlignedHeading) {
    ShowFocused(3, 3);
    Grid->SetColWidths(1, 100);
    Grid->SetHeadingButton(hbButton);
    TgxCol* Col = Grid->GridCols()->Item(1);
    Col->SetHeading("Name");
    Col->SetSortPicture(spUp);
    const TgxDrawData Plain = Draw(1, 0);
    ASSERT_TRUE(Plain.HasButton);
    const TRect Cell = Grid->CellRect(1, 0);
    EXPECT_EQ(Plain.ButtonRect.Right, Cell.Right);
    EXPECT_GT(Plain.ButtonRect.Left, (Cell.Left + Cell.Right) / 2);

    Col->SetHeadingHorzAlignment(htaRight);
    const TgxDrawData Right = Draw(1, 0);
    ASSERT_TRUE(Right.HasButton);
    EXPECT_EQ(Right.ButtonRect.Left, Right.InnerRect.Left);
    EXPECT_LE(Right.ButtonRect.Width(), 14);
    EXPECT_GE(Right.TextRect.Left, Right.ButtonRect.Right - 2);
}

TEST_F(HeadingButtons, EmptyHeadingShowsOnlyItsBackground) {
    ShowFocused(3, 3);
    Grid->SetHeadingColor(clAqua);
    Grid->GridCols()->Item(1)->SetHeading("");
    Shot();
    const TRect H = Grid->CellRect(1, 0);
    const TRect Inside{H.Left + 2, H.Top + 2, H.Right - 3, H.Bottom - 3};
    EXPECT_EQ(CountOf(Inside, clAqua), Inside.Width() * Inside.Height());
}

TEST_F(HeadingButtons, FixedCellLinesFollowHeading3D) {
    const struct {
        bool Heading3D;
        TColor Line;
    } Cases[] = {{true, TColor(0x808080)}, {false, clBlack}};
    for (const auto& C : Cases) {
        ShowFocused(3, 3);
        Grid->SetHeadingColor(clAqua);
        Grid->SetHeading3D(C.Heading3D);
        Grid->GridCols()->Item(1)->SetHeading("");
        Shot();
        const TRect H = Grid->CellRect(1, 0);
        const int Mid = (H.Left + H.Right) / 2;
        // CellRect leaves out the grid line, where the fixed line is drawn.
        EXPECT_EQ(At(Mid, H.Bottom), C.Line) << C.Heading3D;
        EXPECT_EQ(At(Mid, H.Top), C.Heading3D ? clWhite : clAqua) << "raised edge only in 3D";
        delete Form;
        Form = nullptr;
    }
}

}  // namespace

namespace {

class CellButtonLooks : public HeadingButtons {
protected:
    // Inside the button, clear of the focus frame around the cell.
    int DarkIn(const TRect& R) {
        return CountOf(Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2), clBlack);
    }
};

TEST_F(CellButtonLooks, ButtonFillFollowsSelectionAndFocus) {
    ShowFocused(3, 3);
    Grid->SetGridMode(gmBrowse);  // the focus frame, not an editor, on the current cell
    Grid->SetFocusColor(clLime);
    Grid->SetCellColor(1, 1, clAqua);
    Grid->SetCol(2);
    Grid->SetRow(2);
    const TgxDrawData Current = Draw(2, 2), Other = Draw(1, 1);
    EXPECT_EQ(Grid->ButtonBrushColor(clRed, Other, false), clRed) << "a set colour wins";
    EXPECT_EQ(Grid->ButtonBrushColor(clNone, Other, false), clAqua);
    EXPECT_EQ(Grid->ButtonBrushColor(clNone, Current, false), clLime);
    if (Grid->SelectionColorEnabled())
        EXPECT_EQ(Grid->ButtonBrushColor(clNone, Other, true), Grid->SelectionColor());
}

TEST_F(CellButtonLooks, InactivePictureOnlyOnTheEditableCurrentCell) {
    ShowFocused(3, 3);
    Grid->SetGridMode(gmEdit);
    Grid->SetAlwaysShowEditor(false);
    Grid->SetColWidths(1, 90);
    Grid->SetInactiveButtonState(ibsNone);
    Grid->SetCellButtonType(1, 1, btCombo);
    Grid->SetCellButtonType(1, 2, btCombo);
    Grid->SetCol(1);
    Grid->SetRow(1);
    QApplication::processEvents();
    Shot();
    EXPECT_GT(DarkIn(Draw(1, 1).ButtonRect), 0) << "the current, editable cell shows it";
    EXPECT_EQ(DarkIn(Draw(1, 2).ButtonRect), 0) << "another cell does not";
    Grid->SetCellReadOnly(1, 1, roOn);
    Grid->Invalidate();
    Shot();
    EXPECT_EQ(DarkIn(Draw(1, 1).ButtonRect), 0) << "nor a read-only current cell";
    // With the default state every combo cell shows its picture.
    Grid->SetInactiveButtonState(ibsBackGround);
    Shot();
    EXPECT_GT(DarkIn(Draw(1, 2).ButtonRect), 0);
}

}  // namespace

namespace {

TEST_F(HeadingButtons, LowSpinCellStillHasBothParts) {
    ShowFocused(3, 3);
    Grid->SetGridMode(gmEdit);
    Grid->SetRowHeights(1, 8);
    Grid->SetCellButtonType(1, 1, btVertSpin);
    const TgxDrawData D = Draw(1, 1);
    ASSERT_TRUE(D.HasButton);
    const int X = (D.ButtonRect.Left + D.ButtonRect.Right) / 2;
    int Inc = 0, Dec = 0;
    for (int Y = D.ButtonRect.Top - 2; Y < D.ButtonRect.Bottom + 2; ++Y) {
        const TgxSpinButton Part = Grid->SpinPartAt(X, Y, 1, 1);
        Inc += Part == spbIncrement;
        Dec += Part == spbDecrement;
    }
    EXPECT_GE(Inc, 3) << "a half is at least 3 pixels";
    EXPECT_GE(Dec, 1) << "the lower half, clipped by the cell, is still there";

    // A press on the drawn lower arrow counts down.
    TRect Up, Down;
    ASSERT_TRUE(Grid->GetSpinRects(D, Up, Down));
    std::vector<TgxSpinButton> Downs;
    Grid->OnSpinButtonDown = [&](TObject*, int, const Variant&, TgxSpinButton Part) {
        Downs.push_back(Part);
    };
    Press(TPoint{X, (Down.Top + Down.Bottom) / 2});
    Press(TPoint{X, (Up.Top + Up.Bottom) / 2});
    EXPECT_EQ(Downs, (std::vector<TgxSpinButton>{spbDecrement, spbIncrement}));
}

}  // namespace

namespace {

TEST_F(HeadingButtons, NarrowSideBySideSpinCountsTheWayItsArrowsPoint) {
    ShowFocused(3, 3);
    Grid->SetGridMode(gmEdit);
    Grid->SetColWidths(1, 14);
    Grid->SetCellButtonType(1, 1, btHorzSpin);
    const TgxDrawData D = Draw(1, 1);
    ASSERT_TRUE(D.HasButton);
    TRect Up, Down;
    ASSERT_TRUE(Grid->GetSpinRects(D, Up, Down));
    const int Y = (Up.Top + Up.Bottom) / 2;
    std::vector<TgxSpinButton> Downs;
    Grid->OnSpinButtonDown = [&](TObject*, int, const Variant&, TgxSpinButton Part) {
        Downs.push_back(Part);
    };
    for (const TRect& R : {Down, Up})
        if (R.Right > R.Left) Press(TPoint{(R.Left + R.Right) / 2, Y});
    EXPECT_EQ(Downs, (std::vector<TgxSpinButton>{spbDecrement, spbIncrement}));
}

}  // namespace
