/*
 * Checks the job-status data module against a seeded shop database: the full status list used by
 * the alert checks, the editing list without status 0, the lookup of a status name by number, and
 * how unnamed rows and database errors reach the caller. Each fixture seeds JOB_STATUS in SetUp
 * before it creates the module, so the module's queries see those rows. Tests then open the
 * module's queries, or call its lookup, and compare what they read back row by row.
 */
#include "datamodules/DmodJobStatus.h"

#include "ShopModuleTest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ShopModuleTest.h"
namespace {

class JobStatusDmodTest : public ShopModuleTest {
protected:
    void SetUp() override {
        ShopModuleTest::SetUp();
        // Status 0 ("Closed") comes with the schema.
        Exec("insert into JOB_STATUS (JobStatusNbr, JobStatus) values (2, 'Active');"
             "insert into JOB_STATUS (JobStatusNbr, JobStatus) values (3, 'Bidding');"
             "insert into JOB_STATUS (JobStatusNbr, JobStatus) values (4, NULL);");
        // The module is created only after the rows are in, with the fixture's Owner.
        Dmod = new TJobStatusDmod(Owner);
    }

    // Reads every row from the first as (number, name) pairs in the query's own order, so a
    // comparison checks the order as well as the content. A NULL name comes back as an empty
    // AnsiString.
    static std::vector<std::pair<int, AnsiString>> Rows(TQuery& Query) {
        std::vector<std::pair<int, AnsiString>> rows;
        for (Query.First(); !Query.Eof(); Query.Next())
            rows.emplace_back(Query.FieldByName("JobStatusNbr")->AsInteger(),
                              Query.FieldByName("JobStatus")->AsString());
        return rows;
    }

    TJobStatusDmod* Dmod = nullptr;
};

TEST_F(JobStatusDmodTest, FixedQueriesRunOnTheSchema) {
    ExpectQueriesRun(*Dmod, {"SelectAllQuery", "UpdateJobStatusSql", "InsertJobStatusSql",
                             "DeleteJobStatusSql"});
}

TEST_F(JobStatusDmodTest, TheAlertListKeepsStatusZeroAndTheEditingListDoesNot) {
    Dmod->OpenJobStatusList();
    const std::vector<std::pair<int, AnsiString>> alertList = {
        {4, ""}, {2, "Active"}, {3, "Bidding"}, {0, "Closed"}};
    EXPECT_EQ(Rows(*Dmod->SelectAllQ2), alertList);

    // SelectAllQuery is the editing list, opened directly, and it must leave status 0 out.
    Dmod->SelectAllQuery->Open();
    const std::vector<std::pair<int, AnsiString>> editingList = {
        {4, ""}, {2, "Active"}, {3, "Bidding"}};
    EXPECT_EQ(Rows(*Dmod->SelectAllQuery), editingList);
}

TEST_F(JobStatusDmodTest, StatusNameByNumber) {
    // Starts from a non-empty value so the test sees that an unknown number clears the name rather
    // than leaving the old one.
    AnsiString name = "stale";
    Dmod->GetJobStatusName(3, name);
    EXPECT_EQ(name, "Bidding");
    Dmod->GetJobStatusName(0, name);
    EXPECT_EQ(name, "Closed");
    Dmod->GetJobStatusName(99, name);
    EXPECT_EQ(name, "");
    // The name is required: a status row without one is reported, naming the
    // row to fill in, not shown as an unnamed status.
    const std::string message =
        MessageOf<EVariantTypeCastError>([&] { Dmod->GetJobStatusName(4, name); });
    EXPECT_NE(message.find("JOB_STATUS.JobStatus of JobStatusNbr 4"), std::string::npos)
        << message;
}

} // namespace

// The job-status module as the alert checks and the job-form module use it:
// the full list (status 0 included) and a name looked up by number.

namespace {

class JobStatusDmodLists : public ShopModuleTest {
protected:
    void SetUp() override {
        ShopModuleTest::SetUp();
        // Removes the schema's status 0, so the table holds only the five rows below, two of them
        // named 'Open'.
        Exec("delete from JOB_STATUS");
        Exec("insert into JOB_STATUS values (0, 'None'), (1, 'Open'), (2, 'closed'), "
             "(3, 'Billed'), (4, 'Open')");
        Module = new TJobStatusDmod(Owner);
    }
    // NbrName picks the number column to read. Rows come back in the query's order.
    static std::vector<std::pair<int, std::string>> Walk(TQuery& Q, const char* NbrName) {
        std::vector<std::pair<int, std::string>> rows;
        for (Q.First(); !Q.Eof(); Q.Next())
            rows.emplace_back(Q.FieldByName(NbrName)->AsInteger(),
                              Q.FieldByName("JobStatus")->AsString());
        return rows;
    }
    TJobStatusDmod* Module = nullptr;
};

TEST_F(JobStatusDmodLists, NameByNumberIsTheRowsNameOrEmpty) {
    const struct {
        int Nbr;
        const char* Name;
    } cases[] = {{0, "None"}, {2, "closed"}, {4, "Open"}, {99, ""}, {-1, ""}};
    for (const auto& c : cases) {
        AnsiString name = "stale";
        Module->GetJobStatusName(c.Nbr, name);
        EXPECT_EQ(name, c.Name) << c.Nbr;
    }
}

TEST_F(JobStatusDmodLists, ListKeepsStatusZeroInNameOrderAndReopensFresh) {
    Module->OpenJobStatusList();
    const std::vector<std::pair<int, std::string>> want = {
        {3, "Billed"}, {2, "closed"}, {0, "None"}, {1, "Open"}, {4, "Open"}};
    EXPECT_EQ(Walk(*Module->SelectAllQ2, "JobStatusNbr"), want);

    // The caller's walk stops at the first of two equal names.
    Module->SelectAllQ2->First();
    while (!Module->SelectAllQ2->Eof() &&
           Module->SelectAllQ2->FieldByName("JobStatus")->AsString() != "Open")
        Module->SelectAllQ2->Next();
    EXPECT_EQ(Module->SelectAllQ2->FieldByName("JobStatusNbr")->AsInteger(), 1);

    // Added after the first open, so the reopened list must include it. 'Active' sorts before
    // every other name, so it comes first.
    Exec("insert into JOB_STATUS values (5, 'Active')");
    Module->OpenJobStatusList();
    EXPECT_EQ(Walk(*Module->SelectAllQ2, "JobStatusNbr").front(),
              std::make_pair(5, std::string("Active")));
}

TEST_F(JobStatusDmodLists, EditorListLeavesOutStatusZero) {
    TQuery& q = *Module->SelectAllQuery;
    q.Open();
    for (const auto& row : Walk(q, "JobStatusNbr"))
        EXPECT_NE(row.first, 0);
    // Statuses 1 to 4 are listed. Status 0 is in the table but not in this list.
    EXPECT_EQ(q.RecordCount(), 4);
    EXPECT_EQ(q.DatabaseName(), ShopDatabaseName);
    EXPECT_FALSE(Module->DsJobStatus->AutoEdit());
    EXPECT_EQ(Module->DsJobStatus->DataSet(), &q);
    TField* nbr = q.FieldByName("JobStatusNbr");
    // The number is the key: it is read-only, required and hidden.
    EXPECT_TRUE(nbr->ReadOnly() && nbr->Required() && !nbr->Visible());
    TField* status = q.FieldByName("JobStatus");
    EXPECT_EQ(status->DisplayLabel(), "Job Status");
    EXPECT_EQ(status->DisplayWidth(), 40);
    EXPECT_EQ(status->Size(), 25);
    EXPECT_TRUE(status->Required());
    ExpectQueriesRun(*Module, {"SelectAllQuery", "UpdateJobStatusSql", "InsertJobStatusSql",
                               "DeleteJobStatusSql"});
}

TEST_F(JobStatusDmodLists, DatabaseErrorsReachTheCaller) {
    Exec("drop table JOB_STATUS");
    AnsiString name = "kept";
    EXPECT_THROW(Module->GetJobStatusName(1, name), Exception);
    EXPECT_THROW(Module->OpenJobStatusList(), Exception);
}

} // namespace
