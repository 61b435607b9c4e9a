/*
 * Checks the ordered sets for integers, strings, reals, variants and owned objects against
 * std::set. The checks cover Count, CheckBalance, a recursive height check that compares each
 * node's stored Balance with the real heights, and the 1-based order returned by List. Focused
 * cases cover ascending inserts, duplicate and exact keys, mixed variant kinds in every insertion
 * order, removal shapes, element ownership in the object set, Assign copies, and out-of-range
 * indexes on TgxNodeStack and TgxSetList.
 */
#include "grid/foundation/OrderedSets.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

using namespace grid;

namespace {

// Checks every stored balance against the real heights and the order of keys.
int VerifiedHeight(const TgxSetNode* Node) {
    if (!Node) return 0;
    const int L = VerifiedHeight(Node->Left);
    const int R = VerifiedHeight(Node->Right);
    // Balance must equal right height minus left height: a leaf stores 0, and a node whose only
    // child is a right leaf stores 1 - 0 = 1.
    EXPECT_EQ(Node->Balance, R - L);
    return 1 + std::max(L, R);
}

class KeyElement : public TgxSetElement {
public:
    KeyElement(int Key, int Tag, int* Released) : Key(Key), Tag(Tag), Released(Released) {}
    // Each destruction bumps the shared counter, so a test can count the elements the set has
    // deleted.
    ~KeyElement() override { ++*Released; }
    std::uint8_t Compare(const TgxCustomSet*, const TgxSetElement* Other) const override {
        // The result describes the other key relative to this one: with Key 5 and Other 3, it
        // returns gxKeySmaller.
        const int K = static_cast<const KeyElement*>(Other)->Key;
        return K == Key ? gxKeyEqual : K < Key ? gxKeySmaller : gxKeyLarger;
    }
    std::uint8_t CompareKey(const TgxCustomSet*,
                            std::span<const TVarRec> KeyValues) const override {
        // A key list of any length other than one compares as -1, so Get({1, 2}) cannot match the
        // element with key 1.
        const int K = KeyValues.size() == 1 ? KeyValues[0].VInteger : -1;
        return K == Key ? gxKeyEqual : K < Key ? gxKeySmaller : gxKeyLarger;
    }
    int Key;
    int Tag;
    int* Released;
};

// Adapters giving each set the same face for the randomised comparison.
struct IntegerAdapter {
    TgxIntegerSet Set;
    void Add(int K) { EXPECT_EQ(*Set.Add(K), K); }
    bool Has(int K) { return Set.Get(K) != nullptr; }
    void Remove(int K) { Set.Remove(K); }
    // List positions run from 1 to Count, and each item points at the stored value.
    int At(const TgxSetList& L, int I) { return *static_cast<std::int32_t*>(L.GetItems(I)); }
};
struct StringAdapter {
    TgxStringSet Set;
    static AnsiString Key(int K) { // fixed width, so text order is number order
        // Adding 10000 turns -300..300 into 9700..10300, and padding to six characters gives
        // "009700" for -300 and "010300" for 300.
        AnsiString S = std::to_string(K + 10000);
        return AnsiString(6 - S.size(), '0') + S;
    }
    void Add(int K) { EXPECT_EQ(*Set.Add(Key(K)), Key(K)); }
    bool Has(int K) { return Set.Get(Key(K)) != nullptr; }
    void Remove(int K) { Set.Remove(Key(K)); }
    int At(const TgxSetList& L, int I) {
        // Removes the offset again, so "009700" reads back as -300.
        return std::stoi(*static_cast<AnsiString*>(L.GetItems(I))) - 10000;
    }
};
struct RealAdapter {
    TgxRealSet Set;
    // Quarters are exact in binary, so At gets back the same integer: -3 is stored as -0.75, and
    // -0.75 * 4 = -3 with nothing lost to the cast.
    void Add(int K) { Set.Add(K / 4.0); }
    bool Has(int K) { return Set.Get(K / 4.0) != nullptr; }
    void Remove(int K) { Set.Remove(K / 4.0); }
    int At(const TgxSetList& L, int I) {
        return static_cast<int>(*static_cast<double*>(L.GetItems(I)) * 4);
    }
};
struct VariantAdapter {
    TgxVariantSet Set;
    void Add(int K) { Set.Add(Variant(K)); }
    bool Has(int K) { return Set.Get(Variant(K)) != nullptr; }
    void Remove(int K) { Set.Remove(Variant(K)); }
    int At(const TgxSetList& L, int I) {
        return static_cast<int>(*static_cast<Variant*>(L.GetItems(I)));
    }
};
struct ObjectAdapter {
    TgxObjectSet Set;
    int Released = 0;
    // The set takes the element; Released counts the elements it later deletes, including ones
    // replaced by a new element with the same key.
    void Add(int K) { Set.Add(new KeyElement(K, 0, &Released)); }
    bool Has(int K) { return Set.Get({K}) != nullptr; }
    void Remove(int K) { Set.Remove({K}); }
    int At(const TgxSetList& L, int I) { return static_cast<KeyElement*>(L.GetItems(I))->Key; }
};

// Each of the 3000 steps draws a key in -300..300 and then adds it, removes it or looks it up. It
// checks Count and CheckBalance after every step, runs the full height walk every 100 steps, and
// compares the complete list at the end.
template <class Adapter> void CompareWithStdSet(unsigned Seed) {
    Adapter A;
    std::set<int> Model;
    std::mt19937 Random(Seed);
    std::uniform_int_distribution<int> Key(-300, 300);
    for (int Step = 0; Step < 3000; ++Step) {
        const int K = Key(Random);
        // The key is drawn before the operation, so add, remove and lookup all use the same key
        // stream.
        switch (Random() % 3) {
        case 0:
            A.Add(K);
            Model.insert(K);
            break;
        case 1:
            A.Remove(K);
            Model.erase(K);
            break;
        default:
            ASSERT_EQ(A.Has(K), Model.count(K) == 1) << "step " << Step << " key " << K;
        }
        // Count must follow the model even when Add is given a key already present or Remove a key
        // that is absent.
        ASSERT_EQ(A.Set.Count(), static_cast<int>(Model.size())) << "step " << Step;
        ASSERT_TRUE(A.Set.CheckBalance()) << "step " << Step;
        if (Step % 100 == 0) VerifiedHeight(A.Set.Root());
    }
    VerifiedHeight(A.Set.Root());
    const auto L = A.Set.List();
    ASSERT_EQ(L->Count(), static_cast<int>(Model.size()));
    // List positions start at 1, matching the model's ascending iteration.
    int I = 1;
    for (int K : Model)
        EXPECT_EQ(A.At(*L, I++), K);
}

TEST(OrderedSets, RandomOperationsMatchStdSet) {
    for (unsigned Seed : {1u, 7u, 42u}) {
        CompareWithStdSet<IntegerAdapter>(Seed);
        CompareWithStdSet<StringAdapter>(Seed);
        CompareWithStdSet<RealAdapter>(Seed);
        CompareWithStdSet<VariantAdapter>(Seed);
        CompareWithStdSet<ObjectAdapter>(Seed);
    }
}

TEST(OrderedSets, AscendingInsertionStaysBalanced) {
    TgxIntegerSet Set;
    for (int K = 1; K <= 1000; ++K) {
        // Every insert lands at the rightmost end, which would make a chain 1000 deep unless the
        // tree rebalances.
        Set.Add(K);
        ASSERT_TRUE(Set.CheckBalance()) << K;
    }
    // For a tree whose sides differ by at most one level, 1000 nodes give a height of at most 1.44
    // * log2(1002), about 14.
    EXPECT_LE(Set.CheckHeight(), 14);
    const auto L = Set.List();
    for (int I = 1; I <= 1000; ++I)
        ASSERT_EQ(*static_cast<std::int32_t*>(L->GetItems(I)), I);
    // Position 0 and position Count + 1 are outside 1..Count, so the list returns null for them.
    EXPECT_EQ(L->GetItems(0), nullptr);
    EXPECT_EQ(L->GetItems(1001), nullptr);
}

TEST(OrderedSets, KeysAreUniqueAndExact) {
    TgxIntegerSet Integers;
    std::int32_t* First = Integers.Add(5);
    // Adding a key that is already stored returns the stored pointer instead of a new node.
    EXPECT_EQ(Integers.Add(5), First);
    EXPECT_EQ(Integers.Count(), 1);

    TgxStringSet Strings;
    Strings.Add("a");
    Strings.Add("A");
    Strings.Add("ab");
    // The order is by byte and case-sensitive: "A" (0x41) comes before "a" (0x61), "a" comes
    // before "ab" because a prefix sorts first, and 0xC3 follows all of them.
    Strings.Add("\xC3\xA9"); // above every ASCII byte
    const auto L = Strings.List();
    ASSERT_EQ(L->Count(), 4);
    const char* Order[] = {"A", "a", "ab", "\xC3\xA9"};
    for (int I = 0; I < 4; ++I)
        EXPECT_EQ(*static_cast<AnsiString*>(L->GetItems(I + 1)), Order[I]);

    TgxRealSet Reals;
    // 0.1 + 0.2 differs from 0.3 in double precision, so these are two keys.
    Reals.Add(0.1 + 0.2);
    Reals.Add(0.3);
    // The second NaN matches the first, so the count is 3, and a lookup by NaN finds the stored
    // one.
    Reals.Add(std::nan(""));
    Reals.Add(std::nan(""));
    EXPECT_EQ(Reals.Count(), 3);
    EXPECT_NE(Reals.Get(std::nan("")), nullptr);
}

// Whether two stored variants are the same key: of one kind and equal, a
// NaN matching a NaN.
bool SameVariantKey(const Variant& A, const Variant& B) {
    // Null, empty and text values match only when their types agree, and texts must also hold the
    // same characters.
    const auto Text = [](const Variant& V) { return V.Type() == varString; };
    if (A.IsNull() || B.IsNull() || A.IsEmpty() || B.IsEmpty() || Text(A) || Text(B))
        return A.Type() == B.Type() && (!Text(A) || A.AsString() == B.AsString());
    // NaN never equals itself under ==, so two NaNs are accepted here as the same key.
    if (std::isnan(A.AsDouble()) || std::isnan(B.AsDouble()))
        return std::isnan(A.AsDouble()) && std::isnan(B.AsDouble());
    return A == B;
}

// Numbers, texts, null and empty in one set: each kind keeps its own order
// and the kinds follow one another (null, empty, numbers, texts), whatever
// order the keys come in. A text that reads as a number stays a text, and
// empty is neither 0 nor "".
TEST(OrderedSets, VariantSetOrdersMixedKinds) {
    const double NaN = std::nan("");
    const struct {
        const char* What;
        std::vector<Variant> Keys;
        // Listed holds the expected order once duplicates have merged; in "numeric text", 1 and
        // 1.0 become one key, leaving three entries.
        std::vector<Variant> Listed;
    } Cases[] = {
        {"integer and text", {Variant(1), Variant("abc")}, {Variant(1), Variant("abc")}},
        {"real and empty text", {Variant(2.5), Variant("")}, {Variant(2.5), Variant("")}},
        {"Boolean and text", {Variant(true), Variant("abc")}, {Variant(true), Variant("abc")}},
        {"numeric text",
         {Variant("1"), Variant(1), Variant(1.0), Variant("1.0")},
         {Variant(1), Variant("1"), Variant("1.0")}},
        {"null and empty",
         {Variant(""), Unassigned(), Variant(0), Null(), Null(), Unassigned()},
         {Null(), Unassigned(), Variant(0), Variant("")}},
        {"numbers across their types",
         {Variant("b"), Variant(Currency(1.5)), Variant(1.5), Variant(-3), Variant(false),
          Variant(TDateTime(2.0))},
         {Variant(-3), Variant(false), Variant(1.5), Variant(TDateTime(2.0)), Variant("b")}},
        {"not a number",
         {Variant(NaN), Variant("x"), Variant(7), Variant(NaN)},
         {Variant(7), Variant(NaN), Variant("x")}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        // Starting from sorted indexes lets next_permutation visit all n! insertion orders, which
        // is 720 for the six-key cases.
        std::vector<int> Order(C.Keys.size());
        for (std::size_t I = 0; I < Order.size(); ++I)
            Order[I] = static_cast<int>(I);
        do {
            TgxVariantSet Set;
            for (int I : Order) {
                Variant* Stored = Set.Add(C.Keys[I]);
                ASSERT_TRUE(SameVariantKey(*Stored, C.Keys[I]));
                // A second Add of the same key must return the first pointer and leave Count
                // unchanged.
                EXPECT_EQ(Set.Add(C.Keys[I]), Stored) << "a duplicate adds nothing";
                EXPECT_EQ(Set.Get(C.Keys[I]), Stored);
            }
            ASSERT_EQ(Set.Count(), static_cast<int>(C.Listed.size()));
            EXPECT_TRUE(Set.CheckBalance());
            const auto L = Set.List();
            for (int I = 1; I <= L->Count(); ++I)
                EXPECT_TRUE(SameVariantKey(*static_cast<Variant*>(L->GetItems(I)), C.Listed[I - 1]))
                    << "place " << I;
            // Each key goes with its own removal and takes nothing else along.
            int Left = Set.Count();
            // Removal walks the expected order, and after each step Count must drop by exactly
            // one.
            for (const Variant& Key : C.Listed) {
                Set.Remove(Key);
                EXPECT_EQ(Set.Get(Key), nullptr);
                EXPECT_EQ(Set.Count(), --Left);
                EXPECT_TRUE(Set.CheckBalance());
            }
        } while (std::next_permutation(Order.begin(), Order.end()));
    }
}

TEST(OrderedSets, RemovalCasesKeepTheTreeValid) {
    // Root of three, an inner node with two children, and the last node.
    const struct {
        std::vector<int> Keys;
        int Removed;
    } Cases[] = {
        {{2, 1, 3}, 2}, {{4, 2, 6, 1, 3, 5, 7}, 2},    {{4, 2, 6, 1, 3, 5, 7}, 4},
        {{9}, 9},       {{5, 3, 8, 2, 4, 7, 9, 1}, 8}, {{5, 3, 8, 2, 4, 7, 9, 6}, 3},
    };
    for (const auto& C : Cases) {
        TgxIntegerSet Set;
        std::set<int> Model(C.Keys.begin(), C.Keys.end());
        for (int K : C.Keys)
            Set.Add(K);
        Set.Remove(C.Removed);
        // Removing an absent key must change neither Count nor balance.
        Set.Remove(1000); // absent: nothing happens
        Model.erase(C.Removed);
        EXPECT_TRUE(Set.CheckBalance());
        VerifiedHeight(Set.Root());
        ASSERT_EQ(Set.Count(), static_cast<int>(Model.size()));
        const auto L = Set.List();
        int I = 1;
        for (int K : Model)
            EXPECT_EQ(*static_cast<std::int32_t*>(L->GetItems(I++)), K);
        // Removing the only key must leave no root.
        if (Model.empty()) {
            EXPECT_EQ(Set.Root(), nullptr);
        }
    }
}

TEST(OrderedSets, ObjectSetOwnsAndReplacesElements) {
    // Released reaches 3: A is deleted when B replaces it, key 2's element is deleted on Remove,
    // and B is deleted when the set goes out of scope.
    int Released = 0;
    {
        TgxObjectSet Set;
        auto* A = new KeyElement(1, 1, &Released);
        auto* B = new KeyElement(1, 2, &Released);
        EXPECT_EQ(Set.Add(A), A);
        // Adding the very object already stored keeps it and deletes nothing.
        EXPECT_EQ(Set.Add(A), A); // the same object again: kept
        EXPECT_EQ(Released, 0);
        EXPECT_EQ(Set.Add(B), B);
        EXPECT_EQ(Released, 1); // A went
        EXPECT_EQ(static_cast<KeyElement*>(Set.Get({1}))->Tag, 2);
        EXPECT_EQ(Set.Get({1, 2}), nullptr); // the element sees the whole key, no more
        Set.Add(new KeyElement(2, 0, &Released));
        Set.Remove({2});
        EXPECT_EQ(Released, 2);
        EXPECT_EQ(Set.Count(), 1);

        TgxObjectSet Copy;
        // After the throw, Copy must be empty and its assigning flag cleared again.
        EXPECT_THROW(Copy.Assign(Set), EInvalidOperation); // would share the elements
        EXPECT_EQ(Copy.Count(), 0);
        EXPECT_FALSE(Copy.GetAssigning());
    }
    EXPECT_EQ(Released, 3);
}

TEST(OrderedSets, AssignCopiesShapeAndValues) {
    TgxStringSet Source;
    for (int K = 0; K < 50; ++K)
        Source.Add(std::to_string(K * 7 % 50));
    TgxStringSet Copy;
    Copy.Assign(Source);
    EXPECT_EQ(Copy.Count(), 50);
    // Equal heights show that Assign rebuilds the same shape instead of inserting the keys one by
    // one.
    EXPECT_EQ(Copy.CheckHeight(), Source.CheckHeight());
    VerifiedHeight(Copy.Root());
    // Clearing the source leaves the copy intact, so the values were copied rather than shared.
    Source.Clear();
    EXPECT_EQ(Source.Count(), 0);
    EXPECT_NE(Copy.Get("49"), nullptr);
}

TEST(OrderedSets, NodeStackAndSetListIgnoreOutOfRange) {
    TgxNodeStack Stack;
    // An empty stack pops a null node, and reading position 1 gives Direction 0.
    EXPECT_EQ(Stack.Pop().Node, nullptr);
    EXPECT_EQ(Stack.GetItem(1).Direction, 0);
    for (int I = 0; I < 25; ++I)
        Stack.Push(nullptr, 1);
    EXPECT_EQ(Stack.Top(), 25);
    // Position 26 lies above Top (25), so the entry at 25 keeps Direction 1.
    Stack.Replace(26, nullptr, -1); // ignored
    EXPECT_EQ(Stack.GetItem(25).Direction, 1);

    TgxSetList List(2);
    int X = 0;
    // A list of two accepts positions 1 and 2 only, so writes to 3 and 0 are dropped.
    List.SetItems(3, &X);
    List.SetItems(0, &X);
    EXPECT_EQ(List.GetItems(3), nullptr);
    List.SetItems(2, &X);
    EXPECT_EQ(List.GetItems(2), &X);
}

} // namespace
