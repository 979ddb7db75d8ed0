#pragma once

#include <CoreGraphics/CoreGraphics.h>

#include "core/Core/C2DPoint.h"
#include "core/Core/C2DRectangle.h"
#include "core/Core/C2DSize.h"
#include "graphics/C2DFloatPoint.h"
#include "graphics/CColor.h"
#include "graphics/CTextFormat.h"

namespace Orvex::Graphics
{

class IBitmap;
class IFont;
class IImage;

// The target everything paints on: drawers, light widgets, native widgets and text. Coordinates
// are integer pixels in a top-down space (origin top-left, y downward); the float variants of the
// line and point operations take fractional positions. Texts are UTF-8. A surface is used by one
// thread at a time (the main thread for widgets) for one paint or measuring pass, and deleted by
// its owner through the virtual destructor.
class IDrawSurface
{
public:
    // The native context drawn through; the surface keeps it.
    virtual CGContextRef GetSystemHandle() const = 0;

    // The pen colour is also the text colour.
    virtual void SetPenColor(const CColor& rgb) = 0;
    // The skins' pen styles (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot).
    virtual void SetPenStyle(int style) = 0;
    // Lines join pixel centres and include both ends.
    virtual void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) = 0;
    virtual void DrawPolyline(const Core::C2DPoint* points, int count) = 0;
    virtual void DrawPoint(const Core::C2DPoint& point) = 0;
    virtual void DrawPoints(const Core::C2DPoint* points, int count) = 0;
    // An outline through the first and last pixels inside the rectangle.
    virtual void DrawRectangle(const Core::C2DRectangle& rect) = 0;
    virtual void DrawLine(const C2DFloatPoint& from, const C2DFloatPoint& to) = 0;
    virtual void DrawPolyline(const C2DFloatPoint* points, int count) = 0;
    virtual void DrawPoint(const C2DFloatPoint& point) = 0;
    virtual void DrawPoints(const C2DFloatPoint* points, int count) = 0;
    virtual void SetFillColor(const CColor& rgb) = 0;
    virtual void FillRectangle(const Core::C2DRectangle& rect) = 0;

    // The part of the image of the given size at source (from its top-left) drawn unscaled at
    // destination. The image and bitmap arguments are borrowed for the call.
    virtual void DrawImage(const IImage& image, const Core::C2DPoint& source,
                           const Core::C2DPoint& destination, const Core::C2DSize& size) = 0;
    // The same with a global opacity of alpha / 255.
    virtual void DrawImageWithAlpha(const IImage& image, const Core::C2DPoint& source,
                                    const Core::C2DPoint& destination, const Core::C2DSize& size,
                                    unsigned char alpha) = 0;
    // The image repeated over area, its tiles on a grid from the origin, with a global opacity
    // of alpha / 255. Here one tile at a time, by DrawImage (DrawImageWithAlpha below 255): a
    // surface that can fill with a repeating pattern draws it in one operation instead.
    virtual void DrawImageTiled(const IImage& image, const Core::C2DRectangle& area,
                                unsigned char alpha);
    // The source part scaled to the destination rectangle.
    virtual void DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                                    const Core::C2DRectangle& destination) = 0;
    virtual void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source,
                            const Core::C2DPoint& destination, const Core::C2DSize& size) = 0;
    virtual void DrawBitmapWithAlpha(const IBitmap& bitmap, const Core::C2DPoint& source,
                                     const Core::C2DPoint& destination, const Core::C2DSize& size,
                                     unsigned char alpha) = 0;
    virtual void DrawBitmapStretched(const IBitmap& bitmap, const Core::C2DRectangle& source,
                                     const Core::C2DRectangle& destination) = 0;
    // A layer is an image whose native handle is a native layer.
    virtual void DrawLayer(const IImage& layer, const Core::C2DPoint& destination) = 0;
    virtual void DrawLayerWithAlpha(const IImage& layer, const Core::C2DPoint& destination,
                                    unsigned char alpha) = 0;
    virtual void DrawLayerInRect(const IImage& layer, const Core::C2DRectangle& destination) = 0;

    // One line with its top-left corner at position; nothing without a font.
    virtual void DrawTextAt(const char* utf8Text, const Core::C2DPoint& position) = 0;
    // One line aligned in the rectangle; only single-line formats draw, nothing without a font.
    virtual void DrawText(const char* utf8Text, const Core::C2DRectangle& rect,
                          const CTextFormat& format) = 0;
    // Keeps a clone of the font.
    virtual void SetFont(const IFont& font) = 0;
    // When false, the text operations first fill the text's box with the fill colour.
    virtual void SetTransparentBackground(bool transparent) = 0;
    // The size of the text's line with the current font, rotated by its escapement.
    virtual Core::C2DSize GetTextExtent(const char* utf8Text) const = 0;
    // GetTextExtent for single-line formats, else 0x0.
    virtual Core::C2DSize MeasureText(const char* utf8Text, const CTextFormat& format,
                                      int maxWidth) const = 0;

    virtual void Translate(const Core::C2DPoint& offset) = 0;
    virtual Core::C2DPoint GetOrigin() const = 0;
    virtual Core::C2DRectangle GetClipBounds() const = 0;
    // Can only shrink the clip.
    virtual void ClipToRect(const Core::C2DRectangle& rect) = 0;
    // The pen colour, transform, clip, fill colour and global alpha; not the font or the
    // transparent-background flag.
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;

    // The bitmap drawn into, or null (a window's context); the surface keeps it.
    virtual IBitmap* GetBitmap() = 0;
    virtual const IBitmap* GetBitmap() const = 0;

    virtual ~IDrawSurface() {}
};

} // namespace Orvex::Graphics
