/*
 * Checks the mail library's date handling. It parses RFC 822 date texts into day-based date
 * values, turns zone texts into fractions of a day and back, moves a sender's time into the local
 * zone, and writes dates as header text, also through a message's header building and applying.
 * Zone-dependent tests set TZ and call tzset, mostly through the InZone guard that restores the
 * previous zone when it goes out of scope. Results are compared to the second by scaling the
 * difference in days by 86400. One test checks against reference rows loaded by name and sends its
 * own output back to be checked.
 */
#include "Reference.h"
#include "mail/MxComponent.h"
#include "mail/MxDates.h"
#include "mail/MxExceptions.h"
#include "mail/MxMessage.h"
#include "mail/MxReadMemoryStream.h"
#include "mail/MxStreamLines.h"
#include "mail/MxTempFiles.h"
#include "mail/MxText.h"
#include "mail/MxThreads.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace mail;
using mailtest::Reference;

namespace {

// Runs a test in a given time zone and puts the old one back.
class InZone {
public:
    // The old value is copied into a string because a later setenv may invalidate the pointer
    // getenv returned. tzset makes the C library read the new zone at once.
    explicit InZone(const char* AZone) {
        const char* old = std::getenv("TZ");
        FHadZone = old != nullptr;
        if (FHadZone) FOldZone = old;
        setenv("TZ", AZone, 1);
        tzset();
    }
    // An unset TZ is unset again rather than set to an empty string, which would name a different
    // zone.
    ~InZone() {
        if (FHadZone) {
            setenv("TZ", FOldZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool FHadZone = false;
    std::string FOldZone;
};

// The day serial and the time fraction are simply added. The calendar-end tests below build their
// times with ReplaceTime, because before 12/30/1899 the time of day counts the other way.
double At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return static_cast<double>(EncodeDate(y, mo, d)) + static_cast<double>(EncodeTime(h, mi, s, 0));
}

void ExpectSameSecond(double AActual, double AExpected, const std::string& AText) {
    // The difference is in days, so multiplying by 86400 gives seconds, and under half a second
    // counts as equal.
    EXPECT_LT(std::fabs(AActual - AExpected) * 86400.0, 0.5) << AText;
}

} // namespace

// A parsed date leaves only the zone text in its argument. Text that is no valid date returns 0
// and is left untouched. Two-digit years 79 and below go to the 2000s and 80 and above to the
// 1900s.
TEST(Rfc822ToDateTime, ParsesTheCommonForms) {
    struct Case {
        AnsiString Text;
        double Expected;
        AnsiString Rest;
    };
    const Case cases[] = {
        {"Tue, 3 Jun 2003 14:05:09 +0200", At(2003, 6, 3, 14, 5, 9), "+0200"},
        {"Tue,3 Jun 2003 14:05:09 GMT", At(2003, 6, 3, 14, 5, 9), "GMT"},
        {"  3 Jun 2003 14:05  ", At(2003, 6, 3, 14, 5), ""},
        {"Jun 3 14:05:09 2003", At(2003, 6, 3, 14, 5, 9), ""},
        {"03-Jun-2003 14:05:09 -0500", At(2003, 6, 3, 14, 5, 9), "-0500"},
        {"3 Jun 79", At(2079, 6, 3), ""},
        {"3 Jun 80", At(1980, 6, 3), ""},
        {"3 Jun 99 23:59:59 EST", At(1999, 6, 3, 23, 59, 59), "EST"},
        {"", 0.0, ""},
        {"hello", 0.0, "hello"},
        {"31 Feb 2003", 0.0, "31 Feb 2003"},
        {"3 Jun 2003 25:00:00", 0.0, "3 Jun 2003 25:00:00"},
    };
    for (const Case& c : cases) {
        AnsiString text = c.Text;
        ExpectSameSecond(Rfc822ToDateTime(text), c.Expected, c.Text);
        EXPECT_EQ(text, c.Rest) << c.Text;
    }
}

TEST(ZoneOffsets, TextBothWays) {
    const double hour = 1.0 / 24;
    EXPECT_EQ(ZoneOffsetText(0.0, true), "GMT");
    EXPECT_EQ(ZoneOffsetText(0.0, false), "+0000");
    EXPECT_EQ(ZoneOffsetText(hour, true), "+0100");
    EXPECT_EQ(ZoneOffsetText(-5 * hour, false), "-0500");
    EXPECT_EQ(ZoneOffsetText(5.5 * hour, false), "+0530");
    // Four digits hold up to 99:59 either way; beyond, or no number, is refused.
    const double minute = hour / 60;
    EXPECT_EQ(ZoneOffsetText(99 * hour + 59 * minute, false), "+9959");
    EXPECT_EQ(ZoneOffsetText(-(99 * hour + 59 * minute), false), "-9959");
    for (const double offset : {100 * hour, -100 * hour, 1e300, -1e300,
                                std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(ZoneOffsetText(offset, true), EMxException) << offset;
    }

    struct Case {
        AnsiString Text;
        double Offset;
    };
    // Spaces around the text are allowed. Malformed digits, hours past 23 ("+9900") and a short
    // "+02" all give 0.
    const Case cases[] = {{"+0200", 2 * hour}, {" -0530 ", -5.5 * hour}, {"GMT", 0.0},
                          {"+2x00", 0.0},      {"+9900", 0.0},           {"+02", 0.0}};
    for (const Case& c : cases)
        ExpectSameSecond(ZoneTextToOffset(c.Text), c.Offset, c.Text);
}

TEST(Rfc822ToLocalDateTime, MovesTheSendersTimeIntoTheLocalZone) {
    {
        // In UTC, 14:05:09 at +0200 is 12:05:09 local.
        InZone zone("UTC0");
        ExpectSameSecond(Rfc822ToLocalDateTime("Tue, 3 Jun 2003 14:05:09 +0200"),
                         At(2003, 6, 3, 12, 5, 9), "UTC");
        EXPECT_EQ(DateTimeToRfc822(At(2003, 6, 3, 14, 5, 9), true), "Tue, 3 Jun 2003 14:05:09 GMT");
        // Without the second argument a zero offset is written as "+0000" rather than "GMT".
        EXPECT_EQ(DateTimeToRfc822(At(2003, 6, 3, 14, 5, 9)), "Tue, 3 Jun 2003 14:05:09 +0000");
    }
    {
        // POSIX zone signs point west, so "<+03>-3" is three hours east of UTC, and 12:05:09 UTC
        // becomes 15:05:09.
        InZone zone("<+03>-3");
        ExpectSameSecond(Rfc822ToLocalDateTime("Tue, 3 Jun 2003 14:05:09 +0200"),
                         At(2003, 6, 3, 15, 5, 9), "+03");
        EXPECT_EQ(DateTimeToRfc822(At(2003, 1, 12, 9, 0, 0)), "Sun, 12 Jan 2003 09:00:00 +0300");
        // A text that is no date stays no date, whatever the zone.
        EXPECT_EQ(Rfc822ToLocalDateTime("not a date"), 0.0);
    }
    // The last day of the calendar moved on by the zones: a time that lands
    // past it is no date either, or the message could never be written again.
    struct Case {
        const char* Zone;
        const char* Text;
        double Expected;
    };
    // Traced: 11:59:59 at -1200 is 23:59:59 UTC on the last day, while 12:00:00 would be the next
    // day. At +14, 09:59:59 UTC becomes 23:59:59 local, while 10:00:00 crosses past it.
    const Case cases[] = {
        {"UTC0", "Fri, 31 Dec 9999 11:59:59 -1200", At(9999, 12, 31, 23, 59, 59)},
        {"UTC0", "Fri, 31 Dec 9999 12:00:00 -1200", 0.0},
        {"UTC0", "Fri, 31 Dec 9999 23:59:59 -0001", 0.0},
        {"<+14>-14", "Fri, 31 Dec 9999 09:59:59 +0000", At(9999, 12, 31, 23, 59, 59)},
        {"<+14>-14", "Fri, 31 Dec 9999 10:00:00 +0000", 0.0},
    };
    for (const Case& c : cases) {
        InZone zone(c.Zone);
        const double date = Rfc822ToLocalDateTime(c.Text);
        // A refused date must be exactly 0, not merely within a second of it.
        if (c.Expected == 0.0) {
            EXPECT_EQ(date, 0.0) << c.Zone << " " << c.Text;
        } else {
            ExpectSameSecond(date, c.Expected, c.Text);
        }
    }
}

TEST(DateTimeToRfc822, OnlyDaysOfTheCalendarAreWritten) {
    InZone zone("UTC0");
    EXPECT_EQ(DateTimeToRfc822(At(1, 1, 1), true), "Mon, 1 Jan 0001 00:00:00 GMT");
    EXPECT_EQ(DateTimeToRfc822(At(9999, 12, 31, 23, 59, 59), true),
              "Fri, 31 Dec 9999 23:59:59 GMT");
    // Day 0 and the day after the last have no month name: they are refused
    // by value, also when a message carries them.
    const double outside[] = {At(1, 1, 1) - 1, At(9999, 12, 31) + 1, -1e300, 1e300,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    for (const double date : outside) {
        try {
            DateTimeToRfc822(date);
            ADD_FAILURE() << date << " was written";
        } catch (const EMxException& e) {
            EXPECT_NE(std::string(e.what()).find("lies outside the calendar"), std::string::npos)
                << e.what();
        }
        // BuildHeaders writes the Date header, so it fails for the same out-of-range values.
        TMxMessage message;
        message.Date = date;
        EXPECT_THROW(message.BuildHeaders(), EMxException) << date;
    }
    try {
        DateTimeToRfc822(At(9999, 12, 31) + 1);
    } catch (const EMxException& e) {
        // The message carries the raw day serial and the calendar's bounds.
        EXPECT_STREQ(e.what(), "The date 2958466 lies outside the calendar (0001-01-01 to "
                               "9999-12-31) and cannot be written as a message date.");
    }
}

// A message's date at either end of the calendar, and in the first
// centuries whose years have fewer than four digits, comes back from the
// header it is written to as the same second.
TEST(Rfc822Dates, AMessageDateReadsBackFromItsHeaderAtTheEndsOfTheCalendar) {
    InZone zone("UTC0");
    // A day before 12/30/1899 counts its time of day away from zero.
    const auto when = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        TDateTime value = EncodeDate(y, mo, d);
        ReplaceTime(value, EncodeTime(h, mi, s, 0));
        return static_cast<double>(value);
    };
    // Years below 1000 are included because the writer pads them to four digits, as "0001" shows,
    // and the reader must take them back without a century window.
    const double dates[] = {when(1, 1, 1),          when(50, 6, 3, 12, 30, 1),
                            when(79, 12, 31),       when(99, 1, 1, 23, 59, 59),
                            when(999, 7, 4, 6),     when(1899, 12, 29, 18),
                            when(1900, 2, 28),      when(2000, 2, 29, 0, 0, 1),
                            when(9999, 12, 31, 23, 59, 59)};
    for (const double date : dates) {
        TMxMessage sent;
        sent.Date = date;
        // BuildHeaders returns an owning pointer to the header list; the reading message copies
        // those lines and ApplyHeaders parses the Date from them.
        const auto headers = sent.BuildHeaders();
        TMxMessage read;
        read.RawHeaders()->Assign(headers.get());
        read.ApplyHeaders();
        // The header text is the trace, so a failure shows what was written.
        ExpectSameSecond(read.Date, date, headers->ValueOf("Date"));
    }
}

// A Date header from another zone moves into local time by its offset on
// every day of the calendar, those before 12/30/1899 (negative values whose
// time of day counts forward) as much as later ones.
TEST(Rfc822Dates, AHeaderFromAnotherZoneMovesIntoLocalTimeBeforeTheYear1900Too) {
    InZone zone("UTC0");
    const auto when = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        TDateTime value = EncodeDate(y, mo, d);
        ReplaceTime(value, EncodeTime(h, mi, s, 0));
        return static_cast<double>(value);
    };
    // Traced: 01:00 at +0200 on 30 Dec 1899 is 23:00 on the 29th, crossing day zero. 23:30 at
    // -0500 on 1 Jun 1800 is 04:30 on 2 Jun.
    const struct {
        const char* Header;
        double Utc;
    } cases[] = {
        {"Sat, 1 Jan 2000 10:00:00 +0200", when(2000, 1, 1, 8)},
        {"Mon, 1 Jan 0001 10:00:00 +0200", when(1, 1, 1, 8)},
        {"Mon, 1 Jan 0001 00:00:00 -0200", when(1, 1, 1, 2)},
        {"Sat, 30 Dec 1899 01:00:00 +0200", when(1899, 12, 29, 23)},
        {"Sun, 1 Jun 1800 23:30:00 -0500", when(1800, 6, 2, 4, 30)},
        {"Thu, 4 Jul 0999 06:00:00 +1200", when(999, 7, 3, 18)},
    };
    for (const auto& c : cases) {
        TMxMessage read;
        read.RawHeaders()->Add(AnsiString("Date: ") + c.Header);
        read.ApplyHeaders();
        ExpectSameSecond(read.Date, c.Utc, c.Header);
    }
    // Moved before the first day of the calendar, there is no date left.
    EXPECT_EQ(static_cast<double>(Rfc822ToLocalDateTime("Mon, 1 Jan 0001 01:00:00 +0200")), 0.0);
}

TEST(Rfc822Dates, AgreeWithPythonsEmailUtils) {
    InZone zone("UTC0");
    const auto rows = Reference("dates");
    // Each row's first field is a Unix time in seconds and its third a date text; dividing by
    // 86400 turns seconds into days added to the 1970 serial.
    ASSERT_GE(rows.size(), 200u);
    const double unixEpoch = At(1970, 1, 1);
    AnsiString ours;
    for (const auto& row : rows) {
        const double stamp = std::stod(row[0]);
        const double utc = unixEpoch + stamp / 86400.0;
        ExpectSameSecond(Rfc822ToLocalDateTime(row[2]), utc, row[2]);
        // Our written dates are sent back keyed by timestamp, and any line the check rejects comes
        // back as a disagreement.
        ours += row[0] + "\t" + DateTimeToRfc822(utc) + "\n";
    }
    const auto disagreements = Reference("check-dates", ours);
    EXPECT_TRUE(disagreements.empty()) << disagreements.front()[0];
}

namespace {

double DateAt(int AYear, int AMonth, int ADay, int AHour, int AMin, int ASec) {
    // Adds day and time the same way At does.
    return EncodeDate(AYear, AMonth, ADay) + EncodeTime(AHour, AMin, ASec, 0);
}

// One second as a fraction of a day; a tenth of it is the tolerance used below.
constexpr double Second = 1.0 / 86400.0;

} // namespace

TEST(Rfc822ToDateTime, ParsesEveryOrderAndLeavesTheZone) {
    struct Case {
        const char* text;
        double expected;
        const char* rest;
    };
    // A null rest means the leftover text is not compared. A time without seconds or with no time
    // at all gives zero for the missing parts.
    const std::vector<Case> cases = {
        {"Tue, 3 Jun 2003 14:05:09 +0200", DateAt(2003, 6, 3, 14, 5, 9), "+0200"},
        {"Tue,3 Jun 2003 14:05:09 +0200", DateAt(2003, 6, 3, 14, 5, 9), "+0200"},
        {"  3 Jun 2003 14:05:09 GMT  ", DateAt(2003, 6, 3, 14, 5, 9), "GMT"},
        {"Jun 3 14:05:09 2003", DateAt(2003, 6, 3, 14, 5, 9), ""},
        {"Tue, 03-Jun-2003 14:05 -0500", DateAt(2003, 6, 3, 14, 5, 0), "-0500"},
        {"1 Jan 79 00:00:00", DateAt(2079, 1, 1, 0, 0, 0), ""},
        {"1 Jan 80 00:00:00", DateAt(1980, 1, 1, 0, 0, 0), ""},
        {"1 Jan 99", DateAt(1999, 1, 1, 0, 0, 0), ""},
        {"", 0, ""},
        {"no date here", 0, nullptr},
        {"31 Feb 2003 10:00:00", 0, nullptr},
        {"3 Foo 2003", 0, nullptr},
        {"Jun 3 2003", DateAt(2003, 6, 3, 0, 0, 0), ""},
        {"3 Jun 2003 25:00:00", 0, nullptr},
        // Numbers that cannot be read take their defaults: year 1900, seconds 0.
        {"3 Jun 99999999999999999999 10:00", DateAt(1900, 6, 3, 0, 0, 0), nullptr},
        {"3 Jun 2003 10:00:99999999999999999999", DateAt(2003, 6, 3, 10, 0, 0), ""},
        {"Tue,", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AnsiString text = c.text;
        const double parsed = Rfc822ToDateTime(text);
        EXPECT_NEAR(parsed, c.expected, Second / 10);
        // Rows whose leftover text the parser makes no promise about skip this check.
        if (c.rest) {
            EXPECT_EQ(text, c.rest);
        }
    }
}

TEST(Rfc822ToDateTime, OddTextsNeverBreakTheParser) {
    // Each text ends a parse early at some point. Every outcome must be a finite number, never a
    // NaN or an infinity.
    for (const char* text : {"Tue", "Tue,", "Tue,x", ",", "Jun", "Jun 3", "3", "3 Jun", "-", "--",
                             "3--", "a-b-c", ":", "3 Jun 2003 ::", "3 Jun 2003 1:2:3:4:5",
                             "Mon, 31 Dec 9999 23:59:59 +1400", "1 Jan 0 0:0:0", "\t3\tJun\t2003"}) {
        AnsiString rest = text;
        const double parsed = Rfc822ToDateTime(rest);
        EXPECT_TRUE(std::isfinite(parsed)) << text;
    }
}

TEST(ZoneOffsets, ZonesTurnIntoOffsetsAndBack) {
    struct Case {
        const char* text;
        double offset;
    };
    const std::vector<Case> toOffset = {
        {"+0200", 2.0 / 24},    {"-0530", -5.5 / 24}, {" +0100 ", 1.0 / 24},
        {"GMT", 0},             {"+ab12", 0},         {"", 0},
        {"-0000", 0},
        {"+2359", (23 + 59.0 / 60) / 24},
        // Hours past 23 or minutes past 59 are no time of day.
        {"+2400", 0},           {"+0060", 0},         {"+99", 0},
    };
    for (const Case& c : toOffset) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(ZoneTextToOffset(c.text), c.offset, Second / 10);
    }
    struct TextCase {
        double offset;
        bool useGmt;
        const char* text;
    };
    // The "GMT" spelling applies only to a zero offset; -0530 stays numeric even with useGmt set.
    const std::vector<TextCase> toText = {
        {0, true, "GMT"},         {0, false, "+0000"},         {1.0 / 24, true, "+0100"},
        {-5.0 / 24, false, "-0500"}, {-5.5 / 24, true, "-0530"}, {(9 + 45.0 / 60) / 24, false, "+0945"},
    };
    for (const TextCase& c : toText) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZoneOffsetText(c.offset, c.useGmt), c.text);
    }
}

TEST(Rfc822ToLocalDateTime, DatesGoOutWithTheLocalZoneAndComeBackInLocalTime) {
    // The zone here is whatever the process has, so each expectation adds the local offset instead
    // of assuming one.
    const double local = LocalOffsetFromUtc();
    EXPECT_EQ(DateTimeToRfc822(DateAt(2003, 6, 3, 4, 5, 9)),
              "Tue, 3 Jun 2003 04:05:09 " + ZoneOffsetText(local, false));
    EXPECT_EQ(DateTimeToRfc822(DateAt(1999, 12, 26, 23, 59, 0), true),
              "Sun, 26 Dec 1999 23:59:00 " + ZoneOffsetText(local, true));
    EXPECT_NEAR(Rfc822ToLocalDateTime("Tue, 3 Jun 2003 14:05:09 +0200"),
                DateAt(2003, 6, 3, 12, 5, 9) + local, Second / 10);
    // A header without a zone is taken as UTC.
    EXPECT_NEAR(Rfc822ToLocalDateTime("Tue, 3 Jun 2003 14:05:09"), DateAt(2003, 6, 3, 14, 5, 9) + local,
                Second / 10);
    // The parenthesised zone name after the offset is ignored.
    EXPECT_NEAR(Rfc822ToLocalDateTime("Tue, 3 Jun 2003 14:05:09 +0200 (CEST)"),
                DateAt(2003, 6, 3, 12, 5, 9) + local, Second / 10);
    // Traced: 23:05:09 plus 1:30 is 00:35:09 on the next day in UTC.
    EXPECT_NEAR(Rfc822ToLocalDateTime("Tue, 3 Jun 2003 23:05:09 -0130"),
                DateAt(2003, 6, 4, 0, 35, 9) + local, Second / 10);
    // A named zone such as "EST" is not converted and counts as zero offset.
    EXPECT_NEAR(Rfc822ToLocalDateTime("Tue, 3 Jun 2003 14:05:09 EST"),
                DateAt(2003, 6, 3, 14, 5, 9) + local, Second / 10);
    EXPECT_EQ(Rfc822ToLocalDateTime("not a date"), 0);
}

TEST(ZoneOffsets, TheLocalOffsetFollowsTheProcessZone) {
    struct Case {
        const char* zone; // POSIX form: the offset is west of UTC
        const char* text;
    };
    const std::vector<Case> cases = {
        {"XST-5:30", "+0530"}, {"YST5", "-0500"}, {"UTC0", "+0000"}, {"ZST-9:45", "+0945"}};
    const char* saved = std::getenv("TZ");
    // The old zone is copied before setenv, which may invalidate the pointer getenv returned.
    const std::string savedZone = saved ? saved : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        // ZoneOffsetText turns the western POSIX sign into the usual eastern one, so "XST-5:30"
        // prints as "+0530".
        EXPECT_EQ(ZoneOffsetText(LocalOffsetFromUtc(), false), c.text);
        const std::string date = DateTimeToRfc822(DateAt(2003, 6, 3, 4, 5, 9));
        EXPECT_EQ(date, std::string("Tue, 3 Jun 2003 04:05:09 ") + c.text);
    }
    if (saved)
        ::setenv("TZ", savedZone.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}
