// The grid's edit box on its own, on an offscreen form: typing under the
// length limit and the mask, the keys it uses and those it leaves to the
// grid, multibyte characters, undo, the clipboard, the caret and the
// selection as drawn.
#include "grid/foundation/MaskDefs.h"
#include "grid/foundation/TextLayout.h"
#include "grid/model/EditBox.h"

#include "platform/gui/Caret.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TimerService.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>
#include <string>

using namespace grid;

namespace {

// Fixture with a lone edit box, 200 by 20, on a shown form, single-line unless a test turns wrap
// on. The font is fixed so that Measure and LineHeight match what the box draws. Keys the box
// leaves to the grid arrive at OnEndKeyDown and are gathered in Passed.
class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 400, 300);
        Box = new TgxGridEditBox(Form);
        Box->SetParent(Form);
        Box->SetColor(clWhite);
        Box->Font()->SetName("DejaVu Sans");
        Box->Font()->SetHeight(-12);
        Box->Font()->SetColor(clBlack);
        Box->SetBounds(10, 10, 200, 20);
        Box->SetWordWrap(uiOff);
        Box->OnEndKeyDown = [this](TObject*, Word& Key, TShiftState) { Passed.push_back(Key); };
        Form->Show();
    }
    // The box was created with the form as its owner and is not deleted on its own. The clipboard
    // is cleared so copied text does not reach the next test.
    void TearDown() override {
        delete Form;
        Clipboard()->Clear();
    }

    // The box font is put on the canvas first, so widths are measured in the font the box draws
    // with. Tests use them to size boxes and place clicks.
    int Measure(std::string_view Text) {
        Box->Canvas()->SetFont(Box->Font());
        return MeasureText(Box->Canvas(), GetTextMetrics(Box->Canvas()), Text);
    }
    // One line's step: the character height plus the line spacing. BandHas and the wrapped-text
    // tests use it to size the box and slice it into lines.
    int LineHeight() {
        Box->Canvas()->SetFont(Box->Font());
        const TTextMetric M = GetTextMetrics(Box->Canvas());
        return M.tmHeight + TextLineSpacing(M);
    }
    // Text is the character the key produces, empty for moves; the modifiers are sent with it.
    void Key(int QtKey, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = {}) {
        TypeKey(Box->Widget(), QtKey, Text, Mods);
    }
    // Each character is sent as a key with code 0 that carries only its text.
    void Type(const QString& Text) {
        for (QChar C : Text)
            Key(0, Qt::NoModifier, QString(C));
    }
    // Passed is cleared so keys from earlier steps do not count.
    void Start(const AnsiString& Text) {
        Box->SetText(Text);
        Passed.clear();
    }
    // Whether any pixel of the display line Row shows the colour.
    bool BandHas(int Row, TColor Color) {
        // The box paints first, so the canvas holds its current state. With a line height of 15,
        // Row 1 scans Y from 15 to 29 across the full width.
        Box->Perform(WM_PAINT);
        for (int Y = Row * LineHeight(); Y < (Row + 1) * LineHeight(); ++Y)
            for (int X = 0; X < Box->Width(); ++X)
                if (ColorToRGB(Box->Canvas()->Pixels(X, Y)) == ColorToRGB(Color)) return true;
        return false;
    }
    TColor PixelAt(int X, int Y) {
        // Each read paints first, so the caret's current blink state is on the canvas.
        Box->Perform(WM_PAINT);
        return ColorToRGB(Box->Canvas()->Pixels(X, Y));
    }

    // The scope object installs the fake timer service for the fixture's lifetime. Timers is
    // declared first, so it outlives the scope; tests move time on by hand with Timers.Advance.
    FakeTimerService Timers;
    ScopedTimerService TimerScope{Timers};
    TForm* Form = nullptr;
    TgxGridEditBox* Box = nullptr;
    std::vector<Word> Passed;
};

TEST_F(EditBoxTest, SelectionInCharactersOverMultibyteText) {
    // Character 2 begins at byte 3, after 1 + 2 bytes. A length of one character from there covers
    // the three bytes of €.
    Start("aé€b"); // 1 + 2 + 3 + 1 bytes
    Box->SetSelStart(2);
    EXPECT_EQ(Box->SelByteStart(), 3);
    EXPECT_EQ(Box->GetSelStart(), 2);
    Box->SetSelLength(1);
    EXPECT_EQ(Box->SelByteLength(), 3);
    EXPECT_EQ(Box->GetSelText(), "€");
    // A length past the end selects to the end; out-of-range values change nothing.
    Box->SetSelLength(50);
    EXPECT_EQ(Box->GetSelText(), "€b");
    EXPECT_EQ(Box->GetSelLength(), 2);
    // A length of -1, a start of 9 past four characters, and a start of -1 are all ignored,
    // leaving start 2 and length 2.
    Box->SetSelLength(-1);
    Box->SetSelStart(9);
    Box->SetSelStart(-1);
    EXPECT_EQ(Box->GetSelStart(), 2);
    EXPECT_EQ(Box->GetSelLength(), 2);
}

TEST_F(EditBoxTest, PlainMovesLeaveTheKeyToTheGridAtTheEdgesAndOverAWholeSelection) {
    // Whole text selected: Right passes without moving the caret.
    Start("abc");
    // After SelectAll the caret stands at 0. Right over the whole selection is passed, and the
    // caret stays at 0.
    Box->SelectAll();
    Key(Qt::Key_Right);
    EXPECT_EQ(Passed, std::vector<Word>{VK_RIGHT});
    EXPECT_EQ(Box->TextPos(), 0);

    // An empty box counts as whole-selected.
    Start("");
    for (int K : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
        Key(K);
    EXPECT_EQ(Passed, (std::vector<Word>{VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}));

    // At the end, a fresh Right passes; a held one stops there, as a held
    // Left stops at the start.
    Start("abc");
    Key(Qt::Key_End);
    Passed.clear();
    Key(Qt::Key_Right);
    EXPECT_EQ(Passed, std::vector<Word>{VK_RIGHT});
    Passed.clear();
    // Left moves the caret from 3 to 2. HoldKey sends repeats of Right, which reach 3 and then
    // stop at the end; a repeat is never passed.
    Key(Qt::Key_Left);
    HoldKey(Box->Widget(), Qt::Key_Right, 3);
    EXPECT_TRUE(Passed.empty());
    EXPECT_EQ(Box->TextPos(), 3);
    // Home and then Right leave the caret at 1. The held Left stops at 0 and passes nothing.
    Key(Qt::Key_Home);
    Key(Qt::Key_Right);
    HoldKey(Box->Widget(), Qt::Key_Left, 3);
    EXPECT_TRUE(Passed.empty());
    EXPECT_EQ(Box->TextPos(), 0);

    // Ctrl+Home passes only when the caret is at the start already.
    Key(Qt::Key_End);
    Passed.clear();
    // The first Ctrl+Home moves the caret from 3 to 0 and is kept. The second finds the caret
    // already at 0 and is passed.
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(Passed.empty());
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Passed, std::vector<Word>{VK_HOME});
}

// A key-up handler that raises still ends the held key: a fresh Right at
// the end of the text passes to the grid.
TEST_F(EditBoxTest, AKeyUpHandlerThatRaisesStillEndsTheHeldKey) {
    // End and Right each send a release, so the raising handler runs twice and OnException counts
    // 2. The fresh Right at the end still passes, so the End key was ended.
    int Errors = 0;
    Application->OnException = [&Errors](TObject*, const Exception&) { ++Errors; };
    Box->OnKeyUp = [](TObject*, Word&, TShiftState) { throw Exception("refused"); };
    Start("abc");
    Key(Qt::Key_End);
    Passed.clear();
    Key(Qt::Key_Right);
    EXPECT_EQ(Passed, std::vector<Word>{VK_RIGHT});
    EXPECT_EQ(Errors, 2);
    Box->OnKeyUp = nullptr;
    Application->OnException = nullptr;
}

TEST_F(EditBoxTest, TypingStopsAtMaxLengthCountingALineBreakAsTwo) {
    // With a limit of 5 and "abcd" typed, Ctrl+Return would add a break counted as two characters,
    // making 6, and is refused. "e" makes 5, and "f" would make 6.
    Box->SetMaxLength(5);
    Start("abcd");
    Key(Qt::Key_End);
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Box->EditText(), "abcd");
    Type("e");
    EXPECT_EQ(Box->EditText(), "abcde");
    Type("f");
    EXPECT_EQ(Box->EditText(), "abcde");
    // A multibyte character is one character.
    Start("abcd");
    Key(Qt::Key_End);
    // € counts as one character, making 5, so the "x" after it would make 6.
    Type("€");
    EXPECT_EQ(Box->EditText(), "abcd€");
    Type("x");
    EXPECT_EQ(Box->EditText(), "abcd€");
}

TEST_F(EditBoxTest, ControlKeysAndCharacters) {
    struct Case {
        const char* Name;
        int QtKey;
        Qt::KeyboardModifiers Mods;
        QString Text;
        const char* Expected;
    };
    // Each case types one key at the end of "ab". Ctrl+Return inserts CR LF, though the key text
    // is a bare LF. Return, Tab and Escape insert nothing, while Ctrl+B inserts byte 2 as typed.
    const Case Cases[] = {
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, QString("\n"), "ab\r\n"},
        {"Return", Qt::Key_Return, Qt::NoModifier, QString("\r"), "ab"},
        {"Ctrl+B", Qt::Key_B, Qt::ControlModifier, QString(QChar(2)), "ab\x02"},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, QString("\t"), "ab"},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), "ab"},
    };
    for (const Case& C : Cases) {
        Start("ab");
        Key(Qt::Key_End);
        Key(C.QtKey, C.Mods, C.Text);
        EXPECT_EQ(Box->EditText(), C.Expected) << C.Name;
    }
    // Ctrl+A selects all and inserts nothing.
    Start("ab");
    Key(Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    EXPECT_EQ(Box->EditText(), "ab");
    EXPECT_EQ(Box->GetSelLength(), 2);
}

TEST_F(EditBoxTest, MultibyteTypingAndMovesNeverStopInsideACharacter) {
    // Positions are in bytes: "n" takes 1 and "é" 2, so the caret is at 3 after typing. Left steps
    // back over both bytes to 1, and Backspace removes both.
    Start("");
    Type("né");
    EXPECT_EQ(Box->EditText(), "né");
    EXPECT_EQ(Box->TextPos(), 3);
    Key(Qt::Key_Left);
    EXPECT_EQ(Box->TextPos(), 1);
    Key(Qt::Key_Right);
    EXPECT_EQ(Box->TextPos(), 3);
    Key(Qt::Key_Backspace, Qt::NoModifier, QString("\b"));
    EXPECT_EQ(Box->EditText(), "n");

    // Word moves take multibyte letters as letters.
    Start("naïve café ok");
    // In "naïve café ok", ï and é take two bytes each. "naïve " ends at 7, "café " at 13, and the
    // text at 15. Ctrl+Right stops at each word start and then at the end, and Ctrl+Left retraces
    // the same stops.
    struct Step {
        int QtKey;
        int Pos;
    };
    const Step Steps[] = {{Qt::Key_Right, 7}, {Qt::Key_Right, 13}, {Qt::Key_Right, 15},
                          {Qt::Key_Left, 13}, {Qt::Key_Left, 7},   {Qt::Key_Left, 0}};
    for (const Step& S : Steps) {
        Key(S.QtKey, Qt::ControlModifier);
        EXPECT_EQ(Box->TextPos(), S.Pos);
    }
    // Shift+Right over a three-byte character selects all three bytes.
    Start("€x");
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Box->GetSelText(), "€");
    // A lead byte whose sequence breaks off never reaches the text.
    Start("");
    // 0xE2 starts a sequence and 0x82 continues it, but 'a' breaks it off: the pending bytes are
    // dropped and only 'a' goes in. 0xC3 is then held back until 0xA9 completes it, and the two go
    // in together.
    Box->Perform(WM_CHAR, 0xE2);
    Box->Perform(WM_CHAR, 0x82);
    Box->Perform(WM_CHAR, 'a');
    Box->Perform(WM_CHAR, 0xC3);
    EXPECT_EQ(Box->EditText(), "a");
    Box->Perform(WM_CHAR, 0xA9);
    EXPECT_EQ(Box->EditText(), "aé");
}

// The arrows and Delete step over a character as a reader sees it: a letter
// with its accents, a Hangul syllable of conjoining letters, an emoji
// sequence or a flag, never leaving the caret inside one.
TEST_F(EditBoxTest, ArrowsAndDeleteStepOverWholeCharactersOfEveryScript) {
    // First is read after Home, Right; Last after End, Left; and Delete at the start must remove
    // the whole first character. For the decomposed accent, "e" with its two-byte mark ends at 3,
    // "x" is at 3, and the final "a" with its mark starts at 4.
    struct Case {
        const char* Name;
        const char* Text;
        int First, Last; // the first character's end, the last one's start
        const char* WithoutFirst;
    };
    const Case cases[] = {
        {"decomposed accent", "e\xCC\x81x" "a\xCC\x8A", 3, 4, "xa\xCC\x8A"},
        {"Hebrew points", "שָׁלוֹ", 6, 8, "לוֹ"},
        {"Hangul letters", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8" "a", 9, 9, "a"},
        {"flag", "🇬🇷x🇯🇵", 8, 9, "x🇯🇵"},
        {"joined emoji", "👨‍👩‍👧x❤️", 18, 19, "x❤️"},
        {"tone", "👍🏽x", 8, 8, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(c.Text);
        Key(Qt::Key_Home);
        Key(Qt::Key_Right);
        EXPECT_EQ(Box->TextPos(), c.First);
        Key(Qt::Key_End);
        Key(Qt::Key_Left);
        EXPECT_EQ(Box->TextPos(), c.Last);
        Key(Qt::Key_Home);
        Key(Qt::Key_Delete);
        EXPECT_EQ(Box->EditText(), c.WithoutFirst);
    }
}

TEST_F(EditBoxTest, EscapeUndoesOnceThenPassesToTheGrid) {
    // "xy" typed after "ab" gives "abxy". Delete at the end removes nothing, and Backspace takes
    // the "y", leaving "abx". The first Escape returns to the text before the first change, "ab",
    // and keeps the key.
    Start("ab");
    Key(Qt::Key_End);
    Type("xy");
    Key(Qt::Key_Delete);
    Key(Qt::Key_Backspace, Qt::NoModifier, QString("\b"));
    EXPECT_EQ(Box->EditText(), "abx");
    Passed.clear();
    Key(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    EXPECT_EQ(Box->EditText(), "ab");
    EXPECT_TRUE(Passed.empty());
    Key(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    EXPECT_EQ(Passed, std::vector<Word>{VK_ESCAPE});

    // A cancelled undo still uses the key, and keeps the text.
    Type("z");
    Box->OnUndoChanged = [](TObject*, bool, bool& Cancel) { Cancel = true; };
    Passed.clear();
    Key(Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
    EXPECT_EQ(Box->EditText(), "zab");
    EXPECT_TRUE(Passed.empty());
}

// The text before the first change is the cell's own value: undo brings it
// back whole even when it is longer than the limit or outside the mask.
TEST_F(EditBoxTest, UndoRestoresTheTextBeforeTheFirstChangePastTheLimits) {
    // Mask "Digits" has picture "*#" and is checked on edit. Either the mask or a limit of 5 makes
    // the starting text invalid. The limits are cleared before Start, so the text goes in whole,
    // and applied after it. Delete is the first change, and Escape must restore the whole text and
    // keep the key.
    TgxMaskDefs Defs(nullptr);
    TgxMask* Mask = Defs.Masks()->Add();
    Mask->SetName("Digits");
    Mask->SetPicture("*#");
    Mask->SetEvaluate({mcOnEdit});
    for (bool Masked : {false, true}) {
        SCOPED_TRACE(Masked ? "masked" : "limited");
        Box->SetMaxLength(0);
        Box->SetMaskDefs(nullptr);
        Box->SetMaskName("");
        Start(Masked ? "12ab34" : "abcdefgh");
        if (Masked) {
            Box->SetMaskDefs(&Defs);
            Box->SetMaskName("Digits");
        } else {
            Box->SetMaxLength(5);
        }
        Key(Qt::Key_Delete);
        Passed.clear();
        Key(Qt::Key_Escape);
        EXPECT_EQ(Box->EditText(), Masked ? "12ab34" : "abcdefgh");
        EXPECT_TRUE(Passed.empty());
    }
    Box->SetMaskDefs(nullptr);
}

TEST_F(EditBoxTest, APasteLongerThanMaxLengthIsRefusedWholeAndChangesNothing) {
    // "123456789" has nine characters, more than 5, and goes in not even in part. "12345" fills
    // the limit exactly and leaves the caret at 5. Pasting it again at 4 would make 10 and is
    // refused, with the caret unmoved.
    Box->SetMaxLength(5);
    Start("");
    Clipboard()->SetAsText("123456789");
    Key(Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    EXPECT_EQ(Box->EditText(), "");
    Clipboard()->SetAsText("12345");
    Key(Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    EXPECT_EQ(Box->EditText(), "12345");
    EXPECT_EQ(Box->TextPos(), 5);
    Key(Qt::Key_Left);
    Key(Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    EXPECT_EQ(Box->EditText(), "12345");
    EXPECT_EQ(Box->TextPos(), 4);
    // A selection makes room; a line break takes two characters of it.
    Clipboard()->SetAsText("x\r\ny");
    // Two Shift+Left from 4 select "34". "x\r\ny" counts as 4, so 5 - 2 + 4 = 7 is refused. "\r\n"
    // counts as 2, giving 5, and is accepted.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Box->EditText(), "12345");
    Clipboard()->SetAsText("\r\n");
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Box->EditText(), "12\r\n5");
    // Cut and paste back.
    Key(Qt::Key_Home, Qt::ShiftModifier);
    // Shift+Home from the caret after the pasted break selects "12\r\n", and Ctrl+X takes it to
    // the clipboard.
    Key(Qt::Key_X, Qt::ControlModifier, QString(QChar(24)));
    EXPECT_EQ(Box->EditText(), "5");
    EXPECT_EQ(Clipboard()->AsText(), "12\r\n");
    Key(Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    EXPECT_EQ(Box->EditText(), "12\r\n5");
}

TEST_F(EditBoxTest, ClipboardMessagesSelectedTextAndEditKeys) {
    // The messages act on the selection. Start 6 with length 5 is "world"; cutting it leaves
    // "hello ", and pasting at 0 gives "worldhello ". SetSelText then replaces the six characters
    // from 5, "hello ", with ", ".
    Start("hello world");
    Box->SetSelStart(6);
    Box->SetSelLength(5);
    Box->Perform(WM_COPY);
    EXPECT_EQ(Clipboard()->AsText(), "world");
    Box->Perform(WM_CUT);
    EXPECT_EQ(Box->EditText(), "hello ");
    Box->SetSelStart(0);
    Box->Perform(WM_PASTE);
    EXPECT_EQ(Box->EditText(), "worldhello ");
    Box->SetSelStart(5);
    Box->SetSelLength(6);
    Box->SetSelText(", ");
    EXPECT_EQ(Box->EditText(), "world, ");
    // Backspace and every printable byte start an edit; other control
    // characters do not.
    for (int C : {8, 32, int('a'), 0xC3, 0xFF})
        EXPECT_TRUE(Box->IsEditKey(static_cast<char>(C))) << C;
    for (int C : {0, 1, 9, 13, 27, 31})
        EXPECT_FALSE(Box->IsEditKey(static_cast<char>(C))) << C;
}

TEST_F(EditBoxTest, AMaskCheckedWhileTypingInsertsItsLiterals) {
    // With picture "###-#" and autofill on edit, typing "4" after "123" inserts the "-" in front
    // of it. The refused "a" is offered once to OnInvalidKeys.
    TgxMaskDefs Defs(nullptr);
    TgxMask* Mask = Defs.Masks()->Add();
    Mask->SetName("Code");
    Mask->SetPicture("###-#");
    Mask->SetEvaluate({mcOnEdit});
    Mask->SetAutoFill({mcOnEdit});
    Box->SetMaskDefs(&Defs);
    Box->SetMaskName("Code");
    std::vector<AnsiString> Refused;
    Box->OnInvalidKeys = [&Refused](TObject*, const AnsiString& Keys, bool&) {
        Refused.push_back(Keys);
    };
    Start("");
    Type("12a34");
    EXPECT_EQ(Box->EditText(), "123-4");
    EXPECT_EQ(Refused, std::vector<AnsiString>{"a"});
    // A literal that ends the picture has nothing typed after it to come
    // in front of: it is typed, or filled in by the check on leaving.
    Mask->SetPicture("###-");
    Start("");
    Type("1234");
    EXPECT_EQ(Box->EditText(), "123");
    Type("-");
    EXPECT_EQ(Box->EditText(), "123-");
    // A paste is held to the mask as well.
    Start("");
    // The "x" fails the picture, so the whole paste is refused and the box stays empty.
    Clipboard()->SetAsText("12x");
    Key(Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    EXPECT_EQ(Box->EditText(), "");
    Box->SetMaskDefs(nullptr);
}

TEST_F(EditBoxTest, WrappedTextSelectedWithShiftArrows) {
    // The box is as wide as "wwww " plus 6, so each word and its space fill one line, and the
    // lines start at 0, 5 and 10.
    Box->SetWordWrap(uiOn);
    Box->SetBounds(10, 10, Measure("wwww ") + 6, LineHeight() * 4);
    Start("wwww xxxx yyyy");
    ASSERT_EQ(Box->LineCount(), 3);
    EXPECT_EQ(Box->LineStart(1), 5);
    EXPECT_EQ(Box->LineStart(2), 10);
    Box->SetFocus();
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Box->CaretRow(), 1);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(Box->GetSelText(), "wwww xxxx yyyy");
    // Shift+Up from column 4 of the last line goes to column 4 of the middle line, byte 5 + 4 = 9,
    // so the selection is "wwww xxxx".
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Box->CaretRow(), 1);
    EXPECT_EQ(Box->GetSelText(), "wwww xxxx");
    // The middle line is drawn selected, the last one not.
    EXPECT_TRUE(BandHas(1, clHighlight));
    EXPECT_FALSE(BandHas(2, clHighlight));
    // Down with no shift from the middle line goes to the last.
    Key(Qt::Key_Down);
    EXPECT_EQ(Box->CaretRow(), 2);
    EXPECT_EQ(Box->GetSelLength(), 0);
}

TEST_F(EditBoxTest, TheCaretBlinksOnTheTimerAndTheSelectionShowsWithTheFocus) {
    Start("ab");
    Box->SetFocus();
    ASSERT_TRUE(Box->CaretCreated());
    Key(Qt::Key_End);
    const TPoint At = Box->CaretPoint();
    // After End, the caret's X equals the width of "ab".
    EXPECT_EQ(At.X, Measure("ab"));
    // Two pixels right of the text lies white background; the caret
    // column there is inverted while the caret shows.
    Box->SetText("");
    Box->SetSelStart(0);
    const TPoint Empty = Box->CaretPoint();
    // Three pixels below the caret's top lies inside the caret. The shown caret turns white to
    // black there, and each blink time flips it.
    const int Y = Empty.Y + 3;
    EXPECT_EQ(CaretOwner(), Box);
    EXPECT_EQ(PixelAt(Empty.X, Y), ColorToRGB(clBlack));
    Timers.Advance(GetCaretBlinkTime());
    EXPECT_EQ(PixelAt(Empty.X, Y), ColorToRGB(clWhite));
    Timers.Advance(GetCaretBlinkTime());
    EXPECT_EQ(PixelAt(Empty.X, Y), ColorToRGB(clBlack));

    // Selected text is drawn on the highlight only while focused.
    Start("mmmm");
    Box->SelectAll();
    EXPECT_TRUE(BandHas(0, clHighlight));
    // When the focus moves to another edit, the box's caret is destroyed and the box stops drawing
    // the highlight.
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetTop(100);
    Other->SetFocus();
    EXPECT_FALSE(Box->CaretCreated());
    EXPECT_EQ(CaretOwner(), nullptr);
    EXPECT_FALSE(BandHas(0, clHighlight));
}

// Another control's exit handler that raises while a press focuses the box
// does not keep the caret hidden, then or at a later focus.
TEST_F(EditBoxTest, AnExitHandlerThatRaisesOnAPressLeavesTheCaretShown) {
    int Errors = 0;
    Application->OnException = [&Errors](TObject*, const Exception&) { ++Errors; };
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetTop(100);
    ShowActive(*Form);
    Start("abc");
    Other->SetFocus();
    Other->OnExit = [](TObject*) { throw Exception("refused"); };
    // The press moves the focus away from Other, whose exit handler raises once; OnException
    // counts it.
    SendMouse(Box->Widget(), QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(Box->Widget(), QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(Errors, 1);
    // The caret shows exactly when the box has the focus.
    EXPECT_EQ(CaretDrawn() && CaretOwner() == Box, Box->Focused());
    Other->OnExit = nullptr;
    // With the handler cleared, moving the focus away and back gives the box the caret and draws
    // it.
    Other->SetFocus();
    Box->SetFocus();
    EXPECT_EQ(CaretOwner(), Box);
    EXPECT_TRUE(CaretDrawn());
    Application->OnException = nullptr;
}

TEST_F(EditBoxTest, TypingPastTheRightEdgeScrollsTheCaretBackIntoView) {
    // The box is ten digits wide. Forty digits push the caret past its right edge, and the scroll
    // keeps the caret inside the box; Home scrolls back to 0.
    Box->SetBounds(10, 10, Measure("0123456789"), 20);
    Start("");
    Type("0123456789012345678901234567890123456789");
    EXPECT_GT(Box->ScrollPos(), 0);
    EXPECT_GT(Box->CaretPoint().X, 0);
    EXPECT_LT(Box->CaretPoint().X, Box->Width());
    Key(Qt::Key_Home);
    EXPECT_EQ(Box->ScrollPos(), 0);
    EXPECT_EQ(Box->CaretPoint().X, 0);
}

TEST_F(EditBoxTest, ALongLineScrolledToItsEndStillHitsTheRightCharacter) {
    // Widths summed one character at a time drift from the measure of the
    // whole run; the caret and the hit test must not.
    const AnsiString Text(600, 'm');
    Start(Text);
    Key(Qt::Key_End);
    EXPECT_EQ(Box->TextPos(), 600);
    EXPECT_GE(Box->CaretPoint().X, 0);
    EXPECT_LT(Box->CaretPoint().X, Box->Width());
    const int M = Measure("m");
    QWidget* W = Box->Widget();
    // A click at the caret's own X keeps 600. After WM_MOVE, which keeps the two clicks from
    // pairing, a click three widths of "m" to the left gives 597.
    ClickAt(W, QPoint(Box->CaretPoint().X, 5));
    EXPECT_EQ(Box->TextPos(), 600);
    Box->Perform(WM_MOVE);
    ClickAt(W, QPoint(Box->CaretPoint().X - 3 * M, 5));
    EXPECT_EQ(Box->TextPos(), 597);
}

TEST_F(EditBoxTest, DraggingRightOfASingleLineBoxKeepsScrolling) {
    // The box is half the text's width, so it can scroll. The press at x=1 anchors the selection
    // at 0. A move 10 pixels past the right edge with the left button held scrolls at once, and
    // processing messages scrolls further while the pointer stays outside.
    Box->SetBounds(10, 10, Measure("0123456789") / 2, 20);
    Start("0123456789");
    QWidget* W = Box->Widget();
    SendMouse(W, QEvent::MouseButtonPress, QPoint(1, 5));
    SendMouse(W, QEvent::MouseMove, QPoint(W->width() + 10, 5), Qt::NoButton, Qt::LeftButton);
    const int After = Box->ScrollPos();
    EXPECT_GT(After, 0);
    Application->ProcessMessages();
    EXPECT_GT(Box->ScrollPos(), After);
    EXPECT_EQ(Box->SelByteStart(), 0);
    EXPECT_GT(Box->SelByteLength(), 0);
    SendMouse(W, QEvent::MouseButtonRelease, QPoint(W->width() + 10, 5));
}

TEST_F(EditBoxTest, TheCaretStandsWhereTheTextIsDrawn) {
    // The text's last inked column lies just left of the caret at its end,
    // whatever the alignment.
    for (TAlignment Alignment : {taLeftJustify, taCenter, taRightJustify}) {
        Box->SetAlignment(Alignment);
        Start("xxx");
        Key(Qt::Key_End);
        const int CaretX = Box->CaretPoint().X;
        Box->Perform(WM_PAINT);
        int LastInk = -1;
        for (int X = 0; X < Box->Width(); ++X)
            for (int Y = 0; Y < Box->Height(); ++Y)
                if (ColorToRGB(Box->Canvas()->Pixels(X, Y)) != ColorToRGB(clWhite)) LastInk = X;
        // The last inked column may lie up to 3 pixels left of the caret, or on the caret's own
        // column.
        EXPECT_GE(LastInk, CaretX - 3) << static_cast<int>(Alignment);
        EXPECT_LT(LastInk, CaretX + 1) << static_cast<int>(Alignment);
    }
    Box->SetAlignment(taRightJustify);
    Start("abc");
    EXPECT_EQ(Box->TextPos(), 3); // a right-justified box starts at the end
    Box->SelectAll();
    EXPECT_EQ(Box->TextPos(), 3);
}

TEST_F(EditBoxTest, WrappedLinesKeepTheCaretAtTheEndOfALineOrTheStartOfTheNext) {
    Box->SetWordWrap(uiOn);
    // The box fits "wwww " across, so each four-letter word and its space sit on their own line:
    // six lines in all, three of them showing.
    Box->SetBounds(10, 10, Measure("wwww ") + 6, LineHeight() * 3);
    Start("aaaa bbbb cccc dddd eeee ffff");
    ASSERT_EQ(Box->LineCount(), 6);
    // End on a wrapped line shows the caret at the end of that line; Right
    // then keeps the byte and shows it at the start of the next.
    Key(Qt::Key_End);
    EXPECT_EQ(Box->TextPos(), 5);
    EXPECT_EQ(Box->CaretRow(), 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(Box->TextPos(), 5);
    EXPECT_EQ(Box->CaretRow(), 1);
    Key(Qt::Key_Left);
    EXPECT_EQ(Box->TextPos(), 5);
    EXPECT_EQ(Box->CaretRow(), 0);
    // Page moves go as many lines as the box shows and scroll with them.
    Key(Qt::Key_Home);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Box->CaretRow(), 3);
    EXPECT_EQ(Box->TopLine(), 3);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Box->CaretRow(), 5);
    EXPECT_EQ(Box->TextPos(), 25);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Box->CaretRow(), 2);
    EXPECT_LE(Box->TopLine(), 2);
    // The caret never stands below the box.
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_LE(Box->CaretPoint().Y + LineHeight(), Box->Height());
}

TEST_F(EditBoxTest, AClickPlacesTheCaretAtTheNearestEdgeAndADoubleClickSelectsAll) {
    Start("mmmm");
    QWidget* W = Box->Widget();
    const int M = Measure("m");
    struct Case {
        int X;
        int Pos;
    };
    // Each click picks the nearer character edge. x=1 gives 0. M-1 is nearer the end of the first
    // "m", so 1. M+M/2+1 lies just past the middle of the second "m", so 2. 500 lies past the text
    // and gives the end, 4.
    for (const Case& C : {Case{1, 0}, Case{M - 1, 1}, Case{M + M / 2 + 1, 2}, Case{500, 4}}) {
        ClickAt(W, QPoint(C.X, 5));
        EXPECT_EQ(Box->TextPos(), C.Pos) << C.X;
        Box->Perform(WM_MOVE); // keep the clicks from pairing
    }
    // Dragging selects from where the button went down.
    SendMouse(W, QEvent::MouseButtonPress, QPoint(1, 5));
    // Dragging from x=1 to 2M+1 selects from the press to the edge nearest the pointer: "mm".
    SendMouse(W, QEvent::MouseMove, QPoint(2 * M + 1, 5), Qt::NoButton, Qt::LeftButton);
    SendMouse(W, QEvent::MouseButtonRelease, QPoint(2 * M + 1, 5));
    EXPECT_EQ(Box->GetSelText(), "mm");
    Box->Perform(WM_MOVE);
    // The two clicks have no WM_MOVE between them, so they pair into a double click and select all
    // four characters.
    ClickAt(W, QPoint(1, 5));
    ClickAt(W, QPoint(1, 5));
    EXPECT_EQ(Box->GetSelLength(), 4);
}

// A click puts the caret between two characters as a reader sees them,
// never between a letter and its accents or inside an emoji sequence.
TEST_F(EditBoxTest, AClickNeverPutsTheCaretInsideACharacter) {
    struct Case {
        const char* Name;
        const char* Text;
        std::vector<int> Edges;
    };
    // Edges are the byte positions the caret may take. In the first text each "e" with its
    // two-byte mark ends at 3 and 6, and "E" with two marks ends at 11. Every X from 0 to 4 pixels
    // past the text's width is clicked, and the caret must land on one of these edges.
    const Case cases[] = {
        {"decomposed accents", "e\xCC\x81" "e\xCC\x81" "E\xCC\x81\xCC\xA3", {0, 3, 6, 11}},
        {"Hebrew points", "שָׁלוֹ", {0, 6, 8, 12}},
        {"flags and tones", "🇬🇷👍🏽x", {0, 8, 16, 17}},
    };
    QWidget* W = Box->Widget();
    for (const Case& c : cases) {
        Start(c.Text);
        for (int X = 0; X <= Measure(c.Text) + 4; ++X) {
            SCOPED_TRACE(testing::Message() << c.Name << " " << X);
            ClickAt(W, QPoint(X, 5));
            EXPECT_NE(std::find(c.Edges.begin(), c.Edges.end(), Box->TextPos()), c.Edges.end())
                << Box->TextPos();
            Box->Perform(WM_MOVE); // keep the clicks from pairing
        }
    }
}

TEST_F(EditBoxTest, EditsKeepAnUndoStateAndValuesDropIt) {
    std::vector<bool> Changes;
    // Only the first flag of each OnChanged call is recorded.
    Box->OnChanged = [&Changes](TObject*, bool Edit, bool, bool) { Changes.push_back(Edit); };
    Start("old");
    Box->SetEditText("new", true);
    EXPECT_TRUE(Box->UndoSaved());
    Box->SetEditText("newer", true);
    // With true, the first SetEditText saved an undo state, so Undo returns to "old", the text
    // before the first edit, not to "new".
    EXPECT_TRUE(Box->Undo());
    EXPECT_EQ(Box->EditText(), "old");
    // With false, the new text replaces the old and the undo state is dropped.
    Box->SetEditText("new", false);
    EXPECT_FALSE(Box->UndoSaved());
    Key(Qt::Key_End);
    Type("s");
    // SetText drops the undo state even right after typing.
    Box->SetText("value");
    EXPECT_FALSE(Box->UndoSaved());
    // Edits the grid refuses change nothing.
    Box->OnEdit = [](TObject*, bool& Cancel) { Cancel = true; };
    Type("x");
    Box->SetEditText("refused", true);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Box->EditText(), "value");
    // set, edit, edit, undo (a value), edit, typed, set
    EXPECT_EQ(Changes, (std::vector<bool>{false, true, true, false, true, true, false}));
}

} // namespace

// The edit box driven as the grid drives it: keys it keeps or leaves to the
// grid, the length limit, undo, selection calls and the events each raises.
using namespace grid;

namespace {

// Second fixture, with no font set. It records the keys passed to the grid, the flag of each
// OnNotifyChanged, and OnChanged's three flags as a string such as "101", in argument order.
class EditBoxEvents : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 400, 300);
        Box = new TgxGridEditBox(Form);
        Box->SetParent(Form);
        Box->SetBounds(10, 10, 200, 20);
        Box->SetWordWrap(uiOff);
        Box->OnEndKeyDown = [this](TObject*, Word& K, TShiftState) { Passed.push_back(K); };
        Box->OnNotifyChanged = [this](TObject*, bool V) { Notified.push_back(V); };
        Box->OnChanged = [this](TObject*, bool A, bool B, bool C) {
            Changed.push_back(std::string{A ? "1" : "0"} + (B ? "1" : "0") + (C ? "1" : "0"));
        };
        Form->Show();
    }
    void TearDown() override {
        delete Form;
        Clipboard()->Clear();
    }
    void Key(int QtKey, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = {}) {
        TypeKey(Box->Widget(), QtKey, Text, Mods);
    }
    // Clears all three records before the action under test.
    void Reset() {
        Passed.clear();
        Notified.clear();
        Changed.clear();
    }

    TForm* Form = nullptr;
    TgxGridEditBox* Box = nullptr;
    std::vector<Word> Passed;
    std::vector<bool> Notified;
    std::vector<std::string> Changed;
};

TEST_F(EditBoxEvents, LengthLimitCountsALineBreakAsTwo) {
    Box->SetMaxLength(5);
    Box->SetEditText("abcd", false);
    // TextPosToSelStart moves the caret to the selection start, 4, so keys go in at the end.
    Box->SetSelStart(4);
    Box->TextPosToSelStart();
    Key(Qt::Key_Return, Qt::ControlModifier, "\r");
    EXPECT_EQ(Box->EditText(), "abcd");
    TypeText(Box->Widget(), "ef");
    EXPECT_EQ(Box->EditText(), "abcde");
    // A negative limit is stored as 0.
    Box->SetMaxLength(-3);
    EXPECT_EQ(Box->MaxLength(), 0);
}

TEST_F(EditBoxEvents, ControlCharactersTypedOrKept) {
    // Ctrl+B inserts byte 2, and plain Return inserts nothing. Ctrl+A selects all three
    // characters, and Ctrl+Return then replaces the selection with CR LF.
    Box->SetEditText("xy", false);
    Box->SetSelStart(2);
    Box->TextPosToSelStart();
    Key(Qt::Key_B, Qt::ControlModifier, QString(QChar(2)));
    EXPECT_EQ(Box->EditText(), std::string("xy\x02"));
    Key(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(Box->EditText(), std::string("xy\x02"));
    Key(Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    EXPECT_EQ(Box->EditText(), std::string("xy\x02"));
    EXPECT_EQ(Box->GetSelLength(), 3);
    Key(Qt::Key_Return, Qt::ControlModifier, "\r");
    EXPECT_EQ(Box->EditText(), "\r\n");
}

TEST_F(EditBoxEvents, EscapeUndoesOnceThenPassesToTheGrid) {
    Box->SetText("old");
    Box->SetSelStart(3);
    Box->TextPosToSelStart();
    TypeText(Box->Widget(), "xy");
    EXPECT_EQ(Box->EditText(), "oldxy");
    Reset();
    // Escape returns to "old" and clears the undo state, so the second Escape has nothing to undo
    // and is passed.
    Key(Qt::Key_Escape);
    EXPECT_EQ(Box->EditText(), "old");
    EXPECT_TRUE(Passed.empty());
    EXPECT_FALSE(Box->UndoSaved());
    Key(Qt::Key_Escape);
    EXPECT_EQ(Passed, std::vector<Word>{VK_ESCAPE});
}

TEST_F(EditBoxEvents, CancelledUndoStillKeepsTheKey) {
    Box->SetText("old");
    Box->SetSelStart(3);
    Box->TextPosToSelStart();
    TypeText(Box->Widget(), "x");
    Box->OnUndoChanged = [](TObject*, bool, bool& Cancel) { Cancel = true; };
    Reset();
    Key(Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
    EXPECT_EQ(Box->EditText(), "oldx");
    EXPECT_TRUE(Passed.empty());
}

TEST_F(EditBoxEvents, KeysLeftToTheGrid) {
    struct Case {
        const char* Name;
        const char* Text;
        int SelStart, SelLength;
        int QtKey;
        Qt::KeyboardModifiers Mods;
        bool Passes;
        int CaretAfter;
    };
    // Each case sets the text and the selection, puts the caret at the selection start, and sends
    // one key. Alt+Left passes without moving the caret. Backspace in an empty box, Delete at the
    // end and Shift+Right at the end are kept though they change nothing. Up and PageDown in a
    // one-line box pass.
    const Case Cases[] = {
        {"right, all selected", "abc", 0, 3, Qt::Key_Right, Qt::NoModifier, true, 0},
        {"left in empty box", "", 0, 0, Qt::Key_Left, Qt::NoModifier, true, 0},
        {"right at the end", "abc", 3, 0, Qt::Key_Right, Qt::NoModifier, true, 3},
        {"right inside", "abc", 1, 0, Qt::Key_Right, Qt::NoModifier, false, 2},
        {"up one-line box", "abc", 1, 0, Qt::Key_Up, Qt::NoModifier, true, 1},
        {"ctrl home at start", "abc", 0, 0, Qt::Key_Home, Qt::ControlModifier, true, 0},
        {"ctrl end inside", "abc", 1, 0, Qt::Key_End, Qt::ControlModifier, false, 3},
        {"alt left", "abc", 2, 0, Qt::Key_Left, Qt::AltModifier, true, 2},
        {"backspace empty", "", 0, 0, Qt::Key_Backspace, Qt::NoModifier, false, 0},
        {"delete at end", "abc", 3, 0, Qt::Key_Delete, Qt::NoModifier, false, 3},
        {"page down one-line", "abc", 1, 0, Qt::Key_PageDown, Qt::NoModifier, true, 1},
        {"shift right at end", "abc", 3, 0, Qt::Key_Right, Qt::ShiftModifier, false, 3},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Box->SetText(C.Text);
        Box->SetSelStart(C.SelStart);
        Box->TextPosToSelStart();
        Box->SetSelLength(C.SelLength);
        Reset();
        Key(C.QtKey, C.Mods);
        EXPECT_EQ(!Passed.empty(), C.Passes);
        EXPECT_EQ(Box->TextPos(), C.CaretAfter);
    }
}

TEST_F(EditBoxEvents, SelectionCallsClampAndNotify) {
    Box->SetText("abcdef");
    // From start 2 in "abcdef", a length of 10 is clamped to the 4 characters left, "cdef", with
    // one notification carrying false.
    Box->SetSelStart(2);
    Reset();
    Box->SetSelLength(10);
    EXPECT_EQ(Box->GetSelLength(), 4);
    EXPECT_EQ(Box->GetSelText(), "cdef");
    EXPECT_EQ(Notified, std::vector<bool>{false});
    Reset();
    // Out-of-range calls change nothing and notify nothing. Moving the start to 1 then collapses
    // the length to 0 with one notification.
    Box->SetSelStart(9);
    Box->SetSelStart(-1);
    Box->SetSelLength(-2);
    EXPECT_TRUE(Notified.empty());
    EXPECT_EQ(Box->GetSelStart(), 2);
    Box->SetSelStart(1);
    EXPECT_EQ(Box->GetSelLength(), 0);
    EXPECT_EQ(Notified, std::vector<bool>{false});
}

TEST_F(EditBoxEvents, EditsReportTheirChange) {
    Box->SetText("abc");
    Box->SetSelStart(1);
    Box->SetSelLength(1);
    Reset();
    // SetSelText reports "100", and its last notification carries true. A typed key reports "111",
    // Backspace "101", and Ctrl+Return "111", like a typed character.
    Box->SetSelText("XY");
    EXPECT_EQ(Box->EditText(), "aXYc");
    EXPECT_EQ(Changed, std::vector<std::string>{"100"});
    ASSERT_FALSE(Notified.empty());
    EXPECT_TRUE(Notified.back());
    Reset();
    Key(Qt::Key_Q, Qt::NoModifier, "q");
    EXPECT_EQ(Changed, std::vector<std::string>{"111"});
    Reset();
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Changed, std::vector<std::string>{"101"});
    Reset();
    Key(Qt::Key_Return, Qt::ControlModifier, "\r");
    EXPECT_EQ(Changed, std::vector<std::string>{"111"});
}

// A character typed in is reported as typed also when the key handler
// after it raises.
TEST_F(EditBoxEvents, ATypedCharacterIsReportedWhenTheKeyHandlerAfterItRaises) {
    int Errors = 0;
    Application->OnException = [&Errors](TObject*, const Exception&) { ++Errors; };
    // The handler that runs after the character raises once. The "q" is already in the text and
    // reported as "111".
    Box->OnEndKeyPress = [](TObject*, char&) { throw Exception("refused"); };
    Reset();
    Key(Qt::Key_Q, Qt::NoModifier, "q");
    Box->OnEndKeyPress = nullptr;
    Application->OnException = nullptr;
    EXPECT_EQ(Errors, 1);
    EXPECT_EQ(Box->EditText(), "q");
    EXPECT_EQ(Changed, std::vector<std::string>{"111"});
}

TEST_F(EditBoxEvents, RefusedEditsChangeNothing) {
    Box->SetText("abc");
    Box->SelectAll();
    // With OnEdit cancelling, cut, Delete, typing and paste all leave "abc". They report no change
    // and save no undo state.
    Box->OnEdit = [](TObject*, bool& Cancel) { Cancel = true; };
    Reset();
    Key(Qt::Key_X, Qt::ControlModifier, QString(QChar(24)));
    Key(Qt::Key_Delete);
    Key(Qt::Key_Q, Qt::NoModifier, "q");
    Clipboard()->SetAsText("zz");
    Key(Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    EXPECT_EQ(Box->EditText(), "abc");
    EXPECT_TRUE(Changed.empty());
    EXPECT_FALSE(Box->UndoSaved());
}

TEST_F(EditBoxEvents, PasteObeysTheLengthLimit) {
    Box->SetText("abc");
    Box->SetSelStart(3);
    Box->TextPosToSelStart();
    Box->SetMaxLength(5);
    Clipboard()->SetAsText("xyz");
    // "xyz" after "abc" would make 6, more than 5, and is refused. "xy" fills the limit, and
    // Escape undoes the paste back to "abc".
    Key(Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    EXPECT_EQ(Box->EditText(), "abc");
    Clipboard()->SetAsText("xy");
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Box->EditText(), "abcxy");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Box->EditText(), "abc");
}

TEST_F(EditBoxEvents, EditKeys) {
    for (int C = 0; C < 256; ++C) {
        // Byte 8, Backspace, and every byte of 32 or above count as edit keys; no other control
        // byte does.
        const bool Expected = C == 8 || C >= 32;
        EXPECT_EQ(Box->IsEditKey(static_cast<char>(C)), Expected) << C;
    }
}

TEST_F(EditBoxEvents, ShiftMovesFlipOverTheAnchor) {
    struct Step {
        int QtKey;
        Qt::KeyboardModifiers Mods;
        int SelStart, SelLength, Caret;
    };
    // In "abc def" the caret and anchor start at 3. Shift+Left extends to 2 (start 2, length 1),
    // then to 1. Ctrl+Shift+Right moves by word from 1 to 4, passing over the anchor, so the
    // selection flips to 3..4. Shift+Home selects 0..3 with the caret at 0, and after F2 the
    // selection is empty at 0.
    const Step Steps[] = {
        {Qt::Key_Left, Qt::ShiftModifier, 2, 1, 2},
        {Qt::Key_Left, Qt::ShiftModifier, 1, 2, 1},
        {Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier, 3, 1, 4},
        {Qt::Key_Home, Qt::ShiftModifier, 0, 3, 0},
        {Qt::Key_F2, Qt::NoModifier, 0, 0, 0},
    };
    Box->SetText("abc def");
    Box->SetSelStart(3);
    Box->TextPosToSelStart();
    for (const Step& S : Steps) {
        SCOPED_TRACE(S.QtKey);
        Key(S.QtKey, S.Mods);
        EXPECT_EQ(Box->GetSelStart(), S.SelStart);
        EXPECT_EQ(Box->GetSelLength(), S.SelLength);
        EXPECT_EQ(Box->TextPos(), S.Caret);
    }
}

TEST_F(EditBoxEvents, LeadAndTrailByteMakeOneCharacter) {
    Box->SetText("");
    // One key event carries both bytes of one character. The text takes 2 bytes and the caret
    // stands at 2; Left steps back over both, and SelectAll counts one character.
    QKeyEvent Lead(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xc3\xa9"));
    QApplication::sendEvent(Box->Widget(), &Lead);
    EXPECT_EQ(Box->EditText().size(), 2u);
    EXPECT_EQ(Box->TextPos(), 2);
    Key(Qt::Key_Left);
    EXPECT_EQ(Box->TextPos(), 0);
    Box->SelectAll();
    EXPECT_EQ(Box->GetSelLength(), 1);
}

TEST_F(EditBoxEvents, ValueAndRefusedSetText) {
    Box->SetText("abc");
    Box->SetSelStart(3);
    Box->TextPosToSelStart();
    TypeText(Box->Widget(), "d");
    ASSERT_TRUE(Box->UndoSaved());
    Reset();
    // SetText drops the saved undo state, puts the caret at 0, and reports one change whose first
    // two flags are 0.
    Box->SetText("new");
    EXPECT_FALSE(Box->UndoSaved());
    EXPECT_EQ(Box->TextPos(), 0);
    ASSERT_EQ(Changed.size(), 1u);
    EXPECT_EQ(Changed[0].substr(0, 2), "00");
    // With OnCanChange cancelling, the next SetText is refused and "new" stays.
    Box->OnCanChange = [](TObject*, bool, bool& Cancel) { Cancel = true; };
    Box->SetText("refused");
    EXPECT_EQ(Box->EditText(), "new");
}

// A resize handler that raises while a shorter text arrives as an edit
// leaves the box on that text: what is typed next goes in at the caret.
TEST_F(EditBoxEvents, AResizeHandlerThatRaisesOnANewTextLeavesTheBoxEditingIt) {
    Box->SetText("hello");
    Box->SetSelStart(5);
    Box->TextPosToSelStart();
    Box->OnEditTextResized = [](TObject*, bool) { throw Exception("refused"); };
    // The resize handler's exception comes out of SetEditText to the caller, yet the text is
    // already "ab" with the caret at 0. "z" goes in at 0, and "!" after End gives "zab!".
    EXPECT_THROW(Box->SetEditText("ab", true), Exception);
    Box->OnEditTextResized = nullptr;
    EXPECT_EQ(Box->EditText(), "ab");
    EXPECT_EQ(Box->TextPos(), 0);
    TypeText(Box->Widget(), "z");
    Key(Qt::Key_End);
    TypeText(Box->Widget(), "!");
    EXPECT_EQ(Box->EditText(), "zab!");
}

TEST_F(EditBoxEvents, DoubleClickSelectsAll) {
    Box->SetText("hello");
    // Two clicks at the same point in a row pair into a double click and select all five
    // characters.
    ClickAt(Box->Widget(), QPoint(5, 5));
    ClickAt(Box->Widget(), QPoint(5, 5));
    EXPECT_EQ(Box->GetSelLength(), 5);
}

TEST_F(EditBoxEvents, MultiLineUpDownAndPages) {
    // The box is 60 by 120, and the text is twelve one-letter lines joined by CR LF.
    Box->SetBounds(10, 10, 60, 120);
    Box->SetWordWrap(uiOn);
    Box->SetText("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\nk\r\nl");
    ASSERT_TRUE(Box->IsMultiLine());
    ASSERT_EQ(Box->LineCount(), 12);
    Reset();
    Key(Qt::Key_Down);
    EXPECT_EQ(Box->CaretRow(), 1);
    Key(Qt::Key_Up);
    EXPECT_EQ(Box->CaretRow(), 0);
    // Up on the first line is passed to the grid.
    Key(Qt::Key_Up);
    EXPECT_EQ(Passed, std::vector<Word>{VK_UP});
    // PageDown moves more than one line. PageUp returns to row 0 with the view at the top.
    // Ctrl+End reaches row 11 and scrolls, and Home goes to the start of that line.
    Key(Qt::Key_PageDown);
    const int Paged = Box->CaretRow();
    EXPECT_GT(Paged, 1);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Box->CaretRow(), 0);
    EXPECT_EQ(Box->TopLine(), 0);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Box->CaretRow(), 11);
    EXPECT_GT(Box->TopLine(), 0);
    Key(Qt::Key_Home);
    EXPECT_EQ(Box->TextPos(), Box->LineStart(11));
}

TEST_F(EditBoxEvents, DragPastTheRightEdgeKeepsScrolling) {
    Box->SetText("a fairly long line of text that runs well past the box edge");
    // The press at x=5 sets the anchor, and the move to x=260 lies past the 200-pixel box.
    // Scrolling goes on while events are processed. After the release, further processing changes
    // nothing, and the selection runs from the anchor to the caret.
    SendMouse(Box->Widget(), QEvent::MouseButtonPress, QPoint(5, 5));
    const int Anchor = Box->TextPos();
    SendMouse(Box->Widget(), QEvent::MouseMove, QPoint(260, 5), Qt::NoButton, Qt::LeftButton);
    const int First = Box->ScrollPos();
    EXPECT_GT(First, 0);
    for (int I = 0; I < 5; ++I)
        QApplication::processEvents();
    EXPECT_GT(Box->ScrollPos(), First);
    SendMouse(Box->Widget(), QEvent::MouseButtonRelease, QPoint(260, 5));
    QApplication::processEvents();
    const int Released = Box->ScrollPos();
    QApplication::processEvents();
    EXPECT_EQ(Box->ScrollPos(), Released);
    EXPECT_EQ(Box->GetSelStart(), Anchor);
    EXPECT_EQ(Box->GetSelStart() + Box->GetSelLength(), Box->TextPos());
}

TEST_F(EditBoxEvents, CutReportsAndAlignedSelectAll) {
    Box->SetText("abc");
    Box->SelectAll();
    Reset();
    // Shift+Delete cuts: "abc" goes to the clipboard, and the change is reported as "101".
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Box->EditText(), "");
    EXPECT_EQ(Clipboard()->AsText(), "abc");
    EXPECT_EQ(Changed, std::vector<std::string>{"101"});
    Box->SetAlignment(taRightJustify);
    Box->SetText("xyz");
    // In a right-justified box, SelectAll leaves the caret at the end, 3.
    Box->SelectAll();
    EXPECT_EQ(Box->TextPos(), 3);
    EXPECT_EQ(Box->GetSelLength(), 3);
    Box->SetSelStart(1);
    Box->TextPosToSelStart();
    Reset();
    // A second SetSelStart(1), where the selection already starts, notifies nothing.
    Box->SetSelStart(1);
    EXPECT_TRUE(Notified.empty());
}

TEST_F(EditBoxEvents, MaskRefusalIsOfferedToInvalidKeys) {
    // The mask "*#" has no evaluation set here, yet refused keys are still offered to
    // OnInvalidKeys, and Accept decides whether they go in. With the mask name cleared, no check
    // applies and "c" goes in.
    auto* Defs = new TgxMaskDefs(Form);
    TgxMask* Mask = Defs->Masks()->Add();
    Mask->SetName("Digits");
    Mask->SetPicture("*#");
    Box->SetMaskDefs(Defs);
    Box->SetMaskName("Digits");
    Box->SetText("");
    std::vector<std::string> Offered;
    bool Accept = false;
    Box->OnInvalidKeys = [&](TObject*, const AnsiString& Keys, bool& A) {
        Offered.push_back(Keys);
        A = Accept;
    };
    TypeText(Box->Widget(), "1a");
    EXPECT_EQ(Box->EditText(), "1");
    EXPECT_EQ(Offered, std::vector<std::string>{"a"});
    Accept = true;
    TypeText(Box->Widget(), "b");
    EXPECT_EQ(Box->EditText(), "1b");
    Box->SetMaskName("");
    Accept = false;
    TypeText(Box->Widget(), "c");
    EXPECT_EQ(Box->EditText(), "1bc");
}

} // namespace
