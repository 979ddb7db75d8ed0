#pragma once

#include "graphics/CColor.h"

namespace Orvex::Core
{
struct C2DPoint;
}

namespace Orvex
{
namespace Graphics
{

class IBitmap;

// The colour of one pixel of the bitmap, as its pixel access reads it; (0, 0, 0) for a point
// outside the bitmap or a bitmap without pixel access. Main thread.
CColor ReadBitmapPixel(const IBitmap& bitmap, const Core::C2DPoint& point);

} // namespace Graphics
} // namespace Orvex
