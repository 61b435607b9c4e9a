// A form with each standard control: which changes fire which events, when
// made in code and when made by the operator.
#include "GuiTestSupport.h"

#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/testing/DesktopInput.h"
#include "platform/rtl/DateTime.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

class ControlsForm : public ::testing::Test {
protected:
    void SetUp() override {
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 500, 400);
        Panel = new TPanel(Form);
        Panel->SetParent(Form);
        Panel->SetAlign(alClient);
        Edit = Make<TEdit>(10, 10);
        Memo = Make<TMemo>(10, 40);
        Combo = Make<TComboBox>(10, 140);
        Combo->Items()->Add("None");
        Combo->Items()->Add("SSL");
        Check = Make<TCheckBox>(10, 170);
        Check->SetCaption("Encrypt");
        Radio = Make<TRadioGroup>(200, 10);
        Radio->Items()->Add("Off");
        Radio->Items()->Add("SMTP");
        Picker = Make<TDateTimePicker>(200, 130);
        Picker->SetKind(dtkTime);
        Label = Make<TLabel>(200, 160);
        Label->SetCaption("On");
        Button = Make<TButton>(200, 190);
        Bar = Make<TScrollBar>(200, 230);

        Edit->OnChange = Log("Edit.OnChange");
        Memo->OnChange = Log("Memo.OnChange");
        Combo->OnChange = Log("Combo.OnChange");
        Check->OnClick = Log("Check.OnClick");
        Radio->OnClick = Log("Radio.OnClick");
        Picker->OnChange = Log("Picker.OnChange");
        Label->OnClick = Log("Label.OnClick");
        Button->OnClick = Log("Button.OnClick");
        Bar->OnChange = Log("Bar.OnChange");
        Form->Show();
        Events.clear();
    }

    void TearDown() override { delete Form; }

    template <class T> T* Make(int X, int Y) {
        auto* C = new T(Form);
        C->SetParent(Panel);
        C->SetLeft(X);
        C->SetTop(Y);
        return C;
    }

    TNotifyEvent Log(std::string Name) {
        return [this, Name](TObject*) { Events.push_back(Name); };
    }

public:
    TForm* Form = nullptr;
    TPanel* Panel = nullptr;
    TEdit* Edit = nullptr;
    TMemo* Memo = nullptr;
    TComboBox* Combo = nullptr;
    TCheckBox* Check = nullptr;
    TRadioGroup* Radio = nullptr;
    TDateTimePicker* Picker = nullptr;
    TLabel* Label = nullptr;
    TButton* Button = nullptr;
    TScrollBar* Bar = nullptr;
    std::vector<std::string> Events;
};

struct TCase {
    const char* Name;
    std::function<void(ControlsForm&)> Act;
    std::vector<std::string> Expected;
};

class CodeChanges : public ControlsForm, public ::testing::WithParamInterface<TCase> {};

TEST_P(CodeChanges, FireTheFrameworksEvents) {
    GetParam().Act(*this);
    EXPECT_EQ(Events, GetParam().Expected);
}

using V = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Gui, CodeChanges,
    ::testing::Values(
        TCase{"EditText", [](ControlsForm& F) { F.Edit->SetText("smtp.example.com"); },
              V{"Edit.OnChange"}},
        TCase{"EditSameText", [](ControlsForm& F) { F.Edit->SetText(""); }, V{}},
        TCase{"EditSelText", [](ControlsForm& F) { F.Edit->SetSelText("x"); }, V{"Edit.OnChange"}},
        TCase{"MemoAdd", [](ControlsForm& F) { F.Memo->Lines()->Add("line"); }, V{"Memo.OnChange"}},
        TCase{"ComboItemIndex", [](ControlsForm& F) { F.Combo->SetItemIndex(1); }, V{}},
        TCase{"CheckBoxChecked", [](ControlsForm& F) { F.Check->SetChecked(true); },
              V{"Check.OnClick"}},
        TCase{"CheckBoxUnchanged", [](ControlsForm& F) { F.Check->SetChecked(false); }, V{}},
        TCase{"RadioItemIndex", [](ControlsForm& F) { F.Radio->SetItemIndex(1); },
              V{"Radio.OnClick"}},
        TCase{"RadioSameIndex", [](ControlsForm& F) { F.Radio->SetItemIndex(-1); }, V{}},
        TCase{"PickerTime", [](ControlsForm& F) { F.Picker->SetTime(EncodeTime(6, 3, 0, 0)); },
              V{}},
        TCase{"ScrollBarPosition", [](ControlsForm& F) { F.Bar->SetPosition(40); },
              V{"Bar.OnChange"}}),
    [](const ::testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

// Characters of one to four UTF-8 bytes reach the edit whole, each typed
// as one key, each one change.
TEST_F(ControlsForm, TypedCharactersOfEveryLengthReachTheEditWhole) {
    TypeText(Edit->Widget(), QString::fromUtf8("a\u00e9\u20ac\U0001F600"));
    EXPECT_EQ(Edit->Text(), "a\u00e9\u20ac\U0001F600");
    EXPECT_EQ(Events, (V{"Edit.OnChange", "Edit.OnChange", "Edit.OnChange", "Edit.OnChange"}));
}

TEST_F(ControlsForm, OperatorChangesFireOnceEach) {
    TypeText(Edit->Widget(), "ab");
    EXPECT_EQ(Edit->Text(), "ab");

    Click(Check);
    Click(Button);
    Click(Label);
    auto* Second = Radio->Widget()->findChildren<QRadioButton*>().at(1);
    ClickAt(Second, QPoint(6, Second->height() / 2));

    Combo->SetStyle(csDropDownList);
    TypeKey(Combo->Widget(), Qt::Key_Down);

    QWidget* PickerWidget = Picker->Widget();
    TypeKey(PickerWidget, Qt::Key_Up);

    EXPECT_EQ(Events, (V{"Edit.OnChange", "Edit.OnChange", "Check.OnClick", "Button.OnClick",
                         "Label.OnClick", "Radio.OnClick", "Combo.OnChange", "Picker.OnChange"}));
    EXPECT_TRUE(Check->Checked());
    EXPECT_EQ(Radio->ItemIndex(), 1);
    EXPECT_EQ(Combo->ItemIndex(), 0);
}

// Text set on a combo box picks the entry it names: in an editable box the
// entry written exactly so, though an entry in another case comes first; in
// a list-only box the first entry equal without regard to case, in any
// alphabet, with ẞ as ß and an accent written apart as the same accent.
TEST_F(ControlsForm, ComboTextPicksTheEntryItNamesInEveryScript) {
    for (const char* Item : {"Άλφα", "ΆΛΦΑ", "Straße", "ⴀⴁ", "𐐨x", "cafe\u0301", "שלום"})
        Combo->Items()->Add(Item);
    const struct {
        TComboBoxStyle Style;
        const char* Text;
        int Index;
    } Cases[] = {
        {csDropDown, "ΆΛΦΑ", 3},       {csDropDown, "Άλφα", 2},     {csDropDown, "άλφα", -1},
        {csDropDown, "ssl", -1},       {csDropDown, "SSL", 1},      {csDropDownList, "άλφα", 2},
        {csDropDownList, "STRAẞE", 4}, {csDropDownList, "ႠႡ", 5},   {csDropDownList, "𐐀X", 6},
        {csDropDownList, "CAFÉ", 7},   {csDropDownList, "שלום", 8}, {csDropDownList, "𝐀", -1},
    };
    for (const auto& C : Cases) {
        Combo->SetStyle(C.Style);
        Combo->SetText(C.Text);
        EXPECT_EQ(Combo->ItemIndex(), C.Index) << C.Text << (C.Style == csDropDown ? "" : " list");
    }
}

TEST_F(ControlsForm, MemoLineZeroOfAnEmptyMemoIsWritable) {
    Memo->Lines()->Put(0, "Generated alerts: 0, Emailed alerts: 0");
    Memo->Lines()->Add("10:00 AM: Beacon mill on");
    Memo->Lines()->Put(0, "Generated alerts: 3, Emailed alerts: 1");
    ASSERT_EQ(Memo->Lines()->Count(), 2);
    EXPECT_EQ(Memo->Lines()->Strings(0), "Generated alerts: 3, Emailed alerts: 1");
    EXPECT_EQ(Memo->Lines()->Strings(1), "10:00 AM: Beacon mill on");
    EXPECT_THROW(Memo->Lines()->Put(5, "x"), EStringListError);
}

// Line edits change one line of the widget's text; checked against a plain
// list after every step, with the text ending with and without a final line
// break. The program's edits leave nothing to undo: a memo written to for
// months must not keep every line it ever held.
TEST_F(ControlsForm, MemoLineEditsMatchAPlainList) {
    struct Step {
        char Op; // 'p' put, 'i' insert, 'd' delete, 'a' add
        int Index;
        const char* Text;
    };
    const Step Steps[] = {
        {'a', 0, "one"},   {'a', 0, "two"}, {'a', 0, "three"}, {'p', 0, "first"},
        {'p', 2, "last"},  {'i', 1, "mid"}, {'i', 0, "top"},   {'i', 5, "end"},
        {'d', 5, ""},      {'d', 0, ""},    {'d', 2, ""},      {'p', 1, "two lines\nhere"},
        {'d', 3, ""},      {'d', 0, ""},    {'d', 0, ""},      {'d', 0, ""},
        {'a', 0, "again"},
    };
    for (const bool FinalBreak : {false, true}) {
        SCOPED_TRACE(FinalBreak ? "text ends with a line break" : "no final line break");
        Memo->SetText(FinalBreak ? "seed\n" : "seed");
        std::vector<std::string> Model{"seed"};
        int Changes = 0;
        Memo->OnChange = [&Changes](TObject*) { ++Changes; };
        for (const Step& S : Steps) {
            SCOPED_TRACE(std::string(1, S.Op) + " " + std::to_string(S.Index) + " " + S.Text);
            TStrings* Lines = Memo->Lines();
            switch (S.Op) {
            case 'p':
                Lines->Put(S.Index, S.Text);
                Model[static_cast<std::size_t>(S.Index)] = S.Text;
                break;
            case 'i':
                Lines->Insert(S.Index, S.Text);
                Model.insert(Model.begin() + S.Index, S.Text);
                break;
            case 'd':
                Lines->Delete(S.Index);
                Model.erase(Model.begin() + S.Index);
                break;
            default:
                Lines->Add(S.Text);
                Model.push_back(S.Text);
                break;
            }
            // A line written with a break in it is two lines from then on.
            std::vector<std::string> Expected;
            for (const std::string& Line : Model) {
                std::size_t Start = 0;
                for (std::size_t Break; (Break = Line.find('\n', Start)) != std::string::npos;
                     Start = Break + 1)
                    Expected.push_back(Line.substr(Start, Break - Start));
                Expected.push_back(Line.substr(Start));
            }
            Model = Expected;
            std::vector<std::string> Got;
            for (int I = 0; I < Lines->Count(); ++I)
                Got.push_back(Lines->Strings(I));
            ASSERT_EQ(Got, Model);
        }
        EXPECT_EQ(Changes, static_cast<int>(std::size(Steps)));
        EXPECT_FALSE(static_cast<QPlainTextEdit*>(Memo->Widget())->document()->isUndoAvailable());
        Memo->OnChange = nullptr;
    }
    EXPECT_THROW(Memo->Lines()->Delete(2), EStringListError);
    EXPECT_THROW(Memo->Lines()->Insert(3, "x"), EStringListError);
}

TEST_F(ControlsForm, EditSelectionCountsBytes) {
    Edit->SetText("d\xC3\xA9j\xC3\xA0 vu"); // "déjà vu": two 2-byte characters
    Edit->SetSelStart(1);
    Edit->SetSelLength(5);
    EXPECT_EQ(Edit->SelText(), "\xC3\xA9j\xC3\xA0");
    EXPECT_EQ(Edit->SelStart(), 1);
    EXPECT_EQ(Edit->SelLength(), 5);
    Edit->SetSelText("X");
    EXPECT_EQ(Edit->Text(), "dX vu");
}

TEST_F(ControlsForm, KeyPressHandlersChangeOrSwallowTheCharacter) {
    Edit->OnKeyPress = [](TObject*, char& Key) {
        if (Key == 'x')
            Key = 0;
        else if (Key >= 'a' && Key <= 'z')
            Key = static_cast<char>(Key - 'a' + 'A');
    };
    TypeText(Edit->Widget(), "axb");
    EXPECT_EQ(Edit->Text(), "AB");

    Word Seen = 0;
    Edit->OnKeyDown = [&](TObject*, Word& Key, TShiftState) {
        Seen = Key;
        Key = 0;
    };
    TypeKey(Edit->Widget(), Qt::Key_Z, "z");
    EXPECT_EQ(Seen, 'Z');
    EXPECT_EQ(Edit->Text(), "AB");
}

TEST_F(ControlsForm, EnterAndExitFollowTheFocus) {
    // Showing the form focused the first control in tab order.
    EXPECT_EQ(Form->ActiveControl(), Edit);
    Edit->OnEnter = Log("Edit.OnEnter");
    Edit->OnExit = Log("Edit.OnExit");
    Combo->OnEnter = Log("Combo.OnEnter");
    Combo->SetFocus();
    EXPECT_TRUE(Combo->Focused());
    EXPECT_EQ(Form->ActiveControl(), Combo);
    Edit->SetFocus();
    EXPECT_EQ(Events, (V{"Edit.OnExit", "Combo.OnEnter", "Edit.OnEnter"}));

    Edit->SetVisible(false);
    EXPECT_THROW(Edit->SetFocus(), EInvalidOperation);
}

// A held key reaches every control as one press: key-downs, the repeats
// flagged as repeats, and one key-up when it is let go. Held space toggles
// the check box once; held Up steps the picker at least once a key-down
// (Qt's own spinning takes over a held arrow).
TEST_F(ControlsForm, AHeldKeyIsRepeatedKeyDownsAndOneKeyUp) {
    struct Case {
        const char* Name;
        TWinControl* Control;
        int Key;
        QString Text;
        std::function<void()> Then;
    };
    const Case Cases[] = {
        {"edit", Edit, Qt::Key_Right, {}, [this] { EXPECT_EQ(Events, V{}); }},
        {"check box", Check, Qt::Key_Space, " ",
         [this] {
             EXPECT_EQ(Events, V{"Check.OnClick"});
             EXPECT_TRUE(Check->Checked());
         }},
        {"picker", Picker, Qt::Key_Up, {},
         [this] {
             EXPECT_GE(Events.size(), 4U);
             EXPECT_EQ(Events.back(), "Picker.OnChange");
         }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        V Keys;
        const TWndMethod Previous = C.Control->WindowProc;
        C.Control->WindowProc = [&Keys, &Previous](TMessage& M) {
            if (M.Msg == WM_KEYDOWN) Keys.push_back(M.LParam & KF_REPEAT ? "repeat" : "down");
            if (M.Msg == WM_KEYUP) Keys.push_back("up");
            Previous(M);
        };
        C.Control->SetFocus();
        Events.clear();
        HoldKey(C.Control->Widget(), C.Key, 3, C.Text);
        C.Control->WindowProc = Previous;
        EXPECT_EQ(Keys, (V{"down", "repeat", "repeat", "repeat", "up"}));
        C.Then();
    }
}

// The wheel tells each turn with the keys held and the screen point, then
// each whole notch turned so far (a fine wheel's small turns add up), unless
// the turn's handler took it.
TEST_F(ControlsForm, TheWheelTellsEachTurnThenEveryWholeNotch) {
    std::vector<std::string> Seen;
    bool TakeTurn = false;
    const QPoint At(5, 5);
    const TPoint Screen = Edit->ClientToScreen(Point(At.x(), At.y()));
    Edit->OnMouseWheel = [&](TObject* Sender, TShiftState Shift, int Delta, TPoint Pos,
                             bool& Handled) {
        EXPECT_EQ(Sender, Edit);
        EXPECT_EQ(Pos, Screen);
        Seen.push_back("turn " + std::to_string(Delta) + (Shift.Contains(ssCtrl) ? " ctrl" : ""));
        Handled = TakeTurn;
    };
    Edit->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint Pos, bool&) {
        EXPECT_EQ(Pos, Screen);
        Seen.push_back("down");
    };
    Edit->OnMouseWheelUp = [&](TObject*, TShiftState Shift, TPoint, bool&) {
        Seen.push_back(Shift.Contains(ssCtrl) ? "up ctrl" : "up");
    };
    struct Case {
        int Delta;
        Qt::KeyboardModifiers Mods;
        bool Take;
        std::vector<std::string> Seen;
    };
    const Case Cases[] = {
        {-120, Qt::NoModifier, false, {"turn -120", "down"}},
        {-60, Qt::NoModifier, false, {"turn -60"}},
        {-60, Qt::NoModifier, false, {"turn -60", "down"}},
        {240, Qt::ControlModifier, false, {"turn 240 ctrl", "up ctrl", "up ctrl"}},
        {120, Qt::NoModifier, true, {"turn 120"}},
    };
    for (const Case& C : Cases) {
        Seen.clear();
        TakeTurn = C.Take;
        testing_support::TurnWheel(Edit->Widget(), At, C.Delta, C.Mods);
        EXPECT_EQ(Seen, C.Seen);
    }
    Edit->OnMouseWheel = nullptr;
    Edit->OnMouseWheelDown = Edit->OnMouseWheelUp = nullptr;
}

// A turn the control under the mouse has no use for goes on to the control
// it sits on, as far as the form; a control that uses it (a combo box
// stepping, also over its edit part) keeps it.
TEST_F(ControlsForm, AWheelTurnAControlLeavesUnusedGoesToItsParent) {
    V Heard;
    bool PanelTakes = false;
    Button->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) {
        Heard.push_back("Button");
    };
    Panel->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& Handled) {
        Heard.push_back("Panel");
        Handled = PanelTakes;
    };
    Form->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) {
        Heard.push_back("Form");
    };
    Combo->SetItemIndex(0);
    QWidget* ComboEdit = static_cast<QComboBox*>(Combo->Widget())->lineEdit();
    ASSERT_NE(ComboEdit, nullptr);
    struct Case {
        const char* Name;
        QWidget* Over;
        bool PanelTakes;
        V Heard;
        int ComboItem;
    };
    const Case Cases[] = {
        {"a button", Button->Widget(), false, {"Button", "Panel", "Form"}, 0},
        {"a button, the panel taking it", Button->Widget(), true, {"Button", "Panel"}, 0},
        {"a combo box's edit part", ComboEdit, false, {}, 1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Heard.clear();
        PanelTakes = C.PanelTakes;
        testing_support::TurnWheel(C.Over, QPoint(3, 3), -120);
        EXPECT_EQ(Heard, C.Heard);
        EXPECT_EQ(Combo->ItemIndex(), C.ComboItem);
    }
}

// A combo box steps one entry a whole notch of the wheel, in either style:
// a fine wheel's small turns add up to a notch first, and a turn of two
// notches at once steps two entries, each step told once.
TEST_F(ControlsForm, AComboBoxStepsOneEntryAWholeNotchOfTheWheel) {
    for (const char* Item : {"TLS", "Four", "Five", "Six"})
        Combo->Items()->Add(Item);
    struct Case {
        const char* Name;
        std::vector<int> Turns;
        int From, Item;
    };
    const Case Cases[] = {
        {"eight turns of a fine wheel", std::vector<int>(8, -15), 0, 1},
        {"seven of them", std::vector<int>(7, -15), 0, 0},
        {"two notches at once", {-240}, 0, 2},
        {"a notch back, in quarters", std::vector<int>(4, 30), 1, 0},
    };
    for (TComboBoxStyle Style : {csDropDown, csDropDownList}) {
        for (const Case& C : Cases) {
            SCOPED_TRACE(std::string(C.Name) + (Style == csDropDown ? ", editable" : ", pick-only"));
            // A fresh combo box holds no part of an earlier turn.
            auto* Fresh = Make<TComboBox>(300, 300);
            Fresh->SetStyle(Style);
            Fresh->SetItems(Combo->Items());
            Fresh->SetItemIndex(C.From);
            Fresh->OnChange = Log("Fresh.OnChange");
            Events.clear();
            for (int Turn : C.Turns)
                testing_support::TurnWheel(Fresh->Widget(), QPoint(5, 5), Turn);
            EXPECT_EQ(Fresh->ItemIndex(), C.Item);
            EXPECT_EQ(Events.size(), static_cast<std::size_t>(std::abs(C.Item - C.From)));
            delete Fresh;
        }
    }
}

// A picker that showed times and is turned to show dates shows the dates
// it is given, not only the one it had while it showed times.
TEST_F(ControlsForm, APickerTurnedFromTimesToDatesShowsEveryDateGiven) {
    ASSERT_EQ(Picker->Kind(), dtkTime);
    Picker->SetKind(dtkDate);
    auto* Shown = static_cast<QDateTimeEdit*>(Picker->Widget());
    for (const QDate Day : {QDate(2024, 3, 15), QDate(1999, 12, 31), QDate(2031, 1, 2)}) {
        Picker->SetDate(EncodeDate(Day.year(), Day.month(), Day.day()));
        EXPECT_EQ(Shown->date(), Day);
    }
    EXPECT_EQ(Events, V{});
}

// A value the picker cannot show (no number, or a day before 1752-09-14 or
// after 9999-12-31) is refused with its value named, and the picker keeps the
// value it shows; the first and last days it can show are taken.
TEST_F(ControlsForm, APickerRefusesAValueItCannotShowAndKeepsItsOwn) {
    Picker->SetKind(dtkDate);
    const TDateTime Kept = EncodeDate(2024, 3, 15) + EncodeTime(6, 30, 0, 0);
    const double FirstDay = EncodeDate(1752, 9, 14);
    const double LastDay = EncodeDate(9999, 12, 31);
    struct Case {
        const char* Name;
        double Value;
        const char* Named; // in the message when refused, else nullptr
    };
    const Case Cases[] = {
        {"not a number", std::nan(""), "NAN"},
        {"infinite", HUGE_VAL, "INF"},
        {"far past the calendar", 1e12, "1000000000000"},
        {"the day after the last", LastDay + 1.25, "2958466.25"},
        {"the day before the first", FirstDay - 1, "-53798"},
        {"the first day", FirstDay, nullptr},
        {"the first day at noon", FirstDay - 0.5, nullptr},
        {"the last day", LastDay + 0.75, nullptr},
        {"before day zero", -1.5, nullptr},
    };
    auto* Shown = static_cast<QDateTimeEdit*>(Picker->Widget());
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Picker->SetDateTime(Kept);
        const QDateTime Before = Shown->dateTime();
        Events.clear();
        if (C.Named) {
            try {
                Picker->SetDateTime(TDateTime(C.Value));
                ADD_FAILURE() << "taken";
            } catch (const EDateTimeError& E) {
                EXPECT_NE(std::string(E.Message.c_str()).find(C.Named), std::string::npos)
                    << E.Message;
            }
            EXPECT_EQ(static_cast<double>(Picker->DateTime()), static_cast<double>(Kept));
            EXPECT_EQ(Shown->dateTime(), Before);
            EXPECT_THROW(Picker->SetDate(TDateTime(C.Value)), EDateTimeError);
            EXPECT_EQ(static_cast<double>(Picker->DateTime()), static_cast<double>(Kept));
        } else {
            Picker->SetDateTime(TDateTime(C.Value));
            EXPECT_EQ(static_cast<double>(Picker->DateTime()), C.Value);
            Word Y = 0, M = 0, D = 0;
            DecodeDate(TDateTime(C.Value), Y, M, D);
            EXPECT_EQ(Shown->date(), QDate(Y, M, D));
        }
        EXPECT_EQ(Events, V{});
    }
}

TEST_F(ControlsForm, CheckBoxCyclesThroughGrayedWhenAllowed) {
    Check->SetAllowGrayed(true);
    std::vector<TCheckBoxState> States;
    for (int I = 0; I < 3; ++I) {
        Click(Check);
        States.push_back(Check->State());
    }
    EXPECT_EQ(States, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
}

} // namespace

// A disabled control takes no mouse or key input, nor does one on a
// disabled panel: its handlers see nothing until it is enabled again.
TEST_F(ControlsForm, DisabledControlsTakeNoMouseOrKeys) {
    struct Case {
        const char* Name;
        std::vector<TControl*> Off;
    };
    const auto Watch = [this](TControl* C, const std::string& Name) {
        C->OnMouseDown = [this, Name](TObject*, TMouseButton, TShiftState, int, int) {
            Events.push_back(Name + ".OnMouseDown");
        };
        C->OnMouseUp = [this, Name](TObject*, TMouseButton, TShiftState, int, int) {
            Events.push_back(Name + ".OnMouseUp");
        };
    };
    Watch(Edit, "Edit");
    Watch(Label, "Label");
    Edit->OnKeyDown = [this](TObject*, Word&, TShiftState) { Events.push_back("Edit.OnKeyDown"); };
    for (const Case& C : {Case{"themselves", {Edit, Label}}, Case{"their panel", {Panel}}}) {
        SCOPED_TRACE(C.Name);
        for (TControl* Off : C.Off)
            Off->SetEnabled(false);
        Events.clear();
        ClickAt(Edit->Widget(), QPoint(3, 3));
        ClickAt(Label->Widget(), QPoint(2, 2));
        TypeKey(Edit->Widget(), Qt::Key_A, "a");
        EXPECT_EQ(Events, V{});
        for (TControl* Off : C.Off)
            Off->SetEnabled(true);
        Events.clear();
        ClickAt(Label->Widget(), QPoint(2, 2));
        EXPECT_EQ(Events, (V{"Label.OnMouseDown", "Label.OnClick", "Label.OnMouseUp"}));
    }
}

// A scroll bar with the focus steps the way its keys point, at the press
// and at each repeat of a held key, and stops at its ends.
TEST_F(ControlsForm, AScrollBarsHeldKeyStepsItsWayAndStopsAtTheEnd) {
    struct Case {
        const char* Name;
        TScrollBarKind Kind;
        int Key;
        int From;
        int Repeats;
        int To;
        int Changes;
    };
    const Case Cases[] = {
        {"Right", sbHorizontal, Qt::Key_Right, 0, 2, 3, 3},
        {"Right past the end", sbHorizontal, Qt::Key_Right, 0, 9, 5, 5},
        {"Left", sbHorizontal, Qt::Key_Left, 5, 1, 3, 2},
        {"Left past the start", sbHorizontal, Qt::Key_Left, 2, 6, 0, 2},
        {"Down", sbVertical, Qt::Key_Down, 1, 1, 3, 2},
        {"Up past the start", sbVertical, Qt::Key_Up, 4, 8, 0, 4},
        {"Page Down", sbVertical, Qt::Key_PageDown, 0, 1, 4, 2},
        {"End", sbHorizontal, Qt::Key_End, 1, 3, 5, 1},
        {"Home", sbHorizontal, Qt::Key_Home, 4, 3, 0, 1},
    };
    ShowActive(*Form);
    Bar->SetParams(0, 0, 5);
    Bar->SetLargeChange(2);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Bar->SetKind(C.Kind);
        Bar->SetPosition(C.From);
        Bar->SetFocus();
        ASSERT_TRUE(Bar->Focused());
        Events.clear();
        HoldKey(Bar->Widget(), C.Key, C.Repeats);
        EXPECT_EQ(Bar->Position(), C.To);
        EXPECT_EQ(Events, V(static_cast<std::size_t>(C.Changes), "Bar.OnChange"));
    }
}
