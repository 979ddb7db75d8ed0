/*
 * Samples a curve through its viewer and draws it as a polyline or as bars from a base position.
 * Draw settles the number of samples and their pixel spacing, then hands over to DrawLineGraph or
 * DrawBarGraph, which turn pixel coordinates into positions from 0 to 1, ask PositionAt for the
 * curve and scale the answer back to pixels. HitTest repeats that mapping for a single column. Two
 * commands link the events to this object: curve changes cause a redraw, while zoom and size
 * changes are passed on to listeners of the extra pixels.
 */
#include "guiwidgets/CCurveGraphics.h"

#include "datamodel/ClampToInt.h"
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

CCurveGraphics::CCurveGraphics(Controls::ICurveViewer& viewer)
    : viewer(viewer), color{0, 0, 0}, penStyle(0), barGraph(0), clip(false), sampleRate(1.0f),
      antiAlias(false), extraPixelsCommand(this, &CCurveGraphics::NotifyExtraPixelsChanged),
      redrawCommand(this, &CCurveGraphics::RequestRedraw)
{
    viewer.GetZoomChangedEventProvider().AddListener(&extraPixelsCommand);
    GetSizeChangedEventProvider().AddListener(&extraPixelsCommand);
    viewer.GetCurveChangedEventProvider().AddListener(&redrawCommand);
}

// Undoes each registration of the constructor, since both commands point at this object and the
// viewer outlives it.
CCurveGraphics::~CCurveGraphics()
{
    viewer.GetZoomChangedEventProvider().RemoveListener(&extraPixelsCommand);
    GetSizeChangedEventProvider().RemoveListener(&extraPixelsCommand);
    viewer.GetCurveChangedEventProvider().RemoveListener(&redrawCommand);
}

void CCurveGraphics::SetColor(const unsigned char rgb[3])
{
    if (std::memcmp(color, rgb, sizeof(color)) != 0)
    {
        std::memcpy(color, rgb, sizeof(color));
        RequestRedraw();
    }
}

void CCurveGraphics::SetPenStyle(int style)
{
    if (style != penStyle)
    {
        penStyle = style;
        RequestRedraw();
    }
}

void CCurveGraphics::SetBarGraph(bool bar)
{
    const int value = bar ? 1 : 0;
    if (value != barGraph)
    {
        barGraph = value;
        RequestRedraw();
    }
}

void CCurveGraphics::SetAntiAlias(bool value)
{
    if (value != antiAlias)
    {
        antiAlias = value;
        RequestRedraw();
    }
}

bool CCurveGraphics::GetAntiAlias() const
{
    return antiAlias;
}

void CCurveGraphics::SetSampleRate(float rate)
{
    if (rate != sampleRate)
    {
        sampleRate = rate;
        RequestRedraw();
    }
}

// At zoom 1 the axis just fits and the result is 0; at zoom 3 a width of 200 gives (3 - 1) x 200 =
// 400.
float CCurveGraphics::GetXExtraPixels() const
{
    return (viewer.GetXViewerConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().x);
}

float CCurveGraphics::GetYExtraPixels() const
{
    return (viewer.GetYViewerConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().y);
}

Core::IEventProvider& CCurveGraphics::GetExtraPixelsChangedEventProvider()
{
    return extraPixelsChanged;
}

float CCurveGraphics::PositionAt(float xPosition) const
{
    return viewer.GetYPositionAt(xPosition, clip);
}

void CCurveGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const Core::C2DPoint size = GetSize();
    if (size.x < 1 || size.y < 1)
    {
        return;
    }
    float stepX = 0.0f;
    float stepY = 0.0f;
    // A rate of zero leaves both steps at 0, and the check before drawing then rejects the frame
    // instead of dividing by zero here.
    if (sampleRate != 0.0f)
    {
        stepX = stepY = 1.0f / sampleRate;
    }
    int n = ClampToInt(viewer.GetXViewerConfig().GetVisiblePositionsCount());
    // A count of -1 marks a continuous axis, sampled by length along the x axis of the curve,
    // which runs down the area when the viewer is vertical. A length of 100 at rate 2 gives 200
    // samples, 0.5 pixels apart.
    if (n == -1)
    {
        const int length = viewer.IsVertical() ? size.y : size.x;
        n = ClampToInt(static_cast<float>(length) * sampleRate + 0.5f);
        // Coarser steps over the same length where more samples than charged would be drawn.
        if (maxPoints >= 2 && n > maxPoints)
        {
            // Keeps n x step equal to the length. With 200 samples at rate 2 and a bound of 50,
            // the step becomes 200 / (2 x 50) = 2, and 50 samples still span 100 pixels.
            stepX = stepY = static_cast<float>(n) / (sampleRate * static_cast<float>(maxPoints));
            n = static_cast<int>(maxPoints);
        }
    }
    else
    {
        // A single position has no spacing: n - 1 below would be zero.
        if (n < 2)
        {
            return;
        }
        if (maxPoints >= 2 && n > maxPoints)
        {
            n = static_cast<int>(maxPoints);
        }
        // Puts the first sample on the first pixel and the last on the last one. A width of 101
        // with 5 positions gives 100 / 4 = 25, so columns 0, 25, 50, 75 and 100. A bound of 3
        // widens the step to 50.
        stepX = static_cast<float>(size.x - 1) / static_cast<float>(n - 1);
        stepY = static_cast<float>(size.y - 1) / static_cast<float>(n - 1);
    }
    // The negated comparisons also reject a step that is not a number. A stepped axis on an area
    // one pixel wide or high ends here too, because one of its steps is 0.
    if (!(stepX > 0.0f) || n < 2 || !(stepY > 0.0f))
    {
        return;
    }
    surface.SetTransparentBackground(true);
    surface.SetPenColor(Graphics::CColor(color));
    surface.SetPenStyle(penStyle);
    if (barGraph)
    {
        DrawBarGraph(surface, stepX, stepY);
    }
    else
    {
        DrawLineGraph(surface, n, stepX, stepY);
    }
}

// Takes n samples from coordinate 0 and joins them, then adds a segment to the far edge if the
// last sample falls short of it. Needs n of at least 2, as Draw ensures. The two branches do the
// same work, one in fractional coordinates and one in whole pixels.
void CCurveGraphics::DrawLineGraph(Graphics::IDrawSurface& surface, int n, float stepX, float stepY)
{
    const Core::C2DPoint size = GetSize();
    const float w = static_cast<float>(size.x - 1);
    const float h = static_cast<float>(size.y - 1);
    const int iw = size.x - 1;
    const int ih = size.y - 1;
    const bool vertical = viewer.IsVertical();
    float coordinate = 0.0f;
    float last = 0.0f;
    // Each point evaluates the curve, which may be heavy: the frame's watch is read every batch
    // of points, and a frame it refuses draws nothing of the graph.
    GUI::CPaintWatch::CBatch batch;
    if (antiAlias)
    {
        std::vector<Graphics::C2DFloatPoint> points(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            if (!batch.Next())
            {
                return;
            }
            // Remembers where this sample lies, because coordinate has already moved one step past
            // it when the loop ends.
            last = coordinate;
            if (vertical)
            {
                // In a vertical graph the x axis of the curve runs down the rows from the top and
                // the curve's value goes across the columns.
                points[i] = Graphics::C2DFloatPoint(PositionAt(coordinate / h) * w, coordinate);
                coordinate += stepY;
            }
            else
            {
                // Rows count downwards, so the value is flipped. With a height of 101 and position
                // 0.25, the row is 101 - 25 - 1 = 75.
                points[i] = Graphics::C2DFloatPoint(
                    coordinate,
                    (static_cast<float>(size.y) - PositionAt(coordinate / w) * h) - 1.0f);
                coordinate += stepX;
            }
        }
        surface.DrawPolyline(points.data(), n);
        // Closes the gap that a wide step leaves. For a width of 100, 50 samples at step 2 end at
        // column 98, so one more line goes to column 99, where the curve is taken at position 1.
        if (vertical && last < h)
        {
            surface.DrawLine(points[n - 1], Graphics::C2DFloatPoint(PositionAt(1.0f) * w, h));
        }
        else if (!vertical && last < w)
        {
            surface.DrawLine(points[n - 1], Graphics::C2DFloatPoint(w, h - PositionAt(1.0f) * h));
        }
        return;
    }
    std::vector<Core::C2DPoint> points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        if (!batch.Next())
        {
            return;
        }
        if (vertical)
        {
            points[i] = Core::C2DPoint(RoundToPixel(PositionAt(coordinate / h) * w),
                                       RoundToPixel(coordinate));
            coordinate += stepY;
        }
        else
        {
            points[i] = Core::C2DPoint(RoundToPixel(coordinate),
                                       ih - RoundToPixel(PositionAt(coordinate / w) * h));
            coordinate += stepX;
        }
    }
    // Drawn only after the loop has finished, so a refused batch leaves no partial line behind.
    surface.DrawPolyline(points.data(), n);
    const Core::C2DPoint& lastPoint = points[n - 1];
    if (vertical && lastPoint.y < ih)
    {
        surface.DrawLine(lastPoint, Core::C2DPoint(RoundToPixel(PositionAt(1.0f) * w), ih));
    }
    else if (!vertical && lastPoint.x < iw)
    {
        surface.DrawLine(lastPoint, Core::C2DPoint(iw, ih - RoundToPixel(PositionAt(1.0f) * h)));
    }
}

// Draws one bar per step, from the base to the curve. The number of bars follows from length and
// step alone, so a limit on points takes effect through the wider step that Draw computed.
void CCurveGraphics::DrawBarGraph(Graphics::IDrawSurface& surface, float stepX, float stepY)
{
    const Core::C2DPoint size = GetSize();
    const float w = static_cast<float>(size.x - 1);
    const float h = static_cast<float>(size.y - 1);
    const int ih = size.y - 1;
    // Bars start at the default position of the y axis, so they can extend to either side of it.
    const float base = viewer.GetYViewerConfig().GetDefaultPosition(false);
    const bool vertical = viewer.IsVertical();
    const float length = static_cast<float>(vertical ? size.y : size.x);
    const float step = vertical ? stepY : stepX;
    // A step too small to move the coordinate any further ends the bars instead of looping; so
    // does a frame the watch refuses, read every batch of bars.
    GUI::CPaintWatch::CBatch batch;
    for (float c = 0.0f; c < length && batch.Next(); c = c + step)
    {
        if (antiAlias)
        {
            if (vertical)
            {
                const float baseColumn = base * w;
                const float column = PositionAt(c / h) * w;
                // A bar without length becomes a single point, so that a curve lying on the base
                // still leaves a mark.
                if (column == baseColumn)
                {
                    surface.DrawPoint(Graphics::C2DFloatPoint(column, c));
                }
                else
                {
                    surface.DrawLine(Graphics::C2DFloatPoint(baseColumn, c),
                                     Graphics::C2DFloatPoint(column, c));
                }
            }
            else
            {
                const float baseRow = (static_cast<float>(size.y) - base * h) - 1.0f;
                const float row = (static_cast<float>(size.y) - PositionAt(c / w) * h) - 1.0f;
                if (row == baseRow)
                {
                    surface.DrawPoint(Graphics::C2DFloatPoint(c, row));
                }
                else
                {
                    surface.DrawLine(Graphics::C2DFloatPoint(c, baseRow),
                                     Graphics::C2DFloatPoint(c, row));
                }
            }
        }
        else
        {
            const int ic = RoundToPixel(c);
            if (vertical)
            {
                const int baseColumn = RoundToPixel(base * w);
                // Samples at the rounded pixel rather than at c, so the bar shows the curve's
                // value for the row it is drawn on.
                const int column = RoundToPixel(PositionAt(static_cast<float>(ic) / h) * w);
                if (column == baseColumn)
                {
                    surface.DrawPoint(Core::C2DPoint(column, ic));
                }
                else
                {
                    surface.DrawLine(Core::C2DPoint(baseColumn, ic), Core::C2DPoint(column, ic));
                }
            }
            else
            {
                const int baseRow = ih - RoundToPixel(base * h);
                const int row = ih - RoundToPixel(PositionAt(static_cast<float>(ic) / w) * h);
                if (row == baseRow)
                {
                    surface.DrawPoint(Core::C2DPoint(ic, row));
                }
                else
                {
                    surface.DrawLine(Core::C2DPoint(ic, baseRow), Core::C2DPoint(ic, row));
                }
            }
        }
        // Float spacing grows with the value: 16777216 + 0.5 is still 16777216, and the loop
        // condition alone would stay true there.
        if (c + step == c)
        {
            break;
        }
    }
}

// Works out the row of the curve in the point's column, with row 0 at the top. At a height of 101
// and position 0.5, e is 50, and a line graph is hit on rows 48 to 51.
bool CCurveGraphics::HitTest(const Core::C2DPoint& point) const
{
    const Core::C2DPoint size = GetSize();
    const float h = static_cast<float>(size.y - 1);
    const float position = PositionAt(static_cast<float>(point.x) / static_cast<float>(size.x - 1));
    const int e = RoundToPixel((1.0f - position) * h);
    if (!barGraph)
    {
        return e - 2 <= point.y && point.y <= e + 1;
    }
    const float base = viewer.GetYViewerConfig().GetDefaultPosition(false);
    const int b = RoundToPixel((1.0f - base) * h);
    // Above the base, the bar covers the rows from the curve down. With b = 100 and e = 50, row 70
    // is a hit and row 40 is not. From the base downwards it covers the rows up to e: with b = 50
    // and e = 75, rows 50 to 75.
    if (point.y < b)
    {
        return point.y >= e;
    }
    return point.y <= e;
}

bool CCurveGraphics::IsTransparent() const
{
    return true;
}

void CCurveGraphics::RequestRedraw()
{
    C2DGraphicsBase::RequestRedraw();
}

void CCurveGraphics::NotifyExtraPixelsChanged()
{
    extraPixelsChanged.Notify();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
