#pragma once

#include <cstdint>

#include "graphics/CColor.h"
#include "graphics/PixelBlend.h"

namespace Orvex::Graphics
{

// Pixels of an 8-bit grey context: one byte each; rows of the width rounded up to a multiple of
// 4 bytes. A colour is written as its grey (R + 2 x G + B) >> 2 and read back as that grey.
class CDIB8MonoIterator
{
public:
    typedef uint8_t TUnit;
    enum
    {
        kUnitsPerPixel = 1
    };

    static int GetStride(int width) { return ((width * 8 + 31) / 32) * 4; }
    static TUnit* PixelAt(TUnit* pixels, int stride, int x, int y)
    {
        return pixels + static_cast<long>(y) * stride + x;
    }
    static uint32_t GetPenValue(const CColor& rgb)
    {
        return (uint32_t(rgb.r) + uint32_t(rgb.b) + 2 * uint32_t(rgb.g)) >> 2;
    }
    static CColor GetColor(const TUnit* pixel) { return CColor(*pixel, *pixel, *pixel); }
    static void Write(TUnit* pixel, uint32_t penValue) { *pixel = static_cast<TUnit>(penValue); }
    static void Blend(TUnit* pixel, uint32_t penValue, uint32_t weight)
    {
        *pixel = static_cast<TUnit>(BlendChannel(*pixel, penValue & 0xFF, weight));
    }
};

} // namespace Orvex::Graphics
