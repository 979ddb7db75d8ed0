#pragma once

#include "core/Serialization/TVectorDeSerializer.h"

namespace Orvex
{
namespace Serialization
{

// Reads the list form into a Core::TDynamicVector, taking its size from the stored count.
//
// The count is outside input, so it never sizes memory by itself: the vector grows only as
// elements are actually found, and the first missing or unreadable element ends the read. A
// missing or negative count answers false and leaves the vector unchanged; a count of 0 empties
// it and answers true; otherwise the vector ends with the elements read before the first failure
// (all of them on success, spare memory released) and the answer says whether all were read.
template <class V> class TDynamicVectorDeSerializer : public TVectorDeSerializer<V>
{
public:
    TDynamicVectorDeSerializer(V& vector, const char* itemName)
        : TVectorDeSerializer<V>(vector, itemName)
    {
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        V& target = this->vector;
        Core::CCharString key;
        MakeCountItemKey(this->itemName, key);
        int count = -1;
        if (!stream.ReadInt(key.GetString(), count) || count < 0)
            return false;

        target.SetSize(0, true);
        int reserved = 0;
        int read = 0;
        bool result = true;
        while (read < count)
        {
            if (read == reserved)
            {
                // Doubling keeps the copying linear where the step growth would copy per element.
                const long long doubled = read < 8 ? 16 : 2LL * read;
                reserved = doubled < count ? static_cast<int>(doubled) : count;
                target.SetSize(reserved, false);
            }
            MakeIndexedItemKey(this->itemName, read, key);
            if (!ReadVectorElement(stream, key.GetString(), target.data[read]))
            {
                result = false;
                break;
            }
            ++read;
        }
        target.SetSize(read, true);
        return result;
    }
};

} // namespace Serialization
} // namespace Orvex
