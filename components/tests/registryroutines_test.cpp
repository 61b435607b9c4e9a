/*
 * Tests the registry read and write helpers against a registry kept in a scratch configuration
 * folder. A read returns the stored value only when its type matches, and otherwise the caller's
 * default. It writes that default only when the last argument is true and nothing of another type
 * already sits under the name. Plain writes swallow failures, but the default write made by a read
 * lets ERegistryException through. A store file damaged after the key was opened reads as all
 * defaults, is reported once on stderr, and is left unchanged.
 */
#include "components/RegistryRoutines.h"

#include "platform/rtl/testing/CapturedStderr.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/testing/ScratchConfig.h"

#include <gtest/gtest.h>


namespace {

using components::ReadRegistryInteger;
using components::ReadRegistryString;
using components::WriteRegistryInteger;
using components::WriteRegistryString;

// A registry in a scratch configuration folder, opened on one key.
class RegistryRoutinesTest : public ScratchConfig {
protected:
    // The base SetUp runs first so the scratch folder exists before the key is opened with create
    // set to true; if the open fails the test stops here.
    void SetUp() override {
        ScratchConfig::SetUp();
        ASSERT_TRUE(Reg.OpenKey("Software\\Pellworth\\Grid", true));
    }
    // Counts the values under the open key by listing their names, which shows whether a helper
    // added a value it should not have.
    int ValueCount() {
        TStringList names;
        Reg.GetValueNames(&names);
        return names.Count();
    }

    TRegistry Reg;
};

TEST_F(RegistryRoutinesTest, StoredValuesAreReadAndOthersGiveTheDefault) {
    Reg.WriteString("ColumnWidths", "64,120,30");
    Reg.WriteInteger("ColumnCount", 3);
    EXPECT_EQ(ReadRegistryString(Reg, "ColumnWidths", "", false), "64,120,30");
    EXPECT_EQ(ReadRegistryInteger(Reg, "ColumnCount", 0, false), 3);

    // A value of the other type gives the default and is left as it was, even
    // when the default is to be written.
    EXPECT_EQ(ReadRegistryString(Reg, "ColumnCount", "dflt", true), "dflt");
    EXPECT_EQ(ReadRegistryInteger(Reg, "ColumnWidths", 7, true), 7);
    // The integer is still an integer and still 3, so asking for the default to be written did not
    // replace a value of the wrong type.
    EXPECT_EQ(Reg.GetDataType("ColumnCount"), rdInteger);
    EXPECT_EQ(Reg.ReadInteger("ColumnCount"), 3);
    EXPECT_EQ(Reg.ReadString("ColumnWidths"), "64,120,30");

    // Binary data is neither text nor a number.
    const char Bytes[] = {1, 2, 3};
    Reg.WriteBinaryData("Binary", Bytes, 3);
    EXPECT_EQ(ReadRegistryString(Reg, "Binary", "dflt", true), "dflt");
    EXPECT_EQ(ReadRegistryInteger(Reg, "Binary", 7, true), 7);
    EXPECT_EQ(Reg.GetDataType("Binary"), rdBinary);
    // Three values are ColumnWidths, ColumnCount and Binary: none of the four mismatched reads
    // added a value.
    EXPECT_EQ(ValueCount(), 3);
}

TEST_F(RegistryRoutinesTest, AMissingValueIsWrittenOnlyWhenAsked) {
    EXPECT_EQ(ReadRegistryString(Reg, "ColumnPositions", "1,2", false), "1,2");
    EXPECT_EQ(ReadRegistryInteger(Reg, "ColumnCount", 5, false), 5);
    // With the write flag false, neither default was stored, so the key stays empty.
    EXPECT_EQ(ValueCount(), 0);

    EXPECT_EQ(ReadRegistryString(Reg, "ColumnPositions", "1,2", true), "1,2");
    EXPECT_EQ(ReadRegistryInteger(Reg, "ColumnCount", 5, true), 5);
    // With the flag true, each missing value is written with the default and the type the helper
    // reads.
    EXPECT_EQ(Reg.GetDataType("ColumnPositions"), rdString);
    EXPECT_EQ(Reg.ReadString("ColumnPositions"), "1,2");
    EXPECT_EQ(Reg.GetDataType("ColumnCount"), rdInteger);
    EXPECT_EQ(Reg.ReadInteger("ColumnCount"), 5);
}

TEST_F(RegistryRoutinesTest, WritesSwallowErrorsButTheDefaultWriteDoesNot) {
    WriteRegistryString(Reg, "ColumnWidths", "80,100");
    WriteRegistryInteger(Reg, "ColumnCount", 2);
    EXPECT_EQ(Reg.ReadString("ColumnWidths"), "80,100");
    EXPECT_EQ(Reg.ReadInteger("ColumnCount"), 2);

    // Reopening the key read-only makes every write fail. The plain writes must swallow this and
    // leave the old values in place.
    ASSERT_TRUE(Reg.OpenKeyReadOnly("\\Software\\Pellworth\\Grid"));
    EXPECT_NO_THROW(WriteRegistryString(Reg, "ColumnWidths", "1"));
    EXPECT_NO_THROW(WriteRegistryInteger(Reg, "ColumnCount", 1));
    EXPECT_EQ(Reg.ReadString("ColumnWidths"), "80,100");
    EXPECT_EQ(Reg.ReadInteger("ColumnCount"), 2);
    // A read of a missing value with no write asked still succeeds on a read-only key. Asking for
    // the default to be written throws.
    EXPECT_EQ(ReadRegistryString(Reg, "Missing", "x", false), "x");
    EXPECT_THROW(ReadRegistryString(Reg, "Missing", "x", true), ERegistryException);
    EXPECT_THROW(ReadRegistryInteger(Reg, "Missing", 1, true), ERegistryException);

    // After CloseKey no key is open, and a plain write still does not throw.
    Reg.CloseKey();
    EXPECT_NO_THROW(WriteRegistryString(Reg, "ColumnWidths", "1"));
}

TEST_F(RegistryRoutinesTest, AStoreDamagedUnderAnOpenKeyReadsAsDefaultsAndIsNotWritten) {
    Reg.WriteInteger("ColumnCount", 3);
    const AnsiString StoreFile = File("HKEY_CURRENT_USER.reg");
    // Appending an unterminated section header to the store file damages it while the key is still
    // open in Reg.
    const AnsiString Damaged = ReadFile(StoreFile) + "[Software\\Pellworth\n";
    WriteFile(StoreFile, Damaged);

    TCapturedStderr Stderr;
    EXPECT_EQ(ReadRegistryString(Reg, "ColumnWidths", "dflt", false), "dflt");
    EXPECT_EQ(ReadRegistryInteger(Reg, "ColumnCount", 7, false), 7);
    // Not even the default is written over the user's other settings.
    EXPECT_EQ(ReadRegistryString(Reg, "ColumnWidths", "dflt", true), "dflt");
    EXPECT_EQ(ReadRegistryInteger(Reg, "ColumnCount", 7, true), 7);
    EXPECT_NO_THROW(WriteRegistryString(Reg, "ColumnWidths", "1"));
    EXPECT_NO_THROW(WriteRegistryInteger(Reg, "ColumnCount", 1));
    // Take is called after all six calls so that every message they print is checked together.
    const std::string Said = Stderr.Take();

    EXPECT_EQ(ReadFile(StoreFile), Damaged);
    const std::string Damage = "Registry file " + StoreFile + " is damaged at line ";
    EXPECT_NE(Said.find(Damage), std::string::npos) << Said;
    // The first and last match are at the same place, so the damage message appears exactly once
    // across all six calls.
    EXPECT_EQ(Said.find(Damage), Said.rfind(Damage)) << Said;
}

} // namespace
