// Formatting and parsing dates under the program's own settings, the shapes
// its statements and displays use most, each beside the C library doing the
// nearest work in the same run: the date split into a struct tm and written
// by strftime, and the text read back by strptime. Read the ratio of the
// pairs; the C library's side knows no format settings, so it is a floor.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FormatSettings.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

const double Sample = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);

void UseProgramSettings() {
    ResetFormatSettings();
    FormatSettings().ShortDateFormat = "yyyy/mm/dd";
    FormatSettings().LongTimeFormat = "hh:mm:ss";
}

void BM_FormatDateTime(benchmark::State& state, const char* format) {
    UseProgramSettings();
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatDateTime(format, Sample));
}
BENCHMARK_CAPTURE(BM_FormatDateTime, statement_date, "yyyy/mm/dd");
BENCHMARK_CAPTURE(BM_FormatDateTime, time_stamp, "yyyy/mm/dd hh:nn:ss'.000'");
BENCHMARK_CAPTURE(BM_FormatDateTime, display_12_hour, "mm/dd/yy h:nnam/pm");
BENCHMARK_CAPTURE(BM_FormatDateTime, names, "ddd mmm d yyyy");
BENCHMARK_CAPTURE(BM_FormatDateTime, settings_c, "c");

// The reference: split the same value and let strftime write it.
void BM_Strftime(benchmark::State& state, const char* format) {
    for (auto _ : state) {
        Word year, month, day, hour, minute, second, msec;
        DecodeDateTime(Sample, year, month, day, hour, minute, second, msec);
        std::tm parts{};
        parts.tm_year = year - 1900;
        parts.tm_mon = month - 1;
        parts.tm_mday = day;
        parts.tm_hour = hour;
        parts.tm_min = minute;
        parts.tm_sec = second;
        parts.tm_wday = 2;
        char text[64];
        const std::size_t length = std::strftime(text, sizeof text, format, &parts);
        benchmark::DoNotOptimize(std::string(text, length));
    }
}
BENCHMARK_CAPTURE(BM_Strftime, statement_date, "%Y/%m/%d");
BENCHMARK_CAPTURE(BM_Strftime, time_stamp, "%Y/%m/%d %H:%M:%S.000");
BENCHMARK_CAPTURE(BM_Strftime, display_12_hour, "%m/%d/%y %I:%M%p");
BENCHMARK_CAPTURE(BM_Strftime, names, "%a %b %d %Y");
BENCHMARK_CAPTURE(BM_Strftime, settings_c, "%Y/%m/%d %H:%M:%S");

void BM_StrToDateTime(benchmark::State& state, const char* text) {
    UseProgramSettings();
    for (auto _ : state)
        benchmark::DoNotOptimize(StrToDateTime(text));
}
BENCHMARK_CAPTURE(BM_StrToDateTime, date_and_time, "2024/03/05 14:07:09");
BENCHMARK_CAPTURE(BM_StrToDateTime, date_only, "2024/03/05");
BENCHMARK_CAPTURE(BM_StrToDateTime, time_only, "2:07 PM");

// The reference: strptime reading the same texts with fixed patterns.
void BM_Strptime(benchmark::State& state, const char* text, const char* format) {
    for (auto _ : state) {
        std::tm parts{};
        benchmark::DoNotOptimize(strptime(text, format, &parts));
        benchmark::DoNotOptimize(parts);
    }
}
BENCHMARK_CAPTURE(BM_Strptime, date_and_time, "2024/03/05 14:07:09", "%Y/%m/%d %H:%M:%S");
BENCHMARK_CAPTURE(BM_Strptime, date_only, "2024/03/05", "%Y/%m/%d");
BENCHMARK_CAPTURE(BM_Strptime, time_only, "2:07 PM", "%I:%M %p");

} // namespace
