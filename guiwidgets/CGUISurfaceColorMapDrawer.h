#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "graphics/C2DGraphicsBase.h"
#include "graphics/CDIBBitmap.h"
#include "guiwidgets/CHSVColorRange.h"

namespace Orvex::DataModel::Controls
{
class ISurfaceViewer;
} // namespace Orvex::DataModel::Controls

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// Draws a surface z = f(x, y) as a colour map: one cell per position of each axis (or per
// pixel times the density for a continuous axis), coloured by the z display position through
// the colour range, painted into a bitmap of its own and stretched over the area; y position 0
// is at the bottom. The bitmap is computed again only when the surface or its display changed
// (the viewer's surface event, a redraw this object asks for), a colour changed or the cells
// did: a window repainting the area over it, or a frame saved as a picture, copies it. The colour,
// density and anti-alias setters do not redraw: the new setting shows at the next draw. The viewer
// is borrowed and must outlive this object. Main (GUI) thread.
class CGUISurfaceColorMapDrawer : public Graphics::C2DGraphicsBase
{
public:
    // Cells along an axis at most, whatever its positions count or density asks: far more than a
    // widget has pixels, and a map bitmap side the graphics can make.
    static constexpr int MaxAxisCells = 8192;

    explicit CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer);
    // Leaves the viewer's events and its own size event.
    ~CGUISurfaceColorMapDrawer() override;

    void SetLowColor(const unsigned char rgb[3]);
    void SetHighColor(const unsigned char rgb[3]);
    // Stored only: the map does not depend on it.
    void SetAntiAlias(bool antiAlias);
    bool GetAntiAlias() const { return antiAlias; }
    // Cells per pixel of an axis without a positions count.
    void SetDensity(float density);
    float GetDensity() const { return density; }
    // The cells a frame may compute (-1 for no bound): fewer along both axes, in proportion,
    // when positions counts set later ask for more.
    void SetMaxCells(long long cells) { maxCells = cells; }
    const CHSVColorRange& GetColorRange() const { return colorRange; }

    // (zoom - 1) x width of the x axis, (zoom - 1) x height of the y axis.
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    // Notified when the zoom of an axis or the size changes.
    Core::IEventProvider& GetExtraPixelsChangedEventProvider();

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

    // Asks for a redraw that computes the map again.
    void RequestRedraw();
    void NotifyExtraPixelsChanged();

private:
    // False when the bitmap has no pixels to fill, or when the frame's paint watch refused the
    // frame before the map was filled.
    bool FillMap(int nx, int ny);

    Controls::ISurfaceViewer& viewer;
    unsigned char lowColor[3];
    unsigned char highColor[3];
    Core::CEventProvider extraPixelsChanged;
    float density;
    long long maxCells = -1;
    bool antiAlias;
    Graphics::CDIBBitmap map;
    // The cells the map holds now, valid while stale is false.
    int filledX = 0;
    int filledY = 0;
    bool stale = true;
    Core::TCommand<CGUISurfaceColorMapDrawer> extraPixelsCommand;
    Core::TCommand<CGUISurfaceColorMapDrawer> redrawCommand;
    CHSVColorRange colorRange;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
