// The company grid's column auto-size, its walks over hidden rows, the
// check-box cells toggled by space and by a click, the drop-down list made
// from one text, and its palette registration, all through the public path.
#include "components/PellworthGrid.h"
#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "grid/model/InplaceControl.h"
#include "platform/classes/DesignRegistry.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "PellworthGridFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <memory>
#include <vector>

using namespace components;
using namespace grid;

namespace {

class PellworthNavInput : public ::testing::Test {
protected:
    void Show(int Cols, int Rows, int Height = 300) {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 600, 500);
        Grid = new TPellworthGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 400, Height);
        Grid->SetStoreData(true);
        Grid->SetGridColCount(Cols);
        Grid->SetGridRowCount(Rows);
        ShowActive(*Form);
        Grid->SetFocus();
        QApplication::processEvents();
    }
    // Shrinks the grid until the window counts exactly N rows.
    void FitRows(int N) {
        for (int H = 400; H > 20; --H) {
            Grid->SetBounds(0, 0, 400, H);
            if (static_cast<int>(std::trunc(Grid->GetVisibleRows())) == N) return;
        }
        FAIL() << "no height shows " << N << " rows";
    }
    int TextW(const AnsiString& S, TFont* F) {
        Measure.Canvas()->Font()->Assign(F);
        return Measure.Canvas()->TextWidth(S);
    }
    TgxCol* Col(int C) { return Grid->GridCols()->GetCol(C); }
    QPoint CellMid(int DisplayCol, int DisplayRow) {
        const TRect R = Grid->CellRect(DisplayCol, DisplayRow);
        const int F = Grid->WindowFrameWidth();
        return QPoint((R.Left + R.Right) / 2 + F, (R.Top + R.Bottom) / 2 + F);
    }
    void TearDown() override { delete Form; }

    TForm* Form = nullptr;
    TPellworthGrid* Grid = nullptr;
    TBitmap Measure;
};

TEST_F(PellworthNavInput, AutoSizeFitsTheWidestLineOfCellsAndHeading) {
    Show(3, 3);
    Col(1)->SetHeading("H");
    Grid->SetCellValue(1, 1, Variant(AnsiString("ab")));
    Grid->SetCellValue(1, 2, Variant(AnsiString("x\r\na much longer second line")));
    Grid->AutoSizeCol(1);
    const int Text = TextW("a much longer second line", Grid->Font());
    EXPECT_EQ(Col(1)->Width(), Text + 7);

    Col(1)->SetButtonType(btCombo);
    Grid->AutoSizeCol(1);
    EXPECT_EQ(Col(1)->Width(), Text + 7 + 13);

    // A hidden row is not measured.
    Grid->SetRowVisible(2, false);
    Col(1)->SetButtonType(btDefault);
    Grid->AutoSizeCol(1);
    EXPECT_EQ(Col(1)->Width(), TextW("ab", Grid->Font()) + 7);

    // A long heading in its own font wins over the cells.
    TFont Big;
    Big.Assign(Grid->Font());
    Big.SetSize(Grid->Font()->Size() * 2);
    Col(1)->SetHeading("Heading line\r\nand the much longer heading line");
    Col(1)->SetHeadingParentFont(false);
    Col(1)->SetHeadingFont(&Big);
    Grid->AutoSizeCol(1);
    EXPECT_EQ(Col(1)->Width(), TextW("and the much longer heading line", &Big) + 7);
}

// Texts of every script are measured as drawn, not by their bytes: a short
// run of wide characters outweighs a long run of narrow ASCII.
TEST_F(PellworthNavInput, AutoSizeMeasuresTextsOfEveryScriptAsDrawn) {
    Show(3, 3);
    Col(1)->SetHeading("H");
    const char* Wide[] = {"中文字漢", "ＡＢＣＤ", "مرحبا بالعالم", "שָׁלוֹם עוֹלָם", "e\xCC\x81" "e\xCC\x81" "WWW",
                          "👨‍👩‍👧👍🏽🇬🇷", "𐐀𐐁𐐂𐐃"};
    for (const char* Text : Wide) {
        SCOPED_TRACE(Text);
        Grid->SetCellValue(1, 1, Variant(AnsiString("i.i")));
        Grid->SetCellValue(1, 2, Variant(AnsiString(Text)));
        Grid->AutoSizeCol(1);
        EXPECT_EQ(Col(1)->Width(),
                  std::max(TextW("i.i", Grid->Font()), TextW(Text, Grid->Font())) + 7);
    }
}

TEST_F(PellworthNavInput, AutoSizeMeasuresEachCellInTheFontItIsPaintedWith) {
    Show(2, 3);
    Col(1)->SetHeading("H");
    TFont Row, Cell, Heading;
    Row.Assign(Grid->Font());
    Row.SetSize(Grid->Font()->Size() * 2);
    Cell.Assign(Grid->Font());
    Cell.SetSize(Grid->Font()->Size() * 3);
    Heading.Assign(Grid->Font());
    Heading.SetSize(Grid->Font()->Size() * 4);
    Grid->SetCellValue(1, 1, Variant(AnsiString("row font")));
    Grid->SetCellValue(1, 2, Variant(AnsiString("cell")));
    Grid->SetRowFont(1, &Row);
    Grid->SetCellFont(1, 2, &Cell);
    Grid->AutoSizeCol(1);
    EXPECT_EQ(Col(1)->Width(),
              std::max(TextW("row font", &Row), TextW("cell", &Cell)) + 7);

    // A heading that follows the grid is measured in the grid's heading font.
    Col(1)->SetHeading("a heading wider than both");
    Grid->SetHeadingFont(&Heading);
    Grid->AutoSizeCol(1);
    EXPECT_EQ(Col(1)->Width(), TextW("a heading wider than both", &Heading) + 7);
}

TEST_F(PellworthNavInput, AutoSizeTakesTheMinimumAHandlerClaims) {
    Show(2, 3);
    Col(1)->SetHeading("H");
    Grid->SetCellValue(1, 1, Variant(AnsiString("ab")));
    std::vector<int> Asked;
    Grid->OnGetCellMinimumWidth = [&](TObject* Sender, int DataCol, int DataRow, int& Min,
                                      bool& Handled) {
        EXPECT_EQ(Sender, Grid);
        EXPECT_EQ(DataCol, 1);
        EXPECT_EQ(Min, 0);
        EXPECT_FALSE(Handled);
        Asked.push_back(DataRow);
        if (DataRow == 2) {
            Min = 200;
            Handled = true;
        }
    };
    Grid->AutoSizeCol(1);
    EXPECT_EQ(Asked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Col(1)->Width(), 207);
}

TEST_F(PellworthNavInput, AutoSizeLetsAHandlersErrorThroughAndWorksAfterwards) {
    Show(2, 2);
    Col(1)->SetHeading("H");
    Col(1)->SetWidth(55);
    Grid->SetCellValue(1, 1, Variant(AnsiString("ab")));
    Grid->OnGetCellMinimumWidth = [](TObject*, int, int, int&, bool&) {
        throw Exception("no width");
    };
    EXPECT_THROW(Grid->AutoSizeCol(1), Exception);
    EXPECT_EQ(Col(1)->Width(), 55);
    Grid->OnGetCellMinimumWidth = nullptr;
    Grid->AutoSizeCol(1);
    EXPECT_EQ(Col(1)->Width(), TextW("ab", Grid->Font()) + 7);
}

TEST_F(PellworthNavInput, NextAndPrevVisibleRowSkipHiddenRows) {
    Show(2, 10);
    for (int R : {3, 4, 10}) Grid->SetRowVisible(R, false);
    struct Case { bool Next; int Row; bool Inclusive; int Expected; };
    for (const Case& C : {Case{true, 3, true, 5}, Case{true, 2, false, 5},
                          Case{true, 2, true, 2}, Case{true, 9, false, 9},
                          Case{true, 10, false, 10}, Case{false, 4, true, 2},
                          Case{false, 5, false, 2}, Case{false, 5, true, 5},
                          Case{false, 1, false, 1}}) {
        const int Got = C.Next ? Grid->NextVisibleRow(C.Row, C.Inclusive)
                               : Grid->PrevVisibleRow(C.Row, C.Inclusive);
        EXPECT_EQ(Got, C.Expected) << (C.Next ? "next " : "prev ") << C.Row << " "
                                   << C.Inclusive;
    }
    Grid->SetRowVisible(1, false);
    EXPECT_EQ(Grid->FirstVisibleRow(), 2);
}

TEST_F(PellworthNavInput, MakeDataRowVisibleScrollsOnlyWhenOutOfView) {
    Show(2, 20);
    FitRows(3);
    struct Case { int Top, DataRow, ExpectedTop; };
    for (const Case& C : {Case{5, 2, 1}, Case{10, 6, 6}, Case{5, 7, 5}, Case{5, 8, 8},
                          Case{1, 15, 15}}) {
        Grid->SetTopRow(C.Top);
        Grid->MakeDataRowVisible(C.DataRow);
        EXPECT_EQ(Grid->TopRow(), C.ExpectedTop) << C.Top << " to " << C.DataRow;
        EXPECT_EQ(Grid->GetCurrentDataRow(), C.DataRow);
    }
}

TEST_F(PellworthNavInput, SpaceTogglesTheCurrentCheckBoxCell) {
    Show(2, 3);
    Col(1)->SetControlType(ctCheck);
    // Held down, the key repeats: the box toggles once, at the press.
    struct Case {
        int Before, After, Repeats;
    };
    for (const Case& C :
         {Case{0, 1, 0}, Case{1, 0, 0}, Case{5, 0, 0}, Case{0, 1, 3}, Case{1, 0, 3}}) {
        Grid->SetCellValue(1, 2, Variant(C.Before));
        Grid->SetCurrentDataCol(1);
        Grid->SetCurrentDataRow(2);
        HoldKey(Grid->Widget(), Qt::Key_Space, C.Repeats, " ");
        EXPECT_EQ(Grid->GetCellValue(1, 2).AsInteger(), C.After)
            << C.Before << " held through " << C.Repeats << " repeats";
        EXPECT_FALSE(Grid->EditorMode());
    }
    // Space on a text cell is typed into the editor, the cell untouched.
    Grid->SetCellValue(2, 2, Variant(AnsiString("t")));
    Grid->SetCurrentDataCol(2);
    TypeKey(Grid->Widget(), Qt::Key_Space, " ");
    EXPECT_EQ(Grid->GetCellValue(2, 2).AsString(), AnsiString("t"));
}

TEST_F(PellworthNavInput, ClickTogglesACheckBoxCellWithoutSelectingARow) {
    Show(2, 4);
    Col(1)->SetControlType(ctCheck);
    Grid->SetRowSelect(true);
    Grid->SetCellValue(1, 3, Variant(0));
    Grid->SetRowSelected(2, true);
    ClickAt(Grid->Widget(), CellMid(1, 3));
    EXPECT_EQ(Grid->GetCellValue(1, 3).AsInteger(), 1);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 1);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    for (int R = 1; R <= 4; ++R) EXPECT_FALSE(Grid->GetRowSelected(R)) << R;

    // A click on a text cell with RowSelect selects that row alone.
    ClickAt(Grid->Widget(), CellMid(2, 4));
    EXPECT_EQ(Grid->GetCellValue(1, 3).AsInteger(), 1);
    for (int R = 1; R <= 4; ++R) EXPECT_EQ(Grid->GetRowSelected(R), R == 4) << R;
}

TEST_F(PellworthNavInput, CheckBoxCellsStayWhenNoEditMayStartOrTheClickMisses) {
    Show(2, 4);
    Col(1)->SetControlType(ctCheck);
    Grid->SetCellValue(1, 2, Variant(0));
    // A read-only row refuses the edit: neither space nor a click toggles.
    Grid->SetRowReadOnly(2, true);
    Grid->SetCurrentDataCol(1);
    Grid->SetCurrentDataRow(2);
    TypeKey(Grid->Widget(), Qt::Key_Space, " ");
    ClickAt(Grid->Widget(), CellMid(1, 2));
    EXPECT_EQ(Grid->GetCellValue(1, 2).AsInteger(), 0);
    Grid->SetRowReadOnly(2, false);
    // A right click and a click on the heading are no check-box input.
    SendMouse(Grid->Widget(), QEvent::MouseButtonPress, CellMid(1, 2), Qt::RightButton);
    SendMouse(Grid->Widget(), QEvent::MouseButtonRelease, CellMid(1, 2), Qt::RightButton);
    ClickAt(Grid->Widget(), CellMid(1, 0));
    EXPECT_EQ(Grid->GetCellValue(1, 2).AsInteger(), 0);
}

TEST_F(PellworthNavInput, DisplayOrderDecidesWhereRowsAreFoundAndSelected) {
    Show(2, 20);
    FitRows(3);
    // Data row 20 is shown first, data row 1 last.
    Grid->SetDisplayRownr(20, 1);
    ASSERT_EQ(Grid->GetDisplayRownr(1), 2);
    Grid->SetDisplayRownr(1, 20);
    ASSERT_EQ(Grid->GetDisplayRownr(1), 20);
    Grid->SetTopRow(20);
    const int Lowest = Grid->TopRow();
    Grid->SetTopRow(1);
    Grid->MakeDataRowVisible(1);
    EXPECT_EQ(Grid->TopRow(), Lowest);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 1);
    Grid->MakeDataRowVisible(20);
    EXPECT_EQ(Grid->TopRow(), 1);

    // Hiding data row 20 hides display row 1.
    Grid->SetRowVisible(20, false);
    EXPECT_EQ(Grid->FirstVisibleRow(), 2);

    Grid->SetRowSelect(true);
    ClickAt(Grid->Widget(), CellMid(2, Grid->TopRow() + 1));
    const int Data = Grid->GetDataRownr(Grid->TopRow() + 1);
    for (int R = 1; R <= 20; ++R) EXPECT_EQ(Grid->GetRowSelected(R), R == Data) << R;
}

TEST_F(PellworthNavInput, KeysOnAGridWithoutRowsAreIgnored) {
    Show(2, 0);
    Col(1)->SetControlType(ctCheck);
    TypeKey(Grid->Widget(), Qt::Key_Space, " ");
    TypeKey(Grid->Widget(), Qt::Key_A, "a");
    EXPECT_EQ(Grid->GetGridRowCount(), 0);
    EXPECT_FALSE(Grid->EditorMode());
}

// An input method that replaces text around the caret of the in-place
// editor (a tone mark put on the letter typed before it, as Vietnamese
// input methods do) replaces it there, as it does in an edit: the editor
// tells the input method the text around its caret, and the cell keeps
// what it then shows.
TEST_F(PellworthNavInput, AnInputMethodReplacesTextAroundTheEditorsCaret) {
    Show(1, 1);
    struct Case {
        const char* Name;
        const char* Typed;
        int Left; // caret moves back from the end
        const char* Committed;
        int Start, Length;
        const char* Cell;
    };
    const Case Cases[] = {
        {"a tone mark on the letter before", "ca", 0, "á", -1, 1, "cá"},
        {"two letters before", "xab", 0, "ÂB", -2, 2, "xÂB"},
        {"an emoji before, one character of two units", "a😀", 0, "b", -2, 2, "ab"},
        {"the letter after the caret", "ab", 2, "é", 0, 1, "éb"},
        {"taken out, nothing put in", "abc", 0, "", -1, 1, "ab"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->SetCellValue(1, 1, Variant(AnsiString()));
        Grid->SetFocus();
        Grid->SetCurrentCell(1, 1);
        TypeKey(Grid->Widget(), Qt::Key_F2);
        ASSERT_TRUE(Grid->GridControl() && Grid->GridControl()->GetVisible());
        QWidget* Editor = QApplication::focusWidget();
        ASSERT_NE(Editor, nullptr);
        TypeText(Editor, QString::fromUtf8(C.Typed));
        for (int I = 0; I < C.Left; ++I)
            TypeKey(Editor, Qt::Key_Left);
        QInputMethodEvent Replacing;
        Replacing.setCommitString(QString::fromUtf8(C.Committed), C.Start, C.Length);
        QApplication::sendEvent(Editor, &Replacing);
        TypeKey(Editor, Qt::Key_Return, "\r");
        EXPECT_EQ(VarToStr(Grid->GetCellValue(1, 1)), C.Cell);
    }
}

TEST_F(PellworthNavInput, RegisterPutsTheGridOnThePellworthPage) {
    tpellworthgrid::Register();
    tpellworthgrid::Register();
    int Found = 0;
    for (const TClassInfo* C : PaletteComponents("Pellworth"))
        Found += C->ClassName == "TPellworthGrid";
    EXPECT_EQ(Found, 1);
}

} // namespace

// The company grid on a shown form: fitting a column to its texts, scrolling
// and finding rows while some are hidden, check-box cells toggled by the
// space bar and the mouse, drop-down lists from one text, and the palette.
using namespace components;

namespace {

class CompanyGridOnForm : public PellworthGridOnForm<> {
protected:
    void SetUp() override {
        PellworthGridOnForm::SetUp();
        Form->Show();
        Grid->SetGridColCount(3);
        Grid->SetGridRowCount(20);
    }
    int TextWidth(TFont* Font, const AnsiString& Text) {
        Grid->Canvas()->Font()->Assign(Font);
        return Grid->Canvas()->TextWidth(Text);
    }
    void PressSpace() {
        QWidget* W =
            QApplication::focusWidget() ? QApplication::focusWidget() : Grid->ClientWidget();
        QKeyEvent Down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(W, &Down);
        QKeyEvent Up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(W, &Up);
    }
    void Click(int DisplayCol, int DisplayRow) {
        const TRect R = Grid->CellRect(DisplayCol, DisplayRow);
        const QPointF At((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        QWidget* W = Grid->ClientWidget();
        QMouseEvent Press(QEvent::MouseButtonPress, At, W->mapToGlobal(At), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(W, &Press);
        QMouseEvent Release(QEvent::MouseButtonRelease, At, W->mapToGlobal(At), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(W, &Release);
    }
    std::vector<int> SelectedRows() {
        std::vector<int> Rows;
        for (int r = 1; r <= Grid->GetGridRowCount(); ++r)
            if (Grid->GetRowSelected(r))
                Rows.push_back(r);
        return Rows;
    }
};

TEST_F(CompanyGridOnForm, AutoSizeMeasuresCellsInTheirPaintFontAndTheHeading) {
    Grid->GetCol(1)->SetHeading("");
    Grid->SetCellValue(1, 1, Variant(AnsiString("ab")));
    for (const char* Text : {"short\nthe much longer line", "short\r\nthe much longer line",
                             "short\rthe much longer line"}) {
        SCOPED_TRACE(Text);
        Grid->SetCellValue(1, 2, Variant(AnsiString(Text)));
        Grid->AutoSizeCol(1);
        EXPECT_EQ(Grid->GetCol(1)->Width(), TextWidth(Grid->Font(), "the much longer line") + 7);
    }

    Grid->GetCol(1)->SetButtonType(grid::btCombo);
    Grid->AutoSizeCol(1);
    EXPECT_EQ(Grid->GetCol(1)->Width(), TextWidth(Grid->Font(), "the much longer line") + 20);

    // A bold row is measured bold; a hidden row not at all.
    Grid->GetCol(1)->SetButtonType(grid::btNone);
    Grid->SetRowVisible(2, false);
    Grid->SetCellValue(1, 3, Variant(AnsiString("WWWWWWWWWW")));
    TFont Bold;
    Bold.Assign(Grid->Font());
    Bold.SetStyle(TFontStyles{TFontStyle::fsBold});
    Grid->SetRowFont(3, &Bold);
    Grid->AutoSizeCol(1);
    ASSERT_GT(TextWidth(&Bold, "WWWWWWWWWW"), TextWidth(Grid->Font(), "WWWWWWWWWW"));
    EXPECT_EQ(Grid->GetCol(1)->Width(), TextWidth(&Bold, "WWWWWWWWWW") + 7);

    // A long heading in the column's own font wins over short cells.
    Grid->GetCol(2)->SetHeading("A rather long heading\nx");
    TFont Big;
    Big.Assign(Grid->Font());
    Big.SetSize(Grid->Font()->Size() * 2);
    Grid->GetCol(2)->SetHeadingFont(&Big);
    Grid->GetCol(2)->SetHeadingParentFont(false);
    Grid->SetCellValue(2, 1, Variant(AnsiString("x")));
    Grid->AutoSizeCol(2);
    EXPECT_EQ(Grid->GetCol(2)->Width(), TextWidth(&Big, "A rather long heading") + 7);

    // A handler's minimum stands for its row's text.
    Grid->OnGetCellMinimumWidth = [](TObject*, int, int Row, int& Minimum, bool& Handled) {
        if (Row == 1) {
            Minimum = 200;
            Handled = true;
        }
    };
    Grid->AutoSizeCol(3);
    EXPECT_EQ(Grid->GetCol(3)->Width(),
              std::max(207, TextWidth(Grid->HeadingFont(), Grid->GetCol(3)->Heading()) + 7));
}

TEST_F(CompanyGridOnForm, AutoSizeColumnsLeavesHiddenAndCheckColumnsAlone) {
    for (int c = 1; c <= 3; ++c) {
        Grid->GetCol(c)->SetWidth(333);
        Grid->GetCol(c)->SetHeading("");
        Grid->SetCellValue(c, 1, Variant(AnsiString("abc")));
    }
    Grid->GetCol(2)->SetVisible(false);
    Grid->GetCol(3)->SetControlType(grid::TgxControlType::ctCheck);
    Grid->AutoSizeColumns();
    EXPECT_EQ(Grid->GetCol(1)->Width(), TextWidth(Grid->Font(), "abc") + 7);
    EXPECT_EQ(Grid->GetCol(2)->SetWidthValue(), 333);
    EXPECT_EQ(Grid->GetCol(2)->Width(), 333);
    EXPECT_EQ(Grid->GetCol(3)->Width(), 333);
}

TEST_F(CompanyGridOnForm, ScrollMovesTheTopRowWithinTheRows) {
    ShowRows(3);
    struct Case {
        int Top, Lines, Expected;
    } const Cases[] = {
        {3, -5, 1}, {3, -1, 2}, {1, -1, 1}, {3, 0, 3}, {3, 4, 7}, {15, 10, 18},
        {10, -2, 8}, {5, 0, 5}, {5, 4, 9},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << c.Top << " by " << c.Lines);
        Grid->SetTopRow(c.Top);
        ASSERT_EQ(Grid->TopRow(), c.Top);
        Grid->Scroll(c.Lines);
        EXPECT_EQ(Grid->TopRow(), c.Expected);
    }
    // At the last row a further scroll down changes nothing.
    Grid->SetTopRow(20);
    const int Last = Grid->TopRow();
    Grid->Scroll(5);
    EXPECT_EQ(Grid->TopRow(), Last);
}

TEST_F(CompanyGridOnForm, BottomRowCountsOnlyVisibleRows) {
    ShowRows(3);
    Grid->SetRowVisible(4, false);
    Grid->SetRowVisible(5, false);
    Grid->SetTopRow(3);
    EXPECT_EQ(Grid->GetBottomRow(), 7);

    Grid->SetTopRow(19);
    EXPECT_EQ(Grid->GetBottomRow(), 20);

    Grid->SetBottomRow(7);
    EXPECT_EQ(Grid->TopRow(), 3);
    Grid->SetBottomRow(20);
    EXPECT_EQ(Grid->TopRow(), 18);

    // Rows beyond the grid are no rows: the bottom stays the last row.
    Grid->SetBottomRow(25);
    EXPECT_EQ(Grid->TopRow(), 18);

    // A bottom row too near the top shows the grid from its first row.
    Grid->SetBottomRow(2);
    EXPECT_EQ(Grid->TopRow(), 1);
}

TEST_F(CompanyGridOnForm, ABottomRowAtTheEndsOfIntIsHeldToTheGrid) {
    ShowRows(3);
    Grid->SetRowVisible(4, false);
    Grid->SetBottomRow(INT_MAX);
    EXPECT_EQ(Grid->TopRow(), 18);
    EXPECT_EQ(Grid->GetBottomRow(), 20);
    Grid->SetBottomRow(INT_MIN);
    EXPECT_EQ(Grid->TopRow(), 1);
}

TEST_F(CompanyGridOnForm, VisibleRowsAreFoundAroundHiddenOnes) {
    Grid->SetGridRowCount(10);
    for (int r : {1, 2, 5, 6, 10})
        Grid->SetRowVisible(r, false);
    struct Case {
        bool Next;
        int Row;
        bool Inclusive;
        int Expected;
    } const Cases[] = {
        {true, 1, true, 3},    {true, 3, true, 3},   {true, 3, false, 4},
        {true, 4, false, 7},   {true, 9, false, 9},  {true, 10, false, 10},
        {false, 7, false, 4},  {false, 6, true, 4},  {false, 3, false, 3},
        {false, 2, true, 2},   {true, -5, true, 3},  {false, 30, true, 9},
        {true, 30, false, 30}, {false, 0, false, 0},
        // The ends of int: no row past them, and none walked to on the way.
        {true, INT_MIN, true, 3},  {true, INT_MIN, false, 3}, {true, INT_MAX, false, INT_MAX},
        {true, INT_MAX, true, INT_MAX}, {false, INT_MAX, false, 9}, {false, INT_MAX, true, 9},
        {false, INT_MIN, false, INT_MIN}, {false, INT_MIN, true, INT_MIN},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << (c.Next ? "next " : "prev ") << c.Row);
        EXPECT_EQ(c.Next ? Grid->NextVisibleRow(c.Row, c.Inclusive)
                         : Grid->PrevVisibleRow(c.Row, c.Inclusive),
                  c.Expected);
    }
    EXPECT_EQ(Grid->FirstVisibleRow(), 3);
}

TEST_F(CompanyGridOnForm, MakeDataRowVisibleScrollsAndMakesTheRowCurrent) {
    ShowRows(3);
    struct Case {
        int Top, Row, ExpectedTop;
    } const Cases[] = {
        {5, 2, 1},   // above the window within the first three rows
        {10, 6, 6},  // above the window further down
        {5, 6, 5},   // inside the window
        {5, 8, 8},   // below the window
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Row);
        Grid->SetTopRow(c.Top);
        Grid->MakeDataRowVisible(c.Row);
        EXPECT_EQ(Grid->TopRow(), c.ExpectedTop);
        EXPECT_EQ(Grid->GetCurrentDataRow(), c.Row);
    }
}

TEST_F(CompanyGridOnForm, ColListFillsTheColumnsOwnDropDown) {
    struct Case {
        const char* List;
        std::vector<AnsiString> Entries;
    } const Cases[] = {
        {"\tA\tB", {"", "A", "B"}},
        {"A\t\tB", {"A", "B"}},
        {"One", {"One"}},
        {"", {}},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.List);
        Grid->SetColList(1, c.List);
        grid::TgxCol* Col = Grid->GetCol(1);
        EXPECT_FALSE(Col->ParentCombo());
        ASSERT_NE(Col->GetCombo(), nullptr);
        auto* List = Col->GetCombo()->GetGrid();
        EXPECT_TRUE(List->StoreData());
        EXPECT_EQ(List->GetGridColCount(), 1);
        std::vector<AnsiString> Got;
        for (int r = 1; r <= List->GetGridRowCount(); ++r)
            Got.push_back(List->GetCellValue(1, r).AsString());
        EXPECT_EQ(Got, c.Entries);
    }
}

TEST_F(CompanyGridOnForm, SpaceTogglesTheCurrentCheckCell) {
    Grid->SetGridMode(grid::gmEdit);
    Grid->GetCol(2)->SetControlType(grid::TgxControlType::ctCheck);
    Grid->SetCellValue(2, 3, Variant(1));
    Grid->SetCellValue(2, 4, Variant(0));
    Grid->SetCellValue(1, 3, Variant(AnsiString("text")));
    Grid->SetFocus();
    struct Case {
        int Row;
        int Expected;
    } const Cases[] = {{3, 0}, {4, 1}, {3, 1}};
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Row);
        Grid->SetCurrentDataCol(2);
        Grid->SetCurrentDataRow(c.Row);
        PressSpace();
        EXPECT_EQ(Grid->GetCellValue(2, c.Row).AsInteger(), c.Expected);
        EXPECT_FALSE(Grid->EditorShown());
    }
    // Values stored as text compare as numbers; a word is no 0.
    struct TextCase {
        const char* Value;
        int Expected;
    } const TextCases[] = {{"0", 1}, {"1", 0}, {"7", 0}, {"yes", 0}};
    for (const TextCase& c : TextCases) {
        SCOPED_TRACE(c.Value);
        Grid->SetCellValue(2, 6, Variant(AnsiString(c.Value)));
        Grid->SetCurrentDataCol(2);
        Grid->SetCurrentDataRow(6);
        PressSpace();
        EXPECT_EQ(Grid->GetCellValue(2, 6).AsInteger(), c.Expected);
    }

    // In a text column the space is an ordinary key.
    Grid->SetCurrentDataCol(1);
    Grid->SetCurrentDataRow(3);
    PressSpace();
    EXPECT_NE(Grid->GetCellValue(1, 3).AsString(), "0");

    // A grid that may not edit leaves the box as it is.
    Grid->SetGridMode(grid::gmBrowse);
    Grid->SetCurrentDataCol(2);
    Grid->SetCurrentDataRow(4);
    PressSpace();
    EXPECT_EQ(Grid->GetCellValue(2, 4).AsInteger(), 1);

    // Without a current row the key is dropped.
    Grid->SetGridMode(grid::gmEdit);
    Grid->SetGridRowCount(0);
    PressSpace();
    EXPECT_EQ(Grid->GetGridRowCount(), 0);
}

// The box's value is read through the application's cell handler before
// it is toggled: a handler that fails is shown, and the box keeps its value
// rather than being written from a read that never happened.
TEST_F(CompanyGridOnForm, AFailingCellHandlerLeavesTheCheckCellAlone) {
    Grid->SetGridMode(grid::gmEdit);
    Grid->GetCol(2)->SetControlType(grid::TgxControlType::ctCheck);
    std::vector<AnsiString> Shown;
    Application->OnException = [&Shown](TObject*, const Exception& E) { Shown.push_back(E.Message); };
    const std::vector<std::pair<const char*, bool>> Cases = {{"space", false}, {"click", true}};
    for (const auto& [Name, ByClick] : Cases) {
        Grid->SetCellValue(2, 5, Variant(0));
        Grid->SetCurrentDataCol(2);
        Grid->SetCurrentDataRow(5);
        Grid->SetFocus();
        int Failures = 1;
        Grid->OnCellLoaded = [&Failures](TObject*, int DataCol, int, Variant&) {
            if (DataCol == 2 && Failures > 0) {
                --Failures;
                throw Exception("cell handler failed");
            }
        };
        Shown.clear();
        if (ByClick)
            Click(Grid->GetDisplayColnr(2), Grid->GetDisplayRownr(5));
        else
            PressSpace();
        Grid->OnCellLoaded = nullptr;
        EXPECT_EQ(Shown, std::vector<AnsiString>{"cell handler failed"}) << Name;
        EXPECT_EQ(Grid->GetCellValue(2, 5).AsInteger(), 0) << Name;
        EXPECT_FALSE(Grid->CellEditing()) << Name;
        // The next press toggles as ever.
        if (ByClick)
            Click(Grid->GetDisplayColnr(2), Grid->GetDisplayRownr(5));
        else
            PressSpace();
        EXPECT_EQ(Grid->GetCellValue(2, 5).AsInteger(), 1) << Name;
    }
    Application->OnException = nullptr;
}

TEST_F(CompanyGridOnForm, AutoSizeTakesTheCellsOwnFont) {
    Grid->GetCol(1)->SetHeading("");
    Grid->SetCellValue(1, 1, Variant(AnsiString("MMMM")));
    TFont Large;
    Large.Assign(Grid->Font());
    Large.SetSize(Grid->Font()->Size() * 3);
    Grid->SetCellFont(1, 1, &Large);
    Grid->AutoSizeCol(1);
    EXPECT_EQ(Grid->GetCol(1)->Width(), TextWidth(&Large, "MMMM") + 7);
}

TEST_F(CompanyGridOnForm, ClickOnACheckCellTogglesWithoutSelectingTheRow) {
    Grid->SetGridMode(grid::gmEdit);
    Grid->SetRowSelect(true);
    Grid->GetCol(2)->SetControlType(grid::TgxControlType::ctCheck);
    Grid->SetCellValue(2, 5, Variant(0));
    Grid->SetRowSelected(2, true);

    Click(Grid->GetDisplayColnr(2), Grid->GetDisplayRownr(5));
    EXPECT_EQ(Grid->GetCellValue(2, 5).AsInteger(), 1);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 5);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 2);
    EXPECT_TRUE(SelectedRows().empty());

    // A click on another cell selects just its row.
    Grid->SetRowSelected(9, true);
    Click(Grid->GetDisplayColnr(1), Grid->GetDisplayRownr(4));
    EXPECT_EQ(SelectedRows(), std::vector<int>{4});
    EXPECT_EQ(Grid->GetCellValue(2, 5).AsInteger(), 1);

    // A grid that may not edit still makes the box current and clears the
    // selection, but leaves the value.
    Grid->SetGridMode(grid::gmBrowse);
    Click(Grid->GetDisplayColnr(2), Grid->GetDisplayRownr(7));
    EXPECT_EQ(Grid->GetCellValue(2, 7).AsString(), "");
    EXPECT_EQ(Grid->GetCurrentDataRow(), 7);
    EXPECT_TRUE(SelectedRows().empty());
}

// A column that does not exist is refused like every grid operation on one,
// and left alone quietly when the grid reports no invalid operations.
TEST_F(CompanyGridOnForm, ColumnsThatDoNotExistAreRefused) {
    for (const int Col : {0, 4, -1}) {
        SCOPED_TRACE(Col);
        EXPECT_THROW(Grid->AutoSizeCol(Col), grid::EInvalidGridOperation);
        EXPECT_THROW(Grid->SetColList(Col, "A\tB"), grid::EInvalidGridOperation);
    }
    Grid->SetReportInvalidOps(false);
    for (const int Col : {0, 4, -1}) {
        SCOPED_TRACE(Col);
        EXPECT_NO_THROW(Grid->AutoSizeCol(Col));
        EXPECT_NO_THROW(Grid->SetColList(Col, "A\tB"));
    }
}

// When the grid cannot leave the cell being edited, a click on a check box
// elsewhere toggles nothing: least of all the cell that stays current.
TEST_F(CompanyGridOnForm, AClickThatCannotMoveTheCurrentCellTogglesNothing) {
    Grid->SetGridMode(grid::gmEdit);
    Grid->GetCol(2)->SetControlType(grid::TgxControlType::ctCheck);
    Grid->SetCellValue(1, 3, Variant(AnsiString("kept")));
    Grid->SetCellValue(2, 5, Variant(0));
    Grid->OnEndCellEdit = [](TObject*, int, int, bool& Cancel) { Cancel = true; };
    Grid->SetFocus();
    Grid->SetCurrentDataCol(1);
    Grid->SetCurrentDataRow(3);
    ASSERT_TRUE(Grid->Edit());

    Click(Grid->GetDisplayColnr(2), Grid->GetDisplayRownr(5));
    EXPECT_EQ(Grid->GetCurrentDataCol(), 1);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    EXPECT_EQ(Grid->GetCellValue(1, 3).AsString(), "kept");
    EXPECT_EQ(Grid->GetCellValue(2, 5).AsInteger(), 0);
}

} // namespace
