#pragma once

#include "core/Core/CEventProvider.h"
#include "core/System/CCriticalSection.h"

namespace Orvex
{
namespace System
{

// The event provider for providers reached from several threads: every operation runs under
// the provider's recursive lock, held for the whole of a notification, so listeners run with
// the lock held. Another thread that adds or removes a listener waits until a notification
// ends; the notifying thread itself may add, remove or notify again. A listener must not wait
// for a thread that is itself blocked on the same provider.
class CMTEventProvider : public Core::CEventProvider
{
public:
    CMTEventProvider();
    ~CMTEventProvider() override;

    void AddListener(Core::ICommand* listener) override;
    void AddListenerRef(Core::ICommand* listener) override;
    void RemoveAndDeleteListener(Core::ICommand*& listener, bool deleteIt) override;
    void RemoveListener(Core::ICommand* listener) override;
    void Notify() override;

private:
    CCriticalSection section;
};

} // namespace System
} // namespace Orvex
