#pragma once

#include "graphics/IBitmap.h"

namespace Orvex::Graphics
{

// A bitmap whose context several holders share by count; every share reads and writes the same
// pixels, and the last one to go frees them. Main thread; the counts are not atomic.
class ISharedBitmap : public virtual IBitmap
{
public:
    // A new share, owned by the caller.
    virtual ISharedBitmap* CreateShare() const = 0;
    virtual ISharedBitmap* CreateShare() = 0;
    // Bitmaps and live images on the same context.
    virtual int GetShareCount() const = 0;
};

} // namespace Orvex::Graphics
