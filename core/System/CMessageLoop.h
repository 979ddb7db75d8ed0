#pragma once

#include "core/Core/ICommand.h"
#include "core/Core/TOwnership.h"
#include "core/System/CCommandThread.h"
#include "core/System/CCriticalSection.h"
#include "core/System/CEvent.h"
#include "core/System/CPreciseCPUWatch.h"
#include "core/System/CTimerSerializer.h"
#include "core/System/CWaitableEvent.h"
#include "core/System/IThreadInvoker.h"
#include "core/System/ITimerProvider.h"

#include <stdint.h>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Orvex
{
namespace System
{

// A worker thread with a queue of commands and a set of periodic timers. Any thread may invoke
// commands and add or remove timers; commands and timer commands run on the loop thread, one at
// a time, in the order they were handed over, interleaved one for one with due timers. Each
// timer period counts from the start of its previous tick; missed periods are not made up.
//
// A stopped loop keeps its queued asynchronous commands and its timers and may be started again.
// A synchronous invocation never hangs on a loop that does not run: it is refused at once when
// the loop is not running, and released (answering false) when the loop stops while it waits.
// Start, Stop and the destructor belong to the owner; Stop may also be called from a command on
// the loop thread. The loop is never destroyed from its own thread.
class CMessageLoop : public virtual IThreadInvoker, public virtual ITimerProvider
{
public:
    CMessageLoop();
    // Stops the thread, releases every waiting synchronous caller, deletes the owned queued
    // commands without running them and forgets the timers (their commands are not deleted).
    ~CMessageLoop() override;

    CMessageLoop(const CMessageLoop&) = delete;
    CMessageLoop& operator=(const CMessageLoop&) = delete;

    // Starts the loop thread and returns once it runs; false when the loop already runs or the
    // thread could not be created. A loop that is stopping is waited for and started anew.
    bool Start();
    // Ends the loop thread after its current turn and, unless called on it, waits until it has
    // ended. Nothing happens when no loop thread is active.
    void Stop();
    // True while the loop thread runs its loop.
    bool IsThreadActive() const;
    // True on the loop thread.
    bool IsLoopThread() const;

    // The embedded serializer; timers added to it run on the loop thread, and it is used from
    // the loop thread only.
    CTimerSerializer& GetTimerSerializer();

    // On the loop thread the command runs at once. Elsewhere it is queued and the caller waits
    // until it has run (true) or until the loop has stopped without running it (false).
    bool InvokeSync(Core::ICommand* command, bool deleteAfter) override;
    // Queues the command, also on a loop that does not run; always true.
    bool InvokeAsync(Core::ICommand* command, bool deleteAfter) override;

    // Adding a command that has a timer changes its period and restarts its count from now.
    // A null command or a negative period is refused.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    // After it returns the command is never called again; called on another thread it first
    // waits for a tick of that timer that is running. A timer command may remove (and delete)
    // itself; it is then deleted once its tick has returned.
    void RemoveTimer(Core::ICommand*& command, bool deleteCommand) override;

private:
    struct CSyncCall
    {
        CSyncCall() : done(false), ran(false) {}
        CEvent done;
        bool ran; // written before done is set
    };

    struct CMessage
    {
        CMessage(Core::ICommand* command, bool owned, CSyncCall* completion)
            : command(command, owned ? 1 : 0), completion(completion)
        {
        }
        Core::TOwnership<Core::ICommand> command;
        CSyncCall* completion; // null for asynchronous messages
    };

    struct CTimerEntry
    {
        CTimerEntry(uint64_t period, Core::ICommand* command)
            : period(period), command(command), removed(false), inDueList(false),
              deleteCommandAfterTick(false)
        {
        }
        CPreciseCPUWatch watch; // time since the timer last fired; under the timers lock
        uint64_t period;        // ticks; under the timers lock
        Core::ICommand* const command;
        CCriticalSection lock;       // held while the command runs
        std::atomic<bool> removed;   // set once the timer is removed: never called again
        bool inDueList;              // under the timers lock
        bool deleteCommandAfterTick; // loop thread only
    };

    typedef std::shared_ptr<CTimerEntry> CTimerEntryRef;

    void ThreadProc();
    bool RunPass();
    CMessage* TakeMessage();
    CTimerEntryRef TakeDueEntry();
    void RunMessage(CMessage* message);
    void RunTimer(const CTimerEntryRef& entry);
    int ComputeWaitTime();
    void LeaveLoop();
    static void Release(CMessage* message);

    CCriticalSection commandsLock;
    std::list<CMessage*> commandQueue;
    std::unordered_map<Core::ICommand*, CTimerEntryRef> timerTable;
    std::list<CTimerEntryRef> dueList;
    CCriticalSection timersLock;
    std::atomic<bool> running;
    std::atomic<bool> threadActive; // changed under the commands lock
    CWaitableEvent wakeEvent;
    CEvent startedEvent;
    CCommandThread thread;
    int waitTime; // loop thread only
    CTimerSerializer timerSerializer;

    std::mutex startLock;      // one Start at a time
    CTimerEntry* runningEntry; // loop thread only: the timer whose command runs
};

} // namespace System
} // namespace Orvex
