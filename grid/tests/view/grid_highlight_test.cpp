// Selection highlight drawing read through the grid's public calls and its
// backing image: inverted pixels, cells repainted in the selection colours,
// fixed cells, scrolled-out ranges, suppressed painting, and the strips a
// dragged range redraws.
#include "ShownGridFixture.h"
#include "grid/model/Columns.h"
#include "grid/model/GxGrid.h"

#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/WindowScroll.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace grid;

namespace {

// Each test starts from a shown grid with fixed cell sizes, columns 40 pixels wide and rows 18
// high, in invert mode, and Settle has run before any picture is read, so every expected rectangle
// can come from BoxRect or CalcCellRect on the same grid.
class Highlight : public ShownGridFixture {
protected:
    void SetUp() override {
        ShowGrid(8, 30, 300, 200);
        Grid->SetDefaultColWidth(40);
        Grid->SetDefaultRowHeight(18);
        // Invert mode is what lets Compare and ExpectInvertedExactly judge a highlight pixel by
        // pixel: each highlighted pixel must be the old colour XOR 0xFFFFFF.
        Grid->SetSelectionType(sltInvert);
        Settle();
    }
    // Reads the client area row by row, Y outer and X inner, so pixel (X, Y) sits at Y *
    // ClientWidth + X; in a client 300 wide, pixel (5, 2) is entry 605.
    std::vector<TColor> Image() {
        std::vector<TColor> Out;
        for (int Y = 0; Y < Grid->ClientHeight(); ++Y)
            for (int X = 0; X < Grid->ClientWidth(); ++X) Out.push_back(Grid->Canvas()->Pixels(X, Y));
        return Out;
    }
    // Valid only while the client size matches the one the image was taken at; a resize between
    // Image and At would index the wrong pixel.
    TColor At(const std::vector<TColor>& Img, int X, int Y) {
        return Img[static_cast<std::size_t>(Y * Grid->ClientWidth() + X)];
    }
    // The pixels that differ between two images, as their bounding box and
    // a count; every differing pixel must be the inverse of the first.
    struct Diff {
        // Half-open box: Right and Bottom are one past the last differing pixel. It stays all zero
        // when nothing differs, so read it only when Count is above zero.
        TRect Box{0, 0, 0, 0};
        int Count = 0;
        // Differing pixels whose new colour is not the old one with its low 24 bits flipped; zero
        // means every change was a pure inversion.
        int NotInverted = 0;
    };
    // Scans both images in the order Image wrote them; the first differing pixel seeds Box as a 1
    // by 1 rectangle and each later one widens it.
    Diff Compare(const std::vector<TColor>& A, const std::vector<TColor>& B) {
        Diff D;
        bool First = true;
        for (int Y = 0; Y < Grid->ClientHeight(); ++Y)
            for (int X = 0; X < Grid->ClientWidth(); ++X) {
                const TColor P = At(A, X, Y), Q = At(B, X, Y);
                if (P == Q) continue;
                ++D.Count;
                // XOR with 0xFFFFFF flips the low 24 bits, so 0x00FF00 becomes 0xFF00FF; any other
                // change counts as not inverted.
                if ((P ^ 0xFFFFFF) != Q) ++D.NotInverted;
                // Seeding from the first difference matters: widening from the all-zero start
                // would pin Left and Top at 0.
                if (First) {
                    D.Box = TRect{X, Y, X + 1, Y + 1};
                    First = false;
                } else {
                    D.Box.Left = std::min(D.Box.Left, X);
                    D.Box.Top = std::min(D.Box.Top, Y);
                    D.Box.Right = std::max(D.Box.Right, X + 1);
                    D.Box.Bottom = std::max(D.Box.Bottom, Y + 1);
                }
            }
        return D;
    }
    // Pixels inverted exactly inside R (client coordinates, exclusive).
    void ExpectInvertedExactly(const std::vector<TColor>& Before, const std::vector<TColor>& After,
                               const TRect& R) {
        // Only the first three wrong pixels get their own failure, to keep the output short; the
        // EXPECT_EQ at the end still fails with the full count.
        int Wrong = 0;
        for (int Y = 0; Y < Grid->ClientHeight(); ++Y)
            for (int X = 0; X < Grid->ClientWidth(); ++X) {
                const bool Inside = X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
                // Inside R the wanted colour is Before inverted, outside it is Before itself, so a
                // stray pixel outside R fails as surely as a missed one inside.
                const TColor Want = Inside ? At(Before, X, Y) ^ 0xFFFFFF : At(Before, X, Y);
                if (At(After, X, Y) != Want && ++Wrong <= 3)
                    ADD_FAILURE() << "pixel " << X << "," << Y << (Inside ? " inside" : " outside");
            }
        EXPECT_EQ(Wrong, 0);
    }
};

} // namespace

TEST_F(Highlight, InvertingARangeTwiceRestoresThePicture) {
    const auto Before = Image();
    // The last two arguments are bottom then right: this inverts rows 2 to 4 by columns 1 to 3,
    // the block BoxRect(1, 2, 3, 4) gives in left, top, right, bottom order. With a zero clip
    // rectangle the whole block is expected to flip.
    Grid->InvertRange(1, 2, nullptr, true, TRect{0, 0, 0, 0}, 4, 3);
    const auto Once = Image();
    ExpectInvertedExactly(Before, Once, Grid->BoxRect(1, 2, 3, 4));
    // The flag differs, but in invert mode the test expects the same pixels flipped again, so the
    // picture must equal Before.
    Grid->InvertRange(1, 2, nullptr, false, TRect{0, 0, 0, 0}, 4, 3);
    EXPECT_EQ(Compare(Before, Image()).Count, 0);
    // A clip rectangle is what gets drawn.
    const TRect Clip{5, 5, 25, 15};
    Grid->InvertCell(2, 2, nullptr, true, Clip);
    // Compared with Before, not Once: the range was already flipped back, so only the clip's
    // pixels may differ.
    ExpectInvertedExactly(Before, Image(), Clip);
}

TEST_F(Highlight, ARangeScrolledOutAboveStopsAtTheLastFixedRow) {
    Grid->SetFixedRowCount(1);
    Grid->SetTopRow(6);
    Settle();
    // Guards the setup: had the grid not scrolled to row 6, rows 1 to 4 would be on screen and the
    // expected box below would mean something else.
    ASSERT_EQ(Grid->TopRow(), 6);
    const auto Before = Image();
    Grid->InvertRange(1, 1, nullptr, true, TRect{0, 0, 0, 0}, 4, 1);
    // The whole range lies above TopRow, so what must flip is what BoxRect returns for column 1,
    // row 1 on this scrolled grid, not the boxes of the four rows.
    ExpectInvertedExactly(Before, Image(), Grid->BoxRect(1, 1, 1, 1));
}

TEST_F(Highlight, WhilePaintingIsOffInversionInvalidates) {
    const auto Before = Image();
    Grid->SetEnablePaint(false);
    Grid->InvertRange(1, 1, nullptr, true, TRect{0, 0, 0, 0}, 2, 2);
    // With painting off the call must leave every pixel alone; the request shows only as a pending
    // update region.
    EXPECT_EQ(Compare(Before, Image()).Count, 0);
    TRect Pending;
    ASSERT_TRUE(GetUpdateRect(Grid->Handle(), &Pending));
    const TRect Box = Grid->BoxRect(1, 1, 2, 2);
    // Only containment is checked: the update region may be larger than the block but must cover
    // all of it.
    EXPECT_LE(Pending.Left, Box.Left);
    EXPECT_LE(Pending.Top, Box.Top);
    EXPECT_GE(Pending.Right, Box.Right);
    EXPECT_GE(Pending.Bottom, Box.Bottom);
    // Painting is turned back on so the grid does not end the test with it off.
    Grid->SetEnablePaint(true);
}

TEST_F(Highlight, RowsColumnsHeadingAndRowBar) {
    // One Before serves every case because each case draws twice and must end on the starting
    // picture.
    const auto Before = Image();
    struct Case {
        const char* Name;
        std::function<void()> Draw;
        TRect Cells; // grid rectangle whose box is inverted
    };
    // In the Cells rectangles below, column 0 is the row bar and row 0 the heading, as the case
    // names show: the row case runs from column 0 to MaxC, the heading case covers only row 0.
    const int MaxC = Grid->MaxVisibleCol(), MaxR = Grid->MaxVisibleRow();
    const std::vector<Case> Cases = {
        {"row", [&] { Grid->InvertRow(3, true); }, TRect{0, 3, MaxC, 3}},
        {"column data", [&] { Grid->InvertCol(2, ivData, nullptr, true); }, TRect{2, 1, 2, MaxR}},
        {"column heading", [&] { Grid->InvertCol(2, ivHead, nullptr, true); }, TRect{2, 0, 2, 0}},
        {"column both", [&] { Grid->InvertCol(2, ivBoth, nullptr, true); }, TRect{2, 0, 2, MaxR}},
        {"heading", [&] { Grid->InvertHeading(true); }, TRect{1, 0, MaxC, 0}},
        {"row bar", [&] { Grid->InvertLabel(true); }, TRect{0, 1, 0, MaxR}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        C.Draw();
        ExpectInvertedExactly(Before, Image(),
                              Grid->BoxRect(C.Cells.Left, C.Cells.Top, C.Cells.Right, C.Cells.Bottom));
        // The second call must undo the first; if it did not, every later case would be compared
        // against a changed picture.
        C.Draw();
        EXPECT_EQ(Compare(Before, Image()).Count, 0);
    }
    // A row the application refuses to select is not drawn.
    Grid->OnCanSelectRow = [](TObject*, int, int, bool& Cancel) { Cancel = true; };
    Grid->InvertRow(3, true);
    EXPECT_EQ(Compare(Before, Image()).Count, 0);
    // The handler is cleared before InvertGrid so the refusal cannot touch the whole-grid case.
    Grid->OnCanSelectRow = nullptr;
    // The whole grid: the row bar and the data cells, not the heading.
    Grid->InvertGrid(true);
    const auto D = Compare(Before, Image());
    // Every changed pixel must be a pure inversion.
    EXPECT_EQ(D.NotInverted, 0);
    const TRect Data = Grid->BoxRect(1, 1, MaxC, MaxR);
    const TRect Bar = Grid->BoxRect(0, 1, 0, MaxR);
    // The box only bounds the changes: its top and left must be the row bar's, which starts at row
    // 1, so the heading row stayed untouched, and its right and bottom the data block's. It does
    // not prove each pixel inside it flipped.
    EXPECT_EQ(D.Box.Top, Bar.Top);
    EXPECT_EQ(D.Box.Left, Bar.Left);
    EXPECT_EQ(D.Box.Right, Data.Right);
    EXPECT_EQ(D.Box.Bottom, Data.Bottom);
}

TEST_F(Highlight, DraggedRangeRedrawsOnlyWhatChanged) {
    // In invert mode every strip drawn twice would flip back, so the picture
    // after each step is the start inverted exactly over the new range.
    struct Case {
        const char* Name;
        TRect Old, New; // left, top, right, bottom in display numbers
    };
    const std::vector<Case> Cases = {
        {"grow right", {2, 2, 3, 4}, {2, 2, 4, 4}},
        {"grow down and left", {2, 2, 3, 4}, {1, 2, 3, 6}},
        {"shrink from the left and top", {2, 2, 4, 5}, {3, 3, 4, 5}},
        {"shrink from the right and bottom", {2, 2, 4, 5}, {2, 2, 3, 3}},
        {"grow up", {2, 3, 3, 4}, {2, 1, 3, 4}},
        {"flip across the anchor", {3, 3, 4, 4}, {2, 2, 3, 3}},
        {"moved clear of the old one", {1, 1, 2, 2}, {4, 4, 5, 5}},
        {"clamped at the visible end", {2, 2, 3, 3}, {2, 2, 30, 50}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A real selection is built first so InvertNewRangeSelecting has an old range to work out
        // the changed strips from.
        Grid->StartCellSelection(C.Old.Left, C.Old.Top);
        Grid->ChangeCellSelection(C.Old.Right, C.Old.Bottom);
        Settle();
        ASSERT_EQ(Grid->GridStatus(), grCellSelect);
        // Old is read back from the grid rather than taken from C.Old, so the flips below match
        // what the grid actually selected.
        const TRect Old = Grid->SelectedRange();
        const auto Base = Image();
        // Bottom then right again. Flipping the selected range once gives Plain, the picture
        // without the highlight; flipping it again must give Base back, which the assertion checks
        // before the step under test.
        Grid->InvertRange(Old.Left, Old.Top, nullptr, false, TRect{0, 0, 0, 0}, Old.Bottom, Old.Right);
        const auto Plain = Image();
        Grid->InvertRange(Old.Left, Old.Top, nullptr, true, TRect{0, 0, 0, 0}, Old.Bottom, Old.Right);
        ASSERT_EQ(Compare(Base, Image()).Count, 0);
        Grid->InvertNewRangeSelecting(C.New);
        // N is New clamped to the data cells on screen: in the last case a right of 30 becomes
        // MaxVisibleCol and a bottom of 50 becomes MaxVisibleRow when fewer show.
        const TRect N{std::max(1, C.New.Left), std::max(1, C.New.Top),
                      std::min(Grid->MaxVisibleCol(), C.New.Right),
                      std::min(Grid->MaxVisibleRow(), C.New.Bottom)};
        ExpectInvertedExactly(Plain, Image(), Grid->BoxRect(N.Left, N.Top, N.Right, N.Bottom));
        // The selection is dropped and the grid settled so the next case builds its own from an
        // unselected picture.
        Grid->DeleteRangeSelection();
        Settle();
    }
}

TEST_F(Highlight, RangeDraggedOverWholeColumnsOrRowsLeavesOnlyTheRange) {
    struct Case {
        const char* Name;
        bool Cols;
        int From, To;
        TRect New;
    };
    const std::vector<Case> Cases = {
        {"columns", true, 2, 3, {2, 2, 4, 3}},
        {"columns, range left of the selection", true, 3, 4, {1, 2, 2, 5}},
        {"rows", false, 3, 4, {2, 3, 3, 5}},
        {"rows, range above the selection", false, 4, 5, {1, 1, 2, 3}},
    };
    // Plain is taken once, before any selection, and each case must end on it again.
    const auto Plain = Image();
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.Cols)
            Grid->SelectCols(C.From, C.To, true);
        else
            Grid->SelectRows(C.From, C.To, true);
        Settle();
        ASSERT_EQ(Grid->GridStatus(), C.Cols ? grColSelect : grRowSelect);
        // First case as an example: columns 2 and 3 are selected and the range is columns 2 to 4
        // by rows 2 to 3, so what was highlighted of columns 2 and 3 outside rows 2 to 3 must be
        // drawn back, and column 4 within those rows drawn on.
        if (C.Cols)
            Grid->InvertNewColSelecting(C.New);
        else
            Grid->InvertNewRowSelecting(C.New);
        ExpectInvertedExactly(Plain, Image(),
                              Grid->BoxRect(C.New.Left, C.New.Top, C.New.Right, C.New.Bottom));
        // The strips were drawn without the selection changing: paint the
        // whole grid afresh from the selection before the next case.
        Grid->ResetSelection();
        Grid->Invalidate();
        Settle();
        // Confirms the reset picture matches Plain, so a leftover highlight fails here rather than
        // in the next case.
        ASSERT_EQ(Compare(Plain, Image()).Count, 0);
    }
}

TEST_F(Highlight, SelectionColoursPaintDataCellsAndInvertFixedCells) {
    // Colour mode: data cells are expected in the selection colour instead of inverted.
    Grid->SetSelectionType(sltColor);
    Settle();
    const auto Before = Image();
    // Samples each cell's centre pixel, away from its edges and grid lines.
    auto Mid = [&](const std::vector<TColor>& Img, int C, int R) {
        const TRect Cell = Grid->CalcCellRect(C, R);
        return At(Img, (Cell.Left + Cell.Right) / 2, (Cell.Top + Cell.Bottom) / 2);
    };
    // ColorToRGB turns the selection colour into the RGB value the canvas pixels are compared
    // with.
    const TColor Sel = ColorToRGB(Grid->SelectionColor());
    const int MaxC = Grid->MaxVisibleCol(), MaxR = Grid->MaxVisibleRow();
    struct Case {
        const char* Name;
        bool Rows;
        std::vector<std::pair<int, int>> Coloured, Inverted, Untouched;
    };
    // Inverted lists the row bar cells of the two rows, or the heading cells of the two columns;
    // Untouched lists neighbours just outside the selection.
    std::vector<Case> Cases = {
        {"rows 3 and 4", true, {}, {{0, 3}, {0, 4}}, {{1, 2}, {0, 5}, {1, 5}}},
        {"columns 2 and 3", false, {}, {{2, 0}, {3, 0}}, {{1, 0}, {4, 2}, {1, 1}}},
    };
    // Coloured is filled here, once MaxC and MaxR are known: every visible data cell of rows 3 and
    // 4, then of columns 2 and 3.
    for (int C = 1; C <= MaxC; ++C) Cases[0].Coloured.insert(Cases[0].Coloured.end(), {{C, 3}, {C, 4}});
    for (int R = 1; R <= MaxR; ++R) Cases[1].Coloured.insert(Cases[1].Coloured.end(), {{2, R}, {3, R}});
    for (const auto& K : Cases) {
        SCOPED_TRACE(K.Name);
        K.Rows ? Grid->SelectRows(3, 4, true) : Grid->SelectCols(2, 3, true);
        Settle();
        const auto After = Image();
        for (auto [C, R] : K.Coloured) EXPECT_EQ(Mid(After, C, R), Sel) << C << "," << R;
        // The row bar and heading cells are inverted, not repainted.
        for (auto [C, R] : K.Inverted) EXPECT_EQ(Mid(After, C, R), Mid(Before, C, R) ^ 0xFFFFFF) << C << "," << R;
        for (auto [C, R] : K.Untouched) EXPECT_EQ(Mid(After, C, R), Mid(Before, C, R)) << C << "," << R;
        // Deselecting must restore every pixel, checked against Before.
        K.Rows ? Grid->SelectRows(3, 4, false) : Grid->SelectCols(2, 3, false);
        Settle();
        EXPECT_EQ(Compare(Before, Image()).Count, 0);
    }
}

// A block whose first column or row is hidden is drawn from the first one
// shown: the window shows what a full repaint draws, in either look.
TEST_F(Highlight, ABlockStartingOnAHiddenLineShowsAsAFullRepaintDrawsIt) {
    const struct {
        const char* Name;
        bool HideCol;
    } Cases[] = {{"column", true}, {"row", false}};
    // Both looks are run; the look is set at the start of every pass.
    for (const TgxSelectionType Look : {sltInvert, sltColor})
        for (const auto& C : Cases) {
            SCOPED_TRACE(C.Name);
            Grid->SetSelectionType(Look);
            if (C.HideCol)
                Grid->GridCols()->Item(2)->SetVisible(false);
            else
                Grid->SetRowVisible(2, false);
            Settle();
            // Here the arguments are left, top, right, bottom: (2, 1, 4, 2) starts on hidden
            // column 2, (1, 2, 3, 4) on hidden row 2.
            if (C.HideCol)
                Grid->SelectCells(2, 1, 4, 2);
            else
                Grid->SelectCells(1, 2, 3, 4);
            Settle();
            // The picture left by the selection call is kept and then compared with what an
            // invalidate and full repaint draws.
            const auto Shown = Image();
            Grid->Invalidate();
            Settle();
            EXPECT_EQ(Compare(Shown, Image()).Count, 0);
            Grid->ResetSelection();
            // Both the column and the row are shown again whichever was hidden, so the next case
            // or look starts with every line visible.
            Grid->GridCols()->Item(2)->SetVisible(true);
            Grid->SetRowVisible(2, true);
            Settle();
        }
}
