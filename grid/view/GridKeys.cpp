// The grid's keyboard: the key table that turns key presses into moves of
// the current cell, clipboard commands, undo, the editor and drop-downs,
// the guards every move passes, and typing that starts an edit.
#include "grid/foundation/GridCommonText.h"
#include "grid/model/BaseGrid.h"
#include "grid/model/Columns.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/GridGuards.h"
#include "grid/model/InplaceControl.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <exception>

namespace grid {

namespace {

// The key table compares Shift with these by equality, so a key held with two modifiers, say Ctrl
// and Shift, matches none of them and ProcessKeyDown drops it once the Escape and undo step is
// past.
const TShiftState NoShift{};
const TShiftState CtrlOnly{ssCtrl};
const TShiftState ShiftOnly{ssShift};
const TShiftState AltOnly{ssAlt};

// Runs the notifications that follow every key, also when the key's
// handler raised. A failing handler of these reports reaches the caller
// like any other failure, unless the key's own error is already on its
// way, which is then the one reported.
class TAfterKey {
public:
    // FFailing keeps how many exceptions were already in flight when the key's handling began, so
    // the destructor can tell whether the handler itself is now raising.
    explicit TAfterKey(TgxBaseGrid& Grid) : FGrid(Grid), FFailing(std::uncaught_exceptions()) {}
    // The destructor may throw, hence noexcept(false): with no new exception in flight a failing
    // report reaches the caller; during unwinding the report's own failure is swallowed, since a
    // second exception escaping a destructor then would call std::terminate.
    ~TAfterKey() noexcept(false) {
        if (std::uncaught_exceptions() == FFailing) {
            Report();
            return;
        }
        try {
            Report();
        } catch (...) {
        }
    }
    // Not copyable: a copy would run the three reports a second time.
    TAfterKey(const TAfterKey&) = delete;
    TAfterKey& operator=(const TAfterKey&) = delete;

private:
    // The three notifications run in this order after every key that gets past the mouse and combo
    // checks of ProcessKeyDown.
    void Report() {
        FGrid.CheckRowSelection(false);
        FGrid.SelectionsChanged(true);
        FGrid.GridStatusChanged();
    }

    TgxBaseGrid& FGrid;
    int FFailing;
};

} // namespace

// ---- guards ----------------------------------------------------------------------------------

bool TgxBaseGrid::CanMoveToPos(int DisplayCol, int DisplayRow) const {
    // A move past the last shown row is refused only when no scrolling row shows at all; with
    // FixedRows 1 and MaxVisibleRow 0, any row above 0 is refused. Columns follow the same rule,
    // except in list-box mode.
    const int MaxRow = MaxVisibleRow();
    if (DisplayRow > MaxRow && MaxRow < FixedRows()) return false;
    const int MaxCol = MaxVisibleCol();
    if (FGridMode != gmListBox && DisplayCol > MaxCol && MaxCol < FixedCols()) return false;
    return true;
}

bool TgxBaseGrid::CurrentPosInView() const {
    // Fixed positions always count as in view; scrolling ones only between the top-left and the
    // last shown.
    const bool RowIn = Row() < FixedRows() || (Row() >= TopRow() && Row() <= MaxVisibleRow());
    // In list-box mode the column never matters, and the row matters only when a row select mode
    // is set.
    if (FGridMode == gmListBox) return FRowSelectMode == rsNone || RowIn;
    const bool ColIn = Col() < FixedCols() || (Col() >= LeftCol() && Col() <= MaxVisibleCol());
    return ColIn && RowIn;
}

bool TgxBaseGrid::CheckMoveCol(TShiftState Shift, Word Key) const {
    // Ctrl+End, Ctrl+Home, Ctrl+Left and Ctrl+Right do not bring the current column back into
    // view; other keys do, but only in grid mode.
    if (Shift == CtrlOnly && (Key == VK_END || Key == VK_HOME || Key == VK_LEFT || Key == VK_RIGHT))
        return false;
    return InGridMode();
}

bool TgxBaseGrid::CheckMoveRow(TShiftState Shift, Word Key) const {
    if (Shift == CtrlOnly && (Key == VK_END || Key == VK_HOME || Key == VK_UP || Key == VK_DOWN))
        return false;
    if (InGridMode()) return true;
    // Outside grid mode only the vertical navigation keys bring the current row back into view.
    return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME || Key == VK_UP ||
           Key == VK_DOWN;
}

// The column Left or Right without a focus frame makes current: Target when
// it shows, else the next shown one on in the direction of the key; the
// current column when there is none, as nothing can show a hidden column.
int TgxBaseGrid::SideStepCol(int Target, int Step) const {
    int Found = 0;
    // The && binds tighter than ?:, so the FixedCols check applies only to the leftward search:
    // stepping left never ends in a fixed column, and the current column is kept instead.
    // Searching from Target - 1 (or Target + 1) lets Target itself be found.
    if (Step > 0 ? GetNextCol(Target - 1, false, false, Found)
                 : GetPrevCol(Target + 1, false, false, Found) && Found >= FixedCols())
        return Found;
    return Col();
}

// Scrolls just enough that the current cell shows again, on the axes asked for; an axis with no
// scrolling position on screen blocks the whole call.
void TgxBaseGrid::BackToCurrentCell(bool MoveCol, bool MoveRow) {
    if (MoveCol && !CanMoveToPos(Col(), 0)) return;
    if (MoveRow && !CanMoveToPos(0, Row())) return;
    int NewLeft = LeftCol();
    int NewTop = TopRow();
    if (MoveCol && Col() >= FixedCols()) {
        // A column left of the view becomes the left one, never a fixed one: FixedCols 1, LeftCol
        // 5, Col 2 gives NewLeft 2. One past the right edge gets a left column from
        // MoveColToRight, which places it as the last shown.
        if (Col() < LeftCol())
            NewLeft = std::max(Col(), FixedCols());
        else if (Col() > MaxVisibleCol())
            MoveColToRight(Col(), NewLeft);
    }
    if (MoveRow && Row() >= FixedRows()) {
        if (Row() < TopRow())
            NewTop = std::max(Row(), FixedRows());
        else if (Row() > MaxVisibleRow())
            MoveRowToBottom(Row(), NewTop);
    }
    // Nothing to scroll: the editor is left alone and nothing is repainted.
    if (NewLeft == LeftCol() && NewTop == TopRow()) return;
    // The editor is hidden around the scroll and shown again at the cell's new place; Update
    // paints at once rather than waiting for the message queue.
    HideGridControl(false);
    MoveTopLeft(NewLeft, NewTop);
    ShowGridControl();
    TCustomControl::Update();
}

// ---- entry points
// ---------------------------------------------------------------------------------

void TgxBaseGrid::KeyDown(Word& Key, TShiftState Shift) {
    // Also reached from the in-place editor, past the grid's messages.
    const TCountScope Input(FUserInput);
    // The user's handler sees the key first; setting Key to 0 there stops all grid handling.
    DoKeyDown(Key, Shift);
    if (Key == 0) return;
    // While a date-time picker shows, it gets every key instead of the key table.
    if (DateTimeVisible()) {
        ProcessKeyDownDateTime(Key, Shift);
        return;
    }
    if (GetCanProcessKey()) ProcessKeyDown(Key, Shift);
}

void TgxBaseGrid::KeyUp(Word& Key, TShiftState Shift) {
    if (FRefocusOnKeyUp) {
        // A one-shot request: cleared before anything else, and the focus moves to the grid
        // control only when it shows and the grid itself holds the focus.
        FRefocusOnKeyUp = false;
        if (FGridControl && FGridControl->GetVisible() && Focused()) FGridControl->SetFocus();
    }
    DoKeyUp(Key, Shift);
}

void TgxBaseGrid::KeyPress(char& Key) {
    // StartShowEditor comes last in the chain, so the editor starts only for an edit key in a cell
    // that edits by typing.
    if (GetCanProcessKey() && FGridControl && FGridControl->IsEditKey(Key) &&
        FGridControl->GetKeyEdit() && StartShowEditor(true)) {
        // Typing starts the edit: the character goes to the editor, when
        // it shows; a cell under the fixed area takes no typing unseen.
        if (FGridControl->GetVisible())
            if (HWND Handle = FGridControl->GetHandle())
                PostMessage(Handle, WM_CHAR, static_cast<unsigned char>(Key), 0);
        // The character is consumed even when the editor did not show, and DoKeyPress never sees
        // it.
        return;
    }
    DoKeyPress(Key);
    // With a date-time picker showing, a key the user's handler left is dropped.
    if (Key != 0 && DateTimeVisible()) Key = 0;
}

// ---- the key table
// -----------------------------------------------------------------------------------

void TgxBaseGrid::CtrlKeyDown(Word& Key) {
    // Only the six navigation keys are consumed; any other Ctrl key keeps its value for the
    // caller.
    switch (Key) {
    case VK_END:
        KeyCtrl_End();
        break;
    case VK_HOME:
        KeyCtrl_Home();
        break;
    case VK_LEFT:
        KeyCtrl_Left();
        break;
    case VK_RIGHT:
        KeyCtrl_Right();
        break;
    case VK_UP:
        KeyCtrl_Up();
        break;
    case VK_DOWN:
        KeyCtrl_Down();
        break;
    default:
        return;
    }
    Key = 0;
}

void TgxBaseGrid::ProcessKeyDown(Word& Key, TShiftState Shift) {
    // Set for every key, also those dropped at once below.
    FKeyNavigation = true;
    if (Key == 0 || Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU) return;
    // Alt with any key but Up or Down is left untouched.
    if (Shift.Contains(ssAlt) && Key != VK_UP && Key != VK_DOWN) return;
    if (ComboVisible() && ProcessKeyDownCombo(Key, Shift)) return;
    // During a mouse action other than a plain press, only Escape does anything: it cancels that
    // action.
    if (FMouseStatus != msNormal && FMouseStatus != msButtonDown) {
        if (Key == VK_ESCAPE) {
            CancelMouseAction();
            Key = 0;
        }
        return;
    }
    // From here on every return, and a raising handler too, runs the three reports.
    TAfterKey After(*this);
    // Before any key acts on a cell scrolled out of view, the view comes back to it; Escape then
    // only clears the combo's search text.
    if (!CurrentPosInView()) {
        BackToCurrentCell(CheckMoveCol(Shift, Key), CheckMoveRow(Shift, Key));
        if (Key == VK_ESCAPE) {
            ResetComboSearchValue();
            Key = 0;
            return;
        }
    }
    if (Key == VK_ESCAPE && ResetComboSearchValue()) {
        Key = 0;
        return;
    }
    // Escape and Ctrl+Z undo first; the escape handling goes on once no
    // edit is pending any more.
    bool EscapeGoesOn = true;
    bool Undone = false;
    if ((Key == VK_ESCAPE && Shift == NoShift) || (Key == VK_Z && Shift == CtrlOnly)) {
        bool KeepBuffer = false;
        bool Pending = false;
        // Undone holds only when the undo both ran and had a pending edit; while a cell or row
        // edit is still going after it, Escape and Ctrl+Z stop here.
        const bool Done = UndoEdit(false, true, KeepBuffer, Pending);
        Undone = Done && Pending;
        EscapeGoesOn = Done && !FCellEditing && !FRowEditing;
        if (Undone) Key = 0;
        if (!EscapeGoesOn) return;
    }
    // While editing, or with the focus frame shown, Tab and Left move from field to field instead
    // of scrolling.
    const bool Editing = InEditMode() || FocusRectActive();
    if (Shift == CtrlOnly) {
        switch (Key) {
        case VK_INSERT:
        case VK_C:
            // Ctrl+Insert copies like Ctrl+C; a command that fails leaves Key unchanged for the
            // caller.
            if (CopyCellToClipboard()) Key = 0;
            return;
        case VK_V:
            if (PasteCellFromClipboard()) Key = 0;
            return;
        case VK_X:
            if (CutCellToClipboard()) Key = 0;
            return;
        case VK_Z:
            if (KeydownVK_Escape() || Undone) Key = 0;
            return;
        default:
            CtrlKeyDown(Key);
            return;
        }
    }
    if (Shift == ShiftOnly) {
        switch (Key) {
        case VK_TAB:
            if (Editing) {
                ShiftKeyDownVK_Tab();
                Key = 0;
            }
            return;
        case VK_INSERT:
            // Shift+Insert pastes and Shift+Delete cuts, like Ctrl+V and Ctrl+X.
            if (PasteCellFromClipboard()) Key = 0;
            return;
        case VK_DELETE:
            if (CutCellToClipboard()) Key = 0;
            return;
        default:
            return;
        }
    }
    if (Shift == AltOnly) {
        // Alt+Up and Alt+Down open the cell's drop-down, as F4 does.
        if ((Key == VK_UP || Key == VK_DOWN) && KeyDropDown()) Key = 0;
        return;
    }
    if (Shift != NoShift) return;
    switch (Key) {
    case VK_TAB:
        if (Editing) {
            KeyDownVK_Tab(Key);
            Key = 0;
        }
        break;
    case VK_RETURN:
        if (InEditMode()) {
            // Return moves on only in edit mode, through the same path as Tab.
            KeyDownVK_Tab(Key);
            Key = 0;
        }
        break;
    case VK_ESCAPE:
        if (KeydownVK_Escape() || Undone) Key = 0;
        break;
    case VK_PRIOR:
        KeyDownVK_Prior();
        Key = 0;
        break;
    case VK_NEXT:
        KeyDownVK_Next();
        Key = 0;
        break;
    case VK_LEFT:
        if (Editing) {
            ShiftKeyDownVK_Tab();
        } else if (LeftCol() > FixedCols()) {
            int NewLeft = LeftCol() - 1;
            while (NewLeft > FixedCols() && ColWidths(NewLeft) == 0)
                --NewLeft;
            MoveTopLeft(NewLeft, TopRow());
            SetCurrentPosition(SideStepCol(std::max(Col() - 1, FixedCols()), -1), Row(), true,
                               true);
            CheckRowColChanged();
        }
        // Consumed even when nothing could scroll.
        Key = 0;
        break;
    case VK_RIGHT: {
        // A grid too narrow to show a column whole counts none as shown:
        // only a shown column after the left one can scroll in.
        int NextLeft = 0;
        if (Editing) {
            KeyDownVK_Tab(Key);
        } else if (GetVisibleColCount() + LeftCol() < ColCount() &&
                   GetNextCol(LeftCol(), false, false, NextLeft) &&
                   CanMoveToPos(LeftCol() + 1, Row())) {
            MoveTopLeft(LeftCol() + 1, TopRow());
            SetCurrentPosition(SideStepCol(std::max(Col() + 1, LeftCol()), 1), Row(), true, true);
            CheckRowColChanged();
        }
        Key = 0;
        break;
    }
    case VK_UP:
        KeyDownVK_Up();
        Key = 0;
        break;
    case VK_DOWN:
        KeyDownVK_Down();
        Key = 0;
        break;
    case VK_F2:
        // F2 does nothing when the editor is permanent; SetSelLength(0) leaves the text
        // unselected, so typing does not replace it.
        if (!FEditorPermanent && InternalShowEditor(gxNone, false)) {
            if (FGridControl) FGridControl->SetSelLength(0);
            TCustomControl::Update();
            Key = 0;
        }
        break;
    case VK_F4:
        if (KeyDropDown()) Key = 0;
        break;
    default:
        break;
    }
}

// ---- Escape
// ---------------------------------------------------------------------------------------

bool TgxBaseGrid::KeydownVK_Escape() {
    // Outside edit mode Escape is not consumed here.
    if (!InEditMode()) return false;
    // Leaving the row being inserted at the bottom: the current cell goes back to a data row, one
    // that shows.
    if (FGridMode == gmEditInsert && Row() == RowCount() - 1 && RowCount() - 1 > FixedRows()) {
        // Back to the last row before the one being inserted.
        HideGridControl(false);
        ClearCurrentFocusRect(false);
        CheckInvalidateCell(0, Row());
        // The target is the last grid row, or the one before it while the insertion row is not
        // shown, never below FixedRows.
        int Target = std::max(GetGridRowCount() - (FInsertionRowShown ? 0 : 1), FixedRows());
        // Never onto a hidden row: the last one before it that shows.
        int Shown = 0;
        if (Target >= 1 && Target <= GetGridRowCount() && !IsRowVisible(GetDataRow(Target)) &&
            GetPrevRow(Target, false, false, Shown))
            Target = Shown;
        SetCurrentPositionAndDraw(Col(), Target, true, true);
        ShowGridControl();
        DrawCurrentFocusRect(false);
        CheckRowColChanged();
        return true;
    }
    // With the editor always shown, Escape does not hide it and returns false.
    if (FAlwaysShowEditor) return false;
    HideEditor();
    CurrentCell()->SelectAll();
    return true;
}

// ---- drop-downs from the keyboard
// -----------------------------------------------------------------

bool TgxBaseGrid::CanDropDown(int DataCol, int DataRow,
                              std::initializer_list<TgxButtonType> Allowed) {
    TgxDropDownStyle Style = ddDropDown;
    // Style is only an output of GiveCellButton and plays no part here.
    const TgxButtonType Button = GiveCellButton(DataCol, DataRow, Style);
    if (std::find(Allowed.begin(), Allowed.end(), Button) == Allowed.end()) return false;
    if (CellIsReadOnly(DataCol, DataRow)) return false;
    if (FGridMode != gmEdit && FGridMode != gmEditInsert) return false;
    // A date-time button drops down only when the cell gives a date-time object.
    if (Button == btDateTimeDropDown || Button == btDateTimePopup)
        return GiveCellDateTime(DataCol, DataRow) != nullptr;
    return true;
}

bool TgxBaseGrid::KeyDropDownCombo() {
    const int DataCol = GetCurrentDataCol();
    const int DataRow = GetCurrentDataRow();
    if (!CanDropDown(DataCol, DataRow, {btCombo})) return false;
    ComboButtonDown(DataCol, DataRow);
    return true;
}

bool TgxBaseGrid::KeyDropDownDateTime() {
    const int DataCol = GetCurrentDataCol();
    const int DataRow = GetCurrentDataRow();
    if (!CanDropDown(DataCol, DataRow, {btDateTimeDropDown, btDateTimePopup})) return false;
    return DateTimeButtonDown(DataCol, DataRow);
}

bool TgxBaseGrid::KeyDropDown() {
    // The date-time drop-down is tried only when the cell cannot open a combo.
    return KeyDropDownCombo() || KeyDropDownDateTime();
}

void TgxBaseGrid::ProcessKeyDropDownList(const AnsiString& Key) {
    const int DataCol = GetCurrentDataCol();
    const int DataRow = GetCurrentDataRow();
    TgxDropDownStyle Style = ddDropDown;
    if (GiveCellButton(DataCol, DataRow, Style) != btCombo || CellIsReadOnly(DataCol, DataRow))
        return;
    // An escape character clears the search text instead of searching.
    if (Key == "\x1b") {
        ResetComboSearchValue();
        return;
    }
    // The combo is set up before the style check, so a plain drop-down combo is set up even though
    // it takes no search.
    ComboInit(DataCol, DataRow);
    // A typed key positions the list only in drop-down-list style or in a lookup combo.
    if (Style != ddDropDownList && !IsLookupCombo(DataCol)) return;
    Variant Value;
    PositionDropDownList(Key, Value);
    SetComboValue(Value);
    TCustomControl::Update();
}

// ---- heading accelerators
// ---------------------------------------------------------------------------

int TgxBaseGrid::GetAccelHeading(const AnsiString& Ch) {
    // Display columns are searched in order and the first matching heading wins; its data column
    // is returned, or 0 when none matches.
    for (int D = 1; D <= GetGridColCount(); ++D) {
        const int DataCol = GetDataCol(D);
        AnsiString Heading;
        int AccelPos = 0;
        TextAccelKey(FCols->Item(DataCol)->GetHeading(), Heading, AccelPos);
        // AccelPos counts from 1; a heading without an accelerator, or one past its end, is
        // skipped.
        if (AccelPos < 1 || AccelPos > static_cast<int>(Heading.size())) continue;
        // The heading's whole character, multibyte or not, is the accelerator.
        const AnsiString Accel =
            Heading.substr(static_cast<std::size_t>(AccelPos - 1),
                           static_cast<std::size_t>(CharCountAt(Heading, AccelPos)));
        // Matched without regard to case.
        if (AnsiCompareText(Accel, Ch) == 0) return DataCol;
    }
    return 0;
}

} // namespace grid
