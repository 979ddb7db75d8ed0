#include <AppKit/OrvexFileNames.h>

#include <cstddef>

namespace
{

// The length of the well-formed UTF-8 sequence at the text's start, 0 when there is none there.
size_t SequenceLength(const unsigned char* text, size_t left)
{
    const unsigned char c = text[0];
    if (c < 0x80)
    {
        return 1;
    }
    const size_t length = c >= 0xc2 && c <= 0xdf   ? 2
                          : c >= 0xe0 && c <= 0xef ? 3
                          : c >= 0xf0 && c <= 0xf4 ? 4
                                                   : 0;
    if (length == 0 || length > left)
    {
        return 0;
    }
    for (size_t i = 1; i < length; ++i)
    {
        if ((text[i] & 0xc0) != 0x80)
        {
            return 0;
        }
    }
    // No overlong form, surrogate or code point past U+10FFFF.
    if ((c == 0xe0 && text[1] < 0xa0) || (c == 0xed && text[1] > 0x9f) ||
        (c == 0xf0 && text[1] < 0x90) || (c == 0xf4 && text[1] > 0x8f))
    {
        return 0;
    }
    return length;
}

int HexDigit(char c)
{
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : -1;
}

} // namespace

std::string OrvexShownFileName(const std::string& name)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(name.data());
    std::string shown;
    for (size_t at = 0; at < name.size();)
    {
        const size_t length = SequenceLength(bytes + at, name.size() - at);
        if (length == 0)
        {
            static const char digits[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += digits[bytes[at] >> 4];
            shown += digits[bytes[at] & 0xf];
            ++at;
            continue;
        }
        shown += name[at] == '\\' ? std::string("\\\\") : name.substr(at, length);
        at += length;
    }
    return shown;
}

std::string OrvexTypedFileName(const std::string& typed)
{
    std::string name;
    for (size_t at = 0; at < typed.size(); ++at)
    {
        if (typed[at] == '\\' && at + 1 < typed.size() && typed[at + 1] == '\\')
        {
            name += '\\';
            ++at;
        }
        else if (typed[at] == '\\' && at + 3 < typed.size() && typed[at + 1] == 'x' &&
                 HexDigit(typed[at + 2]) >= 8 && HexDigit(typed[at + 3]) >= 0)
        {
            name += static_cast<char>(HexDigit(typed[at + 2]) * 16 + HexDigit(typed[at + 3]));
            at += 3;
        }
        else
        {
            name += typed[at];
        }
    }
    return name;
}
