#include "mail/MxDates.h"

#include "mail/MxExceptions.h"
#include "mail/MxText.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/StrUtils.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace mail {

const std::array<AnsiString, 7> MxDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::array<AnsiString, 12> MxMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int DayNameToNumber(const AnsiString& AText) {
    return IndexInTextArray(UpperCase(AText), MxDayNames, false) + 1;
}

int MonthNameToNumber(const AnsiString& AText) {
    return IndexInTextArray(UpperCase(AText), MxMonthNames, false) + 1;
}

TDateTime LocalOffsetFromUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
        throw EMxFailedToRetreiveTimeZoneInfo(
            "Failed attempting to retrieve time zone information.");
    }
    // Whole minutes, as zone rules are given.
    const long minutes = local.tm_gmtoff / 60;
    return static_cast<double>(minutes) / MinsPerDay;
}

AnsiString ZoneOffsetText(TDateTime AOffset, bool AUseGMT) {
    // Four digits hold at most 99 hours 59 minutes; past that (or for no
    // number at all) there is no zone text to give.
    constexpr double MaxMinutes = 99 * 60 + 59;
    const double exact = static_cast<double>(AOffset) * MinsPerDay;
    if (!(std::fabs(exact) < MaxMinutes + 0.5))
        throw EMxException("The zone offset " + FloatToStr(static_cast<double>(AOffset)) +
                           " (in days) lies outside -99:59 to +99:59 hours and minutes.");
    const long minutes = std::lround(exact);
    if (minutes == 0 && AUseGMT) return "GMT";
    const long magnitude = minutes < 0 ? -minutes : minutes;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%c%02ld%02ld", minutes < 0 ? '-' : '+', magnitude / 60,
                  magnitude % 60);
    return buffer;
}

AnsiString DateTimeToRfc822(TDateTime ADate, bool AUseGMT) {
    // A value that is no day from 0001-01-01 to 9999-12-31 has no day or
    // month name to write, and a made-up date would pass for the real one.
    if (!HasCalendarDate(ADate))
        throw EMxException("The date " + FloatToStr(static_cast<double>(ADate)) +
                           " lies outside the calendar (0001-01-01 to 9999-12-31) and cannot "
                           "be written as a message date.");
    Word year = 0, month = 0, day = 0;
    Word hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDate(ADate, year, month, day);
    DecodeTime(ADate, hour, minute, second, msec);
    char time[32];
    std::snprintf(time, sizeof time, "%02u:%02u:%02u", unsigned(hour), unsigned(minute),
                  unsigned(second));
    // The year takes four digits at least: a reader takes one of two for
    // a year of this century or the last.
    char yearText[8];
    std::snprintf(yearText, sizeof yearText, "%04u", unsigned(year));
    return MxDayNames[DayOfWeek(ADate) - 1] + ", " + std::to_string(day) + " " +
           MxMonthNames[month - 1] + " " + yearText + " " + time + " " +
           ZoneOffsetText(LocalOffsetFromUtc(), AUseGMT);
}

namespace {

AnsiString TrimBlanksLeft(const AnsiString& AText) {
    const std::size_t first = AText.find_first_not_of(' ');
    return first == AnsiString::npos ? AnsiString() : AText.substr(first);
}

TDateTime ParseRfc822(AnsiString& s) {
    if (DayNameToNumber(s.substr(0, 3)) > 0) {
        if (s.size() > 4 && s[3] == ',' && s[4] != ' ') s.insert(4, " ");
        FetchText(s, " ");
        s = TrimBlanksLeft(s);
    }

    const std::size_t dash = s.find('-');
    const std::size_t blank = s.find(' ');
    const AnsiString separator =
        dash != AnsiString::npos && dash >= 1 && blank != AnsiString::npos && dash < blank ? "-"
                                                                                           : " ";

    int day = 0;
    int month = 0;
    if (MonthNameToNumber(s.substr(0, s.find(separator))) > 0) {
        month = MonthNameToNumber(FetchText(s, separator));
        s = TrimBlanksLeft(s);
        day = StrToIntDef(FetchText(s, separator), 1);
        s = TrimBlanksLeft(s);
    } else {
        day = StrToIntDef(FetchText(s, separator), 1);
        s = TrimBlanksLeft(s);
        month = MonthNameToNumber(FetchText(s, separator));
        s = TrimBlanksLeft(s);
    }

    AnsiString token = FetchText(s, " ");
    AnsiString yearText = token;
    int year = 0;
    if (!TryStrToInt(token, year)) {
        // The form with the year last: "Jun 3 14:05:09 2003".
        yearText = Trim(s);
        year = StrToIntDef(yearText, 1900);
        s = token;
    }
    // A short year is one of a century to guess; one written with four
    // digits ("0001") is that year.
    const bool shortYear = yearText.size() < 4;
    if (shortYear && year < 80) {
        year += 2000;
    } else if (shortYear && year < 100) {
        year += 1900;
    }

    TDateTime result = EncodeDate(year, month, day);
    if (s.find(':') != AnsiString::npos) {
        AnsiString timeText = FetchText(s, " ");
        const int hour = StrToIntDef(FetchText(timeText, ":"), 0);
        const int minute = StrToIntDef(FetchText(timeText, ":"), 0);
        const int second = StrToIntDef(FetchText(timeText, ":"), 0);
        // A day before 12/30/1899 counts its time of day away from zero.
        ReplaceTime(result, EncodeTime(hour, minute, second, 0));
    }
    s = TrimBlanksLeft(s);
    return result;
}

} // namespace

TDateTime Rfc822ToDateTime(AnsiString& AText) {
    AText = Trim(AText);
    if (AText.empty()) return 0.0;
    AnsiString work = AText;
    try {
        const TDateTime result = ParseRfc822(work);
        AText = work;
        return result;
    } catch (const Exception&) {
        return 0.0;
    }
}

TDateTime ZoneTextToOffset(const AnsiString& AText) {
    const AnsiString zone = Trim(AText).substr(0, 5);
    if (zone.size() != 5 || (zone[0] != '+' && zone[0] != '-')) return 0.0;
    try {
        const double offset =
            EncodeTime(StrToInt(zone.substr(1, 2)), StrToInt(zone.substr(3, 2)), 0, 0);
        return zone[0] == '-' ? -offset : offset;
    } catch (const Exception&) {
        return 0.0;
    }
}

TDateTime Rfc822ToLocalDateTime(const AnsiString& AText) {
    AnsiString rest = AText;
    const double parsed = Rfc822ToDateTime(rest);
    // A text that is no date stays "no date" instead of becoming the zone offset.
    if (parsed == 0.0) return 0.0;
    const double senderOffset = rest.size() > 4 ? static_cast<double>(ZoneTextToOffset(rest)) : 0.0;
    const double shift = static_cast<double>(LocalOffsetFromUtc()) - senderOffset;
    // Moved on the linear time stamp: before 12/30/1899 the value is
    // negative while its time of day still counts forward, so adding the
    // offset to it would move the time the wrong way.
    const TTimeStamp stamp = DateTimeToTimeStamp(parsed);
    const long long msecsPerDay = static_cast<long long>(MSecsPerDay);
    const long long msecs = static_cast<long long>(stamp.Date) * msecsPerDay + stamp.Time +
                            std::llround(shift * MSecsPerDay);
    // The zones can carry the first or last day of the calendar past its
    // end: such a time has no date to show or write again.
    if (msecs < msecsPerDay) return 0.0;
    TTimeStamp moved;
    moved.Date = static_cast<int>(msecs / msecsPerDay);
    moved.Time = static_cast<int>(msecs % msecsPerDay);
    try {
        const double local = TimeStampToDateTime(moved);
        return HasCalendarDate(local) ? local : 0.0;
    } catch (const Exception&) {
        return 0.0;
    }
}

} // namespace mail
