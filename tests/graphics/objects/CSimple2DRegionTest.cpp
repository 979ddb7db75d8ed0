/*
 * Checks the region type that drawers receive as the area to repaint. Regions are built from
 * rectangles or from a native shape, changed by union, offset and intersection, and compared
 * through their bounds as text. Bounds enclose the region, so gaps between its rectangles show up
 * only once an intersection cuts them out. A region built on a null shape is covered as well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "graphics/CSimple2DRegion.h"
#include "tests/graphics/objects/RecordingDrawSurface.h"

namespace Orvex::Graphics::Tests
{
namespace
{

std::string Bounds(const ISimple2DRegion& region)
{
    return CRecordingDrawSurface::Rect(region.GetBounds());
}

TEST(Simple2DRegionTest, UnionOffsetAndIntersectionBoundsFollowTheRectangles)
{
    CSimple2DRegion region(Core::C2DRectangle(0, 0, 10, 10));
    region.UnionWithRectangle(Core::C2DRectangle(20, 0, 5, 5));
    // The rectangles end at x=25 and y=10, so the bounds also cover the gap between x=10 and x=20.
    EXPECT_EQ(Bounds(region), "(0,0,25,10)");

    region.Offset(Core::C2DPoint(3, 4));
    EXPECT_EQ(Bounds(region), "(3,4,25,10)");
    // After the offset the first rectangle spans 3 to 13 and 4 to 14. Cut at 12 it leaves 9 by 8;
    // the second starts at x=23 and adds nothing.
    EXPECT_EQ(
        CRecordingDrawSurface::Rect(region.GetIntersectionBounds(Core::C2DRectangle(0, 0, 12, 12))),
        "(3,4,9,8)");
    // Measuring an intersection leaves the region as it was.
    EXPECT_EQ(Bounds(region), "(3,4,25,10)");
}

TEST(Simple2DRegionTest, IntersectingKeepsOnlyTheCoveredPixels)
{
    CSimple2DRegion region(Core::C2DRectangle(0, 0, 10, 10));
    region.UnionWithRectangle(Core::C2DRectangle(20, 0, 5, 5));
    // Only the second rectangle lies inside: the gap between them is not part of the region.
    region.IntersectWithRectangle(Core::C2DRectangle(12, 0, 20, 20));
    EXPECT_EQ(Bounds(region), "(20,0,5,5)");
    EXPECT_FALSE(region.IsEmpty());

    // What is left starts at x=20, so this rectangle misses it. An empty region reports zero
    // bounds, not its last position.
    region.IntersectWithRectangle(Core::C2DRectangle(0, 10, 5, 5));
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_EQ(Bounds(region), "(0,0,0,0)");
}

TEST(Simple2DRegionTest, AnEmptyRectangleGrowsByUnion)
{
    // The paint handler starts from an empty rectangle and adds every rectangle to redraw.
    CSimple2DRegion region(Core::C2DRectangle(0, 0, 0, 0));
    EXPECT_TRUE(region.IsEmpty());
    region.UnionWithRectangle(Core::C2DRectangle(5, 6, 7, 8));
    region.UnionWithRectangle(Core::C2DRectangle(1, 2, 1, 1));
    // The union spans 1 to 12 and 2 to 14. The empty start rectangle does not count, or the bounds
    // would begin at (0,0).
    EXPECT_EQ(Bounds(region), "(1,2,11,12)");
}

TEST(Simple2DRegionTest, ACloneIsIndependentOfItsOriginal)
{
    CSimple2DRegion region(Core::C2DRectangle(0, 0, 10, 10));
    std::unique_ptr<ISimple2DRegion> clone(region.Clone());
    clone->Offset(Core::C2DPoint(5, 5));
    clone->IntersectWithRectangle(Core::C2DRectangle(0, 0, 8, 8));
    // The clone moves to 5 to 15 and is cut at 8, leaving 3 by 3, while the original stays in
    // place.
    EXPECT_EQ(Bounds(*clone), "(5,5,3,3)");
    EXPECT_EQ(Bounds(region), "(0,0,10,10)");
}

TEST(Simple2DRegionTest, BoundsTruncateTheOriginAndRoundTheExtent)
{
    // The origin drops its fraction, 0.4 and 0.6 both becoming 0. The extent is rounded by itself,
    // 9.5 to 10 and 9.4 to 9. Rounding the far edge instead would turn 0.6+9.4 into a height of
    // 10.
    EXPECT_EQ(CRecordingDrawSurface::Rect(
                  CSimple2DRegion::BoundsFromNative(CGRectMake(0.4f, 0.6f, 9.5f, 9.4f))),
              "(0,0,10,9)");

    const CGRect box = CGRectMake(0.4f, 0.6f, 9.5f, 9.4f);
    CSimple2DRegion region(HIShapeCreateMutableWithRect(&box));
    EXPECT_EQ(Bounds(region), "(0,0,10,9)");
}

TEST(Simple2DRegionTest, ARegionWithoutShapeBehavesAsEmpty)
{
    // The cast selects the constructor that takes a native shape.
    CSimple2DRegion region(static_cast<HIMutableShapeRef>(nullptr));
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_EQ(Bounds(region), "(0,0,0,0)");
    region.UnionWithRectangle(Core::C2DRectangle(0, 0, 5, 5));
    region.IntersectWithRectangle(Core::C2DRectangle(0, 0, 5, 5));
    region.Offset(Core::C2DPoint(1, 1));
    // Without a shape the changes above have no effect, so even the union leaves the region empty.
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_EQ(
        CRecordingDrawSurface::Rect(region.GetIntersectionBounds(Core::C2DRectangle(0, 0, 5, 5))),
        "(0,0,0,0)");

    std::unique_ptr<ISimple2DRegion> clone(region.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEmpty());
    EXPECT_EQ(Bounds(*clone), "(0,0,0,0)");
    // The clone of the empty rectangle has a shape of its own, so it can grow.
    dynamic_cast<CSimple2DRegion&>(*clone).UnionWithRectangle(Core::C2DRectangle(2, 2, 2, 2));
    EXPECT_EQ(Bounds(*clone), "(2,2,2,2)");
}

} // namespace
} // namespace Orvex::Graphics::Tests
