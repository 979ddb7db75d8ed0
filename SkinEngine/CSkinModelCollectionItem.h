#pragma once

#include "SkinEngine/CSkinLoadBudget.h"
#include "SkinEngine/CSkinModel.h"
#include "SkinEngine/ISkinCollectionItem.h"

namespace Orvex::SkinEngine
{

// An item of a collection inside a MODEL section: the model objects built from one replay of
// the content live in the item's own sub-model (made with the parent's timer provider and
// invoker, no log) and are also entered into the parent model's object dictionary.
class CSkinModelCollectionItem : public virtual ISkinCollectionItem
{
public:
    // parent is borrowed.
    explicit CSkinModelCollectionItem(ISkinModel* parent);
    // Disconnect, then the sub-model goes.
    ~CSkinModelCollectionItem() override;
    CSkinModelCollectionItem(const CSkinModelCollectionItem&) = delete;
    CSkinModelCollectionItem& operator=(const CSkinModelCollectionItem&) = delete;

    // Takes the sub-model's objects out of the parent model, then disconnects the sub-model.
    void Disconnect() override;

    ISkinModel* GetParentModel() const { return parentModel; }
    CSkinModel& GetSubModel() { return subModel; }

    // What building the item took from the skin's budget, given back with the item.
    CExpansionShare& GetExpansionShare() { return expansionShare; }

private:
    ISkinModel* parentModel;
    CSkinModel subModel;
    CExpansionShare expansionShare;
};

} // namespace Orvex::SkinEngine
