/*
 * Builds the shipping module's queries and data sources in code, then reads seven shipping
 * settings from the options table, so construction fails with an exception whenever that read
 * fails. ShipListQ and BillingQ join ship tickets or billing rows to their jobs and companies.
 * Their calculated-field handlers fill display texts for each fetched row. Filling a ship-list row
 * that has a ship-to company runs SelectCompany on the peer module found under DmodNames::Velm,
 * which moves that module's CommonSql. Here CommonSql holds the settings read and CommonSql4 the
 * ship-via lookup.
 */
#include "datamodules/DmodShip.h"

#include "datamodules/DmodCommon.h"
#include "datamodules/DmodVelm.h"
#include "datamodules/format/DateText.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"

// The order is required: ReadShippingSettings runs on CommonSql, which CreateComponents makes.
// SetName comes first so the module carries DmodNames::Ship, the kind of name PeerDmod lookups are
// given.
TShipDmod::TShipDmod(TComponent* AOwner) : TComponent(AOwner) {
    SetName(DmodNames::Ship);
    CreateComponents();
    ReadShippingSettings();
}

void TShipDmod::CreateComponents() {
    // Created with no statement; ReadShippingSettings sets its text before opening it.
    CommonSql = NewQuery(this, "CommonSql", {});

    ShipViaQ = NewQuery(this, "ShipViaQ", {"select * from SHIPVIA", "order by ShipVia"});
    AddDataFields(this, ShipViaQ, {{"ShipViaNbr", ftInteger}, {"ShipVia", ftString, 25}});
    DsShipVia = NewDataSource(this, "DsShipVia", ShipViaQ, false);

    // Inner joins: a ticket is listed only when its job exists and that job's company matches on
    // both COMPANY_NBR and PUB.
    ShipListQ = NewQuery(this, "ShipListQ",
                         {"select ShipTicketNbr, ShipDt, ShipStatusNbr, JobId, JobDescr, NAME, "
                          "FNAME, ShipToNbr, ShipToPub, ShipToAddr, S.JobNbr",
                          "from SHIP_TICKET S, JOBS J, COMPANY C",
                          "where S.JobNbr = J.JobNbr and J.CompanyNbr = C.COMPANY_NBR",
                          "and J.CompanyPub = C.PUB"});
    // The eleven data fields follow the eleven selected columns; the unqualified JobNbr is the
    // ticket's S.JobNbr.
    AddDataFields(this, ShipListQ,
                  {{"ShipTicketNbr", ftInteger},
                   {"ShipDt", ftDate},
                   {"ShipStatusNbr", ftInteger},
                   {"JobId", ftString, 20},
                   {"JobDescr", ftString, 60},
                   {"NAME", ftString, 40},
                   {"FNAME", ftString},
                   {"ShipToNbr", ftInteger},
                   {"ShipToPub", ftString, 10},
                   {"ShipToAddr", ftMemo},
                   {"JobNbr", ftInteger}});
    // Display-only fields that ShipListQCalcFields writes for each row; ShortDt is 8 characters
    // wide, enough for the short date text.
    AddCalcFields(this, ShipListQ,
                  {{"Company", ftString, 55},
                   {"ShortDt", ftString, 8},
                   {"ShipStatus", ftString},
                   {"ShipCompany", ftString, 65}});
    // The handler ignores the DataSet it is passed and reads ShipListQ directly, so it only suits
    // this query.
    ShipListQ->OnCalcFields = [this](TDataSet* DataSet) { ShipListQCalcFields(DataSet); };
    dsShipListQ = NewDataSource(this, "dsShipListQ", ShipListQ);

    CommonSql2 = NewQuery(this, "CommonSql2", {});

    BillingQ = NewQuery(this, "BillingQ",
                        {"select BillingNbr, InvoiceDt, JobId, JobDescr, NAME, FNAME, InvoiceNbr, "
                         "ShipTicketNbr, B.JobNbr, CompanyNbr, CompanyPub",
                         "from BILLING B, JOBS J, COMPANY C",
                         "where B.JobNbr = J.JobNbr and J.CompanyNbr = C.COMPANY_NBR",
                         "and J.CompanyPub = C.PUB and BillingNbr = 33"});
    AddDataFields(this, BillingQ,
                  {{"BillingNbr", ftInteger},
                   {"InvoiceDt", ftDate},
                   {"JobId", ftString, 20},
                   {"JobDescr", ftString, 60},
                   {"NAME", ftString, 40},
                   {"FNAME", ftString},
                   {"InvoiceNbr", ftInteger},
                   {"ShipTicketNbr", ftInteger},
                   {"JobNbr", ftInteger},
                   {"CompanyNbr", ftInteger},
                   {"CompanyPub", ftString, 10}});
    AddCalcFields(this, BillingQ, {{"Company", ftString, 70}, {"sDate", ftString, 8}});
    BillingQ->OnCalcFields = [this](TDataSet* DataSet) { BillingQCalcFields(DataSet); };
    dsBillingQ = NewDataSource(this, "dsBillingQ", BillingQ);

    CommonSql3 = NewQuery(this, "CommonSql3", {});
    CommonSql4 = NewQuery(this, "CommonSql4", {});

    FilterProductsQ =
        NewQuery(this, "FilterProductsQ", {"select P.*, WoDescr,JobItemNbr from WO_PRODUCTS P,WO"});
    dsFilterProductsQ = NewDataSource(this, "dsFilterProductsQ", FilterProductsQ, false);
}

void TShipDmod::ReadShippingSettings() {
    // The loop below reads these seven columns by position, so their order here must match the
    // order of the settings array.
    SetStatement(*CommonSql, {"select PcCntProduct,PcCntHardware,PcCntOther,PcCntService,"
                              "PcCntMaterial,AutoShipBOCalcInd,UseBuiltFlagInd from "
                              "DORNWICK_OPTIONS "});
    CommonSql->Open();
    // With no options row, or a NULL setting, there is nothing to convert and
    // creating the module fails; the message names what is missing, since the
    // program entry shows it as the reason the program ends.
    if (CommonSql->Eof())
        throw EVariantTypeCastError(
            "DORNWICK_OPTIONS has no row to read the shipping settings from");
    // Pointers in select-list order: index 0 is PcCntProduct and index 6 is UseBuiltFlagInd.
    std::int32_t* const settings[] = {&PcCntProduct,   &PcCntHardware, &PcCntOther,
                                      &PcCntService,   &PcCntMaterial, &AutoShipBOCalcInd,
                                      &UseBuiltFlagInd};
    int index = 0;
    for (std::int32_t* setting : settings) {
        // Only the current, first row is read; any further option rows are ignored.
        const TField* field = CommonSql->Fields()[index++];
        if (field->IsNull())
            throw EVariantTypeCastError("The shipping setting " + field->FieldName() +
                                        " of DORNWICK_OPTIONS is empty");
        *setting = field->Value().AsInteger();
    }
}

// Runs on CommonSql4, so CommonSql keeps whatever it last held; OpenLookup binds ShipViaNbr to :a.
void TShipDmod::GetShipViaName(int ShipViaNbr, AnsiString& Name) {
    OpenLookup(*CommonSql4, {"Select ShipVia from SHIPVIA where ShipViaNbr = :a"}, {ShipViaNbr});
    // Zero rows give an empty name; only a found row is handed to RequiredText.
    if (CommonSql4->RecordCount() == 0)
        Name = "";
    else
        Name = RequiredText(*CommonSql4, "SHIPVIA", "ShipVia", "ShipViaNbr", ShipViaNbr);
}

// Reads ShipListQ rather than the argument. Company, ShortDt and ShipCompany are written on every
// call, but ShipStatus only for a known status.
void TShipDmod::ShipListQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *ShipListQ;
    q.FieldByName("Company")->SetAsString(CompanyDisplayText(q));

    AnsiString shortDate;
    // A NULL ship date leaves shortDate empty, so ShortDt is set to empty text.
    if (!q.FieldByName("ShipDt")->IsNull())
        DateTextByPreference(DatePreference, q.FieldByName("ShipDt")->AsString(), shortDate);
    q.FieldByName("ShortDt")->SetAsString(shortDate);

    // Status numbers index this table: 0 is Pending and 3 is Shipped Incomplete; a NULL, a
    // negative number or a 4 leaves ShipStatus unwritten.
    static const char* const statusNames[] = {"Pending", "Check Load", "Shipped",
                                              "Shipped Incomplete"};
    const TField* status = q.FieldByName("ShipStatusNbr");
    if (!status->IsNull() && status->AsInteger() >= 0 && status->AsInteger() <= 3)
        q.FieldByName("ShipStatus")->SetAsString(statusNames[status->AsInteger()]);

    const TField* shipTo = q.FieldByName("ShipToNbr");
    // A NULL ShipToNbr shows as User Entered; otherwise the ship-to company is fetched by its
    // number and ShipToPub.
    if (shipTo->IsNull()) {
        q.FieldByName("ShipCompany")->SetAsString("User Entered");
    } else {
        // SelectCompany leaves the company row on the peer's CommonSql, and the next line reads it
        // at once, before any other lookup can reuse that query.
        TVelmDmod& velm = PeerDmod<TVelmDmod>(*this, DmodNames::Velm);
        velm.SelectCompany(shipTo->AsInteger(), q.FieldByName("ShipToPub")->AsString());
        q.FieldByName("ShipCompany")->SetAsString(CompanyDisplayText(*velm.CommonSql));
    }
}

// Like the ship-list handler, it reads its own query, BillingQ, not the argument, and formats
// InvoiceDt by the same DatePreference.
void TShipDmod::BillingQCalcFields(TDataSet* /*DataSet*/) {
    TQuery& q = *BillingQ;
    q.FieldByName("Company")->SetAsString(CompanyDisplayText(q));
    AnsiString date;
    DateTextByPreference(DatePreference, q.FieldByName("InvoiceDt")->AsString(), date);
    q.FieldByName("sDate")->SetAsString(date);
}
