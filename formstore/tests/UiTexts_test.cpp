/*
 * Tests a texts component that holds the captions, hints and messages of data-aware controls in a
 * tree of nested holder objects, together with a few settings and a mask-validation handler. One
 * program-wide instance carries the defaults: Uitexts::Initialization makes it, Application owns
 * it and UiIntl() returns it, and freeing it by any route empties UiIntl(). Other instances, made
 * in code or read from a form stream, copy their texts, settings and handler into the program-wide
 * one when Connected turns true and again on Loaded. VersionQuilldown and Connected are the two
 * values left out of that copy. Each of the three fixtures rebuilds the program-wide instance
 * around every test, because tests change or delete it.
 */
#include "formstore/UiTexts.h"

#include "platform/gui/Forms.h"
#include "platform/rtl/Exceptions.h"

#include "FormFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include <string>

using namespace formstore;

namespace {

// Each test starts with a freshly made program-wide instance.
class UiTexts : public ::testing::Test {
protected:
    // Finalization comes before Initialization because Initialization alone keeps an existing
    // instance, and a test would then inherit texts that an earlier test copied in.
    void SetUp() override {
        Uitexts::Finalization();
        Uitexts::Initialization();
        ASSERT_NE(UiIntl(), nullptr);
    }
    // Initialization keeps an instance that still exists and makes one only if the test freed it,
    // so later code always finds a program-wide instance, though it may hold this test's changes
    // until the next SetUp.
    void TearDown() override { Uitexts::Initialization(); }
};

// One row of the default-text table: a label for failure output, an accessor that walks the holder
// chain, and the expected text.
struct LabelCase {
    const char* Label;
    std::function<AnsiString(const TuiIntl&)> Read;
    AnsiString Expected;
};

// Spot checks of every holder, with the awkward bytes (double spaces,
// placeholders, apostrophes, trailing blanks, empty texts).
const std::vector<LabelCase>& DefaultTexts() {
    // This is a function-local static, so the table of lambdas is built once on first use and
    // shared by every run of the test.
    static const std::vector<LabelCase> Cases = {
        {"BtnOKCaption", [](const TuiIntl& I) { return I.BtnOKCaption(); }, "&OK"},
        {"BtnCancelCaption", [](const TuiIntl& I) { return I.BtnCancelCaption(); }, "Cancel"},
        {"VersionQuilldown", [](const TuiIntl& I) { return I.VersionQuilldown(); }, "1.10"},
        {"IniFileName", [](const TuiIntl& I) { return I.IniFileName(); }, ""},
        {"Navigator.ConfirmDeleteMessage",
         [](const TuiIntl& I) { return I.Navigator()->ConfirmDeleteMessage(); }, "Delete record?"},
        {"Navigator.Hints.FirstHint",
         [](const TuiIntl& I) { return I.Navigator()->Hints()->FirstHint(); },
         "Move to first record"},
        {"Navigator.Hints.PriorPageHint",
         [](const TuiIntl& I) { return I.Navigator()->Hints()->PriorPageHint(); },
         "Move backward %d records"},
        {"Navigator.Hints.SearchDialogHint",
         [](const TuiIntl& I) { return I.Navigator()->Hints()->SearchDialogHint(); },
         "Search the dataset"},
        {"UserMessages.uiDBGridDiscardChanges",
         [](const TuiIntl& I) { return I.UserMessages()->uiDBGridDiscardChanges(); },
         "Discard changes to this record?"},
        {"UserMessages.PictureValidateError",
         [](const TuiIntl& I) { return I.UserMessages()->PictureValidateError(); },
         "Invalid characters. Field : "},
        {"UserMessages.MemoChangesWarning",
         [](const TuiIntl& I) { return I.UserMessages()->MemoChangesWarning(); },
         "Changes have been made!  Are you sure you wish to cancel?"},
        {"UserMessages.RichEditMSWordNotFound",
         [](const TuiIntl& I) { return I.UserMessages()->RichEditMSWordNotFound(); },
         "Unable to start Microsoft Word's Spell Checker."},
        {"UserMessages.RecordViewExitWarning",
         [](const TuiIntl& I) { return I.UserMessages()->RecordViewExitWarning(); },
         "Changes have been made!  Do you wish to save your changes?"},
        {"LocateDialog.MatchAnyLabel",
         [](const TuiIntl& I) { return I.LocateDialog()->MatchAnyLabel(); },
         "Partial Match &Anywhere"},
        {"LocateDialog.FieldNameHint",
         [](const TuiIntl& I) { return I.LocateDialog()->FieldNameHint(); },
         "Select the field to search on"},
        {"SearchDialog.StatusRecLabel",
         [](const TuiIntl& I) { return I.SearchDialog()->StatusRecLabel(); }, "Rec #"},
        {"SearchDialog.SearchByHint",
         [](const TuiIntl& I) { return I.SearchDialog()->SearchByHint(); },
         "Incremental searching and sorting order"},
        {"MonthCalendar.EnterYearPrompt",
         [](const TuiIntl& I) { return I.MonthCalendar()->EnterYearPrompt(); }, "Enter Valid Year"},
        {"FilterDialog.BtnViewSummary",
         [](const TuiIntl& I) { return I.FilterDialog()->BtnViewSummary(); }, "View Su&mmary"},
        {"FilterDialog.MatchAnyLabel",
         [](const TuiIntl& I) { return I.FilterDialog()->MatchAnyLabel(); },
         "Partial Match Any&where"},
        {"FilterDialog.SummaryCaption",
         [](const TuiIntl& I) { return I.FilterDialog()->SummaryCaption(); }, ""},
        {"FilterDialog.ViewSummaryNotText",
         [](const TuiIntl& I) { return I.FilterDialog()->ViewSummaryNotText(); }, "NOT"},
        {"RichEdit.UnderlineButtonHint",
         [](const TuiIntl& I) { return I.RichEdit()->UnderlineButtonHint(); },
         "Underline | Formats the selection with a continuous underline (toggle)"},
        {"RichEdit.ParagraphHint", [](const TuiIntl& I) { return I.RichEdit()->ParagraphHint(); },
         "Formats current or selected paragraph(s)"},
        {"RichEdit.NUMLockCaption", [](const TuiIntl& I) { return I.RichEdit()->NUMLockCaption(); },
         "NUM"},
        {"RichEdit.MenuLabels.InsertObjectCaption",
         [](const TuiIntl& I) { return I.RichEdit()->MenuLabels()->InsertObjectCaption(); },
         "&Object..."},
        {"RichEdit.MenuLabels.RedoCaption",
         [](const TuiIntl& I) { return I.RichEdit()->MenuLabels()->RedoCaption(); }, ""},
        {"RichEdit.MenuLabels.HelpCaption",
         [](const TuiIntl& I) { return I.RichEdit()->MenuLabels()->HelpCaption(); }, "Help"},
        {"RichEdit.PopupMenuLabels.InsertObjectCaption",
         [](const TuiIntl& I) { return I.RichEdit()->PopupMenuLabels()->InsertObjectCaption(); },
         "Insert &Object..."},
        {"RichEdit.PopupMenuLabels.FindCaption",
         [](const TuiIntl& I) { return I.RichEdit()->PopupMenuLabels()->FindCaption(); }, "Fin&d"},
        {"RichEdit.ParagraphDialog.WithinParagraphCaption",
         [](const TuiIntl& I) { return I.RichEdit()->ParagraphDialog()->WithinParagraphCaption(); },
         "Li&ne Spacing"},
        {"RichEdit.ParagraphDialog.Spacing1_5",
         [](const TuiIntl& I) { return I.RichEdit()->ParagraphDialog()->Spacing1_5(); }, ""},
        {"RichEdit.TabDialog.TabGroupBoxCaption",
         [](const TuiIntl& I) { return I.RichEdit()->TabDialog()->TabGroupBoxCaption(); },
         "&Tab Stop Position"},
        {"RichEdit.TabDialog.ClearAllButtonHint",
         [](const TuiIntl& I) { return I.RichEdit()->TabDialog()->ClearAllButtonHint(); },
         "Clear all the tabs"},
    };
    return Cases;
}

TEST_F(UiTexts, DefaultTextsOfEveryHolder) {
    // An ownerless instance must start with the same defaults as the program-wide one, so both
    // ways of making an instance are checked against the same table.
    TuiIntl Placed(nullptr);
    // Both pointers stay valid for the whole loop, because Application owns the global instance
    // and Placed lives until the test ends.
    for (const TuiIntl* Intl : std::vector<const TuiIntl*>{UiIntl(), &Placed})
        for (const LabelCase& Case : DefaultTexts())
            EXPECT_EQ(Case.Read(*Intl), Case.Expected) << Case.Label;
}

TEST_F(UiTexts, DefaultSettings) {
    const TuiIntl& I = *UiIntl();
    EXPECT_TRUE(I.ADO()->UseLocateWhenFindingValue());
    EXPECT_TRUE(I.OKCancelBitmapped());
    EXPECT_EQ(I.CheckBoxInGridStyle(), cbStyleAuto);
    EXPECT_EQ(I.FilterMemoSize(), 65536);
    EXPECT_TRUE(I.UseLocateMethodForSearch());
    EXPECT_TRUE(I.DialogFontStyle().Empty());
    EXPECT_EQ(I.DefaultEpochYear(), 1950);
    // There is no handler by default, which is what makes a mask validation error raise in the
    // tests further down.
    EXPECT_FALSE(I.OnValidationErrorUsingMask);
    EXPECT_FALSE(I.Connected());
    EXPECT_TRUE(I.UnpublishedFlag());
    EXPECT_EQ(I.RichEdit()->ParagraphDialog()->HelpContext(), 0);
    EXPECT_EQ(I.RichEdit()->TabDialog()->HelpContext(), 0);
}

// The version text is fixed: its setter is accepted but ignored, so the getter still returns
// "1.10".
TEST_F(UiTexts, VersionCannotBeWritten) {
    TuiIntl Placed(nullptr);
    Placed.SetVersionQuilldown("2.0");
    EXPECT_EQ(Placed.VersionQuilldown(), "1.10");
}

// Application owns the global instance, and each holder is owned by the object that hands it out.
// So nested holders such as Hints and TabDialog belong to their parent holder, not to the top
// instance.
TEST_F(UiTexts, GlobalInstanceBelongsToApplicationAndHoldersToTheirParents) {
    TuiIntl* Global = UiIntl();
    EXPECT_EQ(Global->Owner(), Application);
    EXPECT_EQ(Global->Navigator()->GetOwner(), Global);
    EXPECT_EQ(Global->Navigator()->Hints()->GetOwner(), Global->Navigator());
    EXPECT_EQ(Global->RichEdit()->TabDialog()->GetOwner(), Global->RichEdit());
}

TEST_F(UiTexts, DestroyingTheGlobalInstanceEmptiesIt) {
    TuiIntl* Global = UiIntl();
    const int Before = Application->ComponentCount();
    // Deleting the instance directly, without Finalization, must still clear the global pointer
    // and remove it from Application's component list, which leaves one component fewer.
    delete Global;
    EXPECT_EQ(UiIntl(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), Before - 1);

    // With no program-wide instance, every path that would pass a value to it (connecting, setting
    // the style while connected, Loaded) must do nothing and raise nothing.
    TuiIntl Placed(nullptr);
    Placed.Navigator()->SetConfirmDeleteMessage("Weg damit?");
    Placed.SetCheckBoxInGridStyle(cbStyleXmark);
    EXPECT_NO_THROW(Placed.SetConnected(true));
    EXPECT_NO_THROW(Placed.SetCheckBoxInGridStyle(cbStyleCheckmark));
    EXPECT_NO_THROW(Placed.Loaded());
    EXPECT_EQ(UiIntl(), nullptr);
}

TEST_F(UiTexts, HolderAssignCopiesEveryPropertyAndRefusesOtherClasses) {
    TuiIntl Source(nullptr);
    TuiDBRichEditIntl* Rich = Source.RichEdit();
    Rich->SetCAPLockCaption("MAJ");
    Rich->MenuLabels()->SetRedoCaption("&Redo");
    Rich->PopupMenuLabels()->SetBoldCaption("&Gras");
    Rich->ParagraphDialog()->SetSpacingMultiple("Multiple");
    Rich->ParagraphDialog()->SetHelpContext(17);
    Rich->TabDialog()->SetHelpContext(18);

    TuiIntl Target(nullptr);
    TuiDBRichEditIntl* Kept = Target.RichEdit();
    TuiRichEditMenuLabels* KeptMenu = Kept->MenuLabels();
    // SetRichEdit copies values into the existing holder and does not replace the pointer, so the
    // pointers taken just before stay valid, as the next two checks show.
    Target.SetRichEdit(Rich);
    EXPECT_EQ(Target.RichEdit(), Kept);
    EXPECT_EQ(Kept->MenuLabels(), KeptMenu);
    EXPECT_EQ(Kept->CAPLockCaption(), "MAJ");
    EXPECT_EQ(Kept->MenuLabels()->RedoCaption(), "&Redo");
    EXPECT_EQ(Kept->PopupMenuLabels()->BoldCaption(), "&Gras");
    EXPECT_EQ(Kept->ParagraphDialog()->SpacingMultiple(), "Multiple");
    EXPECT_EQ(Kept->ParagraphDialog()->HelpContext(), 17);
    EXPECT_EQ(Kept->TabDialog()->HelpContext(), 18);
    // A text the source left at its default is copied as well, so the target still reads "NUM".
    EXPECT_EQ(Kept->NUMLockCaption(), "NUM");

    try {
        // Assign between different holder classes is refused with EConvertError; the message names
        // the source class first and then the target class.
        Target.SearchDialog()->Assign(Source.LocateDialog());
        FAIL() << "assigning a different holder class must fail";
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message, "Cannot assign a TuiLocateDialogIntl to a TuiSearchDialogIntl");
    }
    // A null source is refused with the same error type and does not clear the target.
    EXPECT_THROW(Target.ADO()->Assign(nullptr), EConvertError);
}

TEST_F(UiTexts, ConnectingCopiesEverythingButVersionAndConnected) {
    TuiIntl Placed(nullptr);
    Placed.ADO()->SetUseLocateWhenFindingValue(false);
    Placed.Navigator()->SetConfirmDeleteMessage("Supprimer ?");
    Placed.Navigator()->Hints()->SetNextPageHint("Avancer de %d");
    Placed.SearchDialog()->SetStatusOfLabel("de");
    Placed.LocateDialog()->SetBtnNext("&Suivant");
    Placed.MonthCalendar()->SetPopupYearLabel("Année");
    Placed.FilterDialog()->SetSummaryCaption("Résumé");
    Placed.RichEdit()->SetTabsHint("Tabulations");
    Placed.RichEdit()->TabDialog()->SetHelpContext(5);
    Placed.UserMessages()->SetLocateNoMatches("Rien");
    Placed.SetOKCancelBitmapped(false);
    Placed.SetBtnOKCaption("&D'accord");
    Placed.SetBtnCancelCaption("Annuler");
    Placed.SetCheckBoxInGridStyle(cbStyleXmark);
    Placed.SetFilterMemoSize(1024);
    Placed.SetUseLocateMethodForSearch(false);
    Placed.SetDialogFontStyle({fsBold, fsItalic});
    Placed.SetDefaultEpochYear(1970);
    Placed.SetUnpublishedFlag(false);
    // Counts handler calls, so the check after connecting proves that the global instance calls
    // this very handler.
    int Calls = 0;
    Placed.OnValidationErrorUsingMask = [&Calls](TObject*, TField*, const AnsiString&,
                                                 bool& DoDefault) {
        ++Calls;
        DoDefault = false;
    };

    TuiIntl* Global = UiIntl();
    EXPECT_EQ(Global->Navigator()->ConfirmDeleteMessage(), "Delete record?");
    // The global instance still held its default just before this line, so the values read
    // afterwards can only come from the copy made when Connected turns true.
    Placed.SetConnected(true);

    EXPECT_FALSE(Global->ADO()->UseLocateWhenFindingValue());
    EXPECT_EQ(Global->Navigator()->ConfirmDeleteMessage(), "Supprimer ?");
    EXPECT_EQ(Global->Navigator()->Hints()->NextPageHint(), "Avancer de %d");
    EXPECT_EQ(Global->SearchDialog()->StatusOfLabel(), "de");
    EXPECT_EQ(Global->LocateDialog()->BtnNext(), "&Suivant");
    EXPECT_EQ(Global->MonthCalendar()->PopupYearLabel(), "Année");
    EXPECT_EQ(Global->FilterDialog()->SummaryCaption(), "Résumé");
    EXPECT_EQ(Global->RichEdit()->TabsHint(), "Tabulations");
    EXPECT_EQ(Global->RichEdit()->TabDialog()->HelpContext(), 5);
    EXPECT_EQ(Global->UserMessages()->LocateNoMatches(), "Rien");
    EXPECT_FALSE(Global->OKCancelBitmapped());
    EXPECT_EQ(Global->BtnOKCaption(), "&D'accord");
    EXPECT_EQ(Global->BtnCancelCaption(), "Annuler");
    EXPECT_EQ(Global->CheckBoxInGridStyle(), cbStyleXmark);
    EXPECT_EQ(Global->FilterMemoSize(), 1024);
    EXPECT_FALSE(Global->UseLocateMethodForSearch());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Global->DialogFontStyle(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(Global->DefaultEpochYear(), 1970);
    EXPECT_FALSE(Global->UnpublishedFlag());
    ASSERT_TRUE(Global->OnValidationErrorUsingMask);
    // The copied handler sets DoDefault to false, so no error is raised and the count reaches 1.
    EXPECT_NO_THROW(Global->DoValidationErrorUsingMask(nullptr, nullptr));
    EXPECT_EQ(Calls, 1);

    // These are the two values the copy leaves out: the fixed version, and Connected, which stays
    // false on the global instance.
    EXPECT_EQ(Global->VersionQuilldown(), "1.10");
    EXPECT_FALSE(Global->Connected());
}

TEST_F(UiTexts, IniFileNameGainsItsExtensionInTheGlobalInstance) {
    struct Case {
        AnsiString Placed;
        AnsiString Global;
    };
    // Each row pairs the name set on the placed instance with the name the global instance ends up
    // with. A name gets ".ini" appended, so even "app.ini" becomes "app.ini.ini". A bare ".ini"
    // and an empty name both give an empty name.
    for (const Case& C : std::vector<Case>{{"app", "app.ini"},
                                           {".ini", ""},
                                           {"", ""},
                                           {"app.ini", "app.ini.ini"},
                                           {"dir/x", "dir/x.ini"}}) {
        // A different name is set first, so every row proves that the copy overwrites it,
        // including the rows whose result is empty.
        UiIntl()->SetIniFileName("before.ini");
        TuiIntl Placed(nullptr);
        Placed.SetIniFileName(C.Placed);
        Placed.SetConnected(true);
        EXPECT_EQ(UiIntl()->IniFileName(), C.Global) << C.Placed;
        // The extension is added only on the global side; the placed instance keeps the name
        // exactly as it was set.
        EXPECT_EQ(Placed.IniFileName(), C.Placed);
    }

    // Connecting the same instance again copies its name again.
    TuiIntl Again(nullptr);
    Again.SetIniFileName("app");
    Again.SetConnected(true);
    UiIntl()->SetIniFileName("previous.ini");
    // Turning Connected off and then on again makes a new copy, which replaces "previous.ini" with
    // "app.ini".
    Again.SetConnected(false);
    Again.SetConnected(true);
    EXPECT_EQ(UiIntl()->IniFileName(), "app.ini");
}

TEST_F(UiTexts, UnconnectedInstanceLeavesTheGlobalOneAlone) {
    TuiIntl* Global = UiIntl();
    {
        // The instance is freed at the end of this block, so the checks after it also show that
        // freeing an unconnected instance leaves the global pointer in place.
        auto Placed = std::make_unique<TuiIntl>(nullptr);
        Placed->UserMessages()->SetLocateNoMatches("Rien");
        Placed->SetCheckBoxInGridStyle(cbStyleCheckmark);
        Placed->SetIniFileName("app");
        // Loaded on an unconnected instance copies nothing. SetConnected(false) on an instance
        // that was never connected copies nothing either.
        Placed->Loaded();
        Placed->SetConnected(false);
    }
    EXPECT_EQ(UiIntl(), Global);
    EXPECT_EQ(Global->UserMessages()->LocateNoMatches(), "No matches found");
    EXPECT_EQ(Global->CheckBoxInGridStyle(), cbStyleAuto);
    EXPECT_EQ(Global->IniFileName(), "");
}

TEST_F(UiTexts, ConnectedInstanceCopiesAgainWhenLoadedAndPassesOnItsCheckBoxStyle) {
    TuiIntl Placed(nullptr);
    Placed.SetConnected(true);
    // A text changed after connecting is not passed on by itself; the global instance still shows
    // the default.
    Placed.MonthCalendar()->SetEnterYearPrompt("Jahr eingeben");
    EXPECT_EQ(UiIntl()->MonthCalendar()->EnterYearPrompt(), "Enter Valid Year");
    // Loaded copies everything again because the instance is connected, so the new prompt arrives
    // now.
    Placed.Loaded();
    EXPECT_EQ(UiIntl()->MonthCalendar()->EnterYearPrompt(), "Jahr eingeben");

    // Unlike the texts, the grid check-box style reaches the global instance as soon as it is set
    // on a connected instance.
    Placed.SetCheckBoxInGridStyle(cbStyleCheckmark);
    EXPECT_EQ(UiIntl()->CheckBoxInGridStyle(), cbStyleCheckmark);
    // The global instance connected to itself changes only itself.
    UiIntl()->SetConnected(true);
    UiIntl()->SetCheckBoxInGridStyle(cbStyleXmark);
    // The style is passed only toward the global instance, never back, so the placed instance
    // keeps cbStyleCheckmark.
    EXPECT_EQ(Placed.CheckBoxInGridStyle(), cbStyleCheckmark);
    EXPECT_EQ(UiIntl()->CheckBoxInGridStyle(), cbStyleXmark);
}

TEST_F(UiTexts, MaskValidationErrorRaisesUnlessTheHandlerDeclines) {
    Application->Initialize(); // the beep goes through the GUI
    // This is the text raised when no handler declines; note the two spaces after the full stop.
    const AnsiString Message = "Invalid input value.  Use escape key to abandon changes";
    TuiIntl Intl(nullptr);
    try {
        // With no handler set, the call raises at once.
        Intl.DoValidationErrorUsingMask(&Intl, nullptr);
        FAIL() << "no handler must raise";
    } catch (const EInvalidOperation& E) {
        EXPECT_EQ(E.Message, Message);
    }

    struct Seen {
        TObject* Sender;
        TField* Field;
        AnsiString Msg;
        bool DoDefault;
    };
    std::vector<Seen> Calls;
    bool Decline = false;
    // Records the arguments of each call, including DoDefault as it was received, before the
    // handler may clear it.
    Intl.OnValidationErrorUsingMask = [&](TObject* Sender, TField* Field, const AnsiString& Msg,
                                          bool& DoDefault) {
        Calls.push_back({Sender, Field, Msg, DoDefault});
        if (Decline) DoDefault = false;
    };
    // This address serves only as a recognisable field value; the loop below checks that the same
    // pointer reaches the handler.
    auto* FakeField = reinterpret_cast<TField*>(&Calls);
    // The handler leaves DoDefault true, so the error is still raised after the handler runs.
    EXPECT_THROW(Intl.DoValidationErrorUsingMask(&Intl, FakeField), EInvalidOperation);
    Decline = true;
    EXPECT_NO_THROW(Intl.DoValidationErrorUsingMask(&Intl, FakeField));
    ASSERT_EQ(Calls.size(), 2u);
    for (const Seen& S : Calls) {
        EXPECT_EQ(S.Sender, &Intl);
        EXPECT_EQ(S.Field, FakeField);
        EXPECT_EQ(S.Msg, Message);
        // The handler always receives DoDefault as true, whatever the previous call did with it.
        EXPECT_TRUE(S.DoDefault);
    }
}

} // namespace

// The program-wide default texts of the data-aware controls, and a texts
// component on a form that, connected, hands its texts to the program.




using namespace formstore;

namespace {

// Each test starts from a fresh program-wide instance with its defaults.
class UiTextsOnForm : public ::testing::Test {
protected:
    void SetUp() override {
        Uitexts::Finalization();
        Uitexts::Initialization();
    }
    void TearDown() override {
        Uitexts::Finalization();
        Uitexts::Initialization();
    }

    // Reads a form whose texts component is given as text lines.
    std::unique_ptr<TForm> LoadForm(const AnsiString& Props) {
        // Props lines must carry their own four-space indent and trailing newline. For example, "
        // Connected = True\n" gives a form F that holds one TuiIntl named Texts with that property
        // set.
        const AnsiString Text = "object F: TForm\n  object Texts: TuiIntl\n" + Props + "  end\nend\n";
        return formstore_test::ReadFormTextAsForm(Text);
    }
};

// A row of the second default table: a text's name, its accessor through the holder chain, and its
// default value.
struct DefaultCase {
    const char* Name;
    std::function<AnsiString(TuiIntl*)> Get;
    const char* Default;
};

// These are the defaults of the program-wide instance. They include texts whose default is empty,
// such as SummaryCaption, RedoCaption and SpacingMultiple.
const DefaultCase Texts[] = {
    {"BtnOKCaption", [](TuiIntl* I) { return I->BtnOKCaption(); }, "&OK"},
    {"BtnCancelCaption", [](TuiIntl* I) { return I->BtnCancelCaption(); }, "Cancel"},
    {"VersionQuilldown", [](TuiIntl* I) { return I->VersionQuilldown(); }, "1.10"},
    {"ConfirmDeleteMessage", [](TuiIntl* I) { return I->Navigator()->ConfirmDeleteMessage(); },
     "Delete record?"},
    {"FirstHint", [](TuiIntl* I) { return I->Navigator()->Hints()->FirstHint(); },
     "Move to first record"},
    {"NextPageHint", [](TuiIntl* I) { return I->Navigator()->Hints()->NextPageHint(); },
     "Move forward %d records"},
    {"SearchDialogHint", [](TuiIntl* I) { return I->Navigator()->Hints()->SearchDialogHint(); },
     "Search the dataset"},
    {"StatusRecLabel", [](TuiIntl* I) { return I->SearchDialog()->StatusRecLabel(); }, "Rec #"},
    {"FieldNameHint", [](TuiIntl* I) { return I->LocateDialog()->FieldNameHint(); },
     "Select the field to search on"},
    {"EnterYearPrompt", [](TuiIntl* I) { return I->MonthCalendar()->EnterYearPrompt(); },
     "Enter Valid Year"},
    {"ViewSummaryNotText", [](TuiIntl* I) { return I->FilterDialog()->ViewSummaryNotText(); },
     "NOT"},
    {"SummaryCaption", [](TuiIntl* I) { return I->FilterDialog()->SummaryCaption(); }, ""},
    {"UnderlineButtonHint", [](TuiIntl* I) { return I->RichEdit()->UnderlineButtonHint(); },
     "Underline | Formats the selection with a continuous underline (toggle)"},
    {"NUMLockCaption", [](TuiIntl* I) { return I->RichEdit()->NUMLockCaption(); }, "NUM"},
    {"HelpCaption", [](TuiIntl* I) { return I->RichEdit()->MenuLabels()->HelpCaption(); }, "Help"},
    {"RedoCaption", [](TuiIntl* I) { return I->RichEdit()->MenuLabels()->RedoCaption(); }, ""},
    {"Popup SpellCheckCaption",
     [](TuiIntl* I) { return I->RichEdit()->PopupMenuLabels()->SpellCheckCaption(); },
     "Check &Spelling"},
    {"AlignCenter", [](TuiIntl* I) { return I->RichEdit()->ParagraphDialog()->AlignCenter(); },
     "Center"},
    {"SpacingMultiple",
     [](TuiIntl* I) { return I->RichEdit()->ParagraphDialog()->SpacingMultiple(); }, ""},
    {"ClearAllButtonHint",
     [](TuiIntl* I) { return I->RichEdit()->TabDialog()->ClearAllButtonHint(); },
     "Clear all the tabs"},
    {"uiDBGridDiscardChanges",
     [](TuiIntl* I) { return I->UserMessages()->uiDBGridDiscardChanges(); },
     "Discard changes to this record?"},
    {"RecordViewExitWarning",
     [](TuiIntl* I) { return I->UserMessages()->RecordViewExitWarning(); },
     "Changes have been made!  Do you wish to save your changes?"},
};

} // namespace

TEST_F(UiTextsOnForm, TheProgramWideInstanceHoldsTheDefaults) {
    TuiIntl* G = UiIntl();
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(G->Owner(), Application);
    for (const DefaultCase& C : Texts)
        EXPECT_EQ(C.Get(G), C.Default) << C.Name;
    EXPECT_TRUE(G->ADO()->UseLocateWhenFindingValue());
    EXPECT_TRUE(G->OKCancelBitmapped());
    EXPECT_EQ(G->CheckBoxInGridStyle(), cbStyleAuto);
    EXPECT_EQ(G->FilterMemoSize(), 65536);
    EXPECT_EQ(G->IniFileName(), "");
    EXPECT_TRUE(G->UseLocateMethodForSearch());
    EXPECT_TRUE(G->DialogFontStyle().Empty());
    EXPECT_EQ(G->DefaultEpochYear(), 1950);
    EXPECT_FALSE(G->Connected());
    EXPECT_TRUE(G->UnpublishedFlag());
    EXPECT_EQ(G->RichEdit()->ParagraphDialog()->HelpContext(), 0);
    EXPECT_EQ(G->RichEdit()->TabDialog()->HelpContext(), 0);
    // The fixed version ignores its setter on the program-wide instance as well.
    G->SetVersionQuilldown("2.0");
    EXPECT_EQ(G->VersionQuilldown(), "1.10");
}

TEST_F(UiTextsOnForm, AConnectedFormComponentHandsItsTextsToTheProgram) {
    // Connected comes first in this stream, yet every property after it must still reach the
    // program. The stream's '9.99' version must not reach it.
    auto Form = LoadForm("    Connected = True\n"
                         "    BtnOKCaption = 'Ja'\n"
                         "    BtnCancelCaption = 'Abbrechen'\n"
                         "    OKCancelBitmapped = False\n"
                         "    IniFileName = 'texts'\n"
                         "    VersionQuilldown = '9.99'\n"
                         "    CheckBoxInGridStyle = cbStyleXmark\n"
                         "    FilterMemoSize = 100\n"
                         "    UseLocateMethodForSearch = False\n"
                         "    DialogFontStyle = [fsBold]\n"
                         "    DefaultEpochYear = 1930\n"
                         "    ADO.UseLocateWhenFindingValue = False\n"
                         "    Navigator.ConfirmDeleteMessage = 'Wirklich?'\n"
                         "    Navigator.Hints.SearchDialogHint = 'Suchen'\n"
                         "    SearchDialog.StatusOfLabel = 'von'\n"
                         "    LocateDialog.BtnNext = '&Weiter'\n"
                         "    MonthCalendar.EnterYearPrompt = 'Jahr'\n"
                         "    FilterDialog.ViewSummaryNotText = 'NICHT'\n"
                         "    RichEdit.CAPLockCaption = 'GROSS'\n"
                         "    RichEdit.MenuLabels.FileCaption = '&Datei'\n"
                         "    RichEdit.PopupMenuLabels.BoldCaption = '&Fett'\n"
                         "    RichEdit.ParagraphDialog.AlignLeft = 'Links'\n"
                         "    RichEdit.ParagraphDialog.HelpContext = 7\n"
                         "    RichEdit.TabDialog.TabDlgCaption = 'Tabulator'\n"
                         "    RichEdit.TabDialog.HelpContext = 8\n"
                         "    UserMessages.LocateNoMatches = 'Nichts'\n");
    auto* Local = dynamic_cast<TuiIntl*>(Form->FindComponent("Texts"));
    ASSERT_NE(Local, nullptr);
    TuiIntl* G = UiIntl();
    // The form's component is a separate object; the program-wide instance only receives copies of
    // its values.
    ASSERT_NE(G, Local);
    EXPECT_EQ(G->BtnOKCaption(), "Ja");
    EXPECT_EQ(G->BtnCancelCaption(), "Abbrechen");
    EXPECT_FALSE(G->OKCancelBitmapped());
    // The copy appends ".ini" on the program's side, while the component keeps "texts".
    EXPECT_EQ(G->IniFileName(), "texts.ini");
    EXPECT_EQ(Local->IniFileName(), "texts");
    EXPECT_EQ(G->VersionQuilldown(), "1.10");
    EXPECT_FALSE(G->Connected());
    EXPECT_EQ(G->CheckBoxInGridStyle(), cbStyleXmark);
    EXPECT_EQ(G->FilterMemoSize(), 100);
    EXPECT_FALSE(G->UseLocateMethodForSearch());
    EXPECT_TRUE(G->DialogFontStyle().Contains(fsBold));
    EXPECT_EQ(G->DefaultEpochYear(), 1930);
    EXPECT_FALSE(G->ADO()->UseLocateWhenFindingValue());
    EXPECT_EQ(G->Navigator()->ConfirmDeleteMessage(), "Wirklich?");
    EXPECT_EQ(G->Navigator()->Hints()->SearchDialogHint(), "Suchen");
    // A text the stream leaves out keeps its default on the program-wide instance.
    EXPECT_EQ(G->Navigator()->Hints()->FirstHint(), "Move to first record");
    EXPECT_EQ(G->SearchDialog()->StatusOfLabel(), "von");
    EXPECT_EQ(G->LocateDialog()->BtnNext(), "&Weiter");
    EXPECT_EQ(G->MonthCalendar()->EnterYearPrompt(), "Jahr");
    EXPECT_EQ(G->FilterDialog()->ViewSummaryNotText(), "NICHT");
    EXPECT_EQ(G->RichEdit()->CAPLockCaption(), "GROSS");
    EXPECT_EQ(G->RichEdit()->MenuLabels()->FileCaption(), "&Datei");
    EXPECT_EQ(G->RichEdit()->PopupMenuLabels()->BoldCaption(), "&Fett");
    EXPECT_EQ(G->RichEdit()->ParagraphDialog()->AlignLeft(), "Links");
    EXPECT_EQ(G->RichEdit()->ParagraphDialog()->HelpContext(), 7);
    EXPECT_EQ(G->RichEdit()->TabDialog()->TabDlgCaption(), "Tabulator");
    EXPECT_EQ(G->RichEdit()->TabDialog()->HelpContext(), 8);
    EXPECT_EQ(G->UserMessages()->LocateNoMatches(), "Nichts");
    // The form's own component keeps its texts when the form goes.
    Form.reset();
    EXPECT_EQ(UiIntl(), G);
    EXPECT_EQ(G->BtnOKCaption(), "Ja");
}

TEST_F(UiTextsOnForm, AnUnconnectedFormComponentLeavesTheProgramAlone) {
    auto Form = LoadForm("    BtnOKCaption = 'Ja'\n"
                         "    CheckBoxInGridStyle = cbStyleXmark\n");
    // Without Connected in the stream, loading the form copies nothing.
    EXPECT_EQ(UiIntl()->BtnOKCaption(), "&OK");
    EXPECT_EQ(UiIntl()->CheckBoxInGridStyle(), cbStyleAuto);
    auto* Local = dynamic_cast<TuiIntl*>(Form->FindComponent("Texts"));
    ASSERT_NE(Local, nullptr);
    // Connecting it later copies at once.
    Local->SetConnected(true);
    EXPECT_EQ(UiIntl()->BtnOKCaption(), "Ja");
    EXPECT_EQ(UiIntl()->CheckBoxInGridStyle(), cbStyleXmark);
    // A connected component passes a new style on at once; texts wait for
    // the next copy.
    Local->SetCheckBoxInGridStyle(cbStyleCheckmark);
    Local->SetBtnOKCaption("Oui");
    EXPECT_EQ(UiIntl()->CheckBoxInGridStyle(), cbStyleCheckmark);
    EXPECT_EQ(UiIntl()->BtnOKCaption(), "Ja");
    // After disconnecting, style changes no longer pass on, so the program keeps cbStyleCheckmark.
    Local->SetConnected(false);
    Local->SetCheckBoxInGridStyle(cbStyleAuto);
    EXPECT_EQ(UiIntl()->CheckBoxInGridStyle(), cbStyleCheckmark);
}

TEST_F(UiTextsOnForm, TheProgramWideInstanceConnectedToItselfCopiesNothing) {
    TuiIntl* G = UiIntl();
    G->SetIniFileName("x");
    // Connecting the program-wide instance to itself copies nothing; if it did copy, the name
    // would become "x.ini".
    G->SetConnected(true);
    EXPECT_EQ(G->IniFileName(), "x");
    G->SetCheckBoxInGridStyle(cbStyleXmark);
    EXPECT_EQ(G->CheckBoxInGridStyle(), cbStyleXmark);
}

TEST_F(UiTextsOnForm, FreeingTheProgramWideInstanceEmptiesIt) {
    TuiIntl* G = UiIntl();
    ASSERT_NE(G, nullptr);
    {
        TuiIntl Other(nullptr);
        // Another instance that connects and is then freed copies into the program-wide instance,
        // but never replaces or frees it.
        Other.SetConnected(true);
    }
    EXPECT_EQ(UiIntl(), G);
    const int Before = Application->ComponentCount();
    delete G;
    EXPECT_EQ(UiIntl(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), Before - 1);
    // With no program-wide instance, connecting copies nowhere.
    TuiIntl Orphan(nullptr);
    Orphan.SetBtnOKCaption("&Ja");
    EXPECT_NO_THROW(Orphan.SetConnected(true));
    EXPECT_NO_THROW(Orphan.SetCheckBoxInGridStyle(cbStyleXmark));
    EXPECT_NO_THROW(Orphan.Loaded());
    EXPECT_EQ(UiIntl(), nullptr);
    // Finalization with no instance present must not fail. The count taken after it is the
    // baseline for the checks that follow.
    Uitexts::Finalization();
    const int Owned = Application->ComponentCount();
    Uitexts::Initialization();
    ASSERT_NE(UiIntl(), nullptr);
    EXPECT_EQ(UiIntl()->Owner(), Application);
    // Initialization adds exactly one component owned by Application, and Finalization removes it
    // again.
    EXPECT_EQ(Application->ComponentCount(), Owned + 1);
    Uitexts::Finalization();
    EXPECT_EQ(UiIntl(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), Owned);
    Uitexts::Initialization();
    Uitexts::Initialization(); // a second start-up keeps the one there is
    TuiIntl* Again = UiIntl();
    // A third call still returns the same pointer.
    Uitexts::Initialization();
    EXPECT_EQ(UiIntl(), Again);
}

TEST_F(UiTextsOnForm, MaskValidationErrorAsksTheHandlerFirst) {
    const AnsiString Message = "Invalid input value.  Use escape key to abandon changes";
    TuiIntl Texts(nullptr);
    try {
        Texts.DoValidationErrorUsingMask(&Texts, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidOperation& E) {
        EXPECT_EQ(E.Message, Message);
    }
    int Calls = 0;
    Texts.OnValidationErrorUsingMask = [&](TObject* Sender, TField* Field, const AnsiString& Msg,
                                           bool& DoDefault) {
        ++Calls;
        EXPECT_EQ(Sender, &Texts);
        EXPECT_EQ(Field, nullptr);
        EXPECT_EQ(Msg, Message);
        EXPECT_TRUE(DoDefault);
        // The first call sets DoDefault to false, so no error is raised. The second call leaves it
        // true, so the error is raised.
        DoDefault = Calls > 1;
    };
    EXPECT_NO_THROW(Texts.DoValidationErrorUsingMask(&Texts, nullptr));
    EXPECT_THROW(Texts.DoValidationErrorUsingMask(&Texts, nullptr), EInvalidOperation);
    EXPECT_EQ(Calls, 2);
    // The handler travels to the program-wide instance with the texts.
    Texts.SetConnected(true);
    // The program-wide instance calls the copied handler with the sender it was given. Calls > 1
    // now holds, so the error is raised and Calls reaches 3.
    EXPECT_THROW(UiIntl()->DoValidationErrorUsingMask(&Texts, nullptr), EInvalidOperation);
    EXPECT_EQ(Calls, 3);
    // Clearing the handler and connecting again copies the empty handler, so the program-wide
    // instance no longer holds a lambda that refers to this test's locals.
    Texts.OnValidationErrorUsingMask = nullptr;
    Texts.SetConnected(false);
    Texts.SetConnected(true);
}

TEST_F(UiTextsOnForm, AFormWritesAndReadsItsTextsComponent) {
    TForm Form(nullptr);
    Form.SetName("F");
    // The form owns the component, so the form frees it and writes it as a child.
    auto* Texts = new TuiIntl(&Form);
    Texts->SetName("Texts");
    Texts->Navigator()->Hints()->SetFirstHint("Zum Anfang");
    Texts->RichEdit()->TabDialog()->SetHelpContext(12);
    Texts->SetCheckBoxInGridStyle(cbStyleCheckmark);
    TMemoryStream Binary;
    // WriteComponentRes writes the form and its children in binary. ObjectBinaryToText turns that
    // into the text form that the searches below look in.
    WriteComponentRes(&Binary, &Form);
    Binary.SetPosition(0);
    TStringStream Text;
    ObjectBinaryToText(&Binary, &Text);
    const AnsiString Written = Text.DataString();
    // Properties of nested holders are written as dotted paths that start at the top instance.
    EXPECT_NE(Written.find("Navigator.Hints.FirstHint = 'Zum Anfang'"), AnsiString::npos) << Written;
    EXPECT_NE(Written.find("RichEdit.TabDialog.HelpContext = 12"), AnsiString::npos) << Written;
    EXPECT_NE(Written.find("CheckBoxInGridStyle = cbStyleCheckmark"), AnsiString::npos) << Written;
    // Settings at their defaults are not written (texts are, as every
    // non-empty text is).
    for (const char* Unchanged : {"Connected", "DefaultEpochYear", "FilterMemoSize",
                                  "OKCancelBitmapped", "ParagraphDialog.HelpContext",
                                  "UseLocateWhenFindingValue", "SummaryCaption"})
        EXPECT_EQ(Written.find(Unchanged), AnsiString::npos) << Unchanged << " in " << Written;

    // Rewinds the same binary stream so it can be read into a second form.
    Binary.SetPosition(0);
    TForm Copy(nullptr);
    ReadComponentRes(&Binary, &Copy);
    auto* Read = dynamic_cast<TuiIntl*>(Copy.FindComponent("Texts"));
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Read->Navigator()->Hints()->FirstHint(), "Zum Anfang");
    // A text that was not written comes back at its default.
    EXPECT_EQ(Read->Navigator()->Hints()->PriorHint(), "Move to prior record");
    EXPECT_EQ(Read->RichEdit()->TabDialog()->HelpContext(), 12);
    EXPECT_EQ(Read->CheckBoxInGridStyle(), cbStyleCheckmark);
    // Not connected: the program's texts stay.
    EXPECT_EQ(UiIntl()->Navigator()->Hints()->FirstHint(), "Move to first record");
}

// The program-wide texts of the data-aware controls as a program meets them:
// the start-up instance, placed instances set in code or read from a form
// stream, and the mask-validation error.




using namespace formstore;

namespace {

class UiTextsInStream : public ::testing::Test {
protected:
    void SetUp() override {
        // Application is initialised before every test in this group because the mask-error test
        // here raises the error, whose beep goes through the GUI.
        Application->Initialize();
        Uitexts::Finalization();
        Uitexts::Initialization();
    }
    void TearDown() override {
        Uitexts::Finalization();
        Uitexts::Initialization();
    }

    // Reads a text form whose root is a TuiIntl; the caller owns it.
    static std::unique_ptr<TuiIntl> ReadForm(const std::string& Text) {
        // The stream's root object is read without an owner and cast to TuiIntl, so every text
        // passed here starts with an object of that class.
        return std::unique_ptr<TuiIntl>(static_cast<TuiIntl*>(formstore_test::ReadFormText(Text, nullptr)));
    }
};

TEST_F(UiTextsInStream, StartUpInstanceBelongsToApplicationWithDefaults) {
    TuiIntl* G = UiIntl();
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(G->Owner(), Application);
    EXPECT_EQ(G->Navigator()->Hints()->PriorPageHint(), "Move backward %d records");
    EXPECT_EQ(G->DefaultEpochYear(), 1950);
    EXPECT_EQ(G->FilterMemoSize(), 65536);
    EXPECT_EQ(G->Navigator()->ConfirmDeleteMessage(), "Delete record?");
    // The TabDlgCaption default is "Tab", while RedoCaption defaults to an empty text.
    EXPECT_EQ(G->RichEdit()->TabDialog()->TabDlgCaption(), "Tab");
    EXPECT_EQ(G->RichEdit()->MenuLabels()->RedoCaption(), "");
    EXPECT_TRUE(G->ADO()->UseLocateWhenFindingValue());
    EXPECT_TRUE(G->UnpublishedFlag());
    EXPECT_FALSE(G->Connected());
    EXPECT_EQ(G->CheckBoxInGridStyle(), cbStyleAuto);
    G->SetVersionQuilldown("9.99");
    EXPECT_EQ(G->VersionQuilldown(), "1.10");
}

TEST_F(UiTextsInStream, ConnectingCopiesEveryTextAndSettingButVersionAndConnected) {
    TuiIntl Placed(nullptr);
    Placed.Navigator()->SetConfirmDeleteMessage("Weg damit?");
    Placed.Navigator()->Hints()->SetSearchDialogHint("Suchen");
    Placed.UserMessages()->SetRecordViewExitWarning("Speichern?");
    Placed.SearchDialog()->SetSearchByHint("Sortierung");
    Placed.LocateDialog()->SetFieldNameHint("Feld");
    Placed.MonthCalendar()->SetEnterYearPrompt("Jahr");
    Placed.FilterDialog()->SetViewSummaryNotText("NICHT");
    Placed.RichEdit()->SetNUMLockCaption("NUMMER");
    Placed.RichEdit()->MenuLabels()->SetHelpCaption("Hilfe");
    Placed.RichEdit()->PopupMenuLabels()->SetSpellCheckCaption("Rechtschreibung");
    Placed.RichEdit()->ParagraphDialog()->SetSpacingMultiple("Mehrfach");
    Placed.RichEdit()->ParagraphDialog()->SetHelpContext(41);
    Placed.RichEdit()->TabDialog()->SetClearAllButtonHint("Alle weg");
    Placed.RichEdit()->TabDialog()->SetHelpContext(42);
    Placed.ADO()->SetUseLocateWhenFindingValue(false);
    Placed.SetOKCancelBitmapped(false);
    Placed.SetBtnOKCaption("&Ja");
    Placed.SetBtnCancelCaption("Abbruch");
    Placed.SetCheckBoxInGridStyle(cbStyleXmark);
    Placed.SetFilterMemoSize(100);
    Placed.SetUseLocateMethodForSearch(false);
    Placed.SetDialogFontStyle(TFontStyles{fsBold});
    Placed.SetDefaultEpochYear(1970);
    Placed.SetUnpublishedFlag(false);
    int Calls = 0;
    Placed.OnValidationErrorUsingMask = [&](TObject*, TField*, const AnsiString&, bool& DoDefault) {
        ++Calls;
        DoDefault = false;
    };

    // Not connected: the program-wide instance keeps its defaults.
    EXPECT_EQ(UiIntl()->CheckBoxInGridStyle(), cbStyleAuto);
    EXPECT_EQ(UiIntl()->Navigator()->ConfirmDeleteMessage(), "Delete record?");

    Placed.SetConnected(true);
    TuiIntl* G = UiIntl();
    EXPECT_EQ(G->Navigator()->ConfirmDeleteMessage(), "Weg damit?");
    EXPECT_EQ(G->Navigator()->Hints()->SearchDialogHint(), "Suchen");
    EXPECT_EQ(G->Navigator()->Hints()->FirstHint(), "Move to first record");
    EXPECT_EQ(G->UserMessages()->RecordViewExitWarning(), "Speichern?");
    EXPECT_EQ(G->SearchDialog()->SearchByHint(), "Sortierung");
    EXPECT_EQ(G->LocateDialog()->FieldNameHint(), "Feld");
    EXPECT_EQ(G->MonthCalendar()->EnterYearPrompt(), "Jahr");
    EXPECT_EQ(G->FilterDialog()->ViewSummaryNotText(), "NICHT");
    EXPECT_EQ(G->RichEdit()->NUMLockCaption(), "NUMMER");
    EXPECT_EQ(G->RichEdit()->MenuLabels()->HelpCaption(), "Hilfe");
    EXPECT_EQ(G->RichEdit()->PopupMenuLabels()->SpellCheckCaption(), "Rechtschreibung");
    EXPECT_EQ(G->RichEdit()->ParagraphDialog()->SpacingMultiple(), "Mehrfach");
    EXPECT_EQ(G->RichEdit()->ParagraphDialog()->HelpContext(), 41);
    EXPECT_EQ(G->RichEdit()->TabDialog()->ClearAllButtonHint(), "Alle weg");
    EXPECT_EQ(G->RichEdit()->TabDialog()->HelpContext(), 42);
    EXPECT_FALSE(G->ADO()->UseLocateWhenFindingValue());
    EXPECT_FALSE(G->OKCancelBitmapped());
    EXPECT_EQ(G->BtnOKCaption(), "&Ja");
    EXPECT_EQ(G->BtnCancelCaption(), "Abbruch");
    EXPECT_EQ(G->CheckBoxInGridStyle(), cbStyleXmark);
    EXPECT_EQ(G->FilterMemoSize(), 100);
    EXPECT_FALSE(G->UseLocateMethodForSearch());
    EXPECT_EQ(G->DialogFontStyle(), TFontStyles{fsBold});
    EXPECT_EQ(G->DefaultEpochYear(), 1970);
    EXPECT_FALSE(G->UnpublishedFlag());
    // Connected and the version are the two values left out of the copy.
    EXPECT_FALSE(G->Connected());
    EXPECT_EQ(G->VersionQuilldown(), "1.10");
    // The copied handler is the placed one's: it keeps the error away.
    EXPECT_NO_THROW(G->DoValidationErrorUsingMask(G, nullptr));
    EXPECT_EQ(Calls, 1);

    // Once connected, a new grid check-box style reaches the program at once.
    Placed.SetCheckBoxInGridStyle(cbStyleCheckmark);
    EXPECT_EQ(G->CheckBoxInGridStyle(), cbStyleCheckmark);
}

TEST_F(UiTextsInStream, UnconnectedPlacedInstanceLeavesTheProgramAlone) {
    {
        TuiIntl Placed(nullptr);
        Placed.SetBtnOKCaption("&Ja");
        Placed.SetCheckBoxInGridStyle(cbStyleXmark);
        // Loaded and the later destruction of an unconnected instance copy nothing.
        Placed.Loaded();
    }
    ASSERT_NE(UiIntl(), nullptr);
    EXPECT_EQ(UiIntl()->BtnOKCaption(), "&OK");
    EXPECT_EQ(UiIntl()->CheckBoxInGridStyle(), cbStyleAuto);
}

TEST_F(UiTextsInStream, ConnectedFormStreamOverwritesTheProgramTexts) {
    // Connected is the last property in this stream. The texts and settings read before it all
    // reach the program-wide instance, and the name there gains ".ini".
    auto Placed = ReadForm("object Texts: TuiIntl\n"
                           "  Navigator.Hints.PriorPageHint = 'Zur%C3%BCck %d'\n"
                           "  UserMessages.LocateNoMatches = 'Nichts'\n"
                           "  RichEdit.TabDialog.HelpContext = 7\n"
                           "  BtnCancelCaption = 'Abbruch'\n"
                           "  IniFileName = 'dornwick'\n"
                           "  DefaultEpochYear = 1980\n"
                           "  CheckBoxInGridStyle = cbStyleCheckmark\n"
                           "  Connected = True\n"
                           "end\n");
    TuiIntl* G = UiIntl();
    EXPECT_EQ(G->Navigator()->Hints()->PriorPageHint(), "Zur%C3%BCck %d");
    EXPECT_EQ(G->UserMessages()->LocateNoMatches(), "Nichts");
    EXPECT_EQ(G->RichEdit()->TabDialog()->HelpContext(), 7);
    EXPECT_EQ(G->BtnCancelCaption(), "Abbruch");
    EXPECT_EQ(G->IniFileName(), "dornwick.ini");
    EXPECT_EQ(G->DefaultEpochYear(), 1980);
    EXPECT_EQ(G->CheckBoxInGridStyle(), cbStyleCheckmark);
    EXPECT_FALSE(G->Connected());
}

TEST_F(UiTextsInStream, TextsPlacedOnAFormCopyOnceTheFormHasLoaded) {
    // Connected comes first here: the texts after it must still arrive.
    const std::string Text = "object Form1: TForm\n"
                             "  object Texts: TuiIntl\n"
                             "    Connected = True\n"
                             "    BtnOKCaption = '&Ja'\n"
                             "    MonthCalendar.PopupYearLabel = 'Jahr'\n"
                             "  end\n"
                             "end\n";
    auto Form = formstore_test::ReadFormTextAsForm(Text);
    // The form holds only the texts component.
    ASSERT_EQ(Form->ComponentCount(), 1);
    EXPECT_EQ(UiIntl()->BtnOKCaption(), "&Ja");
    EXPECT_EQ(UiIntl()->MonthCalendar()->PopupYearLabel(), "Jahr");
    Form.reset();
    ASSERT_NE(UiIntl(), nullptr);
    // The program-wide instance keeps the copied caption after the form and its component are
    // freed.
    EXPECT_EQ(UiIntl()->BtnOKCaption(), "&Ja");
}

TEST_F(UiTextsInStream, ShutDownFreesTheProgramInstanceOnce) {
    const int Before = Application->ComponentCount();
    // While an instance exists, Initialization adds nothing.
    Uitexts::Initialization();
    EXPECT_EQ(Application->ComponentCount(), Before);
    Uitexts::Finalization();
    EXPECT_EQ(UiIntl(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), Before - 1);
    // A second Finalization with nothing left to free raises nothing.
    EXPECT_NO_THROW(Uitexts::Finalization());
}

TEST_F(UiTextsInStream, StreamedWithoutConnectedChangesNothing) {
    auto Placed = ReadForm("object Texts: TuiIntl\n"
                           "  BtnCancelCaption = 'Abbruch'\n"
                           "  DefaultEpochYear = 1980\n"
                           "end\n");
    EXPECT_EQ(Placed->BtnCancelCaption(), "Abbruch");
    // The stream is read but not connected, so only the placed instance has the new texts.
    EXPECT_EQ(UiIntl()->BtnCancelCaption(), "Cancel");
    EXPECT_EQ(UiIntl()->DefaultEpochYear(), 1950);
}

TEST_F(UiTextsInStream, MaskErrorRaisesUnlessTheHandlerKeepsIt) {
    TuiIntl Texts(nullptr);
    AnsiString Seen;
    bool SeenDefault = false;
    TObject* SeenSender = nullptr;
    bool Keep = true;
    Texts.OnValidationErrorUsingMask = [&](TObject* Sender, TField*, const AnsiString& Msg,
                                           bool& DoDefault) {
        SeenSender = Sender;
        Seen = Msg;
        SeenDefault = DoDefault;
        // While Keep is true, DoDefault stays true and the error follows the call.
        DoDefault = Keep;
    };
    try {
        Texts.DoValidationErrorUsingMask(&Texts, nullptr);
        ADD_FAILURE() << "no error raised";
    } catch (const EInvalidOperation& E) {
        EXPECT_EQ(E.Message, "Invalid input value.  Use escape key to abandon changes");
    }
    EXPECT_EQ(Seen, "Invalid input value.  Use escape key to abandon changes");
    // The handler received DoDefault as true, along with the sender and the message.
    EXPECT_TRUE(SeenDefault);
    EXPECT_EQ(SeenSender, &Texts);

    Keep = false;
    EXPECT_NO_THROW(Texts.DoValidationErrorUsingMask(&Texts, nullptr));

    Texts.OnValidationErrorUsingMask = nullptr;
    // With the handler cleared, the default behaviour returns and the error is raised again.
    EXPECT_THROW(Texts.DoValidationErrorUsingMask(&Texts, nullptr), EInvalidOperation);
}

} // namespace
