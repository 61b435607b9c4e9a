// A column's, row's and cell's own drop-down list and date-time definition
// travel with the grid: through its saved state, an assignment, and a form
// in binary and in text form.
#include "grid/foundation/DateTimeDefs.h"
#include "grid/foundation/GridCommonVariant.h"
#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "grid/model/GxGrid.h"
#include "grid/model/Rows.h"
#include "grid/tests/FormTextFixture.h"
#include "grid/tests/StubDateTimeDef.h"
#include "platform/classes/Publish.h"
#include "platform/gui/Forms.h"
#include "platform/gui/PublishedProps.h"
#include "platform/gui/QtApp.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace grid;

namespace {

// Checks that a column, a row and a cell, each given a drop-down list and a date-time definition
// of its own, keep both through four routes: a stream save and load, an assignment, a binary form
// file and form text. Levels holds one entry per level, each a set of lambdas that set or read
// that level's button type, list and definition at a fixed column, row or cell. This lets the fill
// step and Check run the same steps over all three levels. ListsDateTimeDef is published under the
// name its ClassName returns. The form cases expect every level to link to the copy's own "Dates"
// component, while loaded and assigned grids link to the original.
class ListsDateTimeDef : public StubDateTimeDef {
public:
    using StubDateTimeDef::StubDateTimeDef;
    AnsiString ClassName() const override { return "ListsDateTimeDef"; }
};

// Registers ListsDateTimeDef by the class name it reports, so a form read back can create its
// "Dates" component again.
const TPublished<ListsDateTimeDef, TComponent> ListsDateTimeDefClass(
    "ListsDateTimeDef", [](auto&) {}, true);

// One level that can hold a list and a definition of its own.
struct TLevel {
    // Used in SCOPED_TRACE and failure messages, and as the prefix of the texts put into the
    // level's list.
    const char* Name;
    std::function<void(TgxGrid&, TgxButtonType)> SetButton;
    // Clears the level's use of its parent's list; GiveEveryLevelItsOwn calls it only after
    // SetButton has made the level a btCombo.
    std::function<void(TgxGrid&)> TakeList;
    // Gives null when the level has no list, which ListText prints as "(none)" so a lost list
    // shows plainly in the failure.
    std::function<TgxCombo*(TgxGrid&)> List;
    std::function<void(TgxGrid&, TgxDateTimeDefComponent*)> SetDef;
    std::function<TgxDateTimeDefComponent*(TgxGrid&)> Def;
};

const std::vector<TLevel>& Levels() {
    // Built once on first use; column 2, row 3 and cell 3,4 all lie inside the fixture's 4 by 5
    // grid, and the row reader gives null rather than dereferencing when GetRow(3) has no row
    // object.
    static const std::vector<TLevel> List = {
        {"column", [](TgxGrid& G, TgxButtonType B) { G.GetCol(2)->SetButtonType(B); },
         [](TgxGrid& G) { G.GetCol(2)->SetParentCombo(false); },
         [](TgxGrid& G) { return G.GetCol(2)->GetCombo(); },
         [](TgxGrid& G, TgxDateTimeDefComponent* D) { G.GetCol(2)->SetDateTimeDef(D); },
         [](TgxGrid& G) { return G.GetCol(2)->DateTimeDef(); }},
        {"row", [](TgxGrid& G, TgxButtonType B) { G.SetRowButtonType(3, B); },
         [](TgxGrid& G) { G.SetRowParentCombo(3, false); },
         [](TgxGrid& G) { return G.GetRow(3) ? G.GetRow(3)->GetCombo() : nullptr; },
         [](TgxGrid& G, TgxDateTimeDefComponent* D) { G.SetRowDateTimeDef(3, D); },
         [](TgxGrid& G) { return G.GetRowDateTimeDef(3); }},
        {"cell", [](TgxGrid& G, TgxButtonType B) { G.SetCellButtonType(3, 4, B); },
         [](TgxGrid& G) { G.SetCellParentCombo(3, 4, false); },
         [](TgxGrid& G) {
             // A cell's list is reached only as a variant property, so it is turned back into an
             // object and cast; anything that is not a combo yields null.
             return dynamic_cast<TgxCombo*>(VariantToObject(G.GetCellProperty(3, 4, prCombo)));
         },
         [](TgxGrid& G, TgxDateTimeDefComponent* D) { G.SetCellDateTimeDef(3, 4, D); },
         [](TgxGrid& G) { return G.GetCellDateTimeDef(3, 4); }},
    };
    return List;
}

// Joins column 1 of every list row with ';', e.g. rows "row-a" and "row-b" give "row-a;row-b", the
// exact text Check builds for that level.
std::string ListText(TgxCombo* Combo) {
    if (!Combo) return "(none)";
    TgxComboGrid* List = Combo->GetGrid();
    std::string Text;
    for (int R = 1; R <= List->GetGridRowCount(); ++R)
        Text += (R > 1 ? ";" : "") + std::string(VarToStr(List->GetCellValue(1, R)));
    return Text;
}

class OwnListsTest : public ::testing::Test {
protected:
    // Form owns both the grid and the definition, so both are written into the form file and freed
    // with it; "Grid1" and "Dates" are the names the form cases look up in the copy.
    void SetUp() override {
        EnsureQtApplication();
        PublishGuiClasses();
        Form.SetName("ListsForm");
        Held = new TgxGrid(&Form);
        Held->SetName("Grid1");
        Held->SetParent(&Form);
        Held->SetGridColCount(4);
        Held->SetGridRowCount(5);
        Def = new ListsDateTimeDef(&Form);
        Def->SetName("Dates");
    }

    // Every level gets a list of its own, filled with "<level>-a;<level>-b",
    // and the definition.
    void GiveEveryLevelItsOwn() {
        for (const TLevel& L : Levels()) {
            // SetButton runs before TakeList, and the list is asserted non-null before use;
            // SetStoreData(true) makes the list keep the two values set into it.
            L.SetButton(*Held, btCombo);
            L.TakeList(*Held);
            ASSERT_NE(L.List(*Held), nullptr) << L.Name;
            TgxComboGrid* List = L.List(*Held)->GetGrid();
            List->SetStoreData(true);
            List->SetGridRowCount(2);
            List->SetCellValue(1, 1, Variant(std::string(L.Name) + "-a"));
            List->SetCellValue(1, 2, Variant(std::string(L.Name) + "-b"));
            L.SetDef(*Held, Def);
        }
    }

    // Static so it can check grids other than the fixture's; Expected is passed in because a grid
    // read from a form must link to that form's own "Dates", not to Def.
    static void Check(TgxGrid& G, TgxDateTimeDefComponent* Expected) {
        for (const TLevel& L : Levels()) {
            SCOPED_TRACE(L.Name);
            EXPECT_EQ(ListText(L.List(G)), std::string(L.Name) + "-a;" + L.Name + "-b");
            EXPECT_EQ(L.Def(G), Expected);
        }
    }

    TForm Form{nullptr};
    TgxGrid* Held = nullptr;
    ListsDateTimeDef* Def = nullptr;
};

} // namespace

TEST_F(OwnListsTest, ListsAndDefinitionsOfEveryLevelTravelEveryWay) {
    // Each block below builds its own copy from the same unchanged Held grid, so their order does
    // not matter.
    GiveEveryLevelItsOwn();
    {
        SCOPED_TRACE("saved state");
        TMemoryStream Stream;
        // True saves the cell values too, which is how the lists' texts reach the loaded grid.
        Held->SaveToStream(&Stream, true);
        // Rewinds after the save so the load reads from the first byte.
        Stream.SetPosition(0);
        TgxGrid Loaded(nullptr);
        Loaded.LoadFromStream(&Stream, cmaNone);
        Check(Loaded, Def);
    }
    {
        SCOPED_TRACE("assignment");
        TgxGrid Assigned(nullptr);
        Assigned.Assign(Held);
        Check(Assigned, Def);
    }
    {
        SCOPED_TRACE("form file");
        TForm Copy(nullptr);
        // Writes Form as a form file and reads it into Copy, creating a new grid and a new
        // definition there.
        CopyThroughFormFile(Form, Copy);
        auto* Read = dynamic_cast<TgxGrid*>(Copy.FindComponent("Grid1"));
        ASSERT_NE(Read, nullptr);
        Check(*Read, dynamic_cast<TgxDateTimeDefComponent*>(Copy.FindComponent("Dates")));
    }
    {
        SCOPED_TRACE("form text");
        const std::string Text = FormText(Form);
        TForm Copy(nullptr);
        ReadFormText(Text, Copy);
        auto* Read = dynamic_cast<TgxGrid*>(Copy.FindComponent("Grid1"));
        ASSERT_NE(Read, nullptr);
        Check(*Read, dynamic_cast<TgxDateTimeDefComponent*>(Copy.FindComponent("Dates")));
    }
}
