/*
 * Checks the Variant and date helpers used for cell values. The Variant tests cover object
 * references, what counts as a number, two kinds of equality, and an order for comparing. The date
 * tests read typed dates under set locale settings. The date fixture resets the shared format
 * settings after each test, and the reading tests fix the current time with a manual clock,
 * because unreadable values fall back to now.
 */
#include "grid/foundation/GridCommonDate.h"
#include "grid/foundation/GridCommonVariant.h"
#include "platform/gui/Graphics.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace grid;

namespace {

TEST(GridCommonVariant, ObjectReferencesRoundTrip) {
    TBitmap Bitmap;
    // An object reference travels as an integer Variant. VariantToBitmap gives null when the
    // object behind it is not a bitmap, and a null reference comes back as null.
    const Variant V = BitmapToVariant(&Bitmap);
    EXPECT_EQ(VarType(V), varInteger);
    EXPECT_EQ(VariantToBitmap(V), &Bitmap);
    EXPECT_EQ(VariantToObject(ObjectToVariant(&Bitmap)), &Bitmap);
    TObject Plain;
    EXPECT_EQ(VariantToBitmap(ObjectToVariant(&Plain)), nullptr);
    EXPECT_EQ(VariantToObject(ObjectToVariant(nullptr)), nullptr);
}

TEST(GridCommonVariant, NumericTypes) {
    // Integer, floating, currency and byte Variants count as numbers; a date, a numeric string, a
    // boolean and an unassigned value do not.
    EXPECT_TRUE(IsNumVar(Variant(short(1))));
    EXPECT_TRUE(IsNumVar(Variant(1)));
    EXPECT_TRUE(IsNumVar(Variant(1.5f)));
    EXPECT_TRUE(IsNumVar(Variant(1.5)));
    EXPECT_TRUE(IsNumVar(Variant(Currency(2))));
    EXPECT_TRUE(IsNumVar(Variant(static_cast<unsigned char>(3))));
    EXPECT_FALSE(IsNumVar(Variant(TDateTime(1.0))));
    EXPECT_FALSE(IsNumVar(Variant("1")));
    EXPECT_FALSE(IsNumVar(Variant(true)));
    EXPECT_FALSE(IsNumVar(Unassigned()));
}

TEST(GridCommonVariant, EqualityOfCellAndPropertyValues) {
    // VariantEqual needs the same type as well as the same value, so 3 and 3.0 differ, while
    // EqualPropValue compares numbers by value. Both keep Empty apart from an empty string and
    // from zero, and a date apart from the same double. Both compare strings with case.
    const struct {
        Variant A, B;
        bool Equal, PropEqual;
    } Cases[] = {
        {Unassigned(), Unassigned(), true, true},
        {Unassigned(), Variant(0), false, false},
        {Variant(""), Unassigned(), false, false},
        {Null(), Null(), true, true},
        {Null(), Variant(0), false, false},
        {Variant(3), Variant(3), true, true},
        {Variant(3), Variant(4), false, false},
        {Variant(3), Variant(3.0), false, true},
        {Variant(3), Variant(3.5), false, false},
        {Variant(3), Variant("3"), false, false},
        {Variant("a"), Variant("A"), false, false},
        {Variant(TDateTime(2.0)), Variant(2.0), false, false},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(VariantEqual(C.A, C.B), C.Equal) << VarToStr(C.A) << " / " << VarToStr(C.B);
        EXPECT_EQ(EqualPropValue(C.A, C.B), C.PropEqual) << VarToStr(C.A) << " / " << VarToStr(C.B);
    }
}

TEST(GridCommonVariant, CompareIsAnOrder) {
    // Unassigned sorts before Null, and Null before any value, even a negative number. Numbers
    // compare by value across types, and strings compare as text.
    const struct {
        Variant A, B;
        int Result;
    } Cases[] = {
        {Unassigned(), Unassigned(), 0},
        {Unassigned(), Variant(1), -1},
        {Variant(1), Unassigned(), 1},
        {Unassigned(), Null(), -1},
        {Null(), Null(), 0},
        {Null(), Variant(-5), -1},
        {Variant(-5), Null(), 1},
        {Variant(2), Variant(10), -1},
        {Variant(10), Variant(2), 1},
        {Variant(2), Variant(2.0), 0},
        {Variant("b"), Variant("a"), 1},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(CompareVariant(C.A, C.B), C.Result) << VarToStr(C.A) << " / " << VarToStr(C.B);
}

TEST(GridCommonVariant, ArraysCompareElementWise) {
    // Arrays compare element by element. When one runs out first, the shorter one is less, and a
    // plain value is less than an array.
    const Variant A = VarArrayOf({Variant(1), Variant(2)});
    const Variant B = VarArrayOf({Variant(1), Variant(3)});
    const Variant Short = VarArrayOf({Variant(1)});
    EXPECT_EQ(CompareVariant(A, B), -1);
    EXPECT_EQ(CompareVariant(B, A), 1);
    EXPECT_EQ(CompareVariant(A, VarArrayOf({Variant(1), Variant(2)})), 0);
    EXPECT_EQ(CompareVariant(Short, A), -1);
    EXPECT_EQ(CompareVariant(A, Short), 1);
    EXPECT_EQ(CompareVariant(Variant(1), Short), -1); // a plain value: fewer dimensions
    // A two-by-two array filled in row order holds 0, 1, 2, 3. Against a one-dimensional array
    // with the same four values it is greater. Against 0, 1, 5, the third element (2 against 5)
    // makes it less.
    Variant Grid = VarArrayCreate({0, 1, 0, 1}, varVariant);
    for (int I = 0; I < 2; ++I)
        for (int J = 0; J < 2; ++J)
            VarArrayPut(Grid, Variant(I * 2 + J), {I, J});
    EXPECT_EQ(CompareVariant(Grid, VarArrayOf({Variant(0), Variant(1), Variant(2), Variant(3)})),
              1);
    EXPECT_EQ(CompareVariant(Grid, VarArrayOf({Variant(0), Variant(1), Variant(5)})), -1);
}

class GridCommonDate : public ::testing::Test {
protected:
    void TearDown() override { ResetFormatSettings(); }
    // Sets only the short date format and the date separator, which TearDown resets.
    void Locale(const char* ShortDate, char Separator = '/') {
        FormatSettings().ShortDateFormat = ShortDate;
        FormatSettings().DateSeparator = Separator;
    }
};

TEST_F(GridCommonDate, OrderAndEditFormat) {
    // GetDateOrder reads the order of day, month and year from the short date format. The edit
    // format spells that order in capitals with the date separator, and the long form widens a
    // two-letter year to four. An 'ee' field counts as the year, and an empty format gives month,
    // day, year.
    const struct {
        const char* ShortDate;
        char Separator;
        TgxDateOrder Order;
        const char* Short;
        const char* Long;
    } Cases[] = {
        {"dd/MM/yyyy", '/', doDMY, "DD/MM/YYYY", "DD/MM/YYYY"},
        {"M/d/yy", '/', doMDY, "M/D/YY", "M/D/YYYY"},
        {"yyyy-MM-dd", '-', doYMD, "YYYY-MM-DD", "YYYY-MM-DD"},
        {"ee.M.d", '.', doYMD, "YY.M.D", "YYYY.M.D"},
        {"", '/', doMDY, "M/D/YY", "M/D/YYYY"},
    };
    for (const auto& C : Cases) {
        Locale(C.ShortDate, C.Separator);
        EXPECT_EQ(GetDateOrder(), C.Order) << C.ShortDate;
        EXPECT_EQ(GetEditDateFormat(false), C.Short) << C.ShortDate;
        EXPECT_EQ(GetEditDateFormat(true), C.Long) << C.ShortDate;
    }
}

TEST_F(GridCommonDate, FormatWidening) {
    // LongYearFormat widens only a two-letter year, by appending 'yy' in lower case whatever the
    // original case. LongHourFormat removes AM/PM, a/p and ampm markers and trims the rest.
    EXPECT_EQ(LongYearFormat("dd/mm/yy"), "dd/mm/yyyy");
    EXPECT_EQ(LongYearFormat("YY-MM"), "YYyy-MM");
    EXPECT_EQ(LongYearFormat("d/m/yyyy"), "d/m/yyyy");
    EXPECT_EQ(LongYearFormat("d/m/y"), "d/m/y");
    EXPECT_EQ(LongHourFormat("h:nn AM/PM"), "h:nn");
    EXPECT_EQ(LongHourFormat("h:nn a/p"), "h:nn");
    EXPECT_EQ(LongHourFormat("ampm h:nn"), "h:nn");
    EXPECT_EQ(LongHourFormat(" hh:nn "), "hh:nn");
    // AMPMFormat is true with the default settings and false once both the AM and PM strings are
    // empty.
    EXPECT_TRUE(AMPMFormat());
    FormatSettings().TimeAMString = "";
    FormatSettings().TimePMString = "";
    EXPECT_FALSE(AMPMFormat());
}

TEST_F(GridCommonDate, NamesStandingAlone) {
    // A month name, whole or short and possibly followed by a period, is replaced by its number
    // without regard to case, but only where it stands alone. DateRemoveDayName removes a whole or
    // short day name but keeps the space after it.
    EXPECT_EQ(DateReplaceMonthName("5 march 2024"), "5 3 2024");
    EXPECT_EQ(DateReplaceMonthName("Sep. 5"), "9. 5");
    // "Mayor" holds "May" but not standing alone; the later one is taken.
    EXPECT_EQ(DateReplaceMonthName("Mayor May 1"), "Mayor 5 1");
    EXPECT_EQ(DateReplaceMonthName("Jan2"), "Jan2");
    EXPECT_EQ(DateRemoveDayName("Monday 3/4/2024"), " 3/4/2024");
    EXPECT_EQ(DateRemoveDayName("tue 3/4/2024"), " 3/4/2024");
    EXPECT_EQ(DateRemoveDayName("Sunny 3/4"), "Sunny 3/4");
}

TEST_F(GridCommonDate, ReadingTypedDates) {
    // The clock is fixed and installed for this test, so the fallbacks below equal Clock.Now().
    ManualClock Clock(EncodeDate(2024, 6, 15) + EncodeTime(9, 0, 0, 0));
    ScopedClock Use(Clock);
    Locale("dd/MM/yyyy");
    // A plain number, with spaces allowed around it, is read as a day number. A time alone gives a
    // time with no date part, and a two-digit year of 21 reads as 2021.
    EXPECT_EQ(StringToDateTime(" 45000 "), TDateTime(45000));
    EXPECT_DOUBLE_EQ(StringToDateTime("12:30"), EncodeTime(12, 30, 0, 0));
    EXPECT_DOUBLE_EQ(StringToDateTime("05/03/2021 10:15"),
                     EncodeDate(2021, 3, 5) + EncodeTime(10, 15, 0, 0));
    EXPECT_DOUBLE_EQ(StringToDateTime("05/03/21"), EncodeDate(2021, 3, 5));
    // StringToDateTime throws EConvertError on text it cannot read, including empty text.
    EXPECT_THROW(StringToDateTime("soon"), EConvertError);
    EXPECT_THROW(StringToDateTime(""), EConvertError);

    // VariantToDateTime reads a string as StringToDateTime does and passes a date or a double
    // through. It gives the clock's now, instead of throwing, for an unreadable string, an
    // integer, Null or Unassigned.
    EXPECT_DOUBLE_EQ(VariantToDateTime(Variant("05/03/2021")), EncodeDate(2021, 3, 5));
    Locale("dd-MM-yyyy", '-');
    // Once the day name is removed and the month name replaced, the text fits the dd-MM-yyyy
    // order.
    EXPECT_DOUBLE_EQ(StringToDateTime("Friday 05-Mar-2021"), EncodeDate(2021, 3, 5));
    EXPECT_DOUBLE_EQ(StringToDateTime("05-march-21 8:00"),
                     EncodeDate(2021, 3, 5) + EncodeTime(8, 0, 0, 0));
    EXPECT_DOUBLE_EQ(VariantToDateTime(Variant(TDateTime(100.5))), 100.5);
    EXPECT_DOUBLE_EQ(VariantToDateTime(Variant(7.25)), 7.25);
    for (const Variant& V : {Variant("soon"), Variant("  "), Variant(7), Null(), Unassigned()})
        EXPECT_DOUBLE_EQ(VariantToDateTime(V), Clock.Now()) << VarToStr(V);
}

// The last day of the calendar reads as itself; a year of five digits, or
// a number of days outside the calendar, is no date at all (never the
// year of its first four digits).
TEST_F(GridCommonDate, DatesAtAndPastTheEndsOfTheCalendar) {
    ManualClock Clock(EncodeDate(2024, 6, 15) + EncodeTime(9, 0, 0, 0));
    ScopedClock Use(Clock);
    Locale("M/d/yyyy");
    // Both ends of the calendar read as themselves.
    EXPECT_DOUBLE_EQ(StringToDateTime("12/31/9999"), EncodeDate(9999, 12, 31));
    EXPECT_DOUBLE_EQ(StringToDateTime("1/1/0001"), EncodeDate(1, 1, 1));
    for (const char* Text : {"1/1/10000", "12/31/20245", "1/1/10000 10:00"})
        EXPECT_THROW(StringToDateTime(Text), EConvertError) << Text;
    // Where StringToDateTime throws, VariantToDateTime gives now.
    EXPECT_DOUBLE_EQ(VariantToDateTime(Variant("1/1/10000")), Clock.Now());
    // Typed as a day number, the last day reads as itself; the day after it
    // is no date either.
    EXPECT_EQ(StringToDateTime("2958465"), TDateTime(EncodeDate(9999, 12, 31)));
    EXPECT_THROW(StringToDateTime("2958466"), EConvertError);
    EXPECT_DOUBLE_EQ(VariantToDateTime(Variant("2958466")), Clock.Now());
    Locale("yyyy-MM-dd", '-');
    EXPECT_THROW(StringToDateTime("10000-01-01"), EConvertError);
    EXPECT_DOUBLE_EQ(StringToDateTime("9999-12-31"), EncodeDate(9999, 12, 31));

    // The last millisecond of the calendar still passes through. NaN, the infinities, and a day
    // past either end give now.
    const double Last = EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 999);
    EXPECT_DOUBLE_EQ(VariantToDateTime(Variant(Last)), Last);
    EXPECT_DOUBLE_EQ(VariantToDateTime(Variant(TDateTime(EncodeDate(1, 1, 1)))), EncodeDate(1, 1, 1));
    for (double Outside : {std::nan(""), HUGE_VAL, -HUGE_VAL, Last + 1, EncodeDate(1, 1, 1) - 1.0})
        EXPECT_DOUBLE_EQ(VariantToDateTime(Variant(Outside)), Clock.Now()) << Outside;
}

} // namespace
