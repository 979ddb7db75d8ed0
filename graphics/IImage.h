#pragma once

#include <CoreGraphics/CoreGraphics.h>

#include "core/Core/C2DSize.h"

namespace Orvex
{
namespace Graphics
{

// A read-only picture over a native image; nothing changes its pixels, except that an image
// made over a bitmap's memory shows what is drawn into that bitmap later. Made on the thread that
// builds a skin, used on the main thread; deleted by its owner through the virtual destructor.
class IImage
{
public:
    // The native image, kept by the image (may be null).
    virtual CGImageRef GetSystemHandle() const = 0;
    virtual CGImageRef GetSystemHandle() = 0;
    // Width and height rounded to the nearest integer; 0 x 0 without a native image.
    virtual Core::C2DSize GetSize() const = 0;
    // 0 without a native image.
    virtual int GetBitsPerPixel() const = 0;
    virtual ~IImage() {}
};

} // namespace Graphics
} // namespace Orvex
