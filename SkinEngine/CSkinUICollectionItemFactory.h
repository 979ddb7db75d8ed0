#pragma once

#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/CSkinUIHandlerState.h"
#include "SkinEngine/ISkinCollectionItemFactory.h"
#include "core/Serialization/CMemDataObject.h"

#include <vector>

namespace Orvex::Graphics
{
class CGraphicResourcesManager;
}

namespace Orvex::SkinEngine
{

class CSkinUICollectionItem;
class IParsedTemplate;
class ISkinUI;
class ISkinUIElementsHandler;

// Builds the items of a collection in a skin's user interface: each item replays the recorded
// content through a parser and an elements handler of its own (made by the registered
// ISkinUIBuilder) into the item's skin data. Items continue the layout where the previous one
// ended (layout state i is where item i starts), and a count change relayouts the container
// once, at its end. Errors of an item build are shown in a parsing report per item.
class CSkinUICollectionItemFactory : public virtual ISkinCollectionItemFactory
{
public:
    // parentUI and resources are borrowed; content is taken over; startState is where the
    // element stood in the build; the parser's public state is stored as for model items.
    CSkinUICollectionItemFactory(ISkinUI* parentUI, IParsedTemplate* content,
                                 Graphics::CGraphicResourcesManager* resources,
                                 const CSkinUIHandlerState& startState,
                                 const CSkinParser::CPublicState& parserState);
    // Deletes the items, then the content.
    ~CSkinUICollectionItemFactory() override;
    CSkinUICollectionItemFactory(const CSkinUICollectionItemFactory&) = delete;
    CSkinUICollectionItemFactory& operator=(const CSkinUICollectionItemFactory&) = delete;

    // The root elements handler of the build under way (borrowed), null outside a build.
    void SetElementsHandler(ISkinUIElementsHandler* handler);
    ISkinUIElementsHandler* GetElementsHandler() const { return elementsHandler; }

    int GetCount() const override;
    void BeginCountChange(int delta) override;
    void CreateItem(int index, const Containers::IConstNamedAttributes& arguments) override;
    void DestroyItem(int index) override;
    ISkinCollectionItem* GetItem(int index) override;
    void EndCountChange(int delta) override;

    // One more than there are items.
    int GetLayoutStatesCount() const { return static_cast<int>(layoutStates.size()); }
    const CSkinUIHandlerState& GetLayoutState(int index) const { return layoutStates[index]; }

private:
    // Tells the user, once a skin, that items were left empty for want of budget.
    void ReportItemShareUsedUp();

    ISkinUI* parentUI;
    IParsedTemplate* content;
    Graphics::CGraphicResourcesManager* resources;
    Serialization::CMemDataObject parserState;
    TSkinLoadBudget budget;
    bool savedUpdatesEnabled;
    ISkinUIElementsHandler* elementsHandler;
    std::vector<CSkinUIHandlerState> layoutStates;
    std::vector<CSkinUICollectionItem*> items;
};

} // namespace Orvex::SkinEngine
