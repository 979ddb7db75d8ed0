#pragma once

#include "core/Core/C2DPoint.h"
#include "core/Core/C2DRectangle.h"

namespace Orvex
{
namespace Graphics
{

class IDrawSurface;
class ISharedBitmap;
class ISharedImage;

// One entry of an image catalog: a share of an image and, optionally, a share of a grey mask that
// tells which pixels react to the mouse (the mask is never drawn). The element owns both shares.
// The kind decides how it is drawn and whether it is transparent. Main thread.
class CImageElement
{
public:
    // Deletes the image share and the mask share.
    virtual ~CImageElement();

    // The whole image with its top-left corner at destination.
    virtual void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) = 0;
    // The part of the source rectangle that lies inside the image, drawn at destination; the
    // destination is not moved when the source is cut at its left or top.
    virtual void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                          const Core::C2DPoint& destination) = 0;
    // The image repeated over area, its tiles on a grid from the origin.
    virtual void DrawTiled(IDrawSurface& surface, const Core::C2DRectangle& area) = 0;
    virtual bool IsTransparent() const = 0;

    // The element's image share (never null) and mask share (null without mask); the element
    // keeps them.
    ISharedImage& GetImage() const { return *image; }
    ISharedBitmap* GetMask() const { return mask; }

    CImageElement(const CImageElement&) = delete;
    CImageElement& operator=(const CImageElement&) = delete;

protected:
    // Takes over the shares; image must not be null.
    CImageElement(ISharedImage* imageShare, ISharedBitmap* maskShare);

    // The source rectangle cut to the image's own rectangle.
    Core::C2DRectangle ClipToImage(const Core::C2DRectangle& source) const;

private:
    ISharedImage* image;
    ISharedBitmap* mask;
};

// An element drawn as it is; opaque.
class CNormalImageElement : public CImageElement
{
public:
    CNormalImageElement(ISharedImage* imageShare, ISharedBitmap* maskShare);

    void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) override;
    void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                  const Core::C2DPoint& destination) override;
    void DrawTiled(IDrawSurface& surface, const Core::C2DRectangle& area) override;
    bool IsTransparent() const override;
};

// An element drawn with a constant opacity (255 opaque); transparent.
class CAlphaImageElement : public CImageElement
{
public:
    CAlphaImageElement(ISharedImage* imageShare, ISharedBitmap* maskShare, unsigned char alpha);

    void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) override;
    void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                  const Core::C2DPoint& destination) override;
    void DrawTiled(IDrawSurface& surface, const Core::C2DRectangle& area) override;
    bool IsTransparent() const override;

    unsigned char GetAlpha() const { return alpha; }

private:
    unsigned char alpha;
};

} // namespace Graphics
} // namespace Orvex
