/*
 * Saves and restores published properties of components as text through a TPropsStorage whose
 * reading, writing, erasing and section listing all go through its On* hooks. A stored list holds
 * "Component.Property" lines: UpdateStoredList binds each line to its component, CreateInfoList
 * builds one property list per component, and ForEachStoredItem walks the lines, setting FObject,
 * FOwner and FPrefix before calling StoreAnyProperty or LoadAnyProperty. Objects held in
 * properties, and collection items, go through ForEachProperty, which hands them to a fresh
 * storage one level deeper that shares the hooks. String lists and collections get their own
 * sections holding a count and "Item<i>" values. ValueText renders a value and ApplyText parses
 * one back.
 */
#include "formstore/PropsStorage.h"

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/gui/Forms.h"
#include "platform/gui/PublishedProps.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StoredFloat.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"

#include <memory>

namespace formstore {

namespace {

// Objects held in objects deeper than this are not followed.
constexpr int MaxDepth = 16;
// A stored line count above this is taken for damage, not for a list.
constexpr int MaxStoredLines = 1000000;

// Significant digits handed to StoredFloatText for each float type; a type not listed falls back
// to 15.
int FloatPrecision(const TTypeInfo* Type) {
    switch (Type->FloatType) {
    case ftSingle:
        return 7;
    case ftDouble:
        return 15;
    case ftExtended:
    case ftComp:
        return 18;
    case ftCurr:
        return 19;
    }
    return 15;
}

// Swaps every From byte for To, which puts '.' in place of the locale's decimal separator.
AnsiString ReplaceChar(AnsiString Text, char From, char To) {
    for (char& C : Text)
        if (C == From) C = To;
    return Text;
}

// Values of these kinds are written even when empty.
bool IsStringKind(TTypeKind Kind) {
    return Kind == tkString || Kind == tkLString || Kind == tkWString;
}

// A class name without its leading "T".
AnsiString ShortClassName(const TComponent* Component) {
    // Only one leading 'T' or 't' is dropped; an empty name stays empty.
    AnsiString Name = Component->ClassName();
    if (!Name.empty() && (Name[0] == 'T' || Name[0] == 't')) Name.erase(0, 1);
    return Name;
}

// The open form of that name, else the data module: the application makes
// its data modules as it makes its forms, so they are the components it
// owns that are no forms.
TComponent* FindOpenRoot(const AnsiString& Name) {
    // Forms are searched before data modules, so a form wins over a module of the same name. Case
    // is ignored.
    if (Screen)
        for (int I = 0; I < Screen->FormCount(); ++I)
            if (AnsiSameText(Screen->Forms(I)->Name(), Name)) return Screen->Forms(I);
    if (Application)
        for (int I = 0; I < Application->ComponentCount(); ++I) {
            TComponent* Module = Application->Components(I);
            if (!dynamic_cast<TCustomForm*>(Module) && AnsiSameText(Module->Name(), Name))
                return Module;
        }
    return nullptr;
}

// The index of a value name "Item<i>" (Suffixed: "Item<i>_" and a name) as
// the storage writes it; -1 for any other name or an index past the bound.
int ItemIndex(const AnsiString& Name, bool Suffixed) {
    // The length of "Item".
    constexpr std::size_t First = 4;
    if (Name.size() <= First || !SameText(Name.substr(0, First), "Item")) return -1;
    std::size_t End = First;
    int Index = 0;
    while (End < Name.size() && Name[End] >= '0' && Name[End] <= '9') {
        // Checked before multiplying, so the index stops at 1000009 at most and never overflows an
        // int.
        if (Index > MaxStoredLines / 10) return -1;
        Index = Index * 10 + (Name[End] - '0');
        ++End;
    }
    // A name with no digits, or with a leading zero before more digits such as "Item01", is
    // rejected; "Item0" is accepted.
    if (End == First || (Name[First] == '0' && End > First + 1)) return -1;
    // "Item12" gives 12 unsuffixed; "Item12_Caption" gives 12 suffixed; "Item12x" gives -1 either
    // way.
    const bool Tail = Suffixed ? End < Name.size() && Name[End] == '_' : End == Name.size();
    return Tail ? Index : -1;
}

// The names of the plain values an item of the collection stores; none when
// its items store nothing to tell them by.
std::vector<AnsiString> PlainItemValues(const TCollection* Collection) {
    // A throwaway item made without a collection supplies the property list, and it is freed on
    // return.
    const std::unique_ptr<TCollectionItem> Sample(Collection->ItemClass().Create(nullptr));
    const TPropInfoList Props(Sample.get());
    std::vector<AnsiString> Names;
    for (int I = 0; I < Props.Count(); ++I)
        if (Props.Items(I)->Kind() != tkClass) Names.push_back(Props.Items(I)->Name);
    return Names;
}

} // namespace

// ---- TPropInfoList --------------------------------------------------------------------

TPropInfoList::TPropInfoList(const TObject* AObject) {
    // Method and unknown properties are left out, so they are never stored or loaded.
    for (const TPropInfo* P : GetPropList(AObject))
        if (P->Kind() != tkMethod && P->Kind() != tkUnknown) FList.push_back(P);
}

bool TPropInfoList::Contains(const TPropInfo* P) const {
    for (const TPropInfo* Q : FList)
        if (Q->PropType == P->PropType && SameText(Q->Name, P->Name)) return true;
    return false;
}

const TPropInfo* TPropInfoList::Find(const AnsiString& AName) const {
    for (const TPropInfo* P : FList)
        if (SameText(P->Name, AName)) return P;
    return nullptr;
}

void TPropInfoList::Delete(int Index) {
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    FList.erase(FList.begin() + Index);
}

void TPropInfoList::Intersect(const TPropInfoList* List) {
    // Keeps only the properties that List also has.
    std::erase_if(FList, [List](const TPropInfo* P) { return !List->Contains(P); });
}

// ---- stored items ---------------------------------------------------------------------

AnsiString CreateStoredItem(const AnsiString& CompName, const AnsiString& PropName) {
    // An empty part gives empty text rather than a lone ".".
    if (CompName.empty() || PropName.empty()) return AnsiString();
    return CompName + "." + PropName;
}

bool ParseStoredItem(const AnsiString& Item, AnsiString& CompName, AnsiString& PropName) {
    // Split at the first dot: "Form1.Font.Size" gives "Form1" and "Font.Size".
    const std::size_t Dot = Item.find('.');
    if (Dot == AnsiString::npos) return false;
    CompName = Trim(Item.substr(0, Dot));
    PropName = Trim(Item.substr(Dot + 1));
    return !CompName.empty() && !PropName.empty();
}

void UpdateStoredList(TComponent* AForm, TStrings* AStoredList, bool FromForm) {
    if (!AStoredList) return;
    // Walked backwards, so deleting a line never shifts a line not yet visited.
    for (int I = AStoredList->Count() - 1; I >= 0; --I) {
        AnsiString CompName, PropName;
        if (!ParseStoredItem(AStoredList->Strings(I), CompName, PropName)) {
            AStoredList->Delete(I);
            continue;
        }
        // With FromForm, names become components: the form matches its own name, and a line naming
        // no component is dropped.
        if (FromForm) {
            TComponent* Component = nullptr;
            if (AForm)
                Component =
                    SameText(AForm->Name(), CompName) ? AForm : AForm->FindComponent(CompName);
            if (Component)
                AStoredList->PutObject(I, Component);
            else
                AStoredList->Delete(I);
        } else if (auto* Component = dynamic_cast<TComponent*>(AStoredList->Objects(I))) {
            AStoredList->Put(I, CreateStoredItem(Component->Name(), PropName));
            AStoredList->PutObject(I, Component);
        } else {
            AStoredList->Delete(I);
        }
    }
}

TStringList* CreateInfoList(TComponent* AComponent, TStrings* StoredList) {
    auto Result = std::make_unique<TStringList>();
    try {
        // The lines are first rebuilt from their objects, so each one carries its component.
        UpdateStoredList(AComponent, StoredList, false);
        Result->SetSorted(true);
        for (int I = 0; I < StoredList->Count(); ++I) {
            auto* Component = dynamic_cast<TComponent*>(StoredList->Objects(I));
            // One sorted entry per component name; a second line for the same component adds none.
            if (!Component || Result->IndexOf(Component->Name()) >= 0) continue;
            auto Info = std::make_unique<TPropInfoList>(Component);
            Result->AddObject(Component->Name(), Info.get());
            // Released only after AddObject returns, so a throw inside AddObject still frees Info.
            Info.release();
        }
    } catch (const std::exception&) {
        // On failure the lists built so far are freed and nullptr is returned. Otherwise the
        // caller owns the result and frees it with FreeInfoLists.
        FreeInfoLists(Result.release());
        return nullptr;
    }
    return Result.release();
}

void FreeInfoLists(TStrings* Info) {
    if (!Info) return;
    for (int I = 0; I < Info->Count(); ++I)
        delete Info->Objects(I);
    delete Info;
}

// ---- TPropsStorage --------------------------------------------------------------------

TPropsStorage::TPropsStorage() {
    PublishGuiClasses();
}

AnsiString TPropsStorage::ReadString(const AnsiString& ASection, const AnsiString& Item,
                                     const AnsiString& Default) {
    // Without a hook a read gives empty text, not Default.
    return OnReadString ? OnReadString(ASection, Item, Default) : AnsiString();
}

void TPropsStorage::WriteString(const AnsiString& ASection, const AnsiString& Item,
                                const AnsiString& Value) {
    if (OnWriteString) OnWriteString(ASection, Item, Value);
}

void TPropsStorage::EraseSection(const AnsiString& ASection) {
    if (OnEraseSection) OnEraseSection(ASection);
}

bool TPropsStorage::ReadSection(const AnsiString& ASection, TStrings* Names) {
    // False without a hook, which makes StoredItemCount fall back to probing single values. Names
    // is cleared before the hook fills it.
    if (!OnReadSection) return false;
    Names->Clear();
    OnReadSection(ASection, Names);
    return true;
}

AnsiString TPropsStorage::GetItemName(const AnsiString& APropName) const {
    // While a stored list is walked, FPrefix already ends with sPropNameDelimiter, so the name is
    // the component name, the delimiter and the property.
    return FPrefix + APropName;
}

TPropsStorage* TPropsStorage::CreateStorage() {
    // The new storage shares the hooks but starts with the rest of its state at the defaults; the
    // caller owns it.
    auto* Result = new TPropsStorage();
    Result->OnReadString = OnReadString;
    Result->OnWriteString = OnWriteString;
    Result->OnEraseSection = OnEraseSection;
    Result->OnReadSection = OnReadSection;
    return Result;
}

void TPropsStorage::StoreObjectsProps(TComponent* AComponent, TStrings* StoredList) {
    ForEachStoredItem(AComponent, StoredList, &TPropsStorage::StoreAnyProperty);
}

void TPropsStorage::LoadObjectsProps(TComponent* AComponent, TStrings* StoredList) {
    ForEachStoredItem(AComponent, StoredList, &TPropsStorage::LoadAnyProperty);
}

void TPropsStorage::ForEachStoredItem(TComponent* AComponent, TStrings* StoredList,
                                      void (TPropsStorage::*Each)(const TPropInfo*)) {
    // Freed by FreeInfoLists on every exit.
    std::unique_ptr<TStringList, void (*)(TStringList*)> Info(
        CreateInfoList(AComponent, StoredList), [](TStringList* L) { FreeInfoLists(L); });
    if (!Info) return;
    // FOwner goes back to nullptr on every exit, exceptions included.
    struct TOwnerScope {
        TComponent*& Owner;
        ~TOwnerScope() { Owner = nullptr; }
    } Scope{FOwner};
    FOwner = AComponent;
    for (int I = 0; I < StoredList->Count(); ++I) {
        AnsiString CompName, PropName;
        if (!ParseStoredItem(StoredList->Strings(I), CompName, PropName)) continue;
        FObject = StoredList->Objects(I);
        FPrefix = CompName;
        const int Index = Info->IndexOf(FPrefix);
        // A line whose component has no property list is skipped. The delimiter is appended only
        // after the lookup, because the list is keyed by the bare name.
        if (Index < 0) continue;
        FPrefix += sPropNameDelimiter;
        (this->*Each)(static_cast<TPropInfoList*>(Info->Objects(Index))->Find(PropName));
    }
}

void TPropsStorage::StoreProperties(TStrings* PropList) {
    // Property names are looked up on the current FObject; a name it lacks gives null, which
    // StoreAnyProperty and LoadAnyProperty ignore.
    const TPropInfoList Props(FObject);
    for (int I = 0; I < PropList->Count(); ++I)
        StoreAnyProperty(Props.Find(PropList->Strings(I)));
}

void TPropsStorage::LoadProperties(TStrings* PropList) {
    const TPropInfoList Props(FObject);
    for (int I = 0; I < PropList->Count(); ++I)
        LoadAnyProperty(Props.Find(PropList->Strings(I)));
}

AnsiString TPropsStorage::ComponentText(const TComponent* Component) const {
    if (!Component) return AnsiString();
    const TComponent* Owner = Component->Owner();
    // A component owned by the object being stored, or by nothing, is written by its bare name.
    // Any other is written "Owner.Name", with an unnamed owner taken by its class name without the
    // T, as in "DataModule1.Table1".
    if (!Owner || Owner == FOwner) return Component->Name();
    const AnsiString OwnerName = Owner->Name().empty() ? ShortClassName(Owner) : Owner->Name();
    return Format("%s.%s", OwnerName, Component->Name());
}

AnsiString TPropsStorage::ValueText(const TPropInfo* P) const {
    switch (P->Kind()) {
    case tkInteger:
    case tkInt64:
        return IntToStr(GetOrdProp(FObject, P));
    case tkChar:
    case tkWChar:
        // Only the low byte of the ordinal is kept.
        return AnsiString(1, static_cast<char>(GetOrdProp(FObject, P)));
    case tkEnumeration:
        return GetEnumName(P->PropType, GetOrdProp(FObject, P));
    case tkFloat: {
        // As many digits as bring the value back: the largest double or
        // single written with 15 or 7 digits reads as a number past it.
        const AnsiString Text =
            StoredFloatText(GetFloatProp(FObject, P), FloatPrecision(P->PropType),
                            P->PropType->FloatType == ftSingle);
        // The separator is always '.', so stored text does not depend on the locale.
        return ReplaceChar(Text, FormatSettings().DecimalSeparator, '.');
    }
    case tkString:
    case tkLString:
    case tkWString:
        return GetStrProp(FObject, P);
    case tkSet:
        return SetToString(P->PropType, GetOrdProp(FObject, P), true);
    case tkVariant:
        return VarToStr(GetVariantProp(FObject, P));
    case tkClass:
        // Only components have a text form; other held objects are stored through their own
        // sections.
        if (P->PropType->IsComponent)
            return ComponentText(static_cast<TComponent*>(GetObjectProp(FObject, P)));
        return AnsiString();
    default:
        return AnsiString();
    }
}

void TPropsStorage::ApplyText(const TPropInfo* P, const AnsiString& Text) {
    switch (P->Kind()) {
    case tkInteger:
        SetOrdProp(FObject, P, StrToIntDef(Text, 0));
        return;
    case tkInt64:
        SetOrdProp(FObject, P, StrToInt64Def(Text, 0));
        return;
    case tkChar:
    case tkWChar:
        // The first byte of the text; empty text gives 0.
        SetOrdProp(FObject, P, Text.empty() ? 0 : static_cast<unsigned char>(Text[0]));
        return;
    case tkEnumeration: {
        const int Value = GetEnumValue(P->PropType, Text);
        // A name the enumeration lacks gives a negative value and leaves the property unchanged.
        if (Value >= 0) SetOrdProp(FObject, P, Value);
        return;
    }
    case tkFloat: {
        // Raises on a malformed number, which leaves the property as it was.
        double Value = 0;
        if (!TryStoredFloatText(Text, Value))
            throw EConvertError("'" + Text + "' is not a valid floating point value");
        SetFloatProp(FObject, P, Value);
        return;
    }
    case tkString:
    case tkLString:
    case tkWString:
        SetStrProp(FObject, P, Text);
        return;
    case tkSet:
        SetOrdProp(FObject, P, StringToSet(P->PropType, Text, true));
        return;
    case tkVariant:
        SetVariantProp(FObject, P, Variant(Text));
        return;
    default:
        return;
    }
}

void TPropsStorage::ApplyComponentText(const TPropInfo* P, const AnsiString& Text) {
    // Only a property already holding an object is reassigned, so one that is null stays null.
    // Empty text changes nothing.
    if (!GetObjectProp(FObject, P) || Text.empty()) return;
    if (SameText(Text, "(null)")) {
        SetObjectProp(FObject, P, nullptr);
        return;
    }
    TComponent* Found = nullptr;
    const std::size_t Dot = Text.find('.');
    if (Dot != AnsiString::npos) {
        // Text with a dot names an open form or data module and a component in it. A name that
        // cannot be resolved leaves Found null, which clears the reference.
        if (TComponent* Root = FindOpenRoot(Text.substr(0, Dot)))
            Found = Root->FindComponent(Text.substr(Dot + 1));
    } else if (FOwner) {
        Found = FOwner->FindComponent(Text);
    }
    SetObjectProp(FObject, P, Found);
}

void TPropsStorage::StoreStrings(TStrings* Strings, const AnsiString& ASection) {
    // Erased first, so lines of a longer earlier list don't linger. An empty list leaves only the
    // erased section.
    EraseSection(ASection);
    if (Strings->Count() <= 0) return;
    WriteString(ASection, "Count", IntToStr(Strings->Count()));
    for (int I = 0; I < Strings->Count(); ++I)
        WriteString(ASection, Format("Item%d", I), Strings->Strings(I));
}

// How many leading items are really there. With a section listing, it is the highest valid Item
// index below Count plus 1. Without one, indices are probed: for Count 5 with items 0 to 2 stored,
// index 4 is missing, the walk stops at index 3, and the result is 3.
int TPropsStorage::StoredItemCount(const AnsiString& ASection, int Count, bool Suffixed,
                                   const std::function<bool(int)>& Stored) {
    TStringList Names;
    if (ReadSection(ASection, &Names)) {
        int Last = -1;
        for (int I = 0; I < Names.Count(); ++I) {
            const int Index = ItemIndex(Trim(Names[I]), Suffixed);
            // ItemIndex gives -1 for any other name, which never beats the starting Last.
            if (Index < Count && Index > Last) Last = Index;
        }
        return Last + 1;
    }
    if (Stored(Count - 1)) return Count;
    int Found = 0;
    while (Found < Count - 1 && Stored(Found))
        ++Found;
    return Found;
}

void TPropsStorage::LoadStrings(TStrings* Strings, const AnsiString& ASection) {
    // Unreadable text counts as 0.
    const int Count = StrToIntDef(Trim(ReadString(ASection, "Count", "0")), 0);
    if (Count <= 0 || Count > MaxStoredLines) return;
    // A count past the stored lines (damaged, or the last lines lost) reads
    // up to the last line there is: a count of a million over three lines
    // gives three lines, not a million empty ones to show and save again.
    // No line of a list holds a line break, so this default cannot be a
    // stored line.
    const AnsiString Missing("\r\n", 2);
    const int Stored = StoredItemCount(ASection, Count, false, [&](int I) {
        return ReadString(ASection, Format("Item%d", I), Missing) != Missing;
    });
    // Nothing stored leaves Strings as it was.
    if (Stored == 0) return;
    TStringList Lines;
    for (int I = 0; I < Stored; ++I)
        Lines.Add(ReadString(ASection, Format("Item%d", I), AnsiString()));
    // The whole list is replaced in one assignment.
    Strings->Assign(static_cast<const TStrings*>(&Lines));
}

void TPropsStorage::ForEachProperty(TObject* Object, const AnsiString& APrefix,
                                    const AnsiString& ASection,
                                    void (TPropsStorage::*Each)(const TPropInfo*)) {
    // Objects nested deeper than MaxDepth are skipped without error.
    if (FDepth >= MaxDepth) return;
    std::unique_ptr<TPropsStorage> Nested(CreateStorage());
    Nested->FObject = Object;
    Nested->FOwner = FOwner;
    Nested->FPrefix = APrefix;
    Nested->FSection = ASection;
    // The nested storage is one level deeper, so the depth limit holds through recursion; it is
    // freed when the loop ends.
    Nested->FDepth = FDepth + 1;
    const TPropInfoList Props(Object);
    for (int I = 0; I < Props.Count(); ++I)
        (Nested.get()->*Each)(Props.Items(I));
}

void TPropsStorage::StoreAnyProperty(const TPropInfo* PropInfo) {
    if (!PropInfo || !FObject) return;
    const TTypeKind Kind = PropInfo->Kind();
    AnsiString Text;
    if (Kind == tkClass) {
        TObject* Held = GetObjectProp(FObject, PropInfo);
        if (!Held) return;
        if (PropInfo->PropType->IsComponent) {
            Text = ComponentText(static_cast<TComponent*>(Held));
        } else {
            // The sub-section is the current section, a dot and the item name.
            const AnsiString ItemName = GetItemName(PropInfo->Name);
            const AnsiString SubSection = Format("%s.%s", FSection, ItemName);
            if (auto* Strings = dynamic_cast<TStrings*>(Held)) {
                StoreStrings(Strings, SubSection);
            } else if (auto* Collection = dynamic_cast<TCollection*>(Held)) {
                EraseSection(SubSection);
                // The item count goes into the parent section as "ItemName.Count". The items go
                // into the sub-section, each with the prefix "Item<i>" and the delimiter.
                WriteString(FSection, Format("%s.%s", ItemName, "Count"),
                            IntToStr(Collection->Count()));
                for (int I = 0; I < Collection->Count(); ++I)
                    ForEachProperty(Collection->Items(I), Format("Item%d", I) + sPropNameDelimiter,
                                    SubSection, &TPropsStorage::StoreAnyProperty);
            }
            // The held object's own published properties follow in the same section, with ItemName
            // as their prefix; this happens for string lists and collections too.
            ForEachProperty(Held, ItemName, FSection, &TPropsStorage::StoreAnyProperty);
            return;
        }
    } else {
        Text = ValueText(PropInfo);
    }
    // An empty value of any other kind is not written; strings and wide chars are written even
    // when empty.
    if (Text.empty() && !IsStringKind(Kind) && Kind != tkWChar) return;
    WriteString(FSection, GetItemName(PropInfo->Name), Trim(Text));
}

void TPropsStorage::LoadAnyProperty(const TPropInfo* PropInfo) {
    if (!PropInfo || !FObject) return;
    // A std::exception raised while reading a property is swallowed.
    try {
        const TTypeKind Kind = PropInfo->Kind();
        if (Kind == tkClass) {
            TObject* Held = GetObjectProp(FObject, PropInfo);
            if (!Held) return;
            const AnsiString ItemName = GetItemName(PropInfo->Name);
            if (PropInfo->PropType->IsComponent) {
                // With the current text as default, a missing value resolves the current reference
                // again.
                const AnsiString Default = ValueText(PropInfo);
                ApplyComponentText(PropInfo, Trim(ReadString(FSection, ItemName, Default)));
                return;
            }
            const AnsiString SubSection = Format("%s.%s", FSection, ItemName);
            if (auto* Strings = dynamic_cast<TStrings*>(Held)) {
                LoadStrings(Strings, SubSection);
            } else if (auto* Collection = dynamic_cast<TCollection*>(Held)) {
                // The current item count is the default, for a missing value and for unreadable
                // text alike.
                int Count =
                    StrToIntDef(Trim(ReadString(FSection, Format("%s.%s", ItemName, "Count"),
                                                IntToStr(Collection->Count()))),
                                Collection->Count());
                if (Count < 0 || Count > MaxStoredLines) return;
                // A count past the stored items reads up to the last item
                // there is, as a line count does; with no item there, or
                // items that store nothing to tell them by, the count stays.
                const std::vector<AnsiString> Plain = PlainItemValues(Collection);
                // The stored items are recounted only when the count differs from the collection's
                // own. For a count of 10 where only items 0 to 3 hold a value, Count becomes 4.
                if (Count > 0 && Count != Collection->Count() && !Plain.empty()) {
                    const AnsiString Missing("\r\n", 2);
                    const int Stored = StoredItemCount(SubSection, Count, true, [&](int I) {
                        for (const AnsiString& Name : Plain)
                            if (ReadString(SubSection,
                                           Format("Item%d", I) + sPropNameDelimiter + Name,
                                           Missing) != Missing)
                                return true;
                        return false;
                    });
                    Count = Stored > 0 ? Stored : Collection->Count();
                }
                // Changes are batched, and EndUpdate runs on every exit.
                Collection->BeginUpdate();
                struct TUpdateScope {
                    TCollection* C;
                    ~TUpdateScope() { C->EndUpdate(); }
                } Update{Collection};
                // The items are rebuilt only when the count differs; otherwise the existing items
                // are reloaded in place.
                if (Count != Collection->Count()) {
                    Collection->Clear();
                    for (int I = 0; I < Count; ++I)
                        Collection->Add();
                }
                for (int I = 0; I < Collection->Count(); ++I)
                    ForEachProperty(Collection->Items(I), Format("Item%d", I) + sPropNameDelimiter,
                                    SubSection, &TPropsStorage::LoadAnyProperty);
            }
            ForEachProperty(Held, ItemName, FSection, &TPropsStorage::LoadAnyProperty);
            return;
        }
        // Every stored value is read, also into a property whose current
        // text is empty (a new item's variant): that text is the default.
        const AnsiString Default = ValueText(PropInfo);
        // With the current text as default, a value missing from storage sets the property to what
        // it already holds.
        ApplyText(PropInfo, Trim(ReadString(FSection, GetItemName(PropInfo->Name), Default)));
    } catch (const std::exception&) {
        // A value that doesn't fit its property leaves it as it was.
    }
}

} // namespace formstore
