/*
 * Tests for form storage and form placement components sitting on forms that the fixture builds as
 * if read from a resource, on a 1920 x 1080 screen, with a scratch registry and scratch INI files.
 * Each form lives in the fixture's Forms vector, so clearing that vector destroys the forms and
 * runs any save made at destruction. Exceptions raised during show, close or save end up in
 * Errors, not in the test. The tests pin down several things: a restore runs when the form is
 * shown, before the form's own OnShow; a save runs once, either after an allowed close query or at
 * destruction; the stored values have fixed names, order and texts, with a screen-size suffix;
 * links are told of loads and saves; erasing takes a section and its children; and the size limits
 * are answered through the form's window messages.
 */
#include "FormFixture.h"

#include "formstore/PlacementFormat.h"

#include "platform/gui/StdCtrls.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "platform/registry/IniFiles.h"
#include "platform/rtl/FloatFormat.h"

#include <QWidget>

#include <gtest/gtest.h>
#include "formstore/WindowHook.h"
#include "platform/registry/Registry.h"
#include <filesystem>
#include <set>
#include "formstore/AppStorage.h"
#include <fstream>
#include <sstream>
#include "formstore/FormPlacement.h"
#include "platform/gui/Forms.h"
#include "platform/registry/RegIniFile.h"
#include "platform/rtl/Exceptions.h"
#include <memory>
#include <string>
#include <vector>

using namespace formstore;
using namespace formstore_test;

namespace {

// Adds nothing to the fixture; it gives the first group its test name, and MainFormPlacement
// further down derives from it to add a main-form variant.
class FormPlacement : public FormFixture {};

// Same search as the fixture's ValueOf, but a missing name gives "<absent>". When a name repeats,
// the first match wins, because the registry listing keeps the order of writing.
AnsiString ValueOrAbsent(const TValues& Values, const AnsiString& Name) {
    for (const auto& [Key, Value] : Values)
        if (Key == Name) return Value;
    return "<absent>";
}

TEST_F(FormPlacement, AFormShownMovedAndClosedWritesItsPlacementAndANewFormTakesIt) {
    TMainFormWindow* First = MakeForm();
    First->Show();
    // This move is what the close stores. NormPos is left,top,right,bottom, so a form at (200,150)
    // sized 800 x 600 is written as 200,150,1000,750.
    First->SetBounds(200, 150, 800, 600);
    First->Close();

    const AnsiString Ppi = IntToStr(Screen->PixelsPerInch());
    const AnsiString MinMax = "-1,-1," + FrameMaxPos();
    // Every value appears twice where a screen size matters: once with the "(1920x1080)" suffix
    // and once plain, suffixed first. Visible is 0 because this save comes from the close; a save
    // from destroying a form that is still shown writes 1.
    EXPECT_EQ(StoredValues(), (TValues{
                                  {"FormVersion", "0"},
                                  {"Flags", "0"},
                                  {"ShowCmd", "1"},
                                  {"PixelsPerInch", Ppi},
                                  {"MinMaxPos(1920x1080)", MinMax},
                                  {"MinMaxPos", MinMax},
                                  {"NormPos(1920x1080)", "200,150,1000,750"},
                                  {"NormPos", "200,150,1000,750"},
                                  {"Visible", "0"},
                              }));

    TMainFormWindow* Second = MakeForm();
    Second->Show();
    // The second form starts at (100,120) like every MakeForm form, so these bounds can only come
    // from what the first form stored.
    EXPECT_EQ(Second->BoundsRect(), Rect(200, 150, 1000, 750));
    EXPECT_EQ(Second->WindowState(), wsNormal);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(FormPlacement, AStoredMaximisedStateGivesAMaximisedWindowAndIsSavedAgain) {
    // Only two values are stored. A section without the other values still gives both the
    // maximised state and the normal rectangle.
    Store({{"ShowCmd", "3"}, {"NormPos", "30,40,670,520"}});
    TMainFormWindow* Form = MakeForm();
    Form->Show();
    EXPECT_EQ(Form->WindowState(), wsMaximized);
    EXPECT_TRUE(IsZoomed(Form));
    // The normal rectangle is kept beneath the maximised window, so restoring it later gives 30,40
    // sized 640 x 480. The save then writes it back unchanged.
    EXPECT_EQ(Form->GetPlacement().rcNormalPosition, Rect(30, 40, 670, 520));
    Form->Close();
    const TValues Saved = StoredValues();
    EXPECT_EQ(ValueOrAbsent(Saved, "ShowCmd"), "3");
    EXPECT_EQ(ValueOrAbsent(Saved, "NormPos"), "30,40,670,520");
    EXPECT_TRUE(Errors.empty());
}

TEST_F(FormPlacement, TheIniFileHoldsTheSameLinesInWritingOrder) {
    const AnsiString Path = File("placement.ini");
    // The setup runs between Loading and Loaded, so the switch to an INI file is in place before
    // the form first reads anything.
    TMainFormWindow* Form = MakeForm([&](TMainFormWindow&, TFormStorage& Storage) {
        Storage.SetUseRegistry(false);
        Storage.SetIniFileName(Path);
    });
    Form->Show();
    Form->Close();
    const AnsiString MinMax = "-1,-1," + FrameMaxPos();
    // The INI file holds the same nine values as the registry, in the same order, under a header
    // named after the section. The form never moved, so NormPos is its design rectangle
    // 100,120,740,600.
    EXPECT_EQ(ReadFile(Path), "[Beacon Mill]\n"
                              "FormVersion=0\n"
                              "Flags=0\n"
                              "ShowCmd=1\n"
                              "PixelsPerInch=" +
                                  IntToStr(Screen->PixelsPerInch()) +
                                  "\n"
                                  "MinMaxPos(1920x1080)=" +
                                  MinMax +
                                  "\n"
                                  "MinMaxPos=" +
                                  MinMax +
                                  "\n"
                                  "NormPos(1920x1080)=100,120,740,600\n"
                                  "NormPos=100,120,740,600\n"
                                  "Visible=0\n");
}

TEST_F(FormPlacement, AStoredPixelDensityThatDiffersDropsThePositionButNotTheState) {
    // PixelsPerInch is stored 24 above the screen's, so it can never match the current density.
    Store({{"ShowCmd", "3"},
           {"PixelsPerInch", IntToStr(Screen->PixelsPerInch() + 24)},
           {"NormPos", "10,20,410,320"},
           {"MinMaxPos", "1,2,3,4"}});
    TMainFormWindow* Form = MakeForm();
    // Restored by hand while hidden: the state is taken without showing it.
    StorageOf(Form)->RestoreFormPlacement();
    EXPECT_EQ(Form->WindowState(), wsMaximized);
    const TWindowPlacement Placement = Form->GetPlacement();
    EXPECT_EQ(Placement.rcNormalPosition, Rect(100, 120, 740, 600));
    EXPECT_EQ(Placement.ptMinPosition, Point(-1, -1));
    EXPECT_FALSE(Form->Visible());
}

TEST_F(FormPlacement, ReadingPicksThePositionForTheScreenSize) {
    // The suffixed rectangle matches only the 1920 x 1080 screen. At 800 x 600 no NormPos(800x600)
    // exists, so the plain value is used.
    Store({{"NormPos(1920x1080)", "1,2,401,302"}, {"NormPos", "5,6,405,306"}});
    struct Case {
        int Width;
        int Height;
        TRect Expected;
    } cases[] = {
        {1920, 1080, Rect(1, 2, 401, 302)},
        {800, 600, Rect(5, 6, 405, 306)},
    };
    for (const Case& c : cases) {
        // The screen size is overridden before each form is made, because the suffix is worked out
        // when the values are read at Show.
        Screen->OverrideSize(c.Width, c.Height);
        TMainFormWindow* Form = MakeForm();
        Form->Show();
        EXPECT_EQ(Form->BoundsRect(), c.Expected) << c.Width << "x" << c.Height;
    }
}

TEST_F(FormPlacement, SavingAtTwoScreenSizesKeepsOnePositionPerSize) {
    TMainFormWindow* Form = MakeForm();
    Form->Show();
    Form->Close();
    // The same form is shown again on a different screen. The second close adds NormPos(1280x1024)
    // and overwrites the plain NormPos, but leaves the 1920 x 1080 entry alone.
    Screen->OverrideSize(1280, 1024);
    Form->Show();
    Form->SetBounds(50, 60, 640, 480);
    Form->Close();
    TValues Positions;
    for (const auto& Value : StoredValues())
        if (Value.first.starts_with("NormPos")) Positions.push_back(Value);
    // The order follows the registry's order of creation. The new suffixed name comes after the
    // two names that the first close created.
    EXPECT_EQ(Positions, (TValues{{"NormPos(1920x1080)", "100,120,740,600"},
                                  {"NormPos", "50,60,690,540"},
                                  {"NormPos(1280x1024)", "50,60,690,540"}}));
}

// Each case stores one NormPos text and shows a fresh form at 100,120,740,600. A rectangle that is
// not applied leaves exactly those bounds.
TEST_F(FormPlacement, StoredRectanglesAreAppliedByTheFormsRules) {
    struct Case {
        const char* Name;
        const char* NormPos;
        TFormBorderStyle Border;
        TRect Expected;
    } cases[] = {
        {"three words: bottom from the form", "10, 20, 330", bsSizeable, Rect(10, 20, 330, 600)},
        {"a dialog keeps its size", "10,20,30,40", bsDialog, Rect(10, 20, 650, 500)},
        {"right not past left is not applied", "300,20,300,400", bsSizeable,
         Rect(100, 120, 740, 600)},
        {"a negative height is not applied", "10,10,500,-5000", bsSizeable,
         Rect(100, 120, 740, 600)},
        {"a zero height is not applied", "10,10,500,10", bsSizeable, Rect(100, 120, 740, 600)},
        {"nor is it for a dialog", "10,10,500,-5000", bsDialog, Rect(100, 120, 740, 600)},
        {"malformed words take the form's values", "x,20,y,z", bsSizeable, Rect(100, 20, 740, 600)},
        {"off every screen comes back", "5000,-3000,5640,-2520", bsSizeable,
         Rect(1280, 0, 1920, 480)},
        {"partly on screen stays", "1800,1000,2440,1480", bsSizeable, Rect(1800, 1000, 2440, 1480)},
        {"a size past the stored extents is ignored", "0,0,16000,16000", bsSizeable,
         Rect(100, 120, 740, 600)},
        {"int extremes are ignored", "-2147483648,0,2147483647,10", bsSizeable,
         Rect(100, 120, 740, 600)},
        {"a left past the extents is ignored", "40000,0,40100,100", bsDialog,
         Rect(100, 120, 740, 600)},
        {"the desktop's size is taken", "0,0,1920,1080", bsSizeable, Rect(0, 0, 1920, 1080)},
        {"a pixel wider than the desktop is ignored", "0,0,1921,100", bsSizeable,
         Rect(100, 120, 740, 600)},
    };
    for (const Case& c : cases) {
        // Every case writes the same name in the same section, so each Store overwrites the value
        // left by the previous case.
        Store({{"NormPos", c.NormPos}});
        TMainFormWindow* Form =
            MakeForm([&](TMainFormWindow& F, TFormStorage&) { F.SetBorderStyle(c.Border); });
        Form->Show();
        EXPECT_EQ(Form->BoundsRect(), c.Expected) << c.Name;
    }
}

TEST_F(FormPlacement, ADamagedRectangleForThisScreenSizeFallsBackToThePlainOne) {
    // The suffixed rectangle is too large to use. Instead of dropping the placement, reading falls
    // back to the plain NormPos.
    Store({{"NormPos(1920x1080)", "0,0,60000,60000"}, {"NormPos", "10,20,330,260"}});
    TMainFormWindow* Form = MakeForm();
    Form->Show();
    EXPECT_EQ(Form->BoundsRect(), Rect(10, 20, 330, 260));

    // When both rectangles are unusable, the form keeps its own bounds.
    Store({{"NormPos(1920x1080)", "0,0,60000,60000"}, {"NormPos", "0,0,16000,16000"}});
    TMainFormWindow* Other = MakeForm();
    Other->Show();
    EXPECT_EQ(Other->BoundsRect(), Rect(100, 120, 740, 600));

    // A negative height counts as damage in the same way as an oversized rectangle, so the plain
    // value is taken again.
    Store({{"NormPos(1920x1080)", "10,10,500,-5000"}, {"NormPos", "10,20,330,260"}});
    TMainFormWindow* Flat = MakeForm();
    Flat->Show();
    EXPECT_EQ(Flat->BoundsRect(), Rect(10, 20, 330, 260));
    EXPECT_TRUE(Errors.empty());
}

TEST_F(FormPlacement, WorkAreaRescueMovesAndShrinks) {
    const TRect WorkArea = Rect(0, 30, 1000, 700);
    // Worked numbers: the rectangle lies wholly left of the work area, so it is shifted right by
    // 900 to x 0 and keeps its 800 width. The next one is larger than the work area, so it is cut
    // to the whole area. The third overlaps the area's corner, so it stays where it is.
    EXPECT_EQ(BringOntoWorkArea(Rect(-900, 40, -100, 240), WorkArea), Rect(0, 40, 800, 240));
    EXPECT_EQ(BringOntoWorkArea(Rect(0, 800, 2000, 1700), WorkArea), Rect(0, 30, 1000, 700));
    EXPECT_EQ(BringOntoWorkArea(Rect(990, 690, 1500, 900), WorkArea), Rect(990, 690, 1500, 900));
    // A window on a second monitor (right of the first) stays where it is;
    // one off both monitors comes back.
    const std::vector<TRect> Monitors = {Rect(0, 0, 1000, 700), Rect(1000, 0, 2280, 1024)};
    EXPECT_EQ(BringOntoWorkArea(Rect(1200, 100, 1800, 500), WorkArea, Monitors),
              Rect(1200, 100, 1800, 500));
    // A window 600 wide that lies off both monitors is put back against the right edge of the work
    // area, 1000, which gives 400..1000. Its top is kept.
    EXPECT_EQ(BringOntoWorkArea(Rect(2400, 100, 3000, 500), WorkArea, Monitors),
              Rect(400, 100, 1000, 500));
}

TEST_F(FormPlacement, AStoredValueOfTheWrongTypeStopsTheRestoreAndLeavesTheStoreAlone) {
    Store({{"FormVersion", "0"}, {"ShowCmd", "3"}, {"MinMaxPos", "junk"}});
    {
        TRegistry Reg;
        ASSERT_TRUE(Reg.OpenKey(MainKey + "\\" + MainSection, true));
        // Raw bytes give NormPos a non-text type. The restore meets this value and raises the
        // "Invalid data type" error that is checked below.
        const char Bytes[] = {1, 2, 3};
        Reg.WriteBinaryData("NormPos", Bytes, sizeof Bytes);
    }
    const TValues Before = StoredValues();
    TMainFormWindow* Form = MakeForm();
    Form->Show();
    EXPECT_EQ(Errors, std::vector<AnsiString>{"Invalid data type for 'NormPos'"});
    EXPECT_EQ(Form->BoundsRect(), Rect(100, 120, 740, 600));
    // ShowCmd 3 was stored, yet the form stays normal: the error ends the restore before the state
    // is applied.
    EXPECT_EQ(Form->WindowState(), wsNormal);
    // What could not be read is not saved over, neither at close nor when
    // the form goes.
    Form->SetBounds(300, 310, 640, 480);
    Form->Close();
    // Clearing the forms destroys this one, which is the second place a save could have happened.
    Forms.clear();
    EXPECT_EQ(StoredValues(), Before);
}

TEST_F(FormPlacement, ARefusedCloseSavesNothingAndDestructionSavesOnce) {
    TMainFormWindow* Form = MakeForm([](TMainFormWindow& F, TFormStorage&) {
        // A refused close query keeps the form shown, and the component saves nothing at that
        // close.
        F.OnCloseQuery = [](TObject*, bool& CanClose) { CanClose = false; };
    });
    Form->Show();
    Form->Close();
    EXPECT_TRUE(Form->Visible());
    EXPECT_TRUE(StoredValues().empty());
    Forms.clear();
    const TValues Saved = StoredValues();
    ASSERT_FALSE(Saved.empty());
    // The single save happens at destruction, while the form is still visible, so the last value
    // written is Visible 1.
    EXPECT_EQ(Saved.back(), (std::pair<AnsiString, AnsiString>{"Visible", "1"}));
}

TEST_F(FormPlacement, ASaveAtDestructionStillFindsTheFormsDefaultSection) {
    // An empty section falls back to a default. At destruction that default is still the form's
    // class name, as reported by its ClassName override, and not a base-class name.
    MakeForm([](TMainFormWindow&, TFormStorage& S) { S.SetIniSection(""); })->Show();
    Forms.clear();
    EXPECT_TRUE(StoredValues("TCustomForm").empty());
    const TValues Saved = StoredValues("TMainFormWindow");
    ASSERT_FALSE(Saved.empty());
    EXPECT_EQ(Saved.back(), (std::pair<AnsiString, AnsiString>{"Visible", "1"}));
}

TEST_F(FormPlacement, TheRegistryRootChoosesWhereThePlacementLives) {
    TMainFormWindow* Form =
        MakeForm([](TMainFormWindow&, TFormStorage& S) { S.SetRegistryRoot(prLocalMachine); });
    Form->Show();
    Form->SetBounds(7, 8, 640, 480);
    Form->Close();
    EXPECT_TRUE(StoredValues().empty());
    TRegistry Reg(KEY_READ);
    Reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Reg.OpenKey(MainKey + "\\" + MainSection, false));
    // 640 x 480 from (7,8) gives 7,8,647,488.
    EXPECT_EQ(Reg.ReadString("NormPos"), "7,8,647,488");
    TMainFormWindow* Next =
        MakeForm([](TMainFormWindow&, TFormStorage& S) { S.SetRegistryRoot(prLocalMachine); });
    Next->Show();
    EXPECT_EQ(Next->Left(), 7);
}

TEST_F(FormPlacement, ClosingThenDestroyingSavesOnceAndTheFormsHandlersStillRun) {
    std::vector<std::string> Calls;
    // The handlers are set during loading, before Loaded. The component takes them over, yet calls
    // them in this order.
    TMainFormWindow* Form = MakeForm([&](TMainFormWindow& F, TFormStorage& S) {
        // The placement is in place before the form's own handler runs.
        F.OnShow = [&Calls, &F](TObject*) {
            Calls.push_back("show at " + std::to_string(F.Left()));
        };
        F.OnDestroy = [&](TObject*) { Calls.push_back("destroy"); };
        S.OnSavePlacement = [&](TObject*) { Calls.push_back("saved"); };
    });
    // The value is stored after the form is made; reading waits until Show.
    Store({{"NormPos", "30,40,670,520"}});
    Form->Show();
    Form->Close();
    Forms.clear();
    // The expectation has a single "saved" entry: the close saves, and destroying the form
    // afterwards does not save again.
    EXPECT_EQ(Calls, (std::vector<std::string>{"show at 30", "saved", "destroy"}));
    // The last value is Visible, and it is 0 because the single save came from the close.
    EXPECT_EQ(StoredValues().back().second, "0");
}

TEST_F(FormPlacement, AnOlderStoredVersionIsIgnoredAndOverwritten) {
    Store({{"FormVersion", "1"}, {"NormPos", "10,20,410,320"}});
    // The component's version is 2, and a stored version 1 does not match it, so nothing stored is
    // applied.
    TMainFormWindow* Form = MakeForm([](TMainFormWindow&, TFormStorage& S) { S.SetVersion(2); });
    Form->Show();
    EXPECT_EQ(Form->BoundsRect(), Rect(100, 120, 740, 600));
    Form->Close();
    // FormVersion is the first value of a save, and here it carries the component's own version.
    EXPECT_EQ(StoredValues().front(), (std::pair<AnsiString, AnsiString>{"FormVersion", "2"}));
}

TEST_F(FormPlacement, AnInactiveComponentLeavesTheStoreAloneUnlessDrivenByHand) {
    Store({{"NormPos", "10,20,410,320"}});
    TMainFormWindow* Form = MakeForm([](TMainFormWindow&, TFormStorage& S) { S.SetActive(false); });
    Form->Show();
    EXPECT_EQ(Form->Left(), 100);
    Form->Close();
    // An inactive component does not save at close, so only the NormPos stored beforehand is left.
    EXPECT_EQ(StoredValues().size(), 1u);
    StorageOf(Form)->SaveFormPlacement();
    // A save made by hand still writes the full set: the stored NormPos is overwritten and eight
    // names are added, nine in all.
    EXPECT_EQ(StoredValues().size(), 9u);
}

TEST_F(FormPlacement, MinimisedShowCommandOnTheMainFormMinimisesTheApplication) {
    Store({{"ShowCmd", "2"}});
    TMainFormWindow* Main = nullptr;
    // CreateForm makes this the application's main form, and the application owns it.
    // RemoveComponent hands ownership to the unique_ptr so that only one owner destroys it.
    Application->CreateForm(Main);
    std::unique_ptr<TMainFormWindow> Owned(Main);
    Application->RemoveComponent(Main);
    auto* Storage = new TFormStorage(Main);
    // These calls follow the same loading sequence as MakeForm, so the component hooks the form's
    // show and close.
    Storage->Loading();
    Storage->SetIniFileName(MainKey);
    Storage->SetIniSection(MainSection);
    Storage->SetUseRegistry(true);
    Storage->Loaded();
    Main->Show();
    // Minimising the application does not happen during Show; the test sees it only after pending
    // messages are processed.
    EXPECT_FALSE(Application->Minimized());
    Application->ProcessMessages();
    EXPECT_TRUE(Application->Minimized());
    // The form itself keeps the normal state the application comes back to,
    // and a save meanwhile stores the application's minimised state.
    EXPECT_EQ(Main->WindowState(), wsNormal);
    Storage->SaveFormPlacement();
    EXPECT_EQ(ValueOrAbsent(StoredValues(), "ShowCmd"), "2");
    // The form was made without bounds, so its normal rectangle is its default 0,0,320,240. That
    // rectangle is what a save made while minimised writes.
    EXPECT_EQ(ValueOrAbsent(StoredValues(), "NormPos"), "0,0,320,240");
    Application->Restore();
    EXPECT_EQ(Main->WindowState(), wsNormal);
}

TEST_F(FormPlacement, FreeFunctionsUseTheFormsClassNameAsSection) {
    // The component is inactive, so only the free functions below write to and read from the
    // store.
    TMainFormWindow* Form = MakeForm([](TMainFormWindow&, TFormStorage& S) { S.SetActive(false); });
    Form->SetBounds(11, 22, 333, 444);
    // The free functions use the form's class name as the section, so 11,22 sized 333 x 444 lands
    // under TMainFormWindow as 11,22,344,466.
    fsapputils::SaveFormPlacement(Form, MainKey, true);
    EXPECT_EQ(StoredValues("TMainFormWindow").back(),
              (std::pair<AnsiString, AnsiString>{"NormPos", "11,22,344,466"}));
    TMainFormWindow* Other =
        MakeForm([](TMainFormWindow&, TFormStorage& S) { S.SetActive(false); });
    Other->Show();
    // The form is shown before the restore, and the stored rectangle replaces its bounds at once.
    fsapputils::RestoreFormPlacement(Other, MainKey, true);
    EXPECT_EQ(Other->BoundsRect(), Rect(11, 22, 344, 466));
}

TEST_F(FormPlacement, ValuesLinksAndSectionErasingShareTheStorage) {
    TMainFormWindow* Form = MakeForm();
    TFormStorage* Storage = StorageOf(Form);
    // Plain values go to the component's section. Text containing quotes reads back exactly as
    // written.
    Storage->WriteString("Note", "\"quoted\"");
    Storage->WriteInteger("Count", -3);
    EXPECT_EQ(Storage->ReadString("Note", ""), "\"quoted\"");
    EXPECT_EQ(Storage->ReadInteger("Count", 0), -3);

    TIniLink Link;
    std::vector<std::string> Told;
    // While OnSave runs, the link can reach the open storage object. Outside the load and save it
    // gets none, as LinksAreToldInOrder checks.
    Link.OnSave = [&](TObject*) {
        Told.push_back("save");
        EXPECT_NE(Link.GetIniObject(), nullptr);
    };
    Link.OnLoad = [&](TObject*) { Told.push_back("load"); };
    Link.SetStorage(Storage);
    // A link's root section is the component's section followed by a backslash, the form used for
    // subsections. It becomes empty once the link is detached.
    EXPECT_EQ(Link.GetRootSection(), "Beacon Mill\\");
    Form->Show();
    Form->Close();
    EXPECT_EQ(Told, (std::vector<std::string>{"load", "save"}));
    Link.SetStorage(nullptr);
    EXPECT_EQ(Link.GetRootSection(), "");

    // "Beacon Mill.Grid" counts as a child section because of the dot, so it is erased. "Beacon
    // Millstone" only shares the prefix and survives.
    Store({{"A", "1"}}, "Beacon Mill.Grid");
    Store({{"A", "1"}}, "Beacon Millstone");
    Storage->EraseSections();
    TRegistry Reg(KEY_READ);
    ASSERT_TRUE(Reg.OpenKey(MainKey, false));
    TStringList Left;
    Reg.GetKeyNames(&Left);
    EXPECT_EQ(Left.CommaText(), "\"Beacon Millstone\"");
}

TEST_F(FormPlacement, ASectionNameWithWildcardCharactersErasesOnlyItsOwnSections) {
    // The section names contain the wildcard characters * and ?. Erasing must match them
    // literally, so "A*" cannot take "AB" and "A?" cannot take "A*".
    const char* Sections[] = {"A*", "A*.x", "A*\\y", "AB", "AB.x", "A?", "A?.z", "AC\\y"};
    const struct {
        const char* Section;
        const char* Left;
    } Cases[] = {
        {"A*", "AB,AB.x,A?,A?.z,AC\\y"},
        {"A?", "A*,A*.x,A*\\y,AB,AB.x,AC\\y"},
    };
    for (const auto& c : Cases) {
        // Each case gets its own file, so the sections erased in one case do not change the
        // starting state of the next.
        const AnsiString Name = File(Format("erase%s.ini", c.Section[1] == '*' ? "star" : "query"));
        {
            TIniFile Ini(Name);
            for (const char* S : Sections)
                Ini.WriteString(S, "V", "1");
        }
        TMainFormWindow* Form = MakeForm([&](TMainFormWindow&, TFormStorage& Storage) {
            Storage.SetUseRegistry(false);
            Storage.SetIniFileName(Name);
            Storage.SetIniSection(c.Section);
        });
        StorageOf(Form)->EraseSections();
        TIniFile Ini(Name);
        TStringList Left;
        Ini.ReadSections(&Left);
        AnsiString Names;
        for (int I = 0; I < Left.Count(); ++I)
            Names += (I ? "," : "") + Left[I];
        EXPECT_EQ(Names, c.Left) << c.Section;
    }
}

TEST_F(FormPlacement, AStoredActiveControlTakesTheFocusWithoutTheFirstControlEntering) {
    Store({{"ActiveControl", "Second"}});
    std::vector<std::string> Events;
    TMainFormWindow* Form = MakeForm([&](TMainFormWindow& F, TFormStorage& Storage) {
        // fpActiveControl is added to the default state and position, so the stored control name
        // is read as well.
        Storage.SetOptions({fpState, fpPosition, fpActiveControl});
        int Top = 0;
        for (const char* Name : {"First", "Second"}) {
            auto* Edit = new TEdit(&F);
            Edit->SetName(Name);
            Edit->SetParent(&F);
            // The edits are given distinct tops so that they do not overlap; Top is increased
            // before use, so they sit at 30 and 60.
            Edit->SetTop(Top += 30);
            Edit->OnEnter = [&Events, Name](TObject*) { Events.push_back(Name + std::string(" enter")); };
            Edit->OnExit = [&Events, Name](TObject*) { Events.push_back(Name + std::string(" exit")); };
        }
    });
    // ShowActive shows the form and activates it, and the focus then reaches the stored control.
    // The events confirm that First never received the focus along the way.
    ShowActive(*Form);
    Application->ProcessMessages();
    ASSERT_NE(Form->ActiveControl(), nullptr);
    EXPECT_EQ(Form->ActiveControl()->Name(), "Second");
    EXPECT_TRUE(Form->ActiveControl()->Focused());
    EXPECT_EQ(Events, (std::vector<std::string>{"Second enter"}));
    Forms.clear(); // its exit handlers log into Events
}

TEST_F(FormPlacement, MinMaxInfoAndPreventResizeAnswerTheSizeQuestion) {
    TMainFormWindow* Form = MakeForm([](TMainFormWindow&, TFormStorage& S) {
        // Only nonzero limits are applied. Here the minimum width is 300 and the maximum height is
        // 900, while the other two limits stay unset.
        S.MinMaxInfo()->SetMinTrackWidth(300);
        S.MinMaxInfo()->SetMaxTrackHeight(900);
    });
    Form->Show();
    TMinMaxInfo Info{};
    Info.ptMaxTrackSize = Point(5000, 5000);
    // A return of 1 means the component's hook handled the message. The fields it has no limit for
    // keep what the caller put in: the max width stays 5000 and the min height stays 0.
    EXPECT_EQ(Form->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info)), 1);
    EXPECT_EQ(Info.ptMinTrackSize, Point(300, 0));
    EXPECT_EQ(Info.ptMaxTrackSize, Point(5000, 900));
    // The window holds to the answer without anyone asking by hand.
    Form->SetBounds(100, 120, 200, 1000);
    // A 200 x 1000 request is held to 300 x 900, so the form spans 100..400 and 120..1020.
    EXPECT_EQ(Form->BoundsRect(), Rect(100, 120, 400, 1020));
    Form->SetBounds(100, 120, 640, 480);

    TFormStorage* Storage = StorageOf(Form);
    // PreventResize removes the maximise icon and fixes the tracking limits at the current size,
    // 640 x 480.
    Storage->SetPreventResize(true);
    EXPECT_FALSE(Form->BorderIcons().Contains(biMaximize));
    Form->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(Info.ptMinTrackSize, Point(640, 480));
    EXPECT_EQ(Info.ptMaxTrackSize, Point(640, 480));
    // The operator cannot resize the window; code still can.
    Form->Widget()->resize(800, 600);
    EXPECT_EQ(Form->BoundsRect(), Rect(100, 120, 740, 600));
    Form->SetBounds(100, 120, 700, 500);
    EXPECT_EQ(Form->Width(), 700);
    Storage->SetPreventResize(false);
    EXPECT_TRUE(Form->BorderIcons().Contains(biMaximize));
    // Once the lock is lifted, the same widget resize takes effect: 800 x 600 from (100,120) ends
    // at 900,720.
    Form->Widget()->resize(800, 600);
    EXPECT_EQ(Form->BoundsRect(), Rect(100, 120, 900, 720));
}

} // namespace

// The form placement component on its form: when it restores and saves,
// the order against the form's own handlers, its version check, its
// storage calls, links, erasing, and the size limits it puts on the form.





using namespace formstore;
using namespace formstore_test;

namespace {

// Formats a rectangle as the comma-separated left,top,right,bottom text that NormPos uses, so that
// bounds compare as strings with the stored values.
AnsiString Text(const TRect& R) { return Format("%d,%d,%d,%d", R.Left, R.Top, R.Right, R.Bottom); }


TEST_F(FormPlacement, RestoreRunsBeforeTheFormsShowAndSaveAfterItsCloseQuery) {
    Store({{"NormPos", "10,20,300,400"}});
    std::vector<AnsiString> Trace;
    TMainFormWindow* F = MakeForm([&](TMainFormWindow& Form, TFormStorage& Storage) {
        // The form is captured as a pointer because the handler runs after the setup lambda has
        // returned.
        Form.OnShow = [&, Form = &Form](TObject*) {
            Trace.push_back("show at " + Text(Form->BoundsRect()));
        };
        Form.OnCloseQuery = [&](TObject*, bool&) {
            // At the close query nothing has been saved yet: the trace records FormVersion as
            // missing, which shows the save comes after the query.
            Trace.push_back("close query, stored " + ValueOf(StoredValues(), "FormVersion"));
        };
        Form.OnDestroy = [&](TObject*) { Trace.push_back("destroy"); };
        Storage.OnRestorePlacement = [&](TObject*) { Trace.push_back("restored"); };
        Storage.OnSavePlacement = [&](TObject*) { Trace.push_back("saved"); };
    });
    F->Show();
    F->Close();
    Forms.clear();
    // The expected trace runs in this order: restore, then the form's own show with the restored
    // bounds, then the close query, one save, and finally the form's destroy.
    EXPECT_EQ(Trace, (std::vector<AnsiString>{"restored", "show at 10,20,300,400",
                                              "close query, stored <missing>", "saved",
                                              "destroy"}));
}

TEST_F(FormPlacement, SavesOnceFromCloseOrOnceFromDestroyWithVisibleSet) {
    const struct {
        const char* Name;
        bool CloseFirst;
        bool ShowAgain;
        bool Refuse;
        int Saves;
        const char* Visible;
    } Cases[] = {
        {"close then destroy", true, false, false, 1, "0"},
        {"destroy without close", false, false, false, 1, "1"},
        {"close refused, then destroyed", true, false, true, 1, "1"},
        {"close, shown again, destroyed", true, true, false, 2, "1"},
    };
    int Index = 0;
    for (const auto& C : Cases) {
        // Each case writes to its own section, so values left by an earlier case cannot satisfy a
        // later one.
        const AnsiString Section = Format("Case %d", Index++);
        int Saves = 0;
        bool RefusedCloseSaved = false;
        TMainFormWindow* F = MakeForm([&](TMainFormWindow& Form, TFormStorage& Storage) {
            Storage.SetIniSection(Section);
            Storage.OnSavePlacement = [&](TObject*) { ++Saves; };
            if (C.Refuse) Form.OnCloseQuery = [](TObject*, bool& CanClose) { CanClose = false; };
        });
        F->Show();
        if (C.CloseFirst) F->Close();
        if (C.ShowAgain) F->Show();
        // Checked before the forms are cleared, because destruction does save.
        if (C.Refuse) RefusedCloseSaved = !StoredValues(Section).empty();
        Forms.clear();
        EXPECT_FALSE(RefusedCloseSaved) << C.Name;
        EXPECT_EQ(Saves, C.Saves) << C.Name;
        EXPECT_EQ(ValueOf(StoredValues(Section), "Visible"), C.Visible) << C.Name;
    }
}

TEST_F(FormPlacement, OlderStoredVersionIsIgnoredAndOverwrittenAtClose) {
    Store({{"FormVersion", "1"}, {"NormPos", "10,20,300,400"}});
    bool Restored = false;
    TMainFormWindow* F = MakeForm([&](TMainFormWindow&, TFormStorage& Storage) {
        Storage.SetVersion(2);
        Storage.OnRestorePlacement = [&](TObject*) { Restored = true; };
    });
    F->Show();
    // The version mismatch suppresses the restore event as well as the stored rectangle.
    EXPECT_FALSE(Restored);
    EXPECT_EQ(Text(F->BoundsRect()), "100,120,740,600");
    F->Close();
    EXPECT_EQ(ValueOf(StoredValues(), "FormVersion"), "2");
    // The overwrite replaces the old version and rectangle with the current ones.
    EXPECT_EQ(ValueOf(StoredValues(), "NormPos"), "100,120,740,600");
}

TEST_F(FormPlacement, InactiveComponentNeitherRestoresNorSavesFromTheForm) {
    Store({{"NormPos", "10,20,300,400"}});
    TMainFormWindow* F = MakeForm([](TMainFormWindow&, TFormStorage& Storage) {
        Storage.SetActive(false);
        Storage.SetIniSection("Inactive");
    });
    // The section is stored after MakeForm. That is still in time, because an active component
    // would only read at Show.
    Store({{"NormPos", "10,20,300,400"}}, "Inactive");
    F->Show();
    EXPECT_EQ(Text(F->BoundsRect()), "100,120,740,600");
    F->Close();
    // Equality with the single stored value shows that the close added nothing.
    EXPECT_TRUE(StoredValues("Inactive") == (TValues{{"NormPos", "10,20,300,400"}}));
    StorageOf(F)->SaveFormPlacement();
    // A save by hand works even though the component is inactive.
    EXPECT_EQ(ValueOf(StoredValues("Inactive"), "NormPos"), "100,120,740,600");
    Forms.clear();
    EXPECT_EQ(ValueOf(StoredValues("Inactive"), "Visible"), "0");
}

TEST_F(FormPlacement, ComponentMadeInCodeTakesOverNoHandlers) {
    Store({{"NormPos", "10,20,300,400"}});
    // This form and its component skip Loading and Loaded, so the component never takes over the
    // form's show and close handlers.
    TMainFormWindow Form(nullptr);
    Form.SetBounds(100, 120, 640, 480);
    auto* Storage = new TFormStorage(&Form);
    Storage->SetIniFileName(MainKey);
    Storage->SetIniSection(MainSection);
    Storage->SetUseRegistry(true);
    Form.Show();
    EXPECT_EQ(Text(Form.BoundsRect()), "100,120,740,600");
    Storage->SaveFormPlacement();
    // An active component saves only after a restore has completed, so this save writes nothing.
    EXPECT_TRUE(StoredValues() == (TValues{{"NormPos", "10,20,300,400"}}))
        << "an active component saves only after a restore";
    // Restoring by hand completes the restore, and it applies the stored rectangle to the shown
    // form.
    Storage->RestoreFormPlacement();
    EXPECT_EQ(Text(Form.BoundsRect()), "10,20,300,400");
}

TEST_F(FormPlacement, FreeingTheComponentGivesTheFormItsHandlersBack) {
    int OwnShows = 0;
    TMainFormWindow* F = MakeForm([&](TMainFormWindow& Form, TFormStorage&) {
        Form.OnShow = [&](TObject*) { ++OwnShows; };
    });
    // Deleting the component before Show hands the form its own OnShow back. It also means no
    // restore or save ever runs.
    delete StorageOf(F);
    F->Show();
    EXPECT_EQ(OwnShows, 1);
    F->Close();
    EXPECT_TRUE(StoredValues().empty());
}

TEST_F(FormPlacement, ActiveControlIsKeptByNameWithItsOption) {
    auto Setup = [](TMainFormWindow& Form, TFormStorage& Storage) {
        Storage.SetOptions({fpState, fpPosition, fpActiveControl});
        for (const char* Name : {"First", "Second"}) {
            auto* Edit = new TEdit(&Form);
            Edit->SetName(Name);
            Edit->SetParent(&Form);
        }
    };
    TMainFormWindow* F = MakeForm(Setup);
    F->Show();
    // The active control is changed after Show, so the close stores the current choice rather than
    // one read from the store.
    F->SetActiveControl(dynamic_cast<TWinControl*>(F->FindComponent("Second")));
    F->Close();
    EXPECT_EQ(ValueOf(StoredValues(), "ActiveControl"), "Second");

    // A second form with the same controls finds "Second" by name when it is shown.
    TMainFormWindow* G = MakeForm(Setup);
    G->Show();
    ASSERT_NE(G->ActiveControl(), nullptr);
    EXPECT_EQ(G->ActiveControl()->Name(), "Second");
}

TEST_F(FormPlacement, StoredActiveControlMustBeAWindowedControlThatCanTakeTheFocus) {
    const struct {
        const char* Stored;
        const char* Active;
    } Cases[] = {{"Disabled", "First"}, {"Plain", "First"}, {"Missing", "First"}, {"Second", "Second"}};
    int Index = 0;
    for (const auto& C : Cases) {
        const AnsiString Section = Format("Case %d", Index++);
        // The stored names cover three kinds of unusable value: a disabled edit, a component that
        // is not a windowed control, and a name with no component. Only "Second" is usable.
        Store({{"ActiveControl", C.Stored}}, Section);
        TMainFormWindow* F = MakeForm([&](TMainFormWindow& Form, TFormStorage& Storage) {
            Storage.SetIniSection(Section);
            Storage.SetOptions({fpActiveControl});
            for (const char* Name : {"First", "Second", "Disabled"}) {
                auto* Edit = new TEdit(&Form);
                Edit->SetName(Name);
                Edit->SetParent(&Form);
                if (AnsiString(Name) == "Disabled") Edit->SetEnabled(false);
            }
            (new TComponent(&Form))->SetName("Plain");
        });
        F->Show();
        // First is made active before the restore. Any other active control afterwards must
        // therefore come from the stored name.
        F->SetActiveControl(dynamic_cast<TWinControl*>(F->FindComponent("First")));
        StorageOf(F)->RestoreFormPlacement();
        ASSERT_NE(F->ActiveControl(), nullptr) << C.Stored;
        EXPECT_EQ(F->ActiveControl()->Name(), C.Active) << C.Stored;
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_F(FormPlacement, SaveErrorIsShownAndTheFormStillCloses) {
    TMainFormWindow* F = MakeForm();
    F->Show();
    // The scratch registry's current-user hive is kept in this file, and the test checks that it
    // exists before corrupting it.
    const AnsiString RegFile = File("HKEY_CURRENT_USER.reg");
    ASSERT_TRUE(std::filesystem::exists(RegFile));
    WriteFile(RegFile, "not a registry file\n");
    // The close fails to save. The error is reported through Application's exception handler, the
    // form still hides, the file is left as written, and the storage is released.
    F->Close();
    EXPECT_FALSE(F->Visible());
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("HKEY_CURRENT_USER.reg"), AnsiString::npos) << Errors[0];
    EXPECT_EQ(ReadFile(RegFile), "not a registry file\n");
    EXPECT_EQ(StorageOf(F)->GetIniFile(), nullptr);
}

TEST_F(FormPlacement, ValuesReadWhileTheStorageIsHeldOpenLeaveItOpen) {
    Store({{"Count", "5"}});
    TMainFormWindow* F = MakeForm();
    TFormStorage* S = StorageOf(F);
    // IniNeeded opens the storage and keeps it open, so the plain reads that follow neither reopen
    // nor close it.
    S->IniNeeded(true);
    TObject* Open = S->GetIniFile();
    ASSERT_NE(Open, nullptr);
    EXPECT_EQ(S->ReadInteger("Count", 0), 5);
    EXPECT_EQ(S->ReadString("Count", ""), "5");
    S->IniNeeded(false);
    // IniNeeded(false) leaves the open storage alone; only IniFree releases it.
    EXPECT_EQ(S->GetIniFile(), Open);
    S->IniFree();
    EXPECT_EQ(S->GetIniFile(), nullptr);
}

TEST_F(FormPlacement, OptionsChooseWhatIsReadAndWritten) {
    const struct {
        const char* Name;
        TPlacementOptions Options;
        const char* Bounds;
        TWindowState State;
        std::vector<AnsiString> Written;
    } Cases[] = {
        {"none", {}, "100,120,740,600", wsNormal, {"FormVersion"}},
        {"state", {fpState}, "100,120,740,600", wsMaximized,
         {"FormVersion", "Flags", "ShowCmd", "PixelsPerInch", "MinMaxPos(1920x1080)", "MinMaxPos",
          "NormPos(1920x1080)", "NormPos", "Visible"}},
        {"position", {fpPosition}, "10,20,300,400", wsNormal,
         {"FormVersion", "Flags", "ShowCmd", "PixelsPerInch", "MinMaxPos(1920x1080)", "MinMaxPos",
          "NormPos(1920x1080)", "NormPos", "Visible"}},
        {"active control", {fpActiveControl}, "100,120,740,600", wsNormal,
         {"FormVersion", "ActiveControl"}},
    };
    int Index = 0;
    for (const auto& C : Cases) {
        // Each case reads from its own section and writes to another, so the written names can be
        // listed without the stored ones mixed in.
        const AnsiString Read = Format("Read %d", Index);
        const AnsiString Written = Format("Written %d", Index++);
        // ShowCmd 3 with NormPos: fpState takes only the maximised state, and fpPosition takes
        // only the rectangle.
        Store({{"NormPos", "10,20,300,400"}, {"ShowCmd", "3"}}, Read);
        TMainFormWindow* F = MakeForm([&](TMainFormWindow& Form, TFormStorage& Storage) {
            Storage.SetIniSection(Read);
            Storage.SetOptions(C.Options);
            auto* Edit = new TEdit(&Form);
            Edit->SetName("Edit1");
            Edit->SetParent(&Form);
        });
        F->Show();
        EXPECT_EQ(F->WindowState(), C.State) << C.Name;
        if (C.State == wsNormal) EXPECT_EQ(Text(F->BoundsRect()), C.Bounds) << C.Name;
        // The section is switched after Show and before Close, so the save goes to the fresh
        // "Written" section.
        StorageOf(F)->SetIniSection(Written);
        F->Close();
        std::vector<AnsiString> Names;
        for (const auto& [N, V] : StoredValues(Written)) Names.push_back(N);
        // FormVersion is always written. State and position each write the full set of nine
        // placement names, while fpActiveControl adds only ActiveControl.
        EXPECT_EQ(Names, C.Written) << C.Name;
    }
}

TEST_F(FormPlacement, OptionsDefaultToStateAndPositionOnlyOnAForm) {
    TMainFormWindow Form(nullptr);
    // Defaults depend on the owner. State and position are set for a TForm-derived owner; a plain
    // TCustomForm, a component or no owner at all gives empty options.
    TFormPlacement OnForm(&Form);
    TFormPlacement Loose(nullptr);
    TComponent Holder(nullptr);
    TFormPlacement OnComponent(&Holder);
    TCustomForm Custom(nullptr);
    TFormPlacement OnCustomForm(&Custom);
    EXPECT_TRUE(OnCustomForm.Options().Empty());
    EXPECT_TRUE(OnForm.Options() == (TPlacementOptions{fpState, fpPosition}));
    EXPECT_TRUE(Loose.Options().Empty());
    EXPECT_TRUE(OnComponent.Options().Empty());
    EXPECT_TRUE(OnForm.Active());
    EXPECT_FALSE(OnForm.UseRegistry());
    EXPECT_EQ(OnForm.RegistryRoot(), prCurrentUser);
}

TEST_F(FormPlacement, PlainValuesGoToTheSectionAndTheStorageIsClosedAgain) {
    TMainFormWindow* F = MakeForm();
    TFormStorage* S = StorageOf(F);
    S->WriteString("Name", "Value");
    S->WriteInteger("Count", -42);
    // Each plain read or write opens and closes the storage itself, so none stays open between
    // calls.
    EXPECT_EQ(S->GetIniFile(), nullptr);
    EXPECT_TRUE(StoredValues() == (TValues{{"Name", "Value"}, {"Count", "-42"}}));
    EXPECT_EQ(S->ReadString("Name", "x"), "Value");
    EXPECT_EQ(S->ReadString("Missing", "x"), "x");
    EXPECT_EQ(S->ReadInteger("Count", 0), -42);
    // A value that is stored but not a number gives the default.
    EXPECT_EQ(S->ReadInteger("Name", 7), 7);
    EXPECT_EQ(S->GetIniFile(), nullptr);
}

TEST_F(FormPlacement, LinksAreToldInOrderWhileTheStorageIsOpen) {
    std::vector<AnsiString> Trace;
    TIniLink A, B;
    auto Watch = [&](TIniLink& Link, const char* Name) {
        // Name and Link are captured by value because Watch returns before the handlers run. Any
        // other sender is recorded in the trace as wrong.
        Link.OnSave = [&, Name, L = &Link](TObject* Sender) {
            Trace.push_back(AnsiString(Name) + " save " + (L->GetIniObject() ? "open" : "closed") +
                            " " + L->GetRootSection() + (Sender == L ? "" : " wrong sender"));
        };
        Link.OnLoad = [&, Name, L = &Link](TObject*) {
            Trace.push_back(AnsiString(Name) + " load " + (L->GetIniObject() ? "open" : "closed"));
        };
    };
    Watch(A, "A");
    Watch(B, "B");
    TMainFormWindow* F = MakeForm();
    TFormStorage* S = StorageOf(F);
    A.SetStorage(S);
    B.SetStorage(S);
    F->Show();
    F->Close();
    // Links are told in the order they were attached. Loads happen at Show and saves at Close,
    // both while the storage is open. After the close the link has no open object.
    EXPECT_EQ(Trace, (std::vector<AnsiString>{"A load open", "B load open",
                                              "A save open Beacon Mill\\", "B save open Beacon Mill\\"}));
    EXPECT_EQ(A.GetIniObject(), nullptr);

    Trace.clear();
    A.SetStorage(nullptr);
    // With A detached and the section emptied, only B is told, and the trace expects its root
    // section to be empty.
    S->SetIniSection("");
    S->SaveFormPlacement();
    EXPECT_EQ(Trace, (std::vector<AnsiString>{"B save open "}));
    EXPECT_EQ(A.GetRootSection(), "");
}

TEST_F(FormPlacement, ComponentOwnedByANonFormKeepsOnlyItsVersionAndLinks) {
    TComponent Holder(nullptr);
    Holder.SetName("Holder");
    // With a non-form owner, the section defaults to the owner's name, and only the version and
    // the links are read and written.
    TFormPlacement Placement(&Holder);
    Placement.SetUseRegistry(true);
    Placement.SetIniFileName(MainKey);
    EXPECT_EQ(Placement.GetIniSection(), "Holder");
    std::vector<AnsiString> Trace;
    TIniLink Link;
    Link.OnSave = [&](TObject*) { Trace.push_back("save"); };
    Link.OnLoad = [&](TObject*) { Trace.push_back("load"); };
    Link.SetStorage(&Placement);
    Placement.RestoreFormPlacement();
    Placement.SaveFormPlacement();
    EXPECT_EQ(Trace, (std::vector<AnsiString>{"load", "save"}));
    // The restore by hand completed, so the save that follows writes FormVersion 0 and no form
    // values.
    EXPECT_TRUE(StoredValues("Holder") == (TValues{{"FormVersion", "0"}}));
}

TEST_F(FormPlacement, LinkOutlivingTheComponentIsLeftUnlinked) {
    TIniLink Link;
    TMainFormWindow* F = MakeForm();
    Link.SetStorage(StorageOf(F));
    EXPECT_EQ(Link.GetRootSection(), "Beacon Mill\\");
    // Destroying the form frees its component, which detaches the link; the link's storage, object
    // and section all become empty.
    Forms.clear();
    EXPECT_EQ(Link.Storage(), nullptr);
    EXPECT_EQ(Link.GetIniObject(), nullptr);
    EXPECT_EQ(Link.GetRootSection(), "");
}

TEST_F(FormPlacement, EraseSectionsInTheRegistryMatchesWithCase) {
    // "Beacon Mill\\Sub" is erased as a child, like "Beacon Mill.Grid". "Beacon Mill2" only shares
    // the prefix, and "beacon mill.grid2" differs in case, so both are kept.
    for (const char* Section : {"Beacon Mill", "Beacon Mill.Grid", "Beacon Mill\\Sub", "Beacon Mill2",
                                "beacon mill.grid2"})
        Store({{"A", "1"}}, Section);
    TMainFormWindow* F = MakeForm();
    StorageOf(F)->EraseSections();
    TRegistry Reg(KEY_READ);
    ASSERT_TRUE(Reg.OpenKey(MainKey, false));
    TStringList Keys;
    Reg.GetKeyNames(&Keys);
    std::set<AnsiString> Left;
    for (int I = 0; I < Keys.Count(); ++I) Left.insert(Keys[I]);
    EXPECT_EQ(Left, (std::set<AnsiString>{"Beacon Mill2", "beacon mill.grid2"}));
}

TEST_F(FormPlacement, LinkFreedBeforeTheComponentIsForgotten) {
    TMainFormWindow* F = MakeForm();
    TFormStorage* S = StorageOf(F);
    int Saves = 0;
    {
        TIniLink Gone;
        Gone.OnSave = [&](TObject*) { ++Saves; };
        // The link goes out of scope while still attached. Its destruction must detach it, so the
        // later save never calls its handler.
        Gone.SetStorage(S);
    }
    F->Show();
    F->Close();
    Forms.clear();
    EXPECT_EQ(Saves, 0);
}

TEST_F(FormPlacement, EraseSectionsRemovesTheSectionAndItsChildrenOnly) {
    const AnsiString Name = File("erase.ini");
    WriteFile(Name, "[Beacon Mill]\nA=1\n[Beacon Mill.Grid]\nA=1\n[Beacon Mill\\Sub]\nA=1\n"
                    "[Beacon Mill2]\nA=1\n[Other]\nA=1\n[beacon mill.grid2]\nA=1\n");
    TMainFormWindow* F = MakeForm([&](TMainFormWindow&, TFormStorage& Storage) {
        Storage.SetUseRegistry(false);
        Storage.SetIniFileName(Name);
    });
    TFormStorage* S = StorageOf(F);
    // This opens the storage, and EraseSections does nothing while the storage is open. The file
    // check below confirms the child section is still there.
    S->IniNeeded(false);
    S->EraseSections();
    S->IniFree();
    EXPECT_NE(ReadFile(Name).find("[Beacon Mill.Grid]"), AnsiString::npos);
    // With the storage closed again, erasing removes the section and its children, and releases
    // the storage afterwards.
    S->EraseSections();
    const AnsiString After = ReadFile(Name);
    for (const char* Gone : {"[Beacon Mill]", "[Beacon Mill.Grid]", "[Beacon Mill\\Sub]"})
        EXPECT_EQ(After.find(Gone), AnsiString::npos) << Gone << " in\n" << After;
    for (const char* Kept : {"[Beacon Mill2]", "[Other]", "[beacon mill.grid2]"})
        EXPECT_NE(After.find(Kept), AnsiString::npos) << Kept << " in\n" << After;
    EXPECT_EQ(S->GetIniFile(), nullptr);
}

TEST_F(FormPlacement, RegistryRootChoosesTheRootAndReadingElsewhereCreatesNothing) {
    TMainFormWindow* F = MakeForm([](TMainFormWindow&, TFormStorage& Storage) {
        Storage.SetRegistryRoot(prLocalMachine);
    });
    F->Show();
    {
        TRegistry Machine(KEY_READ);
        Machine.SetRootKey(HKEY_LOCAL_MACHINE);
        // The restore at Show read from HKEY_LOCAL_MACHINE without creating the key there.
        EXPECT_FALSE(Machine.OpenKey(MainKey, false));
    }
    F->Close();
    TRegistry Machine(KEY_READ);
    Machine.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(Machine.OpenKey(MainKey + "\\" + MainSection, false));
    EXPECT_EQ(Machine.ReadString("NormPos"), "100,120,740,600");
    EXPECT_TRUE(StoredValues().empty());

    // G starts at 0,0 sized 100 x 100, so ending at 100,120,740,600 can only come from what F
    // wrote under the machine root.
    TMainFormWindow* G = MakeForm([](TMainFormWindow& Form, TFormStorage& Storage) {
        Form.SetBounds(0, 0, 100, 100);
        Storage.SetRegistryRoot(prLocalMachine);
    });
    G->Show();
    EXPECT_EQ(Text(G->BoundsRect()), "100,120,740,600");
}

TEST_F(FormPlacement, MinMaxInfoHoldsTheFormsSize) {
    TMainFormWindow* F = MakeForm([](TMainFormWindow&, TFormStorage& Storage) {
        // Only the minimum width, the minimum height and the maximum width are set. The maximum
        // height stays free, so a height of 450 is kept.
        Storage.MinMaxInfo()->SetMinTrackWidth(500);
        Storage.MinMaxInfo()->SetMinTrackHeight(400);
        Storage.MinMaxInfo()->SetMaxTrackWidth(900);
    });
    F->Show();
    F->SetBounds(100, 120, 200, 200);
    EXPECT_EQ(F->Width(), 500);
    EXPECT_EQ(F->Height(), 400);
    F->SetBounds(100, 120, 1200, 450);
    EXPECT_EQ(F->Width(), 900);
    EXPECT_EQ(F->Height(), 450);

    TMinMaxInfo Info{};
    // ptMaxSize has no limit set, so the hook leaves the caller's 11 in place.
    Info.ptMaxSize = Point(11, 12);
    F->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(Info.ptMinTrackSize.X, 500);
    EXPECT_EQ(Info.ptMaxTrackSize.X, 900);
    EXPECT_EQ(Info.ptMaxSize.X, 11);

    // Back to all zero: the hook is gone and the form may be sized freely.
    StorageOf(F)->MinMaxInfo()->SetMinTrackWidth(0);
    // After each setter the limits are checked. Once all three are zero, the hook is removed, so a
    // 200 width is taken unchanged.
    StorageOf(F)->MinMaxInfo()->SetMinTrackHeight(0);
    StorageOf(F)->MinMaxInfo()->SetMaxTrackWidth(0);
    F->SetBounds(100, 120, 200, 200);
    EXPECT_EQ(F->Width(), 200);

    TWinMinMaxInfo Given(nullptr);
    Given.SetMinTrackWidth(450);
    // SetMinMaxInfo copies the given record. The copy takes effect at once, pushing the 200 width
    // up to 450.
    StorageOf(F)->SetMinMaxInfo(&Given);
    EXPECT_EQ(StorageOf(F)->MinMaxInfo()->MinTrackWidth(), 450);
    EXPECT_EQ(F->Width(), 450);

    TPersistent Other;
    // Assign accepts only another min/max record; any other TPersistent raises an Exception.
    EXPECT_THROW(StorageOf(F)->MinMaxInfo()->Assign(&Other), Exception);
}

TEST_F(FormPlacement, PreventResizeFixesTheSizeDropsBordersAndTheMaximiseIcon) {
    TMainFormWindow* F = MakeForm([](TMainFormWindow&, TFormStorage& Storage) {
        Storage.SetPreventResize(true);
    });
    F->Show();
    TFormStorage* S = StorageOf(F);
    EXPECT_FALSE(F->BorderIcons().Contains(biMaximize));
    // The user drags a border: the window manager asks the window to resize.
    F->Widget()->resize(300, 200);
    // The widget resize is sent through the message loop, so the check waits until pending
    // messages are processed.
    Application->ProcessMessages();
    EXPECT_EQ(F->Width(), 640);
    EXPECT_EQ(F->Height(), 480);

    // A later hook reports a sizing border; the component's turns it down.
    TFsWindowHook Border(nullptr);
    Border.AfterMessage = [](TObject*, TMessage& Msg, bool&) {
        // The later hook answers a sizing-border code, HTLEFT plus the WParam. After it, the
        // component's own answer for a locked form is HTNOWHERE for all eight border codes.
        if (Msg.Msg == WM_NCHITTEST) Msg.Result = HTLEFT + static_cast<int>(Msg.WParam);
    };
    Border.SetWinControl(F);
    for (int Code = 0; Code < 8; ++Code)
        EXPECT_EQ(F->Perform(WM_NCHITTEST, Code, 0), HTNOWHERE) << Code;
    // The extra hook is detached so that later messages see only the component's.
    Border.SetWinControl(nullptr);

    S->SetPreventResize(false);
    EXPECT_TRUE(F->BorderIcons().Contains(biMaximize));
    F->Widget()->resize(300, 200);
    Application->ProcessMessages();
    EXPECT_EQ(F->Width(), 300);

    TMainFormWindow* G = MakeForm([](TMainFormWindow& Form, TFormStorage& Storage) {
        // The form has no maximise icon from the start. Lifting PreventResize must not add one,
        // because the component only gives back an icon it took away.
        Form.SetBorderIcons({biSystemMenu, biMinimize});
        Storage.SetPreventResize(true);
        Storage.SetIniSection("Other");
    });
    StorageOf(G)->SetPreventResize(false);
    EXPECT_FALSE(G->BorderIcons().Contains(biMaximize));

    // Freeing the component lets the form be sized again.
    StorageOf(G)->SetPreventResize(true);
    G->Show();
    // Deleting the component while the size is locked must undo the lock. The resize after pending
    // messages then sticks at 300.
    delete StorageOf(G);
    Application->ProcessMessages();
    G->Widget()->resize(300, 200);
    Application->ProcessMessages();
    EXPECT_EQ(G->Width(), 300);
}

} // namespace

using namespace formstore_test;

namespace {


TEST_F(FormPlacement, KeyAndSectionAreTheSetOnesOrNonEmptyDefaults) {
    TMainFormWindow* Form = MakeForm();
    formstore::TFormStorage* Storage = StorageOf(Form);
    EXPECT_EQ(Storage->GetIniFileName(), MainKey);
    EXPECT_EQ(Storage->GetIniSection(), MainSection);
    EXPECT_EQ(Storage->RegistryRoot(), formstore::prCurrentUser);

    // Empty names fall back to the defaults, so the getters never return an empty key or section.
    Storage->SetIniFileName("");
    Storage->SetIniSection("");
    EXPECT_FALSE(Storage->GetIniFileName().empty());
    EXPECT_FALSE(Storage->GetIniSection().empty());
}

// Each root ordinal names its own hive: the placement the form writes on
// closing lands under that hive and nowhere else.
TEST_F(FormPlacement, RegistryRootOrdinalsPickTheirHive) {
    struct Case {
        int Ordinal;
        HKEY Root;
    } const Cases[] = {{0, HKEY_CURRENT_USER}, {1, HKEY_LOCAL_MACHINE}, {2, HKEY_CURRENT_CONFIG},
                       {3, HKEY_CLASSES_ROOT}, {4, HKEY_USERS},         {5, HKEY_DYN_DATA}};
    const HKEY All[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CURRENT_CONFIG,
                        HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_DYN_DATA};
    for (const Case& C : Cases) {
        TMainFormWindow* Form = MakeForm([&](TMainFormWindow&, formstore::TFormStorage& S) {
            S.SetRegistryRoot(static_cast<formstore::TPlacementRegRoot>(C.Ordinal));
        });
        Form->Show();
        Form->Close();
        Application->ProcessMessages();
        for (const HKEY Root : All) {
            TRegistry Reg(KEY_ALL_ACCESS);
            Reg.SetRootKey(Root);
            const bool Has = Reg.KeyExists(MainKey + "\\" + MainSection);
            EXPECT_EQ(Has, Root == C.Root) << "ordinal " << C.Ordinal;
            // The written key is deleted after each case. That keeps a later ordinal from finding
            // it and giving a false match.
            if (Has) Reg.DeleteKey(MainKey);
        }
    }
    EXPECT_TRUE(Errors.empty());
}

// What one run of the window writes on closing the next run restores on
// showing, under the configured key and section.
TEST_F(FormPlacement, PlacementWrittenOnCloseIsRestoredOnShow) {
    TMainFormWindow* First = MakeForm();
    First->Show();
    First->SetBounds(210, 230, 700, 500);
    First->Close();
    // Pending messages are processed after the close and after the show, in case any part of the
    // save or restore is queued.
    Application->ProcessMessages();
    EXPECT_FALSE(StoredValues().empty());

    TMainFormWindow* Second = MakeForm();
    Second->Show();
    Application->ProcessMessages();
    EXPECT_EQ(Second->Left(), 210);
    EXPECT_EQ(Second->Top(), 230);
    EXPECT_EQ(Second->Width(), 700);
    EXPECT_EQ(Second->Height(), 500);
    EXPECT_TRUE(Errors.empty());
}

} // namespace

// The stored placement values as the main window's form storage writes and
// reads them: names, texts, order, screen-size suffix and what reading
// applies to the window.




using namespace formstore;
using namespace formstore_test;

namespace {

AnsiString RectText(const TRect& R) { return Format("%d,%d,%d,%d", R.Left, R.Top, R.Right, R.Bottom); }


TEST_F(FormPlacement, ClosingWritesEveryValueOnceInOrderWithPlainTexts) {
    TMainFormWindow* F = MakeForm();
    F->Show();
    F->Close();
    const TValues Values = StoredValues();
    std::vector<AnsiString> Names;
    for (const auto& [N, V] : Values) Names.push_back(N);
    // A close writes each name exactly once, in this order. The values are plain decimal texts
    // with no spaces.
    EXPECT_EQ(Names, (std::vector<AnsiString>{"FormVersion", "Flags", "ShowCmd", "PixelsPerInch",
                                              "MinMaxPos(1920x1080)", "MinMaxPos",
                                              "NormPos(1920x1080)", "NormPos", "Visible"}));
    EXPECT_EQ(ValueOf(Values, "FormVersion"), "0");
    EXPECT_EQ(ValueOf(Values, "Flags"), "0");
    EXPECT_EQ(ValueOf(Values, "ShowCmd"), "1");
    EXPECT_EQ(ValueOf(Values, "PixelsPerInch"), std::to_string(Screen->PixelsPerInch()));
    EXPECT_EQ(ValueOf(Values, "NormPos(1920x1080)"), "100,120,740,600");
    EXPECT_EQ(ValueOf(Values, "NormPos"), "100,120,740,600");
    // The plain MinMaxPos always repeats the suffixed one for the current screen.
    EXPECT_EQ(ValueOf(Values, "MinMaxPos"), ValueOf(Values, "MinMaxPos(1920x1080)"));
    EXPECT_EQ(ValueOf(Values, "MinMaxPos").find(' '), AnsiString::npos) << ValueOf(Values, "MinMaxPos");
    EXPECT_EQ(ValueOf(Values, "Visible"), "0");
}

TEST_F(FormPlacement, ScreenSizeNamesTheSuffixedValues) {
    Screen->OverrideSize(1024, 768);
    // The suffix is the screen width and height in parentheses. The same text is appended to the
    // MinMaxPos and NormPos names.
    EXPECT_EQ(ScreenSizeSuffix(), "(1024x768)");
    TMainFormWindow* F = MakeForm();
    F->Show();
    F->Close();
    const TValues Values = StoredValues();
    EXPECT_EQ(ValueOf(Values, "MinMaxPos(1024x768)"), ValueOf(Values, "MinMaxPos"));
    EXPECT_EQ(ValueOf(Values, "NormPos(1024x768)"), "100,120,740,600");
}

TEST_F(FormPlacement, PlacementSavedPerScreenSizeIsReadBackAtThatSizeElseThePlainOne) {
    TMainFormWindow* F = MakeForm();
    F->Show();
    F->SetBounds(10, 20, 600, 400);
    // The first close is on 1920 x 1080: 10,20 sized 600 x 400 gives 10,20,610,420. The second
    // close, on 1280 x 1024, writes its own suffixed entry and overwrites the plain one with
    // 30,40,530,340.
    F->Close();
    Screen->OverrideSize(1280, 1024);
    F->Show();
    F->SetBounds(30, 40, 500, 300);
    F->Close();
    const TValues Values = StoredValues();
    EXPECT_EQ(ValueOf(Values, "NormPos(1920x1080)"), "10,20,610,420");
    EXPECT_EQ(ValueOf(Values, "NormPos(1280x1024)"), "30,40,530,340");
    EXPECT_EQ(ValueOf(Values, "NormPos"), "30,40,530,340");

    const struct {
        int Width, Height;
        const char* Expected;
    } Cases[] = {{1920, 1080, "10,20,610,420"}, {800, 600, "30,40,530,340"}};
    for (const auto& C : Cases) {
        Screen->OverrideSize(C.Width, C.Height);
        TMainFormWindow* G = MakeForm();
        G->Show();
        EXPECT_EQ(RectText(G->BoundsRect()), C.Expected) << C.Width << "x" << C.Height;
    }
}

// What a stored section does to a form placed at (100, 120) sized 640 x 480.
TEST_F(FormPlacement, ReadingAppliesTheStoredRectangleAndState) {
    // Again 24 above the screen density, so the stored rectangle is dropped while ShowCmd is still
    // honoured.
    const AnsiString OtherPpi = std::to_string(Screen->PixelsPerInch() + 24);
    const struct {
        const char* Name;
        TFormBorderStyle Border;
        TValues Values;
        const char* Bounds;
        TWindowState State;
    } Cases[] = {
        {"plain rectangle", bsSizeable, {{"NormPos", "10,20,300,400"}}, "10,20,300,400", wsNormal},
        {"three words with spaces",
         bsSizeable,
         {{"NormPos", "10, 20, 300"}},
         "10,20,300,600",
         wsNormal},
        {"malformed left takes the form's", bsSizeable, {{"NormPos", "x,20,500,400"}},
         "100,20,500,400", wsNormal},
        {"right not past left", bsSizeable, {{"NormPos", "300,20,300,400"}}, "100,120,740,600",
         wsNormal},
        {"other pixel density keeps the position but takes the state",
         bsSizeable,
         {{"NormPos", "10,20,300,400"}, {"PixelsPerInch", OtherPpi}, {"ShowCmd", "3"}},
         "100,120,740,600",
         wsMaximized},
        {"dialog keeps its size", bsDialog, {{"NormPos", "10,20,300,400"}}, "10,20,650,500",
         wsNormal},
        {"suffixed wins over plain",
         bsSizeable,
         {{"NormPos", "10,20,300,400"}, {"NormPos(1920x1080)", "50,60,450,360"}},
         "50,60,450,360",
         wsNormal},
        {"nothing stored", bsSizeable, {}, "100,120,740,600", wsNormal},
    };
    int Index = 0;
    for (const auto& C : Cases) {
        const AnsiString Section = Format("Case %d", Index++);
        Store(C.Values, Section);
        TMainFormWindow* F = MakeForm([&](TMainFormWindow& Form, TFormStorage& Storage) {
            Form.SetBorderStyle(C.Border);
            Storage.SetIniSection(Section);
        });
        F->Show();
        EXPECT_EQ(RectText(F->BoundsRect()), C.Bounds) << C.Name;
        EXPECT_EQ(F->WindowState(), C.State) << C.Name;
        EXPECT_TRUE(Errors.empty()) << C.Name;
    }
}

TEST_F(FormPlacement, ShowCommandsMapToWindowStates) {
    // The mapping below holds only when no main form exists; the MainFormPlacement tests cover the
    // main-form case.
    ASSERT_EQ(Application->MainForm(), nullptr);
    const struct {
        const char* ShowCmd;
        TPosition Position;
        TWindowState State;
    } Cases[] = {
        {"1", poDesigned, wsNormal},  {"5", poDesigned, wsNormal},    {"9", poDesigned, wsNormal},
        {"3", poDesigned, wsMaximized}, {"0", poDesigned, wsNormal},  {"4", poDesigned, wsNormal},
        {"8", poDesigned, wsNormal},  {"42", poDesigned, wsNormal},  {"0", poDefault, wsMaximized},
        {"1", poDefault, wsNormal},
    };
    int Index = 0;
    for (const auto& C : Cases) {
        const AnsiString Section = Format("Case %d", Index++);
        Store({{"ShowCmd", C.ShowCmd}}, Section);
        TMainFormWindow* F = MakeForm([&](TMainFormWindow& Form, TFormStorage& Storage) {
            Form.SetPosition(C.Position);
            Storage.SetIniSection(Section);
        });
        F->Show();
        EXPECT_EQ(F->WindowState(), C.State) << C.ShowCmd << " position " << int(C.Position);
    }
}

TEST_F(FormPlacement, MinimisedShowCommandWithoutMainFormMinimisesTheApplication) {
    ASSERT_EQ(Application->MainForm(), nullptr);
    // With no main form, each of these minimising codes minimises the application, while the form
    // itself stays normal.
    for (const char* ShowCmd : {"2", "6", "7"}) {
        Store({{"ShowCmd", ShowCmd}});
        TMainFormWindow* F = MakeForm();
        F->Show();
        Application->ProcessMessages();
        EXPECT_TRUE(Application->Minimized()) << ShowCmd;
        EXPECT_EQ(F->WindowState(), wsNormal) << ShowCmd;
        // The application is restored and messages processed after each code, so every code starts
        // from a non-minimised application.
        Application->Restore();
        Application->ProcessMessages();
    }
}

// The application's main form, with its storage set up as MakeForm does.
class MainFormPlacement : public FormPlacement {
protected:
    // The form is created through the application so that it becomes the main form. It is then
    // handed to Forms, and clearing Forms destroys it.
    TMainFormWindow* MakeMainForm() {
        TMainFormWindow* Main = nullptr;
        Application->CreateForm(Main);
        // Bounds and storage follow the same order as MakeForm, including Loading and Loaded.
        Forms.emplace_back(Main);
        Main->SetBounds(100, 120, 640, 480);
        auto* Storage = new TFormStorage(Main);
        Storage->SetName("FormStorage");
        Storage->Loading();
        Storage->SetIniFileName(MainKey);
        Storage->SetIniSection(MainSection);
        Storage->SetUseRegistry(true);
        Storage->Loaded();
        return Main;
    }
    void TearDown() override {
        // The application is restored before the forms are destroyed, so a minimised state cannot
        // leak into the next test. The check afterwards confirms that destroying the main form
        // cleared it from the application.
        Application->Restore();
        FormPlacement::TearDown();
        EXPECT_EQ(Application->MainForm(), nullptr);
    }
};

TEST_F(MainFormPlacement, MinimisedApplicationIsSavedAsMinimisedMainForm) {
    TMainFormWindow* Main = MakeMainForm();
    Main->Show();
    Application->Minimize();
    Application->ProcessMessages();
    StorageOf(Main)->SaveFormPlacement();
    // The form itself is not minimised, but the save reads the application's state and writes
    // ShowCmd 2.
    EXPECT_EQ(ValueOf(StoredValues(), "ShowCmd"), "2");
}

TEST_F(MainFormPlacement, MinimisedShowCommandMinimisesTheApplicationOnlyForTheMainForm) {
    Store({{"ShowCmd", "2"}});
    TMainFormWindow* Main = MakeMainForm();
    Main->Show();
    Application->ProcessMessages();
    EXPECT_TRUE(Application->Minimized());
    EXPECT_EQ(Main->WindowState(), wsNormal);
    Application->Restore();
    Application->ProcessMessages();

    TMainFormWindow* Other = MakeForm();
    Other->Show();
    Application->ProcessMessages();
    EXPECT_FALSE(Application->Minimized());
    // Only the main form hands a minimise to the application. Any other form is minimised itself.
    EXPECT_EQ(Other->WindowState(), wsMinimized);
}

TEST_F(MainFormPlacement, DefaultPositionMaximisesOnlyTheMainForm) {
    Store({{"ShowCmd", "0"}});
    TMainFormWindow* Main = MakeMainForm();
    Main->SetPosition(poDefault);
    Main->Show();
    EXPECT_EQ(Main->WindowState(), wsMaximized);
    TMainFormWindow* Other = MakeForm([](TMainFormWindow& Form, TFormStorage&) {
        Form.SetPosition(poDefault);
    });
    Other->Show();
    // A non-main form with poDefault position stays normal even though ShowCmd 0 is stored.
    EXPECT_EQ(Other->WindowState(), wsNormal);
}

TEST_F(FormPlacement, SavingAFormNeverShownWritesItsBounds) {
    TMainFormWindow Form(nullptr);
    Form.SetBounds(11, 22, 333, 244);
    fsapputils::SaveFormPlacement(&Form, MainKey, true);
    const TValues Values = StoredValues("TMainFormWindow");
    // A form that was never shown still has its bounds saved: 11,22 sized 333 x 244 gives
    // 11,22,344,266 with ShowCmd 1. The save does not show it.
    EXPECT_EQ(ValueOf(Values, "NormPos"), "11,22,344,266");
    EXPECT_EQ(ValueOf(Values, "ShowCmd"), "1");
    EXPECT_FALSE(Form.Visible());
}

TEST_F(FormPlacement, CentredFormTakesTheStoredRectangleAndBecomesDesigned) {
    Store({{"NormPos", "10,20,300,400"}});
    TMainFormWindow* F = MakeForm([](TMainFormWindow& Form, TFormStorage&) {
        Form.SetPosition(poScreenCenter);
    });
    F->Show();
    // The restore switches the position to poDesigned, so that centring cannot move the form away
    // from the stored rectangle.
    EXPECT_EQ(F->Position(), poDesigned);
    EXPECT_EQ(RectText(F->BoundsRect()), "10,20,300,400");
}

TEST_F(FormPlacement, ReadingUnderTheCurrentUserCreatesTheKey) {
    MakeForm()->Show();
    TRegistry Reg(KEY_READ);
    // Unlike the machine root, reading under the current user leaves the main key in place.
    EXPECT_TRUE(Reg.OpenKey(MainKey, false));
}

TEST_F(FormPlacement, RestoringAHiddenFormDoesNotShowIt) {
    Store({{"ShowCmd", "1"}, {"NormPos", "10,20,300,400"}});
    TMainFormWindow* F = MakeForm();
    StorageOf(F)->RestoreFormPlacement();
    EXPECT_FALSE(F->Visible());
    // The restore applies the rectangle to the hidden window without making it visible.
    EXPECT_FALSE(IsWindowVisible(F->Handle()));
    EXPECT_EQ(RectText(F->BoundsRect()), "10,20,300,400");
}

TEST_F(FormPlacement, HiddenFormTakesTheStoredStateWhenShownLater) {
    Store({{"ShowCmd", "3"}});
    TMainFormWindow* F = MakeForm();
    StorageOf(F)->RestoreFormPlacement();
    EXPECT_FALSE(F->Visible());
    EXPECT_FALSE(IsWindowVisible(F->Handle()));
    // Even while hidden, the form takes the maximised state, ready for when it is shown.
    EXPECT_EQ(F->WindowState(), wsMaximized);
}

TEST_F(FormPlacement, MinimisedMdiChildSetsTheFirstFlag) {
    TMainFormWindow* F = MakeForm([](TMainFormWindow& Form, TFormStorage&) {
        // For an MDI child, minimising and saving gives Flags the value 1 instead of the usual 0.
        Form.SetFormStyle(fsMDIChild);
    });
    F->Show();
    F->SetWindowState(wsMinimized);
    StorageOf(F)->SaveFormPlacement();
    EXPECT_EQ(ValueOf(StoredValues(), "Flags"), "1");
}

TEST_F(FormPlacement, MinimisedPositionIsTakenAndMaximisedPositionFollowsTheBorder) {
    // The separators are uneven: "7 , 8" still parses as a minimised point of 7,8. The maximised
    // point is not taken from the store; it follows the sizing frame, as FrameMaxPos gives.
    Store({{"MinMaxPos", "7 , 8,,9 10"}});
    TMainFormWindow* F = MakeForm();
    F->Show();
    const TWindowPlacement P = F->GetPlacement();
    EXPECT_EQ(P.ptMinPosition.X, 7);
    EXPECT_EQ(P.ptMinPosition.Y, 8);
    EXPECT_EQ(Format("%d,%d", P.ptMaxPosition.X, P.ptMaxPosition.Y), FrameMaxPos());
}

TEST_F(FormPlacement, ValueOfAnotherTypeStopsTheRestoreAndTheCloseLeavesItAlone) {
    {
        TRegistry Reg;
        ASSERT_TRUE(Reg.OpenKey(MainKey + "\\" + MainSection, true));
        // An integer under NormPos has the wrong type to be read as text.
        Reg.WriteInteger("NormPos", 5);
    }
    int OwnShows = 0;
    TMainFormWindow* F = MakeForm([&](TMainFormWindow& Form, TFormStorage&) {
        Form.OnShow = [&](TObject*) { ++OwnShows; };
    });
    F->Show();
    EXPECT_TRUE(F->Visible());
    EXPECT_EQ(OwnShows, 1);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("NormPos"), AnsiString::npos) << Errors[0];
    // After the error the form's own OnShow still runs once, and the storage has been released.
    EXPECT_EQ(StorageOf(F)->GetIniFile(), nullptr);
    F->Close();
    // The restore never completed, so the close does not overwrite the integer; StoredValues still
    // reports it as not text.
    EXPECT_EQ(ValueOf(StoredValues(), "NormPos"), "<not text>");
}

TEST_F(FormPlacement, IniFileHoldsTheSameLinesUnderTheSection) {
    const AnsiString Name = File("placement.ini");
    TMainFormWindow* F = MakeForm([&](TMainFormWindow&, TFormStorage& Storage) {
        Storage.SetUseRegistry(false);
        Storage.SetIniFileName(Name);
    });
    F->Show();
    F->Close();
    const AnsiString Stored = ReadFile(Name);
    const char* Lines[] = {"[Beacon Mill]", "FormVersion=0", "Flags=0", "ShowCmd=1",
                           "NormPos(1920x1080)=100,120,740,600", "NormPos=100,120,740,600",
                           "Visible=0"};
    // Each line must be found at or after the one before it. That checks the order while ignoring
    // the PixelsPerInch and MinMaxPos lines, whose values vary.
    int Last = 0;
    for (const char* Line : Lines) {
        const auto At = Stored.find(Line);
        EXPECT_TRUE(At != AnsiString::npos && int(At) >= Last) << Line << " in\n" << Stored;
        if (At != AnsiString::npos) Last = int(At);
    }

    TMainFormWindow* G = MakeForm([&](TMainFormWindow& Form, TFormStorage& Storage) {
        // G starts at 0,0 sized 100 x 100, so its new bounds prove that the INI file was read.
        Form.SetBounds(0, 0, 100, 100);
        Storage.SetUseRegistry(false);
        Storage.SetIniFileName(Name);
    });
    G->Show();
    EXPECT_EQ(RectText(G->BoundsRect()), "100,120,740,600");
}

TEST_F(FormPlacement, DefaultIniFileLivesInTheConfigurationFolder) {
    TMainFormWindow* F = MakeForm([](TMainFormWindow&, TFormStorage& Storage) {
        Storage.SetUseRegistry(false);
        Storage.SetIniFileName("");
    });
    F->Show();
    F->Close();
    const AnsiString Name = StorageOf(F)->GetIniFileName();
    // The default INI name has no folder part, and the file it names is created in the scratch
    // configuration folder.
    EXPECT_EQ(Name.find('/'), AnsiString::npos) << Name;
    EXPECT_NE(ReadFile(File(Name)).find("NormPos=100,120,740,600"), AnsiString::npos);
}

TEST_F(FormPlacement, FreeFunctionsKeepThePlacementUnderTheFormClass) {
    TMainFormWindow Form(nullptr);
    Form.SetBounds(11, 22, 333, 244);
    Form.Show();
    // Here the forms are shown first, unlike SavingAFormNeverShown; the free functions behave the
    // same in both cases.
    fsapputils::SaveFormPlacement(&Form, MainKey, true);
    EXPECT_EQ(ValueOf(StoredValues("TMainFormWindow"), "NormPos"), "11,22,344,266");

    TMainFormWindow Other(nullptr);
    Other.SetBounds(0, 0, 100, 100);
    Other.Show();
    fsapputils::RestoreFormPlacement(&Other, MainKey, true);
    EXPECT_EQ(RectText(Other.BoundsRect()), "11,22,344,266");
}

TEST_F(FormPlacement, DefaultNamesComeFromTheProgramAndTheFormClass) {
    // The default names use the executable's file name without its extension.
    const AnsiString Bare = std::filesystem::path(Application->ExeName()).stem().string();
    const AnsiString SavedTitle = Application->Title();
    TMainFormWindow* F = MakeForm([](TMainFormWindow&, TFormStorage& Storage) {
        Storage.SetIniFileName("");
        Storage.SetIniSection("");
    });
    TFormStorage* S = StorageOf(F);
    EXPECT_EQ(S->GetIniSection(), "TMainFormWindow");
    EXPECT_EQ(S->GetIniFileName(), "Software\\" + Bare);
    // DefCompanyName, RegUseAppTitle and the application title are global settings. The test
    // changes each one to watch the default key follow, then sets each back so that later tests
    // see the defaults.
    DefCompanyName = "Pellworth";
    EXPECT_EQ(S->GetIniFileName(), "Software\\Pellworth\\" + Bare);
    RegUseAppTitle = true;
    Application->SetTitle("Beacon Mill");
    EXPECT_EQ(S->GetIniFileName(), "Software\\Pellworth\\Beacon Mill");
    DefCompanyName = "";
    RegUseAppTitle = false;
    Application->SetTitle(SavedTitle);

    S->SetUseRegistry(false);
    // In INI mode the default name is the executable stem with ".INI". A set OnGetDefaultIniName
    // hook replaces it, and the hook is cleared again afterwards.
    EXPECT_EQ(S->GetIniFileName(), Bare + ".INI");
    OnGetDefaultIniName = [] { return AnsiString("hooked.ini"); };
    EXPECT_EQ(S->GetIniFileName(), "hooked.ini");
    OnGetDefaultIniName = nullptr;
}

} // namespace

// The form placement component on a real form: shown, closed and freed
// the way a program does it, with what it leaves in the registry read back,
// and the messages of a resize-locked or size-limited form sent through the
// form's window.






namespace {

using namespace formstore_test;
using formstore::TFormPlacement;
using formstore::TIniLink;
using formstore::fpActiveControl;
using formstore::fpPosition;
using formstore::fpState;

// Builds forms the same way as FormFixture but with a TFormPlacement named "Placement", so the
// tests can check the placement component on its own.
class FormPlacementLoaded : public FormFixture {
protected:
    // A form whose placement component is loaded as from its resource and
    // keeps the main window's registry section.
    TMainFormWindow* MakePlaced(const std::function<void(TMainFormWindow&, TFormPlacement&)>& Setup = {}) {
        auto Form = std::make_unique<TMainFormWindow>(nullptr);
        Form->SetBounds(100, 120, 640, 480);
        auto* P = new TFormPlacement(Form.get());
        P->SetName("Placement");
        P->Loading();
        P->SetIniFileName(MainKey);
        P->SetIniSection(MainSection);
        P->SetUseRegistry(true);
        if (Setup) Setup(*Form, *P);
        P->Loaded();
        Forms.push_back(std::move(Form));
        return Forms.back().get();
    }
    static TFormPlacement* PlacementOf(TCustomForm* Form) {
        return dynamic_cast<TFormPlacement*>(Form->FindComponent("Placement"));
    }
    // Erasing the form's owning pointer destroys it, running any save made at destruction while
    // the other forms live on. A pointer not in Forms is ignored.
    void Free(TMainFormWindow* Form) {
        for (auto It = Forms.begin(); It != Forms.end(); ++It)
            if (It->get() == Form) {
                Forms.erase(It);
                return;
            }
    }
    static AnsiString Stored(const AnsiString& Name) {
        for (const auto& [N, V] : StoredValues())
            if (N == Name) return V;
        return "<none>";
    }
    // Names of the main section in the order they were written, so a test can check what comes
    // first or last.
    static std::vector<AnsiString> StoredNames() {
        std::vector<AnsiString> Names;
        for (const auto& Value : StoredValues()) Names.push_back(Value.first);
        return Names;
    }
};

TEST_F(FormPlacementLoaded, DefaultsDependOnTheOwner) {
    TForm Form(nullptr);
    TFormPlacement OnForm(&Form);
    EXPECT_TRUE(OnForm.Active());
    EXPECT_EQ(OnForm.Options(), (formstore::TPlacementOptions{fpState, fpPosition}));
    EXPECT_FALSE(OnForm.UseRegistry());
    EXPECT_EQ(OnForm.RegistryRoot(), formstore::prCurrentUser);
    EXPECT_EQ(OnForm.Version(), 0);
    EXPECT_FALSE(OnForm.PreventResize());
    EXPECT_TRUE(OnForm.MinMaxInfo()->DefaultMinMaxInfo());
    // The section defaults to the owner's class name, and the storage stays closed until something
    // needs it.
    EXPECT_EQ(OnForm.GetIniSection(), "TForm");
    EXPECT_EQ(OnForm.GetIniFile(), nullptr);
    TComponent Owner(nullptr);
    TFormPlacement OnOther(&Owner);
    EXPECT_TRUE(OnOther.Options().Empty());
}

TEST_F(FormPlacementLoaded, ShowRestoresBeforeTheFormsOwnHandler) {
    // The stored values are complete and the version matches, so the stored rectangle
    // 40,50,440,350 is applied before the form's own OnShow runs.
    Store({{"FormVersion", "0"}, {"Flags", "0"}, {"ShowCmd", "1"}, {"PixelsPerInch", "96"},
           {"MinMaxPos(1920x1080)", "-1,-1,-1,-1"},
           {"NormPos(1920x1080)", "40,50,440,350"}});
    std::vector<std::string> Calls;
    auto* Form = MakePlaced([&](TMainFormWindow& F, TFormPlacement& P) {
        F.OnShow = [&](TObject*) {
            Calls.push_back("own show " + std::to_string(F.Left()) + "," + std::to_string(F.Width()));
        };
        P.OnRestorePlacement = [&](TObject* Sender) {
            EXPECT_EQ(Sender, &P);
            // The restore event fires while the storage is still open, and its sender is the
            // component.
            EXPECT_NE(P.GetIniFile(), nullptr) << "told while the storage is open";
            Calls.push_back("restored");
        };
    });
    Form->Show();
    // The own handler sees the form already moved, at left 40 with width 440-40=400.
    EXPECT_EQ(Calls, (std::vector<std::string>{"restored", "own show 40,400"}));
    EXPECT_TRUE(Errors.empty());
}

TEST_F(FormPlacementLoaded, CloseAndDestroySaveOnceAndSayWhetherVisible) {
    struct TCase {
        const char* Name;
        bool Close;
        bool CloseAllowed;
        const char* Visible;
        int Saves;
        bool ShowAgain = false;
    };
    const TCase Cases[] = {
        {"close then free", true, true, "0", 1},
        {"free without close", false, true, "1", 1},
        {"close refused, then free", true, false, "1", 1},
        {"close, show again, free", true, true, "1", 2, true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Every case uses the main section, so the key is deleted first to clear the previous
        // case's save.
        TRegistry().DeleteKey(MainKey);
        int Saves = 0;
        bool SavedAtClose = false;
        auto* Form = MakePlaced([&](TMainFormWindow& F, TFormPlacement& P) {
            F.OnCloseQuery = [&C](TObject*, bool& CanClose) { CanClose = C.CloseAllowed; };
            P.OnSavePlacement = [&](TObject*) {
                EXPECT_NE(P.GetIniFile(), nullptr) << "told while the storage is open";
                ++Saves;
            };
        });
        Form->Show();
        if (C.Close) {
            Form->Close();
            SavedAtClose = !StoredValues().empty();
            // The close saves exactly when the close query allows it.
            EXPECT_EQ(SavedAtClose, C.CloseAllowed);
        }
        if (C.ShowAgain) Form->Show();
        Free(Form);
        EXPECT_EQ(Saves, C.Saves);
        EXPECT_EQ(Stored("Visible"), C.Visible);
        // Whichever way the save came about, FormVersion is the first name written.
        EXPECT_EQ(StoredNames().front(), "FormVersion");
    }
}

TEST_F(FormPlacementLoaded, AnOlderStoredVersionIsNotRestoredButOverwritten) {
    Store({{"FormVersion", "1"}, {"Flags", "0"}, {"ShowCmd", "1"}, {"PixelsPerInch", "96"},
           {"MinMaxPos(1920x1080)", "-1,-1,-1,-1"},
           {"NormPos(1920x1080)", "40,50,440,350"}});
    int Restores = 0;
    auto* Form = MakePlaced([&](TMainFormWindow&, TFormPlacement& P) {
        P.SetVersion(2);
        P.OnRestorePlacement = [&](TObject*) { ++Restores; };
    });
    Form->Show();
    EXPECT_EQ(Restores, 0);
    // The mismatched version means no restore event runs and the form stays at its own left of
    // 100.
    EXPECT_EQ(Form->Left(), 100);
    Form->Close();
    EXPECT_EQ(Stored("FormVersion"), "2");
    EXPECT_EQ(Stored("NormPos(1920x1080)"), "100,120,740,600");
}

TEST_F(FormPlacementLoaded, AnInactiveComponentLeavesTheFormAlone) {
    Store({{"FormVersion", "0"}, {"Flags", "0"}, {"ShowCmd", "1"}, {"PixelsPerInch", "96"},
           {"MinMaxPos(1920x1080)", "-1,-1,-1,-1"},
           {"NormPos(1920x1080)", "40,50,440,350"}});
    auto* Form = MakePlaced([](TMainFormWindow&, TFormPlacement& P) { P.SetActive(false); });
    Form->Show();
    EXPECT_EQ(Form->Left(), 100);
    Form->SetBounds(10, 20, 300, 200);
    Form->Close();
    // The close of an inactive component leaves the stored rectangle unchanged. A save by hand
    // then writes the moved form, 10,20 sized 300 x 200 as 10,20,310,220.
    EXPECT_EQ(Stored("NormPos(1920x1080)"), "40,50,440,350");
    PlacementOf(Form)->SaveFormPlacement();
    EXPECT_EQ(Stored("NormPos(1920x1080)"), "10,20,310,220");
}

TEST_F(FormPlacementLoaded, WithoutACompletedRestoreAnActiveComponentDoesNotSave) {
    // Destroying a form that was never shown saves nothing, because no restore ran.
    Free(MakePlaced()); // never shown, so never restored
    EXPECT_TRUE(StoredValues().empty());
    auto* Form = MakePlaced();
    PlacementOf(Form)->SaveFormPlacement();
    EXPECT_TRUE(StoredValues().empty());
    // Once a restore has completed by hand, the same save call writes.
    PlacementOf(Form)->RestoreFormPlacement();
    PlacementOf(Form)->SaveFormPlacement();
    EXPECT_EQ(Stored("FormVersion"), "0");
}

TEST_F(FormPlacementLoaded, TheActiveControlIsKeptWhenAsked) {
    auto Build = [this] {
        return MakePlaced([](TMainFormWindow& F, TFormPlacement& P) {
            P.SetOptions({fpState, fpPosition, fpActiveControl});
            for (const char* Name : {"First", "Second"}) {
                auto* E = new TEdit(&F);
                E->SetName(Name);
                E->SetParent(&F);
            }
        });
    };
    auto* Form = Build();
    Form->Show();
    Form->SetActiveControl(dynamic_cast<TWinControl*>(Form->FindComponent("Second")));
    Form->Close();
    EXPECT_EQ(Stored("ActiveControl"), "Second");
    // ActiveControl is written after every placement value, so it is the last name.
    EXPECT_EQ(StoredNames().back(), "ActiveControl");
    Free(Form);
    auto* Again = Build();
    Again->Show();
    EXPECT_EQ(Again->ActiveControl(), Again->FindComponent("Second"));
    Free(Again);
    // A control that cannot take the focus is not made active.
    auto* Disabled = Build();
    // A disabled control cannot take the focus, so the stored name is not made active.
    dynamic_cast<TWinControl*>(Disabled->FindComponent("Second"))->SetEnabled(false);
    Disabled->Show();
    EXPECT_NE(Disabled->ActiveControl(), Disabled->FindComponent("Second"));
}

TEST_F(FormPlacementLoaded, PlainValuesOpenAndCloseTheStorageAroundEachCall) {
    auto* Form = MakePlaced();
    auto* P = PlacementOf(Form);
    P->WriteString("Colour", "blue");
    P->WriteInteger("Count", -12);
    EXPECT_EQ(P->GetIniFile(), nullptr);
    EXPECT_EQ(P->ReadString("Colour", "none"), "blue");
    EXPECT_EQ(P->ReadInteger("Count", 0), -12);
    // An absent name gives the default.
    EXPECT_EQ(P->ReadInteger("Missing", 7), 7);
    EXPECT_EQ(P->GetIniFile(), nullptr);
    EXPECT_EQ(Stored("Count"), "-12");
}

TEST_F(FormPlacementLoaded, EraseSectionsTakesTheSectionAndItsChildren) {
    for (const char* S : {"Beacon Mill", "Beacon Mill.Grid", "Beacon Mill\\Cols", "Beacon Mills",
                          "BEACON MILL.X", "Other"})
        Store({{"X", "1"}}, S);
    auto* P = PlacementOf(MakePlaced());
    P->IniNeeded(false);
    // Erasing is skipped while the storage is held open, so it has to be released before the real
    // erase.
    P->EraseSections(); // nothing while the storage is open
    P->IniFree();
    EXPECT_FALSE(StoredValues("Beacon Mill").empty());
    P->EraseSections();
    EXPECT_EQ(P->GetIniFile(), nullptr);
    for (const char* S : {"Beacon Mill", "Beacon Mill.Grid", "Beacon Mill\\Cols"})
        EXPECT_TRUE(StoredValues(S).empty()) << S;
    // "Beacon Mills" is only a prefix and "BEACON MILL.X" differs in case, so neither counts as a
    // child.
    for (const char* S : {"Beacon Mills", "BEACON MILL.X", "Other"}) EXPECT_FALSE(StoredValues(S).empty()) << S;
}

TEST_F(FormPlacementLoaded, LinksAreToldInOrderWithTheStorageOpen) {
    auto* Form = MakePlaced();
    auto* P = PlacementOf(Form);
    std::vector<std::string> Calls;
    TIniLink A, B;
    for (auto [Link, Name] : {std::pair{&A, "A"}, std::pair{&B, "B"}}) {
        // The link pointer and name are captured by value because the loop variables change before
        // the handlers run.
        Link->OnSave = [&Calls, Link = Link, Name = std::string(Name)](TObject* Sender) {
            EXPECT_EQ(Sender, Link);
            EXPECT_NE(Link->GetIniObject(), nullptr);
            Calls.push_back(Name + " save");
        };
        Link->OnLoad = [&Calls, Name = std::string(Name)](TObject*) {
            Calls.push_back(Name + " load");
        };
        Link->SetStorage(P);
    }
    EXPECT_EQ(A.GetRootSection(), "Beacon Mill\\");
    // Attached links have no open object until a load or save opens one.
    EXPECT_EQ(A.GetIniObject(), nullptr);
    Form->Show();
    Form->Close();
    EXPECT_EQ(Calls, (std::vector<std::string>{"A load", "B load", "A save", "B save"}));
    B.SetStorage(nullptr);
    EXPECT_EQ(B.GetRootSection(), "");
    Calls.clear();
    P->SaveFormPlacement();
    // B is detached, so the save by hand tells only A.
    EXPECT_EQ(Calls, (std::vector<std::string>{"A save"}));
}

TEST_F(FormPlacementLoaded, PreventResizeLocksTheBordersAndTheMaximiseIcon) {
    struct TCase {
        const char* Name;
        TBorderIcons Icons;
        bool IconBack;
    };
    const TCase Cases[] = {
        {"with the icon", {biSystemMenu, biMinimize, biMaximize}, true},
        {"without it", {biSystemMenu, biMinimize}, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* Form = MakePlaced([&](TMainFormWindow& F, TFormPlacement&) { F.SetBorderIcons(C.Icons); });
        auto* P = PlacementOf(Form);
        Form->Show();
        P->SetPreventResize(true);
        EXPECT_FALSE(Form->BorderIcons().Contains(biMaximize));
        // The window itself holds to its size: the borders size nothing.
        EXPECT_EQ(Form->Widget()->minimumSize(), Form->Widget()->maximumSize());
        EXPECT_EQ(Form->Widget()->maximumSize(), Form->Widget()->size());
        TMinMaxInfo Info{};
        EXPECT_EQ(Form->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info)), 1);
        EXPECT_EQ(Info.ptMinTrackSize.X, 640);
        EXPECT_EQ(Info.ptMaxTrackSize.Y, 480);
        P->SetPreventResize(false);
        // Lifting the lock gives back the maximise icon only when the form had one before.
        EXPECT_EQ(Form->BorderIcons().Contains(biMaximize), C.IconBack);
        Free(Form);
    }
}

TEST_F(FormPlacementLoaded, SizingBorderHitsAreTurnedAway) {
    auto* Form = MakePlaced();
    Form->Show();
    PlacementOf(Form)->SetPreventResize(true);
    // The hit codes from 10 to 17 are sizing borders; for a locked form the placement turns them
    // into 0. Codes outside that range pass through unchanged.
    for (int Code : {1, 9, 10, 13, 17, 18}) {
        // A hook attached later answers first; the placement's answer
        // comes after it.
        formstore::TFsWindowHook Later(nullptr);
        // This hook is attached after the placement's hook, so it answers first and the
        // placement's answer overrides it.
        Later.AfterMessage = [Code](TObject*, TMessage& M, bool&) {
            if (M.Msg == WM_NCHITTEST) M.Result = Code;
        };
        Later.SetWinControl(Form);
        EXPECT_EQ(Form->Perform(WM_NCHITTEST), Code >= 10 && Code <= 17 ? 0 : Code) << Code;
    }
}

TEST_F(FormPlacementLoaded, MinMaxInfoFillsTheSizesThatAreSet) {
    auto* Form = MakePlaced();
    Form->Show();
    auto* P = PlacementOf(Form);
    TMinMaxInfo Info{};
    Info.ptMaxPosition = {7, 8};
    EXPECT_EQ(Form->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info)), 0)
        << "no hook while nothing is set";
    P->MinMaxInfo()->SetMinTrackWidth(300);
    P->MinMaxInfo()->SetMaxTrackHeight(900);
    Info = {};
    Info.ptMinTrackSize = {1, 2};
    Info.ptMaxTrackSize = {3, 4};
    // Only the two limits that are set replace the caller's values. The minimum height stays 2 and
    // the maximum width stays 3.
    EXPECT_EQ(Form->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info)), 1);
    EXPECT_EQ(Info.ptMinTrackSize.X, 300);
    EXPECT_EQ(Info.ptMinTrackSize.Y, 2);
    EXPECT_EQ(Info.ptMaxTrackSize.X, 3);
    EXPECT_EQ(Info.ptMaxTrackSize.Y, 900);
    // The minimum width also reaches the widget, so the window manager holds to it without being
    // asked through the message.
    EXPECT_EQ(Form->Widget()->minimumWidth(), 300);
    // Back to all zero: the hook goes again.
    P->MinMaxInfo()->SetMinTrackWidth(0);
    P->MinMaxInfo()->SetMaxTrackHeight(0);
    Info = {};
    EXPECT_EQ(Form->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info)), 0);
    // Assigning copies the whole record; another class is refused.
    TForm Other(nullptr);
    TFormPlacement Source(&Other);
    Source.MinMaxInfo()->SetMaxPosLeft(5);
    // SetMinMaxInfo copies the record from another component's placement, including a maximised
    // position.
    P->SetMinMaxInfo(Source.MinMaxInfo());
    EXPECT_EQ(P->MinMaxInfo()->MaxPosLeft(), 5);
    TIniLink NotInfo;
    EXPECT_THROW(P->MinMaxInfo()->Assign(&NotInfo), Exception);
    // The refused Assign throws and leaves the earlier values in place.
    EXPECT_EQ(P->MinMaxInfo()->MaxPosLeft(), 5);
}

TEST_F(FormPlacementLoaded, ARestoreErrorIsShownAndTheShowGoesOn) {
    {
        // A value of the wrong type cannot be read as text.
        TRegistry Reg;
        ASSERT_TRUE(Reg.OpenKey(MainKey + "\\" + MainSection, true));
        // An integer FormVersion cannot be read as text, so the restore fails at its first value.
        Reg.WriteInteger("FormVersion", 3);
    }
    bool OwnShow = false;
    auto* Form = MakePlaced([&](TMainFormWindow& F, TFormPlacement&) {
        F.OnShow = [&](TObject*) { OwnShow = true; };
    });
    Form->Show();
    EXPECT_TRUE(OwnShow);
    ASSERT_EQ(Errors.size(), 1u);
    // The error message names the value that failed.
    EXPECT_NE(Errors[0].find("FormVersion"), std::string::npos) << Errors[0];
    EXPECT_EQ(PlacementOf(Form)->GetIniFile(), nullptr);
    // The failed restore never completed, so the close saves nothing.
    Form->SetBounds(10, 20, 300, 200);
    Form->Close();
    EXPECT_EQ(Stored("NormPos(1920x1080)"), "<none>");
}

TEST_F(FormPlacementLoaded, RemovingTheComponentGivesTheFormItsHandlersBack) {
    int OwnShows = 0, OwnDestroys = 0;
    auto* Form = MakePlaced([&](TMainFormWindow& F, TFormPlacement&) {
        F.OnShow = [&](TObject*) { ++OwnShows; };
        F.OnDestroy = [&](TObject*) { ++OwnDestroys; };
    });
    // Deleting the placement returns both the form's OnShow and its OnDestroy, and nothing is
    // saved at destruction.
    delete PlacementOf(Form);
    Form->Show();
    EXPECT_EQ(OwnShows, 1);
    Free(Form);
    EXPECT_EQ(OwnDestroys, 1);
    EXPECT_TRUE(StoredValues().empty());
}

TEST_F(FormPlacementLoaded, TheStorageKindAndRootChooseWhereValuesGo) {
    struct TCase {
        const char* Name;
        bool Registry;
        formstore::TPlacementRegRoot Root;
        HKEY Key;
    };
    const TCase Cases[] = {
        {"current user", true, formstore::prCurrentUser, HKEY_CURRENT_USER},
        {"local machine", true, formstore::prLocalMachine, HKEY_LOCAL_MACHINE},
        {"ini file", false, formstore::prCurrentUser, HKEY_CURRENT_USER},
    };
    const AnsiString IniName = File("place.ini");
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* Form = MakePlaced([&](TMainFormWindow&, TFormPlacement& P) {
            P.SetUseRegistry(C.Registry);
            P.SetRegistryRoot(C.Root);
            // The root matters only for the registry; the INI case writes to the scratch file
            // instead.
            if (!C.Registry) P.SetIniFileName(IniName);
        });
        Form->Show();
        Form->Close();
        if (C.Registry) {
            TRegistry Reg(KEY_READ);
            Reg.SetRootKey(C.Key);
            ASSERT_TRUE(Reg.OpenKey(MainKey + "\\" + MainSection, false));
            EXPECT_EQ(Reg.ReadString("NormPos(1920x1080)"), "100,120,740,600");
            // The placement's maximised position is that of a sizeable border.
            const AnsiString MinMax = Reg.ReadString("MinMaxPos(1920x1080)");
            // Only the end of MinMaxPos is compared, because the maximised point for a sizeable
            // border is the negated frame metrics that FrameMaxPos gives.
            EXPECT_EQ(MinMax.substr(MinMax.size() - FrameMaxPos().size()), FrameMaxPos()) << MinMax;
            Reg.CloseKey();
            // The machine-root key is removed so that the next case starts with nothing under
            // either root.
            Reg.DeleteKey(MainKey);
        } else {
            TIniFile Ini(IniName);
            EXPECT_EQ(Ini.ReadString(MainSection, "NormPos(1920x1080)", ""), "100,120,740,600");
            EXPECT_EQ(Ini.ReadString(MainSection, "FormVersion", ""), "0");
        }
        // None of the three cases may write under the current user's main section.
        EXPECT_TRUE(StoredValues().empty()) << "nothing left under the current user";
        Free(Form);
    }
}

TEST_F(FormPlacementLoaded, EmptyNamesFallBackToTheDefaults) {
    auto* P = PlacementOf(MakePlaced([](TMainFormWindow&, TFormPlacement& P) {
        P.SetIniFileName("");
        P.SetIniSection("");
    }));
    // The defaults depend on the storage kind: a registry key while UseRegistry is set, and an INI
    // file name ending in ".INI" when it is not.
    EXPECT_EQ(P->GetIniFileName(), formstore::GetDefaultIniRegKey());
    EXPECT_EQ(P->GetIniSection(), "TMainFormWindow");
    P->SetUseRegistry(false);
    EXPECT_EQ(P->GetIniFileName(), formstore::GetDefaultIniName());
    EXPECT_NE(P->GetIniFileName().find(".INI"), std::string::npos) << P->GetIniFileName();
    // A value written under the defaults lands in that file and section.
    P->WriteString("Colour", "red");
    // The default INI name is opened directly, to show that the write really landed there under
    // the class-name section.
    TIniFile Ini(formstore::GetDefaultIniName());
    EXPECT_EQ(Ini.ReadString("TMainFormWindow", "Colour", ""), "red");
}

TEST_F(FormPlacementLoaded, LimitsReadWithTheFormTakeHoldOnceLoaded) {
    // The limits are set during loading. They must already be answered through the form's messages
    // once the form is shown.
    auto* Limited = MakePlaced([](TMainFormWindow&, TFormPlacement& P) {
        P.MinMaxInfo()->SetMinTrackWidth(300);
    });
    auto* Locked = MakePlaced([](TMainFormWindow&, TFormPlacement& P) { P.SetPreventResize(true); });
    Limited->Show();
    Locked->Show();
    TMinMaxInfo Info{};
    EXPECT_EQ(Limited->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info)), 1);
    EXPECT_EQ(Info.ptMinTrackSize.X, 300);
    Info = {};
    EXPECT_EQ(Locked->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info)), 1);
    EXPECT_EQ(Info.ptMaxTrackSize.X, 640);
    EXPECT_FALSE(Locked->BorderIcons().Contains(biMaximize));
    PlacementOf(Locked)->SetPreventResize(false);
    EXPECT_TRUE(Locked->BorderIcons().Contains(biMaximize));
}

TEST_F(FormPlacementLoaded, LinksOutliveTheirPlacement) {
    TIniLink Link;
    int Saves = 0;
    Link.OnSave = [&](TObject*) { ++Saves; };
    {
        TForm Form(nullptr);
        // The placement is owned by the form, so the end of this block frees both. The link must
        // then be detached without ever being told to save.
        auto* P = new TFormPlacement(&Form);
        Link.SetStorage(P);
        EXPECT_EQ(Link.Storage(), P);
    }
    EXPECT_EQ(Link.Storage(), nullptr);
    EXPECT_EQ(Link.GetIniObject(), nullptr);
    EXPECT_EQ(Link.GetRootSection(), "");
    EXPECT_EQ(Saves, 0);
}

TEST_F(FormPlacementLoaded, OptionsChooseWhatARestoreApplies) {
    struct TCase {
        const char* Name;
        formstore::TPlacementOptions Options;
        int Left;
        TWindowState State;
    };
    const TCase Cases[] = {
        {"state and position", {fpState, fpPosition}, 40, wsMaximized},
        {"position only", {fpPosition}, 40, wsNormal},
        {"state only", {fpState}, 100, wsMaximized},
        {"neither", {}, 100, wsNormal},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A complete matching section with ShowCmd 3 and a 40,50 rectangle is stored. Each option
        // is then checked on its own.
        Store({{"FormVersion", "0"}, {"Flags", "0"}, {"ShowCmd", "3"}, {"PixelsPerInch", "96"},
               {"MinMaxPos(1920x1080)", "-1,-1,-1,-1"},
               {"NormPos(1920x1080)", "40,50,440,350"}});
        auto* Form = MakePlaced([&](TMainFormWindow&, TFormPlacement& P) { P.SetOptions(C.Options); });
        Form->Show();
        EXPECT_EQ(Form->WindowState(), C.State);
        // The state is set back to normal so that Left shows the normal rectangle: 40 when the
        // position was taken, the form's own 100 when it was not.
        Form->SetWindowState(wsNormal);
        EXPECT_EQ(Form->Left(), C.Left);
        Free(Form);
        // The key is deleted so that the next case reads its own freshly stored section.
        TRegistry().DeleteKey(MainKey);
    }
}

TEST_F(FormPlacementLoaded, PreventResizeNeedsAFormAsOwner) {
    TComponent Owner(nullptr);
    TFormPlacement P(&Owner);
    // Without a form as owner, PreventResize stays false even after it is set.
    P.SetPreventResize(true);
    EXPECT_FALSE(P.PreventResize());
}

TEST_F(FormPlacementLoaded, ARestoreKeepsAHiddenWindowHidden) {
    Store({{"FormVersion", "0"}, {"Flags", "0"}, {"ShowCmd", "1"}, {"PixelsPerInch", "96"},
           {"MinMaxPos(1920x1080)", "-1,-1,-1,-1"},
           {"NormPos(1920x1080)", "40,50,440,350"}});
    auto* Form = MakePlaced();
    // The window handle is created before the restore, so the test also covers a hidden form that
    // already has a window.
    Form->HandleNeeded();
    PlacementOf(Form)->RestoreFormPlacement();
    EXPECT_FALSE(Form->Visible());
    EXPECT_FALSE(IsWindowVisible(Form));
    EXPECT_EQ(Form->Left(), 40);
}

TEST_F(FormPlacementLoaded, ReadingUnderAnotherRootCreatesNothingThere) {
    auto* Form = MakePlaced([](TMainFormWindow&, TFormPlacement& P) {
        P.SetRegistryRoot(formstore::prLocalMachine);
    });
    auto* P = PlacementOf(Form);
    // A read under the machine root falls back to the default without creating the main key there.
    // The later Show does not create it either.
    EXPECT_EQ(P->ReadString("Colour", "none"), "none");
    Form->Show();
    TRegistry Reg(KEY_READ);
    Reg.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(Reg.KeyExists(MainKey));
    // Writing is what creates the key under the machine root, and the value then reads back.
    P->WriteString("Colour", "green");
    EXPECT_TRUE(Reg.KeyExists(MainKey));
    EXPECT_EQ(P->ReadString("Colour", "none"), "green");
}

} // namespace
