// Column properties through the public calls, the shown grid and the form
// streams a designer writes and a program reads.
#include "FormTextFixture.h"
#include "ShownGridFixture.h"
#include "StubDateTimeDef.h"

#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/InplaceControl.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace grid;

namespace {

// Adds to the shown-grid fixture a way to read back what was painted, so tests can check colours
// on screen and not only property values.
class ColumnsTest : public ShownGridFixture {
protected:
    // The colour painted in the middle of a data cell.
    TColor CellPixel(int DataCol, int DataRow) {
        // Update comes first so that a repaint a setter asked for is drawn before the canvas is
        // read.
        Grid->Update();
        // CellRect takes display positions, so the data column and row are mapped first; after a
        // move, data column 2 can sit at display column 4.
        const TRect R = Grid->CellRect(Grid->GetDisplayCol(DataCol), Grid->GetDisplayRow(DataRow));
        // The sample is taken at the horizontal middle and two pixels above the bottom edge,
        // inside the cell and off its grid line; a cell spanning 10 to 90 with bottom 30 is read
        // at (50, 28).
        return Grid->Canvas()->Pixels((R.Left + R.Right) / 2, R.Bottom - 2);
    }
};

// Each new column starts at the display position equal to its data number, with the base grid's
// width for that position and every property at its default.
TEST_F(ColumnsTest, NewColumnsTakeTheBaseWidthAndTheirOwnPosition) {
    ShowGrid(4, 3);
    for (int C = 1; C <= 4; ++C) {
        TgxCol* Col = Grid->GetCol(C);
        EXPECT_EQ(Col->DisplayCol(), C);
        EXPECT_EQ(Col->Width(), Grid->ColWidths(C));
        EXPECT_TRUE(Col->DefaultProps());
    }
    // Raising the count from 4 to 6 appends columns, and the added ones must also report their own
    // position and hold nothing.
    Grid->SetGridColCount(6);
    EXPECT_EQ(Grid->GetCol(6)->DisplayCol(), 6);
    EXPECT_TRUE(Grid->GetCol(6)->Empty());
}

// Positions 0, -1 and 5 lie outside 1..4, and 2 is where the column already is, so none of them
// may move it or raise OnColMoved.
TEST_F(ColumnsTest, DisplayPositionsOutsideTheColumnsChangeNothing) {
    ShowGrid(4, 3);
    std::vector<int> Moves;
    Grid->OnColMoved = [&](TObject*, int To, int Count, bool ByUser) {
        // Each move is packed as To*100 + Count*10 + ByUser, so one move of one column to position
        // 4 made by code logs 410.
        Moves.push_back(To * 100 + Count * 10 + (ByUser ? 1 : 0));
    };
    for (int P : {0, -1, 5, 2})
        Grid->GetCol(2)->SetDisplayCol(P);
    EXPECT_TRUE(Moves.empty());
    // Moving data column 2 to display 4 shifts the columns after it left by one: data column 4
    // ends at display 3, and display 4 holds data column 2.
    Grid->GetCol(2)->SetDisplayCol(4);
    EXPECT_EQ(Grid->GetCol(2)->DisplayCol(), 4);
    EXPECT_EQ(Grid->GetDataCol(4), 2);
    EXPECT_EQ(Grid->GetCol(4)->DisplayCol(), 3);
    EXPECT_EQ(Moves, std::vector<int>{410});
}

// HorzAlignment and the older Alignment/Align pair are two views of one setting: htaRight reads
// back as taRightJustify with Align on, Align off reads htaDefault, and taCenter with Align on
// reads htaCenter. The heading pair follows the same rule.
TEST_F(ColumnsTest, AlignmentPairsFollowEachOther) {
    ShowGrid(3, 3);
    TgxCol* C = Grid->GetCol(1);
    C->SetHorzAlignment(htaRight);
    EXPECT_EQ(C->Alignment(), taRightJustify);
    EXPECT_TRUE(C->Align());
    C->SetAlign(false);
    EXPECT_EQ(C->HorzAlignment(), htaDefault);
    C->SetAlignment(taCenter);
    C->SetAlign(true);
    EXPECT_EQ(C->HorzAlignment(), htaCenter);
    C->SetHeadingHorzAlignment(htaCenter);
    EXPECT_EQ(C->HeadingAlignment(), taCenter);
    EXPECT_TRUE(C->HeadingAlign());
    C->SetHeadingAlign(false);
    EXPECT_EQ(C->HeadingHorzAlignment(), htaDefault);
}

// GetHeading falls back to the field name while no heading is set, and XMLHeading turns the space
// of "Net total" into an underscore, giving "Net_total".
TEST_F(ColumnsTest, HeadingTextsAndMarkup) {
    ShowGrid(3, 3);
    TgxCol* C = Grid->GetCol(1);
    C->SetFieldName("Amount");
    EXPECT_EQ(C->GetHeading(), "Amount");
    EXPECT_EQ(C->XMLHeading(), "Amount");
    C->SetFieldName("");
    C->SetHeading("Net total");
    EXPECT_EQ(C->XMLHeading(), "Net_total");
    struct Case {
        TgxHorzAlignment Align;
        const char* Cell;
        const char* Header;
    } Cases[] = {
        {htaLeft, "<td>x</td>", "<th width=80>Net total</th>"},
        {htaRight, "<td align=\"right\">x</td>", "<th width=80 align=\"right\">Net total</th>"},
        {htaCenter, "<td align=\"center\">x</td>", "<th width=80 align=\"center\">Net total</th>"},
    };
    // At width 80 the header always carries width=80; left alignment adds no align attribute,
    // while right and center add one to both the cell and the header.
    C->SetWidth(80);
    for (const Case& K : Cases) {
        C->SetHorzAlignment(K.Align);
        EXPECT_EQ(C->HTMLCell("x"), K.Cell);
        EXPECT_EQ(C->HTMLHeader(), K.Header);
    }
    // A heading is text, whatever characters it holds.
    C->SetHorzAlignment(htaLeft);
    // The characters &, < and > become entities, while non-ASCII characters, including one outside
    // the Basic Multilingual Plane, pass through unchanged.
    C->SetHeading("Profit & Loss <net> é€𝄞");
    EXPECT_EQ(C->HTMLHeader(), "<th width=80>Profit &amp; Loss &lt;net&gt; é€𝄞</th>");
}

// AccelPos is the 1-based place, in the shown text, of the character after a single '&', or 0:
// "Sa&ve" shows "Save" with v third, giving 3; "A&&B" is an escaped ampersand, giving 0; "A&&B&c"
// shows "A&Bc" with c fourth, giving 4; a trailing "&" marks nothing.
TEST_F(ColumnsTest, AcceleratorPositionOfTheHeading) {
    ShowGrid(3, 3);
    TgxCol* C = Grid->GetCol(1);
    struct Case {
        const char* Heading;
        int Pos;
    } Cases[] = {{"&File", 1}, {"Sa&ve", 3}, {"A&&B", 0}, {"A&&B&c", 4}, {"plain", 0}, {"end&", 0}};
    for (const Case& K : Cases) {
        C->SetHeading(K.Heading);
        EXPECT_EQ(C->AccelPos(), K.Pos) << K.Heading;
    }
}

// A negative maximum length is stored as 0, so -5 reads back 0.
TEST_F(ColumnsTest, MaxLengthIsNeverNegative) {
    ShowGrid(3, 3);
    Grid->GetCol(1)->SetMaxLength(-5);
    EXPECT_EQ(Grid->GetCol(1)->MaxLength(), 0);
}

// FindCol matches the field name without regard to case, and so does the Variant form of GetCol;
// headings are not searched, so "Price", set only as a heading, finds nothing.
TEST_F(ColumnsTest, FindColByFieldNameOnly) {
    ShowGrid(3, 3);
    Grid->GetCol(2)->SetFieldName("Customer");
    Grid->GetCol(3)->SetHeading("Price");
    EXPECT_EQ(Grid->GridCols()->FindCol("CUSTOMER"), Grid->GetCol(2));
    EXPECT_EQ(Grid->GetCol(Variant("customer")), Grid->GetCol(2));
    EXPECT_EQ(Grid->GridCols()->FindCol("Price"), nullptr);
}

// The valid indexes are 0 to Count-1, so Count and -1 both fall outside. With ReportInvalidOps off
// they yield nullptr; with it on, an Exception names the grid and the index.
TEST_F(ColumnsTest, ColumnNumbersOutsideTheListYieldNoneOrTheRangeError) {
    ShowGrid(3, 3);
    const int Count = Grid->GridCols()->Count();
    Grid->SetReportInvalidOps(false);
    EXPECT_EQ(Grid->GridCols()->GetCol(Count), nullptr);
    EXPECT_EQ(Grid->GridCols()->GetCol(-1), nullptr);
    Grid->SetReportInvalidOps(true);
    Grid->SetName("Grid1");
    try {
        Grid->GridCols()->GetCol(Count);
        ADD_FAILURE() << "no range error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message, "Grid1: Column index " + std::to_string(Count) + " out of range");
    }
}

// Hiding the current column first ends the cell edit. While OnEndCellEdit cancels, the column
// stays visible and keeps its width; once the handler is gone, the hide goes through, the base
// width becomes 0, and the current cell leaves the column.
TEST_F(ColumnsTest, HidingTheCurrentColumnNeedsTheEditToEnd) {
    ShowGrid(3, 3);
    Grid->SetCurrentCell(2, 1);
    Grid->OnEndCellEdit = [](TObject*, int, int, bool& Cancel) { Cancel = true; };
    // A typed value leaves an edit pending, so the hide below has an edit to end.
    Grid->CurrentCell()->SetValue("typed");
    Grid->GetCol(2)->SetVisible(false);
    EXPECT_TRUE(Grid->GetCol(2)->Visible());
    EXPECT_GT(Grid->ColWidths(2), 0);
    Grid->OnEndCellEdit = nullptr;
    Grid->GetCol(2)->SetVisible(false);
    EXPECT_FALSE(Grid->GetCol(2)->Visible());
    EXPECT_EQ(Grid->ColWidths(2), 0);
    EXPECT_NE(Grid->GetCurrentDataCol(), 2);
}

// Only the hidden column loses its selection, and showing it again gives the base grid back the
// width the column kept.
TEST_F(ColumnsTest, HidingASelectedColumnDeselectsIt) {
    ShowGrid(4, 3);
    Grid->SelectCols(2, 3, true);
    Grid->GetCol(3)->SetVisible(false);
    EXPECT_FALSE(Grid->GetCol(3)->GetSelected());
    EXPECT_TRUE(Grid->GetCol(2)->GetSelected());
    Grid->GetCol(3)->SetVisible(true);
    EXPECT_EQ(Grid->ColWidths(3), Grid->GetCol(3)->Width());
}

// AutoCreateFont gives the column a font of its own that still counts as the grid's: a size change
// on the grid font is copied into it. A change made to the column's font itself parts it from the
// grid (ParentFont false).
TEST_F(ColumnsTest, OwnFontChangesPartFromTheGridFontButOwnCopiesDoNot) {
    ShowGrid(3, 3);
    TgxCol* C = Grid->GetCol(1);
    C->SetAutoCreateFont(true);
    TFont* Own = C->GetFont();
    ASSERT_NE(Own, nullptr);
    EXPECT_TRUE(C->ParentFont());
    Grid->Font()->SetSize(14); // the column's own copy follows
    EXPECT_TRUE(C->ParentFont());
    EXPECT_EQ(C->GetFont()->Size(), 14);
    C->GetFont()->SetStyle(TFontStyles{fsBold}); // the user's own change
    EXPECT_FALSE(C->ParentFont());
}

// A value must have the form Checked|Unchecked with an optional Grayed part; a single value raises
// EInvalidGridOperation, and the "Yes|No" set before is kept.
TEST_F(ColumnsTest, CheckBoxValuesAreCheckedBeforeTheyAreKept) {
    ShowGrid(3, 3);
    Grid->SetName("Grid1");
    TgxCol* C = Grid->GetCol(1);
    C->SetCheckBoxValues("Yes|No");
    try {
        C->SetCheckBoxValues("Yes");
        ADD_FAILURE() << "accepted";
    } catch (const EInvalidGridOperation& E) {
        EXPECT_EQ(E.Message, "Grid1: Invalid CheckBoxValues. CheckBoxValues have the format "
                             "'Checked|Unchecked|Grayed'. The Grayed value is optional");
    }
    EXPECT_EQ(C->CheckBoxValues(), "Yes|No");
}

// The colour setter repaints the column, so red is on screen after the Update in CellPixel, and
// resetting prColor brings back the pixel seen before.
TEST_F(ColumnsTest, CellLookSettersRepaintTheColumn) {
    ShowGrid(4, 3);
    const TColor Before = CellPixel(2, 2);
    Grid->GetCol(2)->SetColor(clRed);
    EXPECT_EQ(CellPixel(2, 2), clRed);
    Grid->GetCol(2)->Reset(TgxProperties{prColor});
    EXPECT_EQ(CellPixel(2, 2), Before);
}

// A current cell in a column that turns read-only is moved to another column.
TEST_F(ColumnsTest, ReadOnlyMovesTheCurrentCellOff) {
    ShowGrid(4, 3);
    Grid->SetCurrentCell(2, 1);
    Grid->GetCol(2)->SetReadOnly(true);
    EXPECT_NE(Grid->GetCurrentDataCol(), 2);
}

// Only the listed properties go back, so ReadOnly stays set. prDisplayNumber returns the column to
// display position 2, its own data number. The width was set to 90 and only copied as 50, so
// resetting prWidth gives 90, the width last set.
TEST_F(ColumnsTest, ResetReturnsTheListedPropertiesOnly) {
    ShowGrid(4, 3);
    TgxCol* C = Grid->GetCol(2);
    C->SetColor(clRed);
    C->SetHeadingColor(clBlue);
    C->SetReadOnly(true);
    C->SetTag(7);
    C->SetSpinIncrement(3);
    C->SetWidth(90);
    C->CopyWidth(50);
    C->SetDisplayCol(4);
    C->SetAllowGrayed(true);
    C->Reset(TgxProperties{prColor, prTag, prSpinIncrement, prWidth, prDisplayNumber, prAllowGrayed,
                           prHeight});
    EXPECT_EQ(C->Color(), clNone);
    EXPECT_EQ(C->HeadingColor(), clNone);
    EXPECT_EQ(C->Tag(), 0);
    EXPECT_EQ(C->SpinIncrement(), 1.0);
    EXPECT_EQ(C->Width(), 90);
    EXPECT_EQ(C->DisplayCol(), 2);
    EXPECT_TRUE(C->ReadOnly());
    EXPECT_TRUE(C->AllowGrayed());
}

// Setting btCombo on a column gives the grid a combo whose list grid is reachable. Columns of that
// list refuse buttons and combos: btNormal reads back as btDefault, and SetCombo leaves no combo.
TEST_F(ColumnsTest, ButtonsAndCombosStayOffTheListGridsColumns) {
    ShowGrid(3, 3);
    Grid->GetCol(1)->SetButtonType(btCombo);
    TgxCombo* Combo = Grid->GetCombo();
    ASSERT_NE(Combo, nullptr);
    TgxComboGrid* List = Combo->GetGrid();
    ASSERT_NE(List, nullptr);
    TgxCol* ListCol = List->GetCol(1);
    ListCol->SetButtonType(btNormal);
    EXPECT_EQ(ListCol->ButtonType(), btDefault);
    ListCol->SetCombo(Combo);
    EXPECT_EQ(ListCol->GetCombo(), nullptr);
}

// A column's published properties through the binary form stream and its
// text: what differs from the default is written, and read back the same.
TEST_F(ColumnsTest, PublishedPropertiesRoundTripThroughTheForm) {
    // The form and the grid are named so that the grid can be found again with FindComponent after
    // reading.
    ShowGrid(4, 3);
    Form->SetName("Form1");
    Grid->SetName("Grid1");
    TgxCol* C = Grid->GetCol(2);
    C->SetHeading("Two words");
    C->SetFieldName("F2");
    C->SetHorzAlignment(htaCenter);
    C->SetSpinIncrement(2.5);
    C->SetMaxLength(7);
    C->SetWidth(90);
    C->SetControlType(ctCheck);
    C->SetCheckBoxValues("Y|N");
    C->SetSpinOptions(TgxSpinOptions{spoKeyEdit});
    C->SetHeadingButton(cbNone);
    C->SetSortPicture(spUp);
    C->SetPrintTotals(true);
    C->SetKeepAspectRatio(dopOn);
    // FormText renders the form as text; each changed property shows as a "Col.X = value" line,
    // with strings quoted, sets in brackets and booleans as True.
    const std::string Text = FormText(*Form);
    for (const char* Line :
         {"Col.Heading = 'Two words'", "Col.SpinIncrement = 2.5", "Col.Width = 90",
          "Col.ControlType = ctCheck", "Col.SortPicture = spUp", "Col.HeadingButton = cbNone",
          "Col.PrintTotals = True", "Col.KeepAspectRatio = dopOn",
          "Col.SpinOptions = [spoKeyEdit]"})
        EXPECT_NE(Text.find(Line), std::string::npos) << Line << "\n" << Text;
    // Columns at their defaults write nothing of themselves.
    EXPECT_EQ(Text.find("DataCol = 1"), std::string::npos) << Text;

    // The form is read back twice, once through the binary form stream and once from its text, and
    // both must give the same column.
    for (bool AsText : {false, true}) {
        TForm Into(nullptr);
        if (AsText)
            ReadFormText(Text, Into);
        else
            CopyThroughFormFile(*Form, Into);
        auto* Read = dynamic_cast<TgxGrid*>(Into.FindComponent("Grid1"));
        ASSERT_NE(Read, nullptr);
        TgxCol* R = Read->GetCol(2);
        EXPECT_EQ(R->Heading(), "Two words");
        EXPECT_EQ(R->FieldName(), "F2");
        EXPECT_EQ(R->HorzAlignment(), htaCenter);
        // After reading, Alignment follows from the HorzAlignment that was read.
        EXPECT_EQ(R->Alignment(), taCenter);
        EXPECT_EQ(R->SpinIncrement(), 2.5);
        EXPECT_EQ(R->MaxLength(), 7);
        EXPECT_EQ(R->Width(), 90);
        // The width that was read also reaches the base grid's ColWidths.
        EXPECT_EQ(Read->ColWidths(2), 90);
        EXPECT_EQ(R->ControlType(), ctCheck);
        EXPECT_EQ(R->CheckBoxValues(), "Y|N");
        EXPECT_EQ(R->SpinOptions(), TgxSpinOptions{spoKeyEdit});
        EXPECT_EQ(R->HeadingButton(), cbNone);
        EXPECT_EQ(R->SortPicture(), spUp);
        EXPECT_TRUE(R->PrintTotals());
        EXPECT_EQ(R->KeepAspectRatio(), dopOn);
        // Column 1 was never changed, so after reading it still has every property at its default.
        EXPECT_TRUE(Read->GetCol(1)->DefaultProps());
    }
}

// Older forms stored the alignment as identifiers of the old pair.
TEST_F(ColumnsTest, OldAlignmentIdentifiersAreRead) {
    ShowGrid(3, 3);
    Form->SetName("Form1");
    Grid->SetName("Grid1");
    // Tag 1 is set only to give column 2's block a line that can be swapped for the old alignment
    // lines.
    Grid->GetCol(2)->SetTag(1);
    std::string Text = FormText(*Form);
    const std::string Tag = "Col.Tag = 1";
    const auto At = Text.find(Tag);
    ASSERT_NE(At, std::string::npos) << Text;
    Text.replace(At, Tag.size(),
                 "Col.Alignment = taRightJustify\n        Col.Align = True\n"
                 "        Col.HeadingAlignment = TACENTER\n        Col.HeadingAlign = True");
    TForm Into(nullptr);
    // "TACENTER" in capitals shows that identifiers are read without regard to case, and
    // taRightJustify with Align True turns into htaRight.
    ReadFormText(Text, Into);
    auto* Read = dynamic_cast<TgxGrid*>(Into.FindComponent("Grid1"));
    ASSERT_NE(Read, nullptr);
    TgxCol* C = Read->GetCol(2);
    EXPECT_EQ(C->HorzAlignment(), htaRight);
    EXPECT_EQ(C->HeadingHorzAlignment(), htaCenter);
}

} // namespace

namespace {

// A column's own list travels in the form as the list grid's component
// stream, and only while the column drops it down.
TEST_F(ColumnsTest, OwnComboTravelsThroughTheFormWhileTheColumnDropsItDown) {
    // The column's list is written as "Col.Combo = {" only once the column drops it down; with
    // ParentCombo false but the default button type, nothing of it is written.
    ShowGrid(3, 3);
    Form->SetName("Form1");
    Grid->SetName("Grid1");
    TgxCol* C = Grid->GetCol(2);
    C->SetParentCombo(false);
    ASSERT_NE(C->GetCombo(), nullptr);
    TgxComboGrid* List = C->GetCombo()->GetGrid();
    List->SetStoreData(true);
    List->SetGridRowCount(2);
    List->SetCellValue(1, 2, "second");
    List->SetDropDownRows(5);
    EXPECT_EQ(FormText(*Form).find("Col.Combo"), std::string::npos);
    C->SetButtonType(btCombo);
    C->SetDropDownStyle(ddDropDownList);
    const std::string Text = FormText(*Form);
    EXPECT_NE(Text.find("Col.Combo = {"), std::string::npos) << Text;
    for (bool AsText : {false, true}) {
        TForm Into(nullptr);
        if (AsText)
            ReadFormText(Text, Into);
        else
            CopyThroughFormFile(*Form, Into);
        auto* Read = dynamic_cast<TgxGrid*>(Into.FindComponent("Grid1"));
        ASSERT_NE(Read, nullptr);
        TgxCol* R = Read->GetCol(2);
        ASSERT_NE(R->GetCombo(), nullptr) << AsText;
        EXPECT_FALSE(R->ParentCombo());
        EXPECT_EQ(R->DropDownStyle(), ddDropDownList);
        TgxComboGrid* ReadList = R->GetCombo()->GetGrid();
        EXPECT_EQ(ReadList->DropDownRows(), 5);
        EXPECT_EQ(ReadList->GetCellValue(1, 2).AsString(), "second");
        // The list grid is read back with no name: it comes back inside its column, not as a named
        // component of the form.
        EXPECT_EQ(ReadList->Name(), "");
    }
}

// Column 1 holds only an auto-created copy of the grid font, column 2 a bold font of its own, and
// column 3 a bold heading font; only the parted fonts are written and read back.
TEST_F(ColumnsTest, OwnFontsTravelThroughTheFormOnlyWhenParted) {
    ShowGrid(3, 3);
    Form->SetName("Form1");
    Grid->SetName("Grid1");
    Grid->GetCol(1)->SetAutoCreateFont(true);
    Grid->GetCol(1)->GetFont();
    TFont Bold;
    Bold.Assign(Grid->Font());
    Bold.SetStyle(TFontStyles{fsBold});
    Grid->GetCol(2)->SetFont(&Bold);
    Grid->GetCol(3)->SetHeadingFont(&Bold);
    const std::string Text = FormText(*Form);
    // The two finds agree only if no Col.Font.Name line comes before the first "DataCol = 1", or,
    // when that text is absent, if no font name is written at all.
    EXPECT_EQ(Text.find("Col.Font.Name", Text.find("DataCol = 1")), Text.find("Col.Font.Name"))
        << "a copy of the grid font is not stored\n"
        << Text;
    EXPECT_NE(Text.find("Col.ParentFont = False"), std::string::npos) << Text;
    EXPECT_NE(Text.find("Col.HeadingParentFont = False"), std::string::npos) << Text;
    TForm Into(nullptr);
    ReadFormText(Text, Into);
    auto* Read = dynamic_cast<TgxGrid*>(Into.FindComponent("Grid1"));
    ASSERT_NE(Read, nullptr);
    EXPECT_TRUE(Read->GetCol(1)->ParentFont());
    EXPECT_FALSE(Read->GetCol(2)->ParentFont());
    ASSERT_NE(Read->GetCol(2)->GetFont(), nullptr);
    EXPECT_TRUE(Read->GetCol(2)->GetFont()->Style().Contains(fsBold));
    EXPECT_FALSE(Read->GetCol(3)->HeadingParentFont());
    ASSERT_NE(Read->GetCol(3)->GetHeadingFont(), nullptr);
    EXPECT_TRUE(Read->GetCol(3)->GetHeadingFont()->Style().Contains(fsBold));
}

// After the move, data column 3 sits at display 1, so its width lands in ColWidths(1) while
// OnColResized reports data number 3.
TEST_F(ColumnsTest, WidthsReachTheBaseGridAndAreReported) {
    ShowGrid(4, 3);
    std::vector<int> Resized;
    Grid->OnColResized = [&](TObject*, int DataCol) { Resized.push_back(DataCol); };
    Grid->GetCol(3)->SetDisplayCol(1);
    // The log is cleared after the move so that only the SetWidth below is counted.
    Resized.clear();
    Grid->GetCol(3)->SetWidth(80);
    EXPECT_EQ(Grid->ColWidths(1), 80);
    EXPECT_EQ(Resized, std::vector<int>{3});
    // A hidden column keeps the width given to it while the base grid shows 0, and the base grid
    // shows that kept width again once the column is visible.
    Grid->GetCol(3)->SetVisible(false);
    Grid->GetCol(3)->SetWidth(90);
    EXPECT_EQ(Grid->ColWidths(1), 0);
    Grid->GetCol(3)->SetVisible(true);
    EXPECT_EQ(Grid->ColWidths(1), 90);
    // The row bar's column is column 0.
    Grid->GridCols()->GetCol(0)->SetWidth(30);
    EXPECT_EQ(Grid->GetRowBarWidth(), 30);
}

// A width no grid can show, or below 0, is held to what the grid shows,
// so the column reads the width on screen and its markup never a negative.
TEST_F(ColumnsTest, AWidthPastWhatTheGridShowsIsHeldToIt) {
    ShowGrid(3, 3);
    const struct {
        int Given;
        int Held;
    } Cases[] = {{INT_MAX, TCustomGrid_ts::MaxExtent},
                 {65536, TCustomGrid_ts::MaxExtent},
                 {TCustomGrid_ts::MaxExtent, TCustomGrid_ts::MaxExtent},
                 {-5, 0},
                 {INT_MIN, 0},
                 {0, 0},
                 {70, 70}};
    TgxCol* Col = Grid->GetCol(2);
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Given);
        Col->SetWidth(C.Given);
        EXPECT_EQ(Col->Width(), C.Held);
        // The base grid is indexed by the display position of data column 2.
        EXPECT_EQ(Grid->ColWidths(Grid->GetDisplayCol(2)), C.Held);
        EXPECT_EQ(Col->HTMLHeader(),
                  "<th width=" + std::to_string(C.Held) + ">" + Col->GetHeading() + "</th>");
        // 40 becomes the width a reset returns to; CopyWidth changes the width shown without
        // replacing it.
        Col->SetWidth(40);
        Col->CopyWidth(C.Given);
        EXPECT_EQ(Col->Width(), C.Held);
        // A reset goes back to the width last set, held as it was.
        Col->Reset(TgxProperties{prWidth});
        EXPECT_EQ(Col->Width(), 40);
    }
}

// With the current cell in column 2 the in-place editor exists, and changing MaxLength and
// MaskName on the column passes the new values to it at once.
TEST_F(ColumnsTest, CurrentColumnSettingsReachTheEditor) {
    ShowGrid(3, 3);
    Grid->SetCurrentCell(2, 1);
    ASSERT_NE(Grid->GridControl(), nullptr);
    Grid->GetCol(2)->SetMaxLength(4);
    EXPECT_EQ(Grid->GridControl()->GetMaxLength(), 4);
    Grid->GetCol(2)->SetMaskName("digits");
    EXPECT_EQ(Grid->GridControl()->GetMaskName(), "digits");
}

// AssignCombo gives the column its own list and turns ParentCombo off; the list starts with
// DefaultColWidth 80 for a 70-wide column and takes over the column's DropDownStyle. Turning
// ParentCombo on drops the list again.
TEST_F(ColumnsTest, AColumnsOwnListStartsAtItsWidth) {
    ShowGrid(3, 3);
    TgxCol* C = Grid->GetCol(2);
    C->SetWidth(70);
    C->SetDropDownStyle(ddDropDownList);
    C->AssignCombo();
    ASSERT_NE(C->GetCombo(), nullptr);
    EXPECT_FALSE(C->ParentCombo());
    EXPECT_EQ(C->GetCombo()->GetGrid()->DefaultColWidth(), 80);
    EXPECT_EQ(C->GetCombo()->GetGrid()->DropDownStyle(), ddDropDownList);
    C->SetParentCombo(true);
    EXPECT_EQ(C->GetCombo(), nullptr);
}

// With two fixed columns, the row bar column 0 and data columns 1 and 2 report fixed.
// GetMaxTextWidth is 0 with no text and otherwise the widest text in visible rows, so hiding row 3
// removes its long text from the measure.
TEST_F(ColumnsTest, FixedColumnsAndTheWidestText) {
    ShowGrid(4, 3);
    Grid->SetFixedColCount(2);
    EXPECT_TRUE(Grid->GridCols()->GetCol(0)->GetFixed());
    EXPECT_TRUE(Grid->GetCol(1)->GetFixed());
    EXPECT_TRUE(Grid->GetCol(2)->GetFixed());
    EXPECT_FALSE(Grid->GetCol(3)->GetFixed());
    EXPECT_EQ(Grid->GetCol(4)->GetMaxTextWidth(), 0);
    Grid->SetStoreData(true);
    Grid->SetCellValue(4, 1, "i");
    Grid->SetCellValue(4, 3, "a much longer text");
    const int Wide = Grid->GetCol(4)->GetMaxTextWidth();
    EXPECT_EQ(Wide, Grid->GetCellTextWidth(4, 3));
    Grid->SetRowVisible(3, false);
    EXPECT_LT(Grid->GetCol(4)->GetMaxTextWidth(), Wide);
}

} // namespace

namespace {

// The red column moved to display 4 must paint there, and display 2, now holding data column 3,
// must show the plain colour sampled from that column before the move.
TEST_F(ColumnsTest, AMovedColumnIsPaintedAtItsNewPlace) {
    ShowGrid(4, 3);
    Grid->GetCol(2)->SetColor(clRed);
    const TColor Plain = CellPixel(3, 2);
    ASSERT_EQ(CellPixel(2, 2), clRed);
    Grid->GetCol(2)->SetDisplayCol(4);
    Grid->Update();
    // These rectangles are taken at display positions directly, without CellPixel's mapping, so
    // the check is made at the places on screen.
    const TRect At4 = Grid->CellRect(4, 2), At2 = Grid->CellRect(2, 2);
    EXPECT_EQ(Grid->Canvas()->Pixels((At4.Left + At4.Right) / 2, At4.Bottom - 2), clRed);
    EXPECT_EQ(Grid->Canvas()->Pixels((At2.Left + At2.Right) / 2, At2.Bottom - 2), Plain);
}

} // namespace

namespace {

// A new control type keeps only the stored values it can show.
TEST_F(ColumnsTest, ControlTypeKeepsOnlyValuesItCanShow) {
    // Switching to ctCheck keeps the stored text, while ctPicture clears it; taking columns from
    // another grid without its values (the false argument) clears the same way.
    ShowGrid(3, 3);
    Grid->SetStoreData(true);
    Grid->SetCellValue(2, 2, "text");
    Grid->SetCellValue(3, 2, "text");
    Grid->GetCol(2)->SetControlType(ctCheck);
    EXPECT_EQ(Grid->GetCellValue(2, 2).AsString(), "text");
    Grid->GetCol(3)->SetControlType(ctPicture);
    EXPECT_TRUE(Grid->GetCellValue(3, 2).IsEmpty());
    // Taken over from another grid without its values, likewise.
    Grid->SetCellValue(1, 2, "text");
    // The source grid is owned by the form, so it goes when the form goes.
    TgxGrid* Source = new TgxGrid(Form);
    Source->SetGridColCount(3);
    Source->SetGridRowCount(3);
    Source->GetCol(1)->SetControlType(ctPicture);
    Grid->AssignPropKinds(Source, TgxPropKinds{pkCols}, false);
    EXPECT_TRUE(Grid->GetCellValue(1, 2).IsEmpty());
}

// A definition that is deleted while a column uses it is cleared from that column, while deleting
// one the column has already replaced leaves the column as it is.
TEST_F(ColumnsTest, ADateTimeDefinitionThatGoesIsForgotten) {
    ShowGrid(3, 3);
    auto* Def = new StubDateTimeDef(Form);
    auto* Other = new StubDateTimeDef(Form);
    Grid->GetCol(2)->SetDateTimeDef(Def);
    Grid->GetCol(2)->SetDateTimeDef(Other);
    delete Def;
    EXPECT_EQ(Grid->GetCol(2)->DateTimeDef(), Other);
    delete Other;
    EXPECT_EQ(Grid->GetCol(2)->DateTimeDef(), nullptr);
    // A grid that goes first leaves the definition nothing to tell.
    auto* Kept = new StubDateTimeDef(nullptr);
    Grid->GetCol(1)->SetDateTimeDef(Kept);
    // Deleting the form takes the grid with it; Form is set to nullptr so the fixture no longer
    // refers to it, and Kept is deleted after the grid it was set on.
    delete Form;
    Form = nullptr;
    delete Kept;
}

} // namespace

namespace {

// A moved-column handler that raises does not leave the grid half moved:
// the in-place editor goes along with the current cell, and the error is
// still the caller's.
TEST_F(ColumnsTest, AMovedColumnHandlerThatRaisesLeavesTheEditorOverTheCurrentCell) {
    // The grid edits, has focus, and F2 opens the in-place editor over cell (2, 2) before the
    // handler that raises is installed.
    ShowGrid(5, 4);
    Grid->SetGridMode(gmEdit);
    ShowActive(*Form);
    Grid->SetFocus();
    Grid->SetCurrentCell(2, 2);
    TypeKey(Grid->Widget(), Qt::Key_F2);
    Settle();
    ASSERT_TRUE(Grid->GridControl() && Grid->GridControl()->GetVisible());
    Grid->OnColMoved = [](TObject*, int, int, bool) { throw Exception("refused"); };
    EXPECT_THROW(Grid->GetCol(2)->SetDisplayCol(4), Exception);
    Settle();
    // The current display column reads 4, so the move was made before the handler raised, and the
    // editor must sit inside the cell at that position.
    EXPECT_EQ(Grid->Col(), 4);
    const TRect Cell = Grid->CellRect(4, 2);
    TgxCustomGridControl* Editor = Grid->GridControl();
    ASSERT_NE(Editor, nullptr);
    EXPECT_TRUE(Editor->GetVisible());
    EXPECT_GE(Editor->GetLeft(), Cell.Left);
    EXPECT_LE(Editor->GetLeft() + Editor->GetWidth(), Cell.Right);
    Grid->OnColMoved = nullptr;
}

} // namespace
