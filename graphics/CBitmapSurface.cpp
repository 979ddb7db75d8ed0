/*
 * Pairs a Quartz surface with an adapter that shows the same context as a bitmap, and picks the
 * surface class for a context by its depth. The adapter is emptied before the context is handed
 * back or released.
 */
#include "graphics/CBitmapSurface.h"

#include "graphics/BitmapContext.h"
#include "graphics/CDIB16BGRIterator.h"
#include "graphics/CDIB24BGRIterator.h"
#include "graphics/CDIB32BGRIterator.h"
#include "graphics/CDIB8MonoIterator.h"
#include "graphics/TDIBSurface.h"

namespace Orvex::Graphics
{

CBitmapSurface::CBitmapSurface(CGContextRef context) : CDrawSurface(nullptr), adapter(context)
{
    SetContext(context);
}

CBitmapSurface::~CBitmapSurface()
{
    // Must come before the adapter is destroyed: still holding the context, it would free the
    // pixels and release the reference that the base class releases.
    adapter.Detach();
}

Core::C2DPoint CBitmapSurface::GetOrigin() const
{
    const CGAffineTransform transform = CGContextGetCTM(GetSystemHandle());
    const int tx = static_cast<int>(transform.tx + 0.5f);
    const int ty = static_cast<int>(transform.ty + 0.5f);
    // Device space counts upward, so the height is subtracted. On a fresh top-down context 100
    // high ty is 100, giving 0; after Translate(3, 5) it is 95, giving (3, 5).
    return Core::C2DPoint(tx, GetBitmapContextSize(GetSystemHandle()).height - ty);
}

IBitmap* CBitmapSurface::GetBitmap()
{
    return &adapter;
}

const IBitmap* CBitmapSurface::GetBitmap() const
{
    return &adapter;
}

CGContextRef CBitmapSurface::Detach()
{
    // The bitmap must not outlive the surface's hold on the context.
    adapter.Detach();
    return CDrawSurface::Detach();
}

IDrawSurface* CreateBitmapContextSurface(CGContextRef context)
{
    if (!AsBitmapContext(context))
    {
        return nullptr;
    }
    switch (GetBitmapContextBitsPerPixel(context))
    {
    case 8:
        return new TDIBSurface<CDIB8MonoIterator>(context);
    case 16:
        return new TDIBSurface<CDIB16BGRIterator>(context);
    case 24:
        return new TDIBSurface<CDIB24BGRIterator>(context);
    case 32:
        return new TDIBSurface<CDIB32BGRIterator>(context);
    default:
        return new CBitmapSurface(context);
    }
}

} // namespace Orvex::Graphics
