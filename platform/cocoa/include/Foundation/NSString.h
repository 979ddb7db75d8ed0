#pragma once

// Immutable text. Held as UTF-8 and UTF-16; length and characterAtIndex: count UTF-16 units.
// Not bridged with CFString: convert through UTF-8 (CFStringCreateWithCString, UTF8String).

#include <Foundation/NSObject.h>

struct NSString : NSObject
{
    OBJC_CLASS_VIEW(NSString)

    // An autoreleased string; the empty string for a null text.
    static NSString* stringWithUTF8String(const char* text);
    static NSString* string() { return stringWithUTF8String(""); }

    // A null text gives the empty string (the platform answers nil; nothing here relies on that).
    NSString* initWithUTF8String(const char* text)
    {
        return static_cast<NSString*>(
            objc_msgSend<id(const char*)>(this, OBJC_SEL("initWithUTF8String:"), text));
    }
    // Valid while the string lives.
    const char* UTF8String() { return objc_msgSend<const char*()>(this, OBJC_SEL("UTF8String")); }
    NSUInteger length() { return objc_msgSend<NSUInteger()>(this, OBJC_SEL("length")); }
    unichar characterAtIndex(NSUInteger index)
    {
        return objc_msgSend<unichar(NSUInteger)>(this, OBJC_SEL("characterAtIndex:"), index);
    }
    BOOL isEqualToString(NSString* other)
    {
        return objc_msgSend<BOOL(id)>(this, OBJC_SEL("isEqualToString:"), other);
    }
};
