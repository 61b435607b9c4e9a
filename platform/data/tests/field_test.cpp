/*
 * Tests how an open query turns result columns into fields, and how those fields read, convert,
 * display and are written. FieldTest adds a database component on alias "Shop" and fresh format
 * settings. Each test stores rows through Exec on the fixture's separate connection, then opens
 * TQuery objects owned by Owner and reads their fields. Persistent fields are attached with
 * SetDataSet before Open and shape the result. Calculated fields are cleared and filled by
 * OnCalcFields on each move, and can be written only there, while the query is in dsCalcFields.
 */
#include "platform/data/testing/ShopDbTest.h"

#include "platform/data/DBExceptions.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/StdFields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FormatSettings.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

class FieldTest : public ShopDbTest {
protected:
    void SetUp() override {
        ShopDbTest::SetUp();
        // The component is not kept here; Owner holds it, and the queries below find it by the
        // name "Shop".
        NewDatabase();
        // Sets the format settings back to their starting values, so each test starts from the
        // same settings whatever an earlier handler changed.
        ResetFormatSettings();
    }

    TQuery* Open(const std::string& Sql) {
        // Owned by Owner, so callers may leave the query for TearDown.
        auto* Q = new TQuery(Owner);
        Q->SetDatabaseName("Shop");
        Q->SQL()->SetText(Sql);
        Q->Open();
        return Q;
    }
};

// One row of every kind of column, all NULL.
constexpr const char* NullRowSql =
    "insert into TIMECLOCK (TimeClockNbr) values (1);"
    "insert into LIB_ITEM (DIV_NBR, SECTION_NBR, ITEM_NBR) values (1, 1, 1);";
// A cross join of the single TIMECLOCK row and the single LIB_ITEM row gives one row of seven
// all-NULL columns.
constexpr const char* NullRowSelect =
    "select T.EmpNbr, T.WorkDt, T.TimeOn, T.RegTime, T.LatLngOn, L.UNIT_REF_ID, L.NOTES "
    "from TIMECLOCK T, LIB_ITEM L";

TEST_F(FieldTest, ANullIsANullVariantButZeroOrEmptyThroughTheTypedGetters) {
    Exec(NullRowSql);
    TQuery* Q = Open(NullRowSelect);
    ASSERT_EQ(Q->FieldCount(), 7);
    for (int I = 0; I < Q->FieldCount(); ++I) {
        const TField* F = Q->Fields()[I];
        SCOPED_TRACE(F->FieldName());
        EXPECT_TRUE(F->IsNull());
        EXPECT_TRUE(F->Value().IsNull());
        // A null Value cannot be cast, while the typed getters below return 0 or an empty string.
        EXPECT_THROW(static_cast<void>(static_cast<int>(F->Value())), EVariantTypeCastError);
        EXPECT_THROW(static_cast<void>(static_cast<AnsiString>(F->Value())), EVariantTypeCastError);
        EXPECT_EQ(F->AsString(), "");
        EXPECT_EQ(F->DisplayText(), "");
        // Date, date-time and memo fields are left out of the numeric getter checks; null
        // date-times are checked separately below.
        if (F->DataType() != ftDate && F->DataType() != ftDateTime && F->DataType() != ftMemo) {
            EXPECT_EQ(F->AsInteger(), 0);
            EXPECT_EQ(F->AsFloat(), 0.0);
        }
    }
    EXPECT_EQ(Q->FieldByName("TimeOn")->AsDateTime(), 0.0);
    EXPECT_FALSE(Q->FieldByName("EmpNbr")->AsBoolean());
}

TEST_F(FieldTest, TheFieldClassComesFromTheDeclaredType) {
    Exec(NullRowSql);
    // The values fix the derived columns: EmpNbr 12 gives Twice 24; 'north' || '!' is six
    // characters; and max(12, 3000000000) exceeds the largest 32-bit int, 2147483647.
    Exec("update TIMECLOCK set LatLngOn = 'north', RegTime = 7.5, EmpNbr = 12;"
         "update LIB_ITEM set UNIT_REF_ID = 3, NOTES = 'long text', UNIT_COST = 2");
    TQuery* Q = Open("select T.EmpNbr, T.WorkDt, T.TimeOn, T.RegTime, T.LatLngOn, L.UNIT_REF_ID, "
                     "L.NOTES, L.UNIT_COST, T.EmpNbr * 2 as Twice, T.RegTime / 2 as Half, "
                     "T.LatLngOn || '!' as Shout, max(T.EmpNbr, 3000000000) as Big "
                     "from TIMECLOCK T, LIB_ITEM L");
    struct Case {
        const char* Field;
        TFieldType Type;
        const char* Class;
        int Size;
        int DataSize;
        int Width;
    };
    // Expressions take their class from their result: Shout is a string of size 6 from 'north!',
    // and Big becomes a float because it does not fit in an integer. A string's DataSize is Size
    // plus one (50 gives 51, 6 gives 7). Integer width 11 fits "-2147483648", Smallint width 6
    // fits "-32768", and date-time width 19 fits the date with hh:nn:ss.
    const Case Cases[] = {
        {"EmpNbr", ftInteger, "TIntegerField", 0, 4, 11},
        {"WorkDt", ftDate, "TDateField", 0, 4, 10},
        {"TimeOn", ftDateTime, "TDateTimeField", 0, 8, 19},
        {"RegTime", ftFloat, "TFloatField", 0, 8, 10},
        {"LatLngOn", ftString, "TStringField", 50, 51, 50},
        {"UNIT_REF_ID", ftSmallint, "TSmallintField", 0, 2, 6},
        {"NOTES", ftMemo, "TMemoField", 0, 0, 10},
        {"UNIT_COST", ftFloat, "TFloatField", 0, 8, 10},
        {"Twice", ftInteger, "TIntegerField", 0, 4, 11},
        {"Half", ftFloat, "TFloatField", 0, 8, 10},
        {"Shout", ftString, "TStringField", 6, 7, 6},
        {"Big", ftFloat, "TFloatField", 0, 8, 10},
    };
    for (const Case& C : Cases) {
        const TField* F = Q->FieldByName(C.Field);
        EXPECT_EQ(F->DataType(), C.Type) << C.Field;
        EXPECT_EQ(F->ClassName(), C.Class) << C.Field;
        EXPECT_EQ(F->Size(), C.Size) << C.Field;
        EXPECT_EQ(F->DataSize(), C.DataSize) << C.Field;
        EXPECT_EQ(F->DisplayWidth(), C.Width) << C.Field;
        EXPECT_EQ(F->DisplayLabel(), C.Field);
        EXPECT_EQ(F->FieldKind(), fkData);
    }
    EXPECT_EQ(Q->FieldByName("Twice")->AsInteger(), 24);
    EXPECT_EQ(Q->FieldByName("NOTES")->AsString(), "long text");
    // A memo's DisplayText is the placeholder, while AsString gives its content.
    EXPECT_EQ(Q->FieldByName("NOTES")->DisplayText(), "(MEMO)");
    // Although Big is a float field, it prints without a fraction.
    EXPECT_EQ(Q->FieldByName("Big")->AsString(), "3000000000");
}

TEST_F(FieldTest, ARepeatedColumnNameGetsASuffix) {
    Exec("insert into DEPT (DeptNbr, Name, Seq) values (1, 'Saw', 1)");
    // Names are made unique as the columns come: the second Name becomes Name_1, so the alias
    // Name_1 that follows is taken and becomes Name_1_1.
    TQuery* Q = Open("select D.Name, O.Name, D.Name as Name_1, D.Seq from DEPT D, DEPT O "
                     "where D.DeptNbr = 1 and O.DeptNbr = -99");
    ASSERT_EQ(Q->FieldCount(), 4);
    EXPECT_EQ(Q->Fields()[0]->FieldName(), "Name");
    EXPECT_EQ(Q->Fields()[1]->FieldName(), "Name_1");
    EXPECT_EQ(Q->Fields()[2]->FieldName(), "Name_1_1");
    EXPECT_EQ(Q->FieldByName("Name_1")->AsString(), "");
    EXPECT_EQ(Q->FieldByName("Name_1_1")->AsString(), "Saw");
}

TEST_F(FieldTest, DatesReadAndShowInTheStatementForm) {
    struct Case {
        const char* Stored;
        const char* AsDateTimeText; // the TIMESTAMP column's AsString
        const char* AsDateText;     // the DATE column's AsString
        double Value;
    };
    // Value counts days, plus the time of day as a fraction of 86400 seconds: 14:07:09 is 50829
    // seconds, and the .250 adds a quarter second. Dashes and a T separator read the same as
    // slashes. A time of exactly midnight is dropped from the timestamp's text. In -1.25, the day
    // is -1 and 06:00 adds 0.25 away from zero.
    const Case Cases[] = {
        {"2024/03/05 14:07:09", "2024/03/05 14:07:09", "2024/03/05", 45356 + 50829.0 / 86400},
        {"2024/03/05", "2024/03/05", "2024/03/05", 45356},
        {"2024/03/05 00:00:00", "2024/03/05", "2024/03/05", 45356},
        {"2024-03-05", "2024/03/05", "2024/03/05", 45356},
        {"2024-03-05T14:07:09.250", "2024/03/05 14:07:09", "2024/03/05", 45356 + 50829.25 / 86400},
        {"1899/12/29 06:00", "1899/12/29 06:00:00", "1899/12/29", -1.25},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Stored);
        // Deleting first leaves exactly one row per case.
        Exec(std::string("delete from TIMECLOCK; insert into TIMECLOCK (TimeClockNbr, WorkDt, "
                         "TimeOn) values (1, '") +
             C.Stored + "', '" + C.Stored + "')");
        TQuery* Q = Open("select WorkDt, TimeOn from TIMECLOCK");
        const TField* Stamp = Q->FieldByName("TimeOn");
        EXPECT_EQ(Stamp->AsString(), C.AsDateTimeText);
        EXPECT_EQ(Q->FieldByName("WorkDt")->AsString(), C.AsDateText);
        EXPECT_NEAR(Stamp->AsDateTime(), C.Value, 1e-8);
        EXPECT_EQ(Stamp->Value().Type(), varDate);
        EXPECT_NEAR(static_cast<double>(Stamp->Value().AsDateTime()), C.Value, 1e-8);
        // Freed each round rather than piling up under Owner until TearDown.
        delete Q;
    }

    // Text that is no date shows as it stands and refuses to be read as one.
    Exec("update TIMECLOCK set TimeOn = 'soon'");
    TQuery* Q = Open("select TimeOn from TIMECLOCK");
    const TField* Stamp = Q->FieldByName("TimeOn");
    EXPECT_EQ(Stamp->AsString(), "soon");
    // The raw text is still readable through AsString, but both the date-time getter and Value
    // raise EConvertError.
    EXPECT_THROW(Stamp->AsDateTime(), EConvertError);
    EXPECT_THROW(Stamp->Value(), EConvertError);
}

TEST_F(FieldTest, TypedGettersConvertBetweenKinds) {
    Exec("insert into TIMECLOCK (TimeClockNbr, EmpNbr, RegTime, LatLngOn, LatLngOff) "
         "values (1, 0, 2.5, '42', 'yes')");
    TQuery* Q = Open("select EmpNbr, RegTime, LatLngOn, LatLngOff, 3.5 as R from TIMECLOCK");
    EXPECT_FALSE(Q->FieldByName("EmpNbr")->AsBoolean());
    EXPECT_EQ(Q->FieldByName("EmpNbr")->Value().Type(), varInteger);
    // 2.5 rounds to 2 and 3.5 rounds to 4, as the neighbouring comment says.
    EXPECT_EQ(Q->FieldByName("RegTime")->AsInteger(), 2); // halves go to the even neighbour
    EXPECT_EQ(Q->FieldByName("R")->AsInteger(), 4);
    EXPECT_EQ(Q->FieldByName("RegTime")->AsString(), "2.5");
    EXPECT_EQ(Q->FieldByName("RegTime")->AsCurrency(), Currency(2.5));
    EXPECT_EQ(Q->FieldByName("LatLngOn")->AsInteger(), 42);
    // 'yes' reads as true, but it cannot be read as an integer.
    EXPECT_TRUE(Q->FieldByName("LatLngOff")->AsBoolean());
    EXPECT_THROW(Q->FieldByName("LatLngOff")->AsInteger(), EConvertError);
    // An integer field cannot be read as a date-time, and the error names the field.
    EXPECT_THAT(MessageOf<EDatabaseError>([&] { Q->FieldByName("EmpNbr")->AsDateTime(); }),
                HasSubstr("'EmpNbr'"));
}

TEST_F(FieldTest, ValuesThatDoNotFitTheirColumnRefuseToOpen) {
    // The wrong value is caught at Open. A failed open leaves the query inactive and with no
    // fields at all.
    Exec("insert into TIMECLOCK (TimeClockNbr, EmpNbr) values (1, 'twelve')");
    auto* Q = new TQuery(Owner);
    Q->SetDatabaseName("Shop");
    Q->SQL()->SetText("select EmpNbr from TIMECLOCK");
    EXPECT_THAT(MessageOf<EDatabaseError>([&] { Q->Open(); }),
                testing::AllOf(HasSubstr("'twelve'"), HasSubstr("'EmpNbr'")));
    EXPECT_FALSE(Q->Active());
    EXPECT_EQ(Q->FieldCount(), 0);
}

TEST_F(FieldTest, PersistentFieldsGiveTheShapeOfTheResult) {
    Exec("insert into USER_LOGON (USERID, NAME, DORN_USER) values (2, 'bob', 20), (1, 'ann', 10)");
    // Made before its query: the owner frees the query first, which frees the field.
    auto* Name = new TStringField(Owner);
    auto* Q = new TQuery(Owner);
    Q->SetName("UserLogonQ");
    Q->SetDatabaseName("Shop");
    Q->SQL()->SetText("Select USERID, NAME,DORN_USER\nfrom USER_LOGON\norder by NAME");
    Name->SetName("UserLogonQNAME");
    Name->SetFieldName("NAME");
    // Size, label and width set here take the place of the values the column would give.
    Name->SetSize(10);
    Name->SetDisplayLabel("User Id");
    Name->SetDisplayWidth(9);
    auto* User = new TIntegerField(Owner);
    User->SetFieldName("DORN_USER");
    User->SetVisible(false);
    User->SetDataSet(Q);
    Name->SetDataSet(Q);
    // Name was attached after User; SetIndex(0) moves it to the front, which the check on
    // Fields()[0] depends on.
    Name->SetIndex(0);

    Q->Open();
    ASSERT_EQ(Q->FieldCount(), 2); // USERID has no field: it is not part of the result
    EXPECT_EQ(Q->Fields()[0], Name);
    EXPECT_EQ(Name->AsString(), "ann");
    EXPECT_EQ(Name->DisplayLabel(), "User Id");
    EXPECT_EQ(Name->DisplayWidth(), 9);
    EXPECT_EQ(User->AsInteger(), 10);
    EXPECT_FALSE(User->Visible());
    EXPECT_EQ(Q->FindField("USERID"), nullptr);
    EXPECT_THROW(Name->SetDataSet(nullptr), EDatabaseError); // only while closed
    Q->Close();
    EXPECT_EQ(Q->FieldCount(), 2); // persistent fields stay

    // A persistent field whose column the statement lacks stops the opening.
    Q->SQL()->SetText("select NAME from USER_LOGON");
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { Q->Open(); }), "Field 'DORN_USER' not found");
    EXPECT_FALSE(Q->Active());
    // Deleting the field detaches it from the query, so the same statement now opens with the one
    // remaining field.
    delete User;
    Q->Open();
    EXPECT_EQ(Q->FieldCount(), 1);
}

TEST_F(FieldTest, CalculatedFieldsAreClearedAndComputedOnEveryMove) {
    Exec("insert into DEPT (DeptNbr, Name, Seq) values (1, 'Saw', 1), (2, 'Glue', 2);"
         "insert into EMPLOYEE (EmpNbr, Fname, DeptNbr) values (1, 'Ann', 1), (2, 'Bob', 1)");
    auto* List = new TQuery(Owner);
    List->SetDatabaseName("Shop");
    List->SQL()->SetText("select DeptNbr, Name from DEPT where DeptNbr > 0 order by DeptNbr");
    auto* Dept = new TIntegerField(Owner);
    Dept->SetFieldName("DeptNbr");
    Dept->SetDataSet(List);
    // Size 8: "Dept 1 (long)" has 13 characters and is cut to "Dept 1 (".
    auto* Caption = new TStringField(Owner, 8);
    Caption->SetFieldName("Caption");
    Caption->SetFieldKind(fkCalculated);
    Caption->SetDataSet(List);
    auto* Staff = new TIntegerField(Owner);
    Staff->SetFieldName("Staff");
    Staff->SetFieldKind(fkCalculated);
    Staff->SetDataSet(List);

    // The handler runs another query, and appends to a field that must start empty.
    auto* Lookup = new TQuery(Owner);
    Lookup->SetDatabaseName("Shop");
    Lookup->SQL()->SetText("select count(*) as N from EMPLOYEE where DeptNbr = :a");
    // The handler runs once per move: Open, Next and First make 3 calls in all.
    int Calls = 0;
    List->OnCalcFields = [&](TDataSet* DataSet) {
        ++Calls;
        EXPECT_EQ(DataSet->State(), dsCalcFields);
        // Appending to the field's own value shows that it was cleared before the call; otherwise
        // the text would grow with each move.
        Caption->SetAsString(Caption->AsString() + "Dept " + Dept->AsString() + " (long)");
        Lookup->Close();
        Lookup->ParamByName("a")->SetAsInteger(Dept->AsInteger());
        Lookup->Open();
        // Staff is set only for a department with staff. Dept 2 has none, so its null Staff shows
        // the clearing before the handler.
        if (Lookup->FieldByName("N")->AsInteger() > 0)
            Staff->SetAsInteger(Lookup->FieldByName("N")->AsInteger());
    };
    List->Open();
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(Caption->AsString(), "Dept 1 ("); // cut to the field's size
    EXPECT_EQ(Staff->AsInteger(), 2);
    EXPECT_EQ(Staff->FieldKind(), fkCalculated);
    List->Next();
    EXPECT_EQ(Caption->AsString(), "Dept 2 (");
    EXPECT_TRUE(Staff->IsNull()); // cleared before the handler, which left it alone
    List->First();
    EXPECT_EQ(Staff->AsInteger(), 2);
    EXPECT_EQ(Calls, 3);

    // Outside the handler no field can be written, and the handler cannot close its own query.
    EXPECT_THROW(Caption->SetAsString("x"), EDatabaseError);
    EXPECT_THROW(Dept->SetAsInteger(5), EDatabaseError);
    List->OnCalcFields = [&](TDataSet* DataSet) { DataSet->Close(); };
    // The close from inside the handler is refused, and the query stays open in browse state.
    EXPECT_THROW(List->Next(), EDatabaseError);
    EXPECT_TRUE(List->Active());
    EXPECT_EQ(List->State(), dsBrowse);
}

// A text cut to its field's size in bytes ends between two characters as a
// reader sees them: it drops a letter with its accents, a whole emoji
// sequence or a whole flag rather than leaving part of one.
TEST_F(FieldTest, ATextCutToItsFieldKeepsEveryCharacterWhole) {
    struct Case {
        const char* Name;
        const char* Text;
        int Size;
        const char* Expected;
    };
    // Sizes are in bytes. The two-byte letters fit two into 5, the four-byte letters fit one into
    // 6, and the three-byte CJK characters fit two into 7. Each flag is two four-byte symbols, so
    // 12 holds one flag and not half of the next. The thumb with its tone takes 8 bytes, so 6
    // holds nothing.
    const Case cases[] = {
        {"plain", "abcdef", 4, "abcd"},
        {"two-byte letters", "άλφα", 5, "άλ"},
        {"four-byte letters", "𐐀𐐨x", 6, "𐐀"},
        {"decomposed accent", "cafe\xCC\x81s", 5, "caf"},
        {"Hebrew points", "שָׁלוֹם", 11, "שָׁל"},
        {"Hangul letters", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8\xE1\x84\x80", 8, ""},
        {"flags", "🇬🇷🇩🇪", 12, "🇬🇷"},
        {"joined emoji", "a👨‍👩‍👧", 12, "a"},
        {"tone", "👍🏽x", 6, ""},
        {"CJK", "中文字", 7, "中文"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new query and field for each case, all left to Owner.
        auto* List = new TQuery(Owner);
        List->SetDatabaseName("Shop");
        List->SQL()->SetText("select 1 as One");
        auto* Cut = new TStringField(Owner, c.Size);
        Cut->SetFieldName("Cut");
        Cut->SetFieldKind(fkCalculated);
        Cut->SetDataSet(List);
        const AnsiString Text = c.Text;
        // Written in the handler because a calculated field can be set only there.
        List->OnCalcFields = [&](TDataSet*) { Cut->SetAsString(Text); };
        List->Open();
        EXPECT_EQ(Cut->AsString(), c.Expected);
    }
}

TEST_F(FieldTest, AHandlerErrorLeavesTheMoveAndTheQueryUsable) {
    // The second row's 'garbage' makes the handler fail when the query moves onto it.
    Exec("insert into CURRENT_USERS (UserId, TimeOn) values (1, '2024/03/05 14:07:00'),"
         "(2, 'garbage')");
    auto* Q = new TQuery(Owner);
    Q->SetDatabaseName("Shop");
    Q->SQL()->SetText("select UserId, TimeOn from CURRENT_USERS order by UserId");
    auto* On = new TDateTimeField(Owner);
    On->SetFieldName("TimeOn");
    On->SetDataSet(Q);
    auto* Show = new TStringField(Owner, 20);
    Show->SetFieldName("ShowTimeOn");
    Show->SetFieldKind(fkCalculated);
    Show->SetDataSet(Q);
    Q->OnCalcFields = [&](TDataSet*) {
        // The short date format matches the stored slash form, so StrToDateTime can parse it.
        FormatSettings().ShortDateFormat = "yyyy/mm/dd";
        // The format gives the weekday, month name, day without a leading zero, and a 12-hour time
        // with am/pm; 14:07 shows as 2:07pm.
        Show->SetAsString(FormatDateTime("ddd mmm d h:nnam/pm", StrToDateTime(On->AsString())));
    };
    Q->Open();
    EXPECT_EQ(Show->AsString(), "Tue Mar 5 2:07pm");
    // The handler's error reaches the caller, but the move itself stands: the query is on record 2
    // and back in browse state.
    EXPECT_THROW(Q->Next(), EConvertError);
    EXPECT_EQ(Q->RecNo(), 2);
    EXPECT_EQ(Q->State(), dsBrowse);
    // Moving back recalculates row 1, so the handler works again after its error.
    Q->First();
    EXPECT_EQ(Show->AsString(), "Tue Mar 5 2:07pm");
}

TEST_F(FieldTest, DisplayTextFollowsFormatsAndOnGetText) {
    Exec("insert into TIMECLOCK (TimeClockNbr, EmpNbr, RegTime, TimeOn, LatLngOn) "
         "values (1, 1234, 1234.5, '2024/03/05 14:07:00', 'x')");
    auto* Q = new TQuery(Owner);
    Q->SetDatabaseName("Shop");
    // RegTime is read twice, once as a float and once under the alias Money for a currency field.
    Q->SQL()->SetText("select EmpNbr, RegTime, RegTime as Money, TimeOn, LatLngOn from TIMECLOCK");
    auto* Emp = new TIntegerField(Owner);
    Emp->SetFieldName("EmpNbr");
    // Thousands are grouped for display only: 1234 shows as "1,234", while AsString stays "1234".
    Emp->SetDisplayFormat("#,##0");
    auto* Reg = new TFloatField(Owner);
    Reg->SetFieldName("RegTime");
    // Three decimals are always shown: 1234.5 shows as "1234.500".
    Reg->SetDisplayFormat("#.000");
    auto* Money = new TCurrencyField(Owner);
    Money->SetFieldName("Money");
    auto* On = new TDateTimeField(Owner);
    On->SetFieldName("TimeOn");
    On->SetDisplayFormat("mm/dd/yy");
    auto* Text = new TStringField(Owner, 50);
    Text->SetFieldName("LatLngOn");
    // Display is true for DisplayText and false for Text, which is how the two checks below
    // differ.
    Text->OnGetText = [](TField* Sender, AnsiString& Shown, bool Display) {
        Shown = (Display ? "shown " : "edited ") + Sender->AsString();
    };
    // The fields are attached only after they are configured, in one pass before Open.
    for (TField* F : std::initializer_list<TField*>{Emp, Reg, Money, On, Text})
        F->SetDataSet(Q);
    Q->Open();
    EXPECT_EQ(Emp->DisplayText(), "1,234");
    EXPECT_EQ(Emp->AsString(), "1234");
    EXPECT_EQ(Reg->DisplayText(), "1234.500");
    EXPECT_EQ(Money->DisplayText(), "$1,234.50");
    EXPECT_EQ(Money->DataType(), ftCurrency);
    EXPECT_EQ(On->DisplayText(), "03/05/24");
    EXPECT_EQ(On->AsString(), "2024/03/05 14:07:00");
    EXPECT_EQ(Text->DisplayText(), "shown x");
    EXPECT_EQ(Text->Text(), "edited x");
}

} // namespace
