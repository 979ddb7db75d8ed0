#pragma once

#include "core/Core/CCharString.h"
#include "core/Serialization/IDeSerialize.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/ItemKeys.h"

namespace Orvex
{
namespace Serialization
{

// How one element of a vector is read in the list form: plain values from items of their own
// type, objects (typed-member readers included) from nested objects.
inline bool ReadVectorElement(const IReadDataStream& stream, const char* key, float& value)
{
    return stream.ReadFloat(key, value);
}

inline bool ReadVectorElement(const IReadDataStream& stream, const char* key, int& value)
{
    return stream.ReadInt(key, value);
}

inline bool ReadVectorElement(const IReadDataStream& stream, const char* key, IDeSerialize& object)
{
    return stream.ReadObject(key, object);
}

// Reads the list form into the elements a vector already has (a Core::TDynamicVector or
// anything with `data` and `count`): element i from the item named by the item name with i
// appended. The vector's count is not changed and the stored count is not read. Every element is
// attempted; true only when every read succeeded. The vector and the item name are borrowed. Used
// as the object of a ReadObject call.
template <class V> class TVectorDeSerializer : public virtual IDeSerialize
{
public:
    TVectorDeSerializer(V& vector, const char* itemName) : vector(vector), itemName(itemName) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        Core::CCharString key;
        bool result = true;
        for (int index = 0; index < vector.count; ++index)
        {
            MakeIndexedItemKey(itemName, index, key);
            if (!ReadVectorElement(stream, key.GetString(), vector.data[index]))
                result = false;
        }
        return result;
    }

protected:
    V& vector;
    const char* itemName;
};

} // namespace Serialization
} // namespace Orvex
