#pragma once
// Colours: components in a colour space followed by alpha, each 0 to 1.

#include <CoreGraphics/CGColorSpace.h>

typedef struct OrvexCGColor* CGColorRef;

extern "C"
{
    extern const CFStringRef kCGColorWhite;
    extern const CFStringRef kCGColorBlack;
    extern const CFStringRef kCGColorClear;

    CFTypeID CGColorGetTypeID(void);
    // components: the space's components then alpha. Null for a null space or components.
    CGColorRef CGColorCreate(CGColorSpaceRef space, const CGFloat* components);
    CGColorRef CGColorCreateGenericRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    CGColorRef CGColorCreateGenericGray(CGFloat gray, CGFloat alpha);
    CGColorRef CGColorCreateCopy(CGColorRef color);
    CGColorRef CGColorCreateCopyWithAlpha(CGColorRef color, CGFloat alpha);
    // A constant colour for the names above (not to be released); null for other names.
    CGColorRef CGColorGetConstantColor(CFStringRef colorName);
    CGColorRef CGColorRetain(CGColorRef color);
    void CGColorRelease(CGColorRef color);
    bool CGColorEqualToColor(CGColorRef color1, CGColorRef color2);
    size_t CGColorGetNumberOfComponents(CGColorRef color);
    const CGFloat* CGColorGetComponents(CGColorRef color);
    CGFloat CGColorGetAlpha(CGColorRef color);
    // Not retained for the caller.
    CGColorSpaceRef CGColorGetColorSpace(CGColorRef color);
}
