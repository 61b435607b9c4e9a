// What is refused before anything is written: an alias file that is not an
// ini file, and a database file that is not an SQLite database, lacks the
// tables its user needs, or has files beside it that are not its own.
#include "platform/data/testing/ShopDbTest.h"

#include "platform/data/AliasConfig.h"
#include "platform/data/DBExceptions.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseFile.h"
#include "platform/data/Query.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

// Adds only the path of the aliases.ini the fixture writes, which the expected messages name.
class DatabaseFileTest : public ShopDbTest {
protected:
    std::string Aliases() const { return (ConfigFolder / "aliases.ini").string(); }
};

TEST_F(DatabaseFileTest, AnAliasFileThatIsNoIniFileIsAnErrorNamingFileAndLine) {
    struct Case {
        std::string Text;
        int Line;
    };
    const Case Cases[] = {
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1},
        {"[Pellworth11]\nDriver=SQLITE\nPath=shop.db\nnot an entry\n", 4},
        {"; settings\n\n[Pellworth11\nDriver=SQLITE\n", 3},
        {"[]\n", 1},
        {"[Other]\n=no name\n", 2},
        // A stray line after the alias's section counts as well.
        {"[Pellworth11]\nDriver=SQLITE\nPath=shop.db\n[Other]\n{\"json\": true}\n", 5},
    };
    // Each case rewrites the file whole, so no case sees a line left by an earlier one.
    for (const Case& C : Cases) {
        WriteAliases(C.Text);
        // The message must contain the file's path followed by ", line N:", so the reader can find
        // the bad line.
        EXPECT_THAT(MessageOf<EDatabaseError>([] { ResolveAlias("Pellworth11"); }),
                    HasSubstr(Aliases() + ", line " + std::to_string(C.Line) + ":"))
            << C.Text;
    }
}

// An empty file, blank lines, comments, and entries that lie only outside a Pellworth11 section
// all leave the alias unlisted. Each therefore resolves to the default file under the data folder.
TEST_F(DatabaseFileTest, AReadableAliasFileWithoutTheAliasNamesTheDefaultFile) {
    const std::string Default = (DataFolder / "beaconmill" / "Pellworth11.db").string();
    for (const char* Text : {"", "\n\n", "; only a comment\n# and another\n",
                             "Loose=entry before any section\n[Other]\nPath=x.db\n"}) {
        WriteAliases(Text);
        EXPECT_EQ(ResolveAlias("Pellworth11").FileName, Default) << Text;
    }
}

// Going on without it would quietly open the default database instead. A
// FIFO with no writer would hold an open that waited for ever.
TEST_F(DatabaseFileTest, AnAliasFileThatIsThereButCannotBeReadIsAnErrorNamingIt) {
    // Each arrangement puts something at aliases.ini that exists but cannot be read as a file, and
    // pairs it with the reason the message must give.
    const std::pair<std::function<void()>, std::string> Cases[] = {
        {[&] { std::filesystem::create_directory(Aliases()); }, "it is a directory"},
        {[&] { std::filesystem::create_symlink(Folder / "gone.ini", Aliases()); },
         "it is a link to a missing file"},
        {[&] { mkfifo(Aliases().c_str(), 0600); }, "it is not a regular file"},
    };
    for (const auto& [Arrange, Reason] : Cases) {
        // remove_all clears what the previous case left: a directory needs it, and for a link it
        // removes the link and not its target.
        std::filesystem::remove_all(Aliases());
        Arrange();
        // Equality, not a substring match: the whole message is the path and the reason.
        EXPECT_EQ(MessageOf<EDatabaseError>([] { ResolveAlias("Pellworth11"); }),
                  "Cannot read " + Aliases() + ": " + Reason);
    }
}

TEST_F(DatabaseFileTest, ADatabasePathThatIsAFifoIsRefusedWithoutWaiting) {
    const auto Fifo = Folder / "fifo.db";
    // mkfifo returns 0 on success; the test is only meaningful if the FIFO really stands at the
    // path.
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    WriteAliases("[Shop]\nDriver=SQLITE\nPath=" + Fifo.string() + "\n");
    TDatabase* Db = NewDatabase();
    // Open must refuse before reading the path; had it tried to read, the test would block on the
    // FIFO, which has no writer.
    EXPECT_THAT(MessageOf<EDatabaseError>([&] { Db->Open(); }),
                AllOf(HasSubstr(Fifo.string()), HasSubstr("is not a regular file but a FIFO")));
    EXPECT_FALSE(Db->Connected());
    // CheckDatabaseFile refuses the path with the same wording as Open.
    EXPECT_THAT(MessageOf<EDatabaseError>([&] { CheckDatabaseFile(Fifo.string(), {}); }),
                AllOf(HasSubstr(Fifo.string()), HasSubstr("is not a regular file but a FIFO")));
}

// SQLite writes into and truncates what stands at the names of its log,
// log index and journal: another file linked there would be damaged, a
// device would swallow the log.
TEST_F(DatabaseFileTest, FilesBesideTheDatabaseThatAreNotItsOwnAreRefusedByName) {
    const auto Precious = Folder / "precious.txt";
    // The 40000 bytes are compared after each case, so any write or truncation through a link to
    // Precious shows up.
    const std::string Kept(40000, 'k');
    const std::pair<const char*, std::function<void(const std::filesystem::path&)>> Cases[] = {
        {"-shm", [&](const auto& At) { std::filesystem::create_hard_link(Precious, At); }},
        {"-wal", [&](const auto& At) { std::filesystem::create_hard_link(Precious, At); }},
        {"-wal", [&](const auto& At) { std::filesystem::create_symlink(Precious, At); }},
        {"-shm", [&](const auto& At) { std::filesystem::create_directory(At); }},
    };
    for (const auto& [Suffix, Arrange] : Cases) {
        // Rewritten every round, so one case's damage does not hide another's.
        std::ofstream(Precious, std::ios::binary | std::ios::trunc) << Kept;
        const std::filesystem::path Companion = DbFile.string() + Suffix;
        Arrange(Companion);
        // Marks links in the trace, since a hard link and a symlink at the same name otherwise
        // look alike in the output.
        SCOPED_TRACE(Companion.string() + (std::filesystem::is_symlink(Companion) ? " (link)" : ""));
        EXPECT_THAT(MessageOf<EDatabaseError>([&] { CheckDatabaseFile(DbFile.string(), {}); }),
                    HasSubstr("'" + Companion.string() + "' beside it"));
        // The refusal must also stop the write path, a TQuery running DDL, and not only the
        // standalone check.
        TDatabase* Db = NewDatabase();
        auto* Write = new TQuery(Owner);
        Write->SetDatabaseName("Shop");
        Write->SQL()->Add("create table SCRATCH (X)");
        EXPECT_THAT(MessageOf<EDatabaseError>([&] { Write->ExecSQL(); }),
                    HasSubstr("'" + Companion.string() + "' beside it"));
        delete Write;
        delete Db;
        std::ifstream In(Precious, std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(In), {}) == Kept)
            << "the file linked there was written to";
        // Removes the link or directory at the companion name, never the file a symlink points to.
        std::filesystem::remove_all(Companion);
    }
}

// Only a connection that may write can roll the change back; the check,
// which reads only, says so and what to do, and leaves both files as they are.
TEST_F(DatabaseFileTest, AChangeLeftUnfinishedInTheRollbackJournalIsNamedWithWhatToDo) {
    const auto Left = Folder / "left.db";
    CopyWithUnfinishedChange(Left);
    const std::string Journal = Left.string() + "-journal";
    // The size is recorded so the check can be shown to leave the journal untouched.
    const auto JournalSize = std::filesystem::file_size(Journal);
    // Reading sqlite_schema makes the shell take a read lock, and with write access SQLite then
    // rolls the hot journal back. The message promises that opening alone does not do this.
    const std::string Command =
        "sqlite3 '" + Left.string() + "' 'select count(*) from sqlite_schema'";
    const std::string Message =
        MessageOf<EDatabaseError>([&] { CheckDatabaseFile(Left.string(), {}); });
    EXPECT_EQ(Message, "Database file '" + Left.string() +
                           "' holds a change left unfinished in its rollback journal '" +
                           Journal +
                           "': open the database once with a program that may write to it and "
                           "read from it, as " +
                           Command +
                           " does (opening it alone rolls nothing back), then start again");
    EXPECT_EQ(std::filesystem::file_size(Journal), JournalSize);
    // What the message says to do is enough.
    if (std::system("command -v sqlite3 > /dev/null") != 0) GTEST_SKIP() << "no sqlite3 shell";
    ASSERT_NE(Message.find(Command), std::string::npos);
    // After the rollback, journal_mode delete removes the journal, and the same check then passes.
    ASSERT_EQ(std::system((Command + " > /dev/null").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(Journal));
    EXPECT_NO_THROW(CheckDatabaseFile(Left.string(), {}));
}

TEST_F(DatabaseFileTest, AFileThatIsNoDatabaseIsRefusedUnchangedAtConnect) {
    // An empty file and a 216-byte file (16 header bytes plus 200 zeros) whose header names
    // another format.
    for (const std::string& Content :
         {std::string(), std::string("SQLite format 2\0", 16) + std::string(200, '\0')}) {
        const auto File = Folder / "odd.db";
        std::ofstream(File, std::ios::binary | std::ios::trunc) << Content;
        WriteAliases("[Shop]\nDriver=SQLITE\nPath=" + File.string() + "\n");
        TDatabase* Db = NewDatabase();
        EXPECT_THAT(MessageOf<EDatabaseError>([&] { Db->Open(); }),
                    AllOf(HasSubstr(File.string()), HasSubstr("not an SQLite database")));
        EXPECT_FALSE(Db->Connected());
        // Connecting must not turn an empty file into a new database: its size stays 0 and no -wal
        // file appears.
        EXPECT_EQ(std::filesystem::file_size(File), Content.size());
        EXPECT_FALSE(std::filesystem::exists(File.string() + "-wal"));
        delete Db;
    }
}

TEST_F(DatabaseFileTest, TheCheckNamesTheTablesADatabaseLacksAndWritesNothing) {
    // The schema loaded by the fixture has both tables, so nothing is missing.
    EXPECT_NO_THROW(CheckDatabaseFile(DbFile.string(), {"dornwick_options", "ALERT_HISTORY"}));

    const auto Other = Folder / "other.db";
    // Other holds only ALERT_HISTORY, so of the three names asked for, the message lists the two
    // absent ones in the order they were given, comma-separated.
    sqlite3* Db = nullptr;
    ASSERT_EQ(sqlite3_open(Other.c_str(), &Db), SQLITE_OK);
    sqlite3_exec(Db, "create table ALERT_HISTORY (X);", nullptr, nullptr, nullptr);
    sqlite3_close(Db);
    const auto Size = std::filesystem::file_size(Other);
    EXPECT_THAT(MessageOf<EDatabaseError>([&] {
                    CheckDatabaseFile(Other.string(),
                                      {"DORNWICK_OPTIONS", "ALERT_HISTORY", "ALERT_TRANSACTION"});
                }),
                AllOf(HasSubstr(Other.string()),
                      HasSubstr("no table DORNWICK_OPTIONS, ALERT_TRANSACTION")));
    // The check only reads: the file's size is unchanged and no -wal file appears.
    EXPECT_EQ(std::filesystem::file_size(Other), Size);
    EXPECT_FALSE(std::filesystem::exists(Other.string() + "-wal"));

    // A path where nothing exists is reported rather than created as a new database.
    EXPECT_THAT(
        MessageOf<EDatabaseError>([&] { CheckDatabaseFile((Folder / "none.db").string(), {}); }),
        AllOf(HasSubstr("none.db"), HasSubstr("does not exist")));
}

} // namespace
