#include "core/Serialization/CDataBuffer.h"

#include "core/Runtime/TClassRegistration.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"

#include <cstring>

namespace Orvex
{
namespace Serialization
{

namespace
{
const Runtime::TClassRegistration<CDataBuffer> registration;
}

CDataBuffer::CDataBuffer(int size) : bytes(size), object(nullptr) {}

CDataBuffer::~CDataBuffer()
{
    ReleaseObject();
}

void CDataBuffer::ReleaseObject()
{
    delete object;
    object = nullptr;
}

bool CDataBuffer::GetBool(bool& value) const
{
    return bytes.GetBool(value);
}

bool CDataBuffer::GetInt(int& value) const
{
    return bytes.GetInt(value);
}

bool CDataBuffer::GetFloat(float& value) const
{
    return bytes.GetFloat(value);
}

bool CDataBuffer::GetDouble(double& value) const
{
    return bytes.GetDouble(value);
}

bool CDataBuffer::GetString(char*& text) const
{
    return bytes.GetString(text);
}

bool CDataBuffer::GetData(void*& data, int& size) const
{
    return bytes.GetData(data, size);
}

bool CDataBuffer::GetObject(IDeSerialize& target) const
{
    if (bytes.GetType() != eDataTypeObject || object == nullptr)
        return false;
    return target.DeSerialize(*object);
}

bool CDataBuffer::SetBool(const bool& value)
{
    ReleaseObject();
    const unsigned char byte = value ? 1 : 0;
    bytes.Store(eDataTypeBool, &byte, 1);
    return true;
}

bool CDataBuffer::SetInt(const int& value)
{
    ReleaseObject();
    bytes.Store(eDataTypeInt, &value, sizeof(value));
    return true;
}

bool CDataBuffer::SetFloat(const float& value)
{
    ReleaseObject();
    bytes.Store(eDataTypeFloat, &value, sizeof(value));
    return true;
}

bool CDataBuffer::SetDouble(const double& value)
{
    ReleaseObject();
    bytes.Store(eDataTypeDouble, &value, sizeof(value));
    return true;
}

bool CDataBuffer::SetString(const char* text)
{
    ReleaseObject();
    if (text == nullptr)
        bytes.Reset(eDataTypeString);
    else
        bytes.Store(eDataTypeString, text, static_cast<int>(std::strlen(text)) + 1);
    return true;
}

bool CDataBuffer::SetData(const void* data, int size)
{
    ReleaseObject();
    bytes.Store(eDataTypeData, data, size);
    return true;
}

bool CDataBuffer::SetObject(const ISerialize& source)
{
    CMemDataObject* nested = new CMemDataObject();
    source.Serialize(*nested);
    ReleaseObject();
    bytes.Reset(eDataTypeObject);
    object = nested;
    return true;
}

bool CDataBuffer::IsEqualBool(const bool& value) const
{
    return bytes.IsEqualBool(value);
}

bool CDataBuffer::IsEqualInt(const int& value) const
{
    return bytes.IsEqualInt(value);
}

bool CDataBuffer::IsEqualFloat(const float& value) const
{
    return bytes.IsEqualFloat(value);
}

bool CDataBuffer::IsEqualDouble(const double& value) const
{
    return bytes.IsEqualDouble(value);
}

bool CDataBuffer::IsEqualString(const char* text) const
{
    return bytes.IsEqualString(text);
}

bool CDataBuffer::IsEqualData(const void* data, int size) const
{
    return bytes.IsEqualData(data, size);
}

bool CDataBuffer::Serialize(IWriteDataStream& stream) const
{
    const int type = bytes.GetType();
    const bool typeWritten = stream.WriteInt("type", type);
    bool valueWritten;
    if (type == eDataTypeObject && object != nullptr)
        valueWritten = stream.WriteObject("value", *object);
    else
        valueWritten = stream.WriteData("value", bytes.GetBytes(), bytes.GetSize());
    return typeWritten && valueWritten;
}

bool CDataBuffer::DeSerialize(const IReadDataStream& stream)
{
    // An unparsable "type" text leaves the code out of range, so it is refused below.
    int type = eDataTypeNone - 1;
    if (!stream.ReadInt("type", type))
        return false;

    if (type == eDataTypeObject)
    {
        CMemDataObject* nested = new CMemDataObject();
        if (!stream.ReadObject("value", *nested))
        {
            delete nested;
            return false;
        }
        ReleaseObject();
        bytes.Reset(eDataTypeObject);
        object = nested;
        return true;
    }

    void* data = nullptr;
    int size = 0;
    if (!stream.ReadData("value", data, size))
        return false;
    unsigned char* block = static_cast<unsigned char*>(data);
    if (size == 0)
    {
        // Some streams hand out an empty array for an empty block.
        delete[] block;
        block = nullptr;
    }
    if (!CTypedBytes::IsValid(type, block, size))
    {
        delete[] block;
        return false;
    }
    ReleaseObject();
    bytes.Adopt(type, block, size);
    return true;
}

const char* CDataBuffer::GetClassId() const
{
    return ClassId;
}

} // namespace Serialization
} // namespace Orvex
