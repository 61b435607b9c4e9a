// Every published enumeration setting of the grid carries the names the
// grid's settings are known by, and every value of it comes back from each
// copy a program makes: the saved state, an assignment, the binary and the
// text form, and a form's stored properties.
#include "grid/model/GxGrid.h"
#include "grid/tests/SettingsCopyFixture.h"
#include "platform/classes/TypInfo.h"
#include "platform/gui/Forms.h"
#include "platform/gui/PublishedProps.h"
#include "platform/gui/QtApp.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace grid;
using namespace settings_copy;

namespace {

using TNames = std::vector<std::string>;

// The members of each enumeration setting, by ordinal.
const std::map<std::string, TNames>& Members() {
    // These shared lists are static locals, so each is built once, on the first call. ScrollStyle
    // serves two settings, and Horz, Vert and Wrap serve three, two and two settings.
    static const TNames ScrollStyle = {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"};
    static const TNames Horz = {"htaLeft", "htaRight", "htaCenter", "htaDefault"};
    static const TNames Vert = {"vtaTop", "vtaBottom", "vtaCenter", "vtaDefault"};
    static const TNames Wrap = {"uiOn", "uiOff", "uiDefault"};
    // The map is keyed by property name, so the second test walks the settings in alphabetical
    // order. Each vector's index is the member's ordinal: in FocusBorder, for example, "fbDouble"
    // is ordinal 3.
    static const std::map<std::string, TNames> List = {
        {"AlwaysShowScrollBar", ScrollStyle},
        {"BorderStyle", {"bsNone", "bsSingle"}},
        {"CellSelectMode", {"cmNone", "cmRange"}},
        {"CheckBoxStyle", {"stFlat", "stCheck", "stCross"}},
        {"ColSelectMode", {"csNone", "csMulti"}},
        {"DragKind", {"dkDrag", "dkDock"}},
        {"DragMode", {"dmManual", "dmAutomatic"}},
        {"DrawOverlap", {"doDrawColOnTop", "doDrawRowOnTop"}},
        {"FocusBorder", {"fbNone", "fbDot", "fbSingle", "fbDouble", "fbDash"}},
        {"GridLines", {"glNone", "glVertLines", "glHorzLines", "glBoth"}},
        {"GridMode", {"gmListBox", "gmEdit", "gmEditInsert", "gmBrowse"}},
        {"HeadingButton", {"hbCell", "hbButton", "hbNone"}},
        {"HeadingHorzAlignment", Horz},
        {"HeadingVertAlignment", Vert},
        {"HeadingWordWrap", Wrap},
        {"HorzAlignment", Horz},
        {"InactiveButtonState", {"ibsBackGround", "ibsPicture", "ibsNone"}},
        {"PrintOrientation", {"pmPortrait", "pmLandscape"}},
        {"ResizeCols", {"rcNone", "rcSingle", "rcAll"}},
        {"ResizeRows", {"rrNone", "rrSingle", "rrAll"}},
        {"RowBarAlignment", Vert},
        {"RowChangedIndicator", {"riOn", "riOff", "riAutoReset"}},
        {"RowSelectMode", {"rsNone", "rsSingle", "rsMulti"}},
        {"ScrollBars", ScrollStyle},
        {"ScrollSpeed", {"spHigh", "spLow", "spVariable"}},
        {"SelectionType", {"sltDefault", "sltInvert", "sltColor"}},
        {"VertAlignment", Vert},
        {"WordWrap", Wrap},
    };
    // Every call returns the same function-local static, so find() and end() in the first test
    // compare iterators of one object.
    return List;
}

// The framework's own enumerations, whose members the platform fixes.
bool FrameworksOwn(const TPropInfo& P) {
    // One rule tests the type name and the other the property name. Every property of type Boolean
    // is skipped, and so is the one named Align.
    return P.PropType->Name == "Boolean" || P.Name == "Align";
}

// NamesOf walks MinValue to MaxValue inclusive. Result index 0 therefore holds the MinValue-th
// name, and it matches the table's ordinal indexing only when MinValue is 0.
TNames NamesOf(const TPropInfo& P) {
    TNames Result;
    for (std::int64_t I = P.PropType->MinValue; I <= P.PropType->MaxValue; ++I)
        Result.push_back(GetEnumName(P.PropType, I));
    return Result;
}

class GridEnumSettings : public ::testing::Test {
protected:
    // A Qt application must exist, and the GUI classes must be published, before a grid is built
    // or its type information is read.
    void SetUp() override {
        EnsureQtApplication();
        PublishGuiClasses();
    }
};

// The table must hold every enumeration property of the grid except the framework's own, with
// identical names in identical order, and it must hold nothing more.
TEST_F(GridEnumSettings, EachEnumerationCarriesItsMembers) {
    const TgxGrid G(nullptr);
    int Seen = 0;
    for (const TPropInfo* P : GetPropList(&G)) {
        // Non-enumerations and framework enumerations are skipped before counting, so Seen counts
        // only the grid's own settings.
        if (P->Kind() != tkEnumeration || FrameworksOwn(*P)) continue;
        ++Seen;
        const auto It = Members().find(P->Name);
        // An unlisted property is still counted. It therefore also shows up as a mismatch in the
        // final count, unless another listed setting is missing.
        if (It == Members().end()) {
            ADD_FAILURE() << P->Name << " is an enumeration the table does not list";
            continue;
        }
        EXPECT_EQ(NamesOf(*P), It->second) << P->Name;
    }
    // With the names looked up one by one, an equal count shows that no table entry lacks a
    // property.
    EXPECT_EQ(Seen, static_cast<int>(Members().size()));
    // The members the grid's code names are those ordinals.
    EXPECT_EQ(static_cast<int>(fbSingle), 2);
    EXPECT_EQ(static_cast<int>(fbDash), 4);
    EXPECT_EQ(static_cast<int>(csMulti), 1);
    EXPECT_EQ(static_cast<int>(glVertLines), 1);
    // gmBrowse is the last of the four GridMode members, and hbNone is the last of the three
    // HeadingButton members.
    EXPECT_EQ(static_cast<int>(gmBrowse), 3);
    EXPECT_EQ(static_cast<int>(hbNone), 2);
    EXPECT_EQ(static_cast<int>(riOn), 0);
    EXPECT_EQ(static_cast<int>(spHigh), 0);
}

// For each setting and each of its ordinals, the test sets the value on a grid and reads it back
// after every kind of copy.
TEST_F(GridEnumSettings, EveryValueComesBackFromEveryCopy) {
    for (const auto& [Name, Names] : Members()) {
        for (std::size_t Ord = 0; Ord < Names.size(); ++Ord) {
            SCOPED_TRACE(Name + " = " + Names[Ord]);
            const auto Value = static_cast<std::int64_t>(Ord);
            // The reference points at a key of the static map, so the lambdas below, which capture
            // it by reference, stay valid for the whole pass.
            const std::string& Member = Name;
            // The value goes in and comes out through the published property's ordinal, not
            // through a typed setter.
            const auto Put = [&](TgxGrid& G) { Prop(G, Member.c_str()).SetOrd(&G, Value); };
            const auto Got = [&](const TgxGrid& G) { return Prop(G, Member.c_str()).GetOrd(&G); };
            // An Exception from any copy records a failure for this value only, and the loop goes
            // on to the next ordinal.
            try {
                TgxGrid Source(nullptr);
                Put(Source);
                // An ASSERT returns from the whole test body. A setter that refuses one value
                // therefore also ends the checks of every later value and setting.
                ASSERT_EQ(Got(Source), Value);

                TgxGrid Loaded(nullptr);
                Load(Loaded, Saved(Source));
                EXPECT_EQ(Got(Loaded), Value) << "saved state";
                // A grid already holding the value takes a state again.
                Load(Source, Saved(Loaded));
                EXPECT_EQ(Got(Source), Value) << "saved state into the same value";

                TgxGrid Assigned(nullptr);
                // By this point Source has itself been reloaded from Loaded's state, so the
                // assignment copies the value after a round trip.
                Assigned.Assign(&Source);
                EXPECT_EQ(Got(Assigned), Value) << "assignment";

                TGridForm On;
                Put(*On.Grid);
                TForm Binary(nullptr);
                // The helper gives the grid read back from the binary form, or null. A null ends
                // the test before it is dereferenced.
                TgxGrid* FromFile = ThroughFormFile(On, Binary);
                ASSERT_NE(FromFile, nullptr);
                EXPECT_EQ(Got(*FromFile), Value) << "binary form";
                TForm Text(nullptr);
                TgxGrid* FromText = ThroughFormText(On, Text);
                ASSERT_NE(FromText, nullptr);
                EXPECT_EQ(Got(*FromText), Value) << "text form";
                // Only a non-default ordinal is looked for in the form text. FocusBorder set to
                // fbDash, for example, must produce the substring "FocusBorder = fbDash".
                if (Value != static_cast<std::int64_t>(Prop(*On.Grid, Name.c_str()).Default))
                    EXPECT_NE(FormText(*On.Form).find(Name + " = " + Names[Ord]),
                              std::string::npos)
                        << FormText(*On.Form);

                TgxGrid Stored(nullptr);
                // Only the one named property is carried from Source into Stored.
                ThroughStoredProps(Source, Stored, Name.c_str());
                EXPECT_EQ(Got(Stored), Value) << "stored properties";
            } catch (const Exception& E) {
                ADD_FAILURE() << E.Message;
            }
        }
    }
}

} // namespace
