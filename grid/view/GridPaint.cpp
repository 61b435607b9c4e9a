// The top of the grid's painting: lines, then every cell that meets the
// clip rectangle (fixed rows and columns first, then the scrolling ones
// from the top-left cell on, walking the lists of visible rows and
// columns), then the empty area beyond the last column and row.
#include "grid/model/BaseGrid.h"
#include "grid/foundation/ExtentSums.h"
#include "grid/model/DrawData.h"
#include "grid/view/GridResources.h"
#include "platform/gui/GraphicsTextRun.h"

#include <algorithm>

namespace grid {

namespace {

// Gives the index Locate returns for a display position, whether it was found or not; the painting
// loops start walking the visible list from it.
int ListPosition(const TgxVisibleItems& Items, int Position) {
    bool Found = false;
    return const_cast<TgxVisibleItems&>(Items).Locate(Position, Found);
}

} // namespace

void TgxBaseGrid::Paint() {
    FPainting = true;
    // Cleared so that UsePaintFont cannot skip setting the canvas font because it matches a font
    // left over from an earlier paint.
    FLastPaintFont = nullptr;
    FPaintClient = ClientRect();
    try {
        PaintGrid();
        DoPaint();
    } catch (...) {
        // Resets the same painting state as the normal path before rethrowing, so a failing draw
        // does not leave the grid marked as painting.
        FPainting = false;
        FPaintRow = FPaintCol = -1;
        // A failed paint still leaves the scroll bars right for the rows there are.
        UpdatePendingScrollBars();
        throw;
    }
    FPainting = false;
    FPaintRow = FPaintCol = -1;
    FPaintedOnce = true;
    UpdatePendingScrollBars();
}

void TgxBaseGrid::UpdatePendingScrollBars() {
    // Scroll-bar changes that were held back are applied after every paint, the range before the
    // position.
    if (FScrollRangePending) UpdateScrollRange();
    if (FScrollPosPending) UpdateScrollPos();
}

void TgxBaseGrid::PaintGrid() {
    TRect Clip = Canvas()->ClipRect();
    // The canvas clip is cut to the client area, so the cell loops stop at the client's edges even
    // when the clip is larger.
    Clip.Left = std::max(Clip.Left, 0);
    Clip.Top = std::max(Clip.Top, 0);
    Clip.Right = std::min(Clip.Right, ClientWidth());
    Clip.Bottom = std::min(Clip.Bottom, ClientHeight());
    const int FirstCol = ListPosition(FVisibleCols, LeftCol());
    const int FirstRow = ListPosition(FVisibleRows, TopRow());
    int Right = 0;
    int Bottom = 0;
    // Lines go down before the cells; Right and Bottom come back from DrawCells as the places
    // where the columns and rows ran out.
    DrawGridLines(Clip, FirstCol, FirstRow);
    {
        const TCanvasTextRun Texts(Canvas());
        DrawCells(Clip, FirstCol, Right, Bottom, FirstRow);
    }
    DrawEmptyArea(Right, Bottom);
}

void TgxBaseGrid::DrawCells(const TRect& Clip, int FirstCol, int& Right, int& Bottom,
                            int FirstRow) {
    // Starting past the client means nothing is left empty; the values shrink only when the rows
    // or columns run out on screen.
    Right = ClientWidth() + 1;
    Bottom = ClientHeight() + 1;
    int Y = 0;
    // Fixed rows draw from the top whatever the scroll position, skipping rows of no height and
    // rows that end above the clip.
    for (int R = 0; R < FixedRows() && Y < Clip.Bottom; ++R) {
        const int H = RowHeights(R);
        if (H > 0 && Y + H > Clip.Top) DrawRowCells(R, Y, Right, FirstCol, Clip);
        Y += H;
    }
    // K outlives the loop: a K past VisibleCount afterwards means the rows ran out, not the clip.
    int K = FirstRow;
    for (; Y < Clip.Bottom && K <= FVisibleRows.VisibleCount(); ++K) {
        const int R = FVisibleRows.GetItem(K);
        if (R >= RowCount()) {
            // A row at or beyond RowCount ends the list; K is pushed past the count to mark that.
            K = FVisibleRows.VisibleCount() + 1;
            break;
        }
        const int H = RowHeights(R);
        if (Y + H > Clip.Top) DrawRowCells(R, Y, Right, FirstCol, Clip);
        Y += H;
    }
    // Example: a client height of 300 and rows ending at Y = 240 give Bottom 240, so DrawEmptyArea
    // fills from 240 down; a walk stopped by the clip leaves Bottom at 301.
    if (K > FVisibleRows.VisibleCount() && Y < Bottom) Bottom = Y;
}

void TgxBaseGrid::DrawRowCells(int DisplayRow, int Y, int& Right, int FirstCol, const TRect& Clip) {
    const int H = RowHeights(DisplayRow);
    // The row and its top, and each cell's column and left, stay in fields while the cells draw;
    // all of them return to -1 after the row.
    FPaintRow = DisplayRow;
    FPaintRowTop = Y;
    int X = 0;
    for (int C = 0; C < FixedCols() && X < Clip.Right; ++C) {
        const int W = ColWidths(C);
        FPaintCol = C;
        FPaintColLeft = X;
        if (W > 0 && X + W > Clip.Left)
            DoDrawCell(C, DisplayRow, CellPaintSelected(C, DisplayRow), Rect(X, Y, X + W, Y + H));
        X += W;
    }
    int K = FirstCol;
    for (; X < Clip.Right && K <= FVisibleCols.VisibleCount(); ++K) {
        const int C = FVisibleCols.GetItem(K);
        if (C >= ColCount()) {
            K = FVisibleCols.VisibleCount() + 1;
            break;
        }
        const int W = ColWidths(C);
        FPaintCol = C;
        FPaintColLeft = X;
        if (X + W > Clip.Left)
            DoDrawCell(C, DisplayRow, CellPaintSelected(C, DisplayRow), Rect(X, Y, X + W, Y + H));
        X += W;
    }
    FPaintRow = FPaintCol = -1;
    if (K > FVisibleCols.VisibleCount() && X < Right) Right = X;
}

void TgxBaseGrid::DrawEmptyArea(int Right, int Bottom) {
    TCanvas* C = Canvas();
    if (Right >= ClientWidth() && Bottom >= ClientHeight()) return;
    C->Brush()->SetStyle(bsSolid);
    if (C->Brush()->Color() != Color()) C->Brush()->SetColor(Color());
    // The right strip stops at Bottom and the bottom strip spans the full width, so the corner is
    // filled once: a 400 by 300 client with Right 350 and Bottom 240 fills (350,0,400,240) and
    // (0,240,400,300).
    if (Right < ClientWidth()) C->FillRect(Rect(Right, 0, ClientWidth(), Bottom));
    if (Bottom < ClientHeight()) C->FillRect(Rect(0, Bottom, ClientWidth(), ClientHeight()));
}

// ---- grid lines --------------------------------------------------------------------------------

namespace {

// Collects a line in runs of one colour and one raised setting.
struct TLineRuns {
    TCanvas* Canvas;
    bool Horizontal;
    int Fixed; // the line's own coordinate
    // Whether plain lines are on in this direction; raised runs draw even when they are off.
    bool LinesOn;
    int Start = -1;
    TColor RunColor = clNone;
    bool Run3D = false;
    // A span with another colour or raised setting closes the open run at the span's start; a span
    // that looks the same only moves End on, so grey spans (0,64) and (64,128) followed by a plain
    // span (128,200) give one line from 0 to 128 and another from 128 to 200.
    void Add(int From, int To, TColor Color, bool Is3D) {
        if (Start >= 0 && (Color != RunColor || Is3D != Run3D)) Flush(From);
        if (Start < 0) {
            Start = From;
            RunColor = Color;
            Run3D = Is3D;
        }
        End = To;
    }
    void Flush(int At) {
        // Draws a run only when it has length and is either raised or has lines on; in every case
        // the run is closed.
        if (Start >= 0 && (Run3D || LinesOn) && At > Start) {
            Canvas->Pen()->SetColor(RunColor);
            if (Horizontal) {
                Canvas->MoveTo(Start, Fixed);
                Canvas->LineTo(At, Fixed);
            } else {
                Canvas->MoveTo(Fixed, Start);
                Canvas->LineTo(Fixed, At);
            }
        }
        Start = -1;
    }
    void Finish() { Flush(End); }
    int End = 0;
};

} // namespace

void TgxBaseGrid::DrawGridLines(const TRect& Clip, int FirstCol, int FirstRow) {
    TCanvas* C = Canvas();
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetMode(pmCopy);
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(FLineColor);
    const bool HorzOn = FGridLines == glHorzLines || FGridLines == glBoth;
    const bool VertOn = FGridLines == glVertLines || FGridLines == glBoth;
    const TColor FixedColor = FFixedLineColor;

    // The columns (rows) on screen after the row bar (heading), with their
    // edges cut at the client's and the place of their own line: the line
    // of one the client's edge cuts off lies out of sight.
    struct TSpan {
        int Index;
        int From;
        int To;
        int Line;
    };
    const auto Span = [](int Index, long long From, long long To, int Client) {
        return TSpan{Index, ClampExtent(From), static_cast<int>(std::min<long long>(To, Client)),
                     ClampExtent(To) - 1};
    };
    std::vector<TSpan> Cols;
    // Column 0 is not collected; the sums run in long long so that many wide columns cannot
    // overflow int.
    long long X = ColWidths(0);
    for (int D = 1; D < FixedCols() && X < ClientWidth(); ++D) {
        Cols.push_back(Span(D, X, X + ColWidths(D), ClientWidth()));
        X += ColWidths(D);
    }
    for (int K = FirstCol; K <= FVisibleCols.VisibleCount() && X < ClientWidth(); ++K) {
        const int D = FVisibleCols.GetItem(K);
        if (D >= ColCount()) break;
        Cols.push_back(Span(D, X, X + ColWidths(D), ClientWidth()));
        X += ColWidths(D);
    }
    std::vector<TSpan> Rows;
    long long Y = RowHeights(0);
    for (int D = 1; D < FixedRows() && Y < ClientHeight(); ++D) {
        Rows.push_back(Span(D, Y, Y + RowHeights(D), ClientHeight()));
        Y += RowHeights(D);
    }
    for (int K = FirstRow; K <= FVisibleRows.VisibleCount() && Y < ClientHeight(); ++K) {
        const int D = FVisibleRows.GetItem(K);
        if (D >= RowCount()) break;
        Rows.push_back(Span(D, Y, Y + RowHeights(D), ClientHeight()));
        Y += RowHeights(D);
    }
    // The fixed area's boundary is its last row (column) on screen: a
    // hidden last fixed row hands its line to the one above.
    int LastFixedRow = -1;
    // With FixedRows 3, row 2 of height 0 and row 1 of height 20, LastFixedRow is 1; when no fixed
    // row is visible it stays -1 and no line takes the fixed colour.
    for (int D = FixedRows() - 1; D >= 1 && LastFixedRow < 0; --D)
        if (RowHeights(D) > 0) LastFixedRow = D;
    int LastFixedCol = -1;
    for (int D = FixedCols() - 1; D >= 1 && LastFixedCol < 0; --D)
        if (ColWidths(D) > 0) LastFixedCol = D;
    // Whether each cell on screen is raised, asked once for both passes.
    // The insertion row has the looks its cells are drawn with: the
    // column's and the grid's, not the heading's.
    std::vector<char> Raised(Rows.size() * Cols.size(), -1);
    // A value of -1 means the cell has not been asked yet; the answer is stored as 0 or 1, so each
    // cell on screen is asked at most once.
    const auto Is3DAt = [&](std::size_t RowAt, std::size_t ColAt) {
        char& Known = Raised[RowAt * Cols.size() + ColAt];
        if (Known < 0) {
            const int Row = Rows[RowAt].Index;
            int DataRow = GetDataRow(Row);
            if (DataRow < 0 && HoldsInsertRow(Row)) DataRow = GetGridRowCount() + 1;
            Known = GiveCell3D(GetDataCol(Cols[ColAt].Index), DataRow);
        }
        return Known != 0;
    };

    for (std::size_t RowAt = 0; RowAt < Rows.size(); ++RowAt) {
        const TSpan& R = Rows[RowAt];
        // A row draws no line when it has no height on screen or when its line lies beyond the
        // client or outside the clip.
        if (R.To <= R.From || R.Line >= ClientHeight() || R.Line < Clip.Top || R.Line > Clip.Bottom)
            continue;
        // The line of the last visible fixed row is drawn wholly in the fixed colour and never as
        // raised; it needs horizontal lines to be on.
        const bool FixedLine = R.Index == LastFixedRow && FixedColor != clNone && HorzOn;
        TLineRuns Runs{C, true, R.Line, HorzOn};
        for (std::size_t ColAt = 0; ColAt < Cols.size(); ++ColAt) {
            const TSpan& Col = Cols[ColAt];
            const bool Is3D = !FixedLine && Is3DAt(RowAt, ColAt);
            // Under a raised cell the stretch is grey and otherwise in the line colour, so one row
            // line can split into several runs.
            Runs.Add(Col.From, Col.To, FixedLine ? FixedColor : Is3D ? clGray : FLineColor, Is3D);
        }
        Runs.Finish();
    }
    for (std::size_t ColAt = 0; ColAt < Cols.size(); ++ColAt) {
        const TSpan& Col = Cols[ColAt];
        // The column pass mirrors the row pass, building each column's right line from the rows'
        // stretches.
        if (Col.To <= Col.From || Col.Line >= ClientWidth() || Col.Line < Clip.Left ||
            Col.Line > Clip.Right)
            continue;
        const bool FixedLine = Col.Index == LastFixedCol && FixedColor != clNone && VertOn;
        TLineRuns Runs{C, false, Col.Line, VertOn};
        for (std::size_t RowAt = 0; RowAt < Rows.size(); ++RowAt) {
            const TSpan& R = Rows[RowAt];
            const bool Is3D = !FixedLine && Is3DAt(RowAt, ColAt);
            Runs.Add(R.From, R.To, FixedLine ? FixedColor : Is3D ? clGray : FLineColor, Is3D);
        }
        Runs.Finish();
    }
}

// ---- selection state while painting -------------------------------------------------------------

bool TgxBaseGrid::CellPaintSelected(int DisplayCol, int DisplayRow) const {
    return IsCellSelected(DisplayCol, DisplayRow);
}

bool TgxBaseGrid::SelectionColorEnabled() const {
    // With the default type the parent grid decides, if there is one; otherwise only sltColor with
    // a selection colour other than clNone turns it on.
    if (FSelectionType == sltDefault)
        if (const TgxBaseGrid* Parent = GetParentGrid()) return Parent->SelectionColorEnabled();
    return FSelectionType == sltColor && FSelectionColor != clNone;
}

} // namespace grid
