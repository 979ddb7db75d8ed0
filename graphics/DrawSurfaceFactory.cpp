#include "graphics/DrawSurfaceFactory.h"

#include "graphics/BitmapContext.h"
#include "graphics/CBitmapSurface.h"
#include "graphics/CDIBBitmap.h"
#include "graphics/CDrawSurface.h"
#include "graphics/IFont.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Orvex::Graphics
{

namespace
{

// Sizes measured on a temporary surface. There the size depends only on the font's
// description (what makes two descriptions the same font), the text and whether the format is
// single line, so it is measured once: a text drawer fits itself to its text after every
// change of its font, format or text, and a skin of thousands of text widgets would otherwise
// make a surface and a line for each of them several times over. Bounded in bytes; emptied
// when full.
class CMeasureCache
{
public:
    static constexpr std::size_t MaxBytes = 1024 * 1024;
    // Longer texts are measured each time: they are rare and each would take much of the room.
    static constexpr std::size_t MaxTextBytes = 1024;

    static CMeasureCache& Get()
    {
        static CMeasureCache cache;
        return cache;
    }

    // False when the text is not kept here. The native font's size and traits are in the key
    // too, for a font whose native font is more than its description says.
    static bool MakeKey(const char* utf8Text, const CTextFormat& format, const IFont& font,
                        CTFontRef nativeFont, std::string& key)
    {
        const std::size_t length = std::strlen(utf8Text);
        const char* face = font.GetFaceName() != nullptr ? font.GetFaceName() : "";
        if (length > MaxTextBytes || std::strlen(face) > MaxTextBytes)
            return false;
        const int numbers[3] = {font.GetHeight(), font.GetWeight(), font.IsItalic() ? 1 : 0};
        const float escapement = font.GetEscapement();
        const CGFloat points = CTFontGetSize(nativeFont);
        const CTFontSymbolicTraits traits = CTFontGetSymbolicTraits(nativeFont);
        const char singleLine = format.IsSingleLine() ? 1 : 0;
        key.reserve(length + std::strlen(face) + sizeof numbers + sizeof escapement +
                    sizeof points + sizeof traits + 2);
        key.append(face).push_back('\0');
        key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
        key.append(reinterpret_cast<const char*>(&escapement), sizeof escapement);
        key.append(reinterpret_cast<const char*>(&points), sizeof points);
        key.append(reinterpret_cast<const char*>(&traits), sizeof traits);
        key.push_back(singleLine);
        key.append(utf8Text, length);
        return true;
    }

    bool Find(const std::string& key, Core::C2DSize& size)
    {
        std::lock_guard<std::mutex> guard(lock);
        const auto found = sizes.find(key);
        if (found == sizes.end())
            return false;
        size = found->second;
        return true;
    }

    void Keep(const std::string& key, const Core::C2DSize& size)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (bytes + key.size() > MaxBytes)
        {
            sizes.clear();
            bytes = 0;
        }
        if (sizes.emplace(key, size).second)
            bytes += key.size();
    }

private:
    std::mutex lock;
    std::unordered_map<std::string, Core::C2DSize> sizes;
    std::size_t bytes = 0;
};

Core::C2DSize MeasureOnSurface(const char* utf8Text, const CTextFormat& format, int maxWidth,
                               const IFont* font, IDrawSurface& surface)
{
    surface.SaveState();
    if (font)
    {
        surface.SetFont(*font);
    }
    const Core::C2DSize size = surface.MeasureText(utf8Text, format, maxWidth);
    surface.RestoreState();
    return size;
}

} // namespace

IDrawSurface* CreateDrawSurface(CGContextRef context)
{
    if (!context)
    {
        return nullptr;
    }
    if (AsBitmapContext(context))
    {
        return CreateBitmapContextSurface(context);
    }
    return new CDrawSurface(context);
}

Core::C2DSize MeasureTextWithFont(const char* utf8Text, const CTextFormat& format, int maxWidth,
                                  const IFont* font, IDrawSurface* surface)
{
    if (surface)
    {
        return MeasureOnSurface(utf8Text, format, maxWidth, font, *surface);
    }
    // Only a font that gives a native font measures by its description.
    CTFontRef nativeFont = font != nullptr ? font->GetSystemFont() : nullptr;
    std::string key;
    const bool cached = utf8Text != nullptr && nativeFont != nullptr &&
                        CMeasureCache::MakeKey(utf8Text, format, *font, nativeFont, key);
    Core::C2DSize size(0, 0);
    if (cached && CMeasureCache::Get().Find(key, size))
    {
        return size;
    }
    CDIBBitmap bitmap(Core::C2DSize(2, 2), 32);
    IDrawSurface* temporary = bitmap.CreateDrawSurface();
    if (!temporary)
    {
        return Core::C2DSize(0, 0);
    }
    size = MeasureOnSurface(utf8Text, format, maxWidth, font, *temporary);
    delete temporary;
    if (cached)
    {
        CMeasureCache::Get().Keep(key, size);
    }
    return size;
}

} // namespace Orvex::Graphics
