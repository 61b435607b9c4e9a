#include "platform/registry/SafeFile.h"

#include "platform/rtl/Exceptions.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const AnsiString& what, const AnsiString& path, int error) {
    throw EInOutError(what + " " + path + ": " + std::strerror(error));
}

// Closes a descriptor on every way out of a scope.
class TDescriptor {
public:
    explicit TDescriptor(int handle) : Handle(handle) {}
    ~TDescriptor() {
        if (Handle >= 0) close(Handle);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Handle;
};

AnsiString FolderOf(const AnsiString& path) {
    const auto slash = path.rfind('/');
    if (slash == AnsiString::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

AnsiString CompanionName(const AnsiString& path, const AnsiString& suffix) {
    const auto slash = path.rfind('/');
    const AnsiString folder = slash == AnsiString::npos ? AnsiString() : path.substr(0, slash + 1);
    const AnsiString name = slash == AnsiString::npos ? path : path.substr(slash + 1);
    return folder + "." + name + suffix;
}

void WriteAll(int handle, const AnsiString& data, const AnsiString& path) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t written = write(handle, data.data() + done, data.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write", path, errno);
        }
        done += static_cast<std::size_t>(written);
    }
}

} // namespace

TFileSnapshot ReadWholeFile(const AnsiString& Path, std::size_t MaxSize) {
    TFileSnapshot snapshot;
    // Without waiting: a FIFO at the file's place would hold the open for
    // ever; it is refused below as not a regular file.
    TDescriptor file(open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Handle < 0) {
        if (errno == ENOENT) return snapshot;
        Fail("Cannot read", Path, errno);
    }
    struct stat info {};
    if (fstat(file.Handle, &info) != 0) Fail("Cannot read", Path, errno);
    if (!S_ISREG(info.st_mode)) throw EInOutError("Cannot read " + Path + ": not a regular file");
    snapshot.Exists = true;
    if (static_cast<unsigned long long>(info.st_size) > MaxSize)
        throw EInOutError("Cannot read " + Path + ": the file is larger than " +
                          std::to_string(MaxSize) + " bytes");
    // The size is a hint only: the file may change under a reader that holds no lock.
    snapshot.Data.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(file.Handle, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot read", Path, errno);
        }
        if (got == 0) break;
        if (snapshot.Data.size() + static_cast<std::size_t>(got) > MaxSize)
            throw EInOutError("Cannot read " + Path + ": the file is larger than " +
                              std::to_string(MaxSize) + " bytes");
        snapshot.Data.append(buffer, static_cast<std::size_t>(got));
    }
    return snapshot;
}

AnsiString WriteTarget(const AnsiString& Path) {
    struct stat info {};
    if (lstat(Path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return Path;
    char resolved[PATH_MAX];
    if (realpath(Path.c_str(), resolved)) return resolved;
    if (errno != ENOENT) Fail("Cannot follow the link", Path, errno);
    // A link to a file still to be made: writing through the link makes it
    // where the chain of links ends, and so does the replacement.
    AnsiString target = Path;
    for (int hop = 0; hop < 40; ++hop) {
        char next[PATH_MAX];
        const ssize_t length = readlink(target.c_str(), next, sizeof next);
        if (length < 0) {
            if (errno == EINVAL || errno == ENOENT) return target;
            Fail("Cannot follow the link", Path, errno);
        }
        if (static_cast<std::size_t>(length) >= sizeof next)
            Fail("Cannot follow the link", Path, ENAMETOOLONG);
        const AnsiString link(next, static_cast<std::size_t>(length));
        if (link.starts_with('/')) {
            target = link;
        } else {
            const std::size_t slash = target.rfind('/');
            target = (slash == AnsiString::npos ? AnsiString() : target.substr(0, slash + 1)) + link;
        }
    }
    Fail("Cannot follow the link", Path, ELOOP);
}

TFileLock::TFileLock(const AnsiString& Path) {
    const AnsiString lockName = CompanionName(Path, ".lock");
    // Made only where nothing stands: a symbolic link there that leads to a
    // missing file would have it made wherever it leads (for the superuser,
    // anywhere at all).
    for (int attempt = 0; FHandle < 0; ++attempt) {
        FHandle = open(lockName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (FHandle >= 0) break;
        if (errno != ENOENT) Fail("Cannot lock", Path, errno);
        FHandle = open(lockName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (FHandle >= 0) break;
        if (errno != EEXIST) Fail("Cannot lock", Path, errno);
        struct stat info {};
        if ((lstat(lockName.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) || attempt == 99)
            throw EInOutError("Cannot lock " + Path + ": its lock file " + lockName +
                              " is a link to a missing file");
    }
    while (flock(FHandle, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        close(FHandle);
        Fail("Cannot lock", Path, error);
    }
}

TFileLock::~TFileLock() {
    // Closing the descriptor releases the lock.
    close(FHandle);
}

void ReplaceFile(const AnsiString& Path, const AnsiString& Data, mode_t NewFileMode) {
    static std::atomic<unsigned> serial{0};
    struct stat existing {};
    const bool exists = stat(Path.c_str(), &existing) == 0;
    // A pipe, a device or a folder is not replaced by a file of the same name.
    if (exists && !S_ISREG(existing.st_mode))
        throw EInOutError("Cannot write " + Path + ": not a regular file");

    // A name left by a process that ended before its rename may be taken
    // (process ids come round again, a container's program has the same one
    // at every start): the next one is tried.
    AnsiString temporary;
    TDescriptor file(-1);
    for (int attempt = 0; file.Handle < 0; ++attempt) {
        temporary = CompanionName(Path, ".tmp." + std::to_string(getpid()) + "." +
                                            std::to_string(serial++));
        file.Handle = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                           exists ? 0600 : NewFileMode);
        if (file.Handle < 0 && (errno != EEXIST || attempt == 99))
            Fail("Cannot write", Path, errno);
    }
    try {
        WriteAll(file.Handle, Data, Path);
        // The file keeps its owner as it keeps its permissions; where that
        // cannot be done, it is not taken over by someone else.
        if (exists && (existing.st_uid != geteuid() || existing.st_gid != getegid()) &&
            fchown(file.Handle, existing.st_uid, existing.st_gid) != 0)
            Fail("Cannot keep the owner of", Path, errno);
        if (exists && fchmod(file.Handle, existing.st_mode & 07777) != 0)
            Fail("Cannot write", Path, errno);
        if (fsync(file.Handle) != 0) Fail("Cannot write", Path, errno);
        if (rename(temporary.c_str(), Path.c_str()) != 0) Fail("Cannot write", Path, errno);
    } catch (...) {
        unlink(temporary.c_str());
        throw;
    }
    // Make the rename itself durable; a failure here loses nothing already written.
    TDescriptor folder(open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Handle >= 0) fsync(folder.Handle);
}

void ReplaceReadableFile(const AnsiString& Path, const AnsiString& Data, mode_t NewFileMode,
                         std::size_t MaxSize) {
    if (Data.size() > MaxSize)
        throw EInOutError("Cannot write " + Path + ": the file would be larger than " +
                          std::to_string(MaxSize) + " bytes, more than can be read back");
    ReplaceFile(Path, Data, NewFileMode);
}
