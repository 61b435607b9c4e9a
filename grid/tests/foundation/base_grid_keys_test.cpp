// The base grid's keyboard and scroll bars.
#include "BaseGridFixture.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <limits>

namespace gridtest {
namespace {

// Twenty columns and a hundred rows, enough for both directions to scroll.
class BaseGridKeys : public GridOnForm<> {
protected:
    void SetUp() override {
        GridOnForm::SetUp();
        Grid->SetColCount(20);
        Grid->SetRowCount(100);
    }
    // Whole scrolling rows on screen less one: a page.
    int Page() const {
        TGridDrawInfo Info;
        Grid->CalcDrawInfo(Info);
        // For example, with top row 1 and rows 1 to 12 fully visible, a page is 11.
        return Info.Vert.LastFullVisibleCell - Grid->TopRow();
    }
};

TEST_F(BaseGridKeys, KeyTable) {
    struct TCase {
        const char* Name;
        Word Key;
        TShiftState Shift;
        TGridCoord Start;
        TGridCoord Expected; // the current cell afterwards
    };
    // Row 0 and column 0 are fixed, so (1, 1) is the first cell that can be current. Home goes to
    // column 1, Up stops at row 1, and Tab from the last column goes to the first column of the
    // next row.
    const TCase Cases[] = {
        {"down", VK_DOWN, {}, {3, 5}, {3, 6}},
        {"up at the first row", VK_UP, {}, {3, 1}, {3, 1}},
        {"left", VK_LEFT, {}, {3, 5}, {2, 5}},
        {"right at the last column", VK_RIGHT, {}, {19, 5}, {19, 5}},
        {"home", VK_HOME, {}, {7, 5}, {1, 5}},
        {"end", VK_END, {}, {3, 5}, {19, 5}},
        {"ctrl+home", VK_HOME, {ssCtrl}, {7, 50}, {1, 1}},
        {"ctrl+end", VK_END, {ssCtrl}, {3, 5}, {19, 99}},
        {"ctrl+page up", VK_PRIOR, {ssCtrl}, {3, 5}, {3, 1}},
        {"tab", VK_TAB, {}, {19, 5}, {1, 6}},
        {"shift+tab at the first cell wraps to the last", VK_TAB, {ssShift}, {1, 1}, {19, 99}},
        {"alt+tab does nothing", VK_TAB, {ssAlt}, {3, 5}, {3, 5}},
    };
    for (const TCase& C : Cases) {
        // Scrolls back to the start so that where one case left the view cannot change the next.
        Grid->MoveTopLeft(1, 1);
        Grid->FocusCell(C.Start.X, C.Start.Y, true);
        Key(C.Key, C.Shift);
        EXPECT_EQ((TGridCoord{Grid->Col(), Grid->Row()}), C.Expected) << C.Name;
    }
}

TEST_F(BaseGridKeys, TabSkipsColumnsWithoutATabStop) {
    Grid->SetColCount(4);
    Grid->SetRowCount(3);
    // Only column 2 keeps its tab stop, so Tab moves down within that column, from row to row.
    for (int C = 1; C < 4; ++C)
        Grid->SetTabStops(C, C == 2);
    Grid->FocusCell(2, 1, true);
    Key(VK_TAB);
    EXPECT_EQ((TGridCoord{Grid->Col(), Grid->Row()}), (TGridCoord{2, 2}));
    Key(VK_TAB);
    EXPECT_EQ((TGridCoord{Grid->Col(), Grid->Row()}), (TGridCoord{2, 1})); // wraps to the first row
    Key(VK_TAB, {ssShift});
    EXPECT_EQ((TGridCoord{Grid->Col(), Grid->Row()}), (TGridCoord{2, 2})); // and back
}

TEST_F(BaseGridKeys, PageDownMovesTopAndCurrentTogetherAndStopsAtTheEnd) {
    const int P = Page();
    Grid->FocusCell(1, 3, true);
    Key(VK_NEXT);
    // From top row 1, one page moves the top and the current row by the same P, so the current row
    // keeps its place on screen.
    EXPECT_EQ(Grid->TopRow(), 1 + P);
    EXPECT_EQ(Grid->Row(), 3 + P);
    for (int I = 0; I < 20; ++I)
        Key(VK_NEXT);
    TGridDrawInfo Info;
    Grid->CalcDrawInfo(Info);
    // The top stops at the largest top row that still fills the view, and the current row stops at
    // the last row.
    EXPECT_EQ(Grid->TopRow(), Grid->CalcMaxTopLeft(TGridCoord{19, 99}, Info).Y);
    EXPECT_EQ(Grid->Row(), 99);
}

// On a grid of the largest counts, the keys that step a page from its
// last cell stay on that cell, left to right and right to left.
TEST_F(BaseGridKeys, PagingOnFromTheLastCellOfTheLargestGridStaysOnIt) {
    // With these counts the last index is Most - 1, and a page or a column past it would go beyond
    // the largest int.
    const int Most = std::numeric_limits<int>::max();
    Grid->SetColCount(Most);
    Grid->SetRowCount(Most);
    struct TCase {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Mods;
        bool RightToLeft;
    };
    const TCase Cases[] = {
        {"page down", Qt::Key_PageDown, Qt::NoModifier, false},
        {"ctrl+right", Qt::Key_Right, Qt::ControlModifier, false},
        {"ctrl+left right to left", Qt::Key_Left, Qt::ControlModifier, true},
    };
    for (const TCase& C : Cases) {
        // Right to left, Ctrl+Left is the key that steps toward the last column.
        Grid->SetBiDiMode(C.RightToLeft ? bdRightToLeft : bdLeftToRight);
        // Ctrl+End reaches the last cell; the top-left it leaves there is what the step must keep.
        TypeKey(Grid->Widget(), Qt::Key_End, QString(), Qt::ControlModifier);
        const int Top = Grid->TopRow(), Left = Grid->LeftCol();
        TypeKey(Grid->Widget(), C.Key, QString(), C.Mods);
        EXPECT_EQ((TGridCoord{Grid->Col(), Grid->Row()}), (TGridCoord{Most - 1, Most - 1})) << C.Name;
        EXPECT_EQ((TGridCoord{Grid->LeftCol(), Grid->TopRow()}), (TGridCoord{Left, Top})) << C.Name;
    }
}

TEST_F(BaseGridKeys, ShiftExtendsTheSelectionFromTheAnchor) {
    Grid->FocusCell(2, 2, true);
    Key(VK_DOWN, {ssShift});
    Key(VK_RIGHT, {ssShift});
    // The anchor stays at (2, 2) while the moving corner goes to (3, 3).
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 2, 3, 3}));
}

TEST_F(BaseGridKeys, ScrollBarCommands) {
    TGridDrawInfo Info;
    Grid->CalcDrawInfo(Info);
    const int MaxTop = Grid->CalcMaxTopLeft(TGridCoord{19, 99}, Info).Y;
    struct TCase {
        const char* Name;
        int Code, Pos;
        int StartTop, ExpectedTop;
    };
    // Position 127 is the end of the bar's range and maps to MaxTop. A thumb track moves nothing
    // until goThumbTracking is set, which is checked after the loop.
    const TCase Cases[] = {
        {"line down", SB_LINEDOWN, 0, 1, 2},
        {"line up at the top", SB_LINEUP, 0, 1, 1},
        {"page down", SB_PAGEDOWN, 0, 1, 1 + Page()},
        {"bottom", SB_BOTTOM, 0, 1, MaxTop},
        {"top", SB_TOP, 0, 50, 1},
        {"thumb position 127", SB_THUMBPOSITION, 127, 1, MaxTop},
        {"thumb position 0", SB_THUMBPOSITION, 0, 40, 1},
        {"thumb track without tracking", SB_THUMBTRACK, 127, 1, 1},
        {"end scroll", SB_ENDSCROLL, 0, 5, 5},
    };
    for (const TCase& C : Cases) {
        Grid->SetTopRow(C.StartTop);
        // The scroll code goes in the low word and the position in the high word, the way
        // WM_VSCROLL carries them.
        Grid->Perform(WM_VSCROLL, MakeWParam(static_cast<Word>(C.Code), static_cast<Word>(C.Pos)));
        EXPECT_EQ(Grid->TopRow(), C.ExpectedTop) << C.Name;
    }
    Grid->SetOptions(Grid->Options() + TGridOptions{goThumbTracking});
    Grid->SetTopRow(1);
    Grid->Perform(WM_VSCROLL, MakeWParam(SB_THUMBTRACK, 127));
    EXPECT_EQ(Grid->TopRow(), MaxTop);
}

TEST_F(BaseGridKeys, ScrollingStepsOverHiddenRows) {
    // A height of 0 hides rows 2 to 4, so one line down from top row 1 lands on row 5.
    for (int R = 2; R <= 4; ++R)
        Grid->SetRowHeights(R, 0);
    Grid->Perform(WM_VSCROLL, MakeWParam(SB_LINEDOWN, 0));
    EXPECT_EQ(Grid->TopRow(), 5);
}

TEST_F(BaseGridKeys, ScrollBarsFollowTheRangeAndTheTopLeft) {
    EXPECT_TRUE(ScrollBarVisible(Grid, SB_VERT));
    int Min = -1, Max = -1;
    GetScrollRange(Grid, SB_VERT, Min, Max);
    // With 100 rows the bar runs from 0 to 127, and the last top-left puts the thumb at 127.
    EXPECT_EQ(Max, 127);
    Key(VK_END, {ssCtrl});
    EXPECT_EQ(GetScrollPos(Grid, SB_VERT), 127);
    // A grid whose rows all fit has an empty range and no bar.
    Grid->SetRowCount(3);
    GetScrollRange(Grid, SB_VERT, Min, Max);
    EXPECT_EQ(Max, 0);
    EXPECT_FALSE(ScrollBarVisible(Grid, SB_VERT));
    // The client area has the room back, inside the client edge.
    EXPECT_EQ(Grid->ClientWidth(), Grid->Width() - 2 * Grid->WindowFrameWidth());
}

// A change of the fixed band moves the top-left to its first scrolling
// cell; the bars follow, and one with nothing left to scroll is empty.
TEST_F(BaseGridKeys, FixedBandChangesKeepTheScrollBarsToTheCounts) {
    Key(VK_END, {ssCtrl});
    ASSERT_EQ(GetScrollPos(Grid, SB_VERT), 127);
    ASSERT_EQ(GetScrollPos(Grid, SB_HORZ), 127);
    auto Range = [this](int Bar) {
        int Min = -1, Max = -1;
        GetScrollRange(Grid, Bar, Min, Max);
        return ScrollBarVisible(Grid, Bar) ? Max : 0;
    };
    // With 99 fixed rows and 19 fixed columns, only one scrolling row and one scrolling column
    // remain, so neither bar has anything to scroll.
    Grid->SetFixedRows(99);
    Grid->SetFixedCols(19);
    EXPECT_EQ(Range(SB_VERT), 0);
    EXPECT_EQ(Range(SB_HORZ), 0);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    // Back to one fixed row and column, the top-left moves to the first scrolling cell. Both
    // ranges return and both thumbs go back to 0.
    EXPECT_EQ(Grid->TopRow(), 1);
    EXPECT_EQ(Range(SB_VERT), 127);
    EXPECT_EQ(Range(SB_HORZ), 127);
    EXPECT_EQ(GetScrollPos(Grid, SB_VERT), 0);
    EXPECT_EQ(GetScrollPos(Grid, SB_HORZ), 0);
}

// Tab and Shift+Tab on a form reach the grid in its tab order, as they do
// the edits beside it; an editor always shown takes the keys on entering,
// and Tab from it steps on from the grid. Each control hears of each
// entering and leaving once.
using BaseGridTabOrder = GridOnForm<TProbeStringGrid>;

TEST_F(BaseGridTabOrder, TabReachesTheGridAndLeavesItFromItsEditor) {
    auto* Before = new TEdit(Form);
    Before->SetParent(Form);
    Before->SetBounds(420, 10, 100, 24);
    Before->SetTabOrder(0);
    auto* After = new TEdit(Form);
    After->SetParent(Form);
    After->SetBounds(420, 50, 100, 24);
    ShowActive(*Form);
    int Entered = 0, Left = 0;
    Grid->OnEnter = [&](TObject*) { ++Entered; };
    Grid->OnExit = [&](TObject*) { ++Left; };
    // Names the widget that has the focus; any widget other than these four gives "?".
    auto Focus = [&]() -> std::string {
        QWidget* F = QApplication::focusWidget();
        if (F == Grid->Widget()) return "grid";
        if (Grid->InplaceEditor() && F == Grid->InplaceEditor()->Widget()) return "editor";
        return F == Before->Widget() ? "before" : F == After->Widget() ? "after" : "?";
    };
    auto Tab = [&](bool Back) {
        TypeKey(QApplication::focusWidget(), Qt::Key_Tab, "\t",
                Back ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        return Focus();
    };
    Before->SetFocus();
    QApplication::processEvents();
    // Counting starts only after Before has the focus, so only the Tab moves are counted.
    Entered = Left = 0;
    EXPECT_EQ(Tab(false), "grid");
    EXPECT_EQ(Tab(false), "after");
    EXPECT_EQ(Tab(true), "grid");
    EXPECT_EQ(Tab(true), "before");
    // Each pass through the grid counts one entering and one leaving.
    EXPECT_EQ(Entered, 2);
    EXPECT_EQ(Left, 2);

    // From here on, entering the grid puts the focus in its editor, and Tab from the editor goes
    // on past the grid.
    Grid->SetOptions(Grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
    Before->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(Tab(false), "editor");
    EXPECT_EQ(Tab(false), "after");
    EXPECT_EQ(Tab(true), "editor");
    EXPECT_EQ(Tab(true), "before");
    EXPECT_EQ(Entered, 4);
    EXPECT_EQ(Left, 4);
}

} // namespace
} // namespace gridtest
