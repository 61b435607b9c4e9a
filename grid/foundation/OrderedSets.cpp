/*
 * Implements the nodes and typed front ends of the ordered sets. Each node copies or takes its key
 * from the untyped pointer that TgxCustomSet hands to NewNode, and its Compare reports how a key
 * stands against the node's value as gxKeySmaller, gxKeyEqual or gxKeyLarger. Each typed set
 * passes the address of its key to AddNode, GetNode or RemoveNode and casts the node's Value back
 * to the key type. Removed nodes are released with Dispose true. Object sets hold caller-made
 * elements that order themselves; the node owns its element and releases it with itself.
 */
#include "grid/foundation/OrderedSets.h"

#include "platform/rtl/Exceptions.h"

#include <cmath>

namespace grid {

namespace {

// Reads the key against the node, so a key of 3 against a node of 5 gives gxKeySmaller. Fits types
// whose == and < form a total order, such as the 32-bit integers here.
template <class T> std::uint8_t Order(const T& Key, const T& Node) {
    if (Key == Node) return gxKeyEqual;
    return Key < Node ? gxKeySmaller : gxKeyLarger;
}

} // namespace

// Deletes the element itself whatever Dispose says, so the pointer must not be used after this
// call.
bool TgxSetElement::Release(bool /*Dispose*/) {
    delete this;
    return false;
}

// With these defaults every element compares equal to every other element and to every key.
std::uint8_t TgxSetElement::Compare(const TgxCustomSet*, const TgxSetElement*) const {
    return gxKeyEqual;
}

std::uint8_t TgxSetElement::CompareKey(const TgxCustomSet*, std::span<const TVarRec>) const {
    return gxKeyEqual;
}

// The node keeps its own copy of the string, so the caller's key may go away once the node is
// built.
TgxStringSetNode::TgxStringSetNode(const void* KeyPointer)
    : TgxSetNode(KeyPointer), FValue(*static_cast<const AnsiString*>(KeyPointer)) {}

// The stored string is copied only when Source is also a string node; for other node kinds only
// the base fields are copied.
void TgxStringSetNode::Assign(const TgxSetNode& Source) {
    TgxSetNode::Assign(Source);
    if (auto* Other = dynamic_cast<const TgxStringSetNode*>(&Source)) FValue = Other->FValue;
}

// The key is compared against the stored value, so a negative result means the key sorts before
// this node.
std::uint8_t TgxStringSetNode::Compare(const TgxCustomSet*, const void* KeyPointer) const {
    // std::string compares its bytes as unsigned characters.
    const int C = static_cast<const AnsiString*>(KeyPointer)->compare(FValue);
    return C == 0 ? gxKeyEqual : C < 0 ? gxKeySmaller : gxKeyLarger;
}

TgxVariantSetNode::TgxVariantSetNode(const void* KeyPointer)
    : TgxSetNode(KeyPointer), FValue(*static_cast<const Variant*>(KeyPointer)) {}

namespace {

// Where a variant's kind stands among the others; -1 for the kinds (arrays)
// that the Variant comparison refuses anyway.
int VariantKindRank(const Variant& V) {
    // Booleans and dates rank with the numbers, so they are ordered among them by the Variant
    // comparison.
    switch (V.Type()) {
    case varNull:
        return 0;
    case varEmpty:
        return 1;
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
    case varBoolean:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
        return 2;
    case varString:
    case varOleStr:
        return 3;
    default:
        return -1;
    }
}

// Only the floating kinds can hold a NaN; other kinds return false without reading the value as a
// double.
bool VariantIsNaN(const Variant& V) {
    const TVarType Type = V.Type();
    return (Type == varSingle || Type == varDouble || Type == varDate) && std::isnan(V.AsDouble());
}

} // namespace

std::uint8_t TgxVariantSetNode::Compare(const TgxCustomSet*, const void* KeyPointer) const {
    // The Variant comparison converts a text to a number (raising when it
    // reads as none) and takes an empty variant for the other side's zero,
    // so across kinds it is neither total nor transitive: "1" = 1 = "1.0"
    // while "1" <> "1.0". The kinds therefore keep one fixed order (null,
    // empty, numbers, texts) and only values of one kind are compared as
    // Variants, numbers by value across their types, texts as texts.
    const Variant& Key = *static_cast<const Variant*>(KeyPointer);
    const int KeyRank = VariantKindRank(Key);
    const int NodeRank = VariantKindRank(FValue);
    // A rank of -1 on either side skips this step and goes to the Variant comparison. For example,
    // a key "abc" (rank 3) against a node holding 5 (rank 2) gives gxKeyLarger without converting
    // the text.
    if (KeyRank >= 0 && NodeRank >= 0 && KeyRank != NodeRank)
        return KeyRank < NodeRank ? gxKeySmaller : gxKeyLarger;
    // Each of the three tests fails only when the result is unordered, which leads to the NaN
    // handling below.
    const std::partial_ordering C = Key <=> FValue;
    if (C == 0) return gxKeyEqual;
    if (C < 0) return gxKeySmaller;
    if (C > 0) return gxKeyLarger;
    // Unordered: a NaN, which equals a NaN and sorts above every number, as
    // in the real set.
    const bool KeyNaN = VariantIsNaN(Key);
    // A NaN key against a number node gives gxKeyLarger; a number key against a NaN node gives
    // gxKeySmaller.
    if (KeyNaN && VariantIsNaN(FValue)) return gxKeyEqual;
    return KeyNaN ? gxKeyLarger : gxKeySmaller;
}

TgxIntegerSetNode::TgxIntegerSetNode(const void* KeyPointer)
    : TgxSetNode(KeyPointer), FValue(*static_cast<const std::int32_t*>(KeyPointer)) {}

std::uint8_t TgxIntegerSetNode::Compare(const TgxCustomSet*, const void* KeyPointer) const {
    return Order(*static_cast<const std::int32_t*>(KeyPointer), FValue);
}

TgxRealSetNode::TgxRealSetNode(const void* KeyPointer)
    : TgxSetNode(KeyPointer), FValue(*static_cast<const double*>(KeyPointer)) {}

std::uint8_t TgxRealSetNode::Compare(const TgxCustomSet*, const void* KeyPointer) const {
    // Exact comparison, no tolerance. A NaN equals a NaN and sorts above
    // every number, so it can be found again and the order stays total.
    const double Key = *static_cast<const double*>(KeyPointer);
    // NaN against 1.0 gives gxKeyLarger, and 1.0 against NaN gives gxKeySmaller. This matches the
    // NaN handling in the Variant set.
    if (std::isnan(Key) || std::isnan(FValue)) {
        if (std::isnan(Key) && std::isnan(FValue)) return gxKeyEqual;
        return std::isnan(Key) ? gxKeyLarger : gxKeySmaller;
    }
    if (Key == FValue) return gxKeyEqual;
    // Equality has already been ruled out, so >= acts as > here.
    return Key >= FValue ? gxKeyLarger : gxKeySmaller;
}

// The node keeps the element pointer itself, not a copy, and from here on it owns that element.
TgxObjectSetNode::TgxObjectSetNode(const void* KeyPointer)
    : TgxSetNode(KeyPointer),
      FElement(const_cast<TgxSetElement*>(static_cast<const TgxSetElement*>(KeyPointer))) {}

// The pointer is cleared after the element is released, so Value returns null from then on.
bool TgxObjectSetNode::Release(bool Dispose) {
    if (FElement) FElement->Release(Dispose);
    FElement = nullptr;
    return TgxSetNode::Release(Dispose);
}

// Here KeyPointer is an element being added. Lookups go through CompareKey instead, whose
// KeyPointer points to a span.
std::uint8_t TgxObjectSetNode::Compare(const TgxCustomSet* Set, const void* KeyPointer) const {
    return FElement->Compare(Set, static_cast<const TgxSetElement*>(KeyPointer));
}

std::uint8_t TgxObjectSetNode::CompareKey(const TgxCustomSet* Set, const void* KeyPointer) const {
    return FElement->CompareKey(Set, *static_cast<const std::span<const TVarRec>*>(KeyPointer));
}

TgxSetNode* TgxStringSet::NewNode(const void* KeyPointer) {
    return new TgxStringSetNode(KeyPointer);
}

AnsiString* TgxStringSet::Add(const AnsiString& Key) {
    return static_cast<AnsiString*>(AddNode(&Key)->Value());
}

AnsiString* TgxStringSet::Get(const AnsiString& Key) const {
    TgxSetNode* Node = GetNode(Root(), &Key);
    return Node ? static_cast<AnsiString*>(Node->Value()) : nullptr;
}

void TgxStringSet::Remove(const AnsiString& Key) {
    if (TgxSetNode* Node = RemoveNode(&Key)) Node->Release(true);
}

TgxSetNode* TgxVariantSet::NewNode(const void* KeyPointer) {
    return new TgxVariantSetNode(KeyPointer);
}

Variant* TgxVariantSet::Add(const Variant& Key) {
    return static_cast<Variant*>(AddNode(&Key)->Value());
}

Variant* TgxVariantSet::Get(const Variant& Key) const {
    TgxSetNode* Node = GetNode(Root(), &Key);
    return Node ? static_cast<Variant*>(Node->Value()) : nullptr;
}

void TgxVariantSet::Remove(const Variant& Key) {
    if (TgxSetNode* Node = RemoveNode(&Key)) Node->Release(true);
}

TgxSetNode* TgxIntegerSet::NewNode(const void* KeyPointer) {
    return new TgxIntegerSetNode(KeyPointer);
}

// The address of the by-value parameter is only needed during the call, because the node
// constructor copies the integer.
std::int32_t* TgxIntegerSet::Add(std::int32_t Key) {
    return static_cast<std::int32_t*>(AddNode(&Key)->Value());
}

std::int32_t* TgxIntegerSet::Get(std::int32_t Key) const {
    TgxSetNode* Node = GetNode(Root(), &Key);
    return Node ? static_cast<std::int32_t*>(Node->Value()) : nullptr;
}

void TgxIntegerSet::Remove(std::int32_t Key) {
    if (TgxSetNode* Node = RemoveNode(&Key)) Node->Release(true);
}

TgxSetNode* TgxRealSet::NewNode(const void* KeyPointer) {
    return new TgxRealSetNode(KeyPointer);
}

double* TgxRealSet::Add(double Key) {
    return static_cast<double*>(AddNode(&Key)->Value());
}

double* TgxRealSet::Get(double Key) const {
    TgxSetNode* Node = GetNode(Root(), &Key);
    return Node ? static_cast<double*>(Node->Value()) : nullptr;
}

void TgxRealSet::Remove(double Key) {
    if (TgxSetNode* Node = RemoveNode(&Key)) Node->Release(true);
}

// While the set is being assigned from another set, a node would share an element pointer, so node
// creation throws EInvalidOperation naming the class.
TgxSetNode* TgxObjectSet::NewNode(const void* KeyPointer) {
    if (GetAssigning())
        throw EInvalidOperation("Cannot assign a " + ClassName() +
                                ": its elements can't be copied");
    return new TgxObjectSetNode(KeyPointer);
}

TgxSetElement* TgxObjectSet::Add(TgxSetElement* Element) {
    // The element itself is the key. If the node returned holds a different, equal element, that
    // element is replaced. Either way Add returns Element.
    auto* Node = static_cast<TgxObjectSetNode*>(AddNode(Element));
    if (Node->Element() != Element) {
        TgxSetElement* Old = Node->Element();
        Node->SetElement(Element);
        // The new element goes in before the old one is released, so the node never holds a freed
        // pointer.
        Old->Release(true);
    }
    return Element;
}

// The address of the span is what TgxObjectSetNode::CompareKey casts back and reads.
TgxSetElement* TgxObjectSet::Get(std::span<const TVarRec> Key) const {
    TgxSetNode* Node = GetNode(Root(), &Key);
    return Node ? static_cast<TgxObjectSetNode*>(Node)->Element() : nullptr;
}

void TgxObjectSet::Remove(std::span<const TVarRec> Key) {
    if (TgxSetNode* Node = RemoveNode(&Key)) Node->Release(true);
}

} // namespace grid
