/*
 * Checks how the data module Dmod reads alert settings into AlertSetting records. The settings
 * come from ALERT_SETTING, ALERT_SETTING_SOURCE, ALERT_VALUE and ALERT_SUB_VALUE, and recipients
 * are filtered through ALERT_USER_DEFAULTS and USER_LOGON. Each test fills the tables through Db,
 * by literal inserts or the SettingsTest helpers, then reads them one of three ways:
 * LoadAlertSetting for one employee, LoadAlertSettings for one alert id, or LoadAlertRecipients
 * followed by LoadAllAlertSettings for every id at once. Several tests compare these paths with
 * each other or with an independent SQL query, so the batch read must match the single reads
 * record for record. Others check where all-NULL or non-numeric figures raise and what stays
 * loaded when they do.
 */
#include "StoreTest.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace {

// Fixture helpers that insert rows through Db and return the identity of the new row by reading
// back the largest number in the table.
class SettingsTest : public StoreTest {
protected:
    // A setting of the employee for the alert id; returns its number.
    int AddSetting(int AlertId, int EmpNbr, const char* Frequency = "1")
    {
        // Frequency goes in as text through %s, so a caller can store a figure such as 259 that
        // the read must narrow.
        Db.Exec(Format("insert into ALERT_SETTING (AlertId, EmpNbr, EmailFrequency, Priority, Source)"
                       " values (%d, %d, %s, 2, 4)",
                       AlertId, EmpNbr, Frequency));
        return Db.Scalar("select max(AlertSettingNbr) from ALERT_SETTING").AsInteger();
    }
    // A receiving employee: defaults not halted and a logon with alerts on.
    void AddRecipient(int EmpNbr, int Halt = 0, int DornAlerts = 1)
    {
        // Both statements run in one Exec; USERID and DORN_USER both take the employee number, and
        // the logon is named U followed by that number.
        Db.Exec(Format("insert into ALERT_USER_DEFAULTS (EmpNbr, HaltAlertGeneration) values (%d, %d);"
                       "insert into USER_LOGON (USERID, NAME, DORN_USER, DORN_ALERTS)"
                       " values (%d, 'U%d', %d, %d)",
                       EmpNbr, Halt, EmpNbr, EmpNbr, EmpNbr, DornAlerts));
    }
    int AddValueRow(int SettingNbr)
    {
        Db.Exec(Format("insert into ALERT_VALUE (AlertSettingNbr) values (%d)", SettingNbr));
        return Db.Scalar("select max(AlertValueNbr) from ALERT_VALUE").AsInteger();
    }
    // Columns and Values each start with a comma. Empty strings therefore insert only the key and
    // sequence, which leaves every value column NULL.
    void AddSubValue(int ValueNbr, int Sequence, const char* Columns, const char* Values)
    {
        Db.Exec(Format("insert into ALERT_SUB_VALUE (AlertValueNbr, Sequence%s) values (%d, %d%s)",
                       Columns, ValueNbr, Sequence, Values));
    }
};

// The values of a setting as (kind, sequence) pairs per group, and the
// values themselves, for compact comparison.
std::vector<std::vector<std::pair<int, int>>> Shape(const AlertSetting& Setting) {
    // Each inner vector is one value group, listing every value as its kind number cast to int and
    // its sequence, in the order the read produced.
    std::vector<std::vector<std::pair<int, int>>> groups;
    for (const AlertValueGroup& group : Setting.ValueGroups) {
        groups.emplace_back();
        for (const AlertSettingValue& value : group)
            groups.back().emplace_back(static_cast<int>(value.Kind), value.Sequence);
    }
    return groups;
}

// Two reads of one setting agree on its own columns, its sources and the
// shape of its values.
void ExpectSameSetting(const AlertSetting& a, const AlertSetting& b) {
    // std::tie compares all these columns in one expectation, so any mismatch prints both tuples.
    EXPECT_EQ(std::tie(a.AlertSettingNbr, a.AlertId, a.EmpNbr, a.EmailFrequency, a.Priority,
                       a.Source, a.SourceIds),
              std::tie(b.AlertSettingNbr, b.AlertId, b.EmpNbr, b.EmailFrequency, b.Priority,
                       b.Source, b.SourceIds));
    EXPECT_EQ(Shape(a), Shape(b));
}

TEST_F(SettingsTest, SettingWithSourcesInStoredOrderAndValueGroups) {
    // Setting 40's source rows give 30, then 5 (its DeptNbr, the first non-NULL), then 2; the
    // all-NULL row gives nothing, and (12, 99) gives 12.
    Db.Exec("insert into ALERT_SETTING (AlertSettingNbr, AlertId, EmpNbr, EmailFrequency, Priority,"
            " Source) values (40, 12, 7, 3, 2, 1), (41, 12, 8, 1, 0, 0);"
            // Stored order, not sorted; a row with two ids gives the first of
            // EmpNbr, DeptNbr, InvTypeNbr; a row with none gives nothing.
            "insert into ALERT_SETTING_SOURCE values (40, 30, NULL, NULL), (40, NULL, 5, 6),"
            " (40, NULL, NULL, 2), (40, NULL, NULL, NULL), (40, 12, 99, NULL), (41, 1, NULL, NULL);"
            "insert into ALERT_VALUE (AlertValueNbr, AlertSettingNbr) values (100, 40), (101, 40);"
            // Inserted out of order: the read orders by value row, then sequence.
            "insert into ALERT_SUB_VALUE values"
            " (101, 2, NULL, NULL, NULL, NULL, 4),"
            " (100, 1, NULL, 2.5, 'ignored', NULL, NULL),"
            " (101, 0, NULL, NULL, 'ABC', NULL, NULL),"
            " (100, 0, 0, 9.5, 'x', 3, 4),"
            " (101, 1, NULL, NULL, NULL, 6, NULL);");

    AlertSetting setting;
    ASSERT_TRUE(Dmod->LoadAlertSetting(12, 7, setting));
    EXPECT_EQ(setting.AlertSettingNbr, 40);
    EXPECT_EQ(setting.AlertId, 12);
    EXPECT_EQ(setting.EmpNbr, 7);
    EXPECT_EQ(setting.EmailFrequency, 3);
    EXPECT_EQ(setting.Priority, 2);
    EXPECT_EQ(setting.Source, 1);
    EXPECT_EQ(setting.SourceIds, (std::vector<std::int32_t>{30, 5, 2, 12}));

    using V = std::vector<std::pair<int, int>>;
    // Value row 100 gives IntValue 0 (kind 1) at sequence 0 and RealValue 2.5 (kind 2) at sequence
    // 1. Row 101 starts a new group at sequence 0 with text (kind 3), then kinds 6 and 5 from the
    // last two columns.
    EXPECT_EQ(Shape(setting), (std::vector<V>{{{1, 0}, {2, 1}}, {{3, 0}, {6, 1}, {5, 2}}}));
    // An IntValue of 0 wins over every other column; a text stays text.
    EXPECT_EQ(setting.ValueGroups[0][0].Value.Type(), varInteger);
    EXPECT_EQ(setting.ValueGroups[0][0].Value, 0);
    EXPECT_EQ(setting.ValueGroups[0][1].Value, 2.5);
    EXPECT_EQ(setting.ValueGroups[1][0].Value.Type(), varString);
    EXPECT_EQ(setting.ValueGroups[1][0].Value, "ABC");
    EXPECT_EQ(setting.ValueGroups[1][1].Value, 6);
    EXPECT_EQ(setting.ValueGroups[1][2].Value, 4);

    // Loading into a used record replaces its lists.
    ASSERT_TRUE(Dmod->LoadAlertSetting(12, 7, setting));
    // Four sources and two groups, not eight and four, show the second load cleared the lists
    // before filling them.
    EXPECT_EQ(setting.SourceIds.size(), 4u);
    EXPECT_EQ(setting.ValueGroups.size(), 2u);

    AlertSetting bare;
    // Setting 41 has one source row and no value rows, so it loads with one id and no groups.
    ASSERT_TRUE(Dmod->LoadAlertSetting(12, 8, bare));
    EXPECT_EQ(bare.SourceIds, std::vector<std::int32_t>{1});
    EXPECT_TRUE(bare.ValueGroups.empty());
}

TEST_F(SettingsTest, GroupIsOnlyClosedByALaterSequenceZero) {
    // No sub-value has sequence 0. All three, across two value rows, therefore fall into a single
    // group, and the sequence going back to 1 does not start a new one.
    Db.Exec("insert into ALERT_SETTING (AlertSettingNbr, AlertId, EmpNbr) values (1, 5, 2);"
            "insert into ALERT_VALUE (AlertValueNbr, AlertSettingNbr) values (10, 1), (11, 1);"
            "insert into ALERT_SUB_VALUE (AlertValueNbr, Sequence, IntValue) values"
            " (10, 1, 1), (10, 2, 2), (11, 1, 3);");
    AlertSetting setting;
    ASSERT_TRUE(Dmod->LoadAlertSetting(5, 2, setting));
    using V = std::vector<std::pair<int, int>>;
    ASSERT_EQ(setting.ValueGroups.size(), 1u);
    EXPECT_EQ(setting.ValueGroups[0].size(), 3u);
    EXPECT_EQ(Shape(setting), (std::vector<V>{{{1, 1}, {1, 2}, {1, 1}}}));
}

TEST_F(SettingsTest, MissingSettingLeavesTheRecordAlone) {
    // Number 77 and source 1 are planted so that a load which wrongly writes into the record would
    // be seen.
    AlertSetting setting;
    setting.AlertSettingNbr = 77;
    setting.SourceIds = {1};
    EXPECT_FALSE(Dmod->LoadAlertSetting(1, 1, setting));
    EXPECT_EQ(setting.AlertSettingNbr, 77);
    EXPECT_EQ(setting.SourceIds, std::vector<std::int32_t>{1});
}

TEST_F(SettingsTest, AllNullValueRowIsAnError) {
    // The one sub-value row has sequence 0 and every value column NULL, which the read rejects by
    // naming setting 9.
    Db.Exec("insert into ALERT_SETTING (AlertSettingNbr, AlertId, EmpNbr) values (9, 5, 2);"
            "insert into ALERT_VALUE (AlertValueNbr, AlertSettingNbr) values (10, 9);"
            "insert into ALERT_SUB_VALUE (AlertValueNbr, Sequence) values (10, 0);");
    AlertSetting setting;
    try {
        Dmod->LoadAlertSetting(5, 2, setting);
        FAIL() << "an all-NULL value was accepted";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message, "Null Alert Value encountered (setting: 9)");
    }
    // The record's number is still 0 after the failure, so nothing from setting 9 was stored in
    // it.
    EXPECT_EQ(setting.AlertSettingNbr, 0);
}

TEST_F(SettingsTest, RecipientsAreThoseWhoseAlertsAreNotHaltedAndWhoReceiveAlerts) {
    Db.Exec("insert into ALERT_SETTING (AlertId, EmpNbr, EmailFrequency) values"
            " (12, 1, 1), (12, 2, 1), (12, 3, 1), (12, 4, 1), (12, 5, 1), (13, 1, 3);"
            "insert into ALERT_USER_DEFAULTS (EmpNbr, HaltAlertGeneration) values"
            " (1, 0), (2, 1), (3, 0), (5, NULL), (6, 0);"
            "insert into USER_LOGON (USERID, DORN_USER, DORN_ALERTS) values"
            " (1, 1, 1), (2, 2, 1), (3, 3, 0), (4, 4, 1), (5, 5, 1);");
    // 1 qualifies; 2 halted; 3 logon without alerts; 4 no defaults; 5 halt NULL.
    std::vector<AlertSetting> settings;
    // Only employee 1 passes: a NULL halt flag or a missing defaults row fails the filter just as
    // a halt of 1 does.
    Dmod->LoadAlertSettings(12, settings);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].EmpNbr, 1);
    EXPECT_EQ(settings[0].EmailFrequency, 1);

    // A logon listed twice gives two rows, and two settings; the result is
    // appended to.
    Db.Exec("insert into USER_LOGON (USERID, DORN_USER, DORN_ALERTS) values (9, 1, 2)");
    // Employee 1 now has two logons with alerts above zero (flags 1 and 2). The setting for alert
    // 13 is therefore appended twice after the one already in the vector, giving three.
    Dmod->LoadAlertSettings(13, settings);
    ASSERT_EQ(settings.size(), 3u);
    EXPECT_EQ(settings[1].EmailFrequency, 3);
    EXPECT_EQ(settings[2].EmailFrequency, 3);

    // A setting without an employee reaches nobody, not even an employee 0
    // with defaults and a logon; a logon naming its user by text matches no
    // employee and does not stop the read.
    settings.clear();
    Db.Exec("insert into ALERT_SETTING (AlertId, EmpNbr) values (14, NULL), (14, 0), (14, 7);"
            "insert into ALERT_USER_DEFAULTS (EmpNbr, HaltAlertGeneration) values (0, 0), (7, 0);"
            "insert into USER_LOGON (USERID, DORN_USER, DORN_ALERTS) values (10, 0, 1),"
            " (11, 'seven', 1);");
    Dmod->LoadAlertSettings(14, settings);
    // The one hit is the setting stored with employee 0. The NULL setting does not match employee
    // 0's rows, and employee 7 has defaults but no logon whose DORN_USER is numeric 7.
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].EmpNbr, 0);
}

TEST_F(SettingsTest, FailingSettingKeepsThoseBefore) {
    // Employees 1 and 2 both receive alert 12, but setting 2's only value row is all NULL, so
    // reading it raises after setting 1 is already in the vector.
    Db.Exec("insert into ALERT_SETTING (AlertSettingNbr, AlertId, EmpNbr) values (1, 12, 1), (2, "
            "12, 2);"
            "insert into ALERT_USER_DEFAULTS (EmpNbr) values (1), (2);"
            "insert into USER_LOGON (USERID, DORN_USER, DORN_ALERTS) values (1, 1, 1), (2, 2, 1);"
            "insert into ALERT_VALUE (AlertValueNbr, AlertSettingNbr) values (10, 2);"
            "insert into ALERT_SUB_VALUE (AlertValueNbr, Sequence) values (10, 0);");
    std::vector<AlertSetting> settings;
    EXPECT_THROW(Dmod->LoadAlertSettings(12, settings), Exception);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].EmpNbr, 1);
}

TEST_F(SettingsTest, AnUnreadableFigureFailsOnlyTheSettingThatHoldsIt) {
    // Employee 7 receives alert 12; employee 8's alerts are halted. Each case
    // damages one figure of employee 8's setting of alert 12 (or a row that
    // belongs to no setting at all): employee 7 still gets his setting, and
    // every alert id still loads at once. Given to a recipient, the same
    // figure raises, naming it.
    const char* const Damages[] = {
        "insert into ALERT_SUB_VALUE (AlertValueNbr, Sequence, IntValue) values (2, 0, 'abc')",
        "insert into ALERT_SUB_VALUE (AlertValueNbr, Sequence, IntValue) values (2, 'x', 5)",
        "insert into ALERT_SETTING_SOURCE (AlertSettingNbr, EmpNbr) values (2, 'abc')",
        "update ALERT_SETTING set EmailFrequency = 'abc' where AlertSettingNbr = 2",
        "insert into ALERT_SETTING_SOURCE (AlertSettingNbr, EmpNbr) values ('abc', 4)",
        "insert into ALERT_VALUE (AlertValueNbr, AlertSettingNbr) values (3, 'abc');"
        "insert into ALERT_SUB_VALUE (AlertValueNbr, Sequence, IntValue) values (3, 0, 1)",
        "update ALERT_SETTING set AlertId = 'abc' where AlertSettingNbr = 2",
    };
    for (const char* damage : Damages) {
        SCOPED_TRACE(damage);
        // Every case starts from the same tables: employee 7 has settings 1 and 3, and employee 8
        // has setting 2 for alert 12.
        Db.Exec("delete from ALERT_SETTING; delete from ALERT_SETTING_SOURCE; delete from ALERT_VALUE;"
                " delete from ALERT_SUB_VALUE; delete from ALERT_USER_DEFAULTS; delete from USER_LOGON;"
                "insert into ALERT_SETTING (AlertSettingNbr, AlertId, EmpNbr, EmailFrequency)"
                " values (1, 12, 7, 3), (2, 12, 8, 1), (3, 13, 7, 5);"
                "insert into ALERT_SETTING_SOURCE (AlertSettingNbr, EmpNbr) values (1, 30);"
                "insert into ALERT_VALUE (AlertValueNbr, AlertSettingNbr) values (1, 1), (2, 2);"
                "insert into ALERT_SUB_VALUE (AlertValueNbr, Sequence, IntValue) values (1, 0, 5);");
        AddRecipient(7);
        // Employee 8 is halted, so the damaged setting 2 is never read for a recipient.
        AddRecipient(8, 1);
        Db.Exec(damage);
        std::vector<AlertSetting> settings;
        try {
            Dmod->LoadAlertSettings(12, settings);
        } catch (const Exception& E) {
            ADD_FAILURE() << E.Message;
        }
        // Only employee 7's setting 1 is returned, with its single source 30 and one group holding
        // IntValue 5 at sequence 0.
        ASSERT_EQ(settings.size(), 1u);
        EXPECT_EQ(settings[0].EmpNbr, 7);
        EXPECT_EQ(settings[0].SourceIds, std::vector<std::int32_t>{30});
        EXPECT_EQ(Shape(settings[0]), (std::vector<std::vector<std::pair<int, int>>>{{{1, 0}}}));

        AlertRecipients recipients;
        // The recipients are read once and handed to the batch read, which must still give one
        // setting each for alert ids 12 and 13.
        Dmod->LoadAlertRecipients(recipients);
        std::map<std::int32_t, std::vector<AlertSetting>> all;
        try {
            Dmod->LoadAllAlertSettings(recipients, all);
        } catch (const Exception& E) {
            ADD_FAILURE() << E.Message;
        }
        EXPECT_EQ(all[12].size(), 1u);
        EXPECT_EQ(all[13].size(), 1u);
    }
    // Employee 8 receives alerts: his damaged setting raises, naming the figure.
    Db.Exec("delete from ALERT_SETTING_SOURCE; delete from ALERT_SUB_VALUE where AlertValueNbr = 3;"
            "update ALERT_SETTING set AlertId = 12 where AlertSettingNbr = 2;"
            "insert into ALERT_SUB_VALUE (AlertValueNbr, Sequence, IntValue) values (2, 0, 'abc');"
            "update ALERT_USER_DEFAULTS set HaltAlertGeneration = 0");
    std::vector<AlertSetting> settings;
    try {
        Dmod->LoadAlertSettings(12, settings);
        ADD_FAILURE() << "the damaged setting loaded";
    } catch (const Exception& E) {
        // The message must quote the unreadable figure 'abc' so the bad row can be found.
        EXPECT_NE(E.Message.find("'abc'"), AnsiString::npos) << E.Message;
    }
    EXPECT_EQ(settings.size(), 1u); // employee 7's, read before
}

TEST_F(SettingsTest, AllRecipientsAtOnceReadAsEachOnItsOwn) {
    // Employee 2 has two settings for the id (the first counts) and two
    // logons (two entries); 3's setting has neither sources nor values;
    // settings of another id stay out.
    Db.Exec("insert into ALERT_SETTING (AlertSettingNbr, AlertId, EmpNbr, EmailFrequency, Priority,"
            " Source) values (5, 12, 2, 3, 1, 7), (6, 12, 1, 1, 2, 11), (7, 12, 2, 4, 0, 8),"
            " (8, 12, 3, 5, 3, 10), (9, 13, 1, 1, 1, 7);"
            "insert into ALERT_USER_DEFAULTS (EmpNbr) values (1), (2), (3);"
            "insert into USER_LOGON (USERID, DORN_USER, DORN_ALERTS) values (1, 1, 1), (2, 2, 1),"
            " (3, 3, 1), (4, 2, 1);"
            "insert into ALERT_SETTING_SOURCE values (6, NULL, 4, NULL), (5, 30, NULL, NULL),"
            " (7, 31, NULL, NULL), (5, NULL, NULL, 2), (9, 1, NULL, NULL), (6, NULL, 3, NULL);"
            "insert into ALERT_VALUE (AlertValueNbr, AlertSettingNbr) values (100, 6), (101, 5),"
            " (102, 6), (103, 9);"
            "insert into ALERT_SUB_VALUE (AlertValueNbr, Sequence, IntValue, RealValue, "
            "StringValue) values (102, 0, 4, NULL, NULL), (100, 1, NULL, 2.5, NULL),"
            " (100, 0, NULL, NULL, 'a'), (101, 0, 9, NULL, NULL), (103, 0, 1, NULL, NULL);");
    std::vector<AlertSetting> together;
    Dmod->LoadAlertSettings(12, together);
    std::vector<AlertSetting> apart;
    // An independent recipients list is built with the same joins. Comparisons against NULL are
    // not true in SQL, so a NULL halt flag or alerts flag drops the row. Employee 2 gets one row
    // per setting and logon pair, four in all, matching the four entries expected from the joint
    // read.
    Db.Exec("create table RECIPIENTS as select ALS.EmpNbr from ALERT_SETTING ALS left outer join "
            "ALERT_USER_DEFAULTS ALD on ALS.EmpNbr = ALD.EmpNbr left outer join USER_LOGON UL on "
            "ALS.EmpNbr = UL.DORN_USER where ALS.AlertId = 12 AND ALD.HaltAlertGeneration != 1 "
            "AND UL.DORN_ALERTS > 0");
    for (const auto& row : Db.Rows("select EmpNbr from RECIPIENTS")) {
        apart.emplace_back();
        // Each recipient row is reloaded alone by employee; for employee 2, every one of these
        // reads gives setting 5.
        ASSERT_TRUE(Dmod->LoadAlertSetting(12, row[0].AsInteger(), apart.back()));
    }
    ASSERT_EQ(together.size(), apart.size());
    for (std::size_t i = 0; i < apart.size(); ++i) {
        SCOPED_TRACE(i);
        const AlertSetting& a = together[i];
        const AlertSetting& b = apart[i];
        ExpectSameSetting(a, b);
        // Both bounds are checked, so a group or value count mismatch already reported by
        // ExpectSameSetting cannot index past either record.
        for (std::size_t g = 0; g < a.ValueGroups.size() && g < b.ValueGroups.size(); ++g)
            for (std::size_t v = 0; v < a.ValueGroups[g].size() && v < b.ValueGroups[g].size(); ++v)
                EXPECT_EQ(a.ValueGroups[g][v].Value.AsString(),
                          b.ValueGroups[g][v].Value.AsString());
    }
    // Employee 2 always gets the first of its settings, with its sources.
    for (const AlertSetting& setting : together)
        if (setting.EmpNbr == 2) {
            EXPECT_EQ(setting.AlertSettingNbr, 5);
            // Setting 5's source rows are (5, 30) and (5, NULL, NULL, 2), giving 30 then 2;
            // setting 7's source 31 must not appear.
            EXPECT_EQ(setting.SourceIds, (std::vector<std::int32_t>{30, 2}));
        }
}

TEST_F(SettingsTest, ManyRecipientsReadAsTheJoinCountsThem) {
    // Random employees, long enough runs that a recipient's place is
    // searched for as well as stepped to: settings in shuffled employee
    // order (some twice, some without an employee), alerts halted or not
    // (NULL counts as halted), no defaults, zero to two receiving logons.
    std::mt19937 random(12);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Db.Exec("delete from ALERT_SETTING; delete from ALERT_USER_DEFAULTS; delete from "
                "USER_LOGON;");
        std::vector<int> employees;
        for (int emp = 1; emp <= 90; ++emp)
            for (unsigned times = random() % 3; times > 0; --times)
                employees.push_back(emp);
        std::shuffle(employees.begin(), employees.end(), random);
        for (const int emp : employees)
            Db.Exec(Format("insert into ALERT_SETTING (AlertId, EmpNbr) values (12, %s)",
                           random() % 15 == 0 ? AnsiString("NULL") : IntToStr(emp)));
        int logon = 0;
        for (int emp = 1; emp <= 90; ++emp) {
            // Draws 0 and 1 give halt 1 and NULL, both excluding the employee. Draws 2 and 3 give
            // halt 0, and draws 4 and 5 insert no defaults row, which also excludes the employee.
            const unsigned halt = random() % 6;
            if (halt < 4)
                Db.Exec(Format("insert into ALERT_USER_DEFAULTS (EmpNbr, HaltAlertGeneration) "
                               "values (%d, %s)",
                               emp, halt == 0 ? "1" : halt == 1 ? "NULL" : "0"));
            for (unsigned logons = random() % 3; logons > 0; --logons)
                Db.Exec(Format("insert into USER_LOGON (USERID, DORN_USER, DORN_ALERTS) values "
                               "(%d, %d, %d)",
                               ++logon, emp, static_cast<int>(random() % 4)));
        }
        std::vector<int> expected;
        // For each employee, the expectation repeats that employee's first setting number
        // settings-times-logons times, in employee order. For example, two settings starting at 14
        // with two receiving logons give 14 four times.
        for (const auto& row : Db.Rows(
                 "with firsts as (select EmpNbr, min(AlertSettingNbr) First, count(*) N from "
                 "ALERT_SETTING where AlertId = 12 and EmpNbr is not null group by EmpNbr), "
                 "logons as (select DORN_USER EmpNbr, count(*) L from USER_LOGON where "
                 "DORN_ALERTS > 0 group by DORN_USER) select F.First, F.N * L.L from firsts F "
                 "join ALERT_USER_DEFAULTS D on D.EmpNbr = F.EmpNbr and D.HaltAlertGeneration "
                 "!= 1 join logons L on L.EmpNbr = F.EmpNbr order by F.EmpNbr"))
            expected.insert(expected.end(), row[1].AsInteger(), row[0].AsInteger());
        std::vector<AlertSetting> settings;
        Dmod->LoadAlertSettings(12, settings);
        std::vector<int> numbers;
        for (const AlertSetting& setting : settings)
            numbers.push_back(setting.AlertSettingNbr);
        // The comparison is exact, so the read must return settings in employee order with each
        // recipient's repeats side by side.
        EXPECT_EQ(numbers, expected);
        // This guards against a draw that leaves too few recipients to exercise the join.
        EXPECT_GT(expected.size(), 15u);
    }
}

TEST_F(SettingsTest, EveryAlertIdAtOnceReadsAsEachOnItsOwn) {
    // Two ids with sources, values and an employee with two logons; a third
    // whose value row is all NULL is left out (loaded on its own, it raises).
    Db.Exec("insert into ALERT_SETTING (AlertSettingNbr, AlertId, EmpNbr, EmailFrequency, Priority,"
            " Source) values (5, 12, 2, 3, 1, 7), (6, 12, 1, 1, 2, 11), (7, 12, 2, 4, 0, 8),"
            " (8, 13, 3, 5, 3, 10), (9, 13, 1, 1, 1, 7), (10, 15, 1, 1, 1, 10),"
            " (11, NULL, 1, 1, 1, 10);"
            "insert into ALERT_USER_DEFAULTS (EmpNbr) values (1), (2), (3);"
            "insert into USER_LOGON (USERID, DORN_USER, DORN_ALERTS) values (1, 1, 1), (2, 2, 1),"
            " (3, 3, 1), (4, 2, 1);"
            "insert into ALERT_SETTING_SOURCE values (6, NULL, 4, NULL), (5, 30, NULL, NULL),"
            " (9, 1, NULL, NULL), (5, NULL, NULL, 2);"
            "insert into ALERT_VALUE (AlertValueNbr, AlertSettingNbr) values (100, 6), (103, 9),"
            " (104, 10);"
            "insert into ALERT_SUB_VALUE (AlertValueNbr, Sequence, IntValue, RealValue, "
            "StringValue) values (100, 1, NULL, 2.5, NULL), (100, 0, NULL, NULL, 'a'),"
            " (103, 0, 1, NULL, NULL), (104, 0, NULL, NULL, NULL);");
    AlertRecipients recipients;
    // The recipients are read once, first, and the batch read depends on them being loaded
    // already.
    Dmod->LoadAlertRecipients(recipients);
    std::map<std::int32_t, std::vector<AlertSetting>> all;
    Dmod->LoadAllAlertSettings(recipients, all);
    // Only ids 12 and 13 appear: setting 10 of id 15 has an all-NULL value row, and setting 11 has
    // no alert id.
    ASSERT_EQ(all.size(), 2u);
    for (const int alertId : {12, 13}) {
        SCOPED_TRACE(alertId);
        std::vector<AlertSetting> own;
        Dmod->LoadAlertSettings(alertId, own);
        const std::vector<AlertSetting>& together = all.at(alertId);
        // The batch read must give the same number of settings, in the same order, as reading the
        // id alone.
        ASSERT_EQ(together.size(), own.size());
        for (std::size_t i = 0; i < own.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectSameSetting(together[i], own[i]);
        }
    }
    EXPECT_EQ(all.at(12).size(), 5u); // employee 2: two settings times two logons
    std::vector<AlertSetting> failing;
    EXPECT_THROW(Dmod->LoadAlertSettings(15, failing), Exception);
}

TEST_F(SettingsTest, LoadsTheSettingWithItsSourcesInRowOrder)
{
    const int Nbr = AddSetting(12, 40, "259");
    Db.Exec(Format("insert into ALERT_SETTING_SOURCE (AlertSettingNbr, EmpNbr, DeptNbr, InvTypeNbr) values"
                   " (%d, 9, 5, NULL), (%d, NULL, 7, 3), (%d, NULL, NULL, 2),"
                   " (%d, NULL, NULL, NULL), (%d, 1, NULL, NULL)",
                   Nbr, Nbr, Nbr, Nbr, Nbr));
    AlertSetting Setting;
    ASSERT_TRUE(Dmod->LoadAlertSetting(12, 40, Setting));
    EXPECT_EQ(Setting.AlertSettingNbr, Nbr);
    EXPECT_EQ(Setting.AlertId, 12);
    EXPECT_EQ(Setting.EmpNbr, 40);
    EXPECT_EQ(Setting.EmailFrequency, 3); // the low byte of 259
    EXPECT_EQ(Setting.Priority, 2);
    EXPECT_EQ(Setting.Source, 4);
    // The rows give 9 (EmpNbr before DeptNbr), 7 (DeptNbr before InvTypeNbr), 2 and 1, while the
    // all-NULL row is skipped.
    EXPECT_EQ(Setting.SourceIds, (std::vector<std::int32_t>{9, 7, 2, 1}));
    EXPECT_TRUE(Setting.ValueGroups.empty());
}

TEST_F(SettingsTest, AMissingSettingLeavesTheRecordUntouched)
{
    // The only setting belongs to employee 41, so the search for employee 40 on the same alert id
    // finds nothing.
    AddSetting(12, 41);
    AlertSetting Setting;
    Setting.AlertSettingNbr = 77;
    Setting.SourceIds = {5};
    EXPECT_FALSE(Dmod->LoadAlertSetting(12, 40, Setting));
    EXPECT_EQ(Setting.AlertSettingNbr, 77);
    EXPECT_EQ(Setting.SourceIds, std::vector<std::int32_t>{5});
}

TEST_F(SettingsTest, ValueRowsFormGroupsAndTakeTheFirstNonNullColumn)
{
    const int Nbr = AddSetting(30, 40);
    const int First = AddValueRow(Nbr);
    const int Second = AddValueRow(Nbr);
    // Stored out of order: the read orders them by value row and sequence.
    AddSubValue(Second, 2, ", JobStatusNbr", ", 8");
    AddSubValue(First, 1, ", IntValue, RealValue, StringValue", ", 0, 2.5, 'X'");
    AddSubValue(First, 0, ", RealValue, StringValue", ", 1.25, 'Y'");
    AddSubValue(Second, 0, ", StringValue", ", 'ABC'");
    AddSubValue(Second, 1, ", WoStatusNbr", ", 4");
    AlertSetting Setting;
    ASSERT_TRUE(Dmod->LoadAlertSetting(30, 40, Setting));
    ASSERT_EQ(Setting.ValueGroups.size(), 2u);
    struct Expected {
        AlertValueKind Kind;
        const char* Text;
        int Sequence;
    };
    // Row 1 at sequence 0 has no IntValue, so RealValue 1.25 wins over 'Y'. Row 1 at sequence 1
    // has IntValue 0, which wins over 2.5 and 'X'. Row 2 takes text, then WoStatusNbr, then
    // JobStatusNbr by sequence.
    const std::vector<std::vector<Expected>> Groups = {
        {{AlertValueKind::RealValue, "1.25", 0}, {AlertValueKind::IntValue, "0", 1}},
        {{AlertValueKind::StringValue, "ABC", 0},
         {AlertValueKind::WoStatusNbr, "4", 1},
         {AlertValueKind::JobStatusNbr, "8", 2}},
    };
    for (std::size_t G = 0; G < Groups.size(); ++G) {
        ASSERT_EQ(Setting.ValueGroups[G].size(), Groups[G].size()) << G;
        for (std::size_t V = 0; V < Groups[G].size(); ++V) {
            const AlertSettingValue& Got = Setting.ValueGroups[G][V];
            EXPECT_EQ(Got.Kind, Groups[G][V].Kind) << G << "," << V;
            EXPECT_EQ(Got.Value.AsString(), Groups[G][V].Text) << G << "," << V;
            EXPECT_EQ(Got.Sequence, Groups[G][V].Sequence) << G << "," << V;
        }
    }
    EXPECT_EQ(Setting.ValueGroups[1][0].Value.Type(), varString);
    // A stored 0 comes back as the integer zero, not as a missing value passed over for the next
    // column.
    EXPECT_EQ(Setting.ValueGroups[0][1].Value.AsInteger(), 0);
}

TEST_F(SettingsTest, AnAllNullValueRaisesNamingTheSetting)
{
    AddRecipient(40);
    AddRecipient(41);
    AddSetting(30, 40);
    const int Bad = AddSetting(30, 41);
    // Empty column and value lists give a sequence-0 row whose value columns are all NULL.
    AddSubValue(AddValueRow(Bad), 0, "", "");
    AlertSetting Setting;
    try {
        Dmod->LoadAlertSetting(30, 41, Setting);
        FAIL() << "no exception";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message, Format("Null Alert Value encountered (setting: %d)", Bad));
    }
    // The recipients' list keeps the settings loaded before the bad one.
    std::vector<AlertSetting> Result;
    // Employee 40's setting comes back before employee 41's raises, and it stays in Result.
    EXPECT_THROW(Dmod->LoadAlertSettings(30, Result), Exception);
    ASSERT_EQ(Result.size(), 1u);
    EXPECT_EQ(Result[0].EmpNbr, 40);
    // Read for a whole batch, the bad alert id is left out and the others stay.
    AddSetting(31, 40);
    AlertRecipients Recipients;
    Dmod->LoadAlertRecipients(Recipients);
    std::map<std::int32_t, std::vector<AlertSetting>> All;
    Dmod->LoadAllAlertSettings(Recipients, All);
    // Alert 30 is missing from the map entirely, while alert 31, whose single setting reads
    // cleanly, is still present.
    EXPECT_EQ(All.count(30), 0u);
    ASSERT_EQ(All.count(31), 1u);
    EXPECT_EQ(All[31].size(), 1u);
}

TEST_F(SettingsTest, RecipientsAreTheUnhaltedEmployeesWhoseLogonReceivesAlerts)
{
    // Employee 40 ends up with two receiving logons, U40 and X40 (flag 2). Employee 41 is halted,
    // 42 has alerts 0, 43 has no logon, and 44 has no defaults row.
    AddRecipient(40);
    AddRecipient(41, /*Halt*/ 1);
    AddRecipient(42, 0, /*DornAlerts*/ 0);
    Db.Exec("insert into ALERT_USER_DEFAULTS (EmpNbr, HaltAlertGeneration) values (43, 0);"
            "insert into USER_LOGON (USERID, NAME, DORN_USER, DORN_ALERTS) values (44, 'U44', 44, 1);"
            "insert into USER_LOGON (USERID, NAME, DORN_USER, DORN_ALERTS) values (45, 'X40', 40, 2);"
            "insert into ALERT_USER_DEFAULTS (EmpNbr, HaltAlertGeneration) values (46, NULL);"
            "insert into USER_LOGON (USERID, NAME, DORN_USER, DORN_ALERTS) values (46, 'U46', 46, 1)");
    // 47: one logon receives, one does not; 48: the receiving flag is NULL;
    // 49: a halt flag other than 1 does not halt.
    AddRecipient(47);
    AddRecipient(48);
    AddRecipient(49, /*Halt*/ 2);
    Db.Exec("insert into USER_LOGON (USERID, NAME, DORN_USER, DORN_ALERTS) values (147, 'V47', 47, 0);"
            "update USER_LOGON set DORN_ALERTS = NULL where USERID = 48");
    for (int Emp : {40, 41, 42, 43, 44, 46, 47, 48, 49})
        AddSetting(30, Emp);
    AddSetting(31, 40);

    std::vector<AlertSetting> Direct;
    Dmod->LoadAlertSettings(30, Direct);
    AlertRecipients Recipients;
    Dmod->LoadAlertRecipients(Recipients);
    std::vector<AlertSetting> Shared;
    // This overload reads alert 30 using the recipients loaded above instead of looking them up
    // itself.
    Dmod->LoadAlertSettings(30, Recipients, Shared);
    std::map<std::int32_t, std::vector<AlertSetting>> All;
    Dmod->LoadAllAlertSettings(Recipients, All);

    // Employee 40 has two receiving logons, so two settings; 46's NULL halt
    // flag fails the test as any NULL does.
    for (const auto* List : {&Direct, &Shared, &All[30]}) {
        std::multiset<std::int32_t> Employees;
        for (const AlertSetting& S : *List) {
            Employees.insert(S.EmpNbr);
            EXPECT_EQ(S.AlertId, 30);
        }
        // The expected set reflects each rule: 40 twice for its two logons, 47 once for its one
        // receiving logon, 48 dropped for its NULL flag, and 49 kept since halt 2 is not 1.
        EXPECT_EQ(Employees, (std::multiset<std::int32_t>{40, 40, 47, 49}));
    }
    // The single setting of alert 31 belongs to employee 40, whose two receiving logons give two
    // entries.
    ASSERT_EQ(All[31].size(), 2u);
}

TEST_F(SettingsTest, MarkersMoveWhenSettingsAreAddedRemovedOrReplaced)
{
    int Identity0 = 0, Count0 = 0;
    // The markers report an identity and the row count of ALERT_SETTING; the test starts from an
    // empty table.
    Dmod->GetAlertSettingMarkers(Identity0, Count0);
    EXPECT_EQ(Count0, 0);
    const int Nbr = AddSetting(30, 40);
    int Identity1 = 0, Count1 = 0;
    Dmod->GetAlertSettingMarkers(Identity1, Count1);
    EXPECT_EQ(Count1, 1);
    // The identity is one past the newest setting number, so it changes whenever a setting is
    // added.
    EXPECT_EQ(Identity1, Nbr + 1);
    EXPECT_NE(Identity1, Identity0);
    // Replaced: same count, new identity.
    Db.Exec(Format("delete from ALERT_SETTING where AlertSettingNbr = %d", Nbr));
    AddSetting(30, 40);
    int Identity2 = 0, Count2 = 0;
    Dmod->GetAlertSettingMarkers(Identity2, Count2);
    EXPECT_EQ(Count2, 1);
    // Deleting and re-adding keeps the count at 1 but raises the identity, so a count check alone
    // would miss the replacement.
    EXPECT_NE(Identity2, Identity1);
}

} // namespace
