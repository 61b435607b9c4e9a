// Count changes on a shown grid: inserting and growing while the current
// cell is scrolled into view, the current cell when its column or row goes,
// and what a count change repaints, through public calls and the pixels of
// the grid's backing image.
#include "grid/model/Columns.h"
#include "grid/model/VisibleItems.h"
#include "grid/tests/ShownGridFixture.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <QApplication>

#include <functional>
#include <string>
#include <vector>

using namespace grid;

namespace {

class GridCountChange : public ShownGridFixture {
protected:
    std::vector<int> ColOrder() const {
        std::vector<int> Order;
        for (int D = 1; D <= Grid->GetGridColCount(); ++D)
            Order.push_back(Grid->GetDataCol(D));
        return Order;
    }
};

TEST_F(GridCountChange, GrowingColumnsWithTheCurrentRowOutOfViewExtendsTheColumnsFirst) {
    struct TCase {
        const char* Name;
        bool Insert;
    };
    for (const TCase& Case : {TCase{"insert", true}, TCase{"count", false}}) {
        SCOPED_TRACE(Case.Name);
        ShowGrid(2, 40);
        // The current row goes to the bottom, out of view.
        Grid->SetDisplayRownr(1, 40);
        if (Case.Insert)
            Grid->InsertCol(1);
        else
            Grid->SetGridColCount(3);
        Grid->Update();

        EXPECT_EQ(Grid->GetGridColCount(), 3);
        EXPECT_EQ(ColOrder(), (Case.Insert ? std::vector<int>{3, 1, 2} : std::vector<int>{1, 2, 3}));
        EXPECT_GE(Grid->LeftCol(), Grid->FixedCols());
        EXPECT_LE(Grid->LeftCol(), Grid->GetGridColCount());
        delete Form;
        Form = nullptr;
    }
}

TEST_F(GridCountChange, ACurrentCellWhoseColumnOrRowGoesStaysAtItsPlace) {
    struct TCase {
        const char* Name;
        bool Cols;
    };
    for (const TCase& Case : {TCase{"column", true}, TCase{"row", false}}) {
        SCOPED_TRACE(Case.Name);
        ShowGrid(10, 10);
        // Data column (row) 8 is shown second and holds the current cell.
        if (Case.Cols) {
            Grid->SetDisplayColnr(8, 2);
            Grid->SetCurrentCell(2, 3);
        } else {
            Grid->SetDisplayRownr(8, 2);
            Grid->SetCurrentCell(3, 2);
        }
        ASSERT_EQ(Case.Cols ? Grid->GetCurrentDataCol() : Grid->GetCurrentDataRow(), 8);
        if (Case.Cols)
            Grid->SetGridColCount(5);
        else
            Grid->SetGridRowCount(5);

        EXPECT_EQ(Grid->Col(), Case.Cols ? 2 : 3);
        EXPECT_EQ(Grid->Row(), Case.Cols ? 3 : 2);
        EXPECT_EQ(Grid->GetCurrentDataCol(), Grid->GetDataCol(Grid->Col()));
        EXPECT_EQ(Grid->GetCurrentDataRow(), Grid->GetDataRow(Grid->Row()));
        delete Form;
        Form = nullptr;
    }
}

TEST_F(GridCountChange, EmptyingTheRowsKeepsTheCurrentColumn) {
    ShowGrid(5, 8);
    Grid->SetCurrentCell(3, 4);
    Grid->SetGridRowCount(0);
    EXPECT_EQ(Grid->Col(), 3);
    Grid->SetGridRowCount(2);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 1);
}

TEST_F(GridCountChange, TheCurrentCellNeverLandsOnAHiddenRow) {
    struct TCase {
        const char* Name;
        bool Fixed;
    };
    for (const TCase& Case : {TCase{"fixed rows", true}, TCase{"columns back", false}}) {
        SCOPED_TRACE(Case.Name);
        ShowGrid(4, 8);
        if (Case.Fixed) {
            // The first scrollable row, where the current cell goes, is hidden.
            Grid->SetRowVisible(2, false);
            Grid->SetCurrentCell(3, 5);
            Grid->SetFixedRowCount(1);
        } else {
            // Hidden while the grid had no columns to hold a current cell.
            Grid->SetCurrentCell(1, 4);
            Grid->SetGridColCount(0);
            Grid->SetRowVisible(4, false);
            Grid->SetGridColCount(2);
        }
        EXPECT_TRUE(Grid->IsRowVisible(Grid->GetCurrentDataRow()))
            << "current row " << Grid->GetCurrentDataRow();
        delete Form;
        Form = nullptr;
    }
}

TEST_F(GridCountChange, ARowAppendedBelowAHiddenLastRowIsPaintedWhole) {
    ShowGrid(4, 37);
    Grid->SetHeadingOn(false);
    Grid->SetDefaultRowHeight(13);
    Grid->SetRowVisible(37, false);
    Grid->SetTopRow(16);
    Grid->Update();
    ASSERT_GT(Grid->TopRow(), 1) << "scrolled to the bottom";

    Grid->SetGridRowCount(38);
    Grid->Update();
    EXPECT_EQ(PixelsUnlikeAFullRepaint(), 0)
        << "pixels the count change left unlike a full repaint";
}

TEST_F(GridCountChange, DeletingTheSelectedLastRowMovesTheCurrentCellToTheNewLastRow) {
    ShowGrid(3, 2);
    Grid->SetCurrentCell(2, 2);
    Grid->SelectRows(2, 2, true);
    Grid->DeleteSelectedRows();

    ASSERT_EQ(Grid->GetGridRowCount(), 1);
    EXPECT_EQ(Grid->Row(), 1);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 1);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 2);
}

TEST_F(GridCountChange, AFixedCountADeletionBringsDownLeavesTheOtherAxisOfTheCurrentCell) {
    // Two data columns (rows) under one frozen: deleting the first one
    // leaves too few to freeze, and the frozen count drops with it.
    struct TCase {
        const char* Name;
        bool Cols;
        bool Selected;
    };
    for (const TCase& Case :
         {TCase{"columns by number", true, false}, TCase{"selected columns", true, true},
          TCase{"rows by number", false, false}, TCase{"selected rows", false, true}}) {
        SCOPED_TRACE(Case.Name);
        ShowGrid(Case.Cols ? 2 : 6, Case.Cols ? 6 : 2);
        if (Case.Cols) {
            Grid->SetFixedColCount(1);
            Grid->SetCurrentCell(2, 4);
            if (Case.Selected) {
                Grid->SelectCols(1, 1, true);
                Grid->DeleteSelectedCols();
            } else {
                Grid->DeleteCols(1, 1);
            }
        } else {
            Grid->SetFixedRowCount(1);
            Grid->SetCurrentCell(4, 2);
            if (Case.Selected) {
                Grid->SelectRows(1, 1, true);
                Grid->DeleteSelectedRows();
            } else {
                Grid->DeleteRows(1, 1);
            }
        }

        EXPECT_EQ(Grid->GetCurrentDataCol(), Case.Cols ? 1 : 4);
        EXPECT_EQ(Grid->GetCurrentDataRow(), Case.Cols ? 4 : 1);
        delete Form;
        Form = nullptr;
    }
}

TEST_F(GridCountChange, DeletingSelectedLinesShownOutOfOrderRenumbersTheCurrentCellByWhatWent) {
    // Data column (row) 6 is shown first: the selection of the first three
    // holds 6, 1 and 2, and of those only 1 and 2 come before the current 5.
    for (const bool Cols : {true, false}) {
        SCOPED_TRACE(Cols ? "columns" : "rows");
        ShowGrid(6, 6);
        if (Cols) {
            Grid->SetDisplayColnr(6, 1);
            Grid->SetCurrentCell(6, 2);
            Grid->SelectCols(1, 3, true);
            Grid->DeleteSelectedCols();
        } else {
            Grid->SetDisplayRownr(6, 1);
            Grid->SetCurrentCell(2, 6);
            Grid->SelectRows(1, 3, true);
            Grid->DeleteSelectedRows();
        }

        EXPECT_EQ(Cols ? Grid->GetCurrentDataCol() : Grid->GetCurrentDataRow(), 3);
        EXPECT_EQ(Cols ? Grid->Col() : Grid->Row(), 3);
        EXPECT_EQ(Cols ? Grid->GetCurrentDataRow() : Grid->GetCurrentDataCol(), 2);
        delete Form;
        Form = nullptr;
    }
}

TEST_F(GridCountChange, AFixedCountChangeWithEverythingHiddenLeavesNoCurrentLineUntilOneIsShown) {
    for (const bool Cols : {true, false}) {
        SCOPED_TRACE(Cols ? "columns" : "rows");
        ShowGrid(4, 4);
        for (int D = 1; D <= 4; ++D)
            Cols ? Grid->GridCols()->Item(D)->SetVisible(false) : Grid->SetRowVisible(D, false);
        Cols ? Grid->SetFixedColCount(1) : Grid->SetFixedRowCount(1);
        EXPECT_EQ(Cols ? Grid->GetCurrentDataCol() : Grid->GetCurrentDataRow(), 0);

        Cols ? Grid->GridCols()->Item(3)->SetVisible(true) : Grid->SetRowVisible(3, true);
        EXPECT_EQ(Cols ? Grid->GetCurrentDataCol() : Grid->GetCurrentDataRow(), 3);
        delete Form;
        Form = nullptr;
    }
}

} // namespace

namespace {

// A smaller count takes the selection marks of the lines that go, wherever
// they are shown; the lines that stay keep theirs, and the status says what
// is left.
TEST_F(GridCountChange, ASmallerCountKeepsTheSelectionOfTheLinesThatStay) {
    for (TgxGridMode Mode : {gmEdit, gmEditInsert}) {
        SCOPED_TRACE(static_cast<int>(Mode));
        ShowGrid(4, 4);
        Grid->SetGridMode(Mode);
        Grid->SetDisplayRownr(4, 1);
        Grid->SelectRows(1, 2, true);
        ASSERT_TRUE(Grid->IsRowSelected(1));
        Grid->SetGridRowCount(3);
        EXPECT_TRUE(Grid->IsRowSelected(1)) << "data row 1, shown second, stays selected";
        EXPECT_EQ(Grid->RowSelection().Count(), 1);
        EXPECT_EQ(Grid->GridStatus(), grRowSelect);
        Grid->SetGridRowCount(2);
        Grid->SetDisplayRownr(2, 1);
        Grid->ResetSelection();
        Grid->SelectRows(1, 1, true);
        ASSERT_TRUE(Grid->IsRowSelected(2));
        Grid->SetGridRowCount(1);
        EXPECT_EQ(Grid->RowSelection().Count(), 0);
        EXPECT_EQ(Grid->GridStatus(), grNormal);

        Grid->SetGridRowCount(4);
        Grid->SetDisplayColnr(4, 1);
        Grid->SelectCols(1, 2, true);
        Grid->SetGridColCount(3);
        EXPECT_TRUE(Grid->ColSelection().GetSelected(Grid->GetDisplayCol(1)));
        EXPECT_EQ(Grid->ColSelection().Count(), 1);
        EXPECT_EQ(Grid->GridStatus(), grColSelect);
        delete Form;
        Form = nullptr;
    }
}

} // namespace
TEST_F(GridCountChange, DeletingColumnsKeepsTheCurrentCellOnTheInsertionRowUnderFixedRows) {
    // The insertion row has no data number for the current cell to follow:
    // it stays the current row, never the heading.
    for (const bool Selected : {false, true}) {
        SCOPED_TRACE(Selected ? "selected columns" : "columns by number");
        ShowGrid(0, 1);
        Grid->SetGridMode(gmEditInsert);
        Grid->SetFixedRowCount(3);
        Grid->SetGridColCount(2);
        Grid->InsertCol(2);
        ASSERT_EQ(Grid->Row(), Grid->RowCount() - 1);
        if (Selected) {
            Grid->SelectCols(3, 3, true);
            Grid->DeleteSelectedCols();
        } else {
            Grid->DeleteCols(3, 4);
        }

        EXPECT_EQ(Grid->GetGridColCount(), 2);
        EXPECT_EQ(Grid->Col(), 1);
        EXPECT_EQ(Grid->Row(), Grid->RowCount() - 1);
        EXPECT_GE(Grid->Row(), Grid->FixedRows());
        delete Form;
        Form = nullptr;
    }
}

// A grid that takes new rows keeps its insertion row shown when rows go
// while another row is hidden: it stays among the visible rows, so it is
// painted and the Down key reaches it from the last data row.
TEST_F(GridCountChange, DeletingRowsBesideAHiddenRowKeepsTheInsertionRowShown) {
    const struct {
        const char* Name;
        int From;
        int To;
    } Cases[] = {{"the hidden row", 2, 2}, {"a shown row", 1, 1}, {"both", 1, 2},
                 {"two shown rows", 3, 4}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        ShowGrid(3, 5);
        Grid->SetGridMode(gmEditInsert);
        Grid->SetRowVisible(2, false);
        Grid->DeleteRows(C.From, C.To);
        Settle();
        const int Insertion = Grid->RowCount() - 1;
        ASSERT_TRUE(Grid->InsertionRowShown());
        std::vector<int> Want;
        for (int D = 1; D < Insertion; ++D)
            if (Grid->GetRowVisible(Grid->GetDataRownr(D))) Want.push_back(D);
        Want.push_back(Insertion);
        std::vector<int> Shown;
        for (int K = 1; K <= Grid->VisibleRows().VisibleCount(); ++K)
            Shown.push_back(Grid->VisibleRows().GetItem(K));
        EXPECT_EQ(Shown, Want);
        Grid->SetFocus();
        Grid->SetCurrentCell(1, Want[Want.size() - 2]);
        Settle();
        TypeKey(QApplication::focusWidget(), Qt::Key_Down);
        Settle();
        EXPECT_EQ(Grid->Row(), Insertion);
        delete Form;
        Form = nullptr;
    }
}

// The insertion row is drawn with its column's and the grid's looks, its
// line too: in a plain grid that is the line colour of every data row, not
// the raised grey of the heading, also once a count takes the row entered
// above it.
TEST_F(GridCountChange, TheInsertionRowsLineIsDrawnLikeADataRowsLine) {
    for (const bool Taken : {false, true}) {
        SCOPED_TRACE(Taken ? "the entered row taken by a count" : "below the data rows");
        ShowGrid(3, Taken ? 0 : 3);
        Grid->SetGridMode(gmEditInsert);
        ShowActive(*Form);
        Grid->SetFocus();
        Settle();
        if (Taken) {
            TypeKey(QApplication::focusWidget(), Qt::Key_End, {}, Qt::ControlModifier);
            TypeKey(QApplication::focusWidget(), Qt::Key_Down);
            Settle();
            ASSERT_EQ(Grid->GetGridRowCount(), 1);
            Grid->SetGridRowCount(0);
            Settle();
        }
        ASSERT_TRUE(Grid->InsertionRowShown());
        EXPECT_EQ(PixelsUnlikeAFullRepaint(), 0);
        const TRect Cell = Grid->CellRect(1, Grid->RowCount() - 1);
        EXPECT_EQ(Grid->Canvas()->Pixels(Cell.Left + 2, Cell.Bottom), Grid->LineColor());
        delete Form;
        Form = nullptr;
    }
}

// A smaller count takes out lines shown anywhere, not only at the end: the
// lines after one taken from the middle move up, and the window shows
// that at once.
TEST_F(GridCountChange, LinesTakenFromTheMiddleOfTheWindowAreRepaintedAtOnce) {
    const struct {
        const char* Name;
        bool Rows;
    } Cases[] = {{"rows", true}, {"columns", false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        ShowGrid(5, 8);
        Grid->SetStoreData(true);
        for (int Col = 1; Col <= 5; ++Col)
            for (int Row = 1; Row <= 8; ++Row)
                Grid->SetCellValue(Col, Row, Variant(AnsiString(std::to_string(Col * 100 + Row))));
        if (C.Rows)
            Grid->SetDisplayRownr(8, 2);
        else
            Grid->SetDisplayColnr(5, 1);
        // The current cell on the last line that stays: its repaint is no
        // repaint of the lines that moved up.
        if (C.Rows)
            Grid->SetCurrentCell(1, 8);
        else
            Grid->SetCurrentCell(5, 1);
        Settle();
        if (C.Rows)
            Grid->SetGridRowCount(7);
        else
            Grid->SetGridColCount(4);
        Grid->Update();
        EXPECT_EQ(PixelsUnlikeAFullRepaint(), 0)
            << "pixels the count change left unlike a full repaint";
        delete Form;
        Form = nullptr;
    }
}

// A column of no width at the edge of the fixed area, and a current cell
// a count change puts on the first row without moving it there: the
// window shows what a full repaint draws.
TEST_F(GridCountChange, ACountChangeAroundALineOfNoSizeOrAnEmptiedGridRepaintsWhatChanged) {
    const struct {
        const char* Name;
        std::function<void()> Before, Change;
    } Cases[] = {
        {"the last column goes after a fixed one and one of no width",
         [this] {
             Grid->SetGridColCount(3);
             Grid->SetFixedColCount(1);
             Grid->GridCols()->Item(2)->SetWidth(0);
         },
         [this] { Grid->SetGridColCount(2); }},
        {"columns added to a grid of just the insertion row",
         [this] {
             Grid->SetGridColCount(3);
             Grid->SetGridMode(gmEditInsert);
             Grid->SetGridRowCount(0);
         },
         [this] { Grid->SetGridColCount(5); }},
        {"rows go below the current cell while a hidden row stands between",
         [this] {
             Grid->SetGridRowCount(7);
             Grid->SetStoreData(true);
             for (int Col = 1; Col <= 5; ++Col)
                 for (int Row = 1; Row <= 7; ++Row)
                     Grid->SetCellValue(Col, Row, Variant(AnsiString(std::to_string(Col * 100 + Row))));
             Grid->SetDisplayRownr(7, 1);
             Grid->SetDisplayRownr(4, 2);
             Grid->SetRowVisible(4, false);
             Grid->SetCurrentCell(4, 5);
         },
         [this] { Grid->SetGridRowCount(3); }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        ShowGrid(5, 8);
        ShowActive(*Form);
        Grid->SetFocus();
        C.Before();
        Settle();
        std::fprintf(stderr, "before: status %d row %d\n", int(Grid->GridStatus()), Grid->Row());
        EXPECT_EQ(PixelsUnlikeAFullRepaint(), 0) << "before";
        C.Change();
        Settle();
        EXPECT_EQ(PixelsUnlikeAFullRepaint(), 0)
            << "pixels the count change left unlike a full repaint";
        delete Form;
        Form = nullptr;
    }
}
// An entered insertion row that is still empty is a data row of its own;
// a smaller count that takes it comes back to a fresh insertion row in its
// place, the base count staying: that row is listed among the visible rows
// (also beside a hidden row) and the window shows it, also where the
// current cell left the entered row before.
TEST_F(GridCountChange, ACountThatTakesAnEnteredInsertionRowShowsTheFreshOneInItsPlace) {
    const struct {
        const char* Name;
        bool HiddenRow;
        std::function<void()> LeaveTheRow;
    } Cases[] = {
        {"the current cell on the entered row", false, [] {}},
        {"beside a hidden row", true, [] {}},
        {"the current cell moved off by a fixed count", false, [this] { Grid->SetFixedRowCount(2); }},
        {"beside a hidden row, the current cell moved off", true,
         [this] { Grid->SetFixedRowCount(2); }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        ShowGrid(2, 4);
        ShowActive(*Form);
        Grid->SetFocus();
        Grid->SetGridMode(gmEditInsert);
        if (C.HiddenRow) Grid->SetRowVisible(1, false);
        Settle();
        TypeKey(QApplication::focusWidget(), Qt::Key_End, QString(), Qt::ControlModifier);
        TypeKey(QApplication::focusWidget(), Qt::Key_Down);
        Settle();
        ASSERT_EQ(Grid->GetGridRowCount(), 5) << "the insertion row was entered";
        C.LeaveTheRow();
        Settle();
        Grid->SetGridRowCount(4);
        Settle();

        ASSERT_TRUE(Grid->InsertionRowShown());
        const int Insertion = Grid->RowCount() - 1;
        const TgxVisibleItems& Shown = Grid->VisibleRows();
        EXPECT_EQ(Shown.GetItem(Shown.VisibleCount()), Insertion);
        EXPECT_EQ(PixelsUnlikeAFullRepaint(), 0)
            << "pixels the count change left unlike a full repaint";
        delete Form;
        Form = nullptr;
    }
}

// Rows added to a grid that takes new rows take the place of the insertion
// row, which moves down: where it showed in part at the bottom edge, the
// row that now stands there is painted, not left with the insertion row's
// look.
// A key that scrolls back up pushes the insertion row down until the
// bottom edge cuts it: its row bar mark keeps its place in the row, where
// a full repaint draws it too.
TEST_F(GridCountChange, TheInsertionRowsMarkCutByTheBottomEdgeStaysWhereTheScrollLeftIt) {
    ShowGrid(3, 8, 400, 100);
    Grid->SetGridMode(gmEditInsert);
    ShowActive(*Form);
    Grid->SetFocus();
    Settle();
    TypeKey(QApplication::focusWidget(), Qt::Key_End, {}, Qt::ControlModifier);
    Settle();
    const int Insertion = Grid->RowCount() - 1;
    ASSERT_LE(Grid->CalcRowOffset(Insertion) + Grid->RowHeights(Insertion), Grid->ClientHeight())
        << "the insertion row is shown whole at the end";
    while (Grid->CalcRowOffset(Insertion) + Grid->RowHeights(Insertion) <= Grid->ClientHeight()) {
        const int Top = Grid->TopRow();
        TypeKey(QApplication::focusWidget(), Qt::Key_Up);
        Settle();
        ASSERT_GT(Grid->Row(), Grid->FixedRows()) << "the view never scrolled";
        if (Grid->TopRow() != Top) break;
    }
    ASSERT_LT(Grid->CalcRowOffset(Insertion), Grid->ClientHeight());
    ASSERT_GT(Grid->CalcRowOffset(Insertion) + Grid->RowHeights(Insertion), Grid->ClientHeight())
        << "the insertion row is cut by the bottom edge";
    EXPECT_EQ(PixelsUnlikeAFullRepaint(), 0);
}

TEST_F(GridCountChange, RowsAddedWhereTheInsertionRowShowedInPartArePainted) {
    const struct {
        const char* Name;
        std::function<void()> Add;
    } Cases[] = {
        {"a larger count", [this] { Grid->SetGridRowCount(4); }},
        {"a row inserted at the end of a grid without columns",
         [this] {
             Grid->SetGridColCount(0);
             Settle();
             Grid->InsertRow(3);
         }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        ShowGrid(3, 2, 400, 60);
        Grid->SetGridMode(gmEditInsert);
        Settle();
        const int Insertion = Grid->RowCount() - 1;
        ASSERT_LT(Grid->CalcRowOffset(Insertion), Grid->ClientHeight());
        ASSERT_GT(Grid->CalcRowOffset(Insertion) + Grid->RowHeights(Insertion), Grid->ClientHeight())
            << "the insertion row is cut by the bottom edge";
        C.Add();
        Settle();
        EXPECT_EQ(PixelsUnlikeAFullRepaint(), 0)
            << "pixels the count change left unlike a full repaint";
        delete Form;
        Form = nullptr;
    }
}

// A count change that takes away the last of a selection brings the focus
// frame back on the current cell, which stays: the window shows it, also
// where the selection status came from putting lines back in order or from
// another grid.
TEST_F(GridCountChange, ACountThatEndsTheSelectionStatusShowsTheFocusFrameAgain) {
    const struct {
        const char* Name;
        std::function<void()> Before, Change;
    } Cases[] = {
        {"the current row put back in order before the count",
         [this] {
             Grid->SetDisplayRownr(2, 4);
             Grid->SetCurrentCell(1, 4);
             Grid->RefreshData(roRows, rpNone);
         },
         [this] { Grid->SetGridRowCount(3); }},
        {"a block taken from another grid below the rows that stay",
         [this] {
             TgxGrid Source(nullptr);
             Source.SetGridColCount(5);
             Source.SetGridRowCount(8);
             Source.SelectCells(1, 6, 2, 7);
             Grid->AssignPropKinds(&Source, {pkCells}, false);
         },
         [this] { Grid->SetGridRowCount(5); }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        ShowGrid(5, 8);
        Grid->SetGridMode(gmBrowse);
        ShowActive(*Form);
        Grid->SetFocus();
        Grid->SetCurrentCell(1, 1);
        C.Before();
        Settle();
        C.Change();
        Settle();
        ASSERT_EQ(Grid->GridStatus(), grNormal);
        EXPECT_EQ(PixelsUnlikeAFullRepaint(), 0)
            << "pixels the count change left unlike a full repaint";
        delete Form;
        Form = nullptr;
    }
}
