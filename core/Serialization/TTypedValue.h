#pragma once

#include "core/Serialization/CTypedBytes.h"

#include <cstring>

namespace Orvex
{
namespace Serialization
{

// The value held by a memory buffer: the type code and bytes of CTypedBytes, or for type 0 a
// nested stream of type TNested that the value owns. Every setter replaces what was held, the
// nested stream included, and answers true. TNested must be complete wherever the value is
// destroyed or replaced.
template <class TNested> class TTypedValue
{
public:
    // Type -1 with a zeroed block of size bytes (none for 0).
    explicit TTypedValue(int size) : bytes(size), object(nullptr) {}
    ~TTypedValue() { ReleaseObject(); }
    TTypedValue(const TTypedValue&) = delete;
    TTypedValue& operator=(const TTypedValue&) = delete;

    int GetType() const { return bytes.GetType(); }
    int GetSize() const { return bytes.GetSize(); }
    const unsigned char* GetBytes() const { return bytes.GetBytes(); }
    // The nested stream of type 0, else null.
    const TNested* GetNestedObject() const
    {
        return bytes.GetType() == eDataTypeObject ? object : nullptr;
    }

    bool GetBool(bool& value) const { return bytes.GetBool(value); }
    bool GetInt(int& value) const { return bytes.GetInt(value); }
    bool GetFloat(float& value) const { return bytes.GetFloat(value); }
    bool GetDouble(double& value) const { return bytes.GetDouble(value); }
    bool GetString(char*& text) const { return bytes.GetString(text); }
    bool GetData(void*& data, int& size) const { return bytes.GetData(data, size); }

    bool SetBool(const bool& value)
    {
        const unsigned char byte = value ? 1 : 0;
        return Store(eDataTypeBool, &byte, 1);
    }
    bool SetInt(const int& value) { return Store(eDataTypeInt, &value, sizeof(value)); }
    bool SetFloat(const float& value) { return Store(eDataTypeFloat, &value, sizeof(value)); }
    bool SetDouble(const double& value) { return Store(eDataTypeDouble, &value, sizeof(value)); }
    // A null text is a text type without bytes.
    bool SetString(const char* text)
    {
        if (text != nullptr)
            return Store(eDataTypeString, text, static_cast<int>(std::strlen(text)) + 1);
        ReleaseObject();
        bytes.Reset(eDataTypeString);
        return true;
    }
    bool SetData(const void* data, int size) { return Store(eDataTypeData, data, size); }
    // Holds nested, which the value then owns, as type 0.
    void SetNestedObject(TNested* nested)
    {
        ReleaseObject();
        bytes.Reset(eDataTypeObject);
        object = nested;
    }
    // Takes block as the value (see CTypedBytes::Adopt).
    void Adopt(int type, unsigned char* block, int size)
    {
        ReleaseObject();
        bytes.Adopt(type, block, size);
    }

    bool IsEqualBool(const bool& value) const { return bytes.IsEqualBool(value); }
    bool IsEqualInt(const int& value) const { return bytes.IsEqualInt(value); }
    bool IsEqualFloat(const float& value) const { return bytes.IsEqualFloat(value); }
    bool IsEqualDouble(const double& value) const { return bytes.IsEqualDouble(value); }
    bool IsEqualString(const char* text) const { return bytes.IsEqualString(text); }
    bool IsEqualData(const void* data, int size) const { return bytes.IsEqualData(data, size); }

private:
    bool Store(int type, const void* data, int size)
    {
        ReleaseObject();
        bytes.Store(type, data, size);
        return true;
    }

    void ReleaseObject()
    {
        delete object;
        object = nullptr;
    }

    CTypedBytes bytes;
    TNested* object; // held for type 0 only
};

} // namespace Serialization
} // namespace Orvex
