/*
 * Exercises the mail library's shared helpers with GoogleTest. It covers text cutting and
 * searching, locale family codes, line reading and writing over streams, a read-only memory
 * stream, temporary file creation and the component base class. The component tests check that one
 * socket stack is made when the first mail component appears and released when the last one goes.
 * Stacks are made through a factory a test can replace, and that test must reset it afterwards.
 * Several tests read process-wide state (the component count and the stack pointer), so they
 * expect no component to be alive when they start, and one skips itself otherwise.
 */
#include "mail/MxComponent.h"
#include "mail/MxDates.h"
#include "mail/MxExceptions.h"
#include "mail/MxIOHandler.h"
#include "mail/MxNetExceptions.h"
#include "mail/MxReadMemoryStream.h"
#include "mail/MxStack.h"
#include "mail/MxStreamLines.h"
#include "mail/MxTempFiles.h"
#include "mail/MxText.h"
#include "mail/MxThreads.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace mail;

// FetchText returns the text before the first delimiter. With Delete set, the input keeps only
// what follows the delimiter; without it, the input is left whole. With no delimiter found, or an
// empty one, the whole text comes back, and a deleting call empties the input.
TEST(FetchText, CutsAtTheFirstDelimiter) {
    struct Case {
        AnsiString Input;
        AnsiString Delim;
        bool Delete;
        bool CaseSensitive;
        AnsiString Result;
        AnsiString Rest;
    };
    // The NUL-delimiter case builds both strings with explicit lengths so the embedded zero byte
    // survives. The "end" cases show that only a case-insensitive search finds "END".
    const Case cases[] = {
        {"one two three", " ", true, true, "one", "two three"},
        {"one two", " ", false, true, "one", "one two"},
        {"no delimiter", ",", true, true, "no delimiter", ""},
        {"no delimiter", ",", false, true, "no delimiter", "no delimiter"},
        {"keyENDrest", "end", true, true, "keyENDrest", ""},
        {"keyENDrest", "end", true, false, "key", "rest"},
        {AnsiString("a\0b", 3), AnsiString(1, '\0'), true, true, "a", "b"},
        {"text", "", true, true, "text", ""},
    };
    for (const Case& c : cases) {
        AnsiString input = c.Input;
        // Streaming the input into the assertion names the failing row, since the loop gives no
        // other trace.
        EXPECT_EQ(FetchText(input, c.Delim, c.Delete, c.CaseSensitive), c.Result) << c.Input;
        EXPECT_EQ(input, c.Rest) << c.Input;
    }
}

TEST(TextRoutines, SearchesAndLists) {
    // Positions are one-based and 0 means not found. Starting at 4 skips the match at 3 and finds
    // the one at 7, while a start past the end finds nothing.
    EXPECT_EQ(PosFrom("ab", "xxabxxab", 0), 3);
    EXPECT_EQ(PosFrom("ab", "xxabxxab", 4), 7);
    EXPECT_EQ(PosFrom("ab", "xxabxxab", 9), 0);
    EXPECT_EQ(PosFrom("", "xxab", 1), 0);

    // The explicit length keeps the embedded NUL, so MemoryPos must search raw bytes rather than
    // stop at a zero. "\r\n" sits at zero-based offset 5 and is reported as 6.
    const AnsiString block("ab\0cd\r\n", 7);
    EXPECT_EQ(MemoryPos("\r\n", block.data(), block.size()), 6);
    EXPECT_EQ(MemoryPos(AnsiString("\0c", 2), block.data(), block.size()), 3);
    EXPECT_EQ(MemoryPos("cd", block.data(), 4), 0); // only the first 4 bytes
    // An empty needle counts as not found rather than matching at the start.
    EXPECT_EQ(MemoryPos("", block.data(), block.size()), 0);

    const AnsiString names[] = {"Alpha", "Beta"};
    // The index is zero-based with -1 for no match, and the last argument makes the comparison
    // case-sensitive.
    EXPECT_EQ(IndexInTextArray("beta", names, false), 1);
    EXPECT_EQ(IndexInTextArray("beta", names, true), -1);

    // The stale entry checks that SplitCommaList clears the list first. Pieces are trimmed, a
    // comma inside quotes does not split, and empty pieces between or after commas are dropped.
    TStringList list;
    list.Add("stale");
    SplitCommaList(&list, " a , \"Smith, Joe\" <js@x> ,, b,");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Strings(0), "a");
    EXPECT_EQ(list.Strings(1), "\"Smith, Joe\" <js@x>");
    EXPECT_EQ(list.Strings(2), "b");
}

// The locale's language and region pick the code, whatever charset suffix follows. Empty, C, POSIX
// and unrelated locales all fall into the last family.
TEST(TextRoutines, LocaleFamilies) {
    struct Case {
        const char* Locale;
        int Code;
    };
    const Case cases[] = {{"zh_CN.UTF-8", 0}, {"zh_CN", 0},        {"zh_TW.UTF-8", 1}, {"zh_TW.Big5", 1},
                          {"zh_HK", 1},       {"zh_SG", 1},        {"ja_JP.UTF-8", 2}, {"ja_JP.eucJP", 2},
                          {"ja_JP", 2},       {"ko_KR.EUC-KR", 3}, {"ko_KR.UTF-8", 3}, {"en_US.UTF-8", 4},
                          {"C", 4},           {"POSIX", 4},        {"", 4},            {"de_DE@euro", 4}};
    for (const Case& c : cases)
        EXPECT_EQ(LocaleCharsetCodeOf(c.Locale), c.Code) << c.Locale;
}

TEST(StreamReadLine, ReadsLinesWithAnyEnding) {
    // A CR LF split across the 2048-byte chunks is still one line end.
    const AnsiString longLine(2047, 'x');
    TStringStream stream("one\r\ntwo\nthree\rfour\r\n\r\n" + longLine + "\r\nlast");
    for (const AnsiString& expected :
         {AnsiString("one"), AnsiString("two"), AnsiString("three"), AnsiString("four"),
          AnsiString(""), longLine, AnsiString("last")}) {
        EXPECT_EQ(StreamReadLine(&stream), expected);
    }
    // With the third argument false, reading at the end returns an empty line instead of throwing.
    EXPECT_EQ(StreamReadLine(&stream, -1, false), "");
    // By default a read at the end throws EMxEndOfStream, whose text names the stream class and
    // the position, here equal to the size.
    try {
        StreamReadLine(&stream);
        ADD_FAILURE() << "no error at the end";
    } catch (const EMxEndOfStream& e) {
        EXPECT_EQ(AnsiString(e.what()),
                  "End of stream: TStringStream at " + std::to_string(stream.GetSize()));
    }
}

// A limit of 3 stops after three characters without consuming the rest. The next read finishes the
// line and swallows its CR LF, and the last line needs no ending.
TEST(StreamReadLine, StopsAtTheMaximumLength) {
    TStringStream stream("abcdefgh\r\nz");
    EXPECT_EQ(StreamReadLine(&stream, 3), "abc");
    EXPECT_EQ(stream.GetPosition(), 3);
    EXPECT_EQ(StreamReadLine(&stream), "defgh");
    EXPECT_EQ(StreamReadLine(&stream), "z");

    TStringStream out;
    // StreamWriteLine appends CR LF whatever the platform.
    StreamWriteLine(&out, "line");
    EXPECT_EQ(out.DataString(), "line\r\n");
}

TEST(StreamReadLine, AMaximumOfZeroMeansNoLimitAsOnAConnection) {
    // A connection's line reader takes 0 for no limit; on any other stream
    // a 0 would return an empty line without moving, again and again, so a
    // reader looping to the end would never get there.
    struct Case {
        int Maximum;
        const char* First;
    };
    // Zero, negative and INT_MAX limits all read the whole line, while 1 and 8 cut it at their
    // lengths.
    for (const Case& c : {Case{0, "abcdefgh"}, Case{-1, "abcdefgh"}, Case{1, "a"},
                          Case{8, "abcdefgh"}, Case{INT_MAX, "abcdefgh"}}) {
        TStringStream stream("abcdefgh\r\nz");
        EXPECT_EQ(StreamReadLine(&stream, c.Maximum), c.First) << c.Maximum;
        EXPECT_GT(stream.GetPosition(), 0) << c.Maximum;
    }
    TStringStream stream("one\r\ntwo");
    int lines = 0;
    // The line guard stops the loop if a read ever failed to advance; two reads reach the end
    // here.
    while (lines < 3 && stream.GetPosition() < stream.GetSize()) {
        StreamReadLine(&stream, 0);
        ++lines;
    }
    EXPECT_EQ(lines, 2);
}

// The stream only reads the block it is given: Write accepts nothing and the source string is
// unchanged.
TEST(ReadMemoryStream, ReadsTheBlockAndStoresNothing) {
    const AnsiString block = "hello";
    TMxReadMemoryStream stream;
    stream.SetBlock(block.data(), 5);
    char buffer[8] = {};
    EXPECT_EQ(stream.Write("XX", 2), 0);
    // The 8-byte request returns only the 5 bytes left. The buffer was zeroed, so the NUL after
    // them lets EXPECT_STREQ compare it.
    EXPECT_EQ(stream.Read(buffer, 8), 5);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(block, "hello");
    // Setting a block resets the position to zero.
    stream.SetBlock(block.data() + 1, 2);
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    // A block set again after a partial read is read from its start.
    char first[2];
    stream.SetBlock(block.data(), 5);
    EXPECT_EQ(stream.Read(first, 2), 2);
    stream.SetBlock(block.data(), 5);
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(stream.Read(buffer, 8), 5);
}

// The folder name carries the process id so concurrent runs do not collide. A trailing slash on
// the folder must give the same kind of name as none.
TEST(TempFiles, MadeUniqueAndPrivate) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mailtest-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const AnsiString first = MakeTempFileName(dir.string());
    const AnsiString second = MakeTempFileName(dir.string() + "/");
    EXPECT_NE(first, second);
    for (const AnsiString& name : {first, second}) {
        const std::filesystem::path path(name);
        EXPECT_EQ(path.parent_path(), dir);
        // rfind with position 0 tests for the "Mxt" prefix only.
        EXPECT_EQ(path.filename().string().rfind("Mxt", 0), 0u) << name;
        struct stat info {};
        ASSERT_EQ(stat(name.c_str(), &info), 0);
        // Masking with 0777 keeps the permission bits: each file is readable and writable by its
        // owner only.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(TempDirectory().back(), '/');

    try {
        // The error text shows the folder with a slash appended, as the name would have been
        // built.
        MakeTempFileName("/nonexistent-folder");
        ADD_FAILURE() << "no error for a missing folder";
    } catch (const EMxException& e) {
        EXPECT_NE(AnsiString(e.what()).find("/nonexistent-folder/"), AnsiString::npos) << e.what();
    }
}

namespace {
// Stands in for the socket stack: only its lifetime is watched, through a
// pointer that is never followed.
struct FakeStack {
    // Counts live FakeStack objects; inline static needs no separate definition.
    static inline int Living = 0;
    FakeStack() { ++Living; }
    ~FakeStack() { --Living; }
};
} // namespace

TEST(MxComponent, TheStackLivesWhileAComponentDoes) {
    int made = 0;
    // The factory counts its calls, so the test can tell how many stacks were made.
    SetStackClass([&made] {
        ++made;
        auto fake = std::make_shared<FakeStack>();
        // The aliasing shared_ptr constructor shares ownership with the FakeStack, so releasing
        // the last copy destroys it, while the stored TMxStack pointer is only compared.
        return std::shared_ptr<TMxStack>(fake, reinterpret_cast<TMxStack*>(fake.get()));
    });
    {
        TMxComponent first;
        EXPECT_NE(GStack(), nullptr);
        {
            // Destroying the owner at this block's end frees the second component, which drops the
            // count back to 1.
            TComponent owner(nullptr);
            auto* second = new TMxComponent(&owner); // freed with its owner
            (void)second;
            EXPECT_EQ(MxComponentCount(), 2);
        }
        EXPECT_EQ(MxComponentCount(), 1);
        // Only one stack exists while components overlap.
        EXPECT_EQ(FakeStack::Living, 1);
    }
    // The last component's end releases the stack and destroys the fake.
    EXPECT_EQ(GStack(), nullptr);
    EXPECT_EQ(FakeStack::Living, 0);
    { TMxComponent again; }
    EXPECT_EQ(made, 2);
    // Resetting the factory keeps later tests from getting the fake stack.
    SetStackClass(nullptr);
}

// Work reports nest per mode. Only the outermost StartWork fires OnWorkBegin, with its maximum,
// and the inner 7 is silent. AdvanceWork adds to a running count (10, then 25) and reports nothing
// before a start. Only the finish matching the outermost start fires OnWorkEnd, and an extra
// finish does not stop the next start being announced.
TEST(MxComponent, WorkEventsFireForTheOutermostLevel) {
    TMxComponent component;
    std::vector<AnsiString> events;
    component.OnWorkBegin = [&](TObject*, TWorkMode, std::int32_t max) {
        events.push_back("begin " + std::to_string(max));
    };
    component.OnWork = [&](TObject*, TWorkMode, std::int32_t count) {
        events.push_back("work " + std::to_string(count));
    };
    component.OnWorkEnd = [&](TObject*, TWorkMode) { events.push_back("end"); };

    component.AdvanceWork(TWorkMode::workRead, 5); // not started: nothing
    component.StartWork(TWorkMode::workRead, 100);
    component.StartWork(TWorkMode::workRead, 7);
    component.AdvanceWork(TWorkMode::workRead, 10);
    component.AdvanceWork(TWorkMode::workRead, 15);
    component.FinishWork(TWorkMode::workRead);
    component.FinishWork(TWorkMode::workRead);
    component.FinishWork(TWorkMode::workRead); // unbalanced: ignored
    component.StartWork(TWorkMode::workWrite, 1);
    EXPECT_EQ(events,
              (std::vector<AnsiString>{"begin 100", "work 10", "work 25", "end", "begin 1"}));
}

TEST(MxComponent, ARunningWorkCountStaysWithinItsThirtyTwoBits) {
    // More than 2 GiB in one piece of work (a large file written as a
    // stream): the count holds at its largest figure instead of turning
    // negative, and likewise at the other end.
    TMxComponent component;
    std::vector<std::int32_t> counts;
    component.OnWork = [&](TObject*, TWorkMode, std::int32_t count) { counts.push_back(count); };
    component.StartWork(TWorkMode::workWrite);
    // Traced: INT32_MAX-1, then +1 reaches INT32_MAX, and the further +1 and +INT32_MAX both stay
    // there.
    for (std::int32_t step : {INT32_MAX - 1, 1, 1, INT32_MAX})
        component.AdvanceWork(TWorkMode::workWrite, step);
    component.FinishWork(TWorkMode::workWrite);
    // A new piece of work starts its count at zero again. INT32_MIN+1 minus 1 reaches INT32_MIN,
    // and the next -1 holds there.
    component.StartWork(TWorkMode::workRead);
    for (std::int32_t step : {INT32_MIN + 1, -1, -1})
        component.AdvanceWork(TWorkMode::workRead, step);
    component.FinishWork(TWorkMode::workRead);
    EXPECT_EQ(counts, (std::vector<std::int32_t>{INT32_MAX - 1, INT32_MAX, INT32_MAX, INT32_MAX,
                                                 INT32_MIN + 1, INT32_MIN, INT32_MIN}));
}

// ReportStatus builds a fixed sentence for each status and passes the caller's text unchanged for
// stStatusText. The handler receives the component itself as sender.
TEST(MxComponent, StatusTexts) {
    TMxComponent component;
    component.ReportStatus(TMxStatus::stConnected); // no handler: nothing happens
    std::vector<AnsiString> texts;
    component.OnStatus = [&](TObject* sender, TMxStatus, const AnsiString& text) {
        EXPECT_EQ(sender, &component);
        texts.push_back(text);
    };
    component.ReportStatus(TMxStatus::stResolving, "mail.example.com");
    component.ReportStatus(TMxStatus::stConnecting, "10.0.0.1");
    component.ReportStatus(TMxStatus::stConnected);
    component.ReportStatus(TMxStatus::stDisconnecting);
    component.ReportStatus(TMxStatus::stDisconnected);
    component.ReportStatus(TMxStatus::stStatusText, "Encoding text");
    EXPECT_EQ(texts, (std::vector<AnsiString>{"Resolving hostname mail.example.com.",
                                              "Connecting to 10.0.0.1.", "Connected.",
                                              "Disconnecting.", "Disconnected.", "Encoding text"}));
    // GetLocalHostName is static and needs no component state.
    EXPECT_FALSE(TMxComponent::GetLocalHostName().empty());
}

TEST(TextRoutines, NameTablesAndTextSearches) {
    // Only the three-letter abbreviations match, in any case, numbered 1 for Sunday to 7 for
    // Saturday. A full name gives 0.
    EXPECT_EQ(DayNameToNumber("sun"), 1);
    EXPECT_EQ(DayNameToNumber("SAT"), 7);
    EXPECT_EQ(DayNameToNumber("Sunday"), 0);
    EXPECT_EQ(MonthNameToNumber("dec"), 12);
    EXPECT_EQ(MonthNameToNumber("Jan"), 1);
    EXPECT_EQ(MonthNameToNumber(""), 0);
    // Unlike the number lookups, the table index is zero-based. A case-sensitive search for "mar"
    // fails, so the table spells it differently.
    EXPECT_EQ(IndexInTextArray("mar", MxMonthNames, false), 2);
    EXPECT_EQ(IndexInTextArray("mar", MxMonthNames, true), -1);

    struct Fetch {
        std::string input;
        std::string delim;
        bool del;
        bool caseSensitive;
        std::string result;
        std::string rest;
    };
    // Added to the earlier FetchText cases: a two-character delimiter, an empty input, and a
    // trailing delimiter that leaves an empty rest.
    const std::vector<Fetch> fetches = {
        {"a,b,c", ",", true, true, "a", "b,c"},
        {"a,b,c", ",", false, true, "a", "a,b,c"},
        {"abc", ",", true, true, "abc", ""},
        {"abc", ",", false, true, "abc", "abc"},
        {"oneXtwo", "x", true, false, "one", "two"},
        {"oneXtwo", "x", true, true, "oneXtwo", ""},
        {std::string("a\0b", 3), std::string(1, '\0'), true, true, "a", "b"},
        {"key: value", ": ", true, true, "key", "value"},
        {"abc", "", true, true, "abc", ""},
        {"", ",", true, true, "", ""},
        {"a,", ",", true, true, "a", ""},
    };
    for (const Fetch& f : fetches) {
        // SCOPED_TRACE attaches the input to every failure inside this iteration.
        SCOPED_TRACE(f.input);
        AnsiString input = f.input;
        EXPECT_EQ(FetchText(input, f.delim, f.del, f.caseSensitive), f.result);
        EXPECT_EQ(input, f.rest);
    }

    TStringList pieces;
    pieces.Add("stale");
    SplitCommaList(&pieces, " a , \"Last, First\" <x@y>, ,b,");
    ASSERT_EQ(pieces.Count(), 3);
    EXPECT_EQ(pieces[0], "a");
    EXPECT_EQ(pieces[1], "\"Last, First\" <x@y>");
    EXPECT_EQ(pieces[2], "b");
    // An unclosed quote keeps the rest of the text as one piece, and the second call again
    // discards the three earlier pieces.
    SplitCommaList(&pieces, "\"unclosed, quote");
    ASSERT_EQ(pieces.Count(), 1);
    EXPECT_EQ(pieces[0], "\"unclosed, quote");

    const char block[] = "abcabc";
    EXPECT_EQ(MemoryPos("ca", block, 6), 3);
    EXPECT_EQ(MemoryPos("", block, 6), 0);
    // A needle longer than the block is not found, and the length argument of 2 hides the 'c' at
    // the third byte.
    EXPECT_EQ(MemoryPos("abcabcx", block, 6), 0);
    EXPECT_EQ(MemoryPos("c", block, 2), 0);
    EXPECT_EQ(PosFrom("b", "abcabc", 0), 2);
    EXPECT_EQ(PosFrom("b", "abcabc", 3), 5);
    // The start position is inclusive: starting at 5 still finds the 'b' at 5.
    EXPECT_EQ(PosFrom("b", "abcabc", 5), 5);
    EXPECT_EQ(PosFrom("b", "abcabc", 7), 0);
    EXPECT_EQ(PosFrom("", "abcabc", 1), 0);
    EXPECT_EQ(MinInt(-3, 2), -3);
}

TEST(StreamReadLine, EndsAtAnyLineBreakAndTheStreamEnd) {
    // A CR LF split over the 2048-byte chunks must still count as one break.
    const std::string longLine(2047, 'x');
    // The same line-ending mix as the earlier test, with one more line after the long one, so a
    // read following the split CR LF is checked too.
    TStringStream stream("a\r\nb\nc\rd\r\n\r\n" + longLine + "\r\nafter\r\nlast");
    const std::vector<std::string> expected = {"a", "b", "c", "d", "", longLine, "after", "last"};
    for (const std::string& line : expected) EXPECT_EQ(StreamReadLine(&stream), line);
    EXPECT_EQ(StreamReadLine(&stream, -1, false), "");
    try {
        StreamReadLine(&stream);
        ADD_FAILURE() << "no exception";
    } catch (const EMxEndOfStream& e) {
        EXPECT_STREQ(e.what(), ("End of stream: TStringStream at " +
                                std::to_string(stream.GetSize())).c_str());
    }

    // A lone CR as the last byte of a chunk ends its line; the next byte is
    // the next line's first.
    TStringStream crAtChunkEnd(longLine + "\rdef\r");
    EXPECT_EQ(StreamReadLine(&crAtChunkEnd), longLine);
    // 2047 characters plus the CR are consumed and nothing more, so the byte after the CR stays
    // unread.
    EXPECT_EQ(crAtChunkEnd.GetPosition(), 2048);
    EXPECT_EQ(StreamReadLine(&crAtChunkEnd), "def");
    // The final CR ends "def" and is consumed, leaving the position at the size.
    EXPECT_EQ(crAtChunkEnd.GetPosition(), crAtChunkEnd.GetSize());

    TStringStream limited("abcdef\r\nz");
    EXPECT_EQ(StreamReadLine(&limited, 4), "abcd");
    EXPECT_EQ(limited.GetPosition(), 4);
    // The second read under the same limit returns the remaining "ef" and consumes its CR LF.
    EXPECT_EQ(StreamReadLine(&limited, 4), "ef");
    EXPECT_EQ(StreamReadLine(&limited, 4), "z");

    TStringStream out;
    StreamWriteLine(&out, "line");
    EXPECT_EQ(out.DataString(), "line\r\n");
}


// An empty folder argument means TempDirectory, which always ends in a slash, so each expected
// prefix is a full folder path with its slash.
TEST(TempFiles, NewAndNamedInTheirFolder) {
    const std::string dir = TempDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    const std::filesystem::path own =
        std::filesystem::temp_directory_path() / ("mxt_probe_" + std::to_string(::getpid()));
    std::filesystem::create_directories(own);
    struct Case {
        std::string directory;
        std::string expectedDir;
    };
    const std::vector<Case> cases = {
        {"", dir},
        {own.string(), own.string() + "/"},
        {own.string() + "/", own.string() + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        const std::string a = MakeTempFileName(c.directory);
        const std::string b = MakeTempFileName(c.directory);
        EXPECT_NE(a, b);
        for (const std::string& name : {a, b}) {
            EXPECT_TRUE(std::filesystem::exists(name)) << name;
            // The file is created empty, which reserves the name before anyone else can take it.
            EXPECT_EQ(std::filesystem::file_size(name), 0u);
            EXPECT_EQ(name.substr(0, c.expectedDir.size()), c.expectedDir);
            EXPECT_EQ(std::filesystem::path(name).filename().string().substr(0, 3), "Mxt");
            std::filesystem::remove(name);
        }
    }
    // Only an existing folder is used: a missing path two levels down throws instead of being
    // created.
    EXPECT_THROW(MakeTempFileName(own.string() + "/missing/sub"), EMxException);
    std::filesystem::remove_all(own);
}

// Modes print as integers, 0 for workRead and 1 for workWrite. Each mode nests on its own, so a
// write begin is announced while a read is open. The read count sums 10 and 5 to 15.
TEST(MxComponent, WorkReportsNestAndStatusTextsFillTheirArgument) {
    TMxComponent component;
    std::vector<std::string> events;
    component.OnWorkBegin = [&](TObject* ASender, TWorkMode AMode, std::int32_t AMax) {
        EXPECT_EQ(ASender, &component);
        events.push_back("begin " + std::to_string(static_cast<int>(AMode)) + " " +
                         std::to_string(AMax));
    };
    component.OnWork = [&](TObject*, TWorkMode AMode, std::int32_t ACount) {
        events.push_back("work " + std::to_string(static_cast<int>(AMode)) + " " +
                         std::to_string(ACount));
    };
    component.OnWorkEnd = [&](TObject*, TWorkMode AMode) {
        events.push_back("end " + std::to_string(static_cast<int>(AMode)));
    };
    component.AdvanceWork(TWorkMode::workRead, 5);
    component.StartWork(TWorkMode::workRead, 100);
    component.StartWork(TWorkMode::workRead, 7);
    component.StartWork(TWorkMode::workWrite, 3);
    component.AdvanceWork(TWorkMode::workRead, 10);
    component.AdvanceWork(TWorkMode::workRead, 5);
    component.FinishWork(TWorkMode::workRead);
    component.FinishWork(TWorkMode::workWrite);
    component.FinishWork(TWorkMode::workRead);
    // A finish too many leaves the next start announced all the same.
    component.FinishWork(TWorkMode::workRead);
    component.StartWork(TWorkMode::workRead, 1);
    component.FinishWork(TWorkMode::workRead);
    EXPECT_EQ(events, (std::vector<std::string>{"begin 0 100", "begin 1 3", "work 0 10", "work 0 15",
                                                "end 1", "end 0", "begin 0 1", "end 0"}));

    std::vector<std::string> texts;
    // The argument of stConnected is ignored, while stStatusText and stStatus8 pass their text
    // unchanged. The percent sign shows the text is never used as a format.
    component.OnStatus = [&](TObject*, TMxStatus, const AnsiString& AText) { texts.push_back(AText); };
    component.ReportStatus(TMxStatus::stResolving, "mx.example");
    component.ReportStatus(TMxStatus::stConnecting, "10.0.0.1");
    component.ReportStatus(TMxStatus::stConnected, "ignored");
    component.ReportStatus(TMxStatus::stDisconnected);
    component.ReportStatus(TMxStatus::stStatusText, "100% done");
    component.ReportStatus(TMxStatus::stStatus8, "eight");
    EXPECT_EQ(texts, (std::vector<std::string>{"Resolving hostname mx.example.", "Connecting to 10.0.0.1.",
                                               "Connected.", "Disconnected.", "100% done", "eight"}));
}

TEST(MxComponent, TheRealStackLivesWhileAComponentDoesOnAnyThread) {
    // This relies on earlier tests having freed their components and reset the stack factory.
    ASSERT_EQ(MxComponentCount(), 0);
    EXPECT_EQ(GStack(), nullptr);
    {
        TMxComponent first;
        TMxStack* stack = GStack();
        EXPECT_NE(stack, nullptr);
        {
            TMxComponent second;
            EXPECT_EQ(MxComponentCount(), 2);
            // A second component shares the first one's stack rather than making another.
            EXPECT_EQ(GStack(), stack);
        }
        EXPECT_EQ(GStack(), stack);
        EXPECT_FALSE(TMxComponent::GetLocalHostName().empty());
    }
    EXPECT_EQ(GStack(), nullptr);
    // Components made and freed on several threads at once keep the count right.
    std::vector<std::thread> threads;
    // Four threads each make and free 50 components, so the count is changed concurrently. It must
    // end at zero with the stack released.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] {
            for (int j = 0; j < 50; ++j) TMxComponent component;
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(MxComponentCount(), 0);
    EXPECT_EQ(GStack(), nullptr);
    // The test's own thread counts as the main thread, and a newly started one does not.
    EXPECT_TRUE(InMainThread());
    bool other = true;
    std::thread([&] { other = InMainThread(); }).join();
    EXPECT_FALSE(other);
}


TEST(MxComponent, StackLivesWithTheMailComponents) {
    // The checks below need the stack absent at the start, which another live component would
    // prevent.
    if (MxComponentCount() != 0) GTEST_SKIP() << "another test keeps a mail component";
    EXPECT_EQ(GStack(), nullptr);
    // Stack() throws when no stack exists, whereas GStack() returns null.
    EXPECT_THROW(Stack(), EMxException);
    {
        TMxIOHandlerSocket first;
        TMxStack* stack = GStack();
        ASSERT_NE(stack, nullptr);
        {
            TMxIOHandlerSocket second;
            EXPECT_EQ(GStack(), stack);
        }
        EXPECT_EQ(GStack(), stack);
    }
    EXPECT_EQ(GStack(), nullptr);
    // This handler stays alive to the end of the test, so Stack() can be used for the lookup.
    TMxIOHandlerSocket again;
    EXPECT_NE(GStack(), nullptr);
    EXPECT_EQ(Stack().ResolveHostAddress("localhost"), "127.0.0.1");
}
