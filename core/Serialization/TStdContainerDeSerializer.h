#pragma once

#include "core/Core/CCharString.h"
#include "core/Serialization/IDeSerialize.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/ItemKeys.h"

#include <list>

namespace Orvex
{
namespace Serialization
{

// Reads the list form that TStdContainerSerializer writes and appends the elements read to the
// list, after those it already holds. Elements are read in index order, each into a fresh
// default-constructed TElement, and appended as copies while every read so far succeeded; the
// first missing or unreadable element ends the read with false, keeping the elements before it.
// The stored count is outside input: a missing or negative count appends nothing and answers
// false, and the count never sizes anything. Used as the object of a ReadObject call.
template <class TElement, class TList = std::list<TElement>>
class TStdContainerDeSerializer : public virtual IDeSerialize
{
public:
    TStdContainerDeSerializer(TList* list, const char* itemName) : list(list), itemName(itemName) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        Core::CCharString key;
        MakeCountItemKey(itemName, key);
        int count = -1;
        if (!stream.ReadInt(key.GetString(), count) || count < 0 || list == nullptr)
            return false;
        for (int index = 0; index < count; ++index)
        {
            TElement element;
            MakeIndexedItemKey(itemName, index, key);
            if (!stream.ReadObject(key.GetString(), static_cast<IDeSerialize&>(element)))
                return false;
            list->push_back(element);
        }
        return true;
    }

private:
    TList* list;
    const char* itemName;
};

} // namespace Serialization
} // namespace Orvex
