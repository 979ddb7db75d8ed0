/*
 * Turns the text of skin attributes into numbers, colours, opacities, style codes and font
 * changes. Two parsers read a number from the start of a text and leave their output untouched
 * when there is none, which is how the readers built on them fall back to the caller's default.
 * Words are matched by exact comparison through IsAttribute. Colours travel as a packed int with
 * red in the low byte and are converted to and from Graphics::CColor here. No state is kept
 * between calls.
 */
#include "SkinEngine/ui/SkinUIAttributes.h"

#include "SkinEngine/CSkinLoadBudget.h"

#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/StringFunctions.h"
#include "graphics/IFontDescription.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace Orvex::SkinEngine
{

// The read stops at the first character that is not a digit, so "12px" and "12%" both give 12;
// callers that care about a suffix look for it in the text themselves. value is written only on
// success.
bool ParseIntText(const char* text, int& value)
{
    if (text == nullptr)
    {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    // No digit was read when end has not moved, which tells "abc" or an empty text from a real 0.
    if (end == text)
    {
        return false;
    }
    // Out-of-range numbers saturate rather than wrap.
    if (parsed > INT_MAX)
    {
        value = INT_MAX;
    }
    else if (parsed < INT_MIN)
    {
        value = INT_MIN;
    }
    else
    {
        value = static_cast<int>(parsed);
    }
    return true;
}

// Keeps the contract of ParseIntText: null or unreadable text returns false and leaves value as it
// was.
bool ParseFloatText(const char* text, float& value)
{
    if (text == nullptr)
    {
        return false;
    }
    // The classic notation whatever the host's locale: a decimal point.
    double parsed = 0.0;
    if (Core::ParseDouble(text, parsed) == 0)
    {
        return false;
    }
    // Beyond the float range the value saturates to an infinity, as a float parse gives.
    const double largest = static_cast<double>(std::numeric_limits<float>::max());
    // Tested before the cast because converting a double outside the float range is undefined in
    // C++. "1e39" ends here as infinity.
    if (parsed > largest || parsed < -largest)
    {
        value = parsed > 0.0 ? std::numeric_limits<float>::infinity()
                             : -std::numeric_limits<float>::infinity();
        return true;
    }
    value = static_cast<float>(parsed);
    return true;
}

// A number too large for an int counts as read, so it comes back as INT_MAX or INT_MIN and not as
// defaultValue.
int GetIntAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                    int defaultValue)
{
    int value = defaultValue;
    return ParseIntText(attributes.GetAttribute(name), value) ? value : defaultValue;
}

// The clamp applies to defaultValue too, so a caller's default outside the limits is not returned
// as given.
int GetSizeAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                     int defaultValue)
{
    // Within what a screen shows, so that sums of sizes, margins and spacings never overflow.
    return std::clamp(GetIntAttribute(attributes, name, defaultValue),
                      -CSkinLoadBudget::MaxSurfaceSide, CSkinLoadBudget::MaxSurfaceSide);
}

// The result can be infinite, since ParseFloatText counts an overflow as a successful read.
float GetFloatAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                        float defaultValue)
{
    float value = defaultValue;
    return ParseFloatText(attributes.GetAttribute(name), value) ? value : defaultValue;
}

bool IsAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                 const char* text)
{
    const char* value = attributes.GetAttribute(name);
    return value != nullptr && std::strcmp(value, text) == 0;
}

// An attribute written with an empty value still counts as present.
bool HasAttribute(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    return attributes.GetAttribute(name) != nullptr;
}

namespace
{

// Returns -1 for a character that is no hexadecimal digit, so the caller can reject it with a sign
// test.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

int GetColorAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                      int defaultValue)
{
    const char* value = attributes.GetAttribute(name);
    // The length test keeps the indices 1 to 6 read below inside the text. Characters after the
    // seventh are ignored.
    if (value == nullptr || value[0] != '#' || std::strlen(value) < 7)
    {
        return defaultValue;
    }
    int channels[3];
    for (int channel = 0; channel < 3; ++channel)
    {
        const int high = HexDigit(value[1 + channel * 2]);
        const int low = HexDigit(value[2 + channel * 2]);
        if (high < 0 || low < 0)
        {
            return defaultValue;
        }
        channels[channel] = high * 16 + low;
    }
    // "#FF8000" gives the channels 255, 128 and 0, packed as 255 + 128 * 256 = 33023, or 0x0080FF.
    return channels[0] | (channels[1] << 8) | (channels[2] << 16);
}

// Undoes ColorToPacked for the three channels; bits above the low 24 are dropped.
Graphics::CColor PackedToColor(int packed)
{
    return Graphics::CColor(static_cast<unsigned char>(packed & 0xFF),
                            static_cast<unsigned char>((packed >> 8) & 0xFF),
                            static_cast<unsigned char>((packed >> 16) & 0xFF));
}

int ColorToPacked(const Graphics::CColor& color)
{
    return color.r | (color.g << 8) | (color.b << 16);
}

// The default makes the round trip through the packed form, so only its r, g and b reach the
// result.
Graphics::CColor GetColorAttribute(const Containers::IConstNamedAttributes& attributes,
                                   const char* name, const Graphics::CColor& defaultValue)
{
    return PackedToColor(GetColorAttribute(attributes, name, ColorToPacked(defaultValue)));
}

// Text that is present but unreadable counts as given: the function returns true with the starting
// value, fully opaque, in value.
bool GetOpacityAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                         float& value)
{
    const char* text = attributes.GetAttribute(name);
    if (text == nullptr || text[0] == 0)
    {
        return false;
    }
    float opacity = 1.0f;
    if (std::strchr(text, '%') != nullptr)
    {
        float percent = 100.0f;
        ParseFloatText(text, percent);
        // "50%" is read as 50 and becomes 0.5, while "0.5" without the sign takes the other branch
        // to the same result.
        opacity = percent * 0.01f;
    }
    else
    {
        ParseFloatText(text, opacity);
    }
    // Written as a negation so that a NaN, for which every comparison is false, also becomes 0.
    if (!(opacity >= 0.0f))
    {
        opacity = 0.0f;
    }
    else if (opacity > 1.0f)
    {
        opacity = 1.0f;
    }
    value = opacity;
    return true;
}

int ParsePenStyle(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    static const char* const styles[] = {"dash", "dot", "dash_dot", "dash_dot_dot"};
    for (int index = 0; index < 4; ++index)
    {
        // The whole word has to match, so "dash_dot" is not taken for "dash": it matches at index
        // 2 and returns 3.
        if (IsAttribute(attributes, name, styles[index]))
        {
            return index + 1;
        }
    }
    return 0;
}

int ParseDrawStyle(const Containers::IConstNamedAttributes& attributes, const char* prefix)
{
    // A null prefix is replaced by an empty text because a std::string must not be built from
    // null.
    std::string name(prefix != nullptr ? prefix : "");
    name += "draw_style";
    if (IsAttribute(attributes, name.c_str(), "points"))
    {
        return 0;
    }
    return IsAttribute(attributes, name.c_str(), "wireframe") ? 1 : 2;
}

namespace
{

// A font's size from the description's and the attribute's number, both ints: their sum or
// product is taken in 64 bits, where neither overflows, and held to what an int holds.
int HeldFontSize(long long size)
{
    return static_cast<int>(std::clamp<long long>(size, INT_MIN, INT_MAX));
}

// The product is formed in 64 bits before the division, which truncates: 150 percent of 12 is 18,
// and 50 percent of 11 is 5.
long long Percent(int size, int percent)
{
    return static_cast<long long>(size) * percent / 100;
}

} // namespace

// The order matters: font_size is applied first, and font_height and font_width then start from
// the sizes it left. From a height of 20, font_size "150%" gives 30 and font_height "+2" then
// gives 32. Attributes that are absent leave the inherited setting alone.
void ApplyFontAttributes(Graphics::IFontDescription& description,
                         const Containers::IConstNamedAttributes& attributes)
{
    if (const char* face = attributes.GetAttribute("font_face"))
    {
        description.SetFaceName(face);
    }
    int n = 0;
    const char* size = attributes.GetAttribute("font_size");
    // A null text fails the parse, so the searches for signs and percent below run only on a text
    // that exists.
    if (ParseIntText(size, n))
    {
        long long height = n;
        long long width = 0;
        // A sign makes the size relative, and n already carries it: from a height of 16, "+4"
        // gives 20 and "-4" gives 12. Only the percentage form scales the width; the other two set
        // it to 0.
        if (std::strpbrk(size, "+-") != nullptr)
        {
            height = std::max(0LL, static_cast<long long>(description.GetHeight()) + n);
        }
        else if (std::strchr(size, '%') != nullptr)
        {
            height = Percent(description.GetHeight(), n);
            width = Percent(description.GetWidth(), n);
        }
        description.SetHeight(HeldFontSize(height));
        description.SetWidth(HeldFontSize(width));
    }
    const char* height = attributes.GetAttribute("font_height");
    if (ParseIntText(height, n))
    {
        long long h = n;
        if (std::strchr(height, '%') != nullptr)
        {
            h = Percent(description.GetHeight(), n);
        }
        // The sign test follows the percent test so that both can apply: from a height of 20,
        // "+10%" gives 2 + 20 = 22 and "-10%" gives 18, while "150%" alone gives 30.
        if (std::strpbrk(height, "+-") != nullptr)
        {
            h += description.GetHeight();
        }
        description.SetHeight(HeldFontSize(h));
    }
    const char* width = attributes.GetAttribute("font_width");
    if (ParseIntText(width, n))
    {
        long long w = n;
        if (std::strchr(width, '%') != nullptr)
        {
            w = Percent(description.GetWidth(), n);
        }
        if (std::strpbrk(width, "+-") != nullptr)
        {
            w += description.GetWidth();
        }
        description.SetWidth(HeldFontSize(w));
    }
    // Any other word matches neither branch and keeps the inherited weight; decoration and style
    // below work the same way.
    if (IsAttribute(attributes, "font_weight", "bold"))
    {
        description.SetWeight(700);
    }
    else if (IsAttribute(attributes, "font_weight", "normal"))
    {
        description.SetWeight(400);
    }
    if (IsAttribute(attributes, "text_decoration", "underline"))
    {
        description.SetUnderline(true);
    }
    else if (IsAttribute(attributes, "text_decoration", "none"))
    {
        description.SetUnderline(false);
    }
    if (IsAttribute(attributes, "font_style", "italic"))
    {
        description.SetItalic(true);
    }
    else if (IsAttribute(attributes, "font_style", "normal"))
    {
        description.SetItalic(false);
    }
    static const struct
    {
        const char* name;
        int quality;
    } qualities[] = {{"cleartype", 2}, {"anti_alias", 1}, {"no_anti_alias", 3}, {"default", 0}};
    for (const auto& entry : qualities)
    {
        if (IsAttribute(attributes, "font_quality", entry.name))
        {
            description.SetQuality(entry.quality);
        }
    }
    // Checked for presence first so that an absent attribute keeps the inherited escapement; text
    // that is present but unreadable sets it to 0.
    if (HasAttribute(attributes, "font_escapement"))
    {
        description.SetEscapement(GetFloatAttribute(attributes, "font_escapement", 0.0f));
    }
}

} // namespace Orvex::SkinEngine
