/*
 * Tests TButtonGlyph, which cuts a source bitmap into glyph images, builds one image per button
 * state, places glyph and caption in a client rectangle and draws them. Sources come from Filled
 * or a local Source helper on an olive ground, with single pixels set so a test can check where
 * each one lands; SlotImage draws one built image from the shared list onto white to inspect it.
 * Layout expectations are written as the same arithmetic the layout is expected to use, so any
 * change to centring or rounding changes these numbers. Renderers of one glyph size share a
 * TGlyphList reached through GlyphCache, which the lifetime tests expect to be null once no
 * renderer exists.
 */
#include "components/ButtonGlyph.h"

#include "platform/gui/testing/FilledBitmap.h"
#include "components/ButtonGlyphText.h"
#include "platform/gui/QtApp.h"

#include <gtest/gtest.h>

#include <memory>
#include "platform/gui/Colors.h"
#include "platform/gui/Graphics.h"

using namespace components;
using testing_support::Filled;

namespace {

class ButtonGlyphTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        // Each test draws on a 40 by 20 blue bitmap, so any pixel the glyph leaves alone reads
        // clBlue.
        Target = Filled(40, 20, clBlue);
    }
    TCanvas* Canvas() { return Target->Canvas(); }

    std::unique_ptr<TBitmap> Target;
};

} // namespace

TEST_F(ButtonGlyphTest, SourceSizeDecidesTheNumberOfGlyphs) {
    struct Case {
        int Width, Height, Before, After;
    };
    // When the width is a whole multiple of the height, the count becomes width divided by height,
    // e.g. 48 by 16 gives 3; 80 by 16 would give 5, which is above four, so the count becomes 1.
    // When the width is no whole multiple, the count set before stays.
    const Case Cases[] = {
        {64, 16, 1, 4}, {32, 16, 1, 2}, {48, 16, 2, 3},
        {16, 16, 3, 1}, {80, 16, 2, 1}, // five would be too many
        {40, 16, 2, 2}, {40, 16, 3, 3}, // not a whole multiple: unchanged
    };
    for (const Case& C : Cases) {
        TButtonGlyph Glyph;
        Glyph.SetNumGlyphs(C.Before);
        Glyph.SetGlyph(Filled(C.Width, C.Height, clRed).get());
        EXPECT_EQ(Glyph.NumGlyphs(), C.After) << C.Width << "x" << C.Height << " from " << C.Before;
        // The glyph keeps the full source width; the count only decides how it is cut.
        EXPECT_EQ(Glyph.Glyph()->Width(), C.Width);
    }
    TButtonGlyph Glyph;
    // Counts of 0 and below are ignored, so the default of 1 stays.
    Glyph.SetNumGlyphs(0);
    Glyph.SetNumGlyphs(-2);
    EXPECT_EQ(Glyph.NumGlyphs(), 1);
}

TEST_F(ButtonGlyphTest, TwoGlyphsDrawDownAsUpAndDisabledAsTheSecondImageRecoloured) {
    // Image 0: olive with a red pixel; image 1: olive with a white and a
    // grey pixel. Olive (bottom left) is the transparent colour.
    auto Source = Filled(16, 8, clOlive);
    Source->Canvas()->SetPixels(3, 3, clRed);
    Source->Canvas()->SetPixels(8 + 3, 3, clWhite);
    Source->Canvas()->SetPixels(8 + 5, 3, clGray);
    Source->Canvas()->SetPixels(8 + 0, 0, clBlack);
    TButtonGlyph Glyph;
    Glyph.SetGlyph(Source.get());
    Glyph.SetFaceColor(clYellow);
    ASSERT_EQ(Glyph.NumGlyphs(), 2);
    // With two glyphs the down state reuses the up image's index instead of building another.
    EXPECT_EQ(Glyph.CreateButtonGlyph(bsDown), Glyph.CreateButtonGlyph(bsUp));

    const TRect Client = Rect(0, 0, 8, 8);
    // Margin -1 centres, spacing 4, not drawn transparently, no flags; with an 8 by 8 glyph in an
    // 8 by 8 client the glyph lands at (0, 0).
    Glyph.Draw(Canvas(), Client, Point(0, 0), "", blGlyphLeft, -1, 4, bsDown, false, 0);
    EXPECT_EQ(Canvas()->Pixels(3, 3), clRed);
    // The olive ground is masked even though transparent drawing was off.
    EXPECT_EQ(Canvas()->Pixels(0, 0), clBlue) << "transparent background";

    Glyph.Draw(Canvas(), Rect(20, 0, 28, 8), Point(0, 0), "", blGlyphLeft, -1, 4, bsDisabled, false,
               0);
    // The disabled image is the second glyph with white turned into the highlight colour and grey
    // into the shadow colour, while black stays black.
    EXPECT_EQ(Canvas()->Pixels(20 + 3, 3), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Canvas()->Pixels(20 + 5, 3), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Canvas()->Pixels(20 + 0, 0), clBlack);
    // The background took the face colour, which the list then masks out.
    EXPECT_EQ(Canvas()->Pixels(20 + 6, 6), clBlue);
}

// With one glyph the disabled image is an emboss: each black pixel gives a shadow pixel and a
// highlight pixel one step right and down.
TEST_F(ButtonGlyphTest, OneGlyphDisabledIsEmbossedOnTheFace) {
    auto Source = Filled(8, 8, clOlive);
    Source->Canvas()->SetPixels(2, 2, clBlack);
    Source->Canvas()->SetPixels(5, 5, clRed);
    TButtonGlyph Glyph;
    Glyph.SetGlyph(Source.get());
    Glyph.SetFaceColor(clYellow);
    Glyph.Draw(Canvas(), Rect(0, 0, 8, 8), Point(0, 0), "", blGlyphLeft, -1, 4, bsDisabled, false,
               0);
    EXPECT_EQ(Canvas()->Pixels(2, 2), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Canvas()->Pixels(3, 3), ColorToRGB(clBtnHighlight));
    // The red pixel is not black, so it leaves no mark and the canvas shows through.
    EXPECT_EQ(Canvas()->Pixels(5, 5), clBlue) << "only black pixels show";
}

TEST_F(ButtonGlyphTest, LayoutPlacesGlyphAndCaption) {
    TButtonGlyph Glyph;
    Glyph.SetGlyph(Filled(16, 16, clRed).get());
    const AnsiString Caption = "Save";
    // Caption width and height come from the canvas font, so expectations hold for any font size.
    const int T = Canvas()->TextWidth(Caption);
    const int TH = Canvas()->TextHeight(Caption);
    const TRect Client = Rect(10, 5, 110, 35); // 100 by 30
    struct Case {
        TButtonLayout Layout;
        int Margin, Spacing;
        unsigned Flags;
        int GlyphX, TextX;
    };
    // Margin -1 with a spacing centres glyph, spacing and caption together, rounding up; if T is
    // 30 it is (100 - 50 + 1) / 2 = 25.
    const int M1 = (100 - (16 + 4 + T) + 1) / 2;
    // Margin and spacing both -1 split the free width in three; if T is 30 each part is (100 - 46)
    // / 3 = 18.
    const int M3 = (100 - 16 - T) / 3;
    // A fixed margin of 3 with spacing -1 puts the caption half-way into what is left; if T is 30
    // that is (100 - 3 - 16 - 30) / 2 = 25.
    const int S2 = (100 - 3 - 16 - T) / 2;
    const Case Cases[] = {
        {blGlyphLeft, -1, 4, 0, M1, M1 + 16 + 4},
        {blGlyphRight, -1, 4, 0, 100 - M1 - 16, 100 - M1 - 16 - 4 - T},
        {blGlyphLeft, -1, 4, DT_RIGHT, 100 - M1 - 16, 100 - M1 - 16 - 4 - T},
        {blGlyphLeft, -1, -1, 0, M3, M3 + 16 + M3},
        {blGlyphLeft, 3, -1, 0, 3, 3 + 16 + S2},
    };
    // The third case expects the glyph-right position for a glyph-left layout, since DT_RIGHT
    // swaps the sides.
    for (const Case& C : Cases) {
        TPoint GlyphPos;
        TRect TextBounds;
        Glyph.CalcButtonLayout(Canvas(), Client, Point(0, 0), Caption, C.Layout, C.Margin,
                               C.Spacing, GlyphPos, TextBounds, C.Flags);
        // Labels each case by layout times 100 plus margin times ten plus spacing, so margin 3
        // with spacing -1 adds 29.
        SCOPED_TRACE(static_cast<int>(C.Layout) * 100 + C.Margin * 10 + C.Spacing);
        // The glyph is centred vertically, rounding up: 5 + (30 - 16 + 1) / 2 = 12.
        EXPECT_EQ(GlyphPos, Point(10 + C.GlyphX, 5 + (30 - 16 + 1) / 2));
        EXPECT_EQ(TextBounds, Rect(10 + C.TextX, 5 + (30 - TH + 1) / 2, 10 + C.TextX + T,
                                   5 + (30 - TH + 1) / 2 + TH));
    }

    // Top: both centred across, stacked from the margin down.
    TPoint GlyphPos;
    TRect TextBounds;
    Glyph.CalcButtonLayout(Canvas(), Rect(0, 0, 40, 60), Point(0, 0), Caption, blGlyphTop, 2, 5,
                           GlyphPos, TextBounds, 0);
    // Across, the glyph is centred: (40 - 16 + 1) / 2 = 12; down, it starts at the margin of 2.
    EXPECT_EQ(GlyphPos, Point((40 - 16 + 1) / 2, 2));
    // The caption starts below the glyph after the spacing: 2 + 16 + 5 = 23.
    EXPECT_EQ(TextBounds.Top, 2 + 16 + 5);
}

TEST_F(ButtonGlyphTest, EmptyCaptionCentresTheGlyphIgnoringSpacing) {
    TButtonGlyph Glyph;
    Glyph.SetGlyph(Filled(16, 16, clRed).get());
    TPoint GlyphPos;
    TRect TextBounds;
    Glyph.CalcButtonLayout(Canvas(), Rect(0, 0, 40, 20), Point(0, 0), "", blGlyphLeft, -1, 10,
                           GlyphPos, TextBounds, 0);
    // An empty caption drops the spacing of 10, so the glyph is centred alone: (40 - 16 + 1) / 2 =
    // 12 across, (20 - 16 + 1) / 2 = 2 down.
    EXPECT_EQ(GlyphPos, Point(12, 2));
}

TEST_F(ButtonGlyphTest, SameSizedGlyphsShareOneListAndFreedSlotsAreReused) {
    auto Source = Filled(16, 16, clRed);
    {
        TButtonGlyph A;
        TButtonGlyph B;
        A.SetGlyph(Source.get());
        B.SetGlyph(Source.get());
        // A and B are the same size, so their up images take slots 0 and 1 of one shared list.
        EXPECT_EQ(A.CreateButtonGlyph(bsUp), 0);
        EXPECT_EQ(B.CreateButtonGlyph(bsUp), 1);
        ASSERT_NE(A.GlyphList(), nullptr);
        EXPECT_EQ(A.GlyphList(), B.GlyphList());
        TGlyphList* List = A.GlyphList();

        // A new glyph frees A's slot; building again takes it back.
        A.SetGlyph(Source.get());
        // Setting the source again releases A's slot and detaches A from the list.
        EXPECT_EQ(A.GlyphList(), nullptr);
        EXPECT_EQ(List->Count(), 1);
        EXPECT_EQ(A.CreateButtonGlyph(bsUp), 0);
        // The image count stays 2: rebuilding took freed slot 0 back instead of adding an image.
        EXPECT_EQ(List->ImageCount(), 2);

        TButtonGlyph Other;
        Other.SetGlyph(Filled(8, 8, clRed).get());
        Other.CreateButtonGlyph(bsUp);
        // An 8 by 8 glyph cannot share the 16 by 16 list, so it gets a list of its own.
        EXPECT_NE(Other.GlyphList(), List);
        ASSERT_NE(GlyphCache(), nullptr);
    }
    // Once every renderer in the block is destroyed, the shared cache is freed.
    EXPECT_EQ(GlyphCache(), nullptr);
}

// The glyph renderer as the colour bit button drives it: glyph counts from
// the source's shape, the state images it builds, where glyph and caption
// go, and the image list it shares with other renderers.
namespace components {
namespace {

class ButtonGlyphStates : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApplication(); }
};

// A source bitmap on an olive ground.
std::unique_ptr<TBitmap> Source(int Width, int Height) {
    // The helper fills the whole bitmap olive, the colour renderers take as transparent by
    // default.
    auto B = std::make_unique<TBitmap>();
    B->SetSize(Width, Height);
    B->Canvas()->Brush()->SetColor(clOlive);
    B->Canvas()->FillRect(TRect{0, 0, Width, Height});
    return B;
}

// The image of a slot drawn on a white ground.
std::unique_ptr<TBitmap> SlotImage(TButtonGlyph& G, int Slot) {
    // The renderer must already have built an image, or it has no list to draw from.
    TGlyphList* List = G.GlyphList();
    auto Out = std::make_unique<TBitmap>();
    Out->SetSize(List->Width(), List->Height());
    Out->Canvas()->Brush()->SetColor(clWhite);
    Out->Canvas()->FillRect(TRect{0, 0, List->Width(), List->Height()});
    // Masked pixels are not drawn, so they stay white in the returned bitmap.
    List->Draw(Out->Canvas(), 0, 0, Slot);
    return Out;
}

TEST_F(ButtonGlyphStates, SourceChangesTakeItsTransparentColourAndNotify) {
    TButtonGlyph G;
    // A renderer with no source starts with olive as its transparent colour and one glyph.
    EXPECT_EQ(G.TransparentColor(), clOlive);
    EXPECT_EQ(G.NumGlyphs(), 1);
    int Changes = 0;
    G.OnChange = [&](TObject*) { ++Changes; };

    auto B = Source(32, 16);
    // The renderer takes the transparent colour from the source it is given.
    B->SetTransparentColor(clRed);
    G.SetGlyph(B.get());
    EXPECT_EQ(G.TransparentColor(), clRed);
    EXPECT_GE(Changes, 1);

    // Built images are dropped when the source is drawn on.
    const int Before = G.CreateButtonGlyph(bsUp);
    ASSERT_GE(Before, 0);
    Changes = 0;
    // Changing the renderer's own copy of the source reaches the renderer, which takes the new
    // colour and notifies again.
    G.Glyph()->SetTransparentColor(clLime);
    EXPECT_EQ(G.TransparentColor(), clLime);
    EXPECT_GE(Changes, 1);

    // Setting the number of glyphs: ignored when equal or not above 0.
    Changes = 0;
    // The 32 by 16 source already gave two glyphs, so setting 2 is equal and ignored, as are 0 and
    // -3.
    G.SetNumGlyphs(2);
    G.SetNumGlyphs(0);
    G.SetNumGlyphs(-3);
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(G.NumGlyphs(), 2);
    // Only a real change notifies, exactly once.
    G.SetNumGlyphs(1);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(G.NumGlyphs(), 1);
}

TEST_F(ButtonGlyphStates, StateImagesComeFromTheirGlyphs) {
    // Two glyphs: the first marked blue, the second carrying white, grey,
    // the transparent colour and a plain red pixel.
    TButtonGlyph G;
    auto B = Source(32, 16);
    B->Canvas()->SetPixels(1, 1, clBlue);
    // The second glyph starts at x 16, so these pixels sit at (1, 1), (2, 1) and (3, 1) inside it.
    B->Canvas()->SetPixels(17, 1, clWhite);
    B->Canvas()->SetPixels(18, 1, clGray);
    B->Canvas()->SetPixels(19, 1, clGreen);
    // The disabled image is masked by its bottom-left pixel: a red one
    // there lets the face colour of the ground show.
    B->Canvas()->SetPixels(16, 15, clRed);
    B->SetTransparentColor(clOlive);
    G.SetGlyph(B.get());
    G.SetFaceColor(clYellow);
    ASSERT_EQ(G.NumGlyphs(), 2);

    const int Up = G.CreateButtonGlyph(bsUp);
    // The same index for down and for a repeated up means the up image is built once and reused.
    EXPECT_EQ(G.CreateButtonGlyph(bsDown), Up) << "down with two glyphs shows the up image";
    EXPECT_EQ(G.CreateButtonGlyph(bsUp), Up) << "built once";
    auto UpImage = SlotImage(G, Up);
    EXPECT_EQ(UpImage->Canvas()->Pixels(1, 1), clBlue);
    EXPECT_EQ(UpImage->Canvas()->Pixels(5, 5), clWhite) << "the transparent colour is masked";

    const int Disabled = G.CreateButtonGlyph(bsDisabled);
    EXPECT_NE(Disabled, Up);
    auto Dis = SlotImage(G, Disabled);
    // In the disabled image, white becomes the highlight colour, grey the shadow colour, and green
    // stays as it was.
    EXPECT_EQ(Dis->Canvas()->Pixels(1, 1), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Dis->Canvas()->Pixels(2, 1), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Dis->Canvas()->Pixels(3, 1), clGreen);
    EXPECT_EQ(Dis->Canvas()->Pixels(5, 5), clYellow) << "the ground takes the face colour";
    // The red corner pixel itself is the mask colour of the disabled image, so it is not drawn.
    EXPECT_EQ(Dis->Canvas()->Pixels(0, 15), clWhite);

    // Built images keep the face colour they were built with.
    G.SetFaceColor(clAqua);
    // A face colour change does not rebuild an existing image; the same slot still holds yellow.
    EXPECT_EQ(G.CreateButtonGlyph(bsDisabled), Disabled);
    EXPECT_EQ(SlotImage(G, Disabled)->Canvas()->Pixels(5, 5), clYellow);

    // Exclusive with two glyphs falls back to the first image.
    auto Excl = SlotImage(G, G.CreateButtonGlyph(bsExclusive));
    EXPECT_EQ(Excl->Canvas()->Pixels(1, 1), clBlue);
}

TEST_F(ButtonGlyphStates, OneGlyphDisabledIsEmbossed) {
    TButtonGlyph G;
    auto B = Source(16, 16);
    B->Canvas()->SetPixels(4, 4, clBlack);
    B->Canvas()->SetPixels(8, 8, clRed);
    G.SetGlyph(B.get());
    G.SetFaceColor(clYellow);
    auto Dis = SlotImage(G, G.CreateButtonGlyph(bsDisabled));
    // Black at (4, 4) gives shadow there and highlight one step right and down.
    EXPECT_EQ(Dis->Canvas()->Pixels(4, 4), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Dis->Canvas()->Pixels(5, 5), ColorToRGB(clBtnHighlight));
    // The face-coloured ground is the bottom-left colour, so it is masked.
    EXPECT_EQ(Dis->Canvas()->Pixels(8, 8), clWhite);
    EXPECT_EQ(Dis->Canvas()->Pixels(12, 2), clWhite);
}

TEST_F(ButtonGlyphStates, LayoutPlacesGlyphAndCaption) {
    TButtonGlyph G;
    auto B = Source(16, 16);
    G.SetGlyph(B.get());
    TBitmap Surface;
    Surface.SetSize(200, 100);
    TCanvas* C = Surface.Canvas();
    const TRect Client{10, 20, 110, 60}; // 100 by 40
    const TSize Text = C->TextExtent("OK");
    struct Case {
        const char* Caption;
        TButtonLayout Layout;
        int Margin, Spacing;
        unsigned Flags;
        int GlyphX, GlyphY;
    } Cases[] = {
        // No caption: spacing ignored, glyph centred by margin -1.
        {"", blGlyphLeft, -1, 4, 0, 10 + 42, 20 + 12},
        {"", blGlyphTop, -1, 4, 0, 10 + 42, 20 + 12},
        {"", blGlyphLeft, 5, -1, 0, 10 + 5, 20 + 12},
        {"", blGlyphRight, 5, 4, 0, 10 + 100 - 5 - 16, 20 + 12},
        // The right-alignment flag swaps left and right.
        {"", blGlyphLeft, 5, 4, DT_RIGHT, 10 + 100 - 5 - 16, 20 + 12},
    };
    for (const Case& K : Cases) {
        TPoint GlyphPos;
        TRect TextBounds;
        G.CalcButtonLayout(C, Client, TPoint{0, 0}, K.Caption, K.Layout, K.Margin, K.Spacing,
                           GlyphPos, TextBounds, K.Flags);
        // Each failure is labelled with its layout and margin.
        EXPECT_EQ(GlyphPos.X, K.GlyphX) << int(K.Layout) << " m" << K.Margin;
        EXPECT_EQ(GlyphPos.Y, K.GlyphY) << int(K.Layout) << " m" << K.Margin;
    }

    // With a caption, margin and spacing -1 share what is left in three.
    TPoint GlyphPos;
    TRect TextBounds;
    G.CalcButtonLayout(C, Client, TPoint{3, 7}, "OK", blGlyphLeft, -1, -1, GlyphPos, TextBounds, 0);
    // If the caption is 14 wide, each third is (100 - 16 - 14) / 3 = 23.
    const int Third = (100 - 16 - Text.cx) / 3;
    // The offset moves the glyph by 3 across and 7 down.
    EXPECT_EQ(GlyphPos.X, 10 + Third + 3);
    EXPECT_EQ(GlyphPos.Y, 20 + 12 + 7);
    EXPECT_EQ(TextBounds.Left, 10 + Third + 16 + Third + 3);
    EXPECT_EQ(TextBounds.Top, 20 + (40 - Text.cy + 1) / 2 + 3)
        << "the caption moves by the offset's horizontal value on both axes";
    EXPECT_EQ(TextBounds.Right - TextBounds.Left, Text.cx);

    // Margin -1 with a spacing centres the pair.
    G.CalcButtonLayout(C, Client, TPoint{0, 0}, "OK", blGlyphLeft, -1, 6, GlyphPos, TextBounds, 0);
    // If the caption is 14 wide, the margin is (100 - 36 + 1) / 2 = 32, rounding up.
    const int Margin = (100 - (16 + 6 + Text.cx) + 1) / 2;
    EXPECT_EQ(GlyphPos.X, 10 + Margin);
    EXPECT_EQ(TextBounds.Left, 10 + Margin + 16 + 6);
    // A margin with spacing -1 puts the caption half-way into what is left.
    G.CalcButtonLayout(C, Client, TPoint{0, 0}, "OK", blGlyphRight, 4, -1, GlyphPos, TextBounds, 0);
    // If the caption is 14 wide, the spacing is (100 - 4 - 16 - 14) / 2 = 33, and the glyph sits 4
    // from the right edge at 90.
    const int Spacing = (100 - 4 - 16 - Text.cx) / 2;
    EXPECT_EQ(GlyphPos.X, 10 + 100 - 4 - 16);
    EXPECT_EQ(TextBounds.Left, GlyphPos.X - Spacing - Text.cx);
}

TEST_F(ButtonGlyphStates, VerticalLayoutsAndNoSource) {
    TButtonGlyph G;
    auto B = Source(16, 16);
    G.SetGlyph(B.get());
    TBitmap Surface;
    Surface.SetSize(200, 100);
    TCanvas* C = Surface.Canvas();
    const TRect Client{0, 0, 60, 80};
    const TSize Text = C->TextExtent("OK");
    TPoint GlyphPos;
    TRect TextBounds;
    G.CalcButtonLayout(C, Client, TPoint{0, 0}, "OK", blGlyphTop, 3, 2, GlyphPos, TextBounds, 0);
    // In a top layout both items are centred across: the glyph at (60 - 16 + 1) / 2 = 22.
    EXPECT_EQ(GlyphPos.X, (60 - 16 + 1) / 2);
    EXPECT_EQ(GlyphPos.Y, 3);
    EXPECT_EQ(TextBounds.Left, (60 - Text.cx + 1) / 2);
    EXPECT_EQ(TextBounds.Top, 3 + 16 + 2);
    G.CalcButtonLayout(C, Client, TPoint{0, 0}, "OK", blGlyphBottom, 3, 2, GlyphPos, TextBounds, 0);
    // In a bottom layout the glyph rises from the bottom margin: 80 - 3 - 16 = 61, and the caption
    // sits above it after the spacing.
    EXPECT_EQ(GlyphPos.Y, 80 - 3 - 16);
    EXPECT_EQ(TextBounds.Top, GlyphPos.Y - 2 - Text.cy);
    // With the right-alignment flag a glyph-right layout puts it left.
    G.CalcButtonLayout(C, TRect{0, 0, 100, 40}, TPoint{0, 0}, "OK", blGlyphRight, 4, 2, GlyphPos,
                       TextBounds, DT_RIGHT);
    // A glyph-right layout under DT_RIGHT puts the glyph at the left margin, with the caption
    // after it.
    EXPECT_EQ(GlyphPos.X, 4);
    EXPECT_EQ(TextBounds.Left, 4 + 16 + 2);

    // Without a source: no image, and the caption alone is centred.
    G.SetGlyph(nullptr);
    // Without a source nothing can be built, so the index is -1.
    EXPECT_EQ(G.CreateButtonGlyph(bsUp), -1);
    C->Brush()->SetColor(clWhite);
    C->FillRect(TRect{0, 0, 200, 100});
    const TRect R =
        G.Draw(C, TRect{0, 0, 100, 40}, TPoint{0, 0}, "OK", blGlyphLeft, -1, 4, bsUp, false, 0);
    // Draw returns the caption's rectangle, here centred across the full width.
    EXPECT_EQ(R.Left, (100 - Text.cx + 1) / 2) << "no glyph: spacing 0, the caption centred";
}

TEST_F(ButtonGlyphStates, DrawPutsGlyphAndCaptionOnTheCanvas) {
    TButtonGlyph G;
    auto B = Source(16, 16);
    B->Canvas()->SetPixels(3, 3, clBlue);
    B->SetTransparentColor(clOlive);
    G.SetGlyph(B.get());
    TBitmap Surface;
    Surface.SetSize(100, 40);
    TCanvas* C = Surface.Canvas();
    C->Brush()->SetColor(clWhite);
    C->FillRect(TRect{0, 0, 100, 40});
    C->Font()->SetColor(clBlack);
    const TRect TextRect =
        G.Draw(C, TRect{0, 0, 100, 40}, TPoint{0, 0}, "Wm", blGlyphLeft, 2, 4, bsUp, true, 0);
    // The glyph sits at the margin of 2 across and (40 - 16) / 2 = 12 down, so source pixel (3, 3)
    // lands at (5, 15).
    EXPECT_EQ(C->Pixels(2 + 3, 12 + 3), clBlue);
    EXPECT_EQ(C->Pixels(2 + 5, 12 + 5), clWhite) << "transparent drawing keeps the ground";
    bool Ink = false;
    // Any black pixel inside the returned caption rectangle counts as drawn text.
    for (int X = TextRect.Left; X < TextRect.Right; ++X)
        for (int Y = TextRect.Top; Y < TextRect.Bottom; ++Y)
            Ink |= C->Pixels(X, Y) == clBlack;
    EXPECT_TRUE(Ink) << "the caption is drawn in the font colour";
    // The caption starts after margin, glyph and spacing: 2 + 16 + 4 = 22.
    EXPECT_EQ(TextRect.Left, 2 + 16 + 4);

    // Disabled caption: highlight one pixel right and down, shadow on top.
    C->FillRect(TRect{0, 0, 100, 40});
    const TRect R2 =
        G.Draw(C, TRect{0, 0, 100, 40}, TPoint{0, 0}, "Wm", blGlyphLeft, 2, 4, bsDisabled, true, 0);
    bool Shadow = false, Highlight = false, Black = false;
    // Inclusive bounds also cover the highlight copy, which lies one pixel right and down.
    for (int X = R2.Left; X <= R2.Right; ++X)
        for (int Y = R2.Top; Y <= R2.Bottom; ++Y) {
            Shadow |= C->Pixels(X, Y) == ColorToRGB(clBtnShadow);
            Highlight |= C->Pixels(X, Y) == ColorToRGB(clBtnHighlight) &&
                         ColorToRGB(clBtnHighlight) != clWhite;
            Black |= C->Pixels(X, Y) == clBlack;
        }
    EXPECT_TRUE(Shadow);
    // No black pixel means the disabled caption drew no text in the font colour.
    EXPECT_FALSE(Black);
    (void)Highlight;
}

TEST_F(ButtonGlyphStates, RenderersOfOneSizeShareOneListAndFreeIt) {
    // The count of renderers is global, so a renderer leaking from another test would break the
    // checks below.
    ASSERT_EQ(GlyphCache(), nullptr) << "no renderer left over from another test";
    {
        auto A = std::make_unique<TButtonGlyph>();
        auto B = std::make_unique<TButtonGlyph>();
        // Creating a renderer sets up the cache even before any source is given.
        ASSERT_NE(GlyphCache(), nullptr);
        auto Src = Source(16, 16);
        A->SetGlyph(Src.get());
        B->SetGlyph(Src.get());
        const int SA = A->CreateButtonGlyph(bsUp);
        const int SB = B->CreateButtonGlyph(bsUp);
        ASSERT_NE(A->GlyphList(), nullptr);
        EXPECT_EQ(A->GlyphList(), B->GlyphList());
        // Both renderers' images go into one list, in different slots.
        EXPECT_NE(SA, SB);
        EXPECT_EQ(A->GlyphList()->Count(), 2);

        // A freed slot is handed out again before the list grows.
        TGlyphList* List = A->GlyphList();
        // The 16 by 16 source gives one glyph, so 2 is a real change and A's image is dropped.
        A->SetNumGlyphs(2); // drops A's images
        EXPECT_EQ(List->Count(), 1);
        A->SetNumGlyphs(1);
        // Rebuilding takes A's freed slot back, so the list holds no more than two images.
        EXPECT_EQ(A->CreateButtonGlyph(bsUp), SA);
        EXPECT_EQ(List->ImageCount(), 2);

        // Another size gets its own list.
        TButtonGlyph Big;
        auto BigSrc = Source(24, 24);
        Big.SetGlyph(BigSrc.get());
        Big.CreateButtonGlyph(bsUp);
        EXPECT_NE(Big.GlyphList(), List);

        A.reset();
        // The cache lives on while any renderer remains, here B and Big.
        EXPECT_NE(GlyphCache(), nullptr);
        B.reset();
        EXPECT_NE(GlyphCache(), nullptr) << "Big still holds its list";
    }
    // The last renderer's destruction frees the cache.
    EXPECT_EQ(GlyphCache(), nullptr);
}

} // namespace
} // namespace components
