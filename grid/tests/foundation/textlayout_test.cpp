/*
 * Tests line breaking, text height, character stepping and painting on real bitmap canvases, with
 * widths measured from whatever font is installed. Two fixtures each build a bitmap and read text
 * metrics in SetUp. Their helpers turn GetTextLines output into vectors of line-start byte
 * offsets, and check each GetTextHeight result against line count times line pitch. The painting
 * tests fill a background, call DisplayText or DisplayTextLines, then read pixels back to compare
 * snapshots or to find where a colour lies. Some tests set the global gxIsFarEast and restore it
 * afterwards, and one test builds a TTextMetric by hand, without a canvas.
 */
#include "grid/foundation/TextChars.h"
#include "grid/foundation/TextLayout.h"
#include "grid/foundation/TextLayoutPaint.h"
#include "platform/gui/Forms.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>
#include "platform/gui/QtApp.h"
#include <memory>

using namespace grid;

namespace {

// Widths come from the font actually installed, so every expectation is
// stated in measured widths rather than pixels.
class TextLayoutTest : public ::testing::Test {
protected:
    // The application is initialised before any canvas is used. The font is set before the metrics
    // are read, so Metrics describe the font the tests measure and draw with.
    void SetUp() override {
        Application->Initialize();
        Bitmap.SetSize(200, 120);
        Canvas()->Font()->SetName("DejaVu Sans");
        Canvas()->Font()->SetHeight(-12);
        Canvas()->Font()->SetColor(clBlack);
        Canvas()->Brush()->SetColor(clWhite);
        // A white fill gives the painting tests a known background: later checks treat clWhite as
        // no ink.
        Canvas()->FillRect(Rect(0, 0, 200, 120));
        Metrics = GetTextMetrics(Canvas());
    }

    TCanvas* Canvas() { return Bitmap.Canvas(); }
    int W(std::string_view Text) { return FullTextWidth(Canvas(), Metrics, Text); }
    // Ten text heights give ample room, so the height limit never cuts lines short in these tests;
    // IsMultiLineText only needs a third of a line more than one line.
    int Tall() const { return Metrics.tmHeight * 10; }

    // Copies the TgxIntegerList of line-start byte offsets into a vector so that whole results
    // compare with one EXPECT_EQ. Wrapping is on, and with the default MaxLines of 0 every line
    // comes back.
    std::vector<int> LineStarts(std::string_view Text, int Width,
                                TAlignment Alignment = taLeftJustify, int MaxLines = 0) {
        TgxIntegerList Lines;
        GetTextLines(Canvas(), Text, Tall(), Width, Alignment, true, Lines, MaxLines);
        std::vector<int> Result;
        for (int I = 0; I < Lines.Count(); ++I)
            Result.push_back(Lines.GetItem(I));
        return Result;
    }

    // Besides returning the count, every call checks that the height GetTextHeight reports is
    // exactly count times the line pitch, tmHeight plus TextLineSpacing.
    int LineCount(std::string_view Text, int Width, TAlignment Alignment = taLeftJustify) {
        int Count = 0;
        int Height = 0;
        GetTextHeight(Canvas(), Text, Width, Alignment, true, Count, Height);
        EXPECT_EQ(Height, Count * (Metrics.tmHeight + TextLineSpacing(Metrics)));
        return Count;
    }

    // Pixels are read row by row, so index Y * 200 + X finds a pixel of the 200-wide bitmap, as
    // UnderlineMarksOnlyItsCharacter does. Two snapshots are equal only when every pixel matches.
    std::vector<TColor> Snapshot() {
        std::vector<TColor> Result;
        for (int Y = 0; Y < Bitmap.Height(); ++Y)
            for (int X = 0; X < Bitmap.Width(); ++X)
                Result.push_back(Canvas()->Pixels(X, Y));
        return Result;
    }

    // The columns (or rows) where a pixel has Color.
    std::vector<int> Where(TColor Color, bool Rows) {
        std::vector<int> Result;
        const int Outer = Rows ? Bitmap.Height() : Bitmap.Width();
        const int Inner = Rows ? Bitmap.Width() : Bitmap.Height();
        // The inner loop breaks on the first match, so each column or row appears at most once and
        // in ascending order. front() and back() are then the extent of the colour.
        for (int A = 0; A < Outer; ++A)
            for (int B = 0; B < Inner; ++B)
                if (Canvas()->Pixels(Rows ? B : A, Rows ? A : B) == Color) {
                    Result.push_back(A);
                    break;
                }
        return Result;
    }

    TBitmap Bitmap;
    TTextMetric Metrics;
};

TEST_F(TextLayoutTest, WrapsAfterTheLastBlankThatFits) {
    // Offset 11 is the byte after "alpha beta ": the blank that ends the first line stays on it,
    // and "gamma" starts the second.
    const std::string_view Text = "alpha beta gamma";
    // GetTextLines breaks for one pixel less than it is given.
    EXPECT_EQ(LineStarts(Text, W("alpha beta") + 2), (std::vector<int>{0, 11}));
    // Two pixels more than the full width keep the whole text on one line.
    EXPECT_EQ(LineStarts(Text, W(Text) + 2), (std::vector<int>{0}));
    EXPECT_EQ(LineCount(Text, W("alpha beta") + 2), 2);
}

TEST_F(TextLayoutTest, EveryLineFillsItsWidthAndNeverSplitsACharacter) {
    // Words longer than the width break inside; multibyte characters stay whole.
    const std::string Texts[] = {"abcdefghijklmnopqrstuvwxyz",
                                 "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                                 "\xE2\x82\xAC"
                                 "a\xE2\x82\xAC"
                                 "bb\xE2\x82\xAC\xE2\x82\xAC"};
    for (const std::string& Text : Texts) {
        // The width is the first six bytes measured plus one, so the effective breaking width is
        // that measurement. Every text is longer than six bytes, which the ASSERT_GT below relies
        // on to get more than one line.
        const int Width = W(Text.substr(0, 6)) + 1;
        const std::vector<int> Starts = LineStarts(Text, Width);
        ASSERT_GT(Starts.size(), 1u) << Text;
        for (std::size_t I = 0; I < Starts.size(); ++I) {
            const int Start = Starts[I];
            // A line runs to the next start, or to the end of the text for the last line.
            const int End = I + 1 < Starts.size() ? Starts[I + 1] : static_cast<int>(Text.size());
            const std::string_view Line = std::string_view(Text).substr(Start, End - Start);
            // A byte whose top two bits are 10 is a UTF-8 continuation byte, so no line may start
            // inside a multibyte character.
            EXPECT_NE(static_cast<unsigned char>(Text[Start]) & 0xC0, 0x80)
                << Text << " at " << Start;
            EXPECT_LE(W(Line), Width - 1) << Text << " line " << I;
            if (I + 1 < Starts.size()) {
                // These texts have no blanks, so breaking is greedy: adding the next whole
                // character must overflow Width - 1, which shows the breaker did not stop early.
                const int Next = End + NextCharCount(Text, End);
                EXPECT_GT(W(std::string_view(Text).substr(Start, Next - Start)), Width - 1) << Text;
            }
        }
    }
}

// A line breaks only where a new character as a reader sees it starts: never
// between a letter and its accents, inside a Hangul syllable of conjoining
// letters, an emoji sequence or a flag, at whatever width.
TEST_F(TextLayoutTest, LinesBreakBetweenWholeCharactersOfEveryScript) {
    // Starts lists every byte offset where a reader sees a new character begin; any line start
    // outside it would split a cluster.
    struct Case {
        const char* Name;
        std::string Text;
        std::vector<int> Starts; // byte offsets where a character starts
    };
    // For example, the first text is three bytes per accented e and five for the E with two marks,
    // giving starts 0, 3, 6 and 11.
    const Case cases[] = {
        {"decomposed accents", "e\xCC\x81" "e\xCC\x81" "E\xCC\x81\xCC\xA3" "e\xCC\x81", {0, 3, 6, 11}},
        {"Greek with tonos", "\xCE\xB1\xCC\x81\xCE\xB1\xCC\x81\xCE\x90", {0, 4, 8}},
        {"Hebrew points", "שָׁלוֹם", {0, 6, 8, 12}},
        {"Hangul letters", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8\xE1\x84\x80\xE1\x85\xA1", {0, 9}},
        {"joined emoji", "👨‍👩‍👧👨‍👩‍👧", {0, 18}},
        {"flags", "🇬🇷🇩🇪🇯🇵", {0, 8, 16}},
        {"tones and selectors", "👍🏽❤️👍🏽", {0, 8, 14}},
    };
    for (const Case& c : cases) {
        // Every width from one pixel up to past the full width is tried, so both the forced
        // one-cluster lines and the fitting lines are checked.
        for (int Width = 1; Width <= W(c.Text) + 1; ++Width) {
            SCOPED_TRACE(testing::Message() << c.Name << " " << Width);
            for (const int Start : LineStarts(c.Text, Width))
                EXPECT_NE(std::find(c.Starts.begin(), c.Starts.end(), Start), c.Starts.end())
                    << Start;
        }
    }
}

TEST_F(TextLayoutTest, AlwaysAtLeastOneCharacterPerLine) {
    // At one pixel no character fits, yet each line still takes one, so "WW" gives two lines at 0
    // and 1.
    EXPECT_EQ(LineStarts("WW", 1), (std::vector<int>{0, 1}));
    // At width 0 the two-byte characters still move whole: the second line starts at byte 2, not
    // inside the first character.
    EXPECT_EQ(LineStarts("\xC3\xA9\xC3\xA9", 0), (std::vector<int>{0, 2}));
    // An empty text still has one line, starting at 0.
    EXPECT_EQ(LineStarts("", 100), (std::vector<int>{0}));
}

TEST_F(TextLayoutTest, LineBreaks) {
    struct TCase {
        std::string_view Text;
        std::vector<int> Starts;
    };
    // CR LF and LF CR pairs make one break, while two equal line ends make two breaks and an empty
    // line between them. A break at the very end adds an empty last line, as in "a\r\n" giving
    // starts 0 and 3.
    const TCase Cases[] = {
        {"a\r\nb", {0, 3}}, {"a\n\rb", {0, 3}},    {"a\rb", {0, 2}},
        {"a\nb", {0, 2}},   {"a\r\rb", {0, 2, 3}}, {"a\n\nb", {0, 2, 3}},
        {"a\r\n", {0, 3}},  {"a b\n", {0, 4}},     {"\n", {0, 1}},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(LineStarts(C.Text, 150), C.Starts) << C.Text;
        // The count from GetTextHeight must agree with the starts, including the empty lines.
        EXPECT_EQ(LineCount(C.Text, 150), static_cast<int>(C.Starts.size())) << C.Text;
    }
}

TEST_F(TextLayoutTest, MaxLinesStopsTheBreaking) {
    // The width fits one word per line, but MaxLines 2 stops after two starts, though four words
    // remain.
    EXPECT_EQ(LineStarts("aa bb cc dd", W("aa") + 2, taLeftJustify, 2), (std::vector<int>{0, 3}));
}

TEST_F(TextLayoutTest, RightJustifiedLinesLeaveTheirBlanksToTheNextLine) {
    // GetNextLine gets this width directly: unlike GetTextLines, it is given no pixel to lose.
    const int Width = W("ab") + 1;
    int Length = 0;
    // "ab  ab": the right-justified line is only "ab", and the two blanks are left to start the
    // next line.
    ASSERT_TRUE(GetNextLine(Canvas(), Metrics, "ab  ab", Width, taRightJustify, Length));
    EXPECT_EQ(Length, 2);
    ASSERT_TRUE(GetNextLine(Canvas(), Metrics, "  ab", Width, taRightJustify, Length));
    EXPECT_EQ(Length, 4); // the skipped blanks count into the line
    ASSERT_TRUE(GetNextLine(Canvas(), Metrics, "ab  ab", Width, taLeftJustify, Length));
    EXPECT_EQ(Length, 4); // left-justified lines keep them
    // Blanks before the end or a line break make no line of their own.
    EXPECT_EQ(LineCount("abc   ", 150, taRightJustify), 1);
    // The blanks before the CR LF and the break itself all belong to the first line, so the second
    // starts at 7 and no line is made of blanks alone.
    EXPECT_EQ(LineStarts("abc  \r\nx", 150, taRightJustify), (std::vector<int>{0, 7}));
}

TEST_F(TextLayoutTest, OneLineWithoutRoomOrWithoutWrap) {
    // Line is one line pitch; a rectangle counts as multi-line from Line plus a third of Line, and
    // one pixel less is a single line.
    const int Line = Metrics.tmHeight + TextLineSpacing(Metrics);
    EXPECT_TRUE(IsMultiLineText(Line + Line / 3, Line));
    EXPECT_FALSE(IsMultiLineText(Line + Line / 3 - 1, Line));
    TgxIntegerList Lines;
    // With the height one pixel short of the multi-line threshold, the two line breaks are ignored
    // and one line results.
    GetTextLines(Canvas(), "a\nb\nc", Line + Line / 3 - 1, 150, taLeftJustify, true, Lines);
    EXPECT_EQ(Lines.Count(), 1);
    // With wrapping off, the same text gives one line even with ample height.
    GetTextLines(Canvas(), "a\nb\nc", Tall(), 150, taLeftJustify, false, Lines);
    EXPECT_EQ(Lines.Count(), 1);
    int Count = 0;
    int Height = 0;
    GetTextHeight(Canvas(), "a\nb\nc", 150, taLeftJustify, false, Count, Height);
    EXPECT_EQ(Count, 1);
}

// A text is broken measuring its lines off one pass over it where it is
// plain ASCII; each line must come out as when it is broken on its own,
// measured from its own start, across line ends, tabs, UTF-8 and texts
// longer than one pass covers.
TEST_F(TextLayoutTest, BreakingAWholeTextMatchesBreakingItLineByLine) {
    // The words mix kerning pairs, tabs, both break forms, UTF-8, very narrow and very wide runs,
    // and digits with blanks, so the joined texts hit many break cases.
    const std::string_view Words[] = {"AV",   "To",   "Wa",    "yTo,", "LT",   "fi",       "x",
                                      "  ",   "\t",   "\r\n",  "\n",   "WWWW", "\xC3\xA9t\xC3\xA9",
                                      "tab\tx", "iiiiiiii", "Job 4711 status"};
    // A fixed seed makes std::mt19937 give the same texts and widths on every run, so a failure
    // can be reproduced.
    std::mt19937 Random(40);
    std::vector<std::string> Texts;
    // 150 texts of 1 to 30 words each; about two words in three get a blank after them, so words
    // sometimes run together.
    for (int N = 0; N < 150; ++N) {
        std::string Text;
        const int Count = 1 + static_cast<int>(Random() % 30);
        for (int K = 0; K < Count; ++K) {
            Text += Words[Random() % std::size(Words)];
            if (Random() % 3 != 0) Text += ' ';
        }
        Texts.push_back(Text);
    }
    std::string Long;
    // Repeated plain ASCII words fill at least 12000 bytes, giving a text far longer than the
    // others.
    while (Long.size() < 12000)
        Long += "Wave To alert ";
    Texts.push_back(Long);
    for (const std::string& Text : Texts)
        for (const TAlignment Alignment : {taLeftJustify, taRightJustify}) {
            // A random width from 1 to 160 pixels is chosen for each text and alignment.
            const int Width = 1 + static_cast<int>(Random() % 160);
            std::vector<int> Expected;
            int Offset = 0;
            int Length = 0;
            // The reference breaks the rest of the text one line at a time, from each line's own
            // start, with Width - 1 because GetTextLines breaks for one pixel less than it is
            // given. It stops when GetNextLine returns false, which it does for empty text.
            while (GetNextLine(Canvas(), Metrics, std::string(Text.substr(Offset)), Width - 1,
                               Alignment, Length)) {
                Expected.push_back(Offset);
                Offset += Length;
            }
            // A text that ends in a line break gets an extra empty last line, as GetTextLines
            // gives.
            if (!Expected.empty() && LastCharIsEofLine(Text, Offset)) Expected.push_back(Offset);
            // An empty text yields no line from GetNextLine, but GetTextLines still reports one
            // line at 0.
            if (Expected.empty()) Expected.push_back(0);
            ASSERT_EQ(LineStarts(Text, Width, Alignment), Expected)
                << '"' << Text << "\" at " << Width;
            ASSERT_EQ(LineCount(Text, Width, Alignment), static_cast<int>(Expected.size()))
                << '"' << Text << "\" at " << Width;
        }
}

TEST(TextLayoutMeasures, VerticalTopOffset) {
    TTextMetric M;
    // Only tmHeight is set, so each line is 10 pixels high in this test.
    M.tmHeight = 10;
    TgxIntegerList Three;
    for (int Start : {0, 5, 9})
        Three.AddItem(Start);
    const TRect R = Rect(0, 0, 50, 100);
    // At the bottom of a 100-pixel rectangle, three 10-pixel lines start at 100 - 30 = 70.
    EXPECT_EQ(GetVertTopOffset(0, R, &Three, 0, vtaBottom, M), 70);
    EXPECT_EQ(GetVertTopOffset(0, R, &Three, 2, vtaBottom, M), 66);
    EXPECT_EQ(GetVertTopOffset(75, R, &Three, 0, vtaBottom, M), 80); // no higher than the top
    // Centring leaves (100 - 30) / 2 = 35 above the three lines.
    EXPECT_EQ(GetVertTopOffset(0, R, &Three, 0, vtaCenter, M), 35);
    // Starting at 75, three lines cannot be centred below that top, so the given top is kept.
    EXPECT_EQ(GetVertTopOffset(75, R, &Three, 0, vtaCenter, M), 75); // no room to centre
    EXPECT_EQ(GetVertTopOffset(4, R, &Three, 0, vtaTop, M), 4);
    EXPECT_EQ(GetVertTopOffset(4, R, &Three, 0, vtaDefault, M), 4);
    // Without a line list the given top is returned whatever the alignment.
    EXPECT_EQ(GetVertTopOffset(4, R, nullptr, 0, vtaBottom, M), 4);

    // One pixel of spacing for a leading of 2 holds with gxIsFarEast set;
    // LineSpacingAndPrintedWidths shows 0 when it is cleared.
    M.tmExternalLeading = 2;
    EXPECT_EQ(TextLineSpacing(M), 1);
    M.tmExternalLeading = 0;
    EXPECT_EQ(TextLineSpacing(M), 0);
}

TEST_F(TextLayoutTest, PrintWidthCountsABreakAsOneSpace) {
    // The CR LF is measured as one blank unless the fifth argument is true, in which case it adds
    // nothing. A byte count of 2 measures only "ab".
    EXPECT_EQ(GetPrintCharWidth(Canvas(), Metrics, "ab\r\ncd", 6, false, false), W("ab cd"));
    EXPECT_EQ(GetPrintCharWidth(Canvas(), Metrics, "ab\r\ncd", 6, true, false), W("abcd"));
    EXPECT_EQ(GetPrintCharWidth(Canvas(), Metrics, "ab\r\ncd", 2, false, false), W("ab"));
}

// ---- painting ---------------------------------------------------------------

TEST_F(TextLayoutTest, NothingIsDrawnOutsideTheRectangle) {
    // The brush is set to yellow before painting so the test can check that DisplayText gives it
    // back unchanged.
    Canvas()->Brush()->SetColor(clYellow);
    const TRect R = Rect(20, 10, 60, 40);
    // The text runs far past the 40-pixel-wide rectangle, so any drawing not clipped to R would
    // leave non-white pixels outside it.
    DisplayText(Canvas(), "a rather long text that runs well past the edge", Tall(), R, 22, 10,
                taLeftJustify, vtaTop, false);
    for (int X = 0; X < 200; ++X)
        for (int Y = 0; Y < 120; ++Y) {
            const bool Inside = X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
            if (!Inside) {
                ASSERT_EQ(Canvas()->Pixels(X, Y), clWhite) << X << ',' << Y;
            }
        }
    EXPECT_EQ(Canvas()->Brush()->Color(), clYellow); // the brush comes back as it was
    EXPECT_EQ(Canvas()->Brush()->Style(), bsSolid);

    // A rectangle with equal left and right has no area, so the snapshot before and after must be
    // equal.
    const std::vector<TColor> Before = Snapshot();
    DisplayText(Canvas(), "text", Tall(), Rect(60, 10, 60, 40), 60, 10, taLeftJustify, vtaTop,
                true);
    EXPECT_EQ(Snapshot(), Before); // an empty rectangle draws nothing
}

TEST_F(TextLayoutTest, RightJustifiedLinesAreDrawnWithoutTrailingBlanks) {
    const TRect R = Rect(0, 0, 120, 100);
    DisplayText(Canvas(), "ab\ncd", Tall(), R, 0, 0, taRightJustify, vtaTop, true);
    const std::vector<TColor> Plain = Snapshot();
    // Trailing blanks on each line change no pixel, so right-justified lines are placed by their
    // visible characters only.
    DisplayText(Canvas(), "ab   \ncd  ", Tall(), R, 0, 0, taRightJustify, vtaTop, true);
    EXPECT_EQ(Snapshot(), Plain);
    // Ink reaches near the right edge.
    const std::vector<int> Inked = Where(clBlack, false);
    ASSERT_FALSE(Inked.empty());
    // The ink comes within four pixels of the right edge at 120.
    EXPECT_GE(Inked.back(), 120 - 4);
}

TEST_F(TextLayoutTest, UnderlineMarksOnlyItsCharacter) {
    const TRect R = Rect(0, 0, 120, 30);
    // An underline index of 0 marks nothing. The plain drawing is compared below with index 2,
    // which marks the second "a".
    DisplayText(Canvas(), "aaaa", Tall(), R, 2, 2, taLeftJustify, vtaTop, false, 0);
    const std::vector<TColor> Plain = Snapshot();
    DisplayText(Canvas(), "aaaa", Tall(), R, 2, 2, taLeftJustify, vtaTop, false, 2);
    const std::vector<TColor> Marked = Snapshot();
    // The underline is the ink in rows the plain text leaves empty.
    int First = 200;
    int Last = -1;
    // Rows with no ink in the plain drawing can only be inked by the underline, so only those rows
    // are searched.
    for (int Y = 0; Y < 30; ++Y) {
        bool PlainInk = false;
        for (int X = 0; X < 200; ++X)
            PlainInk = PlainInk || Plain[Y * 200 + X] != clWhite;
        if (PlainInk) continue;
        for (int X = 0; X < 200; ++X)
            if (Marked[Y * 200 + X] != clWhite) {
                First = std::min(First, X);
                Last = std::max(Last, X);
            }
    }
    ASSERT_GE(Last, 0) << "nothing underlined";
    // One pixel of slack on each side allows for antialiasing at the edges of the second
    // character's span.
    EXPECT_GE(First, 2 + W("a") - 1);
    EXPECT_LE(Last, 2 + W("aa") + 1);
}

TEST_F(TextLayoutTest, BottomAlignedSingleLineSitsAtTheBottom) {
    const TRect R = Rect(0, 0, 120, 100);
    // Only one line of height is given, so the text is one line placed by vtaBottom in a 100-pixel
    // rectangle.
    DisplayText(Canvas(), "Wg", Metrics.tmHeight, R, 2, 0, taLeftJustify, vtaBottom, false);
    const std::vector<int> Rows = Where(clBlack, true);
    ASSERT_FALSE(Rows.empty());
    // The first inked row lies within the bottom tmHeight pixels.
    EXPECT_GE(Rows.front(), 100 - Metrics.tmHeight);
}

TEST_F(TextLayoutTest, SelectionIsHighlightedOverItsBytesOnly) {
    const TRect R = Rect(0, 0, 150, 100);
    const std::string_view Text = "abcdef ghijkl";
    TgxIntegerList Lines;
    // The width fits "abcdef" plus a few pixels, so the text breaks after the blank and the second
    // line starts at byte 7 with "ghijkl".
    GetTextLines(Canvas(), Text, Tall(), W("abcdef") + 4, taLeftJustify, true, Lines);
    ASSERT_EQ(Lines.Count(), 2);
    // The selection is "hi", on the second line.
    DisplayTextLines(Canvas(), Text, Tall(), R, 0, 0, 8, 2, &Lines, 0, 0, clWhite, clRed,
                     taLeftJustify, vtaTop, true);
    const std::vector<int> Columns = Where(clRed, false);
    const std::vector<int> Rows = Where(clRed, true);
    ASSERT_FALSE(Columns.empty());
    EXPECT_GE(Columns.front(), W("g") - 1);
    EXPECT_LE(Columns.back(), W("ghi") + 1);
    // The red rows lie in the band of the second line.
    EXPECT_GE(Rows.front(), Metrics.tmHeight);
    EXPECT_LT(Rows.back(), 2 * Metrics.tmHeight + 2);

    // One line scrolled: the selection moves with the first byte shown.
    Canvas()->FillRect(Rect(0, 0, 200, 120));
    // One line high, with two bytes scrolled off by the argument before the colours; the selection
    // of byte 3, "d", is drawn after the width of "c".
    DisplayTextLines(Canvas(), Text, Metrics.tmHeight, R, 0, 0, 3, 1, &Lines, 0, 2, clWhite, clRed,
                     taLeftJustify, vtaTop, true);
    const std::vector<int> Scrolled = Where(clRed, false);
    ASSERT_FALSE(Scrolled.empty());
    EXPECT_GE(Scrolled.front(), W("c") - 1);
    EXPECT_LE(Scrolled.back(), W("cd") + 1);

    Canvas()->FillRect(Rect(0, 0, 200, 120));
    // A selection length of 0 paints no highlight at all.
    DisplayTextLines(Canvas(), Text, Tall(), R, 0, 0, 8, 0, &Lines, 0, 0, clWhite, clRed,
                     taLeftJustify, vtaTop, true);
    EXPECT_TRUE(Where(clRed, false).empty()); // no selection, no highlight
}

} // namespace

// Line breaking, text heights and the character steps under them, measured
// and drawn on a real bitmap canvas.
using namespace grid;

namespace {

// Uses the canvas's default font, unlike the fixture above. The assertions stop the test if the
// font reports no height or width, since every expectation below is built from those measures.
class TextLayoutLines : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        // The bitmap lives on the heap for the whole test; Canvas points into it and stays valid
        // only as long as Bitmap is kept.
        Bitmap = std::make_unique<TBitmap>();
        Bitmap->SetSize(300, 200);
        Canvas = Bitmap->Canvas();
        Metrics = GetTextMetrics(Canvas);
        ASSERT_GT(Metrics.tmHeight, 0);
        ASSERT_GT(Metrics.tmAveCharWidth, 0);
    }
    std::vector<int> Lines(std::string_view Text, int Width, TAlignment Alignment = taLeftJustify,
                           int MaxLines = 0) {
        TgxIntegerList L;
        // Ten lines of height, so the height limit does not cut the line list.
        GetTextLines(Canvas, Text, 10 * Metrics.tmHeight, Width, Alignment, true, L, MaxLines);
        std::vector<int> Out;
        for (int I = 0; I < L.Count(); ++I) Out.push_back(L.GetItem(I));
        return Out;
    }
    int Count(std::string_view Text, int Width) {
        int N = 0, H = 0;
        GetTextHeight(Canvas, Text, Width, taLeftJustify, true, N, H);
        // As in LineCount above, every count also checks that the height is count times line
        // pitch.
        EXPECT_EQ(H, N * (Metrics.tmHeight + TextLineSpacing(Metrics))) << Text;
        return N;
    }
    // Widths are measured with the fixture's metrics, so expectations follow the installed font.
    int Wide(std::string_view Text) { return FullTextWidth(Canvas, Metrics, Text); }

    std::unique_ptr<TBitmap> Bitmap;
    TCanvas* Canvas = nullptr;
    TTextMetric Metrics;
};

TEST_F(TextLayoutLines, LineBreaksEndLinesAndAFinalBreakAddsAnEmptyLine) {
    struct Case {
        std::string Text;
        std::vector<int> Starts;
    };
    // Both two-character break forms count as one break, two equal ends as two, and a final break
    // adds an empty line. A lone "\r\n" therefore gives lines at 0 and 2.
    const Case Cases[] = {
        {"ab\r\ncd", {0, 4}},     {"ab\n\rcd", {0, 4}}, {"ab\rcd", {0, 3}},
        {"ab\ncd", {0, 3}},       {"ab\r\rcd", {0, 3, 4}}, {"ab\n\ncd", {0, 3, 4}},
        {"ab\r\n", {0, 4}},       {"ab", {0}},           {"", {0}},
        {"\r\n", {0, 2}},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(Lines(C.Text, 280), C.Starts) << C.Text;
        EXPECT_EQ(Count(C.Text, 280), static_cast<int>(C.Starts.size())) << C.Text;
    }
    // At the width of one "a", MaxLines 2 leaves starts 0 and 2, skipping the words after.
    EXPECT_EQ(Lines("a b c d", Wide("a") + 2, taLeftJustify, 2), (std::vector<int>{0, 2}));
}

TEST_F(TextLayoutLines, WordsWrapAtSpacesAndLongWordsBreakInside) {
    const std::string Words = "alpha beta gamma";
    const int Width = Wide("alpha beta") + 2;
    int Length = 0;
    ASSERT_TRUE(GetNextLine(Canvas, Metrics, Words, Width, taLeftJustify, Length));
    // GetNextLine keeps the blank that ends the line, so its length matches the next start in the
    // list below.
    EXPECT_EQ(Length, 11); // "alpha beta " with the space that ends it
    // One pixel more is given to GetTextLines, which breaks for one less, so both calls break at
    // the same width.
    EXPECT_EQ(Lines(Words, Width + 1), (std::vector<int>{0, 11}));

    const std::string Long = "abcdefghijklmnopqrstuvwxyz";
    const int Narrow = Wide("abcdefgh") + 1;
    // A word wider than the width is broken inside, greedily: the prefix fits and one more byte
    // does not.
    ASSERT_TRUE(GetNextLine(Canvas, Metrics, Long, Narrow, taLeftJustify, Length));
    EXPECT_GT(Length, 0);
    EXPECT_LT(Length, 26);
    EXPECT_LE(Wide(Long.substr(0, Length)), Narrow);
    EXPECT_GT(Wide(Long.substr(0, Length + 1)), Narrow);
    // No room at all: still one character a line.
    ASSERT_TRUE(GetNextLine(Canvas, Metrics, Long, 1, taLeftJustify, Length));
    EXPECT_EQ(Length, 1);
    // An empty text yields no line and a length of 0.
    EXPECT_FALSE(GetNextLine(Canvas, Metrics, "", 100, taLeftJustify, Length));
    EXPECT_EQ(Length, 0);
    // At one pixel each of the 26 letters becomes its own line.
    EXPECT_EQ(Count(Long, 1), 26);
}

TEST_F(TextLayoutLines, RightJustifiedLinesLeaveTheirSpacesToTheNextLine) {
    const std::string Text = "alpha   beta";
    // The width fits "alpha" and two blanks, but not the third blank.
    const int Width = Wide("alpha  ") + 1;
    int Length = 0;
    ASSERT_TRUE(GetNextLine(Canvas, Metrics, Text, Width, taRightJustify, Length));
    // Right-justified, the line is only "alpha", 5 bytes, and all three blanks go to the next
    // line.
    EXPECT_EQ(Length, 5);
    ASSERT_TRUE(GetNextLine(Canvas, Metrics, Text, Width, taLeftJustify, Length));
    // Left-justified, the line keeps all three blanks, 8 bytes.
    EXPECT_EQ(Length, 8);
    // Spaces that start a right-justified line belong to it.
    ASSERT_TRUE(GetNextLine(Canvas, Metrics, std::string_view(Text).substr(5), Width,
                            taRightJustify, Length));
    // The substring is "   beta", 7 bytes: the leading blanks count into the right-justified line
    // together with the word.
    EXPECT_EQ(Length, 7);
}

TEST_F(TextLayoutLines, RightJustifiedLinesDrawFlushWithoutTrailingSpaces) {
    const TRect Rect{10, 10, 210, 10 + 3 * Metrics.tmHeight};
    Canvas->Brush()->SetColor(clWhite);
    Canvas->Font()->SetColor(clBlack);
    // A wrapped text whose first line is "mm" plus spaces, by a width that
    // takes the first word and some of the spaces only.
    const std::string Wrapped = "mmmm      mm";
    // The narrow width fits "mmmm" and three blanks, so the first line ends among the six blanks.
    const int Narrow = Wide("mmmm   ") + 1;
    const TRect Cell{Rect.Left, Rect.Top, Rect.Left + Narrow + 1, Rect.Bottom};
    DisplayText(Canvas, Wrapped, Cell.Bottom - Cell.Top, Cell, Cell.Left, Cell.Top, taRightJustify,
                vtaTop, true);
    // The first line's ink reaches the cell's right edge (less the one pixel
    // kept free), not stopping short by the width of the spaces.
    int Rightmost = -1;
    for (int X = Cell.Left; X < Cell.Right; ++X)
        for (int Y = Cell.Top; Y < Cell.Top + Metrics.tmHeight; ++Y)
            if (Canvas->Pixels(X, Y) != clWhite) Rightmost = X;
    ASSERT_GE(Rightmost, 0);
    // The rightmost ink in the first line's band lies within half an "m" of the last usable
    // column, so the trailing blanks take no room.
    EXPECT_GE(Rightmost, Cell.Right - 1 - Wide("m") / 2);
}

TEST_F(TextLayoutLines, ARectangleNeedsAThirdOfALineMoreToWrap) {
    struct Case {
        int Height, LineHeight;
        bool Multi;
    };
    // The threshold is the line height plus a third of it, using integer division: 15 + 5 = 20 is
    // multi-line and 19 is not; 12 + 4 = 16 is, and 15 is not.
    const Case Cases[] = {{20, 15, true}, {19, 15, false}, {16, 12, true},
                          {15, 12, false}, {15, 15, false}, {30, 15, true}};
    for (const Case& C : Cases)
        EXPECT_EQ(IsMultiLineText(C.Height, C.LineHeight), C.Multi) << C.Height << "/" << C.LineHeight;
    const std::string Text = "alpha beta gamma";
    const int Width = Wide("gamma") + 2;
    TgxIntegerList L;
    const int S = TextLineSpacing(Metrics);
    const int H = Metrics.tmHeight + S;
    // The height passed includes one spacing S. One pixel short of S plus a line and a third gives
    // one line, and at the threshold the three words wrap into three lines.
    GetTextLines(Canvas, Text, S + H + H / 3 - 1, Width, taLeftJustify, true, L);
    EXPECT_EQ(L.Count(), 1);
    GetTextLines(Canvas, Text, S + H + H / 3, Width, taLeftJustify, true, L);
    EXPECT_EQ(L.Count(), 3);
    // With wrapping off, two lines' height still gives one line.
    GetTextLines(Canvas, Text, 2 * H + S, Width, taLeftJustify, false, L);
    EXPECT_EQ(L.Count(), 1);
}

TEST_F(TextLayoutLines, MultibyteCharactersStayWhole) {
    // Four two-byte letters with no space: the break must fall between them.
    const std::string Text = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    // The widths give one, one and three two-byte letters per line, so every start must be an even
    // byte offset.
    for (int Width : {1, Wide("\xC3\xA9") + 1, Wide("\xC3\xA9\xC3\xA9\xC3\xA9") + 1}) {
        for (int Start : Lines(Text, Width)) EXPECT_EQ(Start % 2, 0) << Width;
    }
    struct Step {
        int Pos, Next, Prev;
    };
    const std::string Mixed = "a\xC3\xA9\r\nb";
    // Mixed has "a" at 0, a two-byte letter at 1, CR LF at 3 and "b" at 5, ending at 6. Stepping
    // from 3 goes over the whole CR LF, and stepping back from 5 does too.
    const Step Steps[] = {{0, 1, 0}, {1, 2, 1}, {3, 2, 2}, {5, 1, 2}, {6, 0, 1}};
    for (const Step& S : Steps) {
        EXPECT_EQ(NextCharCount(Mixed, S.Pos), S.Next) << S.Pos;
        EXPECT_EQ(PrevCharCount(Mixed, S.Pos), S.Prev) << S.Pos;
    }
    // Two characters, "a" and the two-byte letter, span 3 bytes.
    EXPECT_EQ(PCharToByteLen(Mixed, 2, 6, false), 3);
    EXPECT_EQ(PCharToByteLen(Mixed, 1, 6, true), 1);
    EXPECT_EQ(PCharToByteLen(Mixed, 0, 6, false), 0);
    // The first 3 bytes hold 2 characters.
    EXPECT_EQ(PByteToCharLen(Mixed, 3, 6), 2);
    // Six bytes but a bound of 3 gives 2: only "a" and the two-byte letter are counted.
    EXPECT_EQ(PByteToCharLen(Mixed, 6, 3), 2);
}

TEST_F(TextLayoutLines, CharacterAndWordStepsOverPlainText) {
    struct Break {
        std::string Text;
        int Pos, After;
        bool At;
    };
    // CR LF and LF CR pairs are passed over as one break, two CRs count one break at a time, and
    // with no break at the position GetEofLine returns false and leaves Pos unchanged.
    const Break Breaks[] = {{"a\r\nb", 1, 3, true}, {"a\n\rb", 1, 3, true}, {"a\r\rb", 1, 2, true},
                            {"a\nb", 1, 2, true},   {"ab", 1, 1, false},    {"a\r", 1, 2, true}};
    for (const Break& B : Breaks) {
        int Pos = B.Pos;
        EXPECT_EQ(GetEofLine(B.Text, Pos), B.At) << B.Text;
        EXPECT_EQ(Pos, B.After) << B.Text;
    }
    // Offsets: blanks at 3 and 4, "two" at 5, a tab at 8, "three" at 9, CR LF at 14 and 15, "four"
    // at 16, and the end at 20.
    const std::string Text = "one  two\tthree\r\nfour";
    // The first line end is the CR at 14. With a limit of 14 the scan stops before it and finds
    // none.
    EXPECT_EQ(StrNScanEol(Text, 100), 14);
    EXPECT_EQ(StrNScanEol(Text, 14), -1);
    // A search backwards from the end finds the tab at 8. From 5 it finds the blank at 4, and
    // before 3 there is none.
    EXPECT_EQ(StrRNSpaceScan(Text, 100), 8);
    EXPECT_EQ(StrRNSpaceScan(Text, 5), 4);
    EXPECT_EQ(StrRNSpaceScan(Text, 3), -1);
    EXPECT_EQ(StrNSkipSpace(" \t x", 4), 3);
    EXPECT_EQ(StrNSkipSpace("   ", 2), 2);
    EXPECT_EQ(StrRNTextScan("ab  ", 4), 1);
    EXPECT_EQ(StrRNTextScan("  ", 2), -1);
    EXPECT_EQ(NextWordCount(Text, 0), 5);  // "one  "
    EXPECT_EQ(NextWordCount(Text, 5), 4);  // "two\t"
    EXPECT_EQ(NextWordCount(Text, 9), 7);  // "three\r\n"
    EXPECT_EQ(NextWordCount(Text, 16), 4); // "four" to the end
    // From the end, one word step goes back over "four" to 16, and the next goes back over
    // "three\r\n" to 9.
    EXPECT_EQ(PrevWordCount(Text, 20), 4);
    EXPECT_EQ(PrevWordCount(Text, 16), 7);
    EXPECT_EQ(PrevWordCount(Text, 5), 5);
    EXPECT_EQ(PrevWordCount(Text, 0), 0);
    // Byte 15, just before 16, is a line end; byte 13 before 14 is not, and nothing precedes 0.
    EXPECT_TRUE(LastCharIsEofLine(Text, 16));
    EXPECT_FALSE(LastCharIsEofLine(Text, 14));
    EXPECT_FALSE(LastCharIsEofLine(Text, 0));
    EXPECT_TRUE(IsSpaceChar(Text, 3));
    EXPECT_FALSE(IsTextChar(Text, 14));
    EXPECT_FALSE(IsTextChar(Text, 20));
    EXPECT_TRUE(EndOfText(Text, 20));
    // A zero byte ends the text even though the view goes on past it.
    EXPECT_TRUE(EndOfText(std::string_view("ab\0cd", 5), 2));
    EXPECT_LT(CompareChar("a", "b"), 0);
    EXPECT_EQ(CompareChar("a", "a"), 0);
    EXPECT_TRUE(LargerChar("b", "a"));
    EXPECT_TRUE(SmallerChar("", "a"));
}

TEST_F(TextLayoutLines, LineSpacingAndPrintedWidths) {
    struct Case {
        bool FarEast;
        int Leading, Spacing;
    };
    const Case Cases[] = {{true, 2, 1}, {true, 0, 0}, {false, 2, 0}};
    // The global is restored after the loop. The loop uses only EXPECT, so a failure cannot skip
    // the restore and leave other tests running with a changed gxIsFarEast.
    const bool Saved = gxIsFarEast;
    for (const Case& C : Cases) {
        gxIsFarEast = C.FarEast;
        TTextMetric M = Metrics;
        M.tmExternalLeading = C.Leading;
        EXPECT_EQ(TextLineSpacing(M), C.Spacing) << C.FarEast << C.Leading;
    }
    gxIsFarEast = Saved;
    const std::string Text = "ab\r\ncd";
    // Widths are compared to other GetPrintCharWidth calls rather than to FullTextWidth, so both
    // sides of each check are measured the same way.
    const int Plain = GetPrintCharWidth(Canvas, Metrics, "abcd", 4, false, false);
    const int Space = GetPrintCharWidth(Canvas, Metrics, " ", 1, false, false);
    EXPECT_EQ(GetPrintCharWidth(Canvas, Metrics, Text, 6, true, false), Plain);
    EXPECT_EQ(GetPrintCharWidth(Canvas, Metrics, Text, 6, false, false),
              GetPrintCharWidth(Canvas, Metrics, "ab cd", 5, false, false)); // one break, one space
    EXPECT_GT(Space, 0);
    EXPECT_EQ(GetPrintCharWidth(Canvas, Metrics, Text, 2, false, false),
              GetPrintCharWidth(Canvas, Metrics, "ab", 2, false, false));
    TTextMetric Slanted = Metrics;
    Slanted.tmOverhang = 3;
    // With the last flag true the metric's overhang of 3 is added to the width; for empty text
    // nothing is added and the width stays 0.
    EXPECT_EQ(GetPrintCharWidth(Canvas, Slanted, "ab", 2, false, true),
              GetPrintCharWidth(Canvas, Slanted, "ab", 2, false, false) + 3);
    EXPECT_EQ(GetPrintCharWidth(Canvas, Slanted, "", 0, false, true), 0);
}

TEST_F(TextLayoutLines, VerticalPlacementOfLines) {
    const int H = Metrics.tmHeight;
    TgxIntegerList Three;
    // Only the number of lines matters here: three lines, all H high.
    for (int I = 0; I < 3; ++I) Three.AddItem(I);
    struct Case {
        TgxVertAlignment Align;
        int Bottom, Top;
    };
    // The top passed in is 10. Bottom alignment gives bottom minus 3H, but never above 10.
    // Centring splits the spare height, 9H - 3H, evenly, and with exactly 3H of room it has no
    // effect.
    const Case Cases[] = {
        {vtaTop, 100, 10},
        {vtaDefault, 100, 10},
        {vtaBottom, 10 + 10 * H, 10 + 10 * H - 3 * H},
        {vtaBottom, 10 + 2 * H, 10 + 0 * H}, // the first line no higher than the top
        {vtaCenter, 10 + 9 * H, 10 + (9 * H - 3 * H) / 2},
        {vtaCenter, 10 + 3 * H, 10}, // no room to spare
    };
    for (const Case& C : Cases) {
        const TRect R{0, 0, 100, C.Bottom};
        EXPECT_EQ(GetVertTopOffset(10, R, &Three, 0, C.Align, Metrics), C.Top)
            << static_cast<int>(C.Align) << " " << C.Bottom;
    }
    EXPECT_EQ(GetVertTopOffset(10, TRect{0, 0, 100, 500}, nullptr, 0, vtaBottom, Metrics), 10);
}

// Where ink (anything but the white fill) lies inside R: its bounding box,
// empty when there is none.
TRect InkBox(TCanvas* Canvas, const TRect& R) {
    // The box starts inside out, with left at the right edge and top at the bottom, so any ink
    // pixel pulls it into shape. With no ink, Left stays at or beyond Right, which the callers
    // detect.
    TRect Box{R.Right, R.Bottom, R.Left, R.Top};
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X)
            if (Canvas->Pixels(X, Y) != clWhite) {
                Box.Left = std::min(Box.Left, X);
                Box.Top = std::min(Box.Top, Y);
                // Right and Bottom are one past the last ink pixel, so Right - Left is the ink's
                // width.
                Box.Right = std::max(Box.Right, X + 1);
                Box.Bottom = std::max(Box.Bottom, Y + 1);
            }
    return Box;
}

TEST_F(TextLayoutLines, OneLineTextsArePlacedByTheirAlignment) {
    const int H = Metrics.tmHeight;
    const TRect Cell{20, 20, 220, 20 + 4 * H};
    const std::string Text = "mmmm";
    const int W = Wide(Text);
    struct Case {
        TAlignment Align;
        TgxVertAlignment Vert;
        int Left, Right; // where the ink may start and end across
        bool Low;        // the ink lies in the bottom line
    };
    // Each case gives the span the ink may occupy: at the left, within three pixels of the right,
    // or centred in the 200-pixel cell with two pixels of slack, and whether the ink lies in the
    // bottom line.
    const Case Cases[] = {
        {taLeftJustify, vtaTop, Cell.Left, Cell.Left + W + 2, false},
        {taRightJustify, vtaTop, Cell.Right - W - 3, Cell.Right, false},
        {taCenter, vtaTop, Cell.Left + (200 - W) / 2 - 2, Cell.Left + (200 + W) / 2 + 2, false},
        {taLeftJustify, vtaBottom, Cell.Left, Cell.Left + W + 2, true},
    };
    for (const Case& C : Cases) {
        // A red fill over the whole bitmap shows where DisplayText paints: the cell must turn
        // white and the pixel just right of it must stay red.
        Canvas->Brush()->SetColor(clRed);
        Canvas->FillRect(TRect{0, 0, 300, 200});
        Canvas->Brush()->SetColor(clWhite);
        Canvas->Font()->SetColor(clBlack);
        DisplayText(Canvas, Text, Cell.Bottom - Cell.Top, Cell, Cell.Left, Cell.Top, C.Align, C.Vert,
                    false);
        EXPECT_EQ(Canvas->Pixels(Cell.Left, Cell.Bottom - 1), clWhite); // filled
        EXPECT_EQ(Canvas->Pixels(Cell.Right, Cell.Top), clRed);         // and no further
        const TRect Ink = InkBox(Canvas, Cell);
        // The case index, taken by pointer difference, labels failures.
        const int Line = static_cast<int>(&C - Cases);
        ASSERT_LT(Ink.Left, Ink.Right) << Line;
        EXPECT_GE(Ink.Left, C.Left) << Line;
        EXPECT_LE(Ink.Right, C.Right) << Line;
        if (C.Low) {
            EXPECT_GE(Ink.Top, Cell.Bottom - H) << Line;
        } else {
            EXPECT_LT(Ink.Bottom, Cell.Top + H + 1) << Line;
        }
    }
    // An empty rectangle gets nothing, not even the fill.
    Canvas->Brush()->SetColor(clRed);
    Canvas->FillRect(TRect{0, 0, 300, 200});
    Canvas->Brush()->SetColor(clWhite);
    // A rectangle of zero width is left red: neither the fill nor the text is drawn.
    DisplayText(Canvas, Text, H, TRect{50, 50, 50, 50 + H}, 50, 50, taLeftJustify, vtaTop, false);
    EXPECT_EQ(Canvas->Pixels(50, 50), clRed);
}

TEST_F(TextLayoutLines, WrappedTextsArePlacedUpAndDown) {
    const int S = TextLineSpacing(Metrics);
    // L is the line pitch. The cell is six lines high and just wider than "gamma", so the three
    // words wrap into three lines.
    const int L = Metrics.tmHeight + S;
    const TRect Cell{20, 10, 20 + Wide("gamma") + 4, 10 + 6 * L};
    const std::string Text = "alpha beta gamma"; // three lines in this width
    struct Case {
        TgxVertAlignment Vert;
        int InkTopMin, InkBottomMax;
    };
    // Top alignment keeps the ink within three pitches plus spacing from the top, bottom alignment
    // within the last three pitches, and centring in the middle three pitches of six, each with a
    // pixel of slack.
    const Case Cases[] = {
        {vtaTop, Cell.Top, Cell.Top + 3 * L + S + 1},
        {vtaBottom, Cell.Bottom - 3 * L - 1, Cell.Bottom},
        {vtaCenter, Cell.Top + (6 * L - 3 * L) / 2 - 1, Cell.Top + (6 * L + 3 * L) / 2 + S + 1},
    };
    for (const Case& C : Cases) {
        Canvas->Brush()->SetColor(clWhite);
        Canvas->Font()->SetColor(clBlack);
        DisplayText(Canvas, Text, Cell.Bottom - Cell.Top, Cell, Cell.Left, Cell.Top, taLeftJustify,
                    C.Vert, true);
        const TRect Ink = InkBox(Canvas, Cell);
        const int Line = static_cast<int>(&C - Cases);
        ASSERT_LT(Ink.Top, Ink.Bottom) << Line;
        EXPECT_GE(Ink.Top, C.InkTopMin) << Line;
        EXPECT_LE(Ink.Bottom, C.InkBottomMax) << Line;
        // Ink taller than two pitches shows that all three lines were drawn.
        EXPECT_GT(Ink.Bottom - Ink.Top, 2 * L) << Line; // three lines drawn
    }
}

TEST_F(TextLayoutLines, ATooLongRightJustifiedLineShowsItsEnd) {
    // The cell is one line high and fits about three "m", far less than the text.
    const TRect Cell{20, 20, 20 + Wide("mmm") + 4, 20 + Metrics.tmHeight};
    Canvas->Brush()->SetColor(clWhite);
    Canvas->Font()->SetColor(clBlack);
    // The text ends in "iii" that is narrower than the cell: its end shows.
    DisplayText(Canvas, "mmmmmmmmmmiii", Metrics.tmHeight, Cell, Cell.Left, Cell.Top,
                taRightJustify, vtaTop, false);
    const TRect Ink = InkBox(Canvas, Cell);
    ASSERT_LT(Ink.Left, Ink.Right);
    // The ink reaches within three pixels of the right edge, so the clipped line shows the end of
    // the text.
    EXPECT_GE(Ink.Right, Cell.Right - 3);
}

TEST_F(TextLayoutLines, TheUnderlinedCharacterGetsALineBelowItOnly) {
    const int H = Metrics.tmHeight;
    const TRect Cell{10, 10, 200, 10 + H};
    // Each call repaints the same cell and returns its pixels row by row, so drawings with
    // different underline indexes can be compared.
    const auto Draw = [&](int Underline) {
        Canvas->Brush()->SetColor(clWhite);
        Canvas->Font()->SetColor(clBlack);
        DisplayText(Canvas, "abcd", H, Cell, Cell.Left, Cell.Top, taLeftJustify, vtaTop, false,
                    Underline);
        std::vector<TColor> Pixels;
        for (int Y = Cell.Top; Y < Cell.Bottom; ++Y)
            for (int X = Cell.Left; X < Cell.Right; ++X) Pixels.push_back(Canvas->Pixels(X, Y));
        return Pixels;
    };
    const auto Plain = Draw(0);
    const auto Second = Draw(2);
    // Below the letters (none of "abcd" descends) only the underline inks.
    int MinX = 1 << 30, MaxX = -1;
    const int Width = Cell.Right - Cell.Left;
    // Rows left blank by the plain drawing can hold only underline ink, since none of "abcd"
    // descends.
    for (int Row = 0; Row < H; ++Row) {
        bool Blank = true;
        for (int X = 0; X < Width; ++X) Blank = Blank && Plain[Row * Width + X] == clWhite;
        if (!Blank) continue;
        for (int X = 0; X < Width; ++X)
            if (Second[Row * Width + X] != clWhite) {
                MinX = std::min(MinX, X);
                MaxX = std::max(MaxX, X);
            }
    }
    ASSERT_GE(MaxX, 0) << "no underline drawn";
    // Only the "b" is underlined.
    EXPECT_GE(MinX, Wide("a") - 1);
    EXPECT_LE(MaxX, Wide("ab") + 1);
    // An index past the four characters marks nothing, so the drawing equals the plain one.
    EXPECT_EQ(Draw(9), Plain); // beyond the text: nothing underlined
}

TEST_F(TextLayoutLines, AnEditBoxSelectionIsPaintedInItsColours) {
    const int H = Metrics.tmHeight;
    const TRect Box{10, 10, 250, 10 + H + 2};
    Canvas->Brush()->SetColor(clWhite);
    Canvas->Font()->SetColor(clBlack);
    const std::string Text = "abcdefgh";
    TgxIntegerList Lines;
    // With wrapping off and room for one line, the whole text is one line, as in an edit box.
    GetTextLines(Canvas, Text, H + 2, 240, taLeftJustify, false, Lines);
    // The selection is 3 bytes from byte 2, "cde", to be painted blue.
    DisplayTextLines(Canvas, Text, H + 2, Box, Box.Left, Box.Top, 2, 3, &Lines, 0, 0, clWhite,
                     clBlue, taLeftJustify, vtaTop, false);
    const int Y = Box.Top + H / 2;
    const int SelLeft = Box.Left + Wide("ab");
    const int SelRight = Box.Left + Wide("abcde");
    int Blue = 0;
    // More than a third of the selection's interior, measured along the middle row of the line,
    // must be blue.
    for (int X = SelLeft + 1; X < SelRight - 1; ++X) Blue += Canvas->Pixels(X, Y) == clBlue;
    EXPECT_GT(Blue, (SelRight - SelLeft) / 3);
    // One or two pixels of slack at each end allow for edge pixels; outside the selection no pixel
    // on that row may be blue.
    for (int X = Box.Left; X < SelLeft - 1; ++X) EXPECT_NE(Canvas->Pixels(X, Y), clBlue) << X;
    for (int X = SelRight + 2; X < Box.Right; ++X) EXPECT_NE(Canvas->Pixels(X, Y), clBlue) << X;
}

} // namespace
