/*
 * Implements the framework's byte streams over memory, file descriptors and strings. TStream
 * builds size, exact-count reads and writes, and copying on top of the Read, Write and Seek that
 * each descendant supplies. TCustomMemoryStream keeps the position and a borrowed block.
 * TMemoryStream owns a vector and republishes its address through SetPointer after every resize.
 * THandleStream and TFileStream wrap a POSIX descriptor and retry calls interrupted by a signal.
 * SaveToFile writes a temporary file beside the target and renames it over, and failures become
 * the framework's exceptions with the system's error text.
 */
#include "platform/rtl/Streams.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The largest slice CopyFrom moves at a time.
constexpr int MaxBufSize = 0xF000;

AnsiString SystemMessage(int error) {
    char buffer[256];
    // The GNU variant may return a static string instead of filling buffer.
    return strerror_r(error, buffer, sizeof buffer);
}

// Both raisers name the file as the caller gave it and append the system's text for errno, e.g.
// Cannot create file "a.txt". Permission denied.
[[noreturn]] void RaiseCreateError(const AnsiString& fileName, int error) {
    throw EFCreateError("Cannot create file \"" + fileName + "\". " + SystemMessage(error));
}

[[noreturn]] void RaiseOpenError(const AnsiString& fileName, int error) {
    throw EFOpenError("Cannot open file \"" + fileName + "\". " + SystemMessage(error));
}

// Writes all of [data, data + size) or reports the failing errno.
int WriteAll(int fd, const unsigned char* data, std::size_t size) {
    // write may move fewer bytes than asked, so the loop advances past what was written until
    // nothing is left; a call interrupted by a signal is simply repeated.
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    // 0 means everything was written; any other value is the errno of the failing write.
    return 0;
}

// Creates a fresh temporary file beside fileName; returns its descriptor
// and name, raising EFCreateError for the target when that is impossible.
int CreateTemporaryBeside(const AnsiString& fileName, AnsiString& tempName) {
    // Shared by every call and thread in the process, so concurrent saves get different names; the
    // pid separates processes.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        // For data.bin, pid 1234 and counter 7 this gives data.bin.~1234.7.
        std::snprintf(suffix, sizeof suffix, ".~%d.%u", static_cast<int>(::getpid()),
                      counter.fetch_add(1));
        tempName = fileName + suffix;
        // With O_EXCL the open fails with EEXIST when the name is taken, so an existing file is
        // never reused; the 0666 mode is reduced by the umask.
        int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        // Any error other than a name clash, such as a directory without write permission, stops
        // at once and is reported against the target, not the temporary name.
        if (errno != EEXIST) RaiseCreateError(fileName, errno);
    }
    // Reached only after 100 consecutive clashes.
    RaiseCreateError(fileName, EEXIST);
}

} // namespace

// ---------------------------------------------------------------- TStream

std::int64_t TStream::GetSize() {
    // Saves the position, seeks to the end and restores it. For a stream whose Seek returns -1,
    // the result is -1.
    std::int64_t pos = Seek(0, soCurrent);
    std::int64_t result = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return result;
}

void TStream::SetSize(std::int64_t) {}

void TStream::ReadBuffer(void* Buffer, int Count) {
    // A Count of 0 never calls Read; a short read raises instead of returning a partial count.
    if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int Count) {
    if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream* Source, std::int64_t Count) {
    // A Count of 0 means the whole Source: it is rewound and its size is taken.
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->GetSize();
    }
    // This also catches the -1 size of a Source that cannot seek.
    if (Count < 0) throw EReadError("Stream read error");
    const std::int64_t result = Count;
    // The buffer is sized min(Count, 0xF000) but never empty; Count 100000 gives a 61440-byte
    // buffer and slices of 61440 and 38560.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(
        std::min<std::int64_t>(std::max<std::int64_t>(Count, 1), MaxBufSize)));
    while (Count != 0) {
        int n = static_cast<int>(std::min<std::int64_t>(Count, MaxBufSize));
        Source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        Count -= n;
    }
    return result;
}

// ---------------------------------------------------- TCustomMemoryStream

void TCustomMemoryStream::SetPointer(void* Ptr, std::int64_t Size) {
    // Only records the block; nothing is copied, and the old block is not freed.
    FMemory = Ptr;
    FSize = Size;
}

int TCustomMemoryStream::Read(void* Buffer, int Count) {
    // A position before the start, or a Count that is not positive, reads nothing.
    if (FPosition < 0 || Count <= 0) return 0;
    std::int64_t available = FSize - FPosition;
    if (available <= 0) return 0;
    // n is at most Count, so the cast to int cannot overflow.
    int n = static_cast<int>(std::min<std::int64_t>(available, Count));
    std::memcpy(Buffer, static_cast<const unsigned char*>(FMemory) + FPosition,
                static_cast<std::size_t>(n));
    FPosition += n;
    return n;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
    // A position outside the block is allowed; reads and writes there move
    // nothing (before the start) or read nothing (past the end).
    switch (Origin) {
    case soBeginning:
        FPosition = Offset;
        break;
    case soCurrent:
        FPosition += Offset;
        break;
    case soEnd:
        // With a 100-byte block, Seek(-10, soEnd) gives 90.
        FPosition = FSize + Offset;
        break;
    }
    return FPosition;
}

// Writes the whole block whatever the position, in int-sized slices; each WriteBuffer raises on a
// short write.
void TCustomMemoryStream::SaveToStream(TStream* Stream) {
    const auto* data = static_cast<const unsigned char*>(FMemory);
    std::int64_t left = FSize;
    while (left > 0) {
        int n = static_cast<int>(std::min<std::int64_t>(left, std::numeric_limits<int>::max()));
        Stream->WriteBuffer(data, n);
        data += n;
        left -= n;
    }
}

void TCustomMemoryStream::SaveToFile(const AnsiString& FileName) {
    // A symbolic link stays: the file it names is the one replaced.
    AnsiString target = FileName;
    struct stat link {};
    char resolved[PATH_MAX];
    // lstat examines the link itself rather than what it names.
    if (::lstat(FileName.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // realpath succeeds only when every link in the chain resolves to an existing file.
        if (::realpath(FileName.c_str(), resolved)) {
            target = resolved;
        } else {
            // A link to a file still to be made: the file is made where the
            // chain of links ends, as writing through the link would.
            for (int hop = 0; hop < 40; ++hop) {
                char next[PATH_MAX];
                const ssize_t length = ::readlink(target.c_str(), next, sizeof next);
                // readlink does not add a terminating NUL, so length is used; a result that fills
                // the buffer may be cut short and is not followed.
                if (length <= 0 || static_cast<std::size_t>(length) >= sizeof next) break;
                const AnsiString step(next, static_cast<std::size_t>(length));
                const std::size_t slash = target.rfind('/');
                // A relative link counts from the link's directory: dir/link naming new.txt gives
                // dir/new.txt.
                target = step.starts_with('/') ? step
                         : slash == AnsiString::npos ? step
                                                     : target.substr(0, slash + 1) + step;
            }
        }
    }
    // A FIFO or a device (a link to /dev/null) is no file to replace: the
    // rename would put a file in its place, in /dev as well.
    struct stat previous {};
    // stat follows links; a missing file just means nothing to keep.
    const bool existed = ::stat(target.c_str(), &previous) == 0;
    // A directory passes this check; the rename further down then fails, because a file cannot
    // replace a directory, and that is reported as a create error.
    if (existed && !S_ISREG(previous.st_mode) && !S_ISDIR(previous.st_mode))
        throw EFCreateError("Cannot create file \"" + FileName + "\". Not a regular file");
    AnsiString tempName;
    // The temporary file lives in the target's directory, so the rename stays within one file
    // system.
    int fd = CreateTemporaryBeside(target, tempName);
    // Keep the permissions and the owner of the file being replaced (the
    // owner only where the process may give it; otherwise the file is ours).
    if (existed) {
        ::fchmod(fd, previous.st_mode & 07777);
        // A failing fchown leaves the process as the owner.
        [[maybe_unused]] const int owned = ::fchown(fd, previous.st_uid, previous.st_gid);
    }

    int error =
        WriteAll(fd, static_cast<const unsigned char*>(FMemory), static_cast<std::size_t>(FSize));
    // fsync runs before the rename, so the new bytes are on disk before the name points at them.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // Only the first of the write, fsync and close errors is kept; any of them removes the
    // temporary file and leaves the old file untouched.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(tempName.c_str());
        throw EWriteError("Stream write error");
    }
    // rename swaps the file in as one step; on failure the temporary is removed and the caller's
    // FileName is reported.
    if (::rename(tempName.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(tempName.c_str());
        RaiseCreateError(FileName, error);
    }
}

// ---------------------------------------------------------- TMemoryStream

int TMemoryStream::Write(const void* Buffer, int Count) {
    // A position before the start writes nothing.
    if (FPosition < 0 || Count <= 0) return 0;
    std::int64_t end = FPosition + Count;
    if (end > GetSize()) {
        // resize fills any gap with zeros: writing 2 bytes at position 10 of a 4-byte stream
        // leaves 12 bytes, with bytes 4 to 9 zero.
        FData.resize(static_cast<std::size_t>(end));
        // The vector may move its storage when it grows, so the pointer is published again.
        SetPointer(FData.data(), end);
    }
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
    FPosition = end;
    return Count;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
    if (NewSize < 0) NewSize = 0;
    FData.resize(static_cast<std::size_t>(NewSize));
    // An empty stream publishes nullptr rather than the empty vector's address.
    SetPointer(NewSize == 0 ? nullptr : FData.data(), NewSize);
    if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
    // Swapping with an empty vector releases the capacity, which clear would keep.
    std::vector<unsigned char>().swap(FData);
    SetPointer(nullptr, 0);
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
    // The contents are read into a separate vector and swapped in only after every ReadBuffer has
    // succeeded.
    Stream->SetPosition(0);
    std::int64_t count = Stream->GetSize();
    if (count < 0) throw EReadError("Stream read error");
    std::vector<unsigned char> data(static_cast<std::size_t>(count));
    std::int64_t done = 0;
    while (done < count) {
        int n =
            static_cast<int>(std::min<std::int64_t>(count - done, std::numeric_limits<int>::max()));
        Stream->ReadBuffer(data.data() + done, n);
        done += n;
    }
    FData.swap(data);
    SetPointer(count == 0 ? nullptr : FData.data(), count);
    // The position is kept unless it now lies past the end.
    if (FPosition > count) FPosition = count;
}

void TMemoryStream::LoadFromFile(const AnsiString& FileName) {
    // The share flag is ignored; the file is opened read-only.
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

// ---------------------------------------------------------- THandleStream

int THandleStream::Read(void* Buffer, int Count) {
    if (Count <= 0) return 0;
    ssize_t n;
    do {
        n = ::read(FHandle, Buffer, static_cast<std::size_t>(Count));
    } while (n < 0 && errno == EINTR);
    // A failed read returns 0, the same as the end of the file.
    return n < 0 ? 0 : static_cast<int>(n);
}

int THandleStream::Write(const void* Buffer, int Count) {
    if (Count <= 0) return 0;
    const auto* data = static_cast<const unsigned char*>(Buffer);
    int done = 0;
    while (done < Count) {
        ssize_t n = ::write(FHandle, data + done, static_cast<std::size_t>(Count - done));
        if (n < 0 && errno == EINTR) continue;
        // An error or a zero-byte write stops the loop; the partial count lets WriteBuffer raise.
        if (n <= 0) break;
        done += static_cast<int>(n);
    }
    return done;
}

std::int64_t THandleStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
    int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
    // lseek returns -1 on a descriptor that cannot seek, such as a pipe, which matches Seek's -1.
    return ::lseek(FHandle, static_cast<off_t>(Offset), whence);
}

void THandleStream::SetSize(std::int64_t NewSize) {
    // Seeking first leaves the position at NewSize; a failure of either call raises EOSError with
    // the errno code and its text.
    if (Seek(NewSize, soBeginning) < 0 || ::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0) {
        int error = errno;
        throw EOSError("System Error. Code: " + std::to_string(error) + ".\n" +
                       SystemMessage(error));
    }
}

// ------------------------------------------------------------ TFileStream

TFileStream::TFileStream(const AnsiString& FileName, unsigned short Mode)
    : THandleStream(-1), FFileName(FileName) {
    // fmCreate is 0xFFFF; access and share modes never set the high byte, so this test identifies
    // it alone.
    if ((Mode & 0xFF00) == 0xFF00) {
        FHandle = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (FHandle < 0) RaiseCreateError(FileName, errno);
        return;
    }
    // Only the low four bits choose access: fmOpenReadWrite | fmShareDenyNone (0x42) opens
    // read-write, and any unknown value opens read-only.
    int access = Mode & 0x000F;
    int flags = access == fmOpenWrite ? O_WRONLY : access == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    FHandle = ::open(FileName.c_str(), flags | O_CLOEXEC);
    if (FHandle < 0) RaiseOpenError(FileName, errno);
    // A directory opens for reading here but is no file to stream.
    struct stat info {};
    if (::fstat(FHandle, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(FHandle);
        // Reset so the destructor does not close the descriptor a second time.
        FHandle = -1;
        RaiseOpenError(FileName, EISDIR);
    }
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

// ---------------------------------------------------------- TStringStream

int TStringStream::Read(void* Buffer, int Count) {
    if (Count <= 0) return 0;
    // Seek and SetSize keep the position within 0 to the size, so available is never negative in
    // practice.
    std::int64_t available = GetSize() - FPosition;
    if (available <= 0) return 0;
    int n = static_cast<int>(std::min<std::int64_t>(available, Count));
    std::memcpy(Buffer, FDataString.data() + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    return n;
}

int TStringStream::Write(const void* Buffer, int Count) {
    if (Count <= 0) return 0;
    std::int64_t end = FPosition + Count;
    if (end > GetSize()) FDataString.resize(static_cast<std::size_t>(end));
    std::memcpy(FDataString.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
    FPosition = end;
    return Count;
}

std::int64_t TStringStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
    switch (Origin) {
    case soBeginning:
        FPosition = Offset;
        break;
    case soCurrent:
        FPosition += Offset;
        break;
    case soEnd:
        FPosition = GetSize() + Offset;
        break;
    }
    // Unlike the memory stream, the position is clamped: Seek(-5, soBeginning) gives 0, and
    // Seek(10, soEnd) on a 4-character string gives 4.
    FPosition = std::clamp<std::int64_t>(FPosition, 0, GetSize());
    return FPosition;
}

void TStringStream::SetSize(std::int64_t NewSize) {
    FDataString.resize(static_cast<std::size_t>(std::max<std::int64_t>(NewSize, 0)));
    if (FPosition > GetSize()) FPosition = GetSize();
}

AnsiString TStringStream::ReadString(int Count) {
    std::int64_t available = GetSize() - FPosition;
    // A negative Count reads nothing; a Count of 100 with 6 characters left reads 6.
    std::int64_t n = std::clamp<std::int64_t>(Count, 0, std::max<std::int64_t>(available, 0));
    AnsiString result =
        FDataString.substr(static_cast<std::size_t>(FPosition), static_cast<std::size_t>(n));
    FPosition += n;
    return result;
}

void TStringStream::WriteString(const AnsiString& AString) {
    std::size_t done = 0;
    // Strings longer than an int are written in slices; Write returns the full count for a
    // positive Count, so each pass advances.
    while (done < AString.size()) {
        auto n = static_cast<int>(
            std::min<std::size_t>(AString.size() - done, std::numeric_limits<int>::max()));
        done += static_cast<std::size_t>(Write(AString.data() + done, n));
    }
}
