// The query connection through the engine: fields served as columns and
// records as rows, the engine's filter, hidden fields and the restore that
// gives the user their query back; tables served in the engine's order.
#include "ConnectionTest.h"

#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "reportconn/DcDataSetConnection.h"
#include "reportconn/DcTableConnection.h"

using namespace reportconn;

namespace {

using Lines = std::vector<std::string>;

class QueryConnectionTest : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        Exec("CREATE TABLE RC_ITEM (ID INTEGER, NAME VARCHAR(12), PRICE MONEY, DUE DATE, "
             "NOTE TEXT)");
        Exec("INSERT INTO RC_ITEM VALUES (1, 'O''Brien', 2.5, '2024-01-31', 'n1')");
        Exec("INSERT INTO RC_ITEM VALUES (2, 'Smith', NULL, NULL, NULL)");
        NewDatabase();
        Query = new TQuery(Owner);
        Query->SetName("Items");
        Query->SetDatabaseName("Shop");
        Query->SQL()->Add("SELECT * FROM RC_ITEM ORDER BY ID");
        Connection = new TDcQueryConnection(Owner);
        Connection->SetName("ItemsConn");
        Connection->SetQuery(Query);
        Connection->SetRuntimeVisibility(rtEndUser);
    }
    TQuery* Query = nullptr;
    TDcQueryConnection* Connection = nullptr;
};

TEST_F(QueryConnectionTest, ServesFieldsAsColumnsAndRecordsAsRows) {
    EXPECT_FALSE(Connection->LocalFilter());
    const auto out = Engine("ItemsConn", {"open", "cols", "first", "next", "next", "restore"});
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[1], "cols 5 | N=ID T=dtInteger W=4 | N=NAME W=13 | N=PRICE T=dtCurrency W=8"
                      " | N=DUE T=dtDate W=4 | N=NOTE T=dtMemo");
    EXPECT_EQ(out[2],
              "row | 1 | \"O'Brien\" | \"$2.50\" => 25000 | \"2024/01/31\" => 45322 | blob:2");
    EXPECT_EQ(out[3], "row | 2 | \"Smith\" | null | null | null");
    EXPECT_EQ(out[4], "end");
    EXPECT_FALSE(Query->Active());
}

TEST_F(QueryConnectionTest, FilterBecomesTheQuerysFilterUntilRestored) {
    Query->Open();
    Query->Last();
    Query->SetFilter("ID > 0");
    Engine("ItemsConn", {"open", "cols", "filter:NAME|=|O'Brien|0;ID|>=|1|1"});
    EXPECT_EQ(Query->Filter(), "[NAME] = 'O''Brien' and [ID] >= '1'");
    EXPECT_TRUE(Query->Filtered());
    EXPECT_EQ(Query->FilterOptions(), TFilterOptions{TFilterOption::foNoPartialCompare});
    EXPECT_EQ(Engine("ItemsConn", {"first", "next", "restore"}).at(1), "end");
    EXPECT_EQ(Query->Filter(), "ID > 0");
    EXPECT_FALSE(Query->Filtered());
    EXPECT_TRUE(Query->Active());
    EXPECT_EQ(Query->FieldByName("ID")->AsInteger(), 2);
    EXPECT_FALSE(Query->ControlsDisabled());
    // An empty list of items turns filtering off.
    Engine("ItemsConn", {"open", "filter:"});
    EXPECT_EQ(Query->Filter(), "");
    EXPECT_FALSE(Query->Filtered());
    Engine("ItemsConn", {"restore"});
}

TEST_F(QueryConnectionTest, HiddenFieldsAreNotServed) {
    Connection->FieldAliasList()->Add("note=");
    Connection->FieldAliasList()->Add("PRICE=Price");
    const auto out = Engine("ItemsConn", {"open", "cols", "first", "restore"});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1], "cols 4 | N=ID T=dtInteger W=4 | N=NAME W=13 | N=Price T=dtCurrency W=8"
                      " | N=DUE T=dtDate W=4");
    EXPECT_EQ(out[2], "row | 1 | \"O'Brien\" | \"$2.50\" => 25000 | \"2024/01/31\" => 45322");
}

TEST_F(QueryConnectionTest, EndRightAfterOpenOnlyWhenEmpty) {
    Query->Open();
    Query->Last();
    Query->Next();
    ASSERT_TRUE(Query->Eof());
    EXPECT_EQ(Engine("ItemsConn", {"open", "eof", "restore"}), (Lines{"empty", "eof 0", "empty"}));
    Exec("DELETE FROM RC_ITEM");
    Query->Close();
    EXPECT_EQ(Engine("ItemsConn", {"open", "eof", "first", "restore"}),
              (Lines{"empty", "eof 1", "end", "empty"}));
}

TEST_F(QueryConnectionTest, LabelsAndHeldControlsWhileServing) {
    Query->Open();
    Query->FieldByName("NAME")->SetDisplayLabel("Name of item");
    Query->FieldByName("ID")->SetDisplayLabel("ID");
    const auto out = Engine("ItemsConn", {"open", "cols"});
    EXPECT_EQ(out.at(1), "cols 5 | N=ID T=dtInteger W=4 | N=NAME W=13 L=Name of item"
                         " | N=PRICE T=dtCurrency W=8 | N=DUE T=dtDate W=4 | N=NOTE T=dtMemo");
    EXPECT_TRUE(Query->ControlsDisabled());
    Engine("ItemsConn", {"restore"});
    EXPECT_FALSE(Query->ControlsDisabled());
}

// An open that fails half-way is undone by the restore that follows it.
TEST_F(QueryConnectionTest, RestoreUndoesAFailedOpen) {
    Query->SQL()->Clear();
    Query->SQL()->Add("SELECT * FROM NO_SUCH_TABLE");
    Query->SetFilter("ID > 1");
    EXPECT_EQ(Engine("ItemsConn", {"open", "filter:NAME|=|x|0", "restore"}),
              (Lines{"empty", "empty", "empty"}));
    EXPECT_FALSE(Query->Active());
    EXPECT_FALSE(Query->ControlsDisabled());
    EXPECT_EQ(Query->Filter(), "ID > 1");
    EXPECT_FALSE(Query->Filtered());
}

// An engine that opens twice before its restore still gets the user's query
// back as it was before the first open.
TEST_F(QueryConnectionTest, RestoreAfterTwoOpensPutsBackTheFirstState) {
    Query->SetFilter("ID > 1");
    EXPECT_EQ(Engine("ItemsConn", {"open", "filter:NAME|=|Smith|0", "open", "restore"}),
              (Lines{"empty", "empty", "empty", "empty"}));
    EXPECT_FALSE(Query->Active());
    EXPECT_FALSE(Query->ControlsDisabled());
    EXPECT_EQ(Query->Filter(), "ID > 1");
    EXPECT_FALSE(Query->Filtered());
}

// A restore without an open before it leaves the query as it is.
TEST_F(QueryConnectionTest, RestoreWithoutOpenChangesNothing) {
    Query->Open();
    Query->Last();
    Query->SetFilter("ID > 1");
    Query->SetFiltered(true);
    EXPECT_EQ(Engine("ItemsConn", {"restore"}), (Lines{"empty"}));
    EXPECT_TRUE(Query->Active());
    EXPECT_TRUE(Query->Filtered());
    EXPECT_EQ(Query->Filter(), "ID > 1");
    EXPECT_EQ(Query->FieldByName("ID")->AsInteger(), 2);
}

// Once its query is gone, the connection serves no columns and no rows.
TEST_F(QueryConnectionTest, QueryGoneServesNothing) {
    delete Query;
    EXPECT_EQ(Connection->Query(), nullptr);
    EXPECT_EQ(Engine("ItemsConn", {"open", "cols", "first", "next", "eof", "restore"}),
              (Lines{"empty", "cols 0", "end", "end", "eof 1", "empty"}));
}

TEST_F(QueryConnectionTest, TableTakesTheEnginesOrderAndRange) {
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
    auto rows = [&](const std::string& Filter) {
        auto out = Engine("TableConn",
                          {"open", "cols", "raw:" + Int(8) + Str("NAME") + Str("ID") + Str(""),
                           Filter, "first", "next", "next", "next", "restore"});
        for (auto& line : out)
            line = line.substr(0, line.find(" | ", 6));
        return Lines(out.begin() + 4, out.end() - 1);
    };
    EXPECT_EQ(rows("filter:"), (Lines{"row | 3", "row | 1", "row | 2", "end"}));
    EXPECT_EQ(rows("filter:NAME|=|O'Brien|0"), (Lines{"row | 1", "end", "end", "end"}));
}

// While the engine reads a detail table it sees every row; restoring puts the
// master back, even after a second open.
TEST_F(QueryConnectionTest, DetailTableIsServedWhole) {
    Exec("INSERT INTO RC_ITEM VALUES (3, 'Adams', 1, NULL, NULL)");
    Query->SQL()->Clear();
    Query->SQL()->Add("SELECT ID FROM RC_ITEM WHERE ID = 2");
    Query->Open();
    auto* source = new TDataSource(Owner);
    source->SetDataSet(Query);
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
    auto out =
        Engine("Detail", {"open", "open", "cols", "first", "next", "next", "next", "restore"});
    out.erase(out.begin());
    for (auto& line : out)
        line = line.substr(0, line.find(" | ", 6));
    EXPECT_EQ(Lines(out.begin() + 2, out.end()),
              (Lines{"row | 1", "row | 2", "row | 3", "end", "empty"}));
    EXPECT_EQ(table->MasterSource(), source);
    EXPECT_EQ(table->MasterFields(), "ID");
    EXPECT_EQ(table->RecordCount(), 1);
}

} // namespace
