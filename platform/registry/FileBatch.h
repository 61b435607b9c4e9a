#pragma once
// Changes to a settings file gathered in memory and written at once. While a
// batch is open on a file, every read and change this process makes to it
// goes to one copy of the file held in memory. The first change takes the
// file's lock and reads the file afresh under it; the lock is held until the
// outermost batch ends, which writes the copy back once when anything
// changed. Other processes wait for the lock as they do for a single write,
// so no one loses a change, and readers see the old file or the new one.
#include "platform/registry/SafeFile.h"
#include "platform/rtl/AnsiString.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>

template <typename Document> class TFileBatches {
public:
    // Reads the file as it stands.
    using TLoad = std::function<std::unique_ptr<Document>()>;
    using TSave = std::function<void(const Document&)>;

    void Begin(const AnsiString& Path) {
        const std::lock_guard<std::mutex> guard(FMutex);
        ++FOpen[Path].Depth;
    }

    // Ends one Begin. The outermost writes the held copy through Save when a
    // change was made; the batch ends (and the lock goes) also when Save raises.
    void End(const AnsiString& Path, const TSave& Save) {
        const std::lock_guard<std::mutex> guard(FMutex);
        const auto found = FOpen.find(Path);
        if (found == FOpen.end() || --found->second.Depth > 0) return;
        const TBatch batch = std::move(found->second);
        FOpen.erase(found);
        if (batch.Changed) Save(*batch.Held);
    }

    // Runs Use on the held copy; false (Use not run) when Path has no batch open.
    template <typename Use> bool Read(const AnsiString& Path, const TLoad& Load, Use&& use) {
        const std::lock_guard<std::mutex> guard(FMutex);
        const auto found = FOpen.find(Path);
        if (found == FOpen.end()) return false;
        TBatch& batch = found->second;
        if (!batch.Held) batch.Held = Load();
        use(std::shared_ptr<const Document>(batch.Held));
        return true;
    }

    // Runs Change on the held copy, which Change may leave as it was (false)
    // or change (true); it raises only before it touches the copy. False
    // (Change not run) when Path has no batch open.
    template <typename Edit> bool Modify(const AnsiString& Path, const TLoad& Load, Edit&& change) {
        const std::lock_guard<std::mutex> guard(FMutex);
        const auto found = FOpen.find(Path);
        if (found == FOpen.end()) return false;
        TBatch& batch = found->second;
        if (!batch.Lock) {
            // What was read before the lock may be stale: read again under it.
            auto lock = std::make_unique<TFileLock>(Path);
            batch.Held = Load();
            batch.Lock = std::move(lock);
        } else if (batch.Held.use_count() > 1) {
            // A reader still holds the copy it was given: change a copy of it.
            batch.Held = std::make_shared<Document>(*batch.Held);
        }
        if (change(*batch.Held)) batch.Changed = true;
        return true;
    }

private:
    struct TBatch {
        int Depth = 0;
        std::unique_ptr<TFileLock> Lock;
        std::shared_ptr<Document> Held;
        bool Changed = false;
    };

    std::mutex FMutex;
    std::map<AnsiString, TBatch> FOpen;
};
