/*
 * TButtonGlyph keeps one source bitmap that holds one or more equal-width glyph images side by
 * side. For each button state it cuts out an image on first use and stores it in an image list
 * borrowed from a process-wide glyph cache. It also lays out and paints the glyph and caption
 * inside a button's client rectangle. Draw runs CalcButtonLayout, then DrawButtonGlyph, which
 * calls CreateButtonGlyph and reuses the index kept in FIndexs after the first build, then
 * DrawButtonText. Every change to the bitmap or the glyph count goes through Invalidate, which
 * drops the cached images and hands the list back. The first glyph creates the cache, and a
 * destroyed glyph releases it once the cache reports itself empty.
 */
#include "components/ButtonGlyph.h"

#include "components/ButtonGlyphText.h"

#include <algorithm>
#include <climits>

namespace components {

namespace {

// A function-local static holds the single cache shared by every glyph; GlyphCache only reads it,
// while NeedCache creates it when it is absent.
std::unique_ptr<TGlyphCache>& CacheSlot() {
    static std::unique_ptr<TGlyphCache> Cache;
    return Cache;
}

TGlyphCache& NeedCache() {
    auto& Cache = CacheSlot();
    if (!Cache) Cache = std::make_unique<TGlyphCache>();
    return *Cache;
}

bool Horizontal(TButtonLayout Layout) {
    return Layout == blGlyphLeft || Layout == blGlyphRight;
}

} // namespace

TGlyphCache* GlyphCache() {
    return CacheSlot().get();
}

TButtonGlyph::TButtonGlyph() : FOriginal(std::make_unique<TBitmap>()) {
    // Any change made to the source bitmap reaches GlyphChanged, so cut images never outlive the
    // bitmap they were taken from.
    FOriginal->OnChange = [this](TObject* Sender) { GlyphChanged(Sender); };
    NeedCache();
}

TButtonGlyph::~TButtonGlyph() {
    // The handler is detached first, so no change to the bitmap can call back into this glyph
    // while it is being destroyed.
    FOriginal->OnChange = nullptr;
    Invalidate();
    if (TGlyphCache* Cache = GlyphCache(); Cache && Cache->Empty()) CacheSlot().reset();
}

void TButtonGlyph::Invalidate() {
    // A slot holding -1 means that state has no image yet; an image is deleted from the list only
    // while a list is held.
    for (int& Index : FIndexs) {
        if (Index != -1 && FGlyphList) FGlyphList->Delete(Index);
        Index = -1;
    }
    if (FGlyphList)
        if (TGlyphCache* Cache = GlyphCache()) Cache->ReturnList(FGlyphList);
    FGlyphList = nullptr;
}

void TButtonGlyph::GlyphChanged(TObject*) {
    // The transparent colour is read again because the bitmap's change may have altered it.
    FTransparentColor = FOriginal->TransparentColor();
    Invalidate();
    if (OnChange) OnChange(this);
}

// The glyph count is inferred from the shape: 64x16 gives 4, 80x16 gives 5, which is above 4 and
// so falls back to 1, and 70x16 leaves the count as it was.
void TButtonGlyph::SetGlyph(TBitmap* Value) {
    Invalidate();
    FOriginal->Assign(Value);
    if (Value && Value->Height() > 0) {
        FTransparentColor = Value->TransparentColor();
        // A zero width would give no glyph at all; such a bitmap keeps the
        // number it had.
        if (Value->Width() > 0 && Value->Width() % Value->Height() == 0) {
            const int Glyphs = Value->Width() / Value->Height();
            FNumGlyphs = Glyphs > 4 ? 1 : Glyphs;
        }
    }
}

void TButtonGlyph::SetNumGlyphs(int Value) {
    // Zero and negative counts are refused because CreateButtonGlyph and CalcButtonLayout divide
    // the width by FNumGlyphs.
    if (Value == FNumGlyphs || Value <= 0) return;
    Invalidate();
    FNumGlyphs = Value;
    // GlyphChanged invalidates once more and raises OnChange so that the owner repaints.
    GlyphChanged(FOriginal.get());
}

int TButtonGlyph::CreateButtonGlyph(TButtonState State) {
    // A down image needs a third cell; with fewer cells the down state uses the up image and
    // shares the up slot in FIndexs.
    if (State == bsDown && FNumGlyphs < 3) State = bsUp;
    int& Index = FIndexs[static_cast<std::size_t>(State)];
    if (Index != -1) return Index;
    // A source of no area has no image to cut (and would divide by zero).
    if (FOriginal->Width() <= 0 || FOriginal->Height() <= 0) return -1;
    // For example, a 64-wide bitmap with 4 glyphs gives 16-wide cells, while a 3-wide bitmap with
    // 4 glyphs gives 0, which the next line rejects.
    const int IWidth = FOriginal->Width() / FNumGlyphs;
    const int IHeight = FOriginal->Height();
    if (IWidth <= 0) return -1;
    // The list is fetched once for this cell size, and all state images share it until Invalidate
    // returns it.
    if (!FGlyphList) FGlyphList = NeedCache().GetList(IWidth, IHeight);

    TBitmap Work;
    Work.SetSize(IWidth, IHeight);
    TCanvas* Dest = Work.Canvas();
    Dest->Brush()->SetColor(FFaceColor);
    const TRect IRect = Rect(0, 0, IWidth, IHeight);
    int Image = static_cast<int>(State);
    // A state with no cell of its own takes the first image; with two glyphs, any state whose
    // ordinal is 2 or more uses cell 0.
    if (Image >= FNumGlyphs) Image = 0;
    const TRect ORect = Rect(Image * IWidth, 0, (Image + 1) * IWidth, IHeight);
    TCanvas* Source = FOriginal->Canvas();
    // Coordinates are relative to the cut cell, so X and Y index the same pixel in the source and
    // in Work.
    const auto SourcePixel = [&](int X, int Y) { return Source->Pixels(ORect.Left + X, Y); };

    // Every state except disabled copies its cell unchanged; with tmFixed the stored colour is the
    // mask, otherwise clDefault is passed.
    if (State != bsDisabled) {
        Dest->CopyRect(IRect, Source, ORect);
        Index = FGlyphList->AddMasked(
            &Work, FOriginal->TransparentMode() == tmFixed ? FTransparentColor : clDefault);
        return Index;
    }

    if (FNumGlyphs > 1) {
        Dest->CopyRect(IRect, Source, ORect);
        // White lights up, grey shades, and the background takes the face
        // colour; later replacements win where colours coincide.
        const std::pair<TColor, TColor> Replace[] = {
            {clWhite, clBtnHighlight},
            {clGray, clBtnShadow},
            {FTransparentColor, FFaceColor},
        };
        // Each match tests the source, not Work, so every pass sees the original colours; a pixel
        // that matches several pairs ends with the last pair's paint.
        for (const auto& [From, To] : Replace) {
            const TColor Match = ColorToRGB(From);
            const TColor Paint = ColorToRGB(To);
            for (int Y = 0; Y < IHeight; ++Y)
                for (int X = 0; X < IWidth; ++X)
                    if (SourcePixel(X, Y) == Match) Dest->SetPixels(X, Y, Paint);
        }
    } else {
        // An embossed outline of the glyph's black pixels (white ones for a
        // monochrome glyph) on the face colour.
        const TColor Ink = FOriginal->Monochrome() ? clWhite : clBlack;
        // This fills the cell with the brush colour, which was set to the face colour above.
        Dest->FillRect(IRect);
        const TColor Light = ColorToRGB(clBtnHighlight);
        const TColor Shadow = ColorToRGB(clBtnShadow);
        // The highlight goes one pixel down and right, then the shadow is drawn on the exact spot,
        // covering the highlight wherever the two overlap.
        for (int Y = 0; Y < IHeight; ++Y)
            for (int X = 0; X < IWidth; ++X)
                if (SourcePixel(X, Y) == Ink) Dest->SetPixels(X + 1, Y + 1, Light);
        for (int Y = 0; Y < IHeight; ++Y)
            for (int X = 0; X < IWidth; ++X)
                if (SourcePixel(X, Y) == Ink) Dest->SetPixels(X, Y, Shadow);
    }
    Index = FGlyphList->AddMasked(&Work, clDefault);
    return Index;
}

void TButtonGlyph::CalcButtonLayout(TCanvas* Canvas, const TRect& Client, const TPoint& Offset,
                                    const AnsiString& Caption, TButtonLayout Layout, int Margin,
                                    int Spacing, TPoint& GlyphPos, TRect& TextBounds,
                                    unsigned BiDiFlags) {
    // Right-to-left text swaps the left and right layouts; top and bottom stay as they are.
    if (BiDiFlags & DT_RIGHT) {
        if (Layout == blGlyphLeft)
            Layout = blGlyphRight;
        else if (Layout == blGlyphRight)
            Layout = blGlyphLeft;
    }
    const TPoint ClientSize{Client.Width(), Client.Height()};
    TPoint GlyphSize;
    // Without a bitmap GlyphSize stays (0,0), so the layout places the caption alone.
    if (FOriginal->Width() > 0 && FOriginal->Height() > 0)
        GlyphSize = {FOriginal->Width() / FNumGlyphs, FOriginal->Height()};
    TPoint TextSize;
    if (!Caption.empty()) {
        TextBounds = Rect(0, 0, Client.Width(), 0);
        DrawText(Canvas, Caption, TextBounds, DT_CALCRECT | BiDiFlags);
        TextSize = {TextBounds.Width(), TextBounds.Height()};
    } else {
        TextBounds = Rect(0, 0, 0, 0);
    }

    // Counted wide and held to int at the end: a margin or spacing near the
    // ends of int puts glyph or caption outside the button, never wraps.
    struct TWide {
        long long X = 0;
        long long Y = 0;
    } GlyphAt, TextAt;
    if (Horizontal(Layout)) {
        // Centring across the axis rounds up: a client of 21 with a glyph of 16 gives (21-16+1)/2
        // = 3.
        GlyphAt.Y = (ClientSize.Y - GlyphSize.Y + 1) / 2;
        TextAt.Y = (ClientSize.Y - TextSize.Y + 1) / 2;
    } else {
        GlyphAt.X = (ClientSize.X - GlyphSize.X + 1) / 2;
        TextAt.X = (ClientSize.X - TextSize.X + 1) / 2;
    }

    long long Gap = Spacing;
    long long Edge = Margin;
    // The spacing applies only when both a glyph and a caption are present.
    if (TextSize.X == 0 || GlyphSize.X == 0) Gap = 0;
    const long long ClientExtent = Horizontal(Layout) ? ClientSize.X : ClientSize.Y;
    const long long GlyphExtent = Horizontal(Layout) ? GlyphSize.X : GlyphSize.Y;
    const long long TextExtent = Horizontal(Layout) ? TextSize.X : TextSize.Y;
    // A value of -1 means automatic. Client 100, glyph 16, text 40: both automatic gives Edge =
    // Gap = 44/3 = 14; margin automatic with spacing 4 gives (100-60+1)/2 = 20; spacing automatic
    // with margin 4 gives (100-4-56)/2 = 20.
    if (Edge == -1) {
        if (Gap == -1) {
            Edge = (ClientExtent - GlyphExtent - TextExtent) / 3;
            Gap = Edge;
        } else {
            Edge = (ClientExtent - (GlyphExtent + Gap + TextExtent) + 1) / 2;
        }
    } else if (Gap == -1) {
        Gap = (ClientExtent - Edge - GlyphExtent - TextExtent) / 2;
    }

    switch (Layout) {
    case blGlyphLeft:
        GlyphAt.X = Edge;
        TextAt.X = GlyphAt.X + GlyphSize.X + Gap;
        break;
    case blGlyphRight:
        // Right and bottom layouts measure from the far edge, and the caption is placed before the
        // glyph.
        GlyphAt.X = ClientSize.X - Edge - GlyphSize.X;
        TextAt.X = GlyphAt.X - Gap - TextSize.X;
        break;
    case blGlyphTop:
        GlyphAt.Y = Edge;
        TextAt.Y = GlyphAt.Y + GlyphSize.Y + Gap;
        break;
    case blGlyphBottom:
        GlyphAt.Y = ClientSize.Y - Edge - GlyphSize.Y;
        TextAt.Y = GlyphAt.Y - Gap - TextSize.Y;
        break;
    }

    // Values are held to half the int range, so adding them to TextBounds below cannot overflow.
    const auto Held = [](long long Value) {
        return static_cast<int>(std::clamp<long long>(Value, INT_MIN / 2, INT_MAX / 2));
    };
    GlyphPos.X = Held(GlyphAt.X + Client.Left + Offset.X);
    GlyphPos.Y = Held(GlyphAt.Y + Client.Top + Offset.Y);
    // The caption moves by the offset's horizontal value on both axes, as
    // the framework's bit button does; the button always passes (0, 0).
    const int DX = Held(TextAt.X + Client.Left + Offset.X);
    const int DY = Held(TextAt.Y + Client.Top + Offset.X);
    TextBounds = Rect(TextBounds.Left + DX, TextBounds.Top + DY, TextBounds.Right + DX,
                      TextBounds.Bottom + DY);
}

void TButtonGlyph::DrawButtonGlyph(TCanvas* Canvas, const TPoint& GlyphPos, TButtonState State,
                                   bool) {
    if (FOriginal->Width() <= 0 || FOriginal->Height() <= 0) return;
    // The index is -1 when no image could be cut, and then nothing is drawn.
    const int Index = CreateButtonGlyph(State);
    // Transparent and normal drawing look alike: the list has no background
    // colour of its own, so the mask decides in both.
    if (Index >= 0 && FGlyphList) FGlyphList->Draw(Canvas, GlyphPos.X, GlyphPos.Y, Index);
}

void TButtonGlyph::DrawButtonText(TCanvas* Canvas, const AnsiString& Caption, TRect TextBounds,
                                  TButtonState State, unsigned BiDiFlags) {
    // A clear brush keeps DrawText from painting the caption's background.
    Canvas->Brush()->SetStyle(bsClear);
    const unsigned Flags = DT_CENTER | DT_VCENTER | BiDiFlags;
    // Disabled text is drawn as a highlight copy offset by one pixel, with the shadow copy drawn
    // over it in place.
    if (State == bsDisabled) {
        TRect Lit = Rect(TextBounds.Left + 1, TextBounds.Top + 1, TextBounds.Right + 1,
                         TextBounds.Bottom + 1);
        Canvas->Font()->SetColor(clBtnHighlight);
        DrawText(Canvas, Caption, Lit, Flags);
        Canvas->Font()->SetColor(clBtnShadow);
        DrawText(Canvas, Caption, TextBounds, Flags);
    } else {
        DrawText(Canvas, Caption, TextBounds, Flags);
    }
}

// The caption's rectangle is returned exactly as the layout placed it.
TRect TButtonGlyph::Draw(TCanvas* Canvas, const TRect& Client, const TPoint& Offset,
                         const AnsiString& Caption, TButtonLayout Layout, int Margin, int Spacing,
                         TButtonState State, bool Transparent, unsigned BiDiFlags) {
    TPoint GlyphPos;
    TRect TextBounds;
    CalcButtonLayout(Canvas, Client, Offset, Caption, Layout, Margin, Spacing, GlyphPos, TextBounds,
                     BiDiFlags);
    DrawButtonGlyph(Canvas, GlyphPos, State, Transparent || State == bsExclusive);
    if (!Caption.empty()) DrawButtonText(Canvas, Caption, TextBounds, State, BiDiFlags);
    return TextBounds;
}

} // namespace components
