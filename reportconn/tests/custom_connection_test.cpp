// The custom connection through the engine: when it listens (also once read
// from a form), what it serves by default, renaming, aliases, the local
// filter, the row events, failing handlers and its end while held.
#include "ConnectionTest.h"

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/rtl/Streams.h"
#include "platform/sys/NamedMutex.h"
#include "reportconn/DataConnectManager.h"
#include "reportconn/DcDataSetConnection.h"
#include "reportconn/DcTableConnection.h"

#include <atomic>
#include <functional>
#include <memory>
#include <future>
#include <stdexcept>
#include <thread>

using namespace reportconn;

namespace {

using Lines = std::vector<std::string>;

// Fixture helpers that build custom connections on the fixture's Owner. Each test drives one
// through Engine, which takes the connection's name and a list of steps and returns the reply
// lines the test compares against.
class CustomConnectionTest : public ConnectionTest {
protected:
    // The name is set before the visibility. Setting rtDeveloper is what starts the listener (see
    // VisibilityStartsListening), so the connection listens under this name from the start.
    TDcCustomConnection* Listening(const AnsiString& Name) {
        auto* c = new TDcCustomConnection(Owner);
        c->SetName(Name);
        c->SetRuntimeVisibility(rtDeveloper);
        return c;
    }

    // Rows of (Name, Qty) with a null quantity in the third.
    TDcCustomConnection* Rows() {
        // Serves four rows in index order: A|1, B|2, A|null, A|2. OnOpen resets the index to 0,
        // and OnGetRow reads the static arrays at RowIndex, so the index must stay within 0..3.
        auto* c = Listening("Rows");
        c->OnOpen = [](TDcCustomConnection* C) {
            C->SetRowCount(4);
            C->SetRowIndex(0);
        };
        c->OnGetCols = [](TDcCustomConnection* C) {
            C->DefineColumn("Name", dtString, "", "", 10);
            C->DefineColumn("Qty", dtInteger, "", "", 0);
        };
        c->OnGetRow = [](TDcCustomConnection* C) {
            static const char* names[] = {"A", "B", "A", "A"};
            static const int qty[] = {1, 2, 0, 2};
            C->WriteStringValue("", names[C->RowIndex()]);
            // Row 2 writes null instead of qty[2]. The 0 stored there is never served, so no
            // integer filter can match that row.
            if (C->RowIndex() == 2)
                C->WriteNullValue();
            else
                C->WriteIntegerValue("", qty[C->RowIndex()]);
        };
        return c;
    }

    // A connection of its own name that does not listen yet.
    TDcCustomConnection* Custom(const AnsiString& Name) {
        // Unlike Listening, this leaves the visibility unset, so the connection does not listen
        // yet. Tests bind events and aliases first, then set a visibility.
        auto* c = new TDcCustomConnection(Owner);
        c->SetName(Name);
        return c;
    }

    // Three rows of a string, an integer and a string column.
    void ServeRows(TDcCustomConnection* C, std::vector<std::string> Names = {"a", "b", "c"}) {
        // Every open restarts at row 0 of three. A second open in a conversation therefore serves
        // the same rows again.
        C->OnOpen = [](TDcCustomConnection* Cn) {
            Cn->SetRowCount(3);
            Cn->SetRowIndex(0);
        };
        // Names is captured by value, so the lambda still has the column names after ServeRows
        // returns. The widths 30 and 50 show up as W=30 and W=50 in the cols reply.
        C->OnGetCols = [Names](TDcCustomConnection* Cn) {
            Cn->DefineColumn(Names[0], dtString, "", "", 30);
            Cn->DefineColumn(Names[1], dtInteger, "", "", 0);
            Cn->DefineColumn(Names[2], dtString, "", "", 50);
        };
        // Row i serves "r"+i, then i*10 (or null for row 1), then "z"+i. That gives r0|0|z0,
        // r1|null|z1 and r2|20|z2.
        C->OnGetRow = [](TDcCustomConnection* Cn) {
            const int i = Cn->RowIndex();
            Cn->WriteStringValue("", "r" + std::to_string(i));
            if (i == 1)
                Cn->WriteNullValue();
            else
                Cn->WriteIntegerValue("", i * 10);
            Cn->WriteStringValue("", "z" + std::to_string(i));
        };
    }
};

// A new connection starts as rtDeveloper, with the local filter on and at run time. Its Version is
// fixed at "1.0.0" and SetVersion is ignored.
TEST_F(CustomConnectionTest, ListensFromTheFirstVisibilityThatShowsIt) {
    auto* c = new TDcCustomConnection(Owner);
    EXPECT_EQ(c->RuntimeVisibility(), rtDeveloper);
    EXPECT_TRUE(c->LocalFilter());
    EXPECT_TRUE(c->RunTime());
    EXPECT_EQ(c->Version(), "1.0.0");
    c->SetVersion("2.0");
    EXPECT_EQ(c->Version(), "1.0.0");
    struct Step {
        std::function<void()> Do;
        TRuntimeVisibility Visibility;
        bool Listening;
    };
    // The steps run in order on one connection. ReadVisible(false) and rtNone start nothing.
    // ReadVisible(true) turns into rtEndUser and starts the listener. A later rtNone changes the
    // visibility but does not stop the listener.
    const std::vector<Step> steps = {
        {[&] { c->ReadVisible(false); }, rtDeveloper, false},
        {[&] { c->SetRuntimeVisibility(rtNone); }, rtNone, false},
        {[&] { c->ReadVisible(true); }, rtEndUser, true},
        {[&] { c->SetRuntimeVisibility(rtNone); }, rtNone, true},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].Do();
        EXPECT_EQ(c->RuntimeVisibility(), steps[i].Visibility);
        EXPECT_EQ(c->Listening(), steps[i].Listening);
    }
    // With an owner wrapped as DesignedOwner, the connection is not at run time. It listens at
    // once, without any visibility being set.
    auto* designed = new TDcCustomConnection(new DesignedOwner(Owner));
    EXPECT_FALSE(designed->RunTime());
    EXPECT_TRUE(designed->Listening());
}

// A connection renamed while it listens answers under its new name, whether
// or not an engine has already talked to it under the old one.
TEST_F(CustomConnectionTest, RenamedConnectionListensUnderItsNewName) {
    // visibility=1 is what an rtDeveloper connection reports
    // (UnboundConnectionAnswersWithItsDefaults shows rtEndUser reporting 2). runtime=1 marks a
    // run-time connection.
    const std::string handshake = "handshake After runtime=1 version=30003 visibility=1 identity=set";
    const std::string cols = "cols 1 | N=FieldName W=30 L=FieldName";
    const struct {
        bool TalkedToBefore;
        Lines Steps, Out;
    } cases[] = {
        {false, {"connect", "handshake", "cols", "open", "eof"},
         {handshake, handshake, cols, "empty", "eof 0"}},
        {true, {"handshake", "cols"}, {handshake, cols}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.TalkedToBefore);
        auto* c = Listening("Before");
        // Talking to the connection under the old name first checks that renaming also moves a
        // listener that has already answered an engine, not only one that has not.
        if (k.TalkedToBefore)
            ASSERT_EQ(Engine("Before", {"connect"}).at(0).rfind("handshake Before ", 0), 0u);
        c->SetName("After");
        EXPECT_EQ(Engine("After", k.Steps), k.Out);
        // Each case deletes its connection, so the next case can create "Before" again.
        delete c;
    }
}

// A name too long for the system's object names leaves that connection
// unserved; the others go on as before, and it still ends cleanly.
TEST_F(CustomConnectionTest, ANameTooLongForItsEventsServesNothing) {
    // The name is "Long" plus 400 characters, too long for the system's object names. It is
    // created first, and the connection made after it must still be served.
    auto* lost = Listening(AnsiString("Long") + AnsiString(400, 'x'));
    Listening("Short");
    EXPECT_EQ(Engine("Short", {"handshake", "cols"}),
              (Lines{"handshake Short runtime=1 version=30003 visibility=1 identity=set",
                     "cols 1 | N=FieldName W=30 L=FieldName"}));
    // Deleting the unserved connection must still return: it has no events to close, yet it ends
    // like any other.
    delete lost;
}

// Walks through each alias form. "Qty" has no '=' and changes nothing. " job = Job No " is trimmed
// and matches JOB without regard to case. "Job=Second" loses because the first matching line wins.
// "Secret=" hides Secret, and its value 99 is stepped over, so the row becomes "J1" | 5.
TEST_F(CustomConnectionTest, AliasesRenameAndHideColumns) {
    auto* c = Listening("Alias");
    c->FieldAliasList()->Add("Qty");
    c->FieldAliasList()->Add(" job = Job No ");
    c->FieldAliasList()->Add("Job=Second");
    c->FieldAliasList()->Add("Secret=");
    c->OnOpen = [](TDcCustomConnection* C) { C->SetRowCount(1); };
    c->OnGetCols = [](TDcCustomConnection* C) {
        C->DefineColumn("JOB", dtString, "", "", 10);
        C->DefineColumn("Secret", dtInteger, "", "", 0);
        C->DefineColumn("Qty", dtInteger, "", "", 0);
    };
    c->OnGetRow = [](TDcCustomConnection* C) {
        C->WriteStringValue("", "J1");
        C->WriteIntegerValue("", 99);
        C->WriteIntegerValue("", 5);
    };
    EXPECT_EQ(Engine("Alias", {"open", "cols", "first"}),
              (Lines{"empty", "cols 2 | N=Job No W=10 | N=Qty T=dtInteger", "row | \"J1\" | 5"}));
}

// Each case sets one filter and reads every row First and Next give.
TEST_F(CustomConnectionTest, LocalFilterSkipsRowsThatDiffer) {
    // Rows() registers the "Rows" connection, and every case below talks to it again. The filter
    // steps read column|operator|value|type, with type 0 for string items and 1 for integer items
    // as these cases use them.
    Rows();
    struct Case {
        const char* What;
        std::string Filter;
        Lines Rows;
    };
    // "name without case" also shows that the operator plays no part: NAME<>B keeps only the B
    // row. A type-1 item on the string column, or an item for an unknown column, is dropped, so
    // all four rows come back.
    const std::vector<Case> cases = {
        {"string",
         "filter:Name|=|A|0",
         {"row | \"A\" | 1", "row | \"A\" | null", "row | \"A\" | 2"}},
        {"name without case", "filter:NAME|<>|B|0", {"row | \"B\" | 2"}},
        {"integer; null never matches", "filter:Qty|=|2|1", {"row | \"B\" | 2", "row | \"A\" | 2"}},
        {"two columns", "filter:Name|=|A|0;Qty|=|1|1", {"row | \"A\" | 1"}},
        {"type differs: dropped",
         "filter:Qty|=|B|0",
         {"row | \"A\" | 1", "row | \"B\" | 2", "row | \"A\" | null", "row | \"A\" | 2"}},
        {"unknown column: dropped",
         "filter:Other|=|B|0",
         {"row | \"A\" | 1", "row | \"B\" | 2", "row | \"A\" | null", "row | \"A\" | 2"}},
        {"no match", "filter:Name|=|C|0", {}},
        {"string case matters", "filter:Name|=|a|0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Lines expected{"cols 2 | N=Name W=10 | N=Qty T=dtInteger", "empty"};
        expected.insert(expected.end(), c.Rows.begin(), c.Rows.end());
        expected.push_back("end");
        // One next is sent for each expected row, so the final reply is always "end", even when no
        // row matches.
        Lines steps{"open", "cols", c.Filter, "first"};
        for (std::size_t i = 0; i < c.Rows.size(); ++i)
            steps.push_back("next");
        auto out = Engine("Rows", steps);
        // Only open's reply is dropped; the cols reply stays first in the comparison.
        out.erase(out.begin()); // open
        EXPECT_EQ(out, expected);
    }
}

// Typed filter values as the engine sends them, one column each.
TEST_F(CustomConnectionTest, LocalFilterComparesTypedValues) {
    // Two rows, and each typed item below matches only row 1. Row 0 holds 2.0, 3, 3.0, false, 7
    // and blob "y". Row 1 holds 1.5, 1, 2.0, true, 10000 and "x".
    auto* c = Listening("Typed");
    c->OnOpen = [](TDcCustomConnection* C) { C->SetRowCount(2); };
    c->OnGetCols = [](TDcCustomConnection* C) {
        C->DefineColumn("F", dtFloat, "", "", 0);
        C->DefineColumn("C", dtCurrency, "", "", 0);
        C->DefineColumn("D", dtDateTime, "", "", 0);
        C->DefineColumn("B", dtBoolean, "", "", 0);
        C->DefineColumn("L", dtInt64, "", "", 0);
        C->DefineColumn("M", dtMemo, "", "", 0);
    };
    c->OnGetRow = [](TDcCustomConnection* C) {
        const int r = C->RowIndex();
        C->WriteFloatValue("", r ? 1.5 : 2.0);
        C->WriteCurrencyValue("", Currency(r ? 1 : 3));
        C->WriteDateTimeValue("", TDateTime(r ? 2.0 : 3.0));
        C->WriteBooleanValue("", r == 1);
        C->WriteInt64Value("", r ? 10000 : 7);
        C->WriteBlobValue(r ? "x" : "y");
    };
    const std::string extended15 = "000000000000"
                                   "00c0"
                                   "ff3f";
    const std::string one = "1027000000000000", two = "0000000000000040";
    struct Case {
        const char* What;
        std::string Item;
    };
    const std::vector<Case> cases = {
        {"float", Str("F") + Str("=") + Str("1.5") + Int(3) + extended15},
        {"currency", Str("C") + Str("=") + Str("1") + Int(4) + one},
        {"date-time", Str("D") + Str("=") + Str("2") + Int(8) + two},
        {"boolean", Str("B") + Str("=") + Str("T") + Int(2) + "01"},
        {"int64", Str("L") + Str("=") + Str("1") + Int(12) + one},
        {"blob always matches, so the boolean decides",
         Str("M") + Str("=") + Str("z") + Int(10) + Str("B") + Str("=") + Str("T") + Int(2) + "01"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.What);
        const auto out =
            Engine("Typed", {"open", "cols", "raw:" + Int(6) + k.Item + Str(""), "first", "next"});
        ASSERT_EQ(out.size(), 5u);
        // Currency 1 is shown as its scaled integer 10000. The blob shows only as blob:1.
        EXPECT_EQ(out[3], "row | 1.5 | 10000 | 2 | true | 10000 | blob:1");
        // Row 0 is skipped and row 1 is served. The next step therefore finds no further match and
        // answers end.
        EXPECT_EQ(out[4], "end");
    }
}

// Each case binds a different row event to a fresh Rows connection and reads the replies to first
// and next.
TEST_F(CustomConnectionTest, RowEventsDecideWhatIsServed) {
    struct Case {
        const char* What;
        std::function<void(TDcCustomConnection*)> Bind;
        Lines Out;
    };
    // "own iteration": OnFirst jumps to row 3 (A|2), and OnNext moves to 8, past the four rows, so
    // next answers end. The odd-row validation gives rows 1 and 3 whether or not the local filter
    // is on.
    const std::vector<Case> cases = {
        {"at its end at once",
         [](auto* C) { C->OnEOF = [](TDcCustomConnection*, bool& Eof) { Eof = true; }; },
         {"end", "end"}},
        {"odd rows only",
         [](auto* C) {
             C->OnValidateRow = [](TDcCustomConnection* Self, bool& Valid) {
                 Valid = Self->RowIndex() % 2 == 1;
             };
         },
         {"row | \"B\" | 2", "row | \"A\" | 2"}},
        {"own iteration",
         [](auto* C) {
             C->OnFirst = [](TDcCustomConnection* Self) { Self->SetRowIndex(3); };
             C->OnNext = [](TDcCustomConnection* Self) { Self->SetRowIndex(Self->RowIndex() + 5); };
         },
         {"row | \"A\" | 2", "end"}},
        {"odd rows without the local filter",
         [](auto* C) {
             C->SetLocalFilter(false);
             C->OnValidateRow = [](TDcCustomConnection* Self, bool& Valid) {
                 Valid = Self->RowIndex() % 2 == 1;
             };
         },
         {"row | \"B\" | 2", "row | \"A\" | 2"}},
        {"a failing row handler",
         [](auto* C) {
             C->OnGetRow = [](TDcCustomConnection*) { throw Exception("lost the row"); };
         },
         {"empty", "empty"}},
    };
    // Each case gets its own connection and deletes it, so the events bound in one case never
    // reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        auto* conn = Rows();
        c.Bind(conn);
        auto out = Engine("Rows", {"open", "cols", "first", "next"});
        ASSERT_EQ(out.size(), 4u);
        // The open and cols replies are skipped; only the first and next replies are compared.
        EXPECT_EQ(Lines(out.begin() + 2, out.end()), c.Out);
        delete conn;
    }
}

// Each handler throws something different: an Exception, a std::runtime_error and an int. Every
// command still gets a reply. The cols reply is empty rather than a half-built column list. Since
// OnOpen threw before any SetRowCount, eof answers 1.
TEST_F(CustomConnectionTest, FailingHandlersStillComplete) {
    auto* c = Rows();
    c->OnOpen = [](TDcCustomConnection*) { throw Exception("no data"); };
    c->OnGetSorts = [](TDcCustomConnection*) { throw std::runtime_error("not ours"); };
    c->OnRestore = [](TDcCustomConnection*) { throw 42; };
    c->OnGetCols = [](TDcCustomConnection* C) {
        C->DefineColumn("Name", dtString, "", "", 10);
        throw Exception("half done");
    };
    EXPECT_EQ(Engine("Rows", {"open", "cols", "sorts", "restore", "eof"}),
              (Lines{"empty", "empty", "empty", "empty", "eof 1"}));
}

// Without the local filter the connection reads the items itself.
TEST_F(CustomConnectionTest, OwnFilterReadsEveryTypedItem) {
    // With the local filter off, OnSetFilter receives the request and pulls the items one by one
    // until ReadFilterItem returns false.
    auto* c = Listening("Own");
    c->SetLocalFilter(false);
    std::vector<std::string> seen;
    c->OnSetFilter = [&](TDcCustomConnection* C) {
        while (C->ReadFilterItem()) {
            const auto& v = C->FilterValue();
            // Each seen entry records the name, operator, text, type number, and the value's Whole
            // and Real parts.
            seen.push_back(std::string(C->FilterFieldName().c_str()) + " " +
                           C->FilterOperator().c_str() + " " + C->FilterValueText().c_str() + " " +
                           std::to_string(static_cast<int>(C->FilterDataType())) + " " +
                           std::to_string(v.Whole) + " " + std::to_string(v.Real));
        }
    };
    // dtFloat 1.5 as an 80-bit extended: mantissa 0xC000000000000000, exponent 0x3FFF.
    const std::string extended = "000000000000"
                                 "00c0"
                                 "ff3f";
    const std::string currency = "1027000000000000"; // 10000: 1.0000
    const std::string date = "0000000000000040";     // 2.0
    // Five items: F>, C=, D< with type 6, B= with type 2, and S= with type 0. The empty name at
    // the end closes the list.
    const std::string request =
        Int(6) + Str("F") + Str(">") + Str("1.5") + Int(3) + extended + Str("C") + Str("=") +
        Str("1") + Int(4) + currency + Str("D") + Str("<") + Str("x") + Int(6) + date + Str("B") +
        Str("=") + Str("T") + Int(2) + "01" + Str("S") + Str("=") + Str("it's") + Int(0) + Str("");
    // A filter the connection reads itself still gets an empty reply.
    EXPECT_EQ(Engine("Own", {"raw:" + request}), (Lines{"empty"}));
    // Whole carries the currency's scaled 10000 and the boolean's 1. Real carries the float and
    // the date. The string item's text "it's" arrives with its quote intact.
    EXPECT_EQ(seen, (Lines{"F > 1.5 3 0 1.500000", "C = 1 4 10000 0.000000", "D < x 6 0 2.000000",
                           "B = T 2 1 0.000000", "S = it's 0 0 0.000000"}));
}

// Destroying a connection while someone else holds the controller mutex
// delays its end by at most its wait for the mutex: it still stops its
// thread, leaves the manager, and the mutex is free once the holder lets go.
TEST_F(CustomConnectionTest, DestroyingWhileTheControllerIsHeldStillStops) {
    // The three cases cover a held mutex with and without an earlier connect, and a connected end
    // with the mutex free.
    const struct {
        bool Held;
        bool Connected;
    } cases[] = {{true, false}, {true, true}, {false, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "held " << k.Held << ", connected " << k.Connected);
        auto* c = Listening("Held");
        if (k.Connected)
            ASSERT_EQ(Engine("Held", {"connect"}).size(), 1u);
        // taken tells the test that the holder owns the mutex. done lets the holder release it,
        // but only after the delete has returned.
        std::promise<void> taken, done;
        std::thread holder;
        if (k.Held) {
            holder = std::thread([&] {
                TNamedMutex m(RDCControler);
                // The result of this wait is not checked; taken is set either way.
                m.WaitFor(1000);
                taken.set_value();
                done.get_future().wait();
                m.Release();
            });
            // Waiting here makes sure the delete below runs while the other thread holds the
            // mutex.
            taken.get_future().wait();
        }
        delete c;
        if (k.Held) {
            done.set_value();
            holder.join();
        }
        // After the delete, the connection has left the manager, even when the mutex was held
        // during its end.
        EXPECT_EQ(DataConnectManager().Count(), 0);
        TNamedMutex mine(RDCControler);
        // A zero wait that does not time out shows the mutex is free again after the holder let
        // go. It is released so the next case starts clean.
        EXPECT_NE(mine.WaitFor(0), TWaitResult::wrTimeout);
        mine.Release();
    }
}

TEST_F(CustomConnectionTest, AliasesRenameHideAndSkipColumns) {
    struct Case {
        std::vector<std::string> Aliases;
        std::string Cols, First;
    };
    // In the last case, "a= " trims to an empty alias and hides a, while "c=Cee" renames c. The
    // row then drops r0 and keeps 0 and "z0".
    const Case cases[] = {
        {{}, "cols 3 | N=a W=30 | N=b T=dtInteger | N=c W=50", "row | \"r0\" | 0 | \"z0\""},
        // Name part trimmed and compared without case; the first line wins.
        {{" A = Alpha ", "a=Other"},
         "cols 3 | N=Alpha W=30 | N=b T=dtInteger | N=c W=50",
         "row | \"r0\" | 0 | \"z0\""},
        // An empty alias hides the column; its value is stepped over.
        {{"b="}, "cols 2 | N=a W=30 | N=c W=50", "row | \"r0\" | \"z0\""},
        {{"a= ", "c=Cee"}, "cols 2 | N=b T=dtInteger | N=Cee W=50", "row | 0 | \"z0\""},
    };
    // The counter gives each case its own name, Alias1 to Alias4, so no case talks to the
    // connection of another.
    int n = 0;
    for (const auto& k : cases) {
        const std::string name = "Alias" + std::to_string(++n);
        auto* c = Custom(name);
        ServeRows(c);
        for (const auto& line : k.Aliases)
            c->FieldAliasList()->Add(line);
        c->SetRuntimeVisibility(rtDeveloper);
        // The aliases are added before the visibility is set, so they are in place when the
        // listener starts.
        const Lines out = Engine(name, {"connect", "open", "cols", "first"});
        ASSERT_EQ(out.size(), 4u) << name;
        EXPECT_EQ(out[2], k.Cols) << name;
        EXPECT_EQ(out[3], k.First) << name;
        delete c;
    }
}

TEST_F(CustomConnectionTest, LocalFilterSkipsRowsThatDifferAndNulls) {
    struct Case {
        std::string Filter;
        Lines Rows; // first, next, next
    };
    // Worked case: b=10 matches no row, because row 1 holds null rather than 10 and rows 0 and 2
    // hold 0 and 20. So all three replies are end. In the last case, c=5 with type 1 sits on a
    // string column and is dropped along with the unknown column, so every row is served.
    const Case cases[] = {
        // The name matches without case; the operator plays no part.
        {"filter:A|<>|r2|0", {"row | \"r2\" | 20 | \"z2\"", "end", "end"}},
        // A null never matches a filter value on its column.
        {"filter:b|=|10|1", {"end", "end", "end"}},
        {"filter:b|=|20|1", {"row | \"r2\" | 20 | \"z2\"", "end", "end"}},
        // Items for an unknown column or of another type are dropped.
        // Strings compare with case.
        {"filter:a|=|R2|0", {"end", "end", "end"}},
        {"filter:c|=|z0|0;b|=|0|1", {"row | \"r0\" | 0 | \"z0\"", "end", "end"}},
        {"filter:nope|=|x|0;c|=|5|1",
         {"row | \"r0\" | 0 | \"z0\"", "row | \"r1\" | null | \"z1\"",
          "row | \"r2\" | 20 | \"z2\""}},
    };
    // A fresh name per case, Filter1 to Filter6, with each connection deleted at the end of its
    // case.
    int n = 0;
    for (const auto& k : cases) {
        const std::string name = "Filter" + std::to_string(++n);
        auto* c = Custom(name);
        ServeRows(c);
        c->SetRuntimeVisibility(rtDeveloper);
        const Lines out =
            Engine(name, {"connect", "open", "cols", k.Filter, "first", "next", "next"});
        ASSERT_EQ(out.size(), 7u) << name;
        EXPECT_EQ(out[3], "empty") << name;
        EXPECT_EQ(Lines(out.begin() + 4, out.end()), k.Rows) << k.Filter;
        delete c;
    }
}

// Writes each byte in memory order as two lowercase hex digits. The three-character buffer holds
// two digits and the terminator. For example, a byte 0x0a becomes "0a".
std::string BytesHex(const void* Bytes, std::size_t Count) {
    std::string hex;
    char b[3];
    for (std::size_t i = 0; i < Count; ++i) {
        std::snprintf(b, sizeof b, "%02x", static_cast<const unsigned char*>(Bytes)[i]);
        hex += b;
    }
    return hex;
}

// Row i holds f=1.5i, d=45000.25+i, k=i*10^12, m=Currency(i) and t=(i==1). The first four filters
// pick row 2 and the boolean picks row 1.
TEST_F(CustomConnectionTest, LocalFilterOnTypedValues) {
    auto* c = Custom("Typed");
    c->OnOpen = [](TDcCustomConnection* Cn) { Cn->SetRowCount(3); };
    c->OnGetCols = [](TDcCustomConnection* Cn) {
        Cn->DefineColumn("f", dtFloat, "", "", 0);
        Cn->DefineColumn("d", dtDateTime, "", "", 0);
        Cn->DefineColumn("k", dtInt64, "", "", 0);
        Cn->DefineColumn("m", dtCurrency, "", "", 0);
        Cn->DefineColumn("t", dtBoolean, "", "", 0);
    };
    c->OnGetRow = [](TDcCustomConnection* Cn) {
        const int i = Cn->RowIndex();
        Cn->WriteFloatValue("", i * 1.5);
        Cn->WriteDateTimeValue("", TDateTime(45000.25 + i));
        Cn->WriteInt64Value("", i * 1000000000000LL);
        Cn->WriteCurrencyValue("", Currency(i));
        Cn->WriteBooleanValue("", i == 1);
    };
    c->SetRuntimeVisibility(rtDeveloper);
    // Builds one item with an empty value text. The value travels only as the raw bytes of its
    // type.
    auto item = [](const char* Name, int Type, const void* Value, std::size_t Size) {
        return Str(Name) + Str("=") + Str("") + Int(Type) + BytesHex(Value, Size);
    };
    std::uint8_t ext[10];
    // The float item carries a 10-byte extended value made from 3.0, matching row 2's 1.5*2.
    DoubleToExtended(3.0, ext);
    const double date = 45002.25;
    // money is sent as the scaled value 20000, which compares equal to Currency(2) in row 2.
    const std::int64_t big = 2000000000000LL, money = 20000;
    const std::uint8_t yes = 1;
    const std::string filters[] = {
        item("f", 3, ext, 10),   item("d", 8, &date, 8), item("k", 12, &big, 8),
        item("m", 4, &money, 8), item("t", 2, &yes, 1),
    };
    // The date 45002.25 is printed as 45002.2, so only the row's reply format rounds it; the
    // comparison itself uses the full value.
    const std::string rows[] = {"row | 3 | 45002.2 | 2000000000000 | 20000 | false",
                                "row | 3 | 45002.2 | 2000000000000 | 20000 | false",
                                "row | 3 | 45002.2 | 2000000000000 | 20000 | false",
                                "row | 3 | 45002.2 | 2000000000000 | 20000 | false",
                                "row | 1.5 | 45001.2 | 1000000000000 | 10000 | true"};
    // Each filter is tried on its own. Its matching row comes first, and next then answers end
    // because only one row of the three matches.
    for (int i = 0; i < 5; ++i) {
        const Lines out =
            Engine("Typed", {"connect", "open", "cols", "raw:" + Int(6) + filters[i] + Str(""),
                             "first", "next", "disconnect"});
        ASSERT_EQ(out.size(), 7u) << i;
        EXPECT_EQ(out[3], "empty") << i;
        EXPECT_EQ(out[4], rows[i]) << i;
        EXPECT_EQ(out[5], "end") << i;
    }
}

// OnValidateRow rejects row 0 throughout. The filter a=r1 serves r1. An empty filter request (6
// followed by only the closing empty name) then lifts the filter, but row 0 stays rejected, so
// first gives r1, then r2, then end.
TEST_F(CustomConnectionTest, LaterFilterAndRowValidation) {
    auto* c = Custom("Valid");
    ServeRows(c);
    c->OnValidateRow = [](TDcCustomConnection* Cn, bool& Valid) { Valid = Cn->RowIndex() != 0; };
    c->SetRuntimeVisibility(rtDeveloper);
    const Lines out = Engine("Valid", {"connect", "open", "cols", "filter:a|=|r1|0", "first",
                                       "raw:" + Int(6) + Str(""), "first", "next", "next"});
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out[4], "row | \"r1\" | null | \"z1\"");
    EXPECT_EQ(out[5], "empty");
    EXPECT_EQ(out[6], "row | \"r1\" | null | \"z1\"");
    EXPECT_EQ(out[7], "row | \"r2\" | 20 | \"z2\"");
    EXPECT_EQ(out[8], "end");
}

// Display text is sent only when it differs from the value's own text. "x" for x and "5" for 5 are
// dropped, while "Ex" and "five" go along as "Ex" => "x" and "five" => 5.
TEST_F(CustomConnectionTest, DisplayTextGoesAlongOnlyWhenItDiffers) {
    auto* c = Custom("Shown");
    c->OnGetCols = [](TDcCustomConnection* Cn) {
        Cn->DefineColumn("s1", dtString, "", "", 0);
        Cn->DefineColumn("s2", dtString, "", "", 0);
        Cn->DefineColumn("i1", dtInteger, "", "", 0);
        Cn->DefineColumn("i2", dtInteger, "", "", 0);
        Cn->DefineColumn("b", dtBoolean, "", "", 0);
        Cn->DefineColumn("n", dtInteger, "", "", 0);
    };
    c->OnGetRow = [](TDcCustomConnection* Cn) {
        Cn->WriteStringValue("x", "x");
        Cn->WriteStringValue("Ex", "x");
        Cn->WriteIntegerValue("5", 5);
        Cn->WriteIntegerValue("five", 5);
        Cn->WriteBooleanValue("", true);
        Cn->WriteNullValue();
    };
    c->SetRuntimeVisibility(rtDeveloper);
    const Lines out = Engine("Shown", {"connect", "open", "cols", "first"});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[3], "row | \"x\" | \"Ex\" => \"x\" | 5 | \"five\" => 5 | true | null");
}

// The end reported at once: First answers the end byte only, and no row is
// asked of the handler.
TEST_F(CustomConnectionTest, EndAtOnceGivesTheEndByteOnly) {
    // The rows counter proves OnGetRow is never asked for a row once OnEOF reports the end.
    auto* c = Custom("AtEnd");
    ServeRows(c);
    int rows = 0;
    c->OnGetRow = [&rows](TDcCustomConnection* C) {
        ++rows;
        C->WriteStringValue("", "x");
    };
    c->OnEOF = [](TDcCustomConnection*, bool& Eof) { Eof = true; };
    c->SetRuntimeVisibility(rtDeveloper);
    // The hex step shows the whole reply buffer after first; it holds only the end marker and no
    // row.
    const Lines out = Engine("AtEnd", {"connect", "open", "cols", "first", "hex", "eof"});
    ASSERT_EQ(out.size(), 6u) << ::testing::PrintToString(out);
    EXPECT_EQ(out[3], "end");
    EXPECT_EQ(out[4], "hex 0900000000000000"
                      "01");
    EXPECT_EQ(out[5], "eof 1");
    EXPECT_EQ(rows, 0);
}

// Each case creates a fresh Vis connection. ReadVisible(true) ends as rtEndUser and listens. An
// explicit rtNone leaves it silent. rtDeveloper or rtEndUser starts listening.
TEST_F(CustomConnectionTest, VisibilityStartsListening) {
    struct Case {
        bool Visible;
        TRuntimeVisibility Set;
        bool Listens;
        TRuntimeVisibility Ends;
    };
    const Case cases[] = {
        {false, rtNone, false, rtNone},
        {false, rtDeveloper, true, rtDeveloper},
        {false, rtEndUser, true, rtEndUser},
        {true, rtNone, true, rtEndUser},
    };
    for (const auto& k : cases) {
        auto* c = Custom("Vis");
        // The default visibility alone starts nothing: a fresh connection reports rtDeveloper yet
        // does not listen until a visibility is actually set or read.
        EXPECT_EQ(c->RuntimeVisibility(), rtDeveloper);
        EXPECT_FALSE(c->Listening());
        if (k.Visible)
            c->ReadVisible(true);
        else
            c->SetRuntimeVisibility(k.Set);
        EXPECT_EQ(c->Listening(), k.Listens);
        EXPECT_EQ(c->RuntimeVisibility(), k.Ends);
        delete c;
    }
}

// A connection placed on a form being designed listens from its creation,
// as a design-time connection, whatever version it is given.
TEST_F(CustomConnectionTest, DesignTimeConnectionListensAtOnce) {
    // A form in the designing state makes every connection placed on it a design-time one.
    struct DesignedForm : TComponent {
        DesignedForm() : TComponent(nullptr) { SetDesigning(true); }
    } form;
    auto* c = new TDcCustomConnection(&form);
    c->SetName("Designed");
    EXPECT_FALSE(c->RunTime());
    EXPECT_TRUE(c->Listening());
    EXPECT_EQ(c->RuntimeVisibility(), rtDeveloper);
    EXPECT_EQ(c->Version(), "1.0.0");
    c->SetVersion("9");
    EXPECT_EQ(c->Version(), "1.0.0");
    const auto out = Engine("Designed", {"connect"});
    ASSERT_EQ(out.size(), 1u);
    // A design-time connection says runtime=0 in its handshake.
    EXPECT_EQ(out[0].rfind("handshake Designed runtime=0 ", 0), 0u) << out[0];
    delete c;
}

// A connection without events answers every command with its own defaults:
// one placeholder column, and a row whose text is in the buffer but has no
// offset entry, so the column shows none.
TEST_F(CustomConnectionTest, UnboundConnectionAnswersWithItsDefaults) {
    // The placeholder's bytes in the same lowercase hex that the hex step prints, so they can be
    // looked for inside its reply.
    std::string placeholderHex;
    for (unsigned char ch : std::string("[Inactive at design-time]")) {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", ch);
        placeholderHex += b;
    }
    // A marker that never appears as a reply: where it stands in the expected lines, the loop
    // below checks that placeholderHex occurs in the real reply instead of comparing exactly.
    const std::string placeholderInBuffer = "hex holding the placeholder text";
    const std::string developer = "handshake Plain runtime=1 version=30003 visibility=1 identity=set";
    const std::string endUser = "handshake Plain runtime=1 version=30003 visibility=2 identity=set";
    const std::string cols = "cols 1 | N=FieldName W=30 L=FieldName";
    // Three orders of the same commands show that the defaults do not depend on order. cols before
    // open, first before eof, and a second first after sorts all give the same answers.
    const struct {
        TRuntimeVisibility Visibility;
        Lines Steps, Out;
    } cases[] = {
        {rtDeveloper,
         {"connect", "open", "cols", "first", "eof", "next", "eof", "sorts", "first", "disconnect"},
         {developer, "empty", cols, "row | -", "eof 0", "end", "eof 1", "sorts \"\"", "row | -",
          "disconnected"}},
        {rtEndUser,
         {"connect", "cols", "open", "first", "next", "eof", "sorts", "restore"},
         {endUser, cols, "empty", "row | -", "end", "eof 1", "sorts \"\"", "empty"}},
        {rtEndUser,
         {"connect", "open", "cols", "eof", "first", "hex", "sorts", "next", "eof"},
         {endUser, "empty", cols, "eof 0", "row | -", placeholderInBuffer, "sorts \"\"", "end",
          "eof 1"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::PrintToString(k.Steps));
        auto* c = new TDcCustomConnection(Owner);
        c->SetName("Plain");
        c->SetRuntimeVisibility(k.Visibility);
        const Lines out = Engine("Plain", k.Steps);
        // Checking the sizes first keeps the indexed loop within both vectors.
        ASSERT_EQ(out.size(), k.Out.size()) << ::testing::PrintToString(out);
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (k.Out[i] == placeholderInBuffer)
                EXPECT_NE(out[i].find(placeholderHex), std::string::npos) << out[i];
            else
                EXPECT_EQ(out[i], k.Out[i]) << i;
        }
        delete c;
    }
}

// The first matching alias line names the column; an empty alias hides it,
// and its values are stepped over.
TEST_F(CustomConnectionTest, AliasesNameDescribedColumnsAndStepOverHiddenValues) {
    // The alias text is parsed line by line. " alpha = First " names Alpha, "Beta=" hides Beta,
    // "ALPHA=Second" loses to the earlier line, and "gamma=Third" names Gamma.
    auto* c = ForEndUser<TDcCustomConnection>("Aliased");
    c->FieldAliasList()->SetText(" alpha = First \nBeta=\nALPHA=Second\ngamma=Third");
    c->OnOpen = [](TDcCustomConnection* C) { C->SetRowCount(1); };
    // The third argument becomes D= and the fourth L=, as Gamma's "D=desc" and "L=Full" show.
    c->OnGetCols = [](TDcCustomConnection* C) {
        C->DefineColumn("Alpha", dtString, "", "", 10);
        C->DefineColumn("Beta", dtInteger, "", "", 0);
        C->DefineColumn("Gamma", dtInteger, "desc", "Full", 4);
        C->DefineColumn("Delta", dtBoolean, "", "", 0);
    };
    c->OnGetRow = [](TDcCustomConnection* C) {
        C->WriteStringValue("", "a");
        // The hidden column takes any value unchecked.
        C->WriteStringValue("", "hidden");
        // The display text "seven" differs from the value 8's own text, so it goes along with it.
        C->WriteIntegerValue("seven", 8);
        C->WriteBooleanValue("True", true);
    };
    const auto out = Engine("Aliased", {"connect", "cols", "open", "first", "next"});
    ASSERT_EQ(out.size(), 5u) << ::testing::PrintToString(out);
    EXPECT_EQ(out[1], "cols 3 | N=First W=10 | N=Third T=dtInteger W=4 L=Full D=desc | N=Delta "
                      "T=dtBoolean");
    // "True" is the value's own text, so no display text goes with it.
    EXPECT_EQ(out[3], "row | \"a\" | \"seven\" => 8 | true");
    EXPECT_EQ(out[4], "end");
}

// Filter is the step sent after open. Expected holds the replies to first, next and next.
struct FilterCase {
    const char* Filter;
    std::vector<std::string> Expected; // first, next, next
};

// Rows of (Name, N) where N is null in the third row; the engine filters.
class LocalFilterTest : public CustomConnectionTest, public ::testing::WithParamInterface<FilterCase> {};

// Rows are a|0, b|1, c|null and b|1. Row 2 would hold 0 but writes null.
TEST_P(LocalFilterTest, FirstAndNextSkipRowsThatDoNotMatch) {
    auto* c = ForEndUser<TDcCustomConnection>("Filtered");
    c->OnOpen = [](TDcCustomConnection* C) { C->SetRowCount(4); };
    c->OnGetCols = [](TDcCustomConnection* C) {
        C->DefineColumn("Name", dtString, "", "", 0);
        C->DefineColumn("N", dtInteger, "", "", 0);
    };
    c->OnGetRow = [](TDcCustomConnection* C) {
        static const char* names[] = {"a", "b", "c", "b"};
        C->WriteStringValue("", names[C->RowIndex()]);
        if (C->RowIndex() == 2)
            C->WriteNullValue();
        else
            C->WriteIntegerValue("", C->RowIndex() % 2);
    };
    auto out =
        Engine("Filtered", {"connect", "cols", "open", GetParam().Filter, "first", "next", "next"});
    ASSERT_EQ(out.size(), 7u) << ::testing::PrintToString(out);
    // Drops the replies to connect, cols, open and the filter, leaving the three row replies.
    out.erase(out.begin(), out.begin() + 4);
    EXPECT_EQ(out, GetParam().Expected);
}

// With N=0, row 0 matches, and row 2, whose 0 was written as null, does not, so next answers end
// twice. With Name<>c, the operator is ignored and only c matches.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalFilterTest,
    ::testing::Values(
        // A string filter, the name compared without regard to case.
        FilterCase{"filter:NAME|=|b|0", {"row | \"b\" | 1", "row | \"b\" | 1", "end"}},
        // An integer filter: the null row never matches.
        FilterCase{"filter:N|=|0|1", {"row | \"a\" | 0", "end", "end"}},
        // An item whose type differs from the column's is dropped.
        FilterCase{"filter:N|=|b|0", {"row | \"a\" | 0", "row | \"b\" | 1", "row | \"c\" | null"}},
        // An item for no column is dropped; the operator plays no part.
        FilterCase{"filter:Other|<>|x|0;Name|<>|c|0", {"row | \"c\" | null", "end", "end"}}));

// A handler that fails still completes the command; the conversation goes on.
TEST_F(CustomConnectionTest, FailingHandlersStillCompleteTheCommand) {
    // Row 0 writes two values for one column and row 1 writes a string into an integer column.
    // Both are refused, so first and next answer empty.
    auto* c = ForEndUser<TDcCustomConnection>("Failing");
    c->OnOpen = [](TDcCustomConnection* C) { C->SetRowCount(2); };
    c->OnGetCols = [](TDcCustomConnection* C) { C->DefineColumn("N", dtInteger, "", "", 0); };
    c->OnGetRow = [](TDcCustomConnection* C) {
        if (C->RowIndex() == 0) {
            // Too many values, then the wrong type: both are refused.
            C->WriteIntegerValue("", 1);
            C->WriteIntegerValue("", 2);
        } else {
            C->WriteStringValue("", "x");
        }
    };
    // A handler that throws something other than an Exception still leaves the raw request with an
    // empty reply.
    c->OnSetSort = [](TDcCustomConnection*) { throw std::runtime_error("not ours"); };
    // The last two steps also reply empty: nothing from the earlier failures carries over into
    // them.
    const auto out =
        Engine("Failing", {"connect", "cols", "open", "first", "next", "raw:08000000", "row"});
    ASSERT_EQ(out.size(), 7u) << ::testing::PrintToString(out);
    EXPECT_EQ(out[3], "empty");
    EXPECT_EQ(out[4], "empty");
    EXPECT_EQ(out[5], "empty");
    EXPECT_EQ(out[6], "empty");
}

// A form read from its stream listens as its stored visibility says; an old
// form's Visible counts as end-user.
TEST_F(CustomConnectionTest, FormStreamStartsTheListener) {
    // Each pair holds a stored property line and the visibility its handshake should then report.
    const std::pair<const char*, const char*> cases[] = {
        {"Visible = True", "visibility=2"},
        {"RuntimeVisibility = rtDeveloper", "visibility=1"},
    };
    int serial = 0;
    for (const auto& [line, expected] : cases) {
        const std::string name = "Streamed" + std::to_string(++serial);
        // The form text is turned into the binary stream that ReadComponentRes reads. The
        // connection is built from that stream alone, with its alias renaming the placeholder
        // column to Shown.
        TStringStream text(
            AnsiString("object " + name + ": TDcCustomConnection\n  " + line +
                       "\n  FieldAliasList.Strings = (\n    'FieldName=Shown')\nend\n"));
        TMemoryStream binary;
        ObjectTextToBinary(&text, &binary);
        binary.SetPosition(0);
        // unique_ptr owns the component that was read, since it has no owner.
        std::unique_ptr<TComponent> read(ReadComponentRes(&binary, nullptr));
        const auto out = Engine(name, {"connect", "cols"});
        ASSERT_EQ(out.size(), 2u) << line << ::testing::PrintToString(out);
        EXPECT_NE(out[0].find(expected), std::string::npos) << out[0];
        EXPECT_EQ(out[1], "cols 1 | N=Shown W=30 L=FieldName");
        // Frees the connection before the next case builds its own.
        read.reset();
    }
}

// Gives sizeof(T) byte pairs in memory order. An int64 12345 therefore yields 16 hex digits in the
// host's byte order.
template <class T> std::string ValueHex(const T& Value) {
    std::string hex;
    char buf[3];
    const auto* bytes = reinterpret_cast<const unsigned char*>(&Value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
        hex += buf;
    }
    return hex;
}

// A set-filter request of one typed item.
std::string TypedFilter(const std::string& Name, TRPDataType Type, const std::string& ValueHex) {
    // ValueHex must already be the raw bytes of Type's value. The text "v" is sent along, and the
    // empty name closes the item list.
    return "raw:" + Int(cmdSetFilter) + Str(Name) + Str("=") + Str("v") +
           Int(static_cast<std::int32_t>(Type)) + ValueHex + Str("");
}

// Typed filter values match only the row that holds the same value.
TEST_F(CustomConnectionTest, TypedFilterValuesMatchTheirRowOnly) {
    // Row i holds true only for i==1, along with 1.5i, scaled 12345i, 45000+i, 10^12+i and scaled
    // 7i. Each filter names row 1's value, so every one serves the same expected row.
    auto* c = ForEndUser<TDcCustomConnection>("Typed");
    c->OnOpen = [](TDcCustomConnection* C) { C->SetRowCount(3); };
    c->OnGetCols = [](TDcCustomConnection* C) {
        C->DefineColumn("B", dtBoolean, "", "", 0);
        C->DefineColumn("F", dtFloat, "", "", 0);
        C->DefineColumn("C", dtCurrency, "", "", 0);
        C->DefineColumn("D", dtDate, "", "", 0);
        C->DefineColumn("L", dtInt64, "", "", 0);
        C->DefineColumn("K", dtBCD, "", "", 0);
    };
    c->OnGetRow = [](TDcCustomConnection* C) {
        const int i = C->RowIndex();
        C->WriteBooleanValue("", i == 1);
        C->WriteFloatValue("", 1.5 * i);
        C->WriteCurrencyValue("", Currency::FromScaled(12345 * i));
        C->WriteDateTimeValue("", TDateTime(45000.0 + i));
        C->WriteInt64Value("", 1000000000000LL + i);
        C->WriteBCDValue("", Currency::FromScaled(7 * i));
    };
    std::uint8_t extended[10];
    // The float filter carries 1.5 as a 10-byte extended value, which matches row 1's 1.5*1.
    DoubleToExtended(1.5, extended);
    std::string extendedHex;
    for (std::uint8_t b : extended) {
        char buf[3];
        std::snprintf(buf, sizeof buf, "%02x", b);
        extendedHex += buf;
    }
    const std::string expected = "row | true | 1.5 | 12345 | 45001 | 1000000000001 | 7";
    const std::string filters[] = {
        TypedFilter("B", dtBoolean, "01"),
        TypedFilter("F", dtFloat, extendedHex),
        TypedFilter("C", dtCurrency, ValueHex<std::int64_t>(12345)),
        TypedFilter("D", dtDate, ValueHex<double>(45001.0)),
        TypedFilter("L", dtInt64, ValueHex<std::int64_t>(1000000000001LL)),
        TypedFilter("K", dtBCD, ValueHex<std::int64_t>(7)),
    };
    // Each filter is sent on its own. out[4] is the reply to first and out[5] the reply to next.
    for (const std::string& filter : filters) {
        const auto out =
            Engine("Typed", {"connect", "cols", "open", filter, "first", "next", "disconnect"});
        ASSERT_EQ(out.size(), 7u) << filter << ::testing::PrintToString(out);
        EXPECT_EQ(out[4], expected) << filter;
        EXPECT_EQ(out[5], "end") << filter;
    }
}

// Each filter request replaces the one before; an empty one lifts it.
TEST_F(CustomConnectionTest, LaterFilterRequestsReplaceEarlierOnes) {
    // Rows hold N = 0, 1, 2. N=2 serves row 2. N=1 then replaces that filter, so first gives row 1
    // and next gives end. The empty "filter:|||0" lifts the filter, and rows 0 and 1 come back.
    auto* c = ForEndUser<TDcCustomConnection>("Refiltered");
    c->OnOpen = [](TDcCustomConnection* C) { C->SetRowCount(3); };
    c->OnGetCols = [](TDcCustomConnection* C) { C->DefineColumn("N", dtInteger, "", "", 0); };
    c->OnGetRow = [](TDcCustomConnection* C) { C->WriteIntegerValue("", C->RowIndex()); };
    const auto out =
        Engine("Refiltered", {"connect", "cols", "open", "filter:N|=|2|1", "first",
                              "filter:N|=|1|1", "first", "next", "filter:|||0", "first", "next"});
    ASSERT_EQ(out.size(), 11u) << ::testing::PrintToString(out);
    EXPECT_EQ(out[4], "row | 2");
    EXPECT_EQ(out[6], "row | 1");
    EXPECT_EQ(out[7], "end");
    EXPECT_EQ(out[9], "row | 0");
    EXPECT_EQ(out[10], "row | 1");
}

// At run time a connection listens only once it is given a visibility other
// than none.
TEST_F(CustomConnectionTest, RunTimeConnectionListensFromItsVisibility) {
    auto* c = new TDcCustomConnection(Owner);
    c->SetName("Later");
    // At run time a new connection does not listen until a visibility is set. rtNone keeps it
    // silent, and rtDeveloper starts it, reporting visibility=1.
    EXPECT_FALSE(c->Listening());
    c->SetRuntimeVisibility(rtNone);
    EXPECT_FALSE(c->Listening());
    c->SetRuntimeVisibility(rtDeveloper);
    EXPECT_TRUE(c->Listening());
    const auto out = Engine("Later", {"connect"});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].find("visibility=1"), std::string::npos) << out[0];
}

} // namespace
