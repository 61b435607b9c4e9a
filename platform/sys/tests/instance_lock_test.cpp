// The one-instance lock between processes: it is the file's, whichever path
// reaches it; the second process is told who holds it; the lock goes with
// its holder; and nothing but the file itself is opened.
#include "platform/rtl/testing/ScratchConfig.h"
#include "platform/sys/InstanceLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class InstanceLockTest : public ScratchConfig {
protected:
    void SetUp() override {
        ScratchConfig::SetUp();
        Database = File("shop.db");
        WriteFile(Database, "the database's own bytes");
    }

    // What a child process finds when it tries the lock of Path: 0 when it
    // took it, 1 when refused naming Path and the expected holder, 2 otherwise.
    static int TryInChild(const std::string& Path, pid_t ExpectedHolder) {
        const pid_t Child = fork();
        if (Child == 0) {
            int Result = 2;
            try {
                TInstanceLock Lock(Path);
                Result = 0;
            } catch (const EInstanceLocked& E) {
                if (E.Holder == ExpectedHolder &&
                    E.Message == "'" + Path + "' is in use by process " +
                                     std::to_string(ExpectedHolder))
                    Result = 1;
            } catch (...) {
            }
            _exit(Result);
        }
        int Status = 0;
        waitpid(Child, &Status, 0);
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }

    std::string Database;
};

TEST_F(InstanceLockTest, EveryPathToTheFileIsRefusedWhileTheLockIsHeldAndFreeAfterwards) {
    const std::string HardLink = File("other.db");
    const std::string SymbolicLink = File("link.db");
    std::filesystem::create_hard_link(Database, HardLink);
    std::filesystem::create_symlink(Database, SymbolicLink);
    {
        TInstanceLock Lock(Database);
        for (const std::string& Path : {Database, HardLink, SymbolicLink}) {
            SCOPED_TRACE(Path);
            EXPECT_EQ(TryInChild(Path, getpid()), 1);
        }
    }
    EXPECT_EQ(TryInChild(HardLink, 0), 0);
    // The file is as it was, and no other file was made.
    EXPECT_EQ(ReadFile(Database), "the database's own bytes");
    std::size_t Files = 0;
    for ([[maybe_unused]] const auto& Entry : std::filesystem::directory_iterator(Folder))
        ++Files;
    EXPECT_EQ(Files, 3u);
}

TEST_F(InstanceLockTest, AFileThatIsNoRegularFileOrMissingIsAnErrorNamingIt) {
    const std::string Fifo = File("fifo.db");
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    const std::string Directory = File("folder.db");
    std::filesystem::create_directory(Directory);
    // The FIFO has no writer: an open that waited would never return.
    for (const std::string& Path : {Fifo, Directory, File("missing.db")}) {
        SCOPED_TRACE(Path);
        try {
            TInstanceLock Lock(Path);
            ADD_FAILURE() << "no exception";
        } catch (const EInOutError& E) {
            EXPECT_NE(E.Message.find("'" + Path + "'"), std::string::npos) << E.Message;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(File("missing.db")));
}

} // namespace
