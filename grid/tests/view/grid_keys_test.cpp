// The grid's key table in each grid mode, and the keys' edge cases.
#include "GridEditFixture.h"
#include "ShownGridFixture.h"
#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "grid/view/DateTimeDropDownCalendar.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/Variant.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include <QApplication>
#include <functional>
#include <string>
#include <vector>
#include "DropDownFixture.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/InplaceControl.h"
#include "platform/gui/StdCtrls.h"

using namespace grid;

namespace {

// The edit fixture's grid enlarged to 6 data columns and 30 data rows, so Ctrl+End is expected at
// (6, 30) and paging has rows to move over.
class GridKeys : public GridEditFixture {
protected:
    void SetUp() override {
        GridEditFixture::SetUp();
        Grid->SetGridColCount(6);
        Grid->SetGridRowCount(30);
    }
    // Whole rows the window shows below the heading.
    int Page() const { return Grid->GetVisibleRowCount(); }
};

// One key press: From is the cell made current first, To the cell expected after the key, both as
// (column, row) the way At reports them.
struct TKeyCase {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Mods;
    std::pair<int, int> From;
    std::pair<int, int> To;
};

} // namespace

TEST_F(GridKeys, TheKeyTableInEveryGridMode) {
    // P is the number of whole rows the window shows; the page-down case expects row 1 + P, so
    // with P at 14 page down from row 1 would go to row 15.
    const int P = Page();
    // The page cases need a window of several rows; the test stops if four whole rows do not fit.
    ASSERT_GT(P, 3);
    // Moves every mode shares.
    const std::vector<TKeyCase> Common = {
        {"up", Qt::Key_Up, Qt::NoModifier, {2, 3}, {2, 2}},
        {"up at the first row", Qt::Key_Up, Qt::NoModifier, {2, 1}, {2, 1}},
        {"down", Qt::Key_Down, Qt::NoModifier, {2, 3}, {2, 4}},
        {"page down", Qt::Key_PageDown, Qt::NoModifier, {2, 1}, {2, 1 + P}},
        {"page up from the first row", Qt::Key_PageUp, Qt::NoModifier, {2, 1}, {2, 1}},
        {"page up from the second row", Qt::Key_PageUp, Qt::NoModifier, {2, 2}, {2, 1}},
        {"ctrl+home", Qt::Key_Home, Qt::ControlModifier, {4, 10}, {1, 1}},
        {"ctrl+end", Qt::Key_End, Qt::ControlModifier, {4, 10}, {6, 30}},
        {"ctrl+up", Qt::Key_Up, Qt::ControlModifier, {4, 10}, {4, 1}},
        {"ctrl+down", Qt::Key_Down, Qt::ControlModifier, {4, 10}, {4, 30}},
        {"ctrl+left", Qt::Key_Left, Qt::ControlModifier, {4, 10}, {1, 10}},
        {"ctrl+right", Qt::Key_Right, Qt::ControlModifier, {4, 10}, {6, 10}},
        {"ctrl+shift+c is no command",
         Qt::Key_C,
         Qt::ControlModifier | Qt::ShiftModifier,
         {4, 10},
         {4, 10}},
    };
    // Tab, Enter, Left and Right move between cells while editing (or
    // browsing with the focus frame); a list box scrolls instead.
    const std::vector<TKeyCase> Editing = {
        {"tab", Qt::Key_Tab, Qt::NoModifier, {2, 3}, {3, 3}},
        {"tab wraps", Qt::Key_Tab, Qt::NoModifier, {6, 3}, {1, 4}},
        {"tab in the last cell", Qt::Key_Tab, Qt::NoModifier, {6, 30}, {6, 30}},
        {"shift+tab wraps back", Qt::Key_Backtab, Qt::ShiftModifier, {1, 4}, {6, 3}},
        {"left", Qt::Key_Left, Qt::NoModifier, {3, 3}, {2, 3}},
        {"right", Qt::Key_Right, Qt::NoModifier, {3, 3}, {4, 3}},
    };
    // In both edit modes Enter goes on to the next cell as Tab does.
    const std::vector<TKeyCase> EnterMoves = {
        {"enter", Qt::Key_Return, Qt::NoModifier, {2, 3}, {3, 3}},
    };
    // In browse and list-box mode Enter leaves the current cell where it is.
    const std::vector<TKeyCase> EnterStays = {
        {"enter", Qt::Key_Return, Qt::NoModifier, {2, 3}, {2, 3}},
    };
    // In list-box mode Tab is not taken as a move, and Left and Right keep the cell while every
    // column already shows.
    const std::vector<TKeyCase> ListBox = {
        {"tab", Qt::Key_Tab, Qt::NoModifier, {2, 3}, {2, 3}},
        {"left with every column shown", Qt::Key_Left, Qt::NoModifier, {3, 3}, {3, 3}},
        {"right with every column shown", Qt::Key_Right, Qt::NoModifier, {3, 3}, {3, 3}},
    };
    // A mode runs the shared table first and then its own; the tables are held by pointer, so they
    // must outlive Modes, which they do as locals of the same test.
    struct TMode {
        const char* Name;
        TgxGridMode Mode;
        std::vector<const std::vector<TKeyCase>*> Tables;
    };
    const TMode Modes[] = {
        {"edit", gmEdit, {&Common, &Editing, &EnterMoves}},
        {"edit-insert", gmEditInsert, {&Common, &Editing, &EnterMoves}},
        {"browse", gmBrowse, {&Common, &Editing, &EnterStays}},
        {"list box", gmListBox, {&Common, &ListBox, &EnterStays}},
    };
    // The mode is set once per mode; every case of that mode's tables then runs against the same
    // grid.
    for (const TMode& M : Modes) {
        Grid->SetGridMode(M.Mode);
        for (const auto* Table : M.Tables)
            for (const TKeyCase& C : *Table) {
                // Each case first scrolls back to the top left, so a scroll left by an earlier
                // case such as Ctrl+End cannot change where GoTo or the key lands.
                Grid->MoveTopLeft(1, 1);
                GoTo(C.From.first, C.From.second);
                // ASSERT stops the test if the start cell could not be reached, since the key's
                // result would mean nothing then.
                ASSERT_EQ(At(), C.From) << M.Name << ": " << C.Name;
                Press(C.Key, C.Mods);
                EXPECT_EQ(At(), C.To) << M.Name << ": " << C.Name;
                // Wherever it went, the current cell is on screen.
                EXPECT_TRUE(Grid->CurrentCellInView()) << M.Name << ": " << C.Name;
            }
    }
}

TEST_F(GridKeys, PageDownNearTheEndStopsWhereTheLastRowsFillTheWindow) {
    GoTo(1, 25);
    // Row 25 is within a page of the end, so the page stops on row 30, the last one.
    Press(Qt::Key_PageDown);
    EXPECT_EQ(At(), std::make_pair(1, 30));
    const int Top = Grid->TopRow();
    // Sums the fixed height and the heights of rows Top up to RowCount() - 1, the last row: the
    // space the rows shown from Top need.
    int Height = Grid->FixedHeight();
    for (int R = Top; R < Grid->RowCount(); ++R)
        Height += Grid->RowHeights(R);
    // These two checks pin Top as the smallest top row that still shows the last row whole: the
    // rows from Top fit in the client height, and one more row above them would not.
    EXPECT_LE(Height, Grid->ClientHeight());
    EXPECT_GT(Height + Grid->RowHeights(Top - 1), Grid->ClientHeight());
    // A second page down at the end must leave the top row where it is.
    Press(Qt::Key_PageDown);
    EXPECT_EQ(Grid->TopRow(), Top);
}

TEST_F(GridKeys, EnterAtTheEndOfARowWithoutWrapEndsTheEditInPlace) {
    Grid->SetTabRowWrap(false);
    GoTo(6, 3);
    Type("x");
    // Without row wrap, Tab in the last column keeps both the cell and the edit.
    Press(Qt::Key_Tab);
    EXPECT_EQ(At(), std::make_pair(6, 3));
    EXPECT_TRUE(Grid->CellEditing());
    // Enter then ends the cell and the row edit in place, stores the typed text and leaves the
    // cell's text all selected.
    Press(Qt::Key_Return);
    EXPECT_EQ(At(), std::make_pair(6, 3));
    EXPECT_FALSE(Grid->CellEditing());
    EXPECT_FALSE(Grid->RowEditing());
    EXPECT_EQ(Stored(6, 3), "x");
    EXPECT_TRUE(Grid->CurrentCell()->AllSelected());
}

TEST_F(GridKeys, EscapeOnTheInsertionRowGoesBackToTheLastRow) {
    Grid->SetGridMode(gmEditInsert);
    GoTo(1, 30);
    // Down from the last row in edit-insert mode enters the insertion row, which raises the grid
    // row count from 30 to 31 and is the grid's last row.
    Press(Qt::Key_Down);
    ASSERT_EQ(Grid->Row(), Grid->RowCount() - 1);
    ASSERT_TRUE(Grid->HoldsInsertRow(Grid->Row()));
    ASSERT_EQ(Grid->GetGridRowCount(), 31);
    // Escape drops that row again: the count goes back to 30 and the cell back to row 30, while
    // the insertion row stays on display.
    Press(Qt::Key_Escape);
    EXPECT_EQ(At(), std::make_pair(1, 30));
    EXPECT_EQ(Grid->GetGridRowCount(), 30);
    EXPECT_TRUE(Grid->InsertionRowShown());
}

TEST_F(GridKeys, AltAndALetterClicksTheHeadingThatCarriesIt) {
    // The character after & is the accelerator: n for column 3, t for column 5.
    Grid->GetCol(3)->SetHeading("&Name");
    Grid->GetCol(5)->SetHeading("Ci&ty");
    std::vector<int> Clicked;
    Grid->OnHeadingClick = [&Clicked](TObject*, int DataCol) { Clicked.push_back(DataCol); };
    struct Case {
        char Ch;
        int Col;
    };
    // 'T' matching column 5 shows case is ignored; 'x' is on no heading, so GetAccelHeading gives
    // 0 and Perform returns 0.
    for (const Case C : {Case{'n', 3}, Case{'T', 5}, Case{'x', 0}}) {
        EXPECT_EQ(Grid->GetAccelHeading(AnsiString(1, C.Ch)), C.Col) << C.Ch;
        // Perform returns non-zero exactly when a heading took the character, which is compared
        // with whether a column is expected.
        EXPECT_EQ(Grid->Perform(CM_DIALOGCHAR, static_cast<unsigned char>(C.Ch), 0) != 0,
                  C.Col != 0)
            << C.Ch;
    }
    // Only the two matches clicked, in the order they were sent.
    EXPECT_EQ(Clicked, (std::vector<int>{3, 5}));
}

// An accelerator of two, three or four bytes is matched whole, when Alt
// and its key are pressed in the grid's editor.
TEST_F(GridKeys, AltAndACharacterBeyondAsciiClicksTheHeadingThatCarriesIt) {
    // Each heading carries one accelerator of two, three or four bytes after its ampersand.
    Grid->GetCol(2)->SetHeading("&\xC3\xA9t\xC3\xA9");         // été
    Grid->GetCol(3)->SetHeading("&\xC3\xA8re");                // ère: the same first byte
    // The same character stands before the ampersand too; only the one after it counts, and column
    // 4 is still expected.
    Grid->GetCol(4)->SetHeading("\xE2\x82\xAC &\xE2\x82\xAC"); // € €
    Grid->GetCol(6)->SetHeading("&\xF0\x9F\x98\x80");          // a face
    std::vector<int> Clicked;
    Grid->OnHeadingClick = [&Clicked](TObject*, int DataCol) { Clicked.push_back(DataCol); };
    struct Case {
        const char* Typed;
        int Col;
    };
    const Case Cases[] = {
        {"\xC3\xA9", 2},         {"\xC3\x89", 2}, // é, and É matches it too
        {"\xC3\xA8", 3},         {"\xE2\x82\xAC", 4},
        {"\xF0\x9F\x98\x80", 6}, {"\xC3\xBC", 0}, // ü is no accelerator
    };
    // The editor must have the focus, since the Alt presses below are meant for it.
    GoTo(1, 1);
    ASSERT_TRUE(Grid->GridControl()->Focused());
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Typed);
        // Cleared per case so each expectation covers only its own press.
        Clicked.clear();
        EXPECT_EQ(Grid->GetAccelHeading(C.Typed), C.Col);
        // Key code 0 with only the text: the match must come from the typed characters.
        Press(0, Qt::AltModifier, QString::fromUtf8(C.Typed));
        EXPECT_EQ(Clicked, C.Col ? std::vector<int>{C.Col} : std::vector<int>{});
    }
    // Nothing of it was typed into the cell.
    EXPECT_EQ(EditorText(), "");
}

TEST_F(GridKeys, TheWheelScrollsThreeRowsAndLeavesTheCurrentCell) {
    GoTo(2, 2);
    // The delta goes into the high 16 bits of WPARAM as an unsigned 16-bit value, so -120 becomes
    // 0xFF88 there.
    auto Wheel = [this](int Delta) {
        Grid->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::uint16_t>(Delta)) << 16,
                      0);
    };
    // Each notch of -120 moves the top row down by three, 1 to 4 to 7, and +120 moves it back by
    // three, while the current cell stays at (2, 2).
    Wheel(-120);
    EXPECT_EQ(Grid->TopRow(), 4);
    Wheel(-120);
    EXPECT_EQ(Grid->TopRow(), 7);
    Wheel(120);
    EXPECT_EQ(Grid->TopRow(), 4);
    EXPECT_EQ(At(), std::make_pair(2, 2));
}

TEST_F(GridKeys, KeysDuringAColumnResizeAreLeftAloneButEscapeCancelsIt) {
    GoTo(2, 3);
    // The resize state is set directly, without any mouse drag.
    Grid->SetMouseStatus(msColResize);
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), std::make_pair(2, 3));
    EXPECT_EQ(Grid->MouseStatus(), msColResize);
    // KeyDown takes the key by reference: a consumed Escape comes back as 0.
    Word Key = VK_ESCAPE;
    Grid->KeyDown(Key, {});
    EXPECT_EQ(Key, 0);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
}

TEST_F(GridKeys, TheGridAsksForTabOnlyWhileEditingOrShowingItsFocusFrame) {
    struct Case {
        TgxGridMode Mode;
        bool Ctrl;
        bool WantsTab;
    };
    // Ctrl in edit mode and list-box mode are the two cases where the grid must not ask for Tab.
    for (const Case C : {Case{gmEdit, false, true}, Case{gmEdit, true, false},
                         Case{gmBrowse, false, true}, Case{gmListBox, false, false}}) {
        Grid->SetGridMode(C.Mode);
        // The dialog-code query carries the pending key message by address in LPARAM, here a Tab
        // key-down.
        TMessage Asked{WM_KEYDOWN, VK_TAB, 0, 0};
        // The Ctrl state is set only around the query and cleared right after, so no later case
        // sees Ctrl held.
        if (C.Ctrl) SetCurrentModifiers(Qt::ControlModifier, Qt::NoButton);
        const LRESULT Code = Grid->Perform(WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&Asked));
        SetCurrentModifiers(Qt::NoModifier, Qt::NoButton);
        EXPECT_EQ((Code & DLGC_WANTTAB) != 0, C.WantsTab)
            << static_cast<int>(C.Mode) << (C.Ctrl ? " with ctrl" : "");
        // Typed characters are wanted in every case.
        EXPECT_NE(Code & DLGC_WANTCHARS, 0);
    }
}

TEST_F(GridKeys, MovingPastTheWindowsEdgeScrollsAndTheEditorFollowsTheCell) {
    // With the top row at 1, row Last is the last whole row shown, so Down from it has to scroll.
    const int Last = Grid->GetVisibleRowCount();
    GoTo(2, Last);
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), std::make_pair(2, Last + 1));
    // The grid scrolled by one row only.
    EXPECT_EQ(Grid->TopRow(), 2);
    TgxCustomGridControl* Edit = Grid->GridControl();
    ASSERT_TRUE(Edit->GetVisible());
    const TRect Cell = Grid->CellRect(Grid->Col(), Grid->Row());
    EXPECT_EQ(Edit->GetTop(), Cell.Top);
    // The editor sits on the new cell's top and 3 pixels in from its left edge.
    EXPECT_EQ(Edit->GetLeft(), Cell.Left + 3);
    // Two Ups go to row Last - 1, still in view under top row 2, so the grid does not scroll back
    // and the editor still tracks the cell.
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    EXPECT_EQ(Grid->TopRow(), 2);
    EXPECT_EQ(Edit->GetTop(), Grid->CellRect(Grid->Col(), Grid->Row()).Top);
}

TEST_F(GridKeys, InAListBoxTheRowSelectionFollowsTheKeys) {
    Grid->SetGridMode(gmListBox);
    GoTo(1, 3);
    // Row 3 becomes selected as a row, putting the grid in row-select status.
    Grid->AddRowSelection(3, 3);
    ASSERT_EQ(Grid->GridStatus(), grRowSelect);
    struct Case {
        int Key;
        Qt::KeyboardModifiers Mods;
        int Row;
    };
    // Each key must move the single selected row with the current row, leaving a count of one.
    for (const Case C :
         {Case{Qt::Key_Down, Qt::NoModifier, 4}, Case{Qt::Key_Up, Qt::NoModifier, 3},
          Case{Qt::Key_End, Qt::ControlModifier, 30}, Case{Qt::Key_Home, Qt::ControlModifier, 1}}) {
        Press(C.Key, C.Mods);
        EXPECT_EQ(Grid->Row(), C.Row);
        EXPECT_EQ(Grid->RowSelection().Count(), 1) << C.Row;
        EXPECT_TRUE(Grid->RowSelection().GetSelected(C.Row)) << C.Row;
    }
}

// Keys typed into a shown, focused grid: the moves of the current cell,
// paging, the clipboard keys, undo, the editor and the heading accelerators.
namespace {

// Each Show builds a fresh shown grid, so tests that loop over cases delete the form between cases
// and call Show again.
class KeyTable : public ShownGridFixture {
protected:
    // A grid of Cols x Rows stored texts "cCrR", focused at (Col, Row).
    void Show(int Cols, int Rows, TgxGridMode Mode, int Col = 1, int Row = 1) {
        ShowGrid(Cols, Rows);
        Grid->SetStoreData(true);
        // Row height 20 fixes how many rows fit; PagesTurnByTheRowsThatFit asserts 14 of them.
        Grid->SetDefaultRowHeight(20);
        for (int C = 1; C <= Cols; ++C)
            for (int R = 1; R <= Rows; ++R)
                Grid->SetCellValue(C, R, Variant(AnsiString(Text(C, R).c_str())));
        // The mode is set before the form is shown and focused.
        Grid->SetGridMode(Mode);
        ShowActive(*Form);
        Grid->SetFocus();
        // Events are run after focusing and again after moving the current cell, so both are
        // complete before the first key.
        QApplication::processEvents();
        Grid->SetCurrentCell(Col, Row);
        QApplication::processEvents();
    }
    // Text(2, 3) is "c2r3": each cell's start text names its own column and row.
    static std::string Text(int C, int R) {
        return "c" + std::to_string(C) + "r" + std::to_string(R);
    }
    void Press(int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Chars = {}) {
        // Keys go to the focused widget, the cell editor when one is shown, and to the grid's own
        // widget when nothing has focus.
        QWidget* Target = QApplication::focusWidget();
        TypeKey(Target ? Target : Grid->Widget(), Key, Chars, Mods);
        QApplication::processEvents();
    }
    // VarToStr turns the stored Variant into text for comparison.
    std::string Value(int C, int R) { return VarToStr(Grid->GetCellValue(C, R)).c_str(); }
};

// A row of the table below: mode, start cell, key with modifiers, and the cell expected
// afterwards.
struct MoveCase {
    const char* Name;
    TgxGridMode Mode;
    int Col, Row;
    int Key;
    Qt::KeyboardModifiers Mods;
    int WantCol, WantRow;
};

// Six columns, twenty rows: every key lands where its row says.
TEST_F(KeyTable, KeysMoveTheCurrentCell) {
    const Qt::KeyboardModifiers None = Qt::NoModifier, Ctrl = Qt::ControlModifier,
                                Shift = Qt::ShiftModifier, Alt = Qt::AltModifier;
    const std::vector<MoveCase> Cases = {
        // Keys the editor hands on.
        {"Down", gmEdit, 2, 2, Qt::Key_Down, None, 2, 3},
        {"Up", gmEdit, 2, 2, Qt::Key_Up, None, 2, 1},
        {"Tab", gmEdit, 2, 2, Qt::Key_Tab, None, 3, 2},
        {"Tab wraps", gmEdit, 6, 2, Qt::Key_Tab, None, 1, 3},
        {"Shift+Tab wraps back", gmEdit, 1, 3, Qt::Key_Backtab, Shift, 6, 2},
        {"Enter goes on like Tab", gmEdit, 2, 2, Qt::Key_Return, None, 3, 2},
        {"PageUp from the first row", gmEdit, 3, 1, Qt::Key_PageUp, None, 3, 1},
        {"PageUp from the second row", gmEdit, 3, 2, Qt::Key_PageUp, None, 3, 1},
        {"PageDown near the end", gmEdit, 3, 18, Qt::Key_PageDown, None, 3, 20},
        // Browsing with a focus frame: the grid has every key.
        {"Right with a focus frame goes to the next cell", gmBrowse, 2, 2, Qt::Key_Right, None, 3, 2},
        {"Left with a focus frame goes to the previous cell", gmBrowse, 2, 2, Qt::Key_Left, None, 1, 2},
        {"Right wraps", gmBrowse, 6, 2, Qt::Key_Right, None, 1, 3},
        {"Enter only while editing", gmBrowse, 2, 2, Qt::Key_Return, None, 2, 2},
        {"Ctrl+Home", gmBrowse, 3, 5, Qt::Key_Home, Ctrl, 1, 1},
        {"Ctrl+End", gmBrowse, 3, 5, Qt::Key_End, Ctrl, 6, 20},
        {"Ctrl+Up", gmBrowse, 3, 5, Qt::Key_Up, Ctrl, 3, 1},
        {"Ctrl+Down", gmBrowse, 3, 5, Qt::Key_Down, Ctrl, 3, 20},
        {"Ctrl+Left", gmBrowse, 3, 5, Qt::Key_Left, Ctrl, 1, 5},
        {"Ctrl+Right", gmBrowse, 3, 5, Qt::Key_Right, Ctrl, 6, 5},
        {"Ctrl+Shift+End is no Ctrl key", gmBrowse, 3, 5, Qt::Key_End, Ctrl | Shift, 3, 5},
        {"Alt+Right is left alone", gmBrowse, 3, 5, Qt::Key_Right, Alt, 3, 5},
    };
    for (const MoveCase& C : Cases) {
        // Each case gets its own grid of six columns and twenty rows, shown in the case's mode
        // with the start cell current.
        Show(6, 20, C.Mode, C.Col, C.Row);
        ASSERT_EQ(Grid->Col(), C.Col) << C.Name;
        ASSERT_EQ(Grid->Row(), C.Row) << C.Name;
        Press(C.Key, C.Mods);
        EXPECT_EQ(Grid->Col(), C.WantCol) << C.Name;
        EXPECT_EQ(Grid->Row(), C.WantRow) << C.Name;
        EXPECT_TRUE(Grid->CellVisible(Grid->Col(), Grid->Row())) << C.Name;
        // After the key is let go, an editor shown over the new cell has the keys.
        if (C.Mode == gmEdit)
            EXPECT_NE(QApplication::focusWidget(), Grid->Widget()) << C.Name;
        // Form is deleted and cleared before the next Show builds a new one.
        delete Form;
        Form = nullptr;
    }
}

// At the end of a row without wrap, or of the grid, Tab stays; Enter ends
// the edit in place and selects the cell's text, so typing replaces it.
TEST_F(KeyTable, TabAndEnterAtTheEnd) {
    struct Case {
        const char* Name;
        int Col, Row;
        bool Wrap;
    };
    // The row end without wrap and the last cell of a 6 by 5 grid: Tab stays put in both.
    for (const Case& C : {Case{"row end without wrap", 6, 2, false},
                          Case{"grid end", 6, 5, true}}) {
        Show(6, 5, gmEdit, C.Col, C.Row);
        Grid->SetTabRowWrap(C.Wrap);
        Press(Qt::Key_Tab);
        EXPECT_EQ(Grid->Col(), C.Col) << C.Name;
        EXPECT_EQ(Grid->Row(), C.Row) << C.Name;
        // Typing "x" starts an edit in the unmoved cell.
        TypeText(QApplication::focusWidget(), "x");
        QApplication::processEvents();
        ASSERT_TRUE(Grid->CellEditing()) << C.Name;
        Press(Qt::Key_Return);
        EXPECT_FALSE(Grid->CellEditing()) << C.Name;
        EXPECT_EQ(Grid->Col(), C.Col) << C.Name;
        EXPECT_EQ(Grid->Row(), C.Row) << C.Name;
        // The text Enter left selected is replaced by "y", so the stored value is "y", not "xy";
        // Up commits it.
        TypeText(QApplication::focusWidget(), "y");
        Press(Qt::Key_Up);
        EXPECT_EQ(Value(C.Col, C.Row), "y") << C.Name;
        delete Form;
        Form = nullptr;
    }
}

TEST_F(KeyTable, ShiftTabWrapsIntoViewAcrossAWideGrid) {
    // Fourteen columns 80 pixels wide are more than the window shows, so column 14 starts out of
    // view.
    Show(14, 10, gmEdit, 1, 5);
    Grid->SetDefaultColWidth(80);
    QApplication::processEvents();
    ASSERT_FALSE(Grid->ColInView(14));
    // Shift+Tab from column 1 of row 5 wraps to the last column of row 4 and scrolls it in.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Grid->Col(), 14);
    EXPECT_EQ(Grid->Row(), 4);
    EXPECT_TRUE(Grid->ColInView(14));
    // And Tab brings the first column back.
    Press(Qt::Key_Tab);
    EXPECT_EQ(Grid->Col(), 1);
    EXPECT_EQ(Grid->Row(), 5);
    EXPECT_TRUE(Grid->ColInView(1));
}

// Paging never takes the top row past the one from which the last rows
// fill the window.
TEST_F(KeyTable, PagingStopsAtBothEnds) {
    Show(3, 40, gmEdit, 2, 1);
    // Five page downs through 40 rows: the first three must move down; later ones may stop on row
    // 40, so they only need a row at or past Before.
    for (int I = 0; I < 5; ++I) {
        const int Before = Grid->Row();
        Press(Qt::Key_PageDown);
        EXPECT_GT(Grid->Row(), I < 3 ? Before : Before - 1);
        // No page takes the top row past GetMaxTopRow.
        EXPECT_LE(Grid->TopRow(), Grid->GetMaxTopRow());
        EXPECT_TRUE(Grid->CellVisible(2, Grid->Row()));
    }
    EXPECT_EQ(Grid->Row(), 40);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    // Five page ups return to row 1 with the top row back at 1.
    for (int I = 0; I < 5; ++I) {
        Press(Qt::Key_PageUp);
        EXPECT_TRUE(Grid->CellVisible(2, Grid->Row()));
    }
    EXPECT_EQ(Grid->Row(), 1);
    EXPECT_EQ(Grid->TopRow(), 1);
}

// A page down from the top row starts the next page with the row moved to;
// a page up brings both back.
TEST_F(KeyTable, PagesTurnByTheRowsThatFit) {
    Show(3, 40, gmEdit, 2, 1);
    // 14 whole rows of height 20 fit in the window ShowGrid gives; the steps below use V as that
    // count.
    const int V = Grid->GetVisibleRowCount();
    ASSERT_EQ(V, 14);
    // From row 1 with top row 1, a page down moves both by V, to 15.
    Press(Qt::Key_PageDown);
    EXPECT_EQ(Grid->Row(), 1 + V);
    EXPECT_EQ(Grid->TopRow(), 1 + V);
    // Near the end the top stops where the last rows fill the window.
    ASSERT_LT(Grid->GetMaxTopRow(), 1 + 2 * V);
    // The second page moves the row by V again, to 29, but the top stops at GetMaxTopRow, which
    // the assertion before it puts below 29.
    Press(Qt::Key_PageDown);
    EXPECT_EQ(Grid->Row(), 1 + 2 * V);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    // Page up moves the row back to 15 and the top by V from where it stopped, so the top is
    // GetMaxTopRow() - 14, not 15.
    Press(Qt::Key_PageUp);
    EXPECT_EQ(Grid->Row(), 1 + V);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow() - V);
    Press(Qt::Key_PageUp);
    EXPECT_EQ(Grid->Row(), 1);
    EXPECT_EQ(Grid->TopRow(), 1);
}

// Without editing or a focus frame, Left and Right scroll by a column.
TEST_F(KeyTable, ListBoxLeftAndRightScroll) {
    // 14 columns 80 wide leave room to scroll.
    Show(14, 5, gmListBox, 1, 2);
    Grid->SetDefaultColWidth(80);
    QApplication::processEvents();
    // In list-box mode Right scrolls one column and the current column follows the left column.
    Press(Qt::Key_Right);
    EXPECT_EQ(Grid->LeftCol(), 2);
    EXPECT_EQ(Grid->Col(), 2);
    Press(Qt::Key_Left);
    EXPECT_EQ(Grid->LeftCol(), 1);
    EXPECT_EQ(Grid->Col(), 1);
    // Left at the first column neither scrolls nor moves.
    Press(Qt::Key_Left);
    EXPECT_EQ(Grid->LeftCol(), 1);
}

TEST_F(KeyTable, ClipboardKeys) {
    struct Case {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Mods;
        const char* Clip;    // on the clipboard afterwards
        const char* Cell;    // in cell (2, 2) afterwards
    };
    const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier, Shift = Qt::ShiftModifier;
    // Copy keys leave the cell as it was and put its text on the clipboard; paste keys fill the
    // cell from the clipboard; cut keys empty the cell and put its text on the clipboard;
    // Ctrl+Shift+C changes nothing.
    const std::vector<Case> Cases = {
        {"Ctrl+C", Qt::Key_C, Ctrl, "c2r2", "c2r2"},
        {"Ctrl+Insert", Qt::Key_Insert, Ctrl, "c2r2", "c2r2"},
        {"Ctrl+V", Qt::Key_V, Ctrl, "pasted", "pasted"},
        {"Shift+Insert", Qt::Key_Insert, Shift, "pasted", "pasted"},
        {"Ctrl+X", Qt::Key_X, Ctrl, "c2r2", ""},
        {"Shift+Delete", Qt::Key_Delete, Shift, "c2r2", ""},
        {"Ctrl+Shift+C", Qt::Key_C, Ctrl | Shift, "pasted", "c2r2"},
    };
    for (const Case& C : Cases) {
        // Each case builds a new grid and puts "pasted" on the clipboard, so a clipboard still
        // reading "pasted" after a copy key means nothing was copied.
        Show(3, 3, gmEdit, 2, 2);
        Clipboard()->SetAsText("pasted");
        Press(C.Key, C.Mods);
        // Down ends the edit so the stored value can be read.
        Press(Qt::Key_Down);
        EXPECT_EQ(std::string(Clipboard()->AsText().c_str()), C.Clip) << C.Name;
        EXPECT_EQ(Value(2, 2), C.Cell) << C.Name;
        delete Form;
        Form = nullptr;
    }
}

TEST_F(KeyTable, EscapeTakesBackTheTypedText) {
    Show(3, 3, gmEdit, 2, 2);
    TypeText(QApplication::focusWidget(), "zz");
    QApplication::processEvents();
    ASSERT_TRUE(Grid->CellEditing());
    // Escape takes the typed text back; Down then moves to row 3 with the old text kept in (2, 2).
    Press(Qt::Key_Escape);
    Press(Qt::Key_Down);
    EXPECT_EQ(Value(2, 2), "c2r2");
    EXPECT_EQ(Grid->Row(), 3);
}

TEST_F(KeyTable, F2AndTypingShowTheEditor) {
    Show(3, 3, gmEdit, 2, 2);
    // With the editor not always shown, a move leaves it hidden.
    Grid->SetAlwaysShowEditor(false);
    Press(Qt::Key_Down);
    ASSERT_FALSE(Grid->EditorShown());
    // F2 shows it, and Escape with nothing typed hides it again.
    Press(Qt::Key_F2);
    EXPECT_TRUE(Grid->EditorShown());
    // Escape with nothing typed puts the editor away again.
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Grid->EditorShown());
    Press(Qt::Key_Up);
    // Typing also shows the editor; "q" replaces the old text rather than adding to it, as the
    // stored value shows once Down commits it.
    TypeText(QApplication::focusWidget(), "q");
    QApplication::processEvents();
    EXPECT_TRUE(Grid->EditorShown());
    Press(Qt::Key_Down);
    EXPECT_EQ(Value(2, 2), "q");
}

TEST_F(KeyTable, AltAndAHeadingLetterClicksTheHeading) {
    Show(3, 3, gmEdit, 1, 1);
    Grid->GridCols()->Item(2)->SetHeading("&Qty");
    Grid->GridCols()->Item(3)->SetHeading("&Price");
    std::vector<int> Clicked;
    Grid->OnHeadingClick = [&](TObject*, int DataCol) { Clicked.push_back(DataCol); };
    // Alt+p clicks column 3, Alt+q column 2 and Alt+z nothing, so Clicked ends as {3, 2} in press
    // order.
    Press(Qt::Key_P, Qt::AltModifier, "p");
    Press(Qt::Key_Q, Qt::AltModifier, "q");
    Press(Qt::Key_Z, Qt::AltModifier, "z");
    EXPECT_EQ(Clicked, std::vector<int>({3, 2}));
}

// During a column resize only Escape counts: it ends the resize.
TEST_F(KeyTable, KeysDuringAColumnResize) {
    Show(3, 5, gmEdit, 2, 2);
    // Edge is the last pixel of column 2, from its offset plus width, where a press starts a
    // resize.
    const int Edge = Grid->CalcColOffset(2) + Grid->ColWidths(2) - 1;
    const int Width = Grid->ColWidths(2);
    QWidget* W = Grid->Widget();
    // Hover, then press, then move 30 pixels right with the left button held; the resize state is
    // asserted before any key.
    SendMouse(W, QEvent::MouseMove, QPoint(Edge, 5), Qt::NoButton);
    SendMouse(W, QEvent::MouseButtonPress, QPoint(Edge, 5));
    SendMouse(W, QEvent::MouseMove, QPoint(Edge + 30, 5), Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(Grid->MouseStatus(), msColResize);
    // Down is ignored during the resize: neither the row nor the state changes.
    TypeKey(W, Qt::Key_Down);
    EXPECT_EQ(Grid->Row(), 2);
    EXPECT_EQ(Grid->MouseStatus(), msColResize);
    TypeKey(W, Qt::Key_Escape);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    // After Escape, releasing the button 30 pixels to the right leaves the width as it was.
    SendMouse(W, QEvent::MouseButtonRelease, QPoint(Edge + 30, 5));
    QApplication::processEvents();
    EXPECT_EQ(Grid->ColWidths(2), Width);
}

// Read-only columns are passed over; typing after a move edits the cell
// moved to, with its own text.
TEST_F(KeyTable, MovesSkipReadOnlyColumnsAndEditTheirTarget) {
    Show(5, 4, gmEdit, 2, 2);
    // Column 3 read-only: Tab from 2 lands on 4 and Shift+Tab from 4 back on 2.
    Grid->GridCols()->Item(3)->SetReadOnly(true);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Grid->Col(), 4);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Grid->Col(), 2);
    // Down moves to (2, 3) and End puts the caret at the end of its text, so "!" is appended:
    // "c2r3!".
    Press(Qt::Key_Down);
    Press(Qt::Key_End);
    TypeText(QApplication::focusWidget(), "!");
    // Up commits the edit; (2, 2) above keeps its own text.
    Press(Qt::Key_Up);
    EXPECT_EQ(Value(2, 3), "c2r3!");
    EXPECT_EQ(Value(2, 2), "c2r2");
}

TEST_F(KeyTable, CtrlZTakesBackTheTypedText) {
    Show(3, 3, gmEdit, 2, 2);
    TypeText(QApplication::focusWidget(), "zz");
    QApplication::processEvents();
    // Ctrl+Z, sent with the character "z", undoes the typed text; Down then shows the original
    // text stored.
    Press(Qt::Key_Z, Qt::ControlModifier, "z");
    Press(Qt::Key_Down);
    EXPECT_EQ(Value(2, 2), "c2r2");
}

// A list box with one selected row: the arrows carry the selection along.
TEST_F(KeyTable, ListBoxArrowsCarryTheRowSelection) {
    Show(3, 30, gmListBox, 1, 2);
    // Single row selection: moving the row must move the selection, never add to it.
    Grid->SetRowSelectMode(rsSingle);
    Grid->SetRowSelected(2, true);
    ASSERT_EQ(Grid->GridStatus(), grRowSelect);
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid->Row(), 3);
    EXPECT_TRUE(Grid->GetRowSelected(3));
    EXPECT_FALSE(Grid->GetRowSelected(2));
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    EXPECT_EQ(Grid->Row(), 1);
    EXPECT_TRUE(Grid->GetRowSelected(1));
    // Exactly one row of 1 to 30 stays selected after each move, including a page down and
    // Ctrl+End.
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 30), 1);
    Press(Qt::Key_PageDown);
    EXPECT_GT(Grid->Row(), 2);
    EXPECT_TRUE(Grid->GetRowSelected(Grid->Row()));
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 30), 1);
    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Grid->Row(), 30);
    EXPECT_TRUE(Grid->GetRowSelected(30));
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 30), 1);
}

// A handler of the reports that follow a key fails: the key has done its
// work, and the failure is shown as any handler's, never dropped.
TEST_F(KeyTable, AFailingSelectionReportAfterAKeyIsShown) {
    std::vector<AnsiString> Shown;
    // Exceptions handed to the application's handler are collected into Shown.
    Application->OnException = [&Shown](TObject*, const Exception& E) { Shown.push_back(E.Message); };
    Show(3, 30, gmListBox, 1, 2);
    Grid->SetRowSelectMode(rsSingle);
    // Off the current row: the key brings the selection along.
    Grid->SetRowSelected(2, true);
    Grid->SetRowSelected(2, false);
    // The handler throws on every selection report.
    Grid->OnSelectChanged = [](TObject*, TgxSelectType, bool) {
        throw Exception("selection report failed");
    };
    // The move and the selection still happen though the report fails, and the failure reaches
    // OnException exactly once.
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid->Row(), 3);
    EXPECT_TRUE(Grid->GetRowSelected(3));
    EXPECT_EQ(Shown, std::vector<AnsiString>{"selection report failed"});
    // Both handlers capture locals, so they are cleared before the test ends.
    Grid->OnSelectChanged = nullptr;
    Application->OnException = nullptr;
}

// Alt+Down and F4 open a combo cell's list; Escape closes it.
TEST_F(KeyTable, DropDownKeysOpenAndCloseTheList) {
    // The same steps run once for Alt+Down and once for F4, each on a fresh grid.
    for (const auto& [Key, Mods] : {std::pair{Qt::Key_Down, Qt::AltModifier},
                                    std::pair{Qt::Key_F4, Qt::NoModifier}}) {
        Show(3, 3, gmEdit, 2, 2);
        // Column 2 becomes a combo column, and the current cell (2, 2) is in it.
        Grid->GridCols()->Item(2)->SetButtonType(btCombo);
        QApplication::processEvents();
        Press(Key, Mods);
        EXPECT_TRUE(Grid->ComboVisible());
        Press(Qt::Key_Escape);
        EXPECT_FALSE(Grid->ComboVisible());
        // Escape closes the list without leaving the row.
        EXPECT_EQ(Grid->Row(), 2);
        // A read-only combo cell does not open.
        Grid->GridCols()->Item(2)->SetReadOnly(true);
        Press(Key, Mods);
        EXPECT_FALSE(Grid->ComboVisible());
        delete Form;
        Form = nullptr;
    }
}

// With the list open: the arrows move in the list, Enter takes its row into
// the cell, Tab closes it and goes on to the next cell.
TEST_F(KeyTable, KeysWhileTheListIsOpen) {
    Show(3, 3, gmEdit, 2, 2);
    Grid->GridCols()->Item(2)->SetButtonType(btCombo);
    // The list is filled when it opens: one column, three rows item1 to item3.
    Grid->OnComboInit = [](TObject*, TgxComboGrid* List, int, int) {
        List->SetStoreData(true);
        List->SetGridColCount(1);
        List->SetGridRowCount(3);
        for (int R = 1; R <= 3; ++R)
            List->SetCellValue(1, R, Variant(AnsiString(("item" + std::to_string(R)).c_str())));
    };
    QApplication::processEvents();
    Press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    // Enter takes whatever row the list opened on and closes it.
    Press(Qt::Key_Return);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(Grid->Row(), 2);
    // First is that value, or empty if the cell still holds its start text, so the next pick can
    // be compared with it.
    const std::string First = Value(2, 2) == "c2r2" ? "" : Value(2, 2);
    Press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    // With the list open Down moves in the list, not the grid: the row stays 2.
    Press(Qt::Key_Down);
    EXPECT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(Grid->Row(), 2);
    // Enter takes the next list row and Up commits it; the value must start with "item" and differ
    // from First.
    Press(Qt::Key_Return);
    Press(Qt::Key_Up);
    const std::string Second = Value(2, 2);
    // rfind from position 0 returns 0 only when Second starts with "item".
    EXPECT_EQ(Second.rfind("item", 0), 0u) << Second;
    EXPECT_NE(Second, First);

    // The cell is made current again after Up moved away from it.
    Grid->SetCurrentCell(2, 2);
    QApplication::processEvents();
    Press(Qt::Key_F4);
    ASSERT_TRUE(Grid->ComboVisible());
    // Tab closes the list and moves on to column 3.
    Press(Qt::Key_Tab);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(Grid->Col(), 3);
}

// A current cell scrolled out of sight is brought back before the key acts.
TEST_F(KeyTable, AKeyBringsTheScrolledAwayCellBack) {
    Show(3, 60, gmEdit, 2, 2);
    // Top row 30 scrolls the current cell (2, 2) out of sight.
    Grid->SetTopRow(30);
    QApplication::processEvents();
    ASSERT_FALSE(Grid->CellVisible(2, 2));
    // Down acts from the current cell, not from the top row: row 3, scrolled back into view.
    Press(Qt::Key_Down);
    EXPECT_EQ(Grid->Row(), 3);
    EXPECT_TRUE(Grid->CellVisible(2, 3));
}

// A letter typed into a cell that only takes list values picks the first
// list row starting with it.
TEST_F(KeyTable, ALetterPicksFromAListOnlyCell) {
    Show(3, 3, gmEdit, 2, 2);
    TgxCol* Col = Grid->GridCols()->Item(2);
    Col->SetButtonType(btCombo);
    // A list-only cell whose list searches from the top.
    Col->SetDropDownStyle(ddDropDownList);
    Grid->OnComboInit = [](TObject*, TgxComboGrid* List, int, int) {
        List->SetStoreData(true);
        List->SetGridColCount(1);
        List->SetGridRowCount(3);
        List->SetAutoSearch(asTop);
        const char* Items[] = {"alpha", "beta", "gamma"};
        for (int R = 1; R <= 3; ++R) List->SetCellValue(1, R, Variant(AnsiString(Items[R - 1])));
    };
    QApplication::processEvents();
    // "g" selects "gamma", the first list row starting with g; Down commits it and moves to row 3.
    TypeText(QApplication::focusWidget(), "g");
    QApplication::processEvents();
    Press(Qt::Key_Down);
    EXPECT_EQ(Value(2, 2), "gamma");
    EXPECT_EQ(Grid->Row(), 3);
}

// With the calendar dropped, keys go to it or close it.
TEST_F(KeyTable, KeysWhileTheCalendarIsOpen) {
    struct Case {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Mods;
        const char* Chars;
        bool StaysOpen;
        int Col;
    };
    const Qt::KeyboardModifiers None = Qt::NoModifier;
    // In every case the cell keeps its start text and the current cell stays (2, 2); only whether
    // the calendar stays open differs.
    const std::vector<Case> Cases = {
        {"Escape closes", Qt::Key_Escape, None, "", false, 2},
        {"F4 closes", Qt::Key_F4, None, "", false, 2},
        {"Alt+Up closes", Qt::Key_Up, Qt::AltModifier, "", false, 2},
        {"Tab closes and is left to the window", Qt::Key_Tab, None, "", false, 2},
        {"Right moves in the calendar", Qt::Key_Right, None, "", true, 2},
        {"Down moves in the calendar", Qt::Key_Down, None, "", true, 2},
        {"Home does nothing", Qt::Key_Home, None, "", true, 2},
        {"a letter is swallowed", Qt::Key_X, None, "x", true, 2},
        {"Ctrl+End does nothing", Qt::Key_End, Qt::ControlModifier, "", true, 2},
    };
    for (const Case& C : Cases) {
        Show(3, 3, gmEdit, 2, 2);
        // A new calendar definition is made with each new form and handed to the grid before
        // column 2 becomes a date-time drop-down.
        auto* Def = new TgxCalendarDateTimeDef(Form);
        Grid->SetDateTimeDef(Def);
        Grid->GridCols()->Item(2)->SetButtonType(btDateTimeDropDown);
        QApplication::processEvents();
        // Alt+Down opens the calendar, asserted before the key under test.
        Press(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(Grid->DateTimeVisible()) << C.Name;
        // Chars is the text the key types, as for the swallowed letter x.
        Press(C.Key, C.Mods, C.Chars);
        EXPECT_EQ(Grid->DateTimeVisible(), C.StaysOpen) << C.Name;
        EXPECT_EQ(Grid->Col(), C.Col) << C.Name;
        EXPECT_EQ(Grid->Row(), 2) << C.Name;
        EXPECT_EQ(Value(2, 2), "c2r2") << C.Name;
        delete Form;
        Form = nullptr;
    }
}

} // namespace

// Keyboard navigation of a shown grid, driven by real key events: arrows,
// Tab and Enter, the Ctrl moves, paging, Escape, F2, drop-downs from the
// keyboard and heading accelerators.
namespace {

class KeyboardNavigation : public GridEditFixture {
protected:
    // Cell only builds the (column, row) pair At returns, for comparisons.
    std::pair<int, int> Cell(int C, int R) const { return {C, R}; }
};

TEST_F(KeyboardNavigation, TabAndArrowDefaults) {
    // The fixture's grid starts with row wrap and tabs on; the tests below rely on both.
    EXPECT_TRUE(Grid->TabRowWrap());
    EXPECT_TRUE(Grid->WantTabs());
}

// Each row: the start cell, the key with its modifiers, the wrap switch and
// the cell the key leaves current.
struct NavigationCase {
    const char* Name;
    int FromCol, FromRow;
    int Key;
    Qt::KeyboardModifiers Mods;
    bool Wrap;
    int ToCol, ToRow;
};

// Runs one NavigationCase per instance.
class KeyboardMoves : public KeyboardNavigation,
                      public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(KeyboardMoves, KeyLeavesTheExpectedCellCurrent) {
    const NavigationCase& C = GetParam();
    // Wrap is set before moving, so it applies to the key.
    Grid->SetTabRowWrap(C.Wrap);
    GoTo(C.FromCol, C.FromRow);
    ASSERT_EQ(At(), std::make_pair(C.FromCol, C.FromRow));
    Press(C.Key, C.Mods);
    EXPECT_EQ(At(), std::make_pair(C.ToCol, C.ToRow)) << C.Name;
}

// The cases describe a grid of 4 columns by 5 rows, with Ctrl+End landing at (4, 5); each instance
// is named after its case's Name.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyboardMoves,
    ::testing::Values(
        NavigationCase{"TabNext", 1, 1, Qt::Key_Tab, Qt::NoModifier, true, 2, 1},
        NavigationCase{"TabWraps", 4, 1, Qt::Key_Tab, Qt::NoModifier, true, 1, 2},
        NavigationCase{"TabNoWrap", 4, 1, Qt::Key_Tab, Qt::NoModifier, false, 4, 1},
        NavigationCase{"TabLastCell", 4, 5, Qt::Key_Tab, Qt::NoModifier, true, 4, 5},
        NavigationCase{"ShiftTabWrapsBack", 1, 2, Qt::Key_Backtab, Qt::ShiftModifier, true, 4, 1},
        NavigationCase{"ShiftTabNoWrap", 1, 2, Qt::Key_Backtab, Qt::ShiftModifier, false, 1, 2},
        NavigationCase{"RightInEdit", 2, 2, Qt::Key_Right, Qt::NoModifier, true, 3, 2},
        NavigationCase{"LeftInEdit", 2, 2, Qt::Key_Left, Qt::NoModifier, true, 1, 2},
        NavigationCase{"Down", 2, 2, Qt::Key_Down, Qt::NoModifier, true, 2, 3},
        NavigationCase{"Up", 2, 2, Qt::Key_Up, Qt::NoModifier, true, 2, 1},
        NavigationCase{"DownAtLast", 2, 5, Qt::Key_Down, Qt::NoModifier, true, 2, 5},
        NavigationCase{"UpAtFirst", 2, 1, Qt::Key_Up, Qt::NoModifier, true, 2, 1},
        NavigationCase{"CtrlHome", 3, 4, Qt::Key_Home, Qt::ControlModifier, true, 1, 1},
        NavigationCase{"CtrlEnd", 2, 2, Qt::Key_End, Qt::ControlModifier, true, 4, 5},
        NavigationCase{"CtrlLeft", 3, 3, Qt::Key_Left, Qt::ControlModifier, true, 1, 3},
        NavigationCase{"CtrlRight", 2, 3, Qt::Key_Right, Qt::ControlModifier, true, 4, 3},
        NavigationCase{"CtrlUp", 2, 3, Qt::Key_Up, Qt::ControlModifier, true, 2, 1},
        NavigationCase{"CtrlDown", 2, 3, Qt::Key_Down, Qt::ControlModifier, true, 2, 5},
        // The Ctrl table wants exactly Ctrl.
        NavigationCase{"CtrlShiftEnd", 2, 2, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier,
                 true, 2, 2},
        NavigationCase{"PageUpFromFirst", 2, 1, Qt::Key_PageUp, Qt::NoModifier, true, 2, 1},
        NavigationCase{"PageUpFromSecond", 2, 2, Qt::Key_PageUp, Qt::NoModifier, true, 2, 1},
        NavigationCase{"PageDownToLast", 2, 2, Qt::Key_PageDown, Qt::NoModifier, true, 2, 5}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(KeyboardNavigation, ArrowsAndTabSkipReadOnlyColumnsAndRows) {
    // Column 2 and row 3 become read-only.
    Grid->GetCol(2)->SetReadOnly(true);
    Grid->SetRowReadOnly(3, true);
    GoTo(1, 2);
    // Tab from (1, 2) passes column 2 and lands on (3, 2).
    Press(Qt::Key_Tab);
    EXPECT_EQ(At(), Cell(3, 2));
    // Down from (3, 2) passes row 3 and lands on row 4; Up comes back over it.
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), Cell(3, 4));
    Press(Qt::Key_Up);
    EXPECT_EQ(At(), Cell(3, 2));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(At(), Cell(1, 2));
}

TEST_F(KeyboardNavigation, EnterAtTheEndOfARowEndsTheEditAndSelectsTheText) {
    // The log starts before the edit and is cleared just before the key, so only the key's own
    // events are compared.
    LogEvents();
    Grid->SetTabRowWrap(false);
    GoTo(4, 1);
    Type("ab");
    ASSERT_TRUE(Grid->CellEditing());
    Log.clear();
    Press(Qt::Key_Return);
    EXPECT_EQ(At(), Cell(4, 1));
    EXPECT_FALSE(Grid->CellEditing());
    EXPECT_FALSE(Grid->RowEditing());
    // The cell end is reported before the row end.
    EXPECT_EQ(Log, (std::vector<std::string>{"end cell 4,1", "end row 1"}));
    ASSERT_NE(Grid->GridControl(), nullptr);
    // The two typed characters are left selected.
    EXPECT_EQ(Grid->GridControl()->GetSelLength(), 2);
    EXPECT_EQ(Stored(4, 1), "ab");
}

TEST_F(KeyboardNavigation, EnterInTheLastCellOfTheGridEndsTheEdit) {
    LogEvents();
    GoTo(4, 5);
    Type("z");
    Log.clear();
    // In the last cell Enter cannot go on, so it ends the edit instead, with both ends logged.
    Press(Qt::Key_Return);
    EXPECT_EQ(At(), Cell(4, 5));
    EXPECT_FALSE(Grid->CellEditing());
    EXPECT_EQ(Log, (std::vector<std::string>{"end cell 4,5", "end row 5"}));
}

TEST_F(KeyboardNavigation, EnterMovesToTheNextCellWhileEditing) {
    GoTo(1, 1);
    Type("q");
    Press(Qt::Key_Return);
    EXPECT_EQ(At(), Cell(2, 1));
    EXPECT_EQ(Stored(1, 1), "q");
}

TEST_F(KeyboardNavigation, ARefusedEndOfEditKeepsTheCellForEveryMoveKey) {
    LogEvents();
    // Each move key is tried in turn from the same cell.
    for (auto [Key, Mods] : {std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::NoModifier)},
                             std::pair{Qt::Key_Tab, Qt::KeyboardModifiers(Qt::NoModifier)},
                             std::pair{Qt::Key_PageDown, Qt::KeyboardModifiers(Qt::NoModifier)},
                             std::pair{Qt::Key_End, Qt::KeyboardModifiers(Qt::ControlModifier)},
                             std::pair{Qt::Key_Home, Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        GoTo(2, 3);
        Type("v");
        // RefuseCell makes the end of the cell edit fail for the key below.
        RefuseCell = true;
        Press(Key, Mods);
        // The refused key leaves both the cell and the edit in place.
        EXPECT_EQ(At(), Cell(2, 3)) << Key;
        EXPECT_TRUE(Grid->CellEditing()) << Key;
        RefuseCell = false;
        // Two Escapes undo the cell and then the row, so the next key starts with no edit.
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
    }
}

TEST_F(KeyboardNavigation, MovingToAnotherRowEndsCellThenRowEdit) {
    LogEvents();
    GoTo(2, 2);
    Type("k");
    Log.clear();
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), Cell(2, 3));
    // Leaving the row ends the cell edit first, then the row edit.
    EXPECT_EQ(Log, (std::vector<std::string>{"end cell 2,2", "end row 2"}));
}

TEST_F(KeyboardNavigation, PageDownStopsAtTheRowThatFillsTheWindow) {
    Grid->SetGridRowCount(60);
    GoTo(1, 1);
    // Guard caps the loop at 20 presses, so a page down that stops short of row 60 fails the test
    // instead of looping.
    int Guard = 0;
    while (At().second != 60 && Guard++ < 20) {
        Press(Qt::Key_PageDown);
        EXPECT_LE(Grid->TopRow(), Grid->GetMaxTopRow());
    }
    EXPECT_EQ(At(), Cell(1, 60));
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    // A further page down at the end leaves the top row where it is.
    Press(Qt::Key_PageDown);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    // And back up a page: the row moves by a window's worth.
    const int Visible = Grid->GetVisibleRowCount();
    Press(Qt::Key_PageUp);
    EXPECT_LT(At().second, 60);
    // A page up moves back at most one window plus one row.
    EXPECT_GE(At().second, 60 - Visible - 1);
    EXPECT_GE(Grid->TopRow(), Grid->FixedRows());
}

TEST_F(KeyboardNavigation, PageDownMovesAPageAndScrollsTheCurrentRowIntoView) {
    Grid->SetGridRowCount(60);
    GoTo(1, 1);
    const int Visible = Grid->GetVisibleRowCount();
    Press(Qt::Key_PageDown);
    EXPECT_GT(At().second, 1);
    // A page down from row 1 moves at most Visible rows and lands inside the rows shown.
    EXPECT_LE(At().second, 1 + Visible);
    const int Row = Grid->Row();
    EXPECT_GE(Row, Grid->TopRow());
    EXPECT_LE(Row, Grid->MaxVisibleRow());
}

TEST_F(KeyboardNavigation, CtrlEndAndHomeScrollTheCornerCellIntoView) {
    Grid->SetGridRowCount(60);
    Grid->SetGridColCount(12);
    GoTo(1, 1);
    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(At(), Cell(12, 60));
    EXPECT_TRUE(Grid->CellVisible(Grid->Col(), Grid->Row()));
    Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(At(), Cell(1, 1));
    // Ctrl+Home scrolls back so the first scrollable row and column lead again: TopRow equals
    // FixedRows and LeftCol equals FixedCols.
    EXPECT_EQ(Grid->TopRow(), Grid->FixedRows());
    EXPECT_EQ(Grid->LeftCol(), Grid->FixedCols());
}

TEST_F(KeyboardNavigation, TabToAColumnBeyondTheWindowScrollsItIn) {
    Grid->SetGridColCount(12);
    GoTo(1, 1);
    // Eight tabs from column 1 reach column 9, beyond the window at the start.
    for (int I = 0; I < 8; ++I)
        Press(Qt::Key_Tab);
    EXPECT_EQ(At(), Cell(9, 1));
    const int Right = Grid->CalcColOffset(Grid->Col()) + Grid->ColWidths(Grid->Col());
    EXPECT_GT(Grid->LeftCol(), Grid->FixedCols());
    // The column's right edge, offset plus width, may lie at most one pixel past the client width.
    EXPECT_LE(Right, Grid->ClientWidth() + 1);
    // Wrapping back to the start of the next row brings the first column back.
    for (int I = 0; I < 4; ++I)
        Press(Qt::Key_Tab);
    // Four more tabs pass 10, 11 and 12 and wrap to (1, 2).
    EXPECT_EQ(At(), Cell(1, 2));
    EXPECT_EQ(Grid->LeftCol(), Grid->FixedCols());
}

TEST_F(KeyboardNavigation, EscapeUndoesTheCellThenTheRow) {
    LogEvents();
    GoTo(1, 2);
    Type("a");
    Press(Qt::Key_Tab);
    Type("b");
    Log.clear();
    // The first Escape undoes only the cell being edited, (2, 2); the row edit goes on.
    Press(Qt::Key_Escape);
    EXPECT_EQ(Log, (std::vector<std::string>{"undo cell 2,2"}));
    EXPECT_TRUE(Grid->RowEditing());
    // The second Escape undoes the row, so neither typed text is stored.
    Press(Qt::Key_Escape);
    EXPECT_EQ(Log, (std::vector<std::string>{"undo cell 2,2", "undo row 2"}));
    EXPECT_FALSE(Grid->RowEditing());
    EXPECT_EQ(Stored(1, 2), "");
    EXPECT_EQ(Stored(2, 2), "");
}

TEST_F(KeyboardNavigation, CtrlZUndoesLikeEscape) {
    LogEvents();
    GoTo(1, 2);
    Type("a");
    Log.clear();
    // Only the first log entry is checked: the cell undo must come first.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(Log.empty());
    EXPECT_EQ(Log.front(), "undo cell 1,2");
}

TEST_F(KeyboardNavigation, EscapeOnAnEnteredInsertionRowGoesBackToTheLastRow) {
    LogEvents();
    Grid->SetGridMode(gmEditInsert);
    GoTo(1, 5);
    // Down from the last of five rows enters the insertion row 6.
    Press(Qt::Key_Down);
    ASSERT_EQ(At(), Cell(1, 6));
    EXPECT_EQ(Grid->GetGridRowCount(), 6);
    Log.clear();
    Press(Qt::Key_Escape);
    EXPECT_EQ(At(), Cell(1, 5));
    EXPECT_EQ(Grid->GetGridRowCount(), 5);
    // Escape deletes the insertion row, logged as row 6.
    EXPECT_EQ(Log, (std::vector<std::string>{"delete row 6"}));
}

// Back from the insertion row past a hidden last row, onto the last row
// that shows.
TEST_F(KeyboardNavigation, EscapeOnAnEnteredInsertionRowSkipsAHiddenLastRow) {
    Grid->SetGridMode(gmEditInsert);
    GoTo(1, 4);
    // Row 5 is hidden after moving to row 4, so Down from 4 goes straight to the insertion row.
    Grid->SetRowVisible(5, false);
    Press(Qt::Key_Down);
    ASSERT_EQ(At(), Cell(1, 6));
    Press(Qt::Key_Escape);
    // Escape goes back to row 4, the last one shown, and the count is again 5.
    EXPECT_EQ(At(), Cell(1, 4));
    EXPECT_EQ(Grid->GetGridRowCount(), 5);
}

TEST_F(KeyboardNavigation, F2ShowsTheEditorWithACaretWhenItIsNotAlwaysShown) {
    Grid->SetAlwaysShowEditor(false);
    GoTo(2, 2);
    Grid->SetCellValue(2, 2, Variant(AnsiString("hello")));
    // Passes whether no editor exists yet or it exists hidden.
    ASSERT_FALSE(Grid->GridControl() && Grid->GridControl()->GetVisible());
    Press(Qt::Key_F2);
    ASSERT_NE(Grid->GridControl(), nullptr);
    EXPECT_TRUE(Grid->GridControl()->GetVisible());
    // F2 leaves nothing selected, only a caret, unlike entering a cell, which selects its text.
    EXPECT_EQ(Grid->GridControl()->GetSelLength(), 0);
}

TEST_F(KeyboardNavigation, AKeyDownHandlerThatTakesTheKeyStopsTheMove) {
    Grid->OnKeyDown = [](TObject*, Word& Key, TShiftState) {
        if (Key == 40) Key = 0;
    };
    GoTo(2, 2);
    // Setting Key to 0 in OnKeyDown takes the key: Down leaves the cell as it was, while Up, which
    // the handler passes, moves to row 1.
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), Cell(2, 2));
    Press(Qt::Key_Up);
    EXPECT_EQ(At(), Cell(2, 1));
}

TEST_F(KeyboardNavigation, KeyEventsAreRaisedOnceForTheGrid) {
    int Downs = 0, Ups = 0;
    // Both handlers count the same key code; one press must give exactly one of each, whichever
    // widget the key reaches.
    Grid->OnKeyDown = [&](TObject*, Word& Key, TShiftState) {
        if (Key == 40) ++Downs;
    };
    Grid->OnKeyUp = [&](TObject*, Word& Key, TShiftState) {
        if (Key == 40) ++Ups;
    };
    GoTo(2, 2);
    Press(Qt::Key_Down);
    EXPECT_EQ(Downs, 1);
    EXPECT_EQ(Ups, 1);
}

TEST_F(KeyboardNavigation, ArrowsWithoutAFocusFrameScrollTheColumnsOneByOne) {
    Grid->SetGridColCount(12);
    // In list-box mode there is no focus frame, asserted below, so the arrows scroll.
    Grid->SetGridMode(gmListBox);
    GoTo(1, 1);
    ASSERT_FALSE(Grid->FocusRectActive());
    const int Left = Grid->LeftCol();
    // Each Right scrolls one column and the current column equals the new left column.
    Press(Qt::Key_Right);
    EXPECT_EQ(Grid->LeftCol(), Left + 1);
    EXPECT_EQ(Grid->Col(), Left + 1);
    Press(Qt::Key_Right);
    EXPECT_EQ(Grid->LeftCol(), Left + 2);
    Press(Qt::Key_Left);
    EXPECT_EQ(Grid->LeftCol(), Left + 1);
    EXPECT_EQ(Grid->Col(), Left + 1);
    Press(Qt::Key_Left);
    Press(Qt::Key_Left);
    EXPECT_EQ(Grid->LeftCol(), Left);
    EXPECT_EQ(Grid->Col(), Left);
    // No further than the last window of columns.
    for (int I = 0; I < 20; ++I)
        Press(Qt::Key_Right);
    // Twenty Rights stop at GetMaxLeftCol.
    EXPECT_EQ(Grid->LeftCol(), Grid->GetMaxLeftCol());
}

TEST_F(KeyboardNavigation, EscapeCancelsAColumnResizeAndOtherKeysWaitForIt) {
    const int Width = Grid->ColWidths(1);
    // The heading cell of column 1 gives the edge where a press starts a resize: its right side,
    // half way down.
    const TRect R = Grid->CellRect(1, 0);
    QWidget* W = Grid->Widget();
    const QPoint Edge(R.Right, (R.Top + R.Bottom) / 2);
    GoTo(2, 2);
    SendMouse(W, QEvent::MouseButtonPress, Edge);
    ASSERT_EQ(Grid->MouseStatus(), msColResize);
    // A move built by hand: no button changed, the left button held, 30 pixels to the right.
    QMouseEvent Move(QEvent::MouseMove, QPointF(Edge + QPoint(30, 0)),
                     QPointF(W->mapToGlobal(Edge + QPoint(30, 0))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(W, &Move);
    // Down waits during the resize; Escape cancels it, and the release afterwards keeps the old
    // width.
    TypeKey(W, Qt::Key_Down);
    EXPECT_EQ(At(), Cell(2, 2));
    EXPECT_EQ(Grid->MouseStatus(), msColResize);
    TypeKey(W, Qt::Key_Escape);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    SendMouse(W, QEvent::MouseButtonRelease, Edge + QPoint(30, 0));
    EXPECT_EQ(Grid->ColWidths(1), Width);
}

TEST_F(KeyboardNavigation, AltAndALetterClicksTheHeadingWithThatAccelerator) {
    Grid->GetCol(3)->SetHeading("&Price");
    int Clicked = 0;
    Grid->OnHeadingClick = [&](TObject*, int DataCol) { Clicked = DataCol; };
    Press(Qt::Key_P, Qt::AltModifier, "p");
    EXPECT_EQ(Clicked, 3);
    // GetAccelHeading matches "P" to the &Price heading regardless of case and finds nothing for
    // "x".
    EXPECT_EQ(Grid->GetAccelHeading("P"), 3);
    EXPECT_EQ(Grid->GetAccelHeading("x"), 0);
}

TEST_F(KeyboardNavigation, AltDownAndF4OpenTheListOfAComboCell) {
    Grid->GetCol(2)->SetButtonType(btCombo);
    GoTo(2, 2);
    Press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(Grid->ComboVisible());
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(At(), Cell(2, 2));
    Press(Qt::Key_F4);
    EXPECT_TRUE(Grid->ComboVisible());
    Press(Qt::Key_Escape);
    // Not in a read-only cell, nor outside the edit modes.
    Grid->SetCellReadOnly(2, 2, roOn);
    Press(Qt::Key_F4);
    EXPECT_FALSE(Grid->ComboVisible());
    // roDefault puts the cell back; browse mode then keeps the list shut as well.
    Grid->SetCellReadOnly(2, 2, roDefault);
    Grid->SetGridMode(gmBrowse);
    Press(Qt::Key_F4);
    EXPECT_FALSE(Grid->ComboVisible());
}

TEST_F(KeyboardNavigation, ListBoxDownAndUpMoveTheSelectedRow) {
    Grid->SetGridMode(gmListBox);
    Grid->SetRowSelectMode(rsSingle);
    GoTo(1, 2);
    // The current row is selected so the keys have a selection to carry.
    Grid->SelectRows(Grid->Row(), Grid->Row(), true);
    Press(Qt::Key_Down);
    EXPECT_EQ(At().second, 3);
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    EXPECT_EQ(At().second, 1);
}

} // namespace

namespace {

TEST_F(KeyboardNavigation, EveryMoveKeyReportsTheNewCellOnce) {
    std::vector<std::string> Events;
    // The handlers record the order of the reports.
    Grid->OnRowChanged = [&](TObject*, int Old, int New) {
        Events.push_back("row " + std::to_string(Old) + ">" + std::to_string(New));
    };
    Grid->OnColChanged = [&](TObject*, int Old, int New) {
        Events.push_back("col " + std::to_string(Old) + ">" + std::to_string(New));
    };
    Grid->OnCellChanged = [&](TObject*, int, int, int, int) { Events.push_back("cell"); };
    GoTo(2, 2);
    Events.clear();
    Press(Qt::Key_Down);
    // A row move reports the row then the cell; Tab reports the column then the cell.
    EXPECT_EQ(Events, (std::vector<std::string>{"row 2>3", "cell"}));
    Events.clear();
    Press(Qt::Key_Tab);
    EXPECT_EQ(Events, (std::vector<std::string>{"col 2>3", "cell"}));
    Events.clear();
    Press(Qt::Key_Home, Qt::ControlModifier);
    // Ctrl+Home, moving both, reports the column first, then the row, then the cell, each once.
    EXPECT_EQ(Events, (std::vector<std::string>{"col 3>1", "row 3>1", "cell"}));
    Events.clear();
    Press(Qt::Key_Up);
    // Up in row 1 moves nothing and reports nothing.
    EXPECT_TRUE(Events.empty());
}

TEST_F(KeyboardNavigation, CopyAndPasteKeysMoveTheCellValue) {
    Grid->SetCellValue(1, 1, Variant(AnsiString("copied")));
    // Entering the cell selects its text, which the copy takes.
    GoTo(2, 2);
    GoTo(1, 1);
    // Ctrl+C copies the selected text; Tab moves to (2, 1), Ctrl+V pastes and Down commits.
    Press(Qt::Key_C, Qt::ControlModifier);
    Press(Qt::Key_Tab);
    Press(Qt::Key_V, Qt::ControlModifier);
    Press(Qt::Key_Down);
    EXPECT_EQ(Stored(2, 1), "copied");
    GoTo(3, 1);
    // Shift+Insert pastes the same text into (3, 1).
    Press(Qt::Key_Insert, Qt::ShiftModifier);
    Press(Qt::Key_Down);
    EXPECT_EQ(Stored(3, 1), "copied");
}

TEST_F(KeyboardNavigation, EscapeHidesAnEditorThatIsNotAlwaysShown) {
    Grid->SetAlwaysShowEditor(false);
    GoTo(2, 2);
    Press(Qt::Key_F2);
    ASSERT_TRUE(Grid->GridControl() && Grid->GridControl()->GetVisible());
    Press(Qt::Key_Escape);
    // Escape hides it and keeps the cell.
    EXPECT_FALSE(Grid->GridControl()->GetVisible());
    EXPECT_EQ(At(), Cell(2, 2));
}

TEST_F(KeyboardNavigation, TheEditorHasTheKeyboardAgainAfterAMove) {
    GoTo(2, 2);
    Type("a");
    // After Down the editor holds the focus again, so "b" typed next goes into (2, 3).
    Press(Qt::Key_Down);
    ASSERT_NE(Grid->GridControl(), nullptr);
    EXPECT_TRUE(Grid->GridControl()->Focused());
    Type("b");
    Press(Qt::Key_Down);
    EXPECT_EQ(Stored(2, 3), "b");
}

} // namespace



namespace {

// Column 2 gets a list of three values, and the current cell is moved to (1, 1) and then into (2,
// 2) before each test.
class KeyboardList : public DropDownFixture {
protected:
    void SetUp() override {
        DropDownFixture::SetUp();
        GiveColumnList(2, {"apple", "banana", "cherry"});
        Grid->SetFocus();
        GoTo(1, 1);
        GoTo(2, 2);
        QApplication::processEvents();
    }
    // Keys go to the focused widget, or to the grid's own widget when nothing has focus.
    QWidget* KeyTarget() {
        QWidget* W = QApplication::focusWidget();
        return W ? W : Grid->Widget();
    }
    void Press(int QtKey, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = {}) {
        TypeKey(KeyTarget(), QtKey, Text, Mods);
        QApplication::processEvents();
    }
    // Reports data column and row numbers.
    std::pair<int, int> At() const {
        return {Grid->GetCurrentDataCol(), Grid->GetCurrentDataRow()};
    }
};

TEST_F(KeyboardList, EnterTakesTheListRowIntoTheCellAndStays) {
    Press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    // The list opens on its first row; each Down moves it one on.
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(CurrentText(), "banana");
    EXPECT_EQ(At(), std::make_pair(2, 2));
}

TEST_F(KeyboardList, EscapeClosesTheListAndKeepsTheValue) {
    Press(Qt::Key_F4);
    ASSERT_TRUE(Grid->ComboVisible());
    Press(Qt::Key_Down);
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Grid->ComboVisible());
    // Escape closes without taking the row Down moved to: the cell text is still empty.
    EXPECT_EQ(CurrentText(), "");
    EXPECT_EQ(At(), std::make_pair(2, 2));
}

TEST_F(KeyboardList, TabClosesTheListAndGoesOnToTheNextCell) {
    Press(Qt::Key_F4);
    ASSERT_TRUE(Grid->ComboVisible());
    Press(Qt::Key_Tab);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(At(), std::make_pair(3, 2));
}

TEST_F(KeyboardList, ACharacterPositionsAPickOnlyListAndEscapeFirstDropsTheSearch) {
    // A list-only column that searches from the top.
    Grid->GetCol(2)->SetDropDownStyle(ddDropDownList);
    Grid->GetCol(2)->GetCombo()->SetAutoSearch(TgxComboAutoSearchType::asTop);
    // A sorted list searches for the text typed so far.
    Grid->GetCol(2)->GetCombo()->SetValueColSorted(true);
    Press(Qt::Key_C, Qt::NoModifier, "c");
    // "c" picks "cherry" and leaves a search value behind.
    EXPECT_EQ(CurrentText(), "cherry");
    EXPECT_FALSE(Grid->ComboSearchValue().empty());
    // The first Escape only clears the search, keeping the text and the edit; the second ends the
    // edit.
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Grid->ComboSearchValue().empty());
    EXPECT_EQ(CurrentText(), "cherry");
    EXPECT_TRUE(Grid->CellEditing());
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Grid->CellEditing());
}

// Once Escape has undone the edit, the cell shows its old text and is not
// edited: the next typed text starts a new edit and replaces what it shows,
// whatever the list did in between.
TEST_F(KeyboardList, TypingAfterEscapeUndidTheEditReplacesTheOldText) {
    // A key with the text it types.
    struct Step {
        int QtKey;
        QString Text;
    };
    const Step Esc{Qt::Key_Escape, {}};
    const Step F4{Qt::Key_F4, {}};
    // Turns each letter into Key_A plus its offset from 'a', so 'c' is Key_A + 2, and a comma into
    // Key_Comma, with the character as the typed text.
    auto Chars = [](const char* Text) {
        std::vector<Step> Steps;
        for (const char* P = Text; *P; ++P)
            Steps.push_back({*P == ',' ? int(Qt::Key_Comma) : Qt::Key_A + (*P - 'a'),
                             QString(QChar(*P))});
        return Steps;
    };
    // Concatenates the parts in order.
    auto Join = [](std::initializer_list<std::vector<Step>> Parts) {
        std::vector<Step> All;
        for (const auto& Part : Parts)
            All.insert(All.end(), Part.begin(), Part.end());
        return All;
    };
    const std::pair<const char*, std::vector<Step>> Cases[] = {
        {"typed, undone", Join({Chars("ab"), {Esc}})},
        {"typed, list opened and closed, undone", Join({Chars("ab"), {F4, Esc, Esc}})},
        {"typed into the open list, closed, undone",
         Join({Chars("ab"), {F4}, Chars("c,"), {Esc, Esc}})},
    };
    Grid->SetStoreData(true);
    for (const auto& [Name, Steps] : Cases) {
        SCOPED_TRACE(Name);
        // The start text is set afresh in every case.
        Grid->SetCellValue(2, 2, Variant("old"));
        for (const Step& S : Steps)
            Press(S.QtKey, Qt::NoModifier, S.Text);
        // After each sequence the list is shut, the cell shows "old" and no edit is going on.
        ASSERT_FALSE(Grid->ComboVisible());
        ASSERT_EQ(CurrentText(), "old");
        ASSERT_FALSE(Grid->CellEditing());
        // "xy" typed then must replace "old", not add to it.
        for (const Step& S : Chars("xy"))
            Press(S.QtKey, Qt::NoModifier, S.Text);
        EXPECT_EQ(CurrentText(), "xy");
        Press(Qt::Key_Return);
        // Enter stores it; GoTo makes (2, 2) current again for the next case.
        EXPECT_EQ(Grid->GetDataValue(2, 2, ctText).AsString(), "xy");
        GoTo(2, 2);
    }
}

TEST_F(KeyboardList, WithoutWantTabsTabLeavesTheGrid) {
    // A second control on the form, for Tab to go to once the grid gives it up.
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(440, 150, 100, 24);
    Grid->SetFocus();
    QApplication::processEvents();
    // With tabs wanted, Tab moves to column 3 inside the grid.
    Press(Qt::Key_Tab);
    EXPECT_EQ(At(), std::make_pair(3, 2));
    Grid->SetWantTabs(false);
    // Without them the same key leaves the grid: the cell stays (3, 2) and the edit box has the
    // focus.
    Press(Qt::Key_Tab);
    EXPECT_EQ(At(), std::make_pair(3, 2));
    EXPECT_TRUE(Other->Focused());
}

} // namespace

namespace {

TEST_F(KeyboardNavigation, AKeyBringsACurrentCellScrolledAwayBackFirst) {
    Grid->SetGridRowCount(60);
    GoTo(1, 2);
    Grid->SetTopRow(40);
    ASSERT_FALSE(Grid->CurrentCellInView());
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), Cell(1, 3));
    EXPECT_TRUE(Grid->CellVisible(Grid->Col(), Grid->Row()));
    // Scrolled away again, even Escape brings the cell back into view first.
    Grid->SetTopRow(40);
    Press(Qt::Key_Escape);
    EXPECT_EQ(At(), Cell(1, 3));
    EXPECT_TRUE(Grid->CellVisible(Grid->Col(), Grid->Row()));
}

TEST_F(KeyboardNavigation, UpAboveTheTopRowScrollsItToTheTop) {
    Grid->SetGridRowCount(60);
    GoTo(1, 30);
    // Row 30 is the top row, so Up to 29 scrolls 29 to the top.
    Grid->SetTopRow(30);
    Press(Qt::Key_Up);
    EXPECT_EQ(At(), Cell(1, 29));
    EXPECT_EQ(Grid->TopRow(), 29);
}

TEST_F(KeyboardNavigation, RowSelectKeysCarryTheSelectedRowAlong) {
    Grid->SetGridRowCount(60);
    Grid->SetGridMode(gmListBox);
    Grid->SetRowSelectMode(rsSingle);
    GoTo(1, 2);
    Grid->SelectRows(Grid->Row(), Grid->Row(), true);
    ASSERT_EQ(Grid->GridStatus(), grRowSelect);
    Press(Qt::Key_Down);
    EXPECT_EQ(At().second, 3);
    EXPECT_TRUE(Grid->IsRowSelected(3));
    EXPECT_FALSE(Grid->IsRowSelected(2));
    Press(Qt::Key_PageDown);
    const int Paged = At().second;
    EXPECT_GT(Paged, 3);
    EXPECT_TRUE(Grid->IsRowSelected(Paged));
    EXPECT_FALSE(Grid->IsRowSelected(3));
    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(At().second, 60);
    EXPECT_TRUE(Grid->IsRowSelected(60));
    EXPECT_FALSE(Grid->IsRowSelected(Paged));
    Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(At().second, 1);
    EXPECT_TRUE(Grid->IsRowSelected(1));
    EXPECT_FALSE(Grid->IsRowSelected(60));
    // After every move exactly one row is selected.
    EXPECT_EQ(Grid->RowSelection().Count(), 1);
}

TEST_F(KeyboardNavigation, TypingOnTheGridStartsTheEditWithThatCharacter) {
    Grid->SetAlwaysShowEditor(false);
    GoTo(2, 2);
    // The typed x starts the editor's text and y adds to it: "xy".
    Press(Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_TRUE(Grid->CellEditing());
    EXPECT_EQ(EditorText(), "x");
    Press(Qt::Key_Y, Qt::NoModifier, "y");
    Press(Qt::Key_Down);
    EXPECT_EQ(Stored(2, 2), "xy");
}

TEST_F(KeyboardNavigation, AltWithOtherArrowsAndNoListDoesNothing) {
    GoTo(2, 2);
    // Column 2 here has no list: Alt+Down opens nothing and moves nowhere, and Alt+Right moves
    // nowhere either.
    Press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(Grid->DropDownVisible());
    EXPECT_EQ(At(), Cell(2, 2));
    Press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(At(), Cell(2, 2));
}

} // namespace

#include "grid/view/DateTimeDropDownCalendar.h"

namespace {

// Column 3 gets a date-time drop-down and a calendar definition made with the form, and the
// current cell moves to (3, 2), in that column.
class KeyboardCalendar : public KeyboardList {
protected:
    void SetUp() override {
        KeyboardList::SetUp();
        Grid->GetCol(3)->SetButtonType(btDateTimeDropDown);
        Grid->SetDateTimeDef(new TgxCalendarDateTimeDef(Form));
        GoTo(3, 2);
        QApplication::processEvents();
    }
};

TEST_F(KeyboardCalendar, KeysOpenCloseAndPassThroughTheCalendar) {
    Press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->DateTimeVisible());
    // F4 closes without changing the text; Alt+Up also closes.
    Press(Qt::Key_F4);
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_EQ(CurrentText(), "");
    Press(Qt::Key_F4);
    ASSERT_TRUE(Grid->DateTimeVisible());
    Press(Qt::Key_Up, Qt::AltModifier);
    EXPECT_FALSE(Grid->DateTimeVisible());
    // A letter or a shifted key does nothing while it is open.
    Press(Qt::Key_F4);
    Press(Qt::Key_A, Qt::NoModifier, "a");
    Press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(Grid->DateTimeVisible());
    EXPECT_EQ(CurrentText(), "");
    EXPECT_EQ(At(), std::make_pair(3, 2));
    // Escape goes to the calendar, which cancels.
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_EQ(CurrentText(), "");
    // Enter picks the day.
    Press(Qt::Key_F4);
    Press(Qt::Key_Return);
    EXPECT_FALSE(Grid->DateTimeVisible());
    // The picked day fills the cell, which is still (3, 2).
    EXPECT_NE(CurrentText(), "");
    EXPECT_EQ(At(), std::make_pair(3, 2));
}

TEST_F(KeyboardCalendar, TabOnlyClosesTheCalendar) {
    Press(Qt::Key_F4);
    ASSERT_TRUE(Grid->DateTimeVisible());
    // The first Tab only closes; the second moves on to (4, 2).
    Press(Qt::Key_Tab);
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_EQ(At(), std::make_pair(3, 2));
    Press(Qt::Key_Tab);
    EXPECT_EQ(At(), std::make_pair(4, 2));
}

} // namespace

namespace {

TEST_F(KeyboardNavigation, ARowSelectKeyReportsTheSelectionOnceByTheUser) {
    Grid->SetGridMode(gmListBox);
    Grid->SetRowSelectMode(rsSingle);
    GoTo(1, 2);
    // The current row is selected before the handler is set, so only the key's report is counted.
    Grid->SelectRows(Grid->Row(), Grid->Row(), true);
    int Reports = 0;
    bool User = false;
    Grid->OnSelectChanged = [&](TObject*, TgxSelectType, bool ByUser) {
        ++Reports;
        User = ByUser;
    };
    Press(Qt::Key_Down);
    // One move gives one report, flagged as made by the user.
    EXPECT_EQ(Reports, 1);
    EXPECT_TRUE(User);
}

TEST_F(KeyboardNavigation, APageKeyReportsTheNewTopLeftOnceByTheUser) {
    Grid->SetGridRowCount(60);
    GoTo(1, 1);
    std::vector<std::string> Seen;
    // Records old and new top row, with " user" added when ByUser.
    Grid->OnTopLeftChanged = [&](TObject*, int, int OldRow, int, int NewRow, bool ByUser) {
        Seen.push_back(std::to_string(OldRow) + ">" + std::to_string(NewRow) +
                       (ByUser ? " user" : ""));
    };
    Press(Qt::Key_PageDown);
    ASSERT_EQ(Seen.size(), 1u);
    // Exactly one report, from top row 1 to the new top, by the user.
    EXPECT_EQ(Seen[0], "1>" + std::to_string(Grid->TopRow()) + " user");
    Seen.clear();
    Press(Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(Seen.size(), 1u);
    // Ctrl+Home back to the top also reports once.
    EXPECT_EQ(Grid->TopRow(), 1);
}

} // namespace

namespace {

TEST_F(KeyboardNavigation, EachTypedCharacterIsReportedOnce) {
    int Presses = 0;
    Grid->OnKeyPress = [&](TObject*, char&) { ++Presses; };
    GoTo(2, 2);
    // Two characters typed into a shown editor give two reports, not one per widget.
    Type("ab");
    EXPECT_EQ(Presses, 2);
    Press(Qt::Key_Down);
    // With the editor hidden, the first typed character starts the edit, is reported once and
    // lands in the editor.
    Grid->SetAlwaysShowEditor(false);
    GoTo(2, 4);
    Presses = 0;
    Type("x");
    EXPECT_EQ(Presses, 1);
    EXPECT_EQ(EditorText(), "x");
    // Two Escapes undo the cell and the row before the switch to browse.
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    Grid->SetGridMode(gmBrowse);
    Presses = 0;
    // In browse mode a typed character is still reported once.
    Type("y");
    EXPECT_EQ(Presses, 1);
}

} // namespace

namespace {

TEST_F(KeyboardNavigation, DownWithOnlyReadOnlyRowsBelowFallsBackToTheCellBelow) {
    // Every row below row 2 is read-only.
    for (int R = 3; R <= 5; ++R)
        Grid->SetRowReadOnly(R, true);
    GoTo(2, 2);
    // With no editable row below, Down still moves one row, to (2, 3).
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), Cell(2, 3));
}

} // namespace

namespace {

// Paging over fixed, hidden and read-only rows.
struct PagingCase {
    const char* Name;
    // Number of fixed rows; the From and To pairs below are inclusive ranges, and a From of 0
    // leaves that kind of row alone.
    int Fixed;
    int HiddenFrom, HiddenTo;
    int ReadOnlyFrom, ReadOnlyTo;
};

class KeyboardPaging : public KeyboardNavigation,
                       public ::testing::WithParamInterface<PagingCase> {};

TEST_P(KeyboardPaging, KeepsTheCurrentRowInViewAndReachesBothEnds) {
    const PagingCase& C = GetParam();
    Grid->SetGridRowCount(60);
    Grid->SetFixedRowCount(C.Fixed);
    // The R > 0 test ends the loop at once when From is 0, so a case with zeros changes no rows.
    for (int R = C.HiddenFrom; R > 0 && R <= C.HiddenTo; ++R)
        Grid->SetRowVisible(R, false);
    for (int R = C.ReadOnlyFrom; R > 0 && R <= C.ReadOnlyTo; ++R)
        Grid->SetRowReadOnly(R, true);
    GoTo(1, 1);
    // Fixed rows always show; any other row shows when it lies from TopRow to MaxVisibleRow.
    auto InView = [&] {
        return Grid->Row() < Grid->FixedRows() ||
               (Grid->Row() >= Grid->TopRow() && Grid->Row() <= Grid->MaxVisibleRow());
    };
    std::vector<int> Down;
    // Capped at 20 presses; after each the row must be in view and visible and the top row at or
    // past the fixed rows.
    for (int I = 0; I < 20 && At().second != 60; ++I) {
        Press(Qt::Key_PageDown);
        Down.push_back(At().second);
        EXPECT_TRUE(InView()) << "down to " << At().second;
        EXPECT_TRUE(Grid->GetRowVisible(At().second));
        EXPECT_GE(Grid->TopRow(), Grid->FixedRows());
    }
    EXPECT_EQ(At().second, 60);
    // Rows reached by page down strictly increase, so no page moved back or stayed put before row
    // 60.
    for (std::size_t I = 1; I < Down.size(); ++I)
        EXPECT_GT(Down[I], Down[I - 1]);
    for (int I = 0; I < 20 && At().second != 1; ++I) {
        const int Before = At().second;
        Press(Qt::Key_PageUp);
        EXPECT_LT(At().second, Before);
        EXPECT_TRUE(InView()) << "up to " << At().second;
        EXPECT_TRUE(Grid->GetRowVisible(At().second));
    }
    EXPECT_EQ(At().second, 1);
}

// Plain, two fixed rows, rows 10 to 25 hidden, and rows 5 to 30 read-only.
INSTANTIATE_TEST_SUITE_P(Table, KeyboardPaging,
                         ::testing::Values(PagingCase{"Plain", 0, 0, 0, 0, 0},
                                           PagingCase{"FixedRows", 2, 0, 0, 0, 0},
                                           PagingCase{"HiddenRows", 0, 10, 25, 0, 0},
                                           PagingCase{"ReadOnlyRows", 0, 0, 0, 5, 30}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace

namespace {

TEST_F(KeyboardNavigation, CutKeysTakeTheSelectedTextOut) {
    for (auto [Key, Mods] : {std::pair{Qt::Key_X, Qt::KeyboardModifiers(Qt::ControlModifier)},
                             std::pair{Qt::Key_Delete, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        Grid->SetCellValue(1, 3, Variant(AnsiString("moved")));
        GoTo(2, 2);
        GoTo(1, 3);
        // The cut takes the text selected when (1, 3) was entered from (2, 2), leaving the editor
        // empty.
        Press(Key, Mods);
        EXPECT_EQ(EditorText(), "") << Key;
        Press(Qt::Key_Tab);
        // Pasting into (2, 3) and moving down stores both changes.
        Press(Qt::Key_V, Qt::ControlModifier);
        Press(Qt::Key_Down);
        EXPECT_EQ(Stored(1, 3), "") << Key;
        EXPECT_EQ(Stored(2, 3), "moved") << Key;
        // (2, 3) is emptied so the second key starts from the same state.
        Grid->SetCellValue(2, 3, Variant(AnsiString()));
    }
}

} // namespace

namespace {

// Whether the current cell is a cell of the grid that shows.
::testing::AssertionResult CurrentCellInsideGrid(grid::TgxGrid& G) {
    // Index 0 and anything from ColCount() or RowCount() up fail.
    if (G.Col() < 1 || G.Col() >= G.ColCount() || G.Row() < 1 || G.Row() >= G.RowCount())
        return ::testing::AssertionFailure()
               << "current cell " << G.Col() << "," << G.Row() << " of " << G.ColCount() << "x"
               << G.RowCount();
    // Only a column within the data column count is looked up, so GetCol is not asked for one past
    // it; a hidden current column fails.
    if (G.Col() <= G.GetGridColCount() && !G.GetCol(G.GetDataCol(G.Col()))->Visible())
        return ::testing::AssertionFailure() << "hidden current column " << G.Col();
    // The top-left must lie inside the grid too, from the first scrollable line to the last.
    if (G.LeftCol() < G.FixedCols() || G.LeftCol() >= G.ColCount() ||
        G.TopRow() < G.FixedRows() || G.TopRow() >= G.RowCount())
        return ::testing::AssertionFailure() << "top-left " << G.LeftCol() << "," << G.TopRow();
    return ::testing::AssertionSuccess();
}

// Every move key, pressed until it can go no further, in each grid mode, on
// a grid too narrow to show one column whole and on a wider one scrolled to
// its last column: the current cell stays inside the grid, and typing after
// a switch to edit mode goes into that cell.
TEST_F(KeyboardNavigation, NoKeyTakesTheCurrentCellOutOfTheGrid) {
    // Right comes at the start and the end, so it is tried after Left and again after the Ctrl
    // moves.
    const std::pair<int, Qt::KeyboardModifiers> Keys[] = {
        {Qt::Key_Right, Qt::NoModifier},   {Qt::Key_Left, Qt::NoModifier},
        {Qt::Key_Right, Qt::NoModifier},   {Qt::Key_Down, Qt::NoModifier},
        {Qt::Key_Up, Qt::NoModifier},      {Qt::Key_Tab, Qt::NoModifier},
        {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_PageDown, Qt::NoModifier}, {Qt::Key_PageUp, Qt::NoModifier},
        {Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier},
        {Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Left, Qt::ControlModifier},
        {Qt::Key_Down, Qt::ControlModifier}, {Qt::Key_Up, Qt::ControlModifier},
        {Qt::Key_Right, Qt::NoModifier}};
    // Four modes by three widths, twelve runs.
    for (TgxGridMode Mode : {gmListBox, gmBrowse, gmEdit, gmEditInsert}) {
        for (int Width : {60, 20, 200}) {
            const std::string Name =
                "mode " + std::to_string(static_cast<int>(Mode)) + ", width " + std::to_string(Width);
            // Each run starts in edit mode at width 420 with the first cell current, then narrows
            // the grid, switches mode and scrolls the left column to the last.
            Grid->SetGridMode(gmEdit);
            Grid->SetWidth(420);
            GoTo(1, 1);
            Grid->SetWidth(Width);
            Grid->SetGridMode(Mode);
            Grid->SetLeftCol(Grid->ColCount() - 1);
            QApplication::processEvents();
            // Every key is pressed five times, enough to run into the edge, and the cell is
            // checked after each press.
            for (auto [Key, Mods] : Keys)
                for (int I = 0; I < 5; ++I) {
                    Press(Key, Mods);
                    ASSERT_TRUE(CurrentCellInsideGrid(*Grid)) << Name << ", key " << Key;
                }
            // Back in edit mode, typing and Escape must leave the same cell current and still
            // inside the grid.
            Grid->SetGridMode(gmEdit);
            const auto [C, R] = At();
            Type("x");
            Press(Qt::Key_Escape);
            ASSERT_TRUE(CurrentCellInsideGrid(*Grid)) << Name;
            EXPECT_EQ(At(), Cell(C, R)) << Name;
        }
    }
}

// Without a focus frame Left and Right scroll a column at a time and take
// the current cell along, past a hidden column.
TEST_F(KeyboardNavigation, ArrowsWithoutAFocusFrameStepOverAHiddenColumn) {
    Grid->SetGridColCount(12);
    Grid->SetGridMode(gmBrowse);
    // Browse mode without a focus border leaves no focus frame, asserted below.
    Grid->SetFocusBorder(fbNone);
    Grid->GetCol(4)->SetVisible(false);
    GoTo(3, 1);
    ASSERT_FALSE(Grid->FocusRectActive());
    const int Left = Grid->LeftCol();
    // Right scrolls one column and takes the current cell from 3 past hidden column 4 to 5; Left
    // brings both back.
    Press(Qt::Key_Right);
    EXPECT_EQ(Grid->LeftCol(), Left + 1);
    EXPECT_EQ(At(), Cell(5, 1));
    Press(Qt::Key_Left);
    EXPECT_EQ(Grid->LeftCol(), Left);
    EXPECT_EQ(At(), Cell(3, 1));
}

} // namespace
