/*
 * Draws lines, fills, images, layers and text on a Quartz context, expecting a user space with y
 * downward and one unit per pixel. Colours go into the native graphics state; the pen colour, font
 * and background flag are kept here as well, because text is built from them. Images and bitmaps
 * pass through CreatePart and DrawUpright, styled text through CreateStyledLine and Core Text.
 * SaveState and RestoreState must be paired, as the pen colour follows a stack beside the native
 * one. The surface holds one reference to its context until Detach hands it back.
 */
#include "graphics/CDrawSurface.h"

#include <cmath>
#include <limits>

#include <CoreFoundation/CoreFoundation.h>
#include <CoreText/CoreText.h>

#include "graphics/BitmapContext.h"
#include "graphics/CBitmapAdapter.h"
#include "graphics/IFont.h"
#include "graphics/IImage.h"
#include "graphics/NativeImage.h"

namespace Orvex::Graphics
{

namespace
{

// The first factor is 1/180, so 90 degrees give about 1.5708 radians.
constexpr float kDegreesToRadians = 0.0055555557f * 3.1415927f;
constexpr CGFloat kByteToUnit = 1.0f / 255.0f;
// Text is drawn without anti-aliasing for this font quality and with it for other values.
constexpr int kNoAntiAliasQuality = 3;

CGRect MakeRect(CGFloat x, CGFloat y, CGFloat width, CGFloat height)
{
    CGRect rect;
    rect.origin.x = x;
    rect.origin.y = y;
    rect.size.width = width;
    rect.size.height = height;
    return rect;
}

CGRect MakeRect(const Core::C2DRectangle& r)
{
    return MakeRect(static_cast<CGFloat>(r.x), static_cast<CGFloat>(r.y),
                    static_cast<CGFloat>(r.width), static_cast<CGFloat>(r.height));
}

// Lines join pixel centres.
void StrokeLine(CGContextRef context, CGFloat x0, CGFloat y0, CGFloat x1, CGFloat y1)
{
    // The half pixel keeps a line one unit wide inside one pixel row: from (2, 3) to (5, 3) it
    // runs at y = 3.5 and covers 3 to 4. At y = 3 it would spread over two rows.
    const CGPoint segment[2] = {{x0 + 0.5f, y0 + 0.5f}, {x1 + 0.5f, y1 + 0.5f}};
    CGContextStrokeLineSegments(context, segment, 2);
}

// A point is half a pixel along the row through the pixel's centre.
void StrokePoint(CGContextRef context, CGFloat x, CGFloat y)
{
    const CGPoint segment[2] = {{x + 1.0f, y + 0.5f}, {x + 0.5f, y + 0.5f}};
    CGContextStrokeLineSegments(context, segment, 2);
}

// Truncation toward zero; a value that is not a number or lies beyond the int range (the
// bounding box of an empty or unlimited clip) is held to the range.
int ToInt(CGFloat value)
{
    // Only a NaN differs from itself. Converting it, or a value beyond the range, straight to int
    // would be undefined behaviour.
    if (!(value == value))
    {
        return 0;
    }
    if (value >= static_cast<CGFloat>(std::numeric_limits<int>::max()))
    {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<CGFloat>(std::numeric_limits<int>::min()))
    {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// The whole image when the part is all of it (one more reference), else a copy of the part; null
// when the part lies outside the image.
CGImageRef CreatePart(CGImageRef image, const Core::C2DPoint& source, const Core::C2DSize& size)
{
    if (!image)
    {
        return nullptr;
    }
    const Core::C2DSize imageSize = GetNativeImageSize(image);
    if (source.x == 0 && source.y == 0 && size.width == imageSize.width &&
        size.height == imageSize.height)
    {
        // Retained so that both paths hand out a reference of their own, which DrawUpright can
        // release without asking which path was taken.
        return CGImageRetain(image);
    }
    // The source should lie inside the image: Quartz cuts the rectangle to it, and DrawUpright
    // would scale the smaller part to the full destination.
    return CGImageCreateWithImageInRect(
        image, MakeRect(static_cast<CGFloat>(source.x), static_cast<CGFloat>(source.y),
                        static_cast<CGFloat>(size.width), static_cast<CGFloat>(size.height)));
}

CGLayerRef AsLayer(const IImage& layer)
{
    // Nothing in the system makes layers; a caller that has one passes it as an image's handle.
    return reinterpret_cast<CGLayerRef>(layer.GetSystemHandle());
}

// A line of text with the given attributes; null when the text cannot be turned into a string
// or the line cannot be made. The caller releases it.
CTLineRef CreateLine(const char* utf8Text, const void** keys, const void** values, CFIndex count)
{
    if (!utf8Text)
    {
        return nullptr;
    }
    // Text that is not valid UTF-8 gives null here, and then no line is made.
    CFStringRef string = CFStringCreateWithCString(nullptr, utf8Text, kCFStringEncodingUTF8);
    if (!string)
    {
        return nullptr;
    }
    // With these callbacks the dictionary retains its keys and values, so callers may release
    // their own references once the line is made.
    CFDictionaryRef attributes =
        CFDictionaryCreate(nullptr, keys, values, count, &kCFTypeDictionaryKeyCallBacks,
                           &kCFTypeDictionaryValueCallBacks);
    // Stays null when a later step fails. Each intermediate object is released here in either
    // case; only the line passes to the caller.
    CTLineRef line = nullptr;
    if (attributes)
    {
        CFAttributedStringRef attributed = CFAttributedStringCreate(nullptr, string, attributes);
        if (attributed)
        {
            line = CTLineCreateWithAttributedString(attributed);
            CFRelease(attributed);
        }
        CFRelease(attributes);
    }
    CFRelease(string);
    return line;
}

struct CLineBounds
{
    CGFloat width = 0;
    CGFloat ascent = 0;
    CGFloat descent = 0;
};

CLineBounds MeasureLine(CTLineRef line)
{
    CLineBounds bounds;
    CGFloat leading = 0;
    // The leading is asked for but not kept, so line heights in this class are ascent plus
    // descent.
    bounds.width = static_cast<CGFloat>(
        CTLineGetTypographicBounds(line, &bounds.ascent, &bounds.descent, &leading));
    return bounds;
}

} // namespace

// Adopts the caller's reference without retaining it. Until SetFont is called there is no font, so
// text draws nothing and measures 0 x 0.
CDrawSurface::CDrawSurface(CGContextRef nativeContext)
    : context(nativeContext), bitmapAdapter(nullptr), penColor(0, 0, 0), font(nullptr),
      transparentBackground(true)
{
}

CDrawSurface::~CDrawSurface()
{
    if (bitmapAdapter)
    {
        // Detached first: an adapter still holding the context would free its pixels and release
        // the reference that is given up just below.
        bitmapAdapter->Detach();
        delete bitmapAdapter;
    }
    if (context)
    {
        CGContextRelease(context);
    }
    delete font;
}

CGContextRef CDrawSurface::GetSystemHandle() const
{
    return context;
}

void CDrawSurface::SetPenColor(const CColor& rgb)
{
    CGContextSetRGBStrokeColor(context, rgb.r * kByteToUnit, rgb.g * kByteToUnit,
                               rgb.b * kByteToUnit, 1.0f);
    // Text takes its colour from a Core Text attribute, not from the native stroke colour, so a
    // copy is kept for CreateStyledLine.
    penColor = rgb;
}

void CDrawSurface::SetPenStyle(int /*style*/)
{
    // Lines are always solid and one pixel wide.
}

void CDrawSurface::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to)
{
    StrokeLine(context, static_cast<CGFloat>(from.x), static_cast<CGFloat>(from.y),
               static_cast<CGFloat>(to.x), static_cast<CGFloat>(to.y));
}

void CDrawSurface::DrawPolyline(const Core::C2DPoint* points, int count)
{
    // Joins neighbouring points only, without closing the figure: 4 points give 3 segments, and 0
    // or 1 point draws nothing.
    for (int i = 1; i < count; ++i)
    {
        DrawLine(points[i - 1], points[i]);
    }
}

void CDrawSurface::DrawPoint(const Core::C2DPoint& point)
{
    StrokePoint(context, static_cast<CGFloat>(point.x), static_cast<CGFloat>(point.y));
}

void CDrawSurface::DrawPoints(const Core::C2DPoint* points, int count)
{
    for (int i = 0; i < count; ++i)
    {
        DrawPoint(points[i]);
    }
}

void CDrawSurface::DrawRectangle(const Core::C2DRectangle& rect)
{
    if (rect.width == 0 || rect.height == 0)
    {
        return;
    }
    const Core::C2DPoint topLeft(rect.x, rect.y);
    // The last column and row belong to the rectangle, hence the - 1: with x 10 and width 5 the
    // sides run through columns 10 and 14.
    const Core::C2DPoint topRight(rect.x + rect.width - 1, rect.y);
    const Core::C2DPoint bottomRight(rect.x + rect.width - 1, rect.y + rect.height - 1);
    const Core::C2DPoint bottomLeft(rect.x, rect.y + rect.height - 1);
    DrawLine(topLeft, topRight);
    DrawLine(topRight, bottomRight);
    DrawLine(bottomRight, bottomLeft);
    DrawLine(bottomLeft, topLeft);
}

void CDrawSurface::DrawLine(const C2DFloatPoint& from, const C2DFloatPoint& to)
{
    StrokeLine(context, from.x, from.y, to.x, to.y);
}

void CDrawSurface::DrawPolyline(const C2DFloatPoint* points, int count)
{
    for (int i = 1; i < count; ++i)
    {
        DrawLine(points[i - 1], points[i]);
    }
}

void CDrawSurface::DrawPoint(const C2DFloatPoint& point)
{
    StrokePoint(context, point.x, point.y);
}

void CDrawSurface::DrawPoints(const C2DFloatPoint* points, int count)
{
    for (int i = 0; i < count; ++i)
    {
        DrawPoint(points[i]);
    }
}

void CDrawSurface::SetFillColor(const CColor& rgb)
{
    CGContextSetRGBFillColor(context, rgb.r * kByteToUnit, rgb.g * kByteToUnit, rgb.b * kByteToUnit,
                             1.0f);
}

void CDrawSurface::FillRectangle(const Core::C2DRectangle& rect)
{
    // Fills need no half-pixel shift: x 2 with width 3 covers the columns 2, 3 and 4 exactly.
    CGContextFillRect(context, MakeRect(rect));
}

namespace
{

// Draws the image upright into the rectangle of the top-down space and releases it.
void DrawUpright(CGContextRef context, CGImageRef image, const Core::C2DRectangle& destination)
{
    if (!image)
    {
        return;
    }
    CGContextSaveGState(context);
    // Quartz puts an image's top at the larger y, which would be upside down where y runs
    // downward. The origin moves to the destination's bottom edge and the axis is mirrored: for y
    // 10 and height 20, local 0 to 20 lands on 30 up to 10.
    CGContextTranslateCTM(context, 0, static_cast<CGFloat>(destination.y + destination.height));
    CGContextScaleCTM(context, 1, -1);
    CGContextDrawImage(context,
                       MakeRect(static_cast<CGFloat>(destination.x), 0,
                                static_cast<CGFloat>(destination.width),
                                static_cast<CGFloat>(destination.height)),
                       image);
    CGContextRestoreGState(context);
    // Gives up the reference that CreatePart made; the image passed in by the drawing call keeps
    // its own.
    CGImageRelease(image);
}

void DrawNativeImage(CGContextRef context, CGImageRef image, const Core::C2DPoint& source,
                     const Core::C2DPoint& destination, const Core::C2DSize& size)
{
    DrawUpright(context, CreatePart(image, source, size), Core::C2DRectangle(destination, size));
}

void DrawNativeImageStretched(CGContextRef context, CGImageRef image,
                              const Core::C2DRectangle& source,
                              const Core::C2DRectangle& destination)
{
    DrawUpright(context,
                CreatePart(image, Core::C2DPoint(source.x, source.y),
                           Core::C2DSize(source.width, source.height)),
                destination);
}

} // namespace

void CDrawSurface::DrawImage(const IImage& image, const Core::C2DPoint& source,
                             const Core::C2DPoint& destination, const Core::C2DSize& size)
{
    DrawNativeImage(context, image.GetSystemHandle(), source, destination, size);
}

void CDrawSurface::DrawImageWithAlpha(const IImage& image, const Core::C2DPoint& source,
                                      const Core::C2DPoint& destination, const Core::C2DSize& size,
                                      unsigned char alpha)
{
    // Saved around the drawing because the alpha stays in the graphics state and would fade
    // whatever is drawn next.
    SaveState();
    // The factor is 1/255, so 128 gives about 0.502. The value replaces the context's current
    // alpha and is not multiplied with it.
    CGContextSetAlpha(context, alpha * 0.003921569f);
    DrawImage(image, source, destination, size);
    RestoreState();
}

void CDrawSurface::DrawImageTiled(const IImage& image, const Core::C2DRectangle& area,
                                  unsigned char alpha)
{
    const Core::C2DSize tile = image.GetSize();
    if (tile.width <= 0 || tile.height <= 0 || area.width < 1 || area.height < 1)
    {
        return;
    }
    CGContextSaveGState(context);
    // Quartz tiles the whole clip, so the clip is what confines the pattern to the area.
    CGContextClipToRect(context, MakeRect(area));
    if (alpha != 255)
    {
        CGContextSetAlpha(context, alpha * 0.003921569f);
    }
    // The tile at the origin, upright in the top-down space as DrawUpright draws one.
    CGContextTranslateCTM(context, 0, static_cast<CGFloat>(tile.height));
    CGContextScaleCTM(context, 1, -1);
    // The tiles are aligned to the user-space origin, not to the area's corner: with tiles 8 wide,
    // an area starting at x 10 begins 2 columns into a tile.
    CGContextDrawTiledImage(
        context,
        MakeRect(0, 0, static_cast<CGFloat>(tile.width), static_cast<CGFloat>(tile.height)),
        image.GetSystemHandle());
    CGContextRestoreGState(context);
}

void CDrawSurface::DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                                      const Core::C2DRectangle& destination)
{
    DrawNativeImageStretched(context, image.GetSystemHandle(), source, destination);
}

void CDrawSurface::DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source,
                              const Core::C2DPoint& destination, const Core::C2DSize& size)
{
    CGImageRef image = CreateNativeImage(bitmap.GetSystemHandle(), false, nullptr, nullptr);
    DrawNativeImage(context, image, source, destination, size);
    // Drawing released only the part it made, so the image created from the bitmap still has to be
    // released here.
    if (image)
    {
        CGImageRelease(image);
    }
}

void CDrawSurface::DrawBitmapWithAlpha(const IBitmap& bitmap, const Core::C2DPoint& source,
                                       const Core::C2DPoint& destination, const Core::C2DSize& size,
                                       unsigned char alpha)
{
    SaveState();
    CGContextSetAlpha(context, alpha * 0.003921569f);
    DrawBitmap(bitmap, source, destination, size);
    RestoreState();
}

void CDrawSurface::DrawBitmapStretched(const IBitmap& bitmap, const Core::C2DRectangle& source,
                                       const Core::C2DRectangle& destination)
{
    CGImageRef image = CreateNativeImage(bitmap.GetSystemHandle(), false, nullptr, nullptr);
    DrawNativeImageStretched(context, image, source, destination);
    // As in DrawBitmap, the whole image is still held here after its part has been drawn and
    // released.
    if (image)
    {
        CGImageRelease(image);
    }
}

void CDrawSurface::DrawLayer(const IImage& layer, const Core::C2DPoint& destination)
{
    CGLayerRef nativeLayer = AsLayer(layer);
    if (!nativeLayer)
    {
        return;
    }
    const CGSize size = CGLayerGetSize(nativeLayer);
    CGContextSaveGState(context);
    // The flip of DrawUpright with the layer's own height: for y 10 and a height of 20 the origin
    // moves to 30, and the layer fills the rows from 10 to 30.
    CGContextTranslateCTM(context, 0, static_cast<CGFloat>(destination.y) + size.height);
    CGContextScaleCTM(context, 1, -1);
    CGPoint point;
    point.x = static_cast<CGFloat>(destination.x);
    point.y = 0;
    CGContextDrawLayerAtPoint(context, point, nativeLayer);
    CGContextRestoreGState(context);
}

void CDrawSurface::DrawLayerWithAlpha(const IImage& layer, const Core::C2DPoint& destination,
                                      unsigned char alpha)
{
    SaveState();
    CGContextSetAlpha(context, alpha * 0.003921569f);
    DrawLayer(layer, destination);
    RestoreState();
}

void CDrawSurface::DrawLayerInRect(const IImage& layer, const Core::C2DRectangle& destination)
{
    CGLayerRef nativeLayer = AsLayer(layer);
    if (nativeLayer)
    {
        CGContextDrawLayerInRect(context, MakeRect(destination), nativeLayer);
    }
}

namespace
{

// The drawn line: the font, the pen colour and the underline.
CTLineRef CreateStyledLine(const char* utf8Text, const IFont& font, CTFontRef nativeFont,
                           const CColor& pen)
{
    CGColorRef color =
        CGColorCreateGenericRGB(pen.r * kByteToUnit, pen.g * kByteToUnit, pen.b * kByteToUnit, 1);
    // Core Text reads 1 as a single underline and 0 as none.
    const int underline = font.IsUnderline() ? 1 : 0;
    CFNumberRef underlineNumber = CFNumberCreate(nullptr, kCFNumberIntType, &underline);
    CTLineRef line = nullptr;
    if (color && underlineNumber)
    {
        const void* keys[3] = {kCTFontAttributeName, kCTForegroundColorAttributeName,
                               kCTUnderlineStyleAttributeName};
        const void* values[3] = {nativeFont, color, underlineNumber};
        line = CreateLine(utf8Text, keys, values, 3);
    }
    // Each object is released only if it was made, since either may be null when the line was
    // skipped.
    if (underlineNumber)
    {
        CFRelease(underlineNumber);
    }
    if (color)
    {
        CGColorRelease(color);
    }
    return line;
}

} // namespace

void CDrawSurface::DrawTextAt(const char* utf8Text, const Core::C2DPoint& position)
{
    CTFontRef nativeFont = font ? font->GetSystemFont() : nullptr;
    // The context is null after Detach; both it and a font are needed before a line is worth
    // building.
    if (!nativeFont || !context)
    {
        return;
    }
    CTLineRef line = CreateStyledLine(utf8Text, *font, nativeFont, penColor);
    if (!line)
    {
        return;
    }
    // Set outside a saved state, so the choice remains in the context after this call.
    CGContextSetShouldAntialias(context, font->GetQuality() != kNoAntiAliasQuality);
    const CLineBounds bounds = MeasureLine(line);
    if (!transparentBackground)
    {
        // The background takes the current fill colour, not the pen's. Sizes are rounded up so
        // that a text 20.2 wide gets 21 columns and its edge is covered.
        FillRectangle(Core::C2DRectangle(position.x, position.y, ToInt(std::ceil(bounds.width)),
                                         ToInt(std::ceil(bounds.ascent + bounds.descent))));
    }
    // The position names the top left corner, but Quartz places text by its baseline: y 10 with an
    // ascent of 12 puts the baseline at 22.
    CGContextSetTextPosition(context, static_cast<CGFloat>(position.x),
                             static_cast<CGFloat>(position.y) + bounds.ascent);
    CTLineDraw(line, context);
    CFRelease(line);
}

void CDrawSurface::DrawText(const char* utf8Text, const Core::C2DRectangle& rect,
                            const CTextFormat& format)
{
    if (!format.IsSingleLine())
    {
        return;
    }
    CTFontRef nativeFont = font ? font->GetSystemFont() : nullptr;
    if (!nativeFont || !context)
    {
        return;
    }
    CTLineRef line = CreateStyledLine(utf8Text, *font, nativeFont, penColor);
    if (!line)
    {
        return;
    }
    CGContextSetShouldAntialias(context, font->GetQuality() != kNoAntiAliasQuality);
    if (!transparentBackground)
    {
        // Filled before the space is moved and turned, so the background covers the rectangle
        // itself even when the text is rotated.
        FillRectangle(rect);
    }
    CGContextSaveGState(context);
    // From here on, coordinates are relative to the rectangle's corner, until the state is
    // restored.
    CGContextTranslateCTM(context, static_cast<CGFloat>(rect.x), static_cast<CGFloat>(rect.y));
    const float w = static_cast<float>(rect.width);
    const float h = static_cast<float>(rect.height);
    float boxWidth = w;
    float boxHeight = h;
    const float escapement = font->GetEscapement();
    if (escapement != 0.0f)
    {
        // The unrotated box whose rotation by the escapement fills the rectangle.
        const float angle = escapement * kDegreesToRadians;
        // Absolute values let one pair of formulas serve the four quadrants; the quadrant matters
        // again only when the origin is placed.
        const float c = std::fabs(std::cos(angle));
        const float s = std::fabs(std::sin(angle));
        // Near 45 degrees and its odd multiples c equals s, and the divisor c * c - s * s would be
        // zero.
        if (std::fabs(c - s) >= 1e-6f)
        {
            // Solves w = c * boxWidth + s * boxHeight and h = s * boxWidth + c * boxHeight. At 90
            // degrees c is 0 and s is 1, so a rectangle of 20 x 100 gives a box of 100 x 20.
            boxWidth = (c * w - h * s) / (c * c - s * s);
            boxHeight = (c * h - w * s) / (c * c - s * s);
        }
        else
        {
            // Both equations are the same here, so one side must be chosen: the height is that of
            // the line's drawn glyphs, and the width follows from h = c * (boxWidth + boxHeight).
            // With h 100 and a height of 12 it is about 129.4.
            boxHeight = CTLineGetImageBounds(line, context).size.height;
            boxWidth = h / c - boxHeight;
        }
        // Brings a negative angle into the range of the tests below: -90 becomes 270. This holds
        // for escapements from -360 upward.
        const float turn = std::fmod(escapement + 360.0f, 360.0f);
        if (turn <= 90.0f)
        {
            // Each branch moves the origin to where the box's top left corner lands once turned.
            // At 90 degrees s * boxWidth equals h, so the text starts at the bottom left and runs
            // upward.
            CGContextTranslateCTM(context, 0, s * boxWidth);
        }
        else if (turn <= 180.0f)
        {
            // At 180 degrees c * boxWidth equals w, so the text starts at the bottom right corner
            // and runs leftward.
            CGContextTranslateCTM(context, c * boxWidth, h);
        }
        else if (turn <= 270.0f)
        {
            CGContextTranslateCTM(context, w, h - s * boxWidth);
        }
        else
        {
            CGContextTranslateCTM(context, w - c * boxWidth, 0);
        }
        // A positive escapement turns the text anticlockwise; since y runs downward, Quartz needs
        // the opposite sign. This must follow the translation, which is measured along the
        // unrotated axes.
        CGContextRotateCTM(context, -escapement * kDegreesToRadians);
    }
    const CLineBounds bounds = MeasureLine(line);
    float y = 0;
    switch (format.verticalAlign)
    {
    case Core::Align::kTop:
        // The value of y is the baseline, measured from the top of the box, so top alignment
        // starts one ascent down.
        y = bounds.ascent;
        break;
    case Core::Align::kBottom:
        // The descent keeps the parts below the baseline inside: a box 40 high with a descent of 4
        // puts the baseline at 36.
        y = boxHeight - bounds.descent;
        break;
    default:
        // Half the free height goes above the line: for a box of 40, ascent 12 and descent 4, that
        // is 12 + 12 = 24.
        y = (boxHeight - bounds.ascent - bounds.descent) * 0.5f + bounds.ascent;
        break;
    }
    float x = 0;
    switch (format.horizontalAlign)
    {
    case Core::Align::kLeft:
        x = 0;
        break;
    case Core::Align::kRight:
        // A line wider than its box is not cut: with a box of 50 and a width of 60, x is -10 here
        // and -5 when centred, so it overruns on the left.
        x = boxWidth - bounds.width;
        break;
    default:
        x = (boxWidth - bounds.width) * 0.5f;
        break;
    }
    CGContextTranslateCTM(context, x, y);
    // CTLineDraw starts at the context's text position, which earlier text has moved; the offset
    // is already in the transform.
    CGContextSetTextPosition(context, 0, 0);
    CTLineDraw(line, context);
    CGContextRestoreGState(context);
    CFRelease(line);
}

void CDrawSurface::SetFont(const IFont& newFont)
{
    // Builds the native font once, so that the clone's copy is made from a built font.
    newFont.GetSystemFont();
    // Cloned before the old font is deleted, so the argument may be the surface's own font. The
    // caller keeps ownership of the one it passed.
    IFont* clone = newFont.Clone();
    delete font;
    font = clone;
}

void CDrawSurface::SetTransparentBackground(bool transparent)
{
    transparentBackground = transparent;
}

Core::C2DSize CDrawSurface::GetTextLineSize(const char* utf8Text) const
{
    CTFontRef nativeFont = font ? font->GetSystemFont() : nullptr;
    if (!utf8Text || !nativeFont)
    {
        return Core::C2DSize(0, 0);
    }
    const void* keys[1] = {kCTFontAttributeName};
    const void* values[1] = {nativeFont};
    CTLineRef line = CreateLine(utf8Text, keys, values, 1);
    if (!line)
    {
        return Core::C2DSize(0, 0);
    }
    const CLineBounds bounds = MeasureLine(line);
    CFRelease(line);
    // Rounded up so that the reported size holds the whole line: 20.2 x 15.5 gives 21 x 16.
    return Core::C2DSize(ToInt(std::ceil(bounds.width)),
                         ToInt(std::ceil(bounds.ascent + bounds.descent)));
}

Core::C2DSize CDrawSurface::GetTextExtent(const char* utf8Text) const
{
    const Core::C2DSize size = GetTextLineSize(utf8Text);
    const float escapement = font ? font->GetEscapement() : 0.0f;
    // Without rotation the rounded-up line size is returned directly.
    if (escapement == 0.0f)
    {
        return size;
    }
    const double angle = escapement * 0.0055555557f * 3.141592653589793;
    const double c = std::fabs(std::cos(angle));
    const double s = std::fabs(std::sin(angle));
    // The upright box around the turned line, rounded to the nearest pixel: 100 x 20 at 30 degrees
    // gives 97 x 67, and at 90 degrees 20 x 100.
    return Core::C2DSize(static_cast<int>(size.width * c + size.height * s + 0.5),
                         static_cast<int>(size.width * s + size.height * c + 0.5));
}

Core::C2DSize CDrawSurface::MeasureText(const char* utf8Text, const CTextFormat& format,
                                        int /*maxWidth*/) const
{
    return format.IsSingleLine() ? GetTextExtent(utf8Text) : Core::C2DSize(0, 0);
}

void CDrawSurface::Translate(const Core::C2DPoint& offset)
{
    // Offsets add up with earlier ones; RestoreState brings back the origin of the matching
    // SaveState.
    CGContextTranslateCTM(context, static_cast<CGFloat>(offset.x), static_cast<CGFloat>(offset.y));
}

Core::C2DPoint CDrawSurface::GetOrigin() const
{
    const CGAffineTransform transform = CGContextGetCTM(context);
    // The transform's translation is rounded and negated: a tx of 12 gives -12. CBitmapSurface
    // overrides this with an offset in its bitmap's pixels.
    return Core::C2DPoint(-ToInt(transform.tx + 0.5f), -ToInt(transform.ty + 0.5f));
}

Core::C2DRectangle CDrawSurface::GetClipBounds() const
{
    // The box is in user coordinates, so it moves with Translate. The origin is truncated and the
    // size rounded: 2.7 becomes 2 and a width of 10.6 becomes 11.
    const CGRect box = CGContextGetClipBoundingBox(context);
    return Core::C2DRectangle(ToInt(box.origin.x), ToInt(box.origin.y),
                              ToInt(box.size.width + 0.5f), ToInt(box.size.height + 0.5f));
}

void CDrawSurface::ClipToRect(const Core::C2DRectangle& rect)
{
    // Intersects with the clip already set, so the clip can only shrink; RestoreState is the way
    // back to a larger one.
    CGContextClipToRect(context, MakeRect(rect));
}

void CDrawSurface::SaveState()
{
    CGContextSaveGState(context);
    // The font and the background flag are not saved, so changes to them outlive RestoreState.
    colorStack.push_back(penColor);
}

void CDrawSurface::RestoreState()
{
    // The native stroke colour comes back with the graphics state.
    CGContextRestoreGState(context);
    // A restore without a matching save leaves the pen colour as it is, since taking from an empty
    // stack would be undefined.
    if (!colorStack.empty())
    {
        penColor = colorStack.back();
        colorStack.pop_back();
    }
}

CBitmapAdapter* CDrawSurface::GetAdapter() const
{
    // A null context, or one without pixel memory, has no bitmap to show, so GetBitmap answers
    // null.
    if (!GetBitmapContextData(context))
    {
        return nullptr;
    }
    if (!bitmapAdapter)
    {
        bitmapAdapter = new CBitmapAdapter(context);
    }
    else if (bitmapAdapter->GetSystemHandle() != context)
    {
        // Detached before it gets the new handle: SetSystemHandle leaves the old record and would
        // otherwise free the old context's pixels and release its reference.
        bitmapAdapter->Detach();
        bitmapAdapter->SetSystemHandle(context);
    }
    // The adapter remains the surface's: callers must not delete it, and it is gone after Detach
    // or the surface's destruction.
    return bitmapAdapter;
}

IBitmap* CDrawSurface::GetBitmap()
{
    return GetAdapter();
}

const IBitmap* CDrawSurface::GetBitmap() const
{
    return GetAdapter();
}

CGContextRef CDrawSurface::Detach()
{
    // The caller takes over the reference; with the member null, the destructor releases no
    // context.
    CGContextRef detached = context;
    context = nullptr;
    if (bitmapAdapter)
    {
        // The adapter lets go before it is deleted, so the pixels stay intact for whoever receives
        // the context.
        bitmapAdapter->Detach();
        delete bitmapAdapter;
        bitmapAdapter = nullptr;
    }
    return detached;
}

} // namespace Orvex::Graphics
