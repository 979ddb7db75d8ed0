#pragma once

#include "graphics/C2DGraphicsBase.h"
#include "graphics/CColor.h"

namespace Orvex
{
namespace Graphics
{

// A solid fill of one colour: the skins' background colour and the settings panes' background.
// Opaque; it hits everywhere or nowhere, as constructed. Main thread.
class CColorDrawer : public C2DGraphicsBase
{
public:
    CColorDrawer(const CColor& rgb, bool hitTestable);

    // Redraws on a change.
    void SetColor(const CColor& rgb);
    const CColor& GetColor() const { return color; }

    // Fills the region's bounds (not cut to the drawer's area), or the whole area without region.
    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

private:
    CColor color;
    bool hitTestable;
};

} // namespace Graphics
} // namespace Orvex
