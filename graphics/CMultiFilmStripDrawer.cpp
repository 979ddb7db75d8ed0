/*
 * Shows one frame out of a strip image by shifting the source rectangle, so that a change of frame
 * moves no pixels until the next draw. The strip index picks the catalog element, and the frame
 * index, count and orientation give the offset inside it. Drawing and hit testing share that
 * offset and therefore agree on which frame is visible.
 */
#include "graphics/CMultiFilmStripDrawer.h"

#include <algorithm>

#include "graphics/ISimple2DRegion.h"

namespace Orvex
{
namespace Graphics
{

namespace
{

const float kHitThreshold = 0.2f;

}

CMultiFilmStripDrawer::CMultiFilmStripDrawer()
    : imagesCount(1), verticalImageStrip(true), currentStrip(0), currentFrame(0)
{
}

CMultiFilmStripDrawer::~CMultiFilmStripDrawer() {}

void CMultiFilmStripDrawer::SetCurrentStrip(int index)
{
    if (index == currentStrip)
    {
        return;
    }
    // Compared before the index is overwritten, as both strips are needed. Strips with the same
    // image give the same offset and pixels, so a redraw would change nothing.
    const bool sameImage = catalog.HasSameImage(currentStrip, index);
    currentStrip = index;
    if (!sameImage)
    {
        RequestRedraw();
    }
}

void CMultiFilmStripDrawer::SetCurrentFrame(int frame)
{
    if (frame == currentFrame)
    {
        return;
    }
    currentFrame = frame;
    RequestRedraw();
}

int CMultiFilmStripDrawer::GetDivisor() const
{
    // Owners always set a count of at least 1; a smaller one must not divide by zero.
    return imagesCount < 1 ? 1 : imagesCount;
}

Core::C2DPoint CMultiFilmStripDrawer::GetFrameOffset() const
{
    const Core::C2DSize strip = catalog.GetImageSize(currentStrip);
    if (verticalImageStrip)
    {
        // Multiplying before dividing keeps the rounding error from growing with the frame index:
        // for a height of 103, 4 frames and frame 3 this gives 309 / 4 = 77, whereas 103 / 4 * 3
        // would give 75.
        return Core::C2DPoint(0, strip.height * currentFrame / GetDivisor());
    }
    return Core::C2DPoint(strip.width * currentFrame / GetDivisor(), 0);
}

void CMultiFilmStripDrawer::FitSizeToImages()
{
    int width = 0;
    int height = 0;
    for (int i = 0; i < catalog.GetCount(); ++i)
    {
        const Core::C2DSize size = catalog.GetImageSize(i);
        width = std::max(width, size.width);
        height = std::max(height, size.height);
    }
    // Only the side along which the frames are stacked is divided: vertical strips of 40 x 400 and
    // 50 x 300 with 10 frames give 50 x 40.
    if (verticalImageStrip)
    {
        height /= GetDivisor();
    }
    else
    {
        width /= GetDivisor();
    }
    SetSize(Core::C2DPoint(width, height));
}

void CMultiFilmStripDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region)
{
    const Core::C2DRectangle area = region != nullptr ? region->GetBounds() : GetArea();
    Core::C2DRectangle source = area;
    // Only the source moves; the target stays at the area's origin. With a vertical strip 160
    // high, 4 frames and frame 2, an area at y 10 reads from y 90.
    source.Offset(GetFrameOffset());
    catalog.DrawPart(currentStrip, surface, source, Core::C2DPoint(area.x, area.y));
}

bool CMultiFilmStripDrawer::HitTest(const Core::C2DPoint& point) const
{
    Core::C2DPoint inStrip = point;
    inStrip.Add(GetFrameOffset());
    return catalog.HitTest(currentStrip, inStrip, kHitThreshold, Core::C2DPoint(0, 0));
}

bool CMultiFilmStripDrawer::IsTransparent() const
{
    return catalog.IsTransparent(currentStrip);
}

} // namespace Graphics
} // namespace Orvex
