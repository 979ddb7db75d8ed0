/*
 * Builds a collection's items by replaying one recorded content tree into separate skin data for
 * each item. A count change is bracketed: BeginCountChange suspends the container's updates and
 * adds empty slots, CreateItem and DestroyItem fill or clear slots, and EndCountChange trims the
 * tail and restores the updates. The layout position passes from item to item through
 * layoutStates, so new items must be created in ascending index order. The load budget, shared by
 * the builds, decides whether an item is filled or left empty.
 */
#include "SkinEngine/CSkinUICollectionItemFactory.h"

#include "SkinEngine/CSkinUICollectionItem.h"
#include "SkinEngine/IParsedTemplate.h"
#include "SkinEngine/IParsedTemplateInstance.h"
#include "SkinEngine/ISkinUIBuilder.h"
#include "SkinEngine/ISkinUIElementsHandler.h"
#include "SkinEngine/ShowParseReport.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/Core/CCharString.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "layout/ILayoutCell.h"

#include <memory>

namespace Orvex::SkinEngine
{

CSkinUICollectionItemFactory::CSkinUICollectionItemFactory(
    ISkinUI* parentUI, IParsedTemplate* content, Graphics::CGraphicResourcesManager* resources,
    const CSkinUIHandlerState& startState, const CSkinParser::CPublicState& parserState)
    : parentUI(parentUI), content(content), resources(resources),
      budget(parserState.GetLoadBudget()), savedUpdatesEnabled(true), elementsHandler(nullptr),
      layoutStates(1, startState)
{
    // The qualifier is needed: the parameter hides the member, which receives the serialized copy
    // that CreateItem restores into each new parser.
    parserState.Serialize(this->parserState);
}

CSkinUICollectionItemFactory::~CSkinUICollectionItemFactory()
{
    for (CSkinUICollectionItem*& item : items)
    {
        delete item;
        item = nullptr;
    }
    items.clear();
    delete content;
}

void CSkinUICollectionItemFactory::SetElementsHandler(ISkinUIElementsHandler* handler)
{
    elementsHandler = handler;
}

int CSkinUICollectionItemFactory::GetCount() const
{
    return static_cast<int>(items.size());
}

// Growing by 3 from 2 items takes items to 5 and layoutStates from 3 to 6; the new slots hold null
// until CreateItem fills them. A negative delta resizes nothing here, so indices at the tail stay
// valid for DestroyItem until EndCountChange.
void CSkinUICollectionItemFactory::BeginCountChange(int delta)
{
    // Several items change, the container relayouts once, at the end.
    if (Layout::ILayoutCell* cell = layoutStates.front().GetLayoutCell())
    {
        savedUpdatesEnabled = cell->AreUpdatesEnabled();
        cell->SetUpdatesEnabled(false);
    }
    if (delta > 0)
    {
        layoutStates.resize(layoutStates.size() + static_cast<std::size_t>(delta));
        items.resize(items.size() + static_cast<std::size_t>(delta), nullptr);
    }
}

void CSkinUICollectionItemFactory::EndCountChange(int delta)
{
    if (Layout::ILayoutCell* cell = layoutStates.front().GetLayoutCell())
    {
        cell->SetUpdatesEnabled(savedUpdatesEnabled);
    }
    if (delta < 0)
    {
        const std::size_t removed = static_cast<std::size_t>(-delta);
        // The first state (where the element stood) always stays.
        if (removed < layoutStates.size())
        {
            layoutStates.resize(layoutStates.size() - removed);
        }
        // Clamped because the sizes are unsigned: with 5 items a delta of -2 keeps 3, and a delta
        // of -7 keeps 0 instead of wrapping to a huge count. Slots that DestroyItem already nulled
        // are harmless to delete.
        const std::size_t kept = removed < items.size() ? items.size() - removed : 0;
        for (std::size_t slot = kept; slot < items.size(); ++slot)
        {
            delete items[slot];
        }
        items.resize(kept);
    }
}

void CSkinUICollectionItemFactory::ReportItemShareUsedUp()
{
    // Once per skin, for the items of the model's collections too.
    if (budget == nullptr || !budget->itemsExhausted || budget->itemsReported)
    {
        return;
    }
    budget->itemsReported = true;
    CoreUtilities::CMemMessageLog log;
    Core::CCharString text;
    long long bound = budget->itemsLimit;
    const std::string what = budget->UsedUpItemShare(CSkinParser::ItemCost, &bound);
    text.Format("COLLECTION: the collections' share of the skin's load budget is used up (more "
                "than %lld %s); further items are left empty",
                bound, what.empty() ? "elements" : what.c_str());
    log.AddMessage(0, text.GetString(), 0);
    ShowParseReport(log, nullptr, true, true);
}

// Item 2 starts from layoutStates[2] and leaves its end in layoutStates[3], where item 3 picks it
// up. Building item 2 again does not rebuild the items after it. The new item enters its slot only
// at the end, whether it was filled or left empty.
void CSkinUICollectionItemFactory::CreateItem(int index,
                                              const Containers::IConstNamedAttributes& arguments)
{
    if (index < 0 || index >= GetCount())
    {
        return;
    }
    const std::size_t slot = static_cast<std::size_t>(index);
    CSkinUICollectionItem* item = new CSkinUICollectionItem(parentUI);
    // Past the skin's budget an item is left empty: even building nothing costs a parser and a
    // handler.
    if (budget == nullptr || budget->HasItemShareFor(CSkinParser::ItemCost))
    {
        const CItemNestingScope nesting(budget.get());
        CoreUtilities::CMemMessageLog log;
        CSkinParser parser(&log);
        parser.GetPublicState().DeSerialize(parserState);
        parser.GetBudget().SetLoadBudget(budget);
        ISkinUIBuilder* builder = GetSkinUIBuilder();
        // Without a registered builder, or when it makes no handler, the item stays empty and
        // layoutStates[slot + 1] keeps its earlier value.
        std::unique_ptr<ISkinUIElementsHandler> handler(
            builder != nullptr ? builder->CreateElementsHandler(&log, &parser, &item->GetSkinData(),
                                                                resources, parentUI)
                               : nullptr);
        if (handler != nullptr)
        {
            handler->SetRootHandler(elementsHandler);
            if (slot < layoutStates.size())
            {
                handler->SetState(layoutStates[slot]);
            }
            handler->SetUpdatesEnabledAfterBuild(false);
            handler->StartModelSection(Containers::CNamedAttributes());
            if (content != nullptr)
            {
                // Recorded content has no inner-content placeholder; an instance is never
                // resumed.
                delete content->CreateInstance(arguments, &parser);
            }
            handler->BuildWidgets();
            if (!parser.GetBudget().IsRefused())
            {
                item->GetPlotCharges().Hold(handler->TakePlotCharges());
            }
            if (slot + 1 < layoutStates.size())
            {
                layoutStates[slot + 1] = handler->GetState();
            }
        }
        if (log.GetMessagesCountOfType(0) > 0)
        {
            ShowParseReport(log, nullptr, true, true);
        }
        // The handler goes before its parser and its log.
        handler.reset();
        if (parser.GetBudget().IsRefused())
        {
            // Nothing half built stays: the item is left empty, as one past the share is. What
            // its parse spent stays held by the empty item.
            if (elementsHandler != nullptr)
            {
                // Has to run before the delete, which destroys the skin data this call works on.
                item->GetSkinData().CloseOwnedWidgets(elementsHandler->GetOpenWidgetList());
            }
            delete item;
            item = new CSkinUICollectionItem(parentUI);
            if (slot + 1 < layoutStates.size())
            {
                // Replaces the position stored by the refused build, so the next item starts where
                // this one did.
                layoutStates[slot + 1] = layoutStates[slot];
            }
        }
        if (budget != nullptr)
        {
            CItemSpending spending = parser.GetBudget().GetItemSpending();
            // The flat cost of an item is added to what its parser spent, so the share held by the
            // item covers both: a parse that spent 10 elements is held as 10 + ItemCost.
            spending[ESkinCost::Elements] += CSkinParser::ItemCost;
            budget->SpendItemCost(CSkinParser::ItemCost);
            item->GetExpansionShare().Hold(budget, spending);
        }
    }
    else
    {
        budget->itemsExhausted = true;
        if (slot + 1 < layoutStates.size())
        {
            // The next item starts where this empty one would have.
            layoutStates[slot + 1] = layoutStates[slot];
        }
    }
    ReportItemShareUsedUp();
    // The previous item goes only after its replacement is finished; in a slot fresh from
    // BeginCountChange this deletes null.
    delete items[slot];
    items[slot] = item;
}

// Empties the slot but leaves the count alone, so other indices do not shift; a second call on the
// same index finds null and changes nothing.
void CSkinUICollectionItemFactory::DestroyItem(int index)
{
    if (index < 0 || index >= GetCount())
    {
        return;
    }
    const std::size_t slot = static_cast<std::size_t>(index);
    CSkinUICollectionItem* item = items[slot];
    if (item != nullptr && elementsHandler != nullptr)
    {
        item->GetSkinData().CloseOwnedWidgets(elementsHandler->GetOpenWidgetList());
    }
    delete item;
    items[slot] = nullptr;
}

// Null means either an index out of range or a slot not created yet or already destroyed.
ISkinCollectionItem* CSkinUICollectionItemFactory::GetItem(int index)
{
    if (index < 0 || index >= GetCount())
    {
        return nullptr;
    }
    return items[static_cast<std::size_t>(index)];
}

} // namespace Orvex::SkinEngine
