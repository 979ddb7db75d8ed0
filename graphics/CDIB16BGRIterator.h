#pragma once

#include <cstdint>

#include "graphics/CColor.h"
#include "graphics/PixelBlend.h"

namespace Orvex::Graphics
{

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words are little-endian");

// Pixels of a 16-bit context: one little-endian word, bit 15 unused, R in bits 10-14, G in
// 5-9, B in 0-4; rows of the width rounded up to an even number of words. Colours are read as
// the raw 5-bit fields (0 to 31), as the grey masks' readers expect of this format.
class CDIB16BGRIterator
{
public:
    typedef uint16_t TUnit;
    enum
    {
        kUnitsPerPixel = 1
    };

    static int GetStride(int width) { return width + (width & 1); }
    static TUnit* PixelAt(TUnit* pixels, int stride, int x, int y)
    {
        return pixels + static_cast<long>(y) * stride + x;
    }
    static uint32_t GetPenValue(const CColor& rgb)
    {
        return (uint32_t(rgb.r >> 3) << 10) + (uint32_t(rgb.g >> 3) << 5) + (rgb.b >> 3);
    }
    static CColor GetColor(const TUnit* pixel)
    {
        const uint32_t word = *pixel;
        return CColor(static_cast<unsigned char>((word >> 10) & 0x1F),
                      static_cast<unsigned char>((word >> 5) & 0x1F),
                      static_cast<unsigned char>(word & 0x1F));
    }
    static void Write(TUnit* pixel, uint32_t penValue) { *pixel = static_cast<TUnit>(penValue); }
    static void Blend(TUnit* pixel, uint32_t penValue, uint32_t weight)
    {
        const uint32_t word = *pixel;
        uint32_t result = 0;
        for (int shift = 0; shift <= 10; shift += 5)
        {
            const uint32_t channel =
                BlendChannel((word >> shift) & 0x1F, (penValue >> shift) & 0x1F, weight);
            result |= (channel & 0x1F) << shift;
        }
        *pixel = static_cast<TUnit>(result);
    }
};

} // namespace Orvex::Graphics
