/*
 * Saves and restores a grid's column widths and the class names of an MDI parent's open children,
 * in either an INI file or a registry INI object. Each public function comes as a pair typed for
 * the two storage kinds. Both members of a pair forward to one internal function taking a
 * TObject*, and the Ini* helpers it calls dispatch on the object's type.
 */
#include "formstore/GridLayout.h"

#include "formstore/AppStorage.h"
#include "formstore/PersistUtils.h"
#include "formstore/StorageDispatch.h"

#include "grid/foundation/CustomGrid.h"
#include "platform/classes/TypInfo.h"
#include "platform/gui/Forms.h"
#include "platform/registry/IniFiles.h"
#include "platform/registry/RegIniFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"

#include <algorithm>

namespace formstore {

namespace {

void SaveLayout(grid::TCustomGrid_ts* Grid, TObject* IniFile) {
    // The keys run from Item0 to ColCount - 1 at save time. Entries for columns beyond that are
    // left as they were.
    const AnsiString Section = GetDefaultSection(Grid);
    for (int I = 0; I < Grid->ColCount(); ++I)
        IniWriteInteger(IniFile, Section, Format("Item%d", I), Grid->ColWidths(I));
}

// The widths a stored layout may give a column: -1 hides it, and none
// is wider than the largest window coordinate. The grid adds widths up
// into pixel positions, so a damaged value past these would overflow them;
// like a malformed one it counts as missing.
constexpr int MinStoredWidth = -1;
constexpr int MaxStoredWidth = 32767;

void RestoreLayout(grid::TCustomGrid_ts* Grid, TObject* IniFile) {
    const AnsiString Section = GetDefaultSection(Grid);
    for (int I = 0; I < Grid->ColCount(); ++I) {
        const int Width =
            IniReadInteger(IniFile, Section, Format("Item%d", I), Grid->ColWidths(I));
        // For example, 40000 or -5 is ignored, while -1, which hides the column, is applied.
        if (Width >= MinStoredWidth && Width <= MaxStoredWidth) Grid->SetColWidths(I, Width);
    }
}

const char* const MDISection = "MDI Children";

void CheckMDIForm(TCustomForm* MainForm) {
    if (!MainForm || MainForm->FormStyle() != fsMDIForm)
        throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
}

void SaveChildren(TCustomForm* MainForm, TObject* IniFile) {
    CheckMDIForm(MainForm);
    // The old section is erased first, so a shorter list leaves no stale Item entries behind.
    IniEraseSection(IniFile, MDISection);
    const int Count = MainForm->MDIChildCount();
    // With no children, nothing is written, not even Count.
    if (Count == 0) return;
    IniWriteInteger(IniFile, MDISection, "Count", Count);
    for (int I = 0; I < Count; ++I)
        IniWriteString(IniFile, MDISection, Format("Item%d", I),
                       MainForm->MDIChildren(I)->ClassName());
}

// How many values the section holds: a damaged count past them names no
// more classes, and walking it would take as long as the number is large.
int StoredValueCount(TObject* IniFile) {
    TStringList Names;
    // A storage object of neither type yields no names, so restoring shows nothing.
    if (auto* Ini = dynamic_cast<TCustomIniFile*>(IniFile))
        Ini->ReadSection(MDISection, &Names);
    else if (auto* Reg = dynamic_cast<TRegIniFile*>(IniFile))
        Reg->ReadSection(MDISection, &Names);
    return Names.Count();
}

void RestoreChildren(TCustomForm* MainForm, TObject* IniFile) {
    CheckMDIForm(MainForm);
    StartWait();
    try {
        // The value count includes Count itself, so the bound is at most one more than the number
        // of Item entries. An entry read as empty names no class and is passed over.
        const int Count = std::min(IniReadInteger(IniFile, MDISection, "Count", 0),
                                   StoredValueCount(IniFile));
        const TClassInfo* FormClass = GetClassInfo(typeid(TCustomForm));
        for (int I = Count - 1; I >= 0; --I) {
            const AnsiString Name = IniReadString(IniFile, MDISection, Format("Item%d", I), "");
            const TClassInfo* Class = GetClass(Name);
            // The class must be creatable and must descend from TCustomForm.
            if (Class && Class->Create && Class->InheritsFrom(FormClass))
                ShowFormOfClass(Class, "", false);
        }
    } catch (...) {
        // StopWait is paired with StartWait on both the error path and the normal path.
        StopWait();
        throw;
    }
    StopWait();
}

} // namespace

void SaveGridLayout(grid::TCustomGrid_ts* Grid, TCustomIniFile* IniFile) {
    SaveLayout(Grid, IniFile);
}

void SaveGridLayoutReg(grid::TCustomGrid_ts* Grid, TRegIniFile* IniFile) {
    SaveLayout(Grid, IniFile);
}

void RestoreGridLayout(grid::TCustomGrid_ts* Grid, TCustomIniFile* IniFile) {
    RestoreLayout(Grid, IniFile);
}

void RestoreGridLayoutReg(grid::TCustomGrid_ts* Grid, TRegIniFile* IniFile) {
    RestoreLayout(Grid, IniFile);
}

void SaveMDIChildren(TCustomForm* MainForm, TCustomIniFile* IniFile) {
    SaveChildren(MainForm, IniFile);
}

void SaveMDIChildrenReg(TCustomForm* MainForm, TRegIniFile* IniFile) {
    SaveChildren(MainForm, IniFile);
}

void RestoreMDIChildren(TCustomForm* MainForm, TCustomIniFile* IniFile) {
    RestoreChildren(MainForm, IniFile);
}

void RestoreMDIChildrenReg(TCustomForm* MainForm, TRegIniFile* IniFile) {
    RestoreChildren(MainForm, IniFile);
}

} // namespace formstore
