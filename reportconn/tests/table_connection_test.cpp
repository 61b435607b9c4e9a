/*
 * Drives a TDcTableConnection through the test engine against TTable objects over the Shop
 * database, checking both the reply lines and the table's own state afterwards. Each test creates
 * rows with Exec, wires a table to the connection, sends a list of steps through Engine and
 * compares the replies. In several tests the table is a detail bound to a master through a
 * TDataSource. The recurring checks are that the engine reads the table whole, in the engine's
 * sort and range, and that the restore step gives the table back its master, index order and
 * unfiltered, unranged state.
 */
#include "ConnectionTest.h"

#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/Table.h"
#include "reportconn/DcTableConnection.h"

using namespace reportconn;
using Lines = std::vector<std::string>;

namespace {

// Parts kept in bins: a detail table that a form shows for the current bin.
class TableConnectionTest : public ConnectionTest {
protected:
    // Builds two bins and five parts: three in bin 1 (c1, b3, E5) and two in bin 2 (A2, d4). Code
    // is compared without case, so ordering by Code gives A2, b3, c1, d4, E5. Parts is a detail of
    // Bins on BinNbr, and both are opened here, so each test starts with Parts showing only bin 1,
    // the first bin in BinNbr order.
    void SetUp() override {
        ConnectionTest::SetUp();
        Exec("create table Bins (BinNbr integer);"
             "insert into Bins values (1), (2);"
             "create table Parts (Code varchar(10) collate nocase, BinNbr integer, Qty integer);"
             "insert into Parts values ('c1', 1, 5), ('A2', 2, 1), ('b3', 1, 9), ('d4', 2, 2),"
             " ('E5', 1, 3)");
        NewDatabase();
        Bins = NewTable("Bins", "BinNbr");
        BinSource = new TDataSource(Owner);
        BinSource->SetDataSet(Bins);
        Parts = NewTable("Parts", "BinNbr;Code");
        Parts->SetMasterSource(BinSource);
        Parts->SetMasterFields("BinNbr");
        Bins->Open();
        Parts->Open();
    }

    // Creates an unopened table on the Shop database; Index may list several fields separated by
    // semicolons, as in BinNbr;Code.
    TTable* NewTable(const char* Name, const char* Index) {
        auto* table = new TTable(Owner);
        table->SetDatabaseName("Shop");
        table->SetTableName(Name);
        table->SetIndexFieldNames(Index);
        return table;
    }

    // Walks Parts from its first row, so the result reflects whatever master, range and filter are
    // in effect; it leaves Parts at end of file.
    Lines Codes() {
        Lines codes;
        for (Parts->First(); !Parts->Eof(); Parts->Next())
            codes.push_back(Parts->FieldByName("Code")->AsString());
        return codes;
    }

    TTable* Bins = nullptr;
    TDataSource* BinSource = nullptr;
    TTable* Parts = nullptr;
};

// The set-sort request with these index field names.
std::string SortBy(std::initializer_list<const char*> Names) {
    // The request is Int(8), then each name as Str, then a closing Str of an empty string, the
    // same layout as the hand-built sort requests in the later tests.
    std::string raw = Int(8);
    for (const char* name : Names)
        raw += Str(name);
    return "raw:" + raw + Str("");
}

TEST_F(TableConnectionTest, ServesTheWholeTableInTheEnginesOrderAndRestoresTheForm) {
    struct Case {
        const char* Name;
        bool UseSetRange;
        std::vector<std::string> Steps;
        Lines Rows;
    };
    // With a sort on BinNbr then Code and BinNbr = 2, the range yields A2 then d4 from bin 2,
    // although the form shows bin 1. With a sort on Qty and a filter on bin 1, the rows come in
    // Qty order 3, 5, 9, that is E5, c1, b3.
    const Case cases[] = {
        // The range is on the leading index field, over the rows of every bin.
        {"range",
         true,
         {SortBy({"BinNbr", "Code"}), "filter:BinNbr|=|2|1"},
         {"row | \"A2\" | 2 | 1", "row | \"d4\" | 2 | 2"}},
        {"filter",
         false,
         {SortBy({"Qty"}), "filter:BinNbr|=|1|1"},
         {"row | \"E5\" | 1 | 3", "row | \"c1\" | 1 | 5", "row | \"b3\" | 1 | 9"}},
        // A range on a field the index does not lead with fails as a whole.
        {"bad range",
         true,
         {SortBy({"Code"}), "filter:Qty|=|1|1"},
         {"row | \"A2\" | 2 | 1", "row | \"b3\" | 1 | 9", "row | \"c1\" | 1 | 5",
          "row | \"d4\" | 2 | 2", "row | \"E5\" | 1 | 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* conn = new TDcTableConnection(Owner);
        conn->SetName("Parts");
        conn->SetTable(Parts);
        conn->SetUseSetRange(c.UseSetRange);
        conn->SetRuntimeVisibility(rtEndUser);
        std::vector<std::string> steps{"open", "cols", "sorts"};
        steps.insert(steps.end(), c.Steps.begin(), c.Steps.end());
        // Sends one read per expected row plus one more, so the read after the last row must
        // answer end; i == 0 sends first and every later read sends next.
        for (std::size_t i = 0; i <= c.Rows.size(); ++i)
            steps.push_back(i == 0 ? "first" : "next");
        steps.push_back("restore");
        // Open answers empty, cols lists the three Parts columns, and the sort and filter steps
        // each answer empty before the rows arrive.
        Lines expected{"empty",
                       "cols 3 | N=Code W=11 | N=BinNbr T=dtInteger W=4 | N=Qty T=dtInteger W=4",
                       "sorts", "empty", "empty"}; // a table offers no sorts
        expected.insert(expected.end(), c.Rows.begin(), c.Rows.end());
        // The extra read answers end and restore answers empty.
        expected.insert(expected.end(), {"end", "empty"});
        EXPECT_EQ(Engine("Parts", steps), expected);

        // The form's detail is as it was: on its master, in its order, unranged.
        EXPECT_EQ(Parts->State(), dsBrowse);
        EXPECT_EQ(Parts->MasterSource(), BinSource);
        EXPECT_EQ(Parts->IndexFieldNames(), "BinNbr;Code");
        EXPECT_FALSE(Parts->RangeApplied());
        EXPECT_FALSE(Parts->Filtered());
        // Bin 1 is current again, so the form sees its three parts in caseless Code order: b3, c1,
        // E5.
        EXPECT_EQ(Codes(), (Lines{"b3", "c1", "E5"}));
        delete conn;
    }
}

TEST_F(TableConnectionTest, ForgetsATableOrMasterThatIsFreed) {
    auto* conn = new TDcTableConnection(Owner);
    conn->SetName("Parts");
    conn->SetTable(Parts);
    conn->SetRuntimeVisibility(rtEndUser);
    // Open takes the master off Parts, so the freed BinSource below is one the table no longer
    // refers to.
    EXPECT_EQ(Engine("Parts", {"open"}), (Lines{"empty"}));
    delete BinSource; // while the connection holds the detached master
    // Restoring after the master is freed still answers empty, and Parts is left with no master
    // rather than the freed one.
    EXPECT_EQ(Engine("Parts", {"restore"}), (Lines{"empty"}));
    EXPECT_EQ(Parts->MasterSource(), nullptr);
    delete Parts;
    // Freeing the table clears the connection's reference; a later open then reports zero columns,
    // and the first read ends at once.
    EXPECT_EQ(conn->Table(), nullptr);
    EXPECT_EQ(Engine("Parts", {"open", "cols", "first", "restore"}),
              (Lines{"empty", "cols 0", "end", "empty"}));
}

// A detail table is read whole, in the order and the range the engine asks
// for; afterwards it is a detail of its master again.
TEST_F(TableConnectionTest, DetailTableIsReadWholeInTheEnginesOrderAndRange) {
    // Head holds only H = 1, so the form's detail shows the two lines with H = 1, while Line has
    // four rows in all.
    Exec("CREATE TABLE Head (H INTEGER); INSERT INTO Head VALUES (1);"
         "CREATE TABLE Line (H INTEGER, N INTEGER, Code VARCHAR(4));"
         "INSERT INTO Line VALUES (1, 1, 'b'), (1, 2, 'a'), (2, 3, 'a'), (2, 4, 'c');");
    auto* head = new TTable(Owner);
    head->SetDatabaseName("Shop");
    head->SetTableName("Head");
    auto* source = new TDataSource(Owner);
    source->SetDataSet(head);
    auto* lines = new TTable(Owner);
    lines->SetDatabaseName("Shop");
    lines->SetTableName("Line");
    lines->SetIndexFieldNames("H;N");
    lines->SetMasterSource(source);
    lines->SetMasterFields("H");
    head->Open();
    lines->Open();
    ASSERT_EQ(lines->RecordCount(), 2);
    auto* c = ForEndUser<TDcTableConnection>("Lines");
    c->SetTable(lines);
    // Sorted on Code then N, the four lines come out as a (N 2), a (N 3), b (N 1), c (N 4), which
    // mixes both H values, so the master is not applied while reading.
    const auto out = Engine("Lines", {"connect", "open", "cols",
                                      "raw:" + Int(cmdSetSort) + Str("Code") + Str("N") + Str(""),
                                      "first", "next", "next", "next", "next", "restore"});
    // Ten replies: connect, open, cols and the sort take indexes 0 to 3, the four rows 4 to 7, the
    // fifth read answers end at 8, and restore comes last.
    ASSERT_EQ(out.size(), 10u) << ::testing::PrintToString(out);
    EXPECT_EQ(out[4], "row | 1 | 2 | \"a\"");
    EXPECT_EQ(out[5], "row | 2 | 3 | \"a\"");
    EXPECT_EQ(out[6], "row | 1 | 1 | \"b\"");
    EXPECT_EQ(out[7], "row | 2 | 4 | \"c\"");
    EXPECT_EQ(out[8], "end");
    EXPECT_EQ(lines->MasterSource(), source);
    EXPECT_EQ(lines->RecordCount(), 2);

    // A range on H, the leading field of the H;N index, returns the two H = 2 lines in N order, 3
    // then 4, which are rows the master would hide.
    c->SetUseSetRange(true);
    const auto ranged = Engine("Lines", {"handshake", "open", "cols", "filter:H|=|2|1", "first",
                                         "next", "next", "restore"});
    ASSERT_EQ(ranged.size(), 8u) << ::testing::PrintToString(ranged);
    EXPECT_EQ(ranged[4], "row | 2 | 3 | \"a\"");
    EXPECT_EQ(ranged[5], "row | 2 | 4 | \"c\"");
    EXPECT_EQ(ranged[6], "end");
    EXPECT_EQ(lines->MasterSource(), source);
    EXPECT_EQ(lines->RecordCount(), 2);
}

TEST_F(TableConnectionTest, TableTakesTheEnginesOrderAndRange) {
    Exec("CREATE TABLE RC_ITEM (ID INTEGER, NAME VARCHAR(12), PRICE MONEY, DUE DATE, "
         "NOTE TEXT)");
    Exec("INSERT INTO RC_ITEM VALUES (1, 'O''Brien', 2.5, '2024-01-31', 'n1')");
    Exec("INSERT INTO RC_ITEM VALUES (2, 'Smith', NULL, NULL, NULL)");
    Exec("INSERT INTO RC_ITEM VALUES (3, 'Adams', 1, NULL, NULL)");
    auto* table = new TTable(Owner);
    table->SetDatabaseName("Shop");
    table->SetTableName("RC_ITEM");
    auto* c = new TDcTableConnection(Owner);
    c->SetName("TableConn");
    c->SetTable(table);
    c->SetUseSetRange(true);
    c->SetRuntimeVisibility(rtEndUser);
    EXPECT_FALSE(c->LocalFilter());
    // Sends open, cols, a sort on NAME then ID, the given filter, four reads and restore. Each
    // reply is cut at the first " | " found from index 6, which keeps "row | ID" and leaves "end"
    // whole. The first four replies and the restore reply are dropped.
    auto rows = [&](const std::string& Filter) {
        auto out = Engine("TableConn",
                          {"open", "cols", "raw:" + Int(8) + Str("NAME") + Str("ID") + Str(""),
                           Filter, "first", "next", "next", "next", "restore"});
        for (auto& line : out)
            line = line.substr(0, line.find(" | ", 6));
        return Lines(out.begin() + 4, out.end() - 1);
    };
    // An empty filter returns all three rows in NAME order: Adams (3), O'Brien (1), Smith (2),
    // then end.
    EXPECT_EQ(rows("filter:"), (Lines{"row | 3", "row | 1", "row | 2", "end"}));
    // Only ID 1 matches, and each read after the end answers end again.
    EXPECT_EQ(rows("filter:NAME|=|O'Brien|0"), (Lines{"row | 1", "end", "end", "end"}));
}

// While the engine reads a detail table it sees every row; restoring puts the
// master back, even after a second open.
TEST_F(TableConnectionTest, DetailTableIsServedWhole) {
    Exec("CREATE TABLE RC_ITEM (ID INTEGER, NAME VARCHAR(12), PRICE MONEY, DUE DATE, "
         "NOTE TEXT)");
    Exec("INSERT INTO RC_ITEM VALUES (1, 'O''Brien', 2.5, '2024-01-31', 'n1')");
    Exec("INSERT INTO RC_ITEM VALUES (2, 'Smith', NULL, NULL, NULL)");
    Exec("INSERT INTO RC_ITEM VALUES (3, 'Adams', 1, NULL, NULL)");
    // The master query yields only ID 2, so the detail table opened on it holds one row.
    auto* query = new TQuery(Owner);
    query->SetDatabaseName("Shop");
    query->SQL()->Add("SELECT ID FROM RC_ITEM WHERE ID = 2");
    query->Open();
    auto* source = new TDataSource(Owner);
    source->SetDataSet(query);
    auto* table = new TTable(Owner);
    table->SetDatabaseName("Shop");
    table->SetTableName("RC_ITEM");
    table->SetIndexFieldNames("ID");
    table->SetMasterSource(source);
    table->SetMasterFields("ID");
    table->Open();
    ASSERT_EQ(table->RecordCount(), 1);
    auto* c = new TDcTableConnection(Owner);
    c->SetName("Detail");
    c->SetTable(table);
    c->SetRuntimeVisibility(rtEndUser);
    // The first open's reply is erased, so out holds the second open at 0 and cols at 1, and the
    // rows start at 2.
    auto out =
        Engine("Detail", {"open", "open", "cols", "first", "next", "next", "next", "restore"});
    out.erase(out.begin());
    for (auto& line : out)
        line = line.substr(0, line.find(" | ", 6));
    // All three rows are served, then end, then empty for restore.
    EXPECT_EQ(Lines(out.begin() + 2, out.end()),
              (Lines{"row | 1", "row | 2", "row | 3", "end", "empty"}));
    EXPECT_EQ(table->MasterSource(), source);
    EXPECT_EQ(table->MasterFields(), "ID");
    // With the master back, the table shows its single ID 2 row again.
    EXPECT_EQ(table->RecordCount(), 1);
}

TEST_F(TableConnectionTest, TableSortAndRangeAndMaster) {
    Exec("CREATE TABLE RC_ITEM (ID INTEGER PRIMARY KEY, NAME VARCHAR(20), QTY INTEGER)");
    Exec("INSERT INTO RC_ITEM VALUES (1, 'bolt', 5), (2, 'nut', NULL), (3, 'it''s', 7)");
    // Unlike the other tables, this one is never opened by the test, so the connection must open
    // it itself.
    auto* t = new TTable(Owner);
    t->SetDatabaseName("Shop");
    t->SetTableName("RC_ITEM");
    t->SetIndexFieldNames("ID");
    auto* c = new TDcTableConnection(Owner);
    c->SetName("Tab");
    c->SetTable(t);
    EXPECT_FALSE(c->LocalFilter());
    c->SetUseSetRange(true);
    c->SetRuntimeVisibility(rtDeveloper);
    // The replies run connect 0, open 1, cols 2, sorts 3, sort 4, first 5, filter 6, first 7, next
    // 8, restore 9. Sorted by NAME then ID, the first row is bolt. After NAME = nut, the first row
    // is ID 2 with a null QTY.
    const Lines out = Engine("Tab", {"connect", "open", "cols", "sorts",
                                     "raw:" + Int(8) + Str("NAME") + Str("ID") + Str(""), "first",
                                     "filter:NAME|=|nut|0", "first", "next", "restore"});
    ASSERT_EQ(out.size(), 10u);
    EXPECT_EQ(out[3], "sorts");
    EXPECT_EQ(out[5], "row | 1 | \"bolt\" | 5");
    EXPECT_EQ(out[7], "row | 2 | \"nut\" | null");
    EXPECT_EQ(out[8], "end");
    // Restore leaves the index as ID and the table closed, as it was before open.
    EXPECT_EQ(t->IndexFieldNames(), "ID");
    EXPECT_FALSE(t->Active());
}

TEST_F(TableConnectionTest, DetailTableIsServedWholeAndGetsItsMasterBack) {
    Exec("CREATE TABLE RC_ITEM (ID INTEGER PRIMARY KEY, NAME VARCHAR(20), QTY INTEGER)");
    Exec("INSERT INTO RC_ITEM VALUES (1, 'bolt', 5), (2, 'nut', NULL), (3, 'it''s', 7)");
    Exec("CREATE TABLE RC_LINE (ITEM_ID INTEGER, LINE INTEGER, NOTE TEXT)");
    // Two lines belong to ITEM_ID 1, one of them with an empty NOTE, and one line for ITEM_ID 2
    // has a null NOTE.
    Exec("INSERT INTO RC_LINE VALUES (1, 1, 'first note'), (2, 1, NULL), (1, 2, '')");
    auto* master = new TQuery(Owner);
    master->SetDatabaseName("Shop");
    master->SQL()->Add("SELECT ID FROM RC_ITEM ORDER BY ID");
    // The master sits on ID 1 once opened, so the detail shows only the two ITEM_ID 1 lines.
    master->Open();
    auto* source = new TDataSource(Owner);
    source->SetDataSet(master);
    auto* t = new TTable(Owner);
    t->SetDatabaseName("Shop");
    t->SetTableName("RC_LINE");
    t->SetIndexFieldNames("ITEM_ID;LINE");
    t->SetMasterSource(source);
    t->SetMasterFields("ID");
    t->Open();
    auto* c = new TDcTableConnection(Owner);
    c->SetName("Lines");
    c->SetTable(t);
    c->SetRuntimeVisibility(rtDeveloper);
    const Lines out =
        Engine("Lines", {"connect", "open", "cols", "first", "next", "next", "next", "restore"});
    ASSERT_EQ(out.size(), 8u);
    // TEXT is listed as dtMemo with no width. Memo values come out by length: 'first note' has 10
    // characters, so blob:10; the empty note gives blob:0 and the null note gives null.
    EXPECT_EQ(out[2],
              "cols 3 | N=ITEM_ID T=dtInteger W=4 | N=LINE T=dtInteger W=4 | N=NOTE T=dtMemo");
    EXPECT_EQ(out[3], "row | 1 | 1 | blob:10");
    EXPECT_EQ(out[4], "row | 1 | 2 | blob:0");
    EXPECT_EQ(out[5], "row | 2 | 1 | null");
    EXPECT_EQ(out[6], "end");
    EXPECT_EQ(t->MasterSource(), source);
    EXPECT_EQ(t->MasterFields(), "ID");
    // The master applies again: walking the table finds only the two ITEM_ID 1 lines.
    ASSERT_TRUE(t->Active());
    int rows = 0;
    for (t->First(); !t->Eof(); t->Next())
        ++rows;
    EXPECT_EQ(rows, 2);
}

} // namespace
