#include "components/ColorBitBtn.h"

#include "components/ColorBitBtnKinds.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/testing/FilledBitmap.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <vector>

using namespace components;
using testing_support::Filled;

namespace {

// An 8 by 8 block of Color whose bottom-left pixel (the transparent colour)
// is olive.
std::unique_ptr<TBitmap> ColourBlock(TColor Color) {
    auto B = Filled(8, 8, Color);
    B->Canvas()->SetPixels(0, 7, clOlive);
    return B;
}

class ColorBitBtnTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Button.SetBounds(0, 0, 60, 30);
    }

    TColor At(int X, int Y) { return Button.Canvas()->Pixels(X, Y); }
    void Paint() { Button.Perform(WM_PAINT); }
    // The first pixel of the colour, row by row.
    std::optional<TPoint> Find(TColor Color) {
        for (int Y = 0; Y < Button.Height(); ++Y)
            for (int X = 0; X < Button.Width(); ++X)
                if (At(X, Y) == Color) return Point(X, Y);
        return std::nullopt;
    }
    void Mouse(unsigned Msg, int X, int Y) {
        Button.Perform(Msg, Msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, PointToLParam(X, Y));
    }

    TColorBitBtn Button{nullptr};
};

} // namespace

TEST_F(ColorBitBtnTest, Defaults) {
    EXPECT_EQ(Button.Color(), clBtnFace);
    EXPECT_EQ(Button.FocusColor(), clNone);
    EXPECT_EQ(Button.Kind(), bkCustom);
    EXPECT_EQ(Button.NumGlyphs(), 1);
    EXPECT_TRUE(Button.Glyph()->Empty());
    EXPECT_TRUE(Button.Glyph2()->Empty());
    EXPECT_EQ(Button.Font()->Color(), clBtnText);
    EXPECT_TRUE(FontsEqual(*Button.Font(), *Button.FocusFont()));
}

TEST_F(ColorBitBtnTest, NumGlyphsIsHeldToOneToFour) {
    const std::pair<int, int> Cases[] = {{7, 4}, {-3, 1}, {3, 3}, {0, 3}, {2, 2}};
    for (const auto& [Set, Read] : Cases) {
        Button.SetNumGlyphs(Set);
        EXPECT_EQ(Button.NumGlyphs(), Read) << Set;
    }
}

TEST_F(ColorBitBtnTest, KindSetsCaptionResultAndGlyphAndDropsToCustom) {
    Button.SetDefault(true);
    Button.SetCancel(true);
    Button.SetKind(bkOK);
    EXPECT_FALSE(Button.Default());
    EXPECT_FALSE(Button.Cancel());
    EXPECT_EQ(Button.ModalResult(), mrOk);
    EXPECT_EQ(Button.Caption(), SOKButton);
    EXPECT_EQ(Button.NumGlyphs(), 2);
    EXPECT_EQ(Button.Glyph()->Width(), 36);
    EXPECT_EQ(Button.Kind(), bkOK);
    EXPECT_FALSE(Button.IsCustom());

    Button.SetDefault(true);
    EXPECT_EQ(Button.Kind(), bkCustom);
    Button.SetDefault(false);
    EXPECT_EQ(Button.Kind(), bkCustom) << "stays custom";

    // Reading custom, setting the kind again applies it again.
    Button.SetKind(bkOK);
    EXPECT_EQ(Button.Kind(), bkOK);
    Button.SetModalResult(mrCancel);
    EXPECT_EQ(Button.Kind(), bkCustom);

    Button.SetKind(bkAll);
    EXPECT_EQ(Button.Caption(), SAllButton);
    EXPECT_EQ(Button.ModalResult(), mrAll);
    EXPECT_EQ(Button.Glyph()->Height(), 19);
    Button.SetGlyph(ColourBlock(clRed).get());
    EXPECT_EQ(Button.Kind(), bkCustom) << "a glyph of its own";
}

TEST_F(ColorBitBtnTest, FocusFontFollowsFontWhileEqual) {
    Button.Font()->SetName("Liberation Sans");
    EXPECT_EQ(Button.FocusFont()->Name(), "Liberation Sans");
    Button.Font()->SetSize(12);
    EXPECT_EQ(Button.FocusFont()->Size(), 12);

    Button.FocusFont()->SetStyle({fsBold});
    Button.Font()->SetColor(clRed);
    EXPECT_EQ(Button.FocusFont()->Color(), clBtnText);
    EXPECT_EQ(Button.FocusFont()->Style(), TFontStyles{fsBold});

    // Equal again: following resumes.
    Button.Font()->SetStyle({fsBold});
    Button.FocusFont()->SetColor(clRed);
    Button.Font()->SetSize(9);
    EXPECT_EQ(Button.FocusFont()->Size(), 9);
}

TEST_F(ColorBitBtnTest, HoverGlyphShowsWhileTheMouseIsOver) {
    Button.SetGlyph(ColourBlock(clRed).get());

    // Without a hover glyph the glyph stays.
    Button.Perform(CM_MOUSEENTER);
    Paint();
    EXPECT_TRUE(Find(clRed));
    Button.Perform(CM_MOUSELEAVE);

    Button.SetGlyph2(ColourBlock(clLime).get());
    Button.Perform(CM_MOUSEENTER);
    Paint();
    EXPECT_TRUE(Find(clLime));
    EXPECT_FALSE(Find(clRed));
    Button.Perform(CM_MOUSELEAVE);
    Paint();
    EXPECT_TRUE(Find(clRed));

    // A press and release over the button puts the saved glyph back.
    Button.Perform(CM_MOUSEENTER);
    Mouse(WM_LBUTTONDOWN, 5, 5);
    Mouse(WM_LBUTTONUP, 5, 5);
    Paint();
    EXPECT_TRUE(Find(clRed));
    EXPECT_FALSE(Find(clLime));
    Button.Perform(CM_MOUSELEAVE);

    // A glyph set while the hover glyph shows is the one leaving returns to.
    Button.Perform(CM_MOUSEENTER);
    Button.SetGlyph(ColourBlock(clBlue).get());
    Button.Perform(CM_MOUSELEAVE);
    Paint();
    EXPECT_TRUE(Find(clBlue));

    // A leave with no enter before it keeps the glyph.
    Button.Perform(CM_MOUSELEAVE);
    EXPECT_FALSE(Button.Glyph()->Empty());
}

TEST_F(ColorBitBtnTest, FaceTakesFocusColourOnlyWhileActive) {
    Button.SetColor(clRed);
    Paint();
    EXPECT_EQ(At(30, 15), clRed);
    EXPECT_EQ(At(0, 0), ColorToRGB(cl3DLight)) << "raised frame";
    EXPECT_EQ(At(1, 1), ColorToRGB(clBtnHighlight));

    Button.SetButtonStyle(true);
    Paint();
    EXPECT_EQ(At(30, 15), clRed) << "no focus colour keeps Color";
    EXPECT_EQ(At(0, 0), ColorToRGB(clWindowFrame)) << "active frame";

    Button.SetFocusColor(clBlue);
    Paint();
    EXPECT_EQ(At(30, 15), clBlue);
    Button.SetButtonStyle(false);
    Paint();
    EXPECT_EQ(At(30, 15), clRed);
}

TEST_F(ColorBitBtnTest, CaptionUsesFocusFontWhileActive) {
    // Text is smoothed: count pixels that lean to red, or to dark grey.
    const auto Reddish = [](TColor C) { return (C & 0xFF) - ((C >> 8) & 0xFF) > 100; };
    const auto Dark = [](TColor C) { return (C & 0xFF) < 100 && ((C >> 8) & 0xFF) < 100; };
    const auto CountInside = [&](auto Pred) {
        int N = 0;
        for (int Y = 4; Y < Button.Height() - 4; ++Y)
            for (int X = 4; X < Button.Width() - 4; ++X)
                N += Pred(At(X, Y));
        return N;
    };
    Button.SetColor(clWhite);
    Button.SetCaption("Save");
    Button.Font()->SetColor(clBlack);
    Button.FocusFont()->SetColor(clRed);
    Paint();
    EXPECT_GT(CountInside(Dark), 0);
    EXPECT_EQ(CountInside(Reddish), 0);
    Button.SetButtonStyle(true);
    Paint();
    EXPECT_GT(CountInside(Reddish), 0);
    EXPECT_EQ(CountInside(Dark), 0);
}

TEST_F(ColorBitBtnTest, PressedFaceHasShadowBorderAndMovesDownRight) {
    Button.SetColor(clWhite);
    Button.SetGlyph(ColourBlock(clRed).get());
    Paint();
    const std::optional<TPoint> Up = Find(clRed);
    ASSERT_TRUE(Up);

    Mouse(WM_LBUTTONDOWN, 5, 5);
    Paint();
    const std::optional<TPoint> Down = Find(clRed);
    ASSERT_TRUE(Down);
    EXPECT_EQ(*Down, Point(Up->X + 1, Up->Y + 1));
    EXPECT_EQ(At(0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(1, 1), clWhite) << "a single border, not the raised frame";

    // Dragged off the button it draws raised; released it stays so.
    Button.Perform(WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(100, 5));
    Paint();
    EXPECT_EQ(Find(clRed), Up);
    Mouse(WM_LBUTTONUP, 100, 5);
    Paint();
    EXPECT_EQ(Find(clRed), Up);
}

TEST_F(ColorBitBtnTest, ClickFollowsAPressAndReleaseOverTheButton) {
    // With its painted widget made, the button's own settings still apply.
    Button.Widget();
    Button.SetKind(bkYes);
    Button.SetDefault(true);
    Button.SetCaption("Go");
    int Clicks = 0;
    Button.OnClick = [&](TObject*) { ++Clicks; };
    Mouse(WM_LBUTTONDOWN, 5, 5);
    Mouse(WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(Clicks, 1);
    Mouse(WM_LBUTTONDOWN, 5, 5);
    Mouse(WM_LBUTTONUP, 100, 5);
    EXPECT_EQ(Clicks, 1);
}

TEST_F(ColorBitBtnTest, AcceleratorUnderlinesItsWholeCharacter) {
    Button.SetBounds(0, 0, 120, 30);
    Button.SetColor(clWhite);
    Button.Font()->SetColor(clBlack);
    TBitmap Measure;
    Measure.Canvas()->Font()->Assign(Button.Font());
    // The underline is the longest row of pure black inside the frame:
    // letters without horizontal strokes follow the marked one.
    const auto LongestBlackRun = [&] {
        int Longest = 0;
        for (int Y = 3; Y < Button.Height() - 3; ++Y)
            for (int X = 3, Run = 0; X < Button.Width() - 3; ++X) {
                Run = At(X, Y) == clBlack ? Run + 1 : 0;
                Longest = std::max(Longest, Run);
            }
        return Longest;
    };
    const struct {
        const char* Caption;
        const char* Marked;
    } Cases[] = {{"&avy", "a"},
                 {"&\xC3\x9Cvy", "\xC3\x9C"},
                 {"&\xE2\x82\xACvy", "\xE2\x82\xAC"},
                 {"v&\xCE\xBBy", "\xCE\xBB"}};
    for (const auto& C : Cases) {
        Button.SetCaption(C.Caption);
        Paint();
        EXPECT_EQ(LongestBlackRun(), Measure.Canvas()->TextWidth(C.Marked)) << C.Caption;
    }
}

TEST_F(ColorBitBtnTest, MarginAndSpacingAtTheEndsOfIntPlaceTheGlyphWithoutWrapping) {
    Button.SetColor(clWhite);
    Button.SetCaption("Go");
    Button.SetGlyph(ColourBlock(clRed).get());
    for (const TButtonLayout Layout : {blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom})
        for (const int End : {INT_MAX, INT_MIN}) {
            Button.SetLayout(Layout);
            Button.SetMargin(End);
            Button.SetSpacing(4);
            Paint();
            EXPECT_FALSE(Find(clRed))
                << static_cast<int>(Layout) << " margin " << End << ": off the face";
            Button.SetMargin(2);
            Button.SetSpacing(End);
            Paint();
            EXPECT_TRUE(Find(clRed))
                << static_cast<int>(Layout) << " spacing " << End << ": the glyph keeps its margin";
        }
}

namespace {

// A colour button between an edit and the form's edge, on a shown form.
class ColorBitBtnFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form.SetBounds(0, 0, 300, 120);
        Edit->SetParent(&Form);
        Edit->SetBounds(0, 0, 80, 20);
        Button->SetParent(&Form);
        Button->SetBounds(100, 0, 80, 30);
        Button->SetCaption("Go");
        Button->OnClick = [this](TObject*) {
            ++Clicks;
            if (ClickFails) throw Exception("The order cannot be sent");
        };
        Application->OnException = [this](TObject*, const Exception& E) {
            Errors.push_back(E.Message);
        };
        ShowActive(Form);
    }
    void TearDown() override { Application->OnException = nullptr; }

    std::vector<TColor> Face() {
        Button->Perform(WM_PAINT);
        std::vector<TColor> Pixels;
        for (int Y = 0; Y < Button->Height(); ++Y)
            for (int X = 0; X < Button->Width(); ++X)
                Pixels.push_back(Button->Canvas()->Pixels(X, Y));
        return Pixels;
    }
    void Space(QEvent::Type Type) {
        QKeyEvent E(Type, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(Button->Widget(), &E);
    }

    TForm Form{nullptr};
    TEdit* Edit = new TEdit(&Form);
    TColorBitBtn* Button = new TColorBitBtn(&Form);
    int Clicks = 0;
    bool ClickFails = false;
    std::vector<AnsiString> Errors;
};

} // namespace

TEST_F(ColorBitBtnFormTest, SpacePushesTheFocusedButtonAndClicksOnItsRelease) {
    Edit->SetFocus();
    TypeKey(Edit->Widget(), Qt::Key_Tab);
    ASSERT_TRUE(Button->Focused());
    const std::vector<TColor> Raised = Face();
    Space(QEvent::KeyPress);
    EXPECT_NE(Face(), Raised) << "drawn pushed while Space is held";
    EXPECT_EQ(Clicks, 0);
    Space(QEvent::KeyRelease);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Face(), Raised);

    // Space let go after the focus moved on clicks nothing.
    Space(QEvent::KeyPress);
    Edit->SetFocus();
    Space(QEvent::KeyRelease);
    EXPECT_EQ(Clicks, 1);
    Button->SetFocus();
    EXPECT_EQ(Face(), Raised);
}

TEST_F(ColorBitBtnFormTest, AClickThatFailsIsReportedAndLeavesTheButtonRaised) {
    Edit->SetFocus();
    const std::vector<TColor> Unfocused = Face();
    ClickFails = true;
    ClickAt(Button->Widget(), QPoint(40, 15));
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Errors, std::vector<AnsiString>{"The order cannot be sent"});
    EXPECT_EQ(Face(), Unfocused);
    ClickAt(Button->Widget(), QPoint(40, 15));
    EXPECT_EQ(Clicks, 2) << "the next click is a click again";
    EXPECT_EQ(Face(), Unfocused);

    Button->SetFocus();
    const std::vector<TColor> Focused = Face();
    TypeKey(Button->Widget(), Qt::Key_Space, " ");
    EXPECT_EQ(Clicks, 3);
    EXPECT_EQ(Errors.size(), 3u);
    EXPECT_EQ(Face(), Focused);
}
