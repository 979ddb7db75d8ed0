#pragma once

#include "core/Core/ICommand.h"
#include "core/Core/IRefreshTime.h"
#include "core/Core/TOwnership.h"
#include "core/System/CCriticalSection.h"
#include "core/System/CSignalledTimer.h"
#include "core/System/IThreadInvoker.h"
#include "core/System/ITimerProvider.h"

#include <atomic>
#include <list>

namespace Orvex
{
namespace System
{

// An invoker that collects asynchronous invocations and runs them together at each tick of a
// timer, on the timer's thread, oldest first. Synchronous invocations go straight to the target
// invoker.
//
// InvokeAsync may be called from any thread; the batch runs on the provider's thread, never two
// at once. Start, Stop and SetRefreshTime are called by the owner, which stops the serializer
// before destroying it.
class CThreadInvokerSerializer : public virtual IThreadInvoker,
                                 private virtual Core::ICommand,
                                 public virtual Core::IRefreshTime
{
public:
    CThreadInvokerSerializer(IThreadInvoker* target, ITimerProvider* provider, int periodMs);
    // Deletes the queued invocations without running them.
    ~CThreadInvokerSerializer() override;

    CThreadInvokerSerializer(const CThreadInvokerSerializer&) = delete;
    CThreadInvokerSerializer& operator=(const CThreadInvokerSerializer&) = delete;

    // Registers the batch with the provider; false when already started.
    bool Start();
    // Unregisters the batch; invocations accumulate until the next Start. A command of the batch
    // may stop it: the batch then ends after that command.
    void Stop();
    bool IsStarted() const;
    // Deletes every queued invocation without running it; waits for a batch under way.
    void Clear();

    // Runs through the target invoker and answers its result; false without a target.
    bool InvokeSync(Core::ICommand* command, bool deleteAfter) override;
    // Queues the command for the next tick; always true.
    bool InvokeAsync(Core::ICommand* command, bool deleteAfter) override;

    // Changes the batch period; a started serializer replaces its timer. A negative period is
    // refused.
    void SetRefreshTime(int periodMs) override;
    int GetRefreshTime() const override;

private:
    // The batch, on the provider's thread.
    void Execute() override;

    std::list<Core::TOwnership<Core::ICommand>*> queue;
    ITimerProvider* provider;
    IThreadInvoker* target;
    CCriticalSection queueLock;
    CCriticalSection executeLock;
    std::atomic<int> period;
    std::atomic<bool> started;
    // Ticks only while there is something queued.
    CSignalledTimer timer;
};

} // namespace System
} // namespace Orvex
