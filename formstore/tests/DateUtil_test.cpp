/*
 * Checks the formstore date routines: calendar shifts by days, months, years and time units, the
 * distances between dates, parsing date texts against a format with the two-digit-year window, the
 * default date formats and edit masks, month-name lookup, and long date texts. Two fixtures pin
 * the clock, DateUtilTest on 15 May 2026 10:00 and DateUtilOnClock on 15 June 2026 10:00, so that
 * "today", the current year and the century window give fixed answers. Both fixtures reset the
 * global format settings and set CenturyOffset to 60 before and after each test, because many
 * tests change those globals. Most tests are tables of cases run in a loop, with each case's
 * inputs streamed into the failure message.
 */
#include "formstore/DateUtil.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <cmath>
#include <optional>
#include <vector>

using namespace formstore;

namespace {

// Today is 15 May 2026, 10:00, for every test here.
class DateUtilTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so Today exists before Guard is built from it. The
    // fixed clock reading is 15 May 2026 plus 10:00, which is day 2026-05-15 plus 10/24.
    DateUtilTest() : Today(EncodeDate(2026, 5, 15) + EncodeTime(10, 0, 0, 0)), Guard(Today) {
        // Starts each test from the default settings and a CenturyOffset of 60, whatever an
        // earlier test or other code left in these globals.
        ResetFormatSettings();
        CenturyOffset = 60;
    }
    // Restores the globals after each test, so a changed ShortDateFormat, DateSeparator or
    // CenturyOffset never leaks into the next test.
    ~DateUtilTest() override {
        ResetFormatSettings();
        CenturyOffset = 60;
    }

    // The clock the tests move with SetNow. The tests on "today" and on years without a century
    // show that the date routines read it while Guard lives.
    ManualClock Today;
    // Declared after Today, so it is destroyed first and never outlives the clock it was given.
    ScopedClock Guard;
};

// Shorthand that keeps the case tables readable; it yields the date at midnight with no time part.
TDateTime D(int Y, int M, int Day) {
    return EncodeDate(Y, M, Day);
}

TEST_F(DateUtilTest, CalendarShifts) {
    // All Result values are computed while the array is initialised, before any check runs. A call
    // that throws therefore ends the whole test before any case is reported.
    const struct {
        const char* Name;
        TDateTime Result, Expected;
    } cases[] = {
        {"31 Jan + 1 month", formstore::IncMonth(D(2001, 1, 31), 1), D(2001, 2, 28)},
        {"31 Jan 2000 + 1 month (leap)", formstore::IncMonth(D(2000, 1, 31), 1), D(2000, 2, 29)},
        {"29 Feb 2000 + 1 year", IncYear(D(2000, 2, 29), 1), D(2001, 2, 28)},
        {"15 Jan - 1 month", IncDate(D(2001, 1, 15), 0, -1, 0), D(2000, 12, 15)},
        {"-13 months", IncDate(D(2001, 3, 10), 0, -13, 0), D(2000, 2, 10)},
        {"+14 months", IncDate(D(2001, 11, 30), 0, 14, 0), D(2003, 1, 30)},
        {"days after the months", IncDate(D(2001, 1, 31), 1, 1, 0), D(2001, 3, 1)},
        {"IncDay", IncDay(D(2001, 12, 31), 1), D(2002, 1, 1)},
        {"CutTime", CutTime(D(2001, 1, 1) + 0.75), D(2001, 1, 1)},
        {"IncHour back over midnight", IncHour(D(2001, 1, 2) + 0.5 / 24, -1),
         D(2001, 1, 1) + 23.5 / 24},
        {"IncMinute", IncMinute(D(2001, 1, 1), 90), D(2001, 1, 1) + 1.5 / 24},
        {"IncHour by more than a day", IncHour(D(2001, 1, 1), 49), D(2001, 1, 3) + 1.0 / 24},
        {"IncTime below 0 adds a day once", IncSecond(TDateTime(0.0), -1), 1.0 - 1.0 / SecsPerDay},
        {"IncMSec", IncMSec(D(2001, 1, 1), 500), D(2001, 1, 1) + 500 / MSecsPerDay},
    };
    // A tolerance of 1e-9 day is about 86 microseconds, well below the smallest step tested here,
    // 500 ms.
    for (const auto& c : cases)
        EXPECT_NEAR(c.Result, c.Expected, 1e-9) << c.Name;
}

TEST_F(DateUtilTest, IncDateKeepsTheTimeOfDayAndRefusesYearsOutOfRange) {
    // Noon is the fraction 0.5. A month shift clamps 31 January to 28 February 2001 and keeps the
    // 0.5.
    const TDateTime Noon = D(2001, 1, 31) + 0.5;
    EXPECT_NEAR(IncDate(Noon, 0, 1, 0), D(2001, 2, 28) + 0.5, 1e-9);
    // Adding one year to 9999 gives year 10000, which cannot be encoded, so the shift raises
    // EConvertError rather than returning a value.
    EXPECT_THROW(IncYear(D(9999, 6, 1), 1), EConvertError);
}

// Calendar shifts on both sides of day zero (30 Dec 1899), where the time of
// day counts away from zero; expected values from Python's datetime
// (timedelta for days, month arithmetic clamped to the month's length).
TEST_F(DateUtilTest, IncDateAgreesWithPythonAcrossDayZero) {
    // A wall-clock moment given by parts, so the expected values stay readable on both sides of
    // day zero.
    struct Stamp {
        int Y, M, D, H, Min;
    };
    const struct {
        Stamp From;
        int Days, Months, Years;
        Stamp Expected;
    } cases[] = {
        {{1899, 12, 29, 12, 0}, 0, 1, 0, {1900, 1, 29, 12, 0}},
        {{1899, 12, 29, 18, 0}, 0, 0, 1, {1900, 12, 29, 18, 0}},
        {{1900, 1, 29, 6, 0}, 0, -1, 0, {1899, 12, 29, 6, 0}},
        {{1899, 12, 31, 6, 0}, -2, 0, 0, {1899, 12, 29, 6, 0}},
        {{1899, 12, 30, 0, 0}, -1, 0, 0, {1899, 12, 29, 0, 0}},
        {{1899, 12, 28, 21, 0}, 3, 0, 0, {1899, 12, 31, 21, 0}},
        {{1800, 3, 31, 9, 30}, 0, -1, 0, {1800, 2, 28, 9, 30}},
        {{1899, 11, 30, 12, 0}, 0, 1, 0, {1899, 12, 30, 12, 0}},
        {{2001, 1, 31, 12, 0}, 0, 1, 0, {2001, 2, 28, 12, 0}},
        {{1899, 12, 29, 12, 0}, 0, -13, 0, {1898, 11, 29, 12, 0}},
    };
    for (const auto& c : cases) {
        TDateTime From = D(c.From.Y, c.From.M, c.From.D);
        // The time is set with ReplaceTime rather than added, because below day zero the fraction
        // counts away from zero and a plain sum would land on a different moment.
        ReplaceTime(From, EncodeTime(c.From.H, c.From.Min, 0, 0));
        Word Y, M, Day, H, Min, Sec, MSec;
        // Decoding the result back to parts lets the check compare calendar fields, whatever the
        // sign of the underlying value.
        DecodeDateTime(IncDate(From, c.Days, c.Months, c.Years), Y, M, Day, H, Min, Sec, MSec);
        // Comparing all five fields as one array prints the whole stamp on a mismatch, not just
        // the first field that differs.
        EXPECT_EQ((std::array<int, 5>{Y, M, Day, H, Min}),
                  (std::array<int, 5>{c.Expected.Y, c.Expected.M, c.Expected.D, c.Expected.H,
                                      c.Expected.Min}))
            << c.From.Y << "-" << c.From.M << "-" << c.From.D << " " << c.Days << "d " << c.Months
            << "m " << c.Years << "y";
    }
}

// A day shortfall borrows the length of the month the span starts in, and the result is the same
// whichever date comes first. For 31 Jan to 1 Mar: 1 + 31 - 31 gives 1 day, and 3 - 1 - 1 gives 1
// month. For 20 Dec to 5 Jan: 5 + 31 - 20 gives 16 days. For 10 May 1999 to 12 Mar 2001: 2 days, 3
// - 5 + 12 = 10 months, 1 year.
TEST_F(DateUtilTest, DateDiffBorrowsTheEarlierMonthInEitherOrder) {
    const struct {
        TDateTime A, B;
        Word Days, Months, Years;
    } cases[] = {
        {D(2001, 1, 31), D(2001, 3, 1), 1, 1, 0},   {D(2001, 3, 1), D(2001, 1, 31), 1, 1, 0},
        {D(2000, 12, 20), D(2001, 1, 5), 16, 0, 0}, {D(1999, 5, 10), D(2001, 3, 12), 2, 10, 1},
        {D(2001, 1, 1), D(2001, 1, 1), 0, 0, 0},
    };
    for (const auto& c : cases) {
        Word Days, Months, Years;
        DateDiff(c.A, c.B, Days, Months, Years);
        EXPECT_EQ(Days, c.Days);
        EXPECT_EQ(Months, c.Months);
        EXPECT_EQ(Years, c.Years);
    }
}

// The cases show how the leftover days round to quarter months: 1 day adds 0 (1 Jan to 2 Feb is
// 1.0), 2 days add 0.25, 7 days add 0.5 (2 months 7 days is 2.5), 15 days add 0.75 and 21 days add
// a whole month.
TEST_F(DateUtilTest, MonthsBetweenCountsQuarterMonths) {
    const struct {
        TDateTime A, B;
        double Expected;
    } cases[] = {
        {D(2001, 1, 1), D(2001, 3, 8), 2.5},  {D(2001, 1, 1), D(2001, 2, 2), 1.0},
        {D(2001, 1, 1), D(2001, 1, 3), 0.25}, {D(2001, 1, 1), D(2001, 1, 16), 0.75},
        {D(2001, 1, 1), D(2001, 1, 22), 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(MonthsBetween(c.A, c.B), c.Expected);
}

TEST_F(DateUtilTest, DayCounts) {
    // Both ends count, and only the calendar day matters, so a span within one day is 1.
    EXPECT_EQ(DaysBetween(D(2001, 1, 1), D(2001, 1, 1) + 0.9), 1);
    // When the first date is later than the second, DaysBetween gives 0, never a negative count.
    EXPECT_EQ(DaysBetween(D(2001, 1, 2), D(2001, 1, 1)), 0);
    EXPECT_EQ(DaysBetween(D(2001, 1, 5), D(2001, 1, 1)), 0);
    // DaysInPeriod ignores the order of its ends and counts both. 1 Jan to 31 Dec 2001 is 365.
    EXPECT_EQ(DaysInPeriod(D(2001, 1, 2), D(2001, 1, 1)), 2);
    EXPECT_EQ(DaysInPeriod(D(2001, 1, 1), D(2001, 12, 31)), 365);
    // An end outside the calendar, such as 1e9, yields 0 rather than a huge count.
    EXPECT_EQ(DaysInPeriod(D(2001, 1, 1), 1e9), 0);
    EXPECT_TRUE(ValidDate(D(2001, 1, 1)));
    EXPECT_FALSE(ValidDate(-1e9));
    EXPECT_EQ(DaysPerMonth(2000, 2), 29);
    // 1900 is divisible by 100 but not by 400, so its February has 28 days.
    EXPECT_EQ(DaysPerMonth(1900, 2), 28);
    // A month of 13 is refused with EConvertError rather than clamped.
    EXPECT_THROW(DaysPerMonth(2000, 13), EConvertError);
}

TEST_F(DateUtilTest, MonthsAroundTodayFollowTheClock) {
    // Each of these reads the fixed clock of 15 May 2026: next month is June, previous month is
    // April, and April ends on the 30th.
    EXPECT_EQ(FirstDayOfNextMonth(), D(2026, 6, 1));
    EXPECT_EQ(FirstDayOfPrevMonth(), D(2026, 4, 1));
    EXPECT_EQ(LastDayOfPrevMonth(), D(2026, 4, 30));
    EXPECT_EQ(formstore::CurrentYear(), 2026);

    // Moving the clock into January makes the previous month December of the year before. Moving
    // it into December, further down, makes the next month January of the next year.
    Today.SetNow(D(2027, 1, 10));
    EXPECT_EQ(FirstDayOfPrevMonth(), D(2026, 12, 1));
    EXPECT_EQ(LastDayOfPrevMonth(), D(2026, 12, 31));
    Today.SetNow(D(2026, 12, 10));
    EXPECT_EQ(FirstDayOfNextMonth(), D(2027, 1, 1));
}

TEST_F(DateUtilTest, ParsingByFormat) {
    const struct {
        const char* Format;
        const char* Text;
        TDateTime Expected;
    } cases[] = {
        {"MM/dd/yyyy", "12/31/2001", D(2001, 12, 31)}, // by position
        {"M/d/yyyy", "12/31/2001", D(2001, 12, 31)},   // text too long: free parse
        {"dd/MM/yyyy", "31/12/01", D(2001, 12, 31)},   // 01 widened to 2001
        {"dd/MM/yyyy", "31/12/66", D(1966, 12, 31)},
        {"dd/MM/yyyy", "31/12/65", D(2065, 12, 31)},
        {"M/d", "12/31", D(2026, 12, 31)},
        {"dd-MMM-yyyy", "05-Feb-2001", D(2001, 2, 5)}, // month by name
        {"yyyy/mm/dd", " 2001 / 2 / 3 ", D(2001, 2, 3)},
        {"MM/dd/yyyy", "12/31", D(2026, 12, 31)},     // a blank year is no year
        {"M/d/yyyy", "12/31/2001/", D(2001, 12, 31)}, // one trailing separator
        {"M/d/yyyy", "", NullDate},
    };
    // Each text is checked both with the raising parser and with the Def form. The default 99.5
    // must never appear, because valid texts and the empty text both give their own result.
    for (const auto& c : cases) {
        EXPECT_EQ(StrToDateFmt(c.Format, c.Text), c.Expected) << c.Format << " " << c.Text;
        EXPECT_EQ(StrToDateFmtDef(c.Format, c.Text, 99.5), c.Expected) << c.Format << " " << c.Text;
    }
}

TEST_F(DateUtilTest, TextThatIsNoDateIsRefused) {
    const struct {
        const char* Format;
        const char* Text;
    } cases[] = {
        {"M/d/yyyy", "2/30/2001"},    {"M/d/yyyy", "12/31/2001 x"}, {"M/d/yyyy", "12"},
        {"M/d/yyyy", "12/31/"},       {"M/d/yyyy", "1/2/3/4"},      {"M/d/yyyy", "12345/1/1"},
        {"dd-MMM-yyyy", "05-Xyz-01"}, {"M/d/yyyy", "13/1/2001"},    {"MM/dd/yyyy", "12/31/"},
        {"MM/dd/yyyy", "12/31/    "},
    };
    for (const auto& c : cases) {
        // On failure the Def form returns the default with its time cut off, so 100.75 comes back
        // as 100.0.
        EXPECT_EQ(StrToDateFmtDef(c.Format, c.Text, 100.75), 100.0) << c.Text;
        try {
            StrToDateFmt(c.Format, c.Text);
            ADD_FAILURE() << c.Text << " was taken as a date";
        } catch (const EConvertError& e) {
            // The error message quotes the whole input text, trailing characters included.
            EXPECT_EQ(e.Message, AnsiString("'") + c.Text + "' is not a valid date");
        }
    }
}

TEST_F(DateUtilTest, CenturyWindow) {
    // With an offset of 0, a two-digit year just gets the current century, so 99 becomes 2099.
    CenturyOffset = 0;
    EXPECT_EQ(StrToDateFmt("dd/MM/yy", "01/01/99"), D(2099, 1, 1));
    // An offset of 20 with the clock in 2026 puts the window start at 2006. So 06 gives 2006, and
    // 05, which falls below the start, is moved to the next century, 2105.
    CenturyOffset = 20;
    EXPECT_EQ(StrToDateFmt("dd/MM/yy", "01/01/06"), D(2006, 1, 1));
    EXPECT_EQ(StrToDateFmt("dd/MM/yy", "01/01/05"), D(2105, 1, 1));
    // With the clock in 2099 and an offset of 60, the window starts at 2039: 39 stays 2039 and 38
    // becomes 2138.
    Today.SetNow(D(2099, 6, 1));
    CenturyOffset = 60;
    EXPECT_EQ(StrToDateFmt("dd/MM/yy", "01/01/39"), D(2039, 1, 1));
    EXPECT_EQ(StrToDateFmt("dd/MM/yy", "01/01/38"), D(2138, 1, 1));
}

TEST_F(DateUtilTest, StrToDateDefUsesTheShortDateFormat) {
    // Under the default settings the short date format puts the month first, so 2/3/2001 is 3
    // February.
    EXPECT_EQ(formstore::StrToDateDef("2/3/2001", 0), D(2001, 2, 3));
    FormatSettings().ShortDateFormat = "dd.MM.yyyy";
    FormatSettings().DateSeparator = '.';
    // With the locale format dd.MM.yyyy and separator '.', both zero-padded and single-digit parts
    // parse with the day first.
    EXPECT_EQ(formstore::StrToDateDef("02.03.2001", 0), D(2001, 3, 2));
    EXPECT_EQ(formstore::StrToDateDef("2.3.2001", 0), D(2001, 3, 2));
    // A slash text no longer fits the dotted locale format, so the default comes back with its 0.5
    // time cut off.
    EXPECT_EQ(formstore::StrToDateDef("2/3/2001", D(2000, 1, 1) + 0.5), D(2000, 1, 1));
}

TEST_F(DateUtilTest, AnEraFormatSkipsToTheFirstDigit) {
    // The era skip is triggered by the locale's ShortDateFormat starting with an era, not by the
    // format passed to StrToDateFmt.
    FormatSettings().ShortDateFormat = "gg yyyy/M/d";
    EXPECT_EQ(StrToDateFmt("yyyy/M/d", "AD 2001/2/3"), D(2001, 2, 3));
}

TEST_F(DateUtilTest, DateOrderAndDefaultFormats) {
    // The cases show the order follows the first date letter in the format: a y or e gives year
    // first, an M or m gives month first, and a d or no letter at all gives day first.
    EXPECT_EQ(GetDateOrder("yyyy-mm-dd"), doYMD);
    EXPECT_EQ(GetDateOrder("dd.MM.yy"), doDMY);
    EXPECT_EQ(GetDateOrder("M/d/yyyy"), doMDY);
    EXPECT_EQ(GetDateOrder("ee/MM/dd"), doYMD);
    EXPECT_EQ(GetDateOrder(""), doDMY);

    const struct {
        const char* ShortDate;
        bool Four;
        const char* Format;
        const char* Mask;
    } cases[] = {
        {"M/d/yyyy", true, "MM/DD/YYYY", "!99/99/9999;1;_"},
        {"d/M/yyyy", true, "DD/MM/YYYY", "!99/99/9999;1;_"},
        {"yyyy/M/d", true, "YYYY/MM/DD", "!9999/99/99;1;_"},
        {"M/d/yy", false, "MM/DD/YY", "!99/99/99;1;_"},
        {"d/M/yy", false, "DD/MM/YY", "!99/99/99;1;_"},
        {"yy/M/d", false, "YY/MM/DD", "!99/99/99;1;_"},
    };
    // DefDateFormat and DefDateMask take only the order from the locale's short format. They
    // always write '/' and two-digit day and month fields, and the flag picks a four-digit or
    // two-digit year.
    for (const auto& c : cases) {
        FormatSettings().ShortDateFormat = c.ShortDate;
        EXPECT_EQ(DefDateFormat(c.Four), c.Format) << c.ShortDate;
        // The mask ends with the blank character passed in, here '_'.
        EXPECT_EQ(DefDateMask('_', c.Four), c.Mask) << c.ShortDate;
    }
}

TEST_F(DateUtilTest, MonthFromNameMatchesPrefixesIgnoringCase) {
    // The text is compared over the given length only and without regard to case. A length longer
    // than a month name still finds it.
    EXPECT_EQ(MonthFromName("mar", 3), 3);
    EXPECT_EQ(MonthFromName("JUNE", 4), 6);
    EXPECT_EQ(MonthFromName("Ju", 2), 6); // the first of June and July
    // The fourth letter x does not match March, so nothing is found and 0 is returned.
    EXPECT_EQ(MonthFromName("Marx", 4), 0);
    // An empty text matches no month and yields 0.
    EXPECT_EQ(MonthFromName("", 3), 0);
}

TEST_F(DateUtilTest, LongDateTexts) {
    // The default long format spells out the weekday and month and pads the day to two digits.
    EXPECT_EQ(FormatLongDate(D(2001, 2, 3)), "Saturday, February 03, 2001");
    // The time is added after the date with a 12-hour clock: 0.75 of a day is 18:00, shown as
    // 6:00:00 PM.
    EXPECT_EQ(FormatLongDateTime(D(2001, 2, 3) + 0.75), "Saturday, February 03, 2001 6:00:00 PM");
    EXPECT_EQ(FormatLongDateTime(NullDate), "");
    // A value that is no day of the calendar has no long text, its time included.
    EXPECT_EQ(FormatLongDateTime(D(9999, 12, 31) + 0.5), "Friday, December 31, 9999 12:00:00 PM");
    // Values past the last encodable day, as well as infinities and NaN, must give an empty text
    // rather than throw.
    constexpr double Inf = std::numeric_limits<double>::infinity();
    for (const double Outside : {double(D(9999, 12, 31)) + 1.5, 1e300, Inf, -Inf,
                                 std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(FormatLongDateTime(Outside), "") << Outside;
}

TEST_F(DateUtilTest, ComponentsAndLeapYears) {
    // ExtractDay ignores the time part of the value.
    EXPECT_EQ(ExtractDay(D(2001, 2, 3) + 0.5), 3);
    EXPECT_EQ(ExtractMonth(D(2001, 2, 3)), 2);
    EXPECT_EQ(ExtractYear(D(2001, 2, 3)), 2001);
    EXPECT_TRUE(formstore::IsLeapYear(2000));
    EXPECT_FALSE(formstore::IsLeapYear(1900));
    EXPECT_TRUE(formstore::IsLeapYear(2024));
    EXPECT_FALSE(formstore::IsLeapYear(2023));
}

} // namespace

// Calendar arithmetic, parsing of date texts against a format with the
// century window, default formats and masks, and long date texts, run with
// the clock standing in 2026 and the English format settings.




using namespace formstore;

namespace {

class DateUtilOnClock : public ::testing::Test {
protected:
    // This fixture does its resets in SetUp and TearDown, to the same effect as the constructor
    // and destructor of the fixture above.
    void SetUp() override {
        ResetFormatSettings();
        CenturyOffset = 60;
    }
    void TearDown() override {
        ResetFormatSettings();
        CenturyOffset = 60;
    }
    // The clock stands on 15 June 2026 at 10:00. Clock is declared before Guard, so the default
    // member initialisers build it first.
    ManualClock Clock{EncodeDate(2026, 6, 15) + EncodeTime(10, 0, 0, 0)};
    ScopedClock Guard{Clock};
};

// One parsing case. The expected date is given by its parts, so a year of 0 can mark a text that
// must be refused.
struct ParseCase {
    const char* Format;
    const char* Text;
    int Year, Month, Day; // Year 0: the parse fails
};

} // namespace

TEST_F(DateUtilOnClock, ParsingByPositionThenFreely) {
    const ParseCase Cases[] = {
        {"MM/dd/yyyy", "12/31/2001", 2001, 12, 31},
        {"M/d/yyyy", "12/31/2001", 2001, 12, 31},   // longer than the format: free parse
        {"dd/MM/yyyy", "31/12/01", 2001, 12, 31},   // 01 widened
        {"M/d", "12/31", 2026, 12, 31},             // no year: this year
        {"d/M", "31/12", 2026, 12, 31},             // day first without a year
        {"dd/MM/yyyy", "5/6/2001", 2001, 6, 5},     // order from the format
        {"yyyy/MM/dd", "2001/12/31", 2001, 12, 31},
        {"yyyy-MM-dd", "2001-12-31", 2001, 12, 31}, // by position, any separator
        {"MMM dd yyyy", "Dec 31 2001", 2001, 12, 31},
        {"MM/dd/yyyy", " 1/ 2/2001", 2001, 1, 2},   // spaces are not taken
        {"dd/MM/yy", "01/01/66", 1966, 1, 1},
        {"dd/MM/yy", "01/01/65", 2065, 1, 1},
        {"M/d/yyyy", "2/29/2000", 2000, 2, 29},
        {"M/d/yyyy", "12/31/2001 ", 2001, 12, 31},  // trailing spaces
        {"M/d/yyyy", "12/31/2001/", 2001, 12, 31},  // one trailing separator
        {"M/d/yyyy", "2/30/2001", 0, 0, 0},
        {"M/d/yyyy", "12/31/2001 x", 0, 0, 0},
        {"M/d/yyyy", "2/29/2001", 0, 0, 0},
        {"M/d/yyyy", "12", 0, 0, 0},
        {"M/d/yyyy", "12/", 0, 0, 0},
        {"M/d/yyyy", "12/31/", 0, 0, 0},
        {"M/d/yyyy", "abc", 0, 0, 0},
        {"M/d/yyyy", "13/1/2001", 0, 0, 0},
        {"M/d/yyyy", "1/1/10000", 0, 0, 0},
        {"M/d/yyyy", "1/1/020011", 0, 0, 0},       // at most four digits are read
        {"yyyyyyyyyyyyyyyyyyyyyyyyy", "9999999999999999999999999", 0, 0, 0},
        {"M/d/yyyy", "99999999999/1/2001", 0, 0, 0},
        {"MMM/d/yyyy", "\xff\xfe\xfd/1/2001", 0, 0, 0},
        {"M/d/yyyy", "01/01/0002001", 2001, 1, 1}, // leading zeros do not count
    };
    // The default carries a 0.75 time so the checks can see that the Def form returns only its
    // date part.
    const TDateTime Default = EncodeDate(1999, 9, 9) + 0.75;
    for (const ParseCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Format) + " '" + C.Text + "'");
        // A refused text must raise EConvertError with the quoted message, and the Def form must
        // return the default date without its time.
        if (C.Year == 0) {
            try {
                StrToDateFmt(C.Format, C.Text);
                ADD_FAILURE() << "no error";
            } catch (const EConvertError& E) {
                EXPECT_EQ(E.Message, AnsiString("'") + C.Text + "' is not a valid date");
            }
            // 1999-09-09 plus 0.75 comes back as plain 1999-09-09.
            EXPECT_EQ(StrToDateFmtDef(C.Format, C.Text, Default), EncodeDate(1999, 9, 9));
        } else {
            const TDateTime Expected = EncodeDate(C.Year, C.Month, C.Day);
            EXPECT_EQ(StrToDateFmt(C.Format, C.Text), Expected);
            EXPECT_EQ(StrToDateFmtDef(C.Format, C.Text, Default), Expected);
        }
    }
    // An empty text is no error: it parses to NullDate.
    EXPECT_EQ(StrToDateFmt("M/d/yyyy", ""), NullDate);
}

TEST_F(DateUtilOnClock, StrToDateDefReadsTheLocaleFormat) {
    // The default locale is month-first, so 12/31/2001 parses and 31/12/2001 fails, returning the
    // default 5.5 cut to 5.0.
    EXPECT_EQ(StrToDateDef("12/31/2001", 0), EncodeDate(2001, 12, 31));
    EXPECT_EQ(StrToDateDef("31/12/2001", 5.5), 5.0);
    // An empty text gives NullDate even through the Def form, not the default.
    EXPECT_EQ(StrToDateDef("", 5.5), NullDate);
    FormatSettings().ShortDateFormat = "dd/MM/yyyy";
    // Changing only ShortDateFormat to day-first makes the same text parse.
    EXPECT_EQ(StrToDateDef("31/12/2001", 0), EncodeDate(2001, 12, 31));
    FormatSettings().DateSeparator = '.';
    FormatSettings().ShortDateFormat = "d.M.yyyy";
    EXPECT_EQ(StrToDateDef("31.12.2001", 0), EncodeDate(2001, 12, 31));
    // A format without a year takes the year from the clock, 2026.
    EXPECT_EQ(StrToDateFmtDef("d.M", "31.12", 0), EncodeDate(2026, 12, 31));
    // A locale format that starts with an era skips to the first digit.
    FormatSettings().DateSeparator = '/';
    FormatSettings().ShortDateFormat = "gg yyyy/MM/dd";
    // The letters before the first digit are skipped because the locale format starts with an era.
    EXPECT_EQ(StrToDateFmt("yyyy/MM/dd", "H 2001/12/31"), EncodeDate(2001, 12, 31));
}

TEST_F(DateUtilOnClock, DayCountsAndValidity) {
    const TDateTime D1 = EncodeDate(2001, 5, 1), D2 = EncodeDate(2001, 5, 2);
    // Both ends count: the same day is 1 and two adjacent days are 2, while a reversed pair gives
    // 0.
    EXPECT_EQ(DaysBetween(D1, D1), 1);
    EXPECT_EQ(DaysBetween(D1, D2), 2);
    EXPECT_EQ(DaysBetween(D2, D1), 0);
    EXPECT_EQ(DaysBetween(EncodeDate(2001, 5, 3), D1), 0);
    // Times are ignored, so 0.9 on one day and 0.1 on the next still count as two days.
    EXPECT_EQ(DaysBetween(D1 + 0.9, D2 + 0.1), 2);
    EXPECT_EQ(DaysInPeriod(D1, D2), 2);
    EXPECT_EQ(DaysInPeriod(D2, D1), 2);
    EXPECT_EQ(DaysInPeriod(D1, D1), 1);
    EXPECT_EQ(DaysInPeriod(D1, 1e9), 0);
    EXPECT_TRUE(ValidDate(D1));
    // NullDate counts as a valid date.
    EXPECT_TRUE(ValidDate(NullDate));
    EXPECT_FALSE(ValidDate(1e9));
    EXPECT_FALSE(ValidDate(-1e9));
    // NaN is not a valid date.
    EXPECT_FALSE(ValidDate(std::nan("")));
    EXPECT_EQ(CutTime(D1 + 0.75), D1);
    EXPECT_EQ(ExtractDay(D1), 1);
    EXPECT_EQ(ExtractMonth(D1), 5);
    EXPECT_EQ(ExtractYear(D1), 2001);
    struct {
        int Year, Month, Days;
    } Months[] = {{2000, 2, 29}, {1900, 2, 28}, {2001, 2, 28}, {2004, 2, 29},
                  {2001, 4, 30}, {2001, 12, 31}, {1600, 2, 29}};
    // 1600 and 2000 are leap years because they divide by 400. 1900 is not, and 2004 is by the
    // rule of four.
    for (const auto& M : Months)
        EXPECT_EQ(DaysPerMonth(M.Year, M.Month), M.Days) << M.Year << "-" << M.Month;
    EXPECT_TRUE(formstore::IsLeapYear(2000));
    EXPECT_FALSE(formstore::IsLeapYear(1900));
}

TEST_F(DateUtilOnClock, DateOrderAndMonthNames) {
    struct {
        const char* Format;
        TDateOrder Order;
    } Orders[] = {{"yyyy-mm-dd", doYMD}, {"dd.MM.yy", doDMY}, {"", doDMY},  {"M/d/yyyy", doMDY},
                  {"ggg e/M/d", doYMD},  {"/-.", doDMY},     {"m", doMDY}, {"Y", doYMD}};
    // Each format is checked on its own, and the format text is streamed into the failure message.
    for (const auto& O : Orders)
        EXPECT_EQ(GetDateOrder(O.Format), O.Order) << O.Format;
    struct {
        const char* Text;
        int Len;
        int Month;
    } Names[] = {{"", 3, 0},      {"MAR", 3, 3},  {"Ju", 2, 6},  {"Jul", 3, 7},
                 {"Juxx", 4, 0},  {"march", 10, 3}, {"Dec", 3, 12}, {"xyz", 3, 0}};
    // Per the table: "Ju" with length 2 matches June before July, "Jul" with 3 picks July, and
    // "march" with a length of 10 still finds March.
    for (const auto& N : Names)
        EXPECT_EQ(MonthFromName(N.Text, N.Len), N.Month) << N.Text;
}

TEST_F(DateUtilOnClock, LongDateTexts) {
    // NullDate has no long text.
    EXPECT_EQ(FormatLongDateTime(NullDate), "");
    EXPECT_EQ(FormatLongDate(EncodeDate(2001, 12, 31)), "Monday, December 31, 2001");
    // 14:05:06 is shown as 2:05:06 PM, with minutes and seconds padded to two digits.
    EXPECT_EQ(FormatLongDateTime(EncodeDate(2001, 12, 31) + EncodeTime(14, 5, 6, 0)),
              "Monday, December 31, 2001 2:05:06 PM");
    // A custom long format is honoured, and its trailing spaces do not reach the result.
    FormatSettings().LongDateFormat = "d MMMM yyyy   ";
    EXPECT_EQ(FormatLongDate(EncodeDate(2001, 12, 31)), "31 December 2001");
}

TEST_F(DateUtilOnClock, MonthNamesComeFromTheLocale) {
    // Month names come from the locale's LongMonthNames, indexed from 0, so index 11 is December.
    FormatSettings().LongMonthNames[11] = "Dezember";
    FormatSettings().LongMonthNames[0] = "";
    EXPECT_EQ(MonthFromName("dez", 3), 12);
    // Once December is renamed, the English prefix Dec no longer matches anything.
    EXPECT_EQ(MonthFromName("Dec", 3), 0);
    // A month without a name is skipped, even for a zero-length compare.
    EXPECT_EQ(MonthFromName("x", 0), 2);
    // The parser uses the same locale names for an MMM field.
    EXPECT_EQ(StrToDateFmt("MMM dd yyyy", "Dez 31 2001"), EncodeDate(2001, 12, 31));

    // The first characters are compared, however many bytes each case of a
    // letter takes: "ИЮЛЬ" and "июль" start alike, though their second
    // letters begin with different bytes.
    FormatSettings().LongMonthNames[6] = "\xD0\xB8\xD1\x8E\xD0\xBB\xD1\x8C";
    FormatSettings().LongMonthNames[10] = "\xE2\x84\xAA" "elvin";
    EXPECT_EQ(MonthFromName("\xD0\x98\xD0\xAE\xD0\x9B\xD0\xAC", 3), 7);
    EXPECT_EQ(MonthFromName("\xD0\x98\xD0\xAE\xD0\x9B", 2), 7);
    EXPECT_EQ(MonthFromName("kelvin", 3), 11);
    EXPECT_EQ(MonthFromName("KEL", 3), 11);
}

// Month names of any script are compared and laid over the format by
// characters, a letter of two, three or four bytes counting as one, and a
// letter with its accent written apart too.
TEST_F(DateUtilOnClock, MonthNamesOfEveryScriptCountCharacters) {
    // One script's twelve month names, an upper-case text to look up with its length in
    // characters, and a date text with a lower-case name to parse.
    struct Case {
        const char* Script;
        std::array<const char*, 12> Names;
        const char *Text, *Date;
        int Len, Month;
    };
    const Case cases[] = {
        {"Greek",
         {"Ιανουάριος", "Φεβρουάριος", "Μάρτιος", "Απρίλιος", "Μάιος", "Ιούνιος", "Ιούλιος",
          "Αύγουστος", "Σεπτέμβριος", "Οκτώβριος", "Νοέμβριος", "Δεκέμβριος"},
         "ΜΆΙ", "12-μάι-2026", 3, 5},
        {"accents written apart",
         {"Ιανουάριος", "Φεβρουάριος", "Μάρτιος", "Απρίλιος", "Μάιος", "Ιούνιος", "Ιούλιος",
          "Αύγουστος", "Σεπτέμβριος", "Οκτώβριος", "Νοέμβριος", "Δεκέμβριος"},
         "ΜΑ\u0301Ι", "12-μα\u0301ι-2026", 3, 5},
        {"Hebrew",
         {"ינואר", "פברואר", "מרץ", "אפריל", "מאי", "יוני", "יולי", "אוגוסט", "ספטמבר", "אוקטובר",
          "נובמבר", "דצמבר"},
         "מאי", "12-מאי-2026", 3, 5},
        {"Cyrillic",
         {"январь", "февраль", "март", "апрель", "май", "июнь", "июль", "август", "сентябрь",
          "октябрь", "ноябрь", "декабрь"},
         "МАЙ", "12-май-2026", 3, 5},
        {"Armenian",
         {"հունվար", "փետրվար", "մարտ", "ապրիլ", "մայիս", "հունիս", "հուլիս", "օգոստոս",
          "սեպտեմբեր", "հոկտեմբեր", "նոյեմբեր", "դեկտեմբեր"},
         "ՄԱՅ", "12-մայ-2026", 3, 5},
        {"Georgian",
         {"იანვარი", "თებერვალი", "მარტი", "აპრილი", "მაისი", "ივნისი", "ივლისი", "აგვისტო",
          "სექტემბერი", "ოქტომბერი", "ნოემბერი", "დეკემბერი"},
         "მაი", "12-მაი-2026", 3, 5},
        {"four-byte letters",
         {"𐐨a𐐩", "𐐨b𐐩", "𐐨c𐐩", "𐐨d𐐩", "𐐨e𐐩", "𐐨f𐐩", "𐐨g𐐩", "𐐨h𐐩", "𐐨i𐐩", "𐐨j𐐩",
          "𐐨k𐐩", "𐐨l𐐩"},
         "𐐀E", "12-𐐀E𐐁-2026", 2, 5},
    };
    for (const Case& c : cases) {
        for (std::size_t I = 0; I < 12; ++I)
            FormatSettings().LongMonthNames[I] = c.Names[I];
        // The length counts characters, not bytes. An upper-case prefix must find the month
        // spelled in lower case.
        EXPECT_EQ(MonthFromName(c.Text, static_cast<std::uint8_t>(c.Len)), c.Month) << c.Script;
        // Each full name, with a length of 40 that exceeds it, must find its own month.
        EXPECT_EQ(MonthFromName(c.Names[c.Month - 1], 40), c.Month) << c.Script;
        // The name inside the date text has to be matched by characters too, so that the day and
        // year fields still line up around it.
        EXPECT_EQ(StrToDateFmt("dd-mmm-yyyy", c.Date), EncodeDate(2026, c.Month, 12)) << c.Script;
    }
}

TEST_F(DateUtilOnClock, NoLongDateTextForAValueOutsideTheCalendar) {
    // 1e9, -1e9 and the day after 31 Dec 9999 lie outside the calendar and give an empty text.
    for (double Value : {1e9, -1e9, double(EncodeDate(9999, 12, 31)) + 1.0})
        EXPECT_EQ(FormatLongDate(Value), "") << Value;
    // The first day of year 1 still has a long text, with the year padded to four digits.
    EXPECT_EQ(FormatLongDate(EncodeDate(1, 1, 1)), "Monday, January 01, 0001");
}

TEST_F(DateUtilOnClock, ValuesOutsideTheCalendarDoNotBreakTheArithmetic) {
    // For each out-of-range value, the checks outside the try must hold. The calls inside may
    // either return or raise an Exception, and either outcome passes.
    for (double Bad : {1e9, -1e9, 1e300, -1e300}) {
        SCOPED_TRACE(Bad);
        EXPECT_FALSE(ValidDate(Bad));
        EXPECT_EQ(DaysInPeriod(Bad, 0), 0);
        // A count of days is never negative, even for a nonsense start.
        EXPECT_GE(DaysBetween(Bad, 0), 0);
        (void)CutTime(Bad);
        try {
            Word D = 0, M = 0, Y = 0;
            (void)ExtractDay(Bad);
            DateDiff(Bad, 0, D, M, Y);
            (void)MonthsBetween(0, Bad);
            (void)IncDate(Bad, 1, 1, 1);
        } catch (const Exception&) {
        }
    }
    // A start of -1e300 gives INT_MAX rather than a wrapped or negative count. A start of 1e300,
    // or NaN, gives 0.
    EXPECT_EQ(DaysBetween(-1e300, 0), std::numeric_limits<int>::max());
    EXPECT_EQ(DaysBetween(1e300, 0), 0);
    EXPECT_EQ(DaysBetween(std::nan(""), 0), 0);
}

TEST_F(DateUtilOnClock, ExtremeShiftsRaiseTheEncodingErrorWithoutOverflow) {
    const TDateTime Day = EncodeDate(2001, 5, 2);
    const int Big = std::numeric_limits<int>::max(), Small = std::numeric_limits<int>::min();
    // Shifting by INT_MAX or INT_MIN years or months must be refused with EConvertError, not wrap
    // to a small shift.
    for (int Years : {Big, Small})
        EXPECT_THROW(IncYear(Day, Years), EConvertError) << Years;
    for (int Months : {Big, Small})
        EXPECT_THROW(formstore::IncMonth(Day, Months), EConvertError) << Months;
    EXPECT_THROW(IncDate(Day, 0, Big, Big), EConvertError);
    EXPECT_THROW(IncDate(Day, 0, Small, Small), EConvertError);
    // Time shifts of any size must give finite values and never raise.
    for (int Delta : {Big, Small}) {
        EXPECT_TRUE(std::isfinite(IncHour(Day, Delta)));
        EXPECT_TRUE(std::isfinite(IncMinute(Day, Delta)));
        EXPECT_TRUE(std::isfinite(IncSecond(Day, Delta)));
        EXPECT_TRUE(std::isfinite(IncMSec(Day, Delta)));
        EXPECT_TRUE(std::isfinite(IncTime(Day, Delta, Delta, Delta, Delta)));
    }
    // INT_MAX hours split as 2147483647 = 24 * 89478485 + 7, so the result is Day + 89478485 days
    // + 7/24. The tolerance 1e-6 allows for the precision lost at that size.
    EXPECT_NEAR(IncHour(Day, Big), Day + Big / 24 + (Big % 24) / 24.0, 1e-6);
}

// The date routines against a clock standing on 15 June 2026 and the
// default English format settings.




using namespace formstore;

namespace {

// Same shorthand as D above; it yields the date at midnight.
TDateTime Day(int Y, int M, int D) {
    return EncodeDate(Y, M, D);
}


TEST_F(DateUtilOnClock, CalendarShifts) {
    struct Case {
        const char* Name;
        TDateTime From;
        int Days, Months, Years;
        TDateTime Expected;
    };
    // Noon is half a day, kept through the month shift in the last case.
    const double Noon = 0.5;
    // Months are applied before days: 31 Jan plus one month clamps to 28 Feb, and one more day
    // gives 1 Mar.
    const std::vector<Case> Cases = {
        {"end of January plus a month", Day(2001, 1, 31), 0, 1, 0, Day(2001, 2, 28)},
        {"leap day plus a year", Day(2000, 2, 29), 0, 0, 1, Day(2001, 2, 28)},
        {"back over the year", Day(2001, 1, 15), 0, -1, 0, Day(2000, 12, 15)},
        {"minus thirteen months", Day(2001, 3, 31), 0, -13, 0, Day(2000, 2, 29)},
        {"plus fourteen months", Day(2001, 11, 30), 0, 14, 0, Day(2003, 1, 30)},
        {"days after months", Day(2001, 1, 31), 1, 1, 0, Day(2001, 3, 1)},
        {"time of day kept", Day(2001, 1, 31) + Noon, 0, 1, 0, Day(2001, 2, 28) + Noon},
    };
    for (const Case& C : Cases)
        EXPECT_DOUBLE_EQ(IncDate(C.From, C.Days, C.Months, C.Years), C.Expected) << C.Name;
    EXPECT_DOUBLE_EQ(formstore::IncMonth(Day(2004, 1, 31), 1), Day(2004, 2, 29));
    // Four years back from a leap day lands on another leap day, so no clamping happens.
    EXPECT_DOUBLE_EQ(formstore::IncYear(Day(2004, 2, 29), -4), Day(2000, 2, 29));
    EXPECT_DOUBLE_EQ(formstore::IncDay(Day(2004, 2, 28), 2), Day(2004, 3, 1));
    // December 9999 plus a year cannot be encoded, so the shift throws.
    EXPECT_THROW(formstore::IncYear(Day(9999, 12, 1), 1), EConvertError);
    {
        struct {
            int Y, M, D, Days, Months, Years;
            int EY, EM, ED;
        } Cases[] = {
            {2001, 1, 31, 0, 1, 0, 2001, 2, 28},   {2000, 1, 31, 0, 1, 0, 2000, 2, 29},
            {2000, 2, 29, 0, 0, 1, 2001, 2, 28},   {2001, 1, 15, 0, -1, 0, 2000, 12, 15},
            {2001, 1, 15, 0, -13, 0, 1999, 12, 15}, {2001, 1, 15, 0, 12, 0, 2002, 1, 15},
            {2001, 12, 15, 0, 1, 0, 2002, 1, 15},  {2001, 3, 31, 1, -1, 0, 2001, 3, 1},
            {2001, 1, 15, 0, 25, 0, 2003, 2, 15},  {2001, 1, 1, -1, 0, 0, 2000, 12, 31},
        };
        // Every case carries 13:45 so the checks also prove the time of day survives each calendar
        // shift.
        const TDateTime Time = EncodeTime(13, 45, 0, 0);
        for (const auto& C : Cases) {
            // For 31 Mar 2001 minus one month plus one day, the month step gives 28 Feb and the
            // day step gives 1 Mar.
            const TDateTime Got = IncDate(EncodeDate(C.Y, C.M, C.D) + Time, C.Days, C.Months, C.Years);
            EXPECT_NEAR(Got, EncodeDate(C.EY, C.EM, C.ED) + Time, 1e-9)
                << C.Y << "-" << C.M << "-" << C.D << " by " << C.Days << "d " << C.Months << "m "
                << C.Years << "y";
        }
        EXPECT_EQ(formstore::IncMonth(EncodeDate(2001, 1, 31), 1), EncodeDate(2001, 2, 28));
        EXPECT_EQ(IncYear(EncodeDate(2000, 2, 29), 4), EncodeDate(2004, 2, 29));
        EXPECT_EQ(IncDay(EncodeDate(2001, 2, 28), 1), EncodeDate(2001, 3, 1));
        EXPECT_THROW(IncYear(EncodeDate(9999, 6, 1), 1), EConvertError);
        // One month before 1 Jan of year 1 would be year 0, which is refused.
        EXPECT_THROW(formstore::IncMonth(EncodeDate(1, 1, 1), -1), EConvertError);
    }
}

TEST_F(DateUtilOnClock, CalendarDistances) {
    struct Case {
        TDateTime A, B;
        Word Days, Months, Years;
        double Between;
    };
    const std::vector<Case> Cases = {
        {Day(2001, 1, 31), Day(2001, 3, 1), 1, 1, 0, 1.0},
        {Day(2001, 1, 1), Day(2001, 3, 8), 7, 2, 0, 2.5},
        {Day(2001, 1, 1), Day(2001, 2, 2), 1, 1, 0, 1.0},
        {Day(2001, 1, 1), Day(2001, 1, 3), 2, 0, 0, 0.25},
        {Day(2001, 1, 1), Day(2001, 1, 16), 15, 0, 0, 0.75},
        {Day(2001, 1, 1), Day(2001, 1, 22), 21, 0, 0, 1.0},
        {Day(2000, 12, 31), Day(2001, 1, 1), 1, 0, 0, 0.0},
        {Day(2000, 5, 20), Day(2002, 3, 10), 21, 9, 1, 22.0},
    };
    for (const Case& C : Cases) {
        // Each pair is run in both orders. DateDiff and MonthsBetween must give the same answer
        // either way.
        for (bool Swap : {false, true}) {
            // The outputs start at 99, so an output left unset by DateDiff shows up as a failure.
            Word D = 99, M = 99, Y = 99;
            DateDiff(Swap ? C.B : C.A, Swap ? C.A : C.B, D, M, Y);
            EXPECT_EQ(D, C.Days) << C.A << " " << C.B << " " << Swap;
            EXPECT_EQ(M, C.Months) << C.A << " " << C.B << " " << Swap;
            EXPECT_EQ(Y, C.Years) << C.A << " " << C.B << " " << Swap;
            EXPECT_DOUBLE_EQ(MonthsBetween(Swap ? C.B : C.A, Swap ? C.A : C.B), C.Between)
                << C.A << " " << C.B;
        }
    }
    // The times differ, yet only the calendar days count, both for DaysBetween and for
    // DaysInPeriod.
    const TDateTime D1 = Day(2001, 1, 1) + 0.75, D2 = Day(2001, 1, 2) + 0.25;
    EXPECT_EQ(DaysBetween(D1, D1), 1);
    EXPECT_EQ(DaysBetween(D1, D2), 2);
    EXPECT_EQ(DaysBetween(D2, D1), 0);
    EXPECT_EQ(DaysBetween(Day(2001, 1, 5), Day(2001, 1, 1)), 0);
    EXPECT_EQ(DaysInPeriod(D2, D1), 2);
    EXPECT_EQ(DaysInPeriod(D1, D2), 2);
    EXPECT_EQ(DaysInPeriod(D1, 1e9), 0);
    EXPECT_TRUE(ValidDate(D1));
    EXPECT_FALSE(ValidDate(1e9));
    EXPECT_FALSE(ValidDate(-1e9));
    {
        struct {
            int Y1, M1, D1, Y2, M2, D2;
            Word Years, Months, Days;
            double Between;
        } Cases[] = {
            {2001, 1, 31, 2001, 3, 1, 0, 1, 1, 1.0},
            {2001, 1, 1, 2001, 3, 8, 0, 2, 7, 2.5},
            {2001, 1, 1, 2001, 2, 2, 0, 1, 1, 1.0},
            {2001, 1, 1, 2001, 1, 1, 0, 0, 0, 0.0},
            {2000, 12, 31, 2001, 1, 1, 0, 0, 1, 0.0},
            {2000, 6, 15, 2001, 6, 10, 0, 11, 25, 12.0},
            {2000, 6, 10, 2002, 3, 10, 1, 9, 0, 21.0},
            {2001, 1, 1, 2001, 1, 3, 0, 0, 2, 0.25},
            {2001, 1, 1, 2001, 1, 16, 0, 0, 15, 0.75},
            {2001, 1, 1, 2001, 1, 22, 0, 0, 21, 1.0},
        };
        for (const auto& C : Cases) {
            const TDateTime A = EncodeDate(C.Y1, C.M1, C.D1), B = EncodeDate(C.Y2, C.M2, C.D2);
            for (bool Swap : {false, true}) {
                // For 15 Jun 2000 to 10 Jun 2001: 10 - 15 + 30 (June) gives 25 days, and 6 - 6 - 1
                // + 12 gives 11 months.
                Word Days = 99, Months = 99, Years = 99;
                DateDiff(Swap ? B : A, Swap ? A : B, Days, Months, Years);
                EXPECT_EQ(Years, C.Years) << C.Y1 << "-" << C.M1 << "-" << C.D1 << " swap " << Swap;
                EXPECT_EQ(Months, C.Months) << C.Y1 << "-" << C.M1 << "-" << C.D1 << " swap " << Swap;
                EXPECT_EQ(Days, C.Days) << C.Y1 << "-" << C.M1 << "-" << C.D1 << " swap " << Swap;
                EXPECT_DOUBLE_EQ(MonthsBetween(Swap ? B : A, Swap ? A : B), C.Between);
            }
        }
    }
}

TEST_F(DateUtilOnClock, TimeShifts) {
    const TDateTime HalfPast = EncodeTime(0, 30, 0, 0);
    EXPECT_NEAR(IncHour(Day(2001, 1, 15) + HalfPast, -1), Day(2001, 1, 14) + EncodeTime(23, 30, 0, 0),
                1e-9);
    // From day zero at 00:30, one hour back stays on the same side of zero and gives 1 - 0.5/24,
    // which is 23:30 on day zero rather than a value on the day before.
    EXPECT_NEAR(IncHour(HalfPast, -1), 1 + HalfPast - 1.0 / 24, 1e-9);
    // 25 hours carry into the next day plus one hour.
    EXPECT_NEAR(IncHour(Day(2001, 1, 15), 25), Day(2001, 1, 16) + 1.0 / 24, 1e-9);
    EXPECT_NEAR(IncMinute(Day(2001, 1, 15), 90), Day(2001, 1, 15) + 1.5 / 24, 1e-9);
    // One second back from midnight moves to 23:59:59 of the day before.
    EXPECT_NEAR(IncSecond(Day(2001, 1, 15), -1), Day(2001, 1, 14) + EncodeTime(23, 59, 59, 0), 1e-9);
    // 500 ms is 500/86400000 of a day, so a tighter tolerance of 1e-12 is used.
    EXPECT_NEAR(IncMSec(Day(2001, 1, 15), 500), Day(2001, 1, 15) + 500.0 / 86400000, 1e-12);
    EXPECT_DOUBLE_EQ(CutTime(Day(2001, 1, 15) + 0.9), Day(2001, 1, 15));
    {
        const TDateTime Day = EncodeDate(2001, 5, 2);
        EXPECT_NEAR(IncHour(Day + EncodeTime(0, 30, 0, 0), -1), Day - 1 + EncodeTime(23, 30, 0, 0), 1e-9);
        EXPECT_NEAR(IncHour(EncodeTime(0, 30, 0, 0), -1), EncodeTime(23, 30, 0, 0), 1e-9);
        EXPECT_NEAR(IncHour(Day, 30), Day + 1 + EncodeTime(6, 0, 0, 0), 1e-9);
        EXPECT_NEAR(IncMinute(Day, 90), Day + EncodeTime(1, 30, 0, 0), 1e-9);
        EXPECT_NEAR(IncSecond(Day, 61), Day + EncodeTime(0, 1, 1, 0), 1e-9);
        EXPECT_NEAR(IncMSec(Day, 1500), Day + EncodeTime(0, 0, 1, 500), 1e-9);
        // IncTime with -25 hours moves back one whole day and one more hour.
        EXPECT_NEAR(IncTime(Day, -25, 0, 0, 0), Day - 1 - 1.0 / 24, 1e-9);
    }
}

TEST_F(DateUtilOnClock, TodayComesFromTheClock) {
    // CurrentYear and the month boundaries come from the fixed clock of 15 June 2026.
    EXPECT_EQ(formstore::CurrentYear(), 2026);
    EXPECT_DOUBLE_EQ(FirstDayOfNextMonth(), Day(2026, 7, 1));
    EXPECT_DOUBLE_EQ(FirstDayOfPrevMonth(), Day(2026, 5, 1));
    EXPECT_DOUBLE_EQ(LastDayOfPrevMonth(), Day(2026, 5, 31));
    // Moving the clock to January makes the previous month December 2025.
    Clock.SetNow(Day(2026, 1, 10));
    EXPECT_DOUBLE_EQ(FirstDayOfPrevMonth(), Day(2025, 12, 1));
    EXPECT_DOUBLE_EQ(LastDayOfPrevMonth(), Day(2025, 12, 31));
    Clock.SetNow(Day(2026, 12, 31));
    EXPECT_DOUBLE_EQ(FirstDayOfNextMonth(), Day(2027, 1, 1));
    EXPECT_EQ(ExtractDay(Day(2001, 12, 31) + 0.5), 31);
    EXPECT_EQ(ExtractMonth(Day(2001, 12, 31)), 12);
    EXPECT_EQ(ExtractYear(Day(2001, 12, 31)), 2001);
    EXPECT_TRUE(formstore::IsLeapYear(2000));
    EXPECT_FALSE(formstore::IsLeapYear(1900));
    EXPECT_EQ(formstore::DaysPerMonth(2024, 2), 29);
    EXPECT_EQ(formstore::DaysPerMonth(2023, 2), 28);
    {
        // The time of day on the clock does not change the computed month boundaries.
        Clock.SetNow(EncodeDate(2026, 12, 15) + 0.5);
        EXPECT_EQ(FirstDayOfNextMonth(), EncodeDate(2027, 1, 1));
        EXPECT_EQ(FirstDayOfPrevMonth(), EncodeDate(2026, 11, 1));
        EXPECT_EQ(LastDayOfPrevMonth(), EncodeDate(2026, 11, 30));
        Clock.SetNow(EncodeDate(2024, 1, 31));
        EXPECT_EQ(FirstDayOfPrevMonth(), EncodeDate(2023, 12, 1));
        EXPECT_EQ(LastDayOfPrevMonth(), EncodeDate(2023, 12, 31));
        Clock.SetNow(EncodeDate(2024, 3, 31));
        // The month before March 2024 is a leap February, so its last day is the 29th.
        EXPECT_EQ(LastDayOfPrevMonth(), EncodeDate(2024, 2, 29));
        EXPECT_EQ(formstore::CurrentYear(), 2024);
    }
}

TEST_F(DateUtilOnClock, ParsingAgainstAFormat) {
    struct Case {
        const char* Format;
        const char* Text;
        // No expected value means the text must be refused. The empty text, by contrast, expects
        // NullDate.
        std::optional<TDateTime> Expected;
    };
    const std::vector<Case> Cases = {
        {"MM/dd/yyyy", "12/31/2001", Day(2001, 12, 31)},
        {"M/d/yyyy", "12/31/2001", Day(2001, 12, 31)},
        {"dd/MM/yyyy", "31/12/01", Day(2001, 12, 31)},
        {"dd/MM/yy", "31/12/66", Day(1966, 12, 31)},
        {"dd/MM/yy", "31/12/65", Day(2065, 12, 31)},
        {"M/d", "12/31", Day(2026, 12, 31)},
        {"d/M", "31/12", Day(2026, 12, 31)},
        {"yyyy-MM-dd", "2001-12-31", Day(2001, 12, 31)},
        {"yyyy/M/d", "2001/12/31", Day(2001, 12, 31)},
        {"dd-MMM-yyyy", "31-Dec-2001", Day(2001, 12, 31)},
        {"M/d/yyyy", " 12 / 31 / 2001 ", Day(2001, 12, 31)},
        {"M/d/yyyy", "12/31/2001/", Day(2001, 12, 31)},
        {"M/d/yyyy", "2/30/2001", std::nullopt},
        {"M/d/yyyy", "12/31/2001 x", std::nullopt},
        {"M/d/yyyy", "12/", std::nullopt},
        {"M/d/yyyy", "12/31/", std::nullopt},
        {"M/d/yyyy", "abc", std::nullopt},
        {"M/d/yyyy", "", NullDate},
    };
    // The fallback carries a 0.7 time that the Def form must drop on failure.
    const TDateTime Fallback = Day(1999, 9, 9) + 0.7;
    for (const Case& C : Cases) {
        if (C.Expected) {
            EXPECT_DOUBLE_EQ(StrToDateFmt(C.Format, C.Text), *C.Expected) << C.Format << " " << C.Text;
            EXPECT_DOUBLE_EQ(StrToDateFmtDef(C.Format, C.Text, Fallback), *C.Expected) << C.Text;
        } else {
            EXPECT_THROW(StrToDateFmt(C.Format, C.Text), EConvertError) << C.Format << " " << C.Text;
            EXPECT_DOUBLE_EQ(StrToDateFmtDef(C.Format, C.Text, Fallback), Day(1999, 9, 9)) << C.Text;
        }
    }
    try {
        StrToDateFmt("M/d/yyyy", "12/31/2001 x");
        ADD_FAILURE();
    } catch (const EConvertError& E) {
        // The message quotes the whole text, including the trailing " x" that made it fail.
        EXPECT_EQ(E.Message, "'12/31/2001 x' is not a valid date");
    }
    // The locale's short date format for the Def form.
    EXPECT_DOUBLE_EQ(StrToDateDef("12/31/2001", Fallback), Day(2001, 12, 31));
    // The default locale is month-first, so a day-first text falls back to 1999-09-09.
    EXPECT_DOUBLE_EQ(StrToDateDef("31/12/2001", Fallback), Day(1999, 9, 9));
    FormatSettings().ShortDateFormat = "dd.MM.yyyy";
    FormatSettings().DateSeparator = '.';
    EXPECT_DOUBLE_EQ(StrToDateDef("31.12.2001", Fallback), Day(2001, 12, 31));
    // With the dotted day-first locale and no year, the clock's year 2026 is used.
    EXPECT_DOUBLE_EQ(StrToDateDef("31.12", Fallback), Day(2026, 12, 31));
}

TEST_F(DateUtilOnClock, CenturyWindowFollowsTheOffset) {
    struct Case {
        int Offset;
        const char* Format;
        const char* Text;
        TDateTime Expected;
    };
    const Case Cases[] = {
        {0, "dd/MM/yyyy", "31/12/01", Day(2001, 12, 31)},
        {0, "dd/MM/yyyy", "31/12/99", Day(2099, 12, 31)},
        {60, "dd/MM/yyyy", "31/12/99", Day(1999, 12, 31)},
        {10, "dd/MM/yyyy", "31/12/16", Day(2016, 12, 31)},
        {10, "dd/MM/yyyy", "31/12/15", Day(2115, 12, 31)},
        {0, "dd/MM/yy", "01/01/99", Day(2099, 1, 1)},
        {0, "dd/MM/yy", "01/01/05", Day(2005, 1, 1)},
        {10, "dd/MM/yy", "01/01/16", Day(2016, 1, 1)},
        {10, "dd/MM/yy", "01/01/15", Day(2115, 1, 1)},
        // A year of 100 or more stays as it is.
        {60, "dd/MM/yyyy", "01/01/0150", Day(150, 1, 1)},
    };
    for (const Case& C : Cases) {
        // Each case sets its own offset, and the fixture restores 60 afterwards.
        CenturyOffset = static_cast<std::uint8_t>(C.Offset);
        EXPECT_DOUBLE_EQ(StrToDateFmt(C.Format, C.Text), C.Expected) << C.Offset << " " << C.Format << " " << C.Text;
    }
}

TEST_F(DateUtilOnClock, EraFormatSkipsToTheFirstDigit) {
    // With an era first in the locale format, the leading letters are skipped and the rest parses.
    FormatSettings().ShortDateFormat = "gg yyyy/MM/dd";
    EXPECT_DOUBLE_EQ(StrToDateFmt("yyyy/M/d", "AD 2001/12/31"), Day(2001, 12, 31));
    FormatSettings().ShortDateFormat = "yyyy/MM/dd";
    // Without the era in the locale format, the same text is refused, since the letters are not
    // skipped.
    EXPECT_THROW(StrToDateFmt("yyyy/M/d", "AD 2001/12/31"), EConvertError);
}

TEST_F(DateUtilOnClock, OrdersFormatsAndMasks) {
    struct OrderCase {
        const char* Format;
        TDateOrder Order;
    };
    // Per the cases, "--" has no date letters and falls back to day first.
    for (const OrderCase& C :
         {OrderCase{"yyyy-mm-dd", doYMD}, OrderCase{"dd.MM.yy", doDMY}, OrderCase{"", doDMY},
          OrderCase{"M/d/yyyy", doMDY}, OrderCase{"ee/MM/dd", doYMD}, OrderCase{"--", doDMY}})
        EXPECT_EQ(GetDateOrder(C.Format), C.Order) << C.Format;

    struct MaskCase {
        const char* ShortFormat;
        bool Four;
        const char* Format;
        const char* Mask;
    };
    for (const MaskCase& C : {MaskCase{"M/d/yyyy", true, "MM/DD/YYYY", "!99/99/9999;1;_"},
                              MaskCase{"d.M.yyyy", true, "DD/MM/YYYY", "!99/99/9999;1;_"},
                              MaskCase{"yyyy-M-d", true, "YYYY/MM/DD", "!9999/99/99;1;_"},
                              MaskCase{"M/d/yyyy", false, "MM/DD/YY", "!99/99/99;1;_"},
                              MaskCase{"d.M.yyyy", false, "DD/MM/YY", "!99/99/99;1;_"},
                              MaskCase{"yyyy-M-d", false, "YY/MM/DD", "!99/99/99;1;_"}}) {
        // Only the locale's order matters here: a dotted or dashed locale format still yields a
        // slash format and mask.
        FormatSettings().ShortDateFormat = C.ShortFormat;
        EXPECT_EQ(DefDateFormat(C.Four), C.Format) << C.ShortFormat << " " << C.Four;
        EXPECT_EQ(DefDateMask('_', C.Four), C.Mask) << C.ShortFormat << " " << C.Four;
    }
    // Requesting two-digit formats does not change the global FourDigitYear, which stays true.
    EXPECT_TRUE(FourDigitYear);

    struct MonthCase {
        const char* Text;
        int Len;
        int Month;
    };
    // "JULY" with length 3 compares only "JUL" and finds July, while "Ju" with length 2 stops at
    // June.
    for (const MonthCase& C : {MonthCase{"dec", 3, 12}, MonthCase{"Ju", 2, 6}, MonthCase{"JULY", 3, 7},
                               MonthCase{"", 3, 0}, MonthCase{"xyz", 3, 0}})
        EXPECT_EQ(MonthFromName(C.Text, static_cast<std::uint8_t>(C.Len)), C.Month) << C.Text;
    {
        struct {
            const char* Locale;
            const char* Four;
            const char* Two;
            const char* FourMask;
        } Cases[] = {{"M/d/yyyy", "MM/DD/YYYY", "MM/DD/YY", "!99/99/9999;1;"},
                     {"dd.MM.yy", "DD/MM/YYYY", "DD/MM/YY", "!99/99/9999;1;"},
                     {"yyyy-MM-dd", "YYYY/MM/DD", "YY/MM/DD", "!9999/99/99;1;"}};
        for (const auto& C : Cases) {
            FormatSettings().ShortDateFormat = C.Locale;
            EXPECT_EQ(DefDateFormat(true), C.Four) << C.Locale;
            EXPECT_EQ(DefDateFormat(false), C.Two) << C.Locale;
            // The mask text is the four-digit mask for the locale's order with the blank '_'
            // appended.
            EXPECT_EQ(DefDateMask('_', true), AnsiString(C.FourMask) + "_") << C.Locale;
            // A blank of ' ' ends the mask with a space, and a two-digit year gives the same mask
            // for every order.
            EXPECT_EQ(DefDateMask(' ', false), "!99/99/99;1; ") << C.Locale;
        }
        EXPECT_TRUE(FourDigitYear);
    }
}


} // namespace
