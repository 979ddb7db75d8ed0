/*
 * Joins a message loop, which keeps the time, to a synchroniser that registers its timers with
 * that loop and passes their ticks to the invoker.
 */
#include "core/System/CThreadedTimer.h"

namespace Orvex
{
namespace System
{

CThreadedTimer::CThreadedTimer(IThreadInvoker* invoker, bool enabled)
    : invoker(invoker), synchroniser(static_cast<ITimerProvider*>(&loop), invoker), enabled(enabled)
{
    if (enabled)
    {
        loop.Start();
    }
}

// Members are destroyed in reverse order, so the synchroniser goes while the loop it unregisters
// from still exists.
CThreadedTimer::~CThreadedTimer()
{
    // No tick may reach the adapters while the synchroniser frees them.
    loop.Stop();
}

void CThreadedTimer::AddTimer(int periodMs, Core::ICommand* command)
{
    synchroniser.AddTimer(periodMs, command);
}

void CThreadedTimer::RemoveTimer(Core::ICommand*& command, bool deleteCommand)
{
    synchroniser.RemoveTimer(command, deleteCommand);
}

void CThreadedTimer::SetEnabled(bool newEnabled)
{
    if (newEnabled == enabled.load())
    {
        return;
    }
    enabled.store(newEnabled);
    if (newEnabled)
    {
        if (!loop.IsThreadActive())
        {
            loop.Start();
        }
    }
    else
    {
        loop.Stop();
    }
    // Comes last, so listeners are told once the loop has been started or stopped.
    enableChanged.Notify();
}

bool CThreadedTimer::IsEnabled() const
{
    return enabled.load();
}

Core::IEventProvider& CThreadedTimer::GetEnableChangedEventProvider()
{
    return enableChanged;
}

} // namespace System
} // namespace Orvex
