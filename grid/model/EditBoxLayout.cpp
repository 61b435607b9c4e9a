// The edit box's layout: line starts, where the caret stands in pixels,
// scrolling it into view, hit testing, painting, focus and the mouse.
#include "grid/foundation/TextChars.h"
#include "grid/foundation/TextLayoutPaint.h"
#include "grid/model/EditBox.h"

#include "platform/gui/Caret.h"
#include "platform/gui/Forms.h"
#include "platform/gui/WindowScroll.h"

#include <algorithm>
#include <string_view>

namespace grid {

namespace {

// Marks the mouse moves the box posts to itself to keep scrolling (a key
// state bit no mouse sets).
constexpr WPARAM gxRepeatedMove = 0x8000;

} // namespace

// A changed mask item and deleted mask definitions both end in MaskGone on the box.
void TgxEditMaskLink::MaskChanged(TgxMaskItem*) {
    FEditBox->MaskGone();
}

void TgxEditMaskLink::MaskDefsDeleted() {
    FEditBox->MaskGone();
}

TgxGridEditBox::TgxGridEditBox(TComponent* AOwner)
    : TgxGridControl(AOwner), FLines(std::make_unique<TgxIntegerList>()),
      FMaskLink(std::make_unique<TgxEditMaskLink>(this)) {
    // The single first line starts at byte 0, so Count() is at least 1 before any layout and
    // Count() - 1 is a valid last row.
    FLines->AddItem(0);
    SetCursor(crDefault);
}

TgxGridEditBox::~TgxGridEditBox() {
    // The caret lives only with the focus; a box freed while focused takes
    // it along rather than leaving it to a window that is gone.
    if (FCaretCreated && CaretOwner() == this) DestroyCaret();
}

// ---- measuring ---------------------------------------------------------------------

TTextMetric TgxGridEditBox::Metrics() {
    Canvas()->SetFont(Font());
    return GetTextMetrics(Canvas());
}

int TgxGridEditBox::LineHeight() {
    const TTextMetric M = Metrics();
    // One row's pitch: the font's height plus the spacing added between lines.
    return M.tmHeight + TextLineSpacing(M);
}

int TgxGridEditBox::LineStart(int Row) const {
    // A row outside the list starts at byte 0.
    if (Row < 0 || Row >= FLines->Count()) return 0;
    return FLines->GetItem(Row);
}

int TgxGridEditBox::LineEnd(int Row) const {
    // The last row runs to the end of the text; every other row ends where the next one starts.
    return Row + 1 < FLines->Count() ? FLines->GetItem(Row + 1) : static_cast<int>(FText.size());
}

bool TgxGridEditBox::LineEndsWithBreak(int Row) const {
    const int End = LineEnd(Row);
    // An empty row never counts as ending in a break.
    return End > LineStart(Row) && LastCharIsEofLine(FText, End);
}

// The printed width of the bytes From..To as the box shows them: a
// single-line box shows line breaks as spaces.
int TgxGridEditBox::Measure(int From, int To) {
    return Measure(Metrics(), From, To);
}

int TgxGridEditBox::Measure(const TTextMetric& M, int From, int To) {
    // Both ends are clamped into the text with To at least From. Example: Measure(5, 2) measures
    // nothing and returns 0.
    From = std::clamp(From, 0, static_cast<int>(FText.size()));
    To = std::clamp(To, From, static_cast<int>(FText.size()));
    if (From == To) return 0;
    AnsiString Part =
        FText.substr(static_cast<std::size_t>(From), static_cast<std::size_t>(To - From));
    std::replace_if(
        Part.begin(), Part.end(), [](char C) { return C == '\r' || C == '\n'; }, ' ');
    return MeasureText(Canvas(), M, Part);
}

bool TgxGridEditBox::IsMultiLine() {
    // Wrapping off always means one line. Otherwise the box is multi-line only when
    // IsMultiLineText finds room for more than one line pitch in the height.
    if (FWordWrap == uiOff) return false;
    const TTextMetric M = Metrics();
    const int Spacing = TextLineSpacing(M);
    return IsMultiLineText(Height() - Spacing, M.tmHeight + Spacing);
}

void TgxGridEditBox::LayoutLines() {
    Canvas()->SetFont(Font());
    GetTextLines(Canvas(), FText, Height(), Width(), FAlignment, FWordWrap != uiOff, *FLines);
    // Keeps the top line inside the new row list after the text or size changed.
    FTopLine = std::clamp(FTopLine, 0, std::max(0, FLines->Count() - 1));
}

void TgxGridEditBox::ReDisplay() {
    LayoutLines();
    // A right-justified box measures from the text's end at its right edge; the others measure
    // from byte 0.
    FScrollPos = FAlignment == taRightJustify ? static_cast<int>(FText.size()) : 0;
    SetTextPosition(FTextPos, FCaretAtLineStart);
    MoveCaretIntoView(true, 0.25);
    Invalidate();
}

// ---- where the caret stands ---------------------------------------------------------

int TgxGridEditBox::LineStartX(int Row) {
    // Only centred rows start away from 0. Trailing break characters are left out of the printed
    // width. Example: width 100, left margin 2, printed 40 gives (102 - 40) / 2 - 2 = 29.
    if (FAlignment != taCenter) return 0;
    int To = LineEnd(Row);
    while (To > LineStart(Row) && EofLineChar(FText, To - 1))
        --To;
    const int Printed = FullTextWidth(
        Canvas(), Metrics(),
        std::string_view(FText).substr(static_cast<std::size_t>(LineStart(Row)),
                                       static_cast<std::size_t>(To - LineStart(Row))));
    return std::max(0, (Width() + FLeftMargin - Printed) / 2 - FLeftMargin);
}

int TgxGridEditBox::SingleLineOrigin() {
    const TTextMetric M = Metrics();
    switch (FAlignment) {
    case taRightJustify:
        // The scroll position sits at the right edge; SingleLineX measures earlier bytes leftwards
        // from here.
        return Width() - FRightMargin - M.tmOverhang;
    case taCenter: {
        // Centres what is shown from the scroll position on, with breaks printed as spaces as
        // Measure does.
        AnsiString Shown =
            FText.substr(static_cast<std::size_t>(std::min<int>(FScrollPos, FText.size())));
        std::replace_if(
            Shown.begin(), Shown.end(), [](char C) { return C == '\r' || C == '\n'; }, ' ');
        return std::max(0, (Width() + FLeftMargin - FullTextWidth(Canvas(), M, Shown)) / 2 -
                               FLeftMargin);
    }
    case taLeftJustify:
        break;
    }
    return 0;
}

int TgxGridEditBox::SingleLineX(int Pos) {
    const int Origin = SingleLineOrigin();
    // Bytes after the scroll position lie to the right of the origin, those before it to the left.
    // Example: origin 0, scroll position 10, Pos 4 gives minus the width of bytes 4..10.
    return Pos >= FScrollPos ? Origin + Measure(FScrollPos, Pos)
                             : Origin - Measure(Pos, FScrollPos);
}

int TgxGridEditBox::SingleLineY() {
    const TTextMetric M = Metrics();
    const int Spacing = TextLineSpacing(M);
    // Vertical centring needs more than one spare pixel beyond the glyph height; otherwise the
    // line sits at the top spacing.
    if (FVertAlignment == vtaBottom) return Height() - M.tmHeight;
    if (FVertAlignment == vtaCenter && Height() - Spacing > M.tmHeight + 1)
        return Spacing + (Height() - Spacing - M.tmHeight) / 2;
    return Spacing;
}

int TgxGridEditBox::MultiLineTop() {
    const TTextMetric M = Metrics();
    const int Spacing = TextLineSpacing(M);
    return GetVertTopOffset(Spacing, DrawRect(), FLines.get(), Spacing, FVertAlignment, M);
}

void TgxGridEditBox::SetTextPosition(int Pos, bool AtLineStart) {
    // The row is the first whose end reaches the position.
    FTextPos = std::clamp(Pos, 0, static_cast<int>(FText.size()));
    FCaretAtLineStart = AtLineStart;
    const int Last = FLines->Count() - 1;
    int Row = 0;
    while (Row < Last && LineEnd(Row) < FTextPos)
        ++Row;
    // Where a row ends and the next starts, the caret goes to the next row when asked to, or when
    // the row ends in a break. Example: rows starting at 0 and 10, position 10: true gives row 1
    // offset 0; false on a wrapped row gives row 0 offset 10.
    if (Row < Last && FTextPos == LineEnd(Row) && (AtLineStart || LineEndsWithBreak(Row))) ++Row;
    FCaretRow = Row;
    FCaretOffset = FTextPos - LineStart(Row);
    PlaceCaret();
}

void TgxGridEditBox::PlaceCaret() {
    const TTextMetric M = Metrics();
    if (!IsMultiLine()) {
        FCaretPoint = Point(SingleLineX(FTextPos), SingleLineY());
        return;
    }
    const int Start = LineStart(FCaretRow);
    // Y is counted from the top line and may fall outside the box; MoveCaretIntoView brings it
    // back by scrolling.
    const int Y = MultiLineTop() + (FCaretRow - FTopLine) * LineHeight();
    int X = 0;
    if (FAlignment == taRightJustify) {
        // From the right edge back over what is printed after the caret;
        // a right-justified line prints without its surrounding blanks.
        int To = LineEnd(FCaretRow);
        while (To > Start && EofLineChar(FText, To - 1))
            --To;
        while (To > Start && IsSpaceChar(FText, To - 1))
            --To;
        // Only what lies between the caret and the last printed byte is measured. A caret in the
        // trailing blanks gives zero width and stands at the right edge.
        X = Width() - FRightMargin - M.tmOverhang - Measure(std::min(FTextPos, To), To);
        int P = FTextPos;
        // When the caret would fall left of the box, each blank after it adds its width back until
        // X is no longer negative or a non-blank is met.
        while (X < 0 && P < To && IsSpaceChar(FText, P)) {
            X += Measure(P, P + 1);
            ++P;
        }
    } else {
        X = LineStartX(FCaretRow) + Measure(Start, FTextPos);
        // The caret rests before blanks the line wrapped away.
        int P = FTextPos;
        while (X >= Width() && P > Start && IsSpaceChar(FText, P - 1)) {
            X -= Measure(P - 1, P);
            --P;
        }
    }
    FCaretPoint = Point(X, Y);
}

void TgxGridEditBox::UpdateSystemCaret() {
    // Only the box that owns a created caret moves the system caret; FCaretPoint is kept either
    // way.
    if (FCaretCreated && CaretOwner() == this) SetCaretPos(FCaretPoint.X, FCaretPoint.Y);
}

void TgxGridEditBox::MoveCaretIntoView(bool Repaint, double Fraction) {
    bool Scrolled = false;
    if (IsMultiLine()) {
        const int LH = LineHeight();
        const int Last = FLines->Count() - 1;
        // Scrolls down a row at a time while the caret's bottom is below the box. It stops at the
        // last row or once the caret's row is the top line.
        while (FCaretPoint.Y + LH > Height() && FTopLine < Last && FCaretRow > FTopLine) {
            FCaretPoint.Y -= LH;
            ++FTopLine;
            Scrolled = true;
        }
        while (FCaretPoint.Y < 0 && FTopLine > 0) {
            FCaretPoint.Y += LH;
            --FTopLine;
            Scrolled = true;
        }
    } else {
        // Characters leave or come back one at a time, the caret moving by
        // each one's width.
        const TTextMetric M = Metrics();
        const int Len = static_cast<int>(FText.size());
        const int W = Width();
        int X = FCaretPoint.X;
        if (X + M.tmOverhang >= W) {
            // Fraction sets how far inside the caret lands. Example: width 200 and Fraction 0.25
            // scroll right until X plus overhang is under 150, or left until X reaches 50.
            const int Limit = static_cast<int>((1.0 - Fraction) * W);
            while (X + M.tmOverhang >= Limit && X > 0 && FScrollPos < Len) {
                // A step of at least 1 byte keeps the loop moving even where no character count is
                // found.
                const int Step = std::max(1, NextCharCount(FText, FScrollPos));
                X -= Measure(M, FScrollPos, FScrollPos + Step);
                FScrollPos += Step;
                Scrolled = true;
            }
        } else if (X < 0) {
            const int Limit = static_cast<int>(Fraction * W);
            while (X < Limit && FScrollPos > 0) {
                const int Step = std::max(1, PrevCharCount(FText, FScrollPos));
                X += Measure(M, FScrollPos - Step, FScrollPos);
                FScrollPos -= Step;
                Scrolled = true;
            }
        }
        // Widths summed one character at a time drift from the width of the
        // whole run (and centred text moves its origin): the caret is placed
        // anew and kept inside the box.
        X = SingleLineX(FTextPos);
        while (X < 0 && FScrollPos > 0) {
            FScrollPos -= std::max(1, PrevCharCount(FText, FScrollPos));
            X = SingleLineX(FTextPos);
            Scrolled = true;
        }
        while (X + M.tmOverhang >= W && X > 0 && FScrollPos < Len) {
            FScrollPos += std::max(1, NextCharCount(FText, FScrollPos));
            X = SingleLineX(FTextPos);
            Scrolled = true;
        }
        FCaretPoint.X = X;
    }
    UpdateSystemCaret();
    // The caret moves in any case; the text repaints only when it scrolled.
    if (Repaint && Scrolled) Invalidate();
}

// ---- hit testing ---------------------------------------------------------------------

// The character edge nearest to X among the positions From.. walked in
// one direction from the edge at StartX, never inside a character as a
// reader sees it; a tie goes to the right edge.
int TgxGridEditBox::NearestEdge(const TTextMetric& M, int From, int Limit, int StartX, int X,
                                bool Forward) {
    int Best = From;
    int BestDistance = std::abs(StartX - X);
    int EdgeX = StartX;
    // The walk never passes Limit: a last step that would is cut short there.
    for (int P = From; Forward ? P < Limit : P > Limit;) {
        const int Step =
            std::max(1, Forward ? NextGraphemeCount(FText, P) : PrevGraphemeCount(FText, P));
        const int Next = Forward ? std::min(P + Step, Limit) : std::max(P - Step, Limit);
        EdgeX += Forward ? Measure(M, P, Next) : -Measure(M, Next, P);
        P = Next;
        const int Distance = std::abs(EdgeX - X);
        // Walking forward a tie takes the later edge; walking back the earlier-found, right-hand
        // edge is kept.
        if (Forward ? Distance <= BestDistance : Distance < BestDistance) {
            Best = P;
            BestDistance = Distance;
        }
        // Once the edge has passed X, distances can only grow, so the walk stops.
        if (Forward ? EdgeX > X : EdgeX < X) break;
    }
    return Best;
}

int TgxGridEditBox::PosInRow(int Row, int X, bool& AtLineStart) {
    const TTextMetric M = Metrics();
    const int Start = LineStart(Row);
    int End = LineEnd(Row);
    // Trailing break characters are dropped, so a click never puts the caret after a row's break.
    while (End > Start && EofLineChar(FText, End - 1))
        --End;
    int Best = Start;
    if (FAlignment == taRightJustify) {
        // Walked back from the right edge over what the line prints.
        int To = End;
        while (To > Start && IsSpaceChar(FText, To - 1))
            --To;
        // Right-justified rows are walked leftwards from the right edge, starting before trailing
        // blanks, as PlaceCaret places them.
        Best = NearestEdge(M, To, Start, Width() - FRightMargin - M.tmOverhang, X, false);
    } else {
        Best = NearestEdge(M, Start, End, LineStartX(Row), X, true);
    }
    // False only when the nearest edge is the end of a row that is not the last. With breaks
    // trimmed off, that is a wrapped row, so the caret shows at this row's end.
    AtLineStart = !(Best == LineEnd(Row) && Row < FLines->Count() - 1);
    return Best;
}

void TgxGridEditBox::GetPointCaretPos(TPoint P, int& Pos, bool& AtLineStart) {
    if (!IsMultiLine()) {
        // Measured from the scroll position, both ways.
        const TTextMetric M = Metrics();
        const int Origin = SingleLineOrigin();
        const int Len = static_cast<int>(FText.size());
        const int Right = NearestEdge(M, FScrollPos, Len, Origin, P.X, true);
        const int Left = NearestEdge(M, FScrollPos, 0, Origin, P.X, false);
        // The two walks start at the origin in opposite directions; of their results the nearer as
        // SingleLineX places it wins, with a tie going to the right one.
        const int Found =
            std::abs(SingleLineX(Left) - P.X) < std::abs(SingleLineX(Right) - P.X) ? Left : Right;
        // Widths summed a character at a time drift over a long text: the
        // edges on either side are measured whole before one is chosen.
        Pos = Found;
        int Distance = std::abs(SingleLineX(Found) - P.X);
        for (int Candidate :
             {Found - PrevGraphemeCount(FText, Found), Found + NextGraphemeCount(FText, Found)}) {
            const int D = std::abs(SingleLineX(Candidate) - P.X);
            // A tie between equally near edges goes to the later byte.
            if (D < Distance || (D == Distance && Candidate > Pos)) {
                Pos = Candidate;
                Distance = D;
            }
        }
        // A single line has no row boundaries, so the caret is always shown at a line start.
        AtLineStart = true;
        return;
    }
    const int Top = MultiLineTop();
    const int LH = LineHeight();
    // The first row whose bottom lies below the point is hit, so a point above the top line falls
    // on the top line.
    for (int Row = FTopLine; Row < FLines->Count(); ++Row) {
        if (Top + LH * (Row - FTopLine + 1) > P.Y) {
            Pos = PosInRow(Row, P.X, AtLineStart);
            return;
        }
    }
    // A point below every row puts the caret at the text end.
    Pos = static_cast<int>(FText.size());
    AtLineStart = true;
}

// ---- painting --------------------------------------------------------------------------

void TgxGridEditBox::Paint() {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->SetFont(Font());
    const TRect R = DrawRect();
    DrawControl(Canvas(), Height(), R, R.Top, 0);
}

void TgxGridEditBox::DrawControl(TCanvas* ACanvas, int AHeight, const TRect& R, int Top, int Left) {
    // The selection is drawn only while the box shows focus, so an unfocused box hides it without
    // losing it.
    const int SelLength = ShowsFocus() ? FSelByteLength : 0;
    DisplayTextLines(ACanvas, FText, AHeight, R, Left, Top, FSelByteStart, SelLength, FLines.get(),
                     FTopLine, FScrollPos, clHighlightText, clHighlight, FAlignment, FVertAlignment,
                     FWordWrap != uiOff);
}

// ---- alignment and wrapping -----------------------------------------------------------

void TgxGridEditBox::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    TgxGridControl::SetAlignment(Value);
    // A right-justified box keeps a one-pixel right margin, which the origin and caret sums
    // subtract.
    FRightMargin = Value == taRightJustify ? 1 : 0;
    ReDisplay();
}

void TgxGridEditBox::SetVertAlignment(TgxVertAlignment Value) {
    if (FVertAlignment == Value) return;
    TgxGridControl::SetVertAlignment(Value);
    ReDisplay();
}

void TgxGridEditBox::SetWordWrap(TgxWordWrap Value) {
    if (FWordWrap == Value) return;
    TgxGridControl::SetWordWrap(Value);
    ReDisplay();
}

bool TgxGridEditBox::IsEditKey(char Key) {
    const auto C = static_cast<unsigned char>(Key);
    // Backspace and every byte from 32 up, bytes above 127 included, count as edit keys; other
    // control bytes do not.
    return C == 8 || C >= 32;
}

// ---- messages, focus and the caret ------------------------------------------------------

void TgxGridEditBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
        // A move the box posted to itself clears the flag, so MouseMove may post the next one.
        if (Message.WParam & gxRepeatedMove) FScrollMovePosted = false;
        TgxGridControl::Dispatch(Message);
        return;
    case WM_SIZE:
        // Rows and caret are laid out for the new size before the base handler sees the message.
        ReDisplay();
        TgxGridControl::Dispatch(Message);
        return;
    case CM_FONTCHANGED:
        TgxGridControl::Dispatch(Message);
        // The new font is laid out only once a window exists; the caret keeps its byte and side.
        if (HandleAllocated()) {
            LayoutLines();
            SetTextPosition(FTextPos, FCaretAtLineStart);
        }
        return;
    case WM_SETCURSOR:
        // The screen's cursor, when one is set, wins; else the text cursor
        // while the text can be edited or selected.
        if (Screen->Cursor() != crDefault) {
            TgxGridControl::Dispatch(Message);
            return;
        }
        SetWindowCursor(this, FKeyEdit || FMouseSelect ? crIBeam : Cursor());
        // A nonzero result marks the cursor as set, so the default handling does not replace it.
        Message.Result = 1;
        return;
    case WM_PASTE:
        PasteFromClipboard(false);
        return;
    case WM_COPY:
        CopyToClipboard();
        return;
    case WM_CUT:
        CutToClipboard(false);
        return;
    case EM_GETSEL: {
        // As an edit answers it, in bytes: the selection, or the caret
        // twice (an input method reads the text around the caret).
        const int Start = FSelByteLength > 0 ? FSelByteStart : FTextPos;
        const int End = FSelByteLength > 0 ? FSelByteStart + FSelByteLength : FTextPos;
        // Each pointer is written only when given; the result packs the start into the low word
        // and the end into the high word.
        if (Message.WParam) *reinterpret_cast<int*>(Message.WParam) = Start;
        if (Message.LParam) *reinterpret_cast<int*>(Message.LParam) = End;
        Message.Result = MakeLParam(static_cast<Word>(Start), static_cast<Word>(End));
        return;
    }
    default:
        TgxGridControl::Dispatch(Message);
    }
}

void TgxGridEditBox::MakeCaretBitmap() {
    FCaretBitmap.reset();
    const TTextMetric M = Metrics();
    // Only an italic font with a positive overhang gets a bitmap; any other font leaves it empty
    // for CreateCaret.
    if (!Font()->Style().Contains(fsItalic) || M.tmOverhang <= 0) return;
    int Width = M.tmOverhang + 1;
    // Bold takes one pixel off the width; the width never drops below 1.
    if (Font()->Style().Contains(fsBold)) --Width;
    auto Bitmap = std::make_unique<TBitmap>();
    Bitmap->SetSize(std::max(1, Width), M.tmHeight);
    TCanvas* C = Bitmap->Canvas();
    C->Brush()->SetColor(clBlack);
    C->FillRect(Rect(0, 0, Bitmap->Width(), Bitmap->Height()));
    C->Pen()->SetColor(clWhite);
    // A white diagonal from the bottom-left corner up past the top-right corner on black gives a
    // caret slanted like the italic glyphs.
    C->MoveTo(0, Bitmap->Height() - 1);
    C->LineTo(Bitmap->Width(), -1);
    FCaretBitmap = std::move(Bitmap);
}

void TgxGridEditBox::WMSetFocus(TMessage& Message) {
    TgxGridControl::WMSetFocus(Message);
    MakeCaretBitmap();
    // The caret starts hidden. It is shown at once unless a mouse press is in progress, in which
    // case MouseDown shows it after placing it.
    CreateCaret(this, FCaretBitmap.get(), 1, Metrics().tmHeight);
    FCaretCreated = true;
    FCaretVisible = false;
    UpdateSystemCaret();
    if (FCaretOnFocus) {
        ShowCaret(this);
        FCaretVisible = true;
    } else {
        FShowCaretAfterMouseDown = true;
    }
    // Repaints so the selection, hidden while unfocused, appears again.
    if (FSelByteLength > 0) Invalidate();
}

void TgxGridEditBox::WMKillFocus(TMessage& Message) {
    // While destroying, the destructor takes the caret; this cleanup is skipped.
    if (!Destroying()) {
        if (FCaretCreated && CaretOwner() == this) {
            HideCaret(this);
            DestroyCaret();
        }
        FCaretBitmap.reset();
        FCaretCreated = false;
        FCaretVisible = false;
        // Clearing the held mark makes the first press after refocus a fresh one.
        FKeyRepeat = false;
        FMouseSelecting = false;
        if (FSelByteLength > 0) Invalidate();
    }
    TgxGridControl::WMKillFocus(Message);
}

// ---- mouse ---------------------------------------------------------------------------------

void TgxGridEditBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const bool Double = Shift.Contains(ssDouble);
    // A caret held back while the focus came is shown once the press is done.
    const auto ShowHeldCaret = [this] {
        if (FShowCaretAfterMouseDown || (FCaretCreated && !FCaretVisible)) {
            FShowCaretAfterMouseDown = false;
            if (FCaretCreated && !FCaretVisible) {
                ShowCaret(this);
                FCaretVisible = true;
            }
        }
    };
    // Clicks at design time and double clicks do not move the focus.
    if (!ComponentState().Contains(csDesigning) && !Double && !Focused()) {
        // The caret waits until the press has placed it. A handler that
        // raises while the focus moves (another control's exit) must not
        // leave the caret held back for every later focus.
        FCaretOnFocus = false;
        try {
            if (CanFocus()) SetFocus();
        } catch (...) {
            FCaretOnFocus = true;
            ShowHeldCaret();
            throw;
        }
        FCaretOnFocus = true;
    }
    // A plain left press puts the caret at the clicked edge, drops the selection and makes that
    // byte the anchor for dragging.
    if (Button == mbLeft && (FKeyEdit || FMouseSelect) && !Double) {
        int Pos = 0;
        bool AtLineStart = true;
        GetPointCaretPos(Point(X, Y), Pos, AtLineStart);
        SetTextPosition(Pos, AtLineStart);
        SetSelection(Pos, 0);
        MoveCaretIntoView(true, 0);
        FMouseDownPoint = Point(X, Y);
        FSelAnchor = Pos;
        FMouseNotMoved = true;
        // Dragging selects only while the box holds the mouse capture.
        FMouseSelecting = MouseCapture();
        Invalidate();
    }
    ShowHeldCaret();
    // A press ends any held key, so the next edge key is a fresh one.
    FKeyRepeat = false;
    TgxGridControl::MouseDown(Button, Shift, X, Y);
}

void TgxGridEditBox::MouseMove(TShiftState Shift, int X, int Y) {
    TgxGridControl::MouseMove(Shift, X, Y);
    if (!FMouseSelecting) return;
    // Jitter-free presses at the down point do not start a selection.
    if (FMouseNotMoved && Point(X, Y) == FMouseDownPoint) return;
    FMouseNotMoved = false;
    const bool Multi = IsMultiLine();
    if (Multi) {
        const int LastTop = MultiLineTop() + (FLines->Count() - 1 - FTopLine) * LineHeight();
        // Below the last row the drag stays in the last row and follows X, rather than jumping to
        // the text end.
        Y = std::min(Y, LastTop);
    }
    bool Scrolled = false;
    const int Len = static_cast<int>(FText.size());
    // In a single-line box each move past the left or right edge scrolls one character that way.
    if (!Multi && X < 0) {
        if (FScrollPos > 0) {
            FScrollPos -= std::max(1, PrevCharCount(FText, FScrollPos));
            Scrolled = true;
        }
    } else if (!Multi && X >= Width()) {
        if (FScrollPos < Len) {
            FScrollPos += std::max(1, NextCharCount(FText, FScrollPos));
            Scrolled = true;
        }
    }
    int Pos = 0;
    bool AtLineStart = true;
    // X is clamped inside the box, so the hit lands on the edge just scrolled into view.
    GetPointCaretPos(Point(std::clamp(X, 0, std::max(0, Width() - 1)), Y), Pos, AtLineStart);
    SetTextPosition(Pos, AtLineStart);
    SetSelection(std::min(FSelAnchor, Pos), std::abs(Pos - FSelAnchor));
    UpdateSystemCaret();
    Invalidate();
    // Keep scrolling while the mouse is held outside the box: one move of
    // our own waits in the queue at a time.
    if (Scrolled && MouseCapture() && !FScrollMovePosted) {
        FScrollMovePosted = true;
        PostMessage(this, WM_MOUSEMOVE, MK_LBUTTON | gxRepeatedMove, PointToLParam(X, Y));
    }
}

void TgxGridEditBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        // Releasing the left button ends the capture and the drag selection; other buttons leave
        // them.
        if (MouseCapture()) SetMouseCapture(false);
        FMouseSelecting = false;
    }
    TgxGridControl::MouseUp(Button, Shift, X, Y);
}

void TgxGridEditBox::WMLButtonUp(TMessage& Message) {
    // Marks a pending click when the press was seen by the box or the box has the focus.
    FClickPending = FMouseDown || Focused();
    TgxGridControl::WMLButtonUp(Message);
}

void TgxGridEditBox::DblClick() {
    // Because MouseDown skips caret placing on a double click, the whole-text selection made here
    // stays.
    SelectAll();
    TgxGridControl::DblClick();
}

} // namespace grid
