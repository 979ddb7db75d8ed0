#include "ControlsInternal.h"

#include <AppKit/NSGraphicsContext.h>
#include <CoreFoundation/CoreFoundation.h>
#include <CoreText/CoreText.h>

namespace OrvexCocoa
{

CGContextRef CurrentQuartzContext()
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    return graphics == nullptr ? nullptr : static_cast<CGContextRef>(graphics->graphicsPort());
}

void FillRect(CGContextRef context, NSRect rect, CRGB colour)
{
    CGContextSetRGBFillColor(context, colour.red, colour.green, colour.blue, 1);
    CGContextFillRect(context, NSRectToCGRect(rect));
}

void FrameRect(CGContextRef context, NSRect rect, CRGB colour)
{
    CGContextSetRGBStrokeColor(context, colour.red, colour.green, colour.blue, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, CGRectInset(NSRectToCGRect(rect), 0.5, 0.5));
}

CRGB ComponentsOf(NSColor* colour)
{
    NSColor* rgb =
        colour == nullptr ? nullptr : colour->colorUsingColorSpaceName(NSCalibratedRGBColorSpace);
    if (rgb == nullptr)
    {
        return {0.5, 0.5, 0.5};
    }
    return {rgb->redComponent(), rgb->greenComponent(), rgb->blueComponent()};
}

namespace
{

CTFontRef MakeFont(NSFont* font)
{
    const char* name = font != nullptr && font->fontName() != nullptr
                           ? font->fontName()->UTF8String()
                           : "DejaVu Sans";
    const CGFloat size = font != nullptr ? font->pointSize() : 13;
    CFStringRef fontName = CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8);
    CTFontRef ctFont = CTFontCreateWithName(fontName, size, nullptr);
    CFRelease(fontName);
    return ctFont;
}

} // namespace

CGFloat MeasureLabel(const char* text, NSFont* font)
{
    if (text == nullptr || text[0] == 0)
    {
        return 0;
    }
    CTFontRef ctFont = MakeFont(font);
    CFStringRef string = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
    double width = 0;
    if (ctFont != nullptr && string != nullptr)
    {
        const void* keys[] = {kCTFontAttributeName};
        const void* values[] = {ctFont};
        CFDictionaryRef attributes =
            CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
                               &kCFTypeDictionaryValueCallBacks);
        CFAttributedStringRef attributed = CFAttributedStringCreate(nullptr, string, attributes);
        if (CTLineRef line = CTLineCreateWithAttributedString(attributed))
        {
            width = CTLineGetTypographicBounds(line, nullptr, nullptr, nullptr);
            CFRelease(line);
        }
        CFRelease(attributed);
        CFRelease(attributes);
    }
    if (string != nullptr)
    {
        CFRelease(string);
    }
    if (ctFont != nullptr)
    {
        CFRelease(ctFont);
    }
    return static_cast<CGFloat>(width);
}

void DrawLabel(CGContextRef context, const char* text, NSFont* font, NSRect rect, bool centred,
               CGFloat inset, CRGB colour)
{
    if (text == nullptr || text[0] == 0)
    {
        return;
    }
    CTFontRef ctFont = MakeFont(font);
    CFStringRef string = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
    if (ctFont != nullptr && string != nullptr)
    {
        const void* keys[] = {kCTFontAttributeName};
        const void* values[] = {ctFont};
        CFDictionaryRef attributes =
            CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
                               &kCFTypeDictionaryValueCallBacks);
        CFAttributedStringRef attributed = CFAttributedStringCreate(nullptr, string, attributes);
        CTLineRef line = CTLineCreateWithAttributedString(attributed);
        if (line != nullptr)
        {
            CGFloat ascent = 0;
            CGFloat descent = 0;
            const double width = CTLineGetTypographicBounds(line, &ascent, &descent, nullptr);
            const CGFloat x =
                centred ? rect.origin.x + (rect.size.width - width) / 2 : rect.origin.x + inset;
            const CGFloat y = rect.origin.y + (rect.size.height - ascent - descent) / 2 + descent;
            CGContextSaveGState(context);
            CGContextClipToRect(context, NSRectToCGRect(rect));
            CGContextSetRGBFillColor(context, colour.red, colour.green, colour.blue, 1);
            CGContextSetTextMatrix(context, CGAffineTransformIdentity);
            CGContextSetTextPosition(context, x, y);
            CTLineDraw(line, context);
            CGContextRestoreGState(context);
            CFRelease(line);
        }
        CFRelease(attributed);
        CFRelease(attributes);
    }
    if (string != nullptr)
    {
        CFRelease(string);
    }
    if (ctFont != nullptr)
    {
        CFRelease(ctFont);
    }
}

void BuildControlClasses()
{
    BuildNSNumberClass();
    BuildNSCellClass();
    BuildNSControlClass();
    BuildNSButtonClass();
    BuildNSPopUpButtonClass();
    BuildNSTextFieldClass();
    BuildNSClipViewClass();
    BuildNSScrollViewClass();
    BuildNSTabViewItemClass();
    BuildNSTabViewClass();
}

} // namespace OrvexCocoa
