#pragma once
// Byte buffers.

#include <CoreFoundation/CFBase.h>

typedef const struct OrvexCFData* CFDataRef;
typedef struct OrvexCFData* CFMutableDataRef;

extern "C"
{
    CFTypeID CFDataGetTypeID(void);
    CFDataRef CFDataCreate(CFAllocatorRef alloc, const UInt8* bytes, CFIndex length);
    // Uses the bytes in place; they are freed with free() at the end unless the deallocator is
    // kCFAllocatorNull.
    CFDataRef CFDataCreateWithBytesNoCopy(CFAllocatorRef alloc, const UInt8* bytes, CFIndex length,
                                          CFAllocatorRef bytesDeallocator);
    CFMutableDataRef CFDataCreateMutable(CFAllocatorRef alloc, CFIndex capacity);
    CFIndex CFDataGetLength(CFDataRef data);
    const UInt8* CFDataGetBytePtr(CFDataRef data);
    UInt8* CFDataGetMutableBytePtr(CFMutableDataRef data);
    void CFDataGetBytes(CFDataRef data, CFRange range, UInt8* buffer);
    void CFDataAppendBytes(CFMutableDataRef data, const UInt8* bytes, CFIndex length);
    void CFDataSetLength(CFMutableDataRef data, CFIndex length);
}
