/*
 * Samples two curves at the same evenly spaced positions and plots one value against the other.
 * The setters store a property and ask for a redraw only when it really changes, and Draw then
 * reads the stored properties for the new frame. Two command members link the object to its
 * viewers: a changed curve leads to a redraw, while a changed zoom or size is passed on through
 * the extra-pixels event. The constructor registers these commands and the destructor removes
 * them, so the two lists must stay in step.
 */
#include "guiwidgets/CXYCurvesGraphics.h"

#include "datamodel/Controls/ICurveViewer.h"
#include "datamodel/Controls/IParamViewerConfig.h"
#include "graphics/IDrawSurface.h"
#include "gui/CPaintWatch.h"
#include "guiwidgets/RoundToPixel.h"

#include <cstring>
#include <vector>

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CXYCurvesGraphics::CXYCurvesGraphics(Controls::ICurveViewer& xViewer,
                                     Controls::ICurveViewer& yViewer)
    : xViewer(xViewer), yViewer(yViewer), color{0, 0, 0}, penStyle(0), graphStyle(Dots),
      clip(false), antiAlias(false), pointsCount(1024),
      extraPixelsCommand(this, &CXYCurvesGraphics::NotifyExtraPixelsChanged),
      redrawCommand(this, &CXYCurvesGraphics::RequestRedraw)
{
    // The providers receive the address of a member, so a registration added here needs its
    // counterpart in the destructor.
    xViewer.GetZoomChangedEventProvider().AddListener(&extraPixelsCommand);
    yViewer.GetZoomChangedEventProvider().AddListener(&extraPixelsCommand);
    GetSizeChangedEventProvider().AddListener(&extraPixelsCommand);
    xViewer.GetCurveChangedEventProvider().AddListener(&redrawCommand);
    yViewer.GetCurveChangedEventProvider().AddListener(&redrawCommand);
}

CXYCurvesGraphics::~CXYCurvesGraphics()
{
    xViewer.GetZoomChangedEventProvider().RemoveListener(&extraPixelsCommand);
    yViewer.GetZoomChangedEventProvider().RemoveListener(&extraPixelsCommand);
    GetSizeChangedEventProvider().RemoveListener(&extraPixelsCommand);
    xViewer.GetCurveChangedEventProvider().RemoveListener(&redrawCommand);
    yViewer.GetCurveChangedEventProvider().RemoveListener(&redrawCommand);
}

void CXYCurvesGraphics::SetColor(const unsigned char rgb[3])
{
    // The size is taken from the member array, which is three bytes; rgb is really a pointer, so
    // its sizeof would be wrong here.
    if (std::memcmp(color, rgb, sizeof(color)) != 0)
    {
        std::memcpy(color, rgb, sizeof(color));
        RequestRedraw();
    }
}

void CXYCurvesGraphics::SetPenStyle(int style)
{
    if (style != penStyle)
    {
        penStyle = style;
        RequestRedraw();
    }
}

void CXYCurvesGraphics::SetGraphStyle(EGraphStyle style)
{
    if (style != graphStyle)
    {
        graphStyle = style;
        RequestRedraw();
    }
}

CXYCurvesGraphics::EGraphStyle CXYCurvesGraphics::GetGraphStyle() const
{
    return graphStyle;
}

void CXYCurvesGraphics::SetAntiAlias(bool value)
{
    if (value != antiAlias)
    {
        antiAlias = value;
        RequestRedraw();
    }
}

bool CXYCurvesGraphics::GetAntiAlias() const
{
    return antiAlias;
}

void CXYCurvesGraphics::SetPointsCount(int count)
{
    if (count != pointsCount)
    {
        pointsCount = count;
        RequestRedraw();
    }
}

int CXYCurvesGraphics::GetPointsCount() const
{
    return pointsCount;
}

float CXYCurvesGraphics::GetXExtraPixels() const
{
    // At zoom 1 this is 0; at zoom 1.5 and a width of 200 it is 100.
    return (xViewer.GetYViewerConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().x);
}

float CXYCurvesGraphics::GetYExtraPixels() const
{
    return (yViewer.GetYViewerConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().y);
}

Core::IEventProvider& CXYCurvesGraphics::GetExtraPixelsChangedEventProvider()
{
    return extraPixelsChanged;
}

void CXYCurvesGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const int n = pointsCount;
    // Leaving here keeps n - 1 below from being zero, and comes before SaveState, so there is
    // nothing to restore.
    if (n <= 1)
    {
        return;
    }
    const Core::C2DPoint size = GetSize();
    // A value of 1 must land on the last pixel, hence size minus one.
    const float w = static_cast<float>(size.x - 1);
    const float h = static_cast<float>(size.y - 1);
    // With 5 points the step is 0.25, giving samples at 0, 0.25, 0.5, 0.75 and 1.
    const float step = 1.0f / static_cast<float>(n - 1);
    surface.SaveState();
    surface.SetTransparentBackground(true);
    surface.SetPenColor(Graphics::CColor(color));
    surface.SetPenStyle(penStyle);
    float t = 0.0f;
    // Each point evaluates both curves, which may be heavy: the frame's watch is read every batch
    // of points, and a frame it refuses draws nothing of the graph.
    GUI::CPaintWatch::CBatch batch;
    if (antiAlias)
    {
        std::vector<Graphics::C2DFloatPoint> points(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j)
        {
            // Points are collected first and drawn after the loop, so stopping here leaves no
            // partial graph; the saved surface state must still be restored.
            if (!batch.Next())
            {
                surface.RestoreState();
                return;
            }
            const float hx = xViewer.GetYPositionAt(t, clip);
            const float hy = yViewer.GetYPositionAt(t, clip);
            // Pixel rows grow downwards, so the vertical value is flipped: at height 101, 0 gives
            // row 100 and 1 gives row 0. Fractions are kept for the anti-aliased drawing.
            points[j] = Graphics::C2DFloatPoint(hx * w, static_cast<float>(size.y) - hy * h - 1.0f);
            t += step;
        }
        if (graphStyle == Curve)
        {
            surface.DrawPolyline(points.data(), n);
        }
        else
        {
            surface.DrawPoints(points.data(), n);
        }
    }
    else
    {
        std::vector<Core::C2DPoint> points(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j)
        {
            if (!batch.Next())
            {
                surface.RestoreState();
                return;
            }
            const float hx = xViewer.GetYPositionAt(t, clip);
            const float hy = yViewer.GetYPositionAt(t, clip);
            // Rounding comes before the flip, which decides the halves: at height 101, a value of
            // 0.125 gives 12.5, rounded to 13, so row 87.
            points[j] = Core::C2DPoint(RoundToPixel(hx * w), size.y - RoundToPixel(hy * h) - 1);
            t += step;
        }
        if (graphStyle == Curve)
        {
            surface.DrawPolyline(points.data(), n);
        }
        else
        {
            surface.DrawPoints(points.data(), n);
        }
    }
    surface.RestoreState();
}

bool CXYCurvesGraphics::HitTest(const Core::C2DPoint&) const
{
    // The whole area counts as hit, not just the plotted points.
    return true;
}

bool CXYCurvesGraphics::IsTransparent() const
{
    return true;
}

void CXYCurvesGraphics::RequestRedraw()
{
    // The base qualification is essential, as an unqualified call would recurse into this method.
    C2DGraphicsBase::RequestRedraw();
}

void CXYCurvesGraphics::NotifyExtraPixelsChanged()
{
    extraPixelsChanged.Notify();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
