/*
 * Checks TIniFile end to end against files in a scratch folder. Values written by one object are
 * read back by a fresh one, and the exact file text is compared. Edits must keep hand-written
 * lines, and writes whose names or values would break the file's layout must be refused. The suite
 * also covers symbolic links, permissions, batching with BeginUpdate and EndUpdate, the size
 * limit, and writers in two processes. Python's configparser reads the same files as an
 * independent check on what TIniFile writes, above all the text of floating-point numbers under
 * any decimal separator.
 */
#include "platform/registry/IniFiles.h"

#include "platform/registry/testing/ConfigParserRead.h"
#include "platform/rtl/testing/CommandOutput.h"
#include "platform/rtl/testing/ScratchConfig.h"
#include "platform/rtl/testing/StringsLines.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"

#include <gmock/gmock.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <sys/stat.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_support::CommandOutput;
using testing_support::ConfigParserRead;

namespace {

// ScratchConfig supplies the folder and the File, Folder, ReadFile, WriteFile and InChildren
// helpers; the fixture adds nothing to it.
class IniFileTest : public ScratchConfig {};

// The first object lives in its own block, so it is destroyed before the reader below is made.
TEST_F(IniFileTest, ValuesComeBackFromAFreshObjectAsTheFrameworkReadsThem) {
    {
        TIniFile ini("app.ini");
        // The test expects a bare file name to be placed in the scratch folder.
        EXPECT_EQ(ini.Path(), File("app.ini"));
        ini.WriteString("Main", "Caption", "Beacon Mill");
        ini.WriteString("Main", "Quoted", "\"  padded  \"");
        ini.WriteString("Main", "Single", "'x'");
        ini.WriteInteger("Main", "Count", -12);
        ini.WriteBool("Main", "Visible", true);
        ini.WriteFloat("Main", "Ratio", 2.5);
        ini.WriteString("Other", "Caption", "second");
    }
    TIniFile ini("app.ini");
    EXPECT_EQ(ini.ReadString("MAIN", "caption", ""), "Beacon Mill");
    // Quotes around a value are dropped on reading but kept in the file (see the expected text),
    // and the blanks inside them survive.
    EXPECT_EQ(ini.ReadString("Main", "Quoted", ""), "  padded  ");
    EXPECT_EQ(ini.ReadString("Main", "Single", ""), "x");
    EXPECT_EQ(ini.ReadInteger("Main", "Count", 0), -12);
    EXPECT_TRUE(ini.ReadBool("Main", "Visible", false));
    EXPECT_EQ(ini.ReadFloat("Main", "Ratio", 0), 2.5);
    EXPECT_EQ(ini.ReadString("Other", "Caption", ""), "second");
    // A bool is written as 1, the float with '.', and each later section is preceded by one blank
    // line.
    EXPECT_EQ(ReadFile(File("app.ini")),
              "[Main]\nCaption=Beacon Mill\nQuoted=\"  padded  \"\nSingle='x'\nCount=-12\n"
              "Visible=1\nRatio=2.5\n\n[Other]\nCaption=second\n");

    // The file is replaced behind the object made above, and the reads below expect to see the new
    // contents. "0x1F" reads as 31 and "$10" as hex 16; "12a" is not a whole number, so it gives
    // the default 7, as a missing ident does.
    WriteFile(File("app.ini"), "[N]\nhex=0x1F\ndollar=$10\nbad=12a\nfloat=x\n");
    const struct {
        const char* Ident;
        int Expected;
    } numbers[] = {{"hex", 31}, {"dollar", 16}, {"bad", 7}, {"missing", 7}};
    for (const auto& n : numbers)
        EXPECT_EQ(ini.ReadInteger("N", n.Ident, 7), n.Expected) << n.Ident;
    // "x" is no number, so the default 1.5 comes back.
    EXPECT_EQ(ini.ReadFloat("N", "float", 1.5), 1.5);
    EXPECT_FALSE(ini.ReadBool("N", "missing", false));
}

TEST_F(IniFileTest, EditsKeepEveryOtherLineOfTheFile) {
    const AnsiString path = File("kept.ini");
    // The file has CRLF line ends, lines before any section, a padded key, a line without '=', and
    // a second section spelled [main].
    WriteFile(path, "; written by hand\r\nstray line\r\n[Main]\r\n  Left = 10 \r\n; note\r\n"
                    "junk without equals\r\n\r\n[Old]\r\nA=1\r\n\r\n[main]\r\nLeft=99\r\n");
    TIniFile ini(path);
    // Blanks around the name and the value are dropped, and of the two [Main] sections only the
    // first is read.
    EXPECT_EQ(ini.ReadString("main", "LEFT", ""), "10"); // the first section wins
    ini.WriteString("Main", "left", "20");
    ini.WriteString("Main", "Top", "5");
    ini.WriteString("New", "X", "1");
    ini.EraseSection("Old");
    // The changed key is rewritten in place under its first spelling, without its padding. Top
    // goes after the section's last line but before its trailing blank line. [Old] goes with its
    // blank line, and the new section follows with the file's CRLF ends.
    EXPECT_EQ(ReadFile(path),
              "; written by hand\r\nstray line\r\n[Main]\r\nLeft=20\r\n; note\r\n"
              "junk without equals\r\nTop=5\r\n\r\n[main]\r\nLeft=99\r\n\r\n[New]\r\nX=1\r\n");

    TStringList list;
    // The duplicate [main] is listed once, under the first spelling.
    ini.ReadSections(&list);
    EXPECT_THAT(Lines(list), ElementsAre("Main", "New"));
    // Only the first section's values appear, so the duplicate Left=99 does not.
    ini.ReadSectionValues("MAIN", &list);
    EXPECT_THAT(Lines(list), ElementsAre("Left=20", "Top=5"));
    EXPECT_TRUE(ini.ValueExists("Main", "TOP"));
    EXPECT_FALSE(ini.ValueExists("Main", "Width"));

    // Deleting a key takes every copy, so no duplicate shows through afterwards.
    ini.DeleteKey("Main", "Left");
    // The default comes back, so the Left=99 in the duplicate section went as well.
    EXPECT_EQ(ini.ReadString("Main", "Left", "gone"), "gone");
    ini.DeleteKey("Main", "Top");
    EXPECT_FALSE(ini.SectionExists("Main")); // a section with no values counts as absent
    EXPECT_TRUE(ini.SectionExists("New"));
}

TEST_F(IniFileTest, WritesThatWouldBreakTheFileAreRefused) {
    TIniFile ini("safe.ini");
    ini.WriteString("S", "Kept", "1");
    const AnsiString before = ReadFile(File("safe.ini"));
    const struct {
        const char *Section, *Ident, *Value;
    } cases[] = {
        {"S", "Key", "line\n[Injected]\nA=1"},
        {"S", "Key", "cr\r"},
        {"S", "A=B", "1"},
        {"S", "Two\nLines", "1"},
        {"Bad]Name", "Key", "1"},
        {"Bad\nName", "Key", "1"},
        {"S", "[Header]", "1"},
        {"S", " ;comment", "1"},
        {"S", "", "1"},
        {"S", " \t", "1"},
        {"", "Key", "1"},
        {"  ", "Key", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ident);
        try {
            ini.WriteString(c.Section, c.Ident, c.Value);
            ADD_FAILURE() << "the write must be refused";
        } catch (const EIniFileException& error) {
            // Each refusal raises EIniFileException naming the file, and the file stays byte for
            // byte as before.
            EXPECT_THAT(error.Message, HasSubstr(File("safe.ini")));
        }
    }
    EXPECT_EQ(ReadFile(File("safe.ini")), before);
}

TEST_F(IniFileTest, ReplacesTheFileSafely) {
    // The link stays a link and its target gets the change; the mode is kept.
    const AnsiString target = File("real.ini");
    WriteFile(target, "[S]\nA=1\n");
    chmod(target.c_str(), 0640);
    std::filesystem::create_symlink(target, File("link.ini"));
    // The write goes through link.ini; the link must survive, and real.ini must get the new line
    // and keep mode 0640.
    TIniFile(File("link.ini")).WriteString("S", "B", "2");
    EXPECT_TRUE(std::filesystem::is_symlink(File("link.ini")));
    EXPECT_EQ(ReadFile(target), "[S]\nA=1\nB=2\n");
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // A folder that cannot be written to raises, naming the file.
    TIniFile missing(Folder + "/no/such/folder/x.ini");
    // Reading through a missing folder gives the default without raising; only the write below
    // fails.
    EXPECT_EQ(missing.ReadString("S", "A", "default"), "default");
    try {
        missing.WriteString("S", "A", "1");
        ADD_FAILURE() << "the write must raise";
    } catch (const EIniFileException& error) {
        EXPECT_THAT(error.Message, HasSubstr(Folder + "/no/such/folder/x.ini"));
    }
}

// Turns the "name=value" text into the "name|value" form ConfigParserRead prints. Example: "a=b"
// becomes "a|b", which with the prefix "Main|" gives the expected line.
AnsiString ReplaceEquals(AnsiString Text) {
    for (char& C : Text)
        if (C == '=') C = '|';
    return Text;
}

// The values of a section as Python's float() reads them from the file,
// one repr a line, in the file's order.
std::string ConfigParserFloats(const AnsiString& Path, const AnsiString& Section) {
    // Without an optionxform line, configparser lowercases names, which does not matter here
    // because only the values are printed; 2>&1 brings Python's error text into the compared
    // output.
    const std::string Command =
        "python3 -c \"import configparser, sys\n"
        "c = configparser.ConfigParser(delimiters=('=',), interpolation=None)\n"
        "c.read(sys.argv[1], encoding='utf-8')\n"
        "for v in c[sys.argv[2]].values(): print(repr(float(v)))\n\" '" +
        Path + "' '" + Section + "' 2>&1";
    return CommandOutput(Command);
}

TEST_F(IniFileTest, NamesWithBlanksAroundThemAreOneEntryWithTheirTrimmedNames) {
    {
        TIniFile ini("names.ini");
        // " Main ", "Main" and "\tMain" are one section, and " Caption " is Caption, so the third
        // write replaces the first two and the file holds the trimmed names only.
        ini.WriteString(" Main ", " Caption ", "first");
        ini.WriteString(" Main ", " Caption ", "second");
        ini.WriteString("Main", "Caption", "third");
        ini.WriteString("\tMain", "Other", "x");
        // UTF-8 names and values are written as bytes, and configparser, reading the file as
        // UTF-8, must get the same text.
        ini.WriteString("Main", " Gr\xC3\xB6\xC3\x9F\x65", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    }
    TIniFile ini("names.ini");
    EXPECT_EQ(ini.ReadString(" Main ", " Caption ", ""), "third");
    EXPECT_EQ(ini.ReadString("Main", "Other", ""), "x");
    const AnsiString Utf8 = "Gr\xC3\xB6\xC3\x9F\x65=\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(ReadFile(File("names.ini")), "[Main]\nCaption=third\nOther=x\n" + Utf8 + "\n");
    EXPECT_EQ(ConfigParserRead(File("names.ini")),
              "Main|Caption|third\nMain|Other|x\nMain|" + ReplaceEquals(Utf8) + "\n");
    // Padded names reach the same entries, and with its only section erased the file is left
    // empty.
    ini.DeleteKey("Main ", " Other");
    ini.EraseSection(" Main");
    EXPECT_EQ(ReadFile(File("names.ini")), "");
}

TEST_F(IniFileTest, WritesBetweenBeginAndEndUpdateReachTheFileAtTheEnd) {
    const AnsiString path = File("batch.ini");
    WriteFile(path, "; kept\n[Other]\nA=1\n");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    TIniFile ini("batch.ini");
    // The nesting is two deep, so only the second EndUpdate writes.
    ini.BeginUpdate();
    ini.BeginUpdate();
    for (int i = 0; i < 100; ++i)
        ini.WriteInteger("Lines", "Item" + std::to_string(i), i);
    ini.EraseSection("Other");
    ini.EndUpdate();
    // Another object of the process reads what is gathered; the file waits.
    EXPECT_EQ(TIniFile("batch.ini").ReadInteger("Lines", "Item99", -1), 99);
    EXPECT_EQ(ReadFile(path), "; kept\n[Other]\nA=1\n");
    ini.EndUpdate();
    const std::string python = ConfigParserRead(path);
    EXPECT_EQ(python.find("Other|"), std::string::npos) << python;
    EXPECT_NE(python.find("Lines|Item0|0\nLines|Item1|1\n"), std::string::npos) << python;
    EXPECT_NE(python.find("Lines|Item99|99\n"), std::string::npos) << python;
    // A position of 0 from rfind(..., 0) means the file still starts with the hand-written
    // comment.
    EXPECT_EQ(ReadFile(path).rfind("; kept\n", 0), 0u) << ReadFile(path);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // A new inode shows the file was replaced by a new file, not rewritten in place.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(TIniFile("batch.ini").ReadInteger("Lines", "Item42", -1), 42);
}

// A value that would make the file larger than it can be read back with is
// refused by the file's name, at once or at the end of a batch, and the
// file and its values stay as they were.
TEST_F(IniFileTest, AWriteTheFileCouldNotBeReadBackWithIsRefused) {
    TIniFile ini("big.ini");
    ini.WriteString("S", "Kept", "1");
    const AnsiString before = ReadFile(File("big.ini"));
    // 16u << 20 is 16,777,216 bytes; the test expects a file holding it to exceed what can be read
    // back.
    const AnsiString tooLarge(16u << 20, 'x');
    // The first pass refuses a single write; the second refuses the same write inside a batch.
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "single write");
        try {
            if (batch) ini.BeginUpdate();
            ini.WriteString("S", "Huge", tooLarge);
            if (batch) ini.EndUpdate();
            ADD_FAILURE() << "the write must be refused";
        } catch (const EIniFileException& error) {
            EXPECT_THAT(error.Message, HasSubstr(File("big.ini")));
        }
        // Both the file and the object's values must be unchanged: Kept still reads 1, and Huge
        // reads as missing.
        EXPECT_TRUE(ReadFile(File("big.ini")) == before);
        EXPECT_EQ(ini.ReadString("S", "Kept", ""), "1");
        EXPECT_EQ(ini.ReadString("S", "Huge", "none"), "none");
    }
}

// Each of the two children writes 40 values, each through a fresh object. All 80 must be in the
// file at the end, so no write may be lost to the other process rewriting the file.
TEST_F(IniFileTest, WritersInTwoProcessesKeepEachOthersValues) {
    constexpr int PerChild = 40;
    InChildren(2, [](int child) {
        for (int i = 0; i < PerChild; ++i)
            TIniFile("shared.ini").WriteInteger("S" + std::to_string(child), std::to_string(i), i);
    });
    TIniFile ini("shared.ini");
    TStringList names;
    for (const char* section : {"S0", "S1"}) {
        ini.ReadSection(section, &names);
        EXPECT_EQ(names.Count(), PerChild) << section;
    }
}

TEST_F(IniFileTest, BatchesInTwoProcessesKeepEachOthersValues) {
    // 20 batches of 5 per child means 100 idents in each of S0 and S1.
    constexpr int Batches = 20, PerBatch = 5;
    InChildren(2, [](int child) {
        for (int batch = 0; batch < Batches; ++batch) {
            TIniFile ini("shared.ini");
            ini.BeginUpdate();
            for (int i = 0; i < PerBatch; ++i)
                ini.WriteInteger("S" + std::to_string(child), std::to_string(batch * PerBatch + i), i);
            ini.EndUpdate();
        }
    });
    TIniFile ini("shared.ini");
    TStringList names;
    for (const char* section : {"S0", "S1"}) {
        ini.ReadSection(section, &names);
        EXPECT_EQ(names.Count(), Batches * PerBatch) << section;
    }
}


// Every value written under one decimal separator reads back as itself under
// the other, bit for bit, the ends of each type included; what the file
// holds under '.' is what Python reads as the same double.
TEST_F(IniFileTest, ValuesAtTheEndsReadBackUnderTheOtherDecimalSeparator) {
    // The values include the extremes, the smallest subnormal, DBL_MIN, both zeros, values needing
    // 17 digits (1/3, 0.1 + 0.2) and both infinities. Bit patterns are compared below, so -0.0 is
    // told apart from 0.0, which == would not do.
    const double floats[] = {DBL_MAX, -DBL_MAX, 4.9406564584124654e-324, -4.9406564584124654e-324,
                             DBL_MIN, -0.0, 0.0, 1.0 / 3, 0.1 + 0.2, 2.5, -1e300,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    const int integers[] = {INT_MIN, INT_MAX, -32768, 0};
    // The texts include an empty text, an embedded zero byte, 1 MiB plus one byte, a leading
    // quote, "1,5" (which looks like a number under ','), and a UTF-8 letter.
    const AnsiString texts[] = {"", AnsiString("a\0b", 3), AnsiString(1 << 20, 'x') + "y",
                                "'x", "1,5", "\xC3\xA9"};
    // Each pass writes under the first separator and reads under the second, one pass for each
    // order.
    for (const char* separators : {".,", ",."}) {
        SCOPED_TRACE(separators);
        const AnsiString name = std::string("ends") + (separators[0] == '.' ? "dot" : "comma") + ".ini";
        // FormatSettings is global, so it is restored by ResetFormatSettings at the end of the
        // test.
        FormatSettings().DecimalSeparator = separators[0];
        {
            TIniFile ini(name);
            ini.BeginUpdate();
            for (std::size_t i = 0; i < std::size(floats); ++i)
                ini.WriteFloat("F", "f" + std::to_string(i), floats[i]);
            for (std::size_t i = 0; i < std::size(integers); ++i)
                ini.WriteInteger("I", "i" + std::to_string(i), integers[i]);
            for (std::size_t i = 0; i < std::size(texts); ++i)
                ini.WriteString("T", "t" + std::to_string(i), texts[i]);
            ini.EndUpdate();
        }
        FormatSettings().DecimalSeparator = separators[1];
        TIniFile ini(name);
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            const double back = ini.ReadFloat("F", "f" + std::to_string(i), 42);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(floats[i]))
                << floats[i] << " read back as " << back << " from "
                << ini.ReadString("F", "f" + std::to_string(i), "");
        }
        // A missing value returns the default itself, here NaN.
        EXPECT_TRUE(std::isnan(ini.ReadFloat("N", "missing", NAN)));
        // Older files hold the largest double with 15 digits, past itself.
        ini.WriteString("Old", "Max", std::string("-1") + separators[0] + "79769313486232E308");
        EXPECT_EQ(ini.ReadFloat("Old", "Max", 42), -DBL_MAX);
        ini.WriteString("Old", "Past", std::string("1") + separators[0] + "79769313486233E308");
        EXPECT_EQ(ini.ReadFloat("Old", "Past", 42), 42);
        for (std::size_t i = 0; i < std::size(integers); ++i)
            EXPECT_EQ(ini.ReadInteger("I", "i" + std::to_string(i), 42), integers[i]);
        for (std::size_t i = 0; i < std::size(texts); ++i)
            EXPECT_TRUE(ini.ReadString("T", "t" + std::to_string(i), "?") == texts[i]) << i;
        // Python's float() does not accept ',', so only the '.' file is checked against it.
        if (separators[0] != '.') continue;
        const std::string python = ConfigParserFloats(File(name), "F");
        std::size_t at = 0;
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            const std::size_t end = python.find('\n', at);
            const std::string read = python.substr(at, end - at);
            double value = 42;
            // If a line cannot be parsed, value stays 42, so the comparison fails and prints what
            // Python gave.
            std::from_chars(read.data(), read.data() + read.size(), value);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(floats[i]))
                << floats[i] << ": Python read " << read;
            at = end == std::string::npos ? end : end + 1;
        }
    }
    ResetFormatSettings();
}

// Numbers written under a decimal separator that is neither '.' nor ',' are
// still there once the separator changes, and Python reads them as well.
TEST_F(IniFileTest, ValuesWrittenUnderAnUncommonDecimalSeparatorReadBackUnderAnyOther) {
    // '/' and a blank are separators that neither Python nor the other reads use.
    const double floats[] = {0.5, -1.0 / 3, DBL_MAX, -2.5e-300, 4.9406564584124654e-324};
    for (const char written : {'/', ' '}) {
        SCOPED_TRACE(std::string("written with '") + written + "'");
        FormatSettings().DecimalSeparator = written;
        {
            TIniFile ini("uncommon.ini");
            for (std::size_t i = 0; i < std::size(floats); ++i)
                ini.WriteFloat("F", "f" + std::to_string(i), floats[i]);
        }
        // The file written under the uncommon separator is read under '.', under ',' and under
        // that separator itself, and each read must give back the same bits.
        for (const char read : {'.', ',', written}) {
            FormatSettings().DecimalSeparator = read;
            TIniFile ini("uncommon.ini");
            for (std::size_t i = 0; i < std::size(floats); ++i) {
                const double back = ini.ReadFloat("F", "f" + std::to_string(i), 42);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(back),
                          std::bit_cast<std::uint64_t>(floats[i]))
                    << "read with '" << read << "' from "
                    << ini.ReadString("F", "f" + std::to_string(i), "");
            }
        }
        // Python must parse every value, so the file has to hold each number in a form float()
        // accepts.
        const std::string python = ConfigParserFloats(File("uncommon.ini"), "F");
        std::size_t at = 0;
        for (const double value : floats) {
            const std::size_t end = python.find('\n', at);
            const std::string line = python.substr(at, end - at);
            double got = 42;
            std::from_chars(line.data(), line.data() + line.size(), got);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(value))
                << "Python read " << line;
            at = end == std::string::npos ? end : end + 1;
        }
    }
    // The global separator is restored for the tests that follow.
    ResetFormatSettings();
}

} // namespace
