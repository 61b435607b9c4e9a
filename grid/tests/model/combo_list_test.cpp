// A combo cell's list as the user meets it: opened by the cell's button,
// sized to its rows, placed under the cell, and a click on a row carries
// the row's value into the cell.
#include "ShownMouseFixture.h"

#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "grid/model/InplaceControl.h"
#include "grid/view/DropDownForm.h"
#include "platform/gui/Forms.h"

#include <string>
#include <vector>
#include "DropDownFixture.h"
#include "platform/gui/StdCtrls.h"
#include <QMouseEvent>

using namespace grid;

namespace {

// Adds to the mouse fixture combo cells with their own lists, a log of the list events, and clicks
// on a cell's button and on a list row.
class ComboList : public ShownMouseFixture {
protected:
    // Columns 1 and 2 combo cells with lists of their own, column 3 a
    // combo cell on the grid's own list; the grid edits and keeps values.
    void ShowCombos(int Rows1 = 6) {
        // Five columns by four rows are shown, but only columns 1 to 3 get a combo button; columns
        // 1 and 2 also get lists of their own, and column 3 uses the grid's shared list.
        ShowFocused(4, 5);
        Grid->SetGridMode(gmEdit);
        Grid->SetStoreData(true);
        for (int C = 1; C <= 3; ++C) Grid->GetCol(C)->SetButtonType(btCombo);
        FillList(1, Rows1, "A");
        FillList(2, 2, "B");
        // Each event is logged as its name and the data column and row, such as "init 1,1".
        Grid->OnComboInit = [this](TObject*, TgxComboGrid*, int C, int R) {
            Log("init", C, R);
        };
        Grid->OnComboDropDown = [this](TObject*, TgxComboGrid*, int C, int R) {
            Log("drop", C, R);
        };
        Grid->OnComboRollUp = [this](TObject*, TgxComboGrid*, int C, int R) {
            Log("roll", C, R);
        };
    }
    // A list of its own for a column: Rows rows, column 1 Prefix and the
    // row number, column 2 a second text.
    void FillList(int Col, int Rows, const char* Prefix) {
        TgxCol* C = Grid->GetCol(Col);
        C->AssignCombo();
        TgxComboGrid* L = C->GetCombo()->GetGrid();
        L->SetStoreData(true);
        L->SetGridColCount(2);
        L->SetGridRowCount(Rows);
        for (int R = 1; R <= Rows; ++R) {
            // Row R of a list with prefix "A" holds "AR" in column 1, so row 3 holds "A3" and
            // column 2 holds "second".
            L->SetCellValue(1, R, Variant(AnsiString(Prefix) + AnsiString(std::to_string(R).c_str())));
            L->SetCellValue(2, R, Variant(AnsiString("second")));
        }
    }
    void Log(const std::string& What, int C, int R) {
        Events.push_back(What + " " + std::to_string(C) + "," +
                         std::to_string(R));
    }
    QPoint OnButton(int Col, int Row) const {
        const TRect R = Grid->CellRect(Col, Row);
        // The point lies 3 pixels in from the cell's right edge and 4 below its top, on the combo
        // button.
        return QPoint(R.Right - 3, R.Top + 4);
    }
    void ClickButton(int Col, int Row) {
        Press(OnButton(Col, Row));
        Release(OnButton(Col, Row));
    }
    TgxComboGrid* List() { return Grid->CurrentComboGrid(); }
    // A real click on a list row's first cell.
    void ClickListRow(int ListRow) {
        TgxComboGrid* L = List();
        const TRect R = L->CellRect(1, ListRow);
        const int F = L->WindowFrameWidth();
        // The list's frame width is added on both axes, turning the cell's client position into a
        // position in the list's widget; a cell spanning 0..60 by 0..20 with frame 1 is clicked at
        // (31, 11).
        const QPoint P((R.Left + R.Right) / 2 + F, (R.Top + R.Bottom) / 2 + F);
        SendMouse(L->Widget(), QEvent::MouseButtonPress, P, Qt::LeftButton);
        SendMouse(L->Widget(), QEvent::MouseButtonRelease, P, Qt::LeftButton);
    }

    std::vector<std::string> Events;
};

// Opening a list raises init then drop. Asking for the same cell's list again raises nothing, and
// opening another cell's list first rolls up the open one and then shows column 2's list of two
// rows.
TEST_F(ComboList, OpeningRaisesInitAndDropDownAndAnotherCellsListClosesTheFirst) {
    ShowCombos();
    ClickButton(1, 1);
    EXPECT_EQ(Events, (std::vector<std::string>{"init 1,1", "drop 1,1"}));
    EXPECT_EQ(Grid->ComboDataCol(), 1);
    // The same cell's list again: nothing happens.
    Grid->ShowCombo();
    EXPECT_EQ(Events.size(), 2U);
    Events.clear();
    Grid->DisplayCombo(2, 1);
    EXPECT_EQ(Events, (std::vector<std::string>{"roll 1,1", "init 2,1", "drop 2,1"}));
    EXPECT_EQ(Grid->ComboDataCol(), 2);
    EXPECT_EQ(List()->GetGridRowCount(), 2);
    EXPECT_EQ(AnsiString(List()->GetCellValue(1, 2)), AnsiString("B2"));
}

// Column 1's list is refilled with five "N" rows after it was shown, and the next opening must
// show those five rows, not the three seen before.
TEST_F(ComboList, AColumnsListChangedAfterItWasShownOpensAsItIsNow) {
    ShowCombos(3);
    ClickButton(1, 1);
    ASSERT_EQ(List()->GetGridRowCount(), 3);
    Grid->HideCombo();
    FillList(1, 5, "N");
    ClickButton(1, 1);
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(List()->GetGridRowCount(), 5);
    EXPECT_EQ(AnsiString(List()->GetCellValue(1, 2)), AnsiString("N2"));
}

// ValueCol picks which list column goes into the cell: 1 gives "A3" from row 3, 2 gives "second".
// The form is deleted after each case so the next ShowCombos builds a fresh one.
TEST_F(ComboList, ClickingARowPutsItsValueColumnIntoTheCellAndRollsUp) {
    const struct {
        int ValueCol;
        const char* Want;
    } Cases[] = {{1, "A3"}, {2, "second"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.ValueCol);
        ShowCombos();
        Grid->GetCol(1)->GetCombo()->SetValueCol(C.ValueCol);
        ClickButton(1, 2);
        ASSERT_TRUE(Grid->ComboVisible());
        Events.clear();
        ClickListRow(3);
        EXPECT_FALSE(Grid->ComboVisible());
        EXPECT_EQ(Events, (std::vector<std::string>{"roll 1,2"}));
        EXPECT_EQ(AnsiString(Grid->GridControl()->GetValue()), AnsiString(C.Want));
        // After the list rolls up, focus is back with the grid or its editor.
        EXPECT_TRUE(Grid->Focused() || Grid->GridControl()->Focused());
        delete Form;
        Form = nullptr;
        Events.clear();
    }
}

// OnComboGetValue receives the cell's column and row and the clicked list row, and the number 42
// it returns reaches the editor as the text "42".
TEST_F(ComboList, TheGetValueEventDecidesTheValueAndIsTakenAsText) {
    ShowCombos();
    std::vector<std::string> Asked;
    Grid->OnComboGetValue = [&](TObject*, TgxComboGrid*, int C, int R, int ListRow, Variant& V) {
        Asked.push_back(std::to_string(C) + "," + std::to_string(R) + "," + std::to_string(ListRow));
        V = Variant(42);
    };
    ClickButton(1, 3);
    ClickListRow(2);
    EXPECT_EQ(Asked, (std::vector<std::string>{"1,3,2"}));
    const Variant V = Grid->GridControl()->GetValue();
    EXPECT_EQ(V.Type(), varString);
    EXPECT_EQ(AnsiString(V), AnsiString("42"));
}

// A handler that raises still lets the list roll up and focus return to the grid; the error
// reaches Application->OnException, which records its message here.
TEST_F(ComboList, AFailingGetValueStillRollsTheListUpAndPassesTheErrorOn) {
    ShowCombos();
    AnsiString Shown;
    Application->OnException = [&](TObject*, const Exception& E) { Shown = E.Message; };
    Grid->OnComboGetValue = [](TObject*, TgxComboGrid*, int, int, int, Variant&) {
        throw Exception("no value");
    };
    ClickButton(1, 2);
    Events.clear();
    ClickListRow(1);
    Application->OnException = nullptr;
    EXPECT_EQ(Shown, "no value");
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(Events, (std::vector<std::string>{"roll 1,2"}));
    EXPECT_TRUE(Grid->Focused() || Grid->GridControl()->Focused());
}

} // namespace

// A combo cell's list as the user meets it: the press that opens it hands
// the mouse to the list, switching the list style re-arranges the cell's
// editor, and leaving the cell completes a typed prefix from the list.
using namespace grid;

namespace {

// Column 1, 120 wide, offers Berlin, New York and Paris from a list of its own; the editor is
// always shown, and a separate edit box gives focus somewhere to go outside the grid.
class ComboListUse : public DropDownFixture {
protected:
    void SetUp() override {
        DropDownFixture::SetUp();
        Grid->SetStoreData(true);
        Grid->SetGridMode(gmEdit);
        Grid->SetAlwaysShowEditor(true);
        Grid->SetColWidths(1, 120);
        List = GiveColumnList(1, {"Berlin", "New York", "Paris"});
        Other = new TEdit(Form);
        Other->SetParent(Form);
        Other->SetBounds(440, 150, 100, 24);
        GoTo(1, 1);
        Grid->SetFocus();
        // Pending events are processed so that the focus and the shown editor have settled before
        // each test starts.
        QApplication::processEvents();
    }
    void Mouse(QEvent::Type Type, TPoint P) {
        QWidget* W = Grid->ClientWidget();
        const QPointF At(P.X, P.Y);
        const bool Up = Type == QEvent::MouseButtonRelease;
        // A release carries no held buttons, while a press or a move carries the left button, so a
        // move between them counts as a drag.
        QMouseEvent E(Type, At, W->mapToGlobal(At), Qt::LeftButton,
                      Up ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(W, &E);
    }
    // The middle of the combo button at the right end of the cell.
    TPoint OnButton(int DisplayCol, int DisplayRow) {
        const TRect R = Grid->CellRect(DisplayCol, DisplayRow);
        // The point lies 6 pixels in from the cell's right edge, at its vertical middle.
        return TPoint{R.Right - 6, (R.Top + R.Bottom) / 2};
    }

    TgxComboGrid* List = nullptr;
    TEdit* Other = nullptr;
};

// The press that opens the list does not give it the mouse; the first move onto the list does, so
// the grid lets go with status msNormal and the list starts selecting rows from its current cell.
// Releasing over row 3 puts "Paris" in the cell.
TEST_F(ComboListUse, DraggingFromTheButtonOntoTheOpenListHandsTheMouseToIt) {
    Grid->SetCellValue(1, 1, Variant(AnsiString("New York")));
    Mouse(QEvent::MouseButtonPress, OnButton(1, 1));
    ASSERT_TRUE(Grid->ComboVisible());
    TgxComboGrid* Dropped = DroppedList();
    EXPECT_FALSE(Dropped->MouseCapture());
    // Down onto the list's first row, the button still held.
    const TWinControl* DropForm = Grid->GetComboFormWindow();
    // Points on the list are taken through screen coordinates into the grid's, because every event
    // is sent to the grid's client widget.
    const TPoint OverList = Grid->ScreenToClient(
        Dropped->ClientToScreen(TPoint{4, Dropped->CellRect(1, 1).Top + 2}));
    ASSERT_GT(DropForm->Height(), 0);
    Mouse(QEvent::MouseMove, OverList);
    EXPECT_FALSE(Grid->MouseCapture());
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_TRUE(Dropped->MouseCapture());
    EXPECT_EQ(Dropped->MouseDownCol(), Dropped->Col());
    EXPECT_EQ(Dropped->MouseDownRow(), Dropped->Row());
    EXPECT_EQ(Dropped->MouseStatus(), msRowSelect);
    // Let go over the third row: its value goes into the cell.
    const TPoint OnParis = Grid->ScreenToClient(
        Dropped->ClientToScreen(TPoint{4, Dropped->CellRect(1, 3).Top + 2}));
    Mouse(QEvent::MouseMove, OnParis);
    Mouse(QEvent::MouseButtonRelease, OnParis);
    QApplication::processEvents();
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(CurrentText(), AnsiString("Paris"));
}

// A style set through the list's parent combo reaches the column's combo and the column itself.
// With ddDropDownList the shown editor takes neither keys nor mouse selection, and ddDropDown
// turns both back on.
TEST_F(ComboListUse, SwitchingTheListStyleRearrangesTheShownEditor) {
    ASSERT_TRUE(Grid->EditorShown());
    TgxCustomGridControl* Control = Grid->GridControl();
    ASSERT_NE(Control, nullptr);
    ASSERT_TRUE(Control->GetKeyEdit());
    List->GetParentGridCombo()->SetDropDownStyle(ddDropDownList);
    EXPECT_EQ(Grid->GetCol(1)->GetCombo()->GetDropDownStyle(), ddDropDownList);
    EXPECT_EQ(Grid->GetCol(1)->DropDownStyle(), ddDropDownList);
    // Only the list offers the values now: the editor takes no keys.
    EXPECT_FALSE(Grid->GridControl()->GetKeyEdit());
    EXPECT_FALSE(Grid->GridControl()->GetMouseSelect());
    List->GetParentGridCombo()->SetDropDownStyle(ddDropDown);
    EXPECT_TRUE(Grid->GridControl()->GetKeyEdit());
    EXPECT_TRUE(Grid->GridControl()->GetMouseSelect());
}

TEST_F(ComboListUse, LeavingTheCellCompletesTheTypedPrefixFromTheList) {
    // Each case gives the case rule, the keys typed, how the cell is left, the text shown while
    // typing and the value stored after leaving. Typing "ne" fills "New York", which shows as "new
    // York" when the case is kept as typed until the cell is left.
    struct Case {
        const char* Name;
        TgxConvertCase Convert;
        const char* Typed;
        enum { ByKey, ByMouse, ByFocus } Leave;
        const char* WhileTyping;
        const char* AfterLeaving;
    };
    const Case Cases[] = {
        {"case on edit", afcOnEdit, "ne", Case::ByKey, "New York", "New York"},
        {"case on exit", afcOnExit, "ne", Case::ByKey, "new York", "New York"},
        {"case on exit, left by mouse", afcOnExit, "ne", Case::ByMouse, "new York", "New York"},
        {"case on exit, left the grid", afcOnExit, "ne", Case::ByFocus, "new York", "New York"},
        {"case on exit, whole text", afcOnExit, "new york", Case::ByKey, "new york", "New York"},
        {"case on exit, no match", afcOnExit, "xy", Case::ByKey, "xy", "xy"},
        {"no case", afcNone, "ne", Case::ByKey, "new York", "new York"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The cell is cleared and left for row 2, so the autofill settings are made while the cell
        // is not being edited, and then the cell is entered again.
        Grid->SetCellValue(1, 1, Variant(AnsiString()));
        GoTo(1, 2);
        TgxCombo* Combo = Grid->GetCol(1)->GetCombo();
        Combo->SetAutoFill(true);
        Combo->SetAutoFillConvertCase(C.Convert);
        ASSERT_EQ(Combo->GetAutoSearch(), asTop);
        GoTo(1, 1);
        for (const char* Ch = C.Typed; *Ch; ++Ch)
            Key(*Ch == ' ' ? Qt::Key_Space : Qt::Key_A + (*Ch - 'a'), Qt::NoModifier,
                QString(QChar(*Ch)));
        EXPECT_EQ(CurrentText(), AnsiString(C.WhileTyping));
        if (C.Leave == Case::ByMouse) {
            const TRect R = Grid->CellRect(2, 3);
            const TPoint P{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
            Mouse(QEvent::MouseButtonPress, P);
            Mouse(QEvent::MouseButtonRelease, P);
            // Leaving by mouse clicks display cell (2, 3), so data row 3 becomes current.
            ASSERT_EQ(Grid->GetDataRow(Grid->Row()), 3);
        } else if (C.Leave == Case::ByFocus) {
            Other->SetFocus();
            QApplication::processEvents();
            ASSERT_TRUE(Other->Focused());
        } else {
            Key(Qt::Key_Down);
            ASSERT_EQ(Grid->GetDataRow(Grid->Row()), 2);
        }
        EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), AnsiString(C.AfterLeaving));
        // Focus returns to the grid so the next case starts from it, including after the case that
        // moved focus to the edit box.
        Grid->SetFocus();
    }
}

} // namespace
