#pragma once

#include "core/Core/IEventProvider.h"
#include "core/Core/INotify.h"

namespace Orvex
{
namespace Core
{

// The single-thread event provider: one thread at a time adds, removes and notifies.
//
// Notify runs the listeners in the order they were added. A listener added during a
// notification runs in the same notification. A listener removed (or deleted) during a
// notification is never run or touched again, even when it removes itself while running; its
// entry is only freed once the outermost notification has ended. A listener that notifies the
// provider again starts a nested notification that skips every listener still running.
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
    struct CEntry
    {
        ICommand* listener; // borrowed; null once the entry is removed
        bool busy;          // the listener is running
        CEntry* previous;
        CEntry* next;
    };

    void Unlink(CEntry* entry);
    void FreeRemovedEntries();

    CEntry* first;
    CEntry* last;
    int notifyDepth;        // notifications under way (nested ones included)
    bool hasRemovedEntries; // entries removed during a notification wait to be freed
};

} // namespace Core
} // namespace Orvex
