// The scheduler's arithmetic: grid alignment, frequency class, the daily
// window with its look-ahead, and the one daily run per scheduled time.
#include "alert/app/AlertScheduler.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ProgramWindowTest.h"
#include "alert/app/AlertMailer.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/gui/TimerService.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>

#include <memory>
#include <string>
namespace {

const TDateTime Day = EncodeDate(2024, 5, 6);

TDateTime At(int H, int M, int S = 0, int MS = 0) {
    return Day + EncodeTime(H, M, S, MS);
}

struct TickCase {
    const char* Name;
    TDateTime Now;
    unsigned IntervalBefore;
    TDateTime Scheduled;
    unsigned IntervalAfter;
    std::uint8_t RunClass;
    bool Daily;
};

TEST(AlertSchedulerTest, OneTick) {
    const TDateTime Six = EncodeTime(6, 0, 0, 0);
    const TickCase Cases[] = {
        {"on the grid at the full hour", At(10, 0, 0, 300), 300000, Six, 300000, 3, false},
        {"first tick mid-slot aligns", At(10, 2, 30), 60000, Six, 150000, 2, false},
        {"the aligned tick at 10:05", At(10, 5), 150000, Six, 300000, 2, false},
        {"just before a grid point", At(10, 4, 50), 60000, Six, 300000, 2, false},
        {"just after a grid point", At(10, 0, 15), 60000, Six, 300000, 3, false},
        {"offset exactly 20 s aligns", At(10, 0, 20), 60000, Six, 280000, 2, false},
        {"offset exactly 280 s aligns", At(10, 4, 40), 60000, Six, 20000, 2, false},
        {"rounds to the half hour", At(10, 29, 45), 60000, Six, 300000, 4, false},
        {"quarter past", At(10, 15), 300000, Six, 300000, 5, false},
        {"quarter to", At(10, 45), 300000, Six, 300000, 5, false},
        {"off the grid runs plain", At(10, 17, 30), 300000, Six, 300000, 2, false},
        {"look-ahead to 06:03", At(6, 0), 300000, EncodeTime(6, 3, 0, 0), 180100, 3, false},
        {"daily 100 ms after 06:03", At(6, 3, 0, 100), 180100, EncodeTime(6, 3, 0, 0), 119900, 1,
         true},
        {"scheduled on the grid", At(6, 0), 300000, Six, 300000, 1, true},
        {"exactly five minutes late", At(6, 5), 300000, Six, 300000, 1, true},
        {"one millisecond too late", At(6, 5, 0, 1), 300000, Six, 300000, 2, false},
        {"midnight ahead of 23:58", At(23, 58), 300000, EncodeTime(0, 0, 0, 0), 120100, 2, false},
        {"23:58 passed at 00:01", At(0, 1), 300000, EncodeTime(23, 58, 0, 0), 300000, 1, true},
        {"exactly five minutes ahead", At(5, 55), 300000, Six, 300000, 2, false},
    };
    for (const TickCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        AlertScheduler Scheduler;
        const TickDecision D = Scheduler.Tick(C.Now, C.IntervalBefore, C.Scheduled);
        EXPECT_EQ(D.IntervalAfter(C.IntervalBefore), C.IntervalAfter);
        EXPECT_EQ(D.RunClass, C.RunClass);
        EXPECT_EQ(D.DailyRun, C.Daily);
    }
}

// Runs a timer that fires at Start plus its interval, then as each tick sets
// it, until End; gives the moments of the ticks with their decisions.
struct Fired {
    TDateTime At;
    TickDecision Decision;
};

std::vector<Fired> Simulate(TDateTime Start, TDateTime End, unsigned Interval,
                            TDateTime Scheduled) {
    AlertScheduler Scheduler;
    std::vector<Fired> Result;
    TDateTime Now = Start;
    for (;;) {
        Now = Now + Interval / MSecsPerDay;
        if (Now > End) break;
        const TickDecision D = Scheduler.Tick(Now, Interval, Scheduled);
        Interval = D.IntervalAfter(Interval);
        Result.push_back({Now, D});
    }
    return Result;
}

TEST(AlertSchedulerTest, OffGridDailyTimeRunsOnceThenRealigns) {
    const auto Ticks = Simulate(At(5, 50), At(6, 16), 300000, EncodeTime(6, 3, 0, 0));
    std::vector<std::pair<AnsiString, int>> Seen;
    for (const Fired& F : Ticks) {
        Seen.push_back({FormatDateTime("hh:nn:ss.zzz", F.At), F.Decision.RunClass});
    }
    const std::vector<std::pair<AnsiString, int>> Expected = {
        {"05:55:00.000", 2}, {"06:00:00.000", 3}, {"06:03:00.100", 1},
        {"06:05:00.000", 2}, {"06:10:00.000", 2}, {"06:15:00.000", 5}};
    EXPECT_EQ(Seen, Expected);
}

TEST(AlertSchedulerTest, EveryScheduledTimeRunsOnceADay) {
    for (const TDateTime Scheduled :
         {EncodeTime(6, 0, 0, 0), EncodeTime(6, 3, 0, 0), EncodeTime(0, 0, 0, 0),
          EncodeTime(23, 58, 0, 0), EncodeTime(12, 59, 0, 0)}) {
        SCOPED_TRACE(FormatDateTime("hh:nn", Scheduled));
        // Started at an odd moment with the window's first interval.
        const auto Ticks = Simulate(Day + EncodeTime(9, 13, 27, 0), Day + 3.5, 60000, Scheduled);
        std::map<int, int> RunsPerDay;
        for (const Fired& F : Ticks)
            if (F.Decision.DailyRun) {
                ++RunsPerDay[DateTimeToTimeStamp(F.At).Date];
                // The run falls at the scheduled time or up to 100 ms after it.
                const auto Late = -AlertScheduler::MillisecondsToScheduled(F.At, Scheduled);
                EXPECT_GE(Late, 0);
                EXPECT_LE(Late, 100);
            }
        EXPECT_EQ(RunsPerDay.size(), 3u);
        for (const auto& [DayNumber, Runs] : RunsPerDay)
            EXPECT_EQ(Runs, 1) << "day " << DayNumber;
    }
}

} // namespace

namespace {

// The daily run made at 06:00, then the operator moves the run time at
// 06:30 (the window then sets the interval to a minute): the day's run is
// done whatever the new time is, and the next day runs at the new time.
TEST(AlertSchedulerTest, TheDailyRunIsMadeOnceADayWhateverTheTimeIsMovedTo) {
    struct Case {
        const char* Name;
        TDateTime MovedTo;
        const char* NextRun;
    };
    const Case Cases[] = {
        {"later, off the grid", EncodeTime(8, 3, 0, 0), "2024/05/07 08:03:00.100"},
        {"later, on the grid", EncodeTime(8, 0, 0, 0), "2024/05/07 08:00:00.000"},
        {"later, to the next tick", EncodeTime(6, 35, 0, 0), "2024/05/07 06:35:00.000"},
        {"earlier", EncodeTime(5, 0, 0, 0), "2024/05/07 05:00:00.000"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        AlertScheduler Scheduler;
        ASSERT_TRUE(Scheduler.Tick(At(6, 0), 300000, EncodeTime(6, 0, 0, 0)).DailyRun);
        std::vector<AnsiString> Runs;
        bool LookedAheadOnTheDay = false;
        unsigned Interval = 60000;
        for (TDateTime Now = At(6, 30) + Interval / MSecsPerDay; Now < Day + 1.5;
             Now = Now + Interval / MSecsPerDay) {
            const TickDecision D = Scheduler.Tick(Now, Interval, C.MovedTo);
            if (D.DailyRun) Runs.push_back(FormatDateTime("yyyy/mm/dd hh:nn:ss.zzz", Now));
            if (D.LookAheadInterval && Now < Day + 1) LookedAheadOnTheDay = true;
            Interval = D.IntervalAfter(Interval);
        }
        EXPECT_EQ(Runs, std::vector<AnsiString>{C.NextRun});
        EXPECT_FALSE(LookedAheadOnTheDay);
    }
}

} // namespace

// The main window's timer on a fake clock: which ticks run which frequency
// class, when the daily run falls, how the timer keeps to the five-minute
// grid, generation switched off, and the operator's "run now".

namespace {

// Records the class of every batch that came to its e-mail step; a plain
// run (class 2) reports a message sent only when PlainRunsSend.
class ClassRecorder : public IAlertMailer {
public:
    ClassRecorder(std::vector<int>& Classes, bool PlainRunsSend)
        : FClasses(Classes), FPlainRunsSend(PlainRunsSend) {}
    bool SendAlertEmails(std::uint8_t RunClass) override {
        FClasses.push_back(RunClass);
        return FPlainRunsSend || RunClass != 2;
    }
    void TestConnection() override {}

private:
    std::vector<int>& FClasses;
    bool FPlainRunsSend;
};

TDateTime TimeAt(int Hour, int Minute, int Second, int Ms = 0) {
    return EncodeDate(2026, 3, 4) + EncodeTime(Hour, Minute, Second, Ms);
}

// The day the demo's dates were written for, at a time of the test's choice.
TDateTime DemoDayAt(int Hour, int Minute, int Second = 0) {
    return static_cast<double>(static_cast<int>(SystemClock().Now())) +
           EncodeTime(Hour, Minute, Second, 0);
}

class SchedulerTicks : public ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (!DemoShop) Exec("DELETE FROM ALERT_TRANSACTION;");
    }

    // A fresh database holding the demo shop as it comes, its transactions
    // waiting; its plain runs report nothing sent.
    void RestartOnTheDemoShop() {
        TearDown();
        Window = nullptr;
        DemoShop = true;
        SetUp();
    }

    // The window shown at Shown with the daily run at Hour:Minute (24-hour).
    void Open(TDateTime Shown, int Hour, int Minute) {
        const int amPm = Hour >= 12 ? 1 : 0;
        int hour12 = Hour % 12;
        if (hour12 == 0) hour12 = 12;
        Exec("UPDATE DORNWICK_OPTIONS SET AlertsProcessHour = " + std::to_string(hour12) +
             ", AlertsProcessMin = " + std::to_string(Minute) +
             ", AlertsProcessAmPm = " + std::to_string(amPm) + ";");
        Clock.SetNow(Shown);
        CreateShopDataModules(Owner);
        Window = new TMainFormWindow(Owner);
        Window->SetMailer(std::make_unique<ClassRecorder>(Classes, !DemoShop));
        Window->Show();
    }

    // Runs the timer until Moment; returns the classes of the batches run.
    std::vector<int> RunUntil(TDateTime Moment) {
        Classes.clear();
        const std::int64_t ms = static_cast<std::int64_t>(
            std::llround((Moment - Clock.Now()) * 86400000.0));
        Timers.Advance(ms);
        return Classes;
    }

    std::string Scalar(const std::string& Sql) const {
        sqlite3* db = nullptr;
        sqlite3_open(DbFile.string().c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, Sql.c_str(), -1, &st, nullptr);
        std::string value;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return value;
    }
    int Count(const std::string& Table) const {
        return std::stoi(Scalar("SELECT count(*) FROM " + Table));
    }
    std::string Counters() const { return Window->memoResults->Lines()->Strings(0).c_str(); }
    std::vector<int> Codes() const {
        std::vector<int> codes;
        const std::string text =
            Scalar("SELECT group_concat(SendEmail) FROM (SELECT SendEmail FROM ALERT_HISTORY "
                   "WHERE SendEmail <> 0 ORDER BY SendEmail)");
        for (char ch : text)
            if (ch != ',') codes.push_back(ch - '0');
        return codes;
    }

    ManualClock Clock;
    FakeTimerService Timers{&Clock};
    ScopedClock UseClock{Clock};
    ScopedTimerService UseTimers{Timers};
    std::vector<int> Classes;
    bool DemoShop = false;
};

TEST_F(SchedulerTicks, TickClassesAndGridAlignment) {
    struct Case {
        const char* Name;
        TDateTime Shown;
        int Hour, Minute; // the daily run
        TDateTime Until;
        std::vector<int> Classes;
        unsigned IntervalAfter;
    };
    const std::vector<Case> cases = {
        // First tick 10:00:00.3: within 20 s of the grid, minute 0.
        {"on the hour", TimeAt(9, 59, 0, 300), 6, 0, TimeAt(10, 0, 1), {3}, 300000},
        // First tick 10:02:30 aligns (plain), the next at 10:05 is a quarter.
        {"aligning", TimeAt(10, 1, 30), 6, 0, TimeAt(10, 2, 31), {2}, 150000},
        {"aligned quarter", TimeAt(10, 1, 30), 6, 0, TimeAt(10, 5, 1), {2, 2}, 300000},
        {"quarter past", TimeAt(10, 1, 30), 6, 0, TimeAt(10, 15, 1), {2, 2, 2, 5}, 300000},
        {"half and hour", TimeAt(10, 26, 0), 6, 0, TimeAt(11, 0, 1),
         {2, 4, 2, 2, 5, 2, 2, 3}, 300000},
        // 10:04:50: 10 s before a grid point, the rounded minute is 5.
        {"just before the grid", TimeAt(10, 3, 50), 6, 0, TimeAt(10, 4, 51), {2}, 300000},
        // Daily at 06:03: the 06:00 tick looks ahead, 06:03:00.1 is the
        // daily run, 06:05 realigned and not a second daily run.
        {"daily off the grid", TimeAt(5, 59, 0), 6, 3, TimeAt(6, 5, 1), {3, 1, 2}, 300000},
        // Daily at midnight: a tick at 23:58 looks two minutes ahead.
        {"daily at midnight", TimeAt(23, 57, 0), 0, 0, TimeAt(23, 58, 1), {2}, 120100},
        // A tick exactly five minutes after the daily time is its run.
        {"five minutes late", TimeAt(6, 4, 0), 6, 0, TimeAt(6, 5, 1), {1}, 300000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(c.Shown, c.Hour, c.Minute);
        EXPECT_EQ(RunUntil(c.Until), c.Classes);
        EXPECT_EQ(Window->TimerAutoRun->Interval(), c.IntervalAfter);
        delete Window;
        Window = nullptr;
        Owner->DestroyComponents();
    }
}

// While the confirmation is open the timer goes on ticking; the manual
// batch follows once it is answered.
TEST_F(SchedulerTicks, TicksWhileTheConfirmationIsOpen) {
    Open(TimeAt(10, 0, 30), 6, 0);
    TMessageBoxRecorder boxes;
    boxes.Answers = {IDYES};
    boxes.WhileOpen = [this](const TMessageBoxRequest&) { Timers.Advance(61000); };
    Window->btnRun->Click();
    EXPECT_EQ(Classes, (std::vector<int>{2, 1}));
    EXPECT_TRUE(Window->TimerAutoRun->Enabled());
    EXPECT_EQ(Timers.Count(), 1);
}

// A manual batch that fails tells the operator in a box and leaves the
// timer running.
TEST_F(SchedulerTicks, FailedRunNowIsShownAndTheTimerRuns) {
    Open(TimeAt(10, 0, 30), 6, 0);
    Exec("ALTER TABLE ALERT_HISTORY RENAME TO HISTORY_AWAY;");
    TMessageBoxRecorder boxes;
    boxes.Answers = {IDYES};
    try {
        Window->btnRun->Click();
    } catch (const Exception& E) {
        boxes.Boxes.push_back({E.Message, "", 0});
    }
    ASSERT_GE(boxes.Boxes.size(), 2u);
    bool named = false;
    for (const auto& box : boxes.Boxes)
        if (std::string(box.Text.c_str()).find("ALERT_HISTORY") != std::string::npos) named = true;
    EXPECT_TRUE(named);
    EXPECT_TRUE(Window->TimerAutoRun->Enabled());
    EXPECT_EQ(Timers.Count(), 1);
    Exec("ALTER TABLE HISTORY_AWAY RENAME TO ALERT_HISTORY;");
}

// On the demo shop: the first tick aligns to the grid and brings the daily
// run within reach, the daily run is made once and the ticks after it keep
// to the grid; only runs that sent a message are counted. Neither moving the
// time later on the same day runs it again, and the next day's run still
// comes.
TEST_F(SchedulerTicks, TicksAlignToTheGridAndMakeTheDailyRunOnce) {
    RestartOnTheDemoShop();
    TMessageBoxRecorder boxes;
    Open(DemoDayAt(5, 58, 30), 6, 0); // the first tick a minute later
    Timers.Advance(60000);             // 05:59:30: aligning, and 30 s before the run time
    EXPECT_EQ(Window->TimerAutoRun->Interval(), 30100u);
    EXPECT_EQ(Count("ALERT_TRANSACTION"), 0);
    const int eventAlerts = Count("ALERT_HISTORY");
    EXPECT_GT(eventAlerts, 0);
    EXPECT_EQ(Classes, std::vector<int>{2});

    Timers.Advance(30100); // 06:00:00.100: the daily run
    EXPECT_EQ(Classes, (std::vector<int>{2, 1}));
    EXPECT_GT(Count("ALERT_HISTORY"), eventAlerts);
    EXPECT_EQ(Window->TimerAutoRun->Interval(), 300000u);

    Timers.Advance(15 * 60000); // 06:05, 06:10 plain, 06:15 quarter-hourly
    EXPECT_EQ(Classes, (std::vector<int>{2, 1, 2, 2, 5}));
    EXPECT_EQ(Counters(),
              Format("Generated alerts: %d, Emailed alerts: 2", Count("ALERT_HISTORY")).c_str());
    EXPECT_TRUE(boxes.Boxes.empty());

    Exec("UPDATE DORNWICK_OPTIONS SET AlertsProcessHour = 7;");
    const std::vector<int> moved = RunUntil(DemoDayAt(7, 10, 1));
    EXPECT_EQ(std::count(moved.begin(), moved.end(), 1), 0);
    const std::vector<int> day = RunUntil(DemoDayAt(7, 10, 1) + 1.0);
    EXPECT_EQ(std::count(day.begin(), day.end(), 1), 1);
}

// Moved later by the operator on a day whose run is made, the time neither
// runs again nor pulls the timer off the grid (the new time brings one tick
// within a minute first), and nothing more is written;
// "Run Daily Alerts Now" still runs it on purpose.
TEST_F(SchedulerTicks, MovingTheRunTimeLaterOnTheDayOfTheRunDoesNotRunItAgain) {
    struct Case {
        const char* Name;
        TDateTime Shown;
        int Hour, Minute; // the daily run
        TDateTime MovedAt;
        int NewHour, NewMinute;
        std::vector<int> ClassesBefore;
        TDateTime Until;
        std::vector<int> ClassesAfter;
    };
    const Case cases[] = {
        {"on the grid", DemoDayAt(5, 58, 30), 6, 0, DemoDayAt(6, 1, 0), 6, 12, {2, 1},
         DemoDayAt(6, 31, 0), {2, 2, 2, 5, 2, 2, 4}},
        {"off the grid", DemoDayAt(5, 59, 0), 6, 3, DemoDayAt(6, 4, 0), 6, 8, {3, 1},
         DemoDayAt(6, 20, 1), {2, 2, 5, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RestartOnTheDemoShop();
        Open(c.Shown, c.Hour, c.Minute);
        ASSERT_EQ(RunUntil(c.MovedAt), c.ClassesBefore);
        const int dailyAlerts = Count("ALERT_HISTORY");

        Window->dtpTargetTime->SetTime(EncodeTime(c.NewHour, c.NewMinute, 0, 0));
        Window->dtpTargetTime->OnChange(Window->dtpTargetTime);
        EXPECT_EQ(RunUntil(c.Until), c.ClassesAfter);
        EXPECT_EQ(Window->TimerAutoRun->Interval(), 300000u);
        EXPECT_EQ(Count("ALERT_HISTORY"), dailyAlerts);

        TMessageBoxRecorder boxes;
        boxes.Answers = {IDYES};
        Window->btnRun->Click();
        ASSERT_FALSE(Classes.empty());
        EXPECT_EQ(Classes.back(), 1);
    }
}

// Switched off (by the shop product, say): the tick shows "Off", zeroes the
// counters and leaves the transactions, whether a tick or the operator's
// "run now" raised them; switched on again, the next tick runs and takes
// the waiting transaction.
TEST_F(SchedulerTicks, GenerationOffStopsTheTickAndZeroesTheCounters) {
    struct Case {
        const char* Name;
        bool DemoShop; // else one alert setting and transaction of the test's own
        const char* Transaction;
        std::int64_t OffFor; // ms of ticks while off
    };
    const Case cases[] = {
        {"raised by a tick", false,
         "INSERT INTO ALERT_TRANSACTION (AlertNbr, TransType, EventTimeStamp, "
         "EmpNbrGeneratedTrans, Tag1, Arg1, Tag2, Arg2) VALUES (29, 1, "
         "'2026/03/04 09:00:00', 2, 'JobId', '24-900', 'JobDescr', 'Gone');",
         (18 * 60 + 59) * 1000},
        {"raised by run now", true,
         "INSERT INTO ALERT_TRANSACTION (AlertNbr, EventTimeStamp) VALUES (27, '2024/05/06');",
         60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.DemoShop) {
            RestartOnTheDemoShop();
            Open(DemoDayAt(5, 58, 30), 6, 0);
            TMessageBoxRecorder boxes;
            boxes.Answers = {IDYES};
            Window->btnRun->Click();
            ASSERT_GT(Window->GeneratedCount(), 0);
        } else {
            Exec("INSERT INTO ALERT_SETTING (AlertId, EmpNbr, EmailFrequency, Priority, Source) "
                 "VALUES (29, 1, 3, 1, 10);");
            Exec(c.Transaction);
            Open(TimeAt(10, 0, 0), 6, 0);
            RunUntil(TimeAt(10, 1, 1));
            ASSERT_EQ(Window->GeneratedCount(), 1);
            ASSERT_EQ(Window->EmailedCount(), 1);
        }
        Exec("UPDATE DORNWICK_OPTIONS SET AlertsGenInd = 0;");
        Exec(c.Transaction);
        // The off ticks keep the timer's interval as it is.
        if (!c.DemoShop) Window->TimerAutoRun->SetInterval(60000);
        Classes.clear();
        Timers.Advance(c.OffFor);
        EXPECT_TRUE(Classes.empty());
        EXPECT_EQ(Window->GeneratedCount(), 0);
        EXPECT_EQ(Window->EmailedCount(), 0);
        EXPECT_EQ(Window->lblOnOff->Caption(), "Off");
        EXPECT_EQ(Counters(), "Generated alerts: 0, Emailed alerts: 0");
        EXPECT_EQ(Window->TimerAutoRun->Interval(), 60000u);
        EXPECT_EQ(Count("ALERT_TRANSACTION"), 1);
        if (c.DemoShop) continue;

        Exec("UPDATE DORNWICK_OPTIONS SET AlertsGenInd = 1;");
        Classes.clear();
        Timers.Advance(60000);
        EXPECT_FALSE(Classes.empty());
        EXPECT_EQ(Window->lblOnOff->Caption(), "On");
        EXPECT_EQ(Count("ALERT_TRANSACTION"), 0);
    }
}

// "Run Daily Alerts Now": asked first; No does nothing, Yes runs a daily
// batch that takes the waiting transactions and the date-driven alerts,
// clears the codes it sends, and leaves the timer running. The day's
// scheduled run still comes after a manual one.
TEST_F(SchedulerTicks, RunDailyAlertsNowAskedAndAnsweredYes) {
    RestartOnTheDemoShop();
    Open(DemoDayAt(5, 58, 30), 6, 0);
    TMessageBoxRecorder boxes;
    boxes.Answers = {IDNO};
    Window->btnRun->Click();
    EXPECT_TRUE(Classes.empty());
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Check the daily alerts batch ahead of scheduled run time?");
    EXPECT_EQ(boxes.Boxes[0].Caption, "Confirm");
    EXPECT_EQ(boxes.Boxes[0].Flags, MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2 | MB_TOPMOST);
    EXPECT_EQ(Count("ALERT_HISTORY"), 0);

    boxes.Answers = {IDYES};
    Window->btnRun->Click();
    EXPECT_EQ(boxes.Boxes.size(), 2u);
    EXPECT_EQ(Classes, std::vector<int>{1});
    const int written = Count("ALERT_HISTORY");
    // The demo's event alerts and its date-driven ones.
    EXPECT_GT(written, 8);
    EXPECT_EQ(Count("ALERT_TRANSACTION"), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM ALERT_HISTORY WHERE SendEmail IN (1, 3, 4, 5)"), "0");
    EXPECT_EQ(Counters(), Format("Generated alerts: %d, Emailed alerts: 1", written).c_str());
    EXPECT_TRUE(Window->TimerAutoRun->Enabled());
    EXPECT_EQ(Timers.Count(), 1);

    Exec("UPDATE DORNWICK_OPTIONS SET AlertsProcessHour = 11;");
    const std::vector<int> later = RunUntil(DemoDayAt(11, 0, 1));
    EXPECT_EQ(std::count(later.begin(), later.end(), 1), 1);
}

// A daily time just before midnight: its run is made once, not again on the
// first ticks of the next day, and the next day's comes at its time.
TEST_F(SchedulerTicks, DailyRunJustBeforeMidnight) {
    Open(TimeAt(23, 54, 0), 23, 58);
    const std::vector<int> night = RunUntil(TimeAt(0, 10, 1) + 1.0);
    EXPECT_EQ(std::count(night.begin(), night.end(), 1), 1);
    const std::vector<int> nextDay = RunUntil(TimeAt(0, 10, 1) + 2.0);
    EXPECT_EQ(std::count(nextDay.begin(), nextDay.end(), 1), 1);
}

// A tick whose options cannot be read says so in the log (no box waits on
// an unattended machine) and the timer goes on; the next tick runs once
// the options are back.
TEST_F(SchedulerTicks, FailedTickIsRetried) {
    Open(TimeAt(10, 0, 30), 6, 0);
    TMessageBoxRecorder boxes;
    Exec("ALTER TABLE DORNWICK_OPTIONS RENAME TO OPTIONS_AWAY;");
    EXPECT_TRUE(RunUntil(TimeAt(10, 1, 31)).empty());
    EXPECT_TRUE(boxes.Boxes.empty());
    const TStrings& log = *Window->memoResults->Lines();
    EXPECT_NE(std::string(log.Strings(log.Count() - 1).c_str()).find("DORNWICK_OPTIONS"),
              std::string::npos);
    EXPECT_TRUE(Window->TimerAutoRun->Enabled());
    Exec("ALTER TABLE OPTIONS_AWAY RENAME TO DORNWICK_OPTIONS;");
    EXPECT_EQ(RunUntil(TimeAt(10, 2, 31)), std::vector<int>{2});
}

// The codes a batch clears, by its class, whatever the e-mail step did.
TEST_F(SchedulerTicks, BatchClearsTheCodesOfItsClass) {
    struct Case {
        int Class;
        std::vector<int> Left; // the codes still due afterwards, of 1, 3, 4, 5
    };
    Open(TimeAt(10, 0, 30), 6, 0);
    for (const Case& c : {Case{1, {}}, Case{2, {1, 3, 4, 5}}, Case{3, {1}}, Case{4, {1, 3}},
                          Case{5, {1, 3, 4}}}) {
        SCOPED_TRACE(c.Class);
        Exec("DELETE FROM ALERT_HISTORY; DELETE FROM ALERT_USER_DEFAULTS;");
        for (int code : {1, 3, 4, 5})
            Exec("INSERT INTO ALERT_HISTORY (AlertNbr, AlertRecipientNbr, DateGenerated, "
                 "Priority, Descr, SendEmail) VALUES (33, 1, '2026/03/04', 1, 'x', " +
                 std::to_string(code) + ");");
        Window->RunAlertBatch(static_cast<std::uint8_t>(c.Class), false);
        EXPECT_EQ(Codes(), c.Left);
    }
}

// A transaction that cannot be processed stays in its table and is named in
// the log; the batch goes on with the next one, and the timer keeps running.
TEST_F(SchedulerTicks, FailingTransactionIsReportedAndTheBatchGoesOn) {
    // Somebody asked for alert id 28, which the program does not know.
    Exec("INSERT INTO ALERT_SETTING (AlertId, EmpNbr, EmailFrequency, Priority, Source) "
         "VALUES (28, 1, 3, 1, 10);");
    Exec("INSERT INTO ALERT_TRANSACTION (AlertNbr, TransType, EventTimeStamp, "
         "EmpNbrGeneratedTrans, JobNbr, Tag1, Arg1, Tag2, Arg2) VALUES "
         "(28, 1, '2026/03/04 09:00:00', 2, 1, NULL, NULL, NULL, NULL), "
         "(27, 1, '2026/03/04 09:00:00', 2, 1, 'OldStatus', 'Open', 'NewStatus', "
         "'In Production');");
    Open(TimeAt(10, 0, 30), 6, 0);
    TMessageBoxRecorder boxes;
    RunUntil(TimeAt(10, 5, 1));
    EXPECT_TRUE(boxes.Boxes.empty());
    EXPECT_EQ(Window->GeneratedCount(), 1);
    EXPECT_EQ(Scalar("SELECT group_concat(AlertNbr) FROM ALERT_TRANSACTION"), "28");
    bool named = false;
    for (int i = 0; i < Window->memoResults->Lines()->Count(); ++i)
        if (std::string(Window->memoResults->Lines()->Strings(i).c_str())
                .find("An invalid Alert Id ('28') was encountered.") != std::string::npos)
            named = true;
    EXPECT_TRUE(named);
    EXPECT_TRUE(Window->TimerAutoRun->Enabled());
    EXPECT_EQ(Window->memoResults->Lines()->Strings(0),
              "Generated alerts: 1, Emailed alerts: 2");
}

// Settings changed between two batches are read again: a deleted one makes
// no more alerts, one put in its place under a new identity (the count as
// before) makes them for its own employee.
TEST_F(SchedulerTicks, ChangedSettingsAreReloaded) {
    Open(TimeAt(10, 0, 30), 6, 0);
    const auto setting = [this](int Employee) {
        Exec("INSERT INTO ALERT_SETTING (AlertId, EmpNbr, EmailFrequency, Priority, Source) "
             "VALUES (29, " + std::to_string(Employee) + ", 3, 1, 10);");
    };
    const auto batch = [this] {
        Exec("INSERT INTO ALERT_TRANSACTION (AlertNbr, TransType, EventTimeStamp, "
             "EmpNbrGeneratedTrans, Tag1, Arg1, Tag2, Arg2) VALUES (29, 1, "
             "'2026/03/04 09:00:00', 2, 'JobId', '24-900', 'JobDescr', 'Gone');");
        Window->RunAlertBatch(2, false);
        const std::string recipients = Scalar(
            "SELECT group_concat(AlertRecipientNbr) FROM ALERT_HISTORY WHERE AlertNbr = 29");
        Exec("DELETE FROM ALERT_HISTORY WHERE AlertNbr = 29;");
        return recipients;
    };
    setting(1);
    EXPECT_EQ(batch(), "1");
    Exec("DELETE FROM ALERT_SETTING WHERE AlertId = 29;");
    EXPECT_EQ(batch(), "");
    setting(1);
    EXPECT_EQ(batch(), "1");
    Exec("DELETE FROM ALERT_SETTING WHERE AlertId = 29;");
    setting(3);
    EXPECT_EQ(batch(), "3");
}

// Each tick reloads the options into the run-time picker and the SMTP
// controls, unless the operator has SMTP edits not yet saved.
TEST_F(SchedulerTicks, TickRefreshesControlsUnlessEditsArePending) {
    Open(TimeAt(10, 0, 30), 6, 0);
    Exec("UPDATE DORNWICK_OPTIONS SET SMTPserver = 'mail.example.com', AlertsProcessHour = 7;");
    RunUntil(TimeAt(10, 1, 31));
    EXPECT_EQ(Window->eSMTPServer->Text(), "mail.example.com");
    EXPECT_NEAR(Window->dtpTargetTime->Time(), EncodeTime(7, 0, 0, 0), 1e-6);
    EXPECT_FALSE(Window->btSaveSMTPSettings->Enabled());

    Window->eSMTPServer->SetText("typed.example.com");
    EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled());
    Exec("UPDATE DORNWICK_OPTIONS SET SMTPserver = 'other.example.com';");
    RunUntil(TimeAt(10, 5, 1));
    EXPECT_EQ(Window->eSMTPServer->Text(), "typed.example.com");
    EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled());
}

} // namespace
