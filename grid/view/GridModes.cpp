// The grid mode with its old twin the edit mode, the insertion row switch,
// the setters of the options that change how the editor looks or where the
// current cell may be, the current position in data numbers and the focus.
#include "grid/model/BaseGrid.h"
#include "grid/model/Columns.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/GridLinks.h"
#include "grid/model/InplaceControl.h"
#include "grid/view/SelectionMarks.h"
#include "platform/gui/Forms.h"
#include "platform/rtl/StrUtils.h"

namespace grid {

// ---- grid mode ---------------------------------------------------------------------------------

TgxEditMode TgxBaseGrid::GridModeToEditMode(TgxGridMode Mode) {
    // Each grid mode maps to the edit mode with the same role, and gmListBox maps to emNone.
    // gmEdit, and any value not named here, falls to emEdit.
    switch (Mode) {
    case gmListBox:
        return emNone;
    case gmEditInsert:
        return emEditInsert;
    case gmBrowse:
        return emBrowse;
    default:
        return emEdit;
    }
}

// This is the reverse map. The four named edit modes round-trip exactly through both maps; emEdit,
// and any other value, gives gmEdit.
TgxGridMode TgxBaseGrid::EditModeToGridMode(TgxEditMode Mode) {
    switch (Mode) {
    case emNone:
        return gmListBox;
    case emEditInsert:
        return gmEditInsert;
    case emBrowse:
        return gmBrowse;
    default:
        return gmEdit;
    }
}

TgxEditMode TgxBaseGrid::EditModeStrValue(const AnsiString& Text) {
    // Matching ignores case, so "emBrowse" or "EMBROWSE" both give emBrowse. Any text that matches
    // none of the three names gives emEdit.
    const AnsiString Lower = AnsiLowerCase(Text);
    if (Lower == "emnone") return emNone;
    if (Lower == "emeditinsert") return emEditInsert;
    if (Lower == "embrowse") return emBrowse;
    return emEdit;
}

void TgxBaseGrid::SetEditMode(TgxEditMode Value) {
    // The conversion runs through SetGridMode, so the combo-grid, no-change and end-edit gates
    // below apply here too.
    SetGridMode(EditModeToGridMode(Value));
}

void TgxBaseGrid::SetGridMode(TgxGridMode Value) {
    // A combo grid keeps its mode at run time; only the designer can change it.
    if (FIsComboGrid && !GetInDesignMode()) return;
    if (Value == FGridMode) return;
    // Going to list-box mode first tries to end the cell edit. If the edit may not end, the mode
    // stays as it was.
    if (Value == gmListBox && !CheckEndEdit(-1, -1, false)) return;
    // A grid that no longer edits takes no pick: an open list or calendar
    // goes before the editor does.
    if (Value != gmEdit && Value != gmEditInsert) CheckDropDownOff(false);
    // The insertion row follows the new mode and is switched before FGridMode changes. The row
    // count is then recomputed for the new state.
    SetInsertionRow(Value == gmEditInsert);
    ClearCurrentFocusRect(false);
    FGridMode = Value;
    SetNewRowCount(GetGridRowCount());
    if (Value != gmEditInsert) CheckTopLeft(false);
    // Browse and list-box modes never show the editor. The cell buffer is dropped, and if a shown
    // control was hidden, Update repaints the area it covered at once.
    if (Value == gmListBox || Value == gmBrowse) {
        ClearCellBuffer();
        if (CheckHideControl(false) && HandleAllocated()) TCustomControl::Update();
    }
    // The current row is placed again under the new mode's rules (row selection, skipping
    // read-only cells). This happens only for a data row and not while defaults are being set.
    if (!FSettingDefaults && Row() >= 1 && Row() < RowCount())
        MoveToNewRow(Row(), true, InRowSelectMode(), CanSkipReadOnly());
    if (Value == gmEdit || Value == gmEditInsert) {
        FControlSelectMode = gxCurrent;
        ShowGridControl();
    }
    // In the designer, a row selection survives only list-box mode.
    if (GetInDesignMode() && Value != gmListBox) DeleteAllRowSelection();
    // This redraws the focus rectangle that was cleared before the mode changed.
    DrawCurrentFocusRect(false);
    CheckRowSelection(true);
    SelectionsChanged(false);
    GridStatusChanged();
    InvalidateGridNow();
}

void TgxBaseGrid::SetInsertRowOn() {
    // Each switch acts only in gmEditInsert and only when the row is not already in the wanted
    // state. Repeated calls therefore change the row count just once.
    if (FGridMode != gmEditInsert || FInsertionRowShown) return;
    SetInsertionRow(true);
    SetNewRowCount(GetGridRowCount());
}

void TgxBaseGrid::SetInsertRowOff() {
    if (FGridMode != gmEditInsert || !FInsertionRowShown) return;
    SetInsertionRow(false);
    SetNewRowCount(GetGridRowCount() + 1);
    RowInserted(GetGridRowCount(), true);
}

// ---- editor and focus options
// --------------------------------------------------------------------

void TgxBaseGrid::SetAlwaysShowEditor(bool Value) {
    // FEditorPermanent is refreshed from the new value before anything else reads it.
    FAlwaysShowEditor = Value;
    CheckDisableControl();
    // During a cell edit only the flags change, and the display is left as it is.
    if (FCellEditing) return;
    // Turning it on clears the focus rectangle before the control shows over the cell. Turning it
    // off selects the cell's whole text and draws the rectangle again.
    if (Value) ClearCurrentFocusRect(false);
    CheckEnableControl(Value, true, gxCurrent);
    if (!Value) {
        CurrentCell()->SelectAll();
        DrawCurrentFocusRect(false);
    }
}

void TgxBaseGrid::CheckDisableControl() {
    FEditorPermanent = FAlwaysShowEditor;
}

void TgxBaseGrid::SetAlwaysShowFocus(bool Value) {
    // Focus is read before the flag changes. On an unfocused grid, a rectangle drawn because of
    // the old value is cleared first, and drawn again only if the new value asks for it. A focused
    // grid needs no change.
    const bool HasFocus = IsFocused();
    if (!HasFocus && FAlwaysShowFocus) ClearCurrentFocusRect(false);
    FAlwaysShowFocus = Value;
    if (FGridControl) FGridControl->SetAlwaysShowFocus(Value);
    if (!HasFocus) {
        RedisplayControl(false);
        if (Value) DrawCurrentFocusRect(false);
    }
}

void TgxBaseGrid::SetSkipReadOnly(bool Value) {
    if (Value == FSkipReadOnly) return;
    FSkipReadOnly = Value;
    // Running the column move again on the current column moves it off a read-only column once
    // skipping is on. This is done only for a data column.
    if (Col() >= 1 && Col() < ColCount()) MoveToNewCol(Col(), true, CanSkipReadOnly(), false);
}

void TgxBaseGrid::SetRowChangedIndicator(TgxRowChangedIndicator Value) {
    if (Value == FRowChangedIndicator) return;
    FRowChangedIndicator = Value;
    // Switching to riOff or riAutoReset drops every changed mark. The row property is reset, and
    // the list is emptied before it is sized again to RowCount.
    if (Value == riOff || Value == riAutoReset) {
        ResetRowProperties(TgxProperties{prChanged});
        FChangedRows.SetSize(0);
        FChangedRows.SetSize(RowCount());
        InvalidateGridNow();
    }
}

// ---- looks
// ------------------------------------------------------------------------------------------

void TgxBaseGrid::SetGridLines(TgxGridLines Value) {
    if (Value == FGridLines) return;
    FGridLines = Value;
    // glBoth gives both widths 1, a single-direction value gives 1 only to its own lines, and any
    // other value gives 0. The editor is placed again because the cell areas shift.
    FHorzLineWidth = Value == glHorzLines || Value == glBoth ? 1 : 0;
    FVertLineWidth = Value == glVertLines || Value == glBoth ? 1 : 0;
    InvalidateGridNow();
    RedisplayControl(true);
}

void TgxBaseGrid::SetThumbTracking(bool Value) {
    if (Value == FThumbTracking) return;
    FThumbTracking = Value;
    // The value is mirrored into the goThumbTracking option of the underlying grid.
    TGridOptions Options = this->Options();
    if (Value)
        Options.Include(goThumbTracking);
    else
        Options.Exclude(goThumbTracking);
    SetOptions(Options);
}

void TgxBaseGrid::SetIs3D(bool Value) {
    if (Value == FIs3D) return;
    // These looks change how cells are drawn, so the grid repaints and the editor is hidden and
    // shown again over its cell.
    FIs3D = Value;
    InvalidateGridNow();
    RedisplayControl(true);
}

void TgxBaseGrid::SetWordWrap(TgxWordWrap Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    InvalidateGridNow();
    RedisplayControl(true);
}

void TgxBaseGrid::SetReadOnlyButton(bool Value) {
    if (Value == FReadOnlyButton) return;
    FReadOnlyButton = Value;
    InvalidateGridNow();
    RedisplayControl(true);
}

void TgxBaseGrid::SetEditColor(TColor Value) {
    if (Value == FEditColor) return;
    // Editor colours touch only the editor, so the grid itself is not repainted.
    FEditColor = Value;
    RedisplayControl(true);
}

void TgxBaseGrid::SetEditFontColor(TColor Value) {
    if (Value == FEditFontColor) return;
    FEditFontColor = Value;
    RedisplayControl(true);
}

void TgxBaseGrid::SetLineColor(TColor Value) {
    if (Value == FLineColor) return;
    // Line and heading colours touch only the painting, so the editor stays where it is.
    FLineColor = Value;
    InvalidateGridNow();
}

void TgxBaseGrid::SetFixedLineColor(TColor Value) {
    if (Value == FFixedLineColor) return;
    FFixedLineColor = Value;
    InvalidateGridNow();
}

void TgxBaseGrid::SetHeadingColor(TColor Value) {
    if (Value == FHeadingColor) return;
    FHeadingColor = Value;
    InvalidateGridNow();
}

void TgxBaseGrid::SetHeading3D(bool Value) {
    if (Value == FHeading3D) return;
    FHeading3D = Value;
    // The heading row and heading column are each repainted at once, but only when something was
    // invalidated.
    if (CheckInvalidateRow(0)) TCustomControl::Update();
    if (CheckInvalidateCol(0)) TCustomControl::Update();
}

namespace {

// Index: 1 stretch, 2 shrink, 3 centre, 4 keep aspect ratio.
void SetPictureOption(TgxBaseGrid& Grid, bool& Field, bool Value, int Index) {
    if (Value == Field) return;
    Field = Value;
    // A change made while the grid is painting only sets the field. It neither updates the current
    // cell nor repaints.
    if (Grid.Painting()) return;
    // The current cell draws its picture by the grid's options too.
    Grid.CurrentCell()->SetPictureDefault(Index, Value);
    Grid.InvalidateGridNow();
}

} // namespace

void TgxBaseGrid::SetStretchPicture(bool Value) {
    // The four picture setters differ only in their field and option index.
    SetPictureOption(*this, FStretchPicture, Value, 1);
}

void TgxBaseGrid::SetShrinkPicture(bool Value) {
    SetPictureOption(*this, FShrinkPicture, Value, 2);
}

void TgxBaseGrid::SetCenterPicture(bool Value) {
    SetPictureOption(*this, FCenterPicture, Value, 3);
}

void TgxBaseGrid::SetKeepAspectRatio(bool Value) {
    SetPictureOption(*this, FKeepAspectRatio, Value, 4);
}

void TgxBaseGrid::SetTransparentColor(TColor Value) {
    if (Value == FTransparentColor) return;
    FTransparentColor = Value;
    // Repainting is skipped while a paint is under way.
    if (!Painting()) InvalidateGridNow();
}

void TgxBaseGrid::SetMaskDefs(TgxMaskDefsComponent* Value) {
    // The mask link holds the component, and the getter reads it back from there. SetControlMask
    // applies the new masks to the editor.
    if (Value == MaskLink()->MaskDefs()) return;
    MaskLink()->SetMaskDefs(Value);
    SetControlMask();
}

TgxMaskDefsComponent* TgxBaseGrid::GetMaskDefs() const {
    return MaskLink()->MaskDefs();
}

// ---- row selection options ----------------------------------------------------------------

void TgxBaseGrid::SetRowSelectMode(TgxRowSelectMode Value) {
    // A combo grid keeps its row selection mode at run time, as with the grid mode.
    if (FIsComboGrid && !GetInDesignMode()) return;
    if (Value == FRowSelectMode) return;
    // The editor is hidden and its area repainted before the mode changes.
    if (CheckHideControl(false) && HandleAllocated()) TCustomControl::Update();
    FRowSelectMode = Value;
    // An existing selection is trimmed only in row-select status. rsNone drops it all, and
    // rsSingle keeps just the current row if that row was selected.
    if (FGridStatus == grRowSelect) {
        if (Value == rsNone) {
            DeleteAllRowSelection();
        } else if (Value == rsSingle) {
            const bool CurrentKept = GetCurrentSelected();
            DeleteAllRowSelection();
            if (CurrentKept) AddRowSelection(Row(), Row());
        }
        InvalidateGridNow();
    }
    if (GetInDesignMode() && Value != rsSingle) DeleteAllRowSelection();
    ShowGridControl();
    CheckRowSelection(false);
    SelectionsChanged(false);
    GridStatusChanged();
}

void TgxBaseGrid::SetSelectFixed(bool Value) {
    if (Value == FSelectFixed) return;
    FSelectFixed = Value;
    // Row 0 is the heading, so the frozen data rows are 1 to FixedRows-1. For example, FixedRows 3
    // unmarks rows 1 and 2.
    if (!Value && FixedRows() > 1) {
        // The frozen rows leave the selection and are drawn plain.
        for (int R = 1; R < FixedRows(); ++R)
            MarkRow(*this, R, false);
        // In row-select mode, a current row among the frozen rows moves to a row that can be
        // selected.
        if (Row() < FixedRows() && InRowSelectMode()) MoveToNewRow(Row(), true, true, false);
    }
    CheckRowSelection(false);
    SelectionsChanged(false);
    GridStatusChanged();
    ShowColouredChange(*this);
}

bool TgxBaseGrid::GetCurrentSelected() const {
    // Selection is kept by data row, so the display row is converted first. The heading row and
    // rows out of range count as not selected.
    return Row() >= 1 && Row() < RowCount() && IsRowSelected(GetDataRow(Row()));
}

void TgxBaseGrid::SetCurrentSelected() {
    AddRowSelection(Row(), Row());
}

// ---- the current position in data numbers
// --------------------------------------------------------

int TgxBaseGrid::GetCurrentDataRow() const {
    // Only display rows 1 to RowCount-1 have a data row; any other row gives 0. For example, with
    // RowCount 10, row 10 gives 0.
    if (Row() <= 0 || Row() > RowCount() - 1) return 0;
    return GetDataRow(Row());
}

void TgxBaseGrid::SetCurrentDataRow(int DataRow) {
    // Values outside 0 to RowCount-1 are ignored, and the column stays as it is.
    if (DataRow < 0 || DataRow > RowCount() - 1) return;
    SetCurrentCell(Col(), GetDisplayRow(DataRow));
}

int TgxBaseGrid::GetCurrentDataCol() const {
    if (Col() <= 0 || Col() > ColCount() - 1) return 0;
    return GetDataCol(Col());
}

void TgxBaseGrid::SetCurrentDataCol(int DataCol) {
    if (DataCol < 0 || DataCol > ColCount() - 1) return;
    SetCurrentCell(GetDisplayCol(DataCol), Row());
}

// ---- focus
// ----------------------------------------------------------------------------------------

bool TgxBaseGrid::CanSetFocus() {
    // A plain grid can always take focus. A combo grid can take it only when its parent grid's
    // combo is shown and that parent is in the designer.
    if (!FIsComboGrid) return true;
    TgxBaseGrid* Parent = GetParentGrid();
    return Parent && Parent->ComboVisible() && Parent->GetInDesignMode();
}

void TgxBaseGrid::SetFocus() {
    // The counter marks focus calls made by the grid. It is decremented on both paths so an
    // exception leaves it balanced.
    ++FSetFocusCount;
    try {
        if (CanSetFocus()) TCustomControl::SetFocus();
    } catch (...) {
        --FSetFocusCount;
        throw;
    }
    --FSetFocusCount;
}

void TgxBaseGrid::SetGridFocus() {
    // A grid that cannot take focus is not asked to.
    if (!CanFocus()) return;
    SetFocus();
}

bool TgxBaseGrid::HasHeadingButtons() {
    // Data columns 1 to GetGridColCount are checked at their display positions. The first heading
    // with a button ends the search.
    for (int C = 1; C <= GetGridColCount(); ++C) {
        const int D = GetDisplayCol(C);
        if (IsColHeadingButton(D) || ButtonInColHeading(D)) return true;
    }
    return false;
}

} // namespace grid
