/*
 * Keeps one registry root in memory and answers lookups on it. Every search folds the asked-for
 * name with FoldName and compares it with a folded form stored beside the data: the Folded field
 * of a value, or the map key of a subkey. Names therefore match without case, while Name keeps the
 * spelling first written. SplitKeyPath turns a backslash path into the list of names that Find and
 * Force walk, one level at a time, from the key they are called on. Values sit in a vector
 * searched in order; subkeys are owned through unique_ptr in a map ordered by folded name.
 */
#include "platform/registry/RegistryTree.h"

#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace registry_store {

AnsiString FoldName(const AnsiString& Name) {
    // The folded case, as every case-blind comparison of names goes: names
    // a component keeps apart (the dotless i and I) get entries of their own.
    return AnsiFoldCase(Name);
}

// Example: "Software\Pellworth\" (19 bytes) yields "Software" (end 8), then "Pellworth" (start 9,
// end 18); start becomes 19, which is not below the size, so the trailing separator ends the loop
// without an empty name. An empty Path gives no names and true, which Find and Force treat as the
// key itself. A leading or doubled separator yields an empty name and false.
bool SplitKeyPath(const AnsiString& Path, std::vector<AnsiString>& Names) {
    // On false, Names still holds the names accepted before the bad one.
    Names.clear();
    std::size_t start = 0;
    while (start < Path.size()) {
        std::size_t end = Path.find('\\', start);
        if (end == AnsiString::npos) end = Path.size();
        AnsiString name = Path.substr(start, end - start);
        // The byte is cast to unsigned, so bytes from 0x80 up, such as UTF-8, pass; only bytes
        // below 0x20 and DEL count as control characters.
        const bool hasControl = std::any_of(name.begin(), name.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        });
        if (name.empty() || name.size() > 255 || hasControl) return false;
        Names.push_back(std::move(name));
        start = end + 1;
    }
    return true;
}

// A unique_ptr cannot be copied, so each subkey is copied recursively into a new owner under the
// same folded key; the whole subtree is duplicated.
TKey::TKey(const TKey& Other) : Name(Other.Name), Values(Other.Values) {
    for (const auto& [folded, child] : Other.SubKeys)
        SubKeys.emplace(folded, std::make_unique<TKey>(*child));
}

const TValue* TKey::FindValue(const AnsiString& ValueName) const {
    const AnsiString folded = FoldName(ValueName);
    for (const TValue& value : Values)
        if (value.Folded == folded) return &value;
    return nullptr;
}

void TKey::SetValue(const AnsiString& ValueName, TRegDataType Type, AnsiString Data) {
    // This reuses the const lookup; the pointer it returns points into this key's own Values. Only
    // Type and Data change, so Name and Folded keep the spelling first written.
    if (auto* existing = const_cast<TValue*>(FindValue(ValueName))) {
        existing->Type = Type;
        existing->Data = std::move(Data);
        return;
    }
    // The folded name is computed once here, so later lookups compare against it without folding
    // every stored name again.
    Values.push_back(TValue{ValueName, Type, std::move(Data), FoldName(ValueName)});
}

bool TKey::DeleteValue(const AnsiString& ValueName) {
    const AnsiString folded = FoldName(ValueName);
    const auto found = std::find_if(Values.begin(), Values.end(), [&](const TValue& value) {
        return value.Folded == folded;
    });
    if (found == Values.end()) return false;
    Values.erase(found);
    return true;
}

const TKey* TKey::FindSubKey(const AnsiString& KeyName) const {
    const auto found = SubKeys.find(FoldName(KeyName));
    return found == SubKeys.end() ? nullptr : found->second.get();
}

bool TKey::DeleteSubKey(const AnsiString& KeyName) {
    return SubKeys.erase(FoldName(KeyName)) > 0;
}

// An empty Path leaves key at this, so the key itself is returned.
const TKey* TKey::Find(const std::vector<AnsiString>& Path) const {
    const TKey* key = this;
    for (const AnsiString& name : Path) {
        key = key->FindSubKey(name);
        if (!key) return nullptr;
    }
    return key;
}

TKey* TKey::Find(const std::vector<AnsiString>& Path) {
    return const_cast<TKey*>(static_cast<const TKey*>(this)->Find(Path));
}

// operator[] inserts an empty pointer for a missing folded name, and that slot is then filled with
// a key carrying the name as the caller spelled it. Keys that already exist keep their first
// spelling. With an empty Path the result is this key and Created stays false.
TKey& TKey::Force(const std::vector<AnsiString>& Path, bool& Created) {
    Created = false;
    TKey* key = this;
    for (const AnsiString& name : Path) {
        auto& slot = key->SubKeys[FoldName(name)];
        if (!slot) {
            slot = std::make_unique<TKey>(name);
            Created = true;
        }
        key = slot.get();
    }
    return *key;
}

} // namespace registry_store
