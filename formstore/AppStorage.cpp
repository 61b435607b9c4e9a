/*
 * Works out where a component's settings are stored, and finds, shows or sends messages to the
 * application's forms. GetDefaultIniData takes the storage name from the first form placement on
 * the control's owner form and pairs it with GetDefaultSection. When no placement gives a name,
 * the registry key or INI name is built from this module's globals (company name, title switch,
 * INI-name hook), which callers set before asking. The form helpers walk the screen's form list in
 * order. GetUniqueFileNameInDir probes a folder for the first numbered name nobody holds.
 */
#include "formstore/AppStorage.h"

#include "formstore/FormPlacement.h"

#include "platform/classes/TypInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <climits>
#include <cstdint>
#include <filesystem>

namespace formstore {

// Read afresh on each GetDefaultIniRegKey call, so a change affects only keys built afterwards.
AnsiString DefCompanyName;
bool RegUseAppTitle = false;
std::function<AnsiString()> OnGetDefaultIniName;

namespace {

// The executable's file name without its folder.
AnsiString ExeFileName() {
    // Dropping the folder first keeps a dot in a folder name from being taken as the extension's
    // dot.
    return std::filesystem::path(Application->ExeName()).filename().string();
}

AnsiString WithoutExtension(const AnsiString& FileName) {
    // Only the last dot counts: "Shop.v2.exe" gives "Shop.v2"; a name with no dot comes back
    // unchanged.
    const std::size_t Dot = FileName.find_last_of('.');
    return Dot == AnsiString::npos ? FileName : FileName.substr(0, Dot);
}

} // namespace

AnsiString GetDefaultSection(TComponent* Component) {
    if (!Component) return {};
    // A form is tested first, so it is named by its class alone.
    if (auto* Form = dynamic_cast<TCustomForm*>(Component)) return Form->ClassName();
    if (auto* Control = dynamic_cast<TControl*>(Component)) {
        // No separator is put between the parts: a control named Grid1 on a form of class
        // TMainForm gives "TMainFormGrid1".
        if (TCustomForm* Form = GetParentForm(Control)) return Form->ClassName() + Control->Name();
        if (Control->Parent()) return Control->Parent()->Name() + Control->Name();
        return Control->Name();
    }
    // A non-visual component owned by a form gets a dot, for example "TMainForm.Table1".
    if (auto* Form = dynamic_cast<TCustomForm*>(Component->Owner()))
        return Format("%s.%s", Form->ClassName(), Component->Name());
    return Component->Name();
}

AnsiString GetDefaultIniName() {
    // The hook, when set, overrides the executable-based name entirely.
    if (OnGetDefaultIniName) return OnGetDefaultIniName();
    // For example "Shop.exe" gives "Shop.INI".
    return WithoutExtension(ExeFileName()) + ".INI";
}

AnsiString GetDefaultIniRegKey() {
    AnsiString Result = "Software\\";
    if (!DefCompanyName.empty()) Result += DefCompanyName + "\\";
    // An empty title falls back to the executable's name even with RegUseAppTitle set.
    const AnsiString Title = RegUseAppTitle ? Application->Title() : AnsiString();
    // With no company name and "Shop.exe" this yields "Software\Shop".
    Result += Title.empty() ? WithoutExtension(ExeFileName()) : Title;
    return Result;
}

void GetDefaultIniData(TControl* Control, AnsiString& IniFileName, AnsiString& Section,
                       bool UseRegistry) {
    // Cleared first so that a null control, or a form with no placement, ends up with the default
    // below.
    IniFileName.clear();
    if (Control) {
        // Only the control's owner is searched, not the form that contains it; the loop stops at
        // the first placement even if its name is empty.
        if (auto* Form = dynamic_cast<TCustomForm*>(Control->Owner()))
            for (int I = 0; I < Form->ComponentCount(); ++I)
                if (auto* Placement = dynamic_cast<TFormPlacement*>(Form->Components(I))) {
                    IniFileName = Placement->GetIniFileName();
                    break;
                }
    }
    Section = GetDefaultSection(Control);
    if (IniFileName.empty())
        IniFileName = UseRegistry ? GetDefaultIniRegKey() : GetDefaultIniName();
}

AnsiString GetUniqueFileNameInDir(const AnsiString& Path, const AnsiString& FileNameMask) {
    const std::filesystem::path Folder(Path);
    // A link takes its name whether or not its target exists: a caller
    // writing to the name would otherwise write where the link points.
    const auto Taken = [&](const AnsiString& Name) {
        // Passing an error code keeps a missing file from raising an exception.
        std::error_code Error;
        const auto Status = std::filesystem::symlink_status(Folder / Name, Error);
        // A missing name counts as free; any other failure, such as no permission on the folder,
        // is raised, because it cannot tell whether the name is free.
        if (Error && Error != std::errc::no_such_file_or_directory)
            throw EInOutError("Cannot look for " + Name + " in " + Path + ": " + Error.message());
        return std::filesystem::exists(Status);
    };
    // A pattern without a number gives one name only.
    if (Format(FileNameMask, 0) == Format(FileNameMask, 1)) {
        const AnsiString Name = Format(FileNameMask, 0);
        return Taken(Name) ? AnsiString() : Name;
    }
    // The counter is 64-bit so that stepping past INT_MAX ends the loop instead of overflowing.
    // With Report0.txt and Report1.txt present, the loop returns "Report2.txt".
    for (std::int64_t I = 0; I <= INT_MAX; ++I) {
        const AnsiString Name = Format(FileNameMask, static_cast<int>(I));
        if (!Taken(Name)) return Name;
    }
    return {};
}

TCustomForm* ShowFormOfClass(const TClassInfo* FormClass, const AnsiString& Caption,
                             bool Restore) {
    TCustomForm* Result = nullptr;
    // The loop stops at the first form of FormClass whose caption matches, or at the first such
    // form when Caption is empty.
    for (int I = 0; I < Screen->FormCount() && !Result; ++I) {
        TCustomForm* Form = Screen->Forms(I);
        if (FormClass->IsInstance(Form) && (Caption.empty() || Form->Caption() == Caption))
            Result = Form;
    }
    if (!Result) {
        // The form is made by the application, which holds it, so the caller must not free it.
        Result = Application->CreateForm(FormClass);
        if (!Caption.empty()) Result->SetCaption(Caption);
    }
    if (Restore && Result->WindowState() == wsMinimized) Result->SetWindowState(wsNormal);
    Result->Show();
    return Result;
}

LRESULT AppBroadcast(unsigned Msg, WPARAM WParam, LPARAM LParam) {
    // Stays -1 only when the screen lists no form.
    LRESULT Result = -1;
    for (int I = 0; I < Screen->FormCount(); ++I)
        Result = SendMessage(Screen->Forms(I), Msg, WParam, LParam);
    return Result;
}

} // namespace formstore
