#pragma once

namespace Orvex
{
namespace Core
{

struct C2DRectangle;

// An integer pixel position; a plain value copied freely.
struct C2DPoint
{
    C2DPoint() : x(0), y(0) {}
    C2DPoint(int px, int py) : x(px), y(py) {}

    C2DPoint& Add(const C2DPoint& offset)
    {
        x += offset.x;
        y += offset.y;
        return *this;
    }

    C2DPoint& Negate()
    {
        x = -x;
        y = -y;
        return *this;
    }

    bool IsEqual(const C2DPoint& other) const { return x == other.x && y == other.y; }
    bool IsDifferent(const C2DPoint& other) const { return !IsEqual(other); }

    // Rectangles are half-open: the right and bottom edges are outside.
    bool IsInside(const C2DRectangle& rect) const;

    int x;
    int y;
};

} // namespace Core
} // namespace Orvex
