// A grid that goes before the date-time definitions it uses leaves them:
// none of them tells a grid that is gone when it goes itself.
#include "StubDateTimeDef.h"

#include "grid/model/Columns.h"
#include "grid/model/GxGrid.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"

#include <gtest/gtest.h>
#include "grid/foundation/MaskDefs.h"
#include "GridEditFixture.h"

using namespace grid;

namespace {

// The grid is deleted first. Afterwards none of the grid, column or cell level definitions may
// keep a link entry.
TEST(DateTimeLinks, AGridGoneFirstLeavesEveryDefinitionItUsed) {
    EnsureQtApplication();
    auto* Grid = new TgxGrid(nullptr);
    // The three stubs live on the stack and are destroyed after the heap grid, when the test ends.
    StubDateTimeDef GridLevel(nullptr), ColumnLevel(nullptr), CellLevel(nullptr);
    Grid->SetDateTimeDef(&GridLevel);
    Grid->GetCol(2)->SetDateTimeDef(&ColumnLevel);
    Grid->SetCellDateTimeDef(1, 1, &CellLevel);
    // This guard shows that linking registers an entry. Without it, the zero counts afterwards
    // would prove nothing.
    ASSERT_GT(GridLevel.LinkEntries(), 0);
    delete Grid;
    EXPECT_EQ(GridLevel.LinkEntries(), 0);
    EXPECT_EQ(ColumnLevel.LinkEntries(), 0);
    EXPECT_EQ(CellLevel.LinkEntries(), 0);
}

// The definition is created after the grid and has the same owner form, so deleting the form
// destroys both. Passing means getting through that teardown.
TEST(DateTimeLinks, AFormWithAGridAndALaterDefinitionClosesCleanly) {
    EnsureQtApplication();
    auto* Form = new TForm(nullptr);
    auto* Grid = new TgxGrid(Form);
    Grid->SetParent(Form);
    auto* Def = new StubDateTimeDef(Form);
    Grid->SetDateTimeDef(Def);
    Form->Show();
    delete Form;
    SUCCEED();
}

// The definition is linked at grid and column level and then deleted first. The grid must read
// null afterwards.
TEST(DateTimeLinks, ADefinitionGoneFirstIsDroppedByTheGrid) {
    EnsureQtApplication();
    TgxGrid Grid(nullptr);
    auto* Def = new StubDateTimeDef(nullptr);
    Grid.SetDateTimeDef(Def);
    Grid.GetCol(1)->SetDateTimeDef(Def);
    delete Def;
    EXPECT_EQ(Grid.DateTimeDef(), nullptr);
}

} // namespace

// An editing grid whose mask definitions change or go away while a cell is
// being typed into.
using namespace grid;

namespace {

// Column 1 uses the mask "Digits" with picture "###". SetUp starts editing cell 1,1 and types
// "a1": the letter is refused and the editor holds "1".
class MaskLinksWhileEditing : public GridEditFixture {
protected:
    void SetUp() override {
        GridEditFixture::SetUp();
        Defs = new TgxMaskDefs(Form);
        Defs->SetName("MaskDefs1");
        TgxMask* Digits = Defs->Masks()->Add();
        Digits->SetName("Digits");
        Digits->SetPicture("###");
        Grid->SetMaskDefs(Defs);
        Grid->GetCol(Variant(1))->SetMaskName("Digits");
        GoTo(1, 1);
        Type("a1");
        ASSERT_EQ(EditorText(), "1");
    }
    TgxMaskDefs* Defs = nullptr;
};

} // namespace

// Once the definitions are gone, typing is no longer restricted, so "b2" is appended in full.
TEST_F(MaskLinksWhileEditing, DefinitionsFreedMidEditLeaveTheCellFreeToType) {
    delete Defs;
    EXPECT_EQ(Grid->GetMaskDefs(), nullptr);
    Type("b2");
    EXPECT_EQ(EditorText(), "1b2");
}

// Deleting the mask leaves the name "Digits" pointing at nothing, so the letter is no longer
// refused.
TEST_F(MaskLinksWhileEditing, MaskDeletedMidEditIsNoLongerUsed) {
    Defs->Masks()->Delete(0);
    Type("b2");
    EXPECT_EQ(EditorText(), "1b2");
}

// The new mask carries the old name, and the typed "9b" leaves "1b". This shows the editor applies
// the replacement picture, not the deleted one.
TEST_F(MaskLinksWhileEditing, MaskReplacedMidEditIsLookedUpAgain) {
    Defs->Masks()->Delete(0);
    TgxMask* Letters = Defs->Masks()->Add();
    Letters->SetName("Digits");
    Letters->SetPicture("#??");
    Type("9b");
    EXPECT_EQ(EditorText(), "1b");
}
