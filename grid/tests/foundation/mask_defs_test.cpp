/*
 * Tests mask definitions, their masks and the links that use them. A TgxMaskDefs holds a
 * collection of TgxMask items. New masks are named "Mask" plus their index, or their identifier if
 * that name is taken, and names must be unique regardless of case. Each setter fires the mask's
 * OnChange only when a value really changes, and BeginUpdate/EndUpdate fold changes into one
 * event. Collection changes reach every registered TgxMaskLink in link order, and destroying the
 * definitions unlinks each link, then tells it, newest first. A bad picture raises when set, and
 * shows one information box while a form loads at run time. TgoMaskEntry packs a name and a
 * picture into display and storage texts.
 */
#include "grid/foundation/MaskDefs.h"
#include "grid/tests/FormTextFixture.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "grid/model/BaseGrid.h"
#include "platform/gui/QtApp.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/StrUtils.h"
#include <stdexcept>
#include <string>

using namespace grid;

namespace {

class RecordingLink : public TgxMaskLink {
public:
    // Records each mask it is told about, a null one meaning a collection-wide change, then runs
    // the optional hook so a test can act in the middle of a notification.
    void MaskChanged(TgxMaskItem* Mask) override {
        Changes.push_back(Mask);
        if (OnChanged) OnChanged();
    }
    void MaskDefsDeleted() override {
        ++Deleted;
        // Stores what MaskDefs() reports while being told of the end, which shows whether the link
        // was already detached.
        SeenDefsAfterDelete = MaskDefs();
    }
    std::vector<TgxMaskItem*> Changes;
    std::function<void()> OnChanged;
    int Deleted = 0;
    TgxMaskDefsComponent* SeenDefsAfterDelete = nullptr;
};

class TestDefs : public TgxMaskDefs {
public:
    using TgxMaskDefs::TgxMaskDefs;
};

// The definitions have no owner, so the unique_ptr decides when they are destroyed and when links
// hear of the end.
std::unique_ptr<TestDefs> MakeDefs() {
    auto Defs = std::make_unique<TestDefs>(nullptr);
    Defs->SetName("Defs");
    return Defs;
}

TEST(MaskDefs, NamesAreUniqueWithoutCase) {
    auto Defs = MakeDefs();
    TgxMask* First = Defs->Masks()->Add();
    TgxMask* Second = Defs->Masks()->Add();
    EXPECT_EQ(First->GetName(), "Mask0");
    EXPECT_EQ(Second->GetName(), "Mask1");
    try {
        Second->SetName("MASK0");
        ADD_FAILURE();
    } catch (const EgxMaskError& E) {
        EXPECT_EQ(E.Message, "Defs: Mask 'MASK0' already exists. Mask names must be unique");
    }
    EXPECT_EQ(Second->GetName(), "Mask1");
    Second->SetName("MASK1"); // its own name in other case
    EXPECT_EQ(Second->GetName(), "MASK1");

    // A new mask at index 1 while Mask1 exists takes its identifier instead.
    auto Other = MakeDefs();
    Other->Masks()->Add();
    Other->Masks()->Add();
    Other->Masks()->Delete(0); // "Mask1" is now at index 0
    TgxMask* Third = Other->Masks()->Add();
    // Identifiers keep counting past deleted masks, so the third mask added gets 2. Its index 1
    // would name it Mask1, which exists, so it takes Mask2 from its identifier.
    EXPECT_EQ(Third->ID(), 2);
    EXPECT_EQ(Third->GetName(), "Mask2");
    EXPECT_EQ(Other->Masks()->FindUniqueName(Third), "Mask3"); // Mask1, Mask2 are taken
}

TEST(MaskDefs, FindsMasksByNameOrIndex) {
    auto Defs = MakeDefs();
    TgxMask* First = Defs->Masks()->Add();
    TgxMask* Second = Defs->Masks()->Add();
    EXPECT_EQ(Defs->GetMask(Variant(0)), First);
    // A string Variant is matched as a name without regard to case, and an integer Variant as an
    // index.
    EXPECT_EQ(Defs->GetMask(Variant("mask1")), Second);
    EXPECT_EQ(Defs->GetMask(Variant("nothing")), nullptr);
    // An index past the end raises, while an unknown name gives null.
    EXPECT_THROW(Defs->GetMask(Variant(2)), EListError);

    RecordingLink Link;
    // An unlinked link finds nothing.
    EXPECT_EQ(Link.GetMask("Mask0"), nullptr); // not linked yet
    Link.SetMaskDefs(Defs.get());
    EXPECT_EQ(Link.GetMask("MASK0"), First);
    EXPECT_EQ(Link.GetMask(""), nullptr);

    Second->SetPicture("###");
    // When no mask has that name, SetMask copies nothing.
    Defs->SetMask(Variant("absent"), Second); // nothing to assign to
    EXPECT_EQ(First->GetPicture(), "");
    EXPECT_THROW(Defs->SetMask(Variant("mask0"), Second), EgxMaskError); // the name is copied too
}

TEST(MaskDefs, AssignCopiesEverySettingInOneChange) {
    auto Defs = MakeDefs();
    TgxMask* Source = Defs->Masks()->Add();
    Source->SetAutoFill({mcOnExit});
    Source->SetEvaluate({});
    Source->GetTextCase()->SetCaseType(cstLower);
    Source->SetPicture("(###)");
    auto Target = std::make_unique<TgxMaskCollection>(nullptr);
    TgxMask* Copy = Target->Add();
    int Changes = 0;
    Copy->SetOnChange([&Changes](TObject*) { ++Changes; });
    // Assign copies every setting but fires OnChange only once.
    Copy->Assign(Source);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Copy->GetAutoFill(), TgxMaskChecks{mcOnExit});
    EXPECT_TRUE(Copy->GetEvaluate().Empty());
    // Both collections have a mask named Mask0, but they are different collections, so copying the
    // name does not clash.
    EXPECT_EQ(Copy->GetName(), "Mask0");
    EXPECT_EQ(Copy->GetTextCase()->CaseType(), cstLower);
    EXPECT_EQ(Copy->GetPicture(), "(###)");
    // The text case is copied into the target's own object, not shared.
    EXPECT_NE(Copy->GetTextCase(), Source->GetTextCase());
}

TEST(MaskDefs, TextCaseAloneAppliesToInput) {
    auto Defs = MakeDefs();
    TgxMask* Mask = Defs->Masks()->Add();
    Mask->GetTextCase()->SetCaseType(cstUpper);
    Mask->GetTextCase()->SetOptional(true);
    EXPECT_TRUE(Mask->ValidText("lower case", true));
    AnsiString Input = "ab1";
    // With an optional upper text case, whole texts in lower case still pass, but typed input is
    // rewritten in place to upper case.
    EXPECT_TRUE(Mask->ValidInput("X", Input, 2, false, true));
    EXPECT_EQ(Input, "AB1");

    Mask->GetTextCase()->SetOptional(false); // now binding on the whole text
    EXPECT_FALSE(Mask->ValidText("lower case", true));
    Mask->GetTextCase()->SetCaseType(cstNone);
    Input = "ab";
    EXPECT_TRUE(Mask->ValidInput("", Input, 1, true, true));
    EXPECT_EQ(Input, "ab");
}

// A form the designer has open, or one loaded by the running program.
class LoadedForm : public TForm {
public:
    explicit LoadedForm(bool Designing) : TForm(nullptr) {
        if (Designing) SetDesigning(true);
    }
};

TEST(MaskDefs, PictureErrorsFollowTheLoadingState) {
    // Position 4 is one past the end of the three-character picture, where the closing brace was
    // expected.
    const AnsiString Message = "Defs: Error in mask Mask0, expected '}' at position 4";
    const std::string Form = "object Form1: TForm\n"
                             "  object Defs: TgxMaskDefs\n"
                             "    Masks = <\n"
                             "      item\n        Name = 'Mask0'\n        Picture = '{##'\n"
                             "      end\n      item\n        Name = 'Mask1'\n"
                             "        Picture = '###'\n      end>\n"
                             "  end\n"
                             "end\n";

    // Setting a picture directly raises whether or not the form is designing. Reading form text
    // never raises: it shows one box at run time and nothing at design time.
    const struct {
        bool Reading, Designing, Raises;
        size_t Shown;
    } Cases[] = {{false, false, true, 0},
                 {true, false, false, 1},
                 {true, true, false, 0},
                 {false, true, true, 0}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << "reading " << C.Reading << " designing " << C.Designing);
        TMessageBoxRecorder Boxes;
        LoadedForm Owner(C.Designing);
        TgxMask* Mask = nullptr;
        if (C.Reading) {
            // The second mask is still read after the first one's bad picture.
            ReadFormText(Form, Owner); // goes on past the bad picture
            auto* Defs = dynamic_cast<TgxMaskDefs*>(Owner.FindComponent("Defs"));
            ASSERT_NE(Defs, nullptr);
            ASSERT_EQ(Defs->Masks()->Count(), 2);
            EXPECT_EQ(Defs->Masks()->Items(1)->GetPicture(), "###");
            Mask = Defs->Masks()->Items(0);
        } else {
            auto* Defs = new TgxMaskDefs(&Owner);
            Defs->SetName("Defs");
            Mask = Defs->Masks()->Add();
            try {
                Mask->SetPicture("{##");
                ADD_FAILURE();
            } catch (const EgxMaskError& E) {
                EXPECT_EQ(E.Message, Message);
            }
        }
        // At run time the framework's information dialog, one OK button.
        ASSERT_EQ(Boxes.Boxes.size(), C.Shown);
        if (C.Shown) {
            EXPECT_EQ(Boxes.Boxes[0].Text, Message);
            EXPECT_EQ(Boxes.Boxes[0].Caption, "Information");
            EXPECT_EQ(Boxes.Boxes[0].Flags & MB_ICONMASK, MB_ICONINFORMATION);
            EXPECT_EQ(Boxes.Boxes[0].Flags & MB_TYPEMASK, MB_OK);
        }
        // After a parse error the picture text is kept, and the mask then accepts any text.
        EXPECT_EQ(Mask->GetPicture(), "{##"); // kept, and accepts anything
        EXPECT_TRUE(Mask->ValidText("abc", true));
    }
}

TEST(MaskDefs, LinksHearOfChangesAndOfTheEnd) {
    auto Defs = MakeDefs();
    RecordingLink A, B, C;
    for (RecordingLink* L : {&A, &B, &C})
        L->SetMaskDefs(Defs.get());
    EXPECT_EQ(Defs->LinkCount(), 3);

    // A link that leaves while being told, and takes another with it.
    A.OnChanged = [&] {
        A.SetMaskDefs(nullptr);
        B.SetMaskDefs(nullptr);
    };
    TgxMask* Mask = Defs->Masks()->Add();
    EXPECT_EQ(A.Changes.size(), 1u);
    EXPECT_TRUE(B.Changes.empty()); // gone before its turn
    EXPECT_EQ(C.Changes.size(), 1u);
    EXPECT_EQ(Defs->LinkCount(), 1);

    // A mask's own setter does not notify the links, but deleting a mask from the collection does.
    Mask->SetPicture("##"); // a mask's own change goes to its OnChange only
    EXPECT_EQ(C.Changes.size(), 1u);
    Defs->Masks()->Delete(0);
    EXPECT_EQ(C.Changes.size(), 2u);

    {
        RecordingLink Brief;
        Brief.SetMaskDefs(Defs.get());
        EXPECT_EQ(Defs->LinkCount(), 2);
    } // unregisters itself
    EXPECT_EQ(Defs->LinkCount(), 1);

    A.SetMaskDefs(Defs.get());
    // Destroying the definitions tells A and C. B was unlinked earlier and hears nothing, and A
    // ends up unlinked.
    Defs.reset();
    EXPECT_EQ(A.Deleted, 1);
    EXPECT_EQ(C.Deleted, 1);
    EXPECT_EQ(B.Deleted, 0);
    EXPECT_EQ(A.MaskDefs(), nullptr);
    // The link saw MaskDefs() as null inside MaskDefsDeleted, so each link is detached before it
    // is told.
    EXPECT_EQ(C.SeenDefsAfterDelete, nullptr);
}

TEST(MaskDefs, EntryTexts) {
    TgoMaskEntry Entry;
    Entry.Name = "Phone";
    Entry.Picture = "###";
    // A five-character name is followed by five spaces, then the picture in parentheses. The
    // storage form is name, '~', picture, and a carriage return.
    EXPECT_EQ(Entry.GetDisplayName(), "Phone     (###)");
    EXPECT_EQ(Entry.GetStorageText(), "Phone~###\r");

    const struct {
        const char* Text;
        const char* Name;
        const char* Picture;
    } Cases[] = {{"Phone~###\r", "Phone", "###"},
                 {"Zip~#####", "Zip", "#####"},
                 {"Odd~a~b\r", "Odd", "a~b"},
                 {"JustAName", "JustAName", "kept"}};
    for (const auto& C : Cases) {
        TgoMaskEntry Back;
        Back.Picture = "kept";
        Back.SetStorageText(C.Text);
        EXPECT_EQ(Back.Name, C.Name);
        EXPECT_EQ(Back.Picture, C.Picture);
    }
}

} // namespace

// Masks defined by name in a definitions component: naming, lookup,
// change notification, links, form reading and the predefined entries.
using namespace grid;

namespace {

class LoggingMaskLink : public TgxMaskLink {
public:
    explicit LoggingMaskLink(std::vector<AnsiString>* Log, AnsiString Tag = "link")
        : FLog(Log), FTag(std::move(Tag)) {}
    void MaskChanged(TgxMaskItem* Mask) override {
        // A null mask stands for a change to the whole collection and is logged as "all".
        FLog->push_back(FTag + " changed " + (Mask ? Mask->GetName() : AnsiString("all")));
    }
    void MaskDefsDeleted() override {
        FLog->push_back(FTag + " deleted, linked " + (MaskDefs() ? "yes" : "no"));
    }

private:
    std::vector<AnsiString>* FLog;
    AnsiString FTag;
};

class MaskDefinitions : public ::testing::Test {
protected:
    MaskDefinitions() : Defs(std::make_unique<TgxMaskDefs>(nullptr)) { Defs->SetName("Defs"); }
    TgxMask* Add(const AnsiString& Name, const AnsiString& Picture = "") {
        TgxMask* M = Defs->Masks()->Add();
        M->SetName(Name);
        M->SetPicture(Picture);
        return M;
    }
    // Turns a raised EgxMaskError into its message, or "no error" when nothing is raised; other
    // exception types pass through.
    static AnsiString ErrorOf(const std::function<void()>& Action) {
        try {
            Action();
        } catch (const EgxMaskError& E) {
            return E.Message;
        }
        return "no error";
    }
    std::unique_ptr<TgxMaskDefs> Defs;
};

TEST_F(MaskDefinitions, NewMaskChecksAndFillsOnEditAndExit) {
    TgxMask* M = Defs->Masks()->Add();
    // A fresh mask checks and fills on both edit and exit, has no text case and an empty picture,
    // and uses its name as its display name.
    EXPECT_EQ(M->GetAutoFill(), (TgxMaskChecks{mcOnEdit, mcOnExit}));
    EXPECT_EQ(M->GetEvaluate(), (TgxMaskChecks{mcOnEdit, mcOnExit}));
    EXPECT_EQ(M->GetTextCase()->CaseType(), cstNone);
    EXPECT_FALSE(M->GetTextCase()->Optional());
    EXPECT_EQ(M->GetPicture(), AnsiString());
    EXPECT_EQ(M->ParentComponent(), Defs.get());
    EXPECT_EQ(M->GetDisplayName(), M->GetName());
}

TEST_F(MaskDefinitions, NewMasksAreNamedByIndexOrElseByIdentifier) {
    TgxMask* First = Defs->Masks()->Add();
    EXPECT_EQ(First->GetName(), AnsiString("Mask0"));
    EXPECT_EQ(Defs->Masks()->Add()->GetName(), AnsiString("Mask1"));
    TgxMask* Third = Defs->Masks()->Add();
    Defs->Masks()->Delete(0);
    Defs->Masks()->Delete(0);
    // After both deletions, Third sits at index 0 and takes the name Mask1. The next mask lands at
    // index 1, whose name is taken, so it is named by its identifier.
    Third->SetName("Mask1");
    TgxMask* Fourth = Defs->Masks()->Add();
    EXPECT_EQ(Fourth->GetName(), "Mask" + std::to_string(Fourth->ID()));
    EXPECT_NE(Fourth->GetName(), AnsiString("Mask1"));
    // The first free "Mask" number counting from the item's index is 2, because Mask1 is taken.
    EXPECT_EQ(Defs->Masks()->FindUniqueName(Fourth), AnsiString("Mask2"));
}

TEST_F(MaskDefinitions, NewMaskIsNamedEvenWhenIndexAndIdentifierNamesAreTaken) {
    // The second mask has index 1 and identifier 1, and Mask1 is taken.
    Defs->Masks()->Add()->SetName("Mask1");
    TgxMask* Second = nullptr;
    EXPECT_NO_THROW(Second = Defs->Masks()->Add());
    ASSERT_EQ(Defs->Masks()->Count(), 2);
    EXPECT_EQ(Defs->Masks()->Items(1)->GetName(), AnsiString("Mask2"));
    EXPECT_EQ(Second, Defs->Masks()->Items(1));
}

TEST_F(MaskDefinitions, NamesAreUniqueWithoutRegardToCase) {
    TgxMask* Phone = Add("Phone");
    TgxMask* Zip = Add("Zip");
    EXPECT_EQ(ErrorOf([&] { Zip->SetName("PHONE"); }),
              AnsiString("Defs: Mask 'PHONE' already exists. Mask names must be unique"));
    EXPECT_EQ(Zip->GetName(), AnsiString("Zip"));
    Phone->SetName("PHONE");
    EXPECT_EQ(Phone->GetName(), AnsiString("PHONE"));
    // A mask outside any definitions is not checked.
    TgxMask Loose(nullptr);
    Loose.SetName("Phone");
    EXPECT_EQ(Loose.GetName(), AnsiString("Phone"));
    // Nor does its error carry a component's name.
    EXPECT_EQ(ErrorOf([&] { Loose.SetPicture("#]"); }),
              AnsiString("Error in mask Phone, invalid character ']' at position 2"));
}

TEST_F(MaskDefinitions, MasksAreFoundByNameOrIndex) {
    TgxMask* First = Add("First", "###");
    TgxMask* Second = Add("Other");
    // Named Mask1 at index 0, this mask is still found by the integer 0, and by the string "mask1"
    // as a name rather than an index.
    First->SetName("Mask1");
    EXPECT_EQ(Defs->GetMask(Variant(0)), First);
    EXPECT_EQ(Defs->GetMask(Variant(1)), Second);
    EXPECT_EQ(Defs->GetMask(Variant(AnsiString("mask1"))), First);
    EXPECT_EQ(Defs->GetMask(Variant(AnsiString("missing"))), nullptr);
    EXPECT_ANY_THROW(Defs->GetMask(Variant(2)));
    EXPECT_EQ(Defs->Masks()->NameIndex("OTHER"), 1);
    EXPECT_EQ(Defs->Masks()->NameIndex("none"), -1);

    TgxMask Source(nullptr);
    Source.SetName("Other");
    Source.SetPicture("##");
    Source.GetTextCase()->SetCaseType(cstLower);
    // The source's name "Other" equals the target's, so only the other settings change.
    Defs->SetMask(Variant(AnsiString("other")), &Source);
    EXPECT_EQ(Second->GetPicture(), AnsiString("##"));
    EXPECT_EQ(Second->GetTextCase()->CaseType(), cstLower);
    // A name that is not found adds nothing.
    Defs->SetMask(Variant(AnsiString("missing")), &Source);
    EXPECT_EQ(Defs->Masks()->Count(), 2);
}

TEST_F(MaskDefinitions, MasksAreCopiedFromAnotherDefinitions) {
    Add("Old");
    TgxMaskDefs Source(nullptr);
    TgxMask* M = Source.Masks()->Add();
    M->SetName("Phone");
    M->SetPicture("###");
    M->GetTextCase()->SetCaseType(cstUpper);
    // SetMasks replaces the whole collection, so "Old" is gone and the copies belong to Defs.
    Defs->SetMasks(Source.Masks());
    ASSERT_EQ(Defs->Masks()->Count(), 1);
    TgxMask* Copy = Defs->Masks()->Items(0);
    EXPECT_EQ(Copy->GetName(), AnsiString("Phone"));
    EXPECT_EQ(Copy->GetPicture(), AnsiString("###"));
    EXPECT_EQ(Copy->GetTextCase()->CaseType(), cstUpper);
    EXPECT_EQ(Copy->ParentComponent(), Defs.get());
    // The copy raises on a bad picture, as masks in these definitions do.
    EXPECT_THROW(Copy->SetPicture("{"), EgxMaskError);
}

TEST_F(MaskDefinitions, OwnChangesAreReportedOnceEach) {
    TgxMask* M = Add("Phone");
    int Changes = 0;
    M->SetOnChange([&](TObject* Sender) {
        EXPECT_EQ(Sender, M);
        ++Changes;
    });
    struct Step {
        const char* What;
        std::function<void()> Do;
        int Expected;
    };
    TgxTextCase Upper;
    Upper.SetCaseType(cstUpper);
    Upper.SetOptional(true);
    TgxMask Other(nullptr);
    Other.SetName("Another");
    Other.SetPicture("###");
    Other.SetAutoFill({mcOnExit});
    // Each step expects one change when a value differs and none when the same value is set again.
    // SetTextCase and Assign count as a single change.
    const Step Steps[] = {
        {"auto fill", [&] { M->SetAutoFill({mcOnEdit}); }, 1},
        {"same auto fill", [&] { M->SetAutoFill({mcOnEdit}); }, 0},
        {"evaluate", [&] { M->SetEvaluate({}); }, 1},
        {"same evaluate", [&] { M->SetEvaluate({}); }, 0},
        {"name", [&] { M->SetName("Phone2"); }, 1},
        {"same name", [&] { M->SetName("Phone2"); }, 0},
        {"picture", [&] { M->SetPicture("##"); }, 1},
        {"case type", [&] { M->GetTextCase()->SetCaseType(cstTitle); }, 1},
        {"same case type", [&] { M->GetTextCase()->SetCaseType(cstTitle); }, 0},
        {"optional", [&] { M->GetTextCase()->SetOptional(true); }, 1},
        {"text case", [&] { M->SetTextCase(&Upper); }, 1},
        {"assign", [&] { M->Assign(&Other); }, 1},
    };
    for (const Step& S : Steps) {
        Changes = 0;
        S.Do();
        EXPECT_EQ(Changes, S.Expected) << S.What;
    }
    // SetTextCase copied Upper's values rather than adopting the object.
    EXPECT_NE(M->GetTextCase(), &Upper);
    EXPECT_EQ(M->GetName(), AnsiString("Another"));
    EXPECT_EQ(M->GetPicture(), AnsiString("###"));
    EXPECT_EQ(M->GetAutoFill(), TgxMaskChecks{mcOnExit});
    // Assign took cstNone from Other, replacing the upper case set just before.
    EXPECT_EQ(M->GetTextCase()->CaseType(), cstNone);

    // Nested updates report once at the end.
    Changes = 0;
    M->BeginUpdate();
    M->SetPicture("#");
    M->SetAutoFill({});
    EXPECT_EQ(Changes, 0);
    M->EndUpdate();
    EXPECT_EQ(Changes, 1);
}

TEST_F(MaskDefinitions, AssignChecksTheNameAndParsesThePicture) {
    Add("Phone");
    TgxMask* Zip = Add("Zip");
    TgxMask Source(nullptr);
    Source.SetName("phone");
    EXPECT_EQ(ErrorOf([&] { Zip->Assign(&Source); }),
              AnsiString("Defs: Mask 'phone' already exists. Mask names must be unique"));
    Source.SetName("Code");
    // This handler only suppresses errors in Source itself. Parsing inside Zip during Assign still
    // raises, after the name and picture have been taken.
    Source.SetOnParseError([](TObject*, const AnsiString&, bool& Raise) { Raise = false; });
    Source.SetPicture("{#");
    EXPECT_EQ(ErrorOf([&] { Zip->Assign(&Source); }),
              AnsiString("Defs: Error in mask Code, expected '}' at position 3"));
    EXPECT_EQ(Zip->GetName(), AnsiString("Code"));
    EXPECT_EQ(Zip->GetPicture(), AnsiString("{#"));
}

TEST_F(MaskDefinitions, EmptyPictureFollowsTheTextCase) {
    TgxMask* M = Add("Caps");
    M->GetTextCase()->SetCaseType(cstUpper);
    M->GetTextCase()->SetOptional(true);
    // With an empty picture, only the text case decides. Optional lets lower case text pass but
    // still raises typed input to upper case.
    EXPECT_TRUE(M->ValidText("lower case", true));
    AnsiString Input = "a";
    EXPECT_TRUE(M->ValidInput("", Input, 1, false, false));
    EXPECT_EQ(Input, AnsiString("A"));

    M->GetTextCase()->SetOptional(false);
    EXPECT_FALSE(M->ValidText("lower case", true));
    EXPECT_TRUE(M->ValidText("UPPER CASE", true));

    M->GetTextCase()->SetCaseType(cstNone);
    EXPECT_TRUE(M->ValidText("lower case", true));
    Input = "a";
    EXPECT_TRUE(M->ValidInput("", Input, 1, false, false));
    EXPECT_EQ(Input, AnsiString("a"));
}

TEST_F(MaskDefinitions, LinksHearOfCollectionChangesAndOfTheEnd) {
    std::vector<AnsiString> Log;
    auto First = std::make_unique<LoggingMaskLink>(&Log, "first");
    LoggingMaskLink Second(&Log, "second");
    First->SetMaskDefs(Defs.get());
    Second.SetMaskDefs(Defs.get());
    EXPECT_EQ(Defs->LinkCount(), 2);
    EXPECT_EQ(First->MaskDefs(), Defs.get());

    TgxMask* M = Add("Phone", "###");
    EXPECT_EQ(First->GetMask("PHONE"), M);
    EXPECT_EQ(First->GetMask(""), nullptr);
    ASSERT_FALSE(Log.empty());
    // Only the prefix is checked, because adding and then naming the mask may each notify.
    EXPECT_EQ(Log.front().substr(0, 14), AnsiString("first changed "));

    Log.clear();
    // Changed with a mask tells each link in the order they were linked, naming that mask.
    Defs->Changed(M);
    EXPECT_EQ(Log, (std::vector<AnsiString>{"first changed Phone", "second changed Phone"}));
    Log.clear();
    Defs->Masks()->Delete(0);
    EXPECT_FALSE(Log.empty());

    First.reset();
    EXPECT_EQ(Defs->LinkCount(), 1);
    LoggingMaskLink Third(&Log, "third");
    Third.SetMaskDefs(Defs.get());
    Log.clear();
    Defs.reset();
    // The end is told newest link first, and each link already sees itself unlinked.
    EXPECT_EQ(Log, (std::vector<AnsiString>{"third deleted, linked no", "second deleted, linked no"}));
    EXPECT_EQ(Second.MaskDefs(), nullptr);
    EXPECT_EQ(Second.GetMask("Phone"), nullptr);
}

TEST_F(MaskDefinitions, LinkMovesBetweenDefinitions) {
    std::vector<AnsiString> Log;
    TgxMaskDefs Other(nullptr);
    LoggingMaskLink Link(&Log);
    Link.SetMaskDefs(Defs.get());
    Link.SetMaskDefs(&Other);
    // Linking elsewhere unregisters from the old definitions first.
    EXPECT_EQ(Defs->LinkCount(), 0);
    EXPECT_EQ(Other.LinkCount(), 1);
    Link.SetMaskDefs(nullptr);
    EXPECT_EQ(Other.LinkCount(), 0);
    EXPECT_EQ(Link.MaskDefs(), nullptr);
}

TEST_F(MaskDefinitions, CollectionChangeReattachesTheParseErrorHandler) {
    TgxMask* M = Add("Phone");
    M->SetOnParseError([](TObject*, const AnsiString&, bool& Raise) { Raise = false; });
    M->SetPicture("#]");
    // A collection-wide change puts the component's own parse error handler back, so the next bad
    // picture raises again.
    Defs->Changed(nullptr);
    EXPECT_THROW(M->SetPicture("{"), EgxMaskError);
}

const char* BadForm = R"(object Defs: TgxMaskDefs
  Masks = <
    item
      Name = 'Bad'
      Picture = '#]'
    end
    item
      Name = 'Good'
      Picture = '###'
      TextCase.CaseType = cstUpper
    end>
end
)";

TEST_F(MaskDefinitions, BadPictureInAFormIsShownOnceAndLoadingGoesOn) {
    std::vector<TMessageBoxRequest> Shown;
    // Answers every box with 1 and records each request, so the test can count the boxes that were
    // shown.
    ScopedMessageBoxAnswerer Answer([&](const TMessageBoxRequest& R) {
        Shown.push_back(R);
        return 1;
    });
    TgxMaskDefs Loaded(nullptr);
    ReadFormText(BadForm, Loaded);
    ASSERT_EQ(Loaded.Masks()->Count(), 2);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_NE(Shown[0].Text.find("Error in mask Bad, invalid character ']' at position 2"),
              AnsiString::npos);
    // Only the icon bits are checked, and they must be the information icon.
    EXPECT_EQ(Shown[0].Flags & MB_ICONINFORMATION, MB_ICONINFORMATION);
    TgxMask* Bad = Loaded.Masks()->Items(0);
    EXPECT_EQ(Bad->GetPicture(), AnsiString("#]"));
    EXPECT_TRUE(Bad->ValidText("anything", true));
    TgxMask* Good = Loaded.Masks()->Items(1);
    EXPECT_EQ(Good->GetName(), AnsiString("Good"));
    EXPECT_EQ(Good->GetTextCase()->CaseType(), cstUpper);
    EXPECT_FALSE(Good->ValidText("12a", false));
    // Once loaded, a bad picture raises again.
    EXPECT_THROW(Good->SetPicture("#]"), EgxMaskError);

    // At design time the form loads silently.
    Shown.clear();
    // Puts the definitions themselves in design state, so this load shows no box.
    struct DesignedDefs : TgxMaskDefs {
        DesignedDefs() : TgxMaskDefs(nullptr) { SetDesigning(true); }
    } Designed;
    ReadFormText(BadForm, Designed);
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(Designed.Masks()->Count(), 2);
}

TEST_F(MaskDefinitions, MasksSurviveTheFormFile) {
    TgxMask* M = Add("Phone", "(###) ###-####");
    M->SetAutoFill({mcOnExit});
    M->SetEvaluate({});
    M->GetTextCase()->SetCaseType(cstTitle);
    M->GetTextCase()->SetOptional(true);
    Add("Plain");
    TgxMaskDefs Copy(nullptr);
    CopyThroughFormFile(*Defs, Copy);
    ASSERT_EQ(Copy.Masks()->Count(), 2);
    TgxMask* C = Copy.Masks()->Items(0);
    EXPECT_EQ(C->GetName(), AnsiString("Phone"));
    EXPECT_EQ(C->GetPicture(), AnsiString("(###) ###-####"));
    EXPECT_EQ(C->GetAutoFill(), TgxMaskChecks{mcOnExit});
    EXPECT_EQ(C->GetEvaluate(), TgxMaskChecks{});
    EXPECT_EQ(C->GetTextCase()->CaseType(), cstTitle);
    EXPECT_TRUE(C->GetTextCase()->Optional());
    EXPECT_EQ(Copy.Masks()->Items(1)->GetName(), AnsiString("Plain"));
    // Defaults are not written.
    const std::string Text = FormText(*Defs);
    // The first and last occurrences match, so CaseType is written only once: the plain mask's
    // default is left out, as is its empty picture.
    EXPECT_EQ(Text.find("CaseType"), Text.rfind("CaseType"));
    EXPECT_EQ(Text.find("Picture = ''"), std::string::npos);
}

TEST(MaskEntry, DisplayAndStorageTexts) {
    TgoMaskEntry E;
    E.Name = "Phone";
    E.Picture = "###";
    EXPECT_EQ(E.GetDisplayName(), AnsiString("Phone     (###)"));
    EXPECT_EQ(E.GetStorageText(), AnsiString("Phone~###\r"));
    TgoMaskEntry Back;
    Back.SetStorageText(E.GetStorageText());
    EXPECT_EQ(Back.Name, AnsiString("Phone"));
    EXPECT_EQ(Back.Picture, AnsiString("###"));
    Back.SetStorageText("Zip~#####~x");
    EXPECT_EQ(Back.Name, AnsiString("Zip"));
    EXPECT_EQ(Back.Picture, AnsiString("#####~x"));
    Back.SetStorageText("OnlyName");
    EXPECT_EQ(Back.Name, AnsiString("OnlyName"));
    EXPECT_EQ(Back.Picture, AnsiString("#####~x"));
}

} // namespace

// Mask definitions and the links that find masks in them, driven through
// their public calls and through form text as a saved form is loaded.
using namespace grid;

namespace {

// A root that can be put into design state, as the designer's form is.
class DesignRoot : public TComponent {
public:
    using TComponent::TComponent;
    void Design() { SetDesigning(true); }
};

// A link that writes down what it is told.
class LogLink : public TgxMaskLink {
public:
    LogLink(std::vector<std::string>& Log, std::string Tag) : FLog(Log), FTag(std::move(Tag)) {}
    void MaskChanged(TgxMaskItem* Mask) override {
        FLog.push_back(FTag + ":changed:" + (Mask ? Mask->GetName().c_str() : "all"));
    }
    void MaskDefsDeleted() override {
        FLog.push_back(FTag + ":deleted:" + (MaskDefs() ? "linked" : "nil"));
    }

private:
    std::vector<std::string>& FLog;
    std::string FTag;
};

struct Defs {
    TComponent Root{nullptr};
    // Root owns the definitions and deletes them when the fixture ends.
    TgxMaskDefs* D = new TgxMaskDefs(&Root);
    Defs() { D->SetName("MaskDefs1"); }
    TgxMask* Add(const char* Name, const char* Picture = "") {
        TgxMask* M = D->Masks()->Add();
        M->SetName(Name);
        // An empty picture is skipped, so only non-empty pictures are parsed.
        if (*Picture) M->SetPicture(Picture);
        return M;
    }
};

// Returns the EgxMaskError message, or a marker when nothing was raised; other exceptions
// propagate.
std::string RaisedMessage(const std::function<void()>& Call) {
    try {
        Call();
    } catch (const EgxMaskError& E) {
        return E.Message;
    }
    return "<nothing raised>";
}

} // namespace

TEST(MaskDefs, NewMaskHasBothChecksAndNoTextCaseAndIsNamedByIndex) {
    Defs F;
    TgxMask* First = F.D->Masks()->Add();
    TgxMask* Second = F.D->Masks()->Add();
    EXPECT_EQ(First->GetAutoFill(), (TgxMaskChecks{mcOnEdit, mcOnExit}));
    EXPECT_EQ(First->GetEvaluate(), (TgxMaskChecks{mcOnEdit, mcOnExit}));
    EXPECT_EQ(First->GetTextCase()->CaseType(), cstNone);
    EXPECT_FALSE(First->GetTextCase()->Optional());
    EXPECT_EQ(First->GetName(), "Mask0");
    EXPECT_EQ(Second->GetName(), "Mask1");
    EXPECT_EQ(First->GetDisplayName(), "Mask0");
    // The parent component is the definitions holding the collection, and null for a mask outside
    // one.
    EXPECT_EQ(First->ParentComponent(), F.D);
    TgxMask Loose(nullptr);
    EXPECT_EQ(Loose.ParentComponent(), nullptr);
}

TEST(MaskDefs, NewMaskLandingOnATakenIndexNameIsNamedByItsIdentifier) {
    Defs F;
    F.D->Masks()->Add();
    TgxMask* Kept = F.D->Masks()->Add();
    F.D->Masks()->Delete(0);
    Kept->SetName("Mask1");
    // Index 1, identifier 2.
    TgxMask* New = F.D->Masks()->Add();
    EXPECT_EQ(New->Index(), 1);
    EXPECT_EQ(New->GetName(), AnsiString("Mask") + IntToStr(New->ID()));
    EXPECT_EQ(New->GetName(), "Mask2");
    // The first free number from the index on, the item's own name counting
    // as taken.
    EXPECT_EQ(F.D->Masks()->FindUniqueName(New), "Mask3");
    Kept->SetName("Other");
    // Once Mask1 is free again, the search starts at index 1 and stops there.
    EXPECT_EQ(F.D->Masks()->FindUniqueName(New), "Mask1");
}

TEST(MaskDefs, RenamingChecksOtherMasksWithoutCase) {
    Defs F;
    TgxMask* Phone = F.Add("Phone");
    TgxMask* Zip = F.Add("Zip");
    EXPECT_EQ(RaisedMessage([&] { Zip->SetName("PHONE"); }),
              "MaskDefs1: Mask 'PHONE' already exists. Mask names must be unique");
    EXPECT_EQ(Zip->GetName(), "Zip");
    int Changes = 0;
    Phone->SetOnChange([&](TObject* Sender) {
        EXPECT_EQ(Sender, Phone);
        ++Changes;
    });
    // Setting the same name is no change. A rename that differs only in case is a change, and the
    // mask's own name does not count as a clash.
    Phone->SetName("Phone");
    EXPECT_EQ(Changes, 0);
    Phone->SetName("PHONE");
    EXPECT_EQ(Phone->GetName(), "PHONE");
    EXPECT_EQ(Changes, 1);
    // A mask outside any collection checks nothing.
    TgxMask Loose(nullptr);
    Loose.SetName("PHONE");
    EXPECT_EQ(Loose.GetName(), "PHONE");
}

TEST(MaskDefs, SettersReportOnlyRealChangesAndUpdatesReportOnce) {
    Defs F;
    TgxMask* M = F.Add("M");
    int Changes = 0;
    M->SetOnChange([&](TObject*) { ++Changes; });
    struct Step {
        const char* What;
        std::function<void()> Call;
        int Expected;
    };
    const Step Steps[] = {
        {"same AutoFill",
         [&] {
             // These are the default checks, so nothing changes.
             M->SetAutoFill({mcOnEdit, mcOnExit});
         },
         0},
        {"new AutoFill", [&] { M->SetAutoFill({mcOnExit}); }, 1},
        {"same Evaluate",
         [&] {
             M->SetEvaluate({mcOnEdit, mcOnExit});
         },
         0},
        {"new Evaluate", [&] { M->SetEvaluate({}); }, 1},
        {"picture", [&] { M->SetPicture("###"); }, 1},
        {"case type", [&] { M->GetTextCase()->SetCaseType(cstUpper); }, 1},
        {"nested updates",
         [&] {
             M->BeginUpdate();
             M->BeginUpdate();
             M->SetAutoFill({mcOnEdit});
             M->SetPicture("##");
             // Only the outer EndUpdate fires, once, for both changes.
             M->EndUpdate();
             EXPECT_EQ(Changes, 0);
             M->EndUpdate();
         },
         1},
    };
    for (const Step& S : Steps) {
        Changes = 0;
        S.Call();
        EXPECT_EQ(Changes, S.Expected) << S.What;
    }
    EXPECT_EQ(M->GetAutoFill(), TgxMaskChecks{mcOnEdit});
    EXPECT_EQ(M->GetEvaluate(), TgxMaskChecks{});
    EXPECT_EQ(M->GetPicture(), "##");
}

TEST(MaskDefs, TextCaseIsCopiedIntoTheMasksOwnRule) {
    Defs F;
    TgxMask* M = F.Add("M");
    TgxTextCase* Own = M->GetTextCase();
    int Changes = 0;
    M->SetOnChange([&](TObject*) { ++Changes; });
    TgxTextCase Given;
    Given.SetCaseType(cstLower);
    Given.SetOptional(true);
    M->SetTextCase(&Given);
    // The mask keeps its own text case object and copies the given values into it, with one change
    // event.
    EXPECT_EQ(M->GetTextCase(), Own);
    EXPECT_EQ(Own->CaseType(), cstLower);
    EXPECT_TRUE(Own->Optional());
    EXPECT_EQ(Changes, 1);
}

TEST(MaskDefs, AssignCopiesEveryPropertyThroughItsSetterWithOneChange) {
    Defs F;
    TgxMask* Source = F.Add("Phone", "###-####");
    Source->SetAutoFill({mcOnExit});
    Source->SetEvaluate({mcOnEdit});
    Source->GetTextCase()->SetCaseType(cstUpper);
    TgxMask* Target = F.Add("Other");
    int Changes = 0;
    Target->SetOnChange([&](TObject*) { ++Changes; });

    // The name is checked: the target may not take the source's name here.
    EXPECT_EQ(RaisedMessage([&] { Target->Assign(Source); }),
              "MaskDefs1: Mask 'Phone' already exists. Mask names must be unique");

    Defs G;
    TgxMask* Copy = G.Add("Copy");
    Copy->SetOnChange([&](TObject*) { ++Changes; });
    Changes = 0;
    Copy->Assign(Source);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Copy->GetName(), "Phone");
    EXPECT_EQ(Copy->GetPicture(), "###-####");
    EXPECT_EQ(Copy->GetAutoFill(), TgxMaskChecks{mcOnExit});
    EXPECT_EQ(Copy->GetEvaluate(), TgxMaskChecks{mcOnEdit});
    EXPECT_EQ(Copy->GetTextCase()->CaseType(), cstUpper);
    EXPECT_TRUE(Copy->ValidText("555-1234", true));
    EXPECT_FALSE(Copy->ValidText("555-12x4", true));
}

TEST(MaskDefs, ValidTextAndInputFollowPictureAndTextCase) {
    struct Case {
        const char* Picture;
        TgxCaseType CaseType;
        bool Optional;
        const char* Text;
        bool TextValid;
        const char* Typed;
        // When input is refused, Input is not compared afterwards.
        const char* Inserted; // nullptr: the input is refused
    };
    const Case Cases[] = {
        {"", cstNone, false, "anything 1", true, "ab", "ab"},
        {"", cstUpper, true, "lower", true, "ab", "AB"},
        {"", cstUpper, false, "lower", false, "ab", "AB"},
        {"###", cstNone, false, "12a", false, "a", nullptr},
        {"###", cstNone, false, "123", true, "1", "1"},
    };
    for (const Case& C : Cases) {
        Defs F;
        TgxMask* M = F.Add("M", C.Picture);
        M->GetTextCase()->SetCaseType(C.CaseType);
        M->GetTextCase()->SetOptional(C.Optional);
        SCOPED_TRACE(std::string(C.Picture) + " / " + C.Text);
        EXPECT_EQ(M->ValidText(C.Text, true), C.TextValid);
        AnsiString Input = C.Typed;
        bool Accepted = M->ValidInput("", Input, 1, false, true);
        EXPECT_EQ(Accepted, C.Inserted != nullptr);
        if (C.Inserted) EXPECT_EQ(Input, C.Inserted);
    }
}

TEST(MaskDefs, BadPictureRaisesKeepsTheTextAndThenAcceptsEverything) {
    Defs F;
    TgxMask* M = F.Add("M", "###");
    int Changes = 0;
    M->SetOnChange([&](TObject*) { ++Changes; });
    // The picture text is stored and the change reported before the parse error is raised. The
    // message carries the definitions' name as its prefix.
    std::string Message = RaisedMessage([&] { M->SetPicture("[#"); });
    EXPECT_EQ(Message.rfind("MaskDefs1: ", 0), 0u) << Message;
    EXPECT_EQ(M->GetPicture(), "[#");
    EXPECT_EQ(Changes, 1);
    // A picture that failed to parse accepts any text until a good one is set.
    EXPECT_TRUE(M->ValidText("anything at all", true));
    M->SetPicture("#");
    EXPECT_FALSE(M->ValidText("x", true));

    // Without definitions around it the message stands alone.
    TgxMask Loose(nullptr);
    Message = RaisedMessage([&] { Loose.SetPicture("[#"); });
    EXPECT_NE(Message, "<nothing raised>");
    // A mask outside definitions gives a message that does not start with a component name and
    // colon.
    EXPECT_NE(Message.rfind(": ", 0), 0u) << Message;
    EXPECT_EQ(Loose.GetPicture(), "[#");
}

TEST(MaskDefs, ParseErrorHandlerSeesTheRaiseFlagSetAndIsReattachedOnCollectionChange) {
    Defs F;
    TgxMask* M = F.Add("M");
    bool Seen = false;
    M->SetOnParseError([&](TObject* Sender, const AnsiString&, bool& Raise) {
        EXPECT_EQ(Sender, M);
        // The handler receives Raise already true; clearing it stops the exception.
        EXPECT_TRUE(Raise);
        Raise = false;
        Seen = true;
    });
    EXPECT_NO_THROW(M->SetPicture("[#"));
    EXPECT_TRUE(Seen);
    // A change of the collection puts the component's own handler back.
    F.D->Masks()->Add();
    Seen = false;
    EXPECT_THROW(M->SetPicture("[##"), EgxMaskError);
    EXPECT_FALSE(Seen);

    // A handler that fails passes its own error on; the mask still holds
    // the picture it was given, as the text it checks with.
    M->SetPicture("###");
    int Changes = 0;
    M->SetOnChange([&](TObject*) { ++Changes; });
    M->SetOnParseError([](TObject*, const AnsiString&, bool&) {
        throw std::runtime_error("handler failed");
    });
    // An exception thrown by the handler propagates unchanged.
    EXPECT_THROW(M->SetPicture("{##"), std::runtime_error);
    EXPECT_EQ(M->GetPicture(), "{##");
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(M->ValidText("abc", true));
}

TEST(MaskDefs, FindingMasksByNameOrIndex) {
    Defs F;
    TgxMask* First = F.Add("Phone");
    TgxMask* Second = F.Add("Mask1");
    TgxMaskCollection* C = F.D->Masks();
    // The collection and the definitions resolve Variants the same way.
    EXPECT_EQ(C->GetMask(Variant(0)), First);
    EXPECT_EQ(C->GetMask(Variant(AnsiString("mask1"))), Second);
    EXPECT_EQ(F.D->GetMask(Variant(AnsiString("PHONE"))), First);
    EXPECT_EQ(C->GetMask(Variant(AnsiString("none"))), nullptr);
    EXPECT_THROW(C->GetMask(Variant(2)), EListError);
    EXPECT_EQ(C->NameIndex("MASK1"), 1);
    EXPECT_EQ(C->NameIndex("none"), -1);

    TgxMask Source(nullptr);
    Source.SetName("Phone");
    Source.SetPicture("(###)");
    F.D->SetMask(Variant(AnsiString("phone")), &Source);
    EXPECT_EQ(First->GetPicture(), "(###)");
    F.D->SetMask(Variant(AnsiString("none")), &Source);
    EXPECT_EQ(C->Count(), 2);
}

TEST(MaskDefs, LinksFindMasksHearOfCollectionChangesAndOfTheEnd) {
    std::vector<std::string> Log;
    // Deleting Root later destroys both D and Other.
    auto* Root = new TComponent(nullptr);
    auto* D = new TgxMaskDefs(Root);
    D->SetName("MaskDefs1");
    auto* Other = new TgxMaskDefs(Root);
    LogLink A(Log, "a"), B(Log, "b");
    A.SetMaskDefs(D);
    B.SetMaskDefs(D);
    EXPECT_EQ(A.MaskDefs(), D);
    EXPECT_EQ(D->LinkCount(), 2);

    TgxMask* M = D->Masks()->Add();
    M->SetName("Phone");
    EXPECT_EQ(A.GetMask("phone"), M);
    EXPECT_EQ(A.GetMask(""), nullptr);
    TgxMaskLink Unlinked;
    EXPECT_EQ(Unlinked.GetMask("Phone"), nullptr);

    Log.clear();
    D->Masks()->Add();
    D->Masks()->Delete(1);
    // Adding and deleting each tell every link of a collection-wide change (null, logged "all"), A
    // before B.
    EXPECT_EQ(Log, (std::vector<std::string>{"a:changed:all", "b:changed:all", "a:changed:all",
                                             "b:changed:all"}));

    // Moving a link over to other definitions.
    B.SetMaskDefs(Other);
    EXPECT_EQ(D->LinkCount(), 1);
    EXPECT_EQ(Other->LinkCount(), 1);
    // B is relinked after A, so it is now the newest link.
    B.SetMaskDefs(D);

    Log.clear();
    {
        LogLink Gone(Log, "gone");
        Gone.SetMaskDefs(D);
        EXPECT_EQ(D->LinkCount(), 3);
    }
    // The scoped link unregistered itself on destruction and heard nothing of the end.
    EXPECT_EQ(D->LinkCount(), 2);

    delete Root;
    // Newest first: B was relinked last, so it is told before A, and both are already unlinked.
    EXPECT_EQ(Log, (std::vector<std::string>{"b:deleted:nil", "a:deleted:nil"}));
    EXPECT_EQ(A.MaskDefs(), nullptr);
    EXPECT_EQ(B.MaskDefs(), nullptr);
}

TEST(MaskDefs, StorageAndDisplayTextsOfAnEntry) {
    TgoMaskEntry E;
    E.Name = "Phone";
    E.Picture = "###";
    EXPECT_EQ(E.GetDisplayName(), "Phone     (###)");
    EXPECT_EQ(E.GetStorageText(), "Phone~###\r");
    TgoMaskEntry Back;
    Back.SetStorageText(E.GetStorageText());
    EXPECT_EQ(Back.Name, "Phone");
    EXPECT_EQ(Back.Picture, "###");
    Back.SetStorageText("Zip~#~#");
    EXPECT_EQ(Back.Name, "Zip");
    EXPECT_EQ(Back.Picture, "#~#");
    Back.SetStorageText("Zip~#\r\r");
    // Only one trailing carriage return is stripped.
    EXPECT_EQ(Back.Picture, "#\r");
    Back.SetStorageText("Zip~#~#");
    Back.SetStorageText("OnlyName");
    EXPECT_EQ(Back.Name, "OnlyName");
    EXPECT_EQ(Back.Picture, "#~#");
}

TEST(MaskDefs, MasksTravelThroughAFormFile) {
    TComponent Source(nullptr);
    auto* D = new TgxMaskDefs(&Source);
    D->SetName("MaskDefs1");
    TgxMask* M = D->Masks()->Add();
    M->SetName("Phone");
    M->SetPicture("###-####");
    M->SetAutoFill({mcOnExit});
    M->GetTextCase()->SetCaseType(cstUpper);
    // A default-looking name on the second mask must come back exactly as written.
    D->Masks()->Add()->SetName("Mask0");

    TComponent Loaded(nullptr);
    CopyThroughFormFile(Source, Loaded);
    auto* L = dynamic_cast<TgxMaskDefs*>(Loaded.FindComponent("MaskDefs1"));
    ASSERT_NE(L, nullptr);
    ASSERT_EQ(L->Masks()->Count(), 2);
    TgxMask* Back = L->Masks()->Items(0);
    EXPECT_EQ(Back->GetName(), "Phone");
    EXPECT_EQ(Back->GetPicture(), "###-####");
    EXPECT_EQ(Back->GetAutoFill(), TgxMaskChecks{mcOnExit});
    // Evaluate was never set, so the default survives the round trip.
    EXPECT_EQ(Back->GetEvaluate(), (TgxMaskChecks{mcOnEdit, mcOnExit}));
    EXPECT_EQ(Back->GetTextCase()->CaseType(), cstUpper);
    EXPECT_EQ(L->Masks()->Items(1)->GetName(), "Mask0");
    EXPECT_EQ(Back->ParentComponent(), L);
}

TEST(MaskDefs, BadPictureInAFormIsShownOnceAtRunTimeAndSilentAtDesignTime) {
    const std::string Form = "object Root: TComponent\n"
                             "  object MaskDefs1: TgxMaskDefs\n"
                             "    Masks = <\n"
                             "      item\n"
                             "        Name = 'Bad'\n"
                             "        Picture = '[#'\n"
                             "      end\n"
                             "      item\n"
                             "        Name = 'Good'\n"
                             "        Picture = '###'\n"
                             "      end>\n"
                             "  end\n"
                             "end\n";
    for (bool Designing : {false, true}) {
        SCOPED_TRACE(Designing ? "design time" : "run time");
        TMessageBoxRecorder Boxes;
        DesignRoot Root(nullptr);
        if (Designing) Root.Design();
        // Reading never raises; the bad picture is reported by a box or not at all.
        ASSERT_NO_THROW(ReadFormText(Form, Root));
        auto* D = dynamic_cast<TgxMaskDefs*>(Root.FindComponent("MaskDefs1"));
        ASSERT_NE(D, nullptr);
        ASSERT_EQ(D->Masks()->Count(), 2);
        EXPECT_EQ(D->Masks()->Items(0)->GetPicture(), "[#");
        EXPECT_TRUE(D->Masks()->Items(0)->ValidText("anything", true));
        EXPECT_EQ(D->Masks()->Items(1)->GetName(), "Good");
        EXPECT_FALSE(D->Masks()->Items(1)->ValidText("12x", true));
        if (Designing) {
            EXPECT_TRUE(Boxes.Boxes.empty());
        } else {
            ASSERT_EQ(Boxes.Boxes.size(), 1u);
            EXPECT_EQ(Boxes.Boxes[0].Caption, "Information");
            // Pos gives 0 when the prefix is missing, so nonzero means the message names the
            // definitions.
            EXPECT_NE(Pos("MaskDefs1: ", Boxes.Boxes[0].Text), 0);
        }
        // Once loaded, a bad picture raises again.
        EXPECT_THROW(D->Masks()->Items(1)->SetPicture("[#"), EgxMaskError);
    }
}

TEST(MaskDefs, AssigningTheMasksOfOtherDefinitionsCopiesEveryName) {
    // These names collide with the "Mask" plus index names new items receive. The copy must still
    // end with exactly these names in order, and tell the link.
    const std::vector<std::vector<const char*>> Lists = {
        {"Mask1", "Mask0"},
        {"Phone", "Mask0", "Mask1"},
        {"Mask2", "Mask1", "Mask0"},
    };
    for (const auto& Names : Lists) {
        Defs From, Into;
        for (const char* N : Names)
            From.Add(N, "#");
        Into.Add("Old");
        std::vector<std::string> Log;
        LogLink Link(Log, "l");
        Link.SetMaskDefs(Into.D);
        Into.D->SetMasks(From.D->Masks());
        ASSERT_EQ(Into.D->Masks()->Count(), static_cast<int>(Names.size()));
        for (int I = 0; I < static_cast<int>(Names.size()); ++I) {
            EXPECT_EQ(Into.D->Masks()->Items(I)->GetName(), Names[static_cast<std::size_t>(I)]);
            EXPECT_EQ(Into.D->Masks()->Items(I)->GetPicture(), "#");
        }
        EXPECT_FALSE(Log.empty());
    }
}

TEST(MaskDefs, LinkingTwiceListsTheLinkOnceAndOddIndexesAreChecked) {
    Defs F;
    F.Add("A");
    TgxMaskLink Link;
    Link.SetMaskDefs(F.D);
    // Linking to the same definitions again does not add a second entry.
    Link.SetMaskDefs(F.D);
    EXPECT_EQ(F.D->LinkCount(), 1);
    Link.SetMaskDefs(nullptr);
    EXPECT_EQ(F.D->LinkCount(), 0);
    EXPECT_EQ(Link.MaskDefs(), nullptr);
    EXPECT_THROW(F.D->GetMask(Variant(-1)), EListError);
    // A floating Variant 0.0 selects index 0, while a negative index raises.
    EXPECT_EQ(F.D->GetMask(Variant(0.0)), F.D->Masks()->Items(0));
}

TEST(MaskDefs, AGridLetsGoOfDefinitionsThatGoFirstAndTheyOfAGridThatGoesFirst) {
    EnsureQtApplication();
    {
        auto* Root = new TComponent(nullptr);
        auto* D = new TgxMaskDefs(Root);
        TgxBaseGrid Grid(nullptr);
        Grid.SetMaskDefs(D);
        EXPECT_EQ(Grid.GetMaskDefs(), D);
        EXPECT_EQ(D->LinkCount(), 1);
        // Deleting Root destroys D, and the grid drops its reference.
        delete Root;
        EXPECT_EQ(Grid.GetMaskDefs(), nullptr);
    }
    {
        TComponent Root(nullptr);
        auto* D = new TgxMaskDefs(&Root);
        {
            TgxBaseGrid Grid(nullptr);
            Grid.SetMaskDefs(D);
        }
        // A destroyed grid has unregistered, so the following change reaches no link.
        EXPECT_EQ(D->LinkCount(), 0);
        D->Masks()->Add();
    }
}

namespace {

class RaisingLink : public RecordingLink {
public:
    explicit RaisingLink(const char* Name) : FName(Name) {}
    // Records the call first, so the test can see it was told, then raises.
    void MaskChanged(TgxMaskItem* Mask) override {
        RecordingLink::MaskChanged(Mask);
        throw Exception(AnsiString(FName) + " refuses the change");
    }
    void MaskDefsDeleted() override {
        RecordingLink::MaskDefsDeleted();
        throw Exception(AnsiString(FName) + " refuses the end");
    }

private:
    const char* FName;
};

// A link that raises, on a change or at the end, keeps none of the others
// from hearing of it: the change passes the first error on once all are
// told; the end, which no caller is there to take it from, shows it in the
// application's exception display.
TEST(MaskDefs, ALinkThatRaisesKeepsNoOtherFromHearing) {
    std::vector<AnsiString> Shown;
    // Collects what the application's exception display receives; it is cleared again at the end.
    Application->OnException = [&Shown](TObject*, const Exception& E) {
        Shown.push_back(E.Message);
    };
    auto Defs = MakeDefs();
    RaisingLink First("first");
    RecordingLink Quiet;
    RaisingLink Last("last");
    for (RecordingLink* L : {static_cast<RecordingLink*>(&First), &Quiet,
                             static_cast<RecordingLink*>(&Last)})
        L->SetMaskDefs(Defs.get());
    try {
        Defs->Masks()->Add();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message, "first refuses the change");
    }
    // The mask is added even though a link raised.
    EXPECT_EQ(Defs->Masks()->Count(), 1);
    for (RecordingLink* L : {static_cast<RecordingLink*>(&First), &Quiet,
                             static_cast<RecordingLink*>(&Last)})
        EXPECT_EQ(L->Changes.size(), 1u);
    Defs.reset();
    for (RecordingLink* L : {static_cast<RecordingLink*>(&First), &Quiet,
                             static_cast<RecordingLink*>(&Last)}) {
        EXPECT_EQ(L->Deleted, 1);
        EXPECT_EQ(L->MaskDefs(), nullptr);
    }
    // The end is told to every link, but only Last's error, raised first as the newest link, is
    // shown.
    EXPECT_EQ(Shown, std::vector<AnsiString>{"last refuses the end"});
    Application->OnException = nullptr;
}

} // namespace
