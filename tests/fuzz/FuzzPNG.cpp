// Picture files of skins: the bytes as a ".png" file through the loader skins use, and through
// the platform's image reader, then the decoded image drawn once. A picture must cost memory in
// proportion to its pixels and never crash the editor.

#include "tests/fuzz/FuzzSupport.h"

#include "graphics/ImageFile.h"

#include <CoreGraphics/CoreGraphics.h>

using namespace Orvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzTests::CScratchFolder::Get().Path("picture.png");
    if (!FuzzTests::WriteFile(path, data, size))
        return 0;
    bool alpha = false;
    if (CGImageRef image = Graphics::LoadImageFile(path.c_str(), &alpha))
    {
        CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
        CGContextRef target =
            CGBitmapContextCreate(nullptr, 16, 16, 8, 64, space, kCGImageAlphaPremultipliedFirst);
        CGColorSpaceRelease(space);
        if (target != nullptr)
        {
            CGContextDrawImage(target, CGRectMake(0, 0, 16, 16), image);
            CGContextRelease(target);
        }
        CGImageRelease(image);
    }
    if (CGImageRef image = Graphics::LoadImageWithImageSource(path.c_str(), &alpha))
        CGImageRelease(image);
    return 0;
}
