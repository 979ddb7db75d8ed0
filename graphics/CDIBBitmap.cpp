/*
 * Makes its own context and remembers the depth, so that Resize can build another after the
 * context is gone.
 */
#include "graphics/CDIBBitmap.h"

#include "graphics/BitmapContext.h"

namespace Orvex::Graphics
{

CDIBBitmap::CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel)
    : CSharedBitmap(CreateTopDownBitmapContext(size, bitsPerPixel)),
      requestedBitsPerPixel(bitsPerPixel)
{
}

int CDIBBitmap::GetBitsPerPixel() const
{
    if (GetSystemHandle())
    {
        // A request for 24 becomes the 32 that the context really has.
        requestedBitsPerPixel = CSharedBitmap::GetBitsPerPixel();
    }
    return requestedBitsPerPixel;
}

} // namespace Orvex::Graphics
