// The base grid's layout: cell rectangles, hit testing, the largest
// top-left and the resize zones of the mouse.
#include "BaseGridFixture.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include "platform/gui/Colors.h"
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

namespace gridtest {
namespace {

using BaseGridLayout = GridOnForm<>;

// Each column takes its width plus a one-pixel line, so with the defaults column n starts at n *
// 65 and row n at n * 25; an empty TRect stands for a cell with no place on screen.
TEST_F(BaseGridLayout, CellRectsFollowWidthsAndLines) {
    // 64 wide, 24 high, 1-pixel lines after each cell.
    EXPECT_EQ(Grid->CellRect(0, 0), Rect(0, 0, 64, 24));
    // Column 2 starts after two 65-pixel steps at 130 and ends at 130 + 64 = 194; row 1 starts at
    // 24 + 1 = 25 and ends at 25 + 24 = 49.
    EXPECT_EQ(Grid->CellRect(2, 1), Rect(130, 25, 194, 49));
    Grid->SetColWidths(1, 10);
    // Column 1 now takes 10 + 1 = 11 pixels, so column 2 starts at 65 + 11 = 76 and ends at 76 +
    // 64 = 140, while the rows keep their places.
    EXPECT_EQ(Grid->CellRect(2, 1), Rect(76, 25, 140, 49));
    // Off the grid on the right (beyond the last visible + 1) is all zero.
    Grid->SetColCount(50);
    // Column 20 would start at 76 + 18 * 65 = 1246, far right of the client area, so the empty
    // rectangle comes back instead of an off-screen one.
    EXPECT_EQ(Grid->CellRect(20, 1), TRect{});
}

TEST_F(BaseGridLayout, ACellScrolledOutOfViewHasNoRectangle) {
    Grid->SetRowCount(100);
    Grid->SetTopRow(10);
    // Rows 1 to 9 lie between the fixed row and the top row 10 and are scrolled away, so row 5 has
    // no place.
    EXPECT_EQ(Grid->CellRect(1, 5), TRect{});
    EXPECT_EQ(Grid->CellRect(1, 10).Top, 25);
    // Fixed rows stay where they are.
    EXPECT_EQ(Grid->CellRect(1, 0).Top, 0);
    // The same across: left of the left column and right of the last one
    // shown there is no rectangle; the fixed column keeps its own.
    Grid->SetColCount(30);
    Grid->SetLeftCol(5);
    EXPECT_EQ(Grid->CellRect(3, 10), TRect{});
    // LeftCol + VisibleColCount is the first column not wholly shown; two past it lies beyond
    // anything the client area can show.
    EXPECT_EQ(Grid->CellRect(Grid->LeftCol() + Grid->VisibleColCount() + 2, 10), TRect{});
    EXPECT_NE(Grid->CellRect(0, 10), TRect{});
    EXPECT_NE(Grid->CellRect(5, 10), TRect{});
}

// A left column or top row set before the scrolling cells or past the last
// one is held to them: the grid still paints and hits its cells.
TEST_F(BaseGridLayout, ATopLeftSetOutsideTheScrollingCellsIsHeldToThem) {
    struct TCase {
        bool Rows;
        int Value, Held;
    };
    // The grid has 5 columns and 5 rows with one fixed of each, so the scrolling cells run 1 to 4:
    // -3, -1 and 0 are held to 1 and 50 to 4, the last scrolling cell rather than the largest
    // top-left.
    const TCase Cases[] = {{false, -3, 1}, {false, 0, 1}, {false, 50, 4},
                           {true, -1, 1}, {true, 0, 1}, {true, 50, 4}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << (C.Rows ? "top row " : "left col ") << C.Value);
        // Each case starts from the first scrolling cell so it does not inherit the top-left left
        // behind by the case before.
        Grid->MoveTopLeft(1, 1);
        if (C.Rows)
            Grid->SetTopRow(C.Value);
        else
            Grid->SetLeftCol(C.Value);
        EXPECT_EQ(C.Rows ? Grid->TopRow() : Grid->LeftCol(), C.Held);
        EXPECT_NO_THROW(PaintAll());
        // The cell at the held top-left, column Held in row 1 or row Held in column 1; a hit two
        // pixels inside its corner must name the same cell, so layout and hit test agree on where
        // it is.
        const TRect R = Grid->CellRect(C.Rows ? 1 : C.Held, C.Rows ? C.Held : 1);
        EXPECT_EQ(Grid->MouseCoord(R.Left + 2, R.Top + 2),
                  (TGridCoord{C.Rows ? 1 : C.Held, C.Rows ? C.Held : 1}));
    }
}

// A grid of the largest row count goes to its last row by key and lays it
// out on screen like any other.
TEST_F(BaseGridLayout, TheLastRowOfTheLargestGridIsReachedAndLaidOut) {
    // With INT_MAX rows, the rows' places summed in int would pass its range.
    Grid->SetRowCount(std::numeric_limits<int>::max());
    TypeKey(Grid->Widget(), Qt::Key_End, QString(), Qt::ControlModifier);
    PaintAll();
    // Rows are numbered 0 to count - 1, so the last index is one below INT_MAX.
    const int Last = std::numeric_limits<int>::max() - 1;
    EXPECT_EQ(Grid->Row(), Last);
    const TRect R = Grid->CellRect(1, Last);
    // A height above zero shows the row was really placed, not given the empty rectangle of a cell
    // off screen.
    EXPECT_GT(R.Bottom, R.Top);
    EXPECT_EQ(Grid->MouseCoord(R.Left + 2, R.Top + 2).Y, Last);
}

// A width, height or line width past the largest size is held to it: the
// grid still lays out, paints, scrolls and hits its cells, and reads the
// size back as held.
TEST_F(BaseGridLayout, SizesBeyondAnyWindowAreHeldToTheLargestWindowSize) {
    // Most is the grid's largest extent: a size above it is held to Most and one below -Most to
    // -Most.
    constexpr int Most = TCustomGrid_ts::MaxExtent;
    struct Case {
        const char* Name;
        std::function<void()> Set;
        std::function<int()> Read;
        int Held;
    };
    // Huge and Least are the int limits, so adding even one such extent to a line width would
    // overflow if it were kept.
    const int Huge = std::numeric_limits<int>::max(), Least = std::numeric_limits<int>::min();
    const Case Cases[] = {
        {"default width", [&] { Grid->SetDefaultColWidth(Huge); }, [&] { return Grid->DefaultColWidth(); }, Most},
        {"default height", [&] { Grid->SetDefaultRowHeight(Huge); }, [&] { return Grid->DefaultRowHeight(); }, Most},
        {"line width", [&] { Grid->SetGridLineWidth(Huge); }, [&] { return Grid->GridLineWidth(); }, Most},
        {"one width", [&] { Grid->SetColWidths(2, Huge); }, [&] { return Grid->ColWidths(2); }, Most},
        {"one width below", [&] { Grid->SetColWidths(1, Least); }, [&] { return Grid->ColWidths(1); }, -Most},
        {"one height below", [&] { Grid->SetRowHeights(2, Least); }, [&] { return Grid->RowHeights(2); }, -Most},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A new default width or height drops any array of single sizes, so with the line width
        // reset each case starts from plain 64 by 24 cells and 1-pixel lines.
        Grid->SetDefaultColWidth(64);
        Grid->SetDefaultRowHeight(24);
        Grid->SetGridLineWidth(1);
        Grid->FocusCell(1, 1, true);
        C.Set();
        EXPECT_EQ(C.Read(), C.Held);
        PaintAll();
        // Keys and scroll messages walk the grid to its ends and back, each summing extents that
        // may include the held one.
        for (int Key : {Qt::Key_End, Qt::Key_PageDown, Qt::Key_Down, Qt::Key_Home, Qt::Key_PageUp})
            TypeKey(Grid->Widget(), Key);
        TypeKey(Grid->Widget(), Qt::Key_End, QString(), Qt::ControlModifier);
        Grid->Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
        Grid->Perform(WM_HSCROLL, SB_BOTTOM, 0);
        PaintAll();
        // In the 5 by 5 grid the last cell is 4, 4, and it must be reached whichever size was made
        // huge.
        EXPECT_EQ(Grid->Col(), 4);
        EXPECT_EQ(Grid->Row(), 4);
        // A hit near the client's top-left must still find a cell; MouseCoord gives -1 where there
        // is none.
        EXPECT_GE(Grid->MouseCoord(2, 2).X, 0);
    }
}

TEST_F(BaseGridLayout, LargestTopLeftFillsTheClientFromTheLastCell) {
    Grid->SetRowCount(1000000);
    TGridDrawInfo Info;
    Grid->CalcDrawInfo(Info);
    // A row takes 24 pixels plus a 1-pixel line, and the line after the last row shown need not
    // fit, hence 24 rather than 25; a client 296 high, for example, gives (296 - 24) / 25 = 10
    // whole rows.
    const int Rows = (Grid->ClientHeight() - 24) / 25; // whole rows below the heading
    // CalcMaxTopLeft takes the last cell, column 4 and row 999999, and gives the top-left from
    // which the client area shows that cell and is filled up to it.
    const TGridCoord Max = Grid->CalcMaxTopLeft(TGridCoord{4, 999999}, Info);
    // With 10 whole rows the top row is 999999 - 10 + 1 = 999990, so rows 999990 to 999999 fill
    // the space below the heading.
    EXPECT_EQ(Max.Y, 999999 - Rows + 1);
    EXPECT_EQ(Max.X, 1); // all columns fit
    // A cell in the fixed band comes back as it is.
    EXPECT_EQ(Grid->CalcMaxTopLeft({0, 0}, Info), (TGridCoord{0, 0})) << "a fixed cell stays";
}

TEST_F(BaseGridLayout, ResizeZonesRunFromThreePixelsBeforeAnEdgeToFourAfter) {
    Grid->SetOptions(DefaultGridOptions + TGridOptions{goColSizing, goRowSizing});
    TGridDrawInfo Info;
    Grid->CalcDrawInfo(Info);
    // Column 1 ends at x 129, row 1 at y 49.
    struct TCase {
        int X, Y;
        TGridState State;
        int Index;
    } Cases[] = {
        {126, 10, gsColSizing, 1}, {133, 10, gsColSizing, 1}, {125, 10, gsNormal, -1},
        {134, 10, gsNormal, -1},   {127, 30, gsNormal, -1}, // below the headings: no column sizing
        {30, 46, gsRowSizing, 1},  {30, 53, gsRowSizing, 1}, {30, 45, gsNormal, -1},
        {100, 46, gsNormal, -1}, // right of the fixed column: no row sizing
    };
    // Column 1's edge at 129 has a zone from 126 to 133; 125 and 134 fall outside it, and row 1's
    // edge at 49 likewise gives 46 to 53.
    for (const TCase& C : Cases) {
        TGridState State;
        // Index starts at 0, so a case expecting -1 shows the call wrote -1 itself.
        int Index = 0, Pos = 0, Ofs = 0;
        Grid->CalcSizingState(C.X, C.Y, State, Index, Pos, Ofs, Info);
        EXPECT_EQ(State, C.State) << C.X << "," << C.Y;
        EXPECT_EQ(Index, C.Index) << C.X << "," << C.Y;
    }
}

// Which rows lie below the client area is kept between calls: rows added
// below the screen ask for each of their cells. Whatever changes the rows'
// places must be seen, so every cell's rectangle is compared with one
// worked out from a fresh layout after each of a run of random changes.
TEST_F(BaseGridLayout, CellRectsFollowEveryChangeOfTheRowsPlaces) {
    // A fixed seed makes the 400 steps the same on every run, and the failure message names the
    // step to replay.
    std::mt19937 Random(7);
    // Gives Low to High inclusive by taking the remainder; High must not be below Low, which every
    // caller below keeps.
    const auto Pick = [&](int Low, int High) {
        return Low + static_cast<int>(Random() % static_cast<unsigned>(High - Low + 1));
    };
    // Each change moves the rows' places its own way: one height, the top row, the count, the
    // client height, the default height, the line width, the horizontal lines, the fixed rows or a
    // row's index.
    const std::function<void()> Changes[] = {
        [&] { Grid->SetRowHeights(Pick(0, Grid->RowCount() - 1), Pick(0, 70)); },
        [&] { Grid->SetTopRow(Pick(Grid->FixedRows(), Grid->RowCount() - 1)); },
        [&] { Grid->SetRowCount(Pick(Grid->FixedRows() + 1, 60)); },
        [&] { Grid->SetBounds(0, 0, 400, Pick(40, 380)); },
        [&] { Grid->SetDefaultRowHeight(Pick(5, 40)); },
        [&] { Grid->SetGridLineWidth(Pick(0, 3)); },
        [&] {
            const TGridOptions Lines{goHorzLine};
            const TGridOptions O = Grid->Options();
            Grid->SetOptions(O.Contains(goHorzLine) ? O - Lines : O + Lines);
        },
        [&] { Grid->SetFixedRows(Pick(0, std::min(3, Grid->RowCount() - 1))); },
        [&] { Grid->MoveRow(Pick(0, Grid->RowCount() - 1), Pick(0, Grid->RowCount() - 1)); },
    };
    Grid->SetRowCount(40);
    for (int Step = 0; Step < 400; ++Step) {
        Changes[Random() % std::size(Changes)]();
        TGridDrawInfo Info;
        // Info is worked out afresh from the grid as it now stands and is the reference for every
        // row.
        Grid->CalcDrawInfo(Info);
        for (int R = 0; R < Grid->RowCount(); ++R) {
            const TGridRect Cell{1, R, 1, R};
            // CellRect and the rectangle from the fresh layout must match for every row, both
            // empty for rows off screen; ASSERT stops at the first mismatch rather than piling up
            // hundreds.
            ASSERT_EQ(Grid->CellRect(1, R), Grid->GridRectToScreenRect(Cell, false, Info))
                << "row " << R << " after step " << Step;
        }
    }
}

TEST_F(BaseGridLayout, RowsResizedOrAddedBelowTheClientRepaintNothingAndOnScreenRepaint) {
    // Three rows fit on screen with room to spare, so a fourth lands inside the client area and
    // must be painted.
    Grid->SetRowCount(3);
    PaintAll();
    Grid->SetRowCount(4);
    Flush();
    EXPECT_TRUE(Painted.Rows().count(3));
    Grid->SetRowCount(100);
    PaintAll();
    Grid->SetRowCount(101);
    // Row 100, just added, and rows 100 and 80, made taller, all lie far below the client area, so
    // none of it moves a row that is shown.
    Grid->SetRowHeights(100, 40);
    Grid->SetRowHeights(80, 40);
    Flush();
    EXPECT_EQ(Painted.Count(), 0);
    // Row 3 is on screen; making it taller also pushes down row 4 and the rows after it, so both
    // paint again.
    Grid->SetRowHeights(3, 40);
    Flush();
    EXPECT_TRUE(Painted.Rows().count(3));
    EXPECT_TRUE(Painted.Rows().count(4));
}

} // namespace
} // namespace gridtest

// The base grid control as a program sets it up: its defaults, counts and
// extents, the window frame it asks for, the cells and the client area it
// lays out and paints.
namespace {

using namespace gridtest;

// A draw grid whose window styles can be asked for.
class TStyledGrid : public TProbeDrawGrid {
public:
    using TProbeDrawGrid::TProbeDrawGrid;
    // CreateParams is protected; Params calls it on a fresh TCreateParams and hands back what it
    // filled in.
    TCreateParams Params() {
        TCreateParams P;
        CreateParams(P);
        return P;
    }
};

using BaseGridSetUp = GridOnForm<TStyledGrid>;

TEST_F(BaseGridSetUp, CountsAndFixedCountsKeepTheirRules) {
    // A count of 0 is held to 1, and the fixed columns drop to 0 because they must stay below the
    // count.
    Grid->SetColCount(0);
    EXPECT_EQ(Grid->ColCount(), 1);
    EXPECT_EQ(Grid->FixedCols(), 0);
    Grid->SetRowCount(-3);
    EXPECT_EQ(Grid->RowCount(), 1);
    EXPECT_EQ(Grid->FixedRows(), 0);
    Grid->SetColCount(5);
    Grid->SetRowCount(5);
    struct {
        bool Cols;
        int Value;
        const char* Message;
    } const Bad[] = {
        {true, 5, "Fixed column count must be less than column count"},
        {false, 5, "Fixed row count must be less than row count"},
        {true, -1, "Grid index out of range"},
        {false, -1, "Grid index out of range"},
    };
    // Each bad fixed count must throw EInvalidGridOperation with its message; reaching ADD_FAILURE
    // means nothing was thrown.
    for (const auto& B : Bad) {
        try {
            if (B.Cols)
                Grid->SetFixedCols(B.Value);
            else
                Grid->SetFixedRows(B.Value);
            ADD_FAILURE() << B.Message;
        } catch (const EInvalidGridOperation& E) {
            EXPECT_EQ(std::string(E.Message), B.Message);
        }
    }
    EXPECT_EQ(Grid->FixedCols(), 0);
    // Two fixed columns move the current and the left column to 2, the first scrolling one.
    Grid->SetFixedCols(2);
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->LeftCol(), 2);
}

TEST_F(BaseGridSetUp, WidthsMakeTheirArrayOnFirstSetAndTheDefaultDropsIt) {
    EXPECT_FALSE(Grid->ColWidthsStored(nullptr));
    Grid->SetColWidths(2, 100);
    // The first single width makes an array for all 5 columns, the others at the default 64.
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>{64, 64, 100, 64, 64}));
    EXPECT_TRUE(Grid->ColWidthsStored(nullptr));
    // A set at the count, 5, throws, while a read there gives the default 64.
    EXPECT_THROW(Grid->SetColWidths(5, 10), EInvalidGridOperation);
    EXPECT_EQ(Grid->ColWidths(5), 64);
    EXPECT_THROW((void)Grid->ColWidths(-1), EInvalidGridOperation);
    // A new default drops the array, and every column then reads 40.
    Grid->SetDefaultColWidth(40);
    EXPECT_FALSE(Grid->ColWidthsStored(nullptr));
    for (int I = 0; I < 5; ++I)
        EXPECT_EQ(Grid->ColWidths(I), 40);
    Grid->SetTabStops(1, false);
    EXPECT_THROW(Grid->SetTabStops(5, false), EInvalidGridOperation);
    EXPECT_FALSE(Grid->TabStops(1));
    EXPECT_TRUE(Grid->TabStops(2));
}

TEST_F(BaseGridSetUp, MovingAColumnTakesItsWidthAndTabStopAlong) {
    Grid->SetColWidths(1, 90);
    Grid->SetTabStops(1, false);
    Grid->SetCol(2);
    std::vector<std::pair<int, int>> Moves;
    Grid->OnColumnMoved = [&](TObject*, int From, int To) { Moves.emplace_back(From, To); };
    PaintAll();
    // Moving column 1 to 3 shifts columns 2 and 3 one to the left; the moved column takes its
    // width 90 and its false tab stop to index 3.
    Grid->MoveColumn(1, 3);
    Flush();
    EXPECT_EQ(Moves, (std::vector<std::pair<int, int>>{{1, 3}}));
    // Columns 1 to 3 all changed, so each has its row-1 cell painted again.
    for (int C = 1; C <= 3; ++C)
        EXPECT_NE(std::find(Painted.Cells.begin(), Painted.Cells.end(), std::make_pair(C, 1)),
                  Painted.Cells.end())
            << C;
    EXPECT_EQ(Grid->ColWidths(3), 90);
    EXPECT_FALSE(Grid->TabStops(3));
    EXPECT_TRUE(Grid->TabStops(1));
    // The current column 2 shifted left with its cells to 1.
    EXPECT_EQ(Grid->Col(), 1);
}

// The frame the grid asks for and the client area it leaves.
TEST_F(BaseGridSetUp, TheBorderFollowsTheStyleAndTheClientAreaShrinksByIt) {
    Grid->SetScrollBars(ssNone);
    // Per border style and Ctl3D: the style bits to expect and the frame width on each side.
    struct {
        TBorderStyle Border;
        bool Ctl3D;
        unsigned Style, ExStyle;
        int Frame;
    } const Cases[] = {
        {bsSingle, true, 0, WS_EX_CLIENTEDGE, 2},
        {bsSingle, false, WS_BORDER, 0, 1},
        {bsNone, true, 0, 0, 0},
        {bsNone, false, 0, 0, 0},
    };
    for (const auto& C : Cases) {
        Grid->SetBorderStyle(C.Border);
        Grid->SetCtl3D(C.Ctl3D);
        const TCreateParams P = Grid->Params();
        const std::string Name =
            std::to_string(static_cast<int>(C.Border)) + " " + std::to_string(C.Ctl3D);
        // WS_TABSTOP is there in each case, and WS_BORDER only for a single border without Ctl3D.
        EXPECT_EQ(P.Style & (WS_BORDER | WS_TABSTOP), C.Style | WS_TABSTOP) << Name;
        EXPECT_EQ(P.ExStyle & WS_EX_CLIENTEDGE, C.ExStyle) << Name;
        EXPECT_EQ(P.WindowClassStyle & CS_DBLCLKS, CS_DBLCLKS) << Name;
        // The client area loses the frame on both sides; with the 2-pixel client edge that is 400
        // - 2 * 2 = 396 wide and 296 high.
        EXPECT_EQ(Grid->ClientWidth(), 400 - 2 * C.Frame) << Name;
        EXPECT_EQ(Grid->ClientHeight(), 300 - 2 * C.Frame) << Name;
    }
    struct {
        TScrollStyle Bars;
        unsigned Style;
    } const Bars[] = {{ssNone, 0},
                      {ssVertical, WS_VSCROLL},
                      {ssHorizontal, WS_HSCROLL},
                      {ssBoth, WS_VSCROLL | WS_HSCROLL}};
    for (const auto& B : Bars) {
        Grid->SetScrollBars(B.Bars);
        EXPECT_EQ(Grid->Params().Style & (WS_VSCROLL | WS_HSCROLL), B.Style);
    }
}

TEST_F(BaseGridSetUp, RowSelectDropsTheAlwaysShownEditorAndSpansTheRow) {
    Grid->SetCol(2);
    Grid->SetRow(3);
    // These three options replace the default set, and row select then drops goAlwaysShowEditor.
    Grid->SetOptions(TGridOptions{goRowSelect, goAlwaysShowEditor, goEditing});
    EXPECT_FALSE(Grid->Options().Contains(goAlwaysShowEditor));
    // With row select the selection spans every scrolling column, 1 to 4, in the current row 3.
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 3, 4, 3}));
    Grid->SetColCount(7);
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 3, 6, 3}));
    Grid->SetFixedCols(2);
    // Two fixed columns move its left end to 2, and the row goes back to 1, the first scrolling
    // row.
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 1, 6, 1}));
    Grid->SetOptions(DefaultGridOptions);
    // Without row select, SetSelection puts the anchor at the first corner and the current cell at
    // the second.
    Grid->SetSelection(TGridRect{1, 2, 3, 4});
    EXPECT_EQ(Grid->Anchor(), (TGridCoord{1, 2}));
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_EQ(Grid->Row(), 4);
}

// Paints a 4 by 4 grid with aqua fixed cells and yellow data cells, so each pixel read tells which
// part of the grid it belongs to.
class BaseGridPaint : public GridOnForm<TProbeDrawGrid> {
protected:
    void SetUp() override {
        GridOnForm<TProbeDrawGrid>::SetUp();
        Grid->SetColCount(4);
        Grid->SetRowCount(4);
        Grid->SetFixedColor(clAqua);
        Grid->SetColor(clYellow);
        Grid->OnDrawCell = nullptr;
    }
    // The client area as the window shows it.
    void Shot() {
        QApplication::processEvents();
        Image = Grid->Widget()->grab().toImage();
        const TPoint Client = Grid->ClientToScreen(Point(0, 0));
        const TPoint Outer = Grid->Parent()->ClientToScreen(Point(Grid->Left(), Grid->Top()));
        // Origin is how far the client area lies inside the grabbed widget, the frame on each
        // side, and At adds it to client coordinates.
        Origin = Point(Client.X - Outer.X, Client.Y - Outer.Y);
    }
    TColor At(int X, int Y) const {
        const QRgb P = Image.pixel(Origin.X + X, Origin.Y + Y);
        // Packed with red in the low byte, then green and blue, so it compares with TColor
        // constants such as clAqua.
        return static_cast<TColor>(qRed(P) | qGreen(P) << 8 | qBlue(P) << 16);
    }
    QImage Image;
    TPoint Origin;
};

TEST_F(BaseGridPaint, FixedCellsDataCellsLinesAndTheAreaBeyond) {
    Grid->Invalidate();
    Shot();
    const TRect Fixed = Grid->CellRect(1, 0);
    const TRect Data = Grid->CellRect(2, 2);
    const TRect Last = Grid->CellRect(3, 3);
    EXPECT_EQ(At(Fixed.Left + 5, Fixed.Top + 5), clAqua);
    EXPECT_EQ(At(Data.Left + 5, Data.Top + 5), clYellow);
    // Data.Bottom and Data.Right are the pixels of the lines after the cell: silver between data
    // cells.
    EXPECT_EQ(At(Data.Left + 5, Data.Bottom), clSilver);
    EXPECT_EQ(At(Data.Right, Data.Top + 5), clSilver);
    EXPECT_EQ(At(Fixed.Left + 5, Fixed.Bottom), clBlack);
    EXPECT_EQ(At(Last.Right + 10, Last.Top + 5), clYellow);
    EXPECT_EQ(At(Last.Left + 5, Last.Bottom + 10), clYellow);
    // A line whose option is off takes the background of its area.
    Grid->SetOptions(TGridOptions{goFixedVertLine, goVertLine, goHorzLine});
    Shot();
    const TRect F2 = Grid->CellRect(1, 0);
    EXPECT_EQ(At(F2.Left + 5, F2.Bottom), clAqua);
    // Now goHorzLine is off: the data cell's bottom line shows yellow while its vertical line
    // stays silver.
    Grid->SetOptions(TGridOptions{goFixedVertLine, goVertLine, goFixedHorzLine});
    Shot();
    const TRect D2 = Grid->CellRect(2, 2);
    EXPECT_EQ(At(D2.Left + 5, D2.Bottom), clYellow);
    EXPECT_EQ(At(D2.Right, D2.Top + 5), clSilver);
    // On a silver grid the lines are grey.
    Grid->SetColor(clSilver);
    Grid->Invalidate();
    Shot();
    EXPECT_EQ(At(D2.Right, D2.Top + 5), clGray);
}

TEST_F(BaseGridPaint, ANewColourShowsWithoutAnotherRepaint) {
    Grid->Invalidate();
    Shot();
    // No Invalidate after SetColor: the setter alone must repaint the cells and the area beyond
    // them.
    Grid->SetColor(clLime);
    Shot();
    const TRect Data = Grid->CellRect(2, 2);
    EXPECT_EQ(At(Data.Left + 5, Data.Top + 5), clLime);
    const TRect Last = Grid->CellRect(3, 3);
    EXPECT_EQ(At(Last.Right + 10, Last.Top + 5), clLime);
}

TEST_F(BaseGridPaint, SelectedCellsAreHighlightedButNotTheFocusedOne) {
    ShowActive(*Form);
    Grid->SetFocus();
    Grid->SetSelection(TGridRect{1, 1, 2, 2});
    Grid->Invalidate();
    Shot();
    // ColorToRGB gives the system colour as plain RGB, as At returns it.
    const TColor Highlight = ColorToRGB(clHighlight);
    const TRect Other = Grid->CellRect(1, 1);
    const TRect Focused = Grid->CellRect(2, 2);
    EXPECT_EQ(At(Other.Left + 5, Other.Top + 5), Highlight);
    // The focused cell keeps the yellow background though it lies inside the selection.
    EXPECT_EQ(At(Focused.Left + 5, Focused.Top + 5), clYellow);
    TGridOptions Options = DefaultGridOptions;
    Options.Include(goDrawFocusSelected);
    Grid->SetOptions(Options);
    Grid->Invalidate();
    Shot();
    EXPECT_EQ(At(Focused.Left + 5, Focused.Top + 5), Highlight);
}

using BaseGridChanges = GridOnForm<TProbeDrawGrid>;

TEST_F(BaseGridChanges, InsertingAndDeletingMoveTheCurrentCellAndTheExtents) {
    Grid->SetRowCount(8);
    Grid->SetRowHeights(3, 40);
    Grid->SetRow(5);
    // Two rows go in at index 2: the count goes from 8 to 10, current row 5 moves to 7, and the
    // new rows 2 and 3 take the default 24.
    Grid->AdjustSize(2, 2, true);
    EXPECT_EQ(Grid->RowCount(), 10);
    EXPECT_EQ(Grid->Row(), 7);
    EXPECT_EQ(Grid->RowHeights(2), 24);
    EXPECT_EQ(Grid->RowHeights(3), 24);
    // Rows 6 to 8 come out; the current row 7 was among them and lands on 6.
    Grid->AdjustSize(6, -3, true);
    EXPECT_EQ(Grid->RowCount(), 7);
    EXPECT_EQ(Grid->Row(), 6);
    // Five rows from 3 would run past the 7 rows there are, so the call is refused and the count
    // stays.
    EXPECT_THROW(Grid->AdjustSize(3, -5, true), EInvalidGridOperation);
    EXPECT_EQ(Grid->RowCount(), 7);
    Grid->AdjustSize(1, 0, false);
    EXPECT_EQ(Grid->ColCount(), 5);
    Grid->SetCol(4);
    Grid->DeleteColumn(2);
    EXPECT_EQ(Grid->ColCount(), 4);
    EXPECT_EQ(Grid->Col(), 3);
}

TEST_F(BaseGridChanges, MovingARowTakesItsHeightAndTheCurrentRow) {
    Grid->SetRowHeights(4, 33);
    Grid->SetRow(4);
    // Row 4 moves to 1 with its 33; rows 1 to 3 shift down, so row 4 holds the old row 3 at 24,
    // and the current row follows to 1.
    Grid->MoveRow(4, 1);
    EXPECT_EQ(Grid->RowHeights(1), 33);
    EXPECT_EQ(Grid->RowHeights(4), 24);
    EXPECT_EQ(Grid->Row(), 1);
    Grid->SetRowHeights(2, 50);
    Grid->SetDefaultRowHeight(20);
    EXPECT_FALSE(Grid->RowHeightsStored(nullptr));
    EXPECT_EQ(Grid->RowHeights(2), 20);
}

TEST_F(BaseGridChanges, StoredWidthsMustHoldOneWidthPerColumn) {
    EXPECT_THROW(Grid->LoadColWidths({10, 20}), EReadError);
    Grid->LoadColWidths({10, 20, 30, 40, 50});
    EXPECT_EQ(Grid->ColWidths(4), 50);
}

TEST_F(BaseGridChanges, VisibleCountsAndTheGridsExtent) {
    Grid->SetColCount(20);
    Grid->SetRowCount(30);
    // The fixed column takes 64 + 1 and each scrolling column 65 more; only whole columns count as
    // visible.
    const int Cols = (Grid->ClientWidth() - 65) / 65;
    const int Rows = (Grid->ClientHeight() - 25) / 25;
    EXPECT_EQ(Grid->VisibleColCount(), Cols);
    EXPECT_EQ(Grid->VisibleRowCount(), Rows);
    EXPECT_EQ(Grid->GridWidth(), Grid->ClientWidth());
    Grid->SetColCount(3);
    // Three columns fit in 3 * 65 = 195 pixels, lines included, and 2 of them are scrolling
    // columns.
    EXPECT_EQ(Grid->GridWidth(), 3 * 65);
    EXPECT_EQ(Grid->VisibleColCount(), 2);
}

TEST_F(BaseGridChanges, EditorModeShowsTheTextWithTheCaretAtItsEnd) {
    Grid->SetOptions(DefaultGridOptions + TGridOptions{goEditing});
    Grid->OnGetEditText = [](TObject*, int, int, AnsiString& Value) { Value = "abcd"; };
    Grid->SetEditorMode(true);
    ASSERT_TRUE(Grid->InplaceEditor());
    EXPECT_TRUE(Grid->InplaceEditor()->Visible());
    EXPECT_EQ(Grid->InplaceEditor()->Text(), "abcd");
    // The caret sits after the last character, 4 being the length of "abcd", with nothing
    // selected.
    EXPECT_EQ(Grid->InplaceEditor()->SelStart(), 4);
    EXPECT_EQ(Grid->InplaceEditor()->SelLength(), 0);
    Grid->SetEditorMode(false);
    EXPECT_FALSE(Grid->InplaceEditor()->Visible());
    // An editor always shown comes with its option.
    Grid->SetOptions(DefaultGridOptions + TGridOptions{goEditing, goAlwaysShowEditor});
    // With goAlwaysShowEditor the option alone puts the grid into editor mode and shows the
    // editor.
    EXPECT_TRUE(Grid->InplaceEditor()->Visible());
    EXPECT_TRUE(Grid->EditorMode());
}

TEST_F(BaseGridPaint, TheFocusedCellHasItsFrameAndFixedCellsTheirEdges) {
    ShowActive(*Form);
    Grid->SetFocus();
    Grid->SetCol(2);
    Grid->SetRow(2);
    Grid->Invalidate();
    Shot();
    const TRect Focused = Grid->CellRect(2, 2);
    const TRect Plain = Grid->CellRect(3, 2);
    // Counts the pixels along a cell's top edge that are not the yellow background; a focus frame
    // drawn there makes some.
    const auto Framed = [&](const TRect& R) {
        int N = 0;
        for (int X = R.Left; X < R.Right; ++X)
            N += At(X, R.Top) != clYellow;
        return N;
    };
    EXPECT_GT(Framed(Focused), 0);
    EXPECT_EQ(Framed(Plain), 0);
    // A 3-D grid raises its fixed cells; a flat one leaves them plain.
    const TRect Fixed = Grid->CellRect(2, 0);
    // With Ctl3D the fixed cell's edge is drawn in, so its left pixel is not aqua.
    EXPECT_NE(At(Fixed.Left, Fixed.Top + 3), clAqua);
    Grid->SetCtl3D(false);
    Grid->Invalidate();
    Shot();
    const TRect Flat = Grid->CellRect(2, 0);
    EXPECT_EQ(At(Flat.Left, Flat.Top + 3), clAqua);
    // With rows selected the frame goes round the whole row.
    Grid->SetCtl3D(true);
    Grid->SetOptions(DefaultGridOptions + TGridOptions{goRowSelect});
    Grid->Invalidate();
    Shot();
    const TRect Row = Grid->BoxRect(1, 2, 3, 2);
    int N = 0;
    for (int X = Row.Left; X < Row.Right; ++X)
        N += At(X, Row.Top) != ColorToRGB(clHighlight);
    // Over a third of the row's top edge differs from the highlight, which a frame across the
    // whole row gives.
    EXPECT_GT(N, (Row.Right - Row.Left) / 3);
}

TEST_F(BaseGridPaint, AnOpenEditorCoversItsCellWhichIsThenNotDrawn) {
    std::vector<std::pair<int, int>> Drawn;
    Grid->OnDrawCell = [&](TObject*, int C, int R, TRect, TGridDrawState) {
        Drawn.emplace_back(C, R);
    };
    ShowActive(*Form);
    Grid->SetFocus();
    Grid->SetOptions(DefaultGridOptions + TGridOptions{goEditing});
    Grid->SetCol(2);
    Grid->SetRow(2);
    Grid->SetEditorMode(true);
    Grid->Invalidate();
    Grid->Update();
    // The open editor covers 2, 2, which is not drawn, while its neighbour 3, 2 is.
    EXPECT_EQ(std::count(Drawn.begin(), Drawn.end(), std::make_pair(2, 2)), 0);
    EXPECT_GT(std::count(Drawn.begin(), Drawn.end(), std::make_pair(3, 2)), 0);
}

TEST_F(BaseGridPaint, RightToLeftTheColumnsRunFromTheRightEdge) {
    Grid->SetBiDiMode(bdRightToLeft);
    Grid->Invalidate();
    Shot();
    const int W = Grid->ClientWidth();
    const TRect Fixed = Grid->CellRect(0, 1);
    EXPECT_EQ(Fixed.Right, W);
    EXPECT_EQ(Fixed.Left, W - 64);
    const TRect First = Grid->CellRect(1, 1);
    // Column 1 ends left of the fixed column and its line, at W - 65.
    EXPECT_EQ(First.Right, W - 65);
    EXPECT_EQ(At(W - 10, Fixed.Top + 5), clAqua);
    EXPECT_EQ(At(First.Left + 5, First.Top + 5), clYellow);
    EXPECT_EQ(At(5, First.Top + 5), clYellow);
    EXPECT_EQ(Grid->MouseCoord(W - 10, Fixed.Top + 5), (TGridCoord{0, 1}));
    EXPECT_EQ(Grid->MouseCoord(First.Left + 3, First.Top + 5), (TGridCoord{1, 1}));
}

TEST_F(BaseGridChanges, ACountChangeRepaintsFromTheLastCellShownUnlessTheViewIsVirtual) {
    for (const bool Virtual : {false, true}) {
        Grid->SetVirtualView(Virtual);
        Grid->SetRowCount(4);
        PaintAll();
        Grid->SetRowCount(5);
        Flush();
        // Row 1 is painted only in the virtual view; otherwise the repaint begins at the last cell
        // shown, and the new row 4 is painted in both.
        EXPECT_EQ(Painted.Rows().count(1), Virtual ? 1u : 0u) << Virtual;
        EXPECT_EQ(Painted.Rows().count(4), 1u) << Virtual;
    }
}

} // namespace
