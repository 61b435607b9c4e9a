// Editing cells in place: typing, moving on with Tab and Enter, masks,
// check boxes, undo and the insertion row.
#include "GridEditFixture.h"
#include "grid/foundation/MaskDefs.h"
#include "grid/model/Combo.h"
#include "grid/model/ControlWrappers.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TimerService.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

using namespace grid;

namespace {

class GridEdit : public GridEditFixture {
protected:
    // A point on the upper (increment) or lower (decrement) half of a data
    // cell's vertical spin button.
    QPoint SpinPoint(int DataCol, int DataRow, bool Up) {
        const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(DataCol), Grid->GetDisplayRow(DataRow));
        return QPoint(Cell.Right - 2, Cell.Top + (Up ? 2 : Grid->SpinButtonHeight() + 3));
    }
    void ClickSpin(int DataCol, int DataRow, bool Up) {
        ClickAt(Grid->Widget(), SpinPoint(DataCol, DataRow, Up));
        QApplication::processEvents();
    }
    // Outlives the grid, which the tear-down frees: a timer the grid still
    // holds then (one the mouse left over a button started) is stopped on a
    // service that is still there.
    FakeTimerService Timers;
};

} // namespace

TEST_F(GridEdit, TypedTextReachesTheCellWhenTabAndEnterMoveOn) {
    GoTo(1, 1);
    Type("ab");
    EXPECT_EQ(EditorText(), "ab");
    EXPECT_TRUE(Grid->CellEditing());
    // Each change is stored at once, before the edit ends.
    EXPECT_EQ(Stored(1, 1), "ab");
    Press(Qt::Key_Tab);
    EXPECT_EQ(At(), std::make_pair(2, 1));
    EXPECT_EQ(Stored(1, 1), "ab");
    Type("c");
    Press(Qt::Key_Return);
    EXPECT_EQ(At(), std::make_pair(3, 1));
    EXPECT_EQ(Stored(2, 1), "c");
}

TEST_F(GridEdit, MovingWithinARowEndsTheCellAndToAnotherRowTheRowAsWell) {
    LogEvents();
    GoTo(1, 2);
    Type("x");
    EXPECT_EQ(Log, (std::vector<std::string>{"start cell 1,2", "start row 2"}));
    Log.clear();
    Press(Qt::Key_Tab);
    EXPECT_EQ(Log, (std::vector<std::string>{"end cell 1,2"}));
    Type("y");
    Log.clear();
    Press(Qt::Key_Down);
    EXPECT_EQ(Log, (std::vector<std::string>{"end cell 2,2", "end row 2"}));
    EXPECT_EQ(At(), std::make_pair(2, 3));
    // The edited row carries the changed mark.
    EXPECT_TRUE(Grid->ChangedRows().GetBit(2));
}

TEST_F(GridEdit, ARefusedEndKeepsTheEditAndTheTypedTextWhereTheyAre) {
    Grid->SetCellValue(1, 2, Variant("old"));
    LogEvents();
    GoTo(1, 2);
    RefuseCell = true;
    Grid->CurrentCell()->SelectAll();
    Type("new");
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), std::make_pair(1, 2));
    EXPECT_EQ(EditorText(), "new");
    EXPECT_EQ(Stored(1, 2), "new");
    EXPECT_TRUE(Grid->CellEditing());
    // The end of the row is not asked while the cell refuses.
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "end row 2"), 0);
    // A handler that fails counts as a refusal too.
    Grid->OnEndCellEdit = [](TObject*, int, int, bool&) { throw Exception("no"); };
    Press(Qt::Key_Tab);
    EXPECT_EQ(At(), std::make_pair(1, 2));
    RefuseCell = false;
    LogEvents();
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), std::make_pair(1, 3));
    EXPECT_EQ(Stored(1, 2), "new");
}

TEST_F(GridEdit, AMaskCheckedOnLeavingRefusesAnIncompleteValueOrFillsItsLiterals) {
    TgxMaskDefs Defs(nullptr);
    TgxMask* Mask = Defs.Masks()->Add();
    Mask->SetName("Code");
    Mask->SetPicture("###-");
    Mask->SetEvaluate({mcOnExit});
    Grid->SetMaskDefs(&Defs);
    Grid->GetCol(1)->SetMaskName("Code");
    struct Case {
        const char* Typed;
        bool FillOnExit;
        bool Leaves;
        const char* Kept; // in the cell; in the editor too when it did not leave
    };
    const Case Cases[] = {
        {"123", false, false, "123"},
        {"123", true, true, "123-"},
        {"12", true, false, "12"},
        {"12", false, false, "12"},
    };
    for (const Case& C : Cases) {
        Mask->SetAutoFill(C.FillOnExit ? TgxMaskChecks{mcOnExit} : TgxMaskChecks{});
        Grid->SetCellValue(1, 1, Variant("old"));
        Grid->EndEdit(true);
        GoTo(2, 1);
        GoTo(1, 1);
        int Invalid = 0;
        Grid->OnInvalidMaskValue = [&Invalid](TObject*, int, int, bool&) { ++Invalid; };
        Grid->CurrentCell()->SelectAll();
        Type(C.Typed);
        Press(Qt::Key_Tab);
        const std::string Name = std::string(C.Typed) + (C.FillOnExit ? " filled" : " plain");
        if (C.Leaves) {
            EXPECT_EQ(At(), std::make_pair(2, 1)) << Name;
            EXPECT_EQ(Stored(1, 1), C.Kept) << Name;
            EXPECT_EQ(Invalid, 0) << Name;
        } else {
            EXPECT_EQ(At(), std::make_pair(1, 1)) << Name;
            EXPECT_EQ(EditorText(), C.Kept) << Name;
            EXPECT_EQ(Stored(1, 1), C.Kept) << Name;
            EXPECT_EQ(Invalid, 1) << Name;
        }
    }
    // A handler that accepts the value lets the move go on.
    Grid->OnInvalidMaskValue = [](TObject*, int, int, bool& Accept) { Accept = true; };
    Press(Qt::Key_Tab);
    EXPECT_EQ(At(), std::make_pair(2, 1));
    Grid->SetMaskDefs(nullptr);
}

TEST_F(GridEdit, SpaceTogglesACheckCell) {
    Grid->GetCol(2)->SetControlType(ctCheck);
    Grid->SetCellValue(2, 1, Variant(0));
    GoTo(2, 1);
    ASSERT_EQ(Grid->GridControl(), Grid->GridCellControl(ctCheck));
    EXPECT_TRUE(Grid->GridControl()->GetVisible());
    Press(Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(Grid->CurrentCell()->GetValue().AsInteger(), 1);
    EXPECT_TRUE(Grid->CellEditing());
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid->GetDataValue(2, 1, ctCheck).AsInteger(), 1);
}

// A key held in a cell's editor, with an edit beside the grid: the repeats
// stop at the edge of the text, and only a fresh press moves on to the next
// cell. Held space toggles a check cell once, when it is let go.
TEST_F(GridEdit, AHeldKeyStopsAtTheEdgeOfTheTextAndTogglesACheckCellOnce) {
    auto* Beside = new TEdit(Form);
    Beside->SetParent(Form);
    Beside->SetBounds(440, 10, 100, 24);
    struct Case {
        const char* Name;
        int DataRow;
        int Toward;  // held, then pressed afresh
        int Back;    // first, so the caret is one step from the edge
        int FreshCol;
    };
    const Case Cases[] = {
        {"Right", 2, Qt::Key_Right, Qt::Key_Left, 3},
        {"Left", 3, Qt::Key_Left, Qt::Key_Right, 1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        GoTo(2, C.DataRow);
        Type("abc");
        if (C.Toward == Qt::Key_Left) Press(Qt::Key_Home);
        Press(C.Back);
        Hold(C.Toward, 6);
        EXPECT_EQ(At(), std::make_pair(2, C.DataRow));
        EXPECT_EQ(EditorText(), "abc");
        Press(C.Toward);
        EXPECT_EQ(At(), std::make_pair(C.FreshCol, C.DataRow));
        EXPECT_EQ(Stored(2, C.DataRow), "abc");
    }
    EXPECT_EQ(Beside->Text(), "");

    Grid->GetCol(2)->SetControlType(ctCheck);
    Grid->SetCellValue(2, 1, Variant(0));
    GoTo(2, 1);
    Hold(Qt::Key_Space, 5, " ");
    EXPECT_EQ(Grid->CurrentCell()->GetValue().AsInteger(), 1);
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid->GetDataValue(2, 1, ctCheck).AsInteger(), 1);
}

namespace {

// Five shown rows whose check column 2 holds 0.
void FiveUncheckedRows(TgxGrid& Grid) {
    Grid.SetGridRowCount(5);
    for (int R = 1; R <= 5; ++R) {
        Grid.SetRowVisible(R, true);
        Grid.SetCellValue(2, R, Variant(0));
    }
}

} // namespace

// The program changes the grid while the left button holds a check cell's
// box down: once the box was taken off the pressed cell (its row deleted,
// hidden, moved or cut off), the release toggles no cell, neither the one
// pressed nor the one the box stands over by then. Left alone, the press
// toggles its cell.
TEST_F(GridEdit, ACheckCellPressedWhileTheProgramTakesItsRowToggledNothing) {
    struct Case {
        const char* Name;
        std::function<void()> Change;
        const char* Values;  // column 2 after the release
    };
    const Case Cases[] = {
        {"nothing", [] {}, "01000"},
        {"row deleted", [this] { Grid->DeleteRows(2, 2); }, "0000"},
        {"row above deleted", [this] { Grid->DeleteRows(1, 1); }, "0000"},
        {"rows cut to one", [this] { Grid->SetGridRowCount(1); }, "0"},
        {"row hidden", [this] { Grid->SetRowVisible(2, false); }, "00000"},
        {"row moved", [this] { Grid->MoveRowRange(2, 4); }, "00000"},
    };
    Grid->GetCol(2)->SetControlType(ctCheck);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        FiveUncheckedRows(*Grid);
        GoTo(2, 2);
        QWidget* Box = Grid->GridControl()->Control()->Widget();
        ASSERT_TRUE(Box->isVisible());
        const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(2), Grid->GetDisplayRow(2));
        const QPoint InGrid((Cell.Left + Cell.Right) / 2, (Cell.Top + Cell.Bottom) / 2);
        const QPoint OnScreen = Grid->Widget()->mapToGlobal(InGrid);
        SendMouse(Box, QEvent::MouseButtonPress, Box->mapFromGlobal(OnScreen));
        QApplication::processEvents();
        C.Change();
        QApplication::processEvents();
        // The release goes where the mouse is by then.
        QWidget* Under = Grid->Widget()->childAt(Grid->Widget()->mapFromGlobal(OnScreen));
        if (!Under) Under = Grid->Widget();
        SendMouse(Under, QEvent::MouseButtonRelease, Under->mapFromGlobal(OnScreen));
        QApplication::processEvents();
        std::string Values;
        for (int R = 1; R <= Grid->GetGridRowCount(); ++R)
            Values += std::to_string(Grid->GetDataValue(2, R, ctCheck).AsInteger());
        EXPECT_EQ(Values, C.Values);
        // The box is not left down: space toggles the current cell.
        const int Current = Grid->GetCurrentDataRow();
        const int Before = Grid->GetDataValue(2, Current, ctCheck).AsInteger();
        Press(Qt::Key_Space, Qt::NoModifier, " ");
        EXPECT_EQ(Grid->CurrentCell()->GetValue().AsInteger(), 1 - Before);
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
    }
}

// The same with space held on the box: the program taking the box off its
// cell drops the press, and letting go of space toggles no cell.
TEST_F(GridEdit, ACheckCellWhoseRowTheProgramTakesWhileSpaceIsHeldToggledNothing) {
    struct Case {
        const char* Name;
        std::function<void()> Change;
        const char* Values;  // column 2 after space is let go
    };
    const Case Cases[] = {
        {"nothing", [] {}, "01000"},
        {"row deleted", [this] { Grid->DeleteRows(2, 2); }, "0000"},
        {"rows cut to one", [this] { Grid->SetGridRowCount(1); }, "0"},
        {"row hidden", [this] { Grid->SetRowVisible(2, false); }, "00000"},
        {"current cell moved", [this] { Grid->SetCurrentCell(2, 3); }, "00000"},
    };
    Grid->GetCol(2)->SetControlType(ctCheck);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        FiveUncheckedRows(*Grid);
        GoTo(2, 2);
        PressHeld(KeyTarget(), Qt::Key_Space, " ");
        QApplication::processEvents();
        C.Change();
        QApplication::processEvents();
        ReleaseHeld(KeyTarget(), Qt::Key_Space, " ");
        QApplication::processEvents();
        std::string Values;
        for (int R = 1; R <= Grid->GetGridRowCount(); ++R)
            Values += std::to_string(Grid->GetDataValue(2, R, ctCheck).AsInteger());
        EXPECT_EQ(Values, C.Values);
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
    }
}

TEST_F(GridEdit, EscapeUndoesTheCellFirstAndThenTheRow) {
    Grid->SetCellValue(1, 1, Variant("a"));
    Grid->SetCellValue(2, 1, Variant("b"));
    LogEvents();
    GoTo(1, 1);
    Type("1");
    Press(Qt::Key_Tab);
    Type("2");
    Log.clear();
    Press(Qt::Key_Escape);
    EXPECT_EQ(Log, (std::vector<std::string>{"undo cell 2,1"}));
    EXPECT_EQ(EditorText(), "b");
    EXPECT_TRUE(Grid->RowEditing());
    Press(Qt::Key_Escape);
    EXPECT_EQ(Log, (std::vector<std::string>{"undo cell 2,1", "undo row 1"}));
    EXPECT_FALSE(Grid->RowEditing());
    EXPECT_EQ(Stored(1, 1), "a");
    // Ending by program with cancel undoes both levels of a first cell at once.
    GoTo(1, 2);
    Type("z");
    Log.clear();
    Grid->EndEdit(true);
    EXPECT_EQ(Log, (std::vector<std::string>{"undo cell 1,2", "undo row 2"}));
    EXPECT_FALSE(Grid->CellEditing());
}

// What is typed is in the store while the cell is still edited: a handler
// of OnCellEdit reads it, a save writes it. Undo puts back what the cell
// held before its edit.
TEST_F(GridEdit, EachChangeIsStoredAtOnceAndUndoBringsBackTheValueFromBefore) {
    Grid->SetCellValue(1, 1, Variant("old"));
    Grid->SetCellValue(2, 1, Variant("two"));
    std::vector<std::string> Seen;
    Grid->OnCellEdit = [&](TObject*, int C, int R, bool) { Seen.push_back(Stored(C, R)); };
    GoTo(1, 1);
    Grid->CurrentCell()->SelectAll();
    Type("ab");
    EXPECT_EQ(Seen, (std::vector<std::string>{"a", "ab"}));
    const std::string Path = ::testing::TempDir() + "grid-edit-save-" + std::to_string(::getpid());
    Grid->SaveToFile(Path, true);
    TgxGrid Copy(nullptr);
    Copy.LoadFromFile(Path, cmaNone);
    std::remove(Path.c_str());
    EXPECT_EQ(Copy.GetDataValue(1, 1, ctText).AsString(), "ab");
    EXPECT_TRUE(Grid->CellEditing());

    struct Case {
        const char* What;
        std::function<void()> Edit; // from the first cell of row 1, "ab" typed
        std::function<void()> Undo;
        const char* Cell1;
        const char* Cell2;
        const char* Cell3;
    };
    const auto Escape = [this] { Press(Qt::Key_Escape); };
    const Case Cases[] = {
        {"first cell, Escape", [] {}, Escape, "old", "two", ""},
        {"first cell, cancel by program", [] {}, [this] { Grid->EndEdit(true); }, "old", "two", ""},
        // The second cell's undo leaves the first cell's edit in the row.
        {"second cell, one Escape",
         [this] {
             Press(Qt::Key_Tab);
             Type("x");
         },
         Escape, "ab", "two", ""},
        {"second cell, two Escapes",
         [this] {
             Press(Qt::Key_Tab);
             Type("x");
         },
         [&] {
             Escape();
             Escape();
         },
         "old", "two", ""},
        // A cell empty before its edit is empty again.
        {"empty cell",
         [this] {
             Press(Qt::Key_Tab);
             Press(Qt::Key_Tab);
             Type("new");
         },
         Escape, "ab", "two", ""},
        // Edited twice in one row edit: the cell undo goes back to the
        // first edit's value, not to the row's.
        {"cell edited again",
         [this] {
             Press(Qt::Key_Tab);
             Press(Qt::Key_Left);
             Grid->CurrentCell()->SelectAll();
             Type("cd");
         },
         Escape, "ab", "two", ""},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        Grid->EndEdit(true);
        Grid->SetCellValue(1, 1, Variant("old"));
        Grid->SetCellValue(2, 1, Variant("two"));
        Grid->SetCellValue(3, 1, Variant());
        GoTo(1, 2);
        GoTo(1, 1);
        Type("ab");
        C.Edit();
        ASSERT_TRUE(Grid->CellEditing());
        C.Undo();
        EXPECT_FALSE(Grid->CellEditing());
        EXPECT_EQ(Stored(1, 1), C.Cell1);
        EXPECT_EQ(Stored(2, 1), C.Cell2);
        EXPECT_EQ(Stored(3, 1), C.Cell3);
        EXPECT_EQ(EditorText(), Stored(Grid->GetCurrentDataCol(), 1));
    }
}

// The editor stays on the cell when the program ends the edit: an Escape
// there has no edit left to undo and keeps the value typed.
TEST_F(GridEdit, EscapeAfterTheProgramEndedTheEditKeepsTheTypedValue) {
    Grid->SetCellValue(1, 1, Variant("old"));
    GoTo(1, 1);
    Grid->CurrentCell()->SelectAll();
    Type("ab");
    Grid->EndEdit(false);
    ASSERT_FALSE(Grid->CellEditing());
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Stored(1, 1), "ab");
    EXPECT_EQ(EditorText(), "ab");
    EXPECT_FALSE(Grid->CellEditing());
}

TEST_F(GridEdit, AGridTooSmallToShowTheEditorTakesNoTyping) {
    Grid->SetCellValue(2, 1, Variant("old"));
    GoTo(1, 1);
    Press(Qt::Key_F2);
    Grid->SetBounds(0, 0, 8, 300);
    GoTo(2, 1);
    ASSERT_FALSE(Grid->GridControl() && Grid->GridControl()->GetVisible());
    Type("t");
    EXPECT_EQ(Stored(2, 1), "old");
}

// The editor shows on a cell the small grid has scrolled away from; the
// first key typed scrolls back to the cell, where the grid cannot show the
// editor: the typing changes nothing there unseen, and the focus stays in
// the grid.
TEST_F(GridEdit, TypingThatScrollsToACellTooSmallForItsEditorChangesNothing) {
    Grid->SetCellValue(2, 2, Variant("old"));
    GoTo(2, 2);
    Grid->SetBounds(0, 0, 20, 12);
    QApplication::processEvents();
    ASSERT_TRUE(Grid->GridControl()->GetVisible());
    ASSERT_TRUE(Grid->GridControl()->Focused());
    Type("tx");
    EXPECT_EQ(At(), std::make_pair(2, 2));
    EXPECT_FALSE(Grid->GridControl()->GetVisible());
    EXPECT_EQ(Stored(2, 2), "old");
    EXPECT_TRUE(Grid->Focused());
}

// The grid shrinks under a shown editor until its cell is out of view and
// too small for an editor: no key changes the cell there unseen, whether
// the editor or the grid has the keyboard when it comes.
// A program move to a place outside the grid, or onto the row bar or the
// heading, keeps the current cell where it is, so what the user types next
// still reaches that cell.
TEST_F(GridEdit, AProgramMoveOutsideTheGridKeepsTheCurrentCell) {
    const int Cols = Grid->ColCount();
    const int Rows = Grid->RowCount();
    const std::pair<int, int> Targets[] = {{-1, 3},   {2, -1},      {Cols, 2},
                                           {2, Rows}, {INT_MIN, 3}, {INT_MAX, INT_MAX},
                                           {0, 0},    {0, 3},       {3, 0}};
    for (const auto& [C, R] : Targets) {
        SCOPED_TRACE(Cell(C, R));
        GoTo(2, 3);
        Grid->SetCurrentCell(C, R);
        QApplication::processEvents();
        EXPECT_EQ(At(), (std::pair{2, 3}));
        Type("z");
        Press(Qt::Key_Return);
        EXPECT_EQ(Stored(2, 3), "z");
        Grid->SetCellValue(2, 3, Variant());
    }
}

TEST_F(GridEdit, NoKeyChangesACellTheShrunkGridCannotShow) {
    struct Case {
        const char* What;
        int Key;
        Qt::KeyboardModifiers Mods;
        QString Text;
    };
    const Case Cases[] = {
        {"Delete", Qt::Key_Delete, Qt::NoModifier, {}},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, {}},
        {"character", Qt::Key_T, Qt::NoModifier, "t"},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, {}},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, {}},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, {}},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, {}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        Grid->SetBounds(0, 0, 420, 300);
        Grid->SetCellValue(2, 2, Variant("old"));
        GoTo(1, 1);
        GoTo(2, 2);
        Clipboard()->SetAsText("pasted");
        Grid->SetBounds(0, 0, 20, 12);
        QApplication::processEvents();
        ASSERT_TRUE(Grid->GridControl()->Focused());
        for (int Time = 0; Time < 2; ++Time) {
            SCOPED_TRACE(Time == 0 ? "to the editor" : "to the grid");
            Press(C.Key, C.Mods, C.Text);
            EXPECT_EQ(At(), std::make_pair(2, 2));
            EXPECT_EQ(Stored(2, 2), "old");
            EXPECT_EQ(Clipboard()->AsText(), "pasted");
            EXPECT_FALSE(Grid->GridControl()->GetVisible());
            EXPECT_TRUE(Grid->Focused());
        }
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
    }
}

TEST_F(GridEdit, TypingIntoTheInsertionRowAddsARow) {
    LogEvents();
    Grid->SetGridMode(gmEditInsert);
    EXPECT_TRUE(Grid->InsertionRowShown());
    EXPECT_EQ(Grid->RowCount(), 5 + 2);
    // Entering the insertion row makes it a row; leaving it untouched takes it back.
    GoTo(1, 5);
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid->GetGridRowCount(), 6);
    EXPECT_EQ(Log, (std::vector<std::string>{"insert row 6"}));
    Press(Qt::Key_Up);
    EXPECT_EQ(Grid->GetGridRowCount(), 5);
    EXPECT_TRUE(Grid->InsertionRowShown());
    EXPECT_EQ(Log, (std::vector<std::string>{"insert row 6", "delete row 6"}));
    // Typing keeps it and shows a fresh insertion row below.
    Press(Qt::Key_Down);
    Type("new");
    EXPECT_EQ(Grid->GetGridRowCount(), 6);
    EXPECT_EQ(Grid->RowCount(), 6 + 2);
    Press(Qt::Key_Up);
    EXPECT_EQ(Grid->GetGridRowCount(), 6);
    EXPECT_EQ(Stored(1, 6), "new");
    // Back to gmEdit: the insertion row goes.
    Grid->SetGridMode(gmEdit);
    EXPECT_FALSE(Grid->InsertionRowShown());
    EXPECT_EQ(Grid->RowCount(), 6 + 1);
}

// A row resized below the current one leaves the editor alone; one above
// moves it down, and its own row gives it its height.
TEST_F(GridEdit, TheEditorFollowsRowsResizedAboveItAndItsOwn) {
    GoTo(1, 2);
    TgxCustomGridControl* Editor = Grid->GridControl();
    ASSERT_TRUE(Editor->GetVisible());
    const int Top = Editor->GetTop();
    const int Height = Editor->GetHeight();
    Grid->SetRowHeight(4, 40);
    EXPECT_EQ(Editor->GetTop(), Top);
    EXPECT_TRUE(Editor->GetVisible());
    Grid->SetRowHeight(1, Grid->GetRowHeight(1) + 10);
    EXPECT_EQ(Editor->GetTop(), Top + 10);
    EXPECT_TRUE(Editor->GetVisible());
    Grid->SetRowHeight(2, Grid->GetRowHeight(2) + 8);
    EXPECT_EQ(Editor->GetTop(), Top + 10);
    EXPECT_EQ(Editor->GetHeight(), Height + 8);
}

TEST_F(GridEdit, BrowseModeHidesTheEditorAndDropsTheBuffer) {
    GoTo(1, 1);
    ASSERT_TRUE(Grid->GridControl()->GetVisible());
    Grid->SetGridMode(gmBrowse);
    EXPECT_FALSE(Grid->GridControl()->GetVisible());
    EXPECT_TRUE(Grid->CurrentCell()->IsClear());
    EXPECT_FALSE(Grid->StartEdit());
    Type("q");
    EXPECT_EQ(Stored(1, 1), "");
    Grid->SetGridMode(gmEdit);
    EXPECT_TRUE(Grid->GridControl()->GetVisible());
}

// Each press on a spin half steps the number at the caret; the application
// is told which half, and may change the value, place the caret and select
// text, or refuse the step.
TEST_F(GridEdit, ASpinStepChangesTheNumberAtTheCaretUnlessTheApplicationRefuses) {
    Grid->GetCol(1)->SetButtonType(btVertSpin);
    Grid->GetCol(1)->SetSpinIncrement(5);
    Grid->SetCellValue(1, 1, Variant("10"));
    GoTo(1, 1);
    std::vector<TgxSpinButton> Parts;
    bool Refuse = false;
    Grid->OnSpinIncrement = [&](TObject*, int DataCol, int DataRow, TgxSpinButton SpinButton,
                                Variant&, int&, int&, bool& Accept) {
        EXPECT_EQ(DataCol, 1);
        EXPECT_EQ(DataRow, 1);
        Parts.push_back(SpinButton);
        if (Refuse) Accept = false;
    };
    ClickSpin(1, 1, true);
    EXPECT_EQ(EditorText(), "15");
    EXPECT_TRUE(Grid->CellEditing());
    ClickSpin(1, 1, false);
    ClickSpin(1, 1, false);
    EXPECT_EQ(EditorText(), "5");
    EXPECT_EQ(Parts, (std::vector<TgxSpinButton>{spbIncrement, spbDecrement, spbDecrement}));
    Refuse = true;
    ClickSpin(1, 1, true);
    ClickSpin(1, 1, false);
    EXPECT_EQ(EditorText(), "5");
    // The caret stands behind the changed number; the application may
    // change the value, place the caret and select text instead.
    Grid->OnSpinIncrement = nullptr;
    ClickSpin(1, 1, true);
    EXPECT_EQ(EditorText(), "10");
    EXPECT_EQ(Grid->GridControl()->GetSelStart(), 2);
    EXPECT_EQ(Grid->GridControl()->GetSelLength(), 0);
    Grid->OnSpinIncrement = [](TObject*, int, int, TgxSpinButton SpinButton, Variant& Value,
                               int& Pos, int& Len, bool&) {
        EXPECT_EQ(SpinButton, spbIncrement);
        EXPECT_EQ(Value.AsString(), "15");
        EXPECT_EQ(Pos, 2);
        EXPECT_EQ(Len, 0);
        Value = Variant(AnsiString("150"));
        Pos = 1;
        Len = 2;
    };
    ClickSpin(1, 1, true);
    EXPECT_EQ(EditorText(), "150");
    EXPECT_EQ(Grid->GridControl()->GetSelStart(), 1);
    EXPECT_EQ(Grid->GridControl()->GetSelLength(), 2);
    // Without automatic increment nothing changes.
    Grid->OnSpinIncrement = nullptr;
    Grid->GetCol(1)->SetSpinOptions({spoAutoRepeat});
    ClickSpin(1, 1, true);
    EXPECT_EQ(EditorText(), "150");
}

// Characters of two, three and four bytes typed before or after the number
// leave the caret on it: the number at the caret changes, and the caret
// goes behind it, counted in characters as the editor counts it.
TEST_F(GridEdit, ASpinStepFindsTheNumberAtTheCaretBehindCharactersOfSeveralBytes) {
    Grid->GetCol(1)->SetButtonType(btVertSpin);
    int Told = -1;
    Grid->OnSpinIncrement = [&Told](TObject*, int, int, TgxSpinButton, Variant&, int& Pos, int&,
                                    bool&) { Told = Pos; };
    struct Case {
        const char* Typed;
        int Lefts;
        const char* After;
        int Caret;
    };
    const Case Cases[] = {
        {"é9", 0, "é10", 3},     {"€9", 0, "€10", 3},      {"😀9", 0, "😀10", 3},
        {"€9€", 1, "€10€", 3},   {"😀é9😀", 1, "😀é10😀", 4},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Typed);
        Told = -1;
        Grid->SetCellValue(1, 1, Variant(AnsiString()));
        GoTo(1, 2);
        GoTo(1, 1);
        // Key by key, a character beyond the 16-bit range as one key.
        const QString Text = QString::fromUtf8(C.Typed);
        for (int I = 0; I < Text.size();) {
            const int Units = Text.at(I).isHighSurrogate() ? 2 : 1;
            Press(0, Qt::NoModifier, Text.mid(I, Units));
            I += Units;
        }
        for (int I = 0; I < C.Lefts; ++I)
            Press(Qt::Key_Left);
        ClickSpin(1, 1, true);
        EXPECT_EQ(EditorText(), C.After);
        EXPECT_EQ(Told, C.Caret);
        EXPECT_EQ(Grid->GridControl()->GetSelStart(), C.Caret);
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
    }
}

// A held half steps again at each repeat, and the application hears the
// half held each time.
TEST_F(GridEdit, AHeldSpinButtonStepsAtEachRepeatWithTheHalfHeld) {
    ScopedTimerService TimerScope{Timers};
    Grid->GetCol(1)->SetButtonType(btVertSpin);
    Grid->SetCellValue(1, 1, Variant("10"));
    GoTo(1, 1);
    std::vector<TgxSpinButton> Parts;
    Grid->OnSpinIncrement = [&](TObject*, int, int, TgxSpinButton SpinButton, Variant&, int&,
                                int&, bool&) { Parts.push_back(SpinButton); };
    const QPoint Lower = SpinPoint(1, 1, false);
    SendMouse(Grid->Widget(), QEvent::MouseButtonPress, Lower);
    QApplication::processEvents();
    EXPECT_EQ(EditorText(), "9");
    Timers.Advance(500);
    EXPECT_EQ(EditorText(), "8");
    Timers.Advance(80);
    EXPECT_EQ(EditorText(), "7");
    SendMouse(Grid->Widget(), QEvent::MouseButtonRelease, Lower);
    QApplication::processEvents();
    Timers.Advance(500);
    EXPECT_EQ(EditorText(), "7");
    EXPECT_EQ(Parts, (std::vector<TgxSpinButton>(3, spbDecrement)));
}

TEST_F(GridEdit, AClickOnTheSpinButtonFitsTheNewNumberToAMaskThatFillsWhileTyping) {
    TgxMaskDefs Defs(nullptr);
    TgxMask* Mask = Defs.Masks()->Add();
    Mask->SetName("Count");
    Mask->SetPicture("###");
    Mask->SetAutoFill({mcOnEdit});
    Grid->SetMaskDefs(&Defs);
    Grid->GetCol(1)->SetMaskName("Count");
    Grid->GetCol(1)->SetButtonType(btVertSpin);
    Grid->GetCol(1)->SetSpinOptions({spoAutoIncrement});
    struct TCase {
        const char* Was;
        bool Up;
        const char* Now;
    };
    // A number shorter than the mask's places is taken as it stands (the
    // mask fills it only as the typing goes on); one as long is padded.
    for (const TCase& C : {TCase{"5", true, "6"}, TCase{"5", false, "4"},
                           TCase{"009", true, "010"}, TCase{"42", true, "43"}}) {
        SCOPED_TRACE(std::string(C.Was) + (C.Up ? " up" : " down"));
        Grid->SetCellValue(1, 1, Variant(C.Was));
        GoTo(1, 2);
        GoTo(1, 1);
        ClickSpin(1, 1, C.Up);
        EXPECT_EQ(EditorText(), C.Now);
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
    }
    Grid->SetMaskDefs(nullptr);
}

TEST_F(GridEdit, CutAndPasteGoThroughTheEditorOfATextCell) {
    Grid->SetCellValue(1, 1, Variant("abc"));
    GoTo(1, 1);
    Grid->CurrentCell()->SelectAll();
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->AsText(), "abc");
    EXPECT_EQ(EditorText(), "");
    Press(Qt::Key_Down);
    EXPECT_EQ(Stored(1, 1), "");
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(EditorText(), "abc");
    // A check cell has nothing to cut.
    Grid->GetCol(2)->SetControlType(ctCheck);
    GoTo(2, 2);
    EXPECT_FALSE(Grid->CutCellToClipboard());
}

TEST_F(GridEdit, ColumnSettingsChangedDuringAnEditReachTheEditor) {
    GoTo(1, 1);
    Press(Qt::Key_F2);
    Grid->GetCol(1)->SetMaxLength(3);
    EXPECT_EQ(Grid->GridControl()->GetMaxLength(), 3);
    Type("abcd");
    EXPECT_EQ(EditorText(), "abc");
    Grid->GetCol(1)->SetMaskName("Code");
    EXPECT_EQ(Grid->GridControl()->GetMaskName(), "Code");
    // The check control takes the column's values while its cell is current.
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    Grid->GetCol(2)->SetControlType(ctCheck);
    GoTo(2, 1);
    Grid->GetCol(2)->SetCheckBoxValues("Y|N");
    auto* Check = static_cast<TgxCheckGridControl*>(Grid->GridCellControl(ctCheck));
    EXPECT_EQ(Check->GetCheckBoxValues(), "Y|N");
}

// A check column's null is nothing a text cell holds: turned into a text
// column under the current cell, the column drops it and the editor shows
// the cell empty.
TEST_F(GridEdit, AColumnTurnedToTextUnderTheCurrentCellDropsTheCheckNull) {
    Grid->GetCol(2)->SetControlType(ctCheck);
    GoTo(2, 1);
    Grid->SetCellValue(2, 1, Null());
    EXPECT_NO_THROW(Grid->GetCol(2)->SetControlType(ctText));
    EXPECT_TRUE(Grid->GetCellValue(2, 1).IsEmpty());
    Type("x");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Stored(2, 1), "x");
}

// The cell holds "abc" with "bc" selected: the pasted text may take the
// place of the selection up to the column's MaxLength of 5, no further.
TEST_F(GridEdit, APasteBeyondMaxLengthIsRefusedAndReportedSo) {
    struct Case {
        const char* Clip;
        bool Taken;
        const char* After;
    };
    for (const Case& C : {Case{"VWXYZ", false, "abc"}, Case{"WXYZ", true, "aWXYZ"}}) {
        SCOPED_TRACE(C.Clip);
        Grid->SetCellValue(1, 1, Variant("abc"));
        Grid->GetCol(1)->SetMaxLength(5);
        GoTo(1, 1);
        Press(Qt::Key_F2);
        Grid->CurrentCell()->SetSelStart(1);
        Grid->CurrentCell()->SetSelLength(2);
        Clipboard()->SetAsText(C.Clip);
        EXPECT_EQ(Grid->PasteCellFromClipboard(), C.Taken);
        EXPECT_EQ(EditorText(), C.After);
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
        GoTo(2, 2);
    }
    // Ctrl+V from the keyboard takes the same path.
    GoTo(1, 1);
    Press(Qt::Key_F2);
    Press(Qt::Key_End);
    Clipboard()->SetAsText("XYZ");
    Press(Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    EXPECT_EQ(EditorText(), "abc");
    // Nothing to paste into outside a text cell.
    Grid->GetCol(3)->SetControlType(ctCheck);
    GoTo(3, 1);
    EXPECT_FALSE(Grid->CurrentCell()->PasteFromClipboard());
}

// A paste or cut the editor refuses (the mask takes no such text, the
// application's start-edit handler refuses the edit, nothing is selected)
// changes nothing and is reported as not done.
TEST_F(GridEdit, APasteOrCutTheEditorRefusesIsReportedSo) {
    TgxMaskDefs Defs(nullptr);
    TgxMask* Mask = Defs.Masks()->Add();
    Mask->SetName("Digits");
    Mask->SetPicture("#####");
    Mask->SetEvaluate({mcOnEdit});
    Grid->SetMaskDefs(&Defs);
    Grid->GetCol(1)->SetMaskName("Digits");
    Grid->SetCellValue(1, 1, Variant("12"));
    GoTo(1, 1);
    Press(Qt::Key_F2);
    Press(Qt::Key_End);
    Clipboard()->SetAsText("xyz");
    EXPECT_FALSE(Grid->PasteCellFromClipboard());
    EXPECT_EQ(EditorText(), "12");
    Clipboard()->SetAsText("3");
    EXPECT_TRUE(Grid->PasteCellFromClipboard());
    EXPECT_EQ(EditorText(), "123");
    // Nothing selected: nothing to cut.
    EXPECT_FALSE(Grid->CutCellToClipboard());
    EXPECT_EQ(EditorText(), "123");
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    Grid->SetMaskDefs(nullptr);

    Grid->SetCellValue(2, 2, Variant("abc"));
    Grid->OnStartCellEdit = [](TObject*, int, int, bool& Cancel) { Cancel = true; };
    GoTo(2, 2);
    Press(Qt::Key_F2);
    Grid->CurrentCell()->SelectAll();
    Clipboard()->SetAsText("x");
    EXPECT_FALSE(Grid->PasteCellFromClipboard());
    EXPECT_FALSE(Grid->CutCellToClipboard());
    EXPECT_EQ(Stored(2, 2), "abc");
    EXPECT_EQ(Clipboard()->AsText(), "x");
}

TEST_F(GridEdit, TheCurrentCellTakesValuesAndAnswersForItsCell) {
    TgxCurrentCell* Cell = Grid->CurrentCell();
    Grid->SetCellValue(1, 2, Variant("some text"));
    GoTo(1, 2);
    EXPECT_EQ(Cell->GetControlType(), ctText);
    EXPECT_EQ(Cell->GetTextWidth(), Grid->GetCellTextWidth(1, 2));
    EXPECT_TRUE(Cell->SetValue(Variant("new")));
    EXPECT_EQ(EditorText(), "new");
    EXPECT_TRUE(Grid->CellEditing());
    // A value of the wrong type is refused (and reported while checks raise).
    Grid->SetReportInvalidOps(false);
    EXPECT_FALSE(Cell->SetValue(Variant(5)));
    EXPECT_EQ(EditorText(), "new");
    Grid->SetReportInvalidOps(true);
    Cell->SelectAll();
    Cell->SetSelText("other");
    EXPECT_EQ(EditorText(), "other");
    Press(Qt::Key_Return);
    EXPECT_EQ(Stored(1, 2), "other");
    TObject Payload;
    Cell->SetData(&Payload);
    EXPECT_EQ(Grid->GetCellData(Grid->GetCurrentDataCol(), Grid->GetCurrentDataRow()), &Payload);
    EXPECT_EQ(Cell->GetData(), &Payload);
    Cell->SetData(nullptr);
    // A browsing grid takes no value.
    Grid->SetGridMode(gmBrowse);
    EXPECT_FALSE(Cell->SetValue(Variant("x")));
    Grid->SetGridMode(gmEdit);
    Grid->GetCol(2)->SetControlType(ctCheck);
    GoTo(2, 2);
    EXPECT_EQ(Cell->GetControlType(), ctCheck);
    EXPECT_EQ(Cell->GetTransparentColor(), clNone);
}

TEST_F(GridEdit, PutInViewScrollsTheCurrentCellBackIntoView) {
    Grid->SetGridRowCount(60);
    GoTo(1, 50);
    Grid->SetTopLeft(1, 1);
    ASSERT_EQ(Grid->TopRow(), 1);
    Grid->CurrentCell()->PutInView();
    EXPECT_GT(Grid->TopRow(), 1);
    EXPECT_LE(Grid->TopRow(), 50);
}

TEST_F(GridEdit, OwnListsAndTheDropDownRowHeightScaleWithTheGrid) {
    TgxCol* Column = Grid->GetCol(2);
    Column->SetParentCombo(false);
    TgxComboGrid* List = Column->GetCombo()->GetGrid();
    const int ListRow = List->DefaultRowHeight();
    const int ListCol = List->DefaultColWidth();
    ASSERT_EQ(Grid->DropDownRowHeight(), 14);
    // The grid scales rows and columns with one set of flags; a column's
    // list is scaled once, with the columns.
    const TScalingFlags Both{sfWidth, sfHeight};
    Grid->ScaleRows(3, 2, Both);
    Grid->ScaleCols(3, 2, Both);
    EXPECT_EQ(Grid->DropDownRowHeight(), 21);
    EXPECT_EQ(List->DefaultRowHeight(), static_cast<int>(std::lround(ListRow * 1.5)));
    EXPECT_EQ(List->DefaultColWidth(), static_cast<int>(std::lround(ListCol * 1.5)));
    // Without the height flag the row heights stay.
    Grid->ScaleRows(2, 1, TScalingFlags{sfWidth});
    EXPECT_EQ(Grid->DropDownRowHeight(), 21);
}

TEST_F(GridEdit, AColumnsButtonAndListSettingsReachTheGrid) {
    TgxCol* Column = Grid->GetCol(3);
    EXPECT_FALSE(Grid->ComboCreated());
    Column->SetButtonType(btCombo);
    EXPECT_TRUE(Grid->ComboCreated());
    // With a list of its own the column reads the list's style.
    Column->SetParentCombo(false);
    Column->GetCombo()->SetDropDownStyle(ddDropDownList);
    EXPECT_EQ(Column->DropDownStyle(), ddDropDownList);
    Column->SetParentCombo(true);
    EXPECT_EQ(Column->DropDownStyle(), ddDropDown);
}

TEST_F(GridEdit, MovingToTheInsertionRowScrollsItIntoView) {
    Grid->SetGridMode(gmEditInsert);
    Grid->SetGridRowCount(60);
    GoTo(1, 1);
    Grid->CurrentCell()->MoveToInsertRow(2);
    EXPECT_EQ(Grid->Row(), Grid->RowCount() - 1);
    EXPECT_EQ(Grid->Col(), Grid->GetDisplayCol(2));
    EXPECT_GT(Grid->TopRow(), 1);
    EXPECT_LT(Grid->Row(), Grid->TopRow() + Grid->GetVisibleRowCount());
}

// Once entered, the insertion row is still the insertion row: hiding it and
// moving to it again change nothing, and typing adds it as a row.
TEST_F(GridEdit, AnEnteredInsertionRowStaysTheInsertionRow) {
    Grid->SetGridMode(gmEditInsert);
    GoTo(1, 1);
    Grid->CurrentCell()->MoveToInsertRow(2);
    ASSERT_EQ(Grid->GetGridRowCount(), 6);
    ASSERT_EQ(At(), (std::pair<int, int>{2, 6}));
    Grid->CurrentCell()->MoveToInsertRow(4);
    EXPECT_EQ(At(), (std::pair<int, int>{2, 6}));

    Grid->SetRowVisible(6, false);
    EXPECT_TRUE(Grid->GetRowVisible(6));
    EXPECT_GT(Grid->RowHeights(Grid->GetDisplayRow(6)), 0);
    Type("new");
    EXPECT_EQ(EditorText(), "new");
    Press(Qt::Key_Up);
    EXPECT_EQ(Stored(2, 6), "new");
    EXPECT_EQ(Grid->GetGridRowCount(), 6);
    // The next insertion row shows and takes typing as well.
    Grid->CurrentCell()->MoveToInsertRow(1);
    EXPECT_GT(Grid->RowHeights(Grid->Row()), 0);
    Type("more");
    Press(Qt::Key_Up);
    EXPECT_EQ(Stored(1, 7), "more");
    EXPECT_TRUE(Grid->GetRowVisible(7));
}

// The whole text is selected when the selection covers every character,
// whatever number of bytes each takes.
TEST_F(GridEdit, AllSelectedCountsCharactersNotBytes) {
    const char* const Texts[] = {"hello", "h\xC3\xA9llo", "\xE2\x82\xAC\xE2\x82\xAC"};
    for (const char* Text : Texts) {
        SCOPED_TRACE(Text);
        Grid->SetCellValue(1, 2, Variant(AnsiString(Text)));
        GoTo(1, 1);
        GoTo(1, 2);
        TgxCurrentCell* Cell = Grid->CurrentCell();
        Cell->SelectAll();
        EXPECT_TRUE(Cell->AllSelected());
        // All but the last character is not all.
        Cell->SetSelLength(Cell->SelLength() - 1);
        EXPECT_FALSE(Cell->AllSelected());
    }
}

TEST_F(GridEdit, APressOnTheEditorOfAListOnlyComboCellOpensItsList) {
    TgxCol* Column = Grid->GetCol(2);
    Column->SetButtonType(btCombo);
    Column->SetDropDownStyle(ddDropDownList);
    Column->SetParentCombo(false);
    TgxComboGrid* List = Column->GetCombo()->GetGrid();
    List->SetStoreData(true);
    List->SetGridRowCount(2);
    List->SetCellValue(1, 1, Variant("Oslo"));
    List->SetCellValue(1, 2, Variant("Bergen"));
    GoTo(2, 2);
    TgxGridControl* Edit = Grid->GridControl()->Control();
    ASSERT_TRUE(Edit->Visible());
    EXPECT_FALSE(Grid->GridControl()->GetKeyEdit());
    SendMouse(Edit->Widget(), QEvent::MouseButtonPress, QPoint(3, 3));
    EXPECT_TRUE(Grid->ComboVisible());
    SendMouse(Edit->Widget(), QEvent::MouseButtonRelease, QPoint(3, 3));
    Grid->CheckDropDownOff(false);
    // A cell that may be typed into keeps the press for its caret.
    Column->SetDropDownStyle(ddDropDown);
    Grid->RedisplayControl(true);
    SendMouse(Edit->Widget(), QEvent::MouseButtonPress, QPoint(3, 3));
    SendMouse(Edit->Widget(), QEvent::MouseButtonRelease, QPoint(3, 3));
    EXPECT_FALSE(Grid->ComboVisible());
}

TEST_F(GridEdit, TheApplicationsValuesReachTheEditorAndAnEditedValueWinsOverThem) {
    Grid->SetStoreData(false);
    Grid->OnCellLoaded = [](TObject*, int C, int R, Variant& Value) {
        Value = Variant(AnsiString("v") + std::to_string(C * 10 + R));
    };
    GoTo(2, 3);
    EXPECT_EQ(EditorText(), "v23");
    EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), "v11");
    Grid->CurrentCell()->SelectAll();
    Type("typed");
    EXPECT_EQ(Grid->GetCellValue(2, 3).AsString(), "typed");
    // Reading a cell from inside the handler is refused.
    Grid->OnCellLoaded = [this](TObject*, int, int, Variant&) { Grid->GetCellValue(1, 1); };
    try {
        Grid->GetCellValue(1, 2);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGridOperation& E) {
        EXPECT_EQ(E.Message, "Grid1: Cannot get Cell property value while in OnCellLoaded event");
    }
}

TEST_F(GridEdit, AValueItsCellCannotHoldStaysInTheEdit) {
    Grid->GetCol(2)->SetControlType(ctCheck);
    Grid->SetCellValue(2, 1, Variant(1));
    GoTo(2, 1);
    ASSERT_TRUE(Grid->StartEdit());
    Grid->CurrentCell()->SetBuffer(Variant(2.5), false);
    Grid->SetReportInvalidOps(false);
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), std::make_pair(2, 1));
    EXPECT_TRUE(Grid->CellEditing());
    EXPECT_EQ(Grid->GetDataValue(2, 1, ctCheck).AsInteger(), 1);
    // With the check switch on the refusal names the problem.
    Grid->SetReportInvalidOps(true);
    EXPECT_THROW(Grid->EndEdit(false), EInvalidGridOperation);
    EXPECT_TRUE(Grid->CellEditing());
}

// The grid is reached from the controls beside it as a user reaches any
// control: by Tab, by Shift+Tab and by a press, each one exit and one entry,
// and what is typed then goes into its current cell.
TEST_F(GridEdit, TabShiftTabAndAPressBringTheFocusFromTheControlsBeside) {
    auto* Before = new TEdit(Form);
    Before->SetParent(Form);
    Before->SetBounds(440, 10, 100, 24);
    Before->SetTabOrder(0);
    auto* After = new TEdit(Form);
    After->SetParent(Form);
    After->SetBounds(440, 50, 100, 24);
    QApplication::processEvents();
    ASSERT_EQ(Grid->TabOrder(), 1);
    std::vector<std::string> Focus;
    Grid->OnEnter = [&Focus](TObject*) { Focus.push_back("grid enter"); };
    Grid->OnExit = [&Focus](TObject*) { Focus.push_back("grid exit"); };
    Before->OnExit = [&Focus](TObject*) { Focus.push_back("edit exit"); };
    After->OnExit = [&Focus](TObject*) { Focus.push_back("edit exit"); };
    const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(2), Grid->GetDisplayRow(3));
    struct Case {
        const char* What;
        TEdit* From;
        std::function<void()> Move;
    };
    const Case Cases[] = {
        {"Tab", Before, [&] { Press(Qt::Key_Tab); }},
        {"Shift+Tab", After, [&] { Press(Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"press",
         After,
         [&] {
             ClickAt(Grid->Widget(), QPoint((Cell.Left + Cell.Right) / 2, (Cell.Top + Cell.Bottom) / 2));
             QApplication::processEvents();
         }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        GoTo(1, 1);
        C.From->SetFocus();
        QApplication::processEvents();
        ASSERT_TRUE(C.From->Focused());
        Focus.clear();
        C.Move();
        EXPECT_EQ(Focus, (std::vector<std::string>{"edit exit", "grid enter"}));
        EXPECT_TRUE(Grid->IsFocused());
        Type("q");
        EXPECT_EQ(Grid->GetCellValue(Grid->GetCurrentDataCol(), Grid->GetCurrentDataRow()).AsString(),
                  "q");
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
    }
    // Not a tab stop, the grid is passed over.
    Grid->SetTabStop(false);
    Before->SetFocus();
    QApplication::processEvents();
    Press(Qt::Key_Tab);
    EXPECT_TRUE(After->Focused());
}

// A grid that leaves Tab to its form is left by Tab and by Shift+Tab for an
// edit inside a panel beside it: one exit and one entry each for the grid,
// the panel and the edit, the text being typed into the cell is kept, and
// the next key reaches the edit.
TEST_F(GridEdit, TabAndShiftTabTakeTheFocusToAnEditInAPanelBeside) {
    auto* Box = new TPanel(Form);
    Box->SetParent(Form);
    Box->SetBounds(440, 10, 160, 100);
    auto* Edit = new TEdit(Box);
    Edit->SetParent(Box);
    Edit->SetBounds(10, 10, 120, 24);
    QApplication::processEvents();
    std::vector<std::string> Focus;
    Grid->OnEnter = [&Focus](TObject*) { Focus.push_back("grid enter"); };
    Grid->OnExit = [&Focus](TObject*) { Focus.push_back("grid exit"); };
    Box->OnEnter = [&Focus](TObject*) { Focus.push_back("panel enter"); };
    Box->OnExit = [&Focus](TObject*) { Focus.push_back("panel exit"); };
    Edit->OnEnter = [&Focus](TObject*) { Focus.push_back("edit enter"); };
    Edit->OnExit = [&Focus](TObject*) { Focus.push_back("edit exit"); };
    struct Case {
        const char* What;
        int QtKey;
        Qt::KeyboardModifiers Mods;
    };
    const Case Cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    };
    Grid->SetWantTabs(false);
    int Row = 1;
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        Grid->SetFocus();
        GoTo(2, Row);
        ASSERT_TRUE(Grid->Focused() || Grid->GridControl()->Focused());
        Type("k");
        Focus.clear();
        Press(C.QtKey, C.Mods);
        EXPECT_EQ(Focus, (std::vector<std::string>{"grid exit", "panel enter", "edit enter"}));
        EXPECT_TRUE(Edit->Focused());
        EXPECT_EQ(QApplication::focusWidget(), Edit->Widget());
        EXPECT_FALSE(Grid->Focused() || Grid->GridControl()->Focused());
        EXPECT_EQ(Stored(2, Row), "k");
        Edit->SetText("");
        Type("z");
        EXPECT_EQ(Edit->Text(), "z");
        ++Row;
    }
}

// A grid with another control on its form: moving the current cell hides
// and shows the editor, and the focus must stay with the grid meanwhile.
TEST_F(GridEdit, MovingTheCurrentCellKeepsTheFocusInTheGrid) {
    Grid->SetGridColCount(4);
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(440, 10, 100, 24);
    Grid->SetFocus();
    QApplication::processEvents();
    std::vector<std::string> Focus;
    Grid->OnEnter = [&Focus](TObject*) { Focus.push_back("grid enter"); };
    Grid->OnExit = [&Focus](TObject*) { Focus.push_back("grid exit"); };
    Other->OnEnter = [&Focus](TObject*) { Focus.push_back("edit enter"); };
    Other->OnExit = [&Focus](TObject*) { Focus.push_back("edit exit"); };
    int EndCellAsked = 0;
    Grid->OnEndCellEdit = [&EndCellAsked](TObject*, int, int, bool&) { ++EndCellAsked; };
    const auto ClickCell = [this](int DataCol, int DataRow) {
        const TRect R = Grid->CellRect(Grid->GetDisplayCol(DataCol), Grid->GetDisplayRow(DataRow));
        ClickAt(Grid->Widget(), QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
        QApplication::processEvents();
    };
    struct Case {
        const char* What;
        std::function<void()> Move;
        std::pair<int, int> To;
    };
    const Case Cases[] = {
        {"Down", [&] { Press(Qt::Key_Down); }, {1, 2}},
        {"Tab", [&] { Press(Qt::Key_Tab); }, {2, 2}},
        {"SetCurrentCell", [&] { GoTo(3, 3); }, {3, 3}},
        {"click", [&] { ClickCell(1, 4); }, {1, 4}},
    };
    GoTo(1, 1);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        ASSERT_TRUE(Grid->GridControl()->Focused());
        Type("x");
        Focus.clear();
        EndCellAsked = 0;
        C.Move();
        EXPECT_EQ(At(), C.To);
        EXPECT_EQ(Focus, std::vector<std::string>{});
        // The cell edit was asked to end by the move alone.
        EXPECT_EQ(EndCellAsked, 1);
        EXPECT_FALSE(Other->Focused());
        EXPECT_TRUE(Grid->Focused() || Grid->GridControl()->Focused());
    }
    // Leaving for the other control is one exit and one entry.
    Focus.clear();
    Other->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(Focus, (std::vector<std::string>{"grid exit", "edit enter"}));
}
