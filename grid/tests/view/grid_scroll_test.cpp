// Scroll bars and scrolling read through the grid's window: the bars'
// range, page and position, scroll messages through the visible rows,
// the scaled bar of a very long grid, what a scroll repaints, and the
// auto-scroll wait.
#include "grid/model/Columns.h"
#include "ShownGridFixture.h"
#include "grid/model/GxGrid.h"
#include "grid/model/InplaceControl.h"

#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/WindowScroll.h"
#include "platform/rtl/Clock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include "ShownGridPixels.h"
#include "platform/gui/TimerService.h"

using namespace grid;

namespace {

// Shows 3 columns and 50 rows in a 300 by 200 window with 20-pixel rows. The rows cannot all fit,
// so the vertical bar starts out shown. Vert reads every field of the window's vertical bar.
// VScroll sends WM_VSCROLL straight through Perform, with the code in the low word and the thumb
// position in the high word, as the bar itself would.
class ScrollBars : public ShownGridFixture {
protected:
    void SetUp() override {
        ShowGrid(3, 50, 300, 200);
        Grid->SetDefaultColWidth(60);
        Grid->SetDefaultRowHeight(20);
        Settle();
    }
    TScrollInfo Vert() {
        TScrollInfo I;
        I.fMask = SIF_ALL;
        GetScrollInfo(Grid->Handle(), SB_VERT, I);
        return I;
    }
    void VScroll(int Code, int Pos = 0) {
        Grid->Perform(WM_VSCROLL, MakeWParam(static_cast<Word>(Code), static_cast<Word>(Pos)), 0);
    }
};

// A clock that moves on by Step milliseconds each time it is read.
class ScrollbarClock : public IClock {
public:
    // FTicks is public so a test can read how far the clock went without reading TickCount, which
    // would move it on. It starts at 1000.
    explicit ScrollbarClock(std::uint32_t Step) : FStep(Step) {}
    TDateTime Now() override { return 0.0; }
    std::uint32_t TickCount() override { return FTicks += FStep; }
    std::uint32_t FTicks = 1000;

private:
    std::uint32_t FStep;
};

} // namespace

TEST_F(ScrollBars, BarRangePageAndPositionFollowTheVisibleRows) {
    const int Fit = Grid->GetMaxScrollRow();
    TScrollInfo I = Vert();
    ASSERT_TRUE(ScrollBarVisible(Grid->Handle(), SB_VERT));
    EXPECT_EQ(I.nMin, 1);
    EXPECT_EQ(I.nMax, 50);
    // The bar runs over the data rows 1 to 50. The page is the number of rows past the last top
    // row the grid can take: with Fit as that row, 50 - Fit + 1.
    EXPECT_EQ(static_cast<int>(I.nPage), 50 - Fit + 1);
    EXPECT_EQ(I.nPos, 1);

    // Hidden rows leave the bar: line down skips them, and the thumb maps
    // through the visible rows.
    Grid->SetRowVisible(2, false);
    // With rows 2 and 3 hidden, the bar has 48 lines.
    Grid->SetRowVisible(3, false);
    Settle();
    EXPECT_EQ(Vert().nMax, 48);
    VScroll(SB_LINEDOWN);
    EXPECT_EQ(Grid->TopRow(), 4);
    // Row 4 is the second visible row, so the bar's position is 2.
    EXPECT_EQ(Vert().nPos, 2);
    // Thumb 5 is the fifth entry of the visible list 1, 4, 5, 6, 7, which is row 7. Line up from
    // there goes back one visible row to 6.
    VScroll(SB_THUMBPOSITION, 5);
    EXPECT_EQ(Grid->TopRow(), 7); // visible rows 1, 4, 5, 6, 7
    EXPECT_EQ(Vert().nPos, 5);
    VScroll(SB_LINEUP);
    EXPECT_EQ(Grid->TopRow(), 6);
    VScroll(SB_TOP);
    EXPECT_EQ(Grid->TopRow(), 1);
    VScroll(SB_LINEUP);
    // Line up at the top changes nothing.
    EXPECT_EQ(Grid->TopRow(), 1);
    VScroll(SB_BOTTOM);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    EXPECT_EQ(Vert().nPos, Grid->GetMaxScrollRow() - 1 + 1);
    // A thumb beyond the list takes the last row the grid can show at the top.
    VScroll(SB_TOP);
    // Thumb 500 is past the 48 lines and is held to the largest top row.
    VScroll(SB_THUMBPOSITION, 500);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
}

TEST_F(ScrollBars, PageAndThumbMessages) {
    const int Page = std::max(1, Grid->VisibleScrollRows());
    VScroll(SB_PAGEDOWN);
    EXPECT_EQ(Grid->TopRow(), 1 + Page);
    VScroll(SB_PAGEUP);
    EXPECT_EQ(Grid->TopRow(), 1);

    struct Case {
        bool Tracking;
        int Code;
        int WantTop;
    };
    // With tracking off, THUMBTRACK is ignored and only THUMBPOSITION moves to row 9. With
    // tracking on, THUMBTRACK moves as well. SB_ENDSCROLL never moves the grid, even with position
    // 9, so after SB_TOP the top stays 1.
    const std::vector<Case> Cases = {
        {false, SB_THUMBTRACK, 1},
        {false, SB_THUMBPOSITION, 9},
        {true, SB_THUMBTRACK, 9},
        {true, SB_ENDSCROLL, 1},
    };
    for (const auto& C : Cases) {
        // The trace value packs the case into one number: code times 10, plus 1 when tracking is
        // on.
        SCOPED_TRACE(C.Code * 10 + C.Tracking);
        Grid->SetThumbTracking(C.Tracking);
        VScroll(SB_TOP);
        VScroll(C.Code, 9);
        EXPECT_EQ(Grid->TopRow(), C.WantTop);
    }
    Grid->SetThumbTracking(false);
}

TEST_F(ScrollBars, ScalingStartsPastTheBarsSixteenBits) {
    // Scaled, the bar runs over the top rows the grid can take.
    struct Case {
        int Rows;
        bool Scaled;
    };
    // 32767 rows still fit the bar's 16-bit range one line per row, with minimum 1. One more row
    // switches the bar to scaled, with minimum 0.
    for (const Case& C : {Case{32767, false}, Case{32768, true}}) {
        SCOPED_TRACE(C.Rows);
        Grid->SetGridRowCount(C.Rows);
        Settle();
        EXPECT_EQ(Vert().nMin, C.Scaled ? 0 : 1);
        EXPECT_EQ(Vert().nMax, C.Scaled ? Grid->GetMaxScrollRow() - 1 : 32767);
    }
}

TEST_F(ScrollBars, FortyThousandRowsScaleTheBar) {
    Grid->SetGridRowCount(40000);
    Settle();
    TScrollInfo I = Vert();
    EXPECT_EQ(I.nMin, 0);
    EXPECT_EQ(I.nMax, 32767);
    EXPECT_EQ(I.nPage, 1u);
    // GetVertScrollRange reports the row count behind the bar, the bar's maximum, whether it is
    // scaled, and the first and last rows it covers. Count runs from First up to GetMaxScrollRow.
    int Count = 0, Max = 0, Last = 0, First = 0;
    bool Scaled = false;
    Grid->GetVertScrollRange(Count, Max, Scaled, Last, First);
    ASSERT_TRUE(Scaled);
    EXPECT_EQ(Count, Grid->GetMaxScrollRow() - First);
    // The thumb is scaled to the rows and the rows back to the thumb, each
    // taken to the nearest whole number.
    for (int Thumb : {1, 3, 1000, 16384, 20001, 32767}) {
        SCOPED_TRACE(Thumb);
        VScroll(SB_THUMBPOSITION, Thumb);
        // The thumb maps to a row as the nearest of Count / Max times Thumb, plus First. For thumb
        // 32767, the maximum, this gives Count + First, which is GetMaxScrollRow, and is then held
        // to GetMaxTopRow. The reverse map gives the bar's position from the top row.
        const int P = static_cast<int>(std::nearbyint(double(Count) / Max * Thumb)) + First;
        EXPECT_EQ(Grid->TopRow(), std::min(P, Grid->GetMaxTopRow()));
        const int Back = static_cast<int>(std::nearbyint(double(Max) / Count * (Grid->TopRow() - First)));
        EXPECT_EQ(Vert().nPos, Back);
    }
}

// The bar takes a new count when it is set, not at the next paint: the
// rows just added can be reached with it straight away.
TEST_F(ScrollBars, TheBarFollowsTheRowCountAtOnce) {
    // The top row starts at 10, and the thumb goes back to 10 after each case, so every count
    // starts from the same place. Counts both below and above the first 50 are covered.
    Grid->SetTopRow(10);
    Settle();
    for (int Rows : {40, 45, 400}) {
        SCOPED_TRACE(Rows);
        Grid->SetGridRowCount(Rows);
        EXPECT_EQ(Vert().nMax, Rows);
        VScroll(SB_THUMBPOSITION, Rows);
        EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
        VScroll(SB_THUMBPOSITION, 10);
    }
}

// The insertion row is a line of the bar, also when it comes back with a
// count that takes the row just entered away (the base count stays), and
// when it is entered again after that. A hidden row makes the grid list
// the rows it shows one by one.
TEST_F(ScrollBars, TheBarReachesTheInsertionRowThatComesBackWithACount) {
    // Row 3 is hidden before entering insert mode, so the bar's lines come from the list of shown
    // rows.
    Grid->SetRowVisible(3, false);
    Grid->SetGridMode(gmEditInsert);
    Grid->SetFocus();
    Settle();
    EXPECT_EQ(Vert().nMax, 50);
    const auto Press = [&](int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        QKeyEvent Event(QEvent::KeyPress, Key, Mods);
        QCoreApplication::sendEvent(Grid->Widget(), &Event);
        Settle();
    };
    // Each round goes to the last row and moves down, then sets the count to Rows. The counts are
    // the same as, below and above the first 50. The bar's maximum must equal Rows after the count
    // is set, after the new row is entered (when the grid holds Rows + 1), and after moving back
    // up.
    for (int Rows : {50, 47, 52}) {
        SCOPED_TRACE(Rows);
        Press(Qt::Key_End, Qt::ControlModifier);
        Press(Qt::Key_Down);
        ASSERT_FALSE(Grid->InsertionRowShown());
        Grid->SetGridRowCount(Rows);
        Settle();
        ASSERT_TRUE(Grid->InsertionRowShown());
        EXPECT_EQ(Vert().nMax, Rows);
        Press(Qt::Key_End, Qt::ControlModifier);
        Press(Qt::Key_Down);
        EXPECT_EQ(Grid->GetGridRowCount(), Rows + 1);
        EXPECT_EQ(Vert().nMax, Rows);
        Press(Qt::Key_Up);
        EXPECT_EQ(Vert().nMax, Rows);
    }
}

TEST_F(ScrollBars, BarsThatAreNotNeededOrAlwaysShown) {
    // Three rows fit the window, so no vertical bar is needed and none is shown.
    Grid->SetGridRowCount(3);
    Settle();
    EXPECT_FALSE(ScrollBarVisible(Grid->Handle(), SB_VERT));
    // An always-shown vertical bar appears, but it is disabled because there is nothing to scroll.
    Grid->SetAlwaysShowScrollBar(ssVertical);
    Settle();
    EXPECT_TRUE(ScrollBarVisible(Grid->Handle(), SB_VERT));
    EXPECT_FALSE(ScrollBarEnabled(Grid->Handle(), SB_VERT));
    // Asked for, but the grid has no vertical bar at all.
    Grid->SetGridScrollBars(ssHorizontal);
    // With only a horizontal bar allowed, the always-shown vertical setting reads false and no
    // vertical bar is shown.
    Settle();
    EXPECT_FALSE(Grid->AlwaysShowVertScrollBar());
    EXPECT_FALSE(ScrollBarVisible(Grid->Handle(), SB_VERT));
    Grid->SetGridScrollBars(ssBoth);
    Grid->SetGridRowCount(50);
    Settle();
    EXPECT_TRUE(ScrollBarVisible(Grid->Handle(), SB_VERT));
    EXPECT_TRUE(ScrollBarEnabled(Grid->Handle(), SB_VERT));
}

TEST_F(ScrollBars, PositionAskedForWhilePaintingIsOffFollowsThePaint) {
    // While painting is off, SetTopRow leaves the bar at position 1. The position reaches the bar
    // once painting is back on and a repaint runs.
    Grid->SetEnablePaint(false);
    Grid->SetTopRow(10);
    EXPECT_EQ(Vert().nPos, 1);
    Grid->SetEnablePaint(true);
    Grid->Invalidate();
    Settle();
    EXPECT_EQ(Vert().nPos, 10);
}

TEST_F(ScrollBars, SmallScrollsMoveThePixelsLargeOnesRepaint) {
    std::set<int> Painted;
    // Records each data row whose drawing info is asked for during a paint, which is how the cases
    // tell a strip repaint from a full one.
    Grid->OnGetDrawInfo = [&](TObject*, int, int DataRow, TgxDrawInfo&) { Painted.insert(DataRow); };
    const int Shown = Grid->GetVisibleRowCount();
    ASSERT_GE(Shown, 6);
    struct Case {
        const char* Name;
        int Top;
        bool Whole; // every row on screen painted, or only a strip
    };
    // Steps of one or two rows keep most of the shown rows' pixels. A jump of Shown rows or more
    // paints every shown row. The cases run in order, each starting from the top row the case
    // before it left.
    const std::vector<Case> Cases = {
        {"one row down", 2, false},
        {"one row up", 1, false},
        {"two rows down", 3, false},
        {"more than four fifths down", 3 + Shown, true},
        {"more than four fifths up", 3, true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Settle();
        Painted.clear();
        Grid->SetTopRow(C.Top);
        Settle();
        ASSERT_EQ(Grid->TopRow(), C.Top);
        if (C.Whole) {
            for (int R = C.Top; R < C.Top + Shown; ++R) EXPECT_TRUE(Painted.count(R)) << R;
        } else {
            // The rows that only moved are not painted again.
            for (int R = C.Top + 2; R < C.Top + Shown - 3; ++R) EXPECT_FALSE(Painted.count(R)) << R;
            // A strip move may repaint at most five rows. The loop above checks that the rows
            // between two from the top and four from the bottom were moved, not painted.
            EXPECT_LE(Painted.size(), 5u);
        }
    }
}

TEST_F(ScrollBars, AutoScrollWaitsLongNearTheDataAreaAndNotFarOut) {
    // WaitingTime takes screen coordinates, so each point is built from the grid's origin. Bottom
    // is the lower edge of the rows, and Below counts pixels under it.
    const TPoint Origin = Grid->ClientToScreen(TPoint{0, 0});
    const int Bottom = Grid->GetMaxScrollHeight();
    struct Case {
        int Below;
        int Direction;
        int Want;
    };
    const std::vector<Case> Cases = {
        {10, 1, TgxBaseGrid::ScrollLowSpeedDelay},
        {20, 1, TgxBaseGrid::ScrollHighSpeedDelay},
        {10, 2, TgxBaseGrid::ScrollLowSpeedDelay},
        {40, 2, TgxBaseGrid::ScrollHighSpeedDelay},
        {40, 0, TgxBaseGrid::ScrollLowSpeedDelay}, // across only: not past any side
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Below * 10 + C.Direction);
        // Direction 1 gets the low-speed delay 10 pixels down and the high-speed one 20 down.
        // Direction 2 still gets the low-speed delay at 10 and the high-speed one at 40.
        EXPECT_EQ(Grid->WaitingTime(Origin.X + 100, Origin.Y + Bottom + C.Below, C.Direction), C.Want);
    }
    // Near the screen's edge the reference distance shrinks to what is left.
    const TPoint Right = Grid->ClientToScreen(TPoint{Grid->ClientWidth() + 6, 100});
    // Six pixels right of the client area gets the low-speed delay on a full-size screen.
    EXPECT_EQ(Grid->WaitingTime(Right.X, Right.Y, 0), TgxBaseGrid::ScrollLowSpeedDelay);
    // Once the screen is reported as ending 10 pixels right of the point, the same point gets the
    // high-speed delay. OverrideSize(0, 0) is called before the remaining checks.
    Screen->OverrideSize(Right.X + 10, 600);
    EXPECT_EQ(Grid->WaitingTime(Right.X, Right.Y, 0), TgxBaseGrid::ScrollHighSpeedDelay);
    Screen->OverrideSize(0, 0);
    // Left of the fixed column and above the heading count too.
    EXPECT_EQ(Grid->WaitingTime(Origin.X + Grid->FixedWidth() - 25, Origin.Y + 100, 0),
              TgxBaseGrid::ScrollHighSpeedDelay);
    // Five pixels above the heading's bottom edge, with direction 1, still gets the low-speed
    // delay.
    EXPECT_EQ(Grid->WaitingTime(Origin.X + 150, Origin.Y + Grid->FixedHeight() - 5, 1),
              TgxBaseGrid::ScrollLowSpeedDelay);
}

TEST_F(ScrollBars, AutoScrollWaitEndsByTimeOrByEscape) {
    // Each clock read moves 50 ticks on, so a wait runs out without sleeping. ScopedClock makes
    // the grid read this clock for the rest of the test.
    ScrollbarClock Steps(50);
    ScopedClock Use(Steps);
    const TPoint Far = Grid->ClientToScreen(TPoint{100, Grid->ClientHeight() + 5});
    Grid->SetScrollSpeed(spHigh);
    EXPECT_TRUE(Grid->ScrollDelay(Far.X, Far.Y, 1));
    Grid->SetScrollSpeed(spLow);
    // Start is read from the public field so the clock does not move. The low speed must wait
    // through at least its whole delay.
    const std::uint32_t Start = Steps.FTicks;
    EXPECT_TRUE(Grid->ScrollDelay(Far.X, Far.Y, 1));
    EXPECT_GE(Steps.FTicks - Start, static_cast<std::uint32_t>(TgxBaseGrid::ScrollLowSpeedDelay));

    // Escape waiting for the grid ends the wait without a step, and stays
    // queued for the grid.
    QCoreApplication::postEvent(Grid->Widget(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    // CheckEscape sees the queued escape without taking it out of the queue. ScrollDelay then
    // stops early and returns false. After Settle delivers the key, CheckEscape is false again.
    EXPECT_TRUE(Grid->CheckEscape());
    EXPECT_FALSE(Grid->ScrollDelay(Far.X, Far.Y, 1));
    Settle();
    EXPECT_FALSE(Grid->CheckEscape());
    // So does the mouse moving again; another key does not.
    const QPointF At(50, 50);
    // A queued mouse move also stops the wait. A queued letter key neither counts as escape nor
    // stops it.
    QCoreApplication::postEvent(Grid->Widget(),
                                new QMouseEvent(QEvent::MouseMove, At, Grid->Widget()->mapToGlobal(At),
                                                Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
    EXPECT_FALSE(Grid->ScrollDelay(Far.X, Far.Y, 1));
    Settle();
    QCoreApplication::postEvent(Grid->Widget(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    EXPECT_FALSE(Grid->CheckEscape());
    EXPECT_TRUE(Grid->ScrollDelay(Far.X, Far.Y, 1));
    Settle();
}

TEST_F(ScrollBars, ColumnsScrollThroughTheVisibleColumnsToAFullLastPage) {
    // 20 columns, with column 2 hidden and column 19 130 pixels wide. The bar's maximum is 19, one
    // line per visible column.
    Grid->SetGridColCount(20);
    Grid->GetCol(Variant(2))->SetVisible(false);
    Grid->GetCol(Variant(19))->SetWidth(130);
    Settle();
    TScrollInfo I;
    I.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(Grid->Handle(), SB_HORZ, I));
    EXPECT_EQ(I.nMax, 19);
    auto HScroll = [&](int Code, int Pos = 0) {
        Grid->Perform(WM_HSCROLL, MakeWParam(static_cast<Word>(Code), static_cast<Word>(Pos)), 0);
    };
    // Line right from column 1 skips the hidden column 2 and lands on 3.
    HScroll(SB_LINEDOWN);
    EXPECT_EQ(Grid->LeftCol(), 3);
    HScroll(SB_BOTTOM);
    // The last page: every column from LeftCol on fits, one more would not.
    int Right = Grid->FixedWidth();
    // The widths are added from LeftCol to the last column, starting from the fixed width. The sum
    // must fit the client width, while adding the column before LeftCol must not.
    for (int C = Grid->LeftCol(); C < Grid->ColCount(); ++C) Right += Grid->ColWidths(C);
    EXPECT_LE(Right, Grid->ClientWidth());
    EXPECT_GT(Right + Grid->ColWidths(Grid->LeftCol() - 1), Grid->ClientWidth());
    GetScrollInfo(Grid->Handle(), SB_HORZ, I);
    // With column 2 hidden, display column LeftCol is at visible position LeftCol - 1.
    EXPECT_EQ(I.nPos, Grid->LeftCol() - 1); // one column before it is hidden
}

TEST_F(ScrollBars, ScrollingByTheBarTakesTheFocus) {
    // A separate edit box takes the focus first, so the line-down message is what brings the focus
    // back to the grid.
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(310, 10, 80, 20);
    Other->SetFocus();
    Settle();
    ASSERT_TRUE(Other->Focused());
    VScroll(SB_LINEDOWN);
    EXPECT_TRUE(Grid->Focused());
    EXPECT_EQ(Grid->TopRow(), 2);
}

TEST_F(ScrollBars, RangeAskedForWhilePaintingIsOffFollowsThePaint) {
    // With painting off, the new count of 80 does not reach the bar. After a repaint, the maximum
    // becomes 80.
    Grid->SetEnablePaint(false);
    Grid->SetGridRowCount(80);
    EXPECT_EQ(Vert().nMax, 50);
    Grid->SetEnablePaint(true);
    Grid->Invalidate();
    Settle();
    EXPECT_EQ(Vert().nMax, 80);
}

TEST_F(ScrollBars, KeyboardScrollWithTheEditorShownMovesOnlyAStrip) {
    Grid->SetGridMode(gmEdit);
    Grid->SetAlwaysShowEditor(true);
    // The current cell is put on the last fully shown row, so the Down key has to scroll by one
    // row to reach the next row.
    const int Last = Grid->TopRow() + Grid->GetVisibleRowCount() - 1;
    Grid->SetCurrentCell(1, Last);
    Settle();
    ASSERT_EQ(Grid->TopRow(), 1);
    std::set<int> Painted;
    Grid->OnGetDrawInfo = [&](TObject*, int, int DataRow, TgxDrawInfo&) { Painted.insert(DataRow); };
    QKeyEvent Down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(Grid->Widget(), &Down);
    Settle();
    // The scroll moves pixels through the window, as smWindow shows, even with the editor shown.
    // Rows 3 up to Last - 3 are not painted again.
    EXPECT_EQ(Grid->Row(), Last + 1);
    EXPECT_EQ(Grid->TopRow(), 2);
    EXPECT_EQ(Grid->ScrollMode(), TgxBaseGrid::smWindow);
    for (int R = 3; R < Last - 2; ++R) EXPECT_FALSE(Painted.count(R)) << R;
}

TEST_F(ScrollBars, TheEditorStepsAsideWhileTheBarScrolls) {
    Grid->SetGridMode(gmEdit);
    Grid->SetAlwaysShowEditor(true);
    Grid->SetCurrentCell(1, 4);
    Grid->SetFocus();
    Settle();
    TgxCustomGridControl* Editor = Grid->GridControl();
    ASSERT_NE(Editor, nullptr);
    ASSERT_TRUE(Editor->GetVisible());
    const int OldTop = Editor->Control()->Top();
    // The editor is hidden as soon as the bar scrolls. At SB_ENDSCROLL it is shown again over its
    // cell, which is now one row higher, so its top is OldTop minus row 1's height.
    VScroll(SB_LINEDOWN);
    EXPECT_EQ(Grid->TopRow(), 2);
    EXPECT_FALSE(Editor->GetVisible());
    VScroll(SB_ENDSCROLL);
    Settle();
    ASSERT_TRUE(Editor->GetVisible());
    EXPECT_EQ(Editor->Control()->Top(), OldTop - Grid->RowHeights(1));

    // Dragging the thumb: hidden at every step, back over its cell when
    // the thumb is let go.
    Grid->SetThumbTracking(true);
    // With tracking on, each THUMBTRACK moves the rows and keeps the editor hidden. After
    // THUMBPOSITION and ENDSCROLL at top row 1, the editor is back at OldTop.
    VScroll(SB_THUMBTRACK, 3);
    EXPECT_EQ(Grid->TopRow(), 3);
    EXPECT_FALSE(Editor->GetVisible());
    VScroll(SB_THUMBTRACK, 1);
    EXPECT_EQ(Grid->TopRow(), 1);
    EXPECT_FALSE(Editor->GetVisible());
    VScroll(SB_THUMBPOSITION, 1);
    VScroll(SB_ENDSCROLL, 1);
    Settle();
    EXPECT_TRUE(Editor->GetVisible());
    EXPECT_EQ(Editor->Control()->Top(), OldTop);
    // Scrolled out of view, it stays hidden after the end too.
    VScroll(SB_PAGEDOWN);
    // A page down takes row 4 out of view, so the editor stays hidden after the end message.
    VScroll(SB_ENDSCROLL);
    Settle();
    EXPECT_FALSE(Editor->GetVisible());
}

TEST_F(ScrollBars, FixedRowsStayOffTheBarAndNoBarsMeansNone) {
    // With two fixed rows, the bar runs 1 to 48 over rows 3 to 50. Thumb 1 maps to row 3 and thumb
    // 4 to row 6, and SB_TOP goes to row 3.
    Grid->SetFixedRowCount(2);
    Settle();
    EXPECT_EQ(Vert().nMin, 1);
    EXPECT_EQ(Vert().nMax, 48);
    VScroll(SB_THUMBPOSITION, 1);
    EXPECT_EQ(Grid->TopRow(), 3);
    VScroll(SB_THUMBPOSITION, 4);
    EXPECT_EQ(Grid->TopRow(), 6);
    EXPECT_EQ(Vert().nPos, 4);
    VScroll(SB_TOP);
    EXPECT_EQ(Grid->TopRow(), 3);

    // With no bars allowed, neither bar shows. Moving the top row to 10 does not bring the
    // vertical bar back.
    Grid->SetGridScrollBars(ssNone);
    Settle();
    EXPECT_FALSE(ScrollBarVisible(Grid->Handle(), SB_VERT));
    EXPECT_FALSE(ScrollBarVisible(Grid->Handle(), SB_HORZ));
    Grid->SetTopRow(10);
    Settle();
    EXPECT_FALSE(ScrollBarVisible(Grid->Handle(), SB_VERT));
}

// The grid's scroll bars and scrolling, driven through scroll messages, the
// window's bar state and the area left to repaint.
namespace {

class Scrolling : public ShownGridFixture {
protected:
    // Sends WM_VSCROLL through Perform, with the code in the low word and the thumb position in
    // the high word.
    void Scroll(int Code, int Thumb = 0) {
        Grid->Perform(WM_VSCROLL, MakeWParam(static_cast<Word>(Code), static_cast<Word>(Thumb)), 0);
    }
    // After handling events, UpdateWindow paints whatever is still waiting to be painted. This
    // leaves the update region empty before the next look at it.
    void Settle() {
        QCoreApplication::processEvents();
        UpdateWindow(Grid->Handle());
    }
};

// A clock whose tick count moves on by a step each time it is read, so a
// waiting loop sees time pass without sleeping.
class ScrollingClock : public IClock {
public:
    explicit ScrollingClock(std::uint32_t Step) : FStep(Step) {}
    TDateTime Now() override { return 0.0; }
    // Each read moves the count on by FStep and returns the new value.
    std::uint32_t TickCount() override {
        FTicks += FStep;
        return FTicks;
    }
    // Reads the count without moving the clock on, so a test can measure how far a wait went.
    std::uint32_t Ticks() const { return FTicks; }

private:
    std::uint32_t FStep;
    std::uint32_t FTicks = 1000;
};

TEST_F(Scrolling, BarsFollowTheNeedAndTheAlwaysShownSetting) {
    struct Case {
        TScrollStyle Bars, Always;
        bool Shown, Enabled;
    };
    // Every row fits, so a vertical bar appears only when it is always shown and the vertical bar
    // is allowed. It is then disabled. In the last case only a horizontal bar is allowed, so the
    // vertical one never shows.
    const Case Cases[] = {
        {ssBoth, ssNone, false, false},       {ssBoth, ssVertical, true, false},
        {ssBoth, ssBoth, true, false},        {ssBoth, ssHorizontal, false, false},
        {ssHorizontal, ssBoth, false, false},
    };
    for (const Case& C : Cases) {
        // Each case shows a fresh grid on a new form, so the settings of one case do not carry
        // into the next.
        ShowGrid(2, 3); // every row fits the window
        Grid->SetGridScrollBars(C.Bars);
        Grid->SetAlwaysShowScrollBar(C.Always);
        Settle();
        // The case's index, printed with a failed check.
        const int Line = static_cast<int>(&C - Cases);
        EXPECT_EQ(ScrollBarVisible(Grid->Handle(), SB_VERT), C.Shown) << Line;
        if (C.Shown) {
            EXPECT_EQ(ScrollBarEnabled(Grid->Handle(), SB_VERT), C.Enabled) << Line;
        }
        // The columns fit as well: the horizontal bar answers to its own half.
        const bool Horz = (C.Always == ssHorizontal || C.Always == ssBoth) &&
                          (C.Bars == ssHorizontal || C.Bars == ssBoth);
        // The columns fit as well. The horizontal bar shows only when it is both allowed and
        // always shown, and it is then disabled.
        EXPECT_EQ(ScrollBarVisible(Grid->Handle(), SB_HORZ), Horz) << Line;
        if (Horz) {
            EXPECT_FALSE(ScrollBarEnabled(Grid->Handle(), SB_HORZ)) << Line;
        }
        // Form is set back to nullptr after the delete, so the fixture keeps no pointer to the
        // deleted form.
        delete Form;
        Form = nullptr;
    }
}

TEST_F(Scrolling, ScrollBarsOffHidesBarsTheRowsWouldNeed) {
    // 30 columns and 200 rows need both bars. ssNone hides both, and ssVertical brings back only
    // the vertical bar.
    ShowGrid(30, 200);
    Settle();
    EXPECT_TRUE(ScrollBarVisible(Grid->Handle(), SB_VERT));
    EXPECT_TRUE(ScrollBarVisible(Grid->Handle(), SB_HORZ));
    Grid->SetGridScrollBars(ssNone);
    Settle();
    EXPECT_FALSE(ScrollBarVisible(Grid->Handle(), SB_VERT));
    EXPECT_FALSE(ScrollBarVisible(Grid->Handle(), SB_HORZ));
    Grid->SetGridScrollBars(ssVertical);
    Settle();
    EXPECT_TRUE(ScrollBarVisible(Grid->Handle(), SB_VERT));
    EXPECT_FALSE(ScrollBarVisible(Grid->Handle(), SB_HORZ));
}

TEST_F(Scrolling, ScrollCodesMoveTheTopRowThroughTheVisibleRows) {
    ShowGrid(3, 100);
    Grid->SetRowVisible(2, false);
    Grid->SetRowVisible(3, false);
    Grid->SetRowVisible(8, false);
    Settle();
    ASSERT_EQ(Grid->TopRow(), 1);
    const int MaxTop = Grid->GetMaxTopRow();
    struct Step {
        int Code, Thumb, Top;
    };
    // The visible list runs 1, 4, 5, 6, 7, 9, 10 and on. The steps run in order, each starting
    // from the top row the step before it left.
    const Step Steps[] = {
        {SB_LINEUP, 0, 1},         // at the top already: ignored
        {SB_PAGEUP, 0, 1},         // likewise
        {SB_LINEDOWN, 0, 4},       // rows 2 and 3 are hidden
        {SB_LINEDOWN, 0, 5},       {SB_ENDSCROLL, 0, 5},
        {SB_THUMBTRACK, 6, 5},     // tracking is off
        {SB_THUMBPOSITION, 6, 9},  // the sixth visible row past the fixed one
        {SB_LINEUP, 0, 7},         // row 8 is hidden
        {SB_BOTTOM, 0, MaxTop},    {SB_LINEDOWN, 0, MaxTop},
        {SB_TOP, 0, 1},            {SB_THUMBPOSITION, 30000, MaxTop},
    };
    for (const Step& S : Steps) {
        Scroll(S.Code, S.Thumb);
        EXPECT_EQ(Grid->TopRow(), S.Top) << "code " << S.Code << " thumb " << S.Thumb;
    }
    // A page moves by the rows that fit, counted through the visible list.
    Scroll(SB_TOP);
    // Page is the count of rows that fit. With Page 6, a page down from row 1 moves six places
    // through the visible list, 4, 5, 6, 7, 9, 10, and lands on row 10, which is 1 + 6 + 3.
    const int Page = Grid->VisibleScrollRows();
    ASSERT_GE(Page, 6);
    Scroll(SB_PAGEDOWN);
    // A page up from there returns to row 1. With tracking on, THUMBTRACK 6 moves straight to row
    // 9.
    EXPECT_EQ(Grid->TopRow(), 1 + Page + 3); // rows 2, 3 and 8 are passed over
    Scroll(SB_PAGEUP);
    EXPECT_EQ(Grid->TopRow(), 1);
    Grid->SetThumbTracking(true);
    Scroll(SB_TOP);
    Scroll(SB_THUMBTRACK, 6);
    EXPECT_EQ(Grid->TopRow(), 9);
}

TEST_F(Scrolling, TheBarPositionFollowsTheTopRow) {
    ShowGrid(3, 100);
    Grid->SetRowVisible(3, false);
    Settle();
    Grid->SetTopRow(5);
    Settle();
    // Rows 1, 2, 4 come before row 5 in the visible list.
    EXPECT_EQ(GetScrollPos(Grid->Handle(), SB_VERT), 4);
    // An unscaled bar starts at 1 and takes its maximum from GetVertScrollRange.
    TScrollInfo Info;
    Info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(Grid->Handle(), SB_VERT, Info));
    EXPECT_EQ(Info.nMin, 1);
    int Count = 0, Max = 0, Last = 0, First = 0;
    bool Scaled = true;
    Grid->GetVertScrollRange(Count, Max, Scaled, Last, First);
    EXPECT_FALSE(Scaled);
    EXPECT_EQ(Info.nMax, Max);
    EXPECT_EQ(Max, 99); // data rows 1..100, one of them hidden
    // The page is worked out with the same row-to-bar scaling the grid uses, from the rows past
    // the last top row, and is held to at least 1.
    const int Page = static_cast<int>(std::nearbyint(
        static_cast<double>(Last - Grid->GetMaxScrollRow() + 1) / Count * Max));
    EXPECT_EQ(static_cast<int>(Info.nPage), std::max(1, Page));
}

TEST_F(Scrolling, ASmallScrollRepaintsTheStripALargeOneTheWholeDataArea) {
    ShowGrid(3, 100);
    Settle();
    // The bottom edge of the heading row marks the top of the data area. Area is the data area's
    // height.
    const int FixedBottom = Grid->CellRect(0, 0).Bottom; // the heading row
    const int Area = Grid->ClientHeight() - FixedBottom;
    const int Row = Grid->RowHeights(1);
    struct Case {
        bool Up;
        int Distance;
        bool Whole;
    };
    // Distances of one row must leave only a strip to repaint. Nine tenths of the data area must
    // leave the whole data area to repaint.
    const Case Cases[] = {{true, Row, false}, {false, Row, false},
                          {true, Area * 9 / 10, true}, {false, Area * 9 / 10, true}};
    for (const Case& C : Cases) {
        // Settle empties the update region first, so GetUpdateRect shows only what this scroll
        // left to paint.
        Settle();
        if (C.Up)
            Grid->ScrollUp(-C.Distance);
        else
            Grid->ScrollDown(C.Distance);
        TRect Update;
        ASSERT_TRUE(GetUpdateRect(Grid->Handle(), &Update)) << C.Up << C.Distance;
        if (C.Whole) {
            EXPECT_LE(Update.Top, FixedBottom + 1) << C.Up;
            EXPECT_EQ(Update.Bottom, Grid->ClientHeight()) << C.Up;
        } else if (C.Up) {
            EXPECT_GT(Update.Top, Grid->ClientHeight() / 2); // the strip uncovered below
        } else {
            EXPECT_LT(Update.Bottom, Grid->ClientHeight() / 2); // the strip uncovered above
        }
    }
}

TEST_F(Scrolling, TheInPlaceControlHidesWhileTheBarScrolls) {
    ShowGrid(3, 100);
    Grid->SetFocus();
    Settle();
    Grid->SetCurrentCell(1, 6);
    // The editor is opened on row 6. Each line down hides it, and SB_ENDSCROLL shows it again
    // after two rows of scrolling, with row 3 at the top.
    Grid->ShowEditor();
    Settle();
    auto* Control = Grid->GridControl();
    ASSERT_NE(Control, nullptr);
    ASSERT_TRUE(Control->GetVisible());
    Scroll(SB_LINEDOWN);
    EXPECT_FALSE(Control->GetVisible());
    Scroll(SB_LINEDOWN);
    EXPECT_FALSE(Control->GetVisible());
    Scroll(SB_ENDSCROLL);
    EXPECT_TRUE(Control->GetVisible());
    EXPECT_EQ(Grid->TopRow(), 3);
}

TEST_F(Scrolling, AutoScrollWaitsLongerNearTheDataArea) {
    ShowGrid(3, 100);
    Settle();
    // The wait is 200 ticks near the rows and 0 further out. For direction 1 the change comes
    // between 10 and 20 pixels below the rows, and for direction 2 between 14 and 15.
    const int Bottom = Grid->GetMaxScrollHeight();
    const int Right = Grid->ClientWidth();
    struct Case {
        int X, Y, Direction, Wait;
    };
    const Case Cases[] = {
        {100, Bottom + 10, 1, 200}, {100, Bottom + 20, 1, 0},  {100, Bottom + 14, 2, 200},
        {100, Bottom + 15, 2, 0},   {100, Bottom + 40, 0, 200}, // across looks at x only
        {Right + 20, 100, 0, 0},    {Right + 5, 100, 0, 200},   {Right + 20, 100, 1, 200},
    };
    for (const Case& C : Cases) {
        const TPoint P = Grid->ClientToScreen(TPoint{C.X, C.Y});
        // Direction 0 looks at the horizontal distance: 5 pixels right waits and 20 right does
        // not. Direction 1 looks at y, and y 100 lies within the rows, so 20 pixels right still
        // waits.
        EXPECT_EQ(Grid->WaitingTime(P.X, P.Y, C.Direction), C.Wait)
            << C.X << "," << C.Y << " dir " << C.Direction;
    }
}

TEST_F(Scrolling, TheLowSpeedWaitsOutItsDelayOnTheClock) {
    ShowGrid(3, 100);
    Settle();
    ScrollingClock Ticks(10);
    ScopedClock Guard(Ticks);
    const TPoint P = Grid->ClientToScreen(TPoint{100, Grid->ClientHeight() + 5});
    // The high speed does not read the clock at all, so the tick count stays the same.
    Grid->SetScrollSpeed(grid::spHigh);
    const std::uint32_t Before = Ticks.Ticks();
    EXPECT_TRUE(Grid->ScrollDelay(P.X, P.Y, 1));
    EXPECT_EQ(Ticks.Ticks(), Before); // no wait at all
    // The low speed reads the clock until at least 200 ticks have passed, counted here from before
    // both calls.
    Grid->SetScrollSpeed(grid::spLow);
    EXPECT_TRUE(Grid->ScrollDelay(P.X, P.Y, 1));
    EXPECT_GE(Ticks.Ticks() - Before, 200u);
}

TEST_F(Scrolling, TheBarTakesTheFocusForTheGrid) {
    ShowGrid(3, 100);
    // A second grid on the same form takes the focus first. InGrid counts focus on the grid's
    // widget or on any child of it, such as a shown editor.
    auto* Other = new grid::TgxGrid(Form);
    Other->SetParent(Form);
    Other->SetBounds(410, 0, 150, 150);
    Form->Widget()->activateWindow();
    Other->SetFocus();
    Settle();
    const auto InGrid = [this](grid::TgxGrid* G) {
        QWidget* F = QApplication::focusWidget();
        return F && (F == G->Widget() || G->Widget()->isAncestorOf(F));
    };
    ASSERT_TRUE(InGrid(Other));
    Scroll(SB_LINEDOWN);
    EXPECT_TRUE(InGrid(Grid));
    EXPECT_EQ(Grid->TopRow(), 2);
}

TEST_F(Scrolling, TheHorizontalBarMovesThroughTheVisibleColumns) {
    ShowGrid(30, 5);
    Grid->GetCol(2)->SetVisible(false);
    Settle();
    ASSERT_EQ(Grid->LeftCol(), 1);
    // The hidden column 2 is skipped, so line right goes from 1 to 3, and thumb 4 reaches the
    // fourth visible column, 5. The bar then reads 4.
    Grid->Perform(WM_HSCROLL, MakeWParam(SB_LINERIGHT, 0), 0);
    EXPECT_EQ(Grid->LeftCol(), 3);
    Grid->Perform(WM_HSCROLL, MakeWParam(SB_THUMBPOSITION, 4), 0);
    EXPECT_EQ(Grid->LeftCol(), 5); // 1, 3, 4, 5
    Settle();
    EXPECT_EQ(GetScrollPos(Grid->Handle(), SB_HORZ), 4);
    Grid->Perform(WM_HSCROLL, MakeWParam(SB_RIGHT, 0), 0);
    EXPECT_EQ(Grid->LeftCol(), Grid->GetMaxLeftCol());
}

TEST_F(Scrolling, AControlScrolledOutOfViewStaysHiddenAfterTheScroll) {
    ShowGrid(3, 100);
    Grid->SetFocus();
    Settle();
    Grid->SetCurrentCell(1, 2);
    Grid->ShowEditor();
    Settle();
    auto* Control = Grid->GridControl();
    ASSERT_NE(Control, nullptr);
    ASSERT_TRUE(Control->GetVisible());
    // Five line downs put row 6 at the top, which takes the editor's row 2 out of view.
    for (int I = 0; I < 5; ++I) Scroll(SB_LINEDOWN);
    Scroll(SB_ENDSCROLL);
    Settle();
    ASSERT_EQ(Grid->TopRow(), 6);
    // Shown at its old place it would stand over another row's cell.
    if (Control->GetVisible()) {
        // If the control is visible at all, it must lie wholly above the heading's bottom edge or
        // wholly below the client area.
        const TRect Box = Control->Control()->BoundsRect();
        EXPECT_TRUE(Box.Bottom <= Grid->CellRect(0, 0).Bottom || Box.Top >= Grid->ClientHeight())
            << Box.Top << ".." << Box.Bottom;
    }
    // Back at the top, the control is shown again with its top at row 2's cell.
    Scroll(SB_TOP);
    Scroll(SB_ENDSCROLL);
    Settle();
    EXPECT_TRUE(Control->GetVisible());
    EXPECT_EQ(Control->Control()->BoundsRect().Top, Grid->CellRect(1, 2).Top);
}

TEST_F(Scrolling, ARangeAskedForWhilePaintingIsOffFollowsTheNextPaint) {
    ShowGrid(3, 3);
    Settle();
    ASSERT_FALSE(ScrollBarVisible(Grid->Handle(), SB_VERT));
    Grid->SetEnablePaint(false);
    Grid->SetGridRowCount(200);
    // An explicit UpdateScrollRange while painting is off still shows no bar. The bar appears once
    // painting is back on and a repaint runs.
    Grid->UpdateScrollRange();
    EXPECT_FALSE(ScrollBarVisible(Grid->Handle(), SB_VERT));
    Grid->SetEnablePaint(true);
    Grid->Invalidate();
    Settle();
    EXPECT_TRUE(ScrollBarVisible(Grid->Handle(), SB_VERT));
}

TEST_F(Scrolling, TheWaitEndsEarlyForMouseInputOrEscape) {
    ShowGrid(3, 100);
    Settle();
    ScrollingClock Ticks(10);
    ScopedClock Guard(Ticks);
    const TPoint P = Grid->ClientToScreen(TPoint{100, Grid->ClientHeight() + 5});
    Grid->SetScrollSpeed(grid::spLow);
    QWidget* W = Grid->Widget();
    // The mouse move is queued before the wait starts, so ScrollDelay returns false after fewer
    // than 200 ticks.
    QCoreApplication::postEvent(W, new QMouseEvent(QEvent::MouseMove, QPointF(5, 5),
                                                    QPointF(W->mapToGlobal(QPoint(5, 5))),
                                                    Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    const std::uint32_t Before = Ticks.Ticks();
    EXPECT_FALSE(Grid->ScrollDelay(P.X, P.Y, 1));
    EXPECT_LT(Ticks.Ticks() - Before, 200u);
    QCoreApplication::processEvents();
    // The wait goes on from where it began: less than the whole delay is left.
    const std::uint32_t Again = Ticks.Ticks();
    // The second call still returns true after fewer than 200 ticks.
    EXPECT_TRUE(Grid->ScrollDelay(P.X, P.Y, 1));
    EXPECT_LT(Ticks.Ticks() - Again, 200u);

    EXPECT_FALSE(Grid->CheckEscape());
    // The escape stays queued, so CheckEscape is true on both calls. ScrollDelay then stops at
    // once, and processEvents delivers the key afterwards.
    QCoreApplication::postEvent(W, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(Grid->CheckEscape());
    EXPECT_TRUE(Grid->CheckEscape()); // still waiting: not taken out
    EXPECT_FALSE(Grid->ScrollDelay(P.X, P.Y, 1));
    QCoreApplication::processEvents();
}

// What the window shows after a scroll that moved pixels must be what a
// full repaint at the same place shows.
class ScrollingPixels : public ShownGridPixels {
protected:
    // The caret's blink would change the editor's pixels between two looks
    // at the window on a busy machine: no timer runs unless a test says so.
    FakeTimerService Timers;
    // Declared after Timers, so it is built after the fake service and destroyed before it.
    ScopedTimerService TimerScope{Timers};

    // Every cell holds R*100+C as text, so row 6, column 1 holds "601". The mode is set after
    // filling, and the grid is then shown and focused.
    void Fill(grid::TgxGridMode Mode) {
        ShowGrid(12, 60);
        Grid->SetStoreData(true);
        for (int R = 1; R <= 60; ++R)
            for (int C = 1; C <= 12; ++C)
                Grid->SetCellValue(C, R, Variant(AnsiString(std::to_string(R * 100 + C).c_str())));
        Grid->SetGridMode(Mode);
        ShowActive(*Form);
        QApplication::processEvents();
        Grid->SetFocus();
        QApplication::processEvents();
    }
    // Takes a shot of the window as the scroll left it, forces a full synchronous repaint, and
    // takes a second shot. Every pixel is compared, and the first row that differs is reported.
    void ExpectSameAsRepaint(const char* What) {
        const QImage Scrolled = Shot();
        Grid->Invalidate();
        UpdateWindow(Grid->Handle());
        const QImage Repainted = Shot();
        ASSERT_EQ(Scrolled.size(), Repainted.size());
        int Diff = 0, FirstY = -1;
        for (int Y = 0; Y < Scrolled.height(); ++Y)
            for (int X = 0; X < Scrolled.width(); ++X)
                if (Scrolled.pixel(X, Y) != Repainted.pixel(X, Y)) {
                    if (FirstY < 0) FirstY = Y;
                    ++Diff;
                }
        EXPECT_EQ(Diff, 0) << What << ": first differing row " << FirstY;
    }
    // The focus widget is read again for each press, since moving between cells can show or drop
    // the editor.
    void Key(int QtKey, int Times) {
        for (int I = 0; I < Times; ++I) {
            QWidget* Target = QApplication::focusWidget();
            TypeKey(Target ? Target : Grid->Widget(), QtKey);
            QApplication::processEvents();
        }
    }
};

TEST_F(ScrollingPixels, BarScrollsShowWhatARepaintShows) {
    Fill(grid::gmBrowse);
    struct Step {
        unsigned Message;
        int Code, Thumb;
    };
    const Step Steps[] = {{WM_VSCROLL, SB_LINEDOWN, 0},  {WM_VSCROLL, SB_LINEDOWN, 0},
                          {WM_VSCROLL, SB_LINEUP, 0},    {WM_VSCROLL, SB_PAGEDOWN, 0},
                          {WM_VSCROLL, SB_THUMBPOSITION, 20},
                          {WM_HSCROLL, SB_LINERIGHT, 0}, {WM_HSCROLL, SB_LINELEFT, 0},
                          {WM_HSCROLL, SB_PAGERIGHT, 0}};
    for (const Step& S : Steps) {
        Grid->Perform(S.Message, MakeWParam(static_cast<Word>(S.Code), static_cast<Word>(S.Thumb)), 0);
        // Each scroll is followed by SB_ENDSCROLL, as a real bar sends, so the grid has finished
        // the scroll before the shots are compared.
        Grid->Perform(S.Message, MakeWParam(SB_ENDSCROLL, 0), 0);
        ExpectSameAsRepaint((std::to_string(S.Message) + "/" + std::to_string(S.Code)).c_str());
    }
}

TEST_F(ScrollingPixels, KeyScrollsShowWhatARepaintShows) {
    struct Case {
        grid::TgxGridMode Mode;
        const char* Name;
    };
    const Case Cases[] = {{grid::gmBrowse, "browse"}, {grid::gmEdit, "edit"},
                          {grid::gmListBox, "row select"}};
    for (const Case& C : Cases) {
        Fill(C.Mode);
        // 25 rows down from row 1 goes past the bottom of the window, so the rows have to scroll.
        // In row-select mode the checks of right and left are skipped.
        Key(Qt::Key_Down, 25); // past the bottom: the rows scroll
        ASSERT_GT(Grid->TopRow(), 1) << C.Name;
        ExpectSameAsRepaint((std::string(C.Name) + " down").c_str());
        Key(Qt::Key_Up, 25);
        ExpectSameAsRepaint((std::string(C.Name) + " up").c_str());
        if (C.Mode != grid::gmListBox) {
            Key(Qt::Key_Right, 11);
            ASSERT_GT(Grid->LeftCol(), 1) << C.Name;
            ExpectSameAsRepaint((std::string(C.Name) + " right").c_str());
            Key(Qt::Key_Left, 11);
            ExpectSameAsRepaint((std::string(C.Name) + " left").c_str());
        }
        // Each case shows a new grid through Fill, so the form is deleted and Form is cleared
        // before the next case.
        delete Form;
        Form = nullptr;
    }
}

TEST_F(ScrollingPixels, TextTypedBeforeABarScrollIsKept) {
    Fill(grid::gmEdit);
    // Five rows down leaves row 6 current. End and then "XY" append to its text "601".
    Key(Qt::Key_Down, 5);
    ASSERT_EQ(Grid->Row(), 6);
    ASSERT_NE(Grid->GridControl(), nullptr);
    QWidget* Editor = QApplication::focusWidget();
    ASSERT_NE(Editor, nullptr);
    TypeKey(Editor, Qt::Key_End);
    TypeText(Editor, "XY");
    QApplication::processEvents();
    // Two line downs put row 3 at the top, with row 6 still in view.
    for (int Code : {SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}) {
        Grid->Perform(WM_VSCROLL, MakeWParam(static_cast<Word>(Code), 0), 0);
        QApplication::processEvents();
    }
    ASSERT_EQ(Grid->TopRow(), 3);
    // The focus widget is read again, since the scroll can hide the editor and show it again.
    Editor = QApplication::focusWidget();
    ASSERT_NE(Editor, nullptr);
    TypeKey(Editor, Qt::Key_Return);
    QApplication::processEvents();
    // Return stores the edit. The stored "601XY" shows the typed text lasted through the bar
    // scroll.
    EXPECT_EQ(Grid->GetCellValue(1, 6).AsString(), AnsiString("601XY"));
}

} // namespace
