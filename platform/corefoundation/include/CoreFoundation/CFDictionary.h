/*
 * Declares the C interface through which keys and values, held as untyped pointers, are stored,
 * looked up and walked. The callback tables given at creation decide how entries are retained,
 * released and compared, so they settle ownership for the table's contents. Create functions hand
 * back a reference that the caller gives up with CFRelease.
 */
#pragma once
// Key-value tables. With the CFType callbacks keys and values are retained and keys compared with
// CFEqual; with null callbacks they are plain pointers compared by identity and not retained.

#include <CoreFoundation/CFBase.h>

typedef const void* (*CFDictionaryRetainCallBack)(CFAllocatorRef allocator, const void* value);
typedef void (*CFDictionaryReleaseCallBack)(CFAllocatorRef allocator, const void* value);
typedef CFStringRef (*CFDictionaryCopyDescriptionCallBack)(const void* value);
typedef Boolean (*CFDictionaryEqualCallBack)(const void* value1, const void* value2);
// Keys that the equal callback calls equal must hash alike, or a lookup can miss an entry that is
// present.
typedef CFHashCode (*CFDictionaryHashCallBack)(const void* value);

typedef struct
{
    CFIndex version;
    CFDictionaryRetainCallBack retain;
    CFDictionaryReleaseCallBack release;
    CFDictionaryCopyDescriptionCallBack copyDescription;
    CFDictionaryEqualCallBack equal;
    CFDictionaryHashCallBack hash;
} CFDictionaryKeyCallBacks;

// Has no hash member, unlike the key callbacks, because lookups go by key.
typedef struct
{
    CFIndex version;
    CFDictionaryRetainCallBack retain;
    CFDictionaryReleaseCallBack release;
    CFDictionaryCopyDescriptionCallBack copyDescription;
    CFDictionaryEqualCallBack equal;
} CFDictionaryValueCallBacks;

typedef void (*CFDictionaryApplierFunction)(const void* key, const void* value, void* context);

// Both names point to the same struct, so a mutable reference passes wherever a read-only one is
// expected, while the reverse needs a cast.
typedef const struct OrvexCFDictionary* CFDictionaryRef;
typedef struct OrvexCFDictionary* CFMutableDictionaryRef;

extern "C"
{
    extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
    extern const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks;
    extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;

    CFTypeID CFDictionaryGetTypeID(void);
    CFDictionaryRef CFDictionaryCreate(CFAllocatorRef alloc, const void** keys, const void** values,
                                       CFIndex numValues,
                                       const CFDictionaryKeyCallBacks* keyCallBacks,
                                       const CFDictionaryValueCallBacks* valueCallBacks);
    CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef alloc, CFDictionaryRef dict);
    CFMutableDictionaryRef
    CFDictionaryCreateMutable(CFAllocatorRef alloc, CFIndex capacity,
                              const CFDictionaryKeyCallBacks* keyCallBacks,
                              const CFDictionaryValueCallBacks* valueCallBacks);
    CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef alloc, CFIndex capacity,
                                                         CFDictionaryRef dict);

    CFIndex CFDictionaryGetCount(CFDictionaryRef dict);
    // Null when the key is absent.
    const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key);
    // Tells a key stored with a null value apart from an absent key; CFDictionaryGetValue answers
    // null for both.
    Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key,
                                          const void** value);
    Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key);
    // Keys and values in insertion order.
    void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys, const void** values);
    void CFDictionaryApplyFunction(CFDictionaryRef dict, CFDictionaryApplierFunction applier,
                                   void* context);

    // Set, add and replace differ in how they treat an existing key: set stores either way, add
    // leaves a present key's value alone, and replace does nothing when the key is absent. With
    // A=1 stored, adding A=2 keeps 1, while setting or replacing gives 2.
    void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value);
    void CFDictionaryAddValue(CFMutableDictionaryRef dict, const void* key, const void* value);
    void CFDictionaryReplaceValue(CFMutableDictionaryRef dict, const void* key, const void* value);
    void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key);
    void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dict);
}
