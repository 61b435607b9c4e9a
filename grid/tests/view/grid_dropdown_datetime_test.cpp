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

#include <functional>
#include <vector>
#include "StubDateTimeDef.h"
#include "grid/model/CellButtons.h"
#include "grid/model/GridLinks.h"
#include "platform/rtl/DateTimeFormat.h"
#include <algorithm>
#include <memory>
#include <new>
#include "platform/rtl/FloatFormat.h"

using namespace grid;

namespace {

// A definition of another class, showing no control of its own.
class TBareDateTimeDef : public TgxCalendarDateTimeDef {
public:
    using TgxCalendarDateTimeDef::TgxCalendarDateTimeDef;
    // The class name differs from TgxCalendarDateTimeDef's, so the grid treats a definition of
    // this class as another class. ADefinitionOfAnotherClassReplacesTheInstance expects its
    // working instance to be replaced by one of this class, not reused.
    AnsiString ClassName() const override { return "TBareDateTimeDef"; }
    // With no control to show, the drop-down falls back to the column's width and a height of 15,
    // as ADefinitionOfAnotherClassReplacesTheInstance checks.
    TWinControl* GetControl() const override { return nullptr; }
};

// Published under the same name that ClassName above returns, with an empty lambda as its second
// argument.
const TPublished<TBareDateTimeDef, TComponent> BareDefClass("TBareDateTimeDef", [](auto&) {});

// Each test starts with data column 2 holding "2026/03/14" in row 1 and a calendar definition
// behind a drop-down button. That cell is current, and Events records each drop as "down col,row"
// and each roll-up as "up col,row".
class DateTimeDropDown : public DropDownFixture {
protected:
    void SetUp() override {
        DropDownFixture::SetUp();
        // The short date format is set before the value is stored. The calendar then reads
        // "2026/03/14" as 14 March 2026, and a picked day is written back in the same form, e.g.
        // the 20th as "2026/03/20".
        FormatSettings().ShortDateFormat = "yyyy/mm/dd";
        // Form owns the definition, so no test deletes it. The grid drops down a copy of it, never
        // Def itself.
        Def = new TgxCalendarDateTimeDef(Form);
        Grid->GetCol(2)->SetButtonType(btDateTimeDropDown);
        Grid->GetCol(2)->SetDateTimeDef(Def);
        Grid->SetStoreData(true);
        Grid->SetCellValue(2, 1, Variant(AnsiString("2026/03/14")));
        // Row arrives as a Variant and is turned into text with AsString, so a drop on column 2,
        // row 1 records "down 2,1".
        Grid->OnDateTimeDropDown = [&](TObject*, TgxDateTimeDefComponent*, int Col,
                                       const Variant& Row) {
            Events.push_back("down " + std::to_string(Col) + "," + Row.AsString());
        };
        Grid->OnDateTimeRollUp = [&](TObject*, TgxDateTimeDefComponent*, int Col,
                                     const Variant& Row) {
            Events.push_back("up " + std::to_string(Col) + "," + Row.AsString());
        };
        // Makes the date cell current, so Alt+Down in the tests opens its calendar without further
        // moves.
        GoTo(2, 1);
    }
    void TearDown() override {
        // The base teardown runs first, and the format settings are reset after it. The
        // "yyyy/mm/dd" set in SetUp then never reaches another test.
        DropDownFixture::TearDown();
        // Without this reset, the next SetUp of a table case would still start from the right
        // format. Other fixtures, though, would inherit it.
        ResetFormatSettings();
    }
    // A fresh grid with the calendar of its current cell dropped by
    // Alt+Down, and no event recorded before it.
    void OpenCalendarOnAFreshGrid() {
        // TearDown and SetUp are run by hand, so each case of a table test gets a grid untouched
        // by the change of the case before it.
        TearDown();
        SetUp();
        // Events is a fixture member and survives the manual TearDown and SetUp. The previous
        // case's "down"/"up" pair must be cleared, or the exact-list checks would see four
        // entries.
        Events.clear();
        Key(Qt::Key_Down, Qt::AltModifier);
    }
    // The static_cast holds only while the working instance exists and is a
    // TgxCalendarDateTimeDef. That is so for the copy of Def this fixture drops.
    TgxMonthCalendar* Calendar() {
        return static_cast<TgxCalendarDateTimeDef*>(Grid->DateTimeInstance())->Calendar();
    }
    void ClickDay(int Year, int Month, int Day) {
        // DayRect gives the day's box inside the calendar widget for the month the calendar shows.
        // The day must be in that month.
        const TRect R = Calendar()->DayRect(EncodeDate(Year, Month, Day));
        // Clicks the centre of the day's box using integer halves, e.g. Left 20 and Right 45 give
        // x 32.
        ClickAt(Calendar()->Widget(), QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    }

    // Plain pointer with no ownership; Form deletes the definition.
    TgxCalendarDateTimeDef* Def = nullptr;
    std::vector<std::string> Events;
};

} // namespace

TEST_F(DateTimeDropDown, ACellDropsItsCalendarAndTakesAPickedDay) {
    Key(Qt::Key_Down, Qt::AltModifier);
    // Alt+Down on the current date-time cell must leave the calendar shown before anything else is
    // checked.
    ASSERT_TRUE(Grid->DateTimeVisible());
    EXPECT_TRUE(GridHooksRegistered(Grid));
    // The calendar starts from the cell's value, on its own copy of the
    // definition, under the cell.
    ASSERT_NE(Grid->DateTimeInstance(), nullptr);
    // The grid works on its own instance, so the definition the program set stays untouched by the
    // drop-down.
    EXPECT_NE(Grid->DateTimeInstance(), Def);
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2026, 3, 14));
    const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(2), Grid->GetDisplayRow(1));
    // The form's top equals the screen Y of the cell's bottom edge, so the calendar hangs directly
    // below the cell.
    EXPECT_EQ(Grid->GetDateTimeForm()->Top(), Grid->ClientToScreen(TPoint{0, Cell.Bottom}).Y);

    ClickDay(2026, 3, 20);
    // A single click on a day both takes it and closes the calendar, with no Return needed.
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_FALSE(GridHooksInstalled());
    EXPECT_EQ(CurrentText(), "2026/03/20");
    // Exactly one drop and one roll-up, both naming the cell the calendar opened on.
    EXPECT_EQ(Events, (std::vector<std::string>{"down 2,1", "up 2,1"}));
}

// The program takes the calendar's cell away under it, or puts the current
// cell elsewhere while it is down (its column made read-only, a fixed band
// grown over it): the calendar belongs to the cell it opened on and closes
// with its roll-up instead of hanging over another record's cell, so a
// picked day never lands in the cell that is current by then.
TEST_F(DateTimeDropDown, ACalendarWhoseCellTheProgramTakesAwayOrMovesOffCloses) {
    // MovesCurrent marks the changes that also carry the current cell off data column 2. The
    // others leave no place for the calendar's cell at all.
    const struct {
        const char* Name;
        std::function<void(TgxGrid&)> Change;
        bool MovesCurrent;
    } Cases[] = {
        {"its row deleted", [](TgxGrid& G) { G.DeleteRows(1, 1); }, false},
        {"its column hidden", [](TgxGrid& G) { G.GetCol(2)->SetVisible(false); }, false},
        {"the columns cut to one", [](TgxGrid& G) { G.SetGridColCount(1); }, false},
        {"its column made read-only", [](TgxGrid& G) { G.GetCol(2)->SetReadOnly(true); }, true},
        {"its column made fixed", [](TgxGrid& G) { G.SetFixedColCount(2); }, true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        OpenCalendarOnAFreshGrid();
        ASSERT_TRUE(Grid->DateTimeVisible());
        Case.Change(*Grid);
        // Gives queued events a turn before the checks, so a close that runs through the event
        // queue is counted too.
        QApplication::processEvents();
        // For these cases the current cell must really have left column 2. Otherwise the case
        // would not show a calendar outliving the cell it opened on.
        if (Case.MovesCurrent) ASSERT_NE(Grid->CurrentCell()->GetDataCol(), 2);
        EXPECT_FALSE(Grid->DateTimeVisible());
        EXPECT_FALSE(Grid->GetDateTimeForm()->Visible());
        // The roll-up still names 2,1, the cell the calendar opened on, not whichever cell is
        // current after the change.
        EXPECT_EQ(Events, (std::vector<std::string>{"down 2,1", "up 2,1"}));
    }
}

// The program changes the calendar's cell, or the whole grid, so that the
// cell could not open the calendar now: the grid stops editing, the cell
// turns into another kind or read-only, or loses its button. The calendar
// closes with its roll-up and the day moved to in it reaches no cell.
TEST_F(DateTimeDropDown, ACalendarWhoseCellCanNoLongerTakeAPickCloses) {
    const struct {
        const char* Name;
        std::function<void(TgxGrid&)> Change;
    } Cases[] = {
        {"the grid in browse mode", [](TgxGrid& G) { G.SetGridMode(gmBrowse); }},
        {"the grid in list-box mode", [](TgxGrid& G) { G.SetGridMode(gmListBox); }},
        {"its column turned into check boxes",
         [](TgxGrid& G) { G.GetCol(2)->SetControlType(ctCheck); }},
        {"its row turned into pictures", [](TgxGrid& G) { G.SetRowControlType(1, ctPicture); }},
        {"its cell turned into a check box",
         [](TgxGrid& G) { G.SetCellControlType(2, 1, ctCheck); }},
        {"its cell made read-only", [](TgxGrid& G) { G.SetCellReadOnly(2, 1, roOn); }},
        {"its column made read-only and not skipped",
         [](TgxGrid& G) {
             // SkipReadOnly off keeps the current cell on the now read-only column. In the
             // previous test, by contrast, the current cell moves off it. So here the close must
             // come from the cell refusing edits.
             G.SetSkipReadOnly(false);
             G.GetCol(2)->SetReadOnly(true);
         }},
        {"its cell's button taken away", [](TgxGrid& G) { G.SetCellButtonType(2, 1, btNormal); }},
        {"its column's calendar taken away",
         [](TgxGrid& G) { G.GetCol(2)->SetDateTimeDef(nullptr); }},
        {"its row's other button put on top",
         [](TgxGrid& G) {
             // With rows drawn on top, the row's normal button is the one the cell shows, in place
             // of the column's date-time button.
             G.SetRowButtonType(1, btNormal);
             G.SetDrawOverlap(doDrawRowOnTop);
         }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        OpenCalendarOnAFreshGrid();
        ASSERT_TRUE(Grid->DateTimeVisible());
        // While the calendar is down, the arrow goes to it and moves its day from the 14th to the
        // 15th. That day must reach no cell once the calendar has closed.
        Key(Qt::Key_Right);
        ASSERT_EQ(Calendar()->Date(), EncodeDate(2026, 3, 15));

        Case.Change(*Grid);
        QApplication::processEvents();
        EXPECT_FALSE(Grid->DateTimeVisible());
        EXPECT_FALSE(Grid->GetDateTimeForm()->Visible());
        EXPECT_FALSE(GridHooksInstalled());
        EXPECT_EQ(Events, (std::vector<std::string>{"down 2,1", "up 2,1"}));

        // Return after the close: if the calendar still took keys, this is where the 15th would be
        // written.
        Key(Qt::Key_Return);
        // Walks every data cell from 1 to the grid's row and column counts, since the change may
        // have moved or deleted the original cell.
        for (int Row = 1; Row <= Grid->GetGridRowCount(); ++Row)
            for (int Col = 1; Col <= Grid->GetGridColCount(); ++Col) {
                const Variant V = Grid->GetCellValue(Col, Row);
                // Empty and Null values are ruled out before AsString, so only a real "2026/03/15"
                // fails the check.
                EXPECT_FALSE(!V.IsEmpty() && !V.IsNull() && V.AsString() == "2026/03/15")
                    << "cell " << Col << "," << Row;
            }
    }
}

// The calendar heads its columns with the first two characters of the day
// names, each whole: the heading shows as those two drawn in its place.
TEST_F(DateTimeDropDown, DayNamesOfEveryScriptShowTheirFirstTwoCharactersWhole) {
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->DateTimeVisible());
    TgxMonthCalendar* Shown = Calendar();
    TCanvas* C = Shown->Canvas();
    // Reads every pixel of the calendar's canvas row by row. Two such vectors are equal only when
    // the whole picture matches.
    const auto Pixels = [&] {
        std::vector<TColor> Result;
        for (int Y = 0; Y < Shown->Height(); ++Y)
            for (int X = 0; X < Shown->Width(); ++X)
                Result.push_back(C->Pixels(X, Y));
        return Result;
    };
    // Names are the day names the calendar is given, from Sunday on. FirstTwo is what each heading
    // must show.
    struct Case {
        const char* Script;
        std::array<AnsiString, 7> Names, FirstTwo;
    };
    // In the CJK case each name is two characters long, so the expected heading is the whole name.
    // In the Hebrew case the first six names share their first two characters.
    const Case cases[] = {
        {"Greek",
         {"Κυρ", "Δευ", "Τρί", "Τετ", "Πέμ", "Παρ", "Σάβ"},
         {"Κυ", "Δε", "Τρ", "Τε", "Πέ", "Πα", "Σά"}},
        {"CJK", {"日曜", "月曜", "火曜", "水曜", "木曜", "金曜", "土曜"},
         {"日曜", "月曜", "火曜", "水曜", "木曜", "金曜", "土曜"}},
        {"Hebrew", {"יום א", "יום ב", "יום ג", "יום ד", "יום ה", "יום ו", "שבת"},
         {"יו", "יו", "יו", "יו", "יו", "יו", "שב"}},
        {"decomposed accents",
         {"Su\xCC\x81n", "Mo\xCC\x81n", "Tu\xCC\x81" "e", "We\xCC\x81" "d", "Th\xCC\x81u",
          "Fr\xCC\x81i", "Sa\xCC\x81t"},
         {"Su\xCC\x81", "Mo\xCC\x81", "Tu\xCC\x81", "We\xCC\x81", "Th\xCC\x81", "Fr\xCC\x81",
          "Sa\xCC\x81"}},
    };
    for (const Case& c : cases) {
        // The names are set and the calendar repainted straight away through Perform, so the
        // canvas holds the headed picture when it is read.
        FormatSettings().ShortDayNames = c.Names;
        Shown->Perform(WM_PAINT);
        const std::vector<TColor> Headed = Pixels();
        // The same calendar without names, the expected two drawn in their place.
        FormatSettings().ShortDayNames = {};
        Shown->Perform(WM_PAINT);
        // The canvas takes the calendar's font, so TextWidth measures and TextOut draws exactly as
        // the calendar's heading would.
        C->Font()->Assign(Shown->Font());
        // The background is set to clWindow so the text is drawn on the colour the expected
        // picture needs around each heading.
        C->Brush()->SetColor(clWindow);
        for (int Col = 0; Col < 7; ++Col) {
            const AnsiString& Two = c.FirstTwo[static_cast<std::size_t>(Col)];
            // Centres the text in its column, e.g. with CellWidth 30 and a text 14 wide, column 2
            // starts at 60 + 8 = 68. It is drawn at CellHeight + 2 from the top.
            C->TextOut(Col * TgxMonthCalendar::CellWidth +
                           (TgxMonthCalendar::CellWidth - C->TextWidth(Two)) / 2,
                       TgxMonthCalendar::CellHeight + 2, Two);
        }
        // Any difference in place, width or glyphs between the calendar's cut and the expected two
        // shows as a pixel mismatch for that script.
        EXPECT_EQ(Headed, Pixels()) << c.Script;
    }
}

TEST_F(DateTimeDropDown, KeysGoOnToTheCalendarWhileItIsDown) {
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->DateTimeVisible());
    // Right moves the 14th to the 15th. Down then moves a week on, to the 22nd.
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(Calendar()->Date(), EncodeDate(2026, 3, 22));
    // Return takes the calendar's day, closes it and writes the day in the cell's format.
    Key(Qt::Key_Return);
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_EQ(CurrentText(), "2026/03/22");

    // Escape leaves the cell as it was.
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->DateTimeVisible());
    // Left moves the calendar to the 21st, but Escape must drop that day and keep the cell's 22nd.
    Key(Qt::Key_Left);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_FALSE(GridHooksInstalled());
    EXPECT_EQ(CurrentText(), "2026/03/22");
    // Two openings, each with one drop and one roll-up.
    EXPECT_EQ(Events.size(), 4u);
}

TEST_F(DateTimeDropDown, ASecondPressClosesItAndAPressElsewhereToo) {
    // A press on the button of the cell whose calendar is down closes it, so the same call
    // toggles. It reports true both times.
    EXPECT_TRUE(Grid->DateTimeButtonDown(2, 1));
    EXPECT_TRUE(Grid->DateTimeVisible());
    EXPECT_TRUE(Grid->DateTimeButtonDown(2, 1));
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_EQ(Events, (std::vector<std::string>{"down 2,1", "up 2,1"}));

    Grid->DateTimeButtonDown(2, 1);
    // A click on another control closes the calendar without taking its day, so the cell keeps its
    // first value.
    ClickAt(Elsewhere->Widget(), QPoint(4, 4));
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_FALSE(GridHooksInstalled());
    // Two drops and two roll-ups: the toggle pair and the pair ended by the click elsewhere.
    EXPECT_EQ(Events.size(), 4u);
    EXPECT_EQ(CurrentText(), "2026/03/14");
}

// The focus going from the grid to another control of the form, by the
// program's doing, takes the calendar away with it.
TEST_F(DateTimeDropDown, LeavingTheGridForAnotherControlClosesTheCalendar) {
    // Form owns the edit. It gives the focus a second control to go to.
    auto* Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(440, 150, 120, 24);
    int GridExits = 0;
    // Counts exits, so the close can be checked to come with exactly one exit of the grid.
    Grid->OnExit = [&](TObject*) { ++GridExits; };
    // The grid takes the focus first, so moving it to the edit is a real exit from the grid.
    Grid->SetFocus();
    QApplication::processEvents();
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->DateTimeVisible());
    // The program moves the focus itself; no click or key is involved.
    Edit->SetFocus();
    QApplication::processEvents();
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_FALSE(Grid->GetDateTimeForm()->Visible());
    EXPECT_FALSE(GridHooksInstalled());
    EXPECT_EQ(Events, (std::vector<std::string>{"down 2,1", "up 2,1"}));
    EXPECT_EQ(GridExits, 1);
    EXPECT_TRUE(Edit->Focused());
    // Leaving the grid takes no day, so the cell keeps its stored value.
    EXPECT_EQ(CurrentText(), "2026/03/14");
}

TEST_F(DateTimeDropDown, DefinitionsOfOneClassShareTheInstance) {
    auto* Other = new TgxCalendarDateTimeDef(Form);
    Grid->GetCol(3)->SetButtonType(btDateTimeDropDown);
    Grid->GetCol(3)->SetDateTimeDef(Other);
    // Creates the working instance for the cell without showing a calendar.
    Grid->CheckCreateDateTime(2, 1);
    TgxDateTimeDefComponent* Instance = Grid->DateTimeInstance();
    // Column 3's definition is of the same class, so the existing instance is reused rather than
    // replaced.
    Grid->CheckCreateDateTime(3, 1);
    EXPECT_EQ(Grid->DateTimeInstance(), Instance);
    // A cell without any definition has none.
    Grid->CheckCreateDateTime(4, 1);
    // Column 4 has neither a definition nor a grid-wide one yet, so the instance is gone.
    EXPECT_EQ(Grid->DateTimeInstance(), nullptr);
    // The grid's own definition serves every cell left without one.
    Grid->SetDateTimeDef(Other);
    EXPECT_EQ(Grid->GiveCellDateTime(4, 1), Other);
    // A column's own definition still wins over the grid's.
    EXPECT_EQ(Grid->GiveCellDateTime(2, 1), Def);
    // Deleting Other clears every place that named it: both the grid's definition and column 3's.
    delete Other;
    EXPECT_EQ(Grid->DateTimeDef(), nullptr);
    // With column 3's definition and the grid's both cleared, nothing is left for column 3 to fall
    // back on.
    EXPECT_EQ(Grid->GiveCellDateTime(3, 1), nullptr);
}

TEST_F(DateTimeDropDown, ADefinitionOfAnotherClassReplacesTheInstance) {
    auto* Bare = new TBareDateTimeDef(Form);
    Grid->GetCol(3)->SetButtonType(btDateTimeDropDown);
    Grid->GetCol(3)->SetDateTimeDef(Bare);
    Grid->CheckCreateDateTime(2, 1);
    // Column 2 is set up first, so the instance is a copy of Def's class.
    EXPECT_EQ(Grid->DateTimeInstance()->ClassName(), "TgxCalendarDateTimeDef");
    GoTo(3, 1);
    // Without a control the drop-down is as wide as the column and 15 high.
    EXPECT_TRUE(Grid->DateTimeButtonDown(3, 1));
    // Opening column 3 replaces the instance with one of Bare's class.
    EXPECT_EQ(Grid->DateTimeInstance()->ClassName(), "TBareDateTimeDef");
    // Form here is the grid's drop-down window and shadows the fixture's Form for the rest of the
    // test.
    const TgxDropDownForm* Form = Grid->GetDateTimeForm();
    // ColWidths takes a display column, hence the translation from data column 3.
    EXPECT_EQ(Form->Width(), Grid->ColWidths(Grid->GetDisplayCol(3)));
    EXPECT_EQ(Form->Height(), 15);
    Grid->HideDateTime();
    EXPECT_FALSE(Grid->DateTimeVisible());
}

TEST_F(DateTimeDropDown, APickedValueIsWrittenInTheGridsFormat) {
    // Empty AM and PM strings and "h:nn:ss" make 9:05 come out as "9:05:00".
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
        // Each case sets the instance's display and value, then asks the grid for the text it
        // would write in cell 2,1.
        Instance->SetDateTime(C.Value);
        Variant Value;
        Grid->GetDateTimeValue(2, 1, Value);
        EXPECT_EQ(Value.AsString(), C.Text);
    }
    // With AM and PM the hours stay as the time format writes them.
    FormatSettings().TimeAMString = "AM";
    // The format has no AM/PM part. With AM set, the hours must still follow "hh".
    FormatSettings().LongTimeFormat = "hh:nn";
    Instance->SetDateTimeDisplay(dtTime);
    Instance->SetDateTime(Variant(TDateTime(Day + EncodeTime(9, 5, 0, 0))));
    Variant Value;
    // The handler gets the value by reference before the text is made. Adding 1/24 of a day moves
    // 9:05 to 10:05.
    Grid->OnDateTimeGetValue = [](TObject*, TgxDateTimeDefComponent*, int, int, Variant& V) {
        V = Variant(TDateTime(static_cast<double>(V.AsDateTime()) + 1.0 / 24));
    };
    Grid->GetDateTimeValue(2, 1, Value);
    // The handler's hour shows, written as "hh:nn" with no AM/PM text added.
    EXPECT_EQ(Value.AsString(), "10:05");
}

TEST_F(DateTimeDropDown, APopUpCalendarRunsModallyAndTakesThePick) {
    // The same column switches from a drop-down to a pop-up button.
    Grid->GetCol(2)->SetButtonType(btDateTimePopup);
    // The timer fires inside the pop-up's modal loop, which DateTimeButtonDown runs before
    // returning. So the checks and the click happen while the pop-up is up.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(Grid->GetDateTimeForm()->Visible());
        EXPECT_FALSE(Grid->GetDateTimeForm()->DropDown());
        ClickDay(2026, 3, 2);
    });
    // Returns only after the pop-up has ended with the click on the 2nd.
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
    // The column's definition keeps the default date display.
    EXPECT_EQ(Grid->DateTimeInstance()->GetDateTimeDisplay(), dtDate);
    Key(Qt::Key_Escape);

    auto* Own = new TgxCalendarDateTimeDef(Form);
    Own->SetDateTimeDisplay(dtDateTime);
    // The cell gets a definition of its own with a date-time display. It takes effect at the next
    // drop-down, not the one just closed.
    Grid->SetCellDateTimeDef(2, 1, Own);
    Grid->SetCellButtonType(2, 1, btDateTimeDropDown);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->DateTimeVisible());
    EXPECT_EQ(Grid->DateTimeInstance()->GetDateTimeDisplay(), dtDateTime);
    // A drop-down instance has no pop-up form.
    EXPECT_FALSE(Grid->DateTimeInstance()->GetPopupForm());
    Key(Qt::Key_Escape);

    // The pop-up runs modally: it is looked at, and a day picked, from inside.
    Grid->SetCellButtonType(2, 1, btDateTimePopup);
    bool Popup = false;
    QTimer::singleShot(0, [&] {
        // Read from inside the loop, while the pop-up form is still in place.
        Popup = Grid->DateTimeInstance()->GetPopupForm();
        EXPECT_FALSE(Grid->GetDateTimeForm()->DropDown());
        ClickDay(2026, 3, 2);
    });
    // Alt+Down opens the cell's pop-up too, and returns only when the click has ended it.
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(Popup);
    EXPECT_FALSE(Grid->DateTimeVisible());
}

// Date-time cells dropping down (or popping up) the calendar of the
// definition that applies to them, driven by the mouse on a shown grid.
namespace {

// Same behaviour as the calendar definition under a different class name, so the grid keeps a
// separate instance for it.
class OtherCalendarDef : public TgxCalendarDateTimeDef {
public:
    using TgxCalendarDateTimeDef::TgxCalendarDateTimeDef;
    AnsiString ClassName() const override { return "OtherCalendarDef"; }
};
const TPublished<OtherCalendarDef, TComponent> OtherCalendarDefClass("OtherCalendarDef",
                                                                     [](auto&) {});

// Built on the stub definition, with its own class name and no control (see
// WithoutAControlTheDropDownIsAsWideAsTheColumnAndFifteenHigh).
class NoControlDef : public StubDateTimeDef {
public:
    using StubDateTimeDef::StubDateTimeDef;
    AnsiString ClassName() const override { return "NoControlDef"; }
    // Assign does nothing, so copying this definition into the instance carries no settings.
    void Assign(TPersistent*) override {}
};
const TPublished<NoControlDef, TComponent> NoControlDefClass("NoControlDef", [](auto&) {});

class DateTimeCalendarCells : public DropDownFixture {
protected:
    void SetUp() override {
        DropDownFixture::SetUp();
        Def = new TgxCalendarDateTimeDef(Form);
        Grid->SetStoreData(true);
        // Records the first set-up of a cell. TheButtonOpensAndASecondPressClosesWithOneRollUp
        // shows it does not repeat on reopening the same cell.
        Grid->OnDateTimeInit = [this](TObject*, TgxDateTimeDefComponent*, int C, const Variant& R) {
            Calls.push_back("init " + AnsiString(std::to_string(C)) + "," + R.AsString());
        };
        Grid->OnDateTimeDropDown = [this](TObject*, TgxDateTimeDefComponent* I, int C,
                                          const Variant& R) {
            Calls.push_back("drop " + AnsiString(std::to_string(C)) + "," + R.AsString());
            // When DropValue is set, the handler overwrites the day the grid took from the cell.
            // So a value given here is where the calendar starts.
            if (DropValue) I->SetDateTime(*DropValue);
        };
        Grid->OnDateTimeRollUp = [this](TObject*, TgxDateTimeDefComponent*, int C,
                                        const Variant& R) {
            Calls.push_back("up " + AnsiString(std::to_string(C)) + "," + R.AsString());
        };
    }
    // Column DataCol drops down (pops up) a calendar of Definition.
    void DateColumn(int DataCol, TgxButtonType Type, TgxDateTimeDefComponent* Definition) {
        // Type decides drop-down or pop-up. Definition is the column's, and may be null.
        Grid->GetCol(DataCol)->SetButtonType(Type);
        Grid->GetCol(DataCol)->SetDateTimeDef(Definition);
    }
    // A click on the button at the right edge of a data cell.
    void ClickButton(int DataCol, int DataRow) {
        // Display column and row are needed by CellRect; data indexes are translated first.
        const TRect R = Grid->CellRect(Grid->GetDisplayCol(DataCol), Grid->GetDisplayRow(DataRow));
        // The click lands 4 pixels inside the cell's right edge, on the button, centred
        // vertically.
        ClickAt(Grid->Widget(), QPoint(R.Right - 4, (R.Top + R.Bottom) / 2));
        // Lets the press and its follow-up events run before the caller checks.
        QApplication::processEvents();
    }
    TgxDropDownForm* DropForm() { return Grid->GetDateTimeForm(); }

    TgxCalendarDateTimeDef* Def = nullptr;
    std::vector<AnsiString> Calls;
    // A null pointer means no handler value. A set one holds the day to start from.
    std::unique_ptr<Variant> DropValue;
};

TEST_F(DateTimeCalendarCells, TheButtonOpensAndASecondPressClosesWithOneRollUp) {
    DateColumn(2, btDateTimeDropDown, Def);
    GoTo(2, 2);
    ClickButton(2, 2);
    ASSERT_TRUE(Grid->DateTimeVisible());
    // While down, the grid reports the data cell the calendar belongs to.
    EXPECT_EQ(Grid->DateTimeDataCol(), 2);
    EXPECT_EQ(Grid->DateTimeDataRow(), 2);
    ClickButton(2, 2);
    EXPECT_FALSE(Grid->DateTimeVisible());
    // After the roll-up, both indexes read -1.
    EXPECT_EQ(Grid->DateTimeDataCol(), -1);
    EXPECT_EQ(Grid->DateTimeDataRow(), -1);
    EXPECT_EQ(Calls, (std::vector<AnsiString>{"init 2,2", "drop 2,2", "up 2,2"}));
    // Opened again on the same cell: no second initialisation.
    Calls.clear();
    // Open and close again on the same cell.
    ClickButton(2, 2);
    ClickButton(2, 2);
    // The cell is already set up, so only drop and roll-up are recorded.
    EXPECT_EQ(Calls, (std::vector<AnsiString>{"drop 2,2", "up 2,2"}));
}

TEST_F(DateTimeCalendarCells, TheCalendarStartsFromTheCellsValueUnlessAHandlerGivesOne) {
    DateColumn(2, btDateTimeDropDown, Def);
    const TDateTime Cell = EncodeDate(2024, 3, 15);
    Grid->SetCellValue(2, 2, Variant(Cell));
    GoTo(2, 2);
    ClickButton(2, 2);
    ASSERT_TRUE(Grid->DateTimeVisible());
    auto* Instance = dynamic_cast<TgxCalendarDateTimeDef*>(Grid->DateTimeInstance());
    ASSERT_NE(Instance, nullptr);
    EXPECT_NE(Instance, Def) << "the grid works on an instance of its own";
    // The instance takes its value from the cell, and its calendar shows that day.
    EXPECT_DOUBLE_EQ(Instance->GetDateTime().AsDouble(), double(Cell));
    EXPECT_DOUBLE_EQ(double(Instance->Calendar()->Date()), double(Cell));
    ClickButton(2, 2);
    // Set between the close and the reopen, so only the second opening gets the handler's day.
    DropValue = std::make_unique<Variant>(Variant(EncodeDate(2020, 1, 2)));
    ClickButton(2, 2);
    // The handler's 2 January 2020 replaces the cell's 15 March 2024.
    EXPECT_DOUBLE_EQ(Instance->GetDateTime().AsDouble(), double(EncodeDate(2020, 1, 2)));
}

TEST_F(DateTimeCalendarCells, PickingADayWritesItToTheCell) {
    DateColumn(2, btDateTimeDropDown, Def);
    Grid->SetCellValue(2, 2, Variant(EncodeDate(2024, 3, 15)));
    GoTo(2, 2);
    ClickButton(2, 2);
    auto* Instance = dynamic_cast<TgxCalendarDateTimeDef*>(Grid->DateTimeInstance());
    ASSERT_NE(Instance, nullptr);
    TgxMonthCalendar* Calendar = Instance->Calendar();
    const TRect Day = Calendar->DayRect(EncodeDate(2024, 3, 20));
    // The calendar shows March 2024 from the cell's value, so the 20th is on it.
    ClickAt(Calendar->Widget(), QPoint((Day.Left + Day.Right) / 2, (Day.Top + Day.Bottom) / 2));
    QApplication::processEvents();
    EXPECT_FALSE(Grid->DateTimeVisible());
    const Variant V = Grid->CurrentCell()->GetValue();
    ASSERT_FALSE(V.IsEmpty());
    // DateToStr uses the current short date format, the same one the grid writes the pick in.
    EXPECT_EQ(V.AsString(), DateToStr(EncodeDate(2024, 3, 20)));
}

TEST_F(DateTimeCalendarCells, WhichDefinitionACellUses) {
    auto* RowDef = new TgxCalendarDateTimeDef(Form);
    auto* ColDef = new TgxCalendarDateTimeDef(Form);
    auto* CellDef = new TgxCalendarDateTimeDef(Form);
    Grid->SetDateTimeDef(Def);
    Grid->GetCol(2)->SetDateTimeDef(ColDef);
    Grid->SetRowDateTimeDef(2, RowDef);
    // Row, column, cell and grid each get a distinct definition, so the result shows which level
    // won.
    Grid->SetCellDateTimeDef(2, 2, CellDef);
    struct Case {
        const char* Name;
        TgxButtonType CellType, RowType, ColType;
        TgxDrawOverlap Overlap;
        TgxDateTimeDefComponent* Expected;
    } Cases[] = {
        {"cell's own", btDateTimePopup, btNone, btNone, doDrawRowOnTop, CellDef},
        {"row on top", btNone, btDateTimeDropDown, btDateTimeDropDown, doDrawRowOnTop, RowDef},
        {"row not date-time", btNone, btCombo, btDateTimeDropDown, doDrawRowOnTop, ColDef},
        {"column on top", btNone, btDateTimeDropDown, btDateTimePopup, doDrawColOnTop, ColDef},
        {"column not date-time", btNone, btDateTimeDropDown, btNormal, doDrawColOnTop, RowDef},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The button types set per case decide the choice; the definitions stay put.
        Grid->SetCellButtonType(2, 2, C.CellType);
        Grid->SetRowButtonType(2, C.RowType);
        Grid->GetCol(2)->SetButtonType(C.ColType);
        Grid->SetDrawOverlap(C.Overlap);
        EXPECT_EQ(Grid->GiveCellDateTime(2, 2), C.Expected);
    }
    // Nothing below: the grid's own.
    Grid->SetCellButtonType(2, 2, btNone);
    Grid->GetCol(1)->SetButtonType(btDateTimeDropDown);
    // Column 1 has a date-time button but no definition at any level below, so the grid's Def
    // serves.
    EXPECT_EQ(Grid->GiveCellDateTime(1, 1), Def);
    // Column 0, row 0, column 5 and the row after the last give null; none falls back to the
    // grid's Def.
    for (const auto& [Col, Row] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{5, 1},
                                   std::pair{1, Grid->GetGridRowCount() + 1}})
        EXPECT_EQ(Grid->GiveCellDateTime(Col, Row), nullptr);
}

TEST_F(DateTimeCalendarCells, OneInstancePerDefinitionClass) {
    auto* Same = new TgxCalendarDateTimeDef(Form);
    auto* Other = new OtherCalendarDef(Form);
    DateColumn(1, btDateTimeDropDown, Def);
    DateColumn(2, btDateTimeDropDown, Same);
    DateColumn(3, btDateTimeDropDown, Other);
    GoTo(1, 1);
    // Def and Same share a class, so the instance made for column 1 is kept for column 2.
    ClickButton(1, 1);
    TgxDateTimeDefComponent* First = Grid->DateTimeInstance();
    ASSERT_NE(First, nullptr);
    Grid->HideDateTime();
    GoTo(2, 1);
    ClickButton(2, 1);
    EXPECT_EQ(Grid->DateTimeInstance(), First);
    Grid->HideDateTime();
    GoTo(3, 1);
    // Other's class differs, so the instance is replaced and the calendar still opens.
    ClickButton(3, 1);
    ASSERT_NE(Grid->DateTimeInstance(), nullptr);
    EXPECT_EQ(Grid->DateTimeInstance()->ClassName(), "OtherCalendarDef");
    EXPECT_TRUE(Grid->DateTimeVisible());
    Grid->HideDateTime();
}

TEST_F(DateTimeCalendarCells, ACellWithoutADefinitionShowsNothing) {
    Grid->GetCol(2)->SetButtonType(btDateTimeDropDown);
    GoTo(2, 2);
    ClickButton(2, 2);
    // A call to ShowDateTime by the program is refused too, and no event runs.
    Grid->ShowDateTime();
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_TRUE(Calls.empty());
}

TEST_F(DateTimeCalendarCells, WithoutAControlTheDropDownIsAsWideAsTheColumnAndFifteenHigh) {
    auto* Bare = new NoControlDef(Form);
    DateColumn(2, btDateTimeDropDown, Bare);
    // The width is set first, so the drop-down's 90 can be told apart from a default.
    Grid->SetColWidths(2, 90);
    GoTo(2, 2);
    Grid->ShowDateTime();
    ASSERT_TRUE(Grid->DateTimeVisible());
    EXPECT_FALSE(Grid->DateTimeControlAssigned());
    TgxDropDownForm* F = DropForm();
    // Client sizes: 90 is the column's width, and 15 the fixed height without a control.
    EXPECT_EQ(F->ClientWidth(), 90);
    EXPECT_EQ(F->ClientHeight(), 15);
    const TRect Cell = Grid->CellRect(2, 2);
    const TPoint BottomLeft = Grid->ClientToScreen(Point(Cell.Left, Cell.Bottom));
    // The drop-down starts at the cell's left edge and its bottom, in screen coordinates.
    EXPECT_EQ(F->Left(), BottomLeft.X);
    EXPECT_EQ(F->Top(), BottomLeft.Y);
}

TEST_F(DateTimeCalendarCells, ANarrowCalendarEndsAtTheCellsRightEdge) {
    DateColumn(2, btDateTimeDropDown, Def);
    Grid->SetColWidths(2, 300);
    GoTo(2, 2);
    ClickButton(2, 2);
    ASSERT_TRUE(Grid->DateTimeVisible());
    TgxDropDownForm* F = DropForm();
    const int Wide = Def->Calendar()->Width();
    // The calendar must be narrower than the 300-wide cell for the right alignment to show.
    ASSERT_LT(Wide, 300);
    const TRect Cell = Grid->CellRect(2, 2);
    const TPoint BottomLeft = Grid->ClientToScreen(Point(Cell.Left, Cell.Bottom));
    // Right-aligned to the cell: Left = cell left + 300 − form width, e.g. a form 220 wide starts
    // 80 in.
    EXPECT_EQ(F->Left(), BottomLeft.X + 300 - F->Width());
    EXPECT_EQ(F->Top(), BottomLeft.Y);
}

// The pop-up runs modally; the day is picked from inside its loop.
TEST_F(DateTimeCalendarCells, APopupTakesTheDayPickedInItsLoop) {
    DateColumn(2, btDateTimePopup, Def);
    Grid->SetCellValue(2, 2, Variant(EncodeDate(2024, 3, 15)));
    GoTo(2, 2);
    bool SawModal = false;
    // The handler runs before the pop-up's loop starts. The timer it sets fires inside that loop.
    Grid->OnDateTimeDropDown = [&](TObject*, TgxDateTimeDefComponent* I, int, const Variant&) {
        auto* Instance = static_cast<TgxCalendarDateTimeDef*>(I);
        // Instance is copied into the timer lambda, since the handler's argument is gone by then.
        // The references stay valid because ClickButton returns only after the loop.
        QTimer::singleShot(0, [&, Instance] {
            SawModal = DropForm()->Visible();
            TgxMonthCalendar* Calendar = Instance->Calendar();
            const TRect Day = Calendar->DayRect(EncodeDate(2024, 3, 21));
            ClickAt(Calendar->Widget(),
                    QPoint((Day.Left + Day.Right) / 2, (Day.Top + Day.Bottom) / 2));
        });
    };
    ClickButton(2, 2);
    // The pop-up was visible while the loop ran.
    EXPECT_TRUE(SawModal);
    EXPECT_FALSE(Grid->DateTimeVisible());
    // The pick ends the pop-up and leaves no cell attached.
    EXPECT_EQ(Grid->DateTimeDataCol(), -1);
    const Variant V = Grid->CurrentCell()->GetValue();
    ASSERT_FALSE(V.IsEmpty());
    EXPECT_EQ(V.AsString(), DateToStr(EncodeDate(2024, 3, 21)));
}


TEST_F(DateTimeCalendarCells, TheFormSwitchesBetweenDropDownAndPopup) {
    DateColumn(1, btDateTimePopup, Def);
    DateColumn(2, btDateTimeDropDown, Def);
    GoTo(1, 1);
    TBorderStyle PopupStyle = bsNone;
    bool PopupDropDown = true;
    Grid->OnDateTimeDropDown = [&](TObject*, TgxDateTimeDefComponent*, int, const Variant&) {
        QTimer::singleShot(0, [&] {
            // Read inside the pop-up's loop, while the window has its pop-up style.
            PopupStyle = DropForm()->BorderStyle();
            PopupDropDown = DropForm()->DropDown();
            TypeKey(DropForm()->Widget(), Qt::Key_Escape);
            // If Escape left the window up, hiding ends it so ClickButton can return.
            if (DropForm()->Visible()) Grid->HideDateTime();
        });
    };
    ClickButton(1, 1);
    // The pop-up is a tool window and not a drop-down.
    EXPECT_EQ(PopupStyle, bsToolWindow);
    EXPECT_FALSE(PopupDropDown);
    EXPECT_FALSE(Grid->DateTimeVisible());
    // Cleared, so the drop-down of column 2 stays open for the checks.
    Grid->OnDateTimeDropDown = nullptr;
    GoTo(2, 1);
    ClickButton(2, 1);
    ASSERT_TRUE(Grid->DateTimeVisible());
    EXPECT_EQ(DropForm()->BorderStyle(), bsNone);
    EXPECT_TRUE(DropForm()->DropDown());
    const TRect Cell = Grid->CellRect(2, 1);
    // The same form, switched back, is borderless and hangs under the cell.
    EXPECT_EQ(DropForm()->Top(), Grid->ClientToScreen(Point(Cell.Left, Cell.Bottom)).Y);
}

TEST_F(DateTimeCalendarCells, ShowingWhatIsShownAlreadyDoesNothing) {
    DateColumn(2, btDateTimeDropDown, Def);
    GoTo(2, 2);
    // The second show on a shown calendar does nothing.
    Grid->ShowDateTime();
    Grid->ShowDateTime();
    EXPECT_TRUE(Grid->DateTimeVisible());
    Grid->HideDateTime();
    // Hiding twice gives one roll-up only.
    Grid->HideDateTime();
    // One init, one drop and one roll-up across the two shows and two hides.
    EXPECT_EQ(Calls, (std::vector<AnsiString>{"init 2,2", "drop 2,2", "up 2,2"}));
}


// Each place that names a definition holds one reference through the
// grid's link; places that go give theirs back.
TEST_F(DateTimeCalendarCells, EveryPlaceHoldsOneReferenceAndGivesItBack) {
    TgxGridDateTimeLink* Link = Grid->DateTimeLink();
    Grid->SetDateTimeDef(Def);
    // Setting the same definition twice on the grid still holds one reference.
    Grid->SetDateTimeDef(Def);
    Grid->GetCol(1)->SetDateTimeDef(Def);
    Grid->GetCol(3)->SetDateTimeDef(Def);
    Grid->SetRowDateTimeDef(2, Def);
    Grid->SetCellDateTimeDef(2, 2, Def);
    // Five places: the grid, columns 1 and 3, row 2 and cell 2,2.
    EXPECT_EQ(Def->LinkCount(Link), 5);
    Grid->SetCellDateTimeDef(2, 2, nullptr);
    Grid->SetDateTimeDef(nullptr);
    // Clearing the cell's and the grid's definition gives their two references back.
    EXPECT_EQ(Def->LinkCount(Link), 3);
    // Deleting column 3 gives its reference back.
    Grid->DeleteCols(3, 3);
    EXPECT_EQ(Def->LinkCount(Link), 2);
    // Deleting row 2 gives its reference back.
    Grid->DeleteRows(2, 2);
    EXPECT_EQ(Def->LinkCount(Link), 1);
    // With no columns left, column 1's reference goes too.
    Grid->SetGridColCount(0);
    EXPECT_EQ(Def->LinkCount(Link), 0);
    // No entry of any link is left at the definition.
    EXPECT_EQ(Def->LinkEntries(), 0);
}

// The definition may go while its calendar is down: the grid works on an
// instance of its own, so the pick still lands.
TEST_F(DateTimeCalendarCells, ADefinitionDeletedWhileDownLeavesTheInstanceWorking) {
    DateColumn(2, btDateTimeDropDown, Def);
    Grid->SetCellValue(2, 2, Variant(EncodeDate(2024, 3, 15)));
    GoTo(2, 2);
    ClickButton(2, 2);
    ASSERT_TRUE(Grid->DateTimeVisible());
    // Deleted while the calendar is down. Def is nulled so nothing later in the test reaches it.
    delete Def;
    Def = nullptr;
    // The deletion cleared the column's definition.
    EXPECT_EQ(Grid->GetCol(2)->DateTimeDef(), nullptr);
    auto* Instance = dynamic_cast<TgxCalendarDateTimeDef*>(Grid->DateTimeInstance());
    ASSERT_NE(Instance, nullptr);
    TgxMonthCalendar* Calendar = Instance->Calendar();
    const TRect Day = Calendar->DayRect(EncodeDate(2024, 3, 22));
    ClickAt(Calendar->Widget(), QPoint((Day.Left + Day.Right) / 2, (Day.Top + Day.Bottom) / 2));
    QApplication::processEvents();
    EXPECT_FALSE(Grid->DateTimeVisible());
    // The pick lands in the current cell through the grid's own instance.
    EXPECT_EQ(Grid->CurrentCell()->GetValue().AsString(), DateToStr(EncodeDate(2024, 3, 22)));
    // A new definition of the class is copied in afresh.
    auto* Next = new TgxCalendarDateTimeDef(Form);
    // The new definition differs from the deleted one in its display, so a stale copy would show.
    Next->SetDateTimeDisplay(dtDateTime);
    DateColumn(2, btDateTimeDropDown, Next);
    GoTo(2, 3);
    // Row 3 is set up anew, from Next.
    ClickButton(2, 3);
    ASSERT_NE(Grid->DateTimeInstance(), nullptr);
    EXPECT_EQ(Grid->DateTimeInstance()->GetDateTimeDisplay(), dtDateTime);
}


// A definition made where a deleted one lived (the allocator reuses
// memory) is a new definition: the calendar takes its settings.
TEST_F(DateTimeCalendarCells, ADefinitionInTheMemoryOfADeletedOneIsCopiedAfresh) {
    // Both definitions are built in this one buffer, so the second one has exactly the first one's
    // address.
    alignas(TgxCalendarDateTimeDef) unsigned char Storage[sizeof(TgxCalendarDateTimeDef)];
    // No owner: the test runs the destructor itself.
    auto* First = new (Storage) TgxCalendarDateTimeDef(nullptr);
    First->SetDateTimeDisplay(dtTime);
    DateColumn(2, btDateTimeDropDown, First);
    GoTo(2, 2);
    ClickButton(2, 2);
    ASSERT_NE(Grid->DateTimeInstance(), nullptr);
    // The instance copies First's time display.
    ASSERT_EQ(Grid->DateTimeInstance()->GetDateTimeDisplay(), dtTime);
    Grid->HideDateTime();
    // The destructor runs without freeing the storage.
    First->~TgxCalendarDateTimeDef();
    // Same address, new object: the instance must not take it for First.
    auto* Second = new (Storage) TgxCalendarDateTimeDef(nullptr);
    Second->SetDateTimeDisplay(dtDate);
    DateColumn(2, btDateTimeDropDown, Second);
    GoTo(2, 3);
    ClickButton(2, 3);
    ASSERT_NE(Grid->DateTimeInstance(), nullptr);
    // The instance copied Second's date display, not the stale time display.
    EXPECT_EQ(Grid->DateTimeInstance()->GetDateTimeDisplay(), dtDate);
    Grid->HideDateTime();
    // The column lets go of Second before its destructor runs, so nothing still names the storage
    // when the test ends.
    Grid->GetCol(2)->SetDateTimeDef(nullptr);
    Second->~TgxCalendarDateTimeDef();
}


// A pop-up left without a pick, by Escape or by closing its window, leaves
// the cell as it was and rolls up once.
TEST_F(DateTimeCalendarCells, APopupLeftWithoutAPickChangesNothing) {
    DateColumn(2, btDateTimePopup, Def);
    Grid->SetCellValue(2, 2, Variant(EncodeDate(2024, 3, 15)));
    GoTo(2, 2);
    // The stored value as text, compared after each close.
    const AnsiString Before = Grid->CurrentCell()->GetValue().AsString();
    ASSERT_NE(Before, AnsiString());
    // Runs once ending the pop-up by Escape, once by closing its window.
    for (const bool ByClose : {false, true}) {
        SCOPED_TRACE(ByClose ? "closed" : "escape");
        Calls.clear();
        // Makes cell 2,2 current again before each pass.
        GoTo(2, 2);
        Grid->OnDateTimeDropDown = [&](TObject*, TgxDateTimeDefComponent* I, int, const Variant&) {
            auto* Instance = static_cast<TgxCalendarDateTimeDef*>(I);
            // The timer fires inside the pop-up's loop. ByClose is copied, Instance taken from the
            // handler.
            QTimer::singleShot(0, [&, Instance, ByClose] {
                if (ByClose)
                    DropForm()->Close();
                else
                    TypeKey(Instance->Calendar()->Widget(), Qt::Key_Escape);
            });
        };
        ClickButton(2, 2);
        EXPECT_FALSE(Grid->DateTimeVisible());
        EXPECT_FALSE(DropForm()->Visible());
        EXPECT_EQ(Grid->DateTimeDataCol(), -1);
        EXPECT_EQ(Grid->CurrentCell()->GetValue().AsString(), Before);
        // Exactly one roll-up per pass, whichever way the pop-up was left.
        EXPECT_EQ(std::count(Calls.begin(), Calls.end(), AnsiString("up 2,2")), 1);
    }
}

} // namespace

// A date-time cell's calendar on a shown grid: set up from each definition
// once, opened by the button in either mode, and its pop-up window left
// clean even when closing it fails.
namespace {

class DateTimeCalendarSetUp : public DropDownFixture {
protected:
    void SetUp() override {
        DropDownFixture::SetUp();
        Grid->SetStoreData(true);
        Grid->OnDateTimeInit = [this](TObject*, TgxDateTimeDefComponent* I, int C,
                                      const Variant& R) {
            // Records whether the instance already had a pop-up form when its cell was set up: "
            // popup" or " drop".
            Calls.push_back("init " + IntToStr(C) + "," + R.AsString() +
                            (I->GetPopupForm() ? " popup" : " drop"));
        };
        Grid->OnDateTimeRollUp = [this](TObject*, TgxDateTimeDefComponent*, int C,
                                        const Variant& R) {
            Calls.push_back("up " + IntToStr(C) + "," + R.AsString());
        };
    }
    void ClickButton(int DataCol, int DataRow) {
        // Same click as in DateTimeCalendarCells: on the button at the cell's right edge.
        const TRect R = Grid->CellRect(Grid->GetDisplayCol(DataCol), Grid->GetDisplayRow(DataRow));
        ClickAt(Grid->Widget(), QPoint(R.Right - 4, (R.Top + R.Bottom) / 2));
        QApplication::processEvents();
    }
    TgxCalendarDateTimeDef* Instance() {
        // dynamic_cast gives null if the instance is missing or of another class.
        return dynamic_cast<TgxCalendarDateTimeDef*>(Grid->DateTimeInstance());
    }
    std::vector<AnsiString> Calls;
};

// Each cell's definition is copied into the one instance when the cell is
// set up, and the instance learns whether it pops up.
TEST_F(DateTimeCalendarSetUp, EachCellSetsTheInstanceUpFromItsDefinitionAndMode) {
    auto* Times = new TgxCalendarDateTimeDef(Form);
    Times->SetDateTimeDisplay(dtTime);
    auto* Dates = new TgxCalendarDateTimeDef(Form);
    Grid->GetCol(1)->SetButtonType(btDateTimeDropDown);
    Grid->GetCol(1)->SetDateTimeDef(Times);
    Grid->GetCol(2)->SetButtonType(btDateTimePopup);
    Grid->GetCol(2)->SetDateTimeDef(Dates);
    Grid->SetCellValue(2, 1, Variant(EncodeDate(2024, 3, 15)));
    GoTo(1, 1);
    ClickButton(1, 1);
    ASSERT_TRUE(Grid->DateTimeVisible());
    // Column 1's definition shows times, and the instance takes that at set-up.
    EXPECT_EQ(Instance()->GetDateTimeDisplay(), dtTime);
    // Second press closes the drop-down.
    ClickButton(1, 1);
    // The pop-up of the next cell runs modally; Escape ends it.
    GoTo(2, 1);
    // The timer is set before the press, so it fires inside the pop-up's loop and ends it with
    // Escape.
    QTimer::singleShot(0, [this] { TypeKey(Instance()->Calendar()->Widget(), Qt::Key_Escape); });
    ClickButton(2, 1);
    // The instance was set up again from column 2's definition, with its date display.
    EXPECT_EQ(Instance()->GetDateTimeDisplay(), dtDate);
    EXPECT_FALSE(Grid->GetDateTimeForm()->Visible());
    EXPECT_EQ(Calls, (std::vector<AnsiString>{"init 1,1 drop", "up 1,1", "init 2,1 popup",
                                              "up 2,1"}));
    // Escape leaves the cell's value as it was.
    EXPECT_EQ(Grid->CurrentCell()->GetValue().AsString(), DateToStr(EncodeDate(2024, 3, 15)));
}

// A failure while the pop-up window closes still takes the picked day,
// clears the window's handlers and ends the opening: the next press opens
// the calendar again.
TEST_F(DateTimeCalendarSetUp, APopupWhoseClosingFailsStillEndsClean) {
    auto* Dates = new TgxCalendarDateTimeDef(Form);
    Grid->GetCol(2)->SetButtonType(btDateTimePopup);
    Grid->GetCol(2)->SetDateTimeDef(Dates);
    Grid->SetCellValue(2, 2, Variant(EncodeDate(2024, 3, 15)));
    GoTo(2, 2);
    int Failures = 0;
    bool Fail = true;
    // The close query is attached from the timer, inside the pop-up's loop.
    Grid->OnDateTimeDropDown = [&](TObject*, TgxDateTimeDefComponent*, int, const Variant&) {
        QTimer::singleShot(0, [&] {
            // The pop-up's own window, made after this event.
            Grid->GetDateTimeForm()->OnCloseQuery = [&](TObject*, bool&) {
                // Refuses only while Fail is set, so the second opening closes normally.
                if (!Fail) return;
                ++Failures;
                // The exception is thrown from the close query while the pick closes the window.
                throw Exception("closing refused");
            };
            TgxMonthCalendar* Calendar = Instance()->Calendar();
            const TRect Day = Calendar->DayRect(EncodeDate(2024, 3, 21));
            ClickAt(Calendar->Widget(),
                    QPoint((Day.Left + Day.Right) / 2, (Day.Top + Day.Bottom) / 2));
        });
    };
    ClickButton(2, 2);
    // Only one close was tried.
    EXPECT_EQ(Failures, 1);
    // The day picked before the failure is in the cell.
    EXPECT_EQ(Grid->CurrentCell()->GetValue().AsString(), DateToStr(EncodeDate(2024, 3, 21)));
    // The window's activate and close handlers are cleared despite the exception.
    EXPECT_FALSE(Grid->GetDateTimeForm()->OnActivate);
    EXPECT_FALSE(Grid->GetDateTimeForm()->OnClose);
    EXPECT_EQ(Grid->DateTimeDataCol(), -1);
    // The roll-up ran once.
    EXPECT_EQ(std::count(Calls.begin(), Calls.end(), AnsiString("up 2,2")), 1);
    // Opened again, it runs and closes as ever.
    Fail = false;
    Grid->OnDateTimeDropDown = [&](TObject*, TgxDateTimeDefComponent*, int, const Variant&) {
        QTimer::singleShot(0, [this] { TypeKey(Instance()->Calendar()->Widget(), Qt::Key_Escape); });
    };
    Calls.clear();
    ClickButton(2, 2);
    // No init on this pass: cell 2,2 was set up in the first opening.
    EXPECT_EQ(Calls, (std::vector<AnsiString>{"up 2,2"}));
    EXPECT_FALSE(Grid->GetDateTimeForm()->Visible());
}

// F4 on a current cell the view was scrolled away from brings the cell
// back and opens the calendar just under it.
TEST_F(DateTimeCalendarSetUp, TheKeyOpensTheCalendarOnlyUnderACellInView) {
    auto* Dates = new TgxCalendarDateTimeDef(Form);
    // Sixty rows leave room to scroll the current row out of view.
    Grid->SetGridRowCount(60);
    Grid->GetCol(2)->SetButtonType(btDateTimeDropDown);
    Grid->GetCol(2)->SetDateTimeDef(Dates);
    GoTo(2, 2);
    // Row 40 goes to the top, so row 2, the current one, is out of view.
    Grid->SetTopRow(Grid->GetDisplayRow(40));
    QApplication::processEvents();
    ASSERT_FALSE(Grid->CurrentCellInView());
    // F4 brings the current cell back into view before the calendar is placed.
    Key(Qt::Key_F4);
    ASSERT_TRUE(Grid->DateTimeVisible());
    EXPECT_TRUE(Grid->CurrentCellInView());
    // Col and Row are the current cell's display indexes, after the scroll.
    const TRect Cell = Grid->CellRect(Grid->Col(), Grid->Row());
    const TPoint Under = Grid->ClientToScreen(TPoint{Cell.Left, Cell.Bottom});
    EXPECT_EQ(Grid->GetDateTimeForm()->Top(), Under.Y);
}

// A picked day, written into the cell as text, is where the calendar
// starts when it opens again, whatever the cell's display.
TEST_F(DateTimeCalendarSetUp, APickedValueIsWhereTheCalendarStartsNextTime) {
    auto* Def = new TgxCalendarDateTimeDef(Form);
    Grid->GetCol(2)->SetButtonType(btDateTimeDropDown);
    Grid->GetCol(2)->SetDateTimeDef(Def);
    for (const TgxDateTimeDisplay Display : {dtDate, dtDateTime}) {
        SCOPED_TRACE(static_cast<int>(Display));
        Def->SetDateTimeDisplay(Display);
        // A half day is noon, so under dtDateTime the cell carries a time part.
        Grid->SetCellValue(2, 2, Variant(TDateTime(EncodeDate(2024, 3, 15) + 0.5)));
        // Moving to row 3 and back makes 2,2 current anew before each pass.
        GoTo(2, 3);
        GoTo(2, 2);
        ClickButton(2, 2);
        ASSERT_TRUE(Grid->DateTimeVisible());
        TgxMonthCalendar* Calendar = Instance()->Calendar();
        const TRect Day = Calendar->DayRect(EncodeDate(2024, 3, 21));
        ClickAt(Calendar->Widget(), QPoint((Day.Left + Day.Right) / 2, (Day.Top + Day.Bottom) / 2));
        QApplication::processEvents();
        ASSERT_FALSE(Grid->DateTimeVisible());
        // Kept only as text for the failure messages below.
        const AnsiString Written = Grid->CurrentCell()->GetValue().AsString();
        // The press reopens the calendar on the cell holding the written text.
        ClickButton(2, 2);
        ASSERT_TRUE(Grid->DateTimeVisible());
        const Variant Start = Instance()->GetDateTime();
        ASSERT_FALSE(Start.IsEmpty()) << Written.c_str();
        // The int casts drop the time of day, so a noon kept by dtDateTime still matches the 21st.
        EXPECT_EQ(static_cast<int>(Start.AsDateTime()), static_cast<int>(EncodeDate(2024, 3, 21)))
            << Written.c_str();
        EXPECT_EQ(Calendar->Date(), static_cast<double>(EncodeDate(2024, 3, 21)));
        // Closes the calendar before the next display is tried.
        ClickButton(2, 2);
    }
}

// A grid going away with its calendar down leaves no watch behind and no
// link at the definition, which outlives it.
TEST_F(DateTimeCalendarSetUp, AGridGoingAwayWithItsCalendarDownLeavesNothingBehind) {
    // No owner, so the definition outlives the form and the grid deleted below.
    auto* Def = new TgxCalendarDateTimeDef(nullptr);
    Grid->GetCol(2)->SetButtonType(btDateTimeDropDown);
    Grid->GetCol(2)->SetDateTimeDef(Def);
    GoTo(2, 2);
    ClickButton(2, 2);
    ASSERT_TRUE(Grid->DateTimeVisible());
    // The grid is registered for hooks while its calendar is down.
    ASSERT_TRUE(GridHooksRegistered(Grid));
    // Keeps the grid's address for the check after deletion.
    TgxBaseGrid* Gone = Grid;
    // Deleting the form takes the grid and its shown calendar with it.
    delete Form;
    Form = nullptr;
    // The fixture's pointers are nulled so they no longer name deleted objects.
    Grid = nullptr;
    // Lets any deferred clean-up run before the checks.
    QApplication::processEvents();
    EXPECT_FALSE(GridHooksRegistered(Gone));
    // No link entry is left at the definition from the deleted grid.
    EXPECT_EQ(Def->LinkEntries(), 0);
    // Deleted by hand, as it has no owner.
    delete Def;
}

} // namespace
