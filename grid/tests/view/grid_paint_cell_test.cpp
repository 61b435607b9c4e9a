// How one cell is painted: its background by selection and focus, its text,
// check box or picture, the application's paint and draw-info hooks, and the
// fixed cells' lines. Read off the grid's own image.
#include "GridEditFixture.h"
#include "grid/model/CellButtons.h"
#include "grid/model/DrawData.h"
#include "grid/model/InplaceControl.h"
#include "grid/foundation/GridCommonVariant.h"
#include "platform/gui/Colors.h"

#include <functional>
#include <vector>
#include "ShownGridPixels.h"
#include "grid/model/Columns.h"
#include "platform/rtl/Variant.h"
#include "DropDownFixture.h"
#include "platform/gui/Graphics.h"
#include <memory>

using namespace grid;

namespace {

// An 8 x 8 picture all in red.
void FillRed(TBitmap& Pic) {
    // The size is set before the fill so that the fill covers the whole 8 x 8 picture and leaves
    // no pixel in any other colour.
    Pic.SetSize(8, 8);
    Pic.Canvas()->Brush()->SetColor(clRed);
    Pic.Canvas()->FillRect(Rect(0, 0, 8, 8));
}

// Every test here reads pixels straight off the grid's canvas. The setup uses browse mode, no
// focus frame and the current cell at data (1,1), so the cells under test carry no focus look
// unless a test asks for one.
class CellPainting : public GridEditFixture {
protected:
    void SetUp() override {
        GridEditFixture::SetUp();
        Grid->SetGridMode(gmBrowse);
        // With no frame, no frame line mixes into the colour counts taken over a cell's rectangle.
        Grid->SetFocusBorder(fbNone);
        // GoTo takes the data column first and then the row; a later test moves to (2, 3) and
        // expects data column 2, row 3 to be current.
        GoTo(1, 1);
    }
    TColor Px(int X, int Y) { return Grid->Canvas()->Pixels(X, Y); }
    // ColorToRGB turns the grid colour, which may be a system colour, into plain RGB so it can be
    // compared with canvas pixels.
    TColor Back() { return ColorToRGB(Grid->Color()); }
    TRect Cell(int DataCol, int DataRow) {
        // Tests name cells by data column and row; these are mapped to display positions before
        // CellRect, which works in display coordinates.
        return Grid->CellRect(Grid->GetDisplayCol(DataCol), Grid->GetDisplayRow(DataRow));
    }
    void Repaint() {
        // Invalidate followed by Update paints at once, so the pixels read right after reflect the
        // settings just made.
        Grid->Invalidate();
        Grid->Update();
    }
    // Pixels of a colour inside a rectangle, and the leftmost column holding one.
    int Count(const TRect& R, TColor C, int* Leftmost = nullptr) {
        // The scan runs column by column, X in the outer loop, so the first match found is also
        // the leftmost column that holds the colour.
        int N = 0;
        // Leftmost stays -1 when no pixel in the rectangle matches.
        if (Leftmost) *Leftmost = -1;
        for (int X = R.Left; X < R.Right; ++X)
            for (int Y = R.Top; Y < R.Bottom; ++Y)
                if (Px(X, Y) == C) {
                    ++N;
                    if (Leftmost && *Leftmost < 0) *Leftmost = X;
                }
        return N;
    }
    // Pixels of text drawn in red (smoothed edges included).
    int Reddish(const TRect& R) {
        // The low byte of a TColor is red. A pixel counts when red is above 0xA0 and both other
        // bytes are below 0x60. Pure clRed passes, and so does a smoothed edge such as 0x4040C0,
        // whose red byte 0xC0 is high and whose other two bytes 0x40 are low.
        int N = 0;
        for (int X = R.Left; X < R.Right; ++X)
            for (int Y = R.Top; Y < R.Bottom; ++Y) {
                const TColor C = Px(X, Y);
                // The comparison yields a bool, which adds 0 or 1 to the count.
                N += (C & 0xFF) > 0xA0 && ((C >> 8) & 0xFF) < 0x60 && ((C >> 16) & 0xFF) < 0x60;
            }
        return N;
    }
    // Pixels that are not the colour.
    int Ink(const TRect& R, TColor Background) {
        // Zero means the rectangle is entirely Background, that is, nothing was drawn on it.
        int N = 0;
        for (int X = R.Left; X < R.Right; ++X)
            for (int Y = R.Top; Y < R.Bottom; ++Y) N += Px(X, Y) != Background;
        return N;
    }
};

// Each alignment is checked by the first column, counting from the left, that holds any pixel
// other than the background.
TEST_F(CellPainting, TextIsDrawnThreePixelsInAndAlignedAsAsked) {
    // A 120-pixel column keeps the windows for left, centre and right alignment apart.
    Grid->GetCol(2)->SetWidth(120);
    Grid->SetCellValue(2, 2, "Wide");
    struct Case {
        TgxHorzAlignment Align;
        int MinLeft, MaxLeft; // of the first ink, relative to the cell's left
    } Cases[] = {{htaLeft, 3, 5}, {htaCenter, 40, 70}, {htaRight, 80, 117}};
    for (const Case& C : Cases) {
        Grid->GetCol(2)->SetHorzAlignment(C.Align);
        Repaint();
        const TRect R = Cell(2, 2);
        int Left = -1;
        // The inner break ends the Y loop, and the outer condition `Left < 0` then ends the X loop
        // at the first column with ink.
        for (int X = R.Left; X < R.Right && Left < 0; ++X)
            for (int Y = R.Top; Y < R.Bottom; ++Y)
                if (Px(X, Y) != Back()) {
                    // The position is taken relative to the cell, so htaLeft should land 3 to 5
                    // pixels in.
                    Left = X - R.Left;
                    break;
                }
        // The alignment, cast to int, identifies the failing case in the message.
        EXPECT_GE(Left, C.MinLeft) << int(C.Align);
        EXPECT_LE(Left, C.MaxLeft) << int(C.Align);
    }
}

// The handler overrides the column's right alignment, the cell colour and the font colour of one
// cell. The test then checks that nothing else changed and that fixed cells are never passed to
// it.
TEST_F(CellPainting, DrawInfoHandlerChangesTheLooksAndDefaultAlignsLeft) {
    Grid->GetCol(2)->SetWidth(120);
    Grid->GetCol(2)->SetHorzAlignment(htaRight);
    Grid->SetCellValue(2, 2, "Wide");
    // This flag is set by any call with a column or row below 1.
    bool AskedForFixed = false;
    Grid->OnGetDrawInfo = [&](TObject*, int C, int R, TgxDrawInfo& Info) {
        AskedForFixed = AskedForFixed || C < 1 || R < 1;
        // Only data cell (2, 2) is changed; every other call returns with Info untouched.
        if (C != 2 || R != 2) return;
        Info.HorzAlignment = htaDefault;
        Info.Color = clYellow;
        Info.Font->SetColor(clRed);
    };
    Repaint();
    const TRect R = Cell(2, 2);
    // More than five reddish pixels show that the text was drawn in the handler's font colour.
    EXPECT_GT(Reddish(R), 5);
    int Left = -1;
    for (int X = R.Left; X < R.Right && Left < 0; ++X)
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            if (Px(X, Y) != clYellow) {
                Left = X;
                break;
            }
    EXPECT_LE(Left - R.Left, 6);
    // More than half of the cell's area being yellow shows that Info.Color became the background.
    EXPECT_GT(Count(R, clYellow), (R.Right - R.Left) * (R.Bottom - R.Top) / 2);
    // The grid's own font is untouched, other cells keep their looks.
    EXPECT_NE(Grid->Font()->Color(), clRed);
    EXPECT_EQ(Count(Cell(2, 3), clYellow), 0);
    // Only data cells are asked.
    EXPECT_FALSE(AskedForFixed);
}

// The handler records every call, paints row 2 itself and cancels the grid's drawing there. It
// leaves row 3 to the grid.
TEST_F(CellPainting, PaintCellHandlerSeesTheCellAndMayCancelIt) {
    Grid->SetCellValue(2, 2, "Text");
    Grid->SetCellValue(2, 3, "Text");
    struct Seen {
        int Col, Row;
        TRect Rect;
        TgxPaintCellState State;
    };
    std::vector<Seen> Log;
    // The handler is called for heading cells too: a row 0 call with psFixed is expected below,
    // unlike the draw-info handler.
    Grid->OnPaintCell = [&](TObject*, int C, int R, TRect Rect, TgxPaintCellState S,
                            bool& Cancel) {
        Log.push_back({C, R, Rect, S});
        // The application paints row 2 itself, in the brush it is handed.
        Cancel = R == 2;
        if (Cancel) Grid->Canvas()->FillRect(Rect);
    };
    // This makes (2, 3) the current cell, so its call should carry psCurrent.
    GoTo(2, 3);
    // Row 2 is selected, so its cancelled cells should still come out inverted.
    Grid->SelectRows(2, 2, true);
    Repaint();
    const TRect R2 = Cell(2, 2), R3 = Cell(2, 3);
    // Cancelled: no text, but a selected cell is still inverted.
    EXPECT_EQ(Ink(R2, 0), 0) << "selected, cancelled cell is inverted and without text";
    // Row 3 was not cancelled, so the grid drew its text.
    EXPECT_GT(Ink(R3, Back()), 0);
    bool SawCurrent = false, SawSelected = false, SawFixed = false;
    for (const Seen& S : Log) {
        if (S.Col == 2 && S.Row == 3) {
            SawCurrent = S.State.Contains(psCurrent);
            // The rectangle handed to the handler starts at the same top-left corner as the cell's
            // own rectangle.
            EXPECT_EQ(S.Rect.Left, R3.Left);
            EXPECT_EQ(S.Rect.Top, R3.Top);
        }
        if (S.Col == 2 && S.Row == 2) SawSelected = S.State.Contains(psSelected);
        if (S.Row == 0 && S.Col == 2) SawFixed = S.State.Contains(psFixed);
    }
    EXPECT_TRUE(SawCurrent);
    EXPECT_TRUE(SawSelected);
    EXPECT_TRUE(SawFixed);
}

// Every cell is cancelled, yet the frame of the current cell (1, 1) must still be drawn after the
// handler.
TEST_F(CellPainting, CancelledCurrentCellStillGetsItsFrame) {
    Grid->SetFocusBorder(fbSingle);
    Grid->SetFocusBorderColor(clRed);
    Grid->OnPaintCell = [](TObject*, int, int, TRect, TgxPaintCellState, bool& Cancel) {
        Cancel = true;
    };
    Repaint();
    const TRect R = Cell(1, 1);
    // One pixel inside the left edge, halfway down, is where the frame line of the current cell is
    // expected.
    EXPECT_EQ(Px(R.Left + 1, (R.Top + R.Bottom) / 2), clRed);
}

// Each case sets the type, colour and font colour in turn. The selection is coloured only for
// sltColor with a real colour; every other case gives the inverted look.
TEST_F(CellPainting, SelectedCellsAreColouredOrInverted) {
    Grid->SetCellValue(2, 2, "Text");
    Grid->SelectRows(2, 2, true);
    struct Case {
        TgxSelectionType Type;
        TColor Color, FontColor;
        bool Coloured;
    } Cases[] = {{sltColor, clNone, clNone, false},
                 {sltInvert, clLime, clRed, false},
                 {sltColor, clLime, clRed, true},
                 {sltDefault, clLime, clRed, false}};
    for (const Case& C : Cases) {
        Grid->SetSelectionType(C.Type);
        Grid->SetSelectionColor(C.Color);
        Grid->SetSelectionFontColor(C.FontColor);
        Repaint();
        // SelectionColorEnabled must be true only in the third case: sltColor combined with a
        // colour other than clNone.
        EXPECT_EQ(Grid->SelectionColorEnabled(), C.Coloured) << int(C.Type);
        const TRect R = Cell(2, 2);
        // Two pixels in from the bottom-right corner is clear of both the text and the grid lines.
        const TColor Corner = Px(R.Right - 2, R.Bottom - 2);
        if (C.Coloured) {
            EXPECT_EQ(Corner, clLime);
            EXPECT_GT(Reddish(R), 5);
        } else {
            // In the inverted look this spot reads black.
            EXPECT_EQ(Corner, 0x000000) << int(C.Type);
        }
    }
}

// Only Update runs between the changes and no Invalidate, so the setters themselves must mark the
// selected cells for repainting.
TEST_F(CellPainting, ChangingTheSelectionLookRepaintsTheSelection) {
    Grid->SelectRows(2, 2, true);
    Grid->Update();
    const TRect R = Cell(2, 2);
    // The default look, checked first, is the inverted one.
    ASSERT_EQ(Px(R.Right - 2, R.Bottom - 2), 0x000000);
    Grid->SetSelectionColor(clLime);
    Grid->SetSelectionType(sltColor);
    Grid->Update();
    EXPECT_EQ(Px(R.Right - 2, R.Bottom - 2), clLime);
    Grid->SetSelectionColor(clAqua);
    Grid->Update();
    EXPECT_EQ(Px(R.Right - 2, R.Bottom - 2), clAqua);
}

TEST_F(CellPainting, EmptyCellsByKind) {
    // An empty check cell shows the grayed box, an empty text or picture
    // cell only its background.
    Grid->GetCol(2)->SetControlType(ctCheck);
    Grid->GetCol(3)->SetControlType(ctPicture);
    Repaint();
    // More than 20 pixels of ink show that a box was drawn in the empty check cell.
    EXPECT_GT(Ink(Cell(2, 2), Back()), 20);
    EXPECT_EQ(Ink(Cell(3, 2), Back()), 0);
    EXPECT_EQ(Ink(Cell(4, 2), Back()), 0);
    // The empty check box is the grayed one.
    Grid->SetCellValue(2, 3, 2);
    Repaint();
    const TRect E = Cell(2, 2), G = Cell(2, 3);
    // Both cells are in the same column and are compared at the same offsets from their own
    // top-left corners.
    for (int X = 0; X < E.Right - E.Left; ++X)
        for (int Y = 0; Y < E.Bottom - E.Top; ++Y)
            ASSERT_EQ(Px(E.Left + X, E.Top + Y), Px(G.Left + X, G.Top + Y)) << X << "," << Y;
}

TEST_F(CellPainting, ValueLeftUnassignedByCellLoadedPaintsEmpty) {
    // Without stored data, every shown value comes from OnCellLoaded.
    Grid->SetStoreData(false);
    Grid->OnCellLoaded = [](TObject*, int C, int R, Variant& V) {
        // Only (2, 2) gets a value; for every other cell the handler leaves V as it was handed in.
        if (C == 2 && R == 2) V = Variant("Shown");
    };
    Repaint();
    EXPECT_GT(Ink(Cell(2, 2), Back()), 0);
    // Cells the handler did not assign paint as bare background.
    EXPECT_EQ(Ink(Cell(2, 3), Back()), 0);
    EXPECT_EQ(Ink(Cell(3, 3), Back()), 0);
}

TEST_F(CellPainting, NarrowTextAreaGetsOnlyItsStrip) {
    // The cell holds text and is selected in colour, so the test can check that the colour fills
    // the strip while no text appears in it.
    Grid->SetCellValue(2, 2, "WWWW");
    Grid->GetCol(2)->SetWidth(4);
    Grid->SetSelectionType(sltColor);
    Grid->SetSelectionColor(clLime);
    Grid->SelectRows(2, 2, true);
    Repaint();
    const TRect R = Cell(2, 2);
    // A column width of 4 gives a 3-pixel cell rectangle, which is no wider than the 3-pixel text
    // inset.
    ASSERT_EQ(R.Right - R.Left, 3);
    // The whole strip is lime, with no text pixel in it. For a cell 18 pixels high that would be 3
    // * 18 = 54 pixels.
    EXPECT_EQ(Count(R, clLime), 3 * (R.Bottom - R.Top));
}

TEST_F(CellPainting, FixedLinesAreGrayWithRaisedHeadingsElseBlack) {
    struct Case {
        bool Heading3D;
        TColor Line;
    } Cases[] = {{true, clGray}, {false, clBlack}};
    for (const Case& C : Cases) {
        Grid->SetHeading3D(C.Heading3D);
        Repaint();
        // CellRect takes display coordinates here, so this is the heading cell above display
        // column 2.
        const TRect H = Grid->CellRect(2, 0);
        // The heading's bottom line and its right line.
        EXPECT_EQ(Px((H.Left + H.Right) / 2, H.Bottom), C.Line) << C.Heading3D;
        EXPECT_EQ(Px(H.Right, (H.Top + H.Bottom) / 2), C.Line) << C.Heading3D;
        // Raised: a white edge at the top-left inside.
        if (C.Heading3D) EXPECT_EQ(Px((H.Left + H.Right) / 2, H.Top), clWhite);
        // This is the fixed cell at the left of display row 2; its right line should take the same
        // colour.
        const TRect B = Grid->CellRect(0, 2);
        EXPECT_EQ(Px(B.Right, (B.Top + B.Bottom) / 2), C.Line) << C.Heading3D;
    }
}

TEST_F(CellPainting, RaisedCellGetsAnEdgeAtItsTopAndLeft) {
    // The column is raised; the test expects a white edge along the top and the left of its data
    // cells.
    Grid->GetCol(2)->SetIs3D(true);
    Grid->SetCellValue(2, 2, "x");
    Repaint();
    const TRect R = Cell(2, 2);
    EXPECT_EQ(Px((R.Left + R.Right) / 2, R.Top), clWhite);
    EXPECT_EQ(Px(R.Left, (R.Top + R.Bottom) / 2), clWhite);
}

TEST_F(CellPainting, CheckBoxSitsInTheMiddleOfItsCell) {
    Grid->GetCol(2)->SetControlType(ctCheck);
    Grid->GetCol(2)->SetWidth(80);
    Grid->SetRowHeight(2, 30);
    // A solid red 11 x 11 bitmap replaces the checked image, so the box can be found by its
    // colour.
    TBitmap B;
    B.SetSize(11, 11);
    B.Canvas()->Brush()->SetColor(clRed);
    B.Canvas()->FillRect(Rect(0, 0, 11, 11));
    Grid->SetCheckBoxOnBitmap(&B);
    // Value 1 selects the bitmap just given as the checked box.
    Grid->SetCellValue(2, 2, 1);
    for (bool Raised : {false, true}) {
        Grid->GetCol(2)->SetIs3D(Raised);
        Repaint();
        const TRect C = Cell(2, 2);
        int Left = -1;
        // Exactly 121 = 11 * 11 red pixels means the box was drawn whole, neither clipped nor
        // scaled. Left receives its leftmost column.
        ASSERT_EQ(Count(C, clRed, &Left), 121) << Raised;
        int Top = -1;
        // Walking down that leftmost column, the first red pixel gives the box's top.
        for (int Y = C.Top; Y < C.Bottom && Top < 0; ++Y)
            if (Px(Left, Y) == clRed) Top = Y;
        const int W = C.Right - C.Left, H = C.Bottom - C.Top;
        // The box is centred in the space after the 3-pixel inset, one pixel to the left of
        // centre. For a cell 79 wide, (79 - 3 - 11) / 2 = 32, giving Left = C.Left + 34. The max
        // keeps a narrow cell's box from starting left of the inset.
        EXPECT_EQ(Left, std::max(C.Left + 3 + (W - 3 - 11) / 2 - 1, C.Left + 3)) << Raised;
        // The box is centred vertically, and a raised cell moves it one pixel down. For a cell 29
        // high, (29 - 11) / 2 = 9, giving C.Top + 9 flat and C.Top + 10 raised.
        EXPECT_EQ(Top, std::max(C.Top + (H - 11) / 2 + (Raised ? 1 : 0), C.Top)) << Raised;
    }
}

TEST_F(CellPainting, ButtonTakesTheRightOfTheCell) {
    Grid->GetCol(2)->SetWidth(100);
    Grid->GetCol(2)->SetButtonType(btNormal);
    Grid->GetCol(2)->SetHorzAlignment(htaRight);
    Grid->SetCellValue(2, 2, "Wide");
    Repaint();
    const TRect R = Cell(2, 2);
    // The text (in red) ends left of the button.
    const int Button = Grid->GridCellButton(2, btNormal)->FullWidth();
    // The font turns red only after the first paint, and the cell is painted again, so the text
    // can be told apart by colour.
    Grid->Font()->SetColor(clRed);
    Repaint();
    const TRect Text = Rect(R.Left, R.Top, R.Right - Button, R.Bottom);
    const TRect Room = Rect(R.Right - Button, R.Top, R.Right, R.Bottom);
    EXPECT_GT(Reddish(Text), 5);
    EXPECT_EQ(Reddish(Room), 0);
    int RightInk = -1;
    for (int X = R.Left; X < R.Right; ++X)
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            if (Px(X, Y) != Back() && X < R.Right - Button) RightInk = X;
    // Right-aligned text ends within 10 pixels of the button's left edge, so it is aligned to the
    // text area, not to the cell's edge.
    EXPECT_GT(RightInk, R.Right - Button - 10);
}

// A selected or focused picture is not filled with its colour: the colour
// goes over it as a checkered overlay.
TEST_F(CellPainting, ColouredPictureCellsGetACheckeredOverlay) {
    Grid->GetCol(2)->SetControlType(ctPicture);
    // Stretching without keeping the aspect ratio makes the 8 x 8 picture cover the whole cell.
    Grid->SetStretchPicture(true);
    Grid->SetKeepAspectRatio(false);
    TBitmap Pic;
    FillRed(Pic);
    Grid->SetCellValue(2, 2, BitmapToVariant(&Pic));
    // The second picture cell is used at the end, for the focus colour.
    Grid->SetCellValue(2, 4, BitmapToVariant(&Pic));
    Grid->SetSelectionType(sltColor);
    Grid->SetSelectionColor(clLime);
    Grid->SetFocusColor(clAqua);
    // Rows 2 and 3 are both selected: row 2 holds a picture, and row 3 is an empty picture cell.
    Grid->SelectRows(2, 3, true);
    Repaint();
    struct Case {
        int Row;
        TColor Under, Over;
    } Cases[] = {{2, clRed, clLime}, {3, Back(), clLime}};
    for (const Case& C : Cases) {
        const TRect R = Cell(2, C.Row);
        int Under = 0, Over = 0, Other = 0;
        // The scan skips a one-pixel ring around the cell, where grid lines and edges lie.
        for (int X = R.Left + 1; X < R.Right - 1; ++X)
            for (int Y = R.Top + 1; Y < R.Bottom - 1; ++Y) {
                const TColor P = Px(X, Y);
                if (P == C.Under)
                    ++Under;
                else if (P == C.Over)
                    ++Over;
                else
                    ++Other;
                // Neighbours differ: a checker, not a fill.
                if (X > R.Left + 1) ASSERT_NE(P, Px(X - 1, Y)) << C.Row << ": " << X << "," << Y;
            }
        // Both colours appear in quantity, and Other being zero shows that the overlay mixes
        // exactly the two.
        EXPECT_GT(Under, 50) << C.Row;
        EXPECT_GT(Over, 50) << C.Row;
        EXPECT_EQ(Other, 0) << C.Row;
    }
    // The focus colour over the current picture cell, once the selection is gone.
    Grid->ResetSelection();
    // The second picture cell becomes current, now with no selection over it.
    GoTo(2, 4);
    // The frame is turned off so its line does not hide any of the counted pixels.
    Grid->SetFocusBorder(fbNone);
    Repaint();
    // This confirms that the current cell is one that shows the focus look, before the colours are
    // counted.
    ASSERT_TRUE(Grid->DisplayFocusRect(Grid->Col(), Grid->Row()));
    const TRect R = Cell(2, 4);
    EXPECT_GT(Count(R, clAqua), 50);
    EXPECT_GT(Count(R, clRed), 50);
}

// In edit mode, the edit colours are expected on the in-place control of the current cell. The
// grid's font and the other cells are checked to be unchanged.
TEST_F(CellPainting, EditColoursGoToTheEditedCell) {
    Grid->SetGridMode(gmEdit);
    Grid->SetEditColor(clYellow);
    Grid->SetEditFontColor(clRed);
    Grid->SetCellValue(2, 2, "Text");
    GoTo(2, 2);
    // Moving to (2, 2) in edit mode must have opened the in-place control.
    ASSERT_NE(Grid->GridControl(), nullptr);
    EXPECT_EQ(Grid->GridControl()->GetColor(), clYellow);
    EXPECT_EQ(Grid->GridControl()->GetFont()->Color(), clRed);
    // Not the grid's own font, nor another cell.
    EXPECT_NE(Grid->Font()->Color(), clRed);
    Repaint();
    // The neighbouring cell in the same row shows no yellow.
    EXPECT_EQ(Count(Cell(3, 2), clYellow), 0);
}

TEST_F(CellPainting, WrappedTextTakesMoreLines) {
    Grid->SetCellValue(2, 2, "one two three four");
    Grid->GetCol(2)->SetWidth(60);
    Grid->SetRowHeight(2, 60);
    // InkRows counts the scanlines of the cell that hold any pixel other than the background.
    auto InkRows = [&] {
        const TRect R = Cell(2, 2);
        int Rows = 0;
        for (int Y = R.Top; Y < R.Bottom; ++Y) {
            bool Any = false;
            for (int X = R.Left; X < R.Right && !Any; ++X) Any = Px(X, Y) != Back();
            Rows += Any;
        }
        return Rows;
    };
    Grid->GetCol(2)->SetWordWrap(uiOff);
    Repaint();
    const int One = InkRows();
    Grid->GetCol(2)->SetWordWrap(uiOn);
    Repaint();
    // Wrapping spreads the four words over several lines, so many more scanlines carry ink than
    // the single line did.
    EXPECT_GT(InkRows(), One + 5);
}

TEST_F(CellPainting, VerticalAlignmentPlacesTheText) {
    Grid->SetCellValue(2, 2, "Text");
    // A 60-pixel row leaves room for the top, centre and bottom windows to be told apart.
    Grid->SetRowHeight(2, 60);
    struct Case {
        TgxVertAlignment Align;
        int MinTop, MaxTop; // of the first ink row, relative to the cell's top
    } Cases[] = {{vtaTop, 0, 6}, {vtaCenter, 18, 30}, {vtaBottom, 38, 52}};
    for (const Case& C : Cases) {
        Grid->GetCol(2)->SetVertAlignment(C.Align);
        Repaint();
        const TRect R = Cell(2, 2);
        int Top = -1;
        // The first scanline with ink, relative to the cell's top, is checked against the window
        // for each case.
        for (int Y = R.Top; Y < R.Bottom && Top < 0; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                if (Px(X, Y) != Back()) {
                    Top = Y - R.Top;
                    break;
                }
        EXPECT_GE(Top, C.MinTop) << int(C.Align);
        EXPECT_LE(Top, C.MaxTop) << int(C.Align);
    }
}

TEST_F(CellPainting, InsertionRowIsPaintedEmpty) {
    Grid->SetStoreData(false);
    // The handler assigns a value to every cell it is asked for.
    Grid->OnCellLoaded = [](TObject*, int, int, Variant& V) { V = Variant("Shown"); };
    // This mode adds an insertion row at the end of the grid.
    Grid->SetGridMode(gmEditInsert);
    GoTo(1, 1);
    Repaint();
    // Last is a display row, as CellRect and IsInsertRow are used with it below.
    const int Last = Grid->RowCount() - 1;
    ASSERT_TRUE(Grid->IsInsertRow(Last));
    const TRect R = Grid->CellRect(2, Last);
    const TRect Above = Grid->CellRect(2, Last - 1);
    // The row above shows the loaded value.
    EXPECT_GT(Ink(Above, Back()), 0);
    // No value, and the looks of an empty data cell, not of a heading.
    EXPECT_EQ(Ink(R, Back()), 0);
}

// Tiny cells of every kind, with and without buttons, paint and take the
// mouse without harm; a cell's content stays inside it.
TEST_F(CellPainting, TinyCellsOfEveryKindPaintInsideThemselves) {
    // Eight columns get three kinds and five button types in rotation, with alternate columns
    // raised. Then, for several tiny sizes, the test checks that nothing spills past the last
    // column and sends a click to each cell.
    Grid->SetGridColCount(8);
    Grid->SetAlwaysDetectButton(true);
    const TgxButtonType Buttons[] = {btNone, btCombo, btNormal, btVertSpin, btHorzSpin};
    const TgxControlType Types[] = {ctText, ctCheck, ctPicture};
    TBitmap Pic;
    FillRed(Pic);
    for (int C = 1; C <= 8; ++C) {
        // C % 3 and C % 5 cycle the kinds and buttons. For example, column 4 gets ctCheck and
        // btHorzSpin, and is raised because 4 is even.
        Grid->GetCol(C)->SetControlType(Types[C % 3]);
        Grid->GetCol(C)->SetButtonType(Buttons[C % 5]);
        Grid->GetCol(C)->SetIs3D(C % 2 == 0);
        for (int R = 1; R <= 5; ++R)
            Grid->SetCellValue(C, R,
                               Types[C % 3] == ctText      ? Variant("text")
                               : Types[C % 3] == ctCheck   ? Variant(R % 3)
                                                           : BitmapToVariant(&Pic));
    }
    QWidget* W = Grid->Widget();
    for (int Size : {1, 2, 3, 4, 5, 8, 12}) {
        // Widths vary by up to 2 pixels between columns. With Size 1, they run from 1 to 3.
        for (int C = 1; C <= 8; ++C) Grid->GetCol(C)->SetWidth(Size + C % 3);
        for (int R = 1; R <= 5; ++R) Grid->SetRowHeight(R, Size + R % 2);
        Grid->SetCellValue(1, 1, "marker");
        Repaint();
        // The column right of the last one is untouched grid background.
        const int Right = Grid->CalcColOffset(8) + Grid->ColWidths(8);
        // Two pixels to the right of that edge must be equal over the first 20 scanlines of data,
        // so no cell content has spilled out.
        for (int Y = Grid->FixedHeight(); Y < Grid->FixedHeight() + 20; ++Y)
            EXPECT_EQ(Px(Right + 1, Y), Px(Right + 2, Y)) << Size;
        for (int C = 1; C <= 8; ++C)
            for (int R = 1; R <= 3; ++R) {
                const TRect Cell = Grid->CellRect(C, R);
                const QPoint At((Cell.Left + Cell.Right) / 2, (Cell.Top + Cell.Bottom) / 2);
                // A move, a press and a release at each cell's centre run the button and mouse
                // handling. The test only requires that this does not fail.
                SendMouse(W, QEvent::MouseMove, At, Qt::NoButton);
                SendMouse(W, QEvent::MouseButtonPress, At);
                SendMouse(W, QEvent::MouseButtonRelease, At);
            }
        // Queued events are handled before the next paint.
        QApplication::processEvents();
        Grid->Update();
    }
}

// A bare transparent bitmap hands its colour to the grid, which then
// draws it transparent with that colour: the red ground of the picture
// lets the cell's colour through, its blue square does not.
TEST_F(CellPainting, TransparentBitmapGivesTheGridItsColour) {
    Grid->GetCol(2)->SetControlType(ctPicture);
    Grid->SetStretchPicture(true);
    Grid->SetKeepAspectRatio(false);
    TBitmap Pic;
    FillRed(Pic);
    Pic.Canvas()->Brush()->SetColor(clBlue);
    Pic.Canvas()->FillRect(Rect(2, 2, 6, 6));
    // Red becomes the transparent colour, so only the 4 x 4 blue square should show.
    Pic.SetTransparentColor(clRed);
    Pic.SetTransparent(true);
    Grid->SetCellValue(2, 2, BitmapToVariant(&Pic));
    // The grid's colour differs before the picture is painted.
    ASSERT_NE(Grid->TransparentColor(), clRed);
    Repaint();
    // After painting, the grid has taken the bitmap's transparent colour.
    EXPECT_EQ(Grid->TransparentColor(), clRed);
    const TRect R = Cell(2, 2);
    int Red = 0, Blue = 0;
    for (int X = R.Left + 1; X < R.Right - 1; ++X)
        for (int Y = R.Top + 1; Y < R.Bottom - 1; ++Y) {
            Red += Px(X, Y) == clRed;
            Blue += Px(X, Y) == clBlue;
        }
    // No red pixel is left, because the red ground let the cell's colour through.
    EXPECT_EQ(Red, 0);
    EXPECT_GT(Blue, 0);
}

} // namespace

// Text cells as a shown grid paints them: the application's paint and
// draw-info hooks, loaded values and the two selection looks.
namespace {

// These tests show the grid in a window and read pixels from a screenshot taken by Shot.
// ShowTextGrid builds a fresh grid for each case.
class CellPaintingText : public ShownGridPixels {
protected:
    void ShowTextGrid() {
        ShowFocused(3, 3);
        Grid->SetColor(clWhite);
        // A 200-pixel column lets the text's position be judged by halves.
        Grid->GridCols()->Item(1)->SetWidth(200);
    }
    TRect Cell() { return Grid->CellRect(1, 1); }
    // Pixels of the text colour (black) in the left and right halves.
    int DarkIn(bool LeftHalf) {
        // The text is black, so counting black pixels in each half shows which side the text was
        // drawn on.
        const TRect R = Cell();
        const int Mid = (R.Left + R.Right) / 2;
        return CountOf(LeftHalf ? Rect(R.Left, R.Top, Mid, R.Bottom)
                                : Rect(Mid, R.Top, R.Right, R.Bottom),
                       clBlack);
    }
};

// How a selected cell looks: coloured, or inverted over whatever the cell
// shows, also when the application painted it itself.
TEST_F(CellPaintingText, SelectedCellIsColouredOrInverted) {
    struct Case {
        const char* Name;
        TgxSelectionType Type;
        TColor SelColour;
        // When true, the handler fills the cell yellow and cancels, so any look seen afterwards
        // was laid over the application's own pixels.
        bool AppPaintsYellow; // OnPaintCell fills the cell and cancels
        TColor Seen;
    };
    const Case Cases[] = {
        {"selection colour", sltColor, clLime, false, clLime},
        {"colour type without a colour inverts", sltColor, clNone, false, clBlack},
        {"inverted", sltInvert, clLime, false, clBlack},
        {"cancelled paint is still inverted", sltInvert, clNone, true, clBlue},
    };
    // Each case shows a new grid and deletes its form at the end, so no handler or setting carries
    // over into the next case.
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        ShowTextGrid();
        Grid->SetSelectionType(C.Type);
        Grid->SetSelectionColor(C.SelColour);
        if (C.AppPaintsYellow)
            Grid->OnPaintCell = [this](TObject*, int DataCol, int DataRow, TRect R,
                                       TgxPaintCellState, bool& Cancel) {
                if (DataCol != 1 || DataRow != 1) return;
                Grid->Canvas()->Brush()->SetColor(clYellow);
                Grid->Canvas()->FillRect(R);
                Cancel = true;
            };
        // Only data row 1 is selected.
        Grid->NewRowSelection(1, 1);
        Grid->Invalidate();
        Settle();
        Shot();
        const TRect R = Cell();
        EXPECT_EQ(At((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), C.Seen);
        delete Form;
        Form = nullptr;
    }
}

// What the application's hooks leave decides what a text cell shows.
TEST_F(CellPaintingText, HooksDecideTheText) {
    struct Case {
        const char* Name;
        std::function<void(TgxGrid*)> Hook;
        bool LeftText, RightText;
    };
    const Case Cases[] = {
        {"right aligned", [](TgxGrid*) {}, false, true},
        {"draw info hands back no alignment: left",
         [](TgxGrid* G) {
             G->OnGetDrawInfo = [](TObject*, int, int, TgxDrawInfo& Info) {
                 Info.HorzAlignment = htaDefault;
             };
         },
         true, false},
        {"loaded value left unassigned: empty",
         [](TgxGrid* G) {
             G->OnCellLoaded = [](TObject*, int, int, Variant& Value) { Value = Variant(); };
         },
         false, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        ShowTextGrid();
        // Right alignment puts the text in the right half unless a hook changes that.
        Grid->GridCols()->Item(1)->SetHorzAlignment(htaRight);
        Grid->SetCellValue(1, 1, Variant(AnsiString("WWW")));
        // The hook is installed after the value is set, so only the hook decides what the cell
        // shows.
        C.Hook(Grid);
        Grid->Invalidate();
        Settle();
        Shot();
        EXPECT_EQ(DarkIn(true) > 0, C.LeftText);
        EXPECT_EQ(DarkIn(false) > 0, C.RightText);
        delete Form;
        Form = nullptr;
    }
}

// A text column too narrow for its 3-pixel inset shows no text at all.
TEST_F(CellPaintingText, NarrowCellShowsNoText) {
    ShowTextGrid();
    // The 3-pixel inset leaves no room for text in so narrow a column.
    Grid->GridCols()->Item(1)->SetWidth(4);
    Grid->SetCellValue(1, 1, Variant(AnsiString("WWW")));
    Grid->Invalidate();
    Settle();
    Shot();
    EXPECT_EQ(CountOf(Cell(), clBlack), 0);
    // Every pixel of the cell stays white.
    EXPECT_EQ(CountOf(Cell(), clWhite), (Cell().Right - Cell().Left) * (Cell().Bottom - Cell().Top));
}


// The current cell keeps its focus frame when the application paints it
// and cancels.
TEST_F(CellPaintingText, CancelledCurrentCellKeepsItsFocusFrame) {
    ShowTextGrid();
    Grid->OnPaintCell = [this](TObject*, int DataCol, int DataRow, TRect R, TgxPaintCellState,
                               bool& Cancel) {
        // Only data cell (2, 2) is filled and cancelled.
        if (DataCol != 2 || DataRow != 2) return;
        Grid->Canvas()->Brush()->SetColor(clYellow);
        Grid->Canvas()->FillRect(R);
        Cancel = true;
    };
    Grid->Invalidate();
    Settle();
    Shot();
    const TRect R = Grid->CellRect(2, 2);
    const int Area = (R.Right - R.Left) * (R.Bottom - R.Top);
    const int Yellow = CountOf(R, clYellow);
    // More than half yellow shows the handler's fill. Less than all shows that something, the
    // focus frame, was drawn over it after the cancel.
    EXPECT_GT(Yellow, Area / 2);
    EXPECT_LT(Yellow, Area);
}

// An empty check cell shows the grayed box: the same pixels as a cell
// holding the grayed value, other than an unchecked one.
TEST_F(CellPaintingText, EmptyCheckCellShowsGrayed) {
    ShowTextGrid();
    Grid->GridCols()->Item(3)->SetControlType(ctCheck);
    // Row 2 holds the grayed value 2 and row 3 the unchecked value 0; row 1 is left empty.
    Grid->SetCellValue(3, 2, Variant(2));
    Grid->SetCellValue(3, 3, Variant(0));
    // Moving the current cell to column 1 keeps any focus look off the check boxes being compared.
    Grid->SetCol(1);
    Grid->SetRow(1);
    Grid->Invalidate();
    Settle();
    Shot();
    auto Box = [&](int Row) {
        const TRect R = Grid->CellRect(3, Row);
        // The left 40 pixels of each cell hold the box that is compared.
        return Pixels(Rect(R.Left, R.Top, R.Left + 40, R.Bottom));
    };
    EXPECT_EQ(Box(1), Box(2));
    EXPECT_NE(Box(1), Box(3));
}


// The current cell's own colours: the focus colours while browsing, the
// edit colours while its text is edited.
TEST_F(CellPaintingText, CurrentCellColours) {
    struct Case {
        const char* Name;
        bool Edit;
        TColor Ground, Ink;
    };
    const Case Cases[] = {
        {"browsing: focus colours", false, clLime, clRed},
        {"editing: edit colours", true, clAqua, clBlue},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        ShowTextGrid();
        Grid->SetCellValue(2, 2, Variant(AnsiString("WWW")));
        Grid->SetFocusColor(clLime);
        Grid->SetFocusFontColor(clRed);
        Grid->SetEditColor(clAqua);
        Grid->SetEditFontColor(clBlue);
        // In edit mode, typing a W starts editing. The key goes to the focused widget, or to the
        // grid when nothing has focus.
        if (C.Edit) {
            Grid->SetGridMode(gmEdit);
            Grid->SetFocus();
            QApplication::processEvents();
            QWidget* W = QApplication::focusWidget();
            TypeKey(W ? W : Grid->Widget(), Qt::Key_W, "W");
            QApplication::processEvents();
        }
        Grid->Invalidate();
        Settle();
        Shot();
        const TRect R = Grid->CellRect(2, 2);
        const int Area = (R.Right - R.Left) * (R.Bottom - R.Top);
        // The ground must cover more than half the cell, and the ink colour must appear somewhere
        // in it.
        EXPECT_GT(CountOf(R, C.Ground), Area / 2);
        EXPECT_GT(CountOf(R, C.Ink), 0);
        delete Form;
        Form = nullptr;
    }
}

} // namespace

// Text and check cells as the shown window paints them: narrow cells, the
// application's drawing events and the selection look.
namespace {

class CellPaintShown : public ShownGridPixels {
protected:
    void SetUp() override {
        // Each test starts with the current cell at (1, 1), away from the cells under test.
        ShowFocused(5, 5);
        Grid->SetCol(1);
        Grid->SetRow(1);
    }
    void Repaint() {
        Grid->Invalidate();
        Settle();
        Shot();
    }
    bool IsDark(TColor C) {
        // A pixel is dark when all three bytes are below 0x60, which counts the smoothed edges of
        // black text too.
        return (C & 0xFF) < 0x60 && ((C >> 8) & 0xFF) < 0x60 && ((C >> 16) & 0xFF) < 0x60;
    }
    // Dark pixels of the cell's inside, in its left and right halves.
    std::pair<int, int> DarkHalves(int Col, int Row) {
        const TRect R = Grid->CellRect(Col, Row);
        const int Mid = (R.Left + R.Right) / 2;
        int Left = 0, Right = 0;
        // The outer ring of pixels is skipped so grid lines are not counted.
        for (int Y = R.Top + 1; Y < R.Bottom - 1; ++Y)
            for (int X = R.Left + 1; X < R.Right - 1; ++X)
                if (IsDark(At(X, Y))) ++(X < Mid ? Left : Right);
        return {Left, Right};
    }
    int Dark(int Col, int Row) {
        const auto [L, R] = DarkHalves(Col, Row);
        return L + R;
    }
};

TEST_F(CellPaintShown, TextNeedsMoreThanItsInsetToShow) {
    struct {
        int Width;
        bool Shows;
    } const Cases[] = {{4, false}, {60, true}};
    for (const auto& C : Cases) {
        Grid->GridCols()->Item(3)->SetWidth(C.Width);
        // The value is set again in each case, after the width changes.
        Grid->SetCellValue(3, 3, Variant("WWWWWW"));
        Repaint();
        EXPECT_EQ(Dark(3, 3) > 0, C.Shows) << "width " << C.Width;
    }
}

TEST_F(CellPaintShown, DrawInfoDefaultAlignmentDrawsLeft) {
    Grid->GridCols()->Item(3)->SetHorzAlignment(htaRight);
    // Two narrow letters keep right-aligned text entirely within the right half.
    Grid->SetCellValue(3, 3, Variant("II"));
    Repaint();
    auto [L, R] = DarkHalves(3, 3);
    EXPECT_TRUE(L == 0 && R > 0) << "column's own right alignment " << L << " " << R;
    Grid->OnGetDrawInfo = [](TObject*, int, int, TgxDrawInfo& I) { I.HorzAlignment = htaDefault; };
    Repaint();
    // The same handler-free layout would leave the left half empty; the handler's default moves
    // the text there.
    std::tie(L, R) = DarkHalves(3, 3);
    EXPECT_TRUE(L > 0 && R == 0) << "handler's default " << L << " " << R;
}

TEST_F(CellPaintShown, ValueLeftUnassignedByTheApplicationPaintsEmpty) {
    Grid->SetCellValue(3, 3, Variant("WWWW"));
    Repaint();
    ASSERT_GT(Dark(3, 3), 0);
    // The handler's empty Variant overrides the stored value, and the cell paints empty.
    Grid->OnCellLoaded = [](TObject*, int, int, Variant& V) { V = Variant(); };
    Repaint();
    EXPECT_EQ(Dark(3, 3), 0);
}

TEST_F(CellPaintShown, SelectedCellsAreColouredOnlyWithASelectionColour) {
    Grid->SetSelectionType(sltColor);
    struct {
        TColor Selection;
        bool Cancel;
        TColor Expected;
    } const Cases[] = {{clNone, false, clBlack}, {clLime, false, clLime}, {clNone, true, clBlack}};
    for (const auto& C : Cases) {
        Grid->SetSelectionColor(C.Selection);
        // A handler that draws the cell itself paints it white.
        Grid->OnPaintCell = [&](TObject*, int, int, TRect R, TgxPaintCellState, bool& Cancel) {
            Cancel = C.Cancel;
            if (!Cancel) return;
            Grid->Canvas()->Brush()->SetColor(clWhite);
            Grid->Canvas()->FillRect(R);
        };
        // Only cell (3, 3) is selected.
        Grid->SelectCells(3, 3, 3, 3);
        Repaint();
        const TRect R = Grid->CellRect(3, 3);
        // Without a selection colour the cell is inverted to black, also when the handler painted
        // it white and cancelled.
        EXPECT_EQ(At((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), C.Expected)
            << "selection " << std::hex << C.Selection << " cancel " << C.Cancel;
    }
}

} // namespace

namespace {

TEST_F(CellPaintShown, EmptyCellsLookLikeTheirKindsEmptyValue) {
    struct {
        const char* Name;
        TgxControlType Type;
        Variant Empty;
        Variant Shown;
    } const Cases[] = {{"check", ctCheck, Variant(2), Variant(1)},
                       {"text", ctText, Variant(""), Variant("W")}};
    for (const auto& C : Cases) {
        // Row 3 gets no value, row 4 the kind's empty value and row 2 a value that shows.
        Grid->SetCellControlType(3, 3, C.Type);
        Grid->SetCellControlType(3, 4, C.Type);
        Grid->SetCellControlType(3, 2, C.Type);
        Grid->SetCellValue(3, 4, C.Empty);
        Grid->SetCellValue(3, 2, C.Shown);
        Repaint();
        auto Inside = [&](int Row) {
            const TRect R = Grid->CellRect(3, Row);
            // The last scanline of each cell is left out of the comparison.
            return Pixels(Rect(R.Left, R.Top, R.Right, R.Bottom - 1));
        };
        EXPECT_EQ(Inside(3), Inside(4)) << C.Name;
        EXPECT_NE(Inside(3), Inside(2)) << C.Name << " with a value";
    }
}

TEST_F(CellPaintShown, EditColourColoursOnlyTheCurrentTextCellOfAnEditingGrid) {
    Grid->SetGridMode(gmEdit);
    // The editor stays open on the current cell, whatever kind the cell is.
    Grid->SetAlwaysShowEditor(true);
    Grid->SetEditColor(clYellow);
    // Cell (3, 4) is a check cell, so the edit colour should not reach it.
    Grid->SetCellControlType(3, 4, ctCheck);
    struct {
        int Row;
        bool Yellow;
    } const Cases[] = {{3, true}, {4, false}};
    for (const auto& C : Cases) {
        Grid->SetCol(3);
        Grid->SetRow(C.Row);
        Repaint();
        const TRect R = Grid->CellRect(3, C.Row);
        // Insetting by 2 pixels keeps the frame out of the yellow count.
        EXPECT_EQ(CountOf(Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2), clYellow) > 0,
                  C.Yellow)
            << "row " << C.Row;
        const TRect O = Grid->CellRect(2, C.Row);
        // The cell beside the current one, in column 2, never takes the edit colour.
        EXPECT_EQ(CountOf(O, clYellow), 0) << "beside row " << C.Row;
    }
}

} // namespace

// What the shown grid paints inside its data cells: selection and focus
// colours, the application's paint and draw-info events, loaded values and
// cells too narrow for text.
namespace {

class CellPaintingShown : public ShownGridPixels {
protected:
    void SetUp() override {
        // With a white ground and a black font, a black pixel can only be text or inversion.
        ShowFocused(5, 6);
        Grid->SetColor(clWhite);
        Grid->Font()->SetColor(clBlack);
    }
    // The inside of the cell, clear of its edges and its text inset.
    TRect Inside(int ACol, int ARow) {
        const TRect R = Grid->CellRect(ACol, ARow);
        // Four pixels in from the sides and three from the top and bottom stay clear of the edges
        // and the text inset.
        return Rect(R.Left + 4, R.Top + 3, R.Right - 4, R.Bottom - 3);
    }
    int Area(const TRect& R) { return (R.Right - R.Left) * (R.Bottom - R.Top); }
};

TEST_F(CellPaintingShown, SelectedCellsTakeTheSelectionColourOrAreInverted) {
    struct Case {
        TgxSelectionType Type;
        TColor Colour;
        TColor Shown;
    };
    const Case Cases[] = {{sltColor, clRed, clRed},
                          {sltColor, clNone, clBlack}, // no colour set: inverted
                          {sltInvert, clRed, clBlack}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(static_cast<int>(C.Type));
        // The last case's selection is cleared before the next case sets the look and selects a 2
        // x 2 block.
        Grid->ResetSelection();
        Grid->SetSelectionType(C.Type);
        Grid->SetSelectionColor(C.Colour);
        Grid->SelectCells(3, 3, 4, 4);
        // No Invalidate is called here; changing the selection must repaint the selected cells by
        // itself.
        Shot();
        // The empty cell's inside must be all one colour: the selection colour, or black where
        // white was inverted.
        EXPECT_EQ(CountOf(Inside(3, 3), C.Shown), Area(Inside(3, 3)));
        // Cell (1, 1) lies outside the selection and stays white.
        EXPECT_EQ(CountOf(Inside(1, 1), clWhite), Area(Inside(1, 1)));
    }
}

TEST_F(CellPaintingShown, TheCurrentCellTakesTheFocusColours) {
    // The value goes to the data cell shown at display (2, 2), the cell these expectations treat
    // as current.
    Grid->SetCellValue(Grid->GetDataCol(2), Grid->GetDataRow(2), "WWW");
    Grid->SetFocusBorder(fbNone);
    Grid->SetFocusColor(clYellow);
    Grid->SetFocusFontColor(clBlue);
    Shot();
    const TRect Cell = Inside(2, 2);
    EXPECT_GT(CountOf(Cell, clYellow), Area(Cell) / 2);
    EXPECT_GT(CountOf(Cell, clBlue), 0) << "the text in the focus font colour";
    // No black appears, so the text was not drawn in the grid's own font colour.
    EXPECT_EQ(CountOf(Cell, clBlack), 0);
    EXPECT_EQ(CountOf(Inside(3, 2), clYellow), 0);
}

TEST_F(CellPaintingShown, ADrawInfoHandlerReturningNoAlignmentGetsLeftAlignedText) {
    // The handler is given data coordinates, so the display cell (3, 3) is converted once here.
    const int DC = Grid->GetDataCol(3), DR = Grid->GetDataRow(3);
    Grid->SetCellValue(DC, DR, "W");
    Grid->SetColWidths(3, 120);
    const TRect R = Grid->CellRect(3, 3);
    const TRect LeftHalf = Rect(R.Left, R.Top, (R.Left + R.Right) / 2, R.Bottom);
    struct Case {
        TgxHorzAlignment Given;
        bool OnTheLeft;
    };
    // Right keeps the text off the left half; both the default and left put it there.
    for (const Case C : {Case{htaRight, false}, Case{htaDefault, true}, Case{htaLeft, true}}) {
        SCOPED_TRACE(static_cast<int>(C.Given));
        // C is captured by value, so the handler keeps its own copy of the case.
        Grid->OnGetDrawInfo = [&, C](TObject*, int ACol, int ARow, TgxDrawInfo& Info) {
            if (ACol == DC && ARow == DR) Info.HorzAlignment = C.Given;
        };
        Grid->Invalidate();
        Shot();
        EXPECT_EQ(CountOf(LeftHalf, clBlack) > 0, C.OnTheLeft);
    }
}

TEST_F(CellPaintingShown, ACancelledCellStillGetsItsFrameAndItsInversion) {
    Grid->SetFocusBorder(fbSingle);
    Grid->SetFocusBorderColor(clRed);
    Grid->SetCellValue(Grid->GetDataCol(2), Grid->GetDataRow(2), "WWW");
    // The application paints the text area itself and cancels the grid's drawing.
    Grid->OnPaintCell = [this](TObject*, int, int, TRect ARect, TgxPaintCellState, bool& Cancel) {
        Grid->Canvas()->Brush()->SetColor(clWhite);
        Grid->Canvas()->FillRect(ARect);
        Cancel = true;
    };
    Grid->Invalidate();
    Shot();
    const TRect R = Grid->CellRect(2, 2);
    // The focus frame is still drawn over the cancelled current cell.
    EXPECT_EQ(At(R.Left + 1, (R.Top + R.Bottom) / 2), clRed) << "the frame";
    Grid->SetSelectionType(sltInvert);
    Grid->SelectCells(3, 3, 4, 4);
    Grid->Invalidate();
    Shot();
    // The cancelled, selected cell's white fill is inverted to solid black.
    EXPECT_EQ(CountOf(Inside(3, 3), clBlack), Area(Inside(3, 3))) << "the inversion";
}

TEST_F(CellPaintingShown, LoadedValuesAndNarrowCellsPaint) {
    const int DC = Grid->GetDataCol(3);
    Grid->OnCellLoaded = [&](TObject*, int ACol, int ARow, Variant& Value) {
        // Display row 3 gets a value from the handler, and row 4 is emptied even though it holds a
        // stored value.
        if (ACol == DC && ARow == Grid->GetDataRow(3)) Value = "WWW";
        if (ACol == DC && ARow == Grid->GetDataRow(4)) Value = Variant();
    };
    Grid->SetCellValue(DC, Grid->GetDataRow(4), "WWW");
    Grid->Invalidate();
    Shot();
    EXPECT_GT(CountOf(Inside(3, 3), clBlack), 0) << "the value the handler gave";
    EXPECT_EQ(CountOf(Inside(3, 4), clBlack), 0) << "left unassigned: painted empty";
    // A column too narrow for text gets its background only.
    Grid->OnCellLoaded = nullptr;
    Grid->SetCellValue(DC, Grid->GetDataRow(3), "WWW");
    Grid->SetColWidths(3, 4); // three pixels inside its line
    Shot();
    const TRect R = Grid->CellRect(3, 3);
    EXPECT_EQ(CountOf(R, clBlack), 0);
    // Every pixel of the 3-pixel-wide cell is white: no text is drawn at all.
    EXPECT_EQ(CountOf(R, clWhite), Area(R));
}

} // namespace

// Cell painting as the shown window shows it: the ground a raised picture
// cell leaves around a small picture, and check cells drawn by the in-place
// control of an editing grid.
namespace {

std::unique_ptr<TBitmap> Solid(TColor C) {
    // The unique_ptr owns the 6 x 6 bitmap.
    auto B = std::make_unique<TBitmap>();
    B->SetSize(6, 6);
    B->Canvas()->Brush()->SetColor(C);
    B->Canvas()->FillRect(Rect(0, 0, 6, 6));
    return B;
}

// Name labels the instantiated test. Ground is the colour expected where the picture does not
// reach.
struct GroundCase {
    const char* Name;
    bool Raised;
    TColor Ground;
};

class PictureGround : public ShownGridPixels, public ::testing::WithParamInterface<GroundCase> {};

// A small, unstretched picture leaves the rest of its cell in the cell's
// ground: the button face for a raised cell, the grid colour otherwise.
TEST_P(PictureGround, UncoveredPartOfThePictureCellShowsTheGround) {
    ShowFocused(4, 4);
    // With no stretching, centring or shrinking, the 6 x 6 picture keeps its size and leaves most
    // of the cell uncovered.
    Grid->SetStretchPicture(false);
    Grid->SetCenterPicture(false);
    Grid->SetShrinkPicture(false);
    Grid->SetColor(clYellow);
    Grid->SetIs3D(GetParam().Raised);
    Grid->SetCellControlType(3, 3, ctPicture);
    auto Red = Solid(clRed);
    Grid->SetCellValue(3, 3, VarFromObject(Red.get()));
    // Moving the current cell to (1, 1) keeps the focus colours off the picture cell.
    Grid->SetCol(1);
    Grid->SetRow(1);
    Grid->InvalidateGridNow();
    Shot();
    const TRect R = Grid->CellRect(3, 3);
    EXPECT_GT(CountOf(Rect(R.Left, R.Top, R.Right, R.Bottom), clRed), 0) << "picture drawn";
    // The lower right quarter lies beyond the 6-pixel picture.
    const TRect Far = Rect((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2, R.Right - 3,
                           R.Bottom - 3);
    const int All = (Far.Right - Far.Left) * (Far.Bottom - Far.Top);
    // clBtnFace is a system colour, so it is converted to RGB before comparing.
    EXPECT_EQ(CountOf(Far, ColorToRGB(GetParam().Ground)), All);
}

INSTANTIATE_TEST_SUITE_P(Cells, PictureGround,
                         ::testing::Values(GroundCase{"Flat", false, clYellow},
                                           GroundCase{"Raised", true, clBtnFace}),
                         [](const auto& I) { return std::string(I.param.Name); });

// The current check cell of an editing grid is drawn by the in-place check
// control; its box shows the same mark as the same value in a cell that is
// not current, and a checked and an unchecked cell differ.
class CheckThroughControl : public ShownGridPixels, public ::testing::WithParamInterface<bool> {};

TEST_P(CheckThroughControl, CurrentCheckCellOfAnEditingGridShowsItsMark) {
    ShowGrid(4, 4);
    Grid->SetStoreData(true);
    Grid->SetGridMode(gmEdit);
    Grid->SetAlwaysShowEditor(true);
    // Rows 1 to 3 of column 2 are check cells. Rows 2 and 3 share a value, and row 1 holds the
    // other one.
    for (int R = 1; R <= 3; ++R) Grid->SetCellControlType(2, R, ctCheck);
    Grid->SetCellValue(2, 2, Variant(GetParam() ? 1 : 0));
    Grid->SetCellValue(2, 3, Variant(GetParam() ? 1 : 0));
    Grid->SetCellValue(2, 1, Variant(GetParam() ? 0 : 1));
    // The form is made active and the grid focused, so the in-place control takes over the current
    // cell (2, 2).
    ShowActive(*Form);
    Grid->SetFocus();
    Grid->SetCol(2);
    Grid->SetRow(2);
    Settle();
    Shot();
    // The box in the middle of the cell, clear of the focus frame.
    auto Box = [&](int Row) {
        const TRect R = Grid->CellRect(2, Row);
        const int Mid = (R.Left + R.Right) / 2;
        // A 14-pixel-wide strip around the cell's middle, one pixel in from the top and bottom,
        // holds the box but not the frame.
        return Pixels(Rect(Mid - 7, R.Top + 1, Mid + 7, R.Bottom - 1));
    };
    EXPECT_EQ(Box(2), Box(3)) << "current cell drawn by the control";
    EXPECT_NE(Box(1), Box(3)) << "the other state";
}

// Space on the in-place check control flips the current cell, and the grid
// shows the new state at once.
TEST_P(CheckThroughControl, FlippedBufferShowsAtOnce) {
    ShowGrid(4, 4);
    Grid->SetStoreData(true);
    Grid->SetGridMode(gmEdit);
    Grid->SetAlwaysShowEditor(true);
    for (int R = 1; R <= 3; ++R) Grid->SetCellControlType(2, R, ctCheck);
    // Row 1 starts in the state that row 2 should reach after the flip.
    Grid->SetCellValue(2, 1, Variant(GetParam() ? 0 : 1));
    Grid->SetCellValue(2, 2, Variant(GetParam() ? 1 : 0));
    ShowActive(*Form);
    Grid->SetFocus();
    Grid->SetCol(2);
    Grid->SetRow(2);
    Settle();
    // Space is sent to the focused widget, which is expected to be the in-place check control.
    TypeKey(QApplication::focusWidget(), Qt::Key_Space, " ");
    Settle();
    // The whole grid is repainted before the shot; row 2 must then match row 1.
    Grid->InvalidateGridNow();
    Shot();
    auto Box = [&](int Row) {
        const TRect R = Grid->CellRect(2, Row);
        const int Mid = (R.Left + R.Right) / 2;
        return Pixels(Rect(Mid - 7, R.Top + 1, Mid + 7, R.Bottom - 1));
    };
    EXPECT_EQ(Box(2), Box(1));
}

// Both starting states are run: checked and unchecked.
INSTANTIATE_TEST_SUITE_P(Values, CheckThroughControl, ::testing::Bool());

}  // namespace

namespace {

struct ListCase {
    const char* Name;
    TgxSelectionType ParentType;
    bool Coloured;
};

class ListSelectionColour : public DropDownFixture, public ::testing::WithParamInterface<ListCase> {};

// A drop-down list left at the default selection type colours or inverts its
// selected row as the grid it drops from does.
TEST_P(ListSelectionColour, DroppedListFollowsItsParentGrid) {
    Grid->SetStoreData(true);
    Grid->SetGridMode(gmEdit);
    // The parent grid colours in red, the list in lime, so lime pixels can only come from the
    // list's own colour.
    Grid->SetSelectionType(GetParam().ParentType);
    Grid->SetSelectionColor(clRed);
    TgxComboGrid* List = GiveColumnList(2, {"a", "b", "c"});
    // The cell's value makes "b" the list's selected row.
    Grid->SetCellValue(2, 1, Variant(AnsiString("b")));
    List->SetSelectionType(sltDefault);
    List->SetSelectionColor(clLime);
    Grid->SetFocus();
    GoTo(2, 1);
    // F4 drops the list down.
    Key(Qt::Key_F4);
    ASSERT_TRUE(Grid->DropDownVisible());
    ASSERT_GT(List->Row(), 0);
    const QImage Shot = List->Widget()->grab().toImage();
    int Lime = 0;
    for (int Y = 0; Y < Shot.height(); ++Y)
        for (int X = 0; X < Shot.width(); ++X) Lime += Shot.pixel(X, Y) == qRgb(0, 255, 0);
    // Lime appears only when the parent grid colours its selection, and then in the list's own
    // colour.
    EXPECT_EQ(Lime > 0, GetParam().Coloured) << Lime;
}

INSTANTIATE_TEST_SUITE_P(
    Parents, ListSelectionColour,
    ::testing::Values(ListCase{"Colour", sltColor, true}, ListCase{"Invert", sltInvert, false}),
    [](const auto& I) { return std::string(I.param.Name); });

}  // namespace
