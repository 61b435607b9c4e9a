/*
 * Turns one path text into an open registry key. A leading double backslash picks one of four
 * roots by name, in any case, and the rest is the key under it. Any other path is a key under the
 * registry's default root. If the store file cannot be read, the functions report it and return
 * nullptr or an empty string instead of passing the error on.
 */
#include "grid/foundation/GridCommonRegistry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

#include <utility>

namespace grid {

namespace {

// Matches an upper-cased name exactly. On false, Root keeps the value the caller gave it.
bool RootByName(const AnsiString& Name, HKEY& Root) {
    static const std::pair<const char*, HKEY> Roots[] = {
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {"HKEY_USERS", HKEY_USERS},
    };
    for (const auto& [RootName, Value] : Roots) {
        if (Name == RootName) {
            Root = Value;
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<TRegistry> OpenRegistryKey(const AnsiString& Path, bool Create) {
    auto Registry = std::make_unique<TRegistry>();
    AnsiString Key = Path;
    // Example: "\\hkey_users\Software\X" gives root HKEY_USERS and key "\Software\X".
    // "\\HKEY_USERS" alone leaves the key empty, which later opens the root itself as "\".
    if (Path.size() >= 2 && Path[0] == '\\' && Path[1] == '\\') {
        const AnsiString Rest = Path.substr(2);
        const auto Slash = Rest.find('\\');
        const AnsiString RootName = UpperCase(Rest.substr(0, Slash));
        // The substring starts at the slash, so the key stays absolute under the chosen root.
        Key = Slash == AnsiString::npos ? AnsiString() : Rest.substr(Slash);
        HKEY Root{};
        if (!RootByName(RootName, Root))
            throw ERegistryException(Format("Unknown registry key %s", RootName));
        Registry->SetRootKey(Root);
    }
    if (Key.empty()) Key = "\\";
    try {
        if (Create && !Registry->KeyExists(Key)) {
            // Lazy writing is off only around the creation, so closing the new key writes it out
            // before it is opened again.
            Registry->SetLazyWrite(false);
            Registry->OpenKey(Key, true);
            Registry->CloseKey();
            Registry->SetLazyWrite(true);
        }
        // Opens without creating, so a missing key gives nullptr when Create is false.
        if (!Registry->OpenKey(Key, false)) return nullptr;
    } catch (const ERegistryStoreError& Error) {
        // A store file that cannot be read holds no key we could use, and
        // the user's other settings in it must not be written over.
        registry_store::ReportUnreadableStore(Error);
        return nullptr;
    }
    return Registry;
}

AnsiString GetRegStrValue(HKEY Root, const AnsiString& Key, const AnsiString& Name) {
    TRegistry Registry(KEY_READ);
    Registry.SetRootKey(Root);
    try {
        // A missing key or value gives an empty string rather than a read error.
        if (!Registry.OpenKeyReadOnly(Key) || !Registry.ValueExists(Name)) return AnsiString();
        return Registry.ReadString(Name);
    } catch (const ERegistryStoreError& Error) {
        registry_store::ReportUnreadableStore(Error);
        return AnsiString();
    }
}

AnsiString GetCompilerVersion() {
    return "C4";
}

void ShowHelpTopic(TWinControl*, const AnsiString&) {}

} // namespace grid
