#include "platform/rtl/StoredFloat.h"

#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

bool SameWord(const AnsiString& Text, const char* Word) {
    std::size_t First = Text.find_first_not_of(' ');
    if (First == AnsiString::npos) return false;
    std::size_t Last = Text.find_last_not_of(' ');
    const AnsiString Core = Text.substr(First, Last - First + 1);
    return std::equal(Core.begin(), Core.end(), Word, Word + std::char_traits<char>::length(Word),
                      [](char A, char B) { return std::toupper(static_cast<unsigned char>(A)) == B; });
}

} // namespace

AnsiString StoredFloatText(double Value, int Precision, bool AsSingle) {
    if (Value == 0 && std::signbit(Value)) return "-0";
    AnsiString Text;
    for (int Digits = std::clamp(Precision, 1, 18); Digits <= 18; ++Digits) {
        Text = FloatToStrF(Value, ffGeneral, Digits, 0);
        if (!std::isfinite(Value)) break;
        double Back = 0;
        if (!TryStrToFloat(Text, Back)) continue;
        if (AsSingle ? static_cast<float>(Back) == static_cast<float>(Value) : Back == Value) break;
    }
    // Only '.' and ',' are read under a decimal separator other than the
    // writer's: a number written with any other would be lost once the
    // separator changes, so it takes '.' (the mantissa's separator stands
    // after its first digit and before the exponent).
    const char Separator = FormatSettings().DecimalSeparator;
    if (Separator != '.' && Separator != ',') {
        const std::size_t At = Text.find(Separator, Text.find_first_of("0123456789"));
        if (At != AnsiString::npos && At < Text.find_first_of("Ee")) Text[At] = '.';
    }
    return Text;
}

bool TryStoredFloatText(const AnsiString& S, double& Value) {
    if (TryStrToFloat(S, Value)) return true;
    if (SameWord(S, "NAN")) {
        Value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (SameWord(S, "INF") || SameWord(S, "-INF")) {
        Value = SameWord(S, "INF") ? std::numeric_limits<double>::infinity()
                                   : -std::numeric_limits<double>::infinity();
        return true;
    }
    // Written under the other decimal separator.
    AnsiString Local = S;
    for (char& C : Local)
        if (C == '.' || C == ',') C = FormatSettings().DecimalSeparator;
    if (Local != S && TryStrToFloat(Local, Value)) return true;
    long double Wide = 0;
    if (!TryStrToFloat(Local, Wide)) return false;
    // Fifteen digits round the largest double up to a text past it.
    static const long double FifteenDigitMax = 1.79769313486232e308L;
    if (std::fabs(Wide) <= static_cast<long double>(DBL_MAX) || std::fabs(Wide) > FifteenDigitMax)
        return false;
    Value = Wide < 0 ? -DBL_MAX : DBL_MAX;
    return true;
}
