// The base grid's side of the in-place editor (making, loading, placing and
// hiding it, and taking its text back), its focus handling, and the
// window messages it answers.
#include "grid/foundation/CustomGrid.h"

#include "grid/foundation/InplaceEdit.h"
#include "platform/gui/Forms.h"
#include "platform/gui/WindowScroll.h"
#include "platform/rtl/DateTime.h"

namespace grid {

// ---- editor hosting -------------------------------------------------------------------------

std::unique_ptr<TInplaceEdit> TCustomGrid_ts::CreateEditor() {
    // The grid owns the returned editor through the unique pointer; UpdateEdit gives it its grid
    // and parent before loading it.
    return std::make_unique<TInplaceEdit>(nullptr);
}

// When the grid sits on a form other than itself, the form's active control decides. Otherwise
// focus on the grid, or on one of its windowed children, counts.
bool TCustomGrid_ts::IsActiveControl() {
    if (TCustomForm* Form = GetParentForm(this)) {
        if (static_cast<TControl*>(Form) != this) return Form->ActiveControl() == this;
    }
    // Without a form: the focus is on the grid or on a window inside it.
    if (Focused()) return true;
    // Only direct children are checked, not windows nested deeper inside them.
    for (int I = 0; I < ControlCount(); ++I)
        if (auto* Child = dynamic_cast<TWinControl*>(Controls(I)); Child && Child->Focused())
            return true;
    return false;
}

bool TCustomGrid_ts::CanEditShow() {
    // Row selection rules out the editor even with goEditing set. goAlwaysShowEditor drops only
    // the need for focus; every other condition must still hold.
    return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && FEditorMode &&
           !Designing() && HandleAllocated() &&
           (FOptions.Contains(goAlwaysShowEditor) || IsActiveControl());
}

void TCustomGrid_ts::ShowEditor() {
    // The mode is set before UpdateEdit because CanEditShow requires it; the other order would
    // show nothing.
    FEditorMode = true;
    UpdateEdit();
}

void TCustomGrid_ts::HideEditor() {
    // Clearing the mode keeps later focus and size messages from reopening the editor; HideEdit
    // still writes the text back.
    FEditorMode = false;
    HideEdit();
}

void TCustomGrid_ts::ShowEditorChar(char Ch) {
    ShowEditor();
    // The character is posted, not sent, so it reaches the editor after Load has selected all its
    // text, and typing replaces that text. The unsigned char cast keeps characters above 127 from
    // becoming a negative WPARAM.
    if (FInplaceEdit)
        PostMessage(FInplaceEdit.get(), WM_CHAR, static_cast<unsigned char>(Ch), 0);
}

void TCustomGrid_ts::UpdateEdit() {
    if (!CanEditShow()) return;
    auto Load = [this] {
        // Load records which cell the editor holds; a column and row of -1 elsewhere mean no cell
        // is loaded.
        FInplaceCol = FCurrent.X;
        FInplaceRow = FCurrent.Y;
        // Loading sets the editor's text, which must not flow back into the
        // cell it came from.
        FLoadingEditor = true;
        try {
            FInplaceEdit->UpdateContents();
        } catch (...) {
            // On an exception the flag is reset before rethrowing; otherwise WMCommand would
            // ignore every later change.
            FLoadingEditor = false;
            throw;
        }
        FLoadingEditor = false;
        // A limit of -1 marks a cell that may not be changed.
        FCanEditModify = GetEditLimit() != -1;
        // With everything selected, the first key typed replaces the cell's text.
        FInplaceEdit->SelectAll();
    };
    if (!FInplaceEdit) {
        FInplaceEdit = CreateEditor();
        FInplaceEdit->SetGrid(this);
        FInplaceEdit->SetParent(this);
        Load();
    } else if (FInplaceCol != FCurrent.X || FInplaceRow != FCurrent.Y) {
        // When the current cell has moved, HideEdit first writes the old text into the old cell
        // and clears the coordinates, and only then is the new cell loaded. If the cell is the
        // same, nothing is reloaded and the edited text stays.
        HideEdit();
        Load();
    }
    // The editor is placed over the current cell's screen rectangle on every call, including when
    // no reload was needed.
    if (CanEditShow()) FInplaceEdit->Move(CellRect(FCurrent.X, FCurrent.Y));
}

void TCustomGrid_ts::HideEdit() {
    if (!FInplaceEdit) return;
    // TForget's destructor runs after UpdateText, whether it returns or throws. The cell therefore
    // gets the text first, and the coordinates are cleared and the editor hidden in both cases.
    struct TForget {
        TCustomGrid_ts& Grid;
        ~TForget() {
            Grid.FInplaceCol = -1;
            Grid.FInplaceRow = -1;
            Grid.FInplaceEdit->Hide();
        }
    } Forget{*this};
    UpdateText();
}

void TCustomGrid_ts::UpdateText() {
    // Only a loaded cell receives the text. After HideEdit or InvalidateEditor the coordinates are
    // -1, and nothing is written.
    if (FInplaceEdit && FInplaceCol != -1 && FInplaceRow != -1)
        SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->Text());
}

void TCustomGrid_ts::InvalidateEditor() {
    // With the coordinates cleared, UpdateEdit takes its reload branch. Its HideEdit then writes
    // nothing, so pending edits are dropped. Example: the editor on (2,3) holding unsaved text is
    // reloaded from cell (2,3) itself.
    FInplaceCol = -1;
    FInplaceRow = -1;
    UpdateEdit();
}

// ---- keys ------------------------------------------------------------------------------------

void TCustomGrid_ts::KeyUp(Word& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
}

void TCustomGrid_ts::KeyPress(char& Key) {
    // The base runs first, so a key it changes away from '\r' does not toggle the editor.
    TCustomControl::KeyPress(Key);
    if (!FOptions.Contains(goAlwaysShowEditor) && Key == '\r') {
        if (FEditorMode)
            HideEditor();
        else
            ShowEditor();
        // Zeroing the key stops any further handling of this Enter.
        Key = 0;
    }
}

void TCustomGrid_ts::DblClick() {
    TCustomControl::DblClick();
}

void TCustomGrid_ts::DoExit() {
    TCustomControl::DoExit();
    // Leaving the grid writes the editor's text back and hides it, unless the editor is always
    // shown.
    if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
}

bool TCustomGrid_ts::WantsKey(Word Key) const {
    // The question goes through CM_WANTSPECIALKEY, so CMWantSpecialKey decides. Example: VK_RETURN
    // with goEditing set gives nonzero, so true. Perform is not const, hence the cast.
    return const_cast<TCustomGrid_ts*>(this)->Perform(CM_WANTSPECIALKEY, Key) != 0;
}

// ---- messages ---------------------------------------------------------------------------------

void TCustomGrid_ts::Dispatch(TMessage& Message) {
    // Each listed message has its own handler and returns. Every other message goes to the base.
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        WMGetDlgCode(Message);
        return;
    case CM_WANTSPECIALKEY:
        CMWantSpecialKey(Message);
        return;
    case WM_CHAR:
        WMChar(Message);
        return;
    case WM_SETFOCUS:
        WMSetFocus(Message);
        return;
    case WM_KILLFOCUS:
        WMKillFocus(Message);
        return;
    case WM_LBUTTONDOWN:
        WMLButtonDown(Message);
        return;
    case WM_NCHITTEST:
        WMNCHitTest(Message);
        return;
    case WM_SETCURSOR:
        WMSetCursor(Message);
        return;
    case WM_SIZE:
        WMSize(Message);
        return;
    case WM_HSCROLL:
        WMHScroll(Message);
        return;
    case WM_VSCROLL:
        WMVScroll(Message);
        return;
    case WM_TIMER:
        WMTimer(Message);
        return;
    case WM_CANCELMODE:
        WMCancelMode(Message);
        return;
    case CM_CANCELMODE:
        CMCancelMode(Message);
        return;
    case CM_FONTCHANGED:
        CMFontChanged(Message);
        return;
    case CM_CTL3DCHANGED:
        CMCtl3DChanged(Message);
        return;
    case CM_COLORCHANGED:
        // The data cells and the area beyond them are painted in the colour.
        TCustomControl::Dispatch(Message);
        Invalidate();
        return;
    case CM_SHOWINGCHANGED:
        CMShowingChanged(Message);
        return;
    case CM_DESIGNHITTEST:
        CMDesignHitTest(Message);
        return;
    case WM_COMMAND:
        WMCommand(Message);
        return;
    default:
        TCustomControl::Dispatch(Message);
    }
}

void TCustomGrid_ts::WMGetDlgCode(TMessage& Message) {
    // Arrow keys are always claimed. Example: with goRowSelect and goEditing set, only arrows are
    // claimed, so characters and Tab go to the dialog.
    Message.Result = DLGC_WANTARROWS;
    if (!FOptions.Contains(goRowSelect)) {
        if (FOptions.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
        if (FOptions.Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
    }
}

void TCustomGrid_ts::CMWantSpecialKey(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // The base result stands, except that Enter is claimed while editing, so it reaches KeyPress
    // and toggles the editor.
    if (FOptions.Contains(goEditing) && Message.WParam == VK_RETURN) Message.Result = 1;
}

void TCustomGrid_ts::WMChar(TMessage& Message) {
    const auto Ch = static_cast<unsigned char>(Message.WParam);
    // Backspace (8) and characters from 32 up open the editor and are handed to it. Other control
    // characters, such as 13, go to the base.
    if (FOptions.Contains(goEditing) && (Ch == 8 || Ch >= 32))
        ShowEditorChar(static_cast<char>(Ch));
    else
        TCustomControl::Dispatch(Message);
}

void TCustomGrid_ts::WMSetFocus(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    const auto From = reinterpret_cast<TWinControl*>(Message.WParam);
    // WParam names the window that had the focus. When focus returns from the editor, the
    // selection is not repainted and the editor is not reloaded.
    if (!FInplaceEdit || From != FInplaceEdit.get()) {
        InvalidateRect(Selection());
        UpdateEdit();
    }
}

void TCustomGrid_ts::WMKillFocus(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    InvalidateRect(Selection());
    const auto To = reinterpret_cast<TWinControl*>(Message.WParam);
    // WParam names the window taking the focus. Moving into the editor keeps it open; anything
    // else writes back and hides it. FEditorMode stays set, so WMSetFocus reopens the editor when
    // focus returns.
    if (!FInplaceEdit || To != FInplaceEdit.get()) HideEdit();
}

void TCustomGrid_ts::WMLButtonDown(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // The click time is handed to the editor after the base has handled the press.
    if (FInplaceEdit) FInplaceEdit->SetClickTime(GetTickCount());
}

void TCustomGrid_ts::WMNCHitTest(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // The last hit-test point is kept in client coordinates for WMSetCursor. The signed halves
    // keep points left of or above the screen origin negative.
    FHitTest = ScreenToClient(Point(SignedLo(static_cast<std::uintptr_t>(Message.LParam)),
                                    SignedHi(static_cast<std::uintptr_t>(Message.LParam))));
}

void TCustomGrid_ts::WMSetCursor(TMessage& Message) {
    if (LoWord(static_cast<std::uintptr_t>(Message.LParam)) == HTCLIENT) {
        TGridState State = FGridState;
        // Only the normal state is recomputed from the last hit point; a sizing already under way
        // keeps its state.
        if (State == gsNormal) {
            TGridDrawInfo DrawInfo;
            CalcDrawInfo(DrawInfo);
            int Index = 0, Pos = 0, Ofs = 0;
            CalcSizingState(FHitTest.X, FHitTest.Y, State, Index, Pos, Ofs, DrawInfo);
        }
        if (State == gsRowSizing || State == gsColSizing) {
            SetWindowCursor(this, State == gsRowSizing ? crVSplit : crHSplit);
            // A result of 1 tells the system the cursor is set, so the base does not reset it.
            Message.Result = 1;
            return;
        }
    }
    TCustomControl::Dispatch(Message);
}

void TCustomGrid_ts::WMSize(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    UpdateScrollRange();
    // A cell cut by the client edge is cut elsewhere now: an editor open on
    // it takes the cell's new rectangle.
    if (FEditorMode && FInplaceEdit && FInplaceCol != -1)
        FInplaceEdit->UpdateLoc(CellRect(FCurrent.X, FCurrent.Y));
    // In right-to-left layout every screen rectangle is mirrored from the client width, so all
    // cells move when the width changes.
    if (UseRightToLeftAlignment())
        InvalidateGrid();
    else if (FOptions.Contains(goRowSelect))
        // The frame around the selected rows ends at the client edge, and
        // moves with it.
        InvalidateRect(Selection());
}

void TCustomGrid_ts::WMHScroll(TMessage& Message) {
    TWMScroll M(Message);
    ModifyScrollBar(SB_HORZ, M.ScrollCode(), M.Pos(), true);
}

void TCustomGrid_ts::WMVScroll(TMessage& Message) {
    TWMScroll M(Message);
    ModifyScrollBar(SB_VERT, M.ScrollCode(), M.Pos(), true);
}

void TCustomGrid_ts::WMCancelMode(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    CancelMode();
}

void TCustomGrid_ts::CMCancelMode(TMessage& Message) {
    // The cancel is passed to the editor first; WM_CANCELMODE above skips the editor.
    if (FInplaceEdit) FInplaceEdit->Perform(Message.Msg, Message.WParam, Message.LParam);
    TCustomControl::Dispatch(Message);
    CancelMode();
}

void TCustomGrid_ts::CMFontChanged(TMessage& Message) {
    // The editor takes the grid's font before the base handles the change.
    if (FInplaceEdit) FInplaceEdit->SetFont(Font());
    TCustomControl::Dispatch(Message);
}

void TCustomGrid_ts::CMCtl3DChanged(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    RecreateWnd();
}

void TCustomGrid_ts::CMShowingChanged(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // A hidden grid skips the update; the range is set when it shows again.
    if (Showing()) UpdateScrollRange();
}

void TCustomGrid_ts::CMDesignHitTest(TMessage& Message) {
    // Reports 1 only where Sizing accepts the signed point from LParam, and 0 elsewhere.
    Message.Result = Sizing(SignedLo(static_cast<std::uintptr_t>(Message.LParam)),
                            SignedHi(static_cast<std::uintptr_t>(Message.LParam)))
                         ? 1
                         : 0;
}

void TCustomGrid_ts::WMCommand(TMessage& Message) {
    // Only EN_CHANGE from this grid's own editor, outside loading, counts. Each change then
    // reaches the cell as it is typed, not only when the editor hides.
    if (FInplaceEdit && !FLoadingEditor &&
        Message.LParam == reinterpret_cast<LPARAM>(static_cast<TWinControl*>(FInplaceEdit.get())) &&
        HiWord(Message.WParam) == EN_CHANGE)
        UpdateText();
}

} // namespace grid
