// Format and FormatFloat over the patterns the program builds statements and
// messages with, each beside snprintf writing the nearest C pattern into a
// std::string in the same run. Read the ratio of the pairs; snprintf has
// no thousands separators, sections or money format, so its side is a
// floor for those.
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Format.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// The pattern is written into a 256-byte stack buffer and the written characters are copied into a
// std::string; a negative snprintf result gives an empty string.
template <typename... Args>
std::string Printf(const char* format, Args... args) {
    char text[256];
    const int length = std::snprintf(text, sizeof text, format, args...);
    return std::string(text, length < 0 ? 0 : length);
}

// One function serves all eight reference shapes, chosen by the captured number, so the switch's
// branch is part of the timed loop on this side.
void BM_Snprintf(benchmark::State& state, int shape) {
    // The id grows on each pass, as in BM_FormatInteger, so the written number differs every time.
    int id = 0;
    double value = 1234567.891;
    for (auto _ : state) {
        switch (shape) {
        case 0: benchmark::DoNotOptimize(Printf("An invalid Alert Id ('%d') was encountered.", ++id)); break;
        case 1:
            benchmark::DoNotOptimize(Printf("update %s set Sent = 1 where AlertId = %d and EmpNbr = '%s'",
                                            "AlertHistory", 12345, "E-0042"));
            break;
        case 2: benchmark::DoNotOptimize(Printf("%-12s|%8.2f|%5.3d|%x", "widget", 1234.5678, 7, 0xBEEF)); break;
        // This stands in for "%m %n": the money and number conversions lose their separators and
        // currency and become plain "%.2f".
        case 3: benchmark::DoNotOptimize(Printf("%.2f %.2f", 1234567.891, 9876.5)); break;
        // The value grows by 0.01 on each pass, matching BM_FormatFloatThousands, but here it is
        // written without thousands separators.
        case 4: benchmark::DoNotOptimize(Printf("%.2f", value)); value += 0.01; break;
        // The parentheses are fixed text around a positive value, the shape that the negative
        // section of the FormatFloat pattern writes.
        case 5: benchmark::DoNotOptimize(Printf("(%.2f)", 42.125)); break;
        // Both sides write 0.000123456 as 1.235E-04.
        case 6: benchmark::DoNotOptimize(Printf("%.3E", 0.000123456)); break;
        // Fifteen significant digits give 0.666666666666667 as FloatToStr's reference.
        default: benchmark::DoNotOptimize(Printf("%.15g", 2.0 / 3.0)); break;
        }
    }
}
// The numbers match the case labels, and each name matches the Format or FormatFloat benchmark it
// is paired with.
BENCHMARK_CAPTURE(BM_Snprintf, FormatInteger, 0);
BENCHMARK_CAPTURE(BM_Snprintf, FormatStatement, 1);
BENCHMARK_CAPTURE(BM_Snprintf, FormatPadded, 2);
BENCHMARK_CAPTURE(BM_Snprintf, FormatMoney, 3);
BENCHMARK_CAPTURE(BM_Snprintf, FormatFloatThousands, 4);
BENCHMARK_CAPTURE(BM_Snprintf, FormatFloatSections, 5);
BENCHMARK_CAPTURE(BM_Snprintf, FormatFloatScientific, 6);
BENCHMARK_CAPTURE(BM_Snprintf, FloatToStr, 7);

void BM_FormatInteger(benchmark::State& state) {
    int id = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Format("An invalid Alert Id ('%d') was encountered.", ++id));
}
BENCHMARK(BM_FormatInteger);

void BM_FormatStatement(benchmark::State& state) {
    // The table name is built once outside the loop, so only the formatting is timed.
    const AnsiString table = "AlertHistory";
    for (auto _ : state)
        benchmark::DoNotOptimize(Format(
            "update %s set Sent = 1 where AlertId = %d and EmpNbr = '%s'", table, 12345, "E-0042"));
}
BENCHMARK(BM_FormatStatement);

void BM_FormatPadded(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Format("%-12s|%8.2f|%5.3d|%x", "widget", 1234.5678, 7, 0xBEEF));
}
BENCHMARK(BM_FormatPadded);

// snprintf has no equivalent of the %m money and %n number conversions.
void BM_FormatMoney(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Format("%m %n", 1234567.891, 9876.5));
}
BENCHMARK(BM_FormatMoney);

void BM_FormatFloatThousands(benchmark::State& state) {
    double value = 1234567.891;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFloat("#,##0.00", value));
        value += 0.01;
    }
}
BENCHMARK(BM_FormatFloatThousands);

void BM_FormatFloatSections(benchmark::State& state) {
    // The sections are positive; negative; zero, and the negative value selects the second
    // section.
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatFloat("0.00;(0.00);'zero'", -42.125));
}
BENCHMARK(BM_FormatFloatSections);

void BM_FormatFloatScientific(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatFloat("0.000E+00", 0.000123456));
}
BENCHMARK(BM_FormatFloatScientific);

void BM_FloatToStr(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FloatToStr(2.0 / 3.0));
}
BENCHMARK(BM_FloatToStr);

} // namespace
