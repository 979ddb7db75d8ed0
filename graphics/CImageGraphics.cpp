/*
 * Draws the single image in element 0 of a catalog in one of three ways, chosen by the draw mode.
 * Normal and repeat go straight to the catalog, while stretch goes through a bitmap that holds the
 * image already scaled to the graphics' size. Setting an image only marks that bitmap stale; the
 * next stretched draw or hit test compares sizes and renders it again if needed. Sizes and
 * transparency are asked of the catalog each time, so they follow the element's present content.
 */
#include "graphics/CImageGraphics.h"

#include <algorithm>

#include "graphics/IDrawSurface.h"
#include "graphics/ISharedImage.h"
#include "graphics/ISimple2DRegion.h"

namespace Orvex
{
namespace Graphics
{

namespace
{

const float kHitThreshold = 0.2f;

} // namespace

CImageGraphics::CImageGraphics()
    : catalog(1), drawMode(Normal), stretchedCache(Core::C2DSize(0, 0), 32), cacheStale(false)
{
}

CImageGraphics::~CImageGraphics() {}

void CImageGraphics::SetImage(ISharedImage* image, ISharedBitmap* mask)
{
    catalog.SetImage(0, image, mask);
    // The size comparison in UpdateStretchedCache can't notice a new picture at an unchanged size,
    // so the flag has to carry that news.
    cacheStale = true;
}

void CImageGraphics::SetAlphaImage(ISharedImage* image, ISharedBitmap* mask, unsigned char alpha)
{
    catalog.SetAlphaImage(0, image, mask, alpha);
    cacheStale = true;
}

void CImageGraphics::SetDrawMode(int mode)
{
    if (mode == drawMode)
    {
        return;
    }
    // The cache needs no marking here. Image and size changes made in another mode are still found
    // on the next stretched use, because only a completed rendering clears the flag.
    drawMode = mode;
    RequestRedraw();
}

Core::C2DSize CImageGraphics::GetImageSize() const
{
    return catalog.GetImageSize(0);
}

void CImageGraphics::FitSizeToImage()
{
    const Core::C2DSize size = GetImageSize();
    SetSize(Core::C2DPoint(size.width, size.height));
}

void CImageGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion* region)
{
    // Without a region the whole area is drawn; with one, only its bounding box, even if the
    // region is not a rectangle.
    const Core::C2DRectangle area = region != nullptr ? region->GetBounds() : GetArea();
    switch (drawMode)
    {
    case Repeat:
        DrawRepeated(surface, area);
        break;
    case Stretch:
        DrawStretched(surface, area);
        break;
    default:
        DrawNormal(surface, area);
        break;
    }
}

void CImageGraphics::DrawNormal(IDrawSurface& surface, const Core::C2DRectangle& area)
{
    // The area is also the source part, since an unscaled image at the top-left has the same
    // coordinates as the graphics.
    catalog.DrawPart(0, surface, area, Core::C2DPoint(area.x, area.y));
}

void CImageGraphics::DrawRepeated(IDrawSurface& surface, const Core::C2DRectangle& area)
{
    // One pattern fill on a surface that has one: a small picture tiled over a large area is
    // millions of tiles otherwise.
    catalog.DrawTiled(0, surface, area);
}

void CImageGraphics::DrawStretched(IDrawSurface& surface, const Core::C2DRectangle& area)
{
    UpdateStretchedCache();
    // Nothing to show without an image, or without a cache when a side is 0.
    if (catalog.GetImage(0) == nullptr || cacheStale || stretchedCache.GetSystemHandle() == nullptr)
    {
        return;
    }
    // The cache has the graphics' own size, so one origin serves as both source and target
    // position and nothing is scaled at this point.
    const Core::C2DPoint origin(area.x, area.y);
    const Core::C2DSize size(area.width, area.height);
    if (IsTransparent())
    {
        surface.DrawBitmapWithAlpha(stretchedCache, origin, origin, size, 255);
    }
    else
    {
        surface.DrawBitmap(stretchedCache, origin, origin, size);
    }
}

// Leaves the flag set on each early exit after the stale check, so a missing image or draw surface
// is tried again at the next call, and DrawStretched can tell from the flag that the content is
// not usable.
void CImageGraphics::UpdateStretchedCache() const
{
    const Core::C2DPoint size = GetSize();
    const Core::C2DSize cacheSize = stretchedCache.GetSize();
    if (cacheSize.width != size.x || cacheSize.height != size.y)
    {
        stretchedCache.Resize(Core::C2DSize(size.x, size.y));
        // Resizing leaves no valid picture, even if the image is the same.
        cacheStale = true;
    }
    if (!cacheStale)
    {
        return;
    }
    ISharedImage* image = catalog.GetImage(0);
    if (image == nullptr)
    {
        return;
    }
    IDrawSurface* cacheSurface = stretchedCache.CreateDrawSurface();
    if (cacheSurface == nullptr)
    {
        return;
    }
    // A new image with transparent parts must not show the previous one through them.
    stretchedCache.Clear();
    const Core::C2DSize imageSize = image->GetSize();
    const Core::C2DSize target = stretchedCache.GetSize();
    cacheSurface->DrawImageStretched(*image,
                                     Core::C2DRectangle(0, 0, imageSize.width, imageSize.height),
                                     Core::C2DRectangle(0, 0, target.width, target.height));
    // The surface belongs to this method and is needed only for the one rendering.
    delete cacheSurface;
    cacheStale = false;
}

bool CImageGraphics::HitTest(const Core::C2DPoint& point) const
{
    switch (drawMode)
    {
    case Repeat:
    {
        // Tiles repeat from the top-left, so a point is folded back into the first tile: with a 16
        // x 16 image, (35, 20) tests pixel (3, 4). The zero check below also prevents a division
        // by zero.
        const Core::C2DSize image = GetImageSize();
        if (image.width == 0 || image.height == 0)
        {
            return false;
        }
        // The truncating remainder keeps a negative coordinate negative, so it misses.
        return catalog.HitTest(0, Core::C2DPoint(point.x % image.width, point.y % image.height),
                               kHitThreshold, Core::C2DPoint(0, 0));
    }
    case Stretch:
        UpdateStretchedCache();
        // The whole graphics counts as hit in this mode, whatever the pixels or the point.
        return true;
    default:
        return catalog.HitTest(0, point, kHitThreshold, Core::C2DPoint(0, 0));
    }
}

bool CImageGraphics::IsTransparent() const
{
    return catalog.IsTransparent(0);
}

} // namespace Graphics
} // namespace Orvex
