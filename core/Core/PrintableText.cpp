#include "core/Core/PrintableText.h"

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

// The length of the valid UTF-8 sequence of two to four bytes at text[at]; 0 when there is none
// (a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a cut one).
size_t SequenceLength(const std::string& text, size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    unsigned value = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        value = lead & 0x1Fu;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        value = lead & 0x0Fu;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        value = lead & 0x07u;
    }
    else
    {
        return 0;
    }
    if (text.size() - at < length)
    {
        return 0;
    }
    for (size_t i = 1; i < length; ++i)
    {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0u) != 0x80u)
        {
            return 0;
        }
        value = value << 6 | (next & 0x3Fu);
    }
    const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    {
        return 0;
    }
    // C1 control characters (U+0080 to U+009F) drive some terminals as escapes do.
    return value <= 0x9F ? 0 : length;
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
