/*
 * Tests the canvas drawing layer on a 40 by 30 bitmap that the fixture fills with white before
 * each test, so any pixel that is not white was drawn by the code under test. Most tests set pen,
 * brush or font, draw, and then probe single pixels or count marked pixels inside and outside a
 * rectangle. They cover the edge rules of fills, outlines and lines, inverting pens and copy
 * modes, mirroring, brushes, and text placement and width measured against Qt's own layout. They
 * also cover change events and a canvas with no surface.
 */
#include "platform/gui/Graphics.h"
#include "platform/gui/GraphicsQt.h"
#include "platform/gui/GraphicsTextRun.h"
#include "platform/gui/QtApp.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

class CanvasTest : public ::testing::Test {
protected:
    // Also called inside some loops to refill the surface. It resets the brush colour to white but
    // leaves the pen and font as the last case set them.
    void SetUp() override {
        EnsureQtApplication();
        Bitmap.SetSize(40, 30);
        Canvas()->Brush()->SetColor(clWhite);
        Canvas()->FillRect(Rect(0, 0, 40, 30));
    }

    TCanvas* Canvas() { return Bitmap.Canvas(); }
    TColor At(int X, int Y) { return Canvas()->Pixels(X, Y); }

    std::vector<TColor> Snapshot() {
        std::vector<TColor> Result;
        for (int Y = 0; Y < Bitmap.Height(); ++Y)
            for (int X = 0; X < Bitmap.Width(); ++X)
                Result.push_back(At(X, Y));
        return Result;
    }

    // How many pixels differ from white inside and outside R.
    std::pair<int, int> Marked(const TRect& R) {
        int Inside = 0, Outside = 0;
        for (int Y = 0; Y < Bitmap.Height(); ++Y)
            for (int X = 0; X < Bitmap.Width(); ++X)
                if (At(X, Y) != clWhite)
                    (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom ? Inside : Outside)++;
        return {Inside, Outside};
    }

    TBitmap Bitmap;
};

TEST_F(CanvasTest, FillRectCoversLeftAndTopButNotRightAndBottom) {
    Canvas()->Brush()->SetColor(clRed);
    // Covers columns 5..9 and rows 6..11.
    Canvas()->FillRect(Rect(5, 6, 10, 12));
    struct Probe {
        int X, Y;
        TColor Expected;
    };
    for (const Probe& P : {Probe{5, 6, clRed}, Probe{9, 11, clRed}, Probe{10, 11, clWhite},
                           Probe{9, 12, clWhite}, Probe{4, 6, clWhite}, Probe{5, 5, clWhite}})
        EXPECT_EQ(At(P.X, P.Y), P.Expected) << P.X << "," << P.Y;
    // An inverted rectangle fills nothing.
    Canvas()->FillRect(Rect(20, 20, 15, 25));
    // (17, 22) lies between the inverted edges 15 and 20.
    EXPECT_EQ(At(17, 22), clWhite);
}

TEST_F(CanvasTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    Canvas()->Pen()->SetColor(clBlue);
    Canvas()->Brush()->SetColor(clYellow);
    // With a pen, the outline takes columns 2..7 and rows 3..8; the right and bottom coordinates
    // themselves stay white.
    Canvas()->Rectangle(2, 3, 8, 9);
    struct Probe {
        int X, Y;
        TColor Expected;
    };
    for (const Probe& P :
         {Probe{2, 3, clBlue}, Probe{7, 3, clBlue}, Probe{7, 8, clBlue}, Probe{2, 8, clBlue},
          Probe{5, 3, clBlue}, Probe{3, 4, clYellow}, Probe{6, 7, clYellow}, Probe{8, 5, clWhite},
          Probe{5, 9, clWhite}, Probe{1, 5, clWhite}})
        EXPECT_EQ(At(P.X, P.Y), P.Expected) << P.X << "," << P.Y;

    // Without a pen the filled area ends one pixel earlier on the right and bottom.
    Canvas()->Pen()->SetStyle(psClear);
    Canvas()->Brush()->SetColor(clLime);
    // The fill covers columns 20..23 and rows 20..24.
    Canvas()->Rectangle(20, 20, 25, 26);
    EXPECT_EQ(At(20, 20), clLime);
    EXPECT_EQ(At(23, 24), clLime);
    EXPECT_EQ(At(24, 24), clWhite);
    EXPECT_EQ(At(23, 25), clWhite);
}

TEST_F(CanvasTest, LineToLeavesTheEndPointAndMovesThePen) {
    Canvas()->Pen()->SetColor(clBlack);
    Canvas()->MoveTo(3, 4);
    // Seven pixels are drawn, columns 3..9; the end point (10, 4) is not drawn.
    Canvas()->LineTo(10, 4);
    EXPECT_EQ(Canvas()->PenPos(), Point(10, 4));
    EXPECT_EQ(At(3, 4), clBlack);
    EXPECT_EQ(At(9, 4), clBlack);
    EXPECT_EQ(At(10, 4), clWhite);
    // A diagonal line passes through the pixels between, not past its end.
    Canvas()->LineTo(14, 8);
    EXPECT_EQ(At(12, 6), clBlack);
    EXPECT_EQ(At(14, 8), clWhite);
    // Seven from the first line plus four on the diagonal, (10,4), (11,5), (12,6) and (13,7), give
    // 11 marked pixels.
    EXPECT_EQ(Marked(Rect(0, 0, 40, 30)).first, 7 + 4);
}

TEST_F(CanvasTest, InvertingPenDrawnTwiceLeavesTheImageAsItWas) {
    struct Case {
        TPenMode Mode;
        TPenStyle Style;
        int Width;
    };
    const Case Cases[] = {
        {pmXor, psSolid, 1}, {pmNotXor, psSolid, 1}, {pmNot, psSolid, 1},
        {pmXor, psDot, 1},   {pmXor, psDash, 1},     {pmNot, psSolid, 3},
    };
    for (const Case& C : Cases) {
        // Resets the surface; every pen field that matters is set again below.
        SetUp();
        // A pattern under the line, so that the inversion has colours to work on.
        Canvas()->Brush()->SetColor(clTeal);
        Canvas()->FillRect(Rect(0, 10, 40, 20));
        Canvas()->Brush()->SetColor(clWhite);
        const std::vector<TColor> Before = Snapshot();

        Canvas()->Pen()->SetMode(C.Mode);
        Canvas()->Pen()->SetStyle(C.Style);
        Canvas()->Pen()->SetWidth(C.Width);
        Canvas()->Pen()->SetColor(clRed);
        Canvas()->MoveTo(1, 2);
        Canvas()->LineTo(37, 27);
        // A red line on white and teal must change the image, and the same line drawn again must
        // undo every pixel, dots and dashes included.
        EXPECT_NE(Snapshot(), Before) << static_cast<int>(C.Mode);
        Canvas()->MoveTo(1, 2);
        Canvas()->LineTo(37, 27);
        EXPECT_EQ(Snapshot(), Before) << static_cast<int>(C.Mode);
    }
}

TEST_F(CanvasTest, DottedXorLineOnASolidBrushInvertsTheGapsThroughTheBrushColour) {
    // A black XOR pen changes nothing; the gaps of a dotted line take the
    // brush colour, so on white they show. This is how a sizing line shows.
    Canvas()->Pen()->SetColor(clBlack);
    Canvas()->Pen()->SetMode(pmXor);
    Canvas()->Pen()->SetStyle(psDot);
    Canvas()->Brush()->SetColor(clWhite);
    Canvas()->MoveTo(0, 5);
    Canvas()->LineTo(30, 5);
    // Only the gaps turn black, so some, but not all, of the 30 pixels are black.
    int Black = 0;
    for (int X = 0; X < 30; ++X)
        Black += At(X, 5) == clBlack;
    EXPECT_GT(Black, 0);
    EXPECT_LT(Black, 30);
}

TEST_F(CanvasTest, FocusRectangleInvertsADottedFrameAndTwiceRemovesIt) {
    const std::vector<TColor> Before = Snapshot();
    // The frame of Rect(4, 4, 20, 14) has 16 pixels in each of the top and bottom rows and 8 more
    // in each side column, 48 in all; every other one is inverted, which makes 24.
    Canvas()->DrawFocusRect(Rect(4, 4, 20, 14));
    const auto [Inside, Outside] = Marked(Rect(4, 4, 20, 14));
    EXPECT_EQ(Outside, 0);
    // Every other pixel of the frame, nothing within it.
    EXPECT_EQ(Inside, (2 * 16 + 2 * 8) / 2);
    EXPECT_EQ(Marked(Rect(5, 5, 19, 13)).first, 0);
    // A second identical call inverts the same pixels back.
    Canvas()->DrawFocusRect(Rect(4, 4, 20, 14));
    EXPECT_EQ(Snapshot(), Before);
}

TEST_F(CanvasTest, CopyModesCombineSourceDestinationAndBrush) {
    struct Case {
        TCopyMode Mode;
        TColor Expected;
    };
    // Source 0x0F0F33, destination 0x00FF55, brush 0x3C3CF0.
    const TColor S = 0x0F0F33, D = 0x00FF55, P = 0x3C3CF0;
    // Expected values are computed bitwise, with ~ masked to 24 bits. For example, cmSrcInvert
    // gives 0x0F0F33 ^ 0x00FF55 = 0x0FF066, and cmMergeCopy gives 0x0F0F33 & 0x3C3CF0 = 0x0C0C30.
    const Case Cases[] = {
        {cmSrcCopy, S},       {cmMergeCopy, S & P},         {cmMergePaint, (~S | D) & 0xFFFFFF},
        {cmSrcInvert, S ^ D}, {cmDstInvert, ~D & 0xFFFFFF}, {cmPatCopy, P},
        {cmSrcAnd, S & D},    {cmSrcPaint, S | D},          {cmPatInvert, P ^ D},
        {cmBlackness, 0},     {cmWhiteness, 0xFFFFFF},
    };
    TBitmap Source;
    Source.SetSize(2, 2);
    Source.Canvas()->Brush()->SetColor(S);
    Source.Canvas()->FillRect(Rect(0, 0, 2, 2));
    for (const Case& C : Cases) {
        // The destination is refilled with D before each copy because the previous mode changed
        // it. The brush is then set to P, since FillRect painted with the brush.
        Canvas()->Brush()->SetColor(D);
        Canvas()->FillRect(Rect(0, 0, 2, 2));
        Canvas()->Brush()->SetColor(P);
        Canvas()->SetCopyMode(C.Mode);
        Canvas()->CopyRect(Rect(0, 0, 2, 2), Source.Canvas(), Rect(0, 0, 2, 2));
        EXPECT_EQ(At(1, 1), C.Expected) << std::hex << C.Mode;
        // Draw uses the copy mode as well.
        Canvas()->Brush()->SetColor(D);
        Canvas()->FillRect(Rect(0, 0, 2, 2));
        Canvas()->Brush()->SetColor(P);
        Canvas()->Draw(0, 0, &Source);
        EXPECT_EQ(At(0, 0), C.Expected) << "Draw " << std::hex << C.Mode;
    }
}

TEST_F(CanvasTest, CopyRectStretchesAndCopiesWithinOneCanvas) {
    TBitmap Source;
    Source.SetSize(2, 2);
    const TColor Colours[2][2] = {{clRed, clLime}, {clBlue, clYellow}};
    for (int Y = 0; Y < 2; ++Y)
        for (int X = 0; X < 2; ++X)
            Source.Canvas()->SetPixels(X, Y, Colours[Y][X]);
    // Stretches 2 by 2 to 4 by 4, so each source pixel becomes a 2 by 2 block, Colours[Y / 2][X /
    // 2].
    Canvas()->CopyRect(Rect(10, 10, 14, 14), Source.Canvas(), Rect(0, 0, 2, 2));
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 4; ++X)
            EXPECT_EQ(At(10 + X, 10 + Y), Colours[Y / 2][X / 2]) << X << "," << Y;

    // Overlapping source and destination read the pixels as they were.
    Canvas()->CopyRect(Rect(11, 10, 15, 14), Canvas(), Rect(10, 10, 14, 14));
    EXPECT_EQ(At(11, 10), clRed);
    EXPECT_EQ(At(13, 10), clLime);
    EXPECT_EQ(At(14, 13), clYellow);
}

TEST_F(CanvasTest, TransparentBitmapLeavesItsTransparentColourOut) {
    TBitmap Picture;
    Picture.SetSize(3, 3);
    Picture.Canvas()->Brush()->SetColor(clFuchsia);
    Picture.Canvas()->FillRect(Rect(0, 0, 3, 3));
    Picture.Canvas()->SetPixels(1, 1, clNavy);
    EXPECT_EQ(Picture.TransparentColor(), clFuchsia); // the bottom-left pixel
    Picture.SetTransparent(true);
    // Stretched by two, the navy centre covers 2..3 in each direction; the fuchsia pixels are
    // skipped, so the white shows through.
    Canvas()->StretchDraw(Rect(0, 0, 6, 6), &Picture);
    EXPECT_EQ(At(0, 0), clWhite);
    EXPECT_EQ(At(2, 2), clNavy);
    EXPECT_EQ(At(3, 3), clNavy);
    EXPECT_EQ(At(5, 5), clWhite);
}

// A mirrored canvas places a picture as CopyRect places pixels: the
// rectangle is mirrored, the picture itself is not flipped.
TEST_F(CanvasTest, PicturesOnAMirroredCanvasLandInTheMirroredPlaceUnflipped) {
    TBitmap Picture;
    Picture.SetSize(3, 1);
    const TColor Colours[] = {clRed, clLime, clBlue};
    for (int X = 0; X < 3; ++X)
        Picture.Canvas()->SetPixels(X, 0, Colours[X]);
    Picture.SetTransparentColor(clBlue);
    enum class TWay : std::uint8_t { Stretch, Draw, Copy };
    struct Case {
        TWay Way;
        bool Transparent;
        int From; // the first pixel drawn, in the image's own columns
        std::vector<TColor> Row;
    };
    // With mirror width 40, the rectangle 2..8 lands on 40 - 8 = 32 to 38. Draw of the 3 pixel
    // picture at 2 lands on 40 - 2 - 3 = 35. Red comes first in both, and the transparent cases
    // leave blue out.
    const Case Cases[] = {
        {TWay::Stretch, false, 32, {clRed, clRed, clLime, clLime, clBlue, clBlue}},
        {TWay::Stretch, true, 32, {clRed, clRed, clLime, clLime, clWhite, clWhite}},
        {TWay::Draw, false, 35, {clRed, clLime, clBlue}},
        {TWay::Draw, true, 35, {clRed, clLime, clWhite}},
        {TWay::Copy, false, 32, {clRed, clRed, clLime, clLime, clBlue, clBlue}},
    };
    for (const Case& C : Cases) {
        // The trace number is Way times two plus Transparent, which names the failing case.
        SCOPED_TRACE(static_cast<int>(C.Way) * 2 + C.Transparent);
        Canvas()->FillRect(Rect(0, 0, 40, 30));
        Picture.SetTransparent(C.Transparent);
        Canvas()->SetMirrorWidth(40);
        if (C.Way == TWay::Stretch) Canvas()->StretchDraw(Rect(2, 3, 8, 4), &Picture);
        if (C.Way == TWay::Draw) Canvas()->Draw(2, 3, &Picture);
        if (C.Way == TWay::Copy)
            Canvas()->CopyRect(Rect(2, 3, 8, 4), Picture.Canvas(), Rect(0, 0, 3, 1));
        // Mirroring is turned off before the pixels are read.
        Canvas()->SetMirrorWidth(0);
        const int To = C.From + static_cast<int>(C.Row.size());
        for (int X = C.From; X < To; ++X)
            EXPECT_EQ(At(X, 3), C.Row[static_cast<std::size_t>(X - C.From)]) << X;
        // Nothing outside the expected row segment may be marked.
        EXPECT_EQ(Marked(Rect(C.From, 3, To, 4)).second, 0);
    }
}

TEST_F(CanvasTest, HatchBrushLeavesThePixelsBetweenItsLines) {
    Canvas()->Brush()->SetColor(clGreen);
    Canvas()->Brush()->SetStyle(bsHorizontal);
    // One horizontal line of 8 green pixels falls within the 8 by 8 square; the other 56 are left
    // white.
    Canvas()->FillRect(Rect(0, 0, 8, 8));
    int Green = 0, White = 0;
    for (int Y = 0; Y < 8; ++Y)
        for (int X = 0; X < 8; ++X)
            (At(X, Y) == clGreen ? Green : White)++;
    EXPECT_EQ(Green, 8);
    EXPECT_EQ(White, 56);
}

TEST_F(CanvasTest, MonochromePatternBrushPaintsInFontAndBrushColours) {
    TBitmap Pattern;
    Pattern.SetSize(2, 2);
    Pattern.Canvas()->SetPixels(0, 0, clBlack);
    Pattern.Canvas()->SetPixels(1, 1, clBlack);
    // Black pattern pixels paint in the font colour and white ones in the brush colour. The 2 by 2
    // pattern repeats, so (3, 3) matches (1, 1) and (2, 3) matches (0, 1).
    Pattern.SetMonochrome(true);
    Canvas()->Brush()->SetBitmap(&Pattern);
    Canvas()->Brush()->SetColor(clYellow);
    Canvas()->Font()->SetColor(clMaroon);
    Canvas()->FillRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(At(0, 0), clMaroon);
    EXPECT_EQ(At(1, 0), clYellow);
    EXPECT_EQ(At(3, 3), clMaroon);
    EXPECT_EQ(At(2, 3), clYellow);
}

TEST_F(CanvasTest, ShapesFillInsideTheirBoundsAndNotBeyond) {
    struct Case {
        const char* Name;
        std::function<void(TCanvas&)> Draw;
    };
    // All four shapes are bounded by 10, 5, 30, 25: red inside at (20, 15), the pen at the
    // top-edge middle (20, 5), the bounding corner left white, and nothing outside.
    const Case Cases[] = {
        {"ellipse", [](TCanvas& C) { C.Ellipse(10, 5, 30, 25); }},
        {"round rect", [](TCanvas& C) { C.RoundRect(10, 5, 30, 25, 8, 8); }},
        {"polygon",
         [](TCanvas& C) {
             C.Polygon({Point(20, 5), Point(29, 15), Point(20, 24), Point(10, 15)});
         }},
        {"wide ellipse",
         [](TCanvas& C) {
             C.Pen()->SetWidth(3);
             // psInsideFrame keeps the 3 pixel pen within the bounds.
             C.Pen()->SetStyle(psInsideFrame);
             C.Ellipse(10, 5, 30, 25);
         }},
    };
    for (const Case& C : Cases) {
        SetUp();
        // SetUp does not reset the pen and the wide ellipse case changes it, so each case starts
        // from a 1 pixel solid black pen.
        Canvas()->Pen()->SetWidth(1);
        Canvas()->Pen()->SetStyle(psSolid);
        Canvas()->Pen()->SetColor(clBlack);
        Canvas()->Brush()->SetColor(clRed);
        C.Draw(*Canvas());
        EXPECT_EQ(At(20, 15), clRed) << C.Name;
        EXPECT_EQ(At(20, 5), clBlack) << C.Name << " top edge";
        EXPECT_EQ(At(10, 5), clWhite) << C.Name << " corner";
        EXPECT_EQ(Marked(Rect(10, 5, 30, 25)).second, 0) << C.Name;
    }
}

TEST_F(CanvasTest, TextIsDrawnInItsMeasuredCellAndMovesThePen) {
    Canvas()->Font()->SetColor(clBlack);
    Canvas()->Font()->SetHeight(-14);
    // A clear brush paints no background, so only glyph pixels are marked.
    Canvas()->Brush()->SetStyle(bsClear);
    const TSize Size = Canvas()->TextExtent("Hg");
    ASSERT_GT(Size.cx, 0);
    ASSERT_GT(Size.cy, 0);
    Canvas()->TextOut(3, 2, "Hg");
    EXPECT_EQ(Canvas()->PenPos(), Point(3 + Size.cx, 2));
    // One column past the measured width is allowed inside; everything else must stay white.
    const auto [Inside, Outside] = Marked(Rect(3, 2, 3 + Size.cx + 1, 2 + Size.cy));
    EXPECT_GT(Inside, 0);
    EXPECT_EQ(Outside, 0);

    // Measured from the font: longer text, larger font, wider extent.
    EXPECT_GT(Canvas()->TextWidth("HgHg"), Size.cx);
    Canvas()->Font()->SetHeight(-28);
    EXPECT_GT(Canvas()->TextWidth("Hg"), Size.cx);
    EXPECT_GT(Canvas()->TextHeight("Hg"), Size.cy);
    EXPECT_EQ(Canvas()->TextWidth(""), 0);
}

TEST_F(CanvasTest, TextRectFillsTheRectangleAndClipsTheText) {
    Canvas()->Font()->SetColor(clBlack);
    Canvas()->Font()->SetHeight(-20);
    Canvas()->Brush()->SetColor(clAqua);
    const TRect Box = Rect(5, 5, 15, 12);
    // Six W at 20 pixel height do not fit the 10 by 7 box, so both the aqua fill and the clipped
    // glyphs must show inside it.
    Canvas()->TextRect(Box, 5, 5, "WWWWWW");
    int Text = 0, Fill = 0;
    for (int Y = 5; Y < 12; ++Y)
        for (int X = 5; X < 15; ++X)
            (At(X, Y) == clAqua ? Fill : Text)++;
    EXPECT_GT(Text, 0);
    EXPECT_GT(Fill, 0);
    // Nothing of the text or the fill beyond the rectangle.
    EXPECT_EQ(Marked(Box).second, 0);
}

// A text placed at the ends of the int range lies far off the surface:
// nothing of it is drawn, the fill of its rectangle still is, and the pen
// stops at the int end.
TEST_F(CanvasTest, TextAtTheEndsOfTheIntRangeDrawsNothingOfItself) {
    const TPoint Places[] = {Point(INT_MIN, INT_MIN), Point(INT_MAX, INT_MAX),
                             Point(INT_MIN, 0),       Point(0, INT_MIN),
                             Point(INT_MAX - 1, 0),   Point(0, INT_MAX - 1)};
    Canvas()->Font()->SetColor(clBlack);
    Canvas()->Font()->SetHeight(-14);
    // Width is measured once; the pen is expected to move by it from P.X.
    const int Width = Canvas()->TextWidth("Hg");
    for (const bool InARun : {false, true})
        for (const TPoint& P : Places) {
            SCOPED_TRACE(testing::Message() << P.X << "," << P.Y << (InARun ? " in a run" : ""));
            Canvas()->Brush()->SetColor(clWhite);
            Canvas()->FillRect(Rect(0, 0, 40, 30));
            Canvas()->Brush()->SetColor(clRed);
            std::optional<TCanvasTextRun> Run;
            // Each place is tried directly and inside a text run on the canvas; the run is ended
            // before the pixels are read.
            if (InARun) Run.emplace(Canvas());
            Canvas()->TextOut(P.X, P.Y, "Hg");
            // An empty rectangle makes every non-white pixel count as outside, so TextOut must
            // have drawn nothing.
            EXPECT_EQ(Marked(Rect(0, 0, 0, 0)).second, 0);
            // Computed in long long and clamped. From INT_MAX - 1 the sum exceeds INT_MAX and the
            // pen stops at INT_MAX, while from INT_MIN it is INT_MIN + Width.
            const long long PenX = static_cast<long long>(P.X) + Width;
            EXPECT_EQ(Canvas()->PenPos(), Point(PenX > INT_MAX ? INT_MAX : int(PenX), P.Y));
            // The box runs from the text position, or from 0 if that is smaller, to 20, so on the
            // surface it covers exactly 0..19 in both directions.
            const TRect Box = Rect(std::min(P.X, 0), std::min(P.Y, 0), 20, 20);
            Canvas()->TextRect(Box, P.X, P.Y, "Hg");
            Run.reset();
            // The red fill must cover exactly that 20 by 20 corner; ASSERT stops at the first
            // wrong pixel rather than reporting hundreds.
            for (int Y = 0; Y < 30; ++Y)
                for (int X = 0; X < 40; ++X)
                    ASSERT_EQ(At(X, Y), X < 20 && Y < 20 ? clRed : clWhite) << X << "," << Y;
        }
}

TEST_F(CanvasTest, PixelsOutsideTheSurfaceReadAsInvalidAndIgnoreWrites) {
    // -1 is what a pixel off the surface reads as.
    EXPECT_EQ(At(-1, 0), -1);
    EXPECT_EQ(At(40, 0), -1);
    // The write at column 40 is dropped; column 39 is the last one inside.
    Canvas()->SetPixels(40, 29, clRed);
    Canvas()->SetPixels(39, 29, clRed);
    EXPECT_EQ(At(39, 29), clRed);
    EXPECT_EQ(Canvas()->ClipRect(), Rect(0, 0, 40, 30));
}

TEST_F(CanvasTest, DrawingTellsTheCanvasAndTheBitmap) {
    std::vector<AnsiString> Events;
    Canvas()->OnChanging = [&](TObject*) { Events.push_back("changing"); };
    Canvas()->OnChange = [&](TObject*) { Events.push_back("canvas"); };
    Bitmap.OnChange = [&](TObject*) { Events.push_back("bitmap"); };
    Canvas()->FillRect(Rect(0, 0, 1, 1));
    // Events arrive as changing, then the canvas change, then the bitmap change.
    EXPECT_EQ(Events, (std::vector<AnsiString>{"changing", "canvas", "bitmap"}));
    EXPECT_TRUE(Bitmap.Modified());
}

TEST(CanvasWithoutSurfaceTest, DrawingRaises) {
    // A canvas made on its own has no surface to draw on.
    TCanvas Canvas;
    try {
        Canvas.FillRect(Rect(0, 0, 1, 1));
        FAIL() << "no exception";
    } catch (const EInvalidOperation& E) {
        EXPECT_EQ(E.Message, "Canvas does not allow drawing");
    }
}

// Widths of plain texts are summed from glyph advances and kerned pairs
// rather than laid out each time; they must come out as Qt lays the text
// out in the canvas's own font, to the pixel, or lines break elsewhere.
TEST_F(CanvasTest, TextWidthsAreWhatQtLaysOutInTheCanvasFont) {
    struct Face {
        int Height;
        TFontStyles Style;
    };
    const Face Faces[] = {{-9, {}}, {-14, {}}, {-14, TFontStyles{fsBold}},
                          {-17, TFontStyles{fsItalic}}, {-23, TFontStyles{fsBold, fsItalic}}};
    // The texts hold kerned pairs, runs of spaces, a tab, non-ASCII UTF-8 bytes and a CR LF pair.
    // Each width must equal Qt's advance for the text decoded as UTF-8.
    const AnsiString Texts[] = {"AV To Wa Ty LT", "Job 4711 status changed to In Production",
                                "x", "  spaced  ", "\"quoted\" {braces} ~tilde",
                                "tab\there", "Gr\xC3\xB6\xC3\x9F" "e", "line\r\nend"};
    // Twice round, so that a font met again is measured as the first time.
    for (int Round = 0; Round < 2; ++Round)
        for (const Face& F : Faces) {
            Canvas()->Font()->SetHeight(F.Height);
            Canvas()->Font()->SetStyle(F.Style);
            QFont Qt = CanvasFont(*Canvas()->Font());
            // The reference is the canvas font as Qt builds it, with shaping turned off.
            Qt.setStyleStrategy(QFont::PreferNoShaping);
            const QFontMetrics Metrics(Qt);
            for (const AnsiString& Text : Texts) {
                SCOPED_TRACE(Text + " at " + std::to_string(F.Height));
                const QString S =
                    QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
                EXPECT_EQ(Canvas()->TextWidth(Text), Metrics.horizontalAdvance(S));
            }
        }
}

// A span's width is read off one measurement of the whole run; a span that
// starts inside it must leave out the kerning with the byte before it and
// round once, or a wrapped line's width would be a pixel out.
TEST_F(CanvasTest, RunGivesEverySpanTheWidthQtLaysOutUpToTheFirstByteThatNeedsLayout) {
    const AnsiString Text = "WAVE yTo,\"LT\" Ta AV fi~\xC3\xA9t\xC3\xA9";
    // Plain is the index of the first 0xC3 byte, where the plain prefix ends; TextRun must report
    // exactly that many bytes.
    const std::size_t Plain = Text.find('\xC3');
    const TFontStyles Styles[] = {{}, TFontStyles{fsBold}, TFontStyles{fsItalic}};
    for (const int Height : {-11, -15, -19})
        for (const TFontStyles& Style : Styles) {
            Canvas()->Font()->SetHeight(Height);
            Canvas()->Font()->SetStyle(Style);
            QFont Qt = CanvasFont(*Canvas()->Font());
            Qt.setStyleStrategy(QFont::PreferNoShaping);
            const QFontMetrics Metrics(Qt);
            TTextRun Run;
            ASSERT_EQ(Canvas()->TextRun(Text, Run), Plain);
            ASSERT_EQ(Run.Size(), Plain);
            // Every span within the plain prefix, empty ones included, is compared with Qt's
            // advance for just that substring.
            for (std::size_t From = 0; From <= Plain; ++From)
                for (std::size_t To = From; To <= Plain; ++To) {
                    const QString Span = QString::fromLatin1(Text.data() + From,
                                                             static_cast<qsizetype>(To - From));
                    ASSERT_EQ(Run.Width(From, To), Metrics.horizontalAdvance(Span))
                        << Text.substr(From, To - From) << " at " << Height;
                }
        }
    TTextRun Run;
    // A leading tab leaves no plain bytes: the run is empty and its only span is 0 wide.
    EXPECT_EQ(Canvas()->TextRun("\tx", Run), 0u);
    EXPECT_EQ(Run.Size(), 0u);
    EXPECT_EQ(Run.Width(0, 0), 0);
}

} // namespace
