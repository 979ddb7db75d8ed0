/*
 * Adds the listener to the provider in the constructor and removes that same pointer in the
 * destructor, so registrations stay paired.
 */
#include "core/CoreUtilities/CCallbackHelper.h"

#include "core/Core/IEventProvider.h"

namespace Orvex
{
namespace CoreUtilities
{

CCallbackHelper::CCallbackHelper(Core::IEventProvider& provider, Core::ICommand* listener)
    : provider(&provider), listener(listener)
{
    provider.AddListener(listener);
}

CCallbackHelper::~CCallbackHelper()
{
    provider->RemoveListener(listener);
}

} // namespace CoreUtilities
} // namespace Orvex
