// The custom grid's relays as an application meets them: the gated ones
// (current cell and row changes, the top-left cell, rows inserted and
// deleted, the report's print questions) keep quiet while the grid is
// being loaded and speak afterwards; the others speak throughout, and a
// relay without a handler leaves its answer as the table says.
#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "grid/model/GxGrid.h"
#include "grid/tests/ShownGridFixture.h"
#include "grid/tests/FormTextFixture.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Publish.h"
#include "platform/gui/PublishedProps.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "LoadingGrid.h"
#include "ShownGridFixture.h"
#include "platform/gui/Forms.h"
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <map>

using namespace grid;

namespace {

// Logs the relays' events of Grid into Log.
void LogEvents(TgxCustomGrid& Grid, std::vector<std::string>& Log) {
    Grid.OnCellChanged = [&Log](TObject*, int OC, int NC, int OR, int NR) {
        Log.push_back("cell " + std::to_string(OC) + "," + std::to_string(OR) + ">" +
                      std::to_string(NC) + "," + std::to_string(NR));
    };
    Grid.OnRowChanged = [&Log](TObject*, int O, int N) {
        Log.push_back("row " + std::to_string(O) + ">" + std::to_string(N));
    };
    Grid.OnTopLeftChanged = [&Log](TObject*, int OC, int OR, int NC, int NR, bool ByUser) {
        Log.push_back("topleft " + std::to_string(OC) + "," + std::to_string(OR) + ">" +
                      std::to_string(NC) + "," + std::to_string(NR) + (ByUser ? " user" : ""));
    };
    Grid.OnPrintGrid = [&Log](TObject*, bool&) { Log.push_back("print grid"); };
    Grid.OnPrintRow = [&Log](TObject*, int R, bool&) {
        Log.push_back("print row " + std::to_string(R));
    };
    Grid.OnPrintCell = [&Log](TObject*, int C, int R, bool&) {
        Log.push_back("print cell " + std::to_string(C) + "," + std::to_string(R));
    };
    Grid.OnStartCellEdit = [&Log](TObject*, int C, int R, bool&) {
        Log.push_back("start cell " + std::to_string(C) + "," + std::to_string(R));
    };
    Grid.OnDeleteRow = [&Log](TObject*, int R, bool) {
        Log.push_back("delete row " + std::to_string(R));
    };
}

// Moves, scrolls, deletes a row and asks as the report component does.
void Exercise(TgxCustomGrid& Grid, int Col, int Row, int Top, int Deleted) {
    Grid.HandleNeeded(); // a window, so that the top-left cell can move
    Grid.SetCurrentCell(Col, Row);
    Grid.SetTopRow(Top);
    Grid.DeleteRows(Deleted, Deleted);
    bool Cancel = false;
    Grid.DoPrintGrid(Cancel);
    Grid.DoPrintRow(2, Cancel);
    Grid.DoPrintCell(3, 2, Cancel);
    Grid.DoStartCellEdit(Col, Row, Cancel); // not gated
}

std::vector<std::string>* ReadLog = nullptr;

// A grid read from a form that is put through its paces in the last step
// of its loading, while it still counts as being loaded.
class LoadedGrid : public TgxGrid {
public:
    explicit LoadedGrid(TComponent* AOwner) : TgxGrid(AOwner) { LogEvents(*this, *ReadLog); }
    AnsiString ClassName() const override { return "LoadedGrid"; }

protected:
    void Loaded() override {
        ReadLog->push_back("loading");
        Exercise(*this, 2, 5, 2, 10);
        ReadLog->push_back("top " + std::to_string(TopRow()));
        ReadLog->push_back("loaded");
        TgxGrid::Loaded();
    }
};

const TPublished<LoadedGrid, TgxGrid> LoadedGridClass("LoadedGrid", [](auto&) {}, true);

class GridRelays : public ShownGridFixture {
protected:
    void SetUp() override {
        ShowGrid(6, 40);
        Grid->SetStoreData(true);
        Grid->SetCurrentCell(1, 1);
        LogEvents(*Grid, Log);
    }
    std::vector<std::string> Log;
};

TEST_F(GridRelays, GatedRelaysKeepQuietWhileTheGridLoads) {
    // A saved state whose current cell is elsewhere.
    TgxGrid Other(nullptr);
    Other.SetParent(Form);
    Other.SetBounds(0, 0, 400, 300);
    Other.SetGridColCount(6);
    Other.SetGridRowCount(40);
    Other.SetCurrentCell(3, 30);
    TMemoryStream Saved;
    Other.SaveToStream(&Saved, true);
    Saved.SetPosition(0);
    Grid->LoadFromStream(&Saved, cmaNone);
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_EQ(Grid->Row(), 30);
    EXPECT_EQ(Log, std::vector<std::string>{});

    // A grid read from a form: quiet while it loads, heard afterwards.
    std::vector<std::string> Read;
    ReadLog = &Read;
    TForm Source(nullptr);
    Source.SetName("RelayForm");
    Source.SetBounds(0, 0, 500, 400);
    auto* Held = new LoadedGrid(&Source);
    Held->SetName("Grid1");
    Held->SetParent(&Source);
    Held->SetBounds(0, 0, 400, 300);
    Held->SetGridColCount(6);
    Held->SetGridRowCount(40);
    Read.clear();
    TForm Copy(nullptr);
    CopyThroughFormFile(Source, Copy);
    auto* Got = dynamic_cast<LoadedGrid*>(Copy.FindComponent("Grid1"));
    ASSERT_NE(Got, nullptr);
    // Its end reports the top-left move the load put off.
    EXPECT_EQ(Read, (std::vector<std::string>{"loading", "start cell 2,5", "top 2", "loaded",
                                              "topleft 1,1>1,2"}));
    Read.clear();
    Exercise(*Got, 4, 6, 4, 12);
    EXPECT_EQ(Got->TopRow(), 4);
    EXPECT_EQ(Read, (std::vector<std::string>{"row 5>6", "cell 2,5>4,6", "topleft 1,2>1,4",
                                              "delete row 12", "print grid", "print row 2",
                                              "print cell 3,2", "start cell 4,6"}));
    ReadLog = nullptr;
}

TEST_F(GridRelays, ARelayWithoutAHandlerAnswersAsItsTableSays) {
    Grid->OnPrintRow = nullptr;
    Grid->OnStartCellEdit = nullptr;
    Grid->OnInvalidMaskValue = nullptr;
    // The report's answer stands; "go on" and "refuse" for the others.
    bool Cancel = true;
    Grid->DoPrintRow(1, Cancel);
    EXPECT_TRUE(Cancel);
    Grid->DoStartCellEdit(1, 1, Cancel);
    EXPECT_FALSE(Cancel);
    bool Accept = true;
    Grid->DoInvalidMaskValue(1, 1, Accept);
    EXPECT_FALSE(Accept);
    // A top-left move raises its event once, with where it was and is.
    Log.clear();
    Grid->SetTopRow(5);
    Grid->SetTopRow(5);
    EXPECT_EQ(Log, std::vector<std::string>{"topleft 1,1>1,5"});
}

TEST_F(GridRelays, ATopLeftMoveSaysWhetherTheUserMadeIt) {
    const auto TopLeftEntries = [this] {
        std::vector<std::string> Found;
        for (const std::string& Entry : Log)
            if (Entry.rfind("topleft", 0) == 0) Found.push_back(Entry);
        return Found;
    };
    Log.clear();
    TypeKey(Grid->Widget(), Qt::Key_PageDown);
    std::vector<std::string> Moves = TopLeftEntries();
    ASSERT_EQ(Moves.size(), 1u);
    EXPECT_EQ(Moves[0], "topleft 1,1>1," + std::to_string(Grid->TopRow()) + " user");
    Log.clear();
    Grid->SetTopRow(2);
    Moves = TopLeftEntries();
    ASSERT_EQ(Moves.size(), 1u);
    EXPECT_EQ(Moves[0].find(" user"), std::string::npos) << Moves[0];
}

// The application is asked for each row before it joins the selection,
// with the row the selection started from; its answer starts as "go on".
TEST_F(GridRelays, TheApplicationMayKeepRowsOutOfTheSelection) {
    Grid->SetRowSelectMode(rsMulti);
    std::vector<std::pair<int, int>> Asked;
    Grid->OnCanSelectRow = [&Asked](TObject*, int Anchor, int Row, bool& Cancel) {
        EXPECT_FALSE(Cancel);
        Asked.emplace_back(Anchor, Row);
        Cancel = Row == 3;
    };
    Grid->SelectRows(2, 5, true);
    EXPECT_TRUE(Grid->RowSelection().GetSelected(2));
    EXPECT_FALSE(Grid->RowSelection().GetSelected(3));
    EXPECT_TRUE(Grid->RowSelection().GetSelected(4));
    EXPECT_TRUE(Grid->RowSelection().GetSelected(5));
    // Once row 2 is in, it is the anchor of the rows asked after it.
    const auto Row3 = std::find_if(Asked.begin(), Asked.end(),
                                   [](const std::pair<int, int>& A) { return A.second == 3; });
    ASSERT_NE(Row3, Asked.end());
    EXPECT_EQ(Row3->first, 2);
    // A silent handler leaves the answer "go on", whatever it was before.
    Grid->OnCanSelectRow = [](TObject*, int, int, bool&) {};
    bool Cancel = true;
    Grid->DoCanSelectRow(2, Variant(3), Cancel);
    EXPECT_FALSE(Cancel);
}

TEST_F(GridRelays, AListsCellsReachTheGridItServes) {
    TgxCol* Col = Grid->GridCols()->Item(2);
    Col->SetButtonType(btCombo);
    Col->SetParentCombo(false);
    TgxComboGrid* List = Col->GetCombo()->GetGrid();
    List->SetStoreData(true);
    List->SetGridColCount(2);
    List->SetGridRowCount(3);
    List->SetCellValue(2, 3, Variant("bolt"));
    std::vector<std::string> Seen;
    Grid->OnComboCellLoaded = [&](TObject* Sender, TgxComboGrid* Combo, int C, int R,
                                  Variant& Value) {
        EXPECT_EQ(Sender, Grid);
        EXPECT_EQ(Combo, List);
        Seen.push_back(std::to_string(C) + "," + std::to_string(R) + " " + VarToStr(Value));
        Value = Variant(VarToStr(Value) + "!");
    };
    // The list's own handler sees the value first, the grid's after it.
    List->OnCellLoaded = [](TObject*, int, int, Variant& Value) {
        Value = Variant(VarToStr(Value) + "?");
    };
    EXPECT_EQ(VarToStr(List->GetCellValue(2, 3)), "bolt?!");
    EXPECT_EQ(Seen, std::vector<std::string>{"2,3 bolt?"});
}

// A row-loaded handler that fails (its data source is away) leaves the row
// unloaded: the next read of the row asks the handler again.
TEST_F(GridRelays, ARowWhoseLoadingFailedIsLoadedOnTheNextRead) {
    // The rows come from the application, one row at a time.
    Grid->SetStoreData(false);
    Grid->SetGridRowCount(2);
    Grid->OnCellLoaded = [](TObject*, int C, int R, Variant& Value) {
        if (C == 1 && R == 1) Value = Variant("a");
    };
    bool SourceAway = false;
    std::vector<int> Loaded;
    Grid->OnRowLoaded = [&](TObject*, int Row) {
        if (SourceAway) throw Exception("the source is away");
        Loaded.push_back(Row);
    };
    Grid->GetCSVRowData(2);
    SourceAway = true;
    EXPECT_THROW(Grid->GetCSVRowData(1), Exception);
    SourceAway = false;
    EXPECT_EQ(Grid->GetCSVRowData(1), "\"a\",\"\",\"\",\"\",\"\",\"\",");
    EXPECT_EQ(Loaded, (std::vector<int>{2, 1}));
}

} // namespace

// The custom grid's relays as an application meets them: what a relay
// hands back with no handler, which relays keep quiet while the grid loads,
// the row-loaded event once per row per paint, values a cell-loaded
// handler gives, and the paint-cell hook.
namespace {

class Relays : public ShownGridFixture {};

// With no handler the relays leave their out-value as the grid's
// convention wants it: Cancel false ("go on"), Accept false ("refuse"),
// and the print questions as the report set them.
TEST_F(Relays, RelaysWithoutHandlerHandBackTheirDefaults) {
    ShowGrid(3, 3);
    struct Case {
        const char* Relay;
        std::function<void(bool&)> Call;
        bool Start;
        bool Expected;
    };
    const std::vector<Case> Cases = {
        {"StartCellEdit", [&](bool& B) { Grid->DoStartCellEdit(1, 1, B); }, true, false},
        {"StartRowEdit", [&](bool& B) { Grid->DoStartRowEdit(1, B); }, true, false},
        {"EndCellEdit", [&](bool& B) { Grid->DoEndCellEdit(1, 1, B); }, true, false},
        {"EndRowEdit", [&](bool& B) { Grid->DoEndRowEdit(1, B); }, true, false},
        {"ShowEditor", [&](bool& B) { Grid->DoShowEditor(1, 1, B); }, true, false},
        {"InvalidMaskValue", [&](bool& B) { Grid->DoInvalidMaskValue(1, 1, B); }, true, false},
        {"InvalidMaskEdit", [&](bool& B) { Grid->DoInvalidMaskEdit("x", 1, 1, B); }, true, false},
        {"UndoCellEdit", [&](bool& B) { Grid->DoUndoCellEdit(1, 1, true, B); }, true, false},
        {"UndoRowEdit", [&](bool& B) { Grid->DoUndoRowEdit(1, true, B); }, true, false},
        {"CanSelectRow", [&](bool& B) { Grid->DoCanSelectRow(1, Variant(2), B); }, true, false},
        {"PrintRow kept true", [&](bool& B) { Grid->DoPrintRow(1, B); }, true, true},
        {"PrintRow kept false", [&](bool& B) { Grid->DoPrintRow(1, B); }, false, false},
        {"PrintCell kept true", [&](bool& B) { Grid->DoPrintCell(1, 1, B); }, true, true},
    };
    for (const Case& C : Cases) {
        bool Value = C.Start;
        C.Call(Value);
        EXPECT_EQ(Value, C.Expected) << C.Relay;
    }
}

// The end-of-row-edit question is always about the current data row.
TEST_F(Relays, EndRowEditAsksAboutTheCurrentDataRow) {
    ShowGrid(3, 5);
    Grid->SetCurrentDataRow(3);
    int Asked = -1;
    Grid->OnEndRowEdit = [&](TObject*, int DataRow, bool&) { Asked = DataRow; };
    bool Cancel = false;
    Grid->DoEndRowEdit(5, Cancel);
    EXPECT_EQ(Asked, 3);
}

// While the grid loads, the gated relays are silent; the others are not.
TEST_F(Relays, GatedRelaysKeepQuietWhileTheGridLoads) {
    ShowGrid(3, 5);
    TLoadingGrid* Loading = TLoadingGrid::Replace(Grid, Form, 3, 5);
    std::map<std::string, int> Raised;
    Grid->OnCellChanged = [&](TObject*, int, int, int, int) { ++Raised["CellChanged"]; };
    Grid->OnRowChanged = [&](TObject*, int, int) { ++Raised["RowChanged"]; };
    Grid->OnPrintRow = [&](TObject*, int, bool&) { ++Raised["PrintRow"]; };
    Grid->OnPrintCell = [&](TObject*, int, int, bool&) { ++Raised["PrintCell"]; };
    Grid->OnTopLeftChanged = [&](TObject*, int, int, int, int, bool) { ++Raised["TopLeft"]; };
    Grid->OnDeleteRow = [&](TObject*, int, bool) { ++Raised["DeleteRow"]; };
    Grid->OnInsertRow = [&](TObject*, int, bool) { ++Raised["InsertRow"]; };
    Grid->OnStartCellEdit = [&](TObject*, int, int, bool&) { ++Raised["StartCellEdit"]; };
    auto CallAll = [&] {
        bool Cancel = false;
        Grid->DoCellChanged(1, 2, 1, 2);
        Grid->DoRowChanged(1, 2);
        Grid->DoPrintRow(1, Cancel);
        Grid->DoPrintCell(1, 1, Cancel);
        Grid->DoTopLeftChanged(1, 1, 1, 2, true);
        Grid->DoDeleteRow(1, true);
        Grid->DoInsertRow(1, true);
        Grid->DoStartCellEdit(1, 1, Cancel);
    };
    Loading->BeginLoad();
    CallAll();
    EXPECT_EQ(Raised, (std::map<std::string, int>{{"StartCellEdit", 1}}));
    Grid->Loaded();
    Raised.clear();
    CallAll();
    for (const char* Name : {"CellChanged", "RowChanged", "PrintRow", "PrintCell", "TopLeft",
                             "DeleteRow", "InsertRow", "StartCellEdit"})
        EXPECT_EQ(Raised[Name], 1) << Name;
}

// A paint raises the row-loaded event once for each row it paints, and
// the next paint raises it again.
TEST_F(Relays, RowLoadedOncePerRowPerPaint) {
    ShowGrid(4, 3);
    std::map<int, int> Loaded;
    Grid->OnRowLoaded = [&](TObject*, int DataRow) { ++Loaded[DataRow]; };
    Grid->Invalidate();
    Grid->Repaint();
    ASSERT_FALSE(Loaded.empty());
    for (int Row = 1; Row <= 3; ++Row) EXPECT_EQ(Loaded[Row], 1) << Row;
    Loaded.clear();
    Grid->Invalidate();
    Grid->Repaint();
    for (int Row = 1; Row <= 3; ++Row) EXPECT_EQ(Loaded[Row], 1) << Row;
}

// An integer a cell-loaded handler puts into a text cell comes back as
// its text.
TEST_F(Relays, IntegerFromCellLoadedBecomesTextInATextColumn) {
    ShowGrid(2, 2);
    Grid->OnCellLoaded = [](TObject*, int DataCol, int DataRow, Variant& Value) {
        if (DataCol == 1 && DataRow == 2) Value = Variant(42);
    };
    const Variant Value = Grid->GetCellValue(1, 2);
    EXPECT_EQ(Value.Type(), varString);
    EXPECT_EQ(Value.AsString(), AnsiString("42"));
}

// The paint-cell hook: the handler finds the canvas brush in the grid's
// colour (the heading colour on the heading row); data columns only.
TEST_F(Relays, PaintCellHookPreparesTheCanvasPerRow) {
    ShowGrid(2, 2);
    Grid->SetColor(clYellow);
    Grid->SetHeadingColor(clAqua);
    std::vector<std::tuple<int, int, TColor>> Seen;
    Grid->OnPaintCell = [&](TObject*, int DataCol, int DataRow, TRect, TgxPaintCellState,
                            bool& Cancel) {
        Seen.emplace_back(DataCol, DataRow, Grid->Canvas()->Brush()->Color());
        Cancel = false;
    };
    Grid->Invalidate();
    Grid->Repaint();
    ASSERT_FALSE(Seen.empty());
    bool SawHeading = false;
    for (const auto& [Col, Row, Color] : Seen) {
        EXPECT_GT(Col, 0);
        if (Row == 0) SawHeading = true;
        EXPECT_EQ(Color, Row == 0 ? clAqua : clYellow) << Col << "," << Row;
    }
    EXPECT_TRUE(SawHeading);
}

// A handler that paints the cell itself keeps the grid's text off it.
TEST_F(Relays, PaintCellHandlerThatPaintsKeepsTheGridOff) {
    ShowGrid(2, 2);
    Grid->SetStoreData(true);
    Grid->SetCellValue(2, 2, Variant(AnsiString("WWWWWW")));
    Grid->OnPaintCell = [&](TObject*, int DataCol, int DataRow, TRect R, TgxPaintCellState,
                            bool& Cancel) {
        if (DataCol == 2 && DataRow == 2) {
            Grid->Canvas()->Brush()->SetColor(clLime);
            Grid->Canvas()->FillRect(R);
            Cancel = true;
        }
    };
    Grid->Invalidate();
    Grid->Repaint();
    const TRect R = Grid->CellRect(Grid->GetDisplayCol(2), Grid->GetDisplayRow(2));
    const QImage Shot = Grid->Widget()->grab().toImage();
    int Lime = 0, Other = 0;
    for (int Y = R.Top + 3; Y < R.Bottom - 3; ++Y)
        for (int X = R.Left + 3; X < R.Right - 3; ++X)
            (Shot.pixel(X, Y) == qRgb(0, 255, 0) ? Lime : Other)++;
    EXPECT_GT(Lime, 0);
    EXPECT_EQ(Other, 0);
}

// The top-left event comes only on a real change.
TEST_F(Relays, TopLeftEventOnlyOnARealChange) {
    ShowGrid(3, 60);
    int Raised = 0;
    Grid->OnTopLeftChanged = [&](TObject*, int, int, int, int, bool) { ++Raised; };
    Grid->TopLeftChangedEvent(1, 1, false, 1, 1);
    EXPECT_EQ(Raised, 0);
    Grid->TopLeftChangedEvent(1, 1, false, 5, 1);
    EXPECT_EQ(Raised, 1);
}

// The click relay answers whether a handler took the click.
TEST_F(Relays, ClickCellAnswersWhetherAHandlerIsThere) {
    ShowGrid(3, 3);
    EXPECT_FALSE(Grid->DoClickCell(1, Variant(1), 1, Variant(1), cpCell, cpCell));
    Grid->OnClickCell = [](TObject*, int, const Variant&, int, const Variant&, TgxClickPosition,
                           TgxClickPosition) {};
    EXPECT_TRUE(Grid->DoClickCell(1, Variant(1), 1, Variant(1), cpCell, cpCell));
}

} // namespace

namespace {

// Showing and hiding the editor names the current data cell both times.
TEST_F(Relays, HideEditorNamesTheCurrentDataCell) {
    ShowGrid(3, 5);
    Grid->SetAlwaysShowEditor(false);
    Grid->SetCurrentDataCol(2);
    Grid->SetCurrentDataRow(4);
    std::vector<std::pair<int, int>> Named;
    Grid->OnShowEditor = [&](TObject*, int DataCol, int DataRow, bool&) {
        Named.emplace_back(DataCol, DataRow);
    };
    Grid->OnHideEditor = [&](TObject*, int DataCol, int DataRow) {
        Named.emplace_back(DataCol, DataRow);
    };
    Grid->HideEditor();
    Named.clear();
    Grid->ShowEditor();
    Grid->HideEditor();
    EXPECT_EQ(Named, (std::vector<std::pair<int, int>>{{2, 4}, {2, 4}}));
}

} // namespace

#include "grid/model/Combo.h"
#include "grid/view/DropDownForm.h"

#include <QApplication>

namespace {

// The cells of a cell's drop-down list, as the list loads them, are handed
// to the owning grid's list cell-loaded event with the list itself.
TEST_F(Relays, ListCellsLoadedReachTheOwningGrid) {
    ShowGrid(3, 4);
    Grid->GetCol(Variant(1))->SetButtonType(btCombo);
    TgxComboGrid* List = Grid->GetCombo()->GetGrid();
    ASSERT_NE(List, nullptr);
    EXPECT_EQ(List->Owner(), Grid->GetComboForm());
    int Loaded = 0;
    TgxComboGrid* Seen = nullptr;
    Grid->OnComboCellLoaded = [&](TObject*, TgxComboGrid* Combo, int, int, Variant&) {
        ++Loaded;
        Seen = Combo;
    };
    Grid->SetCurrentDataRow(2);
    ASSERT_TRUE(Grid->ComboButtonDown(1, 2));
    List->SetGridColCount(1);
    List->SetGridRowCount(3);
    List->Invalidate();
    List->Repaint();
    List->GetCellValue(1, 2);
    EXPECT_GT(Loaded, 0);
    EXPECT_EQ(Seen, List);
    Grid->HideCombo();
}

// A press on a spin button steps once with the count 1.
TEST_F(Relays, SpinPressStepsOnceWithCountOne) {
    ShowGrid(3, 4);
    Grid->GetCol(Variant(2))->SetButtonType(btVertSpin);
    Grid->SetCurrentDataCol(2);
    Grid->SetCurrentDataRow(2);
    std::vector<int> Counts;
    Grid->OnSpinRepeat = [&](TObject*, int, const Variant&, int Count, TgxSpinButton) {
        Counts.push_back(Count);
    };
    const TRect R = Grid->CellRect(Grid->GetDisplayCol(2), Grid->GetDisplayRow(2));
    const int F = Grid->WindowFrameWidth();
    const QPoint Up(R.Right - 4 + F, R.Top + 3 + F);
    QWidget* W = Grid->Widget();
    QMouseEvent Press(QEvent::MouseButtonPress, QPointF(Up), QPointF(W->mapToGlobal(Up)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W, &Press);
    QMouseEvent Release(QEvent::MouseButtonRelease, QPointF(Up), QPointF(W->mapToGlobal(Up)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(W, &Release);
    EXPECT_EQ(Counts, std::vector<int>{1});
}

} // namespace

#include <QWheelEvent>

namespace {

// A draw-info handler's colour is the colour the cell is painted in.
TEST_F(Relays, DrawInfoColourPaintsTheCell) {
    ShowGrid(3, 3);
    Grid->OnGetDrawInfo = [](TObject*, int DataCol, int DataRow, TgxDrawInfo& Info) {
        if (DataCol == 2 && DataRow == 3) Info.Color = clLime;
    };
    Grid->Invalidate();
    Grid->Repaint();
    const TRect R = Grid->CellRect(Grid->GetDisplayCol(2), Grid->GetDisplayRow(3));
    const QImage Shot = Grid->Widget()->grab().toImage();
    const int F = Grid->WindowFrameWidth();
    EXPECT_EQ(Shot.pixel(R.Left + 3 + F, R.Top + 3 + F), qRgb(0, 255, 0));
    const TRect Other = Grid->CellRect(Grid->GetDisplayCol(3), Grid->GetDisplayRow(3));
    EXPECT_NE(Shot.pixel(Other.Left + 3 + F, Other.Top + 3 + F), qRgb(0, 255, 0));
}

// The top-left event tells a scroll by the user from one by the program.
TEST_F(Relays, TopLeftEventTellsTheUserFromTheProgram) {
    ShowGrid(3, 80);
    std::vector<bool> ByUser;
    Grid->OnTopLeftChanged = [&](TObject*, int, int, int, int, bool User) {
        ByUser.push_back(User);
    };
    Grid->SetTopRow(5);
    QWidget* W = Grid->Widget();
    QWheelEvent Down(QPointF(50, 50), QPointF(W->mapToGlobal(QPoint(50, 50))), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &Down);
    ASSERT_GE(ByUser.size(), 2u);
    EXPECT_FALSE(ByUser.front());
    EXPECT_TRUE(ByUser.back());
}

} // namespace
