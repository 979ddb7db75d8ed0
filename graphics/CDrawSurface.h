#pragma once

#include <vector>

#include "graphics/IAdaptedDrawSurface.h"

namespace Orvex::Graphics
{

class CBitmapAdapter;

// The draw surface over a native context: everything goes through Quartz and Core Text. The
// context is expected top-down (bitmap contexts are made so; widgets set up their window
// context the same way). Lines are solid and one pixel wide whatever the pen style. One thread.
class CDrawSurface : public virtual IAdaptedDrawSurface
{
public:
    // Adopts the caller's reference (released at destruction unless detached).
    explicit CDrawSurface(CGContextRef context);
    ~CDrawSurface() override;

    CDrawSurface(const CDrawSurface&) = delete;
    CDrawSurface& operator=(const CDrawSurface&) = delete;

    CGContextRef GetSystemHandle() const override;
    void SetPenColor(const CColor& rgb) override;
    void SetPenStyle(int style) override;
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
    void DrawPolyline(const Core::C2DPoint* points, int count) override;
    void DrawPoint(const Core::C2DPoint& point) override;
    void DrawPoints(const Core::C2DPoint* points, int count) override;
    void DrawRectangle(const Core::C2DRectangle& rect) override;
    void DrawLine(const C2DFloatPoint& from, const C2DFloatPoint& to) override;
    void DrawPolyline(const C2DFloatPoint* points, int count) override;
    void DrawPoint(const C2DFloatPoint& point) override;
    void DrawPoints(const C2DFloatPoint* points, int count) override;
    void SetFillColor(const CColor& rgb) override;
    void FillRectangle(const Core::C2DRectangle& rect) override;
    void DrawImage(const IImage& image, const Core::C2DPoint& source,
                   const Core::C2DPoint& destination, const Core::C2DSize& size) override;
    void DrawImageWithAlpha(const IImage& image, const Core::C2DPoint& source,
                            const Core::C2DPoint& destination, const Core::C2DSize& size,
                            unsigned char alpha) override;
    // One pattern fill clipped to the area, whatever the number of tiles.
    void DrawImageTiled(const IImage& image, const Core::C2DRectangle& area,
                        unsigned char alpha) override;
    void DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                            const Core::C2DRectangle& destination) override;
    void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source,
                    const Core::C2DPoint& destination, const Core::C2DSize& size) override;
    void DrawBitmapWithAlpha(const IBitmap& bitmap, const Core::C2DPoint& source,
                             const Core::C2DPoint& destination, const Core::C2DSize& size,
                             unsigned char alpha) override;
    void DrawBitmapStretched(const IBitmap& bitmap, const Core::C2DRectangle& source,
                             const Core::C2DRectangle& destination) override;
    void DrawLayer(const IImage& layer, const Core::C2DPoint& destination) override;
    void DrawLayerWithAlpha(const IImage& layer, const Core::C2DPoint& destination,
                            unsigned char alpha) override;
    void DrawLayerInRect(const IImage& layer, const Core::C2DRectangle& destination) override;
    void DrawTextAt(const char* utf8Text, const Core::C2DPoint& position) override;
    void DrawText(const char* utf8Text, const Core::C2DRectangle& rect,
                  const CTextFormat& format) override;
    void SetFont(const IFont& font) override;
    void SetTransparentBackground(bool transparent) override;
    Core::C2DSize GetTextExtent(const char* utf8Text) const override;
    Core::C2DSize MeasureText(const char* utf8Text, const CTextFormat& format,
                              int maxWidth) const override;
    void Translate(const Core::C2DPoint& offset) override;
    Core::C2DPoint GetOrigin() const override;
    Core::C2DRectangle GetClipBounds() const override;
    void ClipToRect(const Core::C2DRectangle& rect) override;
    void SaveState() override;
    void RestoreState() override;
    IBitmap* GetBitmap() override;
    const IBitmap* GetBitmap() const override;
    CGContextRef Detach() override;

    // The unrotated line's size with the current font; 0x0 for a null text.
    Core::C2DSize GetTextLineSize(const char* utf8Text) const;

protected:
    // For surfaces that set their context after constructing their own parts.
    void SetContext(CGContextRef nativeContext) { context = nativeContext; }
    CColor GetPenColor() const { return penColor; }

private:
    CBitmapAdapter* GetAdapter() const;

    CGContextRef context;
    mutable CBitmapAdapter* bitmapAdapter;
    std::vector<CColor> colorStack;
    CColor penColor;
    IFont* font;
    bool transparentBackground;
};

} // namespace Orvex::Graphics
