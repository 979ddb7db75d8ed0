/*
 * Puts commands into a locked list and signals a timer, whose tick comes back through Execute and
 * runs them one by one. executeLock covers a whole batch or a Clear, queueLock only each touch of
 * the list; where both are needed, executeLock is taken first.
 */
#include "core/System/CThreadInvokerSerializer.h"

#include "core/Core/CAutoLock.h"

namespace Orvex
{
namespace System
{

using Core::CAutoLock;
using Core::ICommand;
using Core::TOwnership;

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker* target, ITimerProvider* provider,
                                                   int periodMs)
    : provider(provider), target(target), period(periodMs), started(false),
      timer(provider, this, periodMs)
{
}

CThreadInvokerSerializer::~CThreadInvokerSerializer()
{
    Clear();
}

bool CThreadInvokerSerializer::Start()
{
    if (started.load())
    {
        return false;
    }
    // Set before the timer starts, since a tick that finds the flag false runs nothing.
    started.store(true);
    timer.Start();
    return true;
}

void CThreadInvokerSerializer::Stop()
{
    // Execute tests this flag before each command, so the rest of a batch under way stays queued.
    started.store(false);
    timer.Stop();
}

bool CThreadInvokerSerializer::IsStarted() const
{
    return started.load();
}

void CThreadInvokerSerializer::Clear()
{
    CAutoLock executing(executeLock);
    std::list<TOwnership<ICommand>*> dropped;
    {
        CAutoLock locked(queueLock);
        // The swap empties the queue in one step, so the deletes below run without queueLock and
        // do not hold up InvokeAsync.
        dropped.swap(queue);
    }
    for (TOwnership<ICommand>* holder : dropped)
    {
        delete holder;
    }
}

bool CThreadInvokerSerializer::InvokeSync(ICommand* command, bool deleteAfter)
{
    if (target == nullptr)
    {
        // The command was handed over with the call, so it is freed although it never ran.
        if (deleteAfter)
        {
            delete command;
        }
        return false;
    }
    return target->InvokeSync(command, deleteAfter);
}

bool CThreadInvokerSerializer::InvokeAsync(ICommand* command, bool deleteAfter)
{
    {
        CAutoLock locked(queueLock);
        queue.push_back(new TOwnership<ICommand>(command, deleteAfter ? 1 : 0));
    }
    // Comes after the push, so a tick it brings on finds the command queued.
    timer.Signal();
    return true;
}

void CThreadInvokerSerializer::SetRefreshTime(int periodMs)
{
    if (periodMs < 0 || periodMs == period.load())
    {
        return;
    }
    period.store(periodMs);
    timer.SetPeriod(periodMs);
}

int CThreadInvokerSerializer::GetRefreshTime() const
{
    return period.load();
}

void CThreadInvokerSerializer::Execute()
{
    CAutoLock executing(executeLock);
    // The queue lock is released while a command runs, so commands may queue more work, which
    // runs in this same batch.
    while (started.load())
    {
        TOwnership<ICommand>* holder;
        {
            CAutoLock locked(queueLock);
            if (queue.empty())
            {
                break;
            }
            holder = queue.front();
            queue.pop_front();
        }
        if (ICommand* command = holder->Get())
        {
            command->Execute();
        }
        delete holder;
    }
}

} // namespace System
} // namespace Orvex
