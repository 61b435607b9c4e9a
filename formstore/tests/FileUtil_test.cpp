/*
 * Tests formstore's file helpers with gtest against real files: copying with progress reports,
 * replacing or refusing destinations, deleting by mask, clearing trees, moving, size, date,
 * attribute and lock queries, path text rules, and the file operator and link helpers. Each of the
 * two fixtures makes a fresh scratch folder as Root, and the ScratchFilesTest helpers Write, Read,
 * Path, Listing and Exists are called with names relative to it. A progress control is registered
 * per component type, with three property names and a handler that logs each value. Registrations
 * stay in force until they are unregistered, so code that registers also unregisters. Tests that
 * must drop root's rights, or whose copy could block, run their body in a forked child and check
 * its exit code.
 */
#include "formstore/FileUtil.h"

#include "ScratchFiles.h"

#include "formstore/ProgressList.h"
#include "platform/classes/Component.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/testing/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "formstore/FileLink.h"
#include "formstore/FileOperator.h"
#include <string>
#include <utility>

using namespace formstore;
namespace fs = std::filesystem;

namespace {

// A progress control that writes down every value it is given.
class TProgressRecorder : public TComponent {
public:
    using TComponent::TComponent;
    // Each entry reads "Name=Value", in call order. Tests compare the whole vector, so both the
    // number and the order of progress writes matter.
    std::vector<AnsiString> Log;
};

// Builds the registry entry for TProgressRecorder. A value built by a later call unregisters the
// same type, which the fixture destructor relies on.
TProgressControlClass RecorderClass() {
    return ProgressControlClass<TProgressRecorder>(
        [](TProgressRecorder& Control, const AnsiString& Name, int Value) {
            // Returning false for any other property name makes the matching Set call report
            // failure, as a control without that property would.
            if (Name != "Maximum" && Name != "Minimum" && Name != "Current") return false;
            Control.Log.push_back(Name + "=" + std::to_string(Value));
            return true;
        });
}

// Fixture for the first group. Each test gets its own mkdtemp folder as Root, and
// TProgressRecorder stays registered with Maximum, Minimum and Current while the test runs.
class FileUtilTest : public formstore_test::ScratchFilesTest {
protected:
    FileUtilTest() {
        // mkdtemp rewrites the X characters in place, so the template has to be a writable array
        // and not a string literal.
        char Template[] = "/tmp/formstore-fileutil-XXXXXX";
        Root = ::mkdtemp(Template);
        // mkdtemp creates the folder as 0700. Widening it lets children that drop root's rights,
        // in InChildWithin and RunUnprivileged, reach the files under Root.
        fs::permissions(Root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        // The registry outlives the test, so the destructor removes this entry again.
        RegisterProgressControl(RecorderClass(), "Maximum", "Minimum", "Current");
    }
    ~FileUtilTest() override {
        // Also runs when a test has already unregistered this class itself.
        UnRegisterProgressControl(RecorderClass());
        // The error_code overload keeps remove_all from throwing inside a destructor.
        std::error_code Ignored;
        fs::remove_all(Root, Ignored);
    }
};

TEST_F(FileUtilTest, CopyReportsProgressAndKeepsTheFileDate) {
    const std::string Content(20000, 'x');
    Write("src.bin", Content);
    // Sets both access and modification time to 1000000000 seconds, far from the present, so a
    // copy stamped with the current time would not match.
    const timespec Old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Path("src.bin").c_str(), Old, 0), 0);

    TProgressRecorder Progress(nullptr);
    // The folders out/sub do not exist yet, so the copy has to create them.
    CopyFile(Path("src.bin"), Path("out/sub/copy.bin"), &Progress);

    EXPECT_EQ(Read("out/sub/copy.bin"), Content);
    EXPECT_EQ(FileDateTime(Path("out/sub/copy.bin")), FileDateTime(Path("src.bin")));
    // Worked example for 20000 bytes: the position moves in 8192-byte steps capped at the size (0,
    // 8192, 16384, 20000) and is set back to 0 at the end.
    EXPECT_EQ(Progress.Log,
              (std::vector<AnsiString>{"Maximum=20000", "Minimum=0", "Current=0", "Current=8192",
                                       "Current=16384", "Current=20000", "Current=0"}));
}

TEST_F(FileUtilTest, CopyOfAnEmptyFileIntoADirectory) {
    Write("empty", "");
    fs::create_directory(Path("dir"));
    TProgressRecorder Progress(nullptr);
    // When the destination is an existing directory, the file is written there under the source's
    // own name.
    CopyFile(Path("empty"), Path("dir"), &Progress);
    EXPECT_TRUE(Exists("dir/empty"));
    EXPECT_EQ(GetFileSize(Path("dir/empty")), 0);
    EXPECT_EQ(Progress.Log.back(), "Current=0");
    // Only the copied file is listed, so no temporary file is left in the directory.
    EXPECT_EQ(Listing("dir"), (std::vector<std::string>{"empty"}));
}

TEST_F(FileUtilTest, AFailedCopyLeavesNoPartialDestination) {
    // The marker content shows whether a failed copy touched the destination.
    Write("dest", "previous");
    TProgressRecorder Progress(nullptr);
    // Reading this file fails at its first byte: nothing is mapped at 0.
    EXPECT_THROW(CopyFile("/proc/self/mem", Path("dest"), &Progress), EReadError);
    EXPECT_EQ(Read("dest"), "previous");
    // The scratch folder holds nothing but dest, so the failed copy left no extra file behind.
    EXPECT_EQ(Listing(""), (std::vector<std::string>{"dest"}));
    // The position is still reset to 0 after the copy failed.
    EXPECT_EQ(Progress.Log.back(), "Current=0");

    try {
        CopyFile(Path("missing"), Path("dest"), nullptr);
        FAIL() << "copied a missing file";
    } catch (const EFOpenError& e) {
        // The message is the fixed text followed by the full source path.
        EXPECT_EQ(e.Message, "Cannot open file " + Path("missing"));
    }
    // Path of an empty name does not name a readable file, so it raises EFOpenError too.
    EXPECT_THROW(CopyFile(Path(""), Path("dest"), nullptr), EFOpenError);
}

// A progress control whose handler raises at one of its calls: the copy ends
// with that error, the old destination stays whole until the copy is, and
// the position is still set back to 0.
TEST_F(FileUtilTest, AProgressControlThatRaisesEndsTheCopyWithItsError) {
    const std::string Content(20000, 'x');
    Write("src.bin", Content);
    // The calls of a 20000-byte copy: maximum, minimum, position 0, three
    // positions, the reset to 0.
    for (int FailAt = 1; FailAt <= 7; ++FailAt) {
        // Rewritten every round, so each value of FailAt starts from the same old destination.
        Write("dest.bin", "previous");
        int Calls = 0;
        std::vector<AnsiString> Log;
        TProgressRecorder Progress(nullptr);
        // This entry is registered after the fixture's entry for the same type, so CopyFile
        // reaches this handler. It logs into the local Log, not into Progress.Log.
        const TProgressControlClass Failing = ProgressControlClass<TProgressRecorder>(
            [&](TProgressRecorder&, const AnsiString& Name, int Value) {
                Log.push_back(Name + "=" + std::to_string(Value));
                // The value is logged before the throw, so the call that raises still appears in
                // Log.
                if (++Calls == FailAt) throw Exception("the gauge is gone");
                return true;
            });
        RegisterProgressControl(Failing, "Maximum", "Minimum", "Current");
        try {
            CopyFile(Path("src.bin"), Path("dest.bin"), &Progress);
            ADD_FAILURE() << "no error at call " << FailAt;
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message, "the gauge is gone") << FailAt;
        }
        UnRegisterProgressControl(Failing);
        // All bytes are in place only when the seventh call, the final reset, raises. For FailAt 1
        // to 6 the old content survives.
        EXPECT_EQ(Read("dest.bin"), FailAt == 7 ? Content : "previous") << FailAt;
        EXPECT_EQ(Listing(""), (std::vector<std::string>{"dest.bin", "src.bin"})) << FailAt;
        // For FailAt below 7 the reset still happens after the error. For FailAt 7 the reset is
        // itself the call that raises.
        EXPECT_EQ(Log.back(), "Current=0") << FailAt;
    }
}

TEST_F(FileUtilTest, AReadOnlyDestinationIsReplacedOnlyWhenAsked) {
    Write("src", "new");
    Write("dest", "old");
    // Mode 0440 leaves no write bit for anyone.
    fs::permissions(Path("dest"), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(HasAttr(Path("dest"), faReadOnly | faArchive));
    try {
        CopyFile(Path("src"), Path("dest"), nullptr);
        FAIL() << "replaced a read-only file";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message, "Cannot create file " + Path("dest"));
    }
    EXPECT_EQ(Read("dest"), "old");
    // The third argument asks CopyFileEx to replace a read-only destination.
    CopyFileEx(Path("src"), Path("dest"), true, false, nullptr);
    EXPECT_EQ(Read("dest"), "new");
}

TEST_F(FileUtilTest, ProgressRegistryPrefersLaterClassesAndForgetsDerivedOnes) {
    // A local derived type with no entry of its own, so at first the registry can find it only
    // through its base class.
    class TFancyRecorder : public TProgressRecorder {
    public:
        using TProgressRecorder::TProgressRecorder;
    };
    const auto FancyClass = ProgressControlClass<TFancyRecorder>(
        [](TFancyRecorder& Control, const AnsiString& Name, int Value) {
            Control.Log.push_back("fancy " + Name + "=" + std::to_string(Value));
            // Only "Pos" counts as handled. Writes of the other two properties are logged but
            // report false.
            return Name == "Pos";
        });
    TFancyRecorder Fancy(nullptr);
    TProgressRecorder Plain(nullptr);
    TComponent Other(nullptr);

    EXPECT_TRUE(SupportsProgressControl(&Fancy)); // through its base class
    RegisterProgressControl(FancyClass, "Top", "Bottom", "Pos");
    // The later FancyClass entry now answers for Fancy and writes the value to "Pos".
    EXPECT_TRUE(SetProgressValue(&Fancy, 5));
    EXPECT_FALSE(SetProgressMax(&Fancy, 9)); // "Top" is no numeric property
    EXPECT_EQ(Fancy.Log, (std::vector<AnsiString>{"fancy Pos=5", "fancy Top=9"}));
    // Plain is not a TFancyRecorder, so it still goes through the fixture's entry and its
    // "Current" property.
    EXPECT_TRUE(SetProgressValue(&Plain, 3));
    EXPECT_EQ(Plain.Log, (std::vector<AnsiString>{"Current=3"}));
    EXPECT_FALSE(SupportsProgressControl(&Other));
    EXPECT_FALSE(SetProgressValue(&Other, 1));
    // A null control simply yields false.
    EXPECT_FALSE(SetProgressValue(nullptr, 1));

    // Unregistering the base class removes the derived class's entry too.
    UnRegisterProgressControl(RecorderClass());
    EXPECT_FALSE(SupportsProgressControl(&Fancy));
    // Registration rejects a property name of 64 characters with EConvertError.
    EXPECT_THROW(RegisterProgressControl(RecorderClass(), AnsiString(64, 'x'), "a", "b"),
                 EConvertError);
}

TEST_F(FileUtilTest, ForceDirectoriesMakesTheChainAndReportsNothing) {
    // A trailing slash is accepted, and all three levels are made in one call.
    ForceDirectories(Path("a/b/c/"));
    EXPECT_TRUE(DirExists(Path("a/b/c")));
    ForceDirectories(Path("a/b/c")); // already there
    // An empty path is accepted without error.
    ForceDirectories("");

    // A file in the way: nothing is made, and nothing is raised.
    Write("file", "x");
    EXPECT_NO_THROW(ForceDirectories(Path("file/sub")));
    EXPECT_FALSE(DirExists(Path("file/sub")));
    EXPECT_EQ(Read("file"), "x");
}

// Each copy is compared with what Python's shutil.copyfile leaves (run as
// root with umask 022): the destination's mode, owner and link survive. A
// read-only destination replaced on request loses its read-only attribute.
TEST_F(FileUtilTest, CopyOverAnExistingFileKeepsWhatShutilKeeps) {
    // With umask 022, a newly created destination gets mode 0644, which the "new" case expects.
    const mode_t OldMask = ::umask(022);
    Write("src", "new");
    const struct Case {
        const char* Name;
        std::function<void()> Setup;
        bool OverwriteReadOnly;
        bool IsLink;
        const char* Written; // the file the bytes end in
        // The permission bits expected on Written, compared after masking with 07777.
        unsigned Mode;
        unsigned Uid, Gid;
    } cases[] = {
        {"new", [] {}, false, false, "new", 0644, 0, 0},
        {"mode0600",
         [&] {
             Write("mode0600", "old");
             ::chmod(Path("mode0600").c_str(), 0600);
         },
         false, false, "mode0600", 0600, 0, 0},
        {"owned",
         [&] {
             Write("owned", "old");
             ASSERT_EQ(::chown(Path("owned").c_str(), 1234, 1234), 0);
             ::chmod(Path("owned").c_str(), 0640);
         },
         false, false, "owned", 0640, 1234, 1234},
        {"link",
         [&] {
             Write("link-target", "old");
             // The link target is relative, so it resolves against the link's own folder under
             // Root.
             fs::create_symlink("link-target", Path("link"));
         },
         false, true, "link-target", 0644, 0, 0},
        {"dangling", [&] { fs::create_symlink("dangling-target", Path("dangling")); }, false, true,
         "dangling-target", 0644, 0, 0},
        {"readonly",
         [&] {
             Write("readonly", "old");
             ::chmod(Path("readonly").c_str(), 0444);
         },
         true, false, "readonly", 0644, 0, 0}, // read-only cleared, as asked
    };
    // The cases run in order against the same src file, each with its own destination name.
    for (const Case& c : cases) {
        c.Setup();
        if (c.OverwriteReadOnly)
            CopyFileEx(Path("src"), Path(c.Name), true, false, nullptr);
        else
            CopyFile(Path("src"), Path(c.Name), nullptr);
        struct stat Link, File;
        // lstat looks at the name itself and stat at the file it leads to. IsLink checks that a
        // symbolic link was not replaced by a plain file.
        ASSERT_EQ(::lstat(Path(c.Name).c_str(), &Link), 0) << c.Name;
        ASSERT_EQ(::stat(Path(c.Written).c_str(), &File), 0) << c.Name;
        EXPECT_EQ(S_ISLNK(Link.st_mode), c.IsLink) << c.Name;
        EXPECT_EQ(Read(c.Written), "new") << c.Name;
        EXPECT_EQ(File.st_mode & 07777, c.Mode) << c.Name;
        EXPECT_EQ(File.st_uid, c.Uid) << c.Name;
        EXPECT_EQ(File.st_gid, c.Gid) << c.Name;
    }
    // A file with a second name: both names see the copy; where the store
    // has no room for it, both keep the old file.
    Write("first", "old");
    // first and second now share one inode.
    fs::create_hard_link(Path("first"), Path("second"));
    CopyFile(Path("src"), Path("first"), nullptr);
    // second sees the new bytes, so the copy went into the existing inode instead of a new file
    // under the name first.
    EXPECT_EQ(Read("second"), "new");
    Write("large", std::string(20000, 'x'));
    {
        // While Limit is in scope, writing past 4096 bytes fails, so the 20000-byte copy raises
        // EWriteError.
        testing_support::FileSizeLimit Limit(4096);
        EXPECT_THROW(CopyFile(Path("large"), Path("first"), nullptr), EWriteError);
    }
    // second still reads "new", so the failed copy left the shared file's bytes unchanged.
    EXPECT_EQ(Read("second"), "new");
    // A longer old file is written over without growing; the limit stops
    // that write all the same.
    const std::string Older(40000, 'o');
    // At 40000 bytes the old file is longer than the 20000 being copied, so the write never has to
    // grow it.
    Write("first", Older);
    {
        testing_support::FileSizeLimit Limit(4096);
        EXPECT_THROW(CopyFile(Path("large"), Path("first"), nullptr), EWriteError);
    }
    // Using EXPECT_TRUE on the comparison keeps a failure from printing two 40000-character
    // strings.
    EXPECT_TRUE(Read("second") == Older);
    ::umask(OldMask);
}

// Another name of the source, however it is reached: the copy is refused
// with an error that names both, and both names keep the source's bytes.
TEST_F(FileUtilTest, ACopyOntoAnotherNameOfItsSourceIsRefusedAndLosesNothing) {
    const struct {
        const char* Name;
        std::function<AnsiString()> Setup; // gives the destination
        const char* Other;                 // the other name, or nullptr
    } cases[] = {
        {"hard link",
         [&] {
             // In each case a is the source and the setup gives it another name, b.
             fs::create_hard_link(Path("a"), Path("b"));
             return Path("b");
         },
         "b"},
        {"symbolic link",
         [&] {
             fs::create_symlink("a", Path("b"));
             return Path("b");
         },
         "b"},
        {"the same name spelt another way", [&] { return Root + "/./a"; }, nullptr},
        {"its own folder", [&] { return Root; }, nullptr},
    };
    // a gets the same five bytes again for every case.
    for (const auto& c : cases) {
        Write("a", "data\n");
        const AnsiString Dest = c.Setup();
        // The copy must be refused whether or not replacing read-only files is allowed.
        for (bool OverwriteReadOnly : {false, true}) {
            try {
                CopyFileEx(Path("a"), Dest, OverwriteReadOnly, false, nullptr);
                ADD_FAILURE() << c.Name << ": copied a file onto itself";
            } catch (const EFCreateError& e) {
                // Dest appears as it was given (Root + "/./a", or Root itself) and not in a
                // resolved form.
                EXPECT_EQ(e.Message,
                          "Cannot create file " + Dest + ": it is the same file as " + Path("a"))
                    << c.Name;
            }
            EXPECT_EQ(Read("a"), "data\n") << c.Name;
            if (c.Other) EXPECT_EQ(Read(c.Other), "data\n") << c.Name;
        }
        // Removes b after the link cases. In the other cases fs::remove finds nothing and returns
        // false without throwing.
        fs::remove(Path("b"));
    }
}

// Runs Body in a child process: its exit status (3 when it raised), or -1
// when it had not ended within DeadlineMs (it is then killed).
int InChildWithin(int DeadlineMs, const std::function<int()>& Body) {
    const pid_t Child = ::fork();
    // _exit skips atexit handlers and static destructors, so the child does not run the test
    // process's exit work a second time.
    if (Child == 0) {
        // Stays 3 when Body throws anything, because the catch swallows the exception.
        int Status = 3;
        try {
            Status = Body();
        } catch (...) {
        }
        ::_exit(Status);
    }
    // pidfd_open gives a descriptor that poll reports readable once the child has ended. A
    // negative handle counts as not in time.
    const int Handle = static_cast<int>(::syscall(SYS_pidfd_open, Child, 0));
    pollfd Ended{Handle, POLLIN, 0};
    // poll returns 1 when the single descriptor is ready and 0 when the deadline passed.
    const bool InTime = Handle >= 0 && ::poll(&Ended, 1, DeadlineMs) == 1;
    // A child past its deadline is killed, so the waitpid below cannot block.
    if (!InTime) ::kill(Child, SIGKILL);
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    if (Handle >= 0) ::close(Handle);
    // Body returning 0 within the deadline gives 0. A killed child, or one ended by a signal,
    // gives -1.
    return InTime && WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

// A pipe or a device has no end: a copy from one would never stop, a copy
// onto a pipe would wait for a reader for ever. Both are refused at once.
TEST_F(FileUtilTest, ACopyFromOrOntoSomethingThatIsNoRegularFileIsRefusedAtOnce) {
    Write("a", "data");
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    // Links to character devices: /dev/zero never ends when read, and /dev/null swallows every
    // write.
    fs::create_symlink("/dev/zero", Path("zero"));
    fs::create_symlink("/dev/null", Path("null"));
    const struct {
        const char* Source;
        const char* Dest;
        bool SourceRefused; // else the destination is
    } cases[] = {
        {"a", "pipe", false},
        {"a", "null", false},
        {"pipe", "b", true},
        {"zero", "b", true},
    };
    for (const auto& c : cases) {
        // A refused source gets the open message and a refused destination the create message,
        // each with the same reason appended.
        const AnsiString Expected =
            c.SourceRefused ? "Cannot open file " + Path(c.Source) + ": it is not a regular file"
                            : "Cannot create file " + Path(c.Dest) + ": it is not a regular file";
        // The 2000 ms bound means a copy that blocks on the pipe or reads /dev/zero without end is
        // killed and yields -1 instead of hanging. Child codes: 0 for the expected message, 2 for
        // another message, 1 for no error, 3 for another exception type.
        EXPECT_EQ(InChildWithin(2000,
                                [&] {
                                    try {
                                        CopyFile(Path(c.Source), Path(c.Dest), nullptr);
                                    } catch (const EStreamError& e) {
                                        return e.Message == Expected ? 0 : 2;
                                    }
                                    return 1;
                                }),
                  0)
            << c.Source << " -> " << c.Dest;
    }
    // The refused copies from the pipe and from zero created no b.
    EXPECT_FALSE(Exists("b"));
    // The pipe was not replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(Path("pipe").c_str()));
    EXPECT_EQ(Read("a"), "data");
}

// A folder the user may not write in, holding a file he may: the file is
// replaced in place, and a new file there cannot be made. Played by a
// child that gives up root's rights (root may write anywhere).
TEST_F(FileUtilTest, AWritableFileInAReadOnlyFolderIsCopiedOnto) {
    Write("src", "new");
    Write("ro/dest", "old");
    ::chmod(Path("ro/dest").c_str(), 0666);
    ::chmod(Path("ro").c_str(), 0555);
    const int Result = InChildWithin(5000, [&] {
        // 77 tells the parent that the child could not drop root's rights.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 77;
        // A failure here throws, which ends the child with status 3.
        CopyFile(Path("src"), Path("ro/dest"), nullptr);
        try {
            CopyFile(Path("src"), Path("ro/new"), nullptr);
            return 1;
        } catch (const EFCreateError& e) {
            if (e.Message != "Cannot create file " + Path("ro/new")) return 2;
        }
        return 0;
    });
    ::chmod(Path("ro").c_str(), 0755);
    // The folder was set back to 0755 just above, so the fixture can remove it whatever the
    // outcome.
    if (Result == 77) GTEST_SKIP() << "no user to give root's rights to";
    EXPECT_EQ(Result, 0);
    EXPECT_EQ(Read("ro/dest"), "new");
    // No temporary file was left in ro.
    EXPECT_EQ(Listing("ro"), (std::vector<std::string>{"dest"}));
}

TEST_F(FileUtilTest, DeleteFilesByMask) {
    Write("d/a.txt", "1");
    Write("d/b.txt", "2");
    Write("d/c.log", "3");
    Write("d/.hidden.txt", "4");
    fs::create_directory(Path("d/sub.txt"));
    Write("outside.txt", "keep");
    // A symbolic link whose name matches *.txt and whose target lies outside d.
    fs::create_symlink(Path("outside.txt"), Path("d/link.txt"));

    // Removes a.txt, b.txt and the link link.txt. It skips .hidden.txt because of its leading dot,
    // and the directory sub.txt.
    EXPECT_TRUE(DeleteFiles(Path("d/*.txt")));
    EXPECT_EQ(Listing("d"), (std::vector<std::string>{".hidden.txt", "c.log", "sub.txt"}));
    // Deleting the link did not touch its target.
    EXPECT_EQ(Read("outside.txt"), "keep");

    EXPECT_FALSE(DeleteFiles(Path("d/*.doc")));    // nothing matched
    EXPECT_FALSE(DeleteFiles(Path("none/*.txt"))); // no such folder
    // '?' matches the single character c.
    EXPECT_TRUE(DeleteFiles(Path("d/?.log")));
    // Removes nothing more: only the dot-name and the directory remain, and both are skipped.
    EXPECT_TRUE(DeleteFiles(Path("d/*.*")));
    EXPECT_EQ(Listing("d"), (std::vector<std::string>{".hidden.txt", "sub.txt"}));
    // An empty list of masks counts as success.
    EXPECT_TRUE(DeleteFilesEx({}));

    // '?' stands for one character, however many bytes it takes.
    Write("u/\xC3\xA9.txt", "1");
    Write("u/ab.txt", "2");
    Write("u/a\xC3\xA9z.txt", "3");
    // Removes the name whose stem is one character. ab.txt has two characters and stays.
    EXPECT_TRUE(DeleteFiles(Path("u/?.txt")));
    // The '?' needs at least one character before the z, so this matches only the third name.
    EXPECT_TRUE(DeleteFiles(Path("u/*?z.txt")));
    EXPECT_EQ(Listing("u"), (std::vector<std::string>{"ab.txt"}));
}

// Runs Body in a child process that has no root privileges (file
// permissions bind it), and gives its exit code.
int RunUnprivileged(const std::function<int()>& Body) {
    const pid_t Child = ::fork();
    if (Child == 0) {
        // Drops rights only when running as root, and exits with 99 if the drop fails. A child not
        // running as root already lacks those rights.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        ::_exit(Body());
    }
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    // -1 for a child ended by a signal.
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

TEST_F(FileUtilTest, DeleteFilesExStopsAtTheFirstMaskThatFails) {
    Write("locked/a.txt", "1");
    Write("open/b.txt", "2");
    // Mode 0505 lets the unprivileged child list locked but not delete anything in it.
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    // Mode 0777 lets anyone delete in open, even though the file belongs to root.
    fs::permissions(Path("open"), fs::perms::all);

    const std::vector<AnsiString> Masks{Path("locked/*.txt"), Path("open/*.txt")};
    // The lambda returns 0 when DeleteFilesEx reports failure.
    EXPECT_EQ(RunUnprivileged([&] { return DeleteFilesEx(Masks) ? 1 : 0; }), 0);
    EXPECT_TRUE(Exists("locked/a.txt"));
    // b.txt survives, so the second mask was never tried once the first failed.
    EXPECT_TRUE(Exists("open/b.txt"));

    fs::permissions(Path("locked"), fs::perms::all);
    // Both masks now succeed, and here the lambda returns 0 on success.
    EXPECT_EQ(RunUnprivileged([&] { return DeleteFilesEx(Masks) ? 0 : 1; }), 0);
    EXPECT_FALSE(Exists("open/b.txt"));
}

TEST_F(FileUtilTest, ClearDirNeverFollowsALinkOutOfTheTree) {
    Write("tree/a", "1");
    Write("tree/.dot", "2");
    Write("tree/sub/deep/b", "3");
    Write("tree/sub/.keep", "4");
    Write("elsewhere/precious", "keep");
    // A link inside the tree that leads to a folder outside it.
    fs::create_directory_symlink(Path("elsewhere"), Path("tree/sub/to-elsewhere"));

    // ClearDir returns false when given a link instead of a directory.
    EXPECT_FALSE(ClearDir(Path("tree/sub/to-elsewhere"), true)); // a link is no directory
    // Names starting with '.' stay, so the directory holding one does too.
    EXPECT_FALSE(ClearDir(Path("tree"), false));
    // The regular names and the link inside sub are gone. sub stays because it still holds .keep,
    // and tree stays because removal was not asked for.
    EXPECT_EQ(Listing("tree"), (std::vector<std::string>{".dot", "sub"}));
    EXPECT_EQ(Listing("tree/sub"), (std::vector<std::string>{".keep"}));
    // Files reachable through the link were left alone.
    EXPECT_EQ(Read("elsewhere/precious"), "keep");

    fs::remove(Path("tree/sub/.keep"));
    fs::remove(Path("tree/.dot"));
    Write("tree/again", "x");
    // A trailing slash is accepted here too.
    EXPECT_TRUE(ClearDir(Path("tree/"), true));
    EXPECT_FALSE(Exists("tree"));
    // A directory that no longer exists gives false.
    EXPECT_FALSE(ClearDir(Path("tree"), true));
    EXPECT_EQ(Read("elsewhere/precious"), "keep");
}

TEST_F(FileUtilTest, ClearDirRemovesATreeWhosePathsPassPathMax) {
    // 30 levels of 200-character names: the deepest path is about 6000
    // characters, so it is made through directory handles too.
    fs::create_directory(Path("deep"));
    // Each level is created relative to the previous level's handle, so no long path is ever
    // passed to the kernel.
    int Dir = ::open(Path("deep").c_str(), O_RDONLY | O_DIRECTORY);
    const std::string Name(200, 'n');
    for (int Level = 0; Level < 30; ++Level) {
        // Each single name is 200 characters, within the per-name limit of 255.
        ASSERT_EQ(::mkdirat(Dir, Name.c_str(), 0755), 0);
        const int Sub = ::openat(Dir, Name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(Dir);
        Dir = Sub;
    }
    const int File = ::openat(Dir, "leaf", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(File, 0);
    ::close(File);
    ::close(Dir);

    // ClearDir must still reach the leaf even though its full path exceeds the path length limit.
    EXPECT_TRUE(ClearDir(Path("deep"), true));
    EXPECT_FALSE(Exists("deep"));
}

// Local modification times against Python's datetime.fromtimestamp in four
// zones, on both sides of 30 Dec 1899.
TEST_F(FileUtilTest, FileDateTimeAgreesWithPythonInSeveralZones) {
    const struct {
        const char* Zone;
        long long Seconds;
        const char* Local;
    } cases[] = {
        {"UTC", -5362545600LL, "1800-01-25 12:00:00"},
        {"UTC", -2209204800LL, "1899-12-29 12:00:00"},
        {"UTC", -2209159800LL, "1899-12-30 00:30:00"},
        {"UTC", -2208991500LL, "1899-12-31 23:15:00"},
        {"UTC", 0LL, "1970-01-01 00:00:00"},
        {"UTC", 1782931530LL, "2026-07-01 18:45:30"},
        {"America/New_York", -5362545600LL, "1800-01-25 07:03:58"},
        {"America/New_York", -2209204800LL, "1899-12-29 07:00:00"},
        {"America/New_York", -2209159800LL, "1899-12-29 19:30:00"},
        {"America/New_York", -2208991500LL, "1899-12-31 18:15:00"},
        {"America/New_York", 0LL, "1969-12-31 19:00:00"},
        {"America/New_York", 1782931530LL, "2026-07-01 14:45:30"},
        {"Asia/Kolkata", -5362545600LL, "1800-01-25 17:53:28"},
        {"Asia/Kolkata", -2209204800LL, "1899-12-29 17:21:10"},
        {"Asia/Kolkata", -2209159800LL, "1899-12-30 05:51:10"},
        {"Asia/Kolkata", -2208991500LL, "1900-01-01 04:36:10"},
        {"Asia/Kolkata", 1798761599LL, "2027-01-01 05:29:59"},
        {"Australia/Lord_Howe", -5362545600LL, "1800-01-25 22:36:20"},
        {"Australia/Lord_Howe", -2209204800LL, "1899-12-29 22:00:00"},
        {"Australia/Lord_Howe", -2209159800LL, "1899-12-30 10:30:00"},
        {"Australia/Lord_Howe", -2208991500LL, "1900-01-01 09:15:00"},
        {"Australia/Lord_Howe", 1782931530LL, "2026-07-02 05:15:30"},
    };
    // TZ is saved before the loop so it can be put back afterwards, or removed if it was unset.
    const char* OldZone = std::getenv("TZ");
    const std::string Saved = OldZone ? OldZone : "";
    // ext4 with small inodes keeps 32-bit times only; tmpfs keeps them all.
    char Template[] = "/dev/shm/beaconmill-stamp-XXXXXX";
    // The stamp file goes on tmpfs under /dev/shm. If it cannot be made there, a file in the
    // scratch folder is used instead.
    const int Fd = ::mkstemp(Template);
    const AnsiString Stamped = Fd >= 0 ? AnsiString(Template) : Path("stamped");
    if (Fd >= 0)
        ::close(Fd);
    else
        Write("stamped", "");
    int Checked = 0;
    for (const auto& c : cases) {
        ::setenv("TZ", c.Zone, 1);
        ::tzset();
        // Both times are set, so the modification time read by FileDateTime is exactly the chosen
        // value.
        const timespec Times[2] = {{c.Seconds, 0}, {c.Seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, Stamped.c_str(), Times, 0), 0);
        struct stat Info;
        // A file system that cannot store the value reports another one, and that case is skipped
        // instead of failed.
        if (::stat(Stamped.c_str(), &Info) != 0 || Info.st_mtim.tv_sec != c.Seconds) continue;
        ++Checked;
        Word Y, M, D, H, Min, Sec, MSec;
        // FileDateTime converts into the zone just set by tzset. For example, 0 seconds in
        // America/New_York comes out five hours behind its UTC value.
        DecodeDateTime(FileDateTime(Stamped), Y, M, D, H, Min, Sec, MSec);
        char Text[32];
        std::snprintf(Text, sizeof Text, "%04u-%02u-%02u %02u:%02u:%02u", Y, M, D, H, Min, Sec);
        EXPECT_STREQ(Text, c.Local) << c.Zone << " " << c.Seconds;
    }
    if (OldZone)
        ::setenv("TZ", Saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    if (Fd >= 0) ::unlink(Template);
    // If any case was skipped, the whole test becomes a skip that says how many cases were
    // checked.
    if (Checked < static_cast<int>(std::size(cases)))
        GTEST_SKIP() << "the file system kept only " << Checked << " of the times";
}

TEST_F(FileUtilTest, ANameIsItsOwnShortAndLongName) {
    Write("dir/Long File Name.text", "x");
    // A dangling link is also returned unchanged.
    fs::create_symlink(Path("nowhere"), Path("dir/dangling"));
    for (const char* Name : {"dir/Long File Name.text", "dir/dangling", "dir"}) {
        EXPECT_EQ(LongToShortFileName(Path(Name)), Path(Name));
        EXPECT_EQ(ShortToLongFileName(Path(Name)), Path(Name));
        EXPECT_EQ(LongToShortPath(Path(Name)), Path(Name));
        EXPECT_EQ(ShortToLongPath(Path(Name)), Path(Name));
    }
    // A missing file gives an empty string, and so does a path through a missing folder.
    EXPECT_EQ(LongToShortFileName(Path("dir/absent")), "");
    EXPECT_EQ(ShortToLongFileName(Path("absent/x")), "");
    EXPECT_EQ(LongToShortPath(Path("absent/x")), "");
    EXPECT_EQ(ShortToLongPath(""), "");
}

TEST_F(FileUtilTest, SizesDatesAttributesAndMoves) {
    Write("f", "12345");
    EXPECT_EQ(GetFileSize(Path("f")), 5);
    // Both a missing file and a directory give -1.
    EXPECT_EQ(GetFileSize(Path("missing")), -1);
    EXPECT_EQ(GetFileSize(Root), -1);
    // A missing file gives a date of 0.0.
    EXPECT_EQ(FileDateTime(Path("missing")), 0.0);
    EXPECT_NEAR(FileDateTime(Path("f")), Now(), 1.0 / 24); // clock seam is the real clock here

    EXPECT_TRUE(HasAttr(Root, faDirectory));
    EXPECT_FALSE(HasAttr(Path("f"), faDirectory));
    EXPECT_FALSE(HasAttr(Path("f"), faReadOnly));
    Write(".h", "");
    // A name that starts with '.' counts as hidden.
    EXPECT_TRUE(HasAttr(Path(".h"), faHidden | faArchive));
    // A missing file gives false even with an empty mask.
    EXPECT_FALSE(HasAttr(Path("missing"), 0));

    MoveFile(Path("f"), Path("g"));
    EXPECT_FALSE(Exists("f"));
    EXPECT_EQ(Read("g"), "12345");
    EXPECT_NO_THROW(MoveFile(Path("f"), Path("h"))); // a missing source does nothing
    EXPECT_FALSE(Exists("h"));
}

TEST_F(FileUtilTest, LockedRangesExcludeOtherHandles) {
    Write("lock", "0123456789");
    const int First = ::open(Path("lock").c_str(), O_RDWR);
    const int Second = ::open(Path("lock").c_str(), O_RDWR);
    ASSERT_GE(First, 0);
    ASSERT_GE(Second, 0);
    // Read as offset and length, this locks bytes 0 to 4.
    EXPECT_EQ(FileLock(First, 0, 5), 0);
    // Expected to fail although both handles belong to this one process, where classic per-process
    // fcntl record locks would not conflict.
    EXPECT_NE(FileLock(Second, 2, 2), 0);
    // Bytes 5 to 9 do not overlap bytes 0 to 4.
    EXPECT_EQ(FileLock(Second, 5, 5), 0);
    EXPECT_EQ(FileUnlock(First, 0, 5), 0);
    EXPECT_EQ(FileLock(Second, 2, 2), 0);
    // An invalid descriptor gives a non-zero result.
    EXPECT_NE(FileLock(-1, 0, 1), 0);
    ::close(First);
    ::close(Second);
}

TEST(FileUtilText, PathTextRules) {
    const struct {
        const char* In;
        const char* Out;
    } backslash[] = {{"C:\\", "C:\\"},         {"C:\\Temp\\", "C:\\Temp"}, {"\\", "\\"},
                     {"C:\\Temp", "C:\\Temp"}, {"a\\\\", "a\\"},           {"", ""}};
    for (const auto& c : backslash)
        EXPECT_EQ(RemoveBackSlash(c.In), c.Out) << c.In;

    const struct {
        const char* Name;
        bool Valid;
    } names[] = {{"a|b.txt", false},      {"", false},    {"C:\\dir\\file.txt", true},
                 {"a<b", false},          {"[x]", false}, {"say \"hi\"", false},
                 {"plain name.txt", true}};
    // The characters |, <, [ and " make a name invalid, as does an empty name. Backslash and colon
    // in a full path do not.
    for (const auto& c : names)
        EXPECT_EQ(ValidFileName(c.Name), c.Valid) << c.Name;

    // The temporary folder ends with '/', ready for a file name to be appended.
    EXPECT_EQ(GetTempDir().back(), '/');
}

} // namespace

// File helpers and the progress-control registry, worked in a scratch
// folder of the test's own.



using namespace formstore;

namespace {

// Fixture for the second group. Root is made in SetUp and removed in TearDown. It keeps mkdtemp's
// 0700 mode, and nothing is registered until a test does so.
class FileHelpers : public formstore_test::ScratchFilesTest {
protected:
    void SetUp() override {
        char Tmpl[] = "/tmp/filehelpersXXXXXX";
        Root = mkdtemp(Tmpl);
    }
    // This overload has no error_code, so a failed removal throws.
    void TearDown() override { std::filesystem::remove_all(Root.c_str()); }
};

// A control that records every progress property written to it.
class TRecordingGauge : public TComponent {
public:
    using TComponent::TComponent;
    // Pairs of property name (prefixed as the handler chooses) and value, in call order.
    std::vector<std::pair<std::string, int>> Writes;
};
class TDerivedGauge : public TRecordingGauge {
public:
    using TRecordingGauge::TRecordingGauge;
};

// Tag is a pointer captured by value, so it must outlive the registration. The tests pass string
// literals.
TProgressControlClass GaugeClass(const char* Tag) {
    return ProgressControlClass<TRecordingGauge>(
        [Tag](TRecordingGauge& G, const AnsiString& Name, int Value) {
            G.Writes.emplace_back(std::string(Tag) + Name.c_str(), Value);
            return true;
        });
}
TProgressControlClass DerivedClass() {
    return ProgressControlClass<TDerivedGauge>(
        [](TDerivedGauge& G, const AnsiString& Name, int Value) {
            G.Writes.emplace_back("derived:" + std::string(Name.c_str()), Value);
            return true;
        });
}

TEST(FilePathTexts, RemoveBackSlashAndValidFileName) {
    const std::pair<const char*, const char*> Slashes[] = {
        {"C:\\", "C:\\"}, {"C:\\Temp\\", "C:\\Temp"}, {"\\", "\\"}, {"a\\b", "a\\b"}, {"", ""}};
    // A backslash that is not at the end stays in place.
    for (const auto& [In, Out] : Slashes)
        EXPECT_EQ(RemoveBackSlash(In), Out) << In;
    const std::pair<const char*, bool> Names[] = {
        {"a|b.txt", false},  {"", false},         {"C:\\dir\\file.txt", true}, {"a<b", false},
        {"x[1].txt", false}, {"plain.txt", true}, {"say\"hi\"", false}};
    for (const auto& [Name, Valid] : Names)
        EXPECT_EQ(ValidFileName(Name), Valid) << Name;
}

TEST_F(FileHelpers, ForceDirectoriesMakesTheWholeChain) {
    ForceDirectories(Path("a/b/c/"));
    EXPECT_TRUE(DirExists(Path("a/b/c")));
    // ForceDirectories also accepts a path without a trailing slash.
    ForceDirectories(Path("a/b/c")); // already there: nothing happens
    ForceDirectories("");
    EXPECT_TRUE(HasAttr(Path("a/b"), faDirectory));
}

TEST_F(FileHelpers, CopyIntoAFolderKeepsTheNameBytesAndTime) {
    Write("src/data.bin", std::string(20000, 'x') + "end");
    // Set 48 hours into the past, so a copy stamped with the current time would not match.
    std::filesystem::last_write_time(Path("src/data.bin").c_str(),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(48));
    ForceDirectories(Path("dst"));
    CopyFile(Path("src/data.bin"), Path("dst"), nullptr);
    EXPECT_EQ(Read("dst/data.bin"), Read("src/data.bin"));
    // 20000 'x' bytes plus the three bytes of "end".
    EXPECT_EQ(GetFileSize(Path("dst/data.bin")), 20003);
    EXPECT_DOUBLE_EQ(double(FileDateTime(Path("dst/data.bin"))),
                     double(FileDateTime(Path("src/data.bin"))));
    // GetFileSize gives -1 for the folder as well as for a name that does not exist.
    EXPECT_EQ(GetFileSize(Path("dst")), -1);
    EXPECT_EQ(GetFileSize(Path("none")), -1);
}

TEST_F(FileHelpers, CopyReportsProgressAndEndsAtZero) {
    RegisterProgressControl(GaugeClass(""), "Max", "Min", "Position");
    TRecordingGauge Gauge(nullptr);
    Write("big", std::string(10000, 'y'));
    CopyFile(Path("big"), Path("out/big"), &Gauge);
    // For 10000 bytes: Max, Min, Position 0, at least one step, a last Position of 10000, then the
    // reset. That makes at least five writes.
    ASSERT_GE(Gauge.Writes.size(), 5u);
    EXPECT_EQ(Gauge.Writes[0], std::make_pair(std::string("Max"), 10000));
    EXPECT_EQ(Gauge.Writes[1], std::make_pair(std::string("Min"), 0));
    EXPECT_EQ(Gauge.Writes[2], std::make_pair(std::string("Position"), 0));
    EXPECT_EQ(Gauge.Writes[Gauge.Writes.size() - 2],
              std::make_pair(std::string("Position"), 10000));
    EXPECT_EQ(Gauge.Writes.back(), std::make_pair(std::string("Position"), 0));

    Gauge.Writes.clear();
    Write("empty", "");
    CopyFile(Path("empty"), Path("out/empty"), &Gauge);
    EXPECT_TRUE(Exists("out/empty"));
    EXPECT_EQ(Read("out/empty"), "");
    // An empty source still ends with the reset to 0.
    EXPECT_EQ(Gauge.Writes.back(), std::make_pair(std::string("Position"), 0));

    // A missing source names itself and still resets the position.
    Gauge.Writes.clear();
    try {
        CopyFile(Path("missing"), Path("out/x"), &Gauge);
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& E) {
        EXPECT_NE(std::string(E.Message.c_str())
                      .find("Cannot open file " + std::string(Path("missing").c_str())),
                  std::string::npos)
            << E.Message.c_str();
    }
    // The failed copy did not create its destination.
    EXPECT_FALSE(Exists("out/x"));
    // Unregistering leaves no entry that covers TRecordingGauge, so SupportsProgressControl then
    // finds none.
    UnRegisterProgressControl(GaugeClass(""));
    EXPECT_FALSE(SupportsProgressControl(&Gauge));
}

TEST_F(FileHelpers, LaterRegistrationOfADerivedClassWins) {
    RegisterProgressControl(GaugeClass(""), "Max", "Min", "Position");
    // The later entry, for the derived type, takes over TDerivedGauge objects.
    RegisterProgressControl(DerivedClass(), "Top", "Bottom", "Pos");
    TDerivedGauge Derived(nullptr);
    TRecordingGauge Plain(nullptr);
    EXPECT_TRUE(SetProgressMax(&Derived, 5));
    EXPECT_TRUE(SetProgressMax(&Plain, 6));
    EXPECT_FALSE(SetProgressMax(nullptr, 6));
    // Only the derived handler ran; the base entry was not called as well.
    ASSERT_EQ(Derived.Writes.size(), 1u);
    EXPECT_EQ(Derived.Writes[0].first, "derived:Top");
    EXPECT_EQ(Plain.Writes[0].first, "Max");
    // Removing the base class removes the derived one's entry too.
    UnRegisterProgressControl(GaugeClass(""));
    EXPECT_FALSE(SupportsProgressControl(&Derived));
    // With no entry left for its type, a progress write on Derived reports false.
    EXPECT_FALSE(SetProgressValue(&Derived, 1));
    TComponent Other(nullptr);
    EXPECT_FALSE(SupportsProgressControl(&Other));
}

TEST_F(FileHelpers, DeleteFilesSkipsFoldersAndDotNamesAndStopsAtTheFirstFailingMask) {
    Write("d/a.txt", "1");
    Write("d/b.txt", "2");
    Write("d/.hidden.txt", "3");
    Write("d/keep.log", "4");
    ForceDirectories(Path("d/sub.txt"));
    EXPECT_TRUE(DeleteFiles(Path("d/*.txt")));
    // As in the first group, the dot-name and the directory that match the mask are skipped.
    EXPECT_EQ(Listing("d"), (std::vector<std::string>{".hidden.txt", "keep.log", "sub.txt"}));

    Write("e/z.log", "5");
    const AnsiString Masks[] = {Path("e/*.none"), Path("e/*.log")};
    // The first mask matches nothing and counts as a failure, so the second mask is never tried
    // and z.log stays.
    EXPECT_FALSE(DeleteFilesEx(Masks));
    EXPECT_TRUE(Exists("e/z.log"));
    // An empty span of masks counts as success.
    EXPECT_TRUE(DeleteFilesEx(std::span<const AnsiString>()));
}

TEST_F(FileHelpers, ClearDirEmptiesTheTreeAndRemovesTheFolderOnRequest) {
    Write("t/x", "1");
    Write("t/s/y", "2");
    // A read-only file is still removed, because removal depends on the folder's write rights and
    // not on the file's.
    std::filesystem::permissions(Path("t/s/y").c_str(), std::filesystem::perms::owner_read);
    EXPECT_TRUE(ClearDir(Path("t"), false));
    // With false as the second argument, the emptied folder itself is kept.
    EXPECT_TRUE(DirExists(Path("t")));
    EXPECT_TRUE(Listing("t").empty());
    Write("t/z", "3");
    EXPECT_TRUE(ClearDir(Path("t"), true));
    EXPECT_FALSE(Exists("t"));
    // A folder that is already gone gives false.
    EXPECT_FALSE(ClearDir(Path("t"), true));
}

TEST_F(FileHelpers, MoveRenamesAndLeavesAMissingSourceAlone) {
    Write("m/one", "abc");
    MoveFile(Path("m/one"), Path("m/two"));
    EXPECT_FALSE(Exists("m/one"));
    EXPECT_EQ(Read("m/two"), "abc");
    // A missing source does nothing and creates no destination.
    MoveFile(Path("m/none"), Path("m/three"));
    EXPECT_FALSE(Exists("m/three"));
}

// The file operator works on lists separated by ';' or '|'.
TEST_F(FileHelpers, FileOperatorCopiesMovesRenamesAndDeletesLists) {
    Write("o/a.txt", "A");
    Write("o/b.txt", "B");
    Write("o/c.txt", "C");
    ForceDirectories(Path("to"));
    // Operation, source and destination set on Op persist between RunOperation calls, so each step
    // sets all three again.
    TFsFileOperator Op(nullptr);
    // These options suppress every question and error dialog, so a run never waits for input.
    Op.SetOptions({flSilent, flNoConfirmation, flNoConfirmMkDir, flNoErrorUI});
    Op.SetOperation(foCopy);
    // Both separators are used in the same list.
    Op.SetSource(Path("o/a.txt") + ";" + Path("o/b.txt") + "|" + Path("o/c.txt"));
    Op.SetDestination(Path("to"));
    EXPECT_TRUE(Op.RunOperation());
    EXPECT_EQ(Listing("to"), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_FALSE(Op.Aborted());

    Op.SetOperation(foRename);
    Op.SetSource(Path("to/a.txt"));
    Op.SetDestination(Path("to/renamed.txt"));
    EXPECT_TRUE(Op.RunOperation());
    EXPECT_EQ(Read("to/renamed.txt"), "A");

    Op.SetOperation(foMove);
    Op.SetSource(Path("o/*.txt"));
    // The folder moved does not exist yet and is created by the move.
    Op.SetDestination(Path("moved"));
    EXPECT_TRUE(Op.RunOperation());
    EXPECT_EQ(Listing("moved"), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_TRUE(Listing("o").empty());

    Op.SetOperation(foDelete);
    Op.SetSource(Path("moved/a.txt") + ";" + Path("moved/b.txt"));
    // A delete needs no destination.
    Op.SetDestination("");
    EXPECT_TRUE(Op.RunOperation());
    EXPECT_EQ(Listing("moved"), std::vector<std::string>{"c.txt"});

    // A missing source fails without asking anybody.
    Op.SetOperation(foCopy);
    Op.SetSource(Path("nothing-here"));
    Op.SetDestination(Path("to"));
    // Copying a source that does not exist makes RunOperation return false.
    EXPECT_FALSE(Op.RunOperation());
}

// With the shell dialog the operator does the work: a copy over an
// existing file with OverwriteReadOnly, a move within one folder.
TEST_F(FileHelpers, ShellDialogCopyAndMoveGoThroughTheOperator) {
    Write("s/new", "fresh");
    Write("s/old", "stale");
    // The fourth argument is true, which selects the shell-dialog path.
    CopyFileEx(Path("s/new"), Path("s/old"), true, true, nullptr);
    EXPECT_EQ(Read("s/old"), "fresh");
    MoveFileEx(Path("s/new"), Path("s/moved"), true);
    EXPECT_FALSE(Exists("s/new"));
    EXPECT_EQ(Read("s/moved"), "fresh");
    // Unlike MoveFile, which ignores a missing source, this variant raises EAbort.
    EXPECT_THROW(MoveFileEx(Path("s/absent"), Path("s/elsewhere"), true), EAbort);
}

// A read-only destination is replaced only when asked, and is then
// writable; refused, it keeps its bytes.
TEST_F(FileHelpers, ReadOnlyDestinationIsReplacedOnlyOnRequest) {
    Write("r/src", "new");
    Write("r/dst", "old");
    // Mode 0400 leaves even the owner without write rights.
    std::filesystem::permissions(Path("r/dst").c_str(), std::filesystem::perms::owner_read);
    EXPECT_TRUE(HasAttr(Path("r/dst"), faReadOnly));
    EXPECT_THROW(CopyFile(Path("r/src"), Path("r/dst"), nullptr), EFCreateError);
    EXPECT_EQ(Read("r/dst"), "old");
    CopyFileEx(Path("r/src"), Path("r/dst"), true, false, nullptr);
    EXPECT_EQ(Read("r/dst"), "new");
    // The replaced destination no longer counts as read-only.
    EXPECT_FALSE(HasAttr(Path("r/dst"), faReadOnly));
}

TEST_F(FileHelpers, FileLinksAreMadeAndRemovedInTheSpecialFolder) {
    // Points the folder for CSIDL_PERSONAL at docs under Root.
    setenv("XDG_DOCUMENTS_DIR", Path("docs").c_str(), 1);
    Write("target.txt", "t");
    CreateFileLink(Path("target.txt"), "My target", CSIDL_PERSONAL);
    // Reading through the link gives the target's bytes.
    EXPECT_EQ(Read("docs/My target"), "t");
    // A link name that contains '/' is refused with EInOutError.
    EXPECT_THROW(CreateFileLink(Path("target.txt"), "a/b", CSIDL_PERSONAL), EInOutError);
    DeleteFileLink("My target", CSIDL_PERSONAL);
    EXPECT_FALSE(Exists("docs/My target"));
    // Deleting the link left its target in place.
    EXPECT_TRUE(Exists("target.txt"));
    DeleteFileLink("My target", CSIDL_PERSONAL); // none: nothing happens
    unsetenv("XDG_DOCUMENTS_DIR");
}

} // namespace
