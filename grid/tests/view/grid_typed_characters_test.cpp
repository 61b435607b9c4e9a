// Every character typed into a cell lands in the cell: no punctuation mark
// is taken for a key that moves the current cell or deletes text, and text
// from an input method is typed as keys type it.
#include "GridEditFixture.h"
#include "grid/foundation/MaskDefs.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/StdCtrls.h"

#include <functional>

using namespace grid;

namespace {

class GridTypedCharacters : public GridEditFixture {
protected:
    void SetUp() override {
        GridEditFixture::SetUp();
        Grid->SetGridColCount(6);
        Grid->SetGridRowCount(30);
        Grid->SetGridMode(gmEdit);
    }
};

} // namespace

TEST_F(GridTypedCharacters, EveryCharacterReachesAPlainAndAMaskedCell) {
    TgxMaskDefs Defs(nullptr);
    TgxMask* Mask = Defs.Masks()->Add();
    Mask->SetName("Any");
    Mask->SetPicture("*@");
    Grid->SetMaskDefs(&Defs);
    Grid->GetCol(4)->SetMaskName("Any");

    QString Text = "5";
    for (char16_t C = 0x20; C < 0x7F; ++C)
        Text += QChar(C);
    // é ß € ж and a face: two, three and four bytes.
    Text += QString::fromUtf8("\xC3\xA9\xC3\x9F\xE2\x82\xAC\xD0\xB6\xF0\x9F\x98\x80");
    const AnsiString Expected = Text.toUtf8().toStdString();

    for (int Col : {3, 4}) {
        SCOPED_TRACE(Col == 3 ? "plain cell" : "masked cell");
        GoTo(Col, 6);
        // Character by character, one key each, so a stray move shows where
        // it happened.
        for (char32_t C : Text.toUcs4()) {
            const QString One = QString::fromUcs4(&C, 1);
            Press(One.size() == 1 ? One.at(0).toUpper().unicode() : 0, Qt::NoModifier, One);
            ASSERT_EQ(At(), std::make_pair(Col, 6)) << "after '" << One.toStdString() << "'";
        }
        EXPECT_EQ(EditorText(), Expected);
        Press(Qt::Key_Return);
        EXPECT_EQ(Stored(Col, 6), Expected);
    }
    Grid->SetMaskDefs(nullptr);
}

// Pasted text goes in with its multibyte characters whole, past a mask
// that takes one character per place.
TEST_F(GridTypedCharacters, PastedMultibyteCharactersReachAPlainAndAMaskedCell) {
    TgxMaskDefs Defs(nullptr);
    TgxMask* Mask = Defs.Masks()->Add();
    Mask->SetName("Four");
    Mask->SetPicture("@@@@");
    Mask->SetEvaluate({mcOnEdit});
    Grid->SetMaskDefs(&Defs);
    Grid->GetCol(4)->SetMaskName("Four");
    const AnsiString Pasted = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80!"; // é € face !
    for (int Col : {3, 4}) {
        SCOPED_TRACE(Col == 3 ? "plain cell" : "masked cell");
        Clipboard()->SetAsText(Pasted);
        GoTo(Col, 6);
        Press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(EditorText(), Pasted);
        EXPECT_EQ(Stored(Col, 6), Pasted);
        Press(Qt::Key_Return);
        EXPECT_EQ(Stored(Col, 6), Pasted);
    }
    Grid->SetMaskDefs(nullptr);
}

TEST_F(GridTypedCharacters, ThePunctuationOnceTakenForMovesIsTyped) {
    struct Case {
        const char* Typed;
        const char* Stored;
    };
    // '!' read as Page Up, '"' as Page Down, '\'' as Right, '(' as Down,
    // '.' as Delete.
    for (const Case& C : {Case{"5!", "5!"}, Case{"\"x", "\"x"}, Case{"a'b", "a'b"},
                          Case{"(1)", "(1)"}, Case{"5.5", "5.5"}, Case{"%&$#", "%&$#"}}) {
        SCOPED_TRACE(C.Typed);
        GoTo(3, 6);
        Type(QString::fromUtf8(C.Typed));
        EXPECT_EQ(At(), std::make_pair(3, 6));
        Press(Qt::Key_Tab);
        EXPECT_EQ(Stored(3, 6), C.Stored);
    }
}

// A key handler that raises, or that takes a byte away, on one byte of a
// multibyte character loses that character whole: the bytes left of it
// never reach the cell as characters of their own.
TEST_F(GridTypedCharacters, AByteTakenByAKeyHandlerLeavesNoStrayBytesInTheCell) {
    struct Case {
        const char* Name;
        bool Raise;
    };
    std::vector<AnsiString> Errors;
    Application->OnException = [&Errors](TObject*, const Exception& E) {
        Errors.push_back(E.Message);
    };
    for (const Case& C : {Case{"raises", true}, Case{"zeroes the key", false}}) {
        SCOPED_TRACE(C.Name);
        Errors.clear();
        // The handler acts on the first byte of the first multibyte
        // character typed only.
        bool Done = false;
        Grid->OnKeyPress = [&Done, &C](TObject*, char& Key) {
            if (Done || static_cast<unsigned char>(Key) < 0x80) return;
            Done = true;
            if (C.Raise) throw Exception("refused");
            Key = 0;
        };
        GoTo(3, 6);
        // a é x € y face z: two, three and four bytes.
        Type(QString::fromUtf8("a"));
        for (const char* Char : {"\xC3\xA9", "x", "\xE2\x82\xAC", "y", "\xF0\x9F\x98\x80", "z"})
            Press(0, Qt::NoModifier, QString::fromUtf8(Char));
        EXPECT_EQ(EditorText(), "ax\xE2\x82\xACy\xF0\x9F\x98\x80z");
        EXPECT_EQ(Errors.size(), C.Raise ? 1u : 0u);
        Press(Qt::Key_Return);
        EXPECT_EQ(Stored(3, 6), "ax\xE2\x82\xACy\xF0\x9F\x98\x80z");
    }
    Grid->OnKeyPress = nullptr;
    Application->OnException = nullptr;
}

// A paste is measured in characters, as typing is: one of several bytes
// fits where its characters fit, one that does not is refused whole, and
// one replacing a selection between such characters leaves them whole.
TEST_F(GridTypedCharacters, APasteOfMultibyteCharactersCountsCharactersNotBytes) {
    struct Case {
        const char* Name;
        AnsiString Before;
        int SelStart, SelLength;
        AnsiString Clip;
        AnsiString After;
    };
    const Case Cases[] = {
        {"fits by characters", "abc", 3, 0, "\xC3\xA9\xE2\x82\xAC", "abc\xC3\xA9\xE2\x82\xAC"},
        {"one character too many", "abc", 3, 0, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "abc"},
        {"between faces", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1, 1, "\xC3\xA9",
         "\xF0\x9F\x98\x80\xC3\xA9\xF0\x9F\x98\x80"},
    };
    Grid->GetCol(2)->SetMaxLength(5);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->SetCellValue(2, 2, Variant(C.Before));
        GoTo(2, 2);
        Press(Qt::Key_F2);
        Grid->CurrentCell()->SetSelStart(C.SelStart);
        Grid->CurrentCell()->SetSelLength(C.SelLength);
        Clipboard()->SetAsText(C.Clip);
        Press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(EditorText(), C.After);
        Press(Qt::Key_Return);
        EXPECT_EQ(Stored(2, 2), C.After);
        GoTo(1, 1);
    }
}

// Text from an input method (a dead key and its letter, a compose sequence,
// an emoji picker, a far-east conversion) is typed as keys type it: after
// what a cell being edited holds, into a cell not yet edited, and into the
// edit beside the grid.
TEST_F(GridTypedCharacters, InputMethodTextReachesTheCellsAndTheEditBeside) {
    auto* Beside = new TEdit(Form);
    Beside->SetParent(Form);
    Beside->SetBounds(440, 10, 100, 24);
    const QString Text = QString::fromUtf8("\xC3\xAA\xF0\x9F\x98\x80"); // ê face
    struct Case {
        const char* Name;
        std::function<void()> Prepare;
        std::function<AnsiString()> Result;
        AnsiString Expected;
    };
    const Case Cases[] = {
        {"a cell being edited", [&] {
             GoTo(1, 2);
             Type("a");
         }, [&] { return EditorText(); },
         "a\xC3\xAA\xF0\x9F\x98\x80"},
        {"a cell not yet edited", [&] { GoTo(2, 3); }, [&] { return EditorText(); },
         "\xC3\xAA\xF0\x9F\x98\x80"},
        {"the edit beside",
         [&] {
             Beside->SetFocus();
             QApplication::processEvents();
         },
         [&] { return Beside->Text(); }, "\xC3\xAA\xF0\x9F\x98\x80"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        C.Prepare();
        ASSERT_TRUE(Commit(Text)) << "takes no input-method text";
        EXPECT_EQ(C.Result(), C.Expected);
    }
    EXPECT_EQ(Stored(1, 2), "a\xC3\xAA\xF0\x9F\x98\x80");
    EXPECT_EQ(Stored(2, 3), "\xC3\xAA\xF0\x9F\x98\x80");
}

// The input method shows its candidates beside the editor's caret and reads
// the text around it, counted in its own units.
TEST_F(GridTypedCharacters, TheInputMethodSeesTheEditorsTextAndCaret) {
    GoTo(2, 3);
    Type(QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80" "a")); // é face a
    Press(Qt::Key_Left);
    QWidget* W = KeyTarget();
    QInputMethodQueryEvent Query(Qt::ImEnabled | Qt::ImSurroundingText | Qt::ImCursorPosition |
                                 Qt::ImCursorRectangle);
    QApplication::sendEvent(W, &Query);
    EXPECT_TRUE(Query.value(Qt::ImEnabled).toBool());
    EXPECT_EQ(Query.value(Qt::ImSurroundingText).toString(),
              QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80" "a"));
    EXPECT_EQ(Query.value(Qt::ImCursorPosition).toInt(), 3);
    // The caret's place, before the a, inside the cell.
    const QRect Caret = Query.value(Qt::ImCursorRectangle).toRect();
    const QPoint InGrid = W->mapTo(Grid->ClientWidget(), Caret.topLeft());
    const TRect Cell = Grid->CellRect(Grid->Col(), Grid->Row());
    EXPECT_GT(InGrid.x(), Cell.Left + 4);
    EXPECT_LT(InGrid.x(), Cell.Right);
    EXPECT_GE(InGrid.y(), Cell.Top);
    EXPECT_LT(InGrid.y(), Cell.Bottom);
    EXPECT_GT(Caret.height(), 4);
}
