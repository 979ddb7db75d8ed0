#pragma once
// Core Foundation's base: reference-counted objects behind opaque references, allocators,
// ranges. Every object of the platform stand-ins (strings, dictionaries, run loops, Quartz
// contexts, images, fonts, shapes) is released with CFRelease. Reference counts are atomic:
// objects may be retained and released on any thread; mutable objects are used by one thread at a
// time unless their header says otherwise.

#include <MacTypes.h>
#include <stddef.h>

typedef signed long CFIndex;
typedef unsigned long CFTypeID;
typedef unsigned long CFOptionFlags;
typedef unsigned long CFHashCode;
typedef const void* CFTypeRef;

typedef const struct OrvexCFAllocator* CFAllocatorRef;
typedef const struct OrvexCFString* CFStringRef;
typedef struct OrvexCFString* CFMutableStringRef;
typedef const struct OrvexCFNull* CFNullRef;

typedef struct
{
    CFIndex location;
    CFIndex length;
} CFRange;

inline CFRange CFRangeMake(CFIndex location, CFIndex length)
{
    CFRange range = {location, length};
    return range;
}

typedef enum
{
    kCFCompareLessThan = -1,
    kCFCompareEqualTo = 0,
    kCFCompareGreaterThan = 1
} CFComparisonResult;

enum
{
    kCFNotFound = -1
};

extern "C"
{
    // All allocators are the C heap; kCFAllocatorNull frees nothing (for the NoCopy variants).
    extern const CFAllocatorRef kCFAllocatorDefault;
    extern const CFAllocatorRef kCFAllocatorSystemDefault;
    extern const CFAllocatorRef kCFAllocatorMalloc;
    extern const CFAllocatorRef kCFAllocatorNull;

    extern const CFNullRef kCFNull;
    CFTypeID CFNullGetTypeID(void);

    // CFRetain answers its argument; both ignore nothing: a null reference is a caller fault and
    // is answered with null / ignored.
    CFTypeRef CFRetain(CFTypeRef object);
    void CFRelease(CFTypeRef object);
    CFIndex CFGetRetainCount(CFTypeRef object);
    CFTypeID CFGetTypeID(CFTypeRef object);
    Boolean CFEqual(CFTypeRef first, CFTypeRef second);
    CFHashCode CFHash(CFTypeRef object);
    // A new string describing the object (owned by the caller).
    CFStringRef CFCopyDescription(CFTypeRef object);
    CFStringRef CFCopyTypeIDDescription(CFTypeID typeID);
    // Writes the description to the standard error stream.
    void CFShow(CFTypeRef object);
}
