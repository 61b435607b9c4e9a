// The in-place editor: which keys go back to the grid, read-only cells,
// Enter's selection toggle, and placing.
#include "BaseGridFixture.h"

#include "grid/foundation/InplaceEdit.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Messages.h"
#include <functional>
#include <string>
#include <vector>
#include "grid/foundation/StringGrid.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include <gtest/gtest.h>
#include <QWheelEvent>
#include "platform/gui/WindowScroll.h"
#include "platform/rtl/Clock.h"
#include <QClipboard>
#include <algorithm>
#include <QApplication>

namespace gridtest {
namespace {

// A string grid whose cells may be made read-only (edit limit -1).
class TLimitGrid : public TProbeStringGrid {
public:
    using TProbeStringGrid::TProbeStringGrid;
    // Read at every call of GetEditLimit, so a test sets it before opening the editor.
    bool ReadOnlyCells = false;
    int GetEditLimit() override { return ReadOnlyCells ? -1 : 0; }
};

// Puts a TLimitGrid on a form with "hello" in (2,2) and "next" in (3,2), the texts the editor is
// expected to load.
class InplaceEditTest : public GridOnForm<TLimitGrid> {
protected:
    void SetUp() override {
        GridOnForm::SetUp();
        Grid->SetCells(2, 2, "hello");
        Grid->SetCells(3, 2, "next");
    }

    // Opens the editor on (2,2), with editing and Extra added to the default options. EXPECT_NE is
    // used rather than ASSERT_NE because gtest's fatal assertions only work in functions returning
    // void; callers get nullptr on failure.
    TInplaceEdit* Open(TGridOptions Extra = {}) {
        Grid->SetOptions(DefaultGridOptions + TGridOptions{goEditing} + Extra);
        Grid->FocusCell(2, 2, true);
        Grid->SetEditorMode(true);
        TInplaceEdit* E = Grid->InplaceEditor();
        EXPECT_NE(E, nullptr);
        return E;
    }

    // The grid's current cell, compared after each key to see whether the grid moved.
    TGridCoord Current() const { return {Grid->Col(), Grid->Row()}; }
};

TEST_F(InplaceEditTest, OpensOverTheCurrentCellWithItsText) {
    TInplaceEdit* E = Open();
    EXPECT_TRUE(E->Visible());
    // PosEqual compares the editor's place with the rectangle of its cell.
    EXPECT_TRUE(E->PosEqual(Grid->CellRect(2, 2)));
    EXPECT_EQ(E->Text(), "hello");
    EXPECT_EQ(Grid->EditorCol(), 2);
    EXPECT_EQ(Grid->EditorRow(), 2);
}

TEST_F(InplaceEditTest, ArrowsAtTheEdgesOfTheTextGoToTheGridOnlyWhenAlwaysShown) {
    TInplaceEdit* E = Open(TGridOptions{goAlwaysShowEditor});
    // EM_SETSEL with equal start and end puts the caret at 2 with nothing selected.
    E->Perform(EM_SETSEL, 2, 2); // caret inside the text
    Word Key = VK_LEFT;
    // KeyDown takes the key by reference. An unchanged key means the editor kept it and moved its
    // caret; 0 means it was handed to the grid, which then moves.
    E->KeyDown(Key, {});
    EXPECT_EQ(Key, VK_LEFT); // the editor moves its caret
    EXPECT_EQ(Current(), (TGridCoord{2, 2}));
    E->Perform(EM_SETSEL, 0, 0);
    Key = VK_LEFT;
    E->KeyDown(Key, {});
    // At caret 0 with the editor always shown, Left comes back as 0 and the grid goes from column
    // 2 to column 1.
    EXPECT_EQ(Key, 0);
    EXPECT_EQ(Current(), (TGridCoord{1, 2}));
    // Down always goes to the grid.
    Key = VK_DOWN;
    // Down moves the grid from (1,2) to (1,3).
    Grid->InplaceEditor()->KeyDown(Key, {});
    EXPECT_EQ(Current(), (TGridCoord{1, 3}));
}

TEST_F(InplaceEditTest, WithoutAlwaysShownHomeAndEndStayInTheEditor) {
    TInplaceEdit* E = Open();
    // Without goAlwaysShowEditor none of these four keys is handed over, even at caret 0, where
    // Left cannot move the caret.
    for (Word K : {VK_HOME, VK_END, VK_LEFT, VK_RIGHT}) {
        E->Perform(EM_SETSEL, 0, 0);
        Word Key = K;
        E->KeyDown(Key, {});
        EXPECT_EQ(Key, K);
        EXPECT_EQ(Current(), (TGridCoord{2, 2}));
    }
}

TEST_F(InplaceEditTest, ACellThatMayNotChangeIgnoresEveryEditButNavigates) {
    Grid->ReadOnlyCells = true;
    TInplaceEdit* E = Open();
    EXPECT_FALSE(Grid->CanEditModify());
    // Each of these messages would alter a writable cell's text: a typed character, a backspace, a
    // paste and a cut.
    E->Perform(WM_CHAR, 'x');
    E->Perform(WM_CHAR, 8); // backspace
    E->Perform(WM_PASTE);
    E->Perform(WM_CUT);
    Word Key = VK_DELETE;
    E->KeyDown(Key, {});
    // Delete is swallowed: the key comes back as 0, yet the text is unchanged.
    EXPECT_EQ(Key, 0);
    EXPECT_EQ(E->Text(), "hello");
    EXPECT_EQ(Grid->Cells(2, 2), "hello");
    Key = VK_DOWN;
    E->KeyDown(Key, {});
    // Navigation is unaffected, and Down still moves the grid down a row.
    EXPECT_EQ(Current(), (TGridCoord{2, 3}));
}

TEST_F(InplaceEditTest, MovingToAnEmptyRectangleHidesIt) {
    TInplaceEdit* E = Open();
    // A default TRect is empty, so the editor hides.
    E->Move(TRect{});
    EXPECT_FALSE(E->Visible());
}

TEST_F(InplaceEditTest, MovingTheCurrentCellWritesTheTextAndReloads) {
    TInplaceEdit* E = Open();
    E->SetText("changed");
    // SetText reaches the cell at once, before the editor closes.
    EXPECT_EQ(Grid->Cells(2, 2), "changed");
    Grid->SetEditorMode(false);
    Grid->FocusCell(3, 2, true);
    Grid->SetEditorMode(true);
    // Reopening on (3,2) loads that cell's text, and (2,2) keeps what was written into it.
    EXPECT_EQ(E->Text(), "next");
    EXPECT_EQ(Grid->Cells(2, 2), "changed");
}

// Enter closes the editor; its focus goes back to the grid, not on to the
// next control of the form and back.
TEST_F(InplaceEditTest, ClosingTheFocusedEditorKeepsTheFocusInTheGrid) {
    // A second focusable control owned by the form. Its OnEnter logs if the focus passes through
    // it.
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(420, 10, 100, 24);
    ShowActive(*Form);
    TInplaceEdit* E = Open();
    E->SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(E->Focused());
    // Logs every exit and enter of the grid and of the other edit from this point on; the log must
    // stay empty.
    std::vector<std::string> Focus;
    Grid->OnExit = [&Focus](TObject*) { Focus.push_back("grid exit"); };
    Grid->OnEnter = [&Focus](TObject*) { Focus.push_back("grid enter"); };
    Other->OnEnter = [&Focus](TObject*) { Focus.push_back("edit enter"); };
    // Return is sent as a real key event, carrying its carriage-return text, to the editor's
    // widget.
    TypeKey(E->Widget(), Qt::Key_Return, "\r");
    QApplication::processEvents();
    EXPECT_FALSE(E->Visible());
    EXPECT_TRUE(Grid->Focused());
    // Neither the grid nor the other edit saw the focus leave or arrive, although the focus moved
    // from the editor to the grid.
    EXPECT_EQ(Focus, std::vector<std::string>{});
}

} // namespace
} // namespace gridtest

// The base grid's in-place editor driven as the operator drives it: real
// key and mouse events on the shown editor of a draw grid, which lends it
// its text, mask and limit and decides whether the text may change.
namespace gridtest {
namespace {

// A draw grid whose editing answers the test sets, and that logs what the
// editor hands back to it.
class TEditProbeGrid : public TDrawGrid_ts {
public:
    using TDrawGrid_ts::TDrawGrid_ts;
    // The answer CanEditModify gives; false forbids every change to the text.
    bool Modify = true;
    // The one character CanEditAcceptKey refuses; left at 0, only the NUL character is refused.
    char Refused = 0;
    int Limit = 0;
    // Counts the DoMouseWheel calls that reach the grid, including those relayed from the editor.
    int Wheels = 0;
    int DblClicks = 0;
    bool CanEditModify() override { return Modify; }
    bool CanEditAcceptKey(char Key) override { return Key != Refused; }
    int GetEditLimit() override { return Limit; }
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override {
        ++Wheels;
        return TDrawGrid_ts::DoMouseWheel(Shift, WheelDelta, MousePos);
    }
    void DblClick() override {
        ++DblClicks;
        TDrawGrid_ts::DblClick();
    }
};

// Shows the form active, serves the edit text and mask through the grid's events, and logs the
// codes of the grid's key-down and key-up events.
class InplaceEditOnDrawGrid : public GridOnForm<TEditProbeGrid> {
protected:
    void SetUp() override {
        GridOnForm::SetUp();
        ShowActive(*Form);
        // Cell (2,2) gives "hello", and any other cell gives its column digits then its row
        // digits, so (3,2) gives "32".
        Grid->OnGetEditText = [this](TObject*, int C, int R, AnsiString& Value) {
            Value = C == 2 && R == 2 ? AnsiString("hello") : AnsiString(std::to_string(C) + std::to_string(R));
        };
        // Mask is read at each load, so a test changes it before the editor reloads.
        Grid->OnGetEditMask = [this](TObject*, int, int, AnsiString& Value) { Value = Mask; };
        Grid->OnKeyDown = [this](TObject*, Word& K, TShiftState) { GridKeys.push_back(K); };
        Grid->OnKeyUp = [this](TObject*, Word& K, TShiftState) { GridKeyUps.push_back(K); };
        // A 6x6 grid leaves room to move from (2,2) in every direction.
        Grid->SetColCount(6);
        Grid->SetRowCount(6);
    }
    // Opens the editor over cell (2,2), its text "hello".
    void Open(TGridOptions Extra = {}) {
        Grid->SetCol(2);
        Grid->SetRow(2);
        // Options are added rather than replaced, so callers reset them first when a previous case
        // must not carry over.
        Grid->SetOptions(Grid->Options() + TGridOptions{goEditing} + Extra);
        Grid->SetEditorMode(true);
        QApplication::processEvents();
        ASSERT_NE(Edit(), nullptr);
        ASSERT_TRUE(Edit()->Visible());
        // Cleared so that later checks see only keys pressed after the editor opened.
        GridKeys.clear();
    }
    TInplaceEdit* Edit() { return Grid->InplaceEditor(); }
    QWidget* EditWidget() { return Edit()->Widget(); }
    // TypeKey sends a real key to the editor's widget. Processing events then lets its effects,
    // such as the grid moving, finish before the test checks.
    void Press(int QtKey, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = {}) {
        TypeKey(EditWidget(), QtKey, Text, Mods);
        QApplication::processEvents();
    }
    // Sets the caret and selection that the next key will see.
    void Caret(int Start, int Length = 0) {
        Edit()->SetSelStart(Start);
        Edit()->SetSelLength(Length);
    }
    TGridCoord At() const { return {Grid->Col(), Grid->Row()}; }

    AnsiString Mask;
    std::vector<Word> GridKeys;
    std::vector<Word> GridKeyUps;
};

TEST_F(InplaceEditOnDrawGrid, IsABorderlessEditThatIsNoTabStopAndLoadsTheCurrentCell) {
    Mask = "";
    Grid->Limit = 7;
    Open();
    // The editor is borderless and skipped by Tab between controls. Its maximum length comes from
    // GetEditLimit, and an empty mask leaves it without one.
    EXPECT_EQ(Edit()->BorderStyle(), bsNone);
    EXPECT_FALSE(Edit()->TabStop());
    EXPECT_EQ(Edit()->Grid(), Grid);
    EXPECT_EQ(Edit()->Text(), "hello");
    EXPECT_EQ(Edit()->MaxLength(), 7);
    EXPECT_EQ(Edit()->EditMask(), "");

    // Moving on reloads text and mask for the new cell.
    Mask = "999;1;_";
    Grid->SetEditorMode(false);
    Grid->SetCol(3);
    Grid->SetEditorMode(true);
    QApplication::processEvents();
    // Column 3's text "32" under mask "999;1;_": two places filled, and the third shown as its
    // blank character '_'.
    EXPECT_EQ(Edit()->EditMask(), "999;1;_");
    EXPECT_EQ(Edit()->EditText(), "32_");
}

// Keys the editor hands to the grid, and the cell the grid moves to.
TEST_F(InplaceEditOnDrawGrid, NavigationKeysGoToTheGrid) {
    struct Case {
        const char* Name;
        int QtKey;
        Qt::KeyboardModifiers Mods;
        TGridOptions Options;
        int CaretAt;
        TGridCoord Expected;
        // The selection length starting at CaretAt; 0 leaves a bare caret.
        int Selected = 0;
    };
    // Every case starts from (2,2) on the 6x6 grid. Page Down stops at the last row, 5, and End at
    // the last column, 5. Left and Right leave only with the editor always shown: at the matching
    // edge, with Ctrl, or when the whole "hello" (length 5) is selected. A part selection keeps
    // Left in the editor.
    const Case Cases[] = {
        {"up", Qt::Key_Up, Qt::NoModifier, {}, 2, {2, 1}},
        {"down", Qt::Key_Down, Qt::NoModifier, {}, 2, {2, 3}},
        {"page down", Qt::Key_PageDown, Qt::NoModifier, {}, 2, {2, 5}},
        {"tab with goTabs", Qt::Key_Tab, Qt::NoModifier, {goTabs}, 2, {3, 2}},
        {"left at caret 0, always-show", Qt::Key_Left, Qt::NoModifier, {goAlwaysShowEditor}, 0, {1, 2}},
        {"left inside, always-show", Qt::Key_Left, Qt::NoModifier, {goAlwaysShowEditor}, 2, {2, 2}},
        {"ctrl+left inside, always-show", Qt::Key_Left, Qt::ControlModifier, {goAlwaysShowEditor}, 2, {1, 2}},
        {"home at 0, always-show", Qt::Key_Home, Qt::NoModifier, {goAlwaysShowEditor}, 0, {1, 2}},
        {"right at end, always-show", Qt::Key_Right, Qt::NoModifier, {goAlwaysShowEditor}, 5, {3, 2}},
        {"right inside, always-show", Qt::Key_Right, Qt::NoModifier, {goAlwaysShowEditor}, 2, {2, 2}},
        {"end at end, always-show", Qt::Key_End, Qt::NoModifier, {goAlwaysShowEditor}, 5, {5, 2}},
        {"left, all selected, always-show", Qt::Key_Left, Qt::NoModifier, {goAlwaysShowEditor}, 0, {1, 2}, 5},
        {"right, all selected, always-show", Qt::Key_Right, Qt::NoModifier, {goAlwaysShowEditor}, 0, {3, 2}, 5},
        {"left, part selected, always-show", Qt::Key_Left, Qt::NoModifier, {goAlwaysShowEditor}, 0, {2, 2}, 2},
        {"left at 0, no always-show", Qt::Key_Left, Qt::NoModifier, {}, 0, {2, 2}},
        {"home, no always-show", Qt::Key_Home, Qt::NoModifier, {}, 3, {2, 2}},
        {"end, no always-show", Qt::Key_End, Qt::NoModifier, {}, 3, {2, 2}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Reset first, because Open adds options to whatever the previous case left.
        Grid->SetOptions(DefaultGridOptions);
        Open(C.Options);
        Caret(C.CaretAt, C.Selected);
        Press(C.QtKey, C.Mods);
        EXPECT_EQ(At(), C.Expected);
    }
}

TEST_F(InplaceEditOnDrawGrid, HomeAndEndInsideTheEditorMoveTheCaretAndRaiseTheGridEventOnce) {
    Open();
    Caret(3);
    Press(Qt::Key_Home);
    // Home and End move the caret within the text, yet the grid's OnKeyDown sees each key once, in
    // the order pressed, which the next check records as 36 then 35.
    EXPECT_EQ(Edit()->SelStart(), 0);
    Press(Qt::Key_End);
    EXPECT_EQ(Edit()->SelStart(), 5);
    EXPECT_EQ(GridKeys, (std::vector<Word>{36, 35}));
}

TEST_F(InplaceEditOnDrawGrid, KeyUpAndTheWheelAreTheGrids) {
    Open();
    // The key-up of a typed letter reaches the grid's OnKeyUp.
    Press(Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_FALSE(GridKeyUps.empty());
    // A wheel turn of -120 sent straight to the editor's widget; the grid's DoMouseWheel must run
    // exactly once for it.
    QWheelEvent Wheel(QPointF(5, 5), EditWidget()->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(EditWidget(), &Wheel);
    EXPECT_EQ(Grid->Wheels, 1);
}

// With the grid refusing changes, nothing the operator does alters the text.
TEST_F(InplaceEditOnDrawGrid, AGridThatForbidsChangesKeepsTheText) {
    struct Case {
        const char* Name;
        int QtKey;
        Qt::KeyboardModifiers Mods;
        QString Text;
    };
    // Each key carries the text a keyboard gives it; for Ctrl+V and Ctrl+X these are the control
    // characters 22 and 24.
    const Case Cases[] = {
        {"typing", Qt::Key_X, Qt::NoModifier, "x"},
        {"delete", Qt::Key_Delete, Qt::NoModifier, {}},
        {"backspace", Qt::Key_Backspace, Qt::NoModifier, "\b"},
        {"ctrl+v", Qt::Key_V, Qt::ControlModifier, QString(QChar(22))},
        {"ctrl+x", Qt::Key_X, Qt::ControlModifier, QString(QChar(24))},
        {"shift+insert", Qt::Key_Insert, Qt::ShiftModifier, {}},
        {"shift+delete", Qt::Key_Delete, Qt::ShiftModifier, {}},
    };
    Open();
    Grid->Modify = false;
    // The text a paste would insert if it were let through.
    Clipboard()->SetAsText("PASTED");
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Selecting "el" before each key gives deletions and cuts something to remove.
        Caret(1, 2);
        Press(C.QtKey, C.Mods, C.Text);
        EXPECT_EQ(Edit()->Text(), "hello");
    }
    // The paste, cut and clear messages are refused the same way as the keys.
    for (unsigned Msg : {WM_PASTE, WM_CUT, WM_CLEAR}) {
        Caret(1, 2);
        Edit()->Perform(Msg);
        EXPECT_EQ(Edit()->Text(), "hello") << Msg;
    }
    // Navigation still works.
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), (TGridCoord{2, 3}));
}

TEST_F(InplaceEditOnDrawGrid, PasteCutAndClearWorkWhenTheGridAllows) {
    Open();
    Clipboard()->SetAsText("P");
    // Starting from "hello": pasting "P" over the "h" gives "Pello", cutting the "P" gives "ello",
    // and clearing the "e" gives "llo".
    Caret(0, 1);
    Edit()->Perform(WM_PASTE);
    EXPECT_EQ(Edit()->Text(), "Pello");
    Caret(0, 1);
    Edit()->Perform(WM_CUT);
    EXPECT_EQ(Edit()->Text(), "ello");
    Caret(0, 1);
    Edit()->Perform(WM_CLEAR);
    EXPECT_EQ(Edit()->Text(), "llo");
}

TEST_F(InplaceEditOnDrawGrid, TheGridSeesEachCharacterFirstAndMayRefuseIt) {
    Open();
    // CanEditAcceptKey refuses 'q', and OnKeyPress turns 'a' into 'b' before insertion. With the
    // caret at 5, only z and b are appended.
    Grid->Refused = 'q';
    Grid->OnKeyPress = [](TObject*, char& Key) {
        if (Key == 'a') Key = 'b';
    };
    Caret(5);
    Press(Qt::Key_Q, Qt::NoModifier, "q");
    Press(Qt::Key_Z, Qt::NoModifier, "z");
    Press(Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(Edit()->Text(), "hellozb");
}

TEST_F(InplaceEditOnDrawGrid, TabAndEscapeCharactersLeaveTheText) {
    Open();
    Caret(5);
    // Escape closes the editor, so it is reopened before Alt+Tab is tried. Neither the escape nor
    // the tab character is inserted.
    Press(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    Grid->SetEditorMode(true);
    QApplication::processEvents();
    Caret(5);
    Press(Qt::Key_Tab, Qt::AltModifier, "\t");
    EXPECT_EQ(Edit()->Text(), "hello");
}

TEST_F(InplaceEditOnDrawGrid, WantsTabOnlyWithGoTabs) {
    Open();
    // The answer reads the grid's options at each call, so adding goTabs changes it without
    // reopening the editor.
    EXPECT_FALSE(Edit()->Perform(WM_GETDLGCODE) & DLGC_WANTTAB);
    Grid->SetOptions(Grid->Options() + TGridOptions{goTabs});
    EXPECT_TRUE(Edit()->Perform(WM_GETDLGCODE) & DLGC_WANTTAB);
}

TEST_F(InplaceEditOnDrawGrid, PlacingShowsMovesAndHides) {
    Open();
    EXPECT_TRUE(Edit()->Focused());
    // The form keeps the grid as its focused control while the editor types.
    EXPECT_EQ(Form->ActiveControl(), Grid);
    const TRect Cell = Grid->CellRect(2, 2);
    EXPECT_TRUE(Edit()->PosEqual(Cell));
    const TRect Other = Grid->CellRect(4, 3);
    // Moving to another cell's rectangle keeps the editor shown and focused.
    Edit()->Move(Other);
    EXPECT_TRUE(Edit()->PosEqual(Other));
    EXPECT_TRUE(Edit()->Visible());
    EXPECT_TRUE(Edit()->Focused());
    // CM_SHOWINGCHANGED does not change what the grid decided.
    Edit()->Perform(CM_SHOWINGCHANGED);
    EXPECT_TRUE(Edit()->Visible());
    // An empty rectangle hides the editor and hands the focus to the grid.
    Edit()->Move(TRect{0, 0, 0, 0});
    EXPECT_FALSE(Edit()->Visible());
    EXPECT_TRUE(Grid->Focused());
    // Focusing a hidden editor does nothing.
    Edit()->SetFocus();
    EXPECT_TRUE(Grid->Focused());
    // UpdateLoc shows the editor again over the cell.
    Edit()->UpdateLoc(Cell);
    EXPECT_TRUE(Edit()->Visible());
    EXPECT_TRUE(Edit()->PosEqual(Cell));
    Edit()->Hide();
    EXPECT_FALSE(Edit()->Visible());
}

// The column or row of the cell being typed into goes (its count is cut
// below it, or it is deleted): the editor's text reaches no cell outside
// the grid, then or with the next key, and the editor is either closed or
// over the current cell.
TEST_F(InplaceEditOnDrawGrid, AnEditorWhoseCellGoesNamesNoCellOutsideTheGrid) {
    struct Case {
        const char* Name;
        int Col, Row;
        std::function<void(TEditProbeGrid&)> Change;
    };
    // Each case shrinks or deletes the column or row of the edited cell, (1,4), (4,1) or (4,4),
    // while the editor holds "x".
    const Case Cases[] = {
        {"column count cut to 1", 1, 4, [](TEditProbeGrid& G) { G.SetColCount(1); }},
        {"row count cut to 1", 4, 1, [](TEditProbeGrid& G) { G.SetRowCount(1); }},
        {"column count cut below the cell", 4, 4, [](TEditProbeGrid& G) { G.SetColCount(2); }},
        {"edited column deleted", 4, 4, [](TEditProbeGrid& G) { G.DeleteColumn(4); }},
        {"edited row deleted", 4, 4, [](TEditProbeGrid& G) { G.DeleteRow(4); }},
    };
    std::vector<std::string> Outside;
    // Logs every write the editor makes to a cell outside the current counts; the test demands
    // none.
    Grid->OnSetEditText = [&](TObject*, int C, int R, const AnsiString& Text) {
        if (C < 0 || R < 0 || C >= Grid->ColCount() || R >= Grid->RowCount())
            Outside.push_back(std::to_string(C) + "," + std::to_string(R) + " " + Text.c_str());
    };
    // Types into whichever widget has the focus, since after the change the editor may be closed
    // and the grid holding the focus. Qt's letter key codes are consecutive, so Key_A plus the
    // letter's offset gives that letter's key.
    auto Type = [](const char* Text) {
        for (const char* P = Text; *P; ++P) {
            QWidget* Target = QApplication::focusWidget();
            ASSERT_NE(Target, nullptr);
            TypeKey(Target, Qt::Key_A + (*P - 'a'), QString(QChar(*P)));
            QApplication::processEvents();
        }
    };
    Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each case starts from a closed editor on a 6x6 grid with one fixed row and one fixed
        // column, restoring what the previous case cut or deleted.
        Grid->SetEditorMode(false);
        Grid->SetColCount(6);
        Grid->SetRowCount(6);
        Grid->SetFixedCols(1);
        Grid->SetFixedRows(1);
        Grid->SetFocus();
        Grid->FocusCell(C.Col, C.Row, true);
        // Typing on the focused grid opens the editor with the typed letter as its whole text.
        Type("x");
        ASSERT_TRUE(Edit()->Visible());
        ASSERT_EQ(Edit()->Text(), "x");
        C.Change(*Grid);
        QApplication::processEvents();
        // After the change the editor is either hidden or placed over the grid's current cell.
        EXPECT_TRUE(!Edit()->Visible() ||
                    (Grid->EditorCol() == Grid->Col() && Grid->EditorRow() == Grid->Row()));
        // The next key must not write the text to a cell that no longer exists.
        Type("y");
        EXPECT_EQ(Outside, std::vector<std::string>{});
        Outside.clear();
    }
}

} // namespace
} // namespace gridtest

// The base in-place editor driven as the operator drives it: real keys,
// wheel turns and clicks sent to the editor's own window on a shown form.
namespace {

using namespace grid;

// A string grid that counts what its editor hands back to it.
class ProbeGrid : public TStringGrid_ts {
public:
    using TStringGrid_ts::TStringGrid_ts;
    bool Modify = true;
    int Limit = 0;
    char Refused = 0;
    int Wheels = 0;
    // The delta of the last wheel call, checked to arrive unchanged.
    int LastWheelDelta = 0;
    // Counts KeyUp calls, including those the editor relays.
    int KeyUps = 0;
    int DblClicks = 0;

    // A change needs both the test's answer and the string grid's own.
    bool CanEditModify() override { return Modify && TStringGrid_ts::CanEditModify(); }
    int GetEditLimit() override { return Limit; }
    bool CanEditAcceptKey(char Key) override {
        return Key != Refused && TStringGrid_ts::CanEditAcceptKey(Key);
    }
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override {
        ++Wheels;
        LastWheelDelta = WheelDelta;
        return TStringGrid_ts::DoMouseWheel(Shift, WheelDelta, MousePos);
    }
    void KeyUp(Word& Key, TShiftState Shift) override {
        ++KeyUps;
        TStringGrid_ts::KeyUp(Key, Shift);
    }
    void DblClick() override {
        ++DblClicks;
        TStringGrid_ts::DblClick();
    }
};

class InplaceEditWindowEvents : public ::testing::Test {
protected:
    // Builds 4 columns by 40 rows. Cell (C,R) holds "ab" followed by its column and row digits, so
    // (1,1) is "ab11" and (2,5) is "ab25".
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(20, 20, 640, 420);
        Grid = new ProbeGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 420, 300);
        Grid->SetColCount(4);
        Grid->SetRowCount(40);
        for (int R = 1; R < 40; ++R)
            for (int C = 1; C < 4; ++C)
                Grid->SetCells(C, R, "ab" + std::to_string(C) + std::to_string(R));
        ShowActive(*Form);
        Grid->SetFocus();
        QApplication::processEvents();
    }
    // Deleting the form is the only cleanup; the grid was created with the form as its owner.
    void TearDown() override { delete Form; }

    // Opens over the current cell, which is (1,1) unless the test moved it first.
    void Open(TGridOptions Extra = {}) {
        Grid->SetOptions(Grid->Options() + TGridOptions{goEditing} + Extra);
        Grid->SetEditorMode(true);
        QApplication::processEvents();
        ASSERT_NE(Grid->InplaceEditor(), nullptr);
        ASSERT_TRUE(Grid->InplaceEditor()->Visible());
    }
    TInplaceEdit* Ed() { return Grid->InplaceEditor(); }
    QWidget* EdW() { return Ed()->Widget(); }
    void Press(int QtKey, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = {}) {
        TypeKey(EdW(), QtKey, Text, Mods);
        QApplication::processEvents();
    }
    AnsiString Text() { return Ed()->Text(); }

    TForm* Form = nullptr;
    ProbeGrid* Grid = nullptr;
};

TEST_F(InplaceEditWindowEvents, LoadsTextMaskAndLimitOfTheCurrentCell) {
    Grid->Limit = 5;
    Grid->OnGetEditMask = [](TObject*, int C, int, AnsiString& V) {
        if (C == 2) V = "999;1;_";
    };
    Open();
    // The editor loaded (1,1). The mask event answers only for column 2, so there is no mask yet.
    EXPECT_EQ(Text(), "ab11");
    EXPECT_EQ(Ed()->MaxLength(), 5);
    EXPECT_EQ(Ed()->EditMask(), "");
    Grid->SetCol(2);
    QApplication::processEvents();
    // UpdateContents reloads from the current cell, now in column 2, which has the mask.
    Ed()->UpdateContents();
    EXPECT_EQ(Ed()->EditMask(), "999;1;_");
}

TEST_F(InplaceEditWindowEvents, WheelOverTheEditorTurnsTheGridOnce) {
    Open();
    const int Row = Grid->Row();
    const QPoint At(5, 5);
    // The turn reaches the grid's handler once, with the same delta, and the current row keeps its
    // value from before.
    QWheelEvent E(QPointF(At), QPointF(EdW()->mapToGlobal(At)), QPoint(), QPoint(0, -120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(EdW(), &E);
    QApplication::processEvents();
    EXPECT_EQ(Grid->Wheels, 1);
    EXPECT_EQ(Grid->LastWheelDelta, -120);
    EXPECT_EQ(Grid->Row(), Row);
}

TEST_F(InplaceEditWindowEvents, NavigationKeysGoToTheGrid) {
    struct Case {
        const char* Name;
        bool Always;
        int Caret;
        int Key;
        Qt::KeyboardModifiers Mods;
        int DCol, DRow;
    };
    // Every case starts from (2,5), whose text "ab25" has length 4, so caret 4 is the end.
    const Case Cases[] = {
        {"down", false, 2, Qt::Key_Down, Qt::NoModifier, 0, 1},
        {"up", false, 2, Qt::Key_Up, Qt::NoModifier, 0, -1},
        {"left at caret 0, always", true, 0, Qt::Key_Left, Qt::NoModifier, -1, 0},
        {"left inside, always", true, 2, Qt::Key_Left, Qt::NoModifier, 0, 0},
        {"ctrl+left inside, always", true, 2, Qt::Key_Left, Qt::ControlModifier, -1, 0},
        {"right at end, always", true, 4, Qt::Key_Right, Qt::NoModifier, 1, 0},
        {"right inside, always", true, 2, Qt::Key_Right, Qt::NoModifier, 0, 0},
        {"home at caret 0 without always", false, 0, Qt::Key_Home, Qt::NoModifier, 0, 0},
        {"end at end without always", false, 4, Qt::Key_End, Qt::NoModifier, 0, 0},
        {"left at caret 0 without always", false, 0, Qt::Key_Left, Qt::NoModifier, 0, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->SetOptions(DefaultGridOptions);
        Grid->SetCol(2);
        Grid->SetRow(5);
        Open(C.Always ? TGridOptions{goAlwaysShowEditor} : TGridOptions{});
        Ed()->SetSelStart(C.Caret);
        Ed()->SetSelLength(0);
        Press(C.Key, C.Mods);
        EXPECT_EQ(Grid->Col(), 2 + C.DCol);
        EXPECT_EQ(Grid->Row(), 5 + C.DRow);
        // Closed so that the next case's Open reloads over (2,5).
        Grid->SetEditorMode(false);
    }
}

TEST_F(InplaceEditWindowEvents, ReadOnlyCellRefusesEveryChangeButNavigates) {
    Open();
    // Cleared only after opening, so the editor already shown must still ask the grid before each
    // change.
    Grid->Modify = false;
    Ed()->SetSelStart(2);
    Ed()->SetSelLength(0);
    Press(Qt::Key_X, Qt::NoModifier, "x");
    Press(Qt::Key_Backspace, Qt::NoModifier, "\b");
    Press(Qt::Key_Delete);
    Ed()->SetSelStart(0);
    Ed()->SetSelLength(2);
    Press(Qt::Key_X, Qt::ControlModifier, QString(QChar(24)));
    Press(Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    Ed()->Perform(WM_CUT, 0, 0);
    Ed()->Perform(WM_PASTE, 0, 0);
    Ed()->Perform(WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(), "ab11");
    // Neither the editor nor the cell changed, and Down still moves from row 1 to row 2.
    EXPECT_EQ(Grid->Cells(1, 1), "ab11");
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid->Row(), 2);
}

TEST_F(InplaceEditWindowEvents, RefusedCharacterIsDropped) {
    Open();
    Grid->Refused = 'q';
    Ed()->SetSelStart(4);
    Ed()->SetSelLength(0);
    Press(Qt::Key_Q, Qt::NoModifier, "q");
    Press(Qt::Key_Z, Qt::NoModifier, "z");
    // With the caret at 4, the end of "ab11", q is dropped and z appended.
    EXPECT_EQ(Text(), "ab11z");
}

TEST_F(InplaceEditWindowEvents, KeyUpAndTabGoToTheGrid) {
    Open(TGridOptions{goTabs});
    Grid->KeyUps = 0;
    Press(Qt::Key_A, Qt::NoModifier, "a");
    // At least one key-up reaches the grid for the typed letter.
    EXPECT_GE(Grid->KeyUps, 1);
    const int Col = Grid->Col();
    Press(Qt::Key_Tab, Qt::NoModifier, "\t");
    // With goTabs, Tab moves one column to the right.
    EXPECT_EQ(Grid->Col(), Col + 1);
}

TEST_F(InplaceEditWindowEvents, EmptyMoveHidesAndTheGridTakesTheFocus) {
    Open();
    ASSERT_TRUE(Ed()->Focused());
    // Focusing the focused editor again keeps it open and focused.
    Ed()->SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(Ed()->Visible());
    ASSERT_TRUE(Ed()->Focused());
    // Rect(0,0,0,0) hides the editor and the grid takes the focus. A real rectangle then shows the
    // editor there with the focus back in it.
    Ed()->Move(Rect(0, 0, 0, 0));
    QApplication::processEvents();
    EXPECT_FALSE(Ed()->Visible());
    EXPECT_TRUE(Grid->Focused());
    Ed()->Move(Rect(10, 10, 90, 30));
    QApplication::processEvents();
    EXPECT_TRUE(Ed()->Visible());
    EXPECT_TRUE(Ed()->PosEqual(Rect(10, 10, 90, 30)));
    EXPECT_TRUE(Ed()->Focused());
}

} // namespace

// The base grid's in-place editor driven the way a user drives it: keys,
// characters, clipboard commands, the wheel and clicks on a shown string
// grid, with the grid deciding whether the text may change.
using namespace grid;

namespace {

// A string grid whose cells may be made read-only and that records the
// relays its editor makes.
class TestGrid : public TStringGrid_ts {
public:
    using TStringGrid_ts::TStringGrid_ts;
    // When true, CanEditModify refuses every change regardless of the base grid's answer.
    bool ReadOnly = false;
    char Refused = 0;
    int Limit = 0;
    int Wheels = 0;
    int LastWheelDelta = 0;

protected:
    int GetEditLimit() override { return Limit; }
    bool CanEditModify() override { return !ReadOnly && TStringGrid_ts::CanEditModify(); }
    bool CanEditAcceptKey(char Key) override {
        return Key != Refused && TStringGrid_ts::CanEditAcceptKey(Key);
    }
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override {
        ++Wheels;
        LastWheelDelta = WheelDelta;
        return TStringGrid_ts::DoMouseWheel(Shift, WheelDelta, MousePos);
    }
};

class InplaceEditUserInput : public ::testing::Test {
protected:
    // Cells read "c", column, "r", row, so the tests' cell (2,2) holds "c2r2", four characters
    // long.
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 500, 300);
        Grid = new TestGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 400, 200);
        Grid->SetColCount(4);
        Grid->SetRowCount(30);
        Grid->SetOptions(DefaultGridOptions + TGridOptions{goEditing});
        for (int C = 1; C < 4; ++C)
            for (int R = 1; R < 30; ++R)
                Grid->SetCells(C, R, "c" + std::to_string(C) + "r" + std::to_string(R));
        ShowActive(*Form);
        Grid->SetFocus();
        QApplication::processEvents();
    }
    void TearDown() override { delete Form; }

    // Passed to Edit to select the whole text. The default, -1, leaves the selection as the editor
    // opened it.
    static constexpr int WholeText = -2;
    // Opens the editor on cell (2, 2) with the caret at Caret (or the whole
    // text selected).
    TInplaceEdit* Edit(int Caret = -1) {
        // Always opens on (2,2). EXPECT_NE replaces ASSERT_NE because this function returns a
        // value.
        Grid->SetCol(2);
        Grid->SetRow(2);
        Grid->SetEditorMode(true);
        QApplication::processEvents();
        TInplaceEdit* E = Grid->InplaceEditor();
        EXPECT_NE(E, nullptr);
        if (E && Caret == WholeText) E->SelectAll();
        if (E && Caret >= 0) {
            E->SetSelStart(Caret);
            E->SetSelLength(0);
        }
        return E;
    }
    void Key(int QtKey, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = {}) {
        TypeKey(Grid->InplaceEditor()->Widget(), QtKey, Text, Mods);
        QApplication::processEvents();
    }

    TForm* Form = nullptr;
    TestGrid* Grid = nullptr;
};

TEST_F(InplaceEditUserInput, TheEditorIsABorderlessEditLoadedFromTheGrid) {
    Grid->OnGetEditMask = [](TObject*, int, int, AnsiString& Mask) { Mask = ">aaaa;1;_"; };
    TInplaceEdit* E = Edit();
    ASSERT_NE(E, nullptr);
    EXPECT_EQ(E->Grid(), Grid);
    EXPECT_FALSE(E->TabStop());
    EXPECT_FALSE(E->ParentCtl3D());
    EXPECT_EQ(E->BorderStyle(), bsNone);
    EXPECT_EQ(E->EditMask(), ">aaaa;1;_");
    EXPECT_TRUE(E->Visible());
    EXPECT_TRUE(E->PosEqual(Grid->CellRect(2, 2)));
}

TEST_F(InplaceEditUserInput, NavigationKeysGoToTheGridOrStayInTheEditor) {
    struct Case {
        const char* What;
        bool AlwaysShow;
        int Caret;
        int QtKey;
        Qt::KeyboardModifiers Mods;
        int Col, Row;  // the grid's current cell afterwards
        int SelStart;  // the caret afterwards, -1 = not checked
    } const Cases[] = {
        {"Down", false, 2, Qt::Key_Down, Qt::NoModifier, 2, 3, -1},
        {"Up", false, 2, Qt::Key_Up, Qt::NoModifier, 2, 1, -1},
        {"Page Down", false, 2, Qt::Key_PageDown, Qt::NoModifier, 2, -1, -1},
        {"Left at 0 with always-show", true, 0, Qt::Key_Left, Qt::NoModifier, 1, 2, -1},
        {"Left inside with always-show", true, 2, Qt::Key_Left, Qt::NoModifier, 2, 2, 1},
        {"Ctrl+Left inside with always-show", true, 2, Qt::Key_Left, Qt::ControlModifier, 1, 2,
         -1},
        {"Right at the end with always-show", true, 4, Qt::Key_Right, Qt::NoModifier, 3, 2, -1},
        {"Right inside with always-show", true, 2, Qt::Key_Right, Qt::NoModifier, 2, 2, 3},
        {"Left at 0 without always-show", false, 0, Qt::Key_Left, Qt::NoModifier, 2, 2, 0},
        {"Home without always-show", false, 2, Qt::Key_Home, Qt::NoModifier, 2, 2, 0},
        {"End without always-show", false, 2, Qt::Key_End, Qt::NoModifier, 2, 2, 4},
        {"Home at 0 with always-show", true, 0, Qt::Key_Home, Qt::NoModifier, 1, 2, -1},
        {"Left over the whole text with always-show", true, WholeText, Qt::Key_Left,
         Qt::NoModifier, 1, 2, -1},
        {"Right over the whole text with always-show", true, WholeText, Qt::Key_Right,
         Qt::NoModifier, 3, 2, -1},
        {"End inside with always-show", true, 1, Qt::Key_End, Qt::NoModifier, 2, 2, 4},
    };
    // Starting on "c2r2" with the editor always shown, End inside only moves the caret to 4. Home
    // at 0, Ctrl+Left, and Left or Right over the whole text leave the editor. Without
    // always-show, Home, End and Left at 0 stay in the editor and move the caret.
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        TGridOptions O = DefaultGridOptions + TGridOptions{goEditing};
        if (C.AlwaysShow) O = O + TGridOptions{goAlwaysShowEditor};
        Grid->SetOptions(O);
        // The top row is reset so that each case starts scrolled to the top. The Page Down case
        // then only checks that the row went past 3.
        Grid->SetTopRow(1);
        Edit(C.Caret);
        Key(C.QtKey, C.Mods);
        EXPECT_EQ(Grid->Col(), C.Col);
        if (C.Row >= 0)
            EXPECT_EQ(Grid->Row(), C.Row);
        else
            EXPECT_GT(Grid->Row(), 3);
        if (C.SelStart >= 0) EXPECT_EQ(Grid->InplaceEditor()->SelStart(), C.SelStart);
        // Closing between cases lets Edit reopen on (2,2) with fresh text.
        Grid->SetEditorMode(false);
    }
}

TEST_F(InplaceEditUserInput, TabGoesToTheGridOnlyWithTabsAndWithoutAlt) {
    Grid->SetOptions(DefaultGridOptions + TGridOptions{goEditing, goTabs});
    Edit(1);
    Key(Qt::Key_Tab);
    // Tab moves the grid from column 2 to column 3 on the same row.
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_EQ(Grid->Row(), 2);
}

TEST_F(InplaceEditUserInput, EnterTogglesBetweenAllSelectedAndTheCaretAtTheEnd) {
    // Without always-show the grid's own Enter hides the editor first.
    Grid->SetOptions(DefaultGridOptions + TGridOptions{goEditing, goAlwaysShowEditor});
    struct Start {
        const char* What;
        int SelStart, SelLength; // -1: the whole text
    } const Starts[] = {
        {"caret inside", 2, 0}, {"a part selected", 1, 1}, {"caret at the start", 0, 0}, {"all selected", 0, -1}};
    // Four presses for each start. From anything but the whole text selected, the first Enter
    // selects all of "c2r2" and the second puts the caret at 4 with nothing selected. From the
    // whole text selected, the order is reversed.
    for (const Start& S : Starts) {
        SCOPED_TRACE(S.What);
        TInplaceEdit* E = Edit();
        const int Len = static_cast<int>(E->Text().size());
        E->SetSelStart(S.SelStart);
        E->SetSelLength(S.SelLength < 0 ? Len : S.SelLength);
        // Tracks the selection state before each press; it flips just before each check.
        bool AllSelected = S.SelLength < 0;
        for (int Press = 0; Press < 4; ++Press) {
            Key(Qt::Key_Return, Qt::NoModifier, "\r");
            AllSelected = !AllSelected;
            EXPECT_EQ(E->SelStart(), AllSelected ? 0 : Len);
            EXPECT_EQ(E->SelLength(), AllSelected ? Len : 0);
        }
        // The text stays, and so do the editor and the current cell.
        EXPECT_EQ(E->Text(), "c2r2");
        EXPECT_TRUE(Grid->EditorMode());
        EXPECT_EQ(Grid->Col(), 2);
        EXPECT_EQ(Grid->Row(), 2);
    }
}

TEST_F(InplaceEditUserInput, AReadOnlyCellRefusesEveryChangeButKeepsNavigation) {
    Clipboard()->SetAsText("PASTED");
    struct Case {
        const char* What;
        int QtKey;
        Qt::KeyboardModifiers Mods;
        const char* Text;
    } const Cases[] = {
        {"typing", Qt::Key_X, Qt::NoModifier, "x"},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, ""},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b"},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "\x16"},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "\x18"},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, ""},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, ""},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        // Set inside the loop, since each case closes the editor and opens a fresh one on (2,2).
        Grid->ReadOnly = true;
        TInplaceEdit* E = Edit(2);
        // Selects "2r", so that deleting, cutting and pasting would each change the text.
        E->SetSelStart(1);
        E->SetSelLength(2);
        Key(C.QtKey, C.Mods, C.Text);
        EXPECT_EQ(E->Text(), "c2r2");
        EXPECT_EQ(Grid->Cells(2, 2), "c2r2");
        Grid->SetEditorMode(false);
    }
    Edit(2);
    // Down still goes from row 2 to row 3 and leaves the cell unchanged.
    Key(Qt::Key_Down);
    EXPECT_EQ(Grid->Row(), 3);
    EXPECT_EQ(Grid->Cells(2, 2), "c2r2");
}

TEST_F(InplaceEditUserInput, WritableCellTakesTheSameKeys) {
    Clipboard()->SetAsText("P");
    struct Case {
        const char* What;
        int QtKey;
        Qt::KeyboardModifiers Mods;
        const char* Text;
        const char* After;
    } const Cases[] = {
        {"typing", Qt::Key_X, Qt::NoModifier, "x", "cxr2"},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "", "cr2"},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", "cr2"},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "\x16", "cPr2"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        // Reset because a previous case's edit reached the cell.
        Grid->SetCells(2, 2, "c2r2");
        TInplaceEdit* E = Edit();
        // Selects the first "2" of "c2r2". Typing x replaces it, Delete and Backspace remove it,
        // and pasting "P" replaces it.
        E->SetSelStart(1);
        E->SetSelLength(1);
        Key(C.QtKey, C.Mods, C.Text);
        EXPECT_EQ(E->Text(), C.After);
        Grid->SetEditorMode(false);
    }
}

TEST_F(InplaceEditUserInput, ACharacterTheGridRefusesIsDropped) {
    Grid->Refused = 'q';
    TInplaceEdit* E = Edit(4);
    Key(Qt::Key_Q, Qt::NoModifier, "q");
    Key(Qt::Key_Z, Qt::NoModifier, "z");
    // With the caret at 4, the end of the text, the refused q is dropped and z appended.
    EXPECT_EQ(E->Text(), "c2r2z");
}

TEST_F(InplaceEditUserInput, TheGridsEditLimitBoundsTheTypedText) {
    Grid->Limit = 5;
    TInplaceEdit* E = Edit(4);
    EXPECT_EQ(E->MaxLength(), 5);
    Key(Qt::Key_X, Qt::NoModifier, "x");
    Key(Qt::Key_Y, Qt::NoModifier, "y");
    // Limit 5 becomes the editor's maximum length: "c2r2" plus x fills it, and y is refused.
    EXPECT_EQ(E->Text(), "c2r2x");
}

TEST_F(InplaceEditUserInput, KeyEventsOfTheEditorReachTheGridsHandlers) {
    std::vector<std::string> Seen;
    Grid->OnKeyDown = [&](TObject* Sender, Word& Key, TShiftState) {
        // Only events whose sender is the grid are logged.
        if (Sender == Grid) Seen.push_back("down " + std::to_string(Key));
    };
    Grid->OnKeyUp = [&](TObject* Sender, Word& Key, TShiftState) {
        if (Sender == Grid) Seen.push_back("up " + std::to_string(Key));
    };
    Grid->OnKeyPress = [&](TObject* Sender, char& Key) {
        if (Sender == Grid) Seen.push_back(std::string("press ") + Key);
    };
    Edit(4);
    Key(Qt::Key_A, Qt::NoModifier, "a");
    // A letter gives key-down, key-press and key-up, in that order and once each.
    EXPECT_EQ(Seen, (std::vector<std::string>{"down 65", "press a", "up 65"}));
    // A key handed to the grid raises the grid's event once, not again
    // from the editor.
    Seen.clear();
    Key(Qt::Key_Down);
    // Down is handed to the grid, which raises its own events. Had the editor raised them as well,
    // each would appear twice. There is no key-press, since Down gives no character.
    EXPECT_EQ(Seen, (std::vector<std::string>{"down 40", "up 40"}));
}

TEST_F(InplaceEditUserInput, F2RaisesTheGridEventThenPutsTheCaretAfterTheText) {
    std::vector<Word> Seen;
    Grid->OnKeyDown = [&](TObject* Sender, Word& Key, TShiftState) {
        EXPECT_EQ(Sender, Grid);
        Seen.push_back(Key);
    };
    for (const bool AlwaysShown : {false, true}) {
        SCOPED_TRACE(AlwaysShown);
        Grid->SetOptions(DefaultGridOptions + TGridOptions{goEditing} +
                         (AlwaysShown ? TGridOptions{goAlwaysShowEditor} : TGridOptions{}));
        Seen.clear();
        TInplaceEdit* E = Edit();
        E->SelectAll();
        Key(Qt::Key_F2);
        // With or without always-show, F2 raises the grid's key-down once and leaves the caret
        // after the 4 characters with nothing selected.
        EXPECT_EQ(Seen, std::vector<Word>{113});
        EXPECT_EQ(E->SelStart(), 4);
        EXPECT_EQ(E->SelLength(), 0);
    }
}

TEST_F(InplaceEditUserInput, TheWheelOverTheEditorIsHandedToTheGrid) {
    TInplaceEdit* E = Edit(1);
    // A downward and an upward turn. Each reaches the grid once with its delta unchanged and
    // leaves the text alone.
    for (int Delta : {-120, 240}) {
        SCOPED_TRACE(Delta);
        const QPoint At(5, 5);
        QWheelEvent Wheel(QPointF(At), QPointF(E->Widget()->mapToGlobal(At)), QPoint(),
                          QPoint(0, Delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        const int Before = Grid->Wheels;
        QApplication::sendEvent(E->Widget(), &Wheel);
        QApplication::processEvents();
        EXPECT_EQ(Grid->Wheels, Before + 1);
        EXPECT_EQ(Grid->LastWheelDelta, Delta);
        EXPECT_EQ(E->Text(), "c2r2");
    }
}

TEST_F(InplaceEditUserInput, SetFocusTakesTheFocusOnlyWhenShown) {
    TInplaceEdit* E = Edit();
    E->SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(E->Focused());
    // The form counts the grid, not its editor, as the focused control.
    EXPECT_EQ(Form->ActiveControl(), Grid);
    // Focusing the already focused editor again keeps the selection from 1 with length 2.
    E->SetSelStart(1);
    E->SetSelLength(2);
    E->SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(E->Focused());
    EXPECT_EQ(E->SelStart(), 1);
    EXPECT_EQ(E->SelLength(), 2);
    E->Hide();
    QApplication::processEvents();
    EXPECT_FALSE(E->Visible());
    EXPECT_TRUE(Grid->Focused());
    // A hidden editor ignores SetFocus, and the grid keeps the focus.
    E->SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(Grid->Focused());
    EXPECT_FALSE(E->Focused());
}

TEST_F(InplaceEditUserInput, MovingToAnEmptyRectangleHidesTheEditor) {
    TInplaceEdit* E = Edit();
    E->SetFocus();
    QApplication::processEvents();
    E->Move(TRect{0, 0, 0, 0});
    QApplication::processEvents();
    EXPECT_FALSE(E->Visible());
    EXPECT_TRUE(Grid->Focused());
    // Moving to the rectangle of (3,3) shows the editor again and gives it the focus.
    const TRect R = Grid->CellRect(3, 3);
    E->Move(R);
    QApplication::processEvents();
    EXPECT_TRUE(E->Visible());
    EXPECT_TRUE(E->PosEqual(R));
    EXPECT_TRUE(E->Focused());
}

TEST_F(InplaceEditUserInput, AQuickClickAfterTheGridsClickIsADoubleClick) {
    // The clock is replaced for this scope, so the gap between clicks is set by Advance rather
    // than by real time.
    ManualClock Manual(46000.0, 500000);
    ScopedClock Scoped(Manual);
    struct Case {
        int GapMs;
        int DoubleClicks;
    } const Cases[] = {{10, 1}, {static_cast<int>(GetDoubleClickTime()) + 50, 0}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.GapMs);
        // Closed first, so the grid click opens the editor anew in each case.
        Grid->SetEditorMode(false);
        Grid->SetOptions(DefaultGridOptions + TGridOptions{goEditing, goAlwaysShowEditor});
        int DoubleClicks = 0;
        Grid->OnDblClick = [&](TObject*) { ++DoubleClicks; };
        const TRect R = Grid->CellRect(3, 3);
        // Clicking a cell with the editor always shown opens the editor there.
        ClickAt(Grid->Widget(), QPoint(R.Left + 5, R.Top + 5));
        QApplication::processEvents();
        ASSERT_NE(Grid->InplaceEditor(), nullptr);
        ASSERT_TRUE(Grid->InplaceEditor()->Visible());
        // The editor holds the time of the grid's click until its own.
        EXPECT_NE(Grid->InplaceEditor()->ClickTime(), 0u);
        Manual.Advance(C.GapMs);
        ClickAt(Grid->InplaceEditor()->Widget(), QPoint(5, 5));
        QApplication::processEvents();
        EXPECT_EQ(DoubleClicks, C.DoubleClicks);
        // The editor's click clears the stored time whether or not it made a double click, so the
        // next quick click below counts as a plain one.
        EXPECT_EQ(Grid->InplaceEditor()->ClickTime(), 0u);
        // A further quick click is a plain click.
        Manual.Advance(10);
        ClickAt(Grid->InplaceEditor()->Widget(), QPoint(5, 5));
        QApplication::processEvents();
        EXPECT_EQ(DoubleClicks, C.DoubleClicks);
        // Dropping always-show and moving the clock 5000 ms on keeps this case's clicks from
        // pairing with the next case's.
        Grid->SetOptions(DefaultGridOptions + TGridOptions{goEditing});
        Manual.Advance(5000);
    }
}

} // namespace

// The base grid's in-place editor driven by real keys, wheel turns and
// clicks on a shown string grid: which keys it hands back to the grid,
// what it refuses when the grid forbids changes, and how it is placed.
using namespace grid;

namespace {

class ProbeEditGrid : public TStringGrid_ts {
public:
    using TStringGrid_ts::TStringGrid_ts;
    bool Modify = true;
    int Limit = 0;
    // Logs double clicks, key-ups and wheel turns in order, as text the tests search.
    std::vector<std::string> Calls;
    bool CanEditModify() override { return Modify && TStringGrid_ts::CanEditModify(); }
    int GetEditLimit() override { return Limit; }
    void DblClick() override {
        Calls.push_back("dblclick");
        TStringGrid_ts::DblClick();
    }
    void KeyUp(Word& Key, TShiftState Shift) override {
        Calls.push_back("keyup " + std::to_string(Key));
        TStringGrid_ts::KeyUp(Key, Shift);
    }
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override {
        Calls.push_back("wheel " + std::to_string(WheelDelta));
        return TStringGrid_ts::DoMouseWheel(Shift, WheelDelta, MousePos);
    }
};

class InplaceEditKeys : public ::testing::Test {
protected:
    // Builds a fresh form and grid at each call, so a table-driven test can start every case anew.
    // Every cell holds "abc", and the editor opens on (2,2).
    void Open(TGridOptions Extra = {}) {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(20, 20, 600, 400);
        Grid = new ProbeEditGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 400, 300);
        Grid->SetColCount(6);
        Grid->SetRowCount(6);
        Grid->SetOptions(DefaultGridOptions + TGridOptions{goEditing} + Extra);
        for (int C = 1; C < 6; ++C)
            for (int R = 1; R < 6; ++R) Grid->SetCells(C, R, "abc");
        ShowActive(*Form);
        Grid->SetFocus();
        Grid->SetCol(2);
        Grid->SetRow(2);
        Grid->ShowEditor();
        QApplication::processEvents();
        Ed = Grid->InplaceEditor();
        ASSERT_NE(Ed, nullptr);
        ASSERT_TRUE(Ed->Visible());
    }
    // Tests that delete the form themselves set Form to nullptr, and deleting nullptr does
    // nothing.
    void TearDown() override { delete Form; }
    void Press(int QtKey, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = {}) {
        TypeKey(Ed->Widget(), QtKey, Text, Mods);
        QApplication::processEvents();
    }
    void Caret(int Start, int Length) {
        Ed->SetSelStart(Start);
        Ed->SetSelLength(Length);
    }

    TForm* Form = nullptr;
    ProbeEditGrid* Grid = nullptr;
    TInplaceEdit* Ed = nullptr;
};

struct KeyCase {
    const char* Name;
    bool AlwaysShow;
    int SelStart, SelLength;
    int QtKey;
    Qt::KeyboardModifiers Mods;
    int Col, Row;   // the grid's current cell afterwards (from 2,2)
    int CaretAfter; // the editor's caret afterwards when the key stayed in it, else -1
};

TEST_F(InplaceEditKeys, NavigationKeysGoToTheGridOnlyWhereTheCaretCannotMove) {
    // Every cell holds "abc", length 3. End at the end goes to the last column, 5, and Page Down
    // to the last row, 5, of the 6x6 grid.
    const KeyCase Cases[] = {
        {"left at start", true, 0, 0, Qt::Key_Left, Qt::NoModifier, 1, 2, -1},
        {"left inside", true, 2, 0, Qt::Key_Left, Qt::NoModifier, 2, 2, 1},
        {"left, all selected", true, 0, 3, Qt::Key_Left, Qt::NoModifier, 1, 2, -1},
        {"ctrl+left inside", true, 2, 0, Qt::Key_Left, Qt::ControlModifier, 1, 2, -1},
        {"home at start", true, 0, 0, Qt::Key_Home, Qt::NoModifier, 1, 2, -1},
        {"right at end", true, 3, 0, Qt::Key_Right, Qt::NoModifier, 3, 2, -1},
        {"right inside", true, 1, 0, Qt::Key_Right, Qt::NoModifier, 2, 2, 2},
        {"right, all selected", true, 0, 3, Qt::Key_Right, Qt::NoModifier, 3, 2, -1},
        {"end at end", true, 3, 0, Qt::Key_End, Qt::NoModifier, 5, 2, -1},
        {"home without always-show", false, 2, 0, Qt::Key_Home, Qt::NoModifier, 2, 2, 0},
        {"end without always-show", false, 1, 0, Qt::Key_End, Qt::NoModifier, 2, 2, 3},
        {"left at start without always-show", false, 0, 0, Qt::Key_Left, Qt::NoModifier, 2, 2, 0},
        {"up", false, 1, 0, Qt::Key_Up, Qt::NoModifier, 2, 1, -1},
        {"down", false, 1, 0, Qt::Key_Down, Qt::NoModifier, 2, 3, -1},
        {"page down", true, 1, 0, Qt::Key_PageDown, Qt::NoModifier, 2, 5, -1},
    };
    for (const KeyCase& K : Cases) {
        SCOPED_TRACE(K.Name);
        Open(K.AlwaysShow ? TGridOptions{goAlwaysShowEditor} : TGridOptions{});
        Caret(K.SelStart, K.SelLength);
        Press(K.QtKey, K.Mods);
        EXPECT_EQ(Grid->Col(), K.Col);
        EXPECT_EQ(Grid->Row(), K.Row);
        if (K.CaretAfter >= 0) EXPECT_EQ(Ed->SelStart(), K.CaretAfter);
        // Nulled after each case's form is deleted, so TearDown does not delete it again.
        delete Form;
        Form = nullptr;
    }
}

TEST_F(InplaceEditKeys, TabGoesToTheGridWithTabsUnlessAltIsHeld) {
    Open(TGridOptions{goTabs});
    // Alt+Tab leaves the column at 2; a plain Tab then moves to column 3.
    Press(Qt::Key_Tab, Qt::AltModifier);
    EXPECT_EQ(Grid->Col(), 2);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_EQ(Grid->Row(), 2);
}

TEST_F(InplaceEditKeys, AReadOnlyCellRefusesEveryChangeButStillNavigates) {
    Open();
    Grid->Modify = false;
    // The source for Ctrl+V and Shift+Insert.
    QApplication::clipboard()->setText("zz");
    // Each key with the text a keyboard gives it.
    const struct {
        int Key;
        Qt::KeyboardModifiers Mods;
        QString Text;
    } Keys[] = {
        {Qt::Key_X, Qt::NoModifier, "x"},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f"},
        {Qt::Key_Backspace, Qt::NoModifier, "\b"},
        {Qt::Key_V, Qt::ControlModifier, "\x16"},
        {Qt::Key_X, Qt::ControlModifier, "\x18"},
        {Qt::Key_Insert, Qt::ShiftModifier, ""},
    };
    for (const auto& K : Keys) {
        SCOPED_TRACE(K.Key);
        Caret(1, 1);
        // Each key is tried with the middle "b" selected.
        Press(K.Key, K.Mods, K.Text);
        EXPECT_EQ(Ed->Text(), "abc");
    }
    EXPECT_EQ(Grid->Cells(2, 2), "abc");
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid->Row(), 3);
}

TEST_F(InplaceEditKeys, ReloadingTakesTextMaskAndLimitFromTheGridAndKeepsTheCell) {
    Open();
    std::vector<std::string> Written;
    // Logs every write the editor makes to a cell, to show that reloading writes nothing back.
    Grid->OnSetEditText = [&](TObject*, int C, int R, const AnsiString& Value) {
        Written.push_back(std::to_string(C) + "," + std::to_string(R) + " " + Value);
    };
    Grid->Limit = 4;
    Grid->OnGetEditMask = [](TObject*, int C, int R, AnsiString& Value) {
        if (C == 2 && R == 2) Value = "000;1;_";
    };
    Grid->SetCells(2, 2, "123");
    Written.clear();
    // Reloading takes the new mask, text and limit of (2,2) without writing to any cell.
    Ed->UpdateContents();
    EXPECT_EQ(Ed->EditMask(), "000;1;_");
    EXPECT_EQ(Ed->Text(), "123");
    EXPECT_EQ(Ed->MaxLength(), 4);
    EXPECT_EQ(Grid->Cells(2, 2), "123");
    EXPECT_TRUE(Written.empty());
    // What the user types still reaches the cell.
    Ed->SetSelStart(3);
    Ed->SetSelLength(0);
    Grid->OnGetEditMask = nullptr;
    Grid->SetCells(2, 2, "ab");
    Ed->SetSelStart(2);
    // After the mask is dropped and the cell set to "ab", a c typed with the caret at 2 reaches
    // the cell.
    TypeKey(Ed->Widget(), Qt::Key_C, "c");
    EXPECT_EQ(Grid->Cells(2, 2), "abc");
}

TEST_F(InplaceEditKeys, KeyUpAndTheWheelOverTheEditorReachTheGrid) {
    Open();
    Press(Qt::Key_A, Qt::NoModifier, "a");
    // The letter's key-up, code 65, appears in the grid's log.
    EXPECT_NE(std::find(Grid->Calls.begin(), Grid->Calls.end(), "keyup 65"), Grid->Calls.end());
    QWidget* W = Ed->Widget();
    QWheelEvent Wheel(QPointF(5, 5), QPointF(W->mapToGlobal(QPoint(5, 5))), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &Wheel);
    EXPECT_NE(std::find(Grid->Calls.begin(), Grid->Calls.end(), "wheel -120"), Grid->Calls.end());
}

TEST_F(InplaceEditKeys, AQuickClickOnTheEditorAfterOneOnTheGridIsADoubleClick) {
    Open();
    Grid->HideEditor();
    const TRect R = Grid->CellRect(3, 3);
    // The grid is clicked on (3,3) while the editor is hidden. A quick second click on the editor,
    // once shown, makes exactly one double click and clears the editor's stored click time.
    ClickAt(Grid->Widget(), QPoint(R.Left + 5, R.Top + 5));
    QApplication::processEvents();
    Grid->ShowEditor();
    QApplication::processEvents();
    ClickAt(Ed->Widget(), QPoint(3, 3));
    QApplication::processEvents();
    EXPECT_EQ(std::count(Grid->Calls.begin(), Grid->Calls.end(), "dblclick"), 1);
    EXPECT_EQ(Ed->ClickTime(), 0u);
}

TEST_F(InplaceEditKeys, MovingPlacesShowsAndHidesTheEditor) {
    Open();
    const TRect Place{50, 40, 120, 60};
    Ed->Move(Place);
    EXPECT_TRUE(Ed->Visible());
    EXPECT_TRUE(Ed->PosEqual(Place));
    EXPECT_TRUE(Ed->Focused());
    // UpdateLoc moves the shown editor to the new rectangle.
    Ed->UpdateLoc(TRect{10, 10, 60, 30});
    EXPECT_TRUE(Ed->PosEqual(TRect{10, 10, 60, 30}));
    Ed->Move(TRect{0, 0, 0, 0});
    EXPECT_FALSE(Ed->Visible());
    EXPECT_TRUE(Grid->Focused());
    // Focusing the hidden editor leaves the grid focused.
    Ed->SetFocus();
    EXPECT_TRUE(Grid->Focused());
}

} // namespace

// The base grid's in-place editor driven through real key events on its
// shown window: navigation handed back to the grid, read-only grids that
// keep the text, Enter's select toggle, and placing by rectangle.
namespace gridtest {
namespace {

// A string grid whose permission to change the text the test decides.
class TLockableGrid : public TStringGrid_ts {
public:
    using TStringGrid_ts::TStringGrid_ts;
    // When true, CanEditModify refuses every change on top of the base grid's own check.
    bool Locked = false;
    char Refused = 0;
    int Limit = 0;
    int GetEditLimit() override { return Limit; }
    bool CanEditModify() override { return !Locked && TStringGrid_ts::CanEditModify(); }
    bool CanEditAcceptKey(char Key) override {
        return Key != Refused && TStringGrid_ts::CanEditAcceptKey(Key);
    }
};

class InplaceEditLockableGrid : public GridOnForm<TLockableGrid> {
protected:
    // Adds editing, plus only goAlwaysShowEditor and goTabs from Extra, to the current options. It
    // then sets (1,1) to "abcd" and (2,1) to "next" and opens the editor over the current cell,
    // which the tests expect at (1,1).
    void Open(TGridOptions Extra) {
        auto O = Grid->Options();
        O.Include(goEditing);
        for (auto Opt : {goAlwaysShowEditor, goTabs})
            if (Extra.Contains(Opt))
                O.Include(Opt);
        Grid->SetOptions(O);
        Grid->SetCells(1, 1, "abcd");
        Grid->SetCells(2, 1, "next");
        Grid->SetEditorMode(true);
        ASSERT_NE(Grid->InplaceEditor(), nullptr);
        Ed = Grid->InplaceEditor();
        ASSERT_TRUE(Ed->Visible());
    }
    // Sends K with the text a keyboard would attach. That is "x" for X, the control characters for
    // Ctrl+X and Ctrl+V, and the backspace, return or tab character; any other key carries no
    // text.
    void Press(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) {
        QString Text;
        if (K == Qt::Key_X && !(M & Qt::ControlModifier)) Text = "x";
        if (K == Qt::Key_X && (M & Qt::ControlModifier)) Text = QString(QChar(24));
        if (K == Qt::Key_V && (M & Qt::ControlModifier)) Text = QString(QChar(22));
        if (K == Qt::Key_Backspace) Text = "\b";
        if (K == Qt::Key_Return) Text = "\r";
        if (K == Qt::Key_Tab) Text = "\t";
        TypeKey(Ed->Widget(), K, Text, M);
    }
    TInplaceEdit* Ed = nullptr;
};

// Left/Home and Right/End leave the editor only with the editor always
// shown, and then only from the matching side of the text or with Ctrl.
TEST_F(InplaceEditLockableGrid, SideKeysLeaveTheEditorOnlyFromTheMatchingSide) {
    struct Case {
        const char* Name;
        bool Always;
        int Caret;
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        int ExpectCol;
    };
    const Case Cases[] = {
        {"left at start, always shown", true, 0, Qt::Key_Left, Qt::NoModifier, 1},
        {"left inside, always shown", true, 2, Qt::Key_Left, Qt::NoModifier, 1},
        {"right at end, always shown", true, 4, Qt::Key_Right, Qt::NoModifier, 2},
        {"right inside, always shown", true, 2, Qt::Key_Right, Qt::NoModifier, 1},
        {"ctrl+right inside, always shown", true, 2, Qt::Key_Right, Qt::ControlModifier, 4},
        {"end at end, not always shown", false, 4, Qt::Key_End, Qt::NoModifier, 1},
        {"home at start, not always shown", false, 0, Qt::Key_Home, Qt::NoModifier, 1},
        {"right at end, not always shown", false, 4, Qt::Key_Right, Qt::NoModifier, 1},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each case closes the editor and returns to column 1 before reopening.
        Grid->SetEditorMode(false);
        Grid->SetCol(1);
        Open(C.Always ? TGridOptions{goAlwaysShowEditor} : TGridOptions{});
        Ed->SetSelStart(C.Caret);
        Ed->SetSelLength(0);
        Press(C.Key, C.Mods);
        EXPECT_EQ(Grid->Col(), C.ExpectCol);
        // Where Left kept the column, the caret moved one place left, or stayed at 0.
        if (C.ExpectCol == 1 && C.Key == Qt::Key_Left)
            EXPECT_EQ(Ed->SelStart(), C.Caret == 0 ? 0 : C.Caret - 1);
        auto O = Grid->Options();
        O.Exclude(goAlwaysShowEditor);
        // Open only adds options, so always-show is removed before the next case.
        Grid->SetOptions(O);
    }
}

// A grid that forbids change keeps the text whatever is typed, pasted or
// cut, while Down still moves the current cell.
TEST_F(InplaceEditLockableGrid, ReadOnlyGridKeepsTheTextButStillNavigates) {
    Open({});
    // Locked only after opening, so the shown editor must ask the grid before each change.
    Grid->Locked = true;
    Clipboard()->SetAsText("PASTED");
    Ed->SetSelStart(1);
    Ed->SetSelLength(2);
    // With "bc" selected, each key and message below has text to delete or replace.
    Press(Qt::Key_X);
    Press(Qt::Key_Delete);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_V, Qt::ControlModifier);
    Press(Qt::Key_X, Qt::ControlModifier);
    Press(Qt::Key_Insert, Qt::ShiftModifier);
    Ed->Perform(WM_PASTE, 0, 0);
    Ed->Perform(WM_CUT, 0, 0);
    Ed->Perform(WM_CLEAR, 0, 0);
    EXPECT_EQ(Ed->Text(), "abcd");
    EXPECT_EQ(Grid->Cells(1, 1), "abcd");
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid->Row(), 2);
}

// Placing over an empty rectangle hides the editor; a real one shows it there.
TEST_F(InplaceEditLockableGrid, MoveToEmptyRectangleHidesAndRealOneShows) {
    Open({});
    Ed->Move(TRect{0, 0, 0, 0});
    EXPECT_FALSE(Ed->Visible());
    Ed->Move(TRect{10, 20, 80, 40});
    EXPECT_TRUE(Ed->Visible());
    EXPECT_TRUE(Ed->PosEqual(TRect{10, 20, 80, 40}));
    // UpdateLoc with an empty rectangle hides the editor too.
    Ed->UpdateLoc(TRect());
    EXPECT_FALSE(Ed->Visible());
}

// Tab goes back to the grid (with its tab option), and the editor asks for it.
TEST_F(InplaceEditLockableGrid, TabHandsToTheGridWithTabsOption) {
    Open({goTabs, goAlwaysShowEditor});
    EXPECT_TRUE(Ed->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB);
    Press(Qt::Key_Tab);
    // Tab goes to column 2, and the always-shown editor reloads that cell's "next".
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_TRUE(Ed->Visible());
    EXPECT_EQ(Ed->Text(), "next");
}

// Reloading takes the mask and the limit of the current cell.
TEST_F(InplaceEditLockableGrid, UpdateContentsTakesMaskTextAndLimit) {
    Grid->OnGetEditMask = [](TObject*, int, int, AnsiString& Value) { Value = "000;1;_"; };
    Open({});
    EXPECT_EQ(Ed->EditMask(), "000;1;_");
    Grid->SetCells(1, 1, "123");
    // The editor reloads the changed cell text.
    Ed->UpdateContents();
    EXPECT_EQ(Ed->Text(), "123");
}

// A masked cell of a grid that forbids change keeps its text too.
TEST_F(InplaceEditLockableGrid, ReadOnlyMaskedCellKeepsTheText) {
    Grid->OnGetEditMask = [](TObject*, int, int, AnsiString& Value) { Value = "00-00;1;_"; };
    Open({});
    Grid->SetCells(1, 1, "12-34");
    Ed->UpdateContents();
    Grid->Locked = true;
    const AnsiString Before = Ed->Text();
    // The caret is placed at the start, at the literal '-' and at the end of "12-34", and each
    // place is tried with Backspace, Delete and a digit.
    for (int Caret : {0, 2, 5}) {
        Ed->SetSelStart(Caret);
        Ed->SetSelLength(0);
        Press(Qt::Key_Backspace);
        Press(Qt::Key_Delete);
        TypeKey(Ed->Widget(), Qt::Key_7, "7");
    }
    EXPECT_EQ(Ed->Text(), Before);
    EXPECT_EQ(Grid->Cells(1, 1), "12-34");
}

// The limit bounds typing; a cell already longer comes back whole, and
// moving to a plain cell drops the mask of the previous one.
TEST_F(InplaceEditLockableGrid, LimitAndMaskFollowTheCurrentCell) {
    Grid->OnGetEditMask = [](TObject*, int ACol, int, AnsiString& Value) {
        Value = ACol == 3 ? "00;1;_" : "";
    };
    // Limit 3 is below the 4 characters of "abcd" and "next". Those texts load whole, but no
    // character can be added to them.
    Grid->Limit = 3;
    Grid->SetCells(3, 1, "42");
    Open({goAlwaysShowEditor});
    EXPECT_EQ(Ed->Text(), "abcd");
    Ed->Deselect();
    // After Deselect the caret is at the end, so z would be appended if the limit allowed it.
    TypeKey(Ed->Widget(), Qt::Key_Z, "z");
    EXPECT_EQ(Ed->Text(), "abcd");
    Grid->SetCol(2);
    // Moving the grid's column while the editor shows reloads the editor at once.
    EXPECT_EQ(Ed->Text(), "next");
    Grid->SetCol(3);
    EXPECT_EQ(Ed->EditMask(), "00;1;_");
    EXPECT_EQ(Ed->Text(), "42");
    Grid->SetCol(2);
    // Column 2 has no mask, so column 3's mask is dropped.
    EXPECT_EQ(Ed->EditMask(), "");
    Ed->Deselect();
    TypeKey(Ed->Widget(), Qt::Key_Z, "z");
    EXPECT_EQ(Ed->Text(), "next");
    Grid->SetCells(4, 1, "xy");
    Grid->SetCol(4);
    Ed->SelectAll();
    // With "xy" all selected, a replaces it and b and c follow; d is refused at the limit of 3.
    for (const char* C : {"a", "b", "c", "d"})
        TypeKey(Ed->Widget(), Qt::Key_A + (C[0] - 'a'), C);
    EXPECT_EQ(Ed->Text(), "abc");
    // Cell (1,1) still holds all of "abcd", so a text loaded over the limit is not cut.
    EXPECT_EQ(Grid->Cells(1, 1), "abcd");
}

// While the editor has the focus the form still counts the grid as its
// focused control, and Alt+Tab is not the grid's.
TEST_F(InplaceEditLockableGrid, FormKeepsGridFocusedAndAltTabStaysOut) {
    Open({goTabs, goAlwaysShowEditor});
    Ed->SetFocus();
    ASSERT_TRUE(Ed->Focused());
    EXPECT_EQ(Form->ActiveControl(), Grid);
    // Alt+Tab is not handed to the grid, so the column stays at 1.
    Press(Qt::Key_Tab, Qt::AltModifier);
    EXPECT_EQ(Grid->Col(), 1);
}

// A character the grid refuses is not typed; one it accepts is.
TEST_F(InplaceEditLockableGrid, RefusedCharacterIsNotTyped) {
    Open({});
    Grid->Refused = 'q';
    Ed->Deselect();
    TypeKey(Ed->Widget(), Qt::Key_Q, "q");
    EXPECT_EQ(Ed->Text(), "abcd");
    TypeKey(Ed->Widget(), Qt::Key_Z, "z");
    EXPECT_EQ(Ed->Text(), "abcdz");
}

// Keys the grid must see: Insert alone, Alt+Tab kept, key-up relayed,
// and hiding the focused editor gives the focus back to the grid.
TEST_F(InplaceEditLockableGrid, GridSeesRelayedKeysAndTakesFocusBack) {
    Open({goTabs, goAlwaysShowEditor});
    std::vector<Word> Downs, Ups;
    Grid->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { Downs.push_back(Key); };
    Grid->OnKeyUp = [&](TObject*, Word& Key, TShiftState) { Ups.push_back(Key); };
    // Insert alone reaches both the grid's key-down and its key-up.
    Press(Qt::Key_Insert);
    EXPECT_NE(std::find(Downs.begin(), Downs.end(), Word(VK_INSERT)), Downs.end());
    EXPECT_NE(std::find(Ups.begin(), Ups.end(), Word(VK_INSERT)), Ups.end());
    Ed->SetFocus();
    ASSERT_TRUE(Ed->Focused());
    // Hiding the focused editor gives the focus back to the grid.
    Ed->Hide();
    EXPECT_FALSE(Ed->Visible());
    EXPECT_TRUE(Grid->Focused());
}

} // namespace
} // namespace gridtest

// The in-place editor of the base grid, driven by real key events on a
// shown string grid.
namespace gridtest {
namespace {

// A string grid whose owner can forbid changing the text.
class TMaskLockableGrid : public TStringGrid_ts {
public:
    using TStringGrid_ts::TStringGrid_ts;
    bool Locked = false;
    // Returned for every cell by GetEditMask, which is read when the editor loads.
    AnsiString Mask;
    int Limit = 0;

protected:
    bool CanEditModify() override { return !Locked && TStringGrid_ts::CanEditModify(); }
    AnsiString GetEditMask(int, int) override { return Mask; }
    int GetEditLimit() override { return Limit; }
};

class InplaceEditMaskLockable : public GridOnForm<TMaskLockableGrid> {
protected:
    void SetUp() override {
        GridOnForm<TMaskLockableGrid>::SetUp();
        QApplication::setActiveWindow(Form->Widget());
        Grid->SetColCount(5);
        Grid->SetRowCount(5);
        // Fills every cell, including the fixed row and column, with "ab" then its column and row
        // digits, so (2,2) holds "ab22".
        for (int C = 0; C < 5; ++C)
            for (int R = 0; R < 5; ++R)
                Grid->SetCells(C, R, "ab" + std::to_string(C) + std::to_string(R));
    }
    void Open(TGridOptions Extra = {}) {
        Grid->SetOptions(Grid->Options() + TGridOptions{goEditing} + Extra);
        Grid->SetCol(2);
        Grid->SetRow(2);
        Grid->SetEditorMode(true);
        QApplication::processEvents();
        ASSERT_NE(Grid->InplaceEditor(), nullptr);
        ASSERT_TRUE(Grid->InplaceEditor()->Visible());
    }
    TInplaceEdit* Ed() { return Grid->InplaceEditor(); }
    void Press(int QtKey, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = {}) {
        TypeKey(Ed()->Widget(), QtKey, Text, Mods);
        QApplication::processEvents();
    }
    // The current cell as "col,row" text, for compact checks.
    std::string Cur() { return std::to_string(Grid->Col()) + "," + std::to_string(Grid->Row()); }
};

TEST_F(InplaceEditMaskLockable, LeftAndRightLeaveTheEditorOnlyAtItsEdgesWhenItAlwaysShows) {
    struct Case {
        const char* Name;
        bool Always;
        int Caret;
        int QtKey;
        Qt::KeyboardModifiers Mods;
        const char* Cell;
        int CaretAfter;
    };
    // On this 5x5 grid, End at the end goes to the last column, 4. Without always-show, Home, End
    // and Left stay in the editor and move the caret.
    const Case Cases[] = {
        {"left at start", true, 0, Qt::Key_Left, Qt::NoModifier, "1,2", -1},
        {"left inside", true, 2, Qt::Key_Left, Qt::NoModifier, "2,2", 1},
        {"ctrl left inside", true, 2, Qt::Key_Left, Qt::ControlModifier, "1,2", -1},
        {"right at end", true, 4, Qt::Key_Right, Qt::NoModifier, "3,2", -1},
        {"right inside", true, 2, Qt::Key_Right, Qt::NoModifier, "2,2", 3},
        {"home at start", true, 0, Qt::Key_Home, Qt::NoModifier, "1,2", -1},
        {"end at end", true, 4, Qt::Key_End, Qt::NoModifier, "4,2", -1},
        {"home without always", false, 0, Qt::Key_Home, Qt::NoModifier, "2,2", 0},
        {"end without always", false, 4, Qt::Key_End, Qt::NoModifier, "2,2", 4},
        {"left at start without always", false, 0, Qt::Key_Left, Qt::NoModifier, "2,2", 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Closed and reset in each case, since Open only adds options.
        Grid->SetEditorMode(false);
        Grid->SetOptions(DefaultGridOptions);
        Open(C.Always ? TGridOptions{goAlwaysShowEditor} : TGridOptions{});
        Ed()->SetSelStart(C.Caret);
        Ed()->SetSelLength(0);
        Press(C.QtKey, C.Mods);
        EXPECT_EQ(Cur(), C.Cell);
        if (C.CaretAfter >= 0) {
            EXPECT_EQ(Ed()->SelStart(), C.CaretAfter);
        }
    }
}

TEST_F(InplaceEditMaskLockable, NavigationKeysGoToTheGrid) {
    struct Case {
        const char* Name;
        int QtKey;
        Qt::KeyboardModifiers Mods;
        const char* Cell;
    };
    const Case Cases[] = {
        {"up", Qt::Key_Up, Qt::NoModifier, "2,1"},
        {"down", Qt::Key_Down, Qt::NoModifier, "2,3"},
        {"tab with goTabs", Qt::Key_Tab, Qt::NoModifier, "3,2"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->SetEditorMode(false);
        Open({goTabs});
        Press(C.QtKey, C.Mods);
        EXPECT_EQ(Cur(), C.Cell);
        // Leaving without typing writes nothing new into (2,2).
        EXPECT_EQ(Grid->Cells(2, 2), "ab22");
    }
}

TEST_F(InplaceEditMaskLockable, ALockedTextTakesNoChangeButNavigationStillWorks) {
    Open();
    Grid->Locked = true;
    Ed()->SetSelStart(2);
    Ed()->SetSelLength(0);
    Press(Qt::Key_X, Qt::NoModifier, "x");
    Press(Qt::Key_Backspace, Qt::NoModifier, "\b");
    Press(Qt::Key_Delete);
    QApplication::clipboard()->setText("zz");
    Ed()->SelectAll();
    // With the whole text selected, Ctrl+V, Ctrl+X and Shift+Insert would each replace or remove
    // it.
    Press(Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    Press(Qt::Key_X, Qt::ControlModifier, QString(QChar(24)));
    Press(Qt::Key_Insert, Qt::ShiftModifier);
    Ed()->Perform(WM_PASTE, 0, 0);
    Ed()->Perform(WM_CUT, 0, 0);
    Ed()->Perform(WM_CLEAR, 0, 0);
    EXPECT_EQ(Ed()->Text(), "ab22");
    Press(Qt::Key_Down);
    EXPECT_EQ(Cur(), "2,3");
    EXPECT_EQ(Grid->Cells(2, 2), "ab22");
}

TEST_F(InplaceEditMaskLockable, TypingWhenFreeChangesTheCell) {
    Open();
    Ed()->SetSelStart(4);
    Ed()->SetSelLength(0);
    Press(Qt::Key_X, Qt::NoModifier, "x");
    // With the caret at the end of "ab22", x gives "ab22x". Two Backspaces then leave "ab2", which
    // Down writes into the cell.
    EXPECT_EQ(Ed()->Text(), "ab22x");
    Press(Qt::Key_Backspace, Qt::NoModifier, "\b");
    Press(Qt::Key_Backspace, Qt::NoModifier, "\b");
    EXPECT_EQ(Ed()->Text(), "ab2");
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid->Cells(2, 2), "ab2");
}

TEST_F(InplaceEditMaskLockable, EachKeyReachesTheGridKeyEventOnce) {
    struct Case {
        const char* Name;
        int QtKey;
        QString Text;
        Word Key;
    };
    // Each key reaches the grid's OnKeyDown exactly once, including Escape, which closes the
    // editor. The letter arrives as the upper-case code 'Q' although "q" is typed.
    const Case Cases[] = {
        {"escape", Qt::Key_Escape, {}, 27},
        {"down", Qt::Key_Down, {}, 40},
        {"page down", Qt::Key_PageDown, {}, 34},
        {"letter", Qt::Key_Q, "q", 'Q'},
        {"f2", Qt::Key_F2, {}, 113},
        {"insert", Qt::Key_Insert, {}, 45},
    };
    std::vector<Word> Seen;
    Grid->OnKeyDown = [&](TObject*, Word& K, TShiftState) { Seen.push_back(K); };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each case opens a fresh editor on (2,2) and clears the log only after opening.
        Grid->SetEditorMode(false);
        Open();
        Seen.clear();
        Press(C.QtKey, Qt::NoModifier, C.Text);
        EXPECT_EQ(Seen, std::vector<Word>{C.Key});
    }
}

TEST_F(InplaceEditMaskLockable, MoveWithAnEmptyRectangleHidesAndAPlaceShowsAgain) {
    Open();
    Ed()->Move(TRect{0, 0, 0, 0});
    EXPECT_FALSE(Ed()->Visible());
    Ed()->Move(TRect{10, 10, 80, 30});
    EXPECT_TRUE(Ed()->Visible());
    EXPECT_TRUE(Ed()->PosEqual(TRect{10, 10, 80, 30}));
    Ed()->Hide();
    EXPECT_FALSE(Ed()->Visible());
    EXPECT_TRUE(Grid->Focused());
}

TEST_F(InplaceEditMaskLockable, ReloadTakesTextMaskAndLimitOfTheCurrentCell) {
    Open();
    Grid->SetCells(2, 2, "1234");
    Grid->Mask = "0000;1;_";
    Grid->Limit = 6;
    // UpdateContents rereads the overridden GetEditMask and GetEditLimit along with the cell text.
    Ed()->UpdateContents();
    EXPECT_EQ(Ed()->EditMask(), "0000;1;_");
    EXPECT_EQ(Ed()->Text(), "1234");
    EXPECT_EQ(Ed()->MaxLength(), 6);
    Grid->Mask = "";
    Grid->SetCells(2, 2, "plain");
    // An empty mask clears the previous one.
    Ed()->UpdateContents();
    EXPECT_EQ(Ed()->Text(), "plain");
    EXPECT_EQ(Ed()->EditMask(), "");
}

TEST_F(InplaceEditMaskLockable, ALimitBelowTheCellsLengthLosesNothing) {
    Grid->Limit = 2;
    Open();
    // A limit of 2, below the length of "ab22", still loads the text whole, and leaving writes it
    // back unchanged.
    EXPECT_EQ(Ed()->Text(), "ab22");
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid->Cells(2, 2), "ab22");
    // The limit still holds for what is typed.
    Grid->SetCells(2, 3, "");
    // (2,3) is emptied and the editor opened there; of a, b and c, only the first two fit the
    // limit.
    Grid->SetEditorMode(true);
    Press(Qt::Key_A, Qt::NoModifier, "a");
    Press(Qt::Key_B, Qt::NoModifier, "b");
    Press(Qt::Key_C, Qt::NoModifier, "c");
    EXPECT_EQ(Grid->Cells(2, 3), "ab");
}

} // namespace
} // namespace gridtest
