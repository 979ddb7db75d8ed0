#pragma once

#include "core/Core/TArgCommand.h"
#include "graphics/C2DGraphicsBase.h"
#include "graphics/C2DRectangleGraphics.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The outline of the rectangle being selected on a zoom selector; an empty selection shows
// nothing. Its own size is the pad's. Main (GUI) thread.
class CGUIXYZoomSelectorGraphics : public Graphics::C2DGraphicsBase
{
public:
    CGUIXYZoomSelectorGraphics();
    // Leaves the outline drawer's redraw event.
    ~CGUIXYZoomSelectorGraphics() override;

    // Moves and sizes the outline (negative sizes as 0); on a change redraws the old and then
    // the new rectangle.
    void SetRectangle(const Core::C2DRectangle& rect);
    Core::C2DRectangle GetRectangle() const;
    // The outline drawer, whose colour is the outline's.
    Graphics::C2DRectangleGraphics& GetRectangleGraphics() { return rectangle; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

private:
    void ForwardRedraw(const Core::C2DRectangle& rect);

    Graphics::C2DRectangleGraphics rectangle;
    Core::TArgCommand<CGUIXYZoomSelectorGraphics, const Core::C2DRectangle&> redrawForwarder;
    Core::C2DPoint origin;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
