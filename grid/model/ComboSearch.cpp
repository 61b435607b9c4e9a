// Finding a row of the combo list from typed text: the comparisons, a
// binary search for lists sorted on their value column, a linear search
// otherwise, the next match, type-ahead by first character and by a
// growing search text, and filling the cell from the row found. Lengths
// count characters with the accents written after them, so neither a
// multibyte character nor a letter and its accents are cut apart: é typed
// finds "e" + U+0301 written in the list, and e typed does not.
#include "grid/foundation/GridCommonVariant.h"
#include "grid/foundation/TextChars.h"
#include "grid/model/BaseGrid.h"
#include "grid/model/Combo.h"
#include "grid/model/CurrentCell.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Graphemes.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace grid {

namespace {

int CharLen(const AnsiString& S) {
    int Count = 0;
    for (std::size_t Pos = 0; Pos < S.size(); ++Count)
        Pos += AccentedCharacterLengthAt(S, Pos);
    return Count;
}

// The characters of S as the cell's editor counts its selection: each
// UTF-8 sequence, an accent written apart included, is one.
int EditorCharLen(const AnsiString& S) {
    int Count = 0;
    for (int Pos = 0; Pos < static_cast<int>(S.size()); ++Count)
        Pos += std::max(NextCharCount(S, Pos), 1);
    return Count;
}

// The first N characters of S (all of S when it is shorter).
AnsiString CharPrefix(const AnsiString& S, int N) {
    std::size_t Pos = 0;
    for (int I = 0; I < N && Pos < S.size(); ++I)
        Pos += AccentedCharacterLengthAt(S, Pos);
    return S.substr(0, Pos);
}

// S without its first N characters.
AnsiString CharRest(const AnsiString& S, int N) {
    return S.substr(CharPrefix(S, N).size());
}

template <class Compare>
int CompareN(const AnsiString& A, const AnsiString& B, int Len, Compare Comp) {
    if (Len != 0) return Comp(CharPrefix(A, Len), CharPrefix(B, Len));
    if (A.empty() && B.empty()) return 0;
    return A.empty() ? -1 : 1;
}

AnsiString FirstChar(const AnsiString& S) {
    return CharPrefix(S, 1);
}

} // namespace

int TgxBaseGrid::CompCaseSensitive(const AnsiString& A, const AnsiString& B, int Len) {
    return CompareN(A, B, Len, AnsiCompareStr);
}

int TgxBaseGrid::CompCaseInsensitive(const AnsiString& A, const AnsiString& B, int Len) {
    return CompareN(A, B, Len, AnsiCompareText);
}

// Result starts at 0 and goes through DoComboCompareValue and then DoComboLCompareValue, so the
// length-aware handler runs second and sees whatever the first one left.
int TgxBaseGrid::CompOwn(const AnsiString& A, const AnsiString& B, int Len) {
    int Result = 0;
    DoComboCompareValue(A, B, Result);
    DoComboLCompareValue(A, B, Len, Result);
    return Result;
}

// Any compare type other than case-sensitive or own falls through to the case-insensitive
// comparison.
int TgxBaseGrid::ComboCompare(const AnsiString& A, const AnsiString& B, int Len) {
    switch (GetCombo()->GetCompareType()) {
    case ctCaseSensitive:
        return CompCaseSensitive(A, B, Len);
    case ctOwn:
        return CompOwn(A, B, Len);
    case ctCaseInsensitive:
        break;
    }
    return CompCaseInsensitive(A, B, Len);
}

// Lengths are compared first, in accented characters, so "ab" against "abc" is unequal without
// calling the comparison; equal lengths are then compared over their whole length.
bool TgxBaseGrid::ComboValueEqual(const AnsiString& A, const AnsiString& B) {
    const int Len = CharLen(A);
    if (Len != CharLen(B)) return false;
    return ComboCompare(A, B, Len) == 0;
}

// Reads the list's value column; an empty or null cell counts as empty text.
AnsiString TgxBaseGrid::ComboRowValue(int ListRow) {
    TgxComboGrid* List = GetCombo()->GetGrid();
    const Variant Value = List->GetCellValue(List->ValueCol(), ListRow);
    return Value.IsEmpty() || Value.IsNull() ? AnsiString() : Value.AsString();
}

// Compares each probed row with Text over their shorter common length M. BestLength is the
// shortest M that counts as a match; a row with less moves the search right. Example: rows
// "apple", "banana", "cherry", Text "b", BestLength 1: Mid 2 "banana" matches on 1 character and
// is longer, so Hi becomes 1; Mid 1 "apple" compares less, so Lo becomes 2; the result is row 2.
void TgxBaseGrid::SearchBinary(int Lo, int Hi, const AnsiString& Text, int& BestLength, int& Row,
                               bool& Found) {
    const int TextLen = CharLen(Text);
    while (Lo <= Hi) {
        const int Mid = (Lo + Hi) / 2;
        const AnsiString V = ComboRowValue(Mid);
        const int VLen = CharLen(V);
        const int M = std::min(VLen, TextLen);
        const int C = ComboCompare(V, Text, M);
        if (C > 0) {
            Hi = Mid - 1;
        } else if (C < 0 || M < BestLength) {
            Lo = Mid + 1;
        } else {
            Row = Mid;
            Found = true;
            BestLength = M;
            if (TextLen < VLen)
                Hi = Mid - 1; // an earlier row may start with the text too
            else if (TextLen > VLen)
                Lo = Mid + 1; // a later row may match longer
            else
                return; // exact
        }
    }
    // When nothing matched, Row is the row before the point where Text would sort, kept within 1
    // .. the row count. For example, Lo ending at 3 gives row 2.
    if (!Found) Row = std::max(std::min(Lo - 1, GetCombo()->GetGrid()->GetGridRowCount()), 1);
}

// Keeps the first row with the longest common length; it stops early once all of Text matches. A
// common length of 0 never counts, so empty text or empty values find nothing, and Row is then
// left unchanged.
void TgxBaseGrid::SearchLinear(int Lo, int Hi, const AnsiString& Text, int& Row, bool& Found) {
    Found = false;
    int Best = 0;
    const int TextLen = CharLen(Text);
    for (int R = Lo; R <= Hi; ++R) {
        const AnsiString V = ComboRowValue(R);
        const int M = std::min(TextLen, CharLen(V));
        if (M > Best && ComboCompare(Text, V, M) == 0) {
            Row = R;
            Found = true;
            Best = M;
            if (M == TextLen) return;
        }
    }
}

// Row starts at the list's current row. With empty text it becomes row 1, or 0 for an empty list,
// and a sorted list is not searched. WholeText sets BestLength to the whole text, so a sorted
// search only accepts rows that share all of Text.
int TgxBaseGrid::FindComboRow(const AnsiString& Text, bool WholeText, bool& Found) {
    Found = false;
    TgxComboGrid* List = GetCombo()->GetGrid();
    const int Count = List->GetGridRowCount();
    int Row = List->GetDataRow(List->Row());
    if (Text.empty()) Row = std::min(1, Count);
    if (List->ValueColSorted()) {
        if (!Text.empty()) {
            int BestLength = WholeText ? CharLen(Text) : 1;
            SearchBinary(1, Count, Text, BestLength, Row, Found);
        }
    } else {
        SearchLinear(1, Count, Text, Row, Found);
    }
    return Row;
}

// On a sorted list this only checks whether the row after the current one starts with Text, so
// Text is one character here; otherwise it searches again from the top. An unsorted list is
// searched after the current row, then wraps to rows 1 .. current, and Current is returned when
// nothing matches.
int TgxBaseGrid::FindNextComboRow(const AnsiString& Text, bool& Found) {
    Found = false;
    TgxComboGrid* List = GetCombo()->GetGrid();
    const int Count = List->GetGridRowCount();
    const int Current = List->GetDataRow(List->Row());
    if (List->ValueColSorted()) {
        if (Current >= Count) return FindComboRow(Text, false, Found);
        const AnsiString Next = ComboRowValue(Current + 1);
        if (!Next.empty() && ComboValueEqual(FirstChar(Next), Text)) {
            Found = true;
            return Current + 1;
        }
        return FindComboRow(Text, false, Found);
    }
    int Row = Current;
    SearchLinear(Current + 1, Count, Text, Row, Found);
    if (!Found) SearchLinear(1, Current, Text, Row, Found);
    return Found ? Row : Current;
}

// Cycles through the rows that start with the typed key. If the cell is empty or starts with
// another character, the first row for Key is used. If the cell already shows the list's current
// row, or its own row starts with Key, the search steps on from the list's current row.
int TgxBaseGrid::FindComboFirstChar(const AnsiString& Key, bool& Found) {
    Found = false;
    const AnsiString& K = Key;
    const Variant CellValue = CurrentCell()->GetValue();
    const AnsiString T =
        CellValue.IsEmpty() || CellValue.IsNull() ? AnsiString() : CellValue.AsString();
    if (T.empty() || !ComboValueEqual(FirstChar(T), K)) return FindComboRow(K, false, Found);
    TgxComboGrid* List = GetCombo()->GetGrid();
    const int Current = List->GetDataRow(List->Row());
    const AnsiString Cur =
        Current >= 1 && Current <= List->GetGridRowCount() ? ComboRowValue(Current) : AnsiString();
    if (T == Cur) return FindNextComboRow(K, Found);
    const int R = FindComboRow(T, false, Found);
    // The lookup of T only tells where the cell text sits. Its Found is not the result.
    Found = false;
    const AnsiString V = R >= 1 ? ComboRowValue(R) : AnsiString();
    if (!V.empty() && ComboValueEqual(FirstChar(V), K)) return FindNextComboRow(K, Found);
    return FindComboRow(K, false, Found);
}

// Type-ahead: the key is appended to the search text, which expires after 2000 ms without a key.
// Example: search "ca", key "t": a row "catalog" makes the search "cat". Pressing the same single
// character twice falls back to cycling by first character.
int TgxBaseGrid::FindComboString(const AnsiString& Key, bool& Found) {
    Found = false;
    CheckResetComboSearchValue();
    const AnsiString& K = Key;
    int Row = 0;
    if (!FComboSearchValue.empty()) {
        const AnsiString T = FComboSearchValue + K;
        Row = FindComboRow(T, true, Found);
        const AnsiString V = Found ? ComboRowValue(Row) : AnsiString();
        // A linear search can return a partial match, so the row must start with all of T. If it
        // does not, the search text stays as it was.
        Found = Found && CharLen(V) >= CharLen(T) && ComboValueEqual(CharPrefix(V, CharLen(T)), T);
        if (Found) {
            FComboSearchValue = T;
        } else if (CharLen(FComboSearchValue) == 1 && ComboValueEqual(FComboSearchValue, K)) {
            Row = FindComboFirstChar(Key, Found);
            if (Found) FComboSearchValue = K;
        }
    } else {
        Row = FindComboRow(K, true, Found);
        if (Found) FComboSearchValue = K;
    }
    // Every key restarts the 2000 ms window, whether or not it found a row.
    FComboSearchTick = GetTickCount();
    return Row;
}

// Returns whether a search text was pending.
bool TgxBaseGrid::ResetComboSearchValue() {
    const bool Had = !FComboSearchValue.empty();
    FComboSearchValue.clear();
    FComboSearchTick = 0;
    return Had;
}

// The difference is taken as unsigned 32-bit, so the timeout stays right when the tick counter
// wraps.
void TgxBaseGrid::CheckResetComboSearchValue() {
    if (static_cast<std::uint32_t>(GetTickCount() - FComboSearchTick) >= 2000)
        ResetComboSearchValue();
}

// Painting is off while the row and top row change. The catch turns it back on before rethrowing,
// so a failure never leaves the list unpainted. Example: 8 drop-down rows and display row 20 give
// a top of 13 for asBottom and 17 for asCenter.
void TgxBaseGrid::SetComboRow(int Row) {
    TgxComboGrid* List = GetCombo()->GetGrid();
    if (Row == List->GetDataRow(List->Row())) return;
    const int Display = List->GetDisplayRow(Row);
    List->SetEnablePaint(false);
    try {
        List->SetRow(Display);
        int Top = -1;
        switch (List->AutoSearch()) {
        case asTop:
            Top = Display;
            break;
        case asBottom:
            Top = Display - List->DropDownRows() + 1;
            break;
        case asCenter:
            Top = Display - (List->DropDownRows() - 1) / 2;
            break;
        case asNone:
            break;
        }
        // The list keeps its top row within what it can show.
        if (Top != -1) List->SetTopRow(std::max(Top, List->FixedRows()));
    } catch (...) {
        List->SetEnablePaint(true);
        throw;
    }
    List->SetEnablePaint(true);
}

// Selects the list row matching the cell's value. Row 0, an empty list, is left alone.
void TgxBaseGrid::PositionComboRow() {
    if (GetCombo()->GetAutoSearch() == asNone) return;
    const Variant Value = CurrentCell()->GetValue();
    bool Found = false;
    const int Row = FindComboRow(
        Value.IsEmpty() || Value.IsNull() ? AnsiString() : Value.AsString(), false, Found);
    if (Row >= 1) SetComboRow(Row);
}

// Value is cleared first, so every early return reports no value. Sorted lists use the growing
// search text, unsorted ones the first character. The DoComboGetValue handler supplies the value
// first. Otherwise the row's own text is used, and on an unsorted list only when it starts with
// Key.
void TgxBaseGrid::PositionDropDownList(const AnsiString& Key, Variant& Value) {
    Value = Variant();
    TgxComboGrid* List = GetCombo()->GetGrid();
    if (List->AutoSearch() == asNone) return;
    bool Found = false;
    const int Row =
        List->ValueColSorted() ? FindComboString(Key, Found) : FindComboFirstChar(Key, Found);
    if (!Found || Row == 0) return;
    SetComboRow(Row);
    DoComboGetValue(CurrentCell()->GetDataCol(), CurrentCell()->GetDataRow(), Value,
                    List->GetDataRow(List->Row()));
    if (!Value.IsEmpty()) return;
    const AnsiString T = ComboRowValue(Row);
    if (T.empty()) return;
    if (List->ValueColSorted() || ComboValueEqual(FirstChar(T), Key)) Value = Variant(T);
}

// ComboInit runs first so that GetCombo describes this cell. On exit, filling happens only with
// afcOnExit. True means a row was found and passed on, even if the cell is then left unchanged.
bool TgxBaseGrid::PositionAutoFill(bool OnExit) {
    const int DataCol = CurrentCell()->GetDataCol();
    const int DataRow = CurrentCell()->GetDataRow();
    ComboInit(DataCol, DataRow);
    TgxCombo* Combo = GetCombo();
    if (!Combo->GetAutoFill()) return false;
    if (OnExit && Combo->GetAutoFillConvertCase() != afcOnExit) return false;
    if (Combo->GetAutoSearch() == asNone) return false;
    if (GiveCellControlType(DataCol, DataRow) != ctText) return false;
    const Variant Cur = CurrentCell()->GetValue();
    const AnsiString Text = Cur.IsEmpty() || Cur.IsNull() ? AnsiString() : Cur.AsString();
    if (Text.empty()) return false;
    bool Found = false;
    const int Row = FindComboRow(Text, true, Found);
    if (!Found || Row == 0) return false;
    SetComboRow(Row);
    TgxComboGrid* List = Combo->GetGrid();
    Variant Value;
    DoComboGetValue(DataCol, DataRow, Value, List->GetDataRow(List->Row()));
    if (Value.IsEmpty()) {
        const AnsiString V = ComboRowValue(Row);
        if (!V.empty()) Value = Variant(V);
    }
    SetAutoFillValue(Value, Combo->GetAutoFillConvertCase(), OnExit);
    return true;
}

// Fixed rows and columns are skipped, as is every cell that is not a text cell with a
// drop-down-style combo button.
void TgxBaseGrid::CheckSetAutoFillValue() {
    const int DataCol = CurrentCell()->GetDataCol();
    const int DataRow = CurrentCell()->GetDataRow();
    if (DataCol < 1 || DataRow < 1) return;
    TgxDropDownStyle Style = ddDropDown;
    if (GiveCellControlType(DataCol, DataRow) == ctText &&
        GiveCellButton(DataCol, DataRow, Style) == btCombo && Style == ddDropDown)
        PositionAutoFill(true);
}

// The cell text must be a prefix of V. While editing with a longer V, the rest of V is appended
// and selected. Example: "ca" and "Catalog" give "catalog" with 5 characters selected, or
// "Catalog" with afcOnEdit. Equal lengths only rewrite the case, on exit or with afcOnEdit. On
// exit a longer V changes nothing.
void TgxBaseGrid::SetAutoFillValue(const Variant& Value, TgxConvertCase ConvertCase, bool OnExit) {
    if (Value.IsEmpty() || Value.IsNull()) return;
    const Variant Cur = CurrentCell()->GetValue();
    const AnsiString C = Cur.IsEmpty() || Cur.IsNull() ? AnsiString() : Cur.AsString();
    const AnsiString V = Value.AsString();
    const int CLen = CharLen(C);
    const int VLen = CharLen(V);
    if (!ComboValueEqual(C, CharPrefix(V, CLen))) return;
    if (VLen == CLen || OnExit) {
        if (VLen != CLen) return;
        if (VariantEqual(Cur, Value)) return;
        if (!OnExit && ConvertCase != afcOnEdit) return;
    }
    const int SelStart = CurrentCell()->SelStart();
    const AnsiString Shown = OnExit || ConvertCase == afcOnEdit ? V : C + CharRest(V, CLen);
    SetCurrentValue(Variant(Shown), true, true);
    CurrentCell()->SetSelStart(SelStart);
    // The selection is counted as the editor counts characters, from the kept start to the end.
    if (VLen > CLen) CurrentCell()->SetSelLength(EditorCharLen(Shown) - SelStart);
}

} // namespace grid
