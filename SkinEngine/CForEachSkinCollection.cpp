/*
 * Keeps a collection as long as the shortest of its sources by listening to their count events.
 * Before a source changes its count, the items that would lose their source item are disconnected;
 * after the change, Recount stores the new minimum and updates the items. Sources that are skin
 * collections also report their destruction, so they can be dropped in time. Each new item
 * receives one argument per source that names the matching source item.
 */
#include "SkinEngine/CForEachSkinCollection.h"

#include "SkinEngine/ISkinCollectionItem.h"
#include "SkinEngine/ISkinCollectionItemFactory.h"
#include "core/Containers/CNamedAttributes.h"

#include <algorithm>

namespace Orvex::SkinEngine
{

CForEachSkinCollection::CForEachSkinCollection(const char* id)
    : CSkinCollectionBase(id),
      countChangingListener(this, &CForEachSkinCollection::OnSourceCountChanging),
      countChangedListener(this, &CForEachSkinCollection::OnSourceCountChanged)
{
}

CForEachSkinCollection::~CForEachSkinCollection()
{
    // Has to happen at this level: once the base destructor runs, the source list and the two
    // listeners are already gone.
    Disconnect();
}

bool CForEachSkinCollection::AddSourceCollection(const char* id,
                                                 DataModel::IConstCollection* source)
{
    // Null for a null source and for a collection of another kind. The latter gives no notice of
    // its destruction, so it must stay alive until Disconnect.
    CSkinCollectionBase* watched = dynamic_cast<CSkinCollectionBase*>(source);
    // A null source is kept too: it has no part in the count but still supplies its item argument.
    sources.push_back(CSource{Core::CCharString(id), source, watched});
    if (source != nullptr)
    {
        source->GetCountChangingEventProvider().AddListener(&countChangingListener);
        source->GetCountChangedEventProvider().AddListener(&countChangedListener);
    }
    if (watched != nullptr)
    {
        watched->AddWatcher(this);
    }
    Recount();
    return true;
}

void CForEachSkinCollection::Disconnect()
{
    // The items are disconnected first, while the sources are still attached. The count is not
    // recomputed after the list is emptied.
    CSkinCollectionBase::Disconnect();
    for (CSource& source : sources)
    {
        StopListening(source);
    }
    sources.clear();
}

void CForEachSkinCollection::StopListening(CSource& source)
{
    if (source.collection != nullptr)
    {
        source.collection->GetCountChangingEventProvider().RemoveListener(&countChangingListener);
        source.collection->GetCountChangedEventProvider().RemoveListener(&countChangedListener);
    }
    if (source.watched != nullptr)
    {
        source.watched->RemoveWatcher(this);
    }
}

void CForEachSkinCollection::OnWatchedCollectionDestroyed(CSkinCollectionBase& collection)
{
    // Its count is already 0 and its event providers still exist: they are left, not used. The
    // count stays what it last was (0, from the source's own shrinking) until another source
    // announces a count: collections go one after another when a skin is unloaded, and items
    // built over the others then would be built only to be destroyed.
    for (auto it = sources.begin(); it != sources.end();)
    {
        if (it->watched == &collection)
        {
            // Cleared so that StopListening takes back the two count listeners but does not call
            // RemoveWatcher on the collection being destroyed. The loop goes on after a match
            // because the same collection may have been added more than once.
            it->watched = nullptr;
            StopListening(*it);
            it = sources.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

// For a source "a" and the item id name "item_id", the item at index 2 gets a_item_id = a[2].
void CForEachSkinCollection::OnItemCreating(Containers::CNamedAttributes& arguments, int index)
{
    for (const CSource& source : sources)
    {
        Core::CCharString name(source.id);
        name.Append("_");
        name.Append(GetItemIdName());
        Core::CCharString value(source.id);
        AppendIndex(value, index);
        arguments.SetAttribute(name.GetString(), value.GetString());
    }
}

void CForEachSkinCollection::OnSourceCountChanging(int newCount)
{
    ISkinCollectionItemFactory* factory = GetItemFactory();
    if (factory == nullptr)
    {
        return;
    }
    // Only slots that exist: items are built up to the factory's count.
    const int own = std::min(GetCount(), factory->GetCount());
    // With 5 own items and a source going to 3, items 3 and 4 are disconnected while their source
    // items still exist. A growing source, or one that stays longer than this collection,
    // disconnects nothing.
    for (int index = newCount < 0 ? 0 : newCount; index < own; ++index)
    {
        if (ISkinCollectionItem* item = factory->GetItem(index))
        {
            item->Disconnect();
        }
    }
}

void CForEachSkinCollection::OnSourceCountChanged()
{
    Recount();
}

// Counts of 5, 3 and 4 give 3. The flag tells "no count seen yet" from a real count of 0; without
// it the initial 0 would always win. With no usable source the result is 0.
int CForEachSkinCollection::ComputeCount() const
{
    bool any = false;
    int smallest = 0;
    for (const CSource& source : sources)
    {
        if (source.collection == nullptr)
        {
            continue;
        }
        const int sourceCount = source.collection->GetCount();
        if (!any || sourceCount < smallest)
        {
            smallest = sourceCount;
            any = true;
        }
    }
    return smallest > 0 ? smallest : 0;
}

void CForEachSkinCollection::Recount()
{
    const int newCount = ComputeCount();
    // A source that changes without moving the minimum leaves the items alone: with counts 3 and
    // 5, going from 5 to 4 still gives 3.
    if (newCount != GetCount())
    {
        StoreCount(newCount);
        UpdateItems();
    }
}

} // namespace Orvex::SkinEngine
