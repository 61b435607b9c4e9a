// The grid model without a window: construction and defaults, columns,
// rows, sparse cell properties, values and checks, and cell buttons.
#include "GridModelFixture.h"

#include "grid/foundation/CellStore.h"
#include "grid/foundation/GridCommonVariant.h"
#include "grid/foundation/ImageList.h"
#include "grid/foundation/IntLists.h"
#include "grid/model/CellButtons.h"
#include "grid/model/CellFacade.h"
#include "grid/model/CellProps.h"
#include "grid/model/Columns.h"
#include "grid/model/ControlWrappers.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/GxGrid.h"
#include "grid/model/Rows.h"
#include "platform/classes/TypInfo.h"
#include "platform/gui/Graphics.h"
#include "platform/rtl/StringList.h"

#include <climits>
#include <set>

using namespace grid;

// ---- construction ---------------------------------------------------------------------------

TEST_F(GridModelTest, ANewGridHasItsDefaults) {
    // The grid counts are data columns and rows. ColCount and RowCount add the one fixed column
    // and row, so 4 becomes 5.
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    EXPECT_EQ(Grid->GetGridRowCount(), 4);
    EXPECT_EQ(Grid->ColCount(), 5);
    EXPECT_EQ(Grid->RowCount(), 5);
    // Index 0 is the fixed column and row, sized by the row bar width (14) and the heading height
    // (15).
    EXPECT_EQ(Grid->ColWidths(0), 14);
    EXPECT_EQ(Grid->RowHeights(0), 15);
    EXPECT_EQ(Grid->GetRowBarWidth(), 14);
    EXPECT_EQ(Grid->GetHeadingHeight(), 15);
    EXPECT_EQ(Grid->DefaultColWidth(), 64);
    EXPECT_EQ(Grid->DefaultRowHeight(), 14);
    EXPECT_EQ(Grid->PrintLinesPerPage(), 40);
    EXPECT_EQ(TgxBaseGrid::GetVersion(), "1.0.0a");
    EXPECT_EQ(Grid->FixedCols(), 1);
    EXPECT_EQ(Grid->FixedRows(), 1);
    EXPECT_EQ(Grid->GridMode(), gmEdit);
    EXPECT_EQ(Grid->ExportDelimiter(), ",");
    EXPECT_FALSE(Grid->StoreData());
    EXPECT_EQ(Grid->DataStore(), nullptr);
    EXPECT_TRUE(Grid->ReportInvalidOps());
    EXPECT_EQ(Grid->SelectionColor(), static_cast<TColor>(0x8000000D));
    EXPECT_EQ(Grid->LineColor(), 0x00C0C0C0);
    // Only the heading row has a row object.
    EXPECT_EQ(Grid->GridRows()->ObjectCount(), 1);
    // The selection lists are sized to ColCount and RowCount (5), not to the data counts (4).
    EXPECT_EQ(Grid->ColSelection().GetSize(), 5);
    EXPECT_EQ(Grid->RowSelection().GetSize(), 5);
    // Only the 4 data columns count as visible columns.
    EXPECT_EQ(Grid->VisibleCols().VisibleCount(), 4);
}

TEST_F(GridModelTest, TheHeadingFontStartsAsTheGridFontAndReportsItsChanges) {
    // This subclass counts HeadingFontChanged calls, so a change to the heading font is seen
    // without a window.
    struct Watching : TgxBaseGrid {
        using TgxBaseGrid::TgxBaseGrid;
        int Changes = 0;
        void HeadingFontChanged() override { ++Changes; }
    } Watched(nullptr);
    // The fonts are compared as values through their dereferenced objects, not as pointers.
    EXPECT_TRUE(*Watched.HeadingFont() == *Watched.Font());
    Watched.HeadingFont()->SetSize(20);
    EXPECT_GT(Watched.Changes, 0);
}

// ---- checks ---------------------------------------------------------------------------------

TEST_F(GridModelTest, ChecksNameTheGridAndStaySilentWithTheSwitchOff) {
    // Every message is prefixed with the grid's name, "Grid1", which the fixture sets.
    EXPECT_EQ(GridError([&] { Grid->CheckIndex(itRow, 0, 4, 1); }),
              "Grid1: Row index 0 out of range");
    EXPECT_EQ(GridError([&] { Grid->GetRowHeight(0); }), "Grid1: Row index 0 out of range");
    // The data columns are 1 to 4, so 5 is rejected.
    EXPECT_EQ(GridError([&] { Grid->GetCol(5); }), "Grid1: Column index 5 out of range");
    // The lookup is by field name, and no column has that field name yet.
    EXPECT_EQ(GridError([&] { Grid->GetCol("Amount"); }), "Grid1: Unknown field name 'Amount'");
    // This flag marks the grid as being inside OnCellLoaded, where reading the Cell property is
    // refused.
    Grid->SetInCellLoaded(true);
    EXPECT_EQ(GridError([&] { Grid->CheckGetCell(); }),
              "Grid1: Cannot get Cell property value while in OnCellLoaded event");
    // With the switch off, the same checks return false instead of raising. GetCol gives null, and
    // the setter with a bad index creates no row object.
    Grid->SetReportInvalidOps(false);
    EXPECT_FALSE(Grid->CheckGetCell());
    EXPECT_FALSE(Grid->CheckIndex(itCol, 9, 4, 1));
    EXPECT_EQ(Grid->GetCol(9), nullptr);
    Grid->SetRowColor(9, clRed); // does nothing
    EXPECT_EQ(Grid->GridRows()->ObjectCount(), 1);
}

// A row getter checks its index like the setters: out of range it raises,
// or with the switch off answers what a row without settings has.
TEST_F(GridModelTest, RowGettersWithABadIndexRaiseOrAnswerTheDefault) {
    // Row 2 is hidden and row 3 is red, so the closing checks show that the bad-index reads
    // disturbed no valid row.
    Grid->SetRowVisible(2, false);
    Grid->SetRowColor(3, clRed);
    // 0 is the heading row, 5 lies one past the four data rows, and 99 and -1 lie far outside.
    for (const int Bad : {0, 5, 99, -1}) {
        SCOPED_TRACE(Bad);
        const std::string Message = "Grid1: Row index " + std::to_string(Bad) + " out of range";
        // The switch is turned on again on each pass, because the second half of the pass turns it
        // off.
        Grid->SetReportInvalidOps(true);
        EXPECT_EQ(GridError([&] { Grid->GetRowVisible(Bad); }), Message);
        EXPECT_EQ(GridError([&] { Grid->GetRowColor(Bad); }), Message);
        EXPECT_EQ(GridError([&] { Grid->GetRowHeight(Bad); }), Message);
        Grid->SetReportInvalidOps(false);
        EXPECT_TRUE(Grid->GetRowVisible(Bad));
        EXPECT_EQ(Grid->GetRowColor(Bad), clNone);
        // A bad index reads like a row without settings: visible, clNone and the default row
        // height.
        EXPECT_EQ(Grid->GetRowHeight(Bad), Grid->DefaultRowHeight());
        // The asking form stays quiet and answers no.
        EXPECT_FALSE(Grid->IsRowVisible(Bad == 0 ? 99 : Bad));
    }
    EXPECT_FALSE(Grid->GetRowVisible(2));
    EXPECT_TRUE(Grid->GetRowVisible(3));
    EXPECT_EQ(Grid->GetRowColor(3), clRed);
}

// Each case gives the type ControlDataType assigns to a value and whether CheckVarType accepts
// that value for the control type.
TEST_F(GridModelTest, ValueTypesFollowTheControlType) {
    struct Case {
        TgxControlType Type;
        Variant Value;
        TgxValueType Stored;
        bool Accepted;
    } Cases[] = {
        {ctText, Variant(5), vtpString, false},
        {ctText, Variant("a"), vtpString, true},
        {ctCheck, Variant("Yes"), vtpString, true},
        {ctCheck, Variant(1), vtpInteger, true},
        {ctCheck, Variant(true), vtpInteger, false},
        {ctCheck, Null(), vtpNull, true},
        {ctPicture, Variant("Smile"), vtpPictureName, true},
        {ctPicture, Variant(3), vtpPicture, true},
        {ctPicture, Variant(2.5), vtpPicture, false},
        {ctNone, Variant(2.5), vtpNone, true},
    };
    // The switch is off so that rejected cases return false rather than raise inside the loop.
    Grid->SetReportInvalidOps(false);
    for (const Case& C : Cases) {
        // ControlDataType classifies without a grid. For ctPicture, 3 gives vtpPicture and "Smile"
        // gives vtpPictureName. For ctText, 5 is classed vtpString even though the check refuses
        // it.
        EXPECT_EQ(TgxBaseGrid::ControlDataType(C.Type, C.Value), C.Stored);
        EXPECT_EQ(Grid->CheckVarType(C.Type, C.Value), C.Accepted);
    }
    Grid->SetReportInvalidOps(true);
    // With the switch on, a refused value raises a message that names the types a checkbox column
    // takes.
    EXPECT_EQ(GridError([&] { Grid->CheckVarType(ctCheck, Variant(true)); }),
              "Grid1: Invalid cell value. A checkbox column requires a value of type "
              "TCheckBoxState or string");
    // In design mode every value is taken.
    Grid->SetInDesignMode(true);
    // The integer that the text column refused above is accepted in design mode.
    EXPECT_TRUE(Grid->CheckVarType(ctText, Variant(5)));
}

// ---- values ----------------------------------------------------------------------------------

TEST_F(GridModelTest, StoredValuesNeedStoreData) {
    // Without StoreData there is no store, so the write is dropped and the read is empty.
    Grid->SetDataValue(1, 1, ctText, Variant("lost"));
    EXPECT_TRUE(Grid->GetDataValue(1, 1, ctText).IsEmpty());
    Grid->SetStoreData(true);
    ASSERT_NE(Grid->DataStore(), nullptr);
    // SetCellValue turns the integer for a text column into text and stores it as vtpString, "5".
    Grid->SetCellValue(1, 1, Variant(5));
    EXPECT_EQ(Grid->DataStore()->GetValueType(1, 1), vtpString);
    EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), "5");
    Grid->SetDataValue(2, 1, ctCheck, Null());
    EXPECT_EQ(Grid->DataStore()->GetValueType(2, 1), vtpNull);
    // Turning StoreData off deletes the store and every value in it.
    Grid->SetStoreData(false);
    EXPECT_EQ(Grid->DataStore(), nullptr);
    EXPECT_TRUE(Grid->GetCellValue(1, 1).IsEmpty());
}

// A number written to a text cell is kept as the text the Variant gives it,
// replacing whatever the cell held; other cell types keep the number.
TEST_F(GridModelTest, NumbersWrittenToTextCellsReadBackAsTheirVariantText) {
    // This makes a 2 by 1 grid: column 1 is text and column 2 is a check column.
    Grid->SetStoreData(true);
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(1);
    Grid->GetCol(2)->SetControlType(ctCheck);
    const int Numbers[] = {0, 7, -1, 10, -10, 123456789, INT_MAX, INT_MIN};
    // Each number overwrites a long text, an empty text and an empty Variant in turn. "7" over the
    // long text must read "7", with no remnant left over.
    const Variant Before[] = {Variant("a longer text than any number"), Variant(""), Variant()};
    for (const Variant& Old : Before) {
        for (const int N : Numbers) {
            // The old content is written again before each number, so every number starts from the
            // same state.
            Grid->SetCellValue(1, 1, Old);
            Grid->SetCellValue(1, 1, Variant(N));
            EXPECT_EQ(Grid->DataStore()->GetValueType(1, 1), vtpString);
            // The expected text comes from Variant itself, so the test does not fix how numbers
            // are formatted.
            EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), Variant(N).AsString());
            Grid->SetCellValue(2, 1, Variant(N));
            // The check column stores the number as an integer, not as text.
            EXPECT_EQ(Grid->DataStore()->GetValueType(2, 1), vtpInteger);
            EXPECT_EQ(Grid->GetCellValue(2, 1).AsInteger(), N);
        }
    }
}

TEST_F(GridModelTest, AChangedControlTypeDropsValuesThatNoLongerFit) {
    Grid->SetStoreData(true);
    // Column 2 rows 1 to 3 hold "x". The value in column 3 shows that other columns are left
    // alone.
    for (int R = 1; R <= 3; ++R)
        Grid->SetCellValue(2, R, Variant("x"));
    Grid->SetCellValue(3, 1, Variant("kept"));
    Grid->GetCol(2)->SetControlType(ctCheck);
    // A string still fits a check column, so the change to ctCheck keeps it.
    EXPECT_EQ(Grid->DataStore()->GetValueType(2, 2), vtpString);
    // After the change to ctPicture, all three "x" values are dropped to vtpNone, while column 3
    // keeps "kept".
    Grid->GetCol(2)->SetControlType(ctPicture);
    for (int R = 1; R <= 3; ++R)
        EXPECT_EQ(Grid->DataStore()->GetValueType(2, R), vtpNone);
    EXPECT_EQ(Grid->GetCellValue(3, 1).AsString(), "kept");
    // A cell of its own type is checked alone.
    Grid->SetCellValue(3, 2, Variant("y"));
    // A cell-level control type checks only that cell: 3,2 is dropped and 3,1 in the same column
    // stays.
    Grid->SetCellControlType(3, 2, ctPicture);
    EXPECT_EQ(Grid->DataStore()->GetValueType(3, 2), vtpNone);
    EXPECT_EQ(Grid->DataStore()->GetValueType(3, 1), vtpString);
}

// ---- columns ----------------------------------------------------------------------------------

TEST_F(GridModelTest, ANewColumnHasTheBaseWidthAndItsOwnPosition) {
    // The column object that GetCol returns reports the grid's width at its display position. It
    // counts as default until a property is set.
    TgxCol* Col = Grid->GetCol(3);
    EXPECT_EQ(Col->Width(), Grid->ColWidths(3));
    EXPECT_EQ(Col->DisplayCol(), 3);
    EXPECT_TRUE(Col->DefaultProps());
    // Setting the width writes through to the grid's ColWidths and ends DefaultProps.
    Col->SetWidth(80);
    EXPECT_EQ(Grid->ColWidths(3), 80);
    EXPECT_FALSE(Col->DefaultProps());
    Col->Reset({prWidth});
    EXPECT_EQ(Col->Width(), 80); // the set width is what a reset restores
}

TEST_F(GridModelTest, ColumnSettersKeepTheirOldStylePairsInStep) {
    TgxCol* Col = Grid->GetCol(1);
    // Setting the horizontal alignment also keeps the older pair, Alignment and Align, in step.
    // Clearing Align sends the alignment back to htaDefault.
    Col->SetHorzAlignment(htaRight);
    EXPECT_EQ(Col->Alignment(), taRightJustify);
    EXPECT_TRUE(Col->Align());
    Col->SetAlign(false);
    EXPECT_EQ(Col->HorzAlignment(), htaDefault);
    // A negative maximum length is stored as 0.
    Col->SetMaxLength(-5);
    EXPECT_EQ(Col->MaxLength(), 0);
    // "Yes" has no separator, so the call raises and CheckBoxValues stays empty.
    EXPECT_EQ(GridError([&] { Col->SetCheckBoxValues("Yes"); }),
              "Grid1: Invalid CheckBoxValues. CheckBoxValues have the format "
              "'Checked|Unchecked|Grayed'. The Grayed value is optional");
    EXPECT_EQ(Col->CheckBoxValues(), "");
}

TEST_F(GridModelTest, ColumnTextsForHtmlAndXml) {
    TgxCol* Col = Grid->GetCol(1);
    Col->SetFieldName("Amount");
    // The heading falls back to the field name, and a lookup by field name ignores letter case.
    EXPECT_EQ(Col->GetHeading(), "Amount");
    EXPECT_EQ(Grid->GetCol("aMOUNT"), Col);
    Col->SetHeading("Net Amount");
    // XMLHeading prefers the field name. Without one, it uses the heading with its space turned
    // into an underscore.
    EXPECT_EQ(Col->XMLHeading(), "Amount");
    Col->SetFieldName("");
    EXPECT_EQ(Col->XMLHeading(), "Net_Amount");
    Col->SetHorzAlignment(htaCenter);
    // Centre alignment writes an align attribute, while htaLeft writes none.
    EXPECT_EQ(Col->HTMLCell("7"), "<td align=\"center\">7</td>");
    Col->SetHorzAlignment(htaLeft);
    EXPECT_EQ(Col->HTMLCell("7"), "<td>7</td>");
    Col->SetHorzAlignment(htaRight);
    Col->SetWidth(80);
    // The header cell carries the set width, 80, and the right alignment.
    EXPECT_EQ(Col->HTMLHeader(), "<th width=80 align=\"right\">Net Amount</th>");
    // A heading alone is not a field name.
    Grid->SetReportInvalidOps(false);
    EXPECT_EQ(Grid->GetCol("Net Amount"), nullptr);
}

// Positions 0, -1 and 5 lie outside 1 to 4, and 3 is the column's own position, so none of them
// moves anything or fires OnColMoved.
TEST_F(GridModelTest, SetDisplayColIgnoresPositionsOutsideTheColumns) {
    int Moves = 0;
    Grid->OnColMoved = [&](TObject*, int, int, bool) { ++Moves; };
    for (int P : {0, -1, 5, 3})
        Grid->GetCol(3)->SetDisplayCol(P);
    EXPECT_EQ(Moves, 0);
    // Moving data column 1 to display position 4 shifts the others left: display 1 now shows data
    // column 2.
    Grid->GetCol(1)->SetDisplayCol(4);
    EXPECT_EQ(Moves, 1);
    EXPECT_EQ(Grid->GetDataCol(4), 1);
    EXPECT_EQ(Grid->GetDataCol(1), 2);
    EXPECT_EQ(Grid->GetCol(2)->DisplayCol(), 1);
}

TEST_F(GridModelTest, HidingTheCurrentColumnNeedsTheEditToEnd) {
    // This subclass overrides CheckEndEdit, so the test decides whether the current edit may end.
    struct Refusing : TgxBaseGrid {
        using TgxBaseGrid::TgxBaseGrid;
        bool Refuse = false;
        bool CheckEndEdit(int, int, bool) override { return !Refuse; }
    } Stubborn(nullptr);
    // Moving there is a move away from an edit too.
    Stubborn.SetCol(2);
    Stubborn.Refuse = true;
    // Column 2 holds the current cell. Hiding it needs the edit to end, so a refusal keeps the
    // column visible.
    Stubborn.GetCol(2)->SetVisible(false);
    EXPECT_TRUE(Stubborn.GetCol(2)->Visible());
    // Column 3 is not current, so it hides without asking. Its display width becomes 0, while its
    // own Width keeps 64 for a later show.
    Stubborn.GetCol(3)->SetVisible(false);
    EXPECT_FALSE(Stubborn.GetCol(3)->Visible());
    EXPECT_EQ(Stubborn.ColWidths(3), 0);
    EXPECT_EQ(Stubborn.GetCol(3)->Width(), 64);
}

TEST_F(GridModelTest, TheBaseGridMakesNoCombosOfItsOwn) {
    // Turning ParentCombo off needs a combo, which the base grid does not make. The call raises
    // and leaves ParentCombo true and no combo.
    EXPECT_EQ(GridError([&] { Grid->GetCol(1)->SetParentCombo(false); }),
              "Grid1: Cannot create combo box. Method CreateCombo has not been not implemented "
              "in derived class");
    EXPECT_TRUE(Grid->GetCol(1)->ParentCombo());
    EXPECT_EQ(Grid->GetCol(1)->GetCombo(), nullptr);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_FALSE(Grid->ComboCreated());
}

// ---- rows
// ----------------------------------------------------------------------------------------

TEST_F(GridModelTest, RowObjectsExistOnlyWhileARowDiffersFromTheDefaults) {
    // Setting a row to clNone, its default, makes no row object. The one object counted belongs to
    // the heading row.
    Grid->SetRowColor(2, clNone);
    EXPECT_EQ(Grid->GridRows()->ObjectCount(), 1);
    Grid->SetRowColor(2, clRed);
    EXPECT_NE(Grid->GetRow(2), nullptr);
    EXPECT_EQ(Grid->GetRowColor(2), clRed);
    // Going back to the default colour deletes the row object again.
    Grid->SetRowColor(2, clNone);
    EXPECT_EQ(Grid->GetRow(2), nullptr);
    EXPECT_EQ(Grid->GetRowHeight(3), Grid->DefaultRowHeight());
    // A height equal to the default creates nothing. 42 creates the object and shows at once in
    // RowHeights.
    Grid->SetRowHeight(3, Grid->DefaultRowHeight());
    EXPECT_EQ(Grid->GridRows()->ObjectCount(), 1);
    Grid->SetRowHeight(3, 42);
    EXPECT_EQ(Grid->RowHeights(3), 42);
    EXPECT_EQ(Grid->GetRowHeight(3), 42);
}

TEST_F(GridModelTest, DisplayRowNumbersAreTheIdentityUntilARowMoves) {
    TgxGridRows* Rows = Grid->GridRows();
    // Until display numbers are created, a row's display number is its data number.
    EXPECT_FALSE(Rows->HasDisplayNumbers());
    EXPECT_EQ(Rows->GetDisplayRowNumber(3), 3);
    // Creating them fills the identity mapping 0 to Count-1.
    Rows->CreateDisplayRowNumber();
    for (int R = 0; R < Rows->Count(); ++R)
        EXPECT_EQ(Rows->GetDisplayRowNumber(R), R);
    int Moved = 0;
    Grid->OnRowMoved = [&](TObject*, int To, int Count, bool ByUser) {
        Moved = To;
        EXPECT_EQ(Count, 1);
        EXPECT_FALSE(ByUser);
    };
    // 2 is the row's own place, 0 is the heading and 5 lies past the data rows, so no move happens
    // and no event fires.
    for (int P : {2, 0, 5})
        Grid->SetDisplayRownr(2, P);
    EXPECT_EQ(Moved, 0);
    // Data row 1 moves to display row 4, and data row 2 takes display row 1.
    Grid->SetDisplayRownr(1, 4);
    EXPECT_EQ(Moved, 4);
    EXPECT_EQ(Grid->GetDisplayRow(1), 4);
    EXPECT_EQ(Grid->GetDataRow(1), 2);
}

TEST_F(GridModelTest, ANewRowObjectTakesTheHeightShownAtItsPosition) {
    Grid->SetRowHeight(1, 30);
    Grid->SetDisplayRownr(1, 3); // the 30 pixels move to display row 3
    EXPECT_EQ(Grid->RowHeights(3), 30);
    EXPECT_EQ(Grid->GetRow(1)->Height(), 30);
    Grid->SetRowColor(2, clRed); // data row 2 now shows at display row 1
    // The object created for data row 2 copies the height of display row 1, where that row now
    // shows, rather than the default.
    EXPECT_EQ(Grid->GetRow(2)->Height(), Grid->RowHeights(1));
}

TEST_F(GridModelTest, RowIdentitiesFindTheirRows) {
    const int Id = Grid->GetRowId(3);
    EXPECT_EQ(Grid->GetIdDataRow(Id), 3);
    // An identity that no row has gives -1.
    EXPECT_EQ(Grid->GetIdDataRow(12345), -1);
    EXPECT_EQ(Grid->GetIDDataCol(Grid->GetCol(2)->Id()), 2);
}

// ---- cell properties
// ------------------------------------------------------------------------------

TEST_F(GridModelTest, ACellElementComesAndGoesWithItsProperties) {
    // Cell properties are sparse: an element exists only while some property of the cell differs
    // from its default.
    TgxCellPropSet* Props = Grid->CellProps();
    Grid->SetCellColor(2, 3, clNone);
    EXPECT_EQ(Props->Count(), 0);
    Grid->SetCellColor(2, 3, clRed);
    EXPECT_EQ(Props->Count(), 1);
    EXPECT_EQ(Grid->GetCellColor(2, 3), clRed);
    // Is3D keeps the element alive after the colour goes back to default. Only clearing Is3D as
    // well removes it.
    Grid->SetCellIs3D(2, 3, true);
    Grid->SetCellColor(2, 3, clNone);
    EXPECT_EQ(Props->Count(), 1);
    Grid->SetCellIs3D(2, 3, false);
    EXPECT_EQ(Props->Count(), 0);
    EXPECT_EQ(Grid->GetCellElement(2, 3, true), nullptr);
}

// SetProperty returns whether anything changed and hands back the element. Setting the default
// value deletes the element and sets Element to null.
TEST_F(GridModelTest, SetPropertyReportsTheDeletedElement) {
    TgxCellPropSet* Props = Grid->CellProps();
    TgxCustomElement* Element = nullptr;
    EXPECT_TRUE(
        Props->SetProperty(1, 1, false, 0, prColor, Variant(static_cast<int>(clRed)), Element));
    ASSERT_NE(Element, nullptr);
    // The same value again changes nothing and returns false.
    EXPECT_FALSE(
        Props->SetProperty(1, 1, false, 0, prColor, Variant(static_cast<int>(clRed)), Element));
    EXPECT_TRUE(
        Props->SetProperty(1, 1, false, 0, prColor, PropertyDefaultValue(prColor), Element));
    EXPECT_EQ(Element, nullptr);
    EXPECT_EQ(Props->Count(), 0);
}

TEST_F(GridModelTest, ResettingAnElementDropsIt) {
    Grid->SetCellColor(1, 2, clRed);
    Grid->SetCellIs3D(1, 2, true);
    Grid->SetCellTag(1, 2, 7);
    // Resetting all properties drops every element, so the tag reads its default, 0.
    Grid->CellProps()->ResetProperties(AllProperties(), true);
    EXPECT_EQ(Grid->CellProps()->Count(), 0);
    EXPECT_EQ(Grid->GetCellTag(1, 2), 0);
}

// The cells are set as column,row in the order 2,2, 1,2 and 3,1. Iteration sorts by row and then
// by column, giving row 1 col 3, then row 2 cols 1 and 2.
TEST_F(GridModelTest, ElementsIterateRowFirstThenColumn) {
    Grid->SetCellColor(2, 2, clRed);
    Grid->SetCellColor(1, 2, clRed);
    Grid->SetCellColor(3, 1, clRed);
    std::vector<std::pair<int, int>> Order;
    for (TgxCellElement* E : Grid->CellProps()->Elements())
        Order.emplace_back(E->DataRow(), E->DataCol());
    EXPECT_EQ(Order, (std::vector<std::pair<int, int>>{{1, 3}, {2, 1}, {2, 2}}));
}

TEST_F(GridModelTest, AutoCreateFontKeepsTheElementAndItsCoordinates) {
    TgxCellPropSet* Props = Grid->CellProps();
    TgxCustomElement* Element = nullptr;
    // AutoCreateFont on a cell creates its element and records the cell's coordinates in
    // CoordList.
    Props->SetAutoCreateFont(2, 3, true, true, Element);
    ASSERT_NE(Element, nullptr);
    int Index = 0, Col = 0, Row = 0;
    EXPECT_TRUE(Grid->CoordList()->NextCoord(Index, Col, Row));
    EXPECT_EQ(std::make_pair(Col, Row), std::make_pair(2, 3));
    // Turning it off drops both. NextCoord then returns false and sets Col and Row back from 2,3
    // to 0,0.
    Props->SetAutoCreateFont(2, 3, true, false, Element);
    EXPECT_EQ(Element, nullptr);
    EXPECT_EQ(Props->Count(), 0);
    Index = 0;
    EXPECT_FALSE(Grid->CoordList()->NextCoord(Index, Col, Row));
    EXPECT_EQ(std::make_pair(Col, Row), std::make_pair(0, 0));
}

TEST_F(GridModelTest, AssigningACellSetClonesEveryElement) {
    Grid->SetCellColor(1, 1, clRed);
    Grid->SetCellTag(2, 3, 9);
    TgxBaseGrid Other(nullptr);
    Other.CellProps()->Assign(*Grid->CellProps());
    ASSERT_EQ(Other.CellProps()->Count(), 2);
    // Assign clones every element: the objects differ and the values are equal.
    EXPECT_NE(Other.CellProps()->Find(1, 1), Grid->CellProps()->Find(1, 1));
    EXPECT_EQ(Other.CellProps()->Find(2, 3)->GetPropValue(prTag, 0).AsInteger(), 9);
}

// ---- current cell
// ---------------------------------------------------------------------------------

TEST_F(GridModelTest, TheCurrentCellIsReachedByDataNumbers) {
    Grid->SetStoreData(true);
    Grid->SetCellValue(3, 2, Variant("here"));
    // MoveTo takes data numbers, so the current cell reads the value stored at column 3, row 2.
    Grid->CurrentCell()->MoveTo(3, 2);
    EXPECT_EQ(Grid->CurrentCell()->GetDataCol(), 3);
    EXPECT_EQ(Grid->CurrentCell()->GetValue().AsString(), "here");
    // With no rows left, the current cell reports data column -1 and an empty value.
    Grid->SetGridRowCount(0);
    EXPECT_EQ(Grid->CurrentCell()->GetDataCol(), -1);
    EXPECT_TRUE(Grid->CurrentCell()->GetValue().IsEmpty());
}

// ---- cell buttons
// ---------------------------------------------------------------------------------

TEST_F(GridModelTest, SharedButtonsHaveTheirDefaultSizes) {
    struct Case {
        TgxButtonType Type;
        int Width, Height;
    } Cases[] = {{btCombo, 15, 13},    {btNormal, 15, 13},           {btVertSpin, 15, 19},
                 {btHorzSpin, 19, 15}, {btDateTimeDropDown, 15, 13}, {btDateTimePopup, 15, 13}};
    for (const Case& C : Cases) {
        // Each column and type gets one shared button, made on the first request and returned
        // again after that.
        TgxCustomButton* B = Grid->GridCellButton(1, C.Type);
        ASSERT_NE(B, nullptr);
        EXPECT_EQ(B->FullWidth(), C.Width);
        EXPECT_EQ(B->FullHeight(), C.Height);
        EXPECT_EQ(B->GetTransparentColor(), clNone);
        EXPECT_EQ(Grid->GridCellButton(1, C.Type), B); // made once
    }
    // btNone resolves to the combo button.
    EXPECT_EQ(Grid->GridCellButton(1, btNone), Grid->GridCellButton(1, btCombo));
    // Only the spin buttons follow the spin width.
    Grid->SetSpinButtonWidth(13);
    // With the spin width at 13, the vertical spin's width and the horizontal spin's height become
    // 17, while the combo keeps 15.
    EXPECT_EQ(Grid->GridCellButton(1, btVertSpin)->FullWidth(), 17);
    EXPECT_EQ(Grid->GridCellButton(1, btHorzSpin)->FullHeight(), 17);
    EXPECT_EQ(Grid->GridCellButton(1, btCombo)->FullWidth(), 15);
}

TEST_F(GridModelTest, ButtonFacesAreSharedOrCopied) {
    // A button given the shared arrow bitmap is a default one and does not own its bitmap.
    TgxComboButton Shared(Grid.get(), SharedArrowBitmap(), clNone, 11, 9);
    EXPECT_TRUE(Shared.IsDefault());
    EXPECT_FALSE(Shared.OwnsBitmap());
    TBitmap Face;
    // A button given a bitmap of its own keeps a separate copy, which it owns.
    TgxComboButton Own(Grid.get(), &Face, clNone, 11, 9);
    EXPECT_FALSE(Own.IsDefault());
    EXPECT_TRUE(Own.OwnsBitmap());
    EXPECT_NE(Own.GetBitmap(), &Face);
    // A null bitmap is accepted. The sizes follow the grid's edge width as read at query time,
    // since that width is set after construction.
    TgxVertSpinButton Spin(Grid.get(), nullptr, clNone, 11, 8);
    Grid->SetButtonEdgeWidth(5);
    EXPECT_EQ(Spin.FullHeight(), 17);
    EXPECT_EQ(Spin.FullWidth(), 21);
    TgxDateTimeButton Popup(Grid.get(), SharedDetailBitmap(), clNone, 11, 9);
    EXPECT_TRUE(Popup.Popup());
    EXPECT_TRUE(Popup.IsDefault());
}

TEST_F(GridModelTest, AColumnButtonReplacesTheSharedNormalButton) {
    TBitmap Face;
    // A column's own button serves that column's btNormal, while the other columns keep the shared
    // one.
    Grid->GetCol(2)->CreateButton(&Face, clNone, 7, 7);
    EXPECT_EQ(Grid->GridCellButton(2, btNormal), Grid->GetCol(2)->Button());
    EXPECT_NE(Grid->GridCellButton(1, btNormal), Grid->GetCol(2)->Button());
}

TEST_F(GridModelTest, AssigningAColumnCopiesItsButton) {
    TBitmap Face;
    Grid->GetCol(2)->CreateButton(&Face, clNone, 7, 7);
    TgxCol* Target = Grid->GetCol(3);
    // AssignProperties gives the target a new button of the same size and registers it as the
    // target column's btNormal.
    Target->AssignProperties(*Grid->GetCol(2));
    ASSERT_NE(Target->Button(), nullptr);
    EXPECT_NE(Target->Button(), Grid->GetCol(2)->Button());
    EXPECT_EQ(Target->Button()->FullWidth(), Grid->GetCol(2)->Button()->FullWidth());
    EXPECT_EQ(Grid->GridCellButton(3, btNormal), Target->Button());
    // A source without a button takes the target's away.
    Target->Assign(Grid->GetCol(1));
    EXPECT_EQ(Target->Button(), nullptr);
}

// ---- the published grid ------------------------------------------------------------------------

TEST_F(GridModelTest, ThePublishedGridShowsItsSettingsWithTheirDefaults) {
    TgxGrid Published(nullptr);
    // Published settings are reached by name through the type information, with the same effect as
    // the typed accessors.
    const TPropInfo* Mode = GetPropInfo(&Published, "GridMode");
    ASSERT_NE(Mode, nullptr);
    EXPECT_TRUE(IsDefaultPropValue(&Published, Mode));
    SetEnumProp(&Published, Mode, "gmBrowse");
    EXPECT_EQ(Published.GridMode(), gmBrowse);
    EXPECT_FALSE(IsDefaultPropValue(&Published, Mode));
    // The published "Rows" is the data row count.
    const TPropInfo* Rows = GetPropInfo(&Published, "Rows");
    SetOrdProp(&Published, Rows, 9);
    EXPECT_EQ(Published.GetGridRowCount(), 9);
    const TPropInfo* Version = GetPropInfo(&Published, "Version");
    // Writes to Version are ignored, so it reads the same fixed string.
    SetStrProp(&Published, Version, "2.0");
    EXPECT_EQ(GetStrProp(&Published, Version), "1.0.0a");
}

TEST_F(GridModelTest, EveryRowAccessorDropsTheRowObjectWhenBackAtItsDefault) {
    TFont Big;
    Big.SetSize(20);
    // Each pair moves row 2 off one default, which must create the row object, and then puts it
    // back, which must drop it again.
    const std::vector<std::pair<std::function<void()>, std::function<void()>>> Pairs = {
        {[&] { Grid->SetRowAlignment(2, taCenter); },
         [&] { Grid->SetRowAlignment(2, taLeftJustify); }},
        {[&] { Grid->SetRowAlign(2, true); }, [&] { Grid->SetRowAlign(2, false); }},
        {[&] { Grid->SetRowPicture(2, 3, dopOff); },
         [&] { Grid->SetRowPicture(2, 3, dopDefault); }},
        {[&] { Grid->SetRowSpinOptions(2, {}); },
         [&] {
             Grid->SetRowSpinOptions(2, {spoAutoRepeat, spoAutoIncrement, spoKeyEdit});
         }},
        {[&] { Grid->SetRowSpinIncrement(2, 0.5); }, [&] { Grid->SetRowSpinIncrement(2, 1.0); }},
        {[&] { Grid->SetRowDropDownStyle(2, ddDropDownList); },
         [&] { Grid->SetRowDropDownStyle(2, ddDropDown); }},
        {[&] { Grid->SetRowFont(2, &Big); }, [&] { Grid->SetRowFont(2, nullptr); }},
        {[&] { Grid->SetRowParentFont(2, false); }, [&] { Grid->SetRowParentFont(2, true); }},
        {[&] { Grid->SetRowReadOnly(2, true); }, [&] { Grid->SetRowReadOnly(2, false); }},
        {[&] { Grid->SetRowWordWrap(2, uiOn); }, [&] { Grid->SetRowWordWrap(2, uiDefault); }},
        {[&] { Grid->SetRowControlType(2, ctCheck); },
         [&] { Grid->SetRowControlType(2, ctDefault); }},
        {[&] { Grid->SetRowMaskName(2, "Phone"); }, [&] { Grid->SetRowMaskName(2, ""); }},
    };
    for (std::size_t I = 0; I < Pairs.size(); ++I) {
        Pairs[I].first();
        EXPECT_NE(Grid->GetRow(2), nullptr) << I;
        Pairs[I].second();
        EXPECT_EQ(Grid->GetRow(2), nullptr) << I;
    }
    // Row 9 lies out of range, and these query forms answer false.
    EXPECT_FALSE(Grid->IsRowReadOnly(9));
    EXPECT_FALSE(Grid->IsRowVisible(9));
}

TEST_F(GridModelTest, EveryCellAccessorDropsTheElementWhenBackAtItsDefault) {
    TFont Big;
    Big.SetSize(20);
    TBitmap Data;
    // The same check at cell level: one element after the first setter, and none after the undoing
    // call.
    const std::vector<std::pair<std::function<void()>, std::function<void()>>> Pairs = {
        {[&] { Grid->SetCellAlignment(1, 2, taRightJustify); },
         [&] { Grid->SetCellAlignment(1, 2, taLeftJustify); }},
        {[&] { Grid->SetCellHorzAlignment(1, 2, htaCenter); },
         [&] { Grid->SetCellHorzAlignment(1, 2, htaDefault); }},
        {[&] { Grid->SetCellPicture(1, 2, 4, dopOn); },
         [&] { Grid->SetCellPicture(1, 2, 4, dopDefault); }},
        {[&] { Grid->SetCellSpinIncrement(1, 2, 2.5); },
         [&] { Grid->SetCellSpinIncrement(1, 2, 1.0); }},
        {[&] { Grid->SetCellSpinOptions(1, 2, {spoKeyEdit}); },
         [&] {
             Grid->SetCellSpinOptions(1, 2, {spoAutoRepeat, spoAutoIncrement, spoKeyEdit});
         }},
        {[&] { Grid->SetCellReadOnly(1, 2, roOn); },
         [&] { Grid->SetCellReadOnly(1, 2, roDefault); }},
        {[&] { Grid->SetCellData(1, 2, &Data); }, [&] { Grid->ResetCellData(1, 2); }},
        {[&] { Grid->SetCellFont(1, 2, &Big); }, [&] { Grid->ResetCellFont(1, 2); }},
        {[&] { Grid->SetCellParentFont(1, 2, false); },
         [&] { Grid->SetCellParentFont(1, 2, true); }},
        {[&] { Grid->SetCellMaskName(1, 2, "Zip"); }, [&] { Grid->SetCellMaskName(1, 2, ""); }},
        {[&] { Grid->SetCellButtonType(1, 2, btNormal); },
         [&] { Grid->SetCellButtonType(1, 2, btDefault); }},
    };
    for (std::size_t I = 0; I < Pairs.size(); ++I) {
        Pairs[I].first();
        EXPECT_EQ(Grid->CellProps()->Count(), 1) << I;
        Pairs[I].second();
        EXPECT_EQ(Grid->CellProps()->Count(), 0) << I;
    }
    // A cell font of its own also turns ParentFont off for that cell.
    Grid->SetCellFont(1, 2, &Big);
    EXPECT_EQ(Grid->GetCellFont(1, 2)->Size(), 20);
    EXPECT_FALSE(Grid->GetCellParentFont(1, 2));
    // A cell with no element reads roDefault.
    EXPECT_EQ(Grid->IsCellReadOnly(3, 3), roDefault);
}

TEST_F(GridModelTest, CheckBoxStatesGoThroughTheColumnsValues) {
    Grid->SetStoreData(true);
    Grid->GetCol(2)->SetControlType(ctCheck);
    Grid->GetCol(2)->SetCheckBoxValues("Yes|No");
    // The check state is written and read through the column's "Checked|Unchecked" texts: checked
    // stores "Yes", and "No" reads as unchecked.
    Grid->SetCellCheckBoxState(2, 1, cbChecked);
    EXPECT_EQ(Grid->GetCellValue(2, 1).AsString(), "Yes");
    EXPECT_EQ(Grid->GetCellCheckBoxState(2, 1), cbChecked);
    Grid->SetCellValue(2, 2, Variant("No"));
    EXPECT_EQ(Grid->GetCellCheckBoxState(2, 2), cbUnchecked);
}

// The checked and unchecked texts match a cell's text in any case of any
// alphabet, an accent written apart as the same accent, and only letters
// that are one letter in another case.
TEST_F(GridModelTest, CheckBoxTextsMatchInAnyCaseOfEveryScript) {
    // Values holds the checked and unchecked texts. A cell text that matches neither reads as
    // cbGrayed.
    struct Case {
        const char* Values;
        const char* Text;
        TCheckBoxState State;
    } Cases[] = {
        {"Ναί|Όχι", "ΝΑΊ", cbChecked},
        {"Ναί|Όχι", "όχι", cbUnchecked},
        {"ναός|x", "ΝΑΌΣ", cbChecked},
        {"Այո|Ոչ", "ԱՅՈ", cbChecked},
        {"კი|არა", "ᲙᲘ", cbChecked},
        {"ⴀ|ⴁ", "Ⴁ", cbUnchecked},
        {"ꭰ|Ꭱ", "Ꭰ", cbChecked},
        {"ｙ|ｎ", "Ｎ", cbUnchecked},
        {"𐐨|𐐩", "𐐀", cbChecked},
        {"𝐀|𝐁", "𝐚", cbGrayed},
        {"É|N", "é", cbChecked},
        {"é|N", "E\u0301", cbChecked},
        {"e|N", "é", cbGrayed},
        {"ß|n", "ẞ", cbChecked},
        {"y|k", "\u212A", cbUnchecked},
        {"כן|לא", "לא", cbUnchecked},
        {"نعم|لا", "نعم", cbChecked},
    };
    Grid->SetStoreData(true);
    Grid->GetCol(2)->SetControlType(ctCheck);
    for (const Case& C : Cases) {
        // The texts are set again for each case, so every case stands alone on the same cell.
        Grid->GetCol(2)->SetCheckBoxValues(C.Values);
        Grid->SetCellValue(2, 1, Variant(AnsiString(C.Text)));
        EXPECT_EQ(Grid->GetCellCheckBoxState(2, 1), C.State) << C.Text << " with " << C.Values;
    }
}

TEST_F(GridModelTest, ACellIsRaisedWhenAnyLevelSaysSo) {
    // A cell is raised if its row or the cell itself says so. Row 2's setting raises 3,2 but not
    // 3,3.
    EXPECT_FALSE(Grid->DrawCell3D(2, 2));
    Grid->SetRowIs3D(2, true);
    EXPECT_TRUE(Grid->DrawCell3D(3, 2));
    EXPECT_FALSE(Grid->DrawCell3D(3, 3));
    Grid->SetCellIs3D(3, 3, true);
    EXPECT_TRUE(Grid->DrawCell3D(3, 3));
}

TEST_F(GridModelTest, EachControlTypeHasItsInPlaceControl) {
    // Only the text control is an edit control. ctDefault shares ctNone's control, and picture
    // cells have another one.
    TgxCustomGridControl* Text = Grid->GridCellControl(ctText);
    ASSERT_NE(Text, nullptr);
    EXPECT_TRUE(Text->IsEditControl());
    EXPECT_EQ(Text->GetGrid(), Grid.get());
    EXPECT_FALSE(Grid->GridCellControl(ctCheck)->IsEditControl());
    EXPECT_NE(Grid->GridCellControl(ctPicture), Grid->GridCellControl(ctNone));
    EXPECT_EQ(Grid->GridCellControl(ctDefault), Grid->GridCellControl(ctNone));
}

TEST_F(GridModelTest, TheCellFacadeReadsAndWritesTheCellsOwnProperties) {
    // The facade is bound to cell 2,3 and writes into the grid's cell properties. HorzAlignment
    // reads back as the older Alignment.
    TgxCell Cell(Grid.get(), 2, 3);
    Cell.SetColor(clRed);
    Cell.SetHorzAlignment(htaRight);
    EXPECT_EQ(Grid->GetCellColor(2, 3), clRed);
    EXPECT_EQ(Cell.Alignment(), taRightJustify);
    Grid->GetCol(2)->SetColor(clTeal);
    EXPECT_EQ(Cell.Color(), clRed); // its own value, not the resolved one
    TgxCell Other(Grid.get(), 4, 4);
    // Assign copies the facade's values onto cell 4,4.
    Other.Assign(&Cell);
    EXPECT_EQ(Grid->GetCellColor(4, 4), clRed);
    Cell.SetAutoCreateFont(true);
    EXPECT_TRUE(Cell.AutoCreateFont());
    // SetCell rebinds the facade, which then reads cell 1,1, a cell with nothing set.
    Cell.SetCell(1, 1);
    EXPECT_FALSE(Cell.AutoCreateFont());
    EXPECT_EQ(Cell.Color(), clNone);
}

TEST_F(GridModelTest, ADesignRowCopiesOrResetsTheRowObject) {
    TgxBaseGrid Source(nullptr);
    Source.SetRowColor(2, clRed);
    TgxDesignRow Target(Grid.get(), 3);
    TgxDesignRow Plain(&Source, 1);
    // Assign copies the source's row object, or removes the target's when the source row has none.
    Target.Assign(&Plain); // neither has a row object
    EXPECT_EQ(Grid->GetRow(3), nullptr);
    TgxDesignRow From(&Source, 2);
    Target.Assign(&From);
    EXPECT_EQ(Grid->GetRowColor(3), clRed);
    TgxDesignRow Empty(&Source, 4);
    Target.Assign(&Empty);
    EXPECT_EQ(Grid->GetRow(3), nullptr);
}

TEST_F(GridModelTest, ADesignRowPublishesTheRowsPropertiesThroughTheGrid) {
    TgxDesignRow Row(Grid.get(), 2);
    std::set<std::string> Names;
    // The published names must equal this set exactly.
    for (const TPropInfo* Prop : GetPropList(&Row))
        Names.insert(Prop->Name);
    const std::set<std::string> Published = {
        "ButtonType",    "CenterPicture",   "Color",       "ControlType",   "DateTimeDef",
        "DisplayRow",    "DropDownStyle",   "Font",        "Height",        "HorzAlignment",
        "Is3D",          "KeepAspectRatio", "MaskName",    "ParentCombo",   "ParentFont",
        "ReadOnly",      "ShrinkPicture",   "SpinOptions", "SpinIncrement", "StretchPicture",
        "VertAlignment", "Visible",         "WordWrap"};
    EXPECT_EQ(Names, Published);

    // Each goes to the grid's row.
    SetOrdProp(&Row, GetPropInfo(&Row, "Color"), clRed);
    EXPECT_EQ(Grid->GetRowColor(2), clRed);
    SetEnumProp(&Row, GetPropInfo(&Row, "WordWrap"), "uiOn");
    EXPECT_EQ(Grid->GetRowWordWrap(2), uiOn);
    Grid->SetRowPicture(2, 3, dopOff);
    EXPECT_EQ(GetEnumProp(&Row, GetPropInfo(&Row, "CenterPicture")), "dopOff");
    SetOrdProp(&Row, GetPropInfo(&Row, "Height"), 31);
    EXPECT_EQ(Grid->GetRowHeight(2), 31);
    // Place and height are always stored, the others only away from their
    // defaults.
    EXPECT_TRUE(IsStoredProp(&Row, GetPropInfo(&Row, "DisplayRow")));
    EXPECT_FALSE(IsDefaultPropValue(&Row, GetPropInfo(&Row, "DisplayRow")));
    EXPECT_FALSE(IsDefaultPropValue(&Row, GetPropInfo(&Row, "Height")));
    EXPECT_FALSE(IsStoredProp(&Row, GetPropInfo(&Row, "SpinIncrement")));
    EXPECT_TRUE(IsDefaultPropValue(&Row, GetPropInfo(&Row, "ReadOnly")));

    // The accessors offered beside them.
    Row.SetAlignment(taRightJustify);
    Row.SetAlign(true);
    EXPECT_EQ(Grid->GetRowHorzAlignment(2), htaRight);
    Row.SetChanged(true);
    EXPECT_TRUE(Grid->GetRowChanged(2));
    Row.SetSelected(true);
    EXPECT_TRUE(Grid->GetRowSelected(2));
    Row.SetAutoCreateFont(true);
    EXPECT_TRUE(Grid->GetRowAutoCreateFont(2));
    EXPECT_EQ(Row.Id(), Grid->GetRowId(2));
    EXPECT_EQ(Row.GetCombo(), nullptr);
}

TEST_F(GridModelTest, AssigningARowTakesItsPlaceAndItsProperties) {
    Grid->SetRowColor(2, clRed);
    Grid->SetDisplayRownr(2, 4);
    TgxRow* Target = Grid->GridRows()->CreateDataRow(3);
    // Assigning a row carries over the source's display place, 4, as well as its colour.
    Target->Assign(Grid->GetRow(2));
    EXPECT_EQ(Grid->GetDisplayRow(3), 4);
    EXPECT_EQ(Grid->GetRowColor(3), clRed);
}

TEST_F(GridModelTest, TextWidthsAndHeadingLines) {
    Grid->SetStoreData(true);
    Grid->SetCellValue(1, 1, Variant("short\r\na much longer second line"));
    Grid->SetCellValue(1, 2, Variant("a much longer second line"));
    const int Unwrapped = Grid->GetCellTextWidth(1, 1);
    Grid->SetCellWordWrap(1, 1, uiOn);
    // With wrapping on, the width is that of the longest line alone, so it equals row 2, which
    // holds only that line.
    const int Wrapped = Grid->GetCellTextWidth(1, 1);
    EXPECT_LT(Wrapped, Unwrapped);
    EXPECT_EQ(Wrapped, Grid->GetCellTextWidth(1, 2));
    // A cell outside the grid measures 0.
    EXPECT_EQ(Grid->GetCellTextWidth(9, 9), 0);
    Grid->GetCol(2)->SetHeading("Two\r\nLines");
    // A line break makes two heading lines, and "&One" counts as one line.
    EXPECT_EQ(Grid->GetHeadingTextLines(2), 2);
    Grid->GetCol(2)->SetHeading("&One");
    EXPECT_EQ(Grid->GetHeadingTextLines(2), 1);
    EXPECT_TRUE(Grid->CanSelectRow(1, Variant()));
}

TEST_F(GridModelTest, OnlyTheUsersChangeOfAColumnFontStopsItFollowingTheGrid) {
    TgxCol* Col = Grid->GetCol(1);
    EXPECT_EQ(Col->GetFont(), nullptr);
    Col->SetAutoCreateFont(true);
    // The column's own font is a copy of the grid font and follows it while ParentFont is true.
    // CheckFont brings the copy up to date.
    TFont* Own = Col->GetFont(); // a copy of the grid font, made by the column
    ASSERT_NE(Own, nullptr);
    EXPECT_TRUE(Col->ParentFont());
    Grid->Font()->SetSize(14);
    Col->CheckFont();
    EXPECT_EQ(Own->Size(), 14);
    EXPECT_TRUE(Col->ParentFont());
    Own->SetSize(18); // the user's change
    EXPECT_FALSE(Col->ParentFont());
    Col->SetAutoCreateFont(false);
    // Turning AutoCreateFont off removes the column from the list of auto-font columns.
    EXPECT_EQ(Grid->AutoFontCols()->Count(), 0);
}

TEST_F(GridModelTest, AReadOnlyCurrentColumnHandsTheCurrentCellOn) {
    Grid->SetCol(2);
    std::vector<int> Moves;
    Grid->OnCellChanged = [&Moves](TObject*, int, int NewCol, int, int) {
        Moves.push_back(NewCol);
    };
    // Making the current column read-only moves the current cell on to column 3 and reports that
    // move once.
    Grid->GetCol(2)->SetReadOnly(true);
    EXPECT_EQ(Grid->Col(), 3);
    // The move is the grid's own, reported as any other.
    EXPECT_EQ(Moves, std::vector<int>{3});
    Grid->OnCellChanged = nullptr;
    Grid->GetCol(4)->SetVisible(false);
    Grid->GetCol(3)->SetVisible(false);
    // With 4 and then 3 hidden, no column to the right is left, and column 2 is read-only, so the
    // current cell lands on column 1.
    EXPECT_EQ(Grid->Col(), 1);
}

TEST_F(GridModelTest, NewTextMustFitTheColumnsMaxLengthInCharacters) {
    Grid->GetCol(1)->SetMaxLength(5);
    Grid->SetStoreData(true);
    Grid->CurrentCell()->MoveTo(1, 1);
    TgxCurrentCell* Cell = Grid->CurrentCell();
    Cell->SetBuffer(Variant("abc"), false);
    Cell->SetSelLength(2);
    // With "abc" and 2 selected, the selection is replaced: 1 + 4 = 5 fits the maximum, and 1 + 5
    // = 6 does not.
    EXPECT_TRUE(Cell->NewlengthOk("wxyz"));
    EXPECT_FALSE(Cell->NewlengthOk("vwxyz"));
    // A multibyte character counts once.
    EXPECT_TRUE(Cell->NewlengthOk("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"));
    Grid->GetCol(1)->SetMaxLength(0);
    // A maximum length of 0 sets no limit.
    EXPECT_TRUE(Cell->NewlengthOk(std::string(100, 'x')));
}

TEST_F(GridModelTest, AllSelectedAndPictureOptionsOfTheCurrentCell) {
    Grid->SetStoreData(true);
    Grid->SetCellValue(1, 1, Variant("abcd"));
    Grid->CurrentCell()->MoveTo(1, 1);
    TgxCurrentCell* Cell = Grid->CurrentCell();
    EXPECT_FALSE(Cell->AllSelected());
    Cell->SetSelLength(4);
    EXPECT_TRUE(Cell->AllSelected());
    Grid->GetCol(2)->SetControlType(ctCheck);
    Cell->MoveTo(2, 1);
    Cell->SetSelLength(0);
    // A check cell has no text, so an empty selection counts as all selected.
    EXPECT_TRUE(Cell->AllSelected());
    EXPECT_TRUE(Cell->GetStretchPicture()); // nothing set: the default
    Grid->GetCol(2)->SetStretchPicture(dopOff);
    EXPECT_FALSE(Cell->GetStretchPicture());
    // The cell's own setting overrides the column's dopOff.
    Grid->SetCellPicture(2, 1, 1, dopOn);
    EXPECT_TRUE(Cell->GetStretchPicture());
}

TEST_F(GridModelTest, MoveToInsertRowOnlyInEditInsertMode) {
    // Outside gmEditInsert the call is ignored and the row stays at 1.
    Grid->CurrentCell()->MoveToInsertRow(2);
    EXPECT_EQ(Grid->Row(), 1);
    Grid->SetGridMode(gmEditInsert);
    Grid->SetGridRowCount(3);
    Grid->CurrentCell()->MoveToInsertRow(2);
    // In insert mode the current cell goes to the last display row, in the display column of data
    // column 2.
    EXPECT_EQ(Grid->Row(), Grid->RowCount() - 1);
    EXPECT_EQ(Grid->Col(), Grid->GetDisplayCol(2));
}

TEST_F(GridModelTest, PictureNamesSurviveARenameAndAnotherImageList) {
    TgxImageList First(nullptr);
    First.SetGUID("{first}");
    First.Images()->Add()->SetRefName("Smile");
    Grid->SetInDesignMode(true);
    Grid->SetStoreData(true);
    Grid->SetImageList(&First);
    Grid->SetDataValue(1, 1, ctPicture, Variant("Smile"));
    EXPECT_EQ(Grid->DataStore()->GetValueType(1, 1), vtpPictureName);
    // In design mode the store keeps a reference to the image entry, so renaming the entry renames
    // the value that is read.
    EXPECT_NE(Grid->DataStore()->GetValue(1, 1).AsString(), "Smile"); // a reference
    First.Images()->Items(0)->SetRefName("faces.Grin");
    EXPECT_EQ(Grid->GetDataValue(1, 1, ctPicture).AsString(), "faces.Grin");
    // Another list with another identity: the name still reads, and in
    // design mode the reference is bound to the new list by that name.
    TgxImageList Second(nullptr);
    Second.SetGUID("{second}");
    Second.Images()->Add()->SetRefName("faces.Grin");
    Grid->SetImageList(&Second);
    EXPECT_EQ(Grid->GetDataValue(1, 1, ctPicture).AsString(), "faces.Grin");
    // The second list, with another identity, is recorded beside the first, giving 2 identities.
    EXPECT_EQ(Grid->ImageListIds()->Count(), 2);
}

TEST_F(GridModelTest, TheWidestTextOfAColumnCountsVisibleRowsOnly) {
    Grid->SetStoreData(true);
    EXPECT_EQ(Grid->GetCol(1)->GetMaxTextWidth(), 0);
    Grid->SetCellValue(1, 1, Variant("a"));
    Grid->SetCellValue(1, 2, Variant("a much wider text"));
    const int Wide = Grid->GetCol(1)->GetMaxTextWidth();
    EXPECT_EQ(Wide, Grid->GetCellTextWidth(1, 2));
    Grid->SetRowVisible(2, false);
    // A hidden row no longer counts toward the column's widest text.
    EXPECT_LT(Grid->GetCol(1)->GetMaxTextWidth(), Wide);
}

TEST_F(GridModelTest, AUsersChangeOfACellsOwnFontStopsItFollowingTheGrid) {
    TgxCell Cell(Grid.get(), 2, 2);
    Cell.SetAutoCreateFont(true);
    Cell.SetParentFont(false);
    // The element keeps its font after going back to following the grid.
    Cell.SetParentFont(true); // follows again, keeping its font object
    TgxCellElement* Element = Grid->CellProps()->Find(2, 2);
    ASSERT_NE(Element->Font(), nullptr);
    Grid->Font()->SetSize(15);
    // UpdateCellFonts brings the following cell fonts up to date with the grid font.
    Grid->UpdateCellFonts();
    EXPECT_EQ(Element->Font()->Size(), 15);
    EXPECT_TRUE(Element->ParentFont());
    Element->Font()->SetSize(19); // the user's change
    EXPECT_FALSE(Element->ParentFont());
}

TEST_F(GridModelTest, AssigningAColumnCopiesItsFontsAndTheirSwitches) {
    TgxCol* Source = Grid->GetCol(1);
    Source->SetAutoCreateFont(true);
    TFont Big;
    Big.Assign(Grid->HeadingFont());
    Big.SetSize(21);
    Source->SetHeadingFont(&Big);
    Source->SetColor(clRed);
    TgxCol* Target = Grid->GetCol(2);
    // Assign copies the heading font, 21, along with its not-following switch, AutoCreateFont and
    // the colour.
    Target->Assign(Source);
    ASSERT_NE(Target->GetHeadingFont(), nullptr);
    EXPECT_EQ(Target->GetHeadingFont()->Size(), 21);
    EXPECT_FALSE(Target->HeadingParentFont());
    EXPECT_TRUE(Target->AutoCreateFont());
    EXPECT_EQ(Target->Color(), clRed);
    EXPECT_FALSE(Target->DefaultProps());
    // A source that follows the heading font makes the target follow it.
    Target->Assign(Grid->GetCol(3));
    EXPECT_TRUE(Target->HeadingParentFont());
    EXPECT_FALSE(Target->AutoCreateFont());
    EXPECT_EQ(Target->GetHeadingFont(), nullptr);
}

// Row fonts and column heading fonts keep a copy of the grid's (heading)
// font while AutoCreateFont is on; only a change made to that copy from
// outside stops them following.
TEST_F(GridModelTest, AutoCreatedRowAndHeadingFontsFollowUntilTheUserChangesThem) {
    Grid->SetRowAutoCreateFont(3, true);
    TFont* RowFont = Grid->GetRowFont(3);
    ASSERT_NE(RowFont, nullptr);
    EXPECT_TRUE(*RowFont == *Grid->Font());
    EXPECT_TRUE(Grid->GetRowParentFont(3));
    // A new grid font reaches the copies.
    Grid->GetCol(1)->SetAutoCreateFont(true);
    // The new grid size reaches both copies here with no update call.
    Grid->Font()->SetSize(15);
    EXPECT_EQ(Grid->GetRowFont(3)->Size(), 15);
    EXPECT_EQ(Grid->GetCol(1)->GetFont()->Size(), 15);
    EXPECT_TRUE(Grid->GetRowParentFont(3));
    RowFont->SetSize(19);
    EXPECT_FALSE(Grid->GetRowParentFont(3));
    Grid->Font()->SetSize(11);
    // After the user's change, the row keeps 19 through any later grid font change.
    EXPECT_EQ(Grid->GetRowFont(3)->Size(), 19);
    // Without AutoCreateFont a following row has no font of its own.
    EXPECT_EQ(Grid->GetRowFont(4), nullptr);

    TgxCol* Col = Grid->GetCol(2);
    EXPECT_EQ(Col->GetHeadingFont(), nullptr);
    // Turning AutoCreateFont on also gives the column a heading font copy, which follows the
    // grid's heading font until changed directly.
    Col->SetAutoCreateFont(true);
    ASSERT_NE(Col->GetHeadingFont(), nullptr);
    EXPECT_TRUE(Col->HeadingParentFont());
    Grid->HeadingFont()->SetSize(17);
    EXPECT_EQ(Col->GetHeadingFont()->Size(), 17);
    EXPECT_TRUE(Col->HeadingParentFont());
    Col->GetHeadingFont()->SetSize(23);
    EXPECT_FALSE(Col->HeadingParentFont());
    Grid->HeadingFont()->SetSize(9);
    EXPECT_EQ(Col->GetHeadingFont()->Size(), 23);
}

TEST_F(GridModelTest, ACellsAutoCreateFontIsListedOnceHoweverOftenItIsSet) {
    TgxCell Cell(Grid.get(), 2, 3);
    Cell.SetAutoCreateFont(true);
    Cell.SetAutoCreateFont(true);
    // CoordList holds a count of 2 for this one cell after the repeated call.
    EXPECT_EQ(Grid->CoordList()->Count(), 2);
    Cell.SetAutoCreateFont(false);
    EXPECT_EQ(Grid->CoordList()->Count(), 0);
    EXPECT_EQ(Grid->CellProps()->Find(2, 3), nullptr);
}

TEST_F(GridModelTest, RowFontsComeAndGoWithTheirRowObjects) {
    // AssignRowFont gives row 3 a font that does not follow the grid. Resetting it leaves nothing
    // set, so the row object goes.
    Grid->AssignRowFont(3);
    ASSERT_NE(Grid->GetRowFont(3), nullptr);
    EXPECT_FALSE(Grid->GetRowParentFont(3));
    Grid->ResetRowFont(3);
    EXPECT_EQ(Grid->GetRow(3), nullptr);
    Grid->SetRowAutoCreateFont(3, true);
    EXPECT_EQ(Grid->AutoFontRows()->Count(), 1);
    // Clearing AutoCreateFont removes the row from the auto-font list, and its object goes as
    // well.
    Grid->SetRowAutoCreateFont(3, false);
    EXPECT_EQ(Grid->AutoFontRows()->Count(), 0);
    EXPECT_EQ(Grid->GetRow(3), nullptr);
}
