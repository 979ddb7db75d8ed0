/*
 * Ties a sub-model to a parent model, whose entries for it are withdrawn before the sub-model
 * disconnects.
 */
#include "SkinEngine/CSkinModelCollectionItem.h"

#include "SkinEngine/RemoveModelObjects.h"

namespace Orvex::SkinEngine
{

// A null parent is accepted: the sub-model then gets neither timer provider nor invoker.
CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel* parent)
    : parentModel(parent),
      subModel(parent != nullptr ? parent->GetTimerProvider() : nullptr,
               parent != nullptr ? parent->GetThreadInvoker() : nullptr, nullptr)
{
}

CSkinModelCollectionItem::~CSkinModelCollectionItem()
{
    // Must run in this body, while subModel, destroyed after it, still exists.
    Disconnect();
}

void CSkinModelCollectionItem::Disconnect()
{
    if (parentModel != nullptr)
    {
        RemoveModelObjects(*parentModel, subModel);
    }
    subModel.DisconnectAll();
}

} // namespace Orvex::SkinEngine
