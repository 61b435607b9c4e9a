/*
 * Checks the formstore drawing helpers by painting into small bitmaps, controls and forms and then
 * reading the pixels back. It covers gradients, patterns, hatching, transparent, stretched and
 * embossed bitmaps, bitmap cells, icons, cell text, text shortening, rotated fonts, palette
 * colours, cursors, library loading and parent images. Most cases paint into a bitmap that Filled
 * has prefilled with a colour the helper does not use, so any pixel still in that colour shows the
 * helper left it alone. Tables of cases run under SCOPED_TRACE, so a failure names its case. The
 * DrawUtil fixture initializes Application in SetUp, while the TEST(Drawing, …) tests rely on the
 * global environment registered further down. The CellDrawingInk and CellDrawingReference fixtures
 * show a form holding a control and draw on that control's canvas; the reference fixture repeats
 * the expected drawing with TextRect on a bitmap and compares every pixel.
 */
#include "formstore/DrawUtil.h"

#include "platform/gui/CustomControl.h"
#include "platform/gui/Forms.h"

#include "platform/gui/testing/FilledBitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>
#include "formstore/ImageUtil.h"
#include <algorithm>
#include "formstore/Library.h"
#include "grid/foundation/ImageList.h"
#include "platform/gui/Cursors.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/PaintBox.h"
#include "platform/rtl/Exceptions.h"

using namespace formstore;

namespace {

// The ground colour around each drawing area; a pixel still in Marker after a call shows that the
// call did not paint there.
constexpr TColor Marker = clRed;

// Builds an equal-channel grey; each cast keeps only the low eight bits, so the tables pass levels
// from 0 to 255.
TColor Grey(int Level) {
    return RGB(static_cast<std::uint8_t>(Level), static_cast<std::uint8_t>(Level),
               static_cast<std::uint8_t>(Level));
}

using testing_support::Filled;

// A 2 x 2 bitmap: red, green on top; blue, white below.
std::unique_ptr<TBitmap> FourColours() {
    // Starts white, so the untouched bottom-right pixel stays white. The bottom-left pixel is
    // blue, and that lets clDefault, which takes the bottom-left pixel, be told apart from an
    // explicit colour.
    auto Bitmap = Filled(2, 2, clWhite);
    TCanvas* C = Bitmap->Canvas();
    C->SetPixels(0, 0, clRed);
    C->SetPixels(1, 0, clLime);
    C->SetPixels(0, 1, clBlue);
    return Bitmap;
}

// Whether any pixel of the area differs from Background.
bool HasInk(TCanvas* Canvas, const TRect& Area, TColor Background) {
    // The area is half-open: Right and Bottom are excluded, so an empty or inverted area returns
    // false without reading any pixel.
    for (int Y = Area.Top; Y < Area.Bottom; ++Y)
        for (int X = Area.Left; X < Area.Right; ++X)
            if (Canvas->Pixels(X, Y) != Background) return true;
    return false;
}

// Initializes Application before each test in this group; the TEST(Drawing, …) tests further down
// get the same set-up from the global environment instead.
class DrawUtil : public ::testing::Test {
protected:
    void SetUp() override { Application->Initialize(); }
};

// One row of the gradient table: the run direction, its length in pixels and the number of colour
// bands asked for.
struct GradientCase {
    TFillDirection Direction;
    // Length along the run; the rectangle is always 3 pixels across the other axis.
    int Extent;
    // Passed straight to GradientFillRect's colour count, which takes a std::uint8_t, so at most
    // 255 bands can be asked for.
    std::uint8_t Colors;
    std::vector<int> Levels; // grey level of each row or column, first to last
};

TEST_F(DrawUtil, GradientBandsFromBlackToWhite) {
    // Worked bands: 10 pixels in 4 colours gives 10 / 4 = 2 pixels a band, levels in steps of 255
    // / 3 = 85, and the 2 leftover rows in white. Reversed runs lay the bands from the top or left
    // starting with the end colour, and the leftover gets the start colour. With 5 pixels and 8
    // colours there are more colours than pixels, so each pixel is its own band at 255·i/4
    // rounded: 64, 128, 191. With 7 pixels and 2 colours the bands are 3 wide and column 6 is the
    // leftover.
    const GradientCase Cases[] = {
        {fdTopToBottom, 10, 4, {0, 0, 85, 85, 170, 170, 255, 255, 255, 255}},
        {fdBottomToTop, 10, 4, {255, 255, 170, 170, 85, 85, 0, 0, 0, 0}},
        {fdLeftToRight, 5, 8, {0, 64, 128, 191, 255}},
        {fdRightToLeft, 7, 2, {255, 255, 255, 0, 0, 0, 0}},
    };
    for (const GradientCase& Case : Cases) {
        SCOPED_TRACE(static_cast<int>(Case.Direction));
        // Decides which axis the run lies along; the check loops below use it to choose the probe
        // axis.
        const bool Vertical = Case.Direction == fdTopToBottom || Case.Direction == fdBottomToTop;
        // The rectangle sits one pixel inside a marker-coloured bitmap.
        const int Width = Vertical ? 3 : Case.Extent;
        const int Height = Vertical ? Case.Extent : 3;
        auto Bitmap = Filled(Width + 2, Height + 2, Marker);
        TCanvas* C = Bitmap->Canvas();
        // Yellow is set only so that the last check can prove GradientFillRect puts the caller's
        // brush colour back.
        C->Brush()->SetColor(clYellow);
        GradientFillRect(C, Rect(1, 1, Width + 1, Height + 1), clBlack, clWhite, Case.Direction,
                         Case.Colors);
        // Reads along the middle of the 3-pixel breadth: column 2 for vertical runs, row 2 for
        // horizontal ones; I + 1 steps past the border.
        for (int I = 0; I < Case.Extent; ++I) {
            SCOPED_TRACE(I);
            const int X = Vertical ? 2 : I + 1;
            const int Y = Vertical ? I + 1 : 2;
            EXPECT_EQ(C->Pixels(X, Y), Grey(Case.Levels[static_cast<std::size_t>(I)]));
        }
        // Nothing outside the rectangle, and the brush as it was.
        for (int X = 0; X < Width + 2; ++X) {
            // The top and bottom border rows must still show Marker.
            EXPECT_EQ(C->Pixels(X, 0), Marker);
            EXPECT_EQ(C->Pixels(X, Height + 1), Marker);
        }
        // The left and right border columns must still show Marker.
        for (int Y = 0; Y < Height + 2; ++Y) {
            EXPECT_EQ(C->Pixels(0, Y), Marker);
            EXPECT_EQ(C->Pixels(Width + 1, Y), Marker);
        }
        // Checked after the whole fill, so a brush changed for the bands and not restored would
        // fail here.
        EXPECT_EQ(C->Brush()->Color(), clYellow);
    }
}

// A zero-height rectangle and one with Left greater than Right must paint nothing; a single colour
// fills the whole area with the start colour.
TEST_F(DrawUtil, GradientWithOneColourFillsAndAnEmptyRectanglePaintsNothing) {
    auto Bitmap = Filled(6, 6, Marker);
    TCanvas* C = Bitmap->Canvas();
    // Top equals Bottom, so the area has no rows.
    GradientFillRect(C, Rect(1, 1, 5, 1), clBlack, clWhite, fdTopToBottom, 4);
    // Left 3 and Right 1 give a negative width, which is treated as empty.
    GradientFillRect(C, Rect(3, 1, 1, 5), clBlack, clWhite, fdLeftToRight, 4);
    EXPECT_FALSE(HasInk(C, Rect(0, 0, 6, 6), Marker));
    // With one colour the end colour is never used, so every pixel is blue.
    GradientFillRect(C, Rect(1, 1, 5, 5), clBlue, clWhite, fdTopToBottom, 1);
    EXPECT_EQ(C->Pixels(1, 1), clBlue);
    EXPECT_EQ(C->Pixels(4, 4), clBlue);
    // (5, 5) is outside because Right and Bottom are exclusive.
    EXPECT_EQ(C->Pixels(5, 5), Marker);
}

TEST_F(DrawUtil, GradientOverTheWholeIntRangeFillsTheVisiblePartAsItsBandsFall) {
    // Worked numbers: from INT_MIN + 5 to INT_MAX spans 2^32 − 6 pixels, which is more than
    // INT_MAX, so the band arithmetic must not wrap. Two bands of 2^31 − 3 pixels each put the
    // first band's end at INT_MIN + 5 + 2^31 − 3 = 2. With 255 bands, 2^32 − 1 pixels divide
    // exactly into bands of 16843009; row 0 is 2^31 pixels from INT_MIN, which falls in band 127,
    // and 255·127/254 = 127.5 rounds to 128.
    const struct {
        TFillDirection Direction;
        TRect Area;
        std::uint8_t Colors;
        std::vector<int> Levels; // grey level of rows or columns 0 to 5 of the canvas
    } Cases[] = {
        // Two bands of 2^31 - 3 pixels: the first ends two pixels into the canvas.
        {fdTopToBottom, Rect(0, INT_MIN + 5, 3, INT_MAX), 2, {0, 0, 255, 255, 255, 255}},
        {fdRightToLeft, Rect(INT_MIN + 5, 0, INT_MAX, 3), 2, {255, 255, 0, 0, 0, 0}},
        // 255 bands: the canvas lies within band 127.
        {fdTopToBottom, Rect(0, INT_MIN, 3, INT_MAX), 255, {128, 128, 128, 128, 128, 128}},
        {fdLeftToRight, Rect(INT_MIN, 0, INT_MAX, 3), 255, {128, 128, 128, 128, 128, 128}},
    };
    // Each case paints a 6 × 6 canvas that lies deep inside the huge rectangle, so only the
    // visible part can be checked.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(static_cast<int>(Case.Direction));
        const bool Vertical = Case.Direction == fdTopToBottom || Case.Direction == fdBottomToTop;
        auto Bitmap = Filled(6, 6, Marker);
        TCanvas* C = Bitmap->Canvas();
        C->Brush()->SetColor(clYellow);
        // The rectangle's breadth is 3, so the probes read column (or row) 1, and 4 must stay
        // Marker.
        GradientFillRect(C, Case.Area, clBlack, clWhite, Case.Direction, Case.Colors);
        for (int I = 0; I < 6; ++I) {
            SCOPED_TRACE(I);
            EXPECT_EQ(C->Pixels(Vertical ? 1 : I, Vertical ? I : 1),
                      Grey(Case.Levels[static_cast<std::size_t>(I)]));
            // The rectangle's three-pixel breadth is kept.
            EXPECT_EQ(C->Pixels(Vertical ? 4 : I, Vertical ? I : 4), Marker);
        }
        // The brush must come back as yellow even after a fill that was clipped this far.
        EXPECT_EQ(C->Brush()->Color(), clYellow);
    }
    // One colour over the whole int range fills everything that shows with the start colour,
    // without any band arithmetic.
    auto Bitmap = Filled(6, 6, Marker);
    GradientFillRect(Bitmap->Canvas(), Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), clBlue, clWhite,
                     fdTopToBottom, 1);
    EXPECT_EQ(Bitmap->Canvas()->Pixels(0, 0), clBlue);
    EXPECT_EQ(Bitmap->Canvas()->Pixels(5, 5), clBlue);
}

TEST_F(DrawUtil, TwoColourPatternIsACheckerboard) {
    // The pattern puts the second colour where the x and y parities agree and the first colour
    // where they differ, as the probes show: (0,0) and (1,1) navy, (1,0) and (0,1) white.
    auto Pattern = CreateTwoColorsBrushPattern(clWhite, clNavy);
    // ASSERT here stops the probes from reading outside a pattern of the wrong size.
    ASSERT_EQ(Pattern->Width(), 8);
    ASSERT_EQ(Pattern->Height(), 8);
    TCanvas* C = Pattern->Canvas();
    const struct {
        int X, Y;
        TColor Expected;
    } Probes[] = {{0, 0, clNavy},  {1, 1, clNavy}, {1, 0, clWhite},
                  {0, 1, clWhite}, {7, 7, clNavy}, {6, 7, clWhite}};
    for (const auto& P : Probes)
        EXPECT_EQ(C->Pixels(P.X, P.Y), P.Expected) << P.X << "," << P.Y;
}

// ShadeRect blackens pixels of a repeating 4-row hatch and leaves the others alone; the brush,
// font colour and copy mode set beforehand must survive the call.
TEST_F(DrawUtil, ShadeRectBlackensADiagonalHatchAndKeepsTheCanvasSettings) {
    const TColor Paper = RGB(200, 150, 100);
    // An odd paper colour, so neither black hatch pixels nor an untouched pixel can be mistaken
    // for it.
    auto Bitmap = Filled(10, 10, Paper);
    TCanvas* C = Bitmap->Canvas();
    C->Brush()->SetColor(clYellow);
    C->Font()->SetColor(clGreen);
    // The rectangle is 8 wide and 9 high; row 8 repeats row 0's pattern, because 8 % 4 = 0.
    ShadeRect(C, Rect(0, 0, 8, 9));
    // Rows 0x11, 0x22, 0x44, 0x88: the leftmost pixel is the high bit.
    for (int Y = 0; Y < 9; ++Y) {
        // Row Y's byte is 0x11 shifted left by Y % 4: row 0 gives 0x11, so columns 3 and 7 are
        // dark; row 1 gives 0x22, so columns 2 and 6 are dark.
        const int Bits = 0x11 << (Y % 4);
        for (int X = 0; X < 8; ++X) {
            // 0x80 >> X picks bit 7 − X, so column 0 reads the high bit.
            const bool Dark = (Bits & (0x80 >> X)) != 0;
            EXPECT_EQ(C->Pixels(X, Y), Dark ? clBlack : Paper) << X << "," << Y;
        }
    }
    // (8, 0) and (0, 9) are the first pixels past the exclusive right and bottom edges.
    EXPECT_EQ(C->Pixels(8, 0), Paper);
    EXPECT_EQ(C->Pixels(0, 9), Paper);
    EXPECT_EQ(C->Brush()->Color(), clYellow);
    // The hatch is drawn without leaving a pattern bitmap attached to the caller's brush.
    EXPECT_EQ(C->Brush()->Bitmap(), nullptr);
    EXPECT_EQ(C->Font()->Color(), clGreen);
    // cmSrcCopy is a canvas's default copy mode, so this only shows the mode is left as it was;
    // the hatch test further down checks a mode other than the default.
    EXPECT_EQ(C->CopyMode(), cmSrcCopy);

    // A rectangle spanning the int range hatches the whole canvas alike.
    auto Whole = Filled(8, 8, Paper);
    // A rectangle spanning the whole int range must give, over the 8 × 8 canvas, the same hatch
    // the bounded rectangle drew at the origin.
    ShadeRect(Whole->Canvas(), Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    for (int Y = 0; Y < 8; ++Y)
        for (int X = 0; X < 8; ++X)
            EXPECT_EQ(Whole->Canvas()->Pixels(X, Y), C->Pixels(X, Y)) << X << "," << Y;
}

TEST_F(DrawUtil, TransparentDrawingLeavesOutTheTransparentColour) {
    // Expected gives the four source pixels as they land on the target: red and lime on top, blue
    // and white below, with grey where a pixel is left out.
    const struct {
        TColor Transparent;
        std::vector<TColor> Expected; // (0,0), (1,0), (0,1), (1,1) on a grey canvas
    } Cases[] = {
        {clRed, {Grey(128), clLime, clBlue, clWhite}},
        {clDefault, {clRed, clLime, Grey(128), clWhite}}, // the bottom-left pixel
        {clNone, {clRed, clLime, clBlue, clWhite}},
    };
    // One source is shared by every case; drawing must not change it.
    auto Source = FourColours();
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Transparent);
        // The source is drawn at (1, 1), so source pixel (x, y) lands on target pixel (x + 1, y +
        // 1).
        auto Target = Filled(4, 4, Grey(128));
        DrawBitmapTransparent(Target->Canvas(), 1, 1, Source.get(), Case.Transparent);
        TCanvas* C = Target->Canvas();
        EXPECT_EQ(C->Pixels(1, 1), Case.Expected[0]);
        EXPECT_EQ(C->Pixels(2, 1), Case.Expected[1]);
        EXPECT_EQ(C->Pixels(1, 2), Case.Expected[2]);
        EXPECT_EQ(C->Pixels(2, 2), Case.Expected[3]);
        // The corners outside the 2 × 2 footprint must keep the grey ground.
        EXPECT_EQ(C->Pixels(0, 0), Grey(128));
        EXPECT_EQ(C->Pixels(3, 3), Grey(128));
    }
}

// The source part Rect(1, 0, 2, 2) is one column by two rows, so each source pixel covers 4 × 2
// target pixels.
TEST_F(DrawUtil, StretchedTransparentPartCoversTheTargetSize) {
    auto Source = FourColours();
    auto Target = Filled(6, 6, Grey(128));
    // The right column (green over white), stretched to 4 x 4, white left out.
    StretchBitmapRectTransparent(Target->Canvas(), 1, 1, 4, 4, Rect(1, 0, 2, 2), Source.get(),
                                 clWhite);
    TCanvas* C = Target->Canvas();
    // Rows 1 and 2 come from the lime source pixel.
    EXPECT_EQ(C->Pixels(1, 1), clLime);
    EXPECT_EQ(C->Pixels(4, 2), clLime);
    // Rows 3 and 4 come from the white pixel, which is the transparent colour, so grey shows
    // through.
    EXPECT_EQ(C->Pixels(1, 3), Grey(128));
    EXPECT_EQ(C->Pixels(4, 4), Grey(128));
    // Column 5 is past the 4-pixel target width.
    EXPECT_EQ(C->Pixels(5, 1), Grey(128));
}

TEST_F(DrawUtil, StretchAtTheEndsOfTheIntRangeDrawsWhatShows) {
    // The 2 x 2 red, green / blue, white source on a 4 x 4 grey canvas; a
    // source pixel off the bitmap leaves the canvas as it was.
    const TColor Canvas = Grey(128);
    // Worked cases: at X = INT_MAX the whole stretch lies right of the canvas, and X + W is beyond
    // the int range. A stretch of INT_MAX from 0 gives each source pixel about 2^30 target pixels,
    // so all of the canvas is red. From INT_MIN the stretch ends at −1, before the canvas. A
    // source part far larger than the bitmap maps only canvas pixel (0,0) onto a real source
    // pixel. The negative source part maps none. Rect(1, 0, 3, 2) maps canvas column 0 to lime and
    // column 3 to source column 2, which is off the bitmap.
    const struct {
        int X, Y, W, H;
        TRect Source;
        std::vector<TColor> Expected; // at (0,0), (3,0), (3,3)
    } Cases[] = {
        {INT_MAX, INT_MAX, 4, 4, Rect(0, 0, 2, 2), {Canvas, Canvas, Canvas}},
        {0, 0, INT_MAX, INT_MAX, Rect(0, 0, 2, 2), {clRed, clRed, clRed}},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, Rect(0, 0, 2, 2), {Canvas, Canvas, Canvas}},
        {0, 0, 4, 4, Rect(0, 0, INT_MAX, INT_MAX), {clRed, Canvas, Canvas}},
        {0, 0, 4, 4, Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), {Canvas, Canvas, Canvas}},
        {0, 0, 4, 4, Rect(1, 0, 3, 2), {clLime, Canvas, Canvas}},
    };
    auto Source = FourColours();
    for (const auto& Case : Cases) {
        // None of the pixels that these cases expect to see is white, so clWhite and clNone must
        // give the same picture.
        for (const TColor Transparent : {clWhite, clNone}) {
            SCOPED_TRACE(testing::Message() << Case.X << "," << Case.W << " " << Case.Source.Left
                                            << ".." << Case.Source.Right << " " << Transparent);
            auto Target = Filled(4, 4, Canvas);
            TCanvas* C = Target->Canvas();
            // Each call gets a fresh grey target, so an earlier case cannot leave pixels behind.
            StretchBitmapRectTransparent(C, Case.X, Case.Y, Case.W, Case.H, Case.Source,
                                         Source.get(), Transparent);
            EXPECT_EQ(C->Pixels(0, 0), Case.Expected[0]);
            EXPECT_EQ(C->Pixels(3, 0), Case.Expected[1]);
            EXPECT_EQ(C->Pixels(3, 3), Case.Expected[2]);
        }
    }
    // The source pixel a stretch ending just inside the canvas puts last.
    auto Target = Filled(4, 4, Canvas);
    // Starting at INT_MIN + 2 with length INT_MAX, the stretch ends at INT_MIN + 2 + INT_MAX = 1.
    // So canvas pixel 0 is the stretch's last pixel and shows the last source pixel, white, drawn
    // because clNone leaves nothing out; pixel 1 is past the end.
    StretchBitmapRectTransparent(Target->Canvas(), INT_MIN + 2, INT_MIN + 2, INT_MAX, INT_MAX,
                                 Rect(0, 0, 2, 2), Source.get(), clNone);
    EXPECT_EQ(Target->Canvas()->Pixels(0, 0), clWhite);
    EXPECT_EQ(Target->Canvas()->Pixels(1, 1), Canvas);
}

TEST_F(DrawUtil, StretchFarPastTheCanvasShowsEachPixelWhereTheWholeStretchPutsIt) {
    // A strip of red, lime, blue, yellow stretched to INT_MAX pixels, so
    // that its source pixel K starts ceil(K * INT_MAX / 4) pixels from its
    // start; placed so that one of those edges falls on the 4-pixel canvas.
    const int Edge1 = 536870912;  // ceil(1 * INT_MAX / 4)
    // Edge K is where source pixel K begins; Start is chosen so that such an edge lands on canvas
    // pixel 2, 3 or 1.
    const int Edge3 = 1610612736; // ceil(3 * INT_MAX / 4)
    // Worked placement: Start = 2 − Edge3 puts the start of pixel 3 at 2, so canvas 0–1 are blue
    // and 2–3 yellow. Start = 3 − Edge1 puts lime's start at 3, and Start = 1 − Edge1 puts it at
    // 1.
    const struct {
        bool Vertical;
        int Start;
        std::vector<TColor> Expected; // canvas pixels 0 to 3 along the strip
    } Cases[] = {
        {false, 2 - Edge3, {clBlue, clBlue, clYellow, clYellow}},
        {false, 3 - Edge1, {clRed, clRed, clRed, clLime}},
        {true, 2 - Edge3, {clBlue, clBlue, clYellow, clYellow}},
        {true, 1 - Edge1, {clRed, clLime, clLime, clLime}},
    };
    for (const auto& Case : Cases) {
        // The strip is filled red and then overwritten pixel by pixel, so the K = 0 write only
        // restates red.
        auto Strip = Filled(Case.Vertical ? 1 : 4, Case.Vertical ? 4 : 1, clRed);
        const TColor Colours[] = {clRed, clLime, clBlue, clYellow};
        for (int K = 0; K < 4; ++K)
            Strip->Canvas()->SetPixels(Case.Vertical ? 0 : K, Case.Vertical ? K : 0, Colours[K]);
        // The strip has no white pixel, so clWhite must behave exactly like clNone.
        for (const TColor Transparent : {clNone, clWhite}) {
            SCOPED_TRACE(testing::Message() << Case.Vertical << " " << Case.Start << " "
                                            << Transparent);
            auto Target = Filled(4, 4, clBlack);
            TCanvas* C = Target->Canvas();
            // A vertical strip is stretched along y with width 1, and a horizontal one along x
            // with height 1; only pixels along the strip are checked.
            if (Case.Vertical)
                StretchBitmapRectTransparent(C, 0, Case.Start, 1, INT_MAX, Rect(0, 0, 1, 4),
                                             Strip.get(), Transparent);
            else
                StretchBitmapRectTransparent(C, Case.Start, 0, INT_MAX, 1, Rect(0, 0, 4, 1),
                                             Strip.get(), Transparent);
            for (int K = 0; K < 4; ++K)
                EXPECT_EQ(C->Pixels(Case.Vertical ? 0 : K, Case.Vertical ? K : 0),
                          Case.Expected[K])
                    << K;
        }
    }
}

TEST_F(DrawUtil, PlainStretchOnAMirroredCanvasKeepsItsPictureInTheMirroredPlace) {
    auto Strip = Filled(4, 1, clRed);
    Strip->Canvas()->SetPixels(1, 0, clLime);
    Strip->Canvas()->SetPixels(2, 0, clBlue);
    Strip->Canvas()->SetPixels(3, 0, clYellow);
    auto Target = Filled(8, 1, clBlack);
    TCanvas* C = Target->Canvas();
    // With a mirror width of 8, x = 0..3 in drawing coordinates lies on columns 7..4 as stored.
    C->SetMirrorWidth(8);
    // Drawn on the mirrored canvas, the picture lands on columns 4–7 with its colours still in
    // source order, left to right, not flipped.
    StretchBitmapRectTransparent(C, 0, 0, 4, 1, Rect(0, 0, 4, 1), Strip.get(), clNone);
    // The mirror is reset before reading, so Pixels reads stored columns.
    C->SetMirrorWidth(0);
    const TColor Expected[] = {clBlack, clBlack, clBlack, clBlack, clRed, clLime, clBlue, clYellow};
    for (int X = 0; X < 8; ++X)
        EXPECT_EQ(C->Pixels(X, 0), Expected[X]) << X;
}

// CreateDisabledBitmapEx takes the transparent, background, highlight and shadow colours in that
// order. Every non-transparent pixel becomes shadow, and with the highlight flag set, highlight is
// drawn one pixel down and right wherever no shadow lies.
TEST_F(DrawUtil, DisabledBitmapEmbossesTheShape) {
    // A white bitmap with one black pixel and one red pixel; white is transparent.
    auto Source = Filled(4, 4, clWhite);
    Source->Canvas()->SetPixels(1, 1, clBlack);
    Source->Canvas()->SetPixels(3, 0, clRed);
    // With the highlight flag off, the spot below and right of a shape shows plain background.
    for (const bool Highlight : {true, false}) {
        SCOPED_TRACE(Highlight);
        auto Disabled =
            CreateDisabledBitmapEx(Source.get(), clWhite, clSilver, clYellow, clGray, Highlight);
        TCanvas* C = Disabled->Canvas();
        EXPECT_EQ(C->Pixels(1, 1), clGray);
        EXPECT_EQ(C->Pixels(3, 0), clGray);
        // (2, 2) is one step down and right of the black pixel at (1, 1).
        EXPECT_EQ(C->Pixels(2, 2), Highlight ? clYellow : clSilver);
        EXPECT_EQ(C->Pixels(0, 0), clSilver);
        // The red pixel at (3, 0) would cast its highlight at (4, 1), outside the 4-pixel width,
        // so (3, 1) keeps the background.
        EXPECT_EQ(C->Pixels(3, 1), clSilver); // the red pixel's highlight falls outside
    }
}

TEST_F(DrawUtil, AnEmptyBitmapGivesEmptyCopiesAndDrawsNothing) {
    // A default TBitmap is 0 × 0.
    TBitmap Empty;
    // Both an empty source and a null source must give a 0 × 0 result rather than a null pointer,
    // since each Copy is dereferenced below.
    const std::unique_ptr<TBitmap> Copies[] = {
        ChangeBitmapColor(&Empty, clLime, clFuchsia),
        CreateDisabledBitmap(&Empty, clDefault),
        CreateDisabledBitmapEx(&Empty, clWhite, clSilver, clYellow, clGray, true),
        ChangeBitmapColor(nullptr, clLime, clFuchsia),
        CreateDisabledBitmap(nullptr, clDefault),
        CreateBitmapFromIcon(nullptr, clRed),
    };
    for (const auto& Copy : Copies) {
        EXPECT_EQ(Copy->Width(), 0);
        EXPECT_EQ(Copy->Height(), 0);
    }
    auto Target = Filled(4, 4, Grey(128));
    // Drawing an empty bitmap, whether plainly or stretched, must paint nothing on the grey
    // target.
    DrawBitmapTransparent(Target->Canvas(), 0, 0, &Empty, clDefault);
    StretchBitmapRectTransparent(Target->Canvas(), 0, 0, 4, 4, Rect(0, 0, 2, 2), &Empty, clNone);
    EXPECT_FALSE(HasInk(Target->Canvas(), Rect(0, 0, 4, 4), Grey(128)));
}

TEST_F(DrawUtil, ChangeBitmapColourReplacesOnlyThatColour) {
    auto Source = FourColours();
    // ChangeBitmapColor returns a new bitmap with each lime pixel turned fuchsia; other colours
    // are copied as they are.
    auto Changed = ChangeBitmapColor(Source.get(), clLime, clFuchsia);
    TCanvas* C = Changed->Canvas();
    EXPECT_EQ(C->Pixels(0, 0), clRed);
    EXPECT_EQ(C->Pixels(1, 0), clFuchsia);
    EXPECT_EQ(C->Pixels(0, 1), clBlue);
    // The source keeps its lime pixel, so the change was made on the copy.
    EXPECT_EQ(Source->Canvas()->Pixels(1, 0), clLime);
}

TEST_F(DrawUtil, AssignBitmapCellCutsTheCellRowByRow) {
    // An 8 x 4 strip of 4 x 2 cells, 2 x 2 pixels each, cell N in grey level N * 10.
    auto Strip = Filled(8, 4, clBlack);
    // Cell N sits at column N % 4 and row N / 4. Cell 5, for example, covers Rect(2, 2, 4, 4) and
    // is filled with grey 50.
    for (int Cell = 0; Cell < 8; ++Cell) {
        Strip->Canvas()->Brush()->SetColor(Grey(Cell * 10));
        Strip->Canvas()->FillRect(
            Rect(Cell % 4 * 2, Cell / 4 * 2, Cell % 4 * 2 + 2, Cell / 4 * 2 + 2));
    }
    // A transparent colour not used in the strip, set so the cell can be seen to inherit it.
    Strip->SetTransparentColor(clFuchsia);
    Strip->SetTransparent(true);
    TBitmap Cell;
    // 4 columns and 2 rows of an 8 × 4 strip give 2 × 2 cells; index 5 is row 1, column 1.
    AssignBitmapCell(Strip.get(), &Cell, 4, 2, 5);
    ASSERT_EQ(Cell.Width(), 2);
    ASSERT_EQ(Cell.Height(), 2);
    EXPECT_EQ(Cell.Canvas()->Pixels(0, 0), Grey(50));
    EXPECT_EQ(Cell.Canvas()->Pixels(1, 1), Grey(50));
    // The cell takes on the source's transparent colour and flag.
    EXPECT_EQ(Cell.TransparentColor(), clFuchsia);
    EXPECT_TRUE(Cell.Transparent());

    // Counts below 1 make the whole source one cell; a negative index is 0.
    AssignBitmapCell(Strip.get(), &Cell, 0, -1, -3);
    // Column count 0 and row count −1 both become 1, and index −3 becomes 0, so the whole 8 × 4
    // strip is copied.
    EXPECT_EQ(Cell.Width(), 8);
    EXPECT_EQ(Cell.Height(), 4);
    // (7, 3) lies in cell 7, grey 70.
    EXPECT_EQ(Cell.Canvas()->Pixels(7, 3), Grey(70));
    // A null source leaves the destination as it was, still 8 wide from the call before.
    AssignBitmapCell(nullptr, &Cell, 4, 2, 1);
    EXPECT_EQ(Cell.Width(), 8);

    // An index past the last cell, however far, cuts a cell of the same
    // size from outside the source, as the first one past it does.
    TBitmap JustPast;
    // Index 8 is row 2, column 0: a 2 × 2 cell lying below the strip's four rows.
    AssignBitmapCell(Strip.get(), &JustPast, 4, 2, 8);
    // INT_MAX − 1 and INT_MAX are rows 536870911 down, about 1073741822 pixels below the strip.
    // They must cut the same size and the same pixels as the cell just past the end.
    for (const int Index : {INT_MAX - 1, INT_MAX}) {
        SCOPED_TRACE(Index);
        TBitmap FarPast;
        AssignBitmapCell(Strip.get(), &FarPast, 4, 2, Index);
        ASSERT_EQ(FarPast.Width(), 2);
        ASSERT_EQ(FarPast.Height(), 2);
        EXPECT_EQ(FarPast.Canvas()->Pixels(0, 0), JustPast.Canvas()->Pixels(0, 0));
        EXPECT_EQ(FarPast.Canvas()->Pixels(1, 1), JustPast.Canvas()->Pixels(1, 1));
    }
}

// A control to draw cell texts on, white with black text.
class TCellSurface : public TCustomControl {
public:
    // Exposes TCustomControl's constructor under a local name; the tests own each surface
    // directly, so it has no owner.
    explicit TCellSurface(TComponent* AOwner) : TCustomControl(AOwner) {}
};

TEST_F(DrawUtil, CentredCellTextWrapsWordsAndLeftAlignedDoesNot) {
    // Created with no owner and no parent, and destroyed at the end of the test's scope.
    TCellSurface Control(nullptr);
    Control.SetBounds(0, 0, 200, 100);
    TCanvas* C = Control.Canvas();
    C->Font()->SetColor(clBlack);
    C->Brush()->SetColor(clWhite);
    const AnsiString Text = "Mmmm Mmmm Mmmm";
    // The height of one text line on this canvas, used to lay out the cell.
    const int Line = C->TextHeight("W");
    // Wide enough for one word, not for two; three lines high.
    const TRect Cell = Rect(0, 0, C->TextWidth("Mmmm") + 8, 2 + 3 * Line + 2);
    // Rows inside the second line's box; the first row of that box is left out.
    const TRect SecondLine = Rect(Cell.Left, 2 + Line + 1, Cell.Right, 2 + 2 * Line);
    for (const TAlignment Align : {taCenter, taLeftJustify}) {
        SCOPED_TRACE(static_cast<int>(Align));
        // Clears the surface with the white brush before each alignment is drawn.
        C->FillRect(Rect(0, 0, 200, 100));
        // Column 0 and row 0 of the cell, drawn top-justified.
        DrawCellText(&Control, 0, 0, Text, Cell, Align, vaTopJustify);
        EXPECT_TRUE(HasInk(C, Rect(Cell.Left, 2, Cell.Right, 2 + Line), clWhite));
        // Only centred text wraps "Mmmm Mmmm Mmmm" into lines one word wide; left-aligned text
        // stays on one clipped line, so the second line's rows stay white.
        EXPECT_EQ(HasInk(C, SecondLine, clWhite), Align == taCenter);
        // Nothing may be drawn right of the cell, so the text is clipped to it.
        EXPECT_FALSE(HasInk(C, Rect(Cell.Right, 0, 200, 100), clWhite));
    }
}

TEST_F(DrawUtil, SingleLineCellTextIsPlacedByItsAlignment) {
    auto Bitmap = Filled(120, 20, clWhite);
    TCanvas* C = Bitmap->Canvas();
    C->Font()->SetColor(clBlack);
    C->Brush()->SetColor(clWhite);
    const AnsiString Text = "Hi";
    // Measured on the same canvas the text is drawn on, so the expected ranges match its font.
    const int Width = C->TextWidth(Text);
    // The cell runs from x 10 to 110, so its centre is 60.
    const TRect Cell = Rect(10, 0, 110, 20);
    // Worked ranges for dx 4: left starts at 10 + 4; right ends 3 pixels in, at 110 − 3; centred
    // starts at 10 + 100 / 2 − Width / 2 = 60 − Width / 2.
    const struct {
        TAlignment Align;
        int From, To; // where the text's ink may lie
    } Cases[] = {
        {taLeftJustify, 10 + 4, 10 + 4 + Width},
        {taRightJustify, 110 - 3 - Width, 110 - 3},
        {taCenter, 60 - Width / 2, 60 - Width / 2 + Width},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(static_cast<int>(Case.Align));
        C->FillRect(Rect(0, 0, 120, 20));
        // WriteText takes the canvas, the cell, dx, dy, the text, the alignment and the wrap flag.
        WriteText(C, Cell, 4, 2, Text, Case.Align, false);
        EXPECT_TRUE(HasInk(C, Rect(Case.From, 0, Case.To, 20), clWhite));
        EXPECT_FALSE(HasInk(C, Rect(0, 0, Case.From, 20), clWhite));
        // Starting at To + 1 leaves one pixel of slack for glyph overhang past the measured width.
        EXPECT_FALSE(HasInk(C, Rect(Case.To + 1, 0, 120, 20), clWhite));
    }
}

TEST_F(DrawUtil, WrappedTextInARectangleFarLargerThanTheCanvasDrawsWhatShows) {
    // Each far larger rectangle places the text where the canvas-sized one does.
    constexpr int Width = 300;
    constexpr int Height = 40;
    // The canvas-sized rectangle that the larger ones are compared against.
    const TRect Canvas = Rect(0, 0, Width, Height);
    // Each large rectangle shares the edge, or the centre, from which its alignment measures: left
    // keeps x 0, right keeps x Width, and centred keeps the centre Width / 2. The mirrored left
    // case keeps the right edge, as the right-aligned case does.
    const struct {
        TAlignment Align;
        bool Mirrored;
        TRect Large;
    } Cases[] = {
        {taLeftJustify, false, Rect(0, 0, 200000, 200000)},
        {taRightJustify, false, Rect(-200000, 0, Width, 200000)},
        {taCenter, false, Rect(-100000, 0, Width + 100000, 200000)},
        {taLeftJustify, true, Rect(-200000, 0, Width, 200000)},
    };
    for (const auto& Case : Cases) {
        // Encodes alignment and mirroring as one trace number.
        SCOPED_TRACE(static_cast<int>(Case.Align) * 2 + Case.Mirrored);
        auto Expected = Filled(Width, Height, clWhite);
        auto Drawn = Filled(Width, Height, clWhite);
        // Both bitmaps get the same font colour, brush and mirroring, so only the rectangle
        // differs between them.
        for (TBitmap* B : {Expected.get(), Drawn.get()}) {
            B->Canvas()->Font()->SetColor(clBlack);
            B->Canvas()->Brush()->SetColor(clYellow);
            if (Case.Mirrored) B->Canvas()->SetMirrorWidth(Width);
        }
        // The canvas-sized layout is the reference picture.
        WriteText(Expected->Canvas(), Canvas, 4, 2, "Mmmm Mmmm", Case.Align, true);
        WriteText(Drawn->Canvas(), Case.Large, 4, 2, "Mmmm Mmmm", Case.Align, true);
        // Makes sure the reference drew something, so an all-blank pair cannot pass by matching.
        ASSERT_TRUE(HasInk(Expected->Canvas(), Canvas, clYellow));
        // ASSERT stops at the first differing pixel instead of reporting thousands.
        for (int Y = 0; Y < Height; ++Y)
            for (int X = 0; X < Width; ++X)
                ASSERT_EQ(Drawn->Canvas()->Pixels(X, Y), Expected->Canvas()->Pixels(X, Y))
                    << X << "," << Y;
    }
    // The whole int range, wrapped or not, fills what shows with the brush.
    for (const bool Wrap : {true, false}) {
        SCOPED_TRACE(Wrap);
        auto Bitmap = Filled(8, 8, clWhite);
        Bitmap->Canvas()->Brush()->SetColor(clYellow);
        // A rectangle spanning the whole int range fills what shows with the yellow brush, whether
        // or not the text wraps.
        WriteText(Bitmap->Canvas(), Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 4, 2, "Mmmm",
                  taCenter, Wrap);
        // Checks two opposite corners of the visible 8 × 8 area.
        EXPECT_EQ(Bitmap->Canvas()->Pixels(0, 7), clYellow);
        EXPECT_EQ(Bitmap->Canvas()->Pixels(7, 0), clYellow);
    }
}

TEST_F(DrawUtil, CellTextInACellTallerThanTheIntRangeSitsWhereItsAlignmentPutsIt) {
    // A cell spanning the int range places its text where a smaller cell
    // with the same bottom, or the same centre, does.
    constexpr int Width = 120;
    constexpr int Height = 40;
    // Worked centres: bottom-justified text only needs the same bottom edge, Height. For centred
    // text, INT_MIN to INT_MAX spans 2^32 − 1 rows with centre −0.5, and −100 to 99 spans 199 rows
    // with the same centre −0.5.
    const struct {
        TVertAlignment VertAlign;
        TRect Large;
        TRect Small;
    } Cases[] = {
        {vaBottomJustify, Rect(0, INT_MIN, Width, Height), Rect(0, 0, Width, Height)},
        {vaCenter, Rect(0, INT_MIN, Width, INT_MAX), Rect(0, -100, Width, 99)},
    };
    for (const auto& Case : Cases) {
        // Both the single-line and the wrapped path are checked against the small cell.
        for (const bool Wrap : {false, true}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(Case.VertAlign) << " " << Wrap);
            TCellSurface Expected(nullptr);
            TCellSurface Drawn(nullptr);
            // Both surfaces get the same size, font, brush and white fill before drawing.
            for (TCellSurface* Control : {&Expected, &Drawn}) {
                Control->SetBounds(0, 0, Width, Height);
                Control->Canvas()->Font()->SetColor(clBlack);
                Control->Canvas()->Brush()->SetColor(clWhite);
                Control->Canvas()->FillRect(Rect(0, 0, Width, Height));
            }
            // DrawCellTextEx adds a wrap flag to DrawCellText's arguments.
            DrawCellTextEx(&Expected, 0, 0, "Mmmm", Case.Small, taLeftJustify, Case.VertAlign,
                           Wrap);
            DrawCellTextEx(&Drawn, 0, 0, "Mmmm", Case.Large, taLeftJustify, Case.VertAlign, Wrap);
            // The reference must hold ink, or matching a blank surface would prove nothing.
            ASSERT_TRUE(HasInk(Expected.Canvas(), Rect(0, 0, Width, Height), clWhite));
            for (int Y = 0; Y < Height; ++Y)
                for (int X = 0; X < Width; ++X)
                    ASSERT_EQ(Drawn.Canvas()->Pixels(X, Y), Expected.Canvas()->Pixels(X, Y))
                        << X << "," << Y;
        }
    }
    // A graphic centred in such a cell.
    TCellSurface Control(nullptr);
    Control.SetBounds(0, 0, Width, Height);
    auto Graphic = FourColours();
    // The cell is INT_MAX − (INT_MIN + 3) = 2^32 − 4 pixels wide, so the 2 × 2 graphic's offset is
    // (2^32 − 6) / 2 = 2^31 − 3 and its left edge is INT_MIN + 3 + 2^31 − 3 = 0; the same holds
    // vertically.
    DrawCellBitmap(&Control, 0, 0, Graphic.get(), Rect(INT_MIN + 3, INT_MIN + 3, INT_MAX, INT_MAX));
    // The graphic's top-left pixel, red, lands at (0, 0).
    EXPECT_EQ(Control.Canvas()->Pixels(0, 0), clRed);
    // Its bottom-right pixel, white, lands at (1, 1).
    EXPECT_EQ(Control.Canvas()->Pixels(1, 1), clWhite);
}

TEST_F(DrawUtil, MinimizeTextShortensUntilItFits) {
    // A tiny bitmap is enough, since only the canvas's text measurement is used.
    auto Bitmap = Filled(4, 4, clWhite);
    TCanvas* C = Bitmap->Canvas();
    const AnsiString Text = "A rather long caption";
    // Text exactly as wide as the room is returned unchanged.
    EXPECT_EQ(MinimizeText(Text, C, C->TextWidth(Text)), Text);

    const int Narrow = C->TextWidth("A rather...");
    // Shortened text ends in "..." and keeps the longest start that fits.
    const AnsiString Short = MinimizeText(Text, C, Narrow);
    EXPECT_TRUE(Short.ends_with("...")) << Short;
    EXPECT_LE(C->TextWidth(Short), Narrow);
    // The kept part, everything before the "...", is a prefix of the original.
    EXPECT_TRUE(Text.starts_with(Short.substr(0, Short.size() - 3))) << Short;
    // One character more would not have fitted.
    EXPECT_GT(C->TextWidth(Text.substr(0, Short.size() - 2) + "..."), Narrow);

    // When even one character does not fit, "..." alone is returned, though it is wider than 0.
    EXPECT_EQ(MinimizeText(Text, C, 0), "...");
    // An empty text stays empty, however narrow the room.
    for (const int Width : {0, -5, INT_MIN})
        EXPECT_EQ(MinimizeText("", C, Width), "") << Width;

    // Two-byte characters are kept whole.
    const AnsiString Accented = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    // Every third width below the full width, so each call shortens the text.
    for (int Width = 0; Width < C->TextWidth(Accented); Width += 3) {
        const AnsiString Cut = MinimizeText(Accented, C, Width);
        // The kept bytes, the cut's size minus the "...", must be an even count, so no two-byte
        // character is split.
        EXPECT_EQ((Cut.size() - 3) % 2, 0u) << Width;
    }

    // Characters of three and four bytes, and mixed lengths, are kept whole
    // at every width, however narrow.
    for (const AnsiString& Wide : {AnsiString("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"),
                                   AnsiString("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"),
                                   AnsiString("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z")}) {
        // Includes INT_MIN and negatives, so no room at all must still give a cut that ends on a
        // character boundary.
        for (const int Width : {INT_MIN, -1, 0, 1, 12, 18, 24, 30, 36}) {
            SCOPED_TRACE(testing::Message() << Wide << " " << Width);
            const AnsiString Cut = MinimizeText(Wide, C, Width);
            // A width wide enough for the whole text returns it unchanged, and there is nothing to
            // check.
            if (Cut == Wide) continue;
            ASSERT_TRUE(Cut.ends_with("...")) << Cut;
            const std::size_t Kept = Cut.size() - 3;
            EXPECT_TRUE(Wide.starts_with(Cut.substr(0, Kept)));
            // In UTF-8 a continuation byte has 10 as its top two bits, so masking with 0xC0 and
            // comparing with 0x80 rejects a cut that starts inside a character.
            EXPECT_NE(static_cast<unsigned char>(Wide[Kept]) & 0xC0, 0x80) << Cut;
            // When nothing at all is kept, "..." alone may be wider than the room; otherwise the
            // result must fit.
            EXPECT_TRUE(Kept == 0 || C->TextWidth(Cut) <= Width) << Cut;
        }
    }
    // A character a reader sees as one is kept whole however many code
    // points it takes: a flag (two regional indicators), a Hangul syllable
    // written in jamo, a Devanagari letter with its virama or vowel sign.
    const AnsiString Flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
    const AnsiString Jamo = "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB\xE1\x84\x80\xE1\x85\xAE"
                            "\xE1\x86\xA8\xE1\x84\x8B\xE1\x85\xA5";
    const AnsiString Devanagari = "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBF"
                                  "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBF";
    // Each text is tried at every width up to its full width.
    for (const AnsiString& Clustered : {Flag + Flag + Flag + Flag, Jamo + Jamo, Devanagari}) {
        for (int Width = 0; Width <= C->TextWidth(Clustered); ++Width) {
            SCOPED_TRACE(testing::Message() << Clustered << " " << Width);
            const AnsiString Cut = MinimizeText(Clustered, C, Width);
            if (Cut == Clustered) continue;
            // Kept is the byte count before the "..."; Rest is the part that was dropped.
            const std::size_t Kept = Cut.size() - 3;
            const AnsiString Rest = Clustered.substr(Kept);
            // The flag text repeats one flag, so a cut that keeps whole flags keeps a multiple of
            // its byte length.
            if (Clustered.starts_with(Flag)) EXPECT_EQ(Kept % Flag.size(), 0u) << Cut;
            // A vowel or final jamo (U+1161 to U+11FF), a virama (U+094D)
            // or a vowel sign (U+093F) never begins a character.
            const auto Lead = static_cast<unsigned char>(Rest[1]);
            EXPECT_FALSE(Rest.starts_with("\xE1") &&
                         (Lead == 0x86 || (Lead == 0x85 && static_cast<unsigned char>(Rest[2]) >= 0xA1)))
                << Cut;
            // The dropped part must not start with the virama or the vowel sign, which would mean
            // a cut inside the letter.
            EXPECT_FALSE(Rest.starts_with("\xE0\xA5\x8D") || Rest.starts_with("\xE0\xA4\xBF")) << Cut;
        }
    }

    // A text of a million characters is shortened as a short one is, to
    // the longest start that fits with its "...", without being measured
    // once for each of its characters.
    const AnsiString Long(1000000, 'W');
    // The million-character case uses the same width as the short text, so its result is tied to
    // the same rule.
    const AnsiString Cut = MinimizeText(Long, C, Narrow);
    ASSERT_TRUE(Cut.ends_with("...")) << Cut;
    EXPECT_LE(C->TextWidth(Cut), Narrow);
    // One character more than was kept, plus "...", must overflow, so the cut is the longest that
    // fits.
    EXPECT_GT(C->TextWidth(Long.substr(0, Cut.size() - 2) + "..."), Narrow);
}

// A shortened text ends between two characters as a reader sees them: an
// accent written apart, a Hangul syllable of conjoining letters, an emoji
// with its tone, selector or joined emoji and a flag's pair stay whole.
TEST_F(DrawUtil, MinimizeTextKeepsEveryCharacterWhole) {
    // Only the canvas's text measurement is used.
    auto Bitmap = Filled(4, 4, clWhite);
    TCanvas* C = Bitmap->Canvas();
    // Starts lists each byte offset at which a character, as a reader sees it, begins; the cut's
    // kept length must be one of them.
    struct Case {
        const char* Name;
        AnsiString Text;
        std::vector<std::size_t> Starts; // byte offsets where a character starts
    };
    const Case cases[] = {
        {"decomposed accents", "e\xCC\x81" "e\xCC\x81" "e\xCC\x81" "E\xCC\x81\xCC\xA3", {0, 3, 6, 9}},
        {"Hebrew points", "שָׁלוֹם", {0, 6, 8, 12}},
        {"Arabic vowel marks", "كَتَبَ", {0, 4, 8}},
        {"Hangul letters", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8\xE1\x84\x80\xE1\x85\xA1", {0, 9}},
        {"joined emoji", "👨‍👩‍👧👨‍👩‍👧", {0, 18}},
        {"flags", "🇬🇷🇩🇪🇯🇵", {0, 8, 16}},
        {"tones and selectors", "👍🏽❤️👍🏽", {0, 8, 14}},
    };
    for (const Case& c : cases) {
        // Every width from 0 to the full width, so each possible cut point is reached.
        for (int Width = 0; Width <= C->TextWidth(c.Text); ++Width) {
            SCOPED_TRACE(testing::Message() << c.Name << " " << Width);
            const AnsiString Cut = MinimizeText(c.Text, C, Width);
            if (Cut == c.Text) continue;
            ASSERT_TRUE(Cut.ends_with("...")) << Cut;
            const std::size_t Kept = Cut.size() - 3;
            EXPECT_TRUE(c.Text.starts_with(Cut.substr(0, Kept)));
            // The kept byte count must be one of the listed character starts.
            EXPECT_NE(std::find(c.Starts.begin(), c.Starts.end(), Kept), c.Starts.end()) << Cut;
        }
    }
}

TEST_F(DrawUtil, RotatedFontCopiesTheFontWithTheEscapement) {
    // Face, height, pitch and charset are set, so each log-font field can be compared.
    TFont Plain;
    Plain.SetName("Liberation Sans");
    Plain.SetHeight(-13);
    Plain.SetPitch(fpVariable);
    Plain.SetCharset(ANSI_CHARSET);
    TLogFont Expected;
    Expected.lfHeight = -13;
    // The escapement is the angle in tenths of a degree: 45 gives 450.
    Expected.lfEscapement = 450;
    // A style without bold gives weight 400.
    Expected.lfWeight = 400;
    Expected.lfCharSet = ANSI_CHARSET;
    // Variable pitch maps to 2.
    Expected.lfPitchAndFamily = 2;
    Expected.lfFaceName = "Liberation Sans";
    // TLogFont is compared as a whole, so any field not set above must match its default value.
    EXPECT_EQ(CreateRotatedFont(&Plain, 45), Expected);

    TFont Styled;
    Styled.SetName("Default");
    Styled.SetStyle({fsBold, fsItalic, fsUnderline, fsStrikeOut});
    Styled.SetPitch(fpFixed);
    const TLogFont Rotated = CreateRotatedFont(&Styled, -90);
    // −90 degrees gives −900, so the sign is kept.
    EXPECT_EQ(Rotated.lfEscapement, -900);
    // Bold gives weight 700.
    EXPECT_EQ(Rotated.lfWeight, 700);
    EXPECT_TRUE(Rotated.lfItalic && Rotated.lfUnderline && Rotated.lfStrikeOut);
    // Fixed pitch maps to 1.
    EXPECT_EQ(Rotated.lfPitchAndFamily, 1);
    // The face name "Default" is replaced by the name a default-constructed TFont has.
    EXPECT_EQ(Rotated.lfFaceName, TFont().Name());

    // Angles whose tenths pass the int range keep their turn within a circle.
    const struct {
        int Angle;
        // Worked ends: INT_MAX / 10 = 214748364, whose tenths, 2147483640, still fit, so it is not
        // reduced. INT_MAX % 360 = 127 gives 1270. C++ remainder keeps the dividend's sign, so
        // INT_MIN % 360 = −128 gives −1280.
        int Escapement;
    } Ends[] = {{INT_MAX / 10, INT_MAX / 10 * 10},
                {INT_MAX, INT_MAX % 360 * 10},
                {INT_MIN, INT_MIN % 360 * 10}};
    for (const auto& E : Ends)
        EXPECT_EQ(CreateRotatedFont(&Plain, E.Angle).lfEscapement, E.Escapement) << E.Angle;
}

} // namespace

// Bitmap and drawing helpers read back pixel by pixel.





using namespace formstore;
using testing_support::Filled;

namespace {

// Initializes Application once, before any test in the program runs, for the tests that have no
// fixture of their own.
struct ApplicationUp : ::testing::Environment {
    void SetUp() override { Application->Initialize(); }
};
// Registered during static initialization; AddGlobalTestEnvironment takes ownership of the object,
// and the pointer is kept only so the call runs.
[[maybe_unused]] auto* const Up = ::testing::AddGlobalTestEnvironment(new ApplicationUp);

// Builds a grey from one level used for all three channels.
TColor GreyLevel(int Level) { return RGB(Level, Level, Level); }

// The colour of every row (or column) along the gradient's run, read in
// the middle of the other axis.
std::vector<TColor> Along(TBitmap* B, bool Vertical, int From, int To, int At) {
    // From to To is half-open; At is the fixed coordinate on the other axis.
    std::vector<TColor> Result;
    for (int I = From; I < To; ++I)
        Result.push_back(Vertical ? B->Canvas()->Pixels(At, I) : B->Canvas()->Pixels(I, At));
    return Result;
}

} // namespace

TEST(Drawing, GradientBandsRemainderAndDirections) {
    struct Case {
        TFillDirection Direction;
        TColor Start, End;
        // Rows or columns 2 through 11, the ten pixels of Rect(2, 2, 12, 12) along the run.
        std::vector<TColor> Expected; // rows/columns 2..11 of a 10-pixel run
    };
    const TColor B = clBlack, W = clWhite;
    // Worked rounding: 0 to 100 in 4 colours steps 100 / 3 = 33.3, so the levels are 0, 33, 66.7
    // rounded to 67, and 100.
    const std::vector<Case> Cases = {
        {fdTopToBottom, B, W, {GreyLevel(0), GreyLevel(0), GreyLevel(85), GreyLevel(85), GreyLevel(170), GreyLevel(170), W, W, W, W}},
        {fdLeftToRight, B, W, {GreyLevel(0), GreyLevel(0), GreyLevel(85), GreyLevel(85), GreyLevel(170), GreyLevel(170), W, W, W, W}},
        // Reversed runs start from the end colour and leave the start colour over.
        {fdBottomToTop, B, W, {W, W, GreyLevel(170), GreyLevel(170), GreyLevel(85), GreyLevel(85), B, B, B, B}},
        {fdRightToLeft, B, W, {W, W, GreyLevel(170), GreyLevel(170), GreyLevel(85), GreyLevel(85), B, B, B, B}},
        // Steps are rounded to the nearest level: 0, 33, 67, 100.
        {fdTopToBottom, B, GreyLevel(100), {GreyLevel(0), GreyLevel(0), GreyLevel(33), GreyLevel(33), GreyLevel(67), GreyLevel(67), GreyLevel(100), GreyLevel(100), GreyLevel(100), GreyLevel(100)}},
        {fdBottomToTop, B, GreyLevel(100), {GreyLevel(100), GreyLevel(100), GreyLevel(67), GreyLevel(67), GreyLevel(33), GreyLevel(33), GreyLevel(0), GreyLevel(0), GreyLevel(0), GreyLevel(0)}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(static_cast<int>(C.Direction));
        // 14 × 14 red around a 10 × 10 area starting at 2 leaves a red ring at 0–1 and 12–13.
        auto Bmp = Filled(14, 14, clRed);
        const bool Vertical = C.Direction == fdTopToBottom || C.Direction == fdBottomToTop;
        GradientFillRect(Bmp->Canvas(), Rect(2, 2, 12, 12), C.Start, C.End, C.Direction, 4);
        // Reads along column or row 5, inside the filled area.
        EXPECT_EQ(Along(Bmp.get(), Vertical, 2, 12, 5), C.Expected);
        // Nothing outside the rectangle.
        for (int I = 0; I < 14; ++I) {
            // Row and column 1 lie just before the area, and 12 just after it, since Right and
            // Bottom are exclusive.
            EXPECT_EQ(Bmp->Canvas()->Pixels(I, 1), clRed);
            EXPECT_EQ(Bmp->Canvas()->Pixels(I, 12), clRed);
            EXPECT_EQ(Bmp->Canvas()->Pixels(1, I), clRed);
            EXPECT_EQ(Bmp->Canvas()->Pixels(12, I), clRed);
        }
    }
}

TEST(Drawing, GradientOneColourEmptyRectAndSystemColours) {
    auto Bmp = Filled(10, 10, clRed);
    // One colour: the whole area is blue.
    GradientFillRect(Bmp->Canvas(), Rect(0, 0, 10, 10), clBlue, clWhite, fdTopToBottom, 1);
    EXPECT_EQ(Bmp->Canvas()->Pixels(5, 9), clBlue);
    // Zero-width and zero-height rectangles paint nothing, so the grid stays all blue even though
    // lime is asked for.
    GradientFillRect(Bmp->Canvas(), Rect(3, 3, 3, 8), clLime, clLime, fdTopToBottom, 4);
    GradientFillRect(Bmp->Canvas(), Rect(3, 3, 8, 3), clLime, clLime, fdTopToBottom, 4);
    for (int Y = 0; Y < 10; ++Y)
        for (int X = 0; X < 10; ++X) ASSERT_EQ(Bmp->Canvas()->Pixels(X, Y), clBlue);
    // System colours are resolved first.
    GradientFillRect(Bmp->Canvas(), Rect(0, 0, 10, 10), clBtnFace, clBtnFace, fdTopToBottom, 2);
    // clBtnFace is resolved to its RGB value before the bands are worked out.
    EXPECT_EQ(Bmp->Canvas()->Pixels(5, 5), ColorToRGB(clBtnFace));
    // More colours than pixels: one band per pixel.
    GradientFillRect(Bmp->Canvas(), Rect(0, 0, 10, 3), clBlack, clWhite, fdTopToBottom, 200);
    // Three pixels in 200 colours gives one band a pixel: 0, 255 / 2 = 127.5 rounded to 128, and
    // 255.
    EXPECT_EQ(Along(Bmp.get(), true, 0, 3, 0), (std::vector<TColor>{GreyLevel(0), GreyLevel(128), GreyLevel(255)}));
}

TEST(Drawing, AssignBitmapCellCutsRowMajorCells) {
    // A 4 x 2 strip of 3 x 2 cells, each cell its own colour.
    const TColor Colours[8] = {clRed, clLime, clBlue, clYellow, clAqua, clFuchsia, clNavy, clMaroon};
    auto Strip = Filled(12, 4, clWhite);
    for (int I = 0; I < 8; ++I) {
        Strip->Canvas()->Brush()->SetColor(Colours[I]);
        Strip->Canvas()->FillRect(Rect((I % 4) * 3, (I / 4) * 2, (I % 4) * 3 + 3, (I / 4) * 2 + 2));
    }
    // Navy, cell 6's colour, is set as transparent so the cell can be seen to copy the setting.
    Strip->SetTransparentColor(clNavy);
    Strip->SetTransparent(true);
    struct Case { int Cols, Rows, Index; TColor Expected; int W, H; };
    // Worked cells: index 5 is row 1, column 1, fuchsia. Index −3 counts as 0. {4, 0, 2} gives 3 ×
    // 4 cells, because a row count of 0 becomes 1, and index 2 starts at x 6 in the blue cell.
    const Case Cases[] = {
        {4, 2, 5, clFuchsia, 3, 2},
        {4, 2, 0, clRed, 3, 2},
        {4, 2, -3, clRed, 3, 2},
        {4, 2, 7, clMaroon, 3, 2},
        {0, 0, 0, clRed, 12, 4},    // counts below 1 are 1: the whole source
        {4, 0, 2, clBlue, 3, 4},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Index);
        TBitmap Dest;
        // A fresh Dest for each case, so no size carries over.
        AssignBitmapCell(Strip.get(), &Dest, C.Cols, C.Rows, C.Index);
        ASSERT_EQ(Dest.Width(), C.W);
        ASSERT_EQ(Dest.Height(), C.H);
        EXPECT_EQ(Dest.Canvas()->Pixels(0, 0), C.Expected);
        // For 3-wide cells, (2, 1) is still inside the same coloured cell; for the whole 12-wide
        // source, (11, 1) lies in cell 3, yellow.
        EXPECT_EQ(Dest.Canvas()->Pixels(C.W - 1, 1), C.W == 3 ? C.Expected : clYellow);
        EXPECT_EQ(Dest.TransparentColor(), clNavy);
        EXPECT_TRUE(Dest.Transparent());
    }
    TBitmap Dest;
    // A null source leaves the destination empty.
    AssignBitmapCell(nullptr, &Dest, 4, 2, 1);
    EXPECT_TRUE(Dest.Empty());
    // A null destination returns without drawing.
    AssignBitmapCell(Strip.get(), nullptr, 4, 2, 1); // no crash
}

TEST(Drawing, TransparentDrawingLeavesOutTheMaskColour) {
    // Red with a lime centre pixel; bottom-left is red.
    auto Src = Filled(3, 3, clRed);
    // The bottom-left pixel stays red, which is the colour clDefault picks.
    Src->Canvas()->SetPixels(1, 1, clLime);
    struct Case { TColor Mask; TColor Corner, Centre; };
    // Each case gives the expected top-left (Corner) and centre pixels of the drawn source at (1,
    // 1), over a blue ground.
    const Case Cases[] = {
        {clRed, clBlue, clLime},      // red left out
        {clLime, clRed, clBlue},      // lime left out
        {clDefault, clBlue, clLime},  // the bottom-left pixel's colour
        {clNone, clRed, clLime},      // plain copy
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Mask);
        auto Dst = Filled(5, 5, clBlue);
        // Drawn at (1, 1), so source (0, 0) is target (1, 1) and the centre is (2, 2).
        DrawBitmapTransparent(Dst->Canvas(), 1, 1, Src.get(), C.Mask);
        EXPECT_EQ(Dst->Canvas()->Pixels(1, 1), C.Corner);
        EXPECT_EQ(Dst->Canvas()->Pixels(2, 2), C.Centre);
        // (0, 0) and (4, 4) lie outside the 3 × 3 footprint.
        EXPECT_EQ(Dst->Canvas()->Pixels(0, 0), clBlue);
        EXPECT_EQ(Dst->Canvas()->Pixels(4, 4), clBlue);
    }
    // Stretched: the 1-pixel centre becomes 2 x 2 in a 6 x 6 copy.
    auto Dst = Filled(8, 8, clBlue);
    // An empty source part, Rect(0, 0, 0, 0), means the whole 3 × 3 bitmap. Stretched to 6 × 6 at
    // (1, 1), each source pixel covers 2 × 2, so the lime centre fills (3..4, 3..4).
    StretchBitmapRectTransparent(Dst->Canvas(), 1, 1, 6, 6, Rect(0, 0, 0, 0), Src.get(), clRed);
    EXPECT_EQ(Dst->Canvas()->Pixels(3, 3), clLime);
    EXPECT_EQ(Dst->Canvas()->Pixels(4, 4), clLime);
    EXPECT_EQ(Dst->Canvas()->Pixels(1, 1), clBlue);
    EXPECT_EQ(Dst->Canvas()->Pixels(6, 6), clBlue);
    // A source part at its own size.
    auto Dst2 = Filled(4, 4, clBlue);
    // Source part Rect(1, 1, 3, 3) at its own 2 × 2 size at (0, 0): target (0, 0) takes lime from
    // (1, 1), target (1, 1) takes red from (2, 2), and (2, 2) is outside.
    DrawBitmapRectTransparent(Dst2->Canvas(), 0, 0, Rect(1, 1, 3, 3), Src.get(), clNone);
    EXPECT_EQ(Dst2->Canvas()->Pixels(0, 0), clLime);
    EXPECT_EQ(Dst2->Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(Dst2->Canvas()->Pixels(2, 2), clBlue);
    // Monochrome: white is always left out.
    auto Mono = Filled(2, 1, clWhite);
    Mono->Canvas()->SetPixels(1, 0, clBlack);
    // A monochrome bitmap leaves its white out even though clBlack is asked, so only its black
    // pixel is drawn.
    Mono->SetMonochrome(true);
    auto Dst3 = Filled(2, 1, clBlue);
    DrawBitmapTransparent(Dst3->Canvas(), 0, 0, Mono.get(), clBlack);
    EXPECT_EQ(Dst3->Canvas()->Pixels(0, 0), clBlue);
    EXPECT_EQ(Dst3->Canvas()->Pixels(1, 0), clBlack);
}

TEST(Drawing, AverageCharSizeRotatedFontAndPaletteColor) {
    TBitmap B;
    B.SetSize(10, 10);
    TCanvas* C = B.Canvas();
    const AnsiString Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // GetAveCharSize measures the 52 ASCII letters on the canvas.
    const TPoint P = GetAveCharSize(C);
    // Integer division, so the average width is truncated.
    EXPECT_EQ(P.X, C->TextWidth(Letters) / 52);
    EXPECT_EQ(P.Y, C->TextHeight(Letters));

    TFont F;
    F.SetName("Courier New");
    F.SetHeight(-13);
    F.SetStyle(TFontStyles{fsBold, fsUnderline});
    F.SetPitch(fpFixed);
    F.SetCharset(ANSI_CHARSET);
    // 90 degrees gives 900 tenths; weight, underline and charset come from F.
    TLogFont L = CreateRotatedFont(&F, 90);
    EXPECT_EQ(L.lfHeight, -13);
    EXPECT_EQ(L.lfWidth, 0);
    EXPECT_EQ(L.lfEscapement, 900);
    EXPECT_EQ(L.lfOrientation, 0);
    EXPECT_EQ(L.lfWeight, 700);
    EXPECT_FALSE(L.lfItalic);
    EXPECT_TRUE(L.lfUnderline);
    EXPECT_FALSE(L.lfStrikeOut);
    EXPECT_EQ(L.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(L.lfFaceName, "Courier New");
    // Fixed pitch maps to 1.
    EXPECT_EQ(L.lfPitchAndFamily, 1);
    F.SetStyle(TFontStyles{fsItalic, fsStrikeOut});
    F.SetPitch(fpVariable);
    // The style and pitch are changed on the same font, so the second call sees the new values.
    L = CreateRotatedFont(&F, -45);
    EXPECT_EQ(L.lfEscapement, -450);
    EXPECT_EQ(L.lfWeight, 400);
    EXPECT_TRUE(L.lfItalic);
    EXPECT_TRUE(L.lfStrikeOut);
    EXPECT_EQ(L.lfPitchAndFamily, 2);
    // Default pitch maps to 0.
    F.SetPitch(fpDefault);
    F.SetName("Default");
    L = CreateRotatedFont(&F, 0);
    EXPECT_EQ(L.lfPitchAndFamily, 0);
    // The face name "Default" is replaced by a real, non-empty name.
    EXPECT_NE(L.lfFaceName, "Default");
    EXPECT_FALSE(L.lfFaceName.empty());

    // PaletteColor sets the high byte to 0x02 over the RGB value: RGB(1, 2, 3) becomes 0x02030201.
    EXPECT_EQ(PaletteColor(RGB(1, 2, 3)), RGB(1, 2, 3) | 0x02000000);
    // A system colour is resolved to its RGB value before the high byte is set.
    EXPECT_EQ(PaletteColor(clBtnFace), ColorToRGB(clBtnFace) | 0x02000000);
}

namespace {

// A local named control type used as the drawing surface of the CellDrawingInk fixture.
class TInkSurface : public TCustomControl {
public:
    explicit TInkSurface(TComponent* AOwner) : TCustomControl(AOwner) {}
};

// Builds a shown 300 × 200 form holding a 200 × 150 surface painted white with black text, and
// helpers that locate dark pixels on it.
struct CellDrawingInk : ::testing::Test {
    void SetUp() override {
        // The form is owned by the fixture and freed with it at teardown.
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        // Owned by Form as its component owner, so the raw pointer is not deleted here.
        Surface = new TInkSurface(Form.get());
        Surface->SetParent(Form.get());
        Surface->SetBounds(0, 0, 200, 150);
        // The form is shown first, and the surface's canvas is painted afterwards.
        Form->Show();
        Surface->Canvas()->Brush()->SetColor(clWhite);
        Surface->Canvas()->FillRect(Rect(0, 0, 200, 150));
        Surface->Canvas()->Font()->SetColor(clBlack);
    }
    // Rows of the cell holding a dark pixel.
    std::vector<int> InkRows(const TRect& R) {
        // Treats white and yellow as background, so a yellow cell fill is not counted as ink.
        std::vector<int> Rows;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                if (Surface->Canvas()->Pixels(X, Y) != clWhite && Surface->Canvas()->Pixels(X, Y) != clYellow) {
                    // Stops after the first dark pixel of a row, so each row is listed once.
                    Rows.push_back(Y);
                    break;
                }
        return Rows;
    }
    TRect InkBox(const TRect& R) {
        // Starts inverted, so an area without ink returns Left > Right and Top > Bottom. Right and
        // Bottom then hold the last inked pixel, inclusive, unlike TRect's usual exclusive edges.
        TRect Box{R.Right, R.Bottom, R.Left - 1, R.Top - 1};
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X) {
                const TColor C = Surface->Canvas()->Pixels(X, Y);
                // Background colours are skipped, so only glyph pixels widen the box.
                if (C == clWhite || C == clYellow) continue;
                Box.Left = std::min(Box.Left, X);
                Box.Top = std::min(Box.Top, Y);
                Box.Right = std::max(Box.Right, X);
                Box.Bottom = std::max(Box.Bottom, Y);
            }
        return Box;
    }
    // Destroyed after each test, and the surface with it.
    std::unique_ptr<TForm> Form;
    TInkSurface* Surface = nullptr;
};

} // namespace

TEST_F(CellDrawingInk, CellTextPlacement) {
    // One line's height, used for the vertical expectations.
    const int H = Surface->Canvas()->TextHeight("W");
    // The width of "Ab", used for the horizontal expectations.
    const int TW = Surface->Canvas()->TextWidth("Ab");
    // ExpLeftMin and ExpLeftMax bound where the leftmost ink may start; Top is the top of the line
    // box.
    struct Case { TAlignment A; TVertAlignment V; int ExpLeftMin, ExpLeftMax; int Top; };
    // The cell spans x 20 to 120 and y 20 to 80, 60 high.
    const TRect R = Rect(20, 20, 120, 80);
    const int Height = 60;
    // Worked positions: left text starts at 20 + 2 with 2 pixels of glyph slack. Centred text is
    // placed in a layout area 100 − 1 − 2 = 97 wide, starting at 22. vaCenter puts the line at 20
    // + max(1, (60 − H) / 2), and vaBottomJustify at 20 + max(2, 60 − H).
    const Case Cases[] = {
        {taLeftJustify, vaTopJustify, 22, 24, 22},
        {taRightJustify, vaTopJustify, 120 - TW - 3, 120 - TW - 1, 22},
        // Centred text wraps, so it is centred in the area from dx to width - 1.
        {taCenter, vaTopJustify, 22 + (97 - TW) / 2 - 1, 22 + (97 - TW) / 2 + 2, 22},
        {taLeftJustify, vaCenter, 22, 24, 20 + std::max(1, (Height - H) / 2)},
        {taLeftJustify, vaBottomJustify, 22, 24, 20 + std::max(2, Height - H)},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(static_cast<int>(C.V));
        Surface->Canvas()->Brush()->SetColor(clWhite);
        // Draws into column 1, row 1 of the surface, each case over the last, so InkBox reads the
        // whole cell.
        DrawCellText(Surface, 1, 1, "Ab", R, C.A, C.V);
        const TRect Box = InkBox(R);
        EXPECT_GE(Box.Left, C.ExpLeftMin);
        EXPECT_LE(Box.Left, C.ExpLeftMax);
        // Ink starts within the line box drawn at Top.
        EXPECT_GE(Box.Top, C.Top);
        // Box.Bottom is the last inked row, inclusive, so it must fall before the line box's end.
        EXPECT_LT(Box.Bottom, C.Top + H);
    }
}

TEST_F(CellDrawingInk, CellBitmapIsCentred) {
    auto Pic = Filled(5, 3, clRed);
    // A 10 × 10 cell with a 5 × 3 picture: the offsets are (10 − 5) / 2 = 2 and (10 − 3) / 2 = 3,
    // so the picture covers x 12–16 and y 13–15.
    DrawCellBitmap(Surface, 0, 0, Pic.get(), Rect(10, 10, 20, 20));
    // (10 - 5) / 2 = 2, (10 - 3) / 2 = 3.
    EXPECT_EQ(Surface->Canvas()->Pixels(12, 13), clRed);
    // The picture's bottom-right pixel.
    EXPECT_EQ(Surface->Canvas()->Pixels(16, 15), clRed);
    // One pixel left of, and one right of, the picture stays white; the next checks do the same
    // above and below.
    EXPECT_EQ(Surface->Canvas()->Pixels(11, 13), clWhite);
    EXPECT_EQ(Surface->Canvas()->Pixels(17, 15), clWhite);
    EXPECT_EQ(Surface->Canvas()->Pixels(12, 12), clWhite);
    EXPECT_EQ(Surface->Canvas()->Pixels(12, 16), clWhite);
    // Larger than the cell: offsets rounded toward zero, (4 - 5) / 2 = 0.
    DrawCellBitmap(Surface, 0, 0, Pic.get(), Rect(50, 50, 54, 54));
    // A 4 × 4 cell and a 5-wide picture: the offsets truncate to 0, so the picture starts at the
    // cell's corner.
    EXPECT_EQ(Surface->Canvas()->Pixels(50, 50), clRed);
}

TEST(Drawing, IconsFromBitmapsAndBack) {
    auto Src = Filled(4, 4, clRed);
    Src->Canvas()->SetPixels(1, 1, clLime);
    // The red pixels become clear in the icon; the lime pixel stays opaque.
    auto Icon = CreateIconFromBitmap(Src.get(), clRed);
    ASSERT_EQ(Icon->Width(), 4);
    // Turning the icon back paints its clear pixels in the blue background and marks blue as the
    // transparent colour.
    auto Back = CreateBitmapFromIcon(Icon.get(), clBlue);
    ASSERT_EQ(Back->Width(), 4);
    EXPECT_EQ(Back->Canvas()->Pixels(0, 0), clBlue);  // clear pixel shows the background
    EXPECT_EQ(Back->Canvas()->Pixels(1, 1), clLime);
    EXPECT_EQ(Back->TransparentColor(), clBlue);
    EXPECT_TRUE(Back->Transparent());
    TBitmap Empty;
    // An empty bitmap cannot become an icon, and the call throws EInvalidGraphic.
    EXPECT_THROW(CreateIconFromBitmap(&Empty, clNone), EInvalidGraphic);
}

TEST_F(CellDrawingInk, WriteTextBreaksAtCarriageReturnAndAlignsWrappedLinesRight) {
    const int H = Surface->Canvas()->TextHeight("W");
    const TRect R = Rect(10, 10, 110, 90);
    Surface->Canvas()->Brush()->SetColor(clWhite);
    // No wrap, yet the CR LF still starts a second line.
    WriteText(Surface->Canvas(), R, 2, 2, "Ab\r\nCd", taLeftJustify, false);
    const auto Rows = InkRows(R);
    ASSERT_FALSE(Rows.empty());
    // Ink spans at least one line height, so the text was drawn on two lines.
    EXPECT_GE(Rows.back() - Rows.front(), H); // two lines, not one

    const TRect Q = Rect(120, 10, 190, 90);
    // Wrapped and right-aligned: each line ends at the layout area's right edge, one pixel inside
    // the cell.
    WriteText(Surface->Canvas(), Q, 2, 2, "Ab\r\nCd", taRightJustify, true);
    // InkBox's Right is inclusive, so it is compared directly against Q.Right − 1.
    const TRect Box = InkBox(Q);
    // Laid out in (dx, dy, width - 1, height - 1): the right edge one pixel in.
    EXPECT_LT(Box.Right, Q.Right - 1);
    EXPECT_GT(Box.Right, Q.Right - 6);
    // The lines must lie well to the right of the cell's left edge, as right alignment requires.
    EXPECT_GT(Box.Left, Q.Left + 30);
}

TEST(Drawing, EdgeInputsOfGradientTransparencyAndCells) {
    // An inverted rectangle is empty; no colours at all fills with the start.
    auto Bmp = Filled(10, 10, clRed);
    // Left and Top past Right and Bottom make the rectangle empty, so nothing is painted.
    GradientFillRect(Bmp->Canvas(), Rect(8, 8, 3, 3), clLime, clLime, fdTopToBottom, 4);
    EXPECT_EQ(Bmp->Canvas()->Pixels(5, 5), clRed);
    // A colour count of 0 fills with the start colour, as 1 does; right-to-left does not change
    // that.
    GradientFillRect(Bmp->Canvas(), Rect(0, 0, 10, 10), clLime, clBlue, fdRightToLeft, 0);
    EXPECT_EQ(Bmp->Canvas()->Pixels(9, 9), clLime);

    // clDefault is the bottom-left pixel even when the bitmap keeps a set colour.
    auto Src = Filled(3, 3, clRed);
    Src->Canvas()->SetPixels(1, 1, clLime);
    // The bitmap's own transparent colour, lime, is ignored when clDefault is passed.
    Src->SetTransparentColor(clLime);
    auto Dst = Filled(3, 3, clBlue);
    // clDefault takes the bottom-left pixel, red, so the red ground is left out and the lime
    // centre is drawn.
    DrawBitmapTransparent(Dst->Canvas(), 0, 0, Src.get(), clDefault);
    EXPECT_EQ(Dst->Canvas()->Pixels(0, 0), clBlue);
    EXPECT_EQ(Dst->Canvas()->Pixels(1, 1), clLime);

    // Another graphic is drawn at the cell's negative offset on silver.
    auto Strip = Filled(8, 4, clRed);
    Strip->Canvas()->Brush()->SetColor(clLime);
    Strip->Canvas()->FillRect(Rect(4, 0, 8, 4));
    Strip->Canvas()->SetPixels(5, 1, clBlack);
    // The black pixel becomes clear in the icon.
    auto Icon = CreateIconFromBitmap(Strip.get(), clBlack);
    TBitmap Cell;
    // Two columns and one row of an 8 × 4 icon give 4 × 4 cells. Cell 1 is the icon drawn at x
    // offset −4 on a silver ground.
    AssignBitmapCell(Icon.get(), &Cell, 2, 1, 1);
    ASSERT_EQ(Cell.Width(), 4);
    ASSERT_EQ(Cell.Height(), 4);
    // Cell (0, 0) is the icon's (4, 0), lime.
    EXPECT_EQ(Cell.Canvas()->Pixels(0, 0), clLime);
    // Cell (1, 1) is the icon's (5, 1), the clear pixel, so the silver ground (0xC0C0C0) shows.
    EXPECT_EQ(Cell.Canvas()->Pixels(1, 1), static_cast<TColor>(0xC0C0C0));
    EXPECT_EQ(Cell.Transparent(), Icon->Transparent());
}

TEST_F(CellDrawingInk, MinimizeTextFirstStepAndCellFill) {
    TCanvas* C = Surface->Canvas();
    // Shortening steps from length - 2 characters down, each with "...".
    const AnsiString Text = "abcdefghWWWWW";
    // Text length in characters; the text is ASCII, so bytes and characters agree.
    const int Len = static_cast<int>(Text.size());
    // One width past the full width, so the unchanged case is covered as well.
    for (int W = 0; W <= C->TextWidth(Text) + 1; ++W) {
        AnsiString Expected = Text;
        // Reproduces the rule: the first attempt keeps length − 2 characters plus "...", each
        // further attempt keeps one fewer, and the loop stops at the first that fits. For
        // "abcdefghWWWWW" (13 characters) it tries 11 characters first, then 10, and so on down to
        // "..." alone.
        for (int I = 1; I <= Len && C->TextWidth(Expected) > W; ++I)
            Expected = Text.substr(0, std::max(0, Len - I - 1)) + "...";
        EXPECT_EQ(MinimizeText(Text, C, W), Expected) << W;
    }

    const TRect R = Rect(10, 10, 80, 40);
    // The brush colour DrawCellText fills the cell with.
    C->Brush()->SetColor(clYellow);
    // The whole cell, 10..80 by 10..40, is filled yellow behind the text.
    DrawCellText(Surface, 1, 1, "Ab", R, taLeftJustify, vaTopJustify);
    EXPECT_EQ(C->Pixels(10, 10), clYellow);
    EXPECT_EQ(C->Pixels(79, 39), clYellow);
    // (80, 39) and (79, 40) lie just past the exclusive edges and keep the surface's white.
    EXPECT_EQ(C->Pixels(80, 39), clWhite);
    EXPECT_EQ(C->Pixels(79, 40), clWhite);
}

TEST(Drawing, MirroredCanvasKeepsTextOnTheSideItIsAlignedToAsSeen) {
    // Which side of a 100-pixel cell the ink lands on, as seen.
    struct Case { int Mirror; TAlignment Align; bool Rtl; bool Wrap; bool SeenLeft; };
    // SeenLeft is where the ink must appear once the mirror is undone. A mirrored canvas keeps the
    // side as seen for left-to-right text, right-to-left text swaps it, and with no mirror the
    // right-to-left flag does not change the side.
    const Case Cases[] = {
        {100, taLeftJustify, false, false, true},
        {100, taRightJustify, false, false, false},
        {100, taLeftJustify, true, false, false},
        {100, taRightJustify, true, false, true},
        {100, taLeftJustify, false, true, true},
        {100, taRightJustify, false, true, false},
        {100, taLeftJustify, true, true, false},
        {100, taRightJustify, true, true, true},
        {0, taLeftJustify, true, false, true},
        {0, taRightJustify, true, true, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(::testing::Message() << "mirror " << C.Mirror << " align "
                                          << static_cast<int>(C.Align) << " rtl " << C.Rtl
                                          << " wrap " << C.Wrap);
        auto Bmp = Filled(100, 20, clWhite);
        TCanvas* Cv = Bmp->Canvas();
        // Mirror width 0 turns mirroring off for the last two cases.
        Cv->SetMirrorWidth(C.Mirror);
        Cv->Font()->SetColor(clBlack);
        Cv->Brush()->SetColor(clWhite);
        // The eighth argument asks for right-to-left reading.
        WriteText(Cv, Rect(0, 0, 100, 20), 2, 2, "Ab", C.Align, C.Wrap, C.Rtl);
        // Reset before the scan, so pixels are read in stored order.
        Cv->SetMirrorWidth(0);
        int MinX = 100, MaxX = -1;
        for (int Y = 0; Y < 20; ++Y)
            for (int X = 0; X < 100; ++X)
                if (Cv->Pixels(X, Y) != clWhite) {
                    MinX = std::min(MinX, X);
                    MaxX = std::max(MaxX, X);
                }
        // Makes sure some ink was drawn before judging its side.
        ASSERT_GE(MaxX, 0);
        // 50 is the middle of the 100-pixel cell; the ink must lie wholly on one side of it.
        if (C.SeenLeft)
            EXPECT_LT(MaxX, 50) << MinX << ".." << MaxX;
        else
            EXPECT_GT(MinX, 50) << MinX << ".." << MaxX;
    }
}

TEST(Drawing, DrawingLeavesTheSourceAndTheBrushAlone) {
    auto Src = Filled(3, 3, clRed);
    int Changes = 0;
    // Counts any change notice from the source bitmap or its canvas; drawing from it must raise
    // none.
    Src->OnChange = [&](TObject*) { ++Changes; };
    Src->Canvas()->OnChange = [&](TObject*) { ++Changes; };
    auto Dst = Filled(6, 6, clBlue);
    Dst->Canvas()->Brush()->SetColor(clYellow);
    Dst->Canvas()->Brush()->SetStyle(bsClear);
    // Draws with a listed colour, with clDefault and with clNone, so each transparency path reads
    // the source.
    for (TColor Mask : {clRed, clDefault, clNone}) DrawBitmapTransparent(Dst->Canvas(), 0, 0, Src.get(), Mask);
    StretchBitmapRectTransparent(Dst->Canvas(), 0, 0, 6, 6, Rect(0, 0, 2, 2), Src.get(), clLime);
    EXPECT_EQ(Changes, 0);
    // Any canvas locks taken on the source during drawing have been released.
    EXPECT_EQ(Src->Canvas()->LockCount(), 0);
    GradientFillRect(Dst->Canvas(), Rect(0, 0, 6, 6), clBlack, clWhite, fdLeftToRight, 3);
    EXPECT_EQ(Dst->Canvas()->Brush()->Color(), clYellow);
    // A clear brush style, and not just the colour, survives the gradient.
    EXPECT_EQ(Dst->Canvas()->Brush()->Style(), bsClear);

    // Cells past the end or narrower than a pixel do no harm.
    TBitmap Cell;
    // Index 50 is far past the four 1 × 1 cells of a 3 × 3 source split two by two.
    AssignBitmapCell(Src.get(), &Cell, 2, 2, 50);
    // Five columns of a 3-pixel-wide source give cells 3 / 5 = 0 pixels wide.
    AssignBitmapCell(Src.get(), &Cell, 5, 5, 3);
    // Either outcome is accepted: an empty bitmap or one with a zero size.
    EXPECT_TRUE(Cell.Empty() || Cell.Width() == 0 || Cell.Height() == 0);
}

TEST(Drawing, DisabledAndIconTransparencyFromTheBitmapsOwnColour) {
    // Lime with a red pixel, and the transparent colour set to lime.
    auto Src = Filled(4, 4, clLime);
    Src->Canvas()->SetPixels(1, 1, clRed);
    Src->SetTransparentColor(clLime);
    // With clDefault, the red pixel becomes shadow and the lime ground becomes background.
    auto D = CreateDisabledBitmapEx(Src.get(), clDefault, clSilver, clWhite, clGray, false);
    EXPECT_EQ(D->Canvas()->Pixels(1, 1), clGray);
    EXPECT_EQ(D->Canvas()->Pixels(0, 0), clSilver);

    // A monochrome source: its white is the background.
    auto Mono = Filled(3, 3, clWhite);
    Mono->Canvas()->SetPixels(1, 1, clBlack);
    // Made monochrome after painting, so its white pixels are the background.
    Mono->SetMonochrome(true);
    // White is treated as background, so only the black pixel becomes shadow.
    auto M = CreateDisabledBitmapEx(Mono.get(), clWhite, clSilver, clWhite, clGray, false);
    EXPECT_EQ(M->Canvas()->Pixels(1, 1), clGray);
    EXPECT_EQ(M->Canvas()->Pixels(0, 0), clSilver);

    struct Case { TColor Mask; bool CornerClear; };
    // The bottom-left pixel is lime, so clDefault and clLime clear the same corner; clNone clears
    // nothing.
    for (const Case C : {Case{clDefault, true}, Case{clNone, false}, Case{clLime, true}}) {
        SCOPED_TRACE(C.Mask);
        auto Icon = CreateIconFromBitmap(Src.get(), C.Mask);
        // Converted back over blue, so a clear corner shows blue and an opaque one keeps lime.
        auto Back = CreateBitmapFromIcon(Icon.get(), clBlue);
        EXPECT_EQ(Back->Canvas()->Pixels(0, 0), C.CornerClear ? clBlue : clLime);
        EXPECT_EQ(Back->Canvas()->Pixels(1, 1), clRed);
    }
}

TEST(Drawing, WrappedTextWithAClearBrushKeepsTheCellsBackground) {
    // A first cell leaves its picture in the composing bitmap.
    auto First = Filled(60, 30, clWhite);
    First->Canvas()->Font()->SetColor(clBlack);
    First->Canvas()->Brush()->SetColor(clYellow);
    // Draws wrapped text on a yellow fill first, so any yellow or black carried into the next
    // drawing would show.
    WriteText(First->Canvas(), Rect(0, 0, 60, 30), 2, 2, "Stale text", taLeftJustify, true);
    // A cell drawn without a brush shows its own background behind the text.
    auto Second = Filled(60, 30, clBlue);
    Second->Canvas()->Font()->SetColor(clWhite);
    // A clear brush: the cell is not filled, and the blue ground stays behind the text.
    Second->Canvas()->Brush()->SetStyle(bsClear);
    // Empty text, wrapped, must draw nothing.
    WriteText(Second->Canvas(), Rect(0, 0, 60, 30), 2, 2, "", taLeftJustify, true);
    WriteText(Second->Canvas(), Rect(0, 0, 60, 30), 2, 2, "WW", taRightJustify, true);
    // Blue is the ground, Other counts yellow or black pixels, and Ink counts pixels that are
    // neither.
    int Blue = 0, Ink = 0, Other = 0;
    for (int Y = 0; Y < 30; ++Y)
        for (int X = 0; X < 60; ++X) {
            const TColor C = Second->Canvas()->Pixels(X, Y);
            if (C == clBlue) ++Blue;
            else if (C == clYellow || C == clBlack) ++Other;
            else ++Ink; // white text, smoothed into the blue
        }
    // No yellow or black may appear, so nothing from the first drawing reached the second.
    EXPECT_EQ(Other, 0);
    EXPECT_GT(Ink, 0);
    // More than half the cell stays blue, so the clear brush did not fill it.
    EXPECT_GT(Blue, 60 * 30 / 2);
}

// Drawing utilities read through their public calls: gradients, patterns,
// hatching, transparent and embossed bitmaps, cell text and bitmaps, text
// shortening, rotated fonts, cursors and library registration.





using namespace formstore;

namespace {

using testing_support::Filled;

// Builds an equal-channel grey from one level.
TColor GreyOf(int V) { return RGB(V, V, V); }

// The colour of every row (or column) of a one-pixel-wide strip.
std::vector<TColor> Strip(TBitmap* B, bool Vertical) {
    // Reads every pixel along the strip at coordinate 1 on the other axis, including the red
    // border pixel at each end.
    std::vector<TColor> Out;
    // The full length of the bitmap, not just the filled part.
    const int N = Vertical ? B->Height() : B->Width();
    for (int I = 0; I < N; ++I)
        Out.push_back(Vertical ? B->Canvas()->Pixels(1, I) : B->Canvas()->Pixels(I, 1));
    return Out;
}

} // namespace

TEST(Drawing, GradientBandsRoundingRemainderAndDirections) {
    const TColor W = clWhite, K = clBlack;
    struct Case {
        const char* Name;
        TColor Start, End;
        TFillDirection Dir;
        int Colors, Extent;
        std::vector<TColor> Expected; // pixels 1 .. Extent of a 12-pixel strip
    };
    // Worked cases: 0 to 40 over 5 pixels in 200 colours gives one band a pixel at steps of 40 / 4
    // = 10. One pixel in 2 colours gives 1 / 2 = 0 pixels a band, so the single pixel is leftover:
    // the end colour top-down, the start colour bottom-up.
    const std::vector<Case> Cases = {
        {"four bands top down", K, W, fdTopToBottom, 4, 10,
         {K, K, GreyOf(85), GreyOf(85), GreyOf(170), GreyOf(170), W, W, W, W}},
        {"bottom up starts from the end colour", K, W, fdBottomToTop, 4, 10,
         {W, W, GreyOf(170), GreyOf(170), GreyOf(85), GreyOf(85), K, K, K, K}},
        {"left to right", K, W, fdLeftToRight, 4, 10,
         {K, K, GreyOf(85), GreyOf(85), GreyOf(170), GreyOf(170), W, W, W, W}},
        {"right to left", K, W, fdRightToLeft, 4, 10,
         {W, W, GreyOf(170), GreyOf(170), GreyOf(85), GreyOf(85), K, K, K, K}},
        {"channel steps rounded to nearest", K, GreyOf(100), fdTopToBottom, 4, 8,
         {K, K, GreyOf(33), GreyOf(33), GreyOf(67), GreyOf(67), GreyOf(100), GreyOf(100)}},
        {"more colours than pixels: one pixel a band", K, GreyOf(40), fdTopToBottom, 200, 5,
         {K, GreyOf(10), GreyOf(20), GreyOf(30), GreyOf(40)}},
        {"one pixel, two colours: no band, remainder in the end colour", K, W, fdTopToBottom, 2, 1,
         {W}},
        {"one pixel reversed: remainder in the start colour", K, W, fdBottomToTop, 2, 1, {K}},
        {"one colour fills with the start colour", GreyOf(50), W, fdTopToBottom, 1, 3,
         {GreyOf(50), GreyOf(50), GreyOf(50)}},
        {"system colours are resolved", clBtnFace, clBtnFace, fdTopToBottom, 3, 3,
         {ColorToRGB(clBtnFace), ColorToRGB(clBtnFace), ColorToRGB(clBtnFace)}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const bool Vertical = C.Dir == fdTopToBottom || C.Dir == fdBottomToTop;
        // One pixel of red border on each side of the run, and 3 pixels across.
        auto B = Vertical ? Filled(3, C.Extent + 2, clRed) : Filled(C.Extent + 2, 3, clRed);
        // The gradient area is a single pixel wide, at coordinate 1 across the run.
        const TRect R = Vertical ? TRect{1, 1, 2, C.Extent + 1} : TRect{1, 1, C.Extent + 1, 2};
        B->Canvas()->Brush()->SetColor(clLime);
        // Every colour count in the table fits in std::uint8_t.
        GradientFillRect(B->Canvas(), R, C.Start, C.End, C.Dir, static_cast<std::uint8_t>(C.Colors));
        auto Got = Strip(B.get(), Vertical);
        // The expected strip is the table's run with one red border pixel added at each end.
        std::vector<TColor> Want{clRed};
        Want.insert(Want.end(), C.Expected.begin(), C.Expected.end());
        Want.push_back(clRed);
        EXPECT_EQ(Got, Want);
        // Beside the strip nothing is painted; the brush is left as it was.
        EXPECT_EQ(B->Canvas()->Pixels(0, 1), clRed);
        // The lime brush must be left as it was.
        EXPECT_EQ(B->Canvas()->Brush()->Color(), clLime);
    }
    auto B = Filled(4, 4, clRed);
    // A zero-height rectangle paints nothing.
    GradientFillRect(B->Canvas(), TRect{1, 1, 1, 3}, clBlack, clWhite, fdTopToBottom, 4);
    // An inverted rectangle paints nothing, even with one colour.
    GradientFillRect(B->Canvas(), TRect{3, 3, 1, 1}, clBlack, clWhite, fdTopToBottom, 1);
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 4; ++X) EXPECT_EQ(B->Canvas()->Pixels(X, Y), clRed) << X << "," << Y;
}

TEST(Drawing, CheckerboardAndHatch) {
    // Red is the first colour and blue the second; blue lands where x and y have the same parity.
    auto P = CreateTwoColorsBrushPattern(clRed, clBlue);
    ASSERT_EQ(P->Width(), 8);
    ASSERT_EQ(P->Height(), 8);
    for (int Y = 0; Y < 8; ++Y)
        for (int X = 0; X < 8; ++X)
            EXPECT_EQ(P->Canvas()->Pixels(X, Y), (X % 2 == Y % 2) ? clBlue : clRed) << X << "," << Y;

    // The hatch lies on the canvas's own grid, not the rectangle's: the
    // pattern bits of row y set at the columns x with (x + y) mod 4 = 3.
    auto B = Filled(16, 16, clYellow);
    B->Canvas()->Brush()->SetColor(clLime);
    B->Canvas()->Font()->SetColor(clFuchsia);
    // A copy mode other than the default, to check that the hatch does not depend on it and that
    // it is put back afterwards.
    B->Canvas()->SetCopyMode(cmSrcInvert);
    // The rectangle starts at (3, 2), so a rectangle-aligned hatch would differ from the
    // canvas-aligned one the loop expects.
    ShadeRect(B->Canvas(), TRect{3, 2, 11, 13});
    for (int Y = 0; Y < 16; ++Y)
        for (int X = 0; X < 16; ++X) {
            const bool Inside = X >= 3 && X < 11 && Y >= 2 && Y < 13;
            // The pixels of the hatch are black; every other pixel, inside or outside the
            // rectangle, stays yellow.
            EXPECT_EQ(B->Canvas()->Pixels(X, Y), Inside && (X + Y) % 4 == 3 ? clBlack : clYellow)
                << X << "," << Y;
        }
    EXPECT_EQ(B->Canvas()->Brush()->Color(), clLime);
    EXPECT_EQ(B->Canvas()->Font()->Color(), clFuchsia);
    // The caller's copy mode is restored after the hatch.
    EXPECT_EQ(B->Canvas()->CopyMode(), cmSrcInvert);
}

TEST(Drawing, TransparentBitmapDrawing) {
    // A 4 x 2 source: left half red, right half green, bottom-left pixel blue.
    auto Src = Filled(4, 2, clRed);
    // Fills columns 2–3 lime, over the red ground in columns 0–1.
    Src->Canvas()->Brush()->SetColor(clLime);
    Src->Canvas()->FillRect(TRect{2, 0, 4, 2});
    // The bottom-left pixel is blue, so clDefault leaves blue out, not red.
    Src->Canvas()->SetPixels(0, 1, clBlue);
    struct Case {
        const char* Name;
        TColor Mask;
        std::vector<TColor> Row0, Row1; // x = 0 .. 3 of the destination
    };
    // Each case lists rows 0 and 1 of the 4 × 2 target drawn at (0, 0) over white.
    const std::vector<Case> Cases = {
        {"red left out", clRed, {clWhite, clWhite, clLime, clLime}, {clBlue, clWhite, clLime, clLime}},
        {"clDefault takes the bottom-left pixel", clDefault, {clRed, clRed, clLime, clLime},
         {clWhite, clRed, clLime, clLime}},
        {"clNone copies everything", clNone, {clRed, clRed, clLime, clLime}, {clBlue, clRed, clLime, clLime}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto D = Filled(4, 2, clWhite);
        DrawBitmapTransparent(D->Canvas(), 0, 0, Src.get(), C.Mask);
        for (int X = 0; X < 4; ++X) {
            EXPECT_EQ(D->Canvas()->Pixels(X, 0), C.Row0[X]) << X;
            EXPECT_EQ(D->Canvas()->Pixels(X, 1), C.Row1[X]) << X;
        }
    }
    // Part of the source, at its own size and stretched; sizes below 1 mean
    // the bitmap's own.
    auto D = Filled(8, 4, clWhite);
    // Source part Rect(2, 0, 4, 2), the 2 × 2 lime block, at its own size at (1, 1); (3, 1) is
    // past its two columns.
    DrawBitmapRectTransparent(D->Canvas(), 1, 1, TRect{2, 0, 4, 2}, Src.get(), clRed);
    EXPECT_EQ(D->Canvas()->Pixels(1, 1), clLime);
    EXPECT_EQ(D->Canvas()->Pixels(2, 2), clLime);
    EXPECT_EQ(D->Canvas()->Pixels(3, 1), clWhite);
    auto S = Filled(8, 4, clWhite);
    // The same lime part stretched to 8 × 4 covers the whole target, bottom row included.
    StretchBitmapRectTransparent(S->Canvas(), 0, 0, 8, 4, TRect{2, 0, 4, 2}, Src.get(), clRed);
    for (int X = 0; X < 8; ++X) EXPECT_EQ(S->Canvas()->Pixels(X, 3), clLime) << X;
    auto Whole = Filled(6, 3, clWhite);
    // A zero width and height with an empty source part draw the whole 4 × 2 source at its own
    // size at (1, 1).
    StretchBitmapRectTransparent(Whole->Canvas(), 1, 1, 0, 0, TRect{0, 0, 0, 0}, Src.get(), clRed);
    // Target (1, 2) is source (0, 1), blue; red is left out, so target (1, 1) keeps white.
    EXPECT_EQ(Whole->Canvas()->Pixels(1, 2), clBlue);
    EXPECT_EQ(Whole->Canvas()->Pixels(4, 1), clLime);
    // Column 5 is past the 4-pixel source, drawn from x 1.
    EXPECT_EQ(Whole->Canvas()->Pixels(5, 1), clWhite);

    // A monochrome bitmap leaves out its white, whatever colour is asked.
    auto Mono = Filled(2, 1, clWhite);
    Mono->Canvas()->SetPixels(1, 0, clBlack);
    // Made monochrome after painting, so white is its background.
    Mono->SetMonochrome(true);
    auto M = Filled(2, 1, clRed);
    // clBlack is asked, yet the white pixel is left out and the black one drawn.
    DrawBitmapTransparent(M->Canvas(), 0, 0, Mono.get(), clBlack);
    EXPECT_EQ(M->Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(M->Canvas()->Pixels(1, 0), clBlack);
}

TEST(Drawing, ColourChangeAndDisabledImages) {
    auto Src = Filled(3, 1, clRed);
    Src->Canvas()->SetPixels(1, 0, clWhite);
    Src->Canvas()->SetPixels(2, 0, clLime);
    // Red becomes blue in the copy; white and lime are copied unchanged.
    auto Changed = ChangeBitmapColor(Src.get(), clRed, clBlue);
    EXPECT_EQ(Changed->Canvas()->Pixels(0, 0), clBlue);
    EXPECT_EQ(Changed->Canvas()->Pixels(1, 0), clWhite);
    EXPECT_EQ(Changed->Canvas()->Pixels(2, 0), clLime);
    // The source keeps its red.
    EXPECT_EQ(Src->Canvas()->Pixels(0, 0), clRed);

    // 4 x 4 on a red ground with one white and one green pixel: every pixel
    // that is not the transparent colour is shadow at its place and, with
    // the highlight, highlight one pixel down and right where no shadow is.
    auto G = Filled(4, 4, clRed);
    G->Canvas()->SetPixels(0, 0, clWhite);
    G->Canvas()->SetPixels(2, 1, clLime);
    // Worked emboss: the transparent colour is red, with yellow background, aqua highlight and
    // navy shadow. White (0, 0) and lime (2, 1) become navy, and highlight falls at (1, 1) and (3,
    // 2).
    auto Dis = CreateDisabledBitmapEx(G.get(), clRed, clYellow, clAqua, clNavy, true);
    ASSERT_EQ(Dis->Width(), 4);
    ASSERT_EQ(Dis->Height(), 4);
    const std::vector<std::vector<TColor>> Want = {
        {clNavy, clYellow, clYellow, clYellow},
        {clYellow, clAqua, clNavy, clYellow},
        {clYellow, clYellow, clYellow, clAqua},
        {clYellow, clYellow, clYellow, clYellow},
    };
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 4; ++X) EXPECT_EQ(Dis->Canvas()->Pixels(X, Y), Want[Y][X]) << X << "," << Y;
    // Without the highlight, (1, 1) keeps the background.
    auto Plain = CreateDisabledBitmapEx(G.get(), clRed, clYellow, clAqua, clNavy, false);
    EXPECT_EQ(Plain->Canvas()->Pixels(1, 1), clYellow);
    EXPECT_EQ(Plain->Canvas()->Pixels(2, 1), clNavy);
    // CreateDisabledBitmap uses the system button face, shadow and highlight colours, with the
    // highlight drawn.
    auto Std = CreateDisabledBitmap(G.get(), clRed);
    // (3, 3) is neither a shape pixel nor a highlight spot, so it shows the button face colour.
    EXPECT_EQ(Std->Canvas()->Pixels(3, 3), ColorToRGB(clBtnFace));
    EXPECT_EQ(Std->Canvas()->Pixels(2, 1), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Std->Canvas()->Pixels(3, 2), ColorToRGB(clBtnHighlight));
}

TEST(Drawing, BitmapCellsAndIcons) {
    // A 4 x 2 grid of 2 x 3 cells, each cell filled with its own grey.
    auto Strip = Filled(8, 6, clBlack);
    for (int I = 0; I < 8; ++I) {
        Strip->Canvas()->Brush()->SetColor(GreyOf(10 * (I + 1)));
        Strip->Canvas()->FillRect(TRect{(I % 4) * 2, (I / 4) * 3, (I % 4) * 2 + 2, (I / 4) * 3 + 3});
    }
    // A transparent colour not used in the grid, so the copy of the setting can be seen.
    Strip->SetTransparentColor(clFuchsia);
    Strip->SetTransparent(true);
    struct Case {
        int Cols, Rows, Index;
        int W, H;
        TColor Colour, Corner;
    };
    // Worked cells: index 5 is row 1, column 1, grey 60. Counts of 0 give the whole 8 × 6 grid,
    // whose top-left is cell 0 (grey 10) and bottom-right is cell 7 (grey 80). Index 3 is the last
    // cell of row 0, grey 40.
    const std::vector<Case> Cases = {
        {4, 2, 5, 2, 3, GreyOf(60), GreyOf(60)},  // column 1, row 1
        {4, 2, -3, 2, 3, GreyOf(10), GreyOf(10)}, // below 0 counts as 0
        {0, 0, 0, 8, 6, GreyOf(10), GreyOf(80)},  // counts below 1 count as 1
        {4, 2, 3, 2, 3, GreyOf(40), GreyOf(40)},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Index);
        TBitmap Dest;
        // A fresh destination for each case.
        AssignBitmapCell(Strip.get(), &Dest, C.Cols, C.Rows, C.Index);
        EXPECT_EQ(Dest.Width(), C.W);
        EXPECT_EQ(Dest.Height(), C.H);
        EXPECT_EQ(Dest.Canvas()->Pixels(0, 0), C.Colour);
        EXPECT_EQ(Dest.Canvas()->Pixels(C.W - 1, C.H - 1), C.Corner);
        EXPECT_EQ(Dest.TransparentColor(), clFuchsia);
        EXPECT_TRUE(Dest.Transparent());
    }
    TBitmap Untouched;
    // A null source leaves the destination empty.
    AssignBitmapCell(nullptr, &Untouched, 2, 2, 0);
    // A null destination returns without drawing.
    AssignBitmapCell(Strip.get(), nullptr, 2, 2, 0);
    EXPECT_TRUE(Untouched.Empty());

    // Icon from a bitmap and back: the transparent colour becomes clear,
    // and the background colour fills behind it again.
    auto Src = Filled(4, 4, clRed);
    Src->Canvas()->SetPixels(1, 1, clBlue);
    // Red is made clear in the icon; the blue pixel stays opaque.
    auto Icon = CreateIconFromBitmap(Src.get(), clRed);
    ASSERT_EQ(Icon->Width(), 4);
    // Turned back over lime, so the clear pixels show lime and lime becomes the transparent
    // colour.
    auto Back = CreateBitmapFromIcon(Icon.get(), clLime);
    EXPECT_EQ(Back->Width(), 4);
    EXPECT_EQ(Back->Canvas()->Pixels(0, 0), clLime);
    EXPECT_EQ(Back->Canvas()->Pixels(1, 1), clBlue);
    EXPECT_EQ(Back->TransparentColor(), clLime);
    EXPECT_TRUE(Back->Transparent());

    // Any other graphic is drawn at the cell's offset on silver.
    TBitmap FromIcon;
    // Index 3 of 2 × 2 cells on the 4 × 4 icon is the cell at (2, 2); its top-left pixel was red,
    // now clear, so the silver ground shows.
    AssignBitmapCell(Icon.get(), &FromIcon, 2, 2, 3);
    EXPECT_EQ(FromIcon.Width(), 2);
    EXPECT_EQ(FromIcon.Canvas()->Pixels(0, 0), clSilver);
    TBitmap FromIcon0;
    // Cell 0 takes the icon's top-left 2 × 2, where (1, 1) is the blue pixel.
    AssignBitmapCell(Icon.get(), &FromIcon0, 2, 2, 0);
    EXPECT_EQ(FromIcon0.Canvas()->Pixels(1, 1), clBlue);
    EXPECT_FALSE(FromIcon0.Transparent());
}

namespace {

class CellDrawingReference : public ::testing::Test {
protected:
    // A shown form with a 200 × 100 control painted white; the fixed font and size let the
    // reference drawing be compared pixel for pixel.
    void SetUp() override {
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Cell = new TCustomControl(Form.get());
        Cell->SetParent(Form.get());
        Cell->SetBounds(0, 0, 200, 100);
        Form->Show();
        // A named font and size, so the control and the reference bitmaps render the same glyphs.
        Cell->Canvas()->Font()->SetName("DejaVu Sans");
        Cell->Canvas()->Font()->SetSize(10);
        Cell->Canvas()->Font()->SetColor(clBlack);
        Cell->Canvas()->Brush()->SetColor(clWhite);
        Cell->Canvas()->FillRect(TRect{0, 0, 200, 100});
    }
    // A bitmap with the control canvas's font and brush.
    std::unique_ptr<TBitmap> Reference() {
        // A reference bitmap the same size as the control, carrying the control canvas's font and
        // a white brush.
        auto B = Filled(200, 100, clWhite);
        // Copies the control canvas's font settings onto the bitmap's canvas.
        B->Canvas()->SetFont(Cell->Canvas()->Font());
        B->Canvas()->Brush()->SetColor(clWhite);
        return B;
    }
    // Compares all 200 × 100 pixels and reports only the first that differs.
    bool SameAs(TBitmap* B) {
        for (int Y = 0; Y < 100; ++Y)
            for (int X = 0; X < 200; ++X)
                if (Cell->Canvas()->Pixels(X, Y) != B->Canvas()->Pixels(X, Y)) {
                    ADD_FAILURE() << "differs at " << X << "," << Y;
                    return false;
                }
        return true;
    }
    // The rows holding ink inside R.
    int InkRows(TCanvas* C, const TRect& R) {
        // Counts the rows of R that hold at least one non-white pixel.
        int Rows = 0;
        for (int Y = R.Top; Y < R.Bottom; ++Y) {
            bool Ink = false;
            // Stops each row's scan at its first ink pixel.
            for (int X = R.Left; X < R.Right && !Ink; ++X) Ink = C->Pixels(X, Y) != clWhite;
            Rows += Ink;
        }
        return Rows;
    }
    std::unique_ptr<TForm> Form;
    TCustomControl* Cell = nullptr;
};

} // namespace

TEST_F(CellDrawingReference, SingleLinePlacementMatchesTheRule) {
    const TRect R{10, 20, 150, 60};
    const AnsiString S = "Abc 12";
    // One line's height, used in the vertical rule.
    const int H = Cell->Canvas()->TextHeight("W");
    const int TW = Cell->Canvas()->TextWidth(S);
    struct Case {
        TAlignment Align;
        TVertAlignment VA;
        int X, Y;
    };
    // Worked positions: left at R.Left + 2 and R.Top + 2, and right at R.Right − TW − 3. vaCenter
    // puts the line at R.Top + max(1, (40 − H) / 2), and vaBottomJustify at R.Top + max(2, 40 −
    // H).
    const std::vector<Case> Cases = {
        {taLeftJustify, vaTopJustify, R.Left + 2, R.Top + 2},
        {taRightJustify, vaCenter, R.Right - TW - 3, R.Top + std::max(1, (R.Height() - H) / 2)},
        {taLeftJustify, vaBottomJustify, R.Left + 2, R.Top + std::max(2, R.Height() - H)},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(static_cast<int>(C.Align) * 10 + static_cast<int>(C.VA));
        Cell->Canvas()->Brush()->SetColor(clWhite);
        Cell->Canvas()->FillRect(TRect{0, 0, 200, 100});
        // Draws into column 1, row 1 after the control has been cleared to white.
        DrawCellText(Cell, 1, 1, S, R, C.Align, C.VA);
        auto Ref = Reference();
        // The reference draws the same text with TextRect at the expected point, clipped to R.
        Ref->Canvas()->TextRect(R, C.X, C.Y, S);
        EXPECT_TRUE(SameAs(Ref.get()));
    }
    // A short cell still keeps the minimum offsets.
    Cell->Canvas()->FillRect(TRect{0, 0, 200, 100});
    // A cell H − 4 high makes Height − H negative, so the max keeps the text 2 pixels down.
    const TRect Low{0, 0, 100, H - 4};
    DrawCellText(Cell, 1, 1, "x", Low, taLeftJustify, vaBottomJustify);
    auto Ref = Reference();
    Ref->Canvas()->TextRect(Low, 2, 2, "x");
    EXPECT_TRUE(SameAs(Ref.get()));
}

TEST_F(CellDrawingReference, CentredTextWrapsAndLeftTextDoesNot) {
    const TRect R{0, 0, 60, 90};
    const AnsiString S = "one two three four";
    DrawCellText(Cell, 1, 1, S, R, taLeftJustify, vaTopJustify);
    // The left-aligned text's row count on one line.
    const int OneLine = InkRows(Cell->Canvas(), R);
    Cell->Canvas()->FillRect(TRect{0, 0, 200, 100});
    DrawCellText(Cell, 1, 1, S, R, taCenter, vaTopJustify);
    // The wrapped centred text covers more than twice as many rows as the single line, so it took
    // at least three lines.
    EXPECT_GT(InkRows(Cell->Canvas(), R), OneLine * 2);
    // Nothing leaves the cell.
    EXPECT_EQ(InkRows(Cell->Canvas(), TRect{60, 0, 200, 100}), 0);
}

TEST_F(CellDrawingReference, CellBitmapCentredRoundingTowardZero) {
    auto Small = Filled(4, 3, clRed);
    // An 11 × 10 cell and a 4 × 3 picture: (11 − 4) / 2 = 3 and (10 − 3) / 2 = 3, so the picture
    // covers x 13–16 and y 13–15.
    DrawCellBitmap(Cell, 1, 1, Small.get(), TRect{10, 10, 21, 20}); // offsets 3 and 3
    EXPECT_EQ(Cell->Canvas()->Pixels(13, 13), clRed);
    EXPECT_EQ(Cell->Canvas()->Pixels(16, 15), clRed);
    // One pixel left of the picture, and (17, 13) one pixel right of it, stay white.
    EXPECT_EQ(Cell->Canvas()->Pixels(12, 13), clWhite);
    EXPECT_EQ(Cell->Canvas()->Pixels(17, 13), clWhite);
    auto Big = Filled(7, 7, clBlue);
    // A 7 × 7 picture in a 4 × 4 cell: (4 − 7) / 2 truncates −1.5 to −1, so the picture covers
    // 49–55 both ways.
    DrawCellBitmap(Cell, 1, 1, Big.get(), TRect{50, 50, 54, 54}); // offset -1 both ways
    // Pixel (49, 49), one step up and left of the cell, already holds the picture.
    EXPECT_EQ(Cell->Canvas()->Pixels(49, 49), clBlue);
    EXPECT_EQ(Cell->Canvas()->Pixels(55, 55), clBlue);
    EXPECT_EQ(Cell->Canvas()->Pixels(56, 55), clWhite);
    EXPECT_EQ(Cell->Canvas()->Pixels(48, 49), clWhite);
}

TEST_F(CellDrawingReference, MinimizeTextAndAverageCharSize) {
    TCanvas* C = Cell->Canvas();
    EXPECT_EQ(MinimizeText("fits", C, 500), "fits");
    EXPECT_EQ(MinimizeText("", C, 0), "");
    const AnsiString Long = "WWWWWWWWWW";
    // Text exactly as wide as the room is returned unchanged.
    EXPECT_EQ(MinimizeText(Long, C, C->TextWidth(Long)), Long);
    EXPECT_EQ(MinimizeText(Long, C, C->TextWidth("WWWWWWWW...")), "WWWWWWWW...");
    EXPECT_EQ(MinimizeText(Long, C, C->TextWidth("WWWW...")), "WWWW...");
    // Even one character with "..." is too wide for 1 pixel, so "..." alone is returned.
    EXPECT_EQ(MinimizeText(Long, C, 1), "...");

    const AnsiString Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const TPoint Ave = GetAveCharSize(C);
    // The average width is the extent of the 52 letters divided by 52, truncated; the height is
    // the extent's height.
    EXPECT_EQ(Ave.X, C->TextExtent(Letters).cx / 52);
    EXPECT_EQ(Ave.Y, C->TextExtent(Letters).cy);
}

TEST(Drawing, RotatedFontAndPaletteColour) {
    TFont F;
    F.SetName("Courier New");
    F.SetHeight(-17);
    F.SetStyle(TFontStyles{fsBold, fsItalic, fsUnderline, fsStrikeOut});
    F.SetCharset(SYMBOL_CHARSET);
    F.SetPitch(fpFixed);
    // Every style flag is set, so each log-font flag can be checked, together with a non-ANSI
    // charset.
    TLogFont L = CreateRotatedFont(&F, 90);
    EXPECT_EQ(L.lfHeight, -17);
    EXPECT_EQ(L.lfWidth, 0);
    EXPECT_EQ(L.lfEscapement, 900);
    EXPECT_EQ(L.lfOrientation, 0);
    EXPECT_EQ(L.lfWeight, 700);
    EXPECT_TRUE(L.lfItalic && L.lfUnderline && L.lfStrikeOut);
    EXPECT_EQ(L.lfCharSet, SYMBOL_CHARSET);
    // Fixed pitch maps to 1.
    EXPECT_EQ(L.lfPitchAndFamily, 1);
    EXPECT_EQ(L.lfFaceName, "Courier New");
    // The output precision, clip precision and quality are all left at 0.
    EXPECT_EQ(L.lfOutPrecision + L.lfClipPrecision + L.lfQuality, 0);

    TFont D;
    D.SetName("Default");
    D.SetPitch(fpVariable);
    L = CreateRotatedFont(&D, -45);
    EXPECT_EQ(L.lfEscapement, -450);
    EXPECT_EQ(L.lfWeight, 400);
    EXPECT_FALSE(L.lfItalic || L.lfUnderline || L.lfStrikeOut);
    EXPECT_EQ(L.lfPitchAndFamily, 2);
    // The face name "Default" is replaced by the name a default-constructed TFont has.
    EXPECT_EQ(L.lfFaceName, TFont().Name());
    D.SetPitch(fpDefault);
    // Default pitch maps to 0.
    EXPECT_EQ(CreateRotatedFont(&D, 0).lfPitchAndFamily, 0);

    // RGB(1, 2, 3) is 0x030201; the high byte set to 0x02 gives 0x02030201.
    EXPECT_EQ(PaletteColor(RGB(1, 2, 3)), static_cast<TColor>(0x02030201));
    EXPECT_EQ(PaletteColor(clBtnFace), static_cast<TColor>(ColorToRGB(clBtnFace) | 0x02000000));
}

TEST(Drawing, HandCursorsAndDefinedCursors) {
    // Registered at program start, before anything here asked for them.
    EXPECT_NE(TScreen::Cursors(crHand), nullptr);
    // Both hand cursors are already registered when the test starts.
    EXPECT_NE(TScreen::Cursors(crDragHand), nullptr);

    // Finds the first unused cursor number from 100 upward; DefineCursor must return that number.
    int Free = 100;
    while (TScreen::Cursors(Free) != nullptr) ++Free;
    // Loads the named cursor resource into the first free number.
    const TCursor A = DefineCursor("FS_HANDCUR");
    EXPECT_EQ(A, Free);
    EXPECT_NE(TScreen::Cursors(A), nullptr);
    // The next definition takes a higher number, since A is now in use.
    const TCursor B = DefineCursor("FS_DRAGCUR");
    EXPECT_GT(B, A);
    try {
        DefineCursor("NO_SUCH_CURSOR");
        ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
        // An unknown resource name raises Exception with this message.
        EXPECT_EQ(E.Message, "Resource NO_SUCH_CURSOR not found");
    }
    // Frees both numbers, so the exhaustion check below starts from the same set of free numbers.
    TScreen::SetCursors(A, nullptr);
    TScreen::SetCursors(B, nullptr);

    // With every number taken the cursor is let go and the error raised.
    const std::uint8_t And[2] = {0, 0}, Xor[2] = {0, 0};
    // Records which numbers this test filled, so only those are freed afterwards.
    std::vector<int> Filled;
    // Fills every free number from 100 to 32767 with a 1 × 1 cursor built from the two-byte masks.
    for (int Id = 100; Id <= 32767; ++Id)
        if (TScreen::Cursors(Id) == nullptr) {
            TScreen::SetCursors(Id, CreateCursor(0, 0, 1, 1, And, Xor));
            Filled.push_back(Id);
        }
    try {
        // With no free number left, DefineCursor raises EOutOfResources.
        DefineCursor("FS_HANDCUR");
        ADD_FAILURE() << "no error";
    } catch (const EOutOfResources& E) {
        EXPECT_EQ(E.Message, "Out of system resources");
    }
    // Frees the filler cursors so later tests find numbers free.
    for (int Id : Filled) TScreen::SetCursors(Id, nullptr);
}

TEST(Drawing, LibraryRegistration) {
    // The build's test server library registers successfully.
    EXPECT_TRUE(RegisterServer(FORMSTORE_TEST_SERVER));
    // The system maths library is loaded but not registered, and the call returns false.
    EXPECT_FALSE(RegisterServer("libm.so.6"));
    try {
        // A missing library raises Exception, and the message names the file.
        LoadDLL("no-such-library-s60.so");
        ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
        EXPECT_NE(E.Message.find("no-such-library-s60.so"), AnsiString::npos) << E.Message;
    }
}

TEST(Drawing, ParentImageShowsTheParentAndTheWindowlessSiblingsBehind) {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 200, 150);
    // The panel is owned by the form and freed with it.
    auto* Parent = new TPanel(&Form);
    Parent->SetParent(&Form);
    // No bevel, so the panel's yellow reaches its edges.
    Parent->SetBevelOuter(bvNone);
    Parent->SetColor(clYellow);
    Parent->SetBounds(0, 0, 150, 100);
    // Adds a paint box child of the panel that fills itself with Colour when painted; the form
    // owns it.
    auto Box = [&](TColor Colour, const TRect& R) {
        auto* B = new TPaintBox(&Form);
        B->SetParent(Parent);
        B->SetBoundsRect(R);
        B->OnPaint = [B, Colour](TObject*) {
            B->Canvas()->Brush()->SetColor(Colour);
            B->Canvas()->FillRect(TRect{0, 0, B->Width(), B->Height()});
        };
        return B;
    };
    // Added before the control, so it lies behind it in the sibling order.
    Box(clBlue, TRect{10, 10, 30, 30}); // behind: before the control
    auto* Control = new TCustomControl(&Form);
    Control->SetParent(Parent);
    Control->SetBounds(5, 5, 60, 40);
    // Added after the control, so it lies in front.
    Box(clRed, TRect{40, 10, 60, 30}); // in front: after it
    // The form is shown before the copy, so the panel and the boxes have been laid out.
    Form.Show();

    // A bitmap the size of the control, 60 × 40.
    auto B = Filled(60, 40, clWhite);
    // Copies the parent's picture behind the control, offset by the control's position (5, 5).
    CopyParentImage(Control, B->Canvas());
    EXPECT_EQ(B->Canvas()->Pixels(1, 1), clYellow);
    EXPECT_EQ(B->Canvas()->Pixels(10, 10), clBlue);  // (15, 15) of the panel
    // Bitmap (40, 10) is panel (45, 15), inside the red box, yet yellow shows, so the later
    // sibling is not drawn.
    EXPECT_EQ(B->Canvas()->Pixels(40, 10), clYellow); // the later sibling is left out

    // A control with no parent has no parent image to copy.
    auto Alone = std::make_unique<TCustomControl>(nullptr);
    Alone->SetBounds(0, 0, 10, 10);
    auto Untouched = Filled(10, 10, clWhite);
    CopyParentImage(Alone.get(), Untouched->Canvas());
    // The canvas keeps its white fill.
    EXPECT_EQ(Untouched->Canvas()->Pixels(5, 5), clWhite);
}

TEST_F(CellDrawingReference, WriteTextFillsTheCellAndPlacesWrappedAndMirroredText) {
    const TRect R{20, 10, 180, 40};
    const AnsiString S = "Ab";
    TCanvas* C = Cell->Canvas();
    const int TW = C->TextWidth(S);
    struct Case {
        const char* Name;
        TAlignment Align;
        bool Wrap;
        int X; // where the reference puts the text
    };
    // Worked positions: single-line right at 180 − TW − 3, and single-line centred at 20 + 160 / 2
    // − TW / 2. Wrapped text is laid out in an area whose right edge is R.Right − 1 and whose left
    // edge is R.Left + dx, which is 4.
    const std::vector<Case> Cases = {
        {"single line right", taRightJustify, false, R.Right - TW - 3},
        {"single line centre", taCenter, false, R.Left + R.Width() / 2 - TW / 2},
        {"laid out right: to the layout area's edge", taRightJustify, true, R.Right - 1 - TW},
        {"laid out left", taLeftJustify, true, R.Left + 4},
    };
    for (const auto& K : Cases) {
        SCOPED_TRACE(K.Name);
        // The control is cleared to white each time, so only the cell's yellow fill and text
        // remain.
        C->Brush()->SetColor(clWhite);
        C->FillRect(TRect{0, 0, 200, 100});
        // Yellow is the cell fill; the reference fills R the same way through TextRect.
        C->Brush()->SetColor(clYellow);
        // dx 4 and dy 3, so the text's top is at R.Top + 3.
        WriteText(C, R, 4, 3, S, K.Align, K.Wrap);
        auto Ref = Reference();
        Ref->Canvas()->Brush()->SetColor(clYellow);
        // The reference puts the text at the expected x and R.Top + 3, clipped to R.
        Ref->Canvas()->TextRect(R, K.X, R.Top + 3, S);
        EXPECT_TRUE(SameAs(Ref.get()));
    }
    // A mirrored canvas keeps a left-aligned line on the left as seen,
    // unless the text is to read right to left.
    C->Brush()->SetColor(clWhite);
    C->FillRect(TRect{0, 0, 200, 100});
    // Mirrors the whole 200-pixel width.
    C->SetMirrorWidth(200);
    WriteText(C, TRect{0, 0, 200, 30}, 2, 2, "Mm", taLeftJustify, false);
    // The mirror is reset before counting, so stored columns are read.
    C->SetMirrorWidth(0);
    EXPECT_GT(InkRows(C, TRect{0, 0, 100, 30}), 0);
    EXPECT_EQ(InkRows(C, TRect{100, 0, 200, 30}), 0);
    C->FillRect(TRect{0, 0, 200, 100});
    C->SetMirrorWidth(200);
    // The right-to-left flag puts the left-aligned line on the right as seen.
    WriteText(C, TRect{0, 0, 200, 30}, 2, 2, "Mm", taLeftJustify, false, true);
    C->SetMirrorWidth(0);
    EXPECT_EQ(InkRows(C, TRect{0, 0, 100, 30}), 0);
    EXPECT_GT(InkRows(C, TRect{100, 0, 200, 30}), 0);
}

TEST(Drawing, ImageListImageDrawnEmbossed) {
    // An image list with no owner, local to the test.
    grid::TgxImageList List(nullptr);
    auto Src = Filled(3, 2, clFuchsia);
    Src->Canvas()->SetPixels(0, 0, clRed);
    Src->Canvas()->SetPixels(1, 0, clWhite);
    Src->Canvas()->SetPixels(2, 0, clLime);
    // The first image added takes index 0.
    grid::TgxImage* Image = List.Images()->Add();
    Image->SetBitmap(Src.get());
    // Fuchsia, the bitmap's whole bottom row, is left out.
    Image->SetTransparentColor(clFuchsia);
    Image->SetTransparent(true);

    struct Case {
        bool Highlight;
        std::vector<std::pair<TPoint, TColor>> Marks;
    };
    // Worked marks: the image is drawn at (1, 1). Red (0, 0) and lime (2, 0) leave shadow at (1,
    // 1) and (3, 1), and the white pixel leaves no mark. The highlight falls one step down and
    // right, at (2, 2) and (4, 2). Every other pixel keeps yellow, since no background is painted.
    const std::vector<Case> Cases = {
        {true, {{{1, 1}, clNavy}, {{3, 1}, clNavy}, {{2, 2}, clAqua}, {{4, 2}, clAqua}}},
        {false, {{{1, 1}, clNavy}, {{3, 1}, clNavy}}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Highlight);
        auto B = Filled(6, 5, clYellow);
        B->Canvas()->Brush()->SetColor(clGray);
        // Image 0, with aqua as the highlight and navy as the shadow.
        ImageListDrawDisabled(&List, B->Canvas(), 1, 1, 0, clAqua, clNavy, C.Highlight);
        for (int Y = 0; Y < 5; ++Y)
            for (int X = 0; X < 6; ++X) {
                TColor Want = clYellow;
                for (const auto& [P, Colour] : C.Marks)
                    if (P.X == X && P.Y == Y) Want = Colour;
                EXPECT_EQ(B->Canvas()->Pixels(X, Y), Want) << X << "," << Y;
            }
        // The gray brush set before the call is left as it was.
        EXPECT_EQ(B->Canvas()->Brush()->Color(), clGray);
    }
    auto B = Filled(6, 5, clYellow);
    // Index 7 is past the single image, so nothing is drawn.
    ImageListDrawDisabled(&List, B->Canvas(), 1, 1, 7, clAqua, clNavy, true);
    EXPECT_EQ(B->Canvas()->Pixels(1, 1), clYellow);
}

TEST(Drawing, StretchingTakesWholePixelsNeverBlends) {
    auto Src = Filled(4, 4, clRed);
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 4; ++X)
            if ((X + Y) % 2) Src->Canvas()->SetPixels(X, Y, clBlue);
    // With clLime, which the source does not contain, the transparent path must give the same
    // whole colours as the plain path.
    for (TColor Mask : {clNone, clLime}) {
        SCOPED_TRACE(Mask);
        auto D = Filled(2, 2, clWhite);
        // Shrinks 4 × 4 to 2 × 2; each target pixel must be a whole source colour, not a blend.
        StretchBitmapRectTransparent(D->Canvas(), 0, 0, 2, 2, TRect{0, 0, 4, 4}, Src.get(), Mask);
        auto Big = Filled(7, 7, clWhite);
        // Enlarges to 7 × 7, an uneven ratio, so the rows and columns that source pixels cover
        // differ in size but each is still red or blue.
        StretchBitmapRectTransparent(Big->Canvas(), 0, 0, 7, 7, TRect{0, 0, 4, 4}, Src.get(), Mask);
        for (int Y = 0; Y < 2; ++Y)
            for (int X = 0; X < 2; ++X) {
                const TColor P = D->Canvas()->Pixels(X, Y);
                // Prints the colour in hex when it is a blend.
                EXPECT_TRUE(P == clRed || P == clBlue) << X << "," << Y << " " << std::hex << P;
            }
        for (int Y = 0; Y < 7; ++Y)
            for (int X = 0; X < 7; ++X) {
                const TColor P = Big->Canvas()->Pixels(X, Y);
                EXPECT_TRUE(P == clRed || P == clBlue) << X << "," << Y << " " << std::hex << P;
            }
    }
}

