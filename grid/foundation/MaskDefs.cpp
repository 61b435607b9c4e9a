/*
 * Defines named input masks, kept in a collection owned by a TgxMaskDefs component, and the links
 * through which other objects follow that component. Each mask holds a text mask and a text case,
 * and takes its picture back from the text mask. It reports changes through FOnChange once no
 * update is pending. The collection's Update passes an item's change to TgxMaskDefs::Changed,
 * which installs the parse-error handler on the mask and then tells every registered link. Parse
 * errors are kept from raising while the component reads. The end of the file registers published
 * properties with their defaults.
 */
#include "grid/foundation/MaskDefs.h"
#include "platform/classes/ApplicationException.h"

#include "platform/classes/Publish.h"
#include "platform/gui/Dialogs.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <exception>

namespace grid {

namespace {

bool IsStringVariant(const Variant& V) {
    const TVarType Type = V.Type() & varTypeMask;
    return Type == varString || Type == varOleStr;
}

} // namespace

// TgxMask

TgxMask::TgxMask(TCollection* Collection)
    : TgxMaskItem(Collection), FTextMask(std::make_unique<TgxTextMask>(this)),
      FTextCase(std::make_unique<TgxTextCase>(this)) {
    // Only a mask created in a collection owned by a TgxMaskDefs gets a parse-error handler here.
    // The handler forwards to that component's DoParseError.
    if (TgxMaskDefs* Defs = ParentComponent())
        FOnParseError = [Defs](TObject* Sender, const AnsiString& Message, bool& Raise) {
            Defs->DoParseError(Sender, Message, Raise);
        };
}

TgxMask::~TgxMask() = default;

TgxMaskDefs* TgxMask::ParentComponent() const {
    auto* Masks = dynamic_cast<TgxMaskCollection*>(Collection());
    return Masks ? Masks->MaskDefs() : nullptr;
}

// The count never drops below zero. Changed runs on every call but reports only once the outermost
// update has ended.
void TgxMask::EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
    Changed();
}

void TgxMask::Changed() {
    if (FUpdateCount == 0) DoChange();
}

void TgxMask::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TgxMask::SetAutoFill(TgxMaskChecks Value) {
    if (Value == FAutoFill) return;
    FAutoFill = Value;
    Changed();
}

void TgxMask::SetEvaluate(TgxMaskChecks Value) {
    if (Value == FEvaluate) return;
    FEvaluate = Value;
    Changed();
}

void TgxMask::CheckName(const AnsiString& Value) const {
    auto* Masks = dynamic_cast<TgxMaskCollection*>(Collection());
    if (!Masks) return;
    for (int I = 0; I < Masks->Count(); ++I) {
        const TgxMask* Other = Masks->Items(I);
        // Names are compared without regard to case, and InvalidOp always raises. A clash with any
        // other mask therefore stops the rename before FName changes.
        if (Other != this && AnsiSameText(Other->FName, Value))
            const_cast<TgxMask*>(this)->InvalidOp("Mask '" + Value +
                                                  "' already exists. Mask names must be unique");
    }
}

void TgxMask::SetName(const AnsiString& Value) {
    if (Value == FName) return;
    CheckName(Value);
    FName = Value;
    Changed();
}

void TgxMask::SetPicture(const AnsiString& Value) {
    // FPicture is read back from the text mask, not copied from Value, both on success and on each
    // error path.
    try {
        FTextMask->SetPicture(Value);
    } catch (const EgxMaskError&) {
        // The picture is kept (and accepts every text) whether or not the
        // error goes on.
        FPicture = FTextMask->Picture();
        Changed();
        // CheckRaise is false only while the owning component reads at design time, so only then
        // is the parse error swallowed.
        if (CheckRaise()) throw;
        return;
    } catch (...) {
        // A parse-error handler that fails: its error goes on, and the
        // picture that the text mask now holds is the mask's as well.
        FPicture = FTextMask->Picture();
        Changed();
        throw;
    }
    FPicture = FTextMask->Picture();
    Changed();
}

void TgxMask::SetTextCase(TgxTextCase* Value) {
    // The update pair holds back change reports during the copy. The catch ends the update before
    // rethrowing, so the count is not left raised.
    BeginUpdate();
    try {
        FTextCase->Assign(Value);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TgxMask::Assign(TPersistent* Source) {
    auto* Other = dynamic_cast<TgxMask*>(Source);
    if (!Other) {
        TgxMaskItem::Assign(Source);
        return;
    }
    // All five setters run inside one update, so their Changed calls yield a single report at
    // EndUpdate. A duplicate name raises at SetName, after AutoFill and Evaluate are already
    // copied.
    BeginUpdate();
    try {
        SetAutoFill(Other->FAutoFill);
        SetEvaluate(Other->FEvaluate);
        SetName(Other->FName);
        SetTextCase(Other->FTextCase.get());
        SetPicture(Other->FPicture);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

bool TgxMask::ValidText(const AnsiString& Text, bool FullCompare) {
    // An optional case rule alone does not make text validation run, though it does in ValidInput
    // below. With no picture and no such rule, every text passes.
    if (!FPicture.empty() || (FTextCase->CaseType() != cstNone && !FTextCase->Optional()))
        return FTextMask->ValidText(Text, FullCompare);
    return true;
}

bool TgxMask::ValidInput(const AnsiString& Text, AnsiString& Input, int Caret, bool FullCompare,
                         bool InsertLiterals) {
    if (!FPicture.empty() || FTextCase->CaseType() != cstNone)
        return FTextMask->ValidInput(Text, Input, Caret, FullCompare, InsertLiterals);
    return true;
}

void TgxMask::InvalidOp(const AnsiString& Message) {
    // Never returns; the message is prefixed with the owning component's name when there is one.
    if (TgxMaskDefs* Defs = ParentComponent()) throw EgxMaskError(Defs->Name() + ": " + Message);
    throw EgxMaskError(Message);
}

void TgxMask::DoParseError(const AnsiString& Message, bool& Raise) {
    Raise = true;
    if (FOnParseError) FOnParseError(this, Message, Raise);
}

bool TgxMask::CheckRaise() const {
    TgxMaskDefs* Defs = ParentComponent();
    if (!Defs) return true;
    return !(Defs->IsReading() && Defs->ComponentState().Contains(csDesigning));
}

// TgxMaskCollection

TgxMaskCollection::TgxMaskCollection(TgxMaskDefs* AOwner)
    : TCollection(CollectionItemClass<TgxMask>()), FOwner(AOwner) {}

TPersistent* TgxMaskCollection::GetOwner() const {
    return FOwner;
}

TgxMask* TgxMaskCollection::Add() {
    return static_cast<TgxMask*>(TCollection::Add());
}

TgxMask* TgxMaskCollection::Items(int Index) const {
    return static_cast<TgxMask*>(TCollection::Items(Index));
}

int TgxMaskCollection::NameIndex(const AnsiString& Name) const {
    // The comparison ignores case, and the first match wins. The result is -1 when no mask has the
    // name.
    for (int I = 0; I < Count(); ++I)
        if (AnsiSameText(Items(I)->GetName(), Name)) return I;
    return -1;
}

TgxMask* TgxMaskCollection::GetMask(const Variant& Key) const {
    // A string key looks up by name and gives null when missing. Any other key is taken as an
    // integer index.
    if (IsStringVariant(Key)) {
        const int Index = NameIndex(Key.AsString());
        return Index >= 0 ? Items(Index) : nullptr;
    }
    return Items(Key.AsInteger());
}

void TgxMaskCollection::SetMask(const Variant& Key, TgxMask* Mask) {
    // Copies into an existing mask only; a key that finds nothing adds no mask.
    if (TgxMask* Found = GetMask(Key)) Found->Assign(Mask);
}

AnsiString TgxMaskCollection::FindUniqueName(const TCollectionItem* Item) const {
    int Number = Item->Index();
    // Counts up from the item's index until a name is free: at index 2, with Mask2 and Mask3
    // taken, the result is Mask4.
    while (NameIndex("Mask" + std::to_string(Number)) >= 0)
        ++Number;
    return "Mask" + std::to_string(Number);
}

void TgxMaskCollection::SetItemName(TCollectionItem* Item) {
    // While the owner reads, names are left as they are read.
    if (FOwner && FOwner->IsReading()) return;
    auto* Mask = static_cast<TgxMask*>(Item);
    AnsiString Name = "Mask" + std::to_string(Item->Index());
    const int Taken = NameIndex(Name);
    // The index-based name stays when it is free or already this mask's; otherwise the item's ID
    // is tried.
    if (Taken >= 0 && Items(Taken) != Mask) Name = "Mask" + std::to_string(Item->ID());
    // The item is in the collection already: raising here would leave it
    // there without a name, so a name still taken gives way to a free one.
    const int StillTaken = NameIndex(Name);
    if (StillTaken >= 0 && Items(StillTaken) != Mask) Name = FindUniqueName(Item);
    Mask->SetName(Name);
}

void TgxMaskCollection::Update(TCollectionItem* Item) {
    // Every item change reaches the component's Changed, which refreshes the handler and notifies
    // links.
    if (FOwner) FOwner->Changed(static_cast<TgxMask*>(Item));
}

// TgxMaskDefs

TgxMaskDefs::TgxMaskDefs(TComponent* AOwner)
    : TgxMaskDefsComponent(AOwner), FMasks(std::make_unique<TgxMaskCollection>(this)) {
    FMasks->SetPropName("Masks");
}

TgxMaskDefs::~TgxMaskDefs() {
    // Destroying comes before any link is told. The masks are freed only after every link has been
    // let go.
    Destroying();
    try {
        RemoveLinks();
    } catch (...) {
        // Nobody called for the end to hear of it: the application's
        // exception display shows what a link raised, and the rest goes.
        ApplicationHandleException(this, std::current_exception());
    }
    FMasks.reset();
}

void TgxMaskDefs::AddLink(TgxMaskLink* Link) {
    // No duplicate check is made here; SetMaskDefs returns early when the link already has this
    // component.
    FLinks.push_back(Link);
    Link->FMaskDefs = this;
}

void TgxMaskDefs::RemoveLink(TgxMaskLink* Link) {
    // The back-pointer is cleared even when the link is not in the list.
    Link->FMaskDefs = nullptr;
    const auto At = std::find(FLinks.begin(), FLinks.end(), Link);
    if (At != FLinks.end()) FLinks.erase(At);
}

bool TgxMaskDefs::IsLinked(TgxMaskLink* Link) const {
    return std::find(FLinks.begin(), FLinks.end(), Link) != FLinks.end();
}

void TgxMaskDefs::RemoveLinks() {
    // A link told of the end may let go of others: take them one by one
    // from the end of the list as it stands. Every link is told and let go
    // also when one raises; the first error follows once all are.
    std::exception_ptr Error;
    while (!FLinks.empty()) {
        TgxMaskLink* Link = FLinks.back();
        // RemoveLink runs before MaskDefsDeleted, so the link is already detached when it is told.
        // Each pass takes whichever link is last at that moment.
        RemoveLink(Link);
        try {
            Link->MaskDefsDeleted();
        } catch (...) {
            if (!Error) Error = std::current_exception();
        }
    }
    if (Error) std::rethrow_exception(Error);
}

TgxMaskItem* TgxMaskDefs::GetMask(const Variant& Key) const {
    return FMasks->GetMask(Key);
}

void TgxMaskDefs::SetMask(const Variant& Key, TgxMaskItem* Mask) {
    if (auto* Source = dynamic_cast<TgxMask*>(Mask)) FMasks->SetMask(Key, Source);
}

void TgxMaskDefs::Changed(TgxMask* Mask) {
    // The changed mask gets its handler before any link hears of the change.
    CheckErrorEvent(Mask);
    // A notified link may remove itself or another one: walk a copy and skip
    // whatever has left the list meanwhile.
    // One that raises keeps none of the others from hearing it: the first
    // error follows once all are told.
    const std::vector<TgxMaskLink*> Snapshot = FLinks;
    std::exception_ptr Error;
    for (TgxMaskLink* Link : Snapshot) {
        if (!IsLinked(Link)) continue;
        try {
            Link->MaskChanged(Mask);
        } catch (...) {
            if (!Error) Error = std::current_exception();
        }
    }
    if (Error) std::rethrow_exception(Error);
}

void TgxMaskDefs::CheckErrorEvent(TgxMask* Mask) {
    // The handler captures this component. With a null Mask, every mask in the collection gets it.
    auto Handler = [this](TObject* Sender, const AnsiString& Message, bool& Raise) {
        DoParseError(Sender, Message, Raise);
    };
    if (Mask) {
        Mask->SetOnParseError(Handler);
        return;
    }
    for (int I = 0; I < FMasks->Count(); ++I)
        FMasks->Items(I)->SetOnParseError(Handler);
}

void TgxMaskDefs::DoParseError(TObject* /*Sender*/, const AnsiString& Message, bool& Raise) {
    Raise = true;
    // While reading, errors never raise, and outside design time the message appears in an
    // information dialog. At any other time the error raises.
    if (IsReading()) {
        Raise = false;
        if (!ComponentState().Contains(csDesigning)) MessageDlg(Message, mtInformation, {mbOK}, 0);
    }
}

bool TgxMaskDefs::IsReading() const {
    return ComponentState().Contains(csReading);
}

// TgxMaskLink

TgxMaskLink::~TgxMaskLink() {
    SetMaskDefs(nullptr);
}

void TgxMaskLink::SetMaskDefs(TgxMaskDefsComponent* Value) {
    // Detaching from the old component clears FMaskDefs; AddLink then sets it to Value.
    if (Value == FMaskDefs) return;
    if (FMaskDefs) FMaskDefs->RemoveLink(this);
    FMaskDefs = nullptr;
    if (Value) Value->AddLink(this);
}

TgxMaskItem* TgxMaskLink::GetMask(const AnsiString& Name) const {
    // An empty name, or a link without a component, finds no mask. Otherwise the name is looked up
    // as a string key.
    if (Name.empty() || !FMaskDefs) return nullptr;
    return FMaskDefs->GetMask(Variant(Name));
}

// Does nothing here; TgxMaskDefs calls this and MaskDefsDeleted on each link.
void TgxMaskLink::MaskChanged(TgxMaskItem*) {}

void TgxMaskLink::MaskDefsDeleted() {}

// TgoMaskEntry

AnsiString TgoMaskEntry::GetDisplayName() const {
    // The name, five spaces, then the picture in parentheses.
    return Name + "     (" + Picture + ")";
}

AnsiString TgoMaskEntry::GetStorageText() const {
    // The name, a tilde, the picture and a carriage return, which SetStorageText takes apart.
    return Name + "~" + Picture + "\r";
}

void TgoMaskEntry::SetStorageText(const AnsiString& Text) {
    // Splits at the first tilde and drops a trailing carriage return: "Phone~(999)\r" gives Name
    // "Phone" and Picture "(999)". Text without a tilde sets only Name.
    const std::size_t Tilde = Text.find('~');
    if (Tilde == AnsiString::npos) {
        Name = Text;
        return;
    }
    Name = Text.substr(0, Tilde);
    Picture = Text.substr(Tilde + 1);
    if (!Picture.empty() && Picture.back() == '\r') Picture.pop_back();
}

namespace {

const TTypeInfo& MaskCheckType() {
    // Built once on first call and shared by the registrations below.
    static const TTypeInfo Info = MakeEnumType("TgxMaskCheck", {"mcOnEdit", "mcOnExit"});
    return Info;
}

const TTypeInfo& MaskChecksType() {
    static const TTypeInfo Info = MakeSetType("TgxMaskChecks", MaskCheckType());
    return Info;
}

const TTypeInfo& CaseTypeType() {
    static const TTypeInfo Info =
        MakeEnumType("TgxCaseType", {"cstNone", "cstUpper", "cstLower", "cstSentence", "cstTitle"});
    return Info;
}

const TPublished<TgxTextCase, TPersistent> TextCaseClass("TgxTextCase", [](auto& C) {
    C.Property("CaseType", &TgxTextCase::CaseType, &TgxTextCase::SetCaseType, CaseTypeType())
        .Default(cstNone);
    C.Property("Optional", &TgxTextCase::Optional, &TgxTextCase::SetOptional).Default(false);
});

// Both checks on, the default for AutoFill and Evaluate.
const TgxMaskChecks BothChecks{mcOnEdit, mcOnExit};

const TPublished<TgxMaskItem, TCollectionItem> MaskItemClass("TgxMaskItem", [](auto& C) {
    C.Property("AutoFill", &TgxMaskItem::GetAutoFill, &TgxMaskItem::SetAutoFill, MaskChecksType())
        .Default(BothChecks);
    C.Property("Evaluate", &TgxMaskItem::GetEvaluate, &TgxMaskItem::SetEvaluate, MaskChecksType())
        .Default(BothChecks);
    C.Property("Name", &TgxMaskItem::GetName, &TgxMaskItem::SetName);
    C.Property("Picture", &TgxMaskItem::GetPicture, &TgxMaskItem::SetPicture);
    C.Property("TextCase", &TgxMaskItem::GetTextCase, &TgxMaskItem::SetTextCase);
});

const TPublished<TgxMask, TgxMaskItem> MaskClass("TgxMask", [](auto&) {});

const TPublished<TgxMaskDefs, TComponent> MaskDefsClass(
    "TgxMaskDefs",
    [](auto& C) { C.Property("Masks", &TgxMaskDefs::Masks, &TgxMaskDefs::SetMasks); }, true);

} // namespace

} // namespace grid
