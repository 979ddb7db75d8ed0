/*
 * Caches decoded pictures in two maps, images with their alpha flag in one and grey bitmaps in the
 * other. A request turns its file names into a key and answers a hit with a new share. On a miss
 * it builds the object, gives it to the caller and normally keeps a share of its own. The derived
 * pictures start from GetImage, so their source files land in the image map as well.
 */
#include "graphics/CGraphicResourcesManager.h"

#include "core/Core/C2DPoint.h"
#include "graphics/CDIBBitmap.h"
#include "graphics/CSharedImage.h"
#include "graphics/ISharedBitmap.h"
#include "graphics/ISharedImage.h"
#include "graphics/ImageFile.h"
#include "graphics/ImageMasks.h"

#include <cstdlib>

namespace Orvex::Graphics
{

namespace
{

bool IsEmptyName(const char* name)
{
    return name == nullptr || *name == 0;
}

// The file a name leads to: one picture named many ways ("./a.png", "x/../a.png", a link) is
// one entry and one decode. A name that leads nowhere is its own key.
Core::CCharString ResolvedName(const char* file)
{
    // Null and empty names both give an empty key part; realpath could not resolve either.
    if (IsEmptyName(file))
        return Core::CCharString("");
    char* resolved = realpath(file, nullptr);
    Core::CCharString key(resolved != nullptr ? resolved : file);
    // realpath allocated the buffer with malloc, and free accepts the null of a failed lookup. The
    // key is built before the buffer goes.
    std::free(resolved);
    return key;
}

// Names that resolve to /skin/a.png and /skin/m.png give "/skin/a.png<+>/skin/m.png" with the
// separator of GetMaskedImage. The separator keeps a derived picture apart from the plain file.
Core::CCharString MakeKey(const char* first, const char* separator, const char* second)
{
    Core::CCharString key = ResolvedName(first);
    key.Append(separator);
    key.AppendString(ResolvedName(second));
    return key;
}

void SetFlag(bool* flag, bool value)
{
    if (flag != nullptr)
        *flag = value;
}

} // namespace

CGraphicResourcesManager::CGraphicResourcesManager() {}

CGraphicResourcesManager::~CGraphicResourcesManager()
{
    // The maps hold raw pointers and would not delete the shares themselves.
    Purge(true);
}

ISharedImage* CGraphicResourcesManager::GetImage(const char* file, bool* hasAlpha)
{
    // Set first, so that the early returns for an empty name or a remembered failure leave the
    // flag defined.
    SetFlag(hasAlpha, false);
    if (IsEmptyName(file))
        return nullptr;
    const Core::CCharString key = ResolvedName(file);
    auto found = images.find(key);
    if (found != images.end())
    {
        if (found->second.image == nullptr)
            return nullptr;
        SetFlag(hasAlpha, found->second.hasAlpha);
        return found->second.image->Share();
    }

    bool alpha = false;
    CGImageRef nativeImage = LoadImageFile(file, &alpha);
    ISharedImage* image = nullptr;
    CImageEntry entry = {nullptr, alpha};
    if (nativeImage != nullptr)
    {
        // Two shares come into being: this one goes to the caller, the other stays in the map. The
        // caller can delete his without touching the cached one.
        image = new CSharedImage(nativeImage);
        entry.image = image->Share();
    }
    else
    {
        entry.hasAlpha = false;
    }
    // A failed load is stored too, with a null image, which the lookup above recognises.
    images.emplace(key, entry);
    SetFlag(hasAlpha, entry.hasAlpha);
    return image;
}

ISharedImage* CGraphicResourcesManager::GetMaskedImage(const char* file, const char* maskFile,
                                                       bool* hasAlpha)
{
    if (IsEmptyName(maskFile))
        return GetImage(file, hasAlpha);
    if (IsEmptyName(file))
        return nullptr;
    const Core::CCharString key = MakeKey(file, "<+>", maskFile);
    auto found = images.find(key);
    if (found != images.end())
    {
        if (found->second.image == nullptr)
            return nullptr;
        SetFlag(hasAlpha, found->second.hasAlpha);
        return found->second.image->Share();
    }

    bool alpha = false;
    bool maskMissing = false;
    ISharedImage* result = nullptr;
    // The flag goes to a local because the picture's own alpha is not the final answer: once a
    // mask is applied, the result has alpha even if the file had none.
    ISharedImage* image = GetImage(file, &alpha);
    if (image != nullptr)
    {
        ISharedImage* mask = GetImage(maskFile, nullptr);
        if (mask != nullptr)
        {
            result = CreateMaskedImage(*image, *mask);
            alpha = result != nullptr;
            // Both were shares made for this call only; the cache keeps its own, whether or not
            // the combination succeeded.
            delete image;
            delete mask;
        }
        else
        {
            // The plain image; the mask file is tried again next time.
            result = image;
            maskMissing = true;
        }
    }
    if (!maskMissing)
        images.emplace(key, CImageEntry{result != nullptr ? result->Share() : nullptr, alpha});
    SetFlag(hasAlpha, alpha);
    return result;
}

ISharedBitmap* CGraphicResourcesManager::GetAlphaMask(const char* file)
{
    if (IsEmptyName(file))
        return nullptr;
    // The suffix lets the hit mask and the grey bitmap of one file live side by side in the same
    // map, since GetBitmap uses the bare resolved name.
    const Core::CCharString key = MakeKey(file, ":alpha", "");
    auto found = bitmaps.find(key);
    if (found != bitmaps.end())
        return found->second != nullptr ? found->second->CreateShare() : nullptr;

    bool alpha = false;
    ISharedImage* image = GetImage(file, &alpha);
    CDIBBitmap* mask = nullptr;
    if (image != nullptr && alpha)
        mask = CreateAlphaMask(*image);
    delete image;
    // Only a mask that was made is stored. Without one, the next call comes this far again, but
    // GetImage then answers from its map instead of decoding.
    if (mask != nullptr)
        bitmaps.emplace(key, mask->CreateShare());
    return mask;
}

ISharedBitmap* CGraphicResourcesManager::GetBitmap(const char* file)
{
    if (IsEmptyName(file))
        return nullptr;
    const Core::CCharString key = ResolvedName(file);
    auto found = bitmaps.find(key);
    if (found != bitmaps.end())
        return found->second != nullptr ? found->second->CreateShare() : nullptr;

    ISharedImage* image = GetImage(file, nullptr);
    if (image == nullptr)
        return nullptr;
    // Grey format; the draw surface turns the colours into grey levels.
    CDIBBitmap* bitmap = new CDIBBitmap(image->GetSize(), 1);
    DrawImageToBitmap(*image, *bitmap, Core::C2DPoint(0, 0));
    delete image;
    bitmaps.emplace(key, bitmap->CreateShare());
    return bitmap;
}

void CGraphicResourcesManager::Purge(bool all)
{
    for (auto it = images.begin(); it != images.end();)
    {
        ISharedImage* image = it->second.image;
        // A count of 1 means that only the cache's share is left. An image two widgets still hold
        // counts 3 and stays; once both have deleted their shares it can go.
        if (all || (image != nullptr && image->GetShareCount() == 1))
        {
            delete image;
            // Erasing invalidates the iterator, so the loop continues from the one erase returns
            // and advances by itself only when an entry stays.
            it = images.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (auto it = bitmaps.begin(); it != bitmaps.end();)
    {
        ISharedBitmap* bitmap = it->second;
        if (all || (bitmap != nullptr && bitmap->GetShareCount() == 1))
        {
            delete bitmap;
            it = bitmaps.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

} // namespace Orvex::Graphics
