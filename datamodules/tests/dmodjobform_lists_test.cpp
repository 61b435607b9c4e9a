// The job-form module's list reports: the transmittal, RFI and transmittal
// item lists with their calculated texts and selection captions, and the
// contact lists' name field.
#include "ProgramModulesTest.h"

#include "EngineRun.h"
#include "platform/rtl/DateTime.h"

#include <functional>

namespace {

using Lines = std::vector<std::string>;

// The fixture seeds one job (30, 'P') that JOBS row 5 points at through VelmJobNbr and VelmJobPub,
// two contacts, one transmittal and one RFI, both on project 30. Every test reads these rows
// through the job-form module's list queries.
class JobFormListsTest : public ProgramModulesTest {
protected:
    void SetUp() override {
        ProgramModulesTest::SetUp();
        Exec(
            "INSERT INTO JOB (JOB_NBR, PUB, JOB_TAG, DESCRIPTION) VALUES (30, 'P', 'T1', 'Tower')");
        Exec("INSERT INTO JOB_STATUS (JobStatusNbr, JobStatus) VALUES (1, 'Open')");
        Exec("INSERT INTO JOBS (JobNbr, JobId, JobDescr, JobStatusNbr, VelmJobNbr, VelmJobPub) "
             "VALUES (5, 'J-5', 'Tower works', 1, 30, 'P')");
        Exec("INSERT INTO CONTACT (CONTACT_NBR, PUB, LAST_NAME, FIRST_NAME) VALUES "
             "(20, 'P', 'Smith', 'Ann'), (21, 'P', 'Ode', 'Cy')");
        // The transmittal names contact 21 as its contact and contact 20 as its creator, so
        // ContactLiteral and Author come from different people. Its type flags are RFI and LEED,
        // and its reasons are approval, other with text 'Spec', and bids due.
        Exec("INSERT INTO TRANSMITTAL (TransmittalNbr, TransmittalDate, VelmProjectNbr, "
             "VelmProjectPub, ContactNbr, ContactPub, ContactName, CreatedByNbr, CreatedByPub, "
             "TypeRFI, TypeLEED, ReasForApproval, ReasForOther, ReasOtherText, ReasForBidsDue) "
             "VALUES (1, '2024-03-07', 30, 'P', 21, 'P', 'Bob', 20, 'P', 1, 1, 1, 1, 'Spec', 1)");
        // Both RFI person numbers are NULL, so Author reads empty and ContactLiteral falls back to
        // the stored ContactName 'Bob'. Reason 7 carries the other text 'Clash', CostImpact -1
        // reads empty, and the NULL received date reads as the blank "  /  /  ".
        Exec("INSERT INTO RFI (RFINbr, RFIDate, VelmProjectNbr, VelmProjectPub, ContactNbr, "
             "ContactPub, ContactName, CreatedByNbr, CreatedByPub, Status, Reason, "
             "ReasonOtherText, CostImpact, SchedImpact, RequiredByDt, ReceivedDt) VALUES "
             "(1, '2024-03-07', 30, 'P', NULL, 'P', 'Bob', NULL, 'P', 1, 7, 'Clash', -1, 2, "
             "'2024-04-01', NULL)");
    }

    // The named fields' texts on the first row of Query, opened afresh.
    static Lines Fields(TQuery* Query, const Lines& Names) {
        // The query is closed before it is opened so that each call picks up rows updated by Exec
        // and selection members changed since the last read. Only the first row is inspected.
        Query->Close();
        Query->Open();
        Lines shown;
        for (const auto& name : Names)
            shown.push_back(name + "=" + Query->FieldByName(name.c_str())->AsString().c_str());
        return shown;
    }
};

// Dates read day first with a two-digit year, so 2024-03-07 becomes 07/03/24. The set type flags
// join with "; ", and so do the set reasons, with the other text taking its own place between
// them.
TEST_F(JobFormListsTest, TransmittalRowTexts) {
    EXPECT_EQ(
        Fields(JobForm->RpTransListQ,
               {"TransDateLiteral", "Author", "ContactLiteral", "ProjectName", "TypeLiteral",
                "ReasonLiteral", "SelectedInclude", "SelectedFilterOne", "SelectedFilterTwo",
                "SelectedSort", "JobStatus"}),
        (Lines{"TransDateLiteral=07/03/24", "Author=Ann Smith", "ContactLiteral=Cy Ode",
               "ProjectName=J-5 - Tower works", "TypeLiteral=RFI; LEED",
               "ReasonLiteral=Approval; Spec; Bids due",
               "SelectedInclude=Archived Projects Excluded", "SelectedFilterOne=",
               "SelectedFilterTwo=", "SelectedSort=Job ID, Transmittal Number", "JobStatus=Open"}));
    // With everything cleared, the NULL date gives the blank template, the NULL contact falls back
    // to ContactName, the NULL creator leaves Author empty, and the NULL JobId leaves ProjectName
    // as the description alone.
    Exec("UPDATE TRANSMITTAL SET TransmittalDate = NULL, ContactNbr = NULL, CreatedByNbr = NULL, "
         "TypeRFI = 1, TypeLEED = 0, TypeOther = 1, TypeOtherText = '', ReasForApproval = 0, "
         "ReasForOther = 0, ReasForBidsDue = 0");
    Exec("UPDATE JOBS SET JobId = NULL");
    // The other-text entry adds only its separator; then the last two
    // characters of the whole text go.
    EXPECT_EQ(Fields(JobForm->RpTransListQ, {"TransDateLiteral", "Author", "ContactLiteral",
                                             "ProjectName", "TypeLiteral", "ReasonLiteral"}),
              (Lines{"TransDateLiteral=  /  /  ", "Author=", "ContactLiteral=Bob",
                     "ProjectName=Tower works", "TypeLiteral=RFI; ", "ReasonLiteral="}));
    // People who are not found read as a lone space.
    Exec("UPDATE TRANSMITTAL SET ContactNbr = 98, CreatedByNbr = 99");
    // A NULL number gave an empty Author or fell back to the stored name, while a number with no
    // CONTACT row gives neither and reads as a lone space.
    EXPECT_EQ(Fields(JobForm->RpTransListQ, {"Author", "ContactLiteral"}),
              (Lines{"Author= ", "ContactLiteral= "}));
}

// ReqByDateLiteral reads day first too, so 2024-04-01 becomes 01/04/24. SchedImpact 2 maps to
// "Time Decrease", and with the default selection the sort caption names the RFI number.
TEST_F(JobFormListsTest, RfiRowTexts) {
    EXPECT_EQ(Fields(JobForm->RpRFIListQ,
                     {"RFIDateLiteral", "ReqByDateLiteral", "ReceivedDateLiteral", "Author",
                      "ContactLiteral", "ProjectName", "StatusLiteral", "ReasonLiteral",
                      "CostImpactLiteral", "SchedImpactLiteral", "SelectedSort"}),
              (Lines{"RFIDateLiteral=07/03/24", "ReqByDateLiteral=01/04/24",
                     "ReceivedDateLiteral=  /  /  ", "Author=", "ContactLiteral=Bob",
                     "ProjectName=J-5 - Tower works", "StatusLiteral=Open", "ReasonLiteral=Clash",
                     "CostImpactLiteral=", "SchedImpactLiteral=Time Decrease",
                     "SelectedSort=Job ID, RFI Number"}));
    // Codes outside the label tables still give a row.
    Exec("UPDATE RFI SET Status = 3, Reason = 9, CostImpact = 4, SchedImpact = -2");
    // Only the count is checked here. The texts for codes outside the tables are not pinned down;
    // the read just has to produce both fields.
    const auto texts = Fields(JobForm->RpRFIListQ, {"StatusLiteral", "ReasonLiteral"});
    EXPECT_EQ(texts.size(), 2u);
    // These codes lie inside the tables: status 2 reads Closed, reason 4 reads Insufficient
    // Information and cost impact 3 reads Unknown.
    Exec("UPDATE RFI SET Status = 2, Reason = 4, CostImpact = 3");
    EXPECT_EQ(Fields(JobForm->RpRFIListQ, {"StatusLiteral", "ReasonLiteral", "CostImpactLiteral"}),
              (Lines{"StatusLiteral=Closed", "ReasonLiteral=Insufficient Information",
                     "CostImpactLiteral=Unknown"}));
}

// Each case sets the selection members, then reads both lists' captions.
TEST_F(JobFormListsTest, SelectionCaptions) {
    // Set changes the module's selection members. Transmittal and Rfi hold the four expected
    // captions for each list, and What labels the case in failure output.
    struct Case {
        const char* What;
        std::function<void(TJobFormDmod&)> Set;
        Lines Transmittal; // include, filter one, filter two, sort
        Lines Rfi;
    };
    // Filter one gets a March range and the text "Ab", and filter two gets an April range and the
    // text "Cd". The kinds chosen in each case decide which of these values show up in the
    // captions.
    const auto march = [](TJobFormDmod& M) {
        M.FilterOneFromDate = EncodeDate(2024, 3, 1);
        M.FilterOneToDate = EncodeDate(2024, 3, 31);
        M.FilterTwoFromDate = EncodeDate(2024, 4, 1);
        M.FilterTwoToDate = EncodeDate(2024, 4, 30);
        M.FilterOneText = "Ab";
        M.FilterTwoText = "Cd";
    };
    const std::vector<Case> cases = {
        {"archived",
         [](TJobFormDmod& M) { M.IncludeArchived = 1; },
         {"Archived Projects Included", "", "", "Job ID, Transmittal Number"},
         {"Archived Projects Included", "", "", "Job ID, RFI Number"}},
        {"archived other than 1",
         [](TJobFormDmod& M) { M.IncludeArchived = 2; },
         {"Archived Projects Excluded", "", "", "Job ID, Transmittal Number"},
         {"Archived Projects Excluded", "", "", "Job ID, RFI Number"}},
        {"date ranges",
         [&](TJobFormDmod& M) {
             march(M);
             // Kind 7 yields a date-range caption on both lists, with two spaces after "range" and
             // dates read day first.
             M.FilterOneKind = 7;
             M.FilterTwoKind = 7;
         },
         {"Archived Projects Excluded", "Transmittal Date range  01/03/24 to 31/03/24",
          "Transmittal Date range  01/04/24 to 30/04/24", "Job ID, Transmittal Number"},
         {"Archived Projects Excluded", "RFI Date range  01/03/24 to 31/03/24",
          "RFI Date range  01/04/24 to 30/04/24", "Job ID, RFI Number"}},
        {"texts",
         [&](TJobFormDmod& M) {
             march(M);
             M.FilterOneKind = 1;
             M.FilterTwoKind = 9;
             // A sort number does not map to the same name in both slots or on both lists. Kind 0
             // reads "Job ID" in the first slot but "Transmittal Number" or "RFI Number" in the
             // second, and kind 5 in the first slot reads "Transmittal Company" on one list and
             // "RFI Status" on the other.
             M.SortOneKind = 5;
             M.SortTwoKind = 4;
         },
         {"Archived Projects Excluded", "Job ID like: Ab", "Transmittal Reason: Cd",
          "Transmittal Company, Transmittal Contact"},
         {"Archived Projects Excluded", "Job ID like: Ab", "RFI Reason: Cd",
          "RFI Status, RFI Company"}},
        {"kinds only the RFI list knows",
         [&](TJobFormDmod& M) {
             march(M);
             M.FilterOneKind = 11;
             M.FilterTwoKind = 10;
             // DatePreference 1 turns dates month first, so filter two's April range reads
             // 04/01/24 to 04/30/24. The transmittal list knows none of these kinds and shows all
             // three captions empty.
             M.DatePreference = 1;
             M.SortOneKind = 7;
             M.SortTwoKind = 8;
         },
         {"Archived Projects Excluded", "", "", ""},
         {"Archived Projects Excluded", "Late RFIs", "Required By Date range  04/01/24 to 04/30/24",
          "RFI Contact, RFI Received Date"}},
        {"kinds and sorts outside the tables",
         [&](TJobFormDmod& M) {
             march(M);
             // Both filter kinds and both sorts are unknown to either list, so every caption
             // except the archive one is empty, and no lone separator appears.
             M.FilterOneKind = 15;
             M.FilterTwoKind = -1;
             M.SortOneKind = 8;
             M.SortTwoKind = 9;
         },
         {"Archived Projects Excluded", "", "", ""},
         {"Archived Projects Excluded", "", "", ""}},
        {"the last kinds",
         [&](TJobFormDmod& M) {
             march(M);
             M.FilterOneKind = 12;
             M.FilterTwoKind = 14;
             M.SortOneKind = 6;
             // Transmittal sort kind 6 is unknown while kind 0 in the second slot is known, so the
             // caption keeps the leading ", ". On the RFI list, filter 12 uses filter one's dates
             // and filter 14 uses filter two's text.
             M.SortTwoKind = 0;
         },
         {"Archived Projects Excluded", "", "", ", Transmittal Number"},
         {"Archived Projects Excluded", "Received Date range  01/03/24 to 31/03/24",
          "Schedule Impact: Cd", "RFI Company, RFI Number"}},
    };
    const Lines names{"SelectedInclude", "SelectedFilterOne", "SelectedFilterTwo", "SelectedSort"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // One module serves every case, so the members are reset before each case to keep one
        // case's settings from leaking into the next. IncludeArchived 0 reads "Excluded", the same
        // as the value 2 in the second case.
        JobForm->IncludeArchived = 0;
        JobForm->FilterOneKind = JobForm->FilterTwoKind = 0;
        JobForm->SortOneKind = JobForm->SortTwoKind = 0;
        JobForm->DatePreference = 0;
        c.Set(*JobForm);
        // Removes the "name=" prefix that Fields adds, which is the name's length plus one for the
        // '=', so the expectations can list bare captions.
        auto strip = [&](Lines L) {
            for (std::size_t i = 0; i < L.size(); ++i)
                L[i] = L[i].substr(names[i].size() + 1);
            return L;
        };
        EXPECT_EQ(strip(Fields(JobForm->RpTransListQ, names)), c.Transmittal);
        EXPECT_EQ(strip(Fields(JobForm->RpRFIListQ, names)), c.Rfi);
    }
}

TEST_F(JobFormListsTest, ItemAndContactLists) {
    // Status 0 reads Pending and 3 reads Revise & Resubmit, while 7 falls outside the table and
    // reads "Unknown value". The NULL item dates give the blank date template.
    Exec("INSERT INTO TRANSMITTAL_ITEM (TransmittalItemNbr, TransmittalNbr, ItemDate, Status) "
         "VALUES (1, 1, '2024-03-07', 0), (2, 1, NULL, 3), (3, 1, NULL, 7)");
    auto* items = JobForm->RpTransItemListQ;
    items->Open();
    Lines shown;
    for (items->First(); !items->Eof(); items->Next())
        shown.push_back(std::string(items->FieldByName("StatusLiteral")->AsString().c_str()) + "|" +
                        items->FieldByName("ItemDateString")->AsString().c_str());
    EXPECT_EQ(shown,
              (Lines{"Pending|07/03/24", "Revise & Resubmit|  /  /  ", "Unknown value|  /  /  "}));
    // Both contact lists build FirstLast as last name, comma and first name, and the first row
    // read is contact 20.
    for (TQuery* contacts : {JobForm->ListContactsQ, JobForm->ListContacts2Q}) {
        contacts->Open();
        EXPECT_EQ(contacts->FieldByName("FirstLast")->AsString(), "Smith, Ann");
    }
}

// The engine reads the lists' calculated columns like any other.
TEST_F(JobFormListsTest, ListsThroughTheEngine) {
    // The emulator opens the module's RvTransListQSP query in the test's namespace, lists its
    // columns, then reads the first row and steps past it.
    Lines argv{ENGINE_EMULATOR, Namespace, "RvTransListQSP", "open", "cols", "first", "next"};
    const auto out = RunAndPump(argv);
    // ASSERT stops the test before out[3] is indexed if fewer lines come back. With the only
    // transmittal read, "next" ends the run, so the fourth line is "end".
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].substr(0, 8), "cols 74 ");
    // The calculated type and sort texts must appear quoted in the row line, just as they read
    // through the query.
    EXPECT_NE(out[2].find("\"RFI; LEED\""), std::string::npos) << out[2];
    EXPECT_NE(out[2].find("\"Job ID, Transmittal Number\""), std::string::npos) << out[2];
    EXPECT_EQ(out[3], "end");
}

} // namespace
