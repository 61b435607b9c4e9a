/*
 * Builds the components the shop data modules declare and runs their scratch lookups. NewQuery and
 * NewDataSource create components owned by the given owner. AddDataFields and AddCalcFields share
 * one loop that names each field after its query and column and attaches it to the query in list
 * order. A lookup runs SetStatement, then Prepare, then binds its integer parameters by position,
 * then calls Open or ExecSQL. An unchanged statement is kept and only its parameters are reset.
 */
#include "datamodules/DmodCommon.h"

#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/StdFields.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Variant.h"

#include <cctype>
#include <cstdint>

namespace {

// A component name from the query's name and the column's: characters that
// cannot stand in an identifier (a blank in "GCJob Nbr") are left out.
AnsiString FieldComponentName(const TQuery& Query, const char* Column) {
    // The query's name comes first, so the same column in two queries gives two component names:
    // query "ClockQ" and column "TimeOn" give "ClockQTimeOn".
    AnsiString name = Query.Name();
    for (const char* c = Column; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '_') name += *c;
    return name;
}

void AddFields(TComponent* Owner, TQuery* Query, std::initializer_list<FieldSpec> Fields,
               TFieldKind Kind) {
    for (const FieldSpec& wanted : Fields) {
        // Only string fields get a size, and it is 20 when the spec gives none or a negative one:
        // {"Lname", ftString} gets 20, {"Lname", ftString, 22} gets 22, and a float field always
        // gets 0.
        const int size = wanted.Type == ftString ? (wanted.Size > 0 ? wanted.Size : 20) : 0;
        TField* field = CreateField(Owner, wanted.Type, size);
        field->SetName(FieldComponentName(*Query, wanted.Column));
        field->SetFieldName(wanted.Column);
        field->SetFieldKind(Kind);
        if (wanted.Label) field->SetDisplayLabel(wanted.Label);
        if (wanted.DisplayFormat) {
            if (auto* numeric = dynamic_cast<TNumericField*>(field))
                numeric->SetDisplayFormat(wanted.DisplayFormat);
        }
        field->SetDataSet(Query);
    }
}

void PrepareAndBind(TQuery& Query, std::initializer_list<AnsiString> Lines,
                    std::initializer_list<int> Params) {
    SetStatement(Query, Lines);
    Query.Prepare();
    // The first integer goes to the first parameter of the prepared statement, the second to the
    // second, and so on in list order.
    int index = 0;
    for (int value : Params)
        Query.Params()[index++]->SetAsInteger(value);
}

} // namespace

TQuery* NewQuery(TComponent* Owner, const char* Name, std::initializer_list<const char*> Lines) {
    // Owner frees the query along with its other components, and every query is on
    // ShopDatabaseName.
    auto* query = new TQuery(Owner);
    query->SetName(Name);
    query->SetDatabaseName(ShopDatabaseName);
    for (const char* line : Lines)
        query->SQL()->Add(line);
    return query;
}

TDataSource* NewDataSource(TComponent* Owner, const char* Name, TDataSet* DataSet, bool AutoEdit) {
    auto* source = new TDataSource(Owner);
    source->SetName(Name);
    source->SetDataSet(DataSet);
    source->SetAutoEdit(AutoEdit);
    return source;
}

void AddDataFields(TComponent* Owner, TQuery* Query, std::initializer_list<FieldSpec> Fields) {
    AddFields(Owner, Query, Fields, fkData);
}

void AddCalcFields(TComponent* Owner, TQuery* Query, std::initializer_list<FieldSpec> Fields) {
    AddFields(Owner, Query, Fields, fkCalculated);
}

void SetStatement(TQuery& Query, std::initializer_list<AnsiString> Lines) {
    Query.Close();
    TStringList& sql = *Query.SQL();
    // The same lines again keep the compiled statement; the parameters lose
    // their values, as they would through an emptied statement.
    bool same = sql.Count() == static_cast<int>(Lines.size());
    // The statements count as equal only with equal counts and the same lines in the same order;
    // the loop stops at the first line that differs.
    int index = 0;
    for (auto line = Lines.begin(); same && line != Lines.end(); ++line)
        same = sql.Strings(index++) == *line;
    if (same) {
        for (int param = 0; param < Query.Params().Count(); ++param)
            Query.Params()[param]->Reset();
        return;
    }
    Query.SQL()->Clear();
    for (const AnsiString& line : Lines)
        Query.SQL()->Add(line);
}

void OpenLookup(TQuery& Query, std::initializer_list<AnsiString> Lines,
                std::initializer_list<int> Params) {
    PrepareAndBind(Query, Lines, Params);
    Query.Open();
}

void ExecLookup(TQuery& Query, std::initializer_list<AnsiString> Lines,
                std::initializer_list<int> Params) {
    PrepareAndBind(Query, Lines, Params);
    Query.ExecSQL();
}

double FirstColumnAsDouble(const TQuery& Query) {
    if (Query.IsEmpty()) return 0.0;
    return Query.Fields()[0]->AsFloat();
}

AnsiString RequiredText(const TDataSet& Row, const char* Table, const char* Column,
                        const char* KeyName, int Key) {
    // The value is read outside the try, so only the string conversion's error is rewritten. A
    // NULL NAME of table CUSTOMER for CustNbr 12 raises the first message followed by "
    // (CUSTOMER.NAME of CustNbr 12)". A column that FieldByName cannot find raises its own error
    // unchanged.
    const Variant value = Row.FieldByName(Column)->Value();
    try {
        return value.AsString();
    } catch (const EVariantTypeCastError& error) {
        throw EVariantTypeCastError(error.Message + " (" + Table + "." + Column + " of " +
                                    KeyName + " " + IntToStr(Key) + ")");
    }
}

bool SmallReference(int Value, std::int16_t& Reference) {
    // The range is -32768 to 32767: 32767 is stored, while 40000 returns false and leaves
    // Reference unchanged.
    if (Value < INT16_MIN || Value > INT16_MAX) return false;
    Reference = static_cast<std::int16_t>(Value);
    return true;
}

Currency CurrencyFromDouble(double Value) {
    // Currency's own conversion rounds to the fourth decimal the way the
    // processor does (halves to even) and refuses what does not fit.
    return Currency(Value);
}

AnsiString CompanyDisplayText(const TDataSet& Row) {
    const TField* fname = Row.FieldByName("FNAME");
    AnsiString text = Row.FieldByName("NAME")->AsString();
    if (!fname->IsNull()) text += ", " + fname->AsString();
    return text;
}
