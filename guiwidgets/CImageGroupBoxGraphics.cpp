/*
 * Builds a resizable frame from nine image parts by computing a rectangle for each and clipping
 * the part to it. SetSize derives the rectangles from the image sizes at that moment, and Draw and
 * HitTest rely on the stored result, so a new image of another size needs another SetSize. Each
 * part works in its own coordinates, with its top left corner at 0, 0.
 */
#include "guiwidgets/CImageGroupBoxGraphics.h"

#include "core/Core/C2DRectangle.h"
#include "graphics/CSimple2DRegion.h"
#include "graphics/IDrawSurface.h"
#include "graphics/ISimple2DRegion.h"

#include <algorithm>
#include <memory>

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

int NonNegative(int value)
{
    return std::max(value, 0);
}

} // namespace

CImageGroupBoxGraphics::CImageGroupBoxGraphics()
{
    // Counts on the enum order: Top to Center are the four edges and the centre, while the corners
    // keep their default mode.
    for (int i = Top; i <= Center; ++i)
    {
        elements[i].SetDrawMode(Graphics::CImageGraphics::Repeat);
    }
}

CImageGroupBoxGraphics::~CImageGroupBoxGraphics() {}

void CImageGroupBoxGraphics::SetImage(int index, Graphics::ISharedImage* image,
                                      Graphics::ISharedBitmap* mask)
{
    if (index < 0 || index >= ElementCount)
    {
        return;
    }
    elements[index].SetImage(image, mask);
    RequestRedraw();
}

void CImageGroupBoxGraphics::SetAlphaImage(int index, Graphics::ISharedImage* image,
                                           Graphics::ISharedBitmap* mask, unsigned char alpha)
{
    if (index < 0 || index >= ElementCount)
    {
        return;
    }
    elements[index].SetAlphaImage(image, mask, alpha);
    RequestRedraw();
}

void CImageGroupBoxGraphics::SetSize(const Core::C2DPoint& size)
{
    C2DGraphicsBase::SetSize(size);
    const Core::C2DPoint stored = GetSize();
    const int W = stored.x;
    const int H = stored.y;
    Core::C2DSize s[ElementCount];
    for (int i = 0; i < ElementCount; ++i)
    {
        s[i] = elements[i].GetImageSize();
        // An element gets the size of one tile; the area it has to fill is kept apart in sizes and
        // applied as a clip when drawing.
        elements[i].SetSize(Core::C2DPoint(s[i].width, s[i].height));
    }
    const auto place = [this](int i, int x, int y, int w, int h)
    {
        positions[i] = Core::C2DPoint(x, y);
        sizes[i] = Core::C2DSize(NonNegative(w), NonNegative(h));
    };
    place(TopLeft, 0, 0, s[0].width, s[0].height);
    place(TopRight, W - s[1].width, 0, s[1].width, s[1].height);
    place(BottomLeft, 0, H - s[2].height, s[2].width, s[2].height);
    place(BottomRight, W - s[3].width, H - s[3].height, s[3].width, s[3].height);
    // Edges take what the corners leave: a width of 100 with corners 10 wide gives a top edge of
    // 80 at x = 10. At a width of 15 the result is -5, which place stores as 0.
    place(Top, s[0].width, 0, W - s[0].width - s[1].width, s[4].height);
    place(Left, 0, s[0].height, s[5].width, H - s[0].height - s[2].height);
    place(Right, W - s[6].width, s[1].height, s[6].width, H - s[1].height - s[3].height);
    place(Bottom, s[2].width, H - s[7].height, W - s[2].width - s[3].width, s[7].height);
    // The centre is bounded by the thickness of the edges, not by the corners.
    place(Center, s[5].width, s[4].height, W - s[5].width - s[6].width,
          H - s[4].height - s[7].height);
}

void CImageGroupBoxGraphics::Draw(Graphics::IDrawSurface& surface,
                                  const Graphics::ISimple2DRegion* region)
{
    const Core::C2DPoint size = GetSize();
    // Works on a clone, so the caller's region is unchanged; without a region the whole area is
    // drawn.
    std::unique_ptr<Graphics::ISimple2DRegion> area(
        region != nullptr
            ? region->Clone()
            : new Graphics::CSimple2DRegion(Core::C2DRectangle(0, 0, size.x, size.y)));
    for (int i = 0; i < ElementCount; ++i)
    {
        const Core::C2DPoint position = positions[i];
        surface.Translate(position);
        std::unique_ptr<Graphics::ISimple2DRegion> part(area->Clone());
        // The clip is cut in frame coordinates and only then shifted into the part's own, matching
        // the translated surface. Without it a repeating image would run past its rectangle.
        part->IntersectWithRectangle(
            Core::C2DRectangle(position.x, position.y, sizes[i].width, sizes[i].height));
        if (!part->IsEmpty())
        {
            part->Offset(Core::C2DPoint(position).Negate());
            elements[i].Draw(surface, part.get());
        }
        // Undone for skipped parts as well, since the next position is again relative to the
        // frame.
        surface.Translate(Core::C2DPoint(position).Negate());
    }
}

bool CImageGroupBoxGraphics::HitTest(const Core::C2DPoint& point) const
{
    for (int i = 0; i < ElementCount; ++i)
    {
        const Core::C2DPoint local(point.x - positions[i].x, point.y - positions[i].y);
        // Tiled parts repeat without end: only their own rectangle counts.
        if (local.x < 0 || local.y < 0 || local.x >= sizes[i].width || local.y >= sizes[i].height)
        {
            continue;
        }
        if (elements[i].HitTest(local))
        {
            return true;
        }
    }
    return false;
}

bool CImageGroupBoxGraphics::IsTransparent() const
{
    // One see-through part is enough, as the background can then show in the frame.
    for (const Graphics::CImageGraphics& element : elements)
    {
        if (element.IsTransparent())
        {
            return true;
        }
    }
    return false;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
