/*
 * Gives the grid's current cell an object interface: reads and writes of its value, tag, data,
 * text metrics, selection and clipboard go to the grid at the data column and row converted from
 * the grid's Col and Row. A one-cell buffer (FBuffer with FBufferCol and FBufferRow) caches the
 * value last fetched. FetchCellValue fills that buffer on demand and also loads the cell's
 * control, so later control calls see the cell's text. ClearBuffer runs wherever the value may
 * change (SetEditValue, MoveToInsertRow, Refresh), so the next read fetches again. Most public
 * reads first check InGridState and otherwise return a neutral result.
 */
#include "grid/model/CurrentCell.h"

#include "grid/foundation/GridCommonVariant.h"
#include "grid/foundation/ImageList.h"
#include "grid/foundation/TextChars.h"
#include "grid/model/BaseGrid.h"
#include "grid/model/Columns.h"
#include "grid/model/InplaceControl.h"
#include "platform/gui/Clipboard.h"

#include <algorithm>

namespace grid {

// Gives -1 outside grid state; ClearBuffer also uses -1 for "no cell".
int TgxCurrentCell::GetDataCol() const {
    return FGrid->InGridState() ? FGrid->GetDataCol(FGrid->Col()) : -1;
}

int TgxCurrentCell::GetDataRow() const {
    return FGrid->InGridState() ? FGrid->GetDataRow(FGrid->Row()) : -1;
}

TgxControlType TgxCurrentCell::GetControlType() const {
    return FGrid->InGridState() ? FGrid->GiveCellControlType(GetDataCol(), GetDataRow()) : ctNone;
}

// Returns false at the first gate that fails: edit state, value type for the cell's control,
// StartEdit, then StartCellChange. Nothing is changed before all of them pass.
bool TgxCurrentCell::SetEditValue(const Variant& Value, bool ShowEditor, bool Repaint) {
    if (!FGrid->InGridState() || !FGrid->InEditState()) return false;
    if (!FGrid->CheckVarType(GetControlType(), Value)) return false;
    if (!FGrid->StartEdit() || !FGrid->StartCellChange(GetDataCol(), false)) return false;
    if (ShowEditor) FGrid->ShowEditor();
    // Drops the buffered value so a later read does not return the value held before this edit.
    ClearBuffer();
    FGrid->SetControlSelectMode(gxAll);
    FGrid->SetControlValue(Value, true, ShowEditor);
    if (Repaint) FGrid->CheckInvalidateCell(FGrid->Col(), FGrid->Row());
    return true;
}

// Col and Row are taken before the fetch. FetchCellValue can return early for indexes out of
// range, leaving another cell's buffer behind. For example, with the buffer filled for (2,3) and
// the current cell at an unfetchable (4,5), ValueSet(4,5) is false and an empty Variant comes
// back.
Variant TgxCurrentCell::GetValue() {
    if (!FGrid->InGridState()) return Variant();
    const int Col = GetDataCol();
    const int Row = GetDataRow();
    FetchCellValue();
    return ValueSet(Col, Row) ? FBuffer : Variant();
}

// Clears first, so an object owned by the previous buffer is deleted before it is replaced. The
// picture defaults are copied from the grid, and the transparent colour starts at clNone for every
// new value.
void TgxCurrentCell::SetBuffer(const Variant& Value, bool OwnsObject) {
    if (!FGrid->InGridState()) return;
    ClearBuffer();
    FBufferCol = GetDataCol();
    FBufferRow = GetDataRow();
    FStretchDefault = FGrid->StretchPicture();
    FShrinkDefault = FGrid->ShrinkPicture();
    FCenterDefault = FGrid->CenterPicture();
    FKeepAspectDefault = FGrid->KeepAspectRatio();
    FTransparentColor = clNone;
    FBuffer = Value;
    FOwnsObject = OwnsObject;
}

// An owned object is deleted here. FOwnsObject is reset so the same object is never deleted twice.
void TgxCurrentCell::ClearBuffer() {
    FBufferCol = FBufferRow = -1;
    if (FOwnsObject) delete VariantToObject(FBuffer);
    FBuffer = Variant();
    FOwnsObject = false;
}

// An empty buffer never counts as set, so a cell whose value is empty is fetched again on every
// read.
bool TgxCurrentCell::ValueSet(int DataCol, int DataRow) const {
    return !FBuffer.IsEmpty() && FBufferCol == DataCol && FBufferRow == DataRow;
}

int TgxCurrentCell::GetTag() const {
    return FGrid->InGridState() ? FGrid->GetCellTag(GetDataCol(), GetDataRow()) : 0;
}

void TgxCurrentCell::SetTag(int Value) {
    if (FGrid->InGridState()) FGrid->SetCellTag(GetDataCol(), GetDataRow(), Value);
}

TObject* TgxCurrentCell::GetData() const {
    return FGrid->InGridState() ? FGrid->GetCellData(GetDataCol(), GetDataRow()) : nullptr;
}

void TgxCurrentCell::SetData(TObject* Value) {
    if (FGrid->InGridState()) FGrid->SetCellData(GetDataCol(), GetDataRow(), Value);
}

int TgxCurrentCell::GetTextWidth() {
    if (!FGrid->InGridState()) return 0;
    FetchCellValue();
    return FGrid->GetCellTextWidth(GetDataCol(), GetDataRow());
}

int TgxCurrentCell::GetTextHeight() {
    if (!FGrid->InGridState()) return 0;
    FetchCellValue();
    return FGrid->GetCellTextHeight(GetDataCol(), GetDataRow());
}

int TgxCurrentCell::GetTextLines() {
    if (!FGrid->InGridState()) return 0;
    FetchCellValue();
    return FGrid->GetCellTextLines(GetDataCol(), GetDataRow());
}

// Both indexes are checked against the grid's data counts, and grid state is checked, before
// anything moves; any failure leaves the cell where it is. Focus is taken only when not already
// inside a focus change and the window exists and can take focus.
void TgxCurrentCell::MoveTo(int DataCol, int DataRow) {
    if (!FGrid->CheckIndex(itCol, DataCol, FGrid->GetGridColCount(), 1)) return;
    if (!FGrid->CheckIndex(itRow, DataRow, FGrid->GetGridRowCount(), 1)) return;
    if (!FGrid->InGridState()) return;
    FGrid->SetCurrentCell(FGrid->GetDisplayCol(DataCol), FGrid->GetDisplayRow(DataRow));
    FGrid->SetControlSelectMode(gxAll);
    if (!FGrid->InSetFocus() && FGrid->HandleAllocated() && FGrid->CanFocus()) FGrid->SetFocus();
}

namespace {

// Counts characters by stepping NextCharCount bytes at a time. The max with 1 keeps the loop
// moving if a step reports 0. For example, a two-byte character followed by a one-byte one steps 2
// then 1, giving 2.
int CharLength(const AnsiString& Text) {
    int Count = 0;
    for (int Pos = 0; Pos < static_cast<int>(Text.size());) {
        Pos += std::max(NextCharCount(Text, Pos), 1);
        ++Count;
    }
    return Count;
}

} // namespace

void TgxCurrentCell::FetchCellValue() {
    if (!FGrid->InGridState()) return;
    const int Col = GetDataCol();
    const int Row = GetDataRow();
    // Already buffered for this cell: neither the grid nor the control is touched again.
    if (ValueSet(Col, Row)) return;
    if (Col < 1 || Col > FGrid->GetGridColCount() || Row < 1 || Row > FGrid->GetGridRowCount())
        return;
    const Variant Value = FGrid->GetCellValue(Col, Row);
    // The fetched value is never owned, so ClearBuffer will not delete it.
    SetBuffer(Value, false);
    // Loading the control is no edit of the cell.
    struct TStartEditOff {
        TgxBaseGrid* Grid;
        // The destructor sets the flag back to true when the scope ends, also if SetValue throws;
        // it does not restore any earlier value.
        explicit TStartEditOff(TgxBaseGrid* G) : Grid(G) { Grid->SetEnableStartEdit(false); }
        ~TStartEditOff() { Grid->SetEnableStartEdit(true); }
    } Off(FGrid);
    if (TgxCustomGridControl* Control =
            FGrid->GridCellControl(FGrid->GiveCellControlType(Col, Row)))
        Control->SetValue(Value);
}

namespace {

// The edit control of a text cell, for the selection operations.
TgxCustomGridControl* TextControl(TgxBaseGrid* Grid, const TgxCurrentCell& Cell) {
    // Gives null unless the current cell is a text cell, so every selection operation below does
    // nothing for other cell types.
    if (!Grid->InGridState() ||
        Grid->GiveCellControlType(Cell.GetDataCol(), Cell.GetDataRow()) != ctText)
        return nullptr;
    return Grid->GridCellControl(ctText);
}

} // namespace

// FSelStart is stored even without a window handle, because NewlengthOk and AllSelected read it;
// the control follows only when the handle exists.
void TgxCurrentCell::SetSelStart(int Value) {
    FetchCellValue();
    FSelStart = Value;
    if (!FGrid->HandleAllocated()) return;
    if (TgxCustomGridControl* Control = TextControl(FGrid, *this)) Control->SetSelStart(Value);
}

void TgxCurrentCell::SetSelLength(int Value) {
    FetchCellValue();
    FSelLength = Value;
    if (!FGrid->HandleAllocated()) return;
    if (TgxCustomGridControl* Control = TextControl(FGrid, *this)) Control->SetSelLength(Value);
}

// After selecting, the control's own start and length are passed on through SelectionReported.
void TgxCurrentCell::SelectAll() {
    FetchCellValue();
    if (!FGrid->HandleAllocated()) return;
    if (TgxCustomGridControl* Control = TextControl(FGrid, *this)) {
        Control->SelectAll();
        SelectionReported(Control->GetSelStart(), Control->GetSelLength());
    }
}

AnsiString TgxCurrentCell::GetSelText() {
    FetchCellValue();
    TgxCustomGridControl* Control = TextControl(FGrid, *this);
    return Control ? Control->GetSelText() : AnsiString();
}

// Gives true once a text control is found, also when nothing is selected; the edit box copies
// nothing when its selection is empty.
bool TgxCurrentCell::CopyToClipboard() {
    if (!FGrid->HandleAllocated()) return false;
    FetchCellValue();
    TgxCustomGridControl* Control = TextControl(FGrid, *this);
    if (!Control) return false;
    Control->CopyToClipboard();
    return true;
}

void TgxCurrentCell::SetSelText(const AnsiString& Text) {
    if (!FGrid->HandleAllocated() || !FGrid->InEditState()) return;
    FetchCellValue();
    if (TgxCustomGridControl* Control = TextControl(FGrid, *this)) Control->SetSelText(Text);
}

namespace {

// A text cell being edited, with the grid's window: the cell's editor.
TgxCustomGridControl* EditedTextControl(TgxBaseGrid* Grid, const TgxCurrentCell& Cell) {
    if (!Grid->HandleAllocated() || !Grid->InEditState()) return nullptr;
    return TextControl(Grid, Cell);
}

} // namespace

// The editor is asked to show first, because cutting needs the grid in edit state. If the editor
// is still hidden afterwards, the cell is invalidated so the shortened text is painted.
bool TgxCurrentCell::CutToClipboard() {
    if (!FGrid->HandleAllocated()) return false;
    if (!FGrid->EditorShown()) FGrid->StartShowEditor(false);
    TgxCustomGridControl* Control = EditedTextControl(FGrid, *this);
    if (!Control) return false;
    // Nothing selected, or the edit refused: nothing was cut.
    if (!Control->CutToClipboard(true)) return false;
    if (!FGrid->EditorShown()) FGrid->CheckInvalidateCell(FGrid->Col(), FGrid->Row());
    return true;
}

bool TgxCurrentCell::PasteFromClipboard() {
    TgxCustomGridControl* Control = EditedTextControl(FGrid, *this);
    if (!Control || !Clipboard()->HasFormat(CF_TEXT)) return false;
    FetchCellValue();
    // The length is checked against the buffered value and FSelLength before the editor is shown.
    // For example, with Max 10, the buffer "hello" (5), the clipboard "world!" (6) and FSelLength
    // 2: 5 + 6 - 2 = 9, so the paste goes on.
    if (!NewlengthOk(Clipboard()->AsText())) return false;
    if (!FGrid->EditorShown()) FGrid->StartShowEditor(false);
    // The edit refused, or the mask or the length the editor holds by now:
    // nothing was pasted.
    if (!Control->PasteFromClipboard(true)) return false;
    if (!FGrid->EditorShown()) FGrid->CheckInvalidateCell(FGrid->Col(), FGrid->Row());
    return true;
}

// A data column below 1 or a column MaxLength of 0 means no limit. A null or empty buffer counts
// as length 0.
bool TgxCurrentCell::NewlengthOk(const AnsiString& Text) const {
    const int DataCol = GetDataCol();
    if (DataCol < 1) return true;
    const int Max = FGrid->GridCols()->Item(DataCol)->MaxLength();
    if (Max == 0) return true;
    const AnsiString Current =
        FBuffer.IsEmpty() || FBuffer.IsNull() ? AnsiString() : FBuffer.AsString();
    return CharLength(Current) + CharLength(Text) - FSelLength <= Max;
}

// Outside grid state, and for cells that are not text, this answers true. For the text "abc" it is
// true only for FSelStart 0 with FSelLength 3.
bool TgxCurrentCell::AllSelected() {
    if (!FGrid->InGridState()) return true;
    if (FGrid->GiveCellControlType(GetDataCol(), GetDataRow()) != ctText) return true;
    const Variant Value = GetValue();
    const AnsiString Text = Value.IsEmpty() || Value.IsNull() ? AnsiString() : Value.AsString();
    // The control reports its selection in characters.
    return FSelStart == 0 && FSelLength == CharLength(Text);
}

// Index 1 to 4 chooses stretch, shrink, center or keep-aspect; any other index is ignored.
void TgxCurrentCell::SetPictureDefault(int Index, bool Value) {
    switch (Index) {
    case 1:
        FStretchDefault = Value;
        break;
    case 2:
        FShrinkDefault = Value;
        break;
    case 3:
        FCenterDefault = Value;
        break;
    case 4:
        FKeepAspectDefault = Value;
        break;
    default:
        break;
    }
}

// The cell's dopOn or dopOff setting wins; any other answer, or being outside grid state, falls
// back to Default.
bool TgxCurrentCell::PictureOption(int Index, bool Default) const {
    if (!FGrid->InGridState()) return Default;
    switch (FGrid->GiveCellPicture(GetDataCol(), GetDataRow(), Index)) {
    case dopOn:
        return true;
    case dopOff:
        return false;
    default:
        return Default;
    }
}

void TgxCurrentCell::MoveToInsertRow(int DataCol) {
    // Acts only in edit-insert mode with normal status, no column or row selection, the current
    // row not already holding the insert row, a valid column, and an edit that can end.
    if (FGrid->GridMode() != gmEditInsert || FGrid->GridStatus() != grNormal) return;
    if (FGrid->ColSelection().Count() > 0 || FGrid->RowSelection().Count() > 0) return;
    if (FGrid->HoldsInsertRow(FGrid->Row())) return;
    if (DataCol < 1 || DataCol > FGrid->GetGridColCount()) return;
    if (!FGrid->CheckEndEdit(0, 0, false)) return;
    // The old row is invalidated before the move so it repaints without the focus.
    FGrid->CheckInvalidateRow(FGrid->Row());
    ClearBuffer();
    // The move hides and shows the control, draws the focus frame and
    // reports the new row; the view then shows the insertion row at the
    // bottom, the column scrolled to.
    const int DisplayCol = FGrid->GetDisplayCol(DataCol);
    // The insertion row is taken to be the grid's last row.
    const int InsertRow = FGrid->RowCount() - 1;
    FGrid->SetControlSelectMode(gxCurrent);
    FGrid->SetCurrentCell(DisplayCol, InsertRow);
    FGrid->PutInView(DisplayCol, InsertRow, vpNone, false, false, ctlBoth);
    FGrid->CheckInvalidateRow(InsertRow);
    FGrid->GridStatusChanged();
    if (FGrid->HandleAllocated()) FGrid->Update();
}

TColor TgxCurrentCell::GetTransparentColor() {
    // Non-picture cells get the stored colour, which is clNone after each SetBuffer.
    if (GetControlType() != ctPicture) return FTransparentColor;
    FetchCellValue();
    TColor Given = clNone;
    // A string buffer names an image-list entry; that entry's colour is returned but not stored,
    // so it is looked up again on every call.
    if (FBuffer.Type() == varString) {
        TgxImageListComponent* List = FGrid->ImageList();
        if (TgxImageItem* Image = List ? List->GetImage(FBuffer) : nullptr)
            Given = Image->GetTransparent() ? Image->GetTransparentColor() : clNone;
    } else if (TBitmap* Bitmap = VariantToBitmap(FBuffer)) {
        // A bare bitmap gives its colour to the current cell.
        if (Bitmap->Transparent()) FTransparentColor = Bitmap->TransparentColor();
    }
    return Given != clNone ? Given : FTransparentColor;
}

void TgxCurrentCell::PutInView() {
    if (!FGrid->InGridState()) return;
    // Acts only for a Col and Row from 1 up to one below the grid's counts.
    if (FGrid->Col() < 1 || FGrid->Col() >= FGrid->ColCount()) return;
    if (FGrid->Row() < 1 || FGrid->Row() >= FGrid->RowCount()) return;
    FGrid->PutInView(FGrid->Col(), FGrid->Row(), vpNone, true, false, ctlBoth);
    if (FGrid->HandleAllocated()) FGrid->Update();
}

void TgxCurrentCell::Refresh() {
    if (!FGrid->InGridState()) return;
    // Clears the buffer so the next read fetches again; the cell is invalidated only when Row is
    // above 0.
    ClearBuffer();
    FGrid->SetControlSelectMode(gxCurrent);
    if (FGrid->Row() > 0) FGrid->CheckInvalidateCell(FGrid->Col(), FGrid->Row());
}

} // namespace grid
