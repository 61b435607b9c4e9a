// The base grid's model: defaults, counts and their errors, extents, moves,
// size changes and the stored extents.
#include "BaseGridFixture.h"

#include "platform/classes/Filer.h"
#include "platform/rtl/Streams.h"

#include <functional>
#include <string>

namespace gridtest {
namespace {

using BaseGridModel = GridOnForm<>;

// Builds a grid of its own with no owner instead of using the fixture's Grid, so every value
// checked here comes from construction alone.
TEST_F(BaseGridModel, NewGridHasItsDefaults) {
    TDrawGrid_ts Fresh(nullptr);
    EXPECT_EQ(Fresh.ColCount(), 5);
    EXPECT_EQ(Fresh.RowCount(), 5);
    EXPECT_EQ(Fresh.FixedCols(), 1);
    EXPECT_EQ(Fresh.FixedRows(), 1);
    EXPECT_EQ(Fresh.Col(), 1);
    EXPECT_EQ(Fresh.Row(), 1);
    EXPECT_EQ(Fresh.LeftCol(), 1);
    EXPECT_EQ(Fresh.TopRow(), 1);
    EXPECT_EQ(Fresh.Width(), 320);
    EXPECT_EQ(Fresh.Height(), 120);
    EXPECT_EQ(Fresh.Options(), DefaultGridOptions);
    // The default option set is also pinned to a fixed bit value, so a change to the default set
    // fails here as well as in the line above.
    EXPECT_EQ(Fresh.Options().Bits(), 0x1Fu);
    EXPECT_EQ(Fresh.GridState(), gsNormal);
    EXPECT_EQ(Fresh.InplaceEditor(), nullptr);
}

TEST_F(BaseGridModel, CountErrorsAndCorrections) {
    struct TCase {
        const char* Name;
        std::function<void(TDrawGrid_ts&)> Act;
        const char* Message; // nullptr: no error
    };
    // On the default 5 by 5 grid, a fixed count of 5 equals the count, and index 5 is one past the
    // last column, so a width set at 5 or a move to column 5 is out of range.
    const TCase Cases[] = {
        {"fixed cols = count", [](TDrawGrid_ts& G) { G.SetFixedCols(5); },
         "Fixed column count must be less than column count"},
        {"fixed rows = count", [](TDrawGrid_ts& G) { G.SetFixedRows(5); },
         "Fixed row count must be less than row count"},
        {"negative fixed cols", [](TDrawGrid_ts& G) { G.SetFixedCols(-1); },
         "Grid index out of range"},
        {"width beyond count", [](TDrawGrid_ts& G) { G.SetColWidths(5, 10); },
         "Grid index out of range"},
        {"negative width read", [](TDrawGrid_ts& G) { (void)G.ColWidths(-1); },
         "Grid index out of range"},
        {"current off the grid", [](TDrawGrid_ts& G) { G.MoveCurrent(5, 1, true, true); },
         "Grid index out of range"},
    };
    // Each case gets a fresh grid, so a change made by an earlier case cannot hide or cause the
    // error of a later one.
    for (const TCase& C : Cases) {
        TDrawGrid_ts G(nullptr);
        try {
            C.Act(G);
            // Reached only when the action returned normally; only EInvalidGridOperation is
            // caught, so any other exception type escapes and fails the test.
            ADD_FAILURE() << C.Name << ": no error";
        } catch (const EInvalidGridOperation& E) {
            // Converting to std::string makes the check compare message text rather than pointers.
            EXPECT_EQ(std::string(E.Message), C.Message) << C.Name;
        }
    }
    // A column count of 0 is not refused: the grid keeps one column and lowers the fixed columns
    // to 0, so fewer fixed columns than columns still holds.
    TDrawGrid_ts G(nullptr);
    G.SetColCount(0);
    EXPECT_EQ(G.ColCount(), 1);
    EXPECT_EQ(G.FixedCols(), 0);
}

TEST_F(BaseGridModel, ExtentArraysAppearOnFirstSetAndGoWithTheDefault) {
    Grid->SetColWidths(2, 100);
    // The first width set creates an array for all 5 columns, filled with the default 64 except
    // index 2.
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>{64, 64, 100, 64, 64}));
    // With no ancestor, an array holding a non-default width counts as stored.
    EXPECT_TRUE(Grid->ColWidthsStored(nullptr));
    // Reads at or past the count give the default.
    EXPECT_EQ(Grid->ColWidths(5), 64);
    // Changing the default width rewrites every entry, the 100 included, so the array then holds
    // only the default and no longer counts as stored.
    Grid->SetDefaultColWidth(30);
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>(5, 30)));
    EXPECT_FALSE(Grid->ColWidthsStored(nullptr));
    // No height was ever set, so the heights are not stored either.
    EXPECT_FALSE(Grid->RowHeightsStored(nullptr));

    // Against an ancestor: stored only where the arrays differ.
    TDrawGrid_ts Ancestor(nullptr);
    // The ancestor has no width array and this grid's array holds only its own default 30, so
    // nothing is stored.
    EXPECT_FALSE(Grid->ColWidthsStored(&Ancestor));
    Grid->SetColWidths(1, 31);
    EXPECT_TRUE(Grid->ColWidthsStored(&Ancestor));
    // Giving the ancestor 31 at index 1 creates its array with its own default 64, so entries 0,
    // 2, 3 and 4 still differ from this grid's 30.
    Ancestor.SetColWidths(1, 31);
    Ancestor.SetColWidths(0, 64);
    EXPECT_TRUE(Grid->ColWidthsStored(&Ancestor)); // 30 against 64 in the others

    // A stored list must match the column count.
    TDrawGrid_ts Copy(nullptr);
    Copy.SetDefaultColWidth(30);
    // The list loaded has five entries, one per column of the copy, so it is taken whole and
    // column 1 reads back 31.
    Copy.LoadColWidths(Grid->StoredColWidths());
    EXPECT_EQ(Copy.ColWidths(1), 31);
    // Three entries against five columns is a stream read error, not a grid operation error.
    EXPECT_THROW(Copy.LoadColWidths({1, 2, 3}), EReadError);
}

// Collects the properties a grid defines, to write and read them by hand.
// A grid of more rows or columns than an extent array may hold refuses the
// first height, width or tab stop set instead of making an array that large.
TEST_F(BaseGridModel, AGridTooLargeForAnExtentArrayKeepsItsDefaults) {
    // The counts alone can be raised this high; only the later extent sets are refused.
    Grid->SetRowCount(134217726);
    Grid->SetColCount(134217726);
    EXPECT_EQ(GridErrorText([&] { Grid->SetRowHeights(3, 10); }), "Grid too large for operation");
    EXPECT_EQ(GridErrorText([&] { Grid->SetColWidths(3, 10); }), "Grid too large for operation");
    EXPECT_EQ(GridErrorText([&] { Grid->SetTabStops(3, false); }), "Grid too large for operation");
    // After the refusals no array exists, so each read still gives the default: height 24, width
    // 64, tab stop true.
    EXPECT_EQ(Grid->RowHeights(3), 24);
    EXPECT_EQ(Grid->ColWidths(3), 64);
    EXPECT_TRUE(Grid->TabStops(3));
}

// Records each property the grid defines, with its name, read and write procedures and data flag,
// in call order, so a test can run the procedures on a reader or writer of its own; binary
// properties are dropped.
class TCollectingFiler : public TFiler {
public:
    TCollectingFiler() : TFiler(nullptr) {}
    struct TDefined {
        AnsiString Name;
        TReaderProc Read;
        TWriterProc Write;
        bool HasData;
    };
    std::vector<TDefined> Defined;
    void DefineProperty(const AnsiString& Name, const TReaderProc& ReadData,
                        const TWriterProc& WriteData, bool HasData) override {
        Defined.push_back({Name, ReadData, WriteData, HasData});
    }
    void DefineBinaryProperty(const AnsiString&, const TStreamProc&, const TStreamProc&,
                              bool) override {}
};

// Makes DefineProperties public through a using-declaration so a test can pass it a filer
// directly.
struct TStreamingGrid : TProbeDrawGrid {
    using TProbeDrawGrid::TProbeDrawGrid;
    using TProbeDrawGrid::DefineProperties;
};

TEST_F(BaseGridModel, ExtentsGoThroughTheStreamAsListsAndComeBack) {
    TStreamingGrid Source(nullptr), Target(nullptr);
    // Only a row height is set, so the widths have nothing to write and the heights do.
    Source.SetRowHeights(3, 40);
    TCollectingFiler Filer;
    Source.DefineProperties(&Filer);
    // The grid defines exactly two properties; the second, at index 1, is the one whose procedures
    // are run below.
    ASSERT_EQ(Filer.Defined.size(), 2u);
    EXPECT_EQ(Filer.Defined[0].Name, "ColWidths");
    EXPECT_FALSE(Filer.Defined[0].HasData); // no width was ever set
    EXPECT_TRUE(Filer.Defined[1].HasData);

    TMemoryStream Stream;
    {
        TWriter Writer(&Stream);
        Filer.Defined[1].Write(&Writer);
    }
    TCollectingFiler TargetFiler;
    // The target defines its own properties, so the read procedure used below fills the target and
    // not the source.
    Target.DefineProperties(&TargetFiler);
    Stream.SetPosition(0);
    {
        TReader Reader(&Stream);
        TargetFiler.Defined[1].Read(&Reader);
    }
    // Five heights come back: the default 24 everywhere except the 40 set at index 3.
    EXPECT_EQ(Target.StoredRowHeights(), (std::vector<std::int32_t>{24, 24, 24, 40, 24}));

    // A list longer than the grid's rows is refused before it is all read.
    Target.SetRowCount(3);
    Stream.SetPosition(0);
    TReader Reader(&Stream);
    EXPECT_THROW(TargetFiler.Defined[1].Read(&Reader), EReadError);
}

TEST_F(BaseGridModel, WrittenAsADescendantOnlyExtentsThatDifferAreStored) {
    using TSetUp = std::function<void(TDrawGrid_ts&)>;
    // None leaves a grid untouched; Wide gives column 2 a width of 100 and so creates the width
    // array.
    const TSetUp None = [](TDrawGrid_ts&) {};
    const TSetUp Wide = [](TDrawGrid_ts& G) { G.SetColWidths(2, 100); };
    struct TCase {
        const char* Name;
        TSetUp Ancestor, Descendant;
        bool Widths, Heights; // stored
    };
    // Widths are stored whenever the two arrays differ, including when only one side has an array;
    // the last case keeps equal widths and differs only in a height.
    const TCase Cases[] = {
        {"neither has extents", None, None, false, false},
        {"the same width", Wide, Wide, false, false},
        {"another width", Wide, [](TDrawGrid_ts& G) { G.SetColWidths(2, 90); }, true, false},
        {"only the ancestor has widths", Wide, None, true, false},
        {"only the descendant has widths", None, Wide, true, false},
        {"a height differs", Wide,
         [&](TDrawGrid_ts& G) {
             // Reuses Wide so the widths match the ancestor's and only the height of row 4
             // differs.
             Wide(G);
             G.SetRowHeights(4, 30);
         },
         false, true},
    };
    for (const TCase& C : Cases) {
        TDrawGrid_ts Ancestor(nullptr), Descendant(nullptr), Loaded(nullptr);
        for (TDrawGrid_ts* G : {&Ancestor, &Descendant, &Loaded})
            G->SetName("Grid");
        C.Ancestor(Ancestor);
        C.Descendant(Descendant);
        TMemoryStream Base, Delta;
        // The ancestor's full stream is the base the descendant's stream is later read over.
        WriteComponentRes(&Base, &Ancestor);
        {
            // The delta stream holds a signature and then only what differs from the ancestor; its
            // scope closes the writer before the bytes are searched.
            TWriter Writer(&Delta);
            Writer.WriteSignature();
            Writer.WriteDescendent(&Descendant, &Ancestor);
        }
        // The raw bytes are copied into a string so the property names can be searched for as
        // text.
        const std::string Bytes(static_cast<const char*>(Delta.Memory()),
                                static_cast<std::size_t>(Delta.GetSize()));
        EXPECT_EQ(Bytes.find("ColWidths") != std::string::npos, C.Widths) << C.Name;
        EXPECT_EQ(Bytes.find("RowHeights") != std::string::npos, C.Heights) << C.Name;
        // The ancestor's stream and then the descendant's give the descendant.
        Base.SetPosition(0);
        // Reading the base and then the delta into one grid must give the descendant's arrays in
        // every case, even where only the ancestor has widths and the delta has to carry widths
        // that replace the base's.
        ReadComponentRes(&Base, &Loaded);
        Delta.SetPosition(0);
        ReadComponentRes(&Delta, &Loaded);
        EXPECT_EQ(Loaded.StoredColWidths(), Descendant.StoredColWidths()) << C.Name;
        EXPECT_EQ(Loaded.StoredRowHeights(), Descendant.StoredRowHeights()) << C.Name;
    }
}

// Without an array every tab stop reads true; setting index 3 to false leaves index 2 true, and
// index 5 is past the five columns.
TEST_F(BaseGridModel, TabStopsDefaultToTrueAndFollowTheArray) {
    EXPECT_TRUE(Grid->TabStops(3));
    Grid->SetTabStops(3, false);
    EXPECT_FALSE(Grid->TabStops(3));
    EXPECT_TRUE(Grid->TabStops(2));
    EXPECT_THROW(Grid->SetTabStops(5, true), EInvalidGridOperation);
}

TEST_F(BaseGridModel, ShrinkingRowCountBelowTheCurrentRowMovesItToTheLastRow) {
    Grid->SetRowCount(10);
    Grid->SetRow(8);
    // Rows 0 to 3 remain, so the current row 8 falls to row 3, and the anchor follows it.
    Grid->SetRowCount(4);
    EXPECT_EQ(Grid->Row(), 3);
    EXPECT_EQ(Grid->Anchor().Y, 3);
}

TEST_F(BaseGridModel, MovingAColumnCarriesItsWidthTabStopAndTheCoordinates) {
    Grid->SetColWidths(1, 11);
    Grid->SetTabStops(1, false);
    Grid->SetCol(2);
    std::vector<std::pair<int, int>> Moves;
    Grid->OnColumnMoved = [&](TObject*, int From, int To) { Moves.emplace_back(From, To); };
    // Column 1 goes to position 3: its width 11 and false tab stop move with it, columns 2 and 3
    // shift left by one, so the current column 2 becomes 1, and one event reports the move.
    Grid->MoveColumn(1, 3);
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>{64, 64, 64, 11, 64}));
    EXPECT_FALSE(Grid->TabStops(3));
    EXPECT_TRUE(Grid->TabStops(1));
    EXPECT_EQ(Grid->Col(), 1);
    EXPECT_EQ(Moves, (std::vector<std::pair<int, int>>{{1, 3}}));
    // Back the other way: the current column 1 moves up again.
    Grid->MoveColumn(3, 1);
    EXPECT_EQ(Grid->Col(), 2);
    // A move onto itself is no move and reports none.
    Grid->MoveColumn(2, 2);
    // Two events in all: one for each move that changed positions, none for the move onto itself.
    EXPECT_EQ(Moves.size(), 2u);

    Grid->SetRow(3);
    // The current row moves with its row from 3 to 1.
    Grid->MoveRow(3, 1);
    EXPECT_EQ(Grid->Row(), 1);
    Grid->DeleteColumn(1);
    EXPECT_EQ(Grid->ColCount(), 4);
}

// A move or delete naming a column or row outside the grid is refused and
// changes nothing: no cell, coordinate, width or event follows it.
using BaseGridMoveRange = GridOnForm<TProbeStringGrid>;

TEST_F(BaseGridMoveRange, MovesAndDeletesOutsideTheGridAreRefusedAndChangeNothing) {
    struct Case {
        const char* Name;
        std::function<void(TStringGrid_ts&)> Call;
    };
    const Case Cases[] = {
        {"DeleteRow past the last", [](TStringGrid_ts& G) { G.DeleteRow(5); }},
        {"DeleteRow far past", [](TStringGrid_ts& G) { G.DeleteRow(10); }},
        {"DeleteRow -1", [](TStringGrid_ts& G) { G.DeleteRow(-1); }},
        {"DeleteColumn past the last", [](TStringGrid_ts& G) { G.DeleteColumn(5); }},
        {"DeleteColumn -1", [](TStringGrid_ts& G) { G.DeleteColumn(-1); }},
        {"MoveRow to past the last", [](TStringGrid_ts& G) { G.MoveRow(1, 5); }},
        {"MoveRow from -1", [](TStringGrid_ts& G) { G.MoveRow(-1, 2); }},
        {"MoveColumn to past the last", [](TStringGrid_ts& G) { G.MoveColumn(2, 5); }},
        {"MoveColumn from -1", [](TStringGrid_ts& G) { G.MoveColumn(-1, 2); }},
    };
    // Snapshot of every cell's text in row order, separated by semicolons, to compare before and
    // after each refused call.
    auto Cells = [this] {
        std::string All;
        for (int R = 0; R < Grid->RowCount(); ++R)
            for (int C = 0; C < Grid->ColCount(); ++C)
                All += std::string(Grid->Cells(C, R).c_str()) + ";";
        return All;
    };
    // Each cell holds its own column and row as text, so any shift of cells shows up in the
    // snapshot.
    for (int R = 0; R < 5; ++R)
        for (int C = 0; C < 5; ++C)
            Grid->SetCells(C, R, std::to_string(C) + "," + std::to_string(R));
    // A width, a height and the current cell (2,3) are set up front so each case can check that
    // none of them changed.
    Grid->SetColWidths(2, 30);
    Grid->SetRowHeights(1, 40);
    Grid->FocusCell(2, 3, true);
    int Moved = 0;
    Grid->OnColumnMoved = [&](TObject*, int, int) { ++Moved; };
    Grid->OnRowMoved = [&](TObject*, int, int) { ++Moved; };
    const std::string Before = Cells();
    const auto Widths = Grid->StoredColWidths();
    const auto Heights = Grid->StoredRowHeights();
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(GridErrorText([&] { C.Call(*Grid); }), "Grid index out of range");
        EXPECT_EQ(Grid->ColCount(), 5);
        EXPECT_EQ(Grid->RowCount(), 5);
        EXPECT_EQ(Cells(), Before);
        EXPECT_EQ(Grid->Col(), 2);
        EXPECT_EQ(Grid->Row(), 3);
        EXPECT_EQ(Grid->StoredColWidths(), Widths);
        EXPECT_EQ(Grid->StoredRowHeights(), Heights);
    }
    // No row or column event was raised by any refused case.
    EXPECT_EQ(Moved, 0);
    // The last row and column are still there to delete.
    Grid->DeleteRow(4);
    Grid->DeleteColumn(4);
    EXPECT_EQ(Grid->RowCount(), 4);
    EXPECT_EQ(Grid->ColCount(), 4);
    EXPECT_EQ(Grid->Cells(3, 3), "3,3");
}

TEST_F(BaseGridModel, DeleteRowRemovesItsHeightAndKeepsTheOthers) {
    Grid->SetRowHeights(2, 40);
    Grid->SetRowHeights(3, 50);
    // Deleting row 2 drops its 40, moves the 50 of row 3 up to index 2 and leaves four rows.
    Grid->DeleteRow(2);
    EXPECT_EQ(Grid->RowCount(), 4);
    EXPECT_EQ(Grid->StoredRowHeights(), (std::vector<std::int32_t>{24, 24, 50, 24}));
}

TEST_F(BaseGridModel, InsertingAndDeletingKeepTheSizesOfTheCellsAfter) {
    Grid->SetColCount(6);
    Grid->SetColWidths(4, 44);
    Grid->SetColWidths(5, 55);
    Grid->SetCol(5);
    // Inserting one column at 2 gives it the default 64 and shifts the 44 and 55 to indices 5 and
    // 6.
    Grid->AdjustSize(2, 1, false); // one column in at 2
    EXPECT_EQ(Grid->ColCount(), 7);
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>{64, 64, 64, 64, 64, 44, 55}));
    EXPECT_EQ(Grid->Col(), 6); // the current column moved with its cells
    // Removing indices 5 and 6 takes the 44, the 55 and the current column 6, which is moved to 4,
    // the last column left.
    Grid->AdjustSize(5, -2, false); // the last two out, the current among them
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>{64, 64, 64, 64, 64}));
    EXPECT_EQ(Grid->Col(), 4); // kept on the grid
    // Five columns remain, indices 0 to 4, so removing four from index 2 would reach index 5 and
    // is refused.
    EXPECT_THROW(Grid->AdjustSize(2, -4, false), EInvalidGridOperation);
}

TEST_F(BaseGridModel, OptionsRowSelectDropsAlwaysShowEditorAndSpansTheRow) {
    Grid->SetOptions(DefaultGridOptions + TGridOptions{goRowSelect, goAlwaysShowEditor});
    EXPECT_FALSE(Grid->Options().Contains(goAlwaysShowEditor));
    // With one fixed column, the selection spans the non-fixed columns 1 to 4 of the current row
    // 1.
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 4, 1}));
}

} // namespace
} // namespace gridtest
