// The drop-down and editing services of the grid view that the model relies
// on, probed through a shown grid, real keys and the public calls.
#include "DropDownFixture.h"
#include "StubDateTimeDef.h"

#include "grid/view/DateTimeDropDownCalendar.h"
#include "grid/view/DropDownForm.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TimerService.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace grid;

namespace {

// Fixture that adds an event log on top of DropDownFixture. Watch records each combo init,
// drop-down and roll-up as "init c,r", "drop c,r" and "up c,r", so a test can compare the whole
// sequence, in order, as one vector.
class ViewDropDownServicesTest : public DropDownFixture {
protected:
    void Log(const char* what) { Events.push_back(what); }
    // Call Watch before the drop-down under test, because events raised before it are not
    // recorded.
    void Watch() {
        Grid->OnComboInit = [this](TObject*, TgxComboGrid*, int c, int r) {
            Events.push_back("init " + std::to_string(c) + "," + std::to_string(r));
        };
        Grid->OnComboDropDown = [this](TObject*, TgxComboGrid*, int c, int r) {
            Events.push_back("drop " + std::to_string(c) + "," + std::to_string(r));
        };
        Grid->OnComboRollUp = [this](TObject*, TgxComboGrid*, int c, int r) {
            Events.push_back("up " + std::to_string(c) + "," + std::to_string(r));
        };
    }
    // Kept in the order the events are raised. Tests clear it between phases so that each check
    // sees only its own steps.
    std::vector<std::string> Events;
};

// The combo form is made on first request and owned by the grid. It starts hidden and disabled.
// Its list grid runs in list-box mode with heading and row bar off, and takes the grid's colour,
// font and selection colour.
TEST_F(ViewDropDownServicesTest, TheComboFormAndListAreSetUpFromTheGrid) {
    TgxDropDownForm* form = Grid->GetComboForm();
    ASSERT_NE(form, nullptr);
    // A second call must return the same pointer; making a new form on each call would fail here.
    EXPECT_EQ(Grid->GetComboForm(), form) << "made once";
    EXPECT_EQ(form->Owner(), Grid);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Enabled());
    EXPECT_EQ(form->Left(), Grid->Left());
    EXPECT_EQ(form->Font()->Name(), Grid->Font()->Name());

    TgxComboGrid* list = Grid->GetCombo()->GetGrid();
    EXPECT_FALSE(list->GetHeadingOn());
    EXPECT_FALSE(list->GetRowBarOn());
    EXPECT_EQ(list->GridMode(), gmListBox);
    EXPECT_EQ(list->GetHeadingHeight(), 15);
    EXPECT_EQ(list->GetRowBarWidth(), 14);
    EXPECT_EQ(list->Color(), Grid->Color());
    EXPECT_EQ(list->Font()->Name(), Grid->Font()->Name());
    EXPECT_EQ(list->SelectionColor(), Grid->SelectionColor());
}

// F4 drops the list at the current cell (2,3) and Escape rolls it up. Afterwards ComboDataCol is
// back to -1 and the search value is empty. TurnComboOff returning false shows that a second close
// finds nothing open.
TEST_F(ViewDropDownServicesTest, DropAndRollUpReportTheDroppedCellOnce) {
    GiveColumnList(2, {"alpha", "beta", "gamma"});
    Grid->GetCol(2)->SetWidth(90);
    Watch();
    GoTo(2, 3);
    Key(Qt::Key_F4);
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(Grid->ComboDataCol(), 2);
    EXPECT_EQ(Grid->ComboDataRow(), 3);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(Grid->ComboDataCol(), -1);
    EXPECT_EQ(Grid->ComboSearchValue(), "");
    EXPECT_FALSE(Grid->TurnComboOff(false, false)) << "nothing left to close";
    // The init, drop, up order is checked as one vector, so a repeated, missing or reordered event
    // fails.
    EXPECT_EQ(Events, (std::vector<std::string>{"init 2,3", "drop 2,3", "up 2,3"}));

    // Another cell makes the next drop-down set the list up again.
    Events.clear();
    // A different cell raises init again, now naming row 1 instead of row 3.
    GoTo(2, 1);
    Key(Qt::Key_F4);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Events, (std::vector<std::string>{"init 2,1", "drop 2,1", "up 2,1"}));
}

// Columns 1 and 3 share one drop-down list. Each drop sets the list's default column width to the
// dropped column's width plus 10: 90 gives 100 and 50 gives 60.
TEST_F(ViewDropDownServicesTest, TheSharedListTakesTheDroppedColumnsWidth) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    for (int col : {1, 3}) Grid->GetCol(col)->SetButtonType(btCombo);
    Grid->GetCol(1)->SetWidth(90);
    Grid->GetCol(3)->SetWidth(50);
    for (auto [col, width] : {std::pair{1, 90}, std::pair{3, 50}}) {
        GoTo(col, 2);
        Key(Qt::Key_F4);
        ASSERT_TRUE(Grid->ComboVisible()) << col;
        EXPECT_EQ(DroppedList()->DefaultColWidth(), width + 10) << col;
        // The list's rows must be at least one line of text high.
        EXPECT_GE(DroppedList()->DefaultRowHeight(), DroppedList()->CalcTextHeight()) << col;
        Key(Qt::Key_Escape);
    }
}

// A click on the Elsewhere control rolls the combo up. Only "up 1,2" is expected because Events
// was cleared after the drop.
TEST_F(ViewDropDownServicesTest, AClickElsewhereRollsTheComboUpOnce) {
    GiveColumnList(1, {"one", "two"});
    Watch();
    GoTo(1, 2);
    Key(Qt::Key_F4);
    ASSERT_TRUE(Grid->ComboVisible());
    Events.clear();
    // processEvents runs whatever the click queued before the state is read.
    ClickAt(Elsewhere->Widget(), QPoint(20, 20));
    QApplication::processEvents();
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(Events, (std::vector<std::string>{"up 1,2"}));
    EXPECT_EQ(Grid->ComboDataCol(), -1);
}

// HideCombo is called twice; the second call finds the combo closed and must not raise a second
// roll-up.
TEST_F(ViewDropDownServicesTest, HidingTheComboClosesItOnceAndReportsTheRollUp) {
    GiveColumnList(1, {"one", "two"});
    Watch();
    GoTo(1, 2);
    Key(Qt::Key_F4);
    ASSERT_TRUE(Grid->ComboVisible());
    Events.clear();
    Grid->HideCombo();
    EXPECT_FALSE(Grid->ComboVisible());
    Grid->HideCombo();
    EXPECT_EQ(Events, (std::vector<std::string>{"up 1,2"}));
}

// PositionDropDownForm moves pos in place so that a form of the given size fits the screen's work
// area. Each table row gives the starting point and the expected result.
TEST_F(ViewDropDownServicesTest, DropDownFormsStayInsideTheWorkArea) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    const TRect work = Screen->WorkAreaRect();
    const int rowHeight = Grid->RowHeights(2);
    struct Case {
        const char* what;
        TPoint pos, size;
        TPoint expected;
    };
    // Traced: "past the right edge" starts at Right-50 with width 150, so it moves left to
    // Right-150 and ends at the edge. A form wider than the work area goes to work.Left. "past the
    // bottom" goes above the cell: up by the row height and the form's 100, plus the vertical line
    // width. A taller form goes to work.Top.
    const Case cases[] = {
        {"fits", {100, 100}, {150, 100}, {100, 100}},
        {"past the right edge", {work.Right - 50, 100}, {150, 100}, {work.Right - 150, 100}},
        {"wider than the work area", {work.Right - 50, 100}, {work.Width() + 40, 100},
         {work.Left, 100}},
        {"past the bottom",
         {100, work.Bottom - 20},
         {150, 100},
         {100, work.Bottom - 20 + Grid->VertLineWidth() - rowHeight - 100}},
        {"taller than the work area", {100, work.Bottom - 20}, {150, work.Height() + 50},
         {100, work.Top}},
    };
    for (const Case& c : cases) {
        TPoint pos = c.pos;
        Grid->PositionDropDownForm(2, 2, c.size, pos);
        EXPECT_EQ(pos.X, c.expected.X) << c.what;
        EXPECT_EQ(pos.Y, c.expected.Y) << c.what;
    }
    // From a start of (0,0), PositionPopupForm centres a 200×100 form in the work area, e.g. left
    // = work.Left + (work.Width() - 200) / 2.
    TPoint pos{0, 0};
    Grid->PositionPopupForm(1, 1, TPoint{200, 100}, pos);
    EXPECT_EQ(pos.X, work.Left + (work.Width() - 200) / 2);
    EXPECT_EQ(pos.Y, work.Top + (work.Height() - 100) / 2);
}

// Both columns have the date-time drop-down button, but only column 2 has a definition, so only it
// can drop down. Nothing has been dropped, so DateTimeVisible is false and TurnDateTimeOff reports
// nothing to close.
TEST_F(ViewDropDownServicesTest, DateTimeTypesDropDownOnlyWhereADefinitionApplies) {
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(2);
    Grid->GetCol(1)->SetButtonType(btDateTimeDropDown);
    Grid->GetCol(2)->SetButtonType(btDateTimeDropDown);
    StubDateTimeDef def(Form);
    Grid->GetCol(2)->SetDateTimeDef(&def);
    EXPECT_FALSE(Grid->CanDropDown(1, 1, {btDateTimeDropDown, btDateTimePopup}));
    EXPECT_TRUE(Grid->CanDropDown(2, 1, {btDateTimeDropDown, btDateTimePopup}));
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_FALSE(Grid->TurnDateTimeOff(false, false));
}

// CheckEndEdit(col, row, ...) asks whether the current edit may end before moving to that cell.
// With no edit under way it answers true without asking. For the current cell it answers true and
// raises no event. For another column only the cell event is raised. For another row the test
// checks only that at least two asks were made in total.
TEST_F(ViewDropDownServicesTest, EndEditCheckAsksOnlyWhenLeavingTheCell) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    Grid->SetStoreData(true);
    bool refuse = true;
    int cellAsks = 0, rowAsks = 0, hides = 0;
    Grid->OnEndCellEdit = [&](TObject*, int, int, bool& cancel) {
        ++cellAsks;
        cancel = refuse;
    };
    Grid->OnEndRowEdit = [&](TObject*, int, bool& cancel) {
        ++rowAsks;
        cancel = refuse;
    };
    Grid->OnHideEditor = [&](TObject*, int, int) { ++hides; };
    GoTo(1, 1);
    EXPECT_TRUE(Grid->CheckEndEdit(3, 3, true)) << "no edit under way";
    ASSERT_TRUE(Grid->StartEdit());
    EXPECT_TRUE(Grid->CellEditing());
    EXPECT_TRUE(Grid->CheckEndEdit(1, 1, true)) << "the current cell";
    EXPECT_EQ(cellAsks + rowAsks, 0);
    EXPECT_FALSE(Grid->CheckEndEdit(2, 1, true)) << "refused for another column";
    EXPECT_EQ(cellAsks, 1);
    EXPECT_EQ(rowAsks, 0);
    EXPECT_FALSE(Grid->CheckEndEdit(1, 2, true)) << "refused for another row";
    EXPECT_GE(cellAsks + rowAsks, 2);
    // A refused end keeps the editor open rather than dropping the edit.
    EXPECT_TRUE(Grid->CellEditing()) << "the edit stays";
    refuse = false;
    // With refuse cleared, the same kind of move is allowed.
    EXPECT_TRUE(Grid->CheckEndEdit(2, 2, true));
}

TEST_F(ViewDropDownServicesTest, StartEditNeedsEditStateAndCanBeSuspended) {
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(2);
    GoTo(1, 1);
    struct Case {
        const char* what;
        TgxGridMode mode;
        bool suspended, refuse, started;
    };
    // StartEdit succeeds only in gmEdit, and only when OnStartCellEdit does not cancel; browse and
    // list-box modes never start an edit.
    const Case cases[] = {
        {"browse", gmBrowse, false, false, false},
        {"list box", gmListBox, false, false, false},
        {"refused", gmEdit, false, true, false},
        {"edit", gmEdit, false, false, true},
    };
    for (const Case& c : cases) {
        Grid->SetGridMode(c.mode);
        if (c.suspended) Grid->SetEnableStartEdit(false);
        // The handler is replaced on each pass before StartEdit reads c, so each case sees its own
        // refuse flag.
        Grid->OnStartCellEdit = [&](TObject*, int, int, bool& cancel) { cancel = c.refuse; };
        EXPECT_EQ(Grid->StartEdit(), c.started) << c.what;
        EXPECT_EQ(Grid->CellEditing(), c.started) << c.what;
        if (c.suspended) Grid->SetEnableStartEdit(true);
        // EndEdit(true) closes any edit so that the next case starts without an editor.
        Grid->EndEdit(true);
    }
}

// SetHeadingAlignment takes the older TAlignment and sets the newer horizontal alignment from it.
// Left maps to htaDefault, right to htaRight and centre to htaCenter, while HeadingAlignment still
// reads back the old value.
TEST_F(ViewDropDownServicesTest, OldHeadingAlignmentSetsTheNewOne) {
    struct Case {
        TAlignment old;
        TgxHorzAlignment expected;
    };
    const Case cases[] = {
        {taLeftJustify, htaDefault}, {taRightJustify, htaRight}, {taCenter, htaCenter}};
    for (const Case& c : cases) {
        Grid->SetHeadingAlignment(c.old);
        EXPECT_EQ(Grid->HeadingAlignment(), c.old);
        EXPECT_EQ(Grid->HeadingHorzAlignment(), c.expected) << static_cast<int>(c.old);
    }
}

// IsFocused also counts focus held by the in-place editor. After F2 opens the editor the grid
// still answers true; focus on Elsewhere makes it false.
TEST_F(ViewDropDownServicesTest, FocusIsTheGridsOrItsEditorsOnly) {
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(2);
    GoTo(1, 1);
    Grid->SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(Grid->IsFocused());
    Key(Qt::Key_F2);
    EXPECT_TRUE(Grid->IsFocused()) << "the editor has it";
    Elsewhere->SetFocus();
    QApplication::processEvents();
    EXPECT_FALSE(Grid->IsFocused());
}

// With AlwaysShowEditor off, the key sequence opens and closes the editor several times. Keys go
// to whichever widget has focus: the editor while it is open, the grid otherwise. The checks are
// no more hides than shows, at least two shows, and no two neighbouring log lines of the same
// kind.
TEST_F(ViewDropDownServicesTest, EditorAnnouncementsComeInPairs) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    Grid->SetStoreData(true);
    std::vector<std::string> log;
    Grid->OnShowEditor = [&](TObject*, int c, int r, bool&) {
        log.push_back("show " + std::to_string(c) + "," + std::to_string(r));
    };
    Grid->OnHideEditor = [&](TObject*, int c, int r) {
        log.push_back("hide " + std::to_string(c) + "," + std::to_string(r));
    };
    Grid->SetAlwaysShowEditor(false);
    Grid->SetFocus();
    Grid->SetCurrentCell(1, 1);
    QApplication::processEvents();
    auto press = [&](int key) {
        QWidget* target = QApplication::focusWidget();
        TypeKey(target ? target : Grid->Widget(), key, {}, Qt::NoModifier);
        QApplication::processEvents();
    };
    for (int key :
         {Qt::Key_F2, Qt::Key_Down, Qt::Key_F2, Qt::Key_Escape, Qt::Key_F2, Qt::Key_Right})
        press(key);
    int shows = 0, hides = 0;
    // The first letter tells the kinds apart: 's' for "show", 'h' for "hide".
    for (const std::string& line : log) (line[0] == 's' ? shows : hides) += 1;
    EXPECT_LE(hides, shows) << "never hidden without being shown first";
    EXPECT_GE(shows, 2);
    // The first four characters are "show" or "hide", so equal neighbours mean two announcements
    // of the same kind in a row.
    for (std::size_t i = 1; i < log.size(); ++i)
        EXPECT_NE(log[i].substr(0, 4), log[i - 1].substr(0, 4)) << "two in a row at " << i;
}

} // namespace

namespace {

// The list's form hangs under the dropped cell and ends at its right edge
// when it is narrower than the column; the list fills the form from its
// top-left corner.
TEST_F(ViewDropDownServicesTest, TheComboFormHangsUnderTheDroppedCell) {
    // Column 1 uses the shared list. Column 2 has its own list with a default column width of 60
    // in a 220-wide column, so its form is narrower than its cell and must end at the cell's right
    // edge.
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(4);
    Grid->GetCol(1)->SetButtonType(btCombo); // the shared list: wider than its column
    Grid->GetCol(1)->SetWidth(80);
    GiveColumnList(2, {"a", "b"})->SetDefaultColWidth(60);
    Grid->GetCol(2)->SetWidth(220);
    for (int col : {1, 2}) {
        GoTo(col, 2);
        Key(Qt::Key_F4);
        ASSERT_TRUE(Grid->ComboVisible()) << col;
        TgxDropDownForm* form = Grid->GetComboForm();
        // CellRect takes display positions, so the data column and row are converted first.
        // ClientToScreen then gives the cell's bottom corners in screen coordinates, the space the
        // form's position uses.
        const TRect cell = Grid->CellRect(Grid->GetDisplayCol(col), Grid->GetDisplayRow(2));
        const TPoint bottomLeft = Grid->ClientToScreen(TPoint{cell.Left, cell.Bottom});
        const TPoint bottomRight = Grid->ClientToScreen(TPoint{cell.Right, cell.Bottom});
        if (form->Width() < cell.Width())
            EXPECT_EQ(form->Left() + form->Width(), bottomRight.X) << col;
        else
            EXPECT_EQ(form->Left(), bottomLeft.X) << col;
        // The form's top may sit up to one horizontal line width below the cell's bottom edge.
        EXPECT_GE(form->Top(), bottomLeft.Y) << col;
        EXPECT_LE(form->Top(), bottomLeft.Y + Grid->HorzLineWidth()) << col;
        EXPECT_EQ(DroppedList()->Left(), 0) << col;
        EXPECT_EQ(DroppedList()->Top(), 0) << col;
        Key(Qt::Key_Escape);
    }
}

// InitComboColWidth changes only a combo list. On the grid itself the default width stays the
// same; on the list, 50 gives 60, the same plus-10 seen when a list drops.
TEST_F(ViewDropDownServicesTest, OnlyAListTakesTheInitialColumnWidth) {
    const int before = Grid->DefaultColWidth();
    Grid->InitComboColWidth(50);
    EXPECT_EQ(Grid->DefaultColWidth(), before);
    TgxComboGrid* list = Grid->GetCombo()->GetGrid();
    list->InitComboColWidth(50);
    EXPECT_EQ(list->DefaultColWidth(), 60);
}

// While OnEndCellEdit always cancels, neither SetCurrentCell nor SetCurrentDataRow can move the
// current cell away from (1,1). Once the handler is cleared, the move to (2,2) goes through.
TEST_F(ViewDropDownServicesTest, ARefusedEndOfEditKeepsTheCurrentCell) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    Grid->SetStoreData(true);
    Grid->OnEndCellEdit = [](TObject*, int, int, bool& cancel) { cancel = true; };
    GoTo(1, 1);
    ASSERT_TRUE(Grid->StartEdit());
    Grid->SetCurrentCell(2, 2);
    EXPECT_EQ(Grid->Col(), 1);
    EXPECT_EQ(Grid->Row(), 1);
    Grid->SetCurrentDataRow(3);
    EXPECT_EQ(Grid->Row(), 1);
    Grid->OnEndCellEdit = nullptr;
    Grid->SetCurrentCell(2, 2);
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->Row(), 2);
}

// A WM_VSCROLL line-down sent through Perform moves the top row by exactly one and takes focus
// from Elsewhere to the grid.
TEST_F(ViewDropDownServicesTest, AScrollBarLineMovesTheTopRowAndFocusesTheGrid) {
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(60);
    Elsewhere->SetFocus();
    QApplication::processEvents();
    const int top = Grid->TopRow();
    Grid->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    QApplication::processEvents();
    EXPECT_EQ(Grid->TopRow(), top + 1);
    EXPECT_TRUE(Grid->IsFocused());
}

// Assign copies the XML export's encoding and standalone flag, but the copy keeps its own export
// object, so the pointers differ.
TEST_F(ViewDropDownServicesTest, TheExportSettingsAreCopiedWithTheGrid) {
    Grid->XMLExport()->SetEncoding("ISO-8859-1");
    Grid->XMLExport()->SetStandAlone(false);
    TgxGrid copy(Form);
    copy.Assign(Grid);
    EXPECT_EQ(copy.XMLExport()->Encoding(), "ISO-8859-1");
    EXPECT_FALSE(copy.XMLExport()->StandAlone());
    EXPECT_NE(copy.XMLExport(), Grid->XMLExport()) << "each grid owns its own";
}

// While fast assign is on, the row count drops from 60 to 10 with the top row past 20. The top row
// is checked only after fast assign is switched off, against max(1, GetMaxTopRow()).
TEST_F(ViewDropDownServicesTest, AFastAssignPutsTheTopLeftRightAtItsEnd) {
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(60);
    Grid->SetTopLeft(1, 50);
    ASSERT_GT(Grid->TopRow(), 20);
    Grid->SetFastAssign(true);
    Grid->SetGridRowCount(10);
    Grid->SetFastAssign(false);
    EXPECT_LE(Grid->TopRow(), std::max(1, Grid->GetMaxTopRow()));
    EXPECT_EQ(Grid->MaxVisibleRow(), 10);
}

// The range covers 1 to 3 both ways. Hiding column 3 pulls Right in to 2 and hiding row 1 pushes
// Top down to 2, while Left and Bottom stay.
TEST_F(ViewDropDownServicesTest, ACellRangeShrinksOffAHiddenEdge) {
    Grid->SetGridColCount(4);
    Grid->SetGridRowCount(4);
    Grid->SetCellSelectMode(cmRange);
    Grid->SelectCells(1, 1, 3, 3);
    ASSERT_EQ(Grid->GridStatus(), grCellSelect);
    Grid->GetCol(3)->SetVisible(false);
    EXPECT_EQ(Grid->SelectedRange().Right, 2);
    Grid->SetRowVisible(1, false);
    EXPECT_EQ(Grid->SelectedRange().Top, 2);
    EXPECT_EQ(Grid->SelectedRange().Left, 1);
    EXPECT_EQ(Grid->SelectedRange().Bottom, 3);
}

} // namespace

namespace {

// A repeat step that fails lets go of the held spin button: the error is
// passed on, and the next tick repeats nothing.
TEST_F(ViewDropDownServicesTest, AFailingSpinRepeatReleasesTheButton) {
    // For this scope the fake timer replaces the real one, so repeats happen only when
    // timers.Advance is called.
    FakeTimerService timers;
    ScopedTimerService useTimers(timers);
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(2);
    Grid->GetCol(1)->SetButtonType(btVertSpin);
    Grid->GetCol(1)->SetWidth(80);
    GoTo(1, 1);
    int repeats = 0;
    // The press itself takes the first step; the timer's repeats fail.
    Grid->OnSpinRepeat = [&](TObject*, int, const Variant&, int count, TgxSpinButton) {
        ++repeats;
        if (count > 1) throw Exception("spin failed");
    };
    // Scans from 3 pixels inside the cell's right edge, leftwards and down the cell, for a point
    // that SpinPartAt reports as the increment part, instead of assuming the button's geometry.
    const TRect cell = Grid->CellRect(1, 1);
    QPoint at;
    bool found = false;
    for (int x = cell.Right - 3; x > cell.Right - 20 && !found; --x)
        for (int y = cell.Top + 3; y < cell.Bottom && !found; ++y)
            if (Grid->SpinPartAt(x, y, 1, 1) == spbIncrement) {
                at = QPoint(x, y);
                found = true;
            }
    ASSERT_TRUE(found);
    // The press alone takes one step at once and holds the increment part.
    SendMouse(Grid->Widget(), QEvent::MouseButtonPress, at);
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(Grid->PressedSpinPart(), spbIncrement);
    // The tick's error reaches the application's exception display.
    std::vector<AnsiString> shown;
    Application->OnException = [&](TObject*, const Exception& e) { shown.push_back(e.Message); };
    // Advancing 600 fires one repeat. Its exception reaches Application->OnException rather than
    // escaping Advance, and the held part drops back to spbNone.
    timers.Advance(600);
    EXPECT_EQ(shown, std::vector<AnsiString>{"spin failed"});
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(Grid->PressedSpinPart(), spbNone);
    // A further 400 passes with no repeat, since the failed step released the button.
    timers.Advance(400);
    EXPECT_EQ(repeats, 2) << "no more repeats after the error";
    SendMouse(Grid->Widget(), QEvent::MouseButtonRelease, at);
    Application->OnException = nullptr;
    EXPECT_EQ(shown.size(), 1u);
}

} // namespace

namespace {

// From the table: GetSizingState gives msColResize in the heading from two pixels left of a column
// edge to one pixel right of it. It gives msRowResize in the row bar from two above a row edge to
// two below it. Anything further out, or an edge inside the data cells, gives msNormal.
TEST_F(ViewDropDownServicesTest, SizingZonesAroundColumnAndRowEdges) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    Grid->SetRowBarOn(true);
    Grid->SetResizeCols(rcSingle);
    Grid->SetResizeRows(rrSingle);
    const TRect heading = Grid->CellRect(2, 0);
    const TRect rowBar = Grid->CellRect(0, 2);
    // The last pixel of column 2: its offset plus its width minus one, e.g. offset 100 and width
    // 64 give 163.
    const int colEdge = Grid->CalcColOffset(2) + Grid->ColWidths(2) - 1;
    const int rowEdge = Grid->CalcRowOffset(2) + Grid->RowHeights(2) - 1;
    const int midY = (heading.Top + heading.Bottom) / 2;
    const int midX = (rowBar.Left + rowBar.Right) / 2;
    // row and col name the cell the point lies in, so a point just past the column edge belongs to
    // column 3.
    struct Case {
        const char* what;
        int x, y, row, col;
        TgxMouseStatus expected;
    };
    const Case cases[] = {
        {"two left of a column edge", colEdge - 2, midY, 0, 2, msColResize},
        {"one right of a column edge", colEdge + 1, midY, 0, 3, msColResize},
        {"two right of a column edge", colEdge + 2, midY, 0, 3, msNormal},
        {"two above a row edge", midX, rowEdge - 2, 2, 0, msRowResize},
        {"two below a row edge", midX, rowEdge + 2, 3, 0, msRowResize},
        {"three below a row edge", midX, rowEdge + 3, 3, 0, msNormal},
        {"a column edge inside the data", colEdge, rowEdge - 5, 2, 2, msNormal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Grid->GetSizingState(c.x, c.y, c.row, c.col), c.expected) << c.what;
}

// Press on the edge, move 30 pixels right with the left button held, then release. The width must
// grow by exactly 30 and OnColResized must fire once for data column 2. The status changes must go
// first to msColResize and end at msNormal.
TEST_F(ViewDropDownServicesTest, DraggingAColumnEdgeReportsTheGestureAndTheResize) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    Grid->SetResizeCols(rcSingle);
    std::vector<std::pair<TgxMouseStatus, TgxMouseStatus>> statuses;
    Grid->OnMouseStatusChanged = [&](TObject*, TgxMouseStatus o, TgxMouseStatus n) {
        statuses.emplace_back(o, n);
    };
    std::vector<int> resized;
    Grid->OnColResized = [&](TObject*, int dataCol) { resized.push_back(dataCol); };
    const int before = Grid->ColWidths(2);
    const int edge = Grid->CalcColOffset(2) + Grid->ColWidths(2) - 1;
    const TRect heading = Grid->CellRect(2, 0);
    const int y = (heading.Top + heading.Bottom) / 2;
    SendMouse(Grid->Widget(), QEvent::MouseButtonPress, QPoint(edge, y));
    // Passing Qt::LeftButton as the held buttons makes the move a drag.
    SendMouse(Grid->Widget(), QEvent::MouseMove, QPoint(edge + 30, y), Qt::NoButton,
              Qt::LeftButton);
    SendMouse(Grid->Widget(), QEvent::MouseButtonRelease, QPoint(edge + 30, y));
    QApplication::processEvents();
    EXPECT_EQ(Grid->ColWidths(2), before + 30);
    EXPECT_EQ(resized, std::vector<int>{2});
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses.front().second, msColResize);
    EXPECT_EQ(statuses.back().second, msNormal);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
}

} // namespace

namespace {

// The calendar drops down from a date cell; a cancel closes it and leaves
// the value, a pick goes through the get-value event into the cell, and
// each drop-down rolls up once.
TEST_F(ViewDropDownServicesTest, TheCalendarRollsUpOnceOnPickAndCancel) {
    // Three drops of the calendar from column 1: a cancel, a pick of a date, and a pick with an
    // empty date. Each must log one drop and one roll-up.
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(2);
    Grid->SetStoreData(true);
    TgxCalendarDateTimeDef def(Form);
    Grid->GetCol(1)->SetButtonType(btDateTimeDropDown);
    Grid->GetCol(1)->SetDateTimeDef(&def);
    Grid->SetCellValue(1, 1, "2024/05/06");
    std::vector<std::string> events;
    Grid->OnDateTimeDropDown = [&](TObject*, TgxDateTimeDefComponent*, int c, const Variant&) {
        events.push_back("drop " + std::to_string(c));
    };
    Grid->OnDateTimeRollUp = [&](TObject*, TgxDateTimeDefComponent*, int c, const Variant&) {
        events.push_back("up " + std::to_string(c));
    };
    Variant handed;
    // The handler records the value it is handed and replaces it with a fixed string, so the
    // cell's value shows whether the handler's result reached the cell.
    Grid->OnDateTimeGetValue = [&](TObject*, TgxDateTimeDefComponent*, int, int, Variant& v) {
        handed = v;
        v = Variant(AnsiString("2030/01/02"));
    };
    GoTo(1, 1);
    Key(Qt::Key_F4);
    ASSERT_TRUE(Grid->DateTimeVisible());
    // DateTimeCancel closes without asking for a value: handed stays empty, the cell keeps
    // "2024/05/06", and focus returns to the grid.
    Grid->DateTimeCancel(Grid->DateTimeInstance());
    QApplication::processEvents();
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_TRUE(Grid->IsFocused());
    EXPECT_EQ(Grid->CurrentCell()->GetValue().AsString(), "2024/05/06");
    EXPECT_TRUE(handed.IsEmpty()) << "a cancel asks for no value";

    Key(Qt::Key_F4);
    ASSERT_TRUE(Grid->DateTimeVisible());
    ASSERT_NE(Grid->DateTimeInstance(), nullptr);
    // Picking 20 May 2024 hands that date, formatted with EditDateFormat, to OnDateTimeGetValue.
    // The cell then holds the handler's "2030/01/02".
    Grid->DateTimeInstance()->SetDateTime(Variant(EncodeDate(2024, 5, 20)));
    Grid->DateTimeSelect(Grid->DateTimeInstance());
    QApplication::processEvents();
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_EQ(handed.AsString(), FormatDateTime(Grid->EditDateFormat(), EncodeDate(2024, 5, 20)))
        << "the picked day, in the edit format";
    EXPECT_EQ(Grid->CurrentCell()->GetValue().AsString(), "2030/01/02");

    // A pick without a value only closes the calendar.
    handed = Variant();
    Key(Qt::Key_F4);
    ASSERT_TRUE(Grid->DateTimeVisible());
    // With an empty date, DateTimeSelect closes the calendar without calling the get-value
    // handler, so handed stays empty and the cell keeps its value.
    Grid->DateTimeInstance()->SetDateTime(Variant());
    Grid->DateTimeSelect(Grid->DateTimeInstance());
    QApplication::processEvents();
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_TRUE(handed.IsEmpty());
    EXPECT_EQ(Grid->CurrentCell()->GetValue().AsString(), "2030/01/02");
    EXPECT_EQ(events, (std::vector<std::string>{"drop 1", "up 1", "drop 1", "up 1", "drop 1",
                                                "up 1"}));
}

} // namespace

namespace {

// A click on a heading names the data column under it, also after the
// columns were moved; so does a heading's accelerator.
TEST_F(ViewDropDownServicesTest, HeadingsAnswerWithTheirDataColumn) {
    // Column 3's heading "&Zone" has z as its accelerator. MoveColRange(3, 1) puts data column 3
    // at display position 1, so clicks on display positions 1 and 2 report data columns 3 and then
    // 1.
    Grid->SetGridColCount(4);
    Grid->SetGridRowCount(3);
    Grid->GetCol(3)->SetHeading("&Zone");
    Grid->SetHeadingButton(hbCell);
    Grid->MoveColRange(3, 1);
    ASSERT_EQ(Grid->GetDataCol(1), 3);
    std::vector<int> clicks;
    Grid->OnHeadingClick = [&](TObject*, int dataCol) { clicks.push_back(dataCol); };
    for (int display : {1, 2}) {
        const TRect r = Grid->CellRect(display, 0);
        ClickAt(Grid->Widget(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        QApplication::processEvents();
    }
    EXPECT_EQ(clicks, (std::vector<int>{3, 1}));
    // GetAccelHeading maps the letter to the data column, not to the display position.
    EXPECT_EQ(Grid->GetAccelHeading("z"), 3);
    Grid->SetFocus();
    QApplication::processEvents();
    // Alt+Z with focus on the grid acts as a click on that heading and adds another 3.
    Key(Qt::Key_Z, Qt::AltModifier, "z");
    EXPECT_EQ(clicks, (std::vector<int>{3, 1, 3})) << "the accelerator clicks the heading";
}

} // namespace
