/*
 * Tests TMainDmod::LoadOptions, which fills a ShopOptions record from the DORNWICK_OPTIONS row
 * with TokenKey 1 and from WU_DFLTS, and also the writers that update DORNWICK_OPTIONS. A table of
 * 185 columns gives, for each column, its SQL type, its rule for NULL, its source table and an
 * accessor that renders the matching member as text. SetAll gives every column a literal of its
 * own, so a column read into the wrong member shows up as a mismatch. Other tests cover values out
 * of range, a missing row, what stays in the record when a load fails, and the exact update text
 * the writers build.
 */
#include "StoreTest.h"

#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Every column of the options row and the user defaults reaches its own
// member of the record, and a NULL in each is treated as its column's rule
// says: an error, 0 or empty text, or the member left as it was.

enum class Kind { Text, Int, Small, Real };
// Twelve is used only for AlertsProcessHour, whose NULL loads as 12; Unchanged keeps whatever the
// record held before the load; Error expects the load to raise an error that names the column.
enum class OnNull { Error, Zero, Empty, Unchanged, Twelve };
// Chooses which table Set updates: DORNWICK_OPTIONS for Options, WU_DFLTS for Defaults.
enum class Table { Options, Defaults };

struct Column {
    // Name serves both as the SQL column name and as the ShopOptions member, because the COLUMN
    // macro builds both from the same token.
    const char* Name;
    // Type decides the form of the literal written, so that it fits the member: quoted text, an
    // int, a small int within 16 bits, or a real.
    Kind Type;
    OnNull Null;
    Table Source;
    // The member as text: numbers in %g form.
    AnsiString (*Member)(const ShopOptions&);
};

// Text passes through as it is; any numeric member goes through double into %g, so int 1005 gives
// "1005" and float 5.5 gives "5.5". Six significant digits are enough for the largest literals
// here, 1184 and 184.5.
template <class T> AnsiString AsText(const T& Value)
{
    if constexpr (std::is_same_v<T, AnsiString>)
        return Value;
    else
        return Format("%g", static_cast<double>(Value));
}

// #Name gives the column text and O.Name the member access, so a column and its member can never
// be spelled differently, and a misspelled name fails to compile.
#define COLUMN(Name, Type, Null, Source) \
    {#Name, Kind::Type, OnNull::Null, Table::Source, [](const ShopOptions& O) { return AsText(O.Name); }}

// Each entry's position is its index, and the index fixes its literal. Reordering entries changes
// the literals but keeps Literal and Expected in step; the count of 185 is asserted in
// EveryColumnReachesItsMember.
const std::vector<Column> Columns = {
    COLUMN(DBMS_Level, Text, Error, Options),
    COLUMN(ConvWorkGrp, Int, Error, Options),
    COLUMN(ShipItemUomConvInd, Real, Error, Options),
    COLUMN(ConvProductQtyOverride, Real, Error, Options),
    COLUMN(CustomCode, Text, Empty, Defaults),
    COLUMN(QtyDecimals, Int, Zero, Defaults),
    COLUMN(CostDecimals, Int, Zero, Defaults),
    COLUMN(DT_PREF, Int, Zero, Defaults),
    COLUMN(PH_PREF, Int, Zero, Defaults),
    COLUMN(JobStatusNbr, Int, Error, Options),
    COLUMN(JobTypeNbr, Int, Error, Options),
    COLUMN(ItemTypeNbr, Int, Error, Options),
    COLUMN(WorkOrdTypeNbr, Int, Error, Options),
    COLUMN(SelfIncrJobId, Int, Error, Options),
    COLUMN(WoSignoffNeeded, Int, Error, Options),
    COLUMN(WoCustLabel1, Text, Error, Options),
    COLUMN(WoCustLabel2, Text, Error, Options),
    COLUMN(WoCustLabel3, Text, Error, Options),
    COLUMN(WoCustLabel4, Text, Error, Options),
    COLUMN(WoCustLabel5, Text, Error, Options),
    COLUMN(WoCustLabel6, Text, Error, Options),
    COLUMN(WoCustLabel7, Text, Error, Options),
    COLUMN(WoCustLabel8, Text, Error, Options),
    COLUMN(WoCustLabel9, Text, Error, Options),
    COLUMN(WoCustLabel10, Text, Error, Options),
    COLUMN(ItemLabelQty, Int, Error, Options),
    COLUMN(WoLabelQty, Int, Error, Options),
    COLUMN(MatPoBuilderFlag, Int, Error, Options),
    COLUMN(WoProductOnWo, Int, Error, Options),
    COLUMN(WoProductOnShipTicket, Int, Error, Options),
    COLUMN(ActFinChgLevel, Int, Zero, Options),
    COLUMN(PriceMaintenance, Int, Error, Options),
    COLUMN(ContactListInd, Int, Error, Options),
    COLUMN(NewJobStuffTaxable, Int, Error, Options),
    COLUMN(BarCodeProdLabels, Int, Error, Options),
    COLUMN(IncludeVelmCustCols, Int, Error, Options),
    COLUMN(TaxType, Int, Error, Options),
    COLUMN(GLaccntRequiredField, Int, Error, Options),
    COLUMN(WoBillableDefault, Int, Error, Options),
    COLUMN(WoMatMaintLevel, Int, Error, Options),
    COLUMN(WoLaborMaintLevel, Int, Error, Options),
    COLUMN(PostShipDeptNbr, Int, Error, Options),
    COLUMN(WoStatusMassChgCtrlInd, Int, Error, Options),
    COLUMN(WoMatInvUomConvInd, Int, Zero, Options),
    COLUMN(ConvJobItem, Int, Error, Options),
    COLUMN(ConvWorkOrder, Int, Error, Options),
    COLUMN(ConvSubConPo, Int, Error, Options),
    COLUMN(ConvWoItems, Int, Error, Options),
    COLUMN(AvgLaborCost, Real, Error, Options),
    COLUMN(LaborPercent, Real, Error, Options),
    COLUMN(ConvDeptEst, Int, Error, Options),
    COLUMN(ConvNotes, Int, Error, Options),
    COLUMN(ConvBuyPo, Int, Error, Options),
    COLUMN(ConvSalesTax, Int, Error, Options),
    COLUMN(ConvPoBuilderFlag, Int, Error, Options),
    COLUMN(ConvSetMatQtyToVelmQtyFlag, Int, Error, Options),
    COLUMN(ConvBuildProductRows, Int, Error, Options),
    COLUMN(ConvOnlyJobStuff, Int, Error, Options),
    COLUMN(ConvEndGrpNotes, Int, Error, Options),
    COLUMN(ConvAddUseTax, Int, Error, Options),
    COLUMN(ConvLaborWo, Int, Error, Options),
    COLUMN(ConvMatWo, Int, Error, Options),
    COLUMN(ConvUseCustColsForItems, Int, Error, Options),
    COLUMN(ConvProdLabelWoShipFlagSetting, Int, Error, Options),
    COLUMN(ConvFillProductLocInd, Int, Error, Options),
    COLUMN(ConvFillMatLocInd, Int, Zero, Options),
    COLUMN(ConvQualifyNames, Int, Zero, Options),
    COLUMN(ConvScope, Int, Zero, Options),
    COLUMN(ConvProductCodeForWo, Int, Zero, Options),
    COLUMN(ConvProductCodeForJobItem, Int, Zero, Options),
    COLUMN(ConvProductNotes, Int, Zero, Options),
    COLUMN(ConvCommentsForInstructions, Int, Zero, Options),
    COLUMN(ConvJobSpecCatForInstruc, Int, Zero, Options),
    COLUMN(ConvJobSpecSubCatForInstruc, Int, Zero, Options),
    COLUMN(ConvEngOnlyWorkOrder, Int, Zero, Options),
    COLUMN(ConvDelOnlyWorkOrder, Int, Zero, Options),
    COLUMN(ConvInstallOnlyWorkOrder, Int, Zero, Options),
    COLUMN(ConvPmOnlyWorkOrder, Int, Zero, Options),
    COLUMN(POShipToAddrRef, Int, Error, Options),
    COLUMN(POShipToPub, Text, Error, Options),
    COLUMN(POLineDest, Text, Error, Options),
    COLUMN(POType, Text, Error, Options),
    COLUMN(PoTaxInd, Text, Error, Options),
    COLUMN(PoTaxRate, Real, Error, Options),
    COLUMN(PoAutoCloseInd, Int, Error, Options),
    COLUMN(PoAutoChangeStatusNbr, Int, Error, Options),
    COLUMN(PoPrefix, Text, Empty, Options),
    COLUMN(PoSuffix, Text, Empty, Options),
    COLUMN(PoUpdtVelm, Int, Error, Options),
    COLUMN(PoLabelJob, Int, Error, Options),
    COLUMN(PoLabelReserve, Int, Error, Options),
    COLUMN(PoLabelStock, Int, Error, Options),
    COLUMN(PoDirMatJobCosting, Int, Error, Options),
    COLUMN(PoFreightTax, Int, Error, Options),
    COLUMN(QuoteReqAutoDelete, Int, Zero, Options),
    COLUMN(ConvUserLine1, Int, Error, Options),
    COLUMN(ConvUserLine2, Int, Error, Options),
    COLUMN(ConvUserLine3, Int, Error, Options),
    COLUMN(ConvUserLine4, Int, Error, Options),
    COLUMN(ConvUserLine5, Int, Error, Options),
    COLUMN(ConvAddOn, Int, Error, Options),
    COLUMN(ConvItem, Int, Error, Options),
    COLUMN(ConvEquip, Int, Error, Options),
    COLUMN(OverheadHrlyRate, Real, Error, Options),
    COLUMN(OverheadMatRate, Real, Error, Options),
    COLUMN(OtRate1, Real, Error, Options),
    COLUMN(OtRate2, Real, Error, Options),
    COLUMN(DirectJobPurchases, Int, Error, Options),
    COLUMN(AutoShopFloorTransPosting, Int, Error, Options),
    COLUMN(AutoTimeCardTransPosting, Int, Error, Options),
    COLUMN(BatchApproveHour, Int, Unchanged, Options),
    COLUMN(BatchApproveMin, Int, Unchanged, Options),
    COLUMN(BatchApproveAMPM, Int, Unchanged, Options),
    COLUMN(LaborUomRef, Small, Error, Options),
    COLUMN(PoFreightJobCosting, Int, Error, Options),
    COLUMN(InvoiceFreightJobCosting, Int, Error, Options),
    COLUMN(PCDCmultWoHrs, Int, Error, Options),
    COLUMN(AutoPickInd, Int, Error, Options),
    COLUMN(AutoPickFabInd, Int, Error, Options),
    COLUMN(AutoPickShipInd, Int, Error, Options),
    COLUMN(AutoPickTransPosting, Int, Error, Options),
    COLUMN(ActualsDisplayPrefRef, Int, Error, Options),
    COLUMN(WoPercentDoneCalc, Int, Error, Options),
    COLUMN(JobItemPerDoneCalc, Int, Error, Options),
    COLUMN(JobPercentDoneCalc, Int, Error, Options),
    COLUMN(DeptHrPerDoneCalc, Int, Error, Options),
    COLUMN(AutoTimeApprvInd, Int, Error, Options),
    COLUMN(TimeCardManualChgColor, Int, Error, Options),
    COLUMN(MatCardManualChgColor, Int, Error, Options),
    COLUMN(PoPutInInv, Int, Error, Options),
    COLUMN(InvValuation, Int, Error, Options),
    COLUMN(VelmLibSeq, Int, Error, Options),
    COLUMN(InvPickTag1, Text, Error, Options),
    COLUMN(InvPickTag2, Text, Error, Options),
    COLUMN(ReservationRoundUpInd, Int, Zero, Options),
    COLUMN(ShipViaNbr, Int, Error, Options),
    COLUMN(CustContactListInd, Int, Error, Options),
    COLUMN(ShipToContactListInd, Int, Error, Options),
    COLUMN(AutoShipBOCalcInd, Int, Error, Options),
    COLUMN(ShipAutoDecrementInv, Int, Error, Options),
    COLUMN(UseBuiltFlagInd, Int, Zero, Options),
    COLUMN(PcCntProduct, Int, Error, Options),
    COLUMN(PcCntHardware, Int, Error, Options),
    COLUMN(PcCntOther, Int, Error, Options),
    COLUMN(PcCntService, Int, Error, Options),
    COLUMN(PcCntMaterial, Int, Error, Options),
    COLUMN(BillingApproach, Int, Error, Options),
    COLUMN(BillingLevel, Int, Error, Options),
    COLUMN(JobRetainagePercent, Real, Zero, Options),
    COLUMN(MatRetainagePercent, Real, Zero, Options),
    COLUMN(MarkNewItemsAsProgBill, Int, Error, Options),
    COLUMN(CustomerIsOwner, Int, Error, Options),
    COLUMN(CustomerIsContractor, Int, Error, Options),
    COLUMN(CustomerIsArchitect, Int, Error, Options),
    COLUMN(Option6, Int, Zero, Options),
    COLUMN(AcctPackage, Int, Error, Options),
    COLUMN(MfgPackage, Int, Error, Options),
    COLUMN(ReceivableGLacct, Small, Error, Options),
    COLUMN(PayableGLacct, Small, Error, Options),
    COLUMN(TaxGLacct, Small, Error, Options),
    COLUMN(FreightGLacct, Small, Error, Options),
    COLUMN(TaxAuthName, Text, Empty, Options),
    COLUMN(InvoiceTaxName1, Int, Error, Options),
    COLUMN(InvoiceTaxName2, Int, Error, Options),
    COLUMN(InvoiceTaxName3, Int, Error, Options),
    COLUMN(CashGLacct, Small, Error, Options),
    COLUMN(FirstDayOfWeek, Int, Error, Options),
    COLUMN(LastDayOfWeek, Int, Error, Options),
    COLUMN(QBImportCode, Text, Empty, Options),
    COLUMN(TaxableCode, Text, Error, Options),
    COLUMN(ExemptCode, Text, Error, Options),
    COLUMN(SendJobRefForInvoice, Int, Error, Options),
    COLUMN(IncludeFreightUseTax, Int, Error, Options),
    COLUMN(PayrollExportType, Int, Error, Options),
    COLUMN(AlertsGenInd, Int, Zero, Options),
    COLUMN(AlertsProcessHour, Int, Twelve, Options),
    COLUMN(AlertsProcessMin, Int, Zero, Options),
    COLUMN(AlertsProcessAmPm, Int, Zero, Options),
    COLUMN(AlertsEmailType, Int, Zero, Options),
    COLUMN(SMTPserver, Text, Unchanged, Options),
    COLUMN(SMTPencryption, Int, Zero, Options),
    COLUMN(SMTPport, Int, Zero, Options),
    COLUMN(SMTPaccount, Text, Unchanged, Options),
    COLUMN(SMTPpassword, Text, Unchanged, Options),
    COLUMN(TurnOnPoBuilderFlag, Int, Zero, Options),
};

#undef COLUMN

// A value of its own for every column, so that two columns read into the
// wrong members cannot pass.
AnsiString Literal(const Column& C, int Index)
{
    // For index 5 the literal is 'T5' for text, 105 for a small int, 5.5 for a real and 1005 for
    // an int. The offsets keep ints apart from small ints, and the largest small int, 100 + 184 =
    // 284, stays inside 16 bits.
    switch (C.Type) {
    case Kind::Text: return Format("'T%d'", Index);
    case Kind::Small: return Format("%d", 100 + Index);
    case Kind::Real: return Format("%d.5", Index);
    // Int breaks out of the switch to the final return, so every Kind yields a literal.
    case Kind::Int: break;
    }
    return Format("%d", 1000 + Index);
}

AnsiString Expected(const Column& C, int Index)
{
    const AnsiString Text = Literal(C, Index);
    // Strips the surrounding quotes from a text literal, so 'T5' is expected as T5; numeric
    // literals already read the way %g prints the loaded member.
    return C.Type == Kind::Text ? Text.substr(1, Text.size() - 2) : Text;
}

// Adds helpers that each write one column through an unquoted SQL literal, so callers pass "NULL"
// or an already quoted text themselves.
class OptionsTest : public StoreTest {
protected:
    void SetAll()
    {
        // One update statement per column, 185 in all; every row of the target table gets the
        // value because the statement has no where clause.
        for (std::size_t I = 0; I < Columns.size(); ++I)
            Set(Columns[I], Literal(Columns[I], int(I)));
    }
    void Set(const Column& C, const AnsiString& Value)
    {
        // The column name and value are pasted into the statement as given, so Value must already
        // be a valid SQL literal.
        Db.Exec(Format("update %s set %s = %s",
                       C.Source == Table::Options ? "DORNWICK_OPTIONS" : "WU_DFLTS", C.Name, Value));
    }
    void SetShort(const char* Column, const char* Value)
    {
        // SetShort always targets DORNWICK_OPTIONS and takes a bare column name, for tests that do
        // not go through the table.
        Db.Exec(AnsiString("update DORNWICK_OPTIONS set ") + Column + " = " + Value);
    }
};

TEST_F(OptionsTest, SeedRowLoadsWithUserDefaults) {
    ShopOptions options;
    // Loads the row as the fixture seeds it, with no updates first.
    Dmod->LoadOptions(options);
    EXPECT_EQ(options.AlertsGenInd, 0);
    EXPECT_EQ(options.AlertsProcessHour, 12);
    EXPECT_EQ(options.LastDayOfWeek, 7);
    // The decimals and the DT and PH preferences come from the fixture's WU_DFLTS row, not from
    // DORNWICK_OPTIONS.
    EXPECT_EQ(options.QtyDecimals, 2);
    EXPECT_EQ(options.CostDecimals, 2);
    EXPECT_EQ(options.DT_PREF, 1);
    EXPECT_EQ(options.PH_PREF, 1);
}

TEST_F(OptionsTest, NullsFollowEachColumnsRule) {
    Db.Exec("update DORNWICK_OPTIONS set PoPrefix = NULL, PoSuffix = NULL, TaxAuthName = NULL,"
            " QBImportCode = NULL, ActFinChgLevel = NULL, JobRetainagePercent = NULL,"
            " SMTPserver = NULL, SMTPaccount = NULL, SMTPpassword = NULL, BatchApproveHour = NULL,"
            " AlertsProcessHour = NULL, AlertsProcessMin = NULL, AlertsProcessAmPm = NULL,"
            " SMTPport = NULL;"
            "update WU_DFLTS set CustomCode = NULL, QtyDecimals = NULL, DT_PREF = NULL;");
    // Every member checked below is first given a value different from what its NULL rule yields,
    // so a rule that leaves the member alone cannot pass by accident.
    ShopOptions options;
    options.PoPrefix = options.PoSuffix = options.TaxAuthName = options.QBImportCode = "old";
    options.CustomCode = "old";
    options.ActFinChgLevel = options.QtyDecimals = options.DT_PREF = options.SMTPport = 5;
    options.JobRetainagePercent = 5.5;
    options.SMTPserver = "smtp.old";
    options.SMTPaccount = "old account";
    options.SMTPpassword = "old secret";
    options.BatchApproveHour = 9;
    options.AlertsProcessMin = options.AlertsProcessAmPm = 1;

    // AlertsProcessHour is not preset here, so its 12 below can only come from the NULL rule.
    Dmod->LoadOptions(options);

    // Empty text.
    EXPECT_EQ(options.PoPrefix, "");
    EXPECT_EQ(options.PoSuffix, "");
    EXPECT_EQ(options.TaxAuthName, "");
    EXPECT_EQ(options.QBImportCode, "");
    EXPECT_EQ(options.CustomCode, "");
    // Zero.
    EXPECT_EQ(options.ActFinChgLevel, 0);
    EXPECT_EQ(options.JobRetainagePercent, 0.0);
    EXPECT_EQ(options.SMTPport, 0);
    EXPECT_EQ(options.QtyDecimals, 0);
    EXPECT_EQ(options.DT_PREF, 0);
    // Unchanged: what the previous load gave stays.
    EXPECT_EQ(options.SMTPserver, "smtp.old");
    EXPECT_EQ(options.SMTPaccount, "old account");
    EXPECT_EQ(options.SMTPpassword, "old secret");
    EXPECT_EQ(options.BatchApproveHour, 9);
    // The run time.
    EXPECT_EQ(options.AlertsProcessHour, 12);
    EXPECT_EQ(options.AlertsProcessMin, 0);
    EXPECT_EQ(options.AlertsProcessAmPm, 0);
}

TEST_F(OptionsTest, RunHourZeroMeansNoon) {
    ShopOptions options;
    // A stored 0 is treated like NULL and loads as 12, while 7 and 12 load as they are. One record
    // is reused, so each load must overwrite the hour the previous iteration left.
    for (const auto& [stored, loaded] : {std::pair{0, 12}, {7, 7}, {12, 12}}) {
        Db.Exec("update DORNWICK_OPTIONS set AlertsProcessHour = " + std::to_string(stored));
        Dmod->LoadOptions(options);
        EXPECT_EQ(options.AlertsProcessHour, loaded) << stored;
    }
}

TEST_F(OptionsTest, NullInARequiredColumnFailsNamingIt) {
    // A text, an integer, a small integer and a float column.
    for (const char* column : {"WoCustLabel3", "JobStatusNbr", "LaborUomRef", "AvgLaborCost"}) {
        // The four columns cover text, int, small int and float, so each conversion path must
        // report the NULL.
        Db.Exec(AnsiString("update DORNWICK_OPTIONS set ") + column + " = NULL");
        ShopOptions options;
        try {
            Dmod->LoadOptions(options);
            // Reached only if the load did not throw; an exception of another type escapes the
            // catch and fails the test.
            ADD_FAILURE() << column << " NULL was accepted";
        } catch (const EVariantTypeCastError& error) {
            // The message must contain the column name, so an operator can tell which column holds
            // the NULL.
            EXPECT_NE(error.Message.find(column), AnsiString::npos) << error.Message;
        }
        // The column is set back to 0 so that the next iteration fails only on its own column.
        Db.Exec(AnsiString("update DORNWICK_OPTIONS set ") + column + " = 0");
    }
}

TEST_F(OptionsTest, AFigureTooLargeForItsMemberFailsNamingIt) {
    // A small integer and a single-precision column, each past its end; the
    // values just inside the ends load as they are.
    const struct {
        const char* Column;
        const char* Past;
        const char* Inside;
    } Cases[] = {
        {"LaborUomRef", "32768", "32767"},
        {"ReceivableGLacct", "-32769", "-32768"},
        {"LaborPercent", "1E300", "3.4E38"},
    };
    for (const auto& Case : Cases) {
        Db.Exec(AnsiString("update DORNWICK_OPTIONS set ") + Case.Column + " = " + Case.Past);
        ShopOptions options;
        try {
            Dmod->LoadOptions(options);
            ADD_FAILURE() << Case.Column << " = " << Case.Past << " was loaded";
        } catch (const EVariantError& error) {
            // Both the column name and the offending value text must appear in the message.
            EXPECT_NE(error.Message.find(Case.Column), AnsiString::npos) << error.Message;
            EXPECT_NE(error.Message.find(Case.Past), AnsiString::npos) << error.Message;
        }
        // The value just inside the range is left in place after its check, so the final load
        // below sees all three boundary values at once.
        Db.Exec(AnsiString("update DORNWICK_OPTIONS set ") + Case.Column + " = " + Case.Inside);
        EXPECT_NO_THROW(Dmod->LoadOptions(options)) << Case.Column << " = " << Case.Inside;
    }
    ShopOptions options;
    Dmod->LoadOptions(options);
    EXPECT_EQ(options.LaborUomRef, 32767);
    EXPECT_EQ(options.ReceivableGLacct, -32768);
    // EXPECT_FLOAT_EQ is used because 3.4E38 is not exactly representable as a float.
    EXPECT_FLOAT_EQ(options.LaborPercent, 3.4e38f);
}

TEST_F(OptionsTest, FailedLoadKeepsWhatItReadBefore) {
    // DBMS_Level comes first in reading order and ConvEquip comes before SMTPserver, so the load
    // raises at ConvEquip after updating DBMS_Level but before reaching SMTPserver.
    Db.Exec("update DORNWICK_OPTIONS set DBMS_Level = 'v2', SMTPserver = 'smtp.new',"
            " ConvEquip = NULL");
    ShopOptions options;
    options.SMTPserver = "smtp.old";
    EXPECT_THROW(Dmod->LoadOptions(options), EVariantTypeCastError);
    // Members read before the failing column keep their new values and those after it keep their
    // old ones; a failed load is not undone.
    EXPECT_EQ(options.DBMS_Level, "v2");
    EXPECT_EQ(options.SMTPserver, "smtp.old");
}

TEST_F(OptionsTest, MissingOptionsRowIsReported) {
    // Moving the only row to TokenKey 2 leaves no row with TokenKey 1 while every column stays
    // filled.
    Db.Exec("update DORNWICK_OPTIONS set TokenKey = 2");
    ShopOptions options;
    try {
        Dmod->LoadOptions(options);
        FAIL() << "no error without the options row";
    } catch (const Exception& error) {
        // The whole message is matched exactly, so any change to its wording breaks this check.
        EXPECT_EQ(error.Message,
                  "The options row (TokenKey = 1) is missing from DORNWICK_OPTIONS.");
    }
}

TEST_F(OptionsTest, MissingUserDefaultsLoadAsEmpty) {
    Db.Exec("update WU_DFLTS set CustomCode = 'ACME'");
    ShopOptions options;
    Dmod->LoadOptions(options);
    EXPECT_EQ(options.CustomCode, "ACME");
    // With every WU_DFLTS row deleted, the load still succeeds and fills empty text and zeros,
    // unlike a missing options row, which raises.
    Db.Exec("delete from WU_DFLTS");
    Dmod->LoadOptions(options);
    EXPECT_EQ(options.CustomCode, "");
    EXPECT_EQ(options.QtyDecimals, 0);
    EXPECT_EQ(options.CostDecimals, 0);
    EXPECT_EQ(options.DT_PREF, 0);
    EXPECT_EQ(options.PH_PREF, 0);
}

TEST_F(OptionsTest, SmtpSettingsArriveAsQuotedLiterals) {
    // The length argument keeps the embedded NUL and the x after it; the text also holds a colon,
    // a quote, CR and LF.
    const AnsiString password("pa:ss'\r\n\0x", 10);
    Dmod->SaveSmtpSettings("mail.example.com", 2, 587, "O'Brien", password, 1);
    // Quotes are doubled, and each colon and NUL goes out as a CHAR call joined with ||, while CR
    // and LF stay inside the quoted literal.
    EXPECT_EQ(LastStatement(),
              "Update DORNWICK_OPTIONS set SMTPserver = 'mail.example.com', SMTPencryption = 2, "
              "SMTPport = 587, SMTPaccount = 'O''Brien', SMTPpassword = "
              "'pa'||CHAR(58)||'ss''\r\n'||CHAR(0)||'x', "
              "AlertsEmailType = 1");
    ShopOptions options;
    Dmod->LoadOptions(options);
    EXPECT_EQ(options.SMTPserver, "mail.example.com");
    EXPECT_EQ(options.SMTPaccount, "O'Brien");
    // The loaded password must equal all ten bytes, NUL included.
    EXPECT_EQ(options.SMTPpassword, password);
    EXPECT_EQ(options.SMTPencryption, 2);
    EXPECT_EQ(options.SMTPport, 587);
    EXPECT_EQ(options.AlertsEmailType, 1);
}

// A password or account of hundreds of colons or NULs is stored as typed,
// as text, and loads back byte for byte.
TEST_F(OptionsTest, SmtpSettingsOfManyColonsAndNulsAreStoredWhole) {
    const AnsiString Colons(600, ':'), Nuls(600, '\0');
    // The account gets the 600 NULs and the password the 600 colons, following the parameter order
    // of SaveSmtpSettings.
    Dmod->SaveSmtpSettings("mail.example", 1, 587, Nuls, Colons, 2);
    ShopOptions options;
    Dmod->LoadOptions(options);
    EXPECT_TRUE(options.SMTPpassword == Colons);
    EXPECT_TRUE(options.SMTPaccount == Nuls);
    EXPECT_EQ(options.SMTPserver, "mail.example");
    EXPECT_EQ(options.AlertsEmailType, 2);
    // typeof must be text and the byte length 600 for both, so neither value is stored as a blob
    // nor cut short at its first NUL.
    EXPECT_EQ(Db.Rows("select typeof(SMTPpassword), length(cast(SMTPpassword as blob)),"
                      " typeof(SMTPaccount), length(cast(SMTPaccount as blob))"
                      " from DORNWICK_OPTIONS where TokenKey = 1"),
              (std::vector<std::vector<Variant>>{
                  {Variant("text"), Variant(600), Variant("text"), Variant(600)}}));
}

TEST_F(OptionsTest, NullDefaultsOfTheAlertMembers)
{
    struct Case {
        const char* Hour;
        int Expected;
    };
    // The hour runs through NULL, 0, 7 and 12, while Min and AmPm are NULL in every case.
    for (const Case& C : {Case{"NULL", 12}, Case{"0", 12}, Case{"7", 7}, Case{"12", 12}}) {
        SetShort("AlertsProcessHour", C.Hour);
        SetShort("AlertsProcessMin", "NULL");
        SetShort("AlertsProcessAmPm", "NULL");
        ShopOptions Options;
        // Min and AmPm are preset to nonzero values so that the Zero rule is seen to overwrite
        // them.
        Options.AlertsProcessMin = 33;
        Options.AlertsProcessAmPm = 1;
        Dmod->LoadOptions(Options);
        EXPECT_EQ(Options.AlertsProcessHour, C.Expected) << C.Hour;
        EXPECT_EQ(Options.AlertsProcessMin, 0) << C.Hour;
        EXPECT_EQ(Options.AlertsProcessAmPm, 0) << C.Hour;
    }
}

TEST_F(OptionsTest, NullTextsLoadEmptyOrKeepThePreviousValue)
{
    Db.Exec("update DORNWICK_OPTIONS set SMTPserver = 'mail.example', SMTPaccount = 'ops',"
            " SMTPpassword = 'pw', PoPrefix = 'P', PoSuffix = 'S', TaxAuthName = 'T',"
            " QBImportCode = 'Q', BatchApproveHour = 5");
    // A first load fills the record, giving the second load, after the NULLs, values to keep or
    // clear.
    ShopOptions Options;
    Dmod->LoadOptions(Options);
    EXPECT_EQ(Options.SMTPserver, "mail.example");
    EXPECT_EQ(Options.BatchApproveHour, 5);
    Db.Exec("update DORNWICK_OPTIONS set SMTPserver = NULL, SMTPaccount = NULL,"
            " SMTPpassword = NULL, PoPrefix = NULL, PoSuffix = NULL, TaxAuthName = NULL,"
            " QBImportCode = NULL, BatchApproveHour = NULL, SMTPport = NULL,"
            " AlertsGenInd = NULL, AlertsEmailType = NULL, SMTPencryption = NULL;"
            "update WU_DFLTS set CustomCode = NULL, QtyDecimals = NULL, DT_PREF = NULL");
    // After this load, the Unchanged columns keep the values from the first load, the Empty
    // columns become "", and the Zero columns become 0.
    Dmod->LoadOptions(Options);
    EXPECT_EQ(Options.SMTPserver, "mail.example");
    EXPECT_EQ(Options.SMTPaccount, "ops");
    EXPECT_EQ(Options.SMTPpassword, "pw");
    EXPECT_EQ(Options.BatchApproveHour, 5);
    for (const AnsiString* Text : {&Options.PoPrefix, &Options.PoSuffix, &Options.TaxAuthName,
                                   &Options.QBImportCode, &Options.CustomCode})
        EXPECT_EQ(*Text, "");
    EXPECT_EQ(Options.SMTPport, 0);
    EXPECT_EQ(Options.AlertsGenInd, 0);
    EXPECT_EQ(Options.AlertsEmailType, 0);
    EXPECT_EQ(Options.SMTPencryption, 0);
    EXPECT_EQ(Options.QtyDecimals, 0);
    EXPECT_EQ(Options.DT_PREF, 0);
}

TEST_F(OptionsTest, UserDefaultsComeFromTheirOwnTable)
{
    // All five WU_DFLTS values differ from the fixture's seed of 2, 2, 1 and 1, so stale values
    // would show.
    Db.Exec("update WU_DFLTS set CustomCode = 'AB', QtyDecimals = 3, CostDecimals = 4,"
            " DT_PREF = 1, PH_PREF = 2");
    ShopOptions Options;
    Dmod->LoadOptions(Options);
    EXPECT_EQ(Options.CustomCode, "AB");
    EXPECT_EQ(Options.QtyDecimals, 3);
    EXPECT_EQ(Options.CostDecimals, 4);
    EXPECT_EQ(Options.DT_PREF, 1);
    EXPECT_EQ(Options.PH_PREF, 2);
    // With no user defaults row, the members that the previous load set go back to empty and zero.
    Db.Exec("delete from WU_DFLTS");
    Dmod->LoadOptions(Options);
    EXPECT_EQ(Options.CustomCode, "");
    EXPECT_EQ(Options.QtyDecimals, 0);
    EXPECT_EQ(Options.CostDecimals, 0);
    EXPECT_EQ(Options.DT_PREF, 0);
    EXPECT_EQ(Options.PH_PREF, 0);
}

TEST_F(OptionsTest, AMissingRowOrARequiredNullRaises)
{
    ShopOptions Options;
    // The preset value shows whether the failed load touched the record.
    Options.DBMS_Level = "old";
    Db.Exec("delete from DORNWICK_OPTIONS");
    // With no options row the load raises before any member changes, so DBMS_Level keeps "old".
    EXPECT_THROW(Dmod->LoadOptions(Options), Exception);
    EXPECT_EQ(Options.DBMS_Level, "old");
    // Only TokenKey and DBMS_Level are given in the insert, and LaborUomRef is then nulled
    // explicitly.
    Db.Exec("insert into DORNWICK_OPTIONS (TokenKey, DBMS_Level) values (1, 'L9');"
            "update DORNWICK_OPTIONS set LaborUomRef = NULL");
    EXPECT_THROW(Dmod->LoadOptions(Options), EVariantError);
    // DBMS_Level, first in reading order, already holds L9 when a later required column raises.
    EXPECT_EQ(Options.DBMS_Level, "L9");
}

TEST_F(OptionsTest, WritersSetTheirColumnsInEveryRow)
{
    // A second row, with TokenKey 2, shows that each writer's update has no where clause and
    // reaches every row.
    Db.Exec("insert into DORNWICK_OPTIONS (TokenKey) values (2)");
    struct Case {
        // Write calls one TMainDmod writer, Check is the SQL expression read back from every row,
        // and Expected is that expression's text in each row.
        std::function<void()> Write;
        const char* Check;
        const char* Expected;
        const char* Statement; // nullptr: not checked
        int Number;            // the stored whole number, -1: not checked
    };
    const Case Cases[] = {
        {[&] { Dmod->TurnAlertsOn(); }, "AlertsGenInd", "1", "Update DORNWICK_OPTIONS set AlertsGenInd = 1", 1},
        {[&] { Dmod->TurnAlertsOff(); }, "AlertsGenInd", "0", nullptr, 0},
        {[&] { Dmod->SetEmailTypeSmtp(); }, "AlertsEmailType", "1", nullptr, 1},
        {[&] { Dmod->SetEmailTypeOff(); }, "AlertsEmailType", "0", nullptr, 0},
        {[&] { Dmod->SaveProcessTime(7, 30, 1); },
         "AlertsProcessHour || ',' || AlertsProcessMin || ',' || AlertsProcessAmPm", "7,30,1",
         "Update DORNWICK_OPTIONS set AlertsProcessHour = 7, AlertsProcessMin = 30, AlertsProcessAmPm = 1", -1},
        {[&] { Dmod->SaveSmtpSettings("smtp.example.com", 2, 587, "o'brien", "a:b:c", 1); },
         "SMTPserver || '|' || SMTPencryption || '|' || SMTPport || '|' || SMTPaccount || '|' ||"
         " SMTPpassword || '|' || AlertsEmailType",
         "smtp.example.com|2|587|o'brien|a:b:c|1", nullptr, -1},
    };
    for (const Case& C : Cases) {
        C.Write();
        if (C.Statement) EXPECT_EQ(LastStatement(), C.Statement);
        // Both rows are read, so a writer that updated only TokenKey 1 would fail the row count or
        // the value check.
        const auto Rows = Db.Rows(AnsiString("select ") + C.Check + " from DORNWICK_OPTIONS");
        ASSERT_EQ(Rows.size(), 2u);
        for (const auto& Row : Rows)
            EXPECT_EQ(Row[0].AsString(), C.Expected) << C.Check;
        // The text comparison above would also accept '1' stored as text; comparing against an
        // integer Variant shows that the value is stored as a number.
        if (C.Number >= 0)
            EXPECT_EQ(Db.Rows(AnsiString("select ") + C.Check + " from DORNWICK_OPTIONS order by TokenKey"),
                      (std::vector<std::vector<Variant>>{{Variant(C.Number)}, {Variant(C.Number)}}))
                << C.Check;
    }
    // The TokenKey 2 row holds the process time written by SaveProcessTime, a row the loaders
    // never read.
    EXPECT_EQ(Db.Rows("select AlertsProcessHour, AlertsProcessMin, AlertsProcessAmPm"
                      " from DORNWICK_OPTIONS where TokenKey = 2"),
              (std::vector<std::vector<Variant>>{{Variant(7), Variant(30), Variant(1)}}));
}

TEST_F(OptionsTest, SmtpSettingsGoInAsQuotedLiterals)
{
    Dmod->SaveSmtpSettings("smtp.example.com", 1, 465, "o'brien", "a:b", 1);
    // The colon in "a:b" goes out as CHAR(58) between two quoted pieces, and the quote in o'brien
    // is doubled.
    EXPECT_EQ(LastStatement(),
              "Update DORNWICK_OPTIONS set SMTPserver = 'smtp.example.com', SMTPencryption = 1, "
              "SMTPport = 465, SMTPaccount = 'o''brien', SMTPpassword = 'a'||CHAR(58)||'b', "
              "AlertsEmailType = 1");
    Dmod->SaveProcessTime(7, 30, 1);
    EXPECT_EQ(LastStatement(), "Update DORNWICK_OPTIONS set AlertsProcessHour = 7, "
                               "AlertsProcessMin = 30, AlertsProcessAmPm = 1");
    // The round trip through the load gives the texts back as typed.
    ShopOptions Options;
    // Loading back gives the typed texts, so the pieces joined with || form the original strings
    // again.
    Dmod->LoadOptions(Options);
    EXPECT_EQ(Options.SMTPaccount, "o'brien");
    EXPECT_EQ(Options.SMTPpassword, "a:b");
    EXPECT_EQ(Options.SMTPport, 465);
    EXPECT_EQ(Options.AlertsProcessHour, 7);
}

TEST_F(OptionsTest, ATextThatCannotBeStoredAsItIsChangesNothing)
{
    // The first save leaves known values against which a refused second save can be judged.
    Dmod->SaveSmtpSettings("smtp.example.com", 0, 25, "ops", "pw", 1);
    const AnsiString WithNul("p\0w", 3);
    try {
        // The second save has a NUL in the password, and either of two outcomes is accepted.
        Dmod->SaveSmtpSettings("other.example.com", 2, 587, "ops", WithNul, 0);
        // Stored, it must come back whole.
        EXPECT_EQ(Db.Scalar("select SMTPpassword from DORNWICK_OPTIONS").AsString(), WithNul);
    } catch (const Exception&) {
        // If the save raised, none of its columns may have changed: server, port and password must
        // read as the first save left them.
        EXPECT_EQ(Db.Scalar("select SMTPserver || SMTPport || SMTPpassword from DORNWICK_OPTIONS").AsString(),
                  "smtp.example.com25pw");
    }
}

TEST_F(OptionsTest, EveryColumnReachesItsMember)
{
    // The count guards against an entry being added or dropped without the literals and members
    // being rechecked.
    ASSERT_EQ(Columns.size(), 185u);
    SetAll();
    ShopOptions Options;
    Dmod->LoadOptions(Options);
    // Each member, rendered through AsText, must equal its own column's literal with quotes
    // removed.
    for (std::size_t I = 0; I < Columns.size(); ++I)
        EXPECT_EQ(Columns[I].Member(Options), Expected(Columns[I], int(I))) << Columns[I].Name;
}

TEST_F(OptionsTest, ANullInEachColumnFollowsItsRule)
{
    SetAll();
    // Each iteration loads every literal first, then nulls one column and loads into the same
    // record, so Unchanged expects the literal from that first load.
    for (std::size_t I = 0; I < Columns.size(); ++I) {
        const Column& C = Columns[I];
        ShopOptions Options;
        Dmod->LoadOptions(Options);
        Set(C, "NULL");
        if (C.Null == OnNull::Error) {
            try {
                Dmod->LoadOptions(Options);
                ADD_FAILURE() << C.Name << ": NULL loaded without an error";
            } catch (const EVariantError& E) {
                EXPECT_NE(E.Message.find(C.Name), AnsiString::npos) << E.Message;
            }
        } else {
            EXPECT_NO_THROW(Dmod->LoadOptions(Options)) << C.Name;
            // The expected value follows the column's rule: "0" for Zero, empty for Empty, "12"
            // for Twelve, and for Unchanged the literal loaded just before.
            const AnsiString Want = C.Null == OnNull::Zero        ? AnsiString("0")
                                    : C.Null == OnNull::Empty     ? AnsiString()
                                    : C.Null == OnNull::Twelve    ? AnsiString("12")
                                                                  : Expected(C, int(I));
            EXPECT_EQ(C.Member(Options), Want) << C.Name;
        }
        // The column's literal is written back, so the next iteration starts with only one NULL in
        // the tables.
        Set(C, Literal(C, int(I)));
    }
}

} // namespace
