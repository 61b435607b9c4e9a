// The company grid shown in a window (offscreen): auto-size measured on its
// canvas, scrolling and paging over hidden rows, and mouse clicks.
#include "PellworthCellPixels.h"
#include "components/PellworthGrid.h"
#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/InplaceControl.h"
#include "grid/model/PropDefaults.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "platform/rtl/FloatFormat.h"
#include "PellworthGridFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include <algorithm>
#include <map>
#include <string>

using namespace components;

namespace {

// Exposes the grid's MouseDown so the fixture can press a button directly, and inherits every
// constructor of TPellworthGrid unchanged.
class ClickableGrid : public TPellworthGrid {
public:
    using TPellworthGrid::MouseDown;
    using TPellworthGrid::TPellworthGrid;
};

// Fixture with a three-column, twenty-row grid on a shown form; the helpers measure text and click
// cells on that live grid.
class PellworthWindowTest : public PellworthGridOnForm<ClickableGrid> {
protected:
    // The base SetUp runs first because it creates Form and Grid, and the form is shown so the
    // grid has a window and a canvas to measure and paint on.
    void SetUp() override {
        PellworthGridOnForm::SetUp();
        Form->Show();
        Grid->SetGridColCount(3);
        Grid->SetGridRowCount(20);
    }
    // Assigns the grid's font to its canvas before measuring, so expected widths are taken in the
    // grid's font rather than whatever font the canvas last held.
    int TextWidth(const AnsiString& Text) {
        Grid->Canvas()->Font()->Assign(Grid->Font());
        return Grid->Canvas()->TextWidth(Text);
    }
    // Presses the left button with no shift state at the centre of the cell's rectangle; a rect
    // from (10,20) to (74,38) gives the point (42,29).
    void Click(int DisplayCol, int DisplayRow) {
        const TRect R = Grid->CellRect(DisplayCol, DisplayRow);
        Grid->MouseDown(mbLeft, {}, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
};

TEST_F(PellworthWindowTest, AutoSizeTakesTheWidestLineAndTheHeading) {
    Grid->SetCellValue(1, 1, Variant(AnsiString("ab")));
    Grid->SetCellValue(1, 2, Variant(AnsiString("short\nthe much longer line")));
    Grid->AutoSizeCol(1);
    // Row 2 holds two lines, so the expected width follows its longer second line, not the whole
    // string and not the narrower "ab" of row 1.
    EXPECT_EQ(Grid->GetCol(1)->Width(), TextWidth("the much longer line") + 7);

    // A hidden row is not measured; a combo button takes 13 more.
    Grid->SetRowVisible(2, false);
    Grid->GetCol(1)->SetButtonType(grid::btCombo);
    Grid->AutoSizeCol(1);
    // The canvas still carries the grid's font from TextWidth above; with row 2 hidden, the width
    // is the larger of row 1 plus the button and the heading.
    const int Heading = Grid->Canvas()->TextWidth(Grid->GetCol(1)->Heading());
    EXPECT_EQ(Grid->GetCol(1)->Width(), std::max(TextWidth("ab") + 7 + 13, Heading + 7));

    // A handler's minimum replaces the measurement of its row.
    Grid->OnGetCellMinimumWidth = [](TObject*, int, int Row, int& Minimum, bool& Handled) {
        // Only row 1 takes the handler's minimum, so the expected width is 200 plus the same 7 as
        // the measured cases, 207.
        if (Row == 1) {
            Minimum = 200;
            Handled = true;
        }
    };
    // The button is removed first so its 13 is not added on top of the handler's minimum.
    Grid->GetCol(1)->SetButtonType(grid::btNone);
    Grid->AutoSizeCol(1);
    EXPECT_EQ(Grid->GetCol(1)->Width(), 207);

    // Check-box and hidden columns are left alone by AutoSizeColumns.
    Grid->GetCol(2)->SetControlType(grid::ctCheck);
    Grid->GetCol(2)->SetWidth(33);
    Grid->GetCol(3)->SetVisible(false);
    // Recorded before AutoSizeColumns so the hidden column can be checked as untouched afterwards.
    const int Hidden = Grid->GetCol(3)->Width();
    Grid->AutoSizeColumns();
    EXPECT_EQ(Grid->GetCol(2)->Width(), 33);
    EXPECT_EQ(Grid->GetCol(3)->Width(), Hidden);
}

TEST_F(PellworthWindowTest, ScrollingStopsAtTheEnds) {
    ShowRows(3);
    Grid->SetTopRow(3);
    // From top row 3, a count of -5 would reach -2; the top stops at row 1.
    Grid->Scroll(-5);
    EXPECT_EQ(Grid->TopRow(), 1);
    // From row 1, a count of 2 lands exactly on row 3, so no clamping is involved.
    Grid->Scroll(2);
    EXPECT_EQ(Grid->TopRow(), 3);
    Grid->Scroll(0);
    EXPECT_EQ(Grid->TopRow(), 3);
    // The farthest a count can ask for, either way.
    Grid->Scroll(INT_MIN);
    EXPECT_EQ(Grid->TopRow(), 1);
    Grid->Scroll(INT_MAX);
    // Only a lower bound is checked, because the last possible top row depends on how many rows
    // fit the window.
    EXPECT_GE(Grid->TopRow(), 3);
    Grid->Scroll(INT_MIN);
    EXPECT_EQ(Grid->TopRow(), 1);
}

TEST_F(PellworthWindowTest, TheBottomRowCountsHiddenRowsItWalksOver) {
    ShowRows(3);
    Grid->SetRowVisible(4, false);
    Grid->SetRowVisible(5, false);
    Grid->SetTopRow(3);
    ASSERT_EQ(Grid->TopRow(), 3);
    // From top row 3 the three shown rows are 3, 6 and 7, with hidden rows 4 and 5 walked over, so
    // the bottom is 7 rather than 5.
    EXPECT_EQ(Grid->GetBottomRow(), 7);
    // Setting the bottom to the row that is already the bottom leaves the top where it was.
    Grid->SetBottomRow(7);
    EXPECT_EQ(Grid->TopRow(), 3);
}

TEST_F(PellworthWindowTest, MakingADataRowVisibleScrollsOnlyWhenItIsOutOfView) {
    ShowRows(3);
    Grid->SetTopRow(10);
    // Row 2 lies within the first window of rows, so the top goes to row 1 rather than to row 2,
    // and the current row follows to data row 2.
    Grid->MakeDataRowVisible(2);
    EXPECT_EQ(Grid->TopRow(), 1) << "within the first window rows: to the top";
    EXPECT_EQ(Grid->GetDataRow(Grid->Row()), 2);
    // Row 3 is already in view with top row 1, so nothing scrolls.
    Grid->MakeDataRowVisible(3);
    EXPECT_EQ(Grid->TopRow(), 1);
    // Row 12 lies below the view and becomes the top; row 8 then lies above it and becomes the top
    // in turn.
    Grid->MakeDataRowVisible(12);
    EXPECT_EQ(Grid->TopRow(), 12);
    Grid->MakeDataRowVisible(8);
    EXPECT_EQ(Grid->TopRow(), 8);
}

TEST_F(PellworthWindowTest, AClickSelectsTheRowUnlessItHitsACheckBox) {
    Grid->SetRowSelect(true);
    // With row select on, clicking any cell of a row selects that row, and the next click moves
    // the selection.
    Click(2, 3);
    EXPECT_TRUE(Grid->GetRowSelected(3));
    Click(2, 5);
    EXPECT_FALSE(Grid->GetRowSelected(3));
    EXPECT_TRUE(Grid->GetRowSelected(5));

    // A check-box cell becomes current and no row is selected; in a grid
    // that may not edit the box stays as it is.
    Grid->GetCol(1)->SetControlType(grid::ctCheck);
    Grid->SetCellValue(1, 4, Variant(0));
    Grid->SetGridMode(grid::gmBrowse);
    Click(1, 4);
    EXPECT_FALSE(Grid->GetRowSelected(5));
    EXPECT_FALSE(Grid->GetRowSelected(4));
    EXPECT_EQ(Grid->Row(), 4);
    EXPECT_EQ(Grid->Col(), 1);
    // In browse mode the click made the cell current but left its value at 0.
    EXPECT_EQ(VarToStr(Grid->GetCellValue(1, 4)), "0");

    // Where cells may be edited, each click toggles it.
    Grid->SetGridMode(grid::gmEdit);
    // Row 2 starts at 1, so the toggle is checked in both directions: row 4 goes 0 to 1 to 0, row
    // 2 goes 1 to 0.
    Grid->SetCellValue(1, 2, Variant(1));
    Click(1, 4);
    EXPECT_EQ(VarToStr(Grid->GetCellValue(1, 4)), "1");
    Click(1, 2);
    Click(1, 4);
    EXPECT_EQ(VarToStr(Grid->GetCellValue(1, 4)), "0");
    EXPECT_EQ(VarToStr(Grid->GetCellValue(1, 2)), "0");
    EXPECT_FALSE(Grid->GetRowSelected(4));
    // Toggling by a click leaves no editor open.
    EXPECT_FALSE(Grid->CellEditing());
}

TEST_F(PellworthWindowTest, ASortedGridIsPaintedInItsNewOrder) {
    Grid->SetGridRowCount(3);
    Grid->SetCellValue(1, 1, Variant(9));
    Grid->SetCellValue(1, 2, Variant(10));
    Grid->SetCellValue(1, 3, Variant(100));
    // Keyed by display row, so the map shows the order in which rows were painted.
    std::map<int, std::string> Painted; // display row -> text of column 1
    Grid->OnDrawCellText = [&](TObject*, AnsiString& Text, grid::TgxDrawData& Data, bool) {
        if (Data.DataCol == 1) Painted[Data.DisplayRow] = Text;
    };
    // Repaint is checked straight away, while after Sort and Unsort the painting is only seen
    // after ProcessMessages.
    Grid->Repaint();
    EXPECT_EQ(Painted[1], "9");

    Painted.clear();
    const int Col = 1;
    // The expected order is that of text: "10" before "100" before "9", comparing character by
    // character.
    Grid->Sort(&Col, 1, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(Painted, (std::map<int, std::string>{{1, "10"}, {2, "100"}, {3, "9"}}));

    Painted.clear();
    // Unsort brings back the order in which the values were entered.
    Grid->Unsort();
    Application->ProcessMessages();
    EXPECT_EQ(Painted, (std::map<int, std::string>{{1, "9"}, {2, "10"}, {3, "100"}}));
}

TEST_F(PellworthWindowTest, TheEditorStaysOverItsRowWhenASortMovesIt) {
    Grid->SetGridRowCount(3);
    for (int R = 1; R <= 3; ++R)
        Grid->SetCellValue(1, R, Variant(IntToStr(R)));
    Grid->SetGridMode(grid::gmEdit);
    // With the editor always shown, it exists once a cell is current; ProcessMessages lets it be
    // placed over that cell.
    Grid->SetAlwaysShowEditor(true);
    Grid->SetFocus();
    Grid->SetCurrentCell(1, 1);
    Application->ProcessMessages();
    const auto EditorTop = [&] { return Grid->GridControl()->GetTop(); };
    ASSERT_TRUE(Grid->GridControl() && Grid->GridControl()->GetVisible());
    // The offset is measured rather than assumed, so the test only requires that the editor keeps
    // its place relative to its cell.
    const int Offset = EditorTop() - Grid->CellRect(1, 1).Top;

    const int Col = 1;
    // In this sort the row holding "1" ends at display row 3, and the current row follows it
    // there.
    Grid->Sort(&Col, 1, 1, 0);
    Application->ProcessMessages();
    EXPECT_EQ(Grid->Row(), 3);
    ASSERT_TRUE(Grid->GridControl()->GetVisible());
    EXPECT_EQ(EditorTop() - Grid->CellRect(1, 3).Top, Offset);
}

TEST_F(PellworthWindowTest, ADateCellShowsOnlyDatesTheCalendarHas) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    const struct {
        double Date;
        const char* Shown;
    } Cases[] = {
        {2958465.0, "12/31/9999"},
        {2958466.0, ""}, // 1 January 10000
        {Inf, ""},
        {-Inf, ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {-693594.0, ""}, // the day before 1 January 0001
    };
    // Rows count from 1, so each case lands in its own data row.
    int Row = 0;
    for (const auto& C : Cases)
        Grid->SetCellValue(1, ++Row, Variant(TDateTime(C.Date)));
    std::map<int, AnsiString> Drawn;
    Grid->OnDrawCellText = [&](TObject*, AnsiString& Text, grid::TgxDrawData& Data, bool) {
        // Keyed by data row, unlike the sort test, so each drawn text matches its case.
        if (Data.DataCol == 1) Drawn[Data.DataRow] = Text;
    };
    const QImage Picture = GridPicture(*Grid);
    Row = 0;
    for (const auto& C : Cases) {
        ++Row;
        EXPECT_EQ(Drawn[Row], C.Shown) << C.Date;
        // A cell that draws no text must leave no ink pixels, and a shown date must leave some.
        EXPECT_EQ(CellPixels(*Grid, *Form, Picture, 1, Row, InkPixel) > 0, *C.Shown != '\0')
            << C.Date;
    }
}

} // namespace

// Characters typed into the company grid arrive byte by byte: a list-only
// column searches on the whole character, and none of its bytes toggles a
// check box as a space does.
TEST_F(PellworthWindowTest, TypedCharactersAreTakenWholeByTheListAndTheCheckBoxes) {
    // The form is made active so typed keys reach the focused control.
    ShowActive(*Form);
    Grid->SetGridMode(grid::gmEdit);
    Grid->GetCol(1)->SetControlType(grid::ctCheck);
    Grid->SetCellValue(1, 2, Variant(0));
    // Two, three and four bytes.
    const AnsiString E = "\xC3\xA9"; // é
    const AnsiString Euro = "\xE2\x82\xAC";
    const AnsiString Face = "\xF0\x9F\x98\x80";
    // The tab-separated list has three items beginning with multi-byte characters, and two of them
    // share the first character é.
    Grid->SetColList(2, ("apple\tzebra\t" + E + "clair\t" + E + "t" + E + "\t" + Euro + "uro\t" +
                         Face + " smile")
                            .c_str());
    Grid->GetCol(2)->SetButtonType(grid::btCombo);
    Grid->GetCol(2)->SetDropDownStyle(grid::ddDropDownList);
    Grid->GetCol(2)->GetCombo()->SetAutoSearch(grid::asTop);
    Grid->SetFocus();
    // Typed into the current cell's in-place control.
    const auto Type = [this](const AnsiString& Text) {
        TypeKey(Grid->GridControl()->GetHandle()->Widget(), 0, QString::fromStdString(Text));
        QApplication::processEvents();
    };
    Grid->SetCurrentCell(2, 3);
    struct Step {
        AnsiString Typed;
        AnsiString Cell;
    };
    // A second é is expected to move from the é item chosen first to the other item starting with
    // é.
    for (const Step& S : {Step{E, E + "clair"}, Step{E, E + "t" + E}, Step{Euro, Euro + "uro"},
                          Step{Face, Face + " smile"}}) {
        Type(S.Typed);
        EXPECT_EQ(VarToStr(Grid->CurrentCell()->GetValue()), S.Cell) << S.Typed;
    }

    Grid->SetCurrentCell(1, 2);
    // A check-box cell takes its keys in the grid's own window.
    ASSERT_TRUE(Grid->Focused());
    // Each typed character has two, three or four bytes, and none of them is a plain space.
    for (const char* Typed : {"\xC2\xA0", "\xE3\x80\x80", "\xF0\x9F\x98\x80"})
        TypeKey(Grid->Widget(), 0, QString::fromUtf8(Typed));
    EXPECT_EQ(VarToStr(Grid->GetCellValue(1, 2)), "0");
    // A real space toggles 0 to 1, which shows the cell does take keys and the values above stayed
    // put for another reason.
    TypeKey(Grid->Widget(), Qt::Key_Space, " ");
    QApplication::processEvents();
    EXPECT_EQ(VarToStr(Grid->GetCellValue(1, 2)), "1");
}
