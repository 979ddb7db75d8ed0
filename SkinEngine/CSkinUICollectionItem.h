#pragma once

#include "SkinEngine/CGUISkinData.h"
#include "SkinEngine/CPlotCharges.h"
#include "SkinEngine/CSkinLoadBudget.h"
#include "SkinEngine/ISkinCollectionItem.h"

namespace Orvex::SkinEngine
{

// An item of a collection in a skin's user interface: the widgets and model objects built from
// one replay of the content, kept in the item's own skin data (made with the parent model's
// timer provider and invoker, no log). The parent skin UI watches it as a capture source.
class CSkinUICollectionItem : public virtual ISkinCollectionItem
{
public:
    // parent is borrowed; the item registers itself as its capture source.
    explicit CSkinUICollectionItem(ISkinUI* parent);
    // Disconnect, then the skin data goes.
    ~CSkinUICollectionItem() override;
    CSkinUICollectionItem(const CSkinUICollectionItem&) = delete;
    CSkinUICollectionItem& operator=(const CSkinUICollectionItem&) = delete;

    // The parent stops watching the item, the item's objects leave the parent's model, then the
    // skin data disconnects.
    void Disconnect() override;

    ISkinUI* GetParentUI() const { return parentUI; }
    CGUISkinData& GetSkinData() { return skinData; }

    // What building the item took from the skin's budget, given back with the item.
    CExpansionShare& GetExpansionShare() { return expansionShare; }
    // The plots the item's build charged, counted again with the skin's while the item lives.
    CItemPlotCharges& GetPlotCharges() { return plotCharges; }

private:
    CGUISkinData skinData;
    ISkinUI* parentUI;
    CExpansionShare expansionShare;
    // Goes before the widgets its counts read.
    CItemPlotCharges plotCharges;
};

} // namespace Orvex::SkinEngine
