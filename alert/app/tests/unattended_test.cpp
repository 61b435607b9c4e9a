// The program run unattended, as a child process on Qt's offscreen platform
// against the demo database: its exit status, the signals that stop it, the
// set-ups it refuses and the one instance per database.
#include "ProgramProcess.h"
#include "platform/data/testing/ShopDbTest.h"
#include "platform/registry/Registry.h"
#include "platform/sys/KernelNames.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::string ReadFile(const std::filesystem::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    std::stringstream Content;
    Content << In.rdbuf();
    return Content.str();
}

void WriteFile(const std::filesystem::path& Path, const std::string& Text) {
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << Text;
}

bool ExitedWith(int Status, int Code) {
    return WIFEXITED(Status) && WEXITSTATUS(Status) == Code;
}

// Sets an environment variable, or removes it (nullopt), for its lifetime.
class EnvironmentChange {
public:
    EnvironmentChange(const char* Name, std::optional<std::string> Value) : FName(Name) {
        if (const char* Old = std::getenv(Name)) FOld = Old;
        if (Value)
            setenv(Name, Value->c_str(), 1);
        else
            unsetenv(Name);
    }
    ~EnvironmentChange() {
        if (FOld)
            setenv(FName, FOld->c_str(), 1);
        else
            unsetenv(FName);
    }
    EnvironmentChange(const EnvironmentChange&) = delete;
    EnvironmentChange& operator=(const EnvironmentChange&) = delete;

private:
    const char* FName;
    std::optional<std::string> FOld;
};

// Tells when a file of a folder is replaced by a rename, as the registry
// store is on every change: a sign of a program's progress that needs none
// of its output.
class FolderWatch {
public:
    explicit FolderWatch(const std::filesystem::path& Folder)
        : FFd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        inotify_add_watch(FFd, Folder.c_str(), IN_MOVED_TO);
    }
    ~FolderWatch() { close(FFd); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // True once a file was renamed to Name since the watch began; false
    // when Wait passed first.
    bool WaitForReplacement(const std::string& Name,
                            std::chrono::milliseconds Wait = std::chrono::seconds(60)) {
        const auto Deadline = std::chrono::steady_clock::now() + Wait;
        for (;;) {
            alignas(inotify_event) char Buffer[4096];
            const ssize_t Got = read(FFd, Buffer, sizeof Buffer);
            for (ssize_t At = 0; At < Got;) {
                const auto* Event = reinterpret_cast<const inotify_event*>(Buffer + At);
                if (Event->len > 0 && Name == Event->name) return true;
                At += static_cast<ssize_t>(sizeof(inotify_event) + Event->len);
            }
            const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
                Deadline - std::chrono::steady_clock::now());
            if (Left.count() <= 0) return false;
            pollfd Fd{FFd, POLLIN, 0};
            poll(&Fd, 1, static_cast<int>(Left.count()));
        }
    }

private:
    int FFd;
};

const char* const WindowPlacementKey = "Software\\Pellworth\\Dornwick\\Beacon Mill";

// A placement stored in the older form, which the window rewrites as it is made.
void StoreOldFormPlacement() {
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(WindowPlacementKey, true));
    Registry.WriteInteger("Flags", 0);
}

class UnattendedTest : public ShopDbTest {
protected:
    void SetUp() override {
        ShopDbTest::SetUp();
        Exec(ReadFile(std::filesystem::path(BEACONMILL_SOURCE_DIR) / "db" / "demo.sql"));
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The job-form module's report listeners of the children keep to a
        // namespace of the test's own.
        KernelSpace = UniqueKernelNamespace("prog");
        setenv("BEACONMILL_KERNEL_NAMESPACE", KernelSpace.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("BEACONMILL_KERNEL_NAMESPACE");
        RemoveKernelNamespace(KernelSpace);
        ShopDbTest::TearDown();
    }

    std::filesystem::path PlacementFile() const { return ConfigFolder / "HKEY_CURRENT_USER.reg"; }
    // The companion file the registry store is locked on while it changes.
    std::filesystem::path PlacementLock() const {
        return ConfigFolder / ".HKEY_CURRENT_USER.reg.lock";
    }
    void PointAliasAt(const std::filesystem::path& File) const {
        WriteAliases("[Pellworth11]\nDriver=SQLITE\nPath=" + File.string() + "\n");
    }

    std::string KernelSpace;
};

TEST_F(UnattendedTest, ASignalClosesTheWindowWhichSavesItsPlacementAndExitsCleanly) {
    for (const auto& [Signal, Name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"},
                                       std::pair{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(Name);
        std::filesystem::remove(PlacementFile());
        ProgramProcess Program;
        // The database line comes once the window is up and waiting.
        ASSERT_TRUE(Program.WaitForLine("Database " + DbFile.string())) << Program.Output;
        Program.Signal(Signal);
        const int Status = Program.Finish();
        EXPECT_TRUE(ExitedWith(Status, 0)) << Status << "\n" << Program.Output;
        EXPECT_THAT(Program.Output, HasSubstr(std::string("Beacon mill closing: ") + Name));
        EXPECT_THAT(ReadFile(PlacementFile()), HasSubstr("Beacon Mill")) << Program.Output;
    }
}

TEST_F(UnattendedTest, AnAliasFileWithoutTheAliasFallsBackToTheDataFolderAndSaysSo) {
    const auto Default = DataFolder / "beaconmill" / "Pellworth11.db";
    std::filesystem::copy_file(DbFile, Default);
    for (const char* Aliases : {"", "; nothing for this program\n[Other]\nPath=/elsewhere.db\n"}) {
        SCOPED_TRACE(Aliases);
        WriteAliases(Aliases);
        ProgramProcess Program;
        EXPECT_TRUE(Program.WaitForLine("Database " + Default.string())) << Program.Output;
        Program.Signal(SIGTERM);
        EXPECT_TRUE(ExitedWith(Program.Finish(), 0)) << Program.Output;
    }
}

TEST_F(UnattendedTest, AStartUpThatFailsExitsWithOneAndNamesTheCause) {
    const auto Named = Folder / "named.db";
    const auto DefaultDb = DataFolder / "beaconmill" / "Pellworth11.db";
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        std::vector<std::string> Said;
    };
    const auto Foreign = [&] {
        sqlite3* Db = nullptr;
        sqlite3_open(Named.c_str(), &Db);
        sqlite3_exec(Db, "create table NOTES (Line text); insert into NOTES values ('x');", nullptr,
                     nullptr, nullptr);
        sqlite3_close(Db);
        PointAliasAt(Named);
    };
    const Case Cases[] = {
        {"missing database", [&] { PointAliasAt(Named); }, {Named.string(), "does not exist"}},
        {"empty file",
         [&] {
             WriteFile(Named, "");
             PointAliasAt(Named);
         },
         {Named.string(), "empty"}},
        {"text file",
         [&] {
             WriteFile(Named, "just some notes, nothing like a database\n" + std::string(300, '-'));
             PointAliasAt(Named);
         },
         {Named.string(), "not an SQLite database"}},
        {"corrupt database",
         [&] {
             WriteFile(Named, std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a'));
             PointAliasAt(Named);
         },
         {Named.string()}},
        {"another program's database", Foreign, {Named.string(), "DORNWICK_OPTIONS"}},
        {"wrong driver",
         [&] { WriteAliases("[Pellworth11]\nDriver=ODBC\nPath=" + DbFile.string() + "\n"); },
         {"aliases.ini", "'ODBC'"}},
        {"alias file of random bytes",
         [&] { WriteFile(ConfigFolder / "aliases.ini", std::string("\x9c\x01\xfe\x00zz\n", 7)); },
         {(ConfigFolder / "aliases.ini").string() + ", line 1"}},
        {"alias file with a stray line",
         [&] {
             WriteAliases("[Pellworth11]\nDriver=SQLITE\nPath=" + DbFile.string() +
                          "\nthis line is no entry\n");
         },
         {"aliases.ini, line 4"}},
        // A shop database waits at the default path, which the program must
        // not take for the one the alias file would name.
        {"alias file that is a folder",
         [&] {
             std::filesystem::copy_file(DbFile, DefaultDb);
             std::filesystem::create_directory(ConfigFolder / "aliases.ini");
         },
         {"Cannot read " + (ConfigFolder / "aliases.ini").string() + ": it is a directory"}},
        {"alias file that is a link to nothing",
         [&] {
             std::filesystem::copy_file(DbFile, DefaultDb);
             std::filesystem::create_symlink(Folder / "gone.ini", ConfigFolder / "aliases.ini");
         },
         {"Cannot read " + (ConfigFolder / "aliases.ini").string() +
          ": it is a link to a missing file"}},
        // Opening it to read would wait for a writer for ever.
        {"database that is a FIFO",
         [&] {
             mkfifo(Named.c_str(), 0600);
             PointAliasAt(Named);
         },
         {Named.string(), "is not a regular file but a FIFO"}},
        // Opening it to read would wait for a writer for ever.
        {"registry file that is a FIFO",
         [&] {
             mkfifo(PlacementFile().c_str(), 0600);
             PointAliasAt(DbFile);
         },
         {"Cannot read " + PlacementFile().string() + ": not a regular file"}},
        // No alias file is that large: reading it whole would hold start-up.
        {"alias file far larger than any",
         [&] {
             std::filesystem::copy_file(DbFile, DefaultDb);
             WriteFile(ConfigFolder / "aliases.ini", "");
             std::filesystem::resize_file(ConfigFolder / "aliases.ini", 256u << 20);
         },
         {"Cannot read " + (ConfigFolder / "aliases.ini").string() + ": it is larger than"}},
        // SQLite would truncate and rewrite the file linked at its log
        // index's place.
        {"file of another linked at the database's log index",
         [&] {
             WriteFile(Named, "not the database's\n" + std::string(40000, '-'));
             std::filesystem::create_hard_link(Named, DbFile.string() + "-shm");
             PointAliasAt(DbFile);
         },
         {DbFile.string() + "-shm' beside it has other names"}},
        // Only a connection that may write can roll the change back.
        {"database with a change left unfinished in its rollback journal",
         [&] {
             CopyWithUnfinishedChange(Named);
             PointAliasAt(Named);
         },
         {"'" + Named.string() + "' holds a change left unfinished in its rollback journal '" +
              Named.string() + "-journal': open the database once"}},
        // The store is read but cannot be written, not even by root.
        {"old-form placement in a registry store that cannot be written",
         [&] {
             StoreOldFormPlacement();
             std::filesystem::remove(PlacementLock());
             std::filesystem::create_directory(PlacementLock());
             PointAliasAt(DbFile);
         },
         {"Could not delete registry value: Software\\Pellworth\\Dornwick\\Beacon Mill\\Flags",
          PlacementFile().string()}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        for (const auto& Left :
             {Named, std::filesystem::path(Named.string() + "-journal"),
              ConfigFolder / "aliases.ini", DefaultDb, PlacementFile(), PlacementLock(),
              std::filesystem::path(DbFile.string() + "-shm")})
            std::filesystem::remove_all(Left);
        C.Arrange();
        const bool Existed = std::filesystem::exists(Named);
        const auto Content = [&] {
            return std::filesystem::is_regular_file(Named) ? ReadFile(Named) : std::string();
        };
        const std::string Before = Content();
        ProgramProcess Program;
        EXPECT_TRUE(ExitedWith(Program.Finish(), 1)) << Program.Output;
        for (const std::string& Text : C.Said)
            EXPECT_THAT(Program.Output, HasSubstr(Text));
        EXPECT_THAT(Program.Output, Not(HasSubstr("Beacon mill on")));
        // Nothing was written into the file named, nor a file made.
        EXPECT_EQ(Content(), Before);
        EXPECT_EQ(std::filesystem::exists(Named), Existed);
        EXPECT_FALSE(std::filesystem::exists(Named.string() + "-wal"));
    }
}

TEST_F(UnattendedTest, ASecondInstanceOnTheSameDatabaseFileExitsNamingTheFirst) {
    // Links beside the database, where a lock file might be looked for, are
    // never written through.
    const auto Precious = Folder / "precious.txt";
    WriteFile(Precious, "keep me\n");
    std::filesystem::create_symlink(Precious, DbFile.string() + ".lock");
    ProgramProcess First;
    ASSERT_TRUE(First.WaitForLine("Database " + DbFile.string())) << First.Output;

    // The second reaches the same file by another path.
    const auto SymbolicLink = Folder / "link.db";
    const auto HardLink = Folder / "other.db";
    std::filesystem::create_symlink(DbFile, SymbolicLink);
    std::filesystem::create_hard_link(DbFile, HardLink);
    for (const auto& [Path, Named] :
         {std::pair{SymbolicLink, DbFile}, std::pair{HardLink, HardLink}}) {
        SCOPED_TRACE(Path);
        PointAliasAt(Path);
        ProgramProcess Second;
        EXPECT_TRUE(ExitedWith(Second.Finish(), 1)) << Second.Output;
        EXPECT_THAT(Second.Output, HasSubstr("'" + Named.string() + "' is in use by process " +
                                             std::to_string(First.Pid())));
        EXPECT_THAT(Second.Output, Not(HasSubstr("Beacon mill on")));
    }

    First.Signal(SIGTERM);
    EXPECT_TRUE(ExitedWith(First.Finish(), 0)) << First.Output;
    // Once the first has gone, the database is free again.
    ProgramProcess Third;
    EXPECT_TRUE(Third.WaitForLine("Database " + HardLink.string())) << Third.Output;
    Third.Signal(SIGTERM);
    EXPECT_TRUE(ExitedWith(Third.Finish(), 0)) << Third.Output;
    EXPECT_EQ(ReadFile(Precious), "keep me\n");
}

// Qt's choice of platform is left to the program, but the display named is
// gone (a session that has ended): the program still does its work.
TEST_F(UnattendedTest, ADisplayThatCannotBeReachedLeavesTheProgramOnTheOffscreenPlatform) {
    std::optional<ProgramProcess> Program;
    {
        EnvironmentChange Platform("QT_QPA_PLATFORM", std::nullopt);
        EnvironmentChange Display("DISPLAY", ":97");
        EnvironmentChange Wayland("WAYLAND_DISPLAY", std::nullopt);
        Program.emplace();
    }
    ASSERT_TRUE(Program->WaitForLine("the display :97 cannot be reached")) << Program->Output;
    // The results log comes on standard error, as without a display.
    ASSERT_TRUE(Program->WaitForLine("Database " + DbFile.string())) << Program->Output;
    Program->Signal(SIGTERM);
    EXPECT_TRUE(ExitedWith(Program->Finish(), 0)) << Program->Output;
}

// True when the process Pid is still running Wait after the call.
bool StillRunningAfter(pid_t Pid, std::chrono::milliseconds Wait) {
    const int Handle = static_cast<int>(::syscall(SYS_pidfd_open, Pid, 0));
    if (Handle < 0) return false;
    pollfd Ended{Handle, POLLIN, 0};
    const bool Running = poll(&Ended, 1, static_cast<int>(Wait.count())) == 0;
    close(Handle);
    return Running;
}

// Standard streams a service manager may leave the program: a log collector
// on standard error that has quit before the program's first line (and Qt
// has a warning to give at once: no runtime folder), or none at all, so
// that the files and pipes the program opens would take their numbers.
TEST_F(UnattendedTest, StandardStreamsWithoutReaderOrClosedLeaveTheProgramRunning) {
    const std::pair<const char*, std::string> Cases[] = {
        {"standard error without reader", "2>&{pipe}"},
        {"standard input, output and error closed", "<&- >&- 2>&-"},
    };
    for (const auto& [Name, Redirections] : Cases) {
        SCOPED_TRACE(Name);
        std::filesystem::remove(PlacementFile());
        StoreOldFormPlacement();
        FolderWatch Watch(ConfigFolder);
        int Pipe[2];
        ASSERT_EQ(pipe(Pipe), 0);
        close(Pipe[0]);
        const std::string Writer = std::to_string(Pipe[1]);
        std::string Streams = Redirections;
        if (const auto At = Streams.find("{pipe}"); At != std::string::npos)
            Streams.replace(At, 6, Writer);
        std::optional<testing_support::ChildProcess> Program;
        {
            EnvironmentChange Runtime("XDG_RUNTIME_DIR", std::nullopt);
            Program.emplace(std::vector<std::string>{"/bin/sh", "-c",
                                                     "exec \"$0\" " + Streams + " " + Writer +
                                                         ">&-",
                                                     BEACONMILL_PROGRAM},
                            "beaconmill");
        }
        close(Pipe[1]);
        // Its window is made: the placement was rewritten in the current form.
        ASSERT_TRUE(Watch.WaitForReplacement(PlacementFile().filename()));
        // Its first log lines are written by now; they stop nothing.
        EXPECT_TRUE(StillRunningAfter(Program->Pid(), std::chrono::seconds(3)));
        Program->Signal(SIGTERM);
        EXPECT_TRUE(ExitedWith(Program->Finish(), 0));
        // It closed as it should: its placement was saved.
        TRegistry Registry;
        ASSERT_TRUE(Registry.OpenKeyReadOnly(WindowPlacementKey));
        EXPECT_EQ(Registry.GetDataType("Flags"), rdString);
        EXPECT_TRUE(Registry.ValueExists("NormPos"));
    }
}

// A stop asked for before the program could handle one (at once after the
// start, or by a parent that passed its blocked signals on) is not lost:
// once the program stands it closes as on any SIGTERM. The stop may come
// while the libraries of the program start, before a line of its own ran.
TEST_F(UnattendedTest, AStopAskedForWhileTheProgramStartsClosesItOnceItStands) {
    for (const bool WhileLibrariesStart : {false, true}) {
        SCOPED_TRACE(WhileLibrariesStart ? "while its libraries start" : "held by the parent");
        std::optional<ProgramProcess> Program;
        if (WhileLibrariesStart) {
            EnvironmentChange Preload("LD_PRELOAD", STOP_WHILE_LOADING);
            // The sanitizer's runtime is no longer the first library loaded.
            const char* Sanitizer = std::getenv("ASAN_OPTIONS");
            EnvironmentChange Options("ASAN_OPTIONS", std::string(Sanitizer ? Sanitizer : "") +
                                                          ":verify_asan_link_order=0");
            Program.emplace();
        } else {
            sigset_t Term, Before;
            sigemptyset(&Term);
            sigaddset(&Term, SIGTERM);
            ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &Term, &Before), 0);
            Program.emplace();
            pthread_sigmask(SIG_SETMASK, &Before, nullptr);
            Program->Signal(SIGTERM);
        }
        const int Status = Program->Finish();
        EXPECT_TRUE(ExitedWith(Status, 0)) << Status << "\n" << Program->Output;
        EXPECT_THAT(Program->Output, HasSubstr("Beacon mill closing: SIGTERM received"));
    }
}

// A store without room for what the program writes, here a file-size limit
// (RLIMIT_FSIZE) below the database's first change: the start fails naming
// the file and the cause, and leaves the database whole, where the limit's
// signal ended the program in the middle of its write.
TEST_F(UnattendedTest, AFileSizeLimitItReachesEndsTheStartWithOneNamingTheFile) {
    testing_support::ChildProcess Program(
        {"/bin/sh", "-c", "ulimit -f 2 && exec \"$0\"", BEACONMILL_PROGRAM}, "beaconmill",
        testing_support::ChildProcess::Streams::OutputAndErrors);
    const int Status = Program.Finish();
    EXPECT_TRUE(ExitedWith(Status, 1)) << Status << "\n" << Program.Output;
    EXPECT_THAT(Program.Output, HasSubstr("database file '" + DbFile.string() +
                                          "' cannot be used: disk I/O error (File too large)"));
    Exec("create table AFTERWARDS (X); drop table AFTERWARDS;");
}

// A save that ended before its rename (a power cut, a SIGKILL) left its
// temporary file, named by its process id; the program now has that id
// again (a container's program has the same one at every start).
TEST_F(UnattendedTest, ATemporaryFileLeftUnderTheProgramsIdDoesNotStopItsSaves) {
    std::optional<testing_support::ChildProcess> Program;
    Program.emplace(
        std::vector<std::string>{"/bin/sh", "-c",
                                 "touch \"$1/.HKEY_CURRENT_USER.reg.tmp.$$.0\" && exec \"$0\"",
                                 BEACONMILL_PROGRAM, ConfigFolder.string()},
        "beaconmill", testing_support::ChildProcess::Streams::OutputAndErrors);
    ASSERT_TRUE(Program->WaitForLine("Database " + DbFile.string())) << Program->Output;
    Program->Signal(SIGTERM);
    EXPECT_TRUE(ExitedWith(Program->Finish(), 0)) << Program->Output;
    EXPECT_THAT(Program->Output, Not(HasSubstr("Cannot write")));
    EXPECT_THAT(ReadFile(PlacementFile()), HasSubstr("NormPos")) << Program->Output;
}

// Qt's platform is named (QT_QPA_PLATFORM) but cannot be started: a start-up
// that failed, not an abort.
TEST_F(UnattendedTest, APlatformThatCannotBeStartedEndsTheStartWithOne) {
    std::optional<ProgramProcess> Program;
    {
        EnvironmentChange Platform("QT_QPA_PLATFORM", "nosuchplatform");
        Program.emplace();
    }
    const int Status = Program->Finish();
    EXPECT_TRUE(ExitedWith(Status, 1)) << Status << "\n" << Program->Output;
    EXPECT_THAT(Program->Output, HasSubstr("nosuchplatform"));
    EXPECT_THAT(Program->Output, Not(HasSubstr("Beacon mill on")));
}

} // namespace
