#include "formstore/DrawUtil.h"

#include "formstore/ScanColors.h"

#include "platform/gui/CustomControl.h"
#include "platform/rtl/Graphemes.h"

#include <algorithm>
#include <climits>
#include <array>
#include <cmath>
#include <vector>

namespace formstore {

namespace {

// a * b / c rounded half away from zero.
int MulDiv(int A, int B, int C) {
    return static_cast<int>(std::lround(static_cast<double>(A) * B / C));
}

TRect Bounds(int Left, int Top, int Width, int Height) {
    return Rect(Left, Top, Left + Width, Top + Height);
}

// The part two rectangles share; its width or height is not above 0 when
// they share none.
TRect Intersection(const TRect& A, const TRect& B) {
    return Rect(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                std::min(A.Bottom, B.Bottom));
}

bool IsEmpty(const TRect& R) {
    return R.Right <= R.Left || R.Bottom <= R.Top;
}

// A coordinate reckoned in 64 bits, brought into a range no surface
// reaches beyond, so that it draws where it falls without overflowing.
int Coordinate(long long Value) {
    constexpr long long Far = 1LL << 30;
    return static_cast<int>(std::clamp(Value, -Far, Far));
}

// Saves a canvas's brush and puts it back on leaving.
class TBrushKeeper {
public:
    explicit TBrushKeeper(TCanvas* Canvas) : FCanvas(Canvas) { FSaved.Assign(Canvas->Brush()); }
    ~TBrushKeeper() { FCanvas->Brush()->Assign(&FSaved); }
    TBrushKeeper(const TBrushKeeper&) = delete;
    TBrushKeeper& operator=(const TBrushKeeper&) = delete;

private:
    TCanvas* FCanvas;
    TBrush FSaved;
};

class TCanvasLock {
public:
    explicit TCanvasLock(TCanvas* Canvas) : FCanvas(Canvas) { FCanvas->Lock(); }
    ~TCanvasLock() { FCanvas->Unlock(); }
    TCanvasLock(const TCanvasLock&) = delete;
    TCanvasLock& operator=(const TCanvasLock&) = delete;

private:
    TCanvas* FCanvas;
};

} // namespace

void GradientFillRect(TCanvas* Canvas, const TRect& ARect, TColor StartColor, TColor EndColor,
                      TFillDirection Direction, std::uint8_t Colors) {
    if (IsEmpty(ARect)) return;
    TBrushKeeper Keep(Canvas);
    // Only what lies on the canvas is filled: the bands are reckoned in 64
    // bits, so a rectangle spanning the whole int range fills its visible
    // part as its bands fall.
    const TRect Visible = Canvas->ClipRect();
    auto Fill = [&](const TRect& R) {
        const TRect Part = Intersection(R, Visible);
        if (!IsEmpty(Part)) Canvas->FillRect(Part);
    };
    if (Colors < 2) {
        Canvas->Brush()->SetColor(StartColor);
        Fill(ARect);
        return;
    }
    const TColor Start = ColorToRGB(StartColor);
    const TColor End = ColorToRGB(EndColor);
    const bool Forward = Direction == fdTopToBottom || Direction == fdLeftToRight;
    const TColor Base = Forward ? Start : End;
    const TColor Other = Forward ? End : Start;
    const int DeltaR = Red(Other) - Red(Base);
    const int DeltaG = Green(Other) - Green(Base);
    const int DeltaB = Blue(Other) - Blue(Base);

    const bool Vertical = Direction == fdTopToBottom || Direction == fdBottomToTop;
    const long long Extent = Vertical ? static_cast<long long>(ARect.Bottom) - ARect.Top
                                      : static_cast<long long>(ARect.Right) - ARect.Left;
    const int N = static_cast<int>(std::max<long long>(2, std::min<long long>(Colors, Extent)));
    const long long Band = Extent / N;
    // Length pixels from Offset along the gradient as a rectangle; its ends
    // lie within the rectangle's, so they fit an int.
    auto Strip = [&](long long Offset, long long Length) {
        const long long From = (Vertical ? ARect.Top : ARect.Left) + Offset;
        const int Start = static_cast<int>(From);
        const int Stop = static_cast<int>(From + Length);
        return Vertical ? Rect(ARect.Left, Start, ARect.Right, Stop)
                        : Rect(Start, ARect.Top, Stop, ARect.Bottom);
    };
    if (Band > 0) {
        for (int I = 0; I < N; ++I) {
            Canvas->Brush()->SetColor(
                RGB(static_cast<std::uint8_t>(Red(Base) + MulDiv(I, DeltaR, N - 1)),
                    static_cast<std::uint8_t>(Green(Base) + MulDiv(I, DeltaG, N - 1)),
                    static_cast<std::uint8_t>(Blue(Base) + MulDiv(I, DeltaB, N - 1))));
            Fill(Strip(I * Band, Band));
        }
    }
    const long long Rest = Extent % N;
    if (Rest > 0) {
        Canvas->Brush()->SetColor(Forward ? End : Start);
        Fill(Strip(Extent - Rest, Rest));
    }
}

std::unique_ptr<TBitmap> CreateTwoColorsBrushPattern(TColor Color1, TColor Color2) {
    auto Result = std::make_unique<TBitmap>();
    Result->SetSize(8, 8);
    const std::uint32_t First = ColorToScan(Color1);
    const std::uint32_t Second = ColorToScan(Color2);
    for (int Y = 0; Y < 8; ++Y) {
        std::uint32_t* Line = Result->ScanLine(Y);
        for (int X = 0; X < 8; ++X)
            Line[X] = (X % 2) == (Y % 2) ? Second : First;
    }
    return Result;
}

void ShadeRect(TCanvas* Canvas, const TRect& Rect) {
    static constexpr std::array<std::uint8_t, 8> HatchBits{0x11, 0x22, 0x44, 0x88,
                                                           0x11, 0x22, 0x44, 0x88};
    TBitmap Pattern;
    Pattern.SetSize(8, 8);
    Pattern.SetMonochrome(true);
    for (int Y = 0; Y < 8; ++Y) {
        std::uint32_t* Line = Pattern.ScanLine(Y);
        for (int X = 0; X < 8; ++X)
            Line[X] = (HatchBits[Y] & (0x80 >> X)) ? 0xFFFFFFFFu : 0xFF000000u;
    }
    TBrushKeeper Keep(Canvas);
    const TColor SavedText = Canvas->Font()->Color();
    const TCopyMode SavedMode = Canvas->CopyMode();
    // A monochrome pattern paints its set (white) bits in the brush colour
    // and the others in the text colour; ANDed onto the pixels, black
    // darkens and white leaves them.
    Canvas->Brush()->SetBitmap(&Pattern);
    Canvas->Brush()->SetColor(clBlack);
    Canvas->Font()->SetColor(clWhite);
    Canvas->SetCopyMode(0x00A000C9);
    // Only the part on the canvas: the pattern lies fixed to the canvas, so
    // a rectangle past its edges hatches what shows alike.
    const TRect Shown = Intersection(Rect, Canvas->ClipRect());
    if (!IsEmpty(Shown)) Canvas->CopyRect(Shown, Canvas, Shown);
    Canvas->SetCopyMode(SavedMode);
    Canvas->Font()->SetColor(SavedText);
}

// ---- transparent bitmaps -------------------------------------------------------

namespace {

// Where source edge Edge (counted from the source part's start) falls
// within a target Target pixels long stretched from Source pixels: the
// first target pixel that shows the source pixel at Edge.
long long StretchedEdge(long long Edge, long long Target, long long Source) {
    const __int128 Product = static_cast<__int128>(Edge) * Target;
    return static_cast<long long>((Product + Source - 1) / Source);
}

// A run of source pixels along one axis and the target pixels it covers.
struct TStretchSpan {
    int SrcFrom, SrcTo;
    int DstFrom, DstTo;
};

// Along one axis: the source pixels From..To-1 of a part Source pixels long
// starting at SrcStart, stretched to Target pixels from DstStart, cut to the
// visible pixels Shown0..Shown1-1. The pixels wholly inside keep the target
// edges the whole stretch gives them; the first and the last pixel that show
// each fill one run of one colour, so their part beyond the visible range is
// left out without moving any edge. Every target edge then lies within the
// visible range, however far the whole stretch reaches.
std::vector<TStretchSpan> VisibleSpans(long long DstStart, long long Target, long long SrcStart,
                                       long long Source, long long From, long long To,
                                       long long Shown0, long long Shown1) {
    auto Edge = [&](long long S) { return DstStart + StretchedEdge(S - SrcStart, Target, Source); };
    // The first source pixel that ends past the visible start, and the
    // first that starts at or past the visible end.
    auto FirstWhere = [&](auto Holds) {
        long long Lo = From, Hi = To;
        while (Lo < Hi) {
            const long long Mid = Lo + (Hi - Lo) / 2;
            if (Holds(Mid))
                Hi = Mid;
            else
                Lo = Mid + 1;
        }
        return Lo;
    };
    const long long First = FirstWhere([&](long long S) { return Edge(S + 1) > Shown0; });
    const long long Stop = FirstWhere([&](long long S) { return Edge(S) >= Shown1; });
    std::vector<TStretchSpan> Spans;
    auto Add = [&](long long S0, long long S1, long long D0, long long D1) {
        if (S1 > S0 && D1 > D0)
            Spans.push_back({static_cast<int>(S0), static_cast<int>(S1), static_cast<int>(D0),
                             static_cast<int>(D1)});
    };
    if (First >= Stop) return Spans;
    const long long Last = Stop - 1;
    if (First == Last) {
        Add(First, First + 1, std::max(Edge(First), Shown0), std::min(Edge(First + 1), Shown1));
        return Spans;
    }
    Add(First, First + 1, std::max(Edge(First), Shown0), Edge(First + 1));
    Add(First + 1, Last, Edge(First + 1), Edge(Last));
    Add(Last, Last + 1, Edge(Last), std::min(Edge(Last + 1), Shown1));
    return Spans;
}

void StretchBitmapTransparent(TCanvas* Dest, TBitmap* Bitmap, TColor TransparentColor,
                              long long DstX, long long DstY, long long DstW, long long DstH,
                              long long SrcX, long long SrcY, long long SrcW, long long SrcH) {
    if (!Dest || !Bitmap || Bitmap->Empty()) return;
    if (DstW < 1) DstW = Bitmap->Width();
    if (DstH < 1) DstH = Bitmap->Height();
    if (SrcW < 1 || SrcH < 1) {
        SrcX = 0;
        SrcY = 0;
        SrcW = Bitmap->Width();
        SrcH = Bitmap->Height();
    }
    // A source part reaching past the bitmap has no pixels there, and
    // leaves the canvas under them as it was (as a plain copy does): only
    // its part on the bitmap is drawn, where the whole part would put it.
    // A source part far larger than the bitmap then needs no piece of its
    // size.
    const long long Left = std::max<long long>(SrcX, 0);
    const long long Top = std::max<long long>(SrcY, 0);
    const long long Right = std::min<long long>(SrcX + SrcW, Bitmap->Width());
    const long long Bottom = std::min<long long>(SrcY + SrcH, Bitmap->Height());
    if (Right <= Left || Bottom <= Top) return;
    // Target edges are reckoned in 64 bits and only the pixels that show
    // are drawn, each where the whole stretch puts it, so a target spanning
    // the int range draws its visible part as it falls.
    const TRect Shown = Dest->ClipRect();
    const std::vector<TStretchSpan> Columns =
        VisibleSpans(DstX, DstW, SrcX, SrcW, Left, Right, Shown.Left, Shown.Right);
    const std::vector<TStretchSpan> Rows =
        VisibleSpans(DstY, DstH, SrcY, SrcH, Top, Bottom, Shown.Top, Shown.Bottom);
    if (Columns.empty() || Rows.empty()) return;
    TCanvas* Source = Bitmap->Canvas();
    TCanvasLock Lock(Source);
    if (TransparentColor != clNone) {
        if (Bitmap->Monochrome())
            TransparentColor = clWhite;
        else if (TransparentColor == clDefault)
            TransparentColor = Source->Pixels(0, Bitmap->Height() - 1);
    }
    // The visible part is composed at its target size first, run by run,
    // and then put on the canvas in one piece at its own size, as the
    // whole stretch would put it there.
    const TRect Target = Rect(Columns.front().DstFrom, Rows.front().DstFrom, Columns.back().DstTo,
                              Rows.back().DstTo);
    const int Width = Target.Right - Target.Left;
    const int Height = Target.Bottom - Target.Top;
    TBitmap Piece;
    Piece.SetSize(Width, Height);
    for (const TStretchSpan& Row : Rows)
        for (const TStretchSpan& Column : Columns)
            Piece.Canvas()->CopyRect(Rect(Column.DstFrom - Target.Left, Row.DstFrom - Target.Top,
                                          Column.DstTo - Target.Left, Row.DstTo - Target.Top),
                                     Source,
                                     Rect(Column.SrcFrom, Row.SrcFrom, Column.SrcTo, Row.SrcTo));
    if (TransparentColor == clNone) {
        Dest->CopyRect(Target, Piece.Canvas(), Rect(0, 0, Width, Height));
        return;
    }
    Piece.SetTransparentColor(ColorToRGB(TransparentColor));
    Piece.SetTransparent(true);
    Dest->StretchDraw(Target, &Piece);
}

// The transparent colour a caller's clDefault stands for.
TColor ResolveTransparent(TBitmap* Bitmap, TColor Color) {
    return ColorToRGB(Color == clDefault ? Bitmap->TransparentColor() : Color);
}

} // namespace

void StretchBitmapRectTransparent(TCanvas* Dest, int DstX, int DstY, int DstW, int DstH,
                                  const TRect& SrcRect, TBitmap* Bitmap, TColor TransparentColor) {
    StretchBitmapTransparent(Dest, Bitmap, TransparentColor, DstX, DstY, DstW, DstH, SrcRect.Left,
                             SrcRect.Top, static_cast<long long>(SrcRect.Right) - SrcRect.Left,
                             static_cast<long long>(SrcRect.Bottom) - SrcRect.Top);
}

void DrawBitmapRectTransparent(TCanvas* Dest, int DstX, int DstY, const TRect& SrcRect,
                               TBitmap* Bitmap, TColor TransparentColor) {
    const long long Width = static_cast<long long>(SrcRect.Right) - SrcRect.Left;
    const long long Height = static_cast<long long>(SrcRect.Bottom) - SrcRect.Top;
    StretchBitmapTransparent(Dest, Bitmap, TransparentColor, DstX, DstY, Width, Height,
                             SrcRect.Left, SrcRect.Top, Width, Height);
}

void DrawBitmapTransparent(TCanvas* Dest, int DstX, int DstY, TBitmap* Bitmap,
                           TColor TransparentColor) {
    StretchBitmapTransparent(Dest, Bitmap, TransparentColor, DstX, DstY, 0, 0, 0, 0, 0, 0);
}

std::unique_ptr<TBitmap> ChangeBitmapColor(TBitmap* Bitmap, TColor Color, TColor NewColor) {
    auto Result = std::make_unique<TBitmap>();
    if (!Bitmap) return Result;
    Result->SetSize(Bitmap->Width(), Bitmap->Height());
    const TRect Whole = Rect(0, 0, Bitmap->Width(), Bitmap->Height());
    Result->Canvas()->Brush()->SetColor(NewColor);
    Result->Canvas()->BrushCopy(Whole, Bitmap, Whole, ColorToRGB(Color));
    return Result;
}

std::unique_ptr<TBitmap> CreateDisabledBitmapEx(TBitmap* FOriginal, TColor OutlineColor,
                                                TColor BackColor, TColor HighlightColor,
                                                TColor ShadowColor, bool DrawHighlight) {
    if (!FOriginal) return std::make_unique<TBitmap>();
    const int Width = FOriginal->Width();
    const int Height = FOriginal->Height();
    // The image's shape: true where the original is not transparent.
    const TColor Transparent = ResolveTransparent(FOriginal, OutlineColor);
    std::vector<bool> Shape(static_cast<std::size_t>(Width) * Height);
    for (int Y = 0; Y < Height; ++Y) {
        const std::uint32_t* Line = FOriginal->ScanLine(Y);
        for (int X = 0; X < Width; ++X)
            Shape[static_cast<std::size_t>(Y) * Width + X] = ScanToColor(Line[X]) != Transparent;
    }

    auto Result = std::make_unique<TBitmap>();
    Result->SetSize(Width, Height);
    const std::uint32_t Back = ColorToScan(BackColor);
    for (int Y = 0; Y < Height; ++Y)
        std::fill_n(Result->ScanLine(Y), Width, Back);
    auto Paint = [&](int Offset, TColor Color) {
        const std::uint32_t Pixel = ColorToScan(Color);
        for (int Y = 0; Y + Offset < Height; ++Y) {
            std::uint32_t* Line = Result->ScanLine(Y + Offset);
            for (int X = 0; X + Offset < Width; ++X)
                if (Shape[static_cast<std::size_t>(Y) * Width + X]) Line[X + Offset] = Pixel;
        }
    };
    if (DrawHighlight) Paint(1, HighlightColor);
    Paint(0, ShadowColor);
    return Result;
}

std::unique_ptr<TBitmap> CreateDisabledBitmap(TBitmap* FOriginal, TColor OutlineColor) {
    return CreateDisabledBitmapEx(FOriginal, OutlineColor, clBtnFace, clBtnHighlight, clBtnShadow,
                                  true);
}

std::unique_ptr<TBitmap> CreateBitmapFromIcon(TIcon* Icon, TColor BackColor) {
    auto Result = std::make_unique<TBitmap>();
    if (!Icon) return Result;
    Result->SetSize(Icon->Width(), Icon->Height());
    Result->Canvas()->Brush()->SetColor(BackColor);
    Result->Canvas()->FillRect(Rect(0, 0, Icon->Width(), Icon->Height()));
    Result->Canvas()->Draw(0, 0, Icon);
    Result->SetTransparentColor(BackColor);
    Result->SetTransparent(true);
    return Result;
}

void AssignBitmapCell(TGraphic* Source, TBitmap* Dest, int Cols, int Rows, int Index) {
    if (!Source || !Dest) return;
    Cols = std::max(1, Cols);
    Rows = std::max(1, Rows);
    Index = std::max(0, Index);
    const int CellWidth = Source->Width() / Cols;
    const int CellHeight = Source->Height() / Rows;
    const int Left = (Index % Cols) * CellWidth;
    // A row far past the source's last one would overflow; any row past it
    // cuts from outside the source alike.
    const int Top = static_cast<int>(std::min<long long>(
        static_cast<long long>(Index / Cols) * CellHeight, Source->Height()));
    Dest->SetSize(CellWidth, CellHeight);
    const TRect Cell = Rect(0, 0, CellWidth, CellHeight);
    if (auto* Bitmap = dynamic_cast<TBitmap*>(Source)) {
        Dest->Canvas()->CopyRect(Cell, Bitmap->Canvas(), Bounds(Left, Top, CellWidth, CellHeight));
        Dest->SetTransparentColor(Bitmap->TransparentColor());
    } else {
        Dest->Canvas()->Brush()->SetColor(clSilver);
        Dest->Canvas()->FillRect(Cell);
        Dest->Canvas()->Draw(-Left, -Top, Source);
    }
    Dest->SetTransparent(Source->Transparent());
}

// ---- text -----------------------------------------------------------------------

namespace {

// Lines of text as the platform's text drawing lays them out: CR LF, CR
// or LF end a line; with WordWrap a line is broken between words where
// the next word would pass MaxWidth (a word wider than that stands alone
// and is clipped); tabs stop every TabWidth pixels.
class TTextLayout {
public:
    TTextLayout(TCanvas* Canvas, int TabWidth) : FCanvas(Canvas), FTabWidth(TabWidth) {}

    int Width(const AnsiString& Line) const {
        int X = 0;
        std::size_t From = 0;
        for (;;) {
            const std::size_t Tab = Line.find('\t', From);
            X += FCanvas->TextWidth(Line.substr(From, Tab - From));
            if (Tab == AnsiString::npos) return X;
            X = NextTabStop(X);
            From = Tab + 1;
        }
    }

    // Draws the line at (X, Y) clipped to Clip, without filling.
    void Draw(const TRect& Clip, int X, int Y, const AnsiString& Line) const {
        std::size_t From = 0;
        const int Origin = X;
        for (;;) {
            const std::size_t Tab = Line.find('\t', From);
            const AnsiString Piece = Line.substr(From, Tab - From);
            if (!Piece.empty()) FCanvas->TextRect(Clip, X, Y, Piece);
            X += FCanvas->TextWidth(Piece);
            if (Tab == AnsiString::npos) return;
            X = Origin + NextTabStop(X - Origin);
            From = Tab + 1;
        }
    }

    std::vector<AnsiString> Lines(const AnsiString& Text, bool WordWrap, int MaxWidth) const {
        std::vector<AnsiString> Result;
        std::size_t From = 0;
        for (;;) {
            const std::size_t Break = Text.find_first_of("\r\n", From);
            const AnsiString Line = Text.substr(From, Break - From);
            if (WordWrap)
                Wrap(Line, MaxWidth, Result);
            else
                Result.push_back(Line);
            if (Break == AnsiString::npos) return Result;
            From = Break + 1;
            if (Text[Break] == '\r' && From < Text.size() && Text[From] == '\n') ++From;
        }
    }

private:
    int NextTabStop(int X) const { return FTabWidth > 0 ? (X / FTabWidth + 1) * FTabWidth : X; }

    void Wrap(const AnsiString& Line, int MaxWidth, std::vector<AnsiString>& Result) const {
        AnsiString Current;
        std::size_t Pos = 0;
        bool Any = false;
        while (Pos < Line.size()) {
            const std::size_t WordStart = Line.find_first_not_of(' ', Pos);
            if (WordStart == AnsiString::npos) break;
            std::size_t WordEnd = Line.find(' ', WordStart);
            if (WordEnd == AnsiString::npos) WordEnd = Line.size();
            const AnsiString Candidate = Line.substr(Pos, WordEnd - Pos);
            if (Any && Width(Current + Candidate) > MaxWidth) {
                Result.push_back(Current);
                Current = Line.substr(WordStart, WordEnd - WordStart);
            } else {
                Current += Candidate;
            }
            Any = true;
            Pos = WordEnd;
        }
        Result.push_back(Current);
    }

    TCanvas* FCanvas;
    int FTabWidth;
};

TAlignment Swapped(TAlignment Alignment) {
    if (Alignment == taLeftJustify) return taRightJustify;
    if (Alignment == taRightJustify) return taLeftJustify;
    return Alignment;
}

// The off-screen bitmap cell texts are composed on; it only grows.
TBitmap& DrawBitmap() {
    static TBitmap Bitmap;
    return Bitmap;
}

} // namespace

namespace {

// WriteText with the text's offsets in 64 bits: in a cell spanning the int
// range they may pass it.
void WriteTextAt(TCanvas* ACanvas, const TRect& ARect, long long DX, long long DY,
                 const AnsiString& Text, TAlignment Alignment, bool WordWrap, bool ARightToLeft) {
    // Sizes and positions within the cell are reckoned in 64 bits: a cell
    // may span the whole int range. Only its part on the canvas is drawn.
    const long long Width = static_cast<long long>(ARect.Right) - ARect.Left;
    const long long Height = static_cast<long long>(ARect.Bottom) - ARect.Top;
    const TRect Shown = Intersection(ARect, ACanvas->ClipRect());
    const bool Mirrored = ACanvas->MirrorWidth() > 0;
    // Every colour is a pure colour of a 32-bit surface, so a single line
    // is drawn straight onto the canvas.
    if (!WordWrap && Text.find('\r') == AnsiString::npos) {
        // A mirrored canvas places x from its right edge: text that is not
        // to read right to left keeps the side it is aligned to as seen.
        if (Mirrored && !ARightToLeft) Alignment = Swapped(Alignment);
        long long X = static_cast<long long>(ARect.Left) + DX;
        if (Alignment == taRightJustify)
            X = static_cast<long long>(ARect.Right) - ACanvas->TextWidth(Text) - 3;
        else if (Alignment == taCenter)
            X = ARect.Left + Width / 2 - ACanvas->TextWidth(Text) / 2;
        if (!IsEmpty(Shown))
            ACanvas->TextRect(Shown, Coordinate(X),
                              Coordinate(static_cast<long long>(ARect.Top) + DY), Text);
        return;
    }
    if (Width <= 0 || Height <= 0 || IsEmpty(Shown)) return;
    // The lines are composed left to right and copied into the cell as
    // they are, so they already sit as seen; right-to-left reading on a
    // mirrored canvas starts them from the other side.
    if (Mirrored && ARightToLeft) Alignment = Swapped(Alignment);

    // The shared bitmap holds the shown part of the cell alone, which lies
    // this far into the cell as composed; on a mirrored canvas the
    // composition runs from the cell's right edge.
    const long long OffsetX = Mirrored ? static_cast<long long>(ARect.Right) - Shown.Right
                                       : static_cast<long long>(Shown.Left) - ARect.Left;
    const long long OffsetY = static_cast<long long>(Shown.Top) - ARect.Top;
    const int ShownWidth = Shown.Width();
    const int ShownHeight = Shown.Height();
    const TRect Composed = Rect(0, 0, ShownWidth, ShownHeight);

    TBitmap& Bitmap = DrawBitmap();
    TCanvas* Canvas = Bitmap.Canvas();
    TCanvasLock Lock(Canvas);
    Bitmap.SetSize(std::max(Bitmap.Width(), ShownWidth), std::max(Bitmap.Height(), ShownHeight));
    Canvas->Font()->Assign(ACanvas->Font());
    Canvas->Brush()->Assign(ACanvas->Brush());
    // Without a brush the text goes over what the cell already shows, not
    // over whatever the last cell left in the shared bitmap.
    if (ACanvas->Brush()->Style() == bsClear) {
        Canvas->SetCopyMode(cmSrcCopy);
        Canvas->CopyRect(Composed, ACanvas, Shown);
    } else {
        Canvas->FillRect(Composed);
    }
    Canvas->Brush()->SetStyle(bsClear);

    // The text area (DX, DY, width - 1, height - 1) of the cell, placed
    // where the shown part puts it.
    const long long AreaLeft = DX - OffsetX;
    const long long AreaTop = DY - OffsetY;
    const long long AreaRight = Width - 1 - OffsetX;
    const long long AreaBottom = Height - 1 - OffsetY;
    const long long AreaWidth = AreaRight - AreaLeft;
    const TRect Clip = Rect(Coordinate(AreaLeft), Coordinate(AreaTop), Coordinate(AreaRight),
                            Coordinate(AreaBottom));
    const TTextLayout Layout(Canvas, 8 * GetAveCharSize(Canvas).X);
    const int LineHeight = Canvas->TextHeight("W");
    const int WrapWidth = static_cast<int>(std::clamp<long long>(AreaWidth, INT_MIN, INT_MAX));
    long long Y = AreaTop;
    for (const AnsiString& Line : Layout.Lines(Text, WordWrap, WrapWidth)) {
        // Lines below the area, or below the shown part, show nothing.
        if (Y >= AreaBottom || Y >= ShownHeight) break;
        if (Y + LineHeight > 0) {
            long long X = AreaLeft;
            if (Alignment == taRightJustify)
                X = AreaRight - Layout.Width(Line);
            else if (Alignment == taCenter)
                X = AreaLeft + (AreaWidth - Layout.Width(Line)) / 2;
            Layout.Draw(Clip, Coordinate(X), static_cast<int>(Y), Line);
        }
        Y += LineHeight;
    }
    ACanvas->CopyRect(Shown, Canvas, Composed);
}

} // namespace

void WriteText(TCanvas* ACanvas, const TRect& ARect, int DX, int DY, const AnsiString& Text,
               TAlignment Alignment, bool WordWrap, bool ARightToLeft) {
    WriteTextAt(ACanvas, ARect, DX, DY, Text, Alignment, WordWrap, ARightToLeft);
}

void DrawCellTextEx(TCustomControl* Control, int /*ACol*/, int /*ARow*/, const AnsiString& S,
                    const TRect& ARect, TAlignment Align, TVertAlignment VertAlign, bool WordWrap,
                    bool ARightToLeft) {
    TCanvas* Canvas = Control->Canvas();
    const long long Height = static_cast<long long>(ARect.Bottom) - ARect.Top;
    long long DY = 2;
    if (VertAlign == vaCenter)
        DY = std::max<long long>(1, (Height - Canvas->TextHeight("W")) / 2);
    else if (VertAlign == vaBottomJustify)
        DY = std::max<long long>(2, Height - Canvas->TextHeight("W"));
    WriteTextAt(Canvas, ARect, 2, DY, S, Align, WordWrap, ARightToLeft);
}

void DrawCellText(TCustomControl* Control, int ACol, int ARow, const AnsiString& S,
                  const TRect& ARect, TAlignment Align, TVertAlignment VertAlign,
                  bool ARightToLeft) {
    DrawCellTextEx(Control, ACol, ARow, S, ARect, Align, VertAlign, Align == taCenter,
                   ARightToLeft);
}

void DrawCellBitmap(TCustomControl* Control, int /*ACol*/, int /*ARow*/, TGraphic* Graphic,
                    const TRect& Rect) {
    if (!Graphic) return;
    // Reckoned in 64 bits: the cell may span the int range.
    const long long Width = static_cast<long long>(Rect.Right) - Rect.Left;
    const long long Height = static_cast<long long>(Rect.Bottom) - Rect.Top;
    Control->Canvas()->Draw(Coordinate(Rect.Left + (Width - Graphic->Width()) / 2),
                            Coordinate(Rect.Top + (Height - Graphic->Height()) / 2), Graphic);
}

AnsiString MinimizeText(const AnsiString& Text, TCanvas* Canvas, int MaxWidth) {
    // An empty text has nothing to leave out, however narrow the room.
    if (Text.empty() || Canvas->TextWidth(Text) <= MaxWidth) return Text;
    // Step I keeps the first Length - I - 1 bytes, backed off to the start
    // of a character as a reader sees it rather than splitting a UTF-8
    // sequence, a letter from its accents or an emoji sequence, followed
    // by "...". The result is the first step that fits, or the last step.
    // A shorter start is never wider, so the first step that fits is found
    // by halving the steps, and a long text is measured a few times rather
    // than once for each of its characters.
    const int Length = static_cast<int>(Text.size());
    auto Step = [&](int I) {
        const auto Keep = static_cast<std::size_t>(std::max(0, Length - I - 1));
        return Text.substr(0, GraphemeStartAtOrBefore(Text, Keep)) + "...";
    };
    int Lo = 1, Hi = Length;
    while (Lo < Hi) {
        const int Mid = Lo + (Hi - Lo) / 2;
        if (Canvas->TextWidth(Step(Mid)) <= MaxWidth)
            Hi = Mid;
        else
            Lo = Mid + 1;
    }
    return Step(Lo);
}

TPoint GetAveCharSize(TCanvas* Canvas) {
    AnsiString Letters;
    for (char C = 'A'; C <= 'Z'; ++C)
        Letters += C;
    for (char C = 'a'; C <= 'z'; ++C)
        Letters += C;
    const TSize Size = Canvas->TextExtent(Letters);
    return Point(Size.cx / 52, Size.cy);
}

TLogFont CreateRotatedFont(TFont* Font, int Angle) {
    TLogFont Result;
    Result.lfHeight = Font->Height();
    Result.lfWidth = 0;
    // An angle whose tenths do not fit is the same turn taken modulo a
    // full circle.
    const long long Tenths = static_cast<long long>(Angle) * 10;
    Result.lfEscapement = Tenths >= INT_MIN && Tenths <= INT_MAX ? static_cast<int>(Tenths)
                                                                  : Angle % 360 * 10;
    Result.lfOrientation = 0;
    Result.lfWeight = Font->Style().Contains(fsBold) ? 700 : 400;
    Result.lfItalic = Font->Style().Contains(fsItalic);
    Result.lfUnderline = Font->Style().Contains(fsUnderline);
    Result.lfStrikeOut = Font->Style().Contains(fsStrikeOut);
    Result.lfCharSet = Font->Charset();
    Result.lfFaceName = Font->Name() == "Default" ? TFont().Name() : Font->Name();
    Result.lfOutPrecision = 0;
    Result.lfClipPrecision = 0;
    Result.lfQuality = 0;
    Result.lfPitchAndFamily = Font->Pitch() == fpVariable ? 2 : Font->Pitch() == fpFixed ? 1 : 0;
    return Result;
}

TColor PaletteColor(TColor Color) {
    return ColorToRGB(Color) | 0x02000000;
}

} // namespace formstore
