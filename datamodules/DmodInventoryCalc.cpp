// The inventory module's calculated display fields.
#include "datamodules/DmodInventory.h"

#include "alert/store/MathHelpers.h"
#include "alert/store/UnitConversion.h"
#include "datamodules/DmodEmp.h"
#include "datamodules/DmodPo.h"
#include "datamodules/DmodVelm.h"
#include "datamodules/format/DateText.h"
#include "datamodules/format/DisplayText.h"
#include "platform/data/Query.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/StrUtils.h"

namespace {

// What a date shows when it has none.
constexpr const char* NoDate = "  /  /  ";

// A number text for a display field: Prefix and Text when they fit. The
// field cuts a longer text to its size; cutting decimals keeps the figure,
// but a cut before the point or through an exponent would show another
// figure, so the number is then written with as many figures as fit.
AnsiString FittingNumberText(const TField* Field, const AnsiString& Prefix, const AnsiString& Text,
                             double Value) {
    // The field's size is the most characters it will hold; a text at or under it, prefix
    // included, is returned as it stands.
    const std::size_t size = static_cast<std::size_t>(Field->Size());
    const AnsiString full = Prefix + Text;
    if (full.size() <= size) return full;
    // A text is still kept when its point falls inside the field, since only decimals are cut:
    // with size 8, "$1234.567890" has its point at index 5, so the field shows "$1234.56". With
    // the point at index 9, or an 'E' anywhere, the cut would change the figure.
    const std::size_t point = full.find('.');
    if (full.find('E') == AnsiString::npos && point != AnsiString::npos && point <= size)
        return full;
    // Counts the significant figures down from 15 and takes the first general-format text that
    // fits together with the prefix, so the field shows fewer figures of the same value rather
    // than a cut-off one.
    for (int precision = 15; precision > 0; --precision) {
        const AnsiString shorter = Prefix + FloatToStrF(Value, ffGeneral, precision, 0);
        if (shorter.size() <= size) return shorter;
    }
    // When not even one figure fits, the full text goes back and the field's own cut applies.
    return full;
}

// DateTextByPreference fills its third argument from the field's text, in the order set by
// Preference.
AnsiString DateText(int Preference, const TField* Date) {
    AnsiString text;
    DateTextByPreference(Preference, Date->AsString(), text);
    return text;
}

// Indexed by the transaction type number: 0 is "PO Received", 1 "Pick From Inventory", through 31
// "Inventory item changed to active", 32 entries in all.
const char* const TransactionTypes[] = {"PO Received",
                                        "Pick From Inventory",
                                        "Return To Inventory",
                                        "Return To Supplier",
                                        "Finished Product Added",
                                        "Finished Product Shipped",
                                        "Finished Product Returned",
                                        "Transfer In",
                                        "Transfer Out",
                                        "Adjustment",
                                        "Initial Inventory Add",
                                        "PO Cut",
                                        "Cancel PO",
                                        "Manual adjustment OH, New Piece Item",
                                        "Manual Reservation Created",
                                        "Reservation Deleted",
                                        "Reservation Reassign/Reduced/Increased",
                                        "Modify On Order Reserve Qty",
                                        "Post Receive Adjustment",
                                        "PO Status moved to Pending",
                                        "PO Deleted after Post, in Open status",
                                        "Auto Pick generated",
                                        "Auto Pick failure",
                                        "Material Shipped",
                                        "PCDC Pick failure",
                                        "PCDC Return failure",
                                        "Piece Item Qty/Cost adjustment",
                                        "Cost adjustment to Balance record",
                                        "UOM modified",
                                        "PO Reconciliation Cost Ajustment",
                                        "Inventory item changed to inactive",
                                        "Inventory item changed to active"};

AnsiString TransactionTypeText(int Type) {
    // A negative number, or 32 and above, has no entry and shows "Unknown Transaction" instead of
    // reading past the table.
    if (Type < 0 || Type >= static_cast<int>(std::size(TransactionTypes)))
        return "Unknown Transaction";
    return TransactionTypes[Type];
}

} // namespace

AnsiString TInventoryDmod::UomText(const TField* UomRef) {
    std::int16_t unit = 0;
    // SmallReference fills unit only when the reference fits in 16 bits; a reference such as 70000
    // fails it and shows no unit, just as a NULL does.
    if (UomRef->IsNull() || !SmallReference(UomRef->AsInteger(), unit)) return "";
    // The unit name comes from the Velm peer module, looked up on each call.
    return PeerDmod<TVelmDmod>(*this, DmodNames::Velm).GetUomName(unit);
}

AnsiString TInventoryDmod::PieceTypeText(const TField* InvPieceTypeNbr) {
    if (InvPieceTypeNbr->IsNull()) return "";
    // SelectInvPieceType moves CommonSql2, so Type is read at once, before any later lookup on
    // that query can replace the row.
    SelectInvPieceType(InvPieceTypeNbr->AsInteger());
    return CommonSql2->FieldByName("Type")->AsString();
}

AnsiString TInventoryDmod::VendorText(int CompanyNbr, const AnsiString& CompanyPub) {
    TVelmDmod& velm = PeerDmod<TVelmDmod>(*this, DmodNames::Velm);
    // SelectCompany leaves the company row on the Velm module's CommonSql, where NAME and FNAME
    // are read.
    velm.SelectCompany(CompanyNbr, CompanyPub);
    const TField* name = velm.CommonSql->FieldByName("NAME");
    const TField* firstName = velm.CommonSql->FieldByName("FNAME");
    // Without a NAME nothing shows, even when FNAME is set; FNAME "Ann" with NAME "Lee" gives "Ann
    // Lee".
    if (name->IsNull()) return "";
    if (firstName->IsNull()) return name->AsString();
    return firstName->AsString() + " " + name->AsString();
}

AnsiString TInventoryDmod::EmployeeName(int EmpNbr) {
    TEmpDmod& employees = PeerDmod<TEmpDmod>(*this, DmodNames::Emp);
    // SelectEmployee positions the employee module's SelectEmpQuery, whose FirstLast column holds
    // the name.
    employees.SelectEmployee(EmpNbr);
    return employees.SelectEmpQuery->FieldByName("FirstLast")->AsString();
}

AnsiString TInventoryDmod::CostText(double Value) const {
    // Fixed format with CostDecimals places: with CostDecimals 2, 3.14159 gives "3.14" and 5 gives
    // "5.00".
    return FloatToStrF(Value, ffFixed, 15, CostDecimals);
}

// BandD joins the building and its description, e.g. "A - Main"; the zone and bin lists build
// their own texts the same way.
void TInventoryDmod::ListBldgQueryCalcFields(TDataSet* DataSet) {
    DataSet->FieldByName("BandD")->SetAsString(DataSet->FieldByName("Building")->AsString() +
                                               " - " + DataSet->FieldByName("Descr")->AsString());
}

void TInventoryDmod::ListZoneQueryCalcFields(TDataSet* DataSet) {
    DataSet->FieldByName("ZandD")->SetAsString(DataSet->FieldByName("Zone")->AsString() + " - " +
                                               DataSet->FieldByName("Descr")->AsString());
}

void TInventoryDmod::ListBinQueryCalcFields(TDataSet* DataSet) {
    DataSet->FieldByName("BandD")->SetAsString(DataSet->FieldByName("Bin")->AsString() + " - " +
                                               DataSet->FieldByName("Descr")->AsString());
}

void TInventoryDmod::InvListQCalcFields(TDataSet* /*DataSet*/) {
    // Works on InvListQ itself and never on the DataSet argument, so it only serves that query's
    // records.
    TQuery& q = *InvListQ;
    // The item's own description where it has one, else the library's.
    static const char* const fields[][3] = {{"DispDesc", "Descr", "DESCRIPTION"},
                                            {"DispDesc2", "IDescr2", "DESCR2"},
                                            {"DispDesc3", "IDescr3", "DESCR3"},
                                            {"DispDesc4", "IDescr4", "DESCR4"},
                                            {"DispDesc5", "IDescr5", "DESCR5"}};
    // Only a NULL own column falls back to the library text; an empty but non-NULL own description
    // is kept and shown empty.
    for (const auto& [target, own, library] : fields) {
        const TField* item = q.FieldByName(own);
        q.FieldByName(target)->SetAsString(item->IsNull() ? q.FieldByName(library)->AsString()
                                                          : item->AsString());
    }
}

void TInventoryDmod::InvLocQCalcFields(TDataSet* /*DataSet*/) {
    // Same pattern: the handler reads InvLocQ, not its argument.
    TQuery& q = *InvLocQ;
    struct Part {
        const char* Target;
        const char* Key;
        AnsiString (TInventoryDmod::*Text)(int);
    };
    static const Part parts[] = {{"Building", "BuildingNbr", &TInventoryDmod::GetBuildingText},
                                 {"Zone", "ZoneNbr", &TInventoryDmod::GetZoneText},
                                 {"Bin", "BinNbr", &TInventoryDmod::GetBinText}};
    for (const Part& part : parts) {
        const TField* key = q.FieldByName(part.Key);
        // A NULL key or the -99 marker counts as no part and leaves that text empty, so no
        // building, zone or bin lookup runs for it.
        const bool none = key->IsNull() || key->AsInteger() == -99;
        // Calls GetBuildingText, GetZoneText or GetBinText through the member pointer; for a key
        // with no row these give " - ".
        q.FieldByName(part.Target)
            ->SetAsString(none ? AnsiString() : (this->*part.Text)(key->AsInteger()));
    }
}

void TInventoryDmod::MatCardDailyQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *MatCardDailyQ;
    // Only type 1 shows "Pick"; every other type number, including 2, shows "Return".
    q.FieldByName("Direction")
        ->SetAsString(q.FieldByName("InvTransTypeNbr")->AsInteger() == 1 ? "Pick" : "Return");
    // A NULL or out-of-range StockUOMRef shows an empty unit.
    q.FieldByName("UOM")->SetAsString(UomText(q.FieldByName("StockUOMRef")));
    q.FieldByName("CodeDescr")
        ->SetAsString(q.FieldByName("Code")->AsString() + " - " +
                      q.FieldByName("Descr")->AsString());
    q.FieldByName("GridNotes")->SetAsString(q.FieldByName("Notes")->AsString());
}

void TInventoryDmod::InvCostQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *InvCostQ;
    // Ts is the balance's stored date-time.
    const TField* stamp = q.FieldByName("Ts");
    // A balance without a time stamp shows no date rather than failing the
    // whole list on a text that is no date.
    AnsiString date;
    if (!stamp->IsNull()) {
        AnsiString stored;
        // Converts the stored date-time text to a stored date text, which then takes the display
        // order from DatePreference.
        DateTimeTextToDateText(stamp->AsString(), stored, 2);
        DateTextByPreference(DatePreference, stored, date);
    }
    q.FieldByName("Date")->SetAsString(date);

    static const std::pair<const char*, const char*> costs[] = {{"UnitCostString", "UnitCost"},
                                                                {"TotalCostString", "TotalCost"},
                                                                {"MatCostString", "MatCost"},
                                                                {"LaborCostString", "LaborCost"}};
    // Each cost text gets CostDecimals decimals, goes through TrimDecimalZeros, then takes a "$"
    // prefix and is fitted to its display field.
    for (const auto& [target, source] : costs) {
        const double cost = q.FieldByName(source)->AsFloat();
        AnsiString text = CostText(cost);
        TrimDecimalZeros(text);
        TField* field = q.FieldByName(target);
        // The unrounded cost goes along, so a text shortened for the field is written from the
        // full figure.
        field->SetAsString(FittingNumberText(field, "$", text, cost));
    }
}

void TInventoryDmod::InvSupplierQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *InvSupplierQ;
    const TField* phone = q.FieldByName("PHONE_NBR");
    AnsiString phoneText;
    // A NULL phone stays empty; any other goes through FormatPhoneByPreference with
    // PhonePreference.
    if (!phone->IsNull()) FormatPhoneByPreference(PhonePreference, phone->AsString(), phoneText);
    q.FieldByName("Phone")->SetAsString(phoneText);
    q.FieldByName("Qdate")->SetAsString(DateText(DatePreference, q.FieldByName("QUOTE_DATE")));
}

void TInventoryDmod::ListPieceQCalcFields(TDataSet* /*DataSet*/) {
    // GetLocationText and PieceTypeText both use the scratch queries; each result is taken
    // straight from its call, so their order here does not matter.
    TQuery& q = *ListPieceQ;
    q.FieldByName("uom")->SetAsString(UomText(q.FieldByName("UomRef")));
    q.FieldByName("Location")
        ->SetAsString(GetLocationText(q.FieldByName("InvLocNbr")->AsInteger()));
    q.FieldByName("PieceType")->SetAsString(PieceTypeText(q.FieldByName("InvPieceTypeNbr")));
    // PoNumber takes whatever GetPoItemPoNbr returns for the item number, with no NULL or positive
    // check as the piece list below has.
    q.FieldByName("PoNumber")
        ->SetAsInteger(PeerDmod<TPoDmod>(*this, DmodNames::Po)
                           .GetPoItemPoNbr(q.FieldByName("PoItemNbr")->AsInteger()));
}

void TInventoryDmod::ListInvPieceQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *ListInvPieceQ;
    q.FieldByName("uom")->SetAsString(UomText(q.FieldByName("UomRef")));
    q.FieldByName("Location")
        ->SetAsString(GetLocationText(q.FieldByName("InvLocNbr")->AsInteger()));
    q.FieldByName("PieceType")->SetAsString(PieceTypeText(q.FieldByName("InvPieceTypeNbr")));

    const TField* piece = q.FieldByName("PieceDescription");
    const AnsiString descr = q.FieldByName("Descr")->AsString();
    // With a piece description, both texts lose trailing blanks and join with a comma and two
    // spaces: "Cut 4ft  " and "Pipe " give "Cut 4ft,  Pipe". Without one, Descr shows as it is.
    q.FieldByName("MainDescr")
        ->SetAsString(piece->IsNull() ? descr
                                      : TrimRight(piece->AsString()) + ",  " + TrimRight(descr));

    const TField* poItem = q.FieldByName("PoItemNbr");
    // A NULL PoItemNbr, or a PO number of 0 or below, leaves PoNumber untouched.
    if (!poItem->IsNull()) {
        const int poNbr =
            PeerDmod<TPoDmod>(*this, DmodNames::Po).GetPoItemPoNbr(poItem->AsInteger());
        if (poNbr > 0) q.FieldByName("PoNumber")->SetAsInteger(poNbr);
    }
}

void TInventoryDmod::ListNoLocQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *ListNoLocQ;
    // The piece type moves CommonSql2; the unit name needs no scratch query.
    q.FieldByName("piecetype")->SetAsString(PieceTypeText(q.FieldByName("InvPieceTypeNbr")));
    q.FieldByName("uom")->SetAsString(UomText(q.FieldByName("UomRef")));
}

void TInventoryDmod::ListNoLocQ2CalcFields(TDataSet* /*DataSet*/) {
    // The second no-location list shows only the unit name.
    ListNoLocQ2->FieldByName("uom")->SetAsString(UomText(ListNoLocQ2->FieldByName("UomRef")));
}

void TInventoryDmod::InvReservQCalcFields(TDataSet* /*DataSet*/) {
    // Writes defaults to every field first, fills the purchase-order fields for type 1 rows, then
    // reconverts the shown quantities to the item's stock unit.
    TQuery& q = *InvReservQ;
    auto set = [&q](const char* Name, double Value) { q.FieldByName(Name)->SetAsFloat(Value); };
    auto text = [&q](const char* Name, const AnsiString& Value) {
        q.FieldByName(Name)->SetAsString(Value);
    };

    // Type 1 is a purchase-order reservation; any other value shows as Manual.
    const bool byPurchaseOrder = q.FieldByName("Type")->AsInteger() == 1;
    text("ShowType", byPurchaseOrder ? "PO" : "Manual");

    // Each quantity is rounded to QtyDecimals before it is shown or converted.
    double qtyOrdered = RoundToDecimals(q.FieldByName("InitReserveCnt")->AsFloat(), QtyDecimals);
    double qtyUsed = RoundToDecimals(q.FieldByName("Picks")->AsFloat(), QtyDecimals);
    double returns = RoundToDecimals(q.FieldByName("Returns")->AsFloat(), QtyDecimals);
    double qtyReceived = 0.0;
    double unitPrice = 0.0;
    set("ShowQtyOrdered", qtyOrdered);
    set("QtyOrdered", qtyOrdered);
    set("QtyUsed", qtyUsed);
    set("ShowReturns", returns);

    // Fields that only a purchase order fills get zero, NoDate or empty text here, so a Manual
    // reservation shows blanks in them.
    for (const char* name : {"ShowQtyReceived", "QtyReceived", "ShowUnitPrice", "UnitPrice"})
        set(name, 0.0);
    for (const char* name : {"POnbr", "CompanyNbr", "EmpNbr"})
        q.FieldByName(name)->SetAsInteger(0);
    text("date", NoDate);
    text("ShortCreateDt", NoDate);
    for (const char* name : {"CompanyPub", "ReqName", "EmpName", "Vendor"})
        text(name, "");

    // ShortCreateDt keeps NoDate when CreateDt is NULL.
    if (!q.FieldByName("CreateDt")->IsNull())
        text("ShortCreateDt", DateText(DatePreference, q.FieldByName("CreateDt")));

    if (byPurchaseOrder) {
        SelectPoItemJob(q.FieldByName("PoItemJobNbr")->AsInteger());
        // Everything is read off CommonSql before the company and employee
        // lookups; without a visible row every column reads as 0.
        const TQuery& po = *CommonSql;
        qtyReceived = RoundToDecimals(po.FieldByName("QtyReceived")->AsFloat(), QtyDecimals);
        set("ShowQtyReceived", qtyReceived);
        set("QtyReceived", qtyReceived);
        q.FieldByName("POnbr")->SetAsInteger(po.FieldByName("POnbr")->AsInteger());
        if (!po.FieldByName("POdt")->IsNull())
            text("date", DateText(DatePreference, po.FieldByName("POdt")));

        // The shipping is spread over the quantity ordered; an order line
        // without a quantity has nothing to spread it over.
        const double ordered = po.FieldByName("QtyOrdered")->AsFloat();
        // Shipping 10 over 4 ordered gives 2.5 a unit; with a unit price of 2.1 and CostDecimals 2
        // the shown price is 4.6.
        const double shippingShare =
            ordered != 0.0 ? po.FieldByName("ShippingAmt")->AsFloat() / ordered : 0.0;
        unitPrice = RoundToDecimals(shippingShare, CostDecimals) +
                    RoundToDecimals(po.FieldByName("UnitPrice")->AsFloat(), CostDecimals);
        set("ShowUnitPrice", unitPrice);
        set("UnitPrice", unitPrice);

        const int companyNbr = po.FieldByName("CompanyNbr")->AsInteger();
        const AnsiString companyPub = po.FieldByName("CompanyPub")->AsString();
        const TField* empField = po.FieldByName("EmpNbr");
        const TField* reqByField = po.FieldByName("ReqByEmpNbr");
        // A zero EmpNbr counts as no employee, but ReqByEmpNbr is only skipped when NULL, so a
        // zero there is still looked up.
        const bool hasEmp = !empField->IsNull() && empField->AsInteger() != 0;
        const bool hasReqBy = !reqByField->IsNull();
        const int empNbr = empField->AsInteger();
        const int reqByEmpNbr = reqByField->AsInteger();
        q.FieldByName("CompanyNbr")->SetAsInteger(companyNbr);
        text("CompanyPub", companyPub);
        q.FieldByName("EmpNbr")->SetAsInteger(empNbr);
        q.FieldByName("ReqByEmpNbr")->SetAsInteger(reqByEmpNbr);

        // VendorText and EmployeeName use the Velm and employee modules' queries, so CommonSql's
        // purchase-order row stays in place until the item lookup below.
        text("Vendor", VendorText(companyNbr, companyPub));
        text("EmpName", hasEmp ? EmployeeName(empNbr) : AnsiString());
        text("ReqName", hasReqBy ? EmployeeName(reqByEmpNbr) : AnsiString());
    }

    q.FieldByName("ShowNbr")->SetAsInteger(q.FieldByName("ItemNbr")->AsInteger());
    text("ShowDescr", q.FieldByName("JobItemDescr")->AsString());

    if (!q.FieldByName("WoNbr")->IsNull()) {
        SelectWoDescr(q.FieldByName("WoNbr")->AsInteger());
        // WoDescr is only written when the work order has a row, from that row's first column.
        if (CommonSql->RecordCount() > 0) text("WoDescr", CommonSql->Fields()[0]->AsString());
    }

    // The shown quantities are whole numbers in the item's stock unit.
    SelectInventoryItem(q.FieldByName("InvNbr")->AsInteger());
    // SelectInventoryItem has replaced the purchase-order row on CommonSql, which is why every PO
    // column is read above this point.
    const TField* conversion = CommonSql->FieldByName("InvConvNbr");
    // Without a conversion, ordered and received round to whole numbers (12.4 shows 12), while
    // QtyUsed and ShowReturns keep their QtyDecimals values.
    if (conversion->IsNull()) {
        set("ShowQtyOrdered", RoundToDecimals(qtyOrdered, 0));
        set("ShowQtyReceived", RoundToDecimals(qtyReceived, 0));
        set("ShowUnitPrice", RoundToDecimals(unitPrice, CostDecimals));
    } else {
        // The INV_CONV row on CommonSql2 drives every conversion below; QtyOrdered, QtyReceived
        // and UnitPrice keep their unconverted values.
        SelectInvConv(conversion->AsInteger());
        TDataSet& row = *CommonSql2;
        set("ShowQtyOrdered", RoundToDecimals(ConvertQtyByRow(row, qtyOrdered), 0));
        set("ShowQtyReceived", RoundToDecimals(ConvertQtyByRow(row, qtyReceived), 0));
        set("QtyUsed", RoundToDecimals(ConvertQtyByRow(row, qtyUsed), 0));
        set("ShowReturns", RoundToDecimals(ConvertQtyByRow(row, returns), 0));
        set("ShowUnitPrice", RoundToDecimals(ConvertCostByRow(row, unitPrice), CostDecimals));
    }
}

void TInventoryDmod::InvTransQCalcFields(TDataSet* /*DataSet*/) {
    // Each part looks its value up only when its key is present, so fields without a key keep
    // whatever the dataset holds.
    TQuery& q = *InvTransQ;

    const int woNbr = q.FieldByName("WoNbr")->AsInteger();
    // A WoNbr of 0 or below skips the work-order lookup entirely.
    if (woNbr > 0) {
        SelectWoJobInfo(woNbr);
        // The four columns are copied only when the work order row exists.
        if (CommonSql->RecordCount() > 0)
            for (const char* name : {"JobId", "JobDescr", "JobItemDescr", "WoDescr"})
                q.FieldByName(name)->SetAsString(CommonSql->FieldByName(name)->AsString());
    }

    const TField* poItem = q.FieldByName("PoItemNbr");
    if (!poItem->IsNull()) {
        const int poNbr =
            PeerDmod<TPoDmod>(*this, DmodNames::Po).GetPoItemPoNbr(poItem->AsInteger());
        if (poNbr > 0) q.FieldByName("PoNbr")->SetAsInteger(poNbr);
    }

    const TField* location = q.FieldByName("InvLocNbr");
    if (!location->IsNull())
        q.FieldByName("Location")->SetAsString(GetLocationText(location->AsInteger()));

    const TField* piece = q.FieldByName("InvPieceNbr");
    // SelectInvPiece runs only for a non-NULL piece, and its row count decides whether CommonSql
    // holds a piece to read.
    if (!piece->IsNull() && SelectInvPiece(piece->AsInteger()) > 0) {
        AnsiString pieceText;
        const TField* sequence = CommonSql->FieldByName("MnfrSeqNbr");
        const TField* description = CommonSql->FieldByName("PieceDescription");
        if (!sequence->IsNull()) pieceText = sequence->AsString();
        if (!description->IsNull()) {
            // Three spaces separate the two parts: sequence "12" with "Flange" gives "12
            // Flange"; with one part alone, no spaces are added.
            if (!pieceText.empty()) pieceText += "   ";
            pieceText += description->AsString();
        }
        q.FieldByName("InvPieceDescr")->SetAsString(pieceText);
    }

    const TField* company = q.FieldByName("CompanyNbr");
    // The vendor name uses the transaction's own CompanyPub along with its company number.
    if (!company->IsNull())
        q.FieldByName("NAME")->SetAsString(
            VendorText(company->AsInteger(), q.FieldByName("CompanyPub")->AsString()));

    const TField* transDt = q.FieldByName("TransDt");
    // A NULL TransDt shows NoDate instead of being passed to the date formatter.
    q.FieldByName("TransDtString")
        ->SetAsString(transDt->IsNull() ? AnsiString(NoDate) : DateText(DatePreference, transDt));

    q.FieldByName("TypeLiteral")
        ->SetAsString(TransactionTypeText(q.FieldByName("InvTransTypeNbr")->AsInteger()));
    q.FieldByName("GridNotes")->SetAsString(q.FieldByName("Notes")->AsString());

    const TField* after = q.FieldByName("ItemValueAft");
    // Without an after value the net effect cannot be computed and shows the word "unavailable".
    if (after->IsNull()) {
        q.FieldByName("NetEffectToShow")->SetAsString("unavailable");
    } else {
        // The difference passes through single precision, as the shop's own
        // screens compute it, before it is rounded to the cost decimals.
        const float difference =
            static_cast<float>(after->AsFloat() - q.FieldByName("ItemValueBef")->AsFloat());
        const double rounded = RoundToDecimals(static_cast<double>(difference), CostDecimals);
        TField* field = q.FieldByName("NetEffectToShow");
        // No prefix here; the rounded value, not the raw difference, is formatted and fitted to
        // the field.
        field->SetAsString(FittingNumberText(field, "", CostText(rounded), rounded));
    }
}
