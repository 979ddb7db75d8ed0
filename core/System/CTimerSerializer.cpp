/*
 * Keeps a list of timer records and drives them all from one registration with the provider.
 * Adding or removing a timer works out the shared tick anew, and SetTick renews the registration
 * when the value changes while enabled. The provider's tick arrives in Execute, which walks the
 * records and calls the due commands. Since those commands may change the list, removal during a
 * walk only marks a record, and the outermost walk erases the marked ones at its end.
 */
#include "core/System/CTimerSerializer.h"

#include <limits.h>
#include <stddef.h>

namespace Orvex
{
namespace System
{

namespace
{

const int kStepMs = 10;

int QuantisePeriod(int periodMs)
{
    if (periodMs < kStepMs)
    {
        return kStepMs;
    }
    // Widened so that the addition cannot overflow; 25 gives 34 / 10 * 10 = 30.
    long long rounded = (static_cast<long long>(periodMs) + kStepMs - 1) / kStepMs * kStepMs;
    if (rounded > INT_MAX)
    {
        rounded = INT_MAX / kStepMs * kStepMs;
    }
    return static_cast<int>(rounded);
}

int GreatestCommonDivisor(int a, int b)
{
    while (b != 0)
    {
        int rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

} // namespace

CTimerSerializer::CTimerSerializer(ITimerProvider* provider)
    : tick(-1), provider(provider), enabled(true), walkDepth(0), runningCommand(nullptr),
      deleteRunningCommandAfterTick(false)
{
}

CTimerSerializer::~CTimerSerializer() {}

void CTimerSerializer::AddTimer(int periodMs, Core::ICommand* command)
{
    if (command == nullptr)
    {
        return;
    }
    int period = QuantisePeriod(periodMs);
    timers.push_back(CTimerRecord{command, 0, period, false});
    // The first timer sets the tick to its own period; adding 20 to a tick of 30 brings it to 10.
    int newTick = tick == -1 ? period : GreatestCommonDivisor(tick, period);
    SetTick(newTick == 0 ? kStepMs : newTick);
}

void CTimerSerializer::RemoveTimer(Core::ICommand*& command, bool deleteCommand)
{
    for (size_t i = 0; i < timers.size(); ++i)
    {
        if (!timers[i].removed && timers[i].command == command)
        {
            if (walkDepth > 0)
            {
                timers[i].removed = true;
            }
            else
            {
                timers.erase(timers.begin() + static_cast<long>(i));
            }
            break;
        }
    }
    if (deleteCommand && command != nullptr)
    {
        if (command == runningCommand)
        {
            // Still running its own tick: it goes once that returns.
            deleteRunningCommandAfterTick = true;
        }
        else
        {
            delete command;
        }
        command = nullptr;
    }

    if (LiveRecordCount() == 0)
    {
        if (provider != nullptr)
        {
            // RemoveTimer takes the pointer by reference, so it needs a variable; false tells the
            // provider not to delete this object.
            Core::ICommand* self = this;
            provider->RemoveTimer(self, false);
        }
        tick = -1;
        return;
    }
    int newTick = 0;
    for (const CTimerRecord& record : timers)
    {
        if (!record.removed)
        {
            newTick = newTick == 0 ? record.period : GreatestCommonDivisor(newTick, record.period);
        }
    }
    SetTick(newTick < kStepMs ? kStepMs : newTick);
}

void CTimerSerializer::SetTick(int newTick)
{
    if (newTick == tick)
    {
        return;
    }
    tick = newTick;
    if (enabled)
    {
        Reregister();
    }
}

void CTimerSerializer::Reregister()
{
    // Both calls change the state, so enable-changed listeners are notified twice for each new
    // tick.
    SetEnabled(false);
    SetEnabled(true);
}

void CTimerSerializer::SetEnabled(bool newEnabled)
{
    if (newEnabled == enabled)
    {
        return;
    }
    enabled = newEnabled;
    if (provider != nullptr)
    {
        // Enabling without timers registers nothing; the first AddTimer does so through SetTick.
        if (enabled && tick != -1)
        {
            provider->AddTimer(tick, this);
        }
        else
        {
            Core::ICommand* self = this;
            provider->RemoveTimer(self, false);
        }
    }
    enableChanged.Notify();
}

bool CTimerSerializer::IsEnabled() const
{
    return enabled;
}

Core::IEventProvider& CTimerSerializer::GetEnableChangedEventProvider()
{
    return enableChanged;
}

void CTimerSerializer::RestartTimers()
{
    for (CTimerRecord& record : timers)
    {
        record.elapsed = 0;
    }
}

void CTimerSerializer::SetTimerProvider(ITimerProvider* newProvider)
{
    // Must precede the swap, so that the old provider is the one unregistered from.
    SetEnabled(false);
    provider = newProvider;
    SetEnabled(true);
}

int CTimerSerializer::GetTick() const
{
    return tick;
}

void CTimerSerializer::Execute()
{
    // The tick is -1 without timers, so a late call from the provider does nothing.
    if (tick <= 0)
    {
        return;
    }
    ++walkDepth;
    // Records added during the walk wait for the next tick; indices stay valid because records
    // are only marked while a walk is under way.
    size_t count = timers.size();
    for (size_t i = 0; i < count && i < timers.size(); ++i)
    {
        CTimerRecord& record = timers[i];
        if (record.removed)
        {
            continue;
        }
        // Compares before adding: period 30 at tick 10 stores 10, then 20, and fires on the third
        // tick.
        if (record.elapsed < record.period - tick)
        {
            record.elapsed += tick;
            continue;
        }
        record.elapsed = 0;
        // Copied because a command that adds a timer can make the vector reallocate, which leaves
        // record dangling.
        Core::ICommand* command = record.command;
        // Saved for a walk nested inside a command, so the outer command's state is restored
        // afterwards.
        Core::ICommand* outerCommand = runningCommand;
        bool outerDelete = deleteRunningCommandAfterTick;
        runningCommand = command;
        deleteRunningCommandAfterTick = false;
        command->Execute();
        if (deleteRunningCommandAfterTick)
        {
            delete command;
        }
        runningCommand = outerCommand;
        deleteRunningCommandAfterTick = outerDelete;
    }
    // An inner walk must not erase, as that would shift the outer walk's indices.
    if (--walkDepth == 0)
    {
        EraseRemovedRecords();
    }
}

int CTimerSerializer::LiveRecordCount() const
{
    int count = 0;
    for (const CTimerRecord& record : timers)
    {
        if (!record.removed)
        {
            ++count;
        }
    }
    return count;
}

void CTimerSerializer::EraseRemovedRecords()
{
    // Keeps the firing order: with the second of three records marked, the third moves to index 1
    // and the size becomes 2.
    size_t kept = 0;
    for (size_t i = 0; i < timers.size(); ++i)
    {
        if (!timers[i].removed)
        {
            timers[kept++] = timers[i];
        }
    }
    timers.resize(kept);
}

} // namespace System
} // namespace Orvex
