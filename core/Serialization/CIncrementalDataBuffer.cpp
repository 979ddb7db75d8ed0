#include "core/Serialization/CIncrementalDataBuffer.h"

#include "core/Serialization/CIncrementalMemDataObject.h"
#include "core/Serialization/IDeSerialize.h"
#include "core/Serialization/ISerialize.h"

#include <cstring>

namespace Orvex
{
namespace Serialization
{

CIncrementalDataBuffer::CIncrementalDataBuffer(int size) : bytes(size), object(nullptr) {}

CIncrementalDataBuffer::~CIncrementalDataBuffer()
{
    ReleaseObject();
}

void CIncrementalDataBuffer::ReleaseObject()
{
    delete object;
    object = nullptr;
}

const CIncrementalMemDataObject* CIncrementalDataBuffer::GetNestedObject() const
{
    return bytes.GetType() == eDataTypeObject ? object : nullptr;
}

bool CIncrementalDataBuffer::GetBool(bool& value) const
{
    return bytes.GetBool(value);
}

bool CIncrementalDataBuffer::GetInt(int& value) const
{
    return bytes.GetInt(value);
}

bool CIncrementalDataBuffer::GetFloat(float& value) const
{
    return bytes.GetFloat(value);
}

bool CIncrementalDataBuffer::GetDouble(double& value) const
{
    return bytes.GetDouble(value);
}

bool CIncrementalDataBuffer::GetString(char*& text) const
{
    return bytes.GetString(text);
}

bool CIncrementalDataBuffer::GetData(void*& data, int& size) const
{
    return bytes.GetData(data, size);
}

bool CIncrementalDataBuffer::GetObject(IDeSerialize& target) const
{
    const CIncrementalMemDataObject* nested = GetNestedObject();
    return nested != nullptr && target.DeSerialize(*nested);
}

bool CIncrementalDataBuffer::SetBool(const bool& value)
{
    ReleaseObject();
    const unsigned char byte = value ? 1 : 0;
    bytes.Store(eDataTypeBool, &byte, 1);
    return true;
}

bool CIncrementalDataBuffer::SetInt(const int& value)
{
    ReleaseObject();
    bytes.Store(eDataTypeInt, &value, sizeof(value));
    return true;
}

bool CIncrementalDataBuffer::SetFloat(const float& value)
{
    ReleaseObject();
    bytes.Store(eDataTypeFloat, &value, sizeof(value));
    return true;
}

bool CIncrementalDataBuffer::SetDouble(const double& value)
{
    ReleaseObject();
    bytes.Store(eDataTypeDouble, &value, sizeof(value));
    return true;
}

bool CIncrementalDataBuffer::SetString(const char* text)
{
    ReleaseObject();
    if (text == nullptr)
        bytes.Reset(eDataTypeString);
    else
        bytes.Store(eDataTypeString, text, static_cast<int>(std::strlen(text)) + 1);
    return true;
}

bool CIncrementalDataBuffer::SetData(const void* data, int size)
{
    ReleaseObject();
    bytes.Store(eDataTypeData, data, size);
    return true;
}

bool CIncrementalDataBuffer::SetObject(const ISerialize& source,
                                       const CIncrementalDataBuffer* previous, bool& unchanged)
{
    const CIncrementalMemDataObject* previousNested =
        previous != nullptr ? previous->GetNestedObject() : nullptr;
    CIncrementalMemDataObject* nested = new CIncrementalMemDataObject(previousNested);
    const bool serialized = source.Serialize(*nested);
    unchanged = nested->IsUnchanged();
    // Only writing compares with the previous snapshot, and the previous nested stream may go
    // before this one does.
    nested->ForgetPrevious();
    ReleaseObject();
    bytes.Reset(eDataTypeObject);
    object = nested;
    return serialized;
}

bool CIncrementalDataBuffer::IsEqualBool(const bool& value) const
{
    return bytes.IsEqualBool(value);
}

bool CIncrementalDataBuffer::IsEqualInt(const int& value) const
{
    return bytes.IsEqualInt(value);
}

bool CIncrementalDataBuffer::IsEqualFloat(const float& value) const
{
    return bytes.IsEqualFloat(value);
}

bool CIncrementalDataBuffer::IsEqualDouble(const double& value) const
{
    return bytes.IsEqualDouble(value);
}

bool CIncrementalDataBuffer::IsEqualString(const char* text) const
{
    return bytes.IsEqualString(text);
}

bool CIncrementalDataBuffer::IsEqualData(const void* data, int size) const
{
    return bytes.IsEqualData(data, size);
}

} // namespace Serialization
} // namespace Orvex
