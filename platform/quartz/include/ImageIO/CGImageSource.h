#pragma once
// Image files read into images. PNG is decoded (recognised by its content, whatever the file is
// called); an opaque picture gives a 24-bit RGB image (R G B bytes, kCGImageAlphaNone), one with
// transparency (an alpha channel or a transparency chunk) a 32-bit image with premultiplied alpha
// first, 32-bit little endian (B G R A bytes, 0x2002). Options are accepted and ignored: every
// image is decoded at once and held in memory.

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include <CoreGraphics/CGImage.h>

typedef struct OrvexCGImageSource* CGImageSourceRef;

typedef enum
{
    kCGImageStatusUnexpectedEOF = -5,
    kCGImageStatusInvalidData = -4,
    kCGImageStatusUnknownType = -3,
    kCGImageStatusReadingHeader = -2,
    kCGImageStatusIncomplete = -1,
    kCGImageStatusComplete = 0
} CGImageSourceStatus;

extern "C"
{
    extern const CFStringRef kCGImageSourceTypeIdentifierHint;
    extern const CFStringRef kCGImageSourceShouldCache;
    extern const CFStringRef kCGImageSourceShouldCacheImmediately;
    extern const CFStringRef kCGImageSourceShouldAllowFloat;
    // Its text is "kCGImageSourceShouldPreferRGB32".
    extern const CFStringRef kCGImageSourceShouldPreferRGB32;

    CFTypeID CGImageSourceGetTypeID(void);
    // Null when the file cannot be read.
    CGImageSourceRef CGImageSourceCreateWithURL(CFURLRef url, CFDictionaryRef options);
    CGImageSourceRef CGImageSourceCreateWithData(CFDataRef data, CFDictionaryRef options);
    // "public.png", or null for data of an unknown kind.
    CFStringRef CGImageSourceGetType(CGImageSourceRef source);
    // 1 for a readable picture, else 0.
    size_t CGImageSourceGetCount(CGImageSourceRef source);
    CGImageSourceStatus CGImageSourceGetStatus(CGImageSourceRef source);
    // Null for an index other than 0 or a picture that cannot be decoded.
    CGImageRef CGImageSourceCreateImageAtIndex(CGImageSourceRef source, size_t index,
                                               CFDictionaryRef options);
}
