/*
 * Wraps a mutable native shape and translates between the program's integer rectangles and the
 * platform's floating-point ones. Union, intersection and offset change the shape in place, while
 * the intersection query works on a temporary shape. A null shape is checked for before each
 * native call on it, so a failed creation ends in an empty region.
 */
#include "graphics/CSimple2DRegion.h"

namespace Orvex
{
namespace Graphics
{

namespace
{

CGRect ToNative(const Core::C2DRectangle& rect)
{
    return CGRectMake(static_cast<CGFloat>(rect.x), static_cast<CGFloat>(rect.y),
                      static_cast<CGFloat>(rect.width), static_cast<CGFloat>(rect.height));
}

// The shape combined with the rectangle into result (which may be the shape itself).
void CombineWithRectangle(HIShapeRef shape, const Core::C2DRectangle& rect,
                          HIMutableShapeRef result, bool unite)
{
    // The native calls combine two shapes, so the rectangle has to become a short-lived shape
    // first. If that fails, the result is left as it was.
    const CGRect box = ToNative(rect);
    HIMutableShapeRef temporary = HIShapeCreateMutableWithRect(&box);
    if (temporary == nullptr)
    {
        return;
    }
    if (unite)
    {
        HIShapeUnion(shape, temporary, result);
    }
    else
    {
        HIShapeIntersect(shape, temporary, result);
    }
    CFRelease(temporary);
}

} // namespace

CSimple2DRegion::CSimple2DRegion(const Core::C2DRectangle& rect) : shape(nullptr), owned(1)
{
    const CGRect box = ToNative(rect);
    shape = HIShapeCreateMutableWithRect(&box);
}

CSimple2DRegion::CSimple2DRegion(HIMutableShapeRef shape) : shape(shape), owned(1) {}

CSimple2DRegion::~CSimple2DRegion()
{
    // CFRelease must not be given null, which the shape is after a failed creation.
    if (owned != 0 && shape != nullptr)
    {
        CFRelease(shape);
    }
}

// Adding 0.5 before the cast rounds the extent: a width of 10.6 becomes 11 and one of 10.4 becomes
// 10. The origin is only cut, so 3.7 becomes 3 and -0.5 becomes 0.
Core::C2DRectangle CSimple2DRegion::BoundsFromNative(const CGRect& box)
{
    return Core::C2DRectangle(static_cast<int>(box.origin.x), static_cast<int>(box.origin.y),
                              static_cast<int>(box.size.width + 0.5f),
                              static_cast<int>(box.size.height + 0.5f));
}

Core::C2DRectangle CSimple2DRegion::GetBounds() const
{
    if (shape == nullptr)
    {
        return Core::C2DRectangle(0, 0, 0, 0);
    }
    CGRect box;
    HIShapeGetBounds(shape, &box);
    return BoundsFromNative(box);
}

bool CSimple2DRegion::IsEmpty() const
{
    return shape == nullptr || HIShapeIsEmpty(shape);
}

ISimple2DRegion* CSimple2DRegion::Clone() const
{
    if (shape == nullptr)
    {
        // Callers get a real object even here, so they need no null check; the new region may well
        // have a valid shape although this one has none.
        return new CSimple2DRegion(Core::C2DRectangle(0, 0, 0, 0));
    }
    return new CSimple2DRegion(HIShapeCreateMutableCopy(shape));
}

void CSimple2DRegion::IntersectWithRectangle(const Core::C2DRectangle& rect)
{
    if (shape != nullptr)
    {
        CombineWithRectangle(shape, rect, shape, false);
    }
}

void CSimple2DRegion::UnionWithRectangle(const Core::C2DRectangle& rect)
{
    if (shape != nullptr)
    {
        CombineWithRectangle(shape, rect, shape, true);
    }
}

void CSimple2DRegion::Offset(const Core::C2DPoint& delta)
{
    if (shape != nullptr)
    {
        HIShapeOffset(shape, static_cast<CGFloat>(delta.x), static_cast<CGFloat>(delta.y));
    }
}

Core::C2DRectangle CSimple2DRegion::GetIntersectionBounds(const Core::C2DRectangle& rect) const
{
    if (shape == nullptr)
    {
        return Core::C2DRectangle(0, 0, 0, 0);
    }
    const CGRect box = ToNative(rect);
    HIMutableShapeRef part = HIShapeCreateMutableWithRect(&box);
    if (part == nullptr)
    {
        return Core::C2DRectangle(0, 0, 0, 0);
    }
    // The temporary shape is both operand and result, which leaves the region itself unchanged.
    // For a region of (0, 0, 100, 50) and a rectangle of (80, 40, 50, 50) the bounds are (80, 40,
    // 20, 10).
    HIShapeIntersect(shape, part, part);
    CGRect bounds;
    HIShapeGetBounds(part, &bounds);
    CFRelease(part);
    return BoundsFromNative(bounds);
}

} // namespace Graphics
} // namespace Orvex
