/*
 * Checks the free Ini* functions that read and write named values through whatever object they are
 * handed: a registry-backed TRegIniFile, a TIniFile on a file, or any other object, including a
 * null pointer. Kinds builds a fresh store object for each call, so every value must make a full
 * round trip through the store itself. The IniLineText tests cover StrToIniStr and IniStrToStr,
 * which turn line breaks into a backslash-n pair and back.
 */
#include "formstore/StorageDispatch.h"

#include "platform/rtl/testing/ScratchConfig.h"

#include "platform/registry/IniFiles.h"
#include "platform/registry/RegIniFile.h"
#include "platform/rtl/StringList.h"

#include <functional>
#include <memory>

using namespace formstore;

namespace {

// Registry path under which the registry kind keeps its sections; the tests that open TRegistry
// directly use the same path plus \Sec, so they see what the Ini* calls wrote.
const AnsiString Key = "Software\\Pellworth\\Tests";

// Fixture built on ScratchConfig, which supplies File and Folder; the damaged-store test
// overwrites every file in Folder.
class StorageDispatch : public ScratchConfig {
protected:
    // Each kind of storage object, made afresh so every read goes to the store.
    std::vector<std::pair<const char*, std::function<std::unique_ptr<TObject>()>>> Kinds() {
        return {
            {"registry", [] { return std::make_unique<TRegIniFile>(Key); }},
            {"ini file", [this] { return std::make_unique<TIniFile>(File("tests.ini")); }},
        };
    }
};

TEST_F(StorageDispatch, QuotedTextsReadBackUnchangedInEitherStore) {
    // Covers texts made only of quote marks, unbalanced quotes, the empty text, blanks at either
    // end and a multi-byte sequence; each must come back byte for byte from both kinds.
    const AnsiString Values[] = {"\"quoted\"", "'single'", "\"", "plain", "\"half", "",
                                 " lead", "trail ", "\tboth\t", " ", " \xF0\x9F\x98\x80 "};
    for (auto& [Kind, Make] : Kinds())
        for (const AnsiString& Value : Values) {
            IniWriteString(Make().get(), "Sec", "Name", Value);
            EXPECT_EQ(IniReadString(Make().get(), "Sec", "Name", "default"), Value)
                << Kind << ": " << Value;
        }
    // The registry keeps the text as it is, with no wrapping quotes.
    TRegIniFile Reg(Key);
    IniWriteString(&Reg, "Sec", "Name", "\"quoted\"");
    // Reads back with the object's own ReadString rather than IniReadString, so the stored value
    // itself is checked.
    EXPECT_EQ(Reg.ReadString("Sec", "Name", ""), "\"quoted\"");
}

TEST_F(StorageDispatch, NumbersAndBooleansAreDecimalText) {
    for (auto& [Kind, Make] : Kinds()) {
        // Integers and booleans are stored as text, so reading them back as strings shows the
        // exact form: -42 as "-42" and true as "1".
        IniWriteInteger(Make().get(), "Sec", "Int", -42);
        IniWriteBool(Make().get(), "Sec", "Yes", true);
        IniWriteString(Make().get(), "Sec", "Bad", "12abc");
        IniWriteString(Make().get(), "Sec", "Two", "2");
        EXPECT_EQ(IniReadString(Make().get(), "Sec", "Int", ""), "-42") << Kind;
        EXPECT_EQ(IniReadString(Make().get(), "Sec", "Yes", ""), "1") << Kind;
        EXPECT_EQ(IniReadInteger(Make().get(), "Sec", "Int", 7), -42) << Kind;
        // "12abc" is not a whole number, so the integer read falls back to the default 7 instead
        // of taking the leading digits; a missing name also gives 7.
        EXPECT_EQ(IniReadInteger(Make().get(), "Sec", "Bad", 7), 7) << Kind;
        EXPECT_EQ(IniReadInteger(Make().get(), "Sec", "Missing", 7), 7) << Kind;
        // A stored "2" reads as true; only the missing name falls back to the default.
        EXPECT_TRUE(IniReadBool(Make().get(), "Sec", "Two", false)) << Kind;
        EXPECT_TRUE(IniReadBool(Make().get(), "Sec", "Missing", true)) << Kind;
    }
}

TEST_F(StorageDispatch, ARegistryValueOfAnotherTypeRaisesAndCanBeOverwritten) {
    {
        // TRegistry writes an integer and a binary value directly, so the key holds data that is
        // not text; the block ends Reg's scope before TRegIniFile opens the same key.
        TRegistry Reg;
        ASSERT_TRUE(Reg.OpenKey(Key + "\\Sec", true));
        Reg.WriteInteger("Flags", 3);
        const char Bytes[] = {1, 2};
        Reg.WriteBinaryData("NormPos", Bytes, sizeof Bytes);
    }
    TRegIniFile Ini(Key);
    // Runs a read and returns the ERegistryException message, or "no error" when nothing is
    // raised, so each assertion can compare the exact wording.
    const auto MessageOf = [](const std::function<void()>& Read) {
        try {
            Read();
        } catch (const ERegistryException& E) {
            return E.Message;
        }
        return AnsiString("no error");
    };
    EXPECT_EQ(MessageOf([&] { IniReadString(&Ini, "Sec", "NormPos", "none"); }),
              "Invalid data type for 'NormPos'");
    EXPECT_EQ(MessageOf([&] { IniReadInteger(&Ini, "Sec", "Flags", 9); }),
              "Invalid data type for 'Flags'");
    // Writing over the integer value succeeds; the TRegistry check that follows shows the value is
    // now stored as a string, so IniWriteInteger writes text even where an integer was.
    IniWriteInteger(&Ini, "Sec", "Flags", 5);
    EXPECT_EQ(IniReadInteger(&Ini, "Sec", "Flags", 9), 5);
    TRegistry Check;
    ASSERT_TRUE(Check.OpenKey(Key + "\\Sec", false));
    EXPECT_EQ(Check.GetDataType("Flags"), rdString);
}

TEST_F(StorageDispatch, ADamagedStoreStillRaises) {
    TRegIniFile Reg(Key);
    IniWriteString(&Reg, "Sec", "Name", "x");
    // Every file in the fixture folder is replaced by plain text; the read must raise
    // ERegistryException instead of returning the default.
    for (const auto& Entry : std::filesystem::directory_iterator(Folder))
        WriteFile(Entry.path().string(), "not a registry file\n");
    EXPECT_THROW(IniReadString(&Reg, "Sec", "Name", ""), ERegistryException);
}

TEST_F(StorageDispatch, SectionsAreListedAndErasedInEitherStore) {
    for (auto& [Kind, Make] : Kinds()) {
        IniWriteString(Make().get(), "One", "A", "1");
        IniWriteString(Make().get(), "Two", "B", "2");
        IniWriteString(Make().get(), "Two", "C", "3");
        // Deleting B must leave C in the same section untouched.
        IniDeleteKey(Make().get(), "Two", "B");
        EXPECT_EQ(IniReadString(Make().get(), "Two", "B", "gone"), "gone") << Kind;
        EXPECT_EQ(IniReadString(Make().get(), "Two", "C", ""), "3") << Kind;
        IniEraseSection(Make().get(), "One");
        TStringList Sections;
        // After One is erased, the list holds exactly one section, Two, at index 0.
        IniReadSections(Make().get(), &Sections);
        EXPECT_EQ(Sections.Count(), 1) << Kind;
        EXPECT_EQ(Sections.IndexOf("Two"), 0) << Kind;
    }
}

// Neither a TStringList nor a null pointer is a store: reads give the default, and writes change
// nothing, as the Count check shows.
TEST_F(StorageDispatch, OtherObjectsReadDefaultsAndIgnoreWrites) {
    TStringList NotAStore;
    IniWriteString(&NotAStore, "Sec", "Name", "x");
    EXPECT_EQ(IniReadString(&NotAStore, "Sec", "Name", "d"), "d");
    EXPECT_EQ(IniReadInteger(nullptr, "Sec", "Name", 4), 4);
    EXPECT_EQ(NotAStore.Count(), 0);
}

// StrToIniStr turns each line break into backslash and n, whether it is CR LF, LF CR, a lone LF or
// a lone CR; the text stops at an embedded NUL, so "ab\0cd" gives "ab".
TEST(IniLineText, LineBreaksBecomeBackslashN) {
    struct Case {
        AnsiString Text;
        AnsiString Line;
    } cases[] = {
        {"a\r\nb", "a\\nb"},
        {"a\n\rb", "a\\nb"},
        {"a\nb\rc", "a\\nb\\nc"},
        {"a\r\n\r\nb", "a\\n\\nb"},
        {AnsiString("ab\0cd", 5), "ab"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToIniStr(c.Text), c.Line) << c.Text;
    // IniStrToStr turns backslash-n into CR LF and leaves other backslash pairs, such as
    // backslash-x, as they are.
    EXPECT_EQ(IniStrToStr("a\\nb\\x"), "a\r\nb\\x");
    EXPECT_EQ(IniStrToStr(StrToIniStr("one\r\ntwo")), "one\r\ntwo");
}

// An input of 4097 characters raises Exception in either direction; the rethrow lets EXPECT_THROW
// see the type after the "Line too long" message has been checked.
TEST(IniLineText, LongTextsRaiseAndConversionHasNoFixedBuffer) {
    EXPECT_THROW(
        try { StrToIniStr(AnsiString(4097, 'x')); } catch (const Exception& E) {
            EXPECT_EQ(E.Message, "Line too long");
            throw;
        },
        Exception);
    EXPECT_THROW(IniStrToStr(AnsiString(4097, 'x')), Exception);
    // 4096 line breaks double in length and still convert whole.
    EXPECT_EQ(StrToIniStr(AnsiString(4096, '\n')).size(), 8192u);
}

} // namespace
