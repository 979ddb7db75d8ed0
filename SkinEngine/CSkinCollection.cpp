#include "SkinEngine/CSkinCollection.h"

namespace Orvex::SkinEngine
{

CSkinCollection::CSkinCollection(const char* id) : CSkinCollectionBase(id) {}

void CSkinCollection::SetCount(int newCount)
{
    if (newCount < 0)
    {
        newCount = 0;
    }
    if (newCount == CSkinCollectionBase::GetCount())
    {
        return;
    }
    StoreCount(newCount);
    UpdateItems();
}

} // namespace Orvex::SkinEngine
