#pragma once
// Attribute names for attributed strings laid out by Core Text.

#include <CoreFoundation/CFString.h>

typedef SInt32 CTUnderlineStyle;
enum
{
    kCTUnderlineStyleNone = 0x00,
    kCTUnderlineStyleSingle = 0x01,
    kCTUnderlineStyleThick = 0x02,
    kCTUnderlineStyleDouble = 0x09
};

extern "C"
{
    // Value: a CTFontRef. Without it the text is laid out in 12-point DejaVu Sans.
    extern const CFStringRef kCTFontAttributeName;
    // Value: a CGColorRef. Without it the text takes the context's fill colour.
    extern const CFStringRef kCTForegroundColorAttributeName;
    // Value: a CFBooleanRef; true makes the text take the context's fill colour.
    extern const CFStringRef kCTForegroundColorFromContextAttributeName;
    // Value: a CFNumberRef holding a CTUnderlineStyle (single, thick and double draw one line,
    // thick twice as thick).
    extern const CFStringRef kCTUnderlineStyleAttributeName;
    // Value: a CFNumberRef: extra space after each character, in points.
    extern const CFStringRef kCTKernAttributeName;
}
