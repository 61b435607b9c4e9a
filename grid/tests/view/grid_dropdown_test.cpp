// A combo cell's list: dropped down from the keyboard, watched by the
// application-wide filter while open, closed by a press elsewhere, placed
// and sized on the screen, and carrying its chosen row into the cell.
#include "DropDownFixture.h"

#include "grid/view/DropDownForm.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Clock.h"

#include <climits>
#include <functional>
#include <vector>
#include <QApplication>
#include <string>
#include <stdexcept>
#include "grid/model/GridMouseTypes.h"
#include <QWidget>

using namespace grid;

namespace {

class ComboDropDown : public DropDownFixture {
protected:
    void SetUp() override {
        DropDownFixture::SetUp();
        List = GiveColumnList(1, {"Berlin", "Boston", "Bonn", "Denver", "New York"});
        // Both are handed the list grid that shows.
        Grid->OnComboDropDown = [&](TObject*, TgxComboGrid* Combo, int Col, int Row) {
            EXPECT_EQ(Combo, Grid->GetCombo()->GetGrid());
            Events.push_back("down " + std::to_string(Col) + "," + std::to_string(Row));
        };
        Grid->OnComboRollUp = [&](TObject*, TgxComboGrid* Combo, int Col, int Row) {
            EXPECT_EQ(Combo, Grid->GetCombo()->GetGrid());
            Events.push_back("up " + std::to_string(Col) + "," + std::to_string(Row));
        };
        GoTo(1, 2);
    }

    // A fresh grid of four filled rows with the list open on cell (1,2).
    void OpenListOnAFreshFilledGrid() {
        TearDown();
        SetUp();
        Grid->SetStoreData(true);
        Grid->SetGridRowCount(4);
        for (int Row = 1; Row <= 4; ++Row)
            for (int Col = 1; Col <= 2; ++Col)
                Grid->SetCellValue(Col, Row, Variant(AnsiString("r" + std::to_string(Row))));
        GoTo(1, 2);
        Key(Qt::Key_Down, Qt::AltModifier);
        Events.clear();
    }

    TgxComboGrid* List = nullptr;
    std::vector<std::string> Events;
};

} // namespace

TEST_F(ComboDropDown, AltDownOpensTheListAndAPressElsewhereClosesItAndLeavesTheFilters) {
    EXPECT_FALSE(Grid->ComboVisible());
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_TRUE(Grid->GetComboForm()->Visible());
    EXPECT_TRUE(GridHooksRegistered(Grid));
    EXPECT_TRUE(GridHooksInstalled());
    EXPECT_EQ(DroppedList()->GetGridRowCount(), 5);
    EXPECT_EQ(Grid->ComboDataCol(), 1);
    EXPECT_EQ(Grid->ComboDataRow(), 2);

    // The form hangs under the cell.
    const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(1), Grid->GetDisplayRow(2));
    EXPECT_EQ(Grid->GetComboForm()->Top(), Grid->ClientToScreen(TPoint{0, Cell.Bottom}).Y);

    // A press on the list keeps it open (its release takes the row).
    SendMouse(DroppedList()->Widget(), QEvent::MouseButtonPress, QPoint(3, 3));
    EXPECT_TRUE(Grid->ComboVisible());
    SendMouse(DroppedList()->Widget(), QEvent::MouseButtonRelease, QPoint(3, 3));
    EXPECT_FALSE(Grid->ComboVisible());
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    Events.clear();

    ClickAt(Elsewhere->Widget(), QPoint(5, 5));
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_FALSE(Grid->GetComboForm()->Visible());
    EXPECT_FALSE(GridHooksRegistered(Grid));
    EXPECT_FALSE(GridHooksInstalled());
    EXPECT_EQ(Events, (std::vector<std::string>{"up 1,2"}));
}

TEST_F(ComboDropDown, ACellsButtonTogglesItsListAndAnotherCellsListClosesTheFirst) {
    GiveColumnList(2, {"x", "y"});
    EXPECT_TRUE(Grid->ComboButtonDown(1, 2));
    EXPECT_TRUE(Grid->ComboVisible());
    EXPECT_TRUE(Grid->ComboButtonDown(1, 2));
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_TRUE(Grid->ComboButtonDown(1, 2));
    GoTo(2, 3);
    EXPECT_TRUE(Grid->ComboButtonDown(2, 3));
    EXPECT_EQ(DroppedList()->GetGridRowCount(), 2);
    EXPECT_EQ(Events,
              (std::vector<std::string>{"down 1,2", "up 1,2", "down 1,2", "up 1,2", "down 2,3"}));
    // Closing with nothing open raises nothing.
    Grid->CheckDropDownOff(false);
    Grid->CheckDropDownOff(false);
    EXPECT_EQ(Events.size(), 6u);
    EXPECT_FALSE(GridHooksInstalled());
}

TEST_F(ComboDropDown, EnterTakesTheListsRowIntoTheCell) {
    Grid->SetStoreData(true);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    Grid->SetComboRow(4);
    Key(Qt::Key_Return);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(CurrentText(), "Denver");
    EXPECT_EQ(Events.back(), "up 1,2");
    // Leaving the cell ends the edit: the cell keeps the value.
    GoTo(2, 3);
    EXPECT_EQ(Grid->GetCellValue(1, 2).AsString(), "Denver");
}

TEST_F(ComboDropDown, TypingCompletesFromTheListAndEnterKeepsIt) {
    List->SetAutoFill(true);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    Key(Qt::Key_N, Qt::NoModifier, "n");
    Key(Qt::Key_E, Qt::NoModifier, "e");
    EXPECT_EQ(CurrentText(), "New York");
    EXPECT_EQ(ListRow(), 5);
    EXPECT_EQ(Grid->CurrentCell()->SelStart(), 2);
    EXPECT_EQ(Grid->CurrentCell()->SelLength(), 6);
    Key(Qt::Key_Return);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(CurrentText(), "New York");
}

TEST_F(ComboDropDown, ASelectOnlyListCyclesThroughAnInitialTypedAgain) {
    ManualClock Clock(0.0, 50000);
    ScopedClock Use(Clock);
    Grid->GetCol(1)->SetDropDownStyle(ddDropDownList);
    List->SetValueColSorted(true);
    List->SetAutoSearch(asTop);
    // Sorted as the list says: Berlin, Bonn, Boston, Denver, New York.
    List->SetCellValue(1, 2, Variant(AnsiString("Bonn")));
    List->SetCellValue(1, 3, Variant(AnsiString("Boston")));
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    struct Step {
        int QtKey;
        const char* Text;
        int Wait;
        const char* Cell;
    };
    const Step Steps[] = {
        {Qt::Key_B, "b", 0, "Berlin"},    {Qt::Key_B, "b", 100, "Bonn"},
        {Qt::Key_B, "b", 100, "Boston"},  {Qt::Key_D, "d", 100, "Boston"},
        {Qt::Key_D, "d", 2000, "Denver"}, {Qt::Key_N, "n", 2500, "New York"},
    };
    for (const Step& S : Steps) {
        Clock.Advance(S.Wait);
        // Typed into the cell's editor, which hands the key to the list.
        TypeKey(Editor()->Widget(), S.QtKey, S.Text);
        EXPECT_EQ(CurrentText(), S.Cell) << S.Text << " after " << S.Wait;
    }
    EXPECT_EQ(ListRow(), 5);
}

TEST_F(ComboDropDown, AClickOnARowOfTheListTakesThatRow) {
    Grid->ComboButtonDown(1, 2);
    TgxComboGrid* Shown = DroppedList();
    const TRect Row3 = Shown->CellRect(Shown->GetDisplayCol(1), Shown->GetDisplayRow(3));
    ClickAt(Shown->Widget(), QPoint(Row3.Left + 4, Row3.Top + 3));
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(CurrentText(), "Bonn");
    EXPECT_FALSE(GridHooksInstalled());
}

TEST_F(ComboDropDown, TheApplicationMayGiveTheValueOfTheChosenRow) {
    Grid->OnComboGetValue = [&](TObject*, TgxComboGrid* Combo, int Col, int Row, int ListRow,
                                Variant& Value) {
        EXPECT_EQ(Combo, DroppedList());
        EXPECT_EQ(Col, 1);
        EXPECT_EQ(Row, 2);
        Value = Variant("#" + std::to_string(ListRow));
    };
    Grid->ComboButtonDown(1, 2);
    Grid->SetComboRow(5);
    Grid->ComboClickCell(DroppedList(), 1, 5);
    EXPECT_EQ(CurrentText(), "#5");
}

TEST_F(ComboDropDown, TheListShowsDropDownRowsAtMostAndOneRowAtLeast) {
    const int RowHeight = [&] {
        Grid->ComboButtonDown(1, 2);
        return DroppedList()->DefaultRowHeight();
    }();
    Grid->CheckDropDownOff(false);
    // The list's own frame: its sunken edge is wider than the system border.
    const int Border = 2 * DroppedList()->WindowFrameWidth();
    struct Case {
        int Rows;
        int Shown;
        bool Bar;
    };
    for (const Case C :
         {Case{10, 4, true}, Case{4, 4, false}, Case{2, 2, false}, Case{0, 1, false}}) {
        List->SetGridRowCount(C.Rows);
        Grid->ResetLastUsedCombo();
        Grid->ResetComboInit(false);
        Grid->ComboButtonDown(1, 2);
        EXPECT_EQ(DroppedList()->Height(), Border + C.Shown * RowHeight) << C.Rows;
        EXPECT_EQ(DroppedList()->Width(),
                  Grid->ComboInitWidth(1) + (C.Bar ? DroppedList()->GetVertScrollBarWidth() : 0))
            << C.Rows;
        Grid->CheckDropDownOff(false);
    }
}

TEST_F(ComboDropDown, ADropDownRowCountAtTheEndOfIntShowsEveryRow) {
    List->SetDropDownRows(INT_MAX);
    Grid->ComboButtonDown(1, 2);
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(DroppedList()->Height(),
              2 * DroppedList()->WindowFrameWidth() + 5 * DroppedList()->DefaultRowHeight());
}

TEST_F(ComboDropDown, AListNarrowerThanItsColumnEndsAtTheColumnsRightEdge) {
    Grid->GetCol(1)->SetWidth(200);
    List->SetDefaultColWidth(60);
    Grid->ComboButtonDown(1, 2);
    const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(1), Grid->GetDisplayRow(2));
    const TgxDropDownForm* Form = Grid->GetComboForm();
    ASSERT_LT(Form->Width(), Cell.Right - Cell.Left);
    EXPECT_EQ(Form->Left() + Form->Width(), Grid->ClientToScreen(TPoint{Cell.Right, 0}).X);
}

TEST_F(ComboDropDown, TheFormStaysInTheWorkArea) {
    // Row 3 is shown first and is taller than the others, so a flip that
    // took the data row's height would land elsewhere.
    Grid->SetRowHeight(3, 40);
    Grid->SetDisplayRownr(3, 1);
    const int Display = Grid->GetDisplayRow(3);
    ASSERT_EQ(Display, 1);
    const int Line = Grid->VertLineWidth();
    struct Case {
        TPoint Pos;
        TPoint Size;
        TPoint Expected;
    };
    const Case Cases[] = {
        {{100, 100}, {120, 80}, {100, 100}},                  // fits
        {{1000, 100}, {120, 80}, {1024 - 120, 100}},          // past the right: moved left
        {{10, 100}, {1100, 80}, {0, 100}},                    // wider than the area: at its left
        {{100, 700}, {120, 80}, {100, 700 + Line - 40 - 80}}, // past the bottom: above the cell
        {{100, 750}, {120, 760}, {100, 0}},                   // no room above: at the top
        {{1000, 700}, {120, 80}, {1024 - 120, 700 + Line - 40 - 80}},
    };
    for (const Case& C : Cases) {
        TPoint Pos = C.Pos;
        Grid->PositionDropDownForm(Grid->GetDisplayCol(1), Display, C.Size, Pos);
        EXPECT_EQ(Pos.X, C.Expected.X) << C.Pos.X << "," << C.Pos.Y;
        EXPECT_EQ(Pos.Y, C.Expected.Y) << C.Pos.X << "," << C.Pos.Y;
    }
    // A pop-up is centred, rounding toward zero.
    TPoint Pos{5, 5};
    Grid->PositionPopupForm(1, 1, TPoint{201, 101}, Pos);
    EXPECT_EQ(Pos.X, (1024 - 201) / 2);
    EXPECT_EQ(Pos.Y, (768 - 101) / 2);
}

TEST_F(ComboDropDown, APressIntoOneGridsListClosesOnlyTheOtherGridsList) {
    auto* Second = new TgxGrid(Form);
    Second->SetParent(Form);
    Second->SetBounds(0, 310, 420, 100);
    Second->GetCol(1)->SetButtonType(btCombo);
    // Unable to take the focus, the second grid opens its list while the
    // first keeps its own.
    Second->SetEnabled(false);
    Grid->ComboButtonDown(1, 2);
    Second->SetCurrentCell(Second->GetDisplayCol(1), Second->GetDisplayRow(1));
    Second->ComboButtonDown(1, 1);
    ASSERT_TRUE(Grid->ComboVisible());
    ASSERT_TRUE(Second->ComboVisible());
    SendMouse(DroppedList()->Widget(), QEvent::MouseButtonPress, QPoint(3, 3));
    EXPECT_TRUE(Grid->ComboVisible());
    EXPECT_FALSE(Second->ComboVisible());
    EXPECT_TRUE(GridHooksRegistered(Grid));
    EXPECT_FALSE(GridHooksRegistered(Second));
    EXPECT_TRUE(GridHooksInstalled());
    SendMouse(DroppedList()->Widget(), QEvent::MouseButtonRelease, QPoint(3, 3));
    EXPECT_FALSE(GridHooksInstalled());
    Second->HideEditor();
}

TEST_F(ComboDropDown, AnotherWindowTakingTheActivationClosesTheList) {
    Grid->ComboButtonDown(1, 2);
    ASSERT_TRUE(Grid->ComboVisible());
    TForm Other(nullptr);
    Other.SetBounds(700, 100, 200, 100);
    ShowActive(Other);
    QApplication::processEvents();
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_FALSE(GridHooksInstalled());
    EXPECT_EQ(Events.back(), "up 1,2");
}

TEST_F(ComboDropDown, AGridGoingAwayWithItsListOpenLeavesTheFilters) {
    Grid->ComboButtonDown(1, 2);
    ASSERT_TRUE(GridHooksInstalled());
    delete Grid;
    Grid = nullptr;
    EXPECT_FALSE(GridHooksInstalled());
    ClickAt(Elsewhere->Widget(), QPoint(5, 5));
}

// A list with a frozen column is as wide as its first DropDownCols columns,
// the frozen one included.
TEST_F(ComboDropDown, AListWithAFrozenColumnIsAsWideAsItsFirstColumns) {
    List->SetGridColCount(3);
    const int Widths[] = {30, 40, 50};
    for (int C = 1; C <= 3; ++C)
        List->GetCol(C)->SetWidth(Widths[C - 1]);
    List->SetFixedColCount(1);
    List->SetDropDownCols(2);
    List->SetDropDownRows(8);
    Grid->ComboButtonDown(1, 2);
    ASSERT_TRUE(Grid->ComboVisible());
    const int Border = 2 * DroppedList()->WindowFrameWidth();
    const int Bar = DroppedList()->GetRowBarOn() ? DroppedList()->GetRowBarWidth() : 0;
    EXPECT_EQ(Grid->ComboInitWidth(2), 30 + 40 + Border + Bar);
}

// Taking an empty list cell gives the cell the empty value of its kind.
TEST_F(ComboDropDown, AnEmptyListCellGivesTheEmptyValueOfTheCellsKind) {
    List->SetCellValue(1, 3, Variant());
    struct Case {
        TgxControlType Type;
        Variant Expected;
    };
    for (const Case& C : {Case{ctText, Variant(AnsiString())}, Case{ctCheck, Variant(2)},
                          Case{ctPicture, Variant(0)}}) {
        Grid->GetCol(1)->SetControlType(C.Type);
        GoTo(1, 2);
        Grid->ComboButtonDown(1, 2);
        Grid->SetComboRow(3);
        Variant Value;
        Grid->GetComboValue(1, Value);
        EXPECT_TRUE(VariantEqual(Value, C.Expected)) << static_cast<int>(C.Type);
        Grid->CheckDropDownOff(false);
    }
}

TEST_F(ComboDropDown, AScrollMessageClosesAnOpenList) {
    for (const unsigned Message : {WM_VSCROLL, WM_HSCROLL}) {
        for (const int Code : {SB_LINEDOWN, SB_LINEUP}) {
            SCOPED_TRACE(std::to_string(Message) + " code " + std::to_string(Code));
            GoTo(1, 2);
            Key(Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(Grid->ComboVisible());
            Events.clear();
            // Also on a line up at the top, where the grid itself does not
            // move: the list hangs under a cell that may have moved.
            Grid->Perform(Message, static_cast<WPARAM>(Code), 0);
            QApplication::processEvents();
            EXPECT_FALSE(Grid->ComboVisible());
            EXPECT_FALSE(Grid->GetComboForm()->Visible());
            EXPECT_FALSE(GridHooksRegistered(Grid));
            EXPECT_EQ(Events, (std::vector<std::string>{"up 1,2"}));
            Grid->Perform(Message, static_cast<WPARAM>(SB_ENDSCROLL), 0);
            Grid->Perform(WM_VSCROLL, static_cast<WPARAM>(SB_TOP), 0);
            Grid->Perform(WM_HSCROLL, static_cast<WPARAM>(SB_LEFT), 0);
        }
    }
}

// The program takes the list's cell away under it: the list closes with
// its roll-up, and the row picked afterwards lands in no record.
TEST_F(ComboDropDown, AListWhoseCellTheProgramTakesAwayClosesAndTakesNoPick) {
    const struct {
        const char* Name;
        std::function<void(TgxGrid&)> TakeAway;
    } Cases[] = {
        {"its row deleted", [](TgxGrid& G) { G.DeleteRows(2, 2); }},
        {"its column deleted", [](TgxGrid& G) { G.DeleteCols(1, 1); }},
        {"its row hidden", [](TgxGrid& G) { G.SetRowVisible(2, false); }},
        {"its column hidden", [](TgxGrid& G) { G.GetCol(1)->SetVisible(false); }},
        {"the rows cut to one", [](TgxGrid& G) { G.SetGridRowCount(1); }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        OpenListOnAFreshFilledGrid();
        ASSERT_TRUE(Grid->ComboVisible());

        Case.TakeAway(*Grid);
        QApplication::processEvents();
        EXPECT_FALSE(Grid->ComboVisible());
        EXPECT_FALSE(Grid->GetComboForm()->Visible());
        EXPECT_FALSE(GridHooksRegistered(Grid));
        EXPECT_EQ(Events, (std::vector<std::string>{"up 1,2"}));

        Grid->SetComboRow(4);
        Key(Qt::Key_Return);
        for (int Row = 1; Row <= Grid->GetGridRowCount(); ++Row)
            for (int Col = 1; Col <= Grid->GetGridColCount(); ++Col)
                EXPECT_NE(Grid->GetCellValue(Col, Row).AsString(), "Denver")
                    << "cell " << Col << "," << Row;
    }
}

// The program moves the current cell off the cell a list is open on: the
// list closes with its roll-up, and a pick made afterwards changes no cell,
// neither the list's nor the one the current cell stands on by then. A row
// moved with the list's own row keeps the list open, and its pick reaches
// that row.
TEST_F(ComboDropDown, AListWhoseCurrentCellTheProgramMovesClosesAndTakesNoPick) {
    const struct {
        const char* Name;
        std::function<void(TgxGrid&)> Move;
        bool StaysOpen;
    } Cases[] = {
        {"its column turned read-only", [](TgxGrid& G) { G.GetCol(1)->SetReadOnly(true); }, false},
        {"its row turned read-only", [](TgxGrid& G) { G.SetRowReadOnly(2, true); }, false},
        {"fixed columns over it", [](TgxGrid& G) { G.SetFixedColCount(1); }, false},
        {"fixed rows over it", [](TgxGrid& G) { G.SetFixedRowCount(2); }, false},
        {"the current cell moved", [](TgxGrid& G) { G.SetCurrentCell(2, 3); }, false},
        {"its row moved", [](TgxGrid& G) { G.MoveRowRange(2, 4); }, true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        OpenListOnAFreshFilledGrid();
        ASSERT_TRUE(Grid->ComboVisible());

        Case.Move(*Grid);
        QApplication::processEvents();
        EXPECT_EQ(Grid->ComboVisible(), Case.StaysOpen);
        EXPECT_EQ(Events, Case.StaysOpen ? std::vector<std::string>{}
                                         : std::vector<std::string>{"up 1,2"});

        Grid->SetComboRow(4);
        Key(Qt::Key_Return);
        for (int Row = 1; Row <= Grid->GetGridRowCount(); ++Row)
            for (int Col = 1; Col <= Grid->GetGridColCount(); ++Col)
                EXPECT_EQ(Grid->GetCellValue(Col, Row).AsString() == "Denver",
                          Case.StaysOpen && Col == 1 && Row == 2)
                    << "cell " << Col << "," << Row;
    }
}

// The program changes the kind of the open list's cell (its column turned
// into check boxes, or its button taken away): the list closes and its
// pick never reaches the cell.
TEST_F(ComboDropDown, AListWhoseCellChangesKindCloses) {
    const struct {
        const char* Name;
        std::function<void(TgxGrid&)> Change;
    } Cases[] = {
        {"check boxes", [](TgxGrid& G) { G.GetCol(1)->SetControlType(ctCheck); }},
        {"no button", [](TgxGrid& G) { G.GetCol(1)->SetButtonType(btNone); }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TearDown();
        SetUp();
        Grid->SetStoreData(true);
        GoTo(1, 2);
        Key(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(Grid->ComboVisible());
        Events.clear();
        Case.Change(*Grid);
        QApplication::processEvents();
        EXPECT_FALSE(Grid->ComboVisible());
        EXPECT_FALSE(Grid->GetComboForm()->Visible());
        EXPECT_EQ(Events, (std::vector<std::string>{"up 1,2"}));
        Grid->SetComboRow(4);
        Key(Qt::Key_Return);
        const Variant V = Grid->GetCellValue(1, 2);
        EXPECT_FALSE(!V.IsEmpty() && !V.IsNull() && V.AsString() == "Denver");
    }
}

// The program changes the open list's cell, or the whole grid, so that the
// cell could not open the list now: the grid stops editing, the cell turns
// into another kind or read-only, or loses its button. However the list was
// opened, it closes with its roll-up and its pick reaches no cell. A grid
// that only stops keeping its data still edits: the list stays and its pick
// reaches the cell's editor.
TEST_F(ComboDropDown, AListWhoseCellCanNoLongerTakeAPickClosesAndTakesNone) {
    const struct {
        const char* Name;
        std::function<void(TgxGrid&)> Change;
        bool StaysOpen;
    } Cases[] = {
        {"the grid in browse mode", [](TgxGrid& G) { G.SetGridMode(gmBrowse); }, false},
        {"the grid in list-box mode", [](TgxGrid& G) { G.SetGridMode(gmListBox); }, false},
        {"its column turned into pictures",
         [](TgxGrid& G) { G.GetCol(1)->SetControlType(ctPicture); }, false},
        {"its row turned into check boxes", [](TgxGrid& G) { G.SetRowControlType(2, ctCheck); },
         false},
        {"its cell turned into a picture",
         [](TgxGrid& G) { G.SetCellControlType(1, 2, ctPicture); }, false},
        {"its cell made read-only", [](TgxGrid& G) { G.SetCellReadOnly(1, 2, roOn); }, false},
        {"its column made read-only and not skipped",
         [](TgxGrid& G) {
             G.SetSkipReadOnly(false);
             G.GetCol(1)->SetReadOnly(true);
         },
         false},
        {"its row made read-only and not skipped",
         [](TgxGrid& G) {
             G.SetSkipReadOnly(false);
             G.SetRowReadOnly(2, true);
         },
         false},
        {"its cell's button taken away", [](TgxGrid& G) { G.SetCellButtonType(1, 2, btNormal); },
         false},
        {"its row's other button put on top",
         [](TgxGrid& G) {
             G.SetRowButtonType(2, btNormal);
             G.SetDrawOverlap(doDrawRowOnTop);
         },
         false},
        {"the grid's data no longer kept", [](TgxGrid& G) { G.SetStoreData(false); }, true},
    };
    const auto IsDenver = [](const Variant& V) {
        return !V.IsEmpty() && !V.IsNull() && V.AsString() == "Denver";
    };
    for (const bool ByButton : {false, true}) {
        for (const auto& Case : Cases) {
            SCOPED_TRACE(std::string(Case.Name) + (ByButton ? ", opened by its button" : ""));
            OpenListOnAFreshFilledGrid();
            if (ByButton) {
                Grid->CheckDropDownOff(false);
                Grid->SetFocus();
                QApplication::processEvents();
                const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(1), Grid->GetDisplayRow(2));
                const int F = Grid->WindowFrameWidth();
                ClickAt(Grid->Widget(),
                        QPoint(Cell.Right - 5 + F, (Cell.Top + Cell.Bottom) / 2 + F));
                QApplication::processEvents();
                Events.clear();
            }
            ASSERT_TRUE(Grid->ComboVisible());

            Case.Change(*Grid);
            QApplication::processEvents();
            EXPECT_EQ(Grid->ComboVisible(), Case.StaysOpen);
            EXPECT_EQ(Grid->GetComboForm()->Visible(), Case.StaysOpen);
            EXPECT_EQ(GridHooksRegistered(Grid), Case.StaysOpen);
            EXPECT_EQ(Events, Case.StaysOpen ? std::vector<std::string>{}
                                             : std::vector<std::string>{"up 1,2"});

            Grid->SetComboRow(4);
            Key(Qt::Key_Return);
            EXPECT_EQ(IsDenver(Grid->CurrentCell()->GetValue()), Case.StaysOpen);
            for (int Row = 1; Row <= Grid->GetGridRowCount(); ++Row)
                for (int Col = 1; Col <= Grid->GetGridColCount(); ++Col)
                    if (!Case.StaysOpen)
                        EXPECT_FALSE(IsDenver(Grid->GetCellValue(Col, Row)))
                            << "cell " << Col << "," << Row;
        }
    }
}

// Putting the row on top can turn the list's cell into another kind while
// its button stays: a check box takes no list text.
TEST_F(ComboDropDown, AListWhoseCellTheRowOnTopTurnsIntoACheckBoxCloses) {
    OpenListOnAFreshFilledGrid();
    Grid->CheckDropDownOff(false);
    Grid->GetCol(1)->SetControlType(ctText);
    Grid->SetRowControlType(2, ctCheck);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible()) << "the column's text cell is on top";

    Grid->SetDrawOverlap(doDrawRowOnTop);
    QApplication::processEvents();
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_FALSE(Grid->GetComboForm()->Visible());
}

// A column move by the program shifts the open list's cell on screen: the
// list closes rather than hang over another column's cell.
TEST_F(ComboDropDown, AListWhoseColumnTheProgramMovesCloses) {
    Grid->SetGridColCount(4);
    GoTo(1, 2);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    Events.clear();
    Grid->GetCol(1)->SetDisplayCol(3);
    QApplication::processEvents();
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_FALSE(Grid->GetComboForm()->Visible());
    EXPECT_EQ(Events, (std::vector<std::string>{"up 1,2"}));
    // A move of columns beside it leaves the list where it is.
    GoTo(1, 2);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    Grid->GetCol(2)->SetDisplayCol(2);
    QApplication::processEvents();
    EXPECT_TRUE(Grid->ComboVisible());
}

namespace {

// The combo grid on a form with an edit beside it, counting the focus
// events of both.
class ComboBesideEdit : public ComboDropDown {
protected:
    void SetUp() override {
        ComboDropDown::SetUp();
        Edit = new TEdit(Form);
        Edit->SetParent(Form);
        Edit->SetBounds(440, 150, 120, 24);
        Grid->OnEnter = [&](TObject*) { Focus.push_back("grid enter"); };
        Grid->OnExit = [&](TObject*) { Focus.push_back("grid exit"); };
        Edit->OnEnter = [&](TObject*) { Focus.push_back("edit enter"); };
        Edit->OnExit = [&](TObject*) { Focus.push_back("edit exit"); };
        Grid->SetFocus();
        QApplication::processEvents();
        Focus.clear();
    }
    // Presses and lets go the mouse in the middle of a data cell, away
    // from its button.
    void ClickCell(int DataCol, int DataRow) {
        const TRect R = Grid->CellRect(Grid->GetDisplayCol(DataCol), Grid->GetDisplayRow(DataRow));
        const int F = Grid->WindowFrameWidth();
        ClickAt(Grid->Widget(), QPoint(R.Left + 6 + F, (R.Top + R.Bottom) / 2 + F));
        QApplication::processEvents();
    }

    TEdit* Edit = nullptr;
    std::vector<std::string> Focus;
};

} // namespace

// However the focus goes to another control of the form, the grid's open
// list closes with it, rolling up once.
TEST_F(ComboBesideEdit, LeavingTheGridForAnotherControlClosesItsList) {
    struct Case {
        const char* Name;
        std::function<void()> Leave;
    };
    const Case Cases[] = {
        {"program focuses the edit", [this] { Edit->SetFocus(); }},
        {"form's active control", [this] { Form->SetActiveControl(Edit); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->SetFocus();
        QApplication::processEvents();
        GoTo(1, 2);
        Key(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(Grid->ComboVisible());
        Events.clear();
        Focus.clear();
        C.Leave();
        QApplication::processEvents();
        EXPECT_FALSE(Grid->ComboVisible());
        EXPECT_FALSE(Grid->GetComboForm()->Visible());
        EXPECT_FALSE(GridHooksInstalled());
        EXPECT_EQ(Events, (std::vector<std::string>{"up 1,2"}));
        EXPECT_EQ(Focus, (std::vector<std::string>{"grid exit", "edit enter"}));
        EXPECT_TRUE(Edit->Focused());
    }
}

// Work inside the grid is no leaving: a press on the open list's own cell
// keeps the list, a press on another cell's button moves the list there,
// and cell moves by mouse and key neither close nor open anything, nor
// pass the focus through the edit.
TEST_F(ComboBesideEdit, WorkInsideTheGridNeitherLeavesItNorClosesItsList) {
    GiveColumnList(2, {"x", "y"});
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    ClickCell(1, 2);
    EXPECT_TRUE(Grid->ComboVisible());
    GoTo(2, 3);
    EXPECT_TRUE(Grid->ComboButtonDown(2, 3));
    EXPECT_TRUE(Grid->ComboVisible());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Grid->ComboVisible());
    ClickCell(1, 4);
    ClickCell(2, 1);
    Key(Qt::Key_Down);
    Key(Qt::Key_Left);
    EXPECT_EQ(Events, (std::vector<std::string>{"down 1,2", "up 1,2", "down 2,3", "up 2,3"}));
    EXPECT_TRUE(Focus.empty()) << Focus.front();
    EXPECT_FALSE(Edit->Focused());
}

// Closing the list from the keyboard keeps the keyboard where it was: the
// keys go on reaching the grid, and a character typed lands in the cell,
// with no exit or entry on the way.
TEST_F(ComboBesideEdit, AListClosedByAKeyLeavesTheFocusInTheGrid) {
    Grid->SetStoreData(true);
    const auto Focused = [] { return QApplication::focusWidget(); };
    struct Case {
        const char* Name;
        int OpenKey;
        Qt::KeyboardModifiers OpenMods;
        int CloseKey;
        Qt::KeyboardModifiers CloseMods;
    };
    const Case Cases[] = {
        {"Alt+Down, Esc", Qt::Key_Down, Qt::AltModifier, Qt::Key_Escape, Qt::NoModifier},
        {"Alt+Down, Alt+Up", Qt::Key_Down, Qt::AltModifier, Qt::Key_Up, Qt::AltModifier},
        {"F4, Esc", Qt::Key_F4, Qt::NoModifier, Qt::Key_Escape, Qt::NoModifier},
    };
    int Row = 1;
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        GoTo(1, Row);
        ASSERT_NE(Focused(), nullptr);
        TypeKey(Focused(), C.OpenKey, {}, C.OpenMods);
        QApplication::processEvents();
        ASSERT_TRUE(Grid->ComboVisible());
        ASSERT_NE(Focused(), nullptr);
        TypeKey(Focused(), C.CloseKey, {}, C.CloseMods);
        QApplication::processEvents();
        EXPECT_FALSE(Grid->ComboVisible());
        QWidget* Now = Focused();
        ASSERT_NE(Now, nullptr);
        EXPECT_TRUE(Grid->Focused() || Editor()->Focused());
        EXPECT_TRUE(Focus.empty()) << Focus.front();
        TypeText(Now, "q");
        QApplication::processEvents();
        EXPECT_EQ(CurrentText(), "q");
        ++Row;
    }
}

// A roll-up handler that raises keeps no other grid's list open: a press
// elsewhere or another window taking the activation closes every list, and
// the error is reported once.
TEST_F(ComboDropDown, ARaisingRollUpHandlerLeavesNoOtherListOpen) {
    struct Case {
        const char* Name;
        std::function<void()> Away;
    };
    const Case Cases[] = {
        {"press elsewhere",
         [this] { ClickAt(Elsewhere->Widget(), QPoint(5, 5)); }},
        {"another window",
         [] {
             TForm Other(nullptr);
             Other.SetBounds(700, 100, 200, 100);
             ShowActive(Other);
             QApplication::processEvents();
         }},
    };
    auto* Second = new TgxGrid(Form);
    Second->SetName("Grid2");
    Second->SetParent(Form);
    Second->SetBounds(0, 310, 420, 100);
    Second->GetCol(1)->SetButtonType(btCombo);
    // Not able to take the focus, it opens its list while the first grid
    // keeps its own.
    Second->SetEnabled(false);
    Second->OnComboRollUp = [](TObject*, TgxComboGrid*, int, int) {
        throw Exception("roll-up failed");
    };
    std::vector<std::string> Shown;
    const TExceptionEvent Before = Application->OnException;
    Application->OnException = [&](TObject*, const Exception& E) { Shown.push_back(E.Message); };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Shown.clear();
        ShowActive(*Form);
        QApplication::processEvents();
        Grid->ComboButtonDown(1, 2);
        Second->SetCurrentCell(Second->GetDisplayCol(1), Second->GetDisplayRow(1));
        Second->ComboButtonDown(1, 1);
        ASSERT_TRUE(Grid->ComboVisible());
        ASSERT_TRUE(Second->ComboVisible());
        C.Away();
        EXPECT_FALSE(Second->ComboVisible());
        EXPECT_FALSE(Grid->ComboVisible());
        EXPECT_FALSE(GridHooksInstalled());
        EXPECT_EQ(Shown, (std::vector<std::string>{"roll-up failed"}));
    }
    Application->OnException = Before;
    Second->HideEditor();
}

// With panels along the screen's left and top edges the work area starts
// inside the screen: a list that fits under its cell stays there, one past
// an edge ends at that edge, and a pop-up is centred in the work area.
TEST_F(ComboDropDown, TheFormStaysInAWorkAreaBesidePanels) {
    Screen->OverrideWorkArea(Rect(64, 32, 1024, 768));
    const int Display = Grid->GetDisplayRow(2);
    const int Flip = Grid->VertLineWidth() - Grid->RowHeights(Display);
    struct Case {
        const char* Name;
        TPoint Pos;
        TPoint Size;
        TPoint Expected;
    };
    const Case Cases[] = {
        {"fits at the bottom", {100, 700}, {120, 68}, {100, 700}},
        {"fits at the right", {900, 100}, {124, 80}, {900, 100}},
        {"past the right", {950, 100}, {120, 80}, {1024 - 120, 100}},
        {"wider than the area", {100, 100}, {1000, 80}, {64, 100}},
        {"past the bottom", {100, 740}, {120, 60}, {100, 740 + Flip - 60}},
        {"no room above", {100, 750}, {120, 760}, {100, 32}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPoint Pos = C.Pos;
        Grid->PositionDropDownForm(Grid->GetDisplayCol(1), Display, C.Size, Pos);
        EXPECT_EQ(Pos.X, C.Expected.X);
        EXPECT_EQ(Pos.Y, C.Expected.Y);
    }
    TPoint Pos{5, 5};
    Grid->PositionPopupForm(1, 1, TPoint{201, 101}, Pos);
    EXPECT_EQ(Pos.X, 64 + (960 - 201) / 2);
    EXPECT_EQ(Pos.Y, 32 + (736 - 101) / 2);
}

// Dropped from a cell near the bottom of such a work area, a list that
// still fits hangs under its cell.
TEST_F(ComboDropDown, AListThatFitsAboveABottomEdgeHangsUnderItsCell) {
    Screen->OverrideWorkArea(Rect(64, 32, 1024, 768));
    Grid->ComboButtonDown(1, 2);
    ASSERT_TRUE(Grid->ComboVisible());
    const int Height = Grid->GetComboForm()->Height();
    Grid->CheckDropDownOff(false);
    const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(1), Grid->GetDisplayRow(2));
    // The cell's bottom edge 4 pixels higher than the list needs.
    const int Under = 768 - Height - 4;
    Form->SetTop(Form->Top() + Under - Grid->ClientToScreen(TPoint{0, Cell.Bottom}).Y);
    QApplication::processEvents();
    ASSERT_EQ(Grid->ClientToScreen(TPoint{0, Cell.Bottom}).Y, Under);
    Grid->ComboButtonDown(1, 2);
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(Grid->GetComboForm()->Top(), Under);
}

// A combo cell's list: how it opens, how big it is and where it sits, the
// events around it, and the value a click in it carries into the cell.
namespace {

class ComboShow : public DropDownFixture {
protected:
    void SetUp() override {
        DropDownFixture::SetUp();
        Grid->SetGridColCount(3);
        Grid->SetGridRowCount(5);
        Grid->SetStoreData(true);
        Grid->OnComboInit = [&](TObject*, TgxComboGrid*, int C, int R) { Log("init", C, R); };
        Grid->OnComboDropDown = [&](TObject*, TgxComboGrid*, int C, int R) { Log("down", C, R); };
        Grid->OnComboRollUp = [&](TObject*, TgxComboGrid*, int C, int R) { Log("up", C, R); };
        QApplication::processEvents();
    }
    void Log(const char* What, int C, int R) {
        Events.push_back(std::string(What) + " " + std::to_string(C) + "," + std::to_string(R));
    }
    // A list of N rows of "Item1".."ItemN" in column 2.
    TgxComboGrid* ListOf(int N, int DataCol = 2) {
        std::vector<std::string> Items;
        for (int I = 1; I <= N; ++I) Items.push_back("Item" + std::to_string(I));
        TgxComboGrid* L = GiveColumnList(DataCol, {});
        L->SetGridRowCount(N);
        for (int I = 1; I <= N; ++I) L->SetCellValue(1, I, Variant(AnsiString(Items[I - 1].c_str())));
        return L;
    }
    void Open(int DataCol, int DataRow) {
        GoTo(DataCol, DataRow);
        Grid->ShowCombo();
        QApplication::processEvents();
    }
    TWinControl* ListForm() { return Grid->GetComboFormWindow(); }
    // Clicks the list's data row with the real mouse.
    void ClickListRow(int ListDataRow) {
        TgxComboGrid* L = DroppedList();
        const TRect R = L->CellRect(1, L->GetDisplayRow(ListDataRow));
        const int F = L->WindowFrameWidth();
        const QPoint P((R.Left + R.Right) / 2 + F, (R.Top + R.Bottom) / 2 + F);
        SendMouse(L->Widget(), QEvent::MouseMove, P, Qt::NoButton);
        SendMouse(L->Widget(), QEvent::MouseButtonPress, P, Qt::LeftButton);
        SendMouse(L->Widget(), QEvent::MouseButtonRelease, P, Qt::LeftButton);
        QApplication::processEvents();
    }
    std::vector<std::string> Events;
};

TEST_F(ComboShow, ListHeightFollowsItsRows) {
    struct Case {
        int Rows;
        int ShownRows;
    };
    const Case Cases[] = {{10, 4}, {2, 2}, {0, 1}};
    int Heights[3] = {};
    int RowHeight = 0;
    for (int I = 0; I < 3; ++I) {
        SCOPED_TRACE(Cases[I].Rows);
        ListOf(Cases[I].Rows);
        Open(2, I + 1);
        ASSERT_TRUE(Grid->ComboVisible());
        TgxComboGrid* L = DroppedList();
        RowHeight = L->DefaultRowHeight();
        Heights[I] = ListForm()->Height();
        int Want = L->GetHeadingOn() ? L->GetHeadingHeight() : 0;
        Want += Cases[I].ShownRows * RowHeight;
        EXPECT_GE(Heights[I], Want);
        EXPECT_LE(Heights[I], Want + 8 + (L->GetHorzScrollBarVisible() ? L->GetHorzScrollBarHeight() : 0));
        Grid->HideCombo();
        QApplication::processEvents();
    }
    EXPECT_EQ(Heights[0] - Heights[1], 2 * RowHeight);
    EXPECT_EQ(Heights[1] - Heights[2], RowHeight);
}

TEST_F(ComboShow, NarrowListOpensBelowTheCellRightAligned) {
    Grid->GetCol(2)->SetWidth(200);
    TgxComboGrid* L = ListOf(3);
    L->GetCol(1)->SetWidth(60);
    Open(2, 2);
    ASSERT_TRUE(Grid->ComboVisible());
    const TRect Cell = Grid->CalcCellRect(Grid->GetDisplayCol(2), Grid->GetDisplayRow(2));
    const TPoint BottomRight = Grid->ClientToScreen(Point(Cell.Right, Cell.Bottom));
    TWinControl* F = ListForm();
    EXPECT_LT(F->Width(), 200);
    EXPECT_NEAR(F->Left() + F->Width(), BottomRight.X, 1);
    EXPECT_NEAR(F->Top(), BottomRight.Y, 1);
}

TEST_F(ComboShow, OpeningTwiceAndSwitchingCells) {
    ListOf(3, 2);
    ListOf(3, 3);
    Open(2, 2);
    ASSERT_TRUE(Grid->ComboVisible());
    const std::vector<std::string> First = {"init 2,2", "down 2,2"};
    EXPECT_EQ(Events, First);
    Grid->ShowCombo();
    QApplication::processEvents();
    EXPECT_EQ(Events, First);
    EXPECT_TRUE(Grid->ComboVisible());
    Events.clear();
    Open(3, 4);
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(Grid->ComboDataCol(), 3);
    EXPECT_EQ(Grid->ComboDataRow(), 4);
    ASSERT_GE(Events.size(), 3u);
    EXPECT_EQ(Events.front(), "up 2,2");
    EXPECT_EQ(Events.back(), "down 3,4");
    // Closing reports the roll-up once; closing again reports nothing.
    Events.clear();
    Grid->HideCombo();
    Grid->HideCombo();
    QApplication::processEvents();
    EXPECT_EQ(Events, std::vector<std::string>{"up 3,4"});
    EXPECT_EQ(Grid->ComboDataCol(), -1);
    EXPECT_EQ(Grid->ComboDataRow(), -1);
}

TEST_F(ComboShow, CellWithoutDefinitionAfterAnotherListShowsNoneOfIt) {
    ListOf(3, 2);
    Grid->GetCol(1)->SetButtonType(btCombo);
    Grid->GetCol(1)->SetDropDownStyle(ddDropDownList);
    Open(2, 1);
    ASSERT_TRUE(Grid->ComboVisible());
    ASSERT_EQ(DroppedList()->GetGridRowCount(), 3);
    Grid->HideCombo();
    QApplication::processEvents();
    Open(1, 2);
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(DroppedList()->GetGridRowCount(), 0);
    EXPECT_EQ(DroppedList()->DropDownStyle(), ddDropDownList);
    EXPECT_EQ(DroppedList()->DefaultColWidth(), Grid->GetCol(1)->Width() + 10);
}

TEST_F(ComboShow, ClickedRowValueGoesIntoTheCell) {
    struct Case {
        const char* Name;
        int ValueCol;
        const char* Want;
    };
    const Case Cases[] = {
        {"first column", 1, "Item3"},
        {"second column", 2, "Second3"},
    };
    int Row = 1;
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        TgxComboGrid* L = ListOf(4);
        L->SetGridColCount(2);
        for (int R = 1; R <= 4; ++R)
            L->SetCellValue(2, R, Variant(AnsiString(("Second" + std::to_string(R)).c_str())));
        Grid->GetCol(2)->GetCombo()->SetValueCol(K.ValueCol);
        Events.clear();
        Open(2, Row);
        ASSERT_TRUE(Grid->ComboVisible());
        ClickListRow(3);
        EXPECT_FALSE(Grid->ComboVisible());
        EXPECT_EQ(CurrentText(), K.Want);
        ASSERT_FALSE(Events.empty());
        EXPECT_EQ(Events.back(), "up 2," + std::to_string(Row));
        // The grid or the editor it shows on the cell has the focus again.
        EXPECT_TRUE(Grid->Focused() || Editor()->Focused());
        EXPECT_TRUE(Grid->CellEditing());
        // The taken text stands selected, so typing replaces it.
        EXPECT_TRUE(Grid->CurrentCell()->AllSelected());
        Grid->EndEdit(false);
        ++Row;
    }
}

TEST_F(ComboShow, ChoosingTheValueTheCellHoldsStartsNoEdit) {
    ListOf(4);
    Grid->SetCellValue(2, 2, Variant(AnsiString("Item2")));
    int Starts = 0;
    Grid->OnStartCellEdit = [&](TObject*, int, int, bool&) { ++Starts; };
    Open(2, 2);
    ClickListRow(2);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(CurrentText(), "Item2");
    EXPECT_EQ(Starts, 0);
    EXPECT_FALSE(Grid->CellEditing());
}

TEST_F(ComboShow, ListOpensAtItsTopOrOnTheCellValue) {
    ListOf(10, 3);
    ListOf(10, 2)->SetAutoSearch(asTop);
    Grid->SetCellValue(3, 3, Variant(AnsiString("Item7")));
    Grid->SetCellValue(2, 3, Variant(AnsiString("Item7")));
    // Without a search the list opens at its first row.
    Open(3, 3);
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(ListRow(), 1);
    EXPECT_EQ(DroppedList()->TopRow(), DroppedList()->GetDisplayRow(1));
    Grid->HideCombo();
    QApplication::processEvents();
    // With a search it opens on the row that holds the cell's value.
    Open(2, 3);
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(ListRow(), 7);
    Grid->HideCombo();
    QApplication::processEvents();
    // Opened again for an empty cell, the list is back at its top.
    Open(2, 4);
    EXPECT_EQ(ListRow(), 1);
    EXPECT_EQ(DroppedList()->TopRow(), DroppedList()->GetDisplayRow(1));
}

TEST_F(ComboShow, ValueColumnOutsideTheListTakesNothing) {
    for (int ValueCol : {5, -1}) {
        SCOPED_TRACE(ValueCol);
        ListOf(3);
        Grid->GetCol(2)->GetCombo()->SetValueCol(ValueCol);
        Grid->SetCellValue(2, 2, Variant(AnsiString("keep")));
        GoTo(2, 1);
        Open(2, 2);
        ASSERT_TRUE(Grid->ComboVisible());
        ClickListRow(2);
        EXPECT_FALSE(Grid->ComboVisible());
        EXPECT_EQ(CurrentText(), "keep");
    }
}

TEST_F(ComboShow, WideListOpensAtTheColumnLeft) {
    Grid->GetCol(2)->SetWidth(80);
    TgxComboGrid* L = ListOf(3);
    L->GetCol(1)->SetWidth(200);
    Open(2, 2);
    ASSERT_TRUE(Grid->ComboVisible());
    const TRect Cell = Grid->CalcCellRect(Grid->GetDisplayCol(2), Grid->GetDisplayRow(2));
    const TPoint BottomLeft = Grid->ClientToScreen(Point(Cell.Left, Cell.Bottom));
    EXPECT_GT(ListForm()->Width(), 200);
    EXPECT_EQ(ListForm()->Left(), BottomLeft.X);
}

TEST_F(ComboShow, ListWidthCountsOnlyDropDownCols) {
    int Widths[2] = {};
    for (int I = 0; I < 2; ++I) {
        TgxComboGrid* L = ListOf(2);
        L->SetGridColCount(3);
        for (int C = 1; C <= 3; ++C) L->GetCol(C)->SetWidth(50);
        Grid->GetCol(2)->GetCombo()->SetDropDownCols(I + 2);
        Open(2, I + 1);
        ASSERT_TRUE(Grid->ComboVisible());
        Widths[I] = ListForm()->Width();
        Grid->HideCombo();
        QApplication::processEvents();
    }
    EXPECT_EQ(Widths[1] - Widths[0], 50);
}

TEST_F(ComboShow, ListExtentsCountVisibleColumnsAndRows) {
    struct Case {
        const char* Name;
        bool HideFirstCol, HideRows, RowBar;
        int WantExtraWidth, WantRows;
    };
    // Three 50-pixel columns (the first 30 wide), two of them dropped down;
    // ten rows, four of them dropped down.
    const Case Cases[] = {
        {"plain", false, false, false, 0, 4},
        {"first column hidden", true, false, false, 20, 4},
        {"all but two rows hidden", false, true, false, 0, 2},
        {"row bar", false, false, true, -1, 4},
    };
    Grid->SetGridColCount(4);
    int BaseWidth = 0, BaseHeight = 0, RowHeight = 0, Col = 1;
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        // Each case on a column of its own.
        TgxComboGrid* L = ListOf(10, Col);
        L->SetGridColCount(3);
        L->GetCol(1)->SetWidth(30);
        L->GetCol(2)->SetWidth(50);
        L->GetCol(3)->SetWidth(50);
        L->SetRowBarOn(K.RowBar);
        if (K.HideFirstCol) L->GetCol(1)->SetVisible(false);
        if (K.HideRows)
            for (int R = 3; R <= 10; ++R) L->SetRowVisible(R, false);
        Grid->GetCol(Col)->GetCombo()->SetDropDownCols(2);
        Open(Col++, 1);
        ASSERT_TRUE(Grid->ComboVisible());
        TgxComboGrid* Shown = DroppedList();
        EXPECT_EQ(Shown->IsRowVisible(5), !K.HideRows);
        EXPECT_EQ(Shown->GetCol(1)->Visible(), !K.HideFirstCol);
        EXPECT_EQ(Shown->GetRowBarOn(), K.RowBar);
        RowHeight = Shown->DefaultRowHeight();
        const int VBar = Shown->GetVertScrollBarVisible() ? Shown->GetVertScrollBarWidth() : 0;
        const int W = ListForm()->Width() - VBar;
        const int H = ListForm()->Height();
        if (!BaseWidth) {
            BaseWidth = W;
            BaseHeight = H;
        }
        const int Extra = K.WantExtraWidth >= 0 ? K.WantExtraWidth : Shown->ColWidths(0);
        EXPECT_EQ(W - BaseWidth, Extra);
        EXPECT_EQ(H - BaseHeight, (K.WantRows - 4) * RowHeight);
        Grid->HideCombo();
        QApplication::processEvents();
    }
}

TEST_F(ComboShow, ComboButtonTogglesTheList) {
    ListOf(3);
    GoTo(2, 2);
    QApplication::processEvents();
    const TRect R = Grid->CellRect(Grid->GetDisplayCol(2), Grid->GetDisplayRow(2));
    const int F = Grid->WindowFrameWidth();
    const QPoint Button(R.Right - 4 + F, (R.Top + R.Bottom) / 2 + F);
    auto ClickButton = [&] {
        SendMouse(Grid->Widget(), QEvent::MouseButtonPress, Button, Qt::LeftButton);
        SendMouse(Grid->Widget(), QEvent::MouseButtonRelease, Button, Qt::LeftButton);
        QApplication::processEvents();
    };
    ClickButton();
    EXPECT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(Grid->ComboDataRow(), 2);
    ClickButton();
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(Events, (std::vector<std::string>{"init 2,2", "down 2,2", "up 2,2"}));
}

TEST_F(ComboShow, DefinitionChangedAfterUseReachesTheNextOpening) {
    TgxComboGrid* L = ListOf(3);
    L->SetGridColCount(2);
    for (int R = 1; R <= 3; ++R)
        L->SetCellValue(2, R, Variant(AnsiString(("Second" + std::to_string(R)).c_str())));
    Open(2, 1);
    ClickListRow(2);
    EXPECT_EQ(CurrentText(), "Item2");
    Grid->EndEdit(false);
    Grid->GetCol(2)->GetCombo()->SetValueCol(2);
    Open(2, 3);
    ASSERT_TRUE(Grid->ComboVisible());
    ClickListRow(2);
    EXPECT_EQ(CurrentText(), "Second2");
}

TEST_F(ComboShow, BackOnACellItsListIsSetUpAfresh) {
    TgxComboGrid* L = ListOf(3);
    L->SetGridColCount(2);
    for (int R = 1; R <= 3; ++R)
        L->SetCellValue(2, R, Variant(AnsiString(("Second" + std::to_string(R)).c_str())));
    Open(2, 1);
    ClickListRow(2);
    EXPECT_EQ(CurrentText(), "Item2");
    Grid->EndEdit(false);
    Grid->GetCol(2)->GetCombo()->SetValueCol(2);
    GoTo(2, 3);
    Open(2, 1);
    ASSERT_TRUE(Grid->ComboVisible());
    ClickListRow(2);
    EXPECT_EQ(CurrentText(), "Second2");
}

TEST_F(ComboShow, ClickInAnEmptyListJustCloses) {
    Grid->GetCol(1)->SetButtonType(btCombo);
    Grid->SetCellValue(1, 2, Variant(AnsiString("keep")));
    Open(1, 2);
    ASSERT_TRUE(Grid->ComboVisible());
    Events.clear();
    Grid->ComboClickCell(DroppedList(), 1, 1);
    QApplication::processEvents();
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(Events, std::vector<std::string>{"up 1,2"});
    EXPECT_EQ(CurrentText(), "keep");
    EXPECT_FALSE(Grid->CellEditing());
}

TEST_F(ComboShow, ListCellsKeepTheirOwnLooks) {
    TgxComboGrid* L = ListOf(3);
    L->SetCellColor(1, 2, clRed);
    L->SetRowColor(3, clBlue);
    Open(2, 1);
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(DroppedList()->GiveCellColor(1, 2, false), clRed);
    EXPECT_EQ(DroppedList()->GiveCellColor(1, 3, false), clBlue);
}

TEST_F(ComboShow, ListHeadingFollowsTheDefinition) {
    int Heights[2] = {};
    for (int I = 0; I < 2; ++I) {
        TgxComboGrid* L = ListOf(3, I + 1);
        L->SetHeadingHeight(20);
        L->SetHeadingOn(I == 0);
        Open(I + 1, 1);
        ASSERT_TRUE(Grid->ComboVisible());
        EXPECT_EQ(DroppedList()->GetHeadingOn(), I == 0);
        Heights[I] = ListForm()->Height();
        Grid->HideCombo();
        QApplication::processEvents();
    }
    EXPECT_EQ(Heights[0] - Heights[1], Grid->GetCol(1)->GetCombo()->GetGrid()->GetHeadingHeight());
}

TEST_F(ComboShow, RefusedValueStillClosesTheList) {
    ListOf(3);
    Grid->GetCol(2)->SetControlType(ctCheck);
    Grid->OnComboGetValue = [&](TObject*, TgxComboGrid*, int, int, int, Variant& V) {
        V = Variant(2.5);
    };
    Open(2, 2);
    ASSERT_TRUE(Grid->ComboVisible());
    TgxComboGrid* L = DroppedList();
    L->SetCurrentCell(1, L->GetDisplayRow(2));
    Events.clear();
    EXPECT_THROW(Grid->ComboClickCell(L, 1, 2), EInvalidGridOperation);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(Events, std::vector<std::string>{"up 2,2"});
    EXPECT_EQ(Grid->ComboDataCol(), -1);
}

TEST_F(ComboShow, GetValueHandlerDecidesAndTextCellsTakeText) {
    ListOf(4);
    int SeenListRow = -1, SeenCol = -1, SeenRow = -1;
    Grid->OnComboGetValue = [&](TObject*, TgxComboGrid*, int C, int R, int ListRow, Variant& V) {
        SeenCol = C;
        SeenRow = R;
        SeenListRow = ListRow;
        V = Variant(42);
    };
    Open(2, 3);
    ClickListRow(2);
    EXPECT_EQ(SeenCol, 2);
    EXPECT_EQ(SeenRow, 3);
    EXPECT_EQ(SeenListRow, 2);
    const Variant V = Grid->CurrentCell()->GetValue();
    EXPECT_EQ(V.Type(), varString);
    EXPECT_EQ(CurrentText(), "42");
}

TEST_F(ComboShow, ListWithoutDefinitionGetsTheDefaults) {
    Grid->GetCol(1)->SetButtonType(btCombo);
    Grid->GetCol(1)->SetWidth(77);
    Open(1, 1);
    TgxComboGrid* L = DroppedList();
    EXPECT_EQ(L->GetGridRowCount(), 0);
    EXPECT_EQ(L->GetGridColCount(), 1);
    EXPECT_EQ(L->DropDownRows(), 4);
    EXPECT_EQ(L->DropDownCols(), 1);
    EXPECT_EQ(L->ValueCol(), 1);
    EXPECT_EQ(L->ComboDisplayCol(), 1);
    EXPECT_EQ(L->CompareType(), ctCaseInsensitive);
    EXPECT_FALSE(L->StoreData());
    EXPECT_EQ(L->DefaultColWidth(), 87);
    EXPECT_GE(L->DefaultRowHeight(), Grid->DropDownRowHeight());
    // Initialised once for the cell at run time: opening it again raises no init.
    Grid->HideCombo();
    QApplication::processEvents();
    Events.clear();
    Grid->ShowCombo();
    QApplication::processEvents();
    EXPECT_EQ(Events, std::vector<std::string>{"down 1,1"});
}

} // namespace

// Dropping a combo cell's list down: its size and place on the screen, the
// events around it and a click in the list carrying a value into the cell.
namespace {

class ComboShowSized : public DropDownFixture {
protected:
    // Every combo event as "init 1,2", "down 1,2", "up 1,2".
    void Record() {
        Grid->OnComboInit = [this](TObject*, TgxComboGrid*, int C, int R) { Log("init", C, R); };
        Grid->OnComboDropDown = [this](TObject*, TgxComboGrid*, int C, int R) {
            Log("down", C, R);
        };
        Grid->OnComboRollUp = [this](TObject*, TgxComboGrid*, int C, int R) { Log("up", C, R); };
    }
    void Log(const char* What, int C, int R) {
        Events.push_back(std::string(What) + " " + std::to_string(C) + "," + std::to_string(R));
    }
    // The list's row as the mouse finds it on the list's window.
    void ClickListRow(int DataRow) {
        TgxComboGrid* List = DroppedList();
        const TRect R = List->CellRect(1, List->GetDisplayRow(DataRow));
        ClickAt(List->Widget(), QPoint(R.Left + 4, (R.Top + R.Bottom) / 2));
        QApplication::processEvents();
    }
    std::vector<std::string> Events;
};

std::vector<const char*> ComboItems(int Count) {
    static const char* Names[] = {"ash", "beech", "cedar", "elm",  "fir",
                                  "hazel", "larch", "oak", "pine", "yew"};
    return {Names, Names + Count};
}

} // namespace

// The list is DropDownRows rows high at most and one row at least; the
// heading and the border come on top, whatever the count of rows.
TEST_F(ComboShowSized, ListHeightFollowsRowsUpToDropDownRows) {
    struct Case {
        int Items;
        int Rows;
    };
    for (const Case& C : {Case{10, 4}, Case{2, 2}, Case{0, 1}}) {
        SCOPED_TRACE(C.Items);
        TgxComboGrid* Own = GiveColumnList(1, {});
        Own->SetGridRowCount(C.Items);
        const auto Names = ComboItems(C.Items);
        for (int R = 1; R <= C.Items; ++R)
            Own->SetCellValue(1, R, Variant(AnsiString(Names[R - 1])));
        GoTo(1, 1);
        Grid->ShowCombo();
        QApplication::processEvents();
        ASSERT_TRUE(Grid->ComboVisible());
        TgxComboGrid* List = DroppedList();
        const int Heading = List->GetHeadingOn() ? List->GetHeadingHeight() : 0;
        const int Border = List->Height() - List->ClientHeight();
        EXPECT_EQ(List->Height(), Border + Heading + C.Rows * List->DefaultRowHeight());
        // The form wraps the list.
        EXPECT_EQ(Grid->GetComboForm()->Height(), List->Height());
        Grid->HideCombo();
    }
}

// The list's width is its visible columns' up to DropDownCols, plus the
// row bar when it shows one.
TEST_F(ComboShowSized, ListWidthSumsDropDownColsColumns) {
    TgxComboGrid* Own = GiveColumnList(1, {"a", "b"});
    Own->SetGridColCount(3);
    Own->GetCol(1)->SetWidth(40);
    Own->GetCol(2)->SetWidth(55);
    Own->GetCol(3)->SetWidth(70);
    Grid->GetCol(1)->GetCombo()->SetDropDownCols(2);
    GoTo(1, 1);
    Grid->ShowCombo();
    QApplication::processEvents();
    ASSERT_TRUE(Grid->ComboVisible());
    TgxComboGrid* List = DroppedList();
    const int RowBar = List->GetRowBarOn() ? List->GetRowBarWidth() : 0;
    const int Border = List->Width() - List->ClientWidth();
    EXPECT_EQ(List->Width(), Border + RowBar + 40 + 55);
}

// A list narrower than its column ends where the column ends; under the
// cell either way.
TEST_F(ComboShowSized, NarrowListIsRightAlignedWithItsColumn) {
    GiveColumnList(1, {"a", "b", "c"});
    Grid->GetCol(1)->GetCombo()->GetGrid()->GetCol(1)->SetWidth(50);
    Grid->GetCol(1)->SetWidth(200);
    GoTo(1, 1);
    Grid->ShowCombo();
    QApplication::processEvents();
    ASSERT_TRUE(Grid->ComboVisible());
    const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(1), Grid->GetDisplayRow(1));
    const TPoint BottomRight = Grid->ClientToScreen(TPoint{Cell.Right, Cell.Bottom});
    TgxDropDownForm* Form = Grid->GetComboForm();
    EXPECT_LT(Form->Width(), 200);
    EXPECT_EQ(Form->Left() + Form->Width(), BottomRight.X);
    EXPECT_EQ(Form->Top(), BottomRight.Y);
}

// Opening the open list again does nothing; opening another cell's list
// rolls the first up before the second drops down.
TEST_F(ComboShowSized, OpeningAgainOrElsewhere) {
    GiveColumnList(1, {"a", "b"});
    GiveColumnList(2, {"c", "d"});
    Record();
    GoTo(1, 1);
    Grid->ShowCombo();
    Grid->ShowCombo();
    EXPECT_EQ(Events, (std::vector<std::string>{"init 1,1", "down 1,1"}));
    EXPECT_EQ(Grid->ComboDataCol(), 1);
    EXPECT_EQ(Grid->ComboDataRow(), 1);
    Events.clear();
    GoTo(2, 3);
    Grid->ShowCombo();
    ASSERT_FALSE(Events.empty());
    EXPECT_EQ(Events.front(), "up 1,1");
    EXPECT_EQ(Events.back(), "down 2,3");
    EXPECT_EQ(Grid->ComboDataCol(), 2);
    EXPECT_EQ(Grid->ComboDataRow(), 3);
    Events.clear();
    Grid->HideCombo();
    EXPECT_EQ(Events, (std::vector<std::string>{"up 2,3"}));
    EXPECT_EQ(Grid->ComboDataCol(), -1);
    EXPECT_EQ(Grid->ComboDataRow(), -1);
}

// A cell with a combo button but no list of its own drops an empty
// one-column list four rows deep, its column as wide as the cell's plus 10.
TEST_F(ComboShowSized, CellWithoutListGetsTheDefaultList) {
    Grid->GetCol(2)->SetButtonType(btCombo);
    Grid->GetCol(2)->SetWidth(90);
    GoTo(2, 1);
    Grid->ShowCombo();
    QApplication::processEvents();
    ASSERT_TRUE(Grid->ComboVisible());
    TgxCombo* Combo = Grid->GetCombo();
    TgxComboGrid* List = Combo->GetGrid();
    EXPECT_EQ(List->GetGridRowCount(), 0);
    EXPECT_EQ(List->GetGridColCount(), 1);
    EXPECT_EQ(Combo->GetDropDownRows(), 4);
    EXPECT_EQ(Combo->GetDropDownCols(), 1);
    EXPECT_EQ(Combo->GetValueCol(), 1);
    EXPECT_EQ(Combo->GetComboDisplayCol(), 1);
    EXPECT_EQ(Combo->GetCompareType(), ctCaseInsensitive);
    EXPECT_FALSE(List->StoreData());
    EXPECT_EQ(List->DefaultColWidth(), 100);
    EXPECT_GE(List->DefaultRowHeight(), Grid->DropDownRowHeight());
}

// A click on a list row puts the value column's text into the cell, or
// what the application's handler answers, as text in a text cell.
TEST_F(ComboShowSized, ClickOnARowTakesItsValue) {
    struct Case {
        const char* Name;
        int ValueCol;
        bool Handler;
        const char* Expected;
    };
    for (const Case& C : {Case{"first column", 1, false, "beech"},
                          Case{"second column", 2, false, "B"},
                          Case{"handler", 1, true, "42"}}) {
        SCOPED_TRACE(C.Name);
        TearDown();
        SetUp();
        TgxComboGrid* Own = GiveColumnList(1, {"ash", "beech", "cedar"});
        Own->SetGridColCount(2);
        for (int R = 1; R <= 3; ++R)
            Own->SetCellValue(2, R, Variant(AnsiString(std::string(1, char('A' + R - 1)))));
        Grid->GetCol(1)->GetCombo()->SetValueCol(C.ValueCol);
        int AskedRow = -1;
        Grid->OnComboGetValue = nullptr;
        if (C.Handler)
            Grid->OnComboGetValue = [&](TObject*, TgxComboGrid*, int, int, int ListRow,
                                        Variant& Value) {
                AskedRow = ListRow;
                Value = Variant(42);
            };
        Record();
        Events.clear();
        Grid->SetCellValue(1, 2, Variant(AnsiString("old")));
        GoTo(1, 2);
        Grid->ShowCombo();
        QApplication::processEvents();
        ASSERT_TRUE(Grid->ComboVisible());
        ClickListRow(2);
        EXPECT_FALSE(Grid->ComboVisible());
        EXPECT_EQ(Events.back(), "up 1,2");
        EXPECT_EQ(CurrentText(), AnsiString(C.Expected));
        EXPECT_EQ(Grid->CurrentCell()->GetValue().Type(), varString);
        if (C.Handler) EXPECT_EQ(AskedRow, 2);
        Grid->HideEditor();
    }
}

// A handler that raises still leaves the list rolled up.
TEST_F(ComboShowSized, RaisingHandlerStillRollsTheListUp) {
    GiveColumnList(1, {"ash", "beech"});
    Grid->OnComboGetValue = [](TObject*, TgxComboGrid*, int, int, int, Variant&) {
        throw std::runtime_error("no value");
    };
    Record();
    GoTo(1, 1);
    Grid->ShowCombo();
    QApplication::processEvents();
    ASSERT_TRUE(Grid->ComboVisible());
    TgxComboGrid* List = DroppedList();
    List->SetCurrentCell(1, List->GetDisplayRow(2));
    Events.clear();
    EXPECT_THROW(Grid->ComboClickCell(List, 1, 2), std::exception);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(Events, (std::vector<std::string>{"up 1,1"}));
}

// A dropped combo list: its width over the columns it shows, and the value
// a click on one of its rows carries into the cell.
namespace {

class ComboDrop : public DropDownFixture {
protected:
    void SetUp() override {
        DropDownFixture::SetUp();
        Grid->SetGridColCount(3);
        Grid->SetGridRowCount(5);
        Grid->SetStoreData(true);
        QApplication::processEvents();
    }
    void Open(int DataCol, int DataRow) {
        GoTo(DataCol, DataRow);
        Grid->ShowCombo();
        QApplication::processEvents();
    }
    void ClickListRow(int ListDataRow) {
        TgxComboGrid* L = DroppedList();
        const TRect R = L->CellRect(1, L->GetDisplayRow(ListDataRow));
        const int F = L->WindowFrameWidth();
        const QPoint P((R.Left + R.Right) / 2 + F, (R.Top + R.Bottom) / 2 + F);
        SendMouse(L->Widget(), QEvent::MouseMove, P, Qt::NoButton);
        SendMouse(L->Widget(), QEvent::MouseButtonPress, P, Qt::LeftButton);
        SendMouse(L->Widget(), QEvent::MouseButtonRelease, P, Qt::LeftButton);
        QApplication::processEvents();
    }
};

// The list is as wide as its first DropDownCols visible columns, plus the
// row bar when it shows one.
TEST_F(ComboDrop, ListWidthCountsVisibleColumnsAndTheRowBar) {
    struct Case {
        int DropDownCols;
        int HiddenCol;  // 0: none
        bool RowBar;
        int Columns;    // width the columns add, from the widths 40, 60, 80
    };
    const Case Cases[] = {
        {1, 0, false, 40}, {2, 0, false, 100}, {3, 0, false, 180},
        {2, 1, false, 140}, {2, 2, false, 120}, {1, 0, true, 40}, {2, 0, true, 100},
    };
    int Base = -1;
    int Row = 1;
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.DropDownCols << " hidden " << C.HiddenCol << " bar " << C.RowBar);
        TgxComboGrid* L = GiveColumnList(2, {"a", "b"});
        L->SetGridColCount(3);
        const int Widths[] = {40, 60, 80};
        for (int I = 1; I <= 3; ++I) {
            L->GetCol(I)->SetWidth(Widths[I - 1]);
            L->GetCol(I)->SetVisible(I != C.HiddenCol);
        }
        L->SetRowBarOn(C.RowBar);
        L->SetRowBarWidth(20);
        Grid->GetCol(2)->GetCombo()->SetDropDownCols(C.DropDownCols);
        Open(2, Row++ % 5 + 1);
        ASSERT_TRUE(Grid->ComboVisible());
        const int W = Grid->GetComboFormWindow()->Width();
        if (Base < 0) Base = W - 40;
        EXPECT_EQ(W - Base, C.Columns + (C.RowBar ? 20 : 0));
        Grid->HideCombo();
        QApplication::processEvents();
    }
}

// A stored list row whose value cell is blank clears the cell: the choice
// is the blank, not "keep what was there".
TEST_F(ComboDrop, BlankListValueClearsTheCell) {
    TgxComboGrid* L = GiveColumnList(2, {"One", "", "Three"});
    Grid->SetCellValue(2, 1, Variant(AnsiString("One")));
    Open(2, 1);
    ASSERT_TRUE(Grid->ComboVisible());
    ASSERT_EQ(L->GetGridRowCount(), 3);
    ClickListRow(2);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(CurrentText(), AnsiString(""));
}

// The value column names which list column the clicked row gives.
TEST_F(ComboDrop, ValueColumnPicksTheListColumn) {
    struct Case {
        int ValueCol;
        const char* Want;
    };
    const Case Cases[] = {{1, "code2"}, {2, "name2"}, {3, "info2"}};
    int Row = 1;
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.ValueCol);
        TgxComboGrid* L = GiveColumnList(2, {"code1", "code2"});
        L->SetGridColCount(3);
        for (int R = 1; R <= 2; ++R) {
            L->SetCellValue(2, R, Variant(AnsiString(("name" + std::to_string(R)).c_str())));
            L->SetCellValue(3, R, Variant(AnsiString(("info" + std::to_string(R)).c_str())));
        }
        Grid->GetCol(2)->GetCombo()->SetValueCol(C.ValueCol);
        Open(2, Row++);
        ASSERT_TRUE(Grid->ComboVisible());
        ClickListRow(2);
        EXPECT_FALSE(Grid->ComboVisible());
        EXPECT_EQ(CurrentText(), AnsiString(C.Want));
        Grid->HideEditor();
    }
}

// The chosen text arrives selected as a whole, so typing straight away
// replaces it rather than adding to it.
TEST_F(ComboDrop, ChosenTextArrivesSelected) {
    GiveColumnList(2, {"Apple", "Banana"});
    Grid->SetCellValue(2, 1, Variant(AnsiString("Apple")));
    Open(2, 1);
    ASSERT_TRUE(Grid->ComboVisible());
    ClickListRow(2);
    ASSERT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(CurrentText(), AnsiString("Banana"));
    TgxCustomGridControl* Edit = Grid->GridCellControl(Grid->CurCellControlType());
    EXPECT_EQ(Edit->GetSelText(), AnsiString("Banana"));
    TypeKey(Edit->GetHandle()->Widget(), Qt::Key_X, "x");
    QApplication::processEvents();
    EXPECT_EQ(CurrentText(), AnsiString("x"));
}

// With no columns or rows to size by, the dropped list keeps the size it
// had, whatever its items.
TEST_F(ComboDrop, ZeroDropDownExtentsKeepTheListSize) {
    TgxComboGrid* L = GiveColumnList(2, {"a", "b", "c"});
    Open(2, 1);
    ASSERT_TRUE(Grid->ComboVisible());
    const int W = Grid->GetComboFormWindow()->Width();
    const int H = Grid->GetComboFormWindow()->Height();
    Grid->HideCombo();
    TgxCombo* Combo = Grid->GetCol(2)->GetCombo();
    Combo->SetDropDownCols(0);
    Combo->SetDropDownRows(0);
    L->GetCol(1)->SetWidth(L->GetCol(1)->Width() + 50);
    L->SetGridRowCount(1);
    Open(2, 2);
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(Grid->GetComboFormWindow()->Width(), W);
    EXPECT_EQ(Grid->GetComboFormWindow()->Height(), H);
}

}  // namespace

// Combo cells: completing typed text from the list when the edit ends by
// leaving the cell, and the drop-down style taking effect on the cell being
// edited.
namespace {

class ComboLeave : public DropDownFixture {
public:
    using DropDownFixture::GoTo;
    using DropDownFixture::Key;

protected:
    void Fill() {
        Grid->SetStoreData(true);
        Grid->SetGridRowCount(3);
    }
    AnsiString CellText(int DataCol, int DataRow) {
        const Variant V = Grid->GetCellValue(DataCol, DataRow);
        return V.IsEmpty() || V.IsNull() ? AnsiString() : V.AsString();
    }
};

// Typed text keeps its own case while editing; leaving the cell by any way
// takes the list value's case.
TEST_F(ComboLeave, LeavingTheCellTakesTheListCase) {
    struct Case {
        const char* Name;
        std::function<void(ComboLeave&)> Leave;
    };
    const Case Cases[] = {
        {"down key", [](ComboLeave& T) { T.Key(Qt::Key_Down); }},
        {"tab key", [](ComboLeave& T) { T.Key(Qt::Key_Tab); }},
        {"other cell", [](ComboLeave& T) { T.GoTo(2, 2); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TearDown();
        SetUp();
        Fill();
        grid::TgxComboGrid* List = GiveColumnList(1, {"Boston", "New York"});
        List->SetAutoFill(true);
        List->SetAutoFillConvertCase(grid::afcOnExit);
        GoTo(1, 1);
        Grid->SetFocus();
        QApplication::processEvents();
        TypeText(QApplication::focusWidget(), "ne");
        QApplication::processEvents();
        EXPECT_EQ(CurrentText(), AnsiString("new York"));
        C.Leave(*this);
        QApplication::processEvents();
        EXPECT_EQ(CellText(1, 1), AnsiString("New York"));
    }
}

// Switching the list to pick-only while its cell is edited stops typing
// into that cell at once.
TEST_F(ComboLeave, PickOnlyStyleTakesEffectOnTheEditedCell) {
    Fill();
    grid::TgxComboGrid* List = GiveColumnList(1, {"Boston", "New York"});
    GoTo(1, 1);
    Grid->SetFocus();
    QApplication::processEvents();
    TypeText(QApplication::focusWidget(), "x");
    QApplication::processEvents();
    EXPECT_EQ(CurrentText(), AnsiString("x"));
    List->SetDropDownStyle(grid::ddDropDownList);
    QApplication::processEvents();
    TypeText(QApplication::focusWidget(), "y");
    QApplication::processEvents();
    EXPECT_EQ(CurrentText(), AnsiString("x"));
}

// Pressing a combo button drops the list and hands it the mouse, so the
// drag that follows runs in the list.
TEST_F(ComboLeave, ButtonPressHandsTheMouseToTheList) {
    Fill();
    GiveColumnList(1, {"Boston", "New York", "Paris"});
    GoTo(1, 1);
    Grid->SetFocus();
    QApplication::processEvents();
    const TRect R = Grid->CellRect(Grid->GetDisplayCol(1), Grid->GetDisplayRow(1));
    const int F = Grid->WindowFrameWidth();
    const QPoint P(R.Right - 3 + F, (R.Top + R.Bottom) / 2 + F);
    SendMouse(Grid->Widget(), QEvent::MouseButtonPress, P, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(Grid->ComboVisible());
    // Dragged on over the list's second row.
    grid::TgxComboGrid* List = DroppedList();
    const TRect L = List->CellRect(List->Col(), List->GetDisplayRow(2));
    const QPoint OverList = Grid->Widget()->mapFromGlobal(List->Widget()->mapToGlobal(
        QPoint((L.Left + L.Right) / 2 + List->WindowFrameWidth(),
               (L.Top + L.Bottom) / 2 + List->WindowFrameWidth())));
    SendMouse(Grid->Widget(), QEvent::MouseMove, OverList, Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(GetCaptureControl(), static_cast<TControl*>(List));
    SendMouse(List->Widget(), QEvent::MouseButtonRelease,
              List->Widget()->mapFromGlobal(Grid->Widget()->mapToGlobal(OverList)),
              Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(CurrentText(), AnsiString("New York"));
}

// Filling on edit takes the list value at once and selects the completed
// tail, so the next key typed replaces it.
TEST_F(ComboLeave, FillOnEditSelectsTheCompletedTail) {
    Fill();
    grid::TgxComboGrid* List = GiveColumnList(1, {"Boston", "New York"});
    List->SetAutoFill(true);
    GoTo(1, 1);
    Grid->SetFocus();
    QApplication::processEvents();
    TypeText(QApplication::focusWidget(), "ne");
    QApplication::processEvents();
    EXPECT_EQ(CurrentText(), AnsiString("New York"));
    grid::TgxCustomGridControl* Edit = Grid->GridCellControl(Grid->CurCellControlType());
    EXPECT_EQ(Edit->GetSelStart(), 2);
    EXPECT_EQ(Edit->GetSelLength(), 6);
    TypeText(QApplication::focusWidget(), "x");
    QApplication::processEvents();
    EXPECT_EQ(CurrentText(), AnsiString("Nex"));
}

} // namespace

// Pressing a combo cell's button opens the list and hands the held mouse on
// to it: dragging into the list and releasing on an entry picks that entry.
namespace {

class ComboMouseTest : public DropDownFixture {
protected:
    void SendToGrid(QEvent::Type T, QPoint Client, Qt::MouseButtons Held = Qt::NoButton) {
        const int F = Grid->WindowFrameWidth();
        SendMouse(Grid->Widget(), T, Client + QPoint(F, F),
                  T == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Held);
        QApplication::processEvents();
    }
    // The grid-client point over the middle of a display row of the list.
    QPoint OverListRow(int DisplayRow) {
        TgxComboGrid* List = DroppedList();
        const TRect R = List->CellRect(1, DisplayRow);
        const int F = List->WindowFrameWidth();
        const QPoint InList((R.Left + R.Right) / 2 + F, (R.Top + R.Bottom) / 2 + F);
        const QPoint Global = List->Widget()->mapToGlobal(InList);
        const int GF = Grid->WindowFrameWidth();
        return Grid->Widget()->mapFromGlobal(Global) - QPoint(GF, GF);
    }
};

TEST_F(ComboMouseTest, PressOnButtonDragIntoListAndReleasePicksTheEntry) {
    GiveColumnList(1, {"alpha", "beta", "gamma", "delta"});
    GoTo(1, 1);
    Grid->SetFocus();
    QApplication::processEvents();
    const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(1), Grid->GetDisplayRow(1));
    const QPoint OnButton(Cell.Right - 5, (Cell.Top + Cell.Bottom) / 2);
    SendToGrid(QEvent::MouseButtonPress, OnButton);
    ASSERT_TRUE(Grid->ComboVisible());

    // The first move over the list hands the held mouse on to it.
    SendToGrid(QEvent::MouseMove, OverListRow(DroppedList()->GetDisplayRow(2)), Qt::LeftButton);
    EXPECT_TRUE(DroppedList()->MouseCapture()) << "the held mouse goes on to the list";
    const QPoint Third = OverListRow(DroppedList()->GetDisplayRow(3));
    SendToGrid(QEvent::MouseMove, Third, Qt::LeftButton);
    EXPECT_EQ(ListRow(), 3) << "the list follows the held mouse";
    SendToGrid(QEvent::MouseButtonRelease, Third);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(CurrentText(), "gamma");
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_EQ(DroppedList()->MouseStatus(), msNormal);
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

// In a list-only combo cell the text cannot be typed: a click anywhere on
// the current cell opens the list, with its row on the cell's value when the
// list searches.
TEST_F(ComboMouseTest, ClickOnListOnlyCellOpensTheList) {
    GiveColumnList(1, {"alpha", "beta", "gamma"});
    Grid->GetCol(1)->GetCombo()->SetDropDownStyle(ddDropDownList);
    Grid->GetCol(1)->GetCombo()->SetAutoSearch(asTop);
    Grid->SetStoreData(true);
    Grid->SetCellValue(1, 1, Variant(AnsiString("beta")));
    GoTo(1, 1);
    Grid->SetFocus();
    QApplication::processEvents();
    const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(1), Grid->GetDisplayRow(1));
    const QPoint Mid((Cell.Left + Cell.Right) / 2 - 10, (Cell.Top + Cell.Bottom) / 2);
    // The press lands on whatever window lies under it: the editor or the grid.
    QWidget* Under = Grid->Widget()->childAt(Mid + QPoint(Grid->WindowFrameWidth(),
                                                          Grid->WindowFrameWidth()));
    QWidget* Target = Under ? Under : Grid->Widget();
    const QPoint P = Target->mapFrom(Grid->Widget(), Mid + QPoint(Grid->WindowFrameWidth(),
                                                                  Grid->WindowFrameWidth()));
    SendMouse(Target, QEvent::MouseButtonPress, P);
    QApplication::processEvents();
    SendMouse(Target, QEvent::MouseButtonRelease, P);
    QApplication::processEvents();
    EXPECT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(CurrentText(), "beta");
    if (Grid->ComboVisible()) EXPECT_EQ(ListRow(), 2);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
}

} // namespace
