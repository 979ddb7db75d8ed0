#pragma once

#include "core/Core/ICommand.h"
#include "core/System/CCriticalSection.h"
#include "core/System/IThreadInvoker.h"
#include "core/System/ITimerProvider.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace Orvex
{
namespace System
{

// Times its timers on one provider (the timing thread) and runs each tick on the invoker's
// thread. Each timer posts its tick to the invoker and posts nothing more while that post is
// pending, except that after 16 ticks skipped in a row it posts again.
//
// AddTimer, RemoveTimer and the posted ticks run on the invoker's thread; the adapters' ticks
// run on the provider's thread. The provider must outlive the object. Destroying it unregisters
// every adapter from the provider, and posts still queued on the invoker then do nothing.
class CTimerWithThreadSynchronization : public virtual ITimerProvider
{
public:
    CTimerWithThreadSynchronization(ITimerProvider* provider, IThreadInvoker* invoker);
    ~CTimerWithThreadSynchronization() override;

    CTimerWithThreadSynchronization(const CTimerWithThreadSynchronization&) = delete;
    CTimerWithThreadSynchronization& operator=(const CTimerWithThreadSynchronization&) = delete;

    // A null command or a negative period is ignored. Adding a command again only changes its
    // period.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    // A tick of the command that is still queued on the invoker then does nothing.
    void RemoveTimer(Core::ICommand*& command, bool deleteCommand) override;

    // The posted tick, on the invoker's thread: runs the command when it still has a timer.
    void RunTimerCommand(Core::ICommand* command);

    // The number of ticks a timer skips in a row while its post is pending, before it posts
    // again.
    static const int kMaxSkippedTicks = 16;

private:
    // The tick of one timer on the provider's thread.
    class CThreadSyncCommandAdapter : public virtual Core::ICommand
    {
    public:
        CThreadSyncCommandAdapter(Core::ICommand* command, CTimerWithThreadSynchronization* owner);
        ~CThreadSyncCommandAdapter() override;
        void Execute() override;
        void SetReady();

    private:
        Core::ICommand* command; // not owned
        CTimerWithThreadSynchronization* owner;
        bool ready; // no post of this command is pending; under lock
        CCriticalSection lock;
        int skipped; // ticks skipped in a row; under lock
    };

    // What a post reaches: the owner while it exists. Posts share it, so that a post that runs
    // after the owner has gone finds no owner.
    struct CLink
    {
        std::recursive_mutex lock;
        CTimerWithThreadSynchronization* owner;
    };

    class CPostedTick;

    void Post(Core::ICommand* command);

    ITimerProvider* provider;
    IThreadInvoker* invoker;
    std::unordered_map<Core::ICommand*, CThreadSyncCommandAdapter*> adapters;
    std::shared_ptr<CLink> link;
};

} // namespace System
} // namespace Orvex
