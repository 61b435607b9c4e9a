// Rows, cell properties, the selections and the current cell,
// through the calls a program makes and the events a user makes, on a
// shown grid where drawing matters.
#include "grid/model/CellFacade.h"
#include "grid/model/CellProps.h"
#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/GxGrid.h"
#include "grid/model/InplaceControl.h"
#include "grid/model/Rows.h"
#include "grid/model/PropDefaults.h"
#include "grid/model/Selection.h"
#include "grid/model/VisibleItems.h"
#include "grid/tests/FormTextFixture.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

using namespace grid;

namespace {

// Collects the data numbers of the visible items in display order by reading positions 1 through
// VisibleCount, so a whole visible list can be compared with one expected vector. An empty list
// gives an empty vector.
std::vector<int> Items(const TgxVisibleItems& V) {
    std::vector<int> R;
    for (int K = 1; K <= V.VisibleCount(); ++K)
        R.push_back(V.GetItem(K));
    return R;
}

// Builds a form holding one grid and shows it, so tests can read painted pixels and send keys as a
// user would. Form and Grid stay null until Show runs, so every test calls Show first. TearDown
// deletes only the form. The grid is created with the form as its owner and is never deleted on
// its own.
class RowsAndCells : public ::testing::Test {
protected:
    // Store data is switched on before the column and row counts are set, and the mode is set
    // after them. The form is then shown and the grid focused. Pending events are handled and a
    // full paint is forced, so the first CellPixel read sees a drawn grid. The white background is
    // the value that pixel checks compare against.
    void Show(int Cols, int Rows, TgxGridMode Mode = gmEdit) {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 640, 420);
        Grid = new TgxGrid(Form);
        Grid->SetName("Grid1");
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 500, 320);
        Grid->SetStoreData(true);
        Grid->SetGridColCount(Cols);
        Grid->SetGridRowCount(Rows);
        Grid->SetGridMode(Mode);
        Grid->SetColor(clWhite);
        ShowActive(*Form);
        Grid->SetFocus();
        QApplication::processEvents();
        PaintAll();
    }
    // If Show never ran, Form is still nullptr and the delete does nothing.
    void TearDown() override { delete Form; }
    // Forces a synchronous repaint of the whole grid. Invalidate marks all of it, Update paints it
    // at once, and the events it queued are then handled.
    void PaintAll() {
        Grid->Invalidate();
        Grid->Update();
        QApplication::processEvents();
    }
    // Lets the queued repaints run, without asking for any.
    void Settle() {
        // A second pass picks up events posted while the first pass ran.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // A pixel a few points inside the cell's bottom-right corner, away
    // from its text.
    TColor CellPixel(int DataCol, int DataRow) {
        // CellRect takes display positions, so the data column and row are mapped first. Once a
        // column has been moved, its data number and display number differ.
        const TRect R = Grid->CellRect(Grid->GetDisplayCol(DataCol), Grid->GetDisplayRow(DataRow));
        return Grid->Canvas()->Pixels(R.Right - 4, R.Bottom - 3);
    }
    void GoTo(int DataCol, int DataRow) {
        // SetCurrentCell also takes display positions. The events afterwards let focus and any
        // editor follow the move before the test goes on.
        Grid->SetCurrentCell(Grid->GetDisplayCol(DataCol), Grid->GetDisplayRow(DataRow));
        QApplication::processEvents();
    }
    QWidget* KeyTarget() {
        // Keys go to whatever has focus, such as a shown in-place editor. When nothing has focus
        // they go to the grid's own widget.
        QWidget* W = QApplication::focusWidget();
        return W ? W : Grid->Widget();
    }
    void Press(int Key, const QString& Text = {}) {
        TypeKey(KeyTarget(), Key, Text);
        QApplication::processEvents();
    }

    TForm* Form = nullptr;
    TgxGrid* Grid = nullptr;
};

} // namespace

// ---------------------------------------------------------------- rows

TEST_F(RowsAndCells, FreshGridHoldsOnlyTheHeadingRowObject) {
    Show(3, 10);
    // Only row 0, the heading row, has a row object. A row with nothing set has none, so GetRow(4)
    // returns nullptr.
    EXPECT_EQ(Grid->GridRows()->ObjectCount(), 1);
    EXPECT_NE(Grid->GetRow(0), nullptr);
    EXPECT_EQ(Grid->GetRow(4), nullptr);
}

TEST_F(RowsAndCells, RowColourBackToNoneDropsTheRowObject) {
    Show(3, 10);
    // Setting a colour creates the row's object. Setting clNone drops it again, so the count goes
    // back to 1.
    Grid->SetRowColor(4, clRed);
    EXPECT_NE(Grid->GetRow(4), nullptr);
    Grid->SetRowColor(4, clNone);
    EXPECT_EQ(Grid->GetRow(4), nullptr);
    EXPECT_EQ(Grid->GridRows()->ObjectCount(), 1);
}

TEST_F(RowsAndCells, RowColourRepaintsTheRow) {
    Show(3, 6);
    ASSERT_EQ(CellPixel(2, 3), clWhite);
    Grid->SetRowColor(3, clRed);
    // No PaintAll is called here, so the red pixel shows that SetRowColor queues its own repaint.
    // Row 4 below stays white.
    Settle();
    EXPECT_EQ(CellPixel(2, 3), clRed);
    EXPECT_EQ(CellPixel(2, 4), clWhite);
}

TEST_F(RowsAndCells, HidingTheCurrentRowMovesTheCurrentCellAndZerosItsHeight) {
    Show(3, 6);
    GoTo(2, 3);
    // Hiding the current row moves the current cell to another row.
    Grid->SetRowVisible(3, false);
    QApplication::processEvents();
    EXPECT_NE(Grid->GetCurrentDataRow(), 3);
    // The display height drops to 0 while GetRowHeight keeps the height that was set. That is why
    // showing the row again in the last check gives the old height back.
    EXPECT_EQ(Grid->RowHeights(Grid->GetDisplayRow(3)), 0);
    EXPECT_EQ(Items(Grid->VisibleRows()), (std::vector<int>{1, 2, 4, 5, 6}));
    Grid->SetRowVisible(3, true);
    EXPECT_EQ(Grid->RowHeights(Grid->GetDisplayRow(3)), Grid->GetRowHeight(3));
}

TEST_F(RowsAndCells, RowPropertiesSurviveTheFormFile) {
    Show(3, 6);
    Grid->SetRowColor(2, clRed);
    Grid->SetRowHeight(3, 33);
    Grid->SetRowSpinIncrement(4, 2.5);
    Grid->SetRowReadOnly(5, true);
    // The form text is taken before the copy and printed only if the first check fails.
    const std::string Text = FormText(*Grid);
    std::unique_ptr<TForm> F2(new TForm(nullptr));
    auto* G2 = new TgxGrid(F2.get());
    G2->SetParent(F2.get());
    CopyThroughFormFile(*Grid, *G2);
    EXPECT_EQ(G2->GetRowColor(2), clRed) << Text;
    EXPECT_EQ(G2->GetRowHeight(3), 33);
    EXPECT_DOUBLE_EQ(G2->GetRowSpinIncrement(4), 2.5);
    EXPECT_TRUE(G2->GetRowReadOnly(5));
    // Row 1 had nothing set, so the copy carries no object for it.
    EXPECT_EQ(G2->GetRow(1), nullptr);
}

// A height no grid can show, or below 0, is held to what the grid shows, so
// the row reads, and the form file keeps, the height on screen.
TEST_F(RowsAndCells, AHeightPastWhatTheGridShowsIsHeldToIt) {
    Show(3, 6);
    // The cases cover both ends of the range. INT_MAX, 65536 and MaxExtent itself all read back as
    // MaxExtent. Values below 0, down to INT_MIN, read back as 0. Values already in range, 0 and
    // 30, are kept.
    const struct {
        int Given;
        int Held;
    } Cases[] = {{INT_MAX, TCustomGrid_ts::MaxExtent},
                 {65536, TCustomGrid_ts::MaxExtent},
                 {TCustomGrid_ts::MaxExtent, TCustomGrid_ts::MaxExtent},
                 {-5, 0},
                 {INT_MIN, 0},
                 {0, 0},
                 {30, 30}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Given);
        // The stored height and the height of the row's display position must both be the held
        // value.
        Grid->SetRowHeight(3, C.Given);
        EXPECT_EQ(Grid->GetRowHeight(3), C.Held);
        EXPECT_EQ(Grid->RowHeights(Grid->GetDisplayRow(3)), C.Held);
        // A fresh grid on its own form reads the form file, which shows the file carries the held
        // value, not the one given.
        std::unique_ptr<TForm> F2(new TForm(nullptr));
        auto* G2 = new TgxGrid(F2.get());
        G2->SetParent(F2.get());
        CopyThroughFormFile(*Grid, *G2);
        EXPECT_EQ(G2->GetRowHeight(3), C.Held);
        // The user's sizing is held alike; a reset goes back to the height
        // last set.
        Grid->SetRowHeight(3, 40);
        // CopyHeight stands in for the user's sizing here. Height 40 is set first so that the
        // reset in the last check has a known height to go back to.
        Grid->GetRow(3)->CopyHeight(C.Given);
        EXPECT_EQ(Grid->GetRowHeight(3), C.Held);
        EXPECT_EQ(Grid->RowHeights(Grid->GetDisplayRow(3)), C.Held);
        Grid->GetRow(3)->Reset(TgxProperties{prHeight});
        EXPECT_EQ(Grid->GetRowHeight(3), 40);
    }
}

// ---------------------------------------------------------------- cells

TEST_F(RowsAndCells, CellColourAndBackDropsTheElement) {
    Show(3, 6);
    TgxCustomElement* E = nullptr;
    // E receives the element that SetProperty made or changed for cell (2,2). A red colour makes
    // one, so E must not be null.
    EXPECT_TRUE(Grid->CellProps()->SetProperty(2, 2, true, 0, prColor,
                                               Variant(static_cast<int>(clRed)), E));
    ASSERT_NE(E, nullptr);
    // Setting clNone removes the element, sets E back to nullptr and leaves CellProps empty.
    EXPECT_TRUE(Grid->CellProps()->SetProperty(2, 2, true, 0, prColor,
                                               Variant(static_cast<int>(clNone)), E));
    EXPECT_EQ(E, nullptr);
    EXPECT_EQ(Grid->CellProps()->Count(), 0);
}

TEST_F(RowsAndCells, AutoCreateFontAloneKeepsTheElementAndItsCoordinates) {
    Show(3, 6);
    TgxCell Cell(Grid, 2, 3);
    // The font flag alone is enough to create an element and an entry in the coordinate list.
    Cell.SetAutoCreateFont(true);
    EXPECT_TRUE(Cell.AutoCreateFont());
    EXPECT_NE(Grid->CellProps()->Find(2, 3), nullptr);
    int I = 0, C = 0, R = 0;
    // NextCoord walks the coordinate list from the index held in I. Starting at 0, the only entry
    // is cell (2,3).
    ASSERT_TRUE(Grid->CoordList()->NextCoord(I, C, R));
    EXPECT_EQ(C, 2);
    EXPECT_EQ(R, 3);
    Cell.SetAutoCreateFont(false);
    EXPECT_EQ(Grid->CellProps()->Find(2, 3), nullptr);
    I = 0;
    EXPECT_FALSE(Grid->CoordList()->NextCoord(I, C, R));
    EXPECT_EQ(C, 0);
    EXPECT_EQ(R, 0);
}

TEST_F(RowsAndCells, CellColourRepaintsTheCell) {
    Show(3, 6);
    // As with rows, no PaintAll runs, so both setting and clearing the colour must queue their own
    // repaint. The neighbouring cell in column 1 stays white.
    Grid->SetCellColor(2, 3, clRed);
    Settle();
    EXPECT_EQ(CellPixel(2, 3), clRed);
    EXPECT_EQ(CellPixel(1, 3), clWhite);
    Grid->SetCellColor(2, 3, clNone);
    Settle();
    EXPECT_EQ(CellPixel(2, 3), clWhite);
}

TEST_F(RowsAndCells, CellPropertiesSurviveTheFormFile) {
    Show(3, 6);
    Grid->SetCellColor(2, 3, clRed);
    // Three different cells get one property each, so the copy must hold exactly three cell
    // elements.
    Grid->SetCellReadOnly(1, 2, roOn);
    Grid->SetCellSpinIncrement(3, 4, 0.5);
    std::unique_ptr<TForm> F2(new TForm(nullptr));
    auto* G2 = new TgxGrid(F2.get());
    G2->SetParent(F2.get());
    CopyThroughFormFile(*Grid, *G2);
    EXPECT_EQ(G2->GetCellColor(2, 3), clRed) << FormText(*Grid);
    EXPECT_EQ(G2->IsCellReadOnly(1, 2), roOn);
    EXPECT_DOUBLE_EQ(G2->GetCellSpinIncrement(3, 4), 0.5);
    EXPECT_EQ(G2->CellProps()->Count(), 3);
}

// ---------------------------------------------------------------- selections

TEST(ReaderSelection, FirstLastNextPrevious) {
    TgxSelection S;
    // A selection of size 10. Next returns -1 past the last selected index, and Previous steps
    // back from 7 to 3.
    S.SetSize(10);
    S.SetSelected(3, true);
    S.SetSelected(7, true);
    EXPECT_EQ(S.First(), 3);
    EXPECT_EQ(S.Last(), 7);
    EXPECT_EQ(S.Count(), 2);
    EXPECT_EQ(S.Next(3), 7);
    EXPECT_EQ(S.Next(7), -1);
    EXPECT_EQ(S.Previous(7), 3);
    S.SetSelected(3, false);
    EXPECT_EQ(S.First(), 7);
    // Indices 0 and 10 are both ignored here, so with size 10 the count stays 1 and GetSelected(0)
    // stays false.
    S.SetSelected(0, true);
    S.SetSelected(10, true);
    EXPECT_EQ(S.Count(), 1);
    EXPECT_FALSE(S.GetSelected(0));
}

// ---------------------------------------------------------------- current cell

TEST_F(RowsAndCells, SetValueGoesToTheEditorAndPaintsUnderTheFocusOnMovedColumns) {
    Show(4, 6);
    // Data column 1 is moved to display column 3, so the checks below only pass if the editor and
    // the repaint follow the display position rather than the data number.
    Grid->SetDisplayColnr(1, 3); // data column 1 shown at display 3
    ASSERT_EQ(Grid->GetDisplayCol(1), 3);
    GoTo(1, 2);
    PaintAll();
    // The cell's inside, inset 2 pixels from each edge, is sampled before and after SetValue. Any
    // difference shows the moved cell was painted again under the focus.
    const TRect R = Grid->CellRect(3, Grid->GetDisplayRow(2));
    std::vector<TColor> Before;
    for (int X = R.Left + 2; X < R.Right - 2; ++X)
        for (int Y = R.Top + 2; Y < R.Bottom - 2; ++Y)
            Before.push_back(Grid->Canvas()->Pixels(X, Y));
    // SetValue must return true for the current cell, with the value going through the editor.
    EXPECT_TRUE(Grid->CurrentCell()->SetValue(Variant(AnsiString("WWWW"))));
    Settle();
    std::vector<TColor> After;
    for (int X = R.Left + 2; X < R.Right - 2; ++X)
        for (int Y = R.Top + 2; Y < R.Bottom - 2; ++Y)
            After.push_back(Grid->Canvas()->Pixels(X, Y));
    EXPECT_NE(Before, After);
}

TEST_F(RowsAndCells, MoveToMakesTheCellCurrentAndChecksItsRange) {
    Show(4, 6);
    // MoveTo takes data coordinates: column 3, row 5 of a 4 by 6 grid.
    Grid->CurrentCell()->MoveTo(3, 5);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 5);
    // With ReportInvalidOps on, column 9 of a 4-column grid raises EInvalidGridOperation, and its
    // message names the index.
    Grid->SetReportInvalidOps(true);
    bool Raised = false;
    try {
        Grid->CurrentCell()->MoveTo(9, 2);
    } catch (const EInvalidGridOperation& E) {
        Raised = true;
        EXPECT_NE(E.Message.find("Column index 9 out of range"), std::string::npos) << E.Message;
    }
    EXPECT_TRUE(Raised);
    Grid->SetReportInvalidOps(false);
    // With reporting off, row 99 is ignored without an error, and the current row stays at 5.
    Grid->CurrentCell()->MoveTo(2, 99);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 5);
}

TEST_F(RowsAndCells, PasteRespectsMaxLength) {
    Show(3, 6);
    Grid->GetCol(Variant(1))->SetMaxLength(5);
    Grid->SetCellValue(1, 2, Variant(AnsiString("abc")));
    GoTo(1, 2);
    TgxCurrentCell* Cur = Grid->CurrentCell();
    // The selection is set in steps, with events handled in between. The ASSERT confirms that two
    // characters are selected before anything is pasted.
    Cur->SelectAll();
    QApplication::processEvents();
    Cur->SetSelStart(1);
    Cur->SetSelLength(2);
    QApplication::processEvents();
    ASSERT_EQ(Cur->SelLength(), 2);
    // The paste replaces the selected "bc" of "abc", leaving "a" plus the clipboard text. "a" plus
    // "vwxyz" is 6 characters, over the maximum of 5, so the paste fails. "a" plus "wxyz" is
    // exactly 5, so it succeeds.
    Clipboard()->SetAsText("vwxyz");
    EXPECT_FALSE(Cur->PasteFromClipboard());
    Clipboard()->SetAsText("wxyz");
    EXPECT_TRUE(Cur->PasteFromClipboard());
}

