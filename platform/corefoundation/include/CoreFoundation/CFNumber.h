#pragma once
// Boxed numbers and the two boolean constants.

#include <CoreFoundation/CFBase.h>

typedef const struct OrvexCFBoolean* CFBooleanRef;
typedef const struct OrvexCFNumber* CFNumberRef;

typedef enum
{
    kCFNumberSInt8Type = 1,
    kCFNumberSInt16Type = 2,
    kCFNumberSInt32Type = 3,
    kCFNumberSInt64Type = 4,
    kCFNumberFloat32Type = 5,
    kCFNumberFloat64Type = 6,
    kCFNumberCharType = 7,
    kCFNumberShortType = 8,
    kCFNumberIntType = 9,
    kCFNumberLongType = 10,
    kCFNumberLongLongType = 11,
    kCFNumberFloatType = 12,
    kCFNumberDoubleType = 13,
    kCFNumberCFIndexType = 14,
    kCFNumberNSIntegerType = 15,
    kCFNumberCGFloatType = 16,
    kCFNumberMaxType = 16
} CFNumberType;

extern "C"
{
    extern const CFBooleanRef kCFBooleanTrue;
    extern const CFBooleanRef kCFBooleanFalse;
    CFTypeID CFBooleanGetTypeID(void);
    Boolean CFBooleanGetValue(CFBooleanRef boolean);

    CFTypeID CFNumberGetTypeID(void);
    // Null for an unknown type or a null value pointer.
    CFNumberRef CFNumberCreate(CFAllocatorRef alloc, CFNumberType type, const void* valuePtr);
    CFNumberType CFNumberGetType(CFNumberRef number);
    CFIndex CFNumberGetByteSize(CFNumberRef number);
    Boolean CFNumberIsFloatType(CFNumberRef number);
    // Converts to the asked type; false when the conversion loses information.
    Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* valuePtr);
    CFComparisonResult CFNumberCompare(CFNumberRef first, CFNumberRef second, void* context);
}
