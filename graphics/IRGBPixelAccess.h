#pragma once

#include "core/Core/C2DPoint.h"
#include "graphics/CColor.h"

namespace Orvex::Graphics
{

// Reads and writes single pixels of a bitmap as colours, in the bitmap's own pixel format (see
// the iterators). Coordinates are not checked: callers keep 0 <= x < width, 0 <= y < height.
// Made by IBitmap::CreatePixelAccess and deleted by the caller; valid while the bitmap's pixel
// memory lives.
class IRGBPixelAccess
{
public:
    virtual CColor GetPixel(const Core::C2DPoint& p) const = 0;
    virtual void SetPixel(const Core::C2DPoint& p, const CColor& rgb) = 0;
    virtual ~IRGBPixelAccess() {}
};

} // namespace Orvex::Graphics
