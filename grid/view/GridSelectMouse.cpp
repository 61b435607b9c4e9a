// What a press of the mouse does to the selection and the current cell: in
// the row bar, on a heading, in the corner, at a cell's range strip or on a
// plain cell, with Shift and Ctrl; and the start of moving rows and columns.
#include "grid/model/BaseGrid.h"
#include "grid/foundation/ExtentSums.h"
#include "grid/view/SelectionMarks.h"
#include "platform/gui/Blit.h"

#include <algorithm>

namespace grid {

namespace {

// True for the left button with neither Shift nor Ctrl held.
bool PlainLeft(TShiftState Shift) {
    return Shift.Contains(ssLeft) && !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl);
}

} // namespace

bool TgxBaseGrid::CanSelect(int DisplayCol, int DisplayRow) const {
    // The value -1 means the index is not tested. Index 0, the bar or heading, always passes.
    // Example: with FixedCols 3, columns 1 and 2 are refused unless FSelectFixed is set.
    if (FSelectFixed) return true;
    if (DisplayCol != -1 && DisplayCol >= 1 && DisplayCol < FixedCols()) return false;
    if (DisplayRow != -1 && DisplayRow >= 1 && DisplayRow < FixedRows()) return false;
    return true;
}

// ---- rows -----------------------------------------------------------------------------------

void TgxBaseGrid::MDRowSelect(TShiftState Shift, int X, int DisplayRow, int DisplayCol, int Y) {
    (void)X;
    (void)DisplayCol;
    // A press in the row bar. In single or multi row selection the rows change. In other modes the
    // press only moves the current row, and may start moving it.
    if (!CanSelect(-1, DisplayRow) || !CanMoveToPos(Col(), DisplayRow)) return;
    if (FRowSelectMode == rsSingle || FRowSelectMode == rsMulti) {
        // Pressing the current row when it is already selected does not end the edit.
        if (!(DisplayRow == Row() && FRowSelection.GetSelected(DisplayRow))) {
            if (!CheckEndEdit(GetDataCol(Col()), GetDataRow(DisplayRow), true)) return;
            // Ending the edit may have moved rows.
            int Again = -1;
            if (RowFromY(Y, Again) && Again >= 1) DisplayRow = Again;
        }
        MouseSelectRows(Shift, DisplayRow);
        // A Shift press leaves the last added row alone, so the next Shift press still extends
        // from the same row.
        if (!Shift.Contains(ssShift)) SetLastAddedRow(DisplayRow);
    } else if (DisplayRow != Row()) {
        if (!CheckEndEdit(GetDataCol(Col()), GetDataRow(DisplayRow), true)) return;
        HideGridControl(true);
        SetCurrentPositionAndDraw(Col(), DisplayRow, true, true);
        if (FRowMoving && !IsAppendRow(DisplayRow)) {
            StartRowMoving(DisplayRow);
        } else {
            ShowGridControl();
            DrawCurrentFocusRect(false);
        }
    } else if (FRowMoving && !IsAppendRow(DisplayRow)) {
        StartRowMoving(DisplayRow);
    }
    CheckRowColChanged();
    SelectionsChanged(true);
    ShowColouredChange(*this);
}

void TgxBaseGrid::MouseSelectRows(TShiftState Shift, int DisplayRow) {
    // A plain press on a selected row, with row moving on, starts a move instead of changing the
    // selection. This is refused on the append row or when frozen rows are selected.
    if (PlainLeft(Shift) && FRowSelection.GetSelected(DisplayRow) && FRowMoving &&
        !IsAppendRow(DisplayRow) && !FixedRowsSelected()) {
        StartRowMoving(DisplayRow);
        return;
    }
    if (FRowSelectMode != rsSingle && FRowSelectMode != rsMulti) return;
    HideGridControl(true);
    if (!IsAppendRow(DisplayRow)) SetMouseStatus(msRowSelect);
    DeleteSelections({grColSelect}, false);
    ClearCurrentFocusRect(false);
    SelectionsChanged(true);
    const bool Shifted = Shift.Contains(ssShift);
    const bool Ctrl = Shift.Contains(ssCtrl);
    // With no rows selected, or in single mode, Ctrl toggles only in multi mode outside row-select
    // mode; otherwise a left press selects. With rows selected, Shift+Ctrl, Shift, Ctrl and plain
    // presses each go to their own handler.
    if (FRowSelection.Count() == 0 || FRowSelectMode == rsSingle) {
        if (Ctrl && FRowSelectMode == rsMulti && !InRowSelectMode())
            SelectRowCtrlMouseDown(DisplayRow);
        else if (Shift.Contains(ssLeft))
            SelectRowMouseDown(DisplayRow);
    } else if (Shifted && Ctrl) {
        SelectRowShiftCtrlMouseDown(DisplayRow);
    } else if (Shifted) {
        SelectRowShiftMouseDown(DisplayRow);
    } else if (Ctrl) {
        SelectRowCtrlMouseDown(DisplayRow);
    } else if (Shift.Contains(ssLeft)) {
        SelectRowMouseDown(DisplayRow);
    }
    // A drag from here runs from the current row to the row under the mouse.
    FRowSelectEnd = Row();
    // This copy of the selection is the state that a drag from here changes.
    FDragStartSelection.Assign(FRowSelection);
    DrawCurrentFocusRect(false);
}

void TgxBaseGrid::SelectRowMouseDown(int DisplayRow) {
    // The press sets the Shift anchor. On the append row every selection is cleared and the
    // current cell moves there.
    SetSelectionStartRow(DisplayRow);
    if (IsAppendRow(DisplayRow)) {
        int C = Col();
        int R = DisplayRow;
        SelectNone(C, R);
        return;
    }
    const bool Selected = FRowSelection.GetSelected(DisplayRow);
    // On the selected current row, every other row is unselected. On another selected row, that
    // row becomes the only one and current. On an unselected row, SetNewSelectedRow selects it
    // alone.
    if (Selected && DisplayRow == Row())
        UnselectRowsBut(*this, DisplayRow);
    else if (Selected)
        SelectSingleRow(DisplayRow, false);
    else
        SetNewSelectedRow(DisplayRow);
}

void TgxBaseGrid::SelectRowCtrlMouseDown(int DisplayRow) {
    if (IsAppendRow(DisplayRow)) return;
    SetSelectionStartRow(DisplayRow);
    const bool Selected = FRowSelection.GetSelected(DisplayRow);
    // In row-select mode the current row cannot be toggled off. In single mode a Ctrl press on
    // another row acts as a plain press.
    if (InRowSelectMode() && DisplayRow == Row() && Selected) return;
    if (FRowSelectMode == rsSingle && DisplayRow != Row()) {
        SelectRowMouseDown(DisplayRow);
        return;
    }
    // Rows replace a block.
    DeleteSelections({grCellSelect}, false);
    MarkRow(*this, DisplayRow, !Selected);
    if (DisplayRow != Row()) SetCurrentPositionAndDraw(Col(), DisplayRow, true, true);
}

void TgxBaseGrid::SelectRowShiftMouseDown(int DisplayRow) {
    if (IsAppendRow(DisplayRow)) return;
    const int Anchor = SelectionStartRownr();
    // With a selected anchor the selection becomes exactly the span from the anchor to the pressed
    // row. Example: anchor 4, selected {2,4,9}, press on 7: rows 2 and 9 go, and 4..7 are
    // selected. Without one, rows are cleared and only the current row moves.
    if (Anchor >= 1 && FRowSelection.GetSelected(Anchor)) {
        const int Lo = std::min(Anchor, DisplayRow);
        const int Hi = std::max(Anchor, DisplayRow);
        for (int R = FRowSelection.First(); R != -1;) {
            // The next row is fetched before the current one is removed, so the walk survives the
            // deletion.
            const int Next = FRowSelection.Next(R);
            if (R < Lo || R > Hi) {
                InvertRow(R, false);
                DeleteRowSelection(R, R);
            }
            R = Next;
        }
        InvertRowSelection(Lo, Hi, true);
    } else {
        DeleteSelections({grRowSelect}, false);
    }
    if (DisplayRow != Row()) SetCurrentPositionAndDraw(Col(), DisplayRow, true, true);
    if (FRowSelection.Count() > 0) FGridStatus = grRowSelect;
}

void TgxBaseGrid::SelectRowShiftCtrlMouseDown(int DisplayRow) {
    if (IsAppendRow(DisplayRow)) return;
    // The anchor's own state spreads over the span: a selected anchor selects the span and an
    // unselected one clears it. Rows outside the span keep their state, and the pressed row
    // becomes the new anchor.
    const int Anchor = std::max(SelectionStartRownr(), 1);
    const int Lo = std::min(Anchor, DisplayRow);
    const int Hi = std::max(Anchor, DisplayRow);
    InvertRowSelection(Lo, Hi, FRowSelection.GetSelected(Anchor));
    if (DisplayRow != Row()) SetCurrentPositionAndDraw(Col(), DisplayRow, true, true);
    SetSelectionStartRow(DisplayRow);
}

void TgxBaseGrid::SelectSingleRow(int DisplayRow, bool NoDrawing) {
    if (RowCount() < 2) return;
    // An index outside the data rows falls back to row 1.
    if (DisplayRow < 1 || DisplayRow >= RowCount()) DisplayRow = 1;
    // With NoDrawing, rows are queued for repaint through CheckInvalidateRow instead of being
    // inverted at once.
    if (NoDrawing) {
        for (int R = FRowSelection.First(); R != -1; R = FRowSelection.Next(R))
            CheckInvalidateRow(R);
        DeleteAllRowSelection();
        AddRowSelection(DisplayRow, DisplayRow);
        CheckInvalidateRow(DisplayRow);
    } else {
        UnselectRowsBut(*this, DisplayRow);
        MarkRow(*this, DisplayRow, true);
    }
    if (DisplayRow != Row()) SetCurrentPositionAndDraw(Col(), DisplayRow, true, true);
}

void TgxBaseGrid::SetNewSelectedRow(int DisplayRow) {
    DeleteSelections({grCellSelect}, false);
    UnselectRowsBut(*this, DisplayRow);
    AddRowSelection(DisplayRow, DisplayRow);
    // The row is inverted only when AddRowSelection actually marked it.
    if (FRowSelection.GetSelected(DisplayRow)) InvertRow(DisplayRow, true);
    if (DisplayRow != Row()) SetCurrentPositionAndDraw(Col(), DisplayRow, true, true);
}

void TgxBaseGrid::CheckRowSelection(bool NoDrawing) {
    if (!InRowSelectMode()) return;
    // Columns or a block selected stand in for the row until they go.
    if (FGridStatus == grColSelect || FGridStatus == grCellSelect) return;
    if (FRowSelection.Count() == 0 || !FRowSelection.GetSelected(Row())) {
        SelectSingleRow(Row(), NoDrawing);
        if (!NoDrawing) ShowColouredChange(*this);
    }
}

// ---- columns --------------------------------------------------------------------------------

void TgxBaseGrid::MDColSelect(TShiftState Shift, int X, int DisplayRow, int DisplayCol, int Y) {
    (void)DisplayRow;
    // A press on a column heading. Without multi selection or column moving it is treated as a
    // plain press on that column in the current row.
    if (!CanSelect(DisplayCol, -1)) return;
    FMouseDownCol = DisplayCol;
    if (FColSelectMode == csMulti || FColMoving) {
        if (!CheckEndEdit(GetDataCol(DisplayCol), GetDataRow(Row()), true)) return;
        MouseSelectCols(Shift, DisplayCol);
        ShowColouredChange(*this);
    } else {
        MDSelectNone(Shift, X, Row(), DisplayCol, Y);
    }
}

void TgxBaseGrid::MouseSelectCols(TShiftState Shift, int DisplayCol) {
    // A plain click on a selected column picks it up to move it; without
    // column moving it is a click like any other.
    if (((PlainLeft(Shift) && FColSelection.GetSelected(DisplayCol)) ||
         FColSelectMode == csNone) &&
        FColMoving && !FixedColsSelected()) {
        StartColMoving(DisplayCol);
        return;
    }
    // Past the move check, only multi mode changes the column selection.
    if (FColSelectMode != csMulti) return;
    HideGridControl(true);
    SetMouseStatus(msColSelect);
    DeleteSelections({grRowSelect}, false);
    ClearCurrentFocusRect(false);
    SelectionsChanged(true);
    const bool Shifted = Shift.Contains(ssShift) && FColSelectMode == csMulti;
    const bool Ctrl = Shift.Contains(ssCtrl) && FColSelectMode == csMulti;
    if (FColSelection.Count() == 0)
        SelectColMouseDown(DisplayCol);
    else if (Shifted && Ctrl)
        SelectColShiftCtrlMouseDown(DisplayCol);
    else if (Shifted)
        SelectColShiftMouseDown(DisplayCol);
    else if (Ctrl)
        SelectColCtrlMouseDown(DisplayCol);
    else
        SelectColMouseDown(DisplayCol);
    // The current column and a copy of the selection are the starting state of a drag from here.
    FColSelectEnd = Col();
    FDragStartSelection.Assign(FColSelection);
    DrawCurrentFocusRect(false);
}

namespace {

// The selected columns outside Lo .. Hi go plain.
void UnselectColsOutside(TgxBaseGrid& G, int Lo, int Hi) {
    // The next column is fetched before MarkCol may take the current one out.
    TgxSelection& Sel = G.ColSelection();
    for (int C = Sel.First(); C != -1;) {
        const int Next = Sel.Next(C);
        if (C < Lo || C > Hi) MarkCol(G, C, false);
        C = Next;
    }
}

} // namespace

void TgxBaseGrid::SelectColMouseDown(int DisplayCol) {
    // A selected column stays and the others go. With a block active, the block goes and the
    // column is selected. Otherwise the column replaces the columns that were selected.
    if (FColSelection.GetSelected(DisplayCol)) {
        UnselectColsOutside(*this, DisplayCol, DisplayCol);
    } else if (FGridStatus == grCellSelect) {
        DeleteSelections({grCellSelect}, false);
        MarkCol(*this, DisplayCol, true);
    } else {
        UnselectColsOutside(*this, DisplayCol, DisplayCol);
        MarkCol(*this, DisplayCol, true);
    }
    if (DisplayCol != Col()) SetCurrentPositionAndDraw(DisplayCol, Row(), true, true);
}

void TgxBaseGrid::SelectColCtrlMouseDown(int DisplayCol) {
    MarkCol(*this, DisplayCol, !FColSelection.GetSelected(DisplayCol));
    if (DisplayCol != Col()) SetCurrentPositionAndDraw(DisplayCol, Row(), true, true);
}

void TgxBaseGrid::SelectColShiftMouseDown(int DisplayCol) {
    // The current column is the anchor. If it is selected, the selection becomes exactly the span
    // from it to the pressed column, and the current column stays. If not, every column is
    // unselected and the current cell moves.
    if (FColSelection.GetSelected(Col())) {
        const int Lo = std::min(Col(), DisplayCol);
        const int Hi = std::max(Col(), DisplayCol);
        UnselectColsOutside(*this, Lo, Hi);
        for (int C = Lo; C <= Hi; ++C)
            MarkCol(*this, C, true);
    } else {
        DeleteSelections({grColSelect}, false);
        if (DisplayCol != Col()) SetCurrentPositionAndDraw(DisplayCol, Row(), true, true);
    }
}

void TgxBaseGrid::SelectColShiftCtrlMouseDown(int DisplayCol) {
    // The current column's state spreads over the span, and the current cell stays. Only when the
    // span is already fully selected does the current cell move to the pressed column.
    const int Lo = std::min(Col(), DisplayCol);
    const int Hi = std::max(Col(), DisplayCol);
    if (FColSelection.GetSelected(Col())) {
        if (ColRangeSelected(Lo, Hi)) {
            if (DisplayCol != Col()) SetCurrentPositionAndDraw(DisplayCol, Row(), true, true);
            return;
        }
        for (int C = Lo; C <= Hi; ++C)
            MarkCol(*this, C, true);
    } else {
        for (int C = Lo; C <= Hi; ++C)
            MarkCol(*this, C, false);
    }
}

// ---- ranges, plain clicks and the corner ------------------------------------------------------

void TgxBaseGrid::MDRangeSelecting(TShiftState Shift, int X, int DisplayRow, int DisplayCol,
                                   int Y) {
    // A press on a cell's range strip. On the append row it acts as a plain press.
    if (!CanSelect(DisplayCol, DisplayRow)) return;
    if (!CheckEndEdit(GetDataCol(DisplayCol), GetDataRow(DisplayRow), true)) return;
    if (IsAppendRow(DisplayRow)) {
        MDSelectNone(Shift, X, DisplayRow, DisplayCol, Y);
        return;
    }
    SetMouseStatus(msCellSelect);
    const TRect Cell{DisplayCol, DisplayRow, DisplayCol, DisplayRow};
    const bool HasRange = FGridStatus == grCellSelect && FRange.Left >= 1;
    // Shift with a live block grows it. Otherwise a new one-cell block starts, unless the press
    // repeats the existing one-cell block with the same anchor.
    if (Shift.Contains(ssShift) && HasRange) {
        ChangeCellSelection(DisplayCol, DisplayRow);
    } else if (!(HasRange && FRange.Left == Cell.Left && FRange.Top == Cell.Top &&
                 FRange.Right == Cell.Right && FRange.Bottom == Cell.Bottom &&
                 FRangeAnchor == TGridCoord{DisplayCol, DisplayRow})) {
        StartCellSelection(DisplayCol, DisplayRow);
    }
    SelectionsChanged(true);
    ShowColouredChange(*this);
}

void TgxBaseGrid::MDSelectNone(TShiftState Shift, int X, int DisplayRow, int DisplayCol, int Y) {
    if (!CanMoveToPos(DisplayCol, DisplayRow)) return;
    // Everything runs inside the lambda handed to ReportPressAfter.
    const auto Press = [&] {
        // In a list box, a left press with row selection on is a row press. Otherwise the press
        // moves the current cell, clears the selection and lets CheckRowSelection put back the
        // current row.
        if (FGridMode == gmListBox) {
            if ((FRowSelectMode == rsSingle || FRowSelectMode == rsMulti) &&
                Shift.Contains(ssLeft)) {
                MDRowSelect(Shift, X, DisplayRow, DisplayCol, Y);
            } else {
                int C = DisplayCol;
                int R = DisplayRow;
                SelectNone(C, R);
                CheckRowSelection();
            }
            ShowColouredChange(*this);
            return;
        }
        // A read-only frozen cell that may not be selected takes no click.
        if (!CanSelect(DisplayCol, DisplayRow) &&
            CellIsReadOnly(GetDataCol(DisplayCol), GetDataRow(DisplayRow)))
            return;
        if (!CheckEndEdit(GetDataCol(DisplayCol), GetDataRow(DisplayRow), true)) return;
        int R = -1;
        // The row is taken again from Y, because ending the edit may have moved rows; the current
        // row is the fallback.
        if (!RowFromY(Y, R) || R < 1) R = Row();
        const bool OnCurrent = DisplayCol == Col() && R == Row();
        const bool Moves = !OnCurrent || FGridStatus != grNormal;
        const bool Left = Shift.Contains(ssLeft);
        if (Moves) HideGridControl(true);
        // A left click on the current cell asks for its editor, except on a
        // list-style drop-down, which opens from its button.
        TgxDropDownStyle Style = ddDropDown;
        // Style starts as ddDropDown and is read back after GiveCellButton.
        const TgxButtonType Button = GiveCellButton(GetDataCol(DisplayCol), GetDataRow(R), Style);
        const bool ListStyle =
            Style == ddDropDownList &&
            (Button == btCombo || Button == btDateTimeDropDown || Button == btDateTimePopup);
        // Worked out before SelectNone moves the current cell, because OnCurrent needs the
        // position before the press.
        const bool WantEditor = Left && OnCurrent && !EditorShown() && !ListStyle;
        // Skipping read-only cells, a click on a read-only cell of a read-only
        // column only changes the row.
        int C = CanSkipReadOnly() ? Col() : DisplayCol;
        // NewCol is the pressed column only when skipping read-only cells. SelectNone then skips
        // that move when the cell is read-only in a column that cannot be edited.
        SelectNone(C, R, CanSkipReadOnly() ? DisplayCol : -1);
        // The editor's text: the caret where the current cell was clicked, else
        // all of it selected.
        FControlSelectMode = Left && OnCurrent && C == DisplayCol && !ListStyle ? gxNone : gxAll;
        if (WantEditor) {
            // A check box changes with the click that opens it.
            if (CurCellControlType() == ctCheck) StartCellChange(GetDataCol(C), true);
            InternalShowEditor(gxNone, false);
        }
        ShowGridControl();
        DrawCurrentFocusRect(false);
        // A left press on the cell that was already current goes on to its
        // editor: an edit box puts the caret where it landed, a check box
        // toggles on the release. A heading press that picks the current
        // column stays the grid's.
        const TRect Cell = CellRect(Col(), Row());
        const bool InCell = X >= Cell.Left && X < Cell.Right && Y >= Cell.Top && Y < Cell.Bottom;
        // These fields keep the press, its place and whether it was a double click, so the control
        // can receive it once it is shown.
        if (FControlSelectMode == gxNone && InCell && ControlDisplayed()) {
            FMouseToControl = true;
            FMouseToControlDouble = Shift.Contains(ssDouble);
            FMouseToControlPos = Point(X, Y);
            FForwardToControl = true;
        }
        ShowColouredChange(*this);
    };
    ReportPressAfter(Press);
}

bool TgxBaseGrid::DblClickSelectNone(TShiftState Shift, int X, int DisplayRow, int DisplayCol,
                                     int Y) {
    // Returns false, and does nothing, unless the double click is on the current cell.
    if (DisplayCol != Col() || DisplayRow != Row()) return false;
    MDSelectNone(Shift, X, DisplayRow, DisplayCol, Y);
    return true;
}

void TgxBaseGrid::MDSelectAll(bool ByMouse) {
    if (FRowSelectMode != rsMulti) return;
    if (!CheckEndEdit(-1, -1, ByMouse)) return;
    HideGridControl(true);
    const int Last = GetGridRowCount();
    // The keyboard path always selects every row. A mouse press toggles instead: when every
    // visible data row is already selected, all of them are cleared.
    if (!ByMouse) {
        DoRowSelection(1, Last, true, true);
        return;
    }
    SetMouseStatus(msAllRowSelect);
    // The gesture ends also after a failure; a report of its end that fails
    // reaches the caller like any other failure.
    try {
        const bool All = FRowSelection.Count() > 0 && RowRangeSelected(1, Last);
        DoRowSelection(1, Last, true, !All);
    } catch (...) {
        SetMouseStatus(msNormal);
        throw;
    }
    SetMouseStatus(msNormal);
}

void TgxBaseGrid::SelectNone(int& DisplayCol, int& DisplayRow, int NewCol) {
    // DisplayCol and DisplayRow are in-out. The current cell moves there first and every selection
    // is cleared. An optional second move along the row goes to NewCol. On return the two hold
    // where the current cell really ended.
    ClearCurrentFocusRect(false);
    if (DisplayCol != Col() || DisplayRow != Row())
        SetCurrentPositionAndDraw(DisplayCol, DisplayRow, true, true);
    DeleteSelections({}, false);
    if (NewCol != -1 && NewCol != Col()) {
        const int DataCol = GetDataCol(NewCol);
        if (!(CellIsReadOnly(DataCol, GetDataRow(Row())) && !CanEditCol(DataCol)))
            SetCurrentPositionAndDraw(NewCol, Row(), true, true);
    }
    DisplayCol = Col();
    DisplayRow = Row();
    CheckRowColChanged();
}

// ---- moving ---------------------------------------------------------------------------------

void TgxBaseGrid::StartRowMoving(int DisplayRow) {
    // Pending paint is flushed first, so the inverted mark is not painted over and later drawn
    // wrong.
    Update();
    SetMouseStatus(msRowMove);
    FMoveStart = DisplayRow;
    FMovePos = DisplayRow;
    FPastLastRow = false;
    FRowMoveMarkDrawn = false;
    // The first mark appears only where DrawRowMove's checks allow, and never on a selected row.
    DrawRowMove();
}

void TgxBaseGrid::StartColMoving(int DisplayCol) {
    Update();
    SetMouseStatus(msColMove);
    FMoveStart = DisplayCol;
    FMovePos = DisplayCol;
    FPastLastCol = false;
    FColMoveMarkDrawn = false;
    DrawColMove();
}

// The drop mark: a 2-pixel line inverted at the edge of the target where
// the moved rows (columns) would land; drawing it twice takes it away.
void TgxBaseGrid::DrawRowMove() {
    if (!HandleAllocated() || !PaintEnabled()) return;
    // No mark is drawn on rows outside the view or on selected rows, and FRowMoveMarkDrawn then
    // keeps its value.
    if (FMovePos < TopRow() || FMovePos > MaxVisibleRow() || FRowSelection.GetSelected(FMovePos))
        return;
    const int Top = CalcRowOffset(FMovePos);
    if (Top < 0 || Top >= ClientHeight()) return;
    // Moving down, or past the last row, puts the line on the bottom 2 pixels of the target row;
    // otherwise it goes on the top. Example: top 100, height 20 gives Y 118.
    const bool Down = FMovePos > FMoveStart || FPastLastRow;
    const int Y = Down ? ClampExtent(static_cast<long long>(Top) + RowHeights(FMovePos) - 2) : Top;
    PatBlt(Canvas(), 0, Y, ClientWidth(), 2, DSTINVERT);
    // Tracks whether an odd number of marks is on screen, so the mark can be taken off by drawing
    // it again.
    FRowMoveMarkDrawn = !FRowMoveMarkDrawn;
}

void TgxBaseGrid::DrawColMove() {
    if (!HandleAllocated() || !PaintEnabled()) return;
    if (FMovePos < LeftCol() || FMovePos > MaxVisibleCol() || FColSelection.GetSelected(FMovePos))
        return;
    const int Left = CalcColOffset(FMovePos);
    if (Left < 0 || Left >= ClientWidth()) return;
    // Moving right, or past the last column, puts the line on the right 2 pixels of the target
    // column; otherwise it goes on the left edge.
    const bool Right = FMovePos > FMoveStart || FPastLastCol;
    const int X = Right ? ClampExtent(static_cast<long long>(Left) + ColWidths(FMovePos) - 2) : Left;
    PatBlt(Canvas(), X, 0, 2, ClientHeight(), DSTINVERT);
    FColMoveMarkDrawn = !FColMoveMarkDrawn;
}

} // namespace grid
