#pragma once

#include "graphics/CBitmapSurface.h"
#include "graphics/TDIBRasterizer.h"

namespace Orvex::Graphics
{

// The software surface for one pixel format (the iterator type): lines and points are written
// straight into the pixel memory (integer ones as plain one-pixel lines, float ones
// anti-aliased); everything else goes through Quartz on the same context. Only the translation
// of the transform is honoured and the clip is taken as its bounding box; the global alpha does
// not apply to lines and points.
template <class TIterator> class TDIBSurface : public CBitmapSurface
{
public:
    explicit TDIBSurface(CGContextRef context)
        : CBitmapSurface(context),
          rasterizer(GetBitmapContextData(context), GetBitmapContextSize(context))
    {
    }
    ~TDIBSurface() override {}

    void SetPenColor(const CColor& rgb) override
    {
        CBitmapSurface::SetPenColor(rgb);
        rasterizer.SetPenColor(rgb);
    }
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override
    {
        if (Prepare())
        {
            rasterizer.DrawLine(from, to);
        }
    }
    void DrawPolyline(const Core::C2DPoint* points, int count) override
    {
        if (points && count >= 2 && Prepare())
        {
            for (int i = 1; i < count; ++i)
            {
                rasterizer.DrawLine(points[i - 1], points[i]);
            }
        }
    }
    void DrawPoint(const Core::C2DPoint& point) override
    {
        if (Prepare())
        {
            rasterizer.DrawPoint(point);
        }
    }
    void DrawPoints(const Core::C2DPoint* points, int count) override
    {
        if (points && count >= 1 && Prepare())
        {
            for (int i = 0; i < count; ++i)
            {
                rasterizer.DrawPoint(points[i]);
            }
        }
    }
    void DrawLine(const C2DFloatPoint& from, const C2DFloatPoint& to) override
    {
        if (Prepare())
        {
            rasterizer.DrawLine(from, to);
        }
    }
    void DrawPolyline(const C2DFloatPoint* points, int count) override
    {
        if (points && count >= 2 && Prepare())
        {
            for (int i = 1; i < count; ++i)
            {
                rasterizer.DrawLine(points[i - 1], points[i]);
            }
        }
    }
    void DrawPoint(const C2DFloatPoint& point) override
    {
        if (Prepare())
        {
            rasterizer.DrawPoint(point);
        }
    }
    void DrawPoints(const C2DFloatPoint* points, int count) override
    {
        if (points && count >= 1 && Prepare())
        {
            for (int i = 0; i < count; ++i)
            {
                rasterizer.DrawPoint(points[i]);
            }
        }
    }
    void RestoreState() override
    {
        CBitmapSurface::RestoreState();
        rasterizer.SetPenColor(GetPenColor());
    }
    // Later line and point operations draw nothing.
    CGContextRef Detach() override
    {
        rasterizer.Forget();
        return CBitmapSurface::Detach();
    }

private:
    // Takes the current origin and clip; false when there is no pixel memory to draw into.
    bool Prepare()
    {
        if (!rasterizer.HasPixels())
        {
            return false;
        }
        rasterizer.SetOriginAndClip(GetOrigin(), GetClipBounds());
        return true;
    }

    TDIBRasterizer<TIterator> rasterizer;
};

} // namespace Orvex::Graphics
