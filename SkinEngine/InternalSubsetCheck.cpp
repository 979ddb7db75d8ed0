#include "SkinEngine/InternalSubsetCheck.h"

#include <xercesc/framework/XMLRecognizer.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

XERCES_CPP_NAMESPACE_USE

namespace Orvex::SkinEngine
{

namespace
{

constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

// The file's text as units that hold every ASCII character as itself: the bytes of an
// ASCII-compatible 8-bit or UTF-8 file, or the file decoded to UTF-16.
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

// The encoding an 8-bit file declares, upper case ('' when none).
std::string DeclaredEncoding(const char* data, std::size_t size)
{
    std::size_t i = size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
                            static_cast<unsigned char>(data[1]) == 0xBB &&
                            static_cast<unsigned char>(data[2]) == 0xBF
                        ? 3
                        : 0;
    const std::string head(data + i, std::min<std::size_t>(size - i, 512));
    if (head.compare(0, 5, "<?xml") != 0)
        return std::string();
    const std::size_t end = head.find("?>");
    std::size_t at = head.find("encoding");
    if (end == std::string::npos || at == std::string::npos || at > end)
        return std::string();
    at = head.find_first_of("\"'", at);
    if (at == std::string::npos || at > end)
        return std::string();
    const std::size_t close = head.find(head[at], at + 1);
    if (close == std::string::npos || close > end)
        return std::string();
    std::string name = head.substr(at + 1, close - at - 1);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Encodings in which every byte below 0x80 is that ASCII character and no other byte stands for
// one: the bytes can be looked at as they are. The wide encodings are listed too: declared in an
// 8-bit file, the reader refuses them or reads the bytes as 8-bit text.
bool IsReadAsBytes(const std::string& encoding)
{
    return encoding.empty() || encoding == "UTF-8" || encoding == "UTF8" ||
           encoding == "US-ASCII" || encoding == "ASCII" || encoding == "LATIN1" ||
           StartsWith(encoding, "ISO-8859-") || StartsWith(encoding, "ISO8859") ||
           StartsWith(encoding, "ISO_8859") || StartsWith(encoding, "WINDOWS-125") ||
           StartsWith(encoding, "CP125") || StartsWith(encoding, "UTF-16") ||
           StartsWith(encoding, "UTF16") || StartsWith(encoding, "UTF-32") ||
           StartsWith(encoding, "UCS") || StartsWith(encoding, "ISO-10646");
}

// As much of the file as the transcoder decodes (up to the first byte it cannot).
void Decode(XMLTranscoder* transcoder, const char* data, std::size_t size, std::vector<XMLCh>& text)
{
    text.clear();
    if (transcoder == nullptr)
        return;
    constexpr XMLSize_t Block = 16 * 1024;
    std::vector<unsigned char> sizes(Block);
    std::size_t done = 0;
    try
    {
        while (done < size)
        {
            const std::size_t old = text.size();
            text.resize(old + Block);
            XMLSize_t eaten = 0;
            const XMLSize_t got = transcoder->transcodeFrom(
                reinterpret_cast<const XMLByte*>(data) + done, size - done, text.data() + old,
                Block, eaten, sizes.data());
            text.resize(old + got);
            if (eaten == 0)
                break;
            done += eaten;
        }
    }
    catch (...)
    {
        // The reader stops at the same byte.
    }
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

// Calls scan with the file's text as the XML reader decodes it: the bytes themselves when they
// hold every ASCII character as itself, otherwise the units decoded by the family the first
// bytes show and then (an 8-bit file in another encoding, an EBCDIC one) by the encoding the
// declaration names. False when no decoder is known for the file.
template <class TScan> bool WithText(const char* data, std::size_t size, TScan scan)
{
    const XMLRecognizer::Encodings family =
        XMLRecognizer::basicEncodingProbe(reinterpret_cast<const XMLByte*>(data), size);
    const bool narrow = family == XMLRecognizer::UTF_8 || family == XMLRecognizer::US_ASCII;
    const std::string declared = narrow ? DeclaredEncoding(data, size) : std::string();
    if (narrow && IsReadAsBytes(declared))
    {
        scan(TText<unsigned char>{reinterpret_cast<const unsigned char*>(data), size});
        return true;
    }

    std::vector<XMLCh> decoded;
    XMLTransService::Codes code = XMLTransService::Ok;
    constexpr XMLSize_t Block = 16 * 1024;
    bool known = false;
    if (narrow)
    {
        std::unique_ptr<XMLTranscoder> byName(
            XMLPlatformUtils::fgTransService->makeNewTranscoderFor(declared.c_str(), code, Block));
        known = byName != nullptr;
        Decode(byName.get(), data, size, decoded);
    }
    else
    {
        std::unique_ptr<XMLTranscoder> byFamily(
            XMLPlatformUtils::fgTransService->makeNewTranscoderFor(family, code, Block));
        known = byFamily != nullptr;
        Decode(byFamily.get(), data, size, decoded);
        if (family == XMLRecognizer::EBCDIC)
        {
            std::string name;
            const std::size_t head = std::min<std::size_t>(decoded.size(), 512);
            for (std::size_t i = 0; i < head; ++i)
                name.push_back(decoded[i] < 0x80 ? static_cast<char>(decoded[i]) : '?');
            name = DeclaredEncoding(name.data(), name.size());
            std::unique_ptr<XMLTranscoder> byName(
                name.empty() ? nullptr
                             : XMLPlatformUtils::fgTransService->makeNewTranscoderFor(name.c_str(),
                                                                                      code, Block));
            if (byName != nullptr)
                Decode(byName.get(), data, size, decoded);
            else if (!name.empty())
                known = false;
        }
    }
    scan(TText<XMLCh>{decoded.data(), decoded.size()});
    return known;
}

} // namespace

EInternalSubset CheckInternalSubset(const char* data, std::size_t size, long long& characters)
{
    characters = 0;
    if (data == nullptr || size == 0)
        return EInternalSubset::None;
    EInternalSubset result = EInternalSubset::None;
    WithText(data, size, [&](const auto& text) { result = Scan(text, characters); });
    return result;
}

bool MeasureMarkup(const char* data, std::size_t size, CMarkupCounts& counts)
{
    counts = CMarkupCounts();
    if (data == nullptr || size == 0)
        return true;
    return WithText(data, size, [&](const auto& text) { Measure(text, counts); });
}

void MeasureMarkup(const char16_t* text, std::size_t count, CMarkupCounts& counts)
{
    static_assert(sizeof(char16_t) == sizeof(XMLCh), "the reader's units");
    Measure(TText<XMLCh>{reinterpret_cast<const XMLCh*>(text), count}, counts);
}

} // namespace Orvex::SkinEngine
