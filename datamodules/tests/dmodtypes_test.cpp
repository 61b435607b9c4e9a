/*
 * Tests the work-order type and job type data modules on a seeded shop database. Each fixture
 * makes both modules in SetUp. The tests check that their fixed statements run, and that
 * FindRowIndexByValue opens the work-order type list, returns the zero-based row position and
 * leaves the cursor on that row. They also check that GetJobTypeName fills its output or clears
 * it. Data-source settings, database names, field sizes and parameter names are checked as well,
 * and one test shows that the program makes the type modules last.
 */
#include "datamodules/DmodJobType.h"
#include "datamodules/DmodWoType.h"
#include "datamodules/format/RowSearch.h"

#include "ShopModuleTest.h"

#include <gtest/gtest.h>

#include <string>

#include "ProgramModulesTest.h"
#include "ShopModuleTest.h"
#include <algorithm>
#include <string>
#include <vector>

namespace {

class TypeDmodTest : public ShopModuleTest {
protected:
    void SetUp() override {
        ShopModuleTest::SetUp();
        // Work-order types 5 and 7 are inserted out of name order, so the list's sort shows in the
        // row index.
        Exec("insert into WO_TYPE (WorkOrdTypeNbr, WorkOrdType) values (5, 'Install');"
             "insert into WO_TYPE (WorkOrdTypeNbr, WorkOrdType) values (7, 'Fabricate');"
             "insert into JOB_TYPE (JobTypeNbr, JobType) values (3, 'Retail');");
        WoTypes = new TWoTypeDmod(Owner);
        JobTypes = new TJobTypeDmod(Owner);
    }

    TWoTypeDmod* WoTypes = nullptr;
    TJobTypeDmod* JobTypes = nullptr;
};

TEST_F(TypeDmodTest, FixedQueriesRunOnTheSchema) {
    ExpectQueriesRun(*WoTypes,
                     {"SelectAllQuery", "UpdateWoTypeSql", "InsertWoTypeSql", "DeleteWoTypeSql"});
    ExpectQueriesRun(
        *JobTypes, {"SelectAllQuery", "InsertJobTypeSql", "UpdateJobTypeSql", "DeleteJobTypeSql"});
}

TEST_F(TypeDmodTest, WorkOrderTypeListIsSearchedByNumber) {
    TQuery& list = *WoTypes->SelectAllQuery;
    ASSERT_FALSE(list.Active());
    // Ordered by name: Fabricate (7) before Install (5).
    EXPECT_EQ(FindRowIndexByValue(&list, "WorkOrdTypeNbr", 5), 1);
    EXPECT_EQ(list.FieldByName("WorkOrdType")->AsString(), "Install");

    // A number not in the list gives -99 and leaves the cursor past the last row, with the list
    // still open.
    EXPECT_EQ(FindRowIndexByValue(&list, "WorkOrdTypeNbr", -99), -99);
    EXPECT_TRUE(list.Eof());
    EXPECT_TRUE(list.Active());
}

TEST_F(TypeDmodTest, JobTypeNameByNumber) {
    // The stale starting value checks that an unknown number clears the output.
    AnsiString name = "stale";
    JobTypes->GetJobTypeName(3, name);
    EXPECT_EQ(name, "Retail");
    JobTypes->GetJobTypeName(4, name);
    EXPECT_EQ(name, "");
    // A type without a name is reported, naming the row to fill in.
    Exec("insert into JOB_TYPE (JobTypeNbr, JobType) values (6, NULL)");
    const std::string message =
        MessageOf<EVariantTypeCastError>([&] { JobTypes->GetJobTypeName(6, name); });
    EXPECT_NE(message.find("JOB_TYPE.JobType of JobTypeNbr 6"), std::string::npos) << message;
}

} // namespace

// The work-order type and job type lists as the job-form module reads them:
// a work-order type found in the list by number, a job type's name looked up.

namespace {

class TypeDmodLists : public ShopModuleTest {
protected:
    void SetUp() override {
        ShopModuleTest::SetUp();
        // These inserts give no column list, so the values follow table column order: number, then
        // name.
        Exec("insert into WO_TYPE values (1, 'Shop'), (2, 'field'), (7, 'Assembly')");
        Exec("insert into JOB_TYPE values (1, 'Repair'), (3, 'New build')");
        WoType = new TWoTypeDmod(Owner);
        JobType = new TJobTypeDmod(Owner);
    }
    TWoTypeDmod* WoType = nullptr;
    TJobTypeDmod* JobType = nullptr;
};

TEST_F(TypeDmodLists, JobTypeNameByNumberIsTheRowsNameOrEmpty) {
    const struct {
        int Nbr;
        const char* Name;
    } cases[] = {{1, "Repair"}, {3, "New build"}, {2, ""}, {0, ""}};
    for (const auto& c : cases) {
        AnsiString name = "stale";
        JobType->GetJobTypeName(c.Nbr, name);
        EXPECT_EQ(name, c.Name) << c.Nbr;
    }
}

TEST_F(TypeDmodLists, WorkOrderTypeFoundInTheListByNumber) {
    TQuery& list = *WoType->SelectAllQuery;
    EXPECT_FALSE(list.Active());
    // The list is ordered by name without regard to case, so "field" falls between "Assembly" and
    // "Shop" and type 2 sits at index 1. The last case repeats 7 after a miss, which shows that a
    // search started from the end-of-list position still finds the first row.
    const struct {
        int Nbr;
        int Index;
        const char* Name;
    } cases[] = {
        {7, 0, "Assembly"}, {2, 1, "field"}, {1, 2, "Shop"}, {5, -99, nullptr}, {7, 0, "Assembly"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FindRowIndexByValue(&list, "WorkOrdTypeNbr", c.Nbr), c.Index) << c.Nbr;
        EXPECT_TRUE(list.Active());
        if (c.Name)
            EXPECT_EQ(list.FieldByName("WorkOrdType")->AsString(), c.Name);
        else
            EXPECT_TRUE(list.Eof());
    }
}

TEST_F(TypeDmodLists, ListsAndStatementsRunOnTheShopDatabase) {
    // The work-order type source does not start editing on its own, but the job type source does.
    EXPECT_FALSE(WoType->DsWoType->AutoEdit());
    EXPECT_TRUE(JobType->DsJobType->AutoEdit());
    EXPECT_EQ(WoType->DsWoType->DataSet(), WoType->SelectAllQuery);
    EXPECT_EQ(JobType->DsJobType->DataSet(), JobType->SelectAllQuery);
    for (TQuery* q : {WoType->SelectAllQuery, WoType->InsertWoTypeSql, JobType->SelectAllQuery,
                      JobType->CommonSql, JobType->DeleteJobTypeSql})
        EXPECT_EQ(q->DatabaseName(), ShopDatabaseName) << q->Name();
    // Both name fields are 25 characters wide.
    EXPECT_EQ(WoType->SelectAllQuery->FieldByName("WorkOrdType")->Size(), 25);
    EXPECT_EQ(JobType->SelectAllQuery->FieldByName("JobType")->Size(), 25);
    ExpectQueriesRun(*WoType,
                     {"SelectAllQuery", "UpdateWoTypeSql", "InsertWoTypeSql", "DeleteWoTypeSql"});
    ExpectQueriesRun(
        *JobType, {"SelectAllQuery", "InsertJobTypeSql", "UpdateJobTypeSql", "DeleteJobTypeSql"});
    // The editing statements take the name as "typex" and the number as "id".
    for (TQuery* q : {WoType->UpdateWoTypeSql, JobType->UpdateJobTypeSql}) {
        EXPECT_NE(q->ParamByName("typex"), nullptr);
        EXPECT_NE(q->ParamByName("id"), nullptr);
    }
}

TEST_F(TypeDmodLists, DatabaseErrorsReachTheCaller) {
    // With both tables gone, the lookups throw instead of giving an empty name or -99.
    Exec("drop table JOB_TYPE");
    Exec("drop table WO_TYPE");
    AnsiString name;
    EXPECT_THROW(JobType->GetJobTypeName(1, name), Exception);
    EXPECT_THROW(FindRowIndexByValue(WoType->SelectAllQuery, "WorkOrdTypeNbr", 1), Exception);
}

using TypesInProgram = ProgramModulesTest;

// The type modules come last, work-order types first; the shipping module
// comes after the main module whose connection it reads through.
TEST_F(TypesInProgram, TypeModulesAreMadeLastWorkOrderTypesFirst) {
    // Collects the component names ending in "Dmod" in Owner's order, which the test takes as
    // creation order. A name that is exactly "Dmod" is skipped by the length test.
    std::vector<std::string> names;
    for (int i = 0; i < Owner->ComponentCount(); ++i) {
        const std::string name = Owner->Components(i)->Name();
        if (name.size() > 4 && name.substr(name.size() - 4) == "Dmod") names.push_back(name);
    }
    ASSERT_GE(names.size(), 3u);
    // Work-order types must come second to last and job types last.
    EXPECT_EQ(names[names.size() - 2], DmodNames::WoType);
    EXPECT_EQ(names.back(), DmodNames::JobType);
    // Gives a name's position in names, or names.size() when the name is absent.
    const auto at = [&](const char* n) {
        return std::find(names.begin(), names.end(), n) - names.begin();
    };
    EXPECT_LT(at(DmodNames::Main), at(DmodNames::Ship));
}

} // namespace
