#pragma once
// Rectangle and point helpers of the window layer.
#include "platform/gui/Types.h"

#include <algorithm>
#include <climits>
#include <span>

namespace formstore {

// A rectangle wider or taller than the int range measures at its end.
inline int WidthOf(const TRect& R) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(R.Right) - R.Left,
                                                  INT_MIN, INT_MAX));
}
inline int HeightOf(const TRect& R) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(R.Bottom) - R.Top,
                                                  INT_MIN, INT_MAX));
}
// Inclusive on all four edges: a point on the right or bottom edge is in.
inline bool PointInRect(const TPoint& P, const TRect& R) {
    return P.X >= R.Left && P.X <= R.Right && P.Y >= R.Top && P.Y <= R.Bottom;
}
// Whether the point lies inside the polygon under the alternate (even-odd)
// fill rule. Fewer than three points make no area.
bool PointInPolyRgn(const TPoint& P, std::span<const TPoint> Points);

} // namespace formstore
