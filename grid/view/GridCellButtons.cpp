// Cell buttons under the mouse: where a cell's button is, whether it may
// react, the one highlighted and the one pressed button, the hover timer
// that lets go of a highlight when the mouse leaves, and the repeat timer
// of a held spin button.
#include "grid/model/BaseGrid.h"
#include "grid/foundation/ExtentSums.h"
#include "grid/model/CellButtons.h"
#include "grid/model/DrawData.h"
#include "grid/view/DropDownForm.h"
#include "platform/gui/Blit.h"
#include "platform/gui/Forms.h"

#include <algorithm>

namespace grid {

namespace {

// Only the combo list and the drop-down calendar count; the pop-up calendar's button does not.
// DrawButtonDown uses this to show a drop-down list cell pressed wherever in the cell it is
// pressed.
bool IsDropDownButton(TgxButtonType Type) {
    return Type == btCombo || Type == btDateTimeDropDown;
}

} // namespace

// ---- where the button is
// -------------------------------------------------------------------------

bool TgxBaseGrid::MouseOverCombo(int X, int Y) {
    // False while no list is open or the grid has no window. The point is compared with the list's
    // form in screen coordinates; the form's top edge itself does not count. With the form's top
    // at 100, a point at screen y 100 is not over the list, but one at 101 is.
    if (!ComboVisible() || !HandleAllocated()) return false;
    // The open list's form, in screen coordinates like the point.
    const TRect R = GetComboForm()->BoundsRect();
    const TPoint P = ClientToScreen(Point(X, Y));
    return R.Left <= P.X && P.X <= R.Right && R.Top < P.Y && P.Y <= R.Bottom;
}

bool TgxBaseGrid::ValidButton(int X, int Y, int DisplayCol, int DisplayRow,
                              TgxButtonType ButtonType) {
    // A point over the open list belongs to the list, even when a cell's button lies under it.
    if (MouseOverCombo(X, Y)) return false;
    if (DisplayCol < 1 || DisplayRow < 1) return false;
    if (X > ClientWidth() || Y > ClientHeight()) return false;
    if (ButtonType == btNone) return false;
    // With FAlwaysDetectButton, any cell that has a button reacts, whatever the grid mode and even
    // when the cell is read-only.
    if (FAlwaysDetectButton) return true;
    if (FGridMode != gmEdit && FGridMode != gmEditInsert) return false;
    return !CellIsReadOnly(GetDataCol(DisplayCol), GetDataRow(DisplayRow));
}

bool TgxBaseGrid::MouseOverButton(int X, int Y, int DisplayCol, int DisplayRow) {
    // Fixed cells (index 0) and indexes at or past the counts have no button to hit.
    if (DisplayCol < 1 || DisplayRow < 1 || DisplayCol >= ColCount() || DisplayRow >= RowCount())
        return false;
    TgxDropDownStyle Style = ddDropDown;
    const TgxButtonType Type =
        GiveCellButton(GetDataCol(DisplayCol), GetDataRow(DisplayRow), Style);
    if (!ValidButton(X, Y, DisplayCol, DisplayRow, Type)) return false;
    // FHitButton keeps the button of the last cell tested here; SpinPartAt and the size checks
    // below read it.
    FHitButton = GridCellButton(DisplayCol, Type);
    if (!FHitButton) return false;
    const int Left = CalcColOffset(DisplayCol);
    const int Top = CalcRowOffset(DisplayRow);
    // A negative offset is treated as a miss.
    if (Left < 0 || Top < 0) return false;
    // The full cell, also where the client edge cuts it.
    const int Right =
        ClampExtent(static_cast<long long>(Left) + ColWidths(DisplayCol) - FVertLineWidth);
    const int Bottom =
        ClampExtent(static_cast<long long>(Top) + RowHeights(DisplayRow) - FHorzLineWidth);
    // The button begins at least 3 pixels into the cell, so a narrow cell shows it cut. With Left
    // 100, Right 115 and a 20-pixel button, ButtonLeft is max(103, 95) = 103, and X must be above
    // 103 and at most 115.
    const int ButtonLeft = std::max(Left + 3, Right - FHitButton->FullWidth());
    return ButtonLeft < X && X <= Right && Top <= Y &&
           Y <= std::min(Bottom, Top + FHitButton->FullHeight());
}

TgxSpinButton TgxBaseGrid::SpinPartAt(int X, int Y, int DisplayCol, int DisplayRow) {
    // MouseOverButton also checks the bounds and refreshes FHitButton before the parts are worked
    // out.
    if (!MouseOverButton(X, Y, DisplayCol, DisplayRow)) return spbNone;
    TgxDropDownStyle Style = ddDropDown;
    const TgxButtonType Type =
        GiveCellButton(GetDataCol(DisplayCol), GetDataRow(DisplayRow), Style);
    if (!IsSpinButton(Type)) return spbNone;
    // The parts as they are drawn: in a low (or narrow) cell they are
    // smaller than the button's own halves, and a press must count the way
    // the arrow under it points.
    TgxDrawData Data;
    GetDrawData(DisplayCol, DisplayRow, Data, true);
    TRect Increment, Decrement;
    if (!GetSpinRects(Data, Increment, Decrement)) return spbNone;
    // The line above the upper part counts up with it, as does the part
    // of a side-by-side pair that reaches the right edge.
    if (Type == btVertSpin) {
        // Vertical pair: anything above the lower part counts up. With Decrement from 20 to 30, Y
        // 10 gives increment, 25 gives decrement and 31 gives neither.
        if (Y < Decrement.Top) return spbIncrement;
        return Y <= Decrement.Bottom ? spbDecrement : spbNone;
    }
    // Side-by-side pair: the increment part lies to the right, so it is tested first.
    if (X >= Increment.Left) return spbIncrement;
    return X >= Decrement.Left ? spbDecrement : spbNone;
}

bool TgxBaseGrid::DrawButtonDown(int X, int Y, int DisplayCol, int DisplayRow) {
    if (DisplayCol < 1 || DisplayRow < 1) return false;
    if (MouseOverButton(X, Y, DisplayCol, DisplayRow)) return true;
    // MouseOverButton has already failed here, so the counts are checked before the cell is asked
    // for its button.
    if (DisplayCol >= ColCount() || DisplayRow >= RowCount()) return false;
    // A drop-down list cell shows its button pressed wherever it is pressed.
    TgxDropDownStyle Style = ddDropDown;
    const TgxButtonType Type =
        GiveCellButton(GetDataCol(DisplayCol), GetDataRow(DisplayRow), Style);
    return IsDropDownButton(Type) && Style == ddDropDownList &&
           ValidButton(X, Y, DisplayCol, DisplayRow, Type);
}

void TgxBaseGrid::SetInactiveButtonState(TgxInactiveButtonState Value) {
    // Changing the state repaints the whole grid and its in-place control at once.
    if (Value == FInactiveButtonState) return;
    FInactiveButtonState = Value;
    InvalidateGridNow();
    RedisplayControl();
}

// ---- highlighted and pressed button
// ---------------------------------------------------------------

void TgxBaseGrid::ResetButtonUp() {
    // A negative column means nothing is highlighted. The old cell is invalidated before its
    // coordinates are cleared, so the highlight gets painted away.
    if (FHotButtonCol < 0) return;
    InvalidateGridCell(FHotButtonCol, FHotButtonRow);
    FHotButtonCol = FHotButtonRow = -1;
    FHotSpinPart = spbNone;
}

void TgxBaseGrid::ResetButtonDown() {
    // This also stops the repeat timer and zeroes the count, so the next press starts counting
    // again at 1.
    if (FDownButtonCol >= 0) InvalidateGridCell(FDownButtonCol, FDownButtonRow);
    FDownButtonCol = FDownButtonRow = -1;
    FDownSpinPart = spbNone;
    FSpinRepeatCount = 0;
    StopTimer(FSpinTimer);
}

void TgxBaseGrid::ResetButton() {
    // The hover timer stops together with both the highlight and the press.
    StopTimer(FButtonTimer);
    ResetButtonUp();
    ResetButtonDown();
}

void TgxBaseGrid::CheckResetButtons() {
    // After the grid shrinks, coordinates past the counts are dropped without invalidating,
    // because the cell is gone.
    if (FHotButtonCol >= ColCount() || FHotButtonRow >= RowCount()) {
        FHotButtonCol = FHotButtonRow = -1;
        FHotSpinPart = spbNone;
    }
    if (FDownButtonCol >= ColCount() || FDownButtonRow >= RowCount()) {
        FDownButtonCol = FDownButtonRow = -1;
        // The column is already -1, so this invalidates nothing; it clears the spin part and the
        // count and stops the spin timer.
        ResetButtonDown();
    }
}

void TgxBaseGrid::CheckMousePosition() {
    if (!HandleAllocated()) return;
    const TPoint P = ScreenToClient(Mouse->CursorPos());
    int C = -1;
    int R = -1;
    // The highlight and the press stay only while the cursor is still over the button of a
    // non-fixed cell.
    if (CellFromXY(P.X, P.Y, C, R) && C > 0 && R > 0 && MouseOverButton(P.X, P.Y, C, R)) return;
    ResetButton();
}

// ---- the spin timer
// -------------------------------------------------------------------------------

bool TgxBaseGrid::SpinTimerActive() {
    // Repeating needs all of these at once: focus, the button still held with the mouse captured,
    // a spin part pressed and a running timer.
    return IsFocused() && FMouseStatus == msButtonDown && MouseCapture() &&
           FDownSpinPart != spbNone && FSpinTimer != 0;
}

void TgxBaseGrid::ResetSpinTimer() {
    // While repeating may still go on, nothing changes; otherwise the timer stops and all button
    // state is cleared.
    if (SpinTimerActive()) return;
    StopTimer(FSpinTimer);
    ResetButton();
}

void TgxBaseGrid::SpinTimerEvent() {
    if (!SpinTimerActive()) {
        ResetSpinTimer();
        return;
    }
    // The count goes up before the event, so after the press reported 1, the first tick reports 2.
    CheckRestartSpinTimer();
    ++FSpinRepeatCount;
    try {
        // The repeat goes to the current cell, since a press only counts on it. If the handler
        // raises, the press is cleared and the cell repainted before the error passes on.
        SpinRepeat(GetDataCol(Col()), GetDataRow(Row()), FDownSpinPart, FSpinRepeatCount);
    } catch (...) {
        ResetButtonDown();
        InvalidateGridCell(Col(), Row());
        throw;
    }
}

// ---- the mouse on buttons
// -------------------------------------------------------------------------

void TgxBaseGrid::MDButtonDown(TShiftState Shift, int X, int Y, int DisplayCol, int DisplayRow) {
    if (!CanMoveToPos(DisplayCol, DisplayRow)) return;
    // The press itself runs inside ReportPressAfter.
    ReportPressAfter([&] { PressCellButton(Shift, X, Y, DisplayCol, DisplayRow); });
}

void TgxBaseGrid::PressCellButton(TShiftState Shift, int X, int Y, int DisplayCol,
                                  int DisplayRow) {
    // In list-box mode buttons never react: the press selects rows or only moves the focus.
    if (FGridMode == gmListBox) {
        if (FRowSelectMode != rsNone) {
            MDRowSelect(Shift, X, DisplayRow, DisplayCol, Y);
        } else if (CanSelect(-1, DisplayRow) &&
                   CheckEndEdit(GetDataCol(DisplayCol), GetDataRow(DisplayRow), true)) {
            int C = DisplayCol;
            int R = DisplayRow;
            SelectNone(C, R);
            DrawCurrentFocusRect(false);
        }
        return;
    }
    const int DataColAt = GetDataCol(DisplayCol);
    const bool ReadOnly = CellIsReadOnly(DataColAt, GetDataRow(DisplayRow));
    // A read-only cell whose row cannot be selected ignores the press entirely.
    if (ReadOnly && !CanSelect(-1, DisplayRow)) return;
    if (!CheckEndEdit(DataColAt, GetDataRow(DisplayRow), true)) return;
    int TargetRow = DisplayRow;
    bool Missed = false;
    // A Y that is below every row keeps the current row, and Missed stops the button from
    // reacting.
    if (!RowFromY(Y, TargetRow) || TargetRow < 1) {
        TargetRow = Row();
        Missed = true;
    }
    // A read-only cell of a read-only column only changes the row.
    int TargetCol = ReadOnly && !CanEditCol(DataColAt) ? Col() : DisplayCol;
    // Before any move, the editor is hidden and the focus rectangle cleared; Update then paints
    // the move before the button is handled.
    const bool Moves = FGridStatus != grNormal || TargetCol != Col() || TargetRow != Row();
    if (Moves) {
        HideGridControl(true);
        ClearCurrentFocusRect(false);
    }
    if (IsCellSelected(TargetCol, TargetRow)) FlashButtonArea(TargetCol, TargetRow);
    SelectNone(TargetCol, TargetRow);
    if (Moves) Update();
    FControlSelectMode = gxAll;
    ShowGridControl();
    DrawCurrentFocusRect(false);
    InvalidateGridCell(Col(), Row());
    // The state of the previous press is cleared before this press is decided.
    FDownButtonCol = FDownButtonRow = -1;
    FDownSpinPart = spbNone;
    FButtonPressPending = false;
    FPendingSpinPart = spbNone;
    FFirstSpinPeriod = true;
    FSpinRepeatCount = 0;
    // The button reacts only when the pressed cell is now the current one. A refused move, or a
    // read-only column that kept the old column, ends the press here.
    if (Missed || Col() != DisplayCol || Row() != TargetRow) return;

    SetMouseStatus(msButtonDown);
    const int DataCol = GetDataCol(Col());
    const int DataRow = GetDataRow(Row());
    TgxDropDownStyle Style = ddDropDown;
    const TgxButtonType Type = GiveCellButton(DataCol, DataRow, Style);
    TgxSpinButton Part = spbNone;
    // The pending flags let MouseMoveButtonDown press the button again when the mouse comes back
    // over it.
    if (MouseOverButton(X, Y, Col(), Row())) {
        Part = SpinPartAt(X, Y, Col(), Row());
        FDownButtonCol = Col();
        FDownButtonRow = Row();
        FDownSpinPart = Part;
        FButtonPressPending = true;
        FPendingSpinPart = Part;
        InvalidateGridCell(Col(), Row());
    }
    // The combo opens only where CanDropDown allows it.
    if (Type == btCombo) {
        if (CanDropDown(DataCol, DataRow, {btCombo})) ComboButtonDown(DataCol, DataRow);
        return;
    }
    if (Type == btDateTimeDropDown) {
        DateTimeButtonDown(DataCol, DataRow);
        return;
    }
    try {
        // The pop-up calendar opens on the release.
        if (Type != btDateTimePopup && DropDownVisible()) CheckDropDownOff(true);
        if (Type == btDateTimePopup || Type == btNormal) {
            ButtonDown(DataCol, DataRow);
        } else if (IsSpinButton(Type)) {
            SpinButtonDown(DataCol, DataRow, Part);
            // The press counts as the first repeat; the timer goes on from there.
            FSpinRepeatCount = 1;
            SpinRepeat(DataCol, DataRow, Part, 1);
            if (GiveCellSpinOptions(DataCol, DataRow).Contains(spoAutoRepeat) && Part != spbNone)
                StartSpinTimer(true);
        }
        // A handler that took the mouse away ends the press.
        if (!MouseCapture()) {
            ResetButtonDown();
            InvalidateGridCell(Col(), Row());
        }
    } catch (...) {
        ResetButtonDown();
        InvalidateGridCell(Col(), Row());
        throw;
    }
}

// A selected cell pressed on its button shows the press at once, inverted,
// before the selection goes.
void TgxBaseGrid::FlashButtonArea(int DisplayCol, int DisplayRow) {
    // Nothing is drawn without a window, with painting off, or on a cell cut to nothing.
    if (!HandleAllocated() || !PaintEnabled()) return;
    const TRect Cell = CellRect(DisplayCol, DisplayRow);
    if (Cell.Right <= Cell.Left || Cell.Bottom <= Cell.Top) return;
    // The combo button's size marks the area whatever the cell's own button is.
    TgxCustomButton* Button = GridCellButton(DisplayCol, btCombo);
    if (!Button) return;
    const int Left = std::max(Cell.Left + 3, Cell.Right - Button->FullWidth());
    const int Bottom = std::min(Cell.Bottom, Cell.Top + Button->FullHeight());
    if (Left >= Cell.Right || Bottom <= Cell.Top) return;
    // DSTINVERT flips the pixels in place; the cell's next paint puts them back.
    PatBlt(Canvas(), Left, Cell.Top, Cell.Right - Left, Bottom - Cell.Top, DSTINVERT);
}

void TgxBaseGrid::MouseMoveButtonDown(int X, int Y, int DisplayCol, int DisplayRow) {
    // Over the open list, the pressed button turns into the highlighted one, and the mouse capture
    // goes to the list.
    if (MouseOverCombo(X, Y)) {
        // The open list takes over the drag.
        if (FDownButtonCol >= 0) {
            FHotButtonCol = FDownButtonCol;
            FHotButtonRow = FDownButtonRow;
            ResetButtonDown();
        }
        SetMouseCapture(false);
        MouseCaptureToCombo();
        return;
    }
    const bool OnCurrent = DisplayCol == Col() && DisplayRow == Row();
    if (OnCurrent && MouseOverButton(X, Y, DisplayCol, DisplayRow)) {
        const TgxSpinButton Part = SpinPartAt(X, Y, DisplayCol, DisplayRow);
        // A button is pressed again only for the same part. Press increment, drag off, come back
        // over decrement: it stays up.
        if (FDownButtonCol < 0 && FButtonPressPending &&
            (FPendingSpinPart == spbNone || Part == FPendingSpinPart)) {
            // Back over the button that was pressed: pressed again.
            FDownButtonCol = DisplayCol;
            FDownButtonRow = DisplayRow;
            FDownSpinPart = FPendingSpinPart;
            ResetButtonUp();
            InvalidateGridCell(DisplayCol, DisplayRow);
            if (FDownSpinPart != spbNone &&
                GiveCellSpinOptions(GetDataCol(DisplayCol), GetDataRow(DisplayRow))
                    .Contains(spoAutoRepeat))
                StartSpinTimer(true);
        } else if (FDownSpinPart != spbNone && Part != FDownSpinPart) {
            ResetButtonDown();
        }
        return;
    }
    if (FDownButtonCol >= 0) {
        // Off the button: raised, and the release raises no click.
        FHotButtonCol = FDownButtonCol;
        FHotButtonRow = FDownButtonRow;
        ResetButtonDown();
    }
}

void TgxBaseGrid::MouseMoveDrawButton(int X, int Y, int DisplayCol, int DisplayRow) {
    // Handles the highlight while no button is held.
    if (!ButtonsActive()) return;
    if (DisplayCol < 1 || DisplayRow < 1 || !MouseOverButton(X, Y, DisplayCol, DisplayRow)) {
        ResetButtonUp();
        return;
    }
    // Flat buttons restart the hover timer on each move over a button.
    if (FFlatButtons) StartButtonTimer();
    const bool SameCell = FHotButtonCol == DisplayCol && FHotButtonRow == DisplayRow;
    if (!SameCell) ResetButtonUp();
    if (SameCell || FGridMode == gmListBox) return;
    const int DataCol = GetDataCol(DisplayCol);
    const int DataRow = GetDataRow(DisplayRow);
    // Read-only cells show no highlight unless FReadOnlyButton is set.
    if (CellIsReadOnly(DataCol, DataRow) && !FReadOnlyButton) return;
    TgxDropDownStyle Style = ddDropDown;
    const TgxButtonType Type = GiveCellButton(DataCol, DataRow, Style);
    const bool Current = DisplayCol == Col() && DisplayRow == Row();
    // Raised buttons and spin buttons are not highlighted on the current cell, nor anywhere in the
    // ibsBackGround state.
    if ((!FFlatButtons || IsSpinButton(Type)) && (Current || FInactiveButtonState == ibsBackGround))
        return;
    FHotButtonCol = DisplayCol;
    FHotButtonRow = DisplayRow;
    FHotSpinPart = spbNone;
    InvalidateGridCell(DisplayCol, DisplayRow);
}

void TgxBaseGrid::MUButtonUp(int X, int Y) {
    // A release always ends the press. The highlight moves to the cell under the release, but only
    // for an editable cell in an editing grid mode.
    ResetButtonDown();
    int C = -1;
    int R = -1;
    CellFromXY(X, Y, C, R);
    if (FHotButtonCol >= 0 && (FHotButtonCol != C || FHotButtonRow != R)) ResetButtonUp();
    if (C > 0 && R > 0 && MouseOverButton(X, Y, C, R) && FGridMode != gmListBox &&
        FGridMode != gmBrowse && !CellIsReadOnly(GetDataCol(C), GetDataRow(R))) {
        FHotButtonCol = C;
        FHotButtonRow = R;
        InvalidateGridCell(C, R);
    }
}

// ---- the cell's row as a Variant for the button events
// ----------------------------------------------

void TgxBaseGrid::ButtonClick(int DataCol, int DataRow) {
    // These six wrappers hand the events the row as a Variant, with the column given as is.
    DoButtonClick(DataCol, Variant(DataRow));
}

void TgxBaseGrid::ButtonDown(int DataCol, int DataRow) {
    DoButtonDown(DataCol, Variant(DataRow));
}

void TgxBaseGrid::ButtonUp(int DataCol, int DataRow) {
    DoButtonUp(DataCol, Variant(DataRow));
}

void TgxBaseGrid::SpinButtonClick(int DataCol, int DataRow, TgxSpinButton SpinButton) {
    DoSpinButtonClick(DataCol, Variant(DataRow), SpinButton);
}

void TgxBaseGrid::SpinButtonDown(int DataCol, int DataRow, TgxSpinButton SpinButton) {
    DoSpinButtonDown(DataCol, Variant(DataRow), SpinButton);
}

void TgxBaseGrid::SpinButtonUp(int DataCol, int DataRow, TgxSpinButton SpinButton) {
    DoSpinButtonUp(DataCol, Variant(DataRow), SpinButton);
}

void TgxBaseGrid::SpinRepeat(int DataCol, int DataRow, TgxSpinButton SpinButton, int Count) {
    // After the event, CheckSpinIncrement runs for a real part; spbNone gets the event alone.
    DoSpinRepeat(DataCol, Variant(DataRow), Count, SpinButton);
    if (SpinButton != spbNone) CheckSpinIncrement(DataCol, DataRow, SpinButton);
}

} // namespace grid
