#pragma once

namespace Orvex::Core
{
struct C2DPoint;
}

namespace Orvex::Graphics
{

class CDIBBitmap;
class ISharedImage;
class IBitmap;
class IImage;

// Pictures derived from images for hit testing and masking; main thread. Objects answered are new
// and owned by the caller.

// Draws the whole image into the bitmap at destination; nothing when the bitmap gives no surface.
void DrawImageToBitmap(const IImage& image, IBitmap& bitmap, const Core::C2DPoint& destination);
// A grey (8-bit) bitmap of the image's size whose level at each pixel is the image's alpha there;
// null when no bitmap of that size can be made.
CDIBBitmap* CreateAlphaMask(const IImage& image);
// A new 32-bit bitmap of the colour bitmap's size whose alpha is the mask's luminance and whose
// colours are premultiplied by it. Both must be 32-bit bitmaps of the same size; otherwise null.
CDIBBitmap* ApplyMaskToBitmap(const IBitmap& colour, const IBitmap& mask);
// The image with the mask image's luminance as its alpha; a smaller mask leaves the rest
// transparent, a larger one is cut to the image's size. Null when the bitmaps cannot be made.
ISharedImage* CreateMaskedImage(const IImage& image, const IImage& mask);

} // namespace Orvex::Graphics
