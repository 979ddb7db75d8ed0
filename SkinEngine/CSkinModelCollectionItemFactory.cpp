#include "SkinEngine/CSkinModelCollectionItemFactory.h"

#include "SkinEngine/CSkinModelCollectionItem.h"
#include "SkinEngine/CSkinModelFactory.h"
#include "SkinEngine/IParsedTemplate.h"
#include "SkinEngine/IParsedTemplateInstance.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/CoreUtilities/CMemMessageLog.h"

namespace Orvex::SkinEngine
{

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(
    ISkinModel* parentModel, IParsedTemplate* content, const CSkinParser::CPublicState& parserState)
    : parentModel(parentModel), content(content), budget(parserState.GetLoadBudget())
{
    parserState.Serialize(this->parserState);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory()
{
    for (CSkinModelCollectionItem*& item : items)
    {
        delete item;
        item = nullptr;
    }
    items.clear();
    delete content;
}

int CSkinModelCollectionItemFactory::GetCount() const
{
    return static_cast<int>(items.size());
}

void CSkinModelCollectionItemFactory::BeginCountChange(int delta)
{
    if (delta > 0)
    {
        items.resize(items.size() + static_cast<std::size_t>(delta), nullptr);
    }
}

void CSkinModelCollectionItemFactory::CreateItem(int index,
                                                 const Containers::IConstNamedAttributes& arguments)
{
    if (index < 0 || index >= GetCount())
    {
        return;
    }
    CSkinModelCollectionItem* item = new CSkinModelCollectionItem(parentModel);
    // Past the items' share of the skin's budget an item is left empty: even building nothing
    // costs a parser. The skin window's builder tells the user (this may run on the model's
    // thread).
    if (budget == nullptr || budget->HasItemShareFor(CSkinParser::ItemCost))
    {
        const CItemNestingScope nesting(budget.get());
        CItemSpending spending;
        bool refused = false;
        {
            // The item's messages are dropped with this log.
            CoreUtilities::CMemMessageLog log;
            CSkinParser parser(&log);
            parser.GetPublicState().DeSerialize(parserState);
            parser.GetBudget().SetLoadBudget(budget);
            CSkinModelFactory factory(&log, &parser, &item->GetSubModel(), parentModel);
            factory.ApplyModelAttributes(Containers::CNamedAttributes());
            if (content != nullptr)
            {
                // Recorded content has no inner-content placeholder; an instance is never
                // resumed.
                delete content->CreateInstance(arguments, &parser);
            }
            factory.LinkModel();
            spending = parser.GetBudget().GetItemSpending();
            refused = parser.GetBudget().IsRefused();
        }
        if (refused)
        {
            // Nothing half built stays: the item is left empty, as one past the share is. What
            // its parse spent stays held by the empty item.
            delete item;
            item = new CSkinModelCollectionItem(parentModel);
        }
        if (budget != nullptr)
        {
            spending[ESkinCost::Elements] += CSkinParser::ItemCost;
            budget->SpendItemCost(CSkinParser::ItemCost);
            item->GetExpansionShare().Hold(budget, spending);
        }
    }
    else
    {
        budget->itemsExhausted = true;
    }
    delete items[static_cast<std::size_t>(index)];
    items[static_cast<std::size_t>(index)] = item;
}

void CSkinModelCollectionItemFactory::DestroyItem(int index)
{
    if (index < 0 || index >= GetCount())
    {
        return;
    }
    delete items[static_cast<std::size_t>(index)];
    items[static_cast<std::size_t>(index)] = nullptr;
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index)
{
    if (index < 0 || index >= GetCount())
    {
        return nullptr;
    }
    return items[static_cast<std::size_t>(index)];
}

void CSkinModelCollectionItemFactory::EndCountChange(int delta)
{
    if (delta < 0)
    {
        const std::size_t removed = static_cast<std::size_t>(-delta);
        const std::size_t kept = removed < items.size() ? items.size() - removed : 0;
        // Slots beyond are normally emptied already; an item left there is not leaked.
        for (std::size_t slot = kept; slot < items.size(); ++slot)
        {
            delete items[slot];
        }
        items.resize(kept);
    }
}

} // namespace Orvex::SkinEngine
