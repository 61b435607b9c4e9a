#pragma once
// A grid's column widths, and the list of an MDI parent's open children,
// kept in a storage object.
#include "platform/rtl/AnsiString.h"

class TCustomForm;
class TCustomIniFile;
class TRegIniFile;

namespace grid {
class TCustomGrid_ts;
}

namespace formstore {

// In the grid's default section (GetDefaultSection), "Item<i>" = the width
// of column i, for every column from 0 to ColCount - 1.
void SaveGridLayout(grid::TCustomGrid_ts* Grid, TCustomIniFile* IniFile);
void SaveGridLayoutReg(grid::TCustomGrid_ts* Grid, TRegIniFile* IniFile);
// Each column's width from "Item<i>", keeping its width where there is no
// value, a malformed one, or one outside -1 (hidden) to 32767.
void RestoreGridLayout(grid::TCustomGrid_ts* Grid, TCustomIniFile* IniFile);
void RestoreGridLayoutReg(grid::TCustomGrid_ts* Grid, TRegIniFile* IniFile);

// The MDI parent's open children in the section "MDI Children": "Count" and
// "Item<i>" = the class name of child i (the front one first); an empty list
// leaves the section out. Restoring walks the list from its last entry to its
// first and shows a form of each class still registered (an open one is
// reused), so the first entry ends in front; entries naming no registered
// form class are passed over, and a count past the stored entries counts
// only those. A form that is no MDI parent, or none, raises EInvalidOperation
// "Cannot create form. No MDI forms are currently active" and leaves the
// storage alone.
void SaveMDIChildren(TCustomForm* MainForm, TCustomIniFile* IniFile);
void SaveMDIChildrenReg(TCustomForm* MainForm, TRegIniFile* IniFile);
void RestoreMDIChildren(TCustomForm* MainForm, TCustomIniFile* IniFile);
void RestoreMDIChildrenReg(TCustomForm* MainForm, TRegIniFile* IniFile);

} // namespace formstore
