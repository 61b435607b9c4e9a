// A date-time cell's calendar: dropped under the cell from the grid's one
// working instance of the cell's definition, closed by a second press, and
// a picked day written into the cell in the grid's edit format.
#include "DropDownFixture.h"

#include "grid/foundation/GridCommonDate.h"
#include "grid/view/DateTimeDropDownCalendar.h"
#include "grid/view/DropDownForm.h"
#include "platform/classes/Publish.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

#include <QTimer>

#include <vector>

using namespace grid;

namespace {

// A definition of another class, showing no control of its own.
class TBareDateTimeDef : public TgxCalendarDateTimeDef {
public:
    using TgxCalendarDateTimeDef::TgxCalendarDateTimeDef;
    // A class name other than TgxCalendarDateTimeDef's makes the grid treat this definition as a
    // different class.
    AnsiString ClassName() const override { return "TBareDateTimeDef"; }
    // With no control to measure, the drop-down takes its size from the column, as the test below
    // checks.
    TWinControl* GetControl() const override { return nullptr; }
};

// Makes TBareDateTimeDef known by its class name; the empty lambda adds nothing to it.
const TPublished<TBareDateTimeDef, TComponent> BareDefClass("TBareDateTimeDef", [](auto&) {});

// Column 2 gets a calendar drop-down, cell (2,1) holds 2026/03/14 and is made current, and every
// drop-down and roll-up is logged.
class DateTimeDropDown : public DropDownFixture {
protected:
    void SetUp() override {
        DropDownFixture::SetUp();
        // Cell text is read and written in this format; TearDown puts the settings back.
        FormatSettings().ShortDateFormat = "yyyy/mm/dd";
        Def = new TgxCalendarDateTimeDef(Form);
        Grid->GetCol(2)->SetButtonType(btDateTimeDropDown);
        Grid->GetCol(2)->SetDateTimeDef(Def);
        // The grid stores cell values itself, so the value set next stays in the cell.
        Grid->SetStoreData(true);
        Grid->SetCellValue(2, 1, Variant(AnsiString("2026/03/14")));
        // Each drop-down and roll-up appends "down col,row" or "up col,row", so tests can check
        // both the order and the count.
        Grid->OnDateTimeDropDown = [&](TObject*, TgxDateTimeDefComponent*, int Col,
                                       const Variant& Row) {
            Events.push_back("down " + std::to_string(Col) + "," + Row.AsString());
        };
        Grid->OnDateTimeRollUp = [&](TObject*, TgxDateTimeDefComponent*, int Col,
                                     const Variant& Row) {
            Events.push_back("up " + std::to_string(Col) + "," + Row.AsString());
        };
        GoTo(2, 1);
    }
    void TearDown() override {
        DropDownFixture::TearDown();
        // The format settings are restored only after the base fixture has torn down.
        ResetFormatSettings();
    }
    TgxMonthCalendar* Calendar() {
        // The calendar comes from the grid's working instance, not from Def; the cast holds while
        // that instance is a TgxCalendarDateTimeDef.
        return static_cast<TgxCalendarDateTimeDef*>(Grid->DateTimeInstance())->Calendar();
    }
    void ClickDay(int Year, int Month, int Day) {
        // Clicks in the middle of the day's rectangle, in the calendar widget's own coordinates.
        const TRect R = Calendar()->DayRect(EncodeDate(Year, Month, Day));
        ClickAt(Calendar()->Widget(), QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    }

    TgxCalendarDateTimeDef* Def = nullptr;
    std::vector<std::string> Events;
};

} // namespace

TEST_F(DateTimeDropDown, ACellDropsItsCalendarAndTakesAPickedDay) {
    // Alt+Down drops the calendar for the current cell.
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->DateTimeVisible());
    EXPECT_TRUE(GridHooksRegistered(Grid));
    // The calendar starts from the cell's value, on its own copy of the
    // definition, under the cell.
    ASSERT_NE(Grid->DateTimeInstance(), nullptr);
    EXPECT_NE(Grid->DateTimeInstance(), Def);
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2026, 3, 14));
    const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(2), Grid->GetDisplayRow(1));
    // The form's top sits at the cell's bottom edge, converted to screen coordinates.
    EXPECT_EQ(Grid->GetDateTimeForm()->Top(), Grid->ClientToScreen(TPoint{0, Cell.Bottom}).Y);

    // Clicking a day closes the calendar, removes the hooks and writes the day in yyyy/mm/dd.
    ClickDay(2026, 3, 20);
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_FALSE(GridHooksInstalled());
    EXPECT_EQ(CurrentText(), "2026/03/20");
    // Exactly one drop-down and one roll-up, both for column 2 and row 1.
    EXPECT_EQ(Events, (std::vector<std::string>{"down 2,1", "up 2,1"}));
}

TEST_F(DateTimeDropDown, KeysGoOnToTheCalendarWhileItIsDown) {
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->DateTimeVisible());
    // Right moves the calendar one day and Down one week, so 14 March becomes 15 and then 22.
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2026, 3, 22));
    // Return takes the calendar's day into the cell and closes it.
    Key(Qt::Key_Return);
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_EQ(CurrentText(), "2026/03/22");

    // Escape leaves the cell as it was.
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->DateTimeVisible());
    Key(Qt::Key_Left);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_FALSE(GridHooksInstalled());
    EXPECT_EQ(CurrentText(), "2026/03/22");
    // Two drops and two roll-ups: Escape still raises the roll-up event.
    EXPECT_EQ(Events.size(), 4u);
}

TEST_F(DateTimeDropDown, ASecondPressClosesItAndAPressElsewhereToo) {
    // The call returns true both when it opens the calendar and when it closes it.
    EXPECT_TRUE(Grid->DateTimeButtonDown(2, 1));
    EXPECT_TRUE(Grid->DateTimeVisible());
    EXPECT_TRUE(Grid->DateTimeButtonDown(2, 1));
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_EQ(Events, (std::vector<std::string>{"down 2,1", "up 2,1"}));

    Grid->DateTimeButtonDown(2, 1);
    // A click in another control closes the calendar without writing a day.
    ClickAt(Elsewhere->Widget(), QPoint(4, 4));
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_FALSE(GridHooksInstalled());
    EXPECT_EQ(Events.size(), 4u);
    // The cell keeps the fixture's value, since neither close took a day.
    EXPECT_EQ(CurrentText(), "2026/03/14");
}

// The focus going from the grid to another control of the form, by the
// program's doing, takes the calendar away with it.
TEST_F(DateTimeDropDown, LeavingTheGridForAnotherControlClosesTheCalendar) {
    auto* Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(440, 150, 120, 24);
    int GridExits = 0;
    Grid->OnExit = [&](TObject*) { ++GridExits; };
    Grid->SetFocus();
    // processEvents lets the focus change be delivered before anything is checked.
    QApplication::processEvents();
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->DateTimeVisible());
    Edit->SetFocus();
    QApplication::processEvents();
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_FALSE(Grid->GetDateTimeForm()->Visible());
    EXPECT_FALSE(GridHooksInstalled());
    EXPECT_EQ(Events, (std::vector<std::string>{"down 2,1", "up 2,1"}));
    // The grid's OnExit runs exactly once as the focus leaves.
    EXPECT_EQ(GridExits, 1);
    EXPECT_TRUE(Edit->Focused());
    // Leaving the grid does not write the calendar's day.
    EXPECT_EQ(CurrentText(), "2026/03/14");
}

TEST_F(DateTimeDropDown, DefinitionsOfOneClassShareTheInstance) {
    auto* Other = new TgxCalendarDateTimeDef(Form);
    Grid->GetCol(3)->SetButtonType(btDateTimeDropDown);
    Grid->GetCol(3)->SetDateTimeDef(Other);
    // Both columns' definitions are TgxCalendarDateTimeDef, so the second call keeps the instance
    // made by the first.
    Grid->CheckCreateDateTime(2, 1);
    TgxDateTimeDefComponent* Instance = Grid->DateTimeInstance();
    Grid->CheckCreateDateTime(3, 1);
    EXPECT_EQ(Grid->DateTimeInstance(), Instance);
    // A cell without any definition has none.
    Grid->CheckCreateDateTime(4, 1);
    // Column 4 has no definition, so the instance is dropped.
    EXPECT_EQ(Grid->DateTimeInstance(), nullptr);
    // The grid's own definition serves every cell left without one.
    Grid->SetDateTimeDef(Other);
    // Column 4 falls back to the grid's definition, while column 2 keeps its own.
    EXPECT_EQ(Grid->GiveCellDateTime(4, 1), Other);
    EXPECT_EQ(Grid->GiveCellDateTime(2, 1), Def);
    // Deleting Other clears the grid's reference to it, and column 3 is then left with no
    // definition either.
    delete Other;
    EXPECT_EQ(Grid->DateTimeDef(), nullptr);
    EXPECT_EQ(Grid->GiveCellDateTime(3, 1), nullptr);
}

TEST_F(DateTimeDropDown, ADefinitionOfAnotherClassReplacesTheInstance) {
    auto* Bare = new TBareDateTimeDef(Form);
    Grid->GetCol(3)->SetButtonType(btDateTimeDropDown);
    Grid->GetCol(3)->SetDateTimeDef(Bare);
    Grid->CheckCreateDateTime(2, 1);
    // Column 2 is prepared first, so the instance starts as a TgxCalendarDateTimeDef.
    EXPECT_EQ(Grid->DateTimeInstance()->ClassName(), "TgxCalendarDateTimeDef");
    GoTo(3, 1);
    // Without a control the drop-down is as wide as the column and 15 high.
    EXPECT_TRUE(Grid->DateTimeButtonDown(3, 1));
    // Opening on column 3 replaces the instance with one of TBareDateTimeDef.
    EXPECT_EQ(Grid->DateTimeInstance()->ClassName(), "TBareDateTimeDef");
    const TgxDropDownForm* Form = Grid->GetDateTimeForm();
    EXPECT_EQ(Form->Width(), Grid->ColWidths(Grid->GetDisplayCol(3)));
    EXPECT_EQ(Form->Height(), 15);
    // HideDateTime closes the drop-down directly, without a second press.
    Grid->HideDateTime();
    EXPECT_FALSE(Grid->DateTimeVisible());
}

TEST_F(DateTimeDropDown, APickedValueIsWrittenInTheGridsFormat) {
    // The h:nn:ss time format and the empty AM and PM strings fix the expected texts.
    FormatSettings().LongTimeFormat = "h:nn:ss";
    FormatSettings().TimeAMString = "";
    FormatSettings().TimePMString = "";
    Grid->CheckCreateDateTime(2, 1);
    TgxDateTimeDefComponent* Instance = Grid->DateTimeInstance();
    const TDateTime Day = EncodeDate(2026, 3, 14);
    struct Case {
        TgxDateTimeDisplay Display;
        Variant Value;
        const char* Text;
    };
    // dtDate drops the time and dtTime drops the date. A 250 ms time and a whole-day double both
    // come out as the date only, and a text value is written as it stands.
    const Case Cases[] = {
        {dtDate, Variant(TDateTime(Day + EncodeTime(9, 5, 0, 0))), "2026/03/14"},
        {dtTime, Variant(TDateTime(Day + EncodeTime(9, 5, 0, 0))), "9:05:00"},
        {dtDateTime, Variant(TDateTime(Day + EncodeTime(9, 5, 0, 0))), "2026/03/14 9:05:00"},
        {dtDateTime, Variant(TDateTime(Day + EncodeTime(0, 0, 0, 250))), "2026/03/14"},
        {dtDateTime, Variant(static_cast<double>(Day)), "2026/03/14"},
        {dtDate, Variant(AnsiString("as typed")), "as typed"},
    };
    for (const Case& C : Cases) {
        Instance->SetDateTimeDisplay(C.Display);
        Instance->SetDateTime(C.Value);
        Variant Value;
        // Reads the instance's value for cell (2,1) and formats it by the instance's display
        // setting.
        Grid->GetDateTimeValue(2, 1, Value);
        EXPECT_EQ(Value.AsString(), C.Text);
    }
    // With AM and PM the hours stay as the time format writes them.
    FormatSettings().TimeAMString = "AM";
    FormatSettings().LongTimeFormat = "hh:nn";
    Instance->SetDateTimeDisplay(dtTime);
    Instance->SetDateTime(Variant(TDateTime(Day + EncodeTime(9, 5, 0, 0))));
    Variant Value;
    Grid->OnDateTimeGetValue = [](TObject*, TgxDateTimeDefComponent*, int, int, Variant& V) {
        // Adds one hour, 1/24 of a day, before formatting, so 9:05 becomes 10:05 in hh:nn.
        V = Variant(TDateTime(static_cast<double>(V.AsDateTime()) + 1.0 / 24));
    };
    Grid->GetDateTimeValue(2, 1, Value);
    EXPECT_EQ(Value.AsString(), "10:05");
}

TEST_F(DateTimeDropDown, APopUpCalendarRunsModallyAndTakesThePick) {
    Grid->GetCol(2)->SetButtonType(btDateTimePopup);
    // The pop-up runs modally, so the checks and the click are queued to run inside its event
    // loop.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(Grid->GetDateTimeForm()->Visible());
        EXPECT_FALSE(Grid->GetDateTimeForm()->DropDown());
        ClickDay(2026, 3, 2);
    });
    // The call returns only after the pick, with the calendar closed and the day written.
    EXPECT_TRUE(Grid->DateTimeButtonDown(2, 1));
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_EQ(CurrentText(), "2026/03/02");
    EXPECT_EQ(Events, (std::vector<std::string>{"down 2,1", "up 2,1"}));
}

// The current cell's own definition and button style take over from the
// column's at the next drop-down.
TEST_F(DateTimeDropDown, TheCurrentCellsOwnDefinitionAndStyleShowAtTheNextDropDown) {
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->DateTimeVisible());
    // The column's Def gives a display of dates only.
    EXPECT_EQ(Grid->DateTimeInstance()->GetDateTimeDisplay(), dtDate);
    Key(Qt::Key_Escape);

    auto* Own = new TgxCalendarDateTimeDef(Form);
    Own->SetDateTimeDisplay(dtDateTime);
    // A definition and a button type set on cell (2,1) itself.
    Grid->SetCellDateTimeDef(2, 1, Own);
    Grid->SetCellButtonType(2, 1, btDateTimeDropDown);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->DateTimeVisible());
    EXPECT_EQ(Grid->DateTimeInstance()->GetDateTimeDisplay(), dtDateTime);
    // The drop-down style has no pop-up form.
    EXPECT_FALSE(Grid->DateTimeInstance()->GetPopupForm());
    Key(Qt::Key_Escape);

    // The pop-up runs modally: it is looked at, and a day picked, from inside.
    Grid->SetCellButtonType(2, 1, btDateTimePopup);
    bool Popup = false;
    QTimer::singleShot(0, [&] {
        // Inside the modal loop the instance reports a pop-up form.
        Popup = Grid->DateTimeInstance()->GetPopupForm();
        EXPECT_FALSE(Grid->GetDateTimeForm()->DropDown());
        ClickDay(2026, 3, 2);
    });
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(Popup);
    EXPECT_FALSE(Grid->DateTimeVisible());
}
