// Finding a list row from typed text: sorted lists by binary search,
// unsorted ones in order, the next match, type-ahead, and filling the
// cell from the row found.
#include "DropDownFixture.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <vector>
#include "FormTextFixture.h"

using namespace grid;

namespace {

class ComboSearch : public DropDownFixture {
protected:
    // The grid's own list, filled with Items.
    TgxComboGrid* Fill(std::initializer_list<const char*> Items, bool Sorted) {
        // Data storage is turned on before the rows are filled; list rows count from 1, so the
        // first item lands in row 1.
        TgxComboGrid* List = Grid->GetCombo()->GetGrid();
        List->SetStoreData(true);
        List->SetGridRowCount(static_cast<int>(Items.size()));
        int Row = 1;
        for (const char* Item : Items)
            List->SetCellValue(1, Row++, Variant(AnsiString(Item)));
        // SetValueColSorted only marks the list as sorted and does not reorder it, so callers that
        // pass true give the items in ascending order already.
        List->SetValueColSorted(Sorted);
        return List;
    }
    // Column 1 picks from its own list of Items only, sorted the way the
    // list compares when Sorted; the cell at (1,2) is emptied and current.
    void PickOnlyFrom(std::vector<AnsiString> Items, bool Sorted) {
        // Sorting with AnsiCompareText first lets a search by halves meet the items in the order
        // it relies on, because the sorted flag alone does not reorder them.
        if (Sorted)
            std::sort(Items.begin(), Items.end(), [](const AnsiString& A, const AnsiString& B) {
                return AnsiCompareText(A, B) < 0;
            });
        TgxComboGrid* List = GiveColumnList(1, {});
        List->SetGridRowCount(static_cast<int>(Items.size()));
        for (std::size_t I = 0; I < Items.size(); ++I)
            List->SetCellValue(1, static_cast<int>(I) + 1, Variant(Items[I]));
        List->SetValueColSorted(Sorted);
        // A search kind is needed for a typed key to move the list; with asNone,
        // PositionDropDownList finds nothing, as a later test shows.
        List->SetAutoSearch(asTop);
        // ddDropDownList makes the cell pick-only, so a typed key searches the list instead of
        // editing the text.
        Grid->GetCol(1)->SetDropDownStyle(ddDropDownList);
        // The cell is emptied while another cell is current and only then made current, so every
        // round of typing starts from an empty cell.
        GoTo(2, 2);
        Grid->SetCellValue(1, 2, Variant(AnsiString()));
        GoTo(1, 2);
    }
};

} // namespace

// Cases run against "ab", "abc", "abd" in the default case-insensitive mode; every expected row is
// a real list row, even when Found is false.
TEST_F(ComboSearch, ASortedListIsSearchedByHalves) {
    Fill({"ab", "abc", "abd"}, true);
    struct Case {
        const char* Text;
        bool Whole;
        int Row;
        bool Found;
    };
    // Worked: "abx", which sorts after "abd", ends at row 3 unfound; "abcd" as whole text ends at
    // row 2 ("abc") unfound; "AB" finds row 1 because case is ignored; "0" before every value
    // gives row 1, "zz" after every value gives row 3.
    for (const Case C :
         {Case{"ab", true, 1, true}, Case{"abx", false, 3, false}, Case{"", true, 1, false},
          Case{"", false, 1, false}, Case{"abd", true, 3, true}, Case{"AB", true, 1, true},
          Case{"a", false, 1, true}, Case{"zz", false, 3, false}, Case{"0", false, 1, false},
          Case{"abcd", true, 2, false}}) {
        // Found starts true, so the cases that expect false show that the call clears it.
        bool Found = true;
        EXPECT_EQ(Grid->FindComboRow(C.Text, C.Whole, Found), C.Row) << C.Text;
        EXPECT_EQ(Found, C.Found) << C.Text;
    }
}

TEST_F(ComboSearch, ASortedSearchLooksAtFewRows) {
    Fill({"ab", "abc", "abd"}, true);
    std::vector<int> Asked;
    // ctOwn routes every comparison through the grid's handlers, which lets the test record which
    // list values the search visits.
    Grid->GetCombo()->SetCompareType(ctOwn);
    Grid->OnComboLCompareValue = [&](TObject*, const AnsiString& A, const AnsiString& B, int Len,
                                     int& Result) {
        // Maps the list value being compared to its row number; any value other than "ab" or "abc"
        // counts as row 3.
        Asked.push_back(A == "ab" ? 1 : A == "abc" ? 2 : 3);
        // Compares only the first Len characters of each side, case-sensitively.
        Result = A.substr(0, Len).compare(B.substr(0, Len));
        // Reduces the result to -1, 0 or 1; the bool from Result > 0 converts to 1 or 0.
        Result = Result < 0 ? -1 : Result > 0;
    };
    bool Found = false;
    EXPECT_EQ(Grid->FindComboRow("ab", true, Found), 1);
    // With three rows the search by halves reads the middle row 2 first and then row 1, and no
    // other rows.
    EXPECT_EQ(Asked, (std::vector<int>{2, 1}));
    Asked.clear();
    EXPECT_EQ(Grid->FindComboRow("abx", false, Found), 3);
    EXPECT_FALSE(Found);
    // For "abx" the middle row 2 sends the search to row 3, where it ends without a match.
    EXPECT_EQ(Asked, (std::vector<int>{2, 3}));

    // Without handlers every text compares equal.
    Grid->OnComboLCompareValue = nullptr;
    // With ctOwn still set and the handler removed, CompOwn gives 0, so ComboValueEqual rests on
    // length alone: two characters against two are equal, three against two are not.
    EXPECT_EQ(Grid->CompOwn("x", "y", 1), 0);
    EXPECT_TRUE(Grid->ComboValueEqual("xy", "ab"));
    EXPECT_FALSE(Grid->ComboValueEqual("xyz", "ab"));
}

TEST_F(ComboSearch, AnUnsortedListTakesTheFirstRowStartingWithTheText) {
    Fill({"New York", "Boston", "newark", "Bonn", "Bo"}, false);
    // The current list row is set to 1 first, because a text found nowhere in an unsorted list
    // returns the current row.
    Grid->SetComboRow(1);
    struct Case {
        const char* Text;
        TgxComboCompareType Compare;
        int Row;
        bool Found;
    };
    // Worked: "ne" ignoring case stops at row 1 "New York", but case-sensitive it goes on to row 3
    // "newark"; "Bonnx" has no full match and takes row 4 "Bonn", which shares the most of its
    // start, with Found true; "x" and "" fall back to the current row 1 with Found false.
    for (const Case C :
         {Case{"ne", ctCaseInsensitive, 1, true}, Case{"ne", ctCaseSensitive, 3, true},
          Case{"bon", ctCaseInsensitive, 4, true}, Case{"bos", ctCaseInsensitive, 2, true},
          Case{"Bonnx", ctCaseInsensitive, 4, true}, Case{"x", ctCaseInsensitive, 1, false},
          Case{"", ctCaseInsensitive, 1, false}}) {
        // The compare type is set on the combo in every round, so no case depends on the one
        // before it.
        Grid->GetCombo()->SetCompareType(C.Compare);
        // Found starts as the opposite of the expected value, so the check passes only if the call
        // sets it.
        bool Found = !C.Found;
        EXPECT_EQ(Grid->FindComboRow(C.Text, false, Found), C.Row) << C.Text;
        EXPECT_EQ(Found, C.Found) << C.Text;
    }
}

// In Bonn, Denver, Berlin, Dover, Boston the rows starting with B are 1, 3 and 5.
TEST_F(ComboSearch, TheNextMatchWrapsAround) {
    Fill({"Bonn", "Denver", "Berlin", "Dover", "Boston"}, false);
    bool Found = false;
    Grid->SetComboRow(3);
    // From row 3 the search starts after the current row, so Berlin itself is skipped and Boston
    // in row 5 is found.
    EXPECT_EQ(Grid->FindNextComboRow("B", Found), 5);
    Grid->SetComboRow(5);
    // From the last row the search wraps round to row 1.
    EXPECT_EQ(Grid->FindNextComboRow("B", Found), 1);
    EXPECT_TRUE(Found);
    // With nothing matching, the current row 5 comes back and Found turns false.
    EXPECT_EQ(Grid->FindNextComboRow("X", Found), 5);
    EXPECT_FALSE(Found);
}

TEST_F(ComboSearch, TypeAheadGrowsWithinTwoSecondsAndStartsAgainAfter) {
    // A manual clock, installed for this scope, lets the test move time by hand instead of
    // waiting.
    ManualClock Clock(0.0, 100000);
    ScopedClock Use(Clock);
    // Sorted rows: Apple 1, Apricot 2, Banana 3, Berry 4, Blue 5; "b" first matches Banana.
    Fill({"Apple", "Apricot", "Banana", "Berry", "Blue"}, true);
    bool Found = false;
    EXPECT_EQ(Grid->FindComboString("b", Found), 3);
    EXPECT_TRUE(Found);
    // 1999 ms is still inside the two-second window, so "l" extends the search text to "bl", first
    // matched by Blue in row 5.
    Clock.Advance(1999);
    EXPECT_EQ(Grid->FindComboString("l", Found), 5);
    EXPECT_EQ(Grid->ComboSearchValue(), "bl");
    // A full 2000 ms closes the window: "a" starts a new search and finds Apple in row 1.
    Clock.Advance(2000);
    EXPECT_EQ(Grid->FindComboString("a", Found), 1);
    EXPECT_EQ(Grid->ComboSearchValue(), "a");
    Clock.Advance(10);
    // "ap" still matches Apple; adding "r" makes "apr", first matched by Apricot in row 2.
    EXPECT_EQ(Grid->FindComboString("p", Found), 1);
    EXPECT_EQ(Grid->FindComboString("r", Found), 2);
    EXPECT_EQ(Grid->ComboSearchValue(), "apr");
    // A key that matches nothing keeps what was typed.
    EXPECT_EQ(Grid->FindComboString("z", Found), 2);
    EXPECT_FALSE(Found);
    EXPECT_EQ(Grid->ComboSearchValue(), "apr");
    // The first reset reports true because there was search text to clear; the second finds it
    // empty and reports false.
    EXPECT_TRUE(Grid->ResetComboSearchValue());
    EXPECT_FALSE(Grid->ResetComboSearchValue());
}

// Twelve rows with four shown and row 7 chosen: asTop shows rows 7-10, asBottom shows 4-7 with row
// 7 last, asCenter shows 6-9 with row 7 second.
TEST_F(ComboSearch, TheFoundRowIsScrolledWhereAutoSearchSays) {
    TgxComboGrid* List = Fill({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}, true);
    // The height of exactly four default rows makes the list show four rows at a time.
    List->SetBounds(0, 0, 100, 4 * List->DefaultRowHeight());
    List->SetDropDownRows(4);
    struct Case {
        TgxComboAutoSearchType Search;
        int Top;
    };
    for (const Case C : {Case{asTop, 7}, Case{asBottom, 4}, Case{asCenter, 6}}) {
        List->SetAutoSearch(C.Search);
        Grid->SetComboRow(1);
        // Each round starts scrolled so that data row 1 is at the top; data and display rows are
        // converted both ways.
        List->SetTopRow(List->GetDisplayRow(1));
        Grid->SetComboRow(7);
        EXPECT_EQ(List->GetDataRow(List->Row()), 7);
        EXPECT_EQ(List->GetDataRow(List->TopRow()), C.Top) << static_cast<int>(C.Search);
    }
}

// SetAutoFill(true) raises a missing search kind to asTop but leaves a kind already chosen as it
// is.
TEST_F(ComboSearch, AutoFillNeedsASearch) {
    TgxCombo* Combo = Grid->GetCombo();
    EXPECT_EQ(Combo->GetAutoSearch(), asNone);
    Combo->SetAutoFill(true);
    EXPECT_EQ(Combo->GetAutoSearch(), asTop);
    Combo->SetAutoFill(false);
    Combo->SetAutoSearch(asCenter);
    Combo->SetAutoFill(true);
    EXPECT_EQ(Combo->GetAutoSearch(), asCenter);
}

// List rows Boston, New York, Newark; "ne" first matches New York, whose 8 characters complete the
// typed 2, leaving a selected tail of 6 starting at position 2.
TEST_F(ComboSearch, TypedTextIsCompletedFromTheList) {
    TgxComboGrid* List = GiveColumnList(1, {"Boston", "New York", "Newark"});
    List->SetAutoFill(true);
    GoTo(1, 1);
    struct Case {
        TgxConvertCase Convert;
        const char* WhileTyping;
        const char* OnExit;
    };
    // afcOnEdit takes the list's letter case at once; afcOnExit keeps the typed "new" while typing
    // and changes it at CheckSetAutoFillValue; afcNone never changes it.
    for (const Case C :
         {Case{afcOnEdit, "New York", "New York"}, Case{afcOnExit, "new York", "New York"},
          Case{afcNone, "new York", "new York"}}) {
        List->SetAutoFillConvertCase(C.Convert);
        Grid->ResetComboInit(false);
        Grid->ResetLastUsedCombo();
        // The text is set and the caret placed after its two characters before completion runs, as
        // a key press would leave them.
        Grid->SetCurrentValue(Variant(AnsiString("ne")), false, true);
        Grid->CurrentCell()->SetSelStart(2);
        ASSERT_EQ(CurrentText(), "ne");
        EXPECT_TRUE(Grid->PositionAutoFill(false));
        EXPECT_EQ(CurrentText(), C.WhileTyping) << static_cast<int>(C.Convert);
        EXPECT_EQ(Grid->CurrentCell()->SelStart(), 2);
        EXPECT_EQ(Grid->CurrentCell()->SelLength(), 6);
        // CheckSetAutoFillValue applies the case rule that is due when the edit ends.
        Grid->CheckSetAutoFillValue();
        EXPECT_EQ(CurrentText(), C.OnExit) << static_cast<int>(C.Convert);
    }
}

// Unsorted Bonn, Denver, Berlin: "d" finds Denver in data row 2, moves the list there and hands
// back its value.
TEST_F(ComboSearch, ATypedKeyPositionsAnUnsortedListOnItsInitial) {
    TgxComboGrid* List = Fill({"Bonn", "Denver", "Berlin"}, false);
    List->SetAutoSearch(asTop);
    Variant Value;
    Grid->PositionDropDownList("d", Value);
    EXPECT_EQ(Value.AsString(), "Denver");
    EXPECT_EQ(List->GetDataRow(List->Row()), 2);
    // A key matching nothing leaves Value empty.
    Grid->PositionDropDownList("x", Value);
    EXPECT_TRUE(Value.IsEmpty());
    // With asNone the call finds nothing, even though "b" would match Bonn.
    List->SetAutoSearch(asNone);
    Grid->PositionDropDownList("b", Value);
    EXPECT_TRUE(Value.IsEmpty());
}

// A character of two, three or four bytes typed into a list-only cell
// searches on the whole character, in a sorted list and in an unsorted one.
TEST_F(ComboSearch, TypeAheadSearchesOnTheWholeTypedCharacter) {
    // The clock moves only when advanced, so each 2500 ms step below ends any search text left
    // from the previous case.
    ManualClock Clock(0.0, 50000);
    ScopedClock Use(Clock);
    // Two, three and four bytes.
    const AnsiString E = "\xC3\xA9"; // é
    const AnsiString Euro = "\xE2\x82\xAC";
    const AnsiString Sun = "\xE6\x97\xA5";
    const AnsiString Face = "\xF0\x9F\x98\x80";
    // The items mix plain ASCII entries with entries that start with characters of two, three and
    // four bytes.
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
    // Unsorted, typing the two-byte character three times cycles through the entries that start
    // with it and wraps back to the first; sorted, a second key "t" inside the window extends the
    // search text to that character plus "t".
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
        // Each case builds its list anew, sorted or not, and starts from an empty current cell.
        PickOnlyFrom(Items, C.Sorted);
        // 2500 ms is past the two-second window, so the first key of each case starts a new
        // search.
        Clock.Advance(2500);
        for (const Step& S : C.Steps) {
            SCOPED_TRACE(std::string(C.Sorted ? "sorted, " : "unsorted, ") + S.Typed);
            // 100 ms keeps each later step inside the window, so it extends or cycles the running
            // search.
            Clock.Advance(100);
            // One key makes the character; the platform hands it on byte by byte.
            TypeKey(Editor()->Widget(), 0, QString::fromStdString(S.Typed));
            EXPECT_EQ(CurrentText(), S.Cell);
        }
    }
}

// A typed letter finds the list's entries that begin with it and its
// accents: é typed finds an entry written as e and a combining accent, e
// typed does not; an emoji with its tone and a flag, which come one part
// after the other, find their entries as the search text grows.
TEST_F(ComboSearch, TypeAheadTakesALetterWithItsMarks) {
    // As above, the clock moves only when advanced, so each case's 2500 ms step starts a new
    // search.
    ManualClock Clock(0.0, 50000);
    ScopedClock Use(Clock);
    const AnsiString Ecole = "e\xCC\x81" "cole";     // école, decomposed
    const AnsiString Alpha = "\xCE\xB1\xCC\x81" "ν"; // άν, decomposed
    const std::vector<AnsiString> Items = {Ecole, "ecru", Alpha, "αβ", "👍🏽 ok", "👍 no",
                                           "🇬🇷 GR", "🇬🇧 GB"};
    struct Case {
        bool Sorted;
        const char* Typed;
        AnsiString Cell;
    };
    const Case Cases[] = {
        {false, "\xC3\xA9", Ecole}, {false, "e", "ecru"},       {false, "\xCE\x86", Alpha},
        {false, "α", "αβ"},         {true, "e", "ecru"},
        {true, "\xCE\xAC", Alpha},  {true, "α", "αβ"},         {true, "👍", "👍 no"},
        {true, "👍🏽", "👍🏽 ok"},     {true, "🇬🇧", "🇬🇧 GB"},
    };
    // The list is rebuilt in every case, so its sorted flag and item order match the case's Sorted
    // field.
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Sorted ? "sorted, " : "unsorted, ") + C.Typed);
        PickOnlyFrom(Items, C.Sorted);
        Clock.Advance(2500);
        // fromUtf8 turns the typed bytes into text of one or more code points, all sent with a
        // single key.
        TypeKey(Editor()->Widget(), 0, QString::fromUtf8(C.Typed));
        EXPECT_EQ(CurrentText(), C.Cell);
    }
}

// A combo's list settings, and finding a row of the list from typed text:
// the comparisons, the sorted and unsorted searches, type-ahead with its
// two-second reset, moving the list to the found row, and auto-fill of the
// typed cell text.
using namespace grid;

namespace {

// A fixture that works on the list the grid shows when it is dropped, with helpers that fill it
// and set its current row by data row.
class ComboSearchTest : public DropDownFixture {
protected:
    // The grid's own list holds Items in its value column.
    TgxComboGrid* Fill(std::initializer_list<const char*> Items, bool Sorted) {
        TgxComboGrid* List = DroppedList();
        List->SetStoreData(true);
        List->SetGridRowCount(static_cast<int>(Items.size()));
        int Row = 1;
        for (const char* Item : Items) List->SetCellValue(1, Row++, Variant(AnsiString(Item)));
        // Sorting is declared here on the grid's combo rather than on the list grid; the items are
        // still written in the order given.
        Grid->GetCombo()->SetValueColSorted(Sorted);
        return List;
    }
    // Converts the data row to a display row before moving the list's current cell, keeping its
    // column.
    void SetListRow(int DataRow) {
        TgxComboGrid* List = DroppedList();
        List->SetCurrentCell(List->Col(), List->GetDisplayRow(DataRow));
    }
};

// Column 2 may have no combo of its own; SetParentCombo(false) then gives it one before the
// defaults are checked.
TEST_F(ComboSearchTest, ANewListHasTheDocumentedSettingsAndParents) {
    TgxCombo* Combo = Grid->GetCol(2)->GetCombo();
    if (!Combo) {
        Grid->GetCol(2)->SetParentCombo(false);
        Combo = Grid->GetCol(2)->GetCombo();
    }
    ASSERT_NE(Combo, nullptr);
    TgxComboGrid* List = Combo->GetGrid();
    // The list reports itself as its own grid and links back both to the parent grid and to the
    // combo that owns it.
    EXPECT_EQ(List->GetGrid(), List);
    EXPECT_EQ(List->GetParentGrid(), Grid);
    EXPECT_EQ(List->GetParentGridCombo(), Combo);
    EXPECT_TRUE(List->IsComboGrid());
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
    EXPECT_FALSE(Combo->GetAutoLookup());
}

TEST_F(ComboSearchTest, SwitchingAutoFillOnTurnsAMissingSearchOn) {
    TgxCombo* Combo = Grid->GetCombo();
    Combo->SetAutoFill(true);
    EXPECT_EQ(Combo->GetAutoSearch(), asTop);
    Combo->SetAutoFill(false);
    Combo->SetAutoSearch(asCenter);
    Combo->SetAutoFill(true);
    EXPECT_EQ(Combo->GetAutoSearch(), asCenter);
}

// Column 2's list holds x and y; Assign copies both the settings and the rows, so the grid's combo
// then has the same row count and "y" in row 2.
TEST_F(ComboSearchTest, AssignCopiesAnotherCombosListAndSettings) {
    TgxComboGrid* Source = GiveColumnList(2, {"x", "y"});
    Grid->GetCol(2)->GetCombo()->SetDropDownRows(7);
    Grid->GetCol(2)->GetCombo()->SetCompareType(ctCaseSensitive);
    TgxCombo* Target = Grid->GetCombo();
    Target->Assign(Grid->GetCol(2)->GetCombo());
    EXPECT_EQ(Target->GetDropDownRows(), 7);
    EXPECT_EQ(Target->GetCompareType(), ctCaseSensitive);
    ASSERT_EQ(Target->GetGrid()->GetGridRowCount(), Source->GetGridRowCount());
    EXPECT_EQ(Target->GetGrid()->GetCellValue(1, 2).AsString(), "y");
}

// Only the sign of each result is checked, so any mode may return any magnitude.
TEST_F(ComboSearchTest, ComparisonsFollowTheCompareType) {
    struct Case {
        TgxComboCompareType Type;
        const char *A, *B;
        int Len;
        int Sign;
    } const Cases[] = {
        {ctCaseSensitive, "", "", 0, 0},
        {ctCaseSensitive, "a", "", 0, 1},
        {ctCaseSensitive, "", "a", 0, -1},
        {ctCaseSensitive, "abc", "abd", 0, 1},  // n 0 compares no characters
        {ctCaseSensitive, "abc", "abd", 2, 0},
        {ctCaseSensitive, "abc", "abd", 3, -1},
        {ctCaseSensitive, "ABC", "abc", 3, 1},
        {ctCaseInsensitive, "ABC", "abc", 3, 0},
        {ctCaseInsensitive, "", "x", 0, -1},
        {ctOwn, "anything", "else", 4, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.A) + " / " + C.B + " n=" + std::to_string(C.Len));
        Grid->GetCombo()->SetCompareType(C.Type);
        const int R = Grid->ComboCompare(C.A, C.B, C.Len);
        // (R > 0) - (R < 0) reduces any result to -1, 0 or 1.
        EXPECT_EQ((R > 0) - (R < 0), C.Sign);
    }
    // The ctOwn rows rely on the comparison without handlers giving 0, which leaves length as the
    // only difference.
    struct EqualCase {
        TgxComboCompareType Type;
        const char *A, *B;
        bool Equal;
    } const Equals[] = {
        {ctCaseInsensitive, "", "", true},     {ctCaseInsensitive, "ab", "abc", false},
        {ctCaseInsensitive, "AB", "ab", true}, {ctCaseSensitive, "AB", "ab", false},
        {ctOwn, "x", "y", true},               {ctOwn, "x", "yy", false},
    };
    for (const EqualCase& C : Equals) {
        SCOPED_TRACE(std::string(C.A) + " == " + C.B);
        Grid->GetCombo()->SetCompareType(C.Type);
        EXPECT_EQ(Grid->ComboValueEqual(C.A, C.B), C.Equal);
    }
}

TEST_F(ComboSearchTest, OwnComparisonTakesTheLastHandlersResult) {
    Grid->GetCombo()->SetCompareType(ctOwn);
    std::vector<int> Lengths;
    // The handler without a length runs first and sets 5.
    Grid->OnComboCompareValue = [](TObject*, const AnsiString&, const AnsiString&, int& Result) {
        Result = 5;
    };
    EXPECT_EQ(Grid->ComboCompare("a", "b", 1), 5);
    // The length handler receives Result already set by the other handler, so negating it gives
    // -5; it also sees the Len of 1 passed to ComboCompare.
    Grid->OnComboLCompareValue = [&](TObject*, const AnsiString&, const AnsiString&, int Len,
                                     int& Result) {
        Lengths.push_back(Len);
        Result = -Result;
    };
    EXPECT_EQ(Grid->ComboCompare("a", "b", 1), -5);
    EXPECT_EQ(Lengths, std::vector<int>{1});
}

// Each case refills the list with "ab", "abc", "abd", "b" and sets the current row, which an
// unsorted search with no match returns.
TEST_F(ComboSearchTest, FindComboRowFindsThePrefixOrTheFallbackRow) {
    struct Case {
        const char* What;
        bool Sorted;
        const char* Text;
        bool Whole;
        int CurrentRow;
        int Row;
        bool Found;
    } const Cases[] = {
        {"sorted, empty text", true, "", false, 3, 1, false},
        {"unsorted, empty text", false, "", false, 3, 1, false},
        {"sorted, whole prefix finds the earliest", true, "ab", true, 2, 1, true},
        {"sorted, no whole match falls before the insertion point", true, "abx", false, 1, 3,
         false},
        {"sorted, longer text than every value", true, "abcz", false, 1, 2, true},
        {"sorted, before every value", true, "0", false, 2, 1, false},
        {"sorted, after every value", true, "zz", false, 1, 4, false},
        {"sorted, case-insensitive", true, "ABD", true, 1, 3, true},
        {"unsorted, first whole-text match wins", false, "ab", false, 4, 1, true},
        {"unsorted, longest common prefix", false, "abq", false, 4, 1, true},
        {"unsorted, nothing matches keeps the current row", false, "q", false, 3, 3, false},
    };
    // Worked: sorted "abcz" goes past "abc" yet gives row 2 with Found true; sorted "zz" gives the
    // last row 4; unsorted "abq" shares "ab" with row 1 and takes it as found; unsorted "q" keeps
    // the current row 3.
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        Fill({"ab", "abc", "abd", "b"}, C.Sorted);
        SetListRow(C.CurrentRow);
        bool Found = !C.Found;
        EXPECT_EQ(Grid->FindComboRow(C.Text, C.Whole, Found), C.Row);
        EXPECT_EQ(Found, C.Found);
    }
}

// With no rows at all, both the sorted and the unsorted search give row 0 and Found false.
TEST_F(ComboSearchTest, AnEmptyListGivesRowZeroForAnEmptyText) {
    for (bool Sorted : {false, true}) {
        Fill({}, Sorted);
        bool Found = true;
        EXPECT_EQ(Grid->FindComboRow("", false, Found), 0);
        EXPECT_FALSE(Found);
    }
}

// The sorted list is a, b1, b2, b3 and the unsorted one a, b1, c, b2; "b" steps to the next row
// after the current one that starts with b, wrapping at the end.
TEST_F(ComboSearchTest, NextMatchWrapsToTheFirstMatchingRow) {
    struct Case {
        bool Sorted;
        const char* Text;
        int From;
        int Row;
        bool Found;
    } const Cases[] = {
        {false, "b", 1, 2, true},  {false, "b", 2, 4, true}, {false, "b", 4, 2, true},
        {false, "q", 3, 3, false}, {true, "b", 2, 3, true},  {true, "b", 4, 2, true},
    };
    // Worked: unsorted from 2 skips "c" to row 4, and from 4 wraps to row 2; sorted from 4 wraps
    // to row 2, the first b row; "q" from 3 stays on row 3 with Found false.
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Sorted ? "sorted " : "unsorted ") + C.Text + " from " +
                     std::to_string(C.From));
        if (C.Sorted)
            Fill({"a", "b1", "b2", "b3"}, true);
        else
            Fill({"a", "b1", "c", "b2"}, false);
        SetListRow(C.From);
        bool Found = false;
        EXPECT_EQ(Grid->FindNextComboRow(C.Text, Found), C.Row);
        EXPECT_EQ(Found, C.Found);
    }
}

// Twenty rows with four shown and row 10 chosen: asTop shows 10-13, asBottom 7-10, asCenter 9-12
// with row 10 second; asBottom for row 2 would need a top before row 1, so the list stays at row
// 1.
TEST_F(ComboSearchTest, SetComboRowScrollsTheFoundRowByTheSearchKind) {
    struct Case {
        TgxComboAutoSearchType Kind;
        int Row;
        int TopRow;  // data row at the top, 0 = not checked
    } const Cases[] = {
        {asTop, 10, 10},
        {asBottom, 10, 7},
        {asCenter, 10, 9},
        // Near the top the list scrolls no further than its first row.
        {asBottom, 2, 1},
        {asCenter, 2, 1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(static_cast<int>(C.Kind));
        Fill({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",
              "q", "r", "s", "t"},
             true);
        Grid->GetCombo()->SetAutoSearch(C.Kind);
        SetListRow(1);
        // Scrolls the list back to its first row before each move.
        DroppedList()->SetTopRow(DroppedList()->FixedRows());
        Grid->SetComboRow(C.Row);
        EXPECT_EQ(ListRow(), C.Row);
        EXPECT_EQ(DroppedList()->GetDataRow(DroppedList()->TopRow()), C.TopRow);
    }
}

// Typing into a pick-only cell whose list is down moves the list and the
// cell text.
class ComboTypeAheadTest : public ComboSearchTest {
protected:
    // The manual clock is made after the base setup and stays installed for the whole test.
    void SetUp() override {
        ComboSearchTest::SetUp();
        Clock = std::make_unique<ManualClock>(46000.0, 100000);
        Scoped = std::make_unique<ScopedClock>(*Clock);
    }
    // The base teardown still runs with the manual clock installed; Scoped is reset only after it,
    // and being declared after Clock it is also destroyed before Clock.
    void TearDown() override {
        ComboSearchTest::TearDown();
        Scoped.reset();
    }
    // An empty or null list value becomes an empty string, so a row without a value can be
    // compared with empty cell text.
    AnsiString ComboRowValueText(int ListDataRow) {
        const Variant V = DroppedList()->GetCellValue(1, ListDataRow);
        return V.IsEmpty() || V.IsNull() ? AnsiString() : V.AsString();
    }
    // Alt+Down on cell (1,1) opens its list; the test stops here if the list did not open.
    void Drop() {
        GoTo(1, 1);
        Key(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(Grid->ComboVisible());
    }
    // Into the cell's editor, which hands the key on to the list.
    void Type(char C) {
        // Sends the upper-case key code together with the character's text, then processes events
        // so the editor can pass the key on.
        TypeKey(Editor()->Widget(), QChar(C).toUpper().unicode(), QString(QChar(C)));
        QApplication::processEvents();
    }
    std::unique_ptr<ManualClock> Clock;
    std::unique_ptr<ScopedClock> Scoped;
};

// Sorted rows: apple 1, banana 2, berry 3, blue 4, cherry 5; each step advances the clock, types a
// key and checks the list row, the search text and that the cell shows that row's value.
TEST_F(ComboTypeAheadTest, SortedListsExtendCycleAndRestartTheSearchText) {
    TgxComboGrid* List = GiveColumnList(1, {"apple", "banana", "berry", "blue", "cherry"});
    Grid->GetCol(1)->GetCombo()->SetValueColSorted(true);
    Grid->GetCol(1)->GetCombo()->SetAutoSearch(asTop);
    Grid->GetCol(1)->GetCombo()->SetDropDownStyle(ddDropDownList);
    (void)List;
    Drop();
    struct Step {
        char Key;
        int WaitMs;
        int ListRow;
        const char* Search;
    } const Steps[] = {
        {'b', 0, 2, "b"},       // first key: the first entry with that initial
        {'e', 100, 3, "be"},    // a different key within 2 s extends
        {'r', 100, 3, "ber"},
        {'c', 2000, 5, "c"},    // after 2 s a key starts a new search
        {'b', 2500, 2, "b"},
        {'b', 100, 3, "b"},     // the same initial again cycles
        {'b', 100, 4, "b"},
        {'z', 2500, 4, ""},     // nothing found: the list stays where it is
    };
    // Worked: "be" and then "ber" both land on berry; after 2500 ms "b" goes back to banana, and
    // repeating "b" at 100 ms moves to rows 3 and then 4 while the search text stays "b"; "z"
    // matches nothing, the search text is empty and the list stays on row 4.
    for (const Step& S : Steps) {
        SCOPED_TRACE(std::string(1, S.Key) + " after " + std::to_string(S.WaitMs));
        Clock->Advance(S.WaitMs);
        Type(S.Key);
        ASSERT_TRUE(Grid->ComboVisible());
        EXPECT_EQ(ListRow(), S.ListRow);
        EXPECT_EQ(Grid->ComboSearchValue(), S.Search);
        EXPECT_EQ(CurrentText(), ComboRowValueText(S.ListRow));
    }
}

// Unsorted rows: beta 1, alpha 2, bravo 3, charlie 4, bingo 5; the search starts from the row that
// holds the cell's text.
TEST_F(ComboTypeAheadTest, TypingAheadStartsFromTheRowTheCellShows) {
    struct Case {
        const char* Cell;
        char Key;
        int ListRow;
        const char* Text;
    } const Cases[] = {
        {"bravo", 'b', 5, "bingo"},   // the next entry after the cell's
        {"bingo", 'b', 1, "beta"},    // wrapping round
        {"bravo", 'c', 4, "charlie"}, // another initial: its first entry
    };
    // Worked: "bravo" is row 3, and the next b row after it is bingo in row 5; from "bingo" the
    // next b row wraps round to beta in row 1; "c" goes to charlie in row 4.
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Cell) + " " + C.Key);
        // StoreData lets the cell keep the value that is set next.
        Grid->SetStoreData(true);
        GiveColumnList(1, {"beta", "alpha", "bravo", "charlie", "bingo"});
        Grid->GetCol(1)->GetCombo()->SetAutoSearch(asTop);
        Grid->GetCol(1)->GetCombo()->SetDropDownStyle(ddDropDownList);
        Grid->SetCellValue(1, 1, Variant(AnsiString(C.Cell)));
        Drop();
        EXPECT_EQ(CurrentText(), C.Cell);
        Type(C.Key);
        EXPECT_EQ(ListRow(), C.ListRow);
        EXPECT_EQ(CurrentText(), C.Text);
        // Escape closes the list, so the next round drops it again.
        Key(Qt::Key_Escape);
    }
}

TEST_F(ComboTypeAheadTest, TheApplicationMayGiveTheValueOfATypedAheadRow) {
    GiveColumnList(1, {"apple", "banana", "cherry"});
    Grid->GetCol(1)->GetCombo()->SetAutoSearch(asTop);
    Grid->GetCol(1)->GetCombo()->SetDropDownStyle(ddDropDownList);
    // The handler overrides data row 2 only; other rows show their own list value.
    Grid->OnComboGetValue = [](TObject*, TgxComboGrid*, int, int, int ComboDataRow,
                               Variant& Value) {
        if (ComboDataRow == 2) Value = Variant(AnsiString("B-2"));
    };
    Drop();
    Type('b');
    EXPECT_EQ(ListRow(), 2);
    EXPECT_EQ(CurrentText(), "B-2");
    Type('c');
    EXPECT_EQ(ListRow(), 3);
    EXPECT_EQ(CurrentText(), "cherry");
}

// Unsorted: repeating "b" visits rows 1, 3 and 5 and then returns to 1; any other initial goes to
// its first entry.
TEST_F(ComboTypeAheadTest, UnsortedListsCycleThroughEntriesWithTheTypedInitial) {
    GiveColumnList(1, {"beta", "alpha", "bravo", "charlie", "bingo"});
    Grid->GetCol(1)->GetCombo()->SetAutoSearch(asTop);
    Grid->GetCol(1)->GetCombo()->SetDropDownStyle(ddDropDownList);
    Drop();
    struct Step {
        char Key;
        int ListRow;
        const char* Text;
    } const Steps[] = {
        {'b', 1, "beta"}, {'b', 3, "bravo"}, {'b', 5, "bingo"}, {'b', 1, "beta"},
        {'c', 4, "charlie"}, {'a', 2, "alpha"},
        // No entry starts with the key: list and cell stay as they are.
        {'z', 2, "alpha"},
    };
    for (const Step& S : Steps) {
        SCOPED_TRACE(std::string(1, S.Key));
        Type(S.Key);
        EXPECT_EQ(ListRow(), S.ListRow);
        EXPECT_EQ(CurrentText(), S.Text);
    }
}

// List rows are Boston, an entry written with a separate accent mark, New York and Paris; the
// selection counts the mark as one text unit, so "ca" completes with four selected after position
// 2.
TEST_F(ComboTypeAheadTest, AutoFillCompletesTheTypedTextFromTheList) {
    struct Case {
        TgxConvertCase Case;
        TgxComboCompareType Compare;
        const char* Typed;
        const char* WhileTyping;
        int SelStart, SelLength;
        const char* AfterEdit;
    } const Cases[] = {
        {afcOnEdit, ctCaseInsensitive, "ne", "New York", 2, 6, "New York"},
        {afcOnExit, ctCaseInsensitive, "ne", "new York", 2, 6, "New York"},
        {afcNone, ctCaseInsensitive, "ne", "new York", 2, 6, "new York"},
        // Text of full length only changes its letter case, and only on edit.
        {afcOnEdit, ctCaseInsensitive, "new york", "New York", 8, 0, "New York"},
        {afcNone, ctCaseInsensitive, "new york", "new york", 8, 0, "new york"},
        // A case-sensitive list holds no prefix ne.
        {afcOnEdit, ctCaseSensitive, "ne", "ne", 2, 0, "ne"},
        // The first key already took the list's case; the second replaced
        // the completed tail and matches nothing.
        {afcOnEdit, ctCaseInsensitive, "nx", "Nx", 2, 0, "Nx"},
        // The completed tail is selected whole, an accent written apart too.
        {afcOnEdit, ctCaseInsensitive, "ca", "Cafe\xCC\x81s", 2, 4, "Cafe\xCC\x81s"},
        {afcNone, ctCaseInsensitive, "ca", "cafe\xCC\x81s", 2, 4, "cafe\xCC\x81s"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Typed) + " " + std::to_string(static_cast<int>(C.Case)) + " " +
                     std::to_string(static_cast<int>(C.Compare)));
        // StoreData lets the cell hold its value across each round's moves.
        Grid->SetStoreData(true);
        // A fresh list each round: the grid keeps its copy of the last one.
        Grid->GetCol(1)->SetParentCombo(true);
        GiveColumnList(1, {"Boston", "Cafe\xCC\x81s", "New York", "Paris"});
        TgxCombo* Combo = Grid->GetCol(1)->GetCombo();
        Combo->SetAutoFill(true);
        Combo->SetAutoFillConvertCase(C.Case);
        Combo->SetCompareType(C.Compare);
        // The cell is emptied, then left and entered again, so the editor starts from the empty
        // value.
        Grid->SetCellValue(1, 1, Variant(AnsiString()));
        GoTo(1, 2);
        GoTo(1, 1);
        QApplication::processEvents();
        // Each character is typed as its own key, so completion runs after every one of them.
        for (const char* P = C.Typed; *P; ++P) Type(*P);
        EXPECT_EQ(CurrentText(), C.WhileTyping);
        TgxCustomGridControl* Control = Grid->GridCellControl(ctText);
        EXPECT_EQ(Control->GetSelStart(), C.SelStart);
        EXPECT_EQ(Control->GetSelLength(), C.SelLength);
        // Return ends the edit, which applies the case rule due on exit before the value is
        // stored.
        Key(Qt::Key_Return);
        EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), C.AfterEdit);
    }
}

} // namespace

namespace {

// A column's list is drawn flat and follows the grid's colour and font name.
TEST_F(ComboSearchTest, AListIsFlatAndTakesTheGridsLooks) {
    Grid->SetColor(clYellow);
    GiveColumnList(2, {"x"});
    TgxComboGrid* List = Grid->GetCol(2)->GetCombo()->GetGrid();
    EXPECT_FALSE(List->Ctl3D());
    EXPECT_FALSE(List->ParentCtl3D());
    EXPECT_EQ(List->Color(), clYellow);
    EXPECT_EQ(List->Font()->Name(), Grid->Font()->Name());
}

// Each case saves a grid whose column 1 has its own combo and loads it into a second grid through
// a form file.
TEST_F(ComboSearchTest, AListLoadedFromAFormKeepsItsSearchAndFillAsSaved) {
    struct Case {
        bool AutoFill;
        TgxComboAutoSearchType Search;
    } const Cases[] = {{true, asNone}, {true, asBottom}, {false, asNone}, {false, asCenter}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.AutoFill) + " " + std::to_string(static_cast<int>(C.Search)));
        TgxGrid From(nullptr);
        From.SetGridColCount(2);
        From.GetCol(1)->SetButtonType(btCombo);
        From.GetCol(1)->SetParentCombo(false);
        TgxCombo* Saved = From.GetCol(1)->GetCombo();
        Saved->SetAutoFill(C.AutoFill);
        Saved->SetAutoSearch(C.Search);
        TgxGrid Into(nullptr);
        CopyThroughFormFile(From, Into);
        TgxCombo* Loaded = Into.GetCol(1)->GetCombo();
        ASSERT_NE(Loaded, nullptr);
        // A saved AutoFill true with asNone loads as asNone, unlike SetAutoFill at run time, which
        // turns asNone into asTop.
        EXPECT_EQ(Loaded->GetAutoFill(), C.AutoFill);
        EXPECT_EQ(Loaded->GetAutoSearch(), C.Search);
    }
}

// The style changes while the editor is already shown; "x" then matches no entry, and the cell
// keeps "alpha".
TEST_F(ComboSearchTest, ThePickOnlyStyleOfAListTakesEffectOnTheShownEditorAtOnce) {
    GiveColumnList(1, {"alpha", "beta"});
    Grid->SetCellValue(1, 1, Variant(AnsiString("alpha")));
    GoTo(1, 1);
    QApplication::processEvents();
    Grid->GetCol(1)->GetCombo()->SetDropDownStyle(ddDropDownList);
    QApplication::processEvents();
    TypeKey(Editor()->Widget(), Qt::Key_X, "x");
    QApplication::processEvents();
    EXPECT_EQ(CurrentText(), "alpha");
}

// The height with the default four rows is recorded, then two rows are set and the list is dropped
// again.
TEST_F(ComboSearchTest, ANewRowCountOfAColumnsListShowsAtTheNextDropDown) {
    GiveColumnList(1, {"a", "b", "c", "d", "e", "f", "g", "h"});
    GoTo(1, 1);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    const int FourRows = DroppedList()->Height();
    Key(Qt::Key_Escape);
    ASSERT_FALSE(Grid->ComboVisible());
    Grid->GetCol(1)->GetCombo()->SetDropDownRows(2);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(Grid->GetCombo()->GetDropDownRows(), 2);
    EXPECT_LT(DroppedList()->Height(), FourRows);
}

} // namespace

namespace {

// The column's list is moved away from its defaults and dropped once before Reset.
TEST_F(ComboSearchTest, AResetListIsTakenAsNewAtTheNextDropDown) {
    GiveColumnList(1, {"a", "b", "c"});
    TgxCombo* Own = Grid->GetCol(1)->GetCombo();
    Own->SetDropDownRows(2);
    Own->SetAutoFill(true);
    Own->SetValueColSorted(true);
    GoTo(1, 1);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(DroppedList()->GetGridRowCount(), 3);
    Key(Qt::Key_Escape);
    ASSERT_FALSE(Grid->ComboVisible());
    // Reset empties the list and restores the default settings but keeps its links to the grid and
    // the combo.
    Own->Reset();
    EXPECT_EQ(Own->GetGrid()->GetGridRowCount(), 0);
    EXPECT_EQ(Own->GetDropDownRows(), 4);
    EXPECT_FALSE(Own->GetAutoFill());
    EXPECT_EQ(Own->GetAutoSearch(), asNone);
    EXPECT_FALSE(Own->GetValueColSorted());
    EXPECT_EQ(Own->GetGrid()->GetParentGrid(), Grid);
    EXPECT_EQ(Own->GetGrid()->GetParentGridCombo(), Own);
    // Dropping again shows the reset list with no rows and with the default settings.
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(DroppedList()->GetGridRowCount(), 0);
    EXPECT_EQ(Grid->GetCombo()->GetDropDownRows(), 4);
    EXPECT_FALSE(Grid->GetCombo()->GetAutoFill());
}

} // namespace

namespace {

// Press on the combo button, then drag onto row 3 of the list and release there.
TEST_F(ComboSearchTest, PressingTheButtonAndDraggingIntoTheListTakesTheRowLetGoOn) {
    GiveColumnList(1, {"alpha", "beta", "gamma", "delta"});
    GoTo(1, 1);
    QApplication::processEvents();
    const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(1), Grid->GetDisplayRow(1));
    // Four pixels inside the cell's right edge at mid-height, where the button sits.
    const QPoint OnButton(Cell.Right - 4, Cell.Top + (Cell.Bottom - Cell.Top) / 2);
    SendMouse(Grid->Widget(), QEvent::MouseButtonPress, OnButton);
    QApplication::processEvents();
    ASSERT_TRUE(Grid->ComboVisible());
    TgxComboGrid* Shown = DroppedList();
    const TRect Row3 = Shown->CellRect(Shown->GetDisplayCol(1), Shown->GetDisplayRow(3));
    // The window system keeps sending the drag to the pressed grid; over
    // the list, the list takes the mouse over.
    const QPoint ListPoint(Row3.Left + 5, Row3.Top + 3);
    // The list point is mapped through global coordinates into grid coordinates, because the
    // events are sent to the grid widget.
    const QPoint GridPoint = Grid->Widget()->mapFromGlobal(Shown->Widget()->mapToGlobal(ListPoint));
    // Each move reports the left button as held.
    SendMouse(Grid->Widget(), QEvent::MouseMove, GridPoint, Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
    SendMouse(Grid->Widget(), QEvent::MouseMove, GridPoint + QPoint(1, 0), Qt::NoButton,
              Qt::LeftButton);
    QApplication::processEvents();
    // Releasing over row 3 picks "gamma" and closes the list.
    SendMouse(Grid->Widget(), QEvent::MouseButtonRelease, GridPoint + QPoint(1, 0));
    QApplication::processEvents();
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(CurrentText(), "gamma");
}

} // namespace

namespace {

// Three sorted rows; a case-sensitive comparison of the test's own records each list value the
// search compares.
TEST_F(ComboSearchTest, ASortedListIsSearchedByHalvesVisitingOnlyTheRowsItNeeds) {
    struct Case {
        const char* Text;
        bool Whole;
        std::vector<std::string> Visits;
        int Row;
        bool Found;
    } const Cases[] = {
        {"ab", true, {"abc", "ab"}, 1, true},
        {"abx", false, {"abc", "abd"}, 3, false},
        {"abd", true, {"abc", "abd"}, 3, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text);
        Fill({"ab", "abc", "abd"}, true);
        Grid->GetCombo()->SetCompareType(ctOwn);
        std::vector<std::string> Visits;
        // A case-sensitive comparison of its own that notes each list value.
        Grid->OnComboLCompareValue = [&](TObject*, const AnsiString& ListValue,
                                         const AnsiString& Typed, int Len, int& Result) {
            // std::string::compare clamps each length to its own string, so a Len longer than a
            // value compares the whole value.
            Visits.push_back(ListValue);
            Result = ListValue.compare(0, static_cast<std::size_t>(Len), Typed, 0,
                                       static_cast<std::size_t>(Len));
        };
        bool Found = !C.Found;
        EXPECT_EQ(Grid->FindComboRow(C.Text, C.Whole, Found), C.Row);
        EXPECT_EQ(Found, C.Found);
        // Worked: "ab" as whole text visits "abc" and then "ab"; "abx" visits "abc" and then "abd"
        // and ends at row 3 unfound.
        EXPECT_EQ(Visits, C.Visits);
    }
}

} // namespace
