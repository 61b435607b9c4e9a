// The phone number edit: laying digits into its pattern, and typing,
// deleting and leaving with the caret kept among the digits.
#include "components/PhoneEdit.h"

#include "platform/gui/Forms.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <QInputMethodEvent>

#include <gtest/gtest.h>
#include "PatternEditForm.h"

namespace {

using components::TPWPhoneEdit;

const char* const UsPhone = "(###) ###-####";

void Backspace(TWinControl* C) {
    TypeKey(C->Widget(), Qt::Key_Backspace, "\b");
}

class PhoneEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 300, 200);
        Edit = new TPWPhoneEdit(Form);
        Edit->SetParent(Form);
        Other = new TEdit(Form);
        Other->SetParent(Form);
        Other->SetTop(40);
        Form->Show();
    }
    void TearDown() override { delete Form; }

    TForm* Form = nullptr;
    TPWPhoneEdit* Edit = nullptr;
    TEdit* Other = nullptr;
};

TEST_F(PhoneEditTest, DigitsAreLaidIntoThePattern) {
    Edit->SetFormat(UsPhone);
    EXPECT_EQ(Edit->MaxLength(), 14);
    struct Case {
        const char* Text;
        const char* Plain;
        const char* Full;
    };
    for (const Case& C :
         {Case{"", "", ""}, Case{"555", "(555", "(555) "}, Case{"5551", "(555) 1", "(555) 1"},
          Case{"555123", "(555) 123", "(555) 123-"},
          Case{"5551234567", "(555) 123-4567", "(555) 123-4567"},
          Case{"555123456789", "(555) 123-4567", "(555) 123-4567"},
          Case{"(55)5-1", "(555) 1", "(555) 1"}, Case{"5.5", "(5.5", "(5.5) "}}) {
        EXPECT_EQ(Edit->FormatNumber(C.Text), C.Plain) << C.Text;
        EXPECT_EQ(Edit->FullFormatNumber(C.Text), C.Full) << C.Text;
    }
    EXPECT_EQ(Edit->UnformatNumber("(555) 123-4567"), "5551234567");
    EXPECT_EQ(Edit->GetDigitCount("(555) 12"), 5);
    // The caret counted in digits: after "(5" it stands behind one digit,
    // after "(555) " behind three.
    EXPECT_EQ(Edit->GetRelativeCaretPos("(555) 12", 2), 1);
    EXPECT_EQ(Edit->GetRelativeCaretPos("(555) 12", 6), 3);
    EXPECT_EQ(Edit->GetNumFormatCharsBeforePos("(555) 12", 99), 3);
}

TEST_F(PhoneEditTest, WithoutAPatternItIsAPlainLimitedEdit) {
    EXPECT_EQ(Edit->MaxLength(), 20);
    EXPECT_EQ(Edit->FormatNumber("5-5"), "5-5");
    TypeText(Edit->Widget(), "+1 (555) x123-45.67 8999");
    EXPECT_EQ(Edit->Text(), "+1 (555) 123-45.67 8");
    EXPECT_EQ(Edit->GetFormattedText(), Edit->Text());
}

TEST_F(PhoneEditTest, TypingFillsThePatternAndTextHasOnlyTheDigits) {
    Edit->SetFormat(UsPhone);
    TypeText(Edit->Widget(), "555");
    EXPECT_EQ(Edit->GetFormattedText(), "(555) ");
    EXPECT_EQ(Edit->SelStart(), 6);
    TypeText(Edit->Widget(), "12a34567");
    EXPECT_EQ(Edit->GetFormattedText(), "(555) 123-4567");
    EXPECT_EQ(Edit->Text(), "5551234567");
    // The pattern is full: an eleventh digit is refused.
    TypeText(Edit->Widget(), "8");
    EXPECT_EQ(Edit->GetFormattedText(), "(555) 123-4567");

    // A digit typed over a selected digit replaces it.
    Edit->SetSelStart(7);
    Edit->SetSelLength(1);
    TypeText(Edit->Widget(), "9");
    EXPECT_EQ(Edit->GetFormattedText(), "(555) 193-4567");
    EXPECT_EQ(Edit->SelStart(), 8);
}

TEST_F(PhoneEditTest, TypingInTheMiddleKeepsTheCaretAmongTheDigits) {
    Edit->SetFormat(UsPhone);
    TypeText(Edit->Widget(), "5551234");
    // A digit typed just before a literal goes in there; the digits flow
    // on through the pattern and the caret stays behind the new one.
    Edit->SetSelStart(4);
    TypeText(Edit->Widget(), "0");
    EXPECT_EQ(Edit->GetFormattedText(), "(555) 012-34");
    EXPECT_EQ(Edit->SelStart(), 7);
    // A typed literal moves nothing.
    TypeText(Edit->Widget(), "-");
    EXPECT_EQ(Edit->GetFormattedText(), "(555) 012-34");
    EXPECT_EQ(Edit->SelStart(), 7);
    // Typed at the start, the digit goes behind the opening literal.
    Edit->SetSelStart(0);
    TypeText(Edit->Widget(), "7");
    EXPECT_EQ(Edit->GetFormattedText(), "(755) 501-234");
    EXPECT_EQ(Edit->SelStart(), 2);
}

TEST_F(PhoneEditTest, BackspaceSkipsLiteralsToTheDigitBeforeThem) {
    Edit->SetFormat(UsPhone);
    TypeText(Edit->Widget(), "555");
    Backspace(Edit);
    EXPECT_EQ(Edit->GetFormattedText(), "(55");
    EXPECT_EQ(Edit->SelStart(), 3);
    Backspace(Edit);
    Backspace(Edit);
    EXPECT_EQ(Edit->GetFormattedText(), "");
    Backspace(Edit);
    EXPECT_EQ(Edit->GetFormattedText(), "");

    // With a selection only the selection goes, and the caret stays.
    TypeText(Edit->Widget(), "5551234");
    Edit->SetSelStart(2);
    Edit->SetSelLength(6);
    Backspace(Edit);
    EXPECT_EQ(Edit->GetFormattedText(), "(534");
    EXPECT_EQ(Edit->SelStart(), 2);
}

TEST_F(PhoneEditTest, LeavingDropsTheLiteralsAfterTheLastDigit) {
    Edit->SetFormat(UsPhone);
    Edit->SetFocus();
    TypeText(Edit->Widget(), "555");
    Other->SetFocus();
    EXPECT_EQ(Edit->GetFormattedText(), "(555");
}

TEST_F(PhoneEditTest, SettingTextLaysItIntoThePattern) {
    Edit->SetFormat(UsPhone);
    TControl* AsControl = Edit;
    AsControl->SetText("555-123-4567");
    EXPECT_EQ(Edit->GetFormattedText(), "(555) 123-4567");
    EXPECT_EQ(AsControl->Text(), "5551234567");
    // Writing the digits back changes nothing.
    int Changes = 0;
    Edit->OnChange = [&](TObject*) { ++Changes; };
    Edit->SetText("5551234567");
    EXPECT_EQ(Changes, 0);
}

TEST_F(PhoneEditTest, OnlyClipboardKeysReachOnKeyPressUnderAPattern) {
    Edit->SetFormat(UsPhone);
    std::vector<int> Seen;
    Edit->OnKeyPress = [&](TObject*, char& Key) { Seen.push_back(Key); };
    TypeText(Edit->Widget(), "5a");
    TypeKey(Edit->Widget(), Qt::Key_C, "\x03", Qt::ControlModifier);
    EXPECT_EQ(Seen, (std::vector<int>{3}));
}

} // namespace

// Typed into the way the operator types: the displayed text and the caret
// read back after each key.
namespace components {
namespace {

using PhoneForm = PatternEditForm<TPWPhoneEdit>;

TEST(PhoneEditOnForm, FormatSetsTheLengthAndLaysDigitsIn) {
    PhoneForm F;
    EXPECT_EQ(F.Edit->MaxLength(), 20);
    F.Edit->SetFormat("(###) ###-####");
    EXPECT_EQ(F.Edit->MaxLength(), 14);
    struct Case {
        const char* Digits;
        const char* Short;
        const char* Full;
    } Cases[] = {
        {"", "", ""},
        {"555", "(555", "(555) "},
        {"5551", "(555) 1", "(555) 1"},
        {"5551234567", "(555) 123-4567", "(555) 123-4567"},
        {"555123456789", "(555) 123-4567", "(555) 123-4567"},
        {"(555) 12", "(555) 12", "(555) 12"},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(F.Edit->FormatNumber(C.Digits), C.Short) << C.Digits;
        EXPECT_EQ(F.Edit->FullFormatNumber(C.Digits), C.Full) << C.Digits;
    }
    EXPECT_EQ(F.Edit->GetDigitCount("(555) 12"), 5);
    EXPECT_EQ(F.Edit->GetRelativeCaretPos("(555) 12", 7), 4);

    F.Edit->SetText("5551234567");
    EXPECT_EQ(F.Edit->GetFormattedText(), "(555) 123-4567");
    EXPECT_EQ(F.Edit->Text(), "5551234567");
}

TEST(PhoneEditOnForm, TypingKeepsThePattern) {
    PhoneForm F;
    F.Edit->SetFormat("(###) ###-####");
    int KeyEvents = 0;
    F.Edit->OnKeyPress = [&](TObject*, char&) { ++KeyEvents; };

    F.Type("555");
    EXPECT_EQ(F.Edit->GetFormattedText(), "(555) ");
    EXPECT_EQ(F.Edit->SelStart(), 6);
    F.Type("x(");
    EXPECT_EQ(F.Edit->GetFormattedText(), "(555) ") << "letters swallowed, literals move nothing";
    F.Type("1234567");
    EXPECT_EQ(F.Edit->GetFormattedText(), "(555) 123-4567");
    EXPECT_EQ(F.Edit->Text(), "5551234567");
    F.Type("8");
    EXPECT_EQ(F.Edit->GetFormattedText(), "(555) 123-4567") << "an eleventh digit is swallowed";
    EXPECT_EQ(KeyEvents, 0) << "the edit changes its text itself";

    // A digit typed over a selected digit replaces it.
    F.Edit->SetSelStart(2);
    F.Edit->SetSelLength(1);
    F.Type("9");
    EXPECT_EQ(F.Edit->GetFormattedText(), "(595) 123-4567");
    EXPECT_EQ(F.Edit->SelStart(), 3);

    // A digit in front of a literal lands there; the caret keeps its place
    // among the digits.
    F.Edit->SetText("555123");
    ASSERT_EQ(F.Edit->GetFormattedText(), "(555) 123");
    F.Edit->SetSelStart(4);
    F.Edit->SetSelLength(0);
    F.Type("9");
    EXPECT_EQ(F.Edit->GetFormattedText(), "(555) 912-3");
    EXPECT_EQ(F.Edit->SelStart(), 7);
}

TEST(PhoneEditOnForm, BackspaceSkipsLiteralsAndLeavingDropsTrailingOnes) {
    PhoneForm F;
    F.Edit->SetFormat("(###) ###-####");
    F.Type("555");
    ASSERT_EQ(F.Edit->GetFormattedText(), "(555) ");
    F.Backspace();
    EXPECT_EQ(F.Edit->GetFormattedText(), "(55");
    EXPECT_EQ(F.Edit->SelStart(), 3);

    // Backspace with a selection deletes the selection.
    F.Edit->SetText("5551234567");
    F.Edit->SetSelStart(6);
    F.Edit->SetSelLength(3);
    F.Backspace();
    EXPECT_EQ(F.Edit->GetFormattedText(), "(555) 456-7");

    F.Edit->SetText("");
    F.Type("555");
    F.Leave();
    EXPECT_EQ(F.Edit->GetFormattedText(), "(555");
}

TEST(PhoneEditOnForm, KeysAtTheCaretTable) {
    struct Case {
        const char* Format;
        const char* Digits;
        int SelStart, SelLength;
        QString Key; // "\b" for backspace
        const char* Shown;
        int Caret;
    } Cases[] = {
        {"(###) ###-####", "555123", 6, 0, "\b", "(551) 23", 3},
        // Nothing to delete; the caret still steps over the literal after it.
        {"(###) ###-####", "555123", 0, 0, "\b", "(555) 123", 1},
        {"(###) ###-####", "555123", 9, 0, "\b", "(555) 12", 8},
        {"(###) ###-####", "555123", 1, 0, "7", "(755) 512-3", 2},
        {"(###) ###-####", "555123", 3, 0, "7", "(557) 512-3", 6},
        {"(###) ###-####", "5551234567", 4, 2, "9", "(555) 123-4567", 4},
        // A typed literal moves no digit; the full layout shows the
        // literal after the last digit.
        {"###.###.####", "555123", 3, 0, ".", "555.123.", 4},
        {"###.###.####", "555123", 3, 0, "9", "555.912.3", 5},
    };
    for (const Case& C : Cases) {
        PhoneForm F;
        F.Edit->SetFormat(C.Format);
        F.Edit->SetText(C.Digits);
        F.Edit->SetSelStart(C.SelStart);
        F.Edit->SetSelLength(C.SelLength);
        if (C.Key == "\b")
            F.Backspace();
        else
            F.Type(C.Key);
        EXPECT_EQ(F.Edit->GetFormattedText(), C.Shown)
            << C.Format << " " << C.Digits << " at " << C.SelStart << " key "
            << C.Key.toStdString();
        EXPECT_EQ(F.Edit->SelStart(), C.Caret)
            << C.Format << " " << C.Digits << " at " << C.SelStart;
    }
}

TEST(PhoneEditOnForm, ClipboardKeysGoToTheFramework) {
    PhoneForm F;
    F.Edit->SetFormat("(###) ###-####");
    F.Edit->SetText("5551234567");
    std::string Seen;
    F.Edit->OnKeyPress = [&](TObject*, char& Key) { Seen += std::to_string(int(Key)) + " "; };
    F.Edit->SelectAll();
    TypeKey(F.Edit->Widget(), Qt::Key_C, QString(QChar(3)), Qt::ControlModifier);
    TypeKey(F.Edit->Widget(), Qt::Key_X, QString(QChar(24)), Qt::ControlModifier);
    EXPECT_EQ(Seen, "3 24 ");
    EXPECT_EQ(F.Edit->GetFormattedText(), "");
    TypeKey(F.Edit->Widget(), Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
    EXPECT_EQ(Seen, "3 24 22 ");
    EXPECT_EQ(F.Edit->GetFormattedText(), "(555) 123-4567");
}

TEST(PhoneEditOnForm, WithoutAFormatItIsAPlainEdit) {
    PhoneForm F;
    int KeyEvents = 0;
    F.Edit->OnKeyPress = [&](TObject*, char&) { ++KeyEvents; };
    F.Type("+1 (555) 12a3-4.5");
    EXPECT_EQ(F.Edit->GetFormattedText(), "+1 (555) 123-4.5");
    EXPECT_EQ(F.Edit->Text(), "+1 (555) 123-4.5");
    EXPECT_EQ(KeyEvents, 16) << "every key that got through";
    F.Type("67890123456");
    EXPECT_EQ(F.Edit->Text().size(), 20u);
    F.Leave();
    EXPECT_EQ(F.Edit->Text().size(), 20u);
}

// Digits an input method commits in one piece are laid in as if typed; a
// character the pattern has no place for is dropped whole.
TEST(PhoneEditOnForm, CommittedTextIsTakenAsTyped) {
    for (const char* Text : {"5551234567", "555-12", "\xC3\xAA\xF0\x9F\x98\x80",
                             "\xE4\xB8\xAD5"}) {
        PhoneForm Typed;
        Typed.Edit->SetFormat("(###) ###-####");
        Typed.Type(QString::fromUtf8(Text));
        PhoneForm Committed;
        Committed.Edit->SetFormat("(###) ###-####");
        EXPECT_TRUE(CommitText(Committed.Edit->Widget(), QString::fromUtf8(Text)));
        EXPECT_EQ(Committed.Edit->Text(), Typed.Edit->Text()) << Text;
    }
}

// An input method that replaces the digit before the caret (as one that
// corrects what was typed does) leaves what Backspace and the new digit
// leave: the digit taken out goes before the new one is laid in.
TEST(PhoneEditOnForm, AnInputMethodsReplacementTakesOutTheDigitBeforeTheNewOne) {
    PhoneForm Typed;
    Typed.Edit->SetFormat("(###) ###-####");
    Typed.Type("5551");
    Typed.Backspace();
    Typed.Type("9");
    PhoneForm Replaced;
    Replaced.Edit->SetFormat("(###) ###-####");
    Replaced.Type("5551");
    QInputMethodEvent Replacing;
    Replacing.setCommitString("9", -1, 1);
    QApplication::sendEvent(Replaced.Edit->Widget(), &Replacing);
    EXPECT_EQ(Replaced.Edit->GetFormattedText(), Typed.Edit->GetFormattedText());
    EXPECT_EQ(Replaced.Edit->Text(), "5559");
}

} // namespace
} // namespace components
