#pragma once
// SQLite opens its files by name. A FIFO put at a database's place between
// the program's look at the file and SQLite's open would hold that open, or
// the first read, for ever; with this in place SQLite's opens never wait and
// refuse a FIFO as a file that cannot be opened. Its write-ahead log, log
// index and journal ("-wal", "-shm", "-journal") are refused too unless
// they are plain files of their own: not a symbolic link, a device, or a
// file with another name, which SQLite would overwrite.

// Installs the open (once per process; later calls do nothing). Call before
// the first sqlite3_open of the process's own connections.
void GuardSqliteFileOpens();
