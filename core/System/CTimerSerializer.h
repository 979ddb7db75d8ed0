#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/ICommand.h"
#include "core/Core/IEnable.h"
#include "core/System/ITimerProvider.h"

#include <vector>

namespace Orvex
{
namespace System
{

// A timer provider that folds any number of timers onto one timer of an underlying provider.
// Periods are rounded up to multiples of 10 ms (at least 10 ms) and the shared timer runs at
// their greatest common divisor. Each shared tick advances every timer by the tick and runs those
// whose period has elapsed, in the order they were added.
//
// No lock: the owner uses it on the thread on which the underlying provider delivers its ticks.
// Timer commands may add and remove timers of the same serializer from within their tick; a
// removed timer is not called again, and a command that removes and deletes itself is deleted
// once its tick has returned.
class CTimerSerializer : private virtual Core::ICommand,
                         public virtual ITimerProvider,
                         public virtual Core::IEnable
{
public:
    explicit CTimerSerializer(ITimerProvider* provider);
    // Frees the timers; it does not unregister from the provider (the owner does that first).
    ~CTimerSerializer() override;

    CTimerSerializer(const CTimerSerializer&) = delete;
    CTimerSerializer& operator=(const CTimerSerializer&) = delete;

    // Adds a timer; adding a command twice gives two timers. A null command is ignored.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    // Removes the first timer of the command.
    void RemoveTimer(Core::ICommand*& command, bool deleteCommand) override;

    // Disabling unregisters the shared timer (the timers are kept); enabling registers it again
    // when there is a timer. Notifies the enable-changed event when the state changes.
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEventProvider() override;

    // Every timer waits its full period again from the next tick on.
    void RestartTimers();
    // Moves the shared timer to another provider: disables, replaces the provider, enables.
    void SetTimerProvider(ITimerProvider* provider);
    // The shared tick in milliseconds, -1 while there is no timer.
    int GetTick() const;

private:
    struct CTimerRecord
    {
        Core::ICommand* command; // not owned
        int elapsed;             // ms since the record last fired
        int period;              // ms, a multiple of 10
        bool removed;            // removed during a walk, erased once the walk ends
    };

    // The shared tick from the underlying provider.
    void Execute() override;
    void Reregister();
    void SetTick(int newTick);
    int LiveRecordCount() const;
    void EraseRemovedRecords();

    std::vector<CTimerRecord> timers;
    int tick;
    ITimerProvider* provider;
    bool enabled;
    Core::CEventProvider enableChanged;

    int walkDepth;                      // Execute walks under way
    Core::ICommand* runningCommand;     // the command that Execute is calling, if any
    bool deleteRunningCommandAfterTick; // it removed and deleted itself meanwhile
};

} // namespace System
} // namespace Orvex
