/*
 * Builds the project-product module's queries and data sources in code and answers name and row
 * lookups for other modules. The cost-library lists form a chain: LibDivQ feeds LibSubDivQ's
 * :DIV_NBR through DsLibDiv, and LibSubDivQ feeds LibItemListQ's :SECTION_NBR and :DIV_NBR through
 * DsLibSubDiv. ListLibVendorsQ2 and GetVendorInfoQ2 share the library-supplier statement lines and
 * one field layout; ListLibVendorsQ2 adds a union with the inventory suppliers. Every lookup
 * method resets CommonSql's statement and opens it, so a result holds only until the next lookup,
 * including the lookups the calculated fields make.
 */
#include "datamodules/DmodVelm.h"

#include "datamodules/DmodCommon.h"
#include "datamodules/format/DisplayText.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/rtl/FloatFormat.h"

#include <cmath>

namespace {

// The library suppliers of ListLibVendorsQ2 and GetVendorInfoQ2: their stock
// unit is the library item's, they have no order unit or conversion of their
// own, and they carry the library item they belong to.
constexpr const char* LibrarySupplierLines[] = {
    "Select C.COMPANY_NBR, C.PUB, NAME, PHONE_NBR, S.STOCK, S.COST, S.PRIMARY_VNDR,",
    "  -99 as OrdUOMRef, LI.UNIT_REF_ID as StkUOMRef, -99 as InvConvNbr, 'Lib' as Source,",
    "  S.DIV_NBR as DivRef, S.SECTION_NBR as SubDivRef, S.ITEM_NBR as ItemRef",
    "from SUPPLIER S, COMPANY C, LIB_ITEM LI",
    "where C.COMPANY_NBR = S.COMPANY_NBR and C.PUB = S.COMPANY_PUB",
    "  and LI.DIV_NBR = S.DIV_NBR and LI.SECTION_NBR = S.SECTION_NBR",
    "  and LI.ITEM_NBR = S.ITEM_NBR",
};

// Gives a supplier query the fourteen columns both supplier statements select, in their order,
// plus five calculated fields. Only the labels of the stock cost, stock unit and order unit differ
// between the two queries.
void AddVendorFields(TComponent* Owner, TQuery* Query, const char* StockCostLabel,
                     const char* StockUomLabel, const char* OrderUomLabel) {
    // In a UNION the result columns take the first select's names, so the inventory branch's
    // unaliased 'Inv' and II.LibDivRef still arrive as Source and DivRef.
    AddDataFields(Owner, Query,
                  {{"COMPANY_NBR", ftInteger},
                   {"PUB", ftString, 10},
                   {"NAME", ftString, 60},
                   {"PHONE_NBR", ftString},
                   {"STOCK", ftString, 30},
                   {"COST", ftFloat},
                   {"PRIMARY_VNDR", ftInteger},
                   {"OrdUOMRef", ftInteger},
                   {"StkUOMRef", ftInteger},
                   {"InvConvNbr", ftInteger},
                   {"Source", ftString, 3},
                   {"DivRef", ftSmallint},
                   {"SubDivRef", ftSmallint},
                   {"ItemRef", ftSmallint}});
    // Both cost fields display three decimals through #.000; ListLibVendorsQ2CalcFields fills all
    // five fields for each row.
    AddCalcFields(Owner, Query,
                  {{"Phone", ftString, 14},
                   {"StkUOMCost", ftFloat, 0, StockCostLabel, "#.000"},
                   {"StkUOMLiteral", ftString, 15, StockUomLabel},
                   {"OrdUOMCost", ftFloat, 0, "Purchase Cost", "#.000"},
                   {"OrdUOMLiteral", ftString, 15, OrderUomLabel}});
}

} // namespace

// Unlike the shipping module's constructor, this one runs no statement.
TVelmDmod::TVelmDmod(TComponent* AOwner) : TComponent(AOwner) {
    SetName(DmodNames::Velm);
    CreateComponents();
}

void TVelmDmod::CreateComponents() {
    WorkGrpNamesQ = NewQuery(this, "WorkGrpNamesQ",
                             {"Select ID, TAG from CUSTOM_TEMPLATE where TYPE = 800 order by ID"});
    UserLineTypeQ = NewQuery(this, "UserLineTypeQ",
                             {"SELECT ID, TAG FROM CUSTOM_TEMPLATE WHERE   (TYPE = 900)      AND  "
                              "(ID >= 8)   ORDER BY ID"});
    // The shared lookup query; each lookup method replaces its statement before opening it.
    CommonSql = NewQuery(this, "CommonSql", {});

    // Created with no statement but with fixed fields, so a statement given to it later has to
    // return COMPANY_NBR, PUB, NAME and FNAME.
    CompanyListQ = NewQuery(this, "CompanyListQ", {});
    AddDataFields(this, CompanyListQ,
                  {{"COMPANY_NBR", ftInteger},
                   {"PUB", ftString, 10},
                   {"NAME", ftString, 60},
                   {"FNAME", ftString, 40}});
    AddCalcFields(this, CompanyListQ, {{"Company", ftString, 60}});
    CompanyListQ->OnCalcFields = [this](TDataSet* DataSet) { CompanyListQCalcFields(DataSet); };
    DsCompanyList = NewDataSource(this, "DsCompanyList", CompanyListQ);

    // Bound by :a, :b and :c to a library item's division, section and item number. Its LibItemUom
    // field shows the unit of LibDivNbr, LibSectionNbr and LibItemNbr instead, so a caller keeps
    // those fields equal to what it binds.
    ListLibVendorsQ = NewQuery(
        this, "ListLibVendorsQ",
        {"Select C.COMPANY_NBR, C.PUB, NAME, PHONE_NBR, STOCK, COST,   PRIMARY_VNDR from "
         "SUPPLIER S, COMPANY C  where DIV_NBR = :a and SECTION_NBR = :b    and ITEM_NBR = :c and "
         "C.COMPANY_NBR = S.COMPANY_NBR  and C.PUB = S.COMPANY_PUB order by NAME"});
    AddDataFields(this, ListLibVendorsQ,
                  {{"COMPANY_NBR", ftInteger},
                   {"PUB", ftString, 10},
                   {"NAME", ftString, 60},
                   {"PHONE_NBR", ftString},
                   {"STOCK", ftString, 30},
                   {"COST", ftFloat},
                   {"PRIMARY_VNDR", ftInteger}});
    AddCalcFields(this, ListLibVendorsQ,
                  {{"Phone", ftString, 14}, {"LibItemUom", ftString, 12, "Lib Item Uom"}});
    ListLibVendorsQ->OnCalcFields = [this](TDataSet* DataSet) {
        ListLibVendorsQCalcFields(DataSet);
    };
    ListLibVendors = NewDataSource(this, "ListLibVendors", ListLibVendorsQ);

    DsDeptList = NewDataSource(this, "DsDeptList", nullptr);
    // Leaves out department -99, the number this module also uses as its no-match value.
    DeptListQ =
        NewQuery(this, "DeptListQ", {"select * from DEPT where DeptNbr != -99 order by Seq"});
    OpCodeQ1 =
        NewQuery(this, "OpCodeQ1", {"select * from OPCODE  where DeptNbr = :a order by OpCode"});
    // Type 1 MAINT_REF rows are the same unit rows that GetUomName reads.
    UOMlistQ = NewQuery(this, "UOMlistQ",
                        {"SELECT ITEM, ID  FROM MAINT_REF WHERE TYPE = 1  order by ITEM"});

    LibDivQ = NewQuery(this, "LibDivQ", {"Select DIV_NBR, CODE, HEADING from DIVISION"});
    // Once it is linked below, its :DIV_NBR comes from DsLibDiv; the parameter carries the name of
    // LibDivQ's DIV_NBR column.
    LibSubDivQ = NewQuery(this, "LibSubDivQ",
                          {"Select SECTION_NBR, CODE, HEADING, DIV_NBR from SECT where DIV_NBR = "
                           ":DIV_NBR"});
    DsLibDiv = NewDataSource(this, "DsLibDiv", LibDivQ);
    DsLibSubDiv = NewDataSource(this, "DsLibSubDiv", LibSubDivQ);
    // Both data sources must exist before the links are made. LibSubDivQ follows the current
    // division, and LibItemListQ, linked to DsLibSubDiv further down, follows the current section.
    LibSubDivQ->SetDataSource(DsLibDiv);

    // Both parameters are named after LibSubDivQ columns, so the item list narrows to the selected
    // section of the selected division.
    LibItemListQ = NewQuery(this, "LibItemListQ",
                            {"Select * from LIB_ITEM where SECTION_NBR = :SECTION_NBR and DIV_NBR "
                             "= :DIV_NBR"});
    AddDataFields(this, LibItemListQ,
                  {{"DIV_NBR", ftSmallint},
                   {"SECTION_NBR", ftSmallint},
                   {"ITEM_NBR", ftSmallint},
                   {"DESCRIPTION", ftString, 60},
                   {"DESCR2", ftString, 25},
                   {"DESCR3", ftString, 25},
                   {"DESCR4", ftString, 25},
                   {"DESCR5", ftString, 25},
                   {"SEQ_CODE", ftString},
                   {"UNIT_REF_ID", ftSmallint},
                   {"UNIT_COST", ftFloat},
                   {"LINETAG", ftString},
                   {"DEPT_REF", ftInteger},
                   {"OP_CD_REF", ftInteger},
                   {"NOTES", ftMemo}});
    // Filled by LibItemListQCalcFields, which runs one lookup on CommonSql each for the unit, the
    // department and the operation code.
    AddCalcFields(this, LibItemListQ,
                  {{"Unit", ftString, 8},
                   {"Dept", ftString, 23},
                   {"OpCode", ftString, 3},
                   {"OpCdDescr", ftString, 22},
                   {"DisplayNotes", ftString, 200}});
    LibItemListQ->OnCalcFields = [this](TDataSet* DataSet) { LibItemListQCalcFields(DataSet); };
    LibItemListQ->SetDataSource(DsLibSubDiv);
    DsLibItemList = NewDataSource(this, "DsLibItemList", LibItemListQ);

    CreateVendorQueries();

    CommonSql3 = NewQuery(this, "CommonSql3", {});
    CommonSql4 = NewQuery(this, "CommonSql4", {});
    GLacctQ =
        NewQuery(this, "GLacctQ", {"Select ID, ITEM from MAINT_REF where TYPE = 5 order by ITEM"});
    ListDeptQ = NewQuery(this, "ListDeptQ", {});
}

void TVelmDmod::CreateVendorQueries() {
    // Created without a data set; it is pointed at ListLibVendorsQ2 only after that query's
    // statement and fields are in place.
    ListLibVendors2 = NewDataSource(this, "ListLibVendors2", nullptr);
    ListLibVendorsQ2 = NewQuery(this, "ListLibVendorsQ2", {});
    // The library branch comes first, so its aliases name the columns of the whole union.
    for (const char* line : LibrarySupplierLines)
        ListLibVendorsQ2->SQL()->Add(line);
    // The first line closes the library branch with :a, :b and :c, and the inventory branch takes
    // the suppliers of inventory item :d. Order by 7 desc, 3 sorts on PRIMARY_VNDR, highest first,
    // then on NAME. A library row carries -99 as OrdUOMRef and 'Lib' as Source, which
    // ConvertVendorCost tests to tell the two kinds apart.
    for (const char* line :
         {"  and S.DIV_NBR = :a and S.SECTION_NBR = :b and S.ITEM_NBR = :c", "UNION",
          "Select C.COMPANY_NBR, C.PUB, NAME, PHONE_NBR, I.STOCK, I.COST, I.PRIMARY_VNDR,",
          "  II.OrdUomRef, II.StockUomRef, II.InvConvNbr, 'Inv',",
          "  II.LibDivRef, II.LibSubDivRef, II.LibItemRef",
          "from INV_SUPPLIER I, COMPANY C, INVENTORY_ITEM II",
          "where II.InvNbr = :d and I.InvNbr = II.InvNbr",
          "  and C.COMPANY_NBR = I.COMPANY_NBR and C.PUB = I.COMPANY_PUB", "order by 7 desc, 3"})
        ListLibVendorsQ2->SQL()->Add(line);
    // The field names are shared with GetVendorInfoQ2, so one calculated-field handler serves both
    // queries.
    AddVendorFields(this, ListLibVendorsQ2, "Lib/Stock Cost", "Lib/Stock UOM", "Purchase UOM");
    ListLibVendorsQ2->OnCalcFields = [this](TDataSet* DataSet) {
        ListLibVendorsQ2CalcFields(DataSet);
    };
    ListLibVendors2->SetDataSet(ListLibVendorsQ2);

    // Joins each job to its writeup by number and PUB, and to its company by COMPANY_NBR and
    // COMPANY_PUB.
    ListEstimatesQ = NewQuery(
        this, "ListEstimatesQ",
        {"select JOB_NBR, DESCRIPTION, JOB_TAG, STATUS_REF_ID, NAME, FNAME, JOB.PUB",
         "from JOB, WRITEUP, COMPANY", "where JOB_NBR = WRITEUP_NBR and JOB.PUB = WRITEUP.JOB_PUB",
         "  and JOB.COMPANY_NBR = COMPANY.COMPANY_NBR and JOB.COMPANY_PUB = COMPANY.PUB",
         "  and JOB_NBR = 1"});
    AddDataFields(this, ListEstimatesQ,
                  {{"JOB_NBR", ftInteger},
                   {"DESCRIPTION", ftString, 40},
                   {"JOB_TAG", ftString},
                   {"STATUS_REF_ID", ftSmallint},
                   {"NAME", ftString, 60},
                   {"FNAME", ftString, 40},
                   {"PUB", ftString, 10}});
    AddCalcFields(this, ListEstimatesQ, {{"Customer", ftString, 70}, {"Status", ftString, 23}});
    ListEstimatesQ->OnCalcFields = [this](TDataSet* DataSet) { ListEstimatesQCalcFields(DataSet); };
    DsListEstimates = NewDataSource(this, "DsListEstimates", ListEstimatesQ);

    CommonSql2 = NewQuery(this, "CommonSql2", {});
    // Lists every operation code except -99.
    AllOpCodesQ = NewQuery(this, "AllOpCodesQ",
                           {"select * from OPCODE  where OpCdNbr != -99  order by OpCode"});

    // One company, chosen by number (:a) and PUB (:b); its Phone field is derived from PHONE_NBR.
    GetVendorInfoQ = NewQuery(this, "GetVendorInfoQ",
                              {"Select COMPANY_NBR, PUB, NAME, PHONE_NBR from COMPANY  where "
                               "COMPANY_NBR = :a and PUB = :b  "});
    AddDataFields(this, GetVendorInfoQ,
                  {{"COMPANY_NBR", ftInteger},
                   {"PUB", ftString, 10},
                   {"NAME", ftString, 60},
                   {"PHONE_NBR", ftString}});
    AddCalcFields(this, GetVendorInfoQ, {{"Phone", ftString, 14}});
    GetVendorInfoQ->OnCalcFields = [this](TDataSet* DataSet) { GetVendorInfoQCalcFields(DataSet); };
    GetVendorInfo = NewDataSource(this, "GetVendorInfo", GetVendorInfoQ);

    GetVendorInfoQ2 = NewQuery(this, "GetVendorInfoQ2", {});
    // Only the library branch: no parameter lines or union are appended, so every row it returns
    // is a Lib row with OrdUOMRef -99.
    for (const char* line : LibrarySupplierLines)
        GetVendorInfoQ2->SQL()->Add(line);
    AddVendorFields(this, GetVendorInfoQ2, "Stock Cost", "Stock UOM", "Order UOM");
    // This is the ListLibVendorsQ2 handler; it works on whatever DataSet it is given, which is why
    // one method can serve both queries.
    GetVendorInfoQ2->OnCalcFields = [this](TDataSet* DataSet) {
        ListLibVendorsQ2CalcFields(DataSet);
    };
}

// Prepare comes before the parameter is set, and the smallint parameter matches the 16-bit
// reference. When several rows share the id, the ITEM of the current, first row is returned.
AnsiString TVelmDmod::GetUomName(std::int16_t UomRef) {
    SetStatement(*CommonSql, {"SELECT ITEM FROM MAINT_REF WHERE ID = :uomref AND TYPE = 1"});
    CommonSql->Prepare();
    CommonSql->Params()[0]->SetAsSmallInt(UomRef);
    CommonSql->Open();
    return CommonSql->IsEmpty() ? AnsiString() : CommonSql->FieldByName("ITEM")->AsString();
}

// Leaves the query open on the company row so the caller reads its columns from CommonSql; the
// next lookup on CommonSql replaces that row.
void TVelmDmod::SelectCompany(int CompanyNbr, const AnsiString& Pub) {
    SetStatement(*CommonSql, {"Select * from COMPANY where COMPANY_NBR = :a and PUB = :b"});
    CommonSql->Prepare();
    CommonSql->Params()[0]->SetAsInteger(CompanyNbr);
    CommonSql->Params()[1]->SetAsString(Pub);
    CommonSql->Open();
}

// Same pattern as GetUomName, on MAINT_REF type 0 rows.
AnsiString TVelmDmod::GetEstimateStatusName(std::int16_t StatusRef) {
    SetStatement(*CommonSql, {"SELECT ITEM FROM MAINT_REF WHERE ID = :a AND TYPE = 0"});
    CommonSql->Prepare();
    CommonSql->Params()[0]->SetAsSmallInt(StatusRef);
    CommonSql->Open();
    return CommonSql->IsEmpty() ? AnsiString() : CommonSql->FieldByName("ITEM")->AsString();
}

// OpenLookup binds DeptNbr to :a on CommonSql.
AnsiString TVelmDmod::GetDeptName(int DeptNbr) {
    OpenLookup(*CommonSql, {"select Name from DEPT where DeptNbr = :a"}, {DeptNbr});
    return CommonSql->IsEmpty() ? AnsiString() : CommonSql->FieldByName("Name")->AsString();
}

int TVelmDmod::GetOpCode(int OpCdNbr, AnsiString& Code, AnsiString& Descr) {
    OpenLookup(*CommonSql, {"select OpCode, OpCdDescr from OPCODE where OpCdNbr = :a"}, {OpCdNbr});
    // Zero rows and duplicate rows both give -99, so a caller cannot tell them apart.
    if (CommonSql->RecordCount() != 1) return -99;
    // Positional reads: field 0 is OpCode and field 1 is OpCdDescr, in the order they are
    // selected.
    Code = CommonSql->Fields()[0]->AsString();
    Descr = CommonSql->Fields()[1]->AsString();
    return OpCdNbr;
}

// Runs on CommonSql and ends by calling GetUomName, which replaces CommonSql's statement, so every
// column is read before that call.
void TVelmDmod::GetLibItemInfo(std::int16_t DivNbr, std::int16_t SectionNbr, std::int16_t ItemNbr,
                               AnsiString& UnitName, AnsiString& SeqCode, double& UnitCost,
                               std::int16_t& UnitRef, AnsiString& LineTag) {
    SetStatement(*CommonSql, {"select SEQ_CODE,UNIT_COST,UNIT_REF_ID,LINETAG from LIB_ITEM where "
                              "DIV_NBR = :a and SECTION_NBR = :b and ITEM_NBR = :c "});
    CommonSql->Prepare();
    CommonSql->Params()[0]->SetAsSmallInt(DivNbr);
    CommonSql->Params()[1]->SetAsSmallInt(SectionNbr);
    CommonSql->Params()[2]->SetAsSmallInt(ItemNbr);
    CommonSql->Open();

    // The outputs are reset only after Open succeeds; if the statement raises, the caller's values
    // stay as they were.
    UnitName = "";
    SeqCode = "";
    LineTag = "";
    UnitCost = -99;
    UnitRef = -99;
    // Zero or several matching rows leave the reset values in place.
    if (CommonSql->RecordCount() != 1) return;

    SeqCode = CommonSql->FieldByName("SEQ_CODE")->AsString();
    LineTag = CommonSql->FieldByName("LINETAG")->AsString();
    const TField* cost = CommonSql->FieldByName("UNIT_COST");
    if (!cost->IsNull()) {
        const double figure = cost->AsFloat();
        // The fixed format with three decimals rounds the cost: 12.3456 becomes the text 12.346,
        // and 12.5 becomes 12.500, which TrimDecimalZeros shortens before StrToFloat reads it
        // back, so UnitCost carries the rounding.
        AnsiString text = FloatToStrF(figure, ffFixed, 11, 3);
        // From eleven whole figures on the text takes the exponent form: it
        // has no decimals to trim, and with two zeros appended it would not
        // read back as a number.
        if (!std::isfinite(figure)) {
            // An infinite or NaN cost is passed through without the round trip through text.
            UnitCost = figure;
        } else if (text.find('E') != AnsiString::npos) {
            // Exponent text is read back as it stands.
            UnitCost = StrToFloat(text);
        } else {
            TrimDecimalZeros(text);
            UnitCost = StrToFloat(text);
        }
    }
    const TField* unit = CommonSql->FieldByName("UNIT_REF_ID");
    // The unit's name comes from the same query: take the reference first.
    if (!unit->IsNull() && SmallReference(unit->AsInteger(), UnitRef))
        UnitName = GetUomName(UnitRef);
}
