// The job-form module's single-document reports as a report engine reads
// them: the document queries' calculated fields, the four one-row address and
// contact connections built from them, and the transmittal item status text.
#include "ProgramModulesTest.h"

#include "EngineRun.h"
#include "reportconn/DcDataSetConnection.h"

#include <functional>

namespace {

using Lines = std::vector<std::string>;

// Seeds one defaults row, a company, two contacts, a job, one transmittal and one RFI. Both
// documents name company 10 as recipient, contact 21 as recipient contact and contact 20 as
// author, so the calculated fields of both queries are traced from the same rows.
class JobFormDocumentsTest : public ProgramModulesTest {
protected:
    void SetUp() override {
        ProgramModulesTest::SetUp();
        // Phone preference 2 is the baseline the author-line tests return to before each case.
        // Under it, the author's phone line falls back to the company's number when the contact
        // has none, and the fax line takes the contact's own fax.
        Exec("INSERT INTO WU_DFLTS (PH_PREF) VALUES (2)");
        // STREET_1 is NULL so that Street1 comes out null. The custom address connection then
        // moves STREET_2 up to its first line.
        Exec("INSERT INTO COMPANY (COMPANY_NBR, PUB, NAME, PHONE_NBR, FAX_NBR, STREET_1, "
             "STREET_2, CITY, STATE, ZIP_5) VALUES (10, 'P', 'Acme', '555-0100', '555-0101', "
             "NULL, 'Suite 5', 'Springfield', 'IL', '62704')");
        // Contact 20 is the author. PHONE_NBR is NULL here, so AuthorPhone shows the company's
        // number followed by this contact's extension.
        Exec("INSERT INTO CONTACT (CONTACT_NBR, PUB, LAST_NAME, FIRST_NAME, COMPANY_NBR, "
             "COMPANY_PUB, EXTENSION, PHONE_NBR, FAX_NBR, MOBILE_NBR, EMAIL) VALUES "
             "(20, 'P', 'Lee', 'Ann', 10, 'P', '12', NULL, '555-0199', NULL, 'ann@x.com')");
        // Contact 21 is the recipient. The RFI (ContactListInd 0) shows this record's first and
        // last name. The transmittal (ContactListInd 1) shows its stored ContactName instead.
        Exec("INSERT INTO CONTACT (CONTACT_NBR, PUB, LAST_NAME, FIRST_NAME) VALUES "
             "(21, 'P', 'Ode', 'Cy')");
        // Job 30 yields ProjectName as "JOB_TAG - DESCRIPTION" and supplies the GC job number
        // through the transmittal's VelmProjectNbr.
        Exec("INSERT INTO JOB (JOB_NBR, PUB, JOB_TAG, DESCRIPTION, GCJobNbr) VALUES "
             "(30, 'P', 'T1', 'Tower', 'GC-9')");
        // ShipVia 7 has no label in LiteralsByCode, so ShipViaLiteral comes out empty.
        Exec("INSERT INTO TRANSMITTAL (TransmittalNbr, VelmProjectNbr, VelmProjectPub, CompanyNbr, "
             "CompanyPub, ContactNbr, ContactPub, ContactName, ContactListInd, CreatedByNbr, "
             "CreatedByPub, ShipVia, ReasBidDueDate) VALUES (4, 30, 'P', 10, 'P', 21, 'P', 'Bob', "
             "1, 20, 'P', 7, '2024-03-07')");
        // VelmProjectNbr is NULL, so the RFI's ProjectName is an empty text and GCJobNbr stays
        // null. Reason 4, CostImpact 5 and SchedImpact 1 are traced in DocumentFieldsOfAnRfi.
        Exec("INSERT INTO RFI (RFINbr, VelmProjectNbr, VelmProjectPub, CompanyNbr, CompanyPub, "
             "ContactNbr, ContactPub, ContactName, ContactListInd, CreatedByNbr, CreatedByPub, "
             "Reason, CostImpact, SchedImpact, RequiredByDt) VALUES (1, NULL, 'P', 10, 'P', 21, "
             "'P', 'Bob', 0, 20, 'P', 4, 5, 1, NULL)");
    }

    // Passes the emulator path, the namespace and the connection name, then one argument per step.
    // The tests index the returned lines by step position, e.g. doc[1] for "cols" when the steps
    // are open, cols, first.
    Lines Engine(const std::string& Connection, const Lines& Steps) {
        Lines argv{ENGINE_EMULATOR, Namespace, Connection};
        argv.insert(argv.end(), Steps.begin(), Steps.end());
        return RunAndPump(argv);
    }

    // The named fields of the query's current row.
    static Lines Fields(const TDataSet& Query, const Lines& Names) {
        // Each entry is "name=text", so a failed comparison names the field. Null fields read
        // "<null>" in the expected lists.
        Lines shown;
        for (const auto& name : Names)
            shown.push_back(name + "=" + Shown(Query, name.c_str()).c_str());
        return shown;
    }
};

// Query connections must serve exactly the listed query. Custom connections are paired with
// nullptr: the dynamic_cast gives null for them, so the comparison still holds.
TEST_F(JobFormDocumentsTest, TenConnectionsListenFromCreation) {
    const std::vector<std::pair<reportconn::TDcCustomConnection*, TQuery*>> connections = {
        {JobForm->RvTransmittalQ, JobForm->RpTransmittalsQ},
        {JobForm->CustTransmittalCXN, nullptr},
        {JobForm->RvRFIsQ, JobForm->RpRFIsQ},
        {JobForm->CustomRFIsCXN, nullptr},
        {JobForm->RvTransItemsQ, JobForm->RpTransItemsQ},
        {JobForm->CustTransContInfo, nullptr},
        {JobForm->CustRFIContInfo, nullptr},
        {JobForm->RvTransListQSP, JobForm->RpTransListQ},
        {JobForm->RvRFIListQSP, JobForm->RpRFIListQ},
        {JobForm->RvTransItemListQSP, JobForm->RpTransItemListQ},
    };
    for (const auto& [connection, query] : connections) {
        ASSERT_NE(connection, nullptr);
        // Labels any failure below with the connection at fault.
        SCOPED_TRACE(connection->Name().c_str());
        EXPECT_EQ(connection->RuntimeVisibility(), reportconn::rtDeveloper);
        EXPECT_TRUE(connection->Listening());
        auto* served = dynamic_cast<reportconn::TDcQueryConnection*>(connection);
        EXPECT_EQ(served ? served->Query() : nullptr, query);
    }
}

// AuthorPager is null because contact 20 has no pager. DornName is " - " because no shop job is
// chosen. Author puts the first name before the last.
TEST_F(JobFormDocumentsTest, DocumentFieldsOfATransmittal) {
    JobForm->RpTransmittalsQ->Open();
    EXPECT_EQ(
        Fields(*JobForm->RpTransmittalsQ,
               {"Street1", "Street2", "CityStZip", "ProjectName", "GCJob Nbr", "DornName", "Author",
                "AuthorPhone", "AuthorFax", "AuthorMobile", "AuthorPager", "AuthorEmail",
                "ContactLiteral", "ShipViaLiteral", "BidDueDtString", "ProjectID", "DornJobId"}),
        (Lines{"Street1=<null>", "Street2=Suite 5", "CityStZip=Springfield, IL  62704",
               "ProjectName=T1 - Tower", "GCJob Nbr=GC-9", "DornName= - ", "Author=Ann Lee",
               "AuthorPhone=Phone 555-0100 ext. 12", "AuthorFax=Fax 555-0199",
               "AuthorMobile=<null>", "AuthorPager=<null>", "AuthorEmail=ann@x.com",
               "ContactLiteral=Bob", "ShipViaLiteral=", "BidDueDtString=07/03/24",
               "ProjectID=<null>", "DornJobId=<null>"}));
}

// A calculated text longer than its field is cut to the field's size.
TEST_F(JobFormDocumentsTest, LongTextsAreCutToTheField) {
    // With the "T1 - " prefix the text is 44 characters long. The expected value keeps the first
    // 40, so the calculated field is 40 wide.
    Exec("UPDATE JOB SET DESCRIPTION = 'Forty characters of project description'");
    JobForm->RpTransmittalsQ->Open();
    EXPECT_EQ(Shown(*JobForm->RpTransmittalsQ, "ProjectName"),
              "T1 - Forty characters of project descrip");
}

// A stored text longer than its field (the database keeps no widths) reaches
// the engine whole: cutting it would print another text than the one kept.
TEST_F(JobFormDocumentsTest, AStoredTextLongerThanItsFieldGoesOutWhole) {
    // 75 characters against a column the engine is told is 61 wide.
    Exec("UPDATE TRANSMITTAL SET Descr = '" + std::string(75, 'd') + "'");
    const auto doc = Engine("RvTransmittalQ", {"open", "cols", "first"});
    ASSERT_EQ(doc.size(), 3u);
    // The declared width stays 61 even though the value is longer.
    EXPECT_NE(doc[1].find(" | N=Descr W=61 | "), std::string::npos) << doc[1];
    // The row carries all 75 bytes rather than 61.
    EXPECT_NE(doc[2].find(" | \"P\" | <75 bytes> | "), std::string::npos) << doc[2];
}

// With JOB_TAG null, ProjectName is the description alone, without the separator.
TEST_F(JobFormDocumentsTest, ProjectAndShopJobNames) {
    Exec("UPDATE JOB SET JOB_TAG = NULL");
    Exec("INSERT INTO JOBS (JobNbr, JobId, JobDescr) VALUES (5, 'J-5', 'Tower works')");
    // Set before Open so that the row is worked out with shop job 5, giving DornName as "JobId -
    // JobDescr".
    JobForm->ReportJobNbr = 5;
    JobForm->RpTransmittalsQ->Open();
    EXPECT_EQ(Fields(*JobForm->RpTransmittalsQ, {"ProjectName", "DornName"}),
              (Lines{"ProjectName=Tower", "DornName=J-5 - Tower works"}));
}

// ProjectName is an empty text rather than null because the RFI has no project. ContactListInd 0
// builds ContactLiteral from contact 21's first and last name.
TEST_F(JobFormDocumentsTest, DocumentFieldsOfAnRfi) {
    JobForm->RpRFIsQ->Open();
    EXPECT_EQ(Fields(*JobForm->RpRFIsQ,
                     {"ProjectName", "GCJobNbr", "ContactLiteral", "ReasonLiteral",
                      "CostImpactLiteral", "SchedImpactLiteral", "ReqByDtString", "Author"}),
              (Lines{"ProjectName=", "GCJobNbr=<null>", "ContactLiteral=Cy Ode",
                     "ReasonLiteral=Insuffcient Information", "CostImpactLiteral=",
                     "SchedImpactLiteral=Time Increase", "ReqByDtString=", "Author=Ann Lee"}));
}

// The labels by code, one query row per code.
TEST_F(JobFormDocumentsTest, LiteralsByCode) {
    // Column to set, calculated field to read, and code-to-label pairs. An empty label marks a
    // code with no text.
    struct Case {
        const char* Column;
        const char* Field;
        std::vector<std::pair<int, const char*>> Codes;
    };
    const std::vector<Case> transmittal = {{"ShipVia",
                                            "ShipViaLiteral",
                                            {{0, "Email"},
                                             {1, "US Mail"},
                                             {2, "UPS"},
                                             {3, "FedEx"},
                                             {4, "Courier"},
                                             {5, "DHL"},
                                             {6, "Hand Deliver"},
                                             {-1, ""}}}};
    const std::vector<Case> rfi = {
        {"Reason",
         "ReasonLiteral",
         {{0, "Request For Information"},
          {3, "Request For Substitution"},
          {5, "Alternate Proposal"},
          {6, "Engineering Conflict"},
          {7, "Other"},
          {8, ""}}},
        {"CostImpact",
         "CostImpactLiteral",
         {{0, "None"}, {1, "Cost Increase"}, {2, "Cost Decrease"}, {3, "Unknown"}, {-1, ""}}},
        {"SchedImpact",
         "SchedImpactLiteral",
         {{0, "None"}, {2, "Time Decrease"}, {3, "Unknown"}, {4, ""}}}};
    // Keys 1 and 4 cover the RFI and the transmittal, the only rows of either table.
    auto check = [&](const char* Table, const char* Key, TQuery* Query,
                     const std::vector<Case>& Cases) {
        for (const auto& c : Cases)
            for (const auto& [code, text] : c.Codes) {
                SCOPED_TRACE(std::string(c.Column) + " " + std::to_string(code));
                Exec(std::string("UPDATE ") + Table + " SET " + c.Column + " = " +
                     std::to_string(code) + " WHERE " + Key + " IN (1, 4)");
                // Closes and reopens so the calculated label is worked out again from the code
                // just stored.
                Query->Close();
                Query->Open();
                EXPECT_EQ(Shown(*Query, c.Field), text);
            }
    };
    check("TRANSMITTAL", "TransmittalNbr", JobForm->RpTransmittalsQ, transmittal);
    check("RFI", "RFINbr", JobForm->RpRFIsQ, rfi);
}

// Each case starts from the fixture's author state, then applies one change. Author lines keep
// their "Phone "/"Fax " prefix even when the number is empty.
TEST_F(JobFormDocumentsTest, AuthorLinesFollowThePhonePreference) {
    struct Case {
        const char* What;
        const char* Sql;
        Lines Expected;
    };
    const std::vector<Case> cases = {
        {"unknown preference",
         "UPDATE WU_DFLTS SET PH_PREF = 9",
         {"AuthorPhone=Phone  ext. 12", "AuthorFax=Fax ", "AuthorMobile=<null>"}},
        {"own phone, no extension, a mobile",
         "UPDATE CONTACT SET PHONE_NBR = '555-0142', EXTENSION = NULL, MOBILE_NBR = '555-0143'",
         {"AuthorPhone=Phone 555-0142", "AuthorFax=Fax 555-0199", "AuthorMobile=Cell 555-0143"}},
        {"no defaults row",
         "DELETE FROM WU_DFLTS",
         {"AuthorPhone=Phone  ext. 12", "AuthorFax=Fax ", "AuthorMobile=<null>"}},
        {"author not found",
         "UPDATE TRANSMITTAL SET CreatedByNbr = 99",
         {"Author= ", "AuthorPhone=Phone ", "AuthorFax=Fax ", "AuthorMobile=<null>",
          "AuthorEmail=<null>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Restores the baseline because the previous case's change persists. For example, the "no
        // defaults row" case deletes WU_DFLTS, and the case after it expects preference 2 back.
        Exec("DELETE FROM WU_DFLTS");
        Exec("INSERT INTO WU_DFLTS (PH_PREF) VALUES (2)");
        Exec("UPDATE CONTACT SET PHONE_NBR = NULL, EXTENSION = '12', MOBILE_NBR = NULL "
             "WHERE CONTACT_NBR = 20");
        Exec(c.Sql);
        JobForm->RpTransmittalsQ->Close();
        JobForm->RpTransmittalsQ->Open();
        Lines names{"AuthorPhone", "AuthorFax", "AuthorMobile"};
        // Only the "author not found" case lists five values, so a size above three also checks
        // Author and AuthorEmail.
        if (c.Expected.size() > 3)
            names = {"Author", "AuthorPhone", "AuthorFax", "AuthorMobile", "AuthorEmail"};
        EXPECT_EQ(Fields(*JobForm->RpTransmittalsQ, names), c.Expected);
    }
}

// The engine opens the document query through its connection, then reads the
// one-row address and contact sets built from the row it stands on.
TEST_F(JobFormDocumentsTest, AddressAndContactRowsThroughTheEngine) {
    // The transmittal connection publishes 71 columns, and the width of "GCJob Nbr" is 31.
    const auto doc = Engine("RvTransmittalQ", {"open", "cols", "first"});
    ASSERT_EQ(doc.size(), 3u);
    EXPECT_EQ(doc[1].substr(0, 8), "cols 71 ");
    EXPECT_NE(doc[1].find(" | N=GCJob Nbr W=31 | "), std::string::npos) << doc[1];
    // Each custom connection serves one row: after "first", "next" answers "end". The null Street1
    // is skipped, so Addr1 holds Street2, Addr2 the city line, and Addr3 is empty.
    EXPECT_EQ(
        Engine("CustTransmittalCXN", {"handshake", "open", "cols", "first", "next"}),
        (Lines{"handshake CustTransmittalCXN runtime=1 version=30003 visibility=1 identity=set",
               "empty", "cols 3 | N=Addr1 W=30 | N=Addr2 W=30 | N=Addr3 W=30",
               "row | \"Suite 5\" | \"Springfield, IL  62704\" | \"\"", "end"}));
    // The contact lines fill in order: phone, fax, then email. The null mobile leaves no gap, so
    // the fourth line is empty.
    EXPECT_EQ(
        Engine("CustTransContInfo", {"open", "cols", "first"}),
        (Lines{"empty",
               "cols 4 | N=AuthInfo1 W=50 | N=AuthInfo2 W=50 | N=AuthInfo3 W=50 | N=AuthInfo4 W=50",
               "row | \"Phone 555-0100 ext. 12\" | \"Fax 555-0199\" | \"ann@x.com\" | \"\""}));
    // A mobile number takes the third line; a pager number is never served.
    Exec("UPDATE CONTACT SET MOBILE_NBR = '555-0143', PAGER_NBR = '555-0144' WHERE CONTACT_NBR = "
         "20");
    // "restore" closes the query left open by the earlier run, so "open" re-reads the changed
    // contact.
    Engine("RvTransmittalQ", {"restore", "open", "first"});
    EXPECT_EQ(Shown(*JobForm->RpTransmittalsQ, "AuthorPager"), "Pager 555-0144");
    EXPECT_EQ(Engine("CustTransContInfo", {"open", "cols", "first"}).at(2),
              "row | \"Phone 555-0100 ext. 12\" | \"Fax 555-0199\" | \"Cell 555-0143\" | "
              "\"ann@x.com\"");
    // A company without a city: the city line is an empty value after the streets.
    Exec("UPDATE COMPANY SET STREET_1 = 'Main St', CITY = NULL");
    // Positions the RFI query so that its custom connections have a current row to build from.
    Engine("RvRFIsQ", {"open", "first"});
    EXPECT_EQ(Engine("CustomRFIsCXN", {"open", "cols", "first"}).at(2),
              "row | \"Main St\" | \"Suite 5\" | \"\"");
    // The RFI has the same author as the transmittal, so its contact lines match the
    // transmittal's.
    EXPECT_EQ(Engine("CustRFIContInfo", {"open", "cols", "first"}).at(2),
              "row | \"Phone 555-0100 ext. 12\" | \"Fax 555-0199\" | \"Cell 555-0143\" | "
              "\"ann@x.com\"");
    // A recipient company that is not found leaves every address field unset.
    Exec("UPDATE RFI SET CompanyNbr = 77");
    // Re-reads the RFI after its company was changed to one that does not exist.
    Engine("RvRFIsQ", {"restore", "open", "first"});
    EXPECT_EQ(Engine("CustomRFIsCXN", {"open", "cols", "first"}).at(2), "row | \"\" | \"\" | \"\"");
}

// Errors reach the connection server, which answers and goes on serving.
TEST_F(JobFormDocumentsTest, FailuresStillGetAnAnswer) {
    // The document query is closed: the custom row has nothing to stand on
    // and is served empty.
    EXPECT_EQ(
        Engine("CustTransContInfo", {"open", "cols", "first", "next"}),
        (Lines{"empty",
               "cols 4 | N=AuthInfo1 W=50 | N=AuthInfo2 W=50 | N=AuthInfo3 W=50 | N=AuthInfo4 W=50",
               "row | \"\" | \"\" | \"\" | \"\"", "end"}));
    // A lookup's table is missing: the row's calculation fails.
    Exec("DROP TABLE WU_DFLTS");
    // With WU_DFLTS gone, the author lookup fails. "first" answers "empty" instead of a row, and
    // "restore" also answers "empty".
    const auto out = Engine("RvTransmittalQ", {"open", "cols", "first", "restore"});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].substr(0, 8), "cols 71 ");
    EXPECT_EQ(out[2], "empty");
    EXPECT_EQ(out[3], "empty");
    // The restore puts the query back as it was before the engine came.
    EXPECT_FALSE(JobForm->RpTransmittalsQ->Active());
    EXPECT_FALSE(JobForm->RpTransmittalsQ->ControlsDisabled());
    // Recreates the table with no rows, which the author tests show is handled. The next run then
    // serves transmittal 4 again.
    Exec("CREATE TABLE WU_DFLTS (PH_PREF INTEGER)");
    EXPECT_EQ(Engine("RvTransmittalQ", {"open", "cols", "first", "restore"}).at(2).substr(0, 7),
              "row | 4");
}

// All five items reference transmittal 99, which the fixture never creates.
TEST_F(JobFormDocumentsTest, ItemStatusAndDateTexts) {
    Exec("INSERT INTO TRANSMITTAL_ITEM (TransmittalItemNbr, TransmittalNbr, ItemDate, Status) "
         "VALUES (1, 99, '2024-03-07', 0), (2, 99, NULL, 1), (3, 99, NULL, 2), (4, 99, NULL, 3), "
         "(5, 99, NULL, 4)");
    auto* items = JobForm->TransmittalItemsQ;
    items->Open();
    Lines shown;
    // Status codes 0 to 3 have labels, and code 4 falls through to "Unknown value".
    for (items->First(); !items->Eof(); items->Next())
        shown.push_back(items->FieldByName("Status")->DisplayText().c_str());
    EXPECT_EQ(shown,
              (Lines{"Pending", "Approved", "Rejected", "Revise & Resubmit", "Unknown value"}));
    // All five rows come back even though none belongs to a created transmittal.
    JobForm->RpTransItemsQ->Open();
    Lines dates;
    for (JobForm->RpTransItemsQ->First(); !JobForm->RpTransItemsQ->Eof();
         JobForm->RpTransItemsQ->Next())
        dates.push_back(Shown(*JobForm->RpTransItemsQ, "ItemDateDtString").c_str());
    // Only the first item has a date, and a null date gives an empty text.
    EXPECT_EQ(dates, (Lines{"07/03/24", "", "", "", ""}));
    // Preference 1 swaps the day and month positions of the default text.
    JobForm->DatePreference = 1;
    JobForm->RpTransItemsQ->Close();
    JobForm->RpTransItemsQ->Open();
    EXPECT_EQ(Shown(*JobForm->RpTransItemsQ, "ItemDateDtString"), "03/07/24");
    Exec("DELETE FROM TRANSMITTAL_ITEM");
    items->Close();
    items->Open();
    // Starts from a non-empty text so the check shows the getter overwrites it.
    AnsiString text = "stale";
    // Called directly on an empty dataset, the getter still writes an empty text.
    JobForm->TransmittalItemsQStatusGetText(items->FieldByName("Status"), text, true);
    EXPECT_EQ(text, "");
}

} // namespace
