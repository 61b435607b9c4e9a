// Counts, insertion, moves and hiding of columns and rows, checked against a
// plain reference model, and the debug grid the alert program fills.
#include "GridModelFixture.h"

#include "grid/foundation/CellStore.h"
#include "grid/model/CellProps.h"
#include "grid/model/Columns.h"
#include "grid/model/Rows.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include "ShownGridFixture.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

using namespace grid;

namespace {

// What the grid should hold: the display order of data rows and columns,
// every value by data numbers, and the sizes and visibility each data row
// and column carries.
struct TReference {
    // Each vector starts with one entry for number 0 so that indices match the grid's 1-based
    // display and data numbers. Rows() and Cols() subtract that entry, so a reference holding only
    // the entry stands for an empty grid.
    std::vector<int> RowOrder{0}; // display position -> data row
    std::vector<int> ColOrder{0};
    // Row 0 begins as an empty vector. The column loops resize it with every other row, and the
    // row and column loops only read from index 1.
    std::vector<std::vector<std::string>> Values{{}}; // [data row][data col]
    std::vector<std::vector<int>> Tags{{}};           // cell properties, the same way
    std::vector<int> RowHeight{0};
    std::vector<int> ColWidth{0};
    std::vector<bool> ColVisible{true};

    // Counted from the display order, which always holds exactly one entry per data row plus the
    // leading 0.
    int Rows() const { return static_cast<int>(RowOrder.size()) - 1; }
    int Cols() const { return static_cast<int>(ColOrder.size()) - 1; }
};

// Applies random edits to a real grid and, step by step, the same edit to a TReference. Matches
// then compares the two. Each edit calls the grid first and only then changes the reference, so
// the reference describes what the grid should now hold.
class TModelWalk {
public:
    // Stored data is switched on so that cell values survive. Both counts are cleared because a
    // new grid is not empty, and the reference starts with no rows or columns. The seed makes each
    // walk repeatable.
    TModelWalk(TgxBaseGrid& Grid, unsigned Seed) : FGrid(Grid), FRandom(Seed) {
        FGrid.SetStoreData(true);
        FGrid.SetGridColCount(0);
        FGrid.SetGridRowCount(0);
    }

    // Yields "v1", "v2", … in order. FNext is raised before use, so after a call it equals the
    // number of tokens made. Because every cell gets a distinct value, a value left in the wrong
    // place shows up as a mismatch.
    std::string Token() { return "v" + std::to_string(++FNext); }
    // Both ends are included: Pick(1, 3) returns 1, 2 or 3.
    int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }

    void InsertRow() {
        // The upper bound is one past the last row, so appending at the end is among the choices.
        const int P = Pick(1, FRef.Rows() + 1);
        FGrid.InsertRow(P);
        // Read before the reference grows, so R is the old row count plus one. The grid gives an
        // inserted row the next data number wherever it is displayed. For example, with 3 rows and
        // P = 2, RowOrder {0,1,2,3} becomes {0,1,4,2,3}.
        const int R = FRef.Rows() + 1;
        FRef.RowOrder.insert(FRef.RowOrder.begin() + P, R);
        // The new row of values gets index R, because Values held R entries before this push. It
        // is filled with Cols()+1 empty strings that SetValue overwrites.
        FRef.Values.emplace_back(static_cast<std::size_t>(FRef.Cols() + 1));
        FRef.Tags.emplace_back(static_cast<std::size_t>(FRef.Cols() + 1));
        // A new row carries the grid's default height, and the same value is recorded by data
        // number.
        FRef.RowHeight.push_back(FGrid.DefaultRowHeight());
        for (int C = 1; C <= FRef.Cols(); ++C)
            SetValue(C, R);
    }

    void InsertCol() {
        // As with rows, the position may be one past the last column. The new column's data number
        // C is fixed before the display order is changed.
        const int P = Pick(1, FRef.Cols() + 1);
        FGrid.InsertCol(P);
        const int C = FRef.Cols() + 1;
        FRef.ColOrder.insert(FRef.ColOrder.begin() + P, C);
        // Every row, including the unused row 0, is widened to C+1 entries so that index C exists
        // for SetValue.
        for (auto& Row : FRef.Values)
            Row.resize(static_cast<std::size_t>(C + 1));
        for (auto& Row : FRef.Tags)
            Row.resize(static_cast<std::size_t>(C + 1));
        FRef.ColWidth.push_back(FGrid.DefaultColWidth());
        // A new column starts shown with the default width.
        FRef.ColVisible.push_back(true);
        for (int R = 1; R <= FRef.Rows(); ++R)
            SetValue(C, R);
    }

    void ShrinkRows() {
        // N may equal the current count, which changes nothing, or 0, which empties the grid. Data
        // rows numbered above N go, together with everything held for them.
        const int N = Pick(0, FRef.Rows());
        FGrid.SetGridRowCount(N);
        // Display order of the remaining rows is kept and the leading 0 is never removed. For
        // example, {0,3,1,2} with N = 2 becomes {0,1,2}.
        std::erase_if(FRef.RowOrder, [N](int R) { return R > N; });
        FRef.Values.resize(static_cast<std::size_t>(N + 1));
        FRef.Tags.resize(static_cast<std::size_t>(N + 1));
        FRef.RowHeight.resize(static_cast<std::size_t>(N + 1));
    }

    void ShrinkCols() {
        // The column counterpart of ShrinkRows. Columns with data numbers above N are removed from
        // the display order and from every per-column vector.
        const int N = Pick(0, FRef.Cols());
        FGrid.SetGridColCount(N);
        std::erase_if(FRef.ColOrder, [N](int C) { return C > N; });
        for (auto& Row : FRef.Values)
            Row.resize(static_cast<std::size_t>(N + 1));
        for (auto& Row : FRef.Tags)
            Row.resize(static_cast<std::size_t>(N + 1));
        FRef.ColWidth.resize(static_cast<std::size_t>(N + 1));
        FRef.ColVisible.resize(static_cast<std::size_t>(N + 1));
    }

    // What a deletion of one data row does: everything kept for it goes,
    // later rows move down one number, then the count drops.
    void DeleteRow() {
        // Returns without counting when no row exists.
        if (FRef.Rows() < 1) return;
        ++Deletions;
        const int R = Pick(1, FRef.Rows());
        // The highest base row number is RowCount() - 1, since RowCount includes the heading row.
        FGrid.DeleteAllAtRow(R, FGrid.RowCount() - 1);
        FGrid.DeleteRowData(R, R);
        // The count drops only after the row's properties and data have been removed.
        FGrid.SetGridRowCount(FRef.Rows() - 1);
        // The reference removes R and renumbers the later rows down by one. For example, deleting
        // data row 2 from {0,2,4,1,3} gives {0,4,1,3}, then {0,3,1,2}.
        std::erase(FRef.RowOrder, R);
        for (int& Data : FRef.RowOrder)
            if (Data > R) --Data;
        // Erasing index R shifts the values, tags and heights of later data rows down, matching
        // their new numbers.
        FRef.Values.erase(FRef.Values.begin() + R);
        FRef.Tags.erase(FRef.Tags.begin() + R);
        FRef.RowHeight.erase(FRef.RowHeight.begin() + R);
    }

    void DeleteCol() {
        if (FRef.Cols() < 1) return;
        // Row and column deletions share this counter.
        ++Deletions;
        const int C = Pick(1, FRef.Cols());
        // The same three grid calls as DeleteRow, in the same order, applied to column C.
        FGrid.DeleteAllAtCol(C, FGrid.ColCount() - 1);
        FGrid.DeleteColData(C, C);
        FGrid.SetGridColCount(FRef.Cols() - 1);
        std::erase(FRef.ColOrder, C);
        for (int& Data : FRef.ColOrder)
            if (Data > C) --Data;
        for (auto& Row : FRef.Values)
            Row.erase(Row.begin() + C);
        for (auto& Row : FRef.Tags)
            Row.erase(Row.begin() + C);
        FRef.ColWidth.erase(FRef.ColWidth.begin() + C);
        // Visibility is per data column too, so it is erased with the rest.
        FRef.ColVisible.erase(FRef.ColVisible.begin() + C);
    }

    void MoveRow() {
        if (FRef.Rows() < 1) return;
        // Only row moves are counted, since MoveCol leaves Moves alone.
        ++Moves;
        const int R = Pick(1, FRef.Rows());
        // P goes only up to Rows(): after R is taken out, inserting at Rows() puts it last. For
        // example, {0,1,2,3} with R = 1 and P = 3 becomes {0,2,3} and then {0,2,3,1}.
        const int P = Pick(1, FRef.Rows());
        // Data row R is placed at display position P.
        FGrid.SetDisplayRownr(R, P);
        std::erase(FRef.RowOrder, R);
        FRef.RowOrder.insert(FRef.RowOrder.begin() + P, R);
    }

    void MoveCol() {
        if (FRef.Cols() < 1) return;
        const int C = Pick(1, FRef.Cols());
        const int P = Pick(1, FRef.Cols());
        // Moves are made through the column object of data column C. The reference applies the
        // same erase-and-insert as MoveRow.
        FGrid.GetCol(C)->SetDisplayCol(P);
        std::erase(FRef.ColOrder, C);
        FRef.ColOrder.insert(FRef.ColOrder.begin() + P, C);
    }

    void SizeRow() {
        if (FRef.Rows() < 1) return;
        const int R = Pick(1, FRef.Rows());
        const int H = Pick(10, 40);
        // Heights are set and recorded by data row, while Matches reads them back by display row.
        FGrid.SetRowHeight(R, H);
        FRef.RowHeight[static_cast<std::size_t>(R)] = H;
    }

    void SizeOrHideCol() {
        if (FRef.Cols() < 1) return;
        const int C = Pick(1, FRef.Cols());
        // Each column edit is equally likely to be a resize or a visibility toggle.
        if (Pick(0, 1) == 0) {
            const int W = Pick(20, 90);
            FGrid.GetCol(C)->SetWidth(W);
            FRef.ColWidth[static_cast<std::size_t>(C)] = W;
        } else {
            // Hiding keeps the stored width, which Matches expects to come back when the column is
            // shown again.
            const bool V = !FRef.ColVisible[static_cast<std::size_t>(C)];
            FGrid.GetCol(C)->SetVisible(V);
            FRef.ColVisible[static_cast<std::size_t>(C)] = V;
        }
    }

    void Step() {
        // Ten equally likely outcomes. Each insert and each delete has one chance in ten. A shrink
        // has one in forty, because its case also needs Pick(0, 3) == 0, so the grid is rarely
        // emptied in one step.
        switch (Pick(0, 9)) {
        case 8:
            DeleteRow();
            break;
        case 9:
            DeleteCol();
            break;
        case 0:
            InsertRow();
            break;
        case 1:
            InsertCol();
            break;
        case 2:
            if (Pick(0, 3) == 0) ShrinkRows();
            break;
        case 3:
            if (Pick(0, 3) == 0) ShrinkCols();
            break;
        case 4:
            MoveRow();
            break;
        case 5:
            MoveCol();
            break;
        case 6:
            SizeRow();
            break;
        // Covers outcome 7.
        default:
            SizeOrHideCol();
            break;
        }
    }

    // Every cell, both mappings, sizes and the visible-column list.
    ::testing::AssertionResult Matches() const {
        // Counts are compared first so that the loops below stay inside both the reference and the
        // grid. The first difference found is returned with where it was.
        if (FGrid.GetGridRowCount() != FRef.Rows() || FGrid.GetGridColCount() != FRef.Cols())
            return ::testing::AssertionFailure() << "counts differ";
        for (int D = 1; D <= FRef.Rows(); ++D) {
            // The display-to-data mapping is checked in both directions.
            const int R = FRef.RowOrder[static_cast<std::size_t>(D)];
            if (FGrid.GetDataRow(D) != R || FGrid.GetDisplayRow(R) != D)
                return ::testing::AssertionFailure() << "row map at display " << D;
            // RowHeights takes a display number, while the reference keeps heights by data number.
            if (FGrid.RowHeights(D) != FRef.RowHeight[static_cast<std::size_t>(R)])
                return ::testing::AssertionFailure() << "height at display row " << D;
        }
        // Display numbers of shown columns, in display order, which is what the grid's
        // visible-column list must hold.
        std::vector<int> Visible;
        for (int D = 1; D <= FRef.Cols(); ++D) {
            const int C = FRef.ColOrder[static_cast<std::size_t>(D)];
            if (FGrid.GetDataCol(D) != C || FGrid.GetDisplayCol(C) != D)
                return ::testing::AssertionFailure() << "column map at display " << D;
            const bool Shown = FRef.ColVisible[static_cast<std::size_t>(C)];
            // A hidden column reports width 0 even though its own width is kept.
            const int Width = Shown ? FRef.ColWidth[static_cast<std::size_t>(C)] : 0;
            if (FGrid.ColWidths(D) != Width)
                return ::testing::AssertionFailure() << "width at display column " << D;
            if (Shown) Visible.push_back(D);
        }
        std::vector<int> Listed;
        // VisibleCols, GetCellValue and GetCellTag are called on a non-const grid, and Matches is
        // const.
        const TgxVisibleItems& Items = const_cast<TgxBaseGrid&>(FGrid).VisibleCols();
        // Items are numbered from 1.
        for (int K = 1; K <= Items.VisibleCount(); ++K)
            Listed.push_back(Items.GetItem(K));
        if (Listed != Visible) return ::testing::AssertionFailure() << "visible columns differ";
        // Values and tags are compared by data numbers, so moves and hiding must leave them
        // untouched. Every cell got a token when its row or column was inserted, so none is
        // expected empty.
        for (int R = 1; R <= FRef.Rows(); ++R)
            for (int C = 1; C <= FRef.Cols(); ++C) {
                const std::string Got =
                    const_cast<TgxBaseGrid&>(FGrid).GetCellValue(C, R).AsString();
                if (Got != FRef.Values[static_cast<std::size_t>(R)][static_cast<std::size_t>(C)])
                    return ::testing::AssertionFailure() << "value at " << C << "," << R;
                // A cell that never received a tag is expected to return 0, the reference's
                // default.
                if (const_cast<TgxBaseGrid&>(FGrid).GetCellTag(C, R) !=
                    FRef.Tags[static_cast<std::size_t>(R)][static_cast<std::size_t>(C)])
                    return ::testing::AssertionFailure() << "tag at " << C << "," << R;
            }
        return ::testing::AssertionSuccess();
    }

private:
    void SetValue(int C, int R) {
        // Token() raises FNext, so the test below sees this cell's own token number.
        const std::string V = Token();
        FGrid.SetCellValue(C, R, Variant(AnsiString(V)));
        FRef.Values[static_cast<std::size_t>(R)][static_cast<std::size_t>(C)] = V;
        // Every fifth cell gets a property of its own.
        if (FNext % 5 == 0) {
            FGrid.SetCellTag(C, R, FNext);
            FRef.Tags[static_cast<std::size_t>(R)][static_cast<std::size_t>(C)] = FNext;
        }
    }

public:
    // Read after the walk to show that deletions and moves really happened.
    int Deletions = 0;
    int Moves = 0;

private:
    // The walk does not own the grid it edits.
    TgxBaseGrid& FGrid;
    TReference FRef;
    std::mt19937 FRandom;
    // Number of tokens made so far, and the source of both values and tags.
    int FNext = 0;
};

} // namespace

TEST_F(GridModelTest, RandomEditsMatchAPlainReferenceModel) {
    // Three seeds, each on a fresh grid, give three different but repeatable walks.
    for (unsigned Seed : {1u, 2u, 3u}) {
        TgxBaseGrid Walked(nullptr);
        TModelWalk Walk(Walked, Seed);
        // Six columns and six rows are built up first, alternating, so that the random edits start
        // from a filled grid. A column inserted while there are no rows gets no values.
        for (int I = 0; I < 6; ++I) {
            Walk.InsertCol();
            Walk.InsertRow();
        }
        for (int Step = 0; Step < 400; ++Step) {
            Walk.Step();
            // ASSERT stops at the first mismatch. The seed and step are reported so the failing
            // walk can be replayed.
            ASSERT_TRUE(Walk.Matches()) << "seed " << Seed << ", step " << Step;
        }
        // Guards against a walk that passes only because it seldom deleted or moved anything.
        EXPECT_GT(Walk.Deletions, 20);
        EXPECT_GT(Walk.Moves, 20);
    }
}

TEST_F(GridModelTest, CountsIgnoreNegativeAndEqualValuesAndReportChanges) {
    std::vector<std::pair<int, int>> Reported;
    // Records each reported change as an (old, new) pair.
    Grid->OnColCountChanged = [&](TObject*, int Old, int New) { Reported.emplace_back(Old, New); };
    // Equal to the grid's current count, so nothing is reported, as the expected list shows.
    Grid->SetGridColCount(4);
    // A negative count is clamped to 0, and that change is reported as (4, 0).
    Grid->SetGridColCount(-3);
    EXPECT_EQ(Grid->GetGridColCount(), 0);
    // ColCount also counts column 0, so an empty grid still has one base column.
    EXPECT_EQ(Grid->ColCount(), 1);
    Grid->SetGridColCount(2);
    EXPECT_EQ(Reported, (std::vector<std::pair<int, int>>{{4, 0}, {0, 2}}));
}

TEST_F(GridModelTest, CountEventsStaySilentWhileLoading) {
    // Makes the protected Loading callable from the test.
    struct Loadable : TgxBaseGrid {
        using TComponent::Loading;
        using TgxBaseGrid::TgxBaseGrid;
    };
    Grid = std::make_unique<Loadable>(nullptr);
    auto* Loaded = static_cast<Loadable*>(Grid.get());
    int Events = 0;
    Grid->OnColCountChanged = [&](TObject*, int, int) { ++Events; };
    // While loading, count changes happen without the event.
    Loaded->Loading();
    Grid->SetGridColCount(6);
    EXPECT_EQ(Events, 0);
    // After Loaded the event is back, and only the change to 7 counts.
    Grid->Loaded();
    Grid->SetGridColCount(7);
    EXPECT_EQ(Events, 1);
    int Status = 0;
    Grid->OnGridStatusChanged = [&](TObject*, TgxGridStatus, TgxGridStatus) { ++Status; };
    // Loading again does not silence the status event: it still fires once.
    Loaded->Loading();
    Grid->DoGridStatusChanged(grNormal, grRowSelect);
    EXPECT_EQ(Status, 1);
}

TEST_F(GridModelTest, InsertRowAppendsAtTheEndButNotBeyond) {
    std::vector<int> Inserted;
    // Overrides the insertion hook to record each inserted data row. The hook is reached only for
    // inserts that took place.
    struct Counting : TgxBaseGrid {
        using TgxBaseGrid::TgxBaseGrid;
        std::vector<int>* Seen = nullptr;
        void RowInserted(int DataRow, bool) override { Seen->push_back(DataRow); }
    } Counted(nullptr);
    // The name starts the error text checked below.
    Counted.SetName("Grid1");
    Counted.Seen = &Inserted;
    // A new grid has four data rows, so position 5 is one past the end and appends: the new data
    // row 5 is shown at display 5.
    Counted.InsertRow(5);
    EXPECT_EQ(Counted.GetGridRowCount(), 5);
    EXPECT_EQ(Counted.GetDisplayRow(5), 5);
    // Position 7 is beyond one past the end (6) and is refused with the grid's name and the index.
    EXPECT_EQ(GridError([&] { Counted.InsertRow(7); }), "Grid1: Row index 7 out of range");
    Counted.SetReportInvalidOps(false);
    // With reporting off, the same call does nothing: no error, no count change, no hook.
    Counted.InsertRow(7);
    EXPECT_EQ(Counted.GetGridRowCount(), 5);
    Counted.InsertRow(1);
    // Inserted at the top, the new row still takes the next data number, 6.
    EXPECT_EQ(Counted.GetDataRow(1), 6);
    EXPECT_EQ(Inserted, (std::vector<int>{5, 6}));
}

TEST_F(GridModelTest, TheInsertionRowNeverCountsAsADataRow) {
    // Edit-insert mode adds an insertion row after the data rows.
    Grid->SetGridMode(gmEditInsert);
    Grid->SetGridRowCount(3);
    EXPECT_EQ(Grid->GetGridRowCount(), 3);
    // Heading, 3 data rows and the insertion row make 5.
    EXPECT_EQ(Grid->RowCount(), 5);
    EXPECT_TRUE(Grid->IsInsertRow(4));
    // The insertion row maps to no data row (-1).
    EXPECT_EQ(Grid->GetDataRow(4), -1);
    Grid->SetGridRowCount(4);
    EXPECT_EQ(Grid->RowCount(), 6);
    // Growing by one moves the insertion row to 5, and display row 4 becomes data row 4.
    EXPECT_EQ(Grid->GetDataRow(4), 4);
}

TEST_F(GridModelTest, ShrinkingDropsPropertiesAndValuesOfTheLostColumns) {
    Grid->SetStoreData(true);
    Grid->SetCellColor(4, 2, clRed);
    Grid->SetCellValue(4, 2, Variant("gone"));
    Grid->SetCellColor(2, 2, clRed);
    // Column 4 is displayed first before the shrink, which must still drop it by data number.
    Grid->GetCol(4)->SetDisplayCol(1);
    Grid->SetGridColCount(3);
    // Only the property of column 2 remains, since column 4's colour went with it.
    EXPECT_EQ(Grid->CellProps()->Count(), 1);
    EXPECT_NE(Grid->CellProps()->Find(2, 2), nullptr);
    // After the shrink, the remaining columns are back in data order.
    for (int D = 1; D <= 3; ++D)
        EXPECT_EQ(Grid->GetDataCol(D), D);
    Grid->SetGridColCount(4);
    // A column grown again starts with no value and no colour.
    EXPECT_TRUE(Grid->GetCellValue(4, 2).AsString().empty());
    EXPECT_EQ(Grid->GetCellColor(4, 2), clNone);
}

TEST_F(GridModelTest, HidingARowKeepsItsHeight) {
    Grid->SetRowHeight(2, 30);
    Grid->SetRowVisible(2, false);
    // RowHeights gives the displayed height, 0 while hidden; GetRowHeight keeps the set 30.
    EXPECT_EQ(Grid->RowHeights(2), 0);
    EXPECT_EQ(Grid->GetRowHeight(2), 30);
    Grid->SetRowVisible(2, true);
    EXPECT_EQ(Grid->RowHeights(2), 30);
}

TEST_F(GridModelTest, ResizeEventsReportDataNumbers) {
    std::vector<int> Resized;
    Grid->OnColResized = [&](TObject*, int DataCol) { Resized.push_back(DataCol); };
    // Data column 2 is moved to display position 4.
    Grid->GetCol(2)->SetDisplayCol(4);
    Grid->GetCol(2)->SetWidth(90);
    // The event names the data column even though it is shown at position 4.
    EXPECT_EQ(Resized, std::vector<int>{2});
    EXPECT_EQ(Grid->ColWidths(4), 90);
}

TEST_F(GridModelTest, FixedCountsAreClampedToTheGrid) {
    // The fixture grid has four data rows, so RowCount is 5. The fixed rows are clamped to
    // RowCount() - 1, which leaves one row to scroll.
    Grid->SetFixedRowCount(10);
    EXPECT_EQ(Grid->FixedRows(), Grid->RowCount() - 1);
    Grid->SetFixedRowCount(-1);
    // A negative value is ignored and the property keeps 10, even though the fixed rows in use
    // were clamped.
    EXPECT_EQ(Grid->FixedRowCount(), 10);
    Grid->SetRowBarOn(false);
    // Turning the row bar off zeroes column 0's width but keeps its set width and the column
    // itself.
    EXPECT_EQ(Grid->ColWidths(0), 0);
    EXPECT_EQ(Grid->GetRowBarWidth(), 14);
    EXPECT_EQ(Grid->ColCount(), 5);
}

// A fixed count as large as the property takes fixes every column (row)
// but one; a count whose base count would not fit is refused, naming it,
// and the grid keeps its counts.
TEST_F(GridModelTest, CountsAtTheEndsOfTheirRange) {
    // Fixed counts of int max are kept as set and clamped in use.
    const int Max = std::numeric_limits<int>::max();
    Grid->SetGridColCount(4);
    Grid->SetGridRowCount(3);
    Grid->SetFixedColCount(Max);
    Grid->SetFixedRowCount(Max);
    // With 4 columns, ColCount is 5 and all but the last base column are fixed; rows are clamped
    // the same way.
    EXPECT_EQ(Grid->FixedCols(), Grid->ColCount() - 1);
    EXPECT_EQ(Grid->FixedRows(), Grid->RowCount() - 1);
    EXPECT_EQ(Grid->FixedColCount(), Max);
    Grid->SetGridColCount(6);
    Grid->SetGridRowCount(5);
    // After growing, the clamp follows the new counts: ColCount 7 gives 6 fixed columns and
    // RowCount 6 gives 5 fixed rows.
    EXPECT_EQ(Grid->FixedCols(), 6);
    EXPECT_EQ(Grid->FixedRows(), 5);
    struct Case {
        const char* Name;
        std::function<void()> Set;
        std::string Error;
    };
    // A count whose base count would not fit in an int is refused. The third case's name ties the
    // refusal of int max - 1 rows to an insertion row.
    const Case Cases[] = {
        {"columns", [&] { Grid->SetGridColCount(Max); },
         "Grid1: Column count 2147483647 out of range"},
        {"rows", [&] { Grid->SetGridRowCount(Max); }, "Grid1: Row count 2147483647 out of range"},
        {"rows and an insertion row", [&] { Grid->SetGridRowCount(Max - 1); },
         "Grid1: Row count 2147483646 out of range"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // GridError yields the error text. Each refusal must leave both counts and ColCount as
        // they were.
        EXPECT_EQ(GridError(C.Set), C.Error);
        EXPECT_EQ(Grid->GetGridColCount(), 6);
        EXPECT_EQ(Grid->GetGridRowCount(), 5);
        EXPECT_EQ(Grid->ColCount(), 7);
    }
}

TEST_F(GridModelTest, WithoutAWindowNothingIsInView) {
    // A grid without a window has nothing in view: every view measure is 0 and no row is in view.
    EXPECT_EQ(Grid->MaxVisibleRow(), 0);
    EXPECT_EQ(Grid->MaxVisibleCol(), 0);
    EXPECT_EQ(Grid->GetMaxTopRow(), 0);
    EXPECT_EQ(Grid->CompVisibleRows(1), 0);
    EXPECT_EQ(Grid->CalcTextHeight(), 0);
    EXPECT_FALSE(Grid->RowInView(1));
}

// ---- the program's debug grid
// ---------------------------------------------------------------------

namespace {

// Builds the six-column alert grid with headings and widths, no rows, browse mode, word wrap and
// stored data.
void MakeDebugGrid(TgxBaseGrid& Grid) {
    // Columns must exist before GetCol(C) is used on them below.
    Grid.SetGridColCount(6);
    Grid.SetGridRowCount(0);
    // Heading and width for each of data columns 1 to 6, in that order.
    const std::pair<const char*, int> Columns[] = {{"HistoryString", 221},   {"Alert Id", 46},
                                                   {"Date Triggered", 148},  {"Triggered By", 102},
                                                   {"Alert Recipient", 103}, {"Priority", 39}};
    for (int C = 1; C <= 6; ++C) {
        Grid.GetCol(C)->SetHeading(Columns[C - 1].first);
        Grid.GetCol(C)->SetWidth(Columns[C - 1].second);
    }
    Grid.SetGridMode(gmBrowse);
    Grid.SetWordWrap(uiOn);
    Grid.SetStoreData(true);
}

// What alert creation does for one alert.
void AddAlert(TgxBaseGrid& Grid, const AnsiString& Message, int AlertNbr) {
    // Appends one row; the new data row's number equals the new count.
    Grid.SetGridRowCount(Grid.GetGridRowCount() + 1);
    const int R = Grid.GetGridRowCount();
    Grid.SetCellValue(1, R, Variant(Message));
    // An integer value, read back later as its decimal text.
    Grid.SetCellValue(2, R, Variant(AlertNbr));
    // Columns 3 to 6 get the same values for every alert.
    Grid.SetCellValue(3, R, Variant("9:05 AM 12/31/24"));
    Grid.SetCellValue(4, R, Variant(17));
    Grid.SetCellValue(5, R, Variant(23));
    Grid.SetCellValue(6, R, Variant(2));
    // The height is 14 per text line of the message cell. For example, a three-line message gives
    // 42 and a one-line message 14.
    Grid.SetRowHeight(R, Grid.GetCellTextLines(1, R) * 14);
}

} // namespace

TEST_F(GridModelTest, TheDebugGridTakesTenThousandAlertsWithoutAWindow) {
    MakeDebugGrid(*Grid);
    // Odd alerts carry a three-line message with CR LF breaks, and even alerts a one-line message.
    for (int I = 1; I <= 10000; ++I)
        AddAlert(
            *Grid,
            I % 2 ? "Job 1001 is over budget\r\nEstimate 120.00\r\nActual 150.00" : "Short one", I);
    ASSERT_EQ(Grid->GetGridRowCount(), 10000);
    EXPECT_EQ(Grid->GetCellTextLines(1, 1), 3);
    // The three-line message gives 3 × 14.
    EXPECT_EQ(Grid->GetRowHeight(1), 42);
    // Rows were never moved, yet the height is read through the display mapping as well.
    EXPECT_EQ(Grid->RowHeights(Grid->GetDisplayRow(1)), 42);
    EXPECT_EQ(Grid->GetCellTextLines(1, 2), 1);
    EXPECT_EQ(Grid->GetRowHeight(2), 14);
    EXPECT_EQ(Grid->GetCellValue(2, 9999).AsString(), "9999");
    EXPECT_EQ(Grid->GetCellValue(3, 10000).AsString(), "9:05 AM 12/31/24");
    // Rows of the default height hold no row object.
    EXPECT_EQ(Grid->GridRows()->ObjectCount(), 1 + 5000);
    Grid->SetGridRowCount(0);
    EXPECT_EQ(Grid->GetGridRowCount(), 0);
    // Emptying the grid releases every row object but that one.
    EXPECT_EQ(Grid->GridRows()->ObjectCount(), 1);
}

TEST_F(GridModelTest, MovingAndHidingColumnsKeepsValuesWithTheirDataNumbers) {
    MakeDebugGrid(*Grid);
    for (int I = 1; I <= 20; ++I)
        AddAlert(*Grid, "Alert " + std::to_string(I), I);
    Grid->SetCellColor(2, 5, clRed);
    Grid->SetCellColor(3, 6, clTeal);
    // Data column 2 goes to display 5, so the display order becomes data columns 1, 3, 4, 5, 2, 6.
    Grid->GetCol(2)->SetDisplayCol(5);
    Grid->GetCol(3)->SetVisible(false);
    EXPECT_EQ(Grid->GetDisplayCol(2), 5);
    EXPECT_EQ(Grid->GetDataCol(5), 2);
    // Data column 3 is therefore at display 2, and hidden, so its width there is 0.
    EXPECT_EQ(Grid->GetDisplayCol(3), 2);
    EXPECT_EQ(Grid->ColWidths(2), 0);
    // Display 5 shows data column 2 with its own width.
    EXPECT_EQ(Grid->ColWidths(5), 46);
    // Values stay with their data numbers after the move and the hide.
    for (int R = 1; R <= 20; ++R) {
        EXPECT_EQ(Grid->GetCellValue(2, R).AsString(), std::to_string(R));
        EXPECT_EQ(Grid->GetCellValue(1, R).AsString(), "Alert " + std::to_string(R));
    }
    EXPECT_EQ(Grid->GetCellColor(2, 5), clRed);
    EXPECT_EQ(Grid->GetCellColor(3, 6), clTeal);
    std::vector<int> Visible;
    for (int K = 1; K <= Grid->VisibleCols().VisibleCount(); ++K)
        Visible.push_back(Grid->VisibleCols().GetItem(K));
    // Display position 2, holding the hidden data column 3, is left out.
    EXPECT_EQ(Visible, (std::vector<int>{1, 3, 4, 5, 6}));
}

TEST_F(GridModelTest, GrowingColumnsWithOneHiddenExtendsTheVisibleList) {
    Grid->GetCol(2)->SetVisible(false);
    // The new columns 5 and 6 join the list after the existing ones, and the hidden column stays
    // out.
    Grid->SetGridColCount(6);
    std::vector<int> Visible;
    for (int K = 1; K <= Grid->VisibleCols().VisibleCount(); ++K)
        Visible.push_back(Grid->VisibleCols().GetItem(K));
    EXPECT_EQ(Visible, (std::vector<int>{1, 3, 4, 5, 6}));
}

TEST_F(GridModelTest, ARowAddedAfterAShrinkInheritsNothingFromTheRowThatWent) {
    Grid->SetGridMode(gmEditInsert);
    Grid->SetGridRowCount(4);
    Grid->SetRowColor(4, clRed);
    // Height, colour and a tag are all set on data row 4 before it goes.
    Grid->SetRowHeight(4, 40);
    Grid->SetCellTag(2, 4, 7);
    Grid->SetGridRowCount(3);
    // After the shrink, display row 4 is the insertion row and shows the default height.
    EXPECT_EQ(Grid->RowHeights(4), Grid->DefaultRowHeight()); // the insertion row
    Grid->SetGridRowCount(4);
    // Row 4 grown again is a new row: no colour, default height and tag 0.
    EXPECT_EQ(Grid->GetRowColor(4), clNone);
    EXPECT_EQ(Grid->GetRowHeight(4), Grid->DefaultRowHeight());
    EXPECT_EQ(Grid->RowHeights(4), Grid->DefaultRowHeight());
    EXPECT_EQ(Grid->GetCellTag(2, 4), 0);
}

TEST_F(GridModelTest, TheRowCountEventFollowsDataRowsAlsoWhenTheInsertionRowTakesTheirPlace) {
    std::vector<std::pair<int, int>> Reported;
    // Records row count changes as (old, new).
    Grid->OnRowCountChanged = [&](TObject*, int Old, int New) { Reported.emplace_back(Old, New); };
    Grid->SetGridMode(gmEditInsert);
    Grid->SetGridRowCount(3); // the base count stays 5: 3 rows, the insertion row, the heading
    EXPECT_EQ(Grid->RowCount(), 5);
    // Only the change in data rows is reported, even though the base count did not change.
    EXPECT_EQ(Reported, (std::vector<std::pair<int, int>>{{4, 3}}));
}

// Counts, fixed columns and rows, the row bar and heading, and how far the
// top-left cell may go, on a shown grid.
namespace {

class LayoutCounts : public ShownGridFixture {
protected:
    // Sends a key press and release of "x" to the grid's widget. The test using it relies on this
    // starting an edit in the current cell.
    void TypeInCurrentCell() {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QApplication::sendEvent(Grid->Widget(), &Press);
        QKeyEvent Release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
        QApplication::sendEvent(Grid->Widget(), &Release);
    }
    // The first top row from which the rows to the end fit below the
    // fixed rows.
    int FittingTopRow() const {
        // The last base row is always counted whole.
        const int Last = Grid->RowCount() - 1;
        int Sum = Grid->FixedHeight() + Grid->RowHeights(Last);
        int Top = Last;
        // Adds the row above while it still fits in the client height and no fixed row is reached.
        // For example, with client 100, fixed 15 and heights 37, 11, 11, 37 from the bottom up:
        // 52, then 63, then 74 fit, and 111 does not, so Top is two rows above the last. Hidden
        // rows add 0.
        while (Top > Grid->FixedRows() && Sum + Grid->RowHeights(Top - 1) <= Grid->ClientHeight()) {
            --Top;
            Sum += Grid->RowHeights(Top);
        }
        return Top;
    }
};

TEST_F(LayoutCounts, CountsAndTheirBaseGridSizes) {
    // ShowGrid takes columns, then rows.
    ShowGrid(5, 7);
    // One extra base column for the row bar and one extra base row for the heading.
    EXPECT_EQ(Grid->ColCount(), 6);
    EXPECT_EQ(Grid->RowCount(), 8);
    std::vector<std::pair<int, int>> ColCounts, RowCounts;
    Grid->OnColCountChanged = [&](TObject*, int Old, int New) { ColCounts.emplace_back(Old, New); };
    Grid->OnRowCountChanged = [&](TObject*, int Old, int New) { RowCounts.emplace_back(Old, New); };
    // Equal to the current count, so nothing is reported.
    Grid->SetGridColCount(5); // unchanged: nothing
    // Clamped to 0 and reported as (7, 0). The column count set to -1 is likewise reported once,
    // as (5, 0).
    Grid->SetGridRowCount(-4); // below 0: none
    Grid->SetGridColCount(-1);
    EXPECT_EQ(Grid->GetGridColCount(), 0);
    EXPECT_EQ(Grid->GetGridRowCount(), 0);
    EXPECT_EQ(Grid->ColCount(), 1);
    EXPECT_EQ(Grid->RowCount(), 1);
    EXPECT_EQ(ColCounts, (std::vector<std::pair<int, int>>{{5, 0}}));
    EXPECT_EQ(RowCounts, (std::vector<std::pair<int, int>>{{7, 0}}));
    Grid->SetGridMode(TgxGridMode::gmEditInsert);
    Grid->SetGridRowCount(3);
    EXPECT_TRUE(Grid->InsertionRowShown());
    // Heading, 3 data rows and the insertion row make 5.
    EXPECT_EQ(Grid->RowCount(), 5);
    EXPECT_EQ(Grid->GetGridRowCount(), 3);
}

TEST_F(LayoutCounts, FixedCountsIncludeTheRowBarAndHeadingAndStayInsideTheGrid) {
    ShowGrid(6, 5);
    EXPECT_EQ(Grid->FixedColCount(), 0);
    // The row bar column counts as fixed even though no data column is.
    EXPECT_EQ(Grid->FixedCols(), 1);
    EXPECT_EQ(Grid->FixedRows(), 1);
    struct Case {
        int Set, Kept, Internal;
    };
    // Each case gives the value set, the value the property keeps, and the fixed rows in use
    // (heading included). -1 is ignored. 9 is kept but clamped to 5, that is RowCount() - 1 with 5
    // rows and a heading. 0 leaves only the heading fixed.
    const Case Cases[] = {{2, 2, 3}, {-1, 2, 3}, {9, 9, 5}, {0, 0, 1}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Set);
        Grid->SetFixedRowCount(C.Set);
        EXPECT_EQ(Grid->FixedRowCount(), C.Kept);
        EXPECT_EQ(Grid->FixedRows(), C.Internal);
        int Height = 0;
        for (int r = 0; r < Grid->FixedRows(); ++r) Height += Grid->RowHeights(r);
        // The fixed height is the sum of the fixed rows' heights.
        EXPECT_EQ(Grid->FixedHeight(), Height);
        // The top row is moved out of the fixed area whenever it grows.
        EXPECT_GE(Grid->TopRow(), Grid->FixedRows());
    }
    Grid->SetFixedColCount(2);
    // Two fixed data columns plus the row bar make 3.
    EXPECT_EQ(Grid->FixedCols(), 3);
    EXPECT_EQ(Grid->FixedWidth(), Grid->ColWidths(0) + Grid->ColWidths(1) + Grid->ColWidths(2));
    EXPECT_GE(Grid->LeftCol(), 3);
    // Fewer columns than fixed ones: every column but the last one stays fixed.
    Grid->SetGridColCount(2);
    // ColCount is 3, so FixedCols is clamped to 2 and the last column stays scrollable.
    EXPECT_EQ(Grid->FixedCols(), 2);
    EXPECT_EQ(Grid->FixedWidth(), Grid->ColWidths(0) + Grid->ColWidths(1));
    Grid->SetGridColCount(6);
    // Growing again brings back the full fixed count from the property.
    EXPECT_EQ(Grid->FixedCols(), 3);
    EXPECT_EQ(Grid->FixedWidth(), Grid->ColWidths(0) + Grid->ColWidths(1) + Grid->ColWidths(2));
}

TEST_F(LayoutCounts, GridLinesGiveTheLineWidths) {
    ShowGrid(2, 2);
    struct Case {
        TgxGridLines Lines;
        int Horz, Vert;
    };
    // Each case gives the line setting and the expected horizontal and vertical line widths.
    const Case Cases[] = {{TgxGridLines::glNone, 0, 0},
                          {TgxGridLines::glHorzLines, 1, 0},
                          {TgxGridLines::glVertLines, 0, 1},
                          {TgxGridLines::glBoth, 1, 1}};
    for (const Case& C : Cases) {
        Grid->SetGridLines(C.Lines);
        EXPECT_EQ(Grid->HorzLineWidth(), C.Horz);
        EXPECT_EQ(Grid->VertLineWidth(), C.Vert);
    }
}

TEST_F(LayoutCounts, TheMaximumTopRowShowsTheLastRowWhole) {
    ShowGrid(3, 40);
    // Rows that fit the window: the first scrollable row.
    Grid->SetGridRowCount(3);
    EXPECT_EQ(Grid->GetMaxTopRow(), Grid->FixedRows());
    Grid->SetFixedRowCount(1);
    // One fixed data row plus the heading makes 2.
    EXPECT_EQ(Grid->GetMaxTopRow(), 2);
    Grid->SetFixedRowCount(0);
    Grid->SetGridRowCount(40);
    // Every third row is 37 high and the others 11, so the rows fitting at the bottom depend on
    // where the tall rows fall.
    for (int r = 1; r <= 40; ++r) Grid->SetRowHeight(r, r % 3 == 0 ? 37 : 11);
    const int Top = FittingTopRow();
    EXPECT_EQ(Grid->GetMaxTopRow(), Top);
    // The row above grown to end exactly on the client's bottom edge still
    // fits; a pixel more and it does not.
    int Sum = Grid->FixedHeight();
    for (int r = Top; r < Grid->RowCount(); ++r) Sum += Grid->RowHeights(r);
    // The height that would make the row above Top end exactly on the client's bottom edge.
    const int Exact = Grid->ClientHeight() - Sum;
    // Guards the case where the rows already fill the client and no such height exists.
    ASSERT_GT(Exact, 0);
    // SetRowHeight takes a data number, so the display row is mapped first.
    Grid->SetRowHeight(Grid->GetDataRow(Top - 1), Exact);
    ASSERT_EQ(Grid->RowHeights(Top - 1), Exact);
    // Exactly filling still counts as fitting, since the loop in FittingTopRow uses <=.
    EXPECT_EQ(Grid->GetMaxTopRow(), Top - 1);
    Grid->SetRowHeight(Grid->GetDataRow(Top - 1), Exact + 1);
    EXPECT_EQ(Grid->GetMaxTopRow(), Top);
    // A hidden row costs nothing.
    Grid->SetRowVisible(Grid->GetDataRow(Top + 1), false);
    EXPECT_EQ(Grid->GetMaxTopRow(), FittingTopRow());
    // The top row is held to it.
    Grid->SetTopRow(40);
    // Forces the pending top-left check, which pulls row 40 back to the maximum.
    Grid->CheckTopLeftNow();
    EXPECT_LE(Grid->TopRow(), Grid->GetMaxTopRow());
}

TEST_F(LayoutCounts, TheMaximumLeftColumnShowsTheLastColumnWhole) {
    ShowGrid(30, 3);
    // Mirrors FittingTopRow for columns, starting from the last column, 30.
    int Sum = Grid->FixedWidth() + Grid->ColWidths(30);
    int Left = 30;
    while (Left > Grid->FixedCols() && Sum + Grid->ColWidths(Left - 1) <= Grid->ClientWidth()) {
        --Left;
        Sum += Grid->ColWidths(Left);
    }
    EXPECT_EQ(Grid->GetMaxLeftCol(), Left);
    Grid->SetGridColCount(2);
    // Two columns fit, so the first scrollable column is the maximum.
    EXPECT_EQ(Grid->GetMaxLeftCol(), Grid->FixedCols());
}

TEST_F(LayoutCounts, NoWindowNoMaximum) {
    // A Qt application exists before the grid is made, but the grid is never shown.
    EnsureQtApplication();
    TgxGrid Loose(nullptr);
    Loose.SetGridRowCount(50);
    EXPECT_EQ(Loose.GetMaxTopRow(), 0);
    EXPECT_EQ(Loose.GetMaxLeftCol(), 0);
}

TEST_F(LayoutCounts, RowBarAndHeadingAreColumnAndRowZero) {
    ShowGrid(4, 4);
    EXPECT_TRUE(Grid->GetRowBarOn());
    EXPECT_EQ(Grid->GetRowBarWidth(), 14);
    EXPECT_TRUE(Grid->GetHeadingOn());
    // Default row bar width and heading height.
    EXPECT_EQ(Grid->GetHeadingHeight(), 15);
    // Left edge of cell (1,1) while the row bar is shown, to compare after hiding it.
    const int Col1 = Grid->CellRect(1, 1).Left;
    Grid->SetRowBarOn(false);
    EXPECT_FALSE(Grid->GetRowBarOn());
    // Column 0 stays in the grid but hidden, so ColCount remains 5 and data numbers are unchanged.
    EXPECT_FALSE(Grid->GridCols()->GetCol(0)->Visible());
    EXPECT_EQ(Grid->ColCount(), 5);
    EXPECT_EQ(Grid->ColWidths(0), 0);
    EXPECT_LT(Grid->CellRect(1, 1).Left, Col1);
    EXPECT_EQ(Grid->GetDataCol(1), 1);
    Grid->SetHeadingHeight(30);
    EXPECT_EQ(Grid->GetHeadingHeight(), 30);
    // The heading height is the height of row 0's object.
    EXPECT_EQ(Grid->GetRow(0)->Height(), 30);
    EXPECT_EQ(Grid->RowHeights(0), 30);
    Grid->SetHeadingOn(false);
    // Hiding the heading zeroes its displayed height.
    EXPECT_EQ(Grid->RowHeights(0), 0);
    // Set while the bar is off, and applied once it is turned on.
    Grid->SetRowBarWidth(20);
    Grid->SetRowBarOn(true);
    EXPECT_EQ(Grid->ColWidths(0), 20);
    // No data column is fixed, so the row bar alone is the fixed width.
    EXPECT_EQ(Grid->FixedWidth(), 20);
}

TEST_F(LayoutCounts, ACountBelowAnEditThatWillNotEndStays) {
    ShowGrid(5, 5);
    Grid->SetFocus();
    Grid->SetCurrentCell(4, 4);
    TypeInCurrentCell();
    ASSERT_TRUE(Grid->CellEditing());
    // Every attempt to end the edit is cancelled, so the edited cell at (4,4) cannot be left.
    Grid->OnEndCellEdit = [](TObject*, int, int, bool& Cancel) { Cancel = true; };
    // Both shrinks would remove the edited cell and are refused, leaving counts and current cell
    // as they were.
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(2);
    EXPECT_EQ(Grid->GetGridColCount(), 5);
    EXPECT_EQ(Grid->GetGridRowCount(), 5);
    EXPECT_EQ(Grid->Col(), 4);
    EXPECT_EQ(Grid->Row(), 4);
}

TEST_F(LayoutCounts, ShrinkingForgetsWhatTheGoneColumnsAndRowsHeld) {
    ShowGrid(5, 5);
    Grid->SetStoreData(true);
    Grid->SetCellValue(5, 5, Variant(AnsiString("corner")));
    Grid->SetCellColor(5, 2, clRed);
    Grid->SetCellColor(2, 5, clBlue);
    // The current cell lies in the column and row about to go.
    Grid->SetCurrentCell(5, 5);
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    // The current cell is pulled back into the remaining grid.
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_EQ(Grid->Row(), 3);
    Grid->SetGridColCount(5);
    Grid->SetGridRowCount(5);
    // The regrown row and column hold nothing of what was there before, and the current cell does
    // not return.
    EXPECT_EQ(VarToStr(Grid->GetCellValue(5, 5)), "");
    EXPECT_EQ(Grid->GetCellColor(5, 2), clNone);
    EXPECT_EQ(Grid->GetCellColor(2, 5), clNone);
    EXPECT_EQ(Grid->Col(), 3);
}

TEST_F(LayoutCounts, InsertingTakesPositionsUpToOnePastTheEnd) {
    ShowGrid(3, 5);
    std::vector<int> InsertedCols, InsertedRows;
    // Both insert events report the new data number and ByUser false, since the inserts come from
    // code.
    Grid->OnInsertCol = [&](TObject*, int DataCol, bool ByUser) {
        EXPECT_FALSE(ByUser);
        InsertedCols.push_back(DataCol);
    };
    Grid->OnInsertRow = [&](TObject*, int DataRow, bool ByUser) {
        EXPECT_FALSE(ByUser);
        InsertedRows.push_back(DataRow);
    };
    // Position 6 with 5 rows is one past the end, so it appends data row 6.
    Grid->InsertRow(6);
    EXPECT_EQ(Grid->GetGridRowCount(), 6);
    EXPECT_EQ(Grid->GetDataRow(6), 6);
    Grid->InsertRow(2);
    EXPECT_EQ(Grid->GetGridRowCount(), 7);
    // Inserted at display 2, the row still takes the next data number, 7.
    EXPECT_EQ(Grid->GetDataRow(2), 7);
    Grid->InsertCol(1);
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    EXPECT_EQ(Grid->GetDataCol(1), 4);
    // The column found by data number 4 is shown first.
    EXPECT_EQ(Grid->GetCol(Variant(4))->DisplayCol(), 1);
    EXPECT_EQ(InsertedCols, (std::vector<int>{4}));
    EXPECT_EQ(InsertedRows, (std::vector<int>{6, 7}));
    // One past one past the end: refused and named.
    for (int Kind = 0; Kind < 2; ++Kind) {
        try {
            if (Kind == 0)
                Grid->InsertRow(9);
            else
                Grid->InsertCol(6);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGridOperation& E) {
            EXPECT_NE(E.Message.find(Kind == 0 ? "Row index 9 out of range"
                                               : "Column index 6 out of range"),
                      AnsiString::npos)
                << E.Message;
        }
    }
    // With reporting off, position 0 is ignored quietly: counts stay and no event fires.
    Grid->SetReportInvalidOps(false);
    Grid->InsertRow(0);
    Grid->InsertCol(0);
    EXPECT_EQ(Grid->GetGridRowCount(), 7);
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    EXPECT_EQ(InsertedRows.size(), 2U);
}

TEST_F(LayoutCounts, InViewFollowsTheTopLeftCellAndTheWindow) {
    ShowGrid(40, 40);
    // One fixed data column plus the row bar: base columns 0 and 1 are fixed.
    Grid->SetFixedColCount(1);
    Grid->SetLeftCol(6);
    Grid->SetTopRow(8);
    const int MaxCol = Grid->MaxVisibleCol();
    const int MaxRow = Grid->MaxVisibleRow();
    struct Case {
        int N;
        bool Col, Row;
    };
    // Each case gives a number and whether it is in view as a column and as a row. Column 1 is
    // fixed and always in view, columns 2 to 5 are scrolled out, and 6 is the left column. Rows
    // have only the heading fixed, so 1 to 7 are out and 8 is the top row. For the last two cases,
    // whether the number is in view as a row depends on where the column limit falls against the
    // row limit.
    const Case Cases[] = {{0, false, false}, {1, true, false},   {2, false, false},
                          {5, false, false}, {6, true, false},   {8, true, true},
                          {MaxCol, true, MaxCol >= 8 && MaxCol <= MaxRow},
                          {MaxCol + 1, false, MaxCol + 1 >= 8 && MaxCol + 1 <= MaxRow}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.N);
        EXPECT_EQ(Grid->ColInView(C.N), C.Col);
        EXPECT_EQ(Grid->RowInView(C.N), C.Row);
    }
    EXPECT_FALSE(Grid->RowInView(MaxRow + 1));
    EXPECT_TRUE(Grid->CellVisible(6, 8));
    // Column 1 stays in view as a fixed column while the others scroll.
    EXPECT_TRUE(Grid->CellVisible(1, 8));
    EXPECT_FALSE(Grid->CellVisible(3, 8)); // scrolled out to the left
}

TEST_F(LayoutCounts, TopLeftChecksWaitForTheEndOfAFastAssign) {
    ShowGrid(3, 60);
    Grid->SetTopRow(40);
    std::vector<std::pair<int, int>> Moves;
    // Records each top-row change as (old, new).
    Grid->OnTopLeftChanged = [&](TObject*, int, int OldRow, int, int NewRow, bool) {
        Moves.emplace_back(OldRow, NewRow);
    };
    // While fast assign is on, neither the count change nor SetTopRow reports a top-left change.
    Grid->SetFastAssign(true);
    Grid->SetGridRowCount(45);
    Grid->SetTopRow(44);
    EXPECT_TRUE(Moves.empty());
    // Ending fast assign runs the deferred check: the top row is clamped once and reported once,
    // from the row it held before.
    Grid->SetFastAssign(false);
    EXPECT_LE(Grid->TopRow(), Grid->GetMaxTopRow());
    EXPECT_GE(Grid->TopRow(), Grid->FixedRows());
    ASSERT_EQ(Moves.size(), 1U);
    EXPECT_EQ(Moves[0], std::make_pair(40, Grid->TopRow()));
}

TEST_F(LayoutCounts, AGridGrowingFromNoColumnsGetsItsRowBarAndFixedColumnsBack) {
    ShowGrid(4, 4);
    Grid->SetFixedColCount(2);
    Grid->SetFixedRowCount(1);
    // An empty grid has no fixed columns or rows in use, but keeps the row bar width and the fixed
    // counts as set.
    Grid->SetGridColCount(0);
    Grid->SetGridRowCount(0);
    EXPECT_EQ(Grid->FixedCols(), 0);
    EXPECT_EQ(Grid->FixedRows(), 0);
    EXPECT_EQ(Grid->ColWidths(0), 14);
    Grid->SetGridColCount(5);
    Grid->SetGridRowCount(5);
    // Regrowing restores both fixed counts, with the row bar and the heading counted in.
    EXPECT_EQ(Grid->FixedCols(), 3);
    EXPECT_EQ(Grid->FixedRows(), 2);
    EXPECT_EQ(Grid->ColWidths(0), 14);
    EXPECT_EQ(Grid->RowHeights(0), 15);
    EXPECT_EQ(Grid->FixedWidth(), 14 + Grid->ColWidths(1) + Grid->ColWidths(2));
    EXPECT_EQ(Grid->FixedHeight(), 15 + Grid->RowHeights(1));
    EXPECT_GE(Grid->LeftCol(), 3);
    EXPECT_GE(Grid->TopRow(), 2);
}

TEST_F(LayoutCounts, ACountChangeRepaintsWhatAppearsOrGoes) {
    ShowGrid(5, 5);
    struct Case {
        const char* Name;
        int Cols, Rows;
    };
    // The whole of every column (row) shown or taken away must be painted
    // again: columns 3..5 and rows 3..5 each time.
    const Case Cases[] = {{"fewer columns", 2, 5}, {"more columns", 5, 5},
                          {"fewer rows", 5, 2},    {"more rows", 5, 5}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Flushes pending painting, so nothing should be waiting before the change.
        Grid->Update();
        TRect Pending;
        ASSERT_FALSE(Grid->UpdateAreaBounds(Pending));
        // Compared with the current count to tell which of the alternating cases changes columns.
        const bool ColsChange = C.Cols != Grid->GetGridColCount();
        // The expected area starts past the right edge of column 2, or the bottom of row 2, and
        // reaches 3 × 64 across or 3 × 16 down.
        const TRect Area = ColsChange ? TRect{Grid->CellRect(2, 0).Right + 1, 0,
                                              Grid->CellRect(2, 0).Right + 3 * 64, 60}
                                      : TRect{0, Grid->CellRect(0, 2).Bottom + 1, 60,
                                              Grid->CellRect(0, 2).Bottom + 3 * 16};
        Grid->SetGridColCount(C.Cols);
        Grid->SetGridRowCount(C.Rows);
        ASSERT_TRUE(Grid->UpdateAreaBounds(Pending));
        EXPECT_LE(Pending.Left, Area.Left);
        EXPECT_LE(Pending.Top, Area.Top);
        // The pending area must cover the expected one, clipped to the client size.
        EXPECT_GE(Pending.Right, std::min(Area.Right, Grid->ClientWidth()));
        EXPECT_GE(Pending.Bottom, std::min(Area.Bottom, Grid->ClientHeight()));
    }
}

TEST_F(LayoutCounts, AnEmptyGridThatGetsRowsAndColumnsHasACurrentCellAgain) {
    ShowGrid(0, 0);
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(4);
    // Once the grid has cells, the current cell is set again at (1,1) in both display and data
    // numbers.
    EXPECT_EQ(Grid->Col(), 1);
    EXPECT_EQ(Grid->Row(), 1);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 1);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 1);
    // Rows first, then columns.
    Grid->SetGridRowCount(0);
    Grid->SetGridColCount(0);
    Grid->SetGridRowCount(2);
    Grid->SetGridColCount(2);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 1);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 1);
}

} // namespace

namespace {

// With every data row fixed, the insertion row is the one row left to
// scroll: the current cell goes there, not onto the heading.
TEST_F(LayoutCounts, FixedRowsOverEveryDataRowLeaveTheInsertionRowCurrent) {
    // Fixing every data row and then one more, with 1 or 2 data rows: each combination makes a new
    // shown grid.
    for (int Rows : {1, 2}) {
        for (int Fixed : {Rows, Rows + 1}) {
            SCOPED_TRACE(std::to_string(Rows) + " rows, " + std::to_string(Fixed) + " fixed");
            ShowGrid(3, Rows);
            Grid->SetGridMode(gmEditInsert);
            // Starts on a data row that the fixed rows are about to cover.
            Grid->SetCurrentCell(2, 1);
            Grid->SetFixedRowCount(Fixed);
            // The current row moves to the insertion row, the last base row, and not onto the
            // heading.
            EXPECT_EQ(Grid->Row(), Grid->RowCount() - 1);
            Grid->SetFixedColCount(1);
            EXPECT_EQ(Grid->Row(), Grid->RowCount() - 1);
            // Fixing a column moves the current cell to the first scrollable column.
            EXPECT_EQ(Grid->Col(), Grid->FixedCols());
            // The form is deleted and nulled each round, before the next ShowGrid builds another.
            delete Form;
            Form = nullptr;
        }
    }
}

} // namespace
