// A date-time cell's calendar: which definition applies to a cell, the one
// working instance of its class on the grid's date-time form, showing it
// under the cell (or as a pop-up tool window), the events around it, and
// taking the picked value into the current cell.
#include "grid/foundation/DateTimeDefs.h"
#include "grid/foundation/ExtentSums.h"
#include "grid/foundation/GridCommonDate.h"
#include "grid/model/BaseGrid.h"
#include "grid/model/Columns.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/GridLinks.h"
#include "grid/model/Rows.h"
#include "grid/view/DropDownForm.h"
#include "platform/classes/TypInfo.h"
#include "platform/gui/WindowPos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"

#include <cmath>
#include <typeinfo>

namespace grid {

namespace {

// Both kinds count: the one dropped under the cell and the pop-up window.
bool IsDateTimeButton(TgxButtonType Type) {
    return Type == btDateTimeDropDown || Type == btDateTimePopup;
}

// Called on every way out of a pick or a cancel, so the grid gets the keyboard back. It does
// nothing while the grid has no handle, can't take focus or already has it.
void FocusTheGrid(TgxBaseGrid* Grid) {
    if (Grid->HandleAllocated() && Grid->CanFocus() && !Grid->Focused()) Grid->SetFocus();
}

} // namespace

// FDateTimeDefLevel is also what GiveCellDateTime returns when no cell, row or column definition
// applies.
void TgxBaseGrid::SetDateTimeDef(TgxDateTimeDefComponent* Value) {
    ReplaceDateTimeDef(this, FDateTimeDefLevel, Value);
}

// Coordinates outside the data grid give null, not even the grid-level definition.
TgxDateTimeDefComponent* TgxBaseGrid::GiveCellDateTime(int DataCol, int DataRow) {
    if (DataCol < 1 || DataCol > GetGridColCount() || DataRow < 1 || DataRow > GetGridRowCount())
        return nullptr;
    TgxDateTimeDefComponent* Def = nullptr;
    // The cell's own date-time button wins over anything its row or column says.
    if (IsDateTimeButton(GetCellButtonType(DataCol, DataRow))) {
        Def = GetCellDateTimeDef(DataCol, DataRow);
    } else {
        const TgxCol* Column = GetCol(DataCol);
        const TgxRow* Line = GetRow(DataRow);
        TgxDateTimeDefComponent* RowDef = Line ? Line->DateTimeDef() : nullptr;
        // With rows drawn on top, a row with a date-time button gives its definition; any other
        // row gives the column's definition, whatever the column's button is. Otherwise a column
        // with a date-time button gives its definition; any other column gives the row's
        // definition, even for a row without such a button.
        if (DrawOverlap() == doDrawRowOnTop)
            Def = Line && IsDateTimeButton(Line->ButtonType()) ? RowDef : Column->DateTimeDef();
        else
            Def = IsDateTimeButton(Column->ButtonType()) ? Column->DateTimeDef() : RowDef;
    }
    // If every level gave null, the grid-level definition is used, and that may be null too.
    return Def ? Def : FDateTimeDefLevel;
}

void TgxBaseGrid::CheckCreateDateTime(int DataCol, int DataRow) {
    TgxDateTimeDefComponent* Def = GiveCellDateTime(DataCol, DataRow);
    // The working instance must have the same dynamic class as the definition. A mismatch, or a
    // cell with no definition, throws it away. Clearing FLastAssignedDateTime makes the next
    // DateTimeInit copy the settings afresh.
    if (FDateTimeInstance && (!Def || typeid(*FDateTimeInstance) != typeid(*Def))) {
        delete FDateTimeInstance;
        FDateTimeInstance = nullptr;
        FLastAssignedDateTime = nullptr;
    }
    if (!Def) return;
    if (!FDateTimeInstance) {
        const TClassInfo* Info = GetClassInfo(Def);
        // A new instance can only be made when the class is registered with a factory whose type
        // is exactly the definition's type.
        if (!Info || !Info->Create || !Info->Type || *Info->Type != typeid(*Def))
            InvalidOp("Cannot create date-time drop-down. Class " + Def->ClassName() +
                      " is not published");
        // The instance is created with the date-time form as its owner.
        FDateTimeInstance = dynamic_cast<TgxDateTimeDefComponent*>(Info->Create(GetDateTimeForm()));
        FLastAssignedDateTime = nullptr;
    }
    // The control is re-parented and both handlers are rebound on every call, also when the
    // instance already existed.
    if (TWinControl* Control = FDateTimeInstance->GetControl()) Control->SetParent(FDateTimeForm);
    FDateTimeInstance->SetSelect([this](TObject* Sender) { DateTimeSelect(Sender); });
    FDateTimeInstance->SetCancel([this](TObject* Sender) { DateTimeCancel(Sender); });
}

void TgxBaseGrid::DateTimeInit(int DataCol, int DataRow, TgxButtonType ButtonType) {
    if (!FDateTimeInstance) return;
    // Opening again on the cell last set up keeps the instance as it is.
    if (FDateTimeInitialized && DataCol == FDateTimeInitCol && DataRow == FDateTimeInitRow) return;
    TgxDateTimeDefComponent* Def = GiveCellDateTime(DataCol, DataRow);
    // Settings are copied only when the definition differs from the one last copied. A null
    // definition leaves the earlier settings in place.
    if (Def && Def != FLastAssignedDateTime) {
        FLastAssignedDateTime = Def;
        FDateTimeInstance->Assign(Def);
    }
    FLastUsedDateTime = Def;
    // The pop-up flag follows the cell's button type on each set-up.
    FDateTimeInstance->SetPopupForm(ButtonType == btDateTimePopup);
    FDateTimeInstance->InitializeDisplay();
    ActivateDateTimeInit(FDateTimeInstance, DataCol, DataRow);
    FDateTimeInitialized = true;
    FDateTimeInitCol = DataCol;
    FDateTimeInitRow = DataRow;
}

bool TgxBaseGrid::DateTimeControlAssigned() const {
    return FDateTimeInstance && FDateTimeInstance->GetControl();
}

void TgxBaseGrid::UpdateDateTime() {
    if (DateTimeControlAssigned()) FDateTimeInstance->GetControl()->Update();
}

// An empty or null cell gives an empty Variant, and so does any value that fails to convert.
Variant TgxBaseGrid::GetCurrentDateTime() {
    const Variant Value = CurrentCell()->GetValue();
    if (Value.IsEmpty() || Value.IsNull()) return Variant();
    try {
        return Variant(VariantToDateTime(Value));
    } catch (const Exception&) {
        // Text that is no date leaves the calendar on today.
        return Variant();
    }
}

void TgxBaseGrid::InitDateTimeForm(TgxButtonType ButtonType) {
    // Every button type other than the pop-up counts as a drop-down.
    FDateTimeFormType = ButtonType == btDateTimePopup ? btDateTimePopup : btDateTimeDropDown;
    const bool DropDown = FDateTimeFormType == btDateTimeDropDown;
    if (GetDateTimeForm()->DropDown() != DropDown) {
        // A window of the other kind: a new form takes the calendar over.
        TgxDropDownForm* Old = FDateTimeForm;
        auto* Form = new TgxDropDownForm(this);
        Form->SetDropDown(DropDown);
        InitializeDropDownForm(Form);
        FDateTimeForm = Form;
        if (FDateTimeInstance) {
            Old->RemoveComponent(FDateTimeInstance);
            Form->InsertComponent(FDateTimeInstance);
            if (TWinControl* Control = FDateTimeInstance->GetControl()) Control->SetParent(Form);
        }
        delete Old;
    }
    TgxDropDownForm* Form = FDateTimeForm;
    // A pop-up gets a system menu and the definition's caption. A drop-down has no border icons
    // and no caption.
    if (FDateTimeFormType == btDateTimePopup) {
        Form->SetBorderIcons(TBorderIcons{biSystemMenu});
        if (FDateTimeInstance && FDateTimeInstance->GetDateTimeProps())
            Form->SetText(FDateTimeInstance->GetDateTimeProps()->GetCaption());
    } else {
        Form->SetBorderIcons(TBorderIcons());
        Form->SetText("");
    }
    // The window handle must exist before the form is sized and shown.
    Form->HandleNeeded();
}

void TgxBaseGrid::SetdateTimeFormExtents(int DataCol, int DataRow) {
    TgxDropDownForm* Form = GetDateTimeForm();
    const int DisplayCol = GetDisplayCol(DataCol);
    const int DisplayRow = GetDisplayRow(DataRow);
    // With no control, the size falls back to the column's width by 15.
    TPoint Size{ColWidths(DisplayCol), 15};
    if (DateTimeControlAssigned()) {
        TWinControl* Control = FDateTimeInstance->GetControl();
        Size = TPoint{Control->Width(), Control->Height()};
    }
    // The form's frame is added, so the control fits its client area.
    Size.X += Form->Width() - Form->ClientWidth();
    Size.Y += Form->Height() - Form->ClientHeight();
    const TRect Cell = CellRect(DisplayCol, DisplayRow);
    TPoint Pos = ClientToScreen(TPoint{Cell.Left, Cell.Bottom});
    // A form narrower than the column is aligned to the column's right edge. For example, a
    // 120-wide column and a 100-wide form move Pos.X right by 20. The sum is taken in long long
    // and clamped, so it can't overflow an int.
    if (Size.X < ColWidths(DisplayCol))
        Pos.X = ClampExtent(static_cast<long long>(Pos.X) + ColWidths(DisplayCol) - Size.X);
    if (DateTimeControlAssigned()) {
        TWinControl* Control = FDateTimeInstance->GetControl();
        Control->SetBounds(0, 0, Control->Width(), Control->Height());
    }
    if (FDateTimeFormType == btDateTimeDropDown) {
        PositionDropDownForm(DisplayCol, DisplayRow, Size, Pos);
        // A drop-down is placed without taking activation or changing the z-order. A pop-up is
        // placed with SetBounds instead.
        SetWindowPos(Form, nullptr, Pos.X, Pos.Y, Size.X, Size.Y, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        PositionPopupForm(DisplayCol, DisplayRow, Size, Pos);
        Form->SetBounds(Pos.X, Pos.Y, Size.X, Size.Y);
    }
}

void TgxBaseGrid::SetDateTimeVisible() {
    TgxDropDownForm* Form = GetDateTimeForm();
    Form->SetEnabled(true);
    if (FDateTimeFormType == btDateTimeDropDown) {
        SetWindowPos(Form, HWND_TOP, Form->Left(), Form->Top(), Form->Width(), Form->Height(),
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (FDateTimeInstance) FDateTimeInstance->InitializeFocus();
        return;
    }
    // The pop-up runs modally. Both flags are cleared so that a result from an earlier showing
    // isn't applied again.
    FDateTimeSelected = FDateTimeCancelled = false;
    FDateTimeModal = true;
    Form->OnActivate = [this](TObject* Sender) { DateTimeActivate(Sender); };
    Form->OnClose = [this](TObject* Sender, TCloseAction& Action) {
        DateTimeClose(Sender, Action);
    };
    // Finish runs after ShowModal returns or throws. It unhooks the form and ends modal mode
    // before applying the result. A pick wins over a cancel when both flags are set.
    auto Finish = [this, Form] {
        Form->OnActivate = nullptr;
        Form->OnClose = nullptr;
        FDateTimeModal = false;
        if (FDateTimeSelected)
            SetDateTimeSelection();
        else if (FDateTimeCancelled)
            CancelDateTimeSelection();
    };
    try {
        Form->ShowModal();
    } catch (...) {
        Finish();
        throw;
    }
    Finish();
}

// The order matters. The instance must exist before it is set up for the cell. The drop-down event
// fires before the form is prepared, and that preparation may replace the form. The form must be
// sized before it is shown.
void TgxBaseGrid::InternalShowDateTime(int DataCol, int DataRow) {
    GetDateTimeForm()->HandleNeeded();
    CheckCreateDateTime(DataCol, DataRow);
    if (!FDateTimeInstance) return;
    // The value starts empty, so the init and drop-down handlers can set it; the cell's own value
    // is used only if they don't.
    FDateTimeInstance->SetDateTime(Variant());
    const TgxButtonType Type = GiveCellButtonType(DataCol, DataRow);
    DateTimeInit(DataCol, DataRow, Type);
    DateTimeDropDown(DataCol, DataRow);
    InitDateTimeForm(Type);
    if (FDateTimeInstance->GetDateTime().IsEmpty()) {
        FDateTimeInstance->SetDateTime(GetCurrentDateTime());
        FDateTimeInstance->InitializeDisplay();
    }
    SetdateTimeFormExtents(DataCol, DataRow);
    FDateTimeOpen = true;
    // Grid hooks are registered only for the drop-down. For a pop-up, the next call blocks until
    // the modal window closes.
    if (FDateTimeFormType == btDateTimeDropDown) RegisterGridHooks(this);
    SetDateTimeVisible();
    if (HandleAllocated()) Update();
    UpdateDateTime();
}

void TgxBaseGrid::DisplayDateTime(int DataCol, int DataRow) {
    // Any list or calendar already dropped is closed first.
    CheckDropDownOff(false);
    InternalShowDateTime(DataCol, DataRow);
}

void TgxBaseGrid::ShowDateTime() {
    if (!CurrentCellInView()) return;
    const int DataCol = CurrentCell()->GetDataCol();
    const int DataRow = CurrentCell()->GetDataRow();
    if (!CanDropDown(DataCol, DataRow, {btDateTimeDropDown, btDateTimePopup})) return;
    // A calendar already open on this same cell is left alone.
    if (DateTimeVisible() && FDateTimeCol == DataCol && FDateTimeRow == DataRow) return;
    CheckDropDownOff(false);
    // The cell is scrolled into view first, because the form is placed from its on-screen
    // rectangle.
    PutCellInView(DataCol, DataRow);
    DisplayDateTime(DataCol, DataRow);
}

bool TgxBaseGrid::DateTimeButtonDown(int DataCol, int DataRow) {
    // A press on the button of the cell already dropped closes the calendar and counts as handled.
    if (DataCol == FDateTimeCol && DataRow == FDateTimeRow) {
        CheckDropDownOff(false);
        return true;
    }
    // Permission is checked for the current cell, and false is returned when the calendar may not
    // drop.
    const bool Allowed = CanDropDown(CurrentCell()->GetDataCol(), CurrentCell()->GetDataRow(),
                                     {btDateTimeDropDown, btDateTimePopup});
    if (Allowed) DisplayDateTime(DataCol, DataRow);
    return Allowed;
}

void TgxBaseGrid::DateTimeActivate(TObject*) {
    if (FDateTimeInstance) FDateTimeInstance->InitializeFocus();
}

// Closing the pop-up window counts as a cancel. DateTimeCancel sets mrCancel only while no result
// is set, so a close after a pick keeps mrOk.
void TgxBaseGrid::DateTimeClose(TObject* Sender, TCloseAction&) {
    DateTimeCancel(Sender);
}

void TgxBaseGrid::DateTimeDropDown(int DataCol, int DataRow) {
    // The event fires once per opening: only while no cell is recorded, after which the cell is
    // recorded.
    if (FDateTimeCol != -1) return;
    ActivateDateTimeDropDown(FDateTimeInstance, DataCol, DataRow);
    FDateTimeCol = DataCol;
    FDateTimeRow = DataRow;
}

void TgxBaseGrid::DateTimeRollUp() {
    if (FDateTimeCol == -1) return;
    const int Col = FDateTimeCol;
    const int Row = FDateTimeRow;
    // The cell is cleared before the event fires, so a roll-up called again from inside the
    // handler returns at once.
    FDateTimeCol = FDateTimeRow = -1;
    ActivateDateTimeRollUp(FDateTimeInstance, Col, Row);
}

// Each Activate method hands on to its matching Do method.
void TgxBaseGrid::ActivateDateTimeInit(TgxDateTimeDefComponent* Def, int DataCol, int DataRow) {
    DoDateTimeInit(Def, DataCol, DataRow);
}

void TgxBaseGrid::ActivateDateTimeDropDown(TgxDateTimeDefComponent* Def, int DataCol, int DataRow) {
    DoDateTimeDropDown(Def, DataCol, DataRow);
}

void TgxBaseGrid::ActivateDateTimeRollUp(TgxDateTimeDefComponent* Def, int DataCol, int DataRow) {
    DoDateTimeRollUp(Def, DataCol, DataRow);
}

void TgxBaseGrid::ActivateDateTimeGetValue(TgxDateTimeDefComponent* Def, int DataCol, int DataRow,
                                           Variant& Value) {
    DoDateTimeGetValue(Def, DataCol, DataRow, Value);
}

// ---- the picked value -----------------------------------------------------------------------

AnsiString TgxBaseGrid::EditDateFormat() const {
    return GetEditDateFormat(true);
}

// The instance's value can be replaced by the get-value handler. Only a date or double result is
// turned into text; any other value is returned as it is.
void TgxBaseGrid::GetDateTimeValue(int DataCol, int DataRow, Variant& Value) {
    Value = FDateTimeInstance ? FDateTimeInstance->GetDateTime() : Variant();
    ActivateDateTimeGetValue(FDateTimeInstance, DataCol, DataRow, Value);
    // The mask drops the array and by-reference flags, so only the base type is tested.
    const TVarType Type = VarType(Value) & varTypeMask;
    if (Type != varDate && Type != varDouble) return;
    const double Stamp = Value.AsDouble();
    // With no instance, the value is shown as a date.
    const TgxDateTimeDisplay Display =
        FDateTimeInstance ? FDateTimeInstance->GetDateTimeDisplay() : dtDate;
    AnsiString Format;
    switch (Display) {
    case dtDate:
        Format = EditDateFormat();
        break;
    case dtTime:
        Format = FormatSettings().LongTimeFormat;
        break;
    case dtDateTime: {
        Format = EditDateFormat();
        Word H = 0, N = 0, S = 0, MS = 0;
        DecodeTime(TDateTime(Stamp), H, N, S, MS);
        // Milliseconds alone are no time of day worth showing.
        if (H != 0 || N != 0 || S != 0)
            Format = Trim(Format) + " " + FormatSettings().LongTimeFormat;
        break;
    }
    }
    Format = LongYearFormat(Format);
    if (!AMPMFormat()) Format = LongHourFormat(Format);
    Value = Variant(FormatDateTime(Format, TDateTime(Stamp)));
}

void TgxBaseGrid::SetDateTimeSelection() {
    // FDateTimeSelected is cleared on every exit, also when an exception leaves.
    struct TClearPending {
        bool& Flag;
        ~TClearPending() { Flag = false; }
    } Clear{FDateTimeSelected};
    const Variant Picked = FDateTimeInstance ? FDateTimeInstance->GetDateTime() : Variant();
    // An empty pick, or design mode with no data stored, only closes the calendar.
    if (Picked.IsEmpty() || (GetInDesignMode() && !StoreData())) {
        ShowGridControl();
        CheckDropDownOff(false);
        FocusTheGrid(this);
        return;
    }
    // This returns whether the calendar was open, so the roll-up event fires only then, on both
    // the normal and the exception path.
    const bool WasOpen = TurnDateTimeOff(false, true);
    try {
        Variant Value;
        GetDateTimeValue(CurrentCell()->GetDataCol(), CurrentCell()->GetDataRow(), Value);
        // The value is checked against the cell's control type before it is stored.
        CheckVarType(CurCellControlType(), Value);
        SetCurrentValue(Value, true, true);
        ShowGridControl();
    } catch (...) {
        if (WasOpen) DateTimeRollUp();
        FocusTheGrid(this);
        throw;
    }
    if (WasOpen) DateTimeRollUp();
    FocusTheGrid(this);
}

void TgxBaseGrid::CancelDateTimeSelection() {
    ShowGridControl();
    CheckDropDownOff(false);
    FocusTheGrid(this);
    FDateTimeCancelled = false;
}

void TgxBaseGrid::DateTimeSelect(TObject*) {
    FDateTimeSelected = true;
    // In modal mode, the mrOk result ends ShowModal and Finish applies the pick. A non-modal
    // pop-up only records the flag.
    if (FDateTimeModal) {
        GetDateTimeForm()->SetModalResult(mrOk);
        return;
    }
    if (FDateTimeFormType == btDateTimeDropDown) SetDateTimeSelection();
}

void TgxBaseGrid::DateTimeCancel(TObject*) {
    FDateTimeCancelled = true;
    if (FDateTimeModal) {
        // A result already set, such as mrOk from a pick, is kept.
        if (GetDateTimeForm()->ModalResult() == mrNone) GetDateTimeForm()->SetModalResult(mrCancel);
        return;
    }
    if (FDateTimeFormType == btDateTimeDropDown) CancelDateTimeSelection();
}

} // namespace grid
