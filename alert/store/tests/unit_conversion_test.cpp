/*
 * Tests unit-of-measure conversion in three parts. LoadUnitConversion reads the UNIT_CONV row for
 * a source unit. ConvertQtyByRow, ConvertCostByRow and ConvertCostBackByRow apply the operator,
 * factor, rounding and precision of whatever INV_CONV row a query is positioned on. TUnitConverter
 * turns a source unit, quantity and cost into a target unit, a name from a caller-supplied
 * callback, and converted figures. Cases pin down rounding, precision, division by zero, unknown
 * operators, NULL columns and unit numbers outside 16 bits.
 */
#include "StoreTest.h"

#include "alert/store/UnitConversion.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"

namespace {

// The outputs start at sentinel values, so a case can tell an output the converter left alone from
// one it wrote.
class UnitConversionTest : public StoreTest {
protected:
    double Qty = -1, Cost = -1;
    std::int16_t Target = -1;
    AnsiString Name = "untouched";

    // Builds a fresh converter on every call, whose name callback returns "uom" plus the unit
    // number, so unit 9 is named uom9. Returns the converter's result: 1 when a row was found, 0
    // otherwise.
    int Convert(std::int16_t Source, double Quantity, double CostIn) {
        TUnitConverter Converter(*Dmod, [](std::int16_t Ref) { return AnsiString("uom") + AnsiString(std::to_string(Ref).c_str()); });
        return Converter.ConvertUnits(Source, Quantity, CostIn, Target, Name, Qty, Cost);
    }
};

TEST_F(UnitConversionTest, LoadsTheRowOfTheSourceUnit) {
    // The columns in order are UnitConvNbr, VelmUomRef, DornUomRef, then operator, factor,
    // rounding and precision for quantity, then the same four for cost. A NULL precision loads as
    // NullPrecision.
    Db.Exec("insert into UNIT_CONV values (1, 4, 9, '*', 12, 'Round Up', NULL, '/', 0.5, '', 3),"
            " (2, 5, 9, '*', 1, '', 2, '*', 1, '', NULL)");
    UnitConversion row;
    row.VelmUomRef = 4;
    ASSERT_TRUE(Dmod->LoadUnitConversion(row));
    EXPECT_EQ(row.UnitConvNbr, 1);
    EXPECT_EQ(row.DornUomRef, 9);
    EXPECT_EQ(row.QtyOperator, "*");
    EXPECT_EQ(row.QtyFactor, 12.0f);
    EXPECT_EQ(row.QtyRounding, "Round Up");
    EXPECT_EQ(row.QtyPrecision, NullPrecision);
    EXPECT_EQ(row.CostOperator, "/");
    EXPECT_EQ(row.CostFactor, 0.5f);
    EXPECT_EQ(row.CostPrecision, 3);

    row.VelmUomRef = 5;
    ASSERT_TRUE(Dmod->LoadUnitConversion(row));
    EXPECT_EQ(row.QtyPrecision, 2);
    EXPECT_EQ(row.CostPrecision, NullPrecision);

    UnitConversion none;
    none.VelmUomRef = 6;
    none.UnitConvNbr = 55;
    // With no row for unit 6, the load returns false and leaves the struct's fields as they were.
    EXPECT_FALSE(Dmod->LoadUnitConversion(none));
    EXPECT_EQ(none.UnitConvNbr, 55);
}

TEST_F(UnitConversionTest, NullInARequiredColumnFailsTheLoad) {
    Db.Exec("insert into UNIT_CONV values (1, 4, 9, '*', NULL, '', 2, '*', 1, '', 2)");
    UnitConversion row;
    row.VelmUomRef = 4;
    // A NULL QtyFactor cannot be cast to a number, so the load throws rather than returning false.
    EXPECT_THROW(Dmod->LoadUnitConversion(row), EVariantTypeCastError);
}

TEST_F(UnitConversionTest, ConversionsByThePositionedRow) {
    Db.Exec("insert into INV_CONV values"
            " (1, '*', 12, '', 2, '*', 1, '', 2),"
            " (2, '/', 0, '', 2, '/', 0, '', 2),"
            " (3, '*', 1, 'Round Up', 2, '*', 1, 'Round Down', 2),"
            " (4, 'x', 3, '', 2, 'x', 3, '', 2),"
            " (5, '/', 3, '', NULL, '+', 0.25, '', 2)");
    TQuery query(nullptr);
    query.SetDatabaseName("Dornwickdbms");
    query.SQL()->Add("select * from INV_CONV where InvConvNbr = :a");
    struct Case {
        int Row;
        double Value, Quantity, Cost, CostBack;
    };
    // Row 1 turns 1.23456 × 12 into an unrounded 14.81472, yet its cost comes back as 1.235 while
    // the reverse keeps 1.23456. Row 2 divides by 0 and yields 0. Row 3 rounds 2.01 up to 3 and
    // down to 2 despite precision 2, but leaves -2.5 alone. Row 4's unknown operator x yields 0.
    // Row 5 keeps ten significant digits of 10 / 3, and its reverse cost subtracts the 0.25 the
    // cost adds.
    const Case cases[] = {
        {1, 2.5, 30, 2.5, 2.5},
        {1, 1.23456, 14.81472, 1.235, 1.23456},
        {2, 7, 0, 0, 0},
        {3, 2.01, 3, 2, 2},
        {3, -2.5, -2.5, -2.5, -2.5},
        {4, 5, 0, 0, 0},
        {5, 10, 3.333333333, 10.25, 9.75},
    };
    for (const Case& c : cases) {
        query.Close();
        query.ParamByName("a")->SetAsInteger(c.Row);
        query.Open();
        EXPECT_DOUBLE_EQ(ConvertQtyByRow(query, c.Value), c.Quantity) << c.Row << " " << c.Value;
        EXPECT_DOUBLE_EQ(ConvertCostByRow(query, c.Value), c.Cost) << c.Row << " " << c.Value;
        EXPECT_DOUBLE_EQ(ConvertCostBackByRow(query, c.Value), c.CostBack)
            << c.Row << " " << c.Value;
    }
}

TEST_F(UnitConversionTest, ConverterBySourceUnit) {
    Db.Exec("insert into UNIT_CONV values (1, 4, 9, '*', 12, '', 0, '/', 12, '', 2)");
    std::vector<std::int16_t> asked;
    TUnitConverter converter(*Dmod, [&](std::int16_t uom) {
        asked.push_back(uom);
        return AnsiString("Each");
    });
    std::int16_t target = 0;
    AnsiString name = "none";
    double quantity = -1, cost = -1;
    // 2.5 × 12 = 30 at precision 0, and 100 / 12 = 8.333… gives 8.33 at precision 2. The callback
    // is called once, with target 9.
    ASSERT_EQ(converter.ConvertUnits(4, 2.5, 100, target, name, quantity, cost), 1);
    EXPECT_EQ(target, 9);
    EXPECT_EQ(name, "Each");
    EXPECT_EQ(asked, std::vector<std::int16_t>{9});
    EXPECT_DOUBLE_EQ(quantity, 30);
    EXPECT_DOUBLE_EQ(cost, 8.33);

    // Unit 5 has no row, so the call returns 0 and the previous outputs remain.
    EXPECT_EQ(converter.ConvertUnits(5, 2.5, 100, target, name, quantity, cost), 0);
    EXPECT_EQ(target, 9);
    EXPECT_DOUBLE_EQ(quantity, 30);
}

TEST_F(UnitConversionTest, ATargetUnitOutsideTheSixteenBitRangeConvertsIntoNothing) {
    // Cut to 16 bits, each target would be unit 9.
    Db.Exec("insert into UNIT_CONV values (1, 4, 65545, '*', 12, '', 0, '/', 12, '', 2),"
            " (2, 5, -65527, '*', 12, '', 0, '/', 12, '', 2)");
    // Both rows load as if missing: false is returned, UnitConvNbr is unchanged and DornUomRef
    // reads 0. The converter then writes no output and never calls the callback.
    for (std::int16_t source : {4, 5}) {
        SCOPED_TRACE(source);
        UnitConversion row;
        row.VelmUomRef = source;
        row.UnitConvNbr = 55;
        EXPECT_FALSE(Dmod->LoadUnitConversion(row));
        EXPECT_EQ(row.UnitConvNbr, 55);
        EXPECT_EQ(row.DornUomRef, 0);

        std::vector<std::int16_t> asked;
        TUnitConverter converter(*Dmod, [&](std::int16_t uom) {
            asked.push_back(uom);
            return AnsiString("Each");
        });
        std::int16_t target = 3;
        AnsiString name = "none";
        double quantity = -1, cost = -1;
        EXPECT_EQ(converter.ConvertUnits(source, 2.5, 100, target, name, quantity, cost), 0);
        EXPECT_EQ(target, 3);
        EXPECT_EQ(name, "none");
        EXPECT_TRUE(asked.empty());
        EXPECT_DOUBLE_EQ(quantity, -1);
        EXPECT_DOUBLE_EQ(cost, -1);
    }
}

TEST_F(UnitConversionTest, ByRowEdgeCases) {
    Db.Exec("insert into INV_CONV values"
            " (1, '*', 1, 'Round Down', 7, '-', 1, 'Round Up', 0),"
            " (2, '*', 1, 'round up', 2, '*', 1, 'round down', 2),"
            " (3, '+', 1.5, '', 2, '*', 4, '', 2),"
            " (4, '-', 1, 'Round Up', 2, '/', 4, '', 2),"
            " (5, '*', 1, 'Round Up', 2, '*', 1, 'Round Up', 2)");
    TQuery Q(nullptr);
    Q.SetDatabaseName("Dornwickdbms");
    Q.SQL()->Add("select * from INV_CONV where InvConvNbr = :a");
    // Row 1 at cost precision 0: 2.99 - 1 = 1.99 rounds up to 2, and the reverse rounds 3.99 up to
    // 4. Row 2 leaves 2.01 alone, so the rounding word must match its case exactly. Row 3's
    // reverse cost divides 1.23456789 by 4 to 0.30864. Row 4 rounds 3.5 - 1 = 2.5 up to 3. Row 5
    // rounds values beyond the signed 32-bit range, and small fractions, up to whole numbers.
    struct {
        int Row;
        double Value, Quantity, Cost, CostBack;
    } Cases[] = {
        {1, 2.99, 2, 2, 4},
        {1, 4.0, 4, 3, 5},
        {1, 1.23456789012, 1, 1, 3},
        {2, 2.01, 2.01, 2.01, 2.01},
        {3, 2, 3.5, 8, 0.5},
        {3, 1.23456789, 2.73456789, 4.938, 0.30864},
        {4, 3.5, 3, 0.875, 14},
        {5, 3000000000.5, 3000000001, 3000000001, 3000000001},
        {5, 0.3333333333333, 1, 1, 1},
    };
    for (const auto& C : Cases) {
        Q.Close();
        Q.ParamByName("a")->SetAsInteger(C.Row);
        Q.Open();
        EXPECT_DOUBLE_EQ(ConvertQtyByRow(Q, C.Value), C.Quantity) << C.Row << " " << C.Value;
        EXPECT_DOUBLE_EQ(ConvertCostByRow(Q, C.Value), C.Cost) << C.Row << " " << C.Value;
        EXPECT_DOUBLE_EQ(ConvertCostBackByRow(Q, C.Value), C.CostBack) << C.Row << " " << C.Value;
    }
}

TEST_F(UnitConversionTest, QuantityByRowKeepsTenSignificantDigits) {
    Db.Exec("insert into INV_CONV values (1, '/', 3, '', 0, '*', 1, '', 2)");
    TQuery Q(nullptr);
    Q.SetDatabaseName("Dornwickdbms");
    Q.SQL()->Add("select * from INV_CONV where InvConvNbr = 1");
    Q.Open();
    // Both 1000 / 3 and 1 / 3 keep ten significant digits, so fewer decimals survive as the
    // integer part grows.
    EXPECT_DOUBLE_EQ(ConvertQtyByRow(Q, 1000), 333.3333333);
    EXPECT_DOUBLE_EQ(ConvertQtyByRow(Q, 1), 0.3333333333);
}

TEST_F(UnitConversionTest, ByRowReadsTheCurrentRowWithoutMovingIt) {
    Db.Exec("insert into INV_CONV values (1, '*', 2, '', 2, '*', 3, '', 2),"
            " (2, '*', 5, '', 2, '*', 7, '', 2)");
    TQuery Q(nullptr);
    Q.SetDatabaseName("Dornwickdbms");
    Q.SQL()->Add("select * from INV_CONV order by InvConvNbr");
    Q.Open();
    // Next moves to row 2, with factors 5 and 7. The helpers read that row and RecNo stays 2
    // afterwards.
    Q.Next();
    EXPECT_DOUBLE_EQ(ConvertQtyByRow(Q, 1), 5);
    EXPECT_DOUBLE_EQ(ConvertCostByRow(Q, 1), 7);
    EXPECT_DOUBLE_EQ(ConvertCostBackByRow(Q, 7), 1);
    EXPECT_EQ(Q.RecNo(), 2);
}

TEST_F(UnitConversionTest, LoadRunsItsStatementAndTakesTheFirstRow) {
    Db.Exec("insert into UNIT_CONV values (1, 4, 9, '*', 2, 'Round Up', NULL, '/', 0.5, '', NULL),"
            " (2, 4, 11, '+', 1, '', 3, '+', 1, '', 3)");
    UnitConversion Row;
    Row.VelmUomRef = 4;
    ASSERT_TRUE(Dmod->LoadUnitConversion(Row));
    // The statement text is compared exactly, double space included. Two rows match VelmUomRef 4,
    // and the first one returned, UnitConvNbr 1, is loaded.
    EXPECT_EQ(LastStatement(), AnsiString("Select * from UNIT_CONV where VelmUomRef  = :a"));
    EXPECT_EQ(Row.UnitConvNbr, 1);
    EXPECT_EQ(Row.DornUomRef, 9);
    EXPECT_EQ(Row.QtyOperator, AnsiString("*"));
    EXPECT_EQ(Row.QtyRounding, AnsiString("Round Up"));
    EXPECT_EQ(Row.QtyPrecision, NullPrecision);
    EXPECT_EQ(Row.CostOperator, AnsiString("/"));
    EXPECT_FLOAT_EQ(Row.CostFactor, 0.5f);
    EXPECT_EQ(Row.CostPrecision, NullPrecision);

    UnitConversion Missing;
    Missing.VelmUomRef = 5;
    EXPECT_FALSE(Dmod->LoadUnitConversion(Missing));
}

TEST_F(UnitConversionTest, ConverterUsesTheSinglePrecisionFactorAndRowPrecision) {
    Db.Exec("insert into UNIT_CONV values (1, 4, 9, '*', 0.1, '', 11, '*', 3, 'Round Up', 1),"
            " (2, 6, 8, '/', 4, '', 2, '-', 1, '', 0)");
    // Precision 11 keeps every digit of 10 × 0.1. The cost 1.01 × 3 = 3.03 rounds up to 4 even
    // though the precision is 1.
    ASSERT_EQ(Convert(4, 10, 1.01), 1);
    EXPECT_EQ(Target, 9);
    EXPECT_EQ(Name, AnsiString("uom9"));
    EXPECT_DOUBLE_EQ(Qty, 1.0000000149); // 0.1 held in single precision
    EXPECT_DOUBLE_EQ(Cost, 4);

    // 1 / 4 = 0.25 at precision 2, and 3.456 - 1 = 2.456 becomes 2 at precision 0.
    ASSERT_EQ(Convert(6, 1, 3.456), 1);
    EXPECT_DOUBLE_EQ(Qty, 0.25);
    EXPECT_DOUBLE_EQ(Cost, 2);

    // A NULL precision gives no count of decimals: the figure is kept, not
    // rounded away to 0.
    Db.Exec("insert into UNIT_CONV values (3, 5, 8, '*', 1, '', NULL, '*', 2, '', NULL)");
    ASSERT_EQ(Convert(5, 2.5, 1.25), 1);
    EXPECT_DOUBLE_EQ(Qty, 2.5);
    EXPECT_DOUBLE_EQ(Cost, 2.5);
}

TEST_F(UnitConversionTest, NegativePrecisionRoundsLeftOfThePoint) {
    Db.Exec("insert into UNIT_CONV values (1, 4, 9, '*', 1, '', -2, '+', 0, '', -1)");
    // Precision -2 turns 1250 into 1300, the half going up, and precision -1 turns 1234 into 1230.
    // 1e20 comes through unchanged and -1234 becomes -1230.
    ASSERT_EQ(Convert(4, 1250, 1234), 1);
    EXPECT_DOUBLE_EQ(Qty, 1300);
    EXPECT_DOUBLE_EQ(Cost, 1230);
    ASSERT_EQ(Convert(4, 1e20, -1234), 1);
    EXPECT_DOUBLE_EQ(Qty, 1e20);
    EXPECT_DOUBLE_EQ(Cost, -1230);
}

TEST_F(UnitConversionTest, NoRowLeavesOutputsUntouched) {
    // UNIT_CONV is empty here, so unit 7 finds no row.
    EXPECT_EQ(Convert(7, 10, 10), 0);
    EXPECT_EQ(Target, -1);
    EXPECT_EQ(Name, AnsiString("untouched"));
    EXPECT_EQ(Qty, -1);
    EXPECT_EQ(Cost, -1);
}

TEST_F(UnitConversionTest, NullInARequiredColumnRaisesOutOfTheConverter) {
    // Each row nulls one required column: QtyOperator, CostFactor, DornUomRef or CostRounding.
    const char* Rows[] = {
        "(1, 4, 9, NULL, 2, '', 2, '*', 1, '', 2)",
        "(1, 4, 9, '*', 2, '', 2, '*', NULL, '', 2)",
        "(1, 4, NULL, '*', 2, '', 2, '*', 1, '', 2)",
        "(1, 4, 9, '*', 2, '', 2, '*', 1, NULL, 2)",
    };
    for (const char* Row : Rows) {
        // Clearing the table first leaves exactly one row for unit 4 in each pass.
        Db.Exec("delete from UNIT_CONV");
        Db.Exec(AnsiString("insert into UNIT_CONV values ") + Row);
        EXPECT_THROW(Convert(4, 1, 1), EVariantError) << Row;
        // Name keeps its sentinel, so the failure happens before the converter writes the name.
        EXPECT_EQ(Name, AnsiString("untouched")) << Row;
    }
}

} // namespace
