// The focus frame of the current cell: when it shows, its looks, and how it
// leaves and comes back as the current cell, the focus and the selection
// change. Read off the grid's own image.
#include "GridEditFixture.h"
#include "platform/gui/Colors.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/FloatFormat.h"
#include "grid/foundation/GridCommonVariant.h"

#include <functional>
#include <vector>
#include "ShownGridPixels.h"
#include "platform/gui/tests/GuiTestSupport.h"

using namespace grid;

namespace {

// Fixture on GridEditFixture, which provides Grid, Form, GoTo and Press. Its grid starts in edit
// mode, as the edit-mode test asserts.
class FocusFrame : public GridEditFixture {
protected:
    // A browsing grid (no in-place editor) with the first data cell current.
    void Browse() {
        Grid->SetGridMode(gmBrowse);
        GoTo(1, 1);
        Grid->Update();
    }
    TColor Px(int X, int Y) { return Grid->Canvas()->Pixels(X, Y); }
    // The grid colour is converted to RGB so it compares equal to pixels read from the canvas.
    TColor Back() { return ColorToRGB(Grid->Color()); }
    // Pixels of the cell (display col, row) that differ from the grid colour
    // along the horizontal line through its middle, left to right, and the
    // vertical one, top to bottom, inside the cell rectangle.
    int Marks(int DisplayCol, int DisplayRow) {
        // The count covers the top two and the bottom two pixel rows of the cell, across its full
        // width.
        const TRect R = Grid->CellRect(DisplayCol, DisplayRow);
        int N = 0;
        for (int X = R.Left; X < R.Right; ++X)
            for (int Y : {R.Top, R.Top + 1, R.Bottom - 2, R.Bottom - 1})
                if (Px(X, Y) != Back()) ++N;
        return N;
    }
};

TEST_F(FocusFrame, DefaultsAreADottedFrameWithoutColours) {
    EXPECT_EQ(Grid->FocusBorder(), fbDot);
    EXPECT_EQ(Grid->FocusColor(), clNone);
    EXPECT_EQ(Grid->FocusFontColor(), clNone);
    EXPECT_EQ(Grid->FocusBorderColor(), clNone);
    EXPECT_FALSE(Grid->AlwaysShowFocus());
}

// Focus is enabled by any border style but fbNone, or by either focus colour on its own.
TEST_F(FocusFrame, FocusEnabledByBorderOrEitherColour) {
    struct Case {
        TgxFocusBorder Border;
        TColor Color, FontColor;
        bool Enabled;
    } Cases[] = {{fbNone, clNone, clNone, false}, {fbDot, clNone, clNone, true},
                 {fbDash, clNone, clNone, true},  {fbNone, clRed, clNone, true},
                 {fbNone, clNone, clRed, true}};
    for (const Case& C : Cases) {
        Grid->SetFocusBorder(C.Border);
        Grid->SetFocusColor(C.Color);
        Grid->SetFocusFontColor(C.FontColor);
        EXPECT_EQ(Grid->FocusEnabled(), C.Enabled) << int(C.Border);
    }
}

TEST_F(FocusFrame, ShowsOnlyOnTheCurrentCellOfAFocusedGridInNormalState) {
    Browse();
    ASSERT_TRUE(Grid->Focused());
    EXPECT_TRUE(Grid->DisplayFocusRect(1, 1));
    EXPECT_FALSE(Grid->DisplayFocusRect(2, 1));
    EXPECT_FALSE(Grid->DisplayFocusRect(1, 2));
    // Disabled for a while (nestable), back after.
    Grid->SetFocusRectDisabled(true);
    Grid->SetFocusRectDisabled(true);
    EXPECT_FALSE(Grid->DisplayFocusRect(1, 1));
    Grid->SetFocusRectDisabled(false);
    EXPECT_FALSE(Grid->DisplayFocusRect(1, 1));
    Grid->SetFocusRectDisabled(false);
    EXPECT_TRUE(Grid->DisplayFocusRect(1, 1));
    // Not in a list-box grid.
    Grid->SetGridMode(gmListBox);
    EXPECT_FALSE(Grid->FocusRectActive());
    EXPECT_FALSE(Grid->DisplayFocusRect(Grid->Col(), Grid->Row()));
    Grid->SetGridMode(gmBrowse);
    EXPECT_TRUE(Grid->FocusRectActive());
    // Not while a selection is active.
    Grid->SelectRows(3, 4, true);
    ASSERT_NE(Grid->GridStatus(), grNormal);
    EXPECT_FALSE(Grid->FocusRectActive());
    EXPECT_FALSE(Grid->DisplayFocusRect(Grid->Col(), Grid->Row()));
}

TEST_F(FocusFrame, AnEditingTextCellShowsTheEditorInsteadOfTheFrame) {
    GoTo(1, 1);
    ASSERT_EQ(Grid->GridMode(), gmEdit);
    // In edit mode a text cell has its in-place editor, so no frame is drawn.
    EXPECT_FALSE(Grid->DisplayFocusRect(1, 1));
    // A read-only cell is not edited in place: the frame shows.
    Grid->GetCol(2)->SetReadOnly(true);
    GoTo(2, 1);
    EXPECT_TRUE(Grid->DisplayFocusRect(2, 1));
}

TEST_F(FocusFrame, BorderStylesDrawTheirFrames) {
    // Along the cell's top edge and its left edge, which pixels carry the
    // border colour.
    struct Case {
        TgxFocusBorder Border;
        // For fbDouble, 2: pixel rows R.Top and R.Top + 1 are red and R.Top + 2 is the background.
        int TopRows;  // rows at the top fully in the border colour
        int LeftCols; // columns at the left (from left + 1) in the border colour
    } Cases[] = {{fbSingle, 1, 1}, {fbDouble, 2, 2}};
    for (const Case& C : Cases) {
        Grid->SetFocusBorder(C.Border);
        Grid->SetFocusBorderColor(clRed);
        Browse();
        Grid->Invalidate();
        Grid->Update();
        const TRect R = Grid->CellRect(1, 1);
        const int Mid = (R.Top + R.Bottom) / 2;
        const int MidX = (R.Left + R.Right) / 2;
        // Samples three pixels inward from each side at the cell's middle. For fbSingle only I = 0
        // is red; for fbDouble I = 0 and I = 1 are.
        for (int I = 0; I < 3; ++I) {
            EXPECT_EQ(Px(MidX, R.Top + I), I < C.TopRows ? clRed : Back())
                << int(C.Border) << " top " << I;
            EXPECT_EQ(Px(MidX, R.Bottom - 1 - I), I < C.TopRows ? clRed : Back())
                << int(C.Border) << " bottom " << I;
            EXPECT_EQ(Px(R.Left + 1 + I, Mid), I < C.LeftCols ? clRed : Back())
                << int(C.Border) << " left " << I;
            EXPECT_EQ(Px(R.Right - 1 - I, Mid), I < C.LeftCols ? clRed : Back())
                << int(C.Border) << " right " << I;
        }
        // The cell's leftmost column stays background: the left line starts one pixel inside.
        EXPECT_EQ(Px(R.Left, Mid), Back()) << int(C.Border);
    }
}

TEST_F(FocusFrame, DashedFrameRunsAroundTheCellInTheBorderColour) {
    Grid->SetFocusBorder(fbDash);
    Grid->SetFocusBorderColor(clBlue);
    Browse();
    const TRect R = Grid->CellRect(1, 1);
    int Top = 0, Bottom = 0, Left = 0, Right = 0, Other = 0;
    // The top and bottom lines are scanned without their end pixels. The left and right lines use
    // the columns R.Left + 1 and R.Right - 1, where the solid frames also draw.
    for (int X = R.Left + 1; X < R.Right - 1; ++X) {
        Top += Px(X, R.Top) == clBlue;
        Bottom += Px(X, R.Bottom - 1) == clBlue;
    }
    for (int Y = R.Top; Y < R.Bottom; ++Y) {
        Left += Px(R.Left + 1, Y) == clBlue;
        Right += Px(R.Right - 1, Y) == clBlue;
    }
    // The interior starts two pixels in from left and right and one from top and bottom. The
    // dashes must put no blue there.
    for (int X = R.Left + 2; X < R.Right - 2; ++X)
        for (int Y = R.Top + 1; Y < R.Bottom - 1; ++Y) Other += Px(X, Y) == clBlue;
    // Dashes: some but not all pixels of each side.
    const int W = R.Right - R.Left - 2, H = R.Bottom - R.Top;
    for (int N : {Top, Bottom}) {
        EXPECT_GT(N, W / 4);
        EXPECT_LT(N, W);
    }
    for (int N : {Left, Right}) EXPECT_GT(N, 0);
    EXPECT_LE(Left, H);
    EXPECT_EQ(Other, 0);
}

TEST_F(FocusFrame, DottedFrameIsDrawnAndWithoutLooksNothingIs) {
    Browse();
    EXPECT_GT(Marks(1, 1), 0);
    EXPECT_EQ(Marks(2, 1), 0);
    Grid->SetFocusBorder(fbNone);
    Grid->Update();
    EXPECT_EQ(Marks(1, 1), 0);
}

TEST_F(FocusFrame, FocusColoursFillTheFramedCell) {
    // Text is needed so the focus font colour has something to colour.
    Grid->SetCellValue(1, 1, "WWW");
    Grid->SetFocusBorder(fbNone);
    Grid->SetFocusColor(clYellow);
    Grid->SetFocusFontColor(clBlue);
    Browse();
    const TRect R = Grid->CellRect(1, 1);
    // The pixel is three in from the bottom-right corner, clear of the text, so it shows the fill.
    EXPECT_EQ(Px(R.Right - 3, R.Bottom - 3), clYellow);
    int Blue = 0;
    for (int X = R.Left; X < R.Right; ++X)
        for (int Y = R.Top; Y < R.Bottom; ++Y) {
            // Blue text, its smoothed edges included.
            const int P = Px(X, Y), Red = P & 0xFF, Green = (P >> 8) & 0xFF, B = (P >> 16) & 0xFF;
            // A pixel counts as blue when its blue channel tops red and green by more than 0x40,
            // which includes smoothed text edges.
            Blue += B > Red + 0x40 && B > Green + 0x40;
        }
    EXPECT_GT(Blue, 5);
    // Another cell keeps the grid colour.
    const TRect R2 = Grid->CellRect(2, 1);
    EXPECT_EQ(Px(R2.Right - 3, R2.Bottom - 3), Back());
    // Moving on takes the colour along.
    Press(Qt::Key_Down);
    Grid->Update();
    EXPECT_EQ(Px(R.Right - 3, R.Bottom - 3), Back());
    const TRect R3 = Grid->CellRect(1, 2);
    EXPECT_EQ(Px(R3.Right - 3, R3.Bottom - 3), clYellow);
}

TEST_F(FocusFrame, FrameFollowsTheCurrentCell) {
    Grid->SetFocusBorder(fbSingle);
    Grid->SetFocusBorderColor(clRed);
    Browse();
    const TRect R1 = Grid->CellRect(1, 1);
    // R.Left + 1 at four pixels down is on the left frame line, below any corner.
    EXPECT_EQ(Px(R1.Left + 1, R1.Top + 4), clRed);
    Press(Qt::Key_Right);
    Grid->Update();
    const TRect R2 = Grid->CellRect(2, 1);
    EXPECT_EQ(Px(R1.Left + 1, R1.Top + 4), Back());
    EXPECT_EQ(Px(R1.Right - 1, R1.Top + 4), Back());
    EXPECT_EQ(Px(R2.Left + 1, R2.Top + 4), clRed);
    Press(Qt::Key_Down);
    Grid->Update();
    const TRect R3 = Grid->CellRect(2, 2);
    EXPECT_EQ(Px(R2.Left + 1, R2.Top + 4), Back());
    EXPECT_EQ(Px((R2.Left + R2.Right) / 2, R2.Bottom - 1), Back());
    EXPECT_EQ(Px(R3.Left + 1, R3.Top + 4), clRed);
}

TEST_F(FocusFrame, FrameLeavesWithTheFocusUnlessAlwaysShown) {
    Grid->SetFocusBorder(fbSingle);
    Grid->SetFocusBorderColor(clRed);
    Browse();
    // A control to move the focus to, owned by the fixture's form.
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(450, 10, 80, 20);
    const TRect R = Grid->CellRect(1, 1);
    ASSERT_EQ(Px(R.Left + 1, R.Top + 4), clRed);
    Other->SetFocus();
    QApplication::processEvents();
    Grid->Update();
    ASSERT_FALSE(Grid->Focused());
    EXPECT_FALSE(Grid->DisplayFocusRect(1, 1));
    EXPECT_EQ(Px(R.Left + 1, R.Top + 4), Back());
    Grid->SetFocus();
    QApplication::processEvents();
    Grid->Update();
    EXPECT_EQ(Px(R.Left + 1, R.Top + 4), clRed);
    // With AlwaysShowFocus on, losing the focus keeps the frame on the cell.
    Grid->SetAlwaysShowFocus(true);
    Other->SetFocus();
    QApplication::processEvents();
    Grid->Update();
    EXPECT_TRUE(Grid->DisplayFocusRect(1, 1));
    EXPECT_EQ(Px(R.Left + 1, R.Top + 4), clRed);
}

TEST_F(FocusFrame, FrameGoesWhileASelectionIsActiveAndComesBack) {
    Grid->SetFocusBorder(fbSingle);
    Grid->SetFocusBorderColor(clRed);
    Browse();
    const TRect R = Grid->CellRect(1, 1);
    ASSERT_EQ(Px(R.Left + 1, R.Top + 4), clRed);
    Grid->SelectRows(3, 4, true);
    Grid->Update();
    // Row 1 is not selected, yet its frame pixel must lose red while rows 3 to 4 are selected.
    EXPECT_NE(Px(R.Left + 1, R.Top + 4), clRed);
    Grid->ResetSelection();
    Grid->Update();
    EXPECT_EQ(Px(R.Left + 1, R.Top + 4), clRed);
}

TEST_F(FocusFrame, ListBoxGridDrawsNoFrame) {
    Grid->SetFocusBorder(fbSingle);
    Grid->SetFocusBorderColor(clRed);
    Grid->SetGridMode(gmListBox);
    GoTo(2, 2);
    Grid->Invalidate();
    Grid->Update();
    // Not one red pixel anywhere in the client area, even with a red single border set.
    const TRect C = Grid->ClientRect();
    int Red = 0;
    for (int X = 0; X < C.Right; ++X)
        for (int Y = 0; Y < C.Bottom; ++Y) Red += Px(X, Y) == clRed;
    EXPECT_EQ(Red, 0);
}

// A value written into a selected cell that the grid does not keep is drawn
// at once, still inverted, just as a paint of the kept value shows it.
TEST_F(FocusFrame, ValueDrawnIntoASelectedCellKeepsItsInversion) {
    Browse();
    Grid->SelectRows(3, 3, true);
    Grid->Update();
    const TRect R = Grid->CellRect(2, 3);
    // The cell's pixels column by column, for comparing two ways of drawing the same value.
    auto Cell = [&] {
        std::vector<TColor> P;
        for (int X = R.Left; X < R.Right; ++X)
            for (int Y = R.Top; Y < R.Bottom; ++Y) P.push_back(Px(X, Y));
        return P;
    };
    // Without stored data, SetCellValue draws the value directly into the selected cell.
    Grid->SetStoreData(false);
    Grid->SetCellValue(2, 3, "Value");
    const std::vector<TColor> Drawn = Cell();
    // With stored data and a full repaint, the grid draws the kept value. Both images must match,
    // inversion included.
    Grid->SetStoreData(true);
    Grid->SetCellValue(2, 3, "Value");
    Grid->Invalidate();
    Grid->Update();
    // The corner pixel is not the grid colour, so the cell really is drawn inverted.
    ASSERT_NE(Px(R.Right - 2, R.Bottom - 2), Back());
    EXPECT_EQ(Drawn, Cell());
}

TEST_F(FocusFrame, InEditModeTheFrameShowsWhereNoInPlaceControlIsActive) {
    struct Case {
        TgxControlType Type;
        bool ReadOnly;
        bool Frame;
    } Cases[] = {{ctText, false, false}, {ctCheck, false, false}, {ctText, true, true},
                 {ctCheck, true, true},  {ctNone, false, false}};
    // Columns 1 to 5 each get one case, so no column's set-up carries over to another.
    int Col = 0;
    Grid->SetGridColCount(6);
    for (const Case& C : Cases) {
        ++Col;
        Grid->GetCol(Col)->SetControlType(C.Type);
        Grid->GetCol(Col)->SetReadOnly(C.ReadOnly);
        GoTo(Col, 2);
        ASSERT_EQ(Grid->GetCurrentDataCol(), Col);
        EXPECT_EQ(Grid->DisplayFocusRect(Grid->Col(), Grid->Row()), C.Frame)
            << int(C.Type) << " read-only " << C.ReadOnly;
        // Shown always, the frame still leaves the cell to its control.
        Grid->SetAlwaysShowFocus(true);
        EXPECT_EQ(Grid->DisplayFocusRect(Grid->Col(), Grid->Row()), C.Frame)
            << int(C.Type) << " read-only " << C.ReadOnly << " always";
        Grid->SetAlwaysShowFocus(false);
    }
}

TEST_F(FocusFrame, ClearingAndRedrawingTheCurrentFrame) {
    Grid->SetFocusBorder(fbSingle);
    Grid->SetFocusBorderColor(clRed);
    Browse();
    const TRect R = Grid->CellRect(1, 1);
    ASSERT_EQ(Px(R.Left + 1, R.Top + 4), clRed);
    // Erasing the frame by hand does not touch the disable counter, and DrawCurrentFocusRect
    // brings the frame back.
    Grid->ClearCurrentFocusRect(true);
    EXPECT_EQ(Px(R.Left + 1, R.Top + 4), Back());
    EXPECT_FALSE(Grid->GetFocusRectDisabled());
    Grid->DrawCurrentFocusRect(true);
    EXPECT_EQ(Px(R.Left + 1, R.Top + 4), clRed);
}

TEST_F(FocusFrame, AClickMovesTheFrame) {
    Grid->SetFocusBorder(fbSingle);
    Grid->SetFocusBorderColor(clRed);
    Browse();
    const TRect R1 = Grid->CellRect(1, 1);
    const TRect R2 = Grid->CellRect(2, 3);
    // The click point is given in the grid widget's coordinates, at the centre of display cell (2,
    // 3).
    ClickAt(Grid->Widget(), QPoint((R2.Left + R2.Right) / 2, (R2.Top + R2.Bottom) / 2));
    QApplication::processEvents();
    Grid->Update();
    ASSERT_EQ(Grid->GetCurrentDataCol(), 2);
    ASSERT_EQ(Grid->GetCurrentDataRow(), 3);
    EXPECT_EQ(Px(R1.Left + 1, R1.Top + 4), Back());
    EXPECT_EQ(Px(R2.Left + 1, R2.Top + 4), clRed);
}

// Each setter repaints the frame it changes.
TEST_F(FocusFrame, SettersRepaintTheFrame) {
    Grid->SetFocusBorder(fbSingle);
    Grid->SetFocusBorderColor(clRed);
    Browse();
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(450, 10, 80, 20);
    const TRect R = Grid->CellRect(1, 1);
    // Outer is on the first frame line and Inner one pixel inside it, where only fbDouble draws.
    const TPoint Outer{R.Left + 1, R.Top + 4}, Inner{R.Left + 2, R.Top + 4};
    struct Step {
        const char* What;
        std::function<void()> Change;
        TColor AtOuter, AtInner;
    } Steps[] = {
        {"colour", [&] { Grid->SetFocusBorderColor(clBlue); }, clBlue, Back()},
        {"double", [&] { Grid->SetFocusBorder(fbDouble); }, clBlue, clBlue},
        {"single", [&] { Grid->SetFocusBorder(fbSingle); }, clBlue, Back()},
        {"focus away",
         [&] {
             Other->SetFocus();
             QApplication::processEvents();
         },
         Back(), Back()},
        {"always shown", [&] { Grid->SetAlwaysShowFocus(true); }, clBlue, Back()},
        {"not always", [&] { Grid->SetAlwaysShowFocus(false); }, Back(), Back()},
        {"focus back",
         [&] {
             Grid->SetFocus();
             QApplication::processEvents();
         },
         clBlue, Back()},
        {"none", [&] { Grid->SetFocusBorder(fbNone); }, Back(), Back()},
    };
    for (const Step& S : Steps) {
        S.Change();
        // Only Update follows each step, so a setter that does not invalidate leaves the old
        // pixels and fails here.
        Grid->Update();
        EXPECT_EQ(Px(Outer.X, Outer.Y), S.AtOuter) << S.What;
        EXPECT_EQ(Px(Inner.X, Inner.Y), S.AtInner) << S.What;
    }
}

// After each step the grid's image is what a fresh paint of it gives: the
// frame leaves no trace where it was and is whole where it is.
TEST_F(FocusFrame, FrameStepsLeaveTheImageAsAFreshPaint) {
    Grid->SetGridRowCount(40);
    // R % 2 * 3 is 3 for odd rows and 0 for even ones. Row 3 gets its value in column 4, and row 2
    // in column 1.
    for (int R = 1; R <= 40; ++R) Grid->SetCellValue(1 + R % 2 * 3, R, "v" + IntToStr(R));
    // Pictures in the third column, which the focus colour goes over.
    Grid->GetCol(3)->SetControlType(ctPicture);
    TBitmap Pic;
    Pic.SetSize(8, 8);
    Pic.Canvas()->Brush()->SetColor(clRed);
    Pic.Canvas()->FillRect(Rect(0, 0, 8, 8));
    // Red 8x8 pictures on the odd rows of column 3, so moving across them checks the fill over
    // pictures.
    for (int R = 1; R <= 40; R += 2) Grid->SetCellValue(3, R, BitmapToVariant(&Pic));
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(450, 10, 80, 20);
    struct Step {
        const char* What;
        std::function<void()> Act;
    } Steps[] = {
        {"down", [&] { Press(Qt::Key_Down); }},
        {"right", [&] { Press(Qt::Key_Right); }},
        {"onto a picture", [&] { Press(Qt::Key_Right); }},
        {"next picture", [&] { Press(Qt::Key_Down); }},
        {"page down", [&] { Press(Qt::Key_PageDown); }},
        {"page up", [&] { Press(Qt::Key_PageUp); }},
        {"scrolled away", [&] { Grid->SetTopRow(20); }},
        {"scrolled back", [&] { Grid->SetTopRow(1); }},
        {"focus away",
         [&] {
             Other->SetFocus();
             QApplication::processEvents();
         }},
        {"focus back",
         [&] {
             Grid->SetFocus();
             QApplication::processEvents();
         }},
        {"rows selected", [&] { Grid->SelectRows(2, 3, true); }},
        {"selection gone", [&] { Grid->ResetSelection(); }},
        {"end", [&] { Press(Qt::Key_End, Qt::ControlModifier); }},
        {"home", [&] { Press(Qt::Key_Home, Qt::ControlModifier); }},
    };
    // Every frame style is run through the same steps. Styles other than fbDot also get a yellow
    // fill, so the fill is checked too.
    for (TgxFocusBorder Border : {fbDot, fbSingle, fbDouble, fbDash}) {
        Grid->SetFocusBorder(Border);
        Grid->SetFocusBorderColor(clRed);
        Grid->SetFocusColor(Border == fbDot ? clNone : clYellow);
        Browse();
        Grid->Invalidate();
        Grid->Update();
        for (const Step& S : Steps) {
            S.Act();
            Grid->Update();
            // PaintTo draws the whole window into a fresh bitmap. F moves a client pixel to its
            // spot in that bitmap.
            TBitmap Shot;
            Shot.SetSize(Grid->Width(), Grid->Height());
            Grid->PaintTo(Shot.Canvas());
            const int F = Grid->WindowFrameWidth();
            const TRect C = Grid->ClientRect();
            int Differ = 0, FirstX = -1, FirstY = -1;
            for (int X = 0; X < C.Right; ++X)
                for (int Y = 0; Y < C.Bottom; ++Y)
                    if (Px(X, Y) != Shot.Canvas()->Pixels(X + F, Y + F) && Differ++ == 0) {
                        FirstX = X;
                        FirstY = Y;
                    }
            EXPECT_EQ(Differ, 0) << int(Border) << " " << S.What << " first at " << FirstX << ","
                                 << FirstY;
        }
    }
}

} // namespace

// The current cell's focus frame as the shown grid paints it: its looks,
// when it shows and when it goes, driven by real keys, clicks and focus.
namespace {

// Fixture on ShownGridPixels, which provides ShowFocused, Shot, Pixels, At and ClientOrigin. Other
// is a button that can take the focus.
class FocusFrameShown : public ShownGridPixels {
protected:
    void SetUp() override {
        ShowFocused(5, 6);
        Other = new TButton(Form);
        Other->SetParent(Form);
        Other->SetBounds(450, 10, 80, 25);
        QApplication::processEvents();
    }
    // The cell shows a frame when its picture differs from an empty
    // neighbour of the same size that is not current.
    bool FrameShows(int ACol, int ARow) {
        // Shot reads the current image first. FrameShows(2, 2) then compares cell (2, 2) with (1,
        // 1). A cell in column 1 is compared with column 3, and one in row 1 with row 4, so (1, 4)
        // is compared with (3, 1).
        Shot();
        return Pixels(Grid->CellRect(ACol, ARow)) !=
               Pixels(Grid->CellRect(ACol == 1 ? 3 : 1, ARow == 1 ? 4 : 1));
    }
    TButton* Other = nullptr;
};

TEST_F(FocusFrameShown, TheFrameShowsOnlyWithALookConfigured) {
    ASSERT_TRUE(Grid->Focused()) << Grid->IsFocused();
    EXPECT_EQ(Grid->FocusBorder(), fbDot);
    EXPECT_TRUE(FrameShows(2, 2));
    Grid->SetFocusBorder(fbNone);
    EXPECT_FALSE(FrameShows(2, 2)) << "no border and no focus colours: nothing marks the cell";
    Grid->SetFocusColor(clRed);
    // With no border at all, a focus colour alone must still mark the current cell.
    EXPECT_TRUE(FrameShows(2, 2)) << "a focus colour alone is a look";
    Grid->SetFocusColor(clNone);
    EXPECT_FALSE(FrameShows(2, 2));
}

TEST_F(FocusFrameShown, SingleAndDoubleDrawOneAndTwoNestedFramesInTheBorderColour) {
    Grid->SetFocusBorderColor(clRed);
    struct Case {
        TgxFocusBorder Border;
        bool Second;
    };
    for (const Case C : {Case{fbSingle, false}, Case{fbDouble, true}}) {
        SCOPED_TRACE(C.Second ? "double" : "single");
        Grid->SetFocusBorder(C.Border);
        Shot();
        const TRect R = Grid->CellRect(2, 2);
        const int L = R.Left + 1, T = R.Top;
        // Rt and B are the right and bottom frame lines, two pixels short of the column width and
        // row height. L is one pixel in from the left edge.
        const int Rt = R.Left + Grid->ColWidths(2) - 2, B = R.Top + Grid->RowHeights(2) - 2;
        const int MidY = (T + B) / 2, MidX = (L + Rt) / 2;
        for (const TPoint P : {Point(L, MidY), Point(Rt, MidY), Point(MidX, T), Point(MidX, B)})
            EXPECT_EQ(At(P.X, P.Y), clRed) << P.X << "," << P.Y;
        // The pixel one step inside the outer line is red only for the double border. Two steps
        // inside is never red.
        const TColor Inner = At(L + 1, MidY);
        EXPECT_EQ(Inner == clRed, C.Second);
        EXPECT_EQ(At(MidX, T + 1) == clRed, C.Second);
        EXPECT_NE(At(L + 2, MidY), clRed);
    }
}

TEST_F(FocusFrameShown, TheFrameFollowsKeysAndClicks) {
    ASSERT_TRUE(FrameShows(2, 2));
    TypeKey(Grid->Widget(), Qt::Key_Right);
    ASSERT_EQ(Grid->Col(), 3);
    EXPECT_TRUE(FrameShows(3, 2));
    EXPECT_FALSE(FrameShows(2, 2));
    const TRect R = Grid->CellRect(1, 4);
    const TPoint O = ClientOrigin();
    // ClickAt here takes the point offset by ClientOrigin, unlike the cell rectangle, which is in
    // client coordinates.
    ClickAt(Grid->Widget(), QPoint((R.Left + R.Right) / 2 + O.X, (R.Top + R.Bottom) / 2 + O.Y));
    ASSERT_EQ(Grid->Col(), 1);
    ASSERT_EQ(Grid->Row(), 4);
    EXPECT_TRUE(FrameShows(1, 4));
    EXPECT_FALSE(FrameShows(3, 2));
}

TEST_F(FocusFrameShown, WithoutAlwaysShowFocusTheFrameGoesWithTheFocus) {
    // The same round trip is run without and with AlwaysShowFocus. Only the "always" run keeps the
    // frame while Other has the focus.
    for (const bool Always : {false, true}) {
        SCOPED_TRACE(Always ? "always show" : "only focused");
        Grid->SetAlwaysShowFocus(Always);
        Grid->SetFocus();
        QApplication::processEvents();
        ASSERT_TRUE(FrameShows(2, 2));
        Other->SetFocus();
        QApplication::processEvents();
        ASSERT_FALSE(Grid->Focused());
        EXPECT_EQ(FrameShows(2, 2), Always);
        Grid->SetFocus();
        QApplication::processEvents();
        EXPECT_TRUE(FrameShows(2, 2)) << "the frame comes back with the focus";
    }
}

TEST_F(FocusFrameShown, AListBoxGridOrAnActiveSelectionShowsNoFrame) {
    Grid->SetFocusBorder(fbSingle);
    Grid->SetFocusBorderColor(clRed);
    ASSERT_TRUE(FrameShows(2, 2));
    Grid->SelectCells(3, 3, 4, 4);
    EXPECT_FALSE(FrameShows(2, 2)) << "a selection takes the frame away";
    // A full repaint must not bring the frame back while the selection is active.
    Grid->Invalidate();
    EXPECT_FALSE(FrameShows(2, 2)) << "also when the whole grid is painted again";
    Grid->ResetSelection();
    EXPECT_TRUE(FrameShows(2, 2)) << "and it comes back with the selection gone";
    Grid->SetGridMode(gmListBox);
    EXPECT_FALSE(FrameShows(2, 2));
}

TEST_F(FocusFrameShown, ADisabledFrameComesBackWhenTheLastDisableEnds) {
    Grid->SetFocusBorder(fbSingle);
    Grid->SetFocusBorderColor(clRed);
    Grid->SetFocusRectDisabled(true);
    Grid->SetFocusRectDisabled(true);
    // With the counter at 2, the frame is erased by hand so the next checks start from a clean
    // cell.
    Grid->ClearCurrentFocusRect(true);
    EXPECT_FALSE(FrameShows(2, 2));
    Grid->SetFocusRectDisabled(false);
    // One enable leaves the counter at 1, so even an explicit redraw must draw nothing.
    Grid->DrawCurrentFocusRect(true);
    EXPECT_FALSE(FrameShows(2, 2)) << "the counter nests";
    Grid->SetFocusRectDisabled(false);
    Grid->DrawCurrentFocusRect(true);
    EXPECT_TRUE(FrameShows(2, 2));
}

} // namespace
