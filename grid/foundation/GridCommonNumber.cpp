#include "grid/foundation/GridCommonNumber.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace grid {

namespace {

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

bool IsNumChar(char C) {
    const TFormatSettings& F = FormatSettings();
    return IsDigit(C) || C == '+' || C == '-' || C == F.ThousandSeparator ||
           C == F.DecimalSeparator;
}

template <class P> int Scan(const AnsiString& Text, int Position, int Step, P IsPart) {
    const int Size = static_cast<int>(Text.size());
    while (Position >= 1 && Position <= Size && IsPart(Text[Position - 1]))
        Position += Step;
    return Position;
}

// True when every thousand separator of the text stands in its integer
// digits, between complete groups of three.
bool GroupedByThree(const AnsiString& Text) {
    const char Sep = FormatSettings().ThousandSeparator;
    std::size_t I = Text.find_first_not_of(' ');
    if (I == AnsiString::npos) return false;
    if (Text[I] == '+' || Text[I] == '-') ++I;
    const std::size_t Begin = I;
    while (I < Text.size() && (IsDigit(Text[I]) || Text[I] == Sep))
        ++I;
    const AnsiString Integer = Text.substr(Begin, I - Begin);
    if (std::count(Integer.begin(), Integer.end(), Sep) !=
        std::count(Text.begin(), Text.end(), Sep))
        return false;
    std::size_t GroupStart = 0;
    bool First = true;
    for (;;) {
        const std::size_t End = std::min(Integer.find(Sep, GroupStart), Integer.size());
        const std::size_t Length = End - GroupStart;
        if (First ? (Length < 1 || Length > 3) : Length != 3) return false;
        if (End == Integer.size()) return true;
        First = false;
        GroupStart = End + 1;
    }
}

// Reads the number text; Grouped tells whether thousand separators were
// taken out for it.
bool ReadNumber(const AnsiString& Text, double& Value, bool& Grouped) {
    const char Sep = FormatSettings().ThousandSeparator;
    Grouped = Text.find(Sep) != AnsiString::npos && GroupedByThree(Text);
    AnsiString Plain = Text;
    if (Grouped) Plain.erase(std::remove(Plain.begin(), Plain.end(), Sep), Plain.end());
    return TryStrToFloat(Plain, Value);
}

// Thousand separators every three digits, counted back from the end of the
// leading digits.
AnsiString Group(const AnsiString& Number) {
    const std::size_t Begin = !Number.empty() && (Number[0] == '-' || Number[0] == '+') ? 1 : 0;
    std::size_t End = Begin;
    while (End < Number.size() && IsDigit(Number[End]))
        ++End;
    AnsiString Result = Number;
    for (std::size_t At = End; At > Begin + 3; At -= 3)
        Result.insert(At - 3, 1, FormatSettings().ThousandSeparator);
    return Result;
}

// Digit strings without leading zeros ("" is 0), the larger first.
AnsiString AddDigits(const AnsiString& A, const AnsiString& B) {
    AnsiString Sum;
    int Carry = 0;
    for (std::size_t I = 0; I < A.size() || I < B.size() || Carry; ++I) {
        const int D = Carry + (I < A.size() ? A[A.size() - 1 - I] - '0' : 0) +
                      (I < B.size() ? B[B.size() - 1 - I] - '0' : 0);
        Sum.insert(Sum.begin(), static_cast<char>('0' + D % 10));
        Carry = D / 10;
    }
    return Sum;
}

AnsiString SubtractDigits(const AnsiString& A, const AnsiString& B) {
    AnsiString Rest;
    int Borrow = 0;
    for (std::size_t I = 0; I < A.size(); ++I) {
        int D = A[A.size() - 1 - I] - '0' - Borrow - (I < B.size() ? B[B.size() - 1 - I] - '0' : 0);
        Borrow = D < 0 ? 1 : 0;
        Rest.insert(Rest.begin(), static_cast<char>('0' + D + 10 * Borrow));
    }
    Rest.erase(0, std::min(Rest.find_first_not_of('0'), Rest.size()));
    return Rest;
}

bool LessDigits(const AnsiString& A, const AnsiString& B) {
    return A.size() != B.size() ? A.size() < B.size() : A < B;
}

// A whole number stepped by a whole step, digit by digit: in floating point
// a number of more than fifteen digits would lose its last ones and come
// out in exponent form. False for anything else.
bool AddWholeStep(const AnsiString& Text, bool Grouped, double Step, AnsiString& Sum) {
    constexpr double Largest = 1e15;
    if (Step != std::trunc(Step) || std::fabs(Step) >= Largest) return false;
    AnsiString Plain = Text;
    if (Grouped)
        Plain.erase(std::remove(Plain.begin(), Plain.end(), FormatSettings().ThousandSeparator),
                    Plain.end());
    const bool Negative = !Plain.empty() && Plain[0] == '-';
    const std::size_t Begin = !Plain.empty() && (Plain[0] == '-' || Plain[0] == '+') ? 1 : 0;
    if (Begin == Plain.size() ||
        !std::all_of(Plain.begin() + static_cast<std::ptrdiff_t>(Begin), Plain.end(), IsDigit))
        return false;
    AnsiString Digits = Plain.substr(Begin);
    Digits.erase(0, std::min(Digits.find_first_not_of('0'), Digits.size()));
    const bool StepNegative = Step < 0;
    AnsiString StepDigits = std::to_string(static_cast<long long>(std::fabs(Step)));
    if (StepDigits == "0") StepDigits.clear();
    bool ResultNegative = Negative;
    AnsiString Result;
    if (Negative == StepNegative) {
        Result = AddDigits(Digits, StepDigits);
    } else if (LessDigits(Digits, StepDigits)) {
        Result = SubtractDigits(StepDigits, Digits);
        ResultNegative = StepNegative;
    } else {
        Result = SubtractDigits(Digits, StepDigits);
    }
    Sum = Result.empty() ? AnsiString("0") : (ResultNegative ? "-" : "") + Result;
    return true;
}

} // namespace

int ScanNum(const AnsiString& Text, int Position, int Step) {
    return Scan(Text, Position, Step, IsDigit);
}

int ScanNumChars(const AnsiString& Text, int Position, int Step) {
    return Scan(Text, Position, Step, IsNumChar);
}

AnsiString IncStrNum(const AnsiString& Text, double Step) {
    if (Text.empty()) return std::isfinite(Step) ? FloatToStr(Step) : Text;
    double Value = 0;
    bool Grouped = false;
    if (!ReadNumber(Text, Value, Grouped)) return Text;
    // A step that is no number, or a sum past the largest, leaves the text:
    // "NAN" or "INF" is no number a field could hold.
    if (!std::isfinite(Value + Step)) return Text;
    AnsiString Sum;
    if (!AddWholeStep(Text, Grouped, Step, Sum)) Sum = FloatToStr(Value + Step);
    return Grouped ? Group(Sum) : Sum;
}

void IncStrAtPos(const AnsiString& Text, int Caret, double Step, AnsiString& NewText, int& Start,
                 int& Length) {
    Caret = std::clamp(Caret, 0, static_cast<int>(Text.size()));
    int First = ScanNumChars(Text, Caret, -1) + 1;
    int Last = ScanNumChars(Text, Caret + 1, 1) - 1;
    double Ignored = 0;
    bool Grouped = false;
    if (First > Last ||
        !ReadNumber(Text.substr(static_cast<std::size_t>(First - 1), Last - First + 1), Ignored,
                    Grouped)) {
        // Not one number (a date, a range): the digits at the caret alone,
        // with a sign that is not a separator after other digits.
        First = ScanNum(Text, Caret, -1) + 1;
        Last = ScanNum(Text, Caret + 1, 1) - 1;
        if (First > Last) {
            NewText = Text;
            Start = 0;
            Length = 0;
            return;
        }
        if (First >= 2 && (Text[First - 2] == '+' || Text[First - 2] == '-') &&
            !(First >= 3 && IsDigit(Text[First - 3])))
            --First;
    }
    const AnsiString Number = Text.substr(static_cast<std::size_t>(First - 1), Last - First + 1);
    AnsiString Result = IncStrNum(Number, Step);
    if (Result == Number) {
        NewText = Text;
        Start = First;
        Length = static_cast<int>(Number.size());
        return;
    }
    Result = PadDecimals(Number, Result);
    NewText = Text.substr(0, static_cast<std::size_t>(First - 1)) + Result +
              Text.substr(static_cast<std::size_t>(Last));
    Start = First;
    Length = static_cast<int>(Result.size());
}

AnsiString PadDecimals(const AnsiString& Old, const AnsiString& New) {
    const char Sep = FormatSettings().DecimalSeparator;
    const auto OldAt = Old.find(Sep);
    if (OldAt == AnsiString::npos) return New;
    AnsiString Result = New;
    auto NewAt = Result.find(Sep);
    if (NewAt == AnsiString::npos) {
        Result += Sep;
        NewAt = Result.size() - 1;
    }
    const std::size_t Decimals = Old.size() - OldAt - 1;
    while (Result.size() - NewAt - 1 < Decimals)
        Result += '0';
    return Result;
}

AnsiString PadNumber(const AnsiString& Old, const AnsiString& New) {
    const AnsiString Sep(1, FormatSettings().DecimalSeparator);
    const char Thousands = FormatSettings().ThousandSeparator;
    AnsiString Result = PadDecimals(Old, New);
    const int P = Pos(Sep, Old);
    const int Q = Pos(Sep, Result);
    const int OldLength = static_cast<int>(Old.size());
    // A sign stays in front: the padding goes between it and the digits,
    // where it lines up with the old text one place further on.
    const int Sign = !Result.empty() && (Result[0] == '-' || Result[0] == '+') ? 1 : 0;
    while (static_cast<int>(Result.size()) - Q < OldLength - P) {
        const int At = OldLength - static_cast<int>(Result.size()) + Sign; // 1-based in Old
        const bool Separator = At >= 1 && At <= OldLength && Old[At - 1] == Thousands;
        Result.insert(Result.begin() + Sign, Separator ? Thousands : '0');
    }
    return Result;
}

} // namespace grid
