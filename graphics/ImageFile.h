#pragma once

#include <CoreGraphics/CoreGraphics.h>

#include "core/Core/C2DSize.h"

namespace Orvex::Graphics
{

// Loading the image files skins name. Paths are used exactly as given; nothing else is opened. A
// missing, unreadable or corrupt file gives null (libpng writes its own message to stderr).
// hasAlpha may be null. Any thread, one call at a time per result.

// PNG files (".png" in any case) through the system's own decoder, everything else through the
// platform's image reader. The native image is the caller's (one reference). A null or empty path
// gives null and leaves hasAlpha untouched.
CGImageRef LoadImageFile(const char* path, bool* hasAlpha);
// A top-down 32-bit premultiplied bitmap context holding the decoded PNG, owned by the caller.
// hasAlpha is always set: true when a pixel is not fully opaque, false on every failure.
CGContextRef LoadPNGBitmapContext(const char* path, bool* hasAlpha);
// The platform's image reader. hasAlpha is always set: true for a 32-bit image, false on every
// failure.
CGImageRef LoadImageWithImageSource(const char* path, bool* hasAlpha);
// The size LoadImageFile would decode the file to, read from its header alone (nothing is
// decoded): both of its roads decode PNG only, whose header is its signature followed by the
// IHDR chunk. False for a file that is not one (neither road would decode it), or whose header
// declares a side of 0.
bool ReadImageFileSize(const char* path, Core::C2DSize& size);

} // namespace Orvex::Graphics
