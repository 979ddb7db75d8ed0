#pragma once

#include "core/Serialization/IDataHolder.h"
#include "core/Serialization/ISerializable.h"
#include "core/Serialization/TTypedValue.h"

namespace Orvex
{
namespace Serialization
{

class CMemDataObject;

// One item of a memory data object: a type code (EDataType) and a block of bytes, or for type 0
// a nested memory data object owned by the buffer. Registered in the class registry under its
// class id. Serialized as "type" (int) and "value" (data block, or object for type 0). One thread
// at a time uses a buffer.
class CDataBuffer : public virtual IDataHolder, public virtual ISerializable
{
public:
    static constexpr const char* ClassId = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";
    static const char* GetStaticClassId() { return ClassId; }

    // Type -1 with a zeroed block of size bytes (none for 0).
    explicit CDataBuffer(int size = 0);
    ~CDataBuffer() override;
    CDataBuffer(const CDataBuffer&) = delete;
    CDataBuffer& operator=(const CDataBuffer&) = delete;

    int GetType() const { return typedValue.GetType(); }
    int GetSize() const { return typedValue.GetSize(); }

    bool GetBool(bool& value) const override;
    bool GetInt(int& value) const override;
    bool GetFloat(float& value) const override;
    bool GetDouble(double& value) const override;
    bool GetString(char*& text) const override;
    bool GetData(void*& data, int& size) const override;
    bool GetObject(IDeSerialize& object) const override;

    bool SetBool(const bool& value) override;
    bool SetInt(const int& value) override;
    bool SetFloat(const float& value) override;
    bool SetDouble(const double& value) override;
    bool SetString(const char* text) override;
    bool SetData(const void* data, int size) override;
    // True whatever the object's Serialize answered.
    bool SetObject(const ISerialize& object) override;

    // False whenever the type differs. Floats and doubles compare equal unless one is less or
    // greater than the other (a NaN equals anything).
    virtual bool IsEqualBool(const bool& value) const;
    virtual bool IsEqualInt(const int& value) const;
    virtual bool IsEqualFloat(const float& value) const;
    virtual bool IsEqualDouble(const double& value) const;
    virtual bool IsEqualString(const char* text) const;
    virtual bool IsEqualData(const void* data, int size) const;

    bool Serialize(IWriteDataStream& stream) const override;
    // All or nothing: a type code or block that the buffer cannot hold (unknown type, wrong width,
    // unterminated text) or a missing item answers false and leaves the buffer as it was.
    bool DeSerialize(const IReadDataStream& stream) override;

    virtual const char* GetClassId() const;

private:
    TTypedValue<CMemDataObject> typedValue;
};

} // namespace Serialization
} // namespace Orvex
