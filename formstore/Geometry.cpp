#include "formstore/Geometry.h"

namespace formstore {

bool PointInPolyRgn(const TPoint& P, std::span<const TPoint> Points) {
    if (Points.size() < 3) return false;
    // A ray to the right crosses the outline an odd number of times from
    // inside. Each edge counts as half-open in Y, so a vertex on the ray is
    // crossed once; the point's pixel is sampled at its centre, as a
    // region's pixels are. Reckoned exactly in doubled coordinates (the
    // centre is at 2 * P + 1), wide enough for any int corners.
    const long long X2 = 2LL * P.X + 1, Y2 = 2LL * P.Y + 1;
    bool Inside = false;
    for (std::size_t I = 0, J = Points.size() - 1; I < Points.size(); J = I++) {
        const TPoint& A = Points[I];
        const TPoint& B = Points[J];
        if ((2LL * A.Y > Y2) != (2LL * B.Y > Y2)) {
            // X < A.X + (Y - A.Y) * (B.X - A.X) / (B.Y - A.Y), without dividing.
            const long long DY = static_cast<long long>(B.Y) - A.Y;
            const __int128 Left = static_cast<__int128>(X2 - 2LL * A.X) * DY;
            const __int128 Right =
                static_cast<__int128>(Y2 - 2LL * A.Y) * (static_cast<long long>(B.X) - A.X);
            if (DY > 0 ? Left < Right : Left > Right) Inside = !Inside;
        }
    }
    return Inside;
}

} // namespace formstore
