#pragma once
// The registry roots on disk: one readable file per root in the
// configuration folder (HKEY_CURRENT_USER.reg, ...). Readers take the file as
// it stands (it is only ever replaced whole); a change is made under the
// file's lock on a fresh read, so two processes never lose each other's
// changes. A damaged or unreadable file raises ERegistryStoreError naming it
// and is never replaced.
#include "platform/registry/RegistryTree.h"

#include <functional>
#include <memory>

namespace registry_store {

// "HKEY_CURRENT_USER" and so on; empty for a value that names no root.
AnsiString RootName(HKEY Root);
// The file that holds Root; empty for a value that names no root.
AnsiString RootFileName(HKEY Root);

// The keys of Root as its file holds them now (an empty root when there is no file yet).
std::shared_ptr<const TKey> Snapshot(HKEY Root);

// Runs Change on the keys of Root as the file holds them, under the file's
// lock, and writes the result back when Change returns true (through a
// symbolic link at the file's place, to the file it leads to). An exception
// from Change leaves the file as it was. A file that cannot be written (or
// locked) raises ERegistryException.
void Modify(HKEY Root, const std::function<bool(TKey& Keys)>& Change);

// Until the matching EndBatch, every read and change this process makes to
// Root works on one copy held in memory, and the file stays locked against
// other processes' changes from the first change on. The outermost EndBatch
// writes the file once when anything changed; it raises ERegistryException
// when it cannot, and the file is then left as it was. A Change run in a
// batch raises only before it changes anything. Nothing happens for a
// value that names no root.
void BeginBatch(HKEY Root);
void EndBatch(HKEY Root);

// For a caller that goes on without the settings of a file it cannot read:
// says so on standard error, once per process and file, so that the user
// learns why the settings are not kept without a line for every attempt.
void ReportUnreadableStore(const ERegistryStoreError& Error);

} // namespace registry_store
