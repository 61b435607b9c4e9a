// The grid's own answers to window messages, its button and spin timers,
// the default cell buttons and the in-place control around them.
#include "DropDownFixture.h"
#include "ShownGridFixture.h"
#include "grid/model/CellButtons.h"
#include "grid/model/Columns.h"
#include "grid/model/ControlWrappers.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/GridControl.h"
#include "grid/model/InplaceControl.h"
#include "grid/view/DropDownForm.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Messages.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TimerService.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <QApplication>
#include <QKeyEvent>

#include <tuple>
#include <vector>
#include "GridEditFixture.h"
#include "grid/model/PropDefaults.h"
#include "grid/model/Rows.h"
#include "platform/gui/QtApp.h"
#include <QCursor>
#include <QImage>
#include "grid/tests/DropDownFixture.h"
#include "grid/tests/LoadingGrid.h"
#include "platform/gui/WindowScroll.h"
#include "platform/rtl/Exceptions.h"
#include <gtest/gtest.h>
#include "grid/model/GxGrid.h"
#include "platform/gui/Forms.h"
#include <QWidget>

using namespace grid;

namespace {

// A grid the form designer can take into design mode.
class TDesignGrid : public TgxGrid {
public:
    using TgxGrid::TgxGrid;
    // Switches the component's designer state through SetDesigning, so a test can put this grid
    // into design mode; every test that turns it on turns it off again before it ends.
    void Design(bool On) { SetDesigning(On); }
    // Calls Loading(), so the grid counts as loading until Loaded() is called; in between,
    // CanActivateEvent answers false and OnResize stays silent.
    void BeginLoad() { Loading(); }
};

// Builds its own form and grid in Show instead of taking one ready-made; Grid and Designed point
// at the same object, so design-mode calls and ordinary grid calls reach one grid.
class WindowMessages : public ShownGridFixture {
protected:
    // Order matters here: the Qt application must exist before any widget, the grid is parented
    // before it is sized, and the column and row counts are set before the form is shown so that
    // the first paint already sees them.
    void Show(int Cols, int Rows) {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 600, 400);
        // One allocation, two views of it: Grid for the grid's own API and Designed for Design and
        // BeginLoad. The form owns the grid, so deleting Form deletes it too.
        Grid = Designed = new TDesignGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 400, 300);
        Grid->SetGridColCount(Cols);
        Grid->SetGridRowCount(Rows);
        ShowActive(*Form);
        // Lets the show, resize and first paint events run, so the tests read a grid that has
        // already laid itself out.
        QApplication::processEvents();
    }
    void Focus() {
        // processEvents after SetFocus lets the focus-in handling run, so the in-place control is
        // already up when a test asserts on it.
        Grid->SetFocus();
        QApplication::processEvents();
    }
    // The grid may have no in-place control yet. ControlVisible checks for null first, so in that
    // case it answers false instead of dereferencing a null pointer.
    TgxCustomGridControl* Control() { return Grid->GridControl(); }
    bool ControlVisible() { return Control() != nullptr && Control()->GetVisible(); }
    TDesignGrid* Designed = nullptr;
};

// Traced with the fake clock: StartSpinTimer(true) arms the start delay. After 100 ms a second
// start leaves it alone, so the next tick is the start delay minus 100. CheckRestartSpinTimer
// moves to the repeat delay, and a second check 30 ms later leaves it at the repeat delay minus
// 30.
TEST_F(WindowMessages, SpinTimerStartsSlowAndRepeatsFast) {
    FakeTimerService Timers;
    ScopedTimerService Use(Timers);
    Show(3, 3);
    Grid->StartSpinTimer(true);
    ASSERT_NE(Grid->SpinTimerHandle(), 0u);
    EXPECT_EQ(Timers.NextTickIn(), Grid->SpinStartDelay());
    Timers.Advance(100);
    Grid->StartSpinTimer(false); // running: left as it is
    EXPECT_EQ(Timers.NextTickIn(), Grid->SpinStartDelay() - 100);
    Grid->CheckRestartSpinTimer();
    EXPECT_EQ(Timers.NextTickIn(), Grid->SpinRepeatDelay());
    Timers.Advance(30);
    Grid->CheckRestartSpinTimer(); // once only
    EXPECT_EQ(Timers.NextTickIn(), Grid->SpinRepeatDelay() - 30);
    // The handle is copied into a local because StopTimer changes the variable it is given: it
    // clears it to zero and answers true when a timer was stopped.
    unsigned Handle = Grid->SpinTimerHandle();
    EXPECT_TRUE(Grid->StopTimer(Handle));
    EXPECT_EQ(Handle, 0u);
    // With the handle already zero there is nothing to stop, so StopTimer answers false and does
    // nothing more.
    EXPECT_FALSE(Grid->StopTimer(Handle));
}

// A grid without a window handle never reaches the timer service: both start calls leave their
// handles at zero, and the fake service counts no timer at all.
TEST_F(WindowMessages, NoTimerRunsWithoutAWindow) {
    FakeTimerService Timers;
    ScopedTimerService Use(Timers);
    EnsureQtApplication();
    // Built with no parent, so no window handle exists; the ASSERT makes sure of that precondition
    // before the start calls are tried.
    TgxGrid Lone(nullptr);
    ASSERT_FALSE(Lone.HandleAllocated());
    Lone.StartButtonTimer();
    Lone.StartSpinTimer(true);
    EXPECT_EQ(Lone.ButtonTimerHandle(), 0u);
    EXPECT_EQ(Lone.SpinTimerHandle(), 0u);
    EXPECT_EQ(Timers.Count(), 0);
}

// The button timer runs at 50 ms. A second start 20 ms in keeps the running timer, so the next
// tick is still due in 30 ms, and deleting the form takes the grid and its timer away.
TEST_F(WindowMessages, ButtonTimerIsNotRestartedWhileRunning) {
    FakeTimerService Timers;
    ScopedTimerService Use(Timers);
    Show(3, 3);
    // The shown grid may already run timers of its own, so the checks count relative to this
    // figure instead of from zero.
    const int Before = Timers.Count();
    Grid->StartButtonTimer();
    ASSERT_NE(Grid->ButtonTimerHandle(), 0u);
    EXPECT_EQ(Timers.Count(), Before + 1);
    EXPECT_EQ(Timers.NextTickIn(), 50);
    Timers.Advance(20);
    Grid->StartButtonTimer();
    EXPECT_EQ(Timers.NextTickIn(), 30);
    delete Form;
    // Cleared right after the delete so that nothing later in the test or the fixture touches the
    // freed form.
    Form = nullptr;
    EXPECT_EQ(Timers.Count(), 0);
}

// Each case gives the mode, WantTabs, whether Ctrl is held, and whether DLGC_WANTTAB is expected.
// Characters are always wanted. For example, gmEdit with WantTabs but Ctrl held must not ask for
// Tab, while gmListBox never asks for it.
TEST_F(WindowMessages, DialogCodeAsksForTabOnlyWhenItMayUseIt) {
    Show(3, 3);
    Focus();
    struct TCase {
        TgxGridMode Mode;
        bool WantTabs;
        bool Ctrl;
        bool Tab;
    };
    const std::vector<TCase> Cases = {
        {gmEdit, true, false, true},       {gmEdit, false, false, false},
        {gmEdit, true, true, false},       {gmEditInsert, true, false, true},
        {gmListBox, true, false, false},   {gmBrowse, true, false, true},
    };
    for (const TCase& C : Cases) {
        Grid->SetGridMode(C.Mode);
        Grid->SetWantTabs(C.WantTabs);
        QApplication::processEvents();
        if (C.Ctrl) {
            // A modifier key's own event carries its modifier as it was before.
            QKeyEvent Down(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
            // Sent before the query so the grid sees Ctrl as held while it answers WM_GETDLGCODE.
            QApplication::sendEvent(QApplication::focusWidget(), &Down);
        }
        const LRESULT Code = Grid->Perform(WM_GETDLGCODE, 0, 0);
        if (C.Ctrl) {
            // The matching release is sent straight after the query, so the next case starts with
            // no modifier held.
            QKeyEvent Up(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
            QApplication::sendEvent(QApplication::focusWidget(), &Up);
        }
        // The streamed mode is printed only when an expectation fails, which names the case that
        // broke.
        EXPECT_TRUE(Code & DLGC_WANTCHARS) << static_cast<int>(C.Mode);
        EXPECT_EQ((Code & DLGC_WANTTAB) != 0, C.Tab)
            << static_cast<int>(C.Mode) << " tabs " << C.WantTabs << " ctrl " << C.Ctrl;
    }
}

TEST_F(WindowMessages, EraseBackgroundIsLeftToThePaint) {
    Show(3, 3);
    // Answered as done: the grid paints every pixel itself.
    EXPECT_EQ(Grid->Perform(WM_ERASEBKGND, 0, 0), 1);
}

// Twelve columns, so horizontal scrolling is possible. The left and page-left requests with
// LeftCol already at 1 have nowhere to go and must leave the in-place control shown where it was.
TEST_F(WindowMessages, LineLeftAtTheLeftEdgeKeepsTheEditor) {
    Show(12, 5);
    Focus();
    // Moves the current cell off the first column; the test then requires the in-place control to
    // be up before any scroll message is sent.
    TypeKey(Grid->Widget(), Qt::Key_Right);
    QApplication::processEvents();
    ASSERT_TRUE(ControlVisible());
    for (const int Code : {SB_LINELEFT, SB_PAGELEFT}) {
        Grid->Perform(WM_HSCROLL, static_cast<WPARAM>(Code), 0);
        EXPECT_TRUE(ControlVisible()) << Code;
        EXPECT_TRUE(Grid->ControlDisplayed()) << Code;
        EXPECT_EQ(Grid->LeftCol(), 1);
    }
    // At the top row an up request likewise has nowhere to scroll, and the control stays shown.
    Grid->Perform(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_TRUE(ControlVisible());

    // A real scroll moves the control with its cell once the scroll ends.
    const int Left = Control()->Control()->Left();
    Grid->Perform(WM_HSCROLL, SB_LINERIGHT, 0);
    // The control is moved only after SB_ENDSCROLL ends the scroll, so both messages are needed
    // before its position is checked.
    Grid->Perform(WM_HSCROLL, SB_ENDSCROLL, 0);
    QApplication::processEvents();
    EXPECT_EQ(Grid->LeftCol(), 2);
    ASSERT_TRUE(ControlVisible());
    // Example: if column 1 is 64 pixels wide and the control's left was 130, after LeftCol goes
    // from 1 to 2 it must be at 66.
    EXPECT_EQ(Control()->Control()->Left(), Left - Grid->ColWidths(1));
}

// Thirty rows do not fit 300 pixels, so the vertical bar starts visible. A 600-pixel height fits
// them all and the bar must go; the second check allows more than one further OnResize call.
TEST_F(WindowMessages, ResizeReportsAndRefitsTheBars) {
    Show(3, 30);
    int Resized = 0;
    Grid->OnResize = [&](TObject*) { ++Resized; };
    ASSERT_TRUE(Grid->GetVertScrollBarVisible());
    Grid->SetBounds(0, 0, 420, 290);
    QApplication::processEvents();
    EXPECT_EQ(Resized, 1);
    Grid->SetBounds(0, 0, 400, 600);
    QApplication::processEvents();
    EXPECT_GE(Resized, 2);
    EXPECT_FALSE(Grid->GetVertScrollBarVisible());
}

// While loading, CanActivateEvent is false and a resize raises no OnResize; after Loaded() the
// next resize raises exactly one.
TEST_F(WindowMessages, ALoadingGridKeepsItsResizeToItself) {
    Show(3, 3);
    int Resized = 0;
    Grid->OnResize = [&](TObject*) { ++Resized; };
    Designed->BeginLoad();
    EXPECT_FALSE(Grid->CanActivateEvent());
    Grid->SetBounds(0, 0, 380, 280);
    QApplication::processEvents();
    EXPECT_EQ(Resized, 0);
    Grid->Loaded();
    EXPECT_TRUE(Grid->CanActivateEvent());
    Grid->SetBounds(0, 0, 390, 290);
    QApplication::processEvents();
    EXPECT_EQ(Resized, 1);
}

// With painting off, two Down keys move the current cell from row 1 to row 3. Once painting is
// back on and a repaint has run, the control's top must equal the top of cell (1, 3).
TEST_F(WindowMessages, TheControlMovedWhilePaintingWasOffShowsAfterwards) {
    Show(3, 5);
    Focus();
    ASSERT_TRUE(ControlVisible());
    Grid->SetEnablePaint(false);
    TypeKey(Grid->Widget(), Qt::Key_Down);
    TypeKey(Grid->Widget(), Qt::Key_Down);
    QApplication::processEvents();
    Grid->SetEnablePaint(true);
    QApplication::processEvents();
    Grid->Widget()->repaint();
    ASSERT_EQ(Grid->Row(), 3);
    ASSERT_TRUE(ControlVisible());
    EXPECT_EQ(Control()->Control()->Top(), Grid->CellRect(1, 3).Top);
}

// HeadingParentFont is on by default, so a parent font size of 17 reaches the heading. After it is
// turned off, the heading keeps its own 9 when the parent changes to 21.
TEST_F(WindowMessages, HeadingFontFollowsTheParentOnlyWhenAskedTo) {
    Show(3, 3);
    ASSERT_TRUE(Grid->HeadingParentFont());
    Form->Font()->SetSize(17);
    QApplication::processEvents();
    EXPECT_EQ(Grid->HeadingFont()->Size(), 17);
    Grid->SetHeadingParentFont(false);
    Grid->HeadingFont()->SetSize(9);
    Form->Font()->SetSize(21);
    QApplication::processEvents();
    EXPECT_EQ(Grid->HeadingFont()->Size(), 9);
}

// The combo and date-time drop-down forms are fetched, and so created, first; the grid's new font
// size of 19 must then reach both of them.
TEST_F(WindowMessages, GridFontReachesTheDropDownForms) {
    Show(3, 3);
    TgxDropDownForm* Combo = Grid->GetComboForm();
    TgxDropDownForm* DateTime = Grid->GetDateTimeForm();
    ASSERT_NE(Combo, nullptr);
    ASSERT_NE(DateTime, nullptr);
    Grid->Font()->SetSize(19);
    QApplication::processEvents();
    EXPECT_EQ(Combo->Font()->Size(), 19);
    EXPECT_EQ(DateTime->Font()->Size(), 19);
}

TEST_F(WindowMessages, OwnFontsFollowTheGridFont) {
    Show(3, 3);
    // The column is looked up by a Variant key, 2; a column with AutoCreateFont on has its own
    // font object, which must follow the grid's font size.
    TgxCol* Column = Grid->GetCol(Variant(2));
    Column->SetAutoCreateFont(true);
    ASSERT_NE(Column->GetFont(), nullptr);
    Grid->Font()->SetSize(18);
    QApplication::processEvents();
    EXPECT_EQ(Column->GetFont()->Size(), 18);
}

// In design mode a point on column 1's right border in the heading row answers nonzero, so the
// grid keeps the mouse there; the middle of a cell answers 0 and is left to the designer.
TEST_F(WindowMessages, ColumnBorderAnswersTheDesigner) {
    Show(4, 4);
    Designed->Design(true);
    const TRect Cell = Grid->CellRect(1, 0);
    const LRESULT OnBorder = Grid->Perform(CM_DESIGNHITTEST, 0, PointToLParam(Cell.Right, 5));
    EXPECT_NE(OnBorder, 0);
    const LRESULT Inside =
        Grid->Perform(CM_DESIGNHITTEST, 0, PointToLParam((Cell.Left + Cell.Right) / 2, 30));
    EXPECT_EQ(Inside, 0);
    Designed->Design(false);
}

TEST_F(WindowMessages, CopyCutPasteGoToTheCurrentCell) {
    Show(3, 3);
    // SetStoreData(true) makes the grid keep cell values itself, so SetCellValue has somewhere to
    // put "alpha".
    Grid->SetStoreData(true);
    Grid->SetCellValue(1, 1, Variant(AnsiString("alpha")));
    Focus();
    // The whole text is selected before WM_COPY, because the test expects copy to take the current
    // cell's selection.
    Grid->CurrentCell()->SelectAll();
    Grid->Perform(WM_COPY, 0, 0);
    EXPECT_EQ(Clipboard()->AsText(), AnsiString("alpha"));
    Clipboard()->SetAsText("beta");
    Grid->Perform(WM_PASTE, 0, 0);
    // After the paste nothing is selected, so the selected text is empty until SelectAll shows
    // "beta".
    EXPECT_EQ(Grid->CurrentCell()->GetSelText(), AnsiString());
    Grid->CurrentCell()->SelectAll();
    EXPECT_EQ(Grid->CurrentCell()->GetSelText(), AnsiString("beta"));
    // The clipboard is emptied first, so "beta" can only reach it through the cut; the cut must
    // also leave the cell's text empty.
    Clipboard()->SetAsText("");
    Grid->Perform(WM_CUT, 0, 0);
    EXPECT_EQ(Clipboard()->AsText(), AnsiString("beta"));
    Grid->CurrentCell()->SelectAll();
    EXPECT_EQ(Grid->CurrentCell()->GetSelText(), AnsiString());
}

TEST_F(WindowMessages, DefaultButtonsCanBeReplacedAndResized) {
    Show(3, 3);
    TBitmap Face;
    Face.SetSize(6, 6);
    // Arguments are the face, its transparent colour, and the width and height; the normal button
    // must take exactly 6 by 5 and red.
    Grid->CreateDefaultButton(&Face, clRed, 6, 5);
    TgxCustomButton* Normal = Grid->GridCellButton(1, btNormal);
    EXPECT_EQ(Normal->GetWidth(), 6);
    EXPECT_EQ(Normal->GetHeight(), 5);
    EXPECT_EQ(Normal->GetTransparentColor(), clRed);
    Grid->CreateDefaultCombo(&Face, clBlue, 7, 4);
    EXPECT_EQ(Grid->GridCellButton(1, btCombo)->GetWidth(), 7);
    EXPECT_EQ(Grid->GridCellButton(1, btCombo)->GetHeight(), 4);

    // Own faces keep their size; the stock buttons follow the grid's.
    Grid->SetDefaultButtonWidth(14);
    EXPECT_EQ(Grid->GridCellButton(1, btNormal)->GetWidth(), 6);
    EXPECT_EQ(Grid->GridCellButton(1, btDateTimeDropDown)->GetWidth(), 14);
    // Dropping the program's buttons brings the stock ones back, which already follow the grid's
    // width of 14.
    Grid->DestroyDefaultButton();
    Grid->DestroyDefaultCombo();
    EXPECT_EQ(Grid->GridCellButton(1, btNormal)->GetWidth(), 14);
    EXPECT_EQ(Grid->GridCellButton(1, btCombo)->GetWidth(), 14);
    Grid->SetDefaultButtonHeight(12);
    EXPECT_EQ(Grid->GridCellButton(1, btCombo)->GetHeight(), 12);
    EXPECT_EQ(Grid->GridCellButton(1, btNormal)->GetHeight(), 12);

    Grid->SetSpinButtonWidth(13);
    EXPECT_EQ(Grid->GridCellButton(1, btVertSpin)->GetWidth(), 13);
    // One setting drives the short side of both spins: 13 becomes the vertical spin's width and
    // the horizontal spin's height.
    EXPECT_EQ(Grid->GridCellButton(1, btHorzSpin)->GetHeight(), 13);
}

// HideGridControl(true) hides the control, and CheckHideControl(false) then answers false because
// nothing is shown. RedisplayControl(true) brings the control back, and the next CheckHideControl
// hides it and answers true.
TEST_F(WindowMessages, HiddenControlComesBackWhenRedisplayed) {
    Show(3, 3);
    Focus();
    ASSERT_TRUE(ControlVisible());
    EXPECT_TRUE(Grid->CurrentCellInView());
    EXPECT_TRUE(Grid->GridControlActive());
    EXPECT_TRUE(Grid->CanSetControl());
    Grid->HideGridControl(true);
    EXPECT_FALSE(ControlVisible());
    EXPECT_FALSE(Grid->ControlDisplayed());
    // CheckHideControl answers whether it found a control shown to hide; here nothing is shown, so
    // it answers false.
    EXPECT_FALSE(Grid->CheckHideControl(false));
    Grid->RedisplayControl(true);
    QApplication::processEvents();
    EXPECT_TRUE(ControlVisible());
    EXPECT_TRUE(Grid->ControlDisplayed());
    EXPECT_TRUE(Grid->CheckHideControl(false));
    EXPECT_FALSE(ControlVisible());
}

// The control is active only in gmEdit or gmEditInsert, on a row that is not read-only and with no
// rows selected; ResetSelection makes it active again, and design mode stops CanSetControl.
TEST_F(WindowMessages, ControlIsActiveOnlyOnAnEditableUnselectedCell) {
    Show(3, 3);
    Focus();
    EXPECT_TRUE(Grid->GridControlActive());
    Grid->SetGridMode(gmBrowse);
    EXPECT_FALSE(Grid->GridControlActive());
    Grid->SetGridMode(gmEditInsert);
    EXPECT_TRUE(Grid->GridControlActive());
    Grid->SetGridMode(gmEdit);
    // With SkipReadOnly off, the current cell stays on row 1 when that row turns read-only; the
    // ASSERT checks this so the inactive answer is about row 1.
    Grid->SetSkipReadOnly(false);
    Grid->SetRowReadOnly(1, true);
    ASSERT_EQ(Grid->Row(), 1);
    EXPECT_FALSE(Grid->GridControlActive());
    Grid->SetRowReadOnly(1, false);
    Grid->SelectRows(1, 2, true);
    EXPECT_FALSE(Grid->GridControlActive());
    Grid->ResetSelection();
    EXPECT_TRUE(Grid->GridControlActive());
    Designed->Design(true);
    EXPECT_FALSE(Grid->CanSetControl());
    Designed->Design(false);
}

// Traced on a 12 by 40 grid: top row 5 scrolls row 1 out of view, left column 4 scrolls column 1
// out, and back at 1,1 the current cell is in view again.
TEST_F(WindowMessages, CurrentCellInViewFollowsTheTopLeft) {
    Show(12, 40);
    Focus();
    EXPECT_TRUE(Grid->CurrentCellInView());
    Grid->SetTopRow(5);
    EXPECT_FALSE(Grid->CurrentCellInView());
    Grid->SetTopRow(1);
    Grid->SetLeftCol(4);
    EXPECT_FALSE(Grid->CurrentCellInView());
    Grid->SetLeftCol(1);
    EXPECT_TRUE(Grid->CurrentCellInView());
}

TEST_F(WindowMessages, TimerMessagesReachTheirTimersWork) {
    FakeTimerService Timers;
    ScopedTimerService Use(Timers);
    Show(3, 3);
    // No button under the mouse and none held: each timer's tick ends it.
    Grid->StartButtonTimer();
    Grid->StartSpinTimer(true);
    // Id 3 matches neither timer, so both handles must stay set; the spin id then ends only the
    // spin timer, and the button id ends only the button timer.
    Grid->Perform(WM_TIMER, 3, 0);
    EXPECT_NE(Grid->ButtonTimerHandle(), 0u);
    EXPECT_NE(Grid->SpinTimerHandle(), 0u);
    Grid->Perform(WM_TIMER, TgxBaseGrid::SpinTimerId, 0);
    EXPECT_EQ(Grid->SpinTimerHandle(), 0u);
    Grid->StartButtonTimer();
    Grid->Perform(WM_TIMER, TgxBaseGrid::ButtonTimerId, 0);
    EXPECT_EQ(Grid->ButtonTimerHandle(), 0u);
}

// Each case gives a client point, the expected cursor and the expected mouse status: column 1's
// border in the heading row, row 1's border in the fixed column, and the middle of cell (1, 1).
TEST_F(WindowMessages, DesignCursorFollowsTheBorders) {
    Show(4, 4);
    Designed->Design(true);
    const TRect Cell = Grid->CellRect(1, 1);
    struct TCase {
        int X, Y;
        TCursor Shape;
        TgxMouseStatus Status;
    };
    const std::vector<TCase> Cases = {
        {Cell.Right, 5, crHSplit, msColResize},
        {5, Cell.Bottom, crVSplit, msRowResize},
        {(Cell.Left + Cell.Right) / 2, (Cell.Top + Cell.Bottom) / 2, crArrow, msNormal},
    };
    for (const TCase& C : Cases) {
        // WM_NCHITTEST carries screen coordinates, so the client point is converted first; the
        // later WM_SETCURSOR carries no point and relies on the one hit-tested.
        const TPoint At = Grid->ClientToScreen(Point(C.X, C.Y));
        EXPECT_EQ(Grid->Perform(WM_NCHITTEST, 0, PointToLParam(At.X, At.Y)), HTCLIENT);
        // As in Win32 WM_SETCURSOR, the low word is the hit-test code and the high word is the
        // mouse message that caused it.
        Grid->Perform(WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(Grid->Widget()->cursor().shape(), ToQtCursor(C.Shape)) << C.X << "," << C.Y;
        EXPECT_EQ(Grid->MouseStatus(), C.Status) << C.X << "," << C.Y;
    }
    Designed->Design(false);
}

// The designer hands a press on a border to the grid, which then drags it
// with the mouse held; every row takes the new height (rows resize all by
// default), a column alone its own width.
TEST_F(WindowMessages, TheDesignerDragsABorder) {
    Show(4, 6);
    Designed->Design(true);
    QWidget* W = Grid->Widget();
    auto Drag = [&](QPoint From, QPoint To) {
        // Before each drag, the designer's hit test at the start point must answer nonzero, so the
        // press belongs to the grid.
        ASSERT_NE(Grid->Perform(CM_DESIGNHITTEST, 0, PointToLParam(From.x(), From.y())), 0);
        // A move with no button comes first, so the grid records that the mouse is over a border
        // before the press arrives.
        SendMouse(W, QEvent::MouseMove, From, Qt::NoButton);
        SendMouse(W, QEvent::MouseButtonPress, From);
        // While the drag runs the designer leaves every point to the grid.
        EXPECT_EQ(Grid->Perform(CM_DESIGNHITTEST, 0, PointToLParam(60, 60)), -1);
        // The last argument carries the held left button, so this move is a drag and not a hover.
        SendMouse(W, QEvent::MouseMove, To, Qt::NoButton, Qt::LeftButton);
        SendMouse(W, QEvent::MouseButtonRelease, To);
        QApplication::processEvents();
    };
    // Read before the drag: row 1 stands for all rows, since every row is expected to share the
    // new height.
    const int RowHeight = Grid->RowHeights(1);
    const int Y = Grid->CellRect(0, 1).Bottom;
    Drag(QPoint(5, Y), QPoint(5, Y + 10));
    // Example: rows 24 pixels high become 34 after dragging row 1's bottom down by 10, for every
    // row from 1 to 6.
    for (int R = 1; R <= 6; ++R) EXPECT_EQ(Grid->RowHeights(R), RowHeight + 10) << R;

    const int ColWidth = Grid->ColWidths(2);
    const int X = Grid->CellRect(1, 0).Right;
    Drag(QPoint(X, 5), QPoint(X + 20, 5));
    // Only column 1, whose border was dragged, grows by 20; column 2, read as the reference width,
    // stays as it was.
    EXPECT_EQ(Grid->ColWidths(1), ColWidth + 20);
    EXPECT_EQ(Grid->ColWidths(2), ColWidth);
    Designed->Design(false);
}

// Over a cell of a focused grid in edit mode the grid's cursor is the I-beam; once a screen-wide
// hourglass is set, the next move must not give the I-beam back.
TEST_F(WindowMessages, AScreenCursorIsLeftAlone) {
    Show(3, 3);
    Focus();
    const TRect Cell = Grid->CellRect(2, 2);
    const QPoint Mid((Cell.Left + Cell.Right) / 2, (Cell.Top + Cell.Bottom) / 2);
    SendMouse(Grid->Widget(), QEvent::MouseMove, Mid, Qt::NoButton);
    const Qt::CursorShape Own = Grid->Widget()->cursor().shape();
    EXPECT_EQ(Own, ToQtCursor(crIBeam));
    Screen->SetCursor(crHourGlass);
    // Moved one pixel so that a fresh move event reaches the grid after the screen cursor is set.
    SendMouse(Grid->Widget(), QEvent::MouseMove, Mid + QPoint(1, 0), Qt::NoButton);
    EXPECT_NE(Grid->Widget()->cursor().shape(), Own);
    // The screen cursor is put back so later tests do not start under the hourglass.
    Screen->SetCursor(crDefault);
}

TEST_F(WindowMessages, FocusShowsTheControlUnlessHiddenOnRequest) {
    TEdit* Other = nullptr;
    Show(3, 3);
    // Owned by Form, so the second control goes with the form; it only serves to take the focus
    // away from the grid.
    Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(420, 10, 100, 24);
    Focus();
    ASSERT_TRUE(ControlVisible());
    EXPECT_TRUE(Control()->Control()->Focused());
    Other->SetFocus();
    QApplication::processEvents();
    // Losing the focus leaves the control shown for CheckHideControl to hide, which it answers
    // with true.
    EXPECT_TRUE(Grid->CheckHideControl(false));
    ASSERT_FALSE(ControlVisible());
    Focus();
    EXPECT_TRUE(ControlVisible());

    Other->SetFocus();
    QApplication::processEvents();
    // Hidden on request while unfocused, so the next focus must not bring the control back, unlike
    // the first round.
    Grid->HideGridControl(true);
    ASSERT_FALSE(ControlVisible());
    Focus();
    EXPECT_FALSE(ControlVisible());
}

TEST_F(WindowMessages, EnteringCountsAsSettingTheFocus) {
    Show(3, 3);
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(420, 10, 100, 24);
    Other->SetFocus();
    QApplication::processEvents();
    std::vector<bool> During;
    // Records InSetFocus at each OnEnter call; the first call must see it set, and it must be
    // cleared once the focus call has returned.
    Grid->OnEnter = [&](TObject*) { During.push_back(Grid->InSetFocus()); };
    Focus();
    ASSERT_FALSE(During.empty());
    EXPECT_TRUE(During.front());
    EXPECT_FALSE(Grid->InSetFocus());
}

TEST_F(WindowMessages, LeavingTakesTheFocusFrameAway) {
    Show(3, 3);
    Grid->SetGridMode(gmBrowse);
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(420, 10, 100, 24);
    Focus();
    // Grabs the grid widget and crops the current cell. The client origin's offset inside the
    // widget (O minus W) is added to the cell rectangle; for example, a 2-pixel border puts cell
    // (0,0) at (2,2) of the image.
    auto CellPixels = [&] {
        QApplication::processEvents();
        const QImage Image = Grid->Widget()->grab().toImage();
        const TPoint O = Grid->ClientToScreen(Point(0, 0));
        const TPoint W = Grid->Parent()->ClientToScreen(Point(Grid->Left(), Grid->Top()));
        const TRect R = Grid->CellRect(Grid->Col(), Grid->Row());
        return Image.copy(O.X - W.X + R.Left, O.Y - W.Y + R.Top, R.Width(), R.Height());
    };
    const QImage Focused = CellPixels();
    Other->SetFocus();
    const QImage Left = CellPixels();
    // In browse mode the focused cell is drawn differently, so losing the focus must change its
    // pixels, and getting it back must restore them exactly.
    EXPECT_NE(Focused, Left);
    Focus();
    EXPECT_EQ(CellPixels(), Focused);
}

TEST_F(WindowMessages, NothingPaintsWhilePaintingIsOff) {
    Show(3, 3);
    int Painted = 0;
    Grid->OnPaint = [&](TObject*) { ++Painted; };
    Grid->SetEnablePaint(false);
    // Sixty rows need a vertical bar, but with painting off nothing, not even a forced repaint,
    // may reach OnPaint.
    Grid->SetGridRowCount(60);
    Grid->Invalidate();
    QApplication::processEvents();
    Grid->Widget()->repaint();
    EXPECT_EQ(Painted, 0);
    Grid->SetEnablePaint(true);
    QApplication::processEvents();
    Grid->Widget()->repaint();
    EXPECT_GT(Painted, 0);
    // The bar shows once painting is back on, so the scroll range was brought up to date by the
    // paint.
    EXPECT_TRUE(Grid->GetVertScrollBarVisible());
}

class WindowScrollDropDown : public DropDownFixture {};

// Each round goes to a visible row, opens the combo, then sends one scroll message; even a line up
// at the top row must close the open list.
TEST_F(WindowScrollDropDown, ScrollingClosesTheOpenList) {
    Grid->SetGridRowCount(40);
    GiveColumnList(1, {"one", "two"});
    Grid->SetFocus();
    QApplication::processEvents();
    for (const auto& [Msg, Code] : {std::pair{WM_VSCROLL, SB_LINEUP}, std::pair{WM_VSCROLL, SB_LINEDOWN},
                                    std::pair{WM_HSCROLL, SB_LINELEFT}}) {
        // The top display row is mapped to its data row so that the cell used in each round is in
        // view, whatever the previous message scrolled.
        GoTo(1, Grid->GetDataRow(Grid->TopRow()));
        Grid->DisplayCombo(1, Grid->GetDataRow(Grid->TopRow()));
        QApplication::processEvents();
        ASSERT_TRUE(Grid->ComboVisible()) << Msg << " " << Code;
        Grid->Perform(Msg, static_cast<WPARAM>(Code), 0);
        QApplication::processEvents();
        EXPECT_FALSE(Grid->ComboVisible()) << Msg << " " << Code;
    }
}

} // namespace

// The grid's own window messages and its two timers, driven through
// Perform, real Qt events and the timer seam on a shown grid.
namespace {

// A grid that the test can put into the form designer's hands.
class TDesignedGrid : public TgxGrid {
public:
    using TgxGrid::TgxGrid;
    void Design(bool On) { SetDesigning(On); }
};

class WindowMessagesAndTimers : public GridEditFixture {
protected:
    // Client coordinates are packed as they are; ScreenPoint first converts to screen coordinates,
    // which WM_NCHITTEST expects.
    LPARAM ClientPoint(int X, int Y) { return PointToLParam(X, Y); }
    LPARAM ScreenPoint(int X, int Y) {
        const TPoint P = Grid->ClientToScreen(TPoint{X, Y});
        return PointToLParam(P.X, P.Y);
    }
    // The x of the right border of a column in the heading row.
    int ColBorderX(int DisplayCol) { return Grid->CellRect(DisplayCol, 0).Right; }
    // The fixture's grid replaced by one in design mode.
    void Designed() {
        // The fixture's grid is deleted before it is replaced, and Grid is pointed at the new one
        // so every later use in the test reaches the design-mode grid.
        delete Grid;
        auto* G = new TDesignedGrid(Form);
        G->SetParent(Form);
        G->SetBounds(0, 0, 420, 300);
        G->SetGridRowCount(5);
        G->Design(true);
        Grid = G;
        QApplication::processEvents();
    }
};

// The handle and the remaining 30 ms both show that the second start kept the first timer instead
// of making a new one.
TEST_F(WindowMessagesAndTimers, ButtonTimerStartsOnceAndStopsOnce) {
    FakeTimerService Timers;
    ScopedTimerService Use(Timers);
    Grid->StartButtonTimer();
    const unsigned First = Grid->ButtonTimerHandle();
    ASSERT_NE(First, 0u);
    EXPECT_EQ(Timers.NextTickIn(), 50);
    Timers.Advance(20);
    Grid->StartButtonTimer();  // running: not restarted
    EXPECT_EQ(Grid->ButtonTimerHandle(), First);
    EXPECT_EQ(Timers.NextTickIn(), 30);
    unsigned Handle = Grid->ButtonTimerHandle();
    EXPECT_TRUE(Grid->StopTimer(Handle));
    EXPECT_EQ(Handle, 0u);
    EXPECT_FALSE(Grid->StopTimer(Handle));
}

// Traced: the start arms 500 ms; 100 ms later a second start leaves 400; the check switches to 80;
// 30 ms later a second check leaves 50. After a reset, StartSpinTimer(false) starts directly on
// 80, and a check does not switch it.
TEST_F(WindowMessagesAndTimers, SpinTimerSwitchesFromStartToRepeatPeriodOnce) {
    FakeTimerService Timers;
    ScopedTimerService Use(Timers);
    ASSERT_EQ(Grid->SpinStartDelay(), 500);
    ASSERT_EQ(Grid->SpinRepeatDelay(), 80);
    Grid->StartSpinTimer(true);
    ASSERT_NE(Grid->SpinTimerHandle(), 0u);
    EXPECT_EQ(Timers.NextTickIn(), 500);
    Timers.Advance(100);
    Grid->StartSpinTimer(true);  // running: nothing
    EXPECT_EQ(Timers.NextTickIn(), 400);
    Grid->CheckRestartSpinTimer();
    EXPECT_EQ(Timers.NextTickIn(), 80);
    Timers.Advance(30);
    Grid->CheckRestartSpinTimer();  // already on the repeat period
    EXPECT_EQ(Timers.NextTickIn(), 50);
    // ResetSpinTimer stops the spin timer and clears its handle, so the next start begins afresh.
    Grid->ResetSpinTimer();
    ASSERT_EQ(Grid->SpinTimerHandle(), 0u);
    Grid->StartSpinTimer(false);
    EXPECT_EQ(Timers.NextTickIn(), 80);
    Grid->CheckRestartSpinTimer();  // started on the repeat period: no switch
    EXPECT_EQ(Timers.NextTickIn(), 80);
    Grid->ResetSpinTimer();
    EXPECT_EQ(Timers.Count(), 0);
}

// Deleting the form deletes the grid it owns, and the only timer the service counted goes with it.
TEST_F(WindowMessagesAndTimers, DestroyingTheGridStopsItsButtonTimer) {
    FakeTimerService Timers;
    ScopedTimerService Use(Timers);
    Grid->StartButtonTimer();
    ASSERT_EQ(Timers.Count(), 1);
    delete Form;
    Form = nullptr;
    EXPECT_EQ(Timers.Count(), 0);
}

// Each named case sets mode, WantTabs and the Ctrl state; SCOPED_TRACE prints the name with any
// failing expectation inside the loop.
TEST_F(WindowMessagesAndTimers, DialogCodeAsksForTabOnlyWhenEditingWithoutCtrl) {
    struct Case {
        const char* Name;
        TgxGridMode Mode;
        bool WantTabs;
        bool Ctrl;
        bool Tab;
    };
    const Case Cases[] = {
        {"edit", gmEdit, true, false, true},
        {"edit, tabs off", gmEdit, false, false, false},
        {"edit, ctrl held", gmEdit, true, true, false},
        {"list box", gmListBox, true, false, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->SetGridMode(C.Mode);
        Grid->SetWantTabs(C.WantTabs);
        // Sets the modifier state the query reads, so the grid answers as if Ctrl were held; it is
        // cleared right after so the next case starts without it.
        SetCurrentModifiers(C.Ctrl ? Qt::ControlModifier : Qt::NoModifier, Qt::NoButton);
        const LRESULT Code = Grid->Perform(WM_GETDLGCODE);
        SetCurrentModifiers(Qt::NoModifier, Qt::NoButton);
        EXPECT_TRUE(Code & DLGC_WANTCHARS);
        EXPECT_EQ((Code & DLGC_WANTTAB) != 0, C.Tab);
    }
}

// From cell (1, 1), left, page-left, up and page-up all have nowhere to scroll: the editor stays
// shown, and the top-left stays at column 1, row 1.
TEST_F(WindowMessagesAndTimers, LineScrollAtTheStartKeepsTheEditor) {
    Grid->SetGridColCount(30);
    Grid->SetGridRowCount(60);
    Grid->SetGridMode(gmEdit);
    Grid->SetCurrentCell(1, 1);
    Grid->ShowEditor();
    ASSERT_TRUE(Grid->ControlDisplayed());
    ASSERT_TRUE(Grid->ControlDisplayed());
    struct Case {
        unsigned Msg;
        int Code;
    };
    for (const Case& C : {Case{WM_HSCROLL, SB_LINELEFT}, Case{WM_HSCROLL, SB_PAGELEFT},
                          Case{WM_VSCROLL, SB_LINEUP}, Case{WM_VSCROLL, SB_PAGEUP}}) {
        SCOPED_TRACE(testing::Message() << C.Msg << "/" << C.Code);
        Grid->Perform(C.Msg, static_cast<WPARAM>(C.Code));
        EXPECT_TRUE(Grid->ControlDisplayed());
        EXPECT_EQ(Grid->LeftCol(), 1);
        EXPECT_EQ(Grid->TopRow(), 1);
    }
}

// From row 3 a line down moves TopRow from 1 to 2; the end of the scroll must leave the editor
// shown.
TEST_F(WindowMessagesAndTimers, LineScrollMovesAndEndScrollShowsTheEditorAgain) {
    Grid->SetGridRowCount(60);
    Grid->SetGridMode(gmEdit);
    Grid->SetCurrentCell(1, 3);
    Grid->ShowEditor();
    ASSERT_TRUE(Grid->ControlDisplayed());
    Grid->Perform(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(Grid->TopRow(), 2);
    Grid->Perform(WM_VSCROLL, SB_ENDSCROLL);
    EXPECT_TRUE(Grid->ControlDisplayed());
}

TEST_F(WindowMessagesAndTimers, EraseBackgroundAtRunTimeLeavesThePixels) {
    QApplication::processEvents();
    const QImage Before = Grid->Widget()->grab().toImage();
    Grid->Perform(WM_ERASEBKGND);
    QApplication::processEvents();
    const QImage After = Grid->Widget()->grab().toImage();
    // Two grabs around the message must be equal pixel for pixel, so WM_ERASEBKGND painted nothing
    // over the grid.
    EXPECT_TRUE(Before == After);
}

TEST_F(WindowMessagesAndTimers, DesignCursorOverAColumnBorderIsTheSplit) {
    Designed();
    // Three pixels below the heading row's top, on column 1's right border, the design cursor must
    // be the horizontal split.
    const int MidY = Grid->CellRect(1, 0).Top + 3;
    Grid->Perform(WM_NCHITTEST, 0, ScreenPoint(ColBorderX(1), MidY));
    Grid->Perform(WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(Grid->Widget()->cursor().shape(), Qt::SizeHorCursor);
    const TRect Cell = Grid->CellRect(2, 2);
    Grid->Perform(WM_NCHITTEST, 0,
                  ScreenPoint((Cell.Left + Cell.Right) / 2, (Cell.Top + Cell.Bottom) / 2));
    Grid->Perform(WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(Grid->Widget()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WindowMessagesAndTimers, HeadingFollowsTheParentFont) {
    ASSERT_TRUE(Grid->HeadingParentFont());
    TFont Own;
    // Copied from the grid's own font first, so only the size differs; setting it parts the grid
    // from its parent's font.
    Own.Assign(Grid->Font());
    Own.SetSize(9);
    Grid->SetFont(&Own);  // the grid parts from its parent's font
    TFont Big;
    Big.Assign(Form->Font());
    Big.SetSize(17);
    Form->SetFont(&Big);
    // The heading still follows the form's 17 because HeadingParentFont is on, while the grid's
    // own font stays at 9.
    EXPECT_EQ(Grid->HeadingFont()->Size(), 17);
    EXPECT_EQ(Grid->Font()->Size(), 9);
}

TEST_F(WindowMessagesAndTimers, OwnFontColumnsFollowANewGridFont) {
    // A column with AutoCreateFont on holds its own font, which must take the size of a newly set
    // grid font, 15.
    Grid->GetCol(2)->SetAutoCreateFont(true);
    TFont Big;
    Big.Assign(Grid->Font());
    Big.SetSize(15);
    Grid->SetFont(&Big);
    EXPECT_EQ(Grid->GetCol(2)->GetFont()->Size(), 15);
}

TEST_F(WindowMessagesAndTimers, DropDownFormsTakeANewGridFont) {
    // Both drop-down forms must already exist when SetFont runs; the new size, 16, must reach
    // both.
    TgxDropDownForm* List = Grid->GetComboForm();
    TgxDropDownForm* Picker = Grid->GetDateTimeForm();
    ASSERT_NE(List, nullptr);
    ASSERT_NE(Picker, nullptr);
    TFont Big;
    Big.Assign(Grid->Font());
    Big.SetSize(16);
    Grid->SetFont(&Big);
    EXPECT_EQ(List->Font()->Size(), 16);
    EXPECT_EQ(Picker->Font()->Size(), 16);
}

// One tick of the button timer with the mouse away from any button ends the timer: its handle goes
// to zero and the service keeps none.
TEST_F(WindowMessagesAndTimers, HoverTickAwayFromTheButtonStopsTheHoverTimer) {
    FakeTimerService Timers;
    ScopedTimerService Use(Timers);
    Grid->StartButtonTimer();
    ASSERT_NE(Grid->ButtonTimerHandle(), 0u);
    // Moves the real mouse to client point (5,5), which the test takes to be away from any cell
    // button.
    QCursor::setPos(Grid->Widget()->mapToGlobal(QPoint(5, 5)));
    // Advancing exactly one period of 50 ms makes the timer tick once.
    Timers.Advance(50);
    EXPECT_EQ(Grid->ButtonTimerHandle(), 0u);
    EXPECT_EQ(Timers.Count(), 0);
}

TEST_F(WindowMessagesAndTimers, DefaultButtonsFollowTheButtonSizeUnlessTheProgramMadeThem) {
    TgxCustomButton* Normal = Grid->GridCellButton(1, btNormal);
    ASSERT_NE(Normal, nullptr);
    // Stock normal and combo buttons take a new default width straight away.
    Grid->SetDefaultButtonWidth(Grid->DefaultButtonWidth() + 7);
    EXPECT_EQ(Grid->GridCellButton(1, btNormal)->GetWidth(), Grid->DefaultButtonWidth());
    EXPECT_EQ(Grid->GridCellButton(1, btCombo)->GetWidth(), Grid->DefaultButtonWidth());
    TBitmap Picture;
    Picture.SetSize(8, 8);
    // Buttons the program made keep their own 31 by 19 and 29 wide when the default width grows
    // again by 3.
    Grid->CreateDefaultButton(&Picture, clWhite, 31, 19);
    Grid->CreateDefaultCombo(&Picture, clWhite, 29, 18);
    Grid->SetDefaultButtonWidth(Grid->DefaultButtonWidth() + 3);
    EXPECT_EQ(Grid->GridCellButton(1, btNormal)->GetWidth(), 31);
    EXPECT_EQ(Grid->GridCellButton(1, btNormal)->GetHeight(), 19);
    EXPECT_EQ(Grid->GridCellButton(1, btCombo)->GetWidth(), 29);
    // Only the normal button is dropped; it comes back as stock at the grid's current default
    // width.
    Grid->DestroyDefaultButton();
    EXPECT_EQ(Grid->GridCellButton(1, btNormal)->GetWidth(), Grid->DefaultButtonWidth());
    Grid->SetSpinButtonWidth(Grid->SpinButtonWidth() + 4);
    EXPECT_EQ(Grid->GridCellButton(1, btVertSpin)->GetWidth(), Grid->SpinButtonWidth());
}

TEST_F(WindowMessagesAndTimers, CopyAndPasteMessagesGoToTheCurrentCell) {
    // WM_COPY takes the current cell's value to the clipboard, and WM_PASTE puts it into the cell
    // the current cell has moved to, (3, 3).
    Grid->SetCellValue(2, 2, "alpha");
    Grid->SetCurrentCell(2, 2);
    Grid->Perform(WM_COPY);
    EXPECT_EQ(Clipboard()->AsText(), "alpha");
    Grid->SetCurrentCell(3, 3);
    Grid->Perform(WM_PASTE);
    EXPECT_EQ(Grid->GetCellValue(3, 3).AsString(), "alpha");
}

TEST_F(WindowMessagesAndTimers, HiddenOnRequestTheEditorStaysHiddenOnFocus) {
    Grid->SetGridMode(gmEdit);
    Grid->SetCurrentCell(1, 1);
    Grid->ShowEditor();
    ASSERT_TRUE(Grid->ControlDisplayed());
    Grid->HideGridControl(true);
    EXPECT_FALSE(Grid->ControlDisplayed());
    // A control hidden on request must stay hidden when the grid gets WM_SETFOCUS.
    Grid->Perform(WM_SETFOCUS);
    EXPECT_FALSE(Grid->ControlDisplayed());
}

TEST_F(WindowMessagesAndTimers, CurrentCellInViewAndControlActive) {
    Grid->SetGridRowCount(60);
    Grid->SetCurrentCell(1, 1);
    EXPECT_TRUE(Grid->CurrentCellInView());
    Grid->SetGridMode(gmEdit);
    EXPECT_TRUE(Grid->GridControlActive());
    // roOn makes the cell read-only and roDefault returns it to the column's and row's setting; in
    // gmBrowse the control is inactive even on an editable cell.
    Grid->SetCellReadOnly(1, 1, roOn);
    EXPECT_FALSE(Grid->GridControlActive());
    Grid->SetGridMode(gmBrowse);
    Grid->SetCellReadOnly(1, 1, roDefault);
    EXPECT_FALSE(Grid->GridControlActive());
    // Twentieth row at the top scrolls row 1 out, so the current cell is no longer in view.
    Grid->SetTopLeft(1, 20);
    EXPECT_FALSE(Grid->CurrentCellInView());
}

}  // namespace

// Window messages around the in-place control: a grid shown in edit mode
// brings its control up with the first paint, a scroll closes an open
// list first, and the size event keeps quiet while the grid loads.
namespace {

class WindowMessagesInPlaceControl : public DropDownFixture {};

// In edit mode the in-place control must be visible and counted as displayed once the grid has
// focus and has painted.
TEST_F(WindowMessagesInPlaceControl, EditModeGridShowsItsControlOnceItHasPainted) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(5);
    Grid->SetGridMode(gmEdit);
    Grid->SetFocus();
    QApplication::processEvents();
    Grid->Repaint();
    QApplication::processEvents();
    TWinControl* Control = Editor();
    ASSERT_NE(Control, nullptr);
    EXPECT_TRUE(Control->Visible());
    EXPECT_TRUE(Grid->ControlDisplayed());
}

// Rows added while painting was off leave the scroll range to the next
// paint; a paint that fails still brings the bar up to date.
TEST_F(WindowMessagesInPlaceControl, ScrollRangePutOffUntilPaintIsSetEvenWhenPaintingFails) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(2);
    QApplication::processEvents();
    int Failures = 0;
    // Counts each exception the application's handler receives, so the exception thrown from
    // OnPaint is seen by the test.
    Application->OnException = [&](TObject*, const Exception&) { ++Failures; };
    Grid->OnPaint = [&](TObject*) { throw Exception("paint failed"); };
    Grid->SetEnablePaint(false);
    // Rows added with painting off; the scroll range is left for the paint that follows the next
    // SetEnablePaint(true).
    Grid->SetGridRowCount(200);
    Grid->SetEnablePaint(true);
    Grid->Invalidate();
    QApplication::processEvents();
    // Both handlers capture locals by reference, so they are cleared before the test ends and no
    // later paint or exception reaches them.
    Grid->OnPaint = nullptr;
    Application->OnException = nullptr;
    EXPECT_GE(Failures, 1);
    int Min = 0, Max = 0;
    GetScrollRange(Grid, SB_VERT, Min, Max);
    // A range wider than a single value shows the bar took the 200 rows even though every paint
    // threw.
    EXPECT_GT(Max, Min);
}

// One scroll message and the code sent with it, shared by the loops of the tests below.
struct ScrollCase {
    unsigned Msg;
    int Code;
};

// Each round opens the drop-down with F4 on cell (1, 1), sends one scroll message and requires the
// list closed; SB_ENDSCROLL counts too.
TEST_F(WindowMessagesInPlaceControl, AnyScrollMessageClosesTheOpenList) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(40);
    GiveColumnList(1, {"alpha", "beta", "gamma"});
    for (const ScrollCase C : {ScrollCase{WM_VSCROLL, SB_LINEDOWN}, ScrollCase{WM_VSCROLL, SB_LINEUP},
                               ScrollCase{WM_HSCROLL, SB_LINELEFT},
                               ScrollCase{WM_VSCROLL, SB_ENDSCROLL}}) {
        SCOPED_TRACE(testing::Message() << "msg " << C.Msg << " code " << C.Code);
        // Puts the first non-fixed row back at the top, so each round starts from the same view
        // whatever the previous message scrolled.
        Grid->SetTopRow(Grid->FixedRows());
        Grid->SetFocus();
        GoTo(1, 1);
        Key(Qt::Key_F4);
        QApplication::processEvents();
        ASSERT_TRUE(Grid->DropDownVisible());
        Grid->Perform(C.Msg, static_cast<WPARAM>(C.Code), 0);
        QApplication::processEvents();
        EXPECT_FALSE(Grid->DropDownVisible());
    }
}

// The end of a scroll brings the window up to date at once; the vertical
// handler does so after every scroll message.
TEST_F(WindowMessagesInPlaceControl, ScrollMessagesPaintWhatIsDueAtOnce) {
    Grid->SetGridColCount(20);
    Grid->SetGridRowCount(40);
    QApplication::processEvents();
    int Painted = 0;
    Grid->OnPaint = [&](TObject*) { ++Painted; };
    for (const ScrollCase C : {ScrollCase{WM_VSCROLL, SB_ENDSCROLL}, ScrollCase{WM_HSCROLL, SB_ENDSCROLL},
                               ScrollCase{WM_VSCROLL, SB_LINEDOWN}, ScrollCase{WM_VSCROLL, SB_LINEUP}}) {
        SCOPED_TRACE(testing::Message() << "msg " << C.Msg << " code " << C.Code);
        // Pending paints are flushed and the counter cleared before each round, so only a paint
        // made inside Perform is counted.
        QApplication::processEvents();
        Painted = 0;
        Grid->Invalidate();
        Grid->Perform(C.Msg, static_cast<WPARAM>(C.Code), 0);
        // Checked with no event processing after Perform, so the paint must have happened inside
        // the message handler itself.
        EXPECT_GE(Painted, 1);
    }
}

TEST_F(WindowMessagesInPlaceControl, SizeEventWaitsUntilTheGridHasLoaded) {
    // Replaces the fixture's grid with a grid that can be put into loading, on the same form.
    TLoadingGrid* G = TLoadingGrid::Replace(Grid, Form, 3, 5);
    QApplication::processEvents();
    int Resized = 0;
    G->OnResize = [&](TObject*) { ++Resized; };
    G->BeginLoad();
    G->SetBounds(0, 0, 300, 200);
    QApplication::processEvents();
    // No OnResize while loading; after Loaded() one resize raises exactly one.
    EXPECT_EQ(Resized, 0);
    G->Loaded();
    G->SetBounds(0, 0, 320, 220);
    QApplication::processEvents();
    EXPECT_EQ(Resized, 1);
}

} // namespace

// The grid as a window: its answers to the messages it handles itself, and
// its button and spin timers, run on the test's timer service.
namespace {

class GridMessages : public ShownGridFixture {
protected:
    // The fake service is installed before the grid is shown, so any timer the grid starts while
    // showing runs on it.
    void SetUp() override {
        Service = std::make_unique<FakeTimerService>();
        Installed = std::make_unique<ScopedTimerService>(*Service);
        ShowGrid(3, 3);
        Grid->SetFocus();
    }
    void TearDown() override {
        // The grid's timers go with it, before their service.
        ShownGridFixture::TearDown();
        Installed.reset();
    }
    // Held by unique_ptr so TearDown can drop the installation at a chosen point, after the base
    // teardown has taken the grid.
    std::unique_ptr<FakeTimerService> Service;
    std::unique_ptr<ScopedTimerService> Installed;
};

// Traced: NextTickIn answers -1 with nothing scheduled. The first start arms 500 ms, and two more
// starts with true or false keep the same handle and one extra timer. The first check switches to
// 80 without adding a timer, and the second leaves the repeat handle and 80 as they are.
TEST_F(GridMessages, TheSpinTimerStartsOnceAndSwitchesToTheRepeatPeriodOnce) {
    Grid->SetGridMode(gmBrowse);
    const int Others = Service->Count();
    ASSERT_EQ(Service->NextTickIn(), -1);
    Grid->StartSpinTimer(true);
    const unsigned First = Grid->SpinTimerHandle();
    ASSERT_NE(First, 0u);
    EXPECT_EQ(Service->NextTickIn(), 500);
    Grid->StartSpinTimer(true);
    Grid->StartSpinTimer(false);
    EXPECT_EQ(Grid->SpinTimerHandle(), First);
    EXPECT_EQ(Service->Count(), Others + 1);
    EXPECT_EQ(Service->NextTickIn(), 500);
    Grid->CheckRestartSpinTimer();
    EXPECT_EQ(Service->Count(), Others + 1);
    EXPECT_EQ(Service->NextTickIn(), 80);
    const unsigned Repeat = Grid->SpinTimerHandle();
    Grid->CheckRestartSpinTimer();
    EXPECT_EQ(Grid->SpinTimerHandle(), Repeat);
    EXPECT_EQ(Service->NextTickIn(), 80);
    unsigned Handle = Grid->SpinTimerHandle();
    EXPECT_TRUE(Grid->StopTimer(Handle));
    EXPECT_EQ(Handle, 0u);
    EXPECT_FALSE(Grid->StopTimer(Handle));
}

// Starts at 50 ms; a start after 20 ms keeps the same handle with 30 ms left, and deleting the
// form leaves the service with no timers.
TEST_F(GridMessages, TheButtonTimerRunsAt50msAndEndsWithTheGrid) {
    Grid->StartButtonTimer();
    const unsigned Handle = Grid->ButtonTimerHandle();
    ASSERT_NE(Handle, 0u);
    EXPECT_EQ(Service->NextTickIn(), 50);
    Service->Advance(20);
    Grid->StartButtonTimer();
    EXPECT_EQ(Grid->ButtonTimerHandle(), Handle);
    EXPECT_EQ(Service->NextTickIn(), 30);
    delete Form;
    Form = nullptr;
    EXPECT_EQ(Service->Count(), 0);
}

// Held down, a spin button repeats: first after the start delay, then at
// the repeat delay.
TEST_F(GridMessages, AHeldSpinButtonRepeatsOnTheSpinTimer) {
    TgxCol* Col = Grid->GridCols()->GetCol(2);
    Col->SetButtonType(btVertSpin);
    std::vector<std::int64_t> Repeats;
    // Records the fake clock's elapsed time at each spin step, so the gaps between steps can be
    // checked.
    Grid->OnSpinRepeat = [&](TObject*, int, const Variant&, int, TgxSpinButton) {
        Repeats.push_back(Service->Elapsed());
    };
    // Paints first, so the spin button in column 2 is laid out before the press is aimed at it.
    Grid->Update();
    const TRect R = Grid->CellRect(2, 1);
    // Three pixels in from the cell's right edge and two below its top, inside the spin button at
    // the right of the cell.
    const int X = R.Right - 3, Y = R.Top + 2;
    Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(X, Y));
    const std::int64_t Down = Service->Elapsed();
    // The press is the first step.
    ASSERT_EQ(Repeats.size(), 1u);
    Service->Advance(499);
    EXPECT_EQ(Repeats.size(), 1u);
    // Together with the earlier 499 ms this makes 740 ms, so steps fall at 500, 580, 660 and 740,
    // four more after the press.
    Service->Advance(1 + 80 * 3);
    ASSERT_EQ(Repeats.size(), 5u);
    EXPECT_EQ(Repeats[1] - Down, 500);
    EXPECT_EQ(Repeats[2] - Repeats[1], 80);
    EXPECT_EQ(Repeats[4] - Repeats[3], 80);
    // The release stops the spin timer: a further 1000 ms adds no step and leaves the handle at
    // zero.
    Grid->Perform(WM_LBUTTONUP, 0, PointToLParam(X, Y));
    const auto Count = Repeats.size();
    Service->Advance(1000);
    EXPECT_EQ(Repeats.size(), Count);
    EXPECT_EQ(Grid->SpinTimerHandle(), 0u);
}

TEST_F(GridMessages, TheGridAsksForTabOnlyWhileEditingWithWantTabsAndNoCtrl) {
    // Re-queries each time, so every check sees the grid's current state.
    const auto Code = [&] { return static_cast<int>(Grid->Perform(WM_GETDLGCODE)); };
    EXPECT_TRUE(Code() & DLGC_WANTCHARS);
    EXPECT_TRUE(Code() & DLGC_WANTTAB);
    Grid->SetWantTabs(false);
    EXPECT_TRUE(Code() & DLGC_WANTCHARS);
    EXPECT_FALSE(Code() & DLGC_WANTTAB);
    Grid->SetWantTabs(true);
    // Qt turns round the modifier of a modifier key's own event: the press
    // of Ctrl comes without it and leaves it held.
    QKeyEvent CtrlDown(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(Grid->ClientWidget(), &CtrlDown);
    EXPECT_FALSE(Code() & DLGC_WANTTAB);
    QKeyEvent CtrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(Grid->ClientWidget(), &CtrlUp);
    EXPECT_TRUE(Code() & DLGC_WANTTAB);
    Grid->SetGridMode(gmBrowse);
    Grid->SetAlwaysShowFocus(false);
    // Conditional because with AlwaysShowFocus off the focus rectangle may or may not be active;
    // only when it is not must Tab be left alone.
    if (!Grid->FocusRectActive()) EXPECT_FALSE(Code() & DLGC_WANTTAB);
}

TEST_F(GridMessages, ALineLeftAtTheLeftEdgeLeavesTheEditorAlone) {
    Grid->SetGridColCount(12);
    ASSERT_TRUE(Grid->GridControl()->GetVisible());
    int Hidden = 0;
    Grid->OnHideEditor = [&](TObject*, int, int) { ++Hidden; };
    // MakeWParam puts the scroll code in the low word and the position, unused here, in the high
    // word.
    Grid->Perform(WM_HSCROLL, MakeWParam(SB_LINELEFT, 0), 0);
    EXPECT_TRUE(Grid->GridControl()->GetVisible());
    // OnHideEditor must not fire: a line left with LeftCol already 1 does not hide the editor even
    // for a moment.
    EXPECT_EQ(Hidden, 0);
    EXPECT_EQ(Grid->LeftCol(), 1);
    Grid->Perform(WM_HSCROLL, MakeWParam(SB_LINERIGHT, 0), 0);
    Grid->Perform(WM_HSCROLL, MakeWParam(SB_ENDSCROLL, 0), 0);
    EXPECT_EQ(Grid->LeftCol(), 2);
}

TEST_F(GridMessages, EraseBackgroundLeavesThePixelsAlone) {
    Grid->Update();
    const TRect R = Grid->CellRect(2, 2);
    // Marks one pixel inside cell (2, 2); it must survive WM_ERASEBKGND unchanged.
    Grid->Canvas()->SetPixels(R.Left + 1, R.Top + 1, clFuchsia);
    Grid->Perform(WM_ERASEBKGND, 0, 0);
    EXPECT_EQ(Grid->Canvas()->Pixels(R.Left + 1, R.Top + 1), clFuchsia);
}

TEST_F(GridMessages, AtDesignTimeAColumnBorderIsTheGridsToResize) {
    Grid->SetInDesignMode(true);
    Grid->Update();
    const TRect R = Grid->CellRect(1, 0);
    const auto Hit = [&](int X, int Y) {
        return Grid->Perform(CM_DESIGNHITTEST, 0, PointToLParam(X, Y));
    };
    // On column 1's border in the heading row the grid keeps the mouse; in the middle of the
    // column at row 2 the designer gets it.
    EXPECT_NE(Hit(R.Right, R.Top + 3), 0);
    EXPECT_EQ(Hit((R.Left + R.Right) / 2, Grid->CellRect(1, 2).Top + 3), 0);
}

TEST_F(GridMessages, TheEditorsTakeTheGridsCursor) {
    // The grid's cursor must reach both the text and the check in-place controls and the windows
    // they wrap.
    Grid->SetCursor(crHandPoint);
    // Both the in-place control and the window it wraps.
    for (TgxControlType Type : {ctText, ctCheck}) {
        EXPECT_EQ(Grid->GridCellControl(Type)->GetCursor(), crHandPoint) << int(Type);
        EXPECT_EQ(Grid->GridCellControl(Type)->Control()->Cursor(), crHandPoint) << int(Type);
    }
}

TEST_F(GridMessages, ClipboardMessagesGoToTheCurrentCell) {
    Grid->SetStoreData(true);
    Grid->SetCellValue(1, 1, Variant("copied"));
    // Back on the cell, its editor holds the whole value selected.
    Grid->SetCurrentCell(2, 1);
    Grid->SetCurrentCell(1, 1);
    Clipboard()->SetAsText("");
    Grid->Perform(WM_COPY);
    EXPECT_EQ(Clipboard()->AsText(), "copied");
}

} // namespace

namespace {

// The width of the button at the right of a cell: the run of pixels, the
// nearest to the cell's right edge, that differ from the cell's colour.
int ButtonWidth(TgxGrid& G, int DisplayCol, int DisplayRow) {
    const TRect R = G.CellRect(DisplayCol, DisplayRow);
    const int Y = (R.Top + R.Bottom) / 2;
    // The cell's colour is sampled near its top-left corner, away from the button at its right.
    const TColor Cell = G.Canvas()->Pixels(R.Left + 2, R.Top + 1);
    int Right = R.Right - 1;
    while (Right > R.Left && G.Canvas()->Pixels(Right, Y) == Cell)
        --Right;
    int Left = Right;
    while (Left > R.Left && G.Canvas()->Pixels(Left, Y) != Cell)
        --Left;
    return Right - Left;
}

TEST_F(GridMessages, ANewButtonSizeRedrawsTheButtonsAtThatSize) {
    Grid->SetGridColCount(2);
    Grid->SetColWidths(1, 80);
    Grid->GridCols()->GetCol(1)->SetColor(clWhite);
    Grid->GridCols()->GetCol(1)->SetButtonType(btNormal);
    // With AlwaysShowEditor off the grid paints the cell and its button itself, so the button can
    // be measured on the canvas.
    Grid->SetAlwaysShowEditor(false);
    Grid->SetCurrentCell(1, 2);
    Grid->Invalidate();
    Grid->Update();
    const int Before = ButtonWidth(*Grid, 1, 2);
    EXPECT_GT(Before, 5);
    Grid->SetDefaultButtonWidth(Grid->DefaultButtonWidth() + 10);
    Grid->Update();
    // Exact: a default width 10 larger must show as a button 10 pixels wider in the painted cell.
    EXPECT_EQ(ButtonWidth(*Grid, 1, 2), Before + 10);
}

} // namespace

namespace {

TEST_F(GridMessages, TheFocusBringsTheEditorBack) {
    ASSERT_TRUE(Grid->GridControl()->GetVisible());
    // Made invisible directly, not hidden on request, so WM_SETFOCUS must bring the control back.
    Grid->GridControl()->SetVisible(false);
    Grid->Perform(WM_SETFOCUS);
    EXPECT_TRUE(Grid->GridControl()->GetVisible());
}

} // namespace

namespace {

TEST_F(GridMessages, LosingTheFocusTakesTheFocusColourAway) {
    Grid->SetGridMode(gmBrowse);
    Grid->SetFocusColor(clRed);
    Grid->SetCurrentCell(2, 2);
    Grid->SetFocus();
    Grid->Invalidate();
    Grid->Update();
    const TRect R = Grid->CellRect(2, 2);
    // Counts red pixels across the whole cell rectangle, right and bottom edges excluded.
    auto Red = [&] {
        int N = 0;
        for (int X = R.Left; X < R.Right; ++X)
            for (int Y = R.Top; Y < R.Bottom; ++Y)
                if (Grid->Canvas()->Pixels(X, Y) == clRed) ++N;
        return N;
    };
    ASSERT_GT(Red(), 0);
    // A second grid on the same form takes the focus, so the first must redraw its current cell
    // without the red focus colour.
    auto* Other = new TgxGrid(Form);
    Other->SetParent(Form);
    Other->SetBounds(0, 310, 200, 80);
    Other->SetFocus();
    Grid->Update();
    EXPECT_EQ(Red(), 0);
}

} // namespace

namespace {

// Timers live on the window: a grid without one runs none.
} // namespace

// The grid's own window messages, its button and spin timers and the
// hiding of the in-place control around them, driven through messages
// sent to a shown grid and timers on the fake timer service.
namespace {

// A grid that can be put into the form designer's hands.
class TDesignableGrid : public TgxGrid {
public:
    using TComponent::SetDesigning;
    using TgxGrid::TgxGrid;
};

// Fixture whose DesignGrid adds a second, design-mode grid owned by the form, so it goes with the
// form.
class GridWindowMessages : public GridEditFixture {
protected:
    // A second grid beside the first, in design mode.
    TDesignableGrid* DesignGrid() {
        // The grid is created, parented and sized before SetDesigning(true); processEvents then
        // lets it lay out before it is used.
        auto* G = new TDesignableGrid(Form);
        G->SetParent(Form);
        G->SetBounds(0, 0, 420, 300);
        G->SetGridRowCount(5);
        G->SetDesigning(true);
        QApplication::processEvents();
        return G;
    }
    bool EditorVisible() {
        // Null-checked first, so a grid with no in-place control yet answers false.
        return Grid->GridControl() != nullptr && Grid->GridControl()->GetVisible();
    }
};

// The timers run on the fake service: their periods are what is asked,
// a running timer is not restarted, and the spin timer moves from the start
// period to the repeat period once.
TEST_F(GridWindowMessages, TimersKeepTheirPeriodsAndAreNotRestartedWhileRunning) {
    FakeTimerService Service;
    ScopedTimerService Installed(Service);
    const int Before = Service.Count();

    Grid->StartButtonTimer();
    EXPECT_NE(Grid->ButtonTimerHandle(), 0u);
    EXPECT_EQ(Service.Count(), Before + 1);
    EXPECT_EQ(Service.NextTickIn(), 50);
    Service.Advance(20);
    Grid->StartButtonTimer(); // running: left alone
    EXPECT_EQ(Service.Count(), Before + 1);
    EXPECT_EQ(Service.NextTickIn(), 30);

    unsigned Button = Grid->ButtonTimerHandle();
    EXPECT_TRUE(Grid->StopTimer(Button));
    EXPECT_EQ(Button, 0u);
    EXPECT_FALSE(Grid->StopTimer(Button));

    // The button timer was stopped just above, so the spin timer alone brings the count back to
    // one over Before.
    Grid->StartSpinTimer(true);
    EXPECT_EQ(Service.Count(), Before + 1);
    EXPECT_EQ(Service.NextTickIn(), Grid->SpinStartDelay());
    Service.Advance(100);
    Grid->StartSpinTimer(false); // running: nothing happens
    EXPECT_EQ(Service.NextTickIn(), Grid->SpinStartDelay() - 100);
    Grid->CheckRestartSpinTimer();
    EXPECT_EQ(Service.NextTickIn(), Grid->SpinRepeatDelay());
    Service.Advance(10);
    Grid->CheckRestartSpinTimer(); // only once
    EXPECT_EQ(Service.NextTickIn(), Grid->SpinRepeatDelay() - 10);
    unsigned Spin = Grid->SpinTimerHandle();
    EXPECT_TRUE(Grid->StopTimer(Spin));
    // With both timers stopped, the service is back to the count it had before the test.
    EXPECT_EQ(Service.Count(), Before);
}

TEST_F(GridWindowMessages, DestroyingTheGridStopsItsButtonTimer) {
    FakeTimerService Service;
    ScopedTimerService Installed(Service);
    const int Before = Service.Count();
    Grid->StartButtonTimer();
    ASSERT_EQ(Service.Count(), Before + 1);
    delete Grid;
    // Cleared after the delete, so the fixture does not use the freed grid.
    Grid = nullptr;
    EXPECT_EQ(Service.Count(), Before);
    Service.Advance(200); // no tick reaches the freed grid
}

// A grid without a window keeps no timer behind when it goes.
TEST_F(GridWindowMessages, AWindowlessGridLeavesNoTimerBehind) {
    FakeTimerService Service;
    ScopedTimerService Installed(Service);
    const int Before = Service.Count();
    {
        // Built inside its own scope so that its destruction happens before the final count; it
        // has no parent and so no window.
        TgxGrid Loose(nullptr);
        Loose.StartButtonTimer();
        Loose.StartSpinTimer(true);
        EXPECT_EQ(Service.Count(), Before) << "no window, no timer";
        unsigned Spin = Loose.SpinTimerHandle();
        Loose.StopTimer(Spin);
        // No timer was started, so the handle is zero and StopTimer leaves it so.
        EXPECT_EQ(Spin, 0u);
    }
    EXPECT_EQ(Service.Count(), Before);
    Service.Advance(1000);
}

TEST_F(GridWindowMessages, TimerTicksArriveAsWindowMessagesWithoutHarm) {
    FakeTimerService Service;
    ScopedTimerService Installed(Service);
    Grid->StartButtonTimer();
    Grid->StartSpinTimer(true);
    // 600 ms passes the spin start delay and several button periods, so both timers tick through
    // the fake service first.
    Service.Advance(600);
    Grid->Perform(WM_TIMER, 1, 0);
    Grid->Perform(WM_TIMER, 2, 0);
    unsigned B = Grid->ButtonTimerHandle(), S = Grid->SpinTimerHandle();
    // Both handles are stopped at the end so no timer outlives the test; a zero handle only makes
    // StopTimer answer false.
    Grid->StopTimer(B);
    Grid->StopTimer(S);
}

// WM_GETDLGCODE: characters always; Tab only with editing or a focus
// rectangle and WantTabs on.
TEST_F(GridWindowMessages, DialogCodeAsksForTabOnlyWhenEditingAndWantTabs) {
    // Mode, WantTabs and whether DLGC_WANTTAB is expected, all with no modifier held.
    struct TCase {
        TgxGridMode Mode;
        bool WantTabs;
        bool Tab;
    } Cases[] = {
        {gmEdit, true, true},
        {gmEdit, false, false},
        {gmEditInsert, true, true},
    };
    for (const auto& C : Cases) {
        Grid->SetGridMode(C.Mode);
        Grid->SetWantTabs(C.WantTabs);
        const LRESULT Code = Grid->Perform(WM_GETDLGCODE);
        EXPECT_TRUE(Code & DLGC_WANTCHARS) << int(C.Mode);
        EXPECT_EQ((Code & DLGC_WANTTAB) != 0, C.Tab) << int(C.Mode) << " " << C.WantTabs;
    }
}

// With Ctrl held the grid leaves Tab to the dialog.
TEST_F(GridWindowMessages, DialogCodeLeavesTabAloneWhileCtrlIsHeld) {
    std::vector<LRESULT> Codes;
    // The query runs inside the key handler, so the modifiers of the key being handled are in
    // force when it is answered.
    Grid->OnKeyDown = [&](TObject*, Word&, TShiftState) {
        Codes.push_back(Grid->Perform(WM_GETDLGCODE));
    };
    Grid->SetCurrentCell(1, 1);
    QApplication::processEvents();
    Press(Qt::Key_F2, Qt::ControlModifier);
    Press(Qt::Key_F2);
    // One query per key press: Ctrl+F2 first must leave Tab alone, and plain F2 second must ask
    // for it.
    ASSERT_EQ(Codes.size(), 2u);
    EXPECT_FALSE(Codes[0] & DLGC_WANTTAB);
    EXPECT_TRUE(Codes[1] & DLGC_WANTTAB);
}

TEST_F(GridWindowMessages, LineLeftAtTheLeftmostColumnKeepsTheEditor) {
    Grid->SetCurrentCell(1, 1);
    QApplication::processEvents();
    ASSERT_TRUE(EditorVisible());
    // Both bars get the left and page-left codes from the top-left cell, and the editor must stay
    // shown after each.
    for (unsigned Msg : {WM_HSCROLL, WM_VSCROLL}) {
        Grid->Perform(Msg, SB_LINELEFT, 0);
        EXPECT_TRUE(EditorVisible()) << Msg;
        Grid->Perform(Msg, SB_PAGELEFT, 0);
        EXPECT_TRUE(EditorVisible()) << Msg;
    }
}

TEST_F(GridWindowMessages, EraseBackgroundAtRunTimeLeavesThePixels) {
    Grid->Invalidate();
    Grid->Update();
    const TColor Before = Grid->Canvas()->Pixels(200, 150);
    const LRESULT R = Grid->Perform(WM_ERASEBKGND, 0, 0);
    // WM_ERASEBKGND answers nonzero, as handled, and the pixel sampled at (200, 150) stays as
    // painted.
    EXPECT_NE(R, 0);
    EXPECT_EQ(Grid->Canvas()->Pixels(200, 150), Before);
}

TEST_F(GridWindowMessages, DesignHitTestOverAColumnBorderIsHandled) {
    TDesignableGrid* G = DesignGrid();
    // One pixel left of column 1's right edge, in the heading row, still counts as its border.
    const int Border = G->CellRect(1, 0).Right - 1;
    const int HeadingY = G->CellRect(1, 0).Top + 2;
    EXPECT_NE(G->Perform(CM_DESIGNHITTEST, 0, PointToLParam(Border, HeadingY)), 0);
    const TRect Mid = G->CellRect(2, 2);
    EXPECT_EQ(G->Perform(CM_DESIGNHITTEST, 0,
                         PointToLParam((Mid.Left + Mid.Right) / 2, (Mid.Top + Mid.Bottom) / 2)),
              0);
}

// At design time the cursor over a column border is the split cursor and
// the mouse status follows, so the designer leaves the sizing to the grid.
TEST_F(GridWindowMessages, DesignCursorOverAColumnBorderSetsTheSizingStatus) {
    TDesignableGrid* G = DesignGrid();
    const TRect Heading = G->CellRect(1, 0);
    const TPoint Border = G->ClientToScreen(Point(Heading.Right - 1, Heading.Top + 2));
    G->Perform(WM_NCHITTEST, 0, PointToLParam(Border.X, Border.Y));
    G->Perform(WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(G->MouseStatus(), msColResize);
    const TRect Mid = G->CellRect(2, 2);
    const TPoint Inside = G->ClientToScreen(Point((Mid.Left + Mid.Right) / 2, Mid.Top + 3));
    G->Perform(WM_NCHITTEST, 0, PointToLParam(Inside.X, Inside.Y));
    G->Perform(WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(G->MouseStatus(), msNormal);
}

TEST_F(GridWindowMessages, ClipboardMessagesGoToTheCurrentCell) {
    Grid->SetCellValue(2, 3, Variant("plum"));
    Grid->SetCurrentCell(2, 3);
    QApplication::processEvents();
    Clipboard()->SetAsText("");
    Grid->Perform(WM_COPY);
    EXPECT_EQ(Clipboard()->AsText(), "plum");

    Clipboard()->SetAsText("pear");
    Grid->SetCurrentCell(3, 2);
    QApplication::processEvents();
    Grid->Perform(WM_PASTE);
    Grid->SetCurrentCell(1, 1); // leaves the cell, so the paste is stored
    QApplication::processEvents();
    EXPECT_EQ(Grid->GetCellValue(3, 2).AsString(), "pear");
}

TEST_F(GridWindowMessages, DialogCharClicksTheHeadingThatCarriesIt) {
    Grid->GetCol(Variant(2))->SetHeading("&Name");
    std::vector<int> Clicked;
    Grid->OnHeadingClick = [&](TObject*, int DataCol) { Clicked.push_back(DataCol); };
    // "&Name" makes 'n' the heading's key: the message answers 1 and OnHeadingClick gets data
    // column 2.
    EXPECT_EQ(Grid->Perform(CM_DIALOGCHAR, 'n', 0), 1);
    EXPECT_EQ(Clicked, std::vector<int>{2});
    // The letter in either case.
    EXPECT_EQ(Grid->Perform(CM_DIALOGCHAR, 'N', 0), 1);
    EXPECT_EQ(Clicked, (std::vector<int>{2, 2}));
    // A letter that marks no heading answers 0 and clicks nothing.
    EXPECT_EQ(Grid->Perform(CM_DIALOGCHAR, 'q', 0), 0);
    EXPECT_EQ(Clicked.size(), 2u);
    // A grid that cannot take the focus leaves the character alone.
    Grid->SetEnabled(false);
    EXPECT_EQ(Grid->Perform(CM_DIALOGCHAR, 'n', 0), 0);
    EXPECT_EQ(Clicked.size(), 2u);
    Grid->SetEnabled(true);
}

TEST_F(GridWindowMessages, HeadingFollowsTheParentFontWhileHeadingParentFontIsOn) {
    ASSERT_TRUE(Grid->HeadingParentFont());
    Form->Font()->SetSize(17);
    QApplication::processEvents();
    EXPECT_EQ(Grid->HeadingFont()->Size(), 17);
    // The message may carry the font to take.
    TFont Carried;
    Carried.SetSize(21);
    // wParam 1 with lParam pointing at a font: the heading takes that font's size, 21.
    Grid->Perform(CM_PARENTFONTCHANGED, 1, reinterpret_cast<LPARAM>(&Carried));
    EXPECT_EQ(Grid->HeadingFont()->Size(), 21);
    Grid->SetHeadingParentFont(false);
    Form->Font()->SetSize(9);
    QApplication::processEvents();
    // Once HeadingParentFont is off, a parent font of 9 leaves the heading at 21.
    EXPECT_EQ(Grid->HeadingFont()->Size(), 21);
}

// Columns and rows that make their fonts from the grid font follow a
// change of it.
TEST_F(GridWindowMessages, AutoFontColumnsAndRowsFollowTheGridFont) {
    TgxCol* Col = Grid->GetCol(Variant(2));
    Col->SetAutoCreateFont(true);
    // Row 3 makes its font from the grid font too, so a size of 15 must reach it as well as column
    // 2.
    Grid->SetRowAutoCreateFont(3, true);
    Grid->Font()->SetSize(15);
    QApplication::processEvents();
    ASSERT_NE(Col->GetFont(), nullptr);
    EXPECT_EQ(Col->GetFont()->Size(), 15);
    ASSERT_NE(Grid->GetRowFont(3), nullptr);
    EXPECT_EQ(Grid->GetRowFont(3)->Size(), 15);
}

TEST_F(GridWindowMessages, ResizeRaisesOnResizeOnce) {
    int Resized = 0;
    Grid->OnResize = [&](TObject*) { ++Resized; };
    // One bounds change raises OnResize exactly once.
    Grid->SetBounds(0, 0, 380, 280);
    QApplication::processEvents();
    EXPECT_EQ(Resized, 1);
}

// A control hidden on request stays hidden when the grid gets the focus
// back; CheckHideControl answers whether it was shown.
TEST_F(GridWindowMessages, ControlHiddenOnRequestStaysHiddenOnSetFocus) {
    Grid->SetCurrentCell(1, 1);
    QApplication::processEvents();
    ASSERT_TRUE(EditorVisible());
    // Hidden on request, so neither WM_SETFOCUS nor CheckHideControl may show it or report it as
    // shown.
    Grid->HideGridControl(false);
    EXPECT_FALSE(EditorVisible());
    EXPECT_FALSE(Grid->ControlDisplayed());
    Grid->Perform(WM_SETFOCUS);
    EXPECT_FALSE(EditorVisible());
    EXPECT_FALSE(Grid->CheckHideControl(false));
}

TEST_F(GridWindowMessages, ControlIsActiveOnlyForEditableCellsInEditModes) {
    Grid->SetCurrentCell(2, 2);
    QApplication::processEvents();
    // On an editable cell in the default mode the control is active; a read-only cell or gmBrowse
    // makes it inactive.
    EXPECT_TRUE(Grid->GridControlActive());
    EXPECT_TRUE(Grid->CanSetControl());
    Grid->SetCellReadOnly(2, 2, roOn);
    EXPECT_FALSE(Grid->GridControlActive());
    Grid->SetCellReadOnly(2, 2, roDefault);
    Grid->SetGridMode(gmBrowse);
    EXPECT_FALSE(Grid->GridControlActive());
    TDesignableGrid* G = DesignGrid();
    G->SetCurrentCell(1, 1);
    // The design-mode grid refuses the control even on a current cell.
    EXPECT_FALSE(G->CanSetControl());
}

TEST_F(GridWindowMessages, CurrentCellInViewFollowsScrolling) {
    Grid->SetGridRowCount(60);
    Grid->SetCurrentCell(1, 1);
    QApplication::processEvents();
    EXPECT_TRUE(Grid->CurrentCellInView());
    // Row 30 at the top scrolls row 1 out of view.
    Grid->SetTopRow(30);
    EXPECT_FALSE(Grid->CurrentCellInView());
}

// Hiding a control that has the focus hands the focus to the grid.
TEST_F(GridWindowMessages, HidingTheFocusedControlFocusesTheGrid) {
    Grid->SetCurrentCell(2, 2);
    QApplication::processEvents();
    ASSERT_TRUE(EditorVisible());
    Grid->GridControl()->Control()->SetFocus();
    QApplication::processEvents();
    // The ASSERT makes sure the control's own window holds the focus first, so the hand-over to
    // the grid can be seen.
    ASSERT_NE(QApplication::focusWidget(), Grid->Widget());
    Grid->HideGridControl(false);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Grid->Widget());
}

TEST_F(GridWindowMessages, EnterAndExitRunInsideTheirCounters) {
    std::vector<bool> Seen;
    // OnEnter must run with InSetFocus set, and OnExit with InDoExit set; afterwards both are
    // clear.
    Grid->OnEnter = [&](TObject*) { Seen.push_back(Grid->InSetFocus()); };
    Grid->OnExit = [&](TObject*) { Seen.push_back(Grid->InDoExit()); };
    auto* Box = new TgxGrid(Form);
    Box->SetParent(Form);
    Box->SetBounds(430, 0, 100, 100);
    Box->SetFocus();
    QApplication::processEvents();
    Grid->SetFocus();
    QApplication::processEvents();
    ASSERT_GE(Seen.size(), 2u);
    // Every recorded value must be true, whichever of the two events recorded it.
    for (bool B : Seen)
        EXPECT_TRUE(B);
    EXPECT_FALSE(Grid->InSetFocus());
    EXPECT_FALSE(Grid->InDoExit());
}

TEST_F(GridWindowMessages, InPlaceControlsTakeTheGridCursor) {
    Grid->SetCurrentCell(1, 1);
    QApplication::processEvents();
    Grid->SetCursor(crHandPoint);
    ASSERT_NE(Grid->GridControl(), nullptr);
    // The in-place control's window takes the grid's new cursor.
    EXPECT_EQ(Grid->GridControl()->Control()->Cursor(), crHandPoint);
}

// After a scroll ends the control is shown again over the current cell.
TEST_F(GridWindowMessages, EndScrollShowsTheControlOverTheCurrentCell) {
    Grid->SetGridRowCount(60);
    Grid->SetCurrentCell(2, 5);
    QApplication::processEvents();
    ASSERT_TRUE(EditorVisible());
    Grid->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    Grid->Perform(WM_VSCROLL, SB_ENDSCROLL, 0);
    QApplication::processEvents();
    // A line down from top row 1 makes row 2 the top; the current cell (2, 5) stays in view.
    EXPECT_EQ(Grid->TopRow(), 2);
    ASSERT_TRUE(EditorVisible());
    const TRect Cell = Grid->CellRect(2, 5);
    const TRect Box = Grid->GridControl()->Control()->BoundsRect();
    // The control's top must fall inside cell (2, 5)'s vertical span, so it moved with its cell.
    EXPECT_TRUE(Box.Top >= Cell.Top && Box.Top < Cell.Bottom)
        << Box.Top << " not in " << Cell.Top << ".." << Cell.Bottom;
}

// A program may give the grid default normal and combo buttons of its
// own; those keep their picture and size when the default button size
// changes, while the stock ones follow it.
TEST_F(GridWindowMessages, OwnDefaultButtonsKeepTheirSizeWhenTheDefaultSizeChanges) {
    TBitmap Face;
    Face.SetSize(7, 5);
    Grid->CreateDefaultButton(&Face, clRed, 15, 12);
    TgxCustomButton* Normal = Grid->GridCellButton(1, btNormal);
    ASSERT_NE(Normal, nullptr);
    // Program-made buttons report IsDefault false and keep the face's width of 7, the transparent
    // colour and their own 15 by 12.
    EXPECT_FALSE(Normal->IsDefault());
    EXPECT_EQ(Normal->GetWidth(), 15);
    EXPECT_EQ(Normal->GetHeight(), 12);
    EXPECT_EQ(Normal->GetTransparentColor(), clRed);
    EXPECT_EQ(Normal->GetBitmap()->Width(), 7);

    Grid->CreateDefaultCombo(&Face, clBlue, 14, 11);
    TgxCustomButton* Combo = Grid->GridCellButton(1, btCombo);
    EXPECT_EQ(Combo->GetWidth(), 14);
    EXPECT_FALSE(Combo->IsDefault());

    Grid->SetDefaultButtonWidth(20);
    EXPECT_EQ(Grid->GridCellButton(1, btNormal)->GetWidth(), 15);
    EXPECT_EQ(Grid->GridCellButton(1, btCombo)->GetWidth(), 14);
    // The date-time button, still stock, takes the new width of 20 while the program-made ones
    // keep theirs.
    EXPECT_EQ(Grid->GridCellButton(1, btDateTimeDropDown)->GetWidth(), 20);

    // Dropped, the stock buttons come back at the grid's size.
    Grid->DestroyDefaultButton();
    Grid->DestroyDefaultCombo();
    // Dropped, the normal button is stock again and reports IsDefault true.
    EXPECT_TRUE(Grid->GridCellButton(1, btNormal)->IsDefault());
    EXPECT_EQ(Grid->GridCellButton(1, btNormal)->GetWidth(), 20);
    EXPECT_EQ(Grid->GridCellButton(1, btCombo)->GetWidth(), 20);
}

} // namespace
