/*
 * Keeps the number of items in a factory equal to a stored count. UpdateItems does the work: it
 * announces the change, creates or destroys the items at the upper end, then reports that the
 * count has changed. Setting a factory and destroying the collection take the same path, so the
 * factory must outlive the last update.
 */
#include "SkinEngine/CSkinCollectionBase.h"

#include "SkinEngine/ISkinCollectionItem.h"
#include "SkinEngine/ISkinCollectionItemFactory.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/Core/IntToString.h"

#include <algorithm>

namespace Orvex::SkinEngine
{

CSkinCollectionBase::CSkinCollectionBase(const char* itemName)
    : count(0), itemName(itemName), itemIdName("item_id"), itemFactory(nullptr)
{
}

CSkinCollectionBase::~CSkinCollectionBase()
{
    count = 0;
    UpdateItems();
    delete itemFactory;
    // A watcher forgets this collection when told, and may remove itself meanwhile.
    std::vector<IWatcher*> told;
    // Swapping empties the member, so a RemoveWatcher call from the callback cannot disturb the
    // list being walked.
    told.swap(watchers);
    for (IWatcher* watcher : told)
    {
        watcher->OnWatchedCollectionDestroyed(*this);
    }
}

void CSkinCollectionBase::AddWatcher(IWatcher* watcher)
{
    if (watcher != nullptr &&
        std::find(watchers.begin(), watchers.end(), watcher) == watchers.end())
    {
        watchers.push_back(watcher);
    }
}

void CSkinCollectionBase::RemoveWatcher(IWatcher* watcher)
{
    watchers.erase(std::remove(watchers.begin(), watchers.end(), watcher), watchers.end());
}

int CSkinCollectionBase::GetCount() const
{
    return count;
}

Core::TIArgEventProvider<int>& CSkinCollectionBase::GetCountChangingEventProvider()
{
    return countChanging;
}

Core::IEventProvider& CSkinCollectionBase::GetCountChangedEventProvider()
{
    return countChanged;
}

void CSkinCollectionBase::Disconnect()
{
    if (itemFactory == nullptr)
    {
        return;
    }
    const int items = itemFactory->GetCount();
    for (int index = 0; index < items; ++index)
    {
        if (ISkinCollectionItem* item = itemFactory->GetItem(index))
        {
            item->Disconnect();
        }
    }
}

void CSkinCollectionBase::SetItemIdName(const char* name)
{
    itemIdName.SetString(name);
}

void CSkinCollectionBase::SetItemFactory(ISkinCollectionItemFactory* factory)
{
    if (factory == itemFactory)
    {
        return;
    }
    delete itemFactory;
    itemFactory = factory;
    // A count stored while there was no factory takes effect here, because UpdateItems returns
    // early without one.
    UpdateItems();
}

void CSkinCollectionBase::UpdateItems()
{
    if (itemFactory == nullptr || itemFactory->GetCount() == count)
    {
        return;
    }
    // Listeners receive the new count while the factory still holds the old number of items.
    countChanging.Notify(count);
    // A listener may have changed the count, and a nested change may already have built or
    // destroyed the items: continue from what the factory holds now.
    const int old = itemFactory->GetCount();
    const int target = count;
    // If the count goes from 2 to 5 and a listener sets it to 3, the nested call builds item 2 and
    // sends the changed event. This outer call then finds 3 and 3 and ends without a second one.
    if (old == target)
    {
        return;
    }
    const int delta = target - old;
    itemFactory->BeginCountChange(delta);
    if (target > old)
    {
        for (int index = old; index < target; ++index)
        {
            Containers::CNamedAttributes arguments;
            Core::CCharString id(itemName);
            AppendIndex(id, index);
            arguments.SetAttribute(itemIdName.GetString(), id.GetString());
            // The id is already set, so an override can read or replace it.
            OnItemCreating(arguments, index);
            itemFactory->CreateItem(index, arguments);
        }
    }
    else if (target < old)
    {
        // All leaving items are disconnected before the first is destroyed, so none goes while
        // another is still connected. From 5 to 2, these are items 2, 3 and 4.
        for (int index = target; index < old; ++index)
        {
            if (ISkinCollectionItem* item = itemFactory->GetItem(index))
            {
                item->Disconnect();
            }
        }
        for (int index = target; index < old; ++index)
        {
            itemFactory->DestroyItem(index);
        }
    }
    itemFactory->EndCountChange(delta);
    countChanged.Notify();
}

void CSkinCollectionBase::OnItemCreating(Containers::CNamedAttributes&, int) {}

void CSkinCollectionBase::StoreCount(int newCount)
{
    // Only the number changes here; the caller must run UpdateItems afterwards. A request for 2000
    // is stored as 1024.
    count = newCount < 0 ? 0 : (newCount > MaxCount ? MaxCount : newCount);
}

void CSkinCollectionBase::AppendIndex(Core::CCharString& text, int index)
{
    Core::CCharString number;
    Core::IntToString(index, number, false);
    text.Append("[");
    text.Append(number.GetString());
    text.Append("]");
}

} // namespace Orvex::SkinEngine
