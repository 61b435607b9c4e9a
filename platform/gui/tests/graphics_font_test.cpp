/*
 * Tests TFont's setters, Assign and equality, and TBrush's colour setter, through the values the
 * fonts report and the number of times OnChange fires. Each test builds fresh objects, hooks
 * OnChange with a counting lambda and then makes the change under test. The last part of the
 * extremes test starts the Qt application before it creates a bitmap, because it measures text on
 * a canvas.
 */
#include "platform/gui/Graphics.h"
#include "platform/gui/QtApp.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>

namespace {

TEST(FontTest, EachChangeFiresOnChangeOnceAndAnUnchangedValueNever) {
    struct Case {
        const char* Name;
        std::function<void(TFont&)> Change;
    };
    const Case Cases[] = {
        {"name", [](TFont& F) { F.SetName("Arial"); }},
        {"size", [](TFont& F) { F.SetSize(12); }},
        {"height", [](TFont& F) { F.SetHeight(-20); }},
        {"colour", [](TFont& F) { F.SetColor(clRed); }},
        {"style",
         [](TFont& F) {
             F.SetStyle({fsBold, fsUnderline});
         }},
        {"pitch", [](TFont& F) { F.SetPitch(fpFixed); }},
        {"charset", [](TFont& F) { F.SetCharset(ANSI_CHARSET); }},
    };
    // A fresh font for each case, so a setter always meets the default value first and really
    // changes it.
    for (const Case& C : Cases) {
        TFont Font;
        int Fired = 0;
        Font.OnChange = [&](TObject* Sender) {
            EXPECT_EQ(Sender, &Font);
            ++Fired;
        };
        C.Change(Font);
        EXPECT_EQ(Fired, 1) << C.Name;
        // The same value again must be seen as no change, so the count stays at 1.
        C.Change(Font);
        EXPECT_EQ(Fired, 1) << C.Name << " set again";
    }
}

TEST(FontTest, EmptyNameIsIgnored) {
    TFont Font;
    int Fired = 0;
    Font.OnChange = [&](TObject*) { ++Fired; };
    Font.SetName("");
    // The default name stays in place, so an empty name is neither stored nor reported as a
    // change.
    EXPECT_EQ(Font.Name(), "MS Sans Serif");
    EXPECT_EQ(Fired, 0);
}

TEST(FontTest, SizeAndHeightFollowEachOtherAtTheFontsResolution) {
    struct Case {
        int Size;
        int Height;
    };
    // The pairs fit a rounded ratio of 96/72, e.g. 10 * 96 / 72 = 13.33, which gives a height of
    // -13, and the trip back must land on the same size.
    for (const Case& C : {Case{8, -11}, Case{10, -13}, Case{12, -16}, Case{9, -12}}) {
        TFont Font;
        Font.SetSize(C.Size);
        EXPECT_EQ(Font.Height(), C.Height) << C.Size;
        Font.SetHeight(C.Height);
        EXPECT_EQ(Font.Size(), C.Size) << C.Height;
    }
}

TEST(FontTest, SizesAndHeightsPastTheFontSystemsRangeAreHeldWithTheirSign) {
    struct Case {
        int Value;
        bool Positive; // the sign Size() keeps
    };
    const Case Cases[] = {{INT_MAX, true},  {INT_MAX / 72, true},  {1 << 20, true},
                          {INT_MIN, false}, {-INT_MAX / 72, false}, {-(1 << 20), false}};
    for (const Case& C : Cases) {
        TFont BySize;
        BySize.SetSize(C.Value);
        TFont ByHeight;
        // Negating INT_MIN overflows int, so that case sets INT_MAX as the height instead.
        ByHeight.SetHeight(C.Value == INT_MIN ? INT_MAX : -C.Value);
        for (const TFont* F : {&BySize, &ByHeight}) {
            EXPECT_EQ(F->Size() > 0, C.Positive) << C.Value;
            EXPECT_EQ(F->Height() < 0, C.Positive) << C.Value;
            // Widened to long long because std::abs(INT_MIN) overflows an int.
            EXPECT_LE(std::abs(F->Size()), std::abs(static_cast<long long>(C.Value))) << C.Value;
        }
        // Setting a size and setting the matching opposite height must reach the same held height.
        EXPECT_EQ(BySize.Height(), ByHeight.Height()) << C.Value;
        // Held at the largest, so a yet larger value changes nothing.
        int Fired = 0;
        BySize.OnChange = [&](TObject*) { ++Fired; };
        BySize.SetSize(C.Positive ? INT_MAX : INT_MIN);
        EXPECT_EQ(Fired, 0) << C.Value;
    }
    // A font held at the largest still measures as a positive height.
    EnsureQtApplication();
    TBitmap Bitmap;
    Bitmap.SetSize(4, 4);
    Bitmap.Canvas()->Font()->SetSize(INT_MAX);
    // A text height above the size shows the held size stays positive and measurable.
    EXPECT_GT(Bitmap.Canvas()->TextHeight("Wy"), Bitmap.Canvas()->Font()->Size());
}

TEST(FontTest, AssignCopiesEverythingWithOneChangeAndMakesTheFontsEqual) {
    TFont Source;
    Source.SetName("Courier New");
    Source.SetHeight(-15);
    Source.SetColor(clNavy);
    Source.SetStyle({fsItalic, fsStrikeOut});
    Source.SetPitch(fpFixed);
    Source.SetCharset(OEM_CHARSET);

    TFont Dest;
    // A default font differs from this source, so Assign has real work to do.
    EXPECT_FALSE(Dest == Source);
    int Fired = 0;
    Dest.OnChange = [&](TObject*) { ++Fired; };
    Dest.Assign(&Source);
    // One change for the whole copy, not one for each property copied.
    EXPECT_EQ(Fired, 1);
    EXPECT_TRUE(Dest == Source);
    EXPECT_EQ(Dest.Name(), "Courier New");
    EXPECT_EQ(Dest.Style(), (TFontStyles{fsItalic, fsStrikeOut}));

    // The name is compared as the system compares font names: without case.
    Dest.SetName("COURIER NEW");
    EXPECT_TRUE(Dest == Source);
    Dest.SetColor(clRed);
    EXPECT_FALSE(Dest == Source);
}

TEST(FontTest, AssignFromAnotherKindIsAnError) {
    TFont Font;
    TPen Pen;
    // A pen is not a font, so Assign throws EConvertError.
    EXPECT_THROW(Font.Assign(&Pen), EConvertError);
}

TEST(BrushTest, ChoosingAColourMakesAClearBrushSolid) {
    TBrush Brush;
    Brush.SetStyle(bsClear);
    int Fired = 0;
    Brush.OnChange = [&](TObject*) { ++Fired; };
    Brush.SetColor(clWhite);
    EXPECT_EQ(Brush.Style(), bsSolid);
    EXPECT_EQ(Fired, 1);
}

} // namespace
