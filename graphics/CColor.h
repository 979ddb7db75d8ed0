#pragma once

namespace Orvex
{
namespace Graphics
{

// A colour of three bytes red, green, blue, always drawn fully opaque; a transparency is passed
// separately to the operations that take one. A plain value copied freely.
struct CColor
{
    CColor() : r(0), g(0), b(0) {}
    CColor(unsigned char red, unsigned char green, unsigned char blue) : r(red), g(green), b(blue)
    {
    }
    // From three bytes in the order red, green, blue.
    explicit CColor(const unsigned char rgb[3]) : r(rgb[0]), g(rgb[1]), b(rgb[2]) {}

    bool IsEqual(const CColor& other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator==(const CColor& other) const { return IsEqual(other); }
    bool operator!=(const CColor& other) const { return !IsEqual(other); }

    unsigned char r;
    unsigned char g;
    unsigned char b;
};

} // namespace Graphics
} // namespace Orvex
