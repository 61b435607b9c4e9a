/*
 * Keeps integers in three kinds of list. The first is a sorted list without duplicates, stored in
 * its own vector. That vector is sized FCapacity + 1 by SetCapacity and leaves slot 0 unused. Add
 * and Remove find the place by binary search in Locate, then shift items through Insert or Delete.
 * The other two are TList-based lists: one of integers cast into pointer slots, and one that owns
 * integer sets and deletes them.
 */
#include "grid/foundation/IntLists.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace grid {

void TgxSortIntList::Assign(const TgxSortIntList& Source) {
    if (Source.FItems.empty() || Source.FCount == 0) {
        FItems.clear();
        FItems.shrink_to_fit();
        FCount = 0;
        FCapacity = 0;
        return;
    }
    CheckCapacity(Source.FCount);
    // Copying FCount + 1 entries takes slot 0 along with items 1 to FCount. CheckCapacity has
    // already sized the vector for that many.
    std::copy_n(Source.FItems.begin(), Source.FCount + 1, FItems.begin());
    FCount = Source.FCount;
}

namespace {

// As many items as a list of pointers may hold.
constexpr int MaxCapacity = 0x7FFFFFFF / 16;

} // namespace

void TgxSortIntList::CheckCapacity(int Needed) {
    // Worked out wide: the spare places past the largest int have no number.
    const long long Want = Needed;
    // Growth leaves 100 spare places, so with FCapacity 0, Needed 10 asks for 110. Shrinking waits
    // until more than 100 are spare, then trims to Needed exactly: capacity 250 with Needed 140
    // becomes 140. The min keeps the request inside int.
    if (Want > FCapacity)
        SetCapacity(static_cast<int>(std::min<long long>(Want + 100, MaxCapacity + 1LL)));
    else if (FCapacity - Want > 100)
        SetCapacity(Needed);
}

void TgxSortIntList::SetCapacity(int NewCapacity) {
    // Refused before the storage changes, which could not be had anyway.
    if (NewCapacity > MaxCapacity)
        throw EListError("List capacity out of bounds (" + std::to_string(NewCapacity) + ")");
    if (NewCapacity == FCapacity) return;
    NewCapacity = std::max(NewCapacity, 0);
    FItems.resize(static_cast<std::size_t>(NewCapacity) + 1);
    FItems.shrink_to_fit();
    FCapacity = NewCapacity;
    FCount = std::min(FCount, FCapacity);
}

std::int32_t TgxSortIntList::GetItem(int Index) const {
    // Outside 1 to FCount the result is 0, the same as a stored 0. SetItem likewise ignores such
    // an index.
    return Index >= 1 && Index <= FCount ? FItems[Index] : 0;
}

void TgxSortIntList::SetItem(int Index, std::int32_t Value) {
    if (Index >= 1 && Index <= FCount) FItems[Index] = Value;
}

void TgxSortIntList::Insert(int Index, std::int32_t Value) {
    // The position is clamped, so 0 inserts at the front and anything past the end appends. Items
    // from Index to FCount move up one slot.
    Index = std::clamp(Index, 1, FCount + 1);
    CheckCapacity(FCount + 1);
    std::copy_backward(FItems.begin() + Index, FItems.begin() + FCount + 1,
                       FItems.begin() + FCount + 2);
    FItems[Index] = Value;
    ++FCount;
}

void TgxSortIntList::Delete(int Index) {
    if (Index < 1 || Index > FCount) return;
    std::copy(FItems.begin() + Index + 1, FItems.begin() + FCount + 1, FItems.begin() + Index);
    --FCount;
    CheckCapacity(FCount);
}

// Slots 1 to FCount must be ascending. A missing value returns where it belongs: for 3, 7, 9 and
// Value 8, Mid 2 gives Low 3, then Mid 3 gives High 2, and 3 is returned with Found false.
int TgxSortIntList::Locate(std::int32_t Value, bool& Found) const {
    int Low = 1;
    int High = FCount;
    while (Low <= High) {
        const int Mid = (Low + High) / 2;
        const std::int32_t Item = GetItem(Mid);
        if (Item > Value)
            High = Mid - 1;
        else if (Item < Value)
            Low = Mid + 1;
        else {
            Found = true;
            return Mid;
        }
    }
    Found = false;
    return Low;
}

void TgxSortIntList::Add(std::int32_t Value) {
    bool Found = false;
    const int Index = Locate(Value, Found);
    if (!Found) Insert(Index, Value);
}

void TgxSortIntList::Remove(std::int32_t Value) {
    bool Found = false;
    const int Index = Locate(Value, Found);
    if (Found) Delete(Index);
}

namespace {

// The integer travels in the pointer's bits through intptr_t, and AsInteger reads it back
// unchanged.
void* AsPointer(std::int32_t Value) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(Value));
}
std::int32_t AsInteger(void* Item) {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(Item));
}

} // namespace

int TgxIntegerList::AddItem(std::int32_t Value) {
    return Add(AsPointer(Value));
}

std::int32_t TgxIntegerList::GetItem(int Index) const {
    return AsInteger(Get(Index));
}

void TgxIntegerList::SetItem(int Index, std::int32_t Value) {
    Put(Index, AsPointer(Value));
}

int TgxIntegerList::Remove(std::int32_t Value) {
    return TList::Remove(AsPointer(Value));
}

int IntCompare(void* A, void* B) {
    // Compared, not subtracted: the difference of two far-apart integers overflows.
    const std::int32_t X = AsInteger(A);
    const std::int32_t Y = AsInteger(B);
    // Each comparison gives 0 or 1, so 5 against 9 yields 0 - 1 = -1.
    return (X > Y) - (X < Y);
}

TgxIntegerSetList::~TgxIntegerSetList() {
    // The empty slots go first, in one pass, so only the sets are visited.
    Pack();
    FreeItems();
}

int TgxIntegerSetList::AddItem(TgxIntegerSet* Set) {
    return Add(Set);
}

TgxIntegerSet* TgxIntegerSetList::GetItem(int Index) const {
    return static_cast<TgxIntegerSet*>(Get(Index));
}

void TgxIntegerSetList::SetItem(int Index, TgxIntegerSet* Set) {
    TgxIntegerSet* Old = GetItem(Index); // checks the index before anything changes
    Put(Index, Set);
    // The list owns the set previously in the slot and deletes it, unless the same set is stored
    // again.
    if (Old != Set) delete Old;
}

int TgxIntegerSetList::Remove(TgxIntegerSet* Set) {
    return TList::Remove(Set);
}

void TgxIntegerSetList::FreeItems() {
    // Most entries of a large grid's lists are empty.
    for (int I = 0; I < Count(); ++I) {
        if (TgxIntegerSet* Item = GetItem(I)) {
            delete Item;
            Put(I, nullptr);
        }
    }
}

void TgxIntegerSetList::Assign(const TgxIntegerSetList& Source) {
    FreeItems();
    // Only the first min(Count, Source.Count) slots get copies. This list's count is unchanged,
    // and its other slots stay null after FreeItems.
    const int N = std::min(Count(), Source.Count());
    for (int I = 0; I < N; ++I) {
        const TgxIntegerSet* From = Source.GetItem(I);
        if (!From) continue;
        auto Copy = std::make_unique<TgxIntegerSet>();
        Copy->Assign(*From);
        Put(I, Copy.release());
    }
}

} // namespace grid
