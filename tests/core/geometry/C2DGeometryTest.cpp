/*
 * Checks the arithmetic of integer points and rectangles, mostly with tables of inputs and
 * expected results. Expected rectangles are plain Rect rows compared field by field, so a check
 * does not rest on the tested class's own comparison. A rectangle holds its position and size, and
 * position plus size is the first coordinate outside it.
 */
#include "core/Core/C2DPoint.h"
#include "core/Core/C2DRectangle.h"
#include "core/Core/C2DSize.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Orvex::Core;

namespace Orvex
{
namespace Core
{

// Found by argument-dependent lookup when a failing check prints a rectangle.
std::ostream& operator<<(std::ostream& out, const C2DRectangle& r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

} // namespace Core
} // namespace Orvex

namespace
{

struct Rect
{
    int x, y, width, height;
};

// All four fields must match, so two empty rectangles at different places count as different.
bool operator==(const C2DRectangle& r, const Rect& e)
{
    return r.x == e.x && r.y == e.y && r.width == e.width && r.height == e.height;
}

C2DRectangle Make(const Rect& r)
{
    return C2DRectangle(r.x, r.y, r.width, r.height);
}

} // namespace

TEST(C2DGeometryTest, PointArithmeticAndComparison)
{
    C2DPoint point(3, -4);
    // (3, -4) plus (1, 2) is (4, -2), negated (-4, 2). Add has to answer the point itself, or the
    // chained Negate would change only a copy.
    point.Add(C2DPoint(1, 2)).Negate();
    EXPECT_EQ(-4, point.x);
    EXPECT_EQ(2, point.y);
    EXPECT_TRUE(point.IsEqual(C2DPoint(-4, 2)));
    EXPECT_TRUE(point.IsDifferent(C2DPoint(-4, 3)));
    EXPECT_TRUE(point.IsDifferent(C2DPoint(4, 2)));
    EXPECT_FALSE(point.IsDifferent(C2DPoint(-4, 2)));
}

TEST(C2DGeometryTest, RectangleConstructors)
{
    // Both corners belong to the rectangle: the width is 5 - 2 + 1 = 4 and the height 7 - 3 + 1 =
    // 5. The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_TRUE((C2DRectangle(C2DPoint(2, 3), C2DPoint(5, 7)) == Rect{2, 3, 4, 5}))
        << "corners are inclusive";
    EXPECT_TRUE((C2DRectangle(C2DPoint(2, 3), C2DSize(5, 7)) == Rect{2, 3, 5, 7}));
    EXPECT_TRUE((C2DRectangle() == Rect{0, 0, 0, 0}));
}

TEST(C2DGeometryTest, InsideIsHalfOpen)
{
    // Covers x from 2 to 5 and y from 3 to 7, so 6 and 8 are the first coordinates outside.
    const C2DRectangle rect(C2DPoint(2, 3), C2DPoint(5, 7));
    struct Case
    {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{5, 7, true},  {2, 3, true},  {6, 7, false}, {5, 8, false},
                          {1, 3, false}, {2, 2, false}, {4, 5, true}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.inside, C2DPoint(c.x, c.y).IsInside(rect)) << c.x << ", " << c.y;
    }
    EXPECT_FALSE(C2DPoint(0, 0).IsInside(C2DRectangle(0, 0, 0, 5))) << "empty contains nothing";
}

TEST(C2DGeometryTest, OffsetAndNormalize)
{
    C2DRectangle rect(10, 10, -4, -2);
    // A negative size reaches left and up from the position: 10 - 4 = 6 and 10 - 2 = 8 become the
    // new corner, and the sizes turn positive.
    EXPECT_TRUE((rect.Normalize() == Rect{6, 8, 4, 2}));
    EXPECT_TRUE((rect.Normalize() == Rect{6, 8, 4, 2})) << "a normal rectangle is unchanged";
    EXPECT_TRUE((rect.Offset(C2DPoint(-6, 2)) == Rect{0, 10, 4, 2}));
}

TEST(C2DGeometryTest, IntersectGivesTheOverlapOrAnEmptyRectangle)
{
    struct Case
    {
        Rect a, b, expected;
    };
    // The result starts at the larger left and top, and a negative extent becomes 0. Each axis is
    // handled by itself: rectangles that touch at x = 10 give width 0 but keep the height 5.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},
        {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
    };
    for (const Case& c : cases)
    {
        const C2DRectangle a = Make(c.a);
        const C2DRectangle b = Make(c.b);
        EXPECT_TRUE(a.Intersect(b) == c.expected)
            << a << " and " << b << " gave " << a.Intersect(b);
        EXPECT_TRUE(b.Intersect(a) == c.expected) << "commutes: " << b << " and " << a;
    }
}

TEST(C2DGeometryTest, ExcludeCutsWhatSpansAWholeSide)
{
    struct Case
    {
        Rect other, expected;
        const char* what;
    };
    // A cut needs a rectangle that spans a whole side and also covers one of the two edges across
    // it. In the first row it spans the width and covers y up to 2, so the top moves to 3 and 7
    // rows remain. A band through the middle would leave two pieces, which one rectangle cannot
    // hold.
    const Case cases[] = {
        {{-5, -5, 20, 8}, {0, 3, 10, 7}, "top rows cut"},
        {{-5, 6, 20, 10}, {0, 0, 10, 6}, "bottom rows cut"},
        {{-5, -5, 8, 20}, {3, 0, 7, 10}, "left columns cut"},
        {{6, -5, 10, 20}, {0, 0, 6, 10}, "right columns cut"},
        {{3, 3, 2, 2}, {0, 0, 10, 10}, "strictly inside: unchanged"},
        {{-5, 3, 20, 2}, {0, 0, 10, 10}, "a band through the middle: unchanged"},
        {{-5, 2, 20, 3}, {0, 0, 10, 10}, "lower cut not reaching the bottom: unchanged"},
        {{-5, -5, 5, 20}, {0, 0, 10, 10}, "touching on the left: unchanged"},
        {{-5, 10, 20, 5}, {0, 0, 10, 10}, "touching below: unchanged"},
        {{3, -5, 2, 8}, {0, 0, 10, 10}, "spanning neither side: unchanged"},
        {{0, 0, 10, 4}, {0, 4, 10, 6}, "exact width, top cut"},
    };
    for (const Case& c : cases)
    {
        C2DRectangle rect(0, 0, 10, 10);
        rect.Exclude(Make(c.other));
        EXPECT_TRUE(rect == c.expected) << c.what << ": got " << rect;
    }
}

TEST(C2DGeometryTest, ExcludeByACoveringRectangleLeavesItEmpty)
{
    C2DRectangle rect(0, 0, 10, 10);
    rect.Exclude(C2DRectangle(-5, -5, 20, 20));
    // The top moves to the other's end, -5 + 20 = 15, and the height becomes 10 - 15 = -5. Empty
    // here means a height of 0 or less; Normalize would turn this result into (0, 10, 10, 5),
    // which is not empty.
    EXPECT_TRUE((rect == Rect{0, 15, 10, -5})) << rect;
    EXPECT_LE(rect.height, 0);
    EXPECT_TRUE(rect.Intersect(C2DRectangle(0, 0, 10, 10)).height == 0);
}
