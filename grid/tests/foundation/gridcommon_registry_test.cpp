/*
 * Checks opening registry keys by a path that may name its root, reading string values, creating
 * keys, and what happens with a damaged store. The ScratchConfig fixture supplies the store and
 * the file helpers. Put writes one string value through TRegistry, creating the key if needed.
 */
#include "grid/foundation/GridCommonRegistry.h"
#include "platform/rtl/testing/ScratchConfig.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {

class GridCommonRegistry : public ScratchConfig {
protected:
    static void Put(HKEY Root, const AnsiString& Key, const AnsiString& Name,
                    const AnsiString& Value) {
        TRegistry Registry;
        Registry.SetRootKey(Root);
        ASSERT_TRUE(Registry.OpenKey(Key, true));
        Registry.WriteString(Name, Value);
    }
};

TEST_F(GridCommonRegistry, PathsNameRootAndKey) {
    // The same key holds a different value under each root, which tells which root a path opened.
    Put(HKEY_LOCAL_MACHINE, "\\Software\\X", "Where", "machine");
    Put(HKEY_CURRENT_USER, "\\Software\\X", "Where", "user");

    // A path starting with two backslashes names its root first, matched without case; any other
    // path opens under HKEY_CURRENT_USER.
    auto Machine = OpenRegistryKey("\\\\HKEY_LOCAL_MACHINE\\Software\\X", false);
    ASSERT_NE(Machine, nullptr);
    EXPECT_EQ(Machine->RootKey(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(Machine->ReadString("Where"), "machine");

    auto Lower = OpenRegistryKey("\\\\hkey_local_machine\\Software\\X", false);
    ASSERT_NE(Lower, nullptr);
    EXPECT_EQ(Lower->ReadString("Where"), "machine");

    auto User = OpenRegistryKey("Software\\X", false);
    ASSERT_NE(User, nullptr);
    EXPECT_EQ(User->RootKey(), HKEY_CURRENT_USER);
    EXPECT_EQ(User->ReadString("Where"), "user");

    // A root with no key after it opens, while a missing key opened without create gives null.
    EXPECT_NE(OpenRegistryKey("\\\\HKEY_USERS", false), nullptr); // the root itself
    EXPECT_EQ(OpenRegistryKey("\\\\HKEY_CURRENT_USER\\Software\\Missing", false), nullptr);
}

TEST_F(GridCommonRegistry, UnknownRootIsNamedInTheError) {
    try {
        // Only full root names are known, so an abbreviation throws an ERegistryException that
        // names it.
        OpenRegistryKey("\\\\HKLM\\X", false);
        FAIL() << "no exception";
    } catch (const ERegistryException& E) {
        EXPECT_EQ(E.Message, "Unknown registry key HKLM");
    }
}

TEST_F(GridCommonRegistry, CreateMakesTheKeyAndWritesThrough) {
    auto Made = OpenRegistryKey("\\\\HKEY_CURRENT_USER\\Software\\Grid\\State", true);
    ASSERT_NE(Made, nullptr);
    Made->WriteString("Layout", "wide");
    // The key is released before GetRegStrValue reads, which shows the value is already stored. A
    // missing value or a missing key reads as empty.
    Made.reset();
    EXPECT_EQ(GetRegStrValue(HKEY_CURRENT_USER, "\\Software\\Grid\\State", "Layout"), "wide");
    EXPECT_EQ(GetRegStrValue(HKEY_CURRENT_USER, "\\Software\\Grid\\State", "Other"), "");
    EXPECT_EQ(GetRegStrValue(HKEY_CURRENT_USER, "\\Software\\None", "Layout"), "");
    EXPECT_EQ(GetCompilerVersion(), "C4");
}

TEST_F(GridCommonRegistry, ADamagedStoreIsAKeyThatCannotBeOpened) {
    Put(HKEY_CURRENT_USER, "\\Software\\Grid\\State", "Layout", "wide");
    const AnsiString StoreFile = File("HKEY_CURRENT_USER.reg");
    // An unclosed quote and an unclosed section header are appended to the store file. Opening,
    // creating and reading then all fail without throwing, and the file is left as it was. The
    // damage is reported on stderr with the file name and line.
    const AnsiString Damaged = ReadFile(StoreFile) + "\"Orphan\"=\"value\n[Software\n";
    WriteFile(StoreFile, Damaged);

    testing::internal::CaptureStderr();
    const bool Opened = OpenRegistryKey("Software\\Grid\\State", false) != nullptr;
    const bool Created = OpenRegistryKey("\\\\HKEY_CURRENT_USER\\Software\\New", true) != nullptr;
    const AnsiString Read = GetRegStrValue(HKEY_CURRENT_USER, "\\Software\\Grid\\State", "Layout");
    const std::string Said = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(Opened);
    EXPECT_FALSE(Created);
    EXPECT_EQ(Read, "");
    EXPECT_EQ(ReadFile(StoreFile), Damaged);
    const std::string Damage = "Registry file " + StoreFile + " is damaged at line ";
    EXPECT_NE(Said.find(Damage), std::string::npos) << Said;
}

} // namespace
