/*
 * Checks the column writers of TDcCustomConnection, the reply left by a failing or unknown
 * command, the 10-byte extended float conversion and the field-type to column-type map. Columns
 * are defined first, and then each Write call must match the type of the next defined column;
 * WriteNullValue fits any type. A type mismatch or a write past the last column throws
 * EReportPrinter with a message naming the fault.
 */
#include "ConnectionTest.h"

#include "platform/rtl/Exceptions.h"
#include "reportconn/DcDataSetConnection.h"

#include <cstring>

using namespace reportconn;
using Lines = std::vector<std::string>;

using WriterTest = ConnectionTest;

TEST_F(WriterTest, WritersRefuseAnotherTypeAndAColumnTooMany) {
    auto* conn = new TDcCustomConnection(Owner);
    conn->DefineColumn("Name", dtString, "", "", 0);
    conn->DefineColumn("Qty", dtInteger, "", "", 0);
    conn->DefineColumn("When", dtDateTime, "", "", 0);
    // Writing an integer into the string column fails, and the failed write does not use up the
    // column: three nulls still fit, and only the fourth is refused.
    EXPECT_EQ(MessageOf<EReportPrinter>([&] { conn->WriteIntegerValue("", 1); }),
              "Attempt to write different data type than defined (Column 1/3).");
    for (int i = 0; i < 3; ++i)
        conn->WriteNullValue();
    EXPECT_EQ(MessageOf<EReportPrinter>([&] { conn->WriteNullValue(); }),
              "Attempt to write more fields than defined.");
}

TEST_F(WriterTest, FailingHandlersAndUnknownCommandsLeaveAnEmptyReply) {
    auto* conn = new TDcCustomConnection(Owner);
    conn->OnGetCols = [](TDcCustomConnection* C) {
        C->DefineColumn("Name", dtString, "", "", 0);
        throw Exception("broken");
    };
    // A handler that throws after defining a column and a command number with no handler must both
    // leave the same zeroed reply header.
    for (const std::int32_t command : {std::int32_t(cmdGetCols), std::int32_t(99)}) {
        // Filling the buffer beforehand shows that the two leading 32-bit words are written as
        // zero, not just left as they were.
        std::memset(conn->Buffer().Data(), 0x5a, 64);
        conn->RunCommand(command);
        std::int32_t header[2];
        std::memcpy(header, conn->Buffer().Data(), 8);
        EXPECT_EQ(header[0], 0) << command;
        EXPECT_EQ(header[1], 0) << command;
    }
}

TEST_F(WriterTest, WritersNameTheirFaults) {
    auto* c = new TDcCustomConnection(Owner);
    c->SetName("Faults");
    std::vector<std::string> seen;
    int step = 0;
    c->OnGetCols = [](TDcCustomConnection* Cn) {
        Cn->DefineColumn("a", dtString, "", "", 0);
        Cn->DefineColumn("b", dtInteger, "", "", 0);
    };
    // The first row writes a string into the integer column b, which fails at column 2 of 2; the
    // second row writes one field too many. Each fault is recorded, then rethrown to the engine.
    c->OnGetRow = [&](TDcCustomConnection* Cn) {
        try {
            if (step++ == 0) {
                Cn->WriteStringValue("", "x");
                Cn->WriteStringValue("", "y");
            } else {
                Cn->WriteStringValue("", "x");
                Cn->WriteIntegerValue("", 1);
                Cn->WriteIntegerValue("", 2);
            }
        } catch (const EReportPrinter& E) {
            seen.push_back(E.Message);
            throw;
        }
    };
    c->SetRuntimeVisibility(rtDeveloper);
    const Lines out = Engine("Faults", {"connect", "open", "cols", "row", "row", "eof"});
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Attempt to write different data type than defined (Column 2/2).",
                        "Attempt to write more fields than defined."}));
    // The failing commands were still answered and the next one served.
    EXPECT_EQ(out[5], "eof 0");
}

TEST(ExtendedTest, RoundTripsAndMatchesTheWireLayout) {
    // Each value, including ones near both ends of the double range, must come back unchanged.
    for (const double v : {0.0, 1.0, -1.5, 0.1, 123456.789, 1e300, -2.5e-300}) {
        std::uint8_t bytes[10];
        DoubleToExtended(v, bytes);
        EXPECT_EQ(ExtendedToDouble(bytes), v);
    }
    std::uint8_t one[10];
    DoubleToExtended(1.0, one);
    // 1.0 must encode to exactly this 10-byte layout.
    const std::uint8_t expected[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x3f};
    EXPECT_EQ(std::memcmp(one, expected, 10), 0);
}

// Every field type has a column type; the kinds without one of their own go
// out as blobs.
TEST(FieldTypeTest, MapsFieldTypesToColumnTypes) {
    struct Case {
        TRPDataType To;
        std::vector<TFieldType> From;
    };
    // ftFmtMemo goes out as a blob rather than a memo, and ftUnknown goes out as a string.
    const Case cases[] = {
        {dtString, {ftUnknown, ftString, ftFixedChar, ftWideString, ftGuid}},
        {dtInteger, {ftSmallint, ftInteger, ftWord, ftAutoInc}},
        {dtBoolean, {ftBoolean}},
        {dtFloat, {ftFloat}},
        {dtCurrency, {ftCurrency}},
        {dtBCD, {ftBCD}},
        {dtDate, {ftDate}},
        {dtTime, {ftTime}},
        {dtDateTime, {ftDateTime}},
        {dtMemo, {ftMemo}},
        {dtGraphic, {ftGraphic}},
        {dtInt64, {ftLargeint}},
        {dtBlob,
         {ftBytes, ftVarBytes, ftBlob, ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor,
          ftADT, ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface,
          ftIDispatch}},
    };
    // On a failure, the numeric value of the field type is printed so the failing case can be
    // found.
    for (const auto& k : cases)
        for (TFieldType t : k.From)
            EXPECT_EQ(FieldTypeToRPDataType(t), k.To) << static_cast<int>(t);
}
