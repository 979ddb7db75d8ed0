/*
 * Draws the shared parts of controls (fills, frames, focus rings, check marks and one-line labels)
 * into a Quartz context that the caller passes in. Labels go through Core Text: measuring and
 * drawing build the same kind of line from text and font, so a measured width matches what is
 * drawn. The list of control class builders also lives here.
 */
#include "ControlsInternal.h"
#include "core/Core/Utf8.h"

#include <AppKit/NSGraphicsContext.h>
#include <AppKit/NSWindow.h>
#include <CoreFoundation/CoreFoundation.h>
#include <CoreText/CoreText.h>

#include <algorithm>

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
    // A stroke is centred on its path, so half a unit of inset keeps the line inside: a rectangle
    // from 0 to 10 is stroked along 0.5 and 9.5.
    CGContextStrokeRect(context, CGRectInset(NSRectToCGRect(rect), 0.5, 0.5));
}

bool HasKeyboardFocus(id view)
{
    NSWindow* window = view != nil ? static_cast<NSView*>(view)->window() : nullptr;
    // False for a nil view and for one in no window.
    return window != nullptr && window->firstResponder() == view;
}

void DrawFocusRing(CGContextRef context, NSRect rect)
{
    CGContextSetRGBStrokeColor(context, 0.23, 0.52, 0.95, 1);
    CGContextSetLineWidth(context, 2);
    CGContextStrokeRect(context, CGRectInset(NSRectToCGRect(rect), 1, 1));
}

void DrawCheckMark(CGContextRef context, NSRect box, CRGB colour)
{
    const CGFloat x = box.origin.x;
    const CGFloat y = box.origin.y;
    const CGFloat w = box.size.width;
    const CGFloat h = box.size.height;
    CGContextSaveGState(context);
    CGContextSetRGBStrokeColor(context, colour.red, colour.green, colour.blue, 1);
    // A box 14 wide gets a line of 2; below 10.5 the minimum of 1.5 applies.
    CGContextSetLineWidth(context, std::max<CGFloat>(1.5f, w / 7));
    CGContextSetLineCap(context, kCGLineCapRound);
    CGContextSetLineJoin(context, kCGLineJoinRound);
    // Fractions count from the bottom-left with y upwards: in a box of 10 at the origin the mark
    // runs from (2.2, 5.2) down to (4.2, 2.8), then up to (8, 7.6).
    CGContextMoveToPoint(context, x + w * 0.22f, y + h * 0.52f);
    CGContextAddLineToPoint(context, x + w * 0.42f, y + h * 0.28f);
    CGContextAddLineToPoint(context, x + w * 0.80f, y + h * 0.76f);
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
}

CRGB ComponentsOf(NSColor* colour)
{
    // Components are read only from the converted colour; a failed conversion ends in the grey
    // below.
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

// The caller owns the font returned and releases it.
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

// The one-line text of a label in its font; null for an empty text or a font or text that
// cannot be made.
CTLineRef CreateLabelLine(const char* text, NSFont* font)
{
    // With no line, MeasureLabel answers 0 and DrawLabel draws nothing.
    if (text == nullptr || text[0] == 0)
    {
        return nullptr;
    }
    CTLineRef line = nullptr;
    CTFontRef ctFont = MakeFont(font);
    // Drawn as it reads (a malformed byte as U+FFFD), where a string would refuse it whole.
    CFStringRef string = CFStringCreateWithCString(
        nullptr, Orvex::Core::WellFormedUtf8(text).c_str(), kCFStringEncodingUTF8);
    if (ctFont != nullptr && string != nullptr)
    {
        const void* keys[] = {kCTFontAttributeName};
        const void* values[] = {ctFont};
        CFDictionaryRef attributes =
            CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
                               &kCFTypeDictionaryValueCallBacks);
        CFAttributedStringRef attributed = CFAttributedStringCreate(nullptr, string, attributes);
        line = CTLineCreateWithAttributedString(attributed);
        // The line stays usable after these releases; it belongs to the caller.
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
    return line;
}

} // namespace

CGFloat MeasureLabel(const char* text, NSFont* font)
{
    CTLineRef line = CreateLabelLine(text, font);
    if (line == nullptr)
    {
        return 0;
    }
    const double width = CTLineGetTypographicBounds(line, nullptr, nullptr, nullptr);
    CFRelease(line);
    return static_cast<CGFloat>(width);
}

void DrawLabel(CGContextRef context, const char* text, NSFont* font, NSRect rect, bool centred,
               CGFloat inset, CRGB colour)
{
    CTLineRef line = CreateLabelLine(text, font);
    if (line == nullptr)
    {
        return;
    }
    CGFloat ascent = 0;
    CGFloat descent = 0;
    const double width = CTLineGetTypographicBounds(line, &ascent, &descent, nullptr);
    // Centred text wider than the rectangle starts left of it: 120 in 100 gives an offset of -10,
    // and the clip cuts both ends.
    const CGFloat x =
        centred ? rect.origin.x + (rect.size.width - width) / 2 : rect.origin.x + inset;
    // This is the baseline, not the bottom of the text: height 20, ascent 12 and descent 4 give 2
    // + 4 = 6, so the text spans 2 to 18.
    const CGFloat y = rect.origin.y + (rect.size.height - ascent - descent) / 2 + descent;
    CGContextSaveGState(context);
    CGContextClipToRect(context, NSRectToCGRect(rect));
    CGContextSetRGBFillColor(context, colour.red, colour.green, colour.blue, 1);
    // The text matrix is not part of the saved graphics state, so one left by earlier text would
    // still apply. It is reset before the position is set, because the position is stored in it.
    CGContextSetTextMatrix(context, CGAffineTransformIdentity);
    CGContextSetTextPosition(context, x, y);
    CTLineDraw(line, context);
    CGContextRestoreGState(context);
    CFRelease(line);
}

// The order matters: NSControl is built before NSButton, and NSButton before NSPopUpButton, as
// each is the next one's superclass.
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
