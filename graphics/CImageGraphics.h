#pragma once

#include "graphics/C2DGraphicsBase.h"
#include "graphics/CDIBBitmap.h"
#include "graphics/CDynamicImageCatalog.h"

namespace Orvex
{
namespace Graphics
{

// Shows one image normally (its top-left at the graphics' top-left, unscaled), tiled over the
// area, or stretched to the graphics' size: the skin's background image and image boxes. The
// owner sets the image and the size and requests the redraw after changing the image. Main
// thread.
class CImageGraphics : public C2DGraphicsBase
{
public:
    enum EDrawMode
    {
        Normal = 0,
        Repeat = 1,
        Stretch = 2
    };

    CImageGraphics();
    // Destroys the cache, then the catalog.
    ~CImageGraphics() override;

    // Puts the image (and the mouse mask, when given) into the one element; the caller keeps its
    // own image and mask. Requests no redraw.
    void SetImage(ISharedImage* image, ISharedBitmap* mask);
    // The same, drawn with a constant opacity.
    void SetAlphaImage(ISharedImage* image, ISharedBitmap* mask, unsigned char alpha);
    // 0 normal, 1 repeat, 2 stretch; other values draw and hit-test as 0. Redraws on a change.
    void SetDrawMode(int mode);
    int GetDrawMode() const { return drawMode; }
    // 0 x 0 without an image.
    Core::C2DSize GetImageSize() const;
    // Sizes the graphics to the image.
    void FitSizeToImage();

    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    // Transparent for an alpha image or no image, in every mode.
    bool IsTransparent() const override;

private:
    void DrawNormal(IDrawSurface& surface, const Core::C2DRectangle& area);
    void DrawRepeated(IDrawSurface& surface, const Core::C2DRectangle& area);
    void DrawStretched(IDrawSurface& surface, const Core::C2DRectangle& area);
    // Renders the image scaled to the graphics' size into the cache when the cache is stale or
    // not of that size.
    void UpdateStretchedCache() const;

    CDynamicImageCatalog catalog;
    int drawMode;
    // Hit testing in stretch mode brings the cache up to date as drawing does.
    mutable CDIBBitmap stretchedCache;
    mutable bool cacheStale;
};

} // namespace Graphics
} // namespace Orvex
