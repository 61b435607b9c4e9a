#include "platform/data/DatabaseFile.h"

#include "platform/data/DBExceptions.h"
#include "platform/data/SqliteFileOpen.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first bytes of every SQLite 3 database; its header is 100 bytes long.
constexpr char Magic[] = "SQLite format 3";
constexpr std::size_t HeaderSize = 100;

[[noreturn]] void Refuse(const AnsiString& File, const AnsiString& Reason) {
    DatabaseError("Database file '" + File + "' " + Reason);
}

// The name SQLite gives a companion file: after the file a symbolic link leads to.
AnsiString CompanionPath(const AnsiString& File, const char* Suffix) {
    char Real[PATH_MAX];
    return (realpath(File.c_str(), Real) ? AnsiString(Real) : File) + Suffix;
}

// A writer that stopped in the middle of a change (a crash, a kill, a power
// cut) leaves its rollback journal, which only a connection that may write
// can play back, and only once it reads (the sqlite3 shell opening the file
// and quitting leaves it); SQLite's own words for it ("attempt to write a
// readonly database") tell the reader nothing.
AnsiString UnreadableReason(const AnsiString& File, sqlite3* Db) {
    if (sqlite3_extended_errcode(Db) == SQLITE_READONLY_ROLLBACK)
        return "holds a change left unfinished in its rollback journal '" +
               CompanionPath(File, "-journal") +
               "': open the database once with a program that may write to it and read "
               "from it, as sqlite3 '" +
               File +
               "' 'select count(*) from sqlite_schema' does (opening it alone rolls nothing "
               "back), then start again";
    return AnsiString("cannot be read as a database: ") + sqlite3_errmsg(Db);
}

} // namespace

AnsiString DatabaseHeaderProblem(const AnsiString& File) {
    // Opened without waiting and looked at through the same descriptor: a
    // FIFO at the file's place would hold an open or a read for ever.
    const int Fd = open(File.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) return AnsiString("cannot be read: ") + std::strerror(errno);
    char Header[HeaderSize] = {};
    std::size_t Got = 0;
    AnsiString Problem;
    struct stat Info {};
    if (fstat(Fd, &Info) != 0) {
        Problem = AnsiString("cannot be read: ") + std::strerror(errno);
    } else if (S_ISDIR(Info.st_mode)) {
        Problem = "is a directory";
    } else if (!S_ISREG(Info.st_mode)) {
        const char* Kind = S_ISFIFO(Info.st_mode) ? "a FIFO" : "a device";
        if (S_ISSOCK(Info.st_mode)) Kind = "a socket";
        Problem = AnsiString("is not a regular file but ") + Kind;
    } else {
        while (Got < HeaderSize) {
            const ssize_t Read = read(Fd, Header + Got, HeaderSize - Got);
            if (Read < 0 && errno == EINTR) continue;
            if (Read < 0) Problem = AnsiString("cannot be read: ") + std::strerror(errno);
            if (Read <= 0) break;
            Got += static_cast<std::size_t>(Read);
        }
    }
    close(Fd);
    if (!Problem.empty()) return Problem;
    if (Got == 0) return "is empty, not an SQLite database";
    // The magic text ends in a NUL, which sizeof counts.
    if (Got < HeaderSize || std::memcmp(Header, Magic, sizeof Magic) != 0)
        return "is not an SQLite database";
    return {};
}

AnsiString DatabaseCompanionProblem(const AnsiString& File) {
    for (const char* Suffix : {"-wal", "-shm", "-journal"}) {
        const AnsiString Companion = CompanionPath(File, Suffix);
        struct stat Info {};
        if (lstat(Companion.c_str(), &Info) != 0) {
            if (errno == ENOENT) continue;
            return "cannot be used: '" + Companion + "' beside it cannot be looked at: " +
                   std::strerror(errno);
        }
        const char* Reason = nullptr;
        if (S_ISLNK(Info.st_mode))
            Reason = "is a symbolic link";
        else if (!S_ISREG(Info.st_mode))
            Reason = "is not a regular file";
        else if (Info.st_nlink > 1)
            Reason = "has other names (hard links)";
        if (Reason)
            return "cannot be used: '" + Companion + "' beside it " + Reason +
                   ", and SQLite would write into it";
    }
    return {};
}

void CheckDatabaseFile(const AnsiString& File, const std::vector<AnsiString>& Tables) {
    struct stat Info;
    if (stat(File.c_str(), &Info) != 0)
        Refuse(File, errno == ENOENT ? AnsiString("does not exist")
                                     : AnsiString("cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(Info.st_mode)) Refuse(File, "is a directory");
    if (const AnsiString Problem = DatabaseHeaderProblem(File); !Problem.empty())
        Refuse(File, Problem);
    if (const AnsiString Problem = DatabaseCompanionProblem(File); !Problem.empty())
        Refuse(File, Problem);

    GuardSqliteFileOpens();
    sqlite3* Db = nullptr;
    const int Rc = sqlite3_open_v2(File.c_str(), &Db, SQLITE_OPEN_READONLY, nullptr);
    auto Close = [&] { sqlite3_close_v2(Db); };
    if (Rc != SQLITE_OK) {
        const AnsiString Message = Db ? sqlite3_errmsg(Db) : "out of memory";
        Close();
        Refuse(File, "cannot be opened: " + Message);
    }
    // The shop product may be writing to it this moment.
    sqlite3_busy_timeout(Db, 5000);
    sqlite3_stmt* Stmt = nullptr;
    if (sqlite3_prepare_v2(Db,
                           "select 1 from sqlite_schema where type in ('table', 'view') "
                           "and name = ?1 collate nocase",
                           -1, &Stmt, nullptr) != SQLITE_OK) {
        const AnsiString Reason = UnreadableReason(File, Db);
        Close();
        Refuse(File, Reason);
    }
    AnsiString Missing;
    AnsiString Error;
    for (const AnsiString& Table : Tables) {
        sqlite3_reset(Stmt);
        sqlite3_bind_text(Stmt, 1, Table.c_str(), static_cast<int>(Table.size()), SQLITE_TRANSIENT);
        const int Step = sqlite3_step(Stmt);
        if (Step == SQLITE_DONE) {
            Missing += (Missing.empty() ? "" : ", ") + Table;
        } else if (Step != SQLITE_ROW) {
            Error = UnreadableReason(File, Db);
            break;
        }
    }
    sqlite3_finalize(Stmt);
    Close();
    if (!Error.empty()) Refuse(File, Error);
    if (!Missing.empty()) Refuse(File, "is not the expected database: it has no table " + Missing);
}
