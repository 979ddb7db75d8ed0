#pragma once

#include "graphics/C2DGraphicsBase.h"
#include "graphics/CColor.h"

namespace Orvex
{
namespace Graphics
{

// The outline of its whole area in one colour (white at construction): the selection frames of
// the skins. It never hits and is always transparent. Main thread.
class C2DRectangleGraphics : public C2DGraphicsBase
{
public:
    C2DRectangleGraphics();

    // Redraws on a change.
    void SetColor(const CColor& rgb);
    const CColor& GetColor() const { return color; }
    // The skins' pen styles (0 solid); stored for the outline, no redraw.
    void SetPenStyle(int style) { penStyle = style; }
    int GetPenStyle() const { return penStyle; }

    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

private:
    CColor color;
    int penStyle;
};

} // namespace Graphics
} // namespace Orvex
