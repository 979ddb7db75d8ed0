#pragma once

#include <CoreGraphics/CoreGraphics.h>

#include "core/Core/CEventProvider.h"

namespace Orvex::Graphics
{

// The one record per native bitmap context in use: the bitmaps that share the context and the
// native images made over its pixels each hold one share. It keeps the context reference its
// creator handed over and never retains it again; the last share releases it and destroys the
// record. Main thread; the count is not atomic.
struct CSharedBitmapRecord
{
    // One share, held by the bitmap that adopts the context (null allowed).
    explicit CSharedBitmapRecord(CGContextRef nativeContext);

    CSharedBitmapRecord(const CSharedBitmapRecord&) = delete;
    CSharedBitmapRecord& operator=(const CSharedBitmapRecord&) = delete;

    void AddShare();
    // Drops one share; the last releases the context and deletes the record. The pixel memory is
    // not freed here: that is the last holder's task.
    void Release();
    // A native image over the context's pixels, without a copy, holding one more share until
    // the image is released; null when none can be made.
    CGImageRef CreateImage();

    // Notified after every change of the count; nothing in the system listens to it.
    Core::CEventProvider shareCountChanged;
    CGContextRef context;
    int shareCount;

private:
    ~CSharedBitmapRecord() = default;
};

} // namespace Orvex::Graphics
