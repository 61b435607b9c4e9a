/*
 * Converts between text and integers, floating-point values and Currency amounts. Every number
 * that is shown is first reduced to a TFloatRec of significant decimal digits and rounded on that
 * digit text. It is then laid out either by FloatToTextOf, for the fixed TFloatFormat styles, or
 * by FormatWithSections, for picture strings. Both layout paths receive a callable that
 * re-decimalizes the value at any precision and decimal count, so a layout can ask for a fresh
 * rounding once it knows how many places it shows. ParseInteger and ParseFloat read signs,
 * prefixes and the decimal separator by hand. All separators and currency text come from
 * FormatSettings() at call time.
 */
#include "platform/rtl/FloatFormat.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// --- Integers ---------------------------------------------------------------

// Reads an integer of the given width. Decimal values must fit the signed
// range; hexadecimal ones may use the whole unsigned range and wrap.
bool ParseInteger(const AnsiString& S, int bits, std::int64_t& value) {
    // Only leading spaces are skipped; a trailing space reaches the digit loop and makes the text
    // invalid.
    std::size_t i = 0;
    while (i < S.size() && S[i] == ' ')
        ++i;
    bool negative = false;
    // A sign may come before a hex prefix too, so "-$1" is accepted and negates the unsigned
    // value.
    if (i < S.size() && (S[i] == '-' || S[i] == '+')) negative = S[i++] == '-';
    bool hex = false;
    if (i < S.size() && S[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < S.size() && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Fails on empty text, a lone sign or a bare prefix, since no digit follows.
    if (i == S.size()) return false;
    const std::uint64_t signedMax = bits == 32 ? 0x7FFFFFFFull : 0x7FFFFFFFFFFFFFFFull;
    // A decimal magnitude may reach one past the signed maximum only when negative, so
    // "-2147483648" fits 32 bits and "2147483648" does not.
    const std::uint64_t limit =
        hex ? (bits == 32 ? 0xFFFFFFFFull : ~0ull) : signedMax + (negative ? 1 : 0);
    const unsigned base = hex ? 16 : 10;
    std::uint64_t magnitude = 0;
    for (; i < S.size(); ++i) {
        const char c = S[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        // The test divides before it multiplies, so the check itself cannot overflow. With the
        // 32-bit decimal limit 2147483647 and magnitude 214748364, digit 7 gives 2147483640/10 =
        // 214748364 and passes, while digit 8 gives 214748363 and is rejected.
        if (magnitude > (limit - digit) / base) return false;
        magnitude = magnitude * base + digit;
    }
    // Negation wraps in unsigned arithmetic, and the casts below reinterpret the bit pattern at
    // the requested width, so "$FFFFFFFF" at 32 bits reads as -1.
    if (negative) magnitude = 0 - magnitude;
    if (bits == 32)
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    else
        value = static_cast<std::int64_t>(magnitude);
    return true;
}

[[noreturn]] void RaiseInteger(const AnsiString& S) {
    throw EConvertError("'" + S + "' is not a valid integer value");
}

// --- Decimal digits of a value --------------------------------------------------

// A value as significant decimal digits: 0.Digits x 10^Exponent. Zero has no
// digits; trailing zeros are never kept.
struct TFloatRec {
    // Power of ten applied to 0.Digits: 123 is Digits "123" with Exponent 3, and 0.05 is "5" with
    // Exponent -1.
    int Exponent = 0;
    bool Negative = false;
    bool Nan = false;
    bool Infinite = false;
    std::string Digits;

    // Zero is recognised only by its empty digit string, so any step that drops every digit must
    // leave the special flags clear.
    bool IsZero() const { return Digits.empty() && !Nan && !Infinite; }
    bool IsSpecial() const { return Nan || Infinite; }
};

// Also clears the sign, which is how a value rounded away to nothing loses its minus sign.
void MakeZero(TFloatRec& rec) {
    rec.Digits.clear();
    rec.Exponent = 0;
    rec.Negative = false;
}

// Keeps at most Precision significant digits and at most Decimals digits
// after the point, rounding halves away from zero on the digit text.
void RoundDigits(TFloatRec& rec, int precision, int decimals) {
    // Exponent + decimals is the number of digit positions up to the last allowed decimal, and the
    // smaller of that and precision is how many digits survive. The sum is widened because callers
    // pass NoDecimalLimit.
    const long long count =
        std::min<long long>(precision, static_cast<long long>(rec.Exponent) + decimals);
    // A negative count means the first digit lies more than one place past the last allowed
    // decimal, so the value can only be zero: 0.001 (Digits "1", Exponent -2) with one decimal
    // gives count -1.
    if (count < 0) {
        MakeZero(rec);
        return;
    }
    const auto keep = static_cast<std::size_t>(count);
    if (keep < rec.Digits.size()) {
        // Only the first dropped digit decides rounding. With keep 0 the value may still round up
        // to one unit: 0.6 with no decimals turns "6" into "1" with Exponent 1.
        const bool up = rec.Digits[keep] >= '5';
        rec.Digits.resize(keep);
        if (up) {
            std::size_t i = keep;
            // Trailing nines become zeros. If every kept digit was nine, a leading 1 is added and
            // the exponent grows: "995" at precision 2 becomes "100" with Exponent one higher, and
            // is later trimmed to "1".
            while (i > 0 && rec.Digits[i - 1] == '9')
                rec.Digits[--i] = '0';
            if (i == 0) {
                rec.Digits.insert(rec.Digits.begin(), '1');
                ++rec.Exponent;
            } else {
                ++rec.Digits[i - 1];
            }
        }
    }
    // Restores the no-trailing-zeros rule, which carries and the zero-padded snprintf text would
    // otherwise break.
    while (!rec.Digits.empty() && rec.Digits.back() == '0')
        rec.Digits.pop_back();
    if (rec.Digits.empty()) MakeZero(rec);
}

// Significant digits taken from a binary float; also the largest integer-digit count the
// placeholder path will lay out.
constexpr int MaxDoublePrecision = 18;
// A Currency amount is an exact integer, so it may show one more digit.
constexpr int MaxCurrencyPrecision = 19;

// A double and an extended value both give 18 correctly rounded significant
// digits ("d.ddddddddddddddddde+XX"); only the extended exponent reaches
// further (to about 10^4932 either way).
template <class Float>
TFloatRec DecimalOfFloat(Float value, int precision, int decimals) {
    TFloatRec rec;
    if (std::isnan(value)) {
        rec.Nan = true;
        return rec;
    }
    if (std::isinf(value)) {
        rec.Infinite = true;
        rec.Negative = value < 0;
        return rec;
    }
    // Zero keeps the default record (no digits, Exponent 0, no sign), so -0.0 formats like 0.
    if (value == Float(0)) return rec;
    rec.Negative = value < 0;
    // The fixed shape of %.17e output is relied on: buffer[0] is the first digit, buffer[2] to
    // buffer[18] are the other 17, and buffer[20] starts the signed exponent. For 123.0 the text
    // 1.23000000000000000e+02 gives 18 digits and Exponent 3.
    char buffer[48];
    if constexpr (std::is_same_v<Float, long double>)
        std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
    else
        std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
    rec.Digits.assign(1, buffer[0]);
    rec.Digits.append(buffer + 2, 17);
    // Adding 1 turns d.ddd x 10^e into the record's 0.dddd x 10^(e+1) form; atoi also reads the
    // exponent sign.
    rec.Exponent = std::atoi(buffer + 20) + 1;
    // This rounding also strips the padding zeros of the 18-digit text.
    RoundDigits(rec, std::clamp(precision, 1, MaxDoublePrecision), decimals);
    return rec;
}

TFloatRec Decimal(double value, int precision, int decimals) {
    return DecimalOfFloat(value, precision, decimals);
}

TFloatRec Decimal(long double value, int precision, int decimals) {
    return DecimalOfFloat(value, precision, decimals);
}

// Treats Val as a count of ten-thousandths: Val 12345 gives Digits "12345" with Exponent 1, that
// is 1.2345.
TFloatRec Decimal(const Currency& value, int precision, int decimals) {
    TFloatRec rec;
    if (value.Val == 0) return rec;
    rec.Negative = value.Val < 0;
    // Negating in unsigned arithmetic gives the most negative Val a magnitude as well.
    const std::uint64_t magnitude = rec.Negative ? 0 - static_cast<std::uint64_t>(value.Val)
                                                 : static_cast<std::uint64_t>(value.Val);
    rec.Digits = std::to_string(magnitude);
    rec.Exponent = static_cast<int>(rec.Digits.size()) - 4;
    RoundDigits(rec, std::clamp(precision, 1, MaxCurrencyPrecision), decimals);
    return rec;
}

// --- FloatToText ---------------------------------------------------------------

constexpr int NoDecimalLimit = 9999;

AnsiString SpecialText(const TFloatRec& rec) {
    if (rec.Nan) return "NAN";
    return rec.Negative ? "-INF" : "INF";
}

// Builds E, a sign (minus when negative, plus only if alwaysSign) and the absolute exponent
// zero-padded to minDigits: (-5, false, 2) gives E-05.
AnsiString ExponentText(int exponent, bool alwaysSign, int minDigits) {
    AnsiString text = "E";
    if (exponent < 0)
        text += '-';
    else if (alwaysSign)
        text += '+';
    AnsiString digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return text + digits;
}

// Positions before or after the stored digits read as '0'. Callers use this to pad integer parts
// and decimals, and to read a value below 1 through negative indices.
char DigitAt(const TFloatRec& rec, long long index) {
    return index >= 0 && index < static_cast<long long>(rec.Digits.size())
               ? rec.Digits[static_cast<std::size_t>(index)]
               : '0';
}

// Scientific when the integer part needs more digits than precision or the value is below 0.0001,
// otherwise plain. With precision 15, 1E15 has Exponent 16 and prints 1E15, 0.00001 has Exponent
// -4 and prints 1E-5, and 0.0001 (Exponent -3) prints 0.0001.
AnsiString GeneralText(const TFloatRec& rec, int precision, int expDigits) {
    if (rec.IsZero()) return "0";
    const char sep = FormatSettings().DecimalSeparator;
    AnsiString text = rec.Negative ? "-" : "";
    if (rec.Exponent > precision || rec.Exponent < -3) {
        text += rec.Digits[0];
        if (rec.Digits.size() > 1) {
            text += sep;
            text.append(rec.Digits, 1);
        }
        return text + ExponentText(rec.Exponent - 1, false, std::clamp(expDigits, 0, 4));
    }
    if (rec.Exponent <= 0) {
        text += '0';
        text += sep;
        // Writes -Exponent zeros between the point and the first digit: Digits "5" with Exponent
        // -1 gives 0.05.
        text.append(static_cast<std::size_t>(-rec.Exponent), '0');
        return text + rec.Digits;
    }
    // Integer places past the stored digits are zeros: "12" with Exponent 4 gives 1200.
    for (int i = 0; i < rec.Exponent; ++i)
        text += DigitAt(rec, i);
    if (static_cast<int>(rec.Digits.size()) > rec.Exponent) {
        text += sep;
        text.append(rec.Digits, static_cast<std::size_t>(rec.Exponent));
    }
    return text;
}

// Always shows exactly precision digits, padded with zeros, and a signed exponent; a zero value
// uses exponent 0.
AnsiString ExponentFormText(const TFloatRec& rec, int precision, int expDigits) {
    AnsiString text = rec.Negative ? "-" : "";
    text += DigitAt(rec, 0);
    if (precision > 1) {
        text += FormatSettings().DecimalSeparator;
        for (int i = 1; i < precision; ++i)
            text += DigitAt(rec, i);
    }
    const int exponent = rec.IsZero() ? 0 : rec.Exponent - 1;
    return text + ExponentText(exponent, true, std::clamp(expDigits, 0, 4));
}

void InsertThousands(AnsiString& integerPart) {
    const char sep = FormatSettings().ThousandSeparator;
    if (sep == '\0') return;
    // Inserts from the right so that the earlier positions stay valid: 1234567 gets a separator at
    // 4, then at 1, giving 1,234,567.
    for (auto at = static_cast<long long>(integerPart.size()) - 3; at > 0; at -= 3)
        integerPart.insert(static_cast<std::size_t>(at), 1, sep);
}

AnsiString ApplyCurrencyLayout(const AnsiString& number, bool negative) {
    // In each layout '$' stands for CurrencyString and '1' for the number; other characters are
    // copied. The settings index the tables modulo their size, so any setting selects some layout.
    static constexpr std::array<const char*, 4> positive{"$1", "1$", "$ 1", "1 $"};
    static constexpr std::array<const char*, 16> negativeLayouts{
        "($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
        "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    const TFormatSettings& settings = FormatSettings();
    const char* layout =
        negative ? negativeLayouts[static_cast<unsigned char>(settings.NegCurrFormat) % 16]
                 : positive[static_cast<unsigned char>(settings.CurrencyFormat) % 4];
    AnsiString text;
    for (const char* p = layout; *p != '\0'; ++p) {
        if (*p == '$')
            text += settings.CurrencyString;
        else if (*p == '1')
            text += number;
        else
            text += *p;
    }
    return text;
}

// Decimals are read from positions Exponent + j, so a value below 1 gets its leading zeros through
// DigitAt: 0.05 with two decimals (Digits "5", Exponent -1) gives 0.05. ffNumber and ffCurrency
// also group thousands.
AnsiString FixedText(const TFloatRec& rec, TFloatFormat format, int decimals) {
    AnsiString integerPart;
    if (rec.Exponent <= 0)
        integerPart = "0";
    else
        for (int i = 0; i < rec.Exponent; ++i)
            integerPart += DigitAt(rec, i);
    if (format != ffFixed) InsertThousands(integerPart);
    AnsiString number = integerPart;
    if (decimals > 0) {
        number += FormatSettings().DecimalSeparator;
        for (int j = 0; j < decimals; ++j)
            number += DigitAt(rec, static_cast<long long>(rec.Exponent) + j);
    }
    if (format == ffCurrency) return ApplyCurrencyLayout(number, rec.Negative);
    return rec.Negative ? "-" + number : number;
}

// Formats what `decimal(precision, decimals)` gives for a value.
template <typename Decimalize>
AnsiString FloatToTextOf(Decimalize decimal, TFloatFormat format, int precision, int digits,
                         int maxPrecision) {
    // The general and exponent forms round only by significant digits, passing no decimal limit.
    precision = std::clamp(precision, 1, maxPrecision);
    switch (format) {
    case TFloatFormat::ffGeneral: {
        const TFloatRec rec = decimal(precision, NoDecimalLimit);
        return rec.IsSpecial() ? SpecialText(rec) : GeneralText(rec, precision, digits);
    }
    case TFloatFormat::ffExponent: {
        const TFloatRec rec = decimal(precision, NoDecimalLimit);
        return rec.IsSpecial() ? SpecialText(rec) : ExponentFormText(rec, precision, digits);
    }
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
        // In the fixed styles, digits is the count of decimals and is rounded into the record
        // before layout.
        digits = std::clamp(digits, 0, 18);
        const TFloatRec rec = decimal(precision, digits);
        if (rec.IsSpecial()) return SpecialText(rec);
        // An integer part wider than precision cannot be shown in fixed form, so the value is
        // rounded again without a decimal limit and shown in general form with no exponent
        // padding.
        if (rec.Exponent > precision)
            return GeneralText(decimal(precision, NoDecimalLimit), precision, 0);
        return FixedText(rec, format, digits);
    }
    }
    // Reached only if format holds none of the five enumerators.
    return {};
}

// --- FormatFloat -------------------------------------------------------------

// What one section of a format string asks for.
struct SectionLayout {
    int DigitCount = 0;    // all 0 and # placeholders
    int DecimalIndex = -1; // placeholders before the decimal point
    int FirstDigit = 0;    // forced integer digits (from the first 0 to the point)
    int LastDigit = 0;     // forced decimals (from the point to the last 0)
    bool ThousandSep = false;
    bool Scientific = false;
};

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// Index of the closing quote of the literal opening at `open` (or the end).
std::size_t SkipLiteral(std::string_view s, std::size_t open) {
    // The same quote character closes the literal; an unclosed literal runs to the end of the
    // text.
    const std::size_t close = s.find(s[open], open + 1);
    return close == std::string_view::npos ? s.size() : close;
}

bool IsExponentAt(std::string_view s, std::size_t i) {
    // E or e followed by a sign starts an exponent; a bare E is plain text.
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// The sections "positive;negative;zero"; a ';' inside a literal is text.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    // Collection stops once three sections exist, so text after a third ';' is dropped: "a;b;c;d"
    // gives a, b and c. A ';' inside a literal is skipped along with it.
    for (std::size_t i = 0; i < format.size() && sections.size() < 3; ++i) {
        if (IsQuote(format[i])) {
            i = SkipLiteral(format, i);
        } else if (format[i] == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    // Adds the text after the last ';' (empty after a trailing ';') unless three sections are
    // already cut.
    if (sections.size() < 3) sections.push_back(format.substr(std::min(start, format.size())));
    return sections;
}

SectionLayout ScanSection(std::string_view section) {
    SectionLayout layout;
    int firstZero = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (IsQuote(c)) {
            i = SkipLiteral(section, i);
        } else if (c == '#') {
            ++layout.DigitCount;
        } else if (c == '0') {
            firstZero = std::min(firstZero, layout.DigitCount);
            ++layout.DigitCount;
            layout.LastDigit = layout.DigitCount;
        } else if (c == '.') {
            if (layout.DecimalIndex < 0) layout.DecimalIndex = layout.DigitCount;
        } else if (c == ',') {
            // A comma anywhere in the section turns grouping on, unless no thousand separator is
            // set.
            layout.ThousandSep = FormatSettings().ThousandSeparator != '\0';
        } else if (IsExponentAt(section, i)) {
            layout.Scientific = true;
            ++i;
            // Exponent zeros are not digit placeholders. The scan skips them, and the writer
            // counts them.
            while (i + 1 < section.size() && section[i + 1] == '0')
                ++i;
        }
    }
    if (layout.DecimalIndex < 0) layout.DecimalIndex = layout.DigitCount;
    // LastDigit becomes the count of forced decimals and FirstDigit the count of forced integer
    // digits. For "#,##0.00", DigitCount is 6, DecimalIndex 4, the first zero is at 3 and the last
    // at 6, giving FirstDigit 1 and LastDigit 2.
    layout.LastDigit = std::max(0, layout.LastDigit - layout.DecimalIndex);
    layout.FirstDigit =
        firstZero == std::numeric_limits<int>::max() ? 0 : layout.DecimalIndex - firstZero;
    layout.FirstDigit = std::max(0, layout.FirstDigit);
    return layout;
}

// Writes one section with the digits of the value placed so that `intDigits`
// of them stand before the decimal point.
class SectionWriter {
public:
    // Layout and Rec are kept by reference and must outlive the writer. intDigits is how many of
    // Rec's digits go before the point, and exponent is what an E part prints.
    SectionWriter(const SectionLayout& layout, const TFloatRec& rec, int intDigits, int exponent)
        : Layout(layout), Rec(rec), IntDigits(intDigits), Exponent(exponent) {}

    AnsiString Write(std::string_view section, bool sign) {
        // The sign comes before everything, including leading literal text.
        if (sign) Out += '-';
        int placeholder = 0;
        for (std::size_t i = 0; i < section.size(); ++i) {
            const char c = section[i];
            if (IsQuote(c)) {
                const std::size_t close = SkipLiteral(section, i);
                // Literal text is copied without its quotes.
                Out.append(section.substr(i + 1, close - i - 1));
                i = close;
            } else if (c == '0' || c == '#') {
                PutPlaceholder(placeholder++);
            } else if (c == '.' || c == ',') {
                // The point is written with the first decimal shown; the
                // thousands flag was taken by the scan.
            } else if (IsExponentAt(section, i)) {
                const bool alwaysSign = section[i + 1] == '+';
                ++i;
                int zeros = 0;
                while (i + 1 < section.size() && section[i + 1] == '0') {
                    ++i;
                    ++zeros;
                }
                Out += c;
                // ExponentText's own 'E' is dropped so that the section's E or e is kept as
                // written. E+ forces a sign, E- shows only a minus, and the width is the count of
                // following zeros, at most 4: E+00 with exponent 3 gives E+03.
                Out.append(ExponentText(Exponent, alwaysSign, std::min(zeros, 4)), 1);
            } else {
                Out += c;
            }
        }
        return Out;
    }

private:
    // Placeholder k counts from the left. Integer places count from the point, with 1 for units,
    // and the first placeholder also writes every integer digit that has no placeholder of its
    // own. Decimal places count from 1 after the point.
    void PutPlaceholder(int k) {
        if (k < Layout.DecimalIndex) {
            if (k == 0)
                for (int place = IntDigits; place > Layout.DecimalIndex; --place)
                    PutIntegerPlace(place);
            PutIntegerPlace(Layout.DecimalIndex - k);
        } else {
            PutDecimalPlace(k - Layout.DecimalIndex + 1);
        }
    }

    // Writes the digit of this place, a forced zero, or nothing for an unused '#'. A separator
    // follows places 4, 7, 10 and so on: 1234567 with "#,##0" writes 1, a separator, 234, a
    // separator, 567.
    void PutIntegerPlace(int place) {
        if (place <= IntDigits)
            Out += DigitAt(Rec, IntDigits - place);
        else if (place <= Layout.FirstDigit)
            Out += '0';
        else
            return;
        if (Layout.ThousandSep && place > 1 && (place - 1) % 3 == 0)
            Out += FormatSettings().ThousandSeparator;
    }

    void PutDecimalPlace(int j) {
        const int significant = static_cast<int>(Rec.Digits.size()) - IntDigits;
        // A decimal place is shown if a '0' forces it or the value has a digit there: 1.5 prints
        // as 1.5 with "0.##" and as 1.50 with "0.00".
        if (j > std::max(Layout.LastDigit, significant)) return;
        // The point appears only with the first written decimal, so output with no decimals has no
        // point.
        if (!PointWritten) {
            Out += FormatSettings().DecimalSeparator;
            PointWritten = true;
        }
        Out += DigitAt(Rec, static_cast<long long>(IntDigits) + j - 1);
    }

    const SectionLayout& Layout;
    const TFloatRec& Rec;
    int IntDigits;
    int Exponent;
    bool PointWritten = false;
    AnsiString Out;
};

// Picks a section from the sign and zeroness of the value at the base precision, then rounds the
// value again to what that section shows and writes it. A negative value shown in the first
// section gets a minus sign, while the second section supplies its own. An empty chosen section
// falls back to the first.
template <typename Decimalize>
AnsiString FormatWithSections(std::string_view format, Decimalize decimal, int precision,
                              int maxPrecision) {
    const TFloatRec whole = decimal(precision, NoDecimalLimit);
    if (whole.IsSpecial()) return SpecialText(whole);
    const std::vector<std::string_view> sections = SplitSections(format);
    const auto pick = [&](std::size_t index) {
        return index < sections.size() && !sections[index].empty() ? index : 0;
    };
    std::size_t index = whole.IsZero() ? pick(2) : (whole.Negative ? pick(1) : 0);
    bool sign = whole.Negative && index == 0;
    for (;;) {
        const SectionLayout layout = ScanSection(sections[index]);
        TFloatRec rec;
        int intDigits;
        int exponent = 0;
        if (layout.Scientific) {
            // Rounds to as many significant digits as there are placeholders, puts DecimalIndex
            // digits before the point and lets the exponent make up the rest. For 1234.5 with
            // "0.00E+00", the digits "123" with Exponent 4 give one integer digit and exponent 3,
            // so the result is 1.23E+03.
            rec = decimal(std::clamp(layout.DigitCount, 1, maxPrecision), NoDecimalLimit);
            intDigits = rec.IsZero() ? 0 : layout.DecimalIndex;
            exponent = rec.IsZero() ? 0 : rec.Exponent - layout.DecimalIndex;
        } else {
            // Rounds to the number of decimal placeholders.
            rec = decimal(precision, layout.DigitCount - layout.DecimalIndex);
            // Past 18 integer digits a placeholder layout means nothing any more.
            if (rec.Exponent > MaxDoublePrecision)
                return GeneralText(decimal(precision, NoDecimalLimit), precision, 0);
            intDigits = std::max(rec.Exponent, 0);
        }
        // A value that rounds to zero is shown as zero: no minus sign, and
        // with the zero section when there is one.
        if (rec.IsZero() && !whole.IsZero()) {
            // The restart scans and rounds again for the zero section. A second restart cannot
            // happen, because index then equals pick(2).
            sign = false;
            if (pick(2) != index) {
                index = pick(2);
                continue;
            }
        }
        // The digits of a value below 1 start after leading zeros.
        if (!layout.Scientific && rec.Exponent < 0) {
            // 0.05 (Digits "5", Exponent -1) becomes Digits "05" with Exponent 0, so decimal place
            // j reads digit j - 1 and there are no integer digits.
            rec.Digits.insert(0, static_cast<std::size_t>(-rec.Exponent), '0');
            rec.Exponent = 0;
        }
        return SectionWriter(layout, rec, intDigits, exponent).Write(sections[index], sign);
    }
}

// Significant digits used to choose and round a FormatFloat section.
constexpr int FormatFloatPrecision = 15;

// --- Text to floating point ----------------------------------------------------

template <typename Float> bool ParseFloat(const AnsiString& S, Float& value) {
    // The text is rebuilt with '.' in place of DecimalSeparator, because std::from_chars always
    // reads '.'. A '+' sign is dropped because from_chars does not accept one.
    const char sep = FormatSettings().DecimalSeparator;
    std::size_t i = 0;
    const std::size_t n = S.size();
    while (i < n && S[i] == ' ')
        ++i;
    std::string canonical;
    if (i < n && (S[i] == '-' || S[i] == '+')) {
        if (S[i] == '-') canonical += '-';
        ++i;
    }
    // integerDigits and the exponent together give the decimal magnitude used in the out-of-range
    // case below.
    int mantissaDigits = 0;
    int integerDigits = 0;
    while (i < n && S[i] >= '0' && S[i] <= '9') {
        canonical += S[i++];
        ++mantissaDigits;
        ++integerDigits;
    }
    if (i < n && S[i] == sep) {
        canonical += '.';
        ++i;
        while (i < n && S[i] >= '0' && S[i] <= '9') {
            canonical += S[i++];
            ++mantissaDigits;
        }
    }
    // At least one mantissa digit is required, so ".", "-" and "e5" fail.
    if (mantissaDigits == 0) return false;
    long long exponent = 0;
    if (i < n && (S[i] == 'e' || S[i] == 'E')) {
        canonical += 'e';
        ++i;
        if (i < n && (S[i] == '-' || S[i] == '+')) canonical += S[i++];
        const std::size_t expStart = i;
        while (i < n && S[i] >= '0' && S[i] <= '9')
            canonical += S[i++];
        // An exponent marker must be followed by digits.
        if (i == expStart) return false;
        exponent = std::strtoll(canonical.c_str() + canonical.find('e') + 1, nullptr, 10);
    }
    while (i < n && S[i] == ' ')
        ++i;
    // Only blanks may follow the number.
    if (i != n) return false;
    const auto result =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is no number at all.
        if (exponent + integerDigits >= 0) return false;
        value = canonical[0] == '-' ? -0.0 : 0.0;
        return true;
    }
    return result.ec == std::errc() && result.ptr == canonical.data() + canonical.size();
}

// Bound for TryFloatToCurr: the largest signed 64-bit value scaled by 10^-4, matching the four
// decimal places that Decimal assumes for Currency.
constexpr double CurrencyLimit = 922337203685477.5807;

} // namespace

int StrToInt(const AnsiString& S) {
    std::int64_t value;
    if (!ParseInteger(S, 32, value)) RaiseInteger(S);
    // ParseInteger already kept the value within 32 bits, so the narrowing keeps it unchanged.
    return static_cast<int>(value);
}

std::int64_t StrToInt64(const AnsiString& S) {
    std::int64_t value;
    if (!ParseInteger(S, 64, value)) RaiseInteger(S);
    return value;
}

int StrToIntDef(const AnsiString& S, int Default) {
    int value;
    return TryStrToInt(S, value) ? value : Default;
}

std::int64_t StrToInt64Def(const AnsiString& S, std::int64_t Default) {
    std::int64_t value;
    return TryStrToInt64(S, value) ? value : Default;
}

bool TryStrToInt(const AnsiString& S, int& Value) {
    std::int64_t value;
    if (!ParseInteger(S, 32, value)) return false;
    // Value is written only on success; the 64-bit form behaves the same because ParseInteger
    // assigns its output last.
    Value = static_cast<int>(value);
    return true;
}

bool TryStrToInt64(const AnsiString& S, std::int64_t& Value) {
    return ParseInteger(S, 64, Value);
}

double StrToFloat(const AnsiString& S) {
    double value;
    if (!ParseFloat(S, value))
        throw EConvertError("'" + S + "' is not a valid floating point value");
    return value;
}

double StrToFloatDef(const AnsiString& S, double Default) {
    double value;
    return ParseFloat(S, value) ? value : Default;
}

bool TryStrToFloat(const AnsiString& S, double& Value) {
    return ParseFloat(S, Value);
}

bool TryStrToFloat(const AnsiString& S, long double& Value) {
    return ParseFloat(S, Value);
}

AnsiString FloatToStr(double Value) {
    // General form with 15 digits and no exponent padding.
    return FloatToStrF(Value, ffGeneral, 15, 0);
}

AnsiString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits) {
    // The lambda lets each layout round the value again at any precision and decimal count.
    return FloatToTextOf([Value](int p, int d) { return Decimal(Value, p, d); }, Format, Precision,
                         Digits, MaxDoublePrecision);
}

AnsiString FloatToText(const Currency& Value, TFloatFormat Format, int Precision, int Digits) {
    return FloatToTextOf([Value](int p, int d) { return Decimal(Value, p, d); }, Format, Precision,
                         Digits, MaxCurrencyPrecision);
}

AnsiString FormatFloat(const AnsiString& Format, long double Value) {
    const auto decimal = [Value](int p, int d) { return Decimal(Value, p, d); };
    if (Format.empty()) return FloatToTextOf(decimal, ffGeneral, 15, 0, MaxDoublePrecision);
    // Sections are chosen and rounded at 15 significant digits, although the value is extended;
    // scientific sections may use up to 18.
    return FormatWithSections(Format, decimal, FormatFloatPrecision, MaxDoublePrecision);
}

AnsiString FormatCurr(const AnsiString& Format, const Currency& Value) {
    if (Format.empty()) return CurrToStr(Value);
    // Currency sections round at 19 digits, as many as an amount can hold.
    return FormatWithSections(
        Format, [Value](int p, int d) { return Decimal(Value, p, d); }, MaxCurrencyPrecision,
        MaxCurrencyPrecision);
}

AnsiString CurrToStr(const Currency& Value) {
    return CurrToStrF(Value, ffGeneral, 0);
}

AnsiString CurrToStrF(const Currency& Value, TFloatFormat Format, int Digits) {
    // Always at the full 19-digit precision; depending on Format, Digits sets either the decimals
    // or the exponent width.
    return FloatToText(Value, Format, MaxCurrencyPrecision, Digits);
}

bool TryFloatToCurr(double Value, Currency& Result) {
    // The negated range test also rejects NaN, for which both comparisons are false, as well as
    // infinities.
    if (!(Value >= -CurrencyLimit && Value <= CurrencyLimit)) return false;
    Result = Currency(Value);
    return true;
}

Currency FloatToCurr(double Value) {
    Currency result;
    if (!TryFloatToCurr(Value, result))
        throw EConvertError("'" + FloatToStr(Value) + "' is not a valid currency value");
    return result;
}
