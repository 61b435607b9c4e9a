/*
 * Tests three integer lists. TgxSortIntList is 1-based and keeps unique values in ascending order.
 * Locate gives either a value's position or the place it would be inserted. Indexes outside the
 * list are ignored, or read as 0. Its capacity steps between 0, 101 and 202 as it fills and
 * empties, and a capacity it cannot hold raises EListError. TgxIntegerList is 0-based and raises
 * on a bad index. TgxIntegerSetList owns its sets and copies them on Assign.
 */
#include "grid/foundation/IntLists.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>

using namespace grid;

namespace {

// Reads through the 1-based GetItem, so it walks 1 to Count inclusive and yields the items in
// stored order.
std::vector<int> ListItems(const TgxSortIntList& L) {
    std::vector<int> Result;
    for (int I = 1; I <= L.Count(); ++I)
        Result.push_back(L.GetItem(I));
    return Result;
}

TEST(SortIntList, LocateGivesPositionOrInsertionPoint) {
    TgxSortIntList Empty;
    bool Found = true;
    EXPECT_EQ(Empty.Locate(5, Found), 1);
    EXPECT_FALSE(Found);

    TgxSortIntList L;
    for (int V : {30, 10, 20, 20})
        L.Add(V);
    // The second 20 is not stored, and the items come out sorted even though they were added as 30
    // first.
    EXPECT_EQ(ListItems(L), (std::vector<int>{10, 20, 30}));
    // For a missing value, Position is the insertion point. 25 falls between 20 at 2 and 30 at 3,
    // so it gives 3. INT_MAX is above every item, so it gives Count + 1 = 4.
    const struct {
        int Value, Position;
        bool Found;
    } Cases[] = {{5, 1, false}, {10, 1, true},  {20, 2, true},       {25, 3, false},
                 {30, 3, true}, {31, 4, false}, {INT_MIN, 1, false}, {INT_MAX, 4, false}};
    for (const auto& C : Cases) {
        EXPECT_EQ(L.Locate(C.Value, Found), C.Position) << C.Value;
        EXPECT_EQ(Found, C.Found) << C.Value;
    }
    L.Remove(20);
    // Removing a value that is not present leaves the list unchanged.
    L.Remove(99);
    EXPECT_EQ(ListItems(L), (std::vector<int>{10, 30}));
}

TEST(SortIntList, OutOfRangeIndexesAreHarmless) {
    TgxSortIntList L;
    L.Insert(0, 7);  // 0 means 1
    L.Insert(99, 9); // past the end appends
    // A negative index is also taken as 1, so 5 goes in front.
    L.Insert(-3, 5);
    EXPECT_EQ(ListItems(L), (std::vector<int>{5, 7, 9}));
    // Reading outside 1..Count gives 0 rather than raising; the later setter and deletes at 4 and
    // 0 do nothing.
    EXPECT_EQ(L.GetItem(0), 0);
    EXPECT_EQ(L.GetItem(4), 0);
    L.SetItem(4, 1);
    L.Delete(0);
    L.Delete(4);
    L.SetItem(2, 8);
    EXPECT_EQ(ListItems(L), (std::vector<int>{5, 8, 9}));
}

TEST(SortIntList, CapacityGrowsAndShrinksByHundreds) {
    TgxSortIntList L;
    L.Add(1);
    EXPECT_EQ(L.Capacity(), 101);
    for (int V = 2; V <= 101; ++V)
        L.Add(V);
    EXPECT_EQ(L.Capacity(), 101);
    L.Add(102);
    // The 102nd item moves capacity from 101 to 202. It stays at 202 until the count drops back to
    // 101, and reaches 0 once the list is empty.
    EXPECT_EQ(L.Capacity(), 202);
    for (int V = 103; V <= 150; ++V)
        L.Add(V);
    while (L.Count() > 101) {
        EXPECT_EQ(L.Capacity(), 202);
        L.Delete(L.Count());
    }
    EXPECT_EQ(L.Capacity(), 101);
    while (L.Count() > 0)
        L.Delete(1);
    EXPECT_EQ(L.Capacity(), 0);

    TgxSortIntList Source, Copy;
    for (int V : {3, 1, 2})
        Source.Add(V);
    Copy.Assign(Source);
    EXPECT_EQ(ListItems(Copy), (std::vector<int>{1, 2, 3}));
    // Assigning an empty list also releases the capacity.
    Copy.Assign(TgxSortIntList());
    EXPECT_EQ(Copy.Count(), 0);
    EXPECT_EQ(Copy.Capacity(), 0);
}

TEST(SortIntList, ACapacityNoListCanHoldIsRefusedAndKeepsTheItems) {
    TgxSortIntList L;
    for (int V : {3, 1, 2})
        L.Add(V);
    for (const int Needed : {INT_MAX, INT_MAX - 100, 200000000}) {
        SCOPED_TRACE(Needed);
        EXPECT_THROW(L.CheckCapacity(Needed), EListError);
        EXPECT_THROW(L.SetCapacity(Needed), EListError);
        EXPECT_EQ(ListItems(L), (std::vector<int>{1, 2, 3}));
        // After each refusal the three items and the capacity of 101 are left as they were.
        EXPECT_EQ(L.Capacity(), 101);
    }
    try {
        L.SetCapacity(INT_MAX);
    } catch (const EListError& E) {
        // The message gives the requested capacity in parentheses.
        EXPECT_EQ(E.Message, "List capacity out of bounds (2147483647)");
    }
}

TEST(IntegerList, StoresIntegersAndSortsWithoutOverflow) {
    TgxIntegerList L;
    for (int V : {INT_MAX, -1, INT_MIN, 0})
        L.AddItem(V);
    // INT_MIN sorting first and INT_MAX last shows the comparison does not wrap on these extremes.
    L.Sort(IntCompare);
    EXPECT_EQ(L.GetItem(0), INT_MIN);
    EXPECT_EQ(L.GetItem(3), INT_MAX);
    L.SetItem(1, 42);
    // Remove returns the 0-based index where 42 stood.
    EXPECT_EQ(L.Remove(42), 1);
    // Count is now 3, so index 3 is out of range.
    EXPECT_THROW(L.GetItem(3), EListError);
}

TEST(IntegerSetList, OwnsCopiesAndFreesItsSets) {
    TgxIntegerSetList Source;
    auto* First = new TgxIntegerSet;
    First->Add(4);
    Source.AddItem(First);
    Source.AddItem(nullptr);
    auto* Third = new TgxIntegerSet;
    Third->Add(8);
    Source.AddItem(Third);

    TgxIntegerSetList Copy;
    Copy.SetCount(2); // the receiver is sized by the caller
    // The receiver keeps its count of 2, so only the first two entries are copied. The set gets a
    // new object, and the null slot stays null.
    Copy.Assign(Source);
    ASSERT_EQ(Copy.Count(), 2);
    ASSERT_NE(Copy.GetItem(0), nullptr);
    EXPECT_NE(Copy.GetItem(0), First);
    EXPECT_NE(Copy.GetItem(0)->Get(4), nullptr);
    EXPECT_EQ(Copy.GetItem(1), nullptr);

    Source.SetItem(2, new TgxIntegerSet); // the replaced set is freed (ASan checks)
    // FreeItems deletes the sets and nulls their slots but keeps the count at 3.
    Source.FreeItems();
    EXPECT_EQ(Source.Count(), 3);
    EXPECT_EQ(Source.GetItem(0), nullptr);
    EXPECT_THROW(Source.GetItem(3), EListError);
}

} // namespace
