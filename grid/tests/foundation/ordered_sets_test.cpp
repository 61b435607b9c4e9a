/*
 * Tests the balanced ordered sets for integer, text, real, variant and owned object keys, along
 * with the sorted and plain integer lists. Randomised runs drive each set through small adapters
 * that map an int onto its key type, and compare it after every step with a std::set. The checks
 * are the count, CheckBalance, a recursive walk of the stored balances, and the ascending 1-based
 * listing from List(). Other tests pin down the removal shapes, duplicate and exact key rules,
 * ownership and the refused copy of object sets, deep Assign, and out-of-range reads on TgxSetList
 * and TgxNodeStack.
 */
#include "grid/foundation/OrderedSets.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include "grid/foundation/IntLists.h"
#include <stdexcept>
#include <vector>

using namespace grid;

namespace {

// Checks every stored balance against the real heights and the order of keys.
int VerifiedHeight(const TgxSetNode* Node) {
    // An empty subtree has height 0, so a leaf gets a balance of 0 - 0 and a height of 1.
    if (!Node) return 0;
    const int L = VerifiedHeight(Node->Left);
    const int R = VerifiedHeight(Node->Right);
    // The stored balance is right height minus left height: a node whose only child is a right
    // leaf must hold +1. EXPECT is used because gtest's ASSERT needs a void function, and it also
    // lets the walk report every wrong node.
    EXPECT_EQ(Node->Balance, R - L);
    return 1 + std::max(L, R);
}

// An element of an object set keyed by one int. Tag tells apart elements with equal keys, and the
// destructor bumps the shared counter, so a test can see exactly when the set frees an element.
class KeyElement : public TgxSetElement {
public:
    KeyElement(int Key, int Tag, int* Released) : Key(Key), Tag(Tag), Released(Released) {}
    ~KeyElement() override { ++*Released; }
    std::uint8_t Compare(const TgxCustomSet*, const TgxSetElement* Other) const override {
        const int K = static_cast<const KeyElement*>(Other)->Key;
        // The result places the other key relative to this one: with Key 5 and Other 3 it returns
        // gxKeySmaller.
        return K == Key ? gxKeyEqual : K < Key ? gxKeySmaller : gxKeyLarger;
    }
    std::uint8_t CompareKey(const TgxCustomSet*,
                            std::span<const TVarRec> KeyValues) const override {
        // A key that does not hold exactly one value compares as -1. In these tests no element has
        // key -1, so such a key finds nothing.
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
    int At(const TgxSetList& L, int I) { return *static_cast<std::int32_t*>(L.GetItems(I)); }
};
struct StringAdapter {
    TgxStringSet Set;
    static AnsiString Key(int K) { // fixed width, so text order is number order
        // K + 10000 is kept within 4 or 5 digits for the keys -300..300 used here, and is padded
        // to six: K = 5 gives "10005", then "010005", and K = -300 gives "009700". Equal width
        // makes byte order follow number order.
        AnsiString S = std::to_string(K + 10000);
        return AnsiString(6 - S.size(), '0') + S;
    }
    void Add(int K) { EXPECT_EQ(*Set.Add(Key(K)), Key(K)); }
    bool Has(int K) { return Set.Get(Key(K)) != nullptr; }
    void Remove(int K) { Set.Remove(Key(K)); }
    int At(const TgxSetList& L, int I) {
        // std::stoi skips the leading zeros, so "009700" gives 9700, and subtracting 10000 gives
        // back -300.
        return std::stoi(*static_cast<AnsiString*>(L.GetItems(I))) - 10000;
    }
};
struct RealAdapter {
    TgxRealSet Set;
    // Quarters are exact in binary, so At's multiply by 4 returns the int unchanged: -3 becomes
    // -0.75 and then -3 again.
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
    // The set takes ownership; Released counts the elements it frees.
    void Add(int K) { Set.Add(new KeyElement(K, 0, &Released)); }
    // {K} is a one-value key, which KeyElement::CompareKey reads as VInteger.
    bool Has(int K) { return Set.Get({K}) != nullptr; }
    void Remove(int K) { Set.Remove({K}); }
    int At(const TgxSetList& L, int I) { return static_cast<KeyElement*>(L.GetItems(I))->Key; }
};

// Runs 3000 random steps: add, remove or look up, chosen by Random() % 3. Keys come from
// -300..300, so duplicate adds and removes of absent keys happen often, and each step must leave
// the count and balance equal to the model's.
template <class Adapter> void CompareWithStdSet(unsigned Seed) {
    Adapter A;
    std::set<int> Model;
    std::mt19937 Random(Seed);
    std::uniform_int_distribution<int> Key(-300, 300);
    for (int Step = 0; Step < 3000; ++Step) {
        const int K = Key(Random);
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
        ASSERT_EQ(A.Set.Count(), static_cast<int>(Model.size())) << "step " << Step;
        ASSERT_TRUE(A.Set.CheckBalance()) << "step " << Step;
        // The full walk costs a pass over the whole tree, so it runs only every 100th step, plus
        // once after the loop.
        if (Step % 100 == 0) VerifiedHeight(A.Set.Root());
    }
    VerifiedHeight(A.Set.Root());
    const auto L = A.Set.List();
    ASSERT_EQ(L->Count(), static_cast<int>(Model.size()));
    int I = 1;
    for (int K : Model)
        EXPECT_EQ(A.At(*L, I++), K);
}

TEST(OrderedSets, RandomOperationsMatchStdSet) {
    // Each seed runs all five key kinds, so a failure names both seed and kind through the gtest
    // output.
    for (unsigned Seed : {1u, 7u, 42u}) {
        CompareWithStdSet<IntegerAdapter>(Seed);
        CompareWithStdSet<StringAdapter>(Seed);
        CompareWithStdSet<RealAdapter>(Seed);
        CompareWithStdSet<VariantAdapter>(Seed);
        CompareWithStdSet<ObjectAdapter>(Seed);
    }
}

// Ascending keys are the worst case for an unbalanced tree. A tree whose subtree heights differ by
// at most one needs at least 1596 nodes to reach height 15, so 1000 keys must fit in 14.
TEST(OrderedSets, AscendingInsertionStaysBalanced) {
    TgxIntegerSet Set;
    for (int K = 1; K <= 1000; ++K) {
        Set.Add(K);
        ASSERT_TRUE(Set.CheckBalance()) << K;
    }
    EXPECT_LE(Set.CheckHeight(), 14);
    const auto L = Set.List();
    for (int I = 1; I <= 1000; ++I)
        ASSERT_EQ(*static_cast<std::int32_t*>(L->GetItems(I)), I);
    // Index 0 and Count + 1 lie outside the 1-based list and read as null rather than failing.
    EXPECT_EQ(L->GetItems(0), nullptr);
    EXPECT_EQ(L->GetItems(1001), nullptr);
}

TEST(OrderedSets, KeysAreUniqueAndExact) {
    TgxIntegerSet Integers;
    std::int32_t* First = Integers.Add(5);
    // Adding a key already present returns the slot stored by the first add, and the count stays
    // 1.
    EXPECT_EQ(Integers.Add(5), First);
    EXPECT_EQ(Integers.Count(), 1);

    TgxStringSet Strings;
    Strings.Add("a");
    Strings.Add("A");
    Strings.Add("ab");
    Strings.Add("\xC3\xA9"); // above every ASCII byte
    const auto L = Strings.List();
    ASSERT_EQ(L->Count(), 4);
    // The expected order is byte order, case-sensitive. "A" (0x41) comes before "a" (0x61), a
    // prefix comes before its extensions, and the lead byte 0xC3 sorts above all ASCII, so bytes
    // compare unsigned.
    const char* Order[] = {"A", "a", "ab", "\xC3\xA9"};
    for (int I = 0; I < 4; ++I)
        EXPECT_EQ(*static_cast<AnsiString*>(L->GetItems(I + 1)), Order[I]);

    TgxRealSet Reals;
    // 0.1 + 0.2 is not exactly 0.3 as a double, so these are two keys. The two NaNs make one key,
    // even though NaN == NaN is false: 3 in all, and a NaN can be found again.
    Reals.Add(0.1 + 0.2);
    Reals.Add(0.3);
    Reals.Add(std::nan(""));
    Reals.Add(std::nan(""));
    EXPECT_EQ(Reals.Count(), 3);
    EXPECT_NE(Reals.Get(std::nan("")), nullptr);
}

// Whether two stored variants are the same key: of one kind and equal, a
// NaN matching a NaN.
bool SameVariantKey(const Variant& A, const Variant& B) {
    const auto Text = [](const Variant& V) { return V.Type() == varString; };
    // When either side is null, empty or text, the kinds must match, and texts must also match by
    // content. So Variant(0) and Unassigned are different keys, as are Variant(1) and "1".
    if (A.IsNull() || B.IsNull() || A.IsEmpty() || B.IsEmpty() || Text(A) || Text(B))
        return A.Type() == B.Type() && (!Text(A) || A.AsString() == B.AsString());
    // NaN matches only NaN, because == is false for it.
    if (std::isnan(A.AsDouble()) || std::isnan(B.AsDouble()))
        return std::isnan(A.AsDouble()) && std::isnan(B.AsDouble());
    // All other numeric kinds compare by Variant equality, so 1 and 1.0 are one key.
    return A == B;
}

// Numbers, texts, null and empty in one set: each kind keeps its own order
// and the kinds follow one another (null, empty, numbers, texts), whatever
// order the keys come in. A text that reads as a number stays a text, and
// empty is neither 0 nor "".
TEST(OrderedSets, VariantSetOrdersMixedKinds) {
    const double NaN = std::nan("");
    // Keys is what gets added, duplicates included; Listed is the expected ascending content of
    // the set.
    const struct {
        const char* What;
        std::vector<Variant> Keys;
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
        std::vector<int> Order(C.Keys.size());
        for (std::size_t I = 0; I < Order.size(); ++I)
            Order[I] = static_cast<int>(I);
        // Order starts sorted, so next_permutation visits every add order, up to 6! = 720 for six
        // keys. The listing must come out the same whatever the insertion order.
        do {
            TgxVariantSet Set;
            for (int I : Order) {
                Variant* Stored = Set.Add(C.Keys[I]);
                ASSERT_TRUE(SameVariantKey(*Stored, C.Keys[I]));
                // Adding again must return the same stored slot and leave the count alone.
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
            // Removing in listed order drops the count by exactly one each time, so a removal
            // never takes a second key of another kind along with it.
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
        // Removing an absent key must change neither the count nor the shape.
        Set.Remove(1000); // absent: nothing happens
        Model.erase(C.Removed);
        EXPECT_TRUE(Set.CheckBalance());
        VerifiedHeight(Set.Root());
        ASSERT_EQ(Set.Count(), static_cast<int>(Model.size()));
        const auto L = Set.List();
        int I = 1;
        for (int K : Model)
            EXPECT_EQ(*static_cast<std::int32_t*>(L->GetItems(I++)), K);
        // Removing the only key must leave no root at all.
        if (Model.empty()) {
            EXPECT_EQ(Set.Root(), nullptr);
        }
    }
}

TEST(OrderedSets, ObjectSetOwnsAndReplacesElements) {
    int Released = 0;
    {
        TgxObjectSet Set;
        auto* A = new KeyElement(1, 1, &Released);
        auto* B = new KeyElement(1, 2, &Released);
        EXPECT_EQ(Set.Add(A), A);
        // Adding the very object already stored must not free it.
        EXPECT_EQ(Set.Add(A), A); // the same object again: kept
        EXPECT_EQ(Released, 0);
        // A different object with an equal key replaces the stored one, which the set frees:
        // Released goes to 1, and the Tag now read is 2.
        EXPECT_EQ(Set.Add(B), B);
        EXPECT_EQ(Released, 1); // A went
        EXPECT_EQ(static_cast<KeyElement*>(Set.Get({1}))->Tag, 2);
        EXPECT_EQ(Set.Get({1, 2}), nullptr); // the element sees the whole key, no more
        Set.Add(new KeyElement(2, 0, &Released));
        // Remove frees the element it takes out.
        Set.Remove({2});
        EXPECT_EQ(Released, 2);
        EXPECT_EQ(Set.Count(), 1);

        TgxObjectSet Copy;
        EXPECT_THROW(Copy.Assign(Set), EInvalidOperation); // would share the elements
        EXPECT_EQ(Copy.Count(), 0);
        // The assigning flag is cleared again even though Assign threw.
        EXPECT_FALSE(Copy.GetAssigning());
    }
    // Destroying the set frees the one element left, B: 3 releases in all.
    EXPECT_EQ(Released, 3);
}

TEST(OrderedSets, AssignCopiesShapeAndValues) {
    TgxStringSet Source;
    for (int K = 0; K < 50; ++K)
        Source.Add(std::to_string(K * 7 % 50));
    TgxStringSet Copy;
    Copy.Assign(Source);
    EXPECT_EQ(Copy.Count(), 50);
    // An equal height shows the copy kept the source's tree shape, not just its keys.
    EXPECT_EQ(Copy.CheckHeight(), Source.CheckHeight());
    VerifiedHeight(Copy.Root());
    // The copy still finds "49" after the source is cleared, so its values do not depend on the
    // source's.
    Source.Clear();
    EXPECT_EQ(Source.Count(), 0);
    EXPECT_NE(Copy.Get("49"), nullptr);
}

TEST(OrderedSets, NodeStackAndSetListIgnoreOutOfRange) {
    TgxNodeStack Stack;
    EXPECT_EQ(Stack.Pop().Node, nullptr);
    // An item read from an empty stack is a zeroed entry.
    EXPECT_EQ(Stack.GetItem(1).Direction, 0);
    for (int I = 0; I < 25; ++I)
        Stack.Push(nullptr, 1);
    EXPECT_EQ(Stack.Top(), 25);
    Stack.Replace(26, nullptr, -1); // ignored
    EXPECT_EQ(Stack.GetItem(25).Direction, 1);

    // The list holds indexes 1..2; stores at 0 or 3 are dropped.
    TgxSetList List(2);
    int X = 0;
    List.SetItems(3, &X);
    List.SetItems(0, &X);
    EXPECT_EQ(List.GetItems(3), nullptr);
    List.SetItems(2, &X);
    EXPECT_EQ(List.GetItems(2), &X);
}

} // namespace

// The balanced sets and the integer lists, through their public calls.
using namespace grid;

namespace {

// Collects the set's 1-based listing into a vector, so whole listings compare in one EXPECT.
std::vector<std::int32_t> Listed(const TgxIntegerSet& Set) {
    std::vector<std::int32_t> Out;
    auto L = Set.List();
    for (int I = 1; I <= L->Count(); ++I)
        Out.push_back(*static_cast<std::int32_t*>(L->GetItems(I)));
    return Out;
}

TEST(OrderedSets, AddsAndRemovesKeepTheTreeBalancedAndOrdered) {
    TgxIntegerSet Set;
    for (int K = 1; K <= 1000; ++K) {
        Set.Add(K);
        ASSERT_TRUE(Set.CheckBalance()) << K;
    }
    EXPECT_LE(Set.CheckHeight(), 14);
    std::vector<std::int32_t> Want(1000);
    for (int K = 0; K < 1000; ++K) Want[K] = K + 1;
    EXPECT_EQ(Listed(Set), Want);

    // Random adds and removes against a reference set.
    Set.Clear();
    EXPECT_EQ(Set.Count(), 0);
    EXPECT_EQ(Set.Root(), nullptr);
    std::set<std::int32_t> Ref;
    std::mt19937 Rng(7);
    for (int Step = 0; Step < 4000; ++Step) {
        // Keys fall in -150..149, and one step in three removes, so the set mostly grows and
        // repeats are common.
        const std::int32_t K = static_cast<std::int32_t>(Rng() % 300) - 150;
        if (Rng() % 3 == 0) {
            Set.Remove(K);
            Ref.erase(K);
        } else {
            Set.Add(K);
            Ref.insert(K);
        }
        ASSERT_TRUE(Set.CheckBalance()) << Step;
        ASSERT_EQ(Set.Count(), static_cast<int>(Ref.size())) << Step;
    }
    EXPECT_EQ(Listed(Set), std::vector<std::int32_t>(Ref.begin(), Ref.end()));
    // Emptying the set key by key must end with no root and a height of 0.
    for (std::int32_t K : Ref) {
        Set.Remove(K);
        ASSERT_TRUE(Set.CheckBalance());
    }
    EXPECT_EQ(Set.Count(), 0);
    EXPECT_EQ(Set.Root(), nullptr);
    EXPECT_EQ(Set.CheckHeight(), 0);
}

TEST(OrderedSets, RemovingRootsAndInnerNodes) {
    struct Case {
        std::vector<std::int32_t> Keys;
        std::int32_t Gone;
    };
    const Case Cases[] = {
        {{2, 1, 3}, 2},                    // the root of three
        {{50, 30, 70, 20, 40, 60, 80}, 30}, // two children
        {{50, 30, 70, 20, 40, 60, 80}, 50}, // the root with two children
        {{50, 30, 70, 20, 40, 60, 80, 45}, 50},
        {{5}, 5},                           // the last node
        {{1, 2, 3}, 9},                     // absent: nothing happens
    };
    for (const Case& C : Cases) {
        TgxIntegerSet Set;
        for (auto K : C.Keys) Set.Add(K);
        std::set<std::int32_t> Ref(C.Keys.begin(), C.Keys.end());
        Set.Remove(C.Gone);
        Ref.erase(C.Gone);
        EXPECT_TRUE(Set.CheckBalance()) << C.Gone;
        EXPECT_EQ(Set.Get(C.Gone), nullptr);
        EXPECT_EQ(Listed(Set), std::vector<std::int32_t>(Ref.begin(), Ref.end())) << C.Gone;
        EXPECT_EQ(Set.Count(), static_cast<int>(Ref.size()));
        if (Ref.empty()) EXPECT_EQ(Set.Root(), nullptr);
    }
}

TEST(OrderedSets, KeysOfEachKindAreExactAndUnique) {
    TgxStringSet Strings;
    AnsiString* A = Strings.Add("a");
    EXPECT_EQ(Strings.Add("a"), A);
    Strings.Add("A");
    Strings.Add("ab");
    Strings.Add("\xE9"); // above every ASCII letter as an unsigned byte
    Strings.Add("z");
    EXPECT_EQ(Strings.Count(), 5);
    auto L = Strings.List();
    const char* Want[] = {"A", "a", "ab", "z", "\xE9"};
    for (int I = 1; I <= 5; ++I)
        EXPECT_EQ(*static_cast<AnsiString*>(L->GetItems(I)), AnsiString(Want[I - 1])) << I;
    EXPECT_EQ(Strings.Get("b"), nullptr);

    TgxRealSet Reals;
    double* Third = Reals.Add(0.3);
    // 0.1 + 0.2 gets its own slot, apart from 0.3. Removing it leaves the slot of 0.3 untouched.
    EXPECT_NE(Reals.Add(0.1 + 0.2), Third);
    EXPECT_EQ(Reals.Add(0.3), Third);
    EXPECT_EQ(Reals.Count(), 2);
    Reals.Remove(0.1 + 0.2);
    EXPECT_EQ(Reals.Get(0.3), Third);
    EXPECT_EQ(Reals.Count(), 1);

    TgxVariantSet Variants;
    Variant* One = Variants.Add(Variant(1));
    Variants.Add(Variant(2.5));
    EXPECT_EQ(Variants.Add(Variant(1.0)), One); // equal as Variants
    EXPECT_EQ(Variants.Add(Variant(1)), One);
    EXPECT_EQ(Variants.Count(), 2);
    EXPECT_TRUE(Variants.CheckBalance());

    TgxIntegerSet Ints;
    // -2147483647 - 1 is the int32 minimum, written this way because 2147483648 is not an int
    // literal. The extremes must still list in order.
    Ints.Add(-2147483647 - 1);
    Ints.Add(2147483647);
    Ints.Add(0);
    EXPECT_EQ(Listed(Ints), (std::vector<std::int32_t>{-2147483647 - 1, 0, 2147483647}));
}

// An element keyed by one integer; counts how many are alive.
class Keyed : public TgxSetElement {
public:
    // Alive is held by reference and goes up here and down in the destructor, so it counts the
    // live elements.
    Keyed(int Key, int& Alive) : FKey(Key), FAlive(Alive) { ++FAlive; }
    ~Keyed() override { --FAlive; }
    std::uint8_t Compare(const TgxCustomSet*, const TgxSetElement* Element) const override {
        return Order(static_cast<const Keyed*>(Element)->FKey);
    }
    // Only the first key value is read.
    std::uint8_t CompareKey(const TgxCustomSet*, std::span<const TVarRec> Key) const override {
        return Order(Key[0].VInteger);
    }
    int FKey;

private:
    std::uint8_t Order(int Other) const {
        // This uses the same orientation as KeyElement: a smaller other key yields gxKeySmaller.
        return Other < FKey ? gxKeySmaller : Other == FKey ? gxKeyEqual : gxKeyLarger;
    }
    int& FAlive;
};

TEST(OrderedSets, AnObjectSetOwnsAndReplacesItsElements) {
    int Alive = 0;
    {
        TgxObjectSet Set;
        for (int K : {5, 3, 8}) Set.Add(new Keyed(K, Alive));
        auto* Second = new Keyed(3, Alive);
        EXPECT_EQ(Set.Add(Second), Second);
        EXPECT_EQ(Alive, 3); // the first 3 was released
        EXPECT_EQ(Set.Count(), 3);
        EXPECT_EQ(Set.Get({3}), Second);
        EXPECT_EQ(Set.Get({4}), nullptr);
        Set.Remove({5});
        EXPECT_EQ(Alive, 2);
        Set.Remove({42});
        EXPECT_EQ(Set.Count(), 2);
        EXPECT_TRUE(Set.CheckBalance());
        EXPECT_EQ(Set.Add(Second), Second); // the same element again: kept
        EXPECT_EQ(Alive, 2);
        // Elements cannot be copied: a copy is refused, leaving both sets whole.
        TgxObjectSet Copy;
        EXPECT_ANY_THROW(Copy.Assign(Set));
        EXPECT_FALSE(Copy.GetAssigning());
        EXPECT_EQ(Copy.Count(), 0);
        EXPECT_EQ(Copy.Root(), nullptr);
        EXPECT_EQ(Set.Get({3}), Second);
    }
    EXPECT_EQ(Alive, 0);
}

TEST(OrderedSets, SetCopyIsDeepAndOrdered) {
    TgxStringSet Source;
    for (const char* S : {"m", "c", "x", "a", "e"}) Source.Add(S);
    TgxStringSet Copy;
    Copy.Assign(Source);
    EXPECT_EQ(Copy.Count(), 5);
    EXPECT_TRUE(Copy.CheckBalance());
    EXPECT_EQ(Copy.CheckHeight(), Source.CheckHeight());
    Source.Remove("c");
    Source.Clear();
    ASSERT_NE(Copy.Get("c"), nullptr);
    EXPECT_EQ(*Copy.Get("c"), AnsiString("c"));
    EXPECT_FALSE(Copy.GetAssigning());
}

// Locate returns the 1-based position where a value is, or where it would go, and sets Found. An
// empty list answers 1, not found.
TEST(OrderedSets, SortedListLocatesAndKeepsOrder) {
    TgxSortIntList L;
    bool Found = true;
    EXPECT_EQ(L.Locate(5, Found), 1);
    EXPECT_FALSE(Found);
    // The second 20 is not added, so the list keeps distinct values: 10, 20, 30.
    for (int V : {30, 10, 20, 20}) L.Add(V);
    EXPECT_EQ(L.Count(), 3);
    struct Case {
        int Value, Position;
        bool Found;
    };
    // With 10, 20, 30, the value 25 would go at 3, and 31 would go just past the end, at 4.
    const Case Cases[] = {{25, 3, false}, {20, 2, true}, {5, 1, false},
                          {10, 1, true},  {30, 3, true}, {31, 4, false}};
    for (const Case& C : Cases) {
        EXPECT_EQ(L.Locate(C.Value, Found), C.Position) << C.Value;
        EXPECT_EQ(Found, C.Found) << C.Value;
    }
    // Reads outside 1..Count give 0; Delete and SetItem outside it do nothing.
    EXPECT_EQ(L.GetItem(0), 0);
    EXPECT_EQ(L.GetItem(4), 0);
    L.Delete(0);
    L.Delete(4);
    L.SetItem(9, 99);
    EXPECT_EQ(L.Count(), 3);
    L.Insert(0, 1); // index 0 counts as 1
    EXPECT_EQ(L.GetItem(1), 1);
    EXPECT_EQ(L.GetItem(2), 10);
    // After Insert the list is 1, 10, 20, 30. Removing 20 leaves three values, and removing the
    // absent 21 changes nothing.
    L.Remove(20);
    L.Remove(21);
    EXPECT_EQ(L.Count(), 3);
    EXPECT_EQ(L.GetItem(3), 30);
}

// Capacity moves in steps of 101. The first add makes it 101 and the 102nd makes it 202. It falls
// back to 101 once the count is 101, holds there down to one item, and drops to 0 when the list is
// empty.
TEST(OrderedSets, SortedListCapacityGrowsAndShrinksInSteps) {
    TgxSortIntList L;
    EXPECT_EQ(L.Capacity(), 0);
    L.Add(0);
    EXPECT_EQ(L.Capacity(), 101);
    for (int V = 1; V < 101; ++V) L.Add(V);
    EXPECT_EQ(L.Capacity(), 101);
    L.Add(101); // the 102nd
    EXPECT_EQ(L.Capacity(), 202);
    for (int V = 102; V < 150; ++V) L.Add(V);
    while (L.Count() > 101) L.Delete(L.Count());
    EXPECT_EQ(L.Capacity(), 101);
    while (L.Count() > 1) L.Delete(1);
    EXPECT_EQ(L.Capacity(), 101);
    L.Delete(1);
    EXPECT_EQ(L.Capacity(), 0);

    TgxSortIntList Source, Copy;
    for (int V : {3, 1, 2}) Source.Add(V);
    // The copy holds the sorted values 1, 2, 3. Assigning from an empty list also releases the
    // capacity.
    Copy.Assign(Source);
    EXPECT_EQ(Copy.Count(), 3);
    EXPECT_EQ(Copy.GetItem(3), 3);
    TgxSortIntList Empty;
    Copy.Assign(Empty);
    EXPECT_EQ(Copy.Count(), 0);
    EXPECT_EQ(Copy.Capacity(), 0);
}

TEST(OrderedSets, IntegerListsAndSetLists) {
    // Unlike the sorted list, TgxIntegerList is 0-based, and out-of-range access throws.
    TgxIntegerList Ints;
    Ints.AddItem(-7);
    Ints.AddItem(7);
    EXPECT_EQ(Ints.GetItem(0), -7);
    Ints.SetItem(1, 9);
    EXPECT_EQ(Ints.GetItem(1), 9);
    // Remove returns the index the value had.
    EXPECT_EQ(Ints.Remove(-7), 0);
    EXPECT_ANY_THROW(Ints.GetItem(5));
    EXPECT_ANY_THROW(Ints.SetItem(-1, 1));
    int A = 1, B = 3;
    // IntCompare takes ints packed into pointers and is negative when the first is smaller.
    EXPECT_LT(IntCompare(reinterpret_cast<void*>(static_cast<std::intptr_t>(A)),
                         reinterpret_cast<void*>(static_cast<std::intptr_t>(B))),
              0);

    TgxIntegerSetList Sets;
    auto* First = new TgxIntegerSet;
    First->Add(4);
    Sets.AddItem(First);
    Sets.AddItem(nullptr);
    Sets.AddItem(new TgxIntegerSet);
    TgxIntegerSetList Copy;
    Copy.AddItem(new TgxIntegerSet);
    Copy.AddItem(nullptr);
    // After Assign, the copy's first entry is a distinct set that holds the key 4, and the null
    // entry stays null.
    Copy.Assign(Sets);
    EXPECT_EQ(Copy.Count(), 2);
    ASSERT_NE(Copy.GetItem(0), nullptr);
    EXPECT_NE(Copy.GetItem(0), First);
    EXPECT_NE(Copy.GetItem(0)->Get(4), nullptr);
    EXPECT_EQ(Copy.GetItem(1), nullptr);
    // FreeItems frees the sets but keeps their slots, now null, so the count stays 3.
    Sets.FreeItems();
    EXPECT_EQ(Sets.Count(), 3);
    EXPECT_EQ(Sets.GetItem(0), nullptr);
    EXPECT_ANY_THROW(Sets.GetItem(3));
}

TEST(OrderedSets, NodeListsAndPathStacksReadNothingOutsideTheirRange) {
    TgxSetList L(2);
    int X = 0;
    L.SetItems(0, &X);
    L.SetItems(3, &X);
    L.SetItems(2, &X);
    EXPECT_EQ(L.GetItems(0), nullptr);
    EXPECT_EQ(L.GetItems(1), nullptr);
    EXPECT_EQ(L.GetItems(2), &X);
    EXPECT_EQ(L.GetItems(3), nullptr);

    TgxNodeStack Stack;
    EXPECT_EQ(Stack.Pop().Node, nullptr);
    EXPECT_EQ(Stack.GetItem(1).Direction, 0);
    // Push returns the new 1-based top.
    for (int I = 1; I <= 25; ++I) EXPECT_EQ(Stack.Push(nullptr, 1), I);
    // Replace at the top index takes effect, while index 26 lies past the top and reads as a
    // zeroed entry.
    Stack.Replace(25, nullptr, -1);
    EXPECT_EQ(Stack.GetItem(25).Direction, -1);
    EXPECT_EQ(Stack.GetItem(26).Direction, 0);
    // Pop returns the top entry and lowers Top by one.
    EXPECT_EQ(Stack.Pop().Direction, -1);
    EXPECT_EQ(Stack.Top(), 24);
}

} // namespace
