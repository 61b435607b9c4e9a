// The grid's hosting of its in-place control: which control edits the
// current cell, where it sits and how it looks, showing and hiding it as
// the cell editor, and bringing a cell into view so the control can sit
// on it.
#include "grid/model/BaseGrid.h"
#include "grid/model/CellButtons.h"
#include "grid/model/Columns.h"
#include "grid/model/ControlWrappers.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/Rows.h"
#include "grid/model/DrawData.h"
#include "platform/gui/Forms.h"

#include <algorithm>

namespace grid {

// Only the live control changes, and only while the given column is the current one in edit mode.
// A control placed later reads its limit from the column in SetControlProperties instead.
void TgxBaseGrid::SetMaxTextLength(int DisplayCol, int Length) {
    if (DisplayCol == Col() && InEditMode() && FGridControl) FGridControl->SetMaxLength(Length);
}

// The flag is kept as well as passed on, because SetControlProperties hands FWantTabs to every
// control it places, including one swapped in later.
void TgxBaseGrid::SetWantTabs(bool Value) {
    if (Value == FWantTabs) return;
    FWantTabs = Value;
    if (FGridControl) FGridControl->SetWantTabs(Value);
}

// The flag only changes how cell buttons are drawn, so nothing but a repaint of the whole grid
// follows.
void TgxBaseGrid::SetFlatButtons(bool Value) {
    if (Value == FFlatButtons) return;
    FFlatButtons = Value;
    InvalidateGridNow();
}

// The indicator is drawn in column 0 of the current row, so only that one cell is repainted. A
// current row of 0 has nothing to repaint.
void TgxBaseGrid::SetRowBarIndicator(bool Value) {
    if (Value == FRowBarIndicator) return;
    FRowBarIndicator = Value;
    if (Row() > 0) CheckInvalidateCell(0, Row());
}

// Nothing is set without a window or in design mode. Look and size come from the current data
// cell, while position comes from the display cell Col(), Row().
void TgxBaseGrid::SetControlProperties(TgxCustomGridControl* Control) {
    if (!Control || !HandleAllocated() || GetInDesignMode()) return;
    const int DataCol = GetCurrentDataCol();
    const int DataRow = GetCurrentDataRow();
    const bool Is3D = GiveCell3D(DataCol, DataRow);
    TFont* Font = GiveCellFont(DataCol, DataRow);
    TColor Color = GiveCellColor(DataCol, DataRow, Is3D);
    TColor FontColor = Font ? Font->Color() : clNone;
    // Only an edit control takes the grid-wide edit colours over the cell's own; clNone leaves the
    // cell's colour in place.
    if (Control->IsEditControl()) {
        if (FEditColor != clNone) Color = FEditColor;
        if (FEditFontColor != clNone) FontColor = FEditFontColor;
    }
    const TRect R = CellRect(Col(), Row());
    // The 3 pixels match the left offset set below. For example, a 64-pixel column with 1-pixel
    // lines gives a 60-pixel editor.
    int Width = ColWidths(Col()) - FVertLineWidth - 3;
    int Height = RowHeights(Row()) - FHorzLineWidth;
    // Typing and mouse selection are switched back on at every placement, so a limit set for an
    // earlier cell's button does not carry over.
    Control->SetKeyEdit(true);
    Control->SetMouseSelect(true);
    // GiveCellButton receives Style, and the combo and date branch below reads it back.
    TgxDropDownStyle Style = ddDropDown;
    const TgxButtonType Button = GiveCellButton(DataCol, DataRow, Style);
    if (Button != btNone) {
        // The editor gives up the button's full width, never going below 0. A 60-pixel editor next
        // to a 16-pixel button is left 44 pixels.
        if (TgxCustomButton* Painter = GridCellButton(Col(), Button))
            Width = std::max(Width - Painter->FullWidth(), 0);
        // With a spin button, typing depends only on spoKeyEdit in the cell's spin options.
        if (Button == btVertSpin || Button == btHorzSpin) {
            Control->SetKeyEdit(GiveCellSpinOptions(DataCol, DataRow).Contains(spoKeyEdit));
        } else if (Button == btCombo || Button == btDateTimeDropDown || Button == btDateTimePopup) {
            Control->SetKeyEdit(Style != ddDropDownList);
            Control->SetMouseSelect(Style != ddDropDownList);
        }
    } else if (Is3D && FVertLineWidth == 0) {
        Width -= 1;
    }
    if (Is3D && FHorzLineWidth == 0) Height -= 1;
    // Only position and size depend on CanSetControl; colours, font and alignment below are
    // applied either way.
    if (CanSetControl()) {
        // A cell reaching past the window gets an editor only as large as
        // the part of it the window shows: what is typed, wherever the cell
        // aligns it, stays in sight.
        Width = std::min(Width, ClientWidth() - (R.Left + 3));
        // This clamp can go negative for a cell lying mostly below the window, so the setters
        // clamp to 0. For example, ClientHeight 200, Top 190 and Height 20 give 10.
        Height = std::min(Height, ClientHeight() - R.Top);
        Control->SetLeft(R.Left + 3);
        Control->SetTop(R.Top);
        Control->SetWidth(std::max(Width, 0));
        Control->SetHeight(std::max(Height, 0));
    }
    Control->SetColor(Color);
    // The font is set before its colour, so the edit font colour overrides the colour carried by
    // the cell's font.
    if (Font) Control->SetFont(Font);
    if (FontColor != clNone && Control->GetFont()) Control->GetFont()->SetColor(FontColor);
    Control->SetCtl3D(Is3D);
    Control->SetAlignment(GiveCellAlignment(DataCol, DataRow));
    Control->SetVertAlignment(GiveCellVertAlignment(DataCol, DataRow));
    Control->SetWordWrap(GiveCellWordWrap(DataCol, DataRow));
    // Column items are read from 1 upward, so a data column below 1 leaves the control's maximum
    // length as it was.
    if (DataCol >= 1) Control->SetMaxLength(FCols->Item(DataCol)->MaxLength());
    Control->SetWantTabs(FWantTabs);
    Control->SetAlwaysShowFocus(FAlwaysShowFocus);
    // A check-box control also takes the column's AllowGrayed setting and the current cell's
    // check-box values.
    if (auto* Check = dynamic_cast<TgxCheckGridControl*>(Control)) {
        if (DataCol >= 1) Check->SetAllowGrayed(FCols->Item(DataCol)->AllowGrayed());
        Check->SetCheckBoxValues(CurCellCheckBoxValues());
    }
}

// Each property is written only when it differs from what the control already has.
void TgxBaseGrid::UpdateControlProperties(const TgxDrawData& Data) {
    TgxCustomGridControl* Control = FGridControl;
    if (!Control) return;
    // The grid's edit colours stay ahead of the cell's, as when the control
    // was placed.
    const bool Edit = Control->IsEditControl();
    const TColor Color = Edit && FEditColor != clNone ? FEditColor : Data.Color;
    if (Control->GetColor() != Color) Control->SetColor(Color);
    // A control already holding the very same font object is skipped without comparing contents.
    if (Data.Font && Control->GetFont() != Data.Font) {
        // The wanted font is a local copy, so applying the edit font colour never alters the
        // cell's own font object.
        TFont Wanted;
        Wanted.Assign(Data.Font);
        if (Edit && FEditFontColor != clNone) Wanted.SetColor(FEditFontColor);
        // Every paint of the cell comes here: an unchanged font is left
        // alone so the control is not redrawn for nothing.
        if (!Control->GetFont() || !(*Control->GetFont() == Wanted)) Control->SetFont(&Wanted);
    }
    // Right maps to right, center to center, and any other horizontal alignment to left.
    const TAlignment Alignment = Data.HorzAlignment == htaRight    ? taRightJustify
                                 : Data.HorzAlignment == htaCenter ? taCenter
                                                                   : taLeftJustify;
    if (Control->GetAlignment() != Alignment) Control->SetAlignment(Alignment);
    if (Control->GetVertAlignment() != Data.VertAlignment)
        Control->SetVertAlignment(Data.VertAlignment);
    if (Control->GetWordWrap() != Data.WordWrap) Control->SetWordWrap(Data.WordWrap);
}

// Asking again for the control already in use does nothing, so its value and events stay. On a
// switch, the old control is hidden first and the new one gets the grid's events; a null control
// leaves the grid with none.
void TgxBaseGrid::SetGridControl(TgxControlType ControlType) {
    TgxCustomGridControl* Control = GridCellControl(ControlType);
    if (Control == FGridControl) return;
    if (FGridControl) DoHideControl(true);
    FGridControl = Control;
    if (FGridControl) SetControlEvents(FGridControl);
    ClearControlBuffer();
}

// An unchanged state returns at once, so the selection is not reapplied. FEditorShown is set
// before EditorActive because EditorActive reads it.
void TgxBaseGrid::CheckEnableControl(bool Enable, bool Redisplay, TgxTextSelectMode SelectMode) {
    if (Enable == FEditorShown) return;
    FEditorShown = Enable;
    if (EditorActive()) {
        // The mode is stored so that HideEditor can pass the same one back. Modes other than gxAll
        // and gxNone leave the selection as it is.
        FControlSelectMode = SelectMode;
        if (SelectMode == gxAll)
            CurrentCell()->SelectAll();
        else if (SelectMode == gxNone)
            CurrentCell()->SetSelLength(0);
    }
    if (Redisplay) RedisplayControl(true);
}

// All three must hold: an active control, the editor flag, and the edit state.
bool TgxBaseGrid::EditorActive() {
    return GridControlActive() && FEditorShown && InEditState();
}

// Showing fails outright if the editor is already shown, the grid is not in edit state, or no
// control is active. The DoShowEditor handler can still veto it through Cancel.
bool TgxBaseGrid::InternalShowEditor(TgxTextSelectMode SelectMode, bool Update) {
    if (!InEditState() || FEditorShown || !GridControlActive()) return false;
    bool Cancel = false;
    DoShowEditor(GetCurrentDataCol(), GetCurrentDataRow(), Cancel);
    if (Cancel) return false;
    // Setting this flag ties the later DoHideEditor report to this showing.
    FEditorEventRaised = true;
    // The focus frame is cleared before the control is laid over the cell.
    ClearCurrentFocusRect(false);
    CheckEnableControl(true, true, SelectMode);
    if (Update && HandleAllocated()) TCustomControl::Update();
    return FEditorShown;
}

// The whole text is selected and the grid is repainted at once.
bool TgxBaseGrid::ShowEditor() {
    return InternalShowEditor(gxAll, true);
}

// Editing and the cell change must both be accepted first. If the editor is already shown, the
// result is true without reporting a second showing.
bool TgxBaseGrid::StartShowEditor(bool Update) {
    if (!GridControlActive() || !InEditState()) return false;
    if (!StartEdit() || !StartCellChange(GetCurrentDataCol(), true)) return false;
    return FEditorShown || InternalShowEditor(gxAll, Update);
}

bool TgxBaseGrid::HideEditor() {
    // An always-shown editor, or one that is not shown, cannot be hidden.
    if (!FEditorShown || FAlwaysShowEditor) return false;
    // CheckEndEdit can refuse, and then the editor stays up.
    if (!CheckEndEdit(GetCurrentDataCol(), GetCurrentDataRow(), true)) return false;
    // FAlwaysShowEditor is known to be false here, so this switches the editor off and reuses the
    // stored select mode.
    CheckEnableControl(FAlwaysShowEditor, true, FControlSelectMode);
    DrawCurrentFocusRect(false);
    if (HandleAllocated()) TCustomControl::Update();
    // Ending the edit above told the application already when it had been
    // told of the showing; it hears of the hiding once.
    if (FEditorEventRaised) {
        FEditorEventRaised = false;
        DoHideEditor(GetCurrentDataCol(), GetCurrentDataRow());
    }
    return true;
}

namespace {

// The cell's value is copied into the control only in grid state, for a data row of 1 or more, and
// only when the current cell reports no value set for that cell. A value the current cell already
// holds is therefore left alone.
void LoadControlValue(TgxBaseGrid& Grid) {
    const int DataCol = Grid.GetCurrentDataCol();
    const int DataRow = Grid.GetCurrentDataRow();
    if (Grid.InGridState() && DataRow >= 1 && !Grid.CurrentCell()->ValueSet(DataCol, DataRow))
        Grid.SetControlValue(Grid.GetCellValue(DataCol, DataRow), false, false);
}

} // namespace

// Nothing happens in design mode, without a window, or during a fast assign. Where CanSetControl
// allows, the control is laid over the current cell; otherwise it is parked just outside the
// window.
void TgxBaseGrid::ShowGridControl() {
    if (GetInDesignMode() || !HandleAllocated() || GetFastAssign()) return;
    if (CanSetControl()) {
        // The earlier value is kept because FControlPlaced is set to true at once.
        const bool WasPlaced = FControlPlaced;
        FControlPlaced = true;
        SetGridControl(CurCellControlType());
        if (!FGridControl) return;
        // The control's top-left corner locates the cell it last covered. Once hidden, that cell
        // is repainted if it is not the current one, unless FSuppressInvalidate asks to skip it;
        // the flag is cleared below, so it suppresses one repaint only.
        if (FGridControl->GetVisible() || WasPlaced) {
            int OldCol = -1;
            int OldRow = -1;
            const bool Found =
                CellFromXY(FGridControl->GetLeft(), FGridControl->GetTop(), OldCol, OldRow);
            DoHideControl(false);
            if (Found && !FSuppressInvalidate && (OldCol != Col() || OldRow != Row()))
                CheckInvalidateCell(OldCol, OldRow);
        }
        // The control takes the cell's value before it is shown over it.
        LoadControlValue(*this);
        // Value, properties and mask are set before the cell repaint and the showing.
        SetControlProperties(FGridControl);
        SetControlMask();
        CheckInvalidateCell(Col(), Row());
        FSuppressInvalidate = false;
        MakeGridControlVisible();
        return;
    }
    SetGridControl(CurCellControlType());
    if (FGridControl) {
        // A control of 80 by 20 ends up at (-80, -20), just outside the client area.
        FGridControl->SetLeft(-FGridControl->GetWidth());
        FGridControl->SetTop(-FGridControl->GetHeight());
        // Set aside in an editing grid, it still holds the cell it came
        // from: the keys it gets and what it shows when the cell comes into
        // view are the new cell's.
        if (InEditMode()) LoadControlValue(*this);
    }
    SetControlMask();
}

void TgxBaseGrid::MakeGridControlVisible() {
    if (GetInDesignMode() || !HandleAllocated() || !FGridControl) return;
    if (FGridMode != gmEdit && FGridMode != gmEditInsert) return;
    if (!FEditorShown) return;
    // A non-fixed current row or column that is scrolled out before the first shown one, or that
    // lies past the last visible one, leaves the control hidden. Fixed rows and columns always
    // count as in view.
    if (Row() < TopRow() && Row() >= FixedRows()) return;
    if (Col() < LeftCol() && Col() >= FixedCols()) return;
    if (Row() > MaxVisibleRow() || Col() > MaxVisibleCol()) return;
    // A fixed area as wide or as tall as the window leaves the cell no room
    // on screen: shown, the editor would sit over the headings.
    const TRect Cell = CellRect(Col(), Row());
    if (Cell.Right <= Cell.Left || Cell.Bottom <= Cell.Top) return;
    FControlPlaced = true;
    FControlHiddenOnRequest = false;
    // The control gets its window inside the grid when it is first shown.
    if (FGridControl->GetParent() != this) FGridControl->SetParent(this);
    FGridControl->Show();
    // Focus moves to the control only if the grid itself has focus and is not already inside a
    // focus change.
    if (FocusToGridControl() && !InSetFocus()) FGridControl->SetFocus();
    FGridControl->Invalidate();
}

bool TgxBaseGrid::FocusToGridControl() {
    // The control's visibility is read after Show, so a control that failed to show does not take
    // the focus.
    return FGridControl && Focused() && FGridControl->GetVisible() && !GetInDesignMode();
}

// The block is a counter. Each false adds one and each true removes one, never going below zero,
// so nested blocks need matching releases and extra releases are ignored.
void TgxBaseGrid::SetCanProcessKey(bool Allow) {
    if (!Allow)
        ++FKeyBlock;
    else if (FKeyBlock > 0)
        --FKeyBlock;
}

// ---- bringing a cell into view ----------------------------------------------------------------

void TgxBaseGrid::MoveColToRight(int DisplayCol, int& LeftColOut) {
    // Widths are summed in long long, so many wide columns cannot overflow int.
    long long W = static_cast<long long>(ColWidths(DisplayCol)) + FFixedWidth;
    int Added = 0;
    // The loop walks leftward, adding each column whose width, less one vertical line, still fits
    // the window. With ClientWidth 300, fixed width 40, columns of 100 and 1-pixel lines: W starts
    // at 140; 239 fits, so W becomes 240; 339 does not. The left column ends up one before the
    // target.
    for (int C = DisplayCol; C - 1 >= FixedCols(); --C) {
        const int Next = ColWidths(C - 1);
        if (ClientWidth() < W + Next - FVertLineWidth) break;
        if (C - 1 < FixedCols()) break;
        W += Next;
        ++Added;
    }
    LeftColOut = std::max(DisplayCol - Added, FixedCols());
    // A hidden left column is replaced by the next visible one, or by the target column itself if
    // there is none.
    if (!FCols->Item(GetDataCol(LeftColOut))->Visible()) {
        int Next = 0;
        LeftColOut = GetNextCol(LeftColOut, false, false, Next) ? Next : DisplayCol;
    }
}

void TgxBaseGrid::MoveRowToBottom(int DisplayRow, int& TopRowOut) {
    // This works like MoveColToRight but over rows, from the target row back to the fixed rows.
    long long H = static_cast<long long>(RowHeights(DisplayRow)) + FFixedHeight;
    int Added = 0;
    for (int R = DisplayRow; R - 1 >= FixedRows(); --R) {
        const int Next = RowHeights(R - 1);
        if (ClientHeight() < H + Next - FHorzLineWidth) break;
        H += Next;
        ++Added;
    }
    TopRowOut = std::max(DisplayRow - Added, FixedRows());
    // In insert mode with the insertion row shown, and the target being the last data row: if the
    // rows fit but adding the height of the grid's last row would overrun the window, the top
    // moves down one more row.
    if (DisplayRow == GetGridRowCount() && TopRowOut < DisplayRow && FGridMode == gmEditInsert &&
        FInsertionRowShown && H < ClientHeight() && H + RowHeights(RowCount() - 1) > ClientHeight())
        ++TopRowOut;
    if (TopRowOut < RowCount() && !IsRowVisible(GetDataRow(TopRowOut))) {
        int Next = 0;
        TopRowOut = GetNextRow(TopRowOut, false, false, Next) ? Next : DisplayRow;
    }
}

void TgxBaseGrid::MoveRowIntoView(int DisplayRow, int& TopRowOut) {
    // The result starts at the current top and is left unchanged when there is no window.
    TopRowOut = TopRow();
    if (!HandleAllocated()) return;
    const int Visible = GetVisibleRowCount();
    // A target inside the visible span changes the top only when it is a non-fixed row above
    // TopRow.
    if (DisplayRow <= TopRow() + Visible - 1) {
        if (DisplayRow >= FixedRows() && DisplayRow < TopRow()) TopRowOut = DisplayRow;
        return;
    }
    // Need is the total height of the rows from the first unseen row through to the target.
    long long Need = 0;
    for (int R = TopRow() + Visible; R <= DisplayRow && R < RowCount(); ++R)
        Need += RowHeights(R);
    // Of a row cut by the bottom edge only its hidden part must come up.
    if (const int Cut = TopRow() + Visible; Cut == MaxVisibleRow() && CalcRowOffset(Cut) >= 0)
        Need -= ClientHeight() - CalcRowOffset(Cut);
    // The top moves down row by row until Need is covered. It stops before the target row itself
    // becomes the top if that row, plus the fixed height, is taller than the window.
    while (Need > 0 && TopRowOut < RowCount() - 1) {
        if (TopRowOut == DisplayRow &&
            static_cast<long long>(RowHeights(TopRowOut)) + FFixedHeight > ClientHeight())
            break;
        Need -= RowHeights(TopRowOut);
        ++TopRowOut;
    }
    // A hidden top row is replaced by the next visible one.
    if (TopRowOut < RowCount() && !IsRowVisible(GetDataRow(TopRowOut))) {
        int Next = 0;
        if (GetNextRow(TopRowOut, false, false, Next)) TopRowOut = Next;
    }
}

// A column before the left edge becomes the new left column, or, with vpRight or vpBoth, is placed
// at the right edge. One at or past the last visible column is placed at the right edge, never
// moving the view further left than it already is.
int TgxBaseGrid::MoveToDisplayCol(int ALeftCol, int DisplayCol, TgxViewPosition ViewPosition) {
    int Result = ALeftCol;
    if (DisplayCol < ALeftCol) {
        Result = std::max(DisplayCol, FixedCols());
        if (ViewPosition == vpRight || ViewPosition == vpBoth) MoveColToRight(DisplayCol, Result);
    } else if (DisplayCol >= MaxVisibleCol()) {
        MoveColToRight(DisplayCol, Result);
        Result = std::max(Result, ALeftCol);
    }
    return Result;
}

void TgxBaseGrid::PutInView(int DisplayCol, int DisplayRow, TgxViewPosition ViewPosition,
                            bool InvalidateOldRowBar, bool SetCurrent,
                            TgxChangeTopLeft ChangeTopLeft) {
    // The control is hidden before any scrolling and placed again at the end over the new current
    // cell.
    CheckHideControl(true);
    const int NewLeft = MoveToDisplayCol(LeftCol(), DisplayCol, ViewPosition);
    int NewTop = TopRow();
    // Rows follow the same rules as columns, with vpBottom or vpBoth placing an earlier row at the
    // bottom edge.
    if (DisplayRow < TopRow()) {
        NewTop = std::max(DisplayRow, FixedRows());
        if (ViewPosition == vpBottom || ViewPosition == vpBoth) MoveRowToBottom(DisplayRow, NewTop);
    } else if (DisplayRow >= MaxVisibleRow()) {
        NewTop = DisplayRow;
        MoveRowToBottom(DisplayRow, NewTop);
        NewTop = std::max(NewTop, TopRow());
    }
    if (SetCurrent) {
        if (DisplayCol != Col() || DisplayRow != Row()) ClearCurrentFocusRect(false);
        const int OldRow = Row();
        // On the same row, the position simply moves. If the top stays, the old row-bar cell is
        // repainted and the move is drawn. If the top changes, the old row bar is repainted only
        // on request.
        if (DisplayRow == OldRow) {
            SetCurrentPosition(DisplayCol, DisplayRow, true, true);
        } else if (NewTop == TopRow()) {
            CheckInvalidateCell(0, OldRow);
            SetCurrentPositionAndDraw(DisplayCol, DisplayRow, true, true);
        } else {
            SetCurrentPosition(DisplayCol, DisplayRow, true, true);
            if (InvalidateOldRowBar) CheckInvalidateCell(0, OldRow);
        }
    }
    FControlSelectMode = gxAll;
    const bool LeftChanged = NewLeft != LeftCol();
    const bool TopChanged = NewTop != TopRow();
    try {
        // When both edges move, painting is off during the move and the whole grid is repainted
        // once; a failing move turns painting back on before rethrowing. ctlBoth with only one
        // edge changed falls to the matching branch below.
        if (ChangeTopLeft == ctlBoth && LeftChanged && TopChanged) {
            SetEnablePaint(false);
            try {
                MoveTopLeft(NewLeft, NewTop);
            } catch (...) {
                SetEnablePaint(true);
                throw;
            }
            SetEnablePaint(true);
            InvalidateGridNow();
        } else if ((ChangeTopLeft == ctlLeft || ChangeTopLeft == ctlBoth) && LeftChanged) {
            MoveTopLeft(NewLeft, TopRow());
        } else if ((ChangeTopLeft == ctlTop || ChangeTopLeft == ctlBoth) && TopChanged) {
            MoveTopLeft(LeftCol(), NewTop);
        }
    } catch (...) {
        // The view moved before a handler of the move raised: the control
        // hidden above comes back over the current cell all the same.
        ShowGridControl();
        DrawCurrentFocusRect(false);
        throw;
    }
    // After the move, the control is placed over the current cell and the focus frame is drawn
    // again.
    ShowGridControl();
    DrawCurrentFocusRect(false);
}

void TgxBaseGrid::PutCellInView(int DataCol, int DataRow) {
    // Both indexes are data positions checked from 1. They are turned into display positions
    // without changing the current cell, with no preferred edge, and with the old row bar
    // repainted.
    if (!CheckIndex(itCol, DataCol, GetGridColCount(), 1)) return;
    if (!CheckIndex(itRow, DataRow, GetGridRowCount(), 1)) return;
    PutInView(GetDisplayCol(DataCol), GetDisplayRow(DataRow), vpNone, true, false, ctlBoth);
}

} // namespace grid
