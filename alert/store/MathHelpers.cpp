#include "alert/store/MathHelpers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

TRoundingRoutine RoundingRoutine = RoundHalfAwayFromZero;

namespace {

// Magnitude (finite, not negative) rounded to a multiple of 10 to the power
// Places (1 or more), halves up, as the double nearest to that multiple.
// Worked in decimal digits rather than by scaling: 10 to a power of 23 or
// more is no double, and dividing by a power of ten that is one only
// approximately gives 799999.99999999988 where 800000 is meant. Half of the
// step is a whole number, so the whole part of the magnitude decides alone.
double RoundToPowerOfTen(double Magnitude, int Places) {
    char digits[400];
    const int length = std::snprintf(digits, sizeof digits, "%.0f", std::floor(Magnitude));
    if (length <= 0 || length >= static_cast<int>(sizeof digits)) return Magnitude;
    if (Places > length) return 0.0;
    std::string multiple(digits, static_cast<std::size_t>(length - Places));
    const bool up = digits[length - Places] >= '5';
    const auto parse = [Places](std::string Figures, double& Result) {
        Figures += 'e';
        Figures += std::to_string(Places);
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
    if (multiple.empty()) return 0.0;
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
    if (Decimals < 0) {
        // From 10 to the power 310 on, half a step is more than any double.
        const double rounded =
            Decimals < -310 ? 0.0 : RoundToPowerOfTen(std::fabs(Value), -Decimals);
        return Value >= 0 ? rounded : -rounded;
    }
    const double scale = std::pow(10.0, Decimals);
    const double magnitude = std::fabs(Value) * scale;
    // From 2^52 up a double holds no fraction at this scale, so there is
    // nothing to round; scaling back could only lose the figure to
    // infinity or to the spacing of large doubles.
    if (!(magnitude < 4503599627370496.0)) return Value;
    // The half is compared, not added: adding 0.5 to a figure just below a
    // half can round the sum up to the next whole number.
    double whole = std::floor(magnitude);
    if (magnitude - whole >= 0.5) whole += 1.0;
    const double rounded = whole / scale;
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
