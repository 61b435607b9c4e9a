// The grid's key table in each grid mode, and the keys' edge cases.
#include "GridEditFixture.h"

using namespace grid;

namespace {

// Drives the grid through its keyboard, wheel and dialog-key paths and checks where the current
// cell, the scroll position and the editor end up. Every test gets a grid of six columns and
// thirty rows, so positions are (column, row) pairs from (1, 1) to (6, 30), with row 0 the
// heading. The base fixture's GoTo, Press, Type and At place the cell, send keys and read the cell
// back. The first test runs a shared table of key cases under each grid mode and adds the cases
// that differ per mode. The other tests each pin one edge case: paging near the end, the insertion
// row, heading accelerators and a column resize in progress.
class GridKeys : public GridEditFixture {
protected:
    // The base set-up runs first because it creates Grid; the sizes set here fix the table's
    // corners, so ctrl+end from anywhere must land on (6, 30).
    void SetUp() override {
        GridEditFixture::SetUp();
        Grid->SetGridColCount(6);
        Grid->SetGridRowCount(30);
    }
    // Whole rows the window shows below the heading.
    int Page() const { return Grid->GetVisibleRowCount(); }
};

// One key case: the cell to start from, the key with its modifiers as Press takes them, and the
// cell expected afterwards, each as a (column, row) pair the way At reports it.
struct TKeyCase {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Mods;
    std::pair<int, int> From;
    std::pair<int, int> To;
};

} // namespace

TEST_F(GridKeys, TheKeyTableInEveryGridMode) {
    // A page of more than three rows keeps the page-down target 1 + P apart from a one-row move:
    // with P = 10 the case expects row 11, not row 2.
    const int P = Page();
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
    // Enter moves on like Tab in the two edit modes and leaves the cell where it is in browse and
    // list-box mode, so each mode lists exactly one of these two tables.
    const std::vector<TKeyCase> EnterMoves = {
        {"enter", Qt::Key_Return, Qt::NoModifier, {2, 3}, {3, 3}},
    };
    const std::vector<TKeyCase> EnterStays = {
        {"enter", Qt::Key_Return, Qt::NoModifier, {2, 3}, {2, 3}},
    };
    // In a list box Tab stays put, and Left and Right only scroll; with all six columns in view
    // that leaves the column unchanged.
    const std::vector<TKeyCase> ListBox = {
        {"tab", Qt::Key_Tab, Qt::NoModifier, {2, 3}, {2, 3}},
        {"left with every column shown", Qt::Key_Left, Qt::NoModifier, {3, 3}, {3, 3}},
        {"right with every column shown", Qt::Key_Right, Qt::NoModifier, {3, 3}, {3, 3}},
    };
    // Each mode names its tables by pointer, so the four modes share the same vectors, which live
    // in this test's scope for the whole loop.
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
    for (const TMode& M : Modes) {
        // The mode is set once, before all of its cases.
        Grid->SetGridMode(M.Mode);
        for (const auto* Table : M.Tables)
            for (const TKeyCase& C : *Table) {
                // Scrolling back to the top-left first undoes any scroll a previous case left
                // behind, such as after ctrl+end, so GoTo starts each case from the same window.
                Grid->MoveTopLeft(1, 1);
                GoTo(C.From.first, C.From.second);
                // Asserting the start cell stops a case before its key is judged if GoTo could not
                // reach that cell; the mode and case names go into every message.
                ASSERT_EQ(At(), C.From) << M.Name << ": " << C.Name;
                Press(C.Key, C.Mods);
                EXPECT_EQ(At(), C.To) << M.Name << ": " << C.Name;
                // Wherever it went, the current cell is on screen.
                EXPECT_TRUE(Grid->CurrentCellInView()) << M.Name << ": " << C.Name;
            }
    }
}

TEST_F(GridKeys, PageDownNearTheEndStopsWhereTheLastRowsFillTheWindow) {
    // Row 25 is less than a page from the end, so page down stops at row 30 instead of moving a
    // full page.
    GoTo(1, 25);
    Press(Qt::Key_PageDown);
    EXPECT_EQ(At(), std::make_pair(1, 30));
    // The sum is the fixed heading height plus every row from the top row to the last. The window
    // must hold all of them, yet adding the row above the top one must overflow it, so the top row
    // is the lowest one that still shows the last row.
    const int Top = Grid->TopRow();
    int Height = Grid->FixedHeight();
    for (int R = Top; R < Grid->RowCount(); ++R)
        Height += Grid->RowHeights(R);
    EXPECT_LE(Height, Grid->ClientHeight());
    EXPECT_GT(Height + Grid->RowHeights(Top - 1), Grid->ClientHeight());
    // A second page down at the last row must not change the scroll position.
    Press(Qt::Key_PageDown);
    EXPECT_EQ(Grid->TopRow(), Top);
}

TEST_F(GridKeys, EnterAtTheEndOfARowWithoutWrapEndsTheEditInPlace) {
    // With wrap off, Tab at column 6 has no next cell, so it keeps the cell and the edit open.
    // Enter then ends the edit in place, stores the typed text and leaves the whole text of the
    // current cell's control selected.
    Grid->SetTabRowWrap(false);
    GoTo(6, 3);
    Type("x");
    Press(Qt::Key_Tab);
    EXPECT_EQ(At(), std::make_pair(6, 3));
    EXPECT_TRUE(Grid->CellEditing());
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
    // Down from the last data row in edit-insert mode opens the insertion row. That row is the
    // last row index and counts as a thirty-first data row until Escape drops it again.
    Press(Qt::Key_Down);
    ASSERT_EQ(Grid->Row(), Grid->RowCount() - 1);
    ASSERT_EQ(Grid->GetGridRowCount(), 31);
    Press(Qt::Key_Escape);
    EXPECT_EQ(At(), std::make_pair(1, 30));
    EXPECT_EQ(Grid->GetGridRowCount(), 30);
    EXPECT_TRUE(Grid->InsertionRowShown());
}

TEST_F(GridKeys, AltAndALetterClicksTheHeadingThatCarriesIt) {
    // The ampersand marks the accelerator letter: N in column 3, t in column 5. The cases 'n' and
    // 'T' show that matching ignores case; 'x' is no accelerator, so GetAccelHeading gives 0.
    Grid->GetCol(3)->SetHeading("&Name");
    Grid->GetCol(5)->SetHeading("Ci&ty");
    std::vector<int> Clicked;
    Grid->OnHeadingClick = [&Clicked](TObject*, int DataCol) { Clicked.push_back(DataCol); };
    struct Case {
        char Ch;
        int Col;
    };
    for (const Case C : {Case{'n', 3}, Case{'T', 5}, Case{'x', 0}}) {
        EXPECT_EQ(Grid->GetAccelHeading(AnsiString(1, C.Ch)), C.Col) << C.Ch;
        // CM_DIALOGCHAR returns non-zero only when a heading took the character, so only the two
        // matching cases are handled and only they add to Clicked, in the order 3, 5.
        EXPECT_EQ(Grid->Perform(CM_DIALOGCHAR, static_cast<unsigned char>(C.Ch), 0) != 0,
                  C.Col != 0)
            << C.Ch;
    }
    EXPECT_EQ(Clicked, (std::vector<int>{3, 5}));
}

// An accelerator of two, three or four bytes is matched whole, when Alt
// and its key are pressed in the grid's editor.
TEST_F(GridKeys, AltAndACharacterBeyondAsciiClicksTheHeadingThatCarriesIt) {
    Grid->GetCol(2)->SetHeading("&\xC3\xA9t\xC3\xA9");         // été
    Grid->GetCol(3)->SetHeading("&\xC3\xA8re");                // ère: the same first byte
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
    // The accelerator has to reach the grid through its editor, so the test first makes a cell
    // current and checks that the editor holds the focus.
    GoTo(1, 1);
    ASSERT_TRUE(Grid->GridControl()->Focused());
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Typed);
        // Cleared for each case, so each case sees only its own click or none.
        Clicked.clear();
        EXPECT_EQ(Grid->GetAccelHeading(C.Typed), C.Col);
        // Key code 0 sends the character only as the event's text, with Alt held.
        Press(0, Qt::AltModifier, QString::fromUtf8(C.Typed));
        EXPECT_EQ(Clicked, C.Col ? std::vector<int>{C.Col} : std::vector<int>{});
    }
    // Nothing of it was typed into the cell.
    EXPECT_EQ(EditorText(), "");
}

TEST_F(GridKeys, TheWheelScrollsThreeRowsAndLeavesTheCurrentCell) {
    GoTo(2, 2);
    // The wheel delta sits in the high word of WPARAM. Casting through a 16-bit unsigned value
    // first keeps a negative delta such as -120 within those 16 bits instead of spreading its
    // sign.
    auto Wheel = [this](int Delta) {
        Grid->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::uint16_t>(Delta)) << 16,
                      0);
    };
    Wheel(-120);
    // One notch down from top row 1 scrolls three rows to 4, a second notch to 7, and one notch up
    // back to 4. The current cell stays at (2, 2) even after it has scrolled out of view.
    EXPECT_EQ(Grid->TopRow(), 4);
    Wheel(-120);
    EXPECT_EQ(Grid->TopRow(), 7);
    Wheel(120);
    EXPECT_EQ(Grid->TopRow(), 4);
    EXPECT_EQ(At(), std::make_pair(2, 2));
}

TEST_F(GridKeys, KeysDuringAColumnResizeAreLeftAloneButEscapeCancelsIt) {
    GoTo(2, 3);
    // Setting the mouse status puts the grid in the middle of a column resize without any mouse
    // messages. A Down key then neither moves the cell nor ends the resize.
    Grid->SetMouseStatus(msColResize);
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), std::make_pair(2, 3));
    EXPECT_EQ(Grid->MouseStatus(), msColResize);
    // KeyDown is called directly so the test can see the grid zero the key it took, as well as
    // reset the status.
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
    for (const Case C : {Case{gmEdit, false, true}, Case{gmEdit, true, false},
                         Case{gmBrowse, false, true}, Case{gmListBox, false, false}}) {
        Grid->SetGridMode(C.Mode);
        // The query carries the pending Tab key-down message, passed through LPARAM as
        // WM_GETDLGCODE expects.
        TMessage Asked{WM_KEYDOWN, VK_TAB, 0, 0};
        if (C.Ctrl) SetCurrentModifiers(Qt::ControlModifier, Qt::NoButton);
        const LRESULT Code = Grid->Perform(WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&Asked));
        // The modifiers go back to none right after the call, so Ctrl held for one case cannot
        // leak into the next case or into later tests.
        SetCurrentModifiers(Qt::NoModifier, Qt::NoButton);
        EXPECT_EQ((Code & DLGC_WANTTAB) != 0, C.WantsTab)
            << static_cast<int>(C.Mode) << (C.Ctrl ? " with ctrl" : "");
        // In every mode the grid asks for plain characters.
        EXPECT_NE(Code & DLGC_WANTCHARS, 0);
    }
}

TEST_F(GridKeys, MovingPastTheWindowsEdgeScrollsAndTheEditorFollowsTheCell) {
    // Last is the lowest fully shown row, so Down from it has to scroll exactly one row, which
    // makes row 2 the top row.
    const int Last = Grid->GetVisibleRowCount();
    GoTo(2, Last);
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), std::make_pair(2, Last + 1));
    EXPECT_EQ(Grid->TopRow(), 2);
    TgxCustomGridControl* Edit = Grid->GridControl();
    ASSERT_TRUE(Edit->GetVisible());
    const TRect Cell = Grid->CellRect(Grid->Col(), Grid->Row());
    EXPECT_EQ(Edit->GetTop(), Cell.Top);
    // The editor sits at the cell's top, three pixels in from the cell's left edge.
    EXPECT_EQ(Edit->GetLeft(), Cell.Left + 3);
    // Two rows up is row Last - 1, still in view below top row 2, so nothing scrolls and the
    // editor follows the cell on its own.
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    EXPECT_EQ(Grid->TopRow(), 2);
    EXPECT_EQ(Edit->GetTop(), Grid->CellRect(Grid->Col(), Grid->Row()).Top);
}

TEST_F(GridKeys, InAListBoxTheRowSelectionFollowsTheKeys) {
    Grid->SetGridMode(gmListBox);
    GoTo(1, 3);
    // Selecting the current row puts the grid in row-select status. Each key then moves the
    // current row, and the selection must hold only that row; for example, ctrl+end leaves only
    // row 30 selected.
    Grid->AddRowSelection(3, 3);
    ASSERT_EQ(Grid->GridStatus(), grRowSelect);
    struct Case {
        int Key;
        Qt::KeyboardModifiers Mods;
        int Row;
    };
    for (const Case C :
         {Case{Qt::Key_Down, Qt::NoModifier, 4}, Case{Qt::Key_Up, Qt::NoModifier, 3},
          Case{Qt::Key_End, Qt::ControlModifier, 30}, Case{Qt::Key_Home, Qt::ControlModifier, 1}}) {
        Press(C.Key, C.Mods);
        EXPECT_EQ(Grid->Row(), C.Row);
        EXPECT_EQ(Grid->RowSelection().Count(), 1) << C.Row;
        EXPECT_TRUE(Grid->RowSelection().GetSelected(C.Row)) << C.Row;
    }
}
