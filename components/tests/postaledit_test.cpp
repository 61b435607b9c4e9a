// The postal code edit: the pattern the first key picks, what fits where,
// and when the literals after the last character show.
#include "components/PostalEdit.h"

#include "platform/gui/Forms.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <gtest/gtest.h>
#include "PatternEditForm.h"

namespace {

using components::TPWZipEdit;

class PostalEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 300, 200);
        Edit = new TPWZipEdit(Form);
        Edit->SetParent(Form);
        Other = new TEdit(Form);
        Other->SetParent(Form);
        Other->SetTop(40);
        Form->Show();
    }
    void TearDown() override { delete Form; }

    void Type(const char* Keys) { TypeText(Edit->Widget(), Keys); }
    void Backspace() { TypeKey(Edit->Widget(), Qt::Key_Backspace, "\b"); }

    TForm* Form = nullptr;
    TPWZipEdit* Edit = nullptr;
    TEdit* Other = nullptr;
};

TEST_F(PostalEditTest, TypedCodesFollowThePatternTheirFirstKeyPicks) {
    struct Case {
        const char* Keys;
        const char* Shown;
        const char* Format;
    };
    for (const Case& C : {
             Case{"k1a0b1", "K1A 0B1", "A#A #A#"},
             Case{"k1a", "K1A ", "A#A #A#"},        // the blank shows at once
             Case{"k1a 0b1", "K1A 0B1", "A#A #A#"}, // a typed literal changes nothing
             Case{"kb1", "K1", "A#A #A#"},          // a letter where a digit goes
             Case{"k1a0b1c", "K1A 0B1", "A#A #A#"},
             Case{"12345", "12345", "#####-####"}, // the '-' waits for a sixth digit
             Case{"123456", "12345-6", "#####-####"}, Case{"123456789", "12345-6789", "#####-####"},
             Case{"12a3", "123", "#####-####"},
             Case{"-12", "-12", ""}, // no pattern: typed as it comes
         }) {
        Edit->SetText("");
        Type(C.Keys);
        EXPECT_EQ(Edit->Text(), C.Shown) << C.Keys;
        EXPECT_EQ(Edit->GetFormat(), C.Format) << C.Keys;
    }
}

TEST_F(PostalEditTest, AnEmptiedFieldPicksThePatternAgain) {
    Type("k1a");
    EXPECT_EQ(Edit->MaxLength(), 7);
    Edit->SetText("");
    Type("9");
    EXPECT_EQ(Edit->GetFormat(), "#####-####");
    EXPECT_EQ(Edit->GetSwitchLength(), 5);
    EXPECT_EQ(Edit->MaxLength(), 10);
    EXPECT_EQ(Edit->Text(), "9");

    // Emptied by backspace too.
    Backspace();
    Type("h");
    EXPECT_EQ(Edit->GetFormat(), "A#A #A#");
}

TEST_F(PostalEditTest, KeysFitTheirPlaceOrTheOneBehindALiteral) {
    Type("k");
    struct Case {
        char Key;
        int Pos;
        bool Fits;
    };
    for (const Case& C : {Case{'0', 2, true}, Case{'B', 2, false}, Case{'B', 3, true},
                          Case{' ', 4, true}, Case{'0', 4, true}, Case{'B', 4, false},
                          Case{'1', 7, true}, Case{'1', 8, false}, Case{'.', 2, false}})
        EXPECT_EQ(Edit->ValidateKey(C.Key, C.Pos), C.Fits) << C.Key << " at " << C.Pos;
}

TEST_F(PostalEditTest, BackspaceAndLeavingDropTrailingLiterals) {
    Type("123456");
    Backspace();
    EXPECT_EQ(Edit->Text(), "12345");

    Edit->SetText("");
    Type("k1a");
    Edit->SetFocus();
    Other->SetFocus();
    EXPECT_EQ(Edit->Text(), "K1A");
}

TEST_F(PostalEditTest, LeavingWithoutAPatternRemovesTheLastPatternsLiterals) {
    Type("1234567");
    Edit->SetText("");
    Type(" 12-3");
    EXPECT_EQ(Edit->GetFormat(), "");
    Edit->SetFocus();
    Other->SetFocus();
    EXPECT_EQ(Edit->Text(), " 123");
}

} // namespace

// Typed into the way the operator types: the displayed text and the caret
// read back after each key.
namespace components {
namespace {

using ZipForm = PatternEditForm<TPWZipEdit>;

TEST(PostalEditOnForm, TheFirstKeyChoosesThePattern) {
    struct Case {
        const char* Typed;
        const char* Shown;
        const char* Format;
    } Cases[] = {
        {"k1a0b1", "K1A 0B1", "A#A #A#"},
        {"k1a", "K1A ", "A#A #A#"},
        {"kl1", "K1", "A#A #A#"}, // a letter where a digit goes is swallowed
        {"k1a0b1c", "K1A 0B1", "A#A #A#"},
        {"12345", "12345", "#####-####"},
        {"123456789", "12345-6789", "#####-####"},
        {"12a3", "123", "#####-####"},
        {"1234567890", "12345-6789", "#####-####"},
    };
    for (const Case& C : Cases) {
        ZipForm F;
        F.Type(C.Typed);
        EXPECT_EQ(F.Edit->Text(), C.Shown) << C.Typed;
        EXPECT_EQ(F.Edit->GetFormat(), C.Format) << C.Typed;
    }
}

TEST(PostalEditOnForm, ClearingAndTypingAgainSwitchesThePattern) {
    ZipForm F;
    F.Type("k1a0b1");
    ASSERT_EQ(F.Edit->Text(), "K1A 0B1");
    F.Edit->SelectAll();
    F.Backspace();
    EXPECT_EQ(F.Edit->Text(), "");
    F.Type("90210");
    EXPECT_EQ(F.Edit->Text(), "90210");
    EXPECT_EQ(F.Edit->GetFormat(), "#####-####");
    F.Type("1");
    EXPECT_EQ(F.Edit->Text(), "90210-1");
    F.Backspace();
    EXPECT_EQ(F.Edit->Text(), "90210");
    // Leaving lays what is there into the pattern without trailing literals.
    F.Edit->SetText("K1A");
    F.Leave();
    EXPECT_EQ(F.Edit->Text(), "K1A");

    // A first key that is neither letter nor digit leaves no pattern: keys
    // are typed as they come, and leaving drops only the literals of the
    // last pattern (the US code's '-').
    F.Edit->SetFocus();
    F.Edit->SelectAll();
    F.Backspace();
    F.Type(" 1-2 x");
    EXPECT_EQ(F.Edit->GetFormat(), "");
    EXPECT_EQ(F.Edit->Text(), " 1-2 X");
    F.Leave();
    EXPECT_EQ(F.Edit->Text(), " 12 X");
}

TEST(PostalEditOnForm, KeysAtTheCaretTable) {
    struct Case {
        const char* Typed; // typed into an empty edit first
        int SelStart, SelLength;
        QString Key; // "\b" for backspace
        const char* Shown;
        int Caret;
    } Cases[] = {
        {"k1a0b1", 7, 0, "\b", "K1A 0B", 6},
        {"k1a0", 5, 0, "\b", "K1A", 3},
        {"k1a0b1", 0, 1, "m", "M1A 0B1", 1},
        {"k1a0b1", 0, 1, "5", "K1A 0B1", 0}, // a digit does not fit the first place
        {"k1a", 3, 0, "-", "K1A ", 3},       // '-' fits no place of this pattern
        {"123456", 7, 0, "\b", "12345", 5},
        {"123456", 6, 0, "\b", "12346", 4}, // skips the '-' and deletes the 5
        {"123456", 5, 0, "\b", "12346", 4},
        {"12345", 5, 0, "-", "12345-", 6},
        {"1234", 2, 0, "9", "12934", 3},
    };
    for (const Case& C : Cases) {
        ZipForm F;
        F.Type(C.Typed);
        F.Edit->SetSelStart(C.SelStart);
        F.Edit->SetSelLength(C.SelLength);
        if (C.Key == "\b")
            F.Backspace();
        else
            F.Type(C.Key);
        EXPECT_EQ(F.Edit->Text(), C.Shown)
            << C.Typed << " at " << C.SelStart << " key " << C.Key.toStdString();
        EXPECT_EQ(F.Edit->SelStart(), C.Caret)
            << C.Typed << " at " << C.SelStart << " key " << C.Key.toStdString();
    }
}

TEST(PostalEditOnForm, FitTest) {
    ZipForm F;
    F.Edit->SetFormat("A#A #A#", 0);
    EXPECT_EQ(F.Edit->GetSwitchLength(), 7);
    struct Case {
        char C;
        int Pos;
        bool Fits;
    } Cases[] = {
        {'K', 1, true}, {'1', 1, false}, {'1', 2, true}, {'K', 2, false}, {' ', 4, true},
        {'0', 4, true}, {'K', 4, false}, {'1', 7, true}, {'1', 8, false}, {'-', 2, false},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(F.Edit->ValidateKey(C.C, C.Pos), C.Fits) << C.C << C.Pos;
}

} // namespace
} // namespace components

// Text an input method commits in one piece (a far-east keyboard's digits,
// an emoji picker's pick) is taken character by character as if typed.
TEST(PostalEditOnForm, CommittedTextIsTakenAsTyped) {
    for (const char* Text : {"k1a0b1", "123456789", "12a3", "\xC3\xAA\xF0\x9F\x98\x80",
                             "\xEF\xBC\x91\xEF\xBC\x92"}) {
        ZipForm Typed;
        Typed.Type(QString::fromUtf8(Text));
        ZipForm Committed;
        EXPECT_TRUE(CommitText(Committed.Edit->Widget(), QString::fromUtf8(Text)));
        EXPECT_EQ(Committed.Edit->Text(), Typed.Edit->Text()) << Text;
    }
}
