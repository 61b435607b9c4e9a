// The grid's column and row marks by range: tables of cases, the row
// anchor, rows the application refuses, the order in which changes are
// reported, and a randomised run against a plain set.
#include "grid/tests/GridSelectFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>
#include "GridSelectFixture.h"

using namespace grid;
using namespace gridselect;

namespace {

// Adds nothing to SelectionGrid; the tests below only get their own suite name from it and use the
// grid, Marks and the change collection it provides.
class GridSelectRanges : public SelectionGrid {};

// ---- range bookkeeping --------------------------------------------------------------------------

enum class TOp { Add, Delete, Toggle, New, DeleteAll };

// One row of the case table: the operations run in order on an empty selection, the data positions
// hidden before they run, and the marks expected afterwards, from which the loop also derives the
// expected count, ends and status.
struct TRangeCase {
    const char* Name;
    std::vector<std::tuple<TOp, int, int>> Ops;
    std::set<int> Hidden; // data columns / rows hidden first
    std::set<int> Expected;
    TgxGridStatus Status;
};

// Maps one table operation onto the row or the column call of the same kind, so a single case
// table serves both axes. From and To are passed through untouched, reversed or out of range as
// they come; DeleteAll ignores both.
void Apply(TgxBaseGrid& G, bool Rows, TOp Op, int From, int To) {
    switch (Op) {
    case TOp::Add:
        Rows ? G.AddRowSelection(From, To) : G.AddColSelection(From, To);
        break;
    case TOp::Delete:
        Rows ? G.DeleteRowSelection(From, To) : G.DeleteColSelection(From, To);
        break;
    case TOp::Toggle:
        Rows ? G.ChangeRowSelection(From, To) : G.ChangeColSelection(From, To);
        break;
    case TOp::New:
        Rows ? G.NewRowSelection(From, To) : G.NewColSelection(From, To);
        break;
    case TOp::DeleteAll:
        Rows ? G.DeleteAllRowSelection() : G.DeleteAllColSelection();
        break;
    }
}

// Each case starts from no marks on either axis and freshly set visibility, so no case sees what
// an earlier one left. Worked case "toggle overlapping": Add 2..4 marks {2,3,4}; Toggle 3..6 turns
// 3 and 4 off and 5 and 6 on, leaving {2,5,6}, count 3, first 2, last 6.
TEST_F(GridSelectRanges, RangesOnColumnsAndRowsKeepMarksEndsCountAndStatus) {
    const std::vector<TRangeCase> Cases = {
        {"reversed span", {{TOp::Add, 5, 3}}, {}, {3, 4, 5}, grNormal},
        {"hidden stays out", {{TOp::Add, 3, 6}}, {4}, {3, 5, 6}, grNormal},
        {"clipped below 1", {{TOp::Add, -4, 2}}, {}, {1, 2}, grNormal},
        {"span below 1 is nothing", {{TOp::Add, -4, 0}}, {}, {}, grNormal},
        {"delete covering all", {{TOp::Add, 3, 8}, {TOp::Delete, 1, 11}}, {}, {}, grNormal},
        {"delete the middle", {{TOp::Add, 2, 8}, {TOp::Delete, 4, 6}}, {}, {2, 3, 7, 8}, grNormal},
        {"delete the first ones",
         {{TOp::Add, 2, 8}, {TOp::Delete, 1, 3}},
         {},
         {4, 5, 6, 7, 8},
         grNormal},
        {"delete the last ones",
         {{TOp::Add, 2, 8}, {TOp::Delete, 8, 6}},
         {},
         {2, 3, 4, 5},
         grNormal},
        {"merge two spans",
         {{TOp::Add, 2, 4}, {TOp::Add, 6, 8}, {TOp::Add, 4, 6}},
         {},
         {2, 3, 4, 5, 6, 7, 8},
         grNormal},
        {"toggle from nothing adds", {{TOp::Toggle, 3, 4}}, {}, {3, 4}, grNormal},
        {"toggle splits", {{TOp::Add, 2, 8}, {TOp::Toggle, 4, 5}}, {}, {2, 3, 6, 7, 8}, grNormal},
        {"toggle overlapping", {{TOp::Add, 2, 4}, {TOp::Toggle, 3, 6}}, {}, {2, 5, 6}, grNormal},
        {"toggle twice restores",
         {{TOp::Add, 2, 4}, {TOp::Toggle, 3, 6}, {TOp::Toggle, 6, 3}},
         {},
         {2, 3, 4},
         grNormal},
        {"toggle skips hidden", {{TOp::Add, 2, 3}, {TOp::Toggle, 2, 5}}, {4}, {5}, grNormal},
        {"new replaces", {{TOp::Add, 2, 4}, {TOp::New, 7, 9}}, {}, {7, 8, 9}, grNormal},
        {"delete all",
         {{TOp::Add, 2, 4}, {TOp::Add, 9, 9}, {TOp::DeleteAll, 0, 0}},
         {},
         {},
         grNormal},
    };
    // The whole table runs once for columns and once for rows; the trace text names the axis, so a
    // failure shows which one broke.
    for (const bool Rows : {false, true}) {
        for (const auto& Case : Cases) {
            SCOPED_TRACE(std::string(Case.Name) + (Rows ? " (rows)" : " (columns)"));
            // Both axes are cleared, not only the one under test, so that the status check below
            // sees only this case's marks.
            Grid->DeleteAllColSelection();
            Grid->DeleteAllRowSelection();
            // Visibility is set for every position 1 to 12 on each case, so a position hidden by
            // one case is shown again for the next; only positions in Hidden end up invisible.
            for (int N = 1; N <= 12; ++N) {
                if (Rows)
                    Grid->SetRowVisible(N, !Case.Hidden.count(N));
                else
                    Grid->GetCol(Variant(N))->SetVisible(!Case.Hidden.count(N));
            }
            // The operations run in table order; later ones see the marks the earlier ones left,
            // as in "toggle twice restores".
            for (const auto& [Op, From, To] : Case.Ops)
                Apply(*Grid, Rows, Op, From, To);
            // Marks turns the selection into a plain set, so it can be compared with Expected
            // directly.
            TgxSelection& S = Rows ? Grid->RowSelection() : Grid->ColSelection();
            EXPECT_EQ(Marks(S), Case.Expected);
            EXPECT_EQ(S.Count(), static_cast<int>(Case.Expected.size()));
            // An empty selection answers -1 for both First and Last, so the expected ends fall
            // back to -1 when nothing is marked.
            EXPECT_EQ(S.First(), Case.Expected.empty() ? -1 : *Case.Expected.begin());
            EXPECT_EQ(S.Last(), Case.Expected.empty() ? -1 : *Case.Expected.rbegin());
            // Any mark puts the grid into the select status of the axis under test; no mark leaves
            // it grNormal.
            const TgxGridStatus Expected =
                Case.Expected.empty() ? grNormal : (Rows ? grRowSelect : grColSelect);
            EXPECT_EQ(Grid->GridStatus(), Expected);
            // Rows only: the anchor is -1 exactly when no row is marked. Which row it is, when
            // set, is checked by the next test.
            if (Rows) {
                EXPECT_EQ(Grid->SelectionAnchorRow() == -1, Case.Expected.empty());
            }
        }
    }
}

// Each case starts with no row marked and runs its operations on rows only. Case "first row
// added": Add 5..7 makes 5 the anchor; "all gone" and "deleting with nothing selected" both leave
// it at -1.
TEST_F(GridSelectRanges, AnchorRowFollowsTheSingleSelectedRow) {
    struct TCase {
        const char* Name;
        std::vector<std::tuple<TOp, int, int>> Ops;
        // The anchor row expected after all operations, -1 for none.
        int Anchor;
    };
    const std::vector<TCase> Cases = {
        {"first row added", {{TOp::Add, 5, 7}}, 5},
        {"second span keeps it", {{TOp::Add, 5, 5}, {TOp::Add, 9, 10}}, 5},
        {"count drops to one", {{TOp::Add, 5, 7}, {TOp::Delete, 6, 7}}, 7},
        {"all gone", {{TOp::Add, 5, 7}, {TOp::Delete, 1, 40}}, -1},
        {"deleting with nothing selected", {{TOp::Delete, 3, 4}}, -1},
        {"toggled down to one", {{TOp::Add, 5, 6}, {TOp::Toggle, 6, 6}}, 6},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Cleared per case so the anchor left by one case cannot carry into the next.
        Grid->DeleteAllRowSelection();
        for (const auto& [Op, From, To] : Case.Ops)
            Apply(*Grid, true, Op, From, To);
        EXPECT_EQ(Grid->SelectionAnchorRow(), Case.Anchor);
    }
}

// A move puts data row 3 at display row 8, so the refusal, which is by data number, lands inside
// the display span 7..9 although 3 lies outside it.
TEST_F(GridSelectRanges, RefusedRowsStayOutAndTheApplicationSeesDataRowsAfterAMove) {
    Grid->SetDisplayRownr(3, 8); // data row 3 now shows at display row 8
    // Refused holds the data rows the grid's question is answered no for; Asked collects the data
    // rows that question was put for.
    Grid->Refused = {3};
    // Cleared so the search below only sees questions asked by this one AddRowSelection.
    Grid->Asked.clear();
    Grid->AddRowSelection(7, 9);
    // Display rows 7 and 9 are taken; display row 8 shows refused data row 3 and stays unmarked.
    EXPECT_EQ(Marks(Grid->RowSelection()), (std::set<int>{7, 9}));
    // The question was put with data number 3, not with display row 8 where that row shows.
    EXPECT_NE(std::find(Grid->Asked.begin(), Grid->Asked.end(), 3), Grid->Asked.end());
    // Toggle over 6..9 from {7,9}: 6 goes on, 7 and 9 go off, display row 8 is refused again and
    // skipped, leaving {6}.
    Grid->ChangeRowSelection(6, 9);
    EXPECT_EQ(Marks(Grid->RowSelection()), (std::set<int>{6}));
}

// ---- reporting ----------------------------------------------------------------------------------

TEST_F(GridSelectRanges, ChangesAreReportedOncePerKindRowsThenColumnsThenCells) {
    // Marked lists the kinds flagged before the report in that order, duplicates included;
    // Reported is the order the report must come out in.
    struct TCase {
        const char* Name;
        std::vector<TgxSelectType> Marked;
        std::vector<TgxSelectType> Reported;
    };
    // "reverse order" shows the report order does not follow the marking order, and "repeats
    // collapse" that a kind flagged three times is reported once.
    const std::vector<TCase> Cases = {
        {"nothing marked", {}, {}},
        {"reverse order",
         {stCellSelect, stColSelect, stRowSelect},
         {stRowSelect, stColSelect, stCellSelect}},
        {"repeats collapse",
         {stColSelect, stColSelect, stCellSelect, stColSelect},
         {stColSelect, stCellSelect}},
        {"rows alone", {stRowSelect}, {stRowSelect}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Flushes any kinds still flagged by the test base or an earlier case; Reported is then
        // cleared so only this case's report is compared.
        Grid->SelectionsChanged(false);
        Reported.clear();
        for (TgxSelectType T : Case.Marked)
            Grid->SetSelectChanged(T);
        // The report happens here, not at SetSelectChanged; the calls above only flag kinds.
        Grid->SelectionsChanged(true);
        EXPECT_EQ(Reported, Case.Reported);
        Reported.clear();
        // A second report with nothing flagged since must add nothing, showing the first one
        // cleared the flags.
        Grid->SelectionsChanged(true); // marks are consumed
        EXPECT_TRUE(Reported.empty());
    }
    // The three kinds have the values 0, 1 and 2 in the same order the reports come out.
    EXPECT_EQ(static_cast<int>(stRowSelect), 0);
    EXPECT_EQ(static_cast<int>(stColSelect), 1);
    EXPECT_EQ(static_cast<int>(stCellSelect), 2);
}

// Two separate range calls that both change rows leave one flag, so the single report lists
// stRowSelect once.
TEST_F(GridSelectRanges, SeveralRangeOperationsGiveOneReport) {
    Grid->SelectionsChanged(false);
    Reported.clear();
    Grid->AddRowSelection(2, 3);
    Grid->AddRowSelection(5, 6);
    Grid->SelectionsChanged(true);
    EXPECT_EQ(Reported, (std::vector<TgxSelectType>{stRowSelect}));
    // The true passed to SelectionsChanged reaches the handler as LastByUser.
    EXPECT_TRUE(LastByUser);
    Reported.clear();
    Grid->AddRowSelection(2, 3); // no change: nothing to report
    Grid->SelectionsChanged(true);
    EXPECT_TRUE(Reported.empty());
}

// ---- randomised against a plain set -------------------------------------------------------------

TEST_F(GridSelectRanges, RandomRangeOperationsMatchAReferenceSet) {
    // A fixed seed makes every run draw the same 600 operations, so a failure repeats at the same
    // step number.
    std::mt19937 Random(20261210);
    for (const bool Rows : {false, true}) {
        SCOPED_TRACE(Rows ? "rows" : "columns");
        // Last is the highest data position; the count includes position 0, the heading row or row
        // bar, hence the minus one.
        const int Last = Rows ? Grid->RowCount() - 1 : Grid->ColCount() - 1;
        std::set<int> Hidden;
        std::set<int> Refused;
        for (int N = 1; N <= Last; ++N) {
            // Roughly one position in seven is hidden; the set of them is kept to model the grid.
            const bool Hide = Random() % 7 == 0;
            if (Hide) Hidden.insert(N);
            if (Rows)
                Grid->SetRowVisible(N, !Hide);
            else
                Grid->GetCol(Variant(N))->SetVisible(!Hide);
            // Only visible rows are refused, about one in nine of them; columns get no refusal
            // here.
            if (Rows && !Hide && Random() % 9 == 0) Refused.insert(N);
        }
        // For columns Refused is empty, so assigning it leaves no refusal in force.
        Grid->Refused = Refused;
        Grid->DeleteAllColSelection();
        Grid->DeleteAllRowSelection();
        std::set<int> Reference;
        // A position can be marked only when it is neither hidden nor refused; the model applies
        // this to Add, New and Toggle.
        auto Selectable = [&](int P) { return !Hidden.count(P) && !Refused.count(P); };
        for (int Step = 0; Step < 600; ++Step) {
            // The five operations, Add through DeleteAll, are drawn by their order 0 to 4.
            const TOp Op = static_cast<TOp>(Random() % 5);
            // Both ends fall in -3..Last+2, so spans below 1 and past the last position are
            // exercised. With Last 12, Random()%18 gives 0..17, and minus 3 gives -3..14.
            int From = static_cast<int>(Random() % (Last + 6)) - 3;
            int To = static_cast<int>(Random() % (Last + 6)) - 3;
            SCOPED_TRACE("step " + std::to_string(Step));
            // The grid gets the raw span, reversed or out of range as drawn; only the model below
            // orders and clips it.
            Apply(*Grid, Rows, Op, From, To);
            // The swap comes after the call, so the grid is still tested with reversed spans; the
            // model takes the span in either order as the grid does.
            if (To < From) std::swap(From, To);
            // Clipped to 1..Last; when the whole span lies outside, Lo exceeds Hi and the loops
            // below do nothing.
            const int Lo = std::max(From, 1);
            const int Hi = std::min(To, Last);
            switch (Op) {
            // New empties the model and then falls through to the Add loop, replacing the old
            // marks with the new span.
            case TOp::New:
                Reference.clear();
                [[fallthrough]];
            case TOp::Add:
                for (int P = Lo; P <= Hi; ++P)
                    if (Selectable(P)) Reference.insert(P);
                break;
            case TOp::Delete:
                // Delete needs no Selectable check: a hidden or refused position never enters the
                // model in the first place.
                for (int P = Lo; P <= Hi; ++P)
                    Reference.erase(P);
                break;
            case TOp::Toggle:
                for (int P = Lo; P <= Hi; ++P) {
                    // Toggle passes over hidden and refused positions, so it neither marks nor
                    // unmarks them.
                    if (!Selectable(P)) continue;
                    if (Reference.count(P))
                        Reference.erase(P);
                    else
                        Reference.insert(P);
                }
                break;
            case TOp::DeleteAll:
                Reference.clear();
                break;
            }
            TgxSelection& S = Rows ? Grid->RowSelection() : Grid->ColSelection();
            ASSERT_EQ(Marks(S), Reference);
            ASSERT_EQ(S.Count(), static_cast<int>(Reference.size()));
            ASSERT_EQ(S.First(), Reference.empty() ? -1 : *Reference.begin());
            ASSERT_EQ(S.Last(), Reference.empty() ? -1 : *Reference.rbegin());
            // Counts the model's marks in the ordered but unclipped span; marks only exist in
            // 1..Last, so the wider span counts the same.
            const int InSpan = static_cast<int>(std::count_if(
                Reference.begin(), Reference.end(), [&](int P) { return P >= From && P <= To; }));
            // The ends go in as (To, From), reversed from the model's order, so this also checks
            // that counting accepts either order.
            ASSERT_EQ(Rows ? Grid->NumberOfRowsSelected(To, From)
                           : Grid->NumberOfColsSelected(To, From),
                      InSpan);
        }
        // The grid is put back as it was found: no marks, every position visible, nothing refused,
        // so the rows pass and later tests start clean.
        Grid->DeleteAllColSelection();
        Grid->DeleteAllRowSelection();
        for (int N = 1; N <= Last; ++N)
            Rows ? Grid->SetRowVisible(N, true) : Grid->GetCol(Variant(N))->SetVisible(true);
        Grid->Refused.clear();
    }
}

} // namespace

// The range bookkeeping of whole-column and whole-row selections: the
// marks, their first, last and count, the grid status, the anchor row and
// the collected change reports.
using namespace gridselect;

namespace {

// Shortcuts for the tests below: the marks of either axis as a set, and one check of first, last
// and count labelled with What.
class SelectionRanges : public SelectionGrid {
protected:
    std::set<int> Rows() { return Marks(Grid->RowSelection()); }
    std::set<int> Cols() { return Marks(Grid->ColSelection()); }
    // What is added to each failure text so the step that broke can be told apart.
    void ExpectEnds(const TgxSelection& S, int First, int Last, int Count, const char* What) {
        EXPECT_EQ(S.First(), First) << What;
        EXPECT_EQ(S.Last(), Last) << What;
        EXPECT_EQ(S.Count(), Count) << What;
    }
};

// Column 7 stays hidden for every case, which is why 6..8 yields {6,8}. The grid has 12 data
// columns here, so 10..99 is clipped to {10,11,12}, and -3..0 lies wholly below 1 and marks
// nothing.
TEST_F(SelectionRanges, AddingColumnsTurnsTheSpanAndSkipsHiddenOnes) {
    struct Case {
        int From, To;
        std::set<int> Expected;
    };
    Grid->GetCol(7)->SetVisible(false);
    const Case Cases[] = {
        {5, 3, {3, 4, 5}}, {10, 99, {10, 11, 12}}, {-2, 2, {1, 2}}, {-3, 0, {}}, {6, 8, {6, 8}},
    };
    for (const Case& C : Cases) {
        // Each case starts from no column marks, so only its own span is checked.
        Grid->DeleteAllColSelection();
        Grid->AddColSelection(C.From, C.To);
        EXPECT_EQ(Cols(), C.Expected) << C.From << ".." << C.To;
        // Ends are only checked when something is marked; the empty case has no first or last to
        // compare.
        if (!C.Expected.empty())
            ExpectEnds(Grid->ColSelection(), *C.Expected.begin(), *C.Expected.rbegin(),
                       static_cast<int>(C.Expected.size()), "add");
        EXPECT_EQ(Grid->GridStatus(), C.Expected.empty() ? grNormal : grColSelect)
            << C.From << ".." << C.To;
    }
    // The last case leaves {6,8}: one of them lies in 1..7, both lie in 1..12.
    EXPECT_EQ(Grid->NumberOfColsSelected(1, 7), 1);
    EXPECT_EQ(Grid->NumberOfColsSelected(1, 12), 2);
}

// Trace: 2..8 marks seven columns; deleting 4..5 leaves {2,3,6,7,8}, ends 2 and 8, count 5.
// Deleting 3..2 (reversed) leaves {6,7,8}; deleting 7..12 leaves {6}.
TEST_F(SelectionRanges, DeletingKeepsTheEndsExact) {
    Grid->AddColSelection(2, 8);
    Grid->DeleteColSelection(4, 5);
    ExpectEnds(Grid->ColSelection(), 2, 8, 5, "middle");
    Grid->DeleteColSelection(3, 2);
    ExpectEnds(Grid->ColSelection(), 6, 8, 3, "front");
    Grid->DeleteColSelection(7, 12);
    ExpectEnds(Grid->ColSelection(), 6, 6, 1, "back");
    // One mark still holds the column status.
    EXPECT_EQ(Grid->GridStatus(), grColSelect);
    // Deleting a span that covers every mark empties the selection, sets both ends to -1 and the
    // status back to grNormal.
    Grid->DeleteColSelection(1, 12);
    ExpectEnds(Grid->ColSelection(), -1, -1, 0, "all");
    EXPECT_EQ(Grid->GridStatus(), grNormal);

    Grid->AddRowSelection(3, 9);
    // A span past the last row still removes every mark at once.
    Grid->DeleteRowSelection(1, 40);
    ExpectEnds(Grid->RowSelection(), -1, -1, 0, "rows at once");
    EXPECT_EQ(Grid->GridStatus(), grNormal);
}

// Trace: {2,3} toggled over 3..6 gives {2,4,5,6}; toggling the reversed span 6..3 flips the same
// four back to {2,3}.
TEST_F(SelectionRanges, TogglingTwiceRestoresSelectionAndStatus) {
    Grid->AddRowSelection(2, 3);
    Grid->ChangeRowSelection(3, 6);
    EXPECT_EQ(Rows(), (std::set<int>{2, 4, 5, 6}));
    ExpectEnds(Grid->RowSelection(), 2, 6, 4, "toggled");
    Grid->ChangeRowSelection(6, 3);
    EXPECT_EQ(Rows(), (std::set<int>{2, 3}));
    ExpectEnds(Grid->RowSelection(), 2, 3, 2, "back");
    EXPECT_EQ(Grid->GridStatus(), grRowSelect);
    Grid->DeleteAllRowSelection();
    // A toggle on an empty selection marks rows and enters row status; the same toggle again
    // empties it and returns to grNormal.
    Grid->ChangeRowSelection(3, 4);
    EXPECT_EQ(Grid->GridStatus(), grRowSelect);
    Grid->ChangeRowSelection(3, 4);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Grid->GridStatus(), grNormal);

    // Columns: {3,5} toggled over 1..3 gives {1,2,5}, ends 1 and 5, count 3; toggling 5 off leaves
    // {1,2}.
    Grid->AddColSelection(3, 3);
    Grid->AddColSelection(5, 5);
    Grid->ChangeColSelection(1, 3);
    ExpectEnds(Grid->ColSelection(), 1, 5, 3, "columns toggled");
    Grid->ChangeColSelection(5, 5);
    ExpectEnds(Grid->ColSelection(), 1, 2, 2, "last toggled off");
    // With column 4 hidden, toggling 3..5 marks only 3 and 5; toggling 1..5 then turns all four
    // marks off and leaves hidden 4 untouched.
    Grid->GetCol(4)->SetVisible(false);
    Grid->ChangeColSelection(3, 5);
    EXPECT_EQ(Cols(), (std::set<int>{1, 2, 3, 5}));
    Grid->ChangeColSelection(1, 5);
    EXPECT_TRUE(Cols().empty());
    EXPECT_EQ(Grid->GridStatus(), grNormal);
}

// A new span replaces whatever was marked: {6,7,8} becomes {3,4}, the reversed span 4..3 being
// ordered first.
TEST_F(SelectionRanges, NewSelectionsReplaceTheOldOnes) {
    Grid->AddColSelection(6, 8);
    Grid->NewColSelection(4, 3);
    EXPECT_EQ(Cols(), (std::set<int>{3, 4}));
    Grid->DeleteAllColSelection();
    Grid->AddRowSelection(10, 12);
    // The rows work the same way: {10,11,12} becomes {2}, so only one row counts over 1..40.
    Grid->NewRowSelection(2, 2);
    EXPECT_EQ(Rows(), std::set<int>{2});
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 40), 1);
}

// Refused data row 4: adding 2..6 gives {2,3,5,6}; toggling 3..5 turns 3 and 5 off and passes over
// 4, leaving {2,6}.
TEST_F(SelectionRanges, TheApplicationKeepsRowsOutByTheirDataNumber) {
    Grid->Refused = {4};
    Grid->AddRowSelection(2, 6);
    EXPECT_EQ(Rows(), (std::set<int>{2, 3, 5, 6}));
    Grid->ChangeRowSelection(3, 5);
    EXPECT_EQ(Rows(), (std::set<int>{2, 6}));
    Grid->DeleteAllRowSelection();
    // Data row 4 shown at display row 8 is still refused; data row 8, now
    // at display row 7, is not.
    Grid->SetDisplayRownr(4, 8);
    // Cleared so the comparison below sees only the questions of the next call.
    Grid->Asked.clear();
    Grid->AddRowSelection(7, 8);
    // Display row 7 now shows data row 8, which is taken; display row 8 shows refused data row 4.
    EXPECT_EQ(Rows(), std::set<int>{7});
    // One question per display row, in span order, by data number: display 7 asks for 8, display 8
    // for 4.
    EXPECT_EQ(Grid->Asked, (std::vector<int>{8, 4}));
    // The toggle turns 7 off and again passes over display row 8, so nothing is left marked.
    Grid->ChangeRowSelection(7, 8);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(SelectionRanges, HiddenRowsStayOut) {
    // Hidden row 5 is skipped by the add and by the toggle alike, so toggling 4..6 empties {4,6}.
    Grid->SetRowVisible(5, false);
    Grid->AddRowSelection(4, 6);
    EXPECT_EQ(Rows(), (std::set<int>{4, 6}));
    Grid->ChangeRowSelection(4, 6);
    EXPECT_TRUE(Rows().empty());
}

// Trace: no rows gives -1; adding row 5 alone makes it the anchor; adding 7..9 keeps 5; after
// deleting 5..8 only row 9 is left; deleting it gives -1 again.
TEST_F(SelectionRanges, TheAnchorIsTheRowThatWasSelectedAlone) {
    EXPECT_EQ(Grid->SelectionAnchorRow(), -1);
    Grid->AddRowSelection(5, 5);
    EXPECT_EQ(Grid->SelectionAnchorRow(), 5);
    Grid->AddRowSelection(7, 9);
    EXPECT_EQ(Grid->SelectionAnchorRow(), 5);
    Grid->DeleteRowSelection(5, 8);
    EXPECT_EQ(Grid->RowSelection().Count(), 1);
    Grid->DeleteRowSelection(9, 9);
    EXPECT_EQ(Grid->SelectionAnchorRow(), -1);
    Grid->DeleteRowSelection(1, 40);
    EXPECT_EQ(Grid->SelectionAnchorRow(), -1);
    // A toggle that marks one row sets the anchor to it, and toggling it off clears the anchor.
    Grid->ChangeRowSelection(3, 3);
    EXPECT_EQ(Grid->SelectionAnchorRow(), 3);
    Grid->ChangeRowSelection(3, 3);
    EXPECT_EQ(Grid->SelectionAnchorRow(), -1);
}

// Range calls only flag what changed; nothing reaches the handler until SelectionsChanged is
// called.
TEST_F(SelectionRanges, ChangesAreReportedOncePerKindWhenAsked) {
    Grid->AddRowSelection(2, 3);
    Grid->AddRowSelection(6, 7);
    EXPECT_TRUE(Reported.empty());
    Grid->SelectionsChanged(true);
    EXPECT_EQ(Reported, std::vector<TgxSelectType>{stRowSelect});
    EXPECT_TRUE(LastByUser);
    // Nothing was flagged since the last report, so this call adds no entry.
    Grid->SelectionsChanged(true);
    EXPECT_EQ(Reported.size(), 1u);

    Reported.clear();
    // A cell flag set by hand and a row change are reported together, rows first; false reaches
    // the handler as LastByUser false.
    Grid->SetSelectChanged(stCellSelect);
    Grid->DeleteRowSelection(2, 2);
    Grid->SelectionsChanged(false);
    EXPECT_EQ(Reported, (std::vector<TgxSelectType>{stRowSelect, stCellSelect}));
    EXPECT_FALSE(LastByUser);

    Reported.clear();
    // SelectChanged reports a kind only while it is flagged: nothing is flagged here, so nothing
    // is reported.
    Grid->SelectChanged(stColSelect, true);
    EXPECT_TRUE(Reported.empty());
    Grid->AddColSelection(2, 2);
    // The column change flagged by the add is reported by the first call; the second finds the
    // flag spent.
    Grid->SelectChanged(stColSelect, true);
    Grid->SelectChanged(stColSelect, true);
    EXPECT_EQ(Reported, std::vector<TgxSelectType>{stColSelect});
    // A range that changes nothing marks nothing.
    Reported.clear();
    // Adding a column already marked and deleting columns never marked change nothing, so no kind
    // is flagged.
    Grid->AddColSelection(2, 2);
    Grid->DeleteColSelection(5, 6);
    Grid->SelectionsChanged(true);
    EXPECT_TRUE(Reported.empty());
}

} // namespace
