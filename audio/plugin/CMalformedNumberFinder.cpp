#include "audio/plugin/CMalformedNumberFinder.h"

#include "core/Core/CCharString.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/ItemKeys.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

namespace
{

// Whether an item holds a text that is not one number of its form. A missing item is none (its
// reader takes its default); a typed memory stream (the undo history) holds numbers, not texts,
// and has none.
bool HoldsMalformedNumber(const Serialization::IReadDataStream& stream, const SNumberItem& item)
{
    char* text = nullptr;
    if (!stream.ReadString(item.name, text) || text == nullptr)
    {
        delete[] text;
        return false;
    }
    const bool malformed = !Serialization::IsWellFormedNumber(text, item.form);
    delete[] text;
    return malformed;
}

} // namespace

CMalformedNumberFinder::CMalformedNumberFinder(const SNumberItem* items, int itemCount,
                                               const char* listName, int listCount,
                                               Serialization::ENumberForm elementForm,
                                               const SNumberItem* elementItems,
                                               int elementItemCount)
    : items(items), itemCount(itemCount), listName(listName), listCount(listCount),
      elementForm(elementForm), elementItems(elementItems), elementItemCount(elementItemCount),
      found(false)
{
}

bool CMalformedNumberFinder::DeSerialize(const Serialization::IReadDataStream& stream)
{
    for (int k = 0; k < itemCount; ++k)
    {
        found = HoldsMalformedNumber(stream, items[k]) || found;
    }
    Core::CCharString key;
    for (int i = 0; listName != nullptr && i < listCount; ++i)
    {
        Serialization::MakeIndexedItemKey(listName, i, key);
        if (elementItems == nullptr)
        {
            found = HoldsMalformedNumber(stream, {key.GetString(), elementForm}) || found;
            continue;
        }
        CMalformedNumberFinder element(elementItems, elementItemCount);
        stream.ReadObject(key.GetString(), element);
        found = element.found || found;
    }
    return true;
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
