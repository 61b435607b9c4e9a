#include "alert/store/MathHelpers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>

TRoundingRoutine RoundingRoutine = RoundHalfAwayFromZero;

namespace {

// Every digit of a double after the point: the smallest has 1074 of them.
constexpr int FractionDigits = 1074;

// Magnitude (finite, not negative) rounded to a multiple of 10 to the power
// -Decimals, halves of the exact value up, as the double nearest to that
// multiple. Worked in the exact decimal digits of the magnitude rather than
// by scaling: 10 to a power beyond 22 is no double or only approximately
// one, and dividing by it gives 1.4999999999999997e-23 where 1.5e-23 is
// meant, or leaves digits where a power past 10^308 is infinity.
double RoundDecimalDigits(double Magnitude, long long Decimals) {
    if (Decimals >= FractionDigits) return Magnitude;
    char text[400 + FractionDigits];
    const int length = std::snprintf(text, sizeof text, "%.*f", FractionDigits, Magnitude);
    if (length <= 0 || length >= static_cast<int>(sizeof text)) return Magnitude;
    std::string digits(text, static_cast<std::size_t>(length));
    const std::size_t point = digits.find('.');
    digits.erase(point, 1);
    // The digits before the place rounded at; the next one decides.
    const long long kept = static_cast<long long>(point) + Decimals;
    if (kept < 0) return 0.0;
    std::string multiple = digits.substr(0, static_cast<std::size_t>(kept));
    const bool up = digits[static_cast<std::size_t>(kept)] >= '5';
    const auto parse = [Decimals](std::string Figures, double& Result) {
        Figures += 'e';
        Figures += std::to_string(-Decimals);
        const auto parsed = std::from_chars(Figures.data(), Figures.data() + Figures.size(), Result);
        return parsed.ec == std::errc();
    };
    double result = 0.0;
    if (up) {
        std::string next = multiple.empty() ? std::string("0") : multiple;
        std::size_t at = next.size();
        while (at > 0 && next[at - 1] == '9')
            next[--at] = '0';
        if (at == 0)
            next.insert(next.begin(), '1');
        else
            ++next[at - 1];
        // A multiple past the largest double would be infinity: the one
        // below it, which the magnitude itself bounds, is taken instead.
        if (parse(next, result)) return result;
    }
    if (multiple.empty() || multiple.find_first_not_of('0') == std::string::npos) return 0.0;
    parse(multiple, result);
    return result;
}

} // namespace

double RoundToDecimals(double Value, int Decimals) {
    return RoundingRoutine(Value, Decimals);
}

double RoundHalfAwayFromZero(double Value, int Decimals) {
    // Not a number and the infinities have no digits to round.
    if (!std::isfinite(Value)) return Value;
    double rounded = 0.0;
    const double magnitude = Decimals >= 0 && Decimals <= 22
                                 ? std::fabs(Value) * std::pow(10.0, Decimals)
                                 : std::numeric_limits<double>::infinity();
    if (magnitude < 4503599627370496.0) {
        // 10 to the power 22 and below is exact, and below 2^52 the scaled
        // figure still holds the fraction that decides: the half is
        // compared, not added, since adding 0.5 to a figure just below a
        // half can round the sum up to the next whole number.
        double whole = std::floor(magnitude);
        if (magnitude - whole >= 0.5) whole += 1.0;
        rounded = whole / std::pow(10.0, Decimals);
    } else {
        rounded = RoundDecimalDigits(std::fabs(Value), Decimals);
    }
    return Value >= 0 ? rounded : -rounded;
}

int CompareWithTolerance(double A, double B, double Tolerance) {
    const double difference = A - B;
    if (std::fabs(difference) < Tolerance) return 0;
    return difference > 0 ? 1 : -1;
}

bool EqualWithTolerance(double A, double B, double Tolerance) {
    return CompareWithTolerance(A, B, Tolerance) == 0;
}

bool IsZeroWithTolerance(double A, double Tolerance) {
    return EqualWithTolerance(A, 0.0, Tolerance);
}
