// Lists of their own on columns, rows and cells, which one a cell drops
// down, and how a list is set up from it.
#include "DropDownFixture.h"

#include "grid/foundation/GridCommonVariant.h"
#include "grid/model/CellFacade.h"
#include "grid/model/Rows.h"

#include <vector>

using namespace grid;

namespace {

using ComboCells = DropDownFixture;

} // namespace

TEST_F(ComboCells, AColumnTakesAListOfItsOwnAndDropsIt) {
    TgxCol* Column = Grid->GetCol(2);
    // The style is set before the column gets its own list, and the new list already carries
    // ddDropDownList, so making the list hands the column's style to it.
    Column->SetDropDownStyle(ddDropDownList);
    Column->SetParentCombo(false);
    TgxCombo* Own = Column->GetCombo();
    ASSERT_NE(Own, nullptr);
    EXPECT_FALSE(Column->ParentCombo());
    EXPECT_EQ(Own->GetDropDownStyle(), ddDropDownList);
    // The list's column starts 10 pixels wider than the grid column it serves; a column 64 wide,
    // for example, gives a list column of 74.
    EXPECT_EQ(Own->GetGrid()->DefaultColWidth(), Column->Width() + 10);
    EXPECT_TRUE(Own->GetGrid()->IsComboGrid());
    EXPECT_EQ(Own->GetGrid()->GetParentGrid(), Grid);
    // A style changed on the column after its list exists still reaches that list.
    Column->SetDropDownStyle(ddDropDown);
    EXPECT_EQ(Own->GetDropDownStyle(), ddDropDown);
    // A list's errors name the grid it serves.
    try {
        // The list has too few columns for index 9, so this call must raise; ADD_FAILURE fails the
        // test if it returns.
        Own->GetGrid()->GetCol(9);
        ADD_FAILURE();
    } catch (const EInvalidGridOperation& E) {
        // rfind starting at position 0 can only match at the very start, so a result of 0 means
        // the message begins with the prefix.
        EXPECT_EQ(E.Message.rfind("Grid1.Combo: ", 0), 0u) << E.Message;
    }
    // Going back to the parent's list removes the column's own list, so GetCombo gives null again.
    Column->SetParentCombo(true);
    EXPECT_EQ(Column->GetCombo(), nullptr);
}

TEST_F(ComboCells, ACopiedComboBringsItsRowsAndSettings) {
    TgxComboGrid* Source = GiveColumnList(1, {"one", "two", "three"});
    Source->SetDropDownRows(7);
    Source->SetAutoSearch(asCenter);
    TgxCol* Target = Grid->GetCol(3);
    // SetCombo copies the other column's list rather than sharing it: the copy is a different
    // object but has the same rows, drop-down rows and search mode.
    Target->SetCombo(Grid->GetCol(1)->GetCombo());
    ASSERT_NE(Target->GetCombo(), nullptr);
    TgxComboGrid* Copy = Target->GetCombo()->GetGrid();
    EXPECT_NE(Copy, Source);
    EXPECT_EQ(Copy->DropDownRows(), 7);
    EXPECT_EQ(Copy->AutoSearch(), asCenter);
    ASSERT_EQ(Copy->GetGridRowCount(), 3);
    EXPECT_EQ(Copy->GetCellValue(1, 3).AsString(), "three");
    // Passing null puts the column back on its parent's list.
    Target->SetCombo(nullptr);
    EXPECT_TRUE(Target->ParentCombo());
}

TEST_F(ComboCells, ACellDropsItsOwnListElseItsColumnsOrRowsByOverlap) {
    Grid->GetCol(1)->SetButtonType(btCombo);
    Grid->GetCol(1)->SetParentCombo(false);
    TgxCombo* ColCombo = Grid->GetCol(1)->GetCombo();
    Grid->SetRowButtonType(2, btCombo);
    Grid->SetRowParentCombo(2, false);
    TgxCombo* RowCombo = Grid->GetRow(2)->GetCombo();
    ASSERT_NE(RowCombo, nullptr);
    Grid->SetCellButtonType(3, 3, btCombo);
    Grid->SetCellParentCombo(3, 3, false);
    auto* CellCombo =
        dynamic_cast<TgxCombo*>(VariantToObject(Grid->GetCellProperty(3, 3, prCombo)));
    ASSERT_NE(CellCombo, nullptr);
    // A column's list starts as wide as the cell's column.
    EXPECT_EQ(CellCombo->GetGrid()->DefaultColWidth(), Grid->GetCol(3)->Width() + 10);

    struct Case {
        TgxDrawOverlap Overlap;
        int Col;
        int Row;
        TgxCombo* Expected;
    };
    // Cell (1,2) lies in a column with a list and a row with a list, so the overlap setting
    // decides between them. Cell (2,2) only has row 2's list, so it gets that list even with the
    // column on top. Cell (3,3) has its own list, which wins under either overlap. (4,4) has no
    // list at all, and (0,1) and (1,9) lie outside the grid, so all three give null.
    const Case Cases[] = {
        {doDrawColOnTop, 1, 2, ColCombo},  {doDrawRowOnTop, 1, 2, RowCombo},
        {doDrawColOnTop, 2, 2, RowCombo},  {doDrawColOnTop, 1, 1, ColCombo},
        {doDrawColOnTop, 3, 3, CellCombo}, {doDrawRowOnTop, 3, 3, CellCombo},
        {doDrawColOnTop, 4, 4, nullptr},   {doDrawColOnTop, 0, 1, nullptr},
        {doDrawColOnTop, 1, 9, nullptr},
    };
    for (const Case& C : Cases) {
        Grid->SetDrawOverlap(C.Overlap);
        EXPECT_EQ(Grid->GiveCellCombo(C.Col, C.Row), C.Expected) << C.Col << "," << C.Row;
    }
    // The checked form raises for a cell outside the grid.
    EXPECT_EQ(Grid->ActiveCombo(3, Variant(3)), CellCombo);
    // Unlike GiveCellCombo, which returns null outside the grid, ActiveCombo throws here.
    EXPECT_THROW(Grid->ActiveCombo(5, Variant(1)), EInvalidGridOperation);

    // Dropping the cell's list leaves no element behind.
    Grid->SetCellParentCombo(3, 3, true);
    // Only once both the parent-combo flag and the button type are back at their defaults does the
    // cell hold no element.
    Grid->SetCellButtonType(3, 3, btDefault);
    EXPECT_EQ(Grid->GetCellElement(3, 3, false), nullptr);
}

TEST_F(ComboCells, ACellFacadeTakesAListOfItsOwnAndCopiesAnothersList) {
    TgxCell Cell(Grid, 3, 3);
    EXPECT_EQ(Cell.GetCombo(), nullptr);
    Cell.SetButtonType(btCombo);
    // The facade cell has no list until AssignCombo gives it one of its own.
    Cell.AssignCombo();
    ASSERT_NE(Cell.GetCombo(), nullptr);
    EXPECT_FALSE(Cell.ParentCombo());
    TgxComboGrid* List = Cell.GetCombo()->GetGrid();
    // StoreData is turned on so the list keeps the values written into it.
    List->SetStoreData(true);
    List->SetGridRowCount(2);
    List->SetCellValue(1, 1, Variant("x"));
    List->SetCellValue(1, 2, Variant("y"));

    TgxCell Other(Grid, 4, 2);
    // Assign gives the target cell a new list with the source's rows, and the grid finds that list
    // at (4,2).
    Other.Assign(&Cell);
    ASSERT_NE(Other.GetCombo(), nullptr);
    EXPECT_NE(Other.GetCombo(), Cell.GetCombo());
    EXPECT_EQ(Grid->GiveCellCombo(4, 2), Other.GetCombo());
    TgxComboGrid* Copy = Other.GetCombo()->GetGrid();
    ASSERT_EQ(Copy->GetGridRowCount(), 2);
    EXPECT_EQ(VarToStr(Copy->GetCellValue(1, 2)), "y");
    // A cell without a list of its own drops the other's.
    TgxCell Plain(Grid, 1, 1);
    // Assigning from a cell with no list of its own removes Other's list and sets ParentCombo
    // back.
    Other.Assign(&Plain);
    EXPECT_EQ(Other.GetCombo(), nullptr);
    EXPECT_TRUE(Other.ParentCombo());
}

TEST_F(ComboCells, ARowsComboButtonMakesTheGridsList) {
    TgxGrid Fresh(nullptr);
    // The grid's shared list does not exist at first; giving a row a combo button is enough to
    // create it.
    EXPECT_FALSE(Fresh.ComboCreated());
    Fresh.SetRowButtonType(1, btCombo);
    EXPECT_TRUE(Fresh.ComboCreated());
}

// A column that goes may have been the one the list was set up for: the
// next drop-down sets it up afresh.
TEST_F(ComboCells, ADeletedColumnSetsTheListUpAfresh) {
    Grid->GetCol(3)->SetButtonType(btCombo);
    Grid->GetCol(4)->SetButtonType(btCombo);
    std::vector<int> Inits;
    Grid->OnComboInit = [&](TObject*, TgxComboGrid*, int Col, int) { Inits.push_back(Col); };
    Grid->ComboInit(3, 1);
    // The second call for the same cell runs no handler.
    Grid->ComboInit(3, 1);
    EXPECT_EQ(Inits, (std::vector<int>{3}));
    // Once column 2 is deleted, the old column 4 becomes column 3, so the same (3,1) now names
    // another column and the handler runs again.
    Grid->DeleteCols(2, 2);
    Grid->ComboInit(3, 1);
    EXPECT_EQ(Inits, (std::vector<int>{3, 3}));
}

TEST_F(ComboCells, ACellWithoutAListOfItsOwnGetsTheDefaultList) {
    Grid->GetCol(4)->SetButtonType(btCombo);
    int Inits = 0;
    Grid->OnComboInit = [&](TObject*, TgxComboGrid* Combo, int Col, int Row) {
        ++Inits;
        EXPECT_EQ(Col, 4);
        EXPECT_EQ(Row, 1);
        TgxComboGrid* List = Grid->GetCombo()->GetGrid();
        // The handler is handed the list it fills.
        EXPECT_EQ(Combo, List);
        List->SetStoreData(true);
        List->SetGridRowCount(2);
        List->SetCellValue(1, 1, Variant(AnsiString("filled")));
    };
    Grid->ComboInit(4, 1);
    TgxComboGrid* List = Grid->GetCombo()->GetGrid();
    EXPECT_EQ(Inits, 1);
    // With the handler filling only one row, the list still shows 4 drop-down rows.
    EXPECT_EQ(List->DropDownRows(), 4);
    EXPECT_EQ(List->DefaultColWidth(), Grid->GetCol(4)->Width() + 10);
    EXPECT_EQ(List->GetCellValue(1, 1).AsString(), "filled");
    // Once per cell: the second asks nothing.
    Grid->ComboInit(4, 1);
    EXPECT_EQ(Inits, 1);
    // ResetComboInit forgets the cell the list was set up for, so the next ComboInit runs the
    // handler again.
    Grid->ResetComboInit(false);
    Grid->ComboInit(4, 1);
    EXPECT_EQ(Inits, 2);

    // After a column's own list, a cell without one gets a new list again.
    Grid->OnComboInit = nullptr;
    GiveColumnList(1, {"a", "b", "c", "d", "e", "f"});
    Grid->ComboInit(1, 1);
    // Column 1's six items are loaded into the shared list. The later call for a cell with no list
    // of its own then empties that list: 0 rows, StoreData off, and the width follows column 4
    // again.
    EXPECT_EQ(List->GetGridRowCount(), 6);
    Grid->ComboInit(4, 2);
    EXPECT_EQ(List->GetGridRowCount(), 0);
    EXPECT_FALSE(List->StoreData());
    EXPECT_EQ(List->DefaultColWidth(), Grid->GetCol(4)->Width() + 10);
}
