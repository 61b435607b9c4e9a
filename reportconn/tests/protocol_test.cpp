// The wire as the report engine sees it: handshakes, column definitions, row
// replies with their encodings, overflow buffers, odd requests, and the
// writers' errors.
#include "ConnectionTest.h"

#include "platform/sys/FileMapping.h"
#include "platform/sys/NamedEvent.h"
#include "platform/sys/Thread.h"
#include "reportconn/DcCustomConnection.h"

#include <cstring>

#include <functional>

using namespace reportconn;

namespace {

// One column's arguments to DefineColumn, in the same order.
struct Column {
    const char* Name;
    TRPDataType Type;
    const char* Description;
    const char* FullName;
    int Width;
};

class ProtocolTest : public ConnectionTest {
protected:
    // Builds a connection named "Wire" under the fixture's Owner, with two rows and end-user
    // visibility. The given columns are defined whenever columns are asked for, and Row is called
    // to write each row. Columns is copied into the handler, but its char pointers still point at
    // the caller's strings.
    TDcCustomConnection* Make(const std::vector<Column>& Columns,
                              std::function<void(TDcCustomConnection*)> Row) {
        auto* c = new TDcCustomConnection(Owner);
        c->SetName("Wire");
        c->OnGetCols = [Columns](TDcCustomConnection* C) {
            for (const auto& col : Columns)
                C->DefineColumn(col.Name, col.Type, col.Description, col.FullName, col.Width);
        };
        c->OnGetRow = [Row](TDcCustomConnection* C) { Row(C); };
        c->SetRowCount(2);
        c->SetRuntimeVisibility(rtEndUser);
        return c;
    }
};

TEST_F(ProtocolTest, HandshakeOnConnectAndOnRequest) {
    auto* c = Make({}, [](TDcCustomConnection*) {});
    auto* other = new TDcCustomConnection(Owner);
    // Identities are positive and differ between two connections.
    EXPECT_GT(c->Identity(), 0);
    EXPECT_NE(c->Identity(), other->Identity());
    // Both connect and handshake print the handshake, so the two lines must match. With the
    // end-user visibility Make sets, the line reports visibility=2 and runtime=1.
    const auto out = Engine("Wire", {"connect", "handshake", "disconnect"});
    const std::string line = "handshake Wire runtime=1 version=30003 visibility=2 identity=set";
    EXPECT_EQ(out, (std::vector<std::string>{line, line, "disconnected"}));
}

// A connection being designed listens on the design-time events; the engine
// here is the test itself.
TEST_F(ProtocolTest, DesignTimeConnectionsUseTheirOwnEvents) {
    // The owner is wrapped in DesignedOwner, and the test writes its requests itself instead of
    // running the emulator.
    auto* c = new TDcCustomConnection(new DesignedOwner(Owner));
    c->SetName("Des");
    TNamedEvent data("RDCDTDATA_Des", false, false), ack("RDCDTACK_Des", false, false),
        completed(RDCCompleted, false, false);
    auto main = TFileMapping::OpenOrCreate(RDCBuffer, MainBufferSize);
    // Writes the command after the 8-byte header and waits up to 400 × 25 ms, about 10 s, for
    // Done. CheckSynchronize(0) is called between the waits.
    auto send = [&](std::int32_t Command, TNamedEvent& Done) {
        std::memcpy(main->Data() + 8, &Command, 4);
        data.SetEvent();
        for (int i = 0; i < 400; ++i) {
            CheckSynchronize(0);
            if (Done.WaitFor(25) == TWaitResult::wrSignaled) return true;
        }
        return false;
    };
    // The handshake answers on the ACK event; its reply starts at offset 8 with the name as one
    // kind-1 segment of length 3.
    ASSERT_TRUE(send(cmdHandshake, ack));
    const std::uint8_t* reply = main->Data() + 8;
    std::int32_t kind, length;
    std::memcpy(&kind, reply, 4);
    std::memcpy(&length, reply + 4, 4);
    ASSERT_EQ(kind, 1);
    ASSERT_EQ(length, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply + 8), 3), "Des");
    // After 4 bytes of kind, 4 of length, 3 of name and a 4-byte terminator, byte 15 is the
    // run-time flag.
    EXPECT_EQ(reply[8 + 3 + 4], 0); // not a run-time connection
    std::int32_t version, visibility;
    // Offset 16 holds the skipped main-window value and offset 20 the identity, so the version is
    // at 24 and the visibility at 28.
    std::memcpy(&version, reply + 16 + 8, 4);
    std::memcpy(&visibility, reply + 16 + 12, 4);
    EXPECT_EQ(version, ProtocolVersion);
    EXPECT_EQ(visibility, 1);
    // EOF answers on the completed event. A length of 9 is the 8-byte header plus one flag byte,
    // and an overflow number of 0 means the reply is in the main buffer.
    ASSERT_TRUE(send(cmdEOF, completed));
    std::int32_t header[2];
    std::memcpy(header, main->Data(), 8);
    EXPECT_EQ(header[0], 9);
    EXPECT_EQ(header[1], 0);
    EXPECT_EQ(main->Data()[8], 1); // RowCount 0: at the end
}

TEST_F(ProtocolTest, ColumnDefinitionsLeaveOutEmptyItems) {
    // Job's string type, empty description and empty full name are left out, and so are Qty's
    // width of 0 and Due's negative width.
    Make({{"Job", dtString, "", "", 30},
          {"Qty", dtInteger, "Quantity", "Job.Qty", 0},
          {"Due", dtDate, "", "Due date", -4}},
         [](TDcCustomConnection*) {});
    const auto out = Engine("Wire", {"cols"});
    ASSERT_EQ(out.size(), 1u);
    // Going by the values, N is the name, T the type, L the full name, D the description and W the
    // width.
    EXPECT_EQ(out[0], "cols 3 | N=Job W=30 | N=Qty T=dtInteger L=Job.Qty D=Quantity"
                      " | N=Due T=dtDate L=Due date");
}

// One row reply per case, decoded by the engine's side.
TEST_F(ProtocolTest, RowRepliesEncodeEachType) {
    // Each case has one column and writes one value; Row is the line the emulator prints for it.
    struct Case {
        const char* What;
        Column Col;
        std::function<void(TDcCustomConnection*)> Write;
        const char* Row;
    };
    // A display text equal to the value's own text is not sent, so only a different display prints
    // before "=>". Currency and BCD print as their stored integers, 10000 times the amount: 12.34
    // gives 123400 and -1 gives -10000.
    const std::vector<Case> cases = {
        {"string with display",
         {"S", dtString, "", "", 10},
         [](auto* C) { C->WriteStringValue("Shown", "abc"); },
         "row | \"Shown\" => \"abc\""},
        {"display equal to value",
         {"S", dtString, "", "", 10},
         [](auto* C) { C->WriteStringValue("abc", "abc"); },
         "row | \"abc\""},
        {"integer",
         {"I", dtInteger, "", "", 0},
         [](auto* C) { C->WriteIntegerValue("", -7); },
         "row | -7"},
        {"integer display",
         {"I", dtInteger, "", "", 0},
         [](auto* C) { C->WriteIntegerValue("7", 7); },
         "row | 7"},
        {"boolean",
         {"B", dtBoolean, "", "", 0},
         [](auto* C) { C->WriteBooleanValue("Yes", true); },
         "row | \"Yes\" => true"},
        {"float",
         {"F", dtFloat, "", "", 0},
         [](auto* C) { C->WriteFloatValue("", 2.5); },
         "row | 2.5"},
        {"currency",
         {"C", dtCurrency, "", "", 0},
         [](auto* C) { C->WriteCurrencyValue("", Currency(12.34)); },
         "row | 123400"},
        {"bcd",
         {"D", dtBCD, "", "", 0},
         [](auto* C) { C->WriteBCDValue("", Currency(-1)); },
         "row | -10000"},
        {"int64",
         {"L", dtInt64, "", "", 0},
         [](auto* C) { C->WriteInt64Value("", 5000000000LL); },
         "row | 5000000000"},
        {"date",
         {"T", dtDate, "", "", 0},
         [](auto* C) { C->WriteDateTimeValue("", TDateTime(2.25)); },
         "row | 2.25"},
        {"boolean display equal to its text",
         {"B", dtBoolean, "", "", 0},
         [](auto* C) { C->WriteBooleanValue("True", true); },
         "row | true"},
        {"float display equal to its text",
         {"F", dtFloat, "", "", 0},
         [](auto* C) { C->WriteFloatValue("2.5", 2.5); },
         "row | 2.5"},
        {"currency display equal to its text",
         {"C", dtCurrency, "", "", 0},
         [](auto* C) { C->WriteCurrencyValue("12.34", Currency(12.34)); },
         "row | 123400"},
        {"memo",
         {"M", dtMemo, "", "", 0},
         [](auto* C) { C->WriteBlobValue("hello"); },
         "row | blob:5"},
        {"null", {"N", dtInteger, "", "", 0}, [](auto* C) { C->WriteNullValue(); }, "row | null"},
    };
    // Each connection is deleted before the next case makes another one named "Wire".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        auto* conn = Make({c.Col}, c.Write);
        EXPECT_EQ(Engine("Wire", {"cols", "row"}).at(1), c.Row);
        delete conn;
    }
}

TEST_F(ProtocolTest, EmptyStringAndNullBytes) {
    Make({{"S", dtString, "", "", 10}, {"N", dtInteger, "", "", 0}}, [](TDcCustomConnection* C) {
        C->WriteStringValue("", "");
        C->WriteNullValue();
    });
    // The hex step prints the row reply's bytes, header included.
    const auto out = Engine("Wire", {"cols", "row", "hex"});
    ASSERT_EQ(out.size(), 3u);
    // header 41/0, not at end, row length 28, offsets (16, 0) and (-1, 0),
    // then the empty string as 1, 0, 0.
    EXPECT_EQ(out[2], "hex 2900000000000000"
                      "00"
                      "1c000000"
                      "10000000"
                      "00000000"
                      "ffffffff"
                      "00000000"
                      "010000000000000000000000");
}

// Row 0 holds 70000 bytes and an empty string, row 1 holds 70000 and 140000, and row 2 holds an
// empty string and 300000. SetRowCount(3) replaces the 2 that Make set.
TEST_F(ProtocolTest, LongRepliesMoveToOverflowBuffers) {
    const std::string big(70000, 'x');
    const std::string bigger(140000, 'y');
    const std::string huge(300000, 'z');
    Make({{"A", dtString, "", "", 10}, {"B", dtString, "", "", 10}}, [&](TDcCustomConnection* C) {
        C->WriteStringValue("", C->RowIndex() < 2 ? big : "");
        C->WriteStringValue("", C->RowIndex() == 0 ? "" : C->RowIndex() == 1 ? bigger : huge);
    })->SetRowCount(3);
    // The first row outgrows the main buffer once, the second also outgrows
    // its first overflow buffer; after a release (which has no reply of its
    // own) a short reply is in the main buffer again, and a reply larger
    // than any before takes the first overflow buffer again.
    auto out = Engine("Wire", {"cols", "first", "next", "release", "cols", "next"});
    ASSERT_EQ(out.size(), 10u);
    // The two lines printed for the release step are removed before comparing.
    out.erase(out.begin() + 5, out.begin() + 7);
    EXPECT_EQ(out, (std::vector<std::string>{"cols 2 | N=A W=10 | N=B W=10", "overflow 1",
                                             "row | <70000 bytes> | \"\"", "overflow 2",
                                             "row | <70000 bytes> | <140000 bytes>",
                                             "cols 2 | N=A W=10 | N=B W=10", "overflow 1",
                                             "row | \"\" | <300000 bytes>"}));
}

// Thousands of columns: the definitions and the offset table themselves
// outgrow the main buffer and then each overflow buffer in turn.
TEST_F(ProtocolTest, WideRowsMoveWhileTheOffsetTableIsWritten) {
    // At 8 bytes per column, the row's offset table alone is 72000 bytes, past the 65536-byte main
    // buffer.
    constexpr int count = 9000;
    std::vector<Column> columns;
    std::vector<std::string> names;
    // All names are built before any pointer is taken and they live until the test ends, because
    // each Column holds only a char pointer to its name.
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names.push_back("Column" + std::to_string(i));
    for (int i = 0; i < count; ++i)
        columns.push_back({names[i].c_str(), dtInteger, "", "", 0});
    Make(columns, [](TDcCustomConnection* C) {
        for (int i = 0; i < count; ++i)
            C->WriteIntegerValue("", i * 3);
    });
    // An overflow line is expected before the cols line and again before the row line.
    const auto out = Engine("Wire", {"cols", "first"});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].substr(0, 9), "overflow ");
    EXPECT_EQ(out[1].substr(0, 10), "cols 9000 ");
    EXPECT_NE(out[1].find("| N=Column8999 T=dtInteger"), std::string::npos);
    EXPECT_EQ(out[2].substr(0, 9), "overflow ");
    std::string row = "row";
    for (int i = 0; i < count; ++i)
        row += " | " + std::to_string(i * 3);
    EXPECT_EQ(out[3], row);
}

TEST_F(ProtocolTest, OddRequestsAreAnsweredWithoutData) {
    Make({{"S", dtString, "", "", 10}},
         [](TDcCustomConnection* C) { C->WriteStringValue("", "v"); });
    struct Case {
        const char* What;
        std::string Step;
        const char* Reply;
    };
    // Int and Str give hex text for raw steps. Each request here gets an empty reply, except
    // sorts, which replies with one empty name.
    const std::vector<Case> cases = {
        {"unknown command", "raw:" + Int(99), "empty"},
        {"negative command", "raw:" + Int(-1), "empty"},
        {"open", "open", "empty"},
        {"restore", "restore", "empty"},
        {"sort", "raw:" + Int(8) + Str("S") + Str(""), "empty"},
        {"sorts", "sorts", "sorts \"\""},
        {"filter with a string length past the buffer", "raw:" + Int(6) + Int(1) + Int(0x7fffffff),
         "empty"},
        {"filter with a negative string length", "raw:" + Int(6) + Int(1) + Int(-5), "empty"},
        {"filter of an unknown type",
         "raw:" + Int(6) + Str("S") + Str("=") + Str("v") + Int(99) + Str(""), "empty"},
        {"filter of a negative type",
         "raw:" + Int(6) + Str("S") + Str("=") + Str("v") + Int(-1) + Str(""), "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The row step after each odd request must still return the row, showing the connection
        // still answers normally.
        EXPECT_EQ(Engine("Wire", {"cols", c.Step, "row"}),
                  (std::vector<std::string>{"cols 1 | N=S W=10", c.Reply, "row | \"v\""}));
    }
}

// A string item skips segments of other kinds, and a later text segment
// replaces an earlier one.
TEST_F(ProtocolTest, StringSegmentsOfOtherKindsAreSkipped) {
    auto* c = Make({{"S", dtString, "", "", 10}}, [](TDcCustomConnection* C) {
        C->WriteStringValue("", C->RowIndex() ? "b" : "a");
    });
    c->OnOpen = [](TDcCustomConnection* C) { C->SetRowCount(2); };
    // The name is a kind-2 segment of 3 bytes, which the string reader skips, then two one-byte
    // kind-1 segments and a 0 terminator; only the last kind-1 segment is kept.
    const std::string name =
        Int(2) + Int(3) + "787878" + Int(1) + Int(1) + "41" + Int(1) + Int(1) + "53" + Int(0);
    const auto out =
        Engine("Wire", {"open", "cols",
                        "raw:" + Int(6) + name + Str("=") + Str("b") + Int(0) + Str(""), "first"});
    EXPECT_EQ(out.back(), "row | \"b\"");
}

TEST_F(ProtocolTest, WritersRefuseExtraValuesAndWrongTypes) {
    std::vector<std::string> messages;
    // Column A takes a string and B an integer; the attempts below run in order within one row.
    Make({{"A", dtString, "", "", 10}, {"B", dtInteger, "", "", 0}}, [&](TDcCustomConnection* C) {
        auto attempt = [&](const std::function<void()>& Write) {
            try {
                Write();
                messages.push_back("written");
            } catch (const EReportPrinter& E) {
                messages.push_back(E.Message.c_str());
            }
        };
        // The string for B is refused as the wrong type and doesn't use up column 2, so the
        // integer 1 after it is written. From then on every further write, the null included, is
        // one field too many.
        attempt([&] { C->WriteStringValue("", "a"); });
        attempt([&] { C->WriteStringValue("", "b"); });
        attempt([&] { C->WriteIntegerValue("", 1); });
        attempt([&] { C->WriteIntegerValue("", 2); });
        attempt([&] { C->WriteNullValue(); });
        attempt([&] { C->WriteStringValue("", "c"); });
    });
    // The emulator's output isn't checked; the row step is only there to make the writes happen.
    Engine("Wire", {"cols", "row"});
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "written", "Attempt to write different data type than defined (Column 2/2).",
                  "written", "Attempt to write more fields than defined.",
                  "Attempt to write more fields than defined.",
                  "Attempt to write more fields than defined."}));
}

// A row larger than the main buffer goes out in an overflow buffer; the
// next reply is back in the main one.
TEST_F(ProtocolTest, LargeRowGoesOutInAnOverflowBuffer) {
    auto* c = ForEndUser<TDcCustomConnection>("Large");
    // The row count is set when the engine opens the connection.
    c->OnOpen = [](TDcCustomConnection* C) { C->SetRowCount(2); };
    c->OnGetCols = [](TDcCustomConnection* C) {
        C->DefineColumn("Text", dtString, "", "", 0);
        C->DefineColumn("N", dtInteger, "", "", 0);
    };
    c->OnGetRow = [](TDcCustomConnection* C) {
        const int i = C->RowIndex();
        // Row 0's 100000-byte string cannot fit in the 65536-byte main buffer, while row 1's three
        // bytes can.
        C->WriteStringValue("", AnsiString(i == 0 ? 100000 : 3, 'x'));
        C->WriteIntegerValue("", i);
    };
    // The lines are the handshake, cols, the open step's empty reply, the overflow and row lines
    // for first, the release step's lines, and then the next row.
    const auto out = Engine("Large", {"connect", "cols", "open", "first", "release", "next"});
    ASSERT_EQ(out.size(), 8u) << ::testing::PrintToString(out);
    EXPECT_EQ(out[3].rfind("overflow ", 0), 0u) << ::testing::PrintToString(out);
    EXPECT_EQ(out[4], "row | <100000 bytes> | 0");
    // The release has no reply of its own; the next row is in the main buffer.
    EXPECT_EQ(out[7], "row | \"xxx\" | 1") << ::testing::PrintToString(out);
}

} // namespace
