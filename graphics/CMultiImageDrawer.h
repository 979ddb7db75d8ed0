#pragma once

#include "graphics/C2DGraphicsBase.h"
#include "graphics/CDynamicImageCatalog.h"

namespace Orvex
{
namespace Graphics
{

// One of several images, the current one at the drawer's top-left: a button's state pictures
// or a slider's thumbs. Owners fill the catalog directly. Main thread.
class CMultiImageDrawer : public C2DGraphicsBase
{
public:
    CMultiImageDrawer();
    // Destroys the catalog.
    ~CMultiImageDrawer() override;

    CDynamicImageCatalog& GetCatalog() { return catalog; }
    const CDynamicImageCatalog& GetCatalog() const { return catalog; }

    // Redraws on a change.
    void SetCurrentImage(int index);
    int GetCurrentImage() const { return currentImage; }
    // The largest width and the largest height over the elements, each taken separately (empty
    // elements count as 0 x 0).
    Core::C2DSize GetMaxImageSize() const;
    void FitSizeToImages();

    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

private:
    CDynamicImageCatalog catalog;
    int currentImage;
};

} // namespace Graphics
} // namespace Orvex
