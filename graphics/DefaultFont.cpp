#include "graphics/DefaultFont.h"

#include <CoreFoundation/CoreFoundation.h>

#include "graphics/CFont.h"
#include "graphics/CFontManager.h"
#include "graphics/CSharedFont.h"

namespace Orvex::Graphics
{

namespace
{

// The system's user-interface font, made once and kept until the module unloads.
struct CSystemUIFont
{
    CSystemUIFont() : font(CTFontCreateUIFontForLanguage(kCTFontUIFontSystem, 0.0, nullptr)) {}
    ~CSystemUIFont()
    {
        if (font != nullptr)
            CFRelease(font);
    }
    CSystemUIFont(const CSystemUIFont&) = delete;
    CSystemUIFont& operator=(const CSystemUIFont&) = delete;

    CTFontRef font;
};

// The manager is made first, so the default font is destroyed before it.
struct CDefaultFont
{
    CDefaultFont() : manager(CFontManager::GetInstance()), font(&manager, ReadSystemUIFont())
    {
        // From now on the manager's entry for the default description exists.
        font.GetSystemFont();
    }

    static CFontDescription ReadSystemUIFont()
    {
        const CFont systemFont(CopySystemUIFont());
        return CFontDescription(static_cast<const CFontDescription&>(systemFont));
    }

    CFontManager& manager;
    CSharedFont font;
};

CDefaultFont& GetDefault()
{
    static CDefaultFont instance;
    return instance;
}

} // namespace

CTFontRef CopySystemUIFont()
{
    static CSystemUIFont systemFont;
    if (systemFont.font != nullptr)
        CFRetain(systemFont.font);
    return systemFont.font;
}

const IFontDescription& GetDefaultFontDescription()
{
    return GetDefault().font;
}

const IFont& GetDefaultFont()
{
    return GetDefault().font;
}

} // namespace Orvex::Graphics
