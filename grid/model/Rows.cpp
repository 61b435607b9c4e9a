/*
 * Keeps per-row display settings for one data row in TgxRow and passes each change on to the
 * owning grid, mostly by invalidating the row and redisplaying the in-place control when that row
 * is current. TgxGridRows keeps parallel vectors indexed by data row: FRows holds row objects made
 * only on demand, FIds holds identities that rise with the row number, and FDisplay maps data rows
 * to display rows once CreateDisplayRowNumber has run. Until that map exists, a data row's display
 * row is its own number. Height writes create a row object if needed and drop it again once it is
 * Empty. Row 0 always keeps its object.
 */
#include "grid/model/Rows.h"

#include "grid/foundation/IntLists.h"
#include "grid/model/BaseGrid.h"
#include "grid/model/Combo.h"
#include "grid/model/GridGuards.h"
#include "grid/model/GridLinks.h"
#include "grid/model/OwnFont.h"

#include <algorithm>

namespace grid {

// Current and set heights both start at the grid's default; the set height is the one that
// Reset(prHeight) returns to.
TgxRow::TgxRow(TgxBaseGrid* Grid, int DataRow)
    : FGrid(Grid), FDataRow(DataRow), FHeight(Grid->DefaultRowHeight()),
      FSetHeight(Grid->DefaultRowHeight()) {}

// The date-time def is first removed from the grid's link. The combo and the date-time def are
// then passed to the grid's CheckLastUsed checks before the row's members are destroyed.
TgxRow::~TgxRow() {
    if (FDateTimeDef && FGrid->DateTimeLink()) FGrid->DateTimeLink()->Remove(FDateTimeDef);
    if (FCombo) FGrid->CheckLastUsedCombo(FCombo.get());
    if (FDateTimeDef) FGrid->CheckLastUsedDateTime(FDateTimeDef);
    ResetDropDownInits(FGrid);
}

// The identity is looked up in the grid's row list by data row, not stored in the row.
int TgxRow::GetId() const {
    return FGrid->GridRows()->GetRowId(FDataRow);
}

// The changed flag lives in the grid and is keyed by data row.
bool TgxRow::GetChanged() const {
    return FGrid->IsRowChanged(FDataRow);
}

void TgxRow::SetChanged(bool Value) {
    FGrid->SetRowChanged(FDataRow, Value);
}

// Returns the data row itself until the row list has built its display map.
int TgxRow::GetDisplayRow() const {
    return FGrid->GridRows()->GetDisplayRowNumber(FDataRow);
}

void TgxRow::SetDisplayRow(int DisplayRow) {
    FGrid->SetDisplayRownr(FDataRow, DisplayRow);
}

bool TgxRow::GetFixed() const {
    const int D = GetDisplayRow();
    // Display row 0 is always fixed. With FixedRows 3, rows 0 to 2 are fixed; with FixedRows 0,
    // max(0, -1) gives 0, so only row 0 is fixed.
    return D == 0 || D <= std::max(0, FGrid->FixedRows() - 1);
}

void TgxRow::LookChanged(bool Redisplay) {
    const int D = GetDisplayRow();
    // CheckInvalidateRow always runs first. The control is redisplayed only when the grid reports
    // the row invalidated, Redisplay is set and this row is current.
    if (FGrid->CheckInvalidateRow(D) && Redisplay && FGrid->Row() == D) FGrid->RedisplayControl();
}

void TgxRow::SetColor(TColor Value) {
    // The setters return early on an equal value, so an unchanged property causes no repaint.
    if (Value == FColor) return;
    FColor = Value;
    LookChanged(true);
}

void TgxRow::UpdateFont(TFont* Source) {
    // CopyOwnFont receives FontChange as its change handler; FontChange ignores calls while
    // FFontLock is above 0.
    CopyOwnFont(FFont, FFontLock, Source, [this](TObject*) { FontChange(); });
}

void TgxRow::FontChange() {
    // Any font change made through the row clears FParentFont, so the row stops following the grid
    // font; cell fonts are then updated grid-wide.
    if (FFontLock > 0) return;
    FParentFont = false;
    LookChanged(true);
    FGrid->UpdateCellFonts();
}

TFont* TgxRow::GetFont() {
    // ReadOwnFont decides what to return, and whether to make a font, from the parent-font and
    // auto-create flags, the grid's component state and the grid font.
    return ReadOwnFont(FFont, FParentFont, FAutoCreateFont, FGrid->ComponentState(), FGrid->Font(),
                       [this](TFont* F) { UpdateFont(F); });
}

void TgxRow::SetFont(TFont* Value) {
    // The row repaints only when SetOwnFont reports a change.
    if (SetOwnFont(FFont, FParentFont, Value, [this](TFont* F) { UpdateFont(F); }))
        LookChanged(true);
}

void TgxRow::SetParentFont(bool Value) {
    // The row repaints only when the switch happened and Value is true; switching away from the
    // parent font does not repaint here.
    if (SwitchParentFont(FFont, FParentFont, Value, FAutoCreateFont, FGrid->Font(),
                         [this](TFont* F) { UpdateFont(F); }) &&
        Value)
        LookChanged(true);
}

void TgxRow::SetAutoCreateFont(bool Value) {
    // The auto-create flag is mirrored in the grid's AutoFontRows list by data row. Turning it off
    // also drops an inherited font object.
    if (Value == FAutoCreateFont) return;
    FAutoCreateFont = Value;
    TgxIntegerList* List = FGrid->AutoFontRows();
    if (Value) {
        List->AddItem(FDataRow);
    } else {
        List->Remove(FDataRow);
        RemoveFonts();
    }
}

void TgxRow::CheckFont() {
    // Refreshes a font copy that follows the grid font; a row with no font object is left alone.
    if (FParentFont && FFont) UpdateFont(FGrid->Font());
}

void TgxRow::RemoveFonts() {
    // Only an inherited font is dropped; a font the row set itself is kept.
    if (FParentFont) FFont.reset();
}

void TgxRow::SetMaskName(const AnsiString& Value) {
    if (Value == FMaskName) return;
    FMaskName = Value;
    // The mask is reapplied to the control only while the grid is in grid state and this data row
    // is current.
    if (FGrid->InGridState() && FGrid->GetCurrentDataRow() == FDataRow) FGrid->SetControlMask();
}

bool TgxRow::GetSelected() const {
    // Selection is read by display row but set by data row.
    return FGrid->RowSelection().GetSelected(GetDisplayRow());
}

void TgxRow::SetSelected(bool Value) {
    FGrid->SetRowSelected(FDataRow, Value);
}

void TgxRow::SetAlignment(TAlignment Value) {
    if (FAlignState.SetAlignment(Value)) LookChanged(true);
}

void TgxRow::SetAlign(bool Value) {
    if (FAlignState.SetAlign(Value)) LookChanged(true);
}

void TgxRow::SetHorzAlignment(TgxHorzAlignment Value) {
    if (FAlignState.SetHorz(Value)) LookChanged(true);
}

void TgxRow::SetVertAlignment(TgxVertAlignment Value) {
    if (Value == FVertAlignment) return;
    FVertAlignment = Value;
    LookChanged(true);
}

void TgxRow::SetWordWrap(TgxWordWrap Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    LookChanged(true);
}

void TgxRow::SetPicture(int Index, TgxDrawOption Value) {
    // Index is not checked, so it must be 0 to 3, as in AssignProperties and Reset.
    // LookChanged(false) invalidates the row but never redisplays the control.
    if (Value == FPicture[Index]) return;
    FPicture[Index] = Value;
    LookChanged(false);
}

void TgxRow::SetHeight(int Value) {
    // Records the clamped value as the set height, then applies it. CopyHeight alone leaves
    // FSetHeight as it was.
    Value = HeldHeight(Value);
    FSetHeight = Value;
    CopyHeight(Value);
}

// The row's height reads what the grid shows: no height below 0, none past
// the largest the grid can show.
int TgxRow::HeldHeight(int Value) {
    // A value of -5 becomes 0, and any value above MaxExtent becomes MaxExtent.
    return std::clamp(Value, 0, TCustomGrid_ts::MaxExtent);
}

void TgxRow::CopyHeight(int Value) {
    Value = HeldHeight(Value);
    // Nothing happens if the clamped value equals the current height. Otherwise the grid is
    // resized against the old height, then the control is redisplayed for this row.
    if (Value == FHeight) return;
    const int Old = FHeight;
    FHeight = Value;
    CheckHeight(Old);
    FGrid->RedisplayControlForRow(GetDisplayRow());
}

void TgxRow::CheckHeight(int OldHeight) {
    if (FHeight == OldHeight) return;
    const int D = GetDisplayRow();
    // A row outside the grid's range keeps only its stored height. A hidden row stays at 0 pixels,
    // and if it is already 0 the grid is only told RowResized. For data row 0, the heading height
    // is reported only after this range check.
    if (D < 0 || D >= FGrid->RowCount()) return;
    if (FVisible)
        FGrid->ResizeRowPixels(D, FHeight);
    else if (FGrid->RowHeights(D) != 0)
        FGrid->ResizeRowPixels(D, 0);
    else
        FGrid->RowResized(D);
    if (FDataRow == 0) FGrid->HeadingHeightSet(FHeight);
}

void TgxRow::SetVisible(bool Value) {
    if (Value == FVisible) return;
    const int D = GetDisplayRow();
    // The insert row cannot change visibility, and a current row must finish its edit first, or
    // the call is refused with FVisible unchanged.
    if (FGrid->HoldsInsertRow(D)) return;
    if (FGrid->Row() == D && !FGrid->CheckEndEdit(0, FDataRow, false)) return;
    if (!Value) FGrid->DropDownRowsGo(FDataRow, FDataRow);
    FVisible = Value;
    // Row 0 never enters the grid's VisibleRows list.
    if (D > 0) {
        if (Value)
            FGrid->VisibleRows().Add(D);
        else
            FGrid->VisibleRows().Remove(D);
    }
    if (D < 0 || D >= FGrid->RowCount()) return;
    // Skip and RowSelect are read before any change, and both moves below use them.
    const bool Skip = FGrid->CanSkipReadOnly();
    const bool RowSelect = FGrid->InRowSelectMode();
    if (Value) {
        FGrid->SetRowPixelHeight(D, FHeight);
        FGrid->CheckTopLeftNow();
        // When showing the row and there is no current row (Row() below 1), this row becomes
        // current.
        if (FGrid->Row() < 1) FGrid->MoveToNewRow(D, false, Skip, RowSelect);
    } else {
        FGrid->SetRowPixelHeight(D, 0);
        if (D > 0) {
            FGrid->DeleteRowSelection(D, D);
            // The PaintOff guard lasts only for moving off the hidden current row and for the
            // top-left check inside this block.
            TgxPaintOff PaintOff(*FGrid);
            if (FGrid->Row() == D) FGrid->MoveToNewRow(D, true, Skip, RowSelect);
            if (D >= FGrid->TopRow()) FGrid->CheckTopLeftNow();
        }
        FGrid->CheckSelectedCellsRow(D);
    }
    // Both branches end with the same grid refresh: scroll range, control, row selection,
    // selection change and status.
    FGrid->UpdateScrollRange();
    FGrid->RedisplayControl();
    FGrid->CheckRowSelection();
    FGrid->SelectionsChanged(false);
    FGrid->GridStatusChanged();
}

void TgxRow::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    FReadOnly = Value;
    // Making the row read-only notifies the drop-down cell. The current row is moved when there is
    // none, or when it just became read-only and the grid skips read-only rows.
    if (Value) FGrid->DropDownCellChanged();
    const int D = GetDisplayRow();
    FGrid->CheckInvalidateRow(D);
    if (FGrid->Row() < 1 || (Value && FGrid->Row() == D && FGrid->SkipReadOnly()))
        FGrid->MoveToNewRow(FGrid->Row(), false, FGrid->CanSkipReadOnly(),
                            FGrid->InRowSelectMode());
}

void TgxRow::SetIs3D(bool Value) {
    if (Value == FIs3D) return;
    FIs3D = Value;
    FGrid->CheckInvalidateRow(GetDisplayRow());
    FGrid->RedisplayControl();
}

void TgxRow::SetButtonType(TgxButtonType Value) {
    // Combo grids ignore button types. Choosing btCombo makes sure a combo exists. A date-time
    // button on the current row resets the date-time init after the redisplay.
    if (FGrid->IsComboGrid() || Value == FButtonType) return;
    FButtonType = Value;
    FGrid->DropDownCellChanged();
    if (Value == btCombo) FGrid->CheckComboCreated();
    const int D = GetDisplayRow();
    FGrid->CheckInvalidateRow(D);
    if (FGrid->Row() == D) {
        FGrid->RedisplayControl();
        if (Value == btDateTimeDropDown || Value == btDateTimePopup) FGrid->ResetDateTimeInit();
    }
}

void TgxRow::SetParentCombo(bool Value) {
    // The flag itself is set inside ResetCombo or AssignCombo: true drops the row's own combo,
    // false creates one.
    if (Value == FParentCombo) return;
    if (Value)
        ResetCombo();
    else
        AssignCombo();
}

TgxDropDownStyle TgxRow::DropDownStyle() const {
    // An own combo's style takes precedence over the stored FDropDownStyle.
    return FCombo ? FCombo->GetDropDownStyle() : FDropDownStyle;
}

void TgxRow::SetDropDownStyle(TgxDropDownStyle Value) {
    if (Value == FDropDownStyle) return;
    FDropDownStyle = Value;
    if (FCombo) FCombo->SetDropDownStyle(Value);
    if (FGrid->Row() == GetDisplayRow()) FGrid->RedisplayControl();
}

void TgxRow::AssignCombo() {
    if (FCombo) return;
    // The row takes ownership of the combo that CreateCombo returns and gives it the row's stored
    // style.
    FCombo.reset(FGrid->CreateCombo());
    FParentCombo = false;
    FCombo->SetDropDownStyle(FDropDownStyle);
    if (FGrid->Row() == GetDisplayRow()) {
        FGrid->RedisplayControl();
        FGrid->ResetComboInit(false);
    }
}

void TgxRow::SetCombo(TgxCombo* Value) {
    // A null Value returns the row to the parent combo. Otherwise the row's own combo is created
    // if needed and copies Value's content through Assign, without taking Value over.
    if (FGrid->IsComboGrid() || Value == FCombo.get()) return;
    if (!Value) {
        ResetCombo();
        return;
    }
    AssignCombo();
    FCombo->Assign(Value);
    if (FGrid->Row() == GetDisplayRow())
        FGrid->ResetComboInit(false);
    else
        FGrid->CheckLastUsedCombo(FCombo.get());
}

void TgxRow::ResetCombo() {
    // FParentCombo is set even when there is no combo to drop.
    FParentCombo = true;
    if (!FCombo) return;
    if (FGrid->Row() == GetDisplayRow()) FGrid->RedisplayControl();
    FGrid->CheckLastUsedCombo(FCombo.get());
    FCombo.reset();
}

void TgxRow::SetControlType(TgxControlType Value) {
    if (Value == FControlType) return;
    // The grid is notified before the change. On the current row the focus rect is cleared both
    // before and after the redisplay.
    FGrid->DropDownCellKindChanged(0, FDataRow);
    const int D = GetDisplayRow();
    const bool Current = FGrid->Row() == D;
    if (Current) FGrid->ClearCurrentFocusRect(false);
    FControlType = Value;
    FGrid->CheckInvalidateRow(D);
    if (Current) {
        FGrid->RedisplayControl();
        FGrid->ClearCurrentFocusRect(false);
    }
    FGrid->CheckGridData(0, FDataRow);
}

void TgxRow::SetDateTimeDef(TgxDateTimeDefComponent* Value) {
    if (Value == FDateTimeDef) return;
    // On the current row the date-time init is reset; otherwise the old def goes to
    // CheckLastUsedDateTime. ReplaceDateTimeDef then installs Value.
    if (FGrid->Row() == GetDisplayRow())
        FGrid->ResetDateTimeInit();
    else
        FGrid->CheckLastUsedDateTime(FDateTimeDef);
    ReplaceDateTimeDef(FGrid, FDateTimeDef, Value);
}

bool TgxRow::DefaultProps() const {
    // True only when every property equals a freshly built row's value, including both heights at
    // the grid default. FSpinIncrement is compared exactly against 1.0.
    return FColor == clNone && !FFont && FParentFont && !FAutoCreateFont &&
           FAlignState.IsDefault() && FVertAlignment == vtaDefault && FWordWrap == uiDefault &&
           FHeight == FGrid->DefaultRowHeight() && FSetHeight == FHeight && FVisible &&
           !FReadOnly && !FIs3D && FMaskName.empty() && FButtonType == btDefault &&
           FDropDownStyle == ddDropDown && FParentCombo &&
           std::all_of(std::begin(FPicture), std::end(FPicture),
                       [](TgxDrawOption O) { return O == dopDefault; }) &&
           FControlType == ctDefault &&
           FSpinOptions == TgxSpinOptions{spoAutoRepeat, spoAutoIncrement, spoKeyEdit} &&
           FSpinIncrement == 1.0 && !FDateTimeDef;
}

void TgxRow::AssignProperties(const TgxRow& Source) {
    // The auto-create flag is set before the font, and an inherited font is refreshed by
    // CheckFont. Of the alignment state, only Horz is copied.
    SetColor(Source.FColor);
    SetAutoCreateFont(Source.FAutoCreateFont);
    if (Source.FParentFont) {
        SetParentFont(true);
        CheckFont();
    } else {
        SetFont(Source.FFont.get());
    }
    SetHorzAlignment(Source.FAlignState.Horz);
    SetVertAlignment(Source.FVertAlignment);
    SetWordWrap(Source.FWordWrap);
    // The set height is taken from the source's current height, not its FSetHeight, and CopyHeight
    // then applies it.
    FSetHeight = Source.FHeight;
    CopyHeight(Source.FHeight);
    // SetVisible and SetReadOnly may move the grid's current row or refuse when the row's edit
    // does not end.
    SetVisible(Source.FVisible);
    SetReadOnly(Source.FReadOnly);
    SetIs3D(Source.FIs3D);
    SetMaskName(Source.FMaskName);
    SetButtonType(Source.FButtonType);
    SetDropDownStyle(Source.FDropDownStyle);
    SetCombo(Source.FCombo.get());
    for (int I = 0; I < 4; ++I)
        SetPicture(I, Source.FPicture[I]);
    SetControlType(Source.FControlType);
    // The spin settings are copied directly, with no repaint.
    FSpinOptions = Source.FSpinOptions;
    FSpinIncrement = Source.FSpinIncrement;
    SetDateTimeDef(Source.FDateTimeDef);
}

void TgxRow::Copy(const TgxRow& Source) {
    // Copy also rebinds the row to the source's grid before copying the properties.
    FGrid = Source.FGrid;
    AssignProperties(Source);
}

void TgxRow::Assign(TPersistent* Source) {
    // Any source that is not a TgxRow falls through to TPersistent::Assign.
    if (auto* Row = dynamic_cast<TgxRow*>(Source)) {
        // The row goes where the source shows; the grid ignores a place it
        // has not got.
        if (FDataRow > 0) FGrid->SetDisplayRownr(FDataRow, Row->GetDisplayRow());
        AssignProperties(*Row);
        // The row is invalidated at its display row after the move.
        FGrid->CheckInvalidateRow(GetDisplayRow());
        return;
    }
    TPersistent::Assign(Source);
}

void TgxRow::Reset(TgxProperties Properties) {
    // Each property in the set is reset on its own. prHeight goes back to FSetHeight through
    // CopyHeight, so the set height is kept. prDisplayNumber maps the row back to its own data row
    // number.
    auto Has = [&](TgxProperty P) { return Properties.Contains(P); };
    if (Has(prColor)) SetColor(clNone);
    if (Has(prFont)) SetParentFont(true);
    if (Has(prIs3D)) SetIs3D(false);
    if (Has(prVisible)) SetVisible(true);
    if (Has(prChanged)) FGrid->SetRowChanged(FDataRow, false);
    if (Has(prHeight)) CopyHeight(FSetHeight);
    if (Has(prDisplayNumber)) SetDisplayRow(FDataRow);
    if (Has(prAlign)) SetAlign(false);
    if (Has(prAlignment)) SetAlignment(taLeftJustify);
    if (Has(prHorzAlignment)) SetHorzAlignment(htaDefault);
    if (Has(prVertAlignment)) SetVertAlignment(vtaDefault);
    if (Has(prReadOnly)) SetReadOnly(false);
    if (Has(prWordWrap)) SetWordWrap(uiDefault);
    if (Has(prMask)) SetMaskName("");
    if (Has(prButtonType)) SetButtonType(btDefault);
    // prCombo and prParentCombo both return the row to the parent combo.
    if (Has(prCombo) || Has(prParentCombo)) SetParentCombo(true);
    if (Has(prPicture))
        for (int I = 0; I < 4; ++I)
            SetPicture(I, dopDefault);
    if (Has(prSpinOptions)) FSpinOptions = {spoAutoRepeat, spoAutoIncrement, spoKeyEdit};
    if (Has(prSpinIncrement)) FSpinIncrement = 1.0;
    if (Has(prDateTime)) SetDateTimeDef(nullptr);
    if (Has(prDropDownStyle)) SetDropDownStyle(ddDropDown);
}

// ---- the row list ------------------------------------------------------------------------

TgxGridRows::TgxGridRows(int Count, TgxBaseGrid* Grid) : FGrid(Grid) {
    // Makes Count row slots and builds the object for row 0.
    CreateDefaultValues(0, Count);
}

TgxGridRows::~TgxGridRows() = default;

std::unique_ptr<TgxRow> TgxGridRows::CreateRow(int DataRow) {
    return std::make_unique<TgxRow>(FGrid, DataRow);
}

// OldCount is not used. The size comes from NewCount, and a negative count gives 0.
void TgxGridRows::CreateDefaultValues(int OldCount, int NewCount) {
    (void)OldCount;
    const int Size = std::max(NewCount, 0);
    const int Before = static_cast<int>(FIds.size());
    // The fast path runs only when growing by exactly one while every vector is in step; the new
    // slot stays empty.
    if (Size == Before + 1 && FRows.size() == FIds.size() &&
        (!FDisplayMade || FDisplay.size() == FIds.size())) {
        // One row added, as rows mostly are.
        FRows.emplace_back();
        FIds.push_back(FNextId++);
        if (FDisplayMade) FDisplay.push_back(Before);
    } else {
        // Shrinking drops the row objects and identities past the end. Growing gives new rows
        // fresh identities and identity display numbers: Before 3 and Size 5 give FIds[3] and
        // FIds[4] the next two ids, and FDisplay[3] = 3 and FDisplay[4] = 4.
        FRows.resize(static_cast<std::size_t>(Size));
        FIds.resize(static_cast<std::size_t>(Size));
        if (FDisplayMade) FDisplay.resize(static_cast<std::size_t>(Size));
        for (int R = Before; R < Size; ++R) {
            if (FDisplayMade) FDisplay[static_cast<std::size_t>(R)] = R;
            FIds[static_cast<std::size_t>(R)] = FNextId++;
        }
    }
    FCount = Size;
    // Row 0 gets its object on every call once the list is non-empty.
    if (Size > 0 && !FRows[0]) CreateDataRow(0);
}

void TgxGridRows::Resize(int OldCount) {
    // The new count is read from the grid.
    CreateDefaultValues(OldCount, FGrid->RowCount());
}

TgxRow* TgxGridRows::GetRow(int R) const {
    // The grid's CheckIndex checks R against the range 0 to FCount - 1; an index outside it gives
    // null.
    if (!FGrid->CheckIndex(itRow, R, FCount - 1, 0)) return nullptr;
    return Item(R);
}

TgxRow* TgxGridRows::CreateDataRow(int R) {
    // R is not checked here, so it must be within FRows.
    auto& Slot = FRows[static_cast<std::size_t>(R)];
    if (!Slot) {
        Slot = CreateRow(R);
        const int D = GetDisplayRowNumber(R);
        // A new object takes the grid's current pixel height for its display row when that row is
        // in range, otherwise the default height, as both its current and set height.
        const int H =
            D >= 0 && D < FGrid->RowCount() ? FGrid->RowHeights(D) : FGrid->DefaultRowHeight();
        Slot->StoreHeight(H);
        Slot->StoreSetHeight(H);
    }
    return Slot.get();
}

void TgxGridRows::RemoveDataRow(int R) {
    FRows[static_cast<std::size_t>(R)].reset();
}

void TgxGridRows::CheckRemoveDataRow(int R) {
    // Row 0 is never removed. Other rows lose their object only when it is Empty.
    if (R == 0) return;
    auto& Slot = FRows[static_cast<std::size_t>(R)];
    if (Slot && Slot->Empty()) Slot.reset();
}

int TgxGridRows::GetDisplayRowNumber(int R) const {
    return FDisplayMade ? FDisplay[static_cast<std::size_t>(R)] : R;
}

void TgxGridRows::SetDisplayRowNumber(int R, int D) {
    // Writes before CreateDisplayRowNumber has run are dropped.
    if (FDisplayMade) FDisplay[static_cast<std::size_t>(R)] = D;
}

void TgxGridRows::CreateDisplayRowNumber() {
    if (FDisplayMade) return;
    // The map starts as identity, so every row keeps its display place.
    FDisplay.resize(FIds.size());
    for (std::size_t I = 0; I < FDisplay.size(); ++I)
        FDisplay[I] = static_cast<std::int32_t>(I);
    FDisplayMade = true;
}

int TgxGridRows::FindId(int Id) const {
    // Binary search over FIds[1] to FIds[GetGridRowCount()], relying on identities rising with the
    // data row; row 0 is never searched. With ids [1, 2, 5, 9] and a grid row count of 3, ids 2, 5
    // and 9 are searched, and a miss gives -1.
    auto Begin = FIds.begin() + 1;
    auto End = FIds.begin() + std::max(FGrid->GetGridRowCount() + 1, 1);
    if (Begin >= End) return -1;
    auto It = std::lower_bound(Begin, End, Id);
    return It != End && *It == Id ? static_cast<int>(It - FIds.begin()) : -1;
}

int TgxGridRows::GetRowHeight(int R) const {
    const TgxRow* Row = Item(R);
    // A row without an object has the grid's default height.
    return Row ? Row->Height() : FGrid->DefaultRowHeight();
}

void TgxGridRows::SetRowHeight(int R, int Height) {
    // Storing the default height on a row without an object creates nothing. Otherwise the object
    // is created, written, and dropped again if it is now Empty.
    if (Height == FGrid->DefaultRowHeight() && !Item(R)) return;
    CreateDataRow(R)->StoreHeight(Height);
    CheckRemoveDataRow(R);
}

int TgxGridRows::GetOldRowHeight(int R) const {
    const TgxRow* Row = Item(R);
    return Row ? Row->SetHeightValue() : FGrid->SetDefaultRowHeightValue();
}

void TgxGridRows::SetOldRowHeight(int R, int Height) {
    // The same rule as SetRowHeight, compared against the grid's set default height.
    if (Height == FGrid->SetDefaultRowHeightValue() && !Item(R)) return;
    CreateDataRow(R)->StoreSetHeight(Height);
    CheckRemoveDataRow(R);
}

void TgxGridRows::CopyRowHeight(int R, int Height) {
    // Always goes through the row's CopyHeight, so the grid's pixel height is updated as well.
    CreateDataRow(R)->CopyHeight(Height);
    CheckRemoveDataRow(R);
}

void TgxGridRows::CntMoveProperties(int Source, int Target, int N) {
    // Row objects are staged in a temporary vector, so overlapping ranges move correctly. Source
    // slots not overwritten are left null. Data row numbers and identities are not updated here.
    if (N <= 0 || Source == Target) return;
    std::vector<std::unique_ptr<TgxRow>> Moved(static_cast<std::size_t>(N));
    for (int I = 0; I < N; ++I)
        Moved[static_cast<std::size_t>(I)] = std::move(FRows[static_cast<std::size_t>(Source + I)]);
    for (int I = 0; I < N; ++I)
        FRows[static_cast<std::size_t>(Target + I)] = std::move(Moved[static_cast<std::size_t>(I)]);
}

int TgxGridRows::ObjectCount() const {
    // Counts the slots that hold a row object.
    return static_cast<int>(
        std::count_if(FRows.begin(), FRows.end(), [](const auto& Row) { return Row != nullptr; }));
}

void TgxGridRows::RotateDown(int R, int Last) {
    // Needs R < Last < FCount; any other range does nothing.
    if (R < 0 || Last <= R || Last >= FCount) return;
    const auto Begin = static_cast<std::ptrdiff_t>(R);
    const auto End = static_cast<std::ptrdiff_t>(Last) + 1;
    // A left rotation by one: with R 2 and Last 4, slots [a, b, c] become [b, c, a]. Each moved
    // object is then given its new data row number.
    std::rotate(FRows.begin() + Begin, FRows.begin() + Begin + 1, FRows.begin() + End);
    for (int I = R; I <= Last; ++I)
        if (FRows[static_cast<std::size_t>(I)])
            FRows[static_cast<std::size_t>(I)]->SetDataRowNumber(I);
    std::rotate(FIds.begin() + Begin, FIds.begin() + Begin + 1, FIds.begin() + End);
    // Identities keep rising with the row number: the row that went to the
    // end gets a new one.
    FIds[static_cast<std::size_t>(Last)] = FNextId++;
    // Display entries move with their rows, and their values are unchanged.
    if (FDisplayMade)
        std::rotate(FDisplay.begin() + Begin, FDisplay.begin() + Begin + 1, FDisplay.begin() + End);
}

} // namespace grid
