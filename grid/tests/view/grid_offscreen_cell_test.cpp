// One cell repainted off-screen: a value written into a selected cell
// reaches the window whole, a nested or failed off-screen paint leaves the
// grid able to paint the next one, and the focus frame's public questions
// and drawing. Read off what the window shows.
#include "ShownGridPixels.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

#include <QImage>

#include <functional>
#include <map>
#include <utility>
#include <vector>
#include "grid/model/Columns.h"
#include "grid/model/InplaceControl.h"
#include <stdexcept>
#include "grid/model/GridTypes.h"
#include "platform/gui/Colors.h"
#include <algorithm>

using namespace grid;

namespace {

// A grid whose cell-text painter lets the test look in while a cell is
// being drawn, as a derived grid's own painter would run there.
class TProbeGrid : public TgxGrid {
public:
    using TgxGrid::TgxGrid;
    // One-shot hook: when set, it runs once, right after the base painter has drawn a cell's text,
    // with the grid still in the middle of painting that cell.
    std::function<void()> MidDraw;
    void DrawCellText(const AnsiString& Text, TgxDrawData& Data, bool Selected) override {
        TgxGrid::DrawCellText(Text, Data, Selected);
        if (!MidDraw) return;
        // Once per cell: what MidDraw does may paint cells too.
        auto Run = std::move(MidDraw);
        // The moved-from std::function is left in an unspecified state, so it is cleared
        // explicitly; this keeps the hook from running again, even when Run paints more cells and
        // re-enters this painter.
        MidDraw = nullptr;
        Run();
    }
};

// A 400 by 300 browsing grid of 4 columns and 5 rows on a 600 by 400 form, with a button beside it
// to take the focus. The current cell is (2, 2). Cell values live in Values and reach the grid
// only through OnCellLoaded.
class OffScreenCell : public ShownGridPixels {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 600, 400);
        Probe = new TProbeGrid(Form);
        Grid = Probe;
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 400, 300);
        Grid->SetGridColCount(4);
        Grid->SetGridRowCount(5);
        Grid->SetGridMode(gmBrowse);
        // The application keeps the values; the grid asks for them.
        Grid->OnCellLoaded = [this](TObject*, int C, int R, Variant& Value) {
            // A cell missing from Values leaves Value as the grid passed it in.
            const auto It = Values.find({C, R});
            if (It != Values.end()) Value = It->second;
        };
        Other = new TButton(Form);
        Other->SetParent(Form);
        Other->SetBounds(450, 10, 80, 25);
        ShowActive(*Form);
        QApplication::processEvents();
        Grid->SetFocus();
        Grid->SetCol(2);
        Grid->SetRow(2);
        Settle();
    }
    // Handles pending events and pending paints, then takes a fresh picture, so the pixels read
    // next are what the window shows now.
    void Settle() {
        QApplication::processEvents();
        Grid->Update();
        Shot();
    }
    // The cell with its right and bottom lines, in client coordinates.
    TRect Outer(int ACol, int ARow) {
        // CellRect leaves out the lines, so the cell's column width and row height are added from
        // its top-left corner; this reaches over its right and bottom lines.
        const TRect R = Grid->CellRect(ACol, ARow);
        return Rect(R.Left, R.Top, R.Left + Grid->ColWidths(ACol), R.Top + Grid->RowHeights(ARow));
    }
    std::vector<TColor> ShownNow(const TRect& R) {
        Shot();
        return Pixels(R);
    }

    // The grid as its own type, so tests can set MidDraw; Grid points at the same object.
    TProbeGrid* Probe = nullptr;
    TButton* Other = nullptr;
    // Keyed by (data column, data row); read by OnCellLoaded.
    std::map<std::pair<int, int>, AnsiString> Values;
};

// For every mix of inverted or yellow selection and a value or text writer, the written cell must
// still show its old pixels while it is half drawn. Once the write returns it must show new
// pixels, and they must match what a full repaint draws.
TEST_F(OffScreenCell, AValueWrittenIntoASelectedCellReachesTheWindowWhole) {
    struct Case {
        const char* Name;
        TColor Selection; // clNone: selected cells show inverted
        bool AsText;
    };
    const Case Cases[] = {{"inverted, value", clNone, false},
                          {"inverted, text", clNone, true},
                          {"coloured, value", clYellow, false},
                          {"coloured, text", clYellow, true}};
    int Round = 0;
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->SetSelectionColor(C.Selection);
        Grid->SelectRows(3, 3, true);
        // Stored before the repaint, so Before is the cell showing "Before".
        Values[{2, 3}] = "Before";
        Grid->Invalidate();
        Settle();
        const TRect Cell = Outer(2, 3);
        const std::vector<TColor> Before = Pixels(Cell);
        std::vector<TColor> Midway;
        // Set only after Settle, so the hook fires during the write and not during the settling
        // paint.
        Probe->MidDraw = [&] { Midway = ShownNow(Cell); };
        // Round makes every case write a new text, so each write really changes the cell.
        const AnsiString Text = "Written " + std::to_string(++Round);
        // Values gets the same text the writer passes, so the full repaint at the end loads what
        // was written, and the two pictures can be compared.
        Values[{2, 3}] = Text;
        if (C.AsText)
            Grid->SetCellPText(2, 3, Text.c_str());
        else
            Grid->SetCellValue(2, 3, Variant(Text));
        // An empty Midway means the cell was never drawn during the write.
        ASSERT_FALSE(Midway.empty()) << "the cell was drawn at once";
        EXPECT_EQ(Midway, Before) << "half drawn, the cell is not yet in the window";
        EXPECT_FALSE(Grid->PaintingOffScreen());
        const std::vector<TColor> Written = ShownNow(Cell);
        EXPECT_NE(Written, Before);
        Grid->Invalidate();
        Settle();
        EXPECT_EQ(Written, Pixels(Cell)) << "the written cell, lines and all, is what a paint draws";
        // Clears the row selection so the next case's SelectRows starts from nothing selected.
        Grid->ResetSelection();
    }
}

// The painter throws while the cell is off-screen. The test expects the exception to leave the
// write, nothing to reach the window, and the grid to be out of off-screen painting. Then the
// canvas must draw straight onto the window again, and a later PrepareCanvas and CanvasToScreen
// must work as usual.
TEST_F(OffScreenCell, AFailingCellDrawLeavesTheGridReadyForTheNextOne) {
    Grid->SelectRows(3, 3, true);
    Settle();
    const TRect Cell = Outer(2, 3);
    const std::vector<TColor> Before = Pixels(Cell);
    Probe->MidDraw = [] { throw Exception("draw failed"); };
    EXPECT_THROW(Grid->SetCellValue(2, 3, Variant(AnsiString("Lost"))), Exception);
    EXPECT_FALSE(Grid->PaintingOffScreen());
    EXPECT_EQ(ShownNow(Cell), Before) << "nothing of the failed cell reached the window";
    // The canvas draws into the window again, shown at once.
    const TRect Elsewhere = Outer(1, 1);
    Grid->Canvas()->Brush()->SetStyle(bsSolid);
    Grid->Canvas()->Brush()->SetColor(clLime);
    // No PrepareCanvas here: the lime must show as soon as it is drawn, which shows the canvas is
    // the window's again.
    Grid->Canvas()->FillRect(Elsewhere);
    Shot();
    EXPECT_EQ(CountOf(Elsewhere, clLime), Elsewhere.Width() * Elsewhere.Height());
    // And the next cell goes off-screen and back as ever.
    ASSERT_TRUE(Grid->PrepareCanvas(Cell));
    Grid->Canvas()->Brush()->SetStyle(bsSolid);
    Grid->Canvas()->Brush()->SetColor(clRed);
    Grid->Canvas()->FillRect(Cell);
    // The red stays off the window until CanvasToScreen copies it over.
    EXPECT_EQ(ShownNow(Cell), Before);
    Grid->CanvasToScreen(Cell);
    Shot();
    EXPECT_EQ(CountOf(Cell, clRed), Cell.Width() * Cell.Height());
}

// A second PrepareCanvas is refused while one is open, whether it comes from the same grid or from
// another grid. A value written during that time draws onto the open off-screen canvas, and the
// grid stays off-screen. The new value reaches the window only through the caller's
// CanvasToScreen, and the other grid can start again only after that.
TEST_F(OffScreenCell, WhileOneCellIsOffScreenOthersArePaintedOntoItsCanvas) {
    auto* Second = new TgxGrid(Form);
    Second->SetParent(Form);
    Second->SetBounds(0, 310, 200, 80);
    QApplication::processEvents();
    const TRect Cell = Outer(2, 3);
    Grid->SelectRows(3, 3, true);
    Values[{2, 3}] = "Before";
    Grid->Invalidate();
    Settle();
    const std::vector<TColor> Before = Pixels(Cell);
    ASSERT_TRUE(Grid->PrepareCanvas(Cell));
    EXPECT_FALSE(Grid->PrepareCanvas(Cell)) << "already off-screen";
    EXPECT_FALSE(Second->PrepareCanvas(Second->CellRect(1, 1))) << "the surface is taken";
    // A writer meeting the taken surface draws onto the canvas as it is:
    // into the cell being put together, and it does not end it.
    Values[{2, 3}] = "Nested";
    Grid->SetCellValue(2, 3, Variant(AnsiString("Nested")));
    // The nested write has not closed the off-screen painting that was already open.
    EXPECT_TRUE(Grid->PaintingOffScreen());
    EXPECT_EQ(ShownNow(Cell), Before);
    Grid->CanvasToScreen(Cell);
    const std::vector<TColor> Written = ShownNow(Cell);
    EXPECT_NE(Written, Before);
    Grid->Invalidate();
    Settle();
    EXPECT_EQ(Written, Pixels(Cell));
    // Closes what it opened, so the next test can take the surface.
    ASSERT_TRUE(Second->PrepareCanvas(Second->CellRect(1, 1))) << "free again";
    Second->CanvasToScreen(Second->CellRect(1, 1));
}

// In the middle of drawing the cell, the hook prints the whole grid onto a bitmap. The window must
// still show the old cell at that point, and the finished write must match a full repaint.
TEST_F(OffScreenCell, ACellPainterThatPrintsTheGridStillDrawsIntoTheCell) {
    Grid->SelectRows(3, 3, true);
    Values[{2, 3}] = "Before";
    Grid->Invalidate();
    Settle();
    const TRect Cell = Outer(2, 3);
    const std::vector<TColor> Before = Pixels(Cell);
    TBitmap Printed;
    // Sized to the whole grid, so the print covers every cell.
    Printed.SetSize(Grid->Width(), Grid->Height());
    std::vector<TColor> Midway;
    Probe->MidDraw = [&] {
        // Printing points the canvas at the picture and back at the window.
        Grid->PaintTo(Printed.Canvas());
        Midway = ShownNow(Cell);
    };
    Values[{2, 3}] = "After";
    Grid->SetCellValue(2, 3, Variant(AnsiString("After")));
    EXPECT_EQ(Midway, Before);
    const std::vector<TColor> Written = ShownNow(Cell);
    EXPECT_NE(Written, Before);
    Grid->Invalidate();
    Settle();
    EXPECT_EQ(Written, Pixels(Cell));
}

// With the grid focused and (2, 2) current, the frame shows only on (2, 2). The heading row, the
// row bar and their corner never pass either question. Once the focus leaves, only the call that
// leaves the focus out of the question still says yes. In edit mode the current cell gives way to
// its editor, while another cell still passes FocusRectVisible.
TEST_F(OffScreenCell, FrameQuestionsFollowTheFocusAndTheCell) {
    ASSERT_TRUE(Grid->Focused());
    EXPECT_TRUE(Grid->DisplayFocusRect(2, 2));
    EXPECT_FALSE(Grid->DisplayFocusRect(3, 3)) << "not the current cell";
    EXPECT_TRUE(Grid->CheckCellFocusRect(3, 3, true)) << "all but the current-cell test";
    // Column 0 and row 0 are the row bar and the heading; (0, 0) is where they meet.
    for (const TPoint P : {Point(0, 2), Point(2, 0), Point(0, 0)}) {
        EXPECT_FALSE(Grid->FocusRectVisible(P.X, P.Y)) << P.X << "," << P.Y;
        EXPECT_FALSE(Grid->CheckCellFocusRect(P.X, P.Y, false)) << P.X << "," << P.Y;
    }
    Other->SetFocus();
    QApplication::processEvents();
    ASSERT_FALSE(Grid->Focused());
    EXPECT_FALSE(Grid->DisplayFocusRect(2, 2));
    EXPECT_TRUE(Grid->DisplayFocusRect(2, 2, false)) << "the focus left out of the question";
    EXPECT_FALSE(Grid->CheckCellFocusRect(2, 2, true));
    Grid->SetFocus();
    QApplication::processEvents();
    // An editing grid's text cell shows its editor, not the frame.
    Grid->SetGridMode(gmEdit);
    Settle();
    EXPECT_FALSE(Grid->FocusRectVisible(2, 2));
    EXPECT_TRUE(Grid->FocusRectVisible(3, 3));
    EXPECT_FALSE(Grid->DisplayFocusRect(2, 2));
}

// The frame is drawn onto a white client-sized bitmap for each look, so any red comes from
// DrawFocusRect alone. Afterwards the same frame is checked on the window, where UpdateGrid(true)
// paints the cell without it and UpdateGrid(false) paints it back.
TEST_F(OffScreenCell, TheFrameDrawsOntoAnyCanvasInItsLook) {
    Grid->SetFocusBorderColor(clRed);
    const TRect R = Grid->CellRect(2, 2);
    // The box the frames are measured in. Its left edge is one pixel inside the cell rectangle and
    // its top is the cell's top. Its right and bottom edges are two pixels in from the column
    // width and row height.
    const int L = R.Left + 1, T = R.Top;
    const int Rt = R.Left + Grid->ColWidths(2) - 2, B = R.Top + Grid->RowHeights(2) - 2;
    const int MidY = (T + B) / 2;
    struct Case {
        TgxFocusBorder Border;
        int Frames; // nested one-pixel red frames from the box's left edge
    };
    for (const Case C : {Case{fbNone, 0}, Case{fbSingle, 1}, Case{fbDouble, 2}}) {
        SCOPED_TRACE(C.Frames);
        Grid->SetFocusBorder(C.Border);
        TBitmap Paper;
        Paper.SetSize(Grid->ClientWidth(), Grid->ClientHeight());
        Paper.Canvas()->Brush()->SetColor(clWhite);
        Paper.Canvas()->FillRect(Rect(0, 0, Paper.Width(), Paper.Height()));
        Grid->DrawFocusRect(Paper.Canvas(), 2, 2);
        for (int I = 0; I < 3; ++I) {
            EXPECT_EQ(Paper.Canvas()->Pixels(L + I, MidY) == clRed, I < C.Frames) << I;
            EXPECT_EQ(Paper.Canvas()->Pixels(Rt - I, MidY) == clRed, I < C.Frames) << I;
            EXPECT_EQ(Paper.Canvas()->Pixels((L + Rt) / 2, B - I) == clRed, I < C.Frames) << I;
        }
        // The white one pixel left of the box shows the frame stays inside it.
        EXPECT_EQ(Paper.Canvas()->Pixels(L - 1, MidY), clWhite) << "nothing outside the box";
    }
    // The window's frame comes and goes with the update that draws it.
    Grid->SetFocusBorder(fbSingle);
    Settle();
    // A precondition for the two updates below: the settled window shows the single frame at the
    // sampled pixel.
    ASSERT_EQ(At(L, MidY), clRed);
    Grid->InvalidateCell(2, 2);
    Grid->UpdateGrid(true);
    Shot();
    EXPECT_NE(At(L, MidY), clRed) << "updated without the frame";
    Grid->InvalidateCell(2, 2);
    Grid->UpdateGrid(false);
    Shot();
    EXPECT_EQ(At(L, MidY), clRed);
}

} // namespace

// The current cell's focus frame, as the window shows it, and one cell put
// together off-screen before it reaches the window.
namespace {

// A focused 4 by 4 browsing grid with red frames, plus an edit beside it. FocusOther and FocusGrid
// move the real focus and let the events run before anything is checked.
class FocusOffScreen : public ShownGridPixels {
protected:
    // A focused browsing grid, current cell (2, 2), red solid frames.
    void SetUp() override {
        ShowFocused(4, 4);
        Grid->SetFocusBorderColor(clRed);
        Other = new TEdit(Form);
        Other->SetParent(Form);
        Other->SetBounds(420, 10, 100, 24);
    }
    void FocusOther() {
        Other->SetFocus();
        QApplication::processEvents();
    }
    void FocusGrid() {
        Grid->SetFocus();
        QApplication::processEvents();
    }
    // The cell (2, 2) less its lines: where every look draws.
    TRect Inner() const { return Grid->CellRect(2, 2); }
    // The red pixels of the cell's two outermost rings, and of the two
    // rings inside them, on the window.
    std::vector<int> RedRings() {
        Shot();
        const TRect C = Inner();
        // Counts the red pixels on the one-pixel ring In pixels inside the cell rectangle. A pixel
        // is on the ring when it is in the ring's first or last row or column.
        const auto Ring = [&](int In) {
            int N = 0;
            for (int Y = C.Top + In; Y < C.Bottom - In; ++Y)
                for (int X = C.Left + In; X < C.Right - In; ++X) {
                    const bool Edge = Y == C.Top + In || Y == C.Bottom - In - 1 ||
                                      X == C.Left + In || X == C.Right - In - 1;
                    N += Edge && At(X, Y) == clRed;
                }
            return N;
        };
        // Rings 0 and 1 are summed, and so are rings 2 and 3. For example, a double frame drawn at
        // offsets 1 and 2 puts red in both sums, while a single frame at offset 1 puts red only in
        // the first.
        return {Ring(0) + Ring(1), Ring(2) + Ring(3)};
    }
    // Any red in the two outer rings counts as a frame shown.
    bool FrameShown() { return RedRings()[0] > 0; }
    TEdit* Other = nullptr;
};

// FocusEnabled holds for any border but fbNone, or for fbNone with either focus colour set.
// FocusRectActive and DisplayFocusRect also fail in list-box mode and while a row is selected. For
// example, "list box" is enabled, but neither active nor displayed.
TEST_F(FocusOffScreen, LookQuestionsFollowBorderColoursModeAndSelection) {
    struct Case {
        const char* Name;
        TgxFocusBorder Border;
        TColor Color, FontColor;
        TgxGridMode Mode;
        bool SelectRow;
        bool Enabled, Active, Display;
    };
    const Case Cases[] = {
        {"dot", fbDot, clNone, clNone, gmBrowse, false, true, true, true},
        {"none", fbNone, clNone, clNone, gmBrowse, false, false, false, false},
        {"none with focus colour", fbNone, clYellow, clNone, gmBrowse, false, true, true, true},
        {"none with focus font colour", fbNone, clNone, clBlue, gmBrowse, false, true, true, true},
        {"list box", fbSingle, clNone, clNone, gmListBox, false, true, false, false},
        {"rows selected", fbSingle, clNone, clNone, gmBrowse, true, true, false, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->SetGridMode(C.Mode);
        Grid->SetFocusBorder(C.Border);
        Grid->SetFocusColor(C.Color);
        Grid->SetFocusFontColor(C.FontColor);
        if (C.SelectRow) Grid->SelectRows(3, 3, true);
        EXPECT_EQ(Grid->FocusEnabled(), C.Enabled);
        EXPECT_EQ(Grid->FocusRectActive(), C.Active);
        EXPECT_EQ(Grid->DisplayFocusRect(2, 2), C.Display);
        // Each case is undone here: the selection is cleared, the grid goes back to browse mode
        // and is focused, and (2, 2) is made current again. This keeps one case's mode or
        // selection from reaching the next.
        if (C.SelectRow) Grid->SelectRows(3, 3, false);
        Grid->SetGridMode(gmBrowse);
        FocusGrid();
        Grid->SetCol(2);
        Grid->SetRow(2);
    }
}

// The table separates the two questions. CheckCellFocusRect leaves out only the current-cell test,
// so another cell passes it, while the row bar and the heading fail both. A disabled frame or a
// grid without focus fails both, unless the focus is not asked about or AlwaysShowFocus is set.
TEST_F(FocusOffScreen, DisplayFocusRectHoldsOnlyForTheShownCurrentCell) {
    Grid->SetFocusBorder(fbSingle);
    struct Case {
        const char* Name;
        std::function<void()> Set, Undo;
        int Col, Row;
        bool CheckFocus;
        bool Display, CheckCell;
    };
    // For cases that need no setup or undo.
    const auto None = [] {};
    const Case Cases[] = {
        {"current", None, None, 2, 2, true, true, true},
        {"another cell", None, None, 3, 2, true, false, true},
        {"row bar", None, None, 0, 2, true, false, false},
        {"heading", None, None, 2, 0, true, false, false},
        {"frame disabled", [&] { Grid->SetFocusRectDisabled(true); },
         [&] { Grid->SetFocusRectDisabled(false); }, 2, 2, true, false, false},
        {"focus elsewhere", [&] { FocusOther(); }, [&] { FocusGrid(); }, 2, 2, true, false, false},
        {"focus elsewhere, not asked", [&] { FocusOther(); }, [&] { FocusGrid(); }, 2, 2, false,
         true, true},
        {"focus elsewhere, always shown",
         [&] {
             Grid->SetAlwaysShowFocus(true);
             FocusOther();
         },
         [&] {
             Grid->SetAlwaysShowFocus(false);
             FocusGrid();
         },
         2, 2, true, true, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        C.Set();
        EXPECT_EQ(Grid->DisplayFocusRect(C.Col, C.Row, C.CheckFocus), C.Display);
        EXPECT_EQ(Grid->CheckCellFocusRect(C.Col, C.Row, C.CheckFocus), C.CheckCell);
        C.Undo();
    }
    // Each case's disable is matched by an enable, so the disable count is back at zero when the
    // table ends.
    EXPECT_FALSE(Grid->GetFocusRectDisabled());
}

// In edit mode with the editor always shown, the editor over an editable current cell hides the
// frame. A read-only current cell or a browsing grid brings the frame back. The row bar and the
// heading never pass the question.
TEST_F(FocusOffScreen, FocusRectVisibleGivesWayToTheInPlaceEditor) {
    Grid->SetFocusBorder(fbSingle);
    Grid->SetGridMode(gmEdit);
    Grid->SetAlwaysShowEditor(true);
    FocusGrid();
    // Leaving the cell and coming back after the mode change brings the editor up over (2, 2).
    Grid->SetCol(3);
    Grid->SetCol(2);
    QApplication::processEvents();
    // Shown: the current cell's frame on the window (-1: the read-only
    // cell's editor covers the cell, so the window cannot tell).
    struct Case {
        const char* Name;
        bool ReadOnly, Browse;
        int Col, Row;
        bool Visible;
        int Shown;
    };
    const Case Cases[] = {
        {"editor over the current cell", false, false, 2, 2, false, 0},
        {"read-only current cell", true, false, 2, 2, true, -1},
        {"browsing", false, true, 2, 2, true, 1},
        {"row bar", false, true, 0, 2, false, 1},
        {"heading", false, true, 2, 0, false, 1},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        // The flag is set, or cleared again, on every case, so only the read-only case has a
        // read-only column. The browsing cases come last, so the grid never needs to be switched
        // back to edit mode.
        Grid->GetCol(Grid->GetDataCol(2))->SetReadOnly(K.ReadOnly);
        if (K.Browse) Grid->SetGridMode(gmBrowse);
        Grid->SetCol(3);
        Grid->SetCol(2);
        QApplication::processEvents();
        EXPECT_EQ(Grid->FocusRectVisible(K.Col, K.Row), K.Visible);
        // When the focus is left out, the frame is displayed only where it is visible and the cell
        // is the current (2, 2).
        EXPECT_EQ(Grid->DisplayFocusRect(K.Col, K.Row, false),
                  K.Visible && K.Col == 2 && K.Row == 2);
        // A Shown of -1 skips the window check.
        if (K.Shown >= 0) EXPECT_EQ(FrameShown(), K.Shown == 1);
    }
}

// Looks at each frame style on the window. None of them puts red above or left of the cell. The
// single frame is checked at four known pixels, the dashed frame has gaps along its top, and the
// dotted frame alternates pixel by pixel and uses no red.
TEST_F(FocusOffScreen, EveryLookDrawsItsOwnFrame) {
    struct Case {
        const char* Name;
        TgxFocusBorder Border;
        bool Outer, Inner;
    };
    const Case Cases[] = {
        {"none", fbNone, false, false},
        {"single", fbSingle, true, false},
        {"double", fbDouble, true, true},
        {"dash", fbDash, true, false},
    };
    const TRect C = Inner();
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        Grid->SetFocusBorder(K.Border);
        const std::vector<int> Rings = RedRings();
        EXPECT_EQ(Rings[0] > 0, K.Outer);
        EXPECT_EQ(Rings[1] > 0, K.Inner);
        // Nothing red outside the cell: the lines around it stay.
        EXPECT_EQ(CountOf(TRect{C.Left - 1, C.Top - 1, C.Right + 1, C.Top}, clRed), 0);
        EXPECT_EQ(CountOf(TRect{C.Left - 1, C.Top, C.Left, C.Bottom}, clRed), 0);
    }
    // The single frame is closed: left side, top, right at right - 1, bottom at bottom - 1.
    Grid->SetFocusBorder(fbSingle);
    Shot();
    EXPECT_EQ(At(C.Left + 1, C.Top + 5), clRed);
    EXPECT_EQ(At(C.Left + 20, C.Top), clRed);
    EXPECT_EQ(At(C.Right - 1, C.Top + 5), clRed);
    EXPECT_EQ(At(C.Left + 20, C.Bottom - 1), clRed);
    // The white two pixels in shows the single frame has no second ring.
    EXPECT_EQ(At(C.Left + 2, C.Top + 2), clWhite);
    // The dashed frame runs along all four sides with gaps in it.
    Grid->SetFocusBorder(fbDash);
    Shot();
    const int Top = CountOf(TRect{C.Left, C.Top, C.Right, C.Top + 1}, clRed);
    EXPECT_GT(Top, 0);
    // The count is below the full width, so the top edge has at least one gap.
    EXPECT_LT(Top, C.Right - C.Left);
    EXPECT_EQ(At(C.Left + 1, C.Top), clRed);
    EXPECT_GT(CountOf(TRect{C.Right - 1, C.Top, C.Right, C.Bottom}, clRed), 0);
    EXPECT_GT(CountOf(TRect{C.Left, C.Bottom - 1, C.Right, C.Bottom}, clRed), 0);
    EXPECT_GT(CountOf(TRect{C.Left, C.Top, C.Left + 1, C.Bottom}, clRed), 0);
    // The dotted frame is the system's: every other pixel along the top.
    Grid->SetFocusBorder(fbDot);
    Shot();
    EXPECT_NE(At(C.Left + 1, C.Top), At(C.Left + 2, C.Top));
    // The pixels at Left+1 and Left+2 differ, while those at Left+1 and Left+3 match: the pattern
    // repeats every two pixels.
    EXPECT_EQ(At(C.Left + 1, C.Top), At(C.Left + 3, C.Top));
    // The dotted frame does not use FocusBorderColor.
    EXPECT_EQ(RedRings()[0], 0);
}

// The dotted frame takes the focus colours only when both are set. Then the dots are the font
// colour and the gaps the focus colour; otherwise it stays black on white. Either order of two
// neighbouring pixels is accepted, because it is not fixed which one of them falls on a dot.
TEST_F(FocusOffScreen, DottedFrameTakesTheFocusColoursOnlyWhenBothAreSet) {
    struct Case {
        const char* Name;
        TColor Color, FontColor;
        TColor Dot, Gap;
    };
    const Case Cases[] = {
        {"grid colours", clNone, clNone, clBlack, clWhite},
        {"focus colour alone", clYellow, clNone, clBlack, clWhite},
        {"both focus colours", clYellow, clBlue, clBlue, clYellow},
    };
    Grid->SetFocusBorder(fbDot);
    const TRect C = Inner();
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        Grid->SetFocusColor(K.Color);
        Grid->SetFocusFontColor(K.FontColor);
        Shot();
        const TColor A = At(C.Left + 20, C.Top), B = At(C.Left + 21, C.Top);
        EXPECT_TRUE((A == K.Dot && B == K.Gap) || (A == K.Gap && B == K.Dot));
    }
}

// With no border, the focus colour fills the current cell while the grid has the focus. It goes
// when the focus moves to the edit, and comes back when the grid is focused again.
TEST_F(FocusOffScreen, FocusColoursPaintTheCurrentCellOnlyWhileFocused) {
    Grid->SetFocusBorder(fbNone);
    Grid->SetFocusColor(clYellow);
    Grid->SetFocusFontColor(clBlue);
    const TRect C = Inner();
    Shot();
    EXPECT_EQ(At(C.Left + 30, C.Top + 5), clYellow);
    FocusOther();
    Shot();
    EXPECT_NE(At(C.Left + 30, C.Top + 5), clYellow);
    FocusGrid();
    Shot();
    EXPECT_EQ(At(C.Left + 30, C.Top + 5), clYellow);
}

// Both solid frames follow real focus changes. With AlwaysShowFocus set, the frame stays after the
// focus has left.
TEST_F(FocusOffScreen, FrameFollowsRealFocusChangesUnlessAlwaysShown) {
    for (TgxFocusBorder B : {fbSingle, fbDouble}) {
        Grid->SetFocusBorder(B);
        EXPECT_TRUE(FrameShown());
        FocusOther();
        EXPECT_FALSE(FrameShown());
        FocusGrid();
        EXPECT_TRUE(FrameShown());
    }
    Grid->SetAlwaysShowFocus(true);
    FocusOther();
    EXPECT_TRUE(FrameShown());
}

// Passing true removes or restores the frame at once, and does not leave the frame disabled.
TEST_F(FocusOffScreen, ClearAndDrawCurrentFocusRect) {
    Grid->SetFocusBorder(fbSingle);
    ASSERT_TRUE(FrameShown());
    Grid->ClearCurrentFocusRect(true);
    EXPECT_FALSE(FrameShown());
    EXPECT_FALSE(Grid->GetFocusRectDisabled());
    Grid->DrawCurrentFocusRect(true);
    EXPECT_TRUE(FrameShown());
    // Without updating at once the frame waits for the next paint.
    Grid->ClearCurrentFocusRect(false);
    EXPECT_TRUE(FrameShown());
    Grid->DrawCurrentFocusRect(false);
    EXPECT_TRUE(FrameShown());
}

// Whichever writer changes the current cell, the frame must still show afterwards. The new text
// must show as black pixels at least two pixels inside the cell's edges.
TEST_F(FocusOffScreen, WritingTheCurrentCellKeepsItsFrame) {
    Grid->SetFocusBorder(fbSingle);
    ASSERT_TRUE(FrameShown());
    const TRect C = Inner();
    for (bool PText : {false, true}) {
        SCOPED_TRACE(PText);
        if (PText)
            Grid->SetCellPText(Grid->GetDataCol(2), Grid->GetDataRow(2), "WWW");
        else
            Grid->SetCellValue(Grid->GetDataCol(2), Grid->GetDataRow(2),
                               Variant(AnsiString("WWW")));
        EXPECT_TRUE(FrameShown());
        EXPECT_GT(CountOf(TRect{C.Left + 2, C.Top + 2, C.Right - 2, C.Bottom - 2}, clBlack), 0);
    }
}

// The cell is first filled white straight on the canvas, so any red after DrawCellFocusRect was
// drawn by it. Only the current column, 2, gets a frame.
TEST_F(FocusOffScreen, DrawCellFocusRectDrawsOnlyWhereTheFrameShows) {
    Grid->SetFocusBorder(fbSingle);
    for (int Col : {2, 3}) {
        SCOPED_TRACE(Col);
        const TRect C = Grid->CellRect(Col, 2);
        Grid->Canvas()->Brush()->SetColor(clWhite);
        Grid->Canvas()->FillRect(C);
        Grid->DrawCellFocusRect(Col, 2);
        Shot();
        EXPECT_EQ(CountOf(C, clRed) > 0, Col == 2);
    }
}

// DrawFocusRect draws onto a bitmap even though the grid has lost the focus and (3, 3) is not
// current. Drawing the dotted and dashed frames on cell (1, 1) must hand back the green font
// colour it found. The double frame's pixels on (3, 3) stay as they were.
TEST_F(FocusOffScreen, DrawFocusRectDrawsOnAnyCanvasShownOrNot) {
    Grid->SetFocusBorder(fbDouble);
    FocusOther();
    TBitmap Bmp;
    Bmp.SetSize(Grid->ClientWidth(), Grid->ClientHeight());
    Bmp.Canvas()->Brush()->SetColor(clWhite);
    Bmp.Canvas()->FillRect(TRect{0, 0, Bmp.Width(), Bmp.Height()});
    Grid->DrawFocusRect(Bmp.Canvas(), 3, 3);
    const TRect C = Grid->CellRect(3, 3);
    // The dotted and dashed looks lend the canvas the focus colours and
    // give its font colour back.
    for (TgxFocusBorder B : {fbDot, fbDash}) {
        Grid->SetFocusBorder(B);
        Grid->SetFocusColor(clYellow);
        Grid->SetFocusFontColor(clBlue);
        Bmp.Canvas()->Font()->SetColor(clGreen);
        Grid->DrawFocusRect(Bmp.Canvas(), 1, 1);
        EXPECT_EQ(Bmp.Canvas()->Font()->Color(), clGreen);
    }
    // The double frame at (3, 3): red at offsets 1 and 2 from the cell's left, and white at 3.
    EXPECT_EQ(Bmp.Canvas()->Pixels(C.Left + 1, C.Top + 4), clRed);
    EXPECT_EQ(Bmp.Canvas()->Pixels(C.Left + 2, C.Top + 4), clRed);
    EXPECT_EQ(Bmp.Canvas()->Pixels(C.Left + 3, C.Top + 4), clWhite);
}

// UpdateGrid(true) leaves the frame out of that one update without leaving the frame disabled;
// UpdateGrid(false) paints it in.
TEST_F(FocusOffScreen, UpdateGridLeavesTheFrameOutOnlyWhenAsked) {
    Grid->SetFocusBorder(fbSingle);
    for (bool Without : {true, false}) {
        SCOPED_TRACE(Without);
        Grid->Invalidate();
        Grid->UpdateGrid(Without);
        EXPECT_FALSE(Grid->GetFocusRectDisabled());
        // The widget's picture is grabbed straight into Image, which At then reads.
        Image = Grid->Widget()->grab().toImage();
        const TRect C = Inner();
        EXPECT_EQ(At(C.Left + 1, C.Top + 5) == clRed, !Without);
    }
}

// Lime is painted over the grid line left of the cell and over the cell's first pixels. After the
// invalidation and Update, each spot counts as repainted once it is no longer lime. Solid frames
// reach the line; the dotted frame reaches it only when the whole box is asked for, through
// InvalidateFocusRect and FocusChanged alike.
TEST_F(FocusOffScreen, InvalidateFocusRectReachesIntoTheLinesForSolidFrames) {
    const TRect C = Inner();
    struct Case {
        const char* Name;
        TgxFocusBorder Border;
        bool WholeBox, ByFocusChanged;
        bool LineRepainted, CellRepainted;
    };
    const Case Cases[] = {
        {"single", fbSingle, false, false, true, true},
        {"double", fbDouble, false, false, true, true},
        {"dot", fbDot, false, false, false, true},
        {"dot, whole box", fbDot, true, false, true, true},
        {"focus changed, dot", fbDot, false, true, false, true},
        {"focus changed, dot, whole box", fbDot, true, true, true, true},
        {"focus changed, single", fbSingle, false, true, true, true},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        Grid->SetFocusBorder(K.Border);
        Shot();
        // Marks the line left of the cell and the cell itself.
        Grid->Canvas()->Brush()->SetColor(clLime);
        Grid->Canvas()->FillRect(TRect{C.Left - 1, C.Top + 3, C.Left + 6, C.Top + 6});
        if (K.ByFocusChanged)
            Grid->FocusChanged(K.WholeBox);
        else
            Grid->InvalidateFocusRect(2, 2, K.WholeBox);
        Grid->Update();
        Shot();
        EXPECT_EQ(At(C.Left - 1, C.Top + 4) != clLime, K.LineRepainted);
        EXPECT_EQ(At(C.Left + 4, C.Top + 4) != clLime, K.CellRepainted);
        // A full repaint clears the lime before the next case.
        Grid->Invalidate();
        Grid->Update();
    }
    // During fast assignment nothing is invalidated.
    Grid->SetFocusBorder(fbSingle);
    Grid->Update();
    TRect Pending;
    // Nothing is pending after Update, so any area found afterwards comes from the call under
    // test.
    ASSERT_FALSE(Grid->UpdateAreaBounds(Pending));
    Grid->SetFastAssign(true);
    Grid->InvalidateFocusRect(2, 2, true);
    EXPECT_FALSE(Grid->UpdateAreaBounds(Pending));
    Grid->SetFastAssign(false);
}

// ---- one cell put together off-screen ----------------------------------------------------

TEST_F(FocusOffScreen, OffScreenCellReachesTheWindowOnlyWhenCopied) {
    const TRect C = Grid->CellRect(3, 3);
    // The window's own pixels of the cell: what a part-drawn cell keeps.
    Grid->Canvas()->Brush()->SetColor(clNavy);
    Grid->Canvas()->FillRect(C);
    ASSERT_TRUE(Grid->PrepareCanvas(C));
    EXPECT_TRUE(Grid->PaintingOffScreen());
    // A second start while one cell is off-screen is refused.
    EXPECT_FALSE(Grid->PrepareCanvas(C));
    const TRect Part{C.Left, C.Top, C.Left + 10, C.Bottom};
    Grid->Canvas()->Brush()->SetColor(clLime);
    Grid->Canvas()->FillRect(Part);
    Shot();
    EXPECT_EQ(CountOf(C, clLime), 0);
    Grid->CanvasToScreen(C);
    EXPECT_FALSE(Grid->PaintingOffScreen());
    Shot();
    EXPECT_EQ(CountOf(Part, clLime), 10 * (C.Bottom - C.Top));
    EXPECT_EQ(CountOf(C, clNavy), (C.Right - C.Left - 10) * (C.Bottom - C.Top));
    // The canvas is the window's again.
    Grid->Canvas()->Brush()->SetColor(clBlue);
    Grid->Canvas()->FillRect(C);
    Shot();
    EXPECT_EQ(At(C.Left + 2, C.Top + 2), clBlue);
}

// The first area runs 10 pixels inside the client's right edge and 50 beyond it; only the part
// inside shows. The second copy gets an inverted rectangle and copies nothing, but it still ends
// off-screen painting and frees the surface.
TEST_F(FocusOffScreen, OffScreenCopyIsHeldToTheClientAndSkippedForAnInvertedRect) {
    const TRect Edge{Grid->ClientWidth() - 10, 40, Grid->ClientWidth() + 50, 60};
    ASSERT_TRUE(Grid->PrepareCanvas(Edge));
    Grid->Canvas()->Brush()->SetColor(clLime);
    Grid->Canvas()->FillRect(Edge);
    Grid->CanvasToScreen(Edge);
    Shot();
    EXPECT_EQ(At(Grid->ClientWidth() - 5, 50), clLime);

    // Area with its left and right swapped, so Left > Right.
    const TRect Inverted{200, 100, 150, 120};
    const TRect Area{150, 100, 200, 120};
    ASSERT_TRUE(Grid->PrepareCanvas(Area));
    Grid->Canvas()->Brush()->SetColor(clFuchsia);
    Grid->Canvas()->FillRect(Area);
    Grid->CanvasToScreen(Inverted);
    EXPECT_FALSE(Grid->PaintingOffScreen());
    Shot();
    EXPECT_EQ(CountOf(Area, clFuchsia), 0);
    // The surface was handed back all the same.
    ASSERT_TRUE(Grid->PrepareCanvas(Area));
    Grid->CanvasToScreen(Area);
}

// While off-screen, the canvas is moved onto a bitmap's handle. CanvasToScreen then copies none of
// the lime, but it still ends off-screen painting and leaves the canvas off the memory handle. A
// new PrepareCanvas works afterwards.
TEST_F(FocusOffScreen, OffScreenCellTakenOffTheSurfaceIsNotCopied) {
    const TRect R = Grid->CellRect(3, 3);
    ASSERT_TRUE(Grid->PrepareCanvas(R));
    const HDC MemoryDc = Grid->Canvas()->Handle();
    Grid->Canvas()->Brush()->SetColor(clLime);
    Grid->Canvas()->FillRect(R);
    TBitmap Bmp;
    Bmp.SetSize(8, 8);
    Grid->Canvas()->SetHandle(Bmp.Canvas()->Handle());
    Grid->CanvasToScreen(R);
    EXPECT_FALSE(Grid->PaintingOffScreen());
    EXPECT_NE(Grid->Canvas()->Handle(), MemoryDc);
    Shot();
    EXPECT_EQ(CountOf(R, clLime), 0);
    ASSERT_TRUE(Grid->PrepareCanvas(R));
    Grid->CanvasToScreen(R);
}

// The off-screen surface is shared between grids. While one grid holds it, the other's
// PrepareCanvas is refused and does not leave that grid marked as off-screen. Once the first grid
// copies to the screen, the surface is free.
TEST_F(FocusOffScreen, AnotherGridWaitsForTheSharedSurface) {
    auto* Second = new TgxGrid(Form);
    Second->SetParent(Form);
    Second->SetBounds(0, 310, 200, 80);
    QApplication::processEvents();
    const TRect R{10, 10, 40, 20};
    ASSERT_TRUE(Grid->PrepareCanvas(R));
    EXPECT_FALSE(Second->PrepareCanvas(R));
    EXPECT_FALSE(Second->PaintingOffScreen());
    Grid->CanvasToScreen(R);
    EXPECT_TRUE(Second->PrepareCanvas(R));
    Second->CanvasToScreen(R);
}

// RestoreHandle changes the canvas only while off-screen, and then puts the memory handle back
// after other code has moved the canvas. BmpHandleNeeded gives the bitmap a handle without moving
// the grid's canvas, both during and after off-screen painting.
TEST_F(FocusOffScreen, RestoreHandleAndBmpHandleNeededPutTheCanvasBack) {
    TCanvas* Canvas = Grid->Canvas();
    const HDC WindowDc = Canvas->Handle();
    // Outside off-screen painting RestoreHandle leaves the canvas alone.
    Grid->RestoreHandle();
    EXPECT_EQ(Canvas->Handle(), WindowDc);

    const TRect R = Grid->CellRect(2, 3);
    ASSERT_TRUE(Grid->PrepareCanvas(R));
    const HDC MemoryDc = Canvas->Handle();
    EXPECT_NE(MemoryDc, WindowDc);
    TBitmap Bmp;
    Bmp.SetSize(8, 8);
    Canvas->SetHandle(Bmp.Canvas()->Handle());
    Grid->RestoreHandle();
    EXPECT_EQ(Canvas->Handle(), MemoryDc);

    TBitmap Fresh;
    Fresh.SetSize(8, 8);
    Grid->BmpHandleNeeded(&Fresh);
    EXPECT_TRUE(Fresh.Canvas()->HandleAllocated());
    EXPECT_EQ(Canvas->Handle(), MemoryDc);
    Grid->CanvasToScreen(R);
    EXPECT_EQ(Canvas->Handle(), WindowDc);
    Grid->BmpHandleNeeded(&Fresh);
    EXPECT_EQ(Canvas->Handle(), WindowDc);
}

// ---- the value writers go through the off-screen cell -------------------------------------

// A grid with its own cell-text painter, as a derived grid has, that notes
// whether the text goes onto the off-screen surface.
class TTextSpyGrid : public TgxGrid {
public:
    using TgxGrid::TgxGrid;
    // Only the text "Wx" is watched, so other cells painted during a write or repaint add nothing.
    // When Raise is set, the exception is thrown before the base painter runs.
    void DrawCellText(const AnsiString& Text, TgxDrawData& Data, bool Selected) override {
        if (Text == "Wx") {
            OffScreen.push_back(PaintingOffScreen());
            if (Raise) throw std::runtime_error("painter failed");
        }
        TgxGrid::DrawCellText(Text, Data, Selected);
    }
    // One entry per "Wx" drawn: whether that drawing went to the off-screen surface.
    std::vector<bool> OffScreen;
    bool Raise = false;
};

// A focused 4 by 4 browsing grid with inverted selection and (2, 2) current, painted by
// TTextSpyGrid.
class ValueWritersOffScreen : public ShownGridPixels {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 600, 400);
        Spy = new TTextSpyGrid(Form);
        Grid = Spy;
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 400, 300);
        Form->Show();
        Grid->SetGridColCount(4);
        Grid->SetGridRowCount(4);
        Grid->SetGridMode(gmBrowse);
        Grid->SetSelectionType(sltInvert);
        ShowActive(*Form);
        Grid->SetFocus();
        QApplication::processEvents();
        Grid->SetCol(2);
        Grid->SetRow(2);
        QApplication::processEvents();
    }
    TTextSpyGrid* Spy = nullptr;
};

// Each case selects a row, writes "Wx" into its column 2, and expects exactly one draw of it, made
// off-screen. It then checks the blank bottom-right corner and more than half the cell. With
// inverted selection a white ground shows black; with aqua sltColor selection it shows aqua.
TEST_F(ValueWritersOffScreen, ASelectedCellIsPutTogetherOffScreenAndShownSelected) {
    // Blank: the colour of the written cell's blank corner on the window;
    // inverted white without a selection colour, else the selection colour.
    struct Case {
        const char* Name;
        bool StoreData, Current, PText, Coloured;
        TColor Blank;
    };
    const Case Cases[] = {
        {"current, value", false, true, false, false, clBlack},
        {"current, text", false, true, true, false, clBlack},
        {"other, value", false, false, false, false, clBlack},
        {"other, text", false, false, true, false, clBlack},
        {"current, stored value", true, true, false, false, clBlack},
        {"current, stored text", true, true, true, false, clBlack},
        {"other, coloured selection", false, false, false, true, clAqua},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        Grid->SetStoreData(K.StoreData);
        Grid->SetSelectionType(K.Coloured ? sltColor : sltInvert);
        Grid->SetSelectionColor(K.Coloured ? clAqua : clNone);
        // Row 2 holds the current cell (2, 2); row 3 is another selected row.
        const int Row = K.Current ? 2 : 3;
        Grid->SelectRows(Row, Row, true);
        Grid->Invalidate();
        Grid->Update();
        // Cleared after the repaint, so only draws made by the write are counted.
        Spy->OffScreen.clear();
        const int DataCol = Grid->GetDataCol(2), DataRow = Grid->GetDataRow(Row);
        if (K.PText)
            Grid->SetCellPText(DataCol, DataRow, "Wx");
        else
            Grid->SetCellValue(DataCol, DataRow, Variant(AnsiString("Wx")));
        ASSERT_EQ(Spy->OffScreen.size(), 1u);
        EXPECT_TRUE(Spy->OffScreen.front());
        EXPECT_FALSE(Grid->PaintingOffScreen());
        Shot();
        const TRect C = Grid->CellRect(2, Row);
        EXPECT_EQ(At(C.Right - 3, C.Bottom - 3), K.Blank);
        EXPECT_GT(CountOf(C, K.Blank), (C.Right - C.Left) * (C.Bottom - C.Top) / 2);
        Grid->SelectRows(Row, Row, false);
        Grid->Invalidate();
        Grid->Update();
    }
}

// When the painter throws during an off-screen write, the exception leaves SetCellValue after one
// off-screen draw. The surface is free, so PrepareCanvas succeeds, and the frame is not left
// disabled.
TEST_F(ValueWritersOffScreen, APainterThatRaisesOffScreenLeavesTheSurfaceFree) {
    Grid->SetStoreData(false);
    Grid->SelectRows(3, 3, true);
    Grid->Update();
    Spy->Raise = true;
    EXPECT_THROW(
        Grid->SetCellValue(Grid->GetDataCol(2), Grid->GetDataRow(3), Variant(AnsiString("Wx"))),
        std::runtime_error);
    Spy->Raise = false;
    ASSERT_EQ(Spy->OffScreen.size(), 1u);
    EXPECT_TRUE(Spy->OffScreen.front());
    EXPECT_FALSE(Grid->PaintingOffScreen());
    const TRect R = Grid->CellRect(2, 3);
    EXPECT_TRUE(Grid->PrepareCanvas(R));
    Grid->CanvasToScreen(R);
    EXPECT_FALSE(Grid->GetFocusRectDisabled());
}

TEST_F(ValueWritersOffScreen, APaintThatRaisesLeavesTheFrameEnabled) {
    // The value is stored, so every later paint of (2, 2) draws "Wx" and reaches the raising
    // painter.
    Grid->SetStoreData(true);
    Grid->SetCellValue(Grid->GetDataCol(2), Grid->GetDataRow(2), Variant(AnsiString("Wx")));
    Spy->Raise = true;
    const std::function<void()> Steps[] = {
        [&] { Grid->ClearCurrentFocusRect(true); },
        [&] {
            Grid->Invalidate();
            Grid->UpdateGrid(true);
        },
    };
    // The update paints the window, whose failure goes to the error display.
    for (const auto& Step : Steps) {
        // Compared after the step, to show the painter really ran.
        const std::size_t Before = Spy->OffScreen.size();
        std::vector<AnsiString> Displayed;
        Application->OnException = [&](TObject*, const Exception& E) {
            Displayed.push_back(E.Message);
        };
        // The step must not throw: the painter's error has to arrive once, through
        // Application->OnException, and the frame must not be left disabled.
        EXPECT_NO_THROW(Step());
        Application->OnException = nullptr;
        EXPECT_EQ(Displayed, (std::vector<AnsiString>{"painter failed"}));
        EXPECT_GT(Spy->OffScreen.size(), Before);
        EXPECT_FALSE(Grid->GetFocusRectDisabled());
    }
    Spy->Raise = false;
}

} // namespace

// The current cell's focus frame and the repaint of one cell off-screen,
// read on the grid's backing image.
namespace {

// These helpers read the grid canvas's own pixels, as the window holds them now, without a new
// grab or repaint. So a picture stays unchanged until something really paints.
class FocusOffscreenGrid : public ShownGridPixels {
protected:
    // Shows the grid focused, current cell (2, 2), with an edit beside it
    // to take the focus away.
    void ShowWithEdit() {
        ShowFocused(6, 8);
        Edit = new TEdit(Form);
        Edit->SetParent(Form);
        Edit->SetBounds(420, 10, 100, 24);
        QApplication::processEvents();
        Grid->SetFocus();
        QApplication::processEvents();
    }
    // The backing image's pixel, as the window holds it now: no repaint.
    TColor Held(int X, int Y) { return ColorToRGB(Grid->Canvas()->Pixels(X, Y)); }
    TColor Centre(int Col, int Row) {
        const TRect R = Grid->CellRect(Col, Row);
        // The cell's middle pixel; a cell from 40 to 100 across gives 70.
        return Held((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    void Settle() {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // The bounding box of the pixels of colour C around the cell (one
    // pixel beyond it on each side); empty when none.
    TRect BoxOf(int Col, int Row, TColor C) {
        const TRect R = Grid->CellRect(Col, Row);
        // The box starts inverted, so with no match Left > Right, and the check that Left < Right
        // fails.
        TRect B{10000, 10000, -1, -1};
        for (int Y = R.Top - 1; Y <= R.Bottom; ++Y)
            for (int X = R.Left - 1; X <= R.Right; ++X)
                if (Held(X, Y) == C) {
                    B.Left = std::min(B.Left, X);
                    B.Top = std::min(B.Top, Y);
                    // Right and Bottom are one past the last match, so Width and Height count
                    // pixels.
                    B.Right = std::max(B.Right, X + 1);
                    B.Bottom = std::max(B.Bottom, Y + 1);
                }
        return B;
    }
    // True when every pixel of B's one-pixel outline, taken with exclusive Right and Bottom, is
    // colour C.
    bool RingIs(const TRect& B, TColor C) {
        for (int X = B.Left; X < B.Right; ++X)
            if (Held(X, B.Top) != C || Held(X, B.Bottom - 1) != C) return false;
        for (int Y = B.Top; Y < B.Bottom; ++Y)
            if (Held(B.Left, Y) != C || Held(B.Right - 1, Y) != C) return false;
        return true;
    }
    int CountIn(const TRect& B, TColor C) {
        int N = 0;
        for (int Y = B.Top; Y < B.Bottom; ++Y)
            for (int X = B.Left; X < B.Right; ++X)
                N += Held(X, Y) == C;
        return N;
    }
    TEdit* Edit = nullptr;
};

} // namespace

// The defaults are a dotted border and no colours. fbNone alone turns the look off, and setting
// either focus colour turns it back on. The focused grid's current (2, 2) is displayed exactly
// when the look is enabled.
TEST_F(FocusOffscreenGrid, FocusLookIsConfiguredByBorderOrEitherFocusColour) {
    ShowFocused(4, 4);
    EXPECT_EQ(Grid->FocusBorder(), fbDot);
    EXPECT_EQ(Grid->FocusColor(), clNone);
    EXPECT_EQ(Grid->FocusFontColor(), clNone);
    EXPECT_EQ(Grid->FocusBorderColor(), clNone);
    struct Case {
        TgxFocusBorder Border;
        TColor Color, FontColor;
        bool Enabled;
    };
    for (const Case& C : {Case{fbNone, clNone, clNone, false}, Case{fbNone, clYellow, clNone, true},
                          Case{fbNone, clNone, clBlue, true}, Case{fbDot, clNone, clNone, true},
                          Case{fbDash, clNone, clNone, true}, Case{fbSingle, clNone, clNone, true},
                          Case{fbDouble, clNone, clNone, true}}) {
        Grid->SetFocusBorder(C.Border);
        Grid->SetFocusColor(C.Color);
        Grid->SetFocusFontColor(C.FontColor);
        EXPECT_EQ(Grid->FocusEnabled(), C.Enabled) << static_cast<int>(C.Border);
        EXPECT_EQ(Grid->DisplayFocusRect(2, 2), C.Enabled) << static_cast<int>(C.Border);
    }
}

// In a normal grid the frame shows only on the focused current cell. It is lost in list-box mode
// and while rows are selected, and comes back after ResetSelection. Without the focus it shows
// only when the focus is left out of the question, or with AlwaysShowFocus.
TEST_F(FocusOffscreenGrid, FrameShowsOnlyOnTheFocusedCurrentCellInANormalGrid) {
    ShowWithEdit();
    ASSERT_TRUE(Grid->Focused());
    EXPECT_TRUE(Grid->FocusRectActive());
    EXPECT_TRUE(Grid->DisplayFocusRect(2, 2));
    EXPECT_FALSE(Grid->DisplayFocusRect(3, 2)) << "not the current cell";
    EXPECT_FALSE(Grid->DisplayFocusRect(2, 3)) << "not the current cell";
    EXPECT_FALSE(Grid->FocusRectVisible(0, 2)) << "row bar";
    EXPECT_FALSE(Grid->FocusRectVisible(2, 0)) << "heading";
    EXPECT_TRUE(Grid->CheckCellFocusRect(3, 3, true)) << "all but the current-cell test";

    Grid->SetFocusRectDisabled(true);
    Grid->SetFocusRectDisabled(true);
    Grid->SetFocusRectDisabled(false);
    EXPECT_FALSE(Grid->DisplayFocusRect(2, 2)) << "disable counter nests";
    Grid->SetFocusRectDisabled(false);
    EXPECT_TRUE(Grid->DisplayFocusRect(2, 2));

    Grid->SetGridMode(gmListBox);
    EXPECT_FALSE(Grid->FocusRectActive());
    EXPECT_FALSE(Grid->DisplayFocusRect(Grid->Col(), Grid->Row()));
    Grid->SetGridMode(gmBrowse);
    Grid->SetCol(2);
    Grid->SetRow(2);
    EXPECT_TRUE(Grid->DisplayFocusRect(2, 2));

    Grid->SelectRows(4, 5, true);
    // The row selection has changed the grid's status, which is what turns the frame off.
    ASSERT_NE(Grid->GridStatus(), grNormal);
    EXPECT_FALSE(Grid->FocusRectActive());
    EXPECT_FALSE(Grid->DisplayFocusRect(Grid->Col(), Grid->Row()));
    Grid->ResetSelection();
    EXPECT_TRUE(Grid->FocusRectActive());

    Edit->SetFocus();
    Settle();
    ASSERT_FALSE(Grid->Focused());
    EXPECT_FALSE(Grid->DisplayFocusRect(2, 2)) << "unfocused";
    EXPECT_TRUE(Grid->DisplayFocusRect(2, 2, false)) << "focus not asked";
    Grid->SetAlwaysShowFocus(true);
    EXPECT_TRUE(Grid->DisplayFocusRect(2, 2)) << "AlwaysShowFocus";
}

// In edit mode with the editor always shown, the editable current cell hides its frame behind the
// editor. Column 3 is read-only, gets no editor, and keeps the frame.
TEST_F(FocusOffscreenGrid, InPlaceControlCoversTheFrameOnlyOnAnEditableCell) {
    ShowFocused(4, 4);
    Grid->SetGridMode(gmEdit);
    Grid->SetCol(2);
    Grid->SetRow(2);
    Settle();
    // An editable text cell: the frame gives way to the editor once it shows.
    Grid->SetAlwaysShowFocus(true);
    Grid->SetAlwaysShowEditor(true);
    Settle();
    EXPECT_FALSE(Grid->FocusRectVisible(2, 2));
    EXPECT_FALSE(Grid->DisplayFocusRect(2, 2));
    // A read-only column does not edit in place: the frame shows.
    Grid->GetCol(3)->SetReadOnly(true);
    Grid->SetCol(3);
    Settle();
    EXPECT_TRUE(Grid->FocusRectVisible(3, 2));
    EXPECT_TRUE(Grid->DisplayFocusRect(3, 2));
}

// The bounding box of the red pixels must nearly fill the cell, at least its width and height less
// 2. Each of the frame's rings is checked by peeling one pixel per ring. For example, fbDouble
// checks B and B shrunk by 1, and then expects no red inside B shrunk by 2.
TEST_F(FocusOffscreenGrid, SolidFramesAreOneAndTwoNestedOnePixelRings) {
    ShowWithEdit();
    Grid->SetFocusBorderColor(clRed);
    struct Case {
        TgxFocusBorder Border;
        int Rings;
    };
    for (const Case& C : {Case{fbSingle, 1}, Case{fbDouble, 2}}) {
        Grid->SetFocusBorder(C.Border);
        Settle();
        const TRect Cell = Grid->CellRect(2, 2);
        const TRect B = BoxOf(2, 2, clRed);
        ASSERT_LT(B.Left, B.Right) << "no frame for " << C.Rings;
        EXPECT_GE(B.Width(), Cell.Width() - 2);
        EXPECT_GE(B.Height(), Cell.Height() - 2);
        TRect Ring = B;
        for (int I = 0; I < C.Rings; ++I) {
            EXPECT_TRUE(RingIs(Ring, clRed)) << C.Rings << " ring " << I;
            Ring = TRect{Ring.Left + 1, Ring.Top + 1, Ring.Right - 1, Ring.Bottom - 1};
        }
        EXPECT_EQ(CountIn(Ring, clRed), 0) << C.Rings << ": nothing red inside the rings";
        // Nothing red on a cell that is not current.
        EXPECT_EQ(CountIn(Grid->CellRect(3, 3), clRed), 0);
    }
    // No frame once the grid loses the focus, and back with it.
    Edit->SetFocus();
    Settle();
    EXPECT_EQ(CountIn(Grid->CellRect(2, 2), clRed), 0);
    Grid->SetFocus();
    Settle();
    EXPECT_TRUE(RingIs(BoxOf(2, 2, clRed), clRed));
}

// With fbNone, the top row's colours and the centre are noted as the plain cell. The dotted and
// dashed frames must change more than a fifth of that row but not all of it, and leave the centre
// alone. They must also put nothing on the top row of cell (3, 3).
TEST_F(FocusOffscreenGrid, DashedAndDottedFramesMarkTheEdgesNotTheInside) {
    ShowWithEdit();
    const TRect Cell = Grid->CellRect(2, 2);
    Grid->SetFocusBorder(fbNone);
    Settle();
    const TColor Ground = Centre(2, 2);
    std::vector<TColor> Plain;
    for (int X = Cell.Left; X < Cell.Right; ++X)
        Plain.push_back(Held(X, Cell.Top));
    struct Case {
        TgxFocusBorder Border;
        const char* Name;
    };
    for (const Case& C : {Case{fbDot, "dot"}, Case{fbDash, "dash"}}) {
        Grid->SetFocusBorderColor(clRed);
        Grid->SetFocusBorder(C.Border);
        Settle();
        // Along the top edge some pixels are marked and some are not.
        int Marked = 0;
        const int W = Cell.Width();
        for (int X = Cell.Left; X < Cell.Right; ++X)
            Marked += Held(X, Cell.Top) != Plain[static_cast<size_t>(X - Cell.Left)];
        EXPECT_GT(Marked, W / 5) << C.Name;
        EXPECT_LT(Marked, W) << C.Name << ": broken line";
        EXPECT_EQ(Centre(2, 2), Ground) << C.Name << ": inside untouched";
        if (C.Border == fbDash)
            EXPECT_GT(CountIn(Cell, clRed), W / 5) << "dashes in FocusBorderColor";
        // The other cells have no frame.
        int Other = 0;
        const TRect O = Grid->CellRect(3, 3);
        for (int X = O.Left; X < O.Right; ++X)
            Other += Held(X, O.Top) != Held(O.Left + 3, O.Top + 3);
        EXPECT_EQ(Other, 0) << C.Name;
    }
    // fbNone with no focus colours leaves the current cell as any other.
    Grid->SetFocusBorder(fbNone);
    Settle();
    for (int X = Cell.Left; X < Cell.Right; ++X)
        EXPECT_EQ(Held(X, Cell.Top), Plain[static_cast<size_t>(X - Cell.Left)]);
}

// The centre of (3, 3) gives the colour of a cell that is not current. The current cell is yellow
// only while the grid has the focus, unless AlwaysShowFocus is set.
TEST_F(FocusOffscreenGrid, FocusColourFollowsRealFocusChanges) {
    ShowWithEdit();
    Grid->SetFocusColor(clYellow);
    Grid->SetFocusFontColor(clBlue);
    Settle();
    const TColor Other = Centre(3, 3);
    EXPECT_EQ(Centre(2, 2), clYellow);
    Edit->SetFocus();
    Settle();
    EXPECT_EQ(Centre(2, 2), Other) << "the focus colour goes with the focus";
    Grid->SetFocus();
    Settle();
    EXPECT_EQ(Centre(2, 2), clYellow);
    Grid->SetAlwaysShowFocus(true);
    Edit->SetFocus();
    Settle();
    EXPECT_EQ(Centre(2, 2), clYellow) << "AlwaysShowFocus keeps it";
}

// With true, the frame is removed and restored on the canvas at once. With false, it comes back
// only when the pending paint runs during Settle.
TEST_F(FocusOffscreenGrid, ClearAndDrawCurrentFocusRectRemoveAndRestoreTheFrame) {
    ShowWithEdit();
    Grid->SetFocusBorderColor(clRed);
    Grid->SetFocusBorder(fbSingle);
    Settle();
    ASSERT_GT(CountIn(Grid->CellRect(2, 2), clRed), 0);
    Grid->ClearCurrentFocusRect(true);
    EXPECT_EQ(CountIn(Grid->CellRect(2, 2), clRed), 0) << "removed at once";
    EXPECT_TRUE(Grid->DisplayFocusRect(2, 2)) << "the disable is not left behind";
    Grid->DrawCurrentFocusRect(true);
    EXPECT_GT(CountIn(Grid->CellRect(2, 2), clRed), 0) << "restored at once";

    // Without updating at once the frame comes back with the next paint.
    Grid->ClearCurrentFocusRect(true);
    ASSERT_EQ(CountIn(Grid->CellRect(2, 2), clRed), 0);
    Grid->DrawCurrentFocusRect(false);
    Settle();
    EXPECT_GT(CountIn(Grid->CellRect(2, 2), clRed), 0) << "restored by the next paint";
}

// The invalidated frame's area is painted without the frame. DisplayFocusRect still holds
// afterwards, so leaving the frame out applies only to that update.
TEST_F(FocusOffscreenGrid, UpdateGridLeavesTheFrameOutOnlyWhenAsked) {
    ShowWithEdit();
    Grid->SetFocusBorderColor(clRed);
    Grid->SetFocusBorder(fbSingle);
    Settle();
    Grid->InvalidateFocusRect(2, 2, true);
    Grid->UpdateGrid(true);
    EXPECT_EQ(CountIn(Grid->CellRect(2, 2), clRed), 0) << "painted without the frame";
    EXPECT_TRUE(Grid->DisplayFocusRect(2, 2));
    Grid->InvalidateFocusRect(2, 2, true);
    Grid->UpdateGrid(false);
    EXPECT_GT(CountIn(Grid->CellRect(2, 2), clRed), 0);
}

// Lime is painted over the frame's box and one pixel around it. Invalidating the frame without the
// whole box still repaints every pixel of the single frame and all of the box. Under fast
// assignment, the invalidation does nothing and the lime stays.
TEST_F(FocusOffscreenGrid, InvalidateFocusRectRepaintsTheWholeSolidFrame) {
    ShowWithEdit();
    Grid->SetFocusBorderColor(clRed);
    Grid->SetFocusBorder(fbSingle);
    Settle();
    const TRect B = BoxOf(2, 2, clRed);
    ASSERT_TRUE(RingIs(B, clRed));
    // Paint over the frame's box and one pixel round it behind the grid's back.
    Grid->Canvas()->Brush()->SetColor(clLime);
    Grid->Canvas()->FillRect(TRect{B.Left - 1, B.Top - 1, B.Right + 1, B.Bottom + 1});
    Grid->InvalidateFocusRect(2, 2, false);
    Grid->Update();
    EXPECT_TRUE(RingIs(B, clRed)) << "the frame is repainted where it reaches";
    EXPECT_EQ(CountIn(TRect{B.Left, B.Top, B.Right, B.Bottom}, clLime), 0);

    // During fast assignment nothing is invalidated.
    Grid->SetFastAssign(true);
    Settle();
    Grid->Canvas()->Brush()->SetColor(clLime);
    Grid->Canvas()->FillRect(TRect{B.Left - 1, B.Top - 1, B.Right + 1, B.Bottom + 1});
    Grid->InvalidateFocusRect(2, 2, true);
    Grid->Update();
    EXPECT_GT(CountIn(B, clLime), 0);
    Grid->SetFastAssign(false);
}

// The cell is painted lime off-screen. BmpHandleNeeded and a swap of the canvas handle by outside
// code leave the memory handle in place once RestoreHandle runs. CanvasToScreen shows the lime on
// the window at once and frees the surface.
TEST_F(FocusOffscreenGrid, OffScreenCellReachesTheWindowOnlyOnCanvasToScreen) {
    ShowWithEdit();
    Settle();
    const TRect R = Grid->CellRect(3, 3);
    const TColor Before = Centre(3, 3);
    ASSERT_NE(Before, clLime);
    HDC WindowDc = Grid->Canvas()->Handle();
    ASSERT_TRUE(Grid->PrepareCanvas(R));
    EXPECT_TRUE(Grid->PaintingOffScreen());
    HDC MemoryDc = Grid->Canvas()->Handle();
    EXPECT_NE(MemoryDc, WindowDc);
    EXPECT_FALSE(Grid->PrepareCanvas(R)) << "already off-screen";
    EXPECT_EQ(Grid->Canvas()->Handle(), MemoryDc);
    Grid->Canvas()->Brush()->SetColor(clLime);
    Grid->Canvas()->FillRect(R);

    // Application code may take the canvas elsewhere: it is put back.
    TBitmap Bmp;
    Bmp.SetSize(8, 8);
    Grid->BmpHandleNeeded(&Bmp);
    EXPECT_TRUE(Bmp.Canvas()->HandleAllocated());
    EXPECT_EQ(Grid->Canvas()->Handle(), MemoryDc);
    Grid->Canvas()->SetHandle(Bmp.Canvas()->Handle());
    Grid->RestoreHandle();
    EXPECT_EQ(Grid->Canvas()->Handle(), MemoryDc);

    Grid->CanvasToScreen(R);
    EXPECT_FALSE(Grid->PaintingOffScreen());
    EXPECT_EQ(Centre(3, 3), clLime) << "shown at once";
    // The surface is free again.
    ASSERT_TRUE(Grid->PrepareCanvas(R));
    Grid->CanvasToScreen(R);
}

// Another grid holds the shared surface, so this grid is refused and not left marked as
// off-screen. Once the other grid copies to the screen, the surface is free.
TEST_F(FocusOffscreenGrid, SurfaceHeldByAnotherGridIsRefused) {
    ShowWithEdit();
    auto* Other = new TgxGrid(Form);
    Other->SetParent(Form);
    Other->SetBounds(0, 310, 200, 80);
    Settle();
    const TRect R = Grid->CellRect(2, 2);
    ASSERT_TRUE(Other->PrepareCanvas(Other->CellRect(1, 1)));
    EXPECT_FALSE(Grid->PrepareCanvas(R));
    EXPECT_FALSE(Grid->PaintingOffScreen());
    Other->CanvasToScreen(Other->CellRect(1, 1));
    EXPECT_TRUE(Grid->PrepareCanvas(R));
    Grid->CanvasToScreen(R);
}

// R reaches 20 pixels inside the client's bottom-right corner and 40 beyond it. The part inside
// the client is copied, so the pixel 5 pixels in from the corner shows lime.
TEST_F(FocusOffscreenGrid, CanvasToScreenHoldsTheCopyToTheClientArea) {
    ShowWithEdit();
    Settle();
    const TRect Client = Grid->ClientRect();
    const TRect R{Client.Right - 20, Client.Bottom - 20, Client.Right + 40, Client.Bottom + 40};
    ASSERT_TRUE(Grid->PrepareCanvas(R));
    Grid->Canvas()->Brush()->SetColor(clLime);
    Grid->Canvas()->FillRect(R);
    Grid->CanvasToScreen(R);
    EXPECT_EQ(Held(Client.Right - 5, Client.Bottom - 5), clLime);
    EXPECT_FALSE(Grid->PaintingOffScreen());
}

// The selected current cell and the one pixel around it are read straight from the canvas. Each
// write must change them at once, match a full repaint, and leave the grid off-screen. The second
// pass writes while another grid holds the shared surface, with a different text, so the two
// passes differ.
TEST_F(FocusOffscreenGrid, WrittenSelectedCurrentCellShowsAtOnceWhetherOrNotTheSurfaceIsFree) {
    ShowWithEdit();
    auto* Other = new TgxGrid(Form);
    Other->SetParent(Form);
    Other->SetBounds(0, 310, 200, 80);
    Grid->SelectRows(2, 2, true);
    Settle();
    const TRect R = Grid->CellRect(2, 2);
    const TRect Around{R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1};
    auto Cell = [&] {
        std::vector<TColor> Out;
        for (int Y = Around.Top; Y < Around.Bottom; ++Y)
            for (int X = Around.Left; X < Around.Right; ++X)
                Out.push_back(Held(X, Y));
        return Out;
    };
    const std::vector<TColor> Empty = Cell();
    for (const bool SurfaceHeld : {false, true}) {
        // The other grid takes the surface before the write and gives it back after.
        if (SurfaceHeld) ASSERT_TRUE(Other->PrepareCanvas(Other->CellRect(1, 1)));
        Grid->SetCellValue(2, 2, Variant(AnsiString(SurfaceHeld ? "MMMMMM" : "WWWWWW")));
        EXPECT_FALSE(Grid->PaintingOffScreen());
        if (SurfaceHeld) Other->CanvasToScreen(Other->CellRect(1, 1));
        // On the window's image at once, and just as a paint draws it.
        const std::vector<TColor> Written = Cell();
        EXPECT_NE(Written, Empty) << SurfaceHeld;
        Grid->Invalidate();
        Settle();
        EXPECT_EQ(Written, Cell()) << SurfaceHeld;
    }
}

// With 40 rows, row 39 is out of view. Each look is drawn onto a white bitmap whose font colour is
// green. The font colour must survive, and the top edge, scanned one pixel past each side, must
// show the look's colours: none for fbNone, and yellow and blue for the dotted frame with both
// focus colours set.
TEST_F(FocusOffscreenGrid, DrawFocusRectOntoAnotherCanvasTakesTheLookAndKeepsTheFontColour) {
    ShowFocused(6, 40);
    Grid->SetFocusBorderColor(clRed);
    const TRect Cell = Grid->CellRect(2, 2);
    struct Case {
        TgxFocusBorder Border;
        TColor Color, FontColor;
        std::vector<TColor> OnEdge; // colours the top edge must show
        bool Marks;
    };
    for (const Case& C :
         {Case{fbNone, clYellow, clBlue, {}, false}, Case{fbSingle, clNone, clNone, {clRed}, true},
          Case{fbDouble, clNone, clNone, {clRed}, true},
          Case{fbDash, clNone, clNone, {clRed}, true},
          Case{fbDot, clYellow, clBlue, {clYellow, clBlue}, true}}) {
        Grid->SetFocusBorder(C.Border);
        Grid->SetFocusColor(C.Color);
        Grid->SetFocusFontColor(C.FontColor);
        TBitmap Bmp;
        Bmp.SetSize(Grid->ClientWidth(), Grid->ClientHeight());
        Bmp.Canvas()->Brush()->SetColor(clWhite);
        Bmp.Canvas()->FillRect(TRect{0, 0, Bmp.Width(), Bmp.Height()});
        Bmp.Canvas()->Font()->SetColor(clGreen);
        Grid->DrawFocusRect(Bmp.Canvas(), 2, 2);
        EXPECT_EQ(Bmp.Canvas()->Font()->Color(), clGreen) << static_cast<int>(C.Border);
        int Marked = 0;
        std::vector<TColor> Seen;
        for (int X = Cell.Left - 1; X <= Cell.Right; ++X) {
            const TColor P = ColorToRGB(Bmp.Canvas()->Pixels(X, Cell.Top));
            Marked += P != clWhite;
            Seen.push_back(P);
        }
        EXPECT_EQ(Marked > 0, C.Marks) << static_cast<int>(C.Border);
        for (const TColor Want : C.OnEdge)
            EXPECT_NE(std::find(Seen.begin(), Seen.end(), Want), Seen.end())
                << static_cast<int>(C.Border) << " lacks " << Want;
        // A cell scrolled out of view has no box: nothing is drawn.
        TBitmap Out;
        Out.SetSize(Grid->ClientWidth(), Grid->ClientHeight());
        Out.Canvas()->Brush()->SetColor(clWhite);
        Out.Canvas()->FillRect(TRect{0, 0, Out.Width(), Out.Height()});
        // The out-of-view cell has no box. Sampling every second pixel in each direction must find
        // nothing but white.
        Grid->DrawFocusRect(Out.Canvas(), 2, 39);
        int Any = 0;
        for (int Y = 0; Y < Out.Height(); Y += 2)
            for (int X = 0; X < Out.Width(); X += 2)
                Any += ColorToRGB(Out.Canvas()->Pixels(X, Y)) != clWhite;
        EXPECT_EQ(Any, 0) << static_cast<int>(C.Border);
    }
}
