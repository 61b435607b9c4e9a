// The custom grid's CSV and data-packet XML export: golden files, Python's
// own readers getting the cells back, delimiters, the file dialog's choice
// and a failed export leaving the older file in place.
#include "grid/model/Columns.h"
#include "grid/tests/FormTextFixture.h"
#include "grid/model/GxGrid.h"
#include "grid/view/GridReport.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Publish.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Menus.h"
#include "platform/gui/Messages.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/SaveDialog.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/testing/CommandOutput.h"
#include "platform/rtl/testing/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace grid;
namespace fs = std::filesystem;

namespace {

// The golden files and the reader script sit in an "export" folder next to this source, found
// through the path that __FILE__ holds, so the tests need that folder where the source was built
// from.
const fs::path Here = fs::path(__FILE__).parent_path() / "export";

// Reads the whole file in binary mode, so CR LF pairs and any byte come back unchanged; a file
// that cannot be opened gives an empty string, because the failed stream makes the first iterator
// equal the end one.
std::string ReadFile(const fs::path& Path) {
    std::ifstream File(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
}

// Turns each pair of hex digits into one byte: "4142" gives "AB". An empty string gives an empty
// result, and a lone last digit is dropped. std::stoi throws on a pair that is not hex, which ends
// the test with that exception.
std::string Unhex(const std::string& Hex) {
    std::string Bytes;
    for (std::size_t I = 0; I + 1 < Hex.size(); I += 2)
        Bytes += static_cast<char>(std::stoi(Hex.substr(I, 2), nullptr, 16));
    return Bytes;
}

using Rows = std::vector<std::vector<std::string>>;

// The rows Python's csv module or xml.etree reads from the file.
Rows PythonRead(const std::string& Kind, const fs::path& File, const std::string& Delimiter = ",") {
    // The kind ("csv" or "xml"), the file and the delimiter each go to the reader script as one
    // single-quoted shell argument.
    const std::string Command = "python3 '" + (Here / "read_export.py").string() + "' " + Kind +
                                " '" + File.string() + "' '" + Delimiter + "'";
    // The parsing below expects the script's output to hold one row a line, with each field as the
    // hex of its bytes and a tab between fields, so cells holding tabs, line breaks or NUL survive
    // the trip.
    const std::string Out = testing_support::CheckedCommandOutput(Command);
    Rows Result;
    std::size_t Start = 0;
    // Splits the output on '\n'. A final newline adds no empty row, because Start then equals the
    // size. A last line without a newline is still taken. For example "41\t42\n43\n" gives
    // {{"A","B"},{"C"}}.
    while (Start < Out.size()) {
        const std::size_t End = Out.find('\n', Start);
        // When no newline is left, End is npos and substr takes the rest of the output.
        const std::string Line = Out.substr(Start, End - Start);
        std::vector<std::string> Row;
        std::size_t From = 0;
        while (true) {
            const std::size_t Tab = Line.find('\t', From);
            // Adjacent tabs give an empty string, so an empty cell comes back as "". An empty line
            // gives a row of one empty field.
            Row.push_back(Unhex(Line.substr(From, Tab - From)));
            if (Tab == std::string::npos) break;
            From = Tab + 1;
        }
        Result.push_back(Row);
        // npos would overflow End + 1 to zero and restart the scan, so the last line sets Start to
        // the size instead.
        Start = End == std::string::npos ? Out.size() : End + 1;
    }
    return Result;
}

// Each test gets a fresh grid with stored data, plus its own temporary directory. The directory
// name joins the process id and the test name, so concurrent runs and tests never share files, and
// TearDown removes it with everything in it.
class GridExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        // No owner component is given, so the unique_ptr alone destroys the grid after each test.
        Grid = std::make_unique<TgxGrid>(nullptr);
        Grid->SetName("Grid1");
        Grid->SetStoreData(true);
        Dir = fs::temp_directory_path() /
              ("grid-export-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    // Sizes the grid to the headings and the rows, then writes headings and values 1-based:
    // Cells[0][0] goes to column 1, row 1. A row shorter than the headings leaves its remaining
    // cells unset.
    void Fill(const std::vector<std::string>& Headings, const Rows& Cells) {
        Grid->SetGridColCount(static_cast<int>(Headings.size()));
        Grid->SetGridRowCount(static_cast<int>(Cells.size()));
        for (std::size_t C = 0; C < Headings.size(); ++C)
            Grid->GridCols()->Item(static_cast<int>(C) + 1)->SetHeading(Headings[C]);
        for (std::size_t R = 0; R < Cells.size(); ++R)
            for (std::size_t C = 0; C < Cells[R].size(); ++C)
                Grid->SetCellValue(static_cast<int>(C) + 1, static_cast<int>(R) + 1,
                                   Variant(Cells[R][C]));
    }

    // Columns Name, Unit price, 2nd (moved to the front), Hidden (hidden)
    // and Photo (pictures); three rows with quotes, markup and umlauts.
    void FillSmall() {
        // The Photo values are empty; that column is switched to pictures below, and picture
        // columns give no field in either format.
        Fill({"Name", "Unit price", "2nd", "Hidden", "Photo"},
             {{"Bolt \"M6\"", "0.10", "a<b", "h1", ""},
              {"Nut & washer", "1,5", "it's", "h2", ""},
              {"Gr\xC3\xB6\xC3\x9F"
               "e",
               "", "x>y", "h3", ""}});
        // Column 3 ("2nd") is moved to display position 1, so the golden files fix whether the
        // export follows the display order.
        Grid->GridCols()->Item(3)->SetDisplayCol(1);
        // Hides column 4, so the golden files also fix what the export does with a hidden column.
        Grid->GridCols()->Item(4)->SetVisible(false);
        Grid->GridCols()->Item(5)->SetControlType(ctPicture);
    }

    std::unique_ptr<TgxGrid> Grid;
    fs::path Dir;
};

// A byte-for-byte comparison: any change to quoting, separators, line ends, the XML declaration or
// the column order fails it, and the golden files must then be rewritten on purpose.
TEST_F(GridExportTest, SmallGridMatchesTheGoldenFiles) {
    FillSmall();
    Grid->ExportCSV((Dir / "small.csv").string());
    Grid->ExportXML((Dir / "small.xml").string());
    EXPECT_EQ(ReadFile(Dir / "small.csv"), ReadFile(Here / "small.csv"));
    EXPECT_EQ(ReadFile(Dir / "small.xml"), ReadFile(Here / "small.xml"));
}

// The cells hold the characters each format must escape: commas, quotes, CR LF, markup, a tab and
// a lone LF, plus empty cells and cells that are only a quote or only a comma.
TEST_F(GridExportTest, PythonReadsTheSameCellsBack) {
    const Rows Cells = {{"a,b", "say \"hi\"", "two\r\nlines"},
                        {"<tag> & 'q'",
                         "Gr\xC3\xB6\xC3\x9F"
                         "e \xE2\x82\xAC",
                         "tab\there\nlf"},
                        {"", "\"", ","}};
    Fill({"First col", "9lives", "x:y"}, Cells);
    Grid->ExportCSV((Dir / "cells.csv").string());
    Grid->ExportXML((Dir / "cells.xml").string());

    // Both readers give the heading line first, then the data rows in order.
    Rows Expected = {{"First col", "9lives", "x:y"}};
    Expected.insert(Expected.end(), Cells.begin(), Cells.end());
    EXPECT_EQ(PythonRead("csv", Dir / "cells.csv"), Expected);

    // Headings become valid names; the values come back unchanged.
    Expected[0] = {"First_col", "_lives", "x_y"};
    // In XML the headings become attribute names: a blank or colon becomes "_", and so does a
    // leading digit; the values must still match the CSV ones exactly.
    EXPECT_EQ(PythonRead("xml", Dir / "cells.xml"), Expected);
}

// Characters of two, three and four bytes, every separator a reader could
// trip on, and a cell of megabytes come back whole, with the comma, a
// semicolon or a tab between the fields.
TEST_F(GridExportTest, LongAndWideTextsComeBackWhole) {
    // Appends a fixed chunk until the text reaches 3 MiB, so it ends at most one chunk past that.
    // Each chunk holds a quote, both separators, a tab and CR LF, so one cell exercises every
    // escape many times.
    std::string Huge;
    while (Huge.size() < 3 * 1024 * 1024)
        Huge += "\xF0\x9F\x98\x80 \"q\", ;\t\r\nGr\xC3\xB6\xC3\x9F\xE2\x82\xAC ";
    const Rows Cells = {{"\xF0\x9F\x98\x80\xF0\x90\x8D\x88", "\xE2\x82\xAC;\t,", "\xC3\xA9\"\n"},
                        {Huge, "", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"}};
    Fill({"\xF0\x9F\x98\x80 emoji", "\xE2\x82\xAC", "\xC3\xA9t\xC3\xA9"}, Cells);
    Rows Expected = {{"\xF0\x9F\x98\x80 emoji", "\xE2\x82\xAC", "\xC3\xA9t\xC3\xA9"}};
    Expected.insert(Expected.end(), Cells.begin(), Cells.end());
    // Each pair is the delimiter setting the grid takes and the character Python splits on. The
    // setting "#9" stands for the tab, as DelimitersAndEmptyGrids checks.
    for (const auto& [Setting, Read] : {std::pair<const char*, const char*>{",", ","},
                                        {";", ";"},
                                        {"#9", "\t"}}) {
        SCOPED_TRACE(Setting);
        // The same file name is reused, so each export overwrites the previous one.
        Grid->SetExportDelimiter(Setting);
        Grid->ExportCSV((Dir / "wide.csv").string());
        EXPECT_EQ(PythonRead("csv", Dir / "wide.csv", Read), Expected);
    }
    // The emoji and the euro sign are no name characters to XML readers:
    // each becomes one "_".
    Rows Named = Expected;
    Named[0] = {"__emoji", "_", "\xC3\xA9t\xC3\xA9"};
    // An empty encoding leaves the grid's default, which DeclarationFollowsTheOptions shows to be
    // UTF-8 without a declaration.
    for (const char* Encoding : {"", "ISO-8859-1", "US-ASCII"}) {
        SCOPED_TRACE(Encoding);
        Grid->XMLExport()->SetEncoding(Encoding);
        Grid->ExportXML((Dir / "wide.xml").string());
        // This change to Named persists into any later pass, which only works because US-ASCII is
        // the last encoding tried.
        if (std::string(Encoding) == "US-ASCII") Named[0][2] = "_t_";
        EXPECT_EQ(PythonRead("xml", Dir / "wide.xml"), Named);
    }
}

// What a reader gets back of a hostile text: XML 1.0 has no place for most
// control characters, and neither format for bytes that are no UTF-8; each
// becomes the stand-in U+FFFD. CSV carries the rest, NUL included.
std::string BackFrom(const std::string& Text, bool Xml) {
    // The UTF-8 bytes of U+FFFD, as a strict reader puts them in place of a character it cannot
    // take.
    const std::string StandIn = "\xEF\xBF\xBD";
    std::string Result;
    for (unsigned char C : Text) {
        const bool Lost =
            C == 0xFF || (Xml && C < 0x20 && C != '\t' && C != '\n' && C != '\r');
        if (Lost)
            Result += StandIn;
        else
            Result += static_cast<char>(C);
    }
    return Result;
}

// Checks that both exports survive control characters, NUL, every separator, markup, blanks and a
// byte that is no UTF-8, read back by Python's csv module and its XML parser.
TEST_F(GridExportTest, HostileTextsComeBackThroughStrictReaders) {
    const std::vector<std::string> Texts = {
        "ctl \x01 and \x1f",
        "\x0b\x0c",
        std::string("nul\0end", 7),
        "quote \"q\" 'a'",
        "sep,;\t|",
        "line\r\nbreak\rcr\nlf",
        "<tag>&amp;</tag>",
        "Gr\xC3\xB6\xC3\x9F"
        "e \xE2\x82\xAC",
        "",
        "  lead and trail  ",
        "bad \xFF byte",
    };
    // The first and fifth headings are the same, so the XML names must be made distinct.
    const std::vector<std::string> Headings = {"Temp \xC2\xB0"
                                               "C",
                                               "L\xC3\x97"
                                               "B",
                                               "Gr\xC3\xB6\xC3\x9F"
                                               "e",
                                               "2nd", "Temp \xC2\xB0"
                                                      "C"};
    Rows Cells;
    // Row R, column C takes text (R + C) mod 11, so each text appears once in every column. Row 0
    // holds texts 0 to 4, and row 10 holds texts 10, 0, 1, 2 and 3.
    for (std::size_t R = 0; R < Texts.size(); ++R) {
        Cells.emplace_back();
        for (std::size_t C = 0; C < Headings.size(); ++C)
            Cells.back().push_back(Texts[(R + C) % Texts.size()]);
    }
    Fill(Headings, Cells);
    // Builds what a reader should return: the given first row, then every cell passed through
    // BackFrom. Only XML loses control characters, so CSV and XML need different expectations.
    const auto Expected = [&](bool Xml, const std::vector<std::string>& Names) {
        Rows Result = {Names};
        for (const auto& Row : Cells) {
            Result.emplace_back();
            for (const std::string& Text : Row)
                Result.back().push_back(BackFrom(Text, Xml));
        }
        return Result;
    };

    Grid->ExportCSV((Dir / "hostile.csv").string());
    // The CSV reader must return the headings unchanged, because CSV puts no limit on the
    // characters a heading holds.
    EXPECT_EQ(PythonRead("csv", Dir / "hostile.csv"), Expected(false, Headings));

    // Names keep their letters; any other character a name cannot hold
    // ("°", "×", a digit first) becomes "_".
    const std::vector<std::string> Names = {"Temp__C", "L_B",
                                            "Gr\xC3\xB6\xC3\x9F"
                                            "e",
                                            "_nd", "Temp__C_5"};
    // The duplicate heading becomes "Temp__C_5": a name that is already taken gets "_" and its
    // column number, as AttributeNamesAreValidAndDistinct shows for "Qty_2".
    for (const char* Encoding : {"", "UTF-8", "ISO-8859-1", "US-ASCII"}) {
        SCOPED_TRACE(Encoding);
        Grid->XMLExport()->SetEncoding(Encoding);
        const fs::path File = Dir / "hostile.xml";
        Grid->ExportXML(File.string());
        std::vector<std::string> Want = Names;
        // US-ASCII has neither of the two non-ASCII letters in that heading, so each one becomes
        // "_".
        if (std::string(Encoding) == "US-ASCII") Want[2] = "Gr__e";
        EXPECT_EQ(PythonRead("xml", File), Expected(true, Want));
        // The declared encoding is the one written: no UTF-8 sequence in a
        // single-byte file.
        const std::string Bytes = ReadFile(File);
        // Looks for the two-byte UTF-8 form of one heading letter. It must be there for the
        // default and for "UTF-8", and absent for the single-byte encodings, where that letter is
        // written in the encoding's own form or as "_".
        const bool Multibyte = Bytes.find("\xC3\xB6") != std::string::npos;
        EXPECT_EQ(Multibyte, std::string(Encoding).empty() || std::string(Encoding) == "UTF-8");
    }

    // An encoding the export cannot write is refused by name; no file.
    Grid->XMLExport()->SetEncoding("Shift_JIS");
    // An exception of another type escapes the catch and fails the test, as does an export that
    // throws nothing.
    try {
        Grid->ExportXML((Dir / "sjis.xml").string());
        ADD_FAILURE() << "an export in Shift_JIS was written";
    } catch (const Exception& E) {
        EXPECT_NE(E.Message.find("Shift_JIS"), std::string::npos) << E.Message;
    }
    // The refusal comes before anything is written; even an empty or partial file would fail this
    // check.
    EXPECT_FALSE(fs::exists(Dir / "sjis.xml"));
}

// Headings in any script keep every character an XML name may hold: the
// names Python reads back are the headings, with "_" only for what no name
// may hold and, in a single-byte encoding, for what the encoding lacks.
TEST_F(GridExportTest, NamesKeepTheLettersOfEveryScript) {
    // One heading, and the name expected for it under UTF-8, ISO-8859-1 and US-ASCII.
    struct Case {
        std::string Heading, Utf8, Latin1, Ascii;
    };
    // The cases cover several scripts, combining marks and digits of other scripts, which may
    // follow a first character but may not begin a name, a colon, characters outside every name,
    // and a character beyond the 16-bit range.
    const Case Cases[] = {
        {"\u540D\u524D_\u00FC", "\u540D\u524D_\u00FC", "___\u00FC", "____"},
        {"\u6C0F\u540D", "\u6C0F\u540D", "__", "__"},
        {"\u3072\u3089\u304C\u306A\u30AB\u30BF\u30FC", "\u3072\u3089\u304C\u306A\u30AB\u30BF\u30FC",
         "_______", "_______"},
        {"\uC774\uB984", "\uC774\uB984", "__", "__"},
        {"\u0418\u043C\u044F \u03CC\u03BD\u03BF\u03BC\u03B1",
         "\u0418\u043C\u044F_\u03CC\u03BD\u03BF\u03BC\u03B1", "_________", "_________"},
        {"\u0E0A\u0E37\u0E48\u0E2D\u0E51", "\u0E0A\u0E37\u0E48\u0E2D\u0E51", "_____", "_____"},
        {"x\u0301\u00B7y", "x\u0301\u00B7y", "x_\u00B7y", "x__y"},
        {"\u0301x", "_x", "_x", "_x"},
        {"\u0661st", "_st", "_st", "_st"},
        {"a:b-c.d", "a_b-c.d", "a_b-c.d", "a_b-c.d"},
        {"\u20AC \U0001F600 \u3400", "_____", "_____", "_____"},
    };
    // Each heading ends in a letter of its own, so that no two names meet.
    const auto Own = [](std::size_t I) { return std::string(1, static_cast<char>('A' + I)); };
    std::vector<std::string> Headings;
    for (const Case& C : Cases)
        Headings.push_back(C.Heading + Own(Headings.size()));
    // One data row of "v" in every column, so Python reads a row as well as the field names.
    Fill(Headings, {std::vector<std::string>(Headings.size(), "v")});
    struct Encoding {
        const char* Name;
        // A pointer to member picks which of the three expected-name fields applies to this
        // encoding.
        std::string Case::*Names;
    };
    for (const Encoding& E : {Encoding{"", &Case::Utf8}, Encoding{"UTF-8", &Case::Utf8},
                              Encoding{"ISO-8859-1", &Case::Latin1},
                              Encoding{"US-ASCII", &Case::Ascii}}) {
        SCOPED_TRACE(E.Name);
        Grid->XMLExport()->SetEncoding(E.Name);
        const fs::path File = Dir / "names.xml";
        Grid->ExportXML(File.string());
        Rows Expected(1);
        for (const Case& C : Cases)
            Expected[0].push_back(C.*E.Names + Own(Expected[0].size()));
        Expected.push_back(std::vector<std::string>(Headings.size(), "v"));
        EXPECT_EQ(PythonRead("xml", File), Expected);
    }
}

// Every character from U+0001 to U+10FFFF after a first letter: Python's
// reader takes the file, and each name keeps exactly the characters that
// reader takes in a name, with "_" for every other.
TEST_F(GridExportTest, NamesKeepEveryCharacterAReaderTakes) {
    // One heading for each block of 4096 code points, 272 in all, each led by a letter cycling
    // from A to Z. Code point 0 is skipped, and so are the surrogates D800 to DFFF, which have no
    // UTF-8 form.
    std::vector<std::string> Headings;
    for (char32_t Block = 0; Block < 0x110000; Block += 0x1000) {
        AnsiString Heading = std::string(1, static_cast<char>('A' + Headings.size() % 26));
        for (char32_t Cp = std::max<char32_t>(Block, 1); Cp < Block + 0x1000; ++Cp)
            if (Cp < 0xD800 || Cp > 0xDFFF) AppendUtf8(Heading, Cp);
        Headings.push_back(Heading);
    }
    // No data rows: only the field list in the metadata matters to this test.
    Fill(Headings, {});
    const fs::path File = Dir / "every.xml";
    Grid->ExportXML(File.string());
    // The headings as the hex of their bytes, one a line: they hold line breaks.
    {
        // Written as hex, one heading a line, because the headings themselves hold line breaks and
        // any other byte that would break a plain list.
        std::ofstream Out(Dir / "headings.txt", std::ios::binary);
        for (const std::string& H : Headings) {
            for (unsigned char C : H)
                Out << "0123456789abcdef"[C >> 4] << "0123456789abcdef"[C & 15];
            Out << '\n';
        }
    }
    // takes(c) asks expat whether "<a" + c + "/>" parses, that is whether c may follow a first
    // letter in a name. Blanks, tab, CR, LF and colon count as "_" even where expat would accept
    // them. A name only has to start with the expected text, since a suffix may follow it. The
    // script prints the number of mismatches.
    const std::string Script =
        "import pyexpat, sys, xml.etree.ElementTree as ET\n"
        "def takes(c):\n"
        "    p = pyexpat.ParserCreate()\n"
        "    try:\n"
        "        p.Parse(('<a' + c + '/>').encode('utf-8'), True)\n"
        "        return True\n"
        "    except pyexpat.ExpatError:\n"
        "        return False\n"
        "names = [f.get('attrname') for f in ET.parse(sys.argv[1]).getroot().iter('FIELD')]\n"
        "headings = [bytes.fromhex(l).decode('utf-8') for l in open(sys.argv[2])]\n"
        "assert len(names) == len(headings), (len(names), len(headings))\n"
        "bad = 0\n"
        "for name, heading in zip(names, headings):\n"
        "    kept = (c if c not in ' \\t\\n\\r:' and takes(c) else '_' for c in heading[1:])\n"
        "    want = heading[0] + ''.join(kept)\n"
        "    if not name.startswith(want):\n"
        "        bad += 1\n"
        "print('mismatched names:', bad)\n";
    // The temporary stream is flushed and closed at the end of this statement, before the command
    // runs.
    std::ofstream(Dir / "check.py") << Script;
    // Standard error is merged in, so a Python traceback lands in the compared output and shows up
    // in the failure message.
    const std::string Command = "/usr/bin/python3 '" + (Dir / "check.py").string() + "' '" +
                                File.string() + "' '" + (Dir / "headings.txt").string() + "' 2>&1";
    // The output is compared as a whole, so a mismatch count above zero and a crash both fail
    // here.
    EXPECT_EQ(testing_support::CommandOutput(Command), "mismatched names: 0\n");
}

// A repeated heading gets "_" and its column number. An empty heading becomes "_". A leading "-"
// becomes "_" while later "." and "-" stay. A field name, once set, is used instead of the
// heading, with its blank turned into "_".
TEST_F(GridExportTest, AttributeNamesAreValidAndDistinct) {
    Fill({"Qty", "Qty", "", "-a.b"}, {});
    EXPECT_EQ(Grid->XMLAttributeName(1), "Qty");
    EXPECT_EQ(Grid->XMLAttributeName(2), "Qty_2");
    EXPECT_EQ(Grid->XMLAttributeName(3), "_");
    EXPECT_EQ(Grid->XMLAttributeName(4), "_a.b");
    Grid->GridCols()->Item(1)->SetFieldName("qty field");
    EXPECT_EQ(Grid->XMLAttributeName(1), "qty_field");
}

// The delimiter follows every field, the last one included. "#9", "#10" and "#13" stand for tab,
// LF and CR. ";;" is written whole, and an empty delimiter puts the quoted fields back to back.
TEST_F(GridExportTest, DelimitersAndEmptyGrids) {
    struct Case {
        const char* Delimiter;
        const char* Line;
    };
    const Case Cases[] = {{",", "\"1\",\"2\","},     {"#9", "\"1\"\t\"2\"\t"},
                          {"#10", "\"1\"\n\"2\"\n"}, {"#13", "\"1\"\r\"2\"\r"},
                          {";;", "\"1\";;\"2\";;"},  {"", "\"1\"\"2\""}};
    Fill({"A", "B"}, {{"1", "2"}});
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Delimiter);
        Grid->SetExportDelimiter(C.Delimiter);
        EXPECT_EQ(Grid->GetCSVRowData(1), C.Line);
    }

    Grid->SetExportDelimiter(",");
    // With zero rows the CSV holds only the heading line with its CR LF, and the XML an empty
    // ROWDATA element.
    Grid->SetGridRowCount(0);
    Grid->ExportCSV((Dir / "none.csv").string());
    EXPECT_EQ(ReadFile(Dir / "none.csv"), "\"A\",\"B\",\r\n");
    EXPECT_NE(Grid->GetXMLData().find(" <ROWDATA> </ROWDATA></DATAPACKET>"), std::string::npos);

    // All columns pictures: no fields at all.
    Grid->GridCols()->Item(1)->SetControlType(ctPicture);
    Grid->GridCols()->Item(2)->SetControlType(ctPicture);
    Grid->SetGridRowCount(1);
    EXPECT_EQ(Grid->GetCSVRowData(1), "");
    EXPECT_EQ(Grid->GetXMLRowData(1), "<ROW />");
    EXPECT_EQ(Grid->GetXMLMetaData(),
              "<METADATA><FIELDS></FIELDS><PARAMS LCID=\"1033\"/></METADATA>");
}

// The default declaration names no encoding but keeps its spacing, and the packet carries Version
// "2.0". Setting an encoding declares it, standalone switches to "no", and an empty packet version
// drops the attribute.
TEST_F(GridExportTest, DeclarationFollowsTheOptions) {
    Fill({"A"}, {});
    const std::string Default = Grid->GetXMLData();
    // UTF-8, written without an encoding declaration: two blanks there.
    EXPECT_EQ(Default.substr(0, Default.find("<METADATA>")),
              "<?xml version=\"1.0\"  standalone=\"yes\"?> "
              "<DATAPACKET Version=\"2.0\">");
    Grid->XMLExport()->SetEncoding("ISO-8859-1");
    Grid->XMLExport()->SetStandAlone(false);
    Grid->XMLExport()->SetDataPacketVersion("");
    const std::string Changed = Grid->GetXMLData();
    EXPECT_EQ(Changed.substr(0, Changed.find("<METADATA>")),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\"?> "
              "<DATAPACKET>");
}

// The options go into the document as values a reader takes: a packet
// version with markup characters comes back whole, a version no reader
// takes is refused by name and writes no file.
TEST_F(GridExportTest, TheOptionsNeverBreakTheDocument) {
    Fill({"A"}, {{"1"}});
    const std::string Packet = "2.0 & \"up\" <x> 'q'";
    Grid->XMLExport()->SetDataPacketVersion(Packet);
    // For both accepted XML versions, the Version attribute Python reads must match the packet
    // string byte for byte. Printing it as hex keeps quotes and blanks from hiding a difference.
    for (const char* Version : {"1.0", "1.1"}) {
        SCOPED_TRACE(Version);
        Grid->XMLExport()->SetVersion(Version);
        const fs::path File = Dir / "options.xml";
        Grid->ExportXML(File.string());
        const std::string Command =
            "/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as ET; "
            "print(ET.parse(sys.argv[1]).getroot().get('Version').encode().hex())\" '" +
            File.string() + "' 2>&1";
        const std::string Out = testing_support::CommandOutput(Command);
        std::string Hex;
        // The same hex form Python's bytes.hex() prints, lower case, two digits a byte.
        for (unsigned char C : Packet)
            Hex += {"0123456789abcdef"[C >> 4], "0123456789abcdef"[C & 15]};
        EXPECT_EQ(Out, Hex + "\n");
    }
    // An embedded quote, an empty string, "2.0", "1." and "1.0a" are each refused. The message
    // must quote the version, and no file may be left behind.
    for (const char* Version : {"1.0\" x=\"", "", "2.0", "1.", "1.0a"}) {
        SCOPED_TRACE(Version);
        Grid->XMLExport()->SetVersion(Version);
        try {
            Grid->ExportXML((Dir / "refused.xml").string());
            ADD_FAILURE() << "a declaration of version '" << Version << "' was written";
        } catch (const Exception& E) {
            EXPECT_NE(E.Message.find(std::string("\"") + Version + "\""), std::string::npos)
                << E.Message;
        }
        EXPECT_FALSE(fs::exists(Dir / "refused.xml"));
    }
}

// Every spelling of an encoding the export takes, with and without a
// packet version, gives a file Python's parser reads back whole; the
// declaration names the encoding as readers know it, and an empty one
// declares none.
TEST_F(GridExportTest, EveryPacketParsesWhateverItsVersionAndEncodingSpelling) {
    const Rows Cells = {{"Gr\xC3\xB6\xC3\x9F"
                         "e",
                         "\xE2\x82\xAC 5"},
                        {"plain", ""}};
    Fill({"Name", "Price"}, Cells);
    struct Case {
        const char* Encoding;
        const char* Declared; // nullptr: no encoding declared
    };
    // Each spelling must be mapped to the name readers know, and the empty one must give no
    // encoding declaration at all.
    const Case Cases[] = {{"", nullptr},           {"utf8", "UTF-8"},
                          {"Utf-8", "UTF-8"},      {"latin1", "ISO-8859-1"},
                          {"iso8859-1", "ISO-8859-1"}, {"ascii", "US-ASCII"}};
    Rows Expected = {{"Name", "Price"}};
    Expected.insert(Expected.end(), Cells.begin(), Cells.end());
    // Twelve exports in all: every spelling, with the packet version "2.0" and with none.
    for (const char* Version : {"2.0", ""})
        for (const Case& C : Cases) {
            SCOPED_TRACE(std::string("version '") + Version + "', encoding '" + C.Encoding + "'");
            Grid->XMLExport()->SetDataPacketVersion(Version);
            Grid->XMLExport()->SetEncoding(C.Encoding);
            const fs::path File = Dir / "packet.xml";
            Grid->ExportXML(File.string());
            EXPECT_EQ(PythonRead("xml", File), Expected);
            // The first 60 bytes hold the whole declaration, so an "encoding=" found later in the
            // data cannot count.
            const std::string Head = ReadFile(File).substr(0, 60);
            if (C.Declared)
                EXPECT_NE(Head.find(std::string("encoding=\"") + C.Declared + "\""),
                          std::string::npos)
                    << Head;
            else
                EXPECT_EQ(Head.find("encoding="), std::string::npos) << Head;
        }
}

// ExportGrid asks through the file dialog, which the answerer below replaces. The extension of the
// chosen name picks the format: ".XML" in any case gives XML, while ".csv" and ".txt" give CSV.
TEST_F(GridExportTest, TheChosenNamePicksTheFormat) {
    Fill({"A"}, {{"1"}});
    struct Case {
        std::string Name; // empty: the dialog is cancelled
        const char* Written;
        const char* Start;
    };
    const Case Cases[] = {{"out.XML", "out.XML", "<?xml"},
                          {"out.csv", "out.csv", "\"A\""},
                          {"out.txt", "out.txt", "\"A\""},
                          {"a.c", nullptr, nullptr},
                          {"", nullptr, nullptr}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TFileDialogRequest Seen;
        // The request is copied before it is changed, so the title and filter checks see what the
        // grid asked with.
        ScopedFileDialogAnswerer Answer([&](TFileDialogRequest& Request) {
            Seen = Request;
            if (C.Name.empty()) return false;
            // A name of three characters or fewer is taken as it stands.
            Request.FileName = C.Name.size() <= 3 ? C.Name : (Dir / C.Name).string();
            return true;
        });
        // The entry count before the export, so the cases without output can show that nothing new
        // appeared in Dir.
        const auto Before = std::distance(fs::directory_iterator(Dir), fs::directory_iterator());
        Grid->ExportGrid();
        EXPECT_EQ(Seen.Title, "Grid Export");
        EXPECT_EQ(Seen.Filter, "CSV File (*.csv)|*.csv|XML File (*.xml)|*.xml");
        if (!C.Written) {
            EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), Before);
            continue;
        }
        // rfind with position 0 matches only at the start, so this checks the file's opening text.
        EXPECT_EQ(ReadFile(Dir / C.Written).rfind(C.Start, 0), 0u);
        // Removing the file keeps the next case's entry count unaffected.
        fs::remove(Dir / C.Written);
    }
}

// A grid whose second row cannot be read.
class FailingGrid : public TgxGrid {
public:
    using TgxGrid::TgxGrid;
    // Throws for data row 2, so any export stops partway, after row 1 has been read.
    Variant GetCellValue(int DataCol, int DataRow) override {
        if (DataRow == 2) throw Exception("row 2 cannot be read");
        return TgxGrid::GetCellValue(DataCol, DataRow);
    }
};

// A failed export leaves the older file untouched, turns painting back on, and leaves no extra
// file in Dir: exactly the two older files remain.
TEST_F(GridExportTest, AFailedExportLeavesTheOlderFile) {
    FailingGrid Failing(nullptr);
    Failing.SetStoreData(true);
    // Three rows and no Fill, so the read of row 2 is reached with the cells of row 1 empty.
    Failing.SetGridRowCount(3);
    for (const char* Name : {"old.csv", "old.xml"}) {
        SCOPED_TRACE(Name);
        std::ofstream(Dir / Name, std::ios::binary) << "older";
        const std::string Path = (Dir / Name).string();
        EXPECT_THROW(Path.ends_with("csv") ? Failing.ExportCSV(Path) : Failing.ExportXML(Path),
                     Exception);
        EXPECT_EQ(ReadFile(Dir / Name), "older");
        EXPECT_TRUE(Failing.PaintEnabled());
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 2);
}

// The chosen file is what gets the export: through a symbolic link to its
// target, keeping the link, also where the target is still to be made; a
// target that is no regular file (a pipe, a device) is refused by name and
// left as it was.
TEST_F(GridExportTest, ExportsReachTheFileTheNameLeadsTo) {
    Fill({"A"}, {{"1"}});
    for (const char* Name : {"out.csv", "out.xml"}) {
        SCOPED_TRACE(Name);
        const fs::path Target = Dir / (std::string("target-") + Name);
        const fs::path Link = Dir / Name;
        std::ofstream(Target, std::ios::binary) << "older";
        // Mode 0600 on the target, which must still be its mode after the export replaced the
        // contents.
        fs::permissions(Target, fs::perms::owner_read | fs::perms::owner_write);
        // Another user's file (only a superuser can make one here) stays theirs.
        const bool Superuser = geteuid() == 0;
        // Only root may hand the file to uid and gid 4321. Without root, the ownership checks
        // below are skipped.
        if (Superuser) ASSERT_EQ(chown(Target.c_str(), 4321, 4321), 0);
        fs::create_symlink(Target, Link);
        const std::string Path = Link.string();
        Path.ends_with("csv") ? Grid->ExportCSV(Path) : Grid->ExportXML(Path);
        // The link must still be a link, and the new contents must be in its target.
        EXPECT_TRUE(fs::is_symlink(Link));
        EXPECT_NE(ReadFile(Target).find("\"1\""), std::string::npos) << ReadFile(Target);
        EXPECT_EQ(fs::status(Target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        struct stat Info {};
        ASSERT_EQ(stat(Target.c_str(), &Info), 0);
        if (Superuser) {
            EXPECT_EQ(Info.st_uid, 4321u);
            EXPECT_EQ(Info.st_gid, 4321u);
        }
    }
    // A link to a file still to be made (through a second link) makes it.
    for (const char* Name : {"new.csv", "new.xml"}) {
        SCOPED_TRACE(Name);
        const fs::path Link = Dir / Name;
        const std::string Target = std::string("made-") + Name;
        // A chain of Link to "middle-..." to "made-...", where the last target does not exist yet:
        // the export must follow both links and create it.
        fs::create_symlink("middle-" + Target, Link);
        fs::create_symlink(Target, Dir / ("middle-" + Target));
        const std::string Path = Link.string();
        Path.ends_with("csv") ? Grid->ExportCSV(Path) : Grid->ExportXML(Path);
        EXPECT_TRUE(fs::is_symlink(Link));
        EXPECT_NE(ReadFile(Dir / Target).find("\"1\""), std::string::npos);
    }
    const fs::path Pipe = Dir / "pipe.csv";
    // A FIFO stands for a target that is no regular file. The refusal must name its path, and the
    // FIFO must still be one afterwards.
    ASSERT_EQ(mkfifo(Pipe.c_str(), 0600), 0);
    try {
        Grid->ExportCSV(Pipe.string());
        ADD_FAILURE() << "an export replaced a pipe";
    } catch (const Exception& E) {
        EXPECT_NE(E.Message.find(Pipe.string()), std::string::npos) << E.Message;
    }
    EXPECT_TRUE(fs::is_fifo(Pipe));
}

// A file with a second name (a hard link) gets the export under both names;
// one without room for it keeps the older file under both.
TEST_F(GridExportTest, AHardLinkedFileKeepsItsOtherName) {
    // 200 rows of 100 characters: each CSV line is about 105 bytes, about 21,000 in all, well
    // above the 4096-byte limit.
    Fill({"A"}, Rows(200, {std::string(100, 'x')}));
    // Exports by the file's extension with files limited to Bytes; the
    // error's message, or "no error".
    const auto ExportUnderSizeLimit = [this](const std::string& Path, long Bytes) {
        testing_support::FileSizeLimit Limit(Bytes);
        try {
            Path.ends_with("csv") ? Grid->ExportCSV(Path) : Grid->ExportXML(Path);
        } catch (const Exception& E) {
            return std::string(E.Message);
        }
        return std::string("no error");
    };
    for (const char* Name : {"full.csv", "full.xml"}) {
        SCOPED_TRACE(Name);
        const fs::path File = Dir / Name;
        std::ofstream(File, std::ios::binary) << "older";
        fs::create_hard_link(File, Dir / (std::string("other-") + Name));
        const std::string Path = File.string();
        // The error message is "Cannot write", the path, then the system's text for the failed
        // write.
        EXPECT_EQ(ExportUnderSizeLimit(Path, 4096), "Cannot write " + Path + ": File too large");
        EXPECT_EQ(ReadFile(File), "older");
    }
    // An older file longer than the export and than the limit is written
    // over without growing, yet the limit stops the write all the same.
    for (const char* Name : {"long.csv", "long.xml"}) {
        SCOPED_TRACE(Name);
        const fs::path File = Dir / Name;
        // 40,000 bytes is longer than the export of about 21,000 bytes and than the limit, so
        // writing in place would never need to grow the file, yet the limit must still stop it.
        const std::string Older(40000, 'o');
        std::ofstream(File, std::ios::binary) << Older;
        fs::create_hard_link(File, Dir / (std::string("other-") + Name));
        const std::string Path = File.string();
        EXPECT_EQ(ExportUnderSizeLimit(Path, 4096), "Cannot write " + Path + ": File too large");
        // Compared with == so that a failure does not print two 40,000-byte strings.
        EXPECT_TRUE(ReadFile(File) == Older);
    }

    // A small grid fits under any limit, so these exports succeed.
    Fill({"A"}, {{"1"}});
    for (const char* Name : {"linked.csv", "linked.xml"}) {
        SCOPED_TRACE(Name);
        const fs::path File = Dir / Name;
        const fs::path Other = Dir / (std::string("other-") + Name);
        std::ofstream(File, std::ios::binary) << "older";
        fs::create_hard_link(File, Other);
        const std::string Path = File.string();
        Path.ends_with("csv") ? Grid->ExportCSV(Path) : Grid->ExportXML(Path);
        // Still two names for one file: the export wrote into the existing file rather than
        // putting a new one under this name.
        EXPECT_EQ(fs::hard_link_count(File), 2u);
        EXPECT_NE(ReadFile(File).find("1"), std::string::npos);
        EXPECT_EQ(ReadFile(Other), ReadFile(File));
    }
}

// A report component that counts what the grid hands it.
class CountingReport : public TgoCustomGridReport {
public:
    using TgoCustomGridReport::TgoCustomGridReport;
    // Records each grid it is asked to print or preview, so the tests can check which grid a menu
    // item reached.
    void Print(TgxCustomGrid* Grid) override { Printed.push_back(Grid); }
    void PrintPreview(TgxCustomGrid* Grid) override { Previewed.push_back(Grid); }
    std::vector<TgxCustomGrid*> Printed, Previewed;
};

// The captions of the menu's top-level items in order; a separator shows as "-".
std::vector<std::string> Captions(TMenu& Menu) {
    std::vector<std::string> Result;
    for (int I = 0; I < Menu.Items()->Count(); ++I)
        Result.push_back(Menu.Items()->Items(I)->Caption());
    return Result;
}

// The first top-level item with that caption, or nullptr when none has it.
TMenuItem* ItemCaptioned(TMenu& Menu, const std::string& Caption) {
    for (int I = 0; I < Menu.Items()->Count(); ++I)
        if (Menu.Items()->Items(I)->Caption() == Caption) return Menu.Items()->Items(I);
    return nullptr;
}

TEST_F(GridExportTest, TheMenuCommandsReachTheReportAndTheExport) {
    Fill({"A"}, {{"1"}});
    // Printing without a linked report throws with a fixed message and prints nothing.
    try {
        Grid->Print();
        ADD_FAILURE() << "printing without a report";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message, "Cellmoor requires a GridReport component to be associated to this "
                             "grid to support printing !");
    }

    TPopupMenu Popup(nullptr);
    Grid->SetPopupMenu(&Popup);
    Grid->AddGridMenuItems(&Popup);
    // A second call must add no second set of items.
    Grid->AddGridMenuItems(&Popup); // once only
    EXPECT_EQ(Captions(Popup), (std::vector<std::string>{"-", "Preview Grid...", "Print Grid...",
                                                         "Export Grid..."}));

    // A report with its own captions and none for preview: the items follow.
    CountingReport Report(nullptr);
    // The first part of the text is empty, so no preview item is made, and the separator and the
    // two given captions follow.
    Report.SetMenuOptionsText("|Drucken...|Exportieren...");
    Grid->SetGridReport(&Report);
    // Linking a report takes the items the grid had added out of the popup, so they have to be
    // added again with the report's captions.
    EXPECT_TRUE(Captions(Popup).empty());
    Grid->AddGridMenuItems(&Popup);
    EXPECT_EQ(Captions(Popup), (std::vector<std::string>{"-", "Drucken...", "Exportieren..."}));

    ItemCaptioned(Popup, "Drucken...")->Click();
    EXPECT_EQ(Report.Printed, (std::vector<TgxCustomGrid*>{Grid.get()}));
    Grid->PrintPreview();
    EXPECT_EQ(Report.Previewed, (std::vector<TgxCustomGrid*>{Grid.get()}));
    {
        ScopedFileDialogAnswerer Answer([&](TFileDialogRequest& Request) {
            Request.FileName = (Dir / "menu.csv").string();
            return true;
        });
        ItemCaptioned(Popup, "Exportieren...")->Click();
    }
    // CSV puts the delimiter after each field and ends every line with CR LF.
    EXPECT_EQ(ReadFile(Dir / "menu.csv"), "\"A\",\r\n\"1\",\r\n");
    Grid->SetPopupMenu(nullptr);

    // The grid's own menu has no separator; a report that goes is forgotten.
    Grid->ConfigureGridMenu();
    // The grid's own menu takes the report's captions too, without the separator a shared popup
    // gets.
    EXPECT_EQ(Captions(*Grid->GridMenu()),
              (std::vector<std::string>{"Drucken...", "Exportieren..."}));
    {
        // The report is destroyed at the end of this block, and the grid must clear its pointer to
        // it.
        CountingReport Passing(nullptr);
        Grid->SetGridReport(&Passing);
    }
    EXPECT_EQ(Grid->GridReport(), nullptr);
}

TEST_F(GridExportTest, TheContextMenuShowsTheThreeCommands) {
    Fill({"A"}, {{"1"}});
    Grid->SetBounds(0, 0, 200, 100);
    CountingReport Report(nullptr);
    Grid->SetGridReport(&Report);
    const auto RequestMenu = [this] {
        const TPoint At = Grid->ClientToScreen(TPoint{10, 20});
        // Perform returns the message's result: 0 when the grid leaves the request unhandled, 1
        // when it shows a menu.
        return Grid->Perform(WM_CONTEXTMENU, 0, PointToLParam(At.X, At.Y));
    };
    // Without the grid's or the report's say-so the request goes on.
    EXPECT_EQ(RequestMenu(), 0);
    EXPECT_EQ(Grid->GridMenu(), nullptr);

    Report.SetProvideGridMenu(true);
    // Once the report asks for it, the grid builds its own menu with "Preview...", "Print..." and
    // "Export...", and handles the request.
    EXPECT_EQ(RequestMenu(), 1);
    ASSERT_NE(Grid->GridMenu(), nullptr);
    TMenu& Menu = *Grid->GridMenu();
    EXPECT_EQ(Captions(Menu),
              (std::vector<std::string>{"Preview...", "Print...", "Export..."}));
    ItemCaptioned(Menu, "Preview...")->Click();
    ItemCaptioned(Menu, "Print...")->Click();
    EXPECT_EQ(Report.Previewed, (std::vector<TgxCustomGrid*>{Grid.get()}));
    EXPECT_EQ(Report.Printed, (std::vector<TgxCustomGrid*>{Grid.get()}));
    {
        ScopedFileDialogAnswerer Answer([&](TFileDialogRequest& Request) {
            Request.FileName = (Dir / "shown.xml").string();
            return true;
        });
        ItemCaptioned(Menu, "Export...")->Click();
    }
    EXPECT_EQ(ReadFile(Dir / "shown.xml").rfind("<?xml", 0), 0u);

    // With a PopupMenu of the application's, the items join it once.
    TPopupMenu Popup(nullptr);
    auto* Own = new TMenuItem(&Popup);
    Own->SetCaption("Copy");
    Popup.Items()->Add(Own);
    Grid->SetPopupMenu(&Popup);
    Grid->SetProvideGridMenu(true);
    Report.SetProvideGridMenu(false);
    // Shown twice, yet the three items join the application's "Copy" only once, after a separator.
    Grid->ShowGridMenu(5, 5);
    Grid->ShowGridMenu(5, 5);
    EXPECT_EQ(Captions(Popup), (std::vector<std::string>{"Copy", "-", "Preview...", "Print...",
                                                         "Export..."}));
    ItemCaptioned(Popup, "Print...")->Click();
    EXPECT_EQ(Report.Printed.size(), 2u);
    // The popup is unlinked before it goes out of scope, ahead of the grid.
    Grid->SetPopupMenu(nullptr);
}

TEST_F(GridExportTest, LinkingAReportRefillsTheGridsOwnMenu) {
    Fill({"A"}, {{"1"}});
    Grid->SetProvideGridMenu(true);
    Grid->ShowGridMenu(5, 5);
    ASSERT_NE(Grid->GridMenu(), nullptr);
    EXPECT_EQ(Captions(*Grid->GridMenu()),
              (std::vector<std::string>{"Preview Grid...", "Print Grid...", "Export Grid..."}));
    CountingReport Report(nullptr);
    Report.SetMenuOptionsText("Vorschau...|Drucken...|Exportieren...");
    Grid->SetGridReport(&Report);
    // Each showing must keep the report's three captions, without duplicates and without the
    // grid's defaults coming back.
    for (int Showing = 0; Showing < 2; ++Showing) {
        Grid->ShowGridMenu(5, 5);
        EXPECT_EQ(Captions(*Grid->GridMenu()),
                  (std::vector<std::string>{"Vorschau...", "Drucken...", "Exportieren..."}));
    }
}

TEST_F(GridExportTest, PrintingCodeGetsTheGridOnABitmap) {
    TForm Form(nullptr);
    Form.SetBounds(10, 10, 300, 200);
    auto* Shown = new TgxGrid(&Form);
    Shown->SetParent(&Form);
    Shown->SetBounds(0, 0, 200, 100);
    Form.Show();
    // Gives one cell a colour that stands out, so a single pixel shows where the grid painted it.
    Shown->SetCellColor(2, 1, clLime);
    const TRect Cell = Shown->CellRect(2, 1);
    ASSERT_GT(Cell.Right, Cell.Left + 4);
    TBitmap Page;
    Page.SetSize(200, 100);
    Page.Canvas()->Brush()->SetColor(clWhite);
    Page.Canvas()->FillRect(Rect(0, 0, 200, 100));
    // Paints the grid onto the bitmap's canvas. The pixel two in from the cell's left and bottom
    // edges is checked, away from any grid line.
    Shown->PaintToMetaFileCanvas(Page.Canvas());
    EXPECT_EQ(Page.Canvas()->Pixels(Cell.Left + 2, Cell.Bottom - 2), clLime);
    // The grid draws into its own image again, not onto the page.
    Shown->SetCellColor(2, 1, clBlue);
    Shown->Repaint();
    // After a repaint the grid's own canvas shows the new colour, while the page keeps the old
    // one, so painting onto the page did not leave the grid drawing there.
    EXPECT_EQ(Shown->Canvas()->Pixels(Cell.Left + 2, Cell.Bottom - 2), clBlue);
    EXPECT_EQ(Page.Canvas()->Pixels(Cell.Left + 2, Cell.Bottom - 2), clLime);
}

// A report a form file can hold.
class FormReport : public TgoCustomGridReport {
public:
    using TgoCustomGridReport::TgoCustomGridReport;
    // The class name a form file records for this component when the form is written.
    AnsiString ClassName() const override { return "FormReport"; }
};
// Registers FormReport under the same name, so reading a form file can create the component by
// that name.
const TPublished<FormReport, TgoCustomGridReport> FormReportClass(
    "FormReport", [](auto&) {}, true);

TEST(GridReport, ThePrintSwitchesModeAndColourTravelWithTheForm) {
    EnsureQtApplication();
    TForm Form(nullptr);
    Form.SetName("ReportForm");
    auto* Report = new FormReport(&Form);
    Report->SetName("Report1");
    // The defaults: every print switch on, print mode 2, colour printing, and no frame colour.
    EXPECT_TRUE(Report->PrintDateTime() && Report->PrintPageNumbers() &&
                Report->PrintEndOfReport() && Report->PrintRecordCount() &&
                Report->PrintTitleImage() && Report->PrintHeadings());
    EXPECT_EQ(Report->PrintMode(), 2);
    EXPECT_FALSE(Report->Monochrome());
    EXPECT_EQ(Report->FrameColor(), clNone);
    Report->SetPrintPageNumbers(false);
    Report->SetPrintHeadings(false);
    Report->SetPrintMode(1);
    Report->SetMonochrome(true);
    Report->SetFrameColor(0x0000FF);

    TForm Copy(nullptr);
    // Copies the form through a form file into Copy, so only the properties the file stores reach
    // the read report.
    CopyThroughFormFile(Form, Copy);
    auto* Read = dynamic_cast<FormReport*>(Copy.FindComponent("Report1"));
    ASSERT_NE(Read, nullptr);
    // PrintDateTime kept its default. The changed switches, mode, monochrome flag and frame colour
    // must all come back as set.
    EXPECT_TRUE(Read->PrintDateTime());
    EXPECT_FALSE(Read->PrintPageNumbers());
    EXPECT_FALSE(Read->PrintHeadings());
    EXPECT_EQ(Read->PrintMode(), 1);
    EXPECT_TRUE(Read->Monochrome());
    EXPECT_EQ(Read->FrameColor(), 0x0000FF);
}

} // namespace
