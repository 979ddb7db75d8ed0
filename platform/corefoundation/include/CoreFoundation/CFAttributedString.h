#pragma once
// Strings with attributes. The stand-in keeps one attribute dictionary for the whole string,
// which is what single-line text layout (Core Text's lines) reads.

#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFDictionary.h>

typedef const struct OrvexCFAttributedString* CFAttributedStringRef;

extern "C"
{
    CFTypeID CFAttributedStringGetTypeID(void);
    // Copies the string and the attributes (keys and values retained). Null for a null string.
    CFAttributedStringRef CFAttributedStringCreate(CFAllocatorRef alloc, CFStringRef str,
                                                   CFDictionaryRef attributes);
    CFStringRef CFAttributedStringGetString(CFAttributedStringRef aStr);
    CFIndex CFAttributedStringGetLength(CFAttributedStringRef aStr);
    // The whole-string attributes (never null; possibly empty); effectiveRange gets the whole
    // string. Null for an index outside the string.
    CFDictionaryRef CFAttributedStringGetAttributes(CFAttributedStringRef aStr, CFIndex loc,
                                                    CFRange* effectiveRange);
    CFTypeRef CFAttributedStringGetAttribute(CFAttributedStringRef aStr, CFIndex loc,
                                             CFStringRef attrName, CFRange* effectiveRange);
}
