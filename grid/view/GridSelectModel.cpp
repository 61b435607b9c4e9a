// The selection model: whole rows, whole columns or one block of cells, one
// kind at a time. Every change shows at once: exactly the cells whose state
// changes are drawn anew (see GridHighlight), and the changes are reported
// once per kind when the operation ends.
#include "grid/model/BaseGrid.h"
#include "grid/view/SelectionMarks.h"

#include <algorithm>
#include <utility>

namespace grid {

namespace {

const TRect NoClip{0, 0, 0, 0};

} // namespace

// ---- questions ------------------------------------------------------------------------------

bool TgxBaseGrid::IsCellSelected(int DisplayCol, int DisplayRow) const {
    // Indices outside the grid and the corner are never selected. Column 0, the row bar, shows the
    // row selection, and row 0, the heading, shows the column selection. A data cell counts as
    // selected when its column or its row is selected, or when a block is active and covers it.
    // Example: with rows {4} and block 2..3 by 5..6, cell (7,4) and cell (3,6) are selected, and
    // cell (7,6) is not.
    if (DisplayCol < 0 || DisplayCol >= ColCount() || DisplayRow < 0 || DisplayRow >= RowCount())
        return false;
    if (DisplayCol == 0 && DisplayRow == 0) return false;
    if (DisplayCol == 0) return FRowSelection.GetSelected(DisplayRow);
    if (DisplayRow == 0) return FColSelection.GetSelected(DisplayCol);
    return FColSelection.GetSelected(DisplayCol) || FRowSelection.GetSelected(DisplayRow) ||
           (FGridStatus == grCellSelect && CellInGridSelection(DisplayCol, DisplayRow));
}

bool TgxBaseGrid::CellSelected(int DisplayCol, int DisplayRow) const {
    // Each index goes through CheckIndex first; a failed check answers false without asking the
    // selection.
    if (!CheckIndex(itCol, DisplayCol, ColCount() - 1, 0)) return false;
    if (!CheckIndex(itRow, DisplayRow, RowCount() - 1, 0)) return false;
    return IsCellSelected(DisplayCol, DisplayRow);
}

bool TgxBaseGrid::CellInGridSelection(int DisplayCol, int DisplayRow) const {
    // A Left of 1 or more marks a live block, since DeleteRangeSelection sets it to zero. All four
    // bounds are inclusive.
    return FRange.Left >= 1 && DisplayCol >= FRange.Left && DisplayCol <= FRange.Right &&
           DisplayRow >= FRange.Top && DisplayRow <= FRange.Bottom;
}

bool TgxBaseGrid::RowRangeSelected(int From, int To) const {
    // Either order of bounds is accepted, and row 0 is skipped. Rows with no data row or hidden
    // rows do not count, so a range holding only such rows, or no rows, answers true.
    if (To < From) std::swap(From, To);
    for (int R = std::max(From, 1); R <= To && R < RowCount(); ++R) {
        const int DataRow = GetDataRow(R);
        if (DataRow >= 1 && IsRowVisible(DataRow) && !FRowSelection.GetSelected(R)) return false;
    }
    return true;
}

bool TgxBaseGrid::ColRangeSelected(int From, int To) const {
    if (To < From) std::swap(From, To);
    // Zero-width columns do not count, as hidden rows do not in RowRangeSelected.
    for (int C = std::max(From, 1); C <= To && C < ColCount(); ++C)
        if (ColWidths(C) > 0 && !FColSelection.GetSelected(C)) return false;
    return true;
}

bool TgxBaseGrid::RowRangeUnselected(int From, int To) const {
    return FRowSelection.RangeCount(From, To) == 0;
}

bool TgxBaseGrid::ColRangeUnselected(int From, int To) const {
    return FColSelection.RangeCount(From, To) == 0;
}

bool TgxBaseGrid::FixedRowsSelected() const {
    // Row 0 is the heading, so frozen data rows exist only when FixedRows is above 1. Only the
    // lowest selected row is tested. MouseSelectRows uses this to refuse row moving.
    return FixedRows() > 1 && FRowSelection.First() >= 1 && FRowSelection.First() < FixedRows();
}

bool TgxBaseGrid::FixedColsSelected() const {
    return FixedCols() > 1 && FColSelection.First() >= 1 && FColSelection.First() < FixedCols();
}

void TgxBaseGrid::SetSelectedRow(int DisplayRow, bool Selected) {
    FRowSelection.SetSelected(DisplayRow, Selected);
}

int TgxBaseGrid::CompareRowPos(int DisplayRow) const {
    // Answers the sign of DisplayRow minus the current row.
    return DisplayRow > Row() ? 1 : DisplayRow < Row() ? -1 : 0;
}

// ---- rows -----------------------------------------------------------------------------------

void TgxBaseGrid::SelectRows(int StartRow, int EndRow, bool Select) {
    // A call from code, so the change is reported as not made by the user.
    DoRowSelection(StartRow, EndRow, false, Select);
}

void TgxBaseGrid::DoRowSelection(int StartRow, int EndRow, bool ByUser, bool Select) {
    // Deselecting is refused in row-select mode, and whenever rows are not the active kind of
    // selection.
    if (FRowSelectMode == rsNone) return;
    if (!Select && InRowSelectMode()) return;
    if (StartRow > RowCount() - 1 || EndRow < 1) return;
    if (!Select && FGridStatus != grRowSelect) return;
    // Example: -5 .. 3 becomes 1 .. 3. In rsSingle mode that span is refused, while 2 .. 2 passes.
    StartRow = std::max(StartRow, 1);
    EndRow = std::min(EndRow, GetGridRowCount());
    if (EndRow < StartRow) return;
    if (Select && FRowSelectMode == rsSingle && EndRow > StartRow) return;
    // The editor must be closed before anything changes; a refusal leaves the selection as it was.
    if (!CheckEndEdit(-1, -1, ByUser)) return;
    HideGridControl(true);
    ClearCurrentFocusRect(false);
    // In single mode, selecting another row also moves the current row there. The old current
    // row's mark is taken off first, so only one row stays selected.
    const bool SingleMove = Select && FRowSelectMode == rsSingle && StartRow != Row();
    if (SingleMove && FRowSelection.Count() > 0 && FRowSelection.GetSelected(Row())) {
        InvertRow(Row(), false);
        DeleteRowSelection(Row(), Row());
    }
    DeleteSelections({grColSelect, grCellSelect}, false);
    InvertRowSelection(StartRow, EndRow, Select);
    // Reported again after the move and CheckRowSelection, since these may change the selection
    // once more.
    SelectionsChanged(ByUser);
    if (SingleMove) SetCurrentPositionAndDraw(Col(), StartRow, true, true);
    ShowGridControl();
    DrawCurrentFocusRect(false);
    CheckRowColChanged();
    CheckRowSelection();
    SelectionsChanged(ByUser);
    GridStatusChanged();
    ShowColouredChange(*this);
}

void TgxBaseGrid::InvertRowSelection(int StartRow, int EndRow, bool Select) {
    if (EndRow < StartRow) return;
    // Without a window handle LastShown is -1 and every row is only marked.
    const int FirstShown = std::max(TopRow(), FixedRows());
    const int LastShown = HandleAllocated() ? MaxVisibleRow() : -1;
    auto MarkOnly = [&](int From, int To) {
        if (From > To) return;
        if (Select)
            AddRowSelection(From, To);
        else
            DeleteRowSelection(From, To);
    };
    // Rows off screen are only marked; rows on screen are marked and drawn
    // where their state changes.
    auto MarkAndDraw = [&](int From, int To) {
        for (int R = From; R <= To; ++R)
            MarkRow(*this, R, Select);
    };
    // Splits the span into frozen rows (drawn), rows scrolled out above (marked), visible rows
    // (drawn) and rows below the view (marked). Example: FixedRows 2, TopRow 10, MaxVisibleRow 20,
    // span 1..30 gives draw 1, mark 2..9, draw 10..20, mark 21..30.
    if (LastShown < 1) {
        MarkOnly(StartRow, EndRow);
        return;
    }
    MarkAndDraw(StartRow, std::min(EndRow, FixedRows() - 1));
    MarkOnly(std::max(StartRow, FixedRows()), std::min(EndRow, FirstShown - 1));
    MarkAndDraw(std::max(StartRow, FirstShown), std::min(EndRow, LastShown));
    MarkOnly(std::max(StartRow, LastShown + 1), EndRow);
}

// ---- columns --------------------------------------------------------------------------------

void TgxBaseGrid::SelectCols(int StartCol, int EndCol, bool Select) {
    // Follows DoRowSelection but without a single-selection limit. Every column in the span goes
    // through MarkCol one by one.
    if (FColSelectMode == csNone) return;
    if (StartCol > ColCount() - 1 || EndCol < 1) return;
    if (!Select && FGridStatus != grColSelect) return;
    StartCol = std::max(StartCol, 1);
    EndCol = std::min(EndCol, ColCount() - 1);
    if (!CheckEndEdit(-1, -1, false)) return;
    HideGridControl(true);
    DeleteSelections({grRowSelect, grCellSelect}, false);
    SelectionsChanged(false);
    for (int C = StartCol; C <= EndCol; ++C)
        MarkCol(*this, C, Select);
    ShowGridControl();
    CheckRowSelection();
    SelectionsChanged(false);
    GridStatusChanged();
    ShowColouredChange(*this);
}

// ---- cell ranges ----------------------------------------------------------------------------

void TgxBaseGrid::SelectCells(int StartCol, int StartRow, int EndCol, int EndRow) {
    if (EndCol < StartCol) std::swap(StartCol, EndCol);
    if (EndRow < StartRow) std::swap(StartRow, EndRow);
    // Either corner order is accepted. A block wholly outside the data cells is ignored.
    if (EndCol < 1 || StartCol >= ColCount() || EndRow < 1 || StartRow >= RowCount()) return;
    // The row bar, the heading and what lies past the last cell hold no
    // cells: the block is what it covers of the grid's cells.
    StartCol = std::max(StartCol, 1);
    StartRow = std::max(StartRow, 1);
    EndCol = std::min(EndCol, ColCount() - 1);
    // Insertion rows at the bottom are left out of the block.
    EndRow = std::min(EndRow, RowCount() - 1 - InsertionRows());
    if (EndCol < StartCol || EndRow < StartRow) return;
    if (!CheckEndEdit(-1, -1, false)) return;
    HideGridControl(true);
    DeleteSelections({grColSelect, grRowSelect}, false);
    SelectionsChanged(false);
    const TRect New{StartCol, StartRow, EndCol, EndRow};
    // A block kept from an earlier cell selection stays as the old range, so only the difference
    // is drawn. Coming from another kind, the old range is emptied and the whole new block is
    // drawn.
    if (FGridStatus != grCellSelect) FRange = TRect{0, 0, 0, 0};
    FGridStatus = grCellSelect;
    // Only the cells that join or leave the block are drawn.
    InvertNewRangeSelecting(New);
    FRange = New;
    // Through ChangeCellSelection a later Shift press grows the block from this top-left corner.
    FRangeAnchor = TGridCoord{StartCol, StartRow};
    SetSelectChanged(stCellSelect);
    SelectionsChanged(false);
    GridStatusChanged();
    ShowColouredChange(*this);
}

void TgxBaseGrid::StartCellSelection(int DisplayCol, int DisplayRow) {
    const TRect Cell{DisplayCol, DisplayRow, DisplayCol, DisplayRow};
    // With a live block only the difference to the single cell is drawn. Otherwise SelectNone
    // clears every selection and moves to the cell, and the cell is drawn from an empty old range.
    if (FGridStatus == grCellSelect && FRange.Left >= 1) {
        if (DisplayCol != Col() || DisplayRow != Row())
            SetCurrentPositionAndDraw(DisplayCol, DisplayRow, true, true);
        InvertNewRangeSelecting(Cell);
    } else {
        HideGridControl(true);
        int C = DisplayCol;
        int R = DisplayRow;
        SelectNone(C, R);
        FGridStatus = grCellSelect;
        FRange = TRect{0, 0, 0, 0};
        InvertNewRangeSelecting(Cell);
    }
    FGridStatus = grCellSelect;
    FRange = Cell;
    FRangeAnchor = TGridCoord{DisplayCol, DisplayRow};
    CheckInvalidateCell(DisplayCol, DisplayRow);
    CheckRowColChanged();
    SetSelectChanged(stCellSelect);
    SelectionsChanged(true);
}

// Grows the block from the anchor to the given cell.
void TgxBaseGrid::ChangeCellSelection(int DisplayCol, int DisplayRow) {
    if (FGridStatus != grCellSelect || FRange.Left < 1) return;
    // Frozen cells are outside the block unless FSelectFixed allows them.
    const int FirstCol = FSelectFixed ? 1 : std::max(FixedCols(), 1);
    const int FirstRow = FSelectFixed ? 1 : std::max(FixedRows(), 1);
    DisplayCol = std::clamp(DisplayCol, FirstCol, std::max(ColCount() - 1, FirstCol));
    DisplayRow = std::max(DisplayRow, FirstRow);
    // The append row is never part of a block: the target steps back one row, and the press does
    // nothing if that would pass the first allowed row.
    if (IsAppendRow(DisplayRow)) {
        if (DisplayRow - 1 < FirstRow) return;
        --DisplayRow;
    }
    DisplayRow = std::min(DisplayRow, std::max(RowCount() - 1, FirstRow));
    // Example: anchor (3,5), target (1,8) gives Left 1, Top 5, Right 3, Bottom 8.
    const TRect New{std::min(DisplayCol, FRangeAnchor.X), std::min(DisplayRow, FRangeAnchor.Y),
                    std::max(DisplayCol, FRangeAnchor.X), std::max(DisplayRow, FRangeAnchor.Y)};
    // Only a block that really changed is redrawn and flagged; SelectionsChanged is called either
    // way.
    if (New.Left != FRange.Left || New.Top != FRange.Top || New.Right != FRange.Right ||
        New.Bottom != FRange.Bottom) {
        InvertNewRangeSelecting(New);
        FRange = New;
        SetSelectChanged(stCellSelect);
    }
    SelectionsChanged(true);
}

void TgxBaseGrid::DeleteRangeSelection() {
    // A change is flagged only when a block existed. Neither FGridStatus nor the screen is
    // touched.
    if (FRange.Left >= 1) SetSelectChanged(stCellSelect);
    FRange = TRect{0, 0, 0, 0};
    FRangeAnchor = TGridCoord{0, 0};
}

// A deleted column (row) takes the range's side with it; a range left
// without columns (rows) is gone.
void TgxBaseGrid::DeleteSelectedCellsCol(int DisplayCol) {
    // Example with block columns 2..5: deleting column 1 gives 1..4, deleting column 3 gives 2..4,
    // and deleting column 7 changes nothing. Deleting column 2 of block 2..2 leaves Right 1 below
    // Left 2, so the block is gone and the status returns to normal.
    if (FRange.Left < 1 || DisplayCol > FRange.Right) return;
    if (DisplayCol < FRange.Left) --FRange.Left;
    --FRange.Right;
    if (FRangeAnchor.X > DisplayCol) --FRangeAnchor.X;
    SetSelectChanged(stCellSelect);
    if (FRange.Right < FRange.Left || FRange.Right < 1) {
        DeleteRangeSelection();
        if (FGridStatus == grCellSelect) FGridStatus = grNormal;
        return;
    }
    // An anchor on the deleted column moves onto the block's nearest one:
    // the block grows from there.
    FRangeAnchor.X = std::clamp(FRangeAnchor.X, FRange.Left, FRange.Right);
}

void TgxBaseGrid::DeleteSelectedCellsRow(int DisplayRow) {
    // As for columns. Example: rows 4..6 lose row 2 and become 3..5.
    if (FRange.Top < 1 || DisplayRow > FRange.Bottom) return;
    if (DisplayRow < FRange.Top) --FRange.Top;
    --FRange.Bottom;
    if (FRangeAnchor.Y > DisplayRow) --FRangeAnchor.Y;
    SetSelectChanged(stCellSelect);
    if (FRange.Bottom < FRange.Top || FRange.Bottom < 1) {
        DeleteRangeSelection();
        if (FGridStatus == grCellSelect) FGridStatus = grNormal;
        return;
    }
    FRangeAnchor.Y = std::clamp(FRangeAnchor.Y, FRange.Top, FRange.Bottom);
}

// A hidden column (row) at a side of the range moves that side inward past
// the hidden ones.
void TgxBaseGrid::CheckSelectedCellsCol(int DisplayCol) {
    // A column counts as hidden when it has no data column or no width. Only a side that lies on
    // the given column moves, and hidden columns inside the block stay in it. If every column is
    // hidden, Left passes Right and ForgetEmptiedRange drops the block.
    if (FRange.Left < 1) return;
    auto Hidden = [this](int C) {
        const int DataCol = GetDataCol(C);
        return DataCol < 1 || ColWidths(C) <= 0;
    };
    const bool AtSide = DisplayCol == FRange.Left || DisplayCol == FRange.Right;
    if (DisplayCol == FRange.Left)
        while (FRange.Left <= FRange.Right && Hidden(FRange.Left))
            ++FRange.Left;
    if (DisplayCol == FRange.Right)
        while (FRange.Right >= FRange.Left && Hidden(FRange.Right))
            --FRange.Right;
    if (AtSide) SetSelectChanged(stCellSelect);
    // An anchor left on the hidden edge moves with it onto the block.
    if (FRange.Left <= FRange.Right)
        FRangeAnchor.X = std::clamp(FRangeAnchor.X, FRange.Left, FRange.Right);
    ForgetEmptiedRange();
}

void TgxBaseGrid::ForgetEmptiedRange() {
    // A block whose sides crossed is deleted, and a cell-select status falls back to normal.
    if (FRange.Left <= FRange.Right && FRange.Top <= FRange.Bottom) return;
    DeleteRangeSelection();
    if (FGridStatus == grCellSelect) FGridStatus = grNormal;
}

void TgxBaseGrid::CheckSelectedCellsRow(int DisplayRow) {
    if (FRange.Top < 1) return;
    // A row counts as hidden when it has no data row or IsRowVisible denies it.
    auto Hidden = [this](int R) {
        const int DataRow = GetDataRow(R);
        return DataRow < 1 || !IsRowVisible(DataRow);
    };
    const bool AtSide = DisplayRow == FRange.Top || DisplayRow == FRange.Bottom;
    if (DisplayRow == FRange.Top)
        while (FRange.Top <= FRange.Bottom && Hidden(FRange.Top))
            ++FRange.Top;
    if (DisplayRow == FRange.Bottom)
        while (FRange.Bottom >= FRange.Top && Hidden(FRange.Bottom))
            --FRange.Bottom;
    if (AtSide) SetSelectChanged(stCellSelect);
    if (FRange.Top <= FRange.Bottom)
        FRangeAnchor.Y = std::clamp(FRangeAnchor.Y, FRange.Top, FRange.Bottom);
    ForgetEmptiedRange();
}

// ---- removing ------------------------------------------------------------------------------

void TgxBaseGrid::DeleteSelections(SmallSet<TgxGridStatus> Kinds, bool Update) {
    // An empty Kinds set means every kind. A non-empty set acts only when the active kind is one
    // of its members, so asking to remove rows while a block is active does nothing. When the call
    // acts, the status always ends as grNormal.
    if (!Kinds.Empty() && !Kinds.Contains(FGridStatus)) return;
    if (FRowSelection.Count() > 0 && (Kinds.Empty() || Kinds.Contains(grRowSelect))) {
        if (HandleAllocated()) {
            const int Last = MaxVisibleRow();
            // Only frozen rows and rows from TopRow up to the last visible row are inverted back
            // on screen; every selected row is then cleared.
            for (int R = FRowSelection.First(); R != -1 && R <= Last; R = FRowSelection.Next(R))
                if (R < FixedRows() || R >= TopRow()) InvertRow(R, false);
        }
        DeleteAllRowSelection();
    }
    if (FColSelection.Count() > 0 && (Kinds.Empty() || Kinds.Contains(grColSelect))) {
        if (HandleAllocated()) {
            const int Last = MaxVisibleCol();
            for (int C = FColSelection.First(); C != -1 && C <= Last; C = FColSelection.Next(C))
                if (C < FixedCols() || C >= LeftCol()) InvertCol(C, ivBoth, nullptr, false);
        }
        DeleteAllColSelection();
    }
    if (FGridStatus == grCellSelect && (Kinds.Empty() || Kinds.Contains(grCellSelect))) {
        // The block is inverted back before it is forgotten. Across the three kinds this restores
        // the screen without a full repaint unless Update asks for one.
        if (FRange.Left >= 1)
            InvertRange(FRange.Left, FRange.Top, nullptr, false, NoClip, FRange.Bottom,
                        FRange.Right);
        DeleteRangeSelection();
    }
    if (Update) InvalidateGridNow();
    FGridStatus = grNormal;
}

void TgxBaseGrid::AdjustSelection(TgxSelectType Keep) {
    // Removes the active kind of selection when it differs from the kind to keep; a grid without a
    // selection is left alone.
    switch (FGridStatus) {
    case grRowSelect:
        if (Keep != stRowSelect) DeleteSelections({grRowSelect}, false);
        break;
    case grColSelect:
        if (Keep != stColSelect) DeleteSelections({grColSelect}, false);
        break;
    case grCellSelect:
        if (Keep != stCellSelect) DeleteSelections({grCellSelect}, false);
        break;
    default:
        break;
    }
}

void TgxBaseGrid::ResetSelection() {
    if (FGridStatus == grNormal) return;
    // Outside a list box, or without row selection, SelectNone clears everything at the current
    // position.
    if (FGridMode != gmListBox || FRowSelectMode == rsNone) {
        int C = Col();
        int R = Row();
        SelectNone(C, R);
        FGridStatus = grNormal;
    } else {
        // A single-row list box keeps its current row selected: columns
        // and a block go, and the row comes back.
        if (InRowSelectMode())
            DeleteSelections({grColSelect, grCellSelect}, false);
        else
            DeleteSelections({}, false);
        CheckRowSelection();
    }
    ShowGridControl();
    DrawCurrentFocusRect(false);
    SelectionsChanged(false);
    GridStatusChanged();
    ShowColouredChange(*this);
}

// Selects every row the keyboard way, which works only in rsMulti mode.
void TgxBaseGrid::SelectAll() {
    MDSelectAll(false);
}

} // namespace grid
