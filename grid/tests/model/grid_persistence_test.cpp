// The grid's saved state: a round trip into a new grid (directly, through a
// form and through assignment) gives the same cells, order, properties,
// selection and current cell; damaged streams are refused by name and leave
// the grid as it was; partial saves carry only the chosen properties.
#include "grid/foundation/CellStore.h"
#include "grid/foundation/DateTimeDefs.h"
#include "grid/model/CellProps.h"
#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "grid/model/GridPersistence.h"
#include "grid/model/GridPropCollections.h"
#include "grid/model/GxGrid.h"
#include "grid/model/Rows.h"
#include "grid/tests/StubDateTimeDef.h"
#include "grid/tests/FormTextFixture.h"
#include "grid/view/GridReport.h"
#include "platform/rtl/testing/CapturedStderr.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/classes/Publish.h"
#include "platform/gui/Forms.h"
#include "platform/gui/PublishedProps.h"
#include "platform/gui/QtApp.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/testing/ScratchConfig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include "FormTextFixture.h"
#include "ShownGridFixture.h"
#include "grid/model/InplaceControl.h"
#include "platform/rtl/StringList.h"
#include <cstdlib>
#include <iostream>

using namespace grid;

namespace {

// Tests the grid's saved state and its form data. A grid filled by FillGrid is saved to a stream,
// a file, the registry or a form, in binary or text, and read into another grid; LookOf reduces a
// grid to a TLook, so a round trip is checked with one equality. Partial saves through
// SavePropToStream are checked by what reaches the stream and by what a load resets. Damaged, cut
// or out-of-order streams, some written by hand with TWriter, must raise an exception naming the
// fault and leave both the grid's look and its saved bytes unchanged.
std::string Bytes(TMemoryStream& Stream) {
    return std::string(static_cast<const char*>(Stream.Memory()),
                       static_cast<std::size_t>(Stream.GetSize()));
}

// Writes Form as a form file and reads that into Copy.
// Everything a user could tell two grids apart by.
struct TLook {
    std::string Cells; // the CSV lines: display order, hidden columns left out
    std::string Xml;   // every column in data order
    // Data column of each display column, then data row of each display row; FillGrid's moves give
    // 1,3,4,2,5 and then 1,6,2,3,4,5.
    std::vector<int> Order;
    // Display positions whose column or row is selected, counted from 1 so the heading position is
    // never included.
    std::vector<int> SelectedCols, SelectedRows;
    int Col, Row, AnchorCol, AnchorRow;
    TgxGridStatus Status;
    // One "col,row:colour/alignment" entry per cell element, then one
    // "colN:heading/width/colour/shown" entry per data column.
    std::vector<std::string> CellProps;
    // Defaulted, so EXPECT_EQ on two looks compares every field, and PrintTo supplies the failure
    // message.
    bool operator==(const TLook&) const = default;
};

// Found by gtest through argument-dependent lookup, so a failed comparison of two looks prints
// readable fields instead of raw bytes.
void PrintTo(const TLook& L, std::ostream* Out) {
    const auto List = [Out](const char* Name, const auto& Items) {
        *Out << Name << ":";
        for (const auto& I : Items)
            *Out << " " << I;
        *Out << "\n";
    };
    *Out << L.Cells << L.Xml << "\n";
    List("order", L.Order);
    List("cols", L.SelectedCols);
    List("rows", L.SelectedRows);
    *Out << "current " << L.Col << "," << L.Row << " anchor " << L.AnchorCol << "," << L.AnchorRow
         << " status " << static_cast<int>(L.Status) << "\n";
    List("props", L.CellProps);
}

TLook LookOf(TgxGrid& G) {
    TLook L;
    // The heading line comes first and every line ends in a newline, so equal grids give equal
    // text.
    L.Cells = G.GetCSVHeadingData() + "\n";
    for (int R = 1; R <= G.GetGridRowCount(); ++R)
        L.Cells += G.GetCSVRowData(R) + "\n";
    L.Xml = G.GetXMLData();
    for (int D = 1; D <= G.GetGridColCount(); ++D)
        L.Order.push_back(G.GetDataCol(D));
    for (int D = 1; D <= G.GetGridRowCount(); ++D)
        L.Order.push_back(G.GetDataRow(D));
    // ColCount and RowCount include the heading column and row, e.g. 5 data columns give ColCount
    // 6, so positions run from 1 up to but not including it.
    for (int P = 1; P < G.ColCount(); ++P)
        if (G.ColSelection().GetSelected(P)) L.SelectedCols.push_back(P);
    for (int P = 1; P < G.RowCount(); ++P)
        if (G.RowSelection().GetSelected(P)) L.SelectedRows.push_back(P);
    L.Col = G.Col();
    L.Row = G.Row();
    L.AnchorCol = G.Anchor().X;
    L.AnchorRow = G.Anchor().Y;
    L.Status = G.GridStatus();
    // Only cells that carry an element are listed, and colour and alignment are read back through
    // the grid by data column and row.
    for (TgxCellElement* E : G.CellProps()->Elements())
        L.CellProps.push_back(
            std::to_string(E->DataCol()) + "," + std::to_string(E->DataRow()) + ":" +
            std::to_string(G.GetCellColor(E->DataCol(), E->DataRow())) + "/" +
            std::to_string(static_cast<int>(G.GetCellHorzAlignment(E->DataCol(), E->DataRow()))));
    // Columns are read by data index through GridCols, so a moved column is still compared with
    // its own counterpart.
    for (int C = 1; C <= G.GetGridColCount(); ++C) {
        const TgxCol* Col = G.GridCols()->Item(C);
        L.CellProps.push_back("col" + std::to_string(C) + ":" + Col->Heading() + "/" +
                              std::to_string(Col->Width()) + "/" + std::to_string(Col->Color()) +
                              "/" + (Col->Visible() ? "shown" : "hidden"));
    }
    return L;
}

// Values, headings, cell properties, a moved and a hidden column, a moved
// row, a selected row and a cell range ending at the current cell.
void FillGrid(TgxGrid& G) {
    // Turned on first so the grid keeps the values set below; every cell gets "r<row>c<col>", e.g.
    // cell 2,3 holds "r3c2".
    G.SetStoreData(true);
    G.SetGridColCount(5);
    G.SetGridRowCount(6);
    const char* Headings[] = {"Part", "Qty", "Price", "Note", "Bin"};
    for (int C = 1; C <= 5; ++C)
        G.GridCols()->Item(C)->SetHeading(Headings[C - 1]);
    for (int R = 1; R <= 6; ++R)
        for (int C = 1; C <= 5; ++C)
            G.SetCellValue(C, R, Variant("r" + std::to_string(R) + "c" + std::to_string(C)));
    // A comma, quotes and a line break in one value, so the CSV text and the stream must both
    // carry it intact.
    G.SetCellValue(4, 2, Variant("comma, \"quote\"\r\nnext line"));
    G.SetCellColor(2, 3, 0x0000FF);
    G.SetCellHorzAlignment(3, 5, htaRight);
    G.GridCols()->Item(1)->SetColor(0x00FF00);
    G.GridCols()->Item(3)->SetWidth(120);
    // Data column 2 goes to display position 4, pushing 3 and 4 one place left, which gives the
    // column order 1,3,4,2,5.
    G.GridCols()->Item(2)->SetDisplayCol(4);
    G.GridCols()->Item(5)->SetVisible(false);
    // Data row 6 goes to display row 2, pushing rows 2 to 5 down one, which gives 1,6,2,3,4,5.
    G.SetDisplayRownr(6, 2);
    G.SetRowSelected(4, true);
    G.SetSelection(TGridRect{1, 2, 3, 4});
    // Recomputes the status from the selections just made; the first test expects grRowSelect.
    G.CheckGridStatus();
}

class GridPersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        PublishGuiClasses();
        // No owner and no form: the unique_ptr frees the grid after each test.
        Grid = std::make_unique<TgxGrid>(nullptr);
        Grid->SetName("Grid1");
        Fill(*Grid);
    }

    static void Fill(TgxGrid& G) { FillGrid(G); }

    // Data false leaves the cell values out; callers compare the returned bytes directly, so equal
    // grids must save equal strings.
    std::string Saved(TgxGrid& G, bool Data = true) {
        TMemoryStream S;
        G.SaveToStream(&S, Data);
        return Bytes(S);
    }

    // Copies the bytes into a fresh stream and rewinds it before loading, so one saved string can
    // be loaded any number of times.
    static void Load(TgxGrid& G, const std::string& Stream, TgxColMatch Match = cmaNone) {
        TMemoryStream S;
        S.WriteBuffer(Stream.data(), static_cast<int>(Stream.size()));
        S.SetPosition(0);
        G.LoadFromStream(&S, Match);
    }

    std::unique_ptr<TgxGrid> Grid;
};

TEST_F(GridPersistenceTest, ANewGridLoadsTheSameStateBack) {
    const TLook Before = LookOf(*Grid);
    // The display orders described in FillGrid: columns 1,3,4,2,5, then rows 1,6,2,3,4,5.
    ASSERT_EQ(Before.Order, (std::vector<int>{1, 3, 4, 2, 5, 1, 6, 2, 3, 4, 5}));
    ASSERT_EQ(Before.Status, grRowSelect);

    TgxGrid Copy(nullptr);
    Load(Copy, Saved(*Grid));
    EXPECT_EQ(LookOf(Copy), Before);
    // Saving changed nothing, and the copy saves the same stream again.
    EXPECT_EQ(LookOf(*Grid), Before);
    // The copy's save must match the original's byte for byte.
    EXPECT_EQ(Saved(Copy), Saved(*Grid));

    // The grid's own load keeps its links to other components, and the
    // options of its XML export travel with it.
    TgoCustomGridReport Report(nullptr);
    // A pointer to another component; the grid's load of its own state must leave it in place.
    Grid->SetGridReport(&Report);
    Grid->XMLExport()->SetEncoding("ISO-8859-1");
    // The grid loads its own saved state back into itself.
    Load(*Grid, Saved(*Grid));
    EXPECT_EQ(Grid->GridReport(), &Report);
    Load(Copy, Saved(*Grid));
    // The export encoding set on Grid is now part of the saved state and shows up in the copy's
    // XML.
    EXPECT_NE(Copy.GetXMLData().find("encoding=\"ISO-8859-1\""), std::string::npos);

    // Without the values the rest still arrives, and the cells are empty.
    TgxGrid Bare(nullptr);
    // Saved with Data false: order and properties still arrive, but cell 1,1 is empty.
    Load(Bare, Saved(*Grid, false));
    EXPECT_EQ(LookOf(Bare).Order, Before.Order);
    EXPECT_EQ(VarToStr(Bare.GetCellValue(1, 1)), "");
}

TEST_F(GridPersistenceTest, AFormHoldingTheGridReadsItBack) {
    TForm Form(nullptr);
    Form.SetName("Form1");
    // Owned by the form, so the form file includes the grid.
    auto* Held = new TgxGrid(&Form);
    Held->SetName("Grid1");
    Held->SetParent(&Form);
    Fill(*Held);
    const TLook Before = LookOf(*Held);

    TForm Copy(nullptr);
    CopyThroughFormFile(Form, Copy);
    auto* Read = dynamic_cast<TgxGrid*>(Copy.FindComponent("Grid1"));
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(LookOf(*Read), Before);
}

TEST_F(GridPersistenceTest, AFormKeepsOnlyWhatDiffersAndReadsOlderSizes) {
    TgxGrid Plain(nullptr);
    Plain.SetName("Plain");
    TMemoryStream Binary, Text;
    // Written as a form would write a fresh grid, then turned into text so the property names can
    // be searched.
    WriteComponentRes(&Binary, &Plain);
    Binary.SetPosition(0);
    ObjectBinaryToText(&Binary, &Text);
    const std::string Written = Bytes(Text);
    // A new grid's colour (the window colour, not its parent's) is its
    // default too.
    for (const char* Absent : {"ColProperties", "RowProperties", "CellProperties", "CurrentCell",
                               "ColWidths", "RowHeights", "Data", "Color", "ParentColor"})
        EXPECT_EQ(Written.find(Absent), std::string::npos) << Absent << " in\n" << Written;

    // Widths and heights of an older form are still taken; extras dropped.
    const std::string Old = "object Plain: TgxGrid\n"
                            "  ColWidths = (\n    20\n    30\n    40\n    50\n    60\n    70)\n"
                            "  RowHeights = (\n    16\n    17)\n"
                            "  HeadingAlignment = taCenter\n"
                            "  EditMode = emBrowse\n"
                            "end\n";
    TMemoryStream OldText, OldBinary;
    OldText.WriteBuffer(Old.data(), static_cast<int>(Old.size()));
    OldText.SetPosition(0);
    ObjectTextToBinary(&OldText, &OldBinary);
    OldBinary.SetPosition(0);
    TgxGrid Read(nullptr);
    ReadComponentRes(&OldBinary, &Read);
    EXPECT_EQ(Read.ColWidths(1), 30);
    EXPECT_EQ(Read.ColWidths(4), 60);
    EXPECT_EQ(Read.RowHeights(1), 17);
    // Older identifiers map onto the grid's own: taCenter to htaCenter, emBrowse to gmBrowse.
    EXPECT_EQ(Read.HeadingHorzAlignment(), htaCenter);
    EXPECT_EQ(Read.GridMode(), gmBrowse);
}

// Older forms kept the alignments as identifiers of their own; one that
// names no alignment the grid has reads as left, as it always did.
TEST_F(GridPersistenceTest, OlderFormsReadAlignmentsTheGridHasNotAsLeft) {
    // Column 2 is justified for both alignments, column 3 right-justified with an upper-case
    // TACENTER heading, and row 2 justified.
    const std::string Old = "object Plain: TgxGrid\n"
                            "  Cols = 4\n"
                            "  Rows = 3\n"
                            "  ColProperties = <\n"
                            "    item\n"
                            "      DataCol = 2\n"
                            "      Col.Alignment = taJustify\n"
                            "      Col.Align = True\n"
                            "      Col.HeadingAlignment = taJustify\n"
                            "      Col.HeadingAlign = True\n"
                            "    end\n"
                            "    item\n"
                            "      DataCol = 3\n"
                            "      Col.Alignment = taRightJustify\n"
                            "      Col.Align = True\n"
                            "      Col.HeadingAlignment = TACENTER\n"
                            "      Col.HeadingAlign = True\n"
                            "    end>\n"
                            "  RowProperties = <\n"
                            "    item\n"
                            "      DataRow = 2\n"
                            "      DisplayRow = 2\n"
                            "      Row.Alignment = taJustify\n"
                            "      Row.Align = True\n"
                            "    end>\n"
                            "end\n";
    TgxGrid Read(nullptr);
    ReadFormText(Old, Read);
    const TgxCol* Justified = Read.GetCol(2);
    // Justify has no horizontal alignment in the grid, so it comes back as taLeftJustify and
    // htaLeft.
    EXPECT_EQ(Justified->Alignment(), taLeftJustify);
    EXPECT_EQ(Justified->HorzAlignment(), htaLeft);
    EXPECT_EQ(Justified->HeadingHorzAlignment(), htaLeft);
    EXPECT_EQ(Read.GetCol(3)->HorzAlignment(), htaRight);
    // The upper-case TACENTER still reads as centre, so the old identifiers are matched regardless
    // of case.
    EXPECT_EQ(Read.GetCol(3)->HeadingHorzAlignment(), htaCenter);
    EXPECT_EQ(Read.GetRowAlignment(2), taLeftJustify);
    EXPECT_EQ(Read.GetRowHorzAlignment(2), htaLeft);
}

TEST_F(GridPersistenceTest, AnInheritedFormKeepsTheColumnsOnlyWhereTheyDifferFromItsAncestors) {
    using TSetUp = std::function<void(TgxGrid&)>;
    const TSetUp Red = [](TgxGrid& G) { G.GridCols()->Item(2)->SetColor(0x0000FF); };
    const TSetUp RedAndWide = [&](TgxGrid& G) {
        Red(G);
        G.GridCols()->Item(3)->SetWidth(90);
    };
    const TSetUp None = [](TgxGrid&) {};
    struct TCase {
        const char* Name;
        TSetUp Ancestor, Descendant;
        bool Written;
    };
    // Two cases with equal columns and two where the descendant has more; only the latter two must
    // write ColProperties into the delta.
    for (const TCase& C : {TCase{"the same columns", Red, Red, false},
                           TCase{"neither has own columns", None, None, false},
                           TCase{"a column differs", Red, RedAndWide, true},
                           TCase{"only the descendant has own columns", None, Red, true}}) {
        SCOPED_TRACE(C.Name);
        TgxGrid Ancestor(nullptr), Descendant(nullptr), Loaded(nullptr);
        for (TgxGrid* G : {&Ancestor, &Descendant, &Loaded})
            G->SetName("Grid");
        C.Ancestor(Ancestor);
        C.Descendant(Descendant);
        TMemoryStream Base, Delta;
        // The ancestor is written whole and the descendant only as its difference from it, the way
        // an inherited form is stored.
        WriteComponentRes(&Base, &Ancestor);
        {
            TWriter Writer(&Delta);
            Writer.WriteSignature();
            Writer.WriteDescendent(&Descendant, &Ancestor);
        }
        EXPECT_EQ(Bytes(Delta).find("ColProperties") != std::string::npos, C.Written);
        // The ancestor's stream and then the descendant's give the descendant.
        Base.SetPosition(0);
        // The base stream and then the delta are read into one grid, which must then match the
        // descendant in colour and width for columns 1 to 4.
        ReadComponentRes(&Base, &Loaded);
        Delta.SetPosition(0);
        ReadComponentRes(&Delta, &Loaded);
        for (int Col = 1; Col <= 4; ++Col) {
            EXPECT_EQ(Loaded.GridCols()->Item(Col)->Color(), Descendant.GridCols()->Item(Col)->Color());
            EXPECT_EQ(Loaded.GridCols()->Item(Col)->Width(), Descendant.GridCols()->Item(Col)->Width());
        }
    }
}

// A date-time definition a form can hold; the grid needs only its links.
class FormDateTimeDef : public StubDateTimeDef {
public:
    using StubDateTimeDef::StubDateTimeDef;
    AnsiString ClassName() const override { return "FormDateTimeDef"; }
};

// Registers the class so the copied form can create its "Dates" component again.
const TPublished<FormDateTimeDef, TComponent> FormDateTimeDefClass(
    "FormDateTimeDef", [](auto&) {}, true);

TEST_F(GridPersistenceTest, ColumnsKeepTheirHeadingFontsAndDateTimeLinks) {
    TForm Form(nullptr);
    Form.SetName("DefsForm");
    auto* Held = new TgxGrid(&Form);
    Held->SetName("Grid1");
    Held->SetParent(&Form);
    Fill(*Held);
    // Owned by the form, so the definition is written beside the grid and read back as its own
    // component.
    auto* Def = new FormDateTimeDef(&Form);
    Def->SetName("Dates");
    // A column with nothing but a heading font of its own still travels.
    TFont Heading;
    // Size 15 and italic are read back from the column's own heading font object after every
    // route.
    Heading.SetSize(15);
    Heading.SetStyle({fsItalic});
    Held->GridCols()->Item(4)->SetHeadingFont(&Heading);
    Held->GridCols()->Item(1)->SetDateTimeDef(Def);

    // Column 4 has its own heading font and nothing else, column 3 uses its parent's font, column
    // 1 links to Expected and column 2 to nothing.
    const auto Check = [](TgxGrid& G, TgxDateTimeDefComponent* Expected) {
        const TgxCol* Own = G.GridCols()->Item(4);
        EXPECT_FALSE(Own->HeadingParentFont());
        ASSERT_NE(Own->HeadingFontObject(), nullptr);
        EXPECT_EQ(Own->HeadingFontObject()->Size(), 15);
        EXPECT_EQ(Own->HeadingFontObject()->Style(), TFontStyles{fsItalic});
        EXPECT_TRUE(G.GridCols()->Item(3)->HeadingParentFont());
        EXPECT_EQ(G.GridCols()->Item(1)->DateTimeDef(), Expected);
        EXPECT_EQ(G.GridCols()->Item(2)->DateTimeDef(), nullptr);
    };

    // Through the form: the link is to the read form's own definition.
    {
        TForm Copy(nullptr);
        CopyThroughFormFile(Form, Copy);
        auto* Read = dynamic_cast<TgxGrid*>(Copy.FindComponent("Grid1"));
        ASSERT_NE(Read, nullptr);
        SCOPED_TRACE("form");
        Check(*Read, dynamic_cast<TgxDateTimeDefComponent*>(Copy.FindComponent("Dates")));
    }

    // Through the saved state and through assignment: the same definition.
    TgxGrid Loaded(nullptr);
    // Loaded and Assigned are not owned by Form, so the deletion below checks links held outside
    // the form too.
    Load(Loaded, Saved(*Held));
    {
        SCOPED_TRACE("saved state");
        Check(Loaded, Def);
    }
    TgxGrid Assigned(nullptr);
    Assigned.Assign(Held);
    {
        SCOPED_TRACE("assignment");
        Check(Assigned, Def);
    }
    // The definition going leaves no link behind.
    delete Def;
    // Deleting the definition left both grids with null links instead of pointers to the freed
    // component.
    EXPECT_EQ(Loaded.GridCols()->Item(1)->DateTimeDef(), nullptr);
    EXPECT_EQ(Assigned.GridCols()->Item(1)->DateTimeDef(), nullptr);
}

TEST_F(GridPersistenceTest, CollectionItemsBindToTheirColumnsRowsAndCells) {
    // Written, the cell items of a grid share one facade, each pointed at
    // its cell when asked.
    auto Cells = CreateCellCollection(Grid.get(), true);
    ASSERT_EQ(Cells->Count(), 2);
    auto* First = static_cast<TgxCellItem*>(Cells->Items(0));
    auto* Second = static_cast<TgxCellItem*>(Cells->Items(1));
    EXPECT_FALSE(First->OwnsCell());
    EXPECT_EQ(First->Cell(), Second->Cell());
    // Each access repoints the shared facade, so each item's value is read right after asking for
    // its Cell: first cell 2,3's colour, then cell 3,5's alignment.
    EXPECT_EQ(First->Cell()->Color(), 0x0000FF);
    EXPECT_EQ(Second->Cell()->HorzAlignment(), htaRight);

    // Rows: only the moved and the selected ones, in display order.
    auto Rows = CreateRowCollection(Grid.get(), true);
    std::vector<int> Listed;
    for (int I = 0; I < Rows->Count(); ++I)
        Listed.push_back(static_cast<TgxRowItem*>(Rows->Items(I))->DataRow());
    // Data row 6 is shown at 2 and rows 2 to 5 were pushed down one, so these are the rows listed;
    // row 1 stayed in place and is left out.
    EXPECT_EQ(Listed, (std::vector<int>{6, 2, 3, 4, 5}));

    // Read, a row item makes its row object even for default properties.
    TgxGrid Target(nullptr);
    Target.SetGridRowCount(6);
    // A new grid has no row object for row 3 yet.
    ASSERT_EQ(Target.GridRows()->Item(3), nullptr);
    auto Read = CreateRowCollection(&Target, false);
    // Setting DataRow on an item added to a reading collection creates the row object, even though
    // the item sets nothing else.
    static_cast<TgxRowItem*>(Read->Add())->SetDataRow(3);
    EXPECT_NE(Target.GridRows()->Item(3), nullptr);
}

TEST_F(GridPersistenceTest, AColumnsOwnListTravelsWithIt) {
    TForm Form(nullptr);
    Form.SetName("ListForm");
    auto* Held = new TgxGrid(&Form);
    Held->SetName("Grid1");
    Held->SetParent(&Form);
    Fill(*Held);
    TgxCol* Own = Held->GridCols()->Item(2);
    Own->SetButtonType(btCombo);
    // Gives column 2 a list of its own, which must come back with ParentCombo false.
    Own->SetParentCombo(false);
    TgxComboGrid* List = Own->GetCombo()->GetGrid();
    List->SetStoreData(true);
    List->SetGridColCount(2);
    List->SetGridRowCount(3);
    for (int R = 1; R <= 3; ++R)
        List->SetCellValue(2, R, Variant("choice " + std::to_string(R)));
    // The values sit in column 2 of the list and column 1 is hidden; both must survive the trip.
    List->GridCols()->Item(1)->SetVisible(false);

    const auto Check = [](TgxGrid& G) {
        const TgxCol* Col = G.GridCols()->Item(2);
        ASSERT_NE(Col->GetCombo(), nullptr);
        EXPECT_FALSE(Col->ParentCombo());
        TgxComboGrid* Read = Col->GetCombo()->GetGrid();
        EXPECT_EQ(Read->GetGridRowCount(), 3);
        EXPECT_EQ(Read->GetGridColCount(), 2);
        EXPECT_EQ(VarToStr(Read->GetCellValue(2, 3)), "choice 3");
        EXPECT_FALSE(Read->GridCols()->Item(1)->Visible());
        // The list comes back without a name, and column 3, which never had a list, still has
        // none.
        EXPECT_EQ(Read->Name(), "");
        EXPECT_EQ(G.GridCols()->Item(3)->GetCombo(), nullptr);
    };
    {
        TForm Copy(nullptr);
        CopyThroughFormFile(Form, Copy);
        auto* Read = dynamic_cast<TgxGrid*>(Copy.FindComponent("Grid1"));
        ASSERT_NE(Read, nullptr);
        SCOPED_TRACE("form");
        Check(*Read);
    }
    TgxGrid Loaded(nullptr);
    Load(Loaded, Saved(*Held));
    SCOPED_TRACE("saved state");
    Check(Loaded);
}

// A form read into a grid that holds values and a column's own list: a bad
// size, values beyond the grid's rows, or a list that is no saved list are
// refused, and the grid keeps its sizes, values, list and whether it stores
// values at all.
TEST_F(GridPersistenceTest, AFormWithDamagedValuesOrAListLeavesTheGridAsItWas) {
    // One text in row 9: row 9, one column, a text of one byte, no more
    // rows, no pictures.
    const std::string Row9 = "0900000001000000010100000078"
                             "0000000000000000";
    struct TCase {
        const char* Name;
        std::string Form;
        const char* Says;
    };
    // Each form is valid text with one value the grid refuses: a negative width, a value in row 9,
    // or one byte where a saved list belongs.
    const TCase Cases[] = {
        {"an older form's width out of range",
         "object Plain: TgxGrid\n  ColWidths = (\n    20\n    30\n    -5)\nend\n",
         "ColWidths -5"},
        {"values beyond the rows", "object Plain: TgxGrid\n  Data = {" + Row9 + "}\nend\n",
         "Data holds row 9"},
        {"a list that is no saved list",
         "object Plain: TgxGrid\n"
         "  ColProperties = <\n"
         "    item\n"
         "      DataCol = 2\n"
         "      Col.Combo = {00}\n"
         "    end>\n"
         "end\n",
         "not a saved grid"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TgxGrid Target(nullptr);
        Target.SetName("Plain"); // the form's own name, which the read gives it
        Target.SetStoreData(true);
        Target.SetCellValue(1, 1, Variant("mine"));
        TgxCol* Own = Target.GridCols()->Item(2);
        Own->SetButtonType(btCombo);
        Own->SetParentCombo(false);
        TgxComboGrid* List = Own->GetCombo()->GetGrid();
        List->SetStoreData(true);
        List->SetGridColCount(2);
        List->SetGridRowCount(3);
        List->SetCellValue(2, 3, Variant("choice"));
        // Saved before the read and compared at the end, to show the refused form left nothing
        // behind in the values, the list or the sizes.
        const std::string Before = Saved(Target);
        try {
            ReadFormText(C.Form, Target);
            ADD_FAILURE() << "the form was taken";
        } catch (const Exception& E) {
            EXPECT_NE(E.Message.find(C.Says), std::string::npos) << E.Message;
        }
        EXPECT_EQ(VarToStr(Target.GetCellValue(1, 1)), "mine");
        // Column 1 still has the default width: none of the refused widths were taken.
        EXPECT_EQ(Target.ColWidths(1), Target.DefaultColWidth());
        ASSERT_NE(Own->GetCombo(), nullptr);
        EXPECT_EQ(VarToStr(Own->GetCombo()->GetGrid()->GetCellValue(2, 3)), "choice");
        // Nothing from the refused form is saved with the grid either.
        EXPECT_EQ(Saved(Target), Before);
    }
    // A grid that keeps no values does not start keeping them.
    TgxGrid Plain(nullptr);
    // Cases[1] is the form with values beyond the rows; the refused Data property leaves StoreData
    // off.
    EXPECT_THROW(ReadFormText(Cases[1].Form, Plain), Exception);
    EXPECT_FALSE(Plain.StoreData());
}

TEST_F(GridPersistenceTest, AssignmentAndCopiesTakeTheState) {
    const TLook Before = LookOf(*Grid);
    TgxGrid Other(nullptr);
    Other.SetBounds(5, 6, 70, 80);
    Other.Assign(Grid.get());
    EXPECT_EQ(LookOf(Other), Before);
    EXPECT_EQ(Other.Left(), 5); // where a grid stands is its own
    EXPECT_EQ(Other.Height(), 80);

    // An assignment streams nothing: a source beyond what a grid takes
    // from a stream is taken whole.
    TgxGrid Huge(nullptr);
    // MaxStreamCols caps what a stream load accepts; Assign copies without a stream, so one column
    // more than that arrives.
    Huge.SetGridColCount(TgxBaseGrid::MaxStreamCols + 1);
    TgxGrid Big(nullptr);
    Big.Assign(&Huge);
    EXPECT_EQ(Big.GetGridColCount(), TgxBaseGrid::MaxStreamCols + 1);

    // Only the rows: the column count stays.
    TgxGrid RowsOnly(nullptr);
    RowsOnly.AssignPropKinds(Grid.get(), {pkRows}, false);
    EXPECT_EQ(RowsOnly.GetGridRowCount(), 6);
    EXPECT_EQ(RowsOnly.GetGridColCount(), TgxBaseGrid::DefaultColCount);

    // Values only; a smaller grid drops what lies beyond it.
    TgxGrid Small(nullptr);
    Small.SetGridColCount(2);
    Small.SetGridRowCount(3);
    // Only Small's 2 by 3 cells are filled: cell 2,3 gets "r3c2", the highest row set is 3, and
    // MaxColValueSet(1) reports 2.
    Small.CopyData(Grid.get());
    EXPECT_EQ(VarToStr(Small.GetCellValue(2, 3)), "r3c2");
    EXPECT_EQ(Small.DataStore()->MaxRowSet(), 3);
    EXPECT_EQ(Small.DataStore()->MaxColValueSet(1), 2);
}

TEST_F(GridPersistenceTest, SingleGroupsTakeOnlyTheirOwnPart) {
    const TLook Source = LookOf(*Grid);
    TgxGrid Target(nullptr);
    Target.SetStoreData(true);
    Target.SetGridColCount(5);
    Target.SetGridRowCount(6);
    Target.SetCellValue(1, 1, Variant("own"));

    // Columns: their properties and their order, each column that stands
    // elsewhere now reported once at its new place (2 went to 4, pushing 3
    // and 4 one to the left).
    std::vector<int> MovedTo;
    // Each report must be for one column and not by the user; the new positions are gathered in
    // report order.
    Target.OnColMoved = [&](TObject*, int To, int Count, bool ByUser) {
        EXPECT_EQ(Count, 1);
        EXPECT_FALSE(ByUser);
        MovedTo.push_back(To);
    };
    TFont Heading;
    Heading.SetSize(17);
    // Set on the source only now, so the heading-font check shows AssignColProperties copies
    // column fonts too.
    Grid->GridCols()->Item(2)->SetHeadingFont(&Heading);
    Target.AssignColProperties(Grid.get());
    EXPECT_EQ(LookOf(Target).Order, (std::vector<int>{1, 3, 4, 2, 5, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(MovedTo, (std::vector<int>{4, 2, 3}));
    ASSERT_NE(Target.GridCols()->Item(2)->HeadingFontObject(), nullptr);
    EXPECT_EQ(Target.GridCols()->Item(2)->HeadingFontObject()->Size(), 17);
    EXPECT_EQ(Target.GridCols()->Item(3)->Width(), 120);
    EXPECT_FALSE(Target.GridCols()->Item(5)->Visible());
    EXPECT_EQ(Target.GridCols()->Item(1)->Color(), 0x00FF00);
    EXPECT_EQ(VarToStr(Target.GetCellValue(1, 1)), "own"); // values are not columns

    // Rows, cells and the selections, each alone.
    std::vector<int> RowsTo;
    // Rows 2 to 5 each move down one to 3 to 6, and data row 6 lands at 2, which gives the reports
    // 3,4,5,6,2.
    Target.OnRowMoved = [&](TObject*, int To, int, bool) { RowsTo.push_back(To); };
    Target.AssignRowProperties(Grid.get());
    EXPECT_EQ(LookOf(Target).Order, Source.Order);
    EXPECT_EQ(RowsTo, (std::vector<int>{3, 4, 5, 6, 2}));
    // Assigning row properties brought no cell properties along.
    EXPECT_TRUE(Target.CellProps()->Elements().empty());
    Target.AssignCellProperties(Grid.get());
    EXPECT_EQ(LookOf(Target).CellProps, Source.CellProps);
    EXPECT_TRUE(LookOf(Target).SelectedRows.empty());
    std::vector<TgxSelectType> Announced;
    Target.OnSelectChanged = [&](TObject*, TgxSelectType Type, bool) { Announced.push_back(Type); };
    // Only row and cell selections are assigned, and they are announced in that order, once each.
    Target.AssignSelections(Grid.get(), {pkRows, pkCells});
    EXPECT_EQ(Announced, (std::vector<TgxSelectType>{stRowSelect, stCellSelect}));
    Target.AssignGridData(Grid.get());
    // With data assigned as well, every part of the look matches the source, including status and
    // current cell.
    EXPECT_EQ(LookOf(Target), Source);

    // In design mode cells and values go where the source shows them:
    // cell (2,3) of the source is shown at column 4, row 4.
    TgxGrid Design(nullptr);
    Design.SetInDesignMode(true);
    Design.SetGridColCount(5);
    Design.SetGridRowCount(6);
    // Data row 3 shows at row 4 because row 6 was moved up to 2, and data column 2 shows at column
    // 4, so cell 2,3 lands at 4,4.
    Design.AssignCellProperties(Grid.get());
    Design.AssignGridData(Grid.get());
    EXPECT_EQ(Design.GetCellColor(4, 4), 0x0000FF);
    EXPECT_EQ(VarToStr(Design.GetCellValue(4, 4)), "r3c2");
    EXPECT_EQ(VarToStr(Design.GetCellValue(2, 3)), "r2c3"); // shown there: column 3, row 2
    // So does the whole assignment, its columns and rows in their shown order.
    TgxGrid Whole(nullptr);
    Whole.SetInDesignMode(true);
    Whole.Assign(Grid.get());
    // Whole's column 2 is the source's display column 2, which is data column 3 "Price"; column 4
    // takes data column 2's width, and the order comes out in sequence.
    EXPECT_EQ(Whole.GridCols()->Item(2)->Heading(), "Price");
    EXPECT_EQ(Whole.GridCols()->Item(4)->Width(), Grid->GridCols()->Item(2)->Width());
    EXPECT_EQ(LookOf(Whole).Order, (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(VarToStr(Whole.GetCellValue(4, 4)), "r3c2");
    EXPECT_EQ(Whole.GetCellColor(4, 4), 0x0000FF);

    // Another column count is refused, naming both.
    TgxGrid Narrow(nullptr);
    Narrow.SetGridColCount(2);
    try {
        // Narrow has 2 columns against the source's 5; the message must contain both counts.
        Narrow.AssignColProperties(Grid.get());
        ADD_FAILURE() << "columns of another count taken";
    } catch (const Exception& E) {
        EXPECT_NE(E.Message.find("5 columns"), std::string::npos) << E.Message;
        EXPECT_NE(E.Message.find("2"), std::string::npos) << E.Message;
    }

    // Grid-level properties, but not the ones listed (in any case) nor
    // where the grid stands.
    Grid->SetDefaultRowHeight(30);
    Grid->SetExportDelimiter(";");
    Grid->SetBounds(1, 2, 300, 200);
    TgxGrid Props(nullptr);
    Props.SetBounds(5, 6, 70, 80);
    // Names are matched regardless of case and surrounding blanks: the delimiter keeps its default
    // "," and the column count stays default, while height 30 and 6 rows arrive and the bounds
    // stay Props' own.
    Props.AssignProperties(Grid.get(), "exportdelimiter; Cols");
    EXPECT_EQ(Props.DefaultRowHeight(), 30);
    EXPECT_EQ(Props.GetGridRowCount(), 6);
    EXPECT_EQ(Props.GetGridColCount(), TgxBaseGrid::DefaultColCount);
    EXPECT_EQ(Props.ExportDelimiter(), ",");
    EXPECT_EQ(Props.Width(), 70);
    // A second call excluding a different property now brings the delimiter across.
    Props.AssignProperties(Grid.get(), "DefaultRowHeight");
    EXPECT_EQ(Props.ExportDelimiter(), ";");
}

TEST_F(GridPersistenceTest, APartialSaveCarriesOnlyTheChosenProperties) {
    const TLook Before = LookOf(*Grid);
    TMemoryStream Stream;
    // Columns, rows and cells, only prColor, no values.
    Grid->SavePropToStream(&Stream, {pkCols, pkRows, pkCells}, {prColor}, false);
    EXPECT_EQ(LookOf(*Grid), Before); // the grid itself is not touched
    const std::string Saved = Bytes(Stream);
    // The stored set is matched by its exact bytes right after the property name;
    // GridStatePersistence expects the same five bytes for prColor.
    EXPECT_NE(Saved.find(std::string("Properties\x06\x05\x01\x00\x00\x00\x00", 17)),
              std::string::npos);
    // Whether the values were saved is written either way.
    EXPECT_NE(Saved.find(std::string("SaveData") + static_cast<char>(vaFalse)), std::string::npos);

    TgxGrid Target(nullptr);
    Target.SetGridColCount(5);
    Target.SetGridRowCount(6);
    Load(Target, Saved);
    // Target had nothing of its own, so column 1's green and cell 2,3's red come only from the
    // stream.
    EXPECT_EQ(Target.GridCols()->Item(1)->Color(), 0x00FF00);
    EXPECT_EQ(Target.GetCellColor(2, 3), 0x0000FF);
    // Not chosen: back at their defaults (a heading is no numbered property
    // and always travels).
    EXPECT_TRUE(Target.GridCols()->Item(5)->Visible());
    EXPECT_EQ(Target.GetCellHorzAlignment(3, 5), htaDefault);
    EXPECT_EQ(Target.GridCols()->Item(1)->Heading(), "Part");

    // Choosing one alignment property saves all three.
    TMemoryStream Align;
    // Only prAlign is chosen, yet cell 3,5's horizontal alignment from FillGrid still arrives.
    Grid->SavePropToStream(&Align, {pkCells}, {prAlign}, false);
    TgxGrid AlignTarget(nullptr);
    AlignTarget.SetGridColCount(5);
    AlignTarget.SetGridRowCount(6);
    Load(AlignTarget, Bytes(Align));
    EXPECT_EQ(AlignTarget.GetCellHorzAlignment(3, 5), htaRight);
}

TEST_F(GridPersistenceTest, MatchingByFieldNameKeepsTheColumnsAndMapsTheValues) {
    Grid->GridCols()->Item(1)->SetFieldName("PART");
    Grid->GridCols()->Item(3)->SetFieldName("PRICE");
    // The local being declared hides the fixture's Saved within its own initialiser, so the member
    // is reached through this.
    const std::string Saved = this->Saved(*Grid);

    TgxGrid Target(nullptr);
    Target.SetStoreData(true);
    Target.SetGridColCount(2);
    Target.SetGridRowCount(6);
    Target.GridCols()->Item(1)->SetFieldName("PRICE");
    Target.GridCols()->Item(2)->SetFieldName("OTHER");
    // Target column 1, PRICE, pairs with saved data column 3: width 120 and values such as "r1c3";
    // OTHER matches nothing and keeps defaults, and the count stays 2.
    Load(Target, Saved, cmaFieldName);
    EXPECT_EQ(Target.GetGridColCount(), 2);
    EXPECT_EQ(Target.GridCols()->Item(1)->Width(), 120); // PRICE's properties
    EXPECT_EQ(Target.GridCols()->Item(2)->Width(), Target.DefaultColWidth());
    EXPECT_EQ(VarToStr(Target.GetCellValue(1, 1)), "r1c3"); // PRICE's values
    EXPECT_EQ(VarToStr(Target.GetCellValue(2, 1)), "");
}

// A stream component written by hand: its published part, then Body.
std::string Handmade(const std::function<void(TWriter&)>& Body,
                     const char* ClassName = "TgxGridStreamComponent") {
    // Signature, class name and an empty component name, then Body; the two list ends close the
    // property list and the child list.
    TMemoryStream S;
    {
        TWriter W(&S);
        W.WriteSignature();
        W.WriteStr(ClassName);
        W.WriteStr("");
        Body(W);
        W.WriteListEnd();
        W.WriteListEnd();
    }
    return Bytes(S);
}

TEST_F(GridPersistenceTest, DamagedStreamsAreRefusedAndChangeNothing) {
    const std::string Good = Saved(*Grid);
    // One integer property: its name, then its value.
    const auto Int = [](const char* Name, std::int64_t V) {
        return [=](TWriter& W) {
            W.WriteStr(Name);
            W.WriteInteger(V);
        };
    };
    // A collection with one item holding one integer property; the first list end closes the item,
    // the second the collection.
    const auto Items = [](const char* Name, const char* Prop, std::int64_t V) {
        return [=](TWriter& W) {
            W.WriteStr(Name);
            W.WriteValue(vaCollection);
            W.WriteListBegin();
            W.WriteStr(Prop);
            W.WriteInteger(V);
            W.WriteListEnd();
            W.WriteListEnd();
        };
    };
    // CurrentCell as a list of integers; the short case shows four are required.
    const auto Current = [](std::vector<int> Values) {
        return [=](TWriter& W) {
            W.WriteStr("CurrentCell");
            W.WriteListBegin();
            for (int V : Values)
                W.WriteInteger(V);
            W.WriteListEnd();
        };
    };
    // The data stream of one value in row 9.
    const auto DataRow9 = [](TWriter& W) {
        TMemoryStream Data;
        // A store built without a size takes a value at row 9, so its saved data names row 9
        // whatever size the grid has.
        Tgx2DStorage Store(0, 0);
        Store.SetValue(1, 9, vtpString, Variant("x"));
        Store.SaveToStream(&Data);
        W.WriteStr("Data");
        W.WriteValue(vaBinary);
        // A binary value is written as its size in 4 bytes, then the bytes.
        const auto Size = static_cast<std::int32_t>(Data.GetSize());
        W.Write(&Size, 4);
        W.Write(Data.Memory(), Size);
    };
    // A Grid property whose own stream carries column items, which a saved
    // grid keeps beside it.
    const auto ItemsInsideGrid = [&Items](TWriter& W) {
        TMemoryStream Inner;
        {
            TWriter IW(&Inner);
            IW.WriteSignature();
            IW.WriteStr("TgxGrid");
            IW.WriteStr("");
            Items("ColProperties", "DataCol", 1)(IW);
            IW.WriteListEnd();
            IW.WriteListEnd();
        }
        W.WriteStr("Grid");
        W.WriteValue(vaBinary);
        const auto Size = static_cast<std::int32_t>(Inner.GetSize());
        W.Write(&Size, 4);
        W.Write(Inner.Memory(), Size);
    };
    // Chains two writers, so order errors such as a second Rows can be built.
    const auto Then = [](auto First, auto Second) {
        return [=](TWriter& W) {
            First(W);
            Second(W);
        };
    };
    struct Case {
        const char* Name;
        std::string Stream;
        const char* Says; // part of the error message
    };
    std::vector<Case> Cases = {
        {"empty", "", "not a saved grid"},
        {"another class", Handmade([](TWriter&) {}, "TForm"), "not 'TForm'"},
        {"too many columns", Handmade(Int("Cols", 20000)), "Cols 20000"},
        {"negative rows", Handmade(Int("Rows", -1)), "Rows -1"},
        {"column beyond the grid", Handmade(Items("ColProperties", "DataCol", 9)), "DataCol 9"},
        {"row beyond the grid", Handmade(Items("RowProperties", "DataRow", 99)), "DataRow 99"},
        {"cell column 0", Handmade(Items("CellProperties", "DataCol", 0)), "DataCol 0"},
        {"current cell outside", Handmade(Current({1, 1, 999, 1})), "anchor column 999"},
        {"current cell short", Handmade(Current({1, 1, 1})), "fewer than 4"},
        {"values beyond the rows", Handmade(DataRow9), "Data holds row 9"},
        {"unknown property", Handmade(Int("Bogus", 1)), "Bogus"},
        {"row width too large", Handmade(Int("DefaultColWidth", 70000)), "DefaultColWidth 70000"},
        {"columns counted after their items",
         Handmade(Then(Items("ColProperties", "DataCol", 5), Int("Cols", 1))),
         "Cols comes again or out of order"},
        {"rows twice", Handmade(Then(Int("Rows", 6), Int("Rows", 2))), "Rows comes again"},
        {"column properties before the column", Handmade(Items("ColProperties", "Col.Tag", 3)),
         "before the column's DataCol"},
        {"column items inside Grid", Handmade(ItemsInsideGrid), "not part of a saved grid's Grid"},
    };
    // Every cut of a good stream, and a damaged byte in each stretch of it.
    for (std::size_t Cut = 0; Cut < Good.size(); Cut += 7)
        Cases.push_back({"cut", Good.substr(0, Cut), ""});
    // Flips one byte every 11 bytes past the 4-byte signature; Says is null because a flip inside
    // a value's text can still load.
    for (std::size_t At = 4; At < Good.size(); At += 11) {
        std::string Bad = Good;
        Bad[At] = static_cast<char>(Bad[At] ^ 0xA5);
        Cases.push_back({"flipped", Bad, nullptr});
    }

    // Taken once more so the check covers the grid as it stands right before the cases run.
    const std::string Before = Saved(*Grid);
    const TLook LookBefore = LookOf(*Grid);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        bool Refused = false;
        try {
            // Loads into the fixture's own grid, so a refused load must leave its state intact.
            Load(*Grid, C.Stream);
        } catch (const Exception& E) {
            Refused = true;
            if (C.Says) EXPECT_NE(E.Message.find(C.Says), std::string::npos) << E.Message;
        }
        // A flipped byte may land where any value is good (a letter of a
        // value); then the grid takes that stream. Anything else is refused.
        if (C.Says) EXPECT_TRUE(Refused);
        // A refused load must leave the saved bytes and the look unchanged; an accepted one is
        // undone by reloading Before, so the next case starts from the same grid.
        if (Refused) {
            EXPECT_EQ(Saved(*Grid), Before);
            EXPECT_EQ(LookOf(*Grid), LookBefore);
        } else {
            Load(*Grid, Before);
        }
    }
}

TEST_F(GridPersistenceTest, FilesHoldTheSameStream) {
    // The process id keeps separate runs from sharing one file.
    const std::string Path = ::testing::TempDir() + "grid-state-" + std::to_string(::getpid());
    Grid->SaveToFile(Path, true);
    TgxGrid Copy(nullptr);
    Copy.LoadFromFile(Path, cmaNone);
    EXPECT_EQ(LookOf(Copy), LookOf(*Grid));
    std::remove(Path.c_str());
    // Once the file is removed, loading the same path raises.
    EXPECT_THROW(Copy.LoadFromFile(Path, cmaNone), Exception);
}

// A saved state replaces the file a link names, and keeps its mode and owner.
TEST_F(GridPersistenceTest, ASaveThroughALinkReplacesTheFileItNames) {
    const std::string Dir = ::testing::TempDir() + "grid-link-" + std::to_string(::getpid());
    std::filesystem::create_directories(Dir);
    const std::string Target = Dir + "/orders.grid";
    const std::string Link = Dir + "/current.grid";
    std::ofstream(Target) << "the previous state";
    ASSERT_EQ(::chmod(Target.c_str(), 0640), 0);
    // Only root can give a file to another owner, so the owner is set and checked only then.
    const bool MayGiveAway = ::geteuid() == 0;
    if (MayGiveAway) ASSERT_EQ(::chown(Target.c_str(), 4321, 4321), 0);
    // A relative link, resolved inside Dir.
    std::filesystem::create_symlink("orders.grid", Link);

    Grid->SaveToFile(Link, true);

    // The link remains a link, the target keeps mode 0640 and, under root, its owner, and the
    // directory holds only the two entries, so no extra file is left behind.
    EXPECT_TRUE(std::filesystem::is_symlink(Link));
    struct stat Info {};
    ASSERT_EQ(::stat(Target.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 07777, 0640u);
    if (MayGiveAway) EXPECT_EQ(Info.st_uid, 4321u);
    TgxGrid Copy(nullptr);
    Copy.LoadFromFile(Target, cmaNone);
    EXPECT_EQ(LookOf(Copy), LookOf(*Grid));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir),
                            std::filesystem::directory_iterator()),
              2) << "nothing left beside them";
    std::filesystem::remove_all(Dir);
}

class GridRegistryTest : public ScratchConfig {};

TEST_F(GridRegistryTest, TheStateGoesToAValueOrAFileNamedByOne) {
    EnsureQtApplication();
    TgxGrid Grid(nullptr);
    FillGrid(Grid);
    const TLook Before = LookOf(Grid);
    // The root name follows two leading backslashes; TRegistry below opens the same key by its
    // path alone.
    const AnsiString Key = "\\\\HKEY_CURRENT_USER\\Software\\Shop\\Grids";

    // With no file name the state goes into the value itself; with one, the state goes to that
    // file and the value holds its name, as ReadString shows.
    Grid.SaveToRegistry(Key, "Orders", "", true);
    Grid.SaveToRegistry(Key, "OrdersFile", File("orders.grid"), true);
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey("Software\\Shop\\Grids", false));
    EXPECT_EQ(Registry.ReadString("OrdersFile"), File("orders.grid"));
    // An integer value, used below as the one a load must reject.
    Registry.WriteInteger("Count", 3);

    for (const char* Value : {"Orders", "OrdersFile"}) {
        SCOPED_TRACE(Value);
        TgxGrid Copy(nullptr);
        EXPECT_TRUE(Copy.LoadFromRegistry(Key, Value, cmaNone));
        EXPECT_EQ(LookOf(Copy), Before);
    }
    // Nothing there, or a value of another type: nothing loaded.
    TgxGrid Untouched(nullptr);
    const TLook Fresh = LookOf(Untouched);
    // A missing key, an integer value and a missing value each return false and change nothing.
    EXPECT_FALSE(Untouched.LoadFromRegistry("Software\\Missing", "Orders", cmaNone));
    EXPECT_FALSE(Untouched.LoadFromRegistry(Key, "Count", cmaNone));
    EXPECT_FALSE(Untouched.LoadFromRegistry(Key, "Nothing", cmaNone));
    EXPECT_EQ(LookOf(Untouched), Fresh);
}

} // namespace

namespace {

// What another program's careless edit leaves in the store: the grid's saved
// state and the user's other settings are still in it.
TEST_F(GridRegistryTest, ADamagedStoreIsAKeyThatCannotBeOpened) {
    EnsureQtApplication();
    const AnsiString Key = "\\\\HKEY_CURRENT_USER\\Software\\Shop\\Grids";
    {
        TgxGrid Saved(nullptr);
        FillGrid(Saved);
        Saved.SaveToRegistry(Key, "Orders", "", true);
        Saved.SaveToRegistry(Key, "OrdersFile", File("orders.grid"), true);
    }
    const AnsiString StoreFile = File("HKEY_CURRENT_USER.reg");
    // Appends a section header with no closing bracket, leaving the saved values in the store.
    const AnsiString Damaged = ReadFile(StoreFile) + "[Software\\Other\\Program\n";
    WriteFile(StoreFile, Damaged);

    // Standard error is captured so the damage report can be counted.
    TCapturedStderr Stderr;
    TgxGrid Grid(nullptr);
    Grid.SetName("Orders");
    const TLook Fresh = LookOf(Grid);
    for (const char* Value : {"Orders", "OrdersFile"}) {
        SCOPED_TRACE(Value);
        bool Loaded = true;
        // Each load returns false instead of raising.
        EXPECT_NO_THROW(Loaded = Grid.LoadFromRegistry(Key, Value, cmaNone));
        EXPECT_FALSE(Loaded);
        EXPECT_EQ(LookOf(Grid), Fresh);
    }
    // A save asked for is refused by the key's name, and writes nothing:
    // neither over the store nor into the file that a value would name.
    std::remove(File("orders.grid").c_str());
    // An empty name and a file name: both saves raise with exactly this message.
    for (const AnsiString& FileName : {AnsiString(), File("orders.grid")}) {
        SCOPED_TRACE(FileName);
        try {
            Grid.SaveToRegistry(Key, "Orders", FileName, true);
            ADD_FAILURE() << "no exception";
        } catch (const ERegistryException& E) {
            EXPECT_EQ(E.Message, "Failed to create key " + Key);
        }
    }
    EXPECT_NE(::access(File("orders.grid").c_str(), F_OK), 0);
    const std::string Said = Stderr.Take();

    EXPECT_EQ(ReadFile(StoreFile), Damaged) << "the user's other settings are kept";
    const std::string Damage = "Registry file " + StoreFile + " is damaged at line ";
    EXPECT_NE(Said.find(Damage), std::string::npos) << Said;
    // First and last position are the same, so the damage was reported exactly once across every
    // load and save.
    EXPECT_EQ(Said.find(Damage), Said.rfind(Damage)) << Said;
}

} // namespace

// A grid's state saved to a stream, a file or the registry and loaded back,
// whole or in part, and its state in a form: what is written, what a load
// keeps, and old forms that still load.
using namespace grid;

namespace {

// Rewinds before and after the conversion, so the caller can read Binary again.
std::string AsText(TMemoryStream& Binary) {
    TMemoryStream Text;
    Binary.SetPosition(0);
    ObjectBinaryToText(&Binary, &Text);
    Binary.SetPosition(0);
    return std::string(static_cast<const char*>(Text.Memory()),
                       static_cast<std::size_t>(Text.GetSize()));
}

// A partial save turned into text, for checks by property name.
std::string StateText(TgxBaseGrid& G, TgxPropKinds Kinds, TgxProperties Props, bool Data) {
    TMemoryStream Binary;
    G.SavePropToStream(&Binary, Kinds, Props, Data);
    return AsText(Binary);
}

bool Has(const std::string& Text, const char* Part) {
    return Text.find(Part) != std::string::npos;
}

class PersistenceShown : public ShownGridFixture {
protected:
    // A grid of 3 columns and 3 rows with something of each kind set.
    void SetUp() override {
        // A 3 by 3 grid on a shown form; Grid and Form come from the fixture.
        ShowGrid(3, 3);
        Grid->SetName("Grid1");
        Grid->SetStoreData(true);
        Grid->SetCellValue(1, 1, Variant("a"));
        Grid->SetCellValue(3, 2, Variant("b"));
        TgxCol* Col = Grid->GridCols()->GetCol(2);
        Col->SetColor(clRed);
        Col->SetWidth(90);
        Col->SetFieldName("Two");
        Grid->GridCols()->GetCol(1)->SetFieldName("One");
        Grid->GridCols()->GetCol(3)->SetFieldName("Three");
        Grid->SetRowColor(2, clBlue);
        Grid->SetRowHeight(3, 30);
        Grid->SetCellColor(3, 3, clGreen);
        Grid->SetLineColor(clYellow);
    }

    // A second grid, on the same form, to load into.
    TgxGrid* OtherGrid() {
        // Owned by the fixture's form and placed below the first grid.
        auto* G = new TgxGrid(Form);
        G->SetParent(Form);
        G->SetBounds(0, 300, 400, 100);
        return G;
    }
};

TEST_F(PersistenceShown, AWholeSaveLoadsBackIntoAnotherGrid) {
    TMemoryStream Stream;
    Grid->SaveToStream(&Stream, true);
    TgxGrid* G = OtherGrid();
    Stream.SetPosition(0);
    G->LoadFromStream(&Stream, cmaNone);
    EXPECT_EQ(G->GetGridColCount(), 3);
    EXPECT_EQ(G->GetGridRowCount(), 3);
    EXPECT_EQ(G->GridCols()->GetCol(2)->Color(), clRed);
    EXPECT_EQ(G->GridCols()->GetCol(2)->Width(), 90);
    EXPECT_EQ(G->GridCols()->GetCol(2)->FieldName(), "Two");
    EXPECT_EQ(G->GetRowColor(2), clBlue);
    EXPECT_EQ(G->GetRowHeight(3), 30);
    EXPECT_EQ(G->GetCellColor(3, 3), clGreen);
    EXPECT_EQ(G->LineColor(), clYellow);
    EXPECT_TRUE(G->StoreData());
    EXPECT_EQ(G->GetCellValue(1, 1).AsString(), "a");
    EXPECT_EQ(G->GetCellValue(3, 2).AsString(), "b");
    // After the load the reading flag, fast assignment and column match are back at their idle
    // values.
    EXPECT_FALSE(G->Reading());
    EXPECT_FALSE(G->GetFastAssign());
    EXPECT_EQ(G->ColMatch(), cmaNone);
}

// The current cell's editor shows the value the load brought, not the one
// it held before.
TEST_F(PersistenceShown, TheEditorShowsTheLoadedValueOfTheCurrentCell) {
    TMemoryStream Stream;
    Grid->SaveToStream(&Stream, true);
    Grid->SetCellValue(1, 1, Variant("changed"));
    // The editor of current cell 1,1 already shows the changed value before the load.
    ASSERT_EQ(Grid->GridControl()->GetValue().AsString(), "changed");
    Stream.SetPosition(0);
    Grid->LoadFromStream(&Stream, cmaNone);
    EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), "a");
    EXPECT_EQ(Grid->GridControl()->GetValue().AsString(), "a");
}

// A grid on the same form as the one that saved the state loads it without
// taking that grid's name or failing over it.
TEST_F(PersistenceShown, ALoadNeverTakesTheNameOfAnotherComponent) {
    TMemoryStream Stream;
    Grid->SaveToStream(&Stream, true);
    // An empty name and another name; each load keeps the target's name, and "Grid1" on the form
    // is still the original grid.
    for (const char* Name : {"", "Grid2"}) {
        TgxGrid* G = OtherGrid();
        G->SetName(Name);
        Stream.SetPosition(0);
        G->LoadFromStream(&Stream, cmaNone);
        EXPECT_EQ(G->Name(), Name);
        EXPECT_EQ(G->GridCols()->GetCol(2)->Color(), clRed) << Name;
        EXPECT_EQ(Form->FindComponent("Grid1"), Grid);
    }
    Stream.SetPosition(0);
    // Loading into the grid that saved the state keeps its own name.
    Grid->LoadFromStream(&Stream, cmaNone);
    EXPECT_EQ(Grid->Name(), "Grid1");
}

TEST_F(PersistenceShown, APartialSaveTakesOnlyTheChosenPropertiesAndLeavesTheGridAlone) {
    Grid->GridCols()->GetCol(2)->SetReadOnly(true);
    Grid->GridCols()->GetCol(3)->SetHorzAlignment(htaRight);
    Grid->SetRowReadOnly(1, true);
    const std::string Text =
        StateText(*Grid, TgxPropKinds{pkCols, pkRows}, TgxProperties{prColor}, false);
    // The set for prColor in text, with AllProperties and ResetProps written beside it.
    EXPECT_TRUE(Has(Text, "Properties = #1#0#0#0#0")) << Text;
    EXPECT_TRUE(Has(Text, "AllProperties = False"));
    EXPECT_TRUE(Has(Text, "ResetProps = True"));
    EXPECT_TRUE(Has(Text, "Col.Color = 255"));
    EXPECT_FALSE(Has(Text, "ReadOnly")) << Text;
    EXPECT_FALSE(Has(Text, "Alignment")) << Text;
    EXPECT_FALSE(Has(Text, "CellProperties"));
    EXPECT_FALSE(Has(Text, "Grid = {"));
    EXPECT_FALSE(Has(Text, "Data = {"));
    // The grid keeps what the copy dropped.
    EXPECT_TRUE(Grid->GridCols()->GetCol(2)->ReadOnly());
    EXPECT_TRUE(Grid->GetRowReadOnly(1));
    EXPECT_EQ(Grid->GridCols()->GetCol(3)->HorzAlignment(), htaRight);
    EXPECT_EQ(Grid->GetFastAssign(), false);
    EXPECT_FALSE(Grid->Writing());
}

TEST_F(PersistenceShown, WhatAPartialSaveWritesFollowsTheKindsAndProperties) {
    const TgxProperties AlignThree{prAlign, prAlignment, prHorzAlignment};
    // Any one of the alignment properties takes the other two along.
    for (TgxProperty One : {prAlign, prAlignment, prHorzAlignment}) {
        const std::string Alone = StateText(*Grid, AllPropKinds, TgxProperties{One}, false);
        const std::string Three = StateText(*Grid, AllPropKinds, AlignThree, false);
        // Cuts out the first line that contains "Properties = ".
        const auto Line = [](const std::string& T) {
            const auto P = T.find("Properties = ");
            return T.substr(P, T.find('\n', P) - P);
        };
        EXPECT_EQ(Line(Alone), Line(Three)) << int(One);
    }
    // With pkGrid there is no Rows line, but with pkGrid and pkCols the Cols line is still
    // written; default width and height appear only when their group is saved with all properties
    // and without pkGrid.
    const struct {
        TgxPropKinds Kinds;
        TgxProperties Props;
        bool Rows, Cols, DefaultColWidth, DefaultRowHeight, Grid;
    } Cases[] = {
        {TgxPropKinds{pkGrid, pkRows}, AllProperties(), false, false, false, false, true},
        {TgxPropKinds{pkRows}, AllProperties(), true, false, false, true, false},
        {TgxPropKinds{pkCols}, AllProperties(), false, true, true, false, false},
        {TgxPropKinds{pkCols, pkRows}, TgxProperties{prColor}, true, true, false, false, false},
        {TgxPropKinds{pkGrid, pkCols}, AllProperties(), false, true, false, false, true},
    };
    for (const auto& C : Cases) {
        const std::string T = StateText(*Grid, C.Kinds, C.Props, false);
        // A newline and two spaces match only a top-level property line, not one nested inside a
        // collection.
        EXPECT_EQ(Has(T, "\n  Rows = "), C.Rows) << T;
        EXPECT_EQ(Has(T, "\n  Cols = "), C.Cols) << T;
        EXPECT_EQ(Has(T, "DefaultColWidth"), C.DefaultColWidth) << T;
        EXPECT_EQ(Has(T, "DefaultRowHeight"), C.DefaultRowHeight) << T;
        EXPECT_EQ(Has(T, "Grid = {"), C.Grid) << T;
    }
}

TEST_F(PersistenceShown, ALoadByFieldNameKeepsTheColumnsOfTheGrid) {
    TMemoryStream Stream;
    // Saved without the values.
    Grid->SaveToStream(&Stream, false);
    TgxGrid* G = OtherGrid();
    G->SetGridColCount(4);
    G->GridCols()->GetCol(1)->SetFieldName("Two");
    G->GridCols()->GetCol(4)->SetFieldName("Other");
    G->GridCols()->GetCol(4)->SetColor(clAqua);
    Stream.SetPosition(0);
    // Target column 1, named Two, takes saved column 2's red and width 90; column 4 matches
    // nothing and keeps aqua, the count stays 4, and row properties arrive too.
    G->LoadFromStream(&Stream, cmaFieldName);
    EXPECT_EQ(G->GetGridColCount(), 4);
    EXPECT_EQ(G->GridCols()->GetCol(4)->Color(), clAqua);
    EXPECT_EQ(G->GridCols()->GetCol(1)->Color(), clRed);
    EXPECT_EQ(G->GridCols()->GetCol(1)->Width(), 90);
    EXPECT_EQ(G->GetRowColor(2), clBlue);
    EXPECT_EQ(G->ColMatch(), cmaNone);
}

TEST_F(PersistenceShown, ADamagedStreamRaisesAndLeavesTheGridAsItWas) {
    TMemoryStream Stream;
    Grid->SaveToStream(&Stream, true);
    TMemoryStream Cut;
    // Half of a good stream.
    Cut.WriteBuffer(Stream.Memory(), static_cast<int>(Stream.GetSize() / 2));
    Cut.SetPosition(0);
    EXPECT_THROW(Grid->LoadFromStream(&Cut, cmaNone), Exception);
    EXPECT_FALSE(Grid->Reading());
    EXPECT_FALSE(Grid->GetFastAssign());
    EXPECT_EQ(Grid->ColMatch(), cmaNone);
    EXPECT_EQ(Grid->GridCols()->GetCol(2)->Color(), clRed);
    EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), "a");
    TMemoryStream NotAStream;
    // Eleven bytes of plain text, with no signature.
    NotAStream.WriteBuffer("hello world", 11);
    NotAStream.SetPosition(0);
    EXPECT_THROW(Grid->LoadFromStream(&NotAStream, cmaNone), Exception);
    EXPECT_FALSE(Grid->Reading());
    EXPECT_EQ(Grid->GetRowColor(2), clBlue);
}

// ---- forms ---------------------------------------------------------------------------

class PersistenceForm : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form.SetName("Form1");
        Grid = new TgxGrid(&Form);
        Grid->SetName("Grid1");
        Grid->SetParent(&Form);
    }
    std::string GridText() {
        // The text from the grid's object onward, so form-level lines cannot match.
        const std::string T = FormText(Form);
        return T.substr(T.find("object Grid1"));
    }
    TForm Form{nullptr};
    TgxGrid* Grid = nullptr;
};

TEST_F(PersistenceForm, AFormWritesOnlyWhatDiffersFromANewGrid) {
    Grid->GridCols()->GetCol(1)->SetFieldName("");
    std::string T = GridText();
    EXPECT_FALSE(Has(T, "ColProperties"));
    EXPECT_FALSE(Has(T, "RowProperties"));
    EXPECT_FALSE(Has(T, "CellProperties"));
    EXPECT_FALSE(Has(T, "ImageListIds"));
    EXPECT_FALSE(Has(T, "Data = {"));
    Grid->GridCols()->GetCol(2)->SetColor(clRed);
    Grid->SetStoreData(true);
    Grid->SetCellValue(1, 1, Variant("x"));
    // Written as one list of ids, the one with a blank in double quotes.
    Grid->ImageListIds()->Add("{A B}");
    Grid->ImageListIds()->Add("{C}");
    T = GridText();
    EXPECT_TRUE(Has(T, "ColProperties"));
    EXPECT_FALSE(Has(T, "RowProperties"));
    EXPECT_TRUE(Has(T, "Data = {"));
    EXPECT_TRUE(Has(T, "ImageListIds = '\"{A B}\",{C}'")) << T;
    EXPECT_FALSE(Has(T, "ColWidths"));
    EXPECT_FALSE(Has(T, "RowHeights"));
    // And it reads back.
    TForm Form2(nullptr);
    ReadFormText(FormText(Form), Form2);
    auto* G2 = dynamic_cast<TgxGrid*>(Form2.FindComponent("Grid1"));
    ASSERT_NE(G2, nullptr);
    EXPECT_EQ(G2->GridCols()->GetCol(2)->Color(), clRed);
    EXPECT_EQ(G2->GetCellValue(1, 1).AsString(), "x");
    ASSERT_EQ(G2->ImageListIds()->Count(), 2);
    EXPECT_EQ(G2->ImageListIds()->Strings(0), "{A B}");
}

TEST(PersistenceOldForm, AnOldFormsWidthsHeightsEditModeAndHeadingAlignmentStillLoad) {
    EnsureQtApplication();
    TForm Form(nullptr);
    ReadFormText("object Form1: TForm\n"
                 "  object Grid1: TgxGrid\n"
                 "    Cols = 2\n"
                 "    Rows = 2\n"
                 "    ColWidths = (\n      20\n      30\n      40\n      50\n      60)\n"
                 "    RowHeights = (\n      16\n      25\n      26\n      27)\n"
                 "    EditMode = emBrowse\n"
                 "    HeadingAlignment = taCenter\n"
                 "  end\n"
                 "end\n",
                 Form);
    auto* Grid = dynamic_cast<TgxGrid*>(Form.FindComponent("Grid1"));
    ASSERT_NE(Grid, nullptr);
    // Five widths for 2 columns: index 0 is the row bar (20), 1 and 2 are the columns, and the
    // rest are dropped; ColCount 3 counts the bar.
    EXPECT_EQ(Grid->ColWidths(0), 20);
    EXPECT_EQ(Grid->ColWidths(1), 30);
    EXPECT_EQ(Grid->ColWidths(2), 40);
    EXPECT_EQ(Grid->ColCount(), 3);
    // Heights: 16 for the heading, 25 and 26 for the two rows; 27 is dropped.
    EXPECT_EQ(Grid->RowHeights(0), 16);
    EXPECT_EQ(Grid->GetRowBarWidth(), 20);
    EXPECT_EQ(Grid->GetHeadingHeight(), 16);
    EXPECT_EQ(Grid->RowHeights(1), 25);
    EXPECT_EQ(Grid->RowHeights(2), 26);
    EXPECT_EQ(Grid->RowCount(), 3);
    EXPECT_NE(Grid->GridMode(), gmEdit);
    EXPECT_EQ(Grid->HeadingHorzAlignment(), htaCenter);
}

// ---- the registry and files ---------------------------------------------------------------

class PersistenceRegistry : public ScratchConfig {
protected:
    void SetUp() override {
        // The base set-up runs before anything else touches the configuration.
        ScratchConfig::SetUp();
        EnsureQtApplication();
        Grid = new TgxGrid(&Form);
        Grid->SetName("Grid1");
        Grid->SetStoreData(true);
        Grid->SetCellValue(2, 2, Variant("kept"));
        Grid->GridCols()->GetCol(3)->SetColor(clRed);
    }
    TForm Form{nullptr};
    TgxGrid* Grid = nullptr;
};

TEST_F(PersistenceRegistry, AStateInTheRegistryLoadsBackAndAnythingElseLoadsNothing) {
    const AnsiString Key = "\\\\HKEY_CURRENT_USER\\Software\\Beaconmill\\Grids";
    Grid->SaveToRegistry(Key, "Binary", "", true);
    Grid->SaveToRegistry(Key, "ByFile", File("grid.state"), true);
    {
        TRegistry Reg;
        ASSERT_TRUE(Reg.OpenKey("Software\\Beaconmill\\Grids", false));
        // A value saved without a file name is of binary type.
        EXPECT_EQ(Reg.GetDataType("Binary"), rdBinary);
        EXPECT_EQ(Reg.ReadString("ByFile"), File("grid.state"));
        // An integer and an empty string, both refused by the loads below.
        Reg.WriteInteger("Number", 5);
        Reg.WriteString("Empty", "");
    }
    for (const char* Name : {"Binary", "ByFile"}) {
        auto* G = new TgxGrid(&Form);
        EXPECT_TRUE(G->LoadFromRegistry(Key, Name, cmaNone)) << Name;
        EXPECT_EQ(G->GetCellValue(2, 2).AsString(), "kept") << Name;
        EXPECT_EQ(G->GridCols()->GetCol(3)->Color(), clRed) << Name;
    }
    const struct {
        const char* Key;
        const char* Name;
    } Nothing[] = {{"\\\\HKEY_CURRENT_USER\\Software\\Beaconmill\\Missing", "Binary"},
                   {"\\\\HKEY_CURRENT_USER\\Software\\Beaconmill\\Grids", "Number"},
                   {"\\\\HKEY_CURRENT_USER\\Software\\Beaconmill\\Grids", "Empty"},
                   {"\\\\HKEY_CURRENT_USER\\Software\\Beaconmill\\Grids", "NoSuchValue"}};
    // Each failed load keeps column 1's blue and leaves column 3 at clNone rather than the saved
    // red.
    for (const auto& N : Nothing) {
        auto* G = new TgxGrid(&Form);
        G->GridCols()->GetCol(1)->SetColor(clBlue);
        EXPECT_FALSE(G->LoadFromRegistry(N.Key, N.Name, cmaNone)) << N.Name;
        EXPECT_EQ(G->GridCols()->GetCol(1)->Color(), clBlue);
        EXPECT_EQ(G->GridCols()->GetCol(3)->Color(), clNone);
    }
}

TEST_F(PersistenceRegistry, AFileSaveLoadsBackAndAMissingFileRaises) {
    Grid->SaveToFile(File("g.state"), true);
    auto* G = new TgxGrid(&Form);
    G->LoadFromFile(File("g.state"), cmaNone);
    EXPECT_EQ(G->GetCellValue(2, 2).AsString(), "kept");
    EXPECT_THROW(G->LoadFromFile(File("missing.state"), cmaNone), Exception);
    EXPECT_FALSE(G->Reading());
}

} // namespace

namespace {

// A part loaded resets just the chosen properties of the chosen groups,
// then takes the stored ones.
TEST_F(PersistenceShown, APartLoadedChangesOnlyTheChosenProperties) {
    TMemoryStream Stream;
    // Only column colours.
    Grid->SavePropToStream(&Stream, TgxPropKinds{pkCols}, TgxProperties{prColor}, false);
    TgxGrid* G = OtherGrid();
    G->GridCols()->GetCol(2)->SetColor(clBlue);
    G->GridCols()->GetCol(3)->SetColor(clGreen);
    G->GridCols()->GetCol(1)->SetReadOnly(true);
    G->SetRowColor(1, clAqua);
    Stream.SetPosition(0);
    G->LoadFromStream(&Stream, cmaNone);
    EXPECT_EQ(G->GridCols()->GetCol(2)->Color(), clRed);
    // The chosen property is reset on every column first, so column 3's green goes back to clNone;
    // ReadOnly and the row colour were not chosen and stay.
    EXPECT_EQ(G->GridCols()->GetCol(3)->Color(), clNone);
    EXPECT_TRUE(G->GridCols()->GetCol(1)->ReadOnly());
    EXPECT_EQ(G->GetRowColor(1), clAqua);
}

} // namespace

namespace {

// A load is no user's or program's move: the gated events stay quiet.
TEST_F(PersistenceShown, ALoadRaisesNoMoveOrCountEvents) {
    // Data column 3 is shown first; the loaded grid has it at position 1.
    Grid->ChangeDisplayCol(3, 1);
    TMemoryStream Stream;
    Grid->SaveToStream(&Stream, true);
    TgxGrid* G = OtherGrid();
    // 7 rows, so the load changes the row count to 3 without raising OnRowCountChanged.
    G->SetGridRowCount(7);
    int Events = 0;
    G->OnColMoved = [&](TObject*, int, int, bool) { ++Events; };
    G->OnRowCountChanged = [&](TObject*, int, int) { ++Events; };
    G->OnColCountChanged = [&](TObject*, int, int) { ++Events; };
    Stream.SetPosition(0);
    G->LoadFromStream(&Stream, cmaNone);
    EXPECT_EQ(G->GetDataCol(1), 3);
    EXPECT_EQ(G->GetGridRowCount(), 3);
    EXPECT_EQ(Events, 0);
}

} // namespace

// The saved grid state (stream, file, registry) and the grid's form data,
// through real component streams, binary and as form text.
using namespace grid;

namespace {

class GridStatePersistence : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        // mkdtemp replaces the X's with a unique name and creates the directory, which the
        // environment variable then points at.
        char Tmpl[] = "/tmp/gridstateXXXXXX";
        Dir = mkdtemp(Tmpl);
        setenv("BEACONMILL_CONFIG", Dir.c_str(), 1);
        Form = new TForm(nullptr);
        Form->SetName("Form1");
        Source = MakeGrid("Grid1", 4, 5);
        Source->GetCol(Variant(3))->SetFieldName("price");
        Source->GetCol(Variant(4))->SetFieldName("name");
    }
    void TearDown() override {
        // Deleting the form frees every grid MakeGrid made, since the form owns them.
        delete Form;
        unsetenv("BEACONMILL_CONFIG");
        std::filesystem::remove_all(Dir);
    }
    TgxGrid* MakeGrid(const char* Name, int Cols, int Rows) {
        auto* G = new TgxGrid(Form);
        G->SetName(Name);
        G->SetParent(Form);
        G->SetStoreData(true);
        G->SetGridColCount(Cols);
        G->SetGridRowCount(Rows);
        return G;
    }
    static std::string Bytes(TMemoryStream& S) {
        return std::string(static_cast<const char*>(S.Memory()),
                           static_cast<std::size_t>(S.GetSize()));
    }
    // The 5 bytes stored as "Properties".
    static std::string StoredProperties(TMemoryStream& S) {
        const std::string B = Bytes(S);
        // 0x0a is the length byte of "Properties"; the value starts 11 bytes on, and its two
        // header bytes are skipped before the 5 bytes.
        const std::size_t At = B.find("\x0aProperties");
        if (At == std::string::npos) return "missing";
        // a string value: its type byte, its length byte, the bytes
        return B.substr(At + 11 + 2, 5);
    }

    // The saved state as form text (the embedded grid stays binary).
    static std::string AsText(TMemoryStream& S) {
        TMemoryStream Text;
        S.SetPosition(0);
        ObjectBinaryToText(&S, &Text);
        S.SetPosition(0);
        return Bytes(Text);
    }

    std::string Dir;
    TForm* Form = nullptr;
    TgxGrid* Source = nullptr;
};

// Saved and loaded whole, binary and through the form text, the grid comes
// back with its counts, column, row and cell properties, grid-level
// properties and values.
TEST_F(GridStatePersistence, WholeStateComesBackThroughBinaryAndTextStreams) {
    Source->GetCol(Variant(2))->SetColor(clRed);
    Source->GetCol(Variant(3))->SetWidth(77);
    Source->SetRowColor(3, clBlue);
    Source->SetCellColor(2, 4, clGreen);
    Source->SetCellValue(1, 2, Variant("apple"));
    Source->SetCellValue(4, 5, Variant(42));
    Source->SetDefaultButtonWidth(17);

    // Each pass saves afresh; the text pass converts to text and back before loading.
    for (bool AsText : {false, true}) {
        TMemoryStream Saved;
        Source->SaveToStream(&Saved, true);
        Saved.SetPosition(0);
        // The stream begins with its signature and names the stream component's class.
        EXPECT_EQ(Bytes(Saved).substr(0, 4), "TPF0");
        EXPECT_NE(Bytes(Saved).find("TgxGridStreamComponent"), std::string::npos);
        TMemoryStream Loaded;
        if (AsText) {
            TMemoryStream Text;
            ObjectBinaryToText(&Saved, &Text);
            Text.SetPosition(0);
            ObjectTextToBinary(&Text, &Loaded);
            Loaded.SetPosition(0);
        }
        TgxGrid* Target = MakeGrid(AsText ? "Text" : "Binary", 2, 2);
        Target->LoadFromStream(AsText ? &Loaded : &Saved, cmaNone);
        SCOPED_TRACE(AsText ? "text" : "binary");
        EXPECT_EQ(Target->GetGridColCount(), 4);
        EXPECT_EQ(Target->GetGridRowCount(), 5);
        EXPECT_EQ(Target->GetCol(Variant(2))->Color(), clRed);
        EXPECT_EQ(Target->GetCol(Variant(3))->Width(), 77);
        EXPECT_EQ(Target->GetCol(Variant(3))->FieldName(), "price");
        EXPECT_EQ(Target->GetRowColor(3), clBlue);
        EXPECT_EQ(Target->GetCellColor(2, 4), clGreen);
        EXPECT_EQ(Target->GetCellValue(1, 2).AsString(), "apple");
        EXPECT_EQ(Target->GetCellValue(4, 5).AsString(), "42");
        EXPECT_EQ(Target->DefaultButtonWidth(), 17);
        EXPECT_EQ(Target->ColMatch(), cmaNone);
        EXPECT_FALSE(Target->Reading());
    }
}

TEST_F(GridStatePersistence, ValuesStayOutUnlessAskedFor) {
    Source->SetCellValue(2, 2, Variant("secret-value"));
    for (bool SaveData : {false, true}) {
        TMemoryStream Saved;
        Source->SaveToStream(&Saved, SaveData);
        EXPECT_EQ(Bytes(Saved).find("secret-value") != std::string::npos, SaveData);
    }
}

// A load raises none of the grid's change events on the way.
TEST_F(GridStatePersistence, LoadingRaisesNoChangeEvents) {
    Source->GetCol(Variant(2))->SetWidth(90);
    TMemoryStream Saved;
    Source->SaveToStream(&Saved, true);
    Saved.SetPosition(0);
    TgxGrid* Target = MakeGrid("Target", 2, 2);
    int Events = 0;
    Target->OnColCountChanged = [&](TObject*, int, int) { ++Events; };
    Target->OnRowCountChanged = [&](TObject*, int, int) { ++Events; };
    Target->OnColResized = [&](TObject*, int) { ++Events; };
    Target->LoadFromStream(&Saved, cmaNone);
    EXPECT_EQ(Events, 0);
    EXPECT_EQ(Target->GetCol(Variant(2))->Width(), 90);
    // After the load, events can be raised again.
    EXPECT_TRUE(Target->CanActivateEvent());
}

// A partial save stores its property set as 5 bytes, widens the alignment
// trio, and leaves the grid itself alone.
TEST_F(GridStatePersistence, PartialSaveStoresThePropertySetAndLeavesTheGridAlone) {
    Source->GetCol(Variant(2))->SetColor(clRed);
    Source->GetCol(Variant(3))->SetWidth(77);
    struct TCase {
        TgxProperties Chosen;
        std::string Stored;
    } Cases[] = {
        {{prColor}, std::string("\x01\x00\x00\x00\x00", 5)},
        {{prAlign}, std::string("\xC0\x00\x00\x10\x00", 5)},
        {AllProperties(), std::string("\xFF\xFF\xFF\xFF\x01", 5)},
    };
    // Each set is checked against its stored bytes, and the source's width and colour are checked
    // after every save.
    for (const auto& C : Cases) {
        TMemoryStream Saved;
        Source->SavePropToStream(&Saved, AllPropKinds, C.Chosen, false);
        EXPECT_EQ(StoredProperties(Saved), C.Stored);
        EXPECT_EQ(Source->GetCol(Variant(3))->Width(), 77);
        EXPECT_EQ(Source->GetCol(Variant(2))->Color(), clRed);
    }
}

// Only the chosen properties travel, and only those are reset on loading.
TEST_F(GridStatePersistence, PartialLoadResetsOnlyTheChosenProperties) {
    Source->GetCol(Variant(2))->SetColor(clRed);
    Source->GetCol(Variant(3))->SetReadOnly(true);
    TMemoryStream Saved;
    Source->SavePropToStream(&Saved, TgxPropKinds{pkCols}, TgxProperties{prColor}, false);
    EXPECT_EQ(AsText(Saved).find("ReadOnly"), std::string::npos) << AsText(Saved);
    EXPECT_TRUE(Source->GetCol(Variant(3))->ReadOnly());

    TgxGrid* Target = MakeGrid("Target", 4, 3);
    // Is3D is not chosen, so it survives; ReadOnly was not saved and stays false; column 4's
    // yellow is reset to clNone.
    Target->GetCol(Variant(3))->SetIs3D(true);
    Target->GetCol(Variant(4))->SetColor(clYellow);
    Target->LoadFromStream(&Saved, cmaNone);
    EXPECT_EQ(Target->GetCol(Variant(2))->Color(), clRed);
    EXPECT_EQ(Target->GetCol(Variant(4))->Color(), clNone);
    EXPECT_TRUE(Target->GetCol(Variant(3))->Is3D());
    EXPECT_FALSE(Target->GetCol(Variant(3))->ReadOnly());
}

TEST_F(GridStatePersistence, RowCountTravelsInsideTheGridWhenBothAreSaved) {
    struct TCase {
        TgxPropKinds Kinds;
        bool RowsWritten;
    } Cases[] = {
        {TgxPropKinds{pkGrid, pkRows}, false},
        {TgxPropKinds{pkRows}, true},
    };
    for (const auto& C : Cases) {
        TMemoryStream Saved;
        Source->SavePropToStream(&Saved, C.Kinds, AllProperties(), false);
        const std::string Text = AsText(Saved);
        // Whether or not Rows is a separate line, a 2-row target loads 5 rows.
        EXPECT_EQ(Text.find("  Rows = ") != std::string::npos, C.RowsWritten) << Text;
        Saved.SetPosition(0);
        TgxGrid* Target = MakeGrid(C.RowsWritten ? "RowsOnly" : "GridRows", 4, 2);
        Target->LoadFromStream(&Saved, cmaNone);
        EXPECT_EQ(Target->GetGridRowCount(), 5);
    }
}

// Matching by field name keeps the grid's columns and the properties of
// columns the stream does not speak of.
TEST_F(GridStatePersistence, FieldNameMatchKeepsTheColumnCountAndOtherColumns) {
    Source->GetCol(Variant(3))->SetColor(clRed);
    Source->SetCellValue(3, 1, Variant("x"));
    TMemoryStream Saved;
    Source->SaveToStream(&Saved, true);
    Saved.SetPosition(0);

    TgxGrid* Target = MakeGrid("Target", 2, 2);
    Target->GetCol(Variant(1))->SetFieldName("price");
    Target->GetCol(Variant(2))->SetFieldName("other");
    Target->GetCol(Variant(2))->SetColor(clYellow);
    // Saved column 3, named price, lands in target column 1 together with its value "x"; column 2,
    // named other, keeps yellow.
    Target->LoadFromStream(&Saved, cmaFieldName);
    EXPECT_EQ(Target->GetGridColCount(), 2);
    EXPECT_EQ(Target->GetCol(Variant(1))->Color(), clRed);
    EXPECT_EQ(Target->GetCol(Variant(2))->Color(), clYellow);
    EXPECT_EQ(Target->GetCellValue(1, 1).AsString(), "x");
    EXPECT_EQ(Target->ColMatch(), cmaNone);
}

TEST_F(GridStatePersistence, FilesAndRegistryHoldTheState) {
    Source->GetCol(Variant(2))->SetColor(clRed);
    Source->SetCellValue(1, 1, Variant("kept"));
    const AnsiString File = Dir + "/grid.state";
    Source->SaveToFile(File, true);
    TgxGrid* FromFile = MakeGrid("FromFile", 1, 1);
    FromFile->LoadFromFile(File, cmaNone);
    EXPECT_EQ(FromFile->GetCol(Variant(2))->Color(), clRed);
    EXPECT_EQ(FromFile->GetCellValue(1, 1).AsString(), "kept");
    // A missing file raises EFOpenError, and a save into a missing folder raises EFCreateError.
    EXPECT_THROW(FromFile->LoadFromFile(Dir + "/missing.state", cmaNone), EFOpenError);
    EXPECT_THROW(Source->SaveToFile(Dir + "/no/such/folder/x", true), EFCreateError);

    // A key with no root prefix.
    const AnsiString Key = "Software\\GridTest";
    Source->SaveToRegistry(Key, "Binary", "", true);
    Source->SaveToRegistry(Key, "Named", Dir + "/named.state", true);
    for (const char* Value : {"Binary", "Named"}) {
        TgxGrid* Target = MakeGrid(Value, 1, 1);
        EXPECT_TRUE(Target->LoadFromRegistry(Key, Value, cmaNone)) << Value;
        EXPECT_EQ(Target->GetCol(Variant(2))->Color(), clRed) << Value;
        EXPECT_EQ(Target->GetCellValue(1, 1).AsString(), "kept") << Value;
    }
    {
        TRegistry Reg;
        ASSERT_TRUE(Reg.OpenKey(Key, true));
        Reg.WriteInteger("Number", 5);
        Reg.WriteString("Empty", "");
    }
    TgxGrid* Untouched = MakeGrid("Untouched", 3, 3);
    for (const char* Value : {"Number", "Empty", "Absent"})
        EXPECT_FALSE(Untouched->LoadFromRegistry(Key, Value, cmaNone)) << Value;
    EXPECT_FALSE(Untouched->LoadFromRegistry("Software\\NoSuchGridKey", "Binary", cmaNone));
    EXPECT_EQ(Untouched->GetGridColCount(), 3);
    EXPECT_EQ(Untouched->GetGridRowCount(), 3);
}

TEST_F(GridStatePersistence, DamagedStreamRaisesAndLeavesTheGridAsItWas) {
    Source->SetCellValue(1, 1, Variant("before"));
    TMemoryStream Good;
    TgxGrid* Other = MakeGrid("Other", 6, 6);
    Other->SaveToStream(&Good, true);
    const std::string B = Bytes(Good);
    // Cut inside the 4-byte signature, in the middle, and one byte short of the end.
    for (std::size_t Cut : {std::size_t(3), B.size() / 2, B.size() - 1}) {
        TMemoryStream Broken;
        Broken.WriteBuffer(B.data(), static_cast<int>(Cut));
        Broken.SetPosition(0);
        EXPECT_ANY_THROW(Source->LoadFromStream(&Broken, cmaNone)) << Cut;
        EXPECT_EQ(Source->GetGridColCount(), 4) << Cut;
        EXPECT_EQ(Source->GetGridRowCount(), 5) << Cut;
        EXPECT_EQ(Source->GetCellValue(1, 1).AsString(), "before") << Cut;
        EXPECT_FALSE(Source->Reading());
        EXPECT_EQ(Source->ColMatch(), cmaNone);
    }
}

TEST_F(GridStatePersistence, SaveAllCounterNestsAndDoesNotGoBelowZero) {
    // Holding off increments a count and releasing decrements it; saving all is on only at zero.
    // Trace: off, off gives 2; on gives 1, still off; on gives 0, on; on stays at 0; off gives 1;
    // the last call restores 0.
    EXPECT_TRUE(Source->GetSaveAllProps());
    Source->SetSaveAllProps(false);
    Source->SetSaveAllProps(false);
    Source->SetSaveAllProps(true);
    EXPECT_FALSE(Source->GetSaveAllProps());
    Source->SetSaveAllProps(true);
    EXPECT_TRUE(Source->GetSaveAllProps());
    Source->SetSaveAllProps(true);
    Source->SetSaveAllProps(false);
    EXPECT_FALSE(Source->GetSaveAllProps());
    Source->SetSaveAllProps(true);
}

// On a form: only non-default columns are written; "ColWidths" and
// "RowHeights" are never written but an older form's are read.
TEST_F(GridStatePersistence, FormWritesNoDefaultColumnsAndReadsOldWidthLists) {
    // With the field names cleared, no column has anything of its own.
    Source->GetCol(Variant(3))->SetFieldName("");
    Source->GetCol(Variant(4))->SetFieldName("");
    std::string Text = FormText(*Form);
    EXPECT_EQ(Text.find("ColProperties"), std::string::npos) << Text;
    EXPECT_EQ(Text.find("ColWidths"), std::string::npos);
    EXPECT_EQ(Text.find("RowHeights"), std::string::npos);
    Source->GetCol(Variant(2))->SetColor(clRed);
    Text = FormText(*Form);
    EXPECT_NE(Text.find("ColProperties"), std::string::npos);
    EXPECT_EQ(Text.find("ColWidths"), std::string::npos);
    // With save-all held off the columns and values stay out.
    Source->SetSaveAllProps(false);
    const std::string Held = FormText(*Form);
    Source->SetSaveAllProps(true);
    EXPECT_EQ(Held.find("ColProperties"), std::string::npos);
    EXPECT_EQ(Held.find(" Data = {"), std::string::npos);
    EXPECT_NE(Text.find(" Data = {"), std::string::npos);

    // An older form: widths for the row bar and all columns and more.
    const std::size_t At = Text.find("object Grid1");
    ASSERT_NE(At, std::string::npos);
    const std::size_t LineEnd = Text.find('\n', At);
    // Inserted right after the object line: a row bar of 12, then 31 to 61 for columns 1 to 4 with
    // the rest dropped; heights 19 for the heading and 23 for row 1.
    Text.insert(LineEnd + 1, "    ColWidths = (\n      12\n      31\n      41\n      51\n      61\n"
                             "      71\n      81)\n    RowHeights = (\n      19\n      23)\n");
    TForm Older(nullptr);
    ReadFormText(Text, Older);
    auto* Read = dynamic_cast<TgxGrid*>(Older.FindComponent("Grid1"));
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Read->ColWidths(1), 31);
    EXPECT_EQ(Read->ColWidths(4), 61);
    EXPECT_EQ(Read->RowHeights(1), 23);
    EXPECT_EQ(Read->GetGridColCount(), 4);
    EXPECT_EQ(Read->GetCol(Variant(2))->Color(), clRed);
}

// A form read back keeps rows, cells, values and the image-list ids, one
// with a blank and a comma among them.
TEST_F(GridStatePersistence, FormTextCarriesRowsCellsValuesAndImageListIds) {
    Source->SetRowColor(2, clBlue);
    Source->SetCellColor(3, 4, clGreen);
    Source->SetCellValue(4, 1, Variant("v"));
    Source->ImageListIds()->Add("plain");
    // A blank and a comma inside one id, which must come back as one entry.
    Source->ImageListIds()->Add("with blank, comma");
    const std::string Text = FormText(*Form);
    TForm Copy(nullptr);
    ReadFormText(Text, Copy);
    auto* Read = dynamic_cast<TgxGrid*>(Copy.FindComponent("Grid1"));
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Read->GetRowColor(2), clBlue);
    EXPECT_EQ(Read->GetCellColor(3, 4), clGreen);
    EXPECT_EQ(Read->GetCellValue(4, 1).AsString(), "v");
    ASSERT_EQ(Read->ImageListIds()->Count(), 2);
    EXPECT_EQ(Read->ImageListIds()->Strings(1), "with blank, comma");
}

// An older saved state stored its properties as a set: all are taken.
TEST_F(GridStatePersistence, OlderPropertySetSelectsEveryProperty) {
    Source->GetCol(Variant(2))->SetColor(clRed);
    TMemoryStream Saved;
    Source->SavePropToStream(&Saved, TgxPropKinds{pkCols}, TgxProperties{prColor}, false);
    std::string Text = AsText(Saved);
    const std::size_t At = Text.find("Properties = #1#0#0#0#0");
    ASSERT_NE(At, std::string::npos) << Text;
    // Replaces the 23 characters ("Properties = " plus ten more) with an older set; such a set
    // selects every property, so Is3D, which is not in the stream, is reset.
    Text.replace(At, 23, "Properties = [prColor]");
    TMemoryStream TextStream, Older;
    TextStream.WriteBuffer(Text.data(), static_cast<int>(Text.size()));
    TextStream.SetPosition(0);
    ObjectTextToBinary(&TextStream, &Older);
    Older.SetPosition(0);

    TgxGrid* Target = MakeGrid("Target", 4, 3);
    Target->GetCol(Variant(3))->SetIs3D(true);
    Target->LoadFromStream(&Older, cmaNone);
    EXPECT_EQ(Target->GetCol(Variant(2))->Color(), clRed);
    EXPECT_FALSE(Target->GetCol(Variant(3))->Is3D());
}

TEST_F(GridStatePersistence, AStreamOfAnotherClassIsRefused) {
    TMemoryStream Other;
    // A form's stream instead of a grid state.
    WriteComponentRes(&Other, Form);
    Other.SetPosition(0);
    EXPECT_ANY_THROW(Source->LoadFromStream(&Other, cmaNone));
    EXPECT_EQ(Source->GetGridColCount(), 4);
    EXPECT_FALSE(Source->Reading());
}

} // namespace
