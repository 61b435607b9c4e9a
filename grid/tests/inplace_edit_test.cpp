// The in-place editor: which keys go back to the grid, read-only cells,
// Enter's selection toggle, and placing.
#include "BaseGridFixture.h"

#include "grid/foundation/InplaceEdit.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/tests/GuiTestSupport.h"

namespace gridtest {
namespace {

// A string grid whose cells may be made read-only (edit limit -1).
class TLimitGrid : public TProbeStringGrid {
public:
    using TProbeStringGrid::TProbeStringGrid;
    // The test sets this before Open, so the editor opens on a cell whose limit is already -1.
    bool ReadOnlyCells = false;
    int GetEditLimit() override { return ReadOnlyCells ? -1 : 0; }
};

class InplaceEditTest : public GridOnForm<TLimitGrid> {
protected:
    // The two cells get different texts, so a test can tell which cell the editor loaded.
    void SetUp() override {
        GridOnForm::SetUp();
        Grid->SetCells(2, 2, "hello");
        Grid->SetCells(3, 2, "next");
    }

    // Open always adds goEditing, focuses 2,2 and turns editor mode on. It uses EXPECT_NE because
    // gtest allows ASSERT only in functions returning void. Callers then dereference the result.
    TInplaceEdit* Open(TGridOptions Extra = {}) {
        Grid->SetOptions(DefaultGridOptions + TGridOptions{goEditing} + Extra);
        Grid->FocusCell(2, 2, true);
        Grid->SetEditorMode(true);
        TInplaceEdit* E = Grid->InplaceEditor();
        EXPECT_NE(E, nullptr);
        return E;
    }

    TGridCoord Current() const { return {Grid->Col(), Grid->Row()}; }
};

TEST_F(InplaceEditTest, OpensOverTheCurrentCellWithItsText) {
    TInplaceEdit* E = Open();
    EXPECT_TRUE(E->Visible());
    EXPECT_TRUE(E->PosEqual(Grid->CellRect(2, 2)));
    EXPECT_EQ(E->Text(), "hello");
    EXPECT_EQ(Grid->EditorCol(), 2);
    EXPECT_EQ(Grid->EditorRow(), 2);
}

// Left leaves the editor only from caret position 0. From position 2 the key comes back unchanged
// and the cell stays at 2,2. From position 0 the key is zeroed and the current cell moves from 2,2
// to 1,2.
TEST_F(InplaceEditTest, ArrowsAtTheEdgesOfTheTextGoToTheGridOnlyWhenAlwaysShown) {
    TInplaceEdit* E = Open(TGridOptions{goAlwaysShowEditor});
    E->Perform(EM_SETSEL, 2, 2); // caret inside the text
    Word Key = VK_LEFT;
    E->KeyDown(Key, {});
    EXPECT_EQ(Key, VK_LEFT); // the editor moves its caret
    EXPECT_EQ(Current(), (TGridCoord{2, 2}));
    E->Perform(EM_SETSEL, 0, 0);
    Key = VK_LEFT;
    E->KeyDown(Key, {});
    EXPECT_EQ(Key, 0);
    EXPECT_EQ(Current(), (TGridCoord{1, 2}));
    // Down always goes to the grid.
    Key = VK_DOWN;
    Grid->InplaceEditor()->KeyDown(Key, {});
    EXPECT_EQ(Current(), (TGridCoord{1, 3}));
}

// Without goAlwaysShowEditor, even with the caret at 0, all four keys are returned unchanged and
// the current cell never moves.
TEST_F(InplaceEditTest, WithoutAlwaysShownHomeAndEndStayInTheEditor) {
    TInplaceEdit* E = Open();
    for (Word K : {VK_HOME, VK_END, VK_LEFT, VK_RIGHT}) {
        E->Perform(EM_SETSEL, 0, 0);
        Word Key = K;
        E->KeyDown(Key, {});
        EXPECT_EQ(Key, K);
        EXPECT_EQ(Current(), (TGridCoord{2, 2}));
    }
}

// With an edit limit of -1, typing, backspace, paste, cut and Delete all leave "hello" in both the
// editor and the cell. Delete also comes back as 0. Down still moves from 2,2 to 2,3.
TEST_F(InplaceEditTest, ACellThatMayNotChangeIgnoresEveryEditButNavigates) {
    Grid->ReadOnlyCells = true;
    TInplaceEdit* E = Open();
    EXPECT_FALSE(Grid->CanEditModify());
    E->Perform(WM_CHAR, 'x');
    E->Perform(WM_CHAR, 8); // backspace
    E->Perform(WM_PASTE);
    E->Perform(WM_CUT);
    Word Key = VK_DELETE;
    E->KeyDown(Key, {});
    EXPECT_EQ(Key, 0);
    EXPECT_EQ(E->Text(), "hello");
    EXPECT_EQ(Grid->Cells(2, 2), "hello");
    Key = VK_DOWN;
    E->KeyDown(Key, {});
    EXPECT_EQ(Current(), (TGridCoord{2, 3}));
}

// "hello" has five characters. The first Enter turns the full selection into a caret at 5 with
// length 0. The second Enter selects all 5 again.
TEST_F(InplaceEditTest, EnterTogglesBetweenAllSelectedAndTheCaretAtTheEnd) {
    TInplaceEdit* E = Open(TGridOptions{goAlwaysShowEditor});
    E->SelectAll();
    E->Perform(WM_CHAR, '\r');
    EXPECT_EQ(E->SelLength(), 0);
    EXPECT_EQ(E->SelStart(), 5);
    E->Perform(WM_CHAR, '\r');
    EXPECT_EQ(E->SelLength(), 5);
    EXPECT_TRUE(Grid->EditorMode()); // always shown: Enter stays in the editor
}

TEST_F(InplaceEditTest, MovingToAnEmptyRectangleHidesIt) {
    TInplaceEdit* E = Open();
    E->Move(TRect{});
    EXPECT_FALSE(E->Visible());
}

// SetText writes the cell at once, before the editor closes. Moving to 3,2 reloads the editor with
// "next" and leaves "changed" in 2,2.
TEST_F(InplaceEditTest, MovingTheCurrentCellWritesTheTextAndReloads) {
    TInplaceEdit* E = Open();
    E->SetText("changed");
    EXPECT_EQ(Grid->Cells(2, 2), "changed");
    Grid->SetEditorMode(false);
    Grid->FocusCell(3, 2, true);
    Grid->SetEditorMode(true);
    EXPECT_EQ(E->Text(), "next");
    EXPECT_EQ(Grid->Cells(2, 2), "changed");
}

// Enter closes the editor; its focus goes back to the grid, not on to the
// next control of the form and back.
TEST_F(InplaceEditTest, ClosingTheFocusedEditorKeepsTheFocusInTheGrid) {
    // The second control gives the focus somewhere to go if closing the editor passed it on.
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(420, 10, 100, 24);
    ShowActive(*Form);
    TInplaceEdit* E = Open();
    E->SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(E->Focused());
    std::vector<std::string> Focus;
    // The handlers are attached after the editor already has the focus, so only changes caused by
    // Enter are logged. An empty log means the grid neither lost nor regained the focus.
    Grid->OnExit = [&Focus](TObject*) { Focus.push_back("grid exit"); };
    Grid->OnEnter = [&Focus](TObject*) { Focus.push_back("grid enter"); };
    Other->OnEnter = [&Focus](TObject*) { Focus.push_back("edit enter"); };
    TypeKey(E->Widget(), Qt::Key_Return, "\r");
    QApplication::processEvents();
    EXPECT_FALSE(E->Visible());
    EXPECT_TRUE(Grid->Focused());
    EXPECT_EQ(Focus, std::vector<std::string>{});
}

} // namespace
} // namespace gridtest
