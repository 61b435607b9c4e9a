/*
 * Checks the rectangle and polygon hit tests. Rectangles contain all four edges, and polygons use
 * the alternate rule. Widths and hit tests stay exact at the ends of the int range.
 */
#include "formstore/Geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace formstore;

namespace {

TEST(Geometry, RectanglesIncludeAllFourEdges) {
    // Width and height are right minus left and bottom minus top, 20 and 40 here. The cases put
    // points on each edge and corner, just inside, and one unit outside.
    const TRect R = Rect(10, 20, 30, 60);
    EXPECT_EQ(WidthOf(R), 20);
    EXPECT_EQ(HeightOf(R), 40);
    const struct {
        TPoint P;
        bool In;
    } cases[] = {{{10, 20}, true}, {{30, 60}, true},  {{30, 20}, true},  {{20, 40}, true},
                 {{9, 40}, false}, {{31, 40}, false}, {{20, 19}, false}, {{20, 61}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(PointInRect(c.P, R), c.In) << c.P.X << "," << c.P.Y;
}

TEST(Geometry, PolygonRegionsFillAlternately) {
    // A five-pointed star drawn in one stroke: its centre is crossed twice
    // and so lies outside under the alternate rule; its points are inside.
    const std::vector<TPoint> Star{{50, 0}, {80, 100}, {0, 35}, {100, 35}, {20, 100}};
    EXPECT_FALSE(PointInPolyRgn({50, 50}, Star));
    EXPECT_TRUE(PointInPolyRgn({50, 10}, Star));
    EXPECT_TRUE(PointInPolyRgn({10, 37}, Star));
    EXPECT_FALSE(PointInPolyRgn({0, 0}, Star));

    // Under this rule the square holds its left and top edges, as (0,0) is in, but not its right
    // edge, as (10,5) is out; two points enclose nothing.
    const std::vector<TPoint> Square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(PointInPolyRgn({0, 0}, Square));
    EXPECT_TRUE(PointInPolyRgn({9, 9}, Square));
    EXPECT_FALSE(PointInPolyRgn({10, 5}, Square));
    EXPECT_FALSE(PointInPolyRgn({5, 5}, std::vector<TPoint>{{0, 0}, {10, 10}}));
}

TEST(Geometry, ShapesAtTheEndsOfTheIntRangeAnswerWithoutOverflowing) {
    // INT_MAX - INT_MIN does not fit in an int, so the width is expected to saturate at INT_MAX,
    // and the reversed rectangle's -4294967295 at INT_MIN.
    const TRect Whole = Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(WidthOf(Whole), INT_MAX);
    EXPECT_EQ(HeightOf(Whole), INT_MAX);
    EXPECT_EQ(WidthOf(Rect(INT_MAX, 0, INT_MIN, 0)), INT_MIN);
    EXPECT_EQ(HeightOf(Rect(0, -5, 0, 5)), 10);

    const std::vector<TPoint> Square{
        {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
    // The triangle below the diagonal from the top-left to the bottom-right
    // corner.
    const std::vector<TPoint> Triangle{{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}};
    // The triangle's slanted edge runs along y = x, so (1,0) is inside and (-1,0) outside;
    // differences between these corners exceed the int range, yet each answer must match the exact
    // geometry.
    const struct {
        const std::vector<TPoint>* Shape;
        TPoint P;
        bool In;
    } Cases[] = {
        {&Square, {0, 0}, true},
        {&Square, {INT_MIN, INT_MIN}, true},
        {&Square, {INT_MAX - 1, INT_MAX - 1}, true},
        {&Square, {INT_MAX, 0}, false},
        {&Triangle, {INT_MAX - 1, 0}, true},
        {&Triangle, {1, 0}, true},
        {&Triangle, {-1, 0}, false},
        {&Triangle, {INT_MIN + 1, INT_MAX - 1}, false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(PointInPolyRgn(Case.P, *Case.Shape), Case.In) << Case.P.X << "," << Case.P.Y;
}

} // namespace
