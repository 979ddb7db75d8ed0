#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "graphics/C2DGraphicsBase.h"

namespace Orvex::DataModel::Controls
{
class ICurveViewer;
} // namespace Orvex::DataModel::Controls

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// Draws one curve, seen through a curve viewer, as a line graph or a bar graph over the whole
// area: one sample per pixel column (times the sample rate) for a continuous x axis, one per
// visible position for a stepped one. Redraws itself when the curve or an axis mapping changes
// and tells its listeners when a zoomed axis overflows the area by a different amount. The
// viewer is borrowed and must outlive this object. Main (GUI) thread.
class CCurveGraphics : public Graphics::C2DGraphicsBase
{
public:
    explicit CCurveGraphics(Controls::ICurveViewer& viewer);
    // Leaves the viewer's events and its own size event.
    ~CCurveGraphics() override;

    // Each setter redraws the whole area when the value changes.
    void SetColor(const unsigned char rgb[3]);
    // The skin's pen styles, passed to the surface unchanged.
    void SetPenStyle(int style);
    void SetBarGraph(bool barGraph);
    void SetAntiAlias(bool antiAlias);
    bool GetAntiAlias() const;
    // Samples per pixel for a continuous x axis.
    void SetSampleRate(float rate);
    // The most points a frame draws (below 2: no bound), whatever positions count the x axis is
    // given later: what drawing the graph was charged for.
    void SetMaxPoints(long long points) { maxPoints = points; }

    // The pixels by which a zoomed axis extends beyond the area: (zoom - 1) x width (or height).
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    // Notified when the zoom of an axis or the size changes.
    Core::IEventProvider& GetExtraPixelsChangedEventProvider();

    // Draws the whole curve, whatever the region.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    // On the line (two rows above to one below), or on the bar between the base and the curve.
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

    // Asks for a redraw of the whole area.
    void RequestRedraw();
    void NotifyExtraPixelsChanged();

private:
    float PositionAt(float xPosition) const;
    void DrawLineGraph(Graphics::IDrawSurface& surface, int n, float stepX, float stepY);
    void DrawBarGraph(Graphics::IDrawSurface& surface, float stepX, float stepY);

    Controls::ICurveViewer& viewer;
    unsigned char color[3];
    int penStyle;
    int barGraph;
    Core::CEventProvider extraPixelsChanged;
    // Positions outside 0 to 1 are kept: the surface clips what falls outside the area.
    bool clip;
    float sampleRate;
    long long maxPoints = -1;
    bool antiAlias;
    Core::TCommand<CCurveGraphics> extraPixelsCommand;
    Core::TCommand<CCurveGraphics> redrawCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
