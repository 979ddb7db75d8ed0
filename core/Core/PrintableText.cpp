#include "core/Core/PrintableText.h"

#include "core/Core/Utf8.h"

namespace Orvex
{
namespace Core
{

namespace
{

void AppendEscape(std::string& to, unsigned char byte)
{
    switch (byte)
    {
    case '\n':
        to += "\\n";
        return;
    case '\r':
        to += "\\r";
        return;
    case '\t':
        to += "\\t";
        return;
    default:
        break;
    }
    static const char kDigits[] = "0123456789ABCDEF";
    to += "\\x";
    to += kDigits[byte >> 4];
    to += kDigits[byte & 0x0F];
}

// The length of the well-formed UTF-8 sequence of two to four bytes at text[at]; 0 when there
// is none (a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a cut
// one).
size_t SequenceLength(const std::string& text, size_t at)
{
    const SUtf8Character c = DecodeUtf8(text, at);
    // C1 control characters (U+0080 to U+009F) drive some terminals as escapes do.
    return c.wellFormed && c.length > 1 && c.code > 0x9F ? c.length : 0;
}

} // namespace

std::string PrintableText(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    size_t at = 0;
    while (at < text.size())
    {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        // A backslash is doubled, so that an escape shown is never one in the name itself.
        if (byte == '\\')
        {
            shown += "\\\\";
            ++at;
            continue;
        }
        if (byte >= 0x20 && byte < 0x7F)
        {
            shown += char(byte);
            ++at;
            continue;
        }
        const size_t length = byte >= 0x80 ? SequenceLength(text, at) : 0;
        if (length == 0)
        {
            AppendEscape(shown, byte);
            ++at;
            continue;
        }
        shown.append(text, at, length);
        at += length;
    }
    return shown;
}

} // namespace Core
} // namespace Orvex
