/*
 * Tests the grid's two column-layout savers, one for widths and one for display positions. They
 * share a registry root, key and section, and each stores an integer ColumnCount beside a
 * comma-separated list in data-column order. Restore reads count and list leniently, while
 * positions are first normalised to the grid's column count and written back. Reset restores
 * natural order without touching the store. The grid restores on Loaded and saves when destroyed
 * only while Enabled and not designing. Saver settings travel through form streams, and a damaged
 * store behaves like a key that cannot be opened.
 */
#include "components/PellworthGrid.h"
#include "components/SaveColumnWidths.h"
#include "grid/model/Columns.h"
#include "platform/rtl/testing/CapturedStderr.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/testing/ScratchConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include "platform/registry/Registry.h"
#include "platform/rtl/Exceptions.h"
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <algorithm>

using namespace components;

namespace {

// Each fixture below gives both savers this key and a section name.
const char* const WidthsKey = "Software\\Pellworth\\Layout";
const char* const WidthsSection = "Orders";
// Key and section joined by a backslash is where the savers store, so the helpers open this path
// directly.
const char* const WidthsPath = "Software\\Pellworth\\Layout\\Orders";

// A three-column company grid whose savers store under one key, and a
// registry to look at what they wrote.
class ColumnLayoutTest : public ScratchConfig {
protected:
    // A Qt application is made to exist before the first grid is built.
    void SetUp() override {
        ScratchConfig::SetUp();
        EnsureQtApplication();
        Grid = MakeGrid();
    }
    // Builds a grid of three data columns and two rows. Both savers are cast to their common base
    // so one loop gives them the same key and section. Enabled is left at the saver's default,
    // which the Loaded test shows does not restore.
    std::unique_ptr<TPellworthGrid> MakeGrid() {
        auto G = std::make_unique<TPellworthGrid>(nullptr);
        G->SetGridColCount(3);
        G->SetGridRowCount(2);
        for (TSavedColumnLayout* Saver :
             {static_cast<TSavedColumnLayout*>(G->SaveColumnWidths()),
              static_cast<TSavedColumnLayout*>(G->SaveColumnPositions())}) {
            Saver->SetRegKey(WidthsKey);
            Saver->SetRegSection(WidthsSection);
        }
        return G;
    }
    // Writes the count as an integer and the list as a string, as a saver would. A failed ASSERT
    // here only leaves this helper.
    void Store(int Count, const AnsiString& Name, const AnsiString& List) {
        TRegistry Reg;
        ASSERT_TRUE(Reg.OpenKey(WidthsPath, true));
        Reg.WriteInteger("ColumnCount", Count);
        Reg.WriteString(Name, List);
    }
    static AnsiString Stored(const AnsiString& Name, HKEY Root = HKEY_CURRENT_USER) {
        TRegistry Reg;
        Reg.SetRootKey(Root);
        if (!Reg.OpenKey(WidthsPath, false) || !Reg.ValueExists(Name)) return "<none>";
        return Reg.GetDataType(Name) == rdInteger ? IntToStr(Reg.ReadInteger(Name))
                                                  : Reg.ReadString(Name);
    }
    // Widths in data-column order, 1 to 3.
    std::vector<int> Widths() const {
        return {Grid->GetCol(1)->Width(), Grid->GetCol(2)->Width(), Grid->GetCol(3)->Width()};
    }
    // The display column that each data column currently occupies.
    std::vector<int> Positions() const {
        return {Grid->GetDisplayColnr(1), Grid->GetDisplayColnr(2), Grid->GetDisplayColnr(3)};
    }

    std::unique_ptr<TPellworthGrid> Grid;
};

TEST_F(ColumnLayoutTest, WidthsAndPositionsAreSavedAsListsWithTheColumnCount) {
    Grid->GetCol(1)->SetWidth(64);
    Grid->GetCol(2)->SetWidth(120);
    Grid->GetCol(3)->SetWidth(30);
    // Data column 1 shown third, 2 first, 3 second.
    Grid->SetDisplayColnr(1, 3);
    // Moving data column 1 to display column 3 shifts the other two left, giving 3,1,2.
    ASSERT_EQ(Positions(), (std::vector<int>{3, 1, 2}));

    Grid->SaveColumnWidths()->Save();
    Grid->SaveColumnPositions()->Save();
    EXPECT_EQ(Stored("ColumnCount"), "3");
    // Widths are listed by data column, whatever the display order.
    EXPECT_EQ(Stored("ColumnWidths"), "64,120,30");
    // The k-th entry is the display column of data column k.
    EXPECT_EQ(Stored("ColumnPositions"), "3,1,2");
    // Moving columns leaves the data-column order of the widths alone.
    EXPECT_EQ(Widths(), (std::vector<int>{64, 120, 30}));

    // A fresh grid in natural order takes the saved layout back.
    Grid = MakeGrid();
    // Both savers read the count of 3 written by the Save calls above.
    Grid->SaveColumnWidths()->Restore();
    Grid->SaveColumnPositions()->Restore();
    EXPECT_EQ(Widths(), (std::vector<int>{64, 120, 30}));
    EXPECT_EQ(Positions(), (std::vector<int>{3, 1, 2}));
    // Reset puts every column at its own place without touching the store.
    Grid->SaveColumnPositions()->Reset();
    EXPECT_EQ(Positions(), (std::vector<int>{1, 2, 3}));
    // The store still holds 3,1,2 after Reset.
    EXPECT_EQ(Stored("ColumnPositions"), "3,1,2");
}

TEST_F(ColumnLayoutTest, StoredWidthListsAreReadLeniently) {
    // Each case gives a stored count, a stored width list and the widths expected on a fresh grid
    // whose columns start at the default of 64.
    struct Case {
        int Count;
        const char* Widths;
        std::vector<int> Expected;
    } Cases[] = {
        {2, "80 100", {80, 100, 64}},        // blanks separate too
        {5, "10,20,30,40,50", {10, 20, 30}}, // more stored than the grid has
        {3, "10,x", {10, 0, 0}},             // a bad or missing number is 0
        {0, "10,20,30", {64, 64, 64}},       // no count: nothing restored
    };
    // Each case starts from a fresh grid so no earlier restore carries over. Count 2 with "80 100"
    // sets two columns and leaves the third at 64, while count 0 leaves all three alone.
    for (const Case& C : Cases) {
        Grid = MakeGrid();
        Store(C.Count, "ColumnWidths", C.Widths);
        Grid->SaveColumnWidths()->Restore();
        EXPECT_EQ(Widths(), C.Expected) << C.Widths;
    }
}

TEST_F(ColumnLayoutTest, PositionsAreNormalisedToTheGridBeforeTheyAreRestored) {
    // Five entries for a three-column grid: the entries 5 and 4, which do not fit, are dropped,
    // leaving 2,1,3. The count is rewritten as 3 before the list is applied.
    Store(5, "ColumnPositions", "2,5,1,4,3");
    Grid->SaveColumnPositions()->Restore();
    EXPECT_EQ(Stored("ColumnCount"), "3");
    EXPECT_EQ(Stored("ColumnPositions"), "2,1,3");
    // The k-th entry of the normalised list places data column k.
    EXPECT_EQ(Positions(), (std::vector<int>{2, 1, 3}));

    // A list whose last entries are dropped keeps its separator, which ends
    // the list when it is read.
    Store(5, "ColumnPositions", "3,1,2,4,5");
    // Here the dropped 4 and 5 are the last entries, so the stored list keeps a trailing comma:
    // "3,1,2,".
    Grid->SaveColumnPositions()->Restore();
    EXPECT_EQ(Stored("ColumnPositions"), "3,1,2,");
    EXPECT_EQ(Positions(), (std::vector<int>{3, 1, 2}));
}

TEST_F(ColumnLayoutTest, ADamagedCountCostsNoMoreThanTheStoredList) {
    // Far more columns than any list holds, as a damaged store may say.
    Store(2000000000, "ColumnPositions", "2,3,1");
    // Only the entries the list holds are read, so a count of two billion restores the three
    // positions and does not loop that many times.
    Grid->SaveColumnPositions()->Restore();
    EXPECT_EQ(Stored("ColumnPositions"), "2,3,1");
    EXPECT_EQ(Positions(), (std::vector<int>{2, 3, 1}));
    Store(2000000000, "ColumnWidths", "70,80,90");
    Grid->SaveColumnWidths()->Restore();
    EXPECT_EQ(Widths(), (std::vector<int>{70, 80, 90}));
    // A negative count restores nothing.
    Grid = MakeGrid();
    // A fresh grid, so the positions checked come only from this negative-count restore.
    Store(-5, "ColumnPositions", "2,3,1");
    Grid->SaveColumnPositions()->Restore();
    EXPECT_EQ(Positions(), (std::vector<int>{1, 2, 3}));
}

// The count is stored as an integer, and reading it as a string raises ERegistryException with the
// value's name in the message.
TEST_F(ColumnLayoutTest, TheCountIsAnIntegerAndReadingItAsTextIsRefused) {
    Grid->SaveColumnWidths()->Save();
    TRegistry Reg;
    ASSERT_TRUE(Reg.OpenKey(WidthsPath, false));
    EXPECT_EQ(Reg.GetDataType("ColumnCount"), rdInteger);
    // ADD_FAILURE is reached only if ReadString does not throw.
    try {
        Reg.ReadString("ColumnCount");
        ADD_FAILURE() << "read as text";
    } catch (const ERegistryException& E) {
        EXPECT_EQ(E.Message, "Invalid data type for 'ColumnCount'");
    }
}

TEST_F(ColumnLayoutTest, TheRootSelectsTheStoreAndAByteBeyondTheLastKeepsTheRoot) {
    TSaveColumnWidths* Widths = Grid->SaveColumnWidths();
    // With rrLocalMachine the saver writes under HKEY_LOCAL_MACHINE, kept in its own store file in
    // the scratch folder, and nothing appears under the current user.
    Widths->SetRegRoot(rrLocalMachine);
    Widths->Save();
    EXPECT_EQ(Stored("ColumnWidths", HKEY_LOCAL_MACHINE), "64,64,64");
    EXPECT_EQ(Stored("ColumnWidths"), "<none>");
    EXPECT_TRUE(std::filesystem::exists(File("HKEY_LOCAL_MACHINE.reg")));

    // A stored byte past rrDynData selects nothing: the root in use stays.
    Widths->SetRegRoot(static_cast<TRegistryRoot>(6));
    Grid->GetCol(1)->SetWidth(99);
    // The save still lands under HKEY_LOCAL_MACHINE with the new width of 99.
    Widths->Save();
    EXPECT_EQ(Stored("ColumnWidths", HKEY_LOCAL_MACHINE), "99,64,64");
    // A saver that has not been given a root starts with the current user.
    EXPECT_EQ(TSaveColumnWidths(nullptr).Registry().RootKey(), HKEY_CURRENT_USER);
}

TEST_F(ColumnLayoutTest, TheGridRestoresWhenLoadedAndSavesWhenFreedOnlyWhenEnabled) {
    Store(3, "ColumnWidths", "11,22,33");
    // With both savers disabled, Loaded leaves the default widths although a layout is stored.
    Grid->Loaded();
    EXPECT_EQ(Widths(), (std::vector<int>{64, 64, 64})) << "not enabled";

    Grid->SaveColumnWidths()->SetEnabled(true);
    Grid->SaveColumnPositions()->SetEnabled(true);
    // After enabling, a second Loaded call restores the stored widths.
    Grid->Loaded();
    EXPECT_EQ(Widths(), (std::vector<int>{11, 22, 33}));

    Grid->GetCol(2)->SetWidth(50);
    Grid->SetDisplayColnr(3, 1);
    // Destroying the grid saves both lists. Moving data column 3 to display column 1 from natural
    // order gives positions 2,3,1.
    Grid.reset();
    EXPECT_EQ(Stored("ColumnWidths"), "11,50,33");
    EXPECT_EQ(Stored("ColumnPositions"), "2,3,1");
}

TEST_F(ColumnLayoutTest, ASaverWithoutAGridRefusesToWork) {
    // A saver built without a grid throws EInvalidOperation when asked to save.
    TSaveColumnWidths Loose(nullptr);
    EXPECT_THROW(Loose.Save(), EInvalidOperation);
}

} // namespace

namespace {

// Converts a binary form stream to its text form. It reads from a copy of the data, so the
// position of Stream is left as it was.
AnsiString StreamText(TStringStream& Stream) {
    TStringStream In(Stream.DataString()), Out;
    ObjectBinaryToText(&In, &Out);
    return Out.DataString();
}

// Writes a form whose grid has non-default saver settings and checks that they appear as dotted
// property lines in the text form. Reading the stream back rebuilds the settings and restores the
// enabled widths.
TEST_F(ColumnLayoutTest, AFormStreamCarriesTheSaversAndLoadingRestoresTheLayout) {
    TForm Form(nullptr);
    Form.SetName("OrdersForm");
    auto* G = new TPellworthGrid(&Form);
    G->SetName("Orders");
    G->SetParent(&Form);
    G->SetGridColCount(3);
    G->SetRowSelect(true);
    G->SaveColumnWidths()->SetRegKey(WidthsKey);
    G->SaveColumnWidths()->SetRegSection(WidthsSection);
    G->SaveColumnWidths()->SetEnabled(true);
    // Only the root is changed on the positions saver, so its key, section and Enabled are not
    // expected in the stream.
    G->SaveColumnPositions()->SetRegRoot(rrLocalMachine);

    TStringStream Stream;
    WriteComponentRes(&Stream, &Form);
    const AnsiString Text = StreamText(Stream);
    for (const char* Line :
         {"  object Orders: TPellworthGrid\n", "    RowSelect = True\n",
          "    SaveColumnWidths.RegKey = 'Software\\Pellworth\\Layout'\n",
          "    SaveColumnWidths.RegSection = 'Orders'\n", "    SaveColumnWidths.Enabled = True\n",
          "    SaveColumnPositions.RegRoot = rrLocalMachine\n"})
        EXPECT_NE(Text.find(Line), AnsiString::npos) << Line << Text;
    // No StoreData property appears in the text form.
    EXPECT_EQ(Text.find("StoreData"), AnsiString::npos) << "the company default is not written";

    // Stored before reading, so the restore at the end of loading finds these widths.
    Store(3, "ColumnWidths", "40,50,60");
    TForm Copy(nullptr);
    // The stream is rewound because writing left it at the end.
    Stream.SetPosition(0);
    ReadComponentRes(&Stream, &Copy);
    auto* Read = dynamic_cast<TPellworthGrid*>(Copy.FindComponent("Orders"));
    ASSERT_NE(Read, nullptr);
    EXPECT_TRUE(Read->RowSelect());
    EXPECT_EQ(Read->SaveColumnPositions()->RegRoot(), rrLocalMachine);
    // The widths saver was streamed as enabled, so loading restored 50 for column 2.
    EXPECT_EQ(Read->GetCol(2)->Width(), 50) << "restored when the form finished loading";
}

} // namespace

namespace {

// What another program's careless edit, or a crash of an editor, leaves in
// the store: the user's other settings are still in it.
const AnsiString DamagedStore = "\"Width\"=dword:00000050\n"
                                "[Software\\Other\\Program]\n"
                                "\"Kept\"=\"the user's own setting\"\n";

// Streams a form with both savers enabled, then replaces the store file with DamagedStore.
// Loading, freeing and direct calls must all act as if nothing were stored, print one message
// naming the file, and leave the file unchanged.
TEST_F(ColumnLayoutTest, ADamagedStoreIsAKeyThatCannotBeOpened) {
    TForm Form(nullptr);
    Form.SetName("OrdersForm");
    auto* G = new TPellworthGrid(&Form);
    G->SetName("Orders");
    G->SetParent(&Form);
    G->SetGridColCount(3);
    // Both savers are enabled so that loading restores and freeing saves, and both paths meet the
    // damaged store.
    for (TSavedColumnLayout* Saver : {static_cast<TSavedColumnLayout*>(G->SaveColumnWidths()),
                                      static_cast<TSavedColumnLayout*>(G->SaveColumnPositions())}) {
        Saver->SetRegKey(WidthsKey);
        Saver->SetRegSection(WidthsSection);
        Saver->SetEnabled(true);
    }
    TStringStream Stream;
    // The form is streamed before the store is damaged.
    WriteComponentRes(&Stream, &Form);

    const AnsiString StoreFile = File("HKEY_CURRENT_USER.reg");
    WriteFile(StoreFile, DamagedStore);
    // Capture covers the whole block below, including the save made when the copy of the form is
    // destroyed.
    TCapturedStderr Stderr;
    {
        // The form loads (the grid restores from the store as it does) and
        // is freed again (the grid saves), all as if no layout were stored.
        auto Copy = std::make_unique<TForm>(nullptr);
        Stream.SetPosition(0);
        ASSERT_NO_THROW(ReadComponentRes(&Stream, Copy.get()));
        auto* Read = dynamic_cast<TPellworthGrid*>(Copy->FindComponent("Orders"));
        ASSERT_NE(Read, nullptr);
        // The default width of 64 and natural order: the load-time restore changed nothing.
        EXPECT_EQ(Read->GetCol(2)->Width(), 64);
        EXPECT_EQ(Read->GetDisplayColnr(1), 1);

        // Called by the application, each one does nothing either.
        Read->GetCol(2)->SetWidth(90);
        EXPECT_NO_THROW(Read->SaveColumnWidths()->Save());
        EXPECT_NO_THROW(Read->SaveColumnPositions()->Save());
        EXPECT_NO_THROW(Read->SaveColumnPositions()->Normalize());
        EXPECT_NO_THROW(Read->SaveColumnWidths()->Restore());
        EXPECT_NO_THROW(Read->SaveColumnPositions()->Restore());
        // Column 2 keeps the 90 set just above, so Restore read nothing.
        EXPECT_EQ(Read->GetCol(2)->Width(), 90);
    }
    // Taken after the block closes, so the save on destruction is included.
    const std::string Said = Stderr.Take();

    EXPECT_EQ(ReadFile(StoreFile), DamagedStore) << "the user's other settings are kept";
    // Said once for the file, naming it and what is wrong with it.
    const std::string Damage = "Registry file " + StoreFile + " is damaged at line 1";
    EXPECT_NE(Said.find(Damage), std::string::npos) << Said;
    // One message in all, however many saves and restores met the damaged file.
    EXPECT_EQ(Said.find(Damage), Said.rfind(Damage)) << Said;
}

} // namespace

// The company grid keeps its users' column widths and order across its own
// life: saved as it goes, restored as it is loaded, and left alone while it
// is designed.
namespace {

using namespace components;

// Grids here are built with a design flag and with both savers enabled under one key and section,
// to test the save and restore the grid makes on its own.
class PellworthLayoutLife : public ScratchConfig {
protected:
    void SetUp() override {
        ScratchConfig::SetUp();
        EnsureQtApplication();
    }
    static std::unique_ptr<TPellworthGrid> MakeGrid(bool Design) {
        auto G = std::make_unique<TPellworthGrid>(nullptr);
        G->SetGridColCount(3);
        G->SetInDesignMode(Design);
        for (TSavedColumnLayout* Saver :
             {static_cast<TSavedColumnLayout*>(G->SaveColumnWidths()),
              static_cast<TSavedColumnLayout*>(G->SaveColumnPositions())}) {
            Saver->SetRegKey("Software\\Alerts\\Layout");
            Saver->SetRegSection("Grid");
            Saver->SetEnabled(true);
        }
        return G;
    }
};

TEST_F(PellworthLayoutLife, WidthsAndOrderGoWithTheGridAndComeBackWhenItIsLoaded) {
    // The old grid saves as it is destroyed and the new grid restores on Loaded, but only when not
    // designing. The designing pass runs first, so nothing is stored yet when it checks for 64 and
    // natural order.
    for (const bool Design : {true, false}) {
        {
            auto Old = MakeGrid(Design);
            Old->GetCol(2)->SetWidth(123);
            Old->SetDisplayColnr(1, 3);
        }
        auto New = MakeGrid(Design);
        New->Loaded();
        EXPECT_EQ(New->GetCol(2)->Width(), Design ? 64 : 123) << Design;
        EXPECT_EQ(New->GetDisplayColnr(1), Design ? 1 : 3) << Design;
    }
}

} // namespace

// A company grid's column layout kept in the registry: what Save writes,
// what Restore reads back, and how stored values that do not fit the grid
// are handled.
using namespace components;

namespace {

// Path is Key and Section joined by a backslash, where the savers of this fixture store.
const char* const Key = "Software\\Layout";
const char* const Section = "Orders";
const char* const Path = "Software\\Layout\\Orders";

// Grids of any column count, with helpers that write count and list straight into the key and read
// them back. Text returns "<missing>" and Count returns -1 when there is nothing to read.
class ColumnLayoutStore : public ScratchConfig {
protected:
    void SetUp() override {
        ScratchConfig::SetUp();
        EnsureQtApplication();
    }
    std::unique_ptr<TPellworthGrid> MakeGrid(int Cols) {
        auto Grid = std::make_unique<TPellworthGrid>(nullptr);
        Grid->SetGridColCount(Cols);
        Grid->SetGridRowCount(2);
        for (auto* Store : Stores(*Grid)) {
            Store->SetRegKey(Key);
            Store->SetRegSection(Section);
        }
        return Grid;
    }
    // Both savers as their common base, so loops can give them the same settings.
    static std::vector<TSavedColumnLayout*> Stores(TPellworthGrid& Grid) {
        return {Grid.SaveColumnWidths(), Grid.SaveColumnPositions()};
    }
    static std::vector<int> Widths(TPellworthGrid& Grid) {
        std::vector<int> Result;
        for (int c = 1; c <= Grid.GetGridColCount(); ++c)
            Result.push_back(Grid.GetCol(c)->Width());
        return Result;
    }
    static std::vector<int> Positions(TPellworthGrid& Grid) {
        std::vector<int> Result;
        for (int c = 1; c <= Grid.GetGridColCount(); ++c)
            Result.push_back(Grid.GetDisplayColnr(c));
        return Result;
    }
    // Values written straight into the key, as another run left them.
    static void Put(const AnsiString& Name, const AnsiString& Text) {
        TRegistry Reg;
        ASSERT_TRUE(Reg.OpenKey(Path, true));
        Reg.WriteString(Name, Text);
    }
    static void PutCount(int Count, HKEY Root = HKEY_CURRENT_USER) {
        TRegistry Reg;
        Reg.SetRootKey(Root);
        ASSERT_TRUE(Reg.OpenKey(Path, true));
        Reg.WriteInteger("ColumnCount", Count);
    }
    static AnsiString Text(const AnsiString& Name, HKEY Root = HKEY_CURRENT_USER) {
        TRegistry Reg;
        Reg.SetRootKey(Root);
        if (!Reg.OpenKey(Path, false) || !Reg.ValueExists(Name))
            return "<missing>";
        return Reg.ReadString(Name);
    }
    // Returns -1 when the key cannot be opened or ColumnCount is not stored as an integer.
    static int Count(HKEY Root = HKEY_CURRENT_USER) {
        TRegistry Reg;
        Reg.SetRootKey(Root);
        if (!Reg.OpenKey(Path, false) || Reg.GetDataType("ColumnCount") != rdInteger)
            return -1;
        return Reg.ReadInteger("ColumnCount");
    }
};

TEST_F(ColumnLayoutStore, SaveWritesTheCountAndTheListsInDataColumnOrder) {
    auto Grid = MakeGrid(3);
    const int Set[] = {64, 120, 30};
    for (int c = 1; c <= 3; ++c)
        Grid->GetCol(c)->SetWidth(Set[c - 1]);
    // Data column 1 shown third, 2 first, 3 second.
    Grid->SetDisplayColnr(2, 1);
    Grid->SetDisplayColnr(3, 2);
    ASSERT_EQ(Positions(*Grid), (std::vector<int>{3, 1, 2}));

    Grid->SaveColumnWidths()->Save();
    // The widths saver writes the count by itself, and the positions save writes the same 3.
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Text("ColumnWidths"), "64,120,30");
    Grid->SaveColumnPositions()->Save();
    EXPECT_EQ(Text("ColumnPositions"), "3,1,2");
    EXPECT_EQ(Count(), 3);

    // A grid with no columns overwrites the same key with count 0 and two empty lists.
    auto Empty = MakeGrid(0);
    Empty->SaveColumnWidths()->Save();
    Empty->SaveColumnPositions()->Save();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Text("ColumnWidths"), "");
    EXPECT_EQ(Text("ColumnPositions"), "");
}

TEST_F(ColumnLayoutStore, RestorePutsEachColumnAtItsStoredPlace) {
    PutCount(3);
    Put("ColumnPositions", "3,1,2");
    auto Grid = MakeGrid(3);
    Grid->SaveColumnPositions()->Restore();
    EXPECT_EQ(Positions(*Grid), (std::vector<int>{3, 1, 2}));

    // Reset returns to natural order.
    Grid->SaveColumnPositions()->Reset();
    EXPECT_EQ(Positions(*Grid), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Text("ColumnPositions"), "3,1,2"); // Reset leaves the store alone
}

TEST_F(ColumnLayoutStore, WidthListsRestoreAsStored) {
    struct Case {
        int Count;
        const char* List;
        std::vector<int> Widths; // of a three-column grid whose columns start 50 wide
    } const Cases[] = {
        {3, "64,120,30", {64, 120, 30}},
        {2, "80 100", {80, 100, 50}},
        {5, "1,2,3,4,5", {1, 2, 3}},
        {3, "64,x,30", {64, 0, 30}},
        {3, "64", {64, 0, 0}},
        {0, "64,120,30", {50, 50, 50}},
    };
    // Each case overwrites count and list in the same key and restores into a fresh grid set to
    // 50. For "64" with count 3, the two missing entries read as 0.
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.List);
        PutCount(c.Count);
        Put("ColumnWidths", c.List);
        auto Grid = MakeGrid(3);
        for (int col = 1; col <= 3; ++col)
            Grid->GetCol(col)->SetWidth(50);
        Grid->SaveColumnWidths()->Restore();
        EXPECT_EQ(Widths(*Grid), c.Widths);
    }
}

TEST_F(ColumnLayoutStore, NormalizeDropsPositionsBeyondTheGridAndStoresItsCount) {
    PutCount(5);
    Put("ColumnPositions", "5,1,2,3,4");
    auto Grid = MakeGrid(3);
    // Normalize keeps the entries that fit three columns, in order: 1,2,3. The dropped 5 and 4
    // leave the trailing comma, and the count becomes 3.
    Grid->SaveColumnPositions()->Normalize();
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Text("ColumnPositions"), "1,2,3,");
}

TEST_F(ColumnLayoutStore, NothingStoredChangesNothingAndLeavesTheKey) {
    auto Grid = MakeGrid(3);
    Grid->GetCol(2)->SetWidth(77);
    Grid->SetDisplayColnr(3, 1);
    const auto WidthsBefore = Widths(*Grid);
    const auto PositionsBefore = Positions(*Grid);
    // With nothing stored, both restores leave widths and positions as they were.
    Grid->SaveColumnWidths()->Restore();
    EXPECT_EQ(Widths(*Grid), WidthsBefore);
    Grid->SaveColumnPositions()->Restore();
    EXPECT_EQ(Positions(*Grid), PositionsBefore);
    TRegistry Reg;
    // The key exists after the restores, because the positions restore wrote its count there.
    EXPECT_TRUE(Reg.KeyExists(Path));

    // A grid with its first layout keeps it too (under a section of its
    // own: the restore above wrote the count into this one).
    auto Fresh = MakeGrid(3);
    // A section of its own, so the count written above does not reach this grid.
    for (auto* Store : Stores(*Fresh)) Store->SetRegSection("Fresh");
    Fresh->SaveColumnWidths()->Restore();
    Fresh->SaveColumnPositions()->Restore();
    EXPECT_EQ(Widths(*Fresh), (std::vector<int>{64, 64, 64}));
    EXPECT_EQ(Positions(*Fresh), (std::vector<int>{1, 2, 3}));
    // Restore also created the fresh section's key.
    EXPECT_TRUE(Reg.KeyExists(AnsiString(Key) + "\\Fresh"));
}

// A store edited by hand or left by a grid of another shape must not move
// columns that do not exist, onto the row bar, or run without end.
TEST_F(ColumnLayoutStore, PositionsThatDoNotFitTheGridAreIgnored) {
    // Each case stores a count and a position list and gives the places expected on a fresh
    // three-column grid. For example "2,1" with count 3 moves data column 1 to 2 and data column 2
    // to 1, and data column 3 keeps 3.
    struct Case {
        int Count;
        const char* List;
        std::vector<int> Positions;
    } const Cases[] = {
        {5, "1,2,3,1,2", {1, 2, 3}},   // more entries than columns
        {3, "0,1,2", {3, 1, 2}},       // display column 0 is the row bar
        {3, "-4,3,1", {2, 3, 1}},      // negative place
        {3, "2,1", {2, 1, 3}},         // fewer entries than columns
        {2000000000, "2,3,1", {2, 3, 1}}, // a count far beyond the list
        {-7, "2,3,1", {1, 2, 3}},
    };
    // Whatever was stored, the count left afterwards is 3, because normalising before the restore
    // rewrites it for the grid.
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.List);
        PutCount(c.Count);
        Put("ColumnPositions", c.List);
        auto Grid = MakeGrid(3);
        Grid->SaveColumnPositions()->Restore();
        EXPECT_EQ(Positions(*Grid), c.Positions);
        EXPECT_EQ(Count(), 3);
    }
}

// A damaged store whose count and list run to a hundred thousand entries
// is read in one pass, not once per entry.
TEST_F(ColumnLayoutStore, AVeryLongStoredListIsReadOnce) {
    // 100000 entries of "9,", except that the second entry is "1,".
    AnsiString Long;
    for (int i = 0; i < 100000; ++i)
        Long += i == 1 ? "1," : "9,";
    PutCount(100000);
    Put("ColumnPositions", Long);
    // The width list gets a leading 70, so its first three entries are 70, 9 and 1.
    Put("ColumnWidths", "70," + Long);
    auto Grid = MakeGrid(3);
    Grid->SaveColumnWidths()->Restore();
    EXPECT_EQ(Widths(*Grid), (std::vector<int>{70, 9, 1}));
    Grid->SaveColumnPositions()->Restore();
    // Only the single 1 fits a three-column grid, so the normalised list is "1,". It places data
    // column 1 where it already is, leaving natural order.
    EXPECT_EQ(Text("ColumnPositions"), "1,");
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Positions(*Grid), (std::vector<int>{1, 2, 3}));
}

TEST_F(ColumnLayoutStore, WidthsThatDoNotFitAreIgnored) {
    // A count of two billion with three stored widths still restores all three.
    PutCount(2000000000);
    Put("ColumnWidths", "70,80,90");
    auto Grid = MakeGrid(3);
    Grid->SaveColumnWidths()->Restore();
    EXPECT_EQ(Widths(*Grid), (std::vector<int>{70, 80, 90}));
}

// Widths no grid could show are damage: the column keeps its own, and the
// grid on screen never sums them past its pixel range.
TEST_F(ColumnLayoutStore, WidthsBeyondAnyGridAreIgnored) {
    PutCount(3);
    // Two billion and -5 are rejected, so those columns keep 40, while 65535 is held to 32767.
    Put("ColumnWidths", "2000000000,-5,65535");
    auto* Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 400, 300);
    auto Grid = MakeGrid(3);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 300, 200);
    // The grid is shown on a form so that scrolling and painting below really run.
    Form->Show();
    for (int c = 1; c <= 3; ++c)
        Grid->GetCol(c)->SetWidth(40);
    Grid->SaveColumnWidths()->Restore();
    // A width wider than any column can be shown is held to the widest.
    EXPECT_EQ(Widths(*Grid), (std::vector<int>{40, 40, 32767}));
    // Scrolling to the widened column and painting it leaves LeftCol at 3.
    Grid->SetLeftCol(3);
    Grid->Invalidate();
    Grid->Update();
    EXPECT_EQ(Grid->LeftCol(), 3);
    // The grid is unparented before the form is deleted, since its unique_ptr frees it separately.
    Grid->SetParent(nullptr);
    delete Form;
}

TEST_F(ColumnLayoutStore, ValuesOfAnotherTypeReadAsMissing) {
    {
        TRegistry Reg;
        ASSERT_TRUE(Reg.OpenKey(Path, true));
        // The count is stored as a string and the widths as an integer, so both read as missing
        // and column 1 keeps 44.
        Reg.WriteString("ColumnCount", "3");
        Reg.WriteInteger("ColumnWidths", 12);
    }
    auto Grid = MakeGrid(3);
    Grid->GetCol(1)->SetWidth(44);
    Grid->SaveColumnWidths()->Restore();
    EXPECT_EQ(Grid->GetCol(1)->Width(), 44);
}

TEST_F(ColumnLayoutStore, AssignCopiesTheSettingsOfItsOwnClassOnly) {
    auto Grid = MakeGrid(1);
    TSaveColumnWidths Source(Grid.get());
    Source.SetRegRoot(rrUsers);
    Source.SetRegKey("K");
    Source.SetRegSection("S");
    Source.SetEnabled(true);
    // Setting the property copies Source's settings into the grid's own saver, which stays a
    // separate object.
    Grid->SetSaveColumnWidths(&Source);
    auto* Own = Grid->SaveColumnWidths();
    EXPECT_NE(Own, &Source);
    EXPECT_EQ(Own->RegRoot(), rrUsers);
    EXPECT_EQ(Own->RegKey(), "K");
    EXPECT_EQ(Own->RegSection(), "S");
    EXPECT_TRUE(Own->Enabled());
    // Assigning from a different saver class or from null throws EConvertError and leaves the
    // settings as they were.
    EXPECT_THROW(Grid->SaveColumnPositions()->Assign(&Source), EConvertError);
    EXPECT_THROW(Grid->SetSaveColumnWidths(nullptr), EConvertError);
    EXPECT_THROW(Grid->SetSaveColumnPositions(nullptr), EConvertError);
    EXPECT_EQ(Own->RegKey(), "K");
    TSaveColumnPositions Other(nullptr);
    EXPECT_THROW(Grid->SaveColumnWidths()->Assign(&Other), EConvertError);

    // Every root is copied.
    Source.SetRegRoot(rrLocalMachine);
    Grid->SetSaveColumnWidths(&Source);
    EXPECT_EQ(Grid->SaveColumnWidths()->RegRoot(), rrLocalMachine);
}

// The grid restores when a form stream has loaded it and saves when it goes,
// each only with Enabled.
TEST_F(ColumnLayoutStore, TheGridRestoresOnLoadAndSavesOnDestructionWhenEnabled) {
    // Each pass rebuilds the scratch configuration so it starts with an empty store.
    for (const bool Enabled : {false, true}) {
        SCOPED_TRACE(Enabled);
        ScratchConfig::TearDown();
        ScratchConfig::SetUp();
        PutCount(2);
        Put("ColumnWidths", "15,25");
        Put("ColumnPositions", "2,1");

        auto Written = MakeGrid(2);
        for (auto* Store : Stores(*Written))
            Store->SetEnabled(Enabled);
        TMemoryStream Stream;
        WriteComponentRes(&Stream, Written.get());
        // When enabled, destroying the grid saves its natural layout over the stored one, so the
        // lists are put back before reading.
        Written.reset(); // saves the natural layout when enabled

        Put("ColumnWidths", "15,25");
        Put("ColumnPositions", "2,1");
        auto Read = std::make_unique<TPellworthGrid>(nullptr);
        Stream.SetPosition(0);
        ReadComponentRes(&Stream, Read.get());
        EXPECT_EQ(Read->SaveColumnWidths()->Enabled(), Enabled);
        // The section is streamed whether or not the saver is enabled.
        EXPECT_EQ(Read->SaveColumnPositions()->RegSection(), Section);
        if (Enabled) {
            EXPECT_EQ(Widths(*Read), (std::vector<int>{15, 25}));
            EXPECT_EQ(Positions(*Read), (std::vector<int>{2, 1}));
        } else {
            EXPECT_NE(Widths(*Read), (std::vector<int>{15, 25}));
            EXPECT_EQ(Positions(*Read), (std::vector<int>{1, 2}));
        }
        Read->GetCol(1)->SetWidth(41);
        Read.reset();
        // Only an enabled grid saves the 41 when destroyed. Otherwise the list put back before
        // reading remains.
        EXPECT_EQ(Text("ColumnWidths"), Enabled ? "41,25" : "15,25");
    }
}

} // namespace

// A company grid's column widths and order kept in the registry: what is
// written, how it is read back, and when the grid itself saves and restores.
using namespace components;

namespace {

// A grid as a designer holds it on the form it edits.
struct TDesignedGrid : TPellworthGrid {
    // The designing flag is set in the constructor, so it is already on when a stream is read into
    // the grid.
    explicit TDesignedGrid(TComponent* AOwner, bool Designing) : TPellworthGrid(AOwner) {
        if (Designing) SetDesigning(true);
    }
};

// A fixture using its own temp folder, named after the process id and the test, which the
// configuration environment variable points to. Grids are owned and parented by Form, which
// TearDown deletes.
class ColumnStore : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Folder = std::filesystem::temp_directory_path() /
                 ("colstore-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers from an earlier run are removed before the folder is made again.
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
        ::setenv("BEACONMILL_CONFIG", Folder.c_str(), 1);
        Form = new TForm(nullptr);
        Grid = MakeGrid(3);
    }
    void TearDown() override {
        delete Form;
        std::filesystem::remove_all(Folder);
    }
    // The grid is owned by Form, so TearDown frees it. Both savers use Key and the section "Grid".
    TPellworthGrid* MakeGrid(int Cols) {
        auto* G = new TPellworthGrid(Form);
        G->SetParent(Form);
        G->SetGridColCount(Cols);
        G->SetGridRowCount(2);
        for (TSavedColumnLayout* L : {static_cast<TSavedColumnLayout*>(G->SaveColumnWidths()),
                                      static_cast<TSavedColumnLayout*>(G->SaveColumnPositions())}) {
            L->SetRegKey(Key);
            L->SetRegSection("Grid");
        }
        return G;
    }
    // Writes values straight into the layout key.
    void Store(int Count, const char* Name, const char* List) {
        TRegistry R;
        ASSERT_TRUE(R.OpenKey(Key + "\\Grid", true));
        // A negative Count writes no count, which lets a case store a list with nothing beside it.
        if (Count >= 0) R.WriteInteger("ColumnCount", Count);
        R.WriteString(Name, List);
    }
    AnsiString ReadString(const char* Name) {
        TRegistry R;
        if (!R.OpenKey(Key + "\\Grid", false)) return "<no key>";
        if (!R.ValueExists(Name)) return "<none>";
        EXPECT_EQ(R.GetDataType(Name), rdString) << Name;
        return R.ReadString(Name);
    }
    int ReadCount() {
        TRegistry R;
        if (!R.OpenKey(Key + "\\Grid", false) || !R.ValueExists("ColumnCount")) return -1;
        EXPECT_EQ(R.GetDataType("ColumnCount"), rdInteger);
        return R.ReadInteger("ColumnCount");
    }
    std::vector<int> Widths(TPellworthGrid* G) {
        std::vector<int> W;
        for (int C = 1; C <= G->GetGridColCount(); ++C) W.push_back(G->GridCols()->GetCol(C)->Width());
        return W;
    }
    std::vector<int> Places(TPellworthGrid* G) {
        std::vector<int> P;
        for (int C = 1; C <= G->GetGridColCount(); ++C) P.push_back(G->GetDisplayColnr(C));
        return P;
    }
    void SetWidths(TPellworthGrid* G, std::vector<int> W) {
        for (int C = 1; C <= static_cast<int>(W.size()); ++C)
            G->GridCols()->GetCol(C)->SetWidth(W[C - 1]);
    }

    std::filesystem::path Folder;
    const AnsiString Key = "Software\\Pellworth\\Layout";
    TForm* Form = nullptr;
    TPellworthGrid* Grid = nullptr;
};

TEST_F(ColumnStore, AGridWithoutColumnsSavesEmptyLists) {
    auto* Empty = MakeGrid(0);
    Empty->SaveColumnWidths()->Save();
    EXPECT_EQ(ReadCount(), 0);
    EXPECT_EQ(ReadString("ColumnWidths"), AnsiString(""));
    Empty->SaveColumnPositions()->Save();
    EXPECT_EQ(ReadString("ColumnPositions"), AnsiString(""));
}

TEST_F(ColumnStore, RestoreReadsWidthListsAsTheyAreStored) {
    struct Case { int Count; const char* List; std::vector<int> Expected; };
    // Widths start at 50 in each case. Count 3 with "80,x,7" gives 80,0,7, because an unreadable
    // entry counts as 0.
    for (const Case& C : {Case{2, "80 100", {80, 100, 50}}, Case{3, "80,x,7", {80, 0, 7}},
                          Case{5, "1,2,3,4,5", {1, 2, 3}}, Case{3, "9", {9, 0, 0}},
                          Case{0, "1,2,3", {50, 50, 50}}, Case{-1, "1,2,3", {50, 50, 50}}}) {
        SetWidths(Grid, {50, 50, 50});
        Store(C.Count, "ColumnWidths", C.List);
        Grid->SaveColumnWidths()->Restore();
        EXPECT_EQ(Widths(Grid), C.Expected) << C.Count << " '" << C.List << "'";
        TRegistry R;
        // Deleting the key after each case ensures that the no-count case does not see a count
        // left by an earlier one.
        R.DeleteKey(Key + "\\Grid");
    }
}

TEST_F(ColumnStore, PositionsAreNormalisedToTheGridBeforeRestoring) {
    // Count 5 with "5,3,1,4,2": dropping 5 and 4 leaves 3,1,2. The last entry was kept, so there
    // is no trailing comma.
    Store(5, "ColumnPositions", "5,3,1,4,2");
    Grid->SaveColumnPositions()->Restore();
    EXPECT_EQ(ReadCount(), 3);
    EXPECT_EQ(ReadString("ColumnPositions"), AnsiString("3,1,2"));
    EXPECT_EQ(Places(Grid), (std::vector<int>{3, 1, 2}));

    struct Case { int Count; const char* List; const char* Normal; };
    // With "2,x" and count 2, the unreadable entry is written back as 0, and the count becomes the
    // grid's 3.
    for (const Case& C : {Case{3, "2,3,1", "2,3,1"}, Case{4, "2,3,1,9", "2,3,1,"},
                          Case{2, "2,x", "2,0"}}) {
        Store(C.Count, "ColumnPositions", C.List);
        Grid->SaveColumnPositions()->Normalize();
        EXPECT_EQ(ReadString("ColumnPositions"), AnsiString(C.Normal)) << C.List;
        EXPECT_EQ(ReadCount(), 3);
    }
}

TEST_F(ColumnStore, RootsSelectTheirOwnStore) {
    struct Case { TRegistryRoot Root; HKEY Key; };
    // Each root is paired with the registry root key it should select. Saving creates the key
    // under that root.
    for (const Case& C : {Case{rrCurrentUser, HKEY_CURRENT_USER},
                          Case{rrLocalMachine, HKEY_LOCAL_MACHINE},
                          Case{rrCurrentConfig, HKEY_CURRENT_CONFIG},
                          Case{rrClassesRoot, HKEY_CLASSES_ROOT}, Case{rrUsers, HKEY_USERS},
                          Case{rrDynData, HKEY_DYN_DATA}}) {
        Grid->SaveColumnWidths()->SetRegRoot(C.Root);
        Grid->SaveColumnWidths()->Save();
        EXPECT_EQ(Grid->SaveColumnWidths()->Registry().RootKey(), C.Key) << int(C.Root);
        TRegistry R;
        R.SetRootKey(C.Key);
        EXPECT_TRUE(R.KeyExists(Key + "\\Grid")) << int(C.Root);
    }
    // A byte beyond the table keeps the root the object had.
    Grid->SaveColumnWidths()->SetRegRoot(static_cast<TRegistryRoot>(9));
    Grid->SaveColumnWidths()->Save();
    // The previous root, HKEY_DYN_DATA from the last case, stays in use.
    EXPECT_EQ(Grid->SaveColumnWidths()->Registry().RootKey(), HKEY_DYN_DATA);
}

// The grid restores after loading and saves when destroyed, only when
// enabled and not on a designer's form.
TEST_F(ColumnStore, TheGridRestoresWhenLoadedAndSavesWhenDestroyed) {
    struct Case { bool Enabled, Designing; };
    // Disabled, enabled while designing, and enabled while not designing. Only the last restores
    // on load and saves on destruction.
    for (const Case& C : {Case{false, false}, Case{true, true}, Case{true, false}}) {
        const bool Acts = C.Enabled && !C.Designing;
        Store(3, "ColumnWidths", "11,22,33");
        Store(3, "ColumnPositions", "2,3,1");
        const AnsiString On = C.Enabled ? "True" : "False";
        // The grid is written as a text form and converted with ObjectTextToBinary, because
        // ReadComponentRes reads the binary form.
        TStringStream Text("object G: TPellworthGrid\n  Cols = 3\n  Rows = 2\n"
                           "  SaveColumnWidths.RegKey = 'Software\\Pellworth\\Layout'\n"
                           "  SaveColumnWidths.RegSection = 'Grid'\n"
                           "  SaveColumnWidths.Enabled = " + On + "\n"
                           "  SaveColumnPositions.RegKey = 'Software\\Pellworth\\Layout'\n"
                           "  SaveColumnPositions.RegSection = 'Grid'\n"
                           "  SaveColumnPositions.Enabled = " + On + "\nend\n");
        TMemoryStream Binary;
        ObjectTextToBinary(&Text, &Binary);
        Binary.SetPosition(0);
        // Built with the designing flag already set, so reading the stream meets it.
        auto* G = new TDesignedGrid(Form, C.Designing);
        G->SetParent(Form);
        ReadComponentRes(&Binary, G);
        ASSERT_EQ(G->GetGridColCount(), 3);
        if (Acts) {
            EXPECT_EQ(Widths(G), (std::vector<int>{11, 22, 33}));
            EXPECT_EQ(Places(G), (std::vector<int>{2, 3, 1}));
        } else {
            EXPECT_NE(Widths(G), (std::vector<int>{11, 22, 33})) << C.Enabled;
            EXPECT_EQ(Places(G), (std::vector<int>{1, 2, 3})) << C.Enabled;
        }
        SetWidths(G, {5, 6, 7});
        // From the restored 2,3,1, moving data column 1 to display column 1 gives 1,3,2. This is
        // what an acting grid saves.
        G->SetDisplayColnr(1, 1);
        delete G;
        EXPECT_EQ(ReadString("ColumnWidths"), AnsiString(Acts ? "5,6,7" : "11,22,33"))
            << C.Enabled << C.Designing;
        EXPECT_EQ(ReadString("ColumnPositions"), AnsiString(Acts ? "1,3,2" : "2,3,1"))
            << C.Enabled << C.Designing;
    }
}

// Damaged positions never move a column onto the row bar or off the grid.
TEST_F(ColumnStore, DamagedPositionsKeepEveryColumnOnTheGrid) {
    // Each damaged list is restored into a grid first put back in natural order by Reset.
    for (const char* List : {"2,x,1", "-1,2,3", "0,0,0", "3,3,3", "2,-7"}) {
        Grid->SaveColumnPositions()->Reset();
        Store(3, "ColumnPositions", List);
        Grid->SaveColumnPositions()->Restore();
        std::vector<int> P = Places(Grid);
        std::sort(P.begin(), P.end());
        // Sorted, the places must be exactly 1 to 3: no column lands on display column 0 or past
        // the last column.
        EXPECT_EQ(P, (std::vector<int>{1, 2, 3})) << List;
        for (int C = 1; C <= 3; ++C)
            EXPECT_EQ(Grid->GetDataColnr(Grid->GetDisplayColnr(C)), C) << List;
    }
}

} // namespace
