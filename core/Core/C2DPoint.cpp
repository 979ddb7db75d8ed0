/*
 * Tests a pixel against a rectangle's edges; a zero or negative size contains no point.
 */
#include "core/Core/C2DPoint.h"

#include "core/Core/C2DRectangle.h"

namespace Orvex
{
namespace Core
{

bool C2DPoint::IsInside(const C2DRectangle& rect) const
{
    return rect.x <= x && x < rect.x + rect.width && rect.y <= y && y < rect.y + rect.height;
}

} // namespace Core
} // namespace Orvex
