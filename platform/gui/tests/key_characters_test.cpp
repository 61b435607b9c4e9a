// Every character a keyboard types reaches an edit as a character, and the
// key it is typed with never reads as a navigation or command key.
#include "GuiTestSupport.h"

#include "platform/gui/CustomControl.h"
#include "platform/gui/Mask.h"
#include "platform/gui/StdCtrls.h"

#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The keys a character may be typed with: letters, digits, the space bar
// and the punctuation keys. Page, arrow, Delete, Insert, F-keys are not.
bool CharacterKeyCode(Word Key) {
    return (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z') || Key == VK_SPACE ||
           (Key >= VK_OEM_1 && Key <= VK_OEM_3) || (Key >= VK_OEM_4 && Key <= VK_OEM_7);
}

// Every printable ASCII character, then a few beyond it.
QString AllCharacters() {
    QString S;
    for (char16_t C = 0x20; C < 0x7F; ++C)
        S += QChar(C);
    return S + QString::fromUtf8("\xC3\xA9\xC3\x9F\xE2\x82\xAC\xD0\xB6"); // é ß € ж
}

// A self-drawn control that keeps what is typed into it, and asks for
// characters (WM_GETDLGCODE) while WantChars is on.
class TCharacterTaker : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    bool WantChars = true;
    std::string Typed;

    void Dispatch(TMessage& Message) override {
        if (Message.Msg == WM_GETDLGCODE) {
            Message.Result = WantChars ? DLGC_WANTCHARS : 0;
            return;
        }
        TCustomControl::Dispatch(Message);
    }

protected:
    void KeyPress(char& Key) override { Typed += Key; }
};

class KeyCharacters : public ::testing::Test {
protected:
    void SetUp() override {
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 500, 200);
        Edit = new TEdit(Form);
        Edit->SetParent(Form);
        Edit->SetBounds(10, 10, 400, 24);
        Masked = new TMaskEdit(Form);
        Masked->SetParent(Form);
        Masked->SetBounds(10, 50, 400, 24);
        ShowActive(*Form);
    }
    void TearDown() override { delete Form; }

    // Types the text key by key, each with the key Qt gives it (the
    // character's code, upper-cased for a letter); records the keys the
    // control's OnKeyDown saw.
    std::vector<Word> TypeInto(TCustomEdit* Target, const QString& Text) {
        std::vector<Word> Seen;
        Target->OnKeyDown = [&Seen](TObject*, Word& Key, TShiftState) { Seen.push_back(Key); };
        Target->SetFocus();
        for (QChar C : Text)
            TypeKey(Target->Widget(), C.toUpper().unicode(), QString(C));
        Target->OnKeyDown = nullptr;
        return Seen;
    }

    TForm* Form = nullptr;
    TEdit* Edit = nullptr;
    TMaskEdit* Masked = nullptr;
};

} // namespace

TEST_F(KeyCharacters, EveryCharacterIsTypedIntoAnEditAndAMaskedEdit) {
    const QString All = AllCharacters();
    // The masked edit shows its blank character ('_') for a free place
    // and holds Latin-1 letters at most.
    QString ForMask = All;
    ForMask.remove(QChar('_'));
    ForMask.truncate(ForMask.size() - 2);
    // One mask place per character of the text.
    Masked->SetEditMask(AnsiString(static_cast<std::size_t>(ForMask.toUcs4().size()), 'c') +
                        ";1;_");

    struct Case {
        const char* What;
        TCustomEdit* Target;
        QString Text;
    };
    for (const Case& C : {Case{"edit", Edit, All}, Case{"masked edit", Masked, ForMask}}) {
        const std::vector<Word> Seen = TypeInto(C.Target, C.Text);
        EXPECT_EQ(C.Target->Text(), C.Text.toUtf8().toStdString()) << C.What;
        // One key per ASCII character, none a navigation or command key;
        // the others come as characters only.
        std::size_t Ascii = 0;
        for (QChar Ch : C.Text)
            if (Ch.unicode() < 0x7F) ++Ascii;
        EXPECT_EQ(Seen.size(), Ascii) << C.What;
        for (std::size_t I = 0; I < Seen.size() && I < Ascii; ++I)
            EXPECT_TRUE(CharacterKeyCode(Seen[I]))
                << C.What << ": '" << C.Text.at(static_cast<int>(I)).toLatin1()
                << "' came as key 0x" << std::hex << Seen[I];
    }
}

// A program that types into an edit with WM_CHAR sends a character of
// several bytes one byte a message, as the keyboard does: the edit takes it
// whole once its last byte is in, and a stray byte types nothing.
TEST_F(KeyCharacters, CharactersSentByteByByteAreTypedWhole) {
    struct Case {
        std::vector<unsigned char> Bytes;
        const char* Text;
    };
    const Case Cases[] = {
        {{0xC3, 0xA9}, "\xC3\xA9"},
        {{0xE2, 0x82, 0xAC}, "\xE2\x82\xAC"},
        {{0xF0, 0x9F, 0x98, 0x80}, "\xF0\x9F\x98\x80"},
        {{'a', 0xA9, 'b'}, "ab"},         // a trail byte with no lead
        {{0xC3, 'x'}, "x"},               // a lead byte cut short
        {{0xE2, 0x82, 8}, ""},            // backspace drops the unfinished one
    };
    for (const Case& C : Cases) {
        Edit->SetText("");
        for (unsigned char B : C.Bytes)
            Edit->Perform(WM_CHAR, B);
        EXPECT_EQ(Edit->Text(), C.Text);
    }
}

TEST_F(KeyCharacters, ShiftedMarksNameTheirKeyAndKeypadKeysKeepTheirOwn) {
    struct Case {
        int QtKey;
        const char* Text;
        Qt::KeyboardModifiers Mods;
        Word Key;
    };
    const Case Cases[] = {
        {Qt::Key_Exclam, "!", Qt::ShiftModifier, '1'},
        {Qt::Key_ParenLeft, "(", Qt::ShiftModifier, '9'},
        {Qt::Key_QuoteDbl, "\"", Qt::ShiftModifier, VK_OEM_7},
        {Qt::Key_Period, ".", Qt::NoModifier, VK_OEM_PERIOD},
        {Qt::Key_Period, ".", Qt::KeypadModifier, VK_DECIMAL},
        {Qt::Key_Plus, "+", Qt::KeypadModifier, VK_ADD},
        {Qt::Key_Left, "", Qt::NoModifier, VK_LEFT},
        {Qt::Key_PageDown, "", Qt::NoModifier, VK_NEXT},
        {Qt::Key_Delete, "", Qt::NoModifier, VK_DELETE},
    };
    Edit->SetFocus();
    for (const Case& C : Cases) {
        Word Seen = 0;
        Edit->OnKeyDown = [&Seen](TObject*, Word& Key, TShiftState) { Seen = Key; };
        TypeKey(Edit->Widget(), C.QtKey, QString::fromUtf8(C.Text), C.Mods);
        EXPECT_EQ(Seen, C.Key) << "Qt key 0x" << std::hex << C.QtKey;
    }
}

namespace {

// A control that takes every accelerator offered to it and notes it.
class TAcceleratorProbe : public TEdit {
public:
    using TEdit::TEdit;
    std::vector<std::string> Offered;
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == CM_DIALOGCHAR) {
            Offered.push_back(WParamToChar(Message.WParam));
            Message.Result = 1;
            return;
        }
        TEdit::Dispatch(Message);
    }
};

} // namespace

// Alt and a character of two, three or four bytes is offered to the form's
// controls as one accelerator of the whole character; Alt and a letter key
// as before, by its key.
TEST_F(KeyCharacters, AltAndACharacterIsOfferedWholeAsAnAccelerator) {
    auto* Probe = new TAcceleratorProbe(Form);
    Probe->SetParent(Form);
    Probe->SetBounds(10, 90, 100, 24);
    Edit->SetFocus();
    struct Case {
        int QtKey;
        const char* Text;
        const char* Offered;
    };
    const Case Cases[] = {
        {Qt::Key_N, "n", "N"},
        {0, "\xC3\xA9", "\xC3\xA9"},
        {0, "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {0, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& C : Cases) {
        Probe->Offered.clear();
        TypeKey(Edit->Widget(), C.QtKey, QString::fromUtf8(C.Text), Qt::AltModifier);
        EXPECT_EQ(Probe->Offered, std::vector<std::string>{C.Offered}) << C.Text;
    }
    EXPECT_EQ(Edit->Text(), "");
    // The packing keeps an ASCII character its own code.
    EXPECT_EQ(CharToWParam("n"), WPARAM{'n'});
    EXPECT_EQ(WParamToChar(CharToWParam("\xF0\x9F\x98\x80")), "\xF0\x9F\x98\x80");
}

// Text from an input method (a dead key and its letter, a compose sequence,
// an emoji picker) is typed: a self-drawn control that asks for characters
// takes it one WM_CHAR a byte, one that asks for none is sent none, and an
// edit's key handlers see it as they see typed keys.
TEST_F(KeyCharacters, InputMethodTextIsTypedIntoTheControlsThatTakeCharacters) {
    const QString Text = QString::fromUtf8("\xC3\xAA\xF0\x9F\x98\x80"); // ê face
    auto* Taker = new TCharacterTaker(Form);
    Taker->SetParent(Form);
    Taker->SetBounds(10, 90, 100, 24);
    EXPECT_TRUE(CommitText(Taker->Widget(), Text));
    EXPECT_EQ(Taker->Typed, "\xC3\xAA\xF0\x9F\x98\x80");
    Taker->WantChars = false;
    EXPECT_FALSE(CommitText(Taker->Widget(), Text));

    Edit->SetFocus();
    EXPECT_TRUE(CommitText(Edit->Widget(), Text, "e"));
    EXPECT_EQ(Edit->Text(), "\xC3\xAA\xF0\x9F\x98\x80");
    Edit->SetText("");
    Edit->OnKeyPress = [](TObject*, char& Key) {
        if (Key == 'x')
            Key = 0;
        else if (Key >= 'a' && Key <= 'z')
            Key = static_cast<char>(Key - 'a' + 'A');
    };
    EXPECT_TRUE(CommitText(Edit->Widget(), "axb"));
    EXPECT_EQ(Edit->Text(), "AB");
    Edit->OnKeyPress = nullptr;
}

// Every control that edits text takes what a desktop sends for a
// character the keyboard composes: an input method's commit of any script,
// and a dead key's letter either committed or sent as the key's text. Each
// lands once, whole, at the caret.
TEST_F(KeyCharacters, ComposedTextLandsOnceInEveryTextControl) {
    auto* Memo = new TMemo(Form);
    Memo->SetParent(Form);
    Memo->SetBounds(10, 90, 400, 40);
    auto* Combo = new TComboBox(Form);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 140, 400, 24);
    const struct {
        const char* Name;
        bool AsKey;
        const char* Sent;
    } Inputs[] = {
        {"accent and emoji committed", false, "\xC3\xAA\xF0\x9F\x98\x80"},
        {"Greek committed", false, "\xCE\xB1\xCE\xB2\xCE\xB3"},
        {"CJK committed", false, "\xE4\xB8\xAD\xE6\x96\x87"},
        {"dead key's letter committed", false, "\xC3\xA9"},
        {"dead key's letter as the key's text", true, "\xC3\xA9"},
    };
    for (TWinControl* Control : std::initializer_list<TWinControl*>{Edit, Masked, Memo, Combo}) {
        for (const auto& Input : Inputs) {
            SCOPED_TRACE(std::string(Control->ClassName().c_str()) + " " + Input.Name);
            Control->SetText("ab");
            Control->SetFocus();
            QWidget* Focus = QApplication::focusWidget();
            ASSERT_NE(Focus, nullptr);
            TypeKey(Focus, Qt::Key_End);
            const QString Sent = QString::fromUtf8(Input.Sent);
            if (Input.AsKey)
                TypeKey(Focus, Qt::Key_Eacute, Sent);
            else
                EXPECT_TRUE(CommitText(Focus, Sent));
            EXPECT_EQ(Control->Text(), AnsiString("ab") + Input.Sent);
        }
    }
}

// An edit's maximum length counts characters of every script, and text put
// in past it keeps the start that fits, cut between two characters as a
// reader sees them: never half an emoji's surrogate pair, a letter without
// its accents or a flag's half.
TEST_F(KeyCharacters, AnEditsMaximumLengthKeepsEveryCharacterWhole) {
    struct Case {
        const char* Name;
        int Max;
        const char *Before, *Committed, *Expected;
    };
    const Case cases[] = {
        {"emoji that fits", 3, "ab", "😀", "ab😀"},
        {"emoji past the limit", 3, "abc", "😀", "abc"},
        {"four-byte letters", 2, "", "𐐀𐐨𐐩", "𐐀𐐨"},
        {"tone that fits", 3, "a", "👍🏽", "a👍🏽"},
        {"tone past the limit", 2, "a", "👍🏽", "a"},
        {"flag that fits", 3, "a", "🇬🇷", "a🇬🇷"},
        {"flag past the limit", 2, "a", "🇬🇷", "a"},
        {"decomposed accents", 3, "", "e\xCC\x81" "e\xCC\x81", "e\xCC\x81"},
        {"Hebrew points", 5, "", "שָׁלוֹם", "שָׁל"},
        {"Greek with tonos", 3, "", "άλφα", "άλφ"},
        {"CJK", 2, "", "中文字", "中文"},
        {"fullwidth", 2, "", "ａＡ１", "ａＡ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Edit->SetMaxLength(0);
        Edit->SetText(c.Before);
        Edit->SetMaxLength(c.Max);
        Edit->SetFocus();
        Edit->SetSelStart(static_cast<int>(std::string(c.Before).size()));
        EXPECT_TRUE(CommitText(Edit->Widget(), QString::fromUtf8(c.Committed)));
        EXPECT_EQ(Edit->Text(), c.Expected);
    }
    Edit->SetMaxLength(0);
}

// An edit that shows its text in one case maps letter by letter, each
// letter to one letter, as the rest of the system maps case.
TEST_F(KeyCharacters, AnEditsLetterCaseMapsEachLetterToOne) {
    struct Case {
        TEditCharCase CharCase;
        const char *Committed, *Expected;
    };
    const Case cases[] = {
        {ecUpperCase, "straße", "STRAßE"},
        {ecUpperCase, "ﬁne ǆ", "ﬁNE Ǆ"},
        {ecUpperCase, "άλφα ꭰ ა 𐐨 ａ", "ΆΛΦΑ Ꭰ Ა 𐐀 Ａ"},
        {ecLowerCase, "İSTANBUL", "İstanbul"},
        {ecLowerCase, "ΣΟΦΟΣ Ꭰ 𐐀 Ａ", "σοφοσ ꭰ 𐐨 ａ"},
    };
    Edit->SetMaxLength(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Committed);
        Edit->SetCharCase(ecNormal);
        Edit->SetText("");
        Edit->SetCharCase(c.CharCase);
        Edit->SetFocus();
        EXPECT_TRUE(CommitText(Edit->Widget(), QString::fromUtf8(c.Committed)));
        EXPECT_EQ(Edit->Text(), c.Expected);
    }
    Edit->SetCharCase(ecNormal);
}

// A masked edit holds one character of any script in each place of its
// mask, and its literals may be characters of several bytes too.
TEST_F(KeyCharacters, AMaskedEditHoldsACharacterOfAnyScriptInEachPlace) {
    struct Case {
        const char *Mask, *Committed, *Expected;
    };
    const Case cases[] = {
        {">LLL;1;_", "άβγ", "ΆΒΓ"},
        {"LL-LL;1;_", "абвг", "аб-вг"},
        {"LL\u00B7LL;1;_", "abcd", "ab\u00B7cd"},
        {"\u20AC 000;1;_", "123", "\u20AC 123"},
        {"\u20AC 000;0;_", "123", "123"},
        {"ccc;1;_", "中文字", "中文字"},
        {">LLL;1;_", "ա", "Ա  "},
        {"aaa;1;_", "ａ１ა", "ａ１ა"},
    };
    Masked->SetFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mask);
        Masked->SetEditMask(c.Mask);
        Masked->SetText("");
        Masked->SetSelStart(0);
        EXPECT_TRUE(CommitText(Masked->Widget(), QString::fromUtf8(c.Committed)));
        EXPECT_EQ(Masked->Text(), c.Expected);
    }
    Masked->SetEditMask("");
}

// An input method's text is typed one character after the other, each in
// the edit before the next is typed: a key handler that looks at the text
// sees the characters before it.
TEST_F(KeyCharacters, AKeyHandlerSeesTheCommittedCharactersBeforeItsOwn) {
    std::vector<std::string> Seen;
    Edit->OnKeyPress = [&](TObject*, char& Key) {
        Seen.push_back(Edit->Text());
        // Room for two characters only.
        if (Edit->Text().size() >= 2) Key = 0;
    };
    Edit->SetFocus();
    EXPECT_TRUE(CommitText(Edit->Widget(), "abcd"));
    EXPECT_EQ(Edit->Text(), "ab");
    EXPECT_EQ(Seen, (std::vector<std::string>{"", "a", "ab", "ab"}));
    Edit->OnKeyPress = nullptr;
}

// A key handler that takes the first byte of a character of several bytes,
// or fails on it, has dealt with the whole character: none of it is typed,
// and a failure is reported once a character, typed or committed.
TEST_F(KeyCharacters, AHandlerTakingOrFailingOnACharactersFirstByteDealsWithItWhole) {
    int Errors = 0;
    Application->OnException = [&](TObject*, const Exception&) { ++Errors; };
    const auto Fail = [](TObject*, char& Key) {
        if (static_cast<unsigned char>(Key) >= 0x80) throw Exception("Digits only");
    };
    const auto TakeLead = [](TObject*, char& Key) {
        if (static_cast<unsigned char>(Key) >= 0xC0) Key = 0;
    };
    struct Case {
        const char* Name;
        TKeyPressEvent Handler;
        bool Commit;
        const char* Text;
        int Errors;
    };
    const Case Cases[] = {
        {"failing, typed", Fail, false, "\xC3\xA9", 1},
        {"failing, committed", Fail, true, "\xE6\x97\xA5\xE6\x9C\xAC", 2},
        {"taking the first byte, typed", TakeLead, false, "\xC3\xA9", 0},
        {"taking the first byte, committed", TakeLead, true, "\xF0\x9F\x98\x80", 0},
    };
    Edit->SetFocus();
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Edit->SetText("1");
        Edit->SetSelStart(1);
        Errors = 0;
        Edit->OnKeyPress = C.Handler;
        const QString Text = QString::fromUtf8(C.Text);
        if (C.Commit)
            EXPECT_TRUE(CommitText(Edit->Widget(), Text));
        else
            TypeKey(Edit->Widget(), Qt::Key_unknown, Text);
        EXPECT_EQ(Edit->Text(), "1");
        EXPECT_EQ(Errors, C.Errors);
    }
    Edit->OnKeyPress = nullptr;
    Application->OnException = nullptr;
}
