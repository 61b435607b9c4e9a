// Published property storage: the value names and texts of every kind, the
// stored-item lines kept in step with the form, values that don't fit left
// alone, and a form storage that keeps a memo's lines, a check box's state
// and an edit's font in the registry and in an INI file.
#include "FormFixture.h"

#include "formstore/PropsStorage.h"

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/classes/fuzz/StreamFixture.h"
#include "platform/gui/StdCtrls.h"
#include "platform/registry/IniFiles.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <limits>
#include <map>
#include "platform/classes/Collection.h"
#include "platform/classes/Publish.h"
#include <cstdint>

using namespace formstore;
using namespace formstore_test;
using namespace stream_fixture;

namespace {

// A storage in memory: sections of values in the order written.
struct TMemoryStore {
    // Section name to its (item, value) pairs, kept in the order each item was first written so
    // whole sections compare equal to a TValues. Erased lists every section name passed to the
    // erase handler, in call order, repeats included.
    std::map<AnsiString, TValues> Sections;
    std::vector<AnsiString> Erased;

    // Points the storage's three handlers at this store. The lambdas capture this, so the store
    // must outlive every use of the storage; in the fixture Mem outlives the local storage that
    // Run makes.
    void Attach(TPropsStorage& S) {
        // A second write of the same item replaces its text in place, so the item keeps the
        // position of its first write and a section never holds two pairs with one name.
        S.OnWriteString = [this](const AnsiString& Sec, const AnsiString& Item,
                                 const AnsiString& V) {
            for (auto& Pair : Sections[Sec])
                if (Pair.first == Item) {
                    Pair.second = V;
                    return;
                }
            Sections[Sec].emplace_back(Item, V);
        };
        // Gives the stored text, or the caller's default D when the item is absent. Indexing with
        // [] adds an empty section under an unknown name; Value below uses find and adds nothing.
        S.OnReadString = [this](const AnsiString& Sec, const AnsiString& Item,
                                const AnsiString& D) {
            for (const auto& Pair : Sections[Sec])
                if (Pair.first == Item) return Pair.second;
            return D;
        };
        // The name is recorded even when no such section exists, and then the section and all its
        // items are dropped together.
        S.OnEraseSection = [this](const AnsiString& Sec) {
            Erased.push_back(Sec);
            Sections.erase(Sec);
        };
    }
    AnsiString Value(const AnsiString& Sec, const AnsiString& Item) const {
        auto It = Sections.find(Sec);
        if (It == Sections.end()) return "<none>";
        for (const auto& Pair : It->second)
            if (Pair.first == Item) return Pair.second;
        return "<none>";
    }
};

// Swaps the global decimal separator for one scope. The Saved initializer runs before the
// constructor body, so the old separator is captured before it is replaced, and the destructor
// puts it back on any scope exit. For example, the inner block that starts with TDecimalSeparator
// Comma(',') restores the separator before Dot('.') is set.
struct TDecimalSeparator {
    char Saved = FormatSettings().DecimalSeparator;
    explicit TDecimalSeparator(char C) { FormatSettings().DecimalSeparator = C; }
    ~TDecimalSeparator() { FormatSettings().DecimalSeparator = Saved; }
};

class PropsStorage : public FormFixture {
protected:
    // Form1 with Memo1, CheckBox1, Edit1 and Box1; Form2 with Target.
    void SetUp() override {
        // The base fixture is set up before any form or component is made.
        FormFixture::SetUp();
        RegisterStreamFixture();
        // The forms have no owner, so the unique_ptrs hold them. Each component is created with a
        // form as its owner and is kept here only as a raw pointer, which the fixture never
        // deletes itself.
        Form1 = std::make_unique<TForm>(nullptr);
        Form1->SetName("Form1");
        Memo = new TMemo(Form1.get());
        Memo->SetName("Memo1");
        Memo->SetParent(Form1.get());
        Check = new TCheckBox(Form1.get());
        Check->SetName("CheckBox1");
        Check->SetParent(Form1.get());
        Edit = new TEdit(Form1.get());
        Edit->SetName("Edit1");
        Edit->SetParent(Form1.get());
        Box = new TBox(Form1.get());
        Box->SetName("Box1");
        // Target sits on a second form, so a link from Box1 to it crosses forms and is stored as
        // "Form2.Target".
        Form2 = std::make_unique<TForm>(nullptr);
        Form2->SetName("Form2");
        Target = new TBox(Form2.get());
        Target->SetName("Target");
    }
    void TearDown() override {
        // Both forms go before the base fixture is torn down. The raw component pointers must not
        // be used after this.
        Form1.reset();
        Form2.reset();
        FormFixture::TearDown();
    }

    // Writes the properties named by Lines from Form1 into Mem.
    void Store(const std::vector<AnsiString>& Lines) {
        Run(Lines, &TPropsStorage::StoreObjectsProps);
    }
    // Reads the properties named by Lines from Mem back into Form1.
    void Load(const std::vector<AnsiString>& Lines) {
        Run(Lines, &TPropsStorage::LoadObjectsProps);
    }
    // UpdateStoredList(..., true) first drops lines that do not parse or that name a component
    // Form1 lacks, and it attaches each kept component as the line's object. A fresh TPropsStorage
    // is made on every call, so the only state shared between a Store and a later Load is what
    // sits in Mem.
    void Run(const std::vector<AnsiString>& Lines,
             void (TPropsStorage::*Action)(TComponent*, TStrings*)) {
        TStringList List;
        for (const AnsiString& L : Lines)
            List.Add(L);
        UpdateStoredList(Form1.get(), &List, true);
        TPropsStorage S;
        // Plain values go straight into this section. Lists and collections go into a subsection
        // named "Beacon Mill.<Comp>_<Prop>".
        S.SetSection("Beacon Mill");
        Mem.Attach(S);
        (S.*Action)(Form1.get(), &List);
    }

    std::unique_ptr<TForm> Form1, Form2;
    TMemo* Memo = nullptr;
    TCheckBox* Check = nullptr;
    TEdit* Edit = nullptr;
    TBox* Box = nullptr;
    TBox* Target = nullptr;
    TMemoryStore Mem;
};

TEST_F(PropsStorage, ValueNamesAndTextsOfEveryKind) {
    // The comma is in force while writing, yet Ratio is expected as "2.5", so stored numbers do
    // not follow the decimal separator.
    TDecimalSeparator Comma(',');
    Memo->Lines()->Add("first line");
    Memo->Lines()->Add("  indented");
    Check->SetState(cbChecked);
    Edit->Font()->SetStyle(TFontStyles{fsBold, fsUnderline});
    Box->SetShades(TShades{shNone, shDark});
    Box->SetRatio(2.5);
    Box->SetLetter('q');
    // This value is below the 32-bit range, so it only comes back whole if the 64-bit width of
    // Wide is kept: "-5000000000".
    Box->SetWide(-5000000000LL);
    Box->SetCaption("  padded  ");
    Box->SetExtra(Variant(7));
    Box->SetLink(Target);
    static_cast<TEntry*>(Box->Entries()->Add())->SetCaption("one");
    static_cast<TEntry*>(Box->Entries()->Add())->SetWeight(4);

    // "Box1.Sample" is a nested object: each of its own properties becomes one value, prefixed
    // Box1_Sample (Face, Size, Style). "Box1.Missing" names no property, and nothing is written
    // for it.
    Store({"Memo1.Lines", "CheckBox1.State", "Edit1.Font", "Box1.Shades", "Box1.Ratio",
           "Box1.Letter", "Box1.Wide", "Box1.Caption", "Box1.Extra", "Box1.Link", "Box1.Entries",
           "Box1.Sample", "Box1.Missing"});

    const AnsiString S = "Beacon Mill";
    // A string list fills its own subsection with Count and then Item0, Item1 and so on. The
    // leading blanks of "  indented" survive there, while the Caption text below is stored
    // trimmed.
    EXPECT_EQ(Mem.Sections[S + ".Memo1_Lines"],
              (TValues{{"Count", "2"}, {"Item0", "first line"}, {"Item1", "  indented"}}));
    // The Font expands into four values: FontName, FontHeight, FontPitch and FontStyle. A set is
    // written as bracketed names joined by commas with no spaces, an enum as its name, a Variant
    // as its text, and a component link as owner name dot component name.
    const std::pair<AnsiString, AnsiString> Expected[] = {
        {"CheckBox1_State", "cbChecked"},
        {"Edit1_FontName", Edit->Font()->Name()},
        {"Edit1_FontHeight", IntToStr(Edit->Font()->Height())},
        {"Edit1_FontPitch", "fpDefault"},
        {"Edit1_FontStyle", "[fsBold,fsUnderline]"},
        {"Box1_Shades", "[shNone,shDark]"},
        {"Box1_Ratio", "2.5"},
        {"Box1_Letter", "q"},
        {"Box1_Wide", "-5000000000"},
        {"Box1_Caption", "padded"},
        {"Box1_Extra", "7"},
        {"Box1_Link", "Form2.Target"},
        {"Box1_Entries.Count", "2"},
        {"Box1_SampleFace", "Sans"},
        {"Box1_SampleSize", "8"},
        {"Box1_SampleStyle", "[]"},
    };
    for (const auto& [Name, Text] : Expected)
        EXPECT_EQ(Mem.Value(S, Name), Text) << Name;
    // The collection's Count sits in the main section as "Box1_Entries.Count". Each item's
    // properties go in the subsection as Item<i>_<Prop>.
    EXPECT_EQ(Mem.Value(S + ".Box1_Entries", "Item0_Caption"), "one");
    EXPECT_EQ(Mem.Value(S + ".Box1_Entries", "Item1_Weight"), "4");
    // An unknown property leaves no trace at all, not even an empty value.
    EXPECT_EQ(Mem.Value(S, "Box1_Missing"), "<none>");
}

TEST_F(PropsStorage, EverythingReadsBackUnderAnotherDecimalSeparator) {
    {
        TDecimalSeparator Comma(',');
        Memo->Lines()->Add("kept");
        Check->SetState(cbGrayed);
        Edit->Font()->SetName("DejaVu Serif");
        Edit->Font()->SetStyle(TFontStyles{fsItalic});
        Box->SetRatio(-0.125);
        Box->SetShades(TShades{shLight, shDeep});
        Box->SetLink(Target);
        static_cast<TEntry*>(Box->Entries()->Add())->SetShade(shDark);
        Store({"Memo1.Lines", "CheckBox1.State", "Edit1.Font", "Box1.Ratio", "Box1.Shades",
               "Box1.Link", "Box1.Entries"});
    }
    // Every stored property is reset to something else, so the checks that follow can only pass if
    // Load really writes the values back.
    Memo->Lines()->Clear();
    Check->SetState(cbUnchecked);
    Edit->Font()->SetName("Liberation Sans");
    Edit->Font()->SetStyle(TFontStyles{});
    Box->SetRatio(0);
    Box->SetShades(TShades{});
    // The placeholder has no owner and is not on any form, so the loaded link can only be Target
    // if Load looks the stored name up among the forms. It lives on the stack until the test ends.
    TBox Placeholder(nullptr);
    Box->SetLink(&Placeholder);
    // The collection is emptied, so Load has to create the single stored entry before it can set
    // that entry's Shade.
    Box->Entries()->Clear();

    // Reading happens under a decimal point, the opposite of the separator used for writing.
    TDecimalSeparator Dot('.');
    Load({"Memo1.Lines", "CheckBox1.State", "Edit1.Font", "Box1.Ratio", "Box1.Shades", "Box1.Link",
          "Box1.Entries"});
    EXPECT_EQ(Memo->Lines()->Count(), 1);
    EXPECT_EQ(Memo->Lines()->Strings(0), "kept");
    EXPECT_EQ(Check->State(), cbGrayed);
    EXPECT_EQ(Edit->Font()->Name(), "DejaVu Serif");
    EXPECT_EQ(Edit->Font()->Style(), TFontStyles{fsItalic});
    EXPECT_EQ(Box->Ratio(), -0.125);
    EXPECT_EQ(Box->Shades(), (TShades{shLight, shDeep}));
    EXPECT_EQ(Box->Link(), Target); // found among the open forms
    ASSERT_EQ(Box->Entries()->Count(), 1);
    EXPECT_EQ(static_cast<TEntry*>(Box->Entries()->Items(0))->Shade(), shDark);
}

TEST_F(PropsStorage, ValuesThatDoNotFitLeaveTheirProperty) {
    Memo->Lines()->Add("current");
    Box->SetShade(shLight);
    Box->SetRatio(1.5);
    Box->SetLeft(9);
    Box->SetLink(Target);
    const AnsiString S = "Beacon Mill";
    // The texts are put straight into Mem, bypassing Store, so each one can be malformed in its
    // own way for its kind.
    Mem.Sections[S] = {{"Box1_Shade", "shPurple"},
                       {"Box1_Ratio", "1,5x"},
                       {"Box1_Shades", "[shLight, shPink, shDeep]"},
                       {"Box1_Left", "nine"},
                       {"Box1_Link", "(NULL)"}};
    // A Count of 0 is obeyed even though Item0 exists. With no lines to read, the memo keeps its
    // current line instead of being emptied.
    Mem.Sections[S + ".Memo1_Lines"] = {{"Count", "0"}, {"Item0", "ignored"}};
    Load({"Box1.Shade", "Box1.Ratio", "Box1.Shades", "Box1.Left", "Box1.Link", "Memo1.Lines"});
    // An enum name the type does not know leaves the property unchanged. A ratio text that does
    // not parse as a number leaves the property unchanged too.
    EXPECT_EQ(Box->Shade(), shLight);
    EXPECT_EQ(Box->Ratio(), 1.5);
    EXPECT_EQ(Box->Shades(), (TShades{shLight, shDeep})); // unknown words skipped
    EXPECT_EQ(Box->Left(), 0);                            // a malformed integer reads as 0
    EXPECT_EQ(Box->Link(), nullptr);                      // "(null)" clears
    EXPECT_EQ(Memo->Lines()->Strings(0), "current");      // no stored lines: kept

    // A name that is not there empties the reference; an empty text keeps it.
    Box->SetLink(Target);
    // An owner that exists paired with a component name that does not exist clears the link.
    Mem.Sections[S] = {{"Box1_Link", "Form2.Nobody"}};
    Load({"Box1.Link"});
    EXPECT_EQ(Box->Link(), nullptr);
    Box->SetLink(Target);
    // A text of one blank counts as empty here, and the link is left as it was.
    Mem.Sections[S] = {{"Box1_Link", " "}};
    Load({"Box1.Link"});
    EXPECT_EQ(Box->Link(), Target);
}

TEST_F(PropsStorage, AReferenceToADataModulesComponentComesBackFromItsDataModule) {
    // The application makes its data modules as it makes its forms.
    std::unique_ptr<TComponent> Module(new TComponent(Application));
    // The module is owned by Application, so a component on it can be found by its module's name,
    // as the name of a form would be.
    Module->SetName("ShopDmod");
    auto* Source = new TBox(Module.get());
    Source->SetName("Source");
    // Builds a main-form window whose storage keeps Holder.Link. When Link is null, Holder points
    // at itself, so the second form's check can only see Source if the link was loaded from
    // storage.
    const auto FormLinking = [&](TBox* Link) {
        TBox* Holder = nullptr;
        TMainFormWindow* Form = MakeForm([&](TMainFormWindow& F, TFormStorage& Storage) {
            Holder = new TBox(&F);
            Holder->SetName("Holder");
            Holder->SetLink(Link ? Link : Holder);
            Storage.StoredProps()->Add("Holder.Link");
        });
        return std::pair{Form, Holder};
    };

    auto [First, FirstHolder] = FormLinking(Source);
    First->Show(); // nothing stored yet: the reference stays
    EXPECT_EQ(FirstHolder->Link(), Source);
    First->Close();
    // After Close, the link is stored as the data module's name dot the component name.
    EXPECT_EQ(ValueOf(StoredValues(), "Holder_Link"), "ShopDmod.Source");

    auto [Second, SecondHolder] = FormLinking(nullptr);
    Second->Show();
    // The second form starts with Holder linked to itself. Showing it loads "ShopDmod.Source", and
    // that name resolves through the data module.
    EXPECT_EQ(SecondHolder->Link(), Source);
}

TEST_F(PropsStorage, AStoredItemCountPastTheStoredItemsReadsTheItemsThereAre) {
    // A storage that cannot list its values: the items are looked up one by one.
    const AnsiString S = "Beacon Mill";
    // Each row gives a stored count, the item values stored with it, and the captions expected
    // afterwards. A count of up to 1000000 reads items only up to the last index that has a stored
    // value: two items under a count of 1000000 or 3 give "a|b". When nothing is stored, the entry
    // is kept. 1000001 is taken for damage and nothing is read. A count of 0 empties the
    // collection.
    const struct {
        const char* Count;
        TValues Items;
        const char* Captions; // of the entries after loading
    } Cases[] = {
        {"1000000", {}, "kept"},
        {"1000000", {{"Item0_Caption", "a"}, {"Item1_Caption", "b"}}, "a|b"},
        {"3", {{"Item0_Caption", "a"}, {"Item1_Caption", "b"}}, "a|b"},
        {"2", {{"Item0_Caption", "a"}, {"Item1_Weight", "4"}}, "a|"},
        {"1000001", {{"Item0_Caption", "a"}, {"Item1_Caption", "b"}}, "kept"},
        {"0", {}, ""},
    };
    for (const auto& c : Cases) {
        // Every case starts from one entry captioned "kept". A case that reads nothing leaves
        // exactly that caption.
        Box->Entries()->Clear();
        static_cast<TEntry*>(Box->Entries()->Add())->SetCaption("kept");
        // Mem is cleared so sections from the previous case, including any empty ones a read
        // created, cannot answer this case.
        Mem.Sections.clear();
        Mem.Sections[S] = {{"Box1_Entries.Count", c.Count}};
        Mem.Sections[S + ".Box1_Entries"] = c.Items;
        Load({"Box1.Entries"});
        AnsiString Captions;
        for (int I = 0; I < Box->Entries()->Count(); ++I)
            Captions += (I ? "|" : "") + static_cast<TEntry*>(Box->Entries()->Items(I))->Caption();
        EXPECT_EQ(Captions, c.Captions) << c.Count;
    }
}

TEST_F(PropsStorage, StoredItemsFollowTheForm) {
    // ParseStoredItem trims the blanks around each part and splits at the first dot only, so
    // "Font.Name" stays one property path. A line with an empty part, or with no dot at all, fails
    // to parse.
    const struct {
        const char* Line;
        bool Parses;
        const char* Comp;
        const char* Prop;
    } Cases[] = {
        {"Memo1.Lines", true, "Memo1", "Lines"},
        {" Edit1 . Font.Name ", true, "Edit1", "Font.Name"},
        {"Memo1.", false, "", ""},
        {".Lines", false, "", ""},
        {"NoDot", false, "", ""},
    };
    for (const auto& C : Cases) {
        AnsiString Comp, Prop;
        EXPECT_EQ(ParseStoredItem(C.Line, Comp, Prop), C.Parses) << C.Line;
        if (C.Parses) {
            EXPECT_EQ(Comp, C.Comp);
            EXPECT_EQ(Prop, C.Prop);
        }
    }
    EXPECT_EQ(CreateStoredItem("Memo1", "Lines"), "Memo1.Lines");
    // An empty component name gives an empty line, not ".Lines".
    EXPECT_EQ(CreateStoredItem("", "Lines"), "");

    TStringList List;
    for (const char* L : {"Memo1.Lines", "Gone1.Caption", "garbage", "Edit1.Text"})
        List.Add(L);
    // "Gone1.Caption" names no component on Form1 and "garbage" does not parse, so both are
    // dropped. The two lines that remain carry their components as objects, in their original
    // order.
    UpdateStoredList(Form1.get(), &List, true);
    ASSERT_EQ(List.Count(), 2);
    EXPECT_EQ(List.Objects(0), Memo);
    EXPECT_EQ(List.Objects(1), Edit);
    // Memo is renamed after its line was tied to it, and the Edit line loses its object, so the
    // rebuild below has to go by objects and not by the old text.
    Memo->SetName("Notes");
    List.PutObject(1, nullptr);
    // CreateInfoList rewrites each line from its object's current name, giving "Notes.Lines", and
    // drops the line whose object is null. It also returns one entry per component, whose object
    // is a TPropInfoList. The result is released through FreeInfoLists and not with delete.
    std::unique_ptr<TStringList, void (*)(TStringList*)> Info(
        CreateInfoList(Form1.get(), &List), [](TStringList* L) { FreeInfoLists(L); });
    ASSERT_EQ(List.Count(), 1);
    EXPECT_EQ(List.Strings(0), "Notes.Lines");
    ASSERT_TRUE(Info);
    ASSERT_EQ(Info->Count(), 1);
    EXPECT_EQ(Info->Strings(0), "Notes");
    // Find matches names without regard to case: "lines" finds the Lines property.
    EXPECT_NE(static_cast<TPropInfoList*>(Info->Objects(0))->Find("lines"), nullptr);
}

TEST(PropInfoList, ContainsFindsAndIntersects) {
    RegisterStreamFixture();
    TBox Box(nullptr);
    TSample Sample;
    TPropInfoList BoxProps(&Box), SampleProps(&Sample);
    // One entry is made for each published property of TBox, 15 in all.
    EXPECT_EQ(BoxProps.Count(), 15);
    // The lookup ignores case, and the entry keeps the name as declared.
    EXPECT_EQ(BoxProps.Find("CAPTION")->Name, "Caption");
    EXPECT_EQ(BoxProps.Find("Nothing"), nullptr);
    TEntry* Entry = nullptr;
    TOwnedCollection Entries(nullptr, CollectionItemClass<TEntry>());
    Entry = static_cast<TEntry*>(Entries.Add());
    TPropInfoList EntryProps(Entry);
    // Shade is in both with the same type; Caption has the same type too.
    BoxProps.Intersect(&EntryProps);
    std::vector<AnsiString> Names;
    for (int I = 0; I < BoxProps.Count(); ++I)
        Names.push_back(BoxProps.Items(I)->Name);
    EXPECT_EQ(Names, (std::vector<AnsiString>{"Shade", "Caption"}));
    // Deleting an entry shifts the rest down by one. An index past the end throws EListError
    // instead of being ignored.
    BoxProps.Delete(0);
    EXPECT_EQ(BoxProps.Count(), 1);
    EXPECT_THROW(BoxProps.Delete(5), EListError);
    // Contains works from the property entry that it is given. TSample has no Shade, so the Shade
    // entry taken from the collection item is not found.
    EXPECT_FALSE(SampleProps.Contains(EntryProps.Find("Shade")));
}

// ---- the form storage ---------------------------------------------------------------

class StoredProps : public FormFixture {
protected:
    // A form like the main window's with a memo, a check box and an edit,
    // whose storage keeps their Lines, State and Font (and a line naming a
    // component that is gone).
    TMainFormWindow* MakeEditorForm(bool UseIni) {
        // Builds the form through the fixture's MakeForm. Memo1 starts with the single line
        // "default", so a load that reads nothing leaves that line for the checks to see.
        return MakeForm([this, UseIni](TMainFormWindow& Form, TFormStorage& S) {
            auto* Memo = new TMemo(&Form);
            Memo->SetName("Memo1");
            Memo->SetParent(&Form);
            Memo->Lines()->Add("default");
            auto* Check = new TCheckBox(&Form);
            Check->SetName("CheckBox1");
            Check->SetParent(&Form);
            auto* Edit = new TEdit(&Form);
            Edit->SetName("Edit1");
            Edit->SetParent(&Form);
            // Gone1 never exists on this form, so its line is expected to be gone before the form
            // is shown.
            for (const char* Line :
                 {"Memo1.Lines", "CheckBox1.State", "Edit1.Font", "Gone1.Caption"})
                S.StoredProps()->Add(Line);
            // In INI mode the registry is switched off and the storage writes to editor.ini.
            if (UseIni) {
                S.SetUseRegistry(false);
                S.SetIniFileName(File("editor.ini"));
            }
        });
    }
    // dynamic_cast yields null when the named component is missing or is of another class.
    static TMemo* MemoOf(TCustomForm* F) { return dynamic_cast<TMemo*>(F->FindComponent("Memo1")); }
    static TCheckBox* CheckOf(TCustomForm* F) {
        return dynamic_cast<TCheckBox*>(F->FindComponent("CheckBox1"));
    }
    static TEdit* EditOf(TCustomForm* F) { return dynamic_cast<TEdit*>(F->FindComponent("Edit1")); }

    // Changes the three kept properties between Show and Close, then builds a fresh form and shows
    // it. The checks pass only if the values written on Close are read back on the next Show.
    void RoundTrip(bool UseIni) {
        TMainFormWindow* Form = MakeEditorForm(UseIni);
        EXPECT_EQ(StorageOf(Form)->StoredProps()->Count(), 3); // the stale line is dropped
        Form->Show();
        MemoOf(Form)->Lines()->Clear();
        MemoOf(Form)->Lines()->Add("alpha");
        MemoOf(Form)->Lines()->Add("beta");
        // The grayed state is allowed first, before it is set and stored.
        CheckOf(Form)->SetAllowGrayed(true);
        CheckOf(Form)->SetState(cbGrayed);
        EditOf(Form)->Font()->SetName("DejaVu Sans Mono");
        EditOf(Form)->Font()->SetStyle(TFontStyles{fsBold, fsUnderline});
        // 0x0000FF is a color with one low byte set, checked for exactly this value after it is
        // read back.
        EditOf(Form)->Font()->SetColor(0x0000FF);
        Form->Close();

        TMainFormWindow* Next = MakeEditorForm(UseIni);
        Next->Show();
        ASSERT_EQ(MemoOf(Next)->Lines()->Count(), 2);
        EXPECT_EQ(MemoOf(Next)->Lines()->Strings(1), "beta");
        EXPECT_EQ(CheckOf(Next)->State(), cbGrayed);
        EXPECT_EQ(EditOf(Next)->Font()->Name(), "DejaVu Sans Mono");
        EXPECT_EQ(EditOf(Next)->Font()->Style(), (TFontStyles{fsBold, fsUnderline}));
        EXPECT_EQ(EditOf(Next)->Font()->Color(), 0x0000FF);
        EXPECT_TRUE(Errors.empty());
    }
};

TEST_F(StoredProps, RegistryKeepsLinesStateAndFontBesideThePlacement) {
    RoundTrip(false);
    // After the round trip, the main section holds the stored properties beside the form's own
    // values. Has is true only when the named item exists and has that exact text.
    const TValues Main = StoredValues();
    auto Has = [&Main](const AnsiString& Name, const AnsiString& Value) {
        for (const auto& Pair : Main)
            if (Pair.first == Name) return Pair.second == Value;
        return false;
    };
    EXPECT_TRUE(Has("CheckBox1_State", "cbGrayed"));
    EXPECT_TRUE(Has("Edit1_FontStyle", "[fsBold,fsUnderline]"));
    EXPECT_TRUE(Has("Edit1_FontName", "DejaVu Sans Mono"));
    // The memo's lines sit in their own subsection under the main section.
    EXPECT_EQ(StoredValues(MainSection + ".Memo1_Lines"),
              (TValues{{"Count", "2"}, {"Item0", "alpha"}, {"Item1", "beta"}}));
}

TEST_F(StoredProps, IniFileKeepsLinesStateAndFont) {
    RoundTrip(true);
    // The file is opened afresh with TIniFile, so the checks read what reached the disk.
    TIniFile Ini(File("editor.ini"));
    EXPECT_EQ(Ini.ReadString(MainSection, "CheckBox1_State", ""), "cbGrayed");
    EXPECT_EQ(Ini.ReadString(MainSection + ".Memo1_Lines", "Item0", ""), "alpha");
}

TEST_F(StoredProps, AStoredLineCountPastTheStoredLinesReadsUpToTheLastStoredLine) {
    const AnsiString Lines = MainSection + ".Memo1_Lines";
    // Each case stores the memo's subsection directly. Read is what the memo shows after Show, and
    // Saved is the Count written on Close. Up to a count of 1000000, reading goes as far as the
    // last stored ItemN, and a missing item in between becomes an empty line. For example, Count 4
    // with Item0 and Item2 gives "a||c", and the memo's three lines are saved back with Count 3.
    // When no item is stored, or the count is above 1000000, the memo keeps "default".
    const struct {
        TValues Stored;
        const char* Read;  // the memo's lines after the show
        const char* Saved; // "Count" after the close
    } Cases[] = {
        {{{"Count", "1000000"}}, "default", "1"},
        {{{"Count", "1000000"}, {"Item0", "a"}}, "a", "1"},
        {{{"Count", "1000001"}, {"Item0", "a"}}, "default", "1"},
        {{{"Count", "2"}, {"Item0", "a"}}, "a", "1"},
        {{{"Count", "4"}, {"Item0", "a"}, {"Item2", "c"}}, "a||c", "3"},
        {{{"Count", "3"}, {"Item0", "a"}, {"Item2", "c"}}, "a||c", "3"},
        {{{"Count", "2"}, {"Item0", "a"}, {"Item1", "b"}}, "a|b", "2"},
    };
    for (const auto& c : Cases) {
        // The subsection is erased at the start of each case, so items left over from the previous
        // case cannot be read.
        TRegIniFile(MainKey).EraseSection(Lines);
        // This is the fixture's Store, which takes stored values and a section. It is not the
        // PropsStorage fixture's line-list Store.
        Store(c.Stored, Lines);
        TMainFormWindow* Form = MakeEditorForm(false);
        Form->Show();
        TStrings* Memo = MemoOf(Form)->Lines();
        AnsiString Read;
        for (int I = 0; I < Memo->Count(); ++I)
            Read += (I ? "|" : "") + Memo->Strings(I);
        EXPECT_EQ(Read, c.Read) << c.Stored[0].second;
        Form->Close();
        EXPECT_EQ(ValueOf(StoredValues(Lines), "Count"), c.Saved) << c.Stored[0].second;
    }
}

// A memo's lines and the values of a form storage's StoredValues (items of
// a collection), kept through another form storage in an INI file.
class StoredPropsInIniFile : public StoredProps {
protected:
    // Three stored-value texts: one mixing escaped high bytes with the characters = ; [ ], one
    // that looks like a number, and one starting with #.
    static constexpr const char* Texts[] = {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 = ; [x]", "42", "#3"};

    // With Filled, the memo holds a, b, c and d and "Kept" holds V0..V2 with
    // the three texts; otherwise the memo holds "default" and "Kept" nothing.
    TMainFormWindow* MakeKeepingForm(bool Filled) {
        // The editor form in INI mode, plus a second form storage named "Kept". The first storage
        // keeps Kept's StoredValues as a collection. AddObject ties the line to Kept directly.
        TMainFormWindow* Form = MakeEditorForm(true);
        auto* Kept = new TFormStorage(Form);
        Kept->SetName("Kept");
        StorageOf(Form)->StoredProps()->AddObject("Kept.StoredValues", Kept);
        if (Filled) {
            // SetText splits at the newlines, which gives four lines, a to d.
            MemoOf(Form)->Lines()->SetText("a\nb\nc\nd\n");
            Kept->SetStoredValue("V0", Variant(AnsiString(Texts[0])));
            Kept->SetStoredValue("V1", Variant(42));
            Kept->SetStoredValue("V2", Variant(AnsiString(Texts[2])));
        }
        return Form;
    }
    // Assumes the form has a component named "Kept" that is a TFormStorage; MakeKeepingForm makes
    // one.
    static TStoredValues* KeptOf(TCustomForm* Form) {
        return dynamic_cast<TFormStorage*>(Form->FindComponent("Kept"))->StoredValues();
    }
    static AnsiString MemoText(TCustomForm* Form) {
        AnsiString Text;
        for (int I = 0; I < MemoOf(Form)->Lines()->Count(); ++I)
            Text += (I ? "|" : "") + MemoOf(Form)->Lines()->Strings(I);
        return Text;
    }
    // Lists the kept values as Name=Value, joined by "|", so one comparison covers the names, the
    // values and the order.
    static AnsiString KeptText(TCustomForm* Form) {
        AnsiString Text;
        for (int I = 0; I < KeptOf(Form)->Count(); ++I)
            Text += (I ? "|" : "") + KeptOf(Form)->Items(I)->Name() + "=" +
                    VarToStr(KeptOf(Form)->Items(I)->Value());
        return Text;
    }
};

TEST_F(StoredPropsInIniFile, StoredValuesComeBackIntoNewItems) {
    TMainFormWindow* Form = MakeKeepingForm(true);
    Form->Show();
    Form->Close();
    // ConfigParserRead reads the file with an INI parser separate from TIniFile and returns one
    // "section|key|value" line per value. Each expected line must appear whole, ending in a
    // newline.
    const std::string Python = ConfigParserRead(File("editor.ini"));
    const std::string Values = MainSection + ".Kept_StoredValues|";
    // Each stored value becomes Item<i>_Name and Item<i>_Value in the subsection. The count goes
    // in the main section as "Kept_StoredValues.Count".
    for (const std::string Line :
         {MainSection + "|Kept_StoredValues.Count|3", Values + "Item0_Name|V0",
          Values + "Item0_Value|" + Texts[0], Values + "Item1_Value|42",
          Values + "Item2_Value|" + Texts[2]})
        EXPECT_NE(Python.find(Line + "\n"), std::string::npos) << Line << " in\n" << Python;

    TMainFormWindow* Next = MakeKeepingForm(false);
    // The new Kept starts empty, so the items seen after Show must all have been created by
    // loading.
    ASSERT_EQ(KeptOf(Next)->Count(), 0);
    Next->Show();
    EXPECT_EQ(KeptText(Next), "V0=" + AnsiString(Texts[0]) + "|V1=42|V2=" + Texts[2]);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(StoredPropsInIniFile, ACountPastTheStoredEntriesReadsUpToTheLastEntryThere) {
    TMainFormWindow* Form = MakeKeepingForm(true);
    Form->Show();
    Form->Close();
    // The last line and the last item go missing, as from a damaged file.
    const AnsiString Name = File("editor.ini");
    // Removing Item3 from the memo, and every value of item 2 from Kept, leaves counts that point
    // past what the file holds.
    TIniFile(Name).DeleteKey(MainSection + ".Memo1_Lines", "Item3");
    for (const char* Value : {"Item2_Name", "Item2_Value", "Item2_KeyString"})
        TIniFile(Name).DeleteKey(MainSection + ".Kept_StoredValues", Value);
    // The same count is written for both the memo and Kept. Under 4 or 1000000, reading stops at
    // what exists: three lines and two kept values. Under 1000001, nothing is read, so the memo
    // keeps "default" and Kept stays empty.
    const struct {
        const char* Count;
        const char* Memo;
        const char* Kept;
    } Cases[] = {
        {"4", "a|b|c", "V0=" "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 = ; [x]" "|V1=42"},
        {"1000000", "a|b|c", "V0=" "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 = ; [x]" "|V1=42"},
        // Past the bound a count is taken for damage and nothing is read.
        {"1000001", "default", ""},
    };
    for (const auto& c : Cases) {
        // A new TIniFile is opened for each write, so each change reaches the file before the form
        // reads it.
        TIniFile(Name).WriteString(MainSection + ".Memo1_Lines", "Count", c.Count);
        TIniFile(Name).WriteString(MainSection, "Kept_StoredValues.Count", c.Count);
        TMainFormWindow* Next = MakeKeepingForm(false);
        Next->Show();
        EXPECT_EQ(MemoText(Next), c.Memo) << c.Count;
        EXPECT_EQ(KeptText(Next), c.Kept) << c.Count;
    }
    // Saved again, the lines read are what the file keeps.
    TIniFile(Name).WriteString(MainSection + ".Memo1_Lines", "Count", "4");
    TIniFile(Name).WriteString(MainSection, "Kept_StoredValues.Count", "4");
    TMainFormWindow* Next = MakeKeepingForm(false);
    Next->Show();
    Next->Close();
    const std::string Python = ConfigParserRead(Name);
    const std::string Lines = MainSection + ".Memo1_Lines|";
    EXPECT_NE(Python.find(Lines + "Count|3\n" + Lines + "Item0|a\n" + Lines + "Item1|b\n" +
                          Lines + "Item2|c\n"),
              std::string::npos)
        << Python;
    EXPECT_EQ(Python.find(Lines + "Item3"), std::string::npos) << Python;
    EXPECT_NE(Python.find(MainSection + "|Kept_StoredValues.Count|2\n"), std::string::npos) << Python;
    EXPECT_EQ(TIniFile(Name).ReadString(MainSection + ".Memo1_Lines", "Count", ""), "3");
}

TEST_F(StoredProps, AnEmptiedMemoErasesItsLinesAndARenamedComponentKeepsItsLine) {
    TMainFormWindow* Form = MakeEditorForm(false);
    Form->Show();
    // Emptying the memo before Close makes the storage erase the memo's subsection instead of
    // storing Count 0.
    MemoOf(Form)->Lines()->Clear();
    Form->Close();
    EXPECT_TRUE(StoredValues(MainSection + ".Memo1_Lines").empty());
    TMainFormWindow* Next = MakeEditorForm(false);
    Next->Show();
    // With no subsection left, the next form's memo keeps its line "default".
    EXPECT_EQ(MemoOf(Next)->Lines()->Strings(0), "default");

    // Removing a component drops its line; renaming rewrites it on writing.
    TFormStorage* Storage = StorageOf(Next);
    // Deleting a component removes its line from StoredProps right away.
    delete CheckOf(Next);
    EXPECT_EQ(Storage->StoredProps()->IndexOf("CheckBox1.State"), -1);
    EditOf(Next)->SetName("Edit2");
    // In this mode the lines are kept and rewritten from their objects' current names, so the Edit
    // line becomes "Edit2.Font".
    UpdateStoredList(Next, Storage->StoredProps(), false);
    EXPECT_GE(Storage->StoredProps()->IndexOf("Edit2.Font"), 0);
}

TEST_F(StoredProps, AStoredValueOfTheSameNameIsWrittenAfterTheProperty) {
    TMainFormWindow* Form = MakeEditorForm(false);
    // The stored value has the same name as the value written for CheckBox1.State. Seen counts one
    // entry holding the stored value's text, so that text is written after the property and
    // replaces it.
    StorageOf(Form)->SetStoredValue("CheckBox1_State", Variant("from the value"));
    Form->Show();
    CheckOf(Form)->SetChecked(true);
    Form->Close();
    const TValues Main = StoredValues();
    int Seen = 0;
    for (const auto& [Name, Value] : Main)
        if (Name == "CheckBox1_State") {
            ++Seen;
            EXPECT_EQ(Value, "from the value");
        }
    EXPECT_EQ(Seen, 1);
}

TEST_F(StoredProps, AFormStreamCarriesItsStorageWithLinesRenamedAsItIsWritten) {
    TMainFormWindow* Form = MakeEditorForm(false);
    TFormStorage* Storage = StorageOf(Form);
    // Options, a stored value and a rename are all set, so the read copy below can show that each
    // one went through the stream.
    Storage->SetOptions(TPlacementOptions{fpState});
    Storage->SetStoredValue("LastRun", Variant("today"));
    EditOf(Form)->SetName("Edit2");

    TStringStream Stream;
    // Writing the form rewrites the lines from their components. StoredProps already shows the new
    // name once WriteComponentRes returns.
    WriteComponentRes(&Stream, Form);
    EXPECT_GE(Storage->StoredProps()->IndexOf("Edit2.Font"), 0);
    TStringStream Text;
    Stream.SetPosition(0);
    ObjectBinaryToText(&Stream, &Text);
    // In the text form of the stream, the rewritten line appears as a quoted string indented by
    // four spaces.
    EXPECT_NE(Text.DataString().find("    'Edit2.Font'"), AnsiString::npos) << Text.DataString();

    TMainFormWindow Copy(nullptr);
    Stream.SetPosition(0);
    // A fresh window read from the same bytes gets its own storage back. Its line for Edit2.Font
    // is tied to the copy's own Edit2, not to the first form's.
    ReadComponentRes(&Stream, &Copy);
    TFormStorage* Read = StorageOf(&Copy);
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Read->IniSection(), MainSection);
    // Nothing changed the section or the registry setting, so the copy keeps the main section and
    // stays on the registry.
    EXPECT_TRUE(Read->UseRegistry());
    EXPECT_EQ(Read->Options(), TPlacementOptions{fpState});
    EXPECT_EQ(Read->GetStoredValue("LastRun").AsString(), "today");
    const int Line = Read->StoredProps()->IndexOf("Edit2.Font");
    ASSERT_GE(Line, 0);
    EXPECT_EQ(Read->StoredProps()->Objects(Line), Copy.FindComponent("Edit2"));
}

} // namespace

// Published properties kept by a form storage: the value names and texts
// per kind of property, and what reading them back does.




using namespace formstore;
using namespace formstore_test;

namespace {

enum class TProbeMode : std::uint8_t { pmOne, pmTwo, pmThree };
using enum TProbeMode;
enum class TProbeOption : std::uint8_t { poFirst, poSecond, poThird, poFourth };
using enum TProbeOption;
using TProbeOptions = SmallSet<TProbeOption>;

// The type info is built once, on first call, and shared afterwards. Mode is stored by these
// names.
const TTypeInfo& ProbeModeType() {
    static const TTypeInfo Info = MakeEnumType("TProbeMode", {"pmOne", "pmTwo", "pmThree"});
    return Info;
}
// Enum is declared before Info, so the element type exists before the set type is built from it.
// Options is written with these names inside brackets.
const TTypeInfo& ProbeOptionsType() {
    static const TTypeInfo Enum =
        MakeEnumType("TProbeOption", {"poFirst", "poSecond", "poThird", "poFourth"});
    static const TTypeInfo Info = MakeSetType("TProbeOptions", Enum);
    return Info;
}

// An item with one published Width. Its values are stored per item as Item<i>_Width.
class TProbeItem : public TCollectionItem {
public:
    explicit TProbeItem(TCollection* Collection) : TCollectionItem(Collection) {}
    AnsiString ClassName() const override { return "TProbeItem"; }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }

private:
    int FWidth = 0;
};

class TProbeItems : public TOwnedCollection {
public:
    explicit TProbeItems(TPersistent* AOwner)
        : TOwnedCollection(AOwner, CollectionItemClass<TProbeItem>()) {}
    AnsiString ClassName() const override { return "TProbeItems"; }
    // Items(Index) comes back as a base item, so Item casts it. Every item is made from the
    // TProbeItem class passed to the base.
    TProbeItem* Item(int Index) const { return static_cast<TProbeItem*>(Items(Index)); }
};

class TProbeChild : public TPersistent {
public:
    AnsiString ClassName() const override { return "TProbeChild"; }
    int Depth() const { return FDepth; }
    void SetDepth(int Value) { FDepth = Value; }

private:
    int FDepth = 0;
};

// One public field for each kind of property that a storage handles. The published accessors
// registered below read and write these fields.
class TProbe : public TComponent {
public:
    explicit TProbe(TComponent* AOwner) : TComponent(AOwner) {}
    AnsiString ClassName() const override { return "TProbe"; }

    int Count = 0;
    std::int64_t Big = 0;
    char Letter = 'a';
    TProbeMode Mode = pmOne;
    double Ratio = 0;
    float Scale = 0;
    AnsiString Caption;
    TProbeOptions Options;
    Variant Extra;
    TComponent* Buddy = nullptr;
    // Lines, Child and Columns are owned here. Their setters copy into the existing objects and
    // never replace them.
    std::unique_ptr<TStringList> Lines = std::make_unique<TStringList>();
    std::unique_ptr<TProbeChild> Child = std::make_unique<TProbeChild>();
    std::unique_ptr<TProbeItems> Columns = std::make_unique<TProbeItems>(this);
};

// Registers TProbe's published properties. Mode and Options carry type info, so they are stored by
// name instead of by number.
const TPublished<TProbe, TComponent> ProbeClass("TProbe", [](auto& C) {
    C.Property("Count", [](const TProbe& P) { return P.Count; }, [](TProbe& P, int V) { P.Count = V; });
    C.Property("Big", [](const TProbe& P) { return P.Big; },
               [](TProbe& P, std::int64_t V) { P.Big = V; });
    C.Property("Letter", [](const TProbe& P) { return P.Letter; }, [](TProbe& P, char V) { P.Letter = V; });
    C.Property("Mode", [](const TProbe& P) { return P.Mode; },
               [](TProbe& P, TProbeMode V) { P.Mode = V; }, ProbeModeType());
    C.Property("Ratio", [](const TProbe& P) { return P.Ratio; }, [](TProbe& P, double V) { P.Ratio = V; });
    C.Property("Scale", [](const TProbe& P) { return P.Scale; }, [](TProbe& P, float V) { P.Scale = V; });
    C.Property("Caption", [](const TProbe& P) { return P.Caption; },
               [](TProbe& P, AnsiString V) { P.Caption = V; });
    C.Property("Options", [](const TProbe& P) { return P.Options; },
               [](TProbe& P, TProbeOptions V) { P.Options = V; }, ProbeOptionsType());
    C.Property("Extra", [](const TProbe& P) { return P.Extra; }, [](TProbe& P, Variant V) { P.Extra = V; });
    C.Property("Buddy", [](const TProbe& P) { return P.Buddy; },
               [](TProbe& P, TComponent* V) { P.Buddy = V; });
    // Assign copies the given list's strings into Lines.
    C.Property("Lines", [](const TProbe& P) { return P.Lines.get(); },
               [](TProbe& P, TStringList* V) { P.Lines->Assign(V); });
    // Only Depth is copied from the given child.
    C.Property("Child", [](const TProbe& P) { return P.Child.get(); },
               [](TProbe& P, TProbeChild* V) { P.Child->SetDepth(V->Depth()); });
    C.Property("Columns", [](const TProbe& P) { return P.Columns.get(); },
               [](TProbe& P, TProbeItems* V) { P.Columns->Assign(V); });
});
// Child is stored through its own properties: Depth appears as "Probe1_ChildDepth".
const TPublished<TProbeChild, TPersistent> ProbeChildClass("TProbeChild", [](auto& C) {
    C.Property("Depth", &TProbeChild::Depth, &TProbeChild::SetDepth);
});
const TPublished<TProbeItem, TCollectionItem> ProbeItemClass("TProbeItem", [](auto& C) {
    C.Property("Width", &TProbeItem::Width, &TProbeItem::SetWidth);
});
// TProbeItems publishes no properties of its own; the items are stored through TProbeItem.
const TPublished<TProbeItems, TOwnedCollection> ProbeItemsClass("TProbeItems", [](auto&) {});

// These 13 names are every property registered for TProbe, and each one becomes a "Probe1.<name>"
// line.
const char* const AllProps[] = {"Count", "Big",   "Letter", "Mode",  "Ratio", "Scale",  "Caption",
                                "Options", "Extra", "Buddy", "Lines", "Child", "Columns"};

class PropsStorageStored : public FormFixture {
protected:
    // Tests here assign the decimal separator directly, so TearDown resets the format settings
    // after each test.
    void TearDown() override {
        ResetFormatSettings();
        FormFixture::TearDown();
    }
    // A form with a probe "Probe1" and a component "Mate", keeping the
    // named properties of the probe.
    using TProbeSetup = std::function<void(TMainFormWindow& Form, TProbe& Probe)>;
    // Adds one line per name in AllProps and then runs Setup, if one was given, inside the
    // form-building callback, before the form is shown.
    TMainFormWindow* MakeProbeForm(const TProbeSetup& Setup = {}) {
        return MakeForm([&](TMainFormWindow& Form, TFormStorage& Storage) {
            auto* Probe = new TProbe(&Form);
            Probe->SetName("Probe1");
            auto* Mate = new TComponent(&Form);
            Mate->SetName("Mate");
            for (const char* Prop : AllProps) Storage.StoredProps()->Add(AnsiString("Probe1.") + Prop);
            if (Setup) Setup(Form, *Probe);
        });
    }
    static TProbe* ProbeOf(TCustomForm* Form) { return dynamic_cast<TProbe*>(Form->FindComponent("Probe1")); }
};

TEST_F(PropsStorageStored, EachKindIsWrittenAsItsTextAndReadBack) {
    // The value is set directly here and reset in TearDown.
    FormatSettings().DecimalSeparator = ',';
    TMainFormWindow* F = MakeProbeForm([](TMainFormWindow& Form, TProbe& P) {
        P.Count = -5;
        // 2 to the power 40 is 1099511627776, beyond 32 bits, so the int64 width has to be kept.
        P.Big = std::int64_t(1) << 40;
        P.Letter = 'Q';
        P.Mode = pmThree;
        P.Ratio = 2.5;
        // 0.1f is written as "0.1": the shortest digits that give back the same float, written
        // with a point even under the comma.
        P.Scale = 0.1f;
        P.Caption = "  padded  ";
        P.Options = {poFirst, poThird};
        P.Extra = 12;
        P.Buddy = Form.FindComponent("Mate");
        P.Child->SetDepth(4);
    });
    F->Show();
    F->Close();
    const TValues Values = StoredValues();
    const struct {
        const char* Name;
        const char* Text;
    } Expected[] = {
        {"Probe1_Count", "-5"},          {"Probe1_Big", "1099511627776"},
        {"Probe1_Letter", "Q"},          {"Probe1_Mode", "pmThree"},
        {"Probe1_Ratio", "2.5"},         {"Probe1_Scale", "0.1"},
        {"Probe1_Caption", "padded"},    {"Probe1_Options", "[poFirst,poThird]"},
        {"Probe1_Extra", "12"},          {"Probe1_Buddy", "Mate"},
        {"Probe1_ChildDepth", "4"},      {"Probe1_Columns.Count", "0"},
    };
    for (const auto& E : Expected) EXPECT_EQ(ValueOf(Values, E.Name), E.Text) << E.Name;
    // Lines holds no strings and Child is an object, so no value is stored under either bare name.
    // Child's Depth is stored on its own.
    EXPECT_EQ(ValueOf(Values, "Probe1_Lines"), "<missing>");
    EXPECT_EQ(ValueOf(Values, "Probe1_Child"), "<missing>");

    FormatSettings().DecimalSeparator = '.';
    // Different starting values are set, so each check passes only if the stored text was read
    // back.
    TMainFormWindow* G = MakeProbeForm([](TMainFormWindow&, TProbe& P) {
        P.Letter = 'z';
        P.Caption = "x";
        P.Extra = "y";
        P.Ratio = 1;
        P.Scale = 1;
        P.Count = 1;
        P.Big = 1;
    });
    G->Show();
    const TProbe& P = *ProbeOf(G);
    EXPECT_EQ(P.Count, -5);
    EXPECT_EQ(P.Big, std::int64_t(1) << 40);
    EXPECT_EQ(P.Letter, 'Q');
    EXPECT_EQ(P.Mode, pmThree);
    EXPECT_DOUBLE_EQ(P.Ratio, 2.5);
    EXPECT_FLOAT_EQ(P.Scale, 0.1f);
    EXPECT_EQ(P.Caption, "padded");
    EXPECT_TRUE(P.Options == (TProbeOptions{poFirst, poThird}));
    // Extra was stored as the text "12" and comes back as a string Variant, not as an integer.
    EXPECT_EQ(P.Extra.Type(), varString);
    EXPECT_EQ(P.Extra.AsString(), "12");
    EXPECT_EQ(P.Buddy, nullptr) << "a property holding no component takes nothing";
    EXPECT_EQ(P.Child->Depth(), 4);
    EXPECT_TRUE(Errors.empty());
}

// Numbers at the ends of their types, stored by a form under a decimal
// comma, come back bit for bit into a form shown under a decimal point, in
// the registry and in an INI file.
TEST_F(PropsStorageStored, NumbersAtTheEndsReadBackExactlyUnderAnotherDecimalSeparator) {
    // The cases cover the type limits, the smallest subnormals, negative zero, and sums that have
    // no short decimal form, along with infinity. Count and Big take the integer limits in the
    // same cases.
    constexpr double Inf = std::numeric_limits<double>::infinity();
    const struct {
        double Ratio;
        float Scale;
        int Count;
        std::int64_t Big;
    } Cases[] = {
        {DBL_MAX, FLT_MAX, INT_MIN, INT64_MIN},
        {-DBL_MAX, -FLT_MAX, INT_MAX, INT64_MAX},
        {4.9406564584124654e-324, 1.40129846e-45f, -32768, -32768},
        {-0.0, -0.0f, -1, -1},
        {1.0 / 3, 1.0f / 3, 0, 0},
        {0.1 + 0.2, 0.1f + 0.2f, 1, 1},
        {Inf, -std::numeric_limits<float>::infinity(), 2, 2},
    };
    const char* const Props[] = {"Probe1.Ratio", "Probe1.Scale", "Probe1.Count", "Probe1.Big"};
    // Every case runs once against the registry and once against an INI file.
    for (const bool InIni : {false, true}) {
        int Index = 0;
        for (const auto& C : Cases) {
            SCOPED_TRACE(Format("%s case %d", InIni ? "INI" : "registry", Index));
            // Each case writes to its own section, so values left by an earlier case cannot pass a
            // later one.
            const AnsiString Section = Format("Ends %d", Index++);
            const auto Setup = [&](TMainFormWindow& Form, TFormStorage& Storage) {
                if (InIni) {
                    Storage.SetUseRegistry(false);
                    Storage.SetIniFileName(File("ends.ini"));
                }
                Storage.SetIniSection(Section);
                auto* Probe = new TProbe(&Form);
                Probe->SetName("Probe1");
                for (const char* Prop : Props) Storage.StoredProps()->Add(Prop);
            };
            // Written under a decimal comma.
            FormatSettings().DecimalSeparator = ',';
            TMainFormWindow* F = MakeForm(Setup);
            TProbe& Written = *ProbeOf(F);
            Written.Ratio = C.Ratio;
            Written.Scale = C.Scale;
            Written.Count = C.Count;
            Written.Big = C.Big;
            F->Show();
            F->Close();

            // Read under a decimal point.
            FormatSettings().DecimalSeparator = '.';
            TMainFormWindow* G = MakeForm(Setup);
            TProbe& Read = *ProbeOf(G);
            // Preset to 7, so an exact match cannot come from leftover defaults.
            Read.Ratio = 7;
            Read.Scale = 7;
            G->Show();
            // Comparing the bits tells -0.0 from 0.0, which == treats as equal, and it checks that
            // infinities and subnormals come back unchanged.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(Read.Ratio), std::bit_cast<std::uint64_t>(C.Ratio))
                << C.Ratio << " came back as " << Read.Ratio;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(Read.Scale), std::bit_cast<std::uint32_t>(C.Scale))
                << C.Scale << " came back as " << Read.Scale;
            EXPECT_EQ(Read.Count, C.Count);
            EXPECT_EQ(Read.Big, C.Big);
            G->Close();
        }
    }
    // The streamed message is only built when the check fails, and Errors is non-empty then, so
    // front() is never called on an empty list.
    EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(PropsStorageStored, EmptyTextsAreWrittenOnlyForStrings) {
    TMainFormWindow* F = MakeProbeForm([](TMainFormWindow&, TProbe& P) {
        // 0.1 + 0.2 is not the double nearest 0.3, which is why its stored text has seventeen
        // significant digits.
        P.Ratio = 0.1 + 0.2;
        P.Letter = '\0';
    });
    F->Show();
    F->Close();
    const TValues Values = StoredValues();
    // An empty string property is still written, as an empty value. A zero integer is written as
    // "0".
    EXPECT_EQ(ValueOf(Values, "Probe1_Caption"), "");
    EXPECT_EQ(ValueOf(Values, "Probe1_Count"), "0");
    // The digits that bring the sum back, not the 0.3 that reads as another double.
    EXPECT_EQ(ValueOf(Values, "Probe1_Ratio"), "0.30000000000000004");
    // A NUL character is one character before the text is trimmed.
    EXPECT_EQ(ValueOf(Values, "Probe1_Letter"), "");
    // A null component reference and an empty Variant are not written at all.
    for (const char* Absent : {"Probe1_Buddy", "Probe1_Extra"})
        EXPECT_EQ(ValueOf(Values, Absent), "<missing>") << Absent;

    // Stored texts of string properties are trimmed on reading too, so "  spaced  " reads as
    // "spaced".
    Store({{"Probe1_Caption", "  spaced  "}});
    TMainFormWindow* G = MakeProbeForm([](TMainFormWindow&, TProbe& P) { P.Caption = "x"; });
    G->Show();
    EXPECT_EQ(ProbeOf(G)->Caption, "spaced");
    // An empty stored text is read into the string as an empty caption and does not leave "x" in
    // place.
    Store({{"Probe1_Caption", ""}});
    TMainFormWindow* H = MakeProbeForm([](TMainFormWindow&, TProbe& P) { P.Caption = "x"; });
    H->Show();
    EXPECT_EQ(ProbeOf(H)->Caption, "");
}

TEST_F(PropsStorageStored, IniFileKeepsSubsectionsAndNestedObjectsToo) {
    const AnsiString Name = File("props.ini");
    auto Setup = [&](TMainFormWindow& Form, TFormStorage& Storage) {
        Storage.SetUseRegistry(false);
        Storage.SetIniFileName(Name);
        auto* Probe = new TProbe(&Form);
        Probe->SetName("Probe1");
        auto* Edit = new TEdit(&Form);
        Edit->SetName("Edit1");
        Edit->SetParent(&Form);
        Storage.StoredProps()->Add("Probe1.Lines");
        // Probe1.Nope names no property and must leave nothing in the file.
        Storage.StoredProps()->Add("Probe1.Nope");
        Storage.StoredProps()->Add("Edit1.Font");
    };
    TMainFormWindow* F = MakeForm(Setup);
    ProbeOf(F)->Lines->Add("one");
    auto* Edit = dynamic_cast<TEdit*>(F->FindComponent("Edit1"));
    Edit->Font()->SetSize(17);
    Edit->Font()->SetStyle({fsBold});
    F->Show();
    F->Close();
    const AnsiString Stored = ReadFile(Name);
    // Lines go in a bracketed subsection. The font's Size and Style show up as separate entries in
    // the main section.
    for (const char* Line : {"[Beacon Mill.Probe1_Lines]", "Count=1", "Item0=one", "Edit1_FontSize=17",
                             "Edit1_FontStyle=[fsBold]"})
        EXPECT_NE(Stored.find(Line), AnsiString::npos) << Line << " in\n" << Stored;
    EXPECT_EQ(Stored.find("Nope"), AnsiString::npos) << Stored;

    // Show loads "one" back from the file, so Lines is cleared again before Close. Only an empty
    // list at Close erases the subsection.
    ProbeOf(F)->Lines->Clear();
    F->Show();
    ProbeOf(F)->Lines->Clear();
    F->Close();
    EXPECT_EQ(ReadFile(Name).find("Probe1_Lines"), AnsiString::npos) << ReadFile(Name);

    // A new form on the same file reads the font back, even though the lines have gone.
    TMainFormWindow* G = MakeForm(Setup);
    G->Show();
    auto* Read = dynamic_cast<TEdit*>(G->FindComponent("Edit1"));
    EXPECT_EQ(Read->Font()->Size(), 17);
    EXPECT_TRUE(Read->Font()->Style() == TFontStyles{fsBold});
    EXPECT_TRUE(Errors.empty());
}

// Stored texts that are odd, read into a probe set up as the defaults.
TEST_F(PropsStorageStored, ReadingOddTextsFollowsTheKindsRules) {
    // Each stored text is checked against the probe's presets: Mode pmThree, Count 3, Ratio 7.5,
    // Letter 'k', Options {poFirst} and Buddy Mate. Enum names match without regard to case, and
    // unknown names leave the enum alone but are skipped inside a set. A non-number gives Count 0
    // but leaves Ratio unchanged. An empty Letter text gives NUL, and a longer one gives its first
    // character. For Buddy, "(NULL)" and an unknown name clear it, an empty text keeps Mate, and a
    // bare name is found on the same form.
    const struct {
        const char* Name;
        const char* Text;
        std::function<bool(const TProbe&)> Check;
    } Cases[] = {
        {"Probe1_Mode", "PMTWO", [](const TProbe& P) { return P.Mode == pmTwo; }},
        {"Probe1_Mode", "bogus", [](const TProbe& P) { return P.Mode == pmThree; }},
        {"Probe1_Options", "[ poSecond , bogus poFourth]",
         [](const TProbe& P) { return P.Options == TProbeOptions{poSecond, poFourth}; }},
        {"Probe1_Options", "[]", [](const TProbe& P) { return P.Options.Empty(); }},
        {"Probe1_Count", "abc", [](const TProbe& P) { return P.Count == 0; }},
        {"Probe1_Count", "  17  ", [](const TProbe& P) { return P.Count == 17; }},
        {"Probe1_Ratio", "x", [](const TProbe& P) { return P.Ratio == 7.5; }},
        {"Probe1_Letter", "", [](const TProbe& P) { return P.Letter == '\0'; }},
        {"Probe1_Letter", "xyz", [](const TProbe& P) { return P.Letter == 'x'; }},
        {"Probe1_Buddy", "(NULL)", [](const TProbe& P) { return P.Buddy == nullptr; }},
        {"Probe1_Buddy", "", [](const TProbe& P) { return P.Buddy && P.Buddy->Name() == "Mate"; }},
        {"Probe1_Buddy", "Nobody", [](const TProbe& P) { return P.Buddy == nullptr; }},
        {"Probe1_Buddy", "Probe1", [](const TProbe& P) { return P.Buddy && P.Buddy->Name() == "Probe1"; }},
    };
    int Index = 0;
    for (const auto& C : Cases) {
        const AnsiString Section = Format("Case %d", Index++);
        // Each case has its own section, and the setup points the storage at it before Show.
        Store({{C.Name, C.Text}}, Section);
        TMainFormWindow* F = MakeProbeForm([&](TMainFormWindow& Form, TProbe& P) {
            StorageOf(&Form)->SetIniSection(Section);
            P.Mode = pmThree;
            P.Count = 3;
            P.Ratio = 7.5;
            P.Letter = 'k';
            P.Options = {poFirst};
            P.Buddy = Form.FindComponent("Mate");
        });
        F->Show();
        EXPECT_TRUE(C.Check(*ProbeOf(F))) << C.Name << " = '" << C.Text << "'";
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_F(PropsStorageStored, StringListsAndCollectionsUseSubsections) {
    TMainFormWindow* F = MakeProbeForm([](TMainFormWindow&, TProbe& P) {
        P.Lines->Add("one");
        P.Lines->Add("two");
        for (int W : {10, 20, 30}) static_cast<TProbeItem*>(P.Columns->Add())->SetWidth(W);
    });
    F->Show();
    F->Close();
    EXPECT_TRUE(StoredValues("Beacon Mill.Probe1_Lines") ==
                (TValues{{"Count", "2"}, {"Item0", "one"}, {"Item1", "two"}}));
    // The collection's Count goes in the main section, and each item's Width goes in the
    // subsection.
    EXPECT_EQ(ValueOf(StoredValues(), "Probe1_Columns.Count"), "3");
    EXPECT_TRUE(StoredValues("Beacon Mill.Probe1_Columns") ==
                (TValues{{"Item0_Width", "10"}, {"Item1_Width", "20"}, {"Item2_Width", "30"}}));

    // G starts with a line "old" and one column. The load replaces both, which gives two lines and
    // three columns, not an appended four.
    TMainFormWindow* G = MakeProbeForm([](TMainFormWindow&, TProbe& P) {
        P.Lines->Add("old");
        P.Columns->Add();
    });
    G->Show();
    // Text ends every line with CR LF.
    EXPECT_EQ(ProbeOf(G)->Lines->Text(), "one\r\ntwo\r\n");
    ASSERT_EQ(ProbeOf(G)->Columns->Count(), 3);
    EXPECT_EQ(ProbeOf(G)->Columns->Item(2)->Width(), 30);

    // Emptied: the subsection goes, and a reader keeps its own lines.
    ProbeOf(G)->Lines->Clear();
    G->Close();
    EXPECT_TRUE(StoredValues("Beacon Mill.Probe1_Lines").empty());
    // The subsection is gone, so H's own line is not replaced.
    TMainFormWindow* H = MakeProbeForm([](TMainFormWindow&, TProbe& P) { P.Lines->Add("mine"); });
    H->Show();
    EXPECT_EQ(ProbeOf(H)->Lines->Text(), "mine\r\n");
}

TEST_F(PropsStorageStored, ReferenceToAnotherFormIsKeptWithThatFormsName) {
    auto Other = std::make_unique<TForm>(nullptr);
    Other->SetName("OtherForm");
    auto* Far = new TComponent(Other.get());
    Far->SetName("Far");
    // Far lives on another form, so the reference is stored as that form's name dot "Far".
    TMainFormWindow* F = MakeProbeForm([&](TMainFormWindow&, TProbe& P) { P.Buddy = Far; });
    F->Show();
    F->Close();
    EXPECT_EQ(ValueOf(StoredValues(), "Probe1_Buddy"), "OtherForm.Far");

    // Buddy starts as Mate. After Show it can only be Far if "OtherForm.Far" was found among the
    // open forms.
    TMainFormWindow* G = MakeProbeForm([](TMainFormWindow& Form, TProbe& P) {
        P.Buddy = Form.FindComponent("Mate");
    });
    G->Show();
    EXPECT_EQ(ProbeOf(G)->Buddy, Far);

    // An unnamed owner is named by its class without the "T".
    Other->SetName("");
    // Other now has an empty name, so Close stores its class name without the leading T, "Form",
    // in front of "Far".
    G->Close();
    EXPECT_EQ(ValueOf(StoredValues(), "Probe1_Buddy"), "Form.Far");
    // Forms is emptied here, while Other and Far still exist.
    Forms.clear();
}

TEST_F(PropsStorageStored, StoredItemsAreComponentPointProperty) {
    EXPECT_EQ(CreateStoredItem("Edit1", "Text"), "Edit1.Text");
    EXPECT_EQ(CreateStoredItem("", "Text"), "");
    // Either part empty gives an empty line.
    EXPECT_EQ(CreateStoredItem("Edit1", ""), "");
    const struct {
        const char* Line;
        bool Ok;
        const char* Comp;
        const char* Prop;
    } Cases[] = {
        {"Edit1.Text", true, "Edit1", "Text"},
        {" Edit1 . Font.Size ", true, "Edit1", "Font.Size"},
        {"Edit1.", false, "", ""},
        {".Text", false, "", ""},
        {"Edit1", false, "", ""},
    };
    for (const auto& C : Cases) {
        AnsiString Comp, Prop;
        EXPECT_EQ(ParseStoredItem(C.Line, Comp, Prop), C.Ok) << C.Line;
        if (C.Ok) {
            EXPECT_EQ(Comp, C.Comp) << C.Line;
            EXPECT_EQ(Prop, C.Prop) << C.Line;
        }
    }
}

} // namespace
