#include "platform/data/SqliteFileOpen.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <mutex>
#include <string_view>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The write-ahead log, its index or the rollback journal of a database:
// files SQLite writes into and truncates.
bool IsCompanion(const char* Path) {
    const std::string_view Name(Path);
    for (const std::string_view Suffix : {"-wal", "-shm", "-journal"})
        if (Name.ends_with(Suffix)) return true;
    return false;
}

// The unix file layer's open, with its signature.
int OpenWithoutWaiting(const char* Path, int Flags, int Mode) {
    // Another file linked at a companion's place, or a device, is never
    // written through.
    const bool Companion = IsCompanion(Path);
    int Fd;
    do
        Fd = open(Path, Flags | O_NONBLOCK | (Companion ? O_NOFOLLOW : 0), Mode);
    while (Fd < 0 && errno == EINTR);
    if (Fd < 0) return Fd;
    struct stat Info {};
    if (fstat(Fd, &Info) != 0 || S_ISFIFO(Info.st_mode) ||
        (Companion && (!S_ISREG(Info.st_mode) || Info.st_nlink > 1))) {
        close(Fd);
        errno = ENXIO;
        return -1;
    }
    // The file is read and written as SQLite expects, waiting as it must.
    if (!(Flags & O_NONBLOCK)) fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
    return Fd;
}

} // namespace

void GuardSqliteFileOpens() {
    static std::once_flag Once;
    std::call_once(Once, [] {
        sqlite3_vfs* Unix = sqlite3_vfs_find("unix");
        if (Unix && Unix->iVersion >= 3 && Unix->xSetSystemCall)
            Unix->xSetSystemCall(Unix, "open",
                                 reinterpret_cast<sqlite3_syscall_ptr>(&OpenWithoutWaiting));
    });
}
