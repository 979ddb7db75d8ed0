#pragma once

#include "core/Core/IDisconnect.h"

namespace Orvex::Core
{
class ICommand;
class IEventProvider;
} // namespace Orvex::Core

// Keeps one listener attached to one event until it is disconnected: the model disconnects it
// when the skin is unloaded. The creator adds the listener to the event; the connector only
// removes it. Both are borrowed; destruction does not disconnect.
class CEventConnector : public virtual Orvex::Core::IDisconnect
{
public:
    CEventConnector(Orvex::Core::IEventProvider* eventProvider, Orvex::Core::ICommand* listener);
    ~CEventConnector() override;

    CEventConnector(const CEventConnector&) = delete;
    CEventConnector& operator=(const CEventConnector&) = delete;

    // Removes the listener from the event; the listener is not deleted.
    void Disconnect() override;

private:
    Orvex::Core::IEventProvider* eventProvider;
    Orvex::Core::ICommand* listener;
};
