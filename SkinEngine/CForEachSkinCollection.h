#pragma once

#include "SkinEngine/CSkinCollectionBase.h"
#include "core/Core/TArgCommand.h"
#include "core/Core/TCommand.h"

#include <vector>

namespace Orvex::SkinEngine
{

// The FOREACH of a skin: a read-only collection with one item for every item that all its
// source collections have (its count is the smallest of their counts), following their count
// events. Item i of a FOREACH over a and b also gets the arguments a_item_id = a[i] and
// b_item_id = b[i]. The sources are borrowed from the skin model; a source that is a skin
// collection itself is forgotten when it is destroyed first (the count stays as it was until
// another source announces a count).
class CForEachSkinCollection : public CSkinCollectionBase, private CSkinCollectionBase::IWatcher
{
public:
    // id may be empty (a FOREACH without "id").
    explicit CForEachSkinCollection(const char* id);
    // Disconnects (leaving its sources) before the base destroys the items.
    ~CForEachSkinCollection() override;

    // Appends the source, listens to its count events and recomputes the count. Answers true.
    bool AddSourceCollection(const char* id, DataModel::IConstCollection* source);
    // Disconnects the items, then stops listening to the sources and forgets them.
    void Disconnect() override;

protected:
    void OnItemCreating(Containers::CNamedAttributes& arguments, int index) override;

private:
    struct CSource
    {
        Core::CCharString id;
        DataModel::IConstCollection* collection;
        // The same object when it is a skin collection, which tells of its destruction.
        CSkinCollectionBase* watched;
    };

    void OnWatchedCollectionDestroyed(CSkinCollectionBase& collection) override;
    void StopListening(CSource& source);

    // A source is about to change its count: own items beyond newCount lose their source items.
    void OnSourceCountChanging(int newCount);
    void OnSourceCountChanged();
    int ComputeCount() const;
    void Recount();

    std::vector<CSource> sources;
    Core::TArgCommand<CForEachSkinCollection, int> countChangingListener;
    Core::TCommand<CForEachSkinCollection> countChangedListener;
};

} // namespace Orvex::SkinEngine
