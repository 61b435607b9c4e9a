/*
 * Checks that a time-kind TCustomDateTimePicker snaps each change the operator makes to a quarter
 * hour, while values set from code stay as set. The first fixture drives the picker's
 * QDateTimeEdit directly, putting values into it, pressing its arrow buttons and sending it step
 * notifications. The second shows an active, focused form and sends real keys. Both count OnChange
 * calls to show that each operator change fires exactly one and code-set values fire none. The
 * held-arrow test quickens Qt's auto-repeat with a proxy style and pumps the event loop until
 * enough steps have been seen.
 */
#include "components/QuarterHourPicker.h"

#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"

#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProxyStyle>
#include <QStyleOptionSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include <cmath>
#include <memory>

namespace {

using components::TCustomDateTimePicker;

// Every case shares this date, so a step across midnight can be checked to keep the date rather
// than roll it.
const TDateTime Day = EncodeDate(2024, 3, 9);

TDateTime At(int Hour, int Min, int Sec = 0) {
    return Day + EncodeTime(Hour, Min, Sec, 0);
}

// Values are compared as text to the second, so leftover seconds show in a failure message as a
// readable time.
std::string Shown(TDateTime Value) {
    return FormatDateTime("yyyy/mm/dd hh:nn:ss", Value);
}

class QuarterHourPickerTest : public ::testing::Test {
protected:
    // The Qt application must exist before the first widget is built. Changes starts at zero
    // because each test gets a fresh fixture.
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Picker = new TCustomDateTimePicker(Form);
        Picker->SetParent(Form);
        Picker->SetKind(dtkTime);
        Picker->OnChange = [this](TObject*) { ++Changes; };
        Form->Show();
    }

    // The picker is created with Form as its owner, so deleting the form also releases the picker.
    void TearDown() override { delete Form; }

    // Relies on the picker's widget being a QDateTimeEdit.
    QDateTimeEdit* Edit() { return static_cast<QDateTimeEdit*>(Picker->Widget()); }

    // The operator puts a new time into the picker, by typing or by a step
    // of one field.
    void OperatorSets(int Hour, int Min, int Sec = 0) {
        // Setting the value on the Qt widget, unlike Picker->SetDateTime, goes through the
        // widget's change path, so the picker treats it as the operator's edit.
        Edit()->setDateTime(QDateTime(QDate(2024, 3, 9), QTime(Hour, Min, Sec)));
    }

    // The centre of the picker's up or down arrow button.
    QPoint ArrowButton(bool Up) {
        // The option is filled like the widget's own, so subControlRect returns the same button
        // rectangle that the style hit-tests against when the mouse is pressed.
        QStyleOptionSpinBox Option;
        Option.initFrom(Edit());
        Option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown |
                             QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
        Option.buttonSymbols = Edit()->buttonSymbols();
        Option.frame = Edit()->hasFrame();
        return Edit()
            ->style()
            ->subControlRect(QStyle::CC_SpinBox, &Option,
                             Up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, Edit())
            .center();
    }

    TForm* Form = nullptr;
    TCustomDateTimePicker* Picker = nullptr;
    int Changes = 0;
};

// Qt's own repeat of a held spin arrow, quickened so that a test sees several
// steps in a fraction of a second. No timer service of ours drives it.
class TQuickSpinRepeat : public QProxyStyle {
public:
    // Repeating starts after 30 ms and then steps every 15 ms.
    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Return) const override {
        if (Hint == SH_SpinBox_ClickAutoRepeatThreshold) return 30;
        if (Hint == SH_SpinBox_ClickAutoRepeatRate) return 15;
        return QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }
};

// Runs Qt's event loop until Done holds or TimeoutMs have passed.
bool RunQtUntil(const std::function<bool()>& Done, int TimeoutMs) {
    // A 5 ms timer checks Done and the deadline and quits the loop. Done is checked first so an
    // already true condition skips exec. The returned value is false only when the deadline ended
    // the wait.
    const QDeadlineTimer Deadline(TimeoutMs);
    QEventLoop Loop;
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, &Loop, [&] {
        if (Done() || Deadline.hasExpired()) Loop.quit();
    });
    Poll.start(5);
    if (!Done()) Loop.exec();
    return Done();
}

// From is set in code, To is what the operator puts in, and Want is the snapped result.
struct TChangeCase {
    const char* Name;
    int FromHour, FromMin;
    int ToHour, ToMin, ToSec;
    int WantHour, WantMin;
};

class QuarterHourPickerChange : public QuarterHourPickerTest,
                                public ::testing::WithParamInterface<TChangeCase> {};

// For example StepUp: 10:15 becomes 10:16, one minute up, so it counts as a step and goes to
// 10:30. StepDownFromTheHour: 10:00 becomes 10:59 because the minute wraps without the hour, and
// this is read as a step down to 9:45. TypedRoundsUp: 10:08 is nearer 10:15 than 10:00.
TEST_P(QuarterHourPickerChange, SnapsTheOperatorsChangeToAQuarterHour) {
    const TChangeCase& C = GetParam();
    Picker->SetDateTime(At(C.FromHour, C.FromMin));
    OperatorSets(C.ToHour, C.ToMin, C.ToSec);
    EXPECT_EQ(Shown(Picker->DateTime()), Shown(At(C.WantHour, C.WantMin)));
    EXPECT_EQ(Changes, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuarterHourPickerChange,
                         ::testing::Values(
                             // One-minute steps move a whole quarter hour, across the hour and
                             // around midnight on the same date (the minute field wraps alone).
                             TChangeCase{"StepUp", 10, 15, 10, 16, 0, 10, 30},
                             TChangeCase{"StepDown", 10, 15, 10, 14, 0, 10, 0},
                             TChangeCase{"StepUpIntoNextHour", 10, 45, 10, 46, 0, 11, 0},
                             TChangeCase{"StepDownFromTheHour", 10, 0, 10, 59, 0, 9, 45},
                             TChangeCase{"StepUpPastMidnight", 23, 45, 23, 46, 0, 0, 0},
                             TChangeCase{"StepDownPastMidnight", 0, 0, 0, 59, 0, 23, 45},
                             // Anything else is rounded to the nearest quarter hour.
                             TChangeCase{"TypedRoundsDown", 10, 15, 10, 7, 0, 10, 0},
                             TChangeCase{"TypedRoundsUp", 10, 15, 10, 8, 0, 10, 15},
                             TChangeCase{"TypedRoundsToMidnight", 10, 15, 23, 53, 0, 0, 0},
                             TChangeCase{"HourChangedKeepsQuarter", 10, 30, 14, 30, 0, 14, 30},
                             TChangeCase{"SecondsDropped", 10, 30, 10, 30, 59, 10, 30}),
                         [](const ::testing::TestParamInfo<TChangeCase>& Info) {
                             // The case's Name becomes the test name, so a failure names the case.
                             return std::string(Info.param.Name);
                         });

// Back is declared after Style, so it is destroyed first and puts the default style back before
// the proxy style it points at goes away.
TEST_F(QuarterHourPickerTest, AHeldArrowButtonKeepsSteppingAQuarterHourAtATime) {
    TQuickSpinRepeat Style;
    Edit()->setStyle(&Style);
    struct TStyleBack {
        QWidget* W;
        ~TStyleBack() { W->setStyle(nullptr); }
    } Back{Edit()};
    struct THold {
        bool Up;
        int FromHour, FromMin;
        std::vector<std::string> Steps;
    };
    std::vector<std::string> Seen;
    Picker->OnChange = [&](TObject*) {
        Seen.push_back(FormatDateTime("hh:nn", Picker->DateTime()));
    };
    for (const THold& H :
         {THold{true, 23, 15, {"23:30", "23:45", "00:00", "00:15", "00:30", "00:45"}},
          THold{false, 0, 30, {"00:15", "00:00", "23:45", "23:30", "23:15", "23:00"}}}) {
        Picker->SetDateTime(At(H.FromHour, H.FromMin));
        // With the minute section current, each arrow step moves minutes.
        Edit()->setCurrentSection(QDateTimeEdit::MinuteSection);
        Seen.clear();
        const QPoint Arrow = ArrowButton(H.Up);
        SendMouse(Edit(), QEvent::MouseButtonPress, Arrow);
        // The wait ends once as many changes as expected steps have arrived, or after 3 s.
        const bool Repeated = RunQtUntil([&] { return Seen.size() >= H.Steps.size(); }, 3000);
        SendMouse(Edit(), QEvent::MouseButtonRelease, Arrow);
        EXPECT_TRUE(Repeated) << (H.Up ? "up" : "down") << ": " << Seen.size() << " step(s)";
        // The repeat may step again before the release arrives, so only the first expected steps
        // are compared.
        Seen.resize(std::min(Seen.size(), H.Steps.size()));
        EXPECT_EQ(Seen, H.Steps) << (H.Up ? "up" : "down");
        // Six steps across midnight in either direction still leave the starting date.
        EXPECT_EQ(FormatDateTime("yyyy/mm/dd", Picker->DateTime()), "2024/03/09");
    }
    // The handler captures Seen by reference, so it is removed before Seen goes out of scope.
    Picker->OnChange = nullptr;
}

// The picker cuts a requested up-down delta to its sign, so a step of 10 becomes 1, -7 becomes -1,
// and 0 stays 0.
TEST_F(QuarterHourPickerTest, ArrowStepsAreLimitedToOne) {
    struct TStep {
        int Asked, Taken;
    };
    for (const TStep S : {TStep{10, 1}, TStep{-7, -1}, TStep{1, 1}, TStep{-1, -1}, TStep{0, 0}}) {
        NMUPDOWN Notify;
        Notify.hdr.hwndFrom = Picker;
        Notify.hdr.code = UDN_DELTAPOS;
        Notify.iDelta = S.Asked;
        Picker->Perform(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&Notify));
        EXPECT_EQ(Notify.iDelta, S.Taken) << "asked for " << S.Asked;
    }
    // Other notifications pass untouched.
    NMUPDOWN Other;
    Other.hdr.code = UDN_DELTAPOS + 1;
    Other.iDelta = 10;
    Picker->Perform(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&Other));
    EXPECT_EQ(Other.iDelta, 10);
}

// 8:07:30 set from code is kept unrounded and fires no change. The next operator step starts from
// the code-set 10:15.
TEST_F(QuarterHourPickerTest, ValueSetInCodeStaysAsSetAndIsWhereTheNextStepStarts) {
    Picker->SetDateTime(At(8, 7, 30));
    EXPECT_EQ(Shown(Picker->DateTime()), Shown(At(8, 7, 30)));
    EXPECT_EQ(Changes, 0);
    Picker->SetDateTime(At(10, 15));
    OperatorSets(10, 16);
    EXPECT_EQ(Shown(Picker->DateTime()), Shown(At(10, 30)));
}

} // namespace

// The quarter-hour picker stepped and typed into with real keys on a shown
// form: every value the operator leaves is on a quarter hour.
namespace components {
namespace {

// ShowActive and SetFocus are needed so that the sent keys reach the picker.
class QuarterHourPickerTyping : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 300, 100);
        Picker = new TCustomDateTimePicker(Form.get());
        Picker->SetParent(Form.get());
        Picker->SetKind(dtkTime);
        Picker->OnChange = [this](TObject*) { ++Changes; };
        ShowActive(*Form);
        Picker->SetFocus();
    }
    void Set(int H, int M) {
        Picker->SetDateTime(EncodeDate(2004, 5, 12) + EncodeTime(H, M, 0, 0));
    }
    // The caret into the minutes ("hh:|mm:ss").
    void ToMinutes() {
        TypeKey(Picker->Widget(), Qt::Key_Home);
        for (int I = 0; I < 3; ++I)
            TypeKey(Picker->Widget(), Qt::Key_Right);
    }
    // Gives the day offset from the base date, then hh:mm rounded to the nearest minute. A step
    // past midnight that kept its date shows "0 00:00"; a value on the next day would start with
    // "1".
    std::string Shown() const {
        const TDateTime V = Picker->DateTime();
        const double Day = std::floor(static_cast<double>(V));
        const int Minutes = static_cast<int>(std::lround((static_cast<double>(V) - Day) * 1440));
        char B[32];
        std::snprintf(B, sizeof B, "%d %02d:%02d", static_cast<int>(Day - EncodeDate(2004, 5, 12)),
                      Minutes / 60, Minutes % 60);
        return B;
    }

    std::unique_ptr<TForm> Form;
    TCustomDateTimePicker* Picker = nullptr;
    int Changes = 0;
};

// PageUp and PageDown step the minutes by more than one, but the picker still moves a single
// quarter hour.
TEST_F(QuarterHourPickerTyping, ArrowStepsMoveByQuarterHours) {
    struct Case {
        int H, M, Key;
        const char* Want;
    } Cases[] = {
        {10, 15, Qt::Key_Up, "0 10:30"},       {10, 15, Qt::Key_Down, "0 10:00"},
        {23, 45, Qt::Key_Up, "0 00:00"},       {0, 0, Qt::Key_Down, "0 23:45"},
        {10, 0, Qt::Key_PageUp, "0 10:15"}, // a step of ten minutes is one step
        {10, 30, Qt::Key_PageDown, "0 10:15"},
    };
    for (const Case& C : Cases) {
        Set(C.H, C.M);
        ToMinutes();
        Changes = 0;
        TypeKey(Picker->Widget(), C.Key);
        EXPECT_EQ(Shown(), C.Want) << C.H << ":" << C.M << " key " << std::hex << C.Key;
        EXPECT_EQ(Changes, 1);
    }
    // Steps in a row never skip a quarter, and past midnight keep the day.
    Set(23, 15);
    ToMinutes();
    Changes = 0;
    // Four steps up from 23:15 pass midnight and keep day 0.
    for (const char* Want : {"0 23:30", "0 23:45", "0 00:00", "0 00:15"}) {
        TypeKey(Picker->Widget(), Qt::Key_Up);
        EXPECT_EQ(Shown(), Want);
    }
    for (const char* Want : {"0 00:00", "0 23:45"}) {
        TypeKey(Picker->Widget(), Qt::Key_Down);
        EXPECT_EQ(Shown(), Want);
    }
    // Six changes in all: four up and two down, one each.
    EXPECT_EQ(Changes, 6);
    Set(9, 0);
    ToMinutes();
    for (const char* Want : {"0 09:15", "0 09:30", "0 09:45", "0 10:00", "0 10:15"}) {
        TypeKey(Picker->Widget(), Qt::Key_Up);
        EXPECT_EQ(Shown(), Want);
    }
    // Seconds set in code are dropped by the step.
    Picker->SetDateTime(EncodeDate(2004, 5, 12) + EncodeTime(10, 15, 40, 0));
    ToMinutes();
    TypeKey(Picker->Widget(), Qt::Key_Up);
    // The exact comparison shows the 40 seconds are gone: 10:15:40 steps to 10:30:00.
    EXPECT_EQ(Picker->DateTime(), EncodeDate(2004, 5, 12) + EncodeTime(10, 30, 0, 0));
}

// SetTime and then SetDate from code each set where the next step begins. After moving to the
// 13th, a step down from 10:30 gives "1 10:15".
TEST_F(QuarterHourPickerTyping, TimeSetInCodeIsWhereTheNextStepStarts) {
    Picker->SetDateTime(EncodeDate(2004, 5, 12) + EncodeTime(8, 0, 0, 0));
    Picker->SetTime(EncodeTime(10, 15, 0, 0));
    ToMinutes();
    TypeKey(Picker->Widget(), Qt::Key_Up);
    EXPECT_EQ(Shown(), "0 10:30");
    Picker->SetDate(EncodeDate(2004, 5, 13));
    ToMinutes();
    TypeKey(Picker->Widget(), Qt::Key_Down);
    EXPECT_EQ(Shown(), "1 10:15");
}

TEST_F(QuarterHourPickerTyping, StreamedPickerStepsFromItsStreamedTime) {
    // Time 0.5625 of a day is 13:30, so one step down must give 13:15 on the streamed date.
    TStringStream In("object F: TForm\n"
                     "  Left = 0\n  Top = 0\n  Width = 300\n  Height = 100\n"
                     "  object P: TCustomDateTimePicker\n"
                     "    Left = 10\n    Top = 10\n    Kind = dtkTime\n"
                     "    Date = 38119\n    Time = 0.5625\n"
                     "  end\n"
                     "end\n");
    TStringStream Binary("");
    // The text form is converted to binary and the stream rewound before the form reads it.
    ObjectTextToBinary(&In, &Binary);
    Binary.SetPosition(0);
    TForm Streamed(nullptr);
    ReadComponentRes(&Binary, &Streamed);
    auto* P = dynamic_cast<TCustomDateTimePicker*>(Streamed.FindComponent("P"));
    ASSERT_NE(P, nullptr);
    ShowActive(Streamed);
    P->SetFocus();
    TypeKey(P->Widget(), Qt::Key_Home);
    for (int I = 0; I < 3; ++I)
        TypeKey(P->Widget(), Qt::Key_Right);
    TypeKey(P->Widget(), Qt::Key_Down);
    EXPECT_EQ(P->DateTime(), EncodeDate(2004, 5, 12) + EncodeTime(13, 15, 0, 0));
}

// Typed minutes round to the nearest quarter: 07 goes to 10:00 and 08 to 10:15, while 22 stays
// 10:15 and 23 goes to 10:30. At 23, 53 rounds up to 00:00 on the same day.
TEST_F(QuarterHourPickerTyping, TypedMinutesAreRounded) {
    struct Case {
        int H;
        const char* Typed;
        const char* Want;
    } Cases[] = {
        {10, "07", "0 10:00"}, {10, "08", "0 10:15"}, {10, "22", "0 10:15"},
        {10, "23", "0 10:30"}, {23, "53", "0 00:00"},
    };
    for (const Case& C : Cases) {
        Set(C.H, 30);
        ToMinutes();
        // Select the minutes so the typed ones replace them.
        TypeKey(Picker->Widget(), Qt::Key_Right, {}, Qt::ShiftModifier);
        TypeKey(Picker->Widget(), Qt::Key_Right, {}, Qt::ShiftModifier);
        TypeText(Picker->Widget(), C.Typed);
        EXPECT_EQ(Shown(), C.Want) << C.H << ":" << C.Typed;
        // Counted in seconds, every result must be a whole multiple of 900, that is, a quarter
        // hour. The small tolerance allows for floating-point error.
        const double Seconds = (static_cast<double>(Picker->DateTime()) * 86400);
        EXPECT_NEAR(std::fmod(Seconds, 900.0), 0.0, 1e-3);
    }
}

} // namespace
} // namespace components
