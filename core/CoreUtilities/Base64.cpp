#include "core/CoreUtilities/Base64.h"

#include <climits>
#include <cstddef>
#include <cstring>

namespace Orvex
{
namespace CoreUtilities
{

namespace
{

// Indexes 0 to 63 are the alphabet, index 64 the padding character.
const char kTable[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
const char kPad = '=';
const int kNotBase64 = -1;

// Value of one alphabet character, or kNotBase64 for any other byte (including bytes >= 128 and
// the padding character, which the group checks handle).
int ValueOf(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return kNotBase64;
}

// Bytes one group of four characters stands for, or kNotBase64 when the group is malformed.
int GroupByteCount(const unsigned char* group)
{
    if (ValueOf(group[0]) == kNotBase64 || ValueOf(group[1]) == kNotBase64)
        return kNotBase64;
    if (group[2] == kPad)
        return group[3] == kPad ? 1 : kNotBase64;
    if (ValueOf(group[2]) == kNotBase64)
        return kNotBase64;
    if (group[3] == kPad)
        return 2;
    return ValueOf(group[3]) == kNotBase64 ? kNotBase64 : 3;
}

} // namespace

char* EncodeBase64(const unsigned char* data, unsigned int size)
{
    if (data == nullptr && size != 0)
        return nullptr;
    const std::size_t groups = (static_cast<std::size_t>(size) + 2) / 3;
    char* text = new char[groups * 4 + 1];
    char* out = text;
    unsigned int i = 0;
    for (; size - i >= 3; i += 3)
    {
        const unsigned char b0 = data[i], b1 = data[i + 1], b2 = data[i + 2];
        *out++ = kTable[b0 >> 2];
        *out++ = kTable[((b0 & 3) << 4) | (b1 >> 4)];
        *out++ = kTable[((b1 & 15) << 2) | (b2 >> 6)];
        *out++ = kTable[b2 & 63];
    }
    if (size - i == 2)
    {
        const unsigned char b0 = data[i], b1 = data[i + 1];
        *out++ = kTable[b0 >> 2];
        *out++ = kTable[((b0 & 3) << 4) | (b1 >> 4)];
        *out++ = kTable[(b1 & 15) << 2];
        *out++ = kTable[64];
    }
    else if (size - i == 1)
    {
        const unsigned char b0 = data[i];
        *out++ = kTable[b0 >> 2];
        *out++ = kTable[(b0 & 3) << 4];
        *out++ = kTable[64];
        *out++ = kTable[64];
    }
    *out = '\0';
    return text;
}

unsigned char* Base64Decode(const char* text, int* size)
{
    if (text == nullptr || size == nullptr)
        return nullptr;
    const std::size_t length = std::strlen(text);
    // The decoded size must fit the int the caller receives it in.
    if (length % 4 != 0 || length / 4 > static_cast<std::size_t>(INT_MAX / 3))
        return nullptr;
    const unsigned char* input = reinterpret_cast<const unsigned char*>(text);

    // Size pass, which also validates every group before anything is allocated.
    int total = 0;
    for (std::size_t g = 0; g < length; g += 4)
    {
        const int count = GroupByteCount(input + g);
        if (count == kNotBase64)
            return nullptr;
        total += count;
    }

    unsigned char* bytes = new unsigned char[total];
    unsigned char* out = bytes;
    for (std::size_t g = 0; g < length; g += 4)
    {
        const unsigned char* group = input + g;
        const int a = ValueOf(group[0]);
        const int b = ValueOf(group[1]);
        *out++ = static_cast<unsigned char>((a << 2) | (b >> 4));
        if (group[2] == kPad)
            continue;
        const int c = ValueOf(group[2]);
        *out++ = static_cast<unsigned char>(((b & 15) << 4) | (c >> 2));
        if (group[3] == kPad)
            continue;
        const int d = ValueOf(group[3]);
        *out++ = static_cast<unsigned char>(((c & 3) << 6) | d);
    }
    *size = total;
    return bytes;
}

} // namespace CoreUtilities
} // namespace Orvex
