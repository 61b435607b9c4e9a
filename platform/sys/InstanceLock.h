#pragma once
// One running instance per file: an advisory lock on the file itself, held
// for as long as the object lives (and so for the process's life when the
// program keeps it to the end). Being on the file, not on a name, the lock
// is the same whichever path reaches the file: a hard or symbolic link, a
// bind mount. No other file is made or written. The lock goes with the
// process however it ends, so a crashed instance never blocks the next one.
//
// The lock lies far beyond any byte a file's content or SQLite's own locks
// use, so the file's other users (a database engine) are not hindered.
// Mind the kernel's rule for record locks: closing any descriptor of a file
// drops the process-owned locks on it, such as SQLite's; so release this
// lock only once the process's connections to the file are closed.
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exceptions.h"

#include <sys/types.h>

// Another process holds the lock.
class EInstanceLocked : public Exception {
public:
    EInstanceLocked(const AnsiString& Message, pid_t AHolder)
        : Exception(Message), Holder(AHolder) {}
    const char* ClassName() const noexcept override { return "EInstanceLocked"; }
    pid_t Holder; // -1 when it cannot be told
};

class TInstanceLock {
public:
    // Takes the lock of File, a regular file the process may write; it is
    // opened without waiting and never created. Raises EInstanceLocked
    // naming File and the process that holds the lock, or EInOutError
    // naming File when it is missing, not a regular file, or cannot be
    // opened for writing or locked.
    explicit TInstanceLock(const AnsiString& File);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    const AnsiString& File() const { return FFile; }

private:
    AnsiString FFile;
    int FFd = -1;
};
