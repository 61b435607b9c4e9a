/*
 * Keeps the settings of each grid column (colours, fonts, alignment, heading look, width,
 * visibility, editor kind, buttons, combo and date-time definitions, check-box texts) and turns
 * every change into the grid work it needs: invalidating the column or heading, redisplaying the
 * editor, closing an open drop-down, moving the current cell or fixing scroll ranges. A TgxCol
 * knows its data column, fixed when it is made, and its display column, which moves; cell-level
 * tests use the display column, while the grid's font, mask and check-box lists use the data
 * column. The setters return early on an unchanged value, so assigning or resetting a column only
 * does work for what differs. TgxGridCols owns one TgxCol per grid column, indexed by data column,
 * grows and shrinks with the grid's column count, and finds columns by index or field name.
 */
#include "grid/model/Columns.h"

#include "grid/foundation/GridCommonCheckBox.h"
#include "grid/foundation/GridCommonText.h"
#include "grid/foundation/IntLists.h"
#include "grid/model/BaseGrid.h"
#include "grid/model/OwnFont.h"
#include "grid/model/CellButtons.h"
#include "grid/model/Combo.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/GridGuards.h"
#include "grid/model/GridLinks.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <exception>

namespace grid {

// A new column sits at its own data position on screen until SetDisplayCol moves it.
TgxCol::TgxCol(TgxBaseGrid* Grid, int DataCol)
    : FGrid(Grid), FDataCol(DataCol), FDisplayCol(DataCol) {}

// Takes the column's date-time definition off the grid's link and lets the grid check its last
// used combo and date-time definition before they go with the column.
TgxCol::~TgxCol() {
    if (FDateTimeDef && FGrid->DateTimeLink()) FGrid->DateTimeLink()->Remove(FDateTimeDef);
    if (FCombo) FGrid->CheckLastUsedCombo(FCombo.get());
    if (FDateTimeDef) FGrid->CheckLastUsedDateTime(FDateTimeDef);
    ResetDropDownInits(FGrid);
}

int TgxCol::GetDataCol() const {
    // The grid maps the display position back to a data column, so this can differ from FDataCol
    // if the grid's order says so.
    return FGrid->GetDataCol(FDisplayCol);
}

bool TgxCol::GetFixed() const {
    // Column 0 is always fixed; otherwise the first FixedCols display columns are, e.g. FixedCols
    // 2 makes display columns 0 and 1 fixed, and FixedCols 0 leaves only column 0.
    return FDisplayCol == 0 || FDisplayCol <= std::max(0, FGrid->FixedCols() - 1);
}

bool TgxCol::HoldsCurrentCell() const {
    return FGrid->Col() == FDisplayCol;
}

void TgxCol::CellLookChanged(bool Redisplay) {
    // The editor is redisplayed only when the grid actually invalidated the column, the caller
    // asked for it and this column holds the current cell.
    if (FGrid->CheckInvalidateCol(FDisplayCol) && Redisplay && HoldsCurrentCell())
        FGrid->RedisplayControl();
}

void TgxCol::HeadingChanged() {
    FGrid->CheckInvalidateCell(FDisplayCol, 0);
}

void TgxCol::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    CellLookChanged(true);
}

void TgxCol::UpdateFont(TFont* Source) {
    CopyOwnFont(FFont, FFontLock, Source, [this](TObject*) { FontChange(); });
}

void TgxCol::FontChange() {
    // Changes made while FFontLock is above zero, as during a font copy, are ignored here.
    if (FFontLock > 0) return;
    // An edit of the column's own font means it no longer follows the grid font.
    FParentFont = false;
    CellLookChanged(true);
    FGrid->UpdateCellFonts();
}

void TgxCol::UpdateHeadingFont(TFont* Source) {
    CopyOwnFont(FHeadingFont, FFontLock, Source, [this](TObject*) { HeadingFontChange(); });
}

void TgxCol::HeadingFontRepaint() {
    // No heading repaint is asked for while the grid is painting.
    if (!FGrid->Painting()) HeadingChanged();
}

void TgxCol::HeadingFontChange() {
    if (FFontLock > 0) return;
    FHeadingParentFont = false;
    HeadingFontRepaint();
}

TFont* TgxCol::GetHeadingFont() {
    return ReadOwnFont(FHeadingFont, FHeadingParentFont, FAutoCreateFont, FGrid->ComponentState(),
                       FGrid->HeadingFont(), [this](TFont* F) { UpdateHeadingFont(F); });
}

void TgxCol::SetHeadingParentFont(bool Value) {
    if (SwitchParentFont(FHeadingFont, FHeadingParentFont, Value, FAutoCreateFont,
                         FGrid->HeadingFont(), [this](TFont* F) { UpdateHeadingFont(F); }) &&
        Value)
        HeadingFontRepaint();
}

void TgxCol::CheckHeadingFont() {
    // Only a heading font that exists and follows the grid is refreshed from the grid's heading
    // font.
    if (FHeadingParentFont && FHeadingFont) UpdateHeadingFont(FGrid->HeadingFont());
}

TFont* TgxCol::GetFont() {
    return ReadOwnFont(FFont, FParentFont, FAutoCreateFont, FGrid->ComponentState(), FGrid->Font(),
                       [this](TFont* F) { UpdateFont(F); });
}

void TgxCol::SetFont(TFont* Value) {
    if (SetOwnFont(FFont, FParentFont, Value, [this](TFont* F) { UpdateFont(F); }))
        CellLookChanged(true);
}

void TgxCol::SetParentFont(bool Value) {
    if (SwitchParentFont(FFont, FParentFont, Value, FAutoCreateFont, FGrid->Font(),
                         [this](TFont* F) { UpdateFont(F); }) &&
        Value)
        CellLookChanged(true);
}

void TgxCol::SetAutoCreateFont(bool Value) {
    if (Value == FAutoCreateFont) return;
    FAutoCreateFont = Value;
    // The grid keeps a list of data columns that create their own fonts; this column's data number
    // is added or removed to match the flag.
    TgxIntegerList* List = FGrid->AutoFontCols();
    if (Value) {
        List->AddItem(FDataCol);
    } else {
        List->Remove(FDataCol);
        // Turning the flag off also drops fonts that only mirrored the grid.
        RemoveFonts();
    }
}

void TgxCol::CheckFont() {
    if (FParentFont && FFont) UpdateFont(FGrid->Font());
}

void TgxCol::RemoveFonts() {
    // Fonts set by the user stay; only those copying the grid's are released, to be read from the
    // grid again.
    if (FParentFont) FFont.reset();
    if (FHeadingParentFont) FHeadingFont.reset();
}

void TgxCol::SetAlignment(TAlignment Value) {
    if (FAlignState.SetAlignment(Value)) CellLookChanged(true);
}

void TgxCol::SetAlign(bool Value) {
    if (FAlignState.SetAlign(Value)) CellLookChanged(true);
}

void TgxCol::SetHorzAlignment(TgxHorzAlignment Value) {
    if (FAlignState.SetHorz(Value)) CellLookChanged(true);
}

void TgxCol::SetVertAlignment(TgxVertAlignment Value) {
    if (Value == FVertAlignment) return;
    FVertAlignment = Value;
    CellLookChanged(true);
}

void TgxCol::SetWordWrap(TgxWordWrap Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    CellLookChanged(true);
}

void TgxCol::SetPicture(int Index, TgxDrawOption Value) {
    if (Value == FPicture[Index]) return;
    FPicture[Index] = Value;
    // Pictures change the cell look but do not need the editor redisplayed.
    CellLookChanged(false);
}

void TgxCol::SetHeading(const AnsiString& Value) {
    if (Value == FHeading) return;
    FHeading = Value;
    AnsiString Plain;
    // Only the accelerator position is kept; the plain text TextAccelKey returns is not used.
    TextAccelKey(FHeading, Plain, FAccelPos);
    HeadingChanged();
}

AnsiString TgxCol::GetHeading() const {
    // An empty heading shows the field name instead.
    return FHeading.empty() ? FFieldName : FHeading;
}

void TgxCol::SetControlType(TgxControlType Value) {
    if (Value == FControlType) return;
    const bool Current = HoldsCurrentCell();
    // An open list or calendar offers values for the cell as it was: a pick
    // would put them into a cell of another kind.
    if (Current && FGrid->DropDownVisible()) FGrid->CheckDropDownOff(false);
    // The focus rectangle is cleared before the type changes and again after the editor is
    // redisplayed in its new kind.
    if (Current) FGrid->ClearCurrentFocusRect(false);
    FControlType = Value;
    FGrid->CheckInvalidateCol(FDisplayCol);
    // What the column stored and its new type cannot hold goes before the
    // editor reads its cell again (a check's null is no text).
    FGrid->CheckGridData(FDataCol, 0);
    if (Current) {
        FGrid->RedisplayControl();
        FGrid->ClearCurrentFocusRect(false);
    }
}

void TgxCol::SetWidth(int Value) {
    // FSetWidth keeps the width asked for, which Reset with prWidth and DefaultProps go back to;
    // CopyWidth alone changes only the shown width.
    Value = HeldWidth(Value);
    FSetWidth = Value;
    CopyWidth(Value);
}

// The column's width reads what the grid shows: no width below 0, none past
// the largest the grid can show.
int TgxCol::HeldWidth(int Value) {
    // E.g. -5 becomes 0, and any value past MaxExtent becomes MaxExtent.
    return std::clamp(Value, 0, TCustomGrid_ts::MaxExtent);
}

void TgxCol::CopyWidth(int Value) {
    Value = HeldWidth(Value);
    if (Value == FWidth) return;
    const int Old = FWidth;
    FWidth = Value;
    // CheckWidth gets the old width so it can skip the grid when nothing changed.
    CheckWidth(Old);
    FGrid->RedisplayControl();
}

void TgxCol::CheckWidth(int OldWidth) {
    if (FWidth == OldWidth) return;
    // A display column outside the grid keeps the new width but changes nothing on screen.
    if (FDisplayCol < 0 || FDisplayCol >= FGrid->ColCount()) return;
    // A hidden column keeps its width but is shown at 0 pixels, set only if the grid does not
    // already show it so.
    if (FVisible)
        FGrid->SetColPixelWidth(FDisplayCol, FWidth);
    else if (FGrid->ColWidths(FDisplayCol) != 0)
        FGrid->SetColPixelWidth(FDisplayCol, 0);
    FGrid->ColResized(FDisplayCol);
    // The width of display column 0 is also the row bar's width.
    if (FDisplayCol == 0) FGrid->RowBarWidthSet(FWidth);
}

void TgxCol::SetVisible(bool Value) {
    if (Value == FVisible) return;
    // If the current cell's edit cannot be ended, the column keeps its visibility.
    if (HoldsCurrentCell() && !FGrid->CheckEndEdit(FDataCol, 0, false)) return;
    if (!Value) FGrid->DropDownColsGo(FDataCol, FDataCol);
    FVisible = Value;
    // Column 0 is never put into or taken out of the visible-columns list.
    if (FDisplayCol > 0) {
        if (Value)
            FGrid->VisibleCols().Add(FDisplayCol);
        else
            FGrid->VisibleCols().Remove(FDisplayCol);
    }
    // Off-grid columns only record the flag and list change.
    if (FDisplayCol < 0 || FDisplayCol >= FGrid->ColCount()) return;
    const bool Skip = FGrid->CanSkipReadOnly();
    const bool RowSelect = FGrid->InRowSelectMode();
    if (Value) {
        FGrid->SetColPixelWidth(FDisplayCol, FWidth);
        FGrid->CheckTopLeftNow();
        // With no current data column (Col below 1), the newly shown column becomes current.
        if (FGrid->Col() < 1) FGrid->MoveToNewCol(FDisplayCol, false, Skip, RowSelect);
    } else {
        FGrid->SetColPixelWidth(FDisplayCol, 0);
        if (FDisplayCol > 0) {
            FGrid->DeleteColSelection(FDisplayCol, FDisplayCol);
            // A hidden current column passes the current cell on, with the move flag set, to
            // another column.
            if (HoldsCurrentCell()) FGrid->MoveToNewCol(FDisplayCol, true, Skip, RowSelect);
            if (FDisplayCol >= FGrid->LeftCol()) {
                // The top-left check runs with painting held off.
                TgxPaintOff PaintOff(*FGrid);
                FGrid->CheckTopLeftNow();
            }
        }
        FGrid->CheckSelectedCellsCol(FDisplayCol);
    }
    FGrid->UpdateScrollRange();
    FGrid->RedisplayControl();
    FGrid->SelectionsChanged(false);
    FGrid->GridStatusChanged();
}

void TgxCol::SetDisplayCol(int P) {
    // Display column 0 and positions past the grid's column count are refused, so the row bar
    // never moves.
    if (P == FDisplayCol || P <= 0 || P > FGrid->GetGridColCount()) return;
    const int Old = FDisplayCol;
    // An open list or calendar hangs under the current cell: when the move
    // shifts that cell's column on screen, it would be left hanging over
    // another column's cell.
    if (FGrid->DropDownVisible() && FGrid->Col() >= std::min(Old, P) &&
        FGrid->Col() <= std::max(Old, P))
        FGrid->CheckDropDownOff(false);
    // The grid's display map, visible list, widths, selection and current column position all
    // follow the move before anything is repainted.
    FGrid->ChangeDisplayCol(Old, P);
    FGrid->MoveVisibleCol(Old, P);
    FGrid->ChangeColWidths(Old, P);
    FGrid->ChangeSelectedCols(Old, P);
    FGrid->ChangeCurrentColPosition(Old, P);
    // The column has moved whatever the handler does: a handler that raises
    // must not leave the grid painted, scrolled and edited at the old place.
    std::exception_ptr Error;
    // DoColMoved is skipped while the grid holds moves.
    if (!FGrid->MovesHeld()) {
        try {
            FGrid->DoColMoved(P, 1, false);
        } catch (...) {
            Error = std::current_exception();
        }
    }
    FGrid->InvalidateGridNow();
    FGrid->UpdateScrollRange();
    FGrid->CheckTopLeftNow();
    FGrid->RedisplayControl();
    // The handler's exception is raised only after the grid has been refreshed at the new place.
    if (Error) std::rethrow_exception(Error);
}

void TgxCol::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    FReadOnly = Value;
    // A column turning read-only tells the grid its drop-down cell changed.
    if (Value) FGrid->DropDownCellChanged();
    FGrid->CheckInvalidateCol(FDisplayCol);
    // The current cell moves when there is none (Col below 1), or when this current column becomes
    // read-only and the grid skips read-only cells; it starts from this column if current, else
    // from column 1.
    if (FGrid->Col() < 1 || (Value && HoldsCurrentCell() && FGrid->SkipReadOnly()))
        FGrid->MoveToNewCol(HoldsCurrentCell() ? FDisplayCol : 1, false, FGrid->CanSkipReadOnly(),
                            FGrid->InRowSelectMode());
}

void TgxCol::SetIs3D(bool Value) {
    if (Value == FIs3D) return;
    FIs3D = Value;
    CellLookChanged(true);
}

void TgxCol::SetAllowGrayed(bool Value) {
    if (Value == FAllowGrayed) return;
    FAllowGrayed = Value;
    CellLookChanged(true);
}

void TgxCol::SetButtonType(TgxButtonType Value) {
    // Combo grids ignore button type changes.
    if (FGrid->IsComboGrid() || Value == FButtonType) return;
    // The open list or calendar came with the button the cell had.
    if (HoldsCurrentCell() && FGrid->DropDownVisible()) FGrid->CheckDropDownOff(false);
    FButtonType = Value;
    // A combo button needs the grid's combo to exist.
    if (Value == btCombo) FGrid->CheckComboCreated();
    FGrid->CheckInvalidateCol(FDisplayCol);
    if (HoldsCurrentCell()) {
        FGrid->RedisplayControl();
        // Date-time buttons on the current cell get their date-time setup reset.
        if (Value == btDateTimeDropDown || Value == btDateTimePopup) FGrid->ResetDateTimeInit();
    }
}

void TgxCol::CreateButton(TBitmap* Bitmap, TColor TransparentColor, int Width, int Height) {
    // A null bitmap removes the button.
    if (!Bitmap) {
        DestroyButton();
        return;
    }
    FButton = std::make_unique<TgxNormalButton>(FGrid, Bitmap, TransparentColor, Width, Height);
    CellLookChanged(true);
}

void TgxCol::SetButton(TgxNormalButton* Value) {
    if (Value == FButton.get()) return;
    if (!Value) {
        DestroyButton();
        return;
    }
    // A new button is built from Value's bitmap, transparent colour and size; the column does not
    // take ownership of Value itself.
    CreateButton(Value->GetBitmap(), Value->GetTransparentColor(), Value->GetWidth(),
                 Value->GetHeight());
}

void TgxCol::DestroyButton() {
    if (!FButton) return;
    FButton.reset();
    // No repaint is asked for while the grid is being destroyed.
    if (!FGrid->Destroying()) CellLookChanged(true);
}

TgxDropDownStyle TgxCol::DropDownStyle() const {
    // With its own combo, the column reports the combo's style, which may differ from
    // FDropDownStyle.
    return FCombo ? FCombo->GetDropDownStyle() : FDropDownStyle;
}

void TgxCol::SetDropDownStyle(TgxDropDownStyle Value) {
    if (Value == FDropDownStyle) return;
    FDropDownStyle = Value;
    if (FCombo) FCombo->SetDropDownStyle(Value);
    if (HoldsCurrentCell()) FGrid->RedisplayControl();
}

void TgxCol::SetHeadingButton(TgxColHeadingButton Value) {
    if (Value == FHeadingButton) return;
    FHeadingButton = Value;
    HeadingChanged();
}

void TgxCol::SetHeadingHorzAlignment(TgxHorzAlignment Value) {
    if (FHeadingAlignState.SetHorz(Value)) HeadingChanged();
}

void TgxCol::SetHeadingAlignment(TAlignment Value) {
    if (FHeadingAlignState.SetAlignment(Value)) HeadingChanged();
}

void TgxCol::SetHeadingAlign(bool Value) {
    if (FHeadingAlignState.SetAlign(Value)) HeadingChanged();
}

void TgxCol::SetHeadingVertAlignment(TgxVertAlignment Value) {
    if (Value == FHeadingVertAlignment) return;
    FHeadingVertAlignment = Value;
    HeadingChanged();
}

void TgxCol::SetHeadingWordWrap(TgxWordWrap Value) {
    if (Value == FHeadingWordWrap) return;
    FHeadingWordWrap = Value;
    HeadingChanged();
}

void TgxCol::SetHeadingColor(TColor Value) {
    if (Value == FHeadingColor) return;
    FHeadingColor = Value;
    HeadingChanged();
}

void TgxCol::SetHeadingFont(TFont* Value) {
    if (SetOwnFont(FHeadingFont, FHeadingParentFont, Value,
                   [this](TFont* F) { UpdateHeadingFont(F); }))
        HeadingFontRepaint();
}

void TgxCol::SetSortPicture(TgxSortPicture Value) {
    if (Value == FSortPicture) return;
    FSortPicture = Value;
    HeadingChanged();
}

void TgxCol::SetMaxLength(int Value) {
    Value = std::max(Value, 0);
    if (Value == FMaxLength) return;
    FMaxLength = Value;
    FGrid->SetMaxTextLength(FDisplayCol, FMaxLength);
}

bool TgxCol::HoldsCurrentDataCol() const {
    return FGrid->InGridState() && FGrid->GetCurrentDataCol() == FDataCol;
}

void TgxCol::SetMaskName(const AnsiString& Value) {
    if (Value == FMaskName) return;
    FMaskName = Value;
    if (HoldsCurrentDataCol()) FGrid->SetControlMask();
}

void TgxCol::SetParentCombo(bool Value) {
    if (Value == FParentCombo) return;
    // True drops the column's own combo to use the grid's; false gives it its own.
    if (Value)
        ResetCombo();
    else
        AssignCombo();
}

void TgxCol::AssignCombo() {
    // A column that already has its own combo keeps it unchanged.
    if (FCombo) return;
    FCombo.reset(FGrid->CreateCombo());
    FParentCombo = false;
    FCombo->SetDropDownStyle(FDropDownStyle);
    // The new combo's inner grid starts with the column's width.
    FCombo->GetGrid()->InitComboColWidth(FWidth);
    if (HoldsCurrentCell()) FGrid->ResetComboInit(false);
}

void TgxCol::SetCombo(TgxCombo* Value) {
    // Combo grids ignore this, as does passing the combo the column already owns.
    if (FGrid->IsComboGrid() || Value == FCombo.get()) return;
    if (!Value) {
        ResetCombo();
        return;
    }
    AssignCombo();
    // Value's settings are copied into the column's own combo; Value stays the caller's.
    FCombo->Assign(Value);
    if (HoldsCurrentCell())
        FGrid->ResetComboInit(false);
    else
        FGrid->CheckLastUsedCombo(FCombo.get());
    // At design time a list-only cell shows its whole text selected.
    if (FGrid->GetInDesignMode() && HoldsCurrentCell() && FCombo->GetDropDownStyle() == ddDropDownList) {
        FGrid->CurrentCell()->SelectAll();
        FGrid->RedisplayControl();
    }
}

void TgxCol::ResetCombo() {
    // The flag is set even when there was no combo to drop.
    FParentCombo = true;
    if (!FCombo) return;
    if (HoldsCurrentCell()) FGrid->RedisplayControl();
    // The grid checks its last used combo before this one is destroyed.
    FGrid->CheckLastUsedCombo(FCombo.get());
    FCombo.reset();
}

void TgxCol::SetDateTimeDef(TgxDateTimeDefComponent* Value) {
    if (Value == FDateTimeDef) return;
    // The current cell's date-time setup is reset; otherwise the grid checks its last used
    // definition, which may be the old one.
    if (HoldsCurrentCell())
        FGrid->ResetDateTimeInit();
    else
        FGrid->CheckLastUsedDateTime(FDateTimeDef);
    ReplaceDateTimeDef(FGrid, FDateTimeDef, Value);
}

void TgxCol::SetCheckBoxValues(const AnsiString& Value) {
    if (Value == FCheckBoxValues) return;
    // Text that CheckBoxValuesOk rejects is passed to the grid's InvalidOp.
    if (!CheckBoxValuesOk(Value))
        FGrid->InvalidOp("Invalid CheckBoxValues. CheckBoxValues have the format "
                         "'Checked|Unchecked|Grayed'. The Grayed value is optional");
    FCheckBoxValues = Value;
    FGrid->CheckInvalidateCol(FDisplayCol);
    // The current editor takes the new texts only when this data column is current.
    if (HoldsCurrentDataCol()) FGrid->SetControlCheckBoxValues();
}

int TgxCol::GetMaxTextWidth() const {
    int Widest = 0;
    // Rows from 1 to the grid's row count are measured, so the heading row is skipped, as are
    // hidden rows; with no visible rows the result is 0.
    for (int R = 1; R <= FGrid->GetGridRowCount(); ++R)
        if (FGrid->IsRowVisible(R)) Widest = std::max(Widest, FGrid->GetCellTextWidth(FDataCol, R));
    return Widest;
}

bool TgxCol::GetSelected() const {
    return FGrid->ColSelection().GetSelected(FDisplayCol);
}

void TgxCol::SetSelected(bool Value) {
    if (Value == GetSelected()) return;
    // Selection goes through the grid, which keeps it by display column.
    FGrid->SelectCols(FDisplayCol, FDisplayCol, Value);
}

bool TgxCol::DefaultProps() const {
    // True only when every property is at its starting value, the column is at its own data
    // position, and its width equals both the grid's default and the width asked for.
    return FDisplayCol == FDataCol && FColor == clNone && !FFont && FParentFont &&
           !FAutoCreateFont && FAlignState.IsDefault() && FVertAlignment == vtaDefault &&
           FWordWrap == uiDefault && FHeading.empty() && FControlType == ctDefault &&
           FWidth == FGrid->DefaultColWidth() && FSetWidth == FWidth && FVisible && !FReadOnly &&
           !FIs3D && FButtonType == btDefault && FDropDownStyle == ddDropDown && !FAllowGrayed &&
           FHeadingButton == cbGrid && FHeadingAlignState.Alignment == taLeftJustify &&
           !FHeadingAlignState.Align && FHeadingAlignState.Horz == htaDefault &&
           FHeadingVertAlignment == vtaDefault && FHeadingWordWrap == uiDefault &&
           FHeadingColor == clNone && !FHeadingFont && FHeadingParentFont &&
           FSortPicture == spNone && FMaxLength == 0 &&
           FFieldName.empty() && FMaskName.empty() && FParentCombo &&
           std::all_of(std::begin(FPicture), std::end(FPicture),
                       [](TgxDrawOption O) { return O == dopDefault; }) &&
           FSpinOptions == TgxSpinOptions{spoAutoRepeat, spoAutoIncrement, spoKeyEdit} &&
           FSpinIncrement == 1.0 && !FDateTimeDef && FCheckBoxValues.empty() && FData == 0 &&
           FTag == 0 && !FPrintTotals;
}

bool TgxCol::Empty() const {
    // An empty column is also one with no button of its own.
    return DefaultProps() && !FButton;
}

void TgxCol::AssignProperties(const TgxCol& Source) {
    SetColor(Source.FColor);
    // AutoCreateFont is set before the fonts, so fonts that follow the grid are created or dropped
    // under the source's rule.
    SetAutoCreateFont(Source.FAutoCreateFont);
    if (Source.FParentFont) {
        SetParentFont(true);
        // After following the grid, CheckFont copies the grid font into any font the column still
        // holds.
        CheckFont();
    } else {
        SetFont(Source.FFont.get());
    }
    if (Source.FHeadingParentFont) {
        SetHeadingParentFont(true);
        CheckHeadingFont();
    } else {
        SetHeadingFont(Source.FHeadingFont.get());
    }
    // Properties go through the setters, so each one that differs repaints, redisplays or moves
    // the current cell as a direct change would.
    SetHorzAlignment(Source.FAlignState.Horz);
    SetVertAlignment(Source.FVertAlignment);
    SetWordWrap(Source.FWordWrap);
    SetHeading(Source.FHeading);
    SetControlType(Source.FControlType);
    // The width asked for is taken from the source's shown width, not from its own asked-for
    // width.
    FSetWidth = Source.FWidth;
    CopyWidth(Source.FWidth);
    SetVisible(Source.FVisible);
    SetReadOnly(Source.FReadOnly);
    SetIs3D(Source.FIs3D);
    SetButtonType(Source.FButtonType);
    SetButton(Source.FButton.get());
    SetDropDownStyle(Source.FDropDownStyle);
    SetCombo(Source.FCombo.get());
    SetAllowGrayed(Source.FAllowGrayed);
    SetHeadingButton(Source.FHeadingButton);
    SetHeadingHorzAlignment(Source.FHeadingAlignState.Horz);
    SetHeadingVertAlignment(Source.FHeadingVertAlignment);
    SetHeadingWordWrap(Source.FHeadingWordWrap);
    SetHeadingColor(Source.FHeadingColor);
    SetSortPicture(Source.FSortPicture);
    SetMaxLength(Source.FMaxLength);
    // The field name is copied without any grid update.
    FFieldName = Source.FFieldName;
    SetMaskName(Source.FMaskName);
    for (int I = 0; I < 4; ++I)
        SetPicture(I, Source.FPicture[I]);
    FSpinOptions = Source.FSpinOptions;
    FSpinIncrement = Source.FSpinIncrement;
    SetDateTimeDef(Source.FDateTimeDef);
    SetCheckBoxValues(Source.FCheckBoxValues);
    FData = Source.FData;
    FTag = Source.FTag;
    FPrintTotals = Source.FPrintTotals;
}

void TgxCol::Copy(const TgxCol& Source) {
    // Unlike Assign, Copy also takes the source's grid and display position, set directly without
    // moving anything in the grid.
    FGrid = Source.FGrid;
    FDisplayCol = Source.FDisplayCol;
    AssignProperties(Source);
}

void TgxCol::Assign(TPersistent* Source) {
    if (auto* Col = dynamic_cast<TgxCol*>(Source)) {
        AssignProperties(*Col);
        FGrid->CheckInvalidateCol(FDisplayCol);
        return;
    }
    // Sources that are not columns go to the TPersistent handling.
    TPersistent::Assign(Source);
}

void TgxCol::Reset(TgxProperties Properties) {
    auto Has = [&](TgxProperty P) { return Properties.Contains(P); };
    if (Has(prColor)) {
        // prColor resets both the cell and the heading colour.
        SetColor(clNone);
        SetHeadingColor(clNone);
    }
    if (Has(prFont)) SetParentFont(true);
    if (Has(prIs3D)) SetIs3D(false);
    if (Has(prVisible)) SetVisible(true);
    // prWidth goes back to the width last asked for through SetWidth.
    if (Has(prWidth)) CopyWidth(FSetWidth);
    // prDisplayNumber moves the column back to its data position, which SetDisplayCol refuses for
    // column 0.
    if (Has(prDisplayNumber)) SetDisplayCol(FDataCol);
    if (Has(prAlign)) SetAlign(false);
    if (Has(prAlignment)) SetAlignment(taLeftJustify);
    if (Has(prHorzAlignment)) SetHorzAlignment(htaDefault);
    if (Has(prVertAlignment)) SetVertAlignment(vtaDefault);
    if (Has(prSortPicture)) SetSortPicture(spNone);
    if (Has(prHeadingButton)) SetHeadingButton(cbGrid);
    if (Has(prMaxLength)) SetMaxLength(0);
    if (Has(prReadOnly)) SetReadOnly(false);
    if (Has(prWordWrap)) SetWordWrap(uiDefault);
    if (Has(prMask)) SetMaskName("");
    if (Has(prButtonType)) SetButtonType(btDefault);
    // Either combo flag drops the column's own combo.
    if (Has(prCombo) || Has(prParentCombo)) SetParentCombo(true);
    if (Has(prPicture))
        for (int I = 0; I < 4; ++I)
            SetPicture(I, dopDefault);
    if (Has(prSpinOptions)) FSpinOptions = {spoAutoRepeat, spoAutoIncrement, spoKeyEdit};
    if (Has(prSpinIncrement)) FSpinIncrement = 1.0;
    if (Has(prDateTime)) SetDateTimeDef(nullptr);
    if (Has(prSelected)) SetSelected(false);
    if (Has(prTag)) FTag = 0;
    if (Has(prData)) FData = 0;
}

namespace {

// Gives the tail of an opening tag, closing '>' included, e.g. taCenter with data "5" makes "<td
// align=\"center\">5</td>".
AnsiString AlignmentText(TAlignment Alignment) {
    switch (Alignment) {
    case taRightJustify:
        return " align=\"right\">";
    case taCenter:
        return " align=\"center\">";
    default:
        return ">";
    }
}

} // namespace

AnsiString TgxCol::HTMLCell(const AnsiString& Data) const {
    return "<td" + AlignmentText(FAlignState.Alignment) + Data + "</td>";
}

// The heading is text: "&" and "<" in it read as themselves, not as markup.
AnsiString TgxCol::HTMLHeader() const {
    AnsiString Heading;
    // The '>' character is escaped too, e.g. "A<B>" becomes "A&lt;B&gt;".
    for (const char C : GetHeading()) {
        if (C == '&')
            Heading += "&amp;";
        else if (C == '<')
            Heading += "&lt;";
        else if (C == '>')
            Heading += "&gt;";
        else
            Heading += C;
    }
    // The header carries the column's shown width in pixels.
    return "<th width=" + std::to_string(FWidth) + AlignmentText(FAlignState.Alignment) + Heading +
           "</th>";
}

AnsiString TgxCol::XMLHeading() const {
    // The field name is preferred over the heading; spaces become underscores, e.g. "Unit Price"
    // gives "Unit_Price".
    AnsiString Result = FFieldName.empty() ? GetHeading() : FFieldName;
    std::replace(Result.begin(), Result.end(), ' ', '_');
    return Result;
}

// ---- the column list -----------------------------------------------------------------

TgxGridCols::TgxGridCols(int Count, TgxBaseGrid* Grid) : FGrid(Grid) {
    // One column is made for each of Count columns, starting from an empty list.
    CreateDefaultValues(0, Count);
}

TgxGridCols::~TgxGridCols() = default;

std::unique_ptr<TgxCol> TgxGridCols::CreateCol(int DataCol) {
    return std::make_unique<TgxCol>(FGrid, DataCol);
}

void TgxGridCols::CreateDefaultValues(int OldCount, int NewCount) {
    NewCount = std::max(NewCount, 0);
    // Shrinking drops trailing columns, which destroys them.
    if (NewCount < static_cast<int>(FCols.size())) FCols.resize(static_cast<std::size_t>(NewCount));
    // Growing appends columns numbered from the current size, e.g. 3 columns raised to 5 adds data
    // columns 3 and 4, each taking the grid's width for it and the next id.
    for (int I = static_cast<int>(FCols.size()); I < NewCount; ++I) {
        auto Col = CreateCol(I);
        const int W = FGrid->ColWidths(I);
        Col->CopyWidthValue(W);
        Col->SetId(FNextId++);
        FCols.push_back(std::move(Col));
    }
    (void)OldCount;
}

void TgxGridCols::Resize(int OldCount) {
    // The list follows the grid's current column count.
    CreateDefaultValues(OldCount, FGrid->ColCount());
}

TgxCol* TgxGridCols::GetCol(const Variant& Col) const {
    // String variants look up a field name; any other type is read as an index.
    if (Col.Type() == varString || Col.Type() == varOleStr) return FindCol(Col.AsString());
    const int N = Col.AsInteger();
    // The index must lie between 0 and Count() - 1 by the grid's index check, else null.
    if (!FGrid->CheckIndex(itCol, N, Count() - 1, 0)) return nullptr;
    return Item(N);
}

TgxCol* TgxGridCols::FindCol(const AnsiString& Name) const {
    // Column 0 is never matched; names compare without case and the first match wins.
    for (int I = 1; I < Count(); ++I)
        if (AnsiCompareText(FCols[static_cast<std::size_t>(I)]->FieldName(), Name) == 0)
            return FCols[static_cast<std::size_t>(I)].get();
    return nullptr;
}

void TgxGridCols::CntMoveProperties(int Source, int Target, int N) {
    if (N <= 0 || Source == Target) return;
    // Columns are moved out into a temporary first, so overlapping source and target ranges are
    // read before being written; source slots outside the target range are left empty.
    std::vector<std::unique_ptr<TgxCol>> Moved(static_cast<std::size_t>(N));
    for (int I = 0; I < N; ++I)
        Moved[static_cast<std::size_t>(I)] = std::move(FCols[static_cast<std::size_t>(Source + I)]);
    for (int I = 0; I < N; ++I)
        FCols[static_cast<std::size_t>(Target + I)] = std::move(Moved[static_cast<std::size_t>(I)]);
}

std::unique_ptr<TgxCol> TgxGridCols::Take(int DataCol) {
    // The slot is left empty until Put fills it again.
    return std::move(FCols[static_cast<std::size_t>(DataCol)]);
}

void TgxGridCols::Put(int DataCol, std::unique_ptr<TgxCol> Col) {
    FCols[static_cast<std::size_t>(DataCol)] = std::move(Col);
}

} // namespace grid
