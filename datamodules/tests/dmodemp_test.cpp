/*
 * Tests the employee data module against a scratch shop database. Each test inserts rows with
 * Exec, then opens one of the module's queries or calls one of its select methods, and reads the
 * computed fields row by row. EmpDmodTest builds the module and its velm peer by hand over a
 * shared seed of departments, operations, jobs, employees and pay item types. EmpDmodQueries takes
 * the module from the full set of shop modules on an empty database and seeds only what each test
 * needs. EmpHourExportQ and EmpHourExportQ3 are opened only after ExportStartDate and
 * ExportThruDate are set, and their expected sums leave out clock rows outside that period. A
 * separate test covers CurrencyFromDouble's rounding.
 */
#include "datamodules/DmodEmp.h"
#include "datamodules/DmodVelm.h"

#include "ShopModuleTest.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "datamodules/ShopDataModules.h"
#include "ShopModuleTest.h"

#include "platform/data/Field.h"
#include <string>
namespace {

// The shared seed gives every test the same employees. Employee 1 (Ann Lee) has department 3, is
// active, is both a Dornwickuser and a time-card user, and has GL account 40. Employee 2 is
// inactive and has no first name or department. Employee 100 (Bob Ray) uses the time card only and
// has account 41, which has no MAINT_REF row. Employee 0 appears in none of the lists.
class EmpDmodTest : public ShopModuleTest {
protected:
    // The base SetUp runs first, so the shop database exists and is open before Exec writes to it.
    void SetUp() override {
        ShopModuleTest::SetUp();
        // The pay item tokens seeded here are the ones the hour exports sort by: 0 counts as
        // regular, 2 as sick and 9 as other. MAINT_REF (5, 40) gives account 40 its description.
        Exec("insert into DEPT values (3, 'Paint', 1);"
             "insert into OPCODE values (5, 'WLD', 'Welding', 3, 1);"
             "insert into MAINT_REF values (5, 40, 'Shop labour');"
             "insert into JOBS (JobNbr, JobId, JobDescr) values (10, 'J-10', 'Tower');"
             "insert into JOB_ITEM (JobItemNbr, JobNbr, ItemNbr, JobItemDescr) "
             "  values (20, 10, 2, 'Frame');"
             "insert into WO (WoNbr, JobNbr, JobItemNbr, WoDescr) values (30, 10, 20, 'Cut steel');"
             "insert into EMPLOYEE (EmpNbr, Fname, Lname, DeptNbr, Inactive, Dornwickuser,"
             "  UseTimeCard, GLacct) values"
             "  (1, 'Ann', 'Lee', 3, 0, 1, 1, 40), (2, NULL, 'Zed', NULL, 1, 0, 0, NULL),"
             "  (100, 'Bob', 'Ray', 3, 0, 0, 1, 41), (0, 'No', 'One', NULL, 0, 1, 1, NULL);"
             "insert into PAY_ITEM_TYPE values (0, 'REG', 'Regular'), (2, 'SICK', 'Sick'),"
             "  (9, 'BONUS', 'Bonus');"
             "insert into PAY_GRADE values (4, 'Journeyman');");
        // Velm is built before Dmod, and both are handed Owner at construction; the fixture never
        // deletes either one.
        Velm = new TVelmDmod(Owner);
        Dmod = new TEmpDmod(Owner);
    }

    // The employee's time clock in January 2010, with one row on each side of
    // the month. Minutes: regular by pay item type, overtime apart.
    void AddJanuaryClock() {
        // Worked sums for the period: regular minutes 600+90+480+45+60 = 1275, which is 21.25
        // hours, while token 0 alone gives 600+480 = 1080, which is 18 hours. Ot1 is 30+20 = 50
        // minutes, shown as 0.83 hours, and Ot2 is 15 minutes, 0.25 hours. The 2009/12/31 and
        // 2010/02/01 rows fall outside January and must add nothing.
        Exec("insert into TIMECLOCK (EmpNbr, WorkDt, RegTime, Ot1Time, Ot2Time, PayItemTypeToken)"
             " values (1, '2009/12/31', 100, NULL, NULL, 0),"
             "  (1, '2010/01/05', 600, NULL, NULL, 0),"
             "  (1, '2010/01/12', 90, NULL, NULL, 2),"
             "  (1, '2010/01/15', 480, 30, NULL, 0),"
             "  (1, '2010/01/20', 45, NULL, 15, 9),"
             "  (1, '2010/01/25', 60, 20, NULL, NULL),"
             "  (1, '2010/02/01', 100, NULL, NULL, 0);");
        // The export queries take their period from these two members, so a test that calls
        // AddJanuaryClock gets January 2010 without setting it again. The 31st also comes back as
        // EmpHourExportQ3's WorkDt.
        Dmod->ExportStartDate = EncodeDate(2010, 1, 1);
        Dmod->ExportThruDate = EncodeDate(2010, 1, 31);
    }

    // These read the current row of any dataset, so callers move the cursor with Next before
    // reading the following row.
    static double Float(TDataSet& Data, const char* Name) {
        return Data.FieldByName(Name)->AsFloat();
    }
    static AnsiString Text(TDataSet& Data, const char* Name) {
        return Data.FieldByName(Name)->AsString();
    }

    // Both stay null until SetUp has run.
    TVelmDmod* Velm = nullptr;
    TEmpDmod* Dmod = nullptr;
};

// Only opening or preparing is checked, not the rows returned, so a query passes here even if it
// comes back empty. Any listed name the module lacks is reported as its own failure.
TEST_F(EmpDmodTest, FixedQueriesRunOnTheSchema) {
    ExpectQueriesRun(*Dmod,
                     {"ListEmpQuery",    "SelectEmpQuery",  "EmpActualsQ",      "ManTimeQ",
                      "ClockQ",          "ListEmpQ2",       "ListEmpQ3",        "EmpWageQ",
                      "EmpHourExportQ",  "EmpHourExportQ2", "InactiveEmpListQ", "ActiveEmpQ",
                      "EmpHourExportQ3", "EmpHourExportQ1", "EmpHourExportQ4",  "PayItemTypeQ",
                      "Payroll_ItemQ",   "PayGradeQ",       "PayMapQ",          "EmpHourExportQ5",
                      "SelectEmpNameQ"});
}

// SelectEmployee reruns SelectEmpQuery for the given number. FirstLast joins the first and last
// names with one space, so a NULL first name yields " Zed".
TEST_F(EmpDmodTest, SelectEmployeeLeavesTheRowOnSelectEmpQuery) {
    Dmod->SelectEmployee(1);
    TQuery& q = *Dmod->SelectEmpQuery;
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("DeptNbr")->AsInteger(), 3);
    EXPECT_EQ(Text(q, "FirstLast"), "Ann Lee");

    Dmod->SelectEmployee(2);
    EXPECT_EQ(Text(q, "FirstLast"), " Zed");
    EXPECT_TRUE(q.FieldByName("DeptNbr")->IsNull());

    // A number with no row leaves the query open and empty rather than closed. Its fields still
    // resolve and read as NULL, and FirstLast reads as empty text.
    Dmod->SelectEmployee(77);
    EXPECT_TRUE(q.Active());
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_TRUE(q.FieldByName("DeptNbr")->IsNull());
    EXPECT_EQ(Text(q, "FirstLast"), "");
}

// SelectEmpNameQ must match SelectEmpQuery field for field, NULL state included. Numbers 77 and
// -99 have no row, so both queries must agree on a record count of 0 for them.
TEST_F(EmpDmodTest, SelectEmployeeNameGivesTheNamesAsSelectEmployeeDoes) {
    // Names as the shop may have stored them: NULL or empty parts, numbers
    // and bytes in the text columns, and parts whose FirstLast passes its 50
    // bytes and is cut inside a two-byte character.
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (31, 12, 2.5), (32, NULL, NULL),"
         "  (33, '', x'41420043'), (34, 'ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ', 'ÖÖÖÖÖÖÖÖÖÖÖÖÖÖÖÖÖÖÖÖÖÖÖÖ'),"
         "  (35, 'Anne-Marie Josephine', 'Lee-Wellington-Smythe Jr.'), (36, 1e300, -0.0);");
    // Each employee is compared on six values (both names, FirstLast, each name's NULL state and
    // the record count), and a mismatch prints the employee's number.
    for (const int emp : {1, 2, 0, 31, 32, 33, 34, 35, 36, 77, -99}) {
        Dmod->SelectEmployee(emp);
        TQuery& whole = *Dmod->SelectEmpQuery;
        const std::vector<AnsiString> expected = {
            Text(whole, "Fname"), Text(whole, "Lname"), Text(whole, "FirstLast"),
            whole.FieldByName("Fname")->IsNull() ? "null" : "set",
            whole.FieldByName("Lname")->IsNull() ? "null" : "set",
            IntToStr(whole.RecordCount())};
        Dmod->SelectEmployeeName(emp);
        TQuery& name = *Dmod->SelectEmpNameQ;
        EXPECT_EQ((std::vector<AnsiString>{Text(name, "Fname"), Text(name, "Lname"),
                                           Text(name, "FirstLast"),
                                           name.FieldByName("Fname")->IsNull() ? "null" : "set",
                                           name.FieldByName("Lname")->IsNull() ? "null" : "set",
                                           IntToStr(name.RecordCount())}),
                  expected)
            << "employee " << emp;
    }
    // Employee 34's FirstLast is 20 two-byte Ä (40 bytes), a space, and 24 two-byte Ö (48 bytes),
    // 89 bytes in all. The 50-byte cut falls inside the fifth Ö, and the half character is
    // dropped, leaving 41 + 8 = 49 bytes.
    Dmod->SelectEmployeeName(34);
    EXPECT_EQ(Text(*Dmod->SelectEmpNameQ, "FirstLast").size(), 49u);
}

// Each list's FirstLast values must match in cursor order. LastFirst is collected only where
// FindField finds that column, which here is ListEmpQ2 and ActiveEmpQ but not ListEmpQ3 or
// InactiveEmpListQ.
TEST_F(EmpDmodTest, NameListsSelectTheirEmployeesWithBothNameForms) {
    struct Case {
        TQuery* Query;
        std::vector<AnsiString> FirstLast;
        std::vector<AnsiString> LastFirst; // empty where the list has none
    };
    // Against the seed: ListEmpQ2 keeps active Dornwickuser rows (Ann but not Bob), and ListEmpQ3
    // keeps active time-card users (Ann and Bob). InactiveEmpListQ keeps only Zed, and ActiveEmpQ
    // keeps Ann and Bob. Employee 0 is active with both flags set, yet it is expected in none of
    // them.
    const Case cases[] = {
        {Dmod->ListEmpQ2, {"Ann Lee"}, {"Lee, Ann"}},
        {Dmod->ListEmpQ3, {"Ann Lee", "Bob Ray"}, {}},
        {Dmod->InactiveEmpListQ, {" Zed"}, {}},
        {Dmod->ActiveEmpQ, {"Ann Lee", "Bob Ray"}, {"Lee, Ann", "Ray, Bob"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Query->Name());
        c.Query->Open();
        std::vector<AnsiString> firstLast, lastFirst;
        for (; !c.Query->Eof(); c.Query->Next()) {
            firstLast.push_back(Text(*c.Query, "FirstLast"));
            if (TField* field = c.Query->FindField("LastFirst"))
                lastFirst.push_back(field->AsString());
        }
        EXPECT_EQ(firstLast, c.FirstLast);
        EXPECT_EQ(lastFirst, c.LastFirst);
    }
}

// The three actuals for employee 100 are inserted out of time order, and the expected order
// follows TimeOn, so the 07:00 row comes first.
TEST_F(EmpDmodTest, ActualsShowWorkOrderOperationTimesAndLiterals) {
    Exec("insert into ACTUALS (EmpNbr, WorkDt, WoNbr, OpCdNbr, TimeOn, TimeOff, TotalTime,"
         "  OtInd, Source, LatLngOn, Notes) values"
         " (100, '2010/01/08', 30, 5, '2010/01/08 14:05:00', '2010/01/08 16:35:00', 150, 1, 3,"
         "  '1,2', 'Gate'),"
         " (100, '2010/01/08', NULL, -99, '2010/01/08 07:00:00', NULL, 75, 7, 9, NULL, NULL),"
         " (100, '2010/01/08', 31, 77, '2010/01/08 18:00:00', NULL, 0, 0, 0, NULL, NULL);");
    // With TimeDisplayMode 1, TimeWorked shows hours and minutes, so 75 minutes is "01:15" and 150
    // is "02:30". Tests that leave the mode unset get plain minutes instead.
    Dmod->TimeDisplayMode = 1;
    TQuery& q = *Dmod->EmpActualsQ;
    q.Open();

    // 07:00: no work order, the placeholder operation, unknown codes.
    EXPECT_EQ(Text(q, "OpCode"), "");
    // Start shows weekday, month, day and a 12-hour time whose hour is padded to two places, hence
    // the two spaces before "7:00". End shows only the time and is empty when TimeOff is NULL.
    EXPECT_EQ(Text(q, "Start"), "Fri Jan 8  7:00 AM");
    EXPECT_EQ(Text(q, "End"), "");
    EXPECT_EQ(Text(q, "TimeWorked"), "01:15");
    // With no work order, ItemNbr, JobNbr and JobItemNbr read -99 rather than NULL. OtInd 7 and
    // Source 9 have no text, so WageType and SourceLiteral stay NULL, and a NULL LatLngOn gives
    // GPSInd 0.
    for (const char* number : {"ItemNbr", "JobNbr", "JobItemNbr"})
        EXPECT_EQ(q.FieldByName(number)->AsInteger(), -99) << number;
    EXPECT_EQ(Text(q, "WoDescr"), "");
    EXPECT_TRUE(q.FieldByName("WageType")->IsNull());
    EXPECT_TRUE(q.FieldByName("SourceLiteral")->IsNull());
    EXPECT_EQ(q.FieldByName("GPSInd")->AsInteger(), 0);
    EXPECT_EQ(Text(q, "DisplayNotes"), "");

    // On this row OtInd 1 reads "OT-1" and Source 3 reads "Mobile", and a LatLngOn value sets
    // GPSInd to 1. OpCode joins the code and its description with " - ".
    q.Next(); // 14:05: everything known
    EXPECT_EQ(Text(q, "OpCode"), "WLD - Welding");
    EXPECT_EQ(Text(q, "Start"), "Fri Jan 8  2:05 PM");
    EXPECT_EQ(Text(q, "End"), "4:35 PM");
    EXPECT_EQ(Text(q, "TimeWorked"), "02:30");
    EXPECT_EQ(Text(q, "WoDescr"), "Cut steel");
    EXPECT_EQ(Text(q, "JobId"), "J-10");
    EXPECT_EQ(Text(q, "JobDescr"), "Tower");
    EXPECT_EQ(Text(q, "JobItemDescr"), "Frame");
    EXPECT_EQ(q.FieldByName("ItemNbr")->AsInteger(), 2);
    EXPECT_EQ(q.FieldByName("JobNbr")->AsInteger(), 10);
    EXPECT_EQ(q.FieldByName("JobItemNbr")->AsInteger(), 20);
    EXPECT_EQ(Text(q, "WageType"), "OT-1");
    EXPECT_EQ(Text(q, "SourceLiteral"), "Mobile");
    EXPECT_EQ(q.FieldByName("GPSInd")->AsInteger(), 1);
    EXPECT_EQ(Text(q, "DisplayNotes"), "Gate");

    // Work order 31 and operation 77 do not exist, so their texts are empty and JobNbr is NULL;
    // the -99 numbers appear only where WoNbr itself is NULL. OtInd 0 reads "Reg" and Source 0
    // reads "Shop".
    q.Next(); // 18:00: an operation code and a work order that are gone
    EXPECT_EQ(Text(q, "OpCode"), "");
    EXPECT_TRUE(q.FieldByName("JobNbr")->IsNull());
    EXPECT_EQ(Text(q, "WageType"), "Reg");
    EXPECT_EQ(Text(q, "SourceLiteral"), "Shop");
}

// ClockQ takes the employee number first and then a slash-form work date, so the 2010/02/02 row is
// excluded. With no TimeDisplayMode set, minutes show as plain numbers and a NULL minute column
// shows as empty. GPSInd is "Yes" when LatLngOn is set and NULL otherwise.
TEST_F(EmpDmodTest, ClockEntriesShowTheirTimes) {
    Exec("insert into TIMECLOCK (EmpNbr, WorkDt, TimeOn, TimeOff, TotalTime, RegTime, Ot1Time,"
         "  Ot2Time, PayItemTypeToken, LatLngOn) values"
         " (1, '2010/02/01', '2010/02/01 08:00:00', '2010/02/01 17:30:00', 570, 480, 90, NULL, 0,"
         "  '5,5'),"
         " (1, '2010/02/01', '2010/02/01 18:00:00', NULL, 0, NULL, NULL, NULL, 2, NULL),"
         " (1, '2010/02/02', '2010/02/02 08:00:00', NULL, 60, 60, NULL, NULL, 0, NULL);");
    TQuery& q = *Dmod->ClockQ;
    q.Params()[0]->SetAsInteger(1);
    q.Params()[1]->SetAsString("2010/02/01");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(Text(q, "Start"), "Mon Feb 1  8:00 AM");
    EXPECT_EQ(Text(q, "End"), "5:30 PM");
    EXPECT_EQ(Text(q, "TimeWorked"), "570");
    EXPECT_EQ(Text(q, "RegWorked"), "480");
    EXPECT_EQ(Text(q, "Ot1Worked"), "90");
    EXPECT_EQ(Text(q, "Ot2Worked"), "");
    EXPECT_EQ(Text(q, "GPSInd"), "Yes");
    q.Next();
    EXPECT_EQ(Text(q, "RegWorked"), "");
    EXPECT_TRUE(q.FieldByName("GPSInd")->IsNull());
}

// Dates show day first as dd/mm/yy, so 2006/11/16 becomes "16/11/06". A NULL ThruDt, or an
// EmpClassToken with no PAY_GRADE row, gives empty text.
TEST_F(EmpDmodTest, WageRowsShowDayFirstDatesAndTheirPayGrade) {
    Exec("insert into EMP_WAGE (EmpNbr, StartDt, ThruDt, EmpClassToken) values"
         " (1, '2006/11/16', NULL, 4), (1, '2005/01/02', '2006/11/15', NULL);");
    TQuery& q = *Dmod->EmpWageQ;
    q.Open();
    EXPECT_EQ(Text(q, "ShortStartDt"), "16/11/06");
    EXPECT_EQ(Text(q, "ShortThruDt"), "");
    EXPECT_EQ(Text(q, "EmpClass"), "Journeyman");
    q.Next();
    EXPECT_EQ(Text(q, "ShortStartDt"), "02/01/05");
    EXPECT_EQ(Text(q, "ShortThruDt"), "15/11/06");
    EXPECT_EQ(Text(q, "EmpClass"), "");
}

// One row comes back for each wage row that overlaps the export period, and each sums only the
// clock rows inside both ranges. Here that is 01/01..01/09 and 01/10..01/31.
TEST_F(EmpDmodTest, HourExportCutsThePeriodToEachWageRowAndSumsByPayItemType) {
    AddJanuaryClock();
    // An old wage row ending on the 9th and the current one from the 10th.
    Exec("insert into EMP_WAGE (EmpNbr, StartDt, ThruDt) values"
         " (1, '2009/01/01', '2010/01/09'), (1, '2010/01/10', NULL);");
    TQuery& q = *Dmod->EmpHourExportQ;
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(Text(q, "DeptName"), "Paint");
    // 2010/01/01 .. 2010/01/09: the 600 minutes of the 5th only.
    EXPECT_DOUBLE_EQ(Float(q, "RegHrs"), 10.0);
    EXPECT_DOUBLE_EQ(Float(q, "SickHrs"), 0.0);

    q.Next(); // 2010/01/10 .. the export's end, the 31st
    struct Case {
        const char* Field;
        double Hours;
    };
    // From the 10th on: token 0 gives the 480 minutes of the 15th (8.0), token 2 the 90 of the
    // 12th (1.5), and token 9 the 45 of the 20th as other (0.75). Ot1 is 30+20 = 50 minutes (0.83)
    // and Ot2 is 15 (0.25). The 25th's 60 regular minutes have a NULL token and count in none of
    // these columns, though its 20 overtime minutes do.
    const Case expected[] = {
        {"RegHrs", 8.0},     {"SickHrs", 1.5}, {"OtherHrs", 0.75}, {"VacHrs", 0.0},
        {"HolidayHrs", 0.0}, {"CompHrs", 0.0}, {"OT1Hrs", 0.83},   {"OT2Hrs", 0.25},
    };
    for (const Case& c : expected)
        EXPECT_DOUBLE_EQ(Float(q, c.Field), c.Hours) << c.Field;
}

// EmpHourExportQ3 gives one row per employee for the whole period, even though no EMP_WAGE rows
// exist here. RegHrs sums the regular minutes of every token, while RegTime counts token 0 only.
// OT1Hrs and OT1Time carry the same value, as do OT2Hrs and OT2Time.
TEST_F(EmpDmodTest, HourExportByEmployeeSumsThePeriod) {
    AddJanuaryClock();
    TQuery& q = *Dmod->EmpHourExportQ3;
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    struct Case {
        const char* Field;
        double Hours;
    };
    // Regular minutes in January: 600 + 90 + 480 + 45 + 60.
    const Case expected[] = {
        {"RegHrs", 21.25}, {"OT1Hrs", 0.83},     {"OT1Time", 0.83}, {"OT2Hrs", 0.25},
        {"OT2Time", 0.25}, {"RegTime", 18.0},    {"SickTime", 1.5}, {"VacTime", 0.0},
        {"CompTime", 0.0}, {"HolidayTime", 0.0},
    };
    for (const Case& c : expected)
        EXPECT_DOUBLE_EQ(Float(q, c.Field), c.Hours) << c.Field;
    // WorkDt is the end of the period, shown month first with the current date separator.
    EXPECT_EQ(Text(q, "WorkDt"), "01/31/2010");
    EXPECT_EQ(Text(q, "DeptName"), "Paint");
}

// DashSeparator's destructor resets the format settings at scope exit, so later tests see the
// defaults even if a check here fails.
TEST_F(EmpDmodTest, HourExportPeriodKeepsSlashesWhileItsDateShowsTheSeparator) {
    AddJanuaryClock();
    struct DashSeparator {
        DashSeparator() { FormatSettings().DateSeparator = '-'; }
        ~DashSeparator() { ResetFormatSettings(); }
    } dashes;
    TQuery& q = *Dmod->EmpHourExportQ3;
    q.Open();
    // The slash dates in the data still match the period, so the dash separator changes only the
    // displayed WorkDt.
    EXPECT_DOUBLE_EQ(Float(q, "RegHrs"), 21.25); // the period still finds January's rows
    EXPECT_EQ(Text(q, "WorkDt"), "01-31-2010");
}

// EmpHourExportQ4 gives one row per clock row, with the date as mm/dd/yyyy and minutes converted
// to hours. For example, 10 Ot1 minutes is 0.1666…, shown as 0.17.
TEST_F(EmpDmodTest, HourExportRowsShowDateAccountAndHours) {
    Exec("insert into TIMECLOCK (EmpNbr, WorkDt, RegTime, Ot1Time, Ot2Time, PayItemTypeToken)"
         " values (1, '2010/01/12', 90, 10, NULL, 2), (100, NULL, 30, NULL, NULL, 0);");
    TQuery& q = *Dmod->EmpHourExportQ4;
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(Text(q, "WorkDtString"), "01/12/2010");
    EXPECT_EQ(Text(q, "GLacctDescr"), "Shop labour");
    EXPECT_EQ(Text(q, "DeptName"), "Paint");
    EXPECT_DOUBLE_EQ(Float(q, "RegHrs"), 1.5);
    EXPECT_DOUBLE_EQ(Float(q, "OT1Hrs"), 0.17);
    EXPECT_DOUBLE_EQ(Float(q, "OT2Hrs"), 0.0);
    q.Next(); // Bob: no date, an account that is not in the list
    // A NULL WorkDt gives the blank mask "  /  /    " rather than empty text. Account 41 has no
    // MAINT_REF row, so GLacctDescr is NULL.
    EXPECT_EQ(Text(q, "WorkDtString"), "  /  /    ");
    EXPECT_TRUE(q.FieldByName("GLacctDescr")->IsNull());
    EXPECT_DOUBLE_EQ(Float(q, "RegHrs"), 0.5);

    // EmpHourExportQ2 reports Ann's 90 minutes as 1.5 RegHrs even though their token is sick.
    Dmod->EmpHourExportQ2->Open();
    EXPECT_DOUBLE_EQ(Float(*Dmod->EmpHourExportQ2, "RegHrs"), 1.5);
    EXPECT_EQ(Text(*Dmod->EmpHourExportQ2, "DeptName"), "Paint");
}

// EmpHourExportQ1 lists approved actuals that fall inside the employee's wage row. It sends
// TotalTime to RegHrs, OT1Hrs or OT2Hrs according to OtInd 0, 1 or 2, so 90 minutes read 1.5 and
// 30 read 0.5. The 2007/02/14 row has ApproveInd 0 and is left out.
TEST_F(EmpDmodTest, ApprovedActualsGoToTheHoursOfTheirOvertimeKind) {
    Exec("insert into EMP_WAGE (EmpNbr, StartDt, ThruDt) values (1, '2007/01/01', NULL);"
         "insert into ACTUALS (EmpNbr, WoNbr, WorkDt, TotalTime, OtInd, OpCdNbr, ApproveInd)"
         " values (1, 30, '2007/02/11', 90, 0, 5, 1), (1, 30, '2007/02/12', 30, 1, NULL, 1),"
         "  (1, 30, '2007/02/13', 60, 2, 77, 1), (1, 30, '2007/02/14', 60, 0, 5, 0);");
    TQuery& q = *Dmod->EmpHourExportQ1;
    q.Open();
    ASSERT_EQ(q.RecordCount(), 3);
    struct Row {
        const char* DisplayType;
        double Reg, Ot1, Ot2;
    };
    // DisplayType is "code - description" for a known operation, and empty for a NULL operation or
    // the unknown 77.
    const Row expected[] = {{"WLD - Welding", 1.5, 0, 0}, {"", 0, 0.5, 0}, {"", 0, 0, 1.0}};
    for (const Row& row : expected) {
        EXPECT_EQ(Text(q, "DisplayType"), row.DisplayType);
        EXPECT_DOUBLE_EQ(Float(q, "RegHrs"), row.Reg);
        EXPECT_DOUBLE_EQ(Float(q, "OT1Hrs"), row.Ot1);
        EXPECT_DOUBLE_EQ(Float(q, "OT2Hrs"), row.Ot2);
        q.Next();
    }
}

} // namespace

namespace {

// Val holds the amount times 10000 as an integer. For example, 1.23456 scales to 12345.6 and
// becomes 12346, and 2.00004 scales to 20000.4 and becomes 20000. A tie at the fourth decimal goes
// to the even neighbour.
TEST(CurrencyFromDoubleTest, RoundsToTheFourthDecimalHalvesToEven) {
    struct Case {
        double Value;
        std::int64_t Scaled;
    };
    const Case cases[] = {
        {1.23456, 12346},  {-1.23456, -12346}, {0.03125, 312}, // 312.5 goes down to even
        {0.09375, 938},                                        // 937.5 goes up to even
        {2.00004, 20000},
        {0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrencyFromDouble(c.Value).Val, c.Scaled) << c.Value;
    // A value whose scaled form cannot be held in Val throws Exception instead of wrapping.
    EXPECT_THROW(CurrencyFromDouble(1e300), Exception);
}

} // namespace

// The employee data module seen through its public queries on a real shop
// database: the selected employee, the name fields, the labour-actuals texts
// and the hour-export sums with the wage row's period.

namespace {

// Emp comes from the modules CreateShopDataModules built, so it runs with its real peers. The
// database starts empty, so each test seeds the rows it reads.
class EmpDmodQueries : public ShopModulesTest {
protected:
    void SetUp() override {
        ShopModulesTest::SetUp();
        Emp = Modules.Emp;
    }
    TEmpDmod* Emp = nullptr;
};

// A known number leaves its row on SelectEmpQuery, a NULL Fname gives " Lee", and the unknown 99
// leaves the query open with no rows. ListEmpQuery shows LastFirst as "Last, First".
TEST_F(EmpDmodQueries, SelectEmployeeLeavesTheRowOrAnEmptyQuery) {
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname, DeptNbr) values (7, 'Ann', 'Lee', 3)");
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (8, NULL, 'Lee')");
    Emp->SelectEmployee(7);
    EXPECT_EQ(Text(Emp->SelectEmpQuery, "FirstLast"), "Ann Lee");
    EXPECT_EQ(Emp->SelectEmpQuery->FieldByName("DeptNbr")->AsInteger(), 3);
    Emp->SelectEmployee(8);
    EXPECT_EQ(Text(Emp->SelectEmpQuery, "FirstLast"), " Lee");
    EXPECT_TRUE(Emp->SelectEmpQuery->FieldByName("DeptNbr")->IsNull());
    Emp->SelectEmployee(99);
    EXPECT_TRUE(Emp->SelectEmpQuery->Active());
    EXPECT_EQ(Emp->SelectEmpQuery->RecordCount(), 0);
    EXPECT_TRUE(Emp->SelectEmpQuery->FieldByName("DeptNbr")->IsNull());

    Emp->ListEmpQuery->Open();
    EXPECT_EQ(Text(Emp->ListEmpQuery, "LastFirst"), "Lee, Ann");
}

// Source codes 0 to 3 read Shop, User, OTCalc and Mobile, and OtInd 0 to 2 read Reg, OT-1 and
// OT-2. Every row without a work order gets -99 numbers and empty texts, whether OpCdNbr is -99,
// NULL or the unknown 77.
TEST_F(EmpDmodQueries, ActualsRowsGetTheirDisplayTexts) {
    Exec("insert into OPCODE (OpCdNbr, OpCode, OpCdDescr) values (5, 'WLD', 'Welding')");
    Exec("insert into JOBS (JobNbr, JobId, JobDescr) values (40, 'J-40', 'Tank')");
    Exec("insert into JOB_ITEM (JobItemNbr, JobNbr, ItemNbr, JobItemDescr) values (41, 40, 2, 'Lid')");
    Exec("insert into WO (WoNbr, JobNbr, JobItemNbr, WoDescr) values (42, 40, 41, 'Weld lid')");
    // ActNbr, WoNbr, OpCdNbr, OtInd, Source, LatLngOn, Notes
    Exec("insert into ACTUALS (ActNbr, EmpNbr, WorkDt, TimeOn, TimeOff, TotalTime, WoNbr, OpCdNbr,"
         " OtInd, Source, LatLngOn, Notes) values"
         " (1, 100, '2010/01/08', '2010/01/08 14:05:00', '2010/01/08 15:35:00', 90, 42, 5, 0, 0, '1,2', 'n1'),"
         " (2, 100, '2010/01/08', '2010/01/08 15:00:00', NULL, 30, NULL, -99, 1, 1, NULL, NULL),"
         " (3, 100, '2010/01/08', '2010/01/08 16:00:00', NULL, 30, NULL, NULL, 2, 2, NULL, NULL),"
         " (4, 100, '2010/01/08', '2010/01/08 17:00:00', NULL, 30, NULL, 77, 2, 3, NULL, NULL)");
    struct Row {
        const char *OpCode, *WoDescr, *JobId;
        int ItemNbr, JobNbr, JobItemNbr;
        const char *WageType, *Source, *Notes;
        int Gps;
    };
    const std::vector<Row> Expected = {
        {"WLD - Welding", "Weld lid", "J-40", 2, 40, 41, "Reg", "Shop", "n1", 1},
        {"", "", "", -99, -99, -99, "OT-1", "User", "", 0},
        {"", "", "", -99, -99, -99, "OT-2", "OTCalc", "", 0},
        {"", "", "", -99, -99, -99, "OT-2", "Mobile", "", 0},
    };
    Emp->EmpActualsQ->Open();
    ASSERT_EQ(Emp->EmpActualsQ->RecordCount(), 4);
    for (const Row& r : Expected) {
        // The trace is taken before the checks, so a failure names the row's ActNbr.
        SCOPED_TRACE(Emp->EmpActualsQ->FieldByName("ActNbr")->AsInteger());
        auto* q = Emp->EmpActualsQ;
        EXPECT_EQ(Text(q, "OpCode"), r.OpCode);
        EXPECT_EQ(Text(q, "WoDescr"), r.WoDescr);
        EXPECT_EQ(Text(q, "JobId"), r.JobId);
        EXPECT_EQ(q->FieldByName("ItemNbr")->AsInteger(), r.ItemNbr);
        EXPECT_EQ(q->FieldByName("JobNbr")->AsInteger(), r.JobNbr);
        EXPECT_EQ(q->FieldByName("JobItemNbr")->AsInteger(), r.JobItemNbr);
        EXPECT_EQ(Text(q, "WageType"), r.WageType);
        EXPECT_EQ(Text(q, "SourceLiteral"), r.Source);
        EXPECT_EQ(Text(q, "DisplayNotes"), r.Notes);
        EXPECT_EQ(q->FieldByName("GPSInd")->AsInteger(), r.Gps);
        q->Next();
    }
    // TimeDisplayMode is left unset here, so TimeWorked shows plain minutes, "90".
    Emp->EmpActualsQ->First();
    EXPECT_EQ(Text(Emp->EmpActualsQ, "Start"), "Fri Jan 8  2:05 PM");
    EXPECT_EQ(Text(Emp->EmpActualsQ, "End"), "3:35 PM");
    EXPECT_EQ(Text(Emp->EmpActualsQ, "TimeWorked"), "90");
    Emp->EmpActualsQ->Next();
    EXPECT_EQ(Text(Emp->EmpActualsQ, "End"), "");
}

// The export runs 2020/01/05..01/31 against wage rows that end on the 15th and start on the 16th,
// giving two rows. First row: token 2's 90 minutes are sick 1.5, token 0's 60 are regular 1.0, and
// Ot1's 20 are 0.33. Second row: token 1's 61 minutes are vacation 1.02, Ot2's 30 are 0.5, and
// token 9's 45 are other 0.75. The 100 minutes with a NULL token count nowhere.
TEST_F(EmpDmodQueries, HourExportSumsTheWageRowsPeriod) {
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname, DeptNbr) values (7, 'Ann', 'Lee', 3)");
    Exec("insert into DEPT (DeptNbr, Name) values (3, 'Shop')");
    // One wage row open-ended, the other closed before the export ends.
    Exec("insert into EMP_WAGE (EmpWageNbr, EmpNbr, StartDt, ThruDt) values"
         " (1, 7, '2020/01/01', '2020/01/15'), (2, 7, '2020/01/16', NULL)");
    Exec("insert into TIMECLOCK (TimeClockNbr, EmpNbr, WorkDt, RegTime, Ot1Time, Ot2Time,"
         " PayItemTypeToken) values"
         " (1, 7, '2020/01/10', 90, NULL, NULL, 2),"   // sick, first wage row
         " (2, 7, '2020/01/10', 60, 20, NULL, 0),"     // regular with overtime
         " (3, 7, '2020/01/20', 61, NULL, 30, 1),"     // vacation, second wage row
         " (4, 7, '2020/01/21', 45, NULL, NULL, 9),"   // other
         " (5, 7, '2020/01/22', 100, NULL, NULL, NULL)," // no token: no regular hours
         " (6, 7, '2019/12/31', 600, NULL, NULL, 0),"  // before the export
         " (7, 7, '2020/02/02', 600, NULL, NULL, 0)"); // after the export
    Emp->ExportStartDate = EncodeDate(2020, 1, 5);
    Emp->ExportThruDate = EncodeDate(2020, 1, 31);
    Emp->EmpHourExportQ->Open();
    ASSERT_EQ(Emp->EmpHourExportQ->RecordCount(), 2);
    struct Sums {
        double Reg, Vac, Sick, Holiday, Comp, Other, Ot1, Ot2;
    };
    const std::vector<Sums> Expected = {{1.0, 0, 1.5, 0, 0, 0, 0.33, 0},
                                        {0, 1.02, 0, 0, 0, 0.75, 0, 0.5}};
    auto* q = Emp->EmpHourExportQ;
    for (const Sums& s : Expected) {
        SCOPED_TRACE(Text(q, "StartDt"));
        EXPECT_EQ(Text(q, "DeptName"), "Shop");
        EXPECT_DOUBLE_EQ(q->FieldByName("RegHrs")->AsFloat(), s.Reg);
        EXPECT_DOUBLE_EQ(q->FieldByName("VacHrs")->AsFloat(), s.Vac);
        EXPECT_DOUBLE_EQ(q->FieldByName("SickHrs")->AsFloat(), s.Sick);
        EXPECT_DOUBLE_EQ(q->FieldByName("HolidayHrs")->AsFloat(), s.Holiday);
        EXPECT_DOUBLE_EQ(q->FieldByName("CompHrs")->AsFloat(), s.Comp);
        EXPECT_DOUBLE_EQ(q->FieldByName("OtherHrs")->AsFloat(), s.Other);
        EXPECT_DOUBLE_EQ(q->FieldByName("OT1Hrs")->AsFloat(), s.Ot1);
        EXPECT_DOUBLE_EQ(q->FieldByName("OT2Hrs")->AsFloat(), s.Ot2);
        q->Next();
    }

    // EmpHourExportQ3 sums every regular minute whatever its token: 90+60+61+45+100 = 356 minutes,
    // 5.933 hours, shown as 5.93. RegTime keeps token 0 only, 60 minutes, which is 1.0. The
    // 2019/12/31 and 2020/02/02 rows lie outside the period.
    Emp->EmpHourExportQ3->Open();
    auto* q3 = Emp->EmpHourExportQ3;
    EXPECT_DOUBLE_EQ(q3->FieldByName("RegHrs")->AsFloat(), 5.93);
    EXPECT_DOUBLE_EQ(q3->FieldByName("OT1Hrs")->AsFloat(), 0.33);
    EXPECT_DOUBLE_EQ(q3->FieldByName("OT2Time")->AsFloat(), 0.5);
    EXPECT_DOUBLE_EQ(q3->FieldByName("SickTime")->AsFloat(), 1.5);
    EXPECT_DOUBLE_EQ(q3->FieldByName("VacTime")->AsFloat(), 1.02);
    EXPECT_DOUBLE_EQ(q3->FieldByName("RegTime")->AsFloat(), 1.0);
    EXPECT_DOUBLE_EQ(q3->FieldByName("CompTime")->AsFloat(), 0);
    EXPECT_EQ(Text(q3, "WorkDt"), "01/31/2020");
    EXPECT_EQ(Text(q3, "DeptName"), "Shop");
}

// A NULL DeptNbr gives an empty DeptName, and account 12 finds its TYPE 5 MAINT_REF row. Ot2's 31
// minutes are 0.5166…, shown as 0.52. The all-NULL row gives the blank date mask and 0 RegHrs
// rather than NULL.
TEST_F(EmpDmodQueries, ExportRowsWithMissingValues) {
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname, DeptNbr, GLacct) values"
         " (7, 'Ann', 'Lee', NULL, 12), (8, 'Bo', 'Ma', NULL, NULL)");
    Exec("insert into MAINT_REF (TYPE, ID, ITEM) values (5, 12, 'Labour'), (1, 13, 'Each')");
    Exec("insert into TIMECLOCK (TimeClockNbr, EmpNbr, WorkDt, RegTime, Ot1Time, Ot2Time,"
         " PayItemTypeToken) values (1, 7, '2020/01/10', 90, NULL, 31, 0), (2, 8, NULL, NULL, NULL, NULL, 0)");
    Emp->EmpHourExportQ4->Open();
    auto* q = Emp->EmpHourExportQ4;
    ASSERT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(Text(q, "WorkDtString"), "01/10/2020");
    EXPECT_EQ(Text(q, "GLacctDescr"), "Labour");
    EXPECT_EQ(Text(q, "DeptName"), "");
    EXPECT_DOUBLE_EQ(q->FieldByName("RegHrs")->AsFloat(), 1.5);
    EXPECT_DOUBLE_EQ(q->FieldByName("OT2Hrs")->AsFloat(), 0.52);
    q->Next();
    EXPECT_EQ(Text(q, "WorkDtString"), "  /  /    ");
    EXPECT_EQ(Text(q, "GLacctDescr"), "");
    EXPECT_DOUBLE_EQ(q->FieldByName("RegHrs")->AsFloat(), 0);
}

// The stored slash form is year, month, day, and the display puts the day first, so 2020/01/02
// shows as "02/01/20". Token 4 finds its PAY_GRADE row, and a NULL token finds none.
TEST_F(EmpDmodQueries, WageDatesAndClass) {
    Exec("insert into PAY_GRADE (PayGradeToken, Descr) values (4, 'Journeyman')");
    Exec("insert into EMP_WAGE (EmpWageNbr, EmpNbr, StartDt, ThruDt, EmpClassToken) values"
         " (1, 7, '2020/01/02', NULL, 4), (2, 7, '2020/03/04', '2020/05/06', NULL)");
    Emp->EmpWageQ->Open();
    auto* q = Emp->EmpWageQ;
    EXPECT_EQ(Text(q, "ShortStartDt"), "02/01/20");
    EXPECT_EQ(Text(q, "ShortThruDt"), "");
    EXPECT_EQ(Text(q, "EmpClass"), "Journeyman");
    q->Next();
    EXPECT_EQ(Text(q, "ShortThruDt"), "06/05/20");
    EXPECT_EQ(Text(q, "EmpClass"), "");
}

// ClockQ's parameters are named a (the employee) and b (the work date). It reads TIMECLOCK alone,
// since employee 7 has no EMPLOYEE row yet. Mode 1 turns 75 minutes into "01:15" and 15 into
// "00:15", and a NULL LatLngOn leaves GPSInd empty.
TEST_F(EmpDmodQueries, ClockAndApprovedActualsRows) {
    Exec("insert into PAY_ITEM_TYPE (PayItemTypeToken, ShortName) values (0, 'Reg')");
    Exec("insert into TIMECLOCK (TimeClockNbr, EmpNbr, WorkDt, TimeOn, TotalTime, RegTime, Ot1Time,"
         " Ot2Time, PayItemTypeToken, LatLngOn) values"
         " (1, 7, '2020/01/10', '2020/01/10 08:00:00', 75, 75, NULL, NULL, 0, '1,2'),"
         " (2, 7, '2020/01/10', '2020/01/10 09:00:00', 15, NULL, 15, NULL, 0, NULL)");
    Emp->TimeDisplayMode = 1;
    Emp->ClockQ->ParamByName("a")->SetAsInteger(7);
    Emp->ClockQ->ParamByName("b")->SetAsString("2020/01/10");
    Emp->ClockQ->Open();
    auto* c = Emp->ClockQ;
    ASSERT_EQ(c->RecordCount(), 2);
    EXPECT_EQ(Text(c, "Start"), "Fri Jan 10  8:00 AM");
    EXPECT_EQ(Text(c, "TimeWorked"), "01:15");
    EXPECT_EQ(Text(c, "RegWorked"), "01:15");
    EXPECT_EQ(Text(c, "Ot1Worked"), "");
    EXPECT_EQ(Text(c, "GPSInd"), "Yes");
    c->Next();
    EXPECT_EQ(Text(c, "RegWorked"), "");
    EXPECT_EQ(Text(c, "Ot1Worked"), "00:15");
    EXPECT_EQ(Text(c, "GPSInd"), "");

    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (7, 'Ann', 'Lee')");
    Exec("insert into EMP_WAGE (EmpWageNbr, EmpNbr, StartDt, ThruDt) values (1, 7, '2007/01/01', NULL)");
    Exec("insert into JOBS (JobNbr, JobId) values (40, 'J-40')");
    Exec("insert into WO (WoNbr, JobNbr) values (42, 40)");
    Exec("insert into OPCODE (OpCdNbr, OpCode, OpCdDescr) values (5, 'WLD', 'Welding')");
    Exec("insert into ACTUALS (ActNbr, EmpNbr, WoNbr, WorkDt, TotalTime, OtInd, OpCdNbr, ApproveInd)"
         " values (1, 7, 42, '2007/02/11', 90, 0, 5, 1), (2, 7, 42, '2007/02/12', 30, 1, NULL, 1),"
         " (3, 7, 42, '2007/02/13', 45, 7, 66, 1),"
         // Left out: not approved, outside the form's dates, outside every wage row.
         " (4, 7, 42, '2007/02/14', 60, 0, NULL, 0), (5, 7, 42, '2007/02/21', 60, 0, NULL, 1),"
         " (6, 8, 42, '2007/02/15', 60, 0, NULL, 1)");
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (8, 'Bo', 'Ma')");
    Exec("insert into EMP_WAGE (EmpWageNbr, EmpNbr, StartDt, ThruDt) values (2, 8, '2007/01/01', '2007/02/14')");
    // OtInd 7 goes to OT2Hrs, as 2 does, so 45 minutes read 0.75. The unknown operation 66 gives
    // an empty DisplayType. Employee 8's wage row ends 2007/02/14, which drops the actual of the
    // 15th.
    Emp->EmpHourExportQ1->Open();
    auto* a = Emp->EmpHourExportQ1;
    ASSERT_EQ(a->RecordCount(), 3);
    struct Row {
        const char* Type;
        double Reg, Ot1, Ot2;
    };
    for (const Row& r : std::vector<Row>{{"WLD - Welding", 1.5, 0, 0}, {"", 0, 0.5, 0}, {"", 0, 0, 0.75}}) {
        SCOPED_TRACE(Text(a, "WorkDt"));
        EXPECT_EQ(Text(a, "DisplayType"), r.Type);
        EXPECT_DOUBLE_EQ(a->FieldByName("RegHrs")->AsFloat(), r.Reg);
        EXPECT_DOUBLE_EQ(a->FieldByName("OT1Hrs")->AsFloat(), r.Ot1);
        EXPECT_DOUBLE_EQ(a->FieldByName("OT2Hrs")->AsFloat(), r.Ot2);
        a->Next();
    }
}

// Each row is rounded to two places before summing, with halves rounding up. Token 1 puts the 61
// minutes of each day in VacHrs. Ot2's 37.5 minutes are 0.625, shown as 0.63.
TEST_F(EmpDmodQueries, HoursAreRoundedPerRowAndHalvesGoUp) {
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (7, 'Ann', 'Lee')");
    Exec("insert into EMP_WAGE (EmpWageNbr, EmpNbr, StartDt, ThruDt) values (1, 7, '2020/01/01', NULL)");
    // 61 minutes are 1.02 hours each: two rows sum to 2.04, not 2.03.
    // 7.5 minutes are 0.125 hours, shown as 0.13.
    Exec("insert into TIMECLOCK (TimeClockNbr, EmpNbr, WorkDt, RegTime, Ot1Time, Ot2Time, PayItemTypeToken)"
         " values (1, 7, '2020/01/10', 61, 7.5, 37.5, 1), (2, 7, '2020/01/11', 61, NULL, NULL, 1)");
    Emp->ExportStartDate = EncodeDate(2020, 1, 1);
    Emp->ExportThruDate = EncodeDate(2020, 1, 31);
    Emp->EmpHourExportQ->Open();
    EXPECT_DOUBLE_EQ(Emp->EmpHourExportQ->FieldByName("VacHrs")->AsFloat(), 2.04);
    EXPECT_DOUBLE_EQ(Emp->EmpHourExportQ->FieldByName("OT1Hrs")->AsFloat(), 0.13);
    EXPECT_DOUBLE_EQ(Emp->EmpHourExportQ->FieldByName("OT2Hrs")->AsFloat(), 0.63);
    // EmpHourExportQ4 rounds each clock row the same way, so it shows the same 0.13 and 0.63.
    Emp->EmpHourExportQ4->Open();
    EXPECT_DOUBLE_EQ(Emp->EmpHourExportQ4->FieldByName("OT1Hrs")->AsFloat(), 0.13);
    EXPECT_DOUBLE_EQ(Emp->EmpHourExportQ4->FieldByName("OT2Hrs")->AsFloat(), 0.63);
}

// The literals 9e999 and -9e999 are beyond double range and are expected to read as positive and
// negative infinity. Each of the five exports must still open, employee 7's hours must stay
// infinite, and employee 8's 90 and 30 minutes must give 1.5 and 0.5.
TEST_F(EmpDmodQueries, InfiniteMinutesGiveInfiniteHoursAndEveryExportOpens) {
    // A damaged clock row holding an infinite count shows it as it stands in
    // its own row; the export opens and the other rows keep their hours.
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (7, 'Ann', 'Lee'), (8, 'Bob', 'Ray')");
    Exec("insert into EMP_WAGE (EmpWageNbr, EmpNbr, StartDt, ThruDt) values"
         " (1, 7, '2010/01/01', NULL), (2, 8, '2010/01/01', NULL)");
    Exec("insert into PAY_ITEM_TYPE (PayItemTypeToken, ShortName, Item) values (0, 'Reg', 'Regular')");
    Exec("insert into TIMECLOCK (TimeClockNbr, EmpNbr, WorkDt, RegTime, Ot1Time, Ot2Time, PayItemTypeToken)"
         " values (1, 7, '2010/06/01', 9e999, -9e999, 30, 0), (2, 8, '2010/06/01', 90, 30, NULL, 0)");
    Emp->ExportStartDate = EncodeDate(2010, 6, 1);
    Emp->ExportThruDate = EncodeDate(2010, 6, 30);
    const double inf = std::numeric_limits<double>::infinity();
    for (TQuery* q : {Emp->EmpHourExportQ, Emp->EmpHourExportQ2, Emp->EmpHourExportQ3,
                      Emp->EmpHourExportQ4, Emp->EmpHourExportQ5}) {
        SCOPED_TRACE(q->Name().c_str());
        // A throwing Open is reported and the loop moves on to the next export, so one failure
        // does not hide the others. A wrong record count still ends the whole test through
        // ASSERT_EQ.
        try {
            q->Open();
        } catch (const Exception& E) {
            ADD_FAILURE() << E.Message;
            continue;
        }
        ASSERT_EQ(q->RecordCount(), 2);
        for (q->First(); !q->Eof(); q->Next()) {
            const bool damaged = q->FieldByName("EmpNbr")->AsInteger() == 7;
            EXPECT_DOUBLE_EQ(q->FieldByName("RegHrs")->AsFloat(), damaged ? inf : 1.5);
            EXPECT_DOUBLE_EQ(q->FieldByName("OT1Hrs")->AsFloat(), damaged ? -inf : 0.5);
            EXPECT_DOUBLE_EQ(q->FieldByName("OT2Hrs")->AsFloat(), damaged ? 0.5 : 0);
        }
    }
}

// OtInd 5 and 3, and Source 9 and -1, fall outside the known codes, so they leave WageType and
// SourceLiteral NULL.
TEST_F(EmpDmodQueries, UnknownWageAndSourceCodesLeaveTheirTextsUnset) {
    Exec("insert into ACTUALS (ActNbr, EmpNbr, WorkDt, TimeOn, TotalTime, OtInd, Source) values"
         " (1, 100, '2010/01/08', '2010/01/08 08:00:00', 10, 5, 9), (2, 100, '2010/01/08', NULL, 10, 3, -1)");
    Emp->EmpActualsQ->Open();
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(Emp->EmpActualsQ->FieldByName("WageType")->IsNull());
        EXPECT_TRUE(Emp->EmpActualsQ->FieldByName("SourceLiteral")->IsNull());
        Emp->EmpActualsQ->Next();
    }
    // The row with a NULL TimeOn sorts first, and its Start is empty.
    Emp->EmpActualsQ->First();
    EXPECT_EQ(Emp->EmpActualsQ->FieldByName("ActNbr")->AsInteger(), 2);
    EXPECT_EQ(Text(Emp->EmpActualsQ, "Start"), "");
}

// Both exports must give the same department and hours for one clock row with no export dates set:
// 90 regular minutes are 1.5, 30 Ot1 minutes are 0.5, and Ot2 is 0.
TEST_F(EmpDmodQueries, PayItemExportsShareOneHandler) {
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname, DeptNbr) values (7, 'Ann', 'Lee', 3)");
    Exec("insert into DEPT (DeptNbr, Name) values (3, 'Shop')");
    Exec("insert into PAY_ITEM_TYPE (PayItemTypeToken, ShortName, Item) values (0, 'Reg', 'Regular')");
    Exec("insert into TIMECLOCK (TimeClockNbr, EmpNbr, WorkDt, RegTime, Ot1Time, Ot2Time, PayItemTypeToken)"
         " values (1, 7, '2010/06/01', 90, 30, NULL, 0)");
    for (TQuery* q : {Emp->EmpHourExportQ2, Emp->EmpHourExportQ5}) {
        SCOPED_TRACE(q->Name().c_str());
        q->Open();
        ASSERT_EQ(q->RecordCount(), 1);
        EXPECT_EQ(Text(q, "DeptName"), "Shop");
        EXPECT_DOUBLE_EQ(q->FieldByName("RegHrs")->AsFloat(), 1.5);
        EXPECT_DOUBLE_EQ(q->FieldByName("OT1Hrs")->AsFloat(), 0.5);
        EXPECT_DOUBLE_EQ(q->FieldByName("OT2Hrs")->AsFloat(), 0);
    }
}

// Employees 0 and -5 appear in no list, though -5 is inactive. Employee 2 has neither flag, so it
// appears only in ActiveEmpQ. Employee 4 is a Dornwickuser without a time card, so it is in
// ListEmpQ2 but not ListEmpQ3. Lists order by last name and then first name: Ax Ed, Bo Al, Bo Cy.
TEST_F(EmpDmodQueries, EmployeeListsSelectAndOrderTheirEmployees) {
    // EmpNbr, Fname, Lname, Inactive, Dornwickuser, UseTimeCard
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname, Inactive, Dornwickuser, UseTimeCard) values"
         " (1, 'Cy', 'Bo', 0, 1, 1), (2, 'Al', 'Bo', 0, 0, 0), (3, 'Di', 'Ax', 1, 1, 1),"
         " (4, 'Ed', 'Ax', 0, 1, 0), (0, 'Zero', 'Zz', 0, 1, 1), (-5, 'Neg', 'Aa', 1, 1, 1)");
    struct Case {
        TQuery* List;
        std::vector<int> Order;
        const char* FirstLast;
    };
    const std::vector<Case> Cases = {
        {Emp->ListEmpQ2, {4, 1}, "Ed Ax"},
        {Emp->ListEmpQ3, {1}, "Cy Bo"},
        {Emp->InactiveEmpListQ, {3}, "Di Ax"},
        {Emp->ActiveEmpQ, {4, 2, 1}, "Ed Ax"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.List->Name().c_str());
        c.List->Open();
        std::vector<int> order;
        for (; !c.List->Eof(); c.List->Next()) order.push_back(c.List->FieldByName("EmpNbr")->AsInteger());
        EXPECT_EQ(order, c.Order);
        c.List->First();
        EXPECT_EQ(Text(c.List, "FirstLast"), c.FirstLast);
    }
    Emp->ActiveEmpQ->First();
    EXPECT_EQ(Text(Emp->ActiveEmpQ, "LastFirst"), "Ax, Ed");

    // LoadPayGradeDescr leaves its result on CommonSql3: one row with Descr for a known token, and
    // no rows for token 5.
    Exec("insert into PAY_GRADE (PayGradeToken, Descr) values (4, 'Journeyman')");
    Emp->LoadPayGradeDescr(4);
    EXPECT_EQ(Text(Emp->CommonSql3, "Descr"), "Journeyman");
    Emp->LoadPayGradeDescr(5);
    EXPECT_EQ(Emp->CommonSql3->RecordCount(), 0);
}

// Work order and operation 999 do not exist, so their texts read empty. EmpClassToken 44 likewise
// has no PAY_GRADE row.
TEST_F(EmpDmodQueries, RowsPointingAtMissingRowsShowEmptyTexts) {
    Exec("insert into ACTUALS (ActNbr, EmpNbr, WorkDt, TimeOn, TotalTime, WoNbr, OpCdNbr) values"
         " (1, 100, '2010/01/08', '2010/01/08 08:00:00', 10, 999, 999)");
    Emp->EmpActualsQ->Open();
    ASSERT_EQ(Emp->EmpActualsQ->RecordCount(), 1);
    EXPECT_EQ(Text(Emp->EmpActualsQ, "WoDescr"), "");
    EXPECT_EQ(Text(Emp->EmpActualsQ, "JobId"), "");
    EXPECT_EQ(Text(Emp->EmpActualsQ, "OpCode"), "");

    Exec("insert into EMP_WAGE (EmpWageNbr, EmpNbr, StartDt, EmpClassToken) values (1, 7, '2020/01/02', 44)");
    Emp->EmpWageQ->Open();
    EXPECT_EQ(Text(Emp->EmpWageQ, "EmpClass"), "");
}

// Restore is declared before the separator changes, so its destructor resets the settings however
// the test ends. The period still finds 2020/01/10 in both exports while EmpHourExportQ4's date
// shows dashes. The final check confirms that opening the queries left the separator as set.
TEST_F(EmpDmodQueries, ExportsReadTheirPeriodUnderAnotherDateSeparator) {
    struct Restore {
        ~Restore() { ResetFormatSettings(); }
    } restore;
    FormatSettings().DateSeparator = '-';
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (7, 'Ann', 'Lee')");
    Exec("insert into EMP_WAGE (EmpWageNbr, EmpNbr, StartDt, ThruDt) values (1, 7, '2020/01/01', NULL)");
    Exec("insert into TIMECLOCK (TimeClockNbr, EmpNbr, WorkDt, RegTime, PayItemTypeToken) values"
         " (1, 7, '2020/01/10', 90, 0)");
    Emp->ExportStartDate = EncodeDate(2020, 1, 1);
    Emp->ExportThruDate = EncodeDate(2020, 1, 31);
    Emp->EmpHourExportQ->Open();
    EXPECT_DOUBLE_EQ(Emp->EmpHourExportQ->FieldByName("RegHrs")->AsFloat(), 1.5);
    Emp->EmpHourExportQ3->Open();
    EXPECT_DOUBLE_EQ(Emp->EmpHourExportQ3->FieldByName("RegHrs")->AsFloat(), 1.5);
    Emp->EmpHourExportQ4->Open();
    EXPECT_EQ(Text(Emp->EmpHourExportQ4, "WorkDtString"), "01-10-2020");
    EXPECT_EQ(FormatSettings().DateSeparator, '-');
}

} // namespace
