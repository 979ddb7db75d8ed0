/*
 * Edge arithmetic on pixel rectangles stored as position and size. Intersect and Exclude use sizes
 * as they stand, so a rectangle with negative ones needs Normalize first.
 */
#include "core/Core/C2DRectangle.h"

namespace Orvex
{
namespace Core
{

C2DRectangle& C2DRectangle::Normalize()
{
    if (width < 0)
    {
        // Must precede the sign flip: x 10, width -4 becomes x 6, width 4.
        x += width;
        width = -width;
    }
    if (height < 0)
    {
        y += height;
        height = -height;
    }
    return *this;
}

C2DRectangle C2DRectangle::Intersect(const C2DRectangle& other) const
{
    const int left = x > other.x ? x : other.x;
    const int top = y > other.y ? y : other.y;
    const int right = x + width < other.x + other.width ? x + width : other.x + other.width;
    const int bottom = y + height < other.y + other.height ? y + height : other.y + other.height;
    // Disjoint inputs give size 0: spans 0-10 and 20-25 yield left 20, right 10, width 0.
    return C2DRectangle(left, top, right - left > 0 ? right - left : 0,
                        bottom - top > 0 ? bottom - top : 0);
}

// Cuts only where other spans the full width or height and reaches an edge; corner overlaps and
// inner strips change nothing.
void C2DRectangle::Exclude(const C2DRectangle& other)
{
    const int right = x + width;
    const int bottom = y + height;
    const int otherRight = other.x + other.width;
    const int otherBottom = other.y + other.height;

    if (other.x <= x && otherRight >= right)
    {
        // other spans the whole width: cut rows.
        if (other.y <= y)
        {
            if (otherBottom - y > 0)
            {
                // The height needs the old y, so y moves last.
                height -= otherBottom - y;
                y = otherBottom;
            }
        }
        else if (otherBottom >= bottom && bottom - other.y > 0)
        {
            height = other.y - y;
        }
    }
    else if (other.y <= y && otherBottom >= bottom)
    {
        // other spans the whole height: cut columns.
        if (other.x <= x)
        {
            if (otherRight - x > 0)
            {
                width -= otherRight - x;
                x = otherRight;
            }
        }
        else if (otherRight >= right && right - other.x > 0)
        {
            // Columns 7-12 cut from 0-10 leave width 7.
            width = other.x - x;
        }
    }
}

} // namespace Core
} // namespace Orvex
