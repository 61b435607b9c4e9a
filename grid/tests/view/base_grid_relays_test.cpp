// The base grid's own relays: which keep quiet while the grid loads, which
// never do, what the column-changed event reports, and when a right click
// brings up the grid's own menu.
#include "LoadingGrid.h"
#include "ShownGridFixture.h"
#include "grid/model/Columns.h"
#include "grid/model/InplaceControl.h"
#include "grid/view/GridReport.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include "platform/gui/Menus.h"
#include "platform/gui/testing/DesktopInput.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QWheelEvent>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace grid;

namespace {

class BaseGridRelays : public ShownGridFixture {
protected:
    // Shows the usual grid, then puts a TLoadingGrid of the same size in its place and returns it.
    // Tests work through the returned pointer.
    TLoadingGrid* ShowLoadingGrid(int Cols, int Rows) {
        ShowGrid(Cols, Rows);
        return TLoadingGrid::Replace(Grid, Form, Cols, Rows);
    }
};

// While loading, the relays marked so are silent; the others speak always.
TEST_F(BaseGridRelays, RelaysGatedByLoadingAndTheOnesThatAreNot) {
    TLoadingGrid* G = ShowLoadingGrid(3, 3);
    std::map<std::string, int> Raised;
    // Count(Name) returns a handler that accepts any arguments and adds one to Raised[Name]. Name
    // is captured by value, because it is the outer lambda's parameter and ends when that lambda
    // returns.
    auto Count = [&](const char* Name) { return [&Raised, Name](auto&&...) { ++Raised[Name]; }; };
    G->OnResize = Count("Resize");
    G->OnColMoved = Count("ColMoved");
    G->OnRowMoved = Count("RowMoved");
    G->OnColChanged = Count("ColChanged");
    G->OnSelectChanged = Count("SelectChanged");
    G->OnColCountChanged = Count("ColCountChanged");
    G->OnRowCountChanged = Count("RowCountChanged");
    G->OnColResized = Count("ColResized");
    G->OnRowResized = Count("RowResized");
    G->OnDeleteCol = Count("DeleteCol");
    G->OnInsertCol = Count("InsertCol");
    G->OnPaint = Count("Paint");
    G->OnHeadingDown = Count("HeadingDown");
    G->OnHeadingUp = Count("HeadingUp");
    G->OnHeadingClick = Count("HeadingClick");
    G->OnMouseStatusChanged = Count("MouseStatusChanged");
    G->OnGridStatusChanged = Count("GridStatusChanged");
    G->OnEditTextResized = Count("EditTextResized");
    G->OnComboCompareValue = Count("ComboCompareValue");
    G->OnComboLCompareValue = Count("ComboLCompareValue");
    G->OnKeyDown = Count("KeyDown");
    G->OnKeyUp = Count("KeyUp");
    G->OnKeyPress = Count("KeyPress");
    // Calls each Do relay once with fixed arguments. Res, Key and Ch are locals so that the relays
    // taking references have storage to point at.
    auto CallAll = [&] {
        int Res = 0;
        Word Key = 'A';
        char Ch = 'a';
        G->DoResize();
        G->DoColMoved(1, 1, true);
        G->DoRowMoved(1, 1, true);
        G->DoColChanged(1);
        G->DoSelectChanged(stRowSelect, true);
        G->DoColCountChanged(3, 4);
        G->DoRowCountChanged(3, 4);
        G->DoColResized(1);
        G->DoRowResized(1);
        G->DoDeleteCol(1, true);
        G->DoInsertCol(1, true);
        G->DoPaint();
        G->DoHeadingDown(1);
        G->DoHeadingUp(1);
        G->DoHeadingClick(1);
        G->DoMouseStatusChanged(msNormal, msRowSelect);
        G->DoGridStatusChanged(grNormal, grRowSelect);
        G->DoEditTextResized(true);
        G->DoComboCompareValue("a", "b", Res);
        G->DoComboLCompareValue("a", "b", 1, Res);
        G->DoKeyDown(Key, TShiftState());
        G->DoKeyUp(Key, TShiftState());
        G->DoKeyPress(Ch);
    };
    // These 12 relays are expected to fire while loading. The other 11 handlers assigned above are
    // expected to stay quiet.
    const std::vector<std::string> Always = {
        "Paint",         "HeadingDown",        "HeadingUp",          "HeadingClick",
        "MouseStatusChanged", "GridStatusChanged", "EditTextResized", "ComboCompareValue",
        "ComboLCompareValue", "KeyDown",       "KeyUp",              "KeyPress"};
    G->BeginLoad();
    CallAll();
    std::map<std::string, int> Expected;
    for (const auto& Name : Always) Expected[Name] = 1;
    // The whole map is compared, so a gated relay that fires shows up as an extra key, and an
    // ungated one that fails to fire shows up as a missing key.
    EXPECT_EQ(Raised, Expected);
    G->Loaded();
    Raised.clear();
    CallAll();
    // After Loaded, all 23 distinct handlers fire.
    EXPECT_EQ(Raised.size(), 23u);
}

// A column count changed while the form loads is not reported; after it is.
TEST_F(BaseGridRelays, ColumnCountChangeReportedOnlyAfterLoading) {
    TLoadingGrid* G = ShowLoadingGrid(3, 3);
    int Reported = 0;
    G->OnColCountChanged = [&](TObject*, int, int) { ++Reported; };
    G->BeginLoad();
    G->SetGridColCount(5);
    EXPECT_EQ(Reported, 0);
    G->Loaded();
    // The count is reset after Loaded, so whatever Loaded itself raises is not asserted on.
    Reported = 0;
    G->SetGridColCount(6);
    EXPECT_EQ(Reported, 1);
}

// The grid and mouse status events are raised while loading too.
TEST_F(BaseGridRelays, StatusEventsAlsoWhileLoading) {
    TLoadingGrid* G = ShowLoadingGrid(3, 3);
    int Mouse = 0;
    G->OnMouseStatusChanged = [&](TObject*, TgxMouseStatus, TgxMouseStatus) { ++Mouse; };
    G->BeginLoad();
    G->SetMouseStatus(msColSelect);
    G->SetMouseStatus(msNormal);
    // Both status changes made during loading reach the handler.
    EXPECT_EQ(Mouse, 2);
    G->Loaded();
}

// The column-changed event names the old column and the current data
// column.
TEST_F(BaseGridRelays, ColChangedNamesOldAndCurrentColumn) {
    ShowGrid(4, 3);
    // The handler's New argument comes from the current data column, 3. The value passed to
    // DoColChanged arrives only as Old.
    Grid->SetCurrentDataCol(3);
    std::pair<int, int> Seen{-1, -1};
    Grid->OnColChanged = [&](TObject*, int Old, int New) { Seen = {Old, New}; };
    Grid->DoColChanged(1);
    EXPECT_EQ(Seen, std::make_pair(1, 3));
}

// A right click shows the grid's own menu only when the grid or its linked
// report provides it.
TEST_F(BaseGridRelays, RightClickShowsTheGridMenuOnlyWhenProvided) {
    // Each pass builds a new form and grid, optionally links a report carrying its own menu flag,
    // and sends a context-menu event at (30,30). It then looks for a visible top-level QMenu and
    // closes any it finds, so the next pass starts with none. The report's flag counts only when a
    // report is linked.
    struct Case {
        const char* Name;
        bool GridProvides;
        bool Report;
        bool ReportProvides;
        bool Expected;
    };
    const Case Cases[] = {
        {"nothing provides", false, false, false, false},
        {"grid provides", true, false, false, true},
        {"report without the menu", false, true, false, false},
        {"report provides", false, true, true, true},
    };
    for (const Case& C : Cases) {
        ShowGrid(3, 3);
        TgoCustomGridReport* Report = nullptr;
        if (C.Report) {
            Report = new TgoCustomGridReport(Form);
            Report->SetProvideGridMenu(C.ReportProvides);
            Grid->SetGridReport(Report);
        }
        Grid->SetProvideGridMenu(C.GridProvides);
        QWidget* W = Grid->Widget();
        QContextMenuEvent E(QContextMenuEvent::Mouse, QPoint(30, 30), W->mapToGlobal(QPoint(30, 30)));
        QApplication::sendEvent(W, &E);
        bool MenuShown = false;
        for (QWidget* Top : QApplication::topLevelWidgets())
            if (Top->inherits("QMenu") && Top->isVisible()) {
                MenuShown = true;
                Top->close();
            }
        EXPECT_EQ(MenuShown, C.Expected) << C.Name;
        // The form is deleted and set to null after each pass, so no dangling pointer is left for
        // the next pass.
        delete Form;
        Form = nullptr;
    }
}

} // namespace

namespace {

// One size change, one resize event; none while loading.
TEST_F(BaseGridRelays, ResizeReportedOncePerSizeChangeNotWhileLoading) {
    // Moving the grid to new bounds raises exactly one resize. A further size change during
    // loading raises none.
    TLoadingGrid* G = ShowLoadingGrid(3, 3);
    int Resized = 0;
    G->OnResize = [&](TObject*) { ++Resized; };
    G->SetBounds(0, 0, 350, 250);
    EXPECT_EQ(Resized, 1);
    G->BeginLoad();
    G->SetBounds(0, 0, 300, 200);
    EXPECT_EQ(Resized, 1);
    G->Loaded();
}

// The wheel scrolls the rows.
TEST_F(BaseGridRelays, WheelScrollsTheRows) {
    // Eighty rows leave room to scroll. An angle delta of -120 is one notch down and raises
    // TopRow, and +120 lowers it again.
    ShowGrid(3, 80);
    const int Top = Grid->TopRow();
    QWidget* W = Grid->Widget();
    QWheelEvent Down(QPointF(50, 50), QPointF(W->mapToGlobal(QPoint(50, 50))), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &Down);
    EXPECT_GT(Grid->TopRow(), Top);
    const int Scrolled = Grid->TopRow();
    QWheelEvent Up(QPointF(50, 50), QPointF(W->mapToGlobal(QPoint(50, 50))), QPoint(),
                   QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &Up);
    EXPECT_LT(Grid->TopRow(), Scrolled);
}

// The wheel's events come before the grid scrolls, with the grid's rows
// still where they were; a handler that takes the turn or the notch keeps
// them there.
TEST_F(BaseGridRelays, TheWheelEventsComeBeforeTheScrollAndAHandledOneStopsIt) {
    ShowGrid(3, 80);
    std::vector<std::string> Seen;
    bool TakeTurn = false;
    bool TakeNotch = false;
    const QPoint At(50, 50);
    const QPoint Global = Grid->Widget()->mapToGlobal(At);
    const TPoint Screen = Point(Global.x(), Global.y());
    // Each event records the top row at the moment it fires. The "at top 1" in every expected
    // string shows the events come before any scroll.
    Grid->OnMouseWheel = [&](TObject* Sender, TShiftState, int Delta, TPoint Pos, bool& Handled) {
        EXPECT_EQ(Sender, Grid);
        EXPECT_EQ(Pos, Screen);
        Seen.push_back("turn " + std::to_string(Delta) + " at top " +
                       std::to_string(Grid->TopRow()));
        Handled = TakeTurn;
    };
    Grid->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& Handled) {
        Seen.push_back("down at top " + std::to_string(Grid->TopRow()));
        Handled = TakeNotch;
    };
    // Cases: with nothing handled, both events fire and the grid scrolls. With the notch handled,
    // both events fire but the grid stays put. With the turn handled, the notch event is never
    // raised and the grid stays put.
    struct Case {
        const char* What;
        bool Turn, Notch;
        bool Scrolls;
        std::vector<std::string> Seen;
    };
    const Case Cases[] = {
        {"left to the grid", false, false, true, {"turn -120 at top 1", "down at top 1"}},
        {"the notch taken", false, true, false, {"turn -120 at top 1", "down at top 1"}},
        {"the turn taken", true, false, false, {"turn -120 at top 1"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        // Each case starts from top row 1, so a scroll shows up as a top row above 1.
        Grid->SetTopRow(1);
        Seen.clear();
        TakeTurn = C.Turn;
        TakeNotch = C.Notch;
        testing_support::TurnWheel(Grid->Widget(), At, -120);
        EXPECT_EQ(Seen, C.Seen);
        EXPECT_EQ(Grid->TopRow() > 1, C.Scrolls);
    }
}

// The mouse over the current cell is over its editor or check box, which
// have no use for the wheel: a turn there scrolls the grid as a turn over
// any other cell does, and the window shows what a full repaint shows.
TEST_F(BaseGridRelays, TheWheelOverTheCellsEditorOrCheckBoxScrollsTheGrid) {
    ShowGrid(3, 80);
    // The form is made active so that focus and the in-place controls behave as they do for a
    // user.
    ShowActive(*Form);
    Grid->GetCol(2)->SetControlType(ctCheck);
    int Turns = 0;
    Grid->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) { ++Turns; };
    for (const int DataCol : {1, 2}) {
        SCOPED_TRACE(DataCol);
        Grid->SetTopRow(1);
        Grid->SetFocus();
        Grid->SetCurrentCell(Grid->GetDisplayCol(DataCol), Grid->GetDisplayRow(2));
        Settle();
        // This is the widget of the in-place control for the current cell's kind: the editor for
        // column 1 and the check box for column 2. If it is hidden, F2 opens it.
        QWidget* Over = Grid->GridCellControl(Grid->CurCellControlType())->GetHandle()->Widget();
        if (!Over->isVisible()) TypeKey(QApplication::focusWidget(), Qt::Key_F2);
        ASSERT_TRUE(Over->isVisible());
        Turns = 0;
        testing_support::TurnWheel(Over, QPoint(2, 2), -120);
        // The grid's own wheel event fires once, and one notch moves the top row from 1 to 4.
        EXPECT_EQ(Turns, 1);
        EXPECT_EQ(Grid->TopRow(), 4);
        Settle();
        const QImage Shown = Grid->Widget()->grab().toImage();
        Grid->Invalidate();
        Settle();
        // Equal images mean the scroll left no stale pixels compared with a full repaint.
        EXPECT_EQ(Grid->Widget()->grab().toImage(), Shown);
    }
}

} // namespace
