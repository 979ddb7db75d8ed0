/*
 * Paints a colour legend by computing one 32-bit pixel per scale position into a strip bitmap and
 * letting the surface stretch that strip over the whole area. Draw picks the number of positions
 * and grows the strip if needed, then FillStrip recomputes the colours on each draw, so no colour
 * is cached between frames. Changes of the configuration, colours or orientation therefore only
 * need to ask for a redraw.
 */
#include "guiwidgets/CColorScaleGraphics.h"

#include "datamodel/ClampToInt.h"
#include "datamodel/Controls/IParamViewerConfig.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "graphics/IDrawSurface.h"
#include "math/FunctionsLibrary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CColorScaleGraphics::CColorScaleGraphics(Controls::IParamViewerConfig& config)
    : redrawCommand(this, &CColorScaleGraphics::RequestRedraw), vertical(0), config(config),
      strip(Core::C2DSize(0, 0), 32)
{
    config.GetConfigChangedEventProvider().AddListener(&redrawCommand);
}

CColorScaleGraphics::~CColorScaleGraphics()
{
    // The command points at this object, so it must leave the event before the object is gone.
    config.GetConfigChangedEventProvider().RemoveListener(&redrawCommand);
}

void CColorScaleGraphics::SetLowColor(const unsigned char rgb[3])
{
    colorRange.SetLowColor(rgb);
    RequestRedraw();
}

void CColorScaleGraphics::SetHighColor(const unsigned char rgb[3])
{
    colorRange.SetHighColor(rgb);
    RequestRedraw();
}

void CColorScaleGraphics::SetVertical(bool value)
{
    const int flag = value ? 1 : 0;
    if (flag != vertical)
    {
        vertical = flag;
        RequestRedraw();
    }
}

// Needs n of at least 2, since the step divides by n - 1, and a strip already long enough for n
// pixels.
void CColorScaleGraphics::FillStrip(int n)
{
    const Objects::IConstParamInfo& info = config.GetParamInfo();
    const float min = info.GetMin();
    const float max = info.GetMax();
    const Core::C2DSize stripSize = strip.GetSize();
    uint32_t* pixels = reinterpret_cast<uint32_t*>(strip.GetData());
    if (!pixels)
    {
        return;
    }
    // With n = 5 the step is 0.25: a vertical strip runs 1, 0.75, 0.5, 0.25, 0 from row 0 down, a
    // horizontal one the reverse from column 0.
    const float step = 1.0f / static_cast<float>(n - 1);
    float position = vertical ? 1.0f : 0.0f;
    for (int i = 0; i < n; ++i)
    {
        unsigned char rgb[3] = {0, 0, 0};
        const float value = config.PositionToValue(position);
        colorRange.GetColorAt(Math::FunctionsLibrary::Normalize(value, min, max), rgb);
        // Packs the colour as opaque alpha, red, green and blue, from the highest byte to the
        // lowest.
        const uint32_t word =
            0xFF000000u | (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | uint32_t(rgb[2]);
        // One column of rows when vertical, one row of columns otherwise.
        pixels[vertical ? static_cast<size_t>(i) * static_cast<size_t>(stripSize.width) : i] = word;
        position = vertical ? position - step : position + step;
    }
}

void CColorScaleGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    const Core::C2DPoint size = GetSize();
    surface.ClipToRect(Core::C2DRectangle(0, 0, size.x, size.y));
    int n = vertical ? size.y : size.x;
    const float visible = config.GetVisiblePositionsCount();
    // A count of -1 marks a continuous scale, which keeps one colour per pixel; other counts are
    // rounded to the nearest integer.
    if (visible != -1.0f)
    {
        n = ClampToInt(visible + 0.5f);
    }
    if (n >= 2)
    {
        const Core::C2DSize stripSize = strip.GetSize();
        if (vertical)
        {
            // The strip only grows along its length. As needed is at least 2, a strip left one
            // pixel high by the horizontal layout is always reshaped here, and likewise the other
            // way round.
            const int needed = std::max(n, size.y);
            if (stripSize.height < needed)
            {
                strip.Resize(Core::C2DSize(1, needed));
            }
        }
        else
        {
            const int needed = std::max(n, size.x);
            if (stripSize.width < needed)
            {
                strip.Resize(Core::C2DSize(needed, 1));
            }
        }
        FillStrip(n);
    }
    // Takes only the n pixels just written, as the strip may be longer. Five positions over 100
    // pixels give bands of about 20 pixels.
    const Core::C2DRectangle source =
        vertical ? Core::C2DRectangle(0, 0, 1, n) : Core::C2DRectangle(0, 0, n, 1);
    surface.DrawBitmapStretched(strip, source, Core::C2DRectangle(0, 0, size.x, size.y));
}

bool CColorScaleGraphics::HitTest(const Core::C2DPoint&) const
{
    return true;
}

bool CColorScaleGraphics::IsTransparent() const
{
    return false;
}

void CColorScaleGraphics::RequestRedraw()
{
    C2DGraphicsBase::RequestRedraw();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
