// The property vocabulary's defaults and the small value helpers (HTML
// colours, bitmaps in Variants, grid rectangles and the alignment names
// older forms stored), through the calls the model, the persistence and
// applications make.
#include "grid/model/PropDefaults.h"

#include "FormTextFixture.h"
#include "ShownGridFixture.h"
#include "grid/foundation/CustomGrid.h"
#include "grid/foundation/GridCommonVariant.h"
#include "grid/model/CellProps.h"
#include "grid/model/Columns.h"
#include "grid/model/Rows.h"
#include "platform/classes/Filer.h"
#include "platform/gui/Graphics.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

using namespace grid;

namespace {

// PropKind says which Variant type and value each default must have. NoObject is an object
// reference that holds null, which is distinct from None's unassigned value.
enum class PropKind { None, Int, Bool, Text, NoObject };

// The table is checked to hold exactly gxPropertyCount entries, so a property added without a case
// fails before any value is compared.
TEST(PropDefaults, EveryPropertyHasItsDefault) {
    struct Case {
        TgxProperty Prop;
        PropKind K;
        int Value;
    } Cases[] = {
        {prColor, PropKind::Int, 0x1FFFFFFF}, {prFont, PropKind::NoObject, 0},
        {prDisplayNumber, PropKind::None, 0}, {prWidth, PropKind::None, 0},
        {prHeight, PropKind::None, 0},        {prReadOnly, PropKind::Bool, 0},
        {prAlign, PropKind::Bool, 0},         {prAlignment, PropKind::Int, 0},
        {prIs3D, PropKind::Bool, 0},          {prSelected, PropKind::Bool, 0},
        {prVisible, PropKind::None, 0},       {prChanged, PropKind::None, 0},
        {prHeadingButton, PropKind::None, 0}, {prSortPicture, PropKind::None, 0},
        {prMaxLength, PropKind::None, 0},     {prWordWrap, PropKind::Int, 2},
        {prButtonType, PropKind::Int, 3},     {prDropDownStyle, PropKind::Int, 0},
        {prCellReadOnly, PropKind::Int, 2},   {prAllowGrayed, PropKind::None, 0},
        {prParentFont, PropKind::Bool, 1},    {prMask, PropKind::Text, 0},
        {prCombo, PropKind::NoObject, 0},     {prParentCombo, PropKind::Bool, 1},
        {prPicture, PropKind::Int, 2},        {prControlType, PropKind::Int, 4},
        {prSpinOptions, PropKind::Int, 7},    {prSpinIncrement, PropKind::Int, 1},
        {prHorzAlignment, PropKind::Int, 3},  {prVertAlignment, PropKind::Int, 3},
        {prDateTime, PropKind::NoObject, 0},  {prTag, PropKind::Int, 0},
        {prData, PropKind::NoObject, 0},
    };
    ASSERT_EQ(std::size(Cases), std::size_t(gxPropertyCount));
    for (const Case& C : Cases) {
        const Variant V = PropertyDefaultValue(C.Prop);
        // N labels every failure with the property's ordinal.
        const int N = static_cast<int>(C.Prop);
        switch (C.K) {
        case PropKind::None:
            // No default: an unassigned value, which an empty mask text is not.
            EXPECT_EQ(V.Type(), varEmpty) << N;
            EXPECT_TRUE(V.IsEmpty()) << N;
            break;
        case PropKind::Int:
            EXPECT_EQ(V.Type(), varInteger) << N;
            EXPECT_EQ(V.AsInteger(), C.Value) << N;
            break;
        case PropKind::Bool:
            EXPECT_EQ(V.Type(), varBoolean) << N;
            EXPECT_EQ(V.AsBoolean(), C.Value != 0) << N;
            break;
        // An empty mask text is a typed empty string, so IsEmpty is false, unlike the None case.
        case PropKind::Text:
            EXPECT_EQ(V.Type(), varString) << N;
            EXPECT_FALSE(V.IsEmpty()) << N;
            EXPECT_EQ(V.AsString(), "") << N;
            break;
        case PropKind::NoObject:
            // An object reference to nothing.
            EXPECT_NE(V.Type(), varEmpty) << N;
            EXPECT_TRUE(V == ObjectToVariant(nullptr)) << N;
            EXPECT_EQ(VariantToObject(V), nullptr) << N;
            break;
        }
    }
}

// 0x1FFFFFFFF has 33 low bits set, one per property in the table above. That needs five bytes, and
// the last property, prData, is included.
TEST(PropDefaults, AllPropertiesIsFiveBytesOfBits) {
    EXPECT_EQ(AllProperties().Bits(), 0x1FFFFFFFFull);
    EXPECT_TRUE(AllProperties().Contains(prData));
}

// The low byte of a TColor is red, so 0x00336699 is written red 99, green 66, blue 33, giving
// "996633".
TEST(PropDefaults, ColorToHexWritesRedFirst) {
    EXPECT_EQ(ColorToHex(0x00336699), "996633");
    EXPECT_EQ(ColorToHex(static_cast<TColor>(0x00ABCDEF)), AnsiString("EFCDAB"));
    EXPECT_EQ(ColorToHex(clRed), "FF0000");
    // A system colour is written as it is, not resolved: only its low three
    // bytes show.
    EXPECT_EQ(ColorToHex(clBtnFace), "0F0000");
    // The byte order is reversed here too: low bytes 00 00 05 come out as "050000".
    EXPECT_EQ(ColorToHex(static_cast<TColor>(0x80000005)), AnsiString("050000"));
}

TEST(PropDefaults, TranslateColorMapsOnlyTheListedSystemColours) {
    struct Case {
        std::uint32_t In, Out;
    } Cases[] = {
        {0x80000000, 0x80000000}, {0x80000001, 0xFFFF00},   {0x80000002, 0x000000},
        {0x80000003, 0xFF0000},   {0x80000004, 0x808080},   {0x80000005, 0xFFFFFF},
        {0x80000006, 0x808080},   {0x80000007, 0x008000},   {0x80000008, 0x00FF00},
        {0x80000009, 0xC0C0C0},   {0x8000000A, 0x000080},   {0x8000000B, 0x800000},
        {0x8000000C, 0x008080},   {0x8000000D, 0x800080},   {0x8000000E, 0x0000FF},
        {0x8000000F, 0xC0C0C0},   {0x80000010, 0x808000},   {0x80000011, 0xFFFFFF},
        {0x80000012, 0x000000},   {0x80000013, 0x00FFFF},   {0x80000018, 0x00FFFF},
        {0x80000019, 0x80000019}, {0x00123456, 0x00123456}, {0x1FFFFFFF, 0x1FFFFFFF},
    };
    // Plain RGB values, values not in the table's list, and 0x80000000 and 0x80000019 all come
    // back unchanged.
    for (const Case& C : Cases)
        EXPECT_EQ(static_cast<std::uint32_t>(TranslateColor(static_cast<TColor>(C.In))), C.Out)
            << std::hex << C.In;
}

// A bitmap travels as a plain object reference, so both conversions give equal Variants. Null
// comes back null from either one.
TEST(PropDefaults, BitmapsTravelInVariants) {
    TBitmap Bitmap;
    const Variant V = BitmapToVariant(&Bitmap);
    EXPECT_TRUE(V == ObjectToVariant(&Bitmap));
    EXPECT_EQ(VariantToBitmap(V), &Bitmap);
    EXPECT_EQ(VariantToBitmap(BitmapToVariant(nullptr)), nullptr);
    EXPECT_EQ(VariantToBitmap(ObjectToVariant(nullptr)), nullptr);
}

TEST(PropDefaults, MakeGridRectKeepsTheEdgeOrder) {
    // The arguments are taken as left, top, right, bottom.
    const TGridRect R = MakeGridRect(1, 2, 3, 4);
    EXPECT_EQ(R, (TGridRect{1, 2, 3, 4}));
    EXPECT_EQ(R.Left, 1);
    EXPECT_EQ(R.Top, 2);
    EXPECT_EQ(R.Right, 3);
    EXPECT_EQ(R.Bottom, 4);
}

TEST(PropDefaults, OldAlignmentIdentifiers) {
    // ReadOldAlignment accepts this stand-alone reader as well as TReader, so ReadIdent is all it
    // needs from a reader.
    struct FakeReader {
        AnsiString Ident;
        AnsiString ReadIdent() { return Ident; }
    };
    struct Case {
        const char* Ident;
        int Expected;
    };
    // Names match regardless of case. An unknown or empty identifier, and taJustify, give ordinal
    // 0.
    for (const Case& C : {Case{"taLeftJustify", 0}, Case{"TARIGHTJUSTIFY", 1}, Case{"taCenter", 2},
                          Case{"tacenter", 2}, Case{"taJustify", 0}, Case{"", 0}}) {
        FakeReader Reader{C.Ident};
        EXPECT_EQ(ReadOldAlignment(Reader), C.Expected) << C.Ident;
    }
}

TEST(PropDefaults, OldAlignmentNamesReadFromAStream) {
    const struct {
        const char* Ident;
        int Ordinal;
    } Cases[] = {{"taLeftJustify", 0}, {"taRightJustify", 1}, {"taCenter", 2},
                 {"TACENTER", 2},      {"tarightjustify", 1}, {"alClient", 0}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Ident);
        TMemoryStream Stream;
        {
            TWriter Writer(&Stream);
            Writer.WriteIdent(C.Ident);
        }
        Stream.SetPosition(0);
        TReader Reader(&Stream);
        EXPECT_EQ(ReadOldAlignment(Reader), C.Ordinal);
    }
}

class PropDefaultsShown : public ShownGridFixture {};

// A cell keeps an element only while one of its properties differs from
// the default; an empty mask is the mask's default.
TEST_F(PropDefaultsShown, CellsHoldElementsOnlyForValuesAwayFromTheDefault) {
    ShowGrid(3, 3);
    // Count is the number of elements in the grid's cell property store.
    const auto Count = [&] { return Grid->CellProps()->Elements().size(); };
    // These four calls set values equal to their defaults, so no element is created.
    Grid->SetCellColor(1, 1, clNone);
    Grid->SetCellMaskName(1, 1, "");
    Grid->SetCellTag(1, 1, 0);
    Grid->SetCellWordWrap(1, 1, uiDefault);
    EXPECT_EQ(Count(), 0u);
    Grid->SetCellColor(1, 1, clRed);
    Grid->SetCellTag(1, 1, 5);
    EXPECT_EQ(Count(), 1u);
    // The colour returns to its default, but tag 5 still differs, so the element stays until the
    // tag returns to 0 as well.
    Grid->SetCellColor(1, 1, clNone);
    EXPECT_EQ(Count(), 1u);
    Grid->SetCellTag(1, 1, 0);
    EXPECT_EQ(Count(), 0u);
    Grid->SetCellMaskName(2, 2, "m");
    // Resetting the mask drops the element that held only cell 2,2's mask.
    Grid->ResetCellProperties(TgxProperties{prMask});
    EXPECT_EQ(Count(), 0u);
}

// Old forms stored alignments as identifiers; an unknown one is left.
TEST_F(PropDefaultsShown, OldAlignmentIdentifiersInStoredForms) {
    ShowGrid(3, 3);
    Form->SetName("Form1");
    Grid->SetName("Grid1");
    // The tag and the red row colour exist only to put the lines "Col.Tag = 1" and "Row.Color =
    // 255" into the text, where Swap replaces them.
    Grid->GetCol(2)->SetTag(1);
    Grid->SetRowColor(2, clRed);
    std::string Text = FormText(*Form);
    // Swap replaces the first occurrence and fails the test if the anchor text is missing.
    const auto Swap = [&](const std::string& From, const std::string& To) {
        const auto At = Text.find(From);
        ASSERT_NE(At, std::string::npos) << From << "\n" << Text;
        Text.replace(At, From.size(), To);
    };
    Swap("Col.Tag = 1", "Col.Alignment = taUnknown\n        Col.Align = True\n"
                        "        Col.HeadingAlignment = TaRightJustify\n"
                        "        Col.HeadingAlign = True");
    Swap("Row.Color = 255", "Row.Alignment = tacenter\n        Row.Align = True");
    // The CheckBoxStyle line serves only as an anchor for inserting a grid-level HeadingAlignment.
    Swap("CheckBoxStyle = stCheck", "CheckBoxStyle = stCheck\n    HeadingAlignment = taCenter");
    TForm Into(nullptr);
    ReadFormText(Text, Into);
    auto* Read = dynamic_cast<TgxGrid*>(Into.FindComponent("Grid1"));
    ASSERT_NE(Read, nullptr);
    // taUnknown leaves the column at left alignment, TaRightJustify maps to right, and the row's
    // lower-case tacenter maps to centre.
    EXPECT_EQ(Read->GetCol(2)->Alignment(), taLeftJustify);
    EXPECT_EQ(Read->GetCol(2)->HorzAlignment(), htaLeft);
    EXPECT_EQ(Read->GetCol(2)->HeadingHorzAlignment(), htaRight);
    EXPECT_EQ(Read->GetRowHorzAlignment(2), htaCenter);
    EXPECT_EQ(Read->HeadingAlignment(), taCenter);
    EXPECT_EQ(Read->HeadingHorzAlignment(), htaCenter);
}

} // namespace
