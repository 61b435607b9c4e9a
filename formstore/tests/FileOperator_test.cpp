/*
 * Exercises TFsFileOperator and the CopyFileEx and MoveFileEx helpers against real files in a
 * scratch folder under /tmp. Message boxes are captured by a recorder that also supplies scripted
 * answers. Each test sets the operation, source list, destination and flags through Run, then
 * checks the return value, Aborted(), the resulting tree, and the text and count of boxes shown.
 * It covers copy, move, rename and delete, collisions, failures, consent to make folders, the
 * progress caption, symbolic links and folder names that differ only in case. The helpers report
 * an unfinished operation by throwing EAbort rather than returning false.
 */
#include "formstore/FileOperator.h"
#include "formstore/FileUtil.h"

#include "ScratchFiles.h"

#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace formstore;
namespace fs = std::filesystem;

namespace {

// Fixture giving each test a fresh temporary Root and one operator that keeps its settings between
// Run calls, so a progress title set once applies to every later run in the test.
class FileOperator : public formstore_test::ScratchFilesTest {
protected:
    void SetUp() override {
        // The application is initialized first because the operator shows message boxes and
        // progress forms.
        Application->Initialize();
        char Template[] = "/tmp/formstore-fileop-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so Template must be a writable array; Root then
        // names a directory unique to this test.
        Root = ::mkdtemp(Template);
    }
    void TearDown() override {
        // Removal errors are swallowed so a half-built tree cannot fail teardown.
        std::error_code Ignored;
        fs::remove_all(Root, Ignored);
        // Drains pending GUI messages so nothing queued by this test is handled during the next
        // one.
        Application->ProcessMessages();
    }

    // All four setters run before RunOperation, whose result is returned as is; settings not
    // passed here, such as the progress title, keep what the test set earlier.
    bool Run(TFileOperation Operation, const AnsiString& Source, const AnsiString& Dest,
             TFileOperFlags Options) {
        Operator.SetOperation(Operation);
        Operator.SetSource(Source);
        Operator.SetDestination(Dest);
        Operator.SetOptions(Options);
        return Operator.RunOperation();
    }

    TFsFileOperator Operator{nullptr};
    // Boxes lists each message box shown; Answers is the queue of replies the test scripts for
    // them.
    TMessageBoxRecorder Boxes;
};

TEST_F(FileOperator, CopiesMasksAndFoldersIntoANewFolder) {
    Write("in/a.txt", "A");
    Write("in/b.txt", "B");
    Write("in/c.log", "C");
    Write("in/sub/d.txt", "D");
    Write("outside/keep.txt", "K");
    // A link inside the copied folder points outside it, so a copy that followed it would pick up
    // keep.txt.
    fs::create_directory_symlink(Path("outside").c_str(), Path("in/sub/link").c_str());

    // Two sources joined by ';': the mask picks a.txt and b.txt but not c.log, and
    // flNoConfirmMkDir lets out/new be made without a prompt.
    ASSERT_TRUE(Run(foCopy, Path("in/*.txt") + ";" + Path("in/sub"), Path("out/new"),
                    {flNoConfirmMkDir, flSilent}));
    EXPECT_EQ(Listing("out/new"), (std::vector<std::string>{"a.txt", "b.txt", "sub"}));
    EXPECT_EQ(Read("out/new/sub/d.txt"), "D");
    // The link is copied as a link, not as the folder it points to.
    EXPECT_TRUE(fs::is_symlink(Path("out/new/sub/link").c_str()));
    EXPECT_EQ(Read("in/a.txt"), "A");
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(FileOperator, ANameAlreadyTakenIsReplacedKeptOrRenamedAsAsked) {
    // IDNO and IDCANCEL both abort and keep "old"; flRenameOnCollision needs no box and writes
    // beside the taken name.
    const struct {
        TFileOperFlags Options;
        std::vector<int> Answers;
        bool Result;
        bool Aborted;
        std::string Content; // of the taken name afterwards
        AnsiString CopyName; // where the copy went when not onto the taken name
        std::size_t BoxCount;
    } Cases[] = {
        {{flSilent, flNoConfirmation}, {}, true, false, "new", "", 0},
        {{flSilent}, {IDYES}, true, false, "new", "", 1},
        {{flSilent}, {IDNO}, false, true, "old", "", 1},
        {{flSilent}, {IDCANCEL}, false, true, "old", "", 1},
        {{flSilent, flRenameOnCollision}, {}, true, false, "old", "Copy of x.txt", 0},
    };
    for (const auto& Case : Cases) {
        // Traces by the first scripted answer, or -1 for rows that script none.
        SCOPED_TRACE(Case.Answers.empty() ? -1 : Case.Answers.front());
        // Each row starts from the same two files so earlier rows cannot leak into later ones.
        fs::remove_all(Path("dest").c_str());
        Write("x.txt", "new");
        Write("dest/x.txt", "old");
        Boxes.Boxes.clear();
        Boxes.Answers.assign(Case.Answers.begin(), Case.Answers.end());
        EXPECT_EQ(Run(foCopy, Path("x.txt"), Path("dest"), Case.Options), Case.Result);
        EXPECT_EQ(Operator.Aborted(), Case.Aborted);
        EXPECT_EQ(Read("dest/x.txt"), Case.Content);
        if (!Case.CopyName.empty()) {
            EXPECT_EQ(Read("dest/" + Case.CopyName), "new");
        }
        ASSERT_EQ(Boxes.Boxes.size(), Case.BoxCount);
        if (Case.BoxCount) {
            // The replace prompt must name the full path of the taken file.
            EXPECT_NE(Boxes.Boxes[0].Text.find(Path("dest/x.txt")), AnsiString::npos);
        }
    }
    // A second copy under a taken name gets the next free one.
    ASSERT_TRUE(Run(foCopy, Path("x.txt"), Path("dest"), {flSilent, flRenameOnCollision}));
    // The last row left both x.txt and Copy of x.txt in dest, so both names are taken and this
    // copy becomes Copy (2) of x.txt.
    EXPECT_EQ(Read("dest/Copy (2) of x.txt"), "new");
}

TEST_F(FileOperator, DeleteAsksFirstAndNeverFollowsALink) {
    Write("gone/a.txt", "A");
    Write("gone/deep/b.txt", "B");
    Write("outside/keep.txt", "K");
    fs::create_directory_symlink(Path("outside").c_str(), Path("gone/link").c_str());
    Write("c.txt", "C");

    Boxes.Answers = {IDNO};
    // Two sources joined by '|' with no destination; one confirmation covers both items, and IDNO
    // aborts before anything is removed.
    EXPECT_FALSE(Run(foDelete, Path("gone") + "|" + Path("c.txt"), "", {flSilent}));
    EXPECT_TRUE(Operator.Aborted());
    EXPECT_TRUE(Exists("gone/a.txt"));
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "Are you sure you want to delete these 2 items?");

    Boxes.Answers = {IDYES};
    EXPECT_TRUE(Run(foDelete, Path("gone") + "|" + Path("c.txt"), "", {flSilent}));
    EXPECT_FALSE(Operator.Aborted());
    EXPECT_FALSE(Exists("gone"));
    EXPECT_FALSE(Exists("c.txt"));
    // The link inside gone was removed as a link: the folder it pointed to still holds keep.txt.
    EXPECT_EQ(Read("outside/keep.txt"), "K");
}

TEST_F(FileOperator, MovesAndRenamesInPairs) {
    Write("a.txt", "A");
    Write("b.txt", "B");
    Write("folder/f.txt", "F");
    // Moves a file and a whole folder into moved, which did not exist beforehand.
    ASSERT_TRUE(Run(foMove, Path("a.txt") + ";" + Path("folder"), Path("moved"), {flSilent}));
    EXPECT_EQ(Listing("moved"), (std::vector<std::string>{"a.txt", "folder"}));
    EXPECT_EQ(Read("moved/folder/f.txt"), "F");
    EXPECT_FALSE(Exists("a.txt"));
    EXPECT_FALSE(Exists("folder"));

    // Rename pairs the '|' lists by position: b.txt to c.txt, moved/a.txt to moved/d.txt; the bare
    // c.txt lands beside b.txt, as the Read below shows.
    ASSERT_TRUE(Run(foRename, Path("b.txt") + "|" + Path("moved/a.txt"),
                    "c.txt|" + Path("moved/d.txt"), {flSilent}));
    EXPECT_EQ(Read("c.txt"), "B");
    EXPECT_EQ(Read("moved/d.txt"), "A");
    EXPECT_FALSE(Exists("b.txt"));
}

TEST_F(FileOperator, FailuresStopTheOperationAndAreReported) {
    Write("a.txt", "A");
    Write("tree/t.txt", "T");
    // Every row must fail without counting as an abort, leave a.txt intact and create no out
    // folder.
    const struct {
        TFileOperation Operation;
        AnsiString Source, Dest;
        TFileOperFlags Options;
        AnsiString Message; // empty: no box expected
    } Cases[] = {
        {foCopy,
         Path("missing.txt") + ";" + Path("a.txt"),
         Path("out"),
         {flSilent},
         "Cannot find " + Path("missing.txt")},
        {foCopy, Path("missing.txt"), Path("out"), {flSilent, flNoErrorUI}, ""},
        {foCopy,
         Path("tree"),
         Path("tree/inner"),
         {flSilent, flNoConfirmMkDir},
         "Cannot put " + Path("tree") + " into itself"},
        {foCopy,
         Path("a.txt"),
         Path("a.txt"),
         {flSilent, flNoConfirmation},
         "Cannot copy " + Path("a.txt") + " onto itself"},
        {foMove, Path("a.txt"), "", {flSilent}, "No destination for " + Path("a.txt")},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Source + " -> " + Case.Dest);
        Boxes.Boxes.clear();
        EXPECT_FALSE(Run(Case.Operation, Case.Source, Case.Dest, Case.Options));
        EXPECT_FALSE(Operator.Aborted());
        // Only the flNoErrorUI row fails without a box; every other failure shows one OK box with
        // the error icon.
        if (Case.Message.empty()) {
            EXPECT_TRUE(Boxes.Boxes.empty());
        } else {
            ASSERT_EQ(Boxes.Boxes.size(), 1u);
            EXPECT_EQ(Boxes.Boxes[0].Text, Case.Message);
            EXPECT_EQ(Boxes.Boxes[0].Flags, MB_OK | MB_ICONERROR);
        }
        // In the first row the missing source comes first, so a.txt after it is never copied and
        // out never appears.
        EXPECT_FALSE(Exists("out"));
        EXPECT_EQ(Read("a.txt"), "A");
    }
}

TEST_F(FileOperator, AMissingFolderIsMadeOnlyWithConsent) {
    Write("a.txt", "A");
    Boxes.Answers = {IDNO};
    // The trailing slash marks a folder to create; without flNoConfirmMkDir the operator asks, and
    // IDNO aborts leaving no folder.
    EXPECT_FALSE(Run(foCopy, Path("a.txt"), Path("new/"), {flSilent}));
    EXPECT_TRUE(Operator.Aborted());
    EXPECT_FALSE(Exists("new"));
    Boxes.Answers = {IDYES};
    EXPECT_TRUE(Run(foCopy, Path("a.txt"), Path("new/"), {flSilent}));
    EXPECT_EQ(Read("new/a.txt"), "A");
}

TEST_F(FileOperator, TheProgressWindowCarriesTheTitleUnlessSilent) {
    Write("a.txt", "A");
    Write("dest/a.txt", "old");
    std::vector<AnsiString> Captions;
    // Runs while a box is open and records every form's caption, catching the progress window
    // during the replace prompt.
    Boxes.WhileOpen = [&](const TMessageBoxRequest&) {
        for (int I = 0; I < Screen->FormCount(); ++I)
            Captions.push_back(Screen->Forms(I)->Caption());
    };
    Operator.SetProgressTitle("Copying the shop files");
    // One IDYES for each run's replace prompt, since dest/a.txt exists both times.
    Boxes.Answers = {IDYES, IDYES};
    // No flags, so not silent: the progress window should carry the title.
    ASSERT_TRUE(Run(foCopy, Path("a.txt"), Path("dest"), {}));
    EXPECT_NE(std::find(Captions.begin(), Captions.end(), "Copying the shop files"),
              Captions.end());
    Captions.clear();
    ASSERT_TRUE(Run(foCopy, Path("a.txt"), Path("dest"), {flSilent}));
    EXPECT_EQ(std::find(Captions.begin(), Captions.end(), "Copying the shop files"),
              Captions.end());
    // One replace prompt per run: flSilent hides the progress window but still lets the prompt
    // through.
    EXPECT_EQ(Boxes.Boxes.size(), 2u);
}

// Asked for the shell's dialog, copying and moving go through the file
// operator: it asks before replacing, shows its failures, and the call
// ends in a silent abort when the operation did not finish.
TEST_F(FileOperator, ShellCopiesAndMovesGoThroughTheOperator) {
    Write("a.txt", "new");
    Write("dest/a.txt", "old");

    try {
        // A missing source shows one error box and ends in EAbort.
        CopyFileEx(Path("missing.txt"), Path("out.txt"), false, true, nullptr);
        ADD_FAILURE() << "a missing source was copied";
    } catch (const EAbort&) {
    }
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "Cannot find " + Path("missing.txt"));
    EXPECT_FALSE(Exists("out.txt"));
    // Moving a missing source fails the same way, adding the second box.
    EXPECT_THROW(MoveFileEx(Path("missing.txt"), Path("out.txt"), true), EAbort);
    EXPECT_EQ(Boxes.Boxes.size(), 2u);

    // Replacing asks first, unless read-only files may be overwritten.
    const struct {
        bool OverwriteReadOnly;
        std::vector<int> Answers;
        bool Aborts;
        const char* Content;
        std::size_t Boxes;
    } cases[] = {
        {false, {IDNO}, true, "old", 1},
        {false, {IDCANCEL}, true, "old", 1},
        {false, {IDYES}, false, "new", 1},
        {true, {}, false, "new", 0},
    };
    for (const auto& c : cases) {
        Write("dest/a.txt", "old");
        Boxes.Boxes.clear();
        Boxes.Answers.assign(c.Answers.begin(), c.Answers.end());
        bool Aborted = false;
        try {
            // The destination is the folder dest, so the copy lands on the existing dest/a.txt.
            CopyFileEx(Path("a.txt"), Path("dest"), c.OverwriteReadOnly, true, nullptr);
        } catch (const EAbort&) {
            Aborted = true;
        }
        EXPECT_EQ(Aborted, c.Aborts) << c.Answers.size();
        EXPECT_EQ(Read("dest/a.txt"), c.Content);
        EXPECT_EQ(Boxes.Boxes.size(), c.Boxes);
    }

    // A move within the folder renames, into another folder moves; neither
    // asks before replacing.
    Boxes.Boxes.clear();
    // Same folder, so this is a rename to b.txt.
    MoveFileEx(Path("a.txt"), Path("b.txt"), true);
    EXPECT_EQ(Read("b.txt"), "new");
    // Into dest, replacing dest/a.txt without a prompt.
    MoveFileEx(Path("b.txt"), Path("dest/a.txt"), true);
    EXPECT_EQ(Read("dest/a.txt"), "new");
    EXPECT_FALSE(Exists("a.txt"));
    EXPECT_FALSE(Exists("b.txt"));
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// Folder names that differ only in case are different folders: a file or
// folder moved or copied into one lands inside it, beside what is there,
// with ASCII and with other scripts' cases alike.
TEST_F(FileOperator, AShellMoveOrCopyIntoAFolderNamedInAnotherCaseGoesIntoIt) {
    // Example, first row: A/f holds "A/f"; moved into a/ it becomes a/f still holding "A/f", A/ is
    // left empty and a/g is untouched.
    const struct {
        const char* Name;
        bool Move;
        std::vector<const char*> Before; // files; a name ending in '/' is an empty folder
        const char* Source;
        const char* Dest;
        std::map<std::string, std::string> After; // every file, and every empty folder as ""
    } Cases[] = {
        {"file, both folders", true, {"A/f", "a/g"}, "A/f", "a/",
         {{"A/", ""}, {"a/f", "A/f"}, {"a/g", "a/g"}}},
        {"file, folder not there yet", true, {"A/f"}, "A/f", "a/", {{"A/", ""}, {"a/f", "A/f"}}},
        {"file, new name in it", true, {"A/f"}, "A/f", "a/f", {{"A/", ""}, {"a/f", "A/f"}}},
        {"folder into an empty folder", true, {"A/sub/x", "a/"}, "A/sub", "a/",
         {{"A/", ""}, {"a/sub/x", "A/sub/x"}}},
        {"folder into a full folder", true, {"A/sub/x", "a/g"}, "A/sub", "a/",
         {{"A/", ""}, {"a/sub/x", "A/sub/x"}, {"a/g", "a/g"}}},
        {"accented file", true, {"\u00C9/f", "\u00E9/g"}, "\u00C9/f", "\u00E9/",
         {{"\u00C9/", ""}, {"\u00E9/f", "\u00C9/f"}, {"\u00E9/g", "\u00E9/g"}}},
        {"greek folder", true, {"\u03A3/sub/x", "\u03C2/"}, "\u03A3/sub", "\u03C2/",
         {{"\u03A3/", ""}, {"\u03C2/sub/x", "\u03A3/sub/x"}}},
        {"final sigma file", true, {"\u03C3/f", "\u03C2/g"}, "\u03C3/f", "\u03C2/",
         {{"\u03C3/", ""}, {"\u03C2/f", "\u03C3/f"}, {"\u03C2/g", "\u03C2/g"}}},
        {"copied file", false, {"A/f", "a/"}, "A/f", "a/", {{"A/f", "A/f"}, {"a/f", "A/f"}}},
        {"copied greek folder", false, {"\u03A3/sub/x", "\u03C3/"}, "\u03A3/sub", "\u03C3/",
         {{"\u03A3/sub/x", "\u03A3/sub/x"}, {"\u03C3/sub/x", "\u03A3/sub/x"}}},
        // Within one folder a name in another case is a rename.
        {"renamed in its folder", true, {"A/f"}, "A/f", "A/F", {{"A/F", "A/f"}}},
    };
    const AnsiString Top = Root;
    for (const auto& c : Cases) {
        // Each case gets its own subfolder named by its index, 0 to 10, because Path and Write
        // resolve against Root; Root is restored afterwards so TearDown removes them all.
        Root = Top + "/" + std::to_string(&c - Cases);
        for (const char* Name : c.Before)
            if (std::string(Name).ends_with('/'))
                fs::create_directories(Path(Name).c_str());
            else
                Write(Name, Name); // each file holds its own first name
        Boxes.Boxes.clear();
        try {
            if (c.Move)
                MoveFileEx(Path(c.Source), Path(c.Dest), true);
            else
                CopyFileEx(Path(c.Source), Path(c.Dest), true, true, nullptr);
        } catch (const EAbort&) {
            // An EAbort means the helper refused; the box count shows whether a prompt was
            // involved.
            ADD_FAILURE() << c.Name << ": refused, " << Boxes.Boxes.size() << " box(es)";
        }
        std::map<std::string, std::string> After;
        // Walks the whole case tree, keeping file contents and marking only empty folders, so the
        // map takes the same form as After in the table.
        for (const auto& Entry : fs::recursive_directory_iterator(Root.c_str())) {
            const std::string Name = fs::relative(Entry.path(), Root.c_str()).string();
            if (Entry.is_regular_file())
                After[Name] = Read(Name);
            else if (Entry.is_directory() && fs::is_empty(Entry.path()))
                After[Name + "/"] = "";
        }
        EXPECT_EQ(After, c.After) << c.Name;
        EXPECT_TRUE(Boxes.Boxes.empty()) << c.Name;
    }
    Root = Top;
}

} // namespace
