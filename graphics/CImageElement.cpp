/*
 * Draws an image share whole, in part or tiled, either as it is or with a constant opacity. The
 * base class owns the image and mask shares and cuts source rectangles to the image; the two
 * derived classes differ in the surface calls they make and in their fixed transparency answer.
 * The mask is only stored here and takes no part in drawing.
 */
#include "graphics/CImageElement.h"

#include "graphics/IDrawSurface.h"
#include "graphics/ISharedBitmap.h"
#include "graphics/ISharedImage.h"

namespace Orvex
{
namespace Graphics
{

CImageElement::CImageElement(ISharedImage* imageShare, ISharedBitmap* maskShare)
    : image(imageShare), mask(maskShare)
{
}

CImageElement::~CImageElement()
{
    // Either kind of element is cleaned up here, as the derived classes own nothing more. The mask
    // may be null, which delete accepts.
    delete image;
    delete mask;
}

Core::C2DRectangle CImageElement::ClipToImage(const Core::C2DRectangle& source) const
{
    // For a 100 x 50 image, a source at (-10, 5) of size 30 x 20 becomes (0, 5) with size 20 x 20.
    // DrawPart then puts image column 0 at destination.x, not 10 pixels further right.
    const Core::C2DSize size = image->GetSize();
    return source.Intersect(Core::C2DRectangle(0, 0, size.width, size.height));
}

CNormalImageElement::CNormalImageElement(ISharedImage* imageShare, ISharedBitmap* maskShare)
    : CImageElement(imageShare, maskShare)
{
}

void CNormalImageElement::Draw(IDrawSurface& surface, const Core::C2DPoint& destination)
{
    surface.DrawImage(GetImage(), Core::C2DPoint(0, 0), destination, GetImage().GetSize());
}

void CNormalImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                   const Core::C2DPoint& destination)
{
    const Core::C2DRectangle part = ClipToImage(source);
    surface.DrawImage(GetImage(), Core::C2DPoint(part.x, part.y), destination,
                      Core::C2DSize(part.width, part.height));
}

void CNormalImageElement::DrawTiled(IDrawSurface& surface, const Core::C2DRectangle& area)
{
    // 255 is full opacity, so the tiles are drawn as plainly as in Draw.
    surface.DrawImageTiled(GetImage(), area, 255);
}

bool CNormalImageElement::IsTransparent() const
{
    // Fixed by the kind of element; an alpha channel in the image does not change it.
    return false;
}

CAlphaImageElement::CAlphaImageElement(ISharedImage* imageShare, ISharedBitmap* maskShare,
                                       unsigned char alpha)
    : CImageElement(imageShare, maskShare), alpha(alpha)
{
}

void CAlphaImageElement::Draw(IDrawSurface& surface, const Core::C2DPoint& destination)
{
    surface.DrawImageWithAlpha(GetImage(), Core::C2DPoint(0, 0), destination, GetImage().GetSize(),
                               alpha);
}

void CAlphaImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                  const Core::C2DPoint& destination)
{
    const Core::C2DRectangle part = ClipToImage(source);
    surface.DrawImageWithAlpha(GetImage(), Core::C2DPoint(part.x, part.y), destination,
                               Core::C2DSize(part.width, part.height), alpha);
}

void CAlphaImageElement::DrawTiled(IDrawSurface& surface, const Core::C2DRectangle& area)
{
    surface.DrawImageTiled(GetImage(), area, alpha);
}

bool CAlphaImageElement::IsTransparent() const
{
    // Holds for every opacity, even 255.
    return true;
}

} // namespace Graphics
} // namespace Orvex
