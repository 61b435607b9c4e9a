// A new grid as a program and a form see it: its counts and sizes, the
// settings a form leaves out because they are at their defaults, its
// heading font, the editor it shows once it has a window, and its end with
// a list still open.
#include "FormTextFixture.h"
#include "ShownGridFixture.h"

#include "grid/model/Columns.h"
#include "grid/model/GxGrid.h"
#include "grid/model/InplaceControl.h"
#include "grid/view/DropDownForm.h"
#include "platform/classes/TypInfo.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"

#include <gtest/gtest.h>

#include <string>

using namespace grid;

namespace {

TEST(GridConstruction, NewGridCountsSizesAndVersion) {
    EnsureQtApplication();
    TForm Form(nullptr);
    auto* G = new TgxGrid(&Form);
    // A new grid counts 4 columns and 4 rows while ColCount and RowCount give 5, so those two
    // include the one fixed column and the one fixed row (4 + 1 = 5).
    EXPECT_EQ(G->GetGridColCount(), 4);
    EXPECT_EQ(G->GetGridRowCount(), 4);
    EXPECT_EQ(G->ColCount(), 5);
    EXPECT_EQ(G->RowCount(), 5);
    EXPECT_EQ(G->FixedCols(), 1);
    EXPECT_EQ(G->FixedRows(), 1);
    // The fixed column and the fixed row have their own sizes (14 wide, 15 high), apart from
    // DefaultColWidth 64 and DefaultRowHeight 14.
    EXPECT_EQ(G->ColWidths(0), 14);
    EXPECT_EQ(G->RowHeights(0), 15);
    EXPECT_EQ(G->DefaultColWidth(), 64);
    EXPECT_EQ(G->DefaultRowHeight(), 14);
    EXPECT_EQ(G->PrintLinesPerPage(), 40);
    EXPECT_EQ(G->GetVersion(), "1.0.0a");
    EXPECT_EQ(G->GridScrollBars(), ssBoth);
    EXPECT_EQ(G->CheckBoxStyle(), stCheck);
    EXPECT_TRUE(G->ReportInvalidOps());
    EXPECT_EQ(G->ColMatch(), cmaNone);
    EXPECT_EQ(G->GridStatus(), grNormal);
    // Both timer handles are 0, so a new grid has neither button timer nor spin timer running.
    EXPECT_EQ(G->ButtonTimerHandle(), 0u);
    EXPECT_EQ(G->SpinTimerHandle(), 0u);
    // The grid keeps no cell data of its own until StoreData is turned on, and DataStore stays
    // null until then.
    EXPECT_FALSE(G->StoreData());
    EXPECT_EQ(G->DataStore(), nullptr);
}

// Every published setting of a new grid is at its stored default, so a
// form keeps only the ones without a default.
TEST(GridConstruction, NewGridFormHoldsOnlySettingsWithoutDefault) {
    EnsureQtApplication();
    TForm Form(nullptr);
    Form.SetName("Form1");
    auto* G = new TgxGrid(&Form);
    G->SetName("Grid1");
    G->SetParent(&Form);
    // Only published properties that declare a default are checked; those with NoDefault are left
    // to the text checks below.
    for (const TPropInfo* P : GetPropList(G))
        if (P->Default != NoDefault) EXPECT_TRUE(IsDefaultPropValue(G, P)) << P->Name;
    const std::string Text = FormText(Form);
    const auto Start = Text.find("object Grid1: TgxGrid");
    ASSERT_NE(Start, std::string::npos);
    // The search starts at the grid's object so that the form's own settings cannot match any of
    // the names below.
    const std::string GridText = Text.substr(Start);
    // These settings have no stored default, so the form writes them even on a new grid.
    for (const char* Written : {"Cols = 4", "Rows = 4", "Version = '1.0.0a'",
                                "CheckBoxStyle = stCheck"})
        EXPECT_NE(GridText.find(Written), std::string::npos) << Written;
    // Each name is searched for as a plain substring of the grid's text, so none of them may
    // appear anywhere there, even inside another setting's name.
    for (const char* Left : {"ColProperties", "RowProperties", "CellProperties", "Data",
                             "ColWidths", "RowHeights", "ExportDelimiter", "HeadingFont"})
        EXPECT_EQ(GridText.find(Left), std::string::npos) << Left;
}

class GridConstructionShown : public ShownGridFixture {};

TEST_F(GridConstructionShown, HeadingFontStartsAsTheGridFontAndRepaintsTheHeadingWhenChanged) {
    ShowGrid(2, 2);
    TFont* H = Grid->HeadingFont();
    EXPECT_EQ(H->Name(), Grid->Font()->Name());
    EXPECT_EQ(H->Size(), Grid->Font()->Size());
    EXPECT_EQ(H->Color(), Grid->Font()->Color());
    EXPECT_TRUE(Grid->HeadingParentFont());
    // A wide heading gives the heading cell text to paint, so its colour can show up in pixels.
    Grid->GridCols()->GetCol(1)->SetHeading("WWWW");
    Grid->Update();
    // Row 0 is the fixed heading row, so cell (1, 0) is the heading of column 1.
    const TRect Head = Grid->CellRect(1, 0);
    auto RedPixels = [&] {
        int N = 0;
        for (int X = Head.Left; X < Head.Right; ++X)
            for (int Y = Head.Top; Y < Head.Bottom; ++Y)
                if (Grid->Canvas()->Pixels(X, Y) == clRed) ++N;
        return N;
    };
    // While the heading font still follows the grid font, nothing in the heading is red.
    EXPECT_EQ(RedPixels(), 0);
    H->SetColor(clRed);
    Grid->Update();
    EXPECT_GT(RedPixels(), 0);
    // Changing the heading font on its own ends HeadingParentFont, so the heading no longer
    // follows the grid font.
    EXPECT_FALSE(Grid->HeadingParentFont());
}

TEST_F(GridConstructionShown, WindowShowsTheEditorOverTheFirstCell) {
    ShowGrid(3, 3);
    TgxCustomGridControl* C = Grid->GridControl();
    ASSERT_NE(C, nullptr);
    EXPECT_TRUE(C->IsEditControl());
    EXPECT_EQ(C->GetParent(), Grid);
    EXPECT_TRUE(C->GetVisible());
    // Cell (1, 1) is the first cell past the fixed column and the fixed row.
    const TRect R = Grid->CellRect(1, 1);
    EXPECT_GE(C->GetLeft(), R.Left);
    EXPECT_GE(C->GetTop(), R.Top);
    // The right edge gets one pixel of slack, so the editor may reach one pixel past the cell's
    // right side.
    EXPECT_LE(C->GetLeft() + C->GetWidth(), R.Right + 1);
}

TEST_F(GridConstructionShown, DestroyingAGridWithItsListOpenLeavesNoHookBehind) {
    ShowGrid(2, 2);
    // Only a column with a combo button has a list for DisplayCombo to open.
    Grid->GridCols()->GetCol(1)->SetButtonType(btCombo);
    Grid->SetFocus();
    Grid->DisplayCombo(1, 1);
    ASSERT_TRUE(Grid->ComboVisible());
    // The pointer is kept only to compare against after the grid is gone. It is never used to
    // reach the grid.
    const TgxBaseGrid* Gone = Grid;
    EXPECT_TRUE(GridHooksRegistered(Gone));
    // Deleting the form destroys the grid it owns while the list is still open. Form is then
    // nulled because it no longer points at a live form.
    delete Form;
    Form = nullptr;
    EXPECT_FALSE(GridHooksRegistered(Gone));
    EXPECT_FALSE(GridHooksInstalled());
}

} // namespace

namespace {

// Settings given before the grid has a window reach its editor once shown.
TEST(GridConstruction, SettingsBeforeTheWindowReachTheEditor) {
    EnsureQtApplication();
    TForm Form(nullptr);
    Form.SetBounds(10, 10, 600, 400);
    auto* G = new TgxGrid(&Form);
    // WantTabs is set while the grid has neither parent nor window, so only the grid holds it at
    // this point.
    G->SetWantTabs(false);
    G->SetParent(&Form);
    G->SetBounds(0, 0, 400, 300);
    // Showing the form creates the grid's window and, with it, the editor that has to pick up the
    // earlier setting.
    Form.Show();
    ASSERT_NE(G->GridControl(), nullptr);
    EXPECT_TRUE(G->GridControl()->IsEditControl());
    EXPECT_FALSE(G->GridControl()->GetWantTabs());
}

} // namespace

namespace {

// The editor a new grid shows writes its text where the cell wrote it.
TEST_F(GridConstructionShown, TheEditorsTextLinesUpWithTheCellsText) {
    ShowGrid(2, 3);
    // With StoreData on, the values given below are kept by the grid and painted from its own
    // store.
    Grid->SetStoreData(true);
    // Black text on a white column means the only dark pixels in the cell are the text's.
    Grid->Font()->SetColor(clBlack);
    Grid->GridCols()->GetCol(1)->SetColor(clWhite);
    // Both rows hold the same text. Row 1 becomes current and shows the editor, and row 2 is
    // painted as a plain cell to compare with.
    Grid->SetCellValue(1, 1, Variant("WWW"));
    Grid->SetCellValue(1, 2, Variant("WWW"));
    Grid->SetCurrentCell(1, 1);
    Grid->Invalidate();
    Grid->Update();
    // Returns the first column, scanning left to right, that holds a pixel whose red, green and
    // blue bytes add up to less than 500, or -1 if there is none. Black sums to 0 and white to
    // 765.
    auto FirstDark = [](TCanvas* C, int X0, int X1, int Y0, int Y1) {
        for (int X = X0; X < X1; ++X)
            for (int Y = Y0; Y < Y1; ++Y)
                if (const unsigned P = static_cast<unsigned>(C->Pixels(X, Y));
                    (P & 0xFF) + ((P >> 8) & 0xFF) + ((P >> 16) & 0xFF) < 500)
                    return X;
        return -1;
    };
    const TRect R2 = Grid->CellRect(1, 2);
    // The offset of the first dark column from the cell's left edge.
    const int CellText = FirstDark(Grid->Canvas(), R2.Left, R2.Right, R2.Top, R2.Bottom) - R2.Left;
    TgxCustomGridControl* E = Grid->GridControl();
    ASSERT_TRUE(E->GetVisible());
    E->Control()->Invalidate();
    E->Control()->Update();
    const TRect R1 = Grid->CellRect(1, 1);
    // Editor pixels are in the editor's own coordinates. Adding the editor's left and taking away
    // the cell's left turns the offset into one measured from the cell, like CellText.
    const int EditText = FirstDark(E->Control()->Canvas(), 0, E->GetWidth(), 0, E->GetHeight()) +
                         E->GetLeft() - R1.Left;
    // A negative CellText would mean the plain cell showed no dark text at all.
    EXPECT_GE(CellText, 0);
    EXPECT_EQ(EditText, CellText);
}

} // namespace
