/*
 * Exercises TFormStorage, which saves named stored values and "Component.Property" lines into the
 * form placement's section when a form closes, and reads them back when a later form shows. Each
 * test builds forms through the fixture's MakeForm with a setup callback. It shows and closes them
 * to drive restore and save, then checks the section through StoredValues or ValueOf, or a written
 * INI file through ConfigParserRead, whose output has one "section|key|value" line per entry.
 * Several tests run once with the registry and once with an INI file. Others cover
 * case-insensitive unique names, lines that follow their components' lifetime, and streaming the
 * storage with its form.
 */
#include "FormFixture.h"

#include "formstore/PersistUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <sys/stat.h>

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Streams.h"

using namespace formstore;
using namespace formstore_test;

namespace {

// An empty subclass gives these tests their own suite name over the shared fixture.
class FormStorage : public FormFixture {};

TEST_F(FormStorage, StoredValuesFollowThePlacementInItsSection) {
    TMainFormWindow* Form = MakeForm([](TMainFormWindow&, TFormStorage& S) {
        // LastRun is added first and Password second, and the save keeps that order, so they are
        // expected as the section's last two entries, after the placement's own.
        S.SetStoredValue("LastRun", 42);
        TStoredValue* Secret = S.StoredValues()->Add();
        Secret->SetName("Password");
        Secret->SetKeyString("k3y");
        // With a key string set, the value is written as XorEncode of key and text instead of the
        // plain text.
        Secret->SetValue(Variant("open sesame"));
    });
    Form->Show();
    Form->Close();
    const TValues Saved = StoredValues();
    ASSERT_GE(Saved.size(), 2u);
    EXPECT_EQ(Saved[Saved.size() - 2], (std::pair<AnsiString, AnsiString>{"LastRun", "42"}));
    EXPECT_EQ(Saved.back(),
              (std::pair<AnsiString, AnsiString>{"Password", XorEncode("k3y", "open sesame")}));

    // The second form's setup puts 0 into LastRun and no value into Password, and the restore must
    // replace both.
    TMainFormWindow* Next = MakeForm([](TMainFormWindow&, TFormStorage& S) {
        S.SetStoredValue("LastRun", 0);
        TStoredValue* Secret = S.StoredValues()->Add();
        Secret->SetName("Password");
        Secret->SetKeyString("k3y");
        // The handler receives the value after it has been decoded with the key, so appending "!"
        // gives "open sesame!" rather than altering the encoded text.
        Secret->OnRestore = [](TStoredValue*, Variant& Value) {
            Value = Variant(Value.AsString() + "!");
        };
    });
    Next->Show();
    TFormStorage* Storage = StorageOf(Next);
    // A restored value comes back as text even though 42 was set as an integer, and the lookup
    // ignores case, as "lastrun" finds LastRun.
    EXPECT_EQ(Storage->GetStoredValue("lastrun").Type(), varString);
    EXPECT_EQ(Storage->GetStoredValue("LastRun").AsString(), "42");
    EXPECT_EQ(Storage->GetStoredValue("Password").AsString(), "open sesame!");
    // A name with no stored value gives a Null variant, not an empty one.
    EXPECT_TRUE(Storage->GetStoredValue("Unknown").IsNull());
}

// Nothing is saved before this form shows, so the restore finds no entry for either value and
// leaves each with its own value turned into text: 7 becomes "7", and the key string makes no
// difference to that result.
TEST_F(FormStorage, AValueWithoutAStoredEntryKeepsItsOwnValueAsText) {
    TMainFormWindow* Form = MakeForm([](TMainFormWindow&, TFormStorage& S) {
        for (const char* Key : {"", "key"}) {
            TStoredValue* Value = S.StoredValues()->Add();
            Value->SetName(AnsiString("Plain") + Key);
            Value->SetKeyString(Key);
            Value->SetValue(Variant(7));
        }
    });
    Form->Show();
    TFormStorage* Storage = StorageOf(Form);
    EXPECT_EQ(Storage->GetStoredValue("Plain").AsString(), "7");
    EXPECT_EQ(Storage->GetStoredValue("Plainkey").AsString(), "7");
    EXPECT_EQ(Storage->GetStoredValue("Plainkey").Type(), varString);
}

TEST_F(FormStorage, ValueNamesAreUniqueWithoutRegardToCase) {
    TMainFormWindow* Form = MakeForm();
    TStoredValues* Values = StorageOf(Form)->StoredValues();
    Values->SetStoredValue("Width", 1);
    TStoredValue* Other = Values->Add();
    // The inner handler checks the message and rethrows, so EXPECT_THROW still sees the
    // EStringListError type.
    EXPECT_THROW(
        try { Other->SetName("WIDTH"); } catch (const Exception& E) {
            EXPECT_EQ(E.Message, "String list does not allow duplicates");
            throw;
        },
        EStringListError);
    // The refused rename leaves the item with its earlier, empty name.
    EXPECT_EQ(Other->Name(), "");
    // Renaming the item itself to another case is no clash with itself, and IndexOf then finds it
    // under any case.
    Values->Items(0)->SetName("width");
    EXPECT_EQ(Values->IndexOf("WIDTH"), 0);

    // Letters of every cased alphabet, not only the Latin ones.
    const struct {
        const char *Taken, *Other;
    } Pairs[] = {{"άλφα", "ΆΛΦΑ"}, {"աբ", "ԱԲ"}, {"ａｂ", "ＡＢ"}, {"𐐨x", "𐐀X"}};
    for (const auto& P : Pairs) {
        Values->Items(0)->SetName(P.Taken);
        EXPECT_THROW(Other->SetName(P.Other), EStringListError) << P.Other;
        EXPECT_EQ(Other->Name(), "") << P.Other;
        EXPECT_EQ(Values->IndexOf(P.Other), 0) << P.Other;
    }
    // Puts back the plain name so the assignment checks below start from a known first item.
    Values->Items(0)->SetName("width");

    // Assigning copies the name, key and value; an empty value clears.
    TStoredValue* Copy = Values->Add();
    Other->SetName("Height");
    Other->SetKeyString("k");
    Copy->SetValue(Variant(5));
    // Other has a name and key but no value, so the assignment clears the 5 that Copy held.
    Copy->Assign(Other);
    EXPECT_EQ(Copy->Name(), "Height");
    EXPECT_EQ(Copy->KeyString(), "k");
    EXPECT_TRUE(Copy->Value().IsEmpty());
}

// One close must replace the store file a single time with all entries. Through a symbolic link it
// must write the link's target, keeping the link, the target's 0640 mode, its leading comment and
// its foreign [Other] section.
TEST_F(FormStorage, ASaveReplacesTheStoreFileOnceWithEveryValue) {
    constexpr int MemoLines = 60;
    // The INI file is a link to a file of its own mode, as a user may keep it.
    std::filesystem::create_directories(File("kept"));
    const AnsiString Target = File("kept/memo.ini");
    WriteFile(Target, "; mine\n[Other]\nA=1\n");
    chmod(Target.c_str(), 0640);
    std::filesystem::create_symlink(Target, File("memo.ini"));
    // The same form is saved once to an INI file and once to the registry store, whose backing
    // file in Folder is HKEY_CURRENT_USER.reg.
    for (const bool UseIni : {true, false}) {
        auto Setup = [&](TMainFormWindow& Form, TFormStorage& S) {
            auto* Memo = new TMemo(&Form);
            Memo->SetName("Memo1");
            Memo->SetParent(&Form);
            S.StoredProps()->Add("Memo1.Lines");
            S.SetStoredValue("LastRun", 42);
            if (UseIni) {
                S.SetUseRegistry(false);
                S.SetIniFileName(File("memo.ini"));
            }
        };
        auto MemoOf = [](TCustomForm* F) { return dynamic_cast<TMemo*>(F->FindComponent("Memo1")); };
        TMainFormWindow* Form = MakeForm(Setup);
        Form->Show();
        for (int I = 0; I < MemoLines; ++I)
            MemoOf(Form)->Lines()->Add("line " + IntToStr(I) + " =; [x]");
        // Counts replacements in the directory that actually receives the write: the link's target
        // directory for the INI file, the fixture's Folder for the registry.
        TReplacements Replaced(UseIni ? File("kept") : Folder);
        Form->Close();
        // Exactly one replacement means the 60 memo lines, LastRun and the placement all go out in
        // one write rather than one per entry.
        EXPECT_EQ(Replaced.Of(UseIni ? "memo.ini" : "HKEY_CURRENT_USER.reg"), 1) << UseIni;

        TMainFormWindow* Next = MakeForm(Setup);
        Next->Show();
        // ASSERT ends the pass here, since the Strings call below would read past a shorter list.
        ASSERT_EQ(MemoOf(Next)->Lines()->Count(), MemoLines) << UseIni;
        EXPECT_EQ(MemoOf(Next)->Lines()->Strings(MemoLines - 1), "line 59 =; [x]");
        EXPECT_EQ(StorageOf(Next)->GetStoredValue("LastRun").AsString(), "42");
        Next->Close();
        EXPECT_TRUE(Errors.empty()) << Errors.front();
    }
    // is_symlink on the link path shows the save did not swap the link for a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(File("memo.ini").c_str()));
    struct stat Info {};
    ASSERT_EQ(stat(Target.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 07777, 0640u);
    // Python's configparser must find the foreign section, the value, and the memo as Count plus
    // Item0 to Item59 under the placement section name with ".Memo1_Lines" appended, the dot of
    // the property line turned into "_".
    const std::string Python = ConfigParserRead(Target);
    const std::string Lines = MainSection + ".Memo1_Lines|";
    for (const std::string Line : {std::string("Other|A|1"), MainSection + "|LastRun|42", Lines + "Count|60",
                                   Lines + "Item0|line 0 =; [x]", Lines + "Item59|line 59 =; [x]"})
        EXPECT_NE(Python.find(Line + "\n"), std::string::npos) << Line << " in\n" << Python;
    // rfind from position 0 only matches at the start, so this checks that the user's comment is
    // still the file's first line.
    EXPECT_EQ(ReadFile(Target).rfind("; mine\n", 0), 0u);
}

// Names the collection keeps apart keep apart in the registry and in an
// INI file too: the dotless i is no I without regard to case, so each
// value comes back as saved rather than the last one written.
TEST_F(FormStorage, ValuesWhoseNamesDifferInADotlessIKeepTheirOwnEntries) {
    // Upper-casing "ı" gives "I", so a comparison that upper-cases both sides would take "kapı"
    // and "kapI" for one name; the test expects four entries, each restored with its own number.
    const char* Names[] = {"kapı", "kapI", "ı", "i"};
    for (const bool Registry : {true, false}) {
        SCOPED_TRACE(Registry ? "registry" : "INI file");
        auto Setup = [&](int First) {
            // First is captured by value because the returned callback outlives this call;
            // Registry and Names live in the test body and are taken by reference.
            return [&, First](TMainFormWindow&, TFormStorage& S) {
                S.SetUseRegistry(Registry);
                if (!Registry) S.SetIniFileName("values.ini");
                int N = First;
                for (const char* Name : Names) {
                    TStoredValue* Value = S.StoredValues()->Add();
                    Value->SetName(Name);
                    // With First at 1 the saving form stores 1 to 4 in list order; the restoring
                    // form starts every value at 0, so any number read back came from the store.
                    Value->SetValue(First ? N++ : 0);
                }
            };
        };
        TMainFormWindow* Saving = MakeForm(Setup(1));
        Saving->Show();
        Saving->Close();
        TMainFormWindow* Restoring = MakeForm(Setup(0));
        Restoring->Show();
        int N = 1;
        for (const char* Name : Names)
            EXPECT_EQ(StorageOf(Restoring)->GetStoredValue(Name).AsString(), Format("%d", N++))
                << Name;
        // Dropping the fixture's forms ends the registry pass before the INI pass makes its own
        // forms.
        Forms.clear();
    }
}

// Lines given through SetStoredProps take their component from the list's object: the Edit1 line
// goes away when its edit is freed, while the line with no object stays.
TEST_F(FormStorage, AStoredPropertyLineGoesWithItsComponent) {
    TMainFormWindow* Form = MakeForm();
    auto* Edit = new TWinControl(Form);
    Edit->SetName("Edit1");
    TStringList Lines;
    Lines.AddObject("Edit1.Text", Edit);
    Lines.Add("Other.Caption");
    TFormStorage* Storage = StorageOf(Form);
    Storage->SetStoredProps(&Lines);
    EXPECT_EQ(Storage->StoredProps()->Count(), 2);
    delete Edit;
    EXPECT_EQ(Storage->StoredProps()->Count(), 1);
    EXPECT_EQ((*Storage->StoredProps())[0], "Other.Caption");
}

} // namespace

// Stored values and stored properties of a form storage: what goes into the
// placement's section, in which order and text, and what comes back.



using namespace formstore;
using namespace formstore_test;

namespace {

// Makes a form with an edit and stored entries; More runs after these defaults, so a test can add
// entries or change the defaults before the form is shown.
class FormStorageValues : public FormFixture {
protected:
    // A form with an edit "Edit1" whose Text is "typed", keeping Edit1.Text
    // and two values.
    TMainFormWindow* MakeStoringForm(const TSetup& More = {}) {
        return MakeForm([&](TMainFormWindow& Form, TFormStorage& Storage) {
            auto* Edit = new TEdit(&Form);
            Edit->SetName("Edit1");
            Edit->SetParent(&Form);
            Edit->SetText("typed");
            Storage.StoredProps()->Add("Edit1.Text");
            // "Gone.Text" names no component on the form, and the first test below expects it not
            // to survive into StoredProps.
            Storage.StoredProps()->Add("Gone.Text");
            Storage.SetStoredValue("Count", 42);
            TStoredValue* Secret = Storage.StoredValues()->Add();
            Secret->SetName("Secret");
            // The key makes Secret go out encoded, which the tests compare with XorEncode("key",
            // "abc").
            Secret->SetKeyString("key");
            Secret->SetValue("abc");
            if (More) More(Form, Storage);
        });
    }
    static TEdit* EditOf(TCustomForm* Form) { return dynamic_cast<TEdit*>(Form->FindComponent("Edit1")); }
};

TEST_F(FormStorageValues, PropertiesAndValuesFollowThePlacementInOneSection) {
    TMainFormWindow* F = MakeStoringForm();
    EXPECT_EQ(StorageOf(F)->StoredProps()->Count(), 1) << "a line naming no component is dropped";
    F->Show();
    F->Close();
    const TValues Values = StoredValues();
    ASSERT_GE(Values.size(), 4u);
    std::vector<AnsiString> Tail;
    for (size_t I = Values.size() - 4; I < Values.size(); ++I) Tail.push_back(Values[I].first);
    // The section ends with the placement's Visible entry, then the property line under its key
    // with "_" for ".", then the values in the order they were added.
    EXPECT_EQ(Tail, (std::vector<AnsiString>{"Visible", "Edit1_Text", "Count", "Secret"}));
    EXPECT_EQ(ValueOf(Values, "Edit1_Text"), "typed");
    EXPECT_EQ(ValueOf(Values, "Count"), "42");
    EXPECT_EQ(ValueOf(Values, "Secret"), XorEncode("key", "abc"));
    EXPECT_NE(ValueOf(Values, "Secret"), "abc");
    // The encoded text is expected to use only digits and lower-case a to f.
    for (char C : ValueOf(Values, "Secret"))
        EXPECT_TRUE((C >= '0' && C <= '9') || (C >= 'a' && C <= 'f')) << ValueOf(Values, "Secret");

    // G's setup changes the edit and both values before showing, so each check below shows the
    // stored text replacing the setup's.
    TMainFormWindow* G = MakeStoringForm([](TMainFormWindow& Form, TFormStorage& Storage) {
        dynamic_cast<TEdit*>(Form.FindComponent("Edit1"))->SetText("other");
        Storage.SetStoredValue("Count", 7);
        Storage.SetStoredValue("Secret", "zzz");
    });
    G->Show();
    EXPECT_EQ(EditOf(G)->Text(), "typed");
    const Variant Count = StorageOf(G)->GetStoredValue("Count");
    // The restored Count is text, "42", not the integer 7 the setup put in.
    EXPECT_EQ(Count.Type(), varString);
    EXPECT_EQ(Count.AsString(), "42");
    EXPECT_EQ(StorageOf(G)->GetStoredValue("Secret").AsString(), "abc");
}

// Nothing has been saved in this fixture, so each value keeps its own content as text and the edit
// keeps "typed"; the keyed Secret gives back its plain "abc".
TEST_F(FormStorageValues, MissingEntriesGiveBackTheCurrentValueAsText) {
    TMainFormWindow* F = MakeStoringForm();
    F->Show();
    TFormStorage* S = StorageOf(F);
    EXPECT_EQ(S->GetStoredValue("Count").Type(), varString);
    EXPECT_EQ(S->GetStoredValue("Count").AsString(), "42");
    EXPECT_EQ(S->GetStoredValue("Secret").AsString(), "abc");
    EXPECT_EQ(EditOf(F)->Text(), "typed");
    EXPECT_TRUE(S->GetStoredValue("Nothing").IsNull());
}

// Trace: the first show finds nothing stored, so OnRestore gets 3 and makes it 4. The close passes
// 4 to OnSave, which stores 40. G's show reads "40" and OnRestore makes it 41. Clearing the forms
// then saves G, with OnSave seeing 41.
TEST_F(FormStorageValues, HandlersSeeAndChangeTheValueOnItsWay) {
    std::vector<AnsiString> Seen;
    auto Setup = [&](TMainFormWindow&, TFormStorage& Storage) {
        TStoredValue* V = Storage.StoredValues()->Add();
        V->SetName("Size");
        V->SetValue(3);
        V->OnSave = [&](TStoredValue* Sender, Variant& Value) {
            Seen.push_back("save " + Sender->Name() + " " + Value.AsString());
            Value = Value.AsInteger() * 10;
        };
        V->OnRestore = [&](TStoredValue*, Variant& Value) {
            Seen.push_back("restore " + Value.AsString());
            Value = Value.AsInteger() + 1;
        };
    };
    TMainFormWindow* F = MakeForm(Setup);
    F->Show();
    F->Close();
    EXPECT_EQ(ValueOf(StoredValues(), "Size"), "40");
    EXPECT_EQ(StorageOf(F)->GetStoredValue("Size").AsInteger(), 3 + 1)
        << "the first restore found nothing stored";
    TMainFormWindow* G = MakeForm(Setup);
    G->Show();
    // The handler assigned an integer, so unlike an unhandled restore the value stays varInteger.
    EXPECT_EQ(StorageOf(G)->GetStoredValue("Size").Type(), varInteger);
    EXPECT_EQ(StorageOf(G)->GetStoredValue("Size").AsInteger(), 41);
    EXPECT_EQ(Seen, (std::vector<AnsiString>{"restore 3", "save Size 4", "restore 40"}));
    Forms.clear();
    EXPECT_EQ(Seen.back(), "save Size 41");
}

// Values go out after property lines in the same section, so a value named "Edit1_Text" is what
// the entry holds after the save, not the edit's text.
TEST_F(FormStorageValues, StoredValueNamedLikeAPropertyWinsAtSave) {
    TMainFormWindow* F = MakeStoringForm([](TMainFormWindow&, TFormStorage& Storage) {
        Storage.SetStoredValue("Edit1_Text", "from the value");
    });
    F->Show();
    F->Close();
    EXPECT_EQ(ValueOf(StoredValues(), "Edit1_Text"), "from the value");
}

TEST_F(FormStorageValues, NamesAreUniqueWithoutRegardToCase) {
    TMainFormWindow* F = MakeForm();
    TStoredValues* Values = StorageOf(F)->StoredValues();
    TStoredValue* A = Values->Add();
    A->SetName("Width");
    TStoredValue* B = Values->Add();
    B->SetName("Height");
    // The rename to WIDTH clashes with A's name in another case, so it raises and B keeps
    // "Height".
    try {
        B->SetName("WIDTH");
        ADD_FAILURE() << "duplicate accepted";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message, "String list does not allow duplicates");
    }
    EXPECT_EQ(B->Name(), "Height");
    // Renaming an item to another case of its own name is allowed.
    A->SetName("WIDTH");
    EXPECT_EQ(A->Name(), "WIDTH");
    EXPECT_EQ(Values->IndexOf("width"), 0);
    EXPECT_EQ(Values->IndexOf("none"), -1);

    TStoredValue* Unnamed = Values->Add();
    // An unnamed item shows its class name as display name.
    EXPECT_EQ(Unnamed->GetDisplayName(), "TStoredValue");
    EXPECT_EQ(A->GetDisplayName(), "WIDTH");

    // SetStoredValue with an unknown name adds an item: A, B, the unnamed one and Depth make 4.
    StorageOf(F)->SetStoredValue("Depth", 5);
    EXPECT_EQ(Values->Count(), 4);
    EXPECT_EQ(StorageOf(F)->GetStoredValue("depth").AsInteger(), 5);
}

TEST_F(FormStorageValues, AssignCopiesNameValueAndKey) {
    TMainFormWindow* F = MakeForm();
    TStoredValues* Values = StorageOf(F)->StoredValues();
    TStoredValue* Source = Values->Add();
    Source->SetName("Source");
    Source->SetValue(12);
    Source->SetKeyString("k");
    // The target belongs to a separate collection with no owner, so Assign works across
    // collections.
    TStoredValues Other(nullptr);
    TStoredValue* Target = Other.Add();
    Target->SetValue("old");
    Target->Assign(Source);
    EXPECT_EQ(Target->Name(), "Source");
    EXPECT_EQ(Target->Value().AsInteger(), 12);
    EXPECT_EQ(Target->KeyString(), "k");
    TStoredValue* Empty = Values->Add();
    // Assigning from an item with no value clears the target's value rather than keeping 12.
    Target->Assign(Empty);
    EXPECT_TRUE(Target->Value().IsEmpty());
    Target->SetValue(1);
    TPersistent Stranger;
    // A plain TPersistent is no stored value; the assignment leaves the value at 1 and raises
    // nothing, or the test would fail here.
    Target->Assign(&Stranger);
    EXPECT_EQ(Target->Value().AsInteger(), 1);
}

// A number comes back as the same number from the registry and from an INI
// file; a value that 15 digits carry keeps its short text.
TEST_F(FormStorageValues, NumbersComeBackAsTheSameNumbers) {
    constexpr double Max = std::numeric_limits<double>::max();
    // Each number is paired with the text expected in the store, with "E" for the exponent: 1.0/3
    // takes 16 digits and the maximum 17. denorm_min gets the 15-digit "4.94065645841247E-324".
    // Floats get their own short text, "0.1" and "0.33333334", not that of their double widening.
    const std::pair<Variant, const char*> Numbers[] = {
        {Variant(0.1), "0.1"},
        {Variant(1.0 / 3), "0.3333333333333333"},
        {Variant(Max), "1.7976931348623157E308"},
        {Variant(-Max), "-1.7976931348623157E308"},
        {Variant(1.2345678901234568e17), "1.2345678901234568E17"},
        {Variant(std::numeric_limits<double>::denorm_min()), "4.94065645841247E-324"},
        {Variant(0.1f), "0.1"},
        {Variant(1.0f / 3), "0.33333334"},
    };
    for (const bool Registry : {true, false}) {
        SCOPED_TRACE(Registry ? "registry" : "INI file");
        const auto Setup = [&](TMainFormWindow&, TFormStorage& Storage) {
            Storage.SetUseRegistry(Registry);
            if (!Registry) Storage.SetIniFileName("numbers.ini");
            for (std::size_t I = 0; I < std::size(Numbers); ++I)
                Storage.SetStoredValue("N" + IntToStr(static_cast<int>(I)), Numbers[I].first);
        };
        TMainFormWindow* F = MakeForm(Setup);
        F->Show();
        F->Close();
        // Errors.front() is only reached when the list is not empty, as the streamed message is
        // evaluated only on failure.
        ASSERT_TRUE(Errors.empty()) << Errors.front();
        if (!Registry) {
            // Python reads the file's texts as they were written.
            const std::string Read = ConfigParserRead(File("numbers.ini"));
            for (std::size_t I = 0; I < std::size(Numbers); ++I)
                EXPECT_NE(Read.find("|N" + std::to_string(I) + "|" + Numbers[I].second + "\n"),
                          std::string::npos)
                    << Read;
        }
        // The restoring form starts each value at 0, so a matching number must have come from the
        // store.
        TMainFormWindow* G = MakeForm([&](TMainFormWindow&, TFormStorage& Storage) {
            Storage.SetUseRegistry(Registry);
            if (!Registry) Storage.SetIniFileName("numbers.ini");
            for (std::size_t I = 0; I < std::size(Numbers); ++I)
                Storage.SetStoredValue("N" + IntToStr(static_cast<int>(I)), 0);
        });
        G->Show();
        for (std::size_t I = 0; I < std::size(Numbers); ++I) {
            const Variant Back = StorageOf(G)->GetStoredValue("N" + IntToStr(static_cast<int>(I)));
            EXPECT_EQ(Back.AsString(), Numbers[I].second);
            double Value = 0;
            // AsDouble must parse every stored text, including those with exponents 308 and -324.
            ASSERT_NO_THROW(Value = Back.AsDouble()) << Back.AsString();
            const Variant& Saved = Numbers[I].first;
            // Single values are compared as floats, since their text only carries a float's
            // precision.
            if (Saved.Type() == varSingle)
                EXPECT_EQ(static_cast<float>(Value), static_cast<float>(Saved.AsDouble()))
                    << Back.AsString();
            else
                EXPECT_EQ(Value, Saved.AsDouble()) << Back.AsString();
        }
    }
}

// A value whose name an INI file cannot hold is reported, and the values
// after it are saved all the same.
TEST_F(FormStorageValues, AValueTheFileRefusesKeepsNoOtherFromBeingSaved) {
    // "=" separates key from value in an INI line, so "a=b" cannot be a key; the save is expected
    // to report one error naming it and still write First and Last around it.
    TMainFormWindow* F = MakeForm([](TMainFormWindow&, TFormStorage& Storage) {
        Storage.SetUseRegistry(false);
        Storage.SetIniFileName("refused.ini");
        Storage.SetStoredValue("First", 1);
        Storage.SetStoredValue("a=b", 2);
        Storage.SetStoredValue("Last", 3);
    });
    F->Show();
    F->Close();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("a=b"), AnsiString::npos) << Errors[0];
    const std::string Read = ConfigParserRead(File("refused.ini"));
    EXPECT_NE(Read.find(MainSection + "|First|1\n"), std::string::npos) << Read;
    EXPECT_NE(Read.find(MainSection + "|Last|3\n"), std::string::npos) << Read;
}

// Deleting the edit removes its line at once, so the save writes no Edit1_Text entry and ValueOf
// gives "<missing>".
TEST_F(FormStorageValues, FreeingAComponentDropsItsLines) {
    TMainFormWindow* F = MakeStoringForm();
    TFormStorage* S = StorageOf(F);
    ASSERT_EQ(S->StoredProps()->Count(), 1);
    delete EditOf(F);
    EXPECT_EQ(S->StoredProps()->Count(), 0);
    F->Show();
    F->Close();
    EXPECT_EQ(ValueOf(StoredValues(), "Edit1_Text"), "<missing>");
}

// The bound edit is owned by another form, yet freeing it still removes the line from F's storage.
TEST_F(FormStorageValues, LinesSetFromAListFollowTheirComponentsEvenOnAnotherForm) {
    TMainFormWindow* F = MakeForm();
    TMainFormWindow Other(nullptr);
    auto* Edit = new TEdit(&Other);
    Edit->SetName("Far");
    Edit->SetText("far text");
    TStringList Lines;
    Lines.AddObject("Far.Text", Edit);
    TFormStorage* S = StorageOf(F);
    S->SetStoredProps(&Lines);
    ASSERT_EQ(S->StoredProps()->Count(), 1);
    EXPECT_EQ(S->StoredProps()->Objects(0), Edit);
    delete Edit;
    EXPECT_EQ(S->StoredProps()->Count(), 0);
    F->Show();
    F->Close();
    EXPECT_EQ(ValueOf(StoredValues(), "Far_Text"), "<missing>");
}

// Store seeds the section before the form is made. Edit1.Tag is put first and its stored text is
// no number, yet the restore reports no error and goes on to restore the edit's text and Count.
TEST_F(FormStorageValues, ABadStoredPropertyIsSkippedAndTheRestIsRestored) {
    Store({{"Edit1_Tag", "not a number"}, {"Edit1_Text", "kept"}, {"Count", "9"}});
    TMainFormWindow* F = MakeStoringForm([](TMainFormWindow&, TFormStorage& Storage) {
        Storage.StoredProps()->Insert(0, "Edit1.Tag");
    });
    F->Show();
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(EditOf(F)->Text(), "kept");
    EXPECT_EQ(StorageOf(F)->GetStoredValue("Count").AsString(), "9");
}

// Streaming writes each property line with the component's current name, so the rename to
// "Renamed" shows in the text.
TEST_F(FormStorageValues, FormStreamNamesRenamedComponentsAndLeavesEmptyValuesOut) {
    TMainFormWindow* F = MakeStoringForm([](TMainFormWindow&, TFormStorage& Storage) {
        Storage.StoredValues()->Add()->SetName("Blank");
    });
    EditOf(F)->SetName("Renamed");
    // "Ghost.Text" is added after the form is made and names no component; the stream is expected
    // to hold no trace of it.
    StorageOf(F)->StoredProps()->Add("Ghost.Text");
    TMemoryStream Binary;
    WriteComponentRes(&Binary, F);
    Binary.SetPosition(0);
    TStringStream Text;
    ObjectBinaryToText(&Binary, &Text);
    const AnsiString Form = Text.DataString();
    EXPECT_NE(Form.find("'Renamed.Text'"), AnsiString::npos) << Form;
    EXPECT_EQ(Form.find("'Edit1.Text'"), AnsiString::npos) << Form;
    const auto Blank = Form.find("'Blank'");
    ASSERT_NE(Blank, AnsiString::npos) << Form;
    // The text from "'Blank'" to the next "end" is that item's block; Blank has no value, so no
    // Value property may appear in it, while Count's 42 is written as "Value = 42".
    const auto End = Form.find("end", Blank);
    EXPECT_EQ(Form.substr(Blank, End - Blank).find("Value"), AnsiString::npos) << Form;
    EXPECT_NE(Form.find("Value = 42"), AnsiString::npos) << Form;
    EXPECT_EQ(Form.find("Ghost"), AnsiString::npos) << Form;

    // Read back, the storage binds its lines and takes over the form's show.
    Store({{"Renamed_Text", "restored"}, {"NormPos", "10,20,300,400"}});
    auto Copy = std::make_unique<TMainFormWindow>(nullptr);
    Binary.SetPosition(0);
    // Reading the stream into a fresh form rebinds the line to the renamed edit, brings back Count
    // as the integer 42 and UseRegistry as true; its Show then restores the text and the position.
    ReadComponentRes(&Binary, Copy.get());
    TFormStorage* S = StorageOf(Copy.get());
    ASSERT_NE(S, nullptr);
    ASSERT_EQ(S->StoredProps()->Count(), 1);
    EXPECT_EQ(S->StoredProps()->Objects(0), Copy->FindComponent("Renamed"));
    EXPECT_EQ(S->GetStoredValue("Count").AsInteger(), 42);
    EXPECT_TRUE(S->UseRegistry());
    Copy->Show();
    EXPECT_EQ(dynamic_cast<TEdit*>(Copy->FindComponent("Renamed"))->Text(), "restored");
    EXPECT_EQ(Copy->Left(), 10);
}

} // namespace

