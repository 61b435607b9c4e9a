// Cell geometry, hit testing, the visible extent and the scroll bars of a
// grid shown in a window (offscreen).
#include "grid/model/Columns.h"
#include "grid/model/GxGrid.h"
#include "grid/model/InplaceControl.h"
#include "grid/tests/ShownGridFixture.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Messages.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/WindowScroll.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace grid;

namespace {

class GridViewWindow : public ShownGridFixture {
protected:
    void SetUp() override { ShowGrid(10, 50); }

    static bool Empty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }
    // Right edge of a display column's full width.
    int FullRight(int C) const { return Grid->CalcColOffset(C) + Grid->ColWidths(C); }
};

} // namespace

TEST_F(GridViewWindow, CellRectLeavesOutTheGridLineAndFollowsTheScrolledView) {
    ASSERT_TRUE(Grid->HandleAllocated());
    const TRect R = Grid->CellRect(2, 2);
    EXPECT_EQ(R.Left, Grid->ColWidths(0) + Grid->ColWidths(1));
    EXPECT_EQ(R.Top, Grid->RowHeights(0) + Grid->RowHeights(1));
    EXPECT_EQ(R.Right - R.Left, Grid->ColWidths(2) - 1);
    EXPECT_EQ(R.Bottom - R.Top, Grid->RowHeights(2) - 1);

    // The last column on screen is cut by the right edge: it keeps the edge.
    int Cut = 1;
    while (FullRight(Cut) <= Grid->ClientWidth())
        ++Cut;
    EXPECT_EQ(Grid->CellRect(Cut, 2).Right, Grid->ClientWidth());
    EXPECT_TRUE(Empty(Grid->CellRect(Cut + 1, 2)));

    // Scrolled out to the left: no rectangle.
    Grid->SetLeftCol(4);
    EXPECT_EQ(Grid->LeftCol(), 4);
    EXPECT_EQ(Grid->CalcColOffset(2), -1);
    EXPECT_TRUE(Empty(Grid->CellRect(2, 2)));
    EXPECT_EQ(Grid->CellRect(4, 2).Left, Grid->ColWidths(0));
}

TEST_F(GridViewWindow, PointsMapToCellsAndOutsidePointsToTheEdges) {
    Grid->SetTopRow(10);
    struct Case {
        int Col;
        int Row;
    };
    for (const Case C : {Case{3, 12}, Case{2, 10}, Case{0, 14}, Case{4, 0}}) {
        const TRect R = Grid->CellRect(C.Col, C.Row);
        ASSERT_FALSE(Empty(R)) << C.Col << "," << C.Row;
        int Col = 0;
        int Row = 0;
        EXPECT_TRUE(Grid->CellFromXY((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2, Col, Row));
        EXPECT_EQ(Col, C.Col);
        EXPECT_EQ(Row, C.Row);
    }
    // A row scrolled out above has no place on screen.
    EXPECT_EQ(Grid->CalcRowOffset(5), -1);
    EXPECT_TRUE(Empty(Grid->CellRect(2, 5)));
    int Col = 0;
    int Row = 0;
    EXPECT_FALSE(Grid->CellFromXY(Grid->ClientWidth() + 5, 20, Col, Row));
    EXPECT_EQ(Col, -1);
    Grid->ColRowFromXY(Grid->ClientWidth() + 5, 20, Col, Row);
    EXPECT_EQ(Col, Grid->ColCount() - 1);
    Grid->ColRowFromXY(-3, -3, Col, Row);
    EXPECT_EQ(Col, 0);
    EXPECT_EQ(Row, 0);
}

TEST_F(GridViewWindow, HorizontalBarNeed) {
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(3);
    Grid->ResizeCol(1, 1000);
    Grid->GetCol(Variant(2))->SetVisible(false);
    // One very wide column with only a hidden one after it: nothing to scroll to.
    EXPECT_FALSE(Grid->ShowHorzScrollBar(Grid->ClientWidth()));
    Grid->GetCol(Variant(2))->SetVisible(true);
    EXPECT_TRUE(Grid->ShowHorzScrollBar(Grid->ClientWidth()));
    // A grid that only scrolls vertically never needs the horizontal bar.
    Grid->SetGridScrollBars(ssVertical);
    EXPECT_FALSE(Grid->ShowHorzScrollBar(Grid->ClientWidth()));
    EXPECT_FALSE(Grid->CanShowHorzScrollBar());
}

TEST_F(GridViewWindow, VisibleExtentCountsWholeColumnsAndTheFractionOfTheNext) {
    Grid->SetGridRowCount(3);
    Grid->UpdateScrollRange();
    const int Room = Grid->ClientWidth();
    Grid->ResizeCol(1, Room - Grid->ColWidths(0) - 50);
    Grid->ResizeCol(2, 100);
    EXPECT_EQ(Grid->GetVisibleColCount(), 1);
    EXPECT_DOUBLE_EQ(Grid->GetVisibleCols(), 1.5);

    TgxGrid Windowless(nullptr);
    EXPECT_EQ(Windowless.GetVisibleColCount(), 0);
    EXPECT_EQ(Windowless.GetVisibleRowCount(), 0);
    EXPECT_EQ(Windowless.GetVisibleCols(), 0);
    EXPECT_EQ(Windowless.GetVisibleRows(), 0);
}

// The heading and the row bar are no data: a grid without data columns
// (rows) shows none, whole or in part.
TEST_F(GridViewWindow, WithoutDataColumnsOrRowsNoneIsVisible) {
    struct Case {
        int Cols, Rows;
    };
    for (const Case& C : {Case{3, 0}, Case{0, 3}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(C.Cols) + " x " + std::to_string(C.Rows));
        Grid->SetGridColCount(C.Cols);
        Grid->SetGridRowCount(C.Rows);
        Grid->UpdateScrollRange();
        if (C.Cols == 0) {
            EXPECT_EQ(Grid->GetVisibleColCount(), 0);
            EXPECT_EQ(Grid->GetVisibleCols(), 0);
        } else {
            EXPECT_EQ(Grid->GetVisibleColCount(), C.Cols);
        }
        if (C.Rows == 0) {
            EXPECT_EQ(Grid->GetVisibleRowCount(), 0);
            EXPECT_EQ(Grid->GetVisibleRows(), 0);
        } else {
            EXPECT_EQ(Grid->GetVisibleRowCount(), C.Rows);
        }
    }
}

// A width or height beyond any pixel range is refused by value and changes
// nothing; the extent is still counted over the sizes there are.
TEST_F(GridViewWindow, ASizePastThePixelRangeIsRefusedByValue) {
    Grid->SetName("Orders");
    const int Width = Grid->ColWidths(2);
    const int Height = Grid->RowHeights(2);
    struct Case {
        int Size;
        bool Taken;
    };
    for (const Case& C : {Case{-1, false}, Case{0, true}, Case{65535, true}, Case{65536, false},
                          Case{INT_MAX, false}, Case{INT_MIN, false}}) {
        SCOPED_TRACE(C.Size);
        if (C.Taken) {
            EXPECT_TRUE(Grid->ResizeCol(2, C.Size));
            EXPECT_TRUE(Grid->ResizeRow(2, C.Size, false));
            // Taken, and held to the largest size the grid lays out.
            EXPECT_EQ(Grid->ColWidths(2), std::min(C.Size, TCustomGrid_ts::MaxExtent));
            EXPECT_EQ(Grid->RowHeights(2), std::min(C.Size, TCustomGrid_ts::MaxExtent));
            Grid->ResizeCol(2, Width);
            Grid->ResizeRow(2, Height, false);
            continue;
        }
        try {
            Grid->ResizeCol(2, C.Size);
            ADD_FAILURE() << "no exception";
        } catch (const EInvalidGridOperation& E) {
            EXPECT_EQ(E.Message, "Orders: Column width " + std::to_string(C.Size) + " out of range");
        }
        try {
            Grid->ResizeRow(2, C.Size, true);
            ADD_FAILURE() << "no exception";
        } catch (const EInvalidGridOperation& E) {
            EXPECT_EQ(E.Message, "Orders: Row height " + std::to_string(C.Size) + " out of range");
        }
        Grid->SetReportInvalidOps(false);
        EXPECT_FALSE(Grid->ResizeCol(2, C.Size));
        EXPECT_FALSE(Grid->ResizeRow(2, C.Size, false));
        Grid->SetReportInvalidOps(true);
        EXPECT_EQ(Grid->ColWidths(2), Width);
        EXPECT_EQ(Grid->RowHeights(2), Height);
        EXPECT_GT(Grid->GetVisibleCols(), 0);
    }
}

TEST_F(GridViewWindow, FrozenColumnsCountOnceInTheVisibleColumnCount) {
    Grid->SetGridRowCount(3);
    Grid->SetFixedColCount(2);
    ASSERT_EQ(Grid->FixedCols(), 3);
    for (int C = 1; C <= 10; ++C)
        Grid->ResizeCol(C, 90);
    Grid->UpdateScrollRange();
    // Count by pixels the scrolling columns that show whole.
    int Whole = 0;
    for (int C = Grid->LeftCol(); C < Grid->ColCount() && Grid->CalcColOffset(C) >= 0; ++C)
        if (FullRight(C) - 1 <= Grid->ClientWidth()) ++Whole;
    ASSERT_GT(Whole, 0);
    EXPECT_EQ(Grid->GetVisibleColCount(), Whole);
    // The first scrolling column that is cut off shows whole once it is
    // brought into view by that count.
    const int CutOff = Grid->LeftCol() + Whole;
    Grid->SetLeftCol(CutOff - Grid->GetVisibleColCount() + 1);
    EXPECT_LE(FullRight(CutOff) - 1, Grid->ClientWidth());
}

TEST_F(GridViewWindow, ScrollRangeAndPositionTable) {
    struct Case {
        int Rows;
        bool Scaled;
        int Max;
    };
    for (const Case C :
         {Case{100, false, 100}, Case{32767, false, 32767}, Case{40000, true, 32767}}) {
        Grid->SetGridRowCount(C.Rows);
        Grid->SetTopRow(1);
        int Count = 0, Max = 0, Last = 0, First = 0;
        bool Scaled = false;
        Grid->GetVertScrollRange(Count, Max, Scaled, Last, First);
        EXPECT_EQ(Scaled, C.Scaled) << C.Rows;
        EXPECT_EQ(Max, C.Max) << C.Rows;
        EXPECT_EQ(First, 1);
        EXPECT_EQ(Last, C.Rows);
        EXPECT_EQ(Grid->GetVertScrollPos(), C.Scaled ? 0 : 1) << C.Rows;

        Grid->UpdateScrollRange();
        TScrollInfo Info;
        Info.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(Grid, SB_VERT, Info));
        EXPECT_EQ(Info.nMin, C.Scaled ? 0 : 1) << C.Rows;
        EXPECT_EQ(Info.nMax, C.Max) << C.Rows;
        if (C.Scaled) EXPECT_EQ(Info.nPage, 1u);

        // The end of the thumb is the end of the grid, and back.
        Grid->ModifyVertScrollBar(SB_THUMBPOSITION, Max);
        EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow()) << C.Rows;
        EXPECT_EQ(Grid->GetVertScrollPos(), C.Scaled ? Max : Grid->GetMaxScrollRow()) << C.Rows;
        Grid->ModifyVertScrollBar(SB_THUMBPOSITION, C.Scaled ? 0 : 1);
        EXPECT_EQ(Grid->TopRow(), 1) << C.Rows;
    }
}

// A count change keeps the top-left unless the grid is scrolled past what
// the new last page allows: it then stops at the last top row or left
// column, and a grid not scrolled stays at its first row and column.
TEST_F(GridViewWindow, ACountChangeKeepsTheTopLeftWithinTheLastPage) {
    struct Case {
        int Top;
        int Left;
        int Rows;
        int Cols;
    };
    for (const Case C : {Case{1, 1, 3, 2}, Case{1, 1, 80, 12}, Case{30, 1, 35, 10},
                         Case{30, 5, 200, 6}, Case{30, 5, 31, 20}, Case{20, 3, 5, 3},
                         Case{40, 8, 50, 10}, Case{1, 6, 60, 7}}) {
        Grid->SetGridColCount(10);
        Grid->SetGridRowCount(50);
        Grid->SetTopRow(C.Top);
        Grid->SetLeftCol(C.Left);
        const int Top = Grid->TopRow();
        const int Left = Grid->LeftCol();
        Grid->SetGridRowCount(C.Rows);
        Grid->SetGridColCount(C.Cols);
        SCOPED_TRACE(::testing::Message() << C.Top << "," << C.Left << " " << C.Rows << "x"
                                          << C.Cols);
        EXPECT_EQ(Grid->TopRow(), std::min(Top, std::max(Grid->GetMaxTopRow(), Grid->FixedRows())));
        EXPECT_EQ(Grid->LeftCol(),
                  std::min(Left, std::max(Grid->GetMaxLeftCol(), Grid->FixedCols())));
        if (Top == Grid->FixedRows()) EXPECT_EQ(Grid->TopRow(), Top);
    }
}

TEST_F(GridViewWindow, ScrollMessagesMoveTheTopRowThroughVisibleRows) {
    Grid->SetGridRowCount(40000);
    Grid->UpdateScrollRange();
    for (int R = 2; R <= 4; ++R)
        Grid->SetRowVisible(R, false);
    Grid->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Grid->TopRow(), 5);
    Grid->Perform(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(Grid->TopRow(), 1);

    // Three pages down move by the visible rows that showed whole each
    // time; the hidden rows take no part.
    for (int Page = 0; Page < 3; ++Page) {
        bool Found = false;
        const int Before = Grid->VisibleRows().Locate(Grid->TopRow(), Found);
        const int Step = Grid->VisibleScrollRows();
        ASSERT_GT(Step, 1);
        Grid->Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
        EXPECT_EQ(Grid->TopRow(), Grid->VisibleRows().GetItem(Before + Step)) << "page " << Page;
    }
    EXPECT_EQ(Grid->TopRow(), 3 * Grid->VisibleScrollRows() + 4);

    // Tracking the thumb moves nothing unless thumb tracking is on.
    const int Top = Grid->TopRow();
    Grid->Perform(WM_VSCROLL, MakeWParam(SB_THUMBTRACK, 32767), 0);
    EXPECT_EQ(Grid->TopRow(), Top);
    Grid->SetThumbTracking(true);
    Grid->Perform(WM_VSCROLL, MakeWParam(SB_THUMBTRACK, 32767), 0);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    EXPECT_EQ(GetScrollPos(Grid, SB_VERT), 32767);
}

TEST_F(GridViewWindow, AnAlwaysShownBarStaysWhenNothingScrolls) {
    Grid->SetGridRowCount(3);
    Grid->UpdateScrollRange();
    EXPECT_FALSE(ScrollBarVisible(Grid, SB_VERT));
    Grid->SetAlwaysShowScrollBar(ssVertical);
    EXPECT_TRUE(ScrollBarVisible(Grid, SB_VERT));
    EXPECT_TRUE(Grid->GetVertScrollBarVisible());
}

// A row grown past the client area brings the bar up, with and without a
// handler hearing of the resize (the handler sees the bar already there),
// and shrinking it back takes the bar away.
TEST_F(GridViewWindow, ARowGrownPastTheClientBringsTheBarUpAndShrunkTakesItAway) {
    Grid->SetGridRowCount(3);
    Grid->UpdateScrollRange();
    ASSERT_FALSE(ScrollBarVisible(Grid, SB_VERT));
    const int Tall = Grid->ClientHeight() * 2;
    Grid->SetRowHeight(2, Tall);
    EXPECT_TRUE(ScrollBarVisible(Grid, SB_VERT));
    EXPECT_EQ(Grid->RowHeights(2), Tall);
    Grid->SetRowHeight(2, Grid->DefaultRowHeight());
    EXPECT_FALSE(ScrollBarVisible(Grid, SB_VERT));

    std::vector<std::pair<int, bool>> Heard;
    Grid->OnRowResized = [&](TObject*, int DataRow) {
        Heard.emplace_back(DataRow, ScrollBarVisible(Grid, SB_VERT));
    };
    Grid->SetRowHeight(3, Tall);
    EXPECT_TRUE(ScrollBarVisible(Grid, SB_VERT));
    Grid->SetRowHeight(3, Grid->DefaultRowHeight());
    EXPECT_FALSE(ScrollBarVisible(Grid, SB_VERT));
    EXPECT_EQ(Heard, (std::vector<std::pair<int, bool>>{{3, true}, {3, false}}));
}

// A width or height past the largest window is kept at the largest: the
// grid still paints, brings its scroll bars and reaches its last cell.
TEST_F(GridViewWindow, SizesPastAnyWindowAreKeptAtTheLargest) {
    struct Case {
        const char* What;
        std::function<void()> Set;
        std::function<int()> Read;
    };
    const std::vector<Case> Cases = {
        {"column", [this] { Grid->SetColWidths(2, INT_MAX); },
         [this] { return Grid->GetCol(Variant(Grid->GetDataCol(2)))->Width(); }},
        {"column object", [this] { Grid->GetCol(Variant(3))->SetWidth(INT_MAX); },
         [this] { return Grid->ColWidths(Grid->GetDisplayCol(3)); }},
        {"row", [this] { Grid->SetRowHeights(2, INT_MAX); },
         [this] { return Grid->GetRowHeight(Grid->GetDataRow(2)); }},
        {"default width", [this] { Grid->SetDefaultColWidth(INT_MAX); },
         [this] { return Grid->ColWidths(5); }},
        {"default height", [this] { Grid->SetDefaultRowHeight(INT_MAX); },
         [this] { return Grid->RowHeights(5); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        if (&C != &Cases.front()) {
            delete Form;
            ShowGrid(10, 50);
        }
        ShowActive(*Form);
        Grid->SetFocus();
        C.Set();
        EXPECT_EQ(C.Read(), TCustomGrid_ts::MaxExtent);
        Grid->Invalidate();
        Grid->Update();
        EXPECT_TRUE(ScrollBarVisible(Grid, SB_HORZ) || ScrollBarVisible(Grid, SB_VERT));
        TypeKey(Grid->Widget(), Qt::Key_End, QString(), Qt::ControlModifier);
        EXPECT_EQ(Grid->Col(), 10);
        EXPECT_EQ(Grid->Row(), 50);
        EXPECT_GE(Grid->CalcColOffset(10), 0);
        EXPECT_GE(Grid->CalcRowOffset(50), 0);
        TypeKey(Grid->Widget(), Qt::Key_Home, QString(), Qt::ControlModifier);
        EXPECT_EQ(Grid->Col(), 1);
        EXPECT_EQ(Grid->Row(), 1);
    }
}

TEST_F(GridViewWindow, RightReachesAndFullyShowsACutOffColumnBesideTwoFrozenOnes) {
    Grid->SetGridMode(gmBrowse);
    Grid->SetGridRowCount(3);
    Grid->SetFixedColCount(2);
    for (int C = 1; C <= 10; ++C)
        Grid->ResizeCol(C, 90);
    Grid->UpdateScrollRange();
    ASSERT_EQ(Grid->Col(), 3);
    int CutOff = Grid->LeftCol();
    while (FullRight(CutOff) - 1 <= Grid->ClientWidth())
        ++CutOff;
    ASSERT_GE(Grid->CalcColOffset(CutOff), 0) << "the column is partly on screen";
    for (int Step = Grid->Col(); Step < CutOff; ++Step)
        Grid->Perform(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(Grid->Col(), CutOff);
    EXPECT_GT(Grid->LeftCol(), 3);
    EXPECT_GE(Grid->CalcColOffset(CutOff), 0);
    EXPECT_LE(FullRight(CutOff) - 1, Grid->ClientWidth());
    // The frozen columns stay where they were.
    EXPECT_EQ(Grid->CalcColOffset(1), Grid->ColWidths(0));
    EXPECT_EQ(Grid->CalcColOffset(2), Grid->ColWidths(0) + 90);
}

TEST_F(GridViewWindow, VisibleRowsCountFrozenRowsOnceAndEndInAFraction) {
    Grid->SetGridColCount(2);
    Grid->SetFixedRowCount(2);
    Grid->UpdateScrollRange();
    int Whole = 0;
    int Y = Grid->FixedHeight();
    for (int R = Grid->TopRow(); Y + Grid->RowHeights(R) - 1 <= Grid->ClientHeight(); ++R) {
        Y += Grid->RowHeights(R);
        ++Whole;
    }
    EXPECT_EQ(Grid->GetVisibleRowCount(), Whole);
    // Whole frozen and scrolling rows, then what shows of the next one.
    const int Next = Grid->TopRow() + Whole;
    const double Fraction = double(Grid->ClientHeight() - Y) / Grid->RowHeights(Next);
    EXPECT_DOUBLE_EQ(Grid->GetVisibleRows(), 2 + Whole + Fraction);
    EXPECT_EQ(Grid->GetGridRowHeights(Grid->RowCount()), 0);
    EXPECT_EQ(Grid->GetGridRowHeights(-1), 0);
}

TEST_F(GridViewWindow, TheLeftColumnIsNeverAHiddenOne) {
    Grid->GetCol(Variant(4))->SetVisible(false);
    // Scrolling right onto the hidden column lands on the next visible one,
    // scrolling left onto it on the previous one.
    Grid->SetLeftCol(4);
    EXPECT_EQ(Grid->LeftCol(), 5);
    Grid->SetLeftCol(6);
    ASSERT_EQ(Grid->LeftCol(), 6);
    Grid->SetLeftCol(4);
    EXPECT_EQ(Grid->LeftCol(), 3);
    int Col = 0;
    EXPECT_TRUE(Grid->GetVisibleLeftCol(0, Col));
    EXPECT_EQ(Col, Grid->FixedCols());
}

TEST_F(GridViewWindow, AutoScrollWaitsLongNearTheDataAreaAndNotFarOut) {
    Grid->SetGridRowCount(5);
    const int Bottom = Grid->GetMaxScrollHeight();
    ASSERT_LT(Bottom, Grid->ClientHeight());
    struct Case {
        int Below;
        int Wait;
    };
    for (const Case C : {Case{10, 200}, Case{14, 200}, Case{15, 0}, Case{20, 0}}) {
        const TPoint P = Grid->ClientToScreen(TPoint{100, Bottom + C.Below});
        EXPECT_EQ(Grid->WaitingTime(P.X, P.Y, 1), C.Wait) << C.Below;
        EXPECT_EQ(Grid->WaitingTime(P.X, P.Y, 2), C.Wait) << C.Below;
    }
    // Across, a point inside the data area is no distance at all.
    const TPoint Inside = Grid->ClientToScreen(TPoint{100, Bottom + 20});
    EXPECT_EQ(Grid->WaitingTime(Inside.X, Inside.Y, 0), 200);
}

// With every scrollable column (row) hidden, none of them is shown: the last
// shown column (row) is no scrollable one, so nothing moves onto them.
TEST_F(GridViewWindow, WithEveryScrollableLineHiddenTheLastShownIsNoScrollableOne) {
    for (int C = 1; C <= 10; ++C)
        Grid->GetCol(Variant(C))->SetVisible(false);
    EXPECT_LT(Grid->MaxVisibleCol(), Grid->FixedCols());
    EXPECT_FALSE(Grid->CanMoveToPos(1, 1));
    for (int C = 1; C <= 10; ++C)
        Grid->GetCol(Variant(C))->SetVisible(true);
    EXPECT_GE(Grid->MaxVisibleCol(), Grid->FixedCols());
    for (int R = 1; R <= 50; ++R)
        Grid->SetRowVisible(R, false);
    EXPECT_LT(Grid->MaxVisibleRow(), Grid->FixedRows());
    EXPECT_FALSE(Grid->CanMoveToPos(1, 1));
    Grid->Invalidate();
    Grid->Update();
}

// A negative size given to a column or row object lays the line out as a
// hidden one, no pixels at all: the lines after it do not slide back over
// the ones before it, and no sum of the sizes shown runs backwards.
TEST_F(GridViewWindow, ANegativeSizeLaysTheLineOutWithNoPixels) {
    for (const int Size : {-1, -32767, INT_MIN}) {
        SCOPED_TRACE(Size);
        Grid->GetCol(Variant(3))->SetWidth(Size);
        Grid->SetRowHeight(3, Size);
        EXPECT_EQ(Grid->ColWidths(3), 0);
        EXPECT_EQ(Grid->RowHeights(3), 0);
        EXPECT_EQ(Grid->CalcColOffset(4), Grid->CalcColOffset(3));
        EXPECT_EQ(Grid->CalcRowOffset(4), Grid->CalcRowOffset(3));
        Grid->Invalidate();
        Grid->Update();
    }
}

// The window repaints only what a larger size uncovers; the cells the old
// or the new edge cuts, the current one with its focus frame among them,
// are drawn again whole.
TEST_F(GridViewWindow, AResizeLeavesThePictureAFullRepaintGives) {
    Grid->SetGridMode(gmBrowse);
    ShowActive(*Form);
    Grid->SetFocus();
    Settle();
    ASSERT_EQ(PixelsUnlikeAFullRepaint(), 0);
    const struct {
        const char* Name;
        int Width, Height;
    } Cases[] = {{"narrower than the current cell", 20, 300},
                 {"wider, the current cell still cut", 60, 300},
                 {"lower than the current cell", 400, 40},
                 {"higher, the current cell still cut", 400, 48}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->SetBounds(0, 0, C.Width, C.Height);
        EXPECT_EQ(PixelsUnlikeAFullRepaint(), 0);
    }
}

// Fixed columns wider than the window: a block of cells that ends on a
// fixed column starting past the right edge runs to that edge, and a row
// repainted (the insertion row entered becomes a row of its own and loses
// its own look) is repainted over the fixed columns too, not only over the
// row bar.
TEST_F(GridViewWindow, FixedColumnsWiderThanTheWindowReachItsEdge) {
    Grid->SetBounds(0, 0, 60, 300);
    Grid->SetFixedColCount(2);
    Settle();
    ASSERT_LT(Grid->CalcColOffset(1), Grid->ClientWidth());
    ASSERT_GT(Grid->CalcColOffset(1) + Grid->ColWidths(1), Grid->ClientWidth());

    const TRect Fixed = Grid->BoxRect(0, 3, 2, 3);
    EXPECT_EQ(Fixed.Left, 0);
    EXPECT_EQ(Fixed.Right, Grid->ClientWidth());

    Grid->SetGridMode(gmEditInsert);
    ShowActive(*Form);
    Grid->SetFocus();
    Settle();
    TypeKey(QApplication::focusWidget(), Qt::Key_End, QString(), Qt::ControlModifier);
    Settle();
    ASSERT_EQ(PixelsUnlikeAFullRepaint(), 0);
    TypeKey(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(Grid->GetGridRowCount(), 51) << "the insertion row was entered";
    EXPECT_EQ(PixelsUnlikeAFullRepaint(), 0);
}

// A column the right edge cuts off has its line out of sight: the line
// under a frozen row keeps its own colour to the client's last pixel, in
// a full repaint as after the column was scrolled away and back.
TEST_F(GridViewWindow, AColumnCutByTheRightEdgeDrawsNoLineAtTheEdge) {
    Grid->SetGridMode(gmBrowse);
    Grid->SetFixedRowCount(1);
    Settle();
    const int Cut = Grid->MaxVisibleCol();
    ASSERT_GT(FullRight(Cut), Grid->ClientWidth());
    const int Under = Grid->CalcRowOffset(1) + Grid->RowHeights(1) - 1;
    Grid->SetLeftCol(Grid->LeftCol() + 1);
    Settle();
    Grid->SetLeftCol(Grid->LeftCol() - 1);
    EXPECT_EQ(PixelsUnlikeAFullRepaint(), 0);
    EXPECT_EQ(Grid->Canvas()->Pixels(Grid->ClientWidth() - 1, Under), Grid->FixedLineColor());
}

// A heading or row bar cell no larger than its grid line is that line: the
// window shows it as a full repaint draws it, not what stood there before.
TEST_F(GridViewWindow, AHeadingOrRowBarCellAsSmallAsItsLineShowsWhatAFullRepaintDraws) {
    struct Case {
        const char* What;
        std::function<void()> Set;
    };
    const std::vector<Case> Cases = {
        {"row 1 high", [this] { Grid->SetRowHeight(3, 1); }},
        {"row 0, then 1 high",
         [this] {
             Grid->SetRowHeight(3, 0);
             Settle();
             Grid->SetRowHeight(3, 1);
         }},
        {"column 1 wide", [this] { Grid->GetCol(Variant(2))->SetWidth(1); }},
        {"default height 0", [this] { Grid->SetDefaultRowHeight(0); }},
        {"default height 1", [this] { Grid->SetDefaultRowHeight(1); }},
        {"default height -5", [this] { Grid->SetDefaultRowHeight(-5); }},
        {"default width 0", [this] { Grid->SetDefaultColWidth(0); }},
        {"default width 1", [this] { Grid->SetDefaultColWidth(1); }},
        {"default width -5", [this] { Grid->SetDefaultColWidth(-5); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        if (&C != &Cases.front()) {
            delete Form;
            ShowGrid(10, 50);
        }
        Grid->SetGridMode(gmBrowse);
        ASSERT_EQ(PixelsUnlikeAFullRepaint(), 0);
        C.Set();
        EXPECT_EQ(PixelsUnlikeAFullRepaint(), 0);
    }
}

// Taking the selected marks away repaints the rows (columns) that showed
// them, also where the grid's status stays as it was (a list box keeps
// its status with rows selected): none is left drawn as selected.
TEST_F(GridViewWindow, ResettingTheSelectedMarksRepaintsWhatShowedThem) {
    struct Case {
        const char* What;
        TgxGridMode Mode;
        bool Rows;
    };
    ShowActive(*Form);
    Grid->SetFocus();
    for (const Case C : {Case{"rows", gmEdit, true}, Case{"columns", gmEdit, false},
                         Case{"rows of a list box", gmListBox, true}}) {
        SCOPED_TRACE(C.What);
        Grid->SetGridMode(C.Mode);
        Settle();
        if (C.Rows)
            Grid->SelectRows(2, 4, true);
        else
            Grid->SelectCols(2, 3, true);
        ASSERT_EQ(C.Rows ? Grid->NumberOfRowsSelected(1, 50) : Grid->NumberOfColsSelected(1, 10),
                  C.Rows ? 3 : 2);
        ASSERT_EQ(PixelsUnlikeAFullRepaint(), 0);
        if (C.Rows)
            Grid->ResetRowProperties({prSelected});
        else
            Grid->ResetColProperties({prSelected});
        EXPECT_EQ(Grid->NumberOfRowsSelected(1, 50) + Grid->NumberOfColsSelected(1, 10), 0);
        EXPECT_EQ(PixelsUnlikeAFullRepaint(), 0);
    }
}

// Fixed rows or columns set on the base control stay where they are when
// the grid scrolls: only the lines after them move. A count of none still
// keeps the heading and the row bar in place.
TEST_F(GridViewWindow, FixedLinesSetOnTheBaseControlStayWhenTheGridScrolls) {
    struct Case {
        bool Rows;
        int Fixed;
    };
    for (const Case C : {Case{true, 2}, Case{true, 3}, Case{false, 2}, Case{false, 3},
                         Case{true, 0}, Case{false, 0}}) {
        SCOPED_TRACE(::testing::Message() << (C.Rows ? "rows " : "columns ") << C.Fixed);
        delete Form;
        ShowGrid(10, 50);
        Grid->SetGridMode(gmBrowse);
        Grid->SetStoreData(true);
        for (int Col = 1; Col <= 10; ++Col)
            for (int Row = 1; Row <= 50; ++Row)
                Grid->SetCellValue(Col, Row, Variant(std::to_string(Col * 100 + Row)));
        Settle();
        if (C.Rows) {
            Grid->SetFixedRows(C.Fixed);
            Settle();
            Grid->SetTopRow(10);
            EXPECT_EQ(Grid->TopRow(), 10);
        } else {
            Grid->SetFixedCols(C.Fixed);
            Settle();
            Grid->SetLeftCol(5);
            EXPECT_EQ(Grid->LeftCol(), 5);
        }
        EXPECT_EQ(PixelsUnlikeAFullRepaint(), 0);
    }
}
