/*
 * Checks the string-list classes through gtest tables: sorted insertion under each duplicate
 * policy, case sensitivity, bounds errors, change events, the text, comma and delimited forms,
 * name=value lines, assignment, owned objects, a storage-only TStrings subclass that inherits
 * everything else, and file and stream I/O. LinesOf, Fill and ExpectListError carry most tests:
 * lists are built with Add, read back as a vector for whole-list comparison, and failures are
 * matched by exception message. Most rows build a fresh list so no state leaks between them, and
 * SCOPED_TRACE names the row in any failure.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Reads only through Count and operator[], so it works for any TStrings descendant, the
// storage-only VectorStrings below included, and gives gtest a vector it can compare and print
// whole.
Lines LinesOf(const TStrings& List) {
    Lines Result;
    for (int I = 0; I < List.Count(); ++I)
        Result.push_back(List[I]);
    return Result;
}

// Adds one line at a time through Add, so on a sorted list the lines land in sort order and the
// duplicate policy applies; the result need not keep the order of Items.
void Fill(TStrings& List, const Lines& Items) {
    for (const auto& S : Items)
        List.Add(S);
}

// Runs Op and expects EStringListError with Message.
void ExpectListError(const std::function<void()>& Op, const std::string& Message) {
    // An exception of any other type is not caught here and escapes to gtest, which fails the
    // test; no exception at all is recorded by ADD_FAILURE without stopping the test.
    try {
        Op();
        ADD_FAILURE() << "no exception, expected: " << Message;
    } catch (const EStringListError& E) {
        EXPECT_EQ(E.Message, Message);
    }
}

// ------------------------------------------------------ sorted, duplicates

TEST(TStringList, SortedAddHonoursDuplicates) {
    struct Case {
        TDuplicates Mode;
        Lines Expected;
    };
    // "a" and "B" equal earlier lines but for case; a duplicate that is
    // accepted goes before its equals.
    const Lines Input = {"b", "A", "a", "c", "B"};
    // Traced in sorted order: under dupIgnore, "a" equals "A" and "B" equals "b" without case, so
    // both are dropped, leaving A, b, c; under dupAccept they go ahead of their equals, giving a,
    // A, B, b, c.
    const std::vector<Case> Cases = {
        {TDuplicates::dupIgnore, {"A", "b", "c"}},
        {TDuplicates::dupAccept, {"a", "A", "B", "b", "c"}},
    };
    for (const auto& C : Cases) {
        // The mode is traced as an int because the enum has no printer of its own.
        SCOPED_TRACE(static_cast<int>(C.Mode));
        TStringList List;
        List.SetSorted(true);
        List.SetDuplicates(C.Mode);
        Fill(List, Input);
        EXPECT_EQ(LinesOf(List), C.Expected);
    }

    TStringList List;
    List.SetSorted(true);
    // Under dupError the refused Add must leave the two earlier lines in place.
    List.SetDuplicates(TDuplicates::dupError);
    Fill(List, {"b", "A"});
    ExpectListError([&] { List.Add("a"); }, "String list does not allow duplicates");
    EXPECT_EQ(LinesOf(List), (Lines{"A", "b"}));
}

TEST(TStringList, IgnoredDuplicateReturnsTheExistingIndex) {
    TStringList List;
    List.SetSorted(true);
    Fill(List, {"x", "m", "a"});
    int Changes = 0;
    // The handler is attached after Fill so only the Add below is counted; an ignored duplicate
    // returns the index of the line it matches ("m" at 1) and, changing nothing, fires no event.
    List.OnChange = [&](TObject*) { ++Changes; };
    EXPECT_EQ(List.Add("M"), 1);
    EXPECT_EQ(List.Count(), 3);
    EXPECT_EQ(Changes, 0);
}

TEST(TStringList, CaseSensitiveListKeepsLinesThatDifferInCase) {
    TStringList List;
    // Case sensitivity is set before sorting, so "b" and "B" stay distinct and only the second "b"
    // is dropped under the default duplicate policy, leaving two lines.
    List.SetCaseSensitive(true);
    List.SetSorted(true);
    Fill(List, {"b", "B", "b"});
    EXPECT_EQ(List.Count(), 2);
    EXPECT_NE(List.IndexOf("b"), List.IndexOf("B"));
    EXPECT_EQ(List.IndexOf("c"), -1);
}

TEST(TStringList, FindGivesTheInsertionPoint) {
    TStringList List;
    List.SetSorted(true);
    Fill(List, {"f", "b", "d"});
    struct Case {
        const char* S;
        bool Found;
        int Index;
    };
    // The list reads b, d, f. A hit gives its index, case ignored ("D" at 1); a miss gives the
    // index where the string would be inserted, so "c" gives 1, between b and d, and "g" gives 3,
    // the count.
    for (const Case& C : {Case{"a", false, 0}, Case{"c", false, 1}, Case{"D", true, 1},
                          Case{"b", true, 0}, Case{"g", false, 3}}) {
        SCOPED_TRACE(C.S);
        // Starts at a value Find never returns, so the check shows Find writes Index on a miss as
        // well as on a hit.
        int Index = -7;
        EXPECT_EQ(List.Find(C.S, Index), C.Found);
        EXPECT_EQ(Index, C.Index);
    }
}

TEST(TStringList, IndexOfFollowsCaseSensitivity) {
    TStringList List;
    Fill(List, {"alpha", "Beta"});
    // An unsorted list matches without case by default; turning case on changes IndexOf at once,
    // with no re-sort.
    EXPECT_EQ(List.IndexOf("BETA"), 1);
    List.SetCaseSensitive(true);
    EXPECT_EQ(List.IndexOf("BETA"), -1);
    EXPECT_EQ(List.IndexOf("Beta"), 1);
}

// A list that ignores case finds a line by any case of its letters, in
// every alphabet with cases, sorted or not; a letter with no case pair
// (mathematical bold) is no other letter's case.
TEST(TStringList, CaseBlindListsFindEveryCaseOfEveryScript) {
    const struct {
        const char* Line;
        const char* Sought;
        bool Found;
    } Cases[] = {
        {"Άλφα", "άΛΦΑ", true},       {"οδός", "ΟΔΌΣ", true},   {"Ճամբա", "ճԱՄԲԱ", true},
        {"Ⴀⴁ", "ⴀႡ", true},            {"ქართ", "ᲥᲐᲠᲗ", true},   {"ᎠᎡ", "ꭰꭱ", true},
        {"Ａｂ", "ａＢ", true},          {"𐐀𐐩", "𐐨𐐁", true},     {"𝐀", "𝐚", false},
        {"Straße", "STRAẞE", true},    {"\u212Aelvin", "kELVIN", true},
        {"café", "CAFE\u0301", true}, {"שלום", "שלום", true},   {"مرحبا", "مرحب", false},
    };
    // Each table runs unsorted and sorted, since an unsorted list scans every line while a sorted
    // one relies on its order; a sort order that disagreed with the case-blind match would make
    // the sorted lookups miss.
    for (const bool Sorted : {false, true}) {
        TStringList List;
        List.SetSorted(Sorted);
        for (const auto& C : Cases)
            List.Add(C.Line);
        for (const auto& C : Cases) {
            const int At = List.IndexOf(C.Sought);
            EXPECT_EQ(At >= 0, C.Found) << C.Sought << (Sorted ? " sorted" : "");
            // Checks the hit is the intended line and not some other line that compares equal.
            if (At >= 0) EXPECT_EQ(List[At], C.Line) << C.Sought;
        }
    }
}

TEST(TStringList, SortingAnExistingListAndSortedRestrictions) {
    TStringList List;
    Fill(List, {"pear", "Apple", "fig"});
    List.PutObject(0, &List); // the object travels with its line
    // Turning Sorted on reorders the existing lines at once; "pear", which held the object, ends
    // at index 2 and the object goes with it.
    List.SetSorted(true);
    EXPECT_EQ(LinesOf(List), (Lines{"Apple", "fig", "pear"}));
    EXPECT_EQ(List.Objects(2), &List);

    // Each operation that puts a line at a chosen index is refused on a sorted list, and the check
    // after them shows none of them changed it.
    const std::string Message = "Operation not allowed on sorted string list";
    ExpectListError([&] { List.Insert(0, "zz"); }, Message);
    ExpectListError([&] { List.Exchange(0, 1); }, Message);
    ExpectListError([&] { List.Put(0, "zz"); }, Message);
    ExpectListError([&] { List.Move(0, 2); }, Message);
    EXPECT_EQ(LinesOf(List), (Lines{"Apple", "fig", "pear"}));
}

TEST(TStringList, ChangingCaseSensitivityResortsASortedList) {
    TStringList List;
    List.SetSorted(true);
    // Duplicates are accepted so all four lines stay, giving pairs that are equal without case but
    // distinct with it.
    List.SetDuplicates(TDuplicates::dupAccept);
    Fill(List, {"b", "A", "a", "B"});
    // Turning case on must re-sort the list into the case-sensitive order, checked here with
    // AnsiCompareStr, or a search relying on the order could look on the wrong side of a line and
    // miss it.
    List.SetCaseSensitive(true);
    // Find must work under the new rule: the list is in that rule's order
    // and every line is found where it is.
    for (int I = 1; I < List.Count(); ++I)
        EXPECT_LE(AnsiCompareStr(List[I - 1], List[I]), 0) << List[I - 1] << " " << List[I];
    // Each line is found at its own index; this holds only because the four lines all differ once
    // case counts.
    for (int I = 0; I < List.Count(); ++I)
        EXPECT_EQ(List.IndexOf(List[I]), I) << List[I];
}

TEST(TStringList, CustomSortUsesTheGivenOrderUnlessKeptSorted) {
    TStringList List;
    Fill(List, {"ccc", "a", "bb", "dddd"});
    auto ByLength = [](TStringList* L, int I, int J) {
        return static_cast<int>(L->Get(J).size()) - static_cast<int>(L->Get(I).size());
    };
    List.CustomSort(ByLength);
    EXPECT_EQ(LinesOf(List), (Lines{"dddd", "ccc", "bb", "a"}));

    // Once the list is kept sorted, CustomSort keeps the normal order; here alphabetical order is
    // the reverse of the length order, so the comparer visibly has no effect.
    List.SetSorted(true);
    List.CustomSort(ByLength);
    EXPECT_EQ(LinesOf(List), (Lines{"a", "bb", "ccc", "dddd"}));
}

// ---------------------------------------------------------- index errors

TEST(TStringList, BadIndexesRaiseAndChangeNothing) {
    struct Case {
        const char* Name;
        std::function<void(TStringList&)> Op;
        int Index;
    };
    // Each row tries one out-of-range index on a three-line list. Insert is tried at 4, since 3
    // appends and is valid. The message names the bad index: the second argument for Exchange(0,
    // 3) and Move(0, 3), the first for Move(5, 0).
    const std::vector<Case> Cases = {
        {"Get", [](TStringList& L) { L.Get(3); }, 3},
        {"Get negative", [](TStringList& L) { L.Get(-1); }, -1},
        {"Objects", [](TStringList& L) { L.Objects(3); }, 3},
        {"Put", [](TStringList& L) { L.Put(3, "x"); }, 3},
        {"PutObject", [](TStringList& L) { L.PutObject(-2, nullptr); }, -2},
        {"Delete", [](TStringList& L) { L.Delete(3); }, 3},
        {"Insert", [](TStringList& L) { L.Insert(4, "x"); }, 4},
        {"Exchange", [](TStringList& L) { L.Exchange(0, 3); }, 3},
        {"Move to", [](TStringList& L) { L.Move(0, 3); }, 3},
        {"Move from", [](TStringList& L) { L.Move(5, 0); }, 5},
        {"Names", [](TStringList& L) { L.Names(3); }, 3},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TStringList List;
        Fill(List, {"a", "b", "c"});
        ExpectListError([&] { C.Op(List); },
                        "List index out of bounds (" + std::to_string(C.Index) + ")");
        // A failed operation leaves the list as it was.
        EXPECT_EQ(LinesOf(List), (Lines{"a", "b", "c"}));
    }
}

// ----------------------------------------------------------- change events

TEST(TStringList, ChangeEventsFireOncePerChangeOrUpdate) {
    struct Case {
        const char* Name;
        std::function<void(TStringList&)> Op;
        int Events; // OnChanging and OnChange each
    };
    // Declared outside the table because the Assign row captures it by reference.
    TStringList Other;
    Fill(Other, {"x", "y"});
    const std::vector<Case> Cases = {
        {"Add", [](TStringList& L) { L.Add("z"); }, 1},
        {"AddObject", [](TStringList& L) { L.AddObject("z", &L); }, 1},
        {"InsertObject", [](TStringList& L) { L.InsertObject(0, "z", &L); }, 1},
        {"Put", [](TStringList& L) { L.Put(0, "z"); }, 1},
        {"Delete", [](TStringList& L) { L.Delete(0); }, 1},
        {"Clear", [](TStringList& L) { L.Clear(); }, 1},
        {"Move", [](TStringList& L) { L.Move(0, 1); }, 1},
        {"Exchange", [](TStringList& L) { L.Exchange(0, 1); }, 1},
        {"Sort", [](TStringList& L) { L.Sort(); }, 1},
        {"SetText", [](TStringList& L) { L.SetText("1\n2\n3"); }, 1},
        {"SetCommaText", [](TStringList& L) { L.SetCommaText("1,2,3"); }, 1},
        {"Assign", [&](TStringList& L) { L.Assign(&Other); }, 1},
        {"SetValues", [](TStringList& L) { L.SetValues("k", "v"); }, 1},
        {"update block",
         [](TStringList& L) {
             // Nested update blocks hold the events back until the outermost EndUpdate, so an Add
             // and a Delete inside count as one change, not two.
             L.BeginUpdate();
             L.BeginUpdate();
             L.Add("1");
             L.EndUpdate();
             L.Delete(0);
             L.EndUpdate();
         },
         1},
        {"Clear of empty list",
         [](TStringList& L) {
             // The first Clear empties the two filled lines and makes the block's one change; the
             // second Clear finds nothing to remove and raises no events.
             L.BeginUpdate();
             L.Clear();
             L.EndUpdate();
             L.Clear();
         },
         1},
        {"unmatched EndUpdate",
         [](TStringList& L) {
             // An EndUpdate with no BeginUpdate must leave the list notifying as usual, so the Add
             // after it still raises one pair.
             L.EndUpdate();
             L.Add("z");
         },
         1},
        {"IndexOf", [](TStringList& L) { L.IndexOf("b"); }, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TStringList List;
        Fill(List, {"b", "a"});
        int Changing = 0;
        int Change = 0;
        // Both handlers also check that Sender is the list itself.
        List.OnChanging = [&](TObject* Sender) {
            EXPECT_EQ(Sender, &List);
            ++Changing;
        };
        List.OnChange = [&](TObject* Sender) {
            EXPECT_EQ(Sender, &List);
            ++Change;
        };
        C.Op(List);
        // OnChanging and OnChange must fire the same number of times; IndexOf, which only reads,
        // fires neither.
        EXPECT_EQ(Changing, C.Events);
        EXPECT_EQ(Change, C.Events);
    }
}

TEST(TStringList, ChangingSeesTheOldStateChangeTheNew) {
    TStringList List;
    Fill(List, {"a"});
    std::vector<int> Seen;
    // OnChanging runs before the line is added and sees a count of 1; OnChange runs after and sees
    // 2.
    List.OnChanging = [&](TObject*) { Seen.push_back(List.Count()); };
    List.OnChange = [&](TObject*) { Seen.push_back(List.Count()); };
    List.Add("b");
    EXPECT_EQ(Seen, (std::vector<int>{1, 2}));
}

// ------------------------------------------------------------- text forms

TEST(TStrings, TextJoinsWithCrLfAndSplitsAtAnyLineBreak) {
    TStringList List;
    EXPECT_EQ(List.Text(), "");
    Fill(List, {"a", "", "b"});
    // Every line, the last included, is followed by CR LF, and an empty line still gets its break;
    // an empty list gives an empty string.
    EXPECT_EQ(List.Text(), "a\r\n\r\nb\r\n");

    struct Case {
        const char* Text;
        Lines Expected;
    };
    // On reading, CR, LF and CR LF each end a line, while LF followed by CR counts as two breaks
    // with an empty line between; a break at the very end adds no empty line, so "a\n\n" gives two
    // lines and "\r\n" one empty line.
    const std::vector<Case> Cases = {
        {"", {}},
        {"one", {"one"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc\r\n", {"a", "b", "c"}},
        {"a\n\n", {"a", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"x\r\r\ny", {"x", "", "y"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        // The same list is reused, so each SetText must replace, not extend, the lines the
        // previous row left.
        List.SetText(C.Text);
        EXPECT_EQ(LinesOf(List), C.Expected);
    }
}

TEST(TStrings, CommaTextRoundTrips) {
    struct Case {
        Lines Items;
        const char* Text;
    };
    // On writing, a lone empty item becomes two quotes so it differs from an empty list, while
    // empty items beside commas need none. Items holding a blank, comma, quote or control
    // character are quoted with inner quotes doubled; bytes above 127 and '=' are not.
    const std::vector<Case> Cases = {
        {{}, ""},
        {{""}, "\"\""},
        {{"", ""}, ","},
        {{"a", "b"}, "a,b"},
        {{"a b", "c,d", "say \"hi\""}, "\"a b\",\"c,d\",\"say \"\"hi\"\"\""},
        {{"a", "", "b", ""}, "a,,b,"},
        {{"tab\there", "line\nbreak"}, "\"tab\there\",\"line\nbreak\""},
        {{"caf\xC3\xA9", "x=1"}, "caf\xC3\xA9,x=1"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        TStringList List;
        Fill(List, C.Items);
        EXPECT_EQ(List.CommaText(), C.Text);
        TStringList Back;
        Back.SetCommaText(C.Text);
        // Reading the text back must give exactly the original items, empty ones included.
        EXPECT_EQ(LinesOf(Back), C.Items);
    }
}

TEST(TStrings, CommaTextReadingSplitsAtBlanksAndCommas) {
    struct Case {
        const char* Text;
        Lines Expected;
    };
    // Reading is looser than writing: unquoted blanks and control characters split items like
    // commas, blanks around items are dropped, a trailing comma followed only by blanks adds no
    // item, text right after a closing quote starts a new item, and an unclosed quote runs to the
    // end.
    const std::vector<Case> Cases = {
        {"a b,c", {"a", "b", "c"}},
        {"  a ,  b  ", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {",a", {"", "a"}},
        {"a, ", {"a"}},
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"\"unclosed, text", {"unclosed, text"}},
        {"x\ty\r\nz", {"x", "y", "z"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        TStringList List;
        // The old line shows SetCommaText replaces the content instead of adding to it.
        Fill(List, {"old"});
        List.SetCommaText(C.Text);
        EXPECT_EQ(LinesOf(List), C.Expected);
    }
}

TEST(TStrings, DelimitedTextUsesDelimiterAndQuoteChar) {
    TStringList List;
    List.SetDelimiter(';');
    List.SetQuoteChar('\'');
    Fill(List, {"a;b", "c,d", "it's", "e f"});
    // With ';' as delimiter the comma is plain text, while ';', the apostrophe and the blank force
    // quoting and the apostrophe is doubled.
    EXPECT_EQ(List.DelimitedText(), "'a;b';c,d;'it''s';'e f'");
    // CommaText ignores the Delimiter and QuoteChar settings, always using ',' and the double
    // quote.
    EXPECT_EQ(List.CommaText(), "a;b,\"c,d\",it's,\"e f\"");

    TStringList Back;
    Back.SetDelimiter(';');
    Back.SetQuoteChar('\'');
    Back.SetDelimitedText(List.DelimitedText());
    EXPECT_EQ(LinesOf(Back), LinesOf(List));
    // A blank still splits an unquoted item under a custom delimiter.
    Back.SetDelimitedText("x y;z");
    EXPECT_EQ(LinesOf(Back), (Lines{"x", "y", "z"}));
}

// ----------------------------------------------------------- names/values

TEST(TStrings, NamesAndValues) {
    TStringList List;
    Fill(List, {"a=1", "B=2=3", "plain", "=x", "c="});
    // The name is the text before the first '=', so "B=2=3" has name B and value "2=3"; a line
    // with no '=' has an empty name. Value lookups ignore case by default.
    EXPECT_EQ(List.Names(0), "a");
    EXPECT_EQ(List.Names(1), "B");
    EXPECT_EQ(List.Names(2), "");
    EXPECT_EQ(List.Values("b"), "2=3");
    EXPECT_EQ(List.Values("plain"), "");
    EXPECT_EQ(List.Values("missing"), "");
    EXPECT_EQ(List.IndexOfName("C"), 4);
    EXPECT_EQ(List.IndexOfName("plain"), -1);
    EXPECT_EQ(List.ValueFromIndex(1), "2=3");
    EXPECT_EQ(List.ValueFromIndex(2), ""); // no '=': no value, not a clipped line
    EXPECT_EQ(List.ValueFromIndex(3), "x");
    // An index out of range gives an empty value here, whereas Names(3) raises.
    EXPECT_EQ(List.ValueFromIndex(-1), "");

    // Traced: "a=1" is rewritten as "A=9", the name as given; "new" is absent so "new=v" is
    // appended; an empty value deletes the B line, moving "plain" to index 1. SetValueFromIndex
    // then rewrites "plain" as "=p", and an empty value at index 0 deletes "A=9". The "c=" line
    // stays because it was added directly.
    List.SetValues("A", "9");
    List.SetValues("new", "v");
    List.SetValues("B", "");
    List.SetValueFromIndex(1, "p"); // "plain" has the empty name
    EXPECT_EQ(LinesOf(List), (Lines{"A=9", "=p", "=x", "c=", "new=v"}));
    List.SetValueFromIndex(0, "");
    EXPECT_EQ(LinesOf(List), (Lines{"=p", "=x", "c=", "new=v"}));

    // Name lookups follow CaseSensitive as well.
    List.SetCaseSensitive(true);
    EXPECT_EQ(List.Values("NEW"), "");
    EXPECT_EQ(List.Values("new"), "v");
}

TEST(TStrings, SettingAValueOnASortedList) {
    TStringList List;
    List.SetSorted(true);
    Fill(List, {"m=1", "z=2"});
    // A new name is inserted in sort order, but changing the value of an existing line is refused.
    List.SetValues("a", "0");
    EXPECT_EQ(LinesOf(List), (Lines{"a=0", "m=1", "z=2"}));
    // Rewriting a line in place would break the order: refused, and nothing
    // is left half done.
    ExpectListError([&] { List.SetValues("m", "5"); },
                    "Operation not allowed on sorted string list");
    EXPECT_EQ(LinesOf(List), (Lines{"a=0", "m=1", "z=2"}));
}

// ----------------------------------------------- assign, add strings, equals

TEST(TStrings, AssignAddStringsAndEquals) {
    TStringList Source;
    Fill(Source, {"b", "a", "B"});
    Source.PutObject(1, &Source);

    TStringList Target;
    Fill(Target, {"old"});
    // Assign replaces the old line and copies the objects along with the lines.
    Target.Assign(&Source);
    EXPECT_TRUE(Target.Equals(&Source));
    EXPECT_EQ(Target.Objects(1), &Source);

    TStringList Sorted;
    Sorted.SetSorted(true);
    // The sorted target ignores duplicates by default, so "B" is dropped as equal to "b" without
    // case, leaving two lines in a new order; Equals is then false.
    Sorted.Assign(&Source);
    EXPECT_EQ(LinesOf(Sorted), (Lines{"a", "b"}));
    EXPECT_FALSE(Sorted.Equals(&Source));

    Target.Put(2, "b"); // Equals compares exactly, case included
    EXPECT_FALSE(Target.Equals(&Source));
    // A null argument gives false rather than an exception.
    EXPECT_FALSE(Target.Equals(nullptr));

    // Assigning a list to itself leaves its lines as they were, and adding a list to itself
    // appends one copy of the three lines it had, not the lines being appended.
    Target.Assign(&Target);
    EXPECT_EQ(LinesOf(Target), (Lines{"b", "a", "b"}));
    Target.AddStrings(&Target);
    EXPECT_EQ(LinesOf(Target), (Lines{"b", "a", "b", "b", "a", "b"}));

    try {
        // Assigning null must raise EConvertError and leave all six lines.
        Target.Assign(static_cast<TPersistent*>(nullptr));
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message, "Cannot assign a nil to a TStringList");
    }
    EXPECT_EQ(Target.Count(), 6);
}

// ------------------------------------------------------------ owned objects

struct Counted : TObject {
    // Bumps the caller's counter when destroyed, so the test counts frees without touching freed
    // memory.
    explicit Counted(int& Deaths) : FDeaths(Deaths) {}
    ~Counted() override { ++FDeaths; }
    int& FDeaths;
};

TEST(TStringList, OwnsObjectsFreesWhatItDeletes) {
    int Deaths = 0;
    Counted Kept(Deaths);
    {
        // Built with true, the list owns its objects: Delete frees one, Clear the other three, and
        // destruction the one added last, five in all.
        TStringList List(true);
        List.AddObject("a", new Counted(Deaths));
        List.AddObject("b", new Counted(Deaths));
        List.AddObject("c", new Counted(Deaths));
        List.AddObject("d", new Counted(Deaths));
        List.Delete(0);
        EXPECT_EQ(Deaths, 1);
        List.Clear();
        EXPECT_EQ(Deaths, 4);
        List.AddObject("e", new Counted(Deaths));
    }
    EXPECT_EQ(Deaths, 5);
    {
        // A list built without the flag must not free its objects; Kept lives on the stack, so
        // freeing it would be undefined behaviour, and the count staying at 5 shows neither Delete
        // nor destruction freed it.
        TStringList List;
        List.AddObject("k", &Kept);
        List.Delete(0);
        List.AddObject("k", &Kept);
    }
    EXPECT_EQ(Deaths, 5);
}

// ------------------------------------------- storage-only TStrings descendant

// A list that provides only the storage primitives, as grid rows and memo
// lines do; everything else comes from TStrings.
class VectorStrings : public TStrings {
public:
    // Uses at(), so a bad index in Get, GetObject or PutObject throws std::out_of_range rather
    // than the list error.
    AnsiString Get(int Index) const override { return Items.at(Index).first; }
    int GetCount() const override { return static_cast<int>(Items.size()); }
    TObject* GetObject(int Index) const override { return Items.at(Index).second; }
    void PutObject(int Index, TObject* O) override { Items.at(Index).second = O; }
    void Insert(int Index, const AnsiString& S) override {
        // Index may equal the count, which appends; anything else outside raises the list error
        // through IndexError.
        if (Index < 0 || Index > GetCount()) IndexError(Index);
        Items.insert(Items.begin() + Index, {S, nullptr});
    }
    void Delete(int Index) override {
        if (Index < 0 || Index >= GetCount()) IndexError(Index);
        Items.erase(Items.begin() + Index);
    }
    void Clear() override { Items.clear(); }

    // Each line is paired with its object, so moving a pair moves both.
    std::vector<std::pair<AnsiString, TObject*>> Items;
};

TEST(TStrings, DefaultsWorkOnTheStoragePrimitives) {
    VectorStrings List;
    List.SetCommaText("a,b,c");
    List.PutObject(0, &List);
    // Move(0, 2) on a, b, c gives b, c, a and carries the object to index 2; Exchange(2, 0) then
    // brings both back to 0, and Put replaces the text but keeps the object.
    List.Move(0, 2);
    EXPECT_EQ(LinesOf(List), (Lines{"b", "c", "a"}));
    EXPECT_EQ(List.Objects(2), &List);
    List.Exchange(2, 0);
    EXPECT_EQ(LinesOf(List), (Lines{"a", "c", "b"}));
    EXPECT_EQ(List.Objects(0), &List);
    List.Put(0, "z");
    EXPECT_EQ(List.Objects(0), &List);
    // The inherited IndexOf ignores case, so "B" finds "b" at 2.
    EXPECT_EQ(List.IndexOf("B"), 2);
    EXPECT_EQ(List.IndexOfObject(&List), 0);

    // A move to a place that does not exist must not lose the line.
    ExpectListError([&] { List.Move(0, 3); }, "List index out of bounds (3)");
    // The inherited Move must check the target before taking out the source line, or that line
    // would be lost.
    EXPECT_EQ(LinesOf(List), (Lines{"z", "c", "b"}));
}

// ------------------------------------------------------------ files, streams

class TStringsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the Xs in place, so the template must be a writable array; Dir takes
        // the path it made.
        char Template[] = "/tmp/stringlist_test.XXXXXX";
        // ASSERT in SetUp stops the test when the directory cannot be made.
        ASSERT_NE(mkdtemp(Template), nullptr);
        Dir = Template;
    }
    void TearDown() override {
        // std::remove reports a missing file by its return value rather than throwing, so a test
        // that wrote only one file still cleans up; the directory goes last, once empty.
        for (const char* Name : {"/lines.txt", "/in.txt"})
            std::remove((Dir + Name).c_str());
        std::remove(Dir.c_str());
    }
    static std::string Read(const std::string& Path) {
        // Opened in binary mode so the bytes, CR LF included, are read exactly as written.
        std::ifstream In(Path, std::ios::binary);
        std::stringstream S;
        S << In.rdbuf();
        return S.str();
    }
    std::string Dir;
};

TEST_F(TStringsFiles, SaveWritesCrLfLinesAndLoadReadsAnyBreaks) {
    TStringList List;
    Fill(List, {"one", "", "tw\xC3\xB6"});
    List.SaveToFile(Dir + "/lines.txt");
    // Saving adds CR LF after every line and writes the UTF-8 bytes unchanged.
    EXPECT_EQ(Read(Dir + "/lines.txt"), "one\r\n\r\ntw\xC3\xB6\r\n");

    // The temporary stream is closed at the end of this statement, so the file is complete before
    // LoadFromFile opens it.
    std::ofstream(Dir + "/in.txt", std::ios::binary) << "x\ny\r\nz";
    List.LoadFromFile(Dir + "/in.txt");
    EXPECT_EQ(LinesOf(List), (Lines{"x", "y", "z"}));
}

TEST_F(TStringsFiles, FailedLoadKeepsTheLines) {
    TStringList List;
    Fill(List, {"keep"});
    // A file that cannot be opened raises EFOpenError and leaves the old line in place.
    EXPECT_THROW(List.LoadFromFile(Dir + "/missing.txt"), EFOpenError);
    EXPECT_EQ(LinesOf(List), (Lines{"keep"}));
}

TEST(TStrings, StreamsReadFromThePositionAndWriteText) {
    TStringStream In("skip|a\rb");
    // Loading starts at the stream's position, so the five bytes before it are skipped; the bare
    // CR then splits the rest into two lines.
    In.SetPosition(5);
    TStringList List;
    List.LoadFromStream(&In);
    EXPECT_EQ(LinesOf(List), (Lines{"a", "b"}));

    TStringStream Out("");
    List.SaveToStream(&Out);
    // Saving to a stream writes the same CR LF form as Text.
    EXPECT_EQ(Out.DataString(), "a\r\nb\r\n");
}

} // namespace
