// The query connection through the engine: fields served as columns and
// records as rows, the engine's filter, hidden fields and the restore that
// gives the user their query back, and forms that load connections.
#include "ConnectionTest.h"

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/Table.h"
#include "platform/rtl/Streams.h"
#include "reportconn/DcDataSetConnection.h"
#include "reportconn/DcTableConnection.h"

#include <memory>

using namespace reportconn;

namespace {

using Lines = std::vector<std::string>;

// Fixture for a query connection over a two-row table: the first row holds a name with an
// apostrophe and a value of every column kind, and the second holds nulls after its ID. Each test
// reaches the connection by its name, ItemsConn, through Engine.
class QueryConnectionTest : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        // The five columns cover integer, string, money, date and text, so the column list shows
        // each type tag and each width rule.
        Exec("CREATE TABLE RC_ITEM (ID INTEGER, NAME VARCHAR(12), PRICE MONEY, DUE DATE, "
             "NOTE TEXT)");
        // The doubled quote stores the name O'Brien. The filter tests then check that the quote is
        // doubled again inside the filter text.
        Exec("INSERT INTO RC_ITEM VALUES (1, 'O''Brien', 2.5, '2024-01-31', 'n1')");
        Exec("INSERT INTO RC_ITEM VALUES (2, 'Smith', NULL, NULL, NULL)");
        NewDatabase();
        Query = new TQuery(Owner);
        Query->SetName("Items");
        Query->SetDatabaseName("Shop");
        // ORDER BY ID makes the rows come as ID 1 then ID 2, so first and next give a fixed order.
        Query->SQL()->Add("SELECT * FROM RC_ITEM ORDER BY ID");
        Connection = new TDcQueryConnection(Owner);
        Connection->SetName("ItemsConn");
        Connection->SetQuery(Query);
        Connection->SetRuntimeVisibility(rtEndUser);
    }
    TQuery* Query = nullptr;
    TDcQueryConnection* Connection = nullptr;
};

// Engine gives back one line for each command, so out[1] answers cols and out[2] answers the first
// first. The query is closed here, so the engine's open has to open it.
TEST_F(QueryConnectionTest, ServesFieldsAsColumnsAndRecordsAsRows) {
    EXPECT_FALSE(Connection->LocalFilter());
    const auto out = Engine("ItemsConn", {"open", "cols", "first", "next", "next", "restore"});
    ASSERT_EQ(out.size(), 6u);
    // String widths hold one byte more than the declared length, so VARCHAR(12) gives W=13. A
    // string column shows no T= tag, and the memo column shows no width.
    EXPECT_EQ(out[1], "cols 5 | N=ID T=dtInteger W=4 | N=NAME W=13 | N=PRICE T=dtCurrency W=8"
                      " | N=DUE T=dtDate W=4 | N=NOTE T=dtMemo");
    // A row shows each display text in quotes, then => and the raw value wherever the two differ.
    // Money 2.5 goes out as 25000, and 12.34 later goes out as 123400, so both are the amount
    // times 10000. The note 'n1' is two bytes, so it shows as blob:2.
    EXPECT_EQ(out[2],
              "row | 1 | \"O'Brien\" | \"$2.50\" => 25000 | \"2024/01/31\" => 45322 | blob:2");
    EXPECT_EQ(out[3], "row | 2 | \"Smith\" | null | null | null");
    EXPECT_EQ(out[4], "end");
    // The query was closed before the open, so the restore closes it again.
    EXPECT_FALSE(Query->Active());
}

// The user leaves the query open on its last record, ID 2, with a filter text set but filtering
// off. The restore must bring back all of these.
TEST_F(QueryConnectionTest, FilterBecomesTheQuerysFilterUntilRestored) {
    Query->Open();
    Query->Last();
    Query->SetFilter("ID > 0");
    // Items are split by ';' and each has four '|' parts: field, operator, value and a last flag.
    // They are joined with "and", each field name goes in brackets, and each value is
    // single-quoted, numbers too, with any quote inside doubled.
    Engine("ItemsConn", {"open", "cols", "filter:NAME|=|O'Brien|0;ID|>=|1|1"});
    EXPECT_EQ(Query->Filter(), "[NAME] = 'O''Brien' and [ID] >= '1'");
    EXPECT_TRUE(Query->Filtered());
    // While the engine reads, the query's filter options are replaced by foNoPartialCompare alone.
    EXPECT_EQ(Query->FilterOptions(), TFilterOptions{TFilterOption::foNoPartialCompare});
    // Only O'Brien meets both items, so the first next after first reports end.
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

// An alias with an empty right side hides the field, and lowercase "note" still hides NOTE.
// "PRICE=Price" keeps the field but serves it under the new name, so five columns become four.
TEST_F(QueryConnectionTest, HiddenFieldsAreNotServed) {
    Connection->FieldAliasList()->Add("note=");
    Connection->FieldAliasList()->Add("PRICE=Price");
    const auto out = Engine("ItemsConn", {"open", "cols", "first", "restore"});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1], "cols 4 | N=ID T=dtInteger W=4 | N=NAME W=13 | N=Price T=dtCurrency W=8"
                      " | N=DUE T=dtDate W=4");
    EXPECT_EQ(out[2], "row | 1 | \"O'Brien\" | \"$2.50\" => 25000 | \"2024/01/31\" => 45322");
}

// The user leaves the query past its last record, so Eof is true. Even so, the engine's eof after
// open reports 0 while rows exist, and 1 only once the table is empty.
TEST_F(QueryConnectionTest, EndRightAfterOpenOnlyWhenEmpty) {
    Query->Open();
    Query->Last();
    Query->Next();
    ASSERT_TRUE(Query->Eof());
    EXPECT_EQ(Engine("ItemsConn", {"open", "eof", "restore"}), (Lines{"empty", "eof 0", "empty"}));
    // Closing the query after the delete makes the engine's next open read the now empty result.
    Exec("DELETE FROM RC_ITEM");
    Query->Close();
    EXPECT_EQ(Engine("ItemsConn", {"open", "eof", "first", "restore"}),
              (Lines{"empty", "eof 1", "end", "empty"}));
}

// A display label goes out as L= only where it differs from the field name, so ID's label "ID" is
// left out. Controls stay disabled from the open until the restore.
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
    // The SQL names a missing table, so the open fails. Each command still answers "empty", with
    // no error line.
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
    // Only the first open saves the user's state. The second open must not overwrite that saved
    // copy with the engine's filter.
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
    // The query is open, filtered and on record 2. The restore without an open must leave all
    // three as they are.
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
    // Deleting the query clears the connection's pointer to it. Commands then answer with no
    // columns, with end, and with eof 1, and they do not fail.
    delete Query;
    EXPECT_EQ(Connection->Query(), nullptr);
    EXPECT_EQ(Engine("ItemsConn", {"open", "cols", "first", "next", "eof", "restore"}),
              (Lines{"empty", "cols 0", "end", "end", "eof 1", "empty"}));
}

// Fixture with three rows in ID order: one with a null QTY and one with an apostrophe in its name.
// Its helpers build queries and developer-visible connections over them.
class DataSetConnectionTest : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        Exec("CREATE TABLE RC_ITEM (ID INTEGER PRIMARY KEY, NAME VARCHAR(20), QTY INTEGER)");
        Exec("INSERT INTO RC_ITEM VALUES (1, 'bolt', 5), (2, 'nut', NULL), (3, 'it''s', 7)");
        NewDatabase();
    }

    // Returns an unopened query owned by Owner. Tests that loop delete each query themselves,
    // after its connection.
    TQuery* NewQuery(const AnsiString& Sql) {
        auto* q = new TQuery(Owner);
        q->SetDatabaseName("Shop");
        q->SQL()->Add(Sql);
        return q;
    }

    TDcQueryConnection* ServeQuery(TQuery* Q, const AnsiString& Name) {
        auto* c = new TDcQueryConnection(Owner);
        c->SetName(Name);
        c->SetQuery(Q);
        c->SetRuntimeVisibility(rtDeveloper);
        return c;
    }
};

// The leading connect adds one answer, so every index is one higher than in the tests above.
TEST_F(DataSetConnectionTest, QueryIsServedAndFilteredByTheEngine) {
    auto* q = NewQuery("SELECT ID, NAME, QTY FROM RC_ITEM ORDER BY ID");
    q->Open();
    q->FieldByName("QTY")->SetDisplayLabel("Quantity");
    q->FieldByName("ID")->SetDisplayLabel("ID");
    ServeQuery(q, "Items");
    const Lines out =
        Engine("Items", {"connect", "open", "cols", "first", "next", "next", "next",
                         "filter:NAME|=|it's|0;ID|=|3|1", "first", "next", "sorts", "restore"});
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(out[2],
              "cols 3 | N=ID T=dtInteger W=4 | N=NAME W=21 | N=QTY T=dtInteger W=4 L=Quantity");
    EXPECT_EQ(out[3], "row | 1 | \"bolt\" | 5");
    EXPECT_EQ(out[4], "row | 2 | \"nut\" | null");
    EXPECT_EQ(out[5], "row | 3 | \"it's\" | 7");
    EXPECT_EQ(out[6], "end");
    EXPECT_EQ(out[7], "empty");
    EXPECT_EQ(out[8], "row | 3 | \"it's\" | 7");
    EXPECT_EQ(out[9], "end");
    // A query lists no sorts.
    EXPECT_EQ(out[10], "sorts");
    EXPECT_EQ(out[11], "empty");
}

// The table holds one row with a column of each remaining kind, and a text handler on N so that
// its display text differs from its value.
TEST_F(DataSetConnectionTest, EveryFieldKindIsServedWithItsDisplayText) {
    Exec("CREATE TABLE RC_KIND (S VARCHAR(5), N SMALLINT, B BIT, F DOUBLE, M MONEY, D DATE, "
         "T TIMESTAMP)");
    Exec("INSERT INTO RC_KIND VALUES ('ab', 7, 1, 2.5, 12.34, '2024/12/31', '2024/12/31 "
         "06:00:00')");
    auto* q = NewQuery("SELECT * FROM RC_KIND");
    q->Open();
    // Because of this handler, N is served as "seven" => 7. F's text equals its value's own text,
    // so it goes out as plain 2.5.
    q->FieldByName("N")->OnGetText = [](TField*, AnsiString& Text, bool) { Text = "seven"; };
    auto* c = ServeQuery(q, "Kinds");
    // Hides the Boolean column B, which is why cols counts six of the seven fields.
    c->FieldAliasList()->Add("B=");
    const Lines out = Engine("Kinds", {"connect", "open", "cols", "first", "restore"});
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[2], "cols 6 | N=S W=6 | N=N T=dtInteger W=2 | N=F T=dtFloat W=8 | N=M "
                      "T=dtCurrency W=8 | N=D T=dtDate W=4 | N=T T=dtDateTime W=8");
    // The hidden Boolean is stepped over; display texts go along where they
    // differ from the value's own text.
    EXPECT_EQ(out[3], "row | \"ab\" | \"seven\" => 7 | 2.5 | \"$12.34\" => 123400 | "
                      "\"2024/12/31\" => 45657 | \"2024/12/31 06:00:00\" => 45657.2");
}

// The query is deleted before the engine ever sees it. The connection must then answer every
// command with nothing to serve.
TEST_F(DataSetConnectionTest, AFreedDataSetLeavesNothingBehind) {
    auto* q = NewQuery("SELECT ID FROM RC_ITEM");
    auto* c = ServeQuery(q, "Freed");
    delete q;
    EXPECT_EQ(c->Query(), nullptr);
    const Lines out = Engine("Freed", {"connect", "open", "cols", "first", "restore"});
    ASSERT_EQ(out.size(), 5u);
    // Nothing to serve: no columns, and the end at once.
    EXPECT_EQ(out[1], "empty");
    EXPECT_EQ(out[2], "cols 0");
    EXPECT_EQ(out[3], "end");
}

// Each case pairs a WHERE clause with where the user left the query. The expected lines show that
// eof after open is 1 exactly when the result is empty, whatever the user's position. "WHERE 0"
// selects no rows.
TEST_F(DataSetConnectionTest, EndRightAfterOpenOnlyWhenEmpty) {
    // Where the user left the query before the engine opens it.
    enum Left { Closed, OnLast, PastLast };
    struct Case {
        std::string Where;
        Left UserLeft;
        std::string Eof, First;
    };
    const Case cases[] = {
        {"ID > 100", Closed, "eof 1", "end"},
        {"ID > 100", PastLast, "eof 1", "end"},
        {"0", OnLast, "eof 1", "end"},
        {"ID = 2", PastLast, "eof 0", "row | 2 | \"nut\" | null"},
        {"ID >= 2", PastLast, "eof 0", "row | 2 | \"nut\" | null"},
        {"ID >= 2", OnLast, "eof 0", "row | 2 | \"nut\" | null"},
    };
    int n = 0;
    for (const auto& k : cases) {
        // Each case gets its own connection name, End1 to End6, and Engine targets that name.
        const std::string name = "End" + std::to_string(++n);
        auto* q = NewQuery(
            ("SELECT ID, NAME, QTY FROM RC_ITEM WHERE " + k.Where + " ORDER BY ID").c_str());
        if (k.UserLeft != Closed) {
            q->Open();
            q->Last();
            if (k.UserLeft == PastLast)
                q->Next();
        }
        auto* c = ServeQuery(q, name.c_str());
        const Lines out = Engine(name, {"connect", "open", "cols", "eof", "first", "restore"});
        ASSERT_EQ(out.size(), 6u) << name;
        EXPECT_EQ(out[3], k.Eof) << name;
        EXPECT_EQ(out[4], k.First) << name;
        delete c;
        delete q;
    }
}

// Each case starts from the user's query with filter "QTY > 0" switched on. Rows 1 (QTY 5) and 3
// (QTY 7) pass, and row 2's null QTY does not, so Next from the first row lands on ID 3. Every
// case must end back in that same state.
TEST_F(DataSetConnectionTest, RestoreGivesTheUserTheirDataSetBack) {
    struct Case {
        bool Active;
        Lines Steps;
    };
    const Case cases[] = {
        {true, {"open", "cols", "filter:NAME|=|bolt|0", "first", "restore"}},
        {false, {"open", "cols", "filter:NAME|=|bolt|0", "first", "restore"}},
        // A second open before the restore must not take the engine's state
        // for the user's.
        {true, {"open", "cols", "filter:NAME|=|bolt|0", "first", "open", "restore"}},
        {false, {"open", "filter:NAME|=|bolt|0", "open", "first", "restore"}},
        // A restore without an open changes nothing.
        {true, {"restore"}},
    };
    int n = 0;
    for (const auto& k : cases) {
        const std::string name = "Back" + std::to_string(++n);
        auto* q = NewQuery("SELECT ID, NAME, QTY FROM RC_ITEM ORDER BY ID");
        q->SetFilter("QTY > 0");
        q->SetFiltered(true);
        if (k.Active) {
            q->Open();
            q->Next();
        }
        auto* c = ServeQuery(q, name.c_str());
        // Each case's steps run after a connect, so the output has one more line than the case
        // lists.
        Lines steps{"connect"};
        steps.insert(steps.end(), k.Steps.begin(), k.Steps.end());
        const Lines out = Engine(name, steps);
        ASSERT_EQ(out.size(), steps.size()) << name;
        EXPECT_EQ(q->Active(), k.Active) << name;
        EXPECT_EQ(q->Filter(), "QTY > 0") << name;
        EXPECT_TRUE(q->Filtered()) << name;
        EXPECT_FALSE(q->ControlsDisabled()) << name;
        if (k.Active) EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 3) << name;
        delete c;
        delete q;
    }
}

// DisableDataSource decides whether controls are disabled while the engine serves. RestoreDataSet
// decides whether the user's filter text comes back. With RestoreDataSet off, the engine's "[NAME]
// = 'bolt'" stays, yet the controls are still enabled again and the query stays open.
TEST_F(DataSetConnectionTest, WhatOpenAndRestoreTouchFollowsTheSwitches) {
    struct Case {
        bool Disable, Restore;
        bool DisabledWhileOpen;
        std::string FilterAfter;
    };
    const Case cases[] = {
        {true, true, true, "QTY > 0"},
        {false, true, false, "QTY > 0"},
        {true, false, true, "[NAME] = 'bolt'"},
    };
    int n = 0;
    for (const auto& k : cases) {
        const std::string name = "Switch" + std::to_string(++n);
        SCOPED_TRACE(name);
        auto* q = NewQuery("SELECT ID, NAME, QTY FROM RC_ITEM ORDER BY ID");
        q->SetFilter("QTY > 0");
        q->Open();
        auto* c = ServeQuery(q, name.c_str());
        c->SetDisableDataSource(k.Disable);
        c->SetRestoreDataSet(k.Restore);
        EXPECT_EQ(Engine(name, {"connect", "open", "cols", "filter:NAME|=|bolt|0"}).size(), 4u);
        EXPECT_EQ(q->ControlsDisabled(), k.DisabledWhileOpen);
        EXPECT_EQ(Engine(name, {"restore"}), Lines{"empty"});
        EXPECT_FALSE(q->ControlsDisabled());
        EXPECT_TRUE(q->Active());
        EXPECT_EQ(q->Filter(), k.FilterAfter);
        delete c;
        delete q;
    }
}

// A select of a missing column fails the open. The query must then stay closed, with the user's
// filter text and filtering off.
TEST_F(DataSetConnectionTest, AnOpenThatFailsLeavesTheUsersDataSetAlone) {
    auto* q = NewQuery("SELECT NOPE FROM RC_ITEM");
    q->SetFilter("NOPE > 0");
    auto* c = ServeQuery(q, "Broken");
    const Lines out = Engine("Broken", {"connect", "open", "eof", "restore"});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_FALSE(q->Active());
    EXPECT_FALSE(q->ControlsDisabled());
    EXPECT_EQ(q->Filter(), "NOPE > 0");
    EXPECT_FALSE(q->Filtered());
    delete c;
}

// A form in text form is turned into binary and read into host. Conn's "Query = Items" is resolved
// by name against the query that host owns.
TEST_F(DataSetConnectionTest, AFormLoadsConnectionsAndStartsThem) {
    TComponent host(nullptr);
    host.SetName("Host");
    auto* items = new TQuery(&host);
    items->SetName("Items");
    items->SetDatabaseName("Shop");
    items->SQL()->Add("SELECT ID, NAME, QTY FROM RC_ITEM ORDER BY ID");
    const AnsiString form = "object Host: TComponent\n"
                            "  object Conn: TDcQueryConnection\n"
                            "    Query = Items\n"
                            "    RuntimeVisibility = rtEndUser\n"
                            "    FieldAliasList.Strings = (\n"
                            "      'NAME=Item')\n"
                            "  end\n"
                            "  object Old: TDcCustomConnection\n"
                            "    LocalFilter = False\n"
                            "    Visible = True\n"
                            "  end\n"
                            "  object Quiet: TDcTableConnection\n"
                            "    LocalFilter = True\n"
                            "    RuntimeVisibility = rtNone\n"
                            "  end\n"
                            "end\n";
    TStringStream text(form), binary;
    ObjectTextToBinary(&text, &binary);
    binary.SetPosition(0);
    ReadComponentRes(&binary, &host);

    // Old, a TDcCustomConnection, gives its old "Visible = True" as rtEndUser. Listening is true
    // for the two end-user connections and false for Quiet with rtNone.
    auto* conn = dynamic_cast<TDcQueryConnection*>(host.FindComponent("Conn"));
    auto* old = dynamic_cast<TDcCustomConnection*>(host.FindComponent("Old"));
    auto* quiet = dynamic_cast<TDcTableConnection*>(host.FindComponent("Quiet"));
    ASSERT_TRUE(conn && old && quiet);
    EXPECT_EQ(conn->Query(), items);
    EXPECT_FALSE(conn->LocalFilter());
    ASSERT_EQ(conn->FieldAliasList()->Count(), 1);
    EXPECT_EQ(conn->FieldAliasList()->Strings(0), "NAME=Item");
    EXPECT_TRUE(conn->Listening());
    EXPECT_EQ(old->RuntimeVisibility(), rtEndUser);
    EXPECT_FALSE(old->LocalFilter());
    EXPECT_TRUE(old->Listening());
    EXPECT_EQ(quiet->RuntimeVisibility(), rtNone);
    EXPECT_TRUE(quiet->LocalFilter());
    EXPECT_FALSE(quiet->Listening());

    const Lines out = Engine("Conn", {"connect", "open", "cols", "first", "restore"});
    ASSERT_EQ(out.size(), 5u);
    // Any listener may take the connect signal; the commands go to Conn.
    EXPECT_EQ(out[2], "cols 3 | N=ID T=dtInteger W=4 | N=Item W=21 | N=QTY T=dtInteger W=4");
    EXPECT_EQ(out[3], "row | 1 | \"bolt\" | 5");

    // Written back: the visibility always, the rest where it differs from
    // what the class starts with; never the version.
    TStringStream written, back;
    // The host is written back and turned into text, so the checks below can search the saved form
    // as a string.
    WriteComponentRes(&written, &host);
    written.SetPosition(0);
    ObjectBinaryToText(&written, &back);
    const std::string saved = back.DataString();
    EXPECT_EQ(saved.find("Version"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Visible ="), std::string::npos) << saved;
    EXPECT_NE(saved.find("RuntimeVisibility = rtEndUser"), std::string::npos) << saved;
    EXPECT_NE(saved.find("RuntimeVisibility = rtNone"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Query = Items"), std::string::npos) << saved;
    EXPECT_NE(saved.find("'NAME=Item'"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("DisableDataSource"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("UseSetRange"), std::string::npos) << saved;
    // Takes the text from the named object's header up to the next "end" and reports whether
    // LocalFilter is written there. Conn's false is left out, while Old's false and Quiet's true
    // are both written.
    const auto lf = [&](const char* Name) {
        const auto at = saved.find(Name);
        const auto end = saved.find("end", at);
        return saved.substr(at, end - at).find("LocalFilter") != std::string::npos;
    };
    EXPECT_FALSE(lf("object Conn"));
    EXPECT_TRUE(lf("object Old"));
    EXPECT_TRUE(lf("object Quiet"));
}

// A query's records as rows: the end after the last one, display names as
// full names, and a filter the engine sets becomes the query's own.
TEST_F(DataSetConnectionTest, QueryConnectionServesItsRecords) {
    // Ordered by Code, "p'2" comes before "p1" because the quote sorts below '1'. The user's
    // filter Qty > 0 keeps p1 and p3, so Last puts the query on p3.
    Exec("CREATE TABLE Parts (Code VARCHAR(8), Qty INTEGER);"
         "INSERT INTO Parts VALUES ('p1', 3), ('p''2', NULL), ('p3', 5);");
    auto* q = new TQuery(Owner);
    q->SetName("PartsQuery");
    q->SetDatabaseName("Shop");
    q->SQL()->SetText("SELECT Code, Qty FROM Parts ORDER BY Code");
    q->Open();
    q->FieldByName("Qty")->SetDisplayLabel("Quantity");
    q->SetFilter("Qty > 0");
    q->SetFiltered(true);
    q->Last();
    auto* c = ForEndUser<TDcQueryConnection>("PartsConn");
    c->SetQuery(q);
    // A restore before any open leaves the query alone.
    ASSERT_EQ(Engine("PartsConn", {"connect", "restore"}).at(1), "empty");
    EXPECT_TRUE(q->Filtered());
    // The item "|||0" has an empty field. Its answer is removed below, so the indices after it
    // move down by one.
    auto out = Engine("PartsConn", {"handshake", "open", "cols", "filter:|||0", "first", "next",
                                    "next", "next", "filter:Code|=|p'2|0", "first",
                                    "filter:Code|=|p*|0", "first", "sorts", "restore"});
    ASSERT_EQ(out.size(), 14u) << ::testing::PrintToString(out);
    // An empty filter list lifts the query's own filter while the engine reads.
    out.erase(out.begin() + 3);
    // A string field's data size holds its terminating zero.
    EXPECT_EQ(out[2], "cols 2 | N=Code W=9 | N=Qty T=dtInteger W=4 L=Quantity");
    // Row p'2 has a null Qty, which the user's Qty > 0 would reject. Its presence shows that the
    // user's filter is off while the engine reads.
    EXPECT_EQ(out[3], "row | \"p'2\" | null");
    EXPECT_EQ(out[4], "row | \"p1\" | 3");
    EXPECT_EQ(out[5], "row | \"p3\" | 5");
    EXPECT_EQ(out[6], "end");
    // The filter "p'2" matches the stored "p'2" exactly, so first returns that row.
    EXPECT_EQ(out[8], "row | \"p'2\" | null");
    // Values are compared whole: no wildcard.
    EXPECT_EQ(out[10], "end");
    EXPECT_EQ(out[11], "sorts");
    // Restoring puts back the query's own filter and its record.
    EXPECT_TRUE(q->Filtered());
    EXPECT_EQ(q->Filter(), "Qty > 0");
    EXPECT_EQ(q->FieldByName("Code")->AsString(), "p3");
}

// A closed query is opened for the engine, is not at its end right after
// the open, and is closed again on restore.
TEST_F(DataSetConnectionTest, ClosedQueryIsOpenedForTheEngineOnly) {
    // A one-row table is served through an end-user query connection whose query starts closed.
    Exec("CREATE TABLE One (Code VARCHAR(8)); INSERT INTO One VALUES ('z');");
    auto* q = new TQuery(Owner);
    q->SetDatabaseName("Shop");
    q->SQL()->SetText("SELECT Code FROM One");
    auto* c = ForEndUser<TDcQueryConnection>("Closed");
    c->SetQuery(q);
    auto out = Engine("Closed", {"connect", "open", "eof", "cols", "first", "next", "restore"});
    ASSERT_EQ(out.size(), 7u) << ::testing::PrintToString(out);
    // One row exists, so eof right after the open is 0.
    EXPECT_EQ(out[2], "eof 0");
    EXPECT_EQ(out[4], "row | \"z\"");
    EXPECT_EQ(out[5], "end");
    EXPECT_FALSE(q->Active());
}

// Several filter items become one filter text of the query, each value
// quoted, with partial matching off.
TEST_F(DataSetConnectionTest, FilterItemsBecomeTheQueryFilter) {
    // The stock rows are p1 with 3, p1 with 4 and p2 with 3. Both items must hold, which leaves
    // the two p1 rows in Qty order.
    Exec("CREATE TABLE Stock (Code VARCHAR(8), Qty INTEGER);"
         "INSERT INTO Stock VALUES ('p1', 3), ('p1', 4), ('p2', 3);");
    auto* q = new TQuery(Owner);
    q->SetDatabaseName("Shop");
    q->SQL()->SetText("SELECT Code, Qty FROM Stock ORDER BY Qty");
    // The user's foCaseInsensitive is replaced while the engine reads and comes back on restore.
    q->SetFilterOptions(TFilterOptions{TFilterOption::foCaseInsensitive});
    auto* c = ForEndUser<TDcQueryConnection>("Stocked");
    c->SetQuery(q);
    ASSERT_EQ(
        Engine("Stocked", {"connect", "open", "cols", "filter:Code|=|p1|0;Qty|>=|3|1"}).size(), 4u);
    EXPECT_EQ(q->Filter(), "[Code] = 'p1' and [Qty] >= '3'");
    EXPECT_TRUE(q->Filtered());
    EXPECT_TRUE(q->FilterOptions() == TFilterOptions{TFilterOption::foNoPartialCompare});
    // This run has no open, so it reads through the filter the first run left on the query. The
    // restore then closes the query, which the engine opened.
    const auto out = Engine("Stocked", {"handshake", "cols", "first", "next", "next", "restore"});
    ASSERT_EQ(out.size(), 6u) << ::testing::PrintToString(out);
    EXPECT_EQ(out[2], "row | \"p1\" | 3");
    EXPECT_EQ(out[3], "row | \"p1\" | 4");
    EXPECT_EQ(out[4], "end");
    EXPECT_FALSE(q->Active());
    EXPECT_TRUE(q->FilterOptions() == TFilterOptions{TFilterOption::foCaseInsensitive});
}

} // namespace
