/*
 * Draws grid lines for two axis mappings by stepping outwards from each axis's default position
 * and filling the gaps between main lines with subdivisions. Draw reads the visible position
 * counts, caps them by the size in pixels and runs the vertical pass, the horizontal pass and last
 * the vertical origin line. Both passes work in fractions of the side and turn them into pixels
 * only to draw. Listener commands tie the grid to its configurations: a config change requests a
 * redraw, while a zoom or size change is passed on as an extra pixels notification.
 */
#include "guiwidgets/CGridGraphics.h"

#include <algorithm>

#include "datamodel/Controls/IParamViewerConfig.h"
#include "graphics/IDrawSurface.h"
#include "guiwidgets/RoundToPixel.h"

#include <cstring>

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

// Whether a loop over the lines goes on: a step too small to move the position any further, or
// an axis one pixel long (every line on the same pixel), would never reach the edge.
bool Advances(float before, float after, float length)
{
    return after != before && length != 0.0f;
}

} // namespace

CGridGraphics::CGridGraphics(Controls::IParamViewerConfig& xConfig,
                             Controls::IParamViewerConfig& yConfig)
    : xConfig(xConfig), yConfig(yConfig), xGridEnabled(true),
      yGridEnabled(true), mainColor{0, 0, 0}, mainPenStyle(0), originColor{0, 0, 0},
      originPenStyle(0), subdivColor{0, 0, 0}, subdivPenStyle(0), xSubdivCount(0), ySubdivCount(0),
      extraPixelsCommand(this, &CGridGraphics::NotifyExtraPixelsChanged),
      redrawCommand(this, &CGridGraphics::RequestRedraw)
{
    // One command serves both axes, so a change in either mapping redraws the whole grid.
    xConfig.GetConfigChangedEventProvider().AddListener(&redrawCommand);
    yConfig.GetConfigChangedEventProvider().AddListener(&redrawCommand);
    // Extra pixels are (zoom - 1) times the side, so they change with the grid's own size as well
    // as with either zoom.
    GetSizeChangedEventProvider().AddListener(&extraPixelsCommand);
    xConfig.GetZoomChangedEventProvider().AddListener(&extraPixelsCommand);
    yConfig.GetZoomChangedEventProvider().AddListener(&extraPixelsCommand);
}

CGridGraphics::~CGridGraphics()
{
    // The configurations outlive the grid, so a command left registered could be called after its
    // owner is gone.
    xConfig.GetConfigChangedEventProvider().RemoveListener(&redrawCommand);
    yConfig.GetConfigChangedEventProvider().RemoveListener(&redrawCommand);
    GetSizeChangedEventProvider().RemoveListener(&extraPixelsCommand);
    xConfig.GetZoomChangedEventProvider().RemoveListener(&extraPixelsCommand);
    yConfig.GetZoomChangedEventProvider().RemoveListener(&extraPixelsCommand);
}

template <typename T> void CGridGraphics::Store(T& stored, T value)
{
    if (value != stored)
    {
        stored = value;
        RequestRedraw();
    }
}

void CGridGraphics::Store(unsigned char (&stored)[3], const unsigned char rgb[3])
{
    if (std::memcmp(stored, rgb, 3) != 0)
    {
        std::memcpy(stored, rgb, 3);
        RequestRedraw();
    }
}

void CGridGraphics::SetXGridEnabled(bool enabled)
{
    Store(xGridEnabled, enabled);
}

void CGridGraphics::SetYGridEnabled(bool enabled)
{
    Store(yGridEnabled, enabled);
}

void CGridGraphics::SetColor(const unsigned char rgb[3])
{
    Store(mainColor, rgb);
}

void CGridGraphics::SetPenStyle(int style)
{
    Store(mainPenStyle, style);
}

void CGridGraphics::SetOriginColor(const unsigned char rgb[3])
{
    Store(originColor, rgb);
}

void CGridGraphics::SetOriginPenStyle(int style)
{
    Store(originPenStyle, style);
}

void CGridGraphics::SetSubdivColor(const unsigned char rgb[3])
{
    Store(subdivColor, rgb);
}

void CGridGraphics::SetSubdivPenStyle(int style)
{
    Store(subdivPenStyle, style);
}

void CGridGraphics::SetXSubdivCount(int count)
{
    // Clamping comes before the comparison: with 1024 stored, a request for 5000 becomes 1024 and
    // causes no redraw.
    Store(xSubdivCount, std::clamp(count, 0, MaxSubdivCount));
}

void CGridGraphics::SetYSubdivCount(int count)
{
    Store(ySubdivCount, std::clamp(count, 0, MaxSubdivCount));
}

float CGridGraphics::GetXExtraPixels() const
{
    // A zoom of 2.5 over 200 pixels gives 300 extra pixels; a zoom of 1 gives none, and one below
    // 1 a negative number.
    return (xConfig.GetZoom() - 1.0f) * static_cast<float>(GetSize().x);
}

float CGridGraphics::GetYExtraPixels() const
{
    return (yConfig.GetZoom() - 1.0f) * static_cast<float>(GetSize().y);
}

Core::IEventProvider& CGridGraphics::GetExtraPixelsChangedEventProvider()
{
    return extraPixelsChanged;
}

void CGridGraphics::SelectPen(Graphics::IDrawSurface& surface, EPen pen) const
{
    switch (pen)
    {
    case MainPen:
        surface.SetPenColor(Graphics::CColor(mainColor));
        surface.SetPenStyle(mainPenStyle);
        break;
    case OriginPen:
        surface.SetPenColor(Graphics::CColor(originColor));
        surface.SetPenStyle(originPenStyle);
        break;
    case SubdivPen:
        surface.SetPenColor(Graphics::CColor(subdivColor));
        surface.SetPenStyle(subdivPenStyle);
        break;
    }
}

template <class Sub, class Line, class Keep>
void CGridGraphics::DrawSubdivisions(Graphics::IDrawSurface& surface, int count, int main,
                                     int direction, const Sub& sub, const Line& line,
                                     const Keep& keep) const
{
    // The subdivision pen stays selected on return, so callers must select the main pen again
    // before their next main line.
    SelectPen(surface, SubdivPen);
    // Subdivisions closer than a pixel pile up on one line: each is drawn once.
    bool drawn = false;
    int last = 0;
    for (int i = 1; i <= count; ++i)
    {
        const int at = main + direction * sub(i);
        // Offsets grow with i, so equal positions come one after another and comparing with the
        // last one is enough.
        if (drawn && at == last)
            continue;
        drawn = true;
        last = at;
        if (keep(at))
            line(at);
    }
}

void CGridGraphics::DrawVerticalLines(Graphics::IDrawSurface& surface, int width, int height,
                                      float count)
{
    // Main lines lie t apart as a fraction of the side: 11 positions over 101 pixels give t = 0.1
    // and u = 100, a line about every 10 pixels. The count must be above 1, which Draw checks.
    const float t = 1.0f / (count - 1.0f);
    const float u = static_cast<float>(width - 1);
    const float origin = xConfig.GetDefaultPosition(false);
    // More subdivisions than pixels draw nothing more.
    const int d = std::min(xSubdivCount, std::max(width, 0));
    const auto column = [u](float p) { return RoundToPixel(p * u); };
    // Splits a step into d + 1 parts: with a 10 pixel step and d = 4 the offsets are 2, 4, 6 and
    // 8.
    const auto sub = [t, d, u](int i)
    { return RoundToPixel(static_cast<float>(i) * t / static_cast<float>(d + 1) * u); };
    const auto line = [&surface, height](int c)
    { surface.DrawLine(Core::C2DPoint(c, 0), Core::C2DPoint(c, height)); };
    const auto subdivisions = [this, &surface, d, &sub, &line](int c, int direction, auto keep)
    { DrawSubdivisions(surface, d, c, direction, sub, line, keep); };
    const auto all = [](int) { return true; };

    // Starts one step beyond the origin, because Draw paints the origin column itself after
    // everything else.
    float p = origin + t;
    int c = column(p);
    while (c < width)
    {
        subdivisions(c, -1, all);
        SelectPen(surface, MainPen);
        line(c);
        const float next = p + t;
        if (!Advances(p, next, u))
        {
            break;
        }
        p = next;
        c = column(p);
    }
    // The first line beyond the right edge is not drawn, but its gap may reach into view. With a
    // width of 101, a 10 pixel step and the last line at 95, c is 105 here; of the subdivisions at
    // 103, 101, 99 and 97 only the last two pass.
    subdivisions(c, -1, [width](int at) { return at < width; });

    p = origin - t;
    c = column(p);
    while (c >= 0)
    {
        subdivisions(c, 1, all);
        SelectPen(surface, MainPen);
        line(c);
        const float next = p - t;
        if (!Advances(p, next, u))
        {
            break;
        }
        p = next;
        c = column(p);
    }
    subdivisions(c, 1, [](int at) { return at >= 0; });
}

void CGridGraphics::DrawHorizontalLines(Graphics::IDrawSurface& surface, int width, int height,
                                        float count)
{
    const float t = 1.0f / (count - 1.0f);
    const float v = static_cast<float>(height - 1);
    const float origin = yConfig.GetDefaultPosition(false);
    const int d = std::min(ySubdivCount, std::max(height, 0));
    // Rows count downwards while positions grow upwards: at a height of 101, position 0 is row
    // 100, 0.25 is row 75 and 1 is row 0.
    const auto row = [v, height](float p) { return height - RoundToPixel(p * v) - 1; };
    const auto sub = [t, d, v](int i)
    { return RoundToPixel(static_cast<float>(i) * t / static_cast<float>(d + 1) * v); };
    const auto line = [&surface, width](int r)
    { surface.DrawLine(Core::C2DPoint(0, r), Core::C2DPoint(width, r)); };
    const auto subdivisions = [this, &surface, d, &sub, &line](int r, int direction, auto keep)
    { DrawSubdivisions(surface, d, r, direction, sub, line, keep); };
    const auto all = [](int) { return true; };

    // Drawn before the other lines, so those that cross it or share its row paint over it.
    SelectPen(surface, OriginPen);
    line(row(origin));

    float p = origin + t;
    int r = row(p);
    while (r >= 0)
    {
        subdivisions(r, 1, all);
        SelectPen(surface, MainPen);
        line(r);
        const float next = p + t;
        if (!Advances(p, next, v))
        {
            break;
        }
        p = next;
        r = row(p);
    }
    // Upwards means smaller rows, so the gap below the first line above the top is filled with
    // direction 1, and rows under 0 are dropped.
    subdivisions(r, 1, [](int at) { return at >= 0; });

    p = origin - t;
    r = row(p);
    while (r < height)
    {
        subdivisions(r, -1, all);
        SelectPen(surface, MainPen);
        line(r);
        const float next = p - t;
        if (!Advances(p, next, v))
        {
            break;
        }
        p = next;
        r = row(p);
    }
    subdivisions(r, -1, all);
}

void CGridGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const Core::C2DPoint size = GetSize();
    // Returns before SaveState, so the save and restore stay paired, and the passes below can
    // count on at least one pixel per side.
    if (size.x < 1 || size.y < 1)
    {
        return;
    }
    surface.SaveState();
    surface.SetTransparentBackground(true);
    // More positions than pixels pile their lines up, a line on every pixel as for a
    // continuous scale, however many they are: drawn as that, a count a model sets cannot make
    // a frame draw more lines than the grid has pixels.
    const auto piled = [](float count, int side)
    { return std::max(static_cast<float>(side), 2.0f) < count; };
    float cx = xConfig.GetVisiblePositionsCount();
    // A count of -1 is taken as one position per pixel: with 200 pixels, t = 1/199 and u = 199 put
    // the lines one pixel apart.
    if (cx == -1.0f)
    {
        cx = static_cast<float>(size.x);
    }
    else if (piled(cx, size.x))
    {
        cx = std::max(static_cast<float>(size.x), 2.0f);
    }
    if (cx > 1.0f && xGridEnabled)
    {
        DrawVerticalLines(surface, size.x, size.y, cx);
    }
    float cy = yConfig.GetVisiblePositionsCount();
    if (cy == -1.0f)
    {
        cy = static_cast<float>(size.y);
    }
    else if (piled(cy, size.y))
    {
        cy = std::max(static_cast<float>(size.y), 2.0f);
    }
    if (cy > 1.0f && yGridEnabled)
    {
        DrawHorizontalLines(surface, size.x, size.y, cy);
    }
    // A count of exactly 1 has no step and so no main lines, but its origin column is still drawn.
    if (cx > 0.0f && xGridEnabled)
    {
        SelectPen(surface, OriginPen);
        const int c =
            RoundToPixel(static_cast<float>(size.x - 1) * xConfig.GetDefaultPosition(false));
        surface.DrawLine(Core::C2DPoint(c, 0), Core::C2DPoint(c, size.y));
    }
    surface.RestoreState();
}

bool CGridGraphics::HitTest(const Core::C2DPoint&) const
{
    return true;
}

// The lines leave gaps between them, so whatever lies behind the grid has to be painted too.
bool CGridGraphics::IsTransparent() const
{
    return true;
}

void CGridGraphics::RequestRedraw()
{
    C2DGraphicsBase::RequestRedraw();
}

void CGridGraphics::NotifyExtraPixelsChanged()
{
    extraPixelsChanged.Notify();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
