#include "SkinEngine/InternalSubsetCheck.h"

#include <algorithm>
#include <string>

namespace Orvex::SkinEngine
{

namespace
{

constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

// Text as units that hold every ASCII character as itself: a file's text in UTF-8, or an
// entity's value as the reader decoded it.
template <class TUnit> struct TText
{
    const TUnit* units;
    std::size_t count;

    char32_t operator[](std::size_t i) const { return static_cast<char32_t>(units[i]); }
    bool Is(std::size_t i, const char* ascii) const
    {
        for (std::size_t k = 0; ascii[k] != 0; ++k)
            if (i + k >= count || units[i + k] != static_cast<TUnit>(ascii[k]))
                return false;
        return true;
    }
    std::size_t Find(std::size_t from, const char* ascii) const
    {
        for (std::size_t i = from; i < count; ++i)
            if (Is(i, ascii))
                return i;
        return NotFound;
    }
};

bool IsSpace(char32_t c)
{
    return c == 0x20 || c == 0x09 || c == 0x0D || c == 0x0A;
}

// Where a name may start; every unit beyond ASCII counts, as a name character might be made of
// it.
bool IsNameStart(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

template <class TUnit> EInternalSubset Scan(const TText<TUnit>& text, long long& characters)
{
    std::size_t i = 0;
    if (text.count > 0 && text[0] == 0xFEFF)
        i = 1;
    else if (text.count >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF)
        i = 3;
    // The prolog: declarations, processing instructions and comments before the document type.
    for (;;)
    {
        while (i < text.count && IsSpace(text[i]))
            ++i;
        if (text.Is(i, "<?"))
        {
            const std::size_t end = text.Find(i + 2, "?>");
            if (end == NotFound)
                return EInternalSubset::None;
            i = end + 2;
        }
        else if (text.Is(i, "<!--"))
        {
            const std::size_t end = text.Find(i + 4, "-->");
            if (end == NotFound)
                return EInternalSubset::None;
            i = end + 3;
        }
        else if (text.Is(i, "<!DOCTYPE"))
        {
            break;
        }
        else
        {
            return EInternalSubset::None;
        }
    }
    // The name and the external identifier, up to the subset's opening bracket.
    for (i += 9; i < text.count && text[i] != '['; ++i)
    {
        const char32_t c = text[i];
        if (c == '>')
            return EInternalSubset::None;
        if (c == '"' || c == '\'')
        {
            while (++i < text.count && text[i] != c)
            {
            }
            if (i >= text.count)
                return EInternalSubset::None;
        }
    }
    if (i >= text.count)
        return EInternalSubset::None;
    // The subset: literals, comments and processing instructions may hold a ']'. A parameter
    // entity reference is looked for everywhere in it, whatever the reader would make of the
    // text around it.
    const std::size_t start = ++i;
    char32_t quote = 0;
    const char* closing = nullptr;
    for (; i < text.count; ++i)
    {
        if (static_cast<long long>(i - start) > MaxInternalSubsetCharacters)
            return EInternalSubset::TooLarge;
        const char32_t c = text[i];
        if (c == '%' && i + 1 < text.count && IsNameStart(text[i + 1]))
            return EInternalSubset::ParameterEntityReference;
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (closing != nullptr)
        {
            if (text.Is(i, closing))
            {
                i += std::char_traits<char>::length(closing) - 1;
                closing = nullptr;
            }
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (text.Is(i, "<!--"))
        {
            closing = "-->";
            i += 3;
        }
        else if (text.Is(i, "<?"))
        {
            closing = "?>";
            i += 1;
        }
        else if (c == ']')
        {
            characters = static_cast<long long>(i - start);
            return EInternalSubset::Bounded;
        }
    }
    // An unclosed subset: the reader fails on it, after reading what there is.
    characters = static_cast<long long>(text.count - start);
    return characters > MaxInternalSubsetCharacters ? EInternalSubset::TooLarge
                                                    : EInternalSubset::Bounded;
}

template <class TUnit> void Measure(const TText<TUnit>& text, CMarkupCounts& counts)
{
    // A '<' never stands inside an attribute value, so every start tag lies between two of
    // them; its attributes are at most the '=' there (text, comments and formulas over-count).
    long long inSegment = 0;
    for (std::size_t i = 0; i < text.count; ++i)
    {
        const char32_t c = text[i];
        if (c == '<')
            inSegment = 0;
        else if (c == '=')
            counts.attributesInOneTag = std::max(counts.attributesInOneTag, ++inSegment);
        else if (c == 'x' && text.Is(i, "xmlns"))
            ++counts.namespaceBindings;
    }
}

} // namespace

EInternalSubset CheckInternalSubset(const char* data, std::size_t size, long long& characters)
{
    characters = 0;
    if (data == nullptr || size == 0)
        return EInternalSubset::None;
    return Scan(TText<unsigned char>{reinterpret_cast<const unsigned char*>(data), size},
                characters);
}

void MeasureMarkup(const char* data, std::size_t size, CMarkupCounts& counts)
{
    counts = CMarkupCounts();
    if (data != nullptr)
        Measure(TText<unsigned char>{reinterpret_cast<const unsigned char*>(data), size}, counts);
}

void MeasureMarkup(const char16_t* text, std::size_t count, CMarkupCounts& counts)
{
    Measure(TText<char16_t>{text, count}, counts);
}

} // namespace Orvex::SkinEngine
