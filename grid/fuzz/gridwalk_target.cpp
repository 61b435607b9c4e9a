// A shown grid driven by a long sequence of public operations (inserting,
// deleting, moving and hiding columns and rows, count and fixed-count
// changes, scrolling, typing through real key events, selecting and
// deleting what is selected), checked after every step against a plain
// model. The model knows, per display
// position, the data column and row shown there, which data columns and
// rows are hidden, every value, and the data numbers of the current cell;
// each operation changes the model the way the grid promises to change.
//
// The wide walk adds what a user of a real form does besides: every grid
// mode, switched in the middle of the walk; grids narrower than one column;
// zero-size columns and rows; every navigation key; selections kept; and
// RefreshData; columns and rows deleted, inserted, hidden, moved and cut
// off while a cell is being edited; positioning calls given places past
// the ends and on hidden and fixed lines; the insertion row entered, left
// and rows moved around it; and odd numbers put into text and check cells.
// Where the keys lead depends on mode, size and scroll, so that walk takes
// the current cell from the grid, after checking that it, the top-left
// cell and every selection lie inside the grid, that one kind of selection
// is held, that the display maps undo each other, that a shown editor
// stands on the current cell, that the scroll bars span the shown lines
// and that the window shows what a full repaint draws.
#include "grid/fuzz/FuzzTargets.h"

#include "grid/model/Columns.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/GxGrid.h"
#include "grid/model/InplaceControl.h"
#include "grid/model/Selection.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/WindowScroll.h"
#include "platform/gui/testing/WindowAgainstRepaint.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace grid::fuzz {

namespace {

// The operations' choices, taken from the bytes; 0 once they run out.
class TChoices {
public:
    TChoices(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}
    bool More() const { return FAt < FSize; }
    int Pick(int Low, int High) {
        const int Byte = FAt < FSize ? FData[FAt++] : 0;
        return High <= Low ? Low : Low + Byte % (High - Low + 1);
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FAt = 0;
};

// One axis of the model: the data number at each display position
// (position 0 is the row bar or the heading) and which data numbers are
// shown.
struct TAxis {
    std::vector<int> Order{0};
    std::vector<bool> Shown{true};

    int Count() const { return static_cast<int>(Order.size()) - 1; }
    int Position(int Data) const {
        return static_cast<int>(std::find(Order.begin(), Order.end(), Data) - Order.begin());
    }
    bool ShownAt(int P) const { return Shown[static_cast<std::size_t>(Order[static_cast<std::size_t>(P)])]; }
    int VisibleCount() const {
        int N = 0;
        for (int P = 1; P <= Count(); ++P)
            N += ShownAt(P) ? 1 : 0;
        return N;
    }
    // The data number of the first shown one at or after position From,
    // else of the last shown one before it; 0 when none is shown.
    int Nearest(int From) const {
        for (int P = std::max(From, 1); P <= Count(); ++P)
            if (ShownAt(P)) return Order[static_cast<std::size_t>(P)];
        for (int P = std::min(From - 1, Count()); P >= 1; --P)
            if (ShownAt(P)) return Order[static_cast<std::size_t>(P)];
        return 0;
    }
    int NextShown(int Data, int Step) const {
        for (int P = Position(Data) + Step; P >= 1 && P <= Count(); P += Step)
            if (ShownAt(P)) return Order[static_cast<std::size_t>(P)];
        return 0;
    }
    void Append(int AtPosition) {
        Order.insert(Order.begin() + AtPosition, Count() + 1);
        Shown.push_back(true);
    }
    // Takes the given data numbers out; later ones close up.
    void Remove(const std::vector<int>& Gone) {
        std::erase_if(Order, [&](int D) { return D > 0 && std::ranges::count(Gone, D) > 0; });
        for (int& D : Order)
            D -= static_cast<int>(std::ranges::count_if(Gone, [D](int G) { return G < D; }));
        std::vector<bool> Kept;
        for (int D = 0; D < static_cast<int>(Shown.size()); ++D)
            if (std::ranges::count(Gone, D) == 0) Kept.push_back(Shown[static_cast<std::size_t>(D)]);
        Shown = Kept;
    }
    void Move(int Data, int To) {
        std::erase(Order, Data);
        Order.insert(Order.begin() + To, Data);
    }
};

class TWalk {
public:
    TWalk(TChoices& Choices, bool Wide) : FChoices(Choices), FWide(Wide) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        EnsureQtApplication();
        FForm = std::make_unique<TForm>(nullptr);
        FForm->SetBounds(20, 20, 640, 420);
        FGrid = new TgxGrid(FForm.get());
        FGrid->SetParent(FForm.get());
        FGrid->SetBounds(0, 0, 400, 300);
        FGrid->SetStoreData(true);
        FGrid->SetGridColCount(5);
        FGrid->SetGridRowCount(8);
        for (int C = 1; C <= 5; ++C)
            FCols.Append(C);
        for (int R = 1; R <= 8; ++R)
            FRows.Append(R);
        FValues.assign(9, std::vector<std::string>(6));
        for (int R = 1; R <= 8; ++R)
            for (int C = 1; C <= 5; ++C)
                SetValue(C, R, Token());
        ShowActive(*FForm);
        FGrid->SetFocus();
        QApplication::processEvents();
        FCol = FGrid->GetCurrentDataCol();
        FRow = FGrid->GetCurrentDataRow();
    }

    bool More() const { return FChoices.More(); }

    void Step() {
        switch (FChoices.Pick(0, FWide ? 35 : 17)) {
        case 0: InsertCol(); break;
        case 1: InsertRow(); break;
        case 2: DeleteCols(); break;
        case 3: DeleteRows(); break;
        case 4: MoveCol(); break;
        case 5: MoveRow(); break;
        case 6: HideCol(); break;
        case 7: HideRow(); break;
        case 8: ColCount(); break;
        case 9: RowCount(); break;
        case 10: FixedCount(); break;
        case 11: Scroll(); break;
        case 12:
        case 13: TypeText(); break;
        case 14: UpOrDown(); break;
        case 15: DeleteSelected(true); break;
        case 16: DeleteSelected(false); break;
        case 17: GoTo(); break;
        case 18: SwitchMode(); break;
        case 19: Resize(); break;
        case 20: ZeroSize(); break;
        case 21: RefreshData(); break;
        case 22: SelectAndKeep(); break;
        case 30: EditThenRestructure(); break;
        case 31:
        case 32: PlaceOutOfTheWay(); break;
        case 33: InsertionRowThenMoves(); break;
        case 34: OddValue(); break;
        case 35: TypeOneCharacter(); break;
        default: NavigationKey(); break;
        }
        FGrid->Update();
        QApplication::processEvents();
    }

    // The first difference between grid and model, empty when none.
    std::string Difference() {
        std::ostringstream Out;
        if (FWide) FollowInsertionRow();
        if (FGrid->GetGridColCount() != FCols.Count() || FGrid->GetGridRowCount() != FRows.Count()) {
            Out << "counts " << FGrid->GetGridColCount() << "x" << FGrid->GetGridRowCount()
                << ", model " << FCols.Count() << "x" << FRows.Count();
            return Out.str();
        }
        for (int P = 1; P <= FCols.Count(); ++P) {
            const int D = FCols.Order[static_cast<std::size_t>(P)];
            if (FGrid->GetDataCol(P) != D) return Said(Out << "data column at " << P);
            if (FGrid->GridCols()->Item(D)->Visible() != FCols.Shown[static_cast<std::size_t>(D)])
                return Said(Out << "visibility of column " << D);
        }
        for (int P = 1; P <= FRows.Count(); ++P) {
            const int D = FRows.Order[static_cast<std::size_t>(P)];
            if (FGrid->GetDataRow(P) != D) return Said(Out << "data row at " << P);
            if (FGrid->IsRowVisible(D) != FRows.Shown[static_cast<std::size_t>(D)])
                return Said(Out << "visibility of row " << D);
        }
        for (int R = 1; R <= FRows.Count(); ++R)
            for (int C = 1; C <= FCols.Count(); ++C)
                if (Stored(C, R) != FValues[static_cast<std::size_t>(R)][static_cast<std::size_t>(C)])
                    return Said(Out << "value at " << C << "," << R << ": \"" << Stored(C, R)
                                    << "\", model \""
                                    << FValues[static_cast<std::size_t>(R)][static_cast<std::size_t>(C)]
                                    << "\"");
        if (FWide) {
            if (!FRefused.empty()) return std::exchange(FRefused, {});
            for (auto Check : {&TWalk::InsideGrid, &TWalk::Permutations, &TWalk::OneSelection,
                               &TWalk::EditorPlace, &TWalk::ScrollRanges, &TWalk::Repainted})
                if (std::string Found = (this->*Check)(); !Found.empty()) return Found;
        } else {
            if (std::string Taken = Adopt(); !Taken.empty()) return Taken;
            if (FCols.VisibleCount() > 0 && FRows.VisibleCount() > 0 &&
                (FGrid->GetCurrentDataCol() != FCol || FGrid->GetCurrentDataRow() != FRow))
                return Said(Out << "current cell " << FGrid->GetCurrentDataCol() << ","
                                << FGrid->GetCurrentDataRow() << ", model " << FCol << "," << FRow);
        }
        if (FGrid->ColCount() > FGrid->FixedCols() &&
            (FGrid->LeftCol() < FGrid->FixedCols() || FGrid->LeftCol() >= FGrid->ColCount()))
            return Said(Out << "left column " << FGrid->LeftCol());
        if (FGrid->RowCount() > FGrid->FixedRows() &&
            (FGrid->TopRow() < FGrid->FixedRows() || FGrid->TopRow() >= FGrid->RowCount()))
            return Said(Out << "top row " << FGrid->TopRow());
        if (FGrid->ColSelection().Count() == 0 && FGrid->RowSelection().Count() == 0 &&
            FGrid->GridStatus() != grNormal && FGrid->GridStatus() != grCellSelect)
            return Said(Out << "status " << static_cast<int>(FGrid->GridStatus())
                            << " without a selection");
        if (FWide) {
            FCol = FGrid->GetCurrentDataCol();
            FRow = FGrid->GetCurrentDataRow();
        }
        return {};
    }

    std::string History() const {
        std::string All;
        for (const std::string& Line : FHistory)
            All += "  " + Line + "\n";
        return All;
    }

private:
    static std::string Said(std::ostream& Out) { return static_cast<std::ostringstream&>(Out).str(); }
    void Note(const std::string& What) {
        FHistory.push_back(What);
        if (FHistory.size() > 40) FHistory.pop_front();
    }
    std::string Token() { return "v" + std::to_string(++FNext); }
    void SetValue(int C, int R, const std::string& V) {
        FGrid->SetCellValue(C, R, Variant(AnsiString(V)));
        FValues[static_cast<std::size_t>(R)][static_cast<std::size_t>(C)] = V;
    }
    std::string Stored(int C, int R) {
        const Variant V = FGrid->GetCellValue(C, R);
        if (V.IsEmpty() || V.IsNull()) return {};
        // An empty check cell shows grayed, and the current one reads as its
        // check box shows it: nothing is stored for it all the same.
        if (FGrid->GiveCellControlType(C, R) == ctCheck && V.AsString() == "2" &&
            FGrid->GetDataValue(C, R, ctCheck).IsEmpty())
            return {};
        return std::string(V.AsString());
    }
    // A grid without a shown cell has no current cell; once it has one
    // again, any shown cell may take it (the model takes the grid's).
    void Settle() {
        if (FCols.VisibleCount() == 0 || FRows.VisibleCount() == 0) {
            FCol = FRow = 0;
            FAdopt = true;
        }
    }
    // An insertion row that is entered counts among the rows until it is
    // left, empty: the model takes it in then, and out again.
    void FollowInsertionRow() {
        const int GridRows = FGrid->GetGridRowCount();
        if (GridRows == FRows.Count() + 1 && FGrid->GridMode() == gmEditInsert) {
            const int P = FGrid->GetDisplayRow(GridRows);
            if (P < 1 || P > GridRows) return;
            Note("  (the insertion row entered)");
            FEntered = true;
            FRows.Append(P);
            FValues.emplace_back(static_cast<std::size_t>(FCols.Count() + 1));
            return;
        }
        // Typed into, the entered row is a row of its own, and a fresh
        // insertion row shows below it.
        if (FEntered && FGrid->InsertionRowShown() && GridRows == FRows.Count()) {
            Note("  (the insertion row taken)");
            FEntered = false;
        }
        if (GridRows != FRows.Count() - 1) return;
        for (int D = FRows.Count(); D >= 1; --D) {
            // A row left empty goes; so does the entered row nobody typed
            // into (the last data row) with any values the program put into
            // it: the program hears of it going as of any deleted row.
            const auto& Row = FValues[static_cast<std::size_t>(D)];
            if (!(FEntered && D == FRows.Count()) &&
                std::ranges::any_of(Row, [](const std::string& V) { return !V.empty(); }))
                continue;
            TAxis Without = FRows;
            Without.Remove({D});
            bool Same = true;
            for (int P = 1; P <= Without.Count() && Same; ++P)
                Same = FGrid->GetDataRow(P) == Without.Order[static_cast<std::size_t>(P)];
            if (!Same) continue;
            Note("  (the insertion row left)");
            FEntered = false;
            FRows = Without;
            FValues.erase(FValues.begin() + D);
            return;
        }
    }

    // The current cell is a shown cell of the grid (the insertion row
    // counts as one), and every selection lies inside the grid.
    std::string InsideGrid() {
        std::ostringstream Out;
        TgxGrid& G = *FGrid;
        const int C = G.Col();
        const int R = G.Row();
        if (FCols.VisibleCount() > 0 && FRows.VisibleCount() > 0) {
            if (C < 1 || C >= G.ColCount() || R < 1 || R >= G.RowCount())
                return Said(Out << "current cell " << C << "," << R << " outside the grid of "
                                << G.ColCount() << "x" << G.RowCount());
            if (!G.GridCols()->Item(G.GetDataCol(C))->Visible())
                return Said(Out << "current column " << C << " is hidden");
            if (!G.IsInsertRow(R) && !G.IsRowVisible(G.GetDataRow(R)))
                return Said(Out << "current row " << R << " is hidden");
        } else if (C < 0 || R < 0 || C > G.GetGridColCount() || R >= std::max(G.RowCount(), 1)) {
            return Said(Out << "current cell " << C << "," << R << " outside the grid of "
                            << G.ColCount() << "x" << G.RowCount());
        }
        for (TgxSelection* Marks : {&G.ColSelection(), &G.RowSelection()}) {
            const int Count = Marks == &G.ColSelection() ? G.ColCount() : G.RowCount();
            if (Marks->Count() > 0 && (Marks->First() < 0 || Marks->Last() >= Count))
                return Said(Out << (Marks == &G.ColSelection() ? "column" : "row")
                                << " selection " << Marks->First() << ".." << Marks->Last()
                                << " outside " << Count);
        }
        const TRect Range = G.SelectedRange();
        if ((Range.Left != 0 || Range.Top != 0 || Range.Right != 0 || Range.Bottom != 0) &&
            (Range.Left < 0 || Range.Top < 0 || Range.Right >= G.ColCount() ||
             Range.Bottom >= G.RowCount()))
            return Said(Out << "cell selection " << Range.Left << "," << Range.Top << ".."
                            << Range.Right << "," << Range.Bottom << " outside the grid of "
                            << G.ColCount() << "x" << G.RowCount());
        return {};
    }

    // Each display line shows one data line and the two maps undo each other.
    std::string Permutations() {
        std::ostringstream Out;
        TgxGrid& G = *FGrid;
        for (const bool Cols : {true, false}) {
            const int Count = Cols ? G.GetGridColCount() : G.GetGridRowCount();
            std::set<int> Seen;
            for (int P = 1; P <= Count; ++P) {
                const int D = Cols ? G.GetDataCol(P) : G.GetDataRow(P);
                const int Back = Cols ? G.GetDisplayCol(D) : G.GetDisplayRow(D);
                if (D < 1 || D > Count || Back != P || !Seen.insert(D).second)
                    return Said(Out << (Cols ? "column" : "row") << " map: display " << P << " shows data "
                                    << D << ", which shows at " << Back);
            }
        }
        return {};
    }

    // One kind of selection at a time, the one the status names, inside
    // the grid; the insertion row is never marked.
    std::string OneSelection() {
        std::ostringstream Out;
        TgxGrid& G = *FGrid;
        const bool Cols = G.ColSelection().Count() > 0, Rows = G.RowSelection().Count() > 0;
        const TRect R = G.SelectedRange();
        const bool Block = R.Left != 0 || R.Top != 0 || R.Right != 0 || R.Bottom != 0;
        const TgxGridStatus S = G.GridStatus();
        const int Status = static_cast<int>(S);
        if ((Cols && S != grColSelect) || (Block && S != grCellSelect) ||
            (Rows && S != grRowSelect && !(S == grNormal && G.GridMode() == gmListBox)))
            return Said(Out << "status " << Status << " with " << (Cols ? "columns " : "")
                            << (Rows ? "rows " : "") << (Block ? "a block " : "") << "selected");
        if (Block) {
            const TGridCoord A = G.RangeAnchor();
            if (R.Left > R.Right || R.Top > R.Bottom || R.Left < 1 || R.Top < 1 ||
                R.Right >= G.ColCount() || R.Bottom >= G.RowCount())
                return Said(Out << "block " << R.Left << "," << R.Top << ".." << R.Right << ","
                                << R.Bottom << " in a grid of " << G.ColCount() << "x" << G.RowCount());
            if (A.X < R.Left || A.X > R.Right || A.Y < R.Top || A.Y > R.Bottom)
                return Said(Out << "block anchor " << A.X << "," << A.Y << " outside " << R.Left << ","
                                << R.Top << ".." << R.Right << "," << R.Bottom);
        }
        for (int P = 1; P < G.RowCount(); ++P)
            if (G.IsInsertRow(P) && G.RowSelection().GetSelected(P))
                return Said(Out << "the insertion row " << P << " is selected");
        return {};
    }

    // A shown editor stands on the current cell, a shown data cell.
    std::string EditorPlace() {
        std::ostringstream Out;
        TgxGrid& G = *FGrid;
        TgxCustomGridControl* E = G.GridControl();
        if (!E || !E->GetVisible() || E->GetParent() != &G) return {};
        // An editing grid whose current cell is out of sight sets its editor
        // aside, wholly outside the client area, where it keeps the focus
        // and the keys: that is no editor shown on a cell.
        if (E->GetLeft() + E->GetWidth() <= 0 || E->GetTop() + E->GetHeight() <= 0 ||
            E->GetLeft() >= G.ClientWidth() || E->GetTop() >= G.ClientHeight())
            return {};
        const int C = G.Col(), R = G.Row();
        if (C < 1 || C >= G.ColCount() || R < 1 || R >= G.RowCount() ||
            !G.GridCols()->Item(G.GetDataCol(C))->Visible() ||
            (!G.IsInsertRow(R) && !G.IsRowVisible(G.GetDataRow(R))))
            return Said(Out << "editor shown on " << C << "," << R << ", no shown data cell");
        // Its top-left corner lies in the cell, give or take the margin it
        // keeps inside a cell too narrow to show any of it.
        const TRect Cell = G.CellRect(C, R);
        const int X = E->GetLeft(), Y = E->GetTop();
        if (Cell.Right > Cell.Left && Cell.Bottom > Cell.Top &&
            (X < Cell.Left || X > std::max(Cell.Right, Cell.Left + 4) || Y < Cell.Top ||
             Y > std::max(Cell.Bottom, Cell.Top + 4)))
            return Said(Out << "editor at " << E->GetLeft() << "," << E->GetTop() << " "
                            << E->GetWidth() << "x" << E->GetHeight() << " off its cell "
                            << Cell.Left << "," << Cell.Top << ".." << Cell.Right << "," << Cell.Bottom);
        return {};
    }

    // A shown, working scroll bar runs over the shown lines past the fixed
    // ones.
    std::string ScrollRanges() {
        std::ostringstream Out;
        TgxGrid& G = *FGrid;
        for (const int Bar : {SB_HORZ, SB_VERT}) {
            if (!ScrollBarVisible(G.Handle(), Bar) || !ScrollBarEnabled(G.Handle(), Bar)) continue;
            const bool Cols = Bar == SB_HORZ;
            const int Count = Cols ? G.ColCount() : G.RowCount();
            int Shown = 0;
            for (int P = Cols ? G.FixedCols() : G.FixedRows(); P < Count; ++P)
                Shown += Cols ? G.GridCols()->Item(G.GetDataCol(P))->Visible()
                              : G.IsInsertRow(P) || G.IsRowVisible(G.GetDataRow(P));
            TScrollInfo Info;
            Info.fMask = SIF_ALL;
            GetScrollInfo(G.Handle(), Bar, Info);
            if (Shown <= 32767 && Info.nMax != Shown)
                return Said(Out << (Cols ? "horizontal" : "vertical") << " scroll range " << Info.nMin
                                << ".." << Info.nMax << " over " << Shown << " shown lines");
        }
        return {};
    }

    // What the window shows is what a full repaint draws.
    std::string Repainted() {
        TgxGrid& G = *FGrid;
        // The grid leaves the cell under a shown editor to the editor.
        TRect Editor = Rect(0, 0, 0, 0);
        if (TgxCustomGridControl* E = G.GridControl(); E && E->GetVisible() && E->GetParent() == &G)
            Editor = Rect(E->GetLeft(), E->GetTop(), E->GetLeft() + E->GetWidth(),
                          E->GetTop() + E->GetHeight());
        const std::string Found = testing_support::WindowAgainstRepaint(G).Describe(Editor);
        if (Found.empty()) return {};
        std::ostringstream Out;
        return Said(Out << Found);
    }

    std::string Adopt() {
        if (!FAdopt || FCols.VisibleCount() == 0 || FRows.VisibleCount() == 0) return {};
        FAdopt = false;
        FCol = FGrid->GetCurrentDataCol();
        FRow = FGrid->GetCurrentDataRow();
        if (FCol < 1 || FCol > FCols.Count() || FRow < 1 || FRow > FRows.Count() ||
            !FCols.Shown[static_cast<std::size_t>(FCol)] || !FRows.Shown[static_cast<std::size_t>(FRow)])
            return "current cell " + std::to_string(FCol) + "," + std::to_string(FRow) +
                   " is no shown cell";
        return {};
    }

    void InsertCol() { InsertColAt(FChoices.Pick(1, FCols.Count() + 1)); }
    void InsertColAt(int P) {
        Note("InsertCol(" + std::to_string(P) + ")");
        FGrid->InsertCol(P);
        FCols.Append(P);
        for (auto& Row : FValues)
            Row.emplace_back();
        Settle();
    }
    void InsertRow() { InsertRowAt(FChoices.Pick(1, FRows.Count() + 1)); }
    void InsertRowAt(int P) {
        // Which data number a row inserted beside an entered insertion row
        // gets is the grid's own business: the wide walk does not ask.
        if (FEntered && FGrid->GridMode() == gmEditInsert) return;
        Note("InsertRow(" + std::to_string(P) + ")");
        FGrid->InsertRow(P);
        FRows.Append(P);
        FValues.emplace_back(static_cast<std::size_t>(FCols.Count() + 1));
        Settle();
    }

    // The current data number after the data numbers From..To went: the
    // same one renumbered, or the nearest shown one from where it was.
    static int AfterDeletion(TAxis& Axis, int Current, const std::vector<int>& Gone) {
        const bool Deleted = std::ranges::count(Gone, Current) > 0;
        const int Place = Axis.Position(Current);
        const int Left = static_cast<int>(
            std::ranges::count_if(Gone, [&](int D) { return Axis.Position(D) < Place; }));
        const int Before = static_cast<int>(std::ranges::count_if(Gone, [&](int D) { return D < Current; }));
        Axis.Remove(Gone);
        return Deleted ? Axis.Nearest(Place - Left) : Current - Before;
    }
    static std::vector<int> Span(int From, int To) {
        std::vector<int> All;
        for (int D = From; D <= To; ++D)
            All.push_back(D);
        return All;
    }

    void DeleteCols() {
        if (FCols.Count() < 1) return;
        const int From = FChoices.Pick(1, FCols.Count());
        const int To = std::min(FCols.Count(), From + FChoices.Pick(0, 2));
        Note("DeleteCols(" + std::to_string(From) + "," + std::to_string(To) + ")");
        FGrid->DeleteCols(From, To);
        DroppedCols(Span(From, To));
    }
    void DroppedCols(const std::vector<int>& Gone) {
        FCol = AfterDeletion(FCols, FCol, Gone);
        for (auto& Row : FValues)
            for (auto It = Gone.rbegin(); It != Gone.rend(); ++It)
                Row.erase(Row.begin() + *It);
        Settle();
    }
    void DeleteRows() {
        if (FRows.Count() < 1) return;
        const int From = FChoices.Pick(1, FRows.Count());
        const int To = std::min(FRows.Count(), From + FChoices.Pick(0, 2));
        Note("DeleteRows(" + std::to_string(From) + "," + std::to_string(To) + ")");
        FGrid->DeleteRows(From, To);
        DroppedRows(Span(From, To));
    }
    void DroppedRows(const std::vector<int>& Gone) {
        FRow = AfterDeletion(FRows, FRow, Gone);
        for (auto It = Gone.rbegin(); It != Gone.rend(); ++It)
            FValues.erase(FValues.begin() + *It);
        Settle();
    }

    void MoveCol() {
        if (FCols.Count() < 1) return;
        const int D = FChoices.Pick(1, FCols.Count());
        MoveColTo(D, FChoices.Pick(1, FCols.Count()));
    }
    void MoveColTo(int D, int P) {
        Note("SetDisplayColnr(" + std::to_string(D) + "," + std::to_string(P) + ")");
        FGrid->SetDisplayColnr(D, P);
        FCols.Move(D, P);
    }
    void MoveRow() {
        if (FRows.Count() < 1) return;
        const int D = FChoices.Pick(1, FRows.Count());
        MoveRowTo(D, FChoices.Pick(1, FRows.Count()));
    }
    void MoveRowTo(int D, int P) {
        Note("SetDisplayRownr(" + std::to_string(D) + "," + std::to_string(P) + ")");
        FGrid->SetDisplayRownr(D, P);
        FRows.Move(D, P);
    }

    // Hiding never takes the last shown one; a current one hidden moves on
    // to the nearest shown one.
    void HideCol() {
        if (FCols.Count() < 1) return;
        const int D = FChoices.Pick(1, FCols.Count());
        ShowCol(D, !FCols.Shown[static_cast<std::size_t>(D)]);
    }
    void ShowCol(int D, bool Show) {
        if (!Show && FCols.VisibleCount() < 2) return;
        Note("Col " + std::to_string(D) + (Show ? " shown" : " hidden"));
        FGrid->GridCols()->Item(D)->SetVisible(Show);
        FCols.Shown[static_cast<std::size_t>(D)] = Show;
        if (!Show && D == FCol) FCol = FCols.Nearest(FCols.Position(D));
        Settle();
    }
    void HideRow() {
        if (FRows.Count() < 1) return;
        const int D = FChoices.Pick(1, FRows.Count());
        // An entered insertion row is no row to hide yet.
        if (FEntered && FGrid->GridMode() == gmEditInsert) return;
        ShowRow(D, !FRows.Shown[static_cast<std::size_t>(D)]);
    }
    void ShowRow(int D, bool Show) {
        if (!Show && FRows.VisibleCount() < 2) return;
        Note("Row " + std::to_string(D) + (Show ? " shown" : " hidden"));
        FGrid->SetRowVisible(D, Show);
        FRows.Shown[static_cast<std::size_t>(D)] = Show;
        if (!Show && D == FRow) FRow = FRows.Nearest(FRows.Position(D));
        Settle();
    }

    void ColCount() { SetColCount(FChoices.Pick(0, FCols.Count() + 2)); }
    void SetColCount(int N) {
        Note("SetGridColCount(" + std::to_string(N) + ")");
        const int Place = FCols.Position(FCol);
        FGrid->SetGridColCount(N);
        if (N < FCols.Count()) {
            FCols.Remove(Span(N + 1, FCols.Count()));
            for (auto& Row : FValues)
                Row.resize(static_cast<std::size_t>(N + 1));
            if (FCol > N) FCol = FCols.Nearest(std::min(Place, N + 1));
        }
        while (FCols.Count() < N) {
            FCols.Append(FCols.Count() + 1);
            for (auto& Row : FValues)
                Row.emplace_back();
        }
        Settle();
    }
    void RowCount() { SetRowCount(FChoices.Pick(0, FRows.Count() + 2)); }
    void SetRowCount(int N) {
        Note("SetGridRowCount(" + std::to_string(N) + ")");
        const int Place = FRows.Position(FRow);
        FGrid->SetGridRowCount(N);
        if (N < FRows.Count()) {
            FRows.Remove(Span(N + 1, FRows.Count()));
            FValues.resize(static_cast<std::size_t>(N + 1));
            if (FRow > N) FRow = FRows.Nearest(std::min(Place, N + 1));
        }
        while (FRows.Count() < N) {
            FRows.Append(FRows.Count() + 1);
            FValues.emplace_back(static_cast<std::size_t>(FCols.Count() + 1));
        }
        Settle();
    }

    // A changed fixed count puts the current cell on the first scrollable
    // cell: it must be a shown one.
    void FixedCount() {
        const bool Cols = FChoices.Pick(0, 1) == 0;
        const int K = FChoices.Pick(0, FWide ? 3 : 2);
        Note(std::string(Cols ? "SetFixedColCount(" : "SetFixedRowCount(") + std::to_string(K) + ")");
        const int FixedCols = FGrid->FixedCols();
        const int FixedRows = FGrid->FixedRows();
        if (Cols)
            FGrid->SetFixedColCount(K);
        else
            FGrid->SetFixedRowCount(K);
        if (FGrid->FixedCols() != FixedCols || FGrid->FixedRows() != FixedRows) FAdopt = true;
    }

    void Scroll() {
        const int Left = FChoices.Pick(0, FCols.Count());
        const int Top = FChoices.Pick(0, FRows.Count());
        Note("scroll to " + std::to_string(Left) + "," + std::to_string(Top));
        if (FGrid->ColCount() > FGrid->FixedCols() && Left >= FGrid->FixedCols())
            FGrid->SetLeftCol(Left);
        if (FGrid->RowCount() > FGrid->FixedRows() && Top >= FGrid->FixedRows())
            FGrid->SetTopRow(Top);
    }

    QWidget* KeyTarget() {
        QWidget* W = QApplication::focusWidget();
        return W ? W : FGrid->Widget();
    }
    void Press(int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = {}) {
        TypeKey(KeyTarget(), Key, Text, Mods);
        QApplication::processEvents();
        // One key may leave an entered insertion row and the next enter the
        // fresh one: the model follows after each.
        if (FWide) FollowInsertionRow();
    }

    // Types a new value into the current cell and leaves it with Tab (or
    // Shift+Tab from the last shown cell): the cell keeps the text.
    void TypeText() {
        if (FCol < 1 || FRow < 1) return;
        if (FWide) {
            TypeInWideWalk();
            return;
        }
        const int Next = NextCell(1).first, Prev = NextCell(-1).first;
        if (Next == 0 && Prev == 0) return;
        const std::string Text = "t" + std::to_string(++FNext);
        Note("type " + Text + " in " + std::to_string(FCol) + "," + std::to_string(FRow));
        // The first key opens the editor; the text it holds is then
        // selected, so that the rest of the keys replace it.
        Press(QChar(Text[0]).toUpper().unicode(), Qt::NoModifier, QString(QChar(Text[0])));
        Press(Qt::Key_Home);
        Press(Qt::Key_End, Qt::ShiftModifier);
        for (char C : Text)
            Press(QChar(C).toUpper().unicode(), Qt::NoModifier, QString(QChar(C)));
        FValues[static_cast<std::size_t>(FRow)][static_cast<std::size_t>(FCol)] = Text;
        const bool Back = Next == 0;
        Press(Qt::Key_Tab, Back ? Qt::ShiftModifier : Qt::NoModifier);
        const auto [C, R] = NextCell(Back ? -1 : 1);
        FCol = C;
        FRow = R;
    }
    // In the wide walk the text goes into the current cell where the grid
    // edits: an edit mode, a cell with a size that is no insertion row;
    // Tab leaves the cell and the edit is ended.
    void TypeInWideWalk() {
        TgxGrid& G = *FGrid;
        if (!G.InEditMode() || G.HoldsInsertRow(G.Row()) || FCol > FCols.Count() || Checked(FCol) ||
            FRow > FRows.Count() || G.ColWidths(G.Col()) <= 0 || G.RowHeights(G.Row()) <= 0)
            return;
        const std::string Text = "t" + std::to_string(++FNext);
        Note("type " + Text + " in " + std::to_string(FCol) + "," + std::to_string(FRow));
        Press(QChar(Text[0]).toUpper().unicode(), Qt::NoModifier, QString(QChar(Text[0])));
        // A cell that cannot show its editor (the grid too small to show any
        // of it) takes no typing unseen.
        if (!G.GridControl() || !G.GridControl()->GetVisible()) {
            // Whether a cell the grid barely shows took the one character
            // is the grid's to say; nothing else may have changed.
            Note("  (no editor shows)");
            std::string& Value = FValues[static_cast<std::size_t>(FRow)][static_cast<std::size_t>(FCol)];
            const std::string Now = Stored(FCol, FRow);
            if (Now == Text.substr(0, 1) || Now == Text.substr(0, 1) + Value) Value = Now;
            // The key may have opened the row's edit all the same; a later
            // Escape would take the row back to what it held before it,
            // values the program put in since included: the program ends
            // it, as a save would.
            if (G.CellEditing() || G.RowEditing()) G.CheckEndEdit(-1, -1, false);
            return;
        }
        Press(Qt::Key_Home);
        Press(Qt::Key_End, Qt::ShiftModifier);
        for (char C : Text)
            Press(QChar(C).toUpper().unicode(), Qt::NoModifier, QString(QChar(C)));
        FValues[static_cast<std::size_t>(FRow)][static_cast<std::size_t>(FCol)] = Text;
        Press(Qt::Key_Tab);
        // A move within the row leaves the row's edit open, and Escape
        // would take it back: the program ends it, as a save would.
        if (G.CellEditing() || G.RowEditing()) G.CheckEndEdit(-1, -1, false);
    }

    void SwitchMode() {
        static const char* const Names[] = {"gmListBox", "gmEdit", "gmEditInsert", "gmBrowse"};
        const int Mode = FChoices.Pick(0, 3);
        Note(std::string("GridMode ") + Names[Mode]);
        FGrid->SetGridMode(static_cast<TgxGridMode>(Mode));
    }

    // Narrower than one column, lower than one row, or roomy.
    void Resize() {
        static const int Widths[] = {8, 20, 60, 150, 400};
        static const int Heights[] = {12, 30, 100, 300};
        const int W = Widths[FChoices.Pick(0, 4)];
        const int H = Heights[FChoices.Pick(0, 3)];
        Note("size " + std::to_string(W) + "x" + std::to_string(H));
        FGrid->SetBounds(0, 0, W, H);
    }

    // A column or row of no size, or back to its usual size.
    void ZeroSize() {
        const bool Cols = FChoices.Pick(0, 1) == 0;
        TAxis& Axis = Cols ? FCols : FRows;
        if (Axis.Count() < 1) return;
        const int D = FChoices.Pick(1, Axis.Count());
        if (Cols) {
            TgxCol* Col = FGrid->GridCols()->Item(D);
            const int Size = Col->Width() == 0 ? FGrid->DefaultColWidth() : 0;
            Note("Col " + std::to_string(D) + " width " + std::to_string(Size));
            Col->SetWidth(Size);
        } else {
            const int Size = FGrid->GetRowHeight(D) == 0 ? FGrid->DefaultRowHeight() : 0;
            Note("Row " + std::to_string(D) + " height " + std::to_string(Size));
            FGrid->SetRowHeight(D, Size);
        }
    }

    // Columns or rows back in data order, scrolled to the start or not.
    void RefreshData() {
        static const char* const Orders[] = {"roCols", "roRows", "roBoth", "roNone"};
        static const char* const Positions[] = {"rpLeft", "rpTop", "rpTopLeft", "rpNone"};
        const int Order = FChoices.Pick(0, 3);
        const int Position = FChoices.Pick(0, 3);
        Note(std::string("RefreshData(") + Orders[Order] + ", " + Positions[Position] + ")");
        FGrid->RefreshData(static_cast<TgxResetOrder>(Order), static_cast<TgxResetPosition>(Position));
        const auto InOrder = [](TAxis& Axis) {
            for (int P = 1; P <= Axis.Count(); ++P)
                Axis.Order[static_cast<std::size_t>(P)] = P;
        };
        if (Order == 0 || Order == 2) InOrder(FCols);
        if (Order == 1 || Order == 2) InOrder(FRows);
    }

    // Selects columns, rows or cells and leaves them selected, or takes
    // the selection away.
    void SelectAndKeep() {
        const int Kind = FChoices.Pick(0, 3);
        const int C1 = FChoices.Pick(0, FCols.Count()), C2 = FChoices.Pick(0, FCols.Count());
        const int R1 = FChoices.Pick(0, FRows.Count()), R2 = FChoices.Pick(0, FRows.Count());
        const auto Between = [](int A, int B) { return std::to_string(A) + ".." + std::to_string(B); };
        switch (Kind) {
        case 0:
            Note("select columns " + Between(C1, C2));
            FGrid->SelectCols(C1, C2, true);
            break;
        case 1:
            Note("select rows " + Between(R1, R2));
            FGrid->SelectRows(R1, R2, true);
            break;
        case 2:
            Note("select cells " + Between(C1, C2) + " x " + Between(R1, R2));
            FGrid->SelectCells(C1, R1, C2, R2);
            break;
        default:
            Note("reset the selection");
            FGrid->ResetSelection();
            break;
        }
    }

    // A navigation key as the user presses it.
    void NavigationKey() {
        struct TKey {
            int Key;
            Qt::KeyboardModifiers Mods;
            const char* Name;
        };
        static const TKey Keys[] = {
            {Qt::Key_Left, Qt::NoModifier, "Left"},
            {Qt::Key_Right, Qt::NoModifier, "Right"},
            {Qt::Key_Up, Qt::NoModifier, "Up"},
            {Qt::Key_Down, Qt::NoModifier, "Down"},
            {Qt::Key_Tab, Qt::NoModifier, "Tab"},
            {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
            {Qt::Key_Return, Qt::NoModifier, "Enter"},
            {Qt::Key_PageUp, Qt::NoModifier, "PageUp"},
            {Qt::Key_PageDown, Qt::NoModifier, "PageDown"},
            {Qt::Key_Home, Qt::NoModifier, "Home"},
            {Qt::Key_End, Qt::NoModifier, "End"},
            {Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home"},
            {Qt::Key_End, Qt::ControlModifier, "Ctrl+End"},
            {Qt::Key_Left, Qt::ControlModifier, "Ctrl+Left"},
            {Qt::Key_Right, Qt::ControlModifier, "Ctrl+Right"},
            {Qt::Key_Up, Qt::ControlModifier, "Ctrl+Up"},
            {Qt::Key_Down, Qt::ControlModifier, "Ctrl+Down"},
            {Qt::Key_Escape, Qt::NoModifier, "Escape"},
            {Qt::Key_F2, Qt::NoModifier, "F2"},
            {Qt::Key_Down, Qt::AltModifier, "Alt+Down"},
        };
        const TKey& K = Keys[FChoices.Pick(0, static_cast<int>(std::size(Keys)) - 1)];
        const int Times = FChoices.Pick(1, 3);
        Note(std::string("key ") + K.Name + " x" + std::to_string(Times));
        for (int I = 0; I < Times; ++I)
            Press(K.Key, K.Mods);
    }


    // A check column takes no typed text.
    bool Checked(int D) const { return FGrid->GridCols()->Item(D)->ControlType() == ctCheck; }

    // ---- steps of the wide walk that reach into an open edit, past the
    //      ends of the grid, and odd values

    // Opens the editor on the current cell with Text typed and not yet
    // written; false (nothing typed) where the grid edits no cell.
    bool OpenEditor(const std::string& Text) {
        TgxGrid& G = *FGrid;
        if (FCol < 1 || FRow < 1 || FCol > FCols.Count() || FRow > FRows.Count() || !G.InEditMode() || Checked(FCol) ||
            G.HoldsInsertRow(G.Row()) || G.ColWidths(G.Col()) <= 0 || G.RowHeights(G.Row()) <= 0)
            return false;
        Press(QChar(Text[0]).toUpper().unicode(), Qt::NoModifier, QString(QChar(Text[0])));
        if (!G.GridControl() || !G.GridControl()->GetVisible()) {
            const std::string Was = FValues[static_cast<std::size_t>(FRow)][static_cast<std::size_t>(FCol)];
            Landed({Text.substr(0, 1), Text.substr(0, 1) + Was}, Was, {FCol, FRow});
            return false;
        }
        Press(Qt::Key_Home);
        Press(Qt::Key_End, Qt::ShiftModifier);
        for (char C : Text)
            Press(QChar(C).toUpper().unicode(), Qt::NoModifier, QString(QChar(C)));
        return true;
    }
    // Ends an edit as a save would, then takes in where typed text went: it
    // may land in one cell that held Was, or nowhere; any other change is
    // left for the value check to report.
    void Landed(const std::vector<std::string>& Texts, const std::string& Was,
                std::pair<int, int> Only = {0, 0}) {
        TgxGrid& G = *FGrid;
        if (G.CellEditing() || G.RowEditing()) G.CheckEndEdit(-1, -1, false);
        QApplication::processEvents();
        if (G.GetGridColCount() != FCols.Count() || G.GetGridRowCount() != FRows.Count()) return;
        std::vector<std::pair<int, int>> Changed;
        for (int R = 1; R <= FRows.Count(); ++R)
            for (int C = 1; C <= FCols.Count(); ++C)
                if (Stored(C, R) != FValues[static_cast<std::size_t>(R)][static_cast<std::size_t>(C)])
                    Changed.emplace_back(C, R);
        if (Changed.size() != 1) return;
        const auto [C, R] = Changed.front();
        std::string& Value = FValues[static_cast<std::size_t>(R)][static_cast<std::size_t>(C)];
        if (Value != Was || std::ranges::count(Texts, Stored(C, R)) == 0) return;
        if (Only.first != 0 && Only != std::pair{C, R}) return;
        Note("  (the text landed in " + std::to_string(C) + "," + std::to_string(R) + ")");
        Value = Stored(C, R);
    }

    // The column or row being edited deleted, inserted before, hidden or
    // moved, or the count cut to none, one or below it.
    void EditThenRestructure() {
        const int Kind = FChoices.Pick(0, 9);
        const int To = FChoices.Pick(1, 8);
        const std::string Text = "e" + std::to_string(++FNext);
        if (FEntered || !OpenEditor(Text)) return;
        const std::string Was = FValues[static_cast<std::size_t>(FRow)][static_cast<std::size_t>(FCol)];
        Note("edit " + Text + " in " + std::to_string(FCol) + "," + std::to_string(FRow) + ", then:");
        const int Cut[] = {0, 1, (Kind == 8 ? FCol : FRow) - 1};
        switch (Kind) {
        case 0:
            Note("DeleteCols(" + std::to_string(FCol) + "," + std::to_string(FCol) + ")");
            FGrid->DeleteCols(FCol, FCol);
            DroppedCols({FCol});
            break;
        case 1:
            Note("DeleteRows(" + std::to_string(FRow) + "," + std::to_string(FRow) + ")");
            FGrid->DeleteRows(FRow, FRow);
            DroppedRows({FRow});
            break;
        case 2: InsertColAt(FCols.Position(FCol)); break;
        case 3: InsertRowAt(FRows.Position(FRow)); break;
        case 4: ShowCol(FCol, false); break;
        case 5: ShowRow(FRow, false); break;
        case 6: MoveColTo(FCol, std::min(To, FCols.Count())); break;
        case 7: MoveRowTo(FRow, std::min(To, FRows.Count())); break;
        case 8: SetColCount(Cut[To % 3]); break;
        default: SetRowCount(Cut[To % 3]); break;
        }
        Landed({Text}, Was);
    }

    // A character typed wherever the walk stands: it goes into the current
    // cell or nowhere.
    void TypeOneCharacter() {
        TgxGrid& G = *FGrid;
        if (FCol < 1 || FRow < 1 || FCol > FCols.Count() || FRow > FRows.Count() || Checked(FCol) ||
            G.HoldsInsertRow(G.Row()))
            return;
        Note("type z in " + std::to_string(FCol) + "," + std::to_string(FRow));
        const std::string Was = FValues[static_cast<std::size_t>(FRow)][static_cast<std::size_t>(FCol)];
        Press(Qt::Key_Z, Qt::NoModifier, "z");
        // An open editor may hold its caret or a selection anywhere in the
        // text (keys before moved them): the character replaces what is
        // selected there.
        std::vector<std::string> Texts;
        for (std::size_t From = 0; From <= Was.size(); ++From)
            for (std::size_t To = From; To <= Was.size(); ++To)
                Texts.push_back(Was.substr(0, From) + "z" + Was.substr(To));
        Landed(Texts, Was, {FCol, FRow});
    }

    // A place past either end, on a hidden or fixed line, or inside.
    int OddPlace(const TAxis& Axis, int Fixed) {
        const int Count = Axis.Count();
        std::vector<int> Hidden;
        for (int P = 1; P <= Count; ++P)
            if (!Axis.ShownAt(P)) Hidden.push_back(P);
        switch (FChoices.Pick(0, 9)) {
        case 0: return -1;
        case 1: return 0;
        case 2: return Count;
        case 3: return Count + 1;
        case 4: return INT_MAX;
        case 5: return INT_MIN;
        case 6: return Hidden.empty() ? Count + 2 : Hidden[static_cast<std::size_t>(FChoices.Pick(0, static_cast<int>(Hidden.size()) - 1))];
        case 7: return FChoices.Pick(0, std::max(0, Fixed - 1));
        default: return FChoices.Pick(1, std::max(1, Count));
        }
    }

    struct TState {
        int Col, Row, Left, Top;
        TRect Range;
        TGridCoord Anchor;
        int ColMarks, RowMarks, Status;
        std::vector<int> Cols, Rows;
        bool operator==(const TState&) const = default;
    };
    TState State() const {
        TgxGrid& G = *FGrid;
        TState S{G.Col(), G.Row(), G.LeftCol(), G.TopRow(), G.SelectedRange(), G.Anchor(),
                 G.ColSelection().Count(), G.RowSelection().Count(), static_cast<int>(G.GridStatus()), {}, {}};
        for (int P = 1; P <= G.GetGridColCount(); ++P)
            S.Cols.push_back(G.GetDataCol(P));
        for (int P = 1; P <= G.GetGridRowCount(); ++P)
            S.Rows.push_back(G.GetDataRow(P));
        return S;
    }

    // Positioning calls given places past the ends and onto hidden and
    // fixed lines: a refusal leaves everything as it was.
    void PlaceOutOfTheWay() {
        TgxGrid& G = *FGrid;
        const int Call = FChoices.Pick(0, 6);
        const int C = OddPlace(FCols, G.FixedCols()), R = OddPlace(FRows, G.FixedRows());
        const int C2 = OddPlace(FCols, G.FixedCols()), R2 = OddPlace(FRows, G.FixedRows());
        static const char* const Names[] = {"MoveAnchor", "ClampInView", "CurrentCell()->MoveTo",
                                            "SetCurrentCell", "SelectCells", "SetDisplayRownr",
                                            "SetDisplayColnr"};
        std::string Args = std::to_string(C) + "," + std::to_string(R);
        if (Call == 4) Args += "," + std::to_string(C2) + "," + std::to_string(R2);
        if (Call == 5) Args = std::to_string(R) + "," + std::to_string(R2);
        if (Call == 6) Args = std::to_string(C) + "," + std::to_string(C2);
        Note(std::string(Names[Call]) + "(" + Args + ")");
        const TState Before = State();
        try {
            switch (Call) {
            case 0: G.MoveAnchor(TGridCoord{C, R}); break;
            case 1: G.ClampInView(TGridCoord{C, R}); break;
            case 2: G.CurrentCell()->MoveTo(C, R); break;
            case 3: G.SetCurrentCell(C, R); break;
            case 4: G.SelectCells(C, R, C2, R2); break;
            case 5: G.SetDisplayRownr(R, R2); break;
            default: G.SetDisplayColnr(C, C2); break;
            }
        } catch (const std::exception& E) {
            Note(std::string("  (refused: ") + E.what() + ")");
            if (!(State() == Before)) FRefused = std::string(Names[Call]) + " refused and changed the grid";
            return;
        }
        const auto Inside = [](int P, const TAxis& Axis) { return P >= 1 && P <= Axis.Count(); };
        if (Call == 5 && Inside(R, FRows) && Inside(R2, FRows)) FRows.Move(R, R2);
        if (Call == 6 && Inside(C, FCols) && Inside(C2, FCols)) FCols.Move(C, C2);
    }

    // The insertion row entered and left again empty; rows moved by their
    // display places, the insertion row entered or not.
    void InsertionRowThenMoves() {
        TgxGrid& G = *FGrid;
        const int Kind = FChoices.Pick(0, 3);
        const int From = FChoices.Pick(1, std::max(1, FRows.Count()));
        const int To = FChoices.Pick(1, std::max(1, FRows.Count()));
        switch (Kind) {
        case 0:
            Note("GridMode gmEditInsert, key Ctrl+End, Down");
            G.SetGridMode(gmEditInsert);
            Press(Qt::Key_End, Qt::ControlModifier);
            Press(Qt::Key_Down);
            break;
        case 1:
            Note("key Escape, Up");
            Press(Qt::Key_Escape);
            Press(Qt::Key_Up);
            break;
        default:
            if (FRows.Count() < 1 || From == To) return;
            if (Kind == 2) {
                MoveRowTo(FRows.Order[static_cast<std::size_t>(From)], To);
                break;
            }
            Note("MoveRowRange(" + std::to_string(From) + "," + std::to_string(To) + ")");
            G.ResetSelection();
            G.MoveRowRange(From, To);
            FRows.Move(FRows.Order[static_cast<std::size_t>(From)], To);
            break;
        }
    }

    // Null, not-a-number, the infinities and a huge number put into a text
    // or a check cell: the grid keeps what it keeps, and nothing else moves.
    void OddValue() {
        if (FCols.Count() < 1 || FRows.Count() < 1) return;
        const int C = FChoices.Pick(1, FCols.Count()), R = FChoices.Pick(1, FRows.Count());
        const bool Check = FChoices.Pick(0, 1) == 1;
        static const char* const Names[] = {"Null", "NaN", "+inf", "-inf", "1e300"};
        const int Which = FChoices.Pick(0, 4);
        const double Values[] = {0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), 1e300};
        Note(std::string("SetCellValue(") + std::to_string(C) + "," + std::to_string(R) + ", " +
             Names[Which] + ") in a " + (Check ? "check" : "text") + " column");
        FGrid->GridCols()->Item(C)->SetControlType(Check ? ctCheck : ctText);
        // A column that becomes a text column drops the check states it
        // stores (no text fits them): the model drops them too. No text the
        // walk stores is all digits.
        if (!Check)
            for (int Row = 1; Row <= FRows.Count(); ++Row) {
                std::string& Value = FValues[static_cast<std::size_t>(Row)][static_cast<std::size_t>(C)];
                if (!Value.empty() && std::ranges::all_of(Value, [](char D) { return D >= '0' && D <= '9'; }) &&
                    Stored(C, Row).empty())
                    Value.clear();
            }
        FGrid->SetCellValue(C, R, Which == 0 ? Null() : Variant(Values[Which]));
        FValues[static_cast<std::size_t>(R)][static_cast<std::size_t>(C)] = Stored(C, R);
    }

    // The next (Step 1) or previous (-1) shown cell, across rows; {0, 0}
    // when there is none.
    std::pair<int, int> NextCell(int Step) const {
        if (const int C = FCols.NextShown(FCol, Step)) return {C, FRow};
        const int R = FRows.NextShown(FRow, Step);
        if (R == 0) return {0, 0};
        return {Step > 0 ? FCols.Nearest(1) : FCols.Nearest(FCols.Count() + 1), R};
    }

    void UpOrDown() {
        if (FRow < 1) return;
        const bool Down = FChoices.Pick(0, 1) == 0;
        Note(Down ? "key Down" : "key Up");
        Press(Down ? Qt::Key_Down : Qt::Key_Up);
        if (const int R = FRows.NextShown(FRow, Down ? 1 : -1)) FRow = R;
    }

    void GoTo() {
        if (FCols.VisibleCount() == 0 || FRows.VisibleCount() == 0) return;
        const int C = FCols.Nearest(FChoices.Pick(1, FCols.Count()));
        const int R = FRows.Nearest(FChoices.Pick(1, FRows.Count()));
        Note("go to " + std::to_string(C) + "," + std::to_string(R));
        FGrid->SetCurrentCell(FCols.Position(C), FRows.Position(R));
        FCol = C;
        FRow = R;
    }

    // Selects a span of display positions and deletes what it selected:
    // hidden ones are never selected.
    void DeleteSelected(bool Cols) {
        TAxis& Axis = Cols ? FCols : FRows;
        if (Axis.Count() < 1) return;
        const int From = FChoices.Pick(1, Axis.Count());
        const int To = std::min(Axis.Count(), From + FChoices.Pick(0, 2));
        Note(std::string(Cols ? "select columns " : "select rows ") + std::to_string(From) + ".." +
             std::to_string(To) + " and delete them");
        std::vector<int> Gone;
        for (int P = From; P <= To; ++P)
            if (Axis.ShownAt(P)) Gone.push_back(Axis.Order[static_cast<std::size_t>(P)]);
        // The wide walk may hold a selection already, and some modes select
        // no whole columns or rows: what is selected goes.
        if (FWide) FGrid->ResetSelection();
        if (Cols)
            FGrid->SelectCols(From, To, true);
        else
            FGrid->SelectRows(From, To, true);
        if (FWide) {
            Gone.clear();
            TgxSelection& Marks = Cols ? FGrid->ColSelection() : FGrid->RowSelection();
            for (int P = 1; P <= Axis.Count(); ++P)
                if (Marks.GetSelected(P)) Gone.push_back(Axis.Order[static_cast<std::size_t>(P)]);
        }
        std::ranges::sort(Gone);
        if (Cols) {
            FGrid->DeleteSelectedCols();
            DroppedCols(Gone);
        } else {
            FGrid->DeleteSelectedRows();
            DroppedRows(Gone);
        }
    }

    TChoices& FChoices;
    bool FWide;
    std::unique_ptr<TForm> FForm;
    TgxGrid* FGrid = nullptr;
    TAxis FCols, FRows;
    std::vector<std::vector<std::string>> FValues; // [data row][data column]
    int FCol = 0, FRow = 0;
    bool FAdopt = false;
    bool FEntered = false;
    std::string FRefused; // what a refused call changed
    int FNext = 0;
    std::deque<std::string> FHistory;
};

} // namespace

namespace {

std::string RunWalk(const std::uint8_t* Data, std::size_t Size, bool Wide) {
    TChoices Choices(Data, Size);
    TWalk Walk(Choices, Wide);
    if (std::string First = Walk.Difference(); !First.empty()) return "at the start: " + First;
    for (int Step = 1; Walk.More(); ++Step) {
        Walk.Step();
        if (std::string Found = Walk.Difference(); !Found.empty())
            return "step " + std::to_string(Step) + ": " + Found + "\nafter:\n" + Walk.History();
    }
    return {};
}

} // namespace

std::string WalkGrid(const std::uint8_t* Data, std::size_t Size) {
    return RunWalk(Data, Size, false);
}

std::string WalkGridWidely(const std::uint8_t* Data, std::size_t Size) {
    return RunWalk(Data, Size, true);
}

int GridWalkInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size > 4096) return 0; // long walks find nothing a short one does not
    const std::string Found = WalkGrid(Data, Size);
    if (Found.empty()) return 0;
    std::fprintf(stderr, "grid walk: %s\n", Found.c_str());
    std::abort();
}

} // namespace grid::fuzz
