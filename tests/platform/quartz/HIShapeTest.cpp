/*
 * Exercises the HIShape region calls: union, offset, intersection, difference, point tests and the
 * listing of rectangles. The tests build shapes from CGRects, run an operation, then compare the
 * bounding box through Bounds and ExpectRect and probe single points, since a box alone cannot
 * show gaps or holes. Shapes come from Create calls, so the test that made one releases it.
 */
#include <Carbon/Carbon.h>

#include <gtest/gtest.h>

namespace
{
CGRect Bounds(HIShapeRef shape)
{
    CGRect r;
    HIShapeGetBounds(shape, &r);
    return r;
}

void ExpectRect(CGRect r, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(r.origin.x, x);
    EXPECT_FLOAT_EQ(r.origin.y, y);
    EXPECT_FLOAT_EQ(r.size.width, w);
    EXPECT_FLOAT_EQ(r.size.height, h);
}
} // namespace

TEST(HIShapeTest, UnionOffsetAndIntersectionAreExact)
{
    CGRect a = CGRectMake(0, 0, 10, 10), b = CGRectMake(20, 0, 5, 5);
    HIMutableShapeRef region = HIShapeCreateMutableWithRect(&a);
    HIMutableShapeRef other = HIShapeCreateMutableWithRect(&b);
    // The result is also the first operand, so the union has to work in place. Spans 0-10 and
    // 20-25 give a box 25 wide, and the taller one sets the height of 10.
    EXPECT_EQ(HIShapeUnion(region, other, region), noErr);
    ExpectRect(Bounds(region), 0, 0, 25, 10);
    EXPECT_FALSE(HIShapeIsRectangular(region));
    EXPECT_EQ(HIShapeOffset(region, 3, 4), noErr);
    ExpectRect(Bounds(region), 3, 4, 25, 10);

    CGRect clip = CGRectMake(0, 0, 12, 12);
    HIMutableShapeRef window = HIShapeCreateMutableWithRect(&clip);
    HIMutableShapeRef part = HIShapeCreateMutableCopy(region);
    EXPECT_EQ(HIShapeIntersect(part, window, part), noErr);
    // After the offset the region is 3-13 by 4-14 and 23-28 by 4-9. Clipping at 12 leaves 3-12 by
    // 4-12, and the second rectangle drops out.
    ExpectRect(Bounds(part), 3, 4, 9, 8);
    ExpectRect(Bounds(region), 3, 4, 25, 10); // the copy was changed, not the region

    CGPoint inside = {5, 5}, gap = {15, 5}, edge = {13, 5};
    EXPECT_TRUE(HIShapeContainsPoint(region, &inside));
    EXPECT_FALSE(HIShapeContainsPoint(region, &gap));
    EXPECT_FALSE(HIShapeContainsPoint(region, &edge)); // the right edge is outside
    CGRect rects[4];
    // Banded: the rows 4-9 hold two rectangles, the rows 9-14 one.
    EXPECT_EQ(OrvexHIShapeGetRects(region, rects, 4), 3);
    for (HIShapeRef s : {static_cast<HIShapeRef>(region), static_cast<HIShapeRef>(other),
                         static_cast<HIShapeRef>(window), static_cast<HIShapeRef>(part)})
        CFRelease(s);
}

TEST(HIShapeTest, FractionalRectangleKeepsItsBoxToA256th)
{
    CGRect r = CGRectMake(0.4f, 0.6f, 9.5f, 9.4f);
    HIMutableShapeRef shape = HIShapeCreateMutableWithRect(&r);
    CGRect b = Bounds(shape);
    EXPECT_NEAR(b.origin.x, 0.4, 1.0 / 256);
    EXPECT_NEAR(b.origin.y, 0.6, 1.0 / 256);
    EXPECT_NEAR(b.size.width, 9.5, 1.0 / 256);
    EXPECT_NEAR(b.size.height, 9.4, 1.0 / 256);
    CFRelease(shape);
}

TEST(HIShapeTest, EmptyShapesHaveZeroBounds)
{
    CGRect flat = CGRectMake(5, 5, 0, 10), far = CGRectMake(100, 100, 1, 1);
    HIMutableShapeRef shape = HIShapeCreateMutableWithRect(&flat);
    EXPECT_TRUE(HIShapeIsEmpty(shape));
    ExpectRect(Bounds(shape), 0, 0, 0, 0);
    CGRect square = CGRectMake(0, 0, 10, 10);
    HIMutableShapeRef a = HIShapeCreateMutableWithRect(&square);
    EXPECT_EQ(HIShapeIntersectWithRect(a, &far), noErr);
    EXPECT_TRUE(HIShapeIsEmpty(a));
    EXPECT_TRUE(HIShapeIsEmpty(nullptr));
    EXPECT_EQ(HIShapeOffset(nullptr, 1, 1), paramErr);
    // An immutable shape cannot be a result.
    HIShapeRef fixed = HIShapeCreateWithRect(&square);
    // Both operands are valid, so only the immutable result can cause paramErr; the cast merely
    // gets it past the compiler.
    EXPECT_EQ(HIShapeUnion(a, a, const_cast<HIMutableShapeRef>(fixed)), paramErr);
    CFRelease(fixed);
    CFRelease(a);
    CFRelease(shape);
}

TEST(HIShapeTest, DifferenceCutsAHole)
{
    CGRect outer = CGRectMake(0, 0, 10, 10), inner = CGRectMake(3, 3, 4, 4);
    HIShapeRef a = HIShapeCreateWithRect(&outer);
    HIShapeRef b = HIShapeCreateWithRect(&inner);
    HIShapeRef ring = HIShapeCreateDifference(a, b);
    CGPoint centre = {5, 5}, corner = {1, 1};
    EXPECT_FALSE(HIShapeContainsPoint(ring, &centre));
    EXPECT_TRUE(HIShapeContainsPoint(ring, &corner));
    ExpectRect(Bounds(ring), 0, 0, 10, 10);
    // A null buffer with room for 0 still yields the count: one rectangle above the hole, two
    // beside it, one below.
    EXPECT_EQ(OrvexHIShapeGetRects(ring, nullptr, 0), 4);
    CFRelease(ring);
    CFRelease(b);
    CFRelease(a);
}
