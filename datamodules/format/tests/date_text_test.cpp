/*
 * Checks the date and time text routines of DateText against fixed expected strings, many of them
 * called under regional settings. Each formatting or parsing call is expected to force the shared
 * FormatSettings() to a ':' time separator, "hh:mm:ss" long time and "yyyy/mm/dd" short date. A
 * date separator set by the caller survives the call and shows wherever a display pattern has a
 * slash. Malformed stored text must raise EConvertError quoting the text that was read, and must
 * leave the output as it was.
 */
#include "datamodules/format/DateText.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>

namespace {

class DateTextTest : public ::testing::Test {
protected:
    // The routines under test rewrite the shared FormatSettings(), so they are reset after each
    // test; otherwise one test's forced or regional values would become the next test's starting
    // point.
    void TearDown() override { ResetFormatSettings(); }
    // Settings a workstation might have, which the forcing routines undo.
    static void Regional()
    {
        FormatSettings().TimeSeparator = '.';
        FormatSettings().LongTimeFormat = "h.nn";
        FormatSettings().ShortDateFormat = "d.m.yy";
    }
    // Checked after each call made under Regional(), so a call that skipped the forcing would
    // leave '.' or "d.m.yy" behind and fail here.
    static void ExpectForced()
    {
        EXPECT_EQ(FormatSettings().TimeSeparator, ':');
        EXPECT_EQ(FormatSettings().LongTimeFormat, "hh:mm:ss");
        EXPECT_EQ(FormatSettings().ShortDateFormat, "yyyy/mm/dd");
    }
};

// The milliseconds are always zero, which matches the literal '.000' that pattern 8 prints.
TDateTime At(int y, int mo, int d, int h, int mi, int s) {
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, 0);
}

TEST_F(DateTextTest, EveryCodeHasItsPattern) {
    const TDateTime afternoon = At(2024, 3, 5, 14, 7, 9);
    const TDateTime pastMidnight = At(2026, 12, 8, 0, 5, 3);
    struct Case {
        int Code;
        TDateTime Value;
        const char* Expected;
    };
    // Past-midnight cases for codes 2, 5 and 8 show hour 0 as 12am, 12 AM and 00 on each clock.
    const Case cases[] = {
        {1, afternoon, "2024/03/05"},
        {2, afternoon, "03/05/24 2:07pm"},
        {2, pastMidnight, "12/08/26 12:05am"},
        {3, afternoon, "03/05/24"},
        {4, afternoon, "240305"},
        {5, afternoon, "2:07 PM"},
        {5, pastMidnight, "12:05 AM"},
        {6, afternoon, "Tue Mar 5"},
        {7, afternoon, "03/05/2024"},
        {8, At(2026, 12, 8, 14, 5, 9), "2026/12/08 14:05:09.000"},
        {8, pastMidnight, "2026/12/08 00:05:03.000"},
        {9, afternoon, "Tue Mar 5 2:07pm"},
        {10, afternoon, "05/03/24"},
        {11, afternoon, "Mar 5 2:07pm"},
        {12, afternoon, "Mar 5 2024"},
        {13, afternoon, "05/03/2024"},
        {14, afternoon, "050324"},
        {15, afternoon, "030524"},
        {16, afternoon, "05/03/24 2:07pm"},
        {17, afternoon, "20240305"},
    };
    for (const Case& c : cases) {
        AnsiString text = "unchanged";
        FormatDateByCode(c.Value, text, c.Code);
        EXPECT_EQ(text, c.Expected) << "code " << c.Code;
    }
}

// Codes outside 1 to 17 write nothing, yet the forcing runs before the range check, so the
// settings change even when the output does not.
TEST_F(DateTextTest, UnknownCodeLeavesOutputButStillForcesSettings) {
    FormatSettings().ShortDateFormat = "d.m.yyyy";
    FormatSettings().TimeSeparator = '.';
    for (int code : {0, 18, -1}) {
        AnsiString text = "before";
        FormatDateByCode(At(2024, 3, 5, 14, 7, 9), text, code);
        EXPECT_EQ(text, "before") << "code " << code;
    }
    EXPECT_EQ(FormatSettings().ShortDateFormat, "yyyy/mm/dd");
    EXPECT_EQ(FormatSettings().LongTimeFormat, "hh:mm:ss");
    EXPECT_EQ(FormatSettings().TimeSeparator, ':');
}

TEST_F(DateTextTest, EveryCodeForcesTheSettingsItFormatsUnder) {
    const TDateTime Value = EncodeDate(2026, 12, 8) + EncodeTime(14, 5, 9, 0); // a Tuesday
    // Null at index 0 so Expected[Code] lines up with the 1-based codes; day 8 and month 12
    // differ, so a swapped day and month order would show.
    const char* const Expected[] = {
        nullptr,
        "2026/12/08", "12/08/26 2:05pm", "12/08/26", "261208", "2:05 PM", "Tue Dec 8",
        "12/08/2026", "2026/12/08 14:05:09.000", "Tue Dec 8 2:05pm", "08/12/26",
        "Dec 8 2:05pm", "Dec 8 2026", "08/12/2026", "081226", "120826",
        "08/12/26 2:05pm", "20261208",
    };
    for (int Code = 1; Code <= 17; ++Code) {
        Regional();
        AnsiString Output = "old";
        FormatDateByCode(Value, Output, Code);
        EXPECT_EQ(Output, Expected[Code]) << Code;
        ExpectForced();
    }
    for (int Code : {0, 18, -1}) {
        Regional();
        AnsiString Output = "old";
        FormatDateByCode(Value, Output, Code);
        EXPECT_EQ(Output, "old") << Code;
        ExpectForced();
    }
    // Midnight on the 12-hour clock, and a dash as the date separator.
    AnsiString Output;
    FormatDateByCode(EncodeDate(2026, 12, 8), Output, 2);
    EXPECT_EQ(Output, "12/08/26 12:00am");
    // Set after the loop's last forcing and still honoured by the next call: forcing leaves
    // DateSeparator alone, and the slash in "yyyy/mm/dd" prints it.
    FormatSettings().DateSeparator = '-';
    FormatDateByCode(Value, Output, 1);
    EXPECT_EQ(Output, "2026-12-08");
}

TEST_F(DateTextTest, StoredTextsBecomeTimesAndDatesUnderForcedSettings) {
    struct Case {
        const char* Text;
        const char* Time;
        const char* MonthFirst;
        const char* Full;
    };
    // Minutes are the finest unit shown, so 00:00:59 reads as 12:00 AM; a date-only text is padded
    // with " 00:00:00" and reads as midnight.
    const Case Cases[] = {
        {"2026/12/08", "12:00 AM", "12/08/26", "2026/12/08"},
        {"2026/12/08 14:05:09", "2:05 PM", "12/08/26", "2026/12/08"},
        {"2026/01/31 00:00:59", "12:00 AM", "01/31/26", "2026/01/31"},
        {"2026/01/31 12:30:00", "12:30 PM", "01/31/26", "2026/01/31"},
    };
    for (const Case& C : Cases) {
        Regional();
        AnsiString Output;
        DateTimeTextToTimeText(C.Text, Output);
        EXPECT_EQ(Output, C.Time) << C.Text;
        ExpectForced();
        DateTimeTextToDateText(C.Text, Output, 1);
        EXPECT_EQ(Output, C.MonthFirst) << C.Text;
        DateTimeTextToDateText(C.Text, Output, 0);
        EXPECT_EQ(Output, C.Full) << C.Text;
        Regional();
        TDateTime Date = 0;
        ParseDateText(C.Text, Date);
        // ParseDateText reads only the first ten characters, so even a text carrying 14:05:09
        // parses to midnight of its day.
        EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", Date), AnsiString(C.Full) + " 00:00") << C.Text;
        ExpectForced();
    }
}

TEST_F(DateTextTest, UnreadableTextsRaiseTheConversionErrorNamingThem) {
    AnsiString Output = "old";
    TDateTime Date = 5;
    struct Case {
        std::function<void()> Call;
        const char* Message;
    };
    // The "2026/12/08 1" case traces the padding: at 12 characters it is under 19, so " 00:00:00"
    // is appended to give "2026/12/08 1 00:00:00", and the eight characters from position 12 are
    // "1 00:00:". An empty text pads to only nine characters, so nothing is read from position 12.
    const Case Cases[] = {
        {[&] { DateTimeTextToTimeText("2026/12/08 25:00:00", Output); }, "'25:00:00' is not a valid time"},
        {[&] { DateTimeTextToDateText("2026/13/08", Output, 1); }, "'2026/13/08' is not a valid date"},
        {[&] { ParseDateText("08.12.2026", Date); }, "'08.12.2026' is not a valid date"},
        {[&] { ParseDateText("", Date); }, "'' is not a valid date"},
        {[&] { DateTimeTextToTimeText("", Output); }, "'' is not a valid time"},
        {[&] { DateTimeTextToTimeText("2026/12/08 1", Output); }, "'1 00:00:' is not a valid time"},
        {[&] { DateTimeTextToDateText("", Output, 1); }, "'' is not a valid date"},
    };
    for (const Case& C : Cases) {
        try {
            C.Call();
            ADD_FAILURE() << C.Message;
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message, C.Message);
        }
    }
    // Each throw comes before the output is assigned, so neither output was written.
    EXPECT_EQ(Output, "old");
    EXPECT_EQ(Date, 5);
}

TEST_F(DateTextTest, DisplayDatesUseTheDateSeparatorAndStoredDatesStillRead) {
    FormatSettings().DateSeparator = '-';
    const struct {
        int Code;
        const char* Expected;
    } cases[] = {
        {10, "08-12-26"},
        {8, "2026-12-08 14:05:09.000"},
        {16, "08-12-26 2:05pm"},
        {17, "20261208"},
    };
    for (const auto& c : cases) {
        AnsiString text;
        FormatDateByCode(At(2026, 12, 8, 14, 5, 9), text, c.Code);
        EXPECT_EQ(text, c.Expected) << "code " << c.Code;
    }
    // Stored texts keep their slashes, and are shown with the separator.
    AnsiString shown;
    // The stored slash text still parses under a dash because ParseDateText holds a
    // TSlashDateSeparator while reading; the month-first result is then printed with the dash.
    DateTimeTextToDateText("2026/12/08 14:05:09", shown, 1);
    EXPECT_EQ(shown, "12-08-26");
    TDateTime parsed;
    ParseDateText("2026/12/08", parsed);
    EXPECT_EQ(parsed, EncodeDate(2026, 12, 8));
    DateTimeTextToTimeText("2026/12/08 10:00:00", shown);
    EXPECT_EQ(shown, "10:00 AM");
    // The caller's separator is back in place once the TSlashDateSeparator held inside
    // ParseDateText has gone.
    EXPECT_EQ(FormatSettings().DateSeparator, '-');
}

TEST_F(DateTextTest, TimeTextOfStoredDateTimes) {
    struct Case {
        const char* Stored;
        const char* Expected;
    };
    const Case cases[] = {
        {"2026/12/08", "12:00 AM"},
        {"2026/12/08 14:05:09", "2:05 PM"},
        {"2026/12/08 12:30:00", "12:30 PM"},
    };
    for (const Case& c : cases) {
        AnsiString text;
        DateTimeTextToTimeText(c.Stored, text);
        EXPECT_EQ(text, c.Expected) << c.Stored;
    }
    AnsiString text = "kept";
    // The unreadable hour throws before assignment, so the earlier text stays.
    EXPECT_THROW(DateTimeTextToTimeText("2026/12/08 xx:05:09", text), EConvertError);
    EXPECT_EQ(text, "kept");
}

TEST_F(DateTextTest, DateTextAndParsingOfStoredDates) {
    AnsiString text;
    DateTimeTextToDateText("2026/12/08 14:05:09", text, 1);
    EXPECT_EQ(text, "12/08/26");
    DateTimeTextToDateText("2026/12/08", text, 0);
    EXPECT_EQ(text, "2026/12/08");

    TDateTime parsed;
    ParseDateText("2026/12/08 14:05:09", parsed);
    EXPECT_EQ(parsed, EncodeDate(2026, 12, 8));

    try {
        ParseDateText("2026/13/45", parsed);
        FAIL() << "an impossible date was accepted";
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "'2026/13/45' is not a valid date");
    }
    EXPECT_THROW(DateTimeTextToDateText("not a date", text, 1), EConvertError);
}

// Preference 1 selects conversion 7 (month/day/yy) and any other preference conversion 9
// (day/month/yy); the characters are copied by position, not parsed, so no date is checked.
TEST_F(DateTextTest, DateTextByPreferenceRearrangesStoredDates) {
    struct Case {
        int Preference;
        const char* Stored;
        const char* Expected;
    };
    // An empty stored text clears the output; "2026/1" under conversion 7 copies "1" from position
    // 6, nothing from position 9 and "26" from position 3, giving "1//26".
    const Case cases[] = {
        {1, "2026/12/08", "12/08/26"},
        {2, "2026/12/08", "08/12/26"},
        {0, "2026/12/08 14:05:09", "08/12/26"},
        {1, "", ""},
        {2, "", ""},
        {1, "2026/1", "1//26"}, // a cut-off text reads no further than it goes
    };
    for (const Case& c : cases) {
        FormatSettings().DateSeparator = '-'; // copied characters: always slashes
        AnsiString text = "before";
        DateTextByPreference(c.Preference, c.Stored, text);
        EXPECT_EQ(text, c.Expected) << c.Preference << " " << c.Stored;
    }
    AnsiString text = "before";
    ConvertDateText("2026/12/08", text, 5);
    EXPECT_EQ(text, "before");
    ConvertDateText("2026/12/08", text, 7);
    EXPECT_EQ(text, "12/08/26");
    ConvertDateText("2026/12/08", text, 9);
    EXPECT_EQ(text, "08/12/26");
    // A short text is never read past its end.
    for (const char* shortText : {"2026", "2026/1", ""})
        for (int conversion : {7, 9})
            EXPECT_NO_THROW(ConvertDateText(shortText, text, conversion));
}

// Mode 0 prints the shortest decimal that reads back as the same float, mode 1 truncated hours and
// minutes, mode 2 hours fixed to two decimals; other modes leave the output.
TEST_F(DateTextTest, MinutesInEachMode) {
    struct Case {
        int Mode;
        float Minutes;
        const char* Expected;
    };
    // Worked mode 1 case: 1e10 minutes is 166666666 hours, since 166666666 times 60 is 9999999960,
    // leaving 40 minutes; mode 2 shows 75 minutes as 75/60 = 1.25.
    const Case cases[] = {
        {0, 75, "75"},
        {0, 7.5f, "7.5"},
        {0, 7.3f, "7.3"},
        // Each figure the single keeps is shown, and none it does not.
        {0, 123.456f, "123.456"},
        {0, 99999.99f, "99999.99"},
        {0, 12345678, "12345678"},
        {0, 1e10f, "10000000000"},
        {0, 3.4e38f, "3.4E38"},
        {0, 1e-5f, "1E-5"},
        {0, std::numeric_limits<float>::quiet_NaN(), "NAN"},
        {1, 75, "01:15"},
        {1, 5, "00:05"},
        {1, 6000, "100:00"},
        {1, 59.9f, "00:59"},
        {1, 60, "01:00"},
        {2, 75, "1.25"},
        {2, 0, "0.00"},
        {2, -75, "-1.25"},
        {1, 0, "00:00"},
        {3, 75, "before"},
        {-1, 75, "before"},
        // Minute counts far beyond an int are truncated in a type wide
        // enough for any float, never wrapped.
        {1, 3e9f, "50000000:00"},
        {1, 1e10f, "166666666:40"},
        {1, 3.4e38f, "5666666586907273748462206896656071611:44"},
        // A negative count is shown as its size in hours and minutes behind
        // a minus sign, as mode 2 shows it in hours; a part of a minute
        // truncates to none and takes no sign.
        {1, -5.9f, "-00:05"},
        {1, -75, "-01:15"},
        {1, -60, "-01:00"},
        {1, -59.9f, "-00:59"},
        {1, -6000, "-100:00"},
        {1, -1e12f, "-16666666598:24"},
        {1, -0.5f, "00:00"},
        {1, std::numeric_limits<float>::quiet_NaN(), "NAN"},
        {1, std::numeric_limits<float>::infinity(), "INF"},
        {1, -std::numeric_limits<float>::infinity(), "-INF"},
    };
    for (const Case& c : cases) {
        AnsiString text = "before";
        FormatMinutes(c.Mode, c.Minutes, text);
        EXPECT_EQ(text, c.Expected) << "mode " << c.Mode << " minutes " << c.Minutes;
    }
    // Minutes beyond the range of a whole number, or no number at all,
    // give text rather than undefined arithmetic, in every mode.
    for (float odd : {1e10f, -1e10f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN(), 3e38f})
        for (int mode : {0, 1, 2}) {
            AnsiString text = "before";
            EXPECT_NO_THROW(FormatMinutes(mode, odd, text)) << mode << " " << odd;
            EXPECT_FALSE(text.empty()) << mode << " " << odd;
        }
}

// Any AmPm other than 1 is treated as morning: 12 becomes 0 and other hours pass through, as {2,
// 7, 7} shows.
TEST_F(DateTextTest, TwelveHourClockToTwentyFour) {
    struct Case {
        int AmPm, Hour12, Expected;
    };
    // The afternoon sum is clamped only from above: INT_MAX - 11 exceeds INT_MAX - 12 and becomes
    // INT_MAX, while INT_MIN plus 12 cannot overflow.
    const Case cases[] = {{0, 12, 0}, {1, 12, 12}, {1, 1, 13}, {0, 11, 11},
                          {2, 7, 7},  {2, 12, 0},  {1, 11, 23},
                          // A PM hour too large to move by twelve stays at the largest hour.
                          {1, INT_MAX - 12, INT_MAX}, {1, INT_MAX - 11, INT_MAX}, {1, INT_MAX, INT_MAX},
                          {1, INT_MIN, INT_MIN + 12}, {0, INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        int hour = -1;
        Hour12To24(c.AmPm, c.Hour12, hour);
        EXPECT_EQ(hour, c.Expected) << c.AmPm << " " << c.Hour12;
    }
}

} // namespace
