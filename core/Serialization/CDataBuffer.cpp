/*
 * Holds one typed value, leaving storage and type checks to typedValue, and adds what needs other
 * objects: nested objects and streaming. A nested object is kept as a CMemDataObject that the
 * source writes into and a target later reads from. Serialize writes a type code and then the
 * value, and DeSerialize uses that code to choose how to read the value back. New contents are
 * completed and checked before they replace the old ones.
 */
#include "core/Serialization/CDataBuffer.h"

#include "core/Runtime/TClassRegistration.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"

namespace Orvex
{
namespace Serialization
{

namespace
{
// With the interface left at its default, this adds the single key made of the class id twice. The
// factory behind it uses new T(), so a buffer created through the registry has size 0.
const Runtime::TClassRegistration<CDataBuffer> registration;
}

CDataBuffer::CDataBuffer(int size) : typedValue(size) {}

CDataBuffer::~CDataBuffer() = default;

bool CDataBuffer::GetBool(bool& value) const
{
    return typedValue.GetBool(value);
}

bool CDataBuffer::GetInt(int& value) const
{
    return typedValue.GetInt(value);
}

bool CDataBuffer::GetFloat(float& value) const
{
    return typedValue.GetFloat(value);
}

bool CDataBuffer::GetDouble(double& value) const
{
    return typedValue.GetDouble(value);
}

// On success text is a new array that the caller frees with delete[]; GetData hands out its block
// in the same way.
bool CDataBuffer::GetString(char*& text) const
{
    return typedValue.GetString(text);
}

bool CDataBuffer::GetData(void*& data, int& size) const
{
    return typedValue.GetData(data, size);
}

// The nested object plays the part of the read stream, so the answer is the target's own, or false
// when the buffer holds no nested object.
bool CDataBuffer::GetObject(IDeSerialize& target) const
{
    const CMemDataObject* nested = typedValue.GetNestedObject();
    return nested != nullptr && target.DeSerialize(*nested);
}

bool CDataBuffer::SetBool(const bool& value)
{
    return typedValue.SetBool(value);
}

bool CDataBuffer::SetInt(const int& value)
{
    return typedValue.SetInt(value);
}

bool CDataBuffer::SetFloat(const float& value)
{
    return typedValue.SetFloat(value);
}

bool CDataBuffer::SetDouble(const double& value)
{
    return typedValue.SetDouble(value);
}

bool CDataBuffer::SetString(const char* text)
{
    return typedValue.SetString(text);
}

bool CDataBuffer::SetData(const void* data, int size)
{
    return typedValue.SetData(data, size);
}

bool CDataBuffer::SetObject(const ISerialize& source)
{
    // Filled completely before it goes into typedValue, so the buffer still has its old value
    // while source is writing. Ownership passes with SetNestedObject.
    CMemDataObject* nested = new CMemDataObject();
    source.Serialize(*nested);
    typedValue.SetNestedObject(nested);
    return true;
}

bool CDataBuffer::IsEqualBool(const bool& value) const
{
    return typedValue.IsEqualBool(value);
}

bool CDataBuffer::IsEqualInt(const int& value) const
{
    return typedValue.IsEqualInt(value);
}

bool CDataBuffer::IsEqualFloat(const float& value) const
{
    return typedValue.IsEqualFloat(value);
}

bool CDataBuffer::IsEqualDouble(const double& value) const
{
    return typedValue.IsEqualDouble(value);
}

bool CDataBuffer::IsEqualString(const char* text) const
{
    return typedValue.IsEqualString(text);
}

bool CDataBuffer::IsEqualData(const void* data, int size) const
{
    return typedValue.IsEqualData(data, size);
}

bool CDataBuffer::Serialize(IWriteDataStream& stream) const
{
    // The value is written even when writing the type failed; the answer is true only if both
    // succeeded.
    const bool typeWritten = stream.WriteInt("type", typedValue.GetType());
    bool valueWritten;
    // A nested object exists just for type 0, so testing the pointer picks the same form that
    // DeSerialize picks from the type code.
    const CMemDataObject* nested = typedValue.GetNestedObject();
    if (nested != nullptr)
        valueWritten = stream.WriteObject("value", *nested);
    else
        valueWritten = stream.WriteData("value", typedValue.GetBytes(), typedValue.GetSize());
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
        // Read into a separate object, so that a failed read can be discarded without touching the
        // current value.
        CMemDataObject* nested = new CMemDataObject();
        if (!stream.ReadObject("value", *nested))
        {
            delete nested;
            return false;
        }
        typedValue.SetNestedObject(nested);
        return true;
    }

    void* data = nullptr;
    int size = 0;
    if (!stream.ReadData("value", data, size))
        return false;
    // The array now belongs to this method: each path below must either delete it or hand it to
    // typedValue.
    unsigned char* block = static_cast<unsigned char*>(data);
    if (size == 0)
    {
        // Some streams hand out an empty array for an empty block.
        delete[] block;
        block = nullptr;
    }
    // The last point at which the data can be refused. The type comes from the stream and may not
    // fit the block, for example an int code with a block of another width, and typedValue is
    // still unchanged here.
    if (!CTypedBytes::IsValid(type, block, size))
    {
        delete[] block;
        return false;
    }
    // typedValue takes over the array itself, so it must not be deleted after this.
    typedValue.Adopt(type, block, size);
    return true;
}

const char* CDataBuffer::GetClassId() const
{
    return ClassId;
}

} // namespace Serialization
} // namespace Orvex
