/*
 * Exercises mask definitions through their public calls: default and case-insensitive unique
 * names, lookup by index or name, copying one mask onto another, case conversion, bad pictures
 * while a form is read, the link notifications, and the text form of a mask entry. A TgxMaskDefs
 * owns a collection of masks, and links register with it through SetMaskDefs. Adding or deleting a
 * mask tells every registered link through MaskChanged. Destroying the definitions calls
 * MaskDefsDeleted on each link. RecordingLink keeps a log of both calls so the expectations can
 * check who was told, how often and in what state.
 */
#include "grid/foundation/MaskDefs.h"
#include "grid/tests/FormTextFixture.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {

// Logs every notification it receives. OnChanged lets a test act from inside the definitions'
// notification loop, for example by unlinking links.
class RecordingLink : public TgxMaskLink {
public:
    // The mask is logged before OnChanged runs, so a link that unlinks itself in OnChanged still
    // counts as told once.
    void MaskChanged(TgxMaskItem* Mask) override {
        Changes.push_back(Mask);
        if (OnChanged) OnChanged();
    }
    // Captures MaskDefs() as it stands during the call. LinksHearOfChangesAndOfTheEnd expects null
    // here, so a link is already detached when it hears of the end.
    void MaskDefsDeleted() override {
        ++Deleted;
        SeenDefsAfterDelete = MaskDefs();
    }
    std::vector<TgxMaskItem*> Changes;
    std::function<void()> OnChanged;
    int Deleted = 0;
    TgxMaskDefsComponent* SeenDefsAfterDelete = nullptr;
};

// Only re-exports the base constructors. MakeDefs builds an ownerless instance named "Defs", and
// error messages carry that name as their prefix, as in "Defs: Mask 'MASK0' already exists".
class TestDefs : public TgxMaskDefs {
public:
    using TgxMaskDefs::TgxMaskDefs;
};

std::unique_ptr<TestDefs> MakeDefs() {
    auto Defs = std::make_unique<TestDefs>(nullptr);
    Defs->SetName("Defs");
    return Defs;
}

TEST(MaskDefs, NamesAreUniqueWithoutCase) {
    auto Defs = MakeDefs();
    // New masks are named "Mask" plus a number, here 0 then 1.
    TgxMask* First = Defs->Masks()->Add();
    TgxMask* Second = Defs->Masks()->Add();
    EXPECT_EQ(First->GetName(), "Mask0");
    EXPECT_EQ(Second->GetName(), "Mask1");
    try {
        // "MASK0" differs from "Mask0" only in case, yet it still clashes.
        Second->SetName("MASK0");
        ADD_FAILURE();
    } catch (const EgxMaskError& E) {
        EXPECT_EQ(E.Message, "Defs: Mask 'MASK0' already exists. Mask names must be unique");
    }
    // A refused rename leaves the old name in place.
    EXPECT_EQ(Second->GetName(), "Mask1");
    Second->SetName("MASK1"); // its own name in other case
    EXPECT_EQ(Second->GetName(), "MASK1");

    // A new mask at index 1 while Mask1 exists takes its identifier instead.
    auto Other = MakeDefs();
    Other->Masks()->Add();
    Other->Masks()->Add();
    // After this delete the surviving mask is "Mask1" at index 0. The next Add would take index 1,
    // but "Mask1" is taken, so it gets ID 2 and the name "Mask2".
    Other->Masks()->Delete(0); // "Mask1" is now at index 0
    TgxMask* Third = Other->Masks()->Add();
    EXPECT_EQ(Third->ID(), 2);
    EXPECT_EQ(Third->GetName(), "Mask2");
    // FindUniqueName does not skip the mask it is asked about. Mask1 and Mask2 are both counted as
    // taken, so Mask3 comes back.
    EXPECT_EQ(Other->Masks()->FindUniqueName(Third), "Mask3"); // Mask1, Mask2 are taken
}

TEST(MaskDefs, FindsMasksByNameOrIndex) {
    auto Defs = MakeDefs();
    TgxMask* First = Defs->Masks()->Add();
    TgxMask* Second = Defs->Masks()->Add();
    // An integer Variant selects by index and a string selects by name, ignoring case. An unknown
    // name gives null, while an index past the end (2 of 2) throws EListError.
    EXPECT_EQ(Defs->GetMask(Variant(0)), First);
    EXPECT_EQ(Defs->GetMask(Variant("mask1")), Second);
    EXPECT_EQ(Defs->GetMask(Variant("nothing")), nullptr);
    EXPECT_THROW(Defs->GetMask(Variant(2)), EListError);

    RecordingLink Link;
    // An unlinked link finds nothing, and an empty name finds nothing even once linked.
    EXPECT_EQ(Link.GetMask("Mask0"), nullptr); // not linked yet
    Link.SetMaskDefs(Defs.get());
    EXPECT_EQ(Link.GetMask("MASK0"), First);
    EXPECT_EQ(Link.GetMask(""), nullptr);

    Second->SetPicture("###");
    // SetMask copies Second onto the mask the key names. With no such mask nothing changes, so
    // First keeps its empty picture.
    Defs->SetMask(Variant("absent"), Second); // nothing to assign to
    EXPECT_EQ(First->GetPicture(), "");
    // Copying Second, named "Mask1", onto Mask0 would give two masks that name, so the copy is
    // refused.
    EXPECT_THROW(Defs->SetMask(Variant("mask0"), Second), EgxMaskError); // the name is copied too
}

// Assign copies auto-fill, evaluate, text case and picture onto a mask in another collection, and
// OnChange fires once for the whole copy, not once per setting.
TEST(MaskDefs, AssignCopiesEverySettingInOneChange) {
    auto Defs = MakeDefs();
    TgxMask* Source = Defs->Masks()->Add();
    Source->SetAutoFill({mcOnExit});
    // An empty evaluate set is copied as empty, not skipped.
    Source->SetEvaluate({});
    Source->GetTextCase()->SetCaseType(cstLower);
    Source->SetPicture("(###)");
    auto Target = std::make_unique<TgxMaskCollection>(nullptr);
    TgxMask* Copy = Target->Add();
    int Changes = 0;
    Copy->SetOnChange([&Changes](TObject*) { ++Changes; });
    Copy->Assign(Source);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Copy->GetAutoFill(), TgxMaskChecks{mcOnExit});
    EXPECT_TRUE(Copy->GetEvaluate().Empty());
    EXPECT_EQ(Copy->GetName(), "Mask0");
    EXPECT_EQ(Copy->GetTextCase()->CaseType(), cstLower);
    EXPECT_EQ(Copy->GetPicture(), "(###)");
    // The text case object is copied, not shared: the target has its own with the same case type.
    EXPECT_NE(Copy->GetTextCase(), Source->GetTextCase());
}

TEST(MaskDefs, TextCaseAloneAppliesToInput) {
    auto Defs = MakeDefs();
    TgxMask* Mask = Defs->Masks()->Add();
    Mask->GetTextCase()->SetCaseType(cstUpper);
    Mask->GetTextCase()->SetOptional(true);
    // While the case rule is optional, lower-case text still passes the whole-text check. Input is
    // converted in place, so "ab1" becomes "AB1".
    EXPECT_TRUE(Mask->ValidText("lower case", true));
    AnsiString Input = "ab1";
    EXPECT_TRUE(Mask->ValidInput("X", Input, 2, false, true));
    EXPECT_EQ(Input, "AB1");

    Mask->GetTextCase()->SetOptional(false); // now binding on the whole text
    // Once the rule is not optional, the same lower-case text fails.
    EXPECT_FALSE(Mask->ValidText("lower case", true));
    Mask->GetTextCase()->SetCaseType(cstNone);
    Input = "ab";
    // With no case type, input passes through unchanged.
    EXPECT_TRUE(Mask->ValidInput("", Input, 1, true, true));
    EXPECT_EQ(Input, "ab");
}

// A form the designer has open, or one loaded by the running program.
class LoadedForm : public TForm {
public:
    // Only a designing form is switched into design state. The running-program case keeps the
    // default.
    explicit LoadedForm(bool Designing) : TForm(nullptr) {
        if (Designing) SetDesigning(true);
    }
};

// Crosses reading a form against setting the picture directly, at design and at run time. A direct
// SetPicture always throws. Reading at run time shows one information box instead. Reading at
// design time does neither. In every case the bad picture is kept.
TEST(MaskDefs, PictureErrorsFollowTheLoadingState) {
    const AnsiString Message = "Defs: Error in mask Mask0, expected '}' at position 4";
    // Mask0's picture '{##' never closes its brace. Mask1 follows it, so a correct second picture
    // proves reading went on.
    const std::string Form = "object Form1: TForm\n"
                             "  object Defs: TgxMaskDefs\n"
                             "    Masks = <\n"
                             "      item\n        Name = 'Mask0'\n        Picture = '{##'\n"
                             "      end\n      item\n        Name = 'Mask1'\n"
                             "        Picture = '###'\n      end>\n"
                             "  end\n"
                             "end\n";

    // Reading picks form text over SetPicture, Designing sets the owner's state, Raises is
    // documentation only, and Shown is the expected number of message boxes.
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
            ReadFormText(Form, Owner); // goes on past the bad picture
            auto* Defs = dynamic_cast<TgxMaskDefs*>(Owner.FindComponent("Defs"));
            ASSERT_NE(Defs, nullptr);
            ASSERT_EQ(Defs->Masks()->Count(), 2);
            EXPECT_EQ(Defs->Masks()->Items(1)->GetPicture(), "###");
            Mask = Defs->Masks()->Items(0);
        } else {
            // The owner form takes the definitions, so they go with Owner at the end of each pass.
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
    // Only C is still registered.
    EXPECT_EQ(Defs->LinkCount(), 1);

    Mask->SetPicture("##"); // a mask's own change goes to its OnChange only
    EXPECT_EQ(C.Changes.size(), 1u);
    // Deleting a mask is a collection change and reaches the remaining link.
    Defs->Masks()->Delete(0);
    EXPECT_EQ(C.Changes.size(), 2u);

    {
        RecordingLink Brief;
        Brief.SetMaskDefs(Defs.get());
        EXPECT_EQ(Defs->LinkCount(), 2);
    } // unregisters itself
    EXPECT_EQ(Defs->LinkCount(), 1);

    // A is linked again so two links, A and C, are present at the end. B stays unlinked and so is
    // not told.
    A.SetMaskDefs(Defs.get());
    Defs.reset();
    EXPECT_EQ(A.Deleted, 1);
    EXPECT_EQ(C.Deleted, 1);
    EXPECT_EQ(B.Deleted, 0);
    EXPECT_EQ(A.MaskDefs(), nullptr);
    EXPECT_EQ(C.SeenDefsAfterDelete, nullptr);
}

TEST(MaskDefs, EntryTexts) {
    TgoMaskEntry Entry;
    Entry.Name = "Phone";
    Entry.Picture = "###";
    EXPECT_EQ(Entry.GetDisplayName(), "Phone     (###)");
    // The display text here is "Phone" plus five spaces before the parenthesised picture. The
    // storage text is name, '~', picture and a trailing carriage return.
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

namespace {

// Records each notification like its base class, then throws an error carrying its own name.
class RaisingLink : public RecordingLink {
public:
    explicit RaisingLink(const char* Name) : FName(Name) {}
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
    // The handler captures the local Shown by reference, which is why it is cleared at the end.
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
        // The Add itself succeeds (Count stays 1). Only the first link's error comes back out,
        // after all three links were told.
        Defs->Masks()->Add();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message, "first refuses the change");
    }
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
    // Both raising links throw at the end, yet exactly one message, the last link's, is expected.
    EXPECT_EQ(Shown, std::vector<AnsiString>{"last refuses the end"});
    // Without this, a later exception would write into the destroyed Shown vector.
    Application->OnException = nullptr;
}

} // namespace
