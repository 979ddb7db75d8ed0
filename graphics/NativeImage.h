#pragma once

#include <cstddef>

#include <CoreGraphics/CoreGraphics.h>

#include "core/Core/C2DSize.h"

namespace Orvex::Graphics
{

// Native images over a bitmap context's pixels, and small queries on native images. Images
// answered are owned by the caller (one reference). Main thread.

// An image reading the context's current pixel memory without a copy, for as long as it lives;
// the release callback is called with the information and the memory when the image lets the
// memory go. A depth without a layout gives a copy instead. With adoptContext the context is
// released here and the pixel memory goes with the image (freed by FreePixelMemory unless a
// callback is given). Null for a null context.
CGImageRef CreateNativeImage(CGContextRef context, bool adoptContext,
                             CGDataProviderReleaseDataCallback releaseCallback, void* information);
// The image becomes the owner of the context's pixel memory; the context is released at once.
CGImageRef CreateImageAdoptingContext(CGContextRef context);

// Release callback that frees the pixel memory.
void FreePixelMemory(void* information, const void* memory, size_t size);
// Release callback of an image made by a shared bitmap record (the information): drops the
// image's share and, when that was the last, frees the pixel memory.
void ReleaseImageShare(void* information, const void* memory, size_t size);

// Width and height rounded to the nearest integer; 0x0 for a null image.
Core::C2DSize GetNativeImageSize(CGImageRef image);
// 0 for a null image.
int GetNativeImageBitsPerPixel(CGImageRef image);

} // namespace Orvex::Graphics
