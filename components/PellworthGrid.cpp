#include "components/PellworthGrid.h"

#include "components/Palette.h"
#include "grid/model/Columns.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/PropDefaults.h"
#include "grid/model/Rows.h"
#include "platform/classes/DesignRegistry.h"
#include "platform/classes/Publish.h"
#include "platform/gui/Colors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace components {

namespace {

// A caller broke a precondition of the grid: a programming error, reported
// with its condition and where it sits, and the program stops.
[[noreturn]] void AssertFailed(const char* Condition, int Line) {
    std::fprintf(stderr, "Assertion failed: %s, file TPellworthGrid, line %d\n", Condition, Line);
    std::abort();
}

// The condition as the caller's contract states it.
#define PELLWORTH_CHECK_COL(DataCol)                                                               \
    do {                                                                                           \
        if (!((DataCol) > 0 && (DataCol) <= GetGridColCount()))                                    \
            AssertFailed("DataCol > 0 && DataCol <= Cols", __LINE__);                              \
    } while (false)

// The marks people write around and inside a number: "$", "%", the comma
// that groups thousands and the locale's own grouping character. Neither
// mark is dropped where the locale writes its decimals with it: under a
// decimal comma "2,5" is two and a half, and "1.234,5" a thousand and more.
AnsiString StripNumberMarks(const AnsiString& Text) {
    const char Decimal = FormatSettings().DecimalSeparator;
    const char Grouping = FormatSettings().ThousandSeparator;
    const auto IsMark = [&](char C) {
        if (C == Decimal) return false;
        return C == '$' || C == '%' || C == ',' || C == Grouping;
    };
    AnsiString Rest;
    Rest.reserve(Text.size());
    for (const char C : Text)
        if (!IsMark(C)) Rest += C;
    return Rest;
}

bool IsBlank(const AnsiString& Text) {
    for (const char C : Text)
        if (C != ' ') return false;
    return true;
}

// The longest start of Text that is a decimal number in the locale's
// format: blanks, a sign, digits with the decimal separator, an exponent.
// Words ("Info", "nan") and hexadecimal are no numbers here.
AnsiString DecimalPrefix(const AnsiString& Text) {
    const char Separator = FormatSettings().DecimalSeparator;
    const auto Digit = [&Text](std::size_t I) {
        return I < Text.size() && Text[I] >= '0' && Text[I] <= '9';
    };
    std::size_t I = 0;
    while (I < Text.size() && Text[I] == ' ')
        ++I;
    if (I < Text.size() && (Text[I] == '+' || Text[I] == '-')) ++I;
    std::size_t Digits = 0;
    while (Digit(I)) {
        ++I;
        ++Digits;
    }
    if (I < Text.size() && Text[I] == Separator) {
        std::size_t After = I + 1;
        while (Digit(After)) {
            ++After;
            ++Digits;
        }
        if (Digits > 0) I = After;
    }
    if (Digits == 0) return AnsiString();
    if (I < Text.size() && (Text[I] == 'e' || Text[I] == 'E')) {
        std::size_t Exp = I + 1;
        if (Exp < Text.size() && (Text[Exp] == '+' || Text[Exp] == '-')) ++Exp;
        if (Digit(Exp)) {
            while (Digit(Exp))
                ++Exp;
            I = Exp;
        }
    }
    return Text.substr(0, I);
}

} // namespace

namespace {

// Whether a decimal number as DecimalPrefix gives it lies beyond even the
// extended range (1e5000, a long run of digits); Negative tells its sign.
bool BeyondExtended(AnsiString Number, bool& Negative) {
    const char Separator = FormatSettings().DecimalSeparator;
    for (char& C : Number)
        if (C == Separator) C = '.';
    errno = 0;
    const long double Value = std::strtold(Number.c_str(), nullptr);
    Negative = std::signbit(Value);
    return errno == ERANGE && std::isinf(Value);
}

// The number of a cell text; Overflow tells a number too large for the
// extended type, which is given as the largest of its sign.
long double ReadGridNumber(const AnsiString& Text, bool& Overflow) {
    Overflow = false;
    const AnsiString Rest = StripNumberMarks(Text);
    // Read as extended, whose range goes far past a double's: 1e400 is a
    // number here. The program never gets an infinity or NaN from a cell.
    long double Value = 0;
    if (TryStrToFloat(Rest, Value)) return Value;
    const AnsiString Prefix = DecimalPrefix(Rest);
    if (TryStrToFloat(Prefix, Value)) return Value;
    bool Negative = false;
    if (Prefix.empty() || !BeyondExtended(Prefix, Negative)) return 0;
    // Too large to be read is not nothing: the typed reads refuse it as
    // out of range, as they refuse 1e400.
    Overflow = true;
    const long double Largest = std::numeric_limits<long double>::max();
    return Negative ? -Largest : Largest;
}

} // namespace

long double ParseGridNumber(const AnsiString& Text) {
    bool Overflow = false;
    return ReadGridNumber(Text, Overflow);
}

namespace {

// The largest value of the type rounded up at 15 significant digits, as
// the general form writes it: "1.79769313486232E308" for a double.
template <typename Float> long double FifteenDigitMax() {
    char Buffer[64];
    const char* End = std::to_chars(Buffer, Buffer + sizeof Buffer,
                                    static_cast<long double>(std::numeric_limits<Float>::max()),
                                    std::chars_format::scientific, 14)
                          .ptr;
    long double Value = 0;
    std::from_chars(Buffer, End, Value);
    return Value;
}

// Whether Number, read as a double and then kept in a Float, is the
// type's largest value rather than too large for it: rounding to the
// nearest takes everything below halfway to the next power of two down to
// it ("3.4028235E38", the usual text of the largest single). For a double
// the 15-digit text already lies past that point.
template <typename Float> bool RoundsToMax(long double Number) {
    using Limits = std::numeric_limits<Float>;
    if constexpr (Limits::max_exponent >= std::numeric_limits<double>::max_exponent) {
        return false;
    } else {
        const double Power = std::ldexp(1.0, Limits::max_exponent);
        const double Halfway = Power - std::ldexp(1.0, Limits::max_exponent - Limits::digits - 1);
        return std::fabs(Number) < Power && std::fabs(static_cast<double>(Number)) < Halfway;
    }
}

// A cell's number as the typed read gives it: a number too small for the
// type reads as 0, and one too large for it is refused; the largest value
// written with 15 digits, which round it up past itself, reads as itself.
template <typename Float> Float InRange(long double Number, const AnsiString& Text) {
    constexpr Float Max = std::numeric_limits<Float>::max();
    if (std::fabs(Number) > static_cast<long double>(Max)) {
        static const long double Rounded = FifteenDigitMax<Float>();
        if (std::fabs(Number) > Rounded && !RoundsToMax<Float>(Number))
            throw EOverflow("Cell value '" + Text + "' is out of range for a " +
                            (sizeof(Float) == sizeof(float) ? "float" : "double"));
        return Number < 0 ? -Max : Max;
    }
    // A float goes through the double, as the double read gives it.
    return static_cast<Float>(static_cast<double>(Number));
}

// A double the cell holds as a number is taken as it is, as its text
// carries only 15 digits; blanks read as 0, any other text is parsed.
template <typename Float> Float CellNumber(const Variant& Value) {
    const AnsiString Text = VarToStr(Value);
    if (Value.Type() == varDouble && std::isfinite(Value.AsDouble()))
        return InRange<Float>(Value.AsDouble(), Text);
    if (IsBlank(Text)) return 0;
    return InRange<Float>(ParseGridNumber(Text), Text);
}

// A double as a text cell keeps it: the general form with the fewest
// digits from 15 on that read back as the same double. A value 15 digits
// carry looks as it always did ("0.1", "1234.5"); 1/3 gets 16 digits and
// the largest double 17 rather than a text above it.
AnsiString RoundTripText(double Value) {
    AnsiString Text;
    for (int Digits = 15; Digits <= 18; ++Digits) {
        Text = FloatToStrF(Value, ffGeneral, Digits, 0);
        long double Back = 0;
        if (TryStrToFloat(Text, Back) && static_cast<double>(Back) == Value) break;
    }
    return Text;
}

} // namespace

TPellworthGrid::TPellworthGrid(TComponent* AOwner)
    : grid::TgxGrid(AOwner), FSaveColumnWidths(std::make_unique<TSaveColumnWidths>(this)),
      FSaveColumnPositions(std::make_unique<TSaveColumnPositions>(this)) {
    SetAlwaysShowEditor(false);
    SetEditColor(clYellow);
    SetFocusColor(clYellow);
    SetLineColor(clTeal);
    SetResizeRows(grid::rrNone);
    SetRowChangedIndicator(grid::riAutoReset);
    SetRowMoving(false);
    SetSelectFixed(false);
    SetSelectionType(grid::sltColor);
    SetStoreData(true);
    SetThumbTracking(true);
    SetCellSelectMode(grid::cmNone);
}

TPellworthGrid::~TPellworthGrid() {
    // The user's layout is kept when the grid goes, widths before positions.
    if (!GetInDesignMode()) {
        try {
            if (FSaveColumnWidths->Enabled()) FSaveColumnWidths->Save();
            if (FSaveColumnPositions->Enabled()) FSaveColumnPositions->Save();
        } catch (...) {
            // A destructor must not throw; the layout simply stays as stored.
        }
    }
}

void TPellworthGrid::Loaded() {
    grid::TgxGrid::Loaded();
    if (GetInDesignMode()) return;
    if (FSaveColumnWidths->Enabled()) FSaveColumnWidths->Restore();
    if (FSaveColumnPositions->Enabled()) FSaveColumnPositions->Restore();
}

// ---- column formats ------------------------------------------------------------------------

AnsiString TPellworthGrid::GetColFormat(int DataCol) {
    PELLWORTH_CHECK_COL(DataCol);
    const auto Found = FColFormat.find(DataCol);
    return Found == FColFormat.end() ? AnsiString() : Found->second;
}

void TPellworthGrid::SetColFormat(int DataCol, const AnsiString& Value) {
    PELLWORTH_CHECK_COL(DataCol);
    FColFormat[DataCol] = Value;
}

bool TPellworthGrid::GetColDisplayZero(int DataCol) {
    PELLWORTH_CHECK_COL(DataCol);
    const auto Found = FColDisplayZero.find(DataCol);
    return Found != FColDisplayZero.end() && Found->second;
}

void TPellworthGrid::SetColDisplayZero(int DataCol, bool Value) {
    PELLWORTH_CHECK_COL(DataCol);
    if (Value)
        FColDisplayZero[DataCol] = true;
    else
        FColDisplayZero.erase(DataCol);
}

void TPellworthGrid::FormatCellValue(AnsiString& Text, int DataCol) {
    const auto Found = FColFormat.find(DataCol);
    if (Found == FColFormat.end() || Found->second.empty()) return;
    if (Text.empty() || Text == "-") return;
    try {
        // A number too large to be read keeps its own text rather than
        // showing a number it is not.
        bool Overflow = false;
        const long double Number = ReadGridNumber(Text, Overflow);
        if (!Overflow) Text = FormatFloat(Found->second, Number);
    } catch (...) {
        // A format the formatter refuses leaves the text as it was.
    }
}

AnsiString TPellworthGrid::CellText(int DataCol, int DataRow) {
    return VarToStr(GetCellValue(DataCol, DataRow));
}

AnsiString TPellworthGrid::FormattedCellValue(int DataCol, int DataRow) {
    AnsiString Text = CellText(DataCol, DataRow);
    FormatCellValue(Text, DataCol);
    return Text;
}

void TPellworthGrid::DrawCellText(const AnsiString& Text, grid::TgxDrawData& Data, bool Selected) {
    AnsiString Shown = Text;
    FormatCellValue(Shown, Data.DataCol);
    if (OnDrawCellText) OnDrawCellText(this, Shown, Data, Selected);
    grid::TgxGrid::DrawCellText(Shown, Data, Selected);
}

// ---- typed cell access ---------------------------------------------------------------------

void TPellworthGrid::GetGridDataCell(char* Dest, int DataCol, int DataRow) {
    const AnsiString Text = CellText(DataCol, DataRow);
    std::memcpy(Dest, Text.c_str(), Text.size() + 1);
}

void TPellworthGrid::SetGridDataCell(const char* Source, int DataCol, int DataRow) {
    SetCellValue(DataCol, DataRow, Variant(AnsiString(Source ? Source : "")));
}

void TPellworthGrid::GetGridDataCell(int& Value, int DataCol, int DataRow) {
    try {
        Value = GetCellValue(DataCol, DataRow).AsInteger();
    } catch (...) {
        Value = 0;
    }
}

void TPellworthGrid::SetGridDataCell(const int& Value, int DataCol, int DataRow) {
    SetCellValue(DataCol, DataRow, Variant(Value));
}

void TPellworthGrid::GetGridDataCell(double& Value, int DataCol, int DataRow) {
    Value = CellNumber<double>(GetCellValue(DataCol, DataRow));
}

void TPellworthGrid::SetGridDataCell(const double& Value, int DataCol, int DataRow) {
    if (Value == 0.0 && !CellProvider && !GetColDisplayZero(DataCol))
        SetCellValue(DataCol, DataRow, Variant(AnsiString()));
    else if (!CellProvider && std::isfinite(Value) &&
             GiveCellControlType(DataCol, DataRow) == grid::ctText)
        // A text cell would keep the number's 15-digit text, which need not
        // read back as the number.
        SetCellValue(DataCol, DataRow, Variant(RoundTripText(Value)));
    else
        SetCellValue(DataCol, DataRow, Variant(Value));
}

void TPellworthGrid::GetGridDataCell(float& Value, int DataCol, int DataRow) {
    Value = CellNumber<float>(GetCellValue(DataCol, DataRow));
}

void TPellworthGrid::SetGridDataCell(const float& Value, int DataCol, int DataRow) {
    const double Wide = Value;
    SetGridDataCell(Wide, DataCol, DataRow);
}

void TPellworthGrid::GetGridDisplayCell(char* Dest, int DisplayCol, int DisplayRow) {
    GetGridDataCell(Dest, GetDataColnr(DisplayCol), GetDataRownr(DisplayRow));
}

void TPellworthGrid::SetGridDisplayCell(const char* Source, int DisplayCol, int DisplayRow) {
    SetGridDataCell(Source, GetDataColnr(DisplayCol), GetDataRownr(DisplayRow));
}

// ---- value overrides -----------------------------------------------------------------------

Variant TPellworthGrid::GetCellValue(int DataCol, int DataRow) {
    if (!CellProvider) return grid::TgxGrid::GetCellValue(DataCol, DataRow);
    Variant Value;
    CellProvider->GetValue(DataCol, DataRow, Value);
    return Value;
}

void TPellworthGrid::SetCellValue(int DataCol, int DataRow, const Variant& Value) {
    if (CellProvider)
        CellProvider->SetValue(DataCol, DataRow, Value);
    else
        grid::TgxGrid::SetCellValue(DataCol, DataRow, Value);
}

void TPellworthGrid::DoCellLoaded(int DataCol, int DataRow, Variant& Value) {
    grid::TgxGrid::DoCellLoaded(DataCol, DataRow, Value);
    if (CellProvider) CellProvider->GetValue(DataCol, DataRow, Value);
}

void TPellworthGrid::DoCellEdit(int DataCol, const Variant& DataRow, bool ByUser) {
    const int Row = DataRow.AsInteger();
    if (CellProvider && GetCol(DataCol)->ButtonType() == grid::btCombo)
        CellProvider->SetValue(DataCol, Row, CurrentCell()->GetValue());
    grid::TgxGrid::CellEdit(DataCol, Row, ByUser);
}

void TPellworthGrid::DoEndCellEdit(int DataCol, const Variant& DataRow, bool& Cancel) {
    // The provider has the value before an end-edit handler may cancel.
    if (CellProvider)
        CellProvider->SetValue(DataCol, DataRow.AsInteger(), CurrentCell()->GetValue());
    Cancel = !grid::TgxGrid::EndCellEdit();
}

void TPellworthGrid::CellEdit(int DataCol, int DataRow, bool ByUser) {
    DoCellEdit(DataCol, Variant(DataRow), ByUser);
}

bool TPellworthGrid::EndCellEdit() {
    bool Cancel = false;
    DoEndCellEdit(GetCurrentDataCol(), Variant(GetCurrentDataRow()), Cancel);
    return !Cancel;
}

} // namespace components
