/*
 * Tests of the storage and application helpers: default section, file and registry names, unique
 * file names, broadcasting to forms, finding and showing forms by class, the nesting wait cursor,
 * typed reads and writes in the registry and in ini files, line escaping and modal dialogs. One
 * fixture builds forms through the FormFixture helpers in a scratch folder. The other,
 * AppStorageFiles, erases registry sections S and T under HelperKey before and after each test and
 * deletes every remaining form afterwards, so each test starts without forms or stored values.
 */
#include "FormFixture.h"

#include "formstore/AppStorage.h"
#include "formstore/PersistUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include "formstore/FormPlacement.h"
#include "formstore/StorageDispatch.h"
#include "platform/rtl/testing/ScratchConfig.h"
#include "grid/foundation/DrawGrid.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/registry/IniFiles.h"
#include "platform/registry/RegIniFile.h"
#include <fstream>
#include <functional>
#include <memory>

using namespace formstore;
using namespace formstore_test;

namespace {

// Gives the tests in this group the FormFixture helpers (MakeForm, StorageOf, File, Folder,
// WriteFile, Forms) under this suite's name.
class AppStorage : public FormFixture {};

TEST_F(AppStorage, DefaultSectionsByKindOfComponent) {
    TMainFormWindow* Form = MakeForm();
    auto* Panel = new TWinControl(Form);
    Panel->SetName("Panel1");
    Panel->SetParent(Form);
    auto* Grid = new TWinControl(Form);
    Grid->SetName("Grid1");
    Grid->SetParent(Panel);
    TWinControl Loose(nullptr);
    Loose.SetName("Loose");
    TWinControl Inner(nullptr);
    Inner.SetName("Inner");
    Inner.SetParent(&Loose);
    TComponent Plain(nullptr);
    Plain.SetName("Plain");

    // The expectations give the rules. A form yields its class name. A control under a form yields
    // the class name plus its own name, however deep it sits (Grid1 inside Panel1 gives
    // TMainFormWindowGrid1). A control without a form yields its parent's name plus its own. A
    // form's non-visual component yields the class name, ".", then its name. Anything else yields
    // its own name, and null yields empty text.
    EXPECT_EQ(GetDefaultSection(Form), "TMainFormWindow");
    EXPECT_EQ(GetDefaultSection(Grid), "TMainFormWindowGrid1");
    EXPECT_EQ(GetDefaultSection(&Inner), "LooseInner");
    EXPECT_EQ(GetDefaultSection(&Loose), "Loose");
    EXPECT_EQ(GetDefaultSection(StorageOf(Form)), "TMainFormWindow.FormStorage");
    EXPECT_EQ(GetDefaultSection(&Plain), "Plain");
    EXPECT_EQ(GetDefaultSection(nullptr), "");
    Inner.SetParent(nullptr);
}

TEST_F(AppStorage, DefaultStorageNames) {
    const AnsiString Program = std::filesystem::path(Application->ExeName()).stem().string();
    // Both defaults come from the executable's stem: a program "app" gets "app.INI" and
    // "Software\app".
    EXPECT_EQ(GetDefaultIniName(), Program + ".INI");
    EXPECT_EQ(GetDefaultIniRegKey(), "Software\\" + Program);

    // These settings are globals: the company name and, with RegUseAppTitle, the application title
    // form the registry path, while OnGetDefaultIniName replaces the ini name. Each is reset
    // straight after, so later checks see the defaults again.
    DefCompanyName = "Pellworth";
    RegUseAppTitle = true;
    Application->SetTitle("Beacon Mill");
    OnGetDefaultIniName = [] { return AnsiString("chosen.ini"); };
    EXPECT_EQ(GetDefaultIniRegKey(), "Software\\Pellworth\\Beacon Mill");
    EXPECT_EQ(GetDefaultIniName(), "chosen.ini");
    DefCompanyName.clear();
    RegUseAppTitle = false;
    Application->SetTitle("");
    OnGetDefaultIniName = nullptr;

    // A placement component without names falls back to these.
    TMainFormWindow* Form = MakeForm([](TMainFormWindow&, TFormStorage& S) {
        S.SetIniFileName("");
        S.SetIniSection("");
    });
    TFormStorage* Storage = StorageOf(Form);
    // With both names empty, the storage reports the default registry key and the form's class as
    // its section.
    EXPECT_EQ(Storage->GetIniFileName(), "Software\\" + Program);
    EXPECT_EQ(Storage->GetIniSection(), "TMainFormWindow");
    auto* Grid = new TWinControl(Form);
    Grid->SetName("Grid1");
    Grid->SetParent(Form);
    AnsiString Name, Section;
    // The form carries a storage component, so Name is that component's resolved name even with
    // the flag false, which otherwise gives the ini file name.
    GetDefaultIniData(Grid, Name, Section, false);
    EXPECT_EQ(Name, "Software\\" + Program);
    EXPECT_EQ(Section, "TMainFormWindowGrid1");
}

TEST_F(AppStorage, UniqueFileNamesSkipTakenOnes) {
    WriteFile(File("report0.txt"), "x");
    WriteFile(File("report1.txt"), "x");
    // Numbering starts at 0 and takes the first free number: report0 and report1 exist, so report2
    // is given; a trailing slash on the folder changes nothing.
    EXPECT_EQ(GetUniqueFileNameInDir(Folder, "report%d.txt"), "report2.txt");
    EXPECT_EQ(GetUniqueFileNameInDir(Folder + "/", "other%d.txt"), "other0.txt");

    // A dangling link holds its name, as os.path.lexists sees it.
    std::filesystem::create_symlink(File("missing-target"), File("f0.txt"));
    EXPECT_EQ(GetUniqueFileNameInDir(Folder, "f%d.txt"), "f1.txt");

    // A mask without a number answers at once: its one name, or nothing.
    EXPECT_EQ(GetUniqueFileNameInDir(Folder, "fixed.txt"), "fixed.txt");
    WriteFile(File("fixed.txt"), "x");
    // Once fixed.txt exists, the mask's only name is taken, so the answer is empty.
    EXPECT_EQ(GetUniqueFileNameInDir(Folder, "fixed.txt"), "");
}

TEST_F(AppStorage, BroadcastReachesEveryFormAndGivesTheLastAnswer) {
    const int Before = Screen->FormCount();
    if (Before == 0) {
        // The -1 for "no forms" is only checked when the test starts with none, because leftover
        // forms would answer.
        EXPECT_EQ(AppBroadcast(WM_USER, 0, 0), -1);
    }
    std::vector<TCustomForm*> Reached;
    for (int I = 0; I < 2; ++I) {
        TMainFormWindow* Form = MakeForm();
        Form->WindowProc = [Form, &Reached, I](TMessage& Msg) {
            Reached.push_back(Form);
            Msg.Result = 10 + I;
        };
    }
    EXPECT_EQ(AppBroadcast(WM_USER, 1, 2), 11);
    ASSERT_EQ(Reached.size(), 2u);
    EXPECT_EQ(Reached[0], Forms[0].get());
}

TEST_F(AppStorage, FormsAreFoundAndShownByClass) {
    EXPECT_EQ(FindForm<TMainFormWindow>(), nullptr);
    TMainFormWindow* Form = MakeForm();
    Form->SetCaption("Report");
    EXPECT_EQ(FindForm<TMainFormWindow>(), Form);
    // FindForm of a base class returns the first matching form in the screen's list.
    EXPECT_EQ(FindForm<TCustomForm>(), Screen->Forms(0));
    EXPECT_EQ(ShowFormOfClass<TMainFormWindow>("Report", true), Form);
    EXPECT_TRUE(Form->Visible());
    // An empty caption matches any form of the class, even one captioned "Report".
    EXPECT_EQ(ShowFormOfClass<TMainFormWindow>("", false), Form);
}

TEST_F(AppStorage, WaitCursorNestsAndRestoresTheOneBefore) {
    Screen->SetCursor(crCross);
    StartWait();
    StartWait();
    StopWait();
    // Only the outermost StartWait saves the cursor; the hourglass stays until the stops match the
    // starts, and any further StopWait changes nothing.
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    StopWait();
    EXPECT_EQ(Screen->Cursor(), crCross);
    StopWait();
    EXPECT_EQ(Screen->Cursor(), crCross);
    {
        // TWaitCursor does the same for a scope: the hourglass goes on at construction and the
        // earlier cursor comes back at destruction.
        TWaitCursor Wait;
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
    }
    EXPECT_EQ(Screen->Cursor(), crCross);
    Screen->SetCursor(crDefault);
}

} // namespace

// Storage dispatch, default names and the application helpers, through
// real storage objects, forms and grids.




using namespace formstore;

namespace {

const AnsiString HelperKey = "Software\\Pellworth\\AppStorageHelperTests";

// Reports the class name TMainFormWindow, which the expected section names in these tests are
// built on.
class TFindableFormWindow : public TForm {
public:
    explicit TFindableFormWindow(TComponent* AOwner) : TForm(AOwner) {}
    AnsiString ClassName() const override { return "TMainFormWindow"; }
};

class TOtherWindow : public TForm {
public:
    explicit TOtherWindow(TComponent* AOwner) : TForm(AOwner) {}
    AnsiString ClassName() const override { return "TOtherWindow"; }
};

class AppStorageFiles : public ScratchConfig {
protected:
    void SetUp() override {
        ScratchConfig::SetUp();
        Application->Initialize();
        TRegIniFile(HelperKey).EraseSection("S");
        TRegIniFile(HelperKey).EraseSection("T");
    }
    void TearDown() override {
        TRegIniFile(HelperKey).EraseSection("S");
        TRegIniFile(HelperKey).EraseSection("T");
        while (Screen->FormCount() > 0) delete Screen->Forms(0);
        ScratchConfig::TearDown();
    }
    // One factory for each backing store, so a single test body runs against both; every Make()
    // opens a new object, so each read goes through freshly opened storage.
    std::vector<std::pair<const char*, std::function<std::unique_ptr<TObject>()>>> Kinds() {
        return {
            {"registry", [] { return std::make_unique<TRegIniFile>(HelperKey); }},
            {"ini file", [this] { return std::make_unique<TIniFile>(File("r.ini")); }},
        };
    }
};

} // namespace

TEST_F(AppStorageFiles, QuotedValuesAreWrappedOnlyInTheIniFile) {
    {
        // The braces close the ini file before its text is read from disk.
        TIniFile Ini(File("r.ini"));
        IniWriteString(&Ini, "S", "Q", "\"a\"");
        IniWriteString(&Ini, "S", "A", "'b'");
        IniWriteString(&Ini, "S", "P", "\"c");
    }
    const AnsiString Text = ReadFile(File("r.ini"));
    // The ini file wraps a value that starts and ends with the same quote character in double
    // quotes ("a" becomes ""a"", 'b' becomes "'b'"), stores a lone leading quote as it is, and
    // strips the wrapping on read. The registry keeps the raw value.
    EXPECT_NE(Text.find("Q=\"\"a\"\""), AnsiString::npos) << Text;
    EXPECT_NE(Text.find("A=\"'b'\""), AnsiString::npos) << Text;
    EXPECT_NE(Text.find("P=\"c"), AnsiString::npos) << Text;
    TIniFile Ini(File("r.ini"));
    EXPECT_EQ(IniReadString(&Ini, "S", "Q", ""), "\"a\"");
    EXPECT_EQ(IniReadString(&Ini, "S", "A", ""), "'b'");

    TRegIniFile Reg(HelperKey);
    IniWriteString(&Reg, "S", "Q", "\"a\"");
    EXPECT_EQ(Reg.ReadString("S", "Q", ""), "\"a\"");
    EXPECT_EQ(IniReadString(&Reg, "S", "Q", ""), "\"a\"");
    EXPECT_EQ(IniReadString(&Reg, "S", "Missing", "dflt"), "dflt");
}

TEST_F(AppStorageFiles, NumbersAndBooleansInBothStores) {
    for (auto& [Kind, Make] : Kinds()) {
        SCOPED_TRACE(Kind);
        // Integers are stored as decimal text, and booleans as "1" or "0". Text that does not
        // parse fully ("12x") yields the default, and so do empty or non-numeric text and values
        // beyond 32 bits (2147483648). INT32_MIN still parses, and any nonzero integer such as
        // "-3" reads as true.
        IniWriteInteger(Make().get(), "S", "I", -42);
        EXPECT_EQ(IniReadString(Make().get(), "S", "I", ""), "-42");
        EXPECT_EQ(IniReadInteger(Make().get(), "S", "I", 7), -42);
        EXPECT_EQ(IniReadInteger(Make().get(), "S", "None", 7), 7);
        IniWriteString(Make().get(), "S", "Bad", "12x");
        EXPECT_EQ(IniReadInteger(Make().get(), "S", "Bad", 7), 7);
        IniWriteBool(Make().get(), "S", "B", true);
        EXPECT_EQ(IniReadString(Make().get(), "S", "B", ""), "1");
        IniWriteBool(Make().get(), "S", "B", false);
        EXPECT_EQ(IniReadString(Make().get(), "S", "B", ""), "0");
        EXPECT_FALSE(IniReadBool(Make().get(), "S", "B", true));
        IniWriteString(Make().get(), "S", "B", "-3");
        EXPECT_TRUE(IniReadBool(Make().get(), "S", "B", false));
        EXPECT_TRUE(IniReadBool(Make().get(), "S", "None", true));
        for (const char* Bad : {"abc", "", "yes"}) {
            IniWriteString(Make().get(), "S", "B", Bad);
            EXPECT_TRUE(IniReadBool(Make().get(), "S", "B", true)) << Bad;
            EXPECT_FALSE(IniReadBool(Make().get(), "S", "B", false)) << Bad;
        }
        IniWriteString(Make().get(), "S", "Big", "2147483648");
        EXPECT_EQ(IniReadInteger(Make().get(), "S", "Big", 7), 7);
        IniWriteString(Make().get(), "S", "Min", "-2147483648");
        EXPECT_EQ(IniReadInteger(Make().get(), "S", "Min", 7), INT32_MIN);
    }
}

TEST_F(AppStorageFiles, IniLineConversion) {
    struct Case { AnsiString Text, Line; };
    // CRLF, LFCR, a lone LF and a lone CR each become one "\n" escape, so "\r\n\r\n" gives two; a
    // NUL ends the text, so "ab\0cd" gives "ab".
    const Case Cases[] = {
        {"a\r\nb", "a\\nb"},
        {"a\n\rb", "a\\nb"},
        {"a\nb", "a\\nb"},
        {"a\rb", "a\\nb"},
        {"a\r\n\r\nb", "a\\n\\nb"},
        {"a\n\nb", "a\\n\\nb"},
        {"", ""},
        {AnsiString("ab\0cd", 5), "ab"},
    };
    for (const auto& C : Cases) EXPECT_EQ(StrToIniStr(C.Text), C.Line) << C.Line;
    // Reading turns each "\n" escape into CRLF and leaves other backslash sequences and a trailing
    // backslash as they are.
    EXPECT_EQ(IniStrToStr("a\\nb\\n"), "a\r\nb\r\n");
    EXPECT_EQ(IniStrToStr("a\\tb\\"), "a\\tb\\");
    // 4096 characters pass unchanged. The 4097-character input below (2 + NUL + 4094) raises "Line
    // too long" in both directions, even though its NUL would cut it to "ab", so the length limit
    // applies to the full input.
    const AnsiString Max(4096, 'x');
    EXPECT_EQ(StrToIniStr(Max), Max);
    EXPECT_EQ(IniStrToStr(Max), Max);
    for (auto* Convert : {&StrToIniStr, &IniStrToStr}) {
        try {
            Convert(AnsiString("ab") + '\0' + AnsiString(4094, 'x'));
            ADD_FAILURE() << "no error";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message, "Line too long");
        }
    }
}

TEST_F(AppStorageFiles, DefaultSectionsOfComponents) {
    auto* Form = new TFindableFormWindow(Application);
    Form->SetName("MainForm");
    auto* Grid = new grid::TDrawGrid_ts(Form);
    Grid->SetName("Grid1");
    Grid->SetParent(Form);
    auto* Panel = new TPanel(Form);
    Panel->SetName("Panel1");
    Panel->SetParent(Form);
    auto* Nested = new TEdit(Form);
    Nested->SetName("Edit1");
    Nested->SetParent(Panel);
    auto* Timerish = new TComponent(Form);
    Timerish->SetName("Helper");
    auto* Unparented = new TEdit(Form);
    Unparented->SetName("Spare");

    TPanel Loose(nullptr);
    Loose.SetName("Outer");
    TEdit InLoose(nullptr);
    InLoose.SetName("Inner");
    InLoose.SetParent(&Loose);
    TEdit Alone(nullptr);
    Alone.SetName("Alone");
    TComponent Free(nullptr);
    Free.SetName("Free");

    struct Case { TComponent* C; AnsiString Expected; };
    // Compared with the other section test: a grid and a nested edit under the form follow the
    // form rule, the non-visual Helper gets the dotted form, and an edit owned by the form but
    // never parented gets its own name only.
    const Case Cases[] = {
        {nullptr, ""},
        {Form, "TMainFormWindow"},
        {Grid, "TMainFormWindowGrid1"},
        {Nested, "TMainFormWindowEdit1"},
        {Timerish, "TMainFormWindow.Helper"},
        {Unparented, "Spare"},
        {&InLoose, "OuterInner"},
        {&Alone, "Alone"},
        {&Free, "Free"},
    };
    for (const auto& C : Cases) EXPECT_EQ(GetDefaultSection(C.C), C.Expected);
    InLoose.SetParent(nullptr);
}

TEST_F(AppStorageFiles, DefaultIniDataTakesTheFormsPlacement) {
    auto* Form = new TFindableFormWindow(Application);
    auto* Edit = new TEdit(Form);
    Edit->SetName("Edit1");
    Edit->SetParent(Form);
    AnsiString Name, Section;
    // Without a storage component, a true flag gives the registry key and false gives the ini file
    // name.
    GetDefaultIniData(Edit, Name, Section, true);
    EXPECT_EQ(Name, GetDefaultIniRegKey());
    EXPECT_EQ(Section, "TMainFormWindowEdit1");
    GetDefaultIniData(Edit, Name, Section, false);
    EXPECT_EQ(Name, GetDefaultIniName());

    auto* Placement = new TFormPlacement(Form);
    Placement->SetIniFileName("Software\\Mine");
    auto* Second = new TFormPlacement(Form);
    Second->SetIniFileName("Software\\Second");
    // With two storage components, the name comes from the first one created.
    GetDefaultIniData(Edit, Name, Section, false);
    EXPECT_EQ(Name, Placement->GetIniFileName());
    EXPECT_EQ(Name, "Software\\Mine");
}

TEST_F(AppStorageFiles, FindingShowingAndMakingForms) {
    EXPECT_EQ(FindForm<TFindableFormWindow>(), nullptr);
    // A form is created when none exists and is shown; asking again with an empty caption returns
    // the same form.
    auto* A = ShowFormOfClass<TFindableFormWindow>("", false);
    ASSERT_NE(A, nullptr);
    EXPECT_TRUE(A->Visible());
    EXPECT_EQ(FindForm<TFindableFormWindow>(), A);
    EXPECT_EQ(FindForm<TForm>() != nullptr, true);
    EXPECT_EQ(ShowFormOfClass<TFindableFormWindow>("", false), A);
    auto* B = ShowFormOfClass<TFindableFormWindow>("Second", false);
    EXPECT_NE(B, A);
    EXPECT_EQ(B->Caption(), "Second");
    EXPECT_EQ(ShowFormOfClass<TFindableFormWindow>("Second", false), B);
    // Captions are matched with case counting, so "second" does not find B and another form is
    // returned.
    EXPECT_NE(ShowFormOfClass<TFindableFormWindow>("second", false), B);
    B->SetWindowState(wsMinimized);
    // FindShowForm brings a minimised form back to the normal state.
    EXPECT_EQ(FindShowForm<TFindableFormWindow>("Second"), B);
    EXPECT_EQ(B->WindowState(), wsNormal);
    EXPECT_EQ(FindForm<TOtherWindow>(), nullptr);

    TOtherWindow* Ref = nullptr;
    auto* Made = InstantiateForm(Ref);
    EXPECT_EQ(Made, Ref);
    ASSERT_NE(Ref, nullptr);
    // InstantiateForm creates the form once, stores it in Ref, and returns the same form while Ref
    // is set.
    EXPECT_EQ(InstantiateForm(Ref), Made);
}

TEST_F(AppStorageFiles, UniqueFileNameSkipsTakenNames) {
    const AnsiString Dir = File("names");
    std::filesystem::create_directories(Dir.c_str());
    EXPECT_EQ(GetUniqueFileNameInDir(Dir, "file%d.txt"), "file0.txt");
    std::ofstream((Dir + "/file0.txt").c_str()) << "x";
    std::ofstream((Dir + "/file1.txt").c_str()) << "x";
    EXPECT_EQ(GetUniqueFileNameInDir(Dir, "file%d.txt"), "file2.txt");
    EXPECT_EQ(GetUniqueFileNameInDir(Dir + "/", "file%d.txt"), "file2.txt");
    EXPECT_EQ(GetUniqueFileNameInDir(Dir, "file%.3d.txt"), "file000.txt");
    // A dangling link holds its name; a pattern without a number has one name.
    std::filesystem::create_symlink((Dir + "/nowhere").c_str(), (Dir + "/file2.txt").c_str());
    EXPECT_EQ(GetUniqueFileNameInDir(Dir, "file%d.txt"), "file3.txt");
    EXPECT_EQ(GetUniqueFileNameInDir(Dir, "file0.txt"), "");
    EXPECT_EQ(GetUniqueFileNameInDir(Dir, "fresh.txt"), "fresh.txt");
}

namespace {

// A dialog that closes itself with the result it is given as soon as it shows.
TModalResult NextResult = mrNone;
// Alive counts the live dialogs, so each test case can show that ShowDialog freed the one it made.
int Alive = 0;
struct TSelfClosing : TForm {
    explicit TSelfClosing(TComponent* O) : TForm(O) {
        ++Alive;
        OnShow = [this](TObject*) {
            // With no result set, showing fails, which checks that the dialog is freed even when
            // an exception leaves ShowDialog.
            if (NextResult == mrNone) throw Exception("no result");
            SetModalResult(NextResult);
        };
    }
    ~TSelfClosing() override { --Alive; }
};

} // namespace

TEST_F(AppStorageFiles, ShowDialogIsTrueForOkAndYesAndFreesTheDialog) {
    // Only mrOk and mrYes count as true; every other modal result gives false.
    const std::pair<TModalResult, bool> Cases[] = {
        {mrOk, true}, {mrYes, true}, {mrCancel, false}, {mrNo, false}, {mrAbort, false}};
    for (auto [Result, Expected] : Cases) {
        NextResult = Result;
        EXPECT_EQ(ShowDialog<TSelfClosing>(), Expected) << Result;
        EXPECT_EQ(Alive, 0);
    }
    NextResult = mrNone;
    EXPECT_THROW(ShowDialog<TSelfClosing>(), Exception);
    EXPECT_EQ(Alive, 0);
}

TEST_F(AppStorageFiles, UniqueFileNameMasksThatAreNoIntegerPattern) {
    const AnsiString Dir = File("masks");
    std::filesystem::create_directories(Dir.c_str());
    // For masks that are not one integer pattern, either outcome passes: an Exception, or a name,
    // whose length is only bounded below 4096.
    for (const AnsiString Mask : {"a%s.txt", "a%d%d.txt", "a%n.txt", "a%f.txt", "a%"}) {
        SCOPED_TRACE(Mask);
        try {
            const AnsiString Name = GetUniqueFileNameInDir(Dir, Mask);
            EXPECT_LT(Name.size(), 4096u);
        } catch (const Exception&) {
        }
    }
}
