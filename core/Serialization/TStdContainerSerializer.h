#pragma once

#include "core/Core/CCharString.h"
#include "core/Serialization/ISerialize.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/Serialization/ItemKeys.h"

namespace Orvex
{
namespace Serialization
{

// Writes a standard list of serializable elements as one nested level: an int named by the item
// name with "Count" appended, then one object per element, in list order, named by the item name
// with the element's index appended ("paramCount", "param0", "param1", ...). The list and the
// item name are borrowed. Used as the object of a WriteObject call.
template <class TList> class TStdContainerSerializer : public virtual ISerialize
{
public:
    TStdContainerSerializer(const TList* list, const char* itemName)
        : list(list), itemName(itemName)
    {
    }

    bool Serialize(IWriteDataStream& stream) const override
    {
        Core::CCharString key;
        MakeCountItemKey(itemName, key);
        const int count = list != nullptr ? static_cast<int>(list->size()) : 0;
        bool result = stream.WriteInt(key.GetString(), count);
        if (list == nullptr)
            return result;
        int index = 0;
        for (const auto& element : *list)
        {
            MakeIndexedItemKey(itemName, index++, key);
            if (!stream.WriteObject(key.GetString(), static_cast<const ISerialize&>(element)))
                result = false;
        }
        return result;
    }

private:
    const TList* list;
    const char* itemName;
};

} // namespace Serialization
} // namespace Orvex
