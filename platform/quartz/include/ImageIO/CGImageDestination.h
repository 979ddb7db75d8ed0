#pragma once
// Images written to files. Only PNG ("public.png") is written, as 8-bit RGBA (not premultiplied),
// or RGB for an image without alpha.

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include <CoreGraphics/CGImage.h>

typedef struct OrvexCGImageDestination* CGImageDestinationRef;

extern "C"
{
    CFTypeID CGImageDestinationGetTypeID(void);
    // Null for a type other than "public.png" or a count other than 1. The file is written by
    // CGImageDestinationFinalize.
    CGImageDestinationRef CGImageDestinationCreateWithURL(CFURLRef url, CFStringRef type,
                                                          size_t count, CFDictionaryRef options);
    void CGImageDestinationAddImage(CGImageDestinationRef dest, CGImageRef image,
                                    CFDictionaryRef properties);
    // False when no image was added or the file cannot be written.
    bool CGImageDestinationFinalize(CGImageDestinationRef dest);
}
