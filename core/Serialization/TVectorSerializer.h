#pragma once

#include "core/Core/CCharString.h"
#include "core/Serialization/CTypeSerializer.h"
#include "core/Serialization/ISerialize.h"
#include "core/Serialization/ITypeSerializable.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/Serialization/ItemKeys.h"

namespace Orvex
{
namespace Serialization
{

// How one element of a vector is written in the list form: plain values as items of their own
// type, serializable objects as nested objects, and pointers to objects of a run-time class in
// the typed form ("isNull", "type", "content") without building a CTypeSerializer per element.
inline bool WriteVectorElement(IWriteDataStream& stream, const char* key, const float& value)
{
    return stream.WriteFloat(key, value);
}

inline bool WriteVectorElement(IWriteDataStream& stream, const char* key, const int& value)
{
    return stream.WriteInt(key, value);
}

inline bool WriteVectorElement(IWriteDataStream& stream, const char* key, const ISerialize& object)
{
    return stream.WriteObject(key, object);
}

inline bool WriteVectorElement(IWriteDataStream& stream, const char* key,
                               const ITypeSerializable* object)
{
    return stream.WriteObject(key, CTypeSerializer(object));
}

// Writes a vector (a Core::TDynamicVector or anything with `data` and `count`) in the list form:
// the int item named by the item name with "Count" appended, then one item per element in index
// order, named by the item name with the index appended ("valueCount", "value0", "value1", ...).
// Every element is attempted; true only when every write succeeded. The vector and the item name
// are borrowed. Used as the object of a WriteObject call.
template <class V> class TVectorSerializer : public virtual ISerialize
{
public:
    TVectorSerializer(const V& vector, const char* itemName) : vector(vector), itemName(itemName) {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        Core::CCharString key;
        MakeCountItemKey(itemName, key);
        const int count = vector.count;
        bool result = stream.WriteInt(key.GetString(), count);
        for (int index = 0; index < count; ++index)
        {
            MakeIndexedItemKey(itemName, index, key);
            if (!WriteVectorElement(stream, key.GetString(), vector.data[index]))
                result = false;
        }
        return result;
    }

private:
    const V& vector;
    const char* itemName;
};

} // namespace Serialization
} // namespace Orvex
