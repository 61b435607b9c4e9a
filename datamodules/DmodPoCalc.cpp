// The calculated fields of the purchase-order data module.
#include "datamodules/DmodPo.h"

#include "alert/store/MathHelpers.h"
#include "datamodules/DmodEmp.h"
#include "datamodules/DmodInventory.h"
#include "datamodules/DmodVelm.h"
#include "datamodules/format/DateText.h"
#include "datamodules/format/DisplayText.h"
#include "datamodules/format/RowSearch.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"

#include <cmath>
#include <optional>

namespace {

// A figure as money, or none when money cannot hold it: no finite number
// (an infinite price, or one times a quantity of none) or beyond its range
// (about 9.2e14). The amount is then left empty on its own row, so one damaged
// row neither stops its list from opening nor shows a wrong amount.
std::optional<Currency> Money(double Value) {
    if (!std::isfinite(Value)) return std::nullopt;
    try {
        // Only EOverflow is caught here, as the out-of-range signal; any other error still
        // propagates.
        return CurrencyFromDouble(Value);
    } catch (const EOverflow&) {
        return std::nullopt;
    }
}

// A figure as the price columns show it: written fixed with two decimals and
// read back, then held as money.
std::optional<Currency> TwoDecimalAmount(double Value) {
    // Non-finite figures are turned away before formatting. For example, 1.006 is written as 1.01
    // and read back as 1.01.
    if (!std::isfinite(Value)) return std::nullopt;
    return Money(StrToFloat(FloatToStrF(Value, ffFixed, 11, 2)));
}

// A missing amount clears the field to null rather than writing zero.
void SetMoney(TDataSet& Row, const char* Field, const std::optional<Currency>& Amount) {
    if (Amount)
        Row.FieldByName(Field)->SetAsCurrency(*Amount);
    else
        Row.FieldByName(Field)->Clear();
}

// The unit-of-measure name of the row's UomRef.
AnsiString UnitName(TVelmDmod& Velm, const TDataSet& Row) {
    // When SmallReference rejects the row's number, the name is empty and the vendor module is not
    // asked.
    std::int16_t unit = 0;
    if (!SmallReference(Row.FieldByName("UomRef")->AsInteger(), unit)) return "";
    return Velm.GetUomName(unit);
}

// NoteChk is 1 for any non-null Notes and 0 for a null one.
void SetNoteCheck(TDataSet& Row) {
    Row.FieldByName("NoteChk")->SetAsInteger(Row.FieldByName("Notes")->IsNull() ? 0 : 1);
}

} // namespace

// The field's text is formatted according to this module's DatePreference.
AnsiString TPoDmod::DateText(const TDataSet& Row, const char* Field) const {
    AnsiString text;
    DateTextByPreference(DatePreference, Row.FieldByName(Field)->AsString(), text);
    return text;
}

void TPoDmod::SetPoStatus(TDataSet& Row, const char* StatusField) {
    static const char* const names[] = {"Pending",  "Open",   "Back Order",
                                        "Received", "Closed", "Cancel"};
    const TField* status = Row.FieldByName(StatusField);
    // Numbers 0 to 5 index the names, so 3 gives Received. A null or out-of-range number leaves
    // Status untouched.
    if (!status->IsNull() && status->AsInteger() >= 0 && status->AsInteger() <= 5)
        Row.FieldByName("Status")->SetAsString(names[status->AsInteger()]);
}

// A null company number gives an empty name without a lookup. Otherwise SelectCompany reopens the
// vendor module's CommonSql, and NAME is read from it at once.
AnsiString TPoDmod::CompanyName(const TDataSet& Row, const char* NbrField, const char* PubField) {
    const TField* number = Row.FieldByName(NbrField);
    if (number->IsNull()) return "";
    TVelmDmod& velm = PeerDmod<TVelmDmod>(*this, DmodNames::Velm);
    velm.SelectCompany(number->AsInteger(), Row.FieldByName(PubField)->AsString());
    return velm.CommonSql->FieldByName("NAME")->AsString();
}

// Reopens the inventory module's CommonSql for the item and reads Code straight after. A null
// InvNbr gives an empty code.
AnsiString TPoDmod::InventoryCode(const TDataSet& Row) {
    const TField* item = Row.FieldByName("InvNbr");
    if (item->IsNull()) return "";
    TInventoryDmod& inventory = PeerDmod<TInventoryDmod>(*this, DmodNames::Inventory);
    inventory.SelectInventoryItem(item->AsInteger());
    return inventory.CommonSql->FieldByName("Code")->AsString();
}

// Walks CommonSql2 from its first row, adding each row's quantity times price plus its shipping.
// For example, rows (10, 1.5, 5) and (4, 2, 0) give 20 + 8 = 28. One of the cost lookups must have
// just opened CommonSql2.
double TPoDmod::SumPoCosts() {
    double sum = 0;
    for (CommonSql2->First(); !CommonSql2->Eof(); CommonSql2->Next())
        sum += CommonSql2->FieldByName("QtyOrdered")->AsFloat() *
                   CommonSql2->FieldByName("UnitPrice")->AsFloat() +
               CommonSql2->FieldByName("ShippingAmt")->AsFloat();
    return sum;
}

void TPoDmod::PoItemsQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *PoItemsQ;
    const AnsiString destination = q.FieldByName("PoDest")->AsString();
    // Job and Reserve items print a label when any of their job splits has PrintLabel 1. Any other
    // destination copies the item's own PrintLabel, null included.
    if (destination == "Job" || destination == "Reserve")
        q.FieldByName("PrintLabelInd")
            ->SetAsInteger(CountPrintLabelJobs(q.FieldByName("PoItemNbr")->AsInteger()) > 0 ? 1
                                                                                            : 0);
    else
        q.FieldByName("PrintLabelInd")->SetValue(q.FieldByName("PrintLabel")->Value());

    SetNoteCheck(q);

    // Price and quantity are each rounded before multiplying, the product is rounded again, and
    // the result is cut to two decimals. If those roundings leave 2.5 and 3, Price is 7.50.
    const double price = RoundToDecimals(q.FieldByName("UnitPrice")->AsFloat(), CostDecimals);
    const double quantity = RoundToDecimals(q.FieldByName("QtyOrdered")->AsFloat(), QtyDecimals);
    SetMoney(q, "Price", TwoDecimalAmount(RoundToDecimals(price * quantity, CostDecimals)));

    q.FieldByName("UOM")->SetAsString(UnitName(PeerDmod<TVelmDmod>(*this, DmodNames::Velm), q));
    q.FieldByName("Code")->SetAsString(InventoryCode(q));

    AnsiString description = q.FieldByName("Descr")->AsString();
    // Each extra line is appended after " / " only when its print flag is 1 and the line is not
    // null. Bolt with a flagged ExtDescr1 of zinc and an unflagged ExtDescr2 gives Bolt / zinc.
    for (const char* n : {"1", "2"}) {
        const TField* extra = q.FieldByName(AnsiString("ExtDescr") + n);
        if (q.FieldByName(AnsiString("PrintExtDescr") + n)->AsInteger() == 1 && !extra->IsNull())
            description += " / " + extra->AsString();
    }
    q.FieldByName("PIDescr")->SetAsString(description);
}

void TPoDmod::PoListQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *PoListQ;
    SetPoStatus(q, "PoStatusNbr");
    q.FieldByName("Company")->SetAsString(CompanyName(q, "CompanyNbr", "CompanyPub"));
    q.FieldByName("ShortDt")->SetAsString(DateText(q, "POdt"));
}

void TPoDmod::JobItemPoListQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *JobItemPoListQ;
    SetPoStatus(q, "PoStatusNbr");
    q.FieldByName("Company")->SetAsString(CompanyName(q, "CompanyNbr", "CompanyPub"));
    q.FieldByName("ShortDt")->SetAsString(DateText(q, "POdt"));
    q.FieldByName("ReqDt")->SetAsString(DateText(q, "ReqByDt"));
    q.FieldByName("RecDt")->SetAsString(DateText(q, "ReceivedDt"));

    const TField* requester = q.FieldByName("ReqByEmpNbr");
    if (requester->IsNull()) {
        q.FieldByName("Emp")->SetAsString("");
    } else {
        TEmpDmod& emp = PeerDmod<TEmpDmod>(*this, DmodNames::Emp);
        emp.SelectEmployee(requester->AsInteger());
        q.FieldByName("Emp")->SetAsString(emp.SelectEmpQuery->FieldByName("FirstLast")->AsString());
    }

    const int poNbr = q.FieldByName("POnbr")->AsInteger();
    const int jobItemNbr = q.FieldByName("JobItemNbr")->AsInteger();
    // The first pass fills JobItemDirectAmt and the second JobItemReserveAmt. Each pass's rows are
    // summed at once, because the next lookup reopens CommonSql2.
    for (const bool reserve : {false, true}) {
        // A SelectedWoNbr of -99 means no work order is chosen, so costs follow the row's job
        // item. Any other value sums that work order's splits on the row's order.
        if (SelectedWoNbr == -99)
            OpenJobItemPoCosts(jobItemNbr, poNbr, reserve);
        else
            OpenWorkOrderPoCosts(SelectedWoNbr, poNbr, reserve);
        SetMoney(q, reserve ? "JobItemReserveAmt" : "JobItemDirectAmt", Money(SumPoCosts()));
    }
}

void TPoDmod::PriceHistQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *PriceHistQ;
    // Unlike PoItemsQ, price and quantity are multiplied unrounded before the two-decimal cut.
    SetMoney(q, "Price",
             TwoDecimalAmount(q.FieldByName("UnitPrice")->AsFloat() *
                              q.FieldByName("QtyOrdered")->AsFloat()));
    q.FieldByName("UOM")->SetAsString(UnitName(PeerDmod<TVelmDmod>(*this, DmodNames::Velm), q));
    q.FieldByName("POdate")->SetAsString(DateText(q, "POdt"));
}

void TPoDmod::ReceiverQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *ReceiverQ;
    SetNoteCheck(q);
    // Each employee number becomes initials built from that employee's first and last names. A
    // null number is skipped, leaving its initials field unset.
    for (const auto& [number, initials] : {std::pair{"ReceiptEmpNbr", "ReceiptEmployee"},
                                           std::pair{"ReconcileEmpNbr", "ReconcileEmployee"},
                                           std::pair{"ExportEmpNbr", "ExportEmployee"}}) {
        const TField* employee = q.FieldByName(number);
        if (employee->IsNull()) continue;
        AnsiString last, first, text;
        GetEmployeeNames(employee->AsInteger(), last, first);
        MakeInitials(first, last, text);
        q.FieldByName(initials)->SetAsString(text);
    }
    q.FieldByName("RemitToName")->SetAsString(CompanyName(q, "RemitToNbr", "RemitToPub"));

    // GetReceiverSums reopens CommonSql3 after the employee lookups have each read their names
    // from it.
    double receiverSum = 0, orderSum = 0;
    GetReceiverSums(q.FieldByName("ReceiverNbr")->AsInteger(), receiverSum, orderSum);
    SetMoney(q, "ReceiverItemUnitSum", Money(receiverSum));
    SetMoney(q, "PoItemUnitSum", Money(orderSum));
}

void TPoDmod::ReceiverItemQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *ReceiverItemQ;
    SetNoteCheck(q);
    q.FieldByName("InvCode")->SetAsString(InventoryCode(q));

    AnsiString unit;
    const TField* unitRef = q.FieldByName("UomRef");
    if (!unitRef->IsNull()) {
        TVelmDmod& velm = PeerDmod<TVelmDmod>(*this, DmodNames::Velm);
        // The unit name comes from the vendor module's UOMlistQ. A search result of -99 means no
        // matching row and leaves UOM empty; otherwise Item is read from the row the search left
        // current.
        if (FindRowIndexByValue(velm.UOMlistQ, "ID", unitRef->AsInteger()) != -99)
            unit = velm.UOMlistQ->FieldByName("Item")->AsString();
    }
    q.FieldByName("UOM")->SetAsString(unit);
}

void TPoDmod::InvReorderQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *InvReorderQ;
    // Every reorder row shows Pending, whatever PoStatusNbr holds.
    q.FieldByName("Status")->SetAsString("Pending");
    q.FieldByName("Company")->SetAsString(CompanyName(q, "CompanyNbr", "CompanyPub"));
    q.FieldByName("ShortDt")->SetAsString(DateText(q, "POdt"));
}

void TPoDmod::VendorInvoiceQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *VendorInvoiceQ;
    // Each date column is written into its display field as text following the module's date
    // preference.
    for (const auto& [date, display] :
         {std::pair{"ReceivedDt", "ReceiveDtDisplay"},
          std::pair{"ReconcileDt", "ReconcileDtDisplay"},
          std::pair{"InvoiceDt", "InvoiceDtDisplay"}, std::pair{"ExportDt", "ExportDtDisplay"},
          std::pair{"POdt", "PoDateDisplay"}})
        q.FieldByName(display)->SetAsString(DateText(q, date));
    // The invoice total passes through Money only, with no two-decimal cut.
    SetMoney(q, "InvoiceAmtDisplay", Money(q.FieldByName("InvoiceTotalAmt")->AsFloat()));
}

void TPoDmod::QuoteRequestListQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *QuoteRequestListQ;
    static const char* const names[] = {"Pending", "Sent", "Received"};
    const TField* status = q.FieldByName("QuoteStatusNbr");
    // Numbers 0 to 2 name the quote status, so 1 gives Sent. A null or other number leaves Status
    // untouched.
    if (!status->IsNull() && status->AsInteger() >= 0 && status->AsInteger() <= 2)
        q.FieldByName("Status")->SetAsString(names[status->AsInteger()]);
    q.FieldByName("sCreateDt")->SetAsString(DateText(q, "CreateDt"));
    q.FieldByName("sNeedPriceByDt")->SetAsString(DateText(q, "NeedPricesByDt"));
}
