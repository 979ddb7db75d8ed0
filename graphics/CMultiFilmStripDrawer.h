#pragma once

#include "graphics/C2DGraphicsBase.h"
#include "graphics/CDynamicImageCatalog.h"

namespace Orvex
{
namespace Graphics
{

// One frame of one of several film strips: a knob or a button shows the frame of its value from
// the strip of its state. Each catalog element is a strip of equally sized frames stacked from
// top to bottom (or from left to right). Owners fill the catalog directly, set the frame count
// and orientation while building, fit the size to one frame, and then change only the strip and
// the frame. Main thread.
class CMultiFilmStripDrawer : public C2DGraphicsBase
{
public:
    CMultiFilmStripDrawer();
    // Destroys the catalog.
    ~CMultiFilmStripDrawer() override;

    CDynamicImageCatalog& GetCatalog() { return catalog; }
    const CDynamicImageCatalog& GetCatalog() const { return catalog; }

    // Stores the strip; redraws only when the new strip shows another native image.
    void SetCurrentStrip(int index);
    int GetCurrentStrip() const { return currentStrip; }
    // Redraws on a change.
    void SetCurrentFrame(int frame);
    int GetCurrentFrame() const { return currentFrame; }
    // Frames per strip, at least 1; stored without a redraw.
    void SetImagesCount(int count) { imagesCount = count; }
    int GetImagesCount() const { return imagesCount; }
    // Stored without a redraw.
    void SetVerticalImageStrip(bool vertical) { verticalImageStrip = vertical; }
    bool IsVerticalImageStrip() const { return verticalImageStrip; }
    // The size of one frame of the largest strip.
    void FitSizeToImages();

    // The current frame's part under the region.
    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

private:
    // Where the current frame starts in the current strip's image.
    Core::C2DPoint GetFrameOffset() const;
    // The count to divide by; a count below 1 counts as 1.
    int GetDivisor() const;

    CDynamicImageCatalog catalog;
    int imagesCount;
    bool verticalImageStrip;
    int currentStrip;
    int currentFrame;
};

} // namespace Graphics
} // namespace Orvex
