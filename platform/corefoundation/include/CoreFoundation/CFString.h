#pragma once
// Immutable and mutable Unicode strings. The text is held as UTF-16 (lengths and indexes count
// UTF-16 units, as on the platform) together with its UTF-8 form.

#include <CoreFoundation/CFBase.h>

typedef UInt32 CFStringEncoding;

enum
{
    kCFStringEncodingMacRoman = 0,
    kCFStringEncodingWindowsLatin1 = 0x0500,
    kCFStringEncodingISOLatin1 = 0x0201,
    kCFStringEncodingNextStepLatin = 0x0B01,
    kCFStringEncodingASCII = 0x0600,
    kCFStringEncodingUnicode = 0x0100,
    kCFStringEncodingUTF8 = 0x08000100,
    kCFStringEncodingNonLossyASCII = 0x0BFF,
    kCFStringEncodingUTF16 = 0x0100,
    kCFStringEncodingUTF16BE = 0x10000100,
    kCFStringEncodingUTF16LE = 0x14000100,
    kCFStringEncodingUTF32 = 0x0c000100,
    kCFStringEncodingInvalidId = 0xffffffffU
};

typedef CFOptionFlags CFStringCompareFlags;
enum
{
    kCFCompareCaseInsensitive = 1,
    kCFCompareBackwards = 4,
    kCFCompareAnchored = 8,
    kCFCompareNonliteral = 16,
    kCFCompareLocalized = 32,
    kCFCompareNumerically = 64
};

extern "C"
{
    CFTypeID CFStringGetTypeID(void);

    // Null when the bytes are not valid in the encoding. Supported encodings: UTF-8, ASCII,
    // ISO Latin 1 and Windows Latin 1 (taken as ISO Latin 1), Mac Roman (ASCII part only),
    // UTF-16 in host order (CreateWithBytes only).
    CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr,
                                          CFStringEncoding encoding);
    CFStringRef CFStringCreateWithBytes(CFAllocatorRef alloc, const UInt8* bytes, CFIndex numBytes,
                                        CFStringEncoding encoding,
                                        Boolean isExternalRepresentation);
    CFStringRef CFStringCreateWithCharacters(CFAllocatorRef alloc, const UniChar* chars,
                                             CFIndex numChars);
    CFStringRef CFStringCreateCopy(CFAllocatorRef alloc, CFStringRef string);
    CFStringRef CFStringCreateWithSubstring(CFAllocatorRef alloc, CFStringRef string,
                                            CFRange range);
    // printf-style formatting of C values (%d, %s, %f, ...); %@ inserts an object's description.
    CFStringRef CFStringCreateWithFormat(CFAllocatorRef alloc, CFTypeRef formatOptions,
                                         CFStringRef format, ...);

    CFIndex CFStringGetLength(CFStringRef string);
    UniChar CFStringGetCharacterAtIndex(CFStringRef string, CFIndex index);
    void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer);
    // The inner text when it is available in the encoding without conversion (UTF-8 always, ASCII
    // and Mac Roman when the text is pure ASCII), else null. Valid while the string lives.
    const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding encoding);
    // Copies the text with a terminating 0; false when it does not fit or cannot be converted.
    Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize,
                               CFStringEncoding encoding);
    CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
    // Converts the range into bytes; answers the number of UTF-16 units converted.
    CFIndex CFStringGetBytes(CFStringRef string, CFRange range, CFStringEncoding encoding,
                             UInt8 lossByte, Boolean isExternalRepresentation, UInt8* buffer,
                             CFIndex maxBufLen, CFIndex* usedBufLen);

    CFComparisonResult CFStringCompare(CFStringRef first, CFStringRef second,
                                       CFStringCompareFlags options);
    Boolean CFStringHasPrefix(CFStringRef string, CFStringRef prefix);
    Boolean CFStringHasSuffix(CFStringRef string, CFStringRef suffix);
    CFRange CFStringFind(CFStringRef string, CFStringRef toFind, CFStringCompareFlags options);
    SInt32 CFStringGetIntValue(CFStringRef string);
    double CFStringGetDoubleValue(CFStringRef string);

    CFMutableStringRef CFStringCreateMutable(CFAllocatorRef alloc, CFIndex maxLength);
    CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef alloc, CFIndex maxLength,
                                                 CFStringRef string);
    void CFStringAppend(CFMutableStringRef string, CFStringRef appended);
    void CFStringAppendCString(CFMutableStringRef string, const char* cStr,
                               CFStringEncoding encoding);
    void CFStringAppendCharacters(CFMutableStringRef string, const UniChar* chars,
                                  CFIndex numChars);
    void CFStringAppendFormat(CFMutableStringRef string, CFTypeRef formatOptions,
                              CFStringRef format, ...);
    void CFStringReplaceAll(CFMutableStringRef string, CFStringRef replacement);
    void CFStringDelete(CFMutableStringRef string, CFRange range);
    void CFStringInsert(CFMutableStringRef string, CFIndex index, CFStringRef inserted);

    // The string constant behind CFSTR: one immortal string per distinct text (UTF-8).
    CFStringRef OrvexCFStringMakeConstant(const char* utf8);
}

// A constant string from a literal; never released (releasing it does nothing).
#define CFSTR(literal) OrvexCFStringMakeConstant("" literal "")
