#pragma once

#include "graphics/CBitmapAdapter.h"
#include "graphics/CDrawSurface.h"

namespace Orvex::Graphics
{

// The surface over a bitmap context: the Quartz surface whose bitmap is an adapter over the
// same context. Its origin is measured in the bitmap's pixels.
class CBitmapSurface : public CDrawSurface
{
public:
    // Adopts the caller's reference to the context.
    explicit CBitmapSurface(CGContextRef context);
    ~CBitmapSurface() override;

    // The offset from user coordinates to pixel coordinates: Translate(dx, dy) on a fresh
    // surface gives (dx, dy).
    Core::C2DPoint GetOrigin() const override;
    IBitmap* GetBitmap() override;
    const IBitmap* GetBitmap() const override;
    // Also detaches the bitmap, which must not outlive the surface's hold on the context.
    CGContextRef Detach() override;

private:
    CBitmapAdapter adapter;
};

// The surface for a bitmap context (adopting the caller's reference): the software rasteriser of
// its depth for 8, 16, 24 and 32 bits, a plain bitmap surface for others, and null (the reference
// untouched) when the context is not a bitmap context with pixel memory.
IDrawSurface* CreateBitmapContextSurface(CGContextRef context);

} // namespace Orvex::Graphics
