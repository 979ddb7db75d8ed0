/*
 * Takes a borrowed listener off a borrowed event on Disconnect, or does nothing if either is null;
 * both pointers are kept afterwards, so both objects must outlive the last call.
 */
#include "SkinEngine/CEventConnector.h"

#include "core/Core/IEventProvider.h"

CEventConnector::CEventConnector(Orvex::Core::IEventProvider* eventProvider,
                                 Orvex::Core::ICommand* listener)
    : eventProvider(eventProvider), listener(listener)
{
}

CEventConnector::~CEventConnector() {}

void CEventConnector::Disconnect()
{
    if (eventProvider != nullptr && listener != nullptr)
    {
        eventProvider->RemoveListener(listener);
    }
}
