// Converting a window placement stored in the older form, on a registry in
// a scratch configuration folder.
#include "alert/app/PlacementConversion.h"
#include "formstore/FormPlacement.h"
#include "platform/gui/Forms.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/testing/ScratchConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/registry/Registry.h"
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

const AnsiString PlacementKey = "Software\\Pellworth\\Dornwick";
const AnsiString PlacementPath = PlacementKey + "\\Beacon Mill";

// A key's values as "s:text" or "i:number" by name.
using Values = std::map<AnsiString, AnsiString>;

class PlacementTest : public ScratchConfig {
protected:
    void SetUp() override {
        ScratchConfig::SetUp();
        Screen->OverrideSize(1280, 1024);
    }
    void TearDown() override {
        Screen->OverrideSize(0, 0);
        ScratchConfig::TearDown();
    }

    static void Store(HKEY Root, const Values& Stored) {
        TRegistry Reg;
        Reg.SetRootKey(Root);
        ASSERT_TRUE(Reg.OpenKey(PlacementPath, true));
        for (const auto& [Name, Value] : Stored) {
            if (Value.starts_with("i:"))
                Reg.WriteInteger(Name, StrToInt(Value.substr(2)));
            else
                Reg.WriteString(Name, Value.substr(2));
        }
    }
    static Values Read(HKEY Root) {
        TRegistry Reg;
        Reg.SetRootKey(Root);
        Values Result;
        if (!Reg.OpenKeyReadOnly(PlacementPath)) return Result;
        TStringList Names;
        Reg.GetValueNames(&Names);
        for (int I = 0; I < Names.Count(); ++I) {
            const AnsiString Name = Names[I];
            Result[Name] = Reg.GetDataType(Name) == rdInteger
                               ? "i:" + IntToStr(Reg.ReadInteger(Name))
                               : "s:" + Reg.ReadString(Name);
        }
        return Result;
    }

};

// Each case seeds the section under HKEY_CURRENT_USER, converts it, and compares every value
// afterwards. The older form is marked by Flags stored as an integer. NormPos then turns left,
// top, width, height into left, top, right, bottom: "10,20,300,200" gives 10, 20, 10+300=310,
// 20+200=220.
TEST_F(PlacementTest, StoredValuesAreConvertedOnlyFromTheOldForm) {
    struct Case {
        const char* Name;
        Values Before;
        Values After;
    };
    // Flags is already a string here, so nothing is touched, even the NormPos text that the older
    // form would have summed.
    const Values NewForm = {{"Flags", "s:0"},
                            {"ShowCmd", "s:1"},
                            {"PixelsPerInch", "s:96"},
                            {"NormPos", "s:10,20,300,200"},
                            {"NormPos(1280x1024)", "s:10,20,300,200"}};
    // In the overflow case, 2147483000+2000 passes 2147483647, so the right edge is held at
    // 2147483647. In the unreadable case, "10,x" reads as 10, 0 and two missing words as 0, giving
    // 10,0,10,0.
    const Case Cases[] = {
        {"new form: Flags as a string leaves all alone", NewForm, NewForm},
        {"old form with both positions",
         {{"Flags", "i:0"},
          {"ShowCmd", "i:1"},
          {"PixelsPerInch", "i:96"},
          {"NormPos", "s:10,20,300,200"},
          {"NormPos(1280x1024)", "s:10,20,300,200"}},
         {{"Flags", "s:0"},
          {"ShowCmd", "s:1"},
          {"PixelsPerInch", "s:96"},
          {"NormPos", "s:10,20,310,220"},
          {"NormPos(1280x1024)", "s:10,20,310,220"}}},
        {"the suffixed position wins and is written under both names",
         {{"Flags", "i:2"}, {"NormPos", "s:1,1,1,1"}, {"NormPos(1280x1024)", "s:5 6 100 50"}},
         {{"Flags", "s:2"}, {"NormPos", "s:5,6,105,56"}, {"NormPos(1280x1024)", "s:5,6,105,56"}}},
        {"plain position only: the suffixed name is created",
         {{"Flags", "i:0"}, {"NormPos", "s:10,20,300,200"}},
         {{"Flags", "s:0"},
          {"NormPos", "s:10,20,310,220"},
          {"NormPos(1280x1024)", "s:10,20,310,220"}}},
        {"no position: only the integers are rewritten",
         {{"Flags", "i:0"}, {"ShowCmd", "i:3"}, {"PixelsPerInch", "s:120"}},
         {{"Flags", "s:0"}, {"ShowCmd", "s:3"}, {"PixelsPerInch", "s:120"}}},
        {"missing and unreadable words count 0",
         {{"Flags", "i:0"}, {"NormPos", "s:10,x"}},
         {{"Flags", "s:0"}, {"NormPos", "s:10,0,10,0"}, {"NormPos(1280x1024)", "s:10,0,10,0"}}},
        {"a position kept for another screen size is converted from its own text",
         {{"Flags", "i:0"},
          {"NormPos", "s:10,20,300,200"},
          {"NormPos(1920x1080)", "s:40,50,800,600"},
          {"NormPos(800x600)", "s:"}},
         {{"Flags", "s:0"},
          {"NormPos", "s:10,20,310,220"},
          {"NormPos(1280x1024)", "s:10,20,310,220"},
          {"NormPos(1920x1080)", "s:40,50,840,650"},
          {"NormPos(800x600)", "s:"}}},
        {"a new-form placement keeps every screen size's position",
         {{"Flags", "s:0"}, {"NormPos(1920x1080)", "s:40,50,800,600"}},
         {{"Flags", "s:0"}, {"NormPos(1920x1080)", "s:40,50,800,600"}}},
        {"a sum past the integer range stops at its end",
         {{"Flags", "i:0"}, {"NormPos", "s:2147483000,0,2000,0"}},
         {{"Flags", "s:0"},
          {"NormPos", "s:2147483000,0,2147483647,0"},
          {"NormPos(1280x1024)", "s:2147483000,0,2147483647,0"}}},
    };
    // The section is deleted first so that values from the previous case cannot leak into this
    // one.
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TRegistry().DeleteKey(PlacementPath);
        Store(HKEY_CURRENT_USER, C.Before);
        // Root byte 0 selects HKEY_CURRENT_USER, as the root-byte test shows.
        ConvertPlacementValues(0, PlacementKey, "Beacon Mill");
        EXPECT_EQ(Read(HKEY_CURRENT_USER), C.After);
    }
}

TEST_F(PlacementTest, NoStoredPlacementWritesNothing) {
    // With no section stored, the key path, even with its trailing backslash, must not be created
    // at all.
    ConvertPlacementValues(0, PlacementKey + "\\", "Beacon Mill");
    EXPECT_FALSE(TRegistry().KeyExists(PlacementKey));
}

// Bytes past 5 fall back to HKEY_CURRENT_USER, the same root as byte 0.
TEST_F(PlacementTest, TheRootByteChoosesTheRoot) {
    EXPECT_EQ(PlacementRootKey(0), HKEY_CURRENT_USER);
    EXPECT_EQ(PlacementRootKey(1), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(PlacementRootKey(2), HKEY_CURRENT_CONFIG);
    EXPECT_EQ(PlacementRootKey(3), HKEY_CLASSES_ROOT);
    EXPECT_EQ(PlacementRootKey(4), HKEY_USERS);
    EXPECT_EQ(PlacementRootKey(5), HKEY_DYN_DATA);
    EXPECT_EQ(PlacementRootKey(6), HKEY_CURRENT_USER);

    // The component's root, key and section are the ones converted.
    Store(HKEY_LOCAL_MACHINE, {{"Flags", "i:1"}});
    Store(HKEY_CURRENT_USER, {{"Flags", "i:1"}});
    formstore::TFormPlacement Placement(nullptr);
    Placement.SetUseRegistry(true);
    Placement.SetRegistryRoot(formstore::prLocalMachine);
    Placement.SetIniFileName(PlacementKey);
    Placement.SetIniSection("Beacon Mill");
    // Only HKEY_LOCAL_MACHINE, set through prLocalMachine, should be rewritten; the copy under
    // HKEY_CURRENT_USER must stay an integer.
    ConvertFormPlacement(&Placement);
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE), (Values{{"Flags", "s:1"}}));
    EXPECT_EQ(Read(HKEY_CURRENT_USER), (Values{{"Flags", "i:1"}}));
}

} // namespace

// A window placement stored in the older form (integers, NormPos as left,
// top, width, height) is rewritten in the form storage's form before the
// window restores it; anything else is left alone.

namespace {

const char* const Path = "Software\\Pellworth\\Dornwick\\Beacon Mill";
// This matches the 1280x1024 size that SetUp forces, so it is the name the conversion writes for
// the current screen.
const char* const Suffixed = "NormPos(1280x1024)";

// This fixture also calls Application->Initialize before forcing the screen size. It otherwise
// repeats the first fixture's setup and teardown order.
class PlacementConversion : public ScratchConfig {
protected:
    void SetUp() override {
        ScratchConfig::SetUp();
        Application->Initialize();
        Screen->OverrideSize(1280, 1024);
    }
    void TearDown() override {
        Screen->OverrideSize(0, 0);
        ScratchConfig::TearDown();
    }
    // Opens the section under Root, creating it when asked.
    static bool Open(TRegistry& Reg, HKEY Root, bool Create) {
        // The root is set on the caller's object, so later reads through Reg stay under that same
        // root.
        Reg.SetRootKey(Root);
        return Reg.OpenKey(Path, Create);
    }
};

// When Integer holds a value, the name is written as a registry integer; otherwise Text is written
// as a string.
struct Stored {
    const char* Name;
    std::optional<int> Integer;
    const char* Text;
};

// StillIntegers lists names that must still be rdInteger afterwards. Together with After, it gives
// the exact set of value names expected to be left.
struct Case {
    const char* Title;
    std::vector<Stored> Before;
    // The values afterwards as strings; a name missing here must be missing.
    std::vector<std::pair<const char*, const char*>> After;
    std::vector<const char*> StillIntegers;
};

// The cases cover three limits: only the unsuffixed integer names are retyped, blanks split
// NormPos words like commas, and a sum below the integer range is held at -2147483648.
TEST_F(PlacementConversion, RewritesTheOlderFormOnly) {
    const Case Cases[] = {
        {"old form, NormPos under the plain name only",
         {{"Flags", 0, ""}, {"PixelsPerInch", 96, ""}, {"ShowCmd", 1, ""}, {"NormPos", {}, "10,20,300,200"}},
         {{"Flags", "0"}, {"PixelsPerInch", "96"}, {"ShowCmd", "1"}, {"NormPos", "10,20,310,220"},
          {Suffixed, "10,20,310,220"}},
         {}},
        {"old form, the suffixed NormPos wins over the plain one",
         {{"Flags", 2, ""}, {Suffixed, {}, "1,2,3,4"}, {"NormPos", {}, "10,20,300,200"}},
         {{"Flags", "2"}, {"NormPos", "1,2,4,6"}, {Suffixed, "1,2,4,6"}},
         {}},
        {"old form without NormPos",
         {{"Flags", 8, ""}, {"PixelsPerInch", 120, ""}, {"ShowCmd", -1, ""}},
         {{"Flags", "8"}, {"PixelsPerInch", "120"}, {"ShowCmd", "-1"}},
         {}},
        {"missing and unreadable words count as 0, blanks split too",
         {{"Flags", 0, ""}, {"NormPos", {}, "5, x 7"}},
         {{"Flags", "0"}, {"NormPos", "5,0,12,0"}, {Suffixed, "5,0,12,0"}},
         {}},
        {"a right edge past the integer range stops at its end",
         {{"Flags", 0, ""}, {"NormPos", {}, "2147483000,-2147483000,1000,-1000"}},
         {{"Flags", "0"},
          {"NormPos", "2147483000,-2147483000,2147483647,-2147483648"},
          {Suffixed, "2147483000,-2147483000,2147483647,-2147483648"}},
         {}},
        {"only the plain names of the integers are converted",
         {{"Flags", 0, ""}, {"ShowCmd(1280x1024)", 3, ""}, {"PixelsPerInch", {}, "96"}},
         {{"Flags", "0"}, {"PixelsPerInch", "96"}},
         {"ShowCmd(1280x1024)"}},
        {"Flags stored as a string: already the new form",
         {{"Flags", {}, "0"}, {"ShowCmd", 1, ""}, {"NormPos", {}, "10,20,300,200"}},
         {{"Flags", "0"}, {"NormPos", "10,20,300,200"}},
         {"ShowCmd"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Title);
        {
            TRegistry Reg;
            Reg.SetRootKey(HKEY_CURRENT_USER);
            // Every case starts with an empty section under HKEY_CURRENT_USER.
            Reg.DeleteKey(Path);
            ASSERT_TRUE(Open(Reg, HKEY_CURRENT_USER, true));
            for (const Stored& S : C.Before) {
                if (S.Integer) Reg.WriteInteger(S.Name, *S.Integer);
                else Reg.WriteString(S.Name, S.Text);
            }
        }
        TForm Owner(nullptr);
        // No root is set here, so the conversion is expected to work under HKEY_CURRENT_USER,
        // which is where the section was seeded.
        auto* Placement = new formstore::TFormPlacement(&Owner);
        Placement->SetUseRegistry(true);
        Placement->SetIniFileName("Software\\Pellworth\\Dornwick");
        Placement->SetIniSection("Beacon Mill");
        ConvertFormPlacement(Placement);

        TRegistry Reg;
        ASSERT_TRUE(Open(Reg, HKEY_CURRENT_USER, false));
        for (const auto& [Name, Text] : C.After) {
            // Each value listed in After must have become a string. A name that is absent reads
            // back as neither rdString nor the expected text, so this also fails.
            EXPECT_EQ(Reg.GetDataType(Name), rdString) << Name;
            EXPECT_EQ(Reg.ReadString(Name), Text) << Name;
        }
        // ShowCmd(1280x1024) and a ShowCmd next to a string Flags must keep their integer type.
        for (const char* Name : C.StillIntegers) EXPECT_EQ(Reg.GetDataType(Name), rdInteger) << Name;
        TStringList Names;
        Reg.GetValueNames(&Names);
        // The count catches extra values, such as a suffixed NormPos created when no NormPos was
        // stored.
        EXPECT_EQ(Names.Count(), int(C.After.size() + C.StillIntegers.size()));
    }
}

TEST_F(PlacementConversion, NoStoredPlacementWritesNothing) {
    ConvertPlacementValues(0, "Software\\Pellworth\\Dornwick", "Beacon Mill");
    TRegistry Reg;
    EXPECT_FALSE(Reg.KeyExists(Path));
    // Not even the top "Software" key may appear in the scratch configuration.
    EXPECT_FALSE(Reg.KeyExists("Software"));
}

TEST_F(PlacementConversion, TheStoredRootByteChoosesTheRoot) {
    // Both 6 and 255 map to HKEY_CURRENT_USER, the same root as byte 0.
    const std::pair<std::uint8_t, HKEY> Roots[] = {
        {0, HKEY_CURRENT_USER}, {1, HKEY_LOCAL_MACHINE}, {2, HKEY_CURRENT_CONFIG},
        {3, HKEY_CLASSES_ROOT}, {4, HKEY_USERS},         {5, HKEY_DYN_DATA},
        {6, HKEY_CURRENT_USER}, {255, HKEY_CURRENT_USER},
    };
    for (const auto& [Root, Key] : Roots) {
        SCOPED_TRACE(int(Root));
        EXPECT_EQ(PlacementRootKey(Root), Key);
    }
    {
        TRegistry Reg;
        ASSERT_TRUE(Open(Reg, HKEY_LOCAL_MACHINE, true));
        Reg.WriteInteger("Flags", 4);
    }
    // The key path with its backslash already there gets no second one.
    ConvertPlacementValues(1, "Software\\Pellworth\\Dornwick\\", "Beacon Mill");
    TRegistry Reg;
    ASSERT_TRUE(Open(Reg, HKEY_LOCAL_MACHINE, false));
    EXPECT_EQ(Reg.GetDataType("Flags"), rdString);
    EXPECT_EQ(Reg.ReadString("Flags"), "4");
    // A doubled backslash between the key and the section would name a different, wrongly nested
    // path; it must not exist.
    EXPECT_FALSE(Reg.KeyExists("\\Software\\Pellworth\\Dornwick\\\\Beacon Mill"));
}

// The suffix follows the current screen size as "(WIDTHxHEIGHT)" and changes at once when the
// override changes.
TEST_F(PlacementConversion, TheSuffixNamesTheScreenSize) {
    EXPECT_EQ(PlacementSuffix(), "(1280x1024)");
    Screen->OverrideSize(800, 600);
    EXPECT_EQ(PlacementSuffix(), "(800x600)");
}

} // namespace
