#pragma once

#include "core/Containers/IConstCount.h"

namespace Orvex::Containers
{
class IConstNamedAttributes;
}

namespace Orvex::SkinEngine
{

class ISkinCollectionItem;

// Builds and owns the items of one skin collection, one slot per item (GetCount is the number
// of slots). A count change runs BeginCountChange (delta = new count - old count), the CreateItem
// or DestroyItem calls, then EndCountChange. The collection owns its factory. The thread that
// owns the skin model.
class ISkinCollectionItemFactory : public virtual Containers::IConstCount
{
public:
    ~ISkinCollectionItemFactory() override {}
    virtual void BeginCountChange(int delta) = 0;
    // Builds the item of slot index from the recorded content with the item's arguments.
    virtual void CreateItem(int index, const Containers::IConstNamedAttributes& arguments) = 0;
    // Deletes the item of slot index and empties the slot.
    virtual void DestroyItem(int index) = 0;
    // The item of slot index (null for an empty slot); index is not checked.
    virtual ISkinCollectionItem* GetItem(int index) = 0;
    virtual void EndCountChange(int delta) = 0;
};

} // namespace Orvex::SkinEngine
