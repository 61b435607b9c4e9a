/*
 * Provides Gregorian calendar arithmetic on TDateTime values and turns date text into dates.
 * StrToDateFmt and the StrToDate*Def functions go through InternalStrToDate. It first reads each
 * field from the part of the text lying under that field's letters in the format. When that fails,
 * it reads numbers split by the locale's date separator, taken in the format's field order. Both
 * ways widen two-digit years by CenturyOffset and check the triple against the calendar before
 * encoding it. Month and year shifts clamp the day to the target month and keep the time of day.
 * DateDiff splits a span into years, months and days, which MonthsBetween rounds to quarter
 * months.
 */
#include "formstore/DateUtil.h"

#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Graphemes.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace formstore {

// ExpandYear reads this on every call, so changing it moves the two-digit-year window for all
// later parsing.
std::uint8_t CenturyOffset = 60;
// Set once at start-up from the short date format then in force; a later locale change does not
// update it.
bool FourDigitYear = UpperCase(FormatSettings().ShortDateFormat).find("YYYY") != AnsiString::npos;

namespace {

// February is stored as 28; DaysPerMonth adds the leap day.
constexpr std::array<int, 12> MonthLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Drops the fraction toward zero, which strips the time of day from a date.
double Trunc(double Value) {
    return std::trunc(Value);
}

void Decode(TDateTime Value, int& Year, int& Month, int& Day) {
    Word Y, M, D;
    DecodeDate(Value, Y, M, D);
    Year = Y;
    Month = M;
    Day = D;
}

bool ValidTriple(int Year, int Month, int Day) {
    // The month is range-checked before DaysPerMonth is reached, so an out-of-range month gives
    // false rather than DaysPerMonth's exception.
    return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 &&
           Day <= DaysPerMonth(Year, Month);
}

// A two-digit year moved into the window of CenturyOffset years before today.
int ExpandYear(int Year) {
    if (Year >= 100) return Year;
    const int Current = formstore::CurrentYear();
    const int Window = CenturyOffset;
    // With CenturyOffset 60 in 2025, Current - Window is 1965, so 30 first becomes 1930. Being
    // below 1965 it is moved to 2030, while 70 stays at 1970.
    Year += (Current - Window) / 100 * 100;
    if (Window > 0 && Year < Current - Window) Year += 100;
    return Year;
}

// Decimal digits only; anything else, or too many digits to be a date part,
// reads as -1.
int ReadDecimal(const AnsiString& Digits) {
    // Nine digits always fit in an int. Empty text reads as 0, but ExtractFormatField never passes
    // empty text.
    if (Digits.size() > 9) return -1;
    int Value = 0;
    for (char C : Digits) {
        if (!std::isdigit(static_cast<unsigned char>(C))) return -1;
        Value = Value * 10 + (C - '0');
    }
    return Value;
}

// The characters of a text as a reader counts them: a month name of Greek,
// Cyrillic or Georgian letters takes as many places in a format as it has
// letters, not bytes, and a letter with its accent written apart is one.
std::vector<AnsiString> Characters(const AnsiString& S) {
    std::vector<AnsiString> Result;
    for (std::size_t I = 0; I < S.size();) {
        // At least one byte is taken each step, so the loop always moves on even where no grapheme
        // is found.
        const std::size_t Length = std::max<std::size_t>(GraphemeLengthAt(S, I), 1);
        Result.push_back(S.substr(I, Length));
        I += Length;
    }
    return Result;
}

// The first Count characters of S (all of S when it is shorter).
AnsiString CharacterPrefix(const AnsiString& S, std::size_t Count) {
    AnsiString Result;
    for (const AnsiString& C : Characters(S)) {
        // Stops after Count characters; with Count 0 nothing is taken.
        if (Count-- == 0) break;
        Result += C;
    }
    return Result;
}

// One field read by laying the text over the format: the characters of S
// under the first run of Count Letters (and the rest of that run). -1 when
// the run holds no character of the text.
int ExtractFormatField(const AnsiString& DateFormat, const AnsiString& S, char Letter, int Count,
                       int Default) {
    // The format is upper-cased so "dd/mm/yyyy" is matched by the uppercase field letters.
    const std::vector<AnsiString> Pattern = Characters(UpperCase(DateFormat));
    const std::vector<AnsiString> Text = Characters(S);
    // Text with more characters than the format cannot be laid over it, so the field takes its
    // default.
    if (Text.size() > Pattern.size()) return Default;
    const auto Run = static_cast<std::size_t>(Count);
    std::size_t Start = 0;
    // Finds the first place where Count of the letter stand together; for "DD-MMM-YYYY" with Count
    // 3 and 'M' this is position 3.
    for (; Start + Run <= Pattern.size(); ++Start)
        if (std::all_of(Pattern.begin() + static_cast<std::ptrdiff_t>(Start),
                        Pattern.begin() + static_cast<std::ptrdiff_t>(Start + Run),
                        [Letter](const AnsiString& C) { return C == AnsiString(1, Letter); }))
            break;
    if (Start + Run > Pattern.size()) return Default;
    AnsiString Taken;
    std::size_t TakenCount = 0;
    // Reading stops at the end of the text or where the format's run ends. Spaces inside the run
    // are skipped, and at most 20 characters are kept.
    for (std::size_t I = Start; I < Text.size() && Pattern[I] == AnsiString(1, Letter); ++I)
        if (Text[I] != " " && TakenCount < 20) {
            Taken += Text[I];
            ++TakenCount;
        }
    if (Taken.empty()) return -1;
    // For "MM/DD/YYYY" and "12/31/2024", the first M run covers "12", which reads as month 12.
    if (Count == 1) return ReadDecimal(Taken);
    // A three-letter run holds a month name. Its length limits how much of each locale month name
    // is compared.
    const int Month = MonthFromName(Taken, static_cast<std::uint8_t>(TakenCount));
    return Month == 0 ? -1 : Month;
}

bool ScanFormatPositions(const AnsiString& DateFormat, const AnsiString& S, int& Y, int& M,
                         int& D) {
    // A name under MMM is tried first; month 0 means no such run, so the numeric M run is tried
    // next.
    M = ExtractFormatField(DateFormat, S, 'M', 3, 0);
    if (M == 0) M = ExtractFormatField(DateFormat, S, 'M', 1, 0);
    // A format without D gives day 1, and a format without Y gives the current year.
    D = ExtractFormatField(DateFormat, S, 'D', 1, 1);
    Y = ExtractFormatField(DateFormat, S, 'Y', 1, formstore::CurrentYear());
    // A blank year is no year: widening it would turn "12/31/    " into the
    // last year of the previous century.
    if (Y < 0) return false;
    Y = ExpandYear(Y);
    return ValidTriple(Y, M, D);
}

void ScanBlanks(const AnsiString& S, std::size_t& Pos) {
    while (Pos < S.size() && S[Pos] == ' ')
        ++Pos;
}

// Skips leading blanks. It is true only when at least one digit was read.
bool ScanNumber(const AnsiString& S, std::size_t& Pos, int& Number) {
    ScanBlanks(S, Pos);
    const std::size_t Start = Pos;
    Number = 0;
    // Reading stops once the value reaches 1000, so at most four digits are taken. A fifth digit
    // is left over and makes ScanFree's final check fail.
    while (Pos < S.size() && std::isdigit(static_cast<unsigned char>(S[Pos])) && Number < 1000)
        Number = Number * 10 + (S[Pos++] - '0');
    return Pos > Start;
}

bool ScanChar(const AnsiString& S, std::size_t& Pos, char Ch) {
    ScanBlanks(S, Pos);
    if (Pos < S.size() && S[Pos] == Ch) {
        ++Pos;
        return true;
    }
    return false;
}

std::size_t CharLength(const AnsiString& S, std::size_t I) {
    const auto Lead = static_cast<unsigned char>(S[I]);
    // The length of one UTF-8 character from its lead byte, cut short at the end of the text.
    const std::size_t Len = Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : Lead >= 0xC0 ? 2 : 1;
    return std::min(Len, S.size() - I);
}

// The text read as numbers separated by the date separator, in the order of
// the format: two numbers mean the current year.
bool ScanFree(const AnsiString& DateFormat, const AnsiString& S, int& Y, int& M, int& D) {
    const TDateOrder Order = GetDateOrder(DateFormat);
    const char Separator = FormatSettings().DateSeparator;
    std::size_t Pos = 0;
    // A format beginning with an era ('g') lets the text open with an era name, which is skipped
    // character by character up to the first digit.
    if (!FormatSettings().ShortDateFormat.empty() && FormatSettings().ShortDateFormat[0] == 'g')
        while (Pos < S.size() && !std::isdigit(static_cast<unsigned char>(S[Pos])))
            Pos += CharLength(S, Pos);
    int N1, N2, N3;
    if (!ScanNumber(S, Pos, N1) || !ScanChar(S, Pos, Separator) || !ScanNumber(S, Pos, N2))
        return false;
    // A second separator means a full date. Otherwise the two numbers are a day and a month.
    if (ScanChar(S, Pos, Separator)) {
        if (!ScanNumber(S, Pos, N3)) return false;
        switch (Order) {
        case TDateOrder::doMDY:
            Y = N3, M = N1, D = N2;
            break;
        case TDateOrder::doDMY:
            Y = N3, M = N2, D = N1;
            break;
        case TDateOrder::doYMD:
            Y = N1, M = N2, D = N3;
            break;
        }
        Y = ExpandYear(Y);
    } else {
        Y = formstore::CurrentYear();
        // With dot separators in day-first order, "31.12" gives 31 December of the current year;
        // other orders read the first number as the month.
        if (Order == TDateOrder::doDMY)
            D = N1, M = N2;
        else
            M = N1, D = N2;
    }
    // One trailing separator and any trailing blanks are allowed.
    ScanChar(S, Pos, Separator);
    ScanBlanks(S, Pos);
    // The whole text must be used up, so "12/31/2024x" is refused.
    return ValidTriple(Y, M, D) && Pos == S.size();
}

bool InternalStrToDate(const AnsiString& DateFormat, const AnsiString& S, TDateTime& Value) {
    // Empty text is the null date, not an error, so the ...Def functions return NullDate for it
    // rather than their default.
    if (S.empty()) {
        Value = NullDate;
        return true;
    }
    int Y, M, D;
    // The positional reading is tried first; free reading runs only when that fails.
    if (!ScanFormatPositions(DateFormat, S, Y, M, D) && !ScanFree(DateFormat, S, Y, M, D))
        return false;
    return TryEncodeDate(Y, M, D, Value);
}

} // namespace

bool IsLeapYear(int AYear) {
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    return (AYear % 4 == 0) && (AYear % 100 != 0 || AYear % 400 == 0);
}

int DaysPerMonth(int AYear, int AMonth) {
    // EConvertError for a month outside 1 to 12.
    if (AMonth < 1 || AMonth > 12)
        throw EConvertError(Format("Invalid month %d: a month is 1 to 12", AMonth));
    int Result = MonthLengths[static_cast<std::size_t>(AMonth - 1)];
    if (AMonth == 2 && IsLeapYear(AYear)) ++Result;
    return Result;
}

TDateTime FirstDayOfNextMonth() {
    int Y, M, D;
    Decode(Date(), Y, M, D);
    // December rolls over to 1 January of the next year. Like the two functions below, it works
    // from today's date and returns a date with no time.
    return M == 12 ? EncodeDate(Y + 1, 1, 1) : EncodeDate(Y, M + 1, 1);
}

TDateTime FirstDayOfPrevMonth() {
    int Y, M, D;
    Decode(Date(), Y, M, D);
    return M == 1 ? EncodeDate(Y - 1, 12, 1) : EncodeDate(Y, M - 1, 1);
}

TDateTime LastDayOfPrevMonth() {
    int Y, M, D;
    Decode(Date(), Y, M, D);
    // The day before the first of this month; in March 2024 that is 29 February.
    return EncodeDate(Y, M, 1) - 1.0;
}

Word ExtractDay(TDateTime ADate) {
    Word Y, M, D;
    DecodeDate(ADate, Y, M, D);
    return D;
}

Word ExtractMonth(TDateTime ADate) {
    Word Y, M, D;
    DecodeDate(ADate, Y, M, D);
    return M;
}

Word ExtractYear(TDateTime ADate) {
    Word Y, M, D;
    DecodeDate(ADate, Y, M, D);
    return Y;
}

TDateTime IncDate(TDateTime ADate, int Days, int Months, int Years) {
    int Y, M, D;
    Decode(ADate, Y, M, D);
    // Summed wide so that a huge shift cannot overflow; a year outside the
    // calendar becomes 0, which the encoding below refuses with its error.
    std::int64_t Year = std::int64_t(Y) + Years + Months / 12;
    // Whole years came out above; only the remaining months shift M. From January 2024, Months -13
    // gives Year 2023 and M 0, which wraps to December 2022.
    M += Months % 12;
    if (M < 1) {
        M += 12;
        --Year;
    } else if (M > 12) {
        M -= 12;
        ++Year;
    }
    Y = Year < 1 || Year > 9999 ? 0 : static_cast<int>(Year);
    // The day is clamped: 31 January plus one month is 29 February 2024.
    D = std::min(D, DaysPerMonth(Y, M));
    // Before 30 Dec 1899 the time of day counts away from zero, so it is
    // carried over by its size, not added with its sign.
    TDateTime Result = EncodeDate(Y, M, D) + Days;
    // Days are added after clamping, and the time of day comes back from ADate.
    ReplaceTime(Result, ADate);
    return Result;
}

TDateTime IncDay(TDateTime ADate, int Delta) {
    return ADate + Delta;
}

TDateTime IncMonth(TDateTime ADate, int Delta) {
    return IncDate(ADate, 0, Delta, 0);
}

TDateTime IncYear(TDateTime ADate, int Delta) {
    return IncDate(ADate, 0, 0, Delta);
}

void DateDiff(TDateTime Date1, TDateTime Date2, Word& Days, Word& Months, Word& Years) {
    // Swapping makes the result the distance between the two dates, whatever their order.
    if (Date1 > Date2) std::swap(Date1, Date2);
    int Y1, M1, D1, Y2, M2, D2;
    Decode(Date1, Y1, M1, D1);
    Decode(Date2, Y2, M2, D2);
    int Y = Y2 - Y1, M = 0, D = 0;
    // A later month that comes earlier in the year borrows a year.
    if (M2 < M1) {
        M += 12;
        --Y;
    }
    M += M2 - M1;
    if (D2 < D1) {
        // A later day that comes earlier in the month borrows the length of Date1's month. From 31
        // January to 1 March 2024 this gives 0 years, 1 month, 1 day.
        D += DaysPerMonth(Y1, M1);
        // With no month left to borrow, a year is taken: from 15 January 2024 to 10 January 2025
        // the result is 0 years, 11 months, 26 days.
        if (M == 0) {
            --Y;
            M = 11;
        } else {
            --M;
        }
    }
    D += D2 - D1;
    Days = static_cast<Word>(D);
    Months = static_cast<Word>(M);
    Years = static_cast<Word>(Y);
}

double MonthsBetween(TDateTime Date1, TDateTime Date2) {
    Word D, M, Y;
    DateDiff(Date1, Date2, D, M, Y);
    double Result = Y * 12 + M;
    // Leftover days round up in quarters: 2 to 6 give a quarter, 7 to 14 a half, 15 to 20 three
    // quarters, and 21 or more a whole month. So 1 year, 2 months, 10 days gives 14.5.
    if (D >= 21)
        Result += 1.0;
    else if (D >= 15)
        Result += 0.75;
    else if (D >= 7)
        Result += 0.5;
    else if (D >= 2)
        Result += 0.25;
    return Result;
}

bool ValidDate(TDateTime ADate) {
    int Y, M, D;
    Decode(ADate, Y, M, D);
    return ValidTriple(Y, M, D);
}

int DaysInPeriod(TDateTime Date1, TDateTime Date2) {
    if (!ValidDate(Date1) || !ValidDate(Date2)) return 0;
    // Counts both end days, in either order: 1 to 3 January gives 3. An invalid date gives 0.
    return static_cast<int>(std::fabs(Trunc(Date2) - Trunc(Date1))) + 1;
}

int DaysBetween(TDateTime Date1, TDateTime Date2) {
    // Counted as a double first: values far outside the calendar must not
    // overflow the integer.
    const double Result = Trunc(Date2) - Trunc(Date1) + 1;
    // A Date2 before Date1, or a NaN, counts as 0.
    if (!(Result >= 0)) return 0;
    return Result >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                              : static_cast<int>(Result);
}

TDateTime IncTime(TDateTime ATime, int Hours, int Minutes, int Seconds, int MSecs) {
    // Only the hours under a day go into milliseconds, and whole days are added as days below. The
    // 64-bit sum keeps large minute or second counts from overflowing.
    const std::int64_t Span = std::int64_t(Hours % 24) * 3600000 + std::int64_t(Minutes) * 60000 +
                              std::int64_t(Seconds) * 1000 + MSecs;
    double Result = ATime + Hours / 24 + static_cast<double>(Span) / MSecsPerDay;
    // One day is added back: at 06:00 (0.25), IncHour by -7 gives about -0.0417, which becomes
    // 0.9583, or 23:00.
    if (Result < 0) Result += 1.0;
    return Result;
}

TDateTime IncHour(TDateTime ATime, int Delta) {
    return IncTime(ATime, Delta, 0, 0, 0);
}

TDateTime IncMinute(TDateTime ATime, int Delta) {
    return IncTime(ATime, 0, Delta, 0, 0);
}

TDateTime IncSecond(TDateTime ATime, int Delta) {
    return IncTime(ATime, 0, 0, Delta, 0);
}

TDateTime IncMSec(TDateTime ATime, int Delta) {
    return IncTime(ATime, 0, 0, 0, Delta);
}

TDateTime CutTime(TDateTime ADate) {
    return Trunc(ADate);
}

Word CurrentYear() {
    return ::CurrentYear();
}

TDateOrder GetDateOrder(const AnsiString& DateFormat) {
    // The first of D, E, Y or M, in either case, decides the order; "yyyy-mm-dd" gives year first.
    // A format with none of these is read day first.
    for (char C : DateFormat) {
        switch (std::toupper(static_cast<unsigned char>(C))) {
        case 'D':
            return TDateOrder::doDMY;
        case 'E':
        case 'Y':
            return TDateOrder::doYMD;
        case 'M':
            return TDateOrder::doMDY;
        default:
            break;
        }
    }
    return TDateOrder::doDMY;
}

std::uint8_t MonthFromName(const AnsiString& S, std::uint8_t MaxLen) {
    if (S.empty()) return 0;
    const AnsiString Head = CharacterPrefix(S, MaxLen);
    const auto& Names = FormatSettings().LongMonthNames;
    // Compares, ignoring case, only the first MaxLen characters of the text and of each long month
    // name, skipping empty names. It returns the first match counted from 1, or 0 when none
    // matches.
    for (std::size_t I = 0; I < Names.size(); ++I)
        if (!Names[I].empty() && AnsiSameText(Head, CharacterPrefix(Names[I], MaxLen)))
            return static_cast<std::uint8_t>(I + 1);
    return 0;
}

TDateTime StrToDateFmt(const AnsiString& DateFormat, const AnsiString& S) {
    TDateTime Result;
    if (!InternalStrToDate(DateFormat, S, Result))
        throw EConvertError(Format("'%s' is not a valid date", S));
    return Result;
}

TDateTime StrToDateDef(const AnsiString& S, TDateTime Default) {
    return StrToDateFmtDef(FormatSettings().ShortDateFormat, S, Default);
}

TDateTime StrToDateFmtDef(const AnsiString& DateFormat, const AnsiString& S, TDateTime Default) {
    TDateTime Result;
    // The default comes back without its time of day.
    if (!InternalStrToDate(DateFormat, S, Result)) return Trunc(Default);
    return Result;
}

AnsiString DefDateFormat(bool AFourDigitYear) {
    switch (GetDateOrder(FormatSettings().ShortDateFormat)) {
    case TDateOrder::doMDY:
        return AFourDigitYear ? "MM/DD/YYYY" : "MM/DD/YY";
    case TDateOrder::doDMY:
        return AFourDigitYear ? "DD/MM/YYYY" : "DD/MM/YY";
    case TDateOrder::doYMD:
        break;
    }
    return AFourDigitYear ? "YYYY/MM/DD" : "YY/MM/DD";
}

AnsiString DefDateMask(char BlanksChar, bool AFourDigitYear) {
    AnsiString Mask = "!99/99/99;1;";
    // Two-digit masks are the same for every order; a four-digit mask puts the year group first
    // only for year-first locales.
    if (AFourDigitYear)
        Mask = GetDateOrder(FormatSettings().ShortDateFormat) == TDateOrder::doYMD
                   ? "!9999/99/99;1;"
                   : "!99/99/9999;1;";
    // The blank character goes after the last ';' of the mask.
    return Mask + BlanksChar;
}

AnsiString FormatLongDate(TDateTime Value) {
    // The locale has no long form for a value outside the calendar.
    if (!ValidDate(Value)) return AnsiString();
    // Uses the locale's long date form, with trailing blanks removed.
    return TrimRight(FormatDateTime("dddddd", Value));
}

AnsiString FormatLongDateTime(TDateTime Value) {
    // The null date gives empty text rather than a formatted date.
    if (Value == NullDate) return AnsiString();
    return FormatLongDate(Value) + FormatDateTime(" tt", Value);
}

} // namespace formstore
