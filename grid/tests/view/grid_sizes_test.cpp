// Row heights and column widths kept in step with the pixel sizes, the
// visible ranges the scrolling counts on, the top-left report and the
// shared cell buttons and in-place controls, on a shown grid.
#include "GridEditFixture.h"
#include "grid/model/CellButtons.h"
#include "grid/model/ControlWrappers.h"
#include "grid/model/Rows.h"
#include "platform/gui/Colors.h"

#include <QWheelEvent>

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "ShownGridFixture.h"
#include "grid/model/Columns.h"
#include "grid/model/GridControl.h"
#include "grid/model/InplaceControl.h"
#include "platform/gui/Messages.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include <QApplication>
#include <tuple>

using namespace grid;

namespace {

// Fixture for the first group of tests. Its helpers read back what the grid has painted and the
// size of its client area; every test uses the grid the fixture provides.
class SizesRanges : public GridEditFixture {
protected:
    // Reads a pixel of the grid's own canvas in client coordinates. The tests compare these pixels
    // against a fresh PaintTo image or against bitmap colours.
    TColor Px(int X, int Y) { return Grid->Canvas()->Pixels(X, Y); }
    // The client rectangle starts at 0,0, so its Right is the client width, and Bottom below is
    // the client height.
    int ClientW() { return Grid->ClientRect().Right; }
    int ClientH() { return Grid->ClientRect().Bottom; }
};

// A default height of 0 is raised to 1. The check covers both the row objects, read by data row,
// and the base control's pixel heights, read by display row.
TEST_F(SizesRanges, DefaultRowHeightZeroMakesEveryRowOnePixel) {
    Grid->SetDefaultRowHeight(0);
    EXPECT_EQ(Grid->DefaultRowHeight(), 1);
    for (int R = 1; R <= Grid->GetGridRowCount(); ++R) {
        EXPECT_EQ(Grid->GetRowHeight(R), 1) << R;
        EXPECT_EQ(Grid->RowHeights(Grid->GetDisplayRow(R)), 1) << R;
    }
}

// The base control's pixel height (RowHeights/ColWidths) drops to 0 while hidden. The row's or
// column's own height survives, so showing it again gives back 30 or 90.
TEST_F(SizesRanges, HiddenRowHasNoPixelsButKeepsItsHeight) {
    Grid->SetRowHeight(3, 30);
    ASSERT_EQ(Grid->RowHeights(3), 30);
    Grid->SetRowVisible(3, false);
    EXPECT_EQ(Grid->RowHeights(3), 0);
    EXPECT_EQ(Grid->GetRowHeight(3), 30);
    Grid->SetRowVisible(3, true);
    EXPECT_EQ(Grid->RowHeights(3), 30);
    // Likewise a column.
    Grid->GetCol(2)->SetWidth(90);
    Grid->GetCol(2)->SetVisible(false);
    EXPECT_EQ(Grid->ColWidths(2), 0);
    EXPECT_EQ(Grid->GetCol(2)->Width(), 90);
    Grid->GetCol(2)->SetVisible(true);
    EXPECT_EQ(Grid->ColWidths(2), 90);
}

// Index 0 is the heading row and the row bar column. Their pixel sizes follow GetHeadingHeight and
// GetRowBarWidth while switched on and become 0 when switched off, and the fixed area shrinks with
// them.
TEST_F(SizesRanges, HeadingAndRowBarFollowTheirSwitches) {
    const int Heading = Grid->GetHeadingHeight();
    const int Bar = Grid->GetRowBarWidth();
    ASSERT_GT(Heading, 0);
    ASSERT_GT(Bar, 0);
    EXPECT_EQ(Grid->RowHeights(0), Heading);
    EXPECT_EQ(Grid->ColWidths(0), Bar);
    // The heading and row bar keep their own sizes against the base control's.
    Grid->SetRowHeights(0, Heading + 20);
    // Writing Heading+20 into row 0 does not stick: reading it back still gives the heading
    // height.
    EXPECT_EQ(Grid->RowHeights(0), Heading);
    Grid->SetColWidths(0, Bar + 20);
    EXPECT_EQ(Grid->ColWidths(0), Bar);
    Grid->SetHeadingOn(false);
    Grid->SetRowBarOn(false);
    EXPECT_EQ(Grid->RowHeights(0), 0);
    EXPECT_EQ(Grid->ColWidths(0), 0);
    EXPECT_EQ(Grid->FixedHeight(), 0);
    EXPECT_EQ(Grid->FixedWidth(), 0);
    Grid->SetHeadingOn(true);
    Grid->SetRowBarOn(true);
    EXPECT_EQ(Grid->RowHeights(0), Heading);
    EXPECT_EQ(Grid->ColWidths(0), Bar);
}

// Pixel sizes set on the base control are copied into the column and row
// objects.
TEST_F(SizesRanges, PixelSizesReachTheColumnAndRowObjects) {
    // Each handler appends the index it was given. The test only needs at least one report per
    // kind, whatever index is passed.
    std::vector<int> Cols, Rows;
    Grid->OnColResized = [&](TObject*, int C) { Cols.push_back(C); };
    Grid->OnRowResized = [&](TObject*, int R) { Rows.push_back(R); };
    // The display column for data column 3 is sized in pixels; the expectation is that the column
    // object's Width picks up the same 77.
    Grid->SetColWidths(Grid->GetDisplayCol(3), 77);
    EXPECT_EQ(Grid->GetCol(3)->Width(), 77);
    Grid->SetRowHeights(Grid->GetDisplayRow(2), 33);
    EXPECT_EQ(Grid->GetRowHeight(2), 33);
    EXPECT_EQ(Grid->GetRow(2)->Height(), 33);
    EXPECT_FALSE(Cols.empty());
    EXPECT_FALSE(Rows.empty());
}

// The grid is widened to 8 columns so that widening one column changes the horizontal scroll
// range. The range is captured before the drag for comparison.
TEST_F(SizesRanges, UserSizingAColumnReportsItOnceAndMovesTheScrollRange) {
    Grid->SetGridColCount(8);
    std::vector<int> Cols;
    Grid->OnColResized = [&](TObject*, int C) { Cols.push_back(C); };
    int Count = 0, Max = 0, Last = 0, First = 0;
    bool Scaled = false;
    Grid->GetHorzScrollRange(Count, Max, Scaled, Last, First);
    const int MaxBefore = Max;
    // Drag the right edge of column 2 far to the right.
    const int Edge = Grid->CalcColOffset(2) + Grid->ColWidths(2) - 1;
    const int Y = Grid->RowHeights(0) / 2;
    QWidget* W = Grid->Widget();
    // The button-less move comes first so the grid sees the cursor over the edge before the press.
    // The drag then moves 150 pixels right with the left button held.
    SendMouse(W, QEvent::MouseMove, QPoint(Edge, Y), Qt::NoButton);
    SendMouse(W, QEvent::MouseButtonPress, QPoint(Edge, Y));
    SendMouse(W, QEvent::MouseMove, QPoint(Edge + 150, Y), Qt::NoButton, Qt::LeftButton);
    SendMouse(W, QEvent::MouseButtonRelease, QPoint(Edge + 150, Y));
    QApplication::processEvents();
    // A drag of 150 from the old edge must leave the column wider than 150 whatever its starting
    // width.
    ASSERT_GT(Grid->ColWidths(2), 150);
    EXPECT_EQ(Grid->GetCol(2)->Width(), Grid->ColWidths(2));
    // Exactly one resize report, naming column 2: intermediate drag steps must not be reported.
    EXPECT_EQ(Cols, std::vector<int>{2});
    Grid->GetHorzScrollRange(Count, Max, Scaled, Last, First);
    // Either the maximum changed or the last and first values of the range now differ.
    EXPECT_TRUE(Max != MaxBefore || Last != First) << Max;
}

// The expected counts are computed independently from the sizes and compared with LastVisible*,
// CompVisible* and the scroll counts, for both axes and two starting lines.
TEST_F(SizesRanges, VisibleRangesCountWhatFitsInTheClientArea) {
    Grid->SetGridColCount(10);
    Grid->SetGridRowCount(40);
    const int W = ClientW(), H = ClientH();
    // The last column starting inside the client area, and the columns that
    // end inside it, worked out from the widths.
    auto Expect = [&](int First, bool Cols, int& Last, int& Whole) {
        // One lambda serves both axes: Cols picks widths, fixed width, vertical line width and
        // column count, otherwise the row equivalents.
        const int Fixed = Cols ? Grid->FixedWidth() : Grid->FixedHeight();
        const int Limit = Cols ? W : H;
        const int Line = Cols ? Grid->VertLineWidth() : Grid->HorzLineWidth();
        const int N = Cols ? Grid->ColCount() : Grid->RowCount();
        // First pass: step from the fixed area's edge and keep the last line whose start is still
        // left of (or above) the limit. That is the last line at least partly shown.
        int Pos = Fixed;
        Last = First;
        for (int I = First; I < N && Pos < Limit; ++I) {
            Last = I;
            Pos += Cols ? Grid->ColWidths(I) : Grid->RowHeights(I);
        }
        Whole = 0;
        Pos = Fixed - Line;
        for (int I = First; I < N; ++I) {
            Pos += Cols ? Grid->ColWidths(I) : Grid->RowHeights(I);
            if (Pos > Limit) break;
            ++Whole;
        }
    };
    // Starting at 1 measures from the first scrollable line, starting at 3 measures from a
    // scrolled-in position. The counts must match either way.
    for (int First : {1, 3}) {
        int Last = 0, Whole = 0;
        Expect(First, true, Last, Whole);
        EXPECT_EQ(Grid->LastVisibleCol(First), Last) << First;
        EXPECT_EQ(Grid->CompVisibleCols(First), Whole) << First;
        Expect(First, false, Last, Whole);
        EXPECT_EQ(Grid->LastVisibleRow(First), Last) << First;
        EXPECT_EQ(Grid->CompVisibleRows(First), Whole) << First;
    }
    // From the top row on, and above it, hidden rows do not count.
    Grid->SetGridRowCount(80);
    // The grid is grown to 80 rows so that row 40 can actually be the top row and enough rows
    // remain below it.
    Grid->SetTopRow(40);
    ASSERT_EQ(Grid->TopRow(), 40);
    int Last = 0, Whole = 0;
    Expect(40, false, Last, Whole);
    EXPECT_EQ(Grid->VisibleScrollRows(), Whole);
    // Row 42 lies inside the window below the top. Hiding it lets the next row move up, so the
    // number of whole scrollable rows is unchanged.
    Grid->SetRowVisible(Grid->GetDataRow(42), false);
    EXPECT_EQ(Grid->VisibleScrollRows(), Whole);
    // PrevScrollRows from row 40 is limited by what fits in a page, not by the 39 rows above, so
    // it equals the whole-row count.
    EXPECT_EQ(Grid->PrevScrollRows(), Whole);
    // Hiding row 35 above the top still leaves more than a page of rows above, so the page-up
    // count stays the same.
    Grid->SetRowVisible(Grid->GetDataRow(35), false);
    EXPECT_EQ(Grid->PrevScrollRows(), Whole);
    // Never into the frozen rows: from row 3 only rows 1 and 2 lie above.
    Grid->SetTopRow(3);
    // With top row 3, only the two rows above it can be scrolled back into view; at top row 1
    // there are none.
    EXPECT_EQ(Grid->PrevScrollRows(), 2);
    Grid->SetTopRow(1);
    EXPECT_EQ(Grid->PrevScrollRows(), 0);
    // Columns likewise.
    Grid->SetLeftCol(1);
    Expect(1, true, Last, Whole);
    EXPECT_EQ(Grid->VisibleScrollCols(), Whole);
    EXPECT_EQ(Grid->PrevScrollCols(), 0);
}

// All twelve columns get a width of 100 so the page-left count is a simple division of the
// available space.
TEST_F(SizesRanges, PageLeftCountsColumnsBeforeTheLeftColumn) {
    Grid->SetGridColCount(12);
    for (int C = 1; C <= 12; ++C) Grid->GetCol(C)->SetWidth(100);
    Grid->SetLeftCol(8);
    ASSERT_EQ(Grid->LeftCol(), 8);
    // Columns of 100 (a width holds its line) in the space right of the
    // fixed area; the last column's line may fall outside.
    const int Space = ClientW() - Grid->FixedWidth() + Grid->VertLineWidth();
    EXPECT_EQ(Grid->PrevVisibleCols(), Space / 100);
    EXPECT_EQ(Grid->PrevScrollCols(), Space / 100);
    // From left column 2, only column 1 lies before it, so a full page is not available and both
    // counts are 1.
    Grid->SetLeftCol(2);
    EXPECT_EQ(Grid->PrevVisibleCols(), 1);
    EXPECT_EQ(Grid->PrevScrollCols(), 1);
}

// MaxVisibleCol/Row give the last line on screen: the last existing visible one when all fit,
// otherwise the one under the client area's last pixel.
TEST_F(SizesRanges, LastShownColumnAndRow) {
    // Everything fits: the rightmost column and the bottommost row.
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    EXPECT_EQ(Grid->MaxVisibleCol(), 3);
    EXPECT_EQ(Grid->MaxVisibleRow(), 3);
    // Hiding column 3 and row 3 moves the last shown line back to 2 on each axis.
    Grid->GetCol(3)->SetVisible(false);
    Grid->SetRowVisible(3, false);
    EXPECT_EQ(Grid->MaxVisibleCol(), 2);
    EXPECT_EQ(Grid->MaxVisibleRow(), 2);
    // The insertion row is the last row shown.
    Grid->SetRowVisible(3, true);
    // In insert mode the grid carries an extra insertion row after the data rows; that row,
    // RowCount()-1, counts as the last shown.
    Grid->SetGridMode(gmEditInsert);
    EXPECT_EQ(Grid->MaxVisibleRow(), Grid->RowCount() - 1);
    // More than fits: the one under the client area's edge.
    Grid->SetGridMode(gmEdit);
    Grid->SetGridColCount(20);
    Grid->SetGridRowCount(100);
    int C = 0, R = 0;
    // ColFromX and RowFromY at the last client pixel give the line cut by the edge, which
    // MaxVisible* must report.
    Grid->ColFromX(ClientW() - 1, C);
    Grid->RowFromY(ClientH() - 1, R);
    EXPECT_EQ(Grid->MaxVisibleCol(), C);
    EXPECT_EQ(Grid->MaxVisibleRow(), R);
}

TEST_F(SizesRanges, WithoutAWindowEveryCountIsZero) {
    // A grid with no parent never allocates a window handle. Without a client area every visible
    // and scroll count comes back 0 even though there are 5 columns and 5 rows.
    TgxGrid Lone(nullptr);
    Lone.SetGridColCount(5);
    Lone.SetGridRowCount(5);
    ASSERT_FALSE(Lone.HandleAllocated());
    EXPECT_EQ(Lone.LastVisibleCol(1), 0);
    EXPECT_EQ(Lone.LastVisibleRow(1), 0);
    EXPECT_EQ(Lone.CompVisibleCols(1), 0);
    EXPECT_EQ(Lone.CompVisibleRows(1), 0);
    EXPECT_EQ(Lone.PrevVisibleCols(), 0);
    EXPECT_EQ(Lone.PrevScrollRows(), 0);
    EXPECT_EQ(Lone.VisibleScrollRows(), 0);
    EXPECT_EQ(Lone.PrevScrollCols(), 0);
    EXPECT_EQ(Lone.VisibleScrollCols(), 0);
    EXPECT_EQ(Lone.GetVisibleColCount(), 0);
    EXPECT_EQ(Lone.GetVisibleRowCount(), 0);
}

TEST_F(SizesRanges, TopLeftChangesAreClampedAndReportedOnce) {
    Grid->SetGridRowCount(60);
    // Each report keeps the old and new top-left, plus whether the user caused the change.
    struct Report {
        int OldCol, OldRow, NewCol, NewRow;
        bool ByUser;
    };
    std::vector<Report> Log;
    Grid->OnTopLeftChanged = [&](TObject*, int OC, int OR, int NC, int NR, bool U) {
        Log.push_back({OC, OR, NC, NR, U});
    };
    // Programmatic scroll from row 1 to 5: one report, ByUser false.
    Grid->SetTopRow(5);
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0].OldRow, 1);
    EXPECT_EQ(Log[0].NewRow, 5);
    EXPECT_FALSE(Log[0].ByUser);
    // Setting the same top row again must not report anything.
    Grid->SetTopRow(5);
    EXPECT_EQ(Log.size(), 1u);
    // Beyond the largest top row: clamped.
    Grid->SetTopRow(Grid->RowCount() - 1);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    ASSERT_EQ(Log.size(), 2u);
    EXPECT_EQ(Log[1].NewRow, Grid->GetMaxTopRow());
}

// Scrolling by the user's keys, wheel and scroll bar is reported as the user's.
TEST_F(SizesRanges, TopLeftMovedByTheUserIsReportedAsTheUsers) {
    Grid->SetGridRowCount(60);
    std::vector<bool> ByUser;
    Grid->OnTopLeftChanged = [&](TObject*, int, int, int, int, bool U) { ByUser.push_back(U); };
    // Each case names itself for failure messages, picks the grid mode to run in and gives the
    // action that scrolls.
    struct Case {
        const char* What;
        TgxGridMode Mode;
        std::function<void()> Act;
    } Cases[] = {
        {"page key, editing", gmEdit, [&] { Press(Qt::Key_PageDown); }},
        {"page key, browsing", gmBrowse, [&] { Press(Qt::Key_PageDown); }},
        {"wheel", gmBrowse,
         [&] {
             // A vertical angle delta of -120 is one wheel notch toward the end of the grid. The
             // event is sent straight to the grid's widget and then processed.
             QWheelEvent E(QPointF(50, 50), QPointF(Grid->Widget()->mapToGlobal(QPoint(50, 50))),
                           QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
             QApplication::sendEvent(Grid->Widget(), &E);
             QApplication::processEvents();
         }},
    };
    for (const Case& C : Cases) {
        // Every case starts from the same state: mode set, current cell 1,1, top row 1, and an
        // empty log. That way only the action's own reports are checked.
        Grid->SetGridMode(C.Mode);
        GoTo(1, 1);
        Grid->SetTopRow(1);
        ByUser.clear();
        C.Act();
        // The wheel scrolls line by line, each line a change of its own.
        ASSERT_FALSE(ByUser.empty()) << C.What;
        // Every report the action produces must be flagged as the user's, including each line step
        // of the wheel.
        for (bool U : ByUser) EXPECT_TRUE(U) << C.What;
    }
}

TEST_F(SizesRanges, SharedButtonsByType) {
    // Before any button size is set, the btNone query yields no button.
    EXPECT_EQ(Grid->GridCellButton(1, btNone), nullptr);
    // The default size (13x10) applies to ordinary buttons and the spin size (9x7) to spin
    // buttons; the cases below check which size each type gets.
    Grid->SetDefaultButtonWidth(13);
    Grid->SetDefaultButtonHeight(10);
    Grid->SetSpinButtonWidth(9);
    Grid->SetSpinButtonHeight(7);
    EXPECT_EQ(Grid->GridCellButton(1, btNone), nullptr);
    EXPECT_EQ(Grid->GridCellButton(1, btDefault), nullptr);
    TgxCustomButton* Combo = Grid->GridCellButton(1, btCombo);
    ASSERT_NE(Combo, nullptr);
    EXPECT_EQ(Combo->ClassName(), "TgxComboButton");
    EXPECT_EQ(Combo->GetWidth(), 13);
    EXPECT_EQ(Combo->GetHeight(), 10);
    // Buttons are shared per type. Asking from another column gives the same combo object, and
    // once it exists btNone and btDefault answer with it too.
    EXPECT_EQ(Grid->GridCellButton(2, btCombo), Combo);
    EXPECT_EQ(Grid->GridCellButton(1, btNone), Combo);
    EXPECT_EQ(Grid->GridCellButton(1, btDefault), Combo);
    // Spin buttons take the spin size; a horizontal one lies on its side.
    struct Case {
        TgxButtonType Type;
        const char* Class;
        int Width, Height;
    } Cases[] = {{btNormal, "TgxNormalButton", 13, 10},
                 {btVertSpin, "TgxVertSpinButton", 9, 7},
                 {btHorzSpin, "TgxHorzSpinButton", 7, 9},
                 {btDateTimeDropDown, "TgxDateTimeButton", 13, 10},
                 {btDateTimePopup, "TgxDateTimeButton", 13, 10}};
    // Seen starts with the combo. Each new type must produce a button distinct from every earlier
    // one, while two columns asking for the same type share it.
    std::vector<TgxCustomButton*> Seen{Combo};
    for (const Case& C : Cases) {
        TgxCustomButton* B = Grid->GridCellButton(1, C.Type);
        ASSERT_NE(B, nullptr) << C.Class;
        EXPECT_EQ(B->ClassName(), C.Class);
        EXPECT_EQ(B->GetWidth(), C.Width) << C.Class;
        EXPECT_EQ(B->GetHeight(), C.Height) << C.Class;
        EXPECT_EQ(Grid->GridCellButton(3, C.Type), B) << C.Class;
        for (TgxCustomButton* S : Seen) EXPECT_NE(S, B) << C.Class;
        Seen.push_back(B);
    }
    // Both date-time types are TgxDateTimeButton, so the static casts match the class names
    // checked above.
    auto* Pop = static_cast<TgxDateTimeButton*>(Grid->GridCellButton(1, btDateTimePopup));
    auto* Drop = static_cast<TgxDateTimeButton*>(Grid->GridCellButton(1, btDateTimeDropDown));
    EXPECT_TRUE(Pop->Popup());
    EXPECT_FALSE(Drop->Popup());
    // The drop-down date-time button uses the combo button's bitmap and the popup one uses the
    // normal button's.
    EXPECT_EQ(Drop->GetBitmap(), Grid->GridCellButton(1, btCombo)->GetBitmap());
    EXPECT_EQ(Pop->GetBitmap(), Grid->GridCellButton(1, btNormal)->GetBitmap());
    // A column with a button of its own answers with it.
    TBitmap Face;
    Face.SetSize(8, 8);
    // Column 2 gets a button of its own built from an 8x8 face. GridCellButton for that column
    // must return it instead of the shared normal button.
    Grid->GetCol(2)->CreateButton(&Face, clNone, 8, 8);
    TgxCustomButton* Own = Grid->GridCellButton(Grid->GetDisplayCol(2), btNormal);
    EXPECT_EQ(Own, Grid->GetCol(2)->Button());
    EXPECT_NE(Own, Grid->GridCellButton(1, btNormal));
}

TEST_F(SizesRanges, InPlaceControlsByType) {
    // One in-place control per type: text, check and picture differ from one another, and
    // ctDefault resolves to the same control as ctNone.
    TgxCustomGridControl* Text = Grid->GridCellControl(ctText);
    TgxCustomGridControl* Check = Grid->GridCellControl(ctCheck);
    TgxCustomGridControl* Picture = Grid->GridCellControl(ctPicture);
    TgxCustomGridControl* Other = Grid->GridCellControl(ctNone);
    for (auto* C : {Text, Check, Picture, Other}) ASSERT_NE(C, nullptr);
    EXPECT_NE(Text, Check);
    EXPECT_NE(Text, Picture);
    EXPECT_NE(Check, Picture);
    EXPECT_EQ(Grid->GridCellControl(ctDefault), Other);
    EXPECT_NE(dynamic_cast<TgxCheckGridControl*>(Check), nullptr);
}

TEST_F(SizesRanges, CheckBoxPicturesAreUsedAtOnce) {
    // Browse mode and a check column in data column 2. Values 1, 0 and 2 go to rows 1 to 3,
    // matched below with the on, off and grayed pictures.
    Grid->SetGridMode(gmBrowse);
    Grid->GetCol(2)->SetControlType(ctCheck);
    Grid->SetCellValue(2, 1, 1);
    Grid->SetCellValue(2, 2, 0);
    Grid->SetCellValue(2, 3, 2);
    Grid->Update();
    struct Case {
        int Row;
        void (TgxBaseGrid::*Set)(TBitmap*);
        TColor Color;
    } Cases[] = {{1, &TgxBaseGrid::SetCheckBoxOnBitmap, clRed},
                 {2, &TgxBaseGrid::SetCheckBoxOffBitmap, clLime},
                 {3, &TgxBaseGrid::SetCheckBoxGrayedBitmap, clBlue}};
    // Each state gets an 11x11 bitmap filled with a distinct colour. After a repaint, the cell for
    // that state must contain the colour.
    for (const Case& C : Cases) {
        TBitmap B;
        B.SetSize(11, 11);
        B.Canvas()->Brush()->SetColor(C.Color);
        B.Canvas()->FillRect(Rect(0, 0, 11, 11));
        (Grid->*C.Set)(&B);
        Grid->Update();
        const TRect R = Grid->CellRect(Grid->GetDisplayCol(2), C.Row);
        int Hits = 0;
        for (int X = R.Left; X < R.Right; ++X)
            for (int Y = R.Top; Y < R.Bottom; ++Y)
                Hits += Grid->Canvas()->Pixels(X, Y) == C.Color;
        // More than 40 of the bitmap's 121 pixels must show, so a picture that is drawn clipped or
        // scaled away fails.
        EXPECT_GT(Hits, 40) << C.Row;
    }
}

// The editor over the current cell follows its cell when sizes change.
TEST_F(SizesRanges, EditorFollowsItsCellWhenSizesChange) {
    // Entering cell 2,2 brings up the editor; each step below changes a size that moves or resizes
    // that cell.
    GoTo(2, 2);
    ASSERT_NE(Grid->GridControl(), nullptr);
    auto* Editor = Grid->GridControl()->Control();
    ASSERT_NE(Editor, nullptr);
    ASSERT_TRUE(Editor->Visible());
    struct Step {
        const char* What;
        std::function<void()> Change;
    } Steps[] = {
        {"default width", [&] { Grid->SetDefaultColWidth(90); }},
        {"default height", [&] { Grid->SetDefaultRowHeight(30); }},
        {"first column", [&] { Grid->SetColWidths(1, 120); }},
        {"first row", [&] { Grid->SetRowHeights(1, 40); }},
    };
    for (const Step& S : Steps) {
        // After each change and its queued events, the editor must lie within its cell and start
        // within 8 pixels of the cell's top-left.
        S.Change();
        QApplication::processEvents();
        const TRect Cell = Grid->CellRect(Grid->Col(), Grid->Row());
        const TRect At = Editor->BoundsRect();
        EXPECT_TRUE(At.Left >= Cell.Left && At.Right <= Cell.Right && At.Top >= Cell.Top &&
                    At.Bottom <= Cell.Bottom && At.Left - Cell.Left < 8 && At.Top - Cell.Top < 8)
            << S.What << ": editor " << At.Left << "," << At.Top << "-" << At.Right << ","
            << At.Bottom << " cell " << Cell.Left << "," << Cell.Top << "-" << Cell.Right << ","
            << Cell.Bottom;
    }
}

// Sizing a frozen column or row moves the edge of the fixed area.
TEST_F(SizesRanges, FrozenSizesMoveTheFixedArea) {
    Grid->SetFixedColCount(1);
    Grid->SetFixedRowCount(1);
    ASSERT_EQ(Grid->FixedCols(), 2);
    ASSERT_EQ(Grid->FixedRows(), 2);
    Grid->GetCol(1)->SetWidth(100);
    EXPECT_EQ(Grid->FixedWidth(), Grid->ColWidths(0) + 100);
    Grid->SetRowHeight(1, 40);
    EXPECT_EQ(Grid->FixedHeight(), Grid->RowHeights(0) + 40);
    Grid->SetRowHeights(1, 30);
    EXPECT_EQ(Grid->FixedHeight(), Grid->RowHeights(0) + 30);
    Grid->SetColWidths(1, 50);
    EXPECT_EQ(Grid->FixedWidth(), Grid->ColWidths(0) + 50);
    EXPECT_EQ(Grid->GetCol(1)->Width(), 50);
}

// Fewer rows than the top row needs: the top-left is pulled back and that is
// reported once.
TEST_F(SizesRanges, TopLeftPulledBackByFewerRowsIsReportedOnce) {
    // The top row is set to 40 before the handler is attached, so only the pull-back is logged.
    Grid->SetGridRowCount(60);
    Grid->SetTopRow(40);
    ASSERT_EQ(Grid->TopRow(), 40);
    std::vector<int> NewRows;
    Grid->OnTopLeftChanged = [&](TObject*, int, int, int, int NR, bool) { NewRows.push_back(NR); };
    // With 10 rows, everything fits and the top row must return to 1, reported once with the new
    // row 1.
    Grid->SetGridRowCount(10);
    EXPECT_EQ(Grid->TopRow(), 1);
    EXPECT_EQ(NewRows, std::vector<int>{1});
}

// A width the user drags, one set on the base control or a new default
// width is not the column's own width: a double-click on the edge brings
// that back.
TEST_F(SizesRanges, DoubleClickOnTheEdgeRestoresTheColumnsOwnWidth) {
    // 90 becomes column 2's own width. Each case then changes the pixel width in a different way,
    // and a double-click on the edge must bring back 90.
    Grid->GetCol(2)->SetWidth(90);
    const int Y = Grid->RowHeights(0) / 2;
    QWidget* W = Grid->Widget();
    // Recomputed on each use because every case changes the column's width and so moves its edge.
    auto Edge = [&] { return Grid->CalcColOffset(2) + Grid->ColWidths(2) - 1; };
    struct Case {
        const char* What;
        std::function<void()> Size;
    } Cases[] = {
        {"dragged",
         [&] {
             const int E = Edge();
             SendMouse(W, QEvent::MouseMove, QPoint(E, Y), Qt::NoButton);
             SendMouse(W, QEvent::MouseButtonPress, QPoint(E, Y));
             SendMouse(W, QEvent::MouseMove, QPoint(E + 60, Y), Qt::NoButton, Qt::LeftButton);
             SendMouse(W, QEvent::MouseButtonRelease, QPoint(E + 60, Y));
             QApplication::processEvents();
         }},
        {"set on the base control", [&] { Grid->SetColWidths(2, 150); }},
        {"the default width changed", [&] { Grid->SetDefaultColWidth(130); }},
    };
    for (const Case& C : Cases) {
        C.Size();
        // More than 120 proves the change took effect before the restore: the drag gives 150, the
        // base control 150 and the new default 130.
        ASSERT_GT(Grid->ColWidths(2), 120) << C.What;
        const int E = Edge();
        // Press, release, double-click, release: the order Qt delivers for a double-click, sent at
        // the edge without moving.
        SendMouse(W, QEvent::MouseMove, QPoint(E, Y), Qt::NoButton);
        SendMouse(W, QEvent::MouseButtonPress, QPoint(E, Y));
        SendMouse(W, QEvent::MouseButtonRelease, QPoint(E, Y));
        SendMouse(W, QEvent::MouseButtonDblClick, QPoint(E, Y));
        SendMouse(W, QEvent::MouseButtonRelease, QPoint(E, Y));
        QApplication::processEvents();
        EXPECT_EQ(Grid->ColWidths(2), 90) << C.What;
        EXPECT_EQ(Grid->GetCol(2)->Width(), 90) << C.What;
    }
}

// Dragging a column's or a row's edge leaves the grid's image as a fresh
// paint shows it, and the editor over its cell.
TEST_F(SizesRanges, DraggedEdgesLeaveTheImageAsAFreshPaint) {
    // Text goes into columns 2, 3 and 1 in turn over rows 1 to 5, so redrawn areas contain
    // something to compare. The current cell 2,3 gets an editor.
    for (int R = 1; R <= 5; ++R) Grid->SetCellValue(1 + R % 3, R, "text");
    GoTo(2, 3);
    QWidget* W = Grid->Widget();
    struct Case {
        const char* What;
        bool Column;
        int Index, By;
    } Cases[] = {{"column wider", true, 1, 40}, {"column narrower", true, 2, -30},
                 {"row taller", false, 1, 12}, {"row lower", false, 2, -5}};
    for (const Case& C : Cases) {
        QPoint From, To;
        // Columns are dragged by their right edge in the heading, rows by their bottom edge in the
        // row bar. By gives the signed distance.
        if (C.Column) {
            const int E = Grid->CalcColOffset(C.Index) + Grid->ColWidths(C.Index) - 1;
            From = QPoint(E, Grid->RowHeights(0) / 2);
            To = QPoint(E + C.By, From.y());
        } else {
            const int E = Grid->CalcRowOffset(C.Index) + Grid->RowHeights(C.Index) - 1;
            From = QPoint(Grid->ColWidths(0) / 2, E);
            To = QPoint(From.x(), E + C.By);
        }
        SendMouse(W, QEvent::MouseMove, From, Qt::NoButton);
        SendMouse(W, QEvent::MouseButtonPress, From);
        SendMouse(W, QEvent::MouseMove, To, Qt::NoButton, Qt::LeftButton);
        SendMouse(W, QEvent::MouseButtonRelease, To);
        QApplication::processEvents();
        // After the drag, the on-screen canvas is compared with a fresh PaintTo of the whole
        // window. Any pixel that a partial redraw left stale shows as a difference.
        Grid->Update();
        TBitmap Shot;
        Shot.SetSize(Grid->Width(), Grid->Height());
        Grid->PaintTo(Shot.Canvas());
        // PaintTo includes the window frame, so client pixel X,Y sits at X+F,Y+F in the shot.
        const int F = Grid->WindowFrameWidth();
        const TRect Client = Grid->ClientRect();
        const TRect Cur = Grid->CellRect(Grid->Col(), Grid->Row());
        int Differ = 0;
        for (int X = 0; X < Client.Right; ++X)
            for (int Y = 0; Y < Client.Bottom; ++Y) {
                // The editor's cell is the editor's to show.
                if (X >= Cur.Left && X < Cur.Right && Y >= Cur.Top && Y < Cur.Bottom) continue;
                Differ += Px(X, Y) != Shot.Canvas()->Pixels(X + F, Y + F);
            }
        EXPECT_EQ(Differ, 0) << C.What;
        // Besides the image, the editor must still lie inside its cell after the drag.
        const TRect At = Grid->GridControl()->Control()->BoundsRect();
        EXPECT_TRUE(At.Left >= Cur.Left && At.Right <= Cur.Right && At.Top >= Cur.Top &&
                    At.Bottom <= Cur.Bottom)
            << C.What;
    }
}

// Likewise a dragged row height gives way to the row's own.
TEST_F(SizesRanges, DoubleClickOnARowEdgeRestoresTheRowsOwnHeight) {
    // rrSingle allows sizing one row. Row 2's own height is 30, so the drag of 20 gives 50, and
    // row 3 is checked to stay at the default.
    Grid->SetResizeRows(rrSingle);
    Grid->SetRowHeight(2, 30);
    std::vector<int> Resized;
    Grid->OnRowResized = [&](TObject*, int R) { Resized.push_back(R); };
    QWidget* W = Grid->Widget();
    const int X = Grid->ColWidths(0) / 2;
    auto Edge = [&] { return Grid->CalcRowOffset(2) + Grid->RowHeights(2) - 1; };
    int E = Edge();
    SendMouse(W, QEvent::MouseMove, QPoint(X, E), Qt::NoButton);
    SendMouse(W, QEvent::MouseButtonPress, QPoint(X, E));
    SendMouse(W, QEvent::MouseMove, QPoint(X, E + 20), Qt::NoButton, Qt::LeftButton);
    SendMouse(W, QEvent::MouseButtonRelease, QPoint(X, E + 20));
    QApplication::processEvents();
    ASSERT_EQ(Grid->RowHeights(2), 50);
    EXPECT_EQ(Grid->GetRowHeight(2), 50);
    // One report naming row 2, even though the drag passes through intermediate heights.
    EXPECT_EQ(Resized, std::vector<int>{2});
    EXPECT_EQ(Grid->RowHeights(3), Grid->DefaultRowHeight());
    E = Edge();
    SendMouse(W, QEvent::MouseMove, QPoint(X, E), Qt::NoButton);
    SendMouse(W, QEvent::MouseButtonPress, QPoint(X, E));
    SendMouse(W, QEvent::MouseButtonRelease, QPoint(X, E));
    SendMouse(W, QEvent::MouseButtonDblClick, QPoint(X, E));
    SendMouse(W, QEvent::MouseButtonRelease, QPoint(X, E));
    QApplication::processEvents();
    // The double-click restores row 2's own 30 for both the pixel height and the row object.
    EXPECT_EQ(Grid->RowHeights(2), 30);
    EXPECT_EQ(Grid->GetRowHeight(2), 30);
}

} // namespace

// Row heights and column widths kept in step with the base control's pixel
// sizes, the counts of rows and columns that fit, the top-left reports and
// the grid's shared cell buttons and in-place controls.
namespace {

// Fixture for the second group, built on a grid shown on a form.
class SizesVisible : public ShownGridFixture {
protected:
    // Shows the grid with the given number of columns and rows and lets queued events run, so
    // sizes, scroll bars and painting have settled before a test reads them.
    void Show(int Cols, int Rows) {
        ShowGrid(Cols, Rows);
        QApplication::processEvents();
    }
};

TEST_F(SizesVisible, PixelRowHeightsReachTheRowObjects) {
    Show(4, 10);
    std::vector<int> Resized;
    Grid->OnRowResized = [&](TObject*, int R) { Resized.push_back(R); };
    // The pixel height of display row 3 reaches the row object of its data row, and the row's own
    // height (SetHeightValue) becomes 40 too.
    Grid->SetRowHeights(3, 40);
    EXPECT_EQ(Grid->GetRowHeight(Grid->GetDataRow(3)), 40);
    // A pixel change may touch any row: the report names none.
    EXPECT_EQ(Resized, std::vector<int>{-1});
    EXPECT_EQ(Grid->GetRow(Grid->GetDataRow(3))->SetHeightValue(), 40);
    // A negative height clamps to 0 for both the pixel height and the row object.
    Grid->SetRowHeights(4, -5);
    EXPECT_EQ(Grid->RowHeights(4), 0);
    EXPECT_EQ(Grid->GetRowHeight(Grid->GetDataRow(4)), 0);
}

TEST_F(SizesVisible, PixelColWidthsReachTheColumnObjects) {
    Show(4, 10);
    std::vector<int> Resized;
    Grid->OnColResized = [&](TObject*, int C) { Resized.push_back(C); };
    // A pixel width reaches the column's Width but not its own width, which stays 64. Only a
    // drop-down list grid (IsComboGrid) also takes the width as the column's own.
    Grid->SetColWidths(2, 120);
    EXPECT_EQ(Grid->GetCol(Variant(Grid->GetDataCol(2)))->Width(), 120);
    EXPECT_EQ(Resized, std::vector<int>{-1});
    // The width a reset returns to stays the column's own.
    EXPECT_EQ(Grid->GetCol(Variant(Grid->GetDataCol(2)))->SetWidthValue(), 64);
    // A negative width clamps to 0, as rows do.
    Grid->SetColWidths(3, -7);
    EXPECT_EQ(Grid->ColWidths(3), 0);
    EXPECT_EQ(Grid->GetCol(Variant(Grid->GetDataCol(3)))->Width(), 0);
    // A drop-down list grid keeps the widths it is given.
    Grid->SetIsComboGrid(true);
    Grid->SetColWidths(4, 90);
    EXPECT_EQ(Grid->GetCol(Variant(Grid->GetDataCol(4)))->SetWidthValue(), 90);
}

TEST_F(SizesVisible, ZeroDefaultsMakeEveryRowAndColumnOnePixel) {
    Show(4, 6);
    // Zero defaults are raised to 1 on both axes, and every existing row and column follows the
    // new default.
    Grid->SetDefaultRowHeight(0);
    EXPECT_EQ(Grid->DefaultRowHeight(), 1);
    for (int R = 1; R <= 6; ++R) {
        EXPECT_EQ(Grid->RowHeights(R), 1) << R;
        EXPECT_EQ(Grid->GetRowHeight(R), 1) << R;
    }
    Grid->SetDefaultColWidth(0);
    EXPECT_EQ(Grid->DefaultColWidth(), 1);
    for (int C = 1; C <= 4; ++C) {
        EXPECT_EQ(Grid->ColWidths(C), 1) << C;
        EXPECT_EQ(Grid->GetCol(Variant(C))->Width(), 1) << C;
    }
}

// Three small columns fit without scroll bars. A 600-pixel column brings the horizontal bar but
// not the vertical one; a 600-pixel row then brings the vertical one.
TEST_F(SizesVisible, WideColumnsBringTheHorizontalBar) {
    Show(3, 3);
    EXPECT_FALSE(Grid->GetHorzScrollBarVisible());
    Grid->SetColWidths(2, 600);
    EXPECT_TRUE(Grid->GetHorzScrollBarVisible());
    EXPECT_FALSE(Grid->GetVertScrollBarVisible());
    Grid->SetRowHeights(2, 600);
    EXPECT_TRUE(Grid->GetVertScrollBarVisible());
}

// One logged OnTopLeftChanged call: old and new top-left plus the user flag.
struct TTopLeftReport {
    int OldCol, OldRow, NewCol, NewRow;
    bool ByUser;
};

TEST_F(SizesVisible, TopLeftChangesAreReportedOnce) {
    Show(4, 60);
    std::vector<TTopLeftReport> Reports;
    Grid->OnTopLeftChanged = [&](TObject*, int OC, int OR, int NC, int NR, bool U) {
        Reports.push_back({OC, OR, NC, NR, U});
    };
    // A programmatic move to row 5 gives one report with column 1 unchanged and ByUser false. The
    // vertical scroll position follows to 5.
    Grid->SetTopRow(5);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].OldRow, 1);
    EXPECT_EQ(Reports[0].NewRow, 5);
    EXPECT_EQ(Reports[0].OldCol, 1);
    EXPECT_EQ(Reports[0].NewCol, 1);
    EXPECT_FALSE(Reports[0].ByUser);
    EXPECT_EQ(Grid->GetVertScrollPos(), 5);
    Grid->SetTopRow(5);
    EXPECT_EQ(Reports.size(), 1u);

    // Row 59 is beyond the largest top row, so the grid clamps it and reports the clamped row.
    Grid->SetTopRow(59);
    ASSERT_EQ(Reports.size(), 2u);
    EXPECT_EQ(Reports[1].NewRow, Grid->GetMaxTopRow());
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());

    // The log is cleared after resetting to row 1. The form is made active and focused so that the
    // typed PageDown reaches the grid.
    Grid->SetTopRow(1);
    Reports.clear();
    ShowActive(*Form);
    Grid->SetFocus();
    QApplication::processEvents();
    TypeKey(Grid->Widget(), Qt::Key_PageDown);
    QApplication::processEvents();
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_TRUE(Reports[0].ByUser);
    EXPECT_EQ(Reports[0].NewRow, Grid->TopRow());
    const int Before = Grid->TopRow();
    // A line-down scroll bar message moves the top row by exactly one. It is reported as the
    // user's and the scroll position follows.
    Grid->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    QApplication::processEvents();
    ASSERT_EQ(Reports.size(), 2u);
    EXPECT_TRUE(Reports[1].ByUser);
    EXPECT_EQ(Reports[1].OldRow, Before);
    EXPECT_EQ(Reports[1].NewRow, Before + 1);
    EXPECT_EQ(Grid->GetVertScrollPos(), Before + 1);
}

TEST_F(SizesVisible, AGrowingWindowPullsTheTopLeftBack) {
    Show(4, 30);
    // Scrolled to the bottom-most top row, then the window grows to 400x380. More rows fit, so the
    // largest top row falls and the top row must follow with a single report.
    Grid->SetTopRow(Grid->GetMaxTopRow());
    const int Top = Grid->TopRow();
    std::vector<TTopLeftReport> Reports;
    Grid->OnTopLeftChanged = [&](TObject*, int OC, int OR, int NC, int NR, bool U) {
        Reports.push_back({OC, OR, NC, NR, U});
    };
    Grid->SetBounds(0, 0, 400, 380);
    QApplication::processEvents();
    EXPECT_LT(Grid->TopRow(), Top);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].NewRow, Grid->TopRow());
}

TEST_F(SizesVisible, WithoutAWindowNothingIsVisible) {
    // This test has no shown grid, so it starts the Qt application itself before creating a
    // parentless grid.
    EnsureQtApplication();
    TgxGrid Lone(nullptr);
    Lone.SetGridColCount(5);
    Lone.SetGridRowCount(5);
    ASSERT_FALSE(Lone.HandleAllocated());
    // Pairs each count's name with its value so a failure names the count that was not 0.
    const std::vector<std::pair<const char*, int>> Counts = {
        {"LastVisibleCol", Lone.LastVisibleCol(1)},   {"LastVisibleRow", Lone.LastVisibleRow(1)},
        {"CompVisibleCols", Lone.CompVisibleCols(1)}, {"CompVisibleRows", Lone.CompVisibleRows(1)},
        {"PrevVisibleCols", Lone.PrevVisibleCols()},  {"PrevScrollRows", Lone.PrevScrollRows()},
        {"VisibleScrollRows", Lone.VisibleScrollRows()}, {"PrevScrollCols", Lone.PrevScrollCols()},
        {"VisibleScrollCols", Lone.VisibleScrollCols()}, {"MaxVisibleCol", Lone.MaxVisibleCol()},
        {"MaxVisibleRow", Lone.MaxVisibleRow()}};
    for (const auto& [Name, N] : Counts) EXPECT_EQ(N, 0) << Name;
}

// Ten columns of 64 and forty rows of 14 in a client of 382 x 282 with a
// row bar of 14 and a heading of 15, scrolled to column 3 and row 10.
TEST_F(SizesVisible, CountsFollowTheClientArea) {
    // Expected values with the sizes above: 368 pixels right of the row bar hold 5 whole columns
    // of 64, and column 8 starts inside. 267 pixels under the heading hold 19 whole rows of 14,
    // and row 29 starts at 15+19*14 = 281, inside 282. Rows 1 to 9 and columns 1 and 2 lie before
    // the top-left.
    Show(10, 40);
    Grid->SetTopRow(10);
    Grid->SetLeftCol(3);
    ASSERT_EQ(Grid->ClientWidth(), 382);
    ASSERT_EQ(Grid->ClientHeight(), 282);
    const std::vector<std::pair<const char*, std::pair<int, int>>> Counts = {
        {"LastVisibleCol", {Grid->LastVisibleCol(3), 8}},
        {"LastVisibleRow", {Grid->LastVisibleRow(10), 29}},
        {"CompVisibleCols", {Grid->CompVisibleCols(3), 5}},
        {"CompVisibleRows", {Grid->CompVisibleRows(10), 19}},
        {"PrevVisibleCols", {Grid->PrevVisibleCols(), 2}},
        {"PrevScrollRows", {Grid->PrevScrollRows(), 9}},
        {"PrevScrollCols", {Grid->PrevScrollCols(), 2}},
        {"VisibleScrollRows", {Grid->VisibleScrollRows(), 19}},
        {"VisibleScrollCols", {Grid->VisibleScrollCols(), 5}},
        {"MaxVisibleCol", {Grid->MaxVisibleCol(), 8}},
        {"MaxVisibleRow", {Grid->MaxVisibleRow(), 29}}};
    for (const auto& [Name, Got] : Counts) EXPECT_EQ(Got.first, Got.second) << Name;

    // Hidden rows take no room in the scroll counts.
    Grid->SetRowVisible(Grid->GetDataRow(5), false);
    Grid->SetRowVisible(Grid->GetDataRow(15), false);
    EXPECT_EQ(Grid->PrevScrollRows(), 8);
    EXPECT_EQ(Grid->VisibleScrollRows(), 19);
    EXPECT_EQ(Grid->LastVisibleRow(10), 30);
}

// A client area too small for the fixed area holds no whole line and no
// line to scroll to; the last line starting inside it is at least the first
// asked for. A grid without data lines counts nothing.
TEST_F(SizesVisible, CountsInAGridSmallerThanACellAndInAnEmptyOne) {
    Show(6, 30);
    // 30x20 is smaller than the fixed area. LastVisible* still gives at least the starting line,
    // 1, while every whole-line and scroll count is 0.
    Grid->SetBounds(0, 0, 30, 20);
    QApplication::processEvents();
    ASSERT_LT(Grid->ClientWidth(), Grid->FixedWidth());
    ASSERT_LT(Grid->ClientHeight(), Grid->FixedHeight());
    EXPECT_EQ(Grid->LastVisibleCol(1), 1);
    EXPECT_EQ(Grid->LastVisibleRow(1), 1);
    const std::vector<std::pair<const char*, int>> None = {
        {"CompVisibleCols", Grid->CompVisibleCols(1)}, {"CompVisibleRows", Grid->CompVisibleRows(1)},
        {"VisibleScrollCols", Grid->VisibleScrollCols()},
        {"VisibleScrollRows", Grid->VisibleScrollRows()},
        {"PrevScrollRows", Grid->PrevScrollRows()}, {"PrevVisibleCols", Grid->PrevVisibleCols()}};
    for (const auto& [Name, N] : None) EXPECT_EQ(N, 0) << Name;
    // Growing back shows whole lines again from the same top-left.
    Grid->SetBounds(0, 0, 400, 300);
    QApplication::processEvents();
    EXPECT_EQ(Grid->TopRow(), 1);
    EXPECT_GT(Grid->CompVisibleRows(1), 10);
    EXPECT_EQ(Grid->CompVisibleCols(1), 5);

    // With no data rows or columns, the scroll counts and MaxVisible* are 0.
    Grid->SetGridRowCount(0);
    Grid->SetGridColCount(0);
    QApplication::processEvents();
    const std::vector<std::pair<const char*, int>> Empty = {
        {"VisibleScrollCols", Grid->VisibleScrollCols()},
        {"VisibleScrollRows", Grid->VisibleScrollRows()},
        {"PrevScrollCols", Grid->PrevScrollCols()}, {"PrevScrollRows", Grid->PrevScrollRows()},
        {"MaxVisibleCol", Grid->MaxVisibleCol()}, {"MaxVisibleRow", Grid->MaxVisibleRow()}};
    for (const auto& [Name, N] : Empty) EXPECT_EQ(N, 0) << Name;
}

TEST_F(SizesVisible, LastShownRowAndColumnWhenAllFit) {
    // Four columns and three rows all fit, so the last shown are the last ones. Hiding data column
    // 4 and data row 3 moves them back by one.
    Show(4, 3);
    EXPECT_EQ(Grid->MaxVisibleRow(), 3);
    EXPECT_EQ(Grid->MaxVisibleCol(), 4);
    Grid->GetCol(Variant(Grid->GetDataCol(4)))->SetVisible(false);
    Grid->SetRowVisible(Grid->GetDataRow(3), false);
    EXPECT_EQ(Grid->MaxVisibleCol(), 3);
    EXPECT_EQ(Grid->MaxVisibleRow(), 2);
    Grid->SetRowVisible(Grid->GetDataRow(3), true);
    // In insert mode the insertion row after the 3 data rows is the last shown: RowCount()-1 = 4.
    Grid->SetGridMode(gmEditInsert);
    QApplication::processEvents();
    EXPECT_EQ(Grid->MaxVisibleRow(), Grid->RowCount() - 1);
    EXPECT_EQ(Grid->MaxVisibleRow(), 4);
}

TEST_F(SizesVisible, TheEditorFollowsARowAboveIt) {
    Show(4, 10);
    ShowActive(*Form);
    Grid->SetFocus();
    QApplication::processEvents();
    // Right once and Down three times from the first cell lands on 2,4, where the editor shows at
    // the cell's top.
    TypeKey(Grid->Widget(), Qt::Key_Right);
    for (int I = 0; I < 3; ++I) TypeKey(Grid->Widget(), Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_EQ(Grid->Col(), 2);
    ASSERT_EQ(Grid->Row(), 4);
    TgxCustomGridControl* Control = Grid->GridControl();
    ASSERT_NE(Control, nullptr);
    ASSERT_TRUE(Control->GetVisible());
    const int Top = Control->Control()->Top();
    EXPECT_EQ(Top, Grid->CellRect(2, 4).Top);
    // Row 2 is above the editor's row, so making it 12 taller moves the editor down by 12.
    // Widening column 1 by 9 moves it right by 9.
    Grid->SetRowHeights(2, Grid->RowHeights(2) + 12);
    QApplication::processEvents();
    EXPECT_EQ(Control->Control()->Top(), Top + 12);
    const int Left = Control->Control()->Left();
    Grid->SetColWidths(1, Grid->ColWidths(1) + 9);
    QApplication::processEvents();
    EXPECT_EQ(Control->Control()->Left(), Left + 9);
}

TEST_F(SizesVisible, CheckBoxPicturesShowInTheirStates) {
    Show(3, 3);
    // StoreData keeps the values set below. Rows 1, 2 and 3 get 1, 0 and 2 in a check column,
    // matched with the on, off and grayed bitmaps in Faces order.
    Grid->SetStoreData(true);
    Grid->GetCol(Variant(2))->SetControlType(ctCheck);
    Grid->SetCellValue(2, 1, Variant(1));
    Grid->SetCellValue(2, 2, Variant(0));
    Grid->SetCellValue(2, 3, Variant(2));
    const TColor Faces[3] = {static_cast<TColor>(0x0000FF), static_cast<TColor>(0x00FF00),
                             static_cast<TColor>(0xFF0000)};
    TBitmap Bitmaps[3];
    for (int I = 0; I < 3; ++I) {
        Bitmaps[I].SetSize(13, 13);
        Bitmaps[I].Canvas()->Brush()->SetColor(Faces[I]);
        Bitmaps[I].Canvas()->FillRect(Rect(0, 0, 13, 13));
    }
    QApplication::processEvents();
    Grid->SetCheckBoxOnBitmap(&Bitmaps[0]);
    Grid->SetCheckBoxOffBitmap(&Bitmaps[1]);
    Grid->SetCheckBoxGrayedBitmap(&Bitmaps[2]);
    QApplication::processEvents();
    // The widget grab includes the frame. O is the client origin on screen and W the grid's outer
    // corner on screen, so O-W is the offset from a client pixel into the image.
    const QImage Image = Grid->Widget()->grab().toImage();
    const TPoint O = Grid->ClientToScreen(Point(0, 0));
    const TPoint W = Grid->Parent()->ClientToScreen(Point(Grid->Left(), Grid->Top()));
    for (int R = 1; R <= 3; ++R) {
        const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(2), Grid->GetDisplayRow(R));
        int Found[3] = {0, 0, 0};
        for (int Y = Cell.Top; Y < Cell.Bottom; ++Y)
            for (int X = Cell.Left; X < Cell.Right; ++X) {
                const QRgb P = Image.pixel(O.X - W.X + X, O.Y - W.Y + Y);
                // Rebuilds a TColor from the pixel with red in the low byte, then green, then
                // blue, the same layout as the Faces values.
                const TColor C = static_cast<TColor>(qRed(P) | qGreen(P) << 8 | qBlue(P) << 16);
                for (int I = 0; I < 3; ++I) Found[I] += C == Faces[I];
            }
        for (int I = 0; I < 3; ++I)
            EXPECT_EQ(Found[I] > 0, I == R - 1) << "row " << R << " face " << I;
    }
}

TEST_F(SizesVisible, ControlsByType) {
    Show(4, 4);
    // Text maps to an edit control and check to a check control. Picture, none and default all map
    // to the default kind, but picture gets an instance of its own while none and default share
    // one.
    EXPECT_NE(dynamic_cast<TgxEditGridControl*>(Grid->GridCellControl(ctText)), nullptr);
    EXPECT_NE(dynamic_cast<TgxCheckGridControl*>(Grid->GridCellControl(ctCheck)), nullptr);
    for (const TgxControlType Type : {ctPicture, ctNone, ctDefault})
        EXPECT_NE(dynamic_cast<TgxDefaultGridControl*>(Grid->GridCellControl(Type)), nullptr)
            << static_cast<int>(Type);
    // Pictures have a default control of their own.
    EXPECT_NE(Grid->GridCellControl(ctPicture), Grid->GridCellControl(ctNone));
    EXPECT_EQ(Grid->GridCellControl(ctNone), Grid->GridCellControl(ctDefault));
}

} // namespace
