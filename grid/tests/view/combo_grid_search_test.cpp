// Combo lists and the grid's search of them: defaults, comparisons, the two
// search modes with their fallbacks, next match, type-ahead with its reset,
// scrolling the found row into place and auto-fill from typed keys.
#include "DropDownFixture.h"

#include "platform/rtl/Clock.h"
#include "grid/model/ComboListStream.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Streams.h"

#include <vector>

using namespace grid;

namespace {

class ComboGridSearch : public DropDownFixture {
protected:
    // The grid's shared list filled with Items on its value column.
    TgxComboGrid* FillList(std::initializer_list<const char*> Items, bool Sorted) {
        TgxComboGrid* List = DroppedList();
        List->SetStoreData(true);
        List->SetGridRowCount(static_cast<int>(Items.size()));
        int Row = 1;
        for (const char* Item : Items) List->SetCellValue(1, Row++, Variant(AnsiString(Item)));
        List->SetValueColSorted(Sorted);
        return List;
    }
};

TEST_F(ComboGridSearch, NewListAndComboStartWithTheDocumentedSettings) {
    TgxCombo* Combo = Grid->GetCombo();
    TgxComboGrid* List = Combo->GetGrid();
    // The list reports itself as its own grid and links back to its combo and to the outer grid.
    EXPECT_EQ(List->GetGrid(), List);
    EXPECT_EQ(List->GetParentGridCombo(), Combo);
    EXPECT_EQ(List->GetParentGrid(), Grid);
    EXPECT_TRUE(List->IsComboGrid());
    // A list held by a column stays hidden; only the grid's own is shown on
    // its drop-down form.
    EXPECT_FALSE(GiveColumnList(2, {"x"})->Visible());
    EXPECT_EQ(Combo->GetDropDownRows(), 4);
    EXPECT_EQ(Combo->GetDropDownCols(), 1);
    EXPECT_EQ(Combo->GetValueCol(), 1);
    EXPECT_EQ(Combo->GetComboDisplayCol(), 1);
    EXPECT_FALSE(Combo->GetValueColSorted());
    EXPECT_EQ(Combo->GetCompareType(), ctCaseInsensitive);
    EXPECT_EQ(Combo->GetAutoSearch(), asNone);
    EXPECT_FALSE(Combo->GetAutoFill());
    EXPECT_EQ(Combo->GetAutoFillConvertCase(), afcOnEdit);
    EXPECT_EQ(Combo->GetDropDownStyle(), ddDropDown);
    Combo->SetAutoLookup(true);
    // Switching auto lookup on does not stick: the getter still answers false.
    EXPECT_FALSE(Combo->GetAutoLookup());

    // Every setter reaches the list.
    Combo->SetDropDownRows(7);
    Combo->SetValueCol(2);
    Combo->SetComboDisplayCol(3);
    Combo->SetCompareType(ctOwn);
    Combo->SetAutoFillConvertCase(afcNone);
    EXPECT_EQ(List->DropDownRows(), 7);
    EXPECT_EQ(List->ValueCol(), 2);
    EXPECT_EQ(List->ComboDisplayCol(), 3);
    EXPECT_EQ(List->CompareType(), ctOwn);
    EXPECT_EQ(List->AutoFillConvertCase(), afcNone);

    // Filling needs a search; a search already chosen is kept.
    Combo->SetAutoFill(true);
    // Turning filling on while the search is asNone switches the search to asTop.
    EXPECT_EQ(Combo->GetAutoSearch(), asTop);
    Combo->SetAutoFill(false);
    Combo->SetAutoSearch(asCenter);
    Combo->SetAutoFill(true);
    EXPECT_EQ(Combo->GetAutoSearch(), asCenter);
}

// In these comparisons the third argument limits how many characters count. Comparing "ABc" with
// "abD" over 2 characters looks only at "AB" against "ab", so they match when case is ignored and
// differ when it is not. With no handlers attached, CompOwn answers 0, which is why
// ComboValueEqual under ctOwn treats "abc" and "xyz" as equal.
TEST_F(ComboGridSearch, ComparisonsOfEmptyAndCasedTexts) {
    FillList({"x"}, false);
    EXPECT_EQ(Grid->CompCaseSensitive("", "", 0), 0);
    EXPECT_GT(Grid->CompCaseSensitive("a", "", 0), 0);
    EXPECT_LT(Grid->CompCaseSensitive("", "a", 0), 0);
    EXPECT_GT(Grid->CompCaseSensitive("a", "b", 0), 0); // length 0: a is not empty
    EXPECT_EQ(Grid->CompCaseInsensitive("", "", 0), 0);
    EXPECT_LT(Grid->CompCaseInsensitive("", "b", 0), 0);
    EXPECT_EQ(Grid->CompCaseInsensitive("ABc", "abD", 2), 0);
    EXPECT_NE(Grid->CompCaseSensitive("ABc", "abD", 2), 0);
    EXPECT_EQ(Grid->CompOwn("one", "two", 3), 0);

    EXPECT_TRUE(Grid->ComboValueEqual("", ""));
    EXPECT_TRUE(Grid->ComboValueEqual("Abc", "aBC"));
    // ComboValueEqual compares the whole texts, so the prefix "ab" does not equal "abc".
    EXPECT_FALSE(Grid->ComboValueEqual("ab", "abc"));
    DroppedList()->SetCompareType(ctCaseSensitive);
    EXPECT_FALSE(Grid->ComboValueEqual("Abc", "aBC"));
    DroppedList()->SetCompareType(ctOwn);
    EXPECT_TRUE(Grid->ComboValueEqual("abc", "xyz"));
}

// Row is the row FindComboRow should return. A 0 with a non-empty list stands for the row that was
// current before the search.
struct FindCase {
    const char* Name;
    std::vector<const char*> Items;
    bool Sorted;
    const char* Text;
    bool WholeText;
    int Row;
    bool Found;
};

// A sorted miss returns a nearby row: "e" among b, d, f gives row 2 (d), and "z" gives the last
// row. A text longer than every value finds the longest value that it starts with. An unsorted
// list prefers a value starting with the whole text ("abcd" finds "abcde"), then the longest
// prefix of the text, and on a tie the earlier row. Empty text is never found.
TEST_F(ComboGridSearch, FindComboRowTable) {
    const FindCase Cases[] = {
        {"empty text sorted", {"a", "b"}, true, "", false, 1, false},
        {"empty text unsorted", {"a", "b"}, false, "", false, 1, false},
        {"empty text empty list", {}, false, "", false, 0, false},
        {"earliest prefix match", {"ab", "abc", "abd"}, true, "ab", true, 1, true},
        {"no match after last", {"ab", "abc", "abd"}, true, "abx", false, 3, false},
        {"no match before first", {"b", "d", "f"}, true, "a", false, 1, false},
        {"no match between", {"b", "d", "f"}, true, "e", false, 2, false},
        {"no match past end", {"b", "d", "f"}, true, "z", false, 3, false},
        {"longer text, longest value", {"ab", "abc", "abcd"}, true, "abcdef", false, 3, true},
        {"case ignored sorted", {"Apple", "Banana", "Cherry"}, true, "bAN", false, 2, true},
        {"whole text first", {"ab", "abc", "abcde"}, false, "abcd", false, 3, true},
        {"longest prefix", {"ab", "abc", "xyz"}, false, "abcdx", false, 2, true},
        {"tie to earlier", {"ab", "ab"}, false, "abc", false, 1, true},
        {"unsorted miss", {"ab", "cd"}, false, "x", false, 0, false},
    };
    for (const FindCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TgxComboGrid* List = DroppedList();
        List->SetStoreData(true);
        List->SetGridRowCount(static_cast<int>(C.Items.size()));
        for (int I = 0; I < static_cast<int>(C.Items.size()); ++I)
            List->SetCellValue(1, I + 1, Variant(AnsiString(C.Items[I])));
        List->SetValueColSorted(C.Sorted);
        bool Found = true;
        // The current row is read before the search, because an unsorted miss is expected to leave
        // the list on it. An empty list has no current row, so 0 is used.
        const int Current = List->GetGridRowCount() > 0 ? List->GetDataRow(List->Row()) : 0;
        const int Row = Grid->FindComboRow(C.Text, C.WholeText, Found);
        EXPECT_EQ(Found, C.Found);
        // An unsorted miss keeps the current row.
        EXPECT_EQ(Row, C.Row == 0 && !C.Items.empty() ? Current : C.Row);
    }
}

TEST_F(ComboGridSearch, NextMatchWrapsAndMissKeepsTheCurrentRow) {
    for (bool Sorted : {false, true}) {
        SCOPED_TRACE(Sorted ? "sorted" : "unsorted");
        if (Sorted)
            FillList({"apple", "avocado", "banana", "cherry"}, true);
        else
            FillList({"apple", "banana", "avocado", "cherry"}, false);
        // "apple" is always row 1. The last row starting with "a" is 2 in the sorted order and 3
        // in the unsorted one.
        const int LastA = Sorted ? 2 : 3;
        Grid->SetComboRow(LastA);
        bool Found = false;
        // Searching from the last "a" row wraps round to row 1, and searching from row 1 moves on
        // to the next "a".
        EXPECT_EQ(Grid->FindNextComboRow("a", Found), 1);
        EXPECT_TRUE(Found);
        Grid->SetComboRow(1);
        EXPECT_EQ(Grid->FindNextComboRow("a", Found), LastA);
        EXPECT_TRUE(Found);
    }
    FillList({"apple", "banana", "avocado", "cherry"}, false);
    Grid->SetComboRow(3);
    bool Found = true;
    // A miss leaves the current row, 3, and sets Found to false.
    EXPECT_EQ(Grid->FindNextComboRow("z", Found), 3);
    EXPECT_FALSE(Found);
}

// Forty rows "r1" to "r40", each case aiming at row 20. asTop puts the target at the top. asBottom
// with 4 rows gives top row 17 (20 - 4 + 1). asCenter gives 19 for 4 rows and 18 for 5, which fits
// Target - (Rows - 1) / 2 in integer division.
TEST_F(ComboGridSearch, SetComboRowScrollsTheRowByAutoSearch) {
    TgxComboGrid* List = DroppedList();
    List->SetStoreData(true);
    List->SetGridRowCount(40);
    for (int R = 1; R <= 40; ++R) List->SetCellValue(1, R, Variant(AnsiString("r") + IntToStr(R)));
    struct {
        TgxComboAutoSearchType Search;
        int Rows;
        int Target;
        int Top;
    } const Cases[] = {
        {asTop, 4, 20, 20}, {asBottom, 4, 20, 17}, {asCenter, 4, 20, 19}, {asCenter, 5, 20, 18},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Top);
        // Each case scrolls from row 1, so the top row it ends on comes from the search mode
        // alone.
        Grid->SetComboRow(1);
        List->SetAutoSearch(C.Search);
        List->SetDropDownRows(C.Rows);
        Grid->SetComboRow(C.Target);
        EXPECT_EQ(List->GetDataRow(List->Row()), C.Target);
        EXPECT_EQ(List->GetDataRow(List->TopRow()), C.Top);
    }
}

// The clock is set by hand. After an advance of 1999, the key "o" extends "c" to "co" and finds
// "cow". After a further 2000, the key "b" starts a new search and finds "bear".
TEST_F(ComboGridSearch, TypeAheadInSortedListExtendsCyclesAndResets) {
    ManualClock Clock(0.0, 100000);
    ScopedClock Use(Clock);
    FillList({"bear", "bee", "cat", "cow"}, true);
    bool Found = false;
    EXPECT_EQ(Grid->FindComboString("c", Found), 3);
    EXPECT_TRUE(Found);
    EXPECT_EQ(Grid->ComboSearchValue(), "c");
    Clock.Advance(1999);
    EXPECT_EQ(Grid->FindComboString("o", Found), 4);
    EXPECT_EQ(Grid->ComboSearchValue(), "co");
    Clock.Advance(2000);
    EXPECT_EQ(Grid->FindComboString("b", Found), 1);
    EXPECT_TRUE(Found);
    EXPECT_EQ(Grid->ComboSearchValue(), "b");
    // A key that extends to nothing keeps the search text.
    Found = true;
    // "bx" matches nothing, so Found turns false and the search text stays "b".
    Grid->FindComboString("x", Found);
    EXPECT_FALSE(Found);
    EXPECT_EQ(Grid->ComboSearchValue(), "b");
    // Resetting answers true while there is search text to clear, and false once it is already
    // empty.
    EXPECT_TRUE(Grid->ResetComboSearchValue());
    EXPECT_FALSE(Grid->ResetComboSearchValue());
}

// Typing into a combo cell whose column list fills the text in.
TEST_F(ComboGridSearch, AutoFillFromTypedKeys) {
    // Typing "n" and "e" into an empty cell fills in "New York", with the completed tail selected.
    // afcOnEdit brings the typed letters to the list's case as they are typed. afcOnExit leaves
    // "new York" while typing and corrects it on Return. afcNone keeps the typed case throughout.
    struct {
        TgxConvertCase Convert;
        const char* WhileTyping;
        const char* AfterEdit;
    } const Cases[] = {
        {afcOnEdit, "New York", "New York"},
        {afcOnExit, "new York", "New York"},
        {afcNone, "new York", "new York"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.WhileTyping);
        TgxComboGrid* List = GiveColumnList(1, {"Boston", "New York"});
        TgxCombo* Combo = Grid->GetCol(1)->GetCombo();
        Combo->SetAutoFill(true);
        Combo->SetAutoFillConvertCase(C.Convert);
        (void)List;
        Grid->SetStoreData(true);
        GoTo(1, 1);
        // The cell is emptied on every pass, so typing always starts from nothing.
        Grid->SetCellValue(1, 1, Variant(AnsiString()));
        Key(Qt::Key_N, Qt::NoModifier, "n");
        Key(Qt::Key_E, Qt::NoModifier, "e");
        EXPECT_EQ(CurrentText(), C.WhileTyping);
        EXPECT_EQ(Grid->CurrentCell()->SelStart(), 2);
        // The selection starts after the two typed characters and covers the remaining 6 of "New
        // York".
        EXPECT_EQ(Grid->CurrentCell()->SelLength(), 6);
        Key(Qt::Key_Return);
        EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), C.AfterEdit);
    }
}

} // namespace

namespace {

// Keys typed while a sorted list is down: the same initial again cycles
// through the entries with it, the value written back into the cell between.
TEST_F(ComboGridSearch, SameInitialCyclesThroughSortedList) {
    ManualClock Clock(0.0, 5000);
    ScopedClock Use(Clock);
    GiveColumnList(1, {"bear", "bee", "cat"})->SetValueColSorted(true);
    Grid->GetCol(1)->GetCombo()->SetAutoSearch(asTop);
    GoTo(1, 1);
    Grid->ComboInit(1, 1);
    const char* Expected[] = {"bear", "bee"};
    for (const char* Want : Expected) {
        SCOPED_TRACE(Want);
        Variant Value;
        // With the previous value written back into the cell, the same key "b" moves from "bear"
        // to "bee".
        Grid->PositionDropDownList("b", Value);
        ASSERT_FALSE(Value.IsEmpty());
        EXPECT_EQ(Value.AsString(), Want);
        Grid->CurrentCell()->SetValue(Value);
        Clock.Advance(100);
    }
    // An unsorted list offers only a value starting with the key.
    DroppedList()->SetValueColSorted(false);
    Variant Value;
    Grid->PositionDropDownList("q", Value);
    // No entry starts with "q", so the value is left empty.
    EXPECT_TRUE(Value.IsEmpty());
}

} // namespace

namespace {

// Under ctOwn, both handlers run for each comparison. The second handler sees the 5 the first one
// left in Res, as SeenBySecond records, and its own result is what CompOwn returns. So "ab"
// against "ac" over 2 characters gives -2. ComboValueEqual goes through the same handlers.
TEST_F(ComboGridSearch, OwnComparisonTakesWhatTheHandlersLeave) {
    FillList({"x"}, false);
    DroppedList()->SetCompareType(ctOwn);
    std::vector<int> SeenBySecond;
    Grid->OnComboCompareValue = [](TObject*, const AnsiString&, const AnsiString&, int& Res) {
        Res = 5;
    };
    Grid->OnComboLCompareValue = [&](TObject*, const AnsiString& A, const AnsiString& B, int Len,
                                     int& Res) {
        SeenBySecond.push_back(Res);
        Res = A == B ? 0 : -Len;
    };
    EXPECT_EQ(Grid->CompOwn("ab", "ac", 2), -2);
    EXPECT_EQ(Grid->CompOwn("ab", "ab", 2), 0);
    EXPECT_EQ(SeenBySecond, (std::vector<int>{5, 5}));
    EXPECT_TRUE(Grid->ComboValueEqual("ab", "ab"));
    EXPECT_FALSE(Grid->ComboValueEqual("ab", "ac"));
}

// First-character type-ahead of an unsorted list cycles from the entry the
// cell holds to the next with the same initial, wrapping at the end.
TEST_F(ComboGridSearch, FirstCharCyclesFromTheCellValue) {
    GiveColumnList(1, {"apple", "banana", "avocado", "cherry"});
    Grid->GetCol(1)->GetCombo()->SetAutoSearch(asTop);
    GoTo(1, 1);
    Grid->ComboInit(1, 1);
    // Starting from the empty cell, "a" gives "apple", then "avocado" in row 3, skipping "banana",
    // then wraps back to "apple".
    const char* Expected[] = {"apple", "avocado", "apple"};
    for (const char* Want : Expected) {
        SCOPED_TRACE(Want);
        Variant Value;
        Grid->PositionDropDownList("a", Value);
        ASSERT_FALSE(Value.IsEmpty());
        EXPECT_EQ(Value.AsString(), Want);
        Grid->CurrentCell()->SetValue(Value);
    }
    // A handler's value is taken as it stands.
    Grid->OnComboGetValue = [](TObject*, TgxComboGrid*, int, int, int ComboDataRow,
                               Variant& Value) { Value = Variant(ComboDataRow * 10); };
    Variant Value;
    Grid->PositionDropDownList("c", Value);
    EXPECT_EQ(Value.AsInteger(), 40);
}

} // namespace

namespace {

// A saved list keeps its search as saved, even one with filling on and no
// search; a reset list is a new one again; a copied list carries its rows.
TEST_F(ComboGridSearch, SavedResetAndCopiedListsKeepTheirSettings) {
    TgxComboGrid* Saved = GiveColumnList(2, {"one", "two"});
    TgxCombo* SavedCombo = Grid->GetCol(2)->GetCombo();
    SavedCombo->SetAutoFill(true);
    // Setting asNone after filling is on leaves filling on with no search. Saving and reading the
    // list is expected to keep that pair as it is.
    SavedCombo->SetAutoSearch(asNone);
    SavedCombo->SetDropDownRows(6);
    TMemoryStream Stream;
    WriteComboList(*Saved, &Stream);
    // The stream is rewound so that reading starts at the data just written.
    Stream.Seek(0, soBeginning);
    TgxComboGrid* Read = GiveColumnList(3, {});
    ReadComboList(*Read, &Stream);
    EXPECT_TRUE(Read->AutoFill());
    EXPECT_EQ(Read->AutoSearch(), asNone);
    EXPECT_EQ(Read->DropDownRows(), 6);
    EXPECT_EQ(Read->GetGridRowCount(), 2);

    TgxCombo* Copy = Grid->GetCol(3)->GetCombo();
    // Assign copies the settings together with the rows, so the copy's list holds "two" in row 2.
    Copy->Assign(SavedCombo);
    EXPECT_TRUE(Copy->GetAutoFill());
    EXPECT_EQ(Copy->GetDropDownRows(), 6);
    ASSERT_EQ(Copy->GetGrid()->GetGridRowCount(), 2);
    EXPECT_EQ(Copy->GetGrid()->GetCellValue(1, 2).AsString(), "two");

    // Reset returns the combo to a new one's settings: filling off, 4 drop-down rows, and the
    // list's auto extents and painting on.
    SavedCombo->Reset();
    EXPECT_FALSE(SavedCombo->GetAutoFill());
    EXPECT_EQ(SavedCombo->GetAutoSearch(), asNone);
    EXPECT_EQ(SavedCombo->GetDropDownRows(), 4);
    EXPECT_TRUE(Saved->AutoComboExtents());
    EXPECT_TRUE(Saved->PaintEnabled());
}

} // namespace

namespace {

// The binary search of a sorted list looks at the middle row first and
// narrows from there; the rows it compares show the path it took.
TEST_F(ComboGridSearch, BinarySearchVisitsOnlyTheRowsOnItsPath) {
    // The compare handler records A, the row value it is shown, and compares the first Len
    // characters of A and B. The recorded values therefore trace the search path.
    FillList({"ab", "abc", "abd"}, true);
    DroppedList()->SetCompareType(ctOwn);
    std::vector<AnsiString> Visited;
    Grid->OnComboLCompareValue = [&](TObject*, const AnsiString& A, const AnsiString& B, int Len,
                                     int& Res) {
        Visited.push_back(A);
        Res = A.substr(0, Len).compare(B.substr(0, Len));
    };
    struct {
        const char* Text;
        bool WholeText;
        std::vector<AnsiString> Path;
        int Row;
        bool Found;
    } const Cases[] = {
        {"ab", true, {"abc", "ab"}, 1, true},
        {"abx", false, {"abc", "abd"}, 3, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        Visited.clear();
        // Found starts as the opposite of the expected result, so the call has to set it.
        bool Found = !C.Found;
        EXPECT_EQ(Grid->FindComboRow(C.Text, C.WholeText, Found), C.Row);
        EXPECT_EQ(Found, C.Found);
        EXPECT_EQ(Visited, C.Path);
    }
}

} // namespace

namespace {

// The list opens on the row the cell text leads to, only when it searches.
TEST_F(ComboGridSearch, PositionComboRowFollowsTheCellTextWhenSearching) {
    // The cell text "Cher" leaves the list on row 1 while no auto search is chosen. Once asTop is
    // set, the same text moves the list to "cherry" in row 3.
    GiveColumnList(1, {"apple", "banana", "cherry"});
    GoTo(1, 1);
    Grid->ComboInit(1, 1);
    Grid->CurrentCell()->SetValue(Variant(AnsiString("Cher")));
    Grid->PositionComboRow();
    EXPECT_EQ(ListRow(), 1);
    DroppedList()->SetAutoSearch(asTop);
    Grid->PositionComboRow();
    EXPECT_EQ(ListRow(), 3);
}

} // namespace
