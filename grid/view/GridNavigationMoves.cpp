// The current cell's moves: recording a new position, the reading-order
// searches, and moving to a column or row that may have gone out of use.
#include "grid/model/BaseGrid.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/InplaceControl.h"
#include "grid/view/GridResources.h"

#include <algorithm>

namespace grid {

// Saves the old display position first, then updates each axis when either its display position or
// the data number now found there has changed. The second test catches a column or row moved under
// a position that did not move.
void TgxBaseGrid::PositionCell(int DisplayCol, int DisplayRow) {
    FPrevDisplayCol = Col();
    FPrevDisplayRow = Row();
    const int DataCol = GetDataCol(DisplayCol);
    if (DisplayCol != Col() || DataCol != FPositionedDataCol) {
        FCurrent.X = DisplayCol;
        FPositionedDataCol = DataCol;
    }
    const int DataRow = GetDataRow(DisplayRow);
    if (DisplayRow != Row() || DataRow != FPositionedDataRow) {
        FCurrent.Y = DisplayRow;
        FPositionedDataRow = DataRow;
    }
    // The anchor follows the current cell, so any range anchored earlier shrinks to this one cell.
    FAnchor = FCurrent;
}

// Flag is unused. The data numbers from before the move are kept because a changed data number
// means a different cell, even at the same display position.
void TgxBaseGrid::SetCurrentPosition(int DisplayCol, int DisplayRow, bool Repaint, bool Flag) {
    (void)Flag;
    const int OldDataCol = FPositionedDataCol;
    const int OldDataRow = FPositionedDataRow;
    const TGridCoord Old = FCurrent;
    PositionCell(DisplayCol, DisplayRow);
    // The buffered value belonged to the old cell, so it is dropped only when the data cell really
    // changed.
    if (FPositionedDataCol != OldDataCol || FPositionedDataRow != OldDataRow)
        FCurrentCell->ClearBuffer();
    // The looks of both cells, and the row bar's mark, depend on which one
    // is current.
    if (Old.X != Col() || Old.Y != Row()) {
        CheckInvalidateCell(Old.X, Old.Y);
        CheckInvalidateCell(Col(), Row());
    }
    if (Old.Y != Row()) {
        CheckInvalidateCell(0, Old.Y);
        CheckInvalidateCell(0, Row());
    }
    // Repaint is passed on, so callers can choose whether the insertion row is repainted.
    CheckInsertionRow(Repaint);
}

void TgxBaseGrid::SetCurrentPositionAndDraw(int DisplayCol, int DisplayRow, bool Repaint,
                                            bool Flag) {
    // The destructor marks the row bar cell of whatever row is current when the scope ends. The
    // new row's mark is repainted even if SetCurrentPosition leaves by an exception.
    struct TMarkRepaint {
        TgxBaseGrid& Grid;
        ~TMarkRepaint() { Grid.CheckInvalidateCell(0, Grid.Row()); }
    } Mark{*this};
    // The row bar of the row being left is marked before the move.
    CheckInvalidateCell(0, Row());
    SetCurrentPosition(DisplayCol, DisplayRow, Repaint, Flag);
}

// ---- reading-order searches ----------------------------------------------------------------

namespace {

// Walks from (Col, Row) through the cells in reading order, forward or
// back, to the next one that shows (and, when asked, is editable).
bool WalkCells(TgxBaseGrid& Grid, int Col, int Row, bool EditableOnly, bool Forward, int& NewCol,
               int& NewRow) {
    // Steps along the current row first. A found cell that fails the editable test becomes the new
    // starting column. When the row has no more columns, the next or previous row is written back
    // into Row and the walk restarts there.
    for (;;) {
        int Found = 0;
        if (Forward ? Grid.GetNextCol(Col, false, false, Found)
                    : Grid.GetPrevCol(Col, false, false, Found)) {
            if (!EditableOnly || Grid.CanEditCell(Grid.GetDataCol(Found), Grid.GetDataRow(Row))) {
                NewCol = Found;
                NewRow = Row;
                return true;
            }
            Col = Found;
            continue;
        }
        if (!(Forward ? Grid.GetNextRow(Row, false, false, Row)
                      : Grid.GetPrevRow(Row, false, false, Row)))
            return false;
        // Starting at 0 going forward, or one past the last column going back, lets the next step
        // find that row's first or last shown column.
        Col = Forward ? 0 : Grid.GetGridColCount() + 1;
    }
}

// Repeats the reading-order walk until it comes back to the same column.
bool WalkColumn(TgxBaseGrid& Grid, int Col, int Row, bool EditableOnly, bool Forward, int& NewCol,
                int& NewRow) {
    // Starts at the row's last column going forward, or its first going back, so the first step
    // already leaves the row. Example: Col 3, Row 5 and 8 columns gives (8,5), then (1,6), (2,6)
    // and (3,6), which is returned. A column that is never reached runs out of rows and gives
    // false.
    int C = Forward ? Grid.GetGridColCount() : 1;
    int R = Row;
    do {
        if (!(Forward ? Grid.GetNextCell(C, R, EditableOnly, C, R)
                      : Grid.GetPrevCell(C, R, EditableOnly, C, R)))
            return false;
    } while (C != Col);
    NewCol = C;
    NewRow = R;
    return true;
}

} // namespace

bool TgxBaseGrid::GetNextCell(int DisplayCol, int DisplayRow, bool EditableOnly, int& NewCol,
                              int& NewRow) {
    // Only rows 0 to RowCount()-1 can start a search.
    if (DisplayRow < 0 || DisplayRow > RowCount() - 1) return false;
    int C = DisplayCol;
    int R = DisplayRow;
    // From the heading row, the search starts before the first column of the first row below it.
    if (R == 0) {
        if (!GetNextRow(0, false, false, R)) return false;
        C = 0;
    }
    return WalkCells(*this, C, R, EditableOnly, true, NewCol, NewRow);
}

bool TgxBaseGrid::GetPrevCell(int DisplayCol, int DisplayRow, bool EditableOnly, int& NewCol,
                              int& NewRow) {
    // The column may be one past the last, as WalkCells uses it, and a row past the end is treated
    // as the last row.
    if (DisplayCol > GetGridColCount() + 1 || DisplayRow < 0) return false;
    const int R = std::min(DisplayRow, RowCount() - 1);
    // Nothing lies before the heading row.
    if (R == 0) return false;
    return WalkCells(*this, DisplayCol, R, EditableOnly, false, NewCol, NewRow);
}

bool TgxBaseGrid::GetNextDownCell(int DisplayCol, int DisplayRow, bool EditableOnly,
                                  int& NewCol, int& NewRow) {
    return WalkColumn(*this, DisplayCol, DisplayRow, EditableOnly, true, NewCol, NewRow);
}

bool TgxBaseGrid::GetNextUpCell(int DisplayCol, int DisplayRow, bool EditableOnly, int& NewCol,
                                int& NewRow) {
    return WalkColumn(*this, DisplayCol, DisplayRow, EditableOnly, false, NewCol, NewRow);
}

int TgxBaseGrid::LeftMostScrollCol() const {
    int Col = 0;
    // This is the first shown column after the fixed ones, or 0 when there is none.
    return GetNextCol(FLastFixedCol, false, false, Col) ? Col : 0;
}

int TgxBaseGrid::TopMostScrollRow() const {
    int Row = 0;
    // With no shown row after the fixed ones, the first position past them is used.
    return GetNextRow(FLastFixedRow, false, false, Row) ? Row : FixedRows();
}

// ---- moves ------------------------------------------------------------------------------

namespace {

// After a move (or none): no buffered value, the in-place control and the
// focus frame back, and the change reported.
void ShowCurrentCellAgain(TgxBaseGrid& Grid) {
    // Both the moved path and the unmoved path of MoveToNewCol and MoveToNewRow end here.
    Grid.CurrentCell()->ClearBuffer();
    Grid.ShowGridControl();
    Grid.DrawCurrentFocusRect(false);
    Grid.CheckRowColChanged();
}

} // namespace

void TgxBaseGrid::MoveToNewCol(int DisplayCol, bool ClearFocus, bool SkipReadOnlyCols,
                               bool RowSelect) {
    int Target = 0;
    // Tries DisplayCol itself (the next column after DisplayCol-1), then the one before it, then
    // the leftmost column. Example: current at display 5 is deleted and two deleted columns lay to
    // its left, so 3 is asked for; if 3 is hidden, 4 or the one before 3 is taken.
    if (!GetNextCol(DisplayCol - 1, SkipReadOnlyCols, RowSelect, Target) &&
        !GetPrevCol(DisplayCol, SkipReadOnlyCols, RowSelect, Target))
        Target = LeftMostCol(false, false);
    // A result past the data columns falls back to 0.
    if (Target > GetGridColCount()) Target = 0;
    // Same display position and same data column means nothing moved; only the control and frame
    // come back.
    if (Target == Col() && GetDataCol(Target) == FPositionedDataCol) {
        ShowCurrentCellAgain(*this);
        return;
    }
    HideGridControl(true);
    if (ClearFocus) ClearCurrentFocusRect(false);
    SetCurrentPosition(Target, Row(), true, true);
    ShowCurrentCellAgain(*this);
}

void TgxBaseGrid::MoveToNewRow(int DisplayRow, bool ClearFocus, bool SkipReadOnlyRows,
                               bool RowSelect) {
    int Target = 0;
    bool Found = GetNextRow(DisplayRow - 1, SkipReadOnlyRows, RowSelect, Target);
    // A row that went out of use never hands the focus to the insertion row.
    if (Found && IsInsertRow(Target))
        Found = GetPrevRow(GetGridRowCount() + 1, SkipReadOnlyRows, RowSelect, Target);
    // Falls back to the row before DisplayRow, else 0.
    if (!Found && !GetPrevRow(DisplayRow, SkipReadOnlyRows, RowSelect, Target)) Target = 0;
    // The target is clamped so it never goes past the last data row, which keeps the insertion row
    // out.
    Target = std::min(Target, GetGridRowCount());
    if (Target == Row() && GetDataRow(Target) == FPositionedDataRow) {
        ShowCurrentCellAgain(*this);
        return;
    }
    HideGridControl(true);
    if (ClearFocus) ClearCurrentFocusRect(false);
    // The row bar is repainted for both the old row and the new row.
    CheckInvalidateCell(0, Row());
    SetCurrentPosition(Col(), Target, true, true);
    CheckInvalidateCell(0, Row());
    ShowCurrentCellAgain(*this);
}

void TgxBaseGrid::CheckRowColPos() {
    // The column is settled first, and the row call then uses the column it chose.
    MoveToNewCol(Col(), false, CanSkipReadOnly(), InRowSelectMode());
    MoveToNewRow(Row(), false, CanSkipReadOnly(), InRowSelectMode());
}

void TgxBaseGrid::SetNewCurrentCell(int DataCol, int DataRow) {
    const int DisplayCol = GetDisplayCol(DataCol);
    const int DisplayRow = GetDisplayRow(DataRow);
    // The display position is unchanged, but a data column or row may have moved onto it.
    if (DisplayCol == Col() && DisplayRow == Row()) {
        // Columns or rows were rearranged under the current position. A
        // grid not positioned yet has its first cell as it was made.
        const int KnownCol = FPositionedDataCol >= 0 ? FPositionedDataCol : DataCol;
        const int KnownRow = FPositionedDataRow >= 0 ? FPositionedDataRow : DataRow;
        // Only the recorded position is updated; no repaint is needed because the same display
        // cell stays current.
        if (GetDataCol(DisplayCol) != KnownCol || GetDataRow(DisplayRow) != KnownRow) {
            PositionCell(DisplayCol, DisplayRow);
            CheckRowColChanged();
        }
        return;
    }
    const int OldRow = Row();
    ClearCurrentFocusRect(false);
    SetCurrentPosition(DisplayCol, DisplayRow, true, true);
    DrawCurrentFocusRect(false);
    CheckRowColChanged();
    // The row bar mark moves with the row.
    if (Row() != OldRow) {
        CheckInvalidateCell(0, OldRow);
        CheckInvalidateCell(0, Row());
    }
}

void TgxBaseGrid::SetTopLeft(int ALeft, int ATop) {
    MoveTopLeft(ALeft, ATop);
}

bool TgxBaseGrid::IsFocused() const {
    if (Focused()) return true;
    // Any of the wrapped in-place controls counts as focus; an empty wrapper or a wrapper without
    // a control is skipped.
    for (const TgxCustomGridControl* Wrapper :
         {FEditControl.get(), FCheckControl.get(), FDefaultControls[0].get(),
          FDefaultControls[1].get()})
        if (Wrapper && Wrapper->Control() && Wrapper->Control()->Focused()) return true;
    return false;
}

void TgxBaseGrid::DrawInsert() {
    // The mark needs a window, the row bar, and at least one row besides the heading.
    if (!HandleAllocated() || !GetRowBarOn() || RowCount() < 2) return;
    const int DisplayRow = RowCount() - 1;
    const TRect Cell = CellRect(0, DisplayRow);
    if (Cell.Right <= Cell.Left || Cell.Bottom <= Cell.Top) return;
    // The mark is centred in the whole cell and cut by the window's edge,
    // as the cell's other pixels are: a row partly shown shows the mark
    // where scrolling it into view leaves it.
    const int CellWidth = std::max(0, ColWidths(0) - FVertLineWidth);
    const int CellHeight = std::max(0, RowHeights(DisplayRow) - FHorzLineWidth);
    TBitmap* Mark = GridBitmap(TgxGridBitmap::InsertRow);
    const int W = std::min(Mark->Width(), CellWidth);
    const int H = std::min(Mark->Height(), CellHeight);
    const int Left = Cell.Left + std::max(0, (CellWidth - W) / 2);
    const int Top = Cell.Top + std::max(0, (CellHeight - H) / 2);
    // The destination is clipped to the visible cell; the source rectangle starts at the bitmap's
    // corner, so the mark loses its right and bottom edges.
    const TRect Dest = Rect(Left, Top, std::min(Left + W, Cell.Right), std::min(Top + H, Cell.Bottom));
    if (Dest.Right <= Dest.Left || Dest.Bottom <= Dest.Top) return;
    const int DataRow = GetDataRow(DisplayRow);
    const bool Selected = DataRow >= 0 && IsRowSelected(DataRow);
    TCanvas* C = Canvas();
    const TCopyMode Saved = C->CopyMode();
    // Selected rows merge the mark with a different copy mode; the canvas mode is restored
    // afterwards.
    C->SetCopyMode(Selected ? cmMergePaint : cmMergeCopy);
    C->CopyRect(Dest, Mark->Canvas(), Rect(0, 0, Dest.Right - Dest.Left, Dest.Bottom - Dest.Top));
    C->SetCopyMode(Saved);
}

} // namespace grid
