/*
 * Extends form placement so that saving and restoring also cover a list of component properties
 * (StoredProps) and a collection of named values (StoredValues). SavePlacement first writes the
 * placement, then the properties through a TPropsStorage whose callbacks route into DoWriteString,
 * then every stored value. RestorePlacement reads them back in the same order. Each value reaches
 * the storage only through its owning TStoredValues, which holds a back pointer set in the
 * constructor. The published-class tables at the end describe what a streamed form carries.
 */
#include "formstore/FormStorage.h"

#include "formstore/PersistUtils.h"
#include "formstore/PropsStorage.h"
#include "formstore/StorageDispatch.h"

#include "platform/classes/Publish.h"
#include "platform/gui/PublishedProps.h"
#include "platform/rtl/StoredFloat.h"
#include "platform/rtl/StrUtils.h"

#include <exception>

namespace formstore {

namespace {

// A value as the text it is kept as. A number takes the digits it needs to
// read back as itself: the general form's 15 would lose the last digits of
// 1/3, and would write the largest double as a text above it, which no
// longer reads as a number at all.
AnsiString StoredText(const Variant& Value) {
    // A double goes through StoredFloatText with its default digits.
    if (Value.Type() == varDouble) return StoredFloatText(Value.AsDouble());
    // A single is passed on as a double, asking for 7 digits.
    if (Value.Type() == varSingle) return StoredFloatText(Value.AsDouble(), 7, true);
    // Any other type is written as VarToStr gives it.
    return VarToStr(Value);
}

} // namespace

// ---- TStoredValue ---------------------------------------------------------------------

TFormStorage* TStoredValue::Storage() const {
    // The storage is found through the owning collection. An item outside a TStoredValues has
    // none, so its Save and Restore do nothing.
    auto* Values = dynamic_cast<TStoredValues*>(Collection());
    return Values ? Values->Storage() : nullptr;
}

void TStoredValue::Assign(TPersistent* Source) {
    auto* Other = dynamic_cast<TStoredValue*>(Source);
    // A source of another class, or the item itself, leaves the item unchanged.
    if (!Other || Other == this) return;
    // An empty source value goes through Clear rather than being copied.
    if (Other->FValue.IsEmpty())
        Clear();
    else
        FValue = Other->FValue;
    // The name is copied straight into FName, without the duplicate check that SetDisplayName
    // makes.
    FName = Other->FName;
    FKeyString = Other->FKeyString;
}

AnsiString TStoredValue::GetDisplayName() const {
    // An unnamed item shows the base class's display name.
    return FName.empty() ? TCollectionItem::GetDisplayName() : FName;
}

void TStoredValue::SetDisplayName(const AnsiString& Value) {
    auto* Values = dynamic_cast<TStoredValues*>(Collection());
    // Duplicates are checked without regard to case, through IndexOf. Renaming "Width" to "WIDTH"
    // passes, because it matches the item's own name, and an empty name always passes. A name held
    // by another item throws before anything changes.
    if (!Value.empty() && !AnsiSameText(Value, FName) && Values && Values->IndexOf(Value) >= 0)
        throw EStringListError("String list does not allow duplicates");
    FName = Value;
    TCollectionItem::SetDisplayName(Value);
}

void TStoredValue::Save() {
    TFormStorage* Target = Storage();
    if (!Target) return;
    Variant Saved = FValue;
    // OnSave sees and may change a copy, so FValue itself is never altered by saving.
    if (OnSave) OnSave(this, Saved);
    AnsiString Text = StoredText(Saved);
    // With a key, the text is scrambled with XorEncode before it is written. Restore must use the
    // same key to decode it.
    if (!FKeyString.empty()) Text = XorEncode(FKeyString, Text);
    // The entry is keyed by the item's name, so an unnamed item writes under an empty name.
    Target->WriteString(FName, Text);
}

void TStoredValue::Restore() {
    TFormStorage* Source = Storage();
    if (!Source) return;
    // Without a stored entry the value comes back as it is, as text: the
    // default goes through the same scrambling as a stored entry.
    AnsiString Default = StoredText(FValue);
    if (!FKeyString.empty()) Default = XorEncode(FKeyString, Default);
    // A missing entry returns the encoded default. XorDecode then turns it back into
    // StoredText(FValue), so the value survives unchanged, apart from now being text.
    AnsiString Text = Source->ReadString(FName, Default);
    if (!FKeyString.empty()) Text = XorDecode(FKeyString, Text);
    // The restored value is always a string variant. OnRestore is the place to turn it back into a
    // number or other type.
    Variant Restored(Text);
    if (OnRestore) OnRestore(this, Restored);
    FValue = Restored;
}

// ---- TStoredValues --------------------------------------------------------------------

TStoredValues::TStoredValues(TPersistent* AOwner)
    : TOwnedCollection(AOwner, CollectionItemClass<TStoredValue>()) {}

TStoredValue* TStoredValues::Items(int Index) const {
    return static_cast<TStoredValue*>(TCollection::Items(Index));
}

TStoredValue* TStoredValues::Add() {
    return static_cast<TStoredValue*>(TCollection::Add());
}

int TStoredValues::IndexOf(const AnsiString& Name) const {
    // Linear and case-insensitive; the first match wins when names repeat.
    for (int I = 0; I < Count(); ++I)
        if (AnsiSameText(Items(I)->Name(), Name)) return I;
    // -1 means no item has that name.
    return -1;
}

TStoredValue* TStoredValues::GetValue(const AnsiString& Name) const {
    const int Index = IndexOf(Name);
    // An unknown name yields nullptr rather than throwing.
    return Index < 0 ? nullptr : Items(Index);
}

void TStoredValues::SetValue(const AnsiString& Name, TStoredValue* Item) {
    // Only an existing item is overwritten. An unknown name adds nothing, unlike SetStoredValue.
    if (TStoredValue* Target = GetValue(Name)) Target->Assign(Item);
}

Variant TStoredValues::GetStoredValue(const AnsiString& Name) const {
    const TStoredValue* Item = GetValue(Name);
    // A missing name reads as Null.
    return Item ? Item->Value() : Null();
}

void TStoredValues::SetStoredValue(const AnsiString& Name, const Variant& Value) {
    TStoredValue* Item = GetValue(Name);
    if (!Item) {
        // A missing name is added as a new item, so writing a value never fails for lack of an
        // entry.
        Item = Add();
        Item->SetName(Name);
    }
    Item->SetValue(Value);
}

void TStoredValues::SaveValues() {
    // A value the storage refuses (a name an INI file cannot hold) keeps
    // none of the others from being saved; the first refusal is reported
    // once all have been tried.
    std::exception_ptr First;
    for (int I = 0; I < Count(); ++I) {
        try {
            Items(I)->Save();
        } catch (...) {
            if (!First) First = std::current_exception();
        }
    }
    // The first captured exception is rethrown only after every item has had its turn.
    if (First) std::rethrow_exception(First);
}

void TStoredValues::RestoreValues() {
    // Restoring has no such guard: an item whose Restore throws stops the ones after it.
    for (int I = 0; I < Count(); ++I)
        Items(I)->Restore();
}

// ---- TFormStorage ---------------------------------------------------------------------

TFormStorage::TFormStorage(TComponent* AOwner)
    : TFormPlacement(AOwner), FStoredProps(std::make_unique<TStringList>()),
      FStoredValues(std::make_unique<TStoredValues>(this)) {
    // The collection needs this back pointer so that TStoredValue::Storage can find the form
    // storage.
    FStoredValues->SetStorage(this);
}

TFormStorage::~TFormStorage() {
    // Both members are released here, before the base destructor runs. Notification checks
    // FStoredProps for null, so calls made during base destruction find no list to walk.
    FStoredValues.reset();
    FStoredProps.reset();
}

void TFormStorage::SetStoredProps(TStrings* Value) {
    // After the copy, each listed object that is a component is asked to notify this one when it
    // is freed. Notification then drops its entries.
    FStoredProps->Assign(Value);
    for (int I = 0; I < FStoredProps->Count(); ++I)
        if (auto* Component = dynamic_cast<TComponent*>(FStoredProps->Objects(I)))
            Component->FreeNotification(this);
}

Variant TFormStorage::GetStoredValue(const AnsiString& Name) const {
    return FStoredValues->GetStoredValue(Name);
}

void TFormStorage::SetStoredValue(const AnsiString& Name, const Variant& Value) {
    FStoredValues->SetStoredValue(Name, Value);
}

void TFormStorage::SavePlacement() {
    // Order matters: placement first, then properties, then values.
    TFormPlacement::SavePlacement();
    SaveProperties();
    FStoredValues->SaveValues();
}

void TFormStorage::RestorePlacement() {
    TFormPlacement::RestorePlacement();
    SetRestored();
    RestoreProperties();
    FStoredValues->RestoreValues();
}

void TFormStorage::Loaded() {
    TFormPlacement::Loaded();
    // After loading, the stored list is brought up to date against the owner with true. WriteState
    // does the same with false, before the base class writes.
    UpdateStoredList(Owner(), FStoredProps.get(), true);
}

void TFormStorage::WriteState(TWriter* Writer) {
    UpdateStoredList(Owner(), FStoredProps.get(), false);
    TFormPlacement::WriteState(Writer);
}

namespace {

// Runs Action with the storage open, opening and closing it around the call
// when it is not open yet.
template <typename Action> void WithStorage(TFormPlacement& Storage, bool ReadOnly, Action&& Do) {
    // Opened is true only when neither a registry nor an INI object exists yet. An already open
    // storage is used as it is and left open.
    const bool Opened = !Storage.RegIniFile() && !Storage.IniFile();
    if (!Opened) {
        Do(Storage.GetIniFile());
        return;
    }
    // ReadOnly is false for the erase in SaveProperties and true for the section read in
    // RestoreProperties.
    Storage.IniNeeded(ReadOnly);
    try {
        Do(Storage.GetIniFile());
    } catch (...) {
        // A failure while freeing is swallowed so that the original exception propagates.
        try {
            Storage.IniFree();
        } catch (...) {
        }
        throw;
    }
    // On success, a storage opened here is always freed here.
    Storage.IniFree();
}

} // namespace

void TFormStorage::SaveProperties() {
    TPropsStorage Storage;
    Storage.SetSection(GetIniSection());
    // Property writes go through DoWriteString, just as the placement's own entries do.
    Storage.OnWriteString = [this](const AnsiString& Section, const AnsiString& Item,
                                   const AnsiString& Value) {
        DoWriteString(Section, Item, Value);
    };
    // The placement's save keeps the storage open; on its own, it is opened
    // for the one erase.
    Storage.OnEraseSection = [this](const AnsiString& Section) {
        WithStorage(*this, false, [&](TObject* Ini) { IniEraseSection(Ini, Section); });
    };
    Storage.StoreObjectsProps(Owner(), FStoredProps.get());
}

void TFormStorage::RestoreProperties() {
    TPropsStorage Storage;
    Storage.SetSection(GetIniSection());
    Storage.OnReadString = [this](const AnsiString& Section, const AnsiString& Item,
                                  const AnsiString& Default) {
        // Reads go through DoReadString with the caller's default.
        return DoReadString(Section, Item, Default);
    };
    Storage.OnReadSection = [this](const AnsiString& Section, TStrings* Names) {
        WithStorage(*this, true, [&](TObject* Ini) { IniReadSection(Ini, Section, Names); });
    };
    // Only std::exception is absorbed. Any other exception still leaves RestoreProperties, and the
    // stored values after it are then not restored.
    try {
        Storage.LoadObjectsProps(Owner(), FStoredProps.get());
    } catch (const std::exception&) {
        // Stored properties that can't be restored keep their values.
    }
}

void TFormStorage::Notification(TComponent* AComponent, TOperation Operation) {
    TFormPlacement::Notification(AComponent, Operation);
    // Only removals count, and none while this component is being destroyed or once the list is
    // gone.
    if (Operation != opRemove || ComponentState().Contains(csDestroying) || !FStoredProps) return;
    // The walk runs backwards so that Delete does not shift entries still to be visited. Every
    // entry for the component is removed, duplicates included.
    for (int I = FStoredProps->Count() - 1; I >= 0; --I)
        if (FStoredProps->Objects(I) == AComponent) FStoredProps->Delete(I);
}

// ---- published properties -------------------------------------------------------------
// A form read from a stream brings its placement settings and its stored
// properties and values with it.

namespace {

const TTypeInfo& PlacementOptionType() {
    // Built once on first use, as a function-local static.
    static const TTypeInfo Info =
        MakeEnumType("TPlacementOption", {"fpState", "fpPosition", "fpActiveControl"});
    return Info;
}
const TTypeInfo& PlacementOptionsType() {
    static const TTypeInfo Info = MakeSetType("TPlacementOptions", PlacementOptionType());
    return Info;
}
const TTypeInfo& PlacementRegRootType() {
    static const TTypeInfo Info =
        MakeEnumType("TPlacementRegRoot", {"prCurrentUser", "prLocalMachine", "prCurrentConfig",
                                           "prClassesRoot", "prUsers", "prDynData"});
    return Info;
}

const TPublished<TWinMinMaxInfo, TPersistent> MinMaxInfoClass("TWinMinMaxInfo", [](auto& C) {
    // Each limit defaults to 0.
    C.Property("MaxPosLeft", &TWinMinMaxInfo::MaxPosLeft, &TWinMinMaxInfo::SetMaxPosLeft)
        .Default(0);
    C.Property("MaxPosTop", &TWinMinMaxInfo::MaxPosTop, &TWinMinMaxInfo::SetMaxPosTop).Default(0);
    C.Property("MaxSizeHeight", &TWinMinMaxInfo::MaxSizeHeight, &TWinMinMaxInfo::SetMaxSizeHeight)
        .Default(0);
    C.Property("MaxSizeWidth", &TWinMinMaxInfo::MaxSizeWidth, &TWinMinMaxInfo::SetMaxSizeWidth)
        .Default(0);
    C.Property("MaxTrackHeight", &TWinMinMaxInfo::MaxTrackHeight,
               &TWinMinMaxInfo::SetMaxTrackHeight)
        .Default(0);
    C.Property("MaxTrackWidth", &TWinMinMaxInfo::MaxTrackWidth, &TWinMinMaxInfo::SetMaxTrackWidth)
        .Default(0);
    C.Property("MinTrackHeight", &TWinMinMaxInfo::MinTrackHeight,
               &TWinMinMaxInfo::SetMinTrackHeight)
        .Default(0);
    C.Property("MinTrackWidth", &TWinMinMaxInfo::MinTrackWidth, &TWinMinMaxInfo::SetMinTrackWidth)
        .Default(0);
});

const TPublished<TFormPlacement, TComponent> FormPlacementClass(
    "TFormPlacement",
    [](auto& C) {
        C.Property("Active", &TFormPlacement::Active, &TFormPlacement::SetActive).Default(true);
        C.Property("IniFileName", &TFormPlacement::IniFileName, &TFormPlacement::SetIniFileName);
        C.Property("IniSection", &TFormPlacement::IniSection, &TFormPlacement::SetIniSection);
        C.Property("MinMaxInfo", &TFormPlacement::MinMaxInfo, &TFormPlacement::SetMinMaxInfo);
        C.Property("Options", &TFormPlacement::Options, &TFormPlacement::SetOptions,
                   PlacementOptionsType())
            .Default(TPlacementOptions{fpState, fpPosition});
        C.Property("PreventResize", &TFormPlacement::PreventResize,
                   &TFormPlacement::SetPreventResize)
            .Default(false);
        C.Property("RegistryRoot", &TFormPlacement::RegistryRoot, &TFormPlacement::SetRegistryRoot,
                   PlacementRegRootType())
            .Default(prCurrentUser);
        C.Property("UseRegistry", &TFormPlacement::UseRegistry, &TFormPlacement::SetUseRegistry)
            .Default(false);
        C.Property("Version", &TFormPlacement::Version, &TFormPlacement::SetVersion).Default(0);
    },
    true);

const TPublished<TStoredValue, TCollectionItem> StoredValueClass("TStoredValue", [](auto& C) {
    C.Property("Name", &TStoredValue::Name, &TStoredValue::SetName);
    C.Property("Value", &TStoredValue::Value, &TStoredValue::SetValue);
    C.Property("KeyString", &TStoredValue::KeyString, &TStoredValue::SetKeyString);
});

// The collection adds no published properties of its own.
const TPublished<TStoredValues, TOwnedCollection> StoredValuesClass("TStoredValues", [](auto&) {});

const TPublished<TFormStorage, TFormPlacement> FormStorageClass(
    "TFormStorage",
    [](auto& C) {
        // Setting StoredProps through its setter also registers the free notifications.
        C.Property("StoredProps", &TFormStorage::StoredProps, &TFormStorage::SetStoredProps);
        C.Property("StoredValues", &TFormStorage::StoredValues, &TFormStorage::SetStoredValues);
    },
    true);

} // namespace

} // namespace formstore
