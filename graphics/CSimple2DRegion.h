#pragma once

#include <HIToolbox/HIShape.h>

#include "graphics/ISimple2DRegion.h"

namespace Orvex
{
namespace Graphics
{

// The repaint region over a native shape. A region whose shape the platform failed to create
// behaves as an empty one: bounds (0, 0, 0, 0), the in-place operations do nothing, and a clone
// is the empty rectangle. Main thread.
class CSimple2DRegion : public virtual ISimple2DRegion
{
public:
    // Exactly the rectangle.
    explicit CSimple2DRegion(const Core::C2DRectangle& rect);
    // Adopts the caller's reference to the shape (null allowed).
    explicit CSimple2DRegion(HIMutableShapeRef shape);
    // Releases the shape.
    ~CSimple2DRegion() override;

    CSimple2DRegion(const CSimple2DRegion&) = delete;
    CSimple2DRegion& operator=(const CSimple2DRegion&) = delete;

    // Origin truncated toward zero, extent rounded to the nearest integer.
    Core::C2DRectangle GetBounds() const override;
    bool IsEmpty() const override;
    ISimple2DRegion* Clone() const override;
    void IntersectWithRectangle(const Core::C2DRectangle& rect) override;
    void Offset(const Core::C2DPoint& delta) override;
    Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rect) const override;

    // Adds the rectangle to the region.
    void UnionWithRectangle(const Core::C2DRectangle& rect);

    // The native shape, kept by the region (may be null).
    HIShapeRef GetSystemHandle() const { return shape; }

    // The integer box of a native box, as GetBounds answers it.
    static Core::C2DRectangle BoundsFromNative(const CGRect& box);

private:
    HIMutableShapeRef shape;
    int owned;
};

} // namespace Graphics
} // namespace Orvex
