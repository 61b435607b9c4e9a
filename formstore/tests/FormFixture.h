#pragma once
// Forms with a form storage component loaded as from a resource, on a
// 1920 x 1080 screen, with the registry and INI files in a scratch folder.
#include "platform/registry/testing/ConfigParserRead.h"
#include "platform/rtl/testing/ScratchConfig.h"

#include "formstore/FormStorage.h"

#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/gui/Forms.h"
#include "platform/registry/RegIniFile.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"

#include <functional>
#include <memory>
#include <sys/inotify.h>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

namespace formstore_test {

// Reads a form written as text lines into Root, as a form resource is read;
// with no Root the stream makes its own, which the caller then owns.
inline TComponent* ReadFormText(const std::string& Text, TComponent* Root) {
    TMemoryStream In, Binary;
    In.Write(Text.data(), static_cast<int>(Text.size()));
    In.SetPosition(0);
    ObjectTextToBinary(&In, &Binary);
    Binary.SetPosition(0);
    return ReadComponentRes(&Binary, Root);
}

// A fresh form read from its text lines.
inline std::unique_ptr<TForm> ReadFormTextAsForm(const std::string& Text) {
    auto Form = std::make_unique<TForm>(nullptr);
    ReadFormText(Text, Form.get());
    return Form;
}

class TMainFormWindow : public TForm {
public:
    explicit TMainFormWindow(TComponent* AOwner) : TForm(AOwner) {}
    AnsiString ClassName() const override { return "TMainFormWindow"; }
};

using TValues = std::vector<std::pair<AnsiString, AnsiString>>;

// The value stored under Name, or "<missing>".
inline AnsiString ValueOf(const TValues& Values, const AnsiString& Name) {
    for (const auto& [N, V] : Values)
        if (N == Name) return V;
    return "<missing>";
}

using testing_support::ConfigParserRead;

// Counts the times a file of a folder is replaced, as a save replaces its
// settings file: each replacement renames a new file onto the name.
class TReplacements {
public:
    explicit TReplacements(const AnsiString& Folder)
        : FHandle(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // Watched alone, arrivals under one name would merge into one event
        // while unread; the departures of the distinct new files between
        // them keep each one.
        if (FHandle >= 0) inotify_add_watch(FHandle, Folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~TReplacements() {
        if (FHandle >= 0) close(FHandle);
    }
    TReplacements(const TReplacements&) = delete;
    TReplacements& operator=(const TReplacements&) = delete;

    // The replacements of Name since the last call (-1 when the folder can't be watched).
    int Of(const AnsiString& Name) {
        if (FHandle < 0) return -1;
        int Count = 0;
        alignas(inotify_event) char Buffer[8192];
        ssize_t Got;
        while ((Got = read(FHandle, Buffer, sizeof Buffer)) > 0)
            for (ssize_t At = 0; At < Got;) {
                const auto* Event = reinterpret_cast<const inotify_event*>(Buffer + At);
                if ((Event->mask & IN_MOVED_TO) && Event->len > 0 && Name == Event->name) ++Count;
                At += static_cast<ssize_t>(sizeof(inotify_event) + Event->len);
            }
        return Count;
    }

private:
    int FHandle;
};

inline const AnsiString MainKey = "Software\\Pellworth\\Dornwick";
inline const AnsiString MainSection = "Beacon Mill";

class FormFixture : public ScratchConfig {
protected:
    void SetUp() override {
        ScratchConfig::SetUp();
        Application->Initialize();
        Screen->OverrideSize(1920, 1080);
        Application->OnException = [this](TObject*, const Exception& E) {
            Errors.push_back(E.Message);
        };
    }
    void TearDown() override {
        Forms.clear();
        Application->ProcessMessages();
        Screen->OverrideSize(0, 0);
        Application->OnException = nullptr;
        ScratchConfig::TearDown();
    }

    using TSetup = std::function<void(TMainFormWindow& Form, formstore::TFormStorage& Storage)>;

    // A form placed at (100, 120) sized 640 x 480 whose storage is set up
    // as the main window's (registry, Software\Pellworth\Dornwick, section
    // "Beacon Mill"), then changed by Setup before it is loaded.
    TMainFormWindow* MakeForm(const TSetup& Setup = {}) {
        auto Form = std::make_unique<TMainFormWindow>(nullptr);
        Form->SetBounds(100, 120, 640, 480);
        auto* Storage = new formstore::TFormStorage(Form.get());
        Storage->SetName("FormStorage");
        Storage->Loading();
        Storage->SetIniFileName(MainKey);
        Storage->SetIniSection(MainSection);
        Storage->SetUseRegistry(true);
        if (Setup) Setup(*Form, *Storage);
        Storage->Loaded();
        Forms.push_back(std::move(Form));
        return Forms.back().get();
    }

    static formstore::TFormStorage* StorageOf(TCustomForm* Form) {
        return dynamic_cast<formstore::TFormStorage*>(Form->FindComponent("FormStorage"));
    }

    // The registry values of the main section, in the order they were written.
    static TValues StoredValues(const AnsiString& Section = MainSection) {
        TValues Result;
        TRegistry Reg(KEY_READ);
        if (!Reg.OpenKey(MainKey + "\\" + Section, false)) return Result;
        TStringList Names;
        Reg.GetValueNames(&Names);
        for (int I = 0; I < Names.Count(); ++I)
            Result.emplace_back(Names[I], Reg.GetDataType(Names[I]) == rdString
                                              ? Reg.ReadString(Names[I])
                                              : AnsiString("<not text>"));
        return Result;
    }

    static void Store(const TValues& Values, const AnsiString& Section = MainSection) {
        TRegIniFile Reg(MainKey);
        for (const auto& [Name, Value] : Values)
            Reg.WriteString(Section, Name, Value);
    }

    // "-x,-y" of the maximised position a sizeable window is given.
    static AnsiString FrameMaxPos() {
        return Format("%d,%d", -GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME));
    }

    std::vector<std::unique_ptr<TMainFormWindow>> Forms;
    std::vector<AnsiString> Errors;
};

} // namespace formstore_test
