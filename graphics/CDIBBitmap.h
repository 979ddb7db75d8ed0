#pragma once

#include "graphics/CSharedBitmap.h"

namespace Orvex::Graphics
{

// A bitmap that makes its own zero-filled, top-down context of a size and a requested depth:
// 1 or 8 bits give 8-bit grey, 16 bits x1r5g5b5, 24 or 32 bits 32-bit premultiplied. A zero
// side or another depth gives no context.
class CDIBBitmap : public CSharedBitmap
{
public:
    CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel);

    // The context's depth (kept as the requested one) or, without a context, the requested one.
    int GetBitsPerPixel() const override;

private:
    mutable int requestedBitsPerPixel;
};

} // namespace Orvex::Graphics
