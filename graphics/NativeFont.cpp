/*
 * Converts both ways between font descriptions and Core Text fonts, keeping no state between
 * calls. Creation makes a plain font from the face name and size, then swaps it for a styled copy
 * if one can be had. Reading first sets fixed values, then takes name, height, slant and weight
 * from the font.
 */
#include "graphics/NativeFont.h"

#include <CoreFoundation/CoreFoundation.h>

#include "core/Core/CCharString.h"
#include "graphics/IFontDescription.h"

namespace Orvex::Graphics
{

namespace
{

constexpr uint32_t kItalicTrait = 1;
constexpr uint32_t kBoldTrait = 2;

// The family name in ASCII; empty when the conversion fails.
Core::CCharString ToASCII(CFStringRef string)
{
    Core::CCharString result("");
    // Core Foundation may give no direct pointer even for plain ASCII text, so null here leads to
    // a copy, not to failure.
    const char* direct = CFStringGetCStringPtr(string, kCFStringEncodingASCII);
    if (direct != nullptr)
    {
        result.SetString(direct);
        return result;
    }
    const CFIndex length = CFStringGetLength(string);
    char* buffer = new char[length + 1];
    if (CFStringGetCString(string, buffer, length + 1, kCFStringEncodingASCII))
        result.SetString(buffer);
    delete[] buffer;
    return result;
}

} // namespace

CTFontRef CreateNativeFont(const IFontDescription& description)
{
    CFStringRef name =
        CFStringCreateWithCString(nullptr, description.GetFaceName(), kCFStringEncodingUTF8);
    if (name == nullptr)
        return nullptr;
    // The description's height is in pixels, the font's size in points.
    CTFontRef font = CTFontCreateWithName(name, description.GetHeight() * 0.75, nullptr);
    // Only exactly 700 counts as bold; 600 or 800 adds no bold trait.
    const bool bold = description.GetWeight() == 700;
    if (font != nullptr && (description.IsItalic() || description.IsUnderline() || bold))
    {
        CTFontSymbolicTraits traits = 0;
        if (bold)
            traits |= kBoldTrait;
        if (description.IsItalic())
            traits |= kItalicTrait;
        // Size 0.0 keeps the font's size, and the traits serve as their own mask, so others stay
        // unchanged. On null the plain font is kept.
        CTFontRef styled = CTFontCreateCopyWithSymbolicTraits(font, 0.0, nullptr, traits, traits);
        if (styled != nullptr)
        {
            CFRelease(font);
            font = styled;
        }
    }
    CFRelease(name);
    return font;
}

void ReadNativeFontDescription(CTFontRef font, IFontDescription& description)
{
    description.SetUnderline(false);
    description.SetExtraStyle(false);
    description.SetQuality(2);
    description.SetEscapement(0.0f);
    description.SetWidth(0);
    description.SetFaceName("");
    CFStringRef family = CTFontCopyFamilyName(font);
    if (family != nullptr)
    {
        description.SetFaceName(ToASCII(family).GetString());
        CFRelease(family);
    }
    // The factor lies just above 4/3, so truncation loses no pixel: height 16 gives 12 points,
    // read back as about 16.0000005, then 16.
    description.SetHeight(int(CTFontGetSize(font) * 1.3333334f));
    const CTFontSymbolicTraits traits = CTFontGetSymbolicTraits(font);
    description.SetItalic((traits & kItalicTrait) != 0);
    description.SetWeight((traits & kBoldTrait) != 0 ? 700 : 400);
}

} // namespace Orvex::Graphics
