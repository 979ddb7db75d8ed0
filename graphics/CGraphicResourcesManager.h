#pragma once

#include <map>

#include "core/Core/CCharString.h"

namespace Orvex::Graphics
{

class ISharedBitmap;
class ISharedImage;

// Loads each image file a skin names once and hands out shares of it, with the derived pictures
// widgets need: an image combined with a mask image, the grey hit mask taken from an image's alpha
// channel and a grey bitmap made from a mask file. Every object answered is a new share owned by
// the caller (delete it when done); deleting it never affects the cache's own share. A file that
// failed to load is remembered in the image table and not tried again until a full purge.
// File names are used exactly as given. No lock: used on the thread that builds and destroys skin
// windows.
class CGraphicResourcesManager
{
public:
    CGraphicResourcesManager();
    // Purge(true).
    virtual ~CGraphicResourcesManager();

    CGraphicResourcesManager(const CGraphicResourcesManager&) = delete;
    CGraphicResourcesManager& operator=(const CGraphicResourcesManager&) = delete;

    // A share of the file's image, or null; hasAlpha (may be null) tells whether it has an alpha
    // channel, false when there is no image.
    ISharedImage* GetImage(const char* file, bool* hasAlpha);
    // The file's image with the mask file's luminance as its alpha; GetImage when maskFile is null
    // or empty. A mask file that does not load gives the plain image and is tried again next time.
    ISharedImage* GetMaskedImage(const char* file, const char* maskFile, bool* hasAlpha);
    // A share of the grey hit mask taken from the file's alpha channel; null for an image without
    // alpha or a file that does not load.
    ISharedBitmap* GetAlphaMask(const char* file);
    // A share of a grey (8-bit) bitmap drawn from the file's image, or null.
    ISharedBitmap* GetBitmap(const char* file);
    // With all, releases every cached object; otherwise only those nobody else holds (null
    // entries, the files that failed, stay).
    void Purge(bool all);

private:
    struct CImageEntry
    {
        ISharedImage* image; // the cache's share, or null for a file that failed to load
        bool hasAlpha;
    };

    std::map<Core::CCharString, CImageEntry> images;
    std::map<Core::CCharString, ISharedBitmap*> bitmaps;
};

} // namespace Orvex::Graphics
