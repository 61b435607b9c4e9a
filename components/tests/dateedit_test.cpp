// The date edit: its key filter, the rewriting on exit, the message for a
// text that is no date, and the process-wide format it sets.
#include "components/DateEdit.h"

#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>
#include "platform/classes/Filer.h"
#include "platform/gui/QtApp.h"
#include "platform/rtl/Streams.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

using components::TPWDateEdit;

// Reaches the key filter without going through Qt.
class ProbeDateEdit : public TPWDateEdit {
public:
    using TPWDateEdit::KeyPress;
    using TPWDateEdit::TPWDateEdit;
};

// Each test gets a shown form holding the probed date edit and a plain edit that can take the
// focus. The form owns both, so deleting it in TearDown frees them. The format settings are reset
// because SetFormat writes the process-wide short date format.
class DateEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 300, 200);
        Edit = new ProbeDateEdit(Form);
        Edit->SetParent(Form);
        Other = new TEdit(Form);
        Other->SetParent(Form);
        Other->SetTop(40);
        Form->Show();
    }
    void TearDown() override {
        delete Form;
        ResetFormatSettings();
    }

    TForm* Form = nullptr;
    ProbeDateEdit* Edit = nullptr;
    TEdit* Other = nullptr;
};

// KeyPress takes the key by reference and turns a refused key into '\0'. With a format, digits,
// '-', '/' and backspace keep their value, while letters, the blank, Return, Escape and '.' are
// cleared.
TEST_F(DateEditTest, WithAFormatOnlyDigitsSeparatorsAndBackspacePass) {
    Edit->SetFormat("mm/dd/yyyy");
    struct Case {
        char Key;
        bool Passes;
    };
    for (const Case& C : {Case{'0', true}, Case{'9', true}, Case{'-', true}, Case{'/', true},
                          Case{'\b', true}, Case{'a', false}, Case{' ', false}, Case{'\r', false},
                          Case{'\x1b', false}, Case{'.', false}}) {
        char Key = C.Key;
        Edit->KeyPress(Key);
        // The key's number is streamed so that a failing case also names control characters that
        // would not print.
        EXPECT_EQ(Key, C.Passes ? C.Key : '\0') << static_cast<int>(C.Key);
    }
    // Typed through the widget the same filter applies: "12a-3 1/x4" loses 'a', the blank and 'x',
    // leaving "12-31/4".
    TypeText(Edit->Widget(), "12a-3 1/x4");
    EXPECT_EQ(Edit->Text(), "12-31/4");
}

TEST_F(DateEditTest, WithoutAFormatEveryKeyPasses) {
    // Without a format MaxLength stays 0, and every key, Return included, comes back from KeyPress
    // unchanged.
    EXPECT_EQ(Edit->MaxLength(), 0);
    for (char Key : {'a', ' ', '\r', '.'}) {
        char K = Key;
        Edit->KeyPress(K);
        EXPECT_EQ(K, Key);
    }
    TypeText(Edit->Widget(), "Dec 31");
    EXPECT_EQ(Edit->Text(), "Dec 31");
}

// Of the five keys only Ctrl+C, Ctrl+V and Ctrl+X (3, 22, 24) reach the handler. The digit passes
// the filter but is not reported, and the letter is cleared.
TEST_F(DateEditTest, OnlyClipboardKeysReachOnKeyPress) {
    std::vector<int> Seen;
    Edit->OnKeyPress = [&](TObject*, char& Key) { Seen.push_back(Key); };
    Edit->SetFormat("mm/dd/yyyy");
    for (char Key : {'\x03', '1', '\x16', 'a', '\x18'}) {
        char K = Key;
        Edit->KeyPress(K);
    }
    EXPECT_EQ(Seen, (std::vector<int>{3, 22, 24}));
}

// FormatDate reads the text under the process format and writes it back padded in the edit's
// format. For example "1/ 2/2004" becomes "01/02/2004" and the leap day 2/29/2004 is accepted.
// Empty text stays empty, and none of these cases shows a message.
TEST_F(DateEditTest, ValidTextsAreRewrittenInTheFormat) {
    Edit->SetFormat("mm/dd/yyyy");
    TMessageBoxRecorder Boxes;
    struct Case {
        const char* Typed;
        const char* Shown;
    };
    for (const Case& C : {Case{"12-31-2004", "12/31/2004"}, Case{"1/ 2/2004", "01/02/2004"},
                          Case{"2/29/2004", "02/29/2004"}, Case{"", ""}})
        EXPECT_EQ(Edit->FormatDate(C.Typed), C.Shown) << C.Typed;
    EXPECT_TRUE(Boxes.Boxes.empty());

    // Leaving the control does the same.
    Edit->SetFocus();
    // SetText while focused, then focusing Other, runs the exit check that rewrites "7-4-2004" as
    // "07/04/2004".
    Edit->SetText("7-4-2004");
    Other->SetFocus();
    EXPECT_EQ(Edit->Text(), "07/04/2004");
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// 13 is no month under mm/dd/yyyy, so "13/45/2004" fails. The exit shows one box and keeps both
// the text and the focus.
TEST_F(DateEditTest, AnInvalidDateKeepsTheTextAndTheFocus) {
    Edit->SetFormat("mm/dd/yyyy");
    TMessageBoxRecorder Boxes;
    Edit->SetFocus();
    Edit->SetText("13/45/2004");
    // The focus moves the way a click or Tab moves it.
    Other->Widget()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Edit->Text(), "13/45/2004");
    // ActiveControl still being Edit after the move shows that the focus was taken back.
    EXPECT_EQ(Form->ActiveControl(), Edit);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "Invalid date.  Re-enter as mm/dd/yyyy");
    EXPECT_EQ(Boxes.Boxes[0].Caption, "Error");
    EXPECT_EQ(Boxes.Boxes[0].Flags, 0u);

    // Each further exit with the same text tells again.
    Other->Widget()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Boxes.Boxes.size(), 2u);
}

// Assigning OnExit stops the rewriting: the handler runs and "7-4-2004" stays as it was set.
TEST_F(DateEditTest, AnOwnOnExitHandlerReplacesTheRewriting) {
    Edit->SetFormat("mm/dd/yyyy");
    bool Called = false;
    Edit->OnExit = [&](TObject*) { Called = true; };
    Edit->SetFocus();
    Edit->SetText("7-4-2004");
    Other->SetFocus();
    EXPECT_TRUE(Called);
    EXPECT_EQ(Edit->Text(), "7-4-2004");
}

// Owned by no form, the edit still reports the bad date once and returns the text it was given,
// since 31 is no month here. ResetFormatSettings is called by hand because a plain TEST has no
// TearDown.
TEST(DateEditAlone, AnInvalidDateOffAnyFormShowsTheMessageAndRaisesNothing) {
    TPWDateEdit Edit(nullptr);
    Edit.SetFormat("mm/dd/yyyy");
    TMessageBoxRecorder Boxes;
    EXPECT_EQ(Edit.FormatDate("31/12/2004"), "31/12/2004");
    EXPECT_EQ(Boxes.Boxes.size(), 1u);
    ResetFormatSettings();
}

// Day zero and every date below 1.0, fractions such as 0.75 and -0.5 included, show empty text.
// From 1.0 (12/31/1899) whole days are shown and the time part is dropped, so 38353.25 shows
// 01/01/2005. Values past 2958465.5 (12/31/9999), infinities and NaN show empty text too.
TEST_F(DateEditTest, SetDateShowsOnlyDaysAfterDayZeroThatTheCalendarHas) {
    Edit->SetFormat("mm/dd/yyyy");
    TMessageBoxRecorder Boxes;
    constexpr double Inf = std::numeric_limits<double>::infinity();
    struct Case {
        double Date;
        const char* Shown;
    };
    for (const Case& C :
         {Case{0.0, ""}, Case{-1.0, ""}, Case{-3.0, ""}, Case{-0.5, ""}, Case{-400.5, ""},
          Case{0.75, ""}, Case{1.0, "12/31/1899"}, Case{38352.6, "12/31/2004"},
          Case{38353.25, "01/01/2005"}, Case{2958465.5, "12/31/9999"},
          // Past the last day of the calendar there is nothing to show.
          Case{2958466.0, ""}, Case{1e300, ""}, Case{Inf, ""}, Case{-Inf, ""},
          Case{std::numeric_limits<double>::quiet_NaN(), ""}}) {
        // The text starts as "x" so that an empty result proves SetDate cleared it.
        Edit->SetText("x");
        Edit->SetDate(TDateTime(C.Date));
        EXPECT_EQ(Edit->Text(), C.Shown) << C.Date;
        // What it shows passes the check when the operator leaves the control.
        Edit->SetFocus();
        Other->SetFocus();
        EXPECT_EQ(Edit->Text(), C.Shown) << C.Date;
    }
    // gtest builds the streamed message only when the expectation fails, so Boxes[0] is read only
    // when a box exists.
    EXPECT_TRUE(Boxes.Boxes.empty()) << Boxes.Boxes[0].Text;
}

// GetDate parses the current text under the process format set by SetFormat. Under dd/mm/yyyy, 1
// February 2004 shows as "01/02/2004" and reads back as the same serial.
TEST_F(DateEditTest, GetDateReadsTheTextBack) {
    TMessageBoxRecorder Boxes;
    Edit->SetFormat("dd/mm/yyyy");
    Edit->SetDate(EncodeDate(2004, 2, 1));
    EXPECT_EQ(Edit->Text(), "01/02/2004");
    EXPECT_EQ(static_cast<double>(Edit->GetDate()), static_cast<double>(EncodeDate(2004, 2, 1)));
    Edit->SetText("");
    // Empty text and text that is no date both read as 0.0.
    EXPECT_EQ(static_cast<double>(Edit->GetDate()), 0.0);
    Edit->SetText("45/45/2004");
    EXPECT_EQ(static_cast<double>(Edit->GetDate()), 0.0);

    Edit->SetFormat("mm/dd/yyyy");
    Edit->SetText("01/01/2005");
    // 38353.0 is 1 January 2005, the same day SetDate showed for 38353.25.
    EXPECT_DOUBLE_EQ(static_cast<double>(Edit->GetDate()), 38353.0);
    for (const char* Text : {"13/45/2004", "junk"}) {
        Edit->SetText(Text);
        EXPECT_DOUBLE_EQ(static_cast<double>(Edit->GetDate()), 0.0) << Text;
    }
    // A text that is no date reads as day zero without a message.
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// SetFormat copies the format into FormatSettings and puts DateSeparator back to '/'. Every edit
// then parses with that shared setting, whatever its own format is.
TEST_F(DateEditTest, TheLastFormatSetDecidesHowEveryDateEditParses) {
    auto* European = new TPWDateEdit(Form);
    European->SetFormat("dd/mm/yyyy");
    EXPECT_EQ(FormatSettings().ShortDateFormat, "dd/mm/yyyy");
    // With dd/mm/yyyy current, "02/01/2004" is read day first and written back unchanged.
    EXPECT_EQ(European->FormatDate("02/01/2004"), "02/01/2004");

    // The separator is set to '.' first, to show that the next SetFormat puts '/' back rather than
    // keeping it.
    FormatSettings().DateSeparator = '.';
    Edit->SetFormat("mm/dd/yyyy");
    EXPECT_EQ(FormatSettings().DateSeparator, '/');
    // Read month first now, written back day first.
    EXPECT_EQ(European->FormatDate("02/01/2004"), "01/02/2004");
}

} // namespace

// The date edit on a shown form: the keys it lets through, the text it
// writes back when the focus leaves it, the message for a text that is no
// date, and the process-wide format it sets.
using namespace components;

namespace {

// The same control is driven here with real Qt events. EnsureQtApplication runs before any widget
// is made, the edits get explicit bounds, and OnKeyPress records every key that reaches the
// handler into Reached.
class DateEntry : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 300, 200);
        Edit = new TPWDateEdit(Form);
        Edit->SetParent(Form);
        Edit->SetBounds(10, 10, 120, 24);
        Other = new TEdit(Form);
        Other->SetParent(Form);
        Other->SetBounds(10, 50, 120, 24);
        Form->Show();
        Edit->OnKeyPress = [this](TObject*, char& Key) { Reached.push_back(Key); };
    }
    void TearDown() override {
        delete Form;
        ResetFormatSettings();
    }

    // Type focuses the edit, then sends a press and a release to the widget Qt reports as focused.
    // When Qt reports none it falls back to the edit's widget. The Text argument carries the
    // character the edit sees.
    void Type(int QtKey, const QString& Text, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        Edit->SetFocus();
        QWidget* W = QApplication::focusWidget() ? QApplication::focusWidget() : Edit->Widget();
        QKeyEvent Down(QEvent::KeyPress, QtKey, Modifiers, Text);
        QApplication::sendEvent(W, &Down);
        QKeyEvent Up(QEvent::KeyRelease, QtKey, Modifiers, Text);
        QApplication::sendEvent(W, &Up);
    }
    void TypeText(const char* Text) {
        // Key code 0 with a one-character text sends only the character, the way typed text
        // arrives.
        for (const char* p = Text; *p; ++p)
            Type(0, QString(QChar(*p)));
    }
    // Types Text into the edit and moves the focus away.
    void EnterAndLeave(const AnsiString& Text) {
        // SetText does not pass through the key filter, so the exit check sees the text exactly as
        // given.
        Edit->SetFocus();
        Edit->SetText(Text);
        Other->SetFocus();
    }

    TForm* Form = nullptr;
    TPWDateEdit* Edit = nullptr;
    TEdit* Other = nullptr;
    std::vector<char> Reached;
};

// Typed "1a2 -/" keeps "12-/": the letter and the blank are dropped, and Return and Escape add
// nothing. Backspace then removes the '/'. Even with a format set, MaxLength stays 0.
TEST_F(DateEntry, WithAFormatOnlyDigitsSeparatorsAndBackspacePass) {
    Edit->SetFormat("mm/dd/yyyy");
    TypeText("1a2 -/");
    Type(Qt::Key_Return, "\r");
    Type(Qt::Key_Escape, "\x1b");
    EXPECT_EQ(Edit->Text(), "12-/");
    Type(Qt::Key_Backspace, "\b");
    EXPECT_EQ(Edit->Text(), "12-");
    EXPECT_TRUE(Reached.empty()); // typed keys never reach OnKeyPress
    EXPECT_EQ(Edit->MaxLength(), 0);
}

// Without a format the letters and the blank are kept, and none of these typed keys reach
// OnKeyPress either.
TEST_F(DateEntry, WithoutAFormatEveryKeyPasses) {
    TypeText("ab 1");
    EXPECT_EQ(Edit->Text(), "ab 1");
    EXPECT_TRUE(Reached.empty());
}

// With a format and with an empty one, Ctrl+C, Ctrl+V and Ctrl+X arrive at OnKeyPress as 3, 22 and
// 24. Reached is cleared between the two passes.
TEST_F(DateEntry, ClipboardKeysReachOnKeyPress) {
    for (const char* Format : {"mm/dd/yyyy", ""}) {
        SCOPED_TRACE(Format);
        Edit->SetFormat(Format);
        Reached.clear();
        Type(Qt::Key_C, "\x03", Qt::ControlModifier);
        Type(Qt::Key_V, "\x16", Qt::ControlModifier);
        Type(Qt::Key_X, "\x18", Qt::ControlModifier);
        EXPECT_EQ(Reached, (std::vector<char>{3, 22, 24}));
    }
}

// Each SetFormat makes its format the process short date format with '/' as separator, even for
// "dd-mm-yyyy". Under that format, "5/6/2004" is read day first and written back with the format's
// dashes as "05-06-2004".
TEST_F(DateEntry, LeavingTheControlRewritesTheDateInItsFormat) {
    TMessageBoxRecorder Boxes;
    struct Case {
        const char* Format;
        const char* Typed;
        const char* Shown;
    } const Cases[] = {
        {"mm/dd/yyyy", "12-31-2004", "12/31/2004"},
        {"mm/dd/yyyy", "1/ 2/2004", "01/02/2004"},
        {"mm/dd/yyyy", "", ""},
        {"dd/mm/yyyy", "31-12-2004", "31/12/2004"},
        {"dd-mm-yyyy", "5/6/2004", "05-06-2004"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Typed);
        Edit->SetFormat(c.Format);
        EXPECT_EQ(FormatSettings().ShortDateFormat, c.Format);
        EXPECT_EQ(FormatSettings().DateSeparator, '/');
        EnterAndLeave(c.Typed);
        EXPECT_EQ(Edit->Text(), c.Shown);
    }
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// Without a format of its own the edit reads and writes the application's
// short date format: a date typed there is never lost.
TEST_F(DateEntry, WithoutAFormatADateKeepsTheApplicationsForm) {
    TMessageBoxRecorder Boxes;
    EnterAndLeave("12/31/2004");
    EXPECT_EQ(Edit->Text(), "12/31/2004");
    // "1-2-2004" comes back as "1/2/2004", written in the reset process format rather than as it
    // was entered.
    EnterAndLeave("1-2-2004");
    EXPECT_EQ(Edit->Text(), "1/2/2004");
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// Numbers too large for a date part raise no exception. Each text stays as entered and shows its
// own box, three in all.
TEST_F(DateEntry, NumbersTooLargeForADateAreNoDate) {
    TMessageBoxRecorder Boxes;
    Edit->SetFormat("mm/dd/yyyy");
    for (const char* Text : {"99999999999/1/1", "1/1/99999", "1/99999999999999999999/2004"}) {
        SCOPED_TRACE(Text);
        EXPECT_NO_THROW(EnterAndLeave(Text));
        EXPECT_EQ(Edit->Text(), Text);
    }
    EXPECT_EQ(Boxes.Boxes.size(), 3u);
}

// Each exit with the same bad text gives one more box and returns the focus, so the box count
// equals the pass number.
TEST_F(DateEntry, ATextThatIsNoDateStaysWithAMessageAndTheFocusBack) {
    TMessageBoxRecorder Boxes;
    Edit->SetFormat("mm/dd/yyyy");
    for (int Exit = 1; Exit <= 2; ++Exit) {
        EnterAndLeave("13/45/2004");
        EXPECT_EQ(Edit->Text(), "13/45/2004");
        EXPECT_TRUE(Edit->Focused());
        ASSERT_EQ(Boxes.Boxes.size(), static_cast<std::size_t>(Exit));
        EXPECT_EQ(Boxes.Boxes.back().Text, "Invalid date.  Re-enter as mm/dd/yyyy");
        EXPECT_EQ(Boxes.Boxes.back().Caption, "Error");
        EXPECT_EQ(Boxes.Boxes.back().Flags, 0u);
    }
}

// The message names the format as it stands, whatever characters it holds.
TEST_F(DateEntry, TheMessageQuotesTheFormatLiterally) {
    TMessageBoxRecorder Boxes;
    Edit->SetFormat("dd/mm/yyyy %s %d");
    EnterAndLeave("junk");
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    // The expected text shows "%s %d" unchanged, so the format is placed into the message as plain
    // text.
    EXPECT_EQ(Boxes.Boxes[0].Text, "Invalid date.  Re-enter as dd/mm/yyyy %s %d");
    EXPECT_EQ(Edit->Text(), "junk");
}

// Second is on no form, yet setting its format switches the process format to day first.
TEST_F(DateEntry, TheFormatSetLastDecidesHowEveryDateEditParses) {
    TMessageBoxRecorder Boxes;
    Edit->SetFormat("mm/dd/yyyy");
    TPWDateEdit Second(nullptr);
    Second.SetFormat("dd/mm/yyyy");
    // 12/31/2004 is now read day first: no date.
    EnterAndLeave("12/31/2004");
    EXPECT_EQ(Edit->Text(), "12/31/2004");
    EXPECT_EQ(Boxes.Boxes.size(), 1u);
    EnterAndLeave("31/12/2004");
    // "31/12/2004" now parses day first and is written in Edit's own mm/dd/yyyy format.
    EXPECT_EQ(Edit->Text(), "12/31/2004");
}

// The settings are reset between writing and reading. So the process format seen afterwards must
// come from reading the Format property, which also leaves '/' as separator and MaxLength at 0.
TEST_F(DateEntry, AStreamedFormatBecomesTheApplicationsFormat) {
    Edit->SetFormat("dd.mm.yyyy");
    TMemoryStream Stream;
    WriteComponentRes(&Stream, Edit);
    ResetFormatSettings();
    TPWDateEdit Read(nullptr);
    // The stream is rewound before reading, because writing left its position at the end.
    Stream.SetPosition(0);
    ReadComponentRes(&Stream, &Read);
    EXPECT_EQ(Read.GetFormat(), "dd.mm.yyyy");
    EXPECT_EQ(FormatSettings().ShortDateFormat, "dd.mm.yyyy");
    EXPECT_EQ(FormatSettings().DateSeparator, '/');
    EXPECT_EQ(Read.MaxLength(), 0);
}

// The handler counts exactly one exit, and the text "12-31-2004" is left as it was set.
TEST_F(DateEntry, AnOnExitHandlerOfTheFormReplacesTheRewrite) {
    Edit->SetFormat("mm/dd/yyyy");
    int Exits = 0;
    Edit->OnExit = [&](TObject*) { ++Exits; };
    EnterAndLeave("12-31-2004");
    EXPECT_EQ(Exits, 1);
    EXPECT_EQ(Edit->Text(), "12-31-2004");
}

} // namespace
