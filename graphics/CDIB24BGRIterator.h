#pragma once

#include <cstdint>

#include "graphics/CColor.h"
#include "graphics/PixelBlend.h"

namespace Orvex::Graphics
{

// Pixels of a 24-bit context (made elsewhere; the system's own bitmaps are never 24-bit): the
// bytes B, G, R, pixel x at byte 3 x x; rows of 3 x width bytes rounded up to a multiple of 4.
// The pen value holds R, G, B as 0x00RRGGBB.
class CDIB24BGRIterator
{
public:
    typedef uint8_t TUnit;
    enum
    {
        kUnitsPerPixel = 3
    };

    static int GetStride(int width) { return ((width * 24 + 31) / 32) * 4; }
    static TUnit* PixelAt(TUnit* pixels, int stride, int x, int y)
    {
        return pixels + static_cast<long>(y) * stride + 3L * x;
    }
    static uint32_t GetPenValue(const CColor& rgb)
    {
        return (uint32_t(rgb.r) << 16) + (uint32_t(rgb.g) << 8) + rgb.b;
    }
    static CColor GetColor(const TUnit* pixel) { return CColor(pixel[2], pixel[1], pixel[0]); }
    static void Write(TUnit* pixel, uint32_t penValue)
    {
        pixel[0] = static_cast<TUnit>(penValue);
        pixel[1] = static_cast<TUnit>(penValue >> 8);
        pixel[2] = static_cast<TUnit>(penValue >> 16);
    }
    static void Blend(TUnit* pixel, uint32_t penValue, uint32_t weight)
    {
        for (int i = 0; i < 3; ++i)
        {
            pixel[i] =
                static_cast<TUnit>(BlendChannel(pixel[i], (penValue >> (8 * i)) & 0xFF, weight));
        }
    }
};

} // namespace Orvex::Graphics
