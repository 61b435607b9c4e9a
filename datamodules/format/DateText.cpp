#include "datamodules/format/DateText.h"

#include "datamodules/format/DateSettings.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/StrUtils.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

constexpr std::array<const char*, 17> DatePatterns{
    "yyyy/mm/dd",
    "mm/dd/yy h:nnam/pm",
    "mm/dd/yy",
    "yymmdd",
    "h:nn AM/PM",
    "ddd mmm d",
    "mm/dd/yyyy",
    "yyyy/mm/dd hh:nn:ss'.000'",
    "ddd mmm d h:nnam/pm",
    "dd/mm/yy",
    "mmm d h:nnam/pm",
    "mmm d yyyy",
    "dd/mm/yyyy",
    "ddmmyy",
    "mmddyy",
    "dd/mm/yy h:nnam/pm",
    "yyyymmdd",
};

// A whole number in decimal, at least two characters long. The magnitude
// is wide enough for every whole value a single-precision float can hold
// (below 2^128), so no minute count is ever out of range.
AnsiString TwoDigits(unsigned __int128 Magnitude) {
    AnsiString text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(Magnitude % 10)));
        Magnitude /= 10;
    } while (Magnitude != 0);
    if (text.size() < 2) text.insert(0, "0");
    return text;
}

// The decimal number a single stands for: the shortest text that reads back
// as the same single. Its binary value would show noise figures (7.3 is
// 7.30000019073486 as a double), while a fixed count of figures would drop
// some a large count keeps (12345678 is a single exactly).
double ShortestDecimal(float Value) {
    if (!std::isfinite(Value)) return Value;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, Value);
    double shortest = Value;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

// Hours and minutes of a minute count, truncated toward zero.
AnsiString HoursAndMinutes(float Minutes) {
    // Not a number of minutes at all: say so rather than convert it.
    if (std::isnan(Minutes)) return "NAN";
    if (std::isinf(Minutes)) return Minutes < 0 ? "-INF" : "INF";
    // A negative count (a correction, a clock-out before its clock-in) is
    // split by its size and signed in front: -75 is -01:15, never 00:-75
    // with more minutes than an hour holds.
    const bool negative = Minutes <= -1.0f;
    const auto whole = static_cast<unsigned __int128>(std::fabs(std::trunc(Minutes)));
    return AnsiString(negative ? "-" : "") + TwoDigits(whole / 60) + ":" +
           TwoDigits(whole % 60);
}

} // namespace

void FormatDateByCode(TDateTime Value, AnsiString& Output, int Code) {
    ForceDateTimeSettings();
    if (Code < 1 || Code > static_cast<int>(DatePatterns.size())) return;
    // A slash in a pattern prints the date separator: these texts are for
    // people. A caller writing one into a statement holds the separator at
    // '/' (TSlashDateSeparator) around the call.
    Output = FormatDateTime(DatePatterns[Code - 1], Value);
}

void DateTimeTextToTimeText(const AnsiString& DateTimeText, AnsiString& Output) {
    ForceDateTimeSettings();
    AnsiString text = DateTimeText;
    if (text.size() < 19) text += " 00:00:00";
    const TDateTime time = StrToTime(Copy(text, 12, 8));
    FormatDateByCode(time, Output, 5);
}

void DateTimeTextToDateText(const AnsiString& DateTimeText, AnsiString& Output, int Mode) {
    // Forced before the parse as well: the text is in the stored form,
    // whatever the settings were when the call came.
    TDateTime date;
    ParseDateText(DateTimeText, date);
    FormatDateByCode(date, Output, Mode == 1 ? 3 : 1);
}

void ParseDateText(const AnsiString& DateText, TDateTime& Output) {
    ForceDateTimeSettings();
    TSlashDateSeparator slashes;
    Output = StrToDate(Copy(DateText, 1, 10));
}

void DateTextByPreference(int DatePreference, const AnsiString& DateText, AnsiString& Output) {
    Output.clear();
    if (!DateText.empty()) ConvertDateText(DateText, Output, DatePreference == 1 ? 7 : 9);
}

void ConvertDateText(const AnsiString& DateText, AnsiString& Output, int Conversion) {
    ForceDateTimeSettings();
    // 0-based positions of a yyyy/mm/dd text: year 0-3, month 5-6, day 8-9.
    const auto part = [&](int first, int count) { return Copy(DateText, first + 1, count); };
    if (Conversion == 7)
        Output = part(5, 2) + "/" + part(8, 2) + "/" + part(2, 2);
    else if (Conversion == 9)
        Output = part(8, 2) + "/" + part(5, 2) + "/" + part(2, 2);
}

void FormatMinutes(int Mode, float Minutes, AnsiString& Output) {
    switch (Mode) {
    case 0:
        Output = FloatToStr(ShortestDecimal(Minutes));
        break;
    case 1:
        Output = HoursAndMinutes(Minutes);
        break;
    case 2:
        Output = FloatToStrF(Minutes * 0.016666666666666667, ffFixed, 4, 2);
        break;
    default:
        break;
    }
}

void Hour12To24(int AmPm, int Hour12, int& Hour24) {
    // An hour too large to move by twelve is no hour of the clock either
    // way; it stays at the largest hour rather than wrapping to a negative one.
    if (AmPm == 1)
        Hour24 = Hour12 == 12 ? 12 : Hour12 > INT_MAX - 12 ? INT_MAX : Hour12 + 12;
    else
        Hour24 = Hour12 == 12 ? 0 : Hour12;
}
