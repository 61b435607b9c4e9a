/*
 * Keeps a text and an object per grid cell in sparse per-row lists, and offers each row or column
 * as a string-list view that reads and writes through the grid. Cell data lives in FData, with one
 * TStringSparseList per row that has been written, while FRows and FCols hold TStringGridStrings
 * views. A TStorage of deques owns the rows and views behind all of these, and the sparse lists
 * only point at them. Writes go through SetCells or SetObjects, which create the data row and both
 * views on demand and then call Update to repaint or to defer the repaint. Row and column moves
 * and deletions adjust the stored data alongside the base draw grid's own handling.
 */
#include "grid/foundation/StringGrid.h"

#include <algorithm>
#include <deque>
#include <string>

namespace grid {

// ---- TStringGridStrings ------------------------------------------------------------------

void TStringGridStrings::Cell(int Index, int& ACol, int& ARow) const {
    // A positive FIndex is row FIndex - 1, so item Index is column Index of that row; a negative
    // FIndex is column -FIndex - 1, with its items being rows. For FIndex = -4, item 2 is cell (3,
    // 2).
    if (FIndex > 0) {
        ACol = Index;
        ARow = FIndex - 1;
    } else {
        ACol = -FIndex - 1;
        ARow = Index;
    }
}

// A row view has one item per grid column and a column view one per grid row, read from the grid's
// current counts on each call, so a view follows later resizes.
int TStringGridStrings::GetCount() const {
    if (FIndex == 0) return 0;
    return FIndex > 0 ? FGrid->ColCount() : FGrid->RowCount();
}

AnsiString TStringGridStrings::Get(int Index) const {
    if (FIndex == 0) return AnsiString();
    int C = 0, R = 0;
    Cell(Index, C, R);
    return FGrid->Cells(C, R);
}

TObject* TStringGridStrings::GetObject(int Index) const {
    if (FIndex == 0) return nullptr;
    int C = 0, R = 0;
    Cell(Index, C, R);
    return FGrid->Objects(C, R);
}

void TStringGridStrings::Put(int Index, const AnsiString& S) {
    int C = 0, R = 0;
    Cell(Index, C, R);
    // Writes go through the grid's setters, so they create the data row and views and repaint like
    // any direct cell write.
    FGrid->SetCells(C, R, S);
}

void TStringGridStrings::PutObject(int Index, TObject* AObject) {
    int C = 0, R = 0;
    Cell(Index, C, R);
    FGrid->SetObjects(C, R, AObject);
}

int TStringGridStrings::Add(const AnsiString& S) {
    const int Count = GetCount();
    for (int I = 0; I < Count; ++I) {
        if (!Get(I).empty()) continue;
        // An empty S is stored as a single space so that the taken item no longer reads empty and
        // the next Add moves on to another item.
        Put(I, S.empty() ? AnsiString(" ") : S);
        return I;
    }
    // A line with no empty item, or a view whose FIndex is 0 (count 0), adds nothing.
    return -1;
}

void TStringGridStrings::Insert(int, const AnsiString&) {
    throw EInvalidGridOperation("Cannot insert or delete rows from grid");
}

void TStringGridStrings::Delete(int) {
    throw EInvalidGridOperation("Cannot insert or delete rows from grid");
}

void TStringGridStrings::Exchange(int Index1, int Index2) {
    const int Count = GetCount();
    if (Index1 < 0 || Index1 >= Count) IndexError(Index1);
    if (Index2 < 0 || Index2 >= Count) IndexError(Index2);
    TStrings::Exchange(Index1, Index2);
}

void TStringGridStrings::Clear() {
    // A view with no line has nothing to clear.
    if (FIndex == 0) return;
    // Only cells that hold something need clearing: an empty grid row is
    // not made just to be emptied.
    std::vector<int> Stored;
    if (FIndex > 0) {
        const int R = FIndex - 1;
        // Only the data row already stored for R is scanned; when there is no row, every cell
        // already reads empty.
        if (const auto* Row = static_cast<const TStringSparseList*>(FGrid->DataList().ItemAt(R)))
            for (int C = 0; C < Row->GetCount(); ++C)
                if (!Row->Get(C).empty() || Row->GetObject(C)) Stored.push_back(C);
        // From the last cell back: each one emptied is then the row's end,
        // so no text after it has to move.
        for (auto It = Stored.rbegin(); It != Stored.rend(); ++It) {
            FGrid->SetObjects(*It, R, nullptr);
            FGrid->SetCells(*It, R, AnsiString());
        }
    } else {
        const int C = -FIndex - 1;
        // Every stored data row is visited, and rows with text or an object in column C are noted;
        // rows never stored read empty and are skipped.
        FGrid->DataList().VisitItems([&](int R, void* Item) {
            const auto* Row = static_cast<const TStringSparseList*>(Item);
            if (!Row->Get(C).empty() || Row->GetObject(C)) Stored.push_back(R);
            return 0;
        });
        for (auto It = Stored.rbegin(); It != Stored.rend(); ++It) {
            FGrid->SetObjects(C, *It, nullptr);
            FGrid->SetCells(C, *It, AnsiString());
        }
    }
}

void TStringGridStrings::Assign(const TStrings* Source) {
    if (!Source) return;
    // The catch ends the update before rethrowing, so a failed copy does not leave the grid stuck
    // in its update state.
    BeginUpdate();
    try {
        // Only items both lists have are copied: a longer Source is cut off, and a shorter one
        // leaves the remaining items as they were. A 3-line source copied into a 5-column row view
        // writes items 0 to 2.
        const int Count = std::min(Source->GetCount(), GetCount());
        for (int I = 0; I < Count; ++I) {
            Put(I, Source->Get(I));
            PutObject(I, Source->GetObject(I));
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStringGridStrings::SetUpdateState(bool Updating) {
    // The view has no update state of its own; it hands the state to the grid, so all views of one
    // grid share that state.
    FGrid->SetUpdateState(Updating);
}

// ---- TStringGrid_ts ------------------------------------------------------------------------

struct TStringGrid_ts::TStorage {
    // A deque never moves what it holds, so the lists keep plain pointers.
    std::deque<TStringSparseList> DataRows;
    std::deque<TStringGridStrings> Views;
};

TStringGrid_ts::TStringGrid_ts(TComponent* AOwner)
    : TDrawGrid_ts(AOwner), FStorage(std::make_unique<TStorage>()) {
    // InitializeLists reads ColCount and RowCount, so it runs once the base grid is built.
    InitializeLists();
}

TStringGrid_ts::~TStringGrid_ts() {
    // Views and data rows go first (with the storage), then the lists.
    FStorage.reset();
    FCols.reset();
    FRows.reset();
    FData.reset();
}

void TStringGrid_ts::InitializeLists() {
    // The section size is chosen once, for the size the grid starts with.
    if (!FCols) FCols = std::make_unique<TSparseList>(ColCount() > 512 ? SPALarge : SPASmall);
    // Row views and data rows are both indexed by row, so they use the same row threshold.
    if (!FRows) FRows = std::make_unique<TSparseList>(RowCount() > 256 ? SPALarge : SPASmall);
    if (!FData) FData = std::make_unique<TSparseList>(RowCount() > 256 ? SPALarge : SPASmall);
}

TStringSparseList* TStringGrid_ts::DataRow(int ARow) const {
    // Rows at or past the data list's index limit give nullptr before ItemAt is asked; a row never
    // written gives nullptr as well.
    if (ARow < 0 || ARow >= FData->Array().IndexLimit()) return nullptr;
    return static_cast<TStringSparseList*>(FData->ItemAt(ARow));
}

TStringSparseList& TStringGrid_ts::EnsureDataRow(int ARow) {
    if (TStringSparseList* Row = DataRow(ARow)) return *Row;
    // A row's own section size follows ColCount at the moment the row is first written, not at
    // construction.
    TStringSparseList& Row = FStorage->DataRows.emplace_back(ColCount() > 512 ? SPALarge : SPASmall);
    try {
        // If the list cannot store the pointer, the new row is popped, so the storage holds no row
        // that lacks a list entry.
        FData->StoreAt(ARow, &Row);
    } catch (...) {
        FStorage->DataRows.pop_back();
        throw;
    }
    return Row;
}

TStringGridStrings* TStringGrid_ts::MakeView(TSparseList& Views, int Index, int ViewIndex) {
    // ViewIndex is the signed number the view decodes in Cell: positive for a row, negative for a
    // column.
    TStringGridStrings& View = FStorage->Views.emplace_back(this, ViewIndex);
    try {
        Views.StoreAt(Index, &View);
    } catch (...) {
        FStorage->Views.pop_back();
        throw;
    }
    return &View;
}

int TStringGrid_ts::ViewNumber(int Index) {
    // A view counts its line from 1 (0 is none); the list it is kept in
    // takes no index that high either.
    if (Index < 0 || Index >= TSparsePointerArray::MaxIndexes)
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    // Row 0 becomes 1; column 0 becomes -1 once the caller negates it.
    return Index + 1;
}

void TStringGrid_ts::EnsureColRow(int ACol, int ARow) {
    // Every written cell gets both its column view and its row view, so ColViews and RowViews hold
    // every line ever written.
    if (!FCols->ItemAt(ACol)) MakeView(*FCols, ACol, -ViewNumber(ACol));
    if (!FRows->ItemAt(ARow)) MakeView(*FRows, ARow, ViewNumber(ARow));
}

AnsiString TStringGrid_ts::Cells(int ACol, int ARow) const {
    const TStringSparseList* Row = DataRow(ARow);
    // ACol is checked against the row's count, so cells past the last stored one read empty.
    if (!Row || ACol < 0 || ACol >= Row->GetCount()) return AnsiString();
    return Row->Get(ACol);
}

void TStringGrid_ts::SetCells(int ACol, int ARow, const AnsiString& Value) {
    // The data is written first and the views and repaint follow, so Update already sees the new
    // text.
    EnsureDataRow(ARow).Put(ACol, Value);
    EnsureColRow(ACol, ARow);
    Update(ACol, ARow);
}

TObject* TStringGrid_ts::Objects(int ACol, int ARow) const {
    const TStringSparseList* Row = DataRow(ARow);
    if (!Row || ACol < 0 || ACol >= Row->GetCount()) return nullptr;
    return Row->GetObject(ACol);
}

void TStringGrid_ts::SetObjects(int ACol, int ARow, TObject* Value) {
    EnsureDataRow(ARow).PutObject(ACol, Value);
    EnsureColRow(ACol, ARow);
    Update(ACol, ARow);
}

TStrings* TStringGrid_ts::Cols(int Index) {
    auto* View = static_cast<TStringGridStrings*>(FCols->ItemAt(Index));
    // A stored view is reused, so repeated calls return the same object; ViewNumber throws for an
    // out-of-range index before anything is stored.
    return View ? View : MakeView(*FCols, Index, -ViewNumber(Index));
}

void TStringGrid_ts::SetCols(int Index, const TStrings* Value) {
    Cols(Index)->Assign(Value);
}

TStrings* TStringGrid_ts::Rows(int Index) {
    auto* View = static_cast<TStringGridStrings*>(FRows->ItemAt(Index));
    return View ? View : MakeView(*FRows, Index, ViewNumber(Index));
}

void TStringGrid_ts::SetRows(int Index, const TStrings* Value) {
    Rows(Index)->Assign(Value);
}

void TStringGrid_ts::Update(int ACol, int ARow) {
    // While updating, only a flag is set; SetUpdateState repaints the whole grid once when the
    // update ends.
    if (FUpdating)
        FNeedsUpdating = true;
    else
        InvalidateCell(ACol, ARow);
    // FEditUpdate is non-zero while SetEditText writes the cell, so text that came from the editor
    // does not reload that editor.
    if (ACol == Col() && ARow == Row() && FEditUpdate == 0) InvalidateEditor();
}

void TStringGrid_ts::SetUpdateState(bool Updating) {
    FUpdating = Updating;
    // Only leaving the update state with a change noted repaints; entering it, or leaving with
    // nothing noted, does nothing more.
    if (!Updating && FNeedsUpdating) {
        InvalidateGrid();
        FNeedsUpdating = false;
    }
}

AnsiString TStringGrid_ts::GetEditText(int ACol, int ARow) {
    AnsiString Result = Cells(ACol, ARow);
    // The handler may change Result before the editor receives it.
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, Result);
    return Result;
}

void TStringGrid_ts::SetEditText(int ACol, int ARow, const AnsiString& Value) {
    ++FEditUpdate;
    try {
        // An unchanged text is not written, so no repaint or view creation follows.
        if (Value != Cells(ACol, ARow)) SetCells(ACol, ARow, Value);
    } catch (...) {
        // The counter is restored before rethrowing, so later writes still reload the editor.
        --FEditUpdate;
        throw;
    }
    --FEditUpdate;
    // The base call runs for every edit, whether the text changed or not.
    TDrawGrid_ts::SetEditText(ACol, ARow, Value);
}

void TStringGrid_ts::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    if (DefaultDrawing()) {
        const AnsiString Text = Cells(ACol, ARow);
        if (!Text.empty()) {
            // The cell is filled with this brush already: only the text is new.
            TBrush* Brush = Canvas()->Brush();
            const TBrushStyle Style = Brush->Style();
            Brush->SetStyle(bsClear);
            // The text starts 2 in from the cell's left and top edges, drawn within ARect.
            Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Text);
            Brush->SetStyle(Style);
        }
    }
    // The base draw grid's drawing always follows, whether or not default drawing wrote text.
    TDrawGrid_ts::DrawCell(ACol, ARow, ARect, AState);
}

void TStringGrid_ts::DeleteColumn(int ACol) {
    const int OldCount = ColCount();
    TDrawGrid_ts::DeleteColumn(ACol);
    // An unchanged count means nothing was deleted, so no cell is touched.
    if (ColCount() == OldCount) return;
    // The column was moved to the end and the count dropped below it.
    const int Gone = OldCount - 1;
    FData->VisitItems([&](int, void* Item) {
        auto* Row = static_cast<TStringSparseList*>(Item);
        // Rows shorter than Gone hold nothing there. With 5 columns, deleting column 1 leaves 4
        // and clears index 4 in each row.
        if (Gone < Row->GetCount()) {
            Row->PutObject(Gone, nullptr);
            Row->Put(Gone, AnsiString());
        }
        return 0;
    });
}

void TStringGrid_ts::DeleteRow(int ARow) {
    const int OldCount = RowCount();
    TDrawGrid_ts::DeleteRow(ARow);
    if (RowCount() == OldCount) return;
    // The row was moved to the end and the count dropped below it; its
    // emptied list stays for a row written there later.
    if (TStringSparseList* Row = DataRow(OldCount - 1)) Row->Clear();
}

void TStringGrid_ts::ColumnMoved(int FromIndex, int ToIndex) {
    // Each stored row is edited in place: the cell at FromIndex is taken out, shifting later cells
    // down by one, and then put back at ToIndex.
    FData->VisitItems([&](int, void* Item) {
        auto* Row = static_cast<TStringSparseList*>(Item);
        const AnsiString Text = Row->Get(FromIndex);
        TObject* Object = Row->GetObject(FromIndex);
        Row->Delete(FromIndex);
        // A cell with text or an object is reinserted. An empty one is inserted only when ToIndex
        // lies inside the row, since past the row's end every cell already reads empty.
        if (!Text.empty() || Object) {
            Row->InsertObject(ToIndex, Text, Object);
        } else if (ToIndex < Row->GetCount()) {
            // An empty cell moves as a gap: the row stores nothing for it.
            Row->Insert(ToIndex, AnsiString());
            Row->Put(ToIndex, AnsiString());
        }
        return 0;
    });
    // Every row's data moved, so the whole grid is repainted before the base grid moves its own
    // state.
    InvalidateGrid();
    TDrawGrid_ts::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid_ts::RowMoved(int FromIndex, int ToIndex) {
    // A row is one entry in the data list, so moving its pointer moves all its cells at once.
    FData->MoveItem(FromIndex, ToIndex);
    InvalidateGrid();
    TDrawGrid_ts::RowMoved(FromIndex, ToIndex);
}

} // namespace grid
