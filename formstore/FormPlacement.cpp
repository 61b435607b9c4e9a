/*
 * Keeps a form's window placement in an INI file or a registry key and gives it back when the form
 * is shown again. Loaded hands the form's OnShow, OnCloseQuery and OnDestroy to this component.
 * Each handler restores or saves the placement and still calls the form's own handler. Every read
 * or write opens the storage through TIniScope unless it is open already, so one restore or save
 * runs against a single open storage and writes everything at its end. Linked TIniLink objects are
 * told inside that open scope. A window hook answers WM_GETMINMAXINFO and WM_NCHITTEST whenever
 * sizes are set in MinMaxInfo or PreventResize is on.
 */
#include "formstore/FormPlacement.h"

#include "formstore/AppStorage.h"
#include "formstore/PersistUtils.h"
#include "formstore/PlacementFormat.h"
#include "formstore/StorageDispatch.h"
#include "formstore/WindowHook.h"

#include "platform/registry/IniFiles.h"
#include "platform/registry/RegIniFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/rtl/StringList.h"

#include <algorithm>
#include <exception>

namespace formstore {

namespace {

// Closes the storage at the end of an operation that opened it, also when
// the operation fails. Closing writes what the operation gathered: Close
// reports a failure to write; when the operation itself failed, what it
// wrote before is still written and its own error is the one that counts.
class TIniScope {
public:
    // Opens only when neither storage object is open, so a scope nested inside an open one does
    // nothing and the outer scope decides when the values are written.
    TIniScope(TFormPlacement& Placement, bool ReadOnly)
        : FPlacement(Placement), FOpened(!Placement.RegIniFile() && !Placement.IniFile()) {
        if (FOpened) FPlacement.IniNeeded(ReadOnly);
    }
    ~TIniScope() {
        if (!FOpened) return;
        // The destructor runs on an error path or after a read, so a failure to write is swallowed
        // here; Close is the path that reports it.
        try {
            FPlacement.IniFree();
        } catch (...) {
        }
    }
    void Close() {
        if (!FOpened) return;
        // Cleared before IniFree so that if IniFree throws, the destructor does not free the
        // storage a second time.
        FOpened = false;
        FPlacement.IniFree();
    }
    TIniScope(const TIniScope&) = delete;
    TIniScope& operator=(const TIniScope&) = delete;

private:
    TFormPlacement& FPlacement;
    bool FOpened;
};

// prCurrentUser, and any value not listed, falls to HKEY_CURRENT_USER.
HKEY RootKeyOf(TPlacementRegRoot Root) {
    switch (Root) {
    case prLocalMachine:
        return HKEY_LOCAL_MACHINE;
    case prCurrentConfig:
        return HKEY_CURRENT_CONFIG;
    case prClassesRoot:
        return HKEY_CLASSES_ROOT;
    case prUsers:
        return HKEY_USERS;
    case prDynData:
        return HKEY_DYN_DATA;
    default:
        return HKEY_CURRENT_USER;
    }
}

// Called only from catch blocks, so the exception in flight goes to the application's handler
// instead of leaving the form's event handler.
void HandleError(TObject* Sender) {
    Application->HandleException(Sender);
}

} // namespace

// ---- TWinMinMaxInfo -----------------------------------------------------------------

void TWinMinMaxInfo::Assign(TPersistent* Source) {
    if (auto* Other = dynamic_cast<TWinMinMaxInfo*>(Source)) {
        FInfo = Other->FInfo;
        // The owner is told once for the whole record, not once for each of the eight values.
        if (FOwner) FOwner->MinMaxInfoModified();
        return;
    }
    TPersistent::Assign(Source);
}

bool TWinMinMaxInfo::DefaultMinMaxInfo() const {
    return MaxPosLeft() == 0 && MaxPosTop() == 0 && MaxSizeHeight() == 0 && MaxSizeWidth() == 0 &&
           MaxTrackHeight() == 0 && MaxTrackWidth() == 0 && MinTrackHeight() == 0 &&
           MinTrackWidth() == 0;
}

void TWinMinMaxInfo::SetValue(int& Field, int Value) {
    // An unchanged value does not reach the owner, so the window is not placed again and the hook
    // is not toggled again.
    if (Field == Value) return;
    Field = Value;
    if (FOwner) FOwner->MinMaxInfoModified();
}

// ---- TIniLink -------------------------------------------------------------------------

TIniLink::~TIniLink() {
    OnSave = nullptr;
    OnLoad = nullptr;
    SetStorage(nullptr);
}

// FStorage is not set here: AddLink sets it and RemoveLink clears it, so the placement's list and
// the back pointer always change together.
void TIniLink::SetStorage(TFormPlacement* Value) {
    if (FStorage == Value) return;
    if (FStorage) FStorage->RemoveLink(this);
    if (Value) Value->AddLink(this);
}

TObject* TIniLink::GetIniObject() const {
    return FStorage ? FStorage->GetIniFile() : nullptr;
}

AnsiString TIniLink::GetRootSection() const {
    if (!FStorage || FStorage->IniSection().empty()) return {};
    return FStorage->IniSection() + "\\";
}

void TIniLink::SaveToIni() {
    if (OnSave) OnSave(this);
}

void TIniLink::LoadFromIni() {
    if (OnLoad) OnLoad(this);
}

// ---- TFormPlacement ---------------------------------------------------------------------

TFormPlacement::TFormPlacement(TComponent* AOwner)
    : TComponent(AOwner), FMinMaxInfo(std::make_unique<TWinMinMaxInfo>(this)) {
    // Only a form owner starts with state and position saved; any other owner starts with no
    // options.
    if (dynamic_cast<TForm*>(AOwner)) FOptions = {fpState, fpPosition};
    FWinHook = new TFsWindowHook(this);
    // The hook stays inactive until CheckToggleHook finds it is needed.
    FWinHook->AfterMessage = [this](TObject* Sender, TMessage& Msg, bool& Handled) {
        WndMessage(Sender, Msg, Handled);
    };
}

TFormPlacement::~TFormPlacement() {
    try {
        IniFree();
    } catch (...) {
        // Whoever opened the storage and left it open hears of no failure.
    }
    // RemoveLink clears each link's back pointer, so a link destroyed later does not reach a freed
    // placement.
    while (!FLinks.empty())
        RemoveLink(FLinks.back());
    // A form being destroyed is past the point where its handlers or its
    // window may be touched; it lets go of the hook by itself.
    TCustomForm* F = Form();
    const bool FormGoing = F && F->ComponentState().Contains(csDestroying);
    if (!Designing() && !FormGoing) {
        FWinHook->SetActive(false);
        RestoreEvents();
    }
    // The hook calls back into this object: it goes first.
    delete FWinHook;
    FWinHook = nullptr;
    FMinMaxInfo.reset();
    // Without the hook the window takes the form's own sizes again.
    if (F && !Designing() && !FormGoing && F->HandleAllocated()) F->UpdateSizeLimits();
}

void TFormPlacement::Loaded() {
    // Taken before the base Loaded runs, so the check sees the state the component was loaded in.
    const bool FromResource = IsLoading();
    TComponent::Loaded();
    // A component created plainly in code at run time gets no handlers here and must call
    // SetEvents itself.
    if (!Designing() && FromResource) SetEvents();
    CheckToggleHook();
}

void TFormPlacement::SetEvents() {
    TCustomForm* F = Form();
    if (!F) return;
    FSaveFormShow = F->OnShow;
    FSaveFormCloseQuery = F->OnCloseQuery;
    FSaveFormDestroy = F->OnDestroy;
    F->OnShow = [this](TObject* Sender) { FormShow(Sender); };
    F->OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    F->OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
    FEventsSet = true;
    // After PreventResize took the maximise icon away, the form's icons no longer show the
    // original, so the recorded value is kept.
    if (!FMaximizeTaken) FDefMaximize = F->BorderIcons().Contains(biMaximize);
    // Caches the default section while the form is whole, for a save during its destruction.
    GetIniSection();
    if (FPreventResize) UpdatePreventResize();
}

void TFormPlacement::RestoreEvents() {
    TCustomForm* F = Form();
    // Only handlers taken over are given back: a component driven by hand
    // leaves the form's own handlers alone.
    if (!F || !FEventsSet) return;
    F->OnShow = FSaveFormShow;
    F->OnCloseQuery = FSaveFormCloseQuery;
    F->OnDestroy = FSaveFormDestroy;
    FEventsSet = false;
}

void TFormPlacement::FormShow(TObject* Sender) {
    // A failed restore is reported but not raised, so the form is still shown and its own OnShow
    // still runs.
    if (FActive) {
        try {
            RestoreFormPlacement();
        } catch (...) {
            HandleError(this);
        }
    }
    if (FSaveFormShow) FSaveFormShow(Sender);
}

void TFormPlacement::FormCloseQuery(TObject* Sender, bool& CanClose) {
    // The form's own handler decides first; the placement is saved only when the close is still
    // allowed.
    if (FSaveFormCloseQuery) FSaveFormCloseQuery(Sender, CanClose);
    TCustomForm* F = Form();
    if (CanClose && FActive && F && F->HandleAllocated()) {
        try {
            SaveFormPlacement();
        } catch (...) {
            HandleError(this);
        }
    }
}

void TFormPlacement::FormDestroy(TObject* Sender) {
    // Skipped when a close already saved since the last restore. FDestroying makes SavePlacement
    // write Visible as true, so a form destroyed while open is recorded as visible, while one
    // closed by the user is recorded as not visible.
    if (FActive && !FSaved) {
        FDestroying = true;
        try {
            SaveFormPlacement();
        } catch (...) {
            HandleError(this);
        }
        // Reached also after a failed save, because the catch above swallows the error.
        FDestroying = false;
    }
    if (FSaveFormDestroy) FSaveFormDestroy(Sender);
}

void TFormPlacement::RestoreFormPlacement() {
    // Cleared so that a destroy after this restore saves again.
    FSaved = false;
    {
        // One read-only scope spans the version check, the placement, OnRestorePlacement and the
        // links, so all of them read from one open storage.
        TIniScope Scope(*this, true);
        // With Version 2, a stored FormVersion of 1 skips the restore. A missing value reads as 0
        // and passes only while Version is 0 or less.
        if (ReadInteger("FormVersion", 0) >= FVersion) {
            RestorePlacement();
            FRestored = true;
            Restore();
            TCustomForm* F = Form();
            if (FOptions.Contains(fpActiveControl) && F) {
                const AnsiString Name = ReadString("ActiveControl", AnsiString());
                auto* Control = dynamic_cast<TWinControl*>(F->FindComponent(Name));
                if (Control && Control->CanFocus()) F->SetActiveControl(Control);
            }
        }
        // Also after a placement too old to use, so that the next close
        // writes over it.
        FRestored = true;
    }
    // Runs after the scope has closed the storage.
    UpdatePlacement();
}

void TFormPlacement::SaveFormPlacement() {
    // An active component whose restore never completed does not save over
    // what it could not read.
    if (!FRestored && FActive) return;
    // Write failures reach the caller through Close; FSaved stays false then, so FormDestroy tries
    // the save again.
    TIniScope Scope(*this, false);
    WriteInteger("FormVersion", FVersion);
    SavePlacement();
    Save();
    Scope.Close();
    FSaved = true;
}

void TFormPlacement::SavePlacement() {
    if (TCustomForm* F = Form()) {
        TObject* Ini = GetIniFile();
        const AnsiString Section = GetIniSection();
        // Visible is written only together with the state or position.
        if (FOptions.Contains(fpState) || FOptions.Contains(fpPosition)) {
            if (FUseRegistry)
                WriteFormPlacementReg(F, FRegIniFile.get(), Section);
            else
                WriteFormPlacement(F, FIniFile.get(), Section);
            // False after a save from close-query, true during destruction.
            IniWriteBool(Ini, Section, "Visible", FDestroying);
        }
        if (FOptions.Contains(fpActiveControl) && F->ActiveControl())
            IniWriteString(Ini, Section, "ActiveControl", F->ActiveControl()->Name());
    }
    // Links are told even when the owner is not a form.
    NotifyLinks(poSave);
}

void TFormPlacement::RestorePlacement() {
    if (TCustomForm* F = Form()) {
        const bool LoadState = FOptions.Contains(fpState);
        const bool LoadPosition = FOptions.Contains(fpPosition);
        if (FUseRegistry)
            ReadFormPlacementReg(F, FRegIniFile.get(), GetIniSection(), LoadState, LoadPosition);
        else
            ReadFormPlacement(F, FIniFile.get(), GetIniSection(), LoadState, LoadPosition);
    }
    NotifyLinks(poRestore);
}

void TFormPlacement::Save() {
    if (OnSavePlacement) OnSavePlacement(this);
}

void TFormPlacement::Restore() {
    if (OnRestorePlacement) OnRestorePlacement(this);
}

void TFormPlacement::IniNeeded(bool ReadOnly) {
    // An open storage keeps the mode it was opened in.
    if (FIniFile || FRegIniFile) return;
    // Opened for writing, the storage gathers the values of a save and
    // IniFree writes them at once: one replacement of the file per save
    // instead of one per value.
    if (!FUseRegistry) {
        auto File = std::make_unique<TIniFile>(GetIniFileName());
        if (!ReadOnly) File->BeginUpdate();
        FIniFile = std::move(File);
        return;
    }
    const AnsiString Name = GetIniFileName();
    const HKEY Root = RootKeyOf(FRegistryRoot);
    // The key is opened under the current user's root first.
    if (!ReadOnly) {
        // With prCurrentUser both entries are the same root, so only one batch begins. A root is
        // recorded only after its BeginBatch succeeds, so IniFree ends only batches that began.
        for (HKEY Batched : {HKEY_CURRENT_USER, Root}) {
            if (std::find(FBatches.begin(), FBatches.end(), Batched) != FBatches.end()) continue;
            registry_store::BeginBatch(Batched);
            FBatches.push_back(Batched);
        }
    }
    try {
        auto Reg = std::make_unique<TRegIniFile>(Name);
        if (ReadOnly) Reg->SetAccess(KEY_READ);
        // For another root the same key name is opened under it, created only when writing.
        if (Root != HKEY_CURRENT_USER) {
            Reg->SetRootKey(Root);
            Reg->OpenKey(Name, !ReadOnly);
        }
        FRegIniFile = std::move(Reg);
    } catch (...) {
        // Ends the batches already begun; the error from IniFree is dropped so that the original
        // error is the one raised.
        try {
            IniFree();
        } catch (...) {
        }
        throw;
    }
}

void TFormPlacement::IniFree() {
    // The objects go whatever happens; what a save gathered is written first.
    const std::unique_ptr<TCustomIniFile> File = std::move(FIniFile);
    FRegIniFile.reset();
    const std::vector<HKEY> Batches = std::move(FBatches);
    FBatches.clear();
    std::exception_ptr Failure;
    // Every batch is ended even after one fails; the first failure is raised once the INI file has
    // been written too.
    for (HKEY Root : Batches) {
        try {
            registry_store::EndBatch(Root);
        } catch (...) {
            if (!Failure) Failure = std::current_exception();
        }
    }
    // Ends the update only when the object is a TIniFile, the kind IniNeeded creates.
    if (auto* Ini = dynamic_cast<TIniFile*>(File.get())) Ini->EndUpdate();
    if (Failure) std::rethrow_exception(Failure);
}

TObject* TFormPlacement::GetIniFile() const {
    // Chosen by UseRegistry, while OpenIniObject takes whichever object is open.
    if (FUseRegistry) return FRegIniFile.get();
    return FIniFile.get();
}

TObject* TFormPlacement::OpenIniObject() const {
    if (FRegIniFile) return FRegIniFile.get();
    return FIniFile.get();
}

AnsiString TFormPlacement::GetIniFileName() const {
    // At design time the name as set is returned, even when empty, and no default is made.
    if (!FIniFileName.empty() || Designing()) return FIniFileName;
    return FUseRegistry ? GetDefaultIniRegKey() : GetDefaultIniName();
}

AnsiString TFormPlacement::GetIniSection() const {
    if (!FIniSection.empty() || Designing()) return FIniSection;
    const TComponent* O = Owner();
    // While the owner is being destroyed, the cached section stands in for one that can no longer
    // be worked out.
    if (O && O->ComponentState().Contains(csDestroying) && !FDefaultSection.empty())
        return FDefaultSection;
    // Worked out again on every other call, which keeps the cache current.
    FDefaultSection = GetDefaultSection(Owner());
    return FDefaultSection;
}

AnsiString TFormPlacement::DoReadString(const AnsiString& Section, const AnsiString& Ident,
                                        const AnsiString& Default) {
    // The value is returned before the scope closes the storage.
    TIniScope Scope(*this, true);
    return IniReadString(OpenIniObject(), Section, Ident, Default);
}

void TFormPlacement::DoWriteString(const AnsiString& Section, const AnsiString& Ident,
                                   const AnsiString& Value) {
    TIniScope Scope(*this, false);
    IniWriteString(OpenIniObject(), Section, Ident, Value);
    // Close reports a failure to write the value.
    Scope.Close();
}

AnsiString TFormPlacement::ReadString(const AnsiString& Ident, const AnsiString& Default) {
    return DoReadString(GetIniSection(), Ident, Default);
}

void TFormPlacement::WriteString(const AnsiString& Ident, const AnsiString& Value) {
    DoWriteString(GetIniSection(), Ident, Value);
}

int TFormPlacement::ReadInteger(const AnsiString& Ident, int Default) {
    TIniScope Scope(*this, true);
    // Inside RestoreFormPlacement the storage is already open, so this scope does nothing.
    return IniReadInteger(OpenIniObject(), GetIniSection(), Ident, Default);
}

void TFormPlacement::WriteInteger(const AnsiString& Ident, int Value) {
    TIniScope Scope(*this, false);
    IniWriteInteger(OpenIniObject(), GetIniSection(), Ident, Value);
    Scope.Close();
}

void TFormPlacement::EraseSections() {
    if (OpenIniObject()) return;
    TIniScope Scope(*this, false);
    TObject* Ini = OpenIniObject();
    const AnsiString Section = GetIniSection();
    TStringList Sections;
    // All section names are read, then each one is compared with the section.
    IniReadSections(Ini, &Sections);
    for (int I = 0; I < Sections.Count(); ++I) {
        const AnsiString Name = Sections[I];
        // The section's own name is taken as it is: a "*" or "?" in it
        // must not reach the sections of other forms.
        const auto Below = [&](const char* Separator) {
            const AnsiString Prefix = Section + Separator;
            return Name.compare(0, Prefix.size(), Prefix) == 0;
        };
        // For section "Main" this erases "Main", "Main.Grid" and "Main\Cols", but not "MainForm".
        if (Name == Section || Below(".") || Below("\\")) IniEraseSection(Ini, Name);
    }
    Scope.Close();
}

void TFormPlacement::AddLink(TIniLink* Link) {
    if (!Link) return;
    // A link added twice stays in the list once.
    if (std::find(FLinks.begin(), FLinks.end(), Link) == FLinks.end()) FLinks.push_back(Link);
    Link->FStorage = this;
}

void TFormPlacement::RemoveLink(TIniLink* Link) {
    if (!Link) return;
    // Removes every copy of the link, and clears the back pointer even for a link that was not in
    // the list.
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), Link), FLinks.end());
    Link->FStorage = nullptr;
}

void TFormPlacement::NotifyLinks(TPlacementOperation Operation) {
    // A link may leave the list while it is told.
    const std::vector<TIniLink*> Links = FLinks;
    for (TIniLink* Link : Links) {
        // A link removed by an earlier callback is skipped; links added during the loop are not
        // told.
        if (std::find(FLinks.begin(), FLinks.end(), Link) == FLinks.end()) continue;
        if (Operation == poSave)
            Link->SaveToIni();
        else
            Link->LoadFromIni();
    }
}

void TFormPlacement::SetPreventResize(bool Value) {
    // Without a form owner the value is not stored at all.
    if (!Form() || Value == FPreventResize) return;
    FPreventResize = Value;
    // UpdatePlacement returns at once while PreventResize is on, so it takes effect only when
    // PreventResize is being turned off.
    UpdatePlacement();
    UpdatePreventResize();
}

void TFormPlacement::UpdatePlacement() {
    TCustomForm* F = Form();
    // Custom sizes and PreventResize are handled by WndMessage instead.
    if (!F || !F->HandleAllocated() || IsLoading() || FPreventResize ||
        !FMinMaxInfo->DefaultMinMaxInfo())
        return;
    TWindowPlacement Placement;
    GetWindowPlacement(F, &Placement);
    // Keeps a hidden window hidden when its placement is set.
    if (!IsWindowVisible(F)) Placement.showCmd = SW_HIDE;
    int X = 0;
    int Y = 0;
    switch (F->BorderStyle()) {
    case bsSingle:
    case bsToolWindow:
        X = GetSystemMetrics(SM_CXBORDER);
        Y = GetSystemMetrics(SM_CYBORDER);
        break;
    case bsSizeable:
    case bsSizeToolWin:
        X = GetSystemMetrics(SM_CXFRAME);
        Y = GetSystemMetrics(SM_CYFRAME);
        break;
    case bsDialog:
        X = GetSystemMetrics(SM_CXDLGFRAME);
        Y = GetSystemMetrics(SM_CYDLGFRAME);
        break;
    case bsNone:
        break;
    }
    // Puts the border off screen when the form is maximised: a frame metric of 4 gives the
    // position (-4, -4).
    Placement.ptMaxPosition = Point(-X, -Y);
    SetWindowPlacement(F, &Placement);
}

void TFormPlacement::UpdatePreventResize() {
    TCustomForm* F = Form();
    if (Designing() || !F) return;
    // Records the icon only while PreventResize has not yet taken it away.
    if (FPreventResize && !FMaximizeTaken) FDefMaximize = F->BorderIcons().Contains(biMaximize);
    // Changing the border icons may rebuild the window: no restore or save
    // may run meanwhile.
    struct TInactive {
        bool& Active;
        bool Saved;
        ~TInactive() { Active = Saved; }
    } Inactive{FActive, FActive};
    FActive = false;
    TBorderIcons Icons = F->BorderIcons();
    // A sizeable form that had the icon gets it back once PreventResize is off; a dialog never
    // gets it.
    if (!FPreventResize && FDefMaximize && F->BorderStyle() != bsDialog)
        Icons.Include(biMaximize);
    else
        Icons.Exclude(biMaximize);
    F->SetBorderIcons(Icons);
    FMaximizeTaken = FPreventResize;
    if (!IsLoading()) CheckToggleHook();
}

void TFormPlacement::CheckToggleHook() {
    TCustomForm* F = Form();
    // The hook is needed only with custom sizes or PreventResize.
    const bool Hook = F && !Designing() && (!FMinMaxInfo->DefaultMinMaxInfo() || FPreventResize);
    if (Hook) {
        FWinHook->SetWinControl(F);
        FWinHook->SetActive(true);
    } else {
        FWinHook->SetActive(false);
    }
    // The window holds to the sizes the form answers; the answer changed.
    if (F && !Designing() && F->HandleAllocated()) F->UpdateSizeLimits();
}

void TFormPlacement::MinMaxInfoModified() {
    UpdatePlacement();
    // During loading, Loaded toggles the hook instead.
    if (!IsLoading()) CheckToggleHook();
}

void TFormPlacement::WndMessage(TObject*, TMessage& Msg, bool&) {
    TCustomForm* F = Form();
    // Read as a size record only for WM_GETMINMAXINFO; other messages never use it.
    auto* Info = reinterpret_cast<TMinMaxInfo*>(Msg.LParam);
    if (FPreventResize && F) {
        switch (Msg.Msg) {
        case WM_GETMINMAXINFO:
            // Pins both the smallest and largest tracking size to the current size, and only while
            // the window is visible.
            if (Info && F->HandleAllocated() && IsWindowVisible(F)) {
                Info->ptMinTrackSize = Point(F->Width(), F->Height());
                Info->ptMaxTrackSize = Point(F->Width(), F->Height());
                Msg.Result = 1;
            }
            break;
        case WM_NCHITTEST:
            // The resize-border hit codes become HTNOWHERE, so dragging a border cannot resize the
            // window.
            if (Msg.Result >= HTLEFT && Msg.Result <= HTBOTTOMRIGHT) Msg.Result = HTNOWHERE;
            break;
        default:
            break;
        }
        // With PreventResize on, the sizes in MinMaxInfo are not applied.
        return;
    }
    if (Msg.Msg != WM_GETMINMAXINFO) return;
    if (Info) {
        const TWinMinMaxInfo& M = *FMinMaxInfo;
        if (M.DefaultMinMaxInfo()) {
            Info->ptMaxPosition = Point(0, 0);
        } else {
            // A zero leaves the platform's value: MinTrackWidth 300 with all else 0 changes only
            // the smallest width.
            if (M.MinTrackWidth() != 0) Info->ptMinTrackSize.X = M.MinTrackWidth();
            if (M.MinTrackHeight() != 0) Info->ptMinTrackSize.Y = M.MinTrackHeight();
            if (M.MaxTrackWidth() != 0) Info->ptMaxTrackSize.X = M.MaxTrackWidth();
            if (M.MaxTrackHeight() != 0) Info->ptMaxTrackSize.Y = M.MaxTrackHeight();
            if (M.MaxSizeWidth() != 0) Info->ptMaxSize.X = M.MaxSizeWidth();
            if (M.MaxSizeHeight() != 0) Info->ptMaxSize.Y = M.MaxSizeHeight();
            if (M.MaxPosLeft() != 0) Info->ptMaxPosition.X = M.MaxPosLeft();
            if (M.MaxPosTop() != 0) Info->ptMaxPosition.Y = M.MaxPosTop();
        }
    }
    // Every WM_GETMINMAXINFO reaching this point is marked as answered.
    Msg.Result = 1;
}

} // namespace formstore
