#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/Core/C2DPoint.h"
#include "core/Core/C2DRectangle.h"
#include "core/Core/C2DSize.h"
#include "graphics/BitmapContext.h"
#include "graphics/C2DFloatPoint.h"
#include "graphics/CColor.h"

namespace Orvex::Graphics
{

// The software rasteriser of one pixel format (the iterator type) over a block of pixel memory:
// one-pixel integer lines (Cohen-Sutherland clipping, Bresenham) and points, and anti-aliased
// float lines and points, with the pen colour, in pixel space after moving every point by the
// origin and clipping to the clip rectangle. Nothing is cached between calls but the pen.
template <class TIterator> class TDIBRasterizer
{
public:
    typedef typename TIterator::TUnit TUnit;

    // The intensity of every anti-aliased operation.
    static constexpr int kIntensity = 255;

    TDIBRasterizer(void* data, const Core::C2DSize& size)
        : pixels(static_cast<TUnit*>(data)), width(size.width), height(size.height),
          stride(TIterator::GetStride(size.width)), penValue(TIterator::GetPenValue(CColor()))
    {
    }

    bool HasPixels() const { return pixels != nullptr; }
    // Every later operation draws nothing.
    void Forget() { pixels = nullptr; }

    void SetPenColor(const CColor& rgb)
    {
        pen = rgb;
        penValue = TIterator::GetPenValue(rgb);
    }
    CColor GetPenColor() const { return pen; }

    // The clip is in user coordinates and is moved by the origin; it never reaches past the
    // pixel memory.
    void SetOriginAndClip(const Core::C2DPoint& userOrigin, const Core::C2DRectangle& userClip)
    {
        origin = userOrigin;
        clip = Core::C2DRectangle(userClip.x + origin.x, userClip.y + origin.y, userClip.width,
                                  userClip.height)
                   .Intersect(Core::C2DRectangle(0, 0, width, height));
        left = clip.x;
        right = clip.x + clip.width - 1;
        top = clip.y;
        bottom = clip.y + clip.height - 1;
    }

    void DrawPoint(const Core::C2DPoint& point)
    {
        const int x = point.x + origin.x;
        const int y = point.y + origin.y;
        if (x >= left && x <= right && y >= top && y <= bottom)
        {
            TIterator::Write(PixelAt(x, y), penValue);
        }
    }

    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to)
    {
        int x0 = from.x + origin.x;
        int y0 = from.y + origin.y;
        int x1 = to.x + origin.x;
        int y1 = to.y + origin.y;
        if (!ClipLine(x0, y0, x1, y1))
        {
            return;
        }
        const bool yMajor = std::abs(x1 - x0) < std::abs(y1 - y0);
        int a0 = yMajor ? y0 : x0;
        int a1 = yMajor ? y1 : x1;
        int b0 = yMajor ? x0 : y0;
        int b1 = yMajor ? x1 : y1;
        if (a0 > a1)
        {
            std::swap(a0, a1);
            std::swap(b0, b1);
        }
        const int length = a1 - a0;
        const int minorDelta = std::abs(b1 - b0);
        const int step = b0 < b1 ? 1 : -1;
        int error = length / 2;
        int b = b0;
        for (int a = a0; a <= a1; ++a)
        {
            TIterator::Write(yMajor ? PixelAt(b, a) : PixelAt(a, b), penValue);
            error -= minorDelta;
            if (error < 0)
            {
                b += step;
                error += length;
            }
        }
    }

    // The four pixels around the point share its weight; only pixels strictly inside the clip
    // are written, so the clip's border rows and columns never receive points.
    void DrawPoint(const C2DFloatPoint& point)
    {
        const float x = point.x + origin.x;
        const float y = point.y + origin.y;
        // A position that is not a number, or so far out that none of its pixels can be inside,
        // draws nothing (its integer part would not even be representable).
        if (!(std::fabs(x) < kFarAway && std::fabs(y) < kFarAway))
        {
            return;
        }
        const int x0 = static_cast<int>(x);
        const int y0 = static_cast<int>(y);
        const float fx = x - x0;
        const float fy = y - y0;
        const float k = static_cast<float>(kIntensity);
        BlendInside(x0, y0, k * (1.0f - fx) * (1.0f - fy));
        BlendInside(x0 + 1, y0, k * fx * (1.0f - fy));
        BlendInside(x0, y0 + 1, k * (1.0f - fx) * fy);
        BlendInside(x0 + 1, y0 + 1, k * fx * fy);
    }

    void DrawLine(const C2DFloatPoint& from, const C2DFloatPoint& to)
    {
        float x0 = from.x + origin.x;
        float y0 = from.y + origin.y;
        float x1 = to.x + origin.x;
        float y1 = to.y + origin.y;
        if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)))
        {
            return;
        }
        if (!ClipLine(x0, y0, x1, y1))
        {
            return;
        }
        const float dx = x1 - x0;
        const float dy = y1 - y0;
        const bool yMajor = std::fabs(dx) < std::fabs(dy);
        float a0 = yMajor ? y0 : x0;
        float a1 = yMajor ? y1 : x1;
        float b0 = yMajor ? x0 : y0;
        float b1 = yMajor ? x1 : y1;
        if (a0 > a1)
        {
            std::swap(a0, a1);
            std::swap(b0, b1);
        }
        const int minorLimit = yMajor ? right : bottom;
        const float majorDelta = a1 - a0;
        const float minorDelta = b1 - b0;
        const float g = majorDelta == 0.0f ? 0.0f : minorDelta / majorDelta;
        const float k = static_cast<float>(kIntensity);
        const int i0 = static_cast<int>(a0 + 0.5f);
        const int i1 = static_cast<int>(a1 + 0.5f);

        // First end.
        const float b = b0 + (i0 - a0) * g;
        const float gap = 1.0f - Frac(a0 + 0.5f);
        int j = static_cast<int>(b);
        float f = b - j;
        BlendLinePixel(yMajor, i0, j, (1.0f - f) * gap * k);
        if (j + 1 <= minorLimit)
        {
            BlendLinePixel(yMajor, i0, j + 1, f * gap * k);
        }

        // Second end.
        const float bEnd = b1 + (i1 - a1) * g;
        const float gapEnd = Frac(a1 + 0.5f);
        j = static_cast<int>(bEnd);
        f = bEnd - j;
        BlendLinePixel(yMajor, i1, j, (1.0f - f) * gapEnd * k);
        if (j + 1 <= minorLimit)
        {
            BlendLinePixel(yMajor, i1, j + 1, f * gapEnd * k);
        }

        // Interior.
        const float kMinimum = 0.003921569f;
        if (std::fabs(minorDelta) >= kMinimum)
        {
            float minor = b + g;
            for (int i = i0 + 1; i <= i1 - 1; ++i)
            {
                const int jj = static_cast<int>(minor);
                const int w = static_cast<int>(Frac(minor) * k);
                BlendLinePixel(yMajor, i, jj + 1, static_cast<float>(w));
                BlendLinePixel(yMajor, i, jj,
                               static_cast<float>(static_cast<uint8_t>(kIntensity - w)));
                minor += g;
            }
        }
        else if (std::fabs(b0 - static_cast<int>(b0 + 0.5f)) >= kMinimum)
        {
            const int jj = static_cast<int>(b0);
            const int w = static_cast<int>(k * (b0 - jj));
            for (int i = i0 + 1; i <= i1 - 1; ++i)
            {
                BlendLinePixel(yMajor, i, jj + 1, static_cast<float>(w));
                BlendLinePixel(yMajor, i, jj,
                               static_cast<float>(static_cast<uint8_t>(kIntensity - w)));
            }
        }
        else
        {
            const int jj = static_cast<int>(b0 + 0.5f);
            for (int i = i0 + 1; i <= i1 - 1; ++i)
            {
                WriteLinePixel(yMajor, i, jj);
            }
        }
    }

private:
    // Beyond this no pixel of a point can be inside any bitmap.
    static constexpr float kFarAway = 1073741824.0f;

    enum EOutcode
    {
        kBelow = 1,
        kAbove = 2,
        kRightOf = 4,
        kLeftOf = 8
    };

    static float Frac(float t) { return t - static_cast<int>(t); }

    template <class T> int Outcode(T x, T y) const
    {
        int code = 0;
        if (y > static_cast<T>(bottom))
        {
            code |= kBelow;
        }
        else if (y < static_cast<T>(top))
        {
            code |= kAbove;
        }
        if (x > static_cast<T>(right))
        {
            code |= kRightOf;
        }
        else if (x < static_cast<T>(left))
        {
            code |= kLeftOf;
        }
        return code;
    }

    // The point on the line through (x0, y0) and (x1, y1) at the given coordinate of the other
    // axis. Integers divide truncating toward zero, the product in 64 bits so that it cannot
    // overflow.
    static int Interpolate(int start, int target, int from, int delta, int span)
    {
        return start + static_cast<int>(static_cast<int64_t>(target - from) * delta / span);
    }
    static float Interpolate(float start, float target, float from, float delta, float span)
    {
        return start + (target - from) * delta / span;
    }

    // Cohen-Sutherland: false when nothing of the line is inside the clip.
    template <class T> bool ClipLine(T& x0, T& y0, T& x1, T& y1) const
    {
        int code0 = Outcode(x0, y0);
        int code1 = Outcode(x1, y1);
        // Each pass puts one end on a clip edge; a few passes always settle an exact line, and
        // the bound keeps rounding from cycling.
        for (int pass = 0; pass < 16; ++pass)
        {
            if ((code0 | code1) == 0)
            {
                return true;
            }
            if ((code0 & code1) != 0)
            {
                return false;
            }
            const int code = code0 != 0 ? code0 : code1;
            T x = 0;
            T y = 0;
            if (code & kBelow)
            {
                y = static_cast<T>(bottom);
                x = Interpolate(x0, y, y0, x1 - x0, y1 - y0);
            }
            else if (code & kAbove)
            {
                y = static_cast<T>(top);
                x = Interpolate(x0, y, y0, x1 - x0, y1 - y0);
            }
            else if (code & kRightOf)
            {
                x = static_cast<T>(right);
                y = Interpolate(y0, x, x0, y1 - y0, x1 - x0);
            }
            else
            {
                x = static_cast<T>(left);
                y = Interpolate(y0, x, x0, y1 - y0, x1 - x0);
            }
            if (code == code0)
            {
                x0 = x;
                y0 = y;
                code0 = Outcode(x0, y0);
            }
            else
            {
                x1 = x;
                y1 = y;
                code1 = Outcode(x1, y1);
            }
        }
        return false;
    }

    TUnit* PixelAt(int x, int y) const { return TIterator::PixelAt(pixels, stride, x, y); }

    bool IsInBitmap(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }

    // Weights are truncated to an integer and only their low 8 bits count.
    static uint32_t WeightByte(float weight)
    {
        return static_cast<uint32_t>(static_cast<int>(weight)) & 0xFF;
    }

    void BlendInside(int x, int y, float weight)
    {
        if (x > left && x < right && y > top && y < bottom)
        {
            TIterator::Blend(PixelAt(x, y), penValue, WeightByte(weight));
        }
    }

    // Pixel (i, j) is column i, row j for x-major lines and column j, row i for y-major lines.
    // Pixels of weight 0 are skipped. The bitmap check only guards the memory against rounding
    // that would carry a pixel past the clip's edge.
    void BlendLinePixel(bool yMajor, int i, int j, float weight)
    {
        const uint32_t w = WeightByte(weight);
        const int x = yMajor ? j : i;
        const int y = yMajor ? i : j;
        if (w != 0 && IsInBitmap(x, y))
        {
            TIterator::Blend(PixelAt(x, y), penValue, w);
        }
    }
    void WriteLinePixel(bool yMajor, int i, int j)
    {
        const int x = yMajor ? j : i;
        const int y = yMajor ? i : j;
        if (IsInBitmap(x, y))
        {
            TIterator::Write(PixelAt(x, y), penValue);
        }
    }

    TUnit* pixels;
    int width;
    int height;
    int stride;
    CColor pen;
    uint32_t penValue;
    Core::C2DPoint origin;
    Core::C2DRectangle clip;
    int left = 0;
    int right = -1;
    int top = 0;
    int bottom = -1;
};

} // namespace Orvex::Graphics
