/*
 * Reads one pixel by checking the point against the bitmap's size, then opening a pixel access for
 * that single read.
 */
#include "graphics/ReadBitmapPixel.h"

#include "graphics/IBitmap.h"
#include "graphics/IRGBPixelAccess.h"

namespace Orvex
{
namespace Graphics
{

CColor ReadBitmapPixel(const IBitmap& bitmap, const Core::C2DPoint& point)
{
    const Core::C2DSize size = bitmap.GetSize();
    // An access may index memory unchecked, as TDIBPixelAccess does; at width 10, x may run from 0
    // to 9.
    if (point.x < 0 || point.x >= size.width || point.y < 0 || point.y >= size.height)
    {
        return CColor();
    }
    IRGBPixelAccess* access = bitmap.CreatePixelAccess();
    if (access == nullptr)
    {
        return CColor();
    }
    const CColor rgb = access->GetPixel(point);
    delete access;
    return rgb;
}

} // namespace Graphics
} // namespace Orvex
