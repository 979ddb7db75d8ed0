/*
 * Stores named items in a hash map that owns one typed buffer per name. Typed writes go through
 * Replace, which puts a fresh buffer in the map for the setter to fill, so an item may change its
 * type from one write to the next; typed reads go through Find and leave the type check to the
 * buffer. The whole map can be written to another stream as a count followed by numbered name and
 * buffer pairs, and reading that form builds a separate map before the current one is exchanged
 * for it.
 */
#include "core/Serialization/CMemDataObject.h"

#include "core/Core/CCharString.h"
#include "core/Serialization/CDataBuffer.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/Serialization/ItemKeys.h"

#include <algorithm>
#include <vector>

namespace Orvex
{
namespace Serialization
{

namespace
{
const int kInitialItems = 100;
const char kCountKey[] = "ItemsCount";
const char kNamePrefix[] = "ItemName";
const char kItemPrefix[] = "Item";
} // namespace

CMemDataObject::CMemDataObject()
{
    items.reserve(kInitialItems);
}

CMemDataObject::~CMemDataObject() {}

const CDataBuffer* CMemDataObject::Find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto found = items.find(name);
    return found != items.end() ? found->second.get() : nullptr;
}

// The old buffer is freed here, before the setter runs, so the item exists even if the setter then
// fails. The map keeps ownership; the pointer returned is good until the item is replaced or
// removed.
CDataBuffer* CMemDataObject::Replace(const char* name)
{
    if (name == nullptr)
        return nullptr;
    std::unique_ptr<CDataBuffer>& slot = items[name];
    slot.reset(new CDataBuffer(0));
    return slot.get();
}

bool CMemDataObject::ReadBool(const char* name, bool& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetBool(value);
}

bool CMemDataObject::ReadInt(const char* name, int& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetInt(value);
}

bool CMemDataObject::ReadFloat(const char* name, float& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetFloat(value);
}

bool CMemDataObject::ReadDouble(const char* name, double& value) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetDouble(value);
}

bool CMemDataObject::ReadString(const char* name, char*& text) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetString(text);
}

bool CMemDataObject::ReadData(const char* name, void*& data, int& size) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetData(data, size);
}

bool CMemDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    const CDataBuffer* buffer = Find(name);
    return buffer != nullptr && buffer->GetObject(object);
}

bool CMemDataObject::HasItem(const char* name) const
{
    return Find(name) != nullptr;
}

bool CMemDataObject::WriteBool(const char* name, const bool& value)
{
    CDataBuffer* buffer = Replace(name);
    return buffer != nullptr && buffer->SetBool(value);
}

bool CMemDataObject::WriteInt(const char* name, const int& value)
{
    CDataBuffer* buffer = Replace(name);
    return buffer != nullptr && buffer->SetInt(value);
}

bool CMemDataObject::WriteFloat(const char* name, const float& value)
{
    CDataBuffer* buffer = Replace(name);
    return buffer != nullptr && buffer->SetFloat(value);
}

bool CMemDataObject::WriteDouble(const char* name, const double& value)
{
    CDataBuffer* buffer = Replace(name);
    return buffer != nullptr && buffer->SetDouble(value);
}

bool CMemDataObject::WriteString(const char* name, const char* text)
{
    CDataBuffer* buffer = Replace(name);
    return buffer != nullptr && buffer->SetString(text);
}

bool CMemDataObject::WriteData(const char* name, const void* data, int size)
{
    CDataBuffer* buffer = Replace(name);
    return buffer != nullptr && buffer->SetData(data, size);
}

bool CMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
    if (name == nullptr)
        return false;
    // Serialized before the old item goes, so an object may write itself from this very item.
    std::unique_ptr<CDataBuffer> buffer(new CDataBuffer(0));
    buffer->SetObject(object);
    items[name] = std::move(buffer);
    return true;
}

bool CMemDataObject::RemoveItem(const char* name)
{
    if (name != nullptr)
        items.erase(name);
    return true;
}

void CMemDataObject::Clear()
{
    items.clear();
}

bool CMemDataObject::Serialize(IWriteDataStream& stream) const
{
    // Hash order is unspecified, so the entries are sorted to give equal contents the same output.
    // Sorting iterators leaves the strings and buffers in place. The order is by bytes: "B" comes
    // before "a", and "x10" before "x2".
    std::vector<TItems::const_iterator> ordered;
    ordered.reserve(items.size());
    for (auto item = items.begin(); item != items.end(); ++item)
        ordered.push_back(item);
    std::sort(ordered.begin(), ordered.end(),
              [](TItems::const_iterator a, TItems::const_iterator b)
              { return a->first < b->first; });

    bool result = stream.WriteInt(kCountKey, static_cast<int>(ordered.size()));
    Core::CCharString key;
    int index = 0;
    for (const auto& item : ordered)
    {
        MakeIndexedItemKey(kNamePrefix, index, key);
        result = stream.WriteString(key.GetString(), item->first.c_str()) && result;
        MakeIndexedItemKey(kItemPrefix, index, key);
        result = stream.WriteObject(key.GetString(), *item->second) && result;
        ++index;
    }
    return result;
}

bool CMemDataObject::DeSerialize(const IReadDataStream& stream)
{
    // An unparsable count text stays negative and is refused.
    int count = -1;
    if (!stream.ReadInt(kCountKey, count) || count < 0)
        return false;

    TItems read;
    // Reserves a constant, not count, since count comes from the stream and a huge one must not
    // claim memory.
    read.reserve(kInitialItems);
    bool result = true;
    Core::CCharString key;
    for (int index = 0; index < count; ++index)
    {
        std::unique_ptr<CDataBuffer> buffer(new CDataBuffer(0));
        MakeIndexedItemKey(kItemPrefix, index, key);
        const bool itemRead = stream.ReadObject(key.GetString(), *buffer);
        char* name = nullptr;
        MakeIndexedItemKey(kNamePrefix, index, key);
        const bool nameRead = stream.ReadString(key.GetString(), name);
        // A text may be read successfully and still be null, as CTypedBytes::GetString allows, and
        // a std::string key cannot be built from null.
        if (itemRead && nameRead && name != nullptr)
            read.emplace(name, std::move(buffer));
        else
            result = false;
        // The text read is an array this method has to free; deleting null is harmless when
        // nothing was read.
        delete[] name;
        // With a count of 1000 and only items 0 to 2 present, index 3 has neither part: result is
        // already false, the loop ends in its fourth round and three items are kept.
        if (!itemRead && !nameRead)
            break;
    }
    // The former items go with the local map when the method returns; a partial result replaces
    // them too.
    items.swap(read);
    return result;
}

} // namespace Serialization
} // namespace Orvex
