#include "platform/sys/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the lock starts: past any real file's end and far from the bytes
// SQLite locks (around 1 GiB).
constexpr off_t LockStart = off_t(1) << 62;

// The lock is one on the open file, not on the process (so that closing
// another descriptor of the file keeps it), and such a lock reports no
// process to whoever it refuses. So the holder writes its id into the lock
// itself: the locked range is one byte longer than the id is large.
flock Range(short Type, off_t Length) {
    flock Lock{};
    Lock.l_type = Type;
    Lock.l_whence = SEEK_SET;
    Lock.l_start = LockStart;
    Lock.l_len = Length;
    return Lock;
}

// The process that holds Fd's file's lock, or -1 when it cannot be told
// (it has just let go).
pid_t HolderOf(int Fd) {
    flock Lock = Range(F_WRLCK, 1);
    if (fcntl(Fd, F_OFD_GETLK, &Lock) != 0 || Lock.l_type == F_UNLCK) return -1;
    if (Lock.l_start != LockStart || Lock.l_len < 2) return -1;
    return static_cast<pid_t>(Lock.l_len - 1);
}

[[noreturn]] void Fail(const AnsiString& File, const AnsiString& Reason) {
    throw EInOutError("Cannot take the instance lock of '" + File + "': " + Reason);
}

} // namespace

TInstanceLock::TInstanceLock(const AnsiString& File) : FFile(File) {
    // Without waiting: a FIFO put at the file's place would hold the open
    // for ever.
    FFd = open(File.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (FFd < 0) Fail(File, std::strerror(errno));
    auto Refuse = [&](const AnsiString& Reason) {
        close(FFd);
        FFd = -1;
        Fail(File, Reason);
    };
    struct stat Info {};
    if (fstat(FFd, &Info) != 0) Refuse(std::strerror(errno));
    if (!S_ISREG(Info.st_mode)) Refuse("it is not a regular file");

    flock Lock = Range(F_WRLCK, static_cast<off_t>(getpid()) + 1);
    if (fcntl(FFd, F_OFD_SETLK, &Lock) == 0) return;
    const int Error = errno;
    if (Error != EACCES && Error != EAGAIN) Refuse(std::strerror(Error));
    const pid_t Holder = HolderOf(FFd);
    close(FFd);
    FFd = -1;
    const AnsiString Who =
        Holder > 0 ? "process " + std::to_string(Holder) : AnsiString("another process");
    throw EInstanceLocked("'" + File + "' is in use by " + Who, Holder);
}

TInstanceLock::~TInstanceLock() {
    // Closing the file releases the lock.
    if (FFd >= 0) close(FFd);
}
