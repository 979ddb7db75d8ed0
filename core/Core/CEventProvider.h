#pragma once

#include "core/Core/IEventProvider.h"
#include "core/Core/INotify.h"
#include "core/Core/TListenerList.h"

namespace Orvex
{
namespace Core
{

// The single-thread event provider: one thread at a time adds, removes and notifies.
//
// Notify runs the listeners in the order they were added, with the rules of TListenerList: a
// listener removed (or deleted) during a notification is never run or touched again, and one
// that notifies the provider again is skipped by that nested notification.
class CEventProvider : public virtual IEventProvider, public virtual INotify
{
public:
    CEventProvider();
    ~CEventProvider() override;

    CEventProvider(const CEventProvider&) = delete;
    CEventProvider& operator=(const CEventProvider&) = delete;

    void AddListener(ICommand* listener) override;
    void AddListenerRef(ICommand* listener) override;
    void RemoveAndDeleteListener(ICommand*& listener, bool deleteIt) override;
    void RemoveListener(ICommand* listener) override;
    void Notify() override;

private:
    TListenerList<ICommand> listeners;
};

} // namespace Core
} // namespace Orvex
