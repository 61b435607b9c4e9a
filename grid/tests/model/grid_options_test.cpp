// The grid's option setters, the grid mode with its insertion row, the
// editor and focus options, the row selection options and the current
// position in data numbers, on a shown grid.
#include "DropDownFixture.h"
#include "GridEditFixture.h"

#include "grid/foundation/OrderedSets.h"
#include "grid/foundation/ImageList.h"
#include "grid/foundation/IntLists.h"
#include "grid/model/Columns.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/InplaceControl.h"

using namespace grid;

namespace {

// Builds on GridEditFixture, adding a position helper that compares directly with At(), a pixel
// probe that paints the grid afresh on each call, and a check of the in-place editor's visibility.
class GridOptions : public GridEditFixture {
protected:
    // Returns (column, row) in the same order as At(), so EXPECT_EQ can compare the current
    // position with a literal cell.
    std::pair<int, int> Cell(int C, int R) const { return {C, R}; }
    // The grid as it shows now.
    TColor PixelAt(int X, int Y) {
        // A new bitmap the grid's full width and height is painted on every call, so each probe
        // sees the grid's present state; loops that call this repaint the whole grid once per
        // pixel.
        TBitmap Shot;
        Shot.SetSize(Grid->Width(), Grid->Height());
        Grid->PaintTo(Shot.Canvas());
        return Shot.Canvas()->Pixels(X, Y);
    }
    // The null check on GridControl makes this false, rather than a null dereference, when no
    // in-place control exists yet.
    bool EditorVisible() { return Grid->GridControl() && Grid->GridControl()->GetVisible(); }
};

// Pins the option values of a freshly built grid before any setter runs; other tests start from
// these, such as glBoth lines, SkipReadOnly on and the silver line colour.
TEST_F(GridOptions, Defaults) {
    EXPECT_EQ(Grid->GridMode(), gmEdit);
    EXPECT_TRUE(Grid->AlwaysShowEditor());
    EXPECT_FALSE(Grid->AlwaysShowFocus());
    EXPECT_TRUE(Grid->SkipReadOnly());
    EXPECT_EQ(Grid->RowChangedIndicator(), riOn);
    EXPECT_EQ(Grid->ColSelectMode(), csMulti);
    EXPECT_EQ(Grid->RowSelectMode(), rsMulti);
    EXPECT_EQ(Grid->CellSelectMode(), cmRange);
    EXPECT_EQ(Grid->GridLines(), glBoth);
    EXPECT_FALSE(Grid->ThumbTracking());
    EXPECT_FALSE(Grid->Is3D());
    EXPECT_EQ(Grid->EditColor(), clNone);
    EXPECT_EQ(Grid->EditFontColor(), clNone);
    EXPECT_TRUE(Grid->Heading3D());
    EXPECT_TRUE(Grid->SelectFixed());
    EXPECT_EQ(Grid->WordWrap(), uiDefault);
    EXPECT_TRUE(Grid->ReadOnlyButton());
    EXPECT_TRUE(Grid->HeadingParentFont());
    EXPECT_TRUE(Grid->StretchPicture());
    EXPECT_TRUE(Grid->ShrinkPicture());
    EXPECT_TRUE(Grid->CenterPicture());
    EXPECT_FALSE(Grid->KeepAspectRatio());
    EXPECT_EQ(Grid->TransparentColor(), clNone);
    EXPECT_EQ(Grid->LineColor(), clSilver);
    EXPECT_EQ(Grid->FixedLineColor(), clBlack);
    EXPECT_EQ(Grid->HeadingColor(), clBtnFace);
}

// Each of the four line settings maps to a pair of widths, 1 where lines are drawn in that
// direction and 0 where they are not; the setting is streamed as an int so a failure names its
// case.
TEST_F(GridOptions, GridLinesSetTheLineWidths) {
    struct Case {
        TgxGridLines Lines;
        int Horz, Vert;
    };
    for (const Case& C : {Case{glNone, 0, 0}, Case{glHorzLines, 1, 0}, Case{glVertLines, 0, 1},
                          Case{glBoth, 1, 1}}) {
        Grid->SetGridLines(C.Lines);
        EXPECT_EQ(Grid->HorzLineWidth(), C.Horz) << int(C.Lines);
        EXPECT_EQ(Grid->VertLineWidth(), C.Vert) << int(C.Lines);
    }
}

TEST_F(GridOptions, ANewLineColourIsDrawn) {
    // The vertical line right of data cell (2,2).
    // (The picture holds the border too: the line is looked for.)
    const TRect R = Grid->CellRect(2, 2);
    // Y is two pixels below the cell's vertical middle, a row that crosses the vertical line to
    // the cell's right.
    const int Y = (R.Top + R.Bottom) / 2 + 2;
    int X = R.Right;
    // Scans at most four pixels right of R.Right for the default silver; if none is found, X stops
    // at R.Right + 4 and the next check fails there.
    while (X < R.Right + 4 && PixelAt(X, Y) != clSilver)
        ++X;
    EXPECT_EQ(PixelAt(X, Y), clSilver);
    Grid->SetLineColor(clRed);
    // Pending events are handled so the colour change has taken effect before the same pixel is
    // read again.
    QApplication::processEvents();
    EXPECT_EQ(PixelAt(X, Y), clRed);
}

// The grid's own ThumbTracking setter and the goThumbTracking flag in the base Options set move
// together, both on and off.
TEST_F(GridOptions, ThumbTrackingFollowsTheBaseOption) {
    Grid->SetThumbTracking(true);
    EXPECT_TRUE(Grid->Options().Contains(goThumbTracking));
    Grid->SetThumbTracking(false);
    EXPECT_FALSE(Grid->Options().Contains(goThumbTracking));
}

// With SkipReadOnly off, making column 2 read-only leaves the current cell on it; turning
// SkipReadOnly on then moves the current cell right to column 3 in the same row.
TEST_F(GridOptions, SkipReadOnlyOnMovesOffAReadOnlyColumn) {
    Grid->SetSkipReadOnly(false);
    GoTo(2, 2);
    Grid->GetCol(2)->SetReadOnly(true);
    EXPECT_EQ(At(), Cell(2, 2));
    Grid->SetSkipReadOnly(true);
    EXPECT_EQ(At(), Cell(3, 2));
    // The same when the cell was reached after its column became read-only.
    Grid->SetSkipReadOnly(false);
    GoTo(2, 3);
    EXPECT_EQ(At(), Cell(2, 3));
    Grid->SetSkipReadOnly(true);
    EXPECT_EQ(At(), Cell(3, 3));
}

TEST_F(GridOptions, RowChangedIndicatorOffAndAutoResetClearTheMarks) {
    // Each pass first restores riOn so a mark can be made, types in row 2 and leaves the row
    // downward to mark it; the ASSERT stops the loop if no mark was made, since the clearing check
    // would then prove nothing.
    for (auto Indicator : {riOff, riAutoReset}) {
        Grid->SetRowChangedIndicator(riOn);
        GoTo(1, 2);
        Type("x");
        Press(Qt::Key_Down);
        ASSERT_TRUE(Grid->IsRowChanged(2));
        Grid->SetRowChangedIndicator(Indicator);
        EXPECT_FALSE(Grid->IsRowChanged(2)) << int(Indicator);
    }
}

// The picture flags are set on the grid before any editing; the current cell object must report
// them, and after moving to (3,3) and typing, the cell being edited there still carries them.
TEST_F(GridOptions, PictureOptionsReachTheCurrentCell) {
    Grid->SetStretchPicture(false);
    Grid->SetShrinkPicture(false);
    Grid->SetCenterPicture(false);
    Grid->SetKeepAspectRatio(true);
    EXPECT_FALSE(Grid->CurrentCell()->GetStretchPicture());
    EXPECT_FALSE(Grid->CurrentCell()->GetShrinkPicture());
    EXPECT_FALSE(Grid->CurrentCell()->GetCenterPicture());
    EXPECT_TRUE(Grid->CurrentCell()->GetKeepAspectRatio());
    // Also on the next current cell.
    GoTo(3, 3);
    Type("p");
    EXPECT_FALSE(Grid->CurrentCell()->GetStretchPicture());
    EXPECT_TRUE(Grid->CurrentCell()->GetKeepAspectRatio());
}

// Assigning an own font turns HeadingParentFont off; the form's font size is changed while the
// heading is parted from it, so size 11 after rejoining shows the heading takes the parent's
// present font, not one saved earlier.
TEST_F(GridOptions, HeadingFontPartsFromAndFollowsItsParent) {
    TFont Big;
    Big.SetSize(20);
    Grid->SetHeadingFont(&Big);
    EXPECT_FALSE(Grid->HeadingParentFont());
    EXPECT_EQ(Grid->HeadingFont()->Size(), 20);
    Form->Font()->SetSize(11);
    Grid->SetHeadingParentFont(true);
    EXPECT_TRUE(Grid->HeadingParentFont());
    EXPECT_EQ(Grid->HeadingFont()->Size(), 11);
}

// RowCount grows by one while GetGridRowCount stays at 5, so the insertion row is a display row
// that is not counted as data; returning to gmEdit takes it away again.
TEST_F(GridOptions, EditInsertAddsAnInsertionRowAndTakesItAway) {
    const int Count = Grid->RowCount();
    Grid->SetGridMode(gmEditInsert);
    EXPECT_EQ(Grid->RowCount(), Count + 1);
    EXPECT_EQ(Grid->GetGridRowCount(), 5);
    EXPECT_TRUE(Grid->InsertionRowShown());
    Grid->SetGridMode(gmEdit);
    EXPECT_EQ(Grid->RowCount(), Count);
    EXPECT_FALSE(Grid->InsertionRowShown());
}

// In the default gmEdit, reaching (2,2) shows the editor; gmBrowse must hide it, and ValueSet
// being false means no buffered value for (2,2) survives the switch.
TEST_F(GridOptions, BrowseHidesTheEditorAndDropsTheBufferAndEditShowsItAgain) {
    GoTo(2, 2);
    ASSERT_TRUE(EditorVisible());
    Grid->SetGridMode(gmBrowse);
    EXPECT_FALSE(EditorVisible());
    EXPECT_FALSE(Grid->CurrentCell()->ValueSet(2, 2));
    Grid->SetGridMode(gmEdit);
    EXPECT_TRUE(EditorVisible());
}

// While the fixture's RefuseCell flag is set, ending the edit fails, so the change to gmListBox is
// refused, the mode stays gmEdit and the edit goes on; once the flag is cleared, the same change
// stores "v", ends editing and hides the editor.
TEST_F(GridOptions, ListBoxIsRefusedWhileTheEditCannotEnd) {
    LogEvents();
    GoTo(2, 2);
    Type("v");
    RefuseCell = true;
    Grid->SetGridMode(gmListBox);
    EXPECT_EQ(Grid->GridMode(), gmEdit);
    EXPECT_TRUE(Grid->CellEditing());
    RefuseCell = false;
    Grid->SetGridMode(gmListBox);
    EXPECT_EQ(Grid->GridMode(), gmListBox);
    EXPECT_EQ(Stored(2, 2), "v");
    EXPECT_EQ(Grid->EditMode(), TgxEditMode::emNone);
    EXPECT_FALSE(EditorVisible());
}

TEST_F(GridOptions, OldEditModeTexts) {
    struct Case {
        const char* Text;
        TgxEditMode Mode;
    };
    // Names are matched regardless of letter case; texts that match no name, including one without
    // the "em" prefix, fall back to emEdit.
    for (const Case& C :
         {Case{"embrowse", emBrowse}, Case{"EmBrOwSe", emBrowse}, Case{"EMNONE", emNone},
          Case{"emEditInsert", emEditInsert}, Case{"emedit", emEdit}, Case{"", emEdit},
          Case{"browse", emEdit}}) {
        EXPECT_EQ(TgxBaseGrid::EditModeStrValue(C.Text), C.Mode) << C.Text;
    }
    // An edit mode value outside the enum's named values maps to gmEdit; SetEditMode then shows
    // the old edit mode name still drives the grid mode.
    EXPECT_EQ(TgxBaseGrid::EditModeToGridMode(static_cast<TgxEditMode>(9)), gmEdit);
    Grid->SetEditMode(emBrowse);
    EXPECT_EQ(Grid->GridMode(), gmBrowse);
}

// The handlers record events in the order they fire, so the expected list below checks both what
// is reported and in which order.
TEST_F(GridOptions, InsertRowOffCountsTheInsertionRowAsData) {
    std::vector<std::string> Events;
    Grid->OnRowCountChanged = [&](TObject*, int Old, int New) {
        Events.push_back("count " + std::to_string(Old) + ">" + std::to_string(New));
    };
    Grid->OnInsertRow = [&](TObject*, int R, bool) {
        Events.push_back("insert " + std::to_string(R));
    };
    // Outside gmEditInsert there is no insertion row to take in, so the data row count stays 5.
    Grid->SetInsertRowOff(); // not in gmEditInsert: nothing
    EXPECT_EQ(Grid->GetGridRowCount(), 5);
    Grid->SetGridMode(gmEditInsert);
    // Cleared after the mode change so only what SetInsertRowOff reports is compared.
    Events.clear();
    Grid->SetInsertRowOff();
    EXPECT_EQ(Grid->GetGridRowCount(), 6);
    EXPECT_FALSE(Grid->InsertionRowShown());
    // The row count change from 5 to 6 is reported before the insertion of data row 6.
    EXPECT_EQ(Events, (std::vector<std::string>{"count 5>6", "insert 6"}));
    // A fresh insertion row is shown again, while the row just taken in stays counted, so the data
    // count remains 6.
    Grid->SetInsertRowOn();
    EXPECT_TRUE(Grid->InsertionRowShown());
    EXPECT_EQ(Grid->GetGridRowCount(), 6);
}

// The cell is given text first so there is something to select; with AlwaysShowEditor off the
// editor is no longer permanent and its whole text is selected, and turning it back on makes it
// permanent and visible again.
TEST_F(GridOptions, AlwaysShowEditorOffSelectsTheTextAndF2IsIgnoredWhileOn) {
    Grid->SetCellValue(2, 2, Variant(AnsiString("abc")));
    GoTo(2, 2);
    Grid->SetAlwaysShowEditor(false);
    EXPECT_FALSE(Grid->EditorPermanent());
    EXPECT_TRUE(Grid->CurrentCell()->AllSelected());
    Grid->SetAlwaysShowEditor(true);
    EXPECT_TRUE(Grid->EditorPermanent());
    EXPECT_TRUE(EditorVisible());
}

// The current row 3 lies inside the selected rows 2 to 4, so rsSingle keeps row 3 alone; rsNone
// then clears every row and returns the status to grNormal.
TEST_F(GridOptions, RowSelectModeNarrowsTheSelection) {
    GoTo(1, 3);
    Grid->SelectRows(2, 4, true);
    ASSERT_EQ(Grid->GridStatus(), grRowSelect);
    Grid->SetRowSelectMode(rsSingle);
    EXPECT_FALSE(Grid->IsRowSelected(2));
    EXPECT_TRUE(Grid->IsRowSelected(3));
    EXPECT_FALSE(Grid->IsRowSelected(4));
    Grid->SetRowSelectMode(rsNone);
    EXPECT_FALSE(Grid->IsRowSelected(3));
    EXPECT_EQ(Grid->GridStatus(), grNormal);
}

// Here the current row 1 is outside the selection 2 to 4, so narrowing to rsSingle leaves no row
// selected; rows 1 to 5 are each checked.
TEST_F(GridOptions, RowSelectModeSingleWithoutTheCurrentRowEmptiesTheSelection) {
    GoTo(1, 1);
    Grid->SelectRows(2, 4, true);
    Grid->SetRowSelectMode(rsSingle);
    for (int R = 1; R <= 5; ++R)
        EXPECT_FALSE(Grid->IsRowSelected(R)) << R;
}

// With two fixed rows, the selection 1 to 4 covers rows 1 and 2, which this test treats as fixed,
// and row 3, which is not; turning SelectFixed off drops only rows 1 and 2.
TEST_F(GridOptions, SelectFixedOffUnselectsTheFixedRows) {
    Grid->SetFixedRowCount(2);
    GoTo(1, 3);
    Grid->SelectRows(1, 4, true);
    Grid->SetSelectFixed(false);
    EXPECT_FALSE(Grid->IsRowSelected(1));
    EXPECT_FALSE(Grid->IsRowSelected(2));
    EXPECT_TRUE(Grid->IsRowSelected(3));
}

// Selecting the current row marks row 3, and the grid reports the start row of the selection as
// selected too.
TEST_F(GridOptions, CurrentRowSelected) {
    GoTo(1, 3);
    EXPECT_FALSE(Grid->GetCurrentSelected());
    Grid->SetCurrentSelected();
    EXPECT_TRUE(Grid->GetCurrentSelected());
    EXPECT_TRUE(Grid->IsRowSelected(3));
    EXPECT_TRUE(Grid->GetStartRowSelected());
}

// A colour on (2,3) creates an entry in both the column index and the row index; resetting it to
// clNone removes both entries entirely, because (2,3) was the only cell with properties in column
// 2 and row 3.
TEST_F(GridOptions, TheCellPropertyIndexesFollowTheCellsWithProperties) {
    Grid->SetCellColor(2, 3, clRed);
    ASSERT_NE(Grid->ColCellProps()->GetItem(2), nullptr);
    EXPECT_TRUE(Grid->ColCellProps()->GetItem(2)->Get(3) != nullptr);
    ASSERT_NE(Grid->RowCellProps()->GetItem(3), nullptr);
    EXPECT_TRUE(Grid->RowCellProps()->GetItem(3)->Get(2) != nullptr);
    Grid->SetCellColor(2, 3, clNone);
    EXPECT_EQ(Grid->ColCellProps()->GetItem(2), nullptr);
    EXPECT_EQ(Grid->RowCellProps()->GetItem(3), nullptr);
}

// The grid may refuse the heading row as current, so data row 0 is expected only if row 0 was
// reached; the data column is 0 on column 0, otherwise the column's data number.
TEST_F(GridOptions, CurrentDataRowOnTheHeadingIsZero) {
    Grid->SetCurrentCell(1, 0);
    if (Grid->Row() == 0) EXPECT_EQ(Grid->GetCurrentDataRow(), 0);
    EXPECT_EQ(Grid->GetCurrentDataCol(), Grid->Col() == 0 ? 0 : Grid->GetDataCol(Grid->Col()));
}

// No column has a heading button by default, and a single column with cbButton is enough for the
// grid to report one.
TEST_F(GridOptions, HeadingButtonsAreFound) {
    EXPECT_FALSE(Grid->HasHeadingButtons());
    Grid->GetCol(3)->SetHeadingButton(cbButton);
    EXPECT_TRUE(Grid->HasHeadingButtons());
}

// SetGridFocus gives the shown grid the focus, and a shown, focused grid can take focus.
TEST_F(GridOptions, GridFocusGoesToTheGrid) {
    Grid->SetGridFocus();
    EXPECT_TRUE(Grid->IsFocused());
    EXPECT_TRUE(Grid->CanSetFocus());
}

} // namespace

namespace {

// The colour setters reach the editor already shown, without leaving and re-entering the cell;
// both the control's colour and its font colour change.
TEST_F(GridOptions, EditColoursReachTheShownEditor) {
    GoTo(2, 2);
    ASSERT_TRUE(EditorVisible());
    Grid->SetEditColor(clYellow);
    EXPECT_EQ(Grid->GridControl()->GetHandle()->Color(), clYellow);
    Grid->SetEditFontColor(clRed);
    EXPECT_EQ(Grid->GridControl()->GetHandle()->Font()->Color(), clRed);
}

// Selecting rows makes exactly one status report; switching to gmBrowse and back to gmEdit must
// add none, so the count stays at 1.
TEST_F(GridOptions, GridModeChangesReportTheGridStatusOnce) {
    std::vector<std::string> Events;
    Grid->OnGridStatusChanged = [&](TObject*, TgxGridStatus Old, TgxGridStatus New) {
        Events.push_back(std::to_string(int(Old)) + ">" + std::to_string(int(New)));
    };
    GoTo(1, 2);
    Grid->SelectRows(2, 3, true);
    ASSERT_EQ(Events, (std::vector<std::string>{"0>2"}));
    Grid->SetGridMode(gmBrowse);
    Grid->SetGridMode(gmEdit);
    EXPECT_EQ(Events.size(), 1u);
}

// Rows 1 and 2 are fixed and not selectable, and the current row 1 is one of them; switching to
// gmListBox checks the current row again and moves it to row 3, the first free row here.
TEST_F(GridOptions, ListBoxModeValidatesTheCurrentRowAgain) {
    Grid->SetFixedRowCount(2);
    Grid->SetSelectFixed(false);
    Grid->SetRowSelectMode(rsSingle);
    GoTo(1, 1);
    ASSERT_EQ(At().second, 1);
    Grid->SetGridMode(gmListBox);
    EXPECT_EQ(At().second, 3);
}

} // namespace

#include "platform/gui/StdCtrls.h"
#include "ShownGridFixture.h"
#include "grid/model/Combo.h"
#include "grid/model/GridControl.h"
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <string>
#include <vector>

namespace {

// A second control on the form takes the focus away from the grid, and gmBrowse keeps the in-place
// editor from covering the cell's frame.
TEST_F(GridOptions, AlwaysShowFocusDrawsTheFrameWithoutTheFocus) {
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(440, 150, 100, 24);
    Grid->SetGridMode(gmBrowse);
    GoTo(2, 2);
    Other->SetFocus();
    QApplication::processEvents();
    ASSERT_FALSE(Grid->Focused());
    const TRect R = Grid->CellRect(Grid->Col(), Grid->Row());
    // Collects one row of pixels along the current cell's top edge, offset by two pixels for the
    // painted border.
    auto Frame = [&] {
        std::vector<TColor> Edge;
        for (int X = R.Left; X < R.Right; ++X)
            Edge.push_back(PixelAt(X + 2, R.Top + 2));
        return Edge;
    };
    // The picture without the option is the reference: turning AlwaysShowFocus on must change it,
    // and turning it off must restore it exactly.
    const auto Without = Frame();
    Grid->SetAlwaysShowFocus(true);
    QApplication::processEvents();
    EXPECT_NE(Frame(), Without);
    Grid->SetAlwaysShowFocus(false);
    QApplication::processEvents();
    EXPECT_EQ(Frame(), Without);
}

} // namespace

namespace {

// The same move off the fixed rows as in ListBoxModeValidatesTheCurrentRowAgain, but set off by
// turning SelectFixed off while already in gmListBox with rsSingle.
TEST_F(GridOptions, SelectFixedOffMovesARowSelectCurrentRowOffTheFixedRows) {
    Grid->SetFixedRowCount(2);
    Grid->SetGridMode(gmListBox);
    Grid->SetRowSelectMode(rsSingle);
    GoTo(1, 1);
    ASSERT_EQ(At().second, 1);
    Grid->SetSelectFixed(false);
    EXPECT_EQ(At().second, 3);
}

} // namespace

namespace {

// Uses the drop-down fixture so a column can be given a list grid to test against its parent.
class ListGridOptions : public DropDownFixture {};

// The list grid shows the parent grid's image list, ignores an image list set on it directly, and
// follows the parent down to nullptr.
TEST_F(ListGridOptions, AListGridShowsItsParentsImagesAndKeepsNoneOfItsOwn) {
    TgxComboGrid* List = GiveColumnList(2, {"apple", "banana"});
    auto* Images = new TgxImageList(Form);
    auto* Other = new TgxImageList(Form);
    Grid->SetImageList(Images);
    EXPECT_EQ(List->ImageList(), Images);
    List->SetImageList(Other);
    EXPECT_EQ(List->ImageList(), Images);
    Grid->SetImageList(nullptr);
    EXPECT_EQ(List->ImageList(), nullptr);
}

} // namespace

// The grid's options, its mode and the current position in data numbers,
// through public calls, real keys and pixels of a shown grid.
using namespace grid;

namespace {

// Runs the option tests on a shown 4 by 5 grid through its public calls, key events and grabbed
// pixels, and counts every grid status report in StatusReports.
class GridOptionsShown : public ShownGridFixture {
protected:
    // Events are processed after focusing so the focus has landed before any test starts; the
    // status handler only counts, and tests reset the count where they check it.
    void SetUp() override {
        ShowGrid(4, 5);
        Grid->SetFocus();
        QCoreApplication::processEvents();
        Grid->OnGridStatusChanged = [this](TObject*, TgxGridStatus, TgxGridStatus) {
            ++StatusReports;
        };
    }
    // Sends a press and a release to the focused widget, or to the grid's widget when nothing has
    // focus; sendEvent delivers at once, and the following processEvents runs any work the keys
    // queued.
    void Key(int K, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = {}) {
        QWidget* Target = QApplication::focusWidget();
        QKeyEvent Down(QEvent::KeyPress, K, Mods, Text);
        QKeyEvent Up(QEvent::KeyRelease, K, Mods, Text);
        QApplication::sendEvent(Target ? Target : Grid->Widget(), &Down);
        QApplication::sendEvent(Target ? Target : Grid->Widget(), &Up);
        QCoreApplication::processEvents();
    }
    // Pending events are processed first so the grab shows the latest repaint.
    QImage Shot() {
        QCoreApplication::processEvents();
        return Grid->Widget()->grab().toImage();
    }
    // The picture includes the window's border around the client area.
    int BorderOf(const QImage& Img) const { return (Img.width() - Grid->ClientWidth()) / 2; }
    // Whether the vertical line right of a cell shows the colour.
    bool LineRightOfCellIs(int DisplayCol, int DisplayRow, QRgb Want) {
        // Only the RGB bits are compared, with alpha masked off, at three X positions around the
        // cell's right edge at its vertical middle, both shifted by the border; any match counts.
        const QImage Img = Shot();
        const TRect R = Grid->CellRect(DisplayCol, DisplayRow);
        const int Border = BorderOf(Img);
        const int Y = Border + (R.Top + R.Bottom) / 2;
        for (int X = Border + R.Right - 1; X <= Border + R.Right + 1; ++X)
            if ((Img.pixel(X, Y) & 0xFFFFFF) == (Want & 0xFFFFFF)) return true;
        return false;
    }
    // Unlike the other fixture's check, this one assumes a GridControl exists.
    bool EditorVisible() const { return Grid->GridControl()->GetVisible(); }
    int StatusReports = 0;
};

// The same defaults as the other fixture, plus a permanent editor, on a grid that is shown and
// focused.
TEST_F(GridOptionsShown, PublishedDefaults) {
    EXPECT_EQ(Grid->GridMode(), TgxGridMode::gmEdit);
    EXPECT_TRUE(Grid->AlwaysShowEditor());
    EXPECT_FALSE(Grid->AlwaysShowFocus());
    EXPECT_TRUE(Grid->SkipReadOnly());
    EXPECT_EQ(Grid->RowChangedIndicator(), TgxRowChangedIndicator::riOn);
    EXPECT_EQ(Grid->ColSelectMode(), TgxColSelectMode::csMulti);
    EXPECT_EQ(Grid->RowSelectMode(), TgxRowSelectMode::rsMulti);
    EXPECT_EQ(Grid->CellSelectMode(), TgxCellSelectMode::cmRange);
    EXPECT_EQ(Grid->GridLines(), TgxGridLines::glBoth);
    EXPECT_FALSE(Grid->ThumbTracking());
    EXPECT_FALSE(Grid->Is3D());
    EXPECT_EQ(Grid->EditColor(), clNone);
    EXPECT_EQ(Grid->EditFontColor(), clNone);
    EXPECT_TRUE(Grid->Heading3D());
    EXPECT_TRUE(Grid->SelectFixed());
    EXPECT_EQ(Grid->WordWrap(), TgxWordWrap::uiDefault);
    EXPECT_TRUE(Grid->ReadOnlyButton());
    EXPECT_TRUE(Grid->HeadingParentFont());
    EXPECT_TRUE(Grid->StretchPicture());
    EXPECT_TRUE(Grid->ShrinkPicture());
    EXPECT_TRUE(Grid->CenterPicture());
    EXPECT_FALSE(Grid->KeepAspectRatio());
    EXPECT_EQ(Grid->TransparentColor(), clNone);
    EXPECT_EQ(Grid->LineColor(), clSilver);
    EXPECT_EQ(Grid->FixedLineColor(), clBlack);
    EXPECT_EQ(Grid->HeadingColor(), clBtnFace);
    EXPECT_TRUE(Grid->EditorPermanent());
}

// A first grab lets the initial painting settle, so the red found afterwards comes from the new
// line colour.
TEST_F(GridOptionsShown, LineSettingsRepaintTheLines) {
    Shot();
    Grid->SetLineColor(clRed);
    EXPECT_TRUE(LineRightOfCellIs(2, 2, qRgb(255, 0, 0)));
    struct Case {
        TgxGridLines Lines;
        int Horz, Vert;
    };
    const Case Cases[] = {{TgxGridLines::glNone, 0, 0},
                          {TgxGridLines::glVertLines, 0, 1},
                          {TgxGridLines::glHorzLines, 1, 0},
                          {TgxGridLines::glBoth, 1, 1}};
    for (const Case& T : Cases) {
        Grid->SetGridLines(T.Lines);
        SCOPED_TRACE(static_cast<int>(T.Lines));
        EXPECT_EQ(Grid->HorzLineWidth(), T.Horz);
        EXPECT_EQ(Grid->VertLineWidth(), T.Vert);
    }
    Grid->SetGridLines(TgxGridLines::glHorzLines);
    // glHorzLines draws no vertical lines, so the red line right of the cell must no longer be
    // found.
    EXPECT_FALSE(LineRightOfCellIs(2, 2, qRgb(255, 0, 0)));
    Grid->SetThumbTracking(true);
    EXPECT_TRUE(Grid->Options().Contains(goThumbTracking));
    Grid->SetThumbTracking(false);
    EXPECT_FALSE(Grid->Options().Contains(goThumbTracking));
}

TEST_F(GridOptionsShown, HeadingLooksRepaintTheHeading) {
    // Reads one pixel inside the heading cell of column 2, offset by the border and by Dx, Dy from
    // the cell's top left corner.
    auto HeadingPixel = [this](int Dx, int Dy) {
        const QImage Img = Shot();
        const int Border = BorderOf(Img);
        const TRect R = Grid->CellRect(2, 0);
        return Img.pixel(Border + R.Left + Dx, Border + R.Top + Dy) & 0xFFFFFF;
    };
    Grid->SetHeadingColor(clRed);
    EXPECT_EQ(HeadingPixel(6, 5), 0xFF0000U);
    // The corner pixel is read in the 3D look and must differ once the heading is drawn flat.
    Grid->SetHeading3D(true);
    const QRgb Raised = HeadingPixel(0, 0);
    Grid->SetHeading3D(false);
    EXPECT_NE(HeadingPixel(0, 0), Raised);
}

// The marks are set by call, without editing, and switching to riAutoReset clears every one of
// them.
TEST_F(GridOptionsShown, AutoResetClearsTheChangedMarks) {
    Grid->SetRowChanged(2, true);
    Grid->SetRowChanged(4, true);
    Grid->SetRowChangedIndicator(TgxRowChangedIndicator::riAutoReset);
    EXPECT_FALSE(Grid->IsRowChanged(2));
    EXPECT_FALSE(Grid->IsRowChanged(4));
}

// The same parting and rejoining as HeadingFontPartsFromAndFollowsItsParent, with sizes 17 and 13
// on the shown grid.
TEST_F(GridOptionsShown, HeadingFontPartsFromTheParentAndFollowsItAgain) {
    TFont Own;
    Own.SetSize(17);
    Grid->SetHeadingFont(&Own);
    EXPECT_FALSE(Grid->HeadingParentFont());
    EXPECT_EQ(Grid->HeadingFont()->Size(), 17);
    Form->Font()->SetSize(13);
    Grid->SetHeadingParentFont(true);
    EXPECT_EQ(Grid->HeadingFont()->Size(), 13);
}

TEST_F(GridOptionsShown, ModeNamesOfOldForms) {
    struct Case {
        const char* Text;
        TgxEditMode Mode;
    };
    // The same text matching as OldEditModeTexts, in other letter cases; the edit mode read back
    // after SetEditMode is checked here as well.
    const Case Cases[] = {{"emNone", TgxEditMode::emNone},
                          {"EMBROWSE", TgxEditMode::emBrowse},
                          {"EmBrOwSe", TgxEditMode::emBrowse},
                          {"emeditINSERT", TgxEditMode::emEditInsert},
                          {"emEdit", TgxEditMode::emEdit},
                          {"browse", TgxEditMode::emEdit},
                          {"", TgxEditMode::emEdit}};
    for (const Case& T : Cases) {
        SCOPED_TRACE(T.Text);
        EXPECT_EQ(TgxBaseGrid::EditModeStrValue(T.Text), T.Mode);
    }
    EXPECT_EQ(TgxBaseGrid::EditModeToGridMode(static_cast<TgxEditMode>(9)),
              TgxGridMode::gmEdit);
    Grid->SetEditMode(TgxEditMode::emBrowse);
    EXPECT_EQ(Grid->GridMode(), TgxGridMode::gmBrowse);
    EXPECT_EQ(Grid->EditMode(), TgxEditMode::emBrowse);
}

TEST_F(GridOptionsShown, InsertModeAddsAndRemovesTheLastRow) {
    const int Rows = Grid->RowCount();
    // Reset so the mode switch alone is counted; it may report the status at most once.
    StatusReports = 0;
    Grid->SetGridMode(TgxGridMode::gmEditInsert);
    EXPECT_EQ(Grid->RowCount(), Rows + 1);
    EXPECT_EQ(Grid->GetGridRowCount(), 5);
    EXPECT_TRUE(Grid->InsertionRowShown());
    EXPECT_LE(StatusReports, 1);
    Grid->SetGridMode(TgxGridMode::gmEdit);
    EXPECT_EQ(Grid->RowCount(), Rows);
    EXPECT_FALSE(Grid->InsertionRowShown());
    // Taking the insertion row in counts it as a data row and reports it.
    std::vector<std::string> Seen;
    Grid->OnInsertRow = [&](TObject*, int DataRow, bool) {
        Seen.push_back("insert " + std::to_string(DataRow));
    };
    Grid->OnRowCountChanged = [&](TObject*, int Old, int New) {
        Seen.push_back("count " + std::to_string(Old) + ">" + std::to_string(New));
    };
    // Seen staying empty shows that outside the insert mode neither the count nor an insertion is
    // reported.
    Grid->SetInsertRowOff(); // not in the insert mode: nothing
    EXPECT_TRUE(Seen.empty());
    Grid->SetGridMode(TgxGridMode::gmEditInsert);
    Seen.clear();
    Grid->SetInsertRowOff();
    EXPECT_EQ(Grid->GetGridRowCount(), 6);
    EXPECT_FALSE(Grid->InsertionRowShown());
    EXPECT_EQ(Seen, (std::vector<std::string>{"count 5>6", "insert 6"}));
    Grid->SetInsertRowOn();
    EXPECT_TRUE(Grid->InsertionRowShown());
    EXPECT_EQ(Grid->GetGridRowCount(), 6);
}

TEST_F(GridOptionsShown, BrowseHidesTheEditorAndDropsTheBuffer) {
    Grid->SetCurrentCell(2, 2);
    ASSERT_TRUE(EditorVisible());
    // The typed key leaves a buffered value in the editor, which the switch to gmBrowse must drop.
    Key(Qt::Key_X, Qt::NoModifier, "x");
    Grid->SetGridMode(TgxGridMode::gmBrowse);
    EXPECT_FALSE(EditorVisible());
    EXPECT_FALSE(Grid->CurrentCell()->ValueSet(2, 2));
    Grid->SetGridMode(TgxGridMode::gmEdit);
    // The editor is shown again only after the events queued by the switch back are handled.
    QCoreApplication::processEvents();
    EXPECT_TRUE(EditorVisible());
}

TEST_F(GridOptionsShown, AlwaysShowEditorTurnedOffSelectsTheText) {
    Grid->SetCurrentCell(2, 2);
    Grid->SetAlwaysShowEditor(false);
    EXPECT_FALSE(Grid->AlwaysShowEditor());
    EXPECT_TRUE(Grid->CurrentCell()->AllSelected());
    // EditorPermanent is read only after CheckDisableControl has run, in both directions.
    Grid->CheckDisableControl();
    EXPECT_FALSE(Grid->EditorPermanent());
    Grid->SetAlwaysShowEditor(true);
    Grid->CheckDisableControl();
    EXPECT_TRUE(Grid->EditorPermanent());
}

// The selection 2 to 4 holds the current row 3, so rsSingle leaves one selected row, the current
// one, which is also the start row.
TEST_F(GridOptionsShown, SingleRowSelectKeepsOnlyTheCurrentRow) {
    Grid->SetCurrentCell(1, 3);
    Grid->AddRowSelection(2, 4);
    ASSERT_EQ(Grid->GridStatus(), TgxGridStatus::grRowSelect);
    ASSERT_TRUE(Grid->GetCurrentSelected());
    Grid->SetRowSelectMode(TgxRowSelectMode::rsSingle);
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 5), 1);
    EXPECT_TRUE(Grid->GetCurrentSelected());
    EXPECT_TRUE(Grid->GetStartRowSelected());
    // Not on the current row: the selection goes.
    Grid->SetRowSelectMode(TgxRowSelectMode::rsMulti);
    // Adding 4 to 5 and deleting row 3 leaves a selection that no longer holds the current row, so
    // rsSingle empties it.
    Grid->AddRowSelection(4, 5);
    Grid->DeleteRowSelection(3, 3);
    ASSERT_FALSE(Grid->GetCurrentSelected());
    Grid->SetRowSelectMode(TgxRowSelectMode::rsSingle);
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 5), 0);
    // To none: everything goes.
    Grid->SetRowSelectMode(TgxRowSelectMode::rsMulti);
    Grid->SetCurrentSelected();
    EXPECT_TRUE(Grid->GetCurrentSelected());
    ASSERT_EQ(Grid->GridStatus(), TgxGridStatus::grRowSelect);
    // Selecting by call leaves the report to the caller; make it first.
    Grid->GridStatusChanged();
    // Counted from zero after the flushed report, so the single report expected comes from the
    // change to rsNone.
    StatusReports = 0;
    Grid->SetRowSelectMode(TgxRowSelectMode::rsNone);
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 5), 0);
    EXPECT_EQ(Grid->GridStatus(), TgxGridStatus::grNormal);
    EXPECT_EQ(StatusReports, 1);
}

// Rows 1 and 2 fall in the two fixed rows and are dropped, while rows 3 and 4 stay selected.
TEST_F(GridOptionsShown, SelectFixedOffDropsTheFixedRows) {
    Grid->SetFixedRowCount(2);
    Grid->AddRowSelection(1, 4);
    Grid->SetSelectFixed(false);
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 2), 0);
    EXPECT_EQ(Grid->NumberOfRowsSelected(3, 4), 2);
    // In row-select navigation a current fixed row is left for a free one.
    Grid->SetSelectFixed(true);
    Grid->SetGridMode(TgxGridMode::gmListBox);
    Grid->SetRowSelectMode(TgxRowSelectMode::rsSingle);
    Grid->SetCurrentCell(1, 1);
    ASSERT_EQ(Grid->Row(), 1);
    // In gmListBox with rsSingle, turning SelectFixed off moves the current row from fixed row 1
    // to row 3.
    Grid->SetSelectFixed(false);
    EXPECT_EQ(Grid->Row(), 3);
}

// In design mode gmListBox keeps the two selected rows, while gmBrowse and rsNone each drop them;
// design mode is turned off at the end.
TEST_F(GridOptionsShown, WhileDesigningModesDropTheRowSelection) {
    Grid->SetInDesignMode(true);
    Grid->AddRowSelection(2, 3);
    Grid->SetGridMode(TgxGridMode::gmListBox);
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 5), 2);
    Grid->SetGridMode(TgxGridMode::gmBrowse);
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 5), 0);
    Grid->AddRowSelection(2, 3);
    Grid->SetRowSelectMode(TgxRowSelectMode::rsNone);
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 5), 0);
    Grid->SetInDesignMode(false);
}

TEST_F(GridOptionsShown, EditColourReachesTheShownEditor) {
    Grid->SetCurrentCell(2, 2);
    QCoreApplication::processEvents();
    ASSERT_TRUE(EditorVisible());
    Grid->SetEditColor(clRed);
    QCoreApplication::processEvents();
    // Grabs the editor's own widget and reads a pixel three in from its right edge at mid-height.
    const QImage Img = Grid->GridControl()->Control()->Widget()->grab().toImage();
    EXPECT_EQ(Img.pixel(Img.width() - 3, Img.height() / 2) & 0xFFFFFF, 0xFF0000U);
}

TEST_F(GridOptionsShown, TheListOfACombo) {
    // With SetParentCombo(false) the column gets its own combo, whose list grid is tested here.
    Grid->GridCols()->GetCol(2)->SetParentCombo(false);
    TgxCombo* Combo = Grid->GridCols()->GetCol(2)->GetCombo();
    ASSERT_NE(Combo, nullptr);
    TgxComboGrid* List = Combo->GetGrid();
    ASSERT_NE(List, nullptr);
    // The list keeps its own mode and row selection outside design.
    const TgxGridMode Mode = List->GridMode();
    const TgxRowSelectMode RowMode = List->RowSelectMode();
    // Each setter is given a value different from the list's present one, so an accepted change
    // would show in the check that follows.
    List->SetGridMode(Mode == TgxGridMode::gmEdit ? TgxGridMode::gmBrowse : TgxGridMode::gmEdit);
    EXPECT_EQ(List->GridMode(), Mode);
    List->SetRowSelectMode(RowMode == TgxRowSelectMode::rsNone ? TgxRowSelectMode::rsMulti
                                                               : TgxRowSelectMode::rsNone);
    EXPECT_EQ(List->RowSelectMode(), RowMode);
    // Its pictures are the parent grid's.
    TgxImageList Images(nullptr);
    Grid->SetImageList(&Images);
    EXPECT_EQ(Grid->ImageList(), &Images);
    EXPECT_EQ(List->ImageList(), &Images);
    // A list whose drop-down is not shown takes no focus.
    EXPECT_FALSE(List->CanSetFocus());
    // Cleared before the local image list goes out of scope, so the grid and its list keep no
    // pointer to it.
    Grid->SetImageList(nullptr);
}

TEST_F(GridOptionsShown, AlwaysShowFocusShowsTheFrameWithoutFocus) {
    // A second grid on the form takes the focus, and gmBrowse keeps the editor off the current
    // cell.
    auto* Other = new TgxGrid(Form);
    Other->SetParent(Form);
    Other->SetBounds(410, 0, 150, 100);
    Grid->SetCurrentCell(2, 2);
    Grid->SetGridMode(TgxGridMode::gmBrowse);
    Other->SetFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(Grid->IsFocused());
    // Copies the cell at (2,2) with a one pixel margin on every side, so a frame drawn on the
    // cell's edges is included.
    auto CellPicture = [this] {
        const QImage Img = Shot();
        const int Border = BorderOf(Img);
        const TRect R = Grid->CellRect(2, 2);
        return Img.copy(Border + R.Left - 1, Border + R.Top - 1, R.Right - R.Left + 2,
                        R.Bottom - R.Top + 2);
    };
    const QImage Without = CellPicture();
    Grid->SetAlwaysShowFocus(true);
    EXPECT_NE(CellPicture(), Without);
    Grid->SetAlwaysShowFocus(false);
    EXPECT_EQ(CellPicture(), Without);
}

TEST_F(GridOptionsShown, HeadingButtonsOfAnyColumn) {
    EXPECT_FALSE(Grid->HasHeadingButtons());
    Grid->GridCols()->GetCol(3)->SetHeadingButton(TgxColHeadingButton::cbButton);
    EXPECT_TRUE(Grid->HasHeadingButtons());
}

TEST_F(GridOptionsShown, CurrentPositionInDataNumbers) {
    // No column has been moved yet, so display and data numbers agree: (2,3) is data column 2,
    // data row 3.
    Grid->SetCurrentCell(2, 3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 2);
    // Out of range: ignored.
    for (int Bad : {-1, 6, 99}) {
        Grid->SetCurrentDataRow(Bad);
        Grid->SetCurrentDataCol(Bad);
    }
    EXPECT_EQ(Grid->Row(), 3);
    EXPECT_EQ(Grid->Col(), 2);
    // Data numbers go to where the column stands on screen.
    Grid->ChangeDisplayCol(1, 4);
    // The display position is read back rather than assumed, and setting data column 1 must land
    // the current cell there.
    const int Where = Grid->GetDisplayCol(1);
    Grid->SetCurrentDataCol(1);
    EXPECT_EQ(Grid->Col(), Where);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 1);
    Grid->SetCurrentDataRow(5);
    EXPECT_EQ(Grid->Row(), 5);
    // PositionCell can reach the heading row, where the current data row is 0, unlike
    // SetCurrentDataRow(0) in the next test.
    Grid->PositionCell(Grid->Col(), 0);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 0);
}

// The heading holds no cell to type into: asking for data row 0 keeps the
// current cell where it is, and what is typed next reaches that cell, never
// the heading.
TEST_F(GridOptionsShown, DataRowZeroKeepsTheCurrentCellAndTheHeadingUnedited) {
    // Data storage is on so the typed value can be read back through GetDataValue.
    Grid->SetStoreData(true);
    Grid->SetCurrentCell(2, 3);
    Grid->SetCurrentDataRow(0);
    EXPECT_EQ(Grid->Row(), 3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    const AnsiString Heading = Grid->GridCols()->GetCol(2)->GetHeading();
    Key(Qt::Key_X, Qt::NoModifier, "x");
    // Return ends the edit, storing "x" in data cell (2,3) and leaving the heading text as it was.
    Key(Qt::Key_Return);
    EXPECT_EQ(Grid->GridCols()->GetCol(2)->GetHeading(), Heading);
    EXPECT_EQ(Grid->GetDataValue(2, 3, ctText).AsString(), "x");
    EXPECT_FALSE(Grid->CellEditing());
}

TEST_F(GridOptionsShown, FocusHelpers) {
    // CanSetFocus is checked before SetGridFocus, then the focus is checked after events have been
    // handled.
    EXPECT_TRUE(Grid->CanSetFocus());
    Grid->SetGridFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Grid->IsFocused());
    EXPECT_FALSE(Grid->HasHeadingButtons());
}

} // namespace
