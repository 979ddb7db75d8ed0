/*
 * Declares the C interface to Core Foundation arrays: opaque handles for fixed and mutable lists,
 * the callbacks that decide how values are owned and compared, and the functions that create, read
 * and change them. The callbacks are chosen when an array is created and apply to its values from
 * then on.
 */
#pragma once
// Ordered lists. With the CFType callbacks the values are retained and compared with CFEqual;
// with null callbacks they are plain pointers.

#include <CoreFoundation/CFBase.h>

// The pointer returned is the one the array stores.
typedef const void* (*CFArrayRetainCallBack)(CFAllocatorRef allocator, const void* value);
typedef void (*CFArrayReleaseCallBack)(CFAllocatorRef allocator, const void* value);
typedef CFStringRef (*CFArrayCopyDescriptionCallBack)(const void* value);
typedef Boolean (*CFArrayEqualCallBack)(const void* value1, const void* value2);

typedef struct
{
    CFIndex version;
    CFArrayRetainCallBack retain;
    CFArrayReleaseCallBack release;
    CFArrayCopyDescriptionCallBack copyDescription;
    CFArrayEqualCallBack equal;
} CFArrayCallBacks;

typedef void (*CFArrayApplierFunction)(const void* value, void* context);

// The two handles differ only in const, so a mutable array converts implicitly and can be passed
// to the reading functions, but not the other way round.
typedef const struct OrvexCFArray* CFArrayRef;
typedef struct OrvexCFArray* CFMutableArrayRef;

extern "C"
{
    extern const CFArrayCallBacks kCFTypeArrayCallBacks;

    CFTypeID CFArrayGetTypeID(void);
    // As with the other Create functions, the caller owns the result and has to CFRelease it.
    CFArrayRef CFArrayCreate(CFAllocatorRef alloc, const void** values, CFIndex numValues,
                             const CFArrayCallBacks* callBacks);
    CFArrayRef CFArrayCreateCopy(CFAllocatorRef alloc, CFArrayRef array);
    CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef alloc, CFIndex capacity,
                                           const CFArrayCallBacks* callBacks);
    CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef alloc, CFIndex capacity,
                                               CFArrayRef array);

    CFIndex CFArrayGetCount(CFArrayRef array);
    // Null for an index outside the array.
    const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);
    // values needs room for range.length pointers; they are borrowed, not retained for the caller.
    void CFArrayGetValues(CFArrayRef array, CFRange range, const void** values);
    Boolean CFArrayContainsValue(CFArrayRef array, CFRange range, const void* value);
    // Gives kCFNotFound when the value is not in the range.
    CFIndex CFArrayGetFirstIndexOfValue(CFArrayRef array, CFRange range, const void* value);
    void CFArrayApplyFunction(CFArrayRef array, CFRange range, CFArrayApplierFunction applier,
                              void* context);

    void CFArrayAppendValue(CFMutableArrayRef array, const void* value);
    // Values from index onward move up by one; an index equal to the count appends.
    void CFArrayInsertValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value);
    void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value);
    void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index);
    void CFArrayRemoveAllValues(CFMutableArrayRef array);
}
