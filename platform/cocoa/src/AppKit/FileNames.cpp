/*
 * Turns file names, whose bytes need not be valid UTF-8, into text that can be shown and edited,
 * and back. One function escapes malformed bytes and backslashes; the other undoes both, so an
 * unedited shown name yields its original bytes.
 */
#include <AppKit/OrvexFileNames.h>

#include "core/Core/Utf8.h"

#include <cstddef>

namespace
{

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
        const Orvex::Core::SUtf8Character c = Orvex::Core::DecodeUtf8(name, at);
        if (!c.wellFormed)
        {
            static const char digits[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += digits[bytes[at] >> 4];
            shown += digits[bytes[at] & 0xf];
            // One byte only, so a good character right after a bad byte still shows as itself.
            ++at;
            continue;
        }
        // Doubling keeps a name that really contains the text "\xE9" distinct from an escaped
        // byte.
        shown += name[at] == '\\' ? std::string("\\\\") : name.substr(at, c.length);
        at += c.length;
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
            // The second backslash is consumed too, so it cannot begin an escape.
            ++at;
        }
        else if (typed[at] == '\\' && at + 3 < typed.size() && typed[at + 1] == 'x' &&
                 HexDigit(typed[at + 2]) >= 8 && HexDigit(typed[at + 3]) >= 0)
        {
            // "\xE9" gives 14 * 16 + 9 = 233; "\x41" stays as typed, its first digit being below
            // 8.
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
