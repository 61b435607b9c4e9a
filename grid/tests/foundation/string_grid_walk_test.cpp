// A shown string grid driven by a seeded sequence of public operations:
// count, fixed-count, size and order changes, deletions, moves of the
// current cell and the top-left, typing into the in-place editor, keys,
// scroll-bar commands, and mouse drags that size, move and select, with
// structure changes coming while the editor is open and while the button
// is held. After every step the current cell, the anchor, the top-left and
// the editor must lie on the grid, no event may name a cell outside it,
// the scroll bars must follow the counts and the window must show what a
// full repaint draws.
#include "BaseGridFixture.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace gridtest {
namespace {

// Fixture for the walk; Random, Doing, Fault and Held are shared by Step, Check, Walk and the test
// body, and SetUp does not reset Fault or Held, so the test body clears them before each new seed.
class StringGridWalk : public GridOnForm<TProbeStringGrid> {
protected:
    // Installs handlers that store, in Fault, a message for any event naming a cell outside the
    // counts read when the event fires. A later message overwrites an earlier one, and Walk reads
    // Fault after every step.
    void SetUp() override {
        GridOnForm<TProbeStringGrid>::SetUp();
        auto Watch = [this](const char* What, int ACol, int ARow) {
            if (ACol < 0 || ARow < 0 || ACol >= Grid->ColCount() || ARow >= Grid->RowCount())
                Fault = std::string(What) + " names cell " + std::to_string(ACol) + "," +
                        std::to_string(ARow);
        };
        Grid->OnDrawCell = [Watch](TObject*, int C, int R, TRect, TGridDrawState) { Watch("draw", C, R); };
        Grid->OnSetEditText = [Watch](TObject*, int C, int R, const AnsiString&) { Watch("set edit text", C, R); };
        Grid->OnGetEditText = [Watch](TObject*, int C, int R, AnsiString&) { Watch("get edit text", C, R); };
        Grid->OnSelectCell = [Watch](TObject*, int C, int R, bool&) { Watch("select", C, R); };
        // Puts text in one cell, so the grid has content to draw and to open in the editor from
        // the first step.
        Grid->SetCells(1, 1, "start");
    }

    // Both ends are included, and every draw comes from Random, so a seed fixes the whole sequence
    // of steps and their arguments.
    int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); }

    // One step; its description goes to the history.
    std::string Step() {
        TProbeStringGrid& G = *Grid;
        // Doing is cleared and written before the operation runs, so if the operation raises, Walk
        // can still take the step's description from Doing.
        Doing.str("");
        std::ostringstream& Out = Doing;
        // The counts are read before the change, so the ranges below are bounds that were valid
        // when the step began.
        const int Cols = G.ColCount(), Rows = G.RowCount();
        // Twenty-two outcomes: cases 0 to 20, with 21 falling to the scroll-bar default.
        switch (Pick(0, 21)) {
        case 0: {
            const int N = Pick(1, 12);
            Out << "ColCount " << N;
            G.SetColCount(N);
            break;
        }
        case 1: {
            const int N = Pick(1, 40);
            Out << "RowCount " << N;
            G.SetRowCount(N);
            break;
        }
        case 2: {
            // Drawn below the column count, so a fixed band never covers the whole grid, which is
            // the first rule Check tests.
            const int N = Pick(0, Cols - 1);
            Out << "FixedCols " << N;
            G.SetFixedCols(N);
            break;
        }
        case 3: {
            const int N = Pick(0, Rows - 1);
            Out << "FixedRows " << N;
            G.SetFixedRows(N);
            break;
        }
        case 4: {
            // One time in four the width is zero, a hidden column; otherwise it is 2 to 150
            // pixels.
            const int I = Pick(0, Cols - 1), W = Pick(0, 3) == 0 ? 0 : Pick(2, 150);
            Out << "ColWidths " << I << " " << W;
            G.SetColWidths(I, W);
            break;
        }
        case 5: {
            const int I = Pick(0, Rows - 1), H = Pick(0, 3) == 0 ? 0 : Pick(2, 60);
            Out << "RowHeights " << I << " " << H;
            G.SetRowHeights(I, H);
            break;
        }
        case 6: {
            const int A = Pick(0, Cols - 1), B = Pick(0, Cols - 1);
            Out << "MoveColumn " << A << " " << B;
            G.MoveColumn(A, B);
            break;
        }
        case 7: {
            const int A = Pick(0, Rows - 1), B = Pick(0, Rows - 1);
            Out << "MoveRow " << A << " " << B;
            G.MoveRow(A, B);
            break;
        }
        case 8: {
            const int A = Pick(0, Cols - 1);
            Out << "DeleteColumn " << A;
            G.DeleteColumn(A);
            break;
        }
        case 9: {
            const int A = Pick(0, Rows - 1);
            Out << "DeleteRow " << A;
            G.DeleteRow(A);
            break;
        }
        case 10: {
            // Only scrolling cells are chosen, because the range starts at the fixed count.
            const int C = Pick(G.FixedCols(), Cols - 1), R = Pick(G.FixedRows(), Rows - 1);
            Out << "Col, Row " << C << " " << R;
            G.SetCol(C);
            G.SetRow(R);
            break;
        }
        case 11: {
            // Each range runs one past the last index and includes fixed cells, so the grid has to
            // clamp or refuse these values; Check then requires the top-left to lie in the
            // scrolling part.
            const int C = Pick(0, Cols), R = Pick(0, Rows);
            Out << "LeftCol, TopRow " << C << " " << R;
            G.SetLeftCol(C);
            G.SetTopRow(R);
            break;
        }
        case 12: {
            const int C = Pick(0, Cols - 1), R = Pick(0, Rows - 1);
            Out << "Cells " << C << " " << R;
            G.SetCells(C, R, "c" + std::to_string(C) + "r" + std::to_string(R));
            break;
        }
        case 13: {
            static const TGridOption Options[] = {goEditing, goAlwaysShowEditor, goRowSelect,
                                                   goColSizing, goRowSizing, goColMoving,
                                                   goRowMoving, goRangeSelect, goTabs};
            // The chosen option flips, so drawing it a second time turns it back off.
            const TGridOption O = Options[Pick(0, 8)];
            TGridOptions Set = G.Options();
            if (Set.Contains(O))
                Set.Exclude(O);
            else
                Set.Include(O);
            Out << "toggle option " << static_cast<int>(O);
            G.SetOptions(Set);
            break;
        }
        case 14: {
            Out << "EditorMode and type";
            G.SetEditorMode(true);
            // SetEditorMode may leave no editor shown, for example without goEditing, so the
            // character is typed only into an editor that is visible.
            if (TInplaceEdit* E = G.InplaceEditor(); E && E->Visible()) {
                // Sends 'k' through the editor's message path as typed input, which changes the
                // cell through the edit-text events.
                E->Perform(WM_CHAR, 'k', 0);
            }
            break;
        }
        case 15: {
            static const Word Keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_NEXT, VK_PRIOR,
                                        VK_HOME, VK_END, VK_TAB, VK_RETURN, VK_F2, VK_ESCAPE};
            const Word K = Keys[Pick(0, 11)];
            const bool Ctrl = Pick(0, 3) == 0;
            Out << "key " << K << (Ctrl ? " ctrl" : "");
            // With a visible editor, half of the keys go straight to the editor's KeyDown and the
            // rest go to the grid. KeyDown takes the key by reference, so it gets a copy.
            if (TInplaceEdit* E = G.InplaceEditor(); E && E->Visible() && Pick(0, 1)) {
                Word Copy = K;
                E->KeyDown(Copy, Ctrl ? TShiftState{ssCtrl} : TShiftState{});
            } else {
                Key(K, Ctrl ? TShiftState{ssCtrl} : TShiftState{});
            }
            break;
        }
        case 16: {
            // One time in three the default size is zero.
            const int D = Pick(0, 2) == 0 ? 0 : Pick(5, 80);
            const bool ForCols = Pick(0, 1);
            Out << (ForCols ? "DefaultColWidth " : "DefaultRowHeight ") << D;
            if (ForCols)
                G.SetDefaultColWidth(D);
            else
                G.SetDefaultRowHeight(D);
            break;
        }
        case 17: {
            const int W = Pick(0, 3);
            Out << "GridLineWidth " << W;
            G.SetGridLineWidth(W);
            break;
        }
        case 18: {
            const int X = Pick(0, G.ClientWidth()), Y = Pick(0, G.ClientHeight());
            Out << "press " << X << " " << Y;
            // Held is set before the press, so later moves carry MK_LBUTTON and become drags. Any
            // other step, including a count change, can come between the press and the release.
            Held = true;
            MouseDown(X, Y);
            break;
        }
        case 19: {
            // Moves may land up to 20 pixels outside the client area, to drag beyond the edges.
            const int X = Pick(-20, G.ClientWidth() + 20), Y = Pick(-20, G.ClientHeight() + 20);
            Out << "move " << X << " " << Y;
            MouseMove(X, Y, Held ? MK_LBUTTON : 0);
            break;
        }
        case 20: {
            const int X = Pick(0, G.ClientWidth()), Y = Pick(0, G.ClientHeight());
            Out << "release " << X << " " << Y;
            Held = false;
            MouseUp(X, Y);
            break;
        }
        default: {
            const bool Vert = Pick(0, 1);
            const int Code = Pick(0, 7), Pos = Pick(0, 127);
            Out << (Vert ? "vscroll " : "hscroll ") << Code << " " << Pos;
            // The low word carries the scroll code and the high word the position; Code 5 with Pos
            // 40 gives 5 | (40 << 16) = 2621445.
            G.Perform(Vert ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(Code | (Pos << 16)), 0);
            break;
        }
        }
        return Out.str();
    }

    // Returns an empty string when every rule holds, otherwise a description of the first one
    // broken. The editor geometry, scroll-range and repaint checks rely on the position checks
    // that come before them.
    std::string Check() {
        TProbeStringGrid& G = *Grid;
        std::ostringstream Out;
        const int Cols = G.ColCount(), Rows = G.RowCount();
        auto Inside = [&](int C, int R) { return C >= 0 && R >= 0 && C < Cols && R < Rows; };
        if (G.FixedCols() >= Cols || G.FixedRows() >= Rows) return "fixed band covers the grid";
        if (!Inside(G.Col(), G.Row()))
            return (Out << "current cell " << G.Col() << "," << G.Row(), Out.str());
        if (!Inside(G.Anchor().X, G.Anchor().Y))
            return (Out << "anchor " << G.Anchor().X << "," << G.Anchor().Y, Out.str());
        if (G.LeftCol() < G.FixedCols() || G.LeftCol() >= Cols || G.TopRow() < G.FixedRows() ||
            G.TopRow() >= Rows)
            return (Out << "top-left " << G.LeftCol() << "," << G.TopRow(), Out.str());
        TInplaceEdit* E = G.InplaceEditor();
        const bool EditorShown = E && E->Visible();
        if (EditorShown) {
            const int C = G.EditorCol(), R = G.EditorRow();
            if (!Inside(C, R))
                return (Out << "editor on " << C << "," << R << ", current " << G.Col() << ","
                            << G.Row(),
                        Out.str());
            // The editor must cover exactly its cell's rectangle. A cell of zero width, such as a
            // hidden column, is not compared.
            const TRect Cell = G.CellRect(C, R);
            const TRect At = Rect(E->Left(), E->Top(), E->Left() + E->Width(), E->Top() + E->Height());
            if (Cell.Right > Cell.Left && !(At == Cell))
                return (Out << "editor of " << C << "," << R << " at " << At.Left << "," << At.Top
                            << " " << At.Width() << "x" << At.Height() << ", cell at " << Cell.Left
                            << "," << Cell.Top << " " << Cell.Width() << "x" << Cell.Height(),
                        Out.str());
        }
        // During a drag (sizing, moving or selecting) only the position rules are checked; the
        // scroll ranges and the repaint comparison are skipped.
        if (G.GridState() != gsNormal) return {};
        // Scroll bars.
        TGridDrawInfo Info;
        G.CalcDrawInfo(Info);
        // The farthest top-left the last cell allows. A scroll bar is wanted only when that lies
        // past the fixed band; with FixedRows 1 and Max.Y 1, every row fits and the wanted
        // vertical range is 0.
        const TGridCoord Max = G.CalcMaxTopLeft(TGridCoord{Cols - 1, Rows - 1}, Info);
        int Min = 0, VMax = 0;
        GetScrollRange(&G, SB_VERT, Min, VMax);
        const int WantV = G.FixedRows() < Max.Y ? TCustomGrid_ts::ScrollRangeMax : 0;
        // A wanted range of 0 is also met by a hidden bar.
        if (VMax != WantV && !(WantV == 0 && !ScrollBarVisible(&G, SB_VERT)))
            return (Out << "vertical range " << VMax << ", wanted " << WantV, Out.str());
        // The horizontal range is checked only when the grid has more than one column.
        if (Cols > 1) {
            int HMax = 0;
            GetScrollRange(&G, SB_HORZ, Min, HMax);
            const int WantH = G.FixedCols() < Max.X ? TCustomGrid_ts::ScrollRangeMax : 0;
            if (HMax != WantH && !(WantH == 0 && !ScrollBarVisible(&G, SB_HORZ)))
                return (Out << "horizontal range " << HMax << ", wanted " << WantH, Out.str());
        }
        // Last check: the window must match what a full repaint draws.
        return DiffersFromRepaint();
    }

    // Walks Steps steps from Seed; the first fault with the steps that led to it.
    std::string Walk(unsigned Seed, int Steps) {
        Random.seed(Seed);
        std::vector<std::string> History;
        for (int I = 0; I < Steps; ++I) {
            std::string Found;
            try {
                History.push_back(Step());
                // Lets pending painting run, so its OnDrawCell events are watched before Check and
                // the repaint comparison.
                Grid->Update();
            } catch (const Exception& Ex) {
                // Step returned nothing, so the history takes its description from Doing.
                History.push_back(Doing.str());
                Found = std::string("raised ") + Ex.Message.c_str();
            }
            // Reported in this order: an exception, then a watched event, then the first rule
            // Check finds broken.
            if (Found.empty()) Found = !Fault.empty() ? Fault : Check();
            if (!Found.empty()) {
                std::string All = "seed " + std::to_string(Seed) + ": " + Found + " after\n";
                // Only the last 12 steps are reported; with 40 entries K starts at 28.
                for (std::size_t K = History.size() > 12 ? History.size() - 12 : 0; K < History.size(); ++K)
                    All += "  " + History[K] + "\n";
                return All;
            }
        }
        return {};
    }

    // Seeded by Walk; Pick draws from it.
    std::mt19937 Random;
    // The current step's description, kept outside Step so that it survives an exception.
    std::ostringstream Doing;
    std::string Fault;
    // True between a press and a release, so moves are sent as drags.
    bool Held = false;
};

// Seeds 1 to 5, the seeds that once left an editor open on no cell and
// those whose window once differed from a full repaint, by default;
// STRING_GRID_WALK_SEEDS and STRING_GRID_WALK_FIRST walk a range of others
// instead.
TEST_F(StringGridWalk, SeededWalksKeepTheGridWholeAndItsWindowAsAFullRepaintDrawsIt) {
    // The default seeds; the environment variables below replace them.
    std::vector<unsigned> Walked = {1, 2, 3, 4, 5, 7, 15, 16, 28, 72, 79, 147, 167, 419, 804};
    const char* Env = std::getenv("STRING_GRID_WALK_SEEDS");
    const char* First = std::getenv("STRING_GRID_WALK_FIRST");
    if (Env || First) {
        // SEEDS defaults to 5 and FIRST to 1; SEEDS=3 with FIRST=10 walks seeds 10, 11 and 12.
        const int Seeds = Env ? std::atoi(Env) : 5;
        const unsigned From = First ? static_cast<unsigned>(std::atoi(First)) : 1;
        Walked.clear();
        for (unsigned Seed = From; Seed < From + static_cast<unsigned>(Seeds); ++Seed)
            Walked.push_back(Seed);
    }
    for (const unsigned Seed : Walked) {
        // The fixture is rebuilt for each seed, so every walk starts from a new grid. Fault and
        // Held are cleared between TearDown and SetUp because SetUp does not reset them.
        TearDown();
        Fault.clear();
        Held = false;
        SetUp();
        std::string Found;
        try {
            Found = Walk(Seed, 300);
        } catch (const Exception& Ex) {
            Found = "seed " + std::to_string(Seed) + " raised " + Ex.Message.c_str();
        }
        // Compared with an empty string, so a failure prints the seed, the broken rule and the
        // recent steps.
        EXPECT_EQ(Found, "");
    }
}

} // namespace
} // namespace gridtest
