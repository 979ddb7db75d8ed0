#pragma once

// Standard base64 (alphabet A-Z a-z 0-9 + /, "=" padding, no line breaks) for the binary items of
// the XML data streams. Pure functions: callable from any thread.

namespace Orvex
{
namespace CoreUtilities
{

// Encodes size bytes into a new NUL-terminated array of ((size + 2) / 3) * 4 characters, which the
// caller releases with delete[]. An empty block gives "". Null data with a non-zero size is a
// caller's mistake and gives null.
char* EncodeBase64(const unsigned char* data, unsigned int size);

// The same encoder under the name the stream code knows it by.
inline char* Base64Encode(const unsigned char* data, unsigned int size)
{
    return EncodeBase64(data, size);
}

// Decodes base64 text into a new array (release with delete[]) and sets *size to its byte count:
// 3 per group of 4 characters, less 1 when the group's fourth character is "=" and less 2 when its
// third is "=" too; padding is honoured in every group. The empty text gives an empty array and
// size 0.
// Null is the answer for every text that is not base64, and then *size is not written: a null
// text, a length that is not a multiple of 4, a character outside the alphabet (any byte value),
// "=" among the first two characters of a group, or a group whose third character is "=" but not
// its fourth. Callers treat null as a failed read.
unsigned char* Base64Decode(const char* text, int* size);

// The same decoder with the size by reference.
inline unsigned char* Base64Decode(const char* text, int& size)
{
    return Base64Decode(text, &size);
}

} // namespace CoreUtilities
} // namespace Orvex
