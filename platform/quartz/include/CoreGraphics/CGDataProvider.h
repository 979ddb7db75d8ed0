#pragma once
// Data providers: the bytes behind an image. A provider made over memory reads it in place, so
// later writes into the memory show in every image made over it; the release callback runs when
// the last reference to the provider goes (the images it backs hold references).

#include <CoreFoundation/CFData.h>
#include <CoreGraphics/CGBase.h>

typedef struct OrvexCGDataProvider* CGDataProviderRef;
typedef void (*CGDataProviderReleaseDataCallback)(void* info, const void* data, size_t size);

extern "C"
{
    CFTypeID CGDataProviderGetTypeID(void);
    CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
                                                   CGDataProviderReleaseDataCallback releaseData);
    // Holds a reference to the data.
    CGDataProviderRef CGDataProviderCreateWithCFData(CFDataRef data);
    CGDataProviderRef CGDataProviderRetain(CGDataProviderRef provider);
    void CGDataProviderRelease(CGDataProviderRef provider);
    // A copy of the bytes (caller releases).
    CFDataRef CGDataProviderCopyData(CGDataProviderRef provider);

    // Stand-in extension: the bytes in place and their size (for the drawing code).
    const void* OrvexCGDataProviderGetBytes(CGDataProviderRef provider, size_t* size);
}
