#pragma once

#include "graphics/IRGBPixelAccess.h"

namespace Orvex::Graphics
{

// Pixel access over the memory of one pixel format (the iterator type). The row stride follows
// from the width alone. Coordinates are not checked.
template <class TIterator> class TDIBPixelAccess : public IRGBPixelAccess
{
public:
    typedef typename TIterator::TUnit TUnit;

    TDIBPixelAccess(void* data, int pixelWidth, int pixelHeight)
        : pixels(static_cast<TUnit*>(data)), width(pixelWidth), height(pixelHeight),
          stride(TIterator::GetStride(pixelWidth))
    {
    }

    CColor GetPixel(const Core::C2DPoint& p) const override
    {
        return TIterator::GetColor(TIterator::PixelAt(pixels, stride, p.x, p.y));
    }
    void SetPixel(const Core::C2DPoint& p, const CColor& rgb) override
    {
        TIterator::Write(TIterator::PixelAt(pixels, stride, p.x, p.y), TIterator::GetPenValue(rgb));
    }

private:
    TUnit* pixels;
    int width;
    int height;
    int stride;
};

} // namespace Orvex::Graphics
