#pragma once
// Whole-file reads and crash-safe replacement for the settings files, and the
// lock that keeps two processes from losing each other's changes. Failures
// raise EInOutError with a message that names the file and the reason; the
// callers turn it into their own exception class.
#include "platform/rtl/AnsiString.h"

#include <cstddef>
#include <sys/types.h>

struct TFileSnapshot {
    bool Exists = false;
    AnsiString Data;
};

// Reads the whole file. A missing file gives Exists false. A file larger than
// MaxSize, anything but a regular file (a FIFO is not waited for), or any
// failure to read raises EInOutError.
TFileSnapshot ReadWholeFile(const AnsiString& Path, std::size_t MaxSize);

// The path a write must replace: the target of a symbolic link, so the link
// survives; for a link to a file still to be made, where its chain of links ends.
AnsiString WriteTarget(const AnsiString& Path);

// An exclusive lock for changing Path, held on a hidden companion file beside
// it (the file itself is replaced on every write, so it cannot carry the lock).
class TFileLock {
public:
    explicit TFileLock(const AnsiString& Path);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

private:
    int FHandle = -1;
};

// Writes Data to a temporary file beside Path (a fresh name: one left by an
// earlier process is passed over), flushes it to disk and renames
// it over Path, so a reader sees either the old or the new file, never a part.
// An existing file keeps its permissions and owner; a new one gets NewFileMode (less the umask).
// A Path that names something other than a regular file raises EInOutError.
void ReplaceFile(const AnsiString& Path, const AnsiString& Data, mode_t NewFileMode);

// ReplaceFile for a file that is read whole with ReadWholeFile(Path,
// MaxSize): Data larger than MaxSize would leave a file that cannot be read
// again, so it raises EInOutError naming Path and the size, and the file
// stays as it was.
void ReplaceReadableFile(const AnsiString& Path, const AnsiString& Data, mode_t NewFileMode,
                         std::size_t MaxSize);
