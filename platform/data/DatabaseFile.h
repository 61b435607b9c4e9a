#pragma once
// Checks on a database file made before anything is written to it: opening
// a file of another kind in WAL mode would write a header into it, and an
// empty file would silently become a new database.
#include "platform/rtl/AnsiString.h"

#include <vector>

// Why File is not an SQLite database ("is empty", "is not an SQLite
// database", "is not a regular file but a FIFO"), or empty text when its
// header is one. Reads only the header, and never waits: a FIFO or a device
// is refused unread.
AnsiString DatabaseHeaderProblem(const AnsiString& File);

// Why SQLite cannot be let at the files it keeps beside File (the
// write-ahead log "-wal", its index "-shm", the rollback journal
// "-journal"): it writes into and truncates whatever stands at those names,
// so one that is a symbolic link, has another name (a hard link) or is not
// a regular file (a device would swallow the log) is refused by name. Empty
// text when each is missing or a plain file of its own.
AnsiString DatabaseCompanionProblem(const AnsiString& File);

// Raises EDatabaseError naming File unless it exists, is an SQLite database
// and holds every table of Tables (names compared without case), and its
// companion files pass DatabaseCompanionProblem. The file is opened
// read-only: nothing is written to it.
void CheckDatabaseFile(const AnsiString& File, const std::vector<AnsiString>& Tables);
