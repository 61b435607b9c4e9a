/*
 * Checks date and time text in both directions. FormatDateTime and the ToStr functions turn a
 * day-count value into text through pattern tokens and the shared format settings. The StrTo
 * functions read text back using the short date order, the separators, the century window and the
 * AM/PM strings. The fixture pins the clock so that a missing year and the two-digit window always
 * have one answer. It also resets the shared settings around each test, because several tests
 * change them.
 */
#include "platform/rtl/DateTimeFormat.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

namespace {

// Every case runs on the default English settings with the clock standing
// at 2024-06-15 10:00, so a missing year and the two-digit window are fixed.
class DateTimeText : public testing::Test {
protected:
    // A clock at 2024-06-15 makes 2024 the current year, so a date without a year reads as 2024
    // and window 50 spans 1974 to 2073.
    DateTimeText()
        : FixedClock(EncodeDate(2024, 6, 15) + EncodeTime(10, 0, 0, 0)), Guard(FixedClock) {
        ResetFormatSettings();
    }
    // The settings are reset again on exit, so separators or names a test changed cannot reach the
    // next test.
    ~DateTimeText() override { ResetFormatSettings(); }

    // FixedClock is declared before Guard, and members are built in declaration order. Guard is
    // handed FixedClock, so swapping the two declarations would give it a clock not yet built.
    ManualClock FixedClock;
    ScopedClock Guard;
};

// Tuesday afternoon, and a Monday just after midnight.
const double Afternoon = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
// Hour 0 shows as 12 AM on the 12-hour clock, and 5 ms shows the three-digit padding of
// milliseconds, 005.
const double AfterMidnight = EncodeDate(2024, 11, 25) + EncodeTime(0, 7, 9, 5);

struct FormatCase {
    const char* Format;
    double Value;
    const char* Expected;
};

TEST_F(DateTimeText, FormatDateTimeTokens) {
    // Repeating a letter picks a wider form. ddddd gives the short date and dddddd the long date.
    // c, or an empty pattern, gives the short date plus the long time, and c drops the time when
    // the value has no fraction. Upper and lower case read alike.
    const FormatCase cases[] = {
        {"d", Afternoon, "5"},
        {"dd", Afternoon, "05"},
        {"ddd", Afternoon, "Tue"},
        {"dddd", Afternoon, "Tuesday"},
        {"ddddd", Afternoon, "3/5/2024"},
        {"dddddd", Afternoon, "Tuesday, March 05, 2024"},
        {"m", Afternoon, "3"},
        {"mm", Afternoon, "03"},
        {"mmm", Afternoon, "Mar"},
        {"mmmm", Afternoon, "March"},
        {"MMMMM", Afternoon, "March"},
        {"y", Afternoon, "24"},
        {"yy", Afternoon, "24"},
        {"yyy", Afternoon, "2024"},
        {"yyyy", Afternoon, "2024"},
        {"YYYYY", Afternoon, "2024"},
        {"yy", EncodeDate(2005, 1, 1), "05"},
        {"yyyy", EncodeDate(33, 1, 1), "0033"},
        {"h", Afternoon, "14"},
        {"hh", Afternoon, "14"},
        {"hhh", Afternoon, "14"},
        {"h", AfterMidnight, "0"},
        {"hh", AfterMidnight, "00"},
        {"n", Afternoon, "7"},
        {"nn", Afternoon, "07"},
        {"nnn", Afternoon, "07"},
        {"s", Afternoon, "9"},
        {"ss", Afternoon, "09"},
        {"z", Afternoon, "45"},
        {"zz", Afternoon, "45"},
        {"zzz", Afternoon, "045"},
        {"zzzz", AfterMidnight, "005"},
        {"t", Afternoon, "2:07 PM"},
        {"tt", Afternoon, "2:07:09 PM"},
        {"c", Afternoon, "3/5/2024 2:07:09 PM"},
        {"", Afternoon, "3/5/2024 2:07:09 PM"},
        {"c", AfterMidnight, "11/25/2024 12:07:09 AM"},
        {"c", EncodeDate(2024, 11, 25), "11/25/2024"},
        {"aaa", Afternoon, "Tue"},
        {"aaaa", Afternoon, "Tuesday"},
        {"AAAA", AfterMidnight, "Monday"},
    };
    // Every row is checked even after one fails. The message quotes the pattern, because the
    // expected text alone rarely shows which row it was.
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.Format, c.Value), c.Expected) << '"' << c.Format << '"';
}

// Every number a pattern shows, one digit or padded to two or more, over
// each minute of a day and each day of a leap year, against plain printf.
TEST_F(DateTimeText, FormatDateTimeNumbersOverEveryMinuteAndDay) {
    char Expected[64];
    // Seconds are set equal to the minute and milliseconds to sixteen times it, so one pass
    // reaches every width. N = 59 gives 59 s and 944 ms, and N = 6 gives 96 ms, printed as 096
    // under zzz.
    for (int Minute = 0; Minute < 24 * 60; ++Minute) {
        const int H = Minute / 60, N = Minute % 60;
        const double T = EncodeDate(2024, 3, 5) + EncodeTime(H, N, N, N * 16);
        // The 12-hour column maps both 0 and 12 to 12: H = 0 gives 12 am and H = 13 gives 1 pm.
        // The marker is lower case because the pattern writes am/pm that way.
        std::snprintf(Expected, sizeof Expected, "%d:%d %02d:%02d %d %02d %03d %d %s", H, N, H, N,
                      N, N, N * 16, H % 12 == 0 ? 12 : H % 12, H < 12 ? "am" : "pm");
        // ASSERT stops the loop at the first wrong minute, so one bug gives one failure instead of
        // hundreds, and the minute is printed to locate it.
        ASSERT_EQ(FormatDateTime("h:n hh:nn s ss zzz", T) + " " + FormatDateTime("h am/pm", T),
                  Expected)
            << Minute;
    }
    for (int Day = 0; Day < 366; ++Day) {
        Word Y = 0, M = 0, D = 0;
        // Day 0 is 2000-01-01 and day 365 is 2000-12-31, a leap year, so 29 February and every
        // month boundary are formatted once.
        const double T = EncodeDate(1999, 12, 31) + 1 + Day;
        DecodeDate(T, Y, M, D);
        // Y % 100 is the yy column: 2000 gives 00, which checks the padding of a year ending in
        // zeros.
        std::snprintf(Expected, sizeof Expected, "%d/%d %02d/%02d %02d %04d", D, M, D, M, Y % 100,
                      Y);
        ASSERT_EQ(FormatDateTime("d/m dd/mm yy yyyy", T), Expected) << Day;
    }
}

TEST_F(DateTimeText, FormatDateTimeMinutesMarkersAndLiterals) {
    const double noon = EncodeDate(2024, 3, 5) + EncodeTime(12, 0, 0, 0);
    // In hhxmm, the x is copied as it stands but still breaks the hour-to-minute link, giving
    // 14x03. A marker keeps its case as written, so Am/pM prints pM. A lone aa, a #, a [ and UTF-8
    // bytes all pass through as text.
    const FormatCase cases[] = {
        // m right after an hour is the minute, also across separators and
        // quoted text, but not after another letter.
        {"h:mm", Afternoon, "14:07"},
        {"hh:m", Afternoon, "14:7"},
        {"hh'x'mm", Afternoon, "14x07"},
        {"hhxmm", Afternoon, "14x03"},
        {"mm hh", Afternoon, "03 14"},
        {"hh:mm:ss mm", Afternoon, "14:07:09 03"},
        // The marker keeps the case the pattern writes it in.
        {"h:nn am/pm", Afternoon, "2:07 pm"},
        {"h:nn AM/PM", Afternoon, "2:07 PM"},
        {"h:nn Am/pM", Afternoon, "2:07 pM"},
        {"h:nn am/pm", AfterMidnight, "12:07 am"},
        {"h a/p", Afternoon, "2 p"},
        {"h A/P", AfterMidnight, "12 A"},
        {"h a/p", noon, "12 p"},
        {"hh:nn ampm", Afternoon, "02:07 PM"},
        {"hh:nn AMPM", AfterMidnight, "12:07 AM"},
        // A marker only turns on the 12-hour clock for hours before it, up
        // to the next hour, or after it; not from inside quotes.
        {"h:nn h:nn am/pm", Afternoon, "14:07 2:07 pm"},
        {"am/pm hh", Afternoon, "pm 02"},
        {"hh 'am/pm'", Afternoon, "14 am/pm"},
        {"hh \"ampm\"", Afternoon, "14 ampm"},
        {"aa", Afternoon, "aa"},
        // Literals and separators.
        {"yyyy/mm/dd hh:nn:ss'.000'", Afternoon, "2024/03/05 14:07:09.000"},
        {"mm/dd/yy h:nnam/pm", Afternoon, "03/05/24 2:07pm"},
        {"ddd mmm d h:nnam/pm", Afternoon, "Tue Mar 5 2:07pm"},
        {"yymmdd", Afternoon, "240305"},
        {"'dd' dd \"mm\" mm", Afternoon, "dd 05 mm 03"},
        {"\"it's\" d", Afternoon, "it's 5"},
        {"'unterminated d", Afternoon, "unterminated d"},
        {"[d] #q", Afternoon, "[5] #q"},
        {"d\xC3\xA9", Afternoon, "5\xC3\xA9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.Format, c.Value), c.Expected) << '"' << c.Format << '"';
}

TEST_F(DateTimeText, FormatDateTimeFollowsTheSettings) {
    // FormatSettings returns the shared settings by reference, so these writes reach
    // FormatDateTime directly and the fixture must undo them.
    TFormatSettings& settings = FormatSettings();
    // In a pattern, / prints DateSeparator and : prints TimeSeparator, but both stay literal
    // inside quotes. ampm prints TimePMString exactly as set.
    settings.DateSeparator = '-';
    settings.TimeSeparator = '.';
    settings.TimePMString = "p.m.";
    // Index 2 holds March, so the month-name array is zero-based.
    settings.LongMonthNames[2] = "Maerz";
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss", Afternoon), "2024-03-05 14.07.09");
    EXPECT_EQ(FormatDateTime("'/:' h ampm mmmm", Afternoon), "/: 2 p.m. Maerz");
    // A NUL separator prints nothing, so the parts run together.
    settings.DateSeparator = '\0';
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd", Afternoon), "20240305");

    // Settings that name themselves expand one level and stop.
    settings.ShortDateFormat = "c";
    settings.LongTimeFormat = "hh:nn";
    settings.LongDateFormat = "dddddd";
    // With ShortDateFormat set to c, the expected text has only blanks before the time. dddddd
    // naming itself gives empty text, so neither expansion loops.
    EXPECT_EQ(FormatDateTime("c", Afternoon), "  14.07");
    EXPECT_EQ(FormatDateTime("dddddd", Afternoon), "");
}

TEST_F(DateTimeText, FormatDateTimeBeforeDayZeroAndOutsideTheCalendar) {
    // -1.25 is one day before day zero plus a quarter day. The date is 1899-12-29, and the
    // fraction is read by its size as 6:00, not as 18:00 of an earlier day.
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn ddd", -1.25), "1899/12/29 06:00 Fri");
    // -693593 is the lowest day, 1 January of year 1. In 2958465.999, the 0.999 of a day is
    // 23:58:33 on 31 December 9999.
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd", -693593.0), "0001/01/01");
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", 2958465.999), "9999/12/31 23:58");
    // No day of the calendar, no text: not even the literal parts or the time.
    constexpr double Inf = std::numeric_limits<double>::infinity();
    // 2958465.999999996 rounds to the millisecond as 1 January 10000.
    for (const double Outside : {-693594.0, -700000.0, 2958466.0, 2958465.999999996, 1e300, -1e300,
                                 Inf, -Inf, std::numeric_limits<double>::quiet_NaN()}) {
        // Every outside value, NaN and the infinities included, gives empty text for any pattern,
        // quoted literals too. HasCalendarDate is the check a caller can make first.
        EXPECT_EQ(FormatDateTime("yyyy/mm/dd|mmm|ddd|aaaa", Outside), "") << Outside;
        EXPECT_EQ(FormatDateTime("'at' hh:nn", Outside), "") << Outside;
        EXPECT_EQ(DateTimeToStr(Outside), "") << Outside;
        EXPECT_FALSE(HasCalendarDate(Outside)) << Outside;
    }
    // Both ends of the range count as inside, so the bound is inclusive on each side.
    EXPECT_TRUE(HasCalendarDate(-693593.0));
    EXPECT_TRUE(HasCalendarDate(2958465.999));
}

TEST_F(DateTimeText, DateToStrTimeToStrAndDateTimeToStr) {
    EXPECT_EQ(DateToStr(Afternoon), "3/5/2024");
    EXPECT_EQ(TimeToStr(Afternoon), "2:07:09 PM");
    EXPECT_EQ(DateTimeToStr(Afternoon), "3/5/2024 2:07:09 PM");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), "3/5/2024");

    // The program's own settings, and text that reads back to the same value.
    TFormatSettings& settings = FormatSettings();
    // mm after hh reads as minutes here too, so the long time prints 14:07:09, in 24-hour form
    // since it has no marker.
    settings.ShortDateFormat = "yyyy/mm/dd";
    settings.LongTimeFormat = "hh:mm:ss";
    EXPECT_EQ(DateTimeToStr(Afternoon), "2024/03/05 14:07:09");
    // The values have whole seconds only, because the long time shows no milliseconds and the
    // comparison is exact. The last value lies just above -693594, the first rejected day, so it
    // falls on 1 January of year 1 with its time.
    const double values[] = {EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0),
                             EncodeDate(2024, 3, 5), EncodeDate(1950, 12, 31) + 0.75, -1.25,
                             EncodeDate(1, 1, 1) - EncodeTime(23, 59, 59, 0)};
    for (const double v : values)
        EXPECT_EQ(StrToDateTime(DateTimeToStr(v)), v) << DateTimeToStr(v);
}

// The order of day, month and year comes from the letters in ShortDateFormat, not from how many
// there are. A quoted 'Day' is skipped, blanks around parts and a trailing separator are allowed,
// and a missing year is taken from the clock.
TEST_F(DateTimeText, StrToDateFollowsOrderSeparatorAndCenturyWindow) {
    const struct {
        const char* ShortDateFormat;
        char Separator;
        int Window;
        const char* Text;
        int Year, Month, Day;
    } cases[] = {
        {"M/d/yyyy", '/', 50, "3/5/2024", 2024, 3, 5},
        {"M/d/yyyy", '/', 50, " 3 / 5 / 2024 ", 2024, 3, 5},
        {"M/d/yyyy", '/', 50, "2/29/2024", 2024, 2, 29},
        {"M/d/yyyy", '/', 50, "3/5/2024/", 2024, 3, 5},
        {"M/d/yyyy", '/', 50, "3/5", 2024, 3, 5},
        {"M/d/yyyy", '/', 50, "3/5/0024", 24, 3, 5},
        // Window 50 from 2024: two-digit years run from 1974 to 2073.
        {"M/d/yyyy", '/', 50, "03/05/24", 2024, 3, 5},
        {"M/d/yyyy", '/', 50, "3/5/74", 1974, 3, 5},
        {"M/d/yyyy", '/', 50, "3/5/73", 2073, 3, 5},
        {"M/d/yyyy", '/', 50, "3/5/5", 2005, 3, 5},
        {"M/d/yyyy", '/', 50, "3/5/00", 2000, 3, 5},
        // Window 0: the current century.
        {"M/d/yyyy", '/', 0, "3/5/99", 2099, 3, 5},
        {"M/d/yyyy", '/', 0, "3/5/00", 2000, 3, 5},
        {"M/d/yyyy", '/', 10, "3/5/13", 2113, 3, 5},
        {"M/d/yyyy", '/', 10, "3/5/14", 2014, 3, 5},
        {"M/d/yyyy", '/', 99, "3/5/24", 2024, 3, 5},
        {"M/d/yyyy", '/', 99, "3/5/25", 1925, 3, 5},
        {"dd/mm/yyyy", '/', 50, "05/03/2024", 2024, 3, 5},
        {"dd/mm/yyyy", '/', 50, "05/03", 2024, 3, 5},
        {"yyyy/mm/dd", '/', 50, "2024/03/05", 2024, 3, 5},
        {"yyyy/mm/dd", '/', 50, "24/3/5", 2024, 3, 5},
        {"yyyy/mm/dd", '/', 50, "03/05", 2024, 3, 5},
        {"yyyy/mm/dd", '/', 50, "1899/12/29", 1899, 12, 29},
        {"dd-mm-yyyy", '-', 50, "05-03-2024", 2024, 3, 5},
        {"d.M.yy", '.', 50, "5.3.99", 1999, 3, 5},
        {"'Day' d/M/yy", '/', 50, "5/3/99", 1999, 3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.ShortDateFormat << " window " << c.Window << " \"" << c.Text << '"');
        // Each row gets fresh settings, because it sets only three fields and would otherwise
        // inherit a separator from the row before.
        ResetFormatSettings();
        FormatSettings().ShortDateFormat = c.ShortDateFormat;
        FormatSettings().DateSeparator = c.Separator;
        // The window counts back from the clock year. Window 10 spans 2014 to 2113, so 13 reads as
        // 2113 and 14 as 2014. Window 99 spans 1925 to 2024, and window 0 keeps two-digit years in
        // 2000 to 2099. Four digits, as in 0024, are taken as written.
        FormatSettings().TwoDigitYearCenturyWindow = c.Window;
        EXPECT_EQ(StrToDate(c.Text), EncodeDate(c.Year, c.Month, c.Day));
    }
}

TEST_F(DateTimeText, StrToDateRejectsInvalidTexts) {
    // 1-2-2024 fails on the separator, 1/2/12345 on a five-digit year, and 1/2/2024 10:00 because
    // a trailing time is not part of a date.
    const char* cases[] = {"",          "   ",       "abc",       "2/30/2024",
                           "13/1/2024", "2/29/2023", "0/1/2024",  "1/2/3/4",
                           "1/2/2024x", "1/",        "/1/2024",   "1/2/",
                           "1//2024",   "1-2-2024",  "1/2/12345", "1/2/2024 10:00"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // A failed Try must leave its output as it was, so a stray write would show up as a change
        // from 7.5.
        TDateTime untouched = 7.5;
        EXPECT_FALSE(TryStrToDate(text, untouched));
        EXPECT_EQ(untouched, 7.5);
        EXPECT_EQ(StrToDateDef(text, 7.5), 7.5);
        try {
            StrToDate(text);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "'" + AnsiString(text) + "' is not a valid date");
        }
    }
    EXPECT_EQ(StrToDateDef("3/5/2024", 7.5), EncodeDate(2024, 3, 5));
}

TEST_F(DateTimeText, StrToTimeReadsHoursMinutesSecondsAndMarkers) {
    // The cases expect both the English AM/PM and this setting to be accepted in any case, before
    // or after the time, with or without a blank.
    FormatSettings().TimeAMString = "vorm.";
    const struct {
        const char* Text;
        int Hour, Min, Sec, MSec;
    } cases[] = {
        {"14:07", 14, 7, 0, 0},
        {"14:07:09", 14, 7, 9, 0},
        {" 14 : 07 : 09 ", 14, 7, 9, 0},
        {"14", 14, 0, 0, 0},
        {"0:00", 0, 0, 0, 0},
        {"23:59:59.999", 23, 59, 59, 999},
        {"14:07:09.045", 14, 7, 9, 45},
        {"2:07 PM", 14, 7, 0, 0},
        {"2:07:09 pm", 14, 7, 9, 0},
        {"PM 2:07", 14, 7, 0, 0},
        {"pm2:07", 14, 7, 0, 0},
        {"12:00 AM", 0, 0, 0, 0},
        {"12:30 PM", 12, 30, 0, 0},
        {"9 AM", 9, 0, 0, 0},
        {"9:00 vorm.", 9, 0, 0, 0},
        {"9:00 VORM.", 9, 0, 0, 0},
    };
    // 12 AM is hour 0 and 12 PM is hour 12. The digits after a second point are milliseconds, so
    // 045 gives 45.
    for (const auto& c : cases)
        EXPECT_EQ(StrToTime(c.Text), EncodeTime(c.Hour, c.Min, c.Sec, c.MSec)) << c.Text;

    // Only the configured separator divides the parts, so after it changes a colon is refused.
    FormatSettings().TimeSeparator = '.';
    EXPECT_EQ(StrToTime("14.07"), EncodeTime(14, 7, 0, 0));
    EXPECT_THROW(StrToTime("14:07"), EConvertError);
}

TEST_F(DateTimeText, StrToTimeRejectsInvalidTexts) {
    // These are refused: hour 24, minute or second 60, a marker with hour 0 or above 12, a number
    // too large for an hour, a trailing separator or point with no digits, a bare marker, and
    // trailing text.
    const char* cases[] = {"",      "x",      "24:00",      "13:00 PM", "0:30 AM",
                           "14:60", "14:07:", "14:07 junk", ":30",      "14:07:09.",
                           "14.07", "10000",  "12:00 AMX",  "AM",       "14:07:60"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        TDateTime value;
        EXPECT_FALSE(TryStrToTime(text, value));
        try {
            StrToTime(text);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "'" + AnsiString(text) + "' is not a valid time");
        }
    }
}

TEST_F(DateTimeText, StrToDateTimeTakesADateATimeOrBoth) {
    // A separator is allowed between date and time, as in 3/5/2024/14:07. A time alone is a
    // fraction of day zero, and a date before day zero takes the time as the size of its fraction,
    // giving -1.25.
    const struct {
        const char* Text;
        double Expected;
    } cases[] = {
        {"3/5/2024 14:07:09", EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0)},
        {"3/5/2024 2:07 PM", EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 0, 0)},
        {"3/5/2024/14:07", EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 0, 0)},
        {"3/5/2024", EncodeDate(2024, 3, 5)},
        {"3/5 14:07", EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 0, 0)},
        {"14:07", EncodeTime(14, 7, 0, 0)},
        {"12/29/1899 06:00", -1.25},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToDateTime(c.Text), c.Expected) << c.Text;

    // The whole text is refused when either half fails, and the message quotes all of it.
    const char* invalid[] = {"",
                             "x",
                             "3/5/2024 25:00",
                             "3/5/2024 14:07 junk",
                             "2/30/2024 10:00",
                             "3/5/2024 14:07:09.1.2"};
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        TDateTime value;
        EXPECT_FALSE(TryStrToDateTime(text, value));
        try {
            StrToDateTime(text);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "'" + AnsiString(text) + "' is not a valid date and time");
        }
    }
}

} // namespace
