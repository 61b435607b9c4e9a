/*
 * Builds the purchase-order module's queries, data sources and field layouts, and supplies the
 * lookups used by other modules and by the calculated-field handlers. The constructor creates
 * everything in one pass. Each list query gets declared data fields, calculated fields and an
 * OnCalcFields handler, then a data source for screens to bind to. CommonSql, CommonSql2 and
 * CommonSql3 are shared. CommonSql is left open on the last order, item, job or work-order lookup
 * for the caller to read. CommonSql2 carries the label count and the cost rows, and CommonSql3 the
 * employee and receiver-sum lookups. Each call reopens its query, so its result must be read
 * before the next call on the same query.
 */
#include "datamodules/DmodPo.h"

#include "alert/store/MathHelpers.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/rtl/Format.h"

// DmodNames::Po is the name peer modules use to find this one, just as this module finds its own
// peers by name through PeerDmod.
TPoDmod::TPoDmod(TComponent* AOwner) : TComponent(AOwner) {
    SetName(DmodNames::Po);
    CreateComponents();
}

// Each list query is built in the same order: statement, data fields matching its select columns,
// calculated fields, handler, then data source. Every handler ignores its DataSet argument and
// reads the member query directly, so it is only correct on the query it is set on.
void TPoDmod::CreateComponents() {
    // The terms and FOB pick lists are each ordered by their name column.
    ListTermsQuery =
        NewQuery(this, "ListTermsQuery", {"select TermsNbr, Terms  from TERMS order by Terms"});
    DsTerms = NewDataSource(this, "DsTerms", ListTermsQuery);
    // CommonSql starts with no statement. Every method that uses it sets the text before opening
    // it.
    CommonSql = NewQuery(this, "CommonSql", {});
    ListFobQuery = NewQuery(this, "ListFobQuery", {"select FOBnbr, FOB from FOB order by FOB"});
    DsFob = NewDataSource(this, "DsFob", ListFobQuery);

    // The user puts in the order whose items are listed.
    PoItemsQ =
        NewQuery(this, "PoItemsQ",
                 {"select PI.*, PD.PrintExtDescr1, PD.PrintExtDescr2", "from PO_ITEM PI, PO_DOC PD",
                  "where PI.PoNbr = PD.PoNbr", "and PI.PoNbr = 0", "order by Seq"});
    // The declared fields follow PO_ITEM's columns plus the two PrintExtDescr flags joined in from
    // PO_DOC. PoItemsQCalcFields reads PoDest, PrintLabel, Notes, UnitPrice, QtyOrdered, UomRef,
    // InvNbr and the description columns.
    AddDataFields(this, PoItemsQ,
                  {{"PoItemNbr", ftInteger},
                   {"PoNbr", ftInteger},
                   {"Seq", ftInteger},
                   {"Descr", ftString, 200},
                   {"ExtDescr1", ftString, 200},
                   {"ExtDescr2", ftString, 200},
                   {"PoDest", ftString, 10},
                   {"PrintLabel", ftInteger},
                   {"Notes", ftMemo},
                   {"UnitPrice", ftFloat},
                   {"QtyOrdered", ftFloat},
                   {"UomRef", ftSmallint},
                   {"InvNbr", ftInteger},
                   {"TaxInd", ftInteger},
                   {"OverheadMarkup", ftFloat},
                   {"VendStockNbr", ftString, 30},
                   {"DamageInd", ftInteger},
                   {"GLacct", ftInteger},
                   {"ReqByDt", ftDate},
                   {"PrintExtDescr1", ftInteger},
                   {"PrintExtDescr2", ftInteger}});
    // Price holds the two-decimal extended amount, PrintLabelInd the label flag, and PIDescr the
    // description with any printed extras appended. PIDescr's width of 200 matches Descr's.
    AddCalcFields(this, PoItemsQ,
                  {{"Price", ftCurrency},
                   {"NoteChk", ftInteger},
                   {"Code", ftString, 15},
                   {"UOM", ftString, 8},
                   {"PrintLabelInd", ftInteger},
                   {"PIDescr", ftString, 200}});
    // The handler counts label jobs through CommonSql2, so CommonSql2's contents change whenever a
    // PoItemsQ row is calculated.
    PoItemsQ->OnCalcFields = [this](TDataSet* DataSet) { PoItemsQCalcFields(DataSet); };

    // Takes the item as the named parameter PoItemNbr and joins each job assignment to its work
    // order, group and job. It declares no fields and gets no data source here.
    JobAssignQ = NewQuery(
        this, "JobAssignQ",
        {"Select PoItemJobNbr, JobId, JobDescr, GrpDescr, P.WoNbr, WoDescr,  QtyOrdered, "
         "QtyReceived  from PO_ITEM_JOB P, WO, JOBS J, JOB_GRP G where P.PoItemNbr = :PoItemNbr "
         "and P.WoNbr = WO.WoNbr and Wo.GrpNbr = G.GrpNbr and Wo.JobNbr = J.JobNbr"});
    // ConMatList is created without a dataset and ConMatListQ without a statement, so both need
    // setting before use.
    ConMatList = NewDataSource(this, "ConMatList", nullptr);
    ConMatListQ = NewQuery(this, "ConMatListQ", {});

    // Selects every order with no where clause. In its handler, each row's company name costs a
    // lookup through the vendor module.
    PoListQ = NewQuery(this, "PoListQ",
                       {"select P.POnbr,PoStatusNbr,CompanyNbr,CompanyPub,POdt, "
                        "UserEditingPo,TabWherePoOpen from PURCHASE_ORDER P"});
    AddDataFields(this, PoListQ,
                  {{"POnbr", ftInteger},
                   {"PoStatusNbr", ftInteger},
                   {"CompanyNbr", ftInteger},
                   {"CompanyPub", ftString, 10},
                   {"POdt", ftDate},
                   {"UserEditingPo", ftInteger},
                   {"TabWherePoOpen", ftInteger}});
    AddCalcFields(this, PoListQ,
                  {{"Status", ftString, 10}, {"Company", ftString, 70}, {"ShortDt", ftString, 8}});
    PoListQ->OnCalcFields = [this](TDataSet* DataSet) { PoListQCalcFields(DataSet); };
    DsPoList = NewDataSource(this, "DsPoList", PoListQ);

    // CommonSql2 serves CountPrintLabelJobs and the two job-cost lookups that SumPoCosts walks.
    CommonSql2 = NewQuery(this, "CommonSql2", {});

    // Created with no statement, so a caller must set one. The declared fields name the columns
    // its handler reads, among them POnbr and JobItemNbr for the cost sums.
    JobItemPoListQ = NewQuery(this, "JobItemPoListQ", {});
    AddDataFields(this, JobItemPoListQ,
                  {{"ReqByDt", ftDate},
                   {"ReqByEmpNbr", ftInteger},
                   {"ReceivedDt", ftDate},
                   {"TotalAmt", ftFloat},
                   {"POnbr", ftInteger},
                   {"PoStatusNbr", ftInteger},
                   {"CompanyNbr", ftInteger},
                   {"CompanyPub", ftString, 10},
                   {"POdt", ftDate},
                   {"JobItemNbr", ftInteger}});
    // JobItemReserveAmt and JobItemDirectAmt hold the reserve and direct cost totals. They cover
    // the row's job item, or the selected work order when there is one.
    AddCalcFields(this, JobItemPoListQ,
                  {{"Emp", ftString, 30},
                   {"ReqDt", ftString, 8},
                   {"RecDt", ftString, 8},
                   {"ShortDt", ftString, 8},
                   {"Company", ftString, 60},
                   {"Status", ftString, 10},
                   {"JobItemReserveAmt", ftCurrency},
                   {"JobItemDirectAmt", ftCurrency}});
    JobItemPoListQ->OnCalcFields = [this](TDataSet* DataSet) { JobItemPoListQCalcFields(DataSet); };
    DsJobItemPoList = NewDataSource(this, "DsJobItemPoList", JobItemPoListQ);

    // The user puts in the item description whose prices are listed.
    PriceHistQ = NewQuery(this, "PriceHistQ",
                          {"select P.POnbr, NAME, POdt, QtyOrdered, UnitPrice, UomRef",
                           "from PURCHASE_ORDER P, PO_ITEM PI, COMPANY C",
                           "where PI.PoNbr = P.POnbr and P.CompanyNbr = C.COMPANY_NBR",
                           "and P.CompanyPub = C.PUB", "and PI.Descr = 'x'"});
    // UomRef is a small integer here, as in PoItemsQ. The handler turns it into a unit name and
    // prices each past purchase line.
    AddDataFields(this, PriceHistQ,
                  {{"POnbr", ftInteger},
                   {"NAME", ftString, 60},
                   {"POdt", ftDate},
                   {"QtyOrdered", ftFloat},
                   {"UnitPrice", ftFloat},
                   {"UomRef", ftSmallint}});
    AddCalcFields(this, PriceHistQ,
                  {{"Price", ftCurrency}, {"UOM", ftString, 8}, {"POdate", ftString, 8}});
    PriceHistQ->OnCalcFields = [this](TDataSet* DataSet) { PriceHistQCalcFields(DataSet); };
    DsPriceHistQ = NewDataSource(this, "DsPriceHistQ", PriceHistQ);

    // CommonSql3 serves GetEmployeeNames and GetReceiverSums, and ReceiverQCalcFields calls both
    // for every receiver row.
    CommonSql3 = NewQuery(this, "CommonSql3", {});
    // The receiver, reorder, vendor-invoice and quote-request queries are built after everything
    // above, in their own method.
    CreateReceiverQueries();
}

void TPoDmod::CreateReceiverQueries() {
    ReceiverQ = NewQuery(this, "ReceiverQ",
                         {"select ReceiverNbr, PoNbr, ReceivedDt, ReceiptEmpNbr, ReconcileDt, "
                          "ReconcileEmpNbr,",
                          "InvoiceDt, ExportDt, ExportEmpNbr, RemitToNbr, RemitToPub, "
                          "InvoiceTotalAmt, DueDt, Notes",
                          "from RECEIVER R", "where R.PoNbr = 0"});
    // ExportDt is the only date-time here; every other date column is a plain date.
    AddDataFields(this, ReceiverQ,
                  {{"ReceiverNbr", ftInteger},
                   {"PoNbr", ftInteger},
                   {"ReceivedDt", ftDate},
                   {"ReceiptEmpNbr", ftInteger},
                   {"ReconcileDt", ftDate},
                   {"ReconcileEmpNbr", ftInteger},
                   {"InvoiceDt", ftDate},
                   {"ExportDt", ftDateTime},
                   {"ExportEmpNbr", ftInteger},
                   {"RemitToNbr", ftInteger},
                   {"RemitToPub", ftString, 10},
                   {"InvoiceTotalAmt", ftFloat},
                   {"DueDt", ftDate},
                   {"Notes", ftMemo}});
    // The three employee fields are 6 wide and take the initials MakeInitials builds. The two unit
    // sums set what this receiver took in against what its whole order asked for.
    AddCalcFields(this, ReceiverQ,
                  {{"NoteChk", ftInteger},
                   {"ReconcileEmployee", ftString, 6},
                   {"ReceiptEmployee", ftString, 6},
                   {"ExportEmployee", ftString, 6},
                   {"ReceiverItemUnitSum", ftCurrency},
                   {"PoItemUnitSum", ftCurrency},
                   {"RemitToName", ftString, 40}});
    ReceiverQ->OnCalcFields = [this](TDataSet* DataSet) { ReceiverQCalcFields(DataSet); };

    // Each receiver item is joined to its order item to pick up the description, unit,
    // destination, markup and ordered quantity. Rows are ordered by receiver item number.
    ReceiverItemQ = NewQuery(
        this, "ReceiverItemQ",
        {"select RI.ReceiverItemNbr, RI.ReceiverNbr, RI.PoItemNbr, RI.QtyReceived, RI.UnitPrice,",
         "RI.InvNbr, RI.Notes, PI.Descr, PI.UomRef, PI.TaxInd, PI.PoDest, PI.OverheadMarkup,",
         "PI.VendStockNbr, PI.DamageInd, PI.PoNbr, PI.QtyOrdered, PI.GLacct",
         "from RECEIVER_ITEM RI, PO_ITEM PI", "where RI.PoItemNbr = PI.PoItemNbr",
         "and RI.ReceiverNbr = 0", "order by ReceiverItemNbr"});
    AddDataFields(this, ReceiverItemQ,
                  {{"ReceiverItemNbr", ftInteger},
                   {"ReceiverNbr", ftInteger},
                   {"PoItemNbr", ftInteger},
                   {"QtyReceived", ftFloat},
                   {"UnitPrice", ftFloat},
                   {"InvNbr", ftInteger},
                   {"Notes", ftMemo},
                   {"Descr", ftString, 200},
                   {"UomRef", ftSmallint},
                   {"TaxInd", ftInteger},
                   {"PoDest", ftString, 10},
                   {"OverheadMarkup", ftFloat},
                   {"VendStockNbr", ftString, 30},
                   {"DamageInd", ftInteger},
                   {"PoNbr", ftInteger},
                   {"QtyOrdered", ftFloat},
                   {"GLacct", ftInteger}});
    AddCalcFields(this, ReceiverItemQ,
                  {{"NoteChk", ftInteger}, {"InvCode", ftString, 15}, {"UOM", ftString, 10}});
    ReceiverItemQ->OnCalcFields = [this](TDataSet* DataSet) { ReceiverItemQCalcFields(DataSet); };

    // Walks from a receiver item's job split back through its order-item split to the job and job
    // item. It declares no fields and has no handler.
    ReceiverItemJobQ = NewQuery(
        this, "ReceiverItemJobQ",
        {"select RIJ.ReceiverItemJobNbr, RIJ.ReceiverItemNbr, RIJ.PoItemJobNbr, PIJ.QtyOrdered,",
         "PIJ.QtyReceived, PIJ.UnitPrice, PIJ.JobNbr, PIJ.JobItemNbr, J.JobId, J.JobDescr,",
         "JI.ItemNbr, JI.JobItemDescr, R.ReceiverNbr",
         "from RECEIVER_ITEM_JOB RIJ, PO_ITEM_JOB PIJ, RECEIVER_ITEM RI, RECEIVER R, JOBS J, "
         "JOB_ITEM JI",
         "where RIJ.PoItemJobNbr = PIJ.PoItemJobNbr and RIJ.ReceiverItemNbr = RI.ReceiverItemNbr",
         "and RI.ReceiverNbr = R.ReceiverNbr and PIJ.JobNbr = J.JobNbr",
         "and PIJ.JobItemNbr = JI.JobItemNbr and R.ReceiverNbr = 0",
         "order by RIJ.ReceiverItemJobNbr"});

    CommonSql4 = NewQuery(this, "CommonSql4", {});

    // The select is distinct over order number, status, company and date.
    InvReorderQ = NewQuery(this, "InvReorderQ",
                           {"select distinct P.POnbr,PoStatusNbr,CompanyNbr,CompanyPub, POdt from "
                            "PURCHASE_ORDER P where P.POnbr >= 1444"});
    AddDataFields(this, InvReorderQ,
                  {{"POnbr", ftInteger},
                   {"PoStatusNbr", ftInteger},
                   {"CompanyNbr", ftInteger},
                   {"CompanyPub", ftString, 10},
                   {"POdt", ftDate}});
    AddCalcFields(this, InvReorderQ,
                  {{"Status", ftString, 10}, {"ShortDt", ftString, 8}, {"Company", ftString, 70}});
    InvReorderQ->OnCalcFields = [this](TDataSet* DataSet) { InvReorderQCalcFields(DataSet); };

    // RIJJobNbr and RIJJobItemNbr are selected as the constant 0. Every row from this statement
    // holds 0 there, and the declared fields still find both columns.
    VendorInvoiceQ = NewQuery(
        this, "VendorInvoiceQ",
        {"select R.ReceiverNbr, R.PoNbr, R.ReceivedDt, R.ReceiptEmpNbr, R.ReconcileDt,",
         "R.ReconcileEmpNbr, R.InvoiceDt, R.ExportDt, R.ExportEmpNbr, R.InvoiceTotalAmt, R.DueDt,",
         "P.CompanyNbr, P.CompanyPub, C.NAME, PS.PoStatus, P.PoStatusNbr, P.POdt,",
         "0 as RIJJobNbr, 0 as RIJJobItemNbr",
         "from RECEIVER R, PURCHASE_ORDER P, COMPANY C, PO_STATUS PS",
         "where R.POnbr = P.POnbr and P.PoStatusNbr = PS.PoStatusNbr",
         "and P.CompanyNbr = C.COMPANY_NBR and P.CompanyPub = C.PUB", "order by R.ReceiverNbr"});
    AddDataFields(this, VendorInvoiceQ,
                  {{"ReceiverNbr", ftInteger},
                   {"PoNbr", ftInteger},
                   {"ReceivedDt", ftDate},
                   {"ReceiptEmpNbr", ftInteger},
                   {"ReconcileDt", ftDate},
                   {"ReconcileEmpNbr", ftInteger},
                   {"InvoiceDt", ftDate},
                   {"ExportDt", ftDateTime},
                   {"ExportEmpNbr", ftInteger},
                   {"InvoiceTotalAmt", ftFloat},
                   {"DueDt", ftDate},
                   {"CompanyNbr", ftInteger},
                   {"CompanyPub", ftString, 10},
                   {"NAME", ftString, 60},
                   {"PoStatus", ftString},
                   {"PoStatusNbr", ftInteger},
                   {"POdt", ftDate},
                   {"RIJJobNbr", ftInteger},
                   {"RIJJobItemNbr", ftInteger}});
    // ExportDtDisplay is 20 wide against 8 for the other date displays, matching ExportDt being a
    // date-time.
    AddCalcFields(this, VendorInvoiceQ,
                  {{"ReceiveDtDisplay", ftString, 8},
                   {"ReconcileDtDisplay", ftString, 8},
                   {"PoDateDisplay", ftString, 8},
                   {"InvoiceDtDisplay", ftString, 8},
                   {"ExportDtDisplay", ftString, 20},
                   {"InvoiceAmtDisplay", ftCurrency}});
    VendorInvoiceQ->OnCalcFields = [this](TDataSet* DataSet) { VendorInvoiceQCalcFields(DataSet); };
    DsVendorInvoice = NewDataSource(this, "DsVendorInvoice", VendorInvoiceQ);

    QuoteRequestListQ =
        NewQuery(this, "QuoteRequestListQ",
                 {"select distinct QR.QuoteNbr,QR.Descr,QuoteStatusNbr,NeedPricesByDt, "
                  "QR.CreateDt,CompanyNbr,CompanyPub, I.Descr as Material, I.MatCode, NAME   from "
                  "QUOTE_REQUEST QR, QUOTE_REQ_ITEM I,   QUOTE_REQ_VENDOR_ITEM V, COMPANY C;"});
    AddDataFields(this, QuoteRequestListQ,
                  {{"QuoteNbr", ftInteger},
                   {"Descr", ftString, 60},
                   {"QuoteStatusNbr", ftInteger},
                   {"NeedPricesByDt", ftDate},
                   {"CreateDt", ftDate},
                   {"CompanyNbr", ftInteger},
                   {"CompanyPub", ftString, 10},
                   {"Material", ftString, 60},
                   {"MatCode", ftString, 30},
                   {"NAME", ftString, 60}});
    // Status is named from QuoteStatusNbr, and the two s-prefixed fields hold the 8-wide date
    // texts.
    AddCalcFields(
        this, QuoteRequestListQ,
        {{"Status", ftString, 10}, {"sCreateDt", ftString, 8}, {"sNeedPriceByDt", ftString, 8}});
    QuoteRequestListQ->OnCalcFields = [this](TDataSet* DataSet) {
        QuoteRequestListQCalcFields(DataSet);
    };
    dsQuoteRequestList = NewDataSource(this, "dsQuoteRequestList", QuoteRequestListQ);
}

// Resets the order's StatusChgInd to 0 first, then leaves CommonSql open on the order's full row.
// An unknown number updates nothing and opens on no rows.
void TPoDmod::SelectPurchaseOrder(int PoNbr) {
    ExecLookup(*CommonSql, {"Update PURCHASE_ORDER set StatusChgInd = 0 where POnbr = :a"},
               {PoNbr});
    OpenLookup(*CommonSql, {"Select * from PURCHASE_ORDER where POnbr = :a"}, {PoNbr});
}

// Leaves CommonSql open on the item's full row, or on no rows for an unknown number.
void TPoDmod::SelectPoItem(int PoItemNbr) {
    OpenLookup(*CommonSql, {"select * from PO_ITEM where PoItemNbr = :a"}, {PoItemNbr});
}

// Lists each job reached by the order's item splits once. A split whose job item has no row still
// gives one row with a null JobNbr, because that join is outer. Format's %d lets only an integer
// into the text.
void TPoDmod::OpenPoJobs(int PoNbr) {
    SetStatement(
        *CommonSql,
        {Format("Select DISTINCT JI.JobNbr from PO_ITEM_JOB PIJ left outer join PO_ITEM PI "
                "on PIJ.PoItemNbr = PI.PoItemNbr left outer join JOB_ITEM JI on "
                "PIJ.JobItemNbr = JI.JobItemNbr where PI.PoNbr = %d",
                PoNbr)});
    CommonSql->Open();
}

// The same job list for a single item; the item is matched on the split itself, so no PO_ITEM join
// is needed.
void TPoDmod::OpenPoItemJobs(int PoItemNbr) {
    SetStatement(*CommonSql,
                 {Format("Select DISTINCT JI.JobNbr from PO_ITEM_JOB PIJ left outer join JOB_ITEM "
                         "JI on PIJ.JobItemNbr = JI.JobItemNbr where PIJ.PoItemNbr = %d",
                         PoItemNbr)});
    CommonSql->Open();
}

// Distinct work-order numbers across the order's item splits. Splits without a work order together
// give one null row.
void TPoDmod::OpenPoWorkOrders(int PoNbr) {
    SetStatement(*CommonSql,
                 {Format("Select DISTINCT PIJ.WoNbr from PO_ITEM_JOB PIJ left outer join PO_ITEM "
                         "PI on PIJ.PoItemNbr = PI.PoItemNbr where PI.PoNbr = %d",
                         PoNbr)});
    CommonSql->Open();
}

// The work orders of a single item, read straight from PO_ITEM_JOB.
void TPoDmod::OpenPoItemWorkOrders(int PoItemNbr) {
    SetStatement(*CommonSql,
                 {Format("Select DISTINCT PIJ.WoNbr from PO_ITEM_JOB PIJ where PIJ.PoItemNbr = %d",
                         PoItemNbr)});
    CommonSql->Open();
}

int TPoDmod::GetPoItemPoNbr(int PoItemNbr) {
    OpenLookup(*CommonSql, {"select PoNbr from PO_ITEM where PoItemNbr = :a"}, {PoItemNbr});
    // An unknown item gives -99, the not-found value the calculated fields' row search also
    // returns; a found item gives its order's number from the first column.
    return CommonSql->IsEmpty() ? -99 : CommonSql->Fields()[0]->AsInteger();
}

int TPoDmod::CountPrintLabelJobs(int PoItemNbr) {
    OpenLookup(
        *CommonSql2,
        {"select count(PoItemNbr) from PO_ITEM_JOB ", "where PoItemNbr = :a and PrintLabel = 1 "},
        {PoItemNbr});
    // A count always returns exactly one row, so the first field can be read without an empty
    // check. An item with no labelled splits gives 0.
    return CommonSql2->Fields()[0]->AsInteger();
}

namespace {

// Picks reserve splits (ReserveInd 1) or direct ones (ReserveInd 0). The leading space keeps the
// condition apart from the preceding text.
AnsiString ReserveLine(bool Reserve) {
    return Reserve ? " and P.ReserveInd = 1" : " and P.ReserveInd = 0";
}

} // namespace

// Opens CommonSql2 on quantity, price and shipping for every costed split (JobCosting = 1) of one
// job item on one order, reserve or direct as asked. SumPoCosts then totals these rows. The
// JOB_ITEM join drops any split whose job item has no row.
void TPoDmod::OpenJobItemPoCosts(int JobItemNbr, int PoNbr, bool Reserve) {
    OpenLookup(*CommonSql2,
               {"Select P.QtyOrdered,P.UnitPrice,P.ShippingAmt from PO_ITEM_JOB P,JOB_ITEM J, ",
                "PO_ITEM PI, PURCHASE_ORDER PO where P.JobItemNbr = :a  ",
                "and PO.POnbr = :b and P.JobCosting = 1 ", "and P.JobItemNbr = J.JobItemNbr ",
                "and P.PoItemNbr = PI.PoItemNbr and PI.PoNbr = PO.POnbr", ReserveLine(Reserve)},
               {JobItemNbr, PoNbr});
}

// The same cost rows, selected by work order instead of job item. The JOB_ITEM join still requires
// each split's job item to exist.
void TPoDmod::OpenWorkOrderPoCosts(int WoNbr, int PoNbr, bool Reserve) {
    OpenLookup(*CommonSql2,
               {"Select P.QtyOrdered,P.UnitPrice,P.ShippingAmt from PO_ITEM_JOB P,JOB_ITEM J, ",
                "PO_ITEM PI, PURCHASE_ORDER PO where P.WoNbr = :a  ",
                "and PO.POnbr = :b and P.JobCosting = 1 ", "and P.JobItemNbr = J.JobItemNbr ",
                "and P.PoItemNbr = PI.PoItemNbr and PI.PoNbr = PO.POnbr", ReserveLine(Reserve)},
               {WoNbr, PoNbr});
}

// Binds the number as the first positional parameter instead of going through OpenLookup.
void TPoDmod::GetEmployeeNames(int EmpNbr, AnsiString& LastName, AnsiString& FirstName) {
    SetStatement(*CommonSql3, {"Select Lname, Fname from EMPLOYEE ", "where EmpNbr = :a"});
    CommonSql3->Params()[0]->SetAsInteger(EmpNbr);
    CommonSql3->Open();
    // Names are set only when exactly one employee row matches, so a missing or duplicated number
    // leaves both names empty.
    if (CommonSql3->RecordCount() == 1) {
        LastName = CommonSql3->FieldByName("Lname")->AsString();
        FirstName = CommonSql3->FieldByName("Fname")->AsString();
    } else {
        LastName = "";
        FirstName = "";
    }
}

// Both sums reuse CommonSql3 in turn; each is read and rounded before the next lookup replaces it.
void TPoDmod::GetReceiverSums(int ReceiverNbr, double& ReceiverSum, double& OrderSum) {
    OpenLookup(
        *CommonSql3,
        {"Select sum(QtyReceived * UnitPrice) ", "from RECEIVER_ITEM where ReceiverNbr = :a "},
        {ReceiverNbr});
    // The received total is quantity times unit price over this receiver's own items, rounded to
    // CostDecimals places.
    ReceiverSum = RoundToDecimals(FirstColumnAsDouble(*CommonSql3), CostDecimals);
    // The ordered total covers every item of the receiver's order, not only the items this
    // receiver took in, and is rounded the same way.
    OpenLookup(*CommonSql3,
               {"Select sum(PI.QtyOrdered * PI.UnitPrice) ",
                "from RECEIVER R, PO_ITEM PI where ReceiverNbr = :a ", "and R.PoNbr = PI.PoNbr  "},
               {ReceiverNbr});
    OrderSum = RoundToDecimals(FirstColumnAsDouble(*CommonSql3), CostDecimals);
}
