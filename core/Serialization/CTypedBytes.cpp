/*
 * Holds one value as a type tag and a heap block of bytes that it owns. New values enter through
 * Store, which copies them, or Adopt, which takes over a block; both drop the old value by way of
 * Reset. Getters and comparisons check the tag before touching the bytes, so a value is not
 * converted from one type to another. IsValid applies size rules for each type to bytes passed in
 * from outside.
 */
#include "core/Serialization/CTypedBytes.h"

#include <cstring>

namespace Orvex
{
namespace Serialization
{

// IsValid writes these widths as plain numbers while the getters use sizeof; both must agree.
static_assert(sizeof(int) == 4 && sizeof(float) == 4 && sizeof(double) == 8,
              "memory forms store 4-byte ints and floats and 8-byte doubles");

CTypedBytes::CTypedBytes(int size)
    : size(size > 0 ? size : 0), type(eDataTypeNone),
      data(size > 0 ? new unsigned char[size]() : nullptr)
{
}

CTypedBytes::~CTypedBytes()
{
    delete[] data;
}

void CTypedBytes::Reset(int newType)
{
    delete[] data;
    data = nullptr;
    size = 0;
    type = newType;
}

void CTypedBytes::Store(int newType, const void* bytes, int byteCount)
{
    // Copied before Adopt frees the old block, so bytes may point into the value now held.
    unsigned char* copy = nullptr;
    if (bytes != nullptr && byteCount > 0)
    {
        copy = new unsigned char[byteCount];
        std::memcpy(copy, bytes, byteCount);
    }
    Adopt(newType, copy, copy != nullptr ? byteCount : 0);
}

// Takes ownership: bytes must come from new unsigned char[] and must not be the block now held,
// which Reset frees first.
void CTypedBytes::Adopt(int newType, unsigned char* bytes, int byteCount)
{
    Reset(newType);
    data = bytes;
    size = bytes != nullptr ? byteCount : 0;
}

// The width test keeps the getters' memcpy inside the block. An int read as a float fails on the
// tag although both have 4 bytes.
bool CTypedBytes::HoldsValue(int expectedType, int width) const
{
    return type == expectedType && size == width && data != nullptr;
}

bool CTypedBytes::GetBool(bool& value) const
{
    if (!HoldsValue(eDataTypeBool, 1))
        return false;
    value = data[0] != 0;
    return true;
}

bool CTypedBytes::GetInt(int& value) const
{
    if (!HoldsValue(eDataTypeInt, sizeof(int)))
        return false;
    std::memcpy(&value, data, sizeof(int));
    return true;
}

bool CTypedBytes::GetFloat(float& value) const
{
    if (!HoldsValue(eDataTypeFloat, sizeof(float)))
        return false;
    std::memcpy(&value, data, sizeof(float));
    return true;
}

bool CTypedBytes::GetDouble(double& value) const
{
    if (!HoldsValue(eDataTypeDouble, sizeof(double)))
        return false;
    std::memcpy(&value, data, sizeof(double));
    return true;
}

bool CTypedBytes::GetString(char*& text) const
{
    if (type != eDataTypeString)
        return false;
    text = nullptr;
    if (data != nullptr)
    {
        // The size counts the terminator, so "abc" takes 4 bytes. The caller owns the copy and
        // frees it with delete[]; a held null text also succeeds and gives null.
        text = new char[size];
        std::memcpy(text, data, size);
    }
    return true;
}

bool CTypedBytes::GetData(void*& bytes, int& byteCount) const
{
    if (type != eDataTypeData)
        return false;
    unsigned char* copy = nullptr;
    if (data != nullptr)
    {
        copy = new unsigned char[size];
        std::memcpy(copy, data, size);
    }
    bytes = copy;
    byteCount = copy != nullptr ? size : 0;
    return true;
}

bool CTypedBytes::IsEqualBool(const bool& value) const
{
    bool held = false;
    return GetBool(held) && held == value;
}

bool CTypedBytes::IsEqualInt(const int& value) const
{
    return HoldsValue(eDataTypeInt, sizeof(int)) && std::memcmp(data, &value, sizeof(int)) == 0;
}

bool CTypedBytes::IsEqualFloat(const float& value) const
{
    float held = 0.0f;
    return GetFloat(held) && !(held < value) && !(held > value);
}

bool CTypedBytes::IsEqualDouble(const double& value) const
{
    double held = 0.0;
    return GetDouble(held) && !(held < value) && !(held > value);
}

bool CTypedBytes::IsEqualString(const char* text) const
{
    if (type != eDataTypeString)
        return false;
    if (text == nullptr && data == nullptr)
        return true;
    if (text == nullptr || data == nullptr)
        return false;
    // Needs the terminator inside the held bytes. The null cases are settled above, so a null text
    // differs from an empty one.
    return std::strcmp(reinterpret_cast<const char*>(data), text) == 0;
}

bool CTypedBytes::IsEqualData(const void* bytes, int byteCount) const
{
    if (type != eDataTypeData)
        return false;
    if (bytes == nullptr && data == nullptr)
        return true;
    if (bytes == nullptr || data == nullptr || byteCount != size)
        return false;
    return std::memcmp(data, bytes, size) == 0;
}

bool CTypedBytes::IsValid(int type, const unsigned char* bytes, int byteCount)
{
    // Null bytes and a zero count must come together; the string case below relies on this when it
    // reads the last byte.
    if (byteCount < 0 || (bytes == nullptr) != (byteCount == 0))
        return false;
    switch (type)
    {
    case eDataTypeNone:
        return byteCount == 0;
    case eDataTypeBool:
        return byteCount == 1;
    case eDataTypeInt:
    case eDataTypeFloat:
        return byteCount == 4;
    case eDataTypeDouble:
        return byteCount == 8;
    case eDataTypeString:
        // A text handed out later must end with its terminator.
        return byteCount == 0 || bytes[byteCount - 1] == '\0';
    case eDataTypeData:
        return true;
    default:
        return false;
    }
}

} // namespace Serialization
} // namespace Orvex
