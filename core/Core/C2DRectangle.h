#pragma once

#include "core/Core/C2DPoint.h"
#include "core/Core/C2DSize.h"

namespace Orvex
{
namespace Core
{

// An integer pixel rectangle, half-open: it covers the columns x to x + width - 1 and the rows
// y to y + height - 1. A width or height of zero or less makes it empty. A plain value.
struct C2DRectangle
{
    C2DRectangle() : x(0), y(0), width(0), height(0) {}
    C2DRectangle(int px, int py, int w, int h) : x(px), y(py), width(w), height(h) {}
    C2DRectangle(const C2DPoint& origin, const C2DSize& size)
        : x(origin.x), y(origin.y), width(size.width), height(size.height)
    {
    }
    // Both corners inclusive.
    C2DRectangle(const C2DPoint& topLeft, const C2DPoint& bottomRight)
        : x(topLeft.x), y(topLeft.y), width(bottomRight.x - topLeft.x + 1),
          height(bottomRight.y - topLeft.y + 1)
    {
    }

    C2DRectangle& Offset(const C2DPoint& delta)
    {
        x += delta.x;
        y += delta.y;
        return *this;
    }

    // Makes a negative width or height positive by moving the origin by it.
    C2DRectangle& Normalize();

    // The overlap; rectangles that do not overlap give a width or height of 0 at the larger
    // origin coordinates.
    C2DRectangle Intersect(const C2DRectangle& other) const;

    // Removes other from this rectangle where the rest is still a rectangle: other must span
    // this rectangle's whole width (rows are cut) or whole height (columns are cut); otherwise
    // nothing changes. When other covers all of it, the result is empty.
    void Exclude(const C2DRectangle& other);

    int x;
    int y;
    int width;
    int height;
};

} // namespace Core
} // namespace Orvex
