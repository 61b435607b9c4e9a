// What a browse-mode grid of 6 x 100,000 paints, checked with pixel probes
// on its backing image: frozen and hidden columns, a coloured row, a
// wrapped heading, a picture cell, the scaled scroll bar, page-downs, the
// thumb tracked to the end and the focus frame on the last row.
#include "grid/foundation/GridCommonVariant.h"
#include "grid/model/Columns.h"
#include "grid/model/GxGrid.h"
#include "grid/tests/GridShot.h"
#include "grid/model/DrawData.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/WindowScroll.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "FormTextFixture.h"
#include "ShownGridPixels.h"
#include "grid/model/GridControl.h"
#include "grid/model/InplaceControl.h"
#include "grid/view/GridReport.h"
#include "platform/gui/Scaling.h"
#include "platform/rtl/Streams.h"
#include <QApplication>
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

using namespace grid;

namespace {

constexpr int RowTotal = 100000;

class GridPaint : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 640, 420);
        Grid = new TgxGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 520, 320);
        Form->Show();
        Grid->SetGridMode(gmBrowse);
        Grid->SetStoreData(true);
        Grid->SetGridColCount(6);
        Grid->SetGridRowCount(RowTotal);
        Grid->SetColor(clWhite);
        Grid->SetLineColor(clSilver);
        for (int C = 1; C <= 6; ++C)
            Grid->GetCol(Variant(C))->SetHeading("Col " + std::to_string(C));
        Picture.SetSize(8, 8);
        Picture.Canvas()->Brush()->SetColor(clRed);
        Picture.Canvas()->FillRect(Rect(0, 0, 8, 8));
    }
    void TearDown() override { delete Form; }

    void PaintAll() {
        Grid->Invalidate();
        Grid->Update();
    }
    TColor Pixel(int X, int Y) { return Grid->Canvas()->Pixels(X, Y); }
    // Pixels of a rectangle that are neither of the two background colours.
    int Ink(const TRect& R, TColor Back) {
        int Count = 0;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                if (Pixel(X, Y) != Back) ++Count;
        return Count;
    }
    // Every pixel of a rectangle, after what is due has been painted.
    std::vector<TColor> PixelsOf(const TRect& R) {
        Grid->Update();
        std::vector<TColor> Pixels;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                Pixels.push_back(Pixel(X, Y));
        return Pixels;
    }
    int CountOf(const TRect& R, TColor Color) {
        int Count = 0;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                if (Pixel(X, Y) == Color) ++Count;
        return Count;
    }
    void SaveShot(const char* Name) { SaveControlShot(*Grid, Name); }

    TForm* Form = nullptr;
    TgxGrid* Grid = nullptr;
    TBitmap Picture;
};

} // namespace

TEST_F(GridPaint, BrowsingAHundredThousandRowsShowsEveryKindOfCellAndReachesTheEnd) {
    // One frozen column, column 3 hidden, row 4 yellow, a wrapped heading on
    // column 2 and a picture in column 5.
    Grid->SetFixedColCount(1);
    Grid->GetCol(Variant(3))->SetVisible(false);
    Grid->SetRowColor(4, clYellow);
    Grid->SetHeadingHeight(34);
    Grid->GetCol(Variant(2))->SetHeading("A heading long enough to wrap");
    Grid->GetCol(Variant(2))->SetHeadingWordWrap(uiOn);
    Grid->GetCol(Variant(5))->SetControlType(ctPicture);
    Grid->SetCellValue(5, 2, ObjectToVariant(&Picture));
    Grid->SetCellValue(1, 1, Variant(AnsiString("first")));
    Grid->SetCellValue(2, RowTotal, Variant(AnsiString("last row")));
    Grid->SetCellValue(1, RowTotal, Variant(AnsiString("end")));
    Grid->SetFocusBorder(fbSingle);
    Grid->SetFocusBorderColor(clRed);
    Grid->SetFocus();
    ASSERT_TRUE(Grid->Focused());
    Grid->UpdateScrollRange();
    PaintAll();
    SaveShot("grid_top");

    // The hidden column takes no room: column 4 starts where 3 would.
    EXPECT_EQ(Grid->CalcColOffset(4), Grid->CalcColOffset(2) + Grid->ColWidths(2));
    const TRect Yellow = Grid->CellRect(4, 4);
    EXPECT_EQ(Pixel(Yellow.Right - 2, Yellow.Bottom - 2), clYellow);
    EXPECT_EQ(Pixel(Grid->CellRect(4, 5).Right - 2, Grid->CellRect(4, 5).Bottom - 2), clWhite);
    const TRect Pic = Grid->CellRect(5, 2);
    EXPECT_EQ(Pixel((Pic.Left + Pic.Right) / 2, (Pic.Top + Pic.Bottom) / 2), clRed);
    // The wrapped heading has text in its upper and its lower half.
    const TRect Head = Grid->CellRect(2, 0);
    const int Middle = (Head.Top + Head.Bottom) / 2;
    const TColor HeadBack = Pixel(Head.Right - 2, Middle);
    EXPECT_GT(Ink(Rect(Head.Left + 2, Head.Top + 1, Head.Right - 2, Middle), HeadBack), 5);
    EXPECT_GT(Ink(Rect(Head.Left + 2, Middle, Head.Right - 2, Head.Bottom - 2), HeadBack), 5);
    // The current cell, the first after the frozen column, has its frame;
    // the row bar marks the current row.
    ASSERT_EQ(Grid->Col(), 2);
    const TRect First = Grid->CellRect(2, 1);
    // The frame starts one pixel in from the cell's left edge.
    EXPECT_EQ(Pixel(First.Left + 1, (First.Top + First.Bottom) / 2), clRed);
    EXPECT_NE(Pixel(Grid->CellRect(1, 1).Left, (First.Top + First.Bottom) / 2), clRed);
    const TRect Bar = Grid->CellRect(0, 1);
    EXPECT_GT(CountOf(Bar, clBlack), 10);

    // Above 32,767 rows the bar is scaled.
    TScrollInfo Info;
    Info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(Grid, SB_VERT, Info));
    EXPECT_EQ(Info.nMin, 0);
    EXPECT_EQ(Info.nMax, 32767);

    // Three pages down, then the thumb tracked to its end.
    for (int Page = 0; Page < 3; ++Page)
        Grid->Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_GT(Grid->TopRow(), 3 * 10);
    EXPECT_GT(GetScrollPos(Grid, SB_VERT), 0);
    Grid->SetThumbTracking(true);
    Grid->Perform(WM_VSCROLL, MakeWParam(SB_THUMBTRACK, 32767), 0);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    EXPECT_EQ(GetScrollPos(Grid, SB_VERT), 32767);
    Grid->SetCurrentCell(2, RowTotal);
    PaintAll();
    SaveShot("grid_end");

    const TRect Last = Grid->CellRect(2, RowTotal);
    ASSERT_FALSE(Last.Right <= Last.Left || Last.Bottom <= Last.Top);
    EXPECT_LE(Last.Bottom, Grid->ClientHeight());
    EXPECT_GT(Ink(Last, clWhite), 10);
    // The frozen column stays at the left with its text; the current cell
    // on the last row is framed.
    const TRect Frozen = Grid->CellRect(1, RowTotal);
    EXPECT_EQ(Frozen.Left, Grid->ColWidths(0));
    EXPECT_GT(Ink(Frozen, clWhite), 5);
    EXPECT_EQ(Last.Left, Frozen.Right + 1);
    EXPECT_EQ(Pixel(Last.Left + 1, (Last.Top + Last.Bottom) / 2), clRed);
    EXPECT_EQ(Pixel(Last.Right - 1, (Last.Top + Last.Bottom) / 2), clRed);
    EXPECT_GT(CountOf(Grid->CellRect(0, RowTotal), clBlack), 10);
}

TEST_F(GridPaint, DrawInfoAndCellLoadedHandlersChangeWhatIsPainted) {
    Grid->SetGridRowCount(5);
    Grid->SetCellValue(2, 2, Variant(AnsiString("x")));
    int Loaded = 0;
    Grid->OnCellLoaded = [&](TObject*, int DataCol, int DataRow, Variant& Value) {
        ++Loaded;
        if (DataCol == 3 && DataRow == 3) Value = 42; // a number in a text cell comes back as text
    };
    Grid->OnGetDrawInfo = [](TObject*, int DataCol, int DataRow, TgxDrawInfo& Info) {
        if (DataCol == 2 && DataRow == 2) {
            Info.Color = clLime;
            Info.HorzAlignment = htaDefault;
        }
    };
    PaintAll();
    EXPECT_GT(Loaded, 0);
    const TRect Green = Grid->CellRect(2, 2);
    EXPECT_EQ(Pixel(Green.Right - 2, Green.Bottom - 2), clLime);
    // "x" is drawn at the left: nothing but background on the right half.
    EXPECT_EQ(
        Ink(Rect((Green.Left + Green.Right) / 2, Green.Top, Green.Right, Green.Bottom), clLime), 0);
    EXPECT_GT(Ink(Grid->CellRect(3, 3), clWhite), 5);

    // A cancelled cell is left to the handler.
    Grid->OnPaintCell = [](TObject*, int DataCol, int DataRow, TRect, TgxPaintCellState,
                           bool& Cancel) { Cancel = DataCol == 3 && DataRow == 3; };
    Grid->Canvas()->Brush()->SetColor(clNavy);
    Grid->Canvas()->FillRect(Grid->CellRect(3, 3));
    Grid->OnGetDrawInfo = nullptr;
    Grid->InvalidateCell(3, 3);
    Grid->Update();
    const TRect Kept = Grid->CellRect(3, 3);
    EXPECT_EQ(Pixel(Kept.Right - 2, Kept.Bottom - 2), clNavy);
}

TEST_F(GridPaint, TheRowBarMarkFollowsTheCurrentRow) {
    Grid->SetGridRowCount(20);
    PaintAll();
    ASSERT_EQ(Grid->Row(), 1);
    EXPECT_GT(CountOf(Grid->CellRect(0, 1), clBlack), 10);
    Grid->Perform(WM_KEYDOWN, VK_DOWN, 0);
    Grid->Perform(WM_KEYDOWN, VK_DOWN, 0);
    Grid->Update();
    ASSERT_EQ(Grid->Row(), 3);
    EXPECT_EQ(CountOf(Grid->CellRect(0, 1), clBlack), 0);
    EXPECT_EQ(CountOf(Grid->CellRect(0, 2), clBlack), 0);
    EXPECT_GT(CountOf(Grid->CellRect(0, 3), clBlack), 10);
}

TEST_F(GridPaint, CellButtonsShowTheirPictures) {
    Grid->SetGridRowCount(5);
    Grid->SetGridMode(gmEdit);
    Grid->GetCol(Variant(2))->SetButtonType(btCombo);
    Grid->GetCol(Variant(3))->SetButtonType(btVertSpin);
    Grid->GetCol(Variant(4))->SetButtonType(btNormal);
    Grid->GetCol(Variant(4))->SetReadOnly(true);
    PaintAll();
    SaveShot("grid_buttons");
    // The button sits at the right of the cell: its picture is black there,
    // the text area left of it is not.
    const TRect Combo = Grid->CellRect(2, 3);
    const int ButtonLeft = Combo.Right - 15;
    EXPECT_GT(CountOf(Rect(ButtonLeft, Combo.Top, Combo.Right, Combo.Bottom), clBlack), 4);
    EXPECT_EQ(CountOf(Rect(Combo.Left, Combo.Top, ButtonLeft, Combo.Bottom), clBlack), 0);
    // A spin button shows one arrow in each half.
    const TRect Spin = Grid->CellRect(3, 3);
    const int Middle = (Spin.Top + Spin.Bottom) / 2;
    EXPECT_GT(CountOf(Rect(Spin.Right - 15, Spin.Top, Spin.Right, Middle), clBlack), 2);
    EXPECT_GT(CountOf(Rect(Spin.Right - 15, Middle, Spin.Right, Spin.Bottom), clBlack), 2);
    // A read-only cell of a text column keeps its button (ReadOnlyButton)
    // but only editable text cells draw it: no picture there.
    const TRect Detail = Grid->CellRect(4, 3);
    EXPECT_EQ(CountOf(Detail, clBlack), 0);
}

TEST_F(GridPaint, HeadingsShowSortPicturesAndButtons) {
    Grid->SetGridRowCount(5);
    Grid->SetHeadingHeight(20);
    constexpr TColor Mark = 0x505050; // the sort pictures' colour
    Grid->GetCol(Variant(2))->SetHeadingButton(cbCell);
    Grid->GetCol(Variant(2))->SetSortPicture(spUp);
    Grid->GetCol(Variant(3))->SetHeadingButton(cbCell);
    Grid->GetCol(Variant(3))->SetSortPicture(spDown);
    Grid->GetCol(Variant(3))->SetHeadingHorzAlignment(htaRight);
    Grid->GetCol(Variant(4))->SetSortPicture(spUp); // no heading button: no picture
    Grid->GetCol(Variant(5))->SetHeadingButton(cbButton);
    Grid->GetCol(Variant(6))->SetHeading("");
    PaintAll();
    SaveShot("grid_headings");
    const TRect Up = Grid->CellRect(2, 0);
    const int UpMiddle = (Up.Left + Up.Right) / 2;
    EXPECT_GT(CountOf(Rect(UpMiddle, Up.Top, Up.Right, Up.Bottom), Mark), 10);
    EXPECT_EQ(CountOf(Rect(Up.Left, Up.Top, UpMiddle, Up.Bottom), Mark), 0);
    // A right-aligned heading has its picture at the left.
    const TRect Down = Grid->CellRect(3, 0);
    const int DownMiddle = (Down.Left + Down.Right) / 2;
    EXPECT_GT(CountOf(Rect(Down.Left, Down.Top, DownMiddle, Down.Bottom), Mark), 10);
    EXPECT_EQ(CountOf(Rect(DownMiddle, Down.Top, Down.Right, Down.Bottom), Mark), 0);
    EXPECT_EQ(CountOf(Grid->CellRect(4, 0), Mark), 0);
    // The push button of column 5 has its white top line at the right.
    const TRect Push = Grid->CellRect(5, 0);
    EXPECT_GT(CountOf(Rect(Push.Right - 14, Push.Top + 1, Push.Right, Push.Top + 2), clWhite), 8);
    EXPECT_TRUE(Grid->MouseOverHeadingButton(Push.Right - 5, Push.Top + 5, 5));
    EXPECT_FALSE(Grid->MouseOverHeadingButton(Push.Left + 5, Push.Top + 5, 5));
    EXPECT_FALSE(Grid->MouseOverHeadingButton(Push.Right - 5, Push.Top + 5, 2));
    // Only the push button's top 14 pixels count; a whole-heading button
    // takes any point of the heading.
    Grid->SetHeadingHeight(30);
    const TRect Tall = Grid->CellRect(5, 0);
    EXPECT_TRUE(Grid->MouseOverHeadingButton(Tall.Right - 5, Tall.Top + 13, 5));
    EXPECT_FALSE(Grid->MouseOverHeadingButton(Tall.Right - 5, Tall.Top + 20, 5));
    EXPECT_TRUE(Grid->CanClickHeading(Tall.Right - 5, Tall.Top + 5, 5));
    EXPECT_FALSE(Grid->CanClickHeading(Tall.Left + 5, Tall.Top + 5, 5));
    EXPECT_TRUE(Grid->CanClickHeading(Up.Left + 5, 25, 2));
    EXPECT_FALSE(Grid->CanClickHeading(Up.Left + 5, 25, 4));
    EXPECT_FALSE(Grid->CanClickHeading(Up.Left + 5, 5, 7));
    Grid->SetHeadingHeight(20);
    PaintAll();
    // An empty heading shows only its background.
    const TRect Empty = Grid->CellRect(6, 0);
    const TColor Back = Pixel(Empty.Left + 3, Empty.Top + 5);
    EXPECT_EQ(CountOf(Rect(Empty.Left + 2, Empty.Top + 2, Empty.Right - 2, Empty.Bottom - 2), Back),
              (Empty.Right - Empty.Left - 4) * (Empty.Bottom - Empty.Top - 4));
}

TEST_F(GridPaint, SelectedRowsShowInTheSelectionColourOrInverted) {
    Grid->SetGridRowCount(6);
    Grid->RowSelection().SetSelected(3, true);
    Grid->CheckGridStatus();
    ASSERT_EQ(Grid->GridStatus(), grRowSelect);
    Grid->SetSelectionType(sltColor);
    Grid->SetSelectionColor(clNavy);
    PaintAll();
    const TRect Cell = Grid->CellRect(2, 3);
    EXPECT_EQ(Pixel(Cell.Right - 2, Cell.Bottom - 2), clNavy);
    EXPECT_EQ(Pixel(Grid->CellRect(2, 4).Right - 2, Grid->CellRect(2, 4).Bottom - 2), clWhite);
    // Inverted: white turns black, the silver line under the cell dark grey.
    Grid->SetSelectionType(sltInvert);
    PaintAll();
    EXPECT_EQ(Pixel(Cell.Right - 2, Cell.Bottom - 2), clBlack);
    EXPECT_EQ(Pixel(Cell.Right - 2, Cell.Bottom), 0x3F3F3F);
    EXPECT_EQ(Pixel(Grid->CellRect(2, 4).Right - 2, Grid->CellRect(2, 4).Bottom - 2), clWhite);
}

TEST_F(GridPaint, TheFocusFrameAndColoursShowOnlyWhenConfiguredAndFocused) {
    Grid->SetGridRowCount(5);
    Grid->SetFocusBorder(fbNone);
    Grid->SetFocus();
    ASSERT_TRUE(Grid->Focused());
    PaintAll();
    const TRect Cur = Grid->CellRect(Grid->Col(), Grid->Row());
    EXPECT_EQ(Ink(Cur, clWhite), 0);
    EXPECT_FALSE(Grid->DisplayFocusRect(Grid->Col(), Grid->Row()));
    // A focus colour alone is a focus look: the current cell takes it.
    Grid->SetFocusColor(clYellow);
    PaintAll();
    EXPECT_EQ(Pixel(Cur.Right - 2, Cur.Bottom - 2), clYellow);
    EXPECT_EQ(
        Pixel(Grid->CellRect(Grid->Col(), 3).Right - 2, Grid->CellRect(Grid->Col(), 3).Bottom - 2),
        clWhite);
    // Without the focus, no focus look.
    auto* Other = new TgxGrid(Form);
    Other->SetParent(Form);
    Other->SetBounds(0, 330, 100, 60);
    Other->SetFocus();
    ASSERT_FALSE(Grid->Focused());
    PaintAll();
    EXPECT_EQ(Pixel(Cur.Right - 2, Cur.Bottom - 2), clWhite);
}

TEST_F(GridPaint, EmptyAreaTakesTheGridColourAndRaisedCellsGreyLines) {
    Grid->SetGridRowCount(3);
    Grid->SetColor(clAqua);
    Grid->GetCol(Variant(3))->SetIs3D(true);
    PaintAll();
    // Right of the last column and below the last row: the grid's colour.
    const TRect Last = Grid->CellRect(6, 3);
    ASSERT_LT(Last.Right + 2, Grid->ClientWidth());
    ASSERT_LT(Last.Bottom + 2, Grid->ClientHeight());
    EXPECT_EQ(Pixel(Last.Right + 2, Last.Top + 2), clAqua);
    EXPECT_EQ(Pixel(Last.Left + 2, Last.Bottom + 2), clAqua);
    // The line under a raised cell is grey, under a plain one the line colour.
    const TRect Raised = Grid->CellRect(3, 2);
    const TRect Plain = Grid->CellRect(4, 2);
    EXPECT_EQ(Pixel(Raised.Left + 5, Raised.Bottom), clGray);
    EXPECT_EQ(Pixel(Plain.Left + 5, Plain.Bottom), clSilver);
    // A grid colour of its own also colours raised cells; with the window
    // colour a raised cell is in button face.
    EXPECT_EQ(Pixel(Raised.Right - 2, Raised.Bottom - 2), clAqua);
    Grid->SetColor(clWindow);
    PaintAll();
    EXPECT_EQ(Pixel(Raised.Right - 2, Raised.Bottom - 2), ColorToRGB(clBtnFace));
    EXPECT_EQ(Pixel(Plain.Right - 2, Plain.Bottom - 2), ColorToRGB(clWindow));
}

TEST_F(GridPaint, AFocusedPictureCellShowsItsFocusColourCheckeredOverThePicture) {
    Grid->SetGridRowCount(5);
    Grid->GetCol(Variant(2))->SetControlType(ctPicture);
    Grid->SetCellValue(2, 2, ObjectToVariant(&Picture));
    Grid->SetCellValue(2, 3, ObjectToVariant(&Picture));
    Grid->SetFocusColor(clLime);
    Grid->SetFocusBorder(fbNone);
    Grid->SetFocus();
    Grid->SetCurrentCell(2, 2);
    PaintAll();
    const TRect Cell = Grid->CellRect(2, 2);
    const int Y = (Cell.Top + Cell.Bottom) / 2;
    // Every other pixel (counted on the window) takes the colour, the rest
    // keep the picture.
    for (int X = (Cell.Left + Cell.Right) / 2 - 2; X < (Cell.Left + Cell.Right) / 2 + 2; ++X)
        EXPECT_EQ(Pixel(X, Y), (X + Y) % 2 == 0 ? clLime : clRed) << X;
    // The picture cell that is not current shows its picture alone.
    const TRect Other = Grid->CellRect(2, 3);
    EXPECT_EQ(CountOf(Other, clLime), 0);
    EXPECT_GT(CountOf(Other, clRed), 20);
}

TEST_F(GridPaint, CheckBoxStylesDrawTheirOwnLooks) {
    Grid->SetGridRowCount(3);
    Grid->GetCol(Variant(2))->SetControlType(ctCheck);
    Grid->SetCheckBoxValues("Yes|No");
    Grid->SetCellValue(2, 2, Variant(AnsiString("Yes")));
    Grid->SetCurrentCell(1, 1);
    const TRect Box = Grid->CellRect(2, 2);
    auto Look = [&] {
        Grid->Invalidate();
        return PixelsOf(Box);
    };
    EXPECT_EQ(Grid->CheckBoxStyle(), stCheck);
    const auto Tick = Look();
    Grid->SetCheckBoxStyle(stCross);
    const auto Cross = Look();
    Grid->SetCheckBoxStyle(stFlat);
    const auto Flat = Look();
    EXPECT_NE(Tick, Cross);
    EXPECT_NE(Tick, Flat);
    EXPECT_NE(Cross, Flat);
    Grid->SetCheckBoxStyle(stCheck);
    EXPECT_EQ(Look(), Tick);
}

TEST_F(GridPaint, TheInsertionRowShowsItsMarkInTheRowBar) {
    Grid->SetGridMode(gmEditInsert);
    Grid->SetGridRowCount(3);
    ASSERT_TRUE(Grid->IsInsertRow(4));
    Grid->SetCurrentCell(1, 1);
    PaintAll();
    const TRect Insert = Grid->CellRect(0, 4);
    const TRect Plain = Grid->CellRect(0, 3);
    EXPECT_GT(CountOf(Insert, clBlack), 10);
    EXPECT_EQ(CountOf(Plain, clBlack), CountOf(Grid->CellRect(0, 2), clBlack));
    // The current row's mark is another picture than the insertion mark.
    EXPECT_GT(CountOf(Grid->CellRect(0, 1), clBlack), 10);
}

TEST_F(GridPaint, ACellButtonIsFlatRaisedUnderTheMouseAndPressedWhileHeld) {
    Grid->SetGridMode(gmEdit);
    Grid->SetGridRowCount(5);
    Grid->SetAlwaysDetectButton(true);
    Grid->SetCellButtonType(2, 2, btNormal);
    Grid->SetFocus();
    PaintAll();
    TgxDrawData Data;
    Grid->GetDrawData(2, 2, Data, true);
    const TRect B = Data.ButtonRect;
    ASSERT_FALSE(B.Right <= B.Left || B.Bottom <= B.Top);
    auto Look = [&] { return PixelsOf(B); };
    const auto Flat = Look();
    const int X = (B.Left + B.Right) / 2;
    const int Y = (B.Top + B.Bottom) / 2;
    Grid->Perform(WM_MOUSEMOVE, 0, PointToLParam(X, Y));
    const auto Hot = Look();
    Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(X, Y));
    ASSERT_EQ(Grid->MouseStatus(), msButtonDown);
    const auto Down = Look();
    EXPECT_NE(Hot, Flat);
    EXPECT_NE(Down, Flat);
    EXPECT_NE(Down, Hot);
    Grid->Perform(WM_LBUTTONUP, 0, PointToLParam(X, Y));
    Grid->Perform(WM_MOUSEMOVE, 0, PointToLParam(Grid->CellRect(1, 4).Left + 2, Y + 40));
    EXPECT_EQ(Look(), Flat);
}

TEST_F(GridPaint, AHeadingHeldDownSinksAndMovesItsText) {
    Grid->SetGridRowCount(5);
    Grid->SetHeadingButton(hbCell);
    PaintAll();
    const TRect Head = Grid->CellRect(3, 0);
    auto Look = [&] { return PixelsOf(Head); };
    const auto Up = Look();
    const int X = (Head.Left + Head.Right) / 2;
    Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(X, 5));
    ASSERT_EQ(Grid->MouseStatus(), msHeadingDown);
    const auto Held = Look();
    // The edge along the top and the left sinks.
    const int W = Head.Right - Head.Left;
    int EdgeChanged = 0;
    for (int Xi = 2; Xi < W - 2; ++Xi)
        if (Held[std::size_t(Xi)] != Up[std::size_t(Xi)]) ++EdgeChanged;
    EXPECT_GT(EdgeChanged, W / 2);
    // The text moved one pixel right and down: the held picture, shifted
    // back, matches the raised one inside the edges.
    int Same = 0;
    int Compared = 0;
    for (int Y = 3; Y < Head.Bottom - Head.Top - 2; ++Y)
        for (int Xi = 3; Xi < W - 3; ++Xi) {
            ++Compared;
            if (Held[std::size_t(Y * W + Xi)] == Up[std::size_t((Y - 1) * W + Xi - 1)]) ++Same;
        }
    EXPECT_EQ(Same, Compared);
    Grid->Perform(WM_LBUTTONUP, 0, PointToLParam(X, 5));
    EXPECT_EQ(Look(), Up);
}

// Whatever sizes the program gives the buttons and their edges, every kind
// of button paints, lit, pressed and flat, without its sums running past
// the largest int, and the cells without a button paint as before.
TEST_F(GridPaint, ButtonsOfAnySizePaintAndLeaveTheOtherCellsAlone) {
    Grid->SetGridRowCount(5);
    Grid->SetGridMode(gmEdit);
    Grid->SetAlwaysDetectButton(true);
    const TgxButtonType Types[] = {btCombo, btNormal, btVertSpin, btHorzSpin, btDateTimePopup};
    for (int C = 1; C <= 5; ++C)
        Grid->GetCol(Variant(C))->SetButtonType(Types[C - 1]);
    PaintAll();
    const TRect Plain = Grid->CellRect(6, 3);
    const std::vector<TColor> Before = PixelsOf(Plain);
    struct TCase {
        const char* Name;
        int Edge, Face;
    };
    const TCase Cases[] = {
        {"largest face", 2, INT_MAX},
        {"largest edge", INT_MAX, 11},
        {"largest both", INT_MAX, INT_MAX},
        {"smallest both", INT_MIN, INT_MIN},
        {"smallest edge, largest face", INT_MIN, INT_MAX},
        {"largest edge, smallest face", INT_MAX, INT_MIN},
    };
    for (const bool Flat : {false, true}) {
        Grid->SetFlatButtons(Flat);
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(std::string(Case.Name) + (Flat ? ", flat" : ""));
            Grid->SetButtonEdgeWidth(Case.Edge);
            Grid->SetDefaultButtonWidth(Case.Face);
            Grid->SetDefaultButtonHeight(Case.Face);
            Grid->SetSpinButtonWidth(Case.Face);
            Grid->SetSpinButtonHeight(Case.Face);
            PaintAll();
            for (int C = 1; C <= 5; ++C) {
                const TRect Cell = Grid->CellRect(C, 3);
                const LPARAM At = PointToLParam(Cell.Right - 2, Cell.Top + 2);
                Grid->Perform(WM_MOUSEMOVE, 0, At);
                Grid->Update();
                Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At);
                Grid->Update();
                Grid->Perform(WM_LBUTTONUP, 0, At);
                Grid->Update();
            }
            EXPECT_EQ(PixelsOf(Plain), Before);
        }
    }
}

// The paint driver of the grid as a program drives it: what a paint draws
// and raises, the counters that hold painting and redrawing off, bulk
// changes under fast assign, the row bar's marks and scaling.
namespace {

using namespace grid;

// A grid that keeps the display cells it painted.
class TPaintLogGrid : public TgxGrid {
public:
    using TgxGrid::TgxGrid;
    void DoDrawCell(int DisplayCol, int DisplayRow, bool Selected, const TRect& Rect) override {
        Drawn.insert({DisplayCol, DisplayRow});
        TgxGrid::DoDrawCell(DisplayCol, DisplayRow, Selected, Rect);
    }
    std::set<std::pair<int, int>> Drawn;
};

class PaintDriver : public ShownGridPixels {
protected:
    // A logging grid in place of the fixture's, shown and painted once.
    TPaintLogGrid* ShowLogging(int Cols, int Rows) {
        ShowGrid(Cols, Rows);
        delete Grid;
        auto* G = new TPaintLogGrid(Form);
        G->SetParent(Form);
        G->SetBounds(0, 0, 400, 300);
        G->SetGridColCount(Cols);
        G->SetGridRowCount(Rows);
        G->OnPaint = [this](TObject*) { ++Paints; };
        Grid = G;
        Repaint();
        return G;
    }
    void Repaint() {
        QApplication::processEvents();
        Grid->Invalidate();
        Grid->Update();
        QApplication::processEvents();
    }
    int Paints = 0;
};

TEST_F(PaintDriver, EveryPaintRaisesOnPaintOnceAndOnlyCellsInTheClipAreDrawn) {
    TPaintLogGrid* G = ShowLogging(5, 8);
    const int Before = Paints;
    Repaint();
    EXPECT_EQ(Paints, Before + 1);
    G->Drawn.clear();
    G->InvalidateCell(2, 3);
    G->Update();
    EXPECT_EQ(G->Drawn, (std::set<std::pair<int, int>>{{2, 3}}));
}

TEST_F(PaintDriver, InvalidatingARowOrAColumnTakesInItsFixedCells) {
    TPaintLogGrid* G = ShowLogging(4, 6);
    G->Drawn.clear();
    G->InvalidateRow(3);
    G->Update();
    EXPECT_TRUE(G->Drawn.count({0, 3})) << "row bar cell";
    EXPECT_TRUE(G->Drawn.count({4, 3}));
    for (const auto& C : G->Drawn)
        EXPECT_EQ(C.second, 3);
    G->Drawn.clear();
    G->InvalidateCol(2);
    G->Update();
    EXPECT_TRUE(G->Drawn.count({2, 0})) << "heading cell";
    EXPECT_TRUE(G->Drawn.count({2, 6}));
    for (const auto& C : G->Drawn)
        EXPECT_EQ(C.first, 2);
}

// A sequence of calls on one counter and whether it is on afterwards.
struct TCounterCase {
    const char* Name;
    std::vector<bool> Calls;
    bool PaintOn;
};

TEST_F(PaintDriver, CountersNeverGoBelowZero) {
    EnsureQtApplication();
    const TCounterCase Cases[] = {
        {"more ons than offs", {true, true, false, true, true}, true},
        {"on before off", {true, true, false}, false},
        {"nested offs", {false, false, true}, false},
        {"balanced", {false, false, true, true}, true},
    };
    for (const TCounterCase& C : Cases) {
        TgxGrid G(nullptr);
        for (bool B : C.Calls)
            G.SetEnablePaint(B);
        EXPECT_EQ(G.GetEnablePaint(), C.PaintOn) << C.Name;
        for (bool B : C.Calls)
            G.SetEnableRedraw(B);
        EXPECT_EQ(G.GetEnableRedraw(), C.PaintOn) << C.Name;
        for (bool B : C.Calls)
            G.SetSetComboExtents(B);
        EXPECT_EQ(G.GetSetComboExtents(), C.PaintOn) << C.Name;
        for (bool B : C.Calls)
            G.SetFocusRectDisabled(!B);
        EXPECT_EQ(G.GetFocusRectDisabled(), !C.PaintOn) << C.Name;
    }
}

TEST_F(PaintDriver, NothingPaintsWhilePaintingOrRedrawingIsOff) {
    ShowLogging(3, 3);
    Grid->SetEnablePaint(false);
    int Before = Paints;
    Repaint();
    EXPECT_EQ(Paints, Before);
    // What was put off is still due.
    Grid->SetEnablePaint(true);
    Grid->Update();
    QApplication::processEvents();
    EXPECT_GT(Paints, Before);

    Grid->SetEnableRedraw(false);
    Before = Paints;
    Repaint();
    EXPECT_EQ(Paints, Before);
    // Redrawing on again repaints at once.
    Grid->SetEnableRedraw(true);
    EXPECT_GT(Paints, Before);
}

TEST_F(PaintDriver, NestedFastAssignEndsWithTheOuterCallAndThenChecksTheTopLeft) {
    ShowLogging(3, 60);
    Grid->SetTopRow(30);
    ASSERT_EQ(Grid->TopRow(), 30);
    Grid->SetFastAssign(true);
    Grid->SetFastAssign(true);
    Grid->SetGridRowCount(4);
    const int Before = Paints;
    Grid->Invalidate();
    Grid->Update();
    Grid->InvalidateRow(1);
    Grid->InvalidateCol(1);
    Grid->InvalidateCell(1, 1);
    QApplication::processEvents();
    EXPECT_EQ(Paints, Before);
    Grid->SetFastAssign(false);
    EXPECT_TRUE(Grid->GetFastAssign());
    QApplication::processEvents();
    EXPECT_EQ(Paints, Before);
    Grid->SetFastAssign(false);
    EXPECT_FALSE(Grid->GetFastAssign());
    EXPECT_TRUE(Grid->GetEnablePaint());
    EXPECT_EQ(Grid->TopRow(), 1);
    Grid->Update();
    QApplication::processEvents();
    EXPECT_GT(Paints, Before);
    // One more end than starts changes nothing.
    Grid->SetFastAssign(false);
    EXPECT_FALSE(Grid->GetFastAssign());
    EXPECT_TRUE(Grid->GetEnablePaint());
}

TEST_F(PaintDriver, AFailingCellPainterLeavesTheGridAndTheSharedCanvasFree) {
    ShowLogging(3, 3);
    auto* Other = new TgxGrid(Form);
    Other->SetParent(Form);
    Other->SetBounds(400, 0, 150, 150);
    int OtherPaints = 0;
    Other->OnPaint = [&](TObject*) { ++OtherPaints; };
    bool Fail = true;
    static_cast<TgxGrid*>(Grid)->OnPaintCell = [&](TObject*, int, int, TRect, TgxPaintCellState,
                                                   bool&) {
        if (Fail) throw std::runtime_error("painter failed");
    };
    try {
        Repaint();
    } catch (...) {
    }
    Fail = false;
    EXPECT_FALSE(Grid->Painting());
    const int Before = Paints;
    Repaint();
    EXPECT_GT(Paints, Before);
    Other->Invalidate();
    Other->Update();
    EXPECT_GT(OtherPaints, 0);
}

// A cell painter that raises fails the window's paint, whoever asked for
// it: the failure goes to the application's error display, never to the
// code that asked for the update, and the grid paints again afterwards.
TEST_F(PaintDriver, AFailingCellPainterGoesToTheErrorDisplayNotToTheCaller) {
    ShowLogging(3, 3);
    auto* G = static_cast<TgxGrid*>(Grid);
    const struct {
        const char* Name;
        std::function<void()> Ask;
    } Cases[] = {
        {"Update", [&] { G->Invalidate(); G->Update(); }},
        {"Repaint", [&] { G->Repaint(); }},
        {"event loop", [&] { G->Invalidate(); QApplication::processEvents(); }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        QApplication::processEvents();
        std::vector<AnsiString> Shown;
        Application->OnException = [&](TObject*, const Exception& E) { Shown.push_back(E.Message); };
        G->OnPaintCell = [](TObject*, int, int, TRect, TgxPaintCellState, bool&) {
            throw Exception("painter failed");
        };
        EXPECT_NO_THROW(C.Ask());
        G->OnPaintCell = nullptr;
        Application->OnException = nullptr;
        ASSERT_FALSE(Shown.empty());
        EXPECT_EQ(Shown.front(), "painter failed");
        EXPECT_FALSE(G->Painting());
        const int Before = Paints;
        Repaint();
        EXPECT_GT(Paints, Before);
    }
}

TEST_F(PaintDriver, TheAreaPastTheLastColumnAndRowTakesTheGridColour) {
    ShowFocused(2, 3);
    Grid->SetColor(clYellow);
    for (int C = 1; C <= 2; ++C)
        Grid->GetCol(C)->SetColor(clLime);
    Shot();
    const TRect Last = Grid->CellRect(2, 3);
    EXPECT_EQ(At(Last.Right + 5, Last.Top + 3), clYellow);
    EXPECT_EQ(At(Last.Left + 3, Last.Bottom + 5), clYellow);
    EXPECT_EQ(At(Last.Left + 3, Last.Top + 3), clLime);
    // With the last row cut by the bottom edge nothing is left below it.
    Grid->SetGridRowCount(40);
    Shot();
    const int H = Grid->ClientHeight();
    EXPECT_EQ(At(Grid->CellRect(1, 1).Left + 3, H - 1), clLime);
}

// The line settings and what the lines under a 3-D cell and under the fixed
// rows then look like.
struct TLineCase {
    const char* Name;
    TgxGridLines Lines;
    TColor FixedLine;
    TColor Under3D;    // the line under and right of a 3-D cell
    TColor UnderPlain; // the line under a plain cell
    TColor UnderFixed; // the line under the fixed data row
};

TEST_F(PaintDriver, LinesFollowTheirSettingsAndThe3DCells) {
    const TColor Line = clSilver;
    const TLineCase Cases[] = {
        {"no lines", TgxGridLines::glNone, clBlack, clGray, clWhite, clNone},
        {"both, fixed line unset", TgxGridLines::glBoth, clNone, clGray, Line, Line},
        {"both, fixed line red", TgxGridLines::glBoth, clRed, clGray, Line, clRed},
        {"across only", TgxGridLines::glHorzLines, clRed, clGray, Line, clRed},
    };
    for (const TLineCase& C : Cases) {
        ShowFocused(4, 5);
        Grid->SetColor(clWhite);
        Grid->SetLineColor(Line);
        Grid->SetGridLines(C.Lines);
        Grid->SetFixedLineColor(C.FixedLine);
        Grid->SetFixedRowCount(1);
        Grid->SetCellIs3D(2, 3, true);
        Grid->SetCol(1);
        Grid->SetRow(4);
        Grid->Invalidate();
        Shot();
        // The last pixel of a cell's span, its line included when it has one.
        const auto Below = [&](int Col, int Row) { return Grid->CellRect(Col, Row + 1).Top - 1; };
        const int Right = Grid->CellRect(3, 3).Left - 1;
        EXPECT_EQ(At(Grid->CellRect(2, 3).Left + 5, Below(2, 3)), C.Under3D) << C.Name;
        EXPECT_EQ(At(Right, Grid->CellRect(2, 3).Top + 5), C.Under3D) << C.Name;
        EXPECT_EQ(At(Grid->CellRect(3, 4).Left + 5, Below(3, 4)), C.UnderPlain) << C.Name;
        if (C.UnderFixed != clNone)
            EXPECT_EQ(At(Grid->CellRect(3, 1).Left + 5, Below(3, 1)), C.UnderFixed) << C.Name;
        delete Form;
        Form = nullptr;
    }
}

class RowBarMarks : public PaintDriver {
protected:
    void ShowEditing() {
        ShowGrid(3, 4);
        Grid->SetStoreData(true);
        ShowActive(*Form);
        Grid->SetFocus();
        QApplication::processEvents();
        Grid->SetCurrentCell(2, 2);
        QApplication::processEvents();
    }
    // The row bar cell of a display row as it shows, from its own top-left.
    std::vector<TColor> Mark(int Row) {
        Shot();
        const TRect R = Grid->CellRect(0, Row);
        std::vector<TColor> Out;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                Out.push_back(At(X, Y));
        return Out;
    }
    void TypeInto() {
        QWidget* W = QApplication::focusWidget();
        TypeKey(W ? W : Grid->Widget(), Qt::Key_A, "a", Qt::NoModifier);
        QApplication::processEvents();
    }
};

TEST_F(RowBarMarks, TheCurrentRowShowsItsArrowAndAnEditedRowItsChangedMark) {
    struct {
        TgxRowChangedIndicator Indicator;
        bool ChangedMark;
    } const Cases[] = {
        {TgxRowChangedIndicator::riOn, true},
        {TgxRowChangedIndicator::riAutoReset, true},
        {TgxRowChangedIndicator::riOff, false},
    };
    for (const auto& C : Cases) {
        ShowEditing();
        Grid->SetRowChangedIndicator(C.Indicator);
        const std::vector<TColor> Plain = Mark(1);
        const std::vector<TColor> Arrow = Mark(2);
        EXPECT_NE(Arrow, Plain);
        TypeInto();
        const std::vector<TColor> Edited = Mark(2);
        EXPECT_EQ(Edited != Arrow, C.ChangedMark) << static_cast<int>(C.Indicator);
        EXPECT_NE(Edited, Plain);
        EXPECT_EQ(Mark(3), Plain);
        delete Form;
        Form = nullptr;
    }
}

TEST_F(RowBarMarks, WithoutTheIndicatorTheCurrentRowIsPlain) {
    ShowEditing();
    Grid->SetRowBarIndicator(false);
    EXPECT_EQ(Mark(2), Mark(1));
    Grid->SetRowBarIndicator(true);
    EXPECT_NE(Mark(2), Mark(1));
}

// A grid's own sizes after its form is scaled by 3/2; only an auto-scaling
// grid scales them, and its editor goes with its cell.
TEST_F(RowBarMarks, ScalingTheFormScalesTheGridsOwnSizesAndKeepsTheEditorOverItsCell) {
    struct {
        bool AutoScale;
        int M, D;
    } const Cases[] = {{true, 3, 2}, {false, 3, 2}, {true, 2, 2}};
    for (const auto& C : Cases) {
        ShowEditing();
        Grid->SetAlwaysShowEditor(true);
        Grid->SetHeadingParentFont(false);
        Grid->HeadingFont()->SetSize(8);
        Grid->SetAutoScale(C.AutoScale);
        Grid->SetCurrentCell(2, 2);
        QApplication::processEvents();
        const int Heading = Grid->GetHeadingHeight(), RowBar = Grid->GetRowBarWidth(),
                  ButtonW = Grid->DefaultButtonWidth(), ButtonH = Grid->DefaultButtonHeight(),
                  Width = Grid->GetCol(2)->Width(), Height = Grid->GetRowHeight(2);
        const auto Scaled = [&](int V) {
            return C.AutoScale ? (V * C.M * 2 + C.D) / (2 * C.D) : V;
        };
        ScaleForm(Form, C.M, C.D);
        QApplication::processEvents();
        const std::string Name = std::to_string(C.AutoScale) + " " + std::to_string(C.M);
        EXPECT_EQ(Grid->GetHeadingHeight(), Scaled(Heading)) << Name;
        EXPECT_EQ(Grid->GetRowBarWidth(), Scaled(RowBar)) << Name;
        EXPECT_EQ(Grid->DefaultButtonWidth(), Scaled(ButtonW)) << Name;
        EXPECT_EQ(Grid->DefaultButtonHeight(), Scaled(ButtonH)) << Name;
        EXPECT_EQ(Grid->HeadingFont()->Size(), Scaled(8)) << Name;
        EXPECT_EQ(Grid->GetCol(2)->Width(), Scaled(Width)) << Name;
        EXPECT_EQ(Grid->GetRowHeight(2), Scaled(Height)) << Name;
        ASSERT_TRUE(Grid->GridControl());
        const TWinControl* E = Grid->GridControl()->Control();
        const TRect Cell = Grid->CellRect(2, 2);
        EXPECT_TRUE(E->Visible()) << Name;
        EXPECT_GE(E->Left(), Cell.Left) << Name;
        EXPECT_LE(E->Left() + E->Width(), Cell.Right) << Name;
        EXPECT_GE(E->Top(), Cell.Top) << Name;
        EXPECT_LE(E->Top() + E->Height(), Cell.Bottom) << Name;
        EXPECT_GT(E->Width() * 2, Cell.Right - Cell.Left) << Name;
        delete Form;
        Form = nullptr;
    }
}

TEST_F(PaintDriver, ChangingTheDrawOverlapRepaintsWhereRowAndColumnMeet) {
    ShowFocused(3, 4);
    Grid->SetCurrentCell(1, 1);
    Grid->GetCol(2)->SetColor(clBlue);
    Grid->SetRowColor(3, clRed);
    Grid->Invalidate();
    Shot();
    const TRect R = Grid->CellRect(2, 3);
    EXPECT_EQ(At(R.Left + 2, R.Top + 2), clBlue);
    Grid->SetDrawOverlap(TgxDrawOverlap::doDrawRowOnTop);
    Shot();
    EXPECT_EQ(At(R.Left + 2, R.Top + 2), clRed);
}

TEST_F(RowBarMarks, FastAssignTakesTheEditorAwayUntilItEnds) {
    ShowEditing();
    Grid->SetAlwaysShowEditor(true);
    QApplication::processEvents();
    ASSERT_TRUE(Grid->GridControl());
    const TWinControl* E = Grid->GridControl()->Control();
    ASSERT_TRUE(E->Visible());
    Grid->SetFastAssign(true);
    EXPECT_FALSE(E->Visible());
    Grid->SetFastAssign(false);
    QApplication::processEvents();
    EXPECT_TRUE(E->Visible());
}

TEST_F(PaintDriver, AReportThatGoesIsForgotten) {
    ShowGrid(3, 3);
    auto* Report = new TgoCustomGridReport(Form);
    Grid->SetGridReport(Report);
    ASSERT_EQ(Grid->GridReport(), Report);
    delete Report;
    EXPECT_EQ(Grid->GridReport(), nullptr);
}

TEST_F(PaintDriver, ALoadedStateKeepsTheGridsNameAndRepaintsOnceAtTheEnd) {
    ShowLogging(3, 4);
    Grid->SetName("Source");
    TMemoryStream Stream;
    Grid->SaveToStream(&Stream, true);
    Grid->SetName("Target");
    Grid->SetGridRowCount(9);
    const int Before = Paints;
    Stream.SetPosition(0);
    Grid->LoadFromStream(&Stream, cmaNone);
    EXPECT_EQ(Grid->Name(), "Target");
    EXPECT_EQ(Grid->GetGridRowCount(), 4);
    EXPECT_FALSE(Grid->GetFastAssign());
    EXPECT_TRUE(Grid->GetEnablePaint());
    QApplication::processEvents();
    EXPECT_EQ(Paints, Before + 1);
}

TEST_F(RowBarMarks, AGridMovedToAnotherFormTakesItsEditorAlong) {
    ShowEditing();
    Grid->SetAlwaysShowEditor(true);
    QApplication::processEvents();
    ASSERT_TRUE(Grid->GridControl());
    auto* Other = new TForm(nullptr);
    Other->SetBounds(100, 100, 500, 400);
    ShowActive(*Other);
    Grid->SetParent(Other);
    Grid->SetFocus();
    Grid->SetCurrentCell(3, 3);
    QApplication::processEvents();
    TWinControl* E = Grid->GridControl()->Control();
    EXPECT_EQ(E->Widget()->window(), Other->Widget()->window());
    EXPECT_TRUE(E->Visible());
    delete Grid;
    Grid = nullptr;
    delete Other;
}

// Where in a tall row the current-row arrow sits, by the row bar's alignment.
TEST_F(RowBarMarks, TheArrowSitsWhereTheRowBarAlignmentSays) {
    using enum TgxVertAlignment;
    struct {
        TgxVertAlignment Align, GridAlign;
        int Where; // -1 upper third, 0 middle third, 1 lower third
    } const Cases[] = {{vtaTop, vtaCenter, -1},
                       {vtaCenter, vtaTop, 0},
                       {vtaBottom, vtaCenter, 1},
                       {vtaDefault, vtaBottom, 1},
                       {vtaDefault, vtaTop, -1}};
    for (const auto& C : Cases) {
        ShowEditing();
        Grid->SetRowHeight(2, 60);
        Grid->SetRowHeight(3, 60);
        Grid->SetVertAlignment(C.GridAlign);
        Grid->SetRowBarAlignment(C.Align);
        Grid->Invalidate();
        const std::vector<TColor> Arrow = Mark(2), Plain = Mark(3);
        const TRect R = Grid->CellRect(0, 2);
        const int W = R.Right - R.Left, H = R.Bottom - R.Top;
        int Top = H, Bottom = -1;
        for (int I = 0; I < static_cast<int>(Arrow.size()); ++I)
            if (Arrow[I] != Plain[I]) {
                Top = std::min(Top, I / W);
                Bottom = std::max(Bottom, I / W);
            }
        ASSERT_GE(Bottom, Top) << static_cast<int>(C.Align);
        const int Middle = (Top + Bottom) / 2;
        const int Third = Middle * 3 / H - 1;
        EXPECT_EQ(Third, C.Where) << static_cast<int>(C.Align) << " " << Top << ".." << Bottom;
        delete Form;
        Form = nullptr;
    }
}

// A selected current row shows its arrow merged the other way; a selected
// row that is not current has a row bar of its own look, without the arrow.
TEST_F(RowBarMarks, SelectedRowsShowTheirOwnRowBar) {
    ShowEditing();
    const std::vector<TColor> Plain = Mark(3);
    const std::vector<TColor> Arrow = Mark(2);
    Grid->SelectRows(2, 3, true);
    QApplication::processEvents();
    const std::vector<TColor> SelectedArrow = Mark(2);
    const std::vector<TColor> Selected = Mark(3);
    EXPECT_NE(SelectedArrow, Arrow);
    EXPECT_NE(Selected, Plain);
    EXPECT_NE(SelectedArrow, Selected);
    Grid->SelectRows(2, 3, false);
    QApplication::processEvents();
    EXPECT_EQ(Mark(2), Arrow);
    EXPECT_EQ(Mark(3), Plain);
}

// The grid's own controls (its editor, its drop-down form) are not part of
// what a form stores.
TEST_F(RowBarMarks, AStoredGridCarriesNoneOfItsOwnControls) {
    ShowEditing();
    Grid->SetName("Grid1");
    Grid->SetAlwaysShowEditor(true);
    QApplication::processEvents();
    ASSERT_TRUE(Grid->GridControl());
    const std::string Text = FormText(*Grid);
    EXPECT_EQ(Text.find("object", 1), std::string::npos) << Text.substr(0, 400);
}

} // namespace

// The current-row mark in the row bar follows the current row, drawn and
// erased on the window as the keys move it.
namespace {

class RowBarCurrentMark : public ShownGridPixels {
protected:
    std::vector<TColor> RowBar(int DisplayRow) { return Pixels(Grid->CellRect(0, DisplayRow)); }
};

TEST_F(RowBarCurrentMark, TheMarkMovesWithTheCurrentRow) {
    ShowFocused(3, 5);
    Grid->SetRowBarOn(true);
    Grid->SetRowBarWidth(16);
    Shot();
    ASSERT_EQ(Grid->Row(), 2);
    const std::vector<TColor> plain = RowBar(4);
    EXPECT_NE(RowBar(2), plain) << "the current row is marked";
    EXPECT_EQ(RowBar(3), plain);
    TypeKey(Grid->Widget(), Qt::Key_Down);
    Shot();
    ASSERT_EQ(Grid->Row(), 3);
    EXPECT_EQ(RowBar(2), plain) << "the old mark is erased";
    EXPECT_NE(RowBar(3), plain) << "the new row is marked";
}

TEST_F(RowBarCurrentMark, TheInsertionRowKeepsItsMarkWhenLeft) {
    ShowFocused(3, 3);
    Grid->SetRowBarOn(true);
    Grid->SetRowBarWidth(16);
    Grid->SetGridMode(gmEditInsert);
    Shot();
    const int insertRow = Grid->RowCount() - 1;
    ASSERT_TRUE(Grid->IsInsertRow(insertRow));
    const std::vector<TColor> plain = RowBar(1);
    const std::vector<TColor> insertMark = RowBar(insertRow);
    EXPECT_NE(insertMark, plain) << "the insertion row shows its picture";
    Grid->SetCurrentCell(1, insertRow);
    Shot();
    Grid->SetCurrentCell(1, 1);
    Shot();
    EXPECT_EQ(RowBar(insertRow), insertMark) << "left again, it shows its picture again";
    EXPECT_NE(RowBar(1), plain);
}

} // namespace
