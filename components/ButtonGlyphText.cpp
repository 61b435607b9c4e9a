/*
 * Draws caption text on a canvas line by line, with one accelerator character per line underlined.
 * SplitLines breaks the text at CR, LF or CRLF and strips the '&' marks, recording where each
 * line's underline falls. DrawText measures every line and returns the total height. With
 * DT_CALCRECT it only sizes R; otherwise it places each line by the alignment flags and draws the
 * underline in the font colour.
 */
#include "components/ButtonGlyphText.h"

#include <algorithm>
#include <vector>

namespace components {

namespace {

// One line of text with its accelerator marks taken out, and the byte
// offset of the character to underline (-1 for none).
struct TTextLine {
    AnsiString Text;
    int Underline = -1;
};

// Bytes of the UTF-8 character that starts at Index: an accelerator
// underlines the whole character, not its first byte.
std::size_t CharBytes(const AnsiString& Text, std::size_t Index) {
    const auto Lead = static_cast<unsigned char>(Text[Index]);
    // A lead byte gives the expected length, but only following continuation bytes are counted.
    // For example, 0xE2 followed by 'A' yields 1.
    const std::size_t Length = Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : Lead >= 0xC0 ? 2 : 1;
    std::size_t Bytes = 1;
    while (Bytes < Length && Index + Bytes < Text.size() &&
           (static_cast<unsigned char>(Text[Index + Bytes]) & 0xC0) == 0x80)
        ++Bytes;
    return Bytes;
}

std::vector<TTextLine> SplitLines(const AnsiString& Text, bool Prefix) {
    // Starting with one line means empty text still yields one empty line, so the height is one
    // LineHeight.
    std::vector<TTextLine> Lines(1);
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        // For CRLF the CR is skipped so the LF alone opens the next line: "a\r\nb" gives two
        // lines, not three.
        if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') continue;
        if (C == '\n' || C == '\r') {
            Lines.emplace_back();
            continue;
        }
        TTextLine& Line = Lines.back();
        if (Prefix && C == '&') {
            // A '&' at the very end of the text is dropped.
            if (I + 1 >= Text.size()) continue;
            ++I;
            // "&&" keeps one '&' with no mark, while "&F" marks F. A later mark on the same line
            // replaces an earlier one.
            if (Text[I] != '&') Line.Underline = static_cast<int>(Line.Text.size());
        }
        Line.Text += Text[I];
    }
    return Lines;
}

} // namespace

int DrawText(TCanvas* Canvas, const AnsiString& Text, TRect& R, unsigned Flags) {
    const std::vector<TTextLine> Lines = SplitLines(Text, (Flags & DT_NOPREFIX) == 0);
    const int LineHeight = Canvas->TextHeight("Wg");
    int Width = 0;
    for (const TTextLine& Line : Lines)
        Width = std::max(Width, Line.Text.empty() ? 0 : Canvas->TextWidth(Line.Text));
    const int Height = LineHeight * static_cast<int>(Lines.size());
    if (Flags & DT_CALCRECT) {
        R.Right = R.Left + Width;
        R.Bottom = R.Top + Height;
        return Height;
    }
    int Y = R.Top;
    // Vertical placement applies only with DT_SINGLELINE; other text always starts at R.Top.
    if ((Flags & DT_SINGLELINE) && (Flags & DT_VCENTER))
        Y = R.Top + (R.Height() - LineHeight) / 2;
    else if ((Flags & DT_SINGLELINE) && (Flags & DT_BOTTOM))
        Y = R.Bottom - LineHeight;
    for (const TTextLine& Line : Lines) {
        const int LineWidth = Line.Text.empty() ? 0 : Canvas->TextWidth(Line.Text);
        int X = R.Left;
        if (Flags & DT_CENTER)
            X = R.Left + (R.Width() - LineWidth) / 2;
        else if (Flags & DT_RIGHT)
            X = R.Right - LineWidth;
        if (!Line.Text.empty()) Canvas->TextOut(X, Y, Line.Text);
        if (Line.Underline >= 0) {
            // The underline spans from the width of the text before the marked character to the
            // end of that whole UTF-8 character.
            const int From = X + Canvas->TextWidth(Line.Text.substr(0, Line.Underline));
            const auto At = static_cast<std::size_t>(Line.Underline);
            const int To = From + Canvas->TextWidth(Line.Text.substr(At, CharBytes(Line.Text, At)));
            TPen* Pen = Canvas->Pen();
            const TColor SavedColor = Pen->Color();
            Pen->SetColor(Canvas->Font()->Color());
            Canvas->MoveTo(From, Y + LineHeight - 1);
            Canvas->LineTo(To, Y + LineHeight - 1);
            Pen->SetColor(SavedColor);
        }
        Y += LineHeight;
    }
    return Height;
}

} // namespace components
