// The grid's small services as the rest of the grid and its callers use them:
// predicates, current-row access, counters and the drop-down placement.
#include "ShownGridFixture.h"

#include "grid/foundation/ImageList.h"
#include "grid/model/Columns.h"
#include "grid/model/Rows.h"
#include "platform/gui/Graphics.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {

class GridServices : public ShownGridFixture {};

// Only btVertSpin and btHorzSpin count as spin buttons. A button type missing from this table goes
// untested. Streaming the type as an int names the failing row, since the enum has no printer.
TEST_F(GridServices, SpinButtonsAreTheTwoSpinTypes) {
    const struct {
        TgxButtonType Type;
        bool Spin;
    } Cases[] = {{btCombo, false},          {btNormal, false},       {btNone, false},
                 {btDefault, false},        {btVertSpin, true},      {btHorzSpin, true},
                 {btDateTimeDropDown, false}, {btDateTimePopup, false}};
    for (const auto& C : Cases)
        EXPECT_EQ(TgxBaseGrid::IsSpinButton(C.Type), C.Spin) << static_cast<int>(C.Type);
}

// The function reads its answer from one of three sources. An image-list item returns its own
// transparent colour only while it is transparent. A bitmap always yields clNone, but a
// transparent bitmap writes its colour into the grid's TransparentColor. Two nulls yield clNone.
TEST_F(GridServices, PictureTransparentColourComesFromTheItemOrGoesToTheGrid) {
    ShowGrid(2, 2);
    TgxImageList List(nullptr);
    TgxImage* Item = List.Images()->Add();
    Item->SetTransparentMode(tmFixed);
    Item->SetTransparentColor(clRed);

    Item->SetTransparent(true);
    EXPECT_EQ(Grid->PictureTransparentColor(nullptr, Item), clRed);
    Item->SetTransparent(false);
    EXPECT_EQ(Grid->PictureTransparentColor(nullptr, Item), clNone);

    // Before is kept so that the check below can show an opaque bitmap leaves the grid's colour
    // unchanged.
    const TColor Before = Grid->TransparentColor();
    TBitmap Plain;
    Plain.SetSize(4, 4);
    EXPECT_EQ(Grid->PictureTransparentColor(&Plain, nullptr), clNone);
    EXPECT_EQ(Grid->TransparentColor(), Before) << "an opaque bitmap leaves the grid's colour";

    TBitmap Bare;
    Bare.SetSize(4, 4);
    Bare.SetTransparentMode(tmFixed);
    Bare.SetTransparentColor(clLime);
    Bare.SetTransparent(true);
    // The transparent bitmap still returns clNone. Its effect shows only through the grid's
    // colour, now clLime.
    EXPECT_EQ(Grid->PictureTransparentColor(&Bare, nullptr), clNone);
    EXPECT_EQ(Grid->TransparentColor(), clLime);
    EXPECT_EQ(Grid->PictureTransparentColor(nullptr, nullptr), clNone);
}

// Every case sets all three inputs again on cell 2,2, so no case depends on the one before it. The
// list passed to CanDropDown names btCombo and btDateTimeDropDown; btNormal is not in it, and that
// case expects false.
TEST_F(GridServices, DropDownNeedsTheButtonAWritableCellAndAnEditingMode) {
    ShowGrid(3, 3);
    const struct {
        TgxButtonType Button;
        TgxReadOnly ReadOnly;
        TgxGridMode Mode;
        bool Expected;
    } Cases[] = {
        {btCombo, roOff, gmEdit, true},
        {btCombo, roOff, gmEditInsert, true},
        {btNormal, roOff, gmEdit, false},
        {btCombo, roOn, gmEdit, false},
        {btCombo, roOff, gmListBox, false},
        {btCombo, roOff, gmBrowse, false},
        // A date-time button drops nothing without a date-time definition.
        {btDateTimeDropDown, roOff, gmEdit, false},
    };
    for (const auto& C : Cases) {
        Grid->SetGridMode(C.Mode);
        Grid->SetCellButtonType(2, 2, C.Button);
        Grid->SetCellReadOnly(2, 2, C.ReadOnly);
        EXPECT_EQ(Grid->CanDropDown(2, 2, {btCombo, btDateTimeDropDown}), C.Expected)
            << static_cast<int>(C.Button) << " " << static_cast<int>(C.ReadOnly) << " "
            << static_cast<int>(C.Mode);
    }
}

// Skip is the input, and the other fields are expected results. gmListBox with Skip true still
// gives CanSkip false. gmEdit with Skip false also gives false, so CanSkipReadOnly needs both the
// switch and a mode other than list box. gmBrowse counts as a grid state but not as an edit mode.
TEST_F(GridServices, ModePredicates) {
    ShowGrid(2, 2);
    const struct {
        TgxGridMode Mode;
        bool Skip;
        bool CanSkip, EditMode, EditState, GridState, RowSelect;
    } Cases[] = {
        {gmEdit, true, true, true, true, true, false},
        {gmEditInsert, true, true, true, true, true, false},
        {gmBrowse, true, true, false, false, true, false},
        {gmListBox, true, false, false, false, false, false},
        {gmEdit, false, false, true, true, true, false},
    };
    for (const auto& C : Cases) {
        Grid->SetGridMode(C.Mode);
        Grid->SetSkipReadOnly(C.Skip);
        const int M = static_cast<int>(C.Mode);
        EXPECT_EQ(Grid->CanSkipReadOnly(), C.CanSkip) << M;
        EXPECT_EQ(Grid->InEditMode(), C.EditMode) << M;
        EXPECT_EQ(Grid->InEditState(), C.EditState) << M;
        EXPECT_EQ(Grid->InGridState(), C.GridState) << M;
    }
    // Row-select mode is tested only in list-box mode: rsSingle reports true and rsMulti reports
    // false.
    Grid->SetGridMode(gmListBox);
    Grid->SetRowSelectMode(rsSingle);
    EXPECT_TRUE(Grid->InRowSelectMode());
    Grid->SetRowSelectMode(rsMulti);
    EXPECT_FALSE(Grid->InRowSelectMode());

    // Without data rows there is nothing to edit or browse.
    Grid->SetGridMode(gmEdit);
    // With zero data rows, InEditMode still follows the mode alone. The two State predicates also
    // look at the row count and turn false.
    Grid->SetGridRowCount(0);
    EXPECT_TRUE(Grid->InEditMode());
    EXPECT_FALSE(Grid->InEditState());
    EXPECT_FALSE(Grid->InGridState());
}

// RowCount() - 1 is the last base row. Only gmEditInsert treats it as the insert row; the row
// above it is never one, and gmEdit has none.
TEST_F(GridServices, InsertRowIsTheLastBaseRowInEditInsert) {
    ShowGrid(2, 3);
    Grid->SetGridMode(gmEditInsert);
    const int Last = Grid->RowCount() - 1;
    EXPECT_TRUE(Grid->IsInsertRow(Last));
    EXPECT_FALSE(Grid->IsInsertRow(Last - 1));
    Grid->SetGridMode(gmEdit);
    EXPECT_FALSE(Grid->IsInsertRow(Grid->RowCount() - 1));
}

// Each known lower-case name maps to its mode. Any other text, here "anything", falls back to
// emEdit rather than emNone.
TEST_F(GridServices, OldEditModeNames) {
    const struct {
        const char* Name;
        TgxEditMode Mode;
    } Cases[] = {{"emnone", emNone},
                 {"emeditinsert", emEditInsert},
                 {"embrowse", emBrowse},
                 {"emedit", emEdit},
                 {"anything", emEdit}};
    for (const auto& C : Cases)
        EXPECT_EQ(TgxBaseGrid::EditModeStrValue(C.Name), C.Mode) << C.Name;
}

// Rows -1, 6 and 100 lie outside the five data rows. The current data row stays 3 instead of being
// clamped; clamping 6 would have given 5.
TEST_F(GridServices, CurrentDataRowIgnoresRowsOutsideTheGrid) {
    ShowGrid(3, 5);
    Grid->SetCurrentDataRow(3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    for (int Bad : {-1, 6, 100}) {
        Grid->SetCurrentDataRow(Bad);
        EXPECT_EQ(Grid->GetCurrentDataRow(), 3) << Bad;
    }
}

// The paint lock is a counter, traced as 0 → 0 (no lock to remove) → 1 → 2 → 1 → 0. CanPaint is
// true only at 0. If the first enable had gone to -1, the first disable would reach 0 and CanPaint
// would wrongly be true at the first check.
TEST_F(GridServices, PaintAndFastAssignCountersNest) {
    ShowGrid(2, 2);
    Grid->SetEnablePaint(true);  // no lock to remove: must not go below zero
    Grid->SetEnablePaint(false);
    EXPECT_FALSE(Grid->CanPaint());
    Grid->SetEnablePaint(false);
    Grid->SetEnablePaint(true);
    EXPECT_FALSE(Grid->CanPaint());
    Grid->SetEnablePaint(true);
    EXPECT_TRUE(Grid->CanPaint());

    // Fast-assign nests the same way. Two sets and one clear leave a count of 1, still true; the
    // second clear returns it to 0.
    EXPECT_FALSE(Grid->GetFastAssign());
    Grid->SetFastAssign(true);
    Grid->SetFastAssign(true);
    Grid->SetFastAssign(false);
    EXPECT_TRUE(Grid->GetFastAssign());
    Grid->SetFastAssign(false);
    EXPECT_FALSE(Grid->GetFastAssign());
}

// The letter after & in a heading is its accelerator, and the lookup ignores case: "n" finds
// "&Name" in column 1 and "T" finds "Ci&ty" in column 2. A letter with no heading gives 0 or less.
TEST_F(GridServices, AcceleratorFindsTheHeadingColumn) {
    ShowGrid(3, 2);
    Grid->GridCols()->Item(1)->SetHeading("&Name");
    Grid->GridCols()->Item(2)->SetHeading("Ci&ty");
    EXPECT_EQ(Grid->GetAccelHeading("n"), 1);
    EXPECT_EQ(Grid->GetAccelHeading("T"), 2);
    EXPECT_LE(Grid->GetAccelHeading("q"), 0);
}

// Column 2 turns stretch on and data row 2 turns option 0 off. DrawOverlap decides which of the
// two wins where they cross at 2,2. A cell covered by only one setting takes that setting, and a
// cell covered by neither gets dopDefault.
TEST_F(GridServices, PictureOptionsFollowTheOverlapOrder) {
    ShowGrid(3, 3);
    Grid->GridCols()->Item(2)->SetStretchPicture(dopOn);
    Grid->GridRows()->CreateDataRow(2)->SetPicture(0, dopOff);
    Grid->SetDrawOverlap(doDrawColOnTop);
    EXPECT_EQ(Grid->GiveCellStretchPicture(2, 2), dopOn);
    Grid->SetDrawOverlap(doDrawRowOnTop);
    EXPECT_EQ(Grid->GiveCellStretchPicture(2, 2), dopOff);
    EXPECT_EQ(Grid->GiveCellStretchPicture(2, 1), dopOn);
    EXPECT_EQ(Grid->GiveCellStretchPicture(1, 1), dopDefault);
    Grid->GridCols()->Item(0)->SetStretchPicture(dopOn);
    // Column 0 and row 0 always give dopDefault, even after column 0 is given an explicit setting.
    EXPECT_EQ(Grid->GiveCellStretchPicture(0, 2), dopDefault) << "the row bar has no picture options";
    EXPECT_EQ(Grid->GiveCellStretchPicture(2, 0), dopDefault) << "nor has the heading";
}

// The old alignment maps as taCenter → htaCenter and taRightJustify → htaRight. taLeftJustify
// becomes htaDefault, not a left value.
TEST_F(GridServices, HeadingAlignmentFromTheOldAlignment) {
    ShowGrid(2, 2);
    const struct {
        TAlignment Old;
        TgxHorzAlignment Horz;
    } Cases[] = {{taCenter, htaCenter}, {taRightJustify, htaRight}, {taLeftJustify, htaDefault}};
    for (const auto& C : Cases) {
        Grid->SetHeadingAlignment(C.Old);
        EXPECT_EQ(Grid->HeadingHorzAlignment(), C.Horz) << static_cast<int>(C.Old);
    }
}

// Columns 0..3 and rows 0..4 include the fixed cells. The centre of each CellRect must map back to
// the same cell. ASSERT stops at the first centre that hits no cell, so later checks do not read
// stale C and Rw.
TEST_F(GridServices, CellRectAndCellFromXYAgree) {
    ShowGrid(4, 6);
    for (int Col = 0; Col <= 3; ++Col)
        for (int Row = 0; Row <= 4; ++Row) {
            const TRect R = Grid->CellRect(Col, Row);
            int C = -1, Rw = -1;
            ASSERT_TRUE(Grid->CellFromXY((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2, C, Rw));
            EXPECT_EQ(C, Col);
            EXPECT_EQ(Rw, Row);
        }
}

// A grid built without a parent reports 0 for every visible extent, even with 30 rows.
// EnsureQtApplication is called before the widget is constructed.
TEST_F(GridServices, VisibleExtentsNeedAWindow) {
    EnsureQtApplication();
    TgxGrid Loose(nullptr);
    Loose.SetGridColCount(3);
    Loose.SetGridRowCount(30);
    EXPECT_EQ(Loose.MaxVisibleCol(), 0);
    EXPECT_EQ(Loose.MaxVisibleRow(), 0);
    EXPECT_EQ(Loose.GetMaxTopRow(), 0);

    // The shown 30-row grid shows more than one row but not all of them. Its largest top row
    // brings the last row into view.
    ShowGrid(3, 30);
    EXPECT_GT(Grid->MaxVisibleRow(), 1);
    EXPECT_LT(Grid->MaxVisibleRow(), Grid->RowCount() - 1);
    EXPECT_GT(Grid->GetMaxTopRow(), 1);
    // From the largest top row the last row is in view.
    Grid->SetTopRow(Grid->GetMaxTopRow());
    EXPECT_EQ(Grid->MaxVisibleRow(), Grid->RowCount() - 1);
}

// Columns 1..4 are selected. Deleting 3..99 clears only 3 and 4, so the upper bound is clamped to
// the last column. The earlier call with nothing selected must change nothing.
TEST_F(GridServices, DeletingAColumnSelectionIsClamped) {
    ShowGrid(4, 3);
    Grid->DeleteColSelection(-5, 99);  // nothing selected: nothing happens
    Grid->SelectCols(1, 4, true);
    ASSERT_EQ(Grid->GridStatus(), grColSelect);
    Grid->DeleteColSelection(3, 99);
    EXPECT_TRUE(Grid->ColSelection().GetSelected(1));
    EXPECT_TRUE(Grid->ColSelection().GetSelected(2));
    EXPECT_FALSE(Grid->ColSelection().GetSelected(3));
    EXPECT_FALSE(Grid->ColSelection().GetSelected(4));
}

// The form is 200 by 150. The first case fits and keeps its position. The second would overhang
// the right edge by 150, so X moves to Right - 200. The third would overhang the bottom, so the
// form goes above the cell. For example, with a row height of 24 and a line width of 1, Y becomes
// Bottom - 20 + 1 - 24 - 150 = Bottom - 193.
TEST_F(GridServices, DropDownFormStaysInTheWorkArea) {
    ShowGrid(3, 3);
    const TRect Work = Screen->WorkAreaRect();
    const TPoint Size{200, 150};
    const int RowHeight = Grid->RowHeights(2);
    struct Case {
        TPoint Pos;
        TPoint Expected;
    };
    const Case Cases[] = {
        {TPoint{Work.Left + 10, Work.Top + 10}, TPoint{Work.Left + 10, Work.Top + 10}},
        {TPoint{Work.Right - 50, Work.Top + 10}, TPoint{Work.Right - 200, Work.Top + 10}},
        {TPoint{Work.Left + 10, Work.Bottom - 20},
         TPoint{Work.Left + 10, Work.Bottom - 20 + Grid->VertLineWidth() - RowHeight - 150}},
    };
    for (const auto& C : Cases) {
        TPoint Pos = C.Pos;
        Grid->PositionDropDownForm(2, 2, Size, Pos);
        EXPECT_EQ(Pos.X, C.Expected.X);
        EXPECT_EQ(Pos.Y, C.Expected.Y);
    }
    // A popup form ignores the cell and is centred in the work area. For example, in a 1920-wide
    // area, X = Left + 860.
    TPoint Pos{0, 0};
    Grid->PositionPopupForm(2, 2, Size, Pos);
    EXPECT_EQ(Pos.X, Work.Left + (Work.Width() - 200) / 2);
    EXPECT_EQ(Pos.Y, Work.Top + (Work.Height() - 150) / 2);
}

}  // namespace
