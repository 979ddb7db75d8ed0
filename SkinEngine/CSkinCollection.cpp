/*
 * Limits a requested count to the allowed range, then has the base class store it and adjust the
 * items.
 */
#include "SkinEngine/CSkinCollection.h"

#include <algorithm>

namespace Orvex::SkinEngine
{

CSkinCollection::CSkinCollection(const char* id)
    : CSkinCollectionBase(id), minCount(0), maxCount(MaxCount)
{
}

void CSkinCollection::SetCountRange(int minimum, int maximum)
{
    // The maximum is settled first: a range of 10 to 4 becomes 4 to 4.
    maxCount = std::clamp(maximum, 0, MaxCount);
    minCount = std::clamp(minimum, 0, maxCount);
}

void CSkinCollection::SetCount(int newCount)
{
    newCount = std::clamp(newCount, minCount, maxCount);
    if (newCount == CSkinCollectionBase::GetCount())
    {
        return;
    }
    StoreCount(newCount);
    UpdateItems();
}

} // namespace Orvex::SkinEngine
