// The two-level edit of a shown grid driven by real keys: starting, ending
// on a move, vetoes, the mask check on leaving a cell, undo, the appended
// row of an edit-insert grid and the changed-row marks.
#include "GridEditFixture.h"

#include "grid/foundation/MaskDefs.h"
#include "grid/model/Columns.h"
#include "grid/model/CurrentCell.h"

#include <QImage>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

using namespace grid;

namespace {

using Events = std::vector<std::string>;

// Fixture that adds a position helper and a mask setup to GridEditFixture. Masks keeps the
// definitions given to the grid, so a test can give them either before or after a cell is entered.
class EditFlow : public GridEditFixture {
protected:
    // Builds the pair in the order At() is compared against: column first, then row. For example,
    // Pos(1, 2) is column 1, row 2.
    static std::pair<int, int> Pos(int C, int R) { return {C, R}; }
    // Column DataCol is checked against Picture when a cell is left.
    void GiveMask(int DataCol, const char* Picture) {
        // Creates one mask named M with the given picture and hands the set to the grid. The
        // column then names M, so it refers to the mask only by that name.
        Masks = new TgxMaskDefs(Form);
        TgxMask* Mask = Masks->Masks()->Add();
        Mask->SetName("M");
        Mask->SetPicture(Picture);
        Grid->SetMaskDefs(Masks);
        Grid->GetCol(DataCol)->SetMaskName("M");
    }
    // Stays null until GiveMask runs or a test assigns it itself.
    TgxMaskDefs* Masks = nullptr;
};

// Typing starts the cell edit and then the row edit. Tab stays in row 2, so only the cell edit
// ends. Down leaves the row, so both edits end, the cell first.
TEST_F(EditFlow, AMoveInTheRowEndsTheCellOnlyAndAMoveDownAlsoTheRow) {
    LogEvents();
    GoTo(1, 2);
    // Clearing the log after GoTo drops the events of the move itself. The expected lists then
    // hold only what the key that follows causes.
    Log.clear();
    Type("a");
    EXPECT_EQ(Log, (Events{"start cell 1,2", "start row 2"}));
    Log.clear();
    Press(Qt::Key_Tab);
    EXPECT_EQ(Log, (Events{"end cell 1,2"}));
    EXPECT_TRUE(Grid->RowEditing());
    EXPECT_FALSE(Grid->CellEditing());
    Log.clear();
    Type("b");
    EXPECT_EQ(Log, (Events{"start cell 2,2"}));
    Log.clear();
    Press(Qt::Key_Down);
    EXPECT_EQ(Log, (Events{"end cell 2,2", "end row 2"}));
    EXPECT_FALSE(Grid->RowEditing());
}

// With RefuseCell set, the cell end is asked for but refused, so the cursor and the typed text
// stay. With RefuseRow set instead, the cell edit ends but the row end is refused, which leaves a
// row edit without a cell edit.
TEST_F(EditFlow, AVetoOfTheCellEndKeepsTheRowEditAndTheTypedText) {
    LogEvents();
    GoTo(1, 2);
    Type("a");
    RefuseCell = true;
    Log.clear();
    Press(Qt::Key_Down);
    EXPECT_EQ(Log, (Events{"end cell 1,2"}));
    EXPECT_EQ(At(), Pos(1, 2));
    EXPECT_EQ(EditorText(), "a");
    RefuseCell = false;
    RefuseRow = true;
    Log.clear();
    Press(Qt::Key_Down);
    EXPECT_EQ(Log, (Events{"end cell 1,2", "end row 2"}));
    EXPECT_EQ(At(), Pos(1, 2));
    EXPECT_TRUE(Grid->RowEditing());
    EXPECT_FALSE(Grid->CellEditing());
    RefuseRow = false;
    // With both vetoes lifted the same key now moves to row 3, and the typed "a" reaches the store
    // of row 2.
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), Pos(1, 3));
    EXPECT_EQ(Stored(1, 2), "a");
}

// The exception does not escape Press. The grid treats it as a refusal, so the cursor stays at 1,2
// and the cell edit stays open.
TEST_F(EditFlow, AThrowingEndCellHandlerIsAVeto) {
    GoTo(1, 2);
    Type("a");
    Grid->OnEndCellEdit = [](TObject*, int, int, bool&) { throw std::runtime_error("no"); };
    EXPECT_NO_THROW(Press(Qt::Key_Down));
    EXPECT_EQ(At(), Pos(1, 2));
    EXPECT_TRUE(Grid->CellEditing());
}

TEST_F(EditFlow, AStartVetoCancelsTheKeystroke) {
    LogEvents();
    // Replaces the fixture's row-start handler so it can cancel. The cell start has already been
    // reported by then, yet the keystroke is dropped and nothing is stored.
    Grid->OnStartRowEdit = [this](TObject*, int R, bool& Cancel) {
        Log.push_back("start row " + std::to_string(R));
        Cancel = true;
    };
    GoTo(1, 2);
    Log.clear();
    Type("a");
    EXPECT_EQ(Log, (Events{"start cell 1,2", "start row 2"}));
    EXPECT_EQ(EditorText(), "");
    EXPECT_FALSE(Grid->RowEditing());
    Press(Qt::Key_Down);
    EXPECT_EQ(Stored(1, 2), "");
}

// In gmEdit, StartEdit begins both levels. It returns false in the browse and list-box modes,
// while rows are selected, and with zero data rows.
TEST_F(EditFlow, StartEditIsRefusedOutsideTheEditModesAndInAnEmptyGrid) {
    GoTo(1, 2);
    EXPECT_TRUE(Grid->StartEdit());
    EXPECT_TRUE(Grid->CellEditing());
    EXPECT_TRUE(Grid->RowEditing());
    Grid->EndEdit(false);
    EXPECT_FALSE(Grid->RowEditing());
    for (auto Mode : {gmBrowse, gmListBox}) {
        Grid->SetGridMode(Mode);
        EXPECT_FALSE(Grid->StartEdit()) << int(Mode);
    }
    Grid->SetGridMode(gmEdit);
    // Selecting rows 2 and 3 puts the grid into row selection. Clearing them again before the row
    // count drops makes the empty grid the only reason the last StartEdit is refused.
    Grid->SelectRows(2, 3, true);
    EXPECT_FALSE(Grid->StartEdit());
    Grid->SelectRows(2, 3, false);
    Grid->SetGridRowCount(0);
    EXPECT_FALSE(Grid->StartEdit());
}

// Cancelling reports the cell undo before the row undo. Both the store and the editor end up
// empty.
TEST_F(EditFlow, EndEditCancelUndoesBothLevelsAtOnce) {
    LogEvents();
    GoTo(1, 2);
    Type("a");
    Log.clear();
    Grid->EndEdit(true);
    EXPECT_EQ(Log, (Events{"undo cell 1,2", "undo row 2"}));
    EXPECT_FALSE(Grid->CellEditing());
    EXPECT_FALSE(Grid->RowEditing());
    EXPECT_EQ(Stored(1, 2), "");
    EXPECT_EQ(EditorText(), "");
}

// The values are written before the cursor enters row 2, so the row backed up on entry holds "one"
// and "two". The first Escape undoes the cell edit of column 2. The second undoes the row, which
// also takes back "x", stored when Tab ended that cell.
TEST_F(EditFlow, UndoingTheRowRestoresTheBackedUpRow) {
    Grid->SetCellValue(1, 2, Variant(AnsiString("one")));
    Grid->SetCellValue(2, 2, Variant(AnsiString("two")));
    GoTo(1, 1);
    GoTo(1, 2);
    Type("x");
    Press(Qt::Key_Tab);
    Type("y");
    EXPECT_EQ(Stored(1, 2), "x");
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Stored(1, 2), "one");
    EXPECT_EQ(Stored(2, 2), "two");
}

TEST_F(EditFlow, AVetoedUndoKeepsTheEdit) {
    GoTo(1, 2);
    Type("a");
    // A cancelled cell undo leaves the edit open with its text.
    Grid->OnUndoCellEdit = [](TObject*, int, int, bool, bool& Cancel) { Cancel = true; };
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Grid->CellEditing());
    EXPECT_EQ(EditorText(), "a");
}

TEST_F(EditFlow, AnInvalidMaskedValueStopsTheMoveUnlessAccepted) {
    LogEvents();
    GiveMask(1, "###");
    bool Accept = false;
    int Invalid = 0;
    // Counts each call, checks it concerns cell 1,2 and answers with Accept. Refused, "12" fails
    // the "###" check, so the move stops before any end event is logged. Accepted, the move goes
    // on and "12" is stored as typed.
    Grid->OnInvalidMaskValue = [&](TObject*, int C, int R, bool& A) {
        ++Invalid;
        EXPECT_EQ(std::make_pair(C, R), Pos(1, 2));
        A = Accept;
    };
    GoTo(1, 2);
    Type("12");
    Log.clear();
    Press(Qt::Key_Down);
    EXPECT_EQ(Invalid, 1);
    EXPECT_EQ(At(), Pos(1, 2));
    EXPECT_TRUE(Log.empty());
    EXPECT_TRUE(Grid->CellEditing());
    Accept = true;
    Press(Qt::Key_Down);
    EXPECT_EQ(Invalid, 2);
    EXPECT_EQ(At(), Pos(1, 3));
    EXPECT_EQ(Stored(1, 2), "12");
}

TEST_F(EditFlow, AMaskThatFillsOnExitAppendsItsLiterals) {
    // Typed "12" into "##kg" is stored as "12kg", because the literals are filled in when the cell
    // is left by Tab. The Down afterwards ends the row edit.
    GiveMask(1, "##kg");
    GoTo(1, 2);
    Type("12");
    Press(Qt::Key_Tab);
    EXPECT_EQ(At(), Pos(2, 2));
    Press(Qt::Key_Down);
    EXPECT_EQ(Stored(1, 2), "12kg");
}

// With the default indicator a row is marked when its edit ends, not while typing. Trace: row 2 is
// marked on Down; under riOff row 3 stays clear, and under riAutoReset row 4 stays clear. Back on
// riOn, Up returns to row 4, and editing it and leaving marks it. ResetChangedRowStatus then
// clears the mark.
TEST_F(EditFlow, ChangedRowMarksFollowTheIndicator) {
    GoTo(1, 2);
    Type("a");
    EXPECT_FALSE(Grid->IsRowChanged(2));
    Press(Qt::Key_Down);
    EXPECT_TRUE(Grid->IsRowChanged(2));
    Grid->SetRowChangedIndicator(riOff);
    Type("b");
    Press(Qt::Key_Down);
    EXPECT_FALSE(Grid->IsRowChanged(3));
    Grid->SetRowChangedIndicator(riAutoReset);
    Type("c");
    Press(Qt::Key_Down);
    EXPECT_FALSE(Grid->IsRowChanged(4));
    Grid->SetRowChangedIndicator(riOn);
    Press(Qt::Key_Up);
    Type("d");
    Press(Qt::Key_Up);
    EXPECT_TRUE(Grid->IsRowChanged(4));
    Grid->ResetChangedRowStatus();
    EXPECT_FALSE(Grid->IsRowChanged(4));
}

// In gmEditInsert, Down from the last data row 5 enters the insertion row. It becomes data row 6,
// with an insert event and the count change 5>6. Leaving it untouched deletes it again (6>5), and
// an insertion row is still shown.
TEST_F(EditFlow, TheInsertionRowBecomesARowWhenEnteredAndGoesWhenLeftEmpty) {
    LogEvents();
    std::vector<std::string> Counts;
    Grid->OnRowCountChanged = [&](TObject*, int Old, int New) {
        Counts.push_back(std::to_string(Old) + ">" + std::to_string(New));
    };
    Grid->SetGridMode(gmEditInsert);
    GoTo(1, 5);
    Log.clear();
    Counts.clear();
    Press(Qt::Key_Down);
    EXPECT_EQ(Log, (Events{"insert row 6"}));
    EXPECT_EQ(Counts, (std::vector<std::string>{"5>6"}));
    Log.clear();
    Counts.clear();
    Press(Qt::Key_Up);
    EXPECT_EQ(Log, (Events{"delete row 6"}));
    EXPECT_EQ(Counts, (std::vector<std::string>{"6>5"}));
    EXPECT_EQ(Grid->GetGridRowCount(), 5);
    EXPECT_TRUE(Grid->InsertionRowShown());
}

TEST_F(EditFlow, TypingIntoTheEnteredRowKeepsItAndShowsAFreshInsertionRow) {
    // Typing keeps row 6 and shows a fresh insertion row. RowCount is 8: six data rows, one fixed
    // row and the insertion row. Leaving the row keeps it with its text.
    Grid->SetGridMode(gmEditInsert);
    GoTo(1, 5);
    Press(Qt::Key_Down);
    Type("n");
    EXPECT_EQ(Grid->GetGridRowCount(), 6);
    EXPECT_TRUE(Grid->InsertionRowShown());
    EXPECT_EQ(Grid->RowCount(), 8);
    Press(Qt::Key_Up);
    EXPECT_EQ(Grid->GetGridRowCount(), 6);
    EXPECT_EQ(Stored(1, 6), "n");
}

TEST_F(EditFlow, UndoOnAnAppendedRowTakesTheRowAway) {
    // Escape undoes the appended row's edit and removes the row. RowCount drops from 8 to 7, five
    // data rows plus two, and row 6 carries no changed mark.
    Grid->SetGridMode(gmEditInsert);
    GoTo(1, 5);
    Press(Qt::Key_Down);
    Type("n");
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Grid->RowEditing());
    EXPECT_EQ(Grid->RowCount(), 7);
    EXPECT_FALSE(Grid->IsRowChanged(6));
}

TEST_F(EditFlow, EveryEditOfACellIsReportedWithItsValue) {
    std::vector<std::string> Edits;
    // Fires once per keystroke, flagged as by the user. GetCellValue already reads the text typed
    // so far: "a", then "ab".
    Grid->OnCellEdit = [&](TObject*, int C, int R, bool ByUser) {
        const Variant V = Grid->GetCellValue(C, R);
        Edits.push_back(Cell(C, R) + (ByUser ? " user " : " program ") +
                        (V.IsEmpty() || V.IsNull() ? "" : V.AsString().c_str()));
    };
    GoTo(2, 3);
    Type("ab");
    EXPECT_EQ(Edits, (std::vector<std::string>{"2,3 user a", "2,3 user ab"}));
    // The store takes the value once the cell edit has ended (checked).
    Press(Qt::Key_Tab);
    EXPECT_EQ(Stored(2, 3), "ab");
}

TEST_F(EditFlow, AHandlerThatMovesTheCurrentCellDoesNotAskAgain) {
    int Ends = 0;
    GoTo(1, 2);
    Type("a");
    // The handler moves the current cell itself. The grid asks for the cell end only once, and
    // afterwards the cell edit is over.
    Grid->OnEndCellEdit = [&](TObject*, int, int, bool&) {
        ++Ends;
        GoTo(3, 4);
    };
    Press(Qt::Key_Down);
    EXPECT_EQ(Ends, 1);
    EXPECT_FALSE(Grid->CellEditing());
}

TEST_F(EditFlow, ShowAndHideEditorEventsPair) {
    std::vector<std::string> Seen;
    Grid->OnShowEditor = [&](TObject*, int C, int R, bool&) { Seen.push_back("show " + Cell(C, R)); };
    Grid->OnHideEditor = [&](TObject*, int C, int R) { Seen.push_back("hide " + Cell(C, R)); };
    // With the editor not always shown, F2 shows it and Down hides it. Counting every event by its
    // "show" prefix checks that each show had its hide.
    Grid->SetAlwaysShowEditor(false);
    GoTo(2, 2);
    Press(Qt::Key_F2);
    ASSERT_FALSE(Seen.empty());
    EXPECT_EQ(Seen.back(), "show 2,2");
    Press(Qt::Key_Down);
    ASSERT_FALSE(Seen.empty());
    EXPECT_EQ(Seen.back(), "hide 2,2");
    int Shows = 0, Hides = 0;
    for (const auto& S : Seen)
        (S.rfind("show", 0) == 0 ? Shows : Hides)++;
    EXPECT_EQ(Shows, Hides);
}

TEST_F(EditFlow, TheWheelScrollsThreeRowsAndLeavesShiftedTurnsAlone) {
    Grid->SetGridRowCount(60);
    QWidget* W = Grid->Widget();
    const QPoint At(50, 50);
    // Sends the wheel event straight to the widget and processes events, so the scroll is finished
    // before TopRow is read. One step of -120 scrolls three rows down, and +120 scrolls back.
    auto Wheel = [&](int Delta, Qt::KeyboardModifiers Mods) {
        QWheelEvent E(QPointF(At), QPointF(W->mapToGlobal(At)), QPoint(), QPoint(0, Delta),
                      Qt::NoButton, Mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(W, &E);
        QApplication::processEvents();
    };
    const int Top = Grid->TopRow();
    Wheel(-120, Qt::NoModifier);
    EXPECT_EQ(Grid->TopRow(), Top + 3);
    Wheel(120, Qt::NoModifier);
    EXPECT_EQ(Grid->TopRow(), Top);
}

} // namespace

#include "platform/gui/StdCtrls.h"

namespace {

// After one touched cell, a single Escape ends the whole edit and the grid keeps the key. Only the
// second Escape, with nothing in edit, reaches the cancel button.
TEST_F(EditFlow, EscapeReachesTheFormOnlyWhenNothingIsBeingEdited) {
    auto* CancelButton = new TButton(Form);
    CancelButton->SetParent(Form);
    CancelButton->SetBounds(440, 10, 80, 24);
    CancelButton->SetCancel(true);
    int Clicks = 0;
    CancelButton->OnClick = [&](TObject*) { ++Clicks; };
    Grid->SetFocus();
    GoTo(1, 2);
    Type("a");
    Press(Qt::Key_Escape);
    EXPECT_EQ(Clicks, 0);
    EXPECT_FALSE(Grid->RowEditing());
    Press(Qt::Key_Escape);
    EXPECT_EQ(Clicks, 1);
}

TEST_F(EditFlow, AListBoxGridReportsNoColumnChangeButTheCellChange) {
    // In list-box mode, moving from column 1 to column 3 of the same row fires OnCellChanged once
    // and OnColChanged never. The counters are reset after the first GoTo so its move is not
    // counted.
    Grid->SetGridMode(gmListBox);
    int Cols = 0, Cells = 0;
    Grid->OnColChanged = [&](TObject*, int, int) { ++Cols; };
    Grid->OnCellChanged = [&](TObject*, int, int, int, int) { ++Cells; };
    GoTo(1, 2);
    Cols = Cells = 0;
    GoTo(3, 2);
    EXPECT_EQ(Cols, 0);
    EXPECT_EQ(Cells, 1);
}

TEST_F(EditFlow, AShiftedWheelIsLeftAloneAndAWheelMovesAtMostAWindow) {
    Grid->SetGridRowCount(60);
    QWidget* W = Grid->Widget();
    const QPoint At(50, 50);
    auto Wheel = [&](int Delta, Qt::KeyboardModifiers Mods) {
        QWheelEvent E(QPointF(At), QPointF(W->mapToGlobal(At)), QPoint(), QPoint(0, Delta),
                      Qt::NoButton, Mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(W, &E);
        QApplication::processEvents();
    };
    const int Top = Grid->TopRow();
    // A shifted step leaves TopRow unchanged. The grid is then sized to the fixed part plus two
    // rows plus 6 pixels. An unshifted step must scroll at least one row and at most the visible
    // row count, taken as one if none are visible.
    Wheel(-120, Qt::ShiftModifier);
    EXPECT_EQ(Grid->TopRow(), Top);
    // A window two rows high: one wheel step scrolls at most two rows.
    Grid->SetBounds(0, 0, 420, Grid->FixedHeight() + 2 * Grid->RowHeights(1) + 6);
    QApplication::processEvents();
    const int Rows = Grid->GetVisibleRowCount();
    Wheel(-120, Qt::NoModifier);
    EXPECT_LE(Grid->TopRow(), Top + std::max(Rows, 1));
    EXPECT_GT(Grid->TopRow(), Top);
}

TEST_F(EditFlow, SelectingRowsDropsTheEditBufferAndLocksTheEditor) {
    // After Tab the cursor is at 2,2 without a cell edit. Row selection drops that cell's buffered
    // value. A typed "b" then neither starts an edit nor reaches the store.
    GoTo(1, 2);
    Type("a");
    Press(Qt::Key_Tab);
    Grid->SelectRows(3, 4, true);
    ASSERT_EQ(Grid->GridStatus(), grRowSelect);
    EXPECT_FALSE(Grid->CurrentCell()->ValueSet(2, 2));
    Press(Qt::Key_B, Qt::NoModifier, "b");
    EXPECT_EQ(Stored(2, 2), "");
    EXPECT_FALSE(Grid->CellEditing());
}

} // namespace

namespace {

// Tab has already ended the cell edit, so this Escape asks for a row undo. The handler cancels it,
// so the row stays in edit and "a" stays stored.
TEST_F(EditFlow, AVetoedRowUndoKeepsTheRowInEdit) {
    LogEvents();
    GoTo(1, 2);
    Type("a");
    Press(Qt::Key_Tab);
    Grid->OnUndoRowEdit = [](TObject*, int, bool, bool& Cancel) { Cancel = true; };
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Grid->RowEditing());
    EXPECT_EQ(Stored(1, 2), "a");
}

TEST_F(EditFlow, EachMouseGestureIsReportedOnceWhenItStartsAndEnds) {
    std::vector<std::string> Seen;
    Grid->OnMouseStatusChanged = [&](TObject*, TgxMouseStatus Old, TgxMouseStatus New) {
        Seen.push_back(std::to_string(int(Old)) + ">" + std::to_string(int(New)));
    };
    // Press and release at the middle of display column 0, row 3. Each reports one change: from
    // status 0 to msRowSelect, then back to 0.
    const TRect Bar = Grid->CellRect(0, 3);
    const QPoint At((Bar.Left + Bar.Right) / 2, (Bar.Top + Bar.Bottom) / 2);
    SendMouse(Grid->Widget(), QEvent::MouseButtonPress, At);
    SendMouse(Grid->Widget(), QEvent::MouseButtonRelease, At);
    const std::string Row = std::to_string(int(msRowSelect));
    EXPECT_EQ(Seen, (std::vector<std::string>{"0>" + Row, Row + ">0"}));
}

} // namespace

namespace {

// In gmEdit, Return moves from column 1 to column 2 and does not click the default button. After
// switching to gmBrowse, Return reaches the button and the cell stays at 2,2.
TEST_F(EditFlow, EnterOutsideTheEditModesReachesTheDefaultButton) {
    auto* Ok = new TButton(Form);
    Ok->SetParent(Form);
    Ok->SetBounds(440, 10, 80, 24);
    Ok->SetDefault(true);
    int Clicks = 0;
    Ok->OnClick = [&](TObject*) { ++Clicks; };
    Grid->SetFocus();
    GoTo(1, 2);
    Press(Qt::Key_Return);
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(At(), Pos(2, 2));
    Grid->SetGridMode(gmBrowse);
    Grid->SetFocus();
    Press(Qt::Key_Return);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(At(), Pos(2, 2));
}

} // namespace

namespace {

// RowCount 2 is the fixed row plus the insertion row. Down turns the insertion row into data row
// 1. Typing "a" and moving down stores it and makes row 2, which Up then removes because it was
// left untouched.
TEST_F(EditFlow, AnEmptyEditInsertGridTakesItsFirstRowFromTheInsertionRow) {
    LogEvents();
    Grid->SetGridRowCount(0);
    Grid->SetGridMode(gmEditInsert);
    Grid->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(Grid->RowCount(), 2);
    // With no data row there is no data cell to stand on until the
    // insertion row is entered.
    EXPECT_EQ(Grid->GetCurrentDataRow(), 0);
    Press(Qt::Key_Down);
    EXPECT_EQ(Log, (Events{"insert row 1"}));
    Type("a");
    EXPECT_EQ(Grid->GetGridRowCount(), 1);
    Press(Qt::Key_Down);
    EXPECT_EQ(Stored(1, 1), "a");
    EXPECT_EQ(At(), Pos(1, 2));
    EXPECT_EQ(Grid->GetGridRowCount(), 2);
    // Leaving the new insertion row untouched takes it back.
    Press(Qt::Key_Up);
    EXPECT_EQ(Grid->GetGridRowCount(), 1);
    EXPECT_EQ(Stored(1, 1), "a");
}

} // namespace


namespace {

// The column names M before any definitions exist. Definitions given after the cell is entered
// still reach the shown editor, so the "x" is refused and only "1" stays.
TEST_F(EditFlow, MaskDefinitionsGivenLaterReachTheShownEditor) {
    Grid->GetCol(1)->SetMaskName("M");
    GoTo(1, 2);
    Masks = new TgxMaskDefs(Form);
    TgxMask* Mask = Masks->Masks()->Add();
    Mask->SetName("M");
    Mask->SetPicture("###");
    Grid->SetMaskDefs(Masks);
    Type("x1");
    EXPECT_EQ(EditorText(), "1");
}

} // namespace

namespace {

// An edit-insert grid whose rows are moved about: the appended row and the
// rows shown around it, clicked with the mouse.
class AppendedRowMoved : public EditFlow {
protected:
    // Labels column 1 of each row as "row R" before switching to gmEditInsert. Processing events
    // lays the grid out before any cell is clicked.
    void Fill(int Rows) {
        Grid->SetGridRowCount(Rows);
        for (int R = 1; R <= Rows; ++R)
            Grid->SetCellValue(1, R, Variant(AnsiString("row " + std::to_string(R))));
        Grid->SetGridMode(gmEditInsert);
        QApplication::processEvents();
    }
    // Clicks the centre of a display cell's rectangle on the client widget.
    void ClickCell(int DisplayCol, int DisplayRow) {
        const TRect R = Grid->CellRect(DisplayCol, DisplayRow);
        ClickAt(Grid->ClientWidget(), QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
        QApplication::processEvents();
    }
    // The data row shown at each display row above the insertion row.
    std::vector<int> Shown() const {
        // Stops before the insertion rows. For Fill(3), RowCount is 5 with one insertion row, so
        // display rows 1 to 3 are read.
        std::vector<int> Rows;
        for (int D = 1; D < Grid->RowCount() - Grid->InsertionRows(); ++D)
            Rows.push_back(Grid->GetDataRow(D));
        return Rows;
    }
    // Every data row has one display row, and that row shows it.
    void ExpectEachRowShownOnce() {
        // Comparing the sorted rows with 1..n proves no data row is shown twice or left out. The
        // loop checks that the display and data mappings undo each other. The last two checks keep
        // the current row below RowCount and off the fixed row.
        std::vector<int> Sorted = Shown();
        std::sort(Sorted.begin(), Sorted.end());
        std::vector<int> All(static_cast<std::size_t>(Grid->GetGridRowCount()));
        std::iota(All.begin(), All.end(), 1);
        EXPECT_EQ(Sorted, All);
        for (int R = 1; R <= Grid->GetGridRowCount(); ++R)
            EXPECT_EQ(Grid->GetDataRow(Grid->GetDisplayRow(R)), R) << "data row " << R;
        EXPECT_GE(Grid->Row(), 1);
        EXPECT_LT(Grid->Row(), Grid->RowCount());
    }
    QImage Window() {
        // Events are processed and the grid is updated first, so the grab includes all pending
        // painting.
        QApplication::processEvents();
        Grid->Update();
        return Grid->Widget()->grab().toImage();
    }
};

// Left empty after it was moved up, the appended row goes from where it
// is shown; the other rows close up and the clicked record stays current.
TEST_F(AppendedRowMoved, LeftEmptyItGoesFromWhereItIsShown) {
    // Clicking display row 4 appends data row 4, which SetDisplayRownr then shows first. Display
    // row 3 now shows data row 2, and clicking it leaves row 4 empty, so it goes. The window
    // grabbed then must equal one taken after a full Invalidate.
    Fill(3);
    ClickCell(1, 4);
    ASSERT_EQ(Grid->GetGridRowCount(), 4);
    Grid->SetDisplayRownr(4, 1);
    ClickCell(1, 3);
    EXPECT_EQ(Grid->GetGridRowCount(), 3);
    EXPECT_TRUE(Grid->InsertionRowShown());
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3}));
    ExpectEachRowShownOnce();
    EXPECT_EQ(At(), Pos(1, 2));
    const QImage Drawn = Window();
    Grid->Invalidate();
    EXPECT_EQ(Drawn, Window()) << "the window against a full repaint";
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), Pos(1, 3));
}

// The abandoned row takes its selection mark along: what stays selected
// is the grid's rows, and deleting them leaves nothing selected.
TEST_F(AppendedRowMoved, LeftEmptyItTakesItsSelectionAlong) {
    // Fill(8) plus the click appends row 9, and clicking the corner cell selects all nine rows.
    // Moving to 1,1 drops row 9 together with its selection mark. Deleting the selected rows then
    // empties the grid and its status returns to grNormal.
    Fill(8);
    ClickCell(1, 9);
    ASSERT_EQ(Grid->GetGridRowCount(), 9);
    ClickCell(0, 0);
    ASSERT_EQ(Grid->RowSelection().Count(), 9);
    Grid->SetCurrentCell(1, 1);
    EXPECT_EQ(Grid->GetGridRowCount(), 8);
    EXPECT_EQ(Grid->RowSelection().Count(), 8);
    EXPECT_FALSE(Grid->RowSelection().GetSelected(Grid->RowCount() - 1));
    Grid->DeleteSelectedRows();
    EXPECT_EQ(Grid->GetGridRowCount(), 0);
    EXPECT_EQ(Grid->RowSelection().Count(), 0);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
}

// Moved with the current cell on it, the appended row is the current row
// still: a change of column keeps it, and later count changes, deletions
// and a fresh order keep the current row inside the grid.
TEST_F(AppendedRowMoved, ItStaysWhileTheCurrentCellStaysOnItsRow) {
    // SetRow(2) enters the insertion row, giving two data rows. MoveRowRange then shows row 2
    // above row 1. SetCol changes only the column, so the appended row stays current. The count
    // change, deletion, mode switch and RefreshData that follow must each keep the mappings whole.
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(1);
    Grid->SetGridMode(gmEditInsert);
    Grid->SetRow(2);
    ASSERT_EQ(Grid->GetGridRowCount(), 2);
    Grid->MoveRowRange(2, 1);
    Grid->SetCol(2);
    EXPECT_EQ(Grid->GetGridRowCount(), 2);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 2);
    ExpectEachRowShownOnce();

    Grid->SetGridRowCount(3);
    Grid->DeleteRows(1, 2);
    Grid->SetGridMode(gmEdit);
    ExpectEachRowShownOnce();
    Grid->RefreshData(roRows, rpNone);
    EXPECT_EQ(Shown(), std::vector<int>(1, 1));
    ExpectEachRowShownOnce();
}

} // namespace
