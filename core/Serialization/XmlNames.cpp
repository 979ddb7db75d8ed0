/*
 * Turns an item key into a name that XML accepts. A key that passes the plain test is returned
 * unchanged; any other is spelled out in hexadecimal behind a prefix that plain keys may not have.
 */
#include "core/Serialization/XmlNames.h"

namespace Orvex
{
namespace Serialization
{

namespace
{

const char kEscapePrefix[] = "_-";

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsNameStart(char c)
{
    return IsAsciiLetter(c) || c == '_';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

} // namespace

bool IsPlainXmlKey(const char* key)
{
    // An empty key fails on its terminator here, so key[1] below is still inside the string.
    if (key == nullptr || !IsNameStart(key[0]))
        return false;
    // Taken as plain, the key "_-30" would share its name with the escaped form of "0".
    if (key[0] == kEscapePrefix[0] && key[1] == kEscapePrefix[1])
        return false;
    for (const char* c = key + 1; *c != '\0'; ++c)
    {
        if (!IsNameChar(*c))
            return false;
    }
    return true;
}

std::string XmlNameFromKey(const char* key)
{
    if (key == nullptr)
        key = "";
    if (IsPlainXmlKey(key))
        return std::string(key);
    static const char kHex[] = "0123456789abcdef";
    std::string name(kEscapePrefix);
    // Bytes are read as unsigned so that the shift gives an index from 0 to 15 for values of 128
    // and above too: 0xE9 becomes "e9".
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(key); *c != '\0'; ++c)
    {
        name += kHex[*c >> 4];
        name += kHex[*c & 15];
    }
    return name;
}

} // namespace Serialization
} // namespace Orvex
