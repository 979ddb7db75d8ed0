#pragma once

#include "core/Serialization/IReadWriteDataStream.h"
#include "core/Serialization/ISerializable.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Orvex
{
namespace Serialization
{

class CDataBuffer;

// The in-memory named-field stream: items stay in a hash map from name (exact bytes,
// case-sensitive) to a CDataBuffer, and are read back typed (an int item cannot be read as a
// float). It is itself serializable, as "ItemsCount" (int) followed by "ItemName<i>" (string) and
// "Item<i>" (object, the buffer) for each item, so a whole memory state can be stored inside
// another stream. Items are written in name order. No lock: one thread at a time.
class CMemDataObject : public virtual IReadWriteDataStream, public virtual ISerializable
{
public:
    CMemDataObject();
    ~CMemDataObject() override;
    CMemDataObject(const CMemDataObject&) = delete;
    CMemDataObject& operator=(const CMemDataObject&) = delete;

    bool ReadBool(const char* name, bool& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadDouble(const char* name, double& value) const override;
    bool ReadString(const char* name, char*& text) const override;
    bool ReadData(const char* name, void*& data, int& size) const override;
    bool ReadObject(const char* name, IDeSerialize& object) const override;

    // An item of that name exists, of any type.
    virtual bool HasItem(const char* name) const;

    bool WriteBool(const char* name, const bool& value) override;
    bool WriteInt(const char* name, const int& value) override;
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteDouble(const char* name, const double& value) override;
    bool WriteString(const char* name, const char* text) override;
    bool WriteData(const char* name, const void* data, int size) override;
    // Serializes the object at once into a nested memory object; true once the item is stored,
    // whatever the object's Serialize answered.
    bool WriteObject(const char* name, const ISerialize& object) override;

    // Erases the item; true also when there was none.
    virtual bool RemoveItem(const char* name);
    virtual void Clear();

    int GetCount() const { return static_cast<int>(items.size()); }

    bool Serialize(IWriteDataStream& stream) const override;
    // Replaces the items with those read. A missing or negative "ItemsCount" answers false and
    // leaves the object as it was. An item whose buffer or name cannot be read is skipped and
    // makes the answer false; reading stops at the first index with neither item nor name, so a
    // count larger than what follows costs nothing. Of two items with the same name the first
    // stays.
    bool DeSerialize(const IReadDataStream& stream) override;

private:
    typedef std::unordered_map<std::string, std::unique_ptr<CDataBuffer>> TItems;

    const CDataBuffer* Find(const char* name) const;
    // Replaces the item of that name with a new buffer, to be filled by the caller; null for a
    // null name.
    CDataBuffer* Replace(const char* name);

    TItems items;
};

} // namespace Serialization
} // namespace Orvex
