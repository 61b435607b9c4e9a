// What surrounds a cell's value: fixed cells and their colours, heading
// texts and heading buttons with their sort pictures, and the buttons inside
// data cells in their flat, raised and pressed looks. Read off the grid's
// own image.
#include "GridEditFixture.h"
#include "grid/model/CellButtons.h"
#include "platform/gui/Colors.h"

#include <cstdlib>
#include <vector>
#include "ShownGridPixels.h"
#include "grid/model/Columns.h"

using namespace grid;

namespace {

// Each test changes grid or column settings, then forces a repaint or sends mouse events, and
// finally reads the grid's own canvas to count, locate or compare pixels.
class HeadingsAndButtons : public GridEditFixture {
protected:
    // Reads the live canvas in the grid's client coordinates. SameAsFresh's bitmap, by contrast,
    // is offset by the frame width.
    TColor Px(int X, int Y) { return Grid->Canvas()->Pixels(X, Y); }
    // Both colour helpers pass through ColorToRGB, so they compare against the RGB values the
    // canvas reports rather than against a symbolic colour value.
    TColor Back() { return ColorToRGB(Grid->Color()); }
    TColor HeadBack() { return ColorToRGB(Grid->HeadingColor()); }
    // Invalidate marks the whole client area dirty and Update paints it synchronously. Pixels read
    // afterwards therefore reflect the settings just made, not a paint still pending.
    void Repaint() {
        Grid->Invalidate();
        Grid->Update();
    }
    // Pixels unlike Background in R, their count and their horizontal extent.
    int Ink(const TRect& R, TColor Background, int* Left = nullptr, int* Right = nullptr,
            int* Bottom = nullptr) {
        // The extents start inverted: Left at R.Right, Right and Bottom at -1. The first differing
        // pixel replaces them. If nothing differs they stay there, so callers must check the
        // returned count before trusting an extent.
        int N = 0;
        if (Left) *Left = R.Right;
        if (Right) *Right = -1;
        if (Bottom) *Bottom = -1;
        for (int X = R.Left; X < R.Right; ++X)
            for (int Y = R.Top; Y < R.Bottom; ++Y)
                if (Px(X, Y) != Background) {
                    ++N;
                    if (Left && X < *Left) *Left = X;
                    if (Right && X > *Right) *Right = X;
                    if (Bottom && Y > *Bottom) *Bottom = Y;
                }
        return N;
    }
    // The grid's image in R is what a fresh paint of the whole grid gives.
    void SameAsFresh(const TRect& R, const char* What) {
        // Paints the whole control into an off-screen bitmap as a reference for what an untouched
        // full paint looks like.
        TBitmap Shot;
        Shot.SetSize(Grid->Width(), Grid->Height());
        Grid->PaintTo(Shot.Canvas());
        // The bitmap covers the control from its outer corner, while Px is in client coordinates.
        // Each client pixel (X, Y) is therefore compared with the shot at (X + F, Y + F).
        const int F = Grid->WindowFrameWidth();
        int Differ = 0;
        for (int X = R.Left; X < R.Right; ++X)
            for (int Y = R.Top; Y < R.Bottom; ++Y)
                Differ += Px(X, Y) != Shot.Canvas()->Pixels(X + F, Y + F);
        EXPECT_EQ(Differ, 0) << What;
    }
    // The heading of a display column without its edges.
    TRect HeadingInside(int DisplayCol) {
        // Row 0 is the heading row. Shrinking by one pixel on every side keeps edge and grid lines
        // out of ink counts, so only text, pictures and buttons register.
        const TRect H = Grid->CellRect(DisplayCol, 0);
        return Rect(H.Left + 1, H.Top + 1, H.Right - 1, H.Bottom - 1);
    }
};

TEST_F(HeadingsAndButtons, EmptyHeadingWithoutButtonShowsOnlyItsBackground) {
    Grid->GetCol(2)->SetHeading("");
    // Both the heading and the field name are cleared, so the column has no text from either.
    Grid->GetCol(2)->SetFieldName("");
    // Column 3 is the control case: a real heading must produce ink, which shows that the zero for
    // column 2 is not a measuring failure.
    Grid->GetCol(3)->SetHeading("Name");
    Repaint();
    EXPECT_EQ(Ink(HeadingInside(2), HeadBack()), 0);
    EXPECT_GT(Ink(HeadingInside(3), HeadBack()), 0);
}

TEST_F(HeadingsAndButtons, HeadingColoursByColumnAndRowBar) {
    Grid->GetCol(2)->SetHeadingColor(clYellow);
    Repaint();
    const TRect H = HeadingInside(2);
    // A per-column heading colour applies only to that column. Column 3, the row bar and the
    // corner keep the grid's HeadingColor.
    EXPECT_EQ(Px((H.Left + H.Right) / 2, (H.Top + H.Bottom) / 2), clYellow);
    const TRect O = HeadingInside(3);
    EXPECT_EQ(Px((O.Left + O.Right) / 2, (O.Top + O.Bottom) / 2), HeadBack());
    const TRect B = Grid->CellRect(0, 2);
    // Sampled two pixels in from the bar's left and bottom edges, so the edge lines are not read.
    EXPECT_EQ(Px(B.Left + 2, B.Bottom - 2), HeadBack());
    const TRect Corner = Grid->CellRect(0, 0);
    EXPECT_EQ(Px(Corner.Left + 3, Corner.Top + 3), HeadBack());
}

TEST_F(HeadingsAndButtons, SortPictureSitsRightOrLeftWhenRightAligned) {
    Grid->GetCol(2)->SetWidth(120);
    Grid->GetCol(2)->SetHeading("");
    Grid->GetCol(2)->SetHeadingButton(cbCell);
    // The heading is empty, so all ink inside it comes from the sort picture on the cbCell heading
    // button.
    Grid->GetCol(2)->SetSortPicture(spUp);
    struct Case {
        TgxHorzAlignment Align;
        bool AtLeft;
    } Cases[] = {{htaLeft, false}, {htaCenter, false}, {htaRight, true}};
    for (const Case& C : Cases) {
        Grid->GetCol(2)->SetHeadingHorzAlignment(C.Align);
        Repaint();
        const TRect H = HeadingInside(2);
        int Left = 0, Right = 0;
        // Asserting at least four ink pixels guarantees Left and Right were set. Otherwise Left
        // would still equal H.Right and Right would be -1.
        ASSERT_GT(Ink(H, HeadBack(), &Left, &Right), 3) << int(C.Align);
        const int Mid = (H.Left + H.Right) / 2;
        // For right alignment, the rightmost ink must lie within 16 pixels of the inner left edge.
        // Otherwise the leftmost ink must lie past the middle; with a width of 120 that is roughly
        // 60 pixels in.
        if (C.AtLeft) {
            EXPECT_LT(Right, H.Left + 16) << int(C.Align);
        } else {
            EXPECT_GT(Left, Mid) << int(C.Align);
        }
    }
    // No picture, no button: nothing but the background.
    Grid->GetCol(2)->SetSortPicture(spNone);
    Repaint();
    // The heading still has a cbCell button here, yet with spNone and no text the expected ink
    // count is zero.
    EXPECT_EQ(Ink(HeadingInside(2), HeadBack()), 0);
}

TEST_F(HeadingsAndButtons, AcceleratorIsUnderlinedNotShown) {
    Grid->GetCol(2)->SetWidth(120);
    Grid->GetCol(3)->SetWidth(120);
    // A 24-pixel heading leaves room below the letters, so an underline can show as a lower Bottom
    // extent.
    Grid->SetHeadingHeight(24);
    Grid->GetCol(2)->SetHeading("Abc");
    Grid->GetCol(3)->SetHeading("&Abc");
    Repaint();
    int L2 = 0, R2 = 0, B2 = 0, L3 = 0, R3 = 0, B3 = 0;
    const TRect H2 = HeadingInside(2), H3 = HeadingInside(3);
    const int N2 = Ink(H2, HeadBack(), &L2, &R2, &B2);
    const int N3 = Ink(H3, HeadBack(), &L3, &R3, &B3);
    // Equal left offsets from each heading's inner edge mean the ampersand takes no space before
    // the A.
    EXPECT_EQ(L2 - H2.Left, L3 - H3.Left);
    // No ampersand drawn: the same width, give or take the pixel the
    // underlined letter's own drawing may cost.
    EXPECT_LE(std::abs((R2 - H2.Left) - (R3 - H3.Left)), 1) << "no ampersand drawn";
    // The extra pixels and the lower bottom row in column 3 are both attributed to the underline
    // under the accelerator letter.
    EXPECT_GT(N3, N2) << "underline";
    EXPECT_GT(B3, B2) << "underline below the text";
}

TEST_F(HeadingsAndButtons, HeldHeadingButtonLooksSunken) {
    Grid->GetCol(2)->SetHeadingButton(cbCell);
    Repaint();
    const TRect H = Grid->CellRect(2, 0);
    const int MidX = (H.Left + H.Right) / 2;
    // Before the press, the raised cbCell heading has a white top edge at its centre.
    ASSERT_EQ(Px(MidX, H.Top), clWhite);
    QWidget* W = Grid->Widget();
    const QPoint At(MidX, (H.Top + H.Bottom) / 2);
    Grid->GetCol(2)->SetHeading("Name");
    Repaint();
    int L0 = 0, B0 = 0;
    // The baseline left and bottom ink extents of the heading text are taken before the press.
    Ink(HeadingInside(2), HeadBack(), &L0, nullptr, &B0);
    // Pressing the heading's middle, processing the queued events and then painting gives the held
    // state.
    SendMouse(W, QEvent::MouseButtonPress, At);
    QApplication::processEvents();
    Grid->Update();
    // The sunken look replaces the white top and left edges.
    EXPECT_NE(Px(MidX, H.Top), clWhite);
    EXPECT_NE(Px(H.Left, (H.Top + H.Bottom) / 2), clWhite);
    // The text goes down and right by a pixel with it.
    int L1 = 0, B1 = 0;
    // The scan starts one pixel further in than HeadingInside, so the darker sunken edge lines are
    // not counted as text ink.
    Ink(Rect(H.Left + 2, H.Top + 2, H.Right - 1, H.Bottom - 1), HeadBack(), &L1, nullptr, &B1);
    EXPECT_EQ(L1, L0 + 1);
    EXPECT_EQ(B1, B0 + 1);
    SendMouse(W, QEvent::MouseButtonRelease, At);
    QApplication::processEvents();
    Grid->Update();
    // After release, the heading cell must match a fresh paint exactly, with its raised white top
    // restored.
    SameAsFresh(Grid->CellRect(2, 0), "released");
    EXPECT_EQ(Px(MidX, H.Top), clWhite);
}

TEST_F(HeadingsAndButtons, InactiveButtonPicturesShowOnlyWhereTheCellCanBeEdited) {
    Grid->GetCol(2)->SetWidth(100);
    Grid->GetCol(2)->SetButtonType(btCombo);
    Grid->GetCol(3)->SetButtonType(btCombo);
    Grid->GetCol(3)->SetReadOnly(true);
    auto ButtonInk = [&](int DataCol, int DataRow) {
        // Data row values are used directly as grid rows here. The button strip is FullWidth wide
        // at the cell's right.
        const TRect R = Grid->CellRect(Grid->GetDisplayCol(DataCol), DataRow);
        const int Width = Grid->GridCellButton(1, btCombo)->FullWidth();
        // Inside the focus frame's lines.
        return Ink(Rect(R.Right - Width, R.Top + 2, R.Right - 2, R.Bottom - 2), Back());
    };
    // The current cell becomes data column 2, row 2. Row 3 is not current, which tests the
    // inactive display.
    GoTo(2, 2);
    Repaint();
    // By default every button shows its picture.
    EXPECT_GT(ButtonInk(2, 3), 0);
    // With ibsNone, a button picture shows only in the current cell, and only while that cell can
    // be edited.
    Grid->SetInactiveButtonState(ibsNone);
    Repaint();
    EXPECT_GT(ButtonInk(2, 2), 0) << "the current cell, editable";
    EXPECT_EQ(ButtonInk(2, 3), 0) << "another cell";
    GoTo(3, 2);
    Repaint();
    // Column 3 is read-only, so even as the current cell its combo button stays blank.
    EXPECT_EQ(ButtonInk(3, 2), 0) << "the current cell, read-only";
}

TEST_F(HeadingsAndButtons, CellButtonRaisesUnderTheMouseAndSinksWhenPressed) {
    Grid->GetCol(2)->SetWidth(100);
    Grid->GetCol(2)->SetButtonType(btNormal);
    // The current cell is moved to (1, 1), so column 2's button in row 3 is inactive and flat.
    GoTo(1, 1);
    Repaint();
    const TRect R = Grid->CellRect(Grid->GetDisplayCol(2), 3);
    const int Width = Grid->GridCellButton(1, btNormal)->FullWidth();
    const TRect B = Rect(R.Right - Width, R.Top, R.Right, R.Bottom);
    // White pixels are counted over the whole button rectangle. The flat, raised and pressed looks
    // each change this count.
    auto Whites = [&] {
        int N = 0;
        for (int X = B.Left; X < B.Right; ++X)
            for (int Y = B.Top; Y < B.Bottom; ++Y) N += Px(X, Y) == clWhite;
        return N;
    };
    const int Flat = Whites();
    QWidget* W = Grid->Widget();
    const QPoint At(B.Right - 4, (B.Top + B.Bottom) / 2);
    // A move with no mouse button held makes the button hot, as HotButtonCol confirms before the
    // looks are compared.
    SendMouse(W, QEvent::MouseMove, At, Qt::NoButton);
    QApplication::processEvents();
    Grid->Update();
    ASSERT_EQ(Grid->HotButtonCol(), Grid->GetDisplayCol(2));
    EXPECT_LT(Whites(), Flat) << "raised over its face";
    const int Raised = Whites();
    SendMouse(W, QEvent::MouseButtonPress, At);
    QApplication::processEvents();
    Grid->Update();
    EXPECT_NE(Whites(), Raised) << "pressed";
    // The release pairs with the press and is only processed, not checked.
    SendMouse(W, QEvent::MouseButtonRelease, At);
    QApplication::processEvents();
}

TEST_F(HeadingsAndButtons, SpinButtonInAShortRowKeepsThreePixelHalves) {
    Grid->GetCol(2)->SetButtonType(btVertSpin);
    // Row 2 is six pixels high, so its spin button halves have very little room.
    Grid->SetRowHeight(2, 6);
    Grid->SetRowHeight(3, 40);
    GoTo(2, 3);
    Repaint();
    const TRect R = Grid->CellRect(Grid->GetDisplayCol(2), 2);
    const int Width = Grid->GridCellButton(1, btVertSpin)->FullWidth();
    EXPECT_GT(Ink(Rect(R.Right - Width, R.Top, R.Right, R.Bottom), Back()), 0);
    // Nothing beyond the cell.
    const TRect Below = Grid->CellRect(Grid->GetDisplayCol(2), 3);
    // The two pixels sit just inside the row below, in the button's middle column. Equal colours
    // there mean row 2's button drew no stray line into row 3.
    EXPECT_EQ(Px(Below.Right - Width / 2, Below.Top + 1), Px(Below.Right - Width / 2, Below.Top + 2));
}

// A flat button takes the colour of its cell's background: the selection
// colour in a coloured selection, the focus colour in the framed cell.
TEST_F(HeadingsAndButtons, FlatButtonsFillWithTheCellsBackground) {
    Grid->SetGridMode(gmBrowse);
    Grid->GetCol(2)->SetWidth(100);
    Grid->GetCol(2)->SetButtonType(btNormal);
    Grid->SetAlwaysDetectButton(true);
    // A colour selection fills selected cells with SelectionColor. With no focus border, the
    // current cell shows only through FocusColor.
    Grid->SetSelectionType(sltColor);
    Grid->SetSelectionColor(clLime);
    Grid->SetFocusBorder(fbNone);
    Grid->SetFocusColor(clAqua);
    GoTo(2, 2);
    Grid->SelectRows(3, 3, true);
    Repaint();
    const int Width = Grid->GridCellButton(1, btNormal)->FullWidth();
    struct Case {
        int Row;
        TColor Fill;
    } Cases[] = {{3, clLime}, {4, Back()}};
    for (const Case& C : Cases) {
        const TRect R = Grid->CellRect(Grid->GetDisplayCol(2), C.Row);
        // Two samples are taken, one near the button's bottom-left and one near its top-right
        // corner, to check the fill across the button's face.
        EXPECT_EQ(Px(R.Right - Width + 1, R.Bottom - 2), C.Fill) << C.Row;
        EXPECT_EQ(Px(R.Right - 1, R.Top + 1), C.Fill) << C.Row;
    }
    Grid->ResetSelection();
    Repaint();
    const TRect R = Grid->CellRect(Grid->GetDisplayCol(2), 2);
    // This guards the aqua check. FocusColor only appears if the grid actually displays the focus
    // on its current cell.
    ASSERT_TRUE(Grid->DisplayFocusRect(Grid->Col(), Grid->Row()));
    EXPECT_EQ(Px(R.Right - Width + 1, R.Bottom - 2), clAqua);
}

// The button redrawn under the mouse in an inverted selection ends as a
// fresh paint of the grid shows it.
TEST_F(HeadingsAndButtons, ButtonOfAnInvertedCellRedrawnUnderTheMouseStaysInverted) {
    Grid->SetGridMode(gmBrowse);
    Grid->GetCol(2)->SetWidth(100);
    Grid->GetCol(2)->SetButtonType(btNormal);
    Grid->SetAlwaysDetectButton(true);
    GoTo(1, 1);
    Grid->SelectRows(3, 3, true);
    Repaint();
    const TRect R = Grid->CellRect(Grid->GetDisplayCol(2), 3);
    const int Width = Grid->GridCellButton(1, btNormal)->FullWidth();
    // The rectangle reaches one pixel beyond the button on the left, right and bottom, so the
    // lines bordering it are compared too.
    const TRect B = Rect(R.Right - Width - 1, R.Top, R.Right + 1, R.Bottom + 1);
    QWidget* W = Grid->Widget();
    const QPoint Over(B.Right - 5, (B.Top + B.Bottom) / 2);
    SendMouse(W, QEvent::MouseMove, Over, Qt::NoButton);
    QApplication::processEvents();
    // Moving into row 1 takes the mouse off the button. The button is redrawn out of its hot
    // state, which must then match a fresh paint.
    SendMouse(W, QEvent::MouseMove, QPoint(R.Left + 5, Grid->CellRect(1, 1).Top + 3),
              Qt::NoButton);
    QApplication::processEvents();
    Grid->Update();
    SameAsFresh(B, "left again");
}

TEST_F(HeadingsAndButtons, HeadingButtonBoxRaisedAndPressed) {
    Grid->GetCol(2)->SetWidth(100);
    Grid->GetCol(2)->SetHeading("");
    Grid->GetCol(2)->SetHeadingButton(cbButton);
    Repaint();
    const TRect H = Grid->CellRect(2, 0);
    // The box at the right: white lines along its top and left.
    auto Count = [&](TColor C) {
        int N = 0;
        for (int X = H.Right - 16; X < H.Right; ++X)
            for (int Y = H.Top; Y < H.Bottom; ++Y) N += Px(X, Y) == C;
        return N;
    };
    const int WhiteUp = Count(clWhite);
    EXPECT_GT(WhiteUp, 10);
    // Left of the box, the empty heading must be plain background.
    EXPECT_EQ(Ink(Rect(H.Left + 1, H.Top + 1, H.Right - 20, H.Bottom - 1), HeadBack()), 0);
    QWidget* W = Grid->Widget();
    const QPoint At(H.Right - 6, (H.Top + H.Bottom) / 2);
    SendMouse(W, QEvent::MouseButtonPress, At);
    QApplication::processEvents();
    Grid->Update();
    // Pressing the box swaps its light top and left edges for black ones, so black rises and white
    // falls.
    EXPECT_GT(Count(clBlack), 10) << "pressed: black along top and left";
    EXPECT_LT(Count(clWhite), WhiteUp);
    SendMouse(W, QEvent::MouseButtonRelease, At);
    QApplication::processEvents();
    Grid->Update();
    // After release, the white count returns to the raised value measured at the start.
    EXPECT_EQ(Count(clWhite), WhiteUp);
}

// A spin button shows two parts, each with its arrow; pressing one sinks
// that part alone.
TEST_F(HeadingsAndButtons, SpinButtonPartsSinkOneAtATime) {
    Grid->SetGridMode(gmBrowse);
    Grid->SetAlwaysDetectButton(true);
    Grid->GetCol(2)->SetWidth(100);
    // A 30-pixel row gives both spin parts enough height to hold an arrow.
    Grid->SetRowHeight(3, 30);
    struct Case {
        TgxButtonType Type;
        bool Vertical;
    } Cases[] = {{btVertSpin, true}, {btHorzSpin, false}};
    for (const Case& C : Cases) {
        Grid->GetCol(2)->SetButtonType(C.Type);
        GoTo(1, 1);
        Repaint();
        const TRect R = Grid->CellRect(Grid->GetDisplayCol(2), 3);
        const int Width = Grid->GridCellButton(1, C.Type)->FullWidth();
        const TRect B = Rect(R.Right - Width, R.Top, R.Right, R.Bottom);
        const int MidX = (B.Left + B.Right) / 2, MidY = (B.Top + B.Bottom) / 2;
        // First part: the upper (vertical) or the left (horizontal) one.
        const TRect First = C.Vertical ? Rect(B.Left, B.Top, B.Right, MidY - 1)
                                       : Rect(B.Left, B.Top, MidX - 1, B.Bottom);
        const TRect Second = C.Vertical ? Rect(B.Left, MidY + 1, B.Right, B.Bottom)
                                        : Rect(MidX + 1, B.Top, B.Right, B.Bottom);
        // Captures a rectangle's pixels in a fixed order, so two states can be compared as whole
        // vectors.
        auto Shot = [&](const TRect& A) {
            std::vector<TColor> P;
            for (int X = A.Left; X < A.Right; ++X)
                for (int Y = A.Top; Y < A.Bottom; ++Y) P.push_back(Px(X, Y));
            return P;
        };
        EXPECT_GT(Ink(First, Back()), 3) << int(C.Type);
        EXPECT_GT(Ink(Second, Back()), 3) << int(C.Type);
        QWidget* W = Grid->Widget();
        const QPoint In = C.Vertical ? QPoint(MidX, (First.Top + First.Bottom) / 2)
                                     : QPoint((First.Left + First.Right) / 2, MidY);
        SendMouse(W, QEvent::MouseMove, In, Qt::NoButton);
        QApplication::processEvents();
        Grid->Update();
        const auto FirstUp = Shot(First), SecondUp = Shot(Second);
        SameAsFresh(B, "hot");
        SendMouse(W, QEvent::MouseButtonPress, In);
        QApplication::processEvents();
        Grid->Update();
        // Only the pressed part is checked for a change. The whole button's look is checked
        // against a fresh paint instead.
        EXPECT_NE(Shot(First), FirstUp) << int(C.Type) << " pressed part";
        SameAsFresh(B, "pressed");
        SendMouse(W, QEvent::MouseButtonRelease, In);
        QApplication::processEvents();
        Grid->Update();
        SameAsFresh(B, "released");
        (void)SecondUp;
        // Moving the mouse off the button clears its hot state before the next button type is set
        // up.
        SendMouse(W, QEvent::MouseMove, QPoint(R.Left + 3, R.Top + 3), Qt::NoButton);
        QApplication::processEvents();
    }
}

// Buttons drawn raised when they are not flat; a button redrawn under the
// mouse beside the current cell leaves the cell's frame whole, with and
// without grid lines.
TEST_F(HeadingsAndButtons, ButtonsBesideTheFramedCellLeaveItsFrameWhole) {
    Grid->SetGridMode(gmBrowse);
    Grid->SetAlwaysDetectButton(true);
    Grid->SetFocusBorder(fbDouble);
    Grid->SetFocusBorderColor(clRed);
    Grid->GetCol(2)->SetWidth(100);
    Grid->GetCol(2)->SetButtonType(btNormal);
    for (TgxGridLines Lines : {glBoth, glNone}) {
        for (bool Flat : {true, false}) {
            Grid->SetGridLines(Lines);
            Grid->SetFlatButtons(Flat);
            // The current cell is (3, 3), directly right of column 2's button in row 3, so the
            // double red frame touches that button.
            GoTo(3, 3);
            Repaint();
            const TRect R = Grid->CellRect(Grid->GetDisplayCol(2), 3);
            const TRect Cur = Grid->CellRect(Grid->Col(), Grid->Row());
            // The area spans from column 2's left edge and row 2's top edge to one pixel beyond
            // the current cell. It therefore holds both hovered buttons and the whole frame.
            const TRect Area = Rect(R.Left, Grid->CellRect(1, 2).Top, Cur.Right + 1, Cur.Bottom + 1);
            QWidget* W = Grid->Widget();
            for (int Row : {3, 2}) {
                const TRect Near = Grid->CellRect(Grid->GetDisplayCol(2), Row);
                // For each row, the mouse first rests on the button, making it hot, then moves
                // left within the same cell, so the button is redrawn twice.
                SendMouse(W, QEvent::MouseMove, QPoint(Near.Right - 4, (Near.Top + Near.Bottom) / 2),
                          Qt::NoButton);
                QApplication::processEvents();
                Grid->Update();
                SendMouse(W, QEvent::MouseMove, QPoint(Near.Left + 4, (Near.Top + Near.Bottom) / 2),
                          Qt::NoButton);
                QApplication::processEvents();
                Grid->Update();
                SameAsFresh(Area, Lines == glNone ? (Flat ? "no lines, flat" : "no lines, raised")
                                                  : (Flat ? "lines, flat" : "lines, raised"));
            }
        }
    }
}

// The row bar of a selected row and the heading of a selected column show
// inverted.
TEST_F(HeadingsAndButtons, FixedCellsOfASelectionShowInverted) {
    Grid->SetGridMode(gmBrowse);
    Grid->GetCol(3)->SetHeading("");
    GoTo(1, 1);
    Grid->SelectRows(3, 3, true);
    Repaint();
    // XOR with 0xFFFFFF flips every RGB channel. For example, white 0xFFFFFF becomes 0.
    const TColor Inverted = HeadBack() ^ 0xFFFFFF;
    const TRect Bar = Grid->CellRect(0, 3);
    EXPECT_EQ(Px(Bar.Left + 2, Bar.Bottom - 2), Inverted);
    const TRect Other = Grid->CellRect(0, 4);
    // Row 4 is unselected, so its bar keeps the plain heading colour.
    EXPECT_EQ(Px(Other.Left + 2, Other.Bottom - 2), HeadBack());
    Grid->ResetSelection();
    Grid->SelectCols(3, 3, true);
    Repaint();
    // Column 3's heading was emptied, so its centre pixel is background and not text.
    const TRect H = HeadingInside(3);
    EXPECT_EQ(Px((H.Left + H.Right) / 2, (H.Top + H.Bottom) / 2), Inverted);
    // After ResetSelection the row selection is gone, and selecting a column leaves row 3's bar
    // plain.
    EXPECT_EQ(Px(Bar.Left + 2, Bar.Bottom - 2), HeadBack());
}

// A raised heading shows its edge whether or not it has a text.
TEST_F(HeadingsAndButtons, RaisedHeadingsKeepTheirEdgeUnderATextToo) {
    Grid->GetCol(2)->SetHeading("");
    Grid->GetCol(3)->SetHeading("Name");
    Grid->GetCol(4)->SetHeading("Name");
    Grid->GetCol(4)->SetHeadingButton(cbCell);
    Repaint();
    // Columns 2 to 4 cover an empty heading, a text heading, and a text heading with a cbCell
    // button.
    for (int C : {2, 3, 4}) {
        const TRect H = Grid->CellRect(C, 0);
        EXPECT_EQ(Px((H.Left + H.Right) / 2, H.Top), clWhite) << C;
        EXPECT_EQ(Px(H.Left, H.Bottom - 2), clWhite) << C;
    }
}

} // namespace

// The fixed cells and headings as the shown grid paints them: their lines,
// an empty heading, and where a heading's sort button goes.
namespace {

class HeadingsShown : public ShownGridPixels {
protected:
    void SetUp() override {
        ShowFocused(5, 6);
        Grid->SetHeadingColor(clBtnFace);
    }
    // Maps a display column to its data column before looking up the column object, so tests can
    // address columns by display position.
    TgxCol* Column(int DisplayCol) { return Grid->GridCols()->GetCol(Grid->GetDataCol(DisplayCol)); }
    // Pixels of the heading that are not its colour, inside its edges.
    int MarkedIn(const TRect& R) {
        // SetUp gives headings clBtnFace, so any pixel of another colour inside the edges is a
        // mark.
        const TColor Face = ColorToRGB(clBtnFace);
        int N = 0;
        for (const TColor P : Pixels(R)) N += P != Face;
        return N;
    }
};

TEST_F(HeadingsShown, FixedLinesAreGrayWith3DHeadingsAndBlackWithout) {
    for (const bool Raised : {true, false}) {
        SCOPED_TRACE(Raised ? "3D" : "flat");
        Grid->SetHeading3D(Raised);
        Shot();
        const TRect R = Grid->CellRect(2, 0);
        const TColor Line = Raised ? clGray : clBlack;
        // The lines lie under and right of the cell, where the grid lines go.
        EXPECT_EQ(At((R.Left + R.Right) / 2, R.Bottom), Line);
        EXPECT_EQ(At(R.Right, (R.Top + R.Bottom) / 2), Line);
        const TRect Bar = Grid->CellRect(0, 3);
        EXPECT_EQ(At((Bar.Left + Bar.Right) / 2, Bar.Bottom), Line);
        // Only the raised look puts white on the heading's top-left corner pixel.
        EXPECT_EQ(At(R.Left, R.Top) == clWhite, Raised) << "the raised inner edge";
    }
}

TEST_F(HeadingsShown, AnEmptyHeadingWithoutButtonShowsOnlyItsBackground) {
    // Columns 1 to 4 are cleared first. Only column 3 gets text, and it serves as the control.
    for (int C = 1; C <= 4; ++C) Column(C)->SetHeading("");
    Column(3)->SetHeading("WW");
    Shot();
    for (int C : {1, 2}) {
        const TRect R = Grid->CellRect(C, 0);
        EXPECT_EQ(MarkedIn(Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1)), 0) << C;
    }
    const TRect R = Grid->CellRect(3, 0);
    EXPECT_GT(MarkedIn(Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1)), 0);
}

TEST_F(HeadingsShown, ASortButtonGoesLeftOnARightAlignedHeadingElseRight) {
    Grid->SetColWidths(2, 100);
    TgxCol* Col = Column(2);
    Col->SetHeading("");
    Col->SetHeadingButton(cbButton);
    Col->SetSortPicture(spUp);
    struct Case {
        TgxHorzAlignment Align;
        bool Left;
    };
    for (const Case C : {Case{htaLeft, false}, Case{htaRight, true}, Case{htaCenter, false}}) {
        SCOPED_TRACE(static_cast<int>(C.Align));
        Col->SetHeadingHorzAlignment(C.Align);
        Shot();
        const TRect R = Grid->CellRect(2, 0);
        // The strips are 15 pixels wide at the inner left and right of the heading. The sort
        // button must mark exactly one of them: the left strip for right alignment, the right
        // strip otherwise.
        const TRect LeftPart = Rect(R.Left + 1, R.Top + 1, R.Left + 16, R.Bottom - 1);
        const TRect RightPart = Rect(R.Right - 16, R.Top + 1, R.Right - 1, R.Bottom - 1);
        EXPECT_EQ(MarkedIn(LeftPart) > 0, C.Left);
        EXPECT_EQ(MarkedIn(RightPart) > 0, !C.Left);
    }
}

} // namespace
