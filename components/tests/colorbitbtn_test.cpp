/*
 * Exercises TColorBitBtn, a bitmap button whose face is filled with Color, or with FocusColor
 * while it is active, through four fixtures. ColorBitBtnTest drives a parentless button with
 * messages sent through Perform and reads its canvas back. ColorBitBtnFormTest and ColourButton
 * put it on a shown form beside an edit and send it Qt key, mouse, enter and leave events.
 * ColourBitButton grabs the painted widget as a QImage. Each fixture calls EnsureQtApplication in
 * SetUp before any control is made. The tests cover the clamped glyph count, kinds that set
 * caption, modal result and glyph until a change makes them custom, a focus font that follows the
 * font while the two are equal, the hover glyph swap, the pushed face, clicking and streaming.
 */
#include "components/ColorBitBtn.h"

#include "components/ColorBitBtnKinds.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/testing/DesktopInput.h"
#include "platform/gui/testing/FilledBitmap.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <vector>
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>
#include "platform/gui/Colors.h"
#include "platform/gui/Graphics.h"
#include <QImage>

using namespace components;
using testing_support::Filled;

namespace {

// An 8 by 8 block of Color whose bottom-left pixel (the transparent colour)
// is olive.
std::unique_ptr<TBitmap> ColourBlock(TColor Color) {
    // Without the olive corner the whole block would be the transparent colour and no pixel of
    // Color would be drawn, so Find could never see it on the face.
    auto B = Filled(8, 8, Color);
    B->Canvas()->SetPixels(0, 7, clOlive);
    return B;
}

// Fixture with a parentless 60 by 30 button; painting happens synchronously through Perform, so no
// event loop has to run before pixels are read.
class ColorBitBtnTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        // The probes rely on this size: (30,15) is the middle of the face, and x = 100 lies
        // outside the button.
        Button.SetBounds(0, 0, 60, 30);
    }

    // Reads what the last Paint left on the canvas and does not repaint, so callers must Paint
    // first. The values are RGB, which is why system colours are compared through ColorToRGB and
    // plain colours such as clRed directly.
    TColor At(int X, int Y) { return Button.Canvas()->Pixels(X, Y); }
    void Paint() { Button.Perform(WM_PAINT); }
    // The first pixel of the colour, row by row.
    std::optional<TPoint> Find(TColor Color) {
        // Scans row by row, top to bottom and left to right, so a glyph drawn one pixel down and
        // right yields a first match at (x+1, y+1). An absent colour gives nullopt, which the
        // tests use as false.
        for (int Y = 0; Y < Button.Height(); ++Y)
            for (int X = 0; X < Button.Width(); ++X)
                if (At(X, Y) == Color) return Point(X, Y);
        return std::nullopt;
    }
    void Mouse(unsigned Msg, int X, int Y) {
        // Only the button-down message carries MK_LBUTTON in wParam, as in a real press; a release
        // sends 0. PointToLParam packs the client coordinates into lParam.
        Button.Perform(Msg, Msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, PointToLParam(X, Y));
    }

    // Made with no owner, so the fixture object alone owns the button and destroys it with the
    // fixture.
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
    // The focus font starts equal to the font, which is the state in which it follows every later
    // change to the font.
    EXPECT_TRUE(FontsEqual(*Button.Font(), *Button.FocusFont()));
}

TEST_F(ColorBitBtnTest, NumGlyphsIsHeldToOneToFour) {
    // Each case follows the one before: a value out of range keeps the
    // nearest bound, zero keeps what was there.
    const std::pair<int, int> Cases[] = {{7, 4}, {-3, 1}, {3, 3}, {0, 3}, {2, 2},
                                         {0, 2}, {4, 4},  {1, 1}};
    for (const auto& [Set, Read] : Cases) {
        Button.SetNumGlyphs(Set);
        // Streaming Set prints the value that was given when the clamped value read back is wrong.
        EXPECT_EQ(Button.NumGlyphs(), Read) << Set;
    }
}

TEST_F(ColorBitBtnTest, KindSetsCaptionResultAndGlyphAndDropsToCustom) {
    Button.SetDefault(true);
    Button.SetCancel(true);
    // Choosing a kind clears the Default and Cancel flags set just before, and sets caption, modal
    // result, glyph and a glyph count of 2.
    Button.SetKind(bkOK);
    EXPECT_FALSE(Button.Default());
    EXPECT_FALSE(Button.Cancel());
    EXPECT_EQ(Button.ModalResult(), mrOk);
    EXPECT_EQ(Button.Caption(), SOKButton);
    EXPECT_EQ(Button.NumGlyphs(), 2);
    EXPECT_EQ(Button.Glyph()->Width(), 36);
    EXPECT_EQ(Button.Kind(), bkOK);
    EXPECT_FALSE(Button.IsCustom());

    // Any later change to a property the kind set makes Kind read bkCustom; turning Default off
    // again does not bring the kind back.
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
    // The temporary bitmap is freed at the end of this statement, so every later check relies on
    // the button holding the image it was given.
    Button.SetGlyph(ColourBlock(clRed).get());
    EXPECT_EQ(Button.Kind(), bkCustom) << "a glyph of its own";
}

TEST_F(ColorBitBtnTest, FocusFontFollowsFontWhileEqual) {
    Button.Font()->SetName("Liberation Sans");
    EXPECT_EQ(Button.FocusFont()->Name(), "Liberation Sans");
    Button.Font()->SetSize(12);
    EXPECT_EQ(Button.FocusFont()->Size(), 12);

    // Giving the focus font its own style makes the two fonts differ, so the colour set on the
    // font next is not copied and the focus font keeps clBtnText.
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
    // Press and release at (5,5) inside the button with no leave between; the hover glyph must
    // give way to the saved one even though the mouse is still over the button.
    Mouse(WM_LBUTTONDOWN, 5, 5);
    Mouse(WM_LBUTTONUP, 5, 5);
    Paint();
    EXPECT_TRUE(Find(clRed));
    EXPECT_FALSE(Find(clLime));
    Button.Perform(CM_MOUSELEAVE);

    // A glyph set while the hover glyph shows is the one leaving returns to.
    Button.Perform(CM_MOUSEENTER);
    // A glyph assigned while the hover glyph shows replaces the saved one, so the leave restores
    // blue rather than red.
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
    // The outer ring of the raised frame is cl3DLight and the one inside it clBtnHighlight;
    // (30,15) is the middle of the face and shows Color.
    EXPECT_EQ(At(30, 15), clRed);
    EXPECT_EQ(At(0, 0), ColorToRGB(cl3DLight)) << "raised frame";
    EXPECT_EQ(At(1, 1), ColorToRGB(clBtnHighlight));

    // SetButtonStyle(true) makes the button active: the outer line turns clWindowFrame, but with
    // FocusColor at clNone the face keeps Color.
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
        // Counting starts 4 pixels in from each edge so the frame lines never count as text.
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
    // While inactive the caption is drawn with Font in black; once active it uses FocusFont in
    // red, and no dark pixel may remain.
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
    // Pressing shifts what the face draws one pixel down and right: a glyph first found at (x, y)
    // is then first found at (x+1, y+1).
    EXPECT_EQ(*Down, Point(Up->X + 1, Up->Y + 1));
    EXPECT_EQ(At(0, 0), ColorToRGB(clBtnShadow));
    // The pushed face has a single clBtnShadow line at the edge, and (1,1) is already the white
    // face, not the second line of the raised frame.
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
    // A press inside followed by a release at x = 100, outside the button, must not raise OnClick.
    Mouse(WM_LBUTTONUP, 100, 5);
    EXPECT_EQ(Clicks, 1);
}

TEST_F(ColorBitBtnTest, AcceleratorUnderlinesItsWholeCharacter) {
    // Widened to 120 so the whole caption fits between the frame lines.
    Button.SetBounds(0, 0, 120, 30);
    Button.SetColor(clWhite);
    Button.Font()->SetColor(clBlack);
    // A bitmap whose canvas font matches the button's font measures how wide the marked character
    // is drawn.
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
        // The underline run must equal the width of the marked character alone, neither one byte
        // of it nor the rest of the caption.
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
            // With the margin at either end of int the glyph is placed off the face, so red must
            // not appear anywhere.
            Button.SetMargin(End);
            Button.SetSpacing(4);
            Paint();
            EXPECT_FALSE(Find(clRed))
                << static_cast<int>(Layout) << " margin " << End << ": off the face";
            // With the margin back at 2, an extreme spacing must still leave the glyph drawn at
            // its margin.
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
        // The edit sits at the left and the 80 by 30 button at x = 100, so Tab from the edit moves
        // the focus to the button.
        Form.SetBounds(0, 0, 300, 120);
        Edit->SetParent(&Form);
        Edit->SetBounds(0, 0, 80, 20);
        Button->SetParent(&Form);
        Button->SetBounds(100, 0, 80, 30);
        Button->SetCaption("Go");
        // OnClick counts every click and can throw, to check that a failing click reaches
        // Application->OnException instead of leaving the button stuck.
        Button->OnClick = [this](TObject*) {
            ++Clicks;
            if (ClickFails) throw Exception("The order cannot be sent");
        };
        Application->OnException = [this](TObject*, const Exception& E) {
            Errors.push_back(E.Message);
        };
        // The form is shown and active so that focus changes and keyboard events reach the
        // controls.
        ShowActive(Form);
    }
    // The handler captures this, so it is cleared before the fixture is gone while Application
    // lives on.
    void TearDown() override { Application->OnException = nullptr; }

    // Repaints the button and returns every pixel row by row; whole vectors are compared, so any
    // change of the face is caught.
    std::vector<TColor> Face() {
        Button->Perform(WM_PAINT);
        std::vector<TColor> Pixels;
        for (int Y = 0; Y < Button->Height(); ++Y)
            for (int X = 0; X < Button->Width(); ++X)
                Pixels.push_back(Button->Canvas()->Pixels(X, Y));
        return Pixels;
    }
    // Sends one key event straight to the widget, so a press and its release can be split by a
    // focus change.
    void Space(QEvent::Type Type) {
        QKeyEvent E(Type, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(Button->Widget(), &E);
    }

    TForm Form{nullptr};
    // Edit and Button are made in member initialisers after Form, since members are built in
    // declaration order, and Form is their owner.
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
    // PressHeld, RepeatHeld and ReleaseHeld model a Space key held down with auto-repeat, ending
    // in one release.
    PressHeld(Button->Widget(), Qt::Key_Space, " ");
    // The key repeats while held: still one push, no click yet.
    for (int Repeat = 0; Repeat < 3; ++Repeat) {
        RepeatHeld(Button->Widget(), Qt::Key_Space, " ");
        EXPECT_NE(Face(), Raised) << "drawn pushed while Space is held";
    }
    EXPECT_EQ(Clicks, 0);
    ReleaseHeld(Button->Widget(), Qt::Key_Space, " ");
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
    // (40,15) is the middle of the 80 by 30 button.
    ClickAt(Button->Widget(), QPoint(40, 15));
    EXPECT_EQ(Clicks, 1);
    // The exception from OnClick lands in Errors through Application->OnException, and the face
    // must look as before the click.
    EXPECT_EQ(Errors, std::vector<AnsiString>{"The order cannot be sent"});
    EXPECT_EQ(Face(), Unfocused);
    ClickAt(Button->Widget(), QPoint(40, 15));
    EXPECT_EQ(Clicks, 2) << "the next click is a click again";
    EXPECT_EQ(Face(), Unfocused);

    Button->SetFocus();
    const std::vector<TColor> Focused = Face();
    // Space on the focused button clicks too; the throwing handler runs again, taking the error
    // count to 3.
    TypeKey(Button->Widget(), Qt::Key_Space, " ");
    EXPECT_EQ(Clicks, 3);
    EXPECT_EQ(Errors.size(), 3u);
    EXPECT_EQ(Face(), Focused);
}

TEST_F(ColorBitBtnFormTest, ADisabledButtonIsNeitherClickedNorPushed) {
    Button->SetFocus();
    Button->SetEnabled(false);
    const std::vector<TColor> Disabled = Face();
    // A press on the disabled button must not draw it pushed, and the release and Space that
    // follow must not click.
    SendMouse(Button->Widget(), QEvent::MouseButtonPress, QPoint(40, 15));
    EXPECT_EQ(Face(), Disabled) << "not drawn pushed";
    SendMouse(Button->Widget(), QEvent::MouseButtonRelease, QPoint(40, 15));
    Space(QEvent::KeyPress);
    Space(QEvent::KeyRelease);
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(Face(), Disabled);
    Button->SetEnabled(true);
    ClickAt(Button->Widget(), QPoint(40, 15));
    EXPECT_EQ(Clicks, 1);

    // Disabled while held: the release it no longer gets leaves it raised.
    const std::vector<TColor> Raised = Face();
    // Disabling the button from OnMouseDown means the release of the same click is not delivered
    // to it; the face must still come back raised and the next click must count.
    Button->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        Button->SetEnabled(false);
    };
    ClickAt(Button->Widget(), QPoint(40, 15));
    Button->OnMouseDown = nullptr;
    Button->SetEnabled(true);
    EXPECT_EQ(Face(), Raised);
    EXPECT_EQ(Clicks, 1);
    ClickAt(Button->Widget(), QPoint(40, 15));
    EXPECT_EQ(Clicks, 2);
    EXPECT_EQ(Face(), Raised);
}

// Alt and the underlined letter of the caption a kind gives, pressed in the
// edit beside the button, clicks it; the edit gets nothing of it.
TEST_F(ColorBitBtnFormTest, AltAndTheUnderlinedLetterClicksTheButton) {
    Button->SetKind(bkYes);
    // The kind's caption marks Y with an ampersand, which makes Alt+Y its accelerator.
    ASSERT_EQ(Button->Caption(), "&Yes");
    Edit->SetFocus();
    testing_support::PressAltKey(Edit->Widget(), Qt::Key_Y, "y");
    EXPECT_EQ(Clicks, 1);
    // Clicking the button hands its modal result to the form.
    EXPECT_EQ(Form.ModalResult(), mrYes);
    EXPECT_TRUE(Edit->Focused());
    // The accelerator keystroke is consumed by the button, so no letter is typed into the edit.
    EXPECT_EQ(Edit->Text(), "");
}

// The colour bit button on a shown form: its face colours with and without
// the focus, the focus font following the font, the hover glyph, the kinds
// and the pressed face, checked on what it draws.
using namespace components;

namespace {

// Two distinct colours for the face and for the focus, compared through ColorToRGB like every
// pixel read in this fixture.
const TColor Face = static_cast<TColor>(0x3080C0);
const TColor Focus = static_cast<TColor>(0x20C040);

// Every pixel is Color. The tests that use it read the Glyph bitmaps themselves, not their drawn
// image.
std::unique_ptr<TBitmap> Solid(TColor Color, int Width = 16, int Height = 16) {
    auto Bitmap = std::make_unique<TBitmap>();
    Bitmap->SetSize(Width, Height);
    Bitmap->Canvas()->Brush()->SetColor(Color);
    Bitmap->Canvas()->FillRect(TRect{0, 0, Width, Height});
    return Bitmap;
}

// Fixture with a heap form that owns a 120 by 40 button and an edit; deleting the form in TearDown
// frees all three.
class ColourButton : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 300, 200);
        Button = new TColorBitBtn(Form);
        Button->SetParent(Form);
        Button->SetBounds(10, 10, 120, 40);
        Other = new TEdit(Form);
        Other->SetParent(Form);
        Other->SetBounds(10, 80, 100, 24);
        Form->Show();
        // Processing events after Show lets the widgets appear before the tests move the focus or
        // read pixels.
        QApplication::processEvents();
    }
    void TearDown() override { delete Form; }

    // Invalidate and Update repaint the button before the canvas is read, so each probe sees the
    // current state.
    TColor Pixel(int X, int Y) {
        Button->Invalidate();
        Button->Update();
        return ColorToRGB(Button->Canvas()->Pixels(X, Y));
    }
    // A point of the face away from the frame, the caption and the glyph.
    TColor FacePixel() { return Pixel(Button->Width() - 8, Button->Height() / 2); }
    // The box around every pixel inside the frame that is not the face.
    TRect DrawnBox(TColor FaceColor) {
        // The box starts inverted at (1000,1000,-1,-1) so the first differing pixel sets every
        // side; if nothing but face is drawn Left stays above Right, which the tests guard with
        // ASSERT_LT. The 6-pixel inset keeps the frame out of the box.
        Button->Invalidate();
        Button->Update();
        TRect Box{1000, 1000, -1, -1};
        for (int y = 6; y < Button->Height() - 6; ++y)
            for (int x = 6; x < Button->Width() - 6; ++x)
                if (ColorToRGB(Button->Canvas()->Pixels(x, y)) != ColorToRGB(FaceColor)) {
                    Box.Left = std::min(Box.Left, x);
                    Box.Top = std::min(Box.Top, y);
                    Box.Right = std::max(Box.Right, x);
                    Box.Bottom = std::max(Box.Bottom, y);
                }
        return Box;
    }
    void Mouse(QEvent::Type Type, Qt::MouseButtons Buttons) {
        QWidget* W = Button->Widget();
        // The event goes to the middle of the button; a press passes LeftButton as held, a release
        // passes NoButton.
        const QPointF At(Button->Width() / 2, Button->Height() / 2);
        QMouseEvent Event(Type, At, W->mapToGlobal(At), Qt::LeftButton, Buttons, Qt::NoModifier);
        QApplication::sendEvent(W, &Event);
    }
    void Enter() {
        QWidget* W = Button->Widget();
        const QPointF At(5, 5);
        // Enter and Leave arrive as Qt events on the widget rather than as CM_ messages.
        QEnterEvent Event(At, At, W->mapToGlobal(At));
        QApplication::sendEvent(W, &Event);
    }
    void Leave() {
        QEvent Event(QEvent::Leave);
        QApplication::sendEvent(Button->Widget(), &Event);
    }
    // Reads the Glyph property's own bitmap at (2,2), so the hover swap is seen in what Glyph
    // returns, not only on the face.
    TColor GlyphPixel() { return ColorToRGB(Button->Glyph()->Canvas()->Pixels(2, 2)); }

    TForm* Form = nullptr;
    TColorBitBtn* Button = nullptr;
    TEdit* Other = nullptr;
};

TEST_F(ColourButton, TheFaceTakesTheFocusColourOnlyWhileActive) {
    Button->SetColor(Face);
    Other->SetFocus();
    EXPECT_EQ(FacePixel(), ColorToRGB(Face));
    Button->SetFocus();
    ASSERT_TRUE(Button->IsActive());
    // Active with FocusColor at clNone, the face keeps Color.
    EXPECT_EQ(FacePixel(), ColorToRGB(Face)); // FocusColor clNone keeps Color

    Button->SetFocusColor(Focus);
    EXPECT_EQ(FacePixel(), ColorToRGB(Focus));
    Other->SetFocus();
    EXPECT_FALSE(Button->IsActive());
    EXPECT_EQ(FacePixel(), ColorToRGB(Face));
    Button->SetFocus();
    EXPECT_EQ(FacePixel(), ColorToRGB(Focus));
    // An active button carries a window-frame border.
    EXPECT_EQ(Pixel(0, Button->Height() / 2), ColorToRGB(clWindowFrame));
}

TEST_F(ColourButton, TheFocusFontFollowsTheFontWhileTheyAreEqual) {
    Button->Font()->SetSize(14);
    EXPECT_EQ(Button->FocusFont()->Size(), 14);
    Button->FocusFont()->SetStyle(TFontStyles{TFontStyle::fsBold});
    // The focus font now has its own style, so the colour change is not copied, while the size
    // copied earlier stays 14.
    Button->Font()->SetColor(clRed);
    EXPECT_EQ(Button->FocusFont()->Color(), clBtnText);
    EXPECT_EQ(Button->FocusFont()->Size(), 14);

    // Equal again: following again.
    Button->FocusFont()->SetColor(clRed);
    Button->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    ASSERT_TRUE(FontsEqual(*Button->FocusFont(), *Button->Font()));
    Button->Font()->SetSize(9);
    EXPECT_EQ(Button->FocusFont()->Size(), 9);

    TFont Given;
    Given.Assign(Button->Font());
    Given.SetName("DejaVu Serif");
    // The given font is copied into the button's own focus font; the button keeps its object
    // rather than the pointer passed in.
    Button->SetFocusFont(&Given);
    EXPECT_EQ(Button->FocusFont()->Name(), "DejaVu Serif");
    EXPECT_NE(Button->FocusFont(), &Given);

    // A focus font given equal to the font follows it again.
    TFont Same;
    Same.Assign(Button->Font());
    // A given focus font equal to the font puts following back, so the size change below reaches
    // it.
    Button->SetFocusFont(&Same);
    Button->Font()->SetSize(11);
    EXPECT_EQ(Button->FocusFont()->Size(), 11);
}

TEST_F(ColourButton, TheHoverGlyphShowsWhileTheMouseIsOver) {
    const auto First = Solid(clRed);
    Button->SetGlyph(First.get());
    Enter();
    EXPECT_EQ(GlyphPixel(), ColorToRGB(clRed)); // no Glyph2: unchanged
    Leave();
    EXPECT_EQ(GlyphPixel(), ColorToRGB(clRed));

    const auto Second = Solid(clBlue);
    Button->SetGlyph2(Second.get());
    Enter();
    EXPECT_EQ(GlyphPixel(), ColorToRGB(clBlue));
    Leave();
    EXPECT_EQ(GlyphPixel(), ColorToRGB(clRed));

    // Pressing and releasing over the button brings the first glyph back
    // while the mouse is still over it.
    Enter();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    // The release with no leave before it must bring back the first glyph while the mouse is still
    // over the button.
    Mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(GlyphPixel(), ColorToRGB(clRed));
    Leave();
    EXPECT_EQ(GlyphPixel(), ColorToRGB(clRed));
}

TEST_F(ColourButton, AKindSetsCaptionResultAndGlyphsUntilTheButtonIsChanged) {
    struct Case {
        TBitBtnKind Kind;
        const char* Caption;
        TModalResult Result;
    } const Cases[] = {
        {bkOK, SOKButton, 1},         {bkCancel, SCancelButton, 2}, {bkHelp, SHelpButton, 0},
        {bkYes, SYesButton, 6},       {bkNo, SNoButton, 7},         {bkClose, SCloseButton, 0},
        {bkAbort, SAbortButton, 3},   {bkRetry, SRetryButton, 4},   {bkIgnore, SIgnoreButton, 5},
        {bkAll, SAllButton, 8},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Caption);
        // A fresh parentless button for each kind, so no state carries over between cases.
        TColorBitBtn B(nullptr);
        B.SetDefault(true);
        B.SetCancel(true);
        B.SetKind(c.Kind);
        EXPECT_EQ(B.Kind(), c.Kind);
        EXPECT_FALSE(B.Default());
        EXPECT_FALSE(B.Cancel());
        EXPECT_EQ(B.Caption(), c.Caption);
        EXPECT_EQ(B.ModalResult(), c.Result);
        EXPECT_EQ(B.NumGlyphs(), 2);
        EXPECT_FALSE(B.IsCustom());
    }

    struct Change {
        const char* What;
        std::function<void(TColorBitBtn&)> Do;
    } const Changes[] = {
        {"Default", [](TColorBitBtn& B) { B.SetDefault(true); }},
        {"Cancel", [](TColorBitBtn& B) { B.SetCancel(true); }},
        {"ModalResult", [](TColorBitBtn& B) { B.SetModalResult(3); }},
        {"Glyph", [](TColorBitBtn& B) { B.SetGlyph(Solid(clRed).get()); }},
    };
    for (const Change& c : Changes) {
        SCOPED_TRACE(c.What);
        TColorBitBtn B(nullptr);
        B.SetKind(bkOK);
        c.Do(B);
        EXPECT_EQ(B.Kind(), bkCustom);
        EXPECT_TRUE(B.IsCustom());
        // It stays custom when the change is taken back.
        B.SetDefault(false);
        B.SetCancel(false);
        // Even a modal result equal to bkOK's does not bring the kind back.
        B.SetModalResult(1);
        EXPECT_EQ(B.Kind(), bkCustom);
    }
}

TEST_F(ColourButton, AStreamedKindKeepsTheStreamedCaption) {
    Button->SetKind(bkOK);
    // Setting the caption after the kind leaves Kind at bkOK, as the read-back shows; reading the
    // stream must not let the kind replace the streamed caption.
    Button->SetCaption("Go");
    TMemoryStream Stream;
    WriteComponentRes(&Stream, Button);
    TColorBitBtn Read(nullptr);
    Stream.SetPosition(0);
    ReadComponentRes(&Stream, &Read);
    EXPECT_EQ(Read.Kind(), bkOK);
    EXPECT_EQ(Read.Caption(), "Go");
    EXPECT_EQ(Read.ModalResult(), 1);
    EXPECT_EQ(Read.NumGlyphs(), 2);
}

TEST_F(ColourButton, ADisabledButtonKeepsItsFaceAndDrawsItsCaptionApart) {
    Button->SetColor(Face);
    Button->SetCaption("Off");
    Other->SetFocus();
    const TRect Enabled = DrawnBox(Face);
    // The ink colour is taken from the middle of the top row of the box drawn while enabled.
    const TColor EnabledInk = Pixel((Enabled.Left + Enabled.Right) / 2, Enabled.Top);
    Button->SetEnabled(false);
    EXPECT_EQ(FacePixel(), ColorToRGB(Face));
    const TRect Disabled = DrawnBox(Face);
    ASSERT_LT(Disabled.Left, Disabled.Right);
    bool Differs = false;
    // Searches the disabled box for a pixel that is none of face, font colour or enabled ink,
    // stopping at the first, which shows the disabled caption is drawn in other colours.
    for (int y = Disabled.Top; y <= Disabled.Bottom && !Differs; ++y)
        for (int x = Disabled.Left; x <= Disabled.Right && !Differs; ++x) {
            const TColor P = ColorToRGB(Button->Canvas()->Pixels(x, y));
            Differs = P != ColorToRGB(Face) && P != ColorToRGB(Button->Font()->Color()) &&
                      P != EnabledInk;
        }
    EXPECT_TRUE(Differs);
}

TEST_F(ColourButton, TheHoverGlyphIsStreamed) {
    // 12 by 10 differs from the 16-pixel default of Solid, so the read-back checks that the size
    // itself was streamed.
    Button->SetGlyph2(Solid(clBlue, 12, 10).get());
    TMemoryStream Stream;
    WriteComponentRes(&Stream, Button);
    TColorBitBtn Read(nullptr);
    Stream.SetPosition(0);
    ReadComponentRes(&Stream, &Read);
    ASSERT_EQ(Read.Glyph2()->Width(), 12);
    EXPECT_EQ(Read.Glyph2()->Height(), 10);
    EXPECT_EQ(ColorToRGB(Read.Glyph2()->Canvas()->Pixels(3, 3)), ColorToRGB(clBlue));
}

TEST_F(ColourButton, APressedFaceIsDrawnOnePixelDownRightInsideAShadowBorder) {
    Button->SetColor(Face);
    Button->SetCaption("Press");
    Other->SetFocus();
    const TRect Up = DrawnBox(Face);
    ASSERT_LT(Up.Left, Up.Right);
    EXPECT_NE(Pixel(0, 0), ColorToRGB(clBtnShadow));

    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    const TRect Down = DrawnBox(Face);
    EXPECT_EQ(Down.Left, Up.Left + 1);
    EXPECT_EQ(Down.Top, Up.Top + 1);
    // The one border inside the active button's frame is the shadow colour.
    const int Edge = Button->IsActive() ? 1 : 0;
    EXPECT_EQ(Pixel(Edge, Button->Height() / 2), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Pixel(Button->Width() / 2, Button->Height() - 1 - Edge), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Pixel(Edge + 1, Button->Height() / 2), ColorToRGB(Face));

    Mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(DrawnBox(Face).Left, Up.Left);
}

// The glyph a program gave the button is never lost to the hover swap.
TEST_F(ColourButton, TheHoverSwapNeverLosesTheButtonsGlyph) {
    const auto First = Solid(clRed);
    const auto Second = Solid(clBlue);
    const auto Third = Solid(clLime);
    Button->SetGlyph(First.get());
    Button->SetGlyph2(Second.get());

    // A press and release without an enter before it (the button appeared
    // under the mouse).
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(GlyphPixel(), ColorToRGB(clRed));

    // A glyph set while the mouse is over the button is the one that stays.
    Enter();
    Button->SetGlyph(Third.get());
    Leave();
    EXPECT_EQ(GlyphPixel(), ColorToRGB(clLime));

    // A second enter before the leave (the platform repeats it, for one
    // after a modal box) does not take the hover glyph for the button's.
    Enter();
    // A second enter before any leave must not save the hover glyph as the button's own.
    Enter();
    Leave();
    EXPECT_EQ(GlyphPixel(), ColorToRGB(clLime));

    // So is the glyph of a kind chosen meanwhile.
    Enter();
    Button->SetKind(bkOK);
    Leave();
    // BitBtnGlyph gives the stock glyph of a kind; the button's glyph after the leave must match
    // it pixel for pixel.
    TBitmap* Ok = BitBtnGlyph(bkOK);
    ASSERT_EQ(Button->Glyph()->Width(), Ok->Width());
    for (int x = 0; x < Ok->Width(); ++x)
        for (int y = 0; y < Ok->Height(); ++y)
            ASSERT_EQ(Button->Glyph()->Canvas()->Pixels(x, y), Ok->Canvas()->Pixels(x, y))
                << x << "," << y;
}

TEST_F(ColourButton, AnActiveButtonDrawsAFocusRectangleInsideItsFrame) {
    Button->SetColor(Face);
    Button->SetCaption("");
    Other->SetFocus();
    // Counts pixels of column 4, between rows 6 and height - 6, that differ from the face; with
    // the caption empty only a focus rectangle can mark them.
    auto Marked = [&] {
        Button->Invalidate();
        Button->Update();
        int Count = 0;
        for (int y = 6; y < Button->Height() - 6; ++y)
            Count += ColorToRGB(Button->Canvas()->Pixels(4, y)) != ColorToRGB(Face);
        return Count;
    };
    EXPECT_EQ(Marked(), 0);
    Button->SetFocus();
    EXPECT_GT(Marked(), 0);
    EXPECT_EQ(Pixel(0, Button->Height() / 2), ColorToRGB(clWindowFrame));
}

TEST_F(ColourButton, OnlyACustomButtonStoresItsGlyph) {
    // Writes the button as a binary resource and converts it to text form so property names can be
    // searched.
    auto Text = [](TColorBitBtn& B) {
        TMemoryStream Binary;
        WriteComponentRes(&Binary, &B);
        Binary.SetPosition(0);
        TStringStream Out;
        ObjectBinaryToText(&Binary, &Out);
        return Out.DataString();
    };
    TColorBitBtn Custom(nullptr);
    Custom.SetGlyph(Solid(clRed).get());
    // A glyph count of 2 differs from the default 1, so it must be written for a custom button.
    Custom.SetNumGlyphs(2);
    const AnsiString CustomText = Text(Custom);
    EXPECT_NE(CustomText.find("Glyph.Data"), AnsiString::npos) << CustomText;
    EXPECT_NE(CustomText.find("NumGlyphs"), AnsiString::npos) << CustomText;

    TColorBitBtn Ok(nullptr);
    Ok.SetKind(bkOK);
    const AnsiString OkText = Text(Ok);
    // A button with a kind writes only the kind; its glyph and glyph count come from the kind when
    // read back.
    EXPECT_EQ(OkText.find("Glyph.Data"), AnsiString::npos) << OkText;
    EXPECT_EQ(OkText.find("NumGlyphs"), AnsiString::npos) << OkText;
    EXPECT_NE(OkText.find("Kind = bkOK"), AnsiString::npos) << OkText;
}

TEST_F(ColourButton, TheDefaultButtonIsActiveWhileNoOtherButtonHasTheFocus) {
    Button->SetColor(Face);
    Button->SetFocusColor(Focus);
    Button->SetDefault(true);
    Other->SetFocus();
    // The default button counts as active while the focus is on a control that is not a button,
    // and its face shows the focus colour.
    EXPECT_TRUE(Button->IsActive());
    EXPECT_EQ(FacePixel(), ColorToRGB(Focus));

    auto* Second = new TColorBitBtn(Form);
    Second->SetParent(Form);
    Second->SetBounds(150, 10, 80, 30);
    // A focused second button takes the active state from the default one.
    Second->SetFocus();
    EXPECT_FALSE(Button->IsActive());
    EXPECT_TRUE(Second->IsActive());
    EXPECT_EQ(FacePixel(), ColorToRGB(Face));

    Other->SetFocus();
    EXPECT_TRUE(Button->IsActive());
    EXPECT_FALSE(Second->IsActive());
    EXPECT_EQ(FacePixel(), ColorToRGB(Focus));
}

TEST_F(ColourButton, StreamedFontsKeepWhetherTheyFollowEachOther) {
    TColorBitBtn Apart(nullptr);
    Apart.Font()->SetSize(14);
    Apart.FocusFont()->SetStyle(TFontStyles{TFontStyle::fsBold});
    TColorBitBtn Together(nullptr);
    // Together's focus font follows the size change and stays equal to its font; Apart's fonts
    // differ by style.
    Together.Font()->SetSize(13);
    for (TColorBitBtn* Source : {&Apart, &Together}) {
        TMemoryStream Stream;
        WriteComponentRes(&Stream, Source);
        TColorBitBtn Read(nullptr);
        Stream.SetPosition(0);
        ReadComponentRes(&Stream, &Read);
        EXPECT_TRUE(FontsEqual(*Read.FocusFont(), *Source->FocusFont()));
        EXPECT_TRUE(FontsEqual(*Read.Font(), *Source->Font()));
        Read.Font()->SetColor(clRed);
        // After reading, only the pair that was equal still follows the font's colour.
        EXPECT_EQ(Read.FocusFont()->Color() == clRed, Source == &Together);
    }
}

TEST_F(ColourButton, SettingTheSameKindAgainChangesNothing) {
    Button->SetKind(bkOK);
    Button->SetCaption("Fine");
    // Setting the kind the button already has changes nothing, so the caption set after it
    // remains.
    Button->SetKind(bkOK);
    EXPECT_EQ(Button->Caption(), "Fine");
    // Turning to bkCustom keeps the caption and modal result the kind left behind.
    Button->SetKind(bkCustom);
    EXPECT_EQ(Button->Kind(), bkCustom);
    EXPECT_EQ(Button->Caption(), "Fine");
    EXPECT_EQ(Button->ModalResult(), 1);
}

} // namespace

// The colour bit button on a shown form: its face colour while active and
// not, the focus font following the font, the hover glyph, the glyph count,
// the kinds, and the pushed face, seen on the pixels it paints.
using namespace components;

namespace {

// A TColor keeps red in its low byte, a QRgb in its third, so the bytes are moved: clRed becomes
// qRgb(255, 0, 0).
QRgb Rgb(TColor C) {
    const TColor V = ColorToRGB(C);
    return qRgb(V & 0xFF, (V >> 8) & 0xFF, (V >> 16) & 0xFF);
}

// Fixture with two 100 by 40 colour buttons on a shown form; faces are checked on the grabbed
// widget image.
class ColourBitButton : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 300, 200);
        Btn = new TColorBitBtn(Form);
        Btn->SetParent(Form);
        Btn->SetBounds(10, 10, 100, 40);
        Other = new TColorBitBtn(Form);
        Other->SetParent(Form);
        Other->SetBounds(10, 60, 100, 40);
        ShowActive(*Form);
        QApplication::processEvents();
    }
    void TearDown() override { delete Form; }
    QImage Face() {
        QApplication::processEvents();
        Btn->Update();
        // Grabbing renders the widget as it is painted; Format_RGB32 makes pixel() return
        // 0xffRRGGBB, which callers mask with 0xFFFFFF to drop the alpha byte.
        return Btn->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QRgb Middle() {
        const QImage I = Face();
        return I.pixel(I.width() / 2, I.height() / 2) & 0xFFFFFF;
    }
    static std::unique_ptr<TBitmap> Solid(TColor C, int W = 16, int H = 16) {
        auto B = std::make_unique<TBitmap>();
        B->SetSize(W, H);
        B->Canvas()->Brush()->SetColor(C);
        B->Canvas()->FillRect(TRect{0, 0, W, H});
        return B;
    }
    void Enter() {
        QEnterEvent E(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(Btn->Widget(), &E);
    }
    void Leave() {
        QEvent E(QEvent::Leave);
        QApplication::sendEvent(Btn->Widget(), &E);
    }

    TForm* Form = nullptr;
    TColorBitBtn* Btn = nullptr;
    TColorBitBtn* Other = nullptr;
};

TEST_F(ColourBitButton, KindBringsCaptionResultAndGlyphsUntilChangedAway) {
    struct Case { TBitBtnKind Kind; const char* Caption; TModalResult Result; };
    for (const Case& C : {Case{bkOK, SOKButton, 1}, Case{bkCancel, SCancelButton, 2},
                          Case{bkHelp, SHelpButton, 0}, Case{bkYes, SYesButton, 6},
                          Case{bkNo, SNoButton, 7}, Case{bkClose, SCloseButton, 0},
                          Case{bkAbort, SAbortButton, 3}, Case{bkRetry, SRetryButton, 4},
                          Case{bkIgnore, SIgnoreButton, 5}, Case{bkAll, SAllButton, 8}}) {
        // Resetting to custom first makes each SetKind a change, and Default and Cancel are set so
        // their clearing can be checked.
        Btn->SetKind(bkCustom);
        Btn->SetDefault(true);
        Btn->SetCancel(true);
        Btn->SetKind(C.Kind);
        EXPECT_FALSE(Btn->Default());
        EXPECT_FALSE(Btn->Cancel());
        EXPECT_EQ(Btn->Caption(), AnsiString(C.Caption));
        EXPECT_EQ(Btn->ModalResult(), C.Result);
        EXPECT_EQ(Btn->NumGlyphs(), 2);
        EXPECT_EQ(Btn->Kind(), C.Kind);
        EXPECT_FALSE(Btn->IsCustom());
    }
    // Each of these makes the kind read custom, and it stays so.
    using Change = void (*)(TColorBitBtn*);
    // Captureless lambdas convert to the plain function pointer Change.
    const Change Changes[] = {
        [](TColorBitBtn* B) { B->SetDefault(true); },
        [](TColorBitBtn* B) { B->SetCancel(true); },
        [](TColorBitBtn* B) { B->SetModalResult(mrNo); },
        [](TColorBitBtn* B) {
            auto G = Solid(clRed);
            B->SetGlyph(G.get());
        },
    };
    for (Change Do : Changes) {
        // Each round starts from a custom button with both flags off before bkOK is chosen, so
        // only Do can make it custom.
        Btn->SetKind(bkCustom);
        Btn->SetDefault(false);
        Btn->SetCancel(false);
        Btn->SetKind(bkOK);
        ASSERT_EQ(Btn->Kind(), bkOK);
        Do(Btn);
        EXPECT_EQ(Btn->Kind(), bkCustom);
        Btn->SetDefault(false);
        Btn->SetCancel(false);
        Btn->SetModalResult(1);
        EXPECT_EQ(Btn->Kind(), bkCustom);
    }
    // Once the mouse has entered, any kind reads custom.
    Btn->SetKind(bkYes);
    Enter();
    Leave();
    EXPECT_TRUE(Btn->IsCustom());
}

TEST_F(ColourBitButton, PushedFaceHasAShadowBorderAndMovesTheGlyph) {
    // A red square on a white ground, the ground being the transparent colour.
    auto G = Solid(clWhite, 8, 8);
    G->Canvas()->Brush()->SetColor(clRed);
    G->Canvas()->FillRect(TRect{2, 2, 6, 6});
    Btn->SetGlyph(G.get());
    Btn->SetColor(clYellow);
    Other->SetFocus();
    auto FirstRed = [](const QImage& I) {
        for (int Y = 0; Y < I.height(); ++Y)
            for (int X = 0; X < I.width(); ++X)
                if ((I.pixel(X, Y) & 0xFFFFFF) == (Rgb(clRed) & 0xFFFFFF)) return QPoint(X, Y);
        // (-1,-1) marks a face with no red pixel.
        return QPoint(-1, -1);
    };
    const QImage Up = Face();
    const QPoint UpGlyph = FirstRed(Up);
    ASSERT_NE(UpGlyph, QPoint(-1, -1));
    // (0,20) is the left edge at mid-height of the 100 by 40 button.
    EXPECT_NE(Up.pixel(0, 20) & 0xFFFFFF, Rgb(clBtnShadow) & 0xFFFFFF);

    SendMouse(Btn->Widget(), QEvent::MouseButtonPress, QPoint(50, 20));
    const QImage Down = Face();
    EXPECT_EQ(FirstRed(Down), UpGlyph + QPoint(1, 1));
    // Pushed: one shadow line around a face-coloured inside.
    for (QPoint P : {QPoint(0, 20), QPoint(99, 20), QPoint(50, 0), QPoint(50, 39)})
        EXPECT_EQ(Down.pixel(P) & 0xFFFFFF, Rgb(clBtnShadow) & 0xFFFFFF) << P.x() << "," << P.y();
    for (QPoint P : {QPoint(1, 20), QPoint(98, 20), QPoint(50, 1), QPoint(50, 38)})
        EXPECT_EQ(Down.pixel(P) & 0xFFFFFF, Rgb(clYellow) & 0xFFFFFF) << P.x() << "," << P.y();
    SendMouse(Btn->Widget(), QEvent::MouseButtonRelease, QPoint(50, 20));
    EXPECT_EQ(FirstRed(Face()), UpGlyph);
}

TEST_F(ColourBitButton, AStreamedKindKeepsItsCaptionAndStoresNoGlyph) {
    // The caption comes before the kind in the text, so reading the kind must not replace it.
    TStringStream Text("object B: TColorBitBtn\n  Caption = 'Go'\n  Kind = bkOK\nend\n");
    TMemoryStream Binary;
    ObjectTextToBinary(&Text, &Binary);
    Binary.SetPosition(0);
    auto* B = new TColorBitBtn(Form);
    B->SetParent(Form);
    // B is owned by Form, which frees it.
    ReadComponentRes(&Binary, B);
    EXPECT_EQ(B->Caption(), AnsiString("Go"));
    EXPECT_EQ(B->Kind(), bkOK);
    EXPECT_EQ(B->ModalResult(), 1);

    TMemoryStream Out;
    WriteComponentRes(&Out, B);
    Out.SetPosition(0);
    TStringStream Written;
    ObjectBinaryToText(&Out, &Written);
    // Copied to std::string so find can be compared with std::string::npos.
    const std::string W = Written.DataString().c_str();
    EXPECT_NE(W.find("Kind = bkOK"), std::string::npos) << W;
    EXPECT_EQ(W.find("Glyph.Data"), std::string::npos) << W;
    EXPECT_EQ(W.find("NumGlyphs"), std::string::npos) << W;
}

TEST_F(ColourBitButton, FocusedFaceCarriesAFocusRectangleAndADisabledOneNoColouredGlyph) {
    Btn->SetColor(clYellow);
    auto LeftLineMarked = [&] {
        const QImage I = Face();
        int Marked = 0;
        // Column 4, rows 8 to 31, is where a focus rectangle inside the frame shows on the
        // 40-pixel-high face.
        for (int Y = 8; Y < 32; ++Y)
            Marked += (I.pixel(4, Y) & 0xFFFFFF) != (Rgb(clYellow) & 0xFFFFFF);
        return Marked;
    };
    Other->SetFocus();
    EXPECT_EQ(LeftLineMarked(), 0);
    Btn->SetFocus();
    EXPECT_GT(LeftLineMarked(), 0);

    auto G = Solid(clWhite, 8, 8);
    G->Canvas()->Brush()->SetColor(clRed);
    G->Canvas()->FillRect(TRect{2, 2, 6, 6});
    Btn->SetGlyph(G.get());
    auto HasRed = [&] {
        const QImage I = Face();
        for (int Y = 0; Y < I.height(); ++Y)
            for (int X = 0; X < I.width(); ++X)
                if ((I.pixel(X, Y) & 0xFFFFFF) == (Rgb(clRed) & 0xFFFFFF)) return true;
        return false;
    };
    EXPECT_TRUE(HasRed());
    Other->SetFocus();
    Btn->SetEnabled(false);
    // While disabled the glyph is drawn without its red.
    EXPECT_FALSE(HasRed());
}

} // namespace
