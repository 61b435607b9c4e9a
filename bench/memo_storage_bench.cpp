// Saving a form whose storage keeps a memo of 1,500 lines, into an INI file
// and into the registry file, beside the reference: the same lines written
// to a file with one write and one sync. A save gathers its values and
// replaces the file once, so the ratio to the reference is what the
// storage's bookkeeping adds to the one write it cannot avoid.
#include "formstore/FormStorage.h"

#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/StringList.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int MemoLines = 1500;
const char* const Section = "Beacon Mill";

std::string MemoLine(int N) {
    return "9:40 AM 06/05/24: Generated alerts: " + std::to_string(N) + ", Emailed alerts: 0";
}

// A scratch configuration folder for one benchmark, removed afterwards.
class TScratch {
public:
    TScratch() {
        char Pattern[] = "/tmp/beaconmill-bench-XXXXXX";
        if (!mkdtemp(Pattern)) std::abort();
        Folder = Pattern;
        setenv("BEACONMILL_CONFIG", Folder.c_str(), 1);
    }
    ~TScratch() {
        unsetenv("BEACONMILL_CONFIG");
        std::error_code Ignored;
        std::filesystem::remove_all(Folder, Ignored);
    }
    std::string Folder;
};

void StartQt() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EnsureQtApplication();
}

void SaveMemo(benchmark::State& State, bool UseRegistry) {
    StartQt();
    const TScratch Scratch;
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetName("MemoForm");
    auto* Memo = new TMemo(Form.get());
    Memo->SetName("Memo1");
    Memo->SetParent(Form.get());
    for (int N = 0; N < MemoLines; ++N)
        Memo->Lines()->Add(MemoLine(N));
    auto* Storage = new formstore::TFormStorage(Form.get());
    Storage->SetName("FormStorage");
    Storage->SetUseRegistry(UseRegistry);
    Storage->SetIniFileName(UseRegistry ? AnsiString("Software\\Pellworth\\Dornwick")
                                        : AnsiString(Scratch.Folder + "/memo.ini"));
    Storage->SetIniSection(Section);
    Storage->StoredProps()->AddObject("Memo1.Lines", Memo);
    Storage->RestoreFormPlacement();
    int Saved = 0;
    for (auto _ : State) {
        // Each save changes one line, so that every save has something to write.
        Memo->Lines()->Put(0, MemoLine(++Saved));
        Storage->SaveFormPlacement();
    }
    State.SetItemsProcessed(State.iterations() * MemoLines);
}

void BM_SaveMemoToIniFile(benchmark::State& State) {
    SaveMemo(State, false);
}
BENCHMARK(BM_SaveMemoToIniFile)->Unit(benchmark::kMillisecond);

void BM_SaveMemoToRegistryFile(benchmark::State& State) {
    SaveMemo(State, true);
}
BENCHMARK(BM_SaveMemoToRegistryFile)->Unit(benchmark::kMillisecond);

// The reference: the lines the INI file holds, written with one write and
// one sync.
void BM_WriteLinesOnce(benchmark::State& State) {
    const TScratch Scratch;
    const std::string Path = Scratch.Folder + "/lines.ini";
    int Saved = 0;
    for (auto _ : State) {
        std::string Text = std::string("[") + Section + ".Memo1_Lines]\nCount=" +
                           std::to_string(MemoLines) + "\nItem0=" + MemoLine(++Saved) + "\n";
        for (int N = 1; N < MemoLines; ++N)
            Text += "Item" + std::to_string(N) + "=" + MemoLine(N) + "\n";
        const int File = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (File < 0 || write(File, Text.data(), Text.size()) != static_cast<ssize_t>(Text.size()) ||
            fsync(File) != 0)
            State.SkipWithError("cannot write the reference file");
        if (File >= 0) close(File);
    }
    State.SetItemsProcessed(State.iterations() * MemoLines);
}
BENCHMARK(BM_WriteLinesOnce)->Unit(benchmark::kMillisecond);

} // namespace
