// The edit box's keys: caret moves by characters, words, lines and pages,
// selection by keys, and the key table that decides which keys the box
// uses and which it leaves to the grid.
#include "grid/foundation/TextChars.h"
#include "grid/model/EditBox.h"

#include <algorithm>
#include <cstdlib>

namespace grid {

namespace {

// Control characters a key makes that are no text: Ctrl+A, Ctrl+C,
// Backspace, Tab, LF, CR, Ctrl+V, Ctrl+X, Ctrl+Z and Escape.
bool NotInserted(unsigned char C) {
    switch (C) {
    case 1:
    case 3:
    case 8:
    case 9:
    case 10:
    case 13:
    case 22:
    case 24:
    case 26:
    case 27:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- selection around a move ------------------------------------------------------------

void TgxGridEditBox::PrepareMove() {
    // Collapses the selection onto the caret unless the caret sits at one of its two ends. That
    // way a following extended move anchors at the caret. Example: selection start 3, length 4
    // (bytes 3..7) with the caret at 5 becomes (5, 0); with the caret at 7 it stays.
    const int End = FSelByteStart + FSelByteLength;
    if (FSelByteLength == 0 || (FTextPos != FSelByteStart && FTextPos != End))
        SetSelection(FTextPos, 0);
}

// Without Extend the selection shrinks to the new caret. With Extend the anchor is the old caret
// when nothing was selected, else the selection end the old caret did not touch. Example:
// selection 2..5, caret 5 moving to 7 gives anchor 2 and selection (2, 5); caret 2 moving to 0
// gives anchor 5 and selection (0, 5).
void TgxGridEditBox::FinishMove(int OldPos, bool Extend) {
    if (!Extend) {
        SetSelection(FTextPos, 0);
    } else {
        // The anchor is the end the caret was not at.
        int Anchor = OldPos;
        if (FSelByteLength > 0)
            Anchor = OldPos == FSelByteStart ? FSelByteStart + FSelByteLength : FSelByteStart;
        SetSelection(std::min(Anchor, FTextPos), std::abs(FTextPos - Anchor));
    }
    // Repaints after every move, even when the selection did not change.
    Invalidate();
}

// ---- moves ----------------------------------------------------------------------------------

bool TgxGridEditBox::MoveLeft(bool Word, bool Extend) {
    // At the text start a fresh press returns false, so the grid gets the key. A held key
    // (FKeyRepeat, set by KeyDown and cleared by KeyUp) is still consumed.
    if (FTextPos == 0) return FKeyRepeat;
    PrepareMove();
    const int Old = FTextPos;
    const int Step = Word ? PrevWordCount(FText, FTextPos) : PrevGraphemeCount(FText, FTextPos);
    const bool Multi = IsMultiLine();
    // A plain move at offset 0 of a row whose predecessor wrapped without a break. SetTextPosition
    // with false keeps the byte on the row before, since LineEnd of that row equals the position.
    if (Multi && FCaretOffset == 0 && FCaretRow > 0 && !Word && !LineEndsWithBreak(FCaretRow - 1)) {
        // At the start of a wrapped line: the same byte, shown at the end
        // of the line before.
        SetTextPosition(FTextPos, false);
    } else {
        SetTextPosition(FTextPos - Step, true);
    }
    // A single-line box scrolls so the caret lands a quarter of the width inside the edge; a
    // multi-line box scrolls by whole rows only.
    MoveCaretIntoView(true, Multi ? 0 : 0.25);
    FinishMove(Old, Extend);
    return true;
}

bool TgxGridEditBox::MoveRight(bool Word, bool Extend) {
    const int Len = static_cast<int>(FText.size());
    const bool Multi = IsMultiLine();
    const int Last = FLines->Count() - 1;
    // True when the caret stands at the end of a row that wrapped without a break and is not the
    // last row. The next press then only moves the caret down a row.
    const bool AtWrappedEnd = Multi && FCaretRow < Last &&
                              FCaretOffset == LineEnd(FCaretRow) - LineStart(FCaretRow) &&
                              !LineEndsWithBreak(FCaretRow);
    // Same edge rule as MoveLeft: a fresh press at the text end goes to the grid, a repeat is
    // consumed.
    if (FTextPos >= Len && !AtWrappedEnd) return FKeyRepeat;
    PrepareMove();
    const int Old = FTextPos;
    if (AtWrappedEnd) {
        // The same byte, shown at the start of the next line; a word move
        // goes on over the blanks there.
        int P = FTextPos;
        if (Word)
            while (IsSpaceChar(FText, P))
                ++P;
        SetTextPosition(P, true);
    } else {
        const int New =
            FTextPos + (Word ? NextWordCount(FText, FTextPos) : NextGraphemeCount(FText, FTextPos));
        // A plain step that lands exactly on the end of a wrapped row is shown at that row's end
        // (AtLineStart false). A word step is shown at the next row's start.
        const bool EndsWrapped =
            Multi && FCaretRow < Last && New == LineEnd(FCaretRow) && !LineEndsWithBreak(FCaretRow);
        SetTextPosition(New, !(EndsWrapped && !Word));
    }
    MoveCaretIntoView(true, Multi ? 0 : 0.25);
    FinishMove(Old, Extend);
    return true;
}

bool TgxGridEditBox::MoveLine(bool Down, bool Extend) {
    // A single-line box never uses Up or Down, so the grid always gets them.
    if (LineCount() <= 1) return false;
    const int Row = FCaretRow;
    if (Down ? Row >= LineCount() - 1 : Row <= 0) return FKeyRepeat;
    PrepareMove();
    const int Old = FTextPos;
    bool AtLineStart = true;
    // The target column is the caret's pixel X, so the caret keeps its horizontal place across
    // rows of different widths.
    const int Pos = PosInRow(Row + (Down ? 1 : -1), FCaretPoint.X, AtLineStart);
    SetTextPosition(Pos, AtLineStart);
    MoveCaretIntoView(true, 0);
    FinishMove(Old, Extend);
    return true;
}

bool TgxGridEditBox::MovePage(bool Down, bool Extend) {
    if (!IsMultiLine()) return false;
    // Both values are at least 1 so a zero line height or a tiny box cannot divide by zero or page
    // by nothing. Example: height 100 and line height 16 page by 6 rows.
    const int LH = std::max(1, LineHeight());
    const int Count = std::max(1, Height() / LH);
    const int Last = LineCount() - 1;
    const int Row = FCaretRow;
    // The page is cut to the rows left before the last or first row. Example: caret on row 8 of 10
    // (Last 9) with Count 6 pages down 1 row.
    const int Rows = Down ? std::min(Count, Last - Row) : std::min(Count, Row);
    if (Rows <= 0) return FKeyRepeat;
    PrepareMove();
    const int Old = FTextPos;
    const int X = FCaretPoint.X;
    // The top line scrolls by the same number of rows, so the caret keeps its row on screen.
    FTopLine = Down ? std::min(FTopLine + Rows, Last) : std::max(0, FTopLine - Rows);
    bool AtLineStart = true;
    const int Pos = PosInRow(Down ? Row + Rows : Row - Rows, X, AtLineStart);
    SetTextPosition(Pos, AtLineStart);
    MoveCaretIntoView(true, 0);
    Invalidate();
    FinishMove(Old, Extend);
    return true;
}

bool TgxGridEditBox::MoveLineEdge(bool ToEnd, bool Extend) {
    // Without Shift an existing selection is first dropped to its start, so Home or End works from
    // the row holding the selection's start.
    if (!Extend && FSelByteLength > 0) {
        SetTextPosition(FSelByteStart, true);
        SetSelection(FSelByteStart, 0);
    }
    PrepareMove();
    const int Old = FTextPos;
    const int Row = FCaretRow;
    if (!ToEnd) {
        SetTextPosition(LineStart(Row), true);
    } else if (LineEndsWithBreak(Row)) {
        const int End = LineEnd(Row);
        // A row ending in a break puts the caret before its last character, the break, so the
        // caret stays on this row.
        SetTextPosition(End - PrevCharCount(FText, End), true);
    } else {
        // A wrapped row's end is shown at this row's end (AtLineStart false) unless it is the last
        // row.
        SetTextPosition(LineEnd(Row), Row == LineCount() - 1);
    }
    MoveCaretIntoView(true, 0);
    FinishMove(Old, Extend);
    return true;
}

bool TgxGridEditBox::MoveTextEdge(bool ToEnd, bool Extend) {
    const int Target = ToEnd ? static_cast<int>(FText.size()) : 0;
    // Already at the target, the key goes to the grid whether it is fresh or held.
    if (FTextPos == Target) return false;
    PrepareMove();
    const int Old = FTextPos;
    SetTextPosition(Target, true);
    MoveCaretIntoView(true, 0);
    FinishMove(Old, Extend);
    return true;
}

// ---- the key table ---------------------------------------------------------------------------

bool TgxGridEditBox::KeyTable(Word& Key, TShiftState Shift, bool& Changed, bool& Undone) {
    // Only Shift, Ctrl and Alt count. Any set holding Alt matches no branch below and leaves the
    // key untouched.
    const TShiftState Mods = Shift * TShiftState{ssShift, ssCtrl, ssAlt};
    auto Consume = [&](bool Used) {
        if (Used) Key = 0;
    };
    // Escape and Ctrl+Z are used only while an old text is saved; otherwise they pass to the grid.
    auto UndoKey = [&] {
        if (!FOldTextSaved) return;
        Key = 0;
        Undone = Undo();
    };
    if (Mods.Empty()) {
        // Plain moves leave the key to the grid while the whole text is
        // selected (an empty text counts as that).
        const bool Whole = WholeSelected();
        switch (Key) {
        case VK_BACK:
            Changed = DeleteBack();
            Key = 0;
            break;
        case VK_ESCAPE:
            UndoKey();
            break;
        case VK_PRIOR:
        case VK_NEXT:
            if (!Whole) Consume(MovePage(Key == VK_NEXT, false));
            break;
        case VK_END:
        case VK_HOME:
            MoveLineEdge(Key == VK_END, false);
            Key = 0;
            break;
        case VK_LEFT:
        case VK_RIGHT:
            if (!Whole) Consume(Key == VK_LEFT ? MoveLeft(false, false) : MoveRight(false, false));
            break;
        case VK_UP:
        case VK_DOWN:
            if (!Whole) Consume(MoveLine(Key == VK_DOWN, false));
            break;
        case VK_DELETE:
            Changed = DeleteForward();
            Key = 0;
            break;
        // F2 drops the selection and keeps the caret where it is.
        case VK_F2:
            SetSelection(FTextPos, 0);
            Invalidate();
            Key = 0;
            break;
        default:
            break;
        }
    } else if (Mods == TShiftState{ssShift}) {
        switch (Key) {
        case VK_PRIOR:
        case VK_NEXT:
            MovePage(Key == VK_NEXT, true);
            Key = 0;
            break;
        case VK_END:
        case VK_HOME:
            MoveLineEdge(Key == VK_END, true);
            Key = 0;
            break;
        case VK_LEFT:
            MoveLeft(false, true);
            Key = 0;
            break;
        case VK_RIGHT:
            MoveRight(false, true);
            Key = 0;
            break;
        case VK_UP:
        case VK_DOWN:
            MoveLine(Key == VK_DOWN, true);
            Key = 0;
            break;
        // Shift+Insert pastes and Shift+Delete cuts, the same as Ctrl+V and Ctrl+X.
        case VK_INSERT:
            PasteFromClipboard(true);
            Key = 0;
            break;
        case VK_DELETE:
            CutToClipboard(true);
            Key = 0;
            break;
        default:
            break;
        }
    } else if (Mods == TShiftState{ssCtrl}) {
        switch (Key) {
        case VK_RETURN:
            // Ctrl+Enter inserts a CR as a line break in the text.
            Changed = AddCharToText("\r");
            Key = 0;
            break;
        case VK_END:
        case VK_HOME:
            Consume(MoveTextEdge(Key == VK_END, false));
            break;
        case VK_LEFT:
            Consume(MoveLeft(true, false));
            break;
        case VK_RIGHT:
            Consume(MoveRight(true, false));
            break;
        case VK_INSERT:
        case VK_C:
            CopyToClipboard();
            Key = 0;
            break;
        case VK_A:
            SelectAll();
            Key = 0;
            break;
        case VK_V:
            PasteFromClipboard(true);
            Key = 0;
            break;
        case VK_X:
            CutToClipboard(true);
            Key = 0;
            break;
        case VK_Z:
            UndoKey();
            break;
        default:
            break;
        }
    } else if (Mods == TShiftState{ssCtrl, ssShift}) {
        switch (Key) {
        case VK_END:
        case VK_HOME:
            Consume(MoveTextEdge(Key == VK_END, true));
            break;
        case VK_LEFT:
            Consume(MoveLeft(true, true));
            break;
        case VK_RIGHT:
            Consume(MoveRight(true, true));
            break;
        default:
            break;
        }
    }
    // True when some branch consumed the key.
    return Key == 0;
}

void TgxGridEditBox::KeyDown(Word& Key, TShiftState Shift) {
    // The base handler runs first; a key it zeroes skips the box's table.
    TgxGridControl::KeyDown(Key, Shift);
    const Word Original = Key;
    bool Changed = false;
    bool Undone = false;
    // The table runs only while the text can be edited or selected by mouse.
    if (Key != 0 && (FKeyEdit || FMouseSelect)) KeyTable(Key, Shift, Changed, Undone);
    // Marks the key as held, so auto-repeated presses at a text edge stay with the box until KeyUp
    // clears the mark.
    FKeyRepeat = true;
    // Only keys the box left unused reach this handler.
    if (Key != 0 && OnEndKeyDown) OnEndKeyDown(this, Key, Shift);
    if ((Changed || Undone) && OnNotifyChanged) OnNotifyChanged(this, true);
    // The third argument tells the handler whether the changing key was Return.
    if (Changed && OnChanged) OnChanged(this, true, Original == VK_RETURN, true);
}

void TgxGridEditBox::KeyUp(Word& Key, TShiftState Shift) {
    // The key is up even when a handler raises: a held key left marked would
    // keep the next fresh press at the text's edge from passing to the grid.
    FKeyRepeat = false;
    TgxGridControl::KeyUp(Key, Shift);
    // Only a key the base handler left nonzero reaches this handler.
    if (Key != 0 && OnEndKeyUp) OnEndKeyUp(this, Key, Shift);
}

void TgxGridEditBox::KeyPress(char& Key) {
    // A key the base handler zeroed is neither inserted nor passed on.
    TgxGridControl::KeyPress(Key);
    if (Key == 0) return;
    bool Inserted = false;
    // Bytes are gathered in FTypedChar; only once Add returns true is the full character taken
    // from Char().
    if (FTypedChar.Add(Key)) {
        const AnsiString& Whole = FTypedChar.Char();
        // A character of several bytes is always inserted; a single byte is inserted unless it is
        // one of the control characters above.
        if (Whole.size() > 1 || !NotInserted(static_cast<unsigned char>(Whole[0])))
            Inserted = AddCharToText(Whole);
    }
    const auto ReportInsertion = [this, Inserted] {
        if (!Inserted) return;
        if (OnNotifyChanged) OnNotifyChanged(this, true);
        if (OnChanged) OnChanged(this, true, true, true);
    };
    if (Key != 0 && OnEndKeyPress) {
        // The character is in the text: its owner hears of it also when the
        // handler after it raises, so the box never shows an edit the grid
        // does not know of.
        try {
            OnEndKeyPress(this, Key);
        } catch (...) {
            ReportInsertion();
            throw;
        }
    }
    // Reports the insertion after the handler, or at once when there is none; the reporting lambda
    // does nothing when nothing was inserted.
    ReportInsertion();
}

} // namespace grid
