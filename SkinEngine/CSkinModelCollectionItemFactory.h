#pragma once

#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ISkinCollectionItemFactory.h"
#include "core/Serialization/CMemDataObject.h"

#include <vector>

namespace Orvex::SkinEngine
{

class CSkinModelCollectionItem;
class IParsedTemplate;
class ISkinModel;

// Builds the items of a collection inside a MODEL section: each item replays the recorded
// content through a parser and a model factory of its own into the item's sub-model, whose
// objects are entered into the parent model. The messages of an item build are dropped.
class CSkinModelCollectionItemFactory : public virtual ISkinCollectionItemFactory
{
public:
    // parentModel is borrowed (the shared model of the building factory when it has one, else
    // its model); content is taken over; the parser's public state (root folder, current file)
    // is stored so that relative paths in the content resolve as in the file that held it.
    CSkinModelCollectionItemFactory(ISkinModel* parentModel, IParsedTemplate* content,
                                    const CSkinParser::CPublicState& parserState);
    // Deletes the items, then the content.
    ~CSkinModelCollectionItemFactory() override;
    CSkinModelCollectionItemFactory(const CSkinModelCollectionItemFactory&) = delete;
    CSkinModelCollectionItemFactory& operator=(const CSkinModelCollectionItemFactory&) = delete;

    int GetCount() const override;
    void BeginCountChange(int delta) override;
    void CreateItem(int index, const Containers::IConstNamedAttributes& arguments) override;
    void DestroyItem(int index) override;
    ISkinCollectionItem* GetItem(int index) override;
    void EndCountChange(int delta) override;

private:
    std::vector<CSkinModelCollectionItem*> items;
    ISkinModel* parentModel;
    IParsedTemplate* content;
    Serialization::CMemDataObject parserState;
    TSkinLoadBudget budget;
};

} // namespace Orvex::SkinEngine
