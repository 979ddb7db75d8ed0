/*
 * Gives one collection item its own skin data and keeps it registered with the parent UI as a
 * capture source until Disconnect; a null parent is accepted and leaves the skin data without
 * timer provider or invoker.
 */
#include "SkinEngine/CSkinUICollectionItem.h"

#include "SkinEngine/RemoveModelObjects.h"

namespace Orvex::SkinEngine
{

namespace
{
System::ITimerProvider* TimerOf(ISkinUI* parent)
{
    return parent != nullptr ? parent->GetSkinModel().GetTimerProvider() : nullptr;
}

System::IThreadInvoker* InvokerOf(ISkinUI* parent)
{
    return parent != nullptr ? parent->GetSkinModel().GetThreadInvoker() : nullptr;
}
} // namespace

CSkinUICollectionItem::CSkinUICollectionItem(ISkinUI* parent)
    : skinData(TimerOf(parent), InvokerOf(parent), nullptr), parentUI(parent)
{
    if (parentUI != nullptr)
    {
        parentUI->AddCaptureSource(&skinData);
    }
}

CSkinUICollectionItem::~CSkinUICollectionItem()
{
    Disconnect();
}

void CSkinUICollectionItem::Disconnect()
{
    // The charges go first because their counts read the item's widgets.
    plotCharges.Release();
    if (parentUI != nullptr)
    {
        parentUI->RemoveCaptureSource(&skinData);
        RemoveModelObjects(parentUI->GetSkinModel(), skinData.GetSkinModel());
    }
    skinData.Disconnect();
}

} // namespace Orvex::SkinEngine
