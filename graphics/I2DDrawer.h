#pragma once

namespace Orvex::Core
{
struct C2DPoint;
}

namespace Orvex::Graphics
{

class IDrawSurface;
class ISimple2DRegion;

// Something that paints itself in its own coordinates, origin at its top-left, and answers
// whether a point lies on what it paints. The surface and the region are borrowed for the call.
// Main thread; deleted by its owner through the virtual destructor.
class I2DDrawer
{
public:
    // The region, when not null, is the part to repaint; a drawer may paint more, never less.
    // Null means the whole area.
    virtual void Draw(IDrawSurface& surface, const ISimple2DRegion* region) = 0;
    virtual bool HitTest(const Core::C2DPoint& point) const = 0;
    virtual ~I2DDrawer() {}
};

} // namespace Orvex::Graphics
