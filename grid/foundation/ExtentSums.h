#pragma once
// Sums of column widths and row heights. A single width or height may be as
// large as an int holds, so positions and totals add up in 64 bits and are
// clamped where an int (a rectangle, a scroll range) takes them.
#include <climits>

namespace grid {

inline int ClampExtent(long long Value) {
    if (Value > INT_MAX) return INT_MAX;
    if (Value < INT_MIN) return INT_MIN;
    return static_cast<int>(Value);
}

} // namespace grid
