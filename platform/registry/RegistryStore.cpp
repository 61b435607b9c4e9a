#include "platform/registry/RegistryStore.h"

#include "platform/registry/FileBatch.h"
#include "platform/rtl/UserFolders.h"
#include "platform/registry/RegistryText.h"
#include "platform/registry/SafeFile.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace registry_store {

namespace {

// Far beyond any settings file; a larger one is not ours or is damaged.
constexpr std::size_t MaxStoreSize = 64u << 20;

AnsiString RequireFile(HKEY Root) {
    AnsiString file = RootFileName(Root);
    if (file.empty())
        throw ERegistryException("Invalid registry root key " +
                                 std::to_string(static_cast<std::uint32_t>(Root)));
    return file;
}

// The keys the file holds now; a file that cannot be read raises ERegistryStoreError.
std::unique_ptr<TKey> ReadKeys(const AnsiString& file) {
    TFileSnapshot snapshot;
    try {
        snapshot = ReadWholeFile(file, MaxStoreSize);
    } catch (const EInOutError& error) {
        throw ERegistryStoreError(error.Message, file);
    }
    if (!snapshot.Exists) return std::make_unique<TKey>();
    return ParseRegistryText(snapshot.Data, file);
}

TFileBatches<TKey>& Batches() {
    static TFileBatches<TKey> batches;
    return batches;
}

} // namespace

AnsiString RootName(HKEY Root) {
    switch (static_cast<std::uint32_t>(Root)) {
    case 0x80000000u:
        return "HKEY_CLASSES_ROOT";
    case 0x80000001u:
        return "HKEY_CURRENT_USER";
    case 0x80000002u:
        return "HKEY_LOCAL_MACHINE";
    case 0x80000003u:
        return "HKEY_USERS";
    case 0x80000004u:
        return "HKEY_PERFORMANCE_DATA";
    case 0x80000005u:
        return "HKEY_CURRENT_CONFIG";
    case 0x80000006u:
        return "HKEY_DYN_DATA";
    default:
        return {};
    }
}

AnsiString RootFileName(HKEY Root) {
    const AnsiString name = RootName(Root);
    return name.empty() ? name : ConfigFolder() + "/" + name + ".reg";
}

std::shared_ptr<const TKey> Snapshot(HKEY Root) {
    // Read afresh each time: the files are small, and another process may have
    // replaced the file within the resolution of its time stamp.
    const AnsiString file = RequireFile(Root);
    std::shared_ptr<const TKey> keys;
    if (Batches().Read(file, [&] { return ReadKeys(file); },
                       [&](std::shared_ptr<const TKey> held) { keys = std::move(held); }))
        return keys;
    return ReadKeys(file);
}

void Modify(HKEY Root, const std::function<bool(TKey& Keys)>& Change) {
    const AnsiString file = RequireFile(Root);
    try {
        ForceConfigFolder(ConfigFolder());
        // A symbolic link at the file's place stays a link; the file it
        // leads to takes the change.
        const AnsiString target = WriteTarget(file);
        if (Batches().Modify(target, [&] { return ReadKeys(target); }, Change)) return;
        TFileLock lock(target);
        std::unique_ptr<TKey> keys = ReadKeys(target);
        if (!Change(*keys)) return;
        ReplaceReadableFile(target, RegistryText(*keys, RootName(Root)), 0600, MaxStoreSize);
    } catch (const EInOutError& error) {
        throw ERegistryException(error.Message);
    }
}

void BeginBatch(HKEY Root) {
    const AnsiString file = RootFileName(Root);
    if (!file.empty()) Batches().Begin(file);
}

void EndBatch(HKEY Root) {
    const AnsiString file = RootFileName(Root);
    if (file.empty()) return;
    try {
        Batches().End(file, [&](const TKey& keys) {
            ReplaceReadableFile(file, RegistryText(keys, RootName(Root)), 0600, MaxStoreSize);
        });
    } catch (const EInOutError& error) {
        throw ERegistryException(error.Message);
    }
}

void ReportUnreadableStore(const ERegistryStoreError& Error) {
    static std::mutex guard;
    static std::set<AnsiString> reported;
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (!reported.insert(Error.FileName).second) return;
    }
    std::fprintf(stderr, "%s; its settings are not used and the file is left as it is\n",
                 Error.Message.c_str());
}

} // namespace registry_store
