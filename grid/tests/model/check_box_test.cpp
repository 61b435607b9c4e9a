// The grid's check box: the toggle cycle by space and mouse, value texts,
// undo, the pressed look, user bitmaps and the images as drawn.
#include "grid/model/CheckBox.h"
#include "grid/model/ControlWrappers.h"

#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <vector>

using namespace grid;

namespace {

class CheckBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 300, 200);
        Wrapper = std::make_unique<TgxCheckGridControl>(Form);
        Box = Wrapper->CheckBox();
        Box->SetParent(Form);
        Box->SetBounds(10, 10, 40, 20);
        Box->SetVisible(true);
        Box->OnEndKeyDown = [this](TObject*, Word& Key, TShiftState) { Passed.push_back(Key); };
        Box->OnClick = [this](TObject*) { ++Clicks; };
        Form->Show();
    }
    void TearDown() override {
        Wrapper.reset();
        delete Form;
    }

    void Space() { TypeKey(Box->Widget(), Qt::Key_Space, " "); }
    void Escape() { TypeKey(Box->Widget(), Qt::Key_Escape, QString(QChar(27))); }
    // The image's pixel at (X, Y) as the box draws itself on Brush.
    TColor ImagePixel(int X, int Y, TColor Brush) {
        TBitmap Target;
        Target.SetSize(40, 20);
        Target.Canvas()->Brush()->SetColor(Brush);
        Wrapper->DrawControl(Target.Canvas(), 0, Rect(0, 0, 40, 20), 0, 0, false);
        const int Left = (40 - gxCheckImageSize) / 2 - 1;
        const int Top = (20 - gxCheckImageSize) / 2;
        return ColorToRGB(Target.Canvas()->Pixels(Left + X, Top + Y));
    }

    TForm* Form = nullptr;
    std::unique_ptr<TgxCheckGridControl> Wrapper;
    TgxGridCheckBox* Box = nullptr;
    std::vector<Word> Passed;
    int Clicks = 0;
};

TEST_F(CheckBoxTest, SpaceCyclesTheStatesGrayedOnlyWhenAllowed) {
    struct Case {
        bool AllowGrayed;
        std::vector<TCheckBoxState> Cycle;
    };
    const Case Cases[] = {
        {false, {cbChecked, cbUnchecked, cbChecked}},
        {true, {cbChecked, cbGrayed, cbUnchecked, cbChecked}},
    };
    for (const Case& C : Cases) {
        Box->SetCheckBoxState(cbUnchecked);
        Box->AllowGrayed = C.AllowGrayed;
        Clicks = 0;
        for (TCheckBoxState Expected : C.Cycle) {
            Space();
            EXPECT_EQ(Box->State(), Expected) << C.AllowGrayed;
            EXPECT_EQ(Box->Value(), Variant(static_cast<int>(Expected)));
        }
        EXPECT_EQ(Clicks, static_cast<int>(C.Cycle.size()));
    }
}

TEST_F(CheckBoxTest, HeldSpaceShowsThePressedImageAndTogglesOnRelease) {
    std::vector<bool> Changes;
    Box->OnChanged = [&Changes](TObject*, bool Edit, bool, bool) { Changes.push_back(Edit); };
    PressHeld(Box->Widget(), Qt::Key_Space, " ");
    // The key repeats while it is held: the box stays down, untoggled.
    for (int Repeat = 0; Repeat < 3; ++Repeat) {
        RepeatHeld(Box->Widget(), Qt::Key_Space, " ");
        EXPECT_TRUE(Box->Pressed());
        EXPECT_EQ(Box->State(), cbUnchecked);
    }
    EXPECT_EQ(Clicks, 0);
    TCopyMode Mode = 0;
    TRect Source;
    Box->GetCheckBoxBitmap(cbUnchecked, Mode, true, Source);
    EXPECT_EQ(Source.Top, (4 + 9) * gxCheckImageSize); // the pressed Win95 copy
    // Other keys are swallowed while the box is down.
    Passed.clear();
    TypeKey(Box->Widget(), Qt::Key_A, "a");
    EXPECT_TRUE(Passed.empty());
    ReleaseHeld(Box->Widget(), Qt::Key_Space, " ");
    EXPECT_FALSE(Box->Pressed());
    EXPECT_EQ(Box->State(), cbChecked);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Changes, std::vector<bool>{true});
}

// Whatever a handler does on the release of space, the press ends: the
// box is no longer down, a toggle made is reported to the grid, and the
// next key passes on.
TEST_F(CheckBoxTest, TheSpacePressEndsAndItsToggleIsReportedWhenAHandlerRaises) {
    struct Case {
        const char* Name;
        std::function<void()> Arm;
        bool Toggles;
        int Errors;
    };
    const Case Cases[] = {
        {"key-up raises",
         [this] { Box->OnKeyUp = [](TObject*, Word&, TShiftState) { throw Exception("x"); }; },
         true, 1},
        {"key-up takes the key",
         [this] { Box->OnKeyUp = [](TObject*, Word& Key, TShiftState) { Key = 0; }; }, false,
         0},
        {"click raises", [this] { Box->OnClick = [](TObject*) { throw Exception("x"); }; }, true,
         1},
        {"end key-up raises",
         [this] { Box->OnEndKeyUp = [](TObject*, Word&, TShiftState) { throw Exception("x"); }; },
         true, 1},
    };
    int Errors = 0;
    Application->OnException = [&Errors](TObject*, const Exception&) { ++Errors; };
    std::vector<TCheckBoxState> Reported;
    Box->OnChanged = [this, &Reported](TObject*, bool, bool, bool) {
        Reported.push_back(Box->State());
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Box->SetCheckBoxState(cbUnchecked);
        Reported.clear();
        Errors = 0;
        C.Arm();
        Space();
        EXPECT_FALSE(Box->Pressed());
        EXPECT_EQ(Box->State(), C.Toggles ? cbChecked : cbUnchecked);
        EXPECT_EQ(Reported, C.Toggles ? std::vector<TCheckBoxState>{cbChecked}
                                       : std::vector<TCheckBoxState>{});
        EXPECT_EQ(Errors, C.Errors);
        Box->OnKeyUp = nullptr;
        Box->OnClick = nullptr;
        Box->OnEndKeyUp = nullptr;
        Passed.clear();
        TypeKey(Box->Widget(), Qt::Key_Down);
        EXPECT_EQ(Passed, std::vector<Word>{VK_DOWN});
    }
    Box->OnChanged = nullptr;
    Box->OnClick = [this](TObject*) { ++Clicks; };
    Application->OnException = nullptr;
}

// Space held while the focus goes to another control is let go there: the
// press is dropped without a toggle, and back in the box keys pass again.
TEST_F(CheckBoxTest, ASpacePressTheFocusLeftIsDroppedWithoutAToggle) {
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 60, 80, 24);
    ShowActive(*Form);
    Box->SetFocus();
    PressHeld(Box->Widget(), Qt::Key_Space, " ");
    ASSERT_TRUE(Box->Pressed());
    Other->SetFocus();
    ReleaseHeld(Other->Widget(), Qt::Key_Space, " ");
    Box->SetFocus();
    EXPECT_FALSE(Box->Pressed());
    EXPECT_EQ(Box->State(), cbUnchecked);
    Passed.clear();
    TypeKey(Box->Widget(), Qt::Key_Down);
    EXPECT_EQ(Passed, std::vector<Word>{VK_DOWN});
    Space();
    EXPECT_EQ(Box->State(), cbChecked);
}

// A space the input method commits comes without a key-up: it toggles at
// once, and the box is not left down swallowing the keys after it.
TEST_F(CheckBoxTest, ASpaceTheInputMethodCommitsTogglesAtOnce) {
    ASSERT_TRUE(CommitText(Box->Widget(), " "));
    EXPECT_EQ(Box->State(), cbChecked);
    EXPECT_FALSE(Box->Pressed());
    EXPECT_EQ(Clicks, 1);
    TypeKey(Box->Widget(), Qt::Key_Down);
    EXPECT_EQ(Passed, std::vector<Word>{VK_DOWN});
    ASSERT_TRUE(CommitText(Box->Widget(), " "));
    EXPECT_EQ(Box->State(), cbUnchecked);
    // A refused commit changes nothing and keeps no press either.
    Box->OnEdit = [](TObject*, bool& Cancel) { Cancel = true; };
    ASSERT_TRUE(CommitText(Box->Widget(), " "));
    EXPECT_EQ(Box->State(), cbUnchecked);
    Passed.clear();
    TypeKey(Box->Widget(), Qt::Key_Down);
    EXPECT_EQ(Passed, std::vector<Word>{VK_DOWN});
}

TEST_F(CheckBoxTest, ValueTextsFollowTheToggle) {
    Box->CheckBoxValues = "Yes|No|Maybe";
    Box->AllowGrayed = true;
    Box->SetValue("No");
    EXPECT_EQ(Box->State(), cbUnchecked);
    Space();
    EXPECT_EQ(Box->Value(), Variant("Yes"));
    Space();
    EXPECT_EQ(Box->Value(), Variant("Maybe"));
    EXPECT_EQ(Box->State(), cbGrayed);
    // An integer state set with texts stores the state's text.
    Box->SetValue(1);
    EXPECT_EQ(Box->Value(), Variant("Yes"));
    // A number that is no state reads as grayed rather than as a bad state.
    Box->CheckBoxValues.clear();
    Box->SetValue(7);
    EXPECT_EQ(Box->State(), cbGrayed);
}

TEST_F(CheckBoxTest, EscapeRestoresTheValueBeforeTheFirstToggleThenPasses) {
    Box->SetValue(0);
    Space();
    Space();
    EXPECT_EQ(Box->State(), cbUnchecked);
    Space();
    Passed.clear();
    Escape();
    EXPECT_EQ(Box->State(), cbUnchecked);
    EXPECT_TRUE(Passed.empty());
    Escape();
    EXPECT_EQ(Passed, std::vector<Word>{VK_ESCAPE});
    // Setting a value drops the undo state.
    Space();
    Box->SetValue(1);
    EXPECT_FALSE(Box->UndoSaved());
}

// A number that cannot be read as a state is refused with its error and
// changes nothing: the value, the state and the undo of a toggle stay.
TEST_F(CheckBoxTest, ANumberThatIsNoStateIsRefusedAndKeepsTheUndo) {
    const double Bad[] = {std::numeric_limits<double>::quiet_NaN(), 1e300,
                          -std::numeric_limits<double>::infinity()};
    for (const double Value : Bad) {
        SCOPED_TRACE(Value);
        Box->SetValue(1);
        Space();
        ASSERT_EQ(Box->State(), cbUnchecked);
        EXPECT_THROW(Box->SetValue(Variant(Value)), EVariantOverflowError);
        EXPECT_EQ(Box->State(), cbUnchecked);
        EXPECT_EQ(Box->Value(), Variant(0));
        EXPECT_TRUE(Box->UndoSaved());
        Escape();
        EXPECT_EQ(Box->State(), cbChecked);
    }
}

TEST_F(CheckBoxTest, AMousePressTogglesOnlyWhenReleasedOverTheBox) {
    QWidget* W = Box->Widget();
    const QPoint In(20, 10);
    const QPoint Out(100, 10);
    SendMouse(W, QEvent::MouseButtonPress, In);
    EXPECT_TRUE(Box->Pressed());
    SendMouse(W, QEvent::MouseMove, Out, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(Box->Pressed());
    SendMouse(W, QEvent::MouseButtonRelease, Out);
    EXPECT_EQ(Box->State(), cbUnchecked);

    SendMouse(W, QEvent::MouseButtonPress, In);
    SendMouse(W, QEvent::MouseMove, Out, Qt::NoButton, Qt::LeftButton);
    SendMouse(W, QEvent::MouseMove, In, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(Box->Pressed());
    SendMouse(W, QEvent::MouseButtonRelease, In);
    EXPECT_EQ(Box->State(), cbChecked);

    // A refused press changes nothing.
    Box->OnEdit = [](TObject*, bool& Cancel) { Cancel = true; };
    ClickAt(W, In);
    EXPECT_EQ(Box->State(), cbChecked);
}

TEST_F(CheckBoxTest, TheFlatGrayedImageTakesTheCellColourThroughMergeCopy) {
    Wrapper->SetCheckBoxStyle(cbFlat);
    Box->AllowGrayed = true;
    Box->SetCheckBoxState(cbGrayed);
    TCopyMode Mode = 0;
    TRect Source;
    Box->GetCheckBoxBitmap(cbGrayed, Mode, false, Source);
    EXPECT_EQ(Mode, cmMergeCopy);
    // The image's white ring takes the brush, its black frame stays.
    EXPECT_EQ(ImagePixel(1, 1, clYellow), ColorToRGB(clYellow));
    EXPECT_EQ(ImagePixel(0, 0, clYellow), ColorToRGB(clBlack));
    // The 3D looks copy their white as it is.
    Wrapper->SetCheckBoxStyle(cbWin95);
    Box->GetCheckBoxBitmap(cbGrayed, Mode, false, Source);
    EXPECT_EQ(Mode, cmSrcCopy);
    Box->SetCheckBoxState(cbUnchecked);
    EXPECT_EQ(ImagePixel(6, 6, clYellow), ColorToRGB(clWhite));
}

// A rectangle reaching towards the ends of the int range is drawn as far
// as the canvas shows it: the image where a small rectangle puts it, or
// just the cell's colour when the image lies outside.
TEST_F(CheckBoxTest, ARectangleAtTheEndsOfTheIntRangeDrawsWhatTheCanvasShows) {
    Box->SetCheckBoxState(cbChecked);
    const auto Drawn = [this](const TRect& R) {
        TBitmap Target;
        Target.SetSize(40, 20);
        Target.Canvas()->Brush()->SetColor(clYellow);
        Target.Canvas()->FillRect(Rect(0, 0, 40, 20));
        Wrapper->DrawControl(Target.Canvas(), 0, R, R.Top, R.Left, true);
        std::vector<TColor> Pixels;
        for (int Y = 0; Y < 20; ++Y)
            for (int X = 0; X < 40; ++X) Pixels.push_back(ColorToRGB(Target.Canvas()->Pixels(X, Y)));
        return Pixels;
    };
    const std::vector<TColor> Small = Drawn(Rect(0, 0, 40, 20));
    // Two thousand million pixels each way, the image still at (12, 3).
    EXPECT_EQ(Drawn(Rect(-999999980, -999999990, 1000000020, 1000000010)), Small);
    const std::vector<TColor> Far = Drawn(Rect(INT_MIN, INT_MIN, 40, 20));
    EXPECT_EQ(Far, std::vector<TColor>(Far.size(), ColorToRGB(clYellow)));
    const std::vector<TColor> Beyond = Drawn(Rect(0, 0, INT_MAX, INT_MAX));
    EXPECT_EQ(Beyond, std::vector<TColor>(Beyond.size(), ColorToRGB(clYellow)));
}

TEST_F(CheckBoxTest, AUserBitmapReplacesTheCheckedImageInEveryStyleUntilRemoved) {
    TBitmap User;
    User.SetSize(10, 10);
    User.Canvas()->Brush()->SetColor(clRed);
    User.Canvas()->FillRect(Rect(0, 0, 10, 10));
    Box->SetCheckBoxBitmap(cbChecked, &User);
    for (TgxGridCheckBoxStyle Style : {cbFlat, cbWin95, cbWinNT}) {
        Wrapper->SetCheckBoxStyle(Style);
        TCopyMode Mode = 0;
        TRect Source;
        TBitmap* Shown = Box->GetCheckBoxBitmap(cbChecked, Mode, false, Source);
        EXPECT_NE(Shown, CheckBoxImageStrip());
        EXPECT_EQ(Source, Rect(0, 0, 10, 10));
        EXPECT_EQ(Mode, cmSrcCopy);
        // The unchecked image is still the style's own.
        EXPECT_EQ(Box->GetCheckBoxBitmap(cbUnchecked, Mode, false, Source), CheckBoxImageStrip());
    }
    Box->SetCheckBoxBitmap(cbChecked, nullptr);
    TCopyMode Mode = 0;
    TRect Source;
    EXPECT_EQ(Box->GetCheckBoxBitmap(cbChecked, Mode, false, Source), CheckBoxImageStrip());
    EXPECT_EQ(Source.Top, 0); // WinNT checked
}

} // namespace
