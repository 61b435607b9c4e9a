// Which level's value of a cell attribute is in force: the cell's own,
// then column and row in DrawOverlap order, then the grid's.
#include "GridModelFixture.h"
#include "grid/model/Columns.h"
#include "ShownGridFixture.h"
#include "grid/model/Combo.h"
#include "grid/model/GridTypes.h"
#include "platform/gui/Colors.h"
#include "platform/rtl/Exceptions.h"
#include <functional>
#include <string>
#include <QApplication>
#include <set>
#include <utility>
#include "ShownGridPixels.h"
#include "grid/model/GxGrid.h"

using namespace grid;

namespace {

// Five data columns and six data rows. Data numbers start at 1, and number 0 on either axis is the
// heading row or the row-bar column; the assertions on index 0 below depend on this.
class GridAttributes : public GridModelTest {
protected:
    void SetUp() override {
        GridModelTest::SetUp();
        Grid->SetGridColCount(5);
        Grid->SetGridRowCount(6);
    }
    // Passes the column number as a Variant. The later fixtures pass a plain int.
    TgxCol* Col(int N) { return Grid->GetCol(Variant(N)); }
};

} // namespace

// The row says combo with a drop-down list style, and column 2 says normal with no style.
// Whichever level is on top supplies both the button and the style, so the style is never taken
// from the level that lost.
TEST_F(GridAttributes, ButtonAndStyleComeFromOneLevel) {
    // A combo button makes the grid check its combo, which a base grid
    // cannot make: it says so, as for a column, and the button stays.
    EXPECT_THROW(Grid->SetRowButtonType(4, btCombo), EInvalidGridOperation);
    EXPECT_EQ(Grid->GetRowButtonType(4), btCombo);
    Grid->SetRowDropDownStyle(4, ddDropDownList);
    Col(2)->SetButtonType(btNormal);
    TgxDropDownStyle Style = ddDropDown;

    Grid->SetDrawOverlap(doDrawRowOnTop);
    // Style is only written here; the value it held before the call plays no part in the answer.
    EXPECT_EQ(Grid->GiveCellButton(2, 4, Style), btCombo);
    EXPECT_EQ(Style, ddDropDownList);

    Grid->SetDrawOverlap(doDrawColOnTop);
    EXPECT_EQ(Grid->GiveCellButton(2, 4, Style), btNormal);
    // Column 2 set no style, so the answer falls back to ddDropDown. The ddDropDownList from the
    // previous call is not carried over.
    EXPECT_EQ(Style, ddDropDown);

    // Outside the data area and with nothing set there is no button.
    EXPECT_EQ(Grid->GiveCellButton(0, 4, Style), btNone);
    // Neither column 3 nor row 2 has a button, and no cell or grid level supplies one.
    EXPECT_EQ(Grid->GiveCellButton(3, 2, Style), btNone);
    // A read-only cell keeps its button while ReadOnlyButton is on.
    Grid->SetCellReadOnly(2, 4, roOn);
    // The grid's ReadOnlyButton is left at its starting value, so column 2's btNormal survives the
    // roOn flag.
    EXPECT_EQ(Grid->GiveCellButton(2, 4, Style), btNormal);
}

// A cell flag of roOff makes (2,3) editable inside read-only column 2. A flag of roOn locks (4,3)
// in an editable column. Cells left at roDefault follow their column: (2,4) is locked and (4,4) is
// editable.
TEST_F(GridAttributes, CellReadOnlyFlagOverridesColumnAndRow) {
    Col(2)->SetReadOnly(true);
    Grid->SetCellReadOnly(2, 3, roOff);
    Grid->SetCellReadOnly(4, 3, roOn);
    EXPECT_TRUE(Grid->CanEditCell(2, 3));
    EXPECT_FALSE(Grid->CanEditCell(2, 4));
    EXPECT_FALSE(Grid->CanEditCell(4, 3));
    EXPECT_TRUE(Grid->CanEditCell(4, 4));
    // Row 5 has no cell flag, so its read-only setting decides cell (4,5), and the two questions
    // give opposite answers.
    Grid->SetRowReadOnly(5, true);
    EXPECT_FALSE(Grid->CanEditCell(4, 5));
    EXPECT_TRUE(Grid->CellIsReadOnly(4, 5));
    // Outside the data area nothing is read-only.
    EXPECT_FALSE(Grid->CellIsReadOnly(0, 5));
    // Row 7 lies past the six data rows.
    EXPECT_FALSE(Grid->CellIsReadOnly(4, 7));
    // A hidden column's cells cannot be edited, even when marked editable.
    Col(2)->SetVisible(false);
    // CanEditCol turns false as well, so the column's visibility counts before the roOff flag set
    // earlier on (2,3).
    EXPECT_FALSE(Grid->CanEditCell(2, 3));
    EXPECT_FALSE(Grid->CanEditCol(2));
}

// With nothing set at any level, horizontal alignment resolves to htaLeft and vertical to vtaTop.
// Neither question ever returns a Default value.
TEST_F(GridAttributes, AlignmentsNeverAnswerDefault) {
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 2), htaLeft);
    EXPECT_EQ(Grid->GiveCellVertAlignment(2, 2), vtaTop);
    // The column's older alignment counts before the grid's.
    Col(3)->SetAlignment(taRightJustify);
    Col(3)->SetHorzAlignment(htaDefault);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(3, 2), htaRight);
    EXPECT_EQ(Grid->GiveCellAlignment(3, 2), taRightJustify);
    // Cell, then column and row in overlap order.
    Grid->SetRowHorzAlignment(2, htaCenter);
    // Row 2's htaCenter beats column 3's taRightJustify only because the row is drawn on top. The
    // cell's own htaLeft then beats both.
    Grid->SetDrawOverlap(doDrawRowOnTop);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(3, 2), htaCenter);
    Grid->SetCellHorzAlignment(3, 2, htaLeft);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(3, 2), htaLeft);
    Grid->SetRowVertAlignment(4, vtaBottom);
    // Column 1 has no vertical alignment, so row 4's vtaBottom is the first level that says
    // something.
    EXPECT_EQ(Grid->GiveCellVertAlignment(1, 4), vtaBottom);
    // Headings follow the column's heading settings, then the grid's.
    Col(1)->SetHeadingHorzAlignment(htaCenter);
    // Column 2 has no heading alignment of its own, so its heading falls through to the grid,
    // which resolves to htaLeft.
    EXPECT_EQ(Grid->GiveCellHorzAlignment(1, 0), htaCenter);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 0), htaLeft);
}

// GiveCellMaskName returns whether any level names a mask. Column 2 wins while columns are on top;
// row 2's name wins once rows are. The row-bar column 0 never has a mask.
TEST_F(GridAttributes, MaskNameAndRaisedLook) {
    AnsiString Name;
    EXPECT_FALSE(Grid->GiveCellMaskName(2, 2, Name));
    Col(2)->SetMaskName("Phone");
    Grid->SetRowMaskName(2, "Zip");
    EXPECT_TRUE(Grid->GiveCellMaskName(2, 2, Name));
    EXPECT_EQ(Name, "Phone");
    Grid->SetDrawOverlap(doDrawRowOnTop);
    // The return value is ignored here; only the name chosen by overlap is checked.
    Grid->GiveCellMaskName(2, 2, Name);
    EXPECT_EQ(Name, "Zip");
    EXPECT_FALSE(Grid->GiveCellMaskName(0, 2, Name));

    // Any level that says raised makes the cell raised; headings follow Heading3D.
    EXPECT_FALSE(Grid->GiveCell3D(3, 3));
    Grid->SetRowIs3D(3, true);
    EXPECT_TRUE(Grid->GiveCell3D(3, 3));
    Grid->SetCellIs3D(4, 4, true);
    EXPECT_TRUE(Grid->GiveCell3D(4, 4));
    EXPECT_EQ(Grid->GiveCell3D(4, 0), Grid->Heading3D());
}

// The second argument of GetNextCol and GetPrevCol is the one that meets read-only columns; the
// third is false in every call here. Found holds the column reached even when the call returns
// false.
TEST_F(GridAttributes, NextAndPreviousColumnSearches) {
    int Found = 0;
    // From the last column there is nothing more; the walk ends beyond it.
    EXPECT_FALSE(Grid->GetNextCol(5, false, false, Found));
    EXPECT_GT(Found, 5);
    EXPECT_TRUE(Grid->GetNextCol(2, false, false, Found));
    EXPECT_EQ(Found, 3);

    // With the grid's SkipReadOnly off, the forward walk still stops on a
    // read-only column; the backward walk only does when not asked to skip.
    Col(3)->SetReadOnly(true);
    Grid->SetSkipReadOnly(false);
    EXPECT_TRUE(Grid->GetNextCol(2, true, false, Found));
    EXPECT_EQ(Found, 3);
    EXPECT_TRUE(Grid->GetPrevCol(4, true, false, Found));
    EXPECT_EQ(Found, 2);
    Grid->SetSkipReadOnly(true);
    EXPECT_TRUE(Grid->GetNextCol(2, true, false, Found));
    EXPECT_EQ(Found, 4);

    // Hidden columns and rows are passed over.
    Col(4)->SetVisible(false);
    // Column 4 is now hidden as well as read-only, so the plain walk from 3 jumps to 5.
    EXPECT_TRUE(Grid->GetNextCol(3, false, false, Found));
    EXPECT_EQ(Found, 5);
    Grid->SetRowVisible(2, false);
    EXPECT_TRUE(Grid->GetNextRow(1, false, false, Found));
    EXPECT_EQ(Found, 3);
    // Hiding column 4 and row 2 leaves the outer bounds unchanged: columns 1 to 5, with row 6 as
    // the last row.
    EXPECT_EQ(Grid->RightMostCol(false, false), 5);
    EXPECT_EQ(Grid->LeftMostCol(false, false), 1);
    EXPECT_EQ(Grid->BottomMostRow(false, false), 6);
}

// ScaleRows takes a multiplier and a divisor. 2/2 is a factor of 1, and 3/2 turns 14 into 21.
TEST_F(GridAttributes, SettingsScaleCheckValuesAndHeadingStyle) {
    // Scaling by 1 changes nothing; by 3/2 the default height 14 becomes 21.
    const int Before = Grid->DefaultRowHeight();
    Grid->ScaleRows(2, 2, TScalingFlags{sfHeight});
    EXPECT_EQ(Grid->DefaultRowHeight(), Before);
    // The baseline is checked only after the no-op scale, so the check also shows that scaling by
    // 1 left the starting height intact.
    ASSERT_EQ(Before, 14);
    Grid->ScaleRows(3, 2, TScalingFlags{sfHeight});
    EXPECT_EQ(Grid->DefaultRowHeight(), 21);

    // The Checked and Unchecked parts are required and the Grayed part is optional. The one-part
    // "Yes" is rejected with the message shown, and the earlier "Yes|No" stays in place.
    Grid->SetCheckBoxValues("Yes|No");
    EXPECT_EQ(GridError([&] { Grid->SetCheckBoxValues("Yes"); }),
              "Grid1: Invalid CheckBoxValues. CheckBoxValues have the format "
              "'Checked|Unchecked|Grayed'. The Grayed value is optional");
    EXPECT_EQ(Grid->CheckBoxValues(), "Yes|No");

    // HTMLFont gathers the grid's font name, size and weight and the heading height into one
    // inline style attribute. The test checks each piece on its own so the exact font family does
    // not matter.
    Grid->Font()->SetSize(8);
    Grid->Font()->SetStyle(TFontStyles{fsBold});
    Grid->SetHeadingHeight(15);
    const AnsiString Style = Grid->HTMLFont();
    // rfind with position 0 is the starts-with test: it can only find the text at the very start.
    EXPECT_EQ(Style.rfind(" style=\"font-family: '", 0), 0u) << Style;
    EXPECT_NE(Style.find("font-size: 8;"), AnsiString::npos) << Style;
    EXPECT_NE(Style.find("font-weight: BOLD;"), AnsiString::npos) << Style;
    EXPECT_NE(Style.find("height: 15px;\""), AnsiString::npos) << Style;
}

// HeadingAlignment and HeadingHorzAlignment mirror each other. taRightJustify maps to htaRight and
// taCenter to htaCenter. taLeftJustify maps to htaDefault, so a left-justified heading falls
// through to the grid's htaCenter.
TEST_F(GridAttributes, HeadingAlignmentKeepsTheOlderSettingInStep) {
    Grid->SetHorzAlignment(htaCenter);
    // A left-justified heading follows the grid's alignment.
    Grid->SetHeadingAlignment(taRightJustify);
    EXPECT_EQ(Grid->HeadingHorzAlignment(), htaRight);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 0), htaRight);
    Grid->SetHeadingAlignment(taLeftJustify);
    EXPECT_EQ(Grid->HeadingHorzAlignment(), htaDefault);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 0), htaCenter);
    Grid->SetHeadingHorzAlignment(htaCenter);
    EXPECT_EQ(Grid->HeadingAlignment(), taCenter);
    // Data cells take the grid's alignments last.
    Grid->SetVertAlignment(vtaBottom);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 2), htaCenter);
    EXPECT_EQ(Grid->GiveCellVertAlignment(2, 2), vtaBottom);
    Grid->SetHeadingVertAlignment(vtaCenter);
    EXPECT_EQ(Grid->GiveCellVertAlignment(2, 0), vtaCenter);
    Grid->SetHeadingWordWrap(uiOn);
    EXPECT_EQ(Grid->GiveHeadingWordWrap(2), uiOn);
}

// Column 2 is made a check-box column with its own values and mask. Each CurCell question then
// answers for the current cell (2,3) the same way the cell form would.
TEST_F(GridAttributes, CurrentCellQuestionsAndTheBoundsTestedControlType) {
    Col(2)->SetControlType(ctCheck);
    Col(2)->SetCheckBoxValues("On|Off");
    Col(2)->SetMaskName("Digits");
    Grid->SetCurrentCell(2, 3);
    EXPECT_EQ(Grid->CurCellControlType(), ctCheck);
    EXPECT_EQ(Grid->CurCellMaskName(), "Digits");
    EXPECT_EQ(Grid->CurCellCheckBoxValues(), "On|Off");
    EXPECT_FALSE(Grid->CurCellReadOnly());
    Grid->SetCellReadOnly(2, 3, roOn);
    EXPECT_TRUE(Grid->CurCellReadOnly());
    EXPECT_FALSE(Grid->CurCellSelected());

    // ActiveControlType takes the row as a Variant and checks both indexes against the grid. The
    // heading row 0 is in range but is not a data cell, so it answers ctNone without an error.
    EXPECT_EQ(Grid->ActiveControlType(2, Variant(4)), ctCheck);
    EXPECT_EQ(Grid->ActiveControlType(2, Variant(0)), ctNone); // the heading row is no data cell
    EXPECT_EQ(GridError([&] { Grid->ActiveControlType(9, Variant(1)); }),
              "Grid1: Column index 9 out of range");
    EXPECT_EQ(GridError([&] { Grid->ActiveControlType(1, Variant(7)); }),
              "Grid1: Row index 7 out of range");
    // With reporting off, the same bad column gives ctNone instead of an error.
    Grid->SetReportInvalidOps(false);
    EXPECT_EQ(Grid->ActiveControlType(9, Variant(1)), ctNone);
}

// Width and font are scaled by 3/2 at each level that owns a value. Column 2's width 40 becomes
// 60, column 3's own font size 10 becomes 15, and cell (4,4)'s font size 8 becomes 12.
TEST_F(GridAttributes, ScalingWidthsAndTheFontsOfEveryLevel) {
    Col(2)->SetWidth(40);
    Col(3)->SetParentFont(false);
    Col(3)->GetFont()->SetSize(10);
    Grid->SetCellFont(4, 4, Grid->Font());
    Grid->GetCellFont(4, 4)->SetSize(8);
    // Column 2 may have no font object while it follows the grid's font, so the size is read
    // null-safely, with 0 standing for no font.
    const int ColFontBefore = Col(2)->GetFont() ? Col(2)->GetFont()->Size() : 0;
    Grid->ScaleCols(3, 2, TScalingFlags{sfWidth, sfFont});
    Grid->ScaleCells(3, 2, TScalingFlags{sfFont});
    EXPECT_EQ(Col(2)->Width(), 60);
    EXPECT_EQ(Grid->DefaultColWidth(), 96);
    EXPECT_EQ(Col(3)->GetFont()->Size(), 15);
    EXPECT_EQ(Grid->GetCellFont(4, 4)->Size(), 12);
    // A column that follows the grid's font keeps it as it is.
    EXPECT_EQ(Col(2)->GetFont() ? Col(2)->GetFont()->Size() : 0, ColFontBefore);
    // Without the font flag fonts stay.
    Grid->ScaleCells(2, 1, TScalingFlags{sfWidth});
    EXPECT_EQ(Grid->GetCellFont(4, 4)->Size(), 12);

    Grid->SetAutoScale(true);
    EXPECT_TRUE(Grid->GetAutoScale());
}

// Which value of a cell attribute is in force: the cell's own, its row's and
// column's in the grid's overlap order, then the grid's; and what the
// grid-level look setters repaint.
namespace {

using namespace grid;

// Notes every cell its paint draws (display numbers, the same as the data
// numbers of a grid nobody reordered).
class TLoggedGrid : public TgxGrid {
public:
    using TgxGrid::TgxGrid;
    // Records each cell only while Log points at a set, then draws it as the base grid would.
    void DoDrawCell(int DisplayCol, int DisplayRow, bool Selected, const TRect& Rect) override {
        if (Log) Log->emplace(DisplayCol, DisplayRow);
        TgxGrid::DoDrawCell(DisplayCol, DisplayRow, Selected, Rect);
    }
    // Not owned. PaintedBy points it at a local set and resets it before that set goes out of
    // scope.
    std::set<std::pair<int, int>>* Log = nullptr;
};

// Builds its own form and a TLoggedGrid in place of the fixture's usual grid, so every paint of
// Grid reaches the log. The grid has five columns and eight rows.
class CellAttributes : public ShownGridFixture {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 600, 400);
        Logged = new TLoggedGrid(Form);
        Grid = Logged;
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 400, 300);
        Form->Show();
        Grid->SetGridColCount(5);
        Grid->SetGridRowCount(8);
    }
    TgxCol* Col(int DataCol) { return Grid->GetCol(Variant(DataCol)); }
    // Runs pending events and then the grid's Update, so that paint work from earlier steps is
    // finished before logging starts.
    void Settle() {
        QApplication::processEvents();
        Grid->Update();
    }
    // The cells painted by a step that follows a quiet, fully painted grid.
    std::set<std::pair<int, int>> PaintedBy(const std::function<void()>& Step) {
        // The first Settle empties whatever was pending, so only cells the Step itself invalidates
        // are painted while the log is on. The second Settle makes those cells paint.
        Settle();
        std::set<std::pair<int, int>> Cells;
        Logged->Log = &Cells;
        Step();
        Settle();
        Logged->Log = nullptr;
        return Cells;
    }
    TLoggedGrid* Logged = nullptr;
};

// Row 3 and column 2 each get a font of their own. While columns are on top (the starting overlap)
// the column's font wins; once rows are on top, the row's font wins. The cell's own font beats
// both.
TEST_F(CellAttributes, FontsAreTakenFromTheFirstLevelThatHasItsOwn) {
    EXPECT_EQ(Grid->GiveCellFont(2, 3), Grid->Font());
    Grid->SetRowParentFont(3, false);
    Col(2)->SetParentFont(false);
    EXPECT_EQ(Grid->GiveCellFont(2, 3), Col(2)->GetFont());
    Grid->SetDrawOverlap(doDrawRowOnTop);
    EXPECT_EQ(Grid->GiveCellFont(2, 3), Grid->GetRowFont(3));
    Grid->SetCellParentFont(2, 3, false);
    EXPECT_EQ(Grid->GiveCellFont(2, 3), Grid->GetCellFont(2, 3));
    // Headings: the column's own heading font, else the grid's.
    EXPECT_EQ(Grid->GiveCellFont(1, 0), Grid->HeadingFont());
    EXPECT_EQ(Grid->GiveCellFont(0, 3), Grid->HeadingFont());
    Col(1)->SetHeadingParentFont(false);
    EXPECT_EQ(Grid->GiveHeadingFont(1), Col(1)->GetHeadingFont());
    EXPECT_EQ(Grid->GiveCellFont(1, 0), Col(1)->GetHeadingFont());
}

// Word wrap answers uiDefault when no level sets it, unlike the alignments. The grid's uiOff then
// applies, and row 2's uiOn beats it.
TEST_F(CellAttributes, WordWrapAndAlignmentsResolve) {
    EXPECT_EQ(Grid->GiveCellWordWrap(2, 2), uiDefault);
    Grid->SetWordWrap(uiOff);
    EXPECT_EQ(Grid->GiveCellWordWrap(2, 2), uiOff);
    Grid->SetRowWordWrap(2, uiOn);
    EXPECT_EQ(Grid->GiveCellWordWrap(2, 2), uiOn);
    // Heading cells: the column's heading value, else the grid's.
    Grid->SetHeadingWordWrap(uiOn);
    EXPECT_EQ(Grid->GiveHeadingWordWrap(2), uiOn);
    EXPECT_EQ(Grid->GiveCellWordWrap(3, 0), uiOn);
    EXPECT_EQ(Grid->GiveCellWordWrap(0, 4), uiOn);
    Col(2)->SetHeadingWordWrap(uiOff);
    Grid->SetWordWrap(uiOn);
    EXPECT_EQ(Grid->GiveCellWordWrap(2, 0), uiOff);

    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 2), htaLeft);
    EXPECT_EQ(Grid->GiveCellAlignment(2, 2), taLeftJustify);
    Col(2)->SetAlignment(taRightJustify);
    Col(2)->SetHorzAlignment(htaDefault);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 2), htaRight);
    EXPECT_EQ(Grid->GiveCellAlignment(2, 2), taRightJustify);
    // Row 2's htaCenter wins here while columns are still on top, because column 2's new-style
    // alignment is htaDefault. The older taRightJustify is consulted only after the row.
    Grid->SetRowHorzAlignment(2, htaCenter);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 2), htaCenter);
    EXPECT_EQ(Grid->GiveCellAlignment(2, 2), taCenter);
    Grid->SetHorzAlignment(htaRight);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(3, 3), htaRight);
    // The column's older alignment comes before the grid's.
    Col(3)->SetAlignment(taCenter);
    Col(3)->SetHorzAlignment(htaDefault);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(3, 3), htaCenter);
    // Setting the column back to taLeftJustify counts as saying nothing, so (3,3) drops to the
    // grid's htaRight.
    Col(3)->SetAlignment(taLeftJustify);
    Col(3)->SetHorzAlignment(htaDefault);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(3, 3), htaRight);
    // Headings: the column's, then the grid's heading value, then the grid's.
    EXPECT_EQ(Grid->GiveCellHorzAlignment(3, 0), htaRight);
    Grid->SetHeadingHorzAlignment(htaCenter);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(3, 0), htaCenter);

    EXPECT_EQ(Grid->GiveCellVertAlignment(2, 2), vtaTop);
    EXPECT_EQ(Grid->GiveCellVertAlignment(2, 0), vtaTop);
    Grid->SetVertAlignment(vtaBottom);
    EXPECT_EQ(Grid->GiveCellVertAlignment(2, 2), vtaBottom);
    EXPECT_EQ(Grid->GiveCellVertAlignment(2, 0), vtaBottom);
    Grid->SetHeadingVertAlignment(vtaCenter);
    EXPECT_EQ(Grid->GiveHeadingVertAlignment(2), vtaCenter);
    // Column 2's own vtaTop beats the grid's vtaBottom for the data cell.
    Col(2)->SetVertAlignment(vtaTop);
    EXPECT_EQ(Grid->GiveCellVertAlignment(2, 2), vtaTop);
}

// The mapping runs both ways: htaRight and taRightJustify, htaCenter and taCenter, htaDefault and
// taLeftJustify. Setting either property updates the other.
TEST_F(CellAttributes, HeadingAlignmentLeftFollowsTheGrid) {
    Grid->SetHeadingAlignment(taRightJustify);
    EXPECT_EQ(Grid->HeadingHorzAlignment(), htaRight);
    Grid->SetHeadingAlignment(taLeftJustify);
    EXPECT_EQ(Grid->HeadingHorzAlignment(), htaDefault);
    // The heading's own value is htaDefault, so the heading cell takes the grid's htaCenter.
    Grid->SetHorzAlignment(htaCenter);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 0), htaCenter);
    Grid->SetHeadingHorzAlignment(htaRight);
    EXPECT_EQ(Grid->HeadingAlignment(), taRightJustify);
    Grid->SetHeadingHorzAlignment(htaCenter);
    EXPECT_EQ(Grid->HeadingAlignment(), taCenter);
    Grid->SetHeadingHorzAlignment(htaDefault);
    EXPECT_EQ(Grid->HeadingAlignment(), taLeftJustify);
}

// This grid is a full TgxGrid, so a combo row is accepted here, where the base model grid above
// raised an error. Row 3 offers a combo with a list style, and column 2 offers a normal button
// with no style.
TEST_F(CellAttributes, ButtonAndStyleComeFromOneLevel) {
    Grid->SetRowButtonType(3, btCombo);
    Grid->SetRowDropDownStyle(3, ddDropDownList);
    Col(2)->SetButtonType(btNormal);
    TgxDropDownStyle Style = ddDropDownList;
    EXPECT_EQ(Grid->GiveCellButton(2, 3, Style), btNormal);
    EXPECT_EQ(Style, ddDropDown);
    Grid->SetDrawOverlap(doDrawRowOnTop);
    EXPECT_EQ(Grid->GiveCellButton(2, 3, Style), btCombo);
    EXPECT_EQ(Style, ddDropDownList);
    EXPECT_EQ(Grid->GiveCellButtonType(2, 3), btCombo);
    EXPECT_EQ(Grid->GiveCellDropDownStyle(2, 3), ddDropDownList);
    // Nothing set anywhere; headings and cells past the grid have none.
    EXPECT_EQ(Grid->GiveCellButton(1, 1, Style), btNone);
    EXPECT_EQ(Style, ddDropDown);
    EXPECT_EQ(Grid->GiveCellButton(2, 0, Style), btNone);
    // Row 9 is past the eight data rows, so there is no button and no error.
    EXPECT_EQ(Grid->GiveCellButton(2, 9, Style), btNone);
    // A read-only cell keeps its button only while ReadOnlyButton is on.
    Grid->SetCellReadOnly(2, 3, roOn);
    EXPECT_EQ(Grid->GiveCellButton(2, 3, Style), btCombo);
    Grid->SetReadOnlyButton(false);
    EXPECT_EQ(Grid->GiveCellButton(2, 3, Style), btNone);
    EXPECT_EQ(Style, ddDropDown);
}

// Name is cleared to an empty string when no level has a mask, so a stale value never survives a
// false answer.
TEST_F(CellAttributes, MaskControlTypeAndPictureOptions) {
    AnsiString Name = "x";
    EXPECT_FALSE(Grid->GiveCellMaskName(2, 2, Name));
    EXPECT_EQ(Name, "");
    Col(2)->SetMaskName("ColMask");
    Grid->SetRowMaskName(2, "RowMask");
    EXPECT_TRUE(Grid->GiveCellMaskName(2, 2, Name));
    EXPECT_EQ(Name, "ColMask");
    Grid->SetDrawOverlap(doDrawRowOnTop);
    Grid->GiveCellMaskName(2, 2, Name);
    EXPECT_EQ(Name, "RowMask");
    // Row 9 is out of range, so the call returns false.
    EXPECT_FALSE(Grid->GiveCellMaskName(2, 9, Name));

    // Data cells default to ctText. The heading row, the row-bar column and column 6 (past the
    // five columns) answer ctNone.
    EXPECT_EQ(Grid->GiveCellControlType(2, 2), ctText);
    EXPECT_EQ(Grid->GiveCellControlType(2, 0), ctNone);
    EXPECT_EQ(Grid->GiveCellControlType(0, 2), ctNone);
    EXPECT_EQ(Grid->GiveCellControlType(6, 2), ctNone);
    // Overlap is still rows on top from the mask part above, so row 4's ctPicture wins at first.
    Col(3)->SetControlType(ctCheck);
    Grid->SetRowControlType(4, ctPicture);
    EXPECT_EQ(Grid->GiveCellControlType(3, 4), ctPicture);
    Grid->SetDrawOverlap(doDrawColOnTop);
    EXPECT_EQ(Grid->GiveCellControlType(3, 4), ctCheck);

    // Overlap is columns on top, so column 2's dopOff beats row 2's dopOn. The cell's own setting
    // later decides KeepAspectRatio at (2,2).
    EXPECT_EQ(Grid->GiveCellStretchPicture(2, 2), dopDefault);
    Col(2)->SetStretchPicture(dopOff);
    Grid->SetRowPicture(2, 1, dopOn);
    EXPECT_EQ(Grid->GiveCellStretchPicture(2, 2), dopOff);
    Grid->SetCellPicture(2, 2, 4, dopOn);
    EXPECT_EQ(Grid->GiveCellKeepAspectRatio(2, 2), dopOn);
    Col(2)->SetKeepAspectRatio(dopOff);
    // Heading cells always answer dopDefault, whatever column 2 sets.
    EXPECT_EQ(Grid->GiveCellKeepAspectRatio(2, 0), dopDefault);
}

// Each level offers its own list only when it has a combo button and has ParentCombo turned off.
// GetCombo and GetRowCombo must then return a list, which the ASSERTs check.
TEST_F(CellAttributes, ComboIsOfferedByTheLevelThatHasOne) {
    Col(2)->SetButtonType(btCombo);
    Col(2)->SetParentCombo(false);
    Grid->SetRowButtonType(3, btCombo);
    Grid->SetRowParentCombo(3, false);
    TgxCombo* ColCombo = Col(2)->GetCombo();
    TgxCombo* RowCombo = Grid->GetRowCombo(3);
    ASSERT_NE(ColCombo, nullptr);
    ASSERT_NE(RowCombo, nullptr);
    EXPECT_EQ(Grid->GiveCellCombo(2, 3), ColCombo);
    // ActiveCombo, the bounds-tested form, gives the same answer as GiveCellCombo for an in-range
    // cell.
    EXPECT_EQ(Grid->ActiveCombo(2, Variant(3)), ColCombo);
    Grid->SetDrawOverlap(doDrawRowOnTop);
    EXPECT_EQ(Grid->GiveCellCombo(2, 3), RowCombo);
    // A column using the grid's list does not offer its own.
    Grid->SetDrawOverlap(doDrawColOnTop);
    Col(2)->SetParentCombo(true);
    // With column 2 back on the grid's list, row 3's own list is the only one offered, even while
    // columns are on top.
    EXPECT_EQ(Grid->GiveCellCombo(2, 3), RowCombo);
    EXPECT_EQ(Grid->GiveCellCombo(2, 9), nullptr);
    EXPECT_EQ(Grid->GiveCellCombo(1, 1), nullptr);
    // In design mode a combo column answers for its cells even while it
    // uses the grid's list.
    Grid->SetInDesignMode(true);
    EXPECT_EQ(Grid->GiveCellCombo(2, 3), nullptr);
    Grid->SetInDesignMode(false);
}

// Column 2 and row 3 are read-only. Each case first sets the cell's own flag and then checks both
// questions. A later case on the same cell overwrites the earlier flag, so the cases must stay in
// this order.
TEST_F(CellAttributes, EditabilityOfColumnsRowsAndCells) {
    Col(2)->SetReadOnly(true);
    Grid->SetRowReadOnly(3, true);
    EXPECT_FALSE(Grid->CanEditCol(2));
    EXPECT_TRUE(Grid->CanEditCol(3));
    EXPECT_FALSE(Grid->CanEditRow(3));
    struct Case {
        int Col, Row;
        TgxReadOnly Own;
        bool Editable;
    };
    for (const Case C : {Case{2, 2, roDefault, false}, Case{2, 2, roOff, true},
                         Case{1, 3, roDefault, false}, Case{1, 3, roOff, true},
                         Case{1, 1, roOn, false}, Case{4, 4, roDefault, true}}) {
        Grid->SetCellReadOnly(C.Col, C.Row, C.Own);
        EXPECT_EQ(Grid->CanEditCell(C.Col, C.Row), C.Editable) << C.Col << "," << C.Row;
        EXPECT_EQ(Grid->CellIsReadOnly(C.Col, C.Row), !C.Editable) << C.Col << "," << C.Row;
    }
    // Row 9 is past the eight rows.
    EXPECT_FALSE(Grid->CellIsReadOnly(2, 9));
    // A hidden column or row is never editable.
    Grid->SetCellReadOnly(4, 5, roOff);
    Col(4)->SetVisible(false);
    EXPECT_FALSE(Grid->CanEditCell(4, 5));
    EXPECT_FALSE(Grid->CanEditCol(4));
    Grid->SetRowVisible(6, false);
    EXPECT_FALSE(Grid->CanEditRow(6));
    EXPECT_FALSE(Grid->CanEditCell(1, 6));
    // In design mode a stored-data grid edits every visible cell.
    Grid->SetStoreData(true);
    Grid->SetInDesignMode(true);
    Grid->SetCellReadOnly(1, 1, roOn);
    EXPECT_TRUE(Grid->CanEditCell(1, 1));
    EXPECT_TRUE(Grid->CanEditCell(2, 3));
    EXPECT_FALSE(Grid->CanEditCell(4, 5));
    Grid->SetInDesignMode(false);
}

// Both bounds-tested forms must reject each bad index, including 0 and negative values.
// ADD_FAILURE fires only when the call returns normally. The message is matched as a substring, so
// the grid's name prefix does not matter.
TEST_F(CellAttributes, BoundsTestedFormsCheckTheirIndexes) {
    Col(2)->SetControlType(ctCheck);
    EXPECT_EQ(Grid->ActiveControlType(2, Variant(3)), ctCheck);
    EXPECT_EQ(Grid->ActiveControlType(2, Variant(0)), ctNone);
    struct Case {
        int Col, Row;
        const char* Message;
    };
    for (const Case C : {Case{0, 1, "Column index 0 out of range"},
                         Case{6, 1, "Column index 6 out of range"},
                         Case{1, 9, "Row index 9 out of range"},
                         Case{1, -1, "Row index -1 out of range"}}) {
        try {
            Grid->ActiveControlType(C.Col, Variant(C.Row));
            ADD_FAILURE() << "no error for " << C.Col << "," << C.Row;
        } catch (const Exception& E) {
            EXPECT_NE(std::string(E.what()).find(C.Message), std::string::npos)
                << E.what();
        }
        try {
            Grid->ActiveCombo(C.Col, Variant(C.Row));
            ADD_FAILURE() << "no error for " << C.Col << "," << C.Row;
        } catch (const Exception& E) {
            EXPECT_NE(std::string(E.what()).find(C.Message), std::string::npos)
                << E.what();
        }
    }
    // With reporting off, a bad column or row gives the empty answer instead of an error.
    Grid->SetReportInvalidOps(false);
    EXPECT_EQ(Grid->ActiveControlType(6, Variant(1)), ctNone);
    EXPECT_EQ(Grid->ActiveCombo(1, Variant(9)), nullptr);
}

// The test records which display rows or columns each setter repaints. Heading setters repaint
// only row 0. The row-bar alignment repaints only column 0. The grid-wide alignments reach row 0,
// the first data row and the last data row 8, which stands for the whole grid.
TEST_F(CellAttributes, LookSettersRepaintWhatTheyChange) {
    const auto RowsOf = [](const std::set<std::pair<int, int>>& Cells) {
        std::set<int> R;
        for (const auto& C : Cells) R.insert(C.second);
        return R;
    };
    const auto ColsOf = [](const std::set<std::pair<int, int>>& Cells) {
        std::set<int> R;
        for (const auto& C : Cells) R.insert(C.first);
        return R;
    };
    EXPECT_EQ(RowsOf(PaintedBy([&] { Grid->SetHeadingButton(hbButton); })), std::set<int>{0});
    EXPECT_EQ(RowsOf(PaintedBy([&] { Grid->SetHeadingAlignment(taCenter); })), std::set<int>{0});
    EXPECT_EQ(RowsOf(PaintedBy([&] { Grid->SetHeadingHorzAlignment(htaRight); })),
              std::set<int>{0});
    EXPECT_EQ(RowsOf(PaintedBy([&] { Grid->SetHeadingVertAlignment(vtaBottom); })),
              std::set<int>{0});
    EXPECT_EQ(RowsOf(PaintedBy([&] { Grid->SetHeadingWordWrap(uiOn); })), std::set<int>{0});
    // The row bar is switched on outside PaintedBy, so its own repaint is not counted against the
    // alignment setter.
    Grid->SetRowBarOn(true);
    EXPECT_EQ(ColsOf(PaintedBy([&] { Grid->SetRowBarAlignment(vtaCenter); })), std::set<int>{0});
    const std::set<int> AllRows = RowsOf(PaintedBy([&] { Grid->SetHorzAlignment(htaCenter); }));
    EXPECT_TRUE(AllRows.count(0) && AllRows.count(1) && AllRows.count(8));
    const std::set<int> AllRows2 = RowsOf(PaintedBy([&] { Grid->SetVertAlignment(vtaCenter); }));
    EXPECT_TRUE(AllRows2.count(0) && AllRows2.count(1) && AllRows2.count(8));
    // Unchanged values repaint nothing.
    EXPECT_TRUE(PaintedBy([&] { Grid->SetHeadingWordWrap(uiOn); }).empty());
    EXPECT_TRUE(PaintedBy([&] { Grid->SetHorzAlignment(htaCenter); }).empty());
    EXPECT_TRUE(PaintedBy([&] { Grid->SetRowBarAlignment(vtaCenter); }).empty());
    // With headings off the heading setters have nothing to repaint.
    Grid->SetHeadingOn(false);
    EXPECT_TRUE(PaintedBy([&] { Grid->SetHeadingVertAlignment(vtaTop); }).empty());
}

// Column 2 gets its own heading font. Changing the size of the grid's heading font directly turns
// HeadingParentFont off and repaints the heading row.
TEST_F(CellAttributes, HeadingFontChangePartsTheGridFromItsParent) {
    Col(2)->SetHeadingParentFont(false);
    EXPECT_TRUE(Grid->HeadingParentFont());
    const auto Cells = PaintedBy([&] { Grid->HeadingFont()->SetSize(15); });
    EXPECT_FALSE(Grid->HeadingParentFont());
    std::set<int> Rows;
    for (const auto& C : Cells) Rows.insert(C.second);
    EXPECT_TRUE(Rows.count(0));
    // The grid's own heading font changed; the heading font of the column
    // follows it when it kept the grid's look.
    EXPECT_EQ(Grid->GiveHeadingFont(1)->Size(), 15);
    // Column 3 kept the grid's heading font, so it returns the grid's object itself, not a copy.
    EXPECT_EQ(Grid->GiveHeadingFont(3), Grid->HeadingFont());
    EXPECT_EQ(Grid->GiveCellFont(3, 0)->Size(), 15);
}

} // namespace

// Which value of a cell attribute is in force when the cell, its row, its
// column and the grid each may say something.
using namespace grid;

namespace {

// Shows a grid through the fixture's ShowGrid(6, 8). Col passes the column number as a plain int.
class CellAttributeLevels : public ShownGridFixture {
protected:
    void SetUp() override { ShowGrid(6, 8); }
    TgxCol* Col(int C) { return Grid->GetCol(C); }
};

TEST_F(CellAttributeLevels, Alignments) {
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 2), htaLeft);
    EXPECT_EQ(Grid->GiveCellVertAlignment(2, 2), vtaTop);
    Col(2)->SetAlignment(taRightJustify);
    Col(2)->SetHorzAlignment(htaDefault);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 2), htaRight);
    EXPECT_EQ(Grid->GiveCellAlignment(2, 2), taRightJustify);
    Grid->SetRowHorzAlignment(3, htaCenter);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 3), htaCenter);
    // Column 4 and row 4 say nothing horizontally, so (4,4) takes the grid's htaCenter. Row 4's
    // vtaCenter later beats the grid's vtaBottom.
    Grid->SetHorzAlignment(htaCenter);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(4, 4), htaCenter);
    Grid->SetVertAlignment(vtaBottom);
    EXPECT_EQ(Grid->GiveCellVertAlignment(4, 4), vtaBottom);
    Grid->SetRowVertAlignment(4, vtaCenter);
    EXPECT_EQ(Grid->GiveCellVertAlignment(4, 4), vtaCenter);
    // Headings follow the grid's alignment when their own say nothing.
    EXPECT_EQ(Grid->GiveHeadingHorzAlignment(4), htaCenter);
    EXPECT_EQ(Grid->GiveHeadingVertAlignment(4), vtaBottom);
    Grid->SetHeadingAlignment(taRightJustify);
    EXPECT_EQ(Grid->GiveHeadingHorzAlignment(4), htaRight);
    // taLeftJustify counts as nothing said, so the heading returns to the grid's htaCenter.
    Grid->SetHeadingAlignment(taLeftJustify);
    EXPECT_EQ(Grid->GiveHeadingHorzAlignment(4), htaCenter);
    Grid->SetHeadingHorzAlignment(htaRight);
    EXPECT_EQ(Grid->HeadingAlignment(), taRightJustify);
    // The column's own heading value beats the grid's heading value htaRight.
    Col(4)->SetHeadingHorzAlignment(htaLeft);
    EXPECT_EQ(Grid->GiveHeadingHorzAlignment(4), htaLeft);
}

// An empty answer resets Style to ddDropDown even when it was passed in as ddDropDownList.
TEST_F(CellAttributeLevels, ButtonsAndStyles) {
    TgxDropDownStyle Style = ddDropDownList;
    EXPECT_EQ(Grid->GiveCellButton(2, 2, Style), btNone);
    EXPECT_EQ(Style, ddDropDown);
    Grid->SetRowButtonType(3, btCombo);
    Grid->SetRowDropDownStyle(3, ddDropDownList);
    Col(2)->SetButtonType(btNormal);
    EXPECT_EQ(Grid->GiveCellButton(2, 3, Style), btNormal);
    EXPECT_EQ(Style, ddDropDown);
    Grid->SetDrawOverlap(doDrawRowOnTop);
    EXPECT_EQ(Grid->GiveCellButton(2, 3, Style), btCombo);
    EXPECT_EQ(Style, ddDropDownList);
    EXPECT_EQ(Grid->GiveCellDropDownStyle(2, 3), ddDropDownList);
    // Read-only cells keep their button only while the grid allows it.
    Grid->SetCellReadOnly(2, 3, roOn);
    EXPECT_EQ(Grid->GiveCellButtonType(2, 3), btCombo);
    Grid->SetReadOnlyButton(false);
    EXPECT_EQ(Grid->GiveCellButtonType(2, 3), btNone);
    // No button for heading cells or outside the grid.
    EXPECT_EQ(Grid->GiveCellButtonType(2, 0), btNone);
    // Column 9 is out of range for this grid, so it gets no button instead of an error.
    EXPECT_EQ(Grid->GiveCellButtonType(9, 3), btNone);
}

TEST_F(CellAttributeLevels, ControlTypeMaskAndPictures) {
    EXPECT_EQ(Grid->GiveCellControlType(2, 2), ctText);
    EXPECT_EQ(Grid->GiveCellControlType(2, 0), ctNone);
    EXPECT_EQ(Grid->GiveCellControlType(0, 2), ctNone);
    EXPECT_EQ(Grid->GiveCellControlType(9, 2), ctNone);
    // Columns are on top at the start, so column 2's ctPicture beats row 2's ctCheck until the
    // overlap is switched.
    Grid->SetRowControlType(2, ctCheck);
    Col(2)->SetControlType(ctPicture);
    EXPECT_EQ(Grid->GiveCellControlType(2, 2), ctPicture);
    Grid->SetDrawOverlap(doDrawRowOnTop);
    EXPECT_EQ(Grid->GiveCellControlType(2, 2), ctCheck);
    AnsiString Name = "x";
    EXPECT_FALSE(Grid->GiveCellMaskName(2, 2, Name));
    EXPECT_EQ(Name, "");
    Col(2)->SetMaskName("Digits");
    EXPECT_TRUE(Grid->GiveCellMaskName(2, 2, Name));
    EXPECT_EQ(Name, "Digits");
    EXPECT_FALSE(Grid->GiveCellMaskName(2, 0, Name));
    EXPECT_EQ(Grid->GiveCellStretchPicture(2, 2), dopDefault);
    Col(2)->SetStretchPicture(dopOff);
    EXPECT_EQ(Grid->GiveCellStretchPicture(2, 2), dopOff);
    EXPECT_EQ(Grid->GiveCellStretchPicture(2, 0), dopDefault);
    Grid->SetCellPicture(2, 2, 4, dopOn);
    EXPECT_EQ(Grid->GiveCellKeepAspectRatio(2, 2), dopOn);
}

TEST_F(CellAttributeLevels, WordWrapAndFonts) {
    EXPECT_EQ(Grid->GiveCellWordWrap(2, 2), uiDefault);
    Grid->SetWordWrap(uiOn);
    EXPECT_EQ(Grid->GiveCellWordWrap(2, 2), uiOn);
    Grid->SetRowWordWrap(2, uiOff);
    EXPECT_EQ(Grid->GiveCellWordWrap(2, 2), uiOff);
    Col(3)->SetHeadingWordWrap(uiOn);
    EXPECT_EQ(Grid->GiveHeadingWordWrap(3), uiOn);
    // Column 2 has no heading wrap of its own, so it answers the same grid-level value as column
    // 0.
    EXPECT_EQ(Grid->GiveHeadingWordWrap(2), Grid->GiveHeadingWordWrap(0));
    EXPECT_EQ(Grid->GiveCellFont(2, 2), Grid->Font());
    EXPECT_EQ(Grid->GiveCellFont(2, 0), Grid->HeadingFont());
    Col(2)->SetParentFont(false);
    EXPECT_EQ(Grid->GiveCellFont(2, 2), Col(2)->GetFont());
}

// Cell flags override the column: roOff opens (2,3) in read-only column 2, and roOn locks (3,3) in
// an editable column.
TEST_F(CellAttributeLevels, Editability) {
    Col(2)->SetReadOnly(true);
    Grid->SetCellReadOnly(2, 3, roOff);
    EXPECT_TRUE(Grid->CanEditCell(2, 3));
    EXPECT_FALSE(Grid->CanEditCell(2, 4));
    EXPECT_TRUE(Grid->CellIsReadOnly(2, 4));
    Grid->SetCellReadOnly(3, 3, roOn);
    EXPECT_FALSE(Grid->CanEditCell(3, 3));
    EXPECT_TRUE(Grid->CanEditCell(3, 4));
    EXPECT_FALSE(Grid->CanEditCol(2));
    EXPECT_TRUE(Grid->CanEditCol(3));
    Grid->SetRowReadOnly(5, true);
    EXPECT_FALSE(Grid->CanEditRow(5));
    EXPECT_FALSE(Grid->CanEditCell(3, 5));
    Col(4)->SetVisible(false);
    EXPECT_FALSE(Grid->CanEditCol(4));
    // Hidden column 4 stays locked even though its cell is marked roOff.
    Grid->SetCellReadOnly(4, 3, roOff);
    EXPECT_FALSE(Grid->CanEditCell(4, 3));
    // An out-of-range column and a heading cell are both reported as not read-only.
    EXPECT_FALSE(Grid->CellIsReadOnly(9, 3));
    EXPECT_FALSE(Grid->CellIsReadOnly(2, 0));
}

// A column's own check-box values beat the grid's. Column 3 sets none, so it keeps "Y|N".
TEST_F(CellAttributeLevels, CheckBoxValuesAndBoundsTestedForms) {
    Grid->SetCheckBoxValues("Y|N");
    EXPECT_EQ(Grid->GiveCellCheckBoxValues(2, 1), "Y|N");
    Col(2)->SetCheckBoxValues("1|0");
    EXPECT_EQ(Grid->GiveCellCheckBoxValues(2, 1), "1|0");
    EXPECT_EQ(Grid->GiveCellCheckBoxValues(3, 1), "Y|N");
    // With reporting off, an out-of-range column or row gives ctNone, and valid indexes still
    // answer normally. Turning reporting back on makes the same bad column raise
    // EInvalidGridOperation.
    Grid->SetReportInvalidOps(false);
    EXPECT_EQ(Grid->ActiveControlType(9, Variant(1)), ctNone);
    EXPECT_EQ(Grid->ActiveControlType(2, Variant(99)), ctNone);
    EXPECT_EQ(Grid->ActiveControlType(2, Variant(1)), ctText);
    Grid->SetReportInvalidOps(true);
    EXPECT_THROW(Grid->ActiveControlType(9, Variant(1)), EInvalidGridOperation);
}

TEST_F(CellAttributeLevels, ComboComesFromTheOfferingLevel) {
    Col(2)->SetButtonType(btCombo);
    Col(2)->SetParentCombo(false);
    Grid->SetRowButtonType(3, btCombo);
    Grid->SetRowParentCombo(3, false);
    TgxCombo* ColCombo = Col(2)->GetCombo();
    TgxCombo* RowCombo = Grid->GetRowCombo(3);
    ASSERT_NE(ColCombo, nullptr);
    ASSERT_NE(RowCombo, nullptr);
    // The column's list covers every row of column 2, and the row's list covers every column of
    // row 3. Where they cross, the overlap decides. (4,4) lies on neither, and headings never get
    // a list.
    EXPECT_EQ(Grid->GiveCellCombo(2, 3), ColCombo);
    EXPECT_EQ(Grid->GiveCellCombo(4, 3), RowCombo);
    EXPECT_EQ(Grid->GiveCellCombo(2, 4), ColCombo);
    EXPECT_EQ(Grid->GiveCellCombo(4, 4), nullptr);
    EXPECT_EQ(Grid->GiveCellCombo(2, 0), nullptr);
    Grid->SetDrawOverlap(doDrawRowOnTop);
    EXPECT_EQ(Grid->GiveCellCombo(2, 3), RowCombo);
    Grid->SetReportInvalidOps(false);
    EXPECT_EQ(Grid->ActiveCombo(2, Variant(3)), RowCombo);
    EXPECT_EQ(Grid->ActiveCombo(9, Variant(3)), nullptr);
}

} // namespace

// Which attribute value is in force for a cell: the cell, its row and its
// column in DrawOverlap order, then the grid; and the grid-level setters
// that repaint what the answers change.
using namespace grid;

namespace {

// Builds a TgxGrid named "Grid1" in place of the base model grid, so combo buttons are accepted
// and error messages start with "Grid1:". The grid has five columns and six rows.
class AttrResolve : public GridModelTest {
protected:
    void SetUp() override {
        EnsureQtApplication();
        // The published grid: it can make the drop-down lists a level offers.
        Grid = std::make_unique<TgxGrid>(nullptr);
        Grid->SetName("Grid1");
        Grid->SetGridColCount(5);
        Grid->SetGridRowCount(6);
    }
    TgxCol* Col(int C) { return Grid->GetCol(C); }
};

// Every case sets all four levels again, so a case cannot leak into the next one. The button face
// replaces the grid's colour only when the cell is drawn 3-D and that colour is clWindow or
// clNone; a yellow grid stays yellow. A row colour counts even while columns are on top if the
// column has none, and the cell's colour beats both overlap orders.
TEST_F(AttrResolve, ColourFollowsLevelsOverlapAndThreeD) {
    struct Case {
        const char* Name;
        TColor GridColor, ColColor, RowColor, CellColor;
        TgxDrawOverlap Overlap;
        bool Is3D;
        TColor Want;
    };
    const Case Cases[] = {
        {"nothing set", clWindow, clNone, clNone, clNone, doDrawColOnTop, false, clWindow},
        {"nothing set, 3-D", clWindow, clNone, clNone, clNone, doDrawColOnTop, true, clBtnFace},
        {"yellow grid", clYellow, clNone, clNone, clNone, doDrawColOnTop, false, clYellow},
        {"yellow grid, 3-D", clYellow, clNone, clNone, clNone, doDrawColOnTop, true, clYellow},
        {"grid none", clNone, clNone, clNone, clNone, doDrawColOnTop, false, clNone},
        {"grid none, 3-D", clNone, clNone, clNone, clNone, doDrawColOnTop, true, clBtnFace},
        {"column first", clWindow, clRed, clBlue, clNone, doDrawColOnTop, false, clRed},
        {"row first", clWindow, clRed, clBlue, clNone, doDrawRowOnTop, false, clBlue},
        {"row only, column first", clWindow, clNone, clBlue, clNone, doDrawColOnTop, false, clBlue},
        {"cell wins, column first", clWindow, clRed, clBlue, clGreen, doDrawColOnTop, true, clGreen},
        {"cell wins, row first", clWindow, clRed, clBlue, clGreen, doDrawRowOnTop, true, clGreen},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->SetColor(C.GridColor);
        Grid->SetDrawOverlap(C.Overlap);
        Col(3)->SetColor(C.ColColor);
        Grid->SetRowColor(4, C.RowColor);
        Grid->SetCellColor(3, 4, C.CellColor);
        // The 3-D flag comes from the case, not from the grid's settings, so the colour rule is
        // tested apart from the raised rule.
        EXPECT_EQ(Grid->GiveCellColor(3, 4, C.Is3D), C.Want);
        // Asking changes nothing.
        EXPECT_EQ(Grid->GetCellColor(3, 4), C.CellColor);
    }
}

// Heading cells and the row-bar column ignore the data colours of columns and rows and take the
// heading colour. The top-left corner (0,0) keeps clAqua even when drawn 3-D.
TEST_F(AttrResolve, HeadingAndRowBarColours) {
    Col(5)->SetColor(clRed);
    Grid->SetRowColor(5, clBlue);
    EXPECT_EQ(Grid->GiveCellColor(0, 5, false), Grid->HeadingColor());
    EXPECT_EQ(Grid->GiveCellColor(5, 0, false), Grid->HeadingColor());
    Grid->SetHeadingColor(clAqua);
    Col(3)->SetColor(clRed);
    EXPECT_EQ(Grid->GiveCellColor(0, 5, false), clAqua);
    EXPECT_EQ(Grid->GiveCellColor(0, 0, true), clAqua);
    EXPECT_EQ(Grid->GiveCellColor(3, 0, false), clAqua);
    // Only column 3's heading uses its own heading colour. Columns 2 and 5 keep the grid's, as the
    // next lines check.
    Col(3)->SetHeadingColor(clMaroon);
    EXPECT_EQ(Grid->GiveCellColor(3, 0, false), clMaroon);
    // The other columns' headings keep the grid's heading colour.
    EXPECT_EQ(Grid->GiveCellColor(2, 0, false), clAqua);
    EXPECT_EQ(Grid->GiveCellColor(5, 0, false), clAqua);
}

TEST_F(AttrResolve, FontsComeFromTheFirstLevelWithItsOwn) {
    TFont* GridFont = Grid->Font();
    EXPECT_EQ(Grid->GiveCellFont(2, 2), GridFont);
    // Turning ParentFont off must create a font object at that level, which the ASSERTs check
    // before the pointers are compared.
    Grid->SetRowParentFont(2, false);
    Col(2)->SetParentFont(false);
    TFont* RowFont = Grid->GetRowFont(2);
    TFont* ColFont = Col(2)->GetFont();
    ASSERT_NE(RowFont, nullptr);
    ASSERT_NE(ColFont, nullptr);
    EXPECT_EQ(Grid->GiveCellFont(2, 2), ColFont);
    Grid->SetDrawOverlap(doDrawRowOnTop);
    EXPECT_EQ(Grid->GiveCellFont(2, 2), RowFont);
    Grid->SetCellParentFont(2, 2, false);
    EXPECT_EQ(Grid->GiveCellFont(2, 2), Grid->GetCellFont(2, 2));
    // Headings: the column's own heading font, else the grid's.
    EXPECT_EQ(Grid->GiveCellFont(3, 0), Grid->HeadingFont());
    Col(3)->SetHeadingParentFont(false);
    ASSERT_NE(Col(3)->HeadingFontObject(), nullptr);
    EXPECT_EQ(Grid->GiveCellFont(3, 0), Col(3)->HeadingFontObject());
    EXPECT_EQ(Grid->GiveHeadingFont(3), Col(3)->HeadingFontObject());
}

TEST_F(AttrResolve, WordWrapAndVerticalAlignment) {
    EXPECT_EQ(Grid->GiveCellWordWrap(2, 2), uiDefault);
    Grid->SetWordWrap(uiOff);
    EXPECT_EQ(Grid->GiveCellWordWrap(2, 2), uiOff);
    // Column 2's uiOn beats the grid's uiOff. Row 2's uiOff wins only after rows are put on top.
    Col(2)->SetWordWrap(uiOn);
    EXPECT_EQ(Grid->GiveCellWordWrap(2, 2), uiOn);
    Grid->SetRowWordWrap(2, uiOff);
    Grid->SetDrawOverlap(doDrawRowOnTop);
    EXPECT_EQ(Grid->GiveCellWordWrap(2, 2), uiOff);
    Grid->SetHeadingWordWrap(uiOn);
    EXPECT_EQ(Grid->GiveCellWordWrap(2, 0), uiOn);
    Col(2)->SetHeadingWordWrap(uiOff);
    EXPECT_EQ(Grid->GiveHeadingWordWrap(2), uiOff);

    // Headings follow the grid's data vertical alignment until the grid gets a heading value. The
    // column's own heading value then beats that.
    EXPECT_EQ(Grid->GiveCellVertAlignment(3, 3), vtaTop);
    EXPECT_EQ(Grid->GiveCellVertAlignment(3, 0), vtaTop);
    Grid->SetVertAlignment(vtaBottom);
    EXPECT_EQ(Grid->GiveCellVertAlignment(3, 3), vtaBottom);
    EXPECT_EQ(Grid->GiveCellVertAlignment(3, 0), vtaBottom);
    Grid->SetHeadingVertAlignment(vtaCenter);
    EXPECT_EQ(Grid->GiveCellVertAlignment(3, 0), vtaCenter);
    Col(3)->SetHeadingVertAlignment(vtaTop);
    EXPECT_EQ(Grid->GiveCellVertAlignment(3, 0), vtaTop);
    // Row 3 says vtaCenter and column 3 says nothing, so the row decides (3,3) whatever the
    // overlap.
    Grid->SetRowVertAlignment(3, vtaCenter);
    EXPECT_EQ(Grid->GiveCellVertAlignment(3, 3), vtaCenter);
}

TEST_F(AttrResolve, HorizontalAlignmentNeverDefault) {
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 2), htaLeft);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 0), htaLeft);
    EXPECT_EQ(Grid->GiveCellAlignment(2, 2), taLeftJustify);
    // The column's older Alignment comes before the grid's setting.
    Grid->SetHorzAlignment(htaCenter);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 2), htaCenter);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 0), htaCenter);
    Col(2)->SetAlignment(taRightJustify);
    Col(2)->SetHorzAlignment(htaDefault);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 2), htaRight);
    EXPECT_EQ(Grid->GiveCellAlignment(2, 2), taRightJustify);
    Grid->SetRowHorzAlignment(2, htaCenter);
    Grid->SetDrawOverlap(doDrawRowOnTop);
    // With rows on top, row 2's htaCenter beats column 2's older taRightJustify, and
    // GiveCellAlignment returns it as taCenter.
    EXPECT_EQ(Grid->GiveCellAlignment(2, 2), taCenter);
    Grid->SetCellHorzAlignment(2, 2, htaLeft);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 2), htaLeft);
    // Headings: the column's, then the grid's heading setting, then the grid's.
    Grid->SetHeadingHorzAlignment(htaRight);
    EXPECT_EQ(Grid->GiveHeadingHorzAlignment(2), htaRight);
    Col(2)->SetHeadingHorzAlignment(htaLeft);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(2, 0), htaLeft);
}

TEST_F(AttrResolve, HeadingAlignmentKeptInStep) {
    Grid->SetHeadingAlignment(taRightJustify);
    EXPECT_EQ(Grid->HeadingHorzAlignment(), htaRight);
    Grid->SetHeadingAlignment(taLeftJustify);
    EXPECT_EQ(Grid->HeadingHorzAlignment(), htaDefault);
    Grid->SetHorzAlignment(htaCenter);
    EXPECT_EQ(Grid->GiveCellHorzAlignment(1, 0), htaCenter);
    Grid->SetHeadingHorzAlignment(htaCenter);
    EXPECT_EQ(Grid->HeadingAlignment(), taCenter);
    // htaLeft maps to taLeftJustify as well, the same as htaDefault does.
    Grid->SetHeadingHorzAlignment(htaLeft);
    EXPECT_EQ(Grid->HeadingAlignment(), taLeftJustify);
}

// Heading3D starts on, so heading cells start raised. Turning it off flattens the heading row and
// the row-bar column.
TEST_F(AttrResolve, ThreeDWhenAnyLevelSaysSo) {
    EXPECT_FALSE(Grid->GiveCell3D(2, 2));
    EXPECT_TRUE(Grid->GiveCell3D(2, 0));
    EXPECT_EQ(Grid->GiveCell3D(2, 0), Grid->Heading3D());
    Grid->SetHeading3D(false);
    EXPECT_FALSE(Grid->GiveCell3D(2, 0));
    EXPECT_FALSE(Grid->GiveCell3D(0, 2));
    EXPECT_FALSE(Grid->GiveCell3D(0, 3));
    // Row 2 raises every cell in it, column 3 raises (3,3), and the cell flag raises (4,4). Cells
    // with none of these stay flat until the grid-wide SetIs3D.
    Grid->SetRowIs3D(2, true);
    EXPECT_TRUE(Grid->GiveCell3D(2, 2));
    EXPECT_TRUE(Grid->GiveCell3D(4, 2));
    EXPECT_FALSE(Grid->GiveCell3D(3, 3));
    EXPECT_FALSE(Grid->GiveCell3D(4, 3));
    Col(3)->SetIs3D(true);
    EXPECT_TRUE(Grid->GiveCell3D(3, 3));
    Grid->SetCellIs3D(4, 4, true);
    EXPECT_TRUE(Grid->GiveCell3D(4, 4));
    EXPECT_FALSE(Grid->GiveCell3D(1, 1));
    Grid->SetIs3D(true);
    EXPECT_TRUE(Grid->GiveCell3D(1, 1));
    EXPECT_TRUE(Grid->GiveCell3D(4, 3));
    // A cell raised by the grid's switch takes the button face.
    EXPECT_EQ(Grid->GiveCellColor(4, 3, Grid->GiveCell3D(4, 3)), clBtnFace);
}

TEST_F(AttrResolve, ButtonAndStyleFromTheSameLevel) {
    TgxDropDownStyle Style = ddDropDownList;
    EXPECT_EQ(Grid->GiveCellButton(2, 2, Style), btNone);
    EXPECT_EQ(Style, ddDropDown);
    // Column 2 offers a normal button with no style; row 2 offers a combo with a list style.
    // Columns are on top at first.
    Col(2)->SetButtonType(btNormal);
    Grid->SetRowButtonType(2, btCombo);
    Grid->SetRowDropDownStyle(2, ddDropDownList);
    EXPECT_EQ(Grid->GiveCellButton(2, 2, Style), btNormal);
    EXPECT_EQ(Style, ddDropDown);
    Grid->SetDrawOverlap(doDrawRowOnTop);
    EXPECT_EQ(Grid->GiveCellButton(2, 2, Style), btCombo);
    EXPECT_EQ(Style, ddDropDownList);
    EXPECT_EQ(Grid->GiveCellButtonType(2, 2), btCombo);
    EXPECT_EQ(Grid->GiveCellDropDownStyle(2, 2), ddDropDownList);
    // Headings and the row bar get no button.
    EXPECT_EQ(Grid->GiveCellButton(2, 0, Style), btNone);
    EXPECT_EQ(Grid->GiveCellButton(0, 2, Style), btNone);
    EXPECT_EQ(Style, ddDropDown);
    // A read-only cell keeps its button only while ReadOnlyButton is on.
    Grid->SetCellReadOnly(2, 2, TgxReadOnly::roOn);
    EXPECT_EQ(Grid->GiveCellButton(2, 2, Style), btCombo);
    Grid->SetReadOnlyButton(false);
    EXPECT_EQ(Grid->GiveCellButton(2, 2, Style), btNone);
    EXPECT_EQ(Style, ddDropDown);
    // A button type set on the cell itself is returned directly.
    Grid->SetCellButtonType(3, 3, btVertSpin);
    EXPECT_EQ(Grid->GiveCellButtonType(3, 3), btVertSpin);
}

// Row 3 has spin settings but its button is btNone, so they count for nothing. Column 2's vertical
// spin supplies its settings under both overlap orders.
TEST_F(AttrResolve, SpinSettingsComeFromTheLevelWithASpinButton) {
    const TgxSpinOptions ColOpts{TgxSpinOption::spoKeyEdit};
    Col(2)->SetButtonType(btVertSpin);
    Col(2)->SetSpinOptions(ColOpts);
    Col(2)->SetSpinIncrement(2.5);
    Grid->SetRowButtonType(3, btNone);
    Grid->SetRowSpinOptions(3, TgxSpinOptions{TgxSpinOption::spoAutoRepeat});
    Grid->SetRowSpinIncrement(3, 7);
    for (TgxDrawOverlap O : {doDrawColOnTop, doDrawRowOnTop}) {
        Grid->SetDrawOverlap(O);
        EXPECT_EQ(Grid->GiveCellSpinOptions(2, 3), ColOpts);
        EXPECT_EQ(Grid->GiveCellSpinIncrement(2, 3), 2.5);
    }
    // A read-only cell keeps its spin settings; headings and plain cells have none.
    Grid->SetCellReadOnly(2, 3, TgxReadOnly::roOn);
    Grid->SetReadOnlyButton(false);
    EXPECT_EQ(Grid->GiveCellSpinIncrement(2, 3), 2.5);
    EXPECT_EQ(Grid->GiveCellSpinOptions(2, 0), TgxSpinOptions{});
    EXPECT_EQ(Grid->GiveCellSpinIncrement(3, 3), 0.0);
    EXPECT_TRUE(Grid->GiveCellSpinOptions(4, 4).Empty());
    EXPECT_EQ(Grid->GiveCellSpinIncrement(2, 9), 0);
    // Once row 3 has a spin button, its increment 7 applies to (3,3). The loop above left rows on
    // top, so the row also wins at (2,3) until columns are put back on top.
    Grid->SetRowButtonType(3, btHorzSpin);
    EXPECT_EQ(Grid->GiveCellSpinIncrement(3, 3), 7.0);
    EXPECT_EQ(Grid->GiveCellSpinIncrement(2, 3), 7.0); // row first now
    Grid->SetDrawOverlap(doDrawColOnTop);
    EXPECT_EQ(Grid->GiveCellSpinIncrement(2, 3), 2.5);
    // A cell's own spin button brings its own settings, read-only or not.
    Grid->SetCellButtonType(2, 3, btHorzSpin);
    Grid->SetCellSpinOptions(2, 3, TgxSpinOptions{TgxSpinOption::spoAutoRepeat});
    Grid->SetCellSpinIncrement(2, 3, 0.5);
    EXPECT_EQ(Grid->GiveCellSpinOptions(2, 3), TgxSpinOptions{TgxSpinOption::spoAutoRepeat});
    EXPECT_EQ(Grid->GiveCellSpinIncrement(2, 3), 0.5);
}

TEST_F(AttrResolve, MaskControlTypePicturesAndCheckBoxValues) {
    AnsiString Name = "x";
    EXPECT_FALSE(Grid->GiveCellMaskName(2, 2, Name));
    EXPECT_EQ(Name, "");
    // Column 2's name wins while columns are on top, and row 2's name wins once rows are. The
    // heading cell clears Name to an empty string.
    Grid->SetRowMaskName(2, "RowMask");
    Col(2)->SetMaskName("ColMask");
    EXPECT_TRUE(Grid->GiveCellMaskName(2, 2, Name));
    EXPECT_EQ(Name, "ColMask");
    Grid->SetDrawOverlap(doDrawRowOnTop);
    Grid->GiveCellMaskName(2, 2, Name);
    EXPECT_EQ(Name, "RowMask");
    Grid->GiveCellMaskName(2, 0, Name);
    EXPECT_EQ(Name, "");

    EXPECT_EQ(Grid->GiveCellControlType(3, 3), ctText);
    EXPECT_EQ(Grid->GiveCellControlType(3, 0), ctNone);
    EXPECT_EQ(Grid->GiveCellControlType(0, 3), ctNone);
    EXPECT_EQ(Grid->GiveCellControlType(6, 3), ctNone);
    Col(3)->SetControlType(ctCheck);
    // Rows are still on top from the mask part, so row 3's ctPicture wins until the overlap
    // returns to columns.
    Grid->SetRowControlType(3, ctPicture);
    EXPECT_EQ(Grid->GiveCellControlType(3, 3), ctPicture);
    Grid->SetDrawOverlap(doDrawColOnTop);
    EXPECT_EQ(Grid->GiveCellControlType(3, 3), ctCheck);

    EXPECT_EQ(Grid->GiveCellStretchPicture(3, 3), dopDefault);
    // Columns are on top here, so column 3's stretch and aspect settings beat row 3's. A heading
    // cell still answers dopDefault.
    Grid->SetRowPicture(3, 1, dopOff);
    Col(3)->SetStretchPicture(dopOn);
    Col(3)->SetKeepAspectRatio(dopOn);
    EXPECT_EQ(Grid->GiveCellStretchPicture(3, 3), dopOn);
    EXPECT_EQ(Grid->GiveCellKeepAspectRatio(3, 3), dopOn);
    EXPECT_EQ(Grid->GiveCellStretchPicture(3, 0), dopDefault);
    // After the cell's own picture setting, CenterPicture answers dopOff and ShrinkPicture stays
    // dopDefault.
    Grid->SetCellPicture(3, 3, 3, dopOff);
    EXPECT_EQ(Grid->GiveCellCenterPicture(3, 3), dopOff);
    EXPECT_EQ(Grid->GiveCellShrinkPicture(3, 3), dopDefault);

    Grid->SetCheckBoxValues("Y|N");
    EXPECT_EQ(Grid->GiveCellCheckBoxValues(4, 1), "Y|N");
    Col(4)->SetCheckBoxValues("1|0");
    EXPECT_EQ(Grid->GiveCellCheckBoxValues(4, 1), "1|0");
}

TEST_F(AttrResolve, ComboOfTheOfferingLevel) {
    EXPECT_EQ(Grid->GiveCellCombo(2, 2), nullptr);
    // A combo button alone offers no list while ParentCombo stays on; the column's own list
    // appears only after ParentCombo is turned off.
    Col(2)->SetButtonType(btCombo);
    EXPECT_EQ(Grid->GiveCellCombo(2, 2), nullptr); // follows the grid's list
    Col(2)->SetParentCombo(false);
    TgxCombo* ColCombo = Col(2)->GetCombo();
    ASSERT_NE(ColCombo, nullptr);
    EXPECT_EQ(Grid->GiveCellCombo(2, 2), ColCombo);
    EXPECT_EQ(Grid->GiveCellCombo(2, 0), nullptr);
    Grid->SetRowButtonType(2, btCombo);
    Grid->SetRowParentCombo(2, false);
    TgxCombo* RowCombo = Grid->GetRowCombo(2);
    ASSERT_NE(RowCombo, nullptr);
    // Columns are on top, so column 2's list wins where it crosses row 2. Cell (3,2) lies only in
    // the row and gets the row's list.
    EXPECT_EQ(Grid->GiveCellCombo(2, 2), ColCombo);
    EXPECT_EQ(Grid->GiveCellCombo(3, 2), RowCombo);
    Grid->SetDrawOverlap(doDrawRowOnTop);
    EXPECT_EQ(Grid->GiveCellCombo(2, 2), RowCombo);
    // With its own combo button and ParentCombo off, the cell's list beats the row's even while
    // rows are on top.
    Grid->SetCellButtonType(2, 2, btCombo);
    Grid->SetCellParentCombo(2, 2, false);
    TgxCombo* CellCombo = Grid->GetCellCombo(2, 2);
    ASSERT_NE(CellCombo, nullptr);
    EXPECT_EQ(Grid->GiveCellCombo(2, 2), CellCombo);
    EXPECT_EQ(Grid->ActiveCombo(2, Variant(2)), CellCombo);
}

// Every case sets all four inputs again, so cases cannot leak. A cell flag of roOff opens a cell
// whose column and row are both read-only. A hidden column stays locked whatever the cell flag
// says. CanEditCol requires the column to be both visible and editable, and CanEditRow requires
// only that the row is not read-only.
TEST_F(AttrResolve, EditabilityOfColumnsRowsAndCells) {
    struct Case {
        const char* Name;
        bool ColReadOnly, RowReadOnly, ColVisible;
        TgxReadOnly Cell;
        bool Want;
    };
    const Case Cases[] = {
        {"plain", false, false, true, TgxReadOnly::roDefault, true},
        {"column read-only", true, false, true, TgxReadOnly::roDefault, false},
        {"row read-only", false, true, true, TgxReadOnly::roDefault, false},
        {"cell off in a read-only column", true, true, true, TgxReadOnly::roOff, true},
        {"cell on in an editable column", false, false, true, TgxReadOnly::roOn, false},
        {"hidden column", false, false, false, TgxReadOnly::roOff, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Col(2)->SetReadOnly(C.ColReadOnly);
        Col(2)->SetVisible(C.ColVisible);
        Grid->SetRowReadOnly(3, C.RowReadOnly);
        Grid->SetCellReadOnly(2, 3, C.Cell);
        EXPECT_EQ(Grid->CanEditCell(2, 3), C.Want);
        EXPECT_EQ(Grid->CellIsReadOnly(2, 3), !C.Want);
        EXPECT_EQ(Grid->CanEditCol(2), C.ColVisible && !C.ColReadOnly);
        EXPECT_EQ(Grid->CanEditRow(3), !C.RowReadOnly);
    }
    // The row-bar column, the heading row and a column past the grid are all reported as not
    // read-only.
    EXPECT_FALSE(Grid->CellIsReadOnly(0, 3));
    EXPECT_FALSE(Grid->CellIsReadOnly(2, 0));
    EXPECT_FALSE(Grid->CellIsReadOnly(9, 3));
    // Designing a grid that keeps its data: every visible cell is editable.
    Col(2)->SetVisible(true);
    Grid->SetCellReadOnly(2, 3, TgxReadOnly::roOn);
    Grid->SetStoreData(true);
    Grid->SetInDesignMode(true);
    EXPECT_TRUE(Grid->CanEditCell(2, 3));
}

// Error messages carry the grid's name and the bad index. Column 0, the row-bar column, is out of
// range for these forms.
TEST_F(AttrResolve, BoundsTestedFormsReportTheBadIndex) {
    EXPECT_EQ(Grid->ActiveControlType(2, Variant(3)), ctText);
    EXPECT_EQ(Grid->ActiveControlType(2, Variant(0)), ctNone);
    EXPECT_EQ(GridError([&] { Grid->ActiveControlType(6, Variant(1)); }),
              "Grid1: Column index 6 out of range");
    EXPECT_EQ(GridError([&] { Grid->ActiveControlType(0, Variant(1)); }),
              "Grid1: Column index 0 out of range");
    EXPECT_EQ(GridError([&] { Grid->ActiveCombo(1, Variant(7)); }),
              "Grid1: Row index 7 out of range");
    // With reporting off, even a negative row gives an empty answer.
    Grid->SetReportInvalidOps(false);
    EXPECT_EQ(Grid->ActiveControlType(6, Variant(1)), ctNone);
    EXPECT_EQ(Grid->ActiveCombo(1, Variant(-1)), nullptr);
}

// A derived grid's own answers reach the bounds-tested forms.
class PictureColumnsGrid : public TgxGrid {
public:
    using TgxGrid::TgxGrid;
    // Puts a picture control in every data row of column 2 and answers as the base grid does
    // everywhere else.
    TgxControlType GiveCellControlType(int DataCol, int DataRow) override {
        return DataCol == 2 && DataRow > 0 ? ctPicture : TgxGrid::GiveCellControlType(DataCol, DataRow);
    }
};

// ActiveControlType returns the derived grid's answer for (2,1), so it goes through the virtual
// GiveCellControlType.
TEST(AttrDerived, BoundsTestedFormsAskTheDerivedGrid) {
    EnsureQtApplication();
    PictureColumnsGrid G(nullptr);
    G.SetGridColCount(3);
    G.SetGridRowCount(3);
    EXPECT_EQ(G.ActiveControlType(2, Variant(1)), ctPicture);
    EXPECT_EQ(G.ActiveControlType(1, Variant(1)), ctText);
}

TEST_F(AttrResolve, CurrentCellQuestions) {
    // The ASSERTs confirm that the current cell really landed on data column 3, row 2, before the
    // CurCell answers are read.
    Grid->SetCurrentCell(3, 2);
    ASSERT_EQ(Grid->GetCurrentDataCol(), 3);
    ASSERT_EQ(Grid->GetCurrentDataRow(), 2);
    Col(3)->SetMaskName("M");
    Col(3)->SetControlType(ctCheck);
    Col(3)->SetCheckBoxValues("a|b");
    EXPECT_EQ(Grid->CurCellMaskName(), "M");
    EXPECT_EQ(Grid->CurCellControlType(), ctCheck);
    EXPECT_EQ(Grid->CurCellCheckBoxValues(), "a|b");
    EXPECT_FALSE(Grid->CurCellReadOnly());
    // A read-only cell may send the current cell on; the answer follows it.
    Grid->SetCellReadOnly(3, 2, TgxReadOnly::roOn);
    // The answer is compared with the cell the grid now holds as current, because the roOn flag
    // may have moved the current cell.
    EXPECT_EQ(Grid->CurCellReadOnly(),
              Grid->CellIsReadOnly(Grid->GetCurrentDataCol(), Grid->GetCurrentDataRow()));
    // Reached by data numbers in a read-only column, the current cell says so.
    Col(4)->SetReadOnly(true);
    // Moving by data numbers into read-only column 4 must also be seen by CurCellReadOnly.
    Grid->SetCurrentDataCol(4);
    Grid->SetCurrentDataRow(3);
    ASSERT_EQ(Grid->GetCurrentDataCol(), 4);
    EXPECT_TRUE(Grid->CurCellReadOnly());
}

// The grid-level setters repaint only what their new value can change.
class AttrSetterRepaint : public ShownGridFixture {
protected:
    // Shows a grid through ShowGrid(4, 8), turns headings on, and waits until nothing is left to
    // paint.
    void SetUp() override {
        ShowGrid(4, 8);
        Grid->SetHeadingOn(true);
        Settle();
    }
    // Runs pending events a second time after Update, so work posted while painting is also
    // finished.
    void Settle() {
        QApplication::processEvents();
        Grid->Update();
        QApplication::processEvents();
    }
    // The area waiting to be painted; empty when none.
    TRect Pending() {
        // UpdateAreaBounds returns false when nothing waits to be painted; an empty rectangle
        // stands for that case.
        TRect R{0, 0, 0, 0};
        if (!Grid->UpdateAreaBounds(R)) return TRect{0, 0, 0, 0};
        return R;
    }
    bool NoneWaiting() {
        const TRect R = Pending();
        return R.Width() <= 0 || R.Height() <= 0;
    }
    // The bottom edge of the heading row, taken from the first data column's heading cell.
    int HeadingBottom() { return Grid->CellRect(1, 0).Bottom; }
};

// Each case starts from a grid with nothing waiting to be painted, applies its setter once, and
// checks the area waiting to be painted. Heading setters cover only the heading row, the grid-wide
// alignments reach the last data row and column 4, and the row-bar setter covers only the row-bar
// column. The cases run in this order, and each setter changes its own value from what it held
// before.
TEST_F(AttrSetterRepaint, EachSetterRepaintsItsArea) {
    enum Area { Heading, Whole, RowBar };
    struct Case {
        const char* Name;
        std::function<void(TgxBaseGrid&)> Set;
        Area Where;
    };
    const Case Cases[] = {
        {"heading button", [](TgxBaseGrid& G) { G.SetHeadingButton(hbButton); }, Heading},
        {"heading alignment", [](TgxBaseGrid& G) { G.SetHeadingAlignment(taCenter); }, Heading},
        {"heading horizontal", [](TgxBaseGrid& G) { G.SetHeadingHorzAlignment(htaRight); }, Heading},
        {"heading vertical", [](TgxBaseGrid& G) { G.SetHeadingVertAlignment(vtaBottom); }, Heading},
        {"heading wrap", [](TgxBaseGrid& G) { G.SetHeadingWordWrap(uiOn); }, Heading},
        {"horizontal", [](TgxBaseGrid& G) { G.SetHorzAlignment(htaRight); }, Whole},
        {"vertical", [](TgxBaseGrid& G) { G.SetVertAlignment(vtaBottom); }, Whole},
        {"row bar", [](TgxBaseGrid& G) { G.SetRowBarAlignment(vtaCenter); }, RowBar},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Settle();
        ASSERT_TRUE(NoneWaiting());
        C.Set(*Grid);
        const TRect R = Pending();
        ASSERT_FALSE((R.Width() <= 0 || R.Height() <= 0));
        switch (C.Where) {
        case Heading:
            EXPECT_EQ(R.Top, 0);
            // A slack of 2 pixels allows for the heading row's bottom edge.
            EXPECT_LE(R.Bottom, HeadingBottom() + 2);
            EXPECT_GE(R.Right, Grid->CellRect(3, 0).Right);
            break;
        case Whole:
            EXPECT_GE(R.Bottom, Grid->CellRect(1, 7).Bottom);
            EXPECT_GE(R.Right, Grid->CellRect(4, 1).Right);
            break;
        case RowBar:
            EXPECT_EQ(R.Left, 0);
            // The row bar ends where display column 1 begins, allowing 1 pixel of slack.
            EXPECT_LE(R.Right, Grid->CellRect(1, 1).Left + 1);
            EXPECT_GE(R.Bottom, Grid->CellRect(0, 7).Bottom);
            break;
        }
        // The same value again repaints nothing.
        Settle();
        C.Set(*Grid);
        EXPECT_TRUE(NoneWaiting());
    }
}

// Turning headings off stops the heading setters from asking for any repaint. The
// HeadingHorzAlignment check shows the values are still stored.
TEST_F(AttrSetterRepaint, HiddenHeadingsAreNotRepainted) {
    Grid->SetHeadingOn(false);
    Settle();
    Grid->SetHeadingHorzAlignment(htaCenter);
    Grid->SetHeadingVertAlignment(vtaCenter);
    Grid->SetHeadingWordWrap(uiOff);
    EXPECT_TRUE(NoneWaiting());
    EXPECT_EQ(Grid->HeadingHorzAlignment(), htaCenter);
}

TEST_F(AttrSetterRepaint, HeadingFontChangeReachesColumnsAndHeadingRow) {
    Grid->GetCol(2)->SetHeadingParentFont(false);
    Grid->SetHeadingParentFont(true);
    Settle();
    // The enlarged font is built in a separate TFont and then assigned in one step, so the grid's
    // heading font changes only once.
    TFont Big;
    Big.Assign(Grid->HeadingFont());
    Big.SetSize(Grid->HeadingFont()->Size() + 6);
    Grid->HeadingFont()->Assign(&Big);
    EXPECT_FALSE(Grid->HeadingParentFont());
    const TRect R = Pending();
    ASSERT_FALSE((R.Width() <= 0 || R.Height() <= 0));
    EXPECT_EQ(R.Top, 0);
    EXPECT_GE(R.Right, Grid->CellRect(3, 0).Right);
}

// What the resolution answers is what the cells show.
class AttrPixels : public ShownGridPixels {};

// Cells are read from a screenshot at 4 pixels in from their bottom-right corner. (1,3) has no
// colour of its own and the grid is 3-D, so it shows the button face. Column 3's red beats row 4's
// blue at (3,4) in the starting overlap, and the cell's lime beats both at (3,5).
TEST_F(AttrPixels, CellsArePaintedInTheirResolvedColour) {
    ShowFocused(4, 6);
    Grid->SetIs3D(true);
    Grid->SetRowColor(4, clBlue);
    Grid->GetCol(3)->SetColor(clRed);
    Grid->SetCellColor(3, 5, clLime);
    Shot();
    struct Case {
        int Col, Row;
        TColor Want;
    };
    const Case Cases[] = {
        {1, 3, clBtnFace}, {3, 3, clRed}, {1, 4, clBlue}, {3, 4, clRed}, {3, 5, clLime},
    };
    for (const Case& K : Cases) {
        // The trace packs column and row into one number: cell (3,4) shows as 34.
        SCOPED_TRACE(K.Col * 10 + K.Row);
        // Data numbers are turned into display numbers, because CellRect works in display numbers.
        const TRect R = Grid->CellRect(Grid->GetDisplayCol(K.Col), Grid->GetDisplayRow(K.Row));
        // Beside the text, inside the 3-D edge.
        EXPECT_EQ(At(R.Right - 4, R.Bottom - 4), ColorToRGB(K.Want));
    }
}

} // namespace
