// Cell buttons on a shown grid: where the button of a cell is, when it
// reacts, its idle colour, the hover and pressed states, and the held spin
// button's repeats on the timer seam.
#include "ShownGridFixture.h"

#include "grid/model/CellButtons.h"
#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "grid/view/DropDownForm.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TimerService.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>
#include "ShownGridPixels.h"
#include "StubDateTimeDef.h"
#include "grid/foundation/ImageList.h"
#include "grid/foundation/MaskDefs.h"
#include "grid/model/InplaceControl.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "grid/model/GridLinks.h"
#include "platform/gui/Graphics.h"

using namespace grid;

namespace {

// Installs a fake timer service for each test, so the grid's hover and spin timers fire only when
// Fake.Advance is called. It also saves the screen cursor position to restore later.
class CellButtons : public ShownGridFixture {
protected:
    void SetUp() override {
        Timers = std::make_unique<ScopedTimerService>(Fake);
        CursorBefore = ::Mouse->CursorPos();
    }
    void TearDown() override {
        // The grid goes first, while Fake is still the installed service, so timers the grid still
        // holds are released through it.
        ShownGridFixture::TearDown();
        Timers.reset();
        // The cursor is the screen's, not the test's: left over a later
        // test's cell button it would wake that grid's hot-button timer.
        ::Mouse->SetCursorPos(CursorBefore);
    }
    // A 4 x 4 grid whose column 2 carries Type; the grid takes the focus.
    void ShowWithButtons(TgxButtonType Type) {
        ShowGrid(4, 4);
        Grid->GetCol(Variant(2))->SetButtonType(Type);
        Grid->SetFocus();
    }
    // Builds a mouse event at client point P with its global position mapped through the client
    // widget. sendEvent delivers it synchronously, so the grid has handled it before this returns.
    void Mouse(QEvent::Type Kind, TPoint P, Qt::MouseButton Button, Qt::MouseButtons Held) {
        QWidget* W = Grid->ClientWidget();
        const QPointF At(P.X, P.Y);
        QMouseEvent E(Kind, At, W->mapToGlobal(At), Button, Held, Qt::NoModifier);
        QApplication::sendEvent(W, &E);
    }
    void Press(TPoint P) { Mouse(QEvent::MouseButtonPress, P, Qt::LeftButton, Qt::LeftButton); }
    // On release the left button is the one that changed, and no button is held any more.
    void Release(TPoint P) { Mouse(QEvent::MouseButtonRelease, P, Qt::LeftButton, Qt::NoButton); }
    // The full cell box of a display cell and its button's width and height.
    TRect CellBox(int Col, int Row) const {
        // CellRect is clipped at the window edge (see ACellCutByTheWindowEdge...). The box is
        // therefore rebuilt from the cell's left and top plus its full column width and row
        // height, less the grid line widths.
        const TRect R = Grid->CellRect(Col, Row);
        return TRect{R.Left, R.Top, R.Left + Grid->ColWidths(Col) - Grid->VertLineWidth(),
                     R.Top + Grid->RowHeights(Row) - Grid->HorzLineWidth()};
    }
    TgxCustomButton* Button(int Col, TgxButtonType Type) {
        // The grid keeps one button per kind, and for a column with its own button that button
        // stands in for btNormal.
        return Grid->GridCellButton(Col, Type);
    }
    // A point in the upper (increment) and lower half of a vertical spin.
    TPoint SpinPoint(int Col, int Row, bool Upper) {
        const TRect Box = CellBox(Col, Row);
        // The spin's full height is clipped to the cell, so on a short row the lower point still
        // lies inside the box.
        const int Bottom = std::min(Box.Bottom, Box.Top + Button(Col, btVertSpin)->FullHeight());
        return TPoint{Box.Right - 2, Upper ? Box.Top + 1 : Bottom - 1};
    }
    static void SetCursorPos(TgxBaseGrid* Grid, TPoint Client) {
        ::Mouse->SetCursorPos(Grid->ClientToScreen(Client));
    }

    FakeTimerService Fake;
    std::unique_ptr<ScopedTimerService> Timers;
    TPoint CursorBefore;
};

TEST_F(CellButtons, TheButtonSitsAtTheCellsTopRightAndNeverNearerTheLeftThanThree) {
    ShowWithButtons(btNormal);
    for (int Width : {80, 12, 4}) {
        SCOPED_TRACE(Width);
        Grid->GetCol(Variant(2))->SetWidth(Width);
        const TRect Box = CellBox(2, 2);
        TgxCustomButton* B = Button(2, btNormal);
        // The button's hot area starts FullWidth left of the box's right edge, but never closer
        // than 3 pixels to the cell's left. At width 80 the first term wins. At width 12 the box
        // is narrower than FullWidth (15 by default), so Box.Left + 3 wins.
        const int Left = std::max(Box.Left + 3, Box.Right - B->FullWidth());
        const int Bottom = std::min(Box.Bottom, Box.Top + B->FullHeight());
        struct Probe {
            int X, Y;
            bool Over;
        };
        // The probes show the left edge and the pixel above the top are outside, while the top
        // row, the right edge and the bottom row count. Once Left reaches Box.Right, no probe
        // counts.
        const Probe Probes[] = {{Left, Box.Top, false},      {Left + 1, Box.Top, true},
                                {Box.Right, Bottom, true},   {Box.Right + 1, Box.Top, false},
                                {Box.Right, Bottom + 1, false}, {Box.Right, Box.Top - 1, false}};
        for (const Probe& P : Probes)
            EXPECT_EQ(Grid->MouseOverButton(P.X, P.Y, 2, 2), P.Over && Left < Box.Right)
                << P.X << "," << P.Y;
    }
}

TEST_F(CellButtons, AButtonReactsOnlyWhereItMay) {
    ShowWithButtons(btCombo);
    const TRect Box = CellBox(2, 2);
    const int X = Box.Right - 1, Y = Box.Top + 1;
    // The combo button counts only for a non-fixed cell, inside the client area, with a button
    // type, in a column that is not read-only, and outside browse mode. AlwaysDetectButton lifts
    // the browse-mode rule.
    EXPECT_TRUE(Grid->ValidButton(X, Y, 2, 2, btCombo));
    EXPECT_FALSE(Grid->ValidButton(X, Y, 2, 2, btNone));
    EXPECT_FALSE(Grid->ValidButton(X, Y, 0, 2, btCombo));
    EXPECT_FALSE(Grid->ValidButton(X, Y, 2, 0, btCombo));
    EXPECT_FALSE(Grid->ValidButton(Grid->ClientWidth() + 1, Y, 2, 2, btCombo));
    EXPECT_FALSE(Grid->ValidButton(X, Grid->ClientHeight() + 1, 2, 2, btCombo));
    Grid->GetCol(Variant(2))->SetReadOnly(true);
    EXPECT_FALSE(Grid->ValidButton(X, Y, 2, 2, btCombo));
    Grid->GetCol(Variant(2))->SetReadOnly(false);
    Grid->SetGridMode(TgxGridMode::gmBrowse);
    EXPECT_FALSE(Grid->ValidButton(X, Y, 2, 2, btCombo));
    EXPECT_FALSE(Grid->MouseOverButton(X, Y, 2, 2));
    Grid->SetAlwaysDetectButton(true);
    EXPECT_TRUE(Grid->ValidButton(X, Y, 2, 2, btCombo));
    EXPECT_TRUE(Grid->MouseOverButton(X, Y, 2, 2));
    Grid->SetGridMode(TgxGridMode::gmEditInsert);
    Grid->SetAlwaysDetectButton(false);
    // Edit mode alone is enough again once AlwaysDetectButton is off.
    EXPECT_TRUE(Grid->ValidButton(X, Y, 2, 2, btCombo));
}

TEST_F(CellButtons, ADropDownListShowsItsButtonPressedFromAnywhereInTheCell) {
    ShowWithButtons(btCombo);
    const TRect Box = CellBox(2, 2);
    const int X = Box.Left + 2, Y = Box.Top + 2;
    // Normally only a point on the button itself draws it pressed.
    EXPECT_FALSE(Grid->DrawButtonDown(X, Y, 2, 2));
    EXPECT_TRUE(Grid->DrawButtonDown(Box.Right - 1, Box.Top + 1, 2, 2));
    Grid->GetCol(Variant(2))->SetDropDownStyle(ddDropDownList);
    // A drop-down list column draws the button pressed from any point in the cell, though still
    // not in a fixed column or in browse mode.
    EXPECT_TRUE(Grid->DrawButtonDown(X, Y, 2, 2));
    EXPECT_FALSE(Grid->DrawButtonDown(X, Y, 0, 2));
    Grid->SetGridMode(TgxGridMode::gmBrowse);
    EXPECT_FALSE(Grid->DrawButtonDown(X, Y, 2, 2));
}

TEST_F(CellButtons, AnIdleButtonsColourFollowsTheInactiveState) {
    ShowWithButtons(btNormal);
    Grid->SetCurrentCell(2, 2);
    // The default ibsBackGround paints every idle button in clBtnFace. Under ibsPicture, buttons
    // away from the current cell get clNone, and so does the current cell once its column is
    // read-only.
    EXPECT_EQ(Grid->InactiveButtonState(), ibsBackGround);
    EXPECT_EQ(Grid->ButtonColor(2, 3), clBtnFace);
    EXPECT_EQ(Grid->ButtonColor(2, 2), clBtnFace);
    Grid->SetInactiveButtonState(ibsPicture);
    EXPECT_EQ(Grid->ButtonColor(2, 3), clNone);
    EXPECT_EQ(Grid->ButtonColor(2, 2), clBtnFace);
    Grid->GetCol(Variant(2))->SetReadOnly(true);
    EXPECT_EQ(Grid->ButtonColor(2, 2), clNone);
}

TEST_F(CellButtons, TheHoverTimerLetsGoOfAButtonTheMouseLeft) {
    ShowWithButtons(btNormal);
    const TRect Box = CellBox(2, 2);
    const TPoint Over{Box.Right - 1, Box.Top + 1};
    SetCursorPos(Grid, Over);
    // The move makes cell (2,2) hot and starts the hover timer. Each later 50 ms step lets the
    // timer compare the cursor with the button.
    Mouse(QEvent::MouseMove, Over, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(Grid->HotButtonCol(), 2);
    ASSERT_EQ(Grid->HotButtonRow(), 2);
    EXPECT_NE(Grid->ButtonTimerHandle(), 0U);
    Fake.Advance(50);
    EXPECT_EQ(Grid->HotButtonCol(), 2); // still over it
    const TPoint Away{Box.Left + 2, Box.Top + 2};
    // The cursor moves with no mouse event, so only the timer can notice. On its next tick it
    // clears the hot cell and kills itself.
    SetCursorPos(Grid, Away);
    Fake.Advance(50);
    EXPECT_EQ(Grid->HotButtonCol(), -1);
    EXPECT_EQ(Grid->HotButtonRow(), -1);
    EXPECT_EQ(Grid->ButtonTimerHandle(), 0U);
}

TEST_F(CellButtons, AHeldSpinButtonRepeatsFirstAfterTheStartDelayThenAtTheRepeatDelay) {
    ShowWithButtons(btVertSpin);
    Grid->SetCurrentCell(2, 2);
    std::vector<std::pair<std::int64_t, int>> Repeats;
    std::vector<TgxSpinButton> Parts;
    // Each call logs the fake clock's time and the repeat count, so the schedule can be checked
    // exactly.
    Grid->OnSpinRepeat = [&](TObject*, int DataCol, const Variant& DataRow, int Count,
                             TgxSpinButton Part) {
        EXPECT_EQ(DataCol, 2);
        EXPECT_EQ(static_cast<int>(DataRow), 2);
        Repeats.emplace_back(Fake.Elapsed(), Count);
        Parts.push_back(Part);
    };
    const TPoint Up = SpinPoint(2, 2, true);
    SetCursorPos(Grid, Up);
    const std::int64_t Start = Fake.Elapsed();
    Press(Up);
    ASSERT_EQ(Grid->PressedButtonCol(), 2);
    EXPECT_EQ(Grid->PressedSpinPart(), spbIncrement);
    EXPECT_EQ(Grid->MouseStatus(), TgxMouseStatus::msButtonDown);
    // The press itself takes the first step; the timer repeats it.
    ASSERT_EQ(Repeats.size(), 1U);
    EXPECT_EQ(Repeats[0], std::make_pair(Start, 1));
    // 499 then 1 ms pins the first repeat to exactly SpinStartDelay (500) after the press. The
    // next 160 ms give two more at SpinRepeatDelay (80): Start + 500, + 580 and + 660, with counts
    // 2, 3 and 4.
    Fake.Advance(499);
    EXPECT_EQ(Repeats.size(), 1U);
    Fake.Advance(1);
    Fake.Advance(80 * 2);
    ASSERT_EQ(Repeats.size(), 4U);
    EXPECT_EQ(Repeats[1], std::make_pair(Start + 500, 2));
    EXPECT_EQ(Repeats[2], std::make_pair(Start + 580, 3));
    EXPECT_EQ(Repeats[3], std::make_pair(Start + 660, 4));
    EXPECT_EQ(Parts, std::vector<TgxSpinButton>(4, spbIncrement));
    Release(Up);
    // Release clears the pressed button, resets the count and kills the timer, so a further 500 ms
    // adds nothing.
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    EXPECT_EQ(Grid->SpinRepeatCount(), 0);
    EXPECT_EQ(Grid->SpinTimerHandle(), 0U);
    Fake.Advance(500);
    EXPECT_EQ(Repeats.size(), 4U);
}

TEST_F(CellButtons, LosingTheFocusStopsTheRepeatsAtTheNextTick) {
    ShowWithButtons(btVertSpin);
    // A second focusable control on the form, to which the focus can be moved while the spin is
    // held.
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(420, 10, 80, 20);
    Grid->SetCurrentCell(2, 2);
    int Repeats = 0;
    Grid->OnSpinRepeat = [&](TObject*, int, const Variant&, int, TgxSpinButton) { ++Repeats; };
    const TPoint Down = SpinPoint(2, 2, false);
    SetCursorPos(Grid, Down);
    Press(Down);
    // The lower half of a vertical spin is the decrement part.
    ASSERT_EQ(Grid->PressedSpinPart(), spbDecrement);
    Fake.Advance(500);
    // The press step plus the first timed repeat at 500 ms make 2.
    EXPECT_EQ(Repeats, 2);
    Other->SetFocus();
    // The focus has gone, so the tick at 580 ms repeats nothing. Instead it releases the button
    // and stops the timer.
    Fake.Advance(80);
    EXPECT_EQ(Repeats, 2);
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    EXPECT_EQ(Grid->PressedSpinPart(), spbNone);
    EXPECT_EQ(Grid->SpinTimerHandle(), 0U);
    Fake.Advance(500);
    EXPECT_EQ(Repeats, 2);
}

TEST_F(CellButtons, ARepeatThatFailsReleasesTheButtonAndPassesTheErrorOn) {
    ShowWithButtons(btVertSpin);
    Grid->SetCurrentCell(2, 2);
    Grid->OnSpinRepeat = [&](TObject*, int, const Variant&, int Count, TgxSpinButton) {
        // The press step (Count 1) passes. The first timed repeat (Count 2) throws.
        if (Count > 1) throw Exception("spin refused");
    };
    const TPoint Up = SpinPoint(2, 2, true);
    SetCursorPos(Grid, Up);
    Press(Up);
    ASSERT_EQ(Grid->PressedButtonCol(), 2);
    // The error reaches the application's exception display, as any error
    // out of a timer's work does.
    AnsiString Shown;
    // Saved and restored because the handler captures the local Shown by reference.
    const TExceptionEvent Before = Application->OnException;
    Application->OnException = [&](TObject*, const Exception& E) { Shown = E.Message; };
    Fake.Advance(500);
    Application->OnException = Before;
    EXPECT_EQ(Shown, "spin refused");
    // The failed tick leaves no button pressed, resets the count and kills the timer.
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    EXPECT_EQ(Grid->PressedSpinPart(), spbNone);
    EXPECT_EQ(Grid->SpinRepeatCount(), 0);
    EXPECT_EQ(Grid->SpinTimerHandle(), 0U);
}

TEST_F(CellButtons, ShrinkingTheGridForgetsButtonsThatAreGone) {
    ShowGrid(6, 6);
    Grid->GetCol(Variant(5))->SetButtonType(btNormal);
    const TRect Box = CellBox(5, 5);
    const TPoint Over{Box.Right - 1, Box.Top + 1};
    SetCursorPos(Grid, Over);
    Mouse(QEvent::MouseMove, Over, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(Grid->HotButtonCol(), 5);
    // Row 5 no longer exists, so the hot cell is cleared at once, not on a later timer tick.
    Grid->SetGridRowCount(3);
    EXPECT_EQ(Grid->HotButtonCol(), -1);
    EXPECT_EQ(Grid->HotButtonRow(), -1);
}

TEST_F(CellButtons, ButtonSizeSettingsChangeWhereTheButtonIs) {
    ShowWithButtons(btNormal);
    // The grid defaults: edge 2, 11 x 9 faces for both plain and spin buttons, 500 ms start and 80
    // ms repeat delays, and read-only buttons.
    EXPECT_EQ(Grid->ButtonEdgeWidth(), 2);
    EXPECT_EQ(Grid->DefaultButtonWidth(), 11);
    EXPECT_EQ(Grid->DefaultButtonHeight(), 9);
    EXPECT_EQ(Grid->SpinButtonWidth(), 11);
    EXPECT_EQ(Grid->SpinButtonHeight(), 9);
    EXPECT_EQ(Grid->SpinStartDelay(), 500);
    EXPECT_EQ(Grid->SpinRepeatDelay(), 80);
    EXPECT_FALSE(Grid->AlwaysDetectButton());
    EXPECT_TRUE(Grid->ReadOnlyButton());
    const int Full = Button(2, btNormal)->FullWidth();
    Grid->SetDefaultButtonWidth(21);
    // FullWidth adds the edges to the face width, so raising the face from 11 to 21 adds exactly
    // 10.
    EXPECT_EQ(Button(2, btNormal)->FullWidth(), Full + 10);
    const int SpinFull = Button(2, btVertSpin)->FullHeight();
    Grid->SetSpinButtonHeight(14);
    // A vertical spin stacks two faces, so each extra pixel of spin height adds two: 9 to 14 turns
    // 19 into 29.
    EXPECT_EQ(Button(2, btVertSpin)->FullHeight(), SpinFull + 10);
    const TRect Box = CellBox(2, 2);
    // Full + 5 pixels left of the edge was outside the old button. It is inside the new one, which
    // is Full + 10 wide.
    EXPECT_TRUE(Grid->MouseOverButton(Box.Right - Full - 5, Box.Top + 1, 2, 2));
}

TEST_F(CellButtons, ButtonsUnderAnOpenListDoNotReact) {
    ShowWithButtons(btCombo);
    // Gives the drop-down list rows so that it opens with a real size.
    Grid->GetCombo()->GetGrid()->SetGridRowCount(8);
    const TRect Box = CellBox(2, 1);
    // Before the list opens, no point is over it.
    EXPECT_FALSE(Grid->MouseOverCombo(Box.Right - 1, Box.Top + 1));
    const TPoint On{Box.Right - 1, Box.Top + 1};
    // A click on the combo button opens the list.
    Press(On);
    Release(On);
    ASSERT_TRUE(Grid->DropDownVisible());
    const TRect List = Grid->GetComboForm()->BoundsRect();
    const TPoint Inside = Grid->ScreenToClient(TPoint{List.Left + 2, List.Top + 2});
    EXPECT_TRUE(Grid->MouseOverCombo(Inside.X, Inside.Y));
    const TPoint Edge = Grid->ScreenToClient(TPoint{List.Left, List.Top});
    // The list's area is checked below the boundary too: one pixel below the list is outside.
    EXPECT_FALSE(Grid->MouseOverCombo(Edge.X, Edge.Y)); // the top edge is not the list's
    const TPoint Below = Grid->ScreenToClient(TPoint{List.Left + 2, List.Bottom + 1});
    EXPECT_FALSE(Grid->MouseOverCombo(Below.X, Below.Y));
    // A cell button the list covers is no button.
    int C = -1, R = -1;
    // The check applies only when the point inside the list also lands on a non-fixed cell of the
    // grid.
    if (Inside.X < Grid->ClientWidth() && Inside.Y < Grid->ClientHeight() &&
        Grid->CellFromXY(Inside.X, Inside.Y, C, R) && C > 0 && R > 0)
        EXPECT_FALSE(Grid->ValidButton(Inside.X, Inside.Y, C, R, btCombo));
}

TEST_F(CellButtons, AButtonTheMouseLeftIsDrawnFlatAgain) {
    ShowWithButtons(btNormal);
    // Keeps the current cell away from the probed cell (2,3), so only the button's hover state
    // changes its pixels.
    Grid->SetCurrentCell(1, 1);
    const TRect Box = CellBox(2, 3);
    auto Shot = [&] {
        TBitmap B;
        B.SetSize(Grid->Width(), Grid->Height());
        // PaintTo draws the whole control, frame included. DX and DY shift client coordinates to
        // the bitmap's.
        Grid->PaintTo(B.Canvas());
        std::vector<TColor> Pixels;
        // The client area inside the control's frame.
        const TPoint Corner = Form->ClientToScreen(TPoint{Grid->Left(), Grid->Top()});
        const int DX = Grid->ClientOrigin().X - Corner.X;
        const int DY = Grid->ClientOrigin().Y - Corner.Y;
        for (int y = Box.Top; y < Box.Bottom; ++y)
            for (int x = Box.Left; x < Box.Right; ++x)
                Pixels.push_back(B.Canvas()->Pixels(x + DX, y + DY));
        return Pixels;
    };
    const auto Flat = Shot();
    const TPoint Over{Box.Right - 1, Box.Top + 1};
    SetCursorPos(Grid, Over);
    Mouse(QEvent::MouseMove, Over, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(Grid->HotButtonCol(), 2);
    EXPECT_NE(Shot(), Flat);
    // The cursor leaves with no mouse event. The next timer tick clears the hot state and repaints
    // the button flat.
    SetCursorPos(Grid, TPoint{Box.Left + 1, Box.Bottom + 5});
    Fake.Advance(50);
    EXPECT_EQ(Grid->HotButtonCol(), -1);
    EXPECT_EQ(Shot(), Flat);
}

TEST_F(CellButtons, ButtonLookSettingsRepaintTheGrid) {
    ShowWithButtons(btNormal);
    struct Case {
        const char* Name;
        std::function<void()> Set;
        bool Repaints;
    };
    const Case Cases[] = {
        {"inactive state", [&] { Grid->SetInactiveButtonState(ibsPicture); }, true},
        {"same inactive state", [&] { Grid->SetInactiveButtonState(ibsPicture); }, false},
        {"edge width", [&] { Grid->SetButtonEdgeWidth(3); }, true},
        {"same edge width", [&] { Grid->SetButtonEdgeWidth(3); }, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Paints anything pending, so the next check sees only what the setting itself
        // invalidates.
        Grid->Update();
        TRect Pending;
        ASSERT_FALSE(Grid->UpdateAreaBounds(Pending));
        C.Set();
        const bool Any = Grid->UpdateAreaBounds(Pending);
        // A changed setting invalidates the whole client area. Setting the same value again
        // invalidates nothing.
        EXPECT_EQ(Any, C.Repaints);
        if (C.Repaints) {
            EXPECT_LE(Pending.Left, 0);
            EXPECT_LE(Pending.Top, 0);
            EXPECT_GE(Pending.Right, Grid->ClientWidth());
            EXPECT_GE(Pending.Bottom, Grid->ClientHeight());
        }
    }
    EXPECT_EQ(Grid->InactiveButtonState(), ibsPicture);
    EXPECT_EQ(Grid->ButtonEdgeWidth(), 3);
}

TEST_F(CellButtons, TheRepeatsGoOnWhileTheCellsEditorHasTheFocus) {
    ShowWithButtons(btVertSpin);
    Grid->SetAlwaysShowEditor(true);
    Grid->SetCurrentCell(2, 2);
    int Repeats = 0;
    Grid->OnSpinRepeat = [&](TObject*, int, const Variant&, int, TgxSpinButton) { ++Repeats; };
    const TPoint Up = SpinPoint(2, 2, true);
    SetCursorPos(Grid, Up);
    Press(Up);
    ASSERT_EQ(Grid->PressedSpinPart(), spbIncrement);
    // The editor is shown and focused here, yet repeats go on: the press step plus two repeats, at
    // 500 and 580 ms, make 3.
    Fake.Advance(500 + 80);
    EXPECT_EQ(Repeats, 3);
    Release(Up);
}

TEST_F(CellButtons, ACellCutByTheWindowEdgeKeepsItsButtonAtItsFullRightEdge) {
    ShowWithButtons(btNormal);
    // The column is as wide as the client area and does not start at its left, so its cell runs
    // past the window edge.
    Grid->GetCol(Variant(2))->SetWidth(Grid->ClientWidth());
    const TRect Shown = Grid->CellRect(2, 2);
    ASSERT_LT(Shown.Right, CellBox(2, 2).Right);
    // The visible right edge of the cut cell is not where its button is.
    EXPECT_FALSE(Grid->MouseOverButton(Shown.Right - 1, Shown.Top + 1, 2, 2));
    // Even the last visible pixel misses the button, because the button sits at the unclipped
    // right edge.
    EXPECT_FALSE(Grid->MouseOverButton(Grid->ClientWidth() - 1, Shown.Top + 1, 2, 2));
}

} // namespace

// The buttons a grid makes for its cells, their sizes and faces, and the
// links through which the grid hears of its image lists and date-time
// definitions.
using namespace grid;

namespace {

// Adds pixel capture (Shot, CountOf) to the shown grid.
class CellButtonsLinks : public ShownGridPixels {};

struct ButtonCase {
    TgxButtonType Type;
    const char* Class;
    int FullWidth;
    int FullHeight;
};

TEST_F(CellButtonsLinks, EachTypeHasOneButtonOfItsKindAndSize) {
    ShowGrid(3, 3);
    // Grid defaults: edge 2, default face 11 x 9, spin face 11 x 9.
    const ButtonCase Cases[] = {
        {btCombo, "TgxComboButton", 15, 13},
        {btNormal, "TgxNormalButton", 15, 13},
        {btDateTimeDropDown, "TgxDateTimeButton", 15, 13},
        {btDateTimePopup, "TgxDateTimeButton", 15, 13},
        {btVertSpin, "TgxVertSpinButton", 15, 19},
        {btHorzSpin, "TgxHorzSpinButton", 19, 15},
    };
    for (const ButtonCase& C : Cases) {
        SCOPED_TRACE(C.Class);
        TgxCustomButton* B = Grid->GridCellButton(1, C.Type);
        ASSERT_NE(B, nullptr);
        EXPECT_EQ(B->ClassName(), C.Class);
        EXPECT_EQ(B->FullWidth(), C.FullWidth);
        EXPECT_EQ(B->FullHeight(), C.FullHeight);
        EXPECT_EQ(B->GetTransparentColor(), clNone);
        // Each kind is created once and shared by every column.
        EXPECT_EQ(Grid->GridCellButton(2, C.Type), B) << "one per kind for the whole grid";
    }
    // Both date-time kinds are of one class, yet each gets its own button: the drop-down uses the
    // shared arrow, the popup the shared detail picture.
    auto* DropDown = static_cast<TgxDateTimeButton*>(Grid->GridCellButton(1, btDateTimeDropDown));
    auto* Popup = static_cast<TgxDateTimeButton*>(Grid->GridCellButton(1, btDateTimePopup));
    EXPECT_NE(DropDown, Popup);
    EXPECT_FALSE(DropDown->Popup());
    EXPECT_TRUE(Popup->Popup());
    EXPECT_EQ(DropDown->GetBitmap(), SharedArrowBitmap());
    EXPECT_EQ(Popup->GetBitmap(), SharedDetailBitmap());
    EXPECT_TRUE(DropDown->IsDefault());
    EXPECT_TRUE(Popup->IsDefault());
    EXPECT_EQ(Grid->GridCellButton(1, btCombo)->GetBitmap(), SharedArrowBitmap());
    EXPECT_EQ(Grid->GridCellButton(1, btNormal)->GetBitmap(), SharedDetailBitmap());
}

TEST_F(CellButtonsLinks, NoneAndDefaultGiveTheComboButtonAsItStands) {
    ShowGrid(3, 3);
    // btNone and btDefault make no button. Once a combo button exists, they return it.
    EXPECT_EQ(Grid->GridCellButton(1, btNone), nullptr);
    EXPECT_EQ(Grid->GridCellButton(1, btDefault), nullptr);
    TgxCustomButton* Combo = Grid->GridCellButton(1, btCombo);
    EXPECT_EQ(Grid->GridCellButton(1, btNone), Combo);
    EXPECT_EQ(Grid->GridCellButton(1, btDefault), Combo);
}

TEST_F(CellButtonsLinks, FullSizesFollowTheEdgeWidthExceptTheSpinHalves) {
    ShowGrid(3, 3);
    Grid->SetButtonEdgeWidth(5);
    // With edge 5, the 11 x 8 vertical spin is 11 + 10 = 21 wide and 2 x 8 + 1 = 17 high. The spin
    // halves ignore the edge, and an edge of 0 leaves the width at the face's 11.
    TgxVertSpinButton Vert(Grid, nullptr, clNone, 11, 8);
    EXPECT_EQ(Vert.FullHeight(), 17);
    EXPECT_EQ(Vert.FullWidth(), 21);
    TgxHorzSpinButton Horz(Grid, nullptr, clNone, 8, 11);
    EXPECT_EQ(Horz.FullWidth(), 17);
    EXPECT_EQ(Horz.FullHeight(), 21);
    Grid->SetButtonEdgeWidth(0);
    EXPECT_EQ(Vert.FullWidth(), 11);
}

TEST_F(CellButtonsLinks, AButtonOnItsOwnPictureKeepsACopy) {
    ShowGrid(3, 3);
    auto Face = std::make_unique<TBitmap>();
    Face->SetSize(7, 5);
    for (const bool DateTime : {false, true}) {
        SCOPED_TRACE(DateTime);
        std::unique_ptr<TgxCustomButton> B;
        if (DateTime)
            B = std::make_unique<TgxDateTimeButton>(Grid, Face.get(), clRed, 7, 5);
        else
            B = std::make_unique<TgxComboButton>(Grid, Face.get(), clRed, 7, 5);
        ASSERT_NE(B->GetBitmap(), nullptr);
        // A picture of its own is copied, so the button holds its own bitmap of the same size and
        // is not default.
        EXPECT_NE(B->GetBitmap(), Face.get());
        EXPECT_EQ(B->GetBitmap()->Width(), 7);
        EXPECT_FALSE(B->IsDefault());
        EXPECT_EQ(B->GetTransparentColor(), clRed);
        if (DateTime) EXPECT_FALSE(static_cast<TgxDateTimeButton*>(B.get())->Popup());
    }
    // The copy is the button's: the picture it was made from may go first.
    TgxNormalButton Normal(Grid, Face.get(), clNone, 7, 5);
    Face.reset();
    EXPECT_EQ(Normal.GetBitmap()->Height(), 5);
    // On the shared face the button keeps nothing of its own.
    TgxComboButton Stock(Grid, SharedArrowBitmap(), clNone, 11, 9);
    EXPECT_FALSE(Stock.OwnsBitmap());
    EXPECT_TRUE(Stock.IsDefault());
}

TEST_F(CellButtonsLinks, TheColumnsOwnButtonStandsForTheNormalButtonOfItsCells) {
    ShowGrid(3, 3);
    TBitmap Face;
    Face.SetSize(6, 6);
    Grid->GetCol(2)->CreateButton(&Face, clNone, 6, 6);
    // The column-2 button is returned for that column only. Column 1 still gets the grid's stock
    // normal button.
    EXPECT_EQ(Grid->GridCellButton(Grid->GetDisplayCol(2), btNormal), Grid->GetCol(2)->Button());
    TgxCustomButton* Stock = Grid->GridCellButton(Grid->GetDisplayCol(1), btNormal);
    EXPECT_NE(Stock, Grid->GetCol(2)->Button());
    EXPECT_EQ(Stock->GetBitmap(), SharedDetailBitmap());
}

TEST_F(CellButtonsLinks, DefaultButtonsReplacedAndRestored) {
    ShowGrid(3, 3);
    TBitmap Face;
    Face.SetSize(20, 12);
    // Each call replaces the stock button of its kind with a 20 x 12 face on blue. Destroying it
    // brings back the default 11-pixel stock button.
    Grid->CreateDefaultButton(&Face, clBlue, 20, 12);
    Grid->CreateDefaultCombo(&Face, clBlue, 20, 12);
    for (const TgxButtonType T : {btNormal, btCombo}) {
        TgxCustomButton* B = Grid->GridCellButton(1, T);
        EXPECT_EQ(B->GetWidth(), 20);
        EXPECT_EQ(B->GetHeight(), 12);
        EXPECT_EQ(B->GetTransparentColor(), clBlue);
        EXPECT_FALSE(B->IsDefault());
    }
    Grid->DestroyDefaultButton();
    Grid->DestroyDefaultCombo();
    for (const TgxButtonType T : {btNormal, btCombo}) {
        TgxCustomButton* B = Grid->GridCellButton(1, T);
        EXPECT_EQ(B->GetWidth(), 11);
        EXPECT_TRUE(B->IsDefault());
    }
}

// A definition removed while grid, column, row and cell still name it
// leaves none of them pointing at it.
TEST_F(CellButtonsLinks, ADeletedDateTimeDefinitionIsForgottenEverywhere) {
    ShowGrid(3, 3);
    auto* Def = new StubDateTimeDef(nullptr);
    Grid->SetDateTimeDef(Def);
    Grid->GetCol(1)->SetDateTimeDef(Def);
    Grid->SetRowDateTimeDef(2, Def);
    Grid->SetCellDateTimeDef(3, 3, Def);
    // A single delete of the definition must clear the grid's, the column's, the row's and the
    // cell's reference.
    delete Def;
    EXPECT_EQ(Grid->DateTimeDef(), nullptr);
    EXPECT_EQ(Grid->GetCol(1)->DateTimeDef(), nullptr);
    EXPECT_EQ(Grid->GetRowDateTimeDef(2), nullptr);
    EXPECT_EQ(Grid->GetCellDateTimeDef(3, 3), nullptr);
}

TEST_F(CellButtonsLinks, AGridGoneBeforeItsDefinitionLeavesNoLink) {
    // No grid is shown here, so the Qt application must be made directly.
    EnsureQtApplication();
    auto Def = std::make_unique<StubDateTimeDef>(nullptr);
    {
        TgxGrid Temp(nullptr);
        Temp.SetDateTimeDef(Def.get());
        Temp.GetCol(1)->SetDateTimeDef(Def.get());
    }
    // The test passes if this delete runs without touching the destroyed grid.
    Def.reset(); // would tell the grid that went, were its link kept
}

TEST_F(CellButtonsLinks, AnImageListThatGoesIsDroppedAndAChangedImageRepaints) {
    ShowFocused(3, 3);
    auto* List = new TgxImageList(nullptr);
    TgxImage* Image = List->GetImageCollection()->Add();
    Image->SetRefName("dot");
    TBitmap Face;
    Face.SetSize(12, 12);
    Face.Canvas()->Brush()->SetColor(clRed);
    Face.Canvas()->FillRect(Rect(0, 0, 12, 12));
    Image->SetBitmap(&Face);
    Grid->SetImageList(List);
    Grid->GetCol(1)->SetControlType(ctPicture);
    Grid->SetCellValue(1, 1, Variant(AnsiString("dot")));
    const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(1), Grid->GetDisplayRow(1));
    Shot();
    EXPECT_GT(CountOf(Cell, clRed), 0);
    EXPECT_EQ(CountOf(Cell, clLime), 0);
    Face.Canvas()->Brush()->SetColor(clLime);
    Face.Canvas()->FillRect(Rect(0, 0, 12, 12));
    Image->SetBitmap(&Face);
    Shot();
    EXPECT_GT(CountOf(Cell, clLime), 0) << "the grid repaints a changed image";
    // Deleting the list clears the grid's reference, and the cell no longer draws the image.
    delete List;
    EXPECT_EQ(Grid->ImageList(), nullptr);
    Shot();
    EXPECT_EQ(CountOf(Cell, clLime), 0);
}


TEST_F(CellButtonsLinks, StockButtonsFollowTheGridsButtonSizes) {
    ShowGrid(3, 3);
    // The stock buttons are made first, so this checks that existing buttons resize, not only new
    // ones.
    for (const TgxButtonType T : {btCombo, btNormal, btVertSpin, btHorzSpin})
        Grid->GridCellButton(1, T);
    Grid->SetDefaultButtonWidth(15);
    Grid->SetDefaultButtonHeight(12);
    Grid->SetSpinButtonWidth(13);
    Grid->SetSpinButtonHeight(7);
    // Plain buttons add 4 for the edges: 15 gives 19 and 12 gives 16. The vertical spin is 13 + 4
    // = 17 wide and 2 x 7 + 1 = 15 high. The horizontal spin swaps the axes: 2 x 7 + 1 = 15 wide
    // and 13 + 4 = 17 high.
    EXPECT_EQ(Grid->GridCellButton(1, btCombo)->FullWidth(), 19);
    EXPECT_EQ(Grid->GridCellButton(1, btNormal)->FullHeight(), 16);
    EXPECT_EQ(Grid->GridCellButton(1, btVertSpin)->FullWidth(), 17);
    EXPECT_EQ(Grid->GridCellButton(1, btVertSpin)->FullHeight(), 15);
    EXPECT_EQ(Grid->GridCellButton(1, btHorzSpin)->FullWidth(), 15);
    EXPECT_EQ(Grid->GridCellButton(1, btHorzSpin)->FullHeight(), 17);
}


// The editor of a masked cell checks typed keys against the grid's masks;
// the masks going away must leave it checking nothing, not freed memory.
TEST_F(CellButtonsLinks, MaskDefinitionsThatGoLeaveTheEditorWithout) {
    ShowGrid(3, 3);
    ShowActive(*Form);
    QApplication::processEvents();
    Grid->SetFocus();
    auto* Masks = new TgxMaskDefs(nullptr);
    TgxMask* Digits = Masks->Masks()->Add();
    Digits->SetName("digits");
    Digits->SetPicture("#####");
    Grid->SetMaskDefs(Masks);
    Grid->GetCol(2)->SetMaskName("digits");
    // Moving from column 1 into the masked column 2 brings up the editor with the grid's mask
    // definitions.
    Grid->SetCurrentCell(1, 1);
    Grid->SetCurrentCell(2, 1);
    QApplication::processEvents();
    EXPECT_EQ(Grid->GridControl()->GetMaskDefs(), Masks);
    delete Masks;
    EXPECT_EQ(Grid->GetMaskDefs(), nullptr);
    EXPECT_EQ(Grid->GridControl()->GetMaskDefs(), nullptr);
    // The test makes no assertion on the keys. It passes if typing runs through the editor without
    // touching the deleted definitions.
    TypeText(Grid->GridControl()->GetHandle()->Widget(), "a1");
    QApplication::processEvents();
}

} // namespace
