#include "graphics/DrawSurfaceFactory.h"

#include "graphics/BitmapContext.h"
#include "graphics/CBitmapSurface.h"
#include "graphics/CDIBBitmap.h"
#include "graphics/CDrawSurface.h"
#include "graphics/IFont.h"

namespace Orvex::Graphics
{

IDrawSurface* CreateDrawSurface(CGContextRef context)
{
    if (!context)
    {
        return nullptr;
    }
    if (AsBitmapContext(context))
    {
        return CreateBitmapContextSurface(context);
    }
    return new CDrawSurface(context);
}

Core::C2DSize MeasureTextWithFont(const char* utf8Text, const CTextFormat& format, int maxWidth,
                                  const IFont* font, IDrawSurface* surface)
{
    CDIBBitmap bitmap(Core::C2DSize(2, 2), 32);
    IDrawSurface* temporary = nullptr;
    if (!surface)
    {
        temporary = bitmap.CreateDrawSurface();
        surface = temporary;
    }
    if (!surface)
    {
        return Core::C2DSize(0, 0);
    }
    surface->SaveState();
    if (font)
    {
        surface->SetFont(*font);
    }
    const Core::C2DSize size = surface->MeasureText(utf8Text, format, maxWidth);
    surface->RestoreState();
    delete temporary;
    return size;
}

} // namespace Orvex::Graphics
