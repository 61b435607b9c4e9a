/*
 * Turns TDateTime values into text by a pattern and reads dates and times back from text, all
 * under the settings FormatSettings() returns. FormatDateTime rejects values with no calendar day,
 * then hands the pattern to a Formatter, which walks it token by token. The Formatter decodes the
 * date and time only when a token first needs them and writes into the caller's string. Patterns
 * held in the settings are expanded through Append, one level deep. The parsers move one position
 * along the text with the small scanners below, and each Try form succeeds only when nothing but
 * blanks is left.
 */
#include "platform/rtl/DateTimeFormat.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <cstddef>

namespace {

// ASCII only: bytes outside a..z, including any non-ASCII letter, are compared exactly wherever
// this is used.
char UpCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Whether text[pos...] starts with word, letters compared without case.
bool MatchesAt(const AnsiString& text, std::size_t pos, const char* word) {
    for (std::size_t i = 0; word[i] != '\0'; ++i) {
        if (pos + i >= text.size() || UpCase(text[pos + i]) != UpCase(word[i])) return false;
    }
    return true;
}

// digits is a minimum width, not a limit. 7 with 2 gives "07" and 7 with 1 gives "7". Year 2024
// with 4 takes the buffer path and gives "2024", and year 5 with 4 gives "0005".
void AppendNumber(AnsiString& out, unsigned number, int digits) {
    // Written backwards into a buffer rather than through a string of its
    // own: a date shown per grid row formats half a dozen numbers.
    if (number < 100 && digits <= 2) {
        // Days, months, hours, minutes and two-digit years: nearly every number.
        if (number >= 10 || digits == 2) out += static_cast<char>('0' + number / 10);
        out += static_cast<char>('0' + number % 10);
        return;
    }
    char text[12];
    int first = 12;
    do {
        text[--first] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    // Padding stops at the buffer's 12 characters, so a wider request is cut to 12.
    while (first > 0 && 12 - first < digits)
        text[--first] = '0';
    out.append(text + first, static_cast<std::size_t>(12 - first));
}

// One pass over a pattern. Patterns that name other patterns (c, ddddd,
// dddddd, t, tt) are expanded one level deep only, so settings that name
// themselves cannot recurse without end.
class Formatter {
public:
    // Out and Settings are references, so the formatter must not outlive the caller's string or
    // the settings object.
    Formatter(TDateTime value, AnsiString& out)
        : Value(value), Out(out), Settings(FormatSettings()) {}

    void Append(const AnsiString& format) {
        // The top-level call raises Depth to 1 and a nested pattern raises it to 2. A pattern
        // named inside that nested one returns here and writes nothing.
        if (format.empty() || Depth >= 2) return;
        ++Depth;
        // Each pattern, nested ones included, starts with its own record. A nested pattern
        // therefore decodes afresh and does not see the outer one's 12-hour state or last letter.
        Pass pass;
        std::size_t pos = 0;
        // Token always returns a position past pos, so this loop ends on every pattern.
        while (pos < format.size())
            pos = Token(format, pos, pass);
        --Depth;
    }

private:
    struct Pass {
        bool DateDecoded = false;
        bool TimeDecoded = false;
        bool Use12HourClock = false;
        // Starts as a non-letter so that an m at the start of a pattern is the month.
        char LastToken = ' ';
        Word Year = 0, Month = 0, Day = 0;
        Word Hour = 0, Min = 0, Sec = 0, MSec = 0;
    };

    void GetDate(Pass& pass) {
        if (pass.DateDecoded) return;
        DecodeDate(Value, pass.Year, pass.Month, pass.Day);
        pass.DateDecoded = true;
    }

    void GetTime(Pass& pass) {
        if (pass.TimeDecoded) return;
        DecodeTime(Value, pass.Hour, pass.Min, pass.Sec, pass.MSec);
        pass.TimeDecoded = true;
    }

    // A value outside the calendar has no names to show.
    AnsiString DayName(bool longName, Pass& pass) {
        GetDate(pass);
        // DecodeDate gives all zeros outside the calendar, and DayOfWeek would then index no real
        // day.
        if (pass.Year == 0) return {};
        const auto& names =
            longName ? Settings.LongDayNames : Settings.ShortDayNames;
        // DayOfWeek gives 1 for Sunday, so the name tables are indexed from Sunday.
        return names[DayOfWeek(Value) - 1];
    }

    AnsiString MonthName(bool longName, Pass& pass) {
        GetDate(pass);
        if (pass.Month < 1 || pass.Month > 12) return {};
        const auto& names =
            longName ? Settings.LongMonthNames : Settings.ShortMonthNames;
        return names[pass.Month - 1];
    }

    // The hour is on the 12-hour clock when an am/pm marker comes before the
    // next h (markers in quotes do not count), or came earlier in the pattern.
    static bool MarkerFollows(const AnsiString& format, std::size_t pos) {
        // The search ends at the first unquoted a or A. If that letter does not begin a marker
        // (for example aaa), the answer is false even when a marker comes later.
        bool betweenQuotes = false;
        for (; pos < format.size(); ++pos) {
            const char c = format[pos];
            if ((c == 'a' || c == 'A') && !betweenQuotes)
                return MatchesAt(format, pos, "AM/PM") || MatchesAt(format, pos, "A/P") ||
                       MatchesAt(format, pos, "AMPM");
            if (c == 'h' || c == 'H') return false;
            if (c == '\'' || c == '"') betweenQuotes = !betweenQuotes;
        }
        return false;
    }

    // Handles the token at pos and answers where the next one starts.
    std::size_t Token(const AnsiString& format, std::size_t pos, Pass& pass) {
        const char starter = format[pos];
        std::size_t next = pos + 1;
        std::size_t count = 1;
        const auto getCount = [&] {
            while (next < format.size() && format[next] == starter)
                ++next;
            count = next - pos;
        };

        char token = UpCase(starter);
        if (token >= 'A' && token <= 'Z') {
            // Only letters update LastToken, so in "hh:mm" the colon leaves H in place and mm
            // prints minutes. The next letter then replaces N, so a later m is the month again.
            if (token == 'M' && pass.LastToken == 'H') token = 'N';
            pass.LastToken = token;
        }

        const TFormatSettings& settings = Settings;
        switch (token) {
        case 'Y':
            getCount();
            GetDate(pass);
            // Two or fewer y's give the year modulo 100, padded: 2005 prints "05". Three or more
            // give four digits, so yyy acts like yyyy.
            if (count <= 2)
                AppendNumber(Out, pass.Year % 100, 2);
            else
                AppendNumber(Out, pass.Year, 4);
            break;
        case 'M':
            getCount();
            if (count <= 2) {
                GetDate(pass);
                AppendNumber(Out, pass.Month, static_cast<int>(count));
            } else {
                // mmm gives the short name, and four or more m's give the long one.
                Out += MonthName(count > 3, pass);
            }
            break;
        case 'D':
            getCount();
            if (count <= 2) {
                GetDate(pass);
                AppendNumber(Out, pass.Day, static_cast<int>(count));
            } else if (count <= 4) {
                Out += DayName(count == 4, pass);
            } else {
                // Five d's give ShortDateFormat, and six or more give LongDateFormat.
                Append(count == 5 ? settings.ShortDateFormat : settings.LongDateFormat);
            }
            break;
        case 'H': {
            getCount();
            GetTime(pass);
            // Once set, the flag holds for the rest of this pattern, so a later h stays on the
            // 12-hour clock even without its own marker.
            if (MarkerFollows(format, next)) pass.Use12HourClock = true;
            unsigned hour = pass.Hour;
            if (pass.Use12HourClock) {
                // Hour 0 shows as 12, 13 as 1, and 12 stays 12.
                if (hour == 0)
                    hour = 12;
                else if (hour > 12)
                    hour -= 12;
            }
            AppendNumber(Out, hour, count > 2 ? 2 : static_cast<int>(count));
            break;
        }
        case 'N':
            getCount();
            GetTime(pass);
            AppendNumber(Out, pass.Min, count > 2 ? 2 : static_cast<int>(count));
            break;
        case 'S':
            getCount();
            GetTime(pass);
            AppendNumber(Out, pass.Sec, count > 2 ? 2 : static_cast<int>(count));
            break;
        case 'Z':
            getCount();
            GetTime(pass);
            // z prints the milliseconds unpadded, and zzz or longer pads them to three: 45 ms
            // prints "045".
            AppendNumber(Out, pass.MSec, count > 3 ? 3 : static_cast<int>(count));
            break;
        case 'T':
            getCount();
            Append(count == 1 ? settings.ShortTimeFormat : settings.LongTimeFormat);
            break;
        case 'A':
            // The run of a's is not counted here; each branch sets next itself. AM/PM is tried
            // before AMPM, and AAAA before AAA, so the longer form wins. A lone a that matches
            // nothing is copied.
            GetTime(pass);
            if (MatchesAt(format, pos, "AM/PM")) {
                // The marker is copied from the pattern, keeping its case.
                Out.append(format, pass.Hour >= 12 ? pos + 3 : pos, 2);
                next = pos + 5;
                pass.Use12HourClock = true;
            } else if (MatchesAt(format, pos, "A/P")) {
                Out += format[pass.Hour >= 12 ? pos + 2 : pos];
                next = pos + 3;
                pass.Use12HourClock = true;
            } else if (MatchesAt(format, pos, "AMPM")) {
                Out += pass.Hour < 12 ? settings.TimeAMString : settings.TimePMString;
                next = pos + 4;
                pass.Use12HourClock = true;
            } else if (MatchesAt(format, pos, "AAAA")) {
                Out += DayName(true, pass);
                next = pos + 4;
            } else if (MatchesAt(format, pos, "AAA")) {
                Out += DayName(false, pass);
                next = pos + 3;
            } else {
                Out += starter;
            }
            break;
        case 'C':
            // A run of c's counts as one c.
            getCount();
            Append(settings.ShortDateFormat);
            GetTime(pass);
            // Milliseconds are not checked, so a value at 00:00:00.500 shows the date alone.
            if (pass.Hour != 0 || pass.Min != 0 || pass.Sec != 0) {
                Out += ' ';
                Append(settings.LongTimeFormat);
            }
            break;
        case '/':
            // A zero separator in the settings drops the slash or colon from the output.
            if (settings.DateSeparator != '\0') Out += settings.DateSeparator;
            break;
        case ':':
            if (settings.TimeSeparator != '\0') Out += settings.TimeSeparator;
            break;
        case '\'':
        case '"': {
            // Up to the matching quote, or to the end when it is missing.
            const std::size_t close = format.find(starter, next);
            const std::size_t end = close == AnsiString::npos ? format.size() : close;
            // The quote characters themselves are not written, only the text between them.
            Out.append(format, next, end - next);
            next = close == AnsiString::npos ? end : close + 1;
            break;
        }
        default:
            // The original character is written, not its upper-case form, so unknown letters and
            // digits keep their case.
            Out += starter;
            break;
        }
        return next;
    }

    TDateTime Value;
    AnsiString& Out;
    // Looked up once for the whole pattern rather than once a token.
    const TFormatSettings& Settings;
    int Depth = 0;
};

// The text scanners the parsers share; pos is 0-based and moves past what
// was read.
void ScanBlanks(const AnsiString& s, std::size_t& pos) {
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
}

bool ScanNumber(const AnsiString& s, std::size_t& pos, Word& number, int& digits) {
    ScanBlanks(s, pos);
    std::size_t i = pos;
    unsigned n = 0;
    // Four digits at most carry a value: a longer run stops being read and
    // what remains fails the text.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 1000) {
        n = n * 10 + static_cast<unsigned>(s[i] - '0');
        ++i;
    }
    // The digit count includes leading zeros, so "05" counts as two digits and gets the century
    // window, while "0005" counts as four and means year 5.
    if (i == pos) return false;
    digits = static_cast<int>(i - pos);
    pos = i;
    number = static_cast<Word>(n);
    return true;
}

bool ScanChar(const AnsiString& s, std::size_t& pos, char c) {
    ScanBlanks(s, pos);
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

bool ScanString(const AnsiString& s, std::size_t& pos, const AnsiString& symbol) {
    // MatchesAt accepts an empty word at any position, so without this check an empty AM or PM
    // string in the settings would match every time.
    if (symbol.empty()) return false;
    ScanBlanks(s, pos);
    if (!MatchesAt(s, pos, symbol.c_str())) return false;
    pos += symbol.size();
    return true;
}

enum class DateOrder { MDY, DMY, YMD };

// The first of y, m or d in the pattern decides; month first when none.
DateOrder GetDateOrder(const AnsiString& format) {
    for (const char c : format) {
        switch (UpCase(c)) {
        // "dd/mm/yyyy" is day first and "yyyy-mm-dd" is year first. A pattern holding none of
        // these letters falls through to month first.
        case 'E':
        case 'Y':
            return DateOrder::YMD;
        case 'M':
            return DateOrder::MDY;
        case 'D':
            return DateOrder::DMY;
        default:
            break;
        }
    }
    return DateOrder::MDY;
}

bool ScanDate(const AnsiString& s, std::size_t& pos, TDateTime& date) {
    const TFormatSettings& settings = FormatSettings();
    const DateOrder order = GetDateOrder(settings.ShortDateFormat);
    Word n1 = 0, n2 = 0, n3 = 0;
    int l1 = 0, l2 = 0, l3 = 0;
    // At least two numbers with a separator between them are required. A lone number is never a
    // date.
    if (!(ScanNumber(s, pos, n1, l1) && ScanChar(s, pos, settings.DateSeparator) &&
          ScanNumber(s, pos, n2, l2)))
        return false;

    int year, month, day;
    if (ScanChar(s, pos, settings.DateSeparator)) {
        if (!ScanNumber(s, pos, n3, l3)) return false;
        int yearLength;
        switch (order) {
        case DateOrder::MDY:
            year = n3, yearLength = l3, month = n1, day = n2;
            break;
        case DateOrder::DMY:
            year = n3, yearLength = l3, month = n2, day = n1;
            break;
        case DateOrder::YMD:
        default:
            year = n1, yearLength = l1, month = n2, day = n3;
            break;
        }
        // For example, with a current year of 2030 and a window of 50, the base year is 1980. "85"
        // then becomes 1985, and "30" becomes 1930, which is below the base, so it moves to 2030.
        // With a window of 0, the base is the current year and every two-digit year falls in its
        // century.
        if (yearLength <= 2) {
            const int window = settings.TwoDigitYearCenturyWindow;
            const int centuryBase = CurrentYear() - window;
            year += centuryBase / 100 * 100;
            if (window > 0 && year < centuryBase) year += 100;
        }
    } else {
        year = CurrentYear();
        // With year-first settings, the two numbers are still read as month and then day.
        if (order == DateOrder::DMY)
            day = n1, month = n2;
        else
            month = n1, day = n2;
    }
    // A separator after the last part is allowed.
    ScanChar(s, pos, settings.DateSeparator);
    ScanBlanks(s, pos);
    // Range checks happen only here: "31/02" scans without trouble and is rejected at this point.
    return TryEncodeDate(year, month, day, date);
}

bool ScanTime(const AnsiString& s, std::size_t& pos, TDateTime& time) {
    const TFormatSettings& settings = FormatSettings();
    const auto scanMarker = [&](int& baseHour) {
        // The settings' marker is tried before the English one. Both are compared without case.
        if (ScanString(s, pos, settings.TimeAMString) || ScanString(s, pos, "AM"))
            baseHour = 0;
        else if (ScanString(s, pos, settings.TimePMString) || ScanString(s, pos, "PM"))
            baseHour = 12;
    };

    int baseHour = -1;
    scanMarker(baseHour);
    if (baseHour >= 0) ScanBlanks(s, pos);
    Word hour = 0, min = 0, sec = 0, msec = 0;
    int digits = 0;
    if (!ScanNumber(s, pos, hour, digits)) return false;
    if (ScanChar(s, pos, settings.TimeSeparator)) {
        if (!ScanNumber(s, pos, min, digits)) return false;
        if (ScanChar(s, pos, settings.TimeSeparator)) {
            if (!ScanNumber(s, pos, sec, digits)) return false;
            if (ScanChar(s, pos, settings.DecimalSeparator) && !ScanNumber(s, pos, msec, digits))
                return false;
        }
    }
    if (baseHour < 0) scanMarker(baseHour);
    int fullHour = hour;
    if (baseHour >= 0) {
        // With a marker the hour must be 1..12. 12 AM gives 0, 12 PM gives 12, and 3 PM gives 15.
        // Without a marker the hour is passed on as read, and TryEncodeTime rejects 24 or more.
        if (hour == 0 || hour > 12) return false;
        fullHour = (hour == 12 ? 0 : hour) + baseHour;
    }
    ScanBlanks(s, pos);
    return TryEncodeTime(fullHour, min, sec, msec, time);
}

[[noreturn]] void InvalidText(const AnsiString& s, const char* what) {
    throw EConvertError("'" + s + "' is not a valid " + what);
}

} // namespace

AnsiString FormatDateTime(const AnsiString& Format, TDateTime DateTime) {
    // Values with no calendar day produce the empty text before any pattern is read.
    if (!HasCalendarDate(DateTime)) return AnsiString();
    AnsiString result;
    // Most patterns come out about as long as they are, past the few
    // characters a string holds without allocating.
    result.reserve(Format.size());
    Formatter formatter(DateTime, result);
    formatter.Append(Format.empty() ? AnsiString("C") : Format);
    return result;
}

AnsiString DateToStr(TDateTime Date) {
    return FormatDateTime(FormatSettings().ShortDateFormat, Date);
}

AnsiString TimeToStr(TDateTime Time) {
    return FormatDateTime(FormatSettings().LongTimeFormat, Time);
}

AnsiString DateTimeToStr(TDateTime DateTime) {
    return FormatDateTime("", DateTime);
}

bool TryStrToDate(const AnsiString& S, TDateTime& Value) {
    std::size_t pos = 0;
    TDateTime date;
    // Trailing blanks have already been skipped by ScanDate, so any other character left over
    // fails the text.
    if (!ScanDate(S, pos, date) || pos < S.size()) return false;
    Value = date;
    return true;
}

bool TryStrToTime(const AnsiString& S, TDateTime& Value) {
    std::size_t pos = 0;
    TDateTime time;
    if (!ScanTime(S, pos, time) || pos < S.size()) return false;
    Value = time;
    return true;
}

bool TryStrToDateTime(const AnsiString& S, TDateTime& Value) {
    std::size_t pos = 0;
    TDateTime date;
    TDateTime time = 0.0;
    // A date, optionally followed by a time, and nothing after them; or a
    // time alone.
    if (!ScanDate(S, pos, date) ||
        !(pos >= S.size() || (ScanTime(S, pos, time) && pos >= S.size())))
        return TryStrToTime(S, Value);
    // Follows the convention that the fraction counts forward from midnight on negative days too:
    // day -2 with 06:00 (0.25) gives -2.25.
    Value = date >= 0 ? date + time : date - time;
    return true;
}

TDateTime StrToDate(const AnsiString& S) {
    TDateTime result;
    if (!TryStrToDate(S, result)) InvalidText(S, "date");
    return result;
}

TDateTime StrToTime(const AnsiString& S) {
    TDateTime result;
    if (!TryStrToTime(S, result)) InvalidText(S, "time");
    return result;
}

TDateTime StrToDateTime(const AnsiString& S) {
    TDateTime result;
    if (!TryStrToDateTime(S, result)) InvalidText(S, "date and time");
    return result;
}

// Any text that fails to parse gives Default, and nothing is thrown.
TDateTime StrToDateDef(const AnsiString& S, TDateTime Default) {
    TDateTime result;
    return TryStrToDate(S, result) ? result : Default;
}
