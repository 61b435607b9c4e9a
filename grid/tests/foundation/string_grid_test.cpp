// The string grid: cells and objects in sparse storage, the row and column
// views, deferred repaints, and a grid of a million rows whose cost follows
// the screen.
#include "BaseGridFixture.h"
#include "HeapBytes.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "platform/classes/Filer.h"
#include "platform/gui/Graphics.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Exceptions.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace gridtest {
namespace {

using StringGridTest = GridOnForm<TProbeStringGrid>;

TEST_F(StringGridTest, CellsAndObjectsLiveOnlyWhereSomethingIsStored) {
    TObject Tag;
    Grid->SetCells(2, 3, "x");
    Grid->SetObjects(2, 3, &Tag);
    EXPECT_EQ(Grid->Cells(2, 3), "x");
    EXPECT_EQ(Grid->Objects(2, 3), &Tag);
    EXPECT_EQ(Grid->Cells(4, 4), "");
    EXPECT_EQ(Grid->Cells(-1, 400), "");
    // Writing "" keeps the object.
    Grid->SetCells(2, 3, "");
    EXPECT_EQ(Grid->Objects(2, 3), &Tag);
    EXPECT_EQ(Grid->DataList().Count(), 4);
    // The views of the row and the column were made along the way.
    EXPECT_NE(Grid->RowViews().ItemAt(3), nullptr);
    EXPECT_NE(Grid->ColViews().ItemAt(2), nullptr);
}

TEST_F(StringGridTest, ClearingARowViewEmptiesItsCellsAndObjects) {
    TObject Tag;
    for (int C = 0; C < 5; ++C)
        Grid->SetCells(C, 2, "c" + std::to_string(C));
    Grid->SetObjects(1, 2, &Tag);
    Grid->SetObjects(4, 3, &Tag);
    Grid->SetCells(3, 3, "other row");
    Grid->Rows(2)->Clear();
    for (int C = 0; C < 5; ++C) {
        EXPECT_EQ(Grid->Cells(C, 2), "") << C;
        EXPECT_EQ(Grid->Objects(C, 2), nullptr) << C;
    }
    EXPECT_EQ(Grid->Cells(3, 3), "other row");
    EXPECT_EQ(Grid->Objects(4, 3), &Tag);
    EXPECT_EQ(static_cast<const TStringSparseList*>(Grid->DataList().ItemAt(2))->GetCount(), 0);
}

TEST_F(StringGridTest, WritesWhileUpdatingRepaintOnceAtTheEnd) {
    PaintAll();
    Grid->Rows(1)->BeginUpdate();
    Grid->SetCells(1, 1, "a");
    Grid->SetCells(2, 2, "b");
    TRect Pending;
    EXPECT_FALSE(GetUpdateRect(Grid, &Pending));
    Grid->Rows(1)->EndUpdate();
    EXPECT_TRUE(GetUpdateRect(Grid, &Pending));
    EXPECT_EQ(Pending, Grid->ClientRect());
}

TEST_F(StringGridTest, SectionSizesAreChosenOnceAtConstruction) {
    Grid->SetColCount(600);
    Grid->SetCells(550, 1, "far");
    EXPECT_EQ(Grid->ColViews().Quantum(), SPASmall);
    EXPECT_EQ(Grid->Cells(550, 1), "far");
    const auto* Row = static_cast<const TStringSparseList*>(Grid->DataList().ItemAt(1));
    ASSERT_NE(Row, nullptr);
    EXPECT_EQ(Row->GetCount(), 551);
}

TEST_F(StringGridTest, MovingRowsAndColumnsCarriesTheirCells) {
    Grid->SetCells(1, 1, "a");
    Grid->SetCells(2, 1, "b");
    Grid->SetCells(1, 2, "c");
    Grid->MoveColumn(1, 3);
    EXPECT_EQ(Grid->Cells(3, 1), "a");
    EXPECT_EQ(Grid->Cells(1, 1), "b");
    Grid->MoveRow(1, 2);
    EXPECT_EQ(Grid->Cells(3, 2), "a");
    EXPECT_EQ(Grid->Cells(3, 1), "c");
}

// A deleted column or row takes its texts and objects with it: the ones
// after it move up, and one added again at the end starts empty.
TEST_F(StringGridTest, ADeletedColumnOrRowTakesItsCellsAlong) {
    TObject Tag;
    for (const bool Rows : {false, true}) {
        SCOPED_TRACE(Rows ? "row" : "column");
        auto At = [&](int Line, int Other) {
            return Rows ? std::pair{Other, Line} : std::pair{Line, Other};
        };
        for (int Line = 1; Line < 5; ++Line) {
            const auto [C, R] = At(Line, 2);
            Grid->SetCells(C, R, "L" + std::to_string(Line));
        }
        const auto [TagC, TagR] = At(2, 3);
        Grid->SetObjects(TagC, TagR, &Tag);
        if (Rows)
            Grid->DeleteRow(2);
        else
            Grid->DeleteColumn(2);
        if (Rows)
            Grid->SetRowCount(5);
        else
            Grid->SetColCount(5);
        std::vector<std::string> Texts;
        for (int Line = 1; Line < 5; ++Line) {
            const auto [C, R] = At(Line, 2);
            Texts.push_back(Grid->Cells(C, R));
            const auto [OC, OR] = At(Line, 3);
            EXPECT_EQ(Grid->Objects(OC, OR), nullptr) << Line;
        }
        EXPECT_EQ(Texts, (std::vector<std::string>{"L1", "L3", "L4", ""}));
        Grid->Rows(2)->Clear();
        Grid->Cols(2)->Clear();
    }
}

TEST_F(StringGridTest, MovingAColumnFarCostsWhatItsStoredCellsDo) {
    Grid->SetColCount(1000000);
    Grid->SetRowCount(100);
    for (int R = 1; R <= 50; ++R) {
        Grid->SetCells(1, R, "a" + std::to_string(R));
        Grid->SetCells(2, R, "b");
    }
    Grid->SetCells(3, 60, "only"); // a row whose moved cell is empty
    const std::size_t Before = HeapBytes();
    Grid->MoveColumn(1, 999999);
    EXPECT_LT(HeapBytes() - Before, std::size_t(1) << 20);
    EXPECT_EQ(Grid->Cells(999999, 7), "a7");
    EXPECT_EQ(Grid->Cells(1, 7), "b");
    EXPECT_EQ(Grid->Cells(2, 60), "only");
    EXPECT_EQ(Grid->Cells(999999, 60), "");
    Grid->MoveColumn(999999, 1);
    EXPECT_EQ(Grid->Cells(1, 50), "a50");
    EXPECT_EQ(Grid->Cells(2, 50), "b");
    EXPECT_EQ(Grid->Cells(3, 60), "only");
}

TEST_F(StringGridTest, TypingThenEnterWritesTheCellThroughSetEditText) {
    Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
    std::vector<AnsiString> Edits;
    Grid->OnSetEditText = [&](TObject*, int, int, const AnsiString& V) { Edits.push_back(V); };
    Grid->FocusCell(2, 2, true);
    Grid->Perform(WM_CHAR, 'h');
    Application->ProcessMessages();
    TInplaceEdit* Editor = Grid->InplaceEditor();
    ASSERT_NE(Editor, nullptr);
    EXPECT_TRUE(Editor->Visible());
    EXPECT_EQ(Editor->BoundsRect(), Grid->CellRect(2, 2));
    Editor->Perform(WM_CHAR, 'i');
    EXPECT_EQ(Grid->Cells(2, 2), "hi"); // every change reaches the cell at once
    Editor->Perform(WM_CHAR, '\r');
    EXPECT_FALSE(Grid->EditorMode());
    EXPECT_FALSE(Editor->Visible());
    EXPECT_EQ(Grid->Cells(2, 2), "hi");
    ASSERT_FALSE(Edits.empty());
    EXPECT_EQ(Edits.back(), "hi");
    // Loading the editor never wrote the cell it came from.
    for (const AnsiString& E : Edits)
        EXPECT_NE(E, "");
}

// A character of two, three or four bytes typed on the grid opens the
// editor with that character, as a one-byte one does.
TEST_F(StringGridTest, TypingACharacterOfSeveralBytesOpensTheEditorWithIt) {
    Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
    const char* Typed[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    int Row = 1;
    for (const char* Ch : Typed) {
        SCOPED_TRACE(Ch);
        Grid->SetEditorMode(false);
        Grid->SetFocus();
        Grid->FocusCell(1, Row, true);
        TypeKey(Grid->Widget(), 0, QString::fromUtf8(Ch));
        Application->ProcessMessages();
        ASSERT_NE(Grid->InplaceEditor(), nullptr);
        EXPECT_TRUE(Grid->EditorMode());
        EXPECT_EQ(Grid->Cells(1, Row), Ch);
        EXPECT_EQ(Grid->InplaceEditor()->Text(), Ch);
        ++Row;
    }
}

TEST_F(StringGridTest, RightToLeftDrawsTheFirstColumnAtTheRight) {
    Grid->SetFixedColor(clRed);
    Grid->SetColor(clWhite);
    Grid->SetBiDiMode(bdRightToLeft);
    PaintAll();
    const int W = Grid->ClientWidth();
    TCanvas* C = Grid->Canvas();
    EXPECT_EQ(C->Pixels(W - 20, 40), clRed);  // fixed column 0, row 1
    EXPECT_NE(C->Pixels(20, 40), clRed);      // nothing fixed on the left
    EXPECT_EQ(C->Pixels(W - 100, 40), clWhite); // column 1 beside it
    // A drag at the heading's left edge (the mirrored end of column 1)
    // sizes it.
    Grid->SetOptions(Grid->Options() + TGridOptions{goColSizing});
    const TRect Col1 = Grid->CellRect(1, 0);
    MouseDown(Col1.Left + 1, 10);
    EXPECT_EQ(Grid->GridState(), gsColSizing);
    MouseMove(Col1.Left - 19, 10);
    MouseUp(Col1.Left - 19, 10);
    EXPECT_EQ(Grid->ColWidths(1), 64 + 20);
}

// ---- a million rows ------------------------------------------------------------------------

class MillionRows : public GridOnForm<TProbeStringGrid> {
protected:
    void SetUp() override {
        GridOnForm::SetUp();
        Grid->SetRowCount(1000000);
        Grid->SetCells(1, 999999, "last row");
        Grid->SetCells(1, 500000, "middle");
    }
    // Whole data rows on screen.
    int ScreenRows() const { return Grid->VisibleRowCount(); }
};

TEST_F(MillionRows, CtrlEndLandsOnTheLastRowWithTheThumbAtItsEnd) {
    Grid->SetFixedColor(clSilver);
    Key(VK_END, {ssCtrl});
    EXPECT_EQ(Grid->Row(), 999999);
    EXPECT_EQ(Grid->Col(), 4);
    EXPECT_EQ(GetScrollPos(Grid, SB_VERT), 127);
    PaintAll();
    // The text put in the last row is on screen, in its cell.
    const TRect Cell = Grid->CellRect(1, 999999);
    ASSERT_GT(Cell.Bottom, Cell.Top);
    int Dark = 0;
    for (int Y = Cell.Top; Y < Cell.Bottom; ++Y)
        for (int X = Cell.Left; X < Cell.Right; ++X)
            if (Grid->Canvas()->Pixels(X, Y) != clWindow && Grid->Canvas()->Pixels(X, Y) != clWhite)
                ++Dark;
    EXPECT_GT(Dark, 10);
    EXPECT_EQ(Grid->Cells(1, 999999), "last row");
}

TEST_F(MillionRows, ScrollingRepaintsOnlyTheUncoveredStrip) {
    PaintAll();
    const int Rows = ScreenRows();
    // One line down: the pixels move up and one row is painted.
    Grid->Perform(WM_VSCROLL, MakeWParam(SB_LINEDOWN, 0));
    Flush();
    std::set<int> PaintedRows = Painted.Rows();
    PaintedRows.erase(0); // the heading is not part of the strip
    EXPECT_LE(static_cast<int>(PaintedRows.size()), 2);
    EXPECT_TRUE(PaintedRows.count(Grid->TopRow() + Rows - 1) == 1 ||
                PaintedRows.count(Grid->TopRow() + Rows) == 1);
    // A page down never paints more than one screen, however many rows follow.
    Painted.Reset();
    Key(VK_NEXT);
    Flush();
    EXPECT_LE(Painted.Count(), (Rows + 2) * Grid->ColCount());
    EXPECT_GT(Painted.Count(), 0);
}

TEST_F(MillionRows, AtTheEndHeadingsSizeCellsTakeTypingAndRightToLeftMirrors) {
    Grid->SetOptions(DefaultGridOptions + TGridOptions{goColSizing, goEditing});
    Key(VK_END, {ssCtrl});
    // A heading edge dragged 30 pixels to the right widens column 2.
    const TRect Heading = Grid->CellRect(2, 0);
    MouseDown(Heading.Right - 2, 10);
    MouseMove(Heading.Right + 28, 10);
    MouseUp(Heading.Right + 28, 10);
    EXPECT_EQ(Grid->ColWidths(2), 64 + 30);
    // Typing then Enter writes the last row's cell.
    std::vector<AnsiString> Edits;
    Grid->OnSetEditText = [&](TObject*, int, int, const AnsiString& V) { Edits.push_back(V); };
    Grid->FocusCell(1, 999999, true);
    Grid->Perform(WM_CHAR, 'o');
    Application->ProcessMessages();
    ASSERT_NE(Grid->InplaceEditor(), nullptr);
    Grid->InplaceEditor()->Perform(WM_CHAR, 'k');
    Grid->InplaceEditor()->Perform(WM_CHAR, '\r');
    EXPECT_EQ(Grid->Cells(1, 999999), "ok");
    ASSERT_FALSE(Edits.empty());
    EXPECT_EQ(Edits.back(), "ok");
    // Right to left, the fixed column lies at the right edge.
    Grid->SetFixedColor(clRed);
    Grid->SetBiDiMode(bdRightToLeft);
    PaintAll();
    const int Y = (Grid->CellRect(0, 999999).Top + Grid->CellRect(0, 999999).Bottom) / 2;
    EXPECT_EQ(Grid->Canvas()->Pixels(Grid->ClientWidth() - 20, Y), clRed);
    EXPECT_NE(Grid->Canvas()->Pixels(20, Y), clRed);
}

TEST_F(MillionRows, ThumbPositionsAreScaledOntoTheRows) {
    Grid->Perform(WM_VSCROLL, MakeWParam(SB_THUMBPOSITION, 64));
    const int Expected = 1 + static_cast<int>(std::llround(64.0 * (999999 - ScreenRows()) / 127));
    EXPECT_NEAR(Grid->TopRow(), Expected, 1);
    EXPECT_EQ(GetScrollPos(Grid, SB_VERT), 64);
}


// ---- places past the ends ----------------------------------------------------------------

// Every operation that takes a column, row, list index or point, given the
// places just outside the grid and the ends of int: a change is refused
// before anything changes, a read changes nothing, and nothing is stored
// (a stored form written afterwards is the one written before).
TEST_F(StringGridTest, PlacesPastTheEndsAreRefusedOrReadAndNothingIsStored) {
    Grid->SetCells(1, 1, "a");
    Grid->SetCells(3, 2, "b");
    Grid->FocusCell(2, 3, true);
    auto State = [this] {
        std::ostringstream Out;
        Out << Grid->ColCount() << "x" << Grid->RowCount() << " fixed " << Grid->FixedCols() << ","
            << Grid->FixedRows() << " at " << Grid->Col() << "," << Grid->Row() << " anchor "
            << Grid->Anchor().X << "," << Grid->Anchor().Y << " top-left " << Grid->LeftCol()
            << "," << Grid->TopRow() << " stored " << Grid->ColWidthsStored(nullptr)
            << Grid->RowHeightsStored(nullptr) << " data " << Grid->DataList().Count() << "/"
            << Grid->RowViews().Count() << "/" << Grid->ColViews().Count() << " cells";
        for (int R = 0; R < Grid->RowCount(); ++R)
            for (int C = 0; C < Grid->ColCount(); ++C)
                Out << " " << Grid->Cells(C, R).c_str() << (Grid->Objects(C, R) ? "*" : "");
        for (int C = 0; C < Grid->ColCount(); ++C)
            Out << " w" << Grid->ColWidths(C) << (Grid->TabStops(C) ? "t" : "");
        for (int R = 0; R < Grid->RowCount(); ++R)
            Out << " h" << Grid->RowHeights(R);
        return Out.str();
    };
    using Call = std::function<void(TProbeStringGrid&, int)>;
    struct Case {
        const char* Name;
        Call Do;
        bool Refused; // else a read, which may refuse too
    };
    const Case Cases[] = {
        {"SetColWidths", [](TProbeStringGrid& G, int I) { G.SetColWidths(I, 10); }, true},
        {"SetRowHeights", [](TProbeStringGrid& G, int I) { G.SetRowHeights(I, 10); }, true},
        {"SetTabStops", [](TProbeStringGrid& G, int I) { G.SetTabStops(I, false); }, true},
        {"SetCol", [](TProbeStringGrid& G, int I) { G.SetCol(I); }, true},
        {"SetRow", [](TProbeStringGrid& G, int I) { G.SetRow(I); }, true},
        {"FocusCell", [](TProbeStringGrid& G, int I) { G.FocusCell(I, I, false); }, true},
        {"MoveAnchor", [](TProbeStringGrid& G, int I) { G.MoveAnchor(TGridCoord{1, I}); }, true},
        {"ClampInView", [](TProbeStringGrid& G, int I) { G.ClampInView(TGridCoord{I, 1}); }, true},
        {"SetSelection", [](TProbeStringGrid& G, int I) { G.SetSelection(TGridRect{1, 1, I, 2}); }, true},
        {"MoveColumn from", [](TProbeStringGrid& G, int I) { G.MoveColumn(I, 1); }, true},
        {"MoveColumn to", [](TProbeStringGrid& G, int I) { G.MoveColumn(1, I); }, true},
        {"MoveRow from", [](TProbeStringGrid& G, int I) { G.MoveRow(I, 1); }, true},
        {"MoveRow to", [](TProbeStringGrid& G, int I) { G.MoveRow(1, I); }, true},
        {"DeleteColumn", [](TProbeStringGrid& G, int I) { G.DeleteColumn(I); }, true},
        {"DeleteRow", [](TProbeStringGrid& G, int I) { G.DeleteRow(I); }, true},
        {"SetFixedCols", [](TProbeStringGrid& G, int I) { G.SetFixedCols(I); }, true},
        {"SetFixedRows", [](TProbeStringGrid& G, int I) { G.SetFixedRows(I); }, true},
        {"row view Move", [](TProbeStringGrid& G, int I) { G.Rows(1)->Move(I, 1); }, true},
        {"row view Move to", [](TProbeStringGrid& G, int I) { G.Rows(1)->Move(1, I); }, true},
        {"row view Exchange", [](TProbeStringGrid& G, int I) { G.Rows(1)->Exchange(1, I); }, true},
        {"ColWidths", [](TProbeStringGrid& G, int I) { (void)G.ColWidths(I); }, false},
        {"RowHeights", [](TProbeStringGrid& G, int I) { (void)G.RowHeights(I); }, false},
        {"TabStops", [](TProbeStringGrid& G, int I) { (void)G.TabStops(I); }, false},
        {"Cells", [](TProbeStringGrid& G, int I) { (void)G.Cells(I, I); }, false},
        {"Objects", [](TProbeStringGrid& G, int I) { (void)G.Objects(1, I); }, false},
        {"CellRect", [](TProbeStringGrid& G, int I) { (void)G.CellRect(I, 1); }, false},
        {"CellRect row", [](TProbeStringGrid& G, int I) { (void)G.CellRect(1, I); }, false},
        {"BoxRect", [](TProbeStringGrid& G, int I) { (void)G.BoxRect(I, I, 2, 2); }, false},
        {"InvalidateCell", [](TProbeStringGrid& G, int I) { G.InvalidateCell(I, I); }, false},
        {"InvalidateCol", [](TProbeStringGrid& G, int I) { G.InvalidateCol(I); }, false},
        {"InvalidateRow", [](TProbeStringGrid& G, int I) { G.InvalidateRow(I); }, false},
        {"MouseToCell", [](TProbeStringGrid& G, int I) { int C, R; G.MouseToCell(I, I, C, R); }, false},
        {"row view Get", [](TProbeStringGrid& G, int I) { (void)G.Rows(1)->Get(I); }, false},
        {"column view Get", [](TProbeStringGrid& G, int I) { (void)G.Cols(1)->Get(I); }, false},
    };
    for (const bool RightToLeft : {false, true}) {
        Grid->SetBiDiMode(RightToLeft ? bdRightToLeft : bdLeftToRight);
        for (const Case& C : Cases) {
            for (const int I : {-1, 5, 6, INT_MAX, INT_MIN}) {
                SCOPED_TRACE(testing::Message() << C.Name << " " << I << (RightToLeft ? " mirrored" : ""));
                const std::string Before = State();
                bool Raised = false;
                try {
                    C.Do(*Grid, I);
                } catch (const Exception&) {
                    Raised = true;
                }
                if (C.Refused) EXPECT_TRUE(Raised);
                Flush();
                EXPECT_EQ(State(), Before);
            }
        }
    }
}

} // namespace
} // namespace gridtest

// The string grid built on the sparse lists: how it keeps, shows and edits its cells.
using namespace grid;

namespace {

using StringGridTest = gridtest::GridOnForm<gridtest::TProbeStringGrid>;


TEST_F(StringGridTest, CellsKeepTextAndObject) {
    TObject Thing;
    EXPECT_EQ(Grid->Cells(3, 3), AnsiString());
    Grid->SetCells(2, 1, "text");
    // Writing a cell makes its row's and its column's views.
    EXPECT_NE(Grid->RowViews().ItemAt(1), nullptr);
    EXPECT_NE(Grid->ColViews().ItemAt(2), nullptr);
    EXPECT_EQ(Grid->ColViews().ItemAt(3), nullptr);
    EXPECT_EQ(static_cast<TStrings*>(static_cast<TStringGridStrings*>(Grid->RowViews().ItemAt(1))), Grid->Rows(1));
    Grid->SetObjects(2, 1, &Thing);
    EXPECT_EQ(Grid->Cells(2, 1), AnsiString("text"));
    EXPECT_EQ(Grid->Objects(2, 1), &Thing);
    Grid->SetCells(2, 1, "");
    EXPECT_EQ(Grid->Objects(2, 1), &Thing);
    EXPECT_EQ(Grid->Cells(2, 1), AnsiString());
    EXPECT_EQ(Grid->Objects(4, 4), nullptr);
    // Reads outside the grid give empty values.
    for (auto [C, R] : {std::pair{-1, 1}, std::pair{1, -1}, std::pair{-3, -3}, std::pair{9, 900}}) {
        EXPECT_EQ(Grid->Cells(C, R), AnsiString()) << C << "," << R;
        EXPECT_EQ(Grid->Objects(C, R), nullptr) << C << "," << R;
    }
    TStringGridStrings NoLine(Grid, 0);
    EXPECT_EQ(NoLine.GetCount(), 0);
    EXPECT_EQ(NoLine.Get(0), AnsiString());
}

TEST_F(StringGridTest, RowAndColumnViews) {
    TStrings* Row = Grid->Rows(1);
    TStrings* Col = Grid->Cols(2);
    EXPECT_EQ(Grid->Rows(1), Row);
    EXPECT_EQ(Row->GetCount(), Grid->ColCount());
    Grid->SetRowCount(7);
    EXPECT_EQ(Col->GetCount(), 7);
    Row->Put(2, "through row");
    EXPECT_EQ(Grid->Cells(2, 1), AnsiString("through row"));
    EXPECT_EQ(Col->Get(1), AnsiString("through row"));

    // Add fills the first empty item; an empty text is stored as one space.
    Grid->SetCells(0, 3, "a");
    EXPECT_EQ(Grid->Rows(3)->Add("b"), 1);
    EXPECT_EQ(Grid->Rows(3)->Add(""), 2);
    EXPECT_EQ(Grid->Cells(2, 3), AnsiString(" "));
    Grid->Rows(3)->Add("c");
    Grid->Rows(3)->Add("d");
    EXPECT_EQ(Grid->Rows(3)->Add("e"), -1);
    EXPECT_EQ(Grid->Cells(4, 3), AnsiString("d"));

    for (auto Action : {std::function<void()>([&] { Row->Insert(0, "x"); }),
                        std::function<void()>([&] { Col->Delete(0); })}) {
        try {
            Action();
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGridOperation& E) {
            EXPECT_NE(E.Message.find("Cannot insert or delete rows from grid"), AnsiString::npos);
        }
    }

    TObject Thing;
    Grid->SetObjects(2, 5, &Thing);
    Col->Clear();
    EXPECT_EQ(Grid->Cells(2, 1), AnsiString());
    EXPECT_EQ(Grid->Cells(2, 3), AnsiString());
    EXPECT_EQ(Grid->Objects(2, 5), nullptr);
    EXPECT_EQ(Grid->Cells(1, 3), AnsiString("b"));
    Grid->Rows(3)->Clear();
    EXPECT_EQ(Grid->Cells(0, 3), AnsiString());
    EXPECT_EQ(Grid->Cells(4, 3), AnsiString());

    TStringList Source;
    Source.AddObject("x", &Thing);
    Source.Add("y");
    for (int I = 0; I < 10; ++I)
        Source.Add("more");
    Grid->SetRows(2, &Source);
    EXPECT_EQ(Grid->Cells(0, 2), AnsiString("x"));
    EXPECT_EQ(Grid->Objects(0, 2), &Thing);
    EXPECT_EQ(Grid->Cells(1, 2), AnsiString("y"));
    EXPECT_EQ(Grid->Cells(4, 2), AnsiString("more"));
    EXPECT_EQ(Grid->Cells(5, 2), AnsiString());
}

// A view of a row or column that no list can keep is refused with the
// list's error (its number would pass the int range); one just below the
// limit is made and counts the grid's cells.
TEST_F(StringGridTest, AViewOfAnIndexNoListCanKeepIsRefused) {
    const std::pair<const char*, std::function<TStrings*()>> Views[] = {
        {"Rows(INT_MAX)", [this] { return Grid->Rows(INT_MAX); }},
        {"Cols(INT_MAX)", [this] { return Grid->Cols(INT_MAX); }},
    };
    for (const auto& [Name, View] : Views) {
        SCOPED_TRACE(Name);
        try {
            View();
            ADD_FAILURE() << "no error";
        } catch (const EListError& E) {
            EXPECT_EQ(E.Message, "List index out of bounds (2147483647)");
        }
    }
    EXPECT_EQ(Grid->RowViews().Count(), 0);
    EXPECT_EQ(Grid->ColViews().Count(), 0);
    EXPECT_EQ(Grid->Rows(INT_MAX - 1)->GetCount(), Grid->ColCount());
    EXPECT_EQ(Grid->Cols(INT_MAX - 1)->GetCount(), Grid->RowCount());
}

TEST_F(StringGridTest, WritingRepaintsTheCellOrOnceAfterAnUpdate) {
    PaintAll();
    Grid->SetCells(2, 2, "one");
    Flush();
    EXPECT_EQ(Painted.Cells, (std::vector<std::pair<int, int>>{{2, 2}}));

    PaintAll();
    const int All = [&] {
        Grid->Invalidate();
        Flush();
        const int N = Painted.Count();
        Painted.Reset();
        return N;
    }();
    Grid->Rows(1)->BeginUpdate();
    Grid->Rows(1)->Put(1, "a");
    Grid->Rows(1)->Put(2, "b");
    Flush();
    EXPECT_EQ(Painted.Count(), 0);
    Grid->Rows(1)->EndUpdate();
    Flush();
    EXPECT_EQ(Painted.Count(), All);
}

TEST_F(StringGridTest, QuantumIsChosenWhenTheGridIsMade) {
    Grid->SetColCount(600);
    Grid->SetCells(550, 1, "far");
    EXPECT_EQ(Grid->Cells(550, 1), AnsiString("far"));
    EXPECT_EQ(Grid->ColViews().Quantum(), SPASmall);
    EXPECT_EQ(Grid->DataList().Quantum(), SPASmall);
    EXPECT_EQ(Grid->RowViews().Quantum(), SPASmall);
}

TEST_F(StringGridTest, MovedColumnsAndRowsTakeTheirCells) {
    std::vector<std::pair<int, int>> Moves;
    Grid->OnColumnMoved = [&](TObject*, int From, int To) { Moves.emplace_back(From, To); };
    Grid->OnRowMoved = [&](TObject*, int From, int To) { Moves.emplace_back(-From, -To); };
    for (int C = 1; C < 5; ++C)
        Grid->SetCells(C, 1, AnsiString(1, static_cast<char>('a' + C)));
    Grid->SetCells(1, 2, "r2");
    Grid->SetCells(1, 3, "r3");
    Grid->MoveColumn(1, 3);
    EXPECT_EQ(Grid->Rows(1)->Get(1) + Grid->Rows(1)->Get(2) + Grid->Rows(1)->Get(3) +
                  Grid->Rows(1)->Get(4),
              AnsiString("cdbe"));
    EXPECT_EQ(Grid->Cells(3, 2), AnsiString("r2"));
    Grid->MoveRow(2, 3);
    EXPECT_EQ(Grid->Cells(3, 3), AnsiString("r2"));
    EXPECT_EQ(Grid->Cells(3, 2), AnsiString("r3"));
    EXPECT_EQ(Moves, (std::vector<std::pair<int, int>>{{1, 3}, {-2, -3}}));
}

TEST_F(StringGridTest, TypingWritesTheCellAndWritingReloadsTheEditor) {
    std::vector<AnsiString> Set;
    Grid->OnSetEditText = [&](TObject*, int, int, const AnsiString& V) { Set.push_back(V); };
    Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
    Grid->SetCells(1, 1, "ab");
    Grid->SetCol(1);
    Grid->SetRow(1);
    Grid->SetEditorMode(true);
    ASSERT_NE(Grid->InplaceEditor(), nullptr);
    EXPECT_EQ(Grid->InplaceEditor()->Text(), AnsiString("ab"));
    Grid->InplaceEditor()->SetSelStart(2);
    Grid->InplaceEditor()->Perform(WM_CHAR, 'c', 0);
    EXPECT_EQ(Grid->Cells(1, 1), AnsiString("abc"));
    ASSERT_FALSE(Set.empty());
    EXPECT_EQ(Set.back(), AnsiString("abc"));
    EXPECT_EQ(Grid->InplaceEditor()->SelStart(), 3);

    // The same text again writes nothing but still reports.
    const std::size_t Before = Set.size();
    Grid->SetEditText(1, 1, "abc");
    EXPECT_EQ(Set.size(), Before + 1);

    Grid->SetCells(1, 1, "from program");
    EXPECT_EQ(Grid->InplaceEditor()->Text(), AnsiString("from program"));
}

// Wider grid lines move every cell after the first: an editor open on one
// goes with it, and the text typed before goes on in it.
TEST_F(StringGridTest, ALineWidthChangeKeepsTheOpenEditorOverItsCell) {
    Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
    Grid->SetCol(3);
    Grid->SetRow(2);
    Grid->SetEditorMode(true);
    TInplaceEdit* Editor = Grid->InplaceEditor();
    ASSERT_NE(Editor, nullptr);
    Editor->Perform(WM_CHAR, 'k', 0);
    for (const int Width : {3, 0, 1}) {
        SCOPED_TRACE(Width);
        Grid->SetGridLineWidth(Width);
        ASSERT_TRUE(Editor->Visible());
        EXPECT_EQ(Editor->BoundsRect(), Grid->CellRect(3, 2));
        EXPECT_EQ(DiffersFromRepaint(), "");
    }
    EXPECT_EQ(Editor->Text(), AnsiString("k"));
}

// A program change that puts the current cell elsewhere without moving it
// (a new fixed band, a selection set) takes the open editor off the cell it
// left, with what was typed kept there: the next key goes to the current
// cell, never to the old one, which may now be a fixed cell.
TEST_F(StringGridTest, AFixedBandOrSelectionSetUnderTheEditorTakesItOffTheOldCell) {
    const std::vector<std::pair<const char*, std::function<void()>>> Cases = {
        {"two fixed columns", [&] { Grid->SetFixedCols(2); }},
        {"the edited column made fixed", [&] { Grid->SetFixedCols(4); }},
        {"the edited row made fixed", [&] { Grid->SetFixedRows(4); }},
        {"a selection ending elsewhere", [&] { Grid->SetSelection(TGridRect{1, 1, 2, 4}); }},
    };
    for (const auto& [Name, Change] : Cases) {
        SCOPED_TRACE(Name);
        TearDown();
        SetUp();
        ShowActive(*Form);
        Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
        Grid->SetCol(3);
        Grid->SetRow(3);
        TypeKey(QApplication::focusWidget(), Qt::Key_K, "k");
        QApplication::processEvents();
        ASSERT_NE(Grid->InplaceEditor(), nullptr);
        ASSERT_TRUE(Grid->InplaceEditor()->Visible());
        Change();
        QApplication::processEvents();
        TInplaceEdit* Editor = Grid->InplaceEditor();
        if (Editor->Visible()) {
            EXPECT_EQ(Grid->EditorCol(), Grid->Col());
            EXPECT_EQ(Grid->EditorRow(), Grid->Row());
        }
        EXPECT_EQ(Grid->Cells(3, 3), AnsiString("k"));
        EXPECT_EQ(DiffersFromRepaint(), "");
        TypeKey(QApplication::focusWidget(), Qt::Key_M, "m");
        QApplication::processEvents();
        EXPECT_EQ(Grid->Cells(3, 3), AnsiString("k"));
        EXPECT_EQ(Grid->Cells(Grid->Col(), Grid->Row()), AnsiString("m"));
    }
}

// A new fixed band puts the current cell on the first scrolling cell. When
// that is the edited cell, the editor stays open on it, over the place the
// cell now has, and the next key goes on with the edit.
TEST_F(StringGridTest, ANewFixedBandEndingAtTheEditedCellKeepsTheEditorOverIt) {
    struct TCase {
        const char* Name;
        bool Cols;
    };
    for (const TCase& C : {TCase{"columns", true}, TCase{"rows", false}}) {
        SCOPED_TRACE(C.Name);
        TearDown();
        SetUp();
        ShowActive(*Form);
        Grid->SetColCount(12);
        Grid->SetRowCount(30);
        Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
        const int Col = C.Cols ? 3 : 1, Row = C.Cols ? 1 : 3;
        Grid->SetCol(Col);
        Grid->SetRow(Row);
        if (C.Cols)
            Grid->SetLeftCol(2);
        else
            Grid->SetTopRow(2);
        TypeKey(QApplication::focusWidget(), Qt::Key_K, "k");
        QApplication::processEvents();
        ASSERT_TRUE(Grid->InplaceEditor() && Grid->InplaceEditor()->Visible());
        if (C.Cols)
            Grid->SetFixedCols(3);
        else
            Grid->SetFixedRows(3);
        QApplication::processEvents();
        ASSERT_EQ(Grid->Col(), Col);
        ASSERT_EQ(Grid->Row(), Row);
        TInplaceEdit* Editor = Grid->InplaceEditor();
        ASSERT_TRUE(Editor->Visible());
        const TRect Cell = Grid->CellRect(Col, Row);
        EXPECT_EQ(Editor->Left(), Cell.Left);
        EXPECT_EQ(Editor->Top(), Cell.Top);
        EXPECT_EQ(DiffersFromRepaint(), "");
        TypeKey(QApplication::focusWidget(), Qt::Key_M, "m");
        QApplication::processEvents();
        EXPECT_EQ(Grid->Cells(Col, Row), AnsiString("km"));
    }
}

// A count change repaints from the first line whose place may have moved;
// when every line from the top-left up to there has no size, that is
// still where the strip starts.
TEST_F(StringGridTest, ACountChangeAfterLinesOfNoSizeRepaintsWhatChanged) {
    const std::vector<std::pair<const char*, std::function<void()>>> Cases = {
        {"rows of no height added", [&] {
             Grid->SetDefaultRowHeight(0);
             Flush();
             Grid->SetRowCount(7);
         }},
        {"columns of no width added", [&] {
             Grid->SetDefaultColWidth(0);
             Flush();
             Grid->SetColCount(7);
         }},
        {"a shown row after rows of no height removed", [&] {
             Grid->SetGridLineWidth(0);
             for (int R = 1; R < 4; ++R)
                 Grid->SetRowHeights(R, 0);
             Flush();
             Grid->SetRowCount(4);
         }},
    };
    for (const auto& [Name, Change] : Cases) {
        SCOPED_TRACE(Name);
        TearDown();
        SetUp();
        Change();
        EXPECT_EQ(DiffersFromRepaint(), "");
    }
}

// A press below the last row closes the editor and hits no cell to open
// it on: while the button is held the edited cell shows what was typed,
// not what lay under the editor, and the release opens the editor again.
TEST_F(StringGridTest, APressOnNoCellDrawsTheEditedCellUntilTheRelease) {
    Grid->SetCells(1, 1, "start");
    Flush();
    Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
    Flush();
    Grid->SetEditorMode(true);
    TInplaceEdit* Editor = Grid->InplaceEditor();
    ASSERT_NE(Editor, nullptr);
    Editor->Perform(WM_CHAR, 'k', 0);
    Flush();
    const TRect Last = Grid->CellRect(1, Grid->RowCount() - 1);
    MouseDown(Last.Left + 5, Last.Bottom + 5);
    EXPECT_FALSE(Editor->Visible());
    EXPECT_EQ(Grid->Cells(1, 1), AnsiString("startk"));
    EXPECT_EQ(DiffersFromRepaint(), "");
    MouseUp(Last.Left + 5, Last.Bottom + 5);
    EXPECT_TRUE(Editor->Visible());
    EXPECT_EQ(Editor->Text(), AnsiString("startk"));
}

TEST_F(StringGridTest, TurningEditingOffClosesTheOpenEditorAndKeepsItsText) {
    Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
    Grid->SetCol(2);
    Grid->SetRow(3);
    Grid->SetEditorMode(true);
    TInplaceEdit* Editor = Grid->InplaceEditor();
    ASSERT_NE(Editor, nullptr);
    Editor->Perform(WM_CHAR, 'k', 0);
    Grid->SetOptions(Grid->Options() - TGridOptions{goEditing});
    EXPECT_FALSE(Editor->Visible());
    EXPECT_FALSE(Grid->EditorMode());
    EXPECT_EQ(Grid->Cells(2, 3), AnsiString("k"));
    // Nothing is edited from here on: the line width moves no editor back.
    Grid->SetGridLineWidth(3);
    EXPECT_FALSE(Editor->Visible());
    EXPECT_EQ(DiffersFromRepaint(), "");
}

// An editor closed because editing went off stays closed when a later move
// of the current cell scrolls the grid, even with the editor asked to show
// always: it has no cell to edit.
TEST_F(StringGridTest, AScrollShowsNoEditorClosedWhenEditingWentOff) {
    Grid->SetRowCount(31);
    Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
    Grid->SetEditorMode(true);
    TInplaceEdit* Editor = Grid->InplaceEditor();
    ASSERT_NE(Editor, nullptr);
    Editor->Perform(WM_CHAR, 'k', 0);
    Grid->SetOptions(Grid->Options() - TGridOptions{goEditing});
    Grid->SetOptions(Grid->Options() + TGridOptions{goAlwaysShowEditor});
    Grid->SetCol(3);
    Grid->SetRow(21);
    ASSERT_GT(Grid->TopRow(), 1);
    EXPECT_FALSE(Editor->Visible());
    EXPECT_EQ(DiffersFromRepaint(), "");
}

// A new fixed count puts the current cell on the first scrolling cell: an
// editor open on the old one hands its text back and closes, or, asked to
// show always, opens on the new current cell; none stays over a cell it
// does not edit.
TEST_F(StringGridTest, AFixedCountChangeTakesTheOpenEditorOffTheOldCell) {
    struct TCase {
        const char* Name;
        bool AlwaysShow;
        bool Rows;
    };
    for (const TCase& C : {TCase{"columns", false, false}, TCase{"rows", false, true},
                           TCase{"columns, always shown", true, false},
                           TCase{"rows, always shown", true, true}}) {
        SCOPED_TRACE(C.Name);
        TearDown();
        SetUp();
        Grid->SetOptions(Grid->Options() + TGridOptions{goEditing} +
                         (C.AlwaysShow ? TGridOptions{goAlwaysShowEditor} : TGridOptions{}));
        Grid->SetCol(3);
        Grid->SetRow(3);
        Grid->SetEditorMode(true);
        TInplaceEdit* Editor = Grid->InplaceEditor();
        ASSERT_NE(Editor, nullptr);
        Editor->Perform(WM_CHAR, 'k', 0);
        Flush();
        if (C.Rows)
            Grid->SetFixedRows(2);
        else
            Grid->SetFixedCols(2);
        EXPECT_EQ(Grid->Cells(3, 3), AnsiString("k"));
        EXPECT_EQ(Editor->Visible(), C.AlwaysShow);
        if (C.AlwaysShow) {
            EXPECT_EQ(Grid->EditorCol(), Grid->Col());
            EXPECT_EQ(Grid->EditorRow(), Grid->Row());
            EXPECT_EQ(Editor->BoundsRect(), Grid->CellRect(Grid->Col(), Grid->Row()));
        }
        EXPECT_EQ(DiffersFromRepaint(), "");
    }
}

// Fixed rows fill the window but for part of a row: the row after that
// starts past the client edge and has no screen rectangle. An editor whose
// cell the top row moves there hides, instead of showing over the fixed
// rows at the top, and shows again when its cell comes back.
TEST_F(StringGridTest, ACellStartingPastTheClientEdgeHasNoRectangleAndHidesItsEditor) {
    Grid->SetRowCount(14);
    Grid->SetFixedRows(11);
    const int Line = Grid->DefaultRowHeight() + Grid->GridLineWidth();
    ASSERT_LE(11 * Line, Grid->ClientHeight());
    ASSERT_GT(12 * Line, Grid->ClientHeight());
    EXPECT_EQ(Grid->CellRect(1, 12), Rect(0, 0, 0, 0));
    EXPECT_EQ(Grid->BoxRect(1, 12, 2, 13), Rect(0, 0, 0, 0));

    Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
    Grid->SetRow(12);
    ASSERT_EQ(Grid->TopRow(), 12);
    Grid->SetEditorMode(true);
    TInplaceEdit* Editor = Grid->InplaceEditor();
    ASSERT_NE(Editor, nullptr);
    ASSERT_TRUE(Editor->Visible());
    Grid->SetTopRow(11);
    EXPECT_FALSE(Editor->Visible());
    EXPECT_EQ(DiffersFromRepaint(), "");
    Grid->SetTopRow(12);
    EXPECT_TRUE(Editor->Visible());
    EXPECT_EQ(Editor->BoundsRect(), Grid->CellRect(1, 12));
}

// While a heading is sized or dragged its line lies on the window; a cell
// under it written meanwhile is repainted with the line still there, so
// that the change of count that ends the drag takes all of it away.
TEST_F(StringGridTest, ARepaintUnderASizingOrMoveLineLeavesNoneWhenTheDragEnds) {
    struct TCase {
        const char* Name;
        TGridOption Option;
        TGridState State;
        bool AtRightEdge;
    };
    for (const TCase& C : {TCase{"move", goColMoving, gsColMoving, false},
                           TCase{"size", goColSizing, gsColSizing, true}}) {
        SCOPED_TRACE(C.Name);
        TearDown();
        SetUp();
        Grid->SetOptions(Grid->Options() + TGridOptions{C.Option});
        Flush();
        const TRect Head = Grid->CellRect(2, 0);
        MouseDown(C.AtRightEdge ? Head.Right - 1 : Head.Left + 5, Head.Top + 5);
        ASSERT_EQ(Grid->GridState(), C.State);
        Grid->SetCells(2, 0, "heading");
        Flush();
        Grid->SetRowCount(8);
        EXPECT_EQ(Grid->GridState(), gsNormal);
        EXPECT_EQ(DiffersFromRepaint(), "");
    }
}

// A program that scrolls the grid while a heading is sized or dragged
// moves the window's pixels, and the line on them: the line stays where
// the pointer keeps it (a sizing line) or goes with its column or row (a
// move line), and no copy of it is left behind, during the drag or after.
TEST_F(StringGridTest, AProgramScrollDuringASizingOrMoveLeavesNoCopyOfItsLine) {
    struct TCase {
        const char* Name;
        TGridOption Option;
        TGridState State;
        bool Rows;
    };
    for (const TCase& C : {TCase{"column sizing", goColSizing, gsColSizing, false},
                           TCase{"column move", goColMoving, gsColMoving, false},
                           TCase{"row sizing", goRowSizing, gsRowSizing, true},
                           TCase{"row move", goRowMoving, gsRowMoving, true}}) {
        SCOPED_TRACE(C.Name);
        TearDown();
        SetUp();
        Grid->SetColCount(12);
        Grid->SetRowCount(30);
        Grid->SetOptions(Grid->Options() + TGridOptions{C.Option});
        const bool Sizing = C.State == gsColSizing || C.State == gsRowSizing;
        const TRect Head = C.Rows ? Grid->CellRect(0, 3) : Grid->CellRect(3, 0);
        const int F = Grid->WindowFrameWidth();
        QWidget* W = Grid->Widget();
        const QPoint Press = C.Rows ? QPoint(F + Head.Left + 5, F + (Sizing ? Head.Bottom - 1 : Head.Top + 5))
                                    : QPoint(F + (Sizing ? Head.Right - 1 : Head.Left + 5), F + Head.Top + 5);
        const QPoint Along = C.Rows ? QPoint(0, 2 * Head.Height()) : QPoint(Head.Width(), 0);
        SendMouse(W, QEvent::MouseButtonPress, Press);
        ASSERT_EQ(Grid->GridState(), C.State);
        SendMouse(W, QEvent::MouseMove, Press + Along, Qt::NoButton, Qt::LeftButton);
        ASSERT_EQ(DiffersFromRepaint(), "");
        if (C.Rows)
            Grid->SetTopRow(3);
        else
            Grid->SetLeftCol(2);
        EXPECT_EQ(Grid->GridState(), C.State);
        EXPECT_EQ(DiffersFromRepaint(), "");
        SendMouse(W, QEvent::MouseButtonRelease, Press + Along);
        EXPECT_EQ(Grid->GridState(), gsNormal);
        EXPECT_EQ(DiffersFromRepaint(), "");
    }
}

// Scrolled by a row of 25 pixels, the current cell keeps the pixels it had,
// its dotted outline one pixel on from where a repaint puts the dots: over
// text that reaches the outline that is still the same picture.
TEST_F(StringGridTest, TheCurrentCellScrolledWithTextUnderItsOutlineShowsAsARepaintDraws) {
    Grid->SetDefaultColWidth(24);
    Grid->SetRowCount(40);
    Grid->SetCells(1, 3, "WWWWWW");
    Grid->SetCol(1);
    Grid->SetRow(3);
    ASSERT_EQ((Grid->RowHeights(2) + Grid->GridLineWidth()) % 2, 1);
    ASSERT_EQ(DiffersFromRepaint(), "");
    TypeKey(Grid->Widget(), Qt::Key_Down, QString(), Qt::ControlModifier);
    ASSERT_EQ(Grid->TopRow(), 2);
    EXPECT_EQ(Grid->Row(), 3);
    EXPECT_EQ(DiffersFromRepaint(), "");
}

// The frame around the selected rows ends at the client edge: when a
// scroll bar comes or goes, or the grid is sized, it moves with the edge.
TEST_F(StringGridTest, TheRowSelectFrameFollowsTheClientEdge) {
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(2);
    Grid->SetGridLineWidth(2);
    Grid->SetDefaultColWidth(39);
    Grid->SetOptions(Grid->Options() + TGridOptions{goRowSelect});
    Grid->SetColCount(10);
    Flush();
    ASSERT_EQ(DiffersFromRepaint(), "");
    const std::vector<std::pair<const char*, std::function<void()>>> Changes = {
        {"vertical bar shown", [&] { Grid->SetRowCount(20); }},
        {"vertical bar gone", [&] { Grid->SetRowCount(5); }},
        {"narrower", [&] { Grid->SetBounds(0, 0, 350, 300); }},
        {"wider", [&] { Grid->SetBounds(0, 0, 420, 300); }},
    };
    for (const auto& [Name, Change] : Changes) {
        SCOPED_TRACE(Name);
        const int Width = Grid->ClientWidth();
        Change();
        ASSERT_NE(Grid->ClientWidth(), Width);
        EXPECT_EQ(DiffersFromRepaint(), "");
    }
}

// With whole rows selected one dotted frame goes round the selection. A
// drag with the button held moves its edges across rows that stay selected
// (the pressed row, or rows taken off the selection again): no old edge
// stays there and no new one is missing.
TEST_F(StringGridTest, DraggingARowSelectionMovesItsWholeFrame) {
    struct TCase {
        const char* Name;
        int Pressed;
        std::vector<int> Over;
    };
    for (const TCase& C : {TCase{"upwards", 4, {2}}, TCase{"down, then back", 2, {6, 3}},
                           TCase{"up, then back", 6, {2, 5}}}) {
        SCOPED_TRACE(C.Name);
        TearDown();
        SetUp();
        Grid->SetRowCount(10);
        Grid->SetOptions(Grid->Options() + TGridOptions{goRowSelect});
        QWidget* W = Grid->Widget();
        const int F = Grid->WindowFrameWidth();
        auto At = [&](int Row) {
            const TRect R = Grid->CellRect(2, Row);
            return QPoint(F + R.Left + 5, F + R.Top + 5);
        };
        SendMouse(W, QEvent::MouseButtonPress, At(C.Pressed));
        ASSERT_EQ(DiffersFromRepaint(), "");
        for (const int Row : C.Over) {
            SendMouse(W, QEvent::MouseMove, At(Row), Qt::NoButton, Qt::LeftButton);
            ASSERT_EQ(Grid->Selection().Top, std::min(Row, C.Pressed));
            EXPECT_EQ(DiffersFromRepaint(), "") << "over row " << Row;
        }
        SendMouse(W, QEvent::MouseButtonRelease, At(C.Over.back()));
        EXPECT_EQ(DiffersFromRepaint(), "");
    }
}

// A column move can put the current cell of a whole-row selection into a
// fixed column, so the dotted frame starts there. Scrolling the selection's
// last column out of view takes the frame away: its part over the fixed
// column, which does not scroll, must go too.
TEST_F(StringGridTest, ARowSelectFrameReachingIntoAFixedColumnGoesWhenItsColumnsScrollAway) {
    Grid->SetColCount(5);
    Grid->SetRowCount(12);
    Grid->SetGridLineWidth(2);
    Grid->SetDefaultColWidth(41);
    Grid->SetColWidths(4, 0);
    Grid->SetFixedCols(3);
    Grid->SetFixedRows(9);
    Grid->SetOptions(Grid->Options() + TGridOptions{goRowSelect});
    Grid->MoveColumn(0, 4);
    ASSERT_EQ(Grid->Col(), 2);
    ASSERT_EQ(Grid->Selection().Right, 3);
    ASSERT_EQ(DiffersFromRepaint(), "");
    for (const int Left : {4, 3}) {
        SCOPED_TRACE(Left);
        Grid->SetLeftCol(Left);
        ASSERT_EQ(Grid->LeftCol(), Left);
        EXPECT_EQ(DiffersFromRepaint(), "");
    }
}

// An editor open on a cell cut by the client's bottom edge keeps to the
// cell when the edge moves: a scroll bar that comes, or a smaller grid.
TEST_F(StringGridTest, AnEditorOnACellCutByTheEdgeFollowsTheEdge) {
    Grid->SetDefaultRowHeight(200);
    Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
    Grid->SetEditorMode(true);
    TInplaceEdit* Editor = Grid->InplaceEditor();
    ASSERT_NE(Editor, nullptr);
    ASSERT_GT(Grid->RowHeights(0) + Grid->GridLineWidth() + Grid->RowHeights(1),
              Grid->ClientHeight());
    const std::vector<std::pair<const char*, std::function<void()>>> Changes = {
        {"horizontal bar shown", [&] { Grid->SetColCount(8); }},
        {"lower", [&] { Grid->SetBounds(0, 0, 400, 260); }},
    };
    for (const auto& [Name, Change] : Changes) {
        SCOPED_TRACE(Name);
        const int Height = Grid->ClientHeight();
        Change();
        ASSERT_NE(Grid->ClientHeight(), Height);
        ASSERT_TRUE(Editor->Visible());
        EXPECT_EQ(Editor->BoundsRect(), Grid->CellRect(1, 1));
    }
}

// A second press while a heading is sized or dragged, with no release
// between, ends the first drag and takes its line away.
TEST_F(StringGridTest, APressDuringADragEndsItAndLeavesNoLine) {
    Grid->SetOptions(Grid->Options() + TGridOptions{goColMoving, goColSizing});
    Flush();
    const TRect Head = Grid->CellRect(2, 0);
    for (const bool SizeFirst : {false, true}) {
        SCOPED_TRACE(SizeFirst ? "sizing, then a drag" : "a drag, then sizing");
        MouseDown(SizeFirst ? Head.Right - 1 : Head.Left + 5, Head.Top + 5);
        ASSERT_EQ(Grid->GridState(), SizeFirst ? gsColSizing : gsColMoving);
        MouseDown(SizeFirst ? Head.Left + 5 : Head.Right - 1, Head.Top + 5);
        ASSERT_EQ(Grid->GridState(), SizeFirst ? gsColMoving : gsColSizing);
        MouseUp(SizeFirst ? Head.Left + 5 : Head.Right - 1, Head.Top + 5);
        EXPECT_EQ(Grid->ColWidths(2), Grid->DefaultColWidth());
        EXPECT_EQ(DiffersFromRepaint(), "");
        // Nothing of either line is left on a cell below the heading, even
        // after a repaint of all.
        PaintAll();
        const TRect Cell = Grid->CellRect(2, 3);
        TBitmap Shot;
        Shot.SetSize(Grid->ClientWidth(), Grid->ClientHeight());
        Shot.Canvas()->CopyRect(Rect(0, 0, Shot.Width(), Shot.Height()), Grid->Canvas(),
                                Rect(0, 0, Shot.Width(), Shot.Height()));
        for (int Y = Cell.Top; Y < Cell.Bottom; ++Y)
            for (const int X : {Cell.Left, Cell.Left + 1, Cell.Right - 1})
                ASSERT_EQ(Shot.ScanLine(Y)[X] & 0xFFFFFF, Shot.ScanLine(Y)[Cell.Left + 20] & 0xFFFFFF)
                    << X << "," << Y;
    }
}

TEST_F(StringGridTest, DefaultDrawingPutsTheTextInTheCell) {
    // Away from the current cell, which carries the focus frame.
    const TRect R = Grid->CellRect(3, 2);
    auto Shoot = [&] {
        auto Shot = std::make_unique<TBitmap>();
        Shot->SetSize(Grid->Width(), Grid->Height());
        Grid->PaintTo(Shot->Canvas());
        return Shot;
    };
    const auto Empty = Shoot();
    Grid->SetCells(3, 2, "WWWW");
    const auto Written = Shoot();
    int Ink = 0, InkOutsideText = 0;
    for (int Y = R.Top - 1; Y <= R.Bottom; ++Y)
        for (int X = R.Left - 1; X <= R.Right; ++X)
            if (Written->Canvas()->Pixels(X, Y) != Empty->Canvas()->Pixels(X, Y)) {
                ++Ink;
                if (X < R.Left + 2 || Y < R.Top + 2 || X >= R.Right || Y >= R.Bottom)
                    ++InkOutsideText;
            }
    EXPECT_GT(Ink, 10);
    EXPECT_EQ(InkOutsideText, 0);
}

} // namespace
