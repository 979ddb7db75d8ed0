#pragma once

#include "core/Core/IEnable.h"
#include "core/System/CMTEventProvider.h"
#include "core/System/CMessageLoop.h"
#include "core/System/CTimerWithThreadSynchronization.h"
#include "core/System/IThreadInvoker.h"
#include "core/System/ITimerProvider.h"

#include <atomic>

namespace Orvex
{
namespace System
{

// A timer provider whose timing runs on its own message-loop thread while its timer commands run
// on the invoker's thread (the main thread), each tick handed over through the invoker. While a
// tick is pending the timer skips its next ticks, up to 16 in a row.
//
// AddTimer, RemoveTimer, SetEnabled and the destructor are called on the invoker's thread.
// Disabling stops the timing thread; registered timers stay and keep counting, and those whose
// period passed meanwhile fire at once when it is enabled again.
class CThreadedTimer : public virtual ITimerProvider, public virtual Core::IEnable
{
public:
    CThreadedTimer(IThreadInvoker* invoker, bool enabled);
    // Stops the timing thread before anything else goes; ticks still queued on the invoker then
    // do nothing.
    ~CThreadedTimer() override;

    CThreadedTimer(const CThreadedTimer&) = delete;
    CThreadedTimer& operator=(const CThreadedTimer&) = delete;

    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand*& command, bool deleteCommand) override;

    // Disabling returns once the timing thread has ended.
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEventProvider() override;

private:
    IThreadInvoker* invoker;
    CMessageLoop loop;
    CTimerWithThreadSynchronization synchroniser;
    std::atomic<bool> enabled;
    CMTEventProvider enableChanged;
};

} // namespace System
} // namespace Orvex
