#pragma once

#include "core/Core/C2DRectangle.h"

namespace Orvex
{
namespace Graphics
{

// The part of a drawer to repaint: a set of pixels made of rectangles, in the drawer's own
// coordinates. Built for one repaint by the widget that paints and deleted after it; drawers
// only read its bounding box. Main thread.
class ISimple2DRegion
{
public:
    // The bounding box; (0, 0, 0, 0) for a region without shape.
    virtual Core::C2DRectangle GetBounds() const = 0;
    virtual bool IsEmpty() const = 0;
    // A new region with its own copy of the shape; the caller deletes it.
    virtual ISimple2DRegion* Clone() const = 0;
    virtual void IntersectWithRectangle(const Core::C2DRectangle& rect) = 0;
    virtual void Offset(const Core::C2DPoint& delta) = 0;
    // The bounding box of the part of the region inside the rectangle; the region is unchanged.
    virtual Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rect) const = 0;
    virtual ~ISimple2DRegion() {}
};

} // namespace Graphics
} // namespace Orvex
