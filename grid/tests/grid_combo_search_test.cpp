// Finding a list row from typed text: sorted lists by binary search,
// unsorted ones in order, the next match, type-ahead, and filling the
// cell from the row found.
#include "DropDownFixture.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <vector>

using namespace grid;

namespace {

// Each test works on the drop-down list that the fixture's Grid owns, and Fill replaces that
// list's rows before the grid's search methods are called.
class ComboSearch : public DropDownFixture {
protected:
    // The grid's own list, filled with Items.
    TgxComboGrid* Fill(std::initializer_list<const char*> Items, bool Sorted) {
        TgxComboGrid* List = Grid->GetCombo()->GetGrid();
        // Storing data in the list itself is turned on before any value is written, so the list
        // keeps the items the searches read back.
        List->SetStoreData(true);
        List->SetGridRowCount(static_cast<int>(Items.size()));
        // Data rows start at 1 and the items go into column 1 in the order given, so row N holds
        // the Nth item.
        int Row = 1;
        for (const char* Item : Items)
            List->SetCellValue(1, Row++, Variant(AnsiString(Item)));
        // The flag chooses between the halving search and the in-order one; Fill never sorts, so
        // callers pass items already in order when Sorted is true.
        List->SetValueColSorted(Sorted);
        return List;
    }
};

} // namespace

// Every hit returns its row with Found set; every miss returns the row where the halving stopped,
// so "abx" ends on 3 and "abcd" on 2, with Found false. Case is ignored, as "AB" finds row 1, and
// empty text is never found.
TEST_F(ComboSearch, ASortedListIsSearchedByHalves) {
    Fill({"ab", "abc", "abd"}, true);
    struct Case {
        const char* Text;
        bool Whole;
        int Row;
        bool Found;
    };
    // Whole asks for the whole text to match. Without it "a" is found at row 1 as a prefix of
    // "ab".
    for (const Case C :
         {Case{"ab", true, 1, true}, Case{"abx", false, 3, false}, Case{"", true, 1, false},
          Case{"", false, 1, false}, Case{"abd", true, 3, true}, Case{"AB", true, 1, true},
          Case{"a", false, 1, true}, Case{"zz", false, 3, false}, Case{"0", false, 1, false},
          Case{"abcd", true, 2, false}}) {
        // Found starts true so that each missing case proves the call writes false.
        bool Found = true;
        EXPECT_EQ(Grid->FindComboRow(C.Text, C.Whole, Found), C.Row) << C.Text;
        EXPECT_EQ(Found, C.Found) << C.Text;
    }
}

TEST_F(ComboSearch, ASortedSearchLooksAtFewRows) {
    Fill({"ab", "abc", "abd"}, true);
    std::vector<int> Asked;
    // ctOwn sends every comparison to OnComboLCompareValue, so the handler can record which rows
    // the search visits.
    Grid->GetCombo()->SetCompareType(ctOwn);
    Grid->OnComboLCompareValue = [&](TObject*, const AnsiString& A, const AnsiString& B, int Len,
                                     int& Result) {
        // Maps the list text back to its row number: "ab" is 1, "abc" 2, anything else 3.
        Asked.push_back(A == "ab" ? 1 : A == "abc" ? 2 : 3);
        // Only the first Len characters are compared, and the result is folded to -1, 0 or 1.
        Result = A.substr(0, Len).compare(B.substr(0, Len));
        Result = Result < 0 ? -1 : Result > 0;
    };
    bool Found = false;
    EXPECT_EQ(Grid->FindComboRow("ab", true, Found), 1);
    // With three rows the search first tries the middle row 2, then halves down to row 1 for "ab".
    EXPECT_EQ(Asked, (std::vector<int>{2, 1}));
    Asked.clear();
    EXPECT_EQ(Grid->FindComboRow("abx", false, Found), 3);
    EXPECT_FALSE(Found);
    // "abx" sorts after "abc", so the search goes up to row 3 and misses there; row 3 is still
    // returned.
    EXPECT_EQ(Asked, (std::vector<int>{2, 3}));

    // Without handlers every text compares equal.
    Grid->OnComboLCompareValue = nullptr;
    EXPECT_EQ(Grid->CompOwn("x", "y", 1), 0);
    // Texts of equal length compare equal here, but "xyz" against "ab" differs in length and does
    // not.
    EXPECT_TRUE(Grid->ComboValueEqual("xy", "ab"));
    EXPECT_FALSE(Grid->ComboValueEqual("xyz", "ab"));
}

TEST_F(ComboSearch, AnUnsortedListTakesTheFirstRowStartingWithTheText) {
    Fill({"New York", "Boston", "newark", "Bonn", "Bo"}, false);
    Grid->SetComboRow(1);
    struct Case {
        const char* Text;
        TgxComboCompareType Compare;
        int Row;
        bool Found;
    };
    // Case-insensitive "ne" stops at "New York" in row 1; case-sensitive skips it for "newark" in
    // row 3. "Bonnx" still finds "Bonn" at row 4, and the two misses return row 1 with Found
    // false.
    for (const Case C :
         {Case{"ne", ctCaseInsensitive, 1, true}, Case{"ne", ctCaseSensitive, 3, true},
          Case{"bon", ctCaseInsensitive, 4, true}, Case{"bos", ctCaseInsensitive, 2, true},
          Case{"Bonnx", ctCaseInsensitive, 4, true}, Case{"x", ctCaseInsensitive, 1, false},
          Case{"", ctCaseInsensitive, 1, false}}) {
        Grid->GetCombo()->SetCompareType(C.Compare);
        // Found starts opposite to the expected value, so each case proves the call writes it.
        bool Found = !C.Found;
        EXPECT_EQ(Grid->FindComboRow(C.Text, false, Found), C.Row) << C.Text;
        EXPECT_EQ(Found, C.Found) << C.Text;
    }
}

TEST_F(ComboSearch, TheNextMatchWrapsAround) {
    Fill({"Bonn", "Denver", "Berlin", "Dover", "Boston"}, false);
    bool Found = false;
    // The search starts after the current row, so from row 3 the next "B" item is "Boston" at row
    // 5.
    Grid->SetComboRow(3);
    EXPECT_EQ(Grid->FindNextComboRow("B", Found), 5);
    Grid->SetComboRow(5);
    // From the last row the search wraps round to "Bonn" at row 1.
    EXPECT_EQ(Grid->FindNextComboRow("B", Found), 1);
    EXPECT_TRUE(Found);
    // With no match the current row 5 is returned unchanged and Found is false.
    EXPECT_EQ(Grid->FindNextComboRow("X", Found), 5);
    EXPECT_FALSE(Found);
}

TEST_F(ComboSearch, TypeAheadGrowsWithinTwoSecondsAndStartsAgainAfter) {
    // The type-ahead reads its time from this clock; Advance moves it by the given amount, and the
    // test treats that amount as milliseconds.
    ManualClock Clock(0.0, 100000);
    ScopedClock Use(Clock);
    Fill({"Apple", "Apricot", "Banana", "Berry", "Blue"}, true);
    bool Found = false;
    // "b" on its own lands on "Banana" at row 3.
    EXPECT_EQ(Grid->FindComboString("b", Found), 3);
    EXPECT_TRUE(Found);
    // 1999 stays inside the two-second window, so "l" is appended and "bl" finds "Blue" at row 5.
    Clock.Advance(1999);
    EXPECT_EQ(Grid->FindComboString("l", Found), 5);
    EXPECT_EQ(Grid->ComboSearchValue(), "bl");
    // A further 2000 closes the window, so the search text starts again from "a" and finds
    // "Apple".
    Clock.Advance(2000);
    EXPECT_EQ(Grid->FindComboString("a", Found), 1);
    EXPECT_EQ(Grid->ComboSearchValue(), "a");
    Clock.Advance(10);
    // "ap" still fits "Apple", and "apr" moves on to "Apricot" at row 2.
    EXPECT_EQ(Grid->FindComboString("p", Found), 1);
    EXPECT_EQ(Grid->FindComboString("r", Found), 2);
    EXPECT_EQ(Grid->ComboSearchValue(), "apr");
    // A key that matches nothing keeps what was typed.
    EXPECT_EQ(Grid->FindComboString("z", Found), 2);
    EXPECT_FALSE(Found);
    EXPECT_EQ(Grid->ComboSearchValue(), "apr");
    // The first reset clears a non-empty search text and returns true; with nothing left to clear,
    // the second returns false.
    EXPECT_TRUE(Grid->ResetComboSearchValue());
    EXPECT_FALSE(Grid->ResetComboSearchValue());
}

TEST_F(ComboSearch, TheFoundRowIsScrolledWhereAutoSearchSays) {
    TgxComboGrid* List = Fill({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}, true);
    // The list is four rows high and twelve items leave room to scroll.
    List->SetBounds(0, 0, 100, 4 * List->DefaultRowHeight());
    List->SetDropDownRows(4);
    struct Case {
        TgxComboAutoSearchType Search;
        int Top;
    };
    // After moving to row 7, asTop puts it first (top 7), asBottom last (rows 4 to 7), and
    // asCenter gives top 6.
    for (const Case C : {Case{asTop, 7}, Case{asBottom, 4}, Case{asCenter, 6}}) {
        List->SetAutoSearch(C.Search);
        // Each case starts scrolled to the top with row 1 current, so any scrolling comes only
        // from the move to row 7.
        Grid->SetComboRow(1);
        List->SetTopRow(List->GetDisplayRow(1));
        Grid->SetComboRow(7);
        EXPECT_EQ(List->GetDataRow(List->Row()), 7);
        EXPECT_EQ(List->GetDataRow(List->TopRow()), C.Top) << static_cast<int>(C.Search);
    }
}

TEST_F(ComboSearch, AutoFillNeedsASearch) {
    TgxCombo* Combo = Grid->GetCombo();
    EXPECT_EQ(Combo->GetAutoSearch(), asNone);
    Combo->SetAutoFill(true);
    // Turning auto-fill on while the search is asNone switches it to asTop.
    EXPECT_EQ(Combo->GetAutoSearch(), asTop);
    Combo->SetAutoFill(false);
    Combo->SetAutoSearch(asCenter);
    Combo->SetAutoFill(true);
    // A search setting other than asNone is kept when auto-fill is turned on.
    EXPECT_EQ(Combo->GetAutoSearch(), asCenter);
}

TEST_F(ComboSearch, TypedTextIsCompletedFromTheList) {
    TgxComboGrid* List = GiveColumnList(1, {"Boston", "New York", "Newark"});
    List->SetAutoFill(true);
    GoTo(1, 1);
    struct Case {
        TgxConvertCase Convert;
        const char* WhileTyping;
        const char* OnExit;
    };
    // afcOnEdit fixes the case while typing, afcOnExit only when CheckSetAutoFillValue runs, and
    // afcNone never, so the typed "ne" stays lower case.
    for (const Case C :
         {Case{afcOnEdit, "New York", "New York"}, Case{afcOnExit, "new York", "New York"},
          Case{afcNone, "new York", "new York"}}) {
        List->SetAutoFillConvertCase(C.Convert);
        // Clears the combo state left by the previous case, so each case fills afresh.
        Grid->ResetComboInit(false);
        Grid->ResetLastUsedCombo();
        // Puts "ne" in the cell with the caret after both characters, as if they had been typed.
        Grid->SetCurrentValue(Variant(AnsiString("ne")), false, true);
        Grid->CurrentCell()->SetSelStart(2);
        ASSERT_EQ(CurrentText(), "ne");
        // "ne" matches "New York" at row 2, the first item that starts with it.
        EXPECT_TRUE(Grid->PositionAutoFill(false));
        EXPECT_EQ(CurrentText(), C.WhileTyping) << static_cast<int>(C.Convert);
        EXPECT_EQ(Grid->CurrentCell()->SelStart(), 2);
        // The filled-in rest "w York" is selected from position 2, 6 characters long, so the next
        // typed key replaces it.
        EXPECT_EQ(Grid->CurrentCell()->SelLength(), 6);
        Grid->CheckSetAutoFillValue();
        EXPECT_EQ(CurrentText(), C.OnExit) << static_cast<int>(C.Convert);
    }
}

TEST_F(ComboSearch, ATypedKeyPositionsAnUnsortedListOnItsInitial) {
    TgxComboGrid* List = Fill({"Bonn", "Denver", "Berlin"}, false);
    List->SetAutoSearch(asTop);
    Variant Value;
    // With asTop a key on an unsorted list takes the first item starting with it: "d" gives
    // "Denver" at row 2.
    Grid->PositionDropDownList("d", Value);
    EXPECT_EQ(Value.AsString(), "Denver");
    EXPECT_EQ(List->GetDataRow(List->Row()), 2);
    // A key that matches nothing leaves Value empty.
    Grid->PositionDropDownList("x", Value);
    EXPECT_TRUE(Value.IsEmpty());
    List->SetAutoSearch(asNone);
    // With asNone no search is made, even though "b" would match "Bonn".
    Grid->PositionDropDownList("b", Value);
    EXPECT_TRUE(Value.IsEmpty());
}

// A character of two, three or four bytes typed into a list-only cell
// searches on the whole character, in a sorted list and in an unsorted one.
TEST_F(ComboSearch, TypeAheadSearchesOnTheWholeTypedCharacter) {
    ManualClock Clock(0.0, 50000);
    ScopedClock Use(Clock);
    // Two, three and four bytes.
    const AnsiString E = "\xC3\xA9"; // é
    const AnsiString Euro = "\xE2\x82\xAC";
    const AnsiString Sun = "\xE6\x97\xA5";
    const AnsiString Face = "\xF0\x9F\x98\x80";
    // Two items start with E, so pressing E again can move between them.
    const std::vector<AnsiString> Items = {
        "apple",      "zebra",         E + "clair",         E + "t" + E,
        Euro + "uro", Face + " smile", Sun + "\xE6\x9C\xAC"};
    struct Step {
        AnsiString Typed;
        AnsiString Cell;
    };
    // In each case the search starts afresh from an empty cell.
    struct Case {
        bool Sorted;
        std::vector<Step> Steps;
    };
    // In the unsorted cases each repeated E moves the cell to the other E item and back again. In
    // the sorted cases E followed by "t" narrows the search to E + "t".
    const Case Cases[] = {
        {false, {{E, E + "clair"}, {E, E + "t" + E}, {E, E + "clair"}}},
        {false, {{Euro, Euro + "uro"}}},
        {false, {{Face, Face + " smile"}}},
        {false, {{Sun, Items[6]}}},
        {true, {{E, E + "clair"}, {"t", E + "t" + E}}},
        {true, {{Euro, Euro + "uro"}}},
        {true, {{Face, Face + " smile"}}},
        {true, {{"z", "zebra"}}},
    };
    for (const Case& C : Cases) {
        // Sorted cases get the items in AnsiCompareText order, which is the order the halving
        // search relies on.
        std::vector<AnsiString> Sorted = Items;
        if (C.Sorted)
            std::sort(Sorted.begin(), Sorted.end(), [](const AnsiString& A, const AnsiString& B) {
                return AnsiCompareText(A, B) < 0;
            });
        // Each case builds a fresh list for column 1.
        TgxComboGrid* List = GiveColumnList(1, {});
        List->SetGridRowCount(static_cast<int>(Sorted.size()));
        for (std::size_t I = 0; I < Sorted.size(); ++I)
            List->SetCellValue(1, static_cast<int>(I) + 1, Variant(Sorted[I]));
        List->SetValueColSorted(C.Sorted);
        List->SetAutoSearch(asTop);
        // ddDropDownList makes the cell list-only, so typed keys search the list rather than edit
        // text.
        Grid->GetCol(1)->SetDropDownStyle(ddDropDownList);
        // The value is blanked while another cell is current, and then the cell is entered, so
        // each case begins from an empty cell.
        GoTo(2, 2);
        Grid->SetCellValue(1, 2, Variant(AnsiString()));
        GoTo(1, 2);
        // 2500 puts any earlier type-ahead past its two-second window.
        Clock.Advance(2500);
        for (const Step& S : C.Steps) {
            SCOPED_TRACE(std::string(C.Sorted ? "sorted, " : "unsorted, ") + S.Typed);
            // 100 between keys keeps all the steps of one case inside a single type-ahead window.
            Clock.Advance(100);
            // One key makes the character; the platform hands it on byte by byte.
            TypeKey(Editor()->Widget(), 0, QString::fromStdString(S.Typed));
            EXPECT_EQ(CurrentText(), S.Cell);
        }
    }
}
