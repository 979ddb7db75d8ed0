#pragma once

#include <cstdint>

#include "graphics/CColor.h"
#include "graphics/PixelBlend.h"

namespace Orvex::Graphics
{

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words are little-endian");

// Pixels of a 32-bit context: one little-endian word 0xAARRGGBB (bytes B, G, R, A), colour
// premultiplied by alpha; rows of width words. Colours are read as stored (premultiplied) and
// written opaque.
class CDIB32BGRIterator
{
public:
    typedef uint32_t TUnit;
    enum
    {
        kUnitsPerPixel = 1
    };

    static int GetStride(int width) { return width; }
    static TUnit* PixelAt(TUnit* pixels, int stride, int x, int y)
    {
        return pixels + static_cast<long>(y) * stride + x;
    }
    static uint32_t GetPenValue(const CColor& rgb)
    {
        return 0xFF000000u + (uint32_t(rgb.r) << 16) + (uint32_t(rgb.g) << 8) + rgb.b;
    }
    static CColor GetColor(const TUnit* pixel)
    {
        const uint32_t word = *pixel;
        return CColor(static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 8),
                      static_cast<unsigned char>(word));
    }
    static void Write(TUnit* pixel, uint32_t penValue) { *pixel = penValue; }
    // The alpha byte becomes 0xFF whatever the weight.
    static void Blend(TUnit* pixel, uint32_t penValue, uint32_t weight)
    {
        const uint32_t word = *pixel;
        uint32_t result = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8)
        {
            const uint32_t channel =
                BlendChannel((word >> shift) & 0xFF, (penValue >> shift) & 0xFF, weight);
            result |= (channel & 0xFF) << shift;
        }
        *pixel = result;
    }
};

} // namespace Orvex::Graphics
