#pragma once

#include "graphics/C2DGraphicsBase.h"

namespace Orvex
{
namespace Graphics
{

// A drawer that draws nothing: the picture of widgets that react on an area but let what lies
// below show through. It answers transparency and hit tests by its two flags (both false at
// construction): with the hit-area flag the whole rectangle takes the mouse. Main thread.
class C2DEmptyGraphics : public C2DGraphicsBase
{
public:
    C2DEmptyGraphics();
    ~C2DEmptyGraphics() override;

    void SetTransparent(bool transparent);
    void SetHitArea(bool hitArea);

    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    // Inside the rectangle (0 <= x < width, 0 <= y < height) with the hit-area flag, else false.
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

private:
    bool transparent;
    bool hitArea;
};

} // namespace Graphics
} // namespace Orvex
