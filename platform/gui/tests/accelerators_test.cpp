// Alt and the underlined letter of a caption reach that control from
// anywhere on the form: a button clicks, a check box toggles and takes the
// focus, a label focuses its control, a group box its first control, a
// radio group chooses the item. Nothing of it is typed into the edit that
// has the focus.
#include "GuiTestSupport.h"

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/testing/DesktopInput.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

using testing_support::PressAltKey;

namespace {

class Accelerators : public ::testing::Test {
protected:
    void SetUp() override {
        // Every control is created with Form as its owner, and TearDown deletes only Form.
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 640, 400);
        Edit = Place(new TEdit(Form), 10, 10);
        Second = Place(new TEdit(Form), 10, 40);
        // Each '&' marks the letter after it, and "&&Amp" doubles it, so that caption marks no
        // letter. Button i is placed at top 10 + 30 * i: the sixth, "&Off", sits at 160.
        for (const char* Caption :
             {"&Plain", "&\xCE\xA9mega", "&\xC3\xA9lan", "&&Amp", "&Urgent", "&Off"}) {
            // Buttons.size() is read before the push_back, so it is the index the new button will
            // have.
            auto* B = Place(new TButton(Form), 200, 10 + 30 * static_cast<int>(Buttons.size()));
            B->SetCaption(Caption);
            // Caption points at a string literal, which outlives the loop, so the handler can
            // still push it when a click arrives later.
            B->OnClick = [this, Caption](TObject*) { Clicked.push_back(Caption); };
            Buttons.push_back(B);
        }
        // back() is "&Off", which is why the Alt+O case expects no click.
        Buttons.back()->SetEnabled(false);
        Check = Place(new TCheckBox(Form), 10, 80);
        Check->SetCaption("&Check");
        Label = Place(new TLabel(Form), 10, 110);
        Label->SetCaption("&Name");
        // Alt+N therefore expects Second to have the focus, not the label.
        Label->SetFocusControl(Second);
        Group = Place(new TGroupBox(Form), 320, 10);
        Group->SetCaption("&Group");
        // Inner is parented to Group rather than passed through Place, which would make Form its
        // parent. Its bounds are relative to the group box.
        Inner = new TEdit(Form);
        Inner->SetParent(Group);
        Inner->SetBounds(10, 30, 100, 24);
        // Later in the form's order than the button of the same letter.
        Unit = Place(new TGroupBox(Form), 320, 240);
        Unit->SetCaption("&Unit");
        // InUnit is kept in no field. The Alt+U case expects "&Urgent" clicked and the focus left
        // on Edit, so this edit never takes it.
        auto* InUnit = new TEdit(Form);
        InUnit->SetParent(Unit);
        InUnit->SetBounds(10, 30, 100, 24);
        Radio = Place(new TRadioGroup(Form), 320, 130);
        // The items are indexed from zero, so Alt+B chooses index 1.
        Radio->Items()->Add("&Red");
        Radio->Items()->Add("&Blue");
        // Pending events are processed so the form is shown and active before the first key is
        // pressed.
        ShowActive(*Form);
        Application->ProcessMessages();
    }
    void TearDown() override { delete Form; }

    // Returns the same pointer typed as T, so callers keep the derived type. Only the position is
    // set; the size stays the control's own.
    template <class T> T* Place(T* Control, int Left, int Top) {
        Control->SetParent(Form);
        Control->SetLeft(Left);
        Control->SetTop(Top);
        return Control;
    }

    TForm* Form = nullptr;
    TEdit* Edit = nullptr;
    TEdit* Second = nullptr;
    TEdit* Inner = nullptr;
    std::vector<TButton*> Buttons;
    TCheckBox* Check = nullptr;
    TLabel* Label = nullptr;
    TGroupBox* Group = nullptr;
    TGroupBox* Unit = nullptr;
    TRadioGroup* Radio = nullptr;
    std::vector<std::string> Clicked;
};

} // namespace

TEST_F(Accelerators, AltAndACaptionsLetterActsOnThatControlAndTypesNothing) {
    // Key is the Qt key code and Text is the UTF-8 text the key event carries. Item is the radio
    // group's expected ItemIndex, with -1 meaning none.
    struct Case {
        const char* What;
        int Key;
        const char* Text;
        const char* Click;         // the caption of the button clicked, else nullptr
        TWinControl* Focus;        // where the focus is afterwards
        bool Checked;
        int Item;
    };
    const Case Cases[] = {
        {"a button", Qt::Key_P, "p", "&Plain", Edit, false, -1},
        {"a Greek letter, either case", 0x3A9, "\xCF\x89", "&\xCE\xA9mega", Edit, false, -1},
        {"a Latin letter beyond ASCII", Qt::Key_Eacute, "\xC3\x89", "&\xC3\xA9lan", Edit, false,
         -1},
        {"a doubled '&' marks none", Qt::Key_A, "a", nullptr, Edit, false, -1},
        {"a disabled button", Qt::Key_O, "o", nullptr, Edit, false, -1},
        {"a check box", Qt::Key_C, "c", nullptr, Check, true, -1},
        {"a label's control", Qt::Key_N, "n", nullptr, Second, false, -1},
        {"a group box's first control", Qt::Key_G, "g", nullptr, Inner, false, -1},
        {"the first of two controls of one letter", Qt::Key_U, "u", "&Urgent", Edit, false, -1},
        {"a radio group's item", Qt::Key_B, "b", nullptr, Radio, false, 1},
        {"no caption's letter", Qt::Key_Z, "z", nullptr, Edit, false, -1},
    };
    // Every case first resets the check box, radio group, click log, edit text and focus, so no
    // case depends on the ones before it.
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        Check->SetChecked(false);
        Radio->SetItemIndex(-1);
        Clicked.clear();
        Edit->SetText("");
        Edit->SetFocus();
        // Text is handed to the key event so that an unhandled key would type it. The check on
        // Edit->Text() then shows whether anything was typed.
        PressAltKey(Edit->Widget(), C.Key, QString::fromUtf8(C.Text));
        // Exactly one click of the expected caption, or none at all.
        EXPECT_EQ(Clicked, C.Click ? std::vector<std::string>{C.Click} : std::vector<std::string>{});
        EXPECT_TRUE(C.Focus->Focused());
        EXPECT_EQ(Check->Checked(), C.Checked);
        EXPECT_EQ(Radio->ItemIndex(), C.Item);
        EXPECT_EQ(Edit->Text(), "");
    }
}

// A menu bar's letters take the same way: offered after the controls of
// the form, in either case, and a letter no one takes types nothing.
TEST_F(Accelerators, AltAndAMenuBarLetterOpensThatMenuAfterTheControlsOfTheForm) {
    // The menu and every item are created with Form as owner, so TearDown deletes them with the
    // form.
    auto* Menu = new TMainMenu(Form);
    std::vector<std::string> Chosen;
    auto AddTop = [&](const char* Caption, bool WithItem) {
        auto* Top = new TMenuItem(Form);
        Top->SetCaption(Caption);
        Top->OnClick = [&Chosen, Caption](TObject*) { Chosen.push_back(Caption); };
        // Without a submenu, a top item cannot open. Alt+H then clicks "&Help", which records it
        // in Chosen, rather than showing a menu.
        if (WithItem) {
            auto* Sub = new TMenuItem(Form);
            Sub->SetCaption("&Item");
            Top->Add(Sub);
        }
        Menu->Items()->Add(Top);
        return Top;
    };
    AddTop("&File", true);
    AddTop("&\xCE\xA3\xCF\x8D\xCE\xBD\xCE\xBF\xCE\xBB\xCE\xBF", true);
    // "&Print" shares P with the "&Plain" button. The case expects the button clicked and no menu
    // shown, because the form's controls are offered the letter first.
    AddTop("&Print", true);
    AddTop("&Help", false);
    // This disabled item has the same letter as the disabled "&Off" button, so Alt+O expects
    // neither a menu, a choice nor a click.
    AddTop("&Off menu", true)->SetEnabled(false);
    Form->SetMenu(Menu);
    Application->ProcessMessages();
    // The ASSERT confirms one action per AddTop call, in call order. So index 0 is "&File" and
    // index 1 is the second caption added.
    auto* Bar = static_cast<QMenuBar*>(Menu->MenuBarWidget());
    ASSERT_EQ(Bar->actions().size(), 5);

    struct Case {
        const char* What;
        int Key;
        const char* Text;
        Qt::KeyboardModifiers Held;
        // An index into Bar->actions(), as ordered by the AddTop calls.
        int Opened;          // the menu shown, else -1
        const char* Chosen;  // the top item clicked, else nullptr
        const char* Click;   // the button clicked, else nullptr
    };
    const Case Cases[] = {
        {"a menu's letter", Qt::Key_F, "f", Qt::NoModifier, 0, nullptr, nullptr},
        {"with Shift held", Qt::Key_F, "F", Qt::ShiftModifier, 0, nullptr, nullptr},
        {"a Greek letter", 0x3A3, "\xCF\x83", Qt::NoModifier, 1, nullptr, nullptr},
        {"a control's letter first", Qt::Key_P, "p", Qt::NoModifier, -1, nullptr, "&Plain"},
        {"an item without a menu", Qt::Key_H, "h", Qt::NoModifier, -1, "&Help", nullptr},
        {"a disabled menu", Qt::Key_O, "o", Qt::NoModifier, -1, nullptr, nullptr},
        {"no one's letter", Qt::Key_Z, "z", Qt::NoModifier, -1, nullptr, nullptr},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        Clicked.clear();
        Chosen.clear();
        Edit->SetText("");
        Edit->SetFocus();
        PressAltKey(Edit->Widget(), C.Key, QString::fromUtf8(C.Text), C.Held);
        // A menu must be visible exactly when its index equals Opened. For "&Help", menu() is
        // null, so the check only passes if Opened is not its index. Every menu is hidden so the
        // next case starts with none shown.
        for (int I = 0; I < Bar->actions().size(); ++I) {
            QMenu* Shown = Bar->actions().at(I)->menu();
            EXPECT_EQ(Shown && Shown->isVisible(), I == C.Opened) << "menu " << I;
            if (Shown) Shown->hide();
        }
        EXPECT_EQ(Chosen, C.Chosen ? std::vector<std::string>{C.Chosen} : std::vector<std::string>{});
        EXPECT_EQ(Clicked, C.Click ? std::vector<std::string>{C.Click} : std::vector<std::string>{});
        EXPECT_EQ(Edit->Text(), "");
        // Clears the bar's active action so no top item stays highlighted into the next case.
        Bar->setActiveAction(nullptr);
        Application->ProcessMessages();
    }
}
