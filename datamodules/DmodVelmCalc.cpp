// The calculated fields of the project-product data module and the vendor
// cost rule behind the supplier lists.
#include "datamodules/DmodVelm.h"

#include "alert/store/MainDmod.h"
#include "alert/store/MathHelpers.h"
#include "alert/store/UnitConversion.h"
#include "datamodules/DmodCommon.h"
#include "datamodules/DmodInventory.h"
#include "datamodules/format/DisplayText.h"
#include "platform/data/Query.h"

namespace {

// The quantity the unit converter is given when only a cost is wanted.
constexpr double VendorCostQuantity = 20;


} // namespace

// A reference that SmallReference rejects gives an empty name without running a query.
AnsiString TVelmDmod::UnitName(int UomRef) {
    std::int16_t unit = 0;
    return SmallReference(UomRef, unit) ? GetUomName(unit) : AnsiString();
}

// A NULL PHONE_NBR gives empty text; otherwise FormatPhoneByPreference writes the text for
// PhonePreference.
AnsiString TVelmDmod::PhoneText(const TDataSet& Row) const {
    AnsiString phone;
    const TField* number = Row.FieldByName("PHONE_NBR");
    if (!number->IsNull()) FormatPhoneByPreference(PhonePreference, number->AsString(), phone);
    return phone;
}

// Reads CompanyListQ, not the argument.
void TVelmDmod::CompanyListQCalcFields(TDataSet* /*DataSet*/) {
    CompanyListQ->FieldByName("Company")->SetAsString(CompanyDisplayText(*CompanyListQ));
}

// Every row shows the unit of the item held in LibDivNbr, LibSectionNbr and LibItemNbr, not the
// row's own item. Each row's calculation reruns the library lookup on CommonSql, and the unit
// lookup too when the item has a unit.
void TVelmDmod::ListLibVendorsQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *ListLibVendorsQ;
    q.FieldByName("Phone")->SetAsString(PhoneText(q));
    AnsiString unitName, seqCode, lineTag;
    double unitCost = 0;
    std::int16_t unitRef = 0;
    GetLibItemInfo(LibDivNbr, LibSectionNbr, LibItemNbr, unitName, seqCode, unitCost, unitRef,
                   lineTag);
    q.FieldByName("LibItemUom")->SetAsString(unitName);
}

void TVelmDmod::GetVendorInfoQCalcFields(TDataSet* /*DataSet*/) {
    GetVendorInfoQ->FieldByName("Phone")->SetAsString(PhoneText(*GetVendorInfoQ));
}

// The unit, department and operation-code lookups run on CommonSql in turn, and each result is
// copied into its field before the next lookup replaces it.
void TVelmDmod::LibItemListQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *LibItemListQ;
    const TField* unit = q.FieldByName("UNIT_REF_ID");
    q.FieldByName("Unit")->SetAsString(unit->IsNull() ? AnsiString()
                                                      : UnitName(unit->AsInteger()));
    const TField* dept = q.FieldByName("DEPT_REF");
    q.FieldByName("Dept")->SetAsString(dept->IsNull() ? AnsiString()
                                                      : GetDeptName(dept->AsInteger()));

    AnsiString code, descr;
    const TField* opCode = q.FieldByName("OP_CD_REF");
    // A NULL reference, or no single matching operation code, leaves both texts empty.
    if (!opCode->IsNull() && GetOpCode(opCode->AsInteger(), code, descr) == -99) {
        code = "";
        descr = "";
    }
    q.FieldByName("OpCode")->SetAsString(code);
    q.FieldByName("OpCdDescr")->SetAsString(descr);

    // A NULL note leaves DisplayNotes unwritten. Each carriage return and each line feed becomes
    // its own space, so a CR-LF break between two words leaves two spaces between them.
    const TField* notes = q.FieldByName("NOTES");
    if (!notes->IsNull()) {
        AnsiString text = notes->AsString();
        for (char& c : text)
            if (c == '\r' || c == '\n') c = ' ';
        q.FieldByName("DisplayNotes")->SetAsString(text);
    }
}

void TVelmDmod::ListEstimatesQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *ListEstimatesQ;
    // Estimates show the customer first name first.
    const TField* fname = q.FieldByName("FNAME");
    const AnsiString name = q.FieldByName("NAME")->AsString();
    // FNAME X and NAME Y give X Y; a NULL FNAME gives Y alone.
    q.FieldByName("Customer")->SetAsString(fname->IsNull() ? name : fname->AsString() + " " + name);
    const TField* status = q.FieldByName("STATUS_REF_ID");
    std::int16_t statusRef = 0;
    // A NULL status, or one that SmallReference rejects, shows as empty.
    q.FieldByName("Status")->SetAsString(
        !status->IsNull() && SmallReference(status->AsInteger(), statusRef)
            ? GetEstimateStatusName(statusRef)
            : AnsiString());
}

// Works on the row of whichever query calls it, so it serves both ListLibVendorsQ2 and
// GetVendorInfoQ2.
void TVelmDmod::ListLibVendorsQ2CalcFields(TDataSet* DataSet) {
    TDataSet& row = *DataSet;
    row.FieldByName("Phone")->SetAsString(PhoneText(row));

    // -99 means no unit; a library row keeps orderUnit at -99 because its OrdUOMRef is -99.
    int stockUnit = -99;
    int orderUnit = -99;
    AnsiString stockLiteral;
    const TField* stockRef = row.FieldByName("StkUOMRef");
    if (!stockRef->IsNull()) {
        stockUnit = stockRef->AsInteger();
        stockLiteral = UnitName(stockUnit);
    }
    row.FieldByName("StkUOMLiteral")->SetAsString(stockLiteral);

    const TField* orderRef = row.FieldByName("OrdUOMRef");
    // An order reference that is NULL or below 1 shows the stock unit's name as the order unit.
    if (orderRef->IsNull() || orderRef->AsInteger() < 1) {
        row.FieldByName("OrdUOMLiteral")->SetAsString(stockLiteral);
    } else {
        orderUnit = orderRef->AsInteger();
        row.FieldByName("OrdUOMLiteral")->SetAsString(UnitName(orderUnit));
    }

    // Both costs start at COST; ConvertVendorCost overwrites at most one of them and may also
    // change OrdUOMLiteral.
    const double cost = row.FieldByName("COST")->AsFloat();
    row.FieldByName("OrdUOMCost")->SetAsFloat(cost);
    row.FieldByName("StkUOMCost")->SetAsFloat(cost);

    // Worked case: a library row with StkUOMRef 4 has units 4 and -99, so it is converted. An
    // inventory row with order reference 0 and stock unit 4 also differs, and ConvertVendorCost
    // sends it down the inventory branch because its OrdUOMRef is 0, not -99. Equal units skip
    // conversion.
    if (stockUnit != orderUnit) ConvertVendorCost(row, stockUnit);
}

void TVelmDmod::ConvertVendorCost(TDataSet& Row, int StockUnit) {
    const double cost = Row.FieldByName("COST")->AsFloat();
    // The inventory module's SelectInvConv and SelectInventoryItem leave their rows on its
    // CommonSql2 and CommonSql, where the code below reads them.
    TInventoryDmod& inventory = PeerDmod<TInventoryDmod>(*this, DmodNames::Inventory);

    // By the inventory's conversion row: a library cost goes back into the
    // order unit, an inventory supplier's cost into the stock unit.
    auto convertByRow = [&](int InvConvNbr) {
        inventory.SelectInvConv(InvConvNbr);
        TDataSet& conversion = *inventory.CommonSql2;
        if (Row.FieldByName("Source")->AsString() == "Lib")
            Row.FieldByName("OrdUOMCost")
                ->SetAsFloat(RoundToDecimals(ConvertCostBackByRow(conversion, cost), CostDecimals));
        else
            Row.FieldByName("StkUOMCost")
                ->SetAsFloat(RoundToDecimals(ConvertCostByRow(conversion, cost), CostDecimals));
    };

    // By the unit converter of the cost library's unit.
    auto convertByUnit = [&] {
        // A stock unit that is no unit reference has no conversion.
        std::int16_t sourceUnit = 0;
        if (!SmallReference(StockUnit, sourceUnit)) return;
        TUnitConverter converter(PeerDmod<TMainDmod>(*this, DmodNames::Main),
                                 [this](std::int16_t UomRef) { return GetUomName(UomRef); });
        std::int16_t targetUnit = 0;
        AnsiString targetName;
        double quantity = 0, converted = 0;
        // Converts VendorCostQuantity units at this cost from the source unit. Only a result of 1
        // writes the order cost and the target unit's name; any other result leaves the row as it
        // was.
        if (converter.ConvertUnits(sourceUnit, VendorCostQuantity, cost, targetUnit, targetName,
                                   quantity, converted) == 1) {
            Row.FieldByName("OrdUOMCost")->SetAsFloat(RoundToDecimals(converted, CostDecimals));
            Row.FieldByName("OrdUOMLiteral")->SetAsString(targetName);
        }
    };

    // OrdUOMRef -99 is the library branch's constant, so any other value marks an inventory
    // supplier; one without a conversion number keeps COST in both cost fields.
    if (Row.FieldByName("OrdUOMRef")->AsInteger() != -99) {
        // An inventory supplier.
        const TField* conversion = Row.FieldByName("InvConvNbr");
        if (!conversion->IsNull()) convertByRow(conversion->AsInteger());
        return;
    }

    // A library supplier: the active inventory item made from the library
    // item decides how its cost reads in the order unit.
    std::int16_t division = 0, section = 0, libItem = 0;
    // The && chain stops at the first reference SmallReference rejects, which sends the row to the
    // unit converter.
    const bool libraryItem =
        SmallReference(Row.FieldByName("DivRef")->AsInteger(), division) &&
        SmallReference(Row.FieldByName("SubDivRef")->AsInteger(), section) &&
        SmallReference(Row.FieldByName("ItemRef")->AsInteger(), libItem);
    // A -99 from FindInventoryItemByLibRef is taken to mean there is no inventory item.
    const int invNbr =
        libraryItem ? inventory.FindInventoryItemByLibRef(division, section, libItem) : -99;
    if (invNbr == -99) {
        convertByUnit();
        return;
    }
    inventory.SelectInventoryItem(invNbr);
    const TDataSet& item = *inventory.CommonSql;
    const TField* itemOrder = item.FieldByName("OrdUomRef");
    const TField* itemStock = item.FieldByName("StockUomRef");
    const TField* itemConversion = item.FieldByName("InvConvNbr");
    const bool orderIsStock = !itemOrder->IsNull() && itemOrder->AsInteger() == StockUnit;
    const bool stockIsStock = !itemStock->IsNull() && itemStock->AsInteger() == StockUnit;
    // Three cases: if the item orders in the row's stock unit, COST already reads in the order
    // unit; if the item's stock unit differs, the unit converter decides; otherwise the item's
    // conversion row converts the cost back into the order unit.
    if (orderIsStock) return;
    if (!stockIsStock) {
        convertByUnit();
        return;
    }
    // Read the item before the conversion row moves the inventory's queries.
    const bool hasConversion = !itemConversion->IsNull();
    const int conversionNbr = itemConversion->AsInteger();
    const bool hasOrderUnit = !itemOrder->IsNull();
    const int itemOrderUnit = itemOrder->AsInteger();
    if (hasConversion) convertByRow(conversionNbr);
    // The order unit's name is set even when there is no conversion row.
    if (hasOrderUnit) Row.FieldByName("OrdUOMLiteral")->SetAsString(UnitName(itemOrderUnit));
}
