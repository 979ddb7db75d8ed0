#pragma once

#include "core/Core/CCharString.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/TArgEventProvider.h"
#include "datamodel/IConstCollection.h"

#include <vector>

namespace Orvex::Containers
{
class CNamedAttributes;
}

namespace Orvex::SkinEngine
{

class ISkinCollectionItemFactory;

// The common part of COLLECTION and FOREACH: a count, the naming of the items (item i of the
// collection c is built with the argument item_id = c[i]) and the algorithm that creates and
// destroys items through the item factory when the count changes. Created with count 0 and no
// factory; the factory (owned) arrives at the end of the element. The thread that owns the
// skin model; no lock.
class CSkinCollectionBase : public virtual DataModel::IConstCollection
{
public:
    // No collection builds more items than this, whatever its count is set to (a skin, a state
    // document or a model value may ask for any number).
    static constexpr int MaxCount = 1024;

    // Something that borrows the collection (a FOREACH over it) and must forget it before it
    // goes away.
    class IWatcher
    {
    public:
        virtual void OnWatchedCollectionDestroyed(CSkinCollectionBase& collection) = 0;

    protected:
        ~IWatcher() = default;
    };

    // itemName: the collection's id, the stem of its items' ids (may be empty).
    explicit CSkinCollectionBase(const char* itemName);
    // Sets the count to 0 through the usual algorithm (every item disconnected and destroyed,
    // with the count events), deletes the factory, then tells every watcher.
    ~CSkinCollectionBase() override;
    CSkinCollectionBase(const CSkinCollectionBase&) = delete;
    CSkinCollectionBase& operator=(const CSkinCollectionBase&) = delete;

    int GetCount() const override;
    Core::TIArgEventProvider<int>& GetCountChangingEventProvider() override;
    Core::IEventProvider& GetCountChangedEventProvider() override;
    // Disconnects every item of the factory, from index 0 up, without destroying any.
    void Disconnect() override;

    // The name of the argument that carries the item's id ("item_id" by default).
    void SetItemIdName(const char* name);
    const char* GetItemIdName() const { return itemIdName.GetString(); }
    const char* GetItemName() const { return itemName.GetString(); }
    // Takes the factory over (deleting a previous one), then brings the items in line.
    void SetItemFactory(ISkinCollectionItemFactory* factory);
    ISkinCollectionItemFactory* GetItemFactory() const { return itemFactory; }
    // Creates or destroys items until the factory holds as many as the count.
    void UpdateItems();
    // Watchers are told once, from the destructor; adding one twice registers it once.
    void AddWatcher(IWatcher* watcher);
    void RemoveWatcher(IWatcher* watcher);

protected:
    // Called before each item is created, with the item's arguments; empty here.
    virtual void OnItemCreating(Containers::CNamedAttributes& arguments, int index);
    // Stores a count, taking counts below 0 as 0 (there is no negative number of items) and
    // counts above MaxCount as MaxCount.
    void StoreCount(int newCount);
    // Appends "[" index "]" to text.
    static void AppendIndex(Core::CCharString& text, int index);

private:
    int count;
    Core::CCharString itemName;
    Core::CCharString itemIdName;
    ISkinCollectionItemFactory* itemFactory;
    Core::TArgEventProvider<int> countChanging;
    Core::CEventProvider countChanged;
    std::vector<IWatcher*> watchers;
};

} // namespace Orvex::SkinEngine
