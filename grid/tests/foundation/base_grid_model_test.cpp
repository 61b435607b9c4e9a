// The base grid's model: defaults, counts and their errors, extents, moves,
// size changes and the stored extents.
#include "BaseGridFixture.h"

#include "platform/classes/Filer.h"
#include "platform/rtl/Streams.h"

#include <climits>
#include <functional>
#include <string>
#include "platform/gui/Colors.h"
#include <QApplication>

namespace gridtest {
namespace {

using BaseGridModel = GridOnForm<>;

TEST_F(BaseGridModel, NewGridHasItsDefaults) {
    // A grid without a parent, so nothing the fixture sets affects it.
    TProbeDrawGrid Fresh(nullptr);
    EXPECT_EQ(Fresh.ColCount(), 5);
    EXPECT_EQ(Fresh.RowCount(), 5);
    EXPECT_EQ(Fresh.FixedCols(), 1);
    EXPECT_EQ(Fresh.FixedRows(), 1);
    // The current cell, top-left, anchor and selection all start at the first scrolling cell, 1,
    // 1.
    EXPECT_EQ((TGridCoord{Fresh.Col(), Fresh.Row()}), (TGridCoord{1, 1}));
    EXPECT_EQ((TGridCoord{Fresh.LeftCol(), Fresh.TopRow()}), (TGridCoord{1, 1}));
    EXPECT_EQ(Fresh.Anchor(), (TGridCoord{1, 1}));
    EXPECT_EQ(Fresh.Selection(), (TGridRect{1, 1, 1, 1}));
    EXPECT_EQ(Fresh.Width(), 320);
    EXPECT_EQ(Fresh.Height(), 120);
    EXPECT_EQ(Fresh.DefaultColWidth(), 64);
    EXPECT_EQ(Fresh.DefaultRowHeight(), 24);
    EXPECT_EQ(Fresh.GridLineWidth(), 1);
    EXPECT_EQ(Fresh.FixedColor(), clBtnFace);
    EXPECT_EQ(Fresh.Color(), clWindow);
    EXPECT_FALSE(Fresh.ParentColor());
    EXPECT_EQ(Fresh.Options(), DefaultGridOptions);
    EXPECT_EQ(Fresh.Options().Bits(), 0x1Fu);
    EXPECT_EQ(Fresh.ScrollBars(), ssBoth);
    EXPECT_EQ(Fresh.BorderStyle(), bsSingle);
    EXPECT_TRUE(Fresh.DefaultDrawing());
    EXPECT_TRUE(Fresh.SaveCellExtents());
    EXPECT_FALSE(Fresh.ColWidthsStored(nullptr));
    EXPECT_FALSE(Fresh.RowHeightsStored(nullptr));
    EXPECT_TRUE(Fresh.TabStop());
    EXPECT_FALSE(Fresh.EditorMode());
    EXPECT_EQ(Fresh.GridState(), gsNormal);
    // No in-place editor exists until editor mode asks for one.
    EXPECT_EQ(Fresh.InplaceEditor(), nullptr);
}

TEST_F(BaseGridModel, CountErrorsAndCorrections) {
    struct TCase {
        const char* Name;
        std::function<void(TDrawGrid_ts&)> Act;
        const char* Message; // nullptr: no error
    };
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
    // A fresh 5 by 5 grid per case, so each refusal starts from the defaults.
    for (const TCase& C : Cases) {
        TDrawGrid_ts G(nullptr);
        try {
            C.Act(G);
            ADD_FAILURE() << C.Name << ": no error";
        } catch (const EInvalidGridOperation& E) {
            // The message must be exactly the one named.
            EXPECT_EQ(std::string(E.Message), C.Message) << C.Name;
        }
    }
    // Too small a count is corrected rather than refused: 0 becomes 1 and the fixed columns drop
    // to 0.
    TDrawGrid_ts G(nullptr);
    G.SetColCount(0);
    EXPECT_EQ(G.ColCount(), 1);
    EXPECT_EQ(G.FixedCols(), 0);
}

TEST_F(BaseGridModel, ExtentArraysAppearOnFirstSetAndGoWithTheDefault) {
    Grid->SetColWidths(2, 100);
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>{64, 64, 100, 64, 64}));
    EXPECT_TRUE(Grid->ColWidthsStored(nullptr));
    // Reads at or past the count give the default.
    EXPECT_EQ(Grid->ColWidths(5), 64);
    // StoredColWidths reads every column, so after the new default it lists 30 five times even
    // though there is no array left to store.
    Grid->SetDefaultColWidth(30);
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>(5, 30)));
    EXPECT_FALSE(Grid->ColWidthsStored(nullptr));
    EXPECT_FALSE(Grid->RowHeightsStored(nullptr));

    // Against an ancestor: stored only where the arrays differ.
    TDrawGrid_ts Ancestor(nullptr);
    EXPECT_FALSE(Grid->ColWidthsStored(&Ancestor));
    Grid->SetColWidths(1, 31);
    // Grid now has an array and Ancestor none, so they differ.
    EXPECT_TRUE(Grid->ColWidthsStored(&Ancestor));
    Ancestor.SetColWidths(1, 31);
    Ancestor.SetColWidths(0, 64);
    // Ancestor's array holds 64 outside column 1 and Grid's holds 30, so they still differ.
    EXPECT_TRUE(Grid->ColWidthsStored(&Ancestor)); // 30 against 64 in the others

    // A stored list must match the column count.
    TDrawGrid_ts Copy(nullptr);
    Copy.SetDefaultColWidth(30);
    Copy.LoadColWidths(Grid->StoredColWidths());
    EXPECT_EQ(Copy.ColWidths(1), 31);
    // Three widths for 5 columns are refused.
    EXPECT_THROW(Copy.LoadColWidths({1, 2, 3}), EReadError);
}

// Collects the properties a grid defines, to write and read them by hand.
// A grid of more rows or columns than an extent array may hold refuses the
// first height, width or tab stop set instead of making an array that large.
TEST_F(BaseGridModel, AGridTooLargeForAnExtentArrayKeepsItsDefaults) {
    // The counts are taken while there is no array; the first set that would make one is refused
    // instead.
    Grid->SetRowCount(134217726);
    Grid->SetColCount(134217726);
    // GridErrorText runs the call and gives the message of the error it throws.
    EXPECT_EQ(GridErrorText([&] { Grid->SetRowHeights(3, 10); }), "Grid too large for operation");
    EXPECT_EQ(GridErrorText([&] { Grid->SetColWidths(3, 10); }), "Grid too large for operation");
    EXPECT_EQ(GridErrorText([&] { Grid->SetTabStops(3, false); }), "Grid too large for operation");
    // No array was made, so the reads give the defaults.
    EXPECT_EQ(Grid->RowHeights(3), 24);
    EXPECT_EQ(Grid->ColWidths(3), 64);
    EXPECT_TRUE(Grid->TabStops(3));
}

// Records each property the grid defines, with its reader, writer and HasData, so they can be
// called by hand; binary properties are ignored.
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

// Makes DefineProperties callable from outside the grid.
struct TStreamingGrid : TProbeDrawGrid {
    using TProbeDrawGrid::TProbeDrawGrid;
    using TProbeDrawGrid::DefineProperties;
};

TEST_F(BaseGridModel, ExtentsGoThroughTheStreamAsListsAndComeBack) {
    TStreamingGrid Source(nullptr), Target(nullptr);
    Source.SetRowHeights(3, 40);
    TCollectingFiler Filer;
    Source.DefineProperties(&Filer);
    // Two properties: widths at index 0 and heights at index 1.
    ASSERT_EQ(Filer.Defined.size(), 2u);
    EXPECT_EQ(Filer.Defined[0].Name, "ColWidths");
    EXPECT_FALSE(Filer.Defined[0].HasData); // no width was ever set
    EXPECT_TRUE(Filer.Defined[1].HasData);

    TMemoryStream Stream;
    {
        TWriter Writer(&Stream);
        // Writes the height list alone into Stream.
        Filer.Defined[1].Write(&Writer);
    }
    TCollectingFiler TargetFiler;
    Target.DefineProperties(&TargetFiler);
    Stream.SetPosition(0);
    {
        TReader Reader(&Stream);
        // Reads the list back into Target through the reader Target defined for itself.
        TargetFiler.Defined[1].Read(&Reader);
    }
    // Target, with no heights of its own, now has the source's five, 40 at row 3.
    EXPECT_EQ(Target.StoredRowHeights(), (std::vector<std::int32_t>{24, 24, 24, 40, 24}));

    // A list longer than the grid's rows is refused before it is all read.
    Target.SetRowCount(3);
    Stream.SetPosition(0);
    TReader Reader(&Stream);
    EXPECT_THROW(TargetFiler.Defined[1].Read(&Reader), EReadError);
}

TEST_F(BaseGridModel, WrittenAsADescendantOnlyExtentsThatDifferAreStored) {
    using TSetUp = std::function<void(TDrawGrid_ts&)>;
    // None leaves a grid as made; Wide sets column 2 to 100.
    const TSetUp None = [](TDrawGrid_ts&) {};
    const TSetUp Wide = [](TDrawGrid_ts& G) { G.SetColWidths(2, 100); };
    struct TCase {
        const char* Name;
        TSetUp Ancestor, Descendant;
        bool Widths, Heights; // stored
    };
    const TCase Cases[] = {
        {"neither has extents", None, None, false, false},
        {"the same width", Wide, Wide, false, false},
        {"another width", Wide, [](TDrawGrid_ts& G) { G.SetColWidths(2, 90); }, true, false},
        {"only the ancestor has widths", Wide, None, true, false},
        {"only the descendant has widths", None, Wide, true, false},
        {"a height differs", Wide,
         [&](TDrawGrid_ts& G) {
             Wide(G);
             G.SetRowHeights(4, 30);
         },
         false, true},
    };
    for (const TCase& C : Cases) {
        TDrawGrid_ts Ancestor(nullptr), Descendant(nullptr), Loaded(nullptr);
        // All three share one name, so the streams describe the same component.
        for (TDrawGrid_ts* G : {&Ancestor, &Descendant, &Loaded})
            G->SetName("Grid");
        C.Ancestor(Ancestor);
        C.Descendant(Descendant);
        TMemoryStream Base, Delta;
        WriteComponentRes(&Base, &Ancestor);
        {
            TWriter Writer(&Delta);
            // Delta holds a signature and then only what the descendant has unlike the ancestor.
            Writer.WriteSignature();
            Writer.WriteDescendent(&Descendant, &Ancestor);
        }
        // The stream's bytes as text, to look for the property names in.
        const std::string Bytes(static_cast<const char*>(Delta.Memory()),
                                static_cast<std::size_t>(Delta.GetSize()));
        // With only the ancestor wide, for example, the widths must be written so that the
        // descendant's 64 replaces the ancestor's 100.
        EXPECT_EQ(Bytes.find("ColWidths") != std::string::npos, C.Widths) << C.Name;
        EXPECT_EQ(Bytes.find("RowHeights") != std::string::npos, C.Heights) << C.Name;
        // The ancestor's stream and then the descendant's give the descendant.
        Base.SetPosition(0);
        ReadComponentRes(&Base, &Loaded);
        Delta.SetPosition(0);
        ReadComponentRes(&Delta, &Loaded);
        // Loaded must end with the descendant's extents in every case.
        EXPECT_EQ(Loaded.StoredColWidths(), Descendant.StoredColWidths()) << C.Name;
        EXPECT_EQ(Loaded.StoredRowHeights(), Descendant.StoredRowHeights()) << C.Name;
    }
}

TEST_F(BaseGridModel, TabStopsDefaultToTrueAndFollowTheArray) {
    EXPECT_TRUE(Grid->TabStops(3));
    Grid->SetTabStops(3, false);
    EXPECT_FALSE(Grid->TabStops(3));
    EXPECT_TRUE(Grid->TabStops(2));
    EXPECT_THROW(Grid->SetTabStops(5, true), EInvalidGridOperation);
}

TEST_F(BaseGridModel, MovingAColumnCarriesItsWidthTabStopAndTheCoordinates) {
    Grid->SetColWidths(1, 11);
    Grid->SetTabStops(1, false);
    Grid->SetCol(2);
    std::vector<std::pair<int, int>> Moves;
    Grid->OnColumnMoved = [&](TObject*, int From, int To) { Moves.emplace_back(From, To); };
    // Moving 1 to 3 shifts columns 2 and 3 left, and the width 11 and false tab stop go to index
    // 3.
    Grid->MoveColumn(1, 3);
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>{64, 64, 64, 11, 64}));
    EXPECT_EQ(Grid->ColWidths(3), 11);
    EXPECT_FALSE(Grid->TabStops(3));
    EXPECT_TRUE(Grid->TabStops(1));
    // The current column 2 shifted left to 1, and the anchor with it.
    EXPECT_EQ(Grid->Col(), 1);
    EXPECT_EQ(Grid->Anchor().X, 1);
    EXPECT_EQ(Moves, (std::vector<std::pair<int, int>>{{1, 3}}));
    // Back the other way: the current column 1 moves up again.
    Grid->MoveColumn(3, 1);
    EXPECT_EQ(Grid->Col(), 2);
    // A move onto itself is no move and reports none.
    Grid->MoveColumn(2, 2);
    // Still two moves: moving 2 onto 2 fired no event.
    EXPECT_EQ(Moves.size(), 2u);

    // A moved row takes its height along, and the current row follows.
    Grid->SetRowHeights(4, 40);
    Grid->SetRow(1);
    // Row 4, 40 high, moves to 1 and rows 1 to 3 shift down; the current row 1 shifts to 2.
    Grid->MoveRow(4, 1);
    EXPECT_EQ(Grid->StoredRowHeights(), (std::vector<std::int32_t>{24, 40, 24, 24, 24}));
    EXPECT_EQ(Grid->Row(), 2);
    Grid->SetRow(3);
    // Now the current row 3 is the one moved, so the current row goes along to 1.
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
    // -1 and 5 fall just outside the indexes 0 to 4 of a 5 by 5 grid; 10 lies farther out.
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
    // Every cell's text in row order, so a change to any cell shows.
    auto Cells = [this] {
        std::string All;
        for (int R = 0; R < Grid->RowCount(); ++R)
            for (int C = 0; C < Grid->ColCount(); ++C)
                All += std::string(Grid->Cells(C, R).c_str()) + ";";
        return All;
    };
    for (int R = 0; R < 5; ++R)
        for (int C = 0; C < 5; ++C)
            Grid->SetCells(C, R, std::to_string(C) + "," + std::to_string(R));
    Grid->SetColWidths(2, 30);
    Grid->SetRowHeights(1, 40);
    // Current cell 2, 3, with column 2 narrowed and row 1 made taller beforehand, so each check
    // below has something to lose.
    Grid->FocusCell(2, 3, true);
    int Moved = 0;
    Grid->OnColumnMoved = [&](TObject*, int, int) { ++Moved; };
    Grid->OnRowMoved = [&](TObject*, int, int) { ++Moved; };
    const std::string Before = Cells();
    const auto Widths = Grid->StoredColWidths();
    const auto Heights = Grid->StoredRowHeights();
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each call fails with this message, and after each the counts, cells, current cell and
        // extents are as before.
        EXPECT_EQ(GridErrorText([&] { C.Call(*Grid); }), "Grid index out of range");
        EXPECT_EQ(Grid->ColCount(), 5);
        EXPECT_EQ(Grid->RowCount(), 5);
        EXPECT_EQ(Cells(), Before);
        EXPECT_EQ(Grid->Col(), 2);
        EXPECT_EQ(Grid->Row(), 3);
        EXPECT_EQ(Grid->StoredColWidths(), Widths);
        EXPECT_EQ(Grid->StoredRowHeights(), Heights);
    }
    EXPECT_EQ(Moved, 0);
    // The last row and column are still there to delete.
    Grid->DeleteRow(4);
    Grid->DeleteColumn(4);
    EXPECT_EQ(Grid->RowCount(), 4);
    EXPECT_EQ(Grid->ColCount(), 4);
    EXPECT_EQ(Grid->Cells(3, 3), "3,3");
}

// A program that names a place outside the grid for the anchor or for the
// view is refused as a move of the current cell there is: neither the
// selection nor the top-left takes it.
TEST_F(BaseGridModel, AnchorAndViewOutsideTheGridAreRefusedAndChangeNothing) {
    struct Case {
        const char* Name;
        std::function<void(TProbeDrawGrid&)> Call;
    };
    const Case Cases[] = {
        {"MoveAnchor past both counts", [](auto& G) { G.MoveAnchor(TGridCoord{9, 9}); }},
        {"MoveAnchor at the column count", [](auto& G) { G.MoveAnchor(TGridCoord{5, 2}); }},
        {"MoveAnchor at row -1", [](auto& G) { G.MoveAnchor(TGridCoord{2, -1}); }},
        {"ClampInView at the int limit",
         [](auto& G) { G.ClampInView(TGridCoord{INT_MAX, INT_MAX}); }},
        {"ClampInView at the row count", [](auto& G) { G.ClampInView(TGridCoord{2, 5}); }},
        {"ClampInView at column -1", [](auto& G) { G.ClampInView(TGridCoord{-1, 2}); }},
    };
    // At 150 by 80 only a few cells show, so reaching 4, 4 takes a scroll.
    Grid->SetBounds(0, 0, 150, 80);
    Grid->FocusCell(2, 2, true);
    const TGridRect Selection = Grid->Selection();
    const int Left = Grid->LeftCol(), Top = Grid->TopRow();
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(GridErrorText([&] { C.Call(*Grid); }), "Grid index out of range");
        EXPECT_EQ(Grid->Anchor(), (TGridCoord{2, 2}));
        EXPECT_EQ(Grid->Selection(), Selection);
        EXPECT_EQ(Grid->LeftCol(), Left);
        EXPECT_EQ(Grid->TopRow(), Top);
    }
    // A place inside still moves the anchor and brings it into view.
    Grid->MoveAnchor(TGridCoord{4, 4});
    // The selection spans from the current cell 2, 2 to the new anchor.
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 2, 4, 4}));
    // Row 4 was out of view, so the top row moved down to show it.
    EXPECT_GT(Grid->TopRow(), Top);
}

TEST_F(BaseGridModel, DeleteRowRemovesItsHeightAndKeepsTheOthers) {
    Grid->SetRowHeights(2, 40);
    Grid->SetRowHeights(3, 50);
    // Row 2 and its 40 go; row 3's 50 closes up to row 2.
    Grid->DeleteRow(2);
    EXPECT_EQ(Grid->RowCount(), 4);
    EXPECT_EQ(Grid->StoredRowHeights(), (std::vector<std::int32_t>{24, 24, 50, 24}));
}

TEST_F(BaseGridModel, InsertingAndDeletingKeepTheSizesOfTheCellsAfter) {
    Grid->SetColCount(6);
    Grid->SetColWidths(4, 44);
    Grid->SetColWidths(5, 55);
    Grid->SetCol(5);
    // One column in at 2: widths from 2 on shift right, so 44 moves to 5 and 55 to 6, and the new
    // column 2 takes 64.
    Grid->AdjustSize(2, 1, false); // one column in at 2
    EXPECT_EQ(Grid->ColCount(), 7);
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>{64, 64, 64, 64, 64, 44, 55}));
    EXPECT_EQ(Grid->Col(), 6); // the current column moved with its cells
    // Columns 5 and 6 go with their 44 and 55; the current 6 was among them and is held to 4, the
    // last column left.
    Grid->AdjustSize(5, -2, false); // the last two out, the current among them
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>{64, 64, 64, 64, 64}));
    EXPECT_EQ(Grid->Col(), 4); // kept on the grid
    // Four columns from 2 would run past the 5 there are.
    EXPECT_THROW(Grid->AdjustSize(2, -4, false), EInvalidGridOperation);
}

TEST_F(BaseGridModel, OptionsRowSelectDropsAlwaysShowEditorAndSpansTheRow) {
    Grid->SetOptions(DefaultGridOptions + TGridOptions{goRowSelect, goAlwaysShowEditor});
    EXPECT_FALSE(Grid->Options().Contains(goAlwaysShowEditor));
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 4, 1}));
}

} // namespace
} // namespace gridtest

// The base grid's model and layout as a calling program and a person see
// them: counts, extents, the current cell, hit tests, moves and the
// painted lines and cells.
using namespace gridtest;

namespace {

using BaseGridModelEvents = GridOnForm<TProbeDrawGrid>;

} // namespace

TEST_F(BaseGridModelEvents, CountSettersKeepTheFixedBandBelowTheCount) {
    struct Case {
        int FixedCols, NewCount, WantCount, WantFixed;
    };
    // Fixed 1 with count 0 or -4 gives count 1 and fixed 0; fixed 3 with count 3 is held to 2, one
    // below the count; fixed 2 with count 8 stays.
    for (const Case C : {Case{1, 0, 1, 0}, Case{1, -4, 1, 0}, Case{3, 3, 3, 2}, Case{2, 8, 8, 2}}) {
        TProbeDrawGrid G(nullptr);
        G.SetColCount(6);
        G.SetFixedCols(C.FixedCols);
        G.SetColCount(C.NewCount);
        EXPECT_EQ(G.ColCount(), C.WantCount) << C.NewCount;
        EXPECT_EQ(G.FixedCols(), C.WantFixed) << C.NewCount;
        // The current column stays between the fixed band and the last column.
        EXPECT_LT(G.Col(), G.ColCount());
        EXPECT_GE(G.Col(), G.FixedCols());
    }
}

TEST_F(BaseGridModelEvents, BadFixedCountsAndIndexesNameTheFault) {
    struct Case {
        const char* What;
        std::function<void(TProbeDrawGrid&)> Op;
        const char* Message;
    };
    const Case Cases[] = {
        {"fixed cols = count", [](auto& G) { G.SetFixedCols(5); },
         "Fixed column count must be less than column count"},
        {"fixed rows = count", [](auto& G) { G.SetFixedRows(5); },
         "Fixed row count must be less than row count"},
        {"fixed cols < 0", [](auto& G) { G.SetFixedCols(-1); }, "Grid index out of range"},
        {"fixed rows < 0", [](auto& G) { G.SetFixedRows(-1); }, "Grid index out of range"},
        {"width at count", [](auto& G) { G.SetColWidths(5, 10); }, "Grid index out of range"},
        {"height at count", [](auto& G) { G.SetRowHeights(5, 10); }, "Grid index out of range"},
        {"tab stop at count", [](auto& G) { G.SetTabStops(5, false); }, "Grid index out of range"},
        {"width below 0", [](auto& G) { (void)G.ColWidths(-1); }, "Grid index out of range"},
        {"delete too many", [](auto& G) { G.AdjustSize(2, -4, false); },
         "Too many rows or columns deleted"},
        {"selection past the last row", [](auto& G) { G.SetSelection({1, 1, 2, 20}); },
         "Grid index out of range"},
        {"selection before the first column", [](auto& G) { G.SetSelection({-2, 1, 2, 2}); },
         "Grid index out of range"},
    };
    for (const Case& C : Cases) {
        TProbeDrawGrid G(nullptr);
        // The message need only contain the expected text; the checks after it show the refused
        // call left the defaults.
        EXPECT_NE(GridErrorText([&] { C.Op(G); }).find(C.Message), std::string::npos) << C.What;
        EXPECT_EQ(G.ColCount(), 5) << C.What;
        EXPECT_EQ(G.FixedCols(), 1) << C.What;
        EXPECT_EQ(G.FixedRows(), 1) << C.What;
        EXPECT_EQ(G.Selection(), (TGridRect{1, 1, 1, 1})) << C.What;
    }
}

TEST_F(BaseGridModelEvents, FixedCountResetsCurrentTopLeftAndAnchor) {
    Grid->SetColCount(8);
    Grid->SetRowCount(8);
    Grid->SetCol(5);
    Grid->SetRow(6);
    // A new fixed row count resets the current cell, top-left and anchor to the first scrolling
    // cell 1, 2, the column included.
    Grid->SetFixedRows(2);
    EXPECT_EQ((TGridCoord{Grid->Col(), Grid->Row()}), (TGridCoord{1, 2}));
    EXPECT_EQ((TGridCoord{Grid->LeftCol(), Grid->TopRow()}), (TGridCoord{1, 2}));
    EXPECT_EQ(Grid->Anchor(), (TGridCoord{1, 2}));
}

TEST_F(BaseGridModelEvents, ExtentArraysComeWithTheFirstSetAndGoWithTheDefault) {
    Grid->SetColWidths(2, 100);
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>{64, 64, 100, 64, 64}));
    EXPECT_TRUE(Grid->ColWidthsStored(nullptr));
    EXPECT_EQ(Grid->ColWidths(5), 64) << "a read at the count gives the default";
    EXPECT_EQ(Grid->ColWidths(500), 64);
    // The array grows with the count, the new columns at the default.
    Grid->SetColCount(7);
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>{64, 64, 100, 64, 64, 64, 64}));
    Grid->SetDefaultColWidth(30);
    // A new default drops the array, and both the reads and the layout follow it.
    EXPECT_FALSE(Grid->ColWidthsStored(nullptr));
    for (int I = 0; I < 7; ++I)
        EXPECT_EQ(Grid->ColWidths(I), 30) << I;
    EXPECT_EQ(Grid->CellRect(2, 1).Width(), 30) << "the layout follows the new default";

    EXPECT_TRUE(Grid->TabStops(3));
    Grid->SetTabStops(3, false);
    EXPECT_FALSE(Grid->TabStops(3));
    EXPECT_TRUE(Grid->TabStops(2));
    EXPECT_TRUE(Grid->TabStops(99)) << "past the count: the default";
}

TEST_F(BaseGridModelEvents, StoredExtentsReadBackOnlyAtTheGridsCount) {
    Grid->LoadColWidths({10, 20, 30, 40, 50});
    EXPECT_EQ(Grid->CellRect(2, 1).Width(), 30);
    // Three widths or six heights against 5 columns and rows are refused.
    EXPECT_THROW(Grid->LoadColWidths({1, 2, 3}), EReadError);
    EXPECT_THROW(Grid->LoadRowHeights({1, 2, 3, 4, 5, 6}), EReadError);
    EXPECT_EQ(Grid->ColWidths(4), 50) << "a bad list leaves the widths";

    TProbeDrawGrid Ancestor(nullptr);
    EXPECT_TRUE(Grid->ColWidthsStored(&Ancestor)) << "one absent array differs";
    // The same list makes the arrays equal, so nothing is stored.
    Ancestor.LoadColWidths({10, 20, 30, 40, 50});
    EXPECT_FALSE(Grid->ColWidthsStored(&Ancestor));
    Ancestor.SetColWidths(4, 51);
    EXPECT_TRUE(Grid->ColWidthsStored(&Ancestor));
    EXPECT_FALSE(Grid->RowHeightsStored(&Ancestor)) << "two absent arrays are equal";
    Grid->SetSaveCellExtents(false);
    // With SaveCellExtents off the widths are not stored even though an array exists.
    EXPECT_FALSE(Grid->ColWidthsStored(nullptr));
}

TEST_F(BaseGridModelEvents, ShrinkingTheCountPullsTheCurrentCellAndAnchorIn) {
    Grid->SetRowCount(10);
    Grid->SetRow(8);
    // From 10 rows to 4: the current row 8 is pulled in to 3, the last, with the anchor and
    // selection.
    Grid->SetRowCount(4);
    EXPECT_EQ(Grid->Row(), 3);
    EXPECT_EQ(Grid->Anchor().Y, 3);
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 3, 1, 3}));
    // A size too large fails and keeps the old counts.
    Grid->SetRowHeights(1, 30);
    EXPECT_THROW(Grid->SetRowCount(0x7FFFFFF), EInvalidGridOperation);
    EXPECT_EQ(Grid->RowCount(), 4);
    // The refused count leaves the array as it was, and row 3 still reads the default.
    EXPECT_EQ(Grid->RowHeights(3), 24);
}

// Counts cut below the top-left, with or without scroll bars, on a shown
// grid or one not shown yet: the top-left comes back to show the last cells.
TEST_F(BaseGridModelEvents, CountsCutBelowTheTopLeftShowTheLastCells) {
    for (const TScrollStyle Style : {ssBoth, ssNone}) {
        SCOPED_TRACE(Style == ssBoth ? "scroll bars" : "no scroll bars");
        Grid->SetScrollBars(Style);
        Grid->SetColCount(100);
        Grid->SetRowCount(100);
        Grid->FocusCell(2, 2, true);
        Grid->MoveTopLeft(50, 60);
        Grid->SetColCount(10);
        // Cut to 10 by 10, the top-left comes back to the largest that still shows cell 9, 9.
        Grid->SetRowCount(10);
        TGridDrawInfo Info;
        Grid->CalcDrawInfo(Info);
        EXPECT_EQ((TGridCoord{Grid->LeftCol(), Grid->TopRow()}),
                  Grid->CalcMaxTopLeft(TGridCoord{9, 9}, Info));
        PaintAll();
        Grid->Invalidate();
        Grid->Update();
        EXPECT_EQ(Painted.Rows().count(9), 1u);
        Grid->MoveTopLeft(1, 1);
    }
    TProbeDrawGrid Unshown(nullptr);
    Unshown.SetRowCount(100);
    Unshown.SetTopRow(60);
    Unshown.SetRowCount(10);
    EXPECT_LE(Unshown.TopRow(), 9);
}

TEST_F(BaseGridModelEvents, AFailedSizeChangeKeepsTheOldCounts) {
    Grid->SetColWidths(1, 80);
    // A width array exists, so a count this large is refused.
    const std::string Message = GridErrorText([&] { Grid->SetColCount(134217726); });
    EXPECT_NE(Message.find("Grid too large for operation"), std::string::npos) << Message;
    EXPECT_EQ(Grid->ColCount(), 5);
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>{64, 80, 64, 64, 64}));
}

TEST_F(BaseGridModelEvents, RowSelectKeepsTheAnchorAtTheLastColumn) {
    TGridOptions O = Grid->Options();
    O.Include(goRowSelect);
    O.Include(goAlwaysShowEditor);
    Grid->SetOptions(O);
    EXPECT_FALSE(Grid->Options().Contains(goAlwaysShowEditor));
    // The anchor sits at the last column, 4, and follows the count to 6.
    EXPECT_EQ(Grid->Anchor().X, 4);
    Grid->SetColCount(7);
    EXPECT_EQ(Grid->Anchor().X, 6);
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 6, 1}));
}

TEST_F(BaseGridModelEvents, SelectionSetsAnchorAndCurrent) {
    // Anchor at the first corner and current cell at the second, while Selection gives the
    // rectangle with its corners in order.
    Grid->SetSelection({3, 4, 2, 1});
    EXPECT_EQ(Grid->Anchor(), (TGridCoord{3, 4}));
    EXPECT_EQ((TGridCoord{Grid->Col(), Grid->Row()}), (TGridCoord{2, 1}));
    EXPECT_EQ(Grid->Selection(), (TGridRect{2, 1, 3, 4}));
    Grid->SetCol(4);
    // SetCol moves the anchor with it, leaving a one-cell selection.
    EXPECT_EQ(Grid->Selection(), (TGridRect{4, 1, 4, 1})) << "Col moves the anchor too";
}

TEST_F(BaseGridModelEvents, LayoutFollowsTheClientArea) {
    // 400 x 300 client less borders: one fixed column of 64 + line, four
    // of 64 + line fit: the grid ends at 5 x 65.
    Grid->SetColCount(5);
    Grid->SetRowCount(30);
    // Five columns of 64 plus a line each: 5 * 65 = 325.
    EXPECT_EQ(Grid->GridWidth(), 325);
    EXPECT_EQ(Grid->VisibleColCount(), 4);
    const int Rows = (Grid->ClientHeight() - 25) / 25;
    EXPECT_EQ(Grid->VisibleRowCount(), Rows);
    EXPECT_EQ(Grid->GridHeight(), Grid->ClientHeight());
    EXPECT_EQ(Grid->CellRect(0, 0), (TRect{0, 0, 64, 24}));
    // Column 2 runs 130 to 194 and row 3 starts at 3 * 25 = 75.
    EXPECT_EQ(Grid->CellRect(2, 3), (TRect{130, 75, 194, 99}));
    // From column 1's left at 65 and row 1's top at 25 to column 2's right at 194 and row 2's
    // bottom at 50 + 24 = 74.
    EXPECT_EQ(Grid->BoxRect(1, 1, 2, 2), (TRect{65, 25, 194, 74}));
    EXPECT_EQ(Grid->MouseCoord(130, 75), (TGridCoord{2, 3}));
    // 129 and 74 are the lines after column 1 and row 2.
    EXPECT_EQ(Grid->MouseCoord(129, 74), (TGridCoord{1, 2})) << "a line belongs to the cell before";
    // x 390 lies past the grid's end at 325, so no cell is hit.
    EXPECT_EQ(Grid->MouseCoord(390, 10), (TGridCoord{-1, -1}));
    // Row 5 becomes the top row, placed just below the fixed row at 25.
    Grid->SetTopRow(5);
    EXPECT_EQ(Grid->CellRect(2, 3), (TRect{})) << "scrolled out of view";
    EXPECT_EQ(Grid->CellRect(2, 5), (TRect{130, 25, 194, 49}));
    EXPECT_EQ(Grid->CellRect(2, 5 + Rows + 2), (TRect{})) << "beyond the last visible + 1";
    EXPECT_EQ(Grid->MouseCoord(10, 30), (TGridCoord{0, 5}));
}

TEST_F(BaseGridModelEvents, AZeroWidthColumnStillOwnsItsLine) {
    Grid->SetColWidths(2, 0);
    // Column 1 spans 65..128, its line 129; column 2 has no pixels, only the line at 130.
    EXPECT_EQ(Grid->MouseCoord(128, 30), (TGridCoord{1, 1}));
    EXPECT_EQ(Grid->MouseCoord(130, 30), (TGridCoord{2, 1}));
    EXPECT_EQ(Grid->MouseCoord(131, 30), (TGridCoord{3, 1}));
    EXPECT_EQ(Grid->CellRect(3, 1).Left, 131);
    // Beyond the last cell there is none.
    EXPECT_EQ(Grid->MouseCoord(399, 30), (TGridCoord{-1, -1}));
    PaintAll();
    Grid->Invalidate();
    Grid->Update();
    for (const auto& C : Painted.Cells)
        EXPECT_NE(C.first, 2) << "a column of width 0 is not drawn";
}

TEST_F(BaseGridModelEvents, InsertAndDeleteMoveTheCurrentCell) {
    struct Case {
        int Index, Amount, Current, WantCurrent, WantCount;
    };
    // Insert 2 at 2: current 3 moves to 5, current 1 before the index stays; delete 2 at 2:
    // current 3, deleted, and current 4, after them, both land on 2; deleting column 1 while
    // current leaves it at 1.
    for (const Case C : {Case{2, 2, 3, 5, 7}, Case{2, 2, 1, 1, 7}, Case{2, -2, 3, 2, 3},
                         Case{2, -2, 4, 2, 3}, Case{1, -1, 1, 1, 4}}) {
        Grid->SetColCount(5);
        Grid->SetCol(C.Current);
        Grid->AdjustSize(C.Index, C.Amount, false);
        EXPECT_EQ(Grid->ColCount(), C.WantCount) << C.Index << "," << C.Amount;
        EXPECT_EQ(Grid->Col(), C.WantCurrent) << C.Index << "," << C.Amount << " from " << C.Current;
        Grid->SetColCount(5);
    }
    Grid->SetColWidths(3, 90);
    Grid->DeleteColumn(1);
    EXPECT_EQ(Grid->ColCount(), 4);
    // Deleting column 1 brings column 3's 90 to index 2.
    EXPECT_EQ(Grid->ColWidths(2), 90) << "the columns after it close up";
}

TEST_F(BaseGridModelEvents, EditorModeShowsTheEditorWithTheCaretAtTheEnd) {
    Grid->OnGetEditText = [](TObject*, int, int, AnsiString& Value) { Value = "hello"; };
    TGridOptions O = Grid->Options();
    O.Include(goEditing);
    Grid->SetOptions(O);
    Grid->SetEditorMode(true);
    ASSERT_NE(Grid->InplaceEditor(), nullptr);
    EXPECT_TRUE(Grid->InplaceEditor()->Visible());
    // 5 is the length of "hello": the caret sits after it with nothing selected.
    EXPECT_EQ(Grid->InplaceEditor()->SelStart(), 5);
    EXPECT_EQ(Grid->InplaceEditor()->SelLength(), 0);
    Grid->SetEditorMode(false);
    EXPECT_FALSE(Grid->InplaceEditor()->Visible());
}

TEST_F(BaseGridModelEvents, PaintsLinesCellsAndTheFocus) {
    Grid->OnDrawCell = nullptr;
    Grid->SetColCount(3);
    Grid->SetRowCount(3);
    Grid->SetSelection({1, 1, 2, 1});
    Grid->SetFocus();
    QApplication::processEvents();
    PaintAll();
    TCanvas* C = Grid->Canvas();
    // Column 0 takes 0 to 63, so its line is at x 64, and row 0's at y 24; both are black in the
    // fixed band.
    EXPECT_EQ(C->Pixels(64, 10), clBlack) << "fixed vertical line";
    EXPECT_EQ(C->Pixels(10, 24), clBlack) << "fixed horizontal line";
    EXPECT_EQ(C->Pixels(100, 74), clSilver) << "data horizontal line";
    EXPECT_EQ(C->Pixels(194, 60), clSilver) << "data vertical line";
    EXPECT_EQ(C->Pixels(30, 12), ColorToRGB(clBtnFace)) << "fixed cell";
    EXPECT_EQ(C->Pixels(100, 60), ColorToRGB(clWindow)) << "data cell";
    // x 100 lies in column 1 (65 to 128) and y 35 in row 1 (25 to 48): selected but not current,
    // since the current cell is 2, 1.
    EXPECT_EQ(C->Pixels(100, 35), ColorToRGB(clHighlight)) << "selected, not focused";
    EXPECT_EQ(C->Pixels(150, 35), ColorToRGB(clWindow)) << "the focused cell is not highlighted";
    // The grid is 3 * 65 = 195 wide and 75 high, so beyond it the grid colour shows.
    EXPECT_EQ(C->Pixels(300, 35), ColorToRGB(clWindow)) << "right of the grid";
    EXPECT_EQ(C->Pixels(100, 200), ColorToRGB(clWindow)) << "below the grid";

    Grid->SetColor(clSilver);
    PaintAll();
    EXPECT_EQ(C->Pixels(100, 74), clGray) << "lines on a silver grid";

    // With 3-pixel lines column 0's line takes 64 to 66, so x 65 lies inside it, painted by Update
    // alone.
    Grid->SetGridLineWidth(3);
    Grid->Update();
    EXPECT_EQ(C->Pixels(65, 10), clBlack) << "a wider line is painted at once";
    Grid->SetFixedColor(clRed);
    Grid->Update();
    EXPECT_EQ(C->Pixels(30, 12), clRed) << "the fixed colour is painted at once";
}

TEST_F(BaseGridModelEvents, RightToLeftMirrorsCellsAndHits) {
    Grid->SetBiDiMode(bdRightToLeft);
    const int W = Grid->ClientWidth();
    EXPECT_EQ(Grid->CellRect(0, 0), (TRect{W - 64, 0, W, 24}));
    EXPECT_EQ(Grid->MouseCoord(W - 10, 10), (TGridCoord{0, 0}));
    EXPECT_EQ(Grid->MouseCoord(W - 10, 30), (TGridCoord{0, 1}));
    // W - 70 lies past column 0 and its line, 65 pixels, inside column 1.
    EXPECT_EQ(Grid->MouseCoord(W - 70, 30), (TGridCoord{1, 1}));
    PaintAll();
    // Column 0 takes pixels 0..63 and its line 64 left to right.
    for (const bool Flat : {false, true}) {
        Grid->SetCtl3D(!Flat);
        // M is the last pixel, so M - x mirrors x: M - 64 is the fixed line, M - 129 the line
        // after column 1 and M - 100 inside column 1.
        const int M = Grid->ClientWidth() - 1;
        PaintAll();
        EXPECT_EQ(Grid->Canvas()->Pixels(M - 64, 10), clBlack) << "fixed line, flat " << Flat;
        EXPECT_EQ(Grid->Canvas()->Pixels(M - 129, 40), clSilver) << "data line, flat " << Flat;
        EXPECT_EQ(Grid->Canvas()->Pixels(M - 100, 40), ColorToRGB(clWindow)) << Flat;
    }
}
