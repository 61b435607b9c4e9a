// Grid-level settings that do more than store, the visible extent, direct
// sizing and scaling, through the public calls on a shown grid.
#include "ShownGridFixture.h"

#include "StubDateTimeDef.h"
#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "grid/model/Rows.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace grid;

namespace {

// Pixel calls Update first so pending repaints reach the canvas before it is read, then samples
// the cell's horizontal middle two pixels above its bottom edge. For example, a cell spanning x
// 65..129 with bottom 40 is read at (97, 38).
class GridSettings : public ShownGridFixture {
protected:
    TColor Pixel(int DisplayCol, int DisplayRow) {
        Grid->Update();
        const TRect R = Grid->CellRect(DisplayCol, DisplayRow);
        return Grid->Canvas()->Pixels((R.Left + R.Right) / 2, R.Bottom - 2);
    }
};

// A Qt widget needs an application object to exist before it is built, and this test makes its
// grid directly instead of through ShowGrid. With no parent window, both the whole counts and the
// fractional extents are expected to be zero.
TEST_F(GridSettings, WithoutAWindowNothingIsVisible) {
    EnsureQtApplication();
    TgxGrid Alone(nullptr);
    EXPECT_EQ(Alone.GetVisibleColCount(), 0);
    EXPECT_EQ(Alone.GetVisibleRowCount(), 0);
    EXPECT_EQ(Alone.GetVisibleCols(), 0.0);
    EXPECT_EQ(Alone.GetVisibleRows(), 0.0);
}

TEST_F(GridSettings, AHalfShownColumnCountsAsAFraction) {
    ShowGrid(10, 30);
    Grid->Update();
    // Lines included, each data column takes its width in pixels.
    const int Bar = Grid->ColWidths(0);
    const int Client = Grid->ClientWidth();
    // 64 is the default column width, the same value the scaling test below expects to stay
    // untouched.
    const int Width = 64;
    // Whole counts the data columns that fit completely right of the bar. For example, a client
    // width of 500 and a bar of 11 give (500 - 11) / 64 = 7 whole columns.
    const int Whole = (Client - Bar) / Width;
    // Rest is the room left for the next column. With the numbers above it is 489 - 7 * 64 = 41
    // pixels, so column 8 is set to 82 wide and exactly 41 of it shows, giving a count of 7 and a
    // fraction of 7.5.
    const int Rest = Client - Bar - Whole * Width;
    // Make the last column's visible part exactly half of it.
    Grid->GetCol(Whole + 1)->SetWidth(2 * Rest);
    EXPECT_EQ(Grid->GetVisibleColCount(), Whole);
    EXPECT_DOUBLE_EQ(Grid->GetVisibleCols(), Whole + 0.5);
    // The rows are not cut to an exact share, so they are only checked to lie between their whole
    // count and one more.
    const int Rows = Grid->GetVisibleRowCount();
    EXPECT_GT(Rows, 0);
    EXPECT_GE(Grid->GetVisibleRows(), Rows);
    EXPECT_LT(Grid->GetVisibleRows(), Rows + 1);
}

TEST_F(GridSettings, HiddenColumnsDoNotCountAsVisible) {
    ShowGrid(10, 3);
    const double Before = Grid->GetVisibleCols();
    Grid->GetCol(2)->SetVisible(false);
    // One column fewer fits... no: the hidden one gives its room to the next.
    EXPECT_DOUBLE_EQ(Grid->GetVisibleCols(), Before);
    // Freezing two columns leaves the fractional extent unchanged as well.
    Grid->SetFixedColCount(2);
    EXPECT_DOUBLE_EQ(Grid->GetVisibleCols(), Before);
}

// SetRowHeight takes a data row while GetGridRowHeights takes a display row, hence the mapping
// through GetDisplayRow. Indexes below 0, or at RowCount and beyond, read as 0 rather than
// failing.
TEST_F(GridSettings, RowHeightsOfTheBaseControl) {
    ShowGrid(3, 4);
    Grid->SetRowHeight(2, 30);
    EXPECT_EQ(Grid->GetGridRowHeights(Grid->GetDisplayRow(2)), 30);
    EXPECT_EQ(Grid->GetGridRowHeights(-1), 0);
    EXPECT_EQ(Grid->GetGridRowHeights(Grid->RowCount()), 0);
}

// ResizeCol and ResizeRow return true only when a size actually changes. Neither call raises
// OnColResized or OnRowResized.
TEST_F(GridSettings, DirectSizingAnswersWhetherAnythingChanged) {
    ShowGrid(3, 4);
    std::vector<int> Cols, Rows;
    Grid->OnColResized = [&](TObject*, int C) { Cols.push_back(C); };
    Grid->OnRowResized = [&](TObject*, int R) { Rows.push_back(R); };
    EXPECT_FALSE(Grid->ResizeCol(2, Grid->ColWidths(2)));
    EXPECT_TRUE(Grid->ResizeCol(2, 90));
    EXPECT_EQ(Grid->ColWidths(2), 90);
    EXPECT_TRUE(Cols.empty());
    // The returned result does not depend on the third argument: both calls change a height and
    // both return true.
    EXPECT_TRUE(Grid->ResizeRow(2, 30, true));
    EXPECT_TRUE(Rows.empty());
    EXPECT_TRUE(Grid->ResizeRow(3, 31, false));
    EXPECT_EQ(Grid->RowHeights(3), 31);
    // Asking again for the height row 3 already has is not a change.
    EXPECT_FALSE(Grid->ResizeRow(3, 31, false));
}

TEST_F(GridSettings, ScalingRowsColumnsAndFonts) {
    ShowGrid(3, 4);
    // A factor of 2/2 is 1, so the default row height stays at its starting 14. That gives the
    // baseline for the 3/2 step below.
    Grid->ScaleRows(2, 2, TScalingFlags{sfHeight, sfFont});
    EXPECT_EQ(Grid->DefaultRowHeight(), 14);
    Grid->SetRowHeight(2, 20);
    TFont Big;
    Big.Assign(Grid->Font());
    Big.SetSize(10);
    Grid->SetRowFont(3, &Big);
    // Scaling by 3/2 turns the default height 14 into 21, row 2's own 20 into 30, and row 3's font
    // size 10 into 15.
    Grid->ScaleRows(3, 2, TScalingFlags{sfHeight, sfFont});
    EXPECT_EQ(Grid->DefaultRowHeight(), 21);
    EXPECT_EQ(Grid->GetRowHeight(2), 30);
    // Row 1 has no height of its own, so it follows the new default of 21 both in the model and in
    // the base control's row heights.
    EXPECT_EQ(Grid->GetRowHeight(1), 21);
    EXPECT_EQ(Grid->RowHeights(Grid->GetDisplayRow(1)), 21);
    EXPECT_EQ(Grid->GetRowFont(3)->Size(), 15);
    // Width alone leaves the fonts.
    Grid->GetCol(2)->SetFont(&Big);
    Grid->GetCol(3)->SetWidth(50);
    // Scaling with sfWidth alone turns the default column width 64 into 96 and column 3's 50 into
    // 75. Column 2's font stays at size 10 until the sfFont pass that follows.
    Grid->ScaleCols(3, 2, TScalingFlags{sfWidth});
    EXPECT_EQ(Grid->DefaultColWidth(), 96);
    EXPECT_EQ(Grid->GetCol(3)->Width(), 75);
    EXPECT_EQ(Grid->ColWidths(3), 75);
    EXPECT_EQ(Grid->GetCol(2)->GetFont()->Size(), 10);
    Grid->ScaleCols(3, 2, TScalingFlags{sfFont});
    EXPECT_EQ(Grid->GetCol(2)->GetFont()->Size(), 15);
    Grid->SetCellFont(1, 1, &Big);
    // A factor of 1/2 halves the cell's own font, 10 to 5.
    Grid->ScaleCells(1, 2, TScalingFlags{sfFont});
    EXPECT_EQ(Grid->GetCellFont(1, 1)->Size(), 5);
}

// A factor past the int range scales up to the largest size the grid
// shows, never round to a small one; a factor of 0 or below scales nothing.
TEST_F(GridSettings, ScalingPastTheIntRangeHoldsAndNoFactorBelowOneScales) {
    // Grows marks the one case expected to reach MaxExtent. The other cases expect every value
    // from before scaling: default height 14, row height 20, default width 64, column width 50 and
    // font size 10.
    const struct {
        const char* What;
        int M, D;
        bool Grows;
    } Cases[] = {{"int max up", INT_MAX, 1, true},
                 {"zero", 0, 1, false},
                 {"negative", -1, 1, false},
                 {"negative divisor", 1, -1, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        // From the second case on, the previous case's form is deleted, so each case starts from a
        // newly shown grid with default sizes.
        if (&C != &Cases[0]) delete Form;
        ShowGrid(3, 4);
        TFont Own;
        Own.Assign(Grid->Font());
        Own.SetSize(10);
        Grid->SetRowHeight(2, 20);
        Grid->SetRowFont(3, &Own);
        Grid->GetCol(2)->SetWidth(50);
        Grid->GetCol(3)->SetFont(&Own);
        Grid->SetCellFont(1, 1, &Own);
        const TScalingFlags All{sfWidth, sfHeight, sfFont};
        // Rows, columns and cells are each scaled with every flag, so every kind of own size and
        // own font is exercised.
        Grid->ScaleRows(C.M, C.D, All);
        Grid->ScaleCols(C.M, C.D, All);
        Grid->ScaleCells(C.M, C.D, All);
        // With INT_MAX/1, every height and width lands exactly on MaxExtent. Fonts only need to
        // have grown past 10.
        const int Most = TCustomGrid_ts::MaxExtent;
        EXPECT_EQ(Grid->DefaultRowHeight(), C.Grows ? Most : 14);
        EXPECT_EQ(Grid->GetRowHeight(2), C.Grows ? Most : 20);
        EXPECT_EQ(Grid->RowHeights(Grid->GetDisplayRow(2)), C.Grows ? Most : 20);
        EXPECT_EQ(Grid->DefaultColWidth(), C.Grows ? Most : 64);
        EXPECT_EQ(Grid->GetCol(2)->Width(), C.Grows ? Most : 50);
        EXPECT_EQ(Grid->ColWidths(Grid->GetDisplayCol(2)), C.Grows ? Most : 50);
        for (TFont* F :
             {Grid->GetRowFont(3), Grid->GetCol(3)->GetFont(), Grid->GetCellFont(1, 1)}) {
            if (C.Grows)
                EXPECT_GT(F->Size(), 10);
            else
                EXPECT_EQ(F->Size(), 10);
        }
        // Painting with the capped or untouched sizes is exercised too.
        Grid->Invalidate();
        Grid->Update();
    }
}

// The grid's name prefixes the message. A value with no bar, or with four parts, is refused and
// the earlier "Yes|No|Maybe" stays.
TEST_F(GridSettings, CheckBoxValuesWithoutABarAreRefused) {
    ShowGrid(3, 3);
    Grid->SetName("Grid1");
    Grid->SetCheckBoxValues("Yes|No|Maybe");
    for (const char* Bad : {"Yes", "a|b|c|d"}) {
        try {
            Grid->SetCheckBoxValues(Bad);
            // Reached only when SetCheckBoxValues accepted the bad value without throwing.
            ADD_FAILURE() << "accepted " << Bad;
        } catch (const EInvalidGridOperation& E) {
            EXPECT_EQ(E.Message, "Grid1: Invalid CheckBoxValues. CheckBoxValues have the format "
                                 "'Checked|Unchecked|Grayed'. The Grayed value is optional");
        }
        EXPECT_EQ(Grid->CheckBoxValues(), "Yes|No|Maybe");
    }
}

// HTMLFont builds an inline style attribute, with a leading space, from the grid font and the
// heading height. Here that is Arial, size 8, bold and 15 pixels.
TEST_F(GridSettings, HeadingStyleForHTML) {
    ShowGrid(3, 3);
    Grid->Font()->SetName("Arial");
    Grid->Font()->SetSize(8);
    Grid->Font()->SetStyle(TFontStyles{fsBold});
    Grid->SetHeadingHeight(15);
    Grid->Font()->SetColor(static_cast<TColor>(0x80000008)); // clWindowText
    // System colours come out as the fixed colours HTML output uses.
    EXPECT_EQ(Grid->HTMLFont(),
              " style=\"font-family: 'Arial'; font-size: 8; background: clSilver; "
              "color: clLime; font-weight: BOLD; height: 15px;\"");
    Grid->Font()->SetStyle(TFontStyles{});
    EXPECT_NE(Grid->HTMLFont().find("font-weight: NORMAL;"), AnsiString::npos);
    // A plain RGB colour is written as '$' followed by eight hex digits, for example 0x123456 as
    // $00123456.
    Grid->Font()->SetColor(0x123456);
    EXPECT_NE(Grid->HTMLFont().find("color: $00123456;"), AnsiString::npos) << Grid->HTMLFont();
}

// The font name stays the family's name whatever it holds: a quote or
// markup neither ends the family nor the attribute, and a word of the
// pattern is not replaced inside it.
TEST_F(GridSettings, HeadingStyleKeepsAnyFontNameInsideItsFamily) {
    ShowGrid(2, 2);
    Grid->Font()->SetSize(8);
    Grid->SetHeadingHeight(15);
    const struct {
        const char* Name;
        const char* Family;
    } Cases[] = {{"Chef's Hand", "'Chef\\'s Hand'"},
                 {"Say \"Hi\"", "'Say &quot;Hi&quot;'"},
                 {"A<b>&c", "'A&lt;b&gt;&amp;c'"},
                 {"Back\\slash", "'Back\\\\slash'"},
                 {"FNSIZE BGCOLOR HDHEIGHT", "'FNSIZE BGCOLOR HDHEIGHT'"},
                 {"Dé€𝄞", "'Dé€𝄞'"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->Font()->SetName(C.Name);
        const AnsiString Style = Grid->HTMLFont();
        // The family is everything before the first "; font-size: ". Here it must run all the way
        // from the attribute's start with nothing escaping early.
        EXPECT_EQ(Style.substr(0, Style.find("; font-size: ")),
                  AnsiString(" style=\"font-family: ") + C.Family);
        EXPECT_NE(Style.find("; font-size: 8; background: "), AnsiString::npos);
        EXPECT_NE(Style.find("; height: 15px;\""), AnsiString::npos);
        // Searching from index 8 skips the attribute's opening quote at index 7. The only other
        // double quote must therefore be the closing one at the very end.
        EXPECT_EQ(Style.find('"', 8), Style.size() - 1);
    }
}

// No explicit invalidation happens between the setters and the reads. Each new colour shows
// because the setter itself repaints the selected row.
TEST_F(GridSettings, SelectionLookSettersRepaintTheSelection) {
    ShowGrid(4, 4);
    Grid->SelectRows(2, 2, true);
    Grid->SetSelectionType(sltColor);
    Grid->SetSelectionColor(clRed);
    EXPECT_EQ(Pixel(2, 2), clRed);
    Grid->SetSelectionColor(clBlue);
    EXPECT_EQ(Pixel(2, 2), clBlue);
    Grid->SetSelectionType(sltInvert);
    // The inverted look must survive a full repaint unchanged, and it must differ from the colour
    // used before.
    const TColor Changed = Pixel(2, 2);
    Grid->Invalidate();
    EXPECT_EQ(Changed, Pixel(2, 2));
    EXPECT_NE(Changed, clBlue);
}

// The list grid's AutoScale follows the parent grid's. Setting it on the list directly leaves it
// at the parent's value.
TEST_F(GridSettings, AListGridFollowsItsParentsScaling) {
    ShowGrid(3, 3);
    // A combo button type on column 1 makes the grid's combo, and with it the list grid,
    // available.
    Grid->GetCol(1)->SetButtonType(btCombo);
    TgxComboGrid* List = Grid->GetCombo()->GetGrid();
    ASSERT_NE(List, nullptr);
    const bool Before = Grid->GetAutoScale();
    Grid->SetAutoScale(!Before);
    EXPECT_EQ(List->GetAutoScale(), !Before);
    List->SetAutoScale(Before);
    EXPECT_EQ(List->GetAutoScale(), !Before);
    EXPECT_EQ(Grid->GetAutoScale(), !Before);
}

// With a vertical bar forced on, the dropped list widens by exactly the bar's width. That holds
// even with 2 rows against 4 drop-down rows, where nothing needs scrolling.
TEST_F(GridSettings, AListGridMakesRoomForABarItAlwaysShows) {
    ShowGrid(3, 3);
    Grid->GetCol(1)->SetButtonType(btCombo);
    TgxComboGrid* List = Grid->GetCombo()->GetGrid();
    ASSERT_NE(List, nullptr);
    List->SetGridRowCount(2);
    List->SetDropDownRows(4);
    Grid->SetCurrentCell(1, 1);
    Grid->ShowCombo();
    ASSERT_TRUE(Grid->ComboVisible());
    const int Narrow = List->Width();
    Grid->HideCombo();
    List->SetAlwaysShowScrollBar(ssVertical);
    Grid->ShowCombo();
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(List->Width(), Narrow + List->GetVertScrollBarWidth());
    Grid->HideCombo();
}

} // namespace

namespace {

// Deleting the replaced definition leaves the grid on the current one. Deleting the current one
// clears the grid's reference to null.
TEST_F(GridSettings, TheGridsDateTimeDefinitionIsForgottenWhenItGoes) {
    ShowGrid(3, 3);
    auto* First = new StubDateTimeDef(Form);
    auto* Second = new StubDateTimeDef(Form);
    Grid->SetDateTimeDef(First);
    Grid->SetDateTimeDef(Second);
    delete First;
    EXPECT_EQ(Grid->DateTimeDef(), Second);
    delete Second;
    EXPECT_EQ(Grid->DateTimeDef(), nullptr);
}

} // namespace

namespace {

// The focus frame's look is repainted as soon as it changes.
TEST_F(GridSettings, FocusFrameSettersRepaintTheFrame) {
    // Browse mode with AlwaysShowFocus draws the focus frame on the current cell, 2,2 here.
    ShowGrid(4, 4);
    Grid->SetGridMode(gmBrowse);
    Grid->SetAlwaysShowFocus(true);
    Grid->SetCurrentCell(2, 2);
    Grid->SetFocusBorderColor(clRed);
    Grid->SetFocusBorder(fbSingle);
    // Reads the middle of the cell's top edge, where a single frame line is drawn.
    const auto FramePixel = [&] {
        Grid->Update();
        const TRect R = Grid->CellRect(2, 2);
        return Grid->Canvas()->Pixels((R.Left + R.Right) / 2, R.Top);
    };
    EXPECT_EQ(FramePixel(), clRed);
    Grid->SetFocusBorderColor(clBlue);
    EXPECT_EQ(FramePixel(), clBlue);
    Grid->SetFocusBorder(fbNone);
    EXPECT_NE(FramePixel(), clBlue);
}

} // namespace

namespace {

// Own lists of columns, rows and cells change scale with the grid.
TEST_F(GridSettings, OwnListsChangeScaleWithTheirGrid) {
    // Switching the parent combo off gives column 1, row 2 and cell 3,3 each an own combo. Each
    // list is checked against the scaling of its own kind.
    ShowGrid(3, 3);
    Grid->GetCol(1)->SetParentCombo(false);
    Grid->SetRowParentCombo(2, false);
    Grid->SetCellParentCombo(3, 3, false);
    TgxComboGrid* ColList = Grid->GetCol(1)->GetCombo()->GetGrid();
    TgxComboGrid* RowList = Grid->GetRowCombo(2)->GetGrid();
    TgxComboGrid* CellList = Grid->GetCellCombo(3, 3)->GetGrid();
    const TScalingFlags All{sfWidth, sfHeight, sfFont};
    TgxComboGrid* Lists[] = {ColList, RowList, CellList};
    for (int I = 0; I < 3; ++I) {
        TgxComboGrid* List = Lists[I];
        const int Height = List->DefaultRowHeight();
        const int Width = List->DefaultColWidth();
        if (I == 0) Grid->ScaleCols(2, 1, All);
        if (I == 1) Grid->ScaleRows(2, 1, All);
        if (I == 2) Grid->ScaleCells(2, 1, All);
        // A factor of 2/1 doubles both the list's default row height and its default column width.
        EXPECT_EQ(List->DefaultRowHeight(), 2 * Height) << I;
        EXPECT_EQ(List->DefaultColWidth(), 2 * Width) << I;
    }
}

} // namespace
