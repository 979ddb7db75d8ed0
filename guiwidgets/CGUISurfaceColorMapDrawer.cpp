#include "guiwidgets/CGUISurfaceColorMapDrawer.h"

#include "datamodel/ClampToInt.h"
#include "datamodel/Controls/IParamViewerConfig.h"
#include "datamodel/Controls/ISurfaceViewer.h"
#include "graphics/IDrawSurface.h"
#include "gui/CPaintWatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

// Cells along an axis: its visible positions, or the pixels times the density when continuous;
// at most MaxAxisCells, so the map stays a bitmap the graphics can make.
int CellCount(const Controls::IParamViewerConfig& config, int pixels, float density)
{
    const float visible = config.GetVisiblePositionsCount();
    const int cells = visible != -1.0f ? ClampToInt(visible + 0.5f)
                                       : ClampToInt(static_cast<float>(pixels) * density);
    return std::min(cells, CGUISurfaceColorMapDrawer::MaxAxisCells);
}

} // namespace

CGUISurfaceColorMapDrawer::CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer)
    : viewer(viewer), lowColor{0, 0, 0}, highColor{255, 255, 255}, density(1.0f), antiAlias(false),
      map(Core::C2DSize(0, 0), 32),
      extraPixelsCommand(this, &CGUISurfaceColorMapDrawer::NotifyExtraPixelsChanged),
      redrawCommand(this, &CGUISurfaceColorMapDrawer::RequestRedraw)
{
    colorRange.SetHighColor(highColor);
    colorRange.SetLowColor(lowColor);
    GetSizeChangedEventProvider().AddListener(&extraPixelsCommand);
    viewer.GetZoomChangedEventProvider().AddListener(&extraPixelsCommand);
    viewer.GetSurfaceChangedEventProvider().AddListener(&redrawCommand);
}

CGUISurfaceColorMapDrawer::~CGUISurfaceColorMapDrawer()
{
    GetSizeChangedEventProvider().RemoveListener(&extraPixelsCommand);
    viewer.GetZoomChangedEventProvider().RemoveListener(&extraPixelsCommand);
    viewer.GetSurfaceChangedEventProvider().RemoveListener(&redrawCommand);
}

void CGUISurfaceColorMapDrawer::SetLowColor(const unsigned char rgb[3])
{
    if (std::memcmp(lowColor, rgb, sizeof(lowColor)) != 0)
    {
        std::memcpy(lowColor, rgb, sizeof(lowColor));
        colorRange.SetLowColor(lowColor);
        stale = true;
    }
}

void CGUISurfaceColorMapDrawer::SetHighColor(const unsigned char rgb[3])
{
    if (std::memcmp(highColor, rgb, sizeof(highColor)) != 0)
    {
        std::memcpy(highColor, rgb, sizeof(highColor));
        colorRange.SetHighColor(highColor);
        stale = true;
    }
}

void CGUISurfaceColorMapDrawer::SetAntiAlias(bool value)
{
    if (value != antiAlias)
    {
        antiAlias = value;
    }
}

void CGUISurfaceColorMapDrawer::SetDensity(float value)
{
    if (value != density)
    {
        density = value;
    }
}

float CGUISurfaceColorMapDrawer::GetXExtraPixels() const
{
    return (viewer.GetXViewerConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().x);
}

float CGUISurfaceColorMapDrawer::GetYExtraPixels() const
{
    return (viewer.GetYViewerConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().y);
}

Core::IEventProvider& CGUISurfaceColorMapDrawer::GetExtraPixelsChangedEventProvider()
{
    return extraPixelsChanged;
}

bool CGUISurfaceColorMapDrawer::FillMap(int nx, int ny)
{
    uint32_t* pixels = reinterpret_cast<uint32_t*>(map.GetData());
    if (!pixels)
    {
        return false;
    }
    const size_t rowWords = static_cast<size_t>(map.GetSize().width);
    // One cell along an axis stands at its position 0.
    const float xStep = nx > 1 ? 1.0f / static_cast<float>(nx - 1) : 0.0f;
    const float yStep = ny > 1 ? 1.0f / static_cast<float>(ny - 1) : 0.0f;
    // One draw of a heavy surface may take longer than a frame may: the frame's watch is read
    // at every column, and once it has refused the frame the map is left unfilled (filled again
    // at a draw the watch allows).
    GUI::CPaintWatch* const watch = GUI::CPaintWatch::Current();
    float x = 0.0f;
    for (int i = 0; i < nx; ++i)
    {
        if (watch != nullptr && !watch->Check())
        {
            return false;
        }
        float y = 0.0f;
        for (int j = 0; j < ny; ++j)
        {
            unsigned char rgb[3] = {0, 0, 0};
            colorRange.GetColorAt(viewer.GetZPositionAt(x, y, true), rgb);
            pixels[static_cast<size_t>(ny - 1 - j) * rowWords + static_cast<size_t>(i)] =
                0xFF000000u | (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | uint32_t(rgb[2]);
            y += yStep;
        }
        x += xStep;
    }
    return true;
}

void CGUISurfaceColorMapDrawer::Draw(Graphics::IDrawSurface& surface,
                                     const Graphics::ISimple2DRegion*)
{
    const Core::C2DPoint size = GetSize();
    int nx = CellCount(viewer.GetXViewerConfig(), size.x, density);
    int ny = CellCount(viewer.GetYViewerConfig(), size.y, density);
    if (maxCells >= 4 && nx > 0 && ny > 0 &&
        static_cast<long long>(nx) * static_cast<long long>(ny) > maxCells)
    {
        const double scale =
            std::sqrt(static_cast<double>(maxCells) / (static_cast<double>(nx) * ny));
        nx = std::max(std::min(nx, 2), static_cast<int>(nx * scale));
        ny = std::max(std::min(ny, 2), static_cast<int>(ny * scale));
        // An axis held at its least leaves the other what remains of the bound; the smaller
        // axis is at least 1 and at most half the bound, so neither becomes 0.
        if (static_cast<long long>(nx) * ny > maxCells)
        {
            if (nx <= ny)
            {
                ny = static_cast<int>(maxCells / nx);
            }
            else
            {
                nx = static_cast<int>(maxCells / ny);
            }
        }
    }
    const Core::C2DSize needed(std::max(nx, size.x), std::max(ny, size.y));
    const Core::C2DSize mapSize = map.GetSize();
    if (mapSize.width < needed.width || mapSize.height < needed.height)
    {
        map.Resize(needed);
        stale = true;
    }
    if (nx > 0 && ny > 0 && (stale || nx != filledX || ny != filledY))
    {
        if (!FillMap(nx, ny))
        {
            // Cut by the frame's watch (or no pixels): what was filled is not this map.
            filledX = 0;
            filledY = 0;
            return;
        }
        filledX = nx;
        filledY = ny;
        stale = false;
    }
    surface.DrawBitmapStretched(map, Core::C2DRectangle(0, 0, nx, ny),
                                Core::C2DRectangle(0, 0, size.x, size.y));
}

bool CGUISurfaceColorMapDrawer::HitTest(const Core::C2DPoint&) const
{
    return true;
}

bool CGUISurfaceColorMapDrawer::IsTransparent() const
{
    return false;
}

void CGUISurfaceColorMapDrawer::RequestRedraw()
{
    stale = true;
    C2DGraphicsBase::RequestRedraw();
}

void CGUISurfaceColorMapDrawer::NotifyExtraPixelsChanged()
{
    extraPixelsChanged.Notify();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
