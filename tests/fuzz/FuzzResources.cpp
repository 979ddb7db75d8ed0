// Pictures inside a skin, as the skin builder asks for them: the bytes as a picture file through
// the graphic resources manager (the image, the image with a mask, its alpha hit mask and a grey
// bitmap), then the cache released. A picture must cost memory in proportion to its pixels and
// never crash the editor.

#include "tests/fuzz/FuzzSupport.h"

#include "graphics/CGraphicResourcesManager.h"
#include "graphics/ISharedBitmap.h"
#include "graphics/ISharedImage.h"

#include <string>

using namespace Orvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzTests::CScratchFolder& scratch = FuzzTests::CScratchFolder::Get();
    const std::string path = scratch.Path("picture.png");
    const std::string mask = scratch.Path("mask.png");
    if (!FuzzTests::WriteFile(path, data, size) || !FuzzTests::WriteFile(mask, data, size))
        return 0;
    Graphics::CGraphicResourcesManager resources;
    bool alpha = false;
    delete resources.GetMaskedImage(path.c_str(), "", &alpha);
    delete resources.GetMaskedImage(path.c_str(), mask.c_str(), &alpha);
    delete resources.GetAlphaMask(path.c_str());
    delete resources.GetBitmap(mask.c_str());
    resources.Purge(true);
    return 0;
}
