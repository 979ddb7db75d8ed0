/*
 * Runs commands and periodic timers on one worker thread. Callers queue messages under the
 * commands lock or change the timer table under the timers lock, then set the wake event.
 * ThreadProc waits on that event, lets RunPass drain messages and due timers, and asks
 * ComputeWaitTime which timers have fallen due and how long to sleep. Synchronous callers block on
 * a record in their own frame, which RunMessage or Release completes. The loop runs commands with
 * neither lock held, so they can call back into it.
 */
#include "core/System/CMessageLoop.h"

#include "core/Core/CAutoLock.h"
#include "core/Core/TCommand.h"

#include <limits.h>
#include <math.h>

namespace Orvex
{
namespace System
{

using Core::CAutoLock;
using Core::ICommand;

CMessageLoop::CMessageLoop()
    : running(false), threadActive(false), wakeEvent(false), startedEvent(false),
      thread(new Core::TCommand<CMessageLoop>(this, &CMessageLoop::ThreadProc), 1, false),
      waitTime(-1), timerSerializer(static_cast<ITimerProvider*>(this)), runningEntry(nullptr)
{
    timerTable.reserve(100);
}

CMessageLoop::~CMessageLoop()
{
    if (threadActive.load())
    {
        running.store(false);
        wakeEvent.Set();
    }
    // Also reclaims a thread that stopped itself and may still be finishing.
    thread.Join(-1);

    std::list<CMessage*> discarded;
    {
        CAutoLock lock(commandsLock);
        // Emptied by a swap, so that the commands are deleted outside the lock.
        discarded.swap(commandQueue);
    }
    for (CMessage* message : discarded)
    {
        Release(message);
    }
    CAutoLock lock(timersLock);
    dueList.clear();
    timerTable.clear();
}

bool CMessageLoop::Start()
{
    if (thread.IsCurrentThread())
    {
        return false;
    }
    std::lock_guard<std::mutex> starting(startLock);
    // Active but no longer running means a stop is under way; that case goes on to the Join below.
    if (threadActive.load() && running.load())
    {
        return false;
    }
    // A thread that is stopping (it may have stopped itself) ends first.
    thread.Join(-1);
    // Reset here rather than when the thread leaves: a thread that stops itself at once must not
    // clear the event before this caller has seen it.
    startedEvent.Reset();
    // Set before the thread exists: RunPass would otherwise see false and end the new loop at
    // once.
    running.store(true);
    if (thread.Start() != 0)
    {
        running.store(false);
        return false;
    }
    // ThreadProc marks the thread active before it sets this event, so an InvokeSync made right
    // after Start is not refused for want of a thread.
    startedEvent.Wait(-1);
    return true;
}

void CMessageLoop::Stop()
{
    if (!threadActive.load())
    {
        return;
    }
    // Cleared before the wake-up, so that the woken loop finds it false. Called from a command,
    // Stop returns at once and the loop ends after that command.
    running.store(false);
    wakeEvent.Set();
    if (!thread.IsCurrentThread())
    {
        thread.Join(-1);
    }
}

bool CMessageLoop::IsThreadActive() const
{
    return threadActive.load();
}

bool CMessageLoop::IsLoopThread() const
{
    return thread.IsCurrentThread();
}

CTimerSerializer& CMessageLoop::GetTimerSerializer()
{
    return timerSerializer;
}

bool CMessageLoop::InvokeSync(ICommand* command, bool deleteAfter)
{
    // Queueing here would make the loop thread wait for itself.
    if (thread.IsCurrentThread())
    {
        if (command != nullptr)
        {
            command->Execute();
            if (deleteAfter)
            {
                delete command;
            }
        }
        return true;
    }

    CSyncCall call;
    bool queued = false;
    {
        CAutoLock lock(commandsLock);
        // LeaveLoop clears threadActive and collects synchronous messages under this same lock. A
        // message is therefore either queued in time to be released there or refused here; without
        // the shared lock it could be left behind and its caller would wait forever.
        if (threadActive.load() && running.load())
        {
            commandQueue.push_back(new CMessage(command, deleteAfter, &call));
            queued = true;
        }
    }
    if (!queued)
    {
        if (deleteAfter)
        {
            delete command;
        }
        return false;
    }
    wakeEvent.Set();
    call.done.Wait(-1);
    return call.ran;
}

bool CMessageLoop::InvokeAsync(ICommand* command, bool deleteAfter)
{
    {
        CAutoLock lock(commandsLock);
        commandQueue.push_back(new CMessage(command, deleteAfter, nullptr));
    }
    wakeEvent.Set();
    return true;
}

void CMessageLoop::AddTimer(int periodMs, ICommand* command)
{
    if (command == nullptr || periodMs < 0)
    {
        return;
    }
    CPreciseCPUWatch timeBase;
    // Milliseconds to ticks, the inverse of the watch's time base. With numerator 125 and
    // denominator 3, 10 ms gives 3 / 125 * 1000000 * 10 = 240000 ticks.
    double ticks = static_cast<double>(timeBase.GetDenominator()) / timeBase.GetNumerator() *
                   1000000.0 * periodMs;
    // Converting a double that does not fit in 64 bits is undefined, so such a period is refused
    // first.
    if (!isfinite(ticks) || ticks >= 18446744073709551615.0)
    {
        return;
    }
    uint64_t period = static_cast<uint64_t>(ticks);

    {
        CAutoLock lock(timersLock);
        auto found = timerTable.find(command);
        if (found != timerTable.end())
        {
            CTimerEntry& entry = *found->second;
            entry.period = period;
            entry.watch.Start();
            // A tick that was already due under the old period is dropped; the next one comes a
            // full new period from now.
            if (entry.inDueList)
            {
                dueList.remove(found->second);
                entry.inDueList = false;
            }
        }
        else
        {
            CTimerEntryRef entry = std::make_shared<CTimerEntry>(period, command);
            entry->watch.Start();
            timerTable.emplace(command, entry);
        }
    }
    wakeEvent.Set();
}

void CMessageLoop::RemoveTimer(ICommand*& command, bool deleteCommand)
{
    CTimerEntryRef entry;
    {
        CAutoLock lock(timersLock);
        auto found = timerTable.find(command);
        if (found != timerTable.end())
        {
            // This reference keeps the entry, and the lock inside it, alive after it leaves the
            // table.
            entry = found->second;
            timerTable.erase(found);
            if (entry->inDueList)
            {
                for (auto due = dueList.begin(); due != dueList.end(); ++due)
                {
                    if (*due == entry)
                    {
                        dueList.erase(due);
                        break;
                    }
                }
                entry->inDueList = false;
            }
            // Set before the entry's lock is taken below: a tick taken from the due list but not
            // yet begun sees the flag in RunTimer and does nothing.
            entry->removed.store(true);
        }
    }

    bool deleteLater = false;
    if (entry)
    {
        if (thread.IsCurrentThread())
        {
            // Only the loop thread runs ticks, so none of this timer runs elsewhere; when it is
            // the tick under way, the command is deleted once it returns.
            if (deleteCommand && entry.get() == runningEntry)
            {
                entry->deleteCommandAfterTick = true;
                deleteLater = true;
            }
        }
        else
        {
            // Waits for a tick of this timer that is running; taken outside the timers lock, so
            // that a tick that adds or removes timers cannot deadlock with this call.
            CAutoLock tickEnded(entry->lock);
        }
    }
    // Applies also to a command that had no timer. The caller's pointer is cleared only when
    // deletion was asked for.
    if (deleteCommand && command != nullptr)
    {
        if (!deleteLater)
        {
            delete command;
        }
        command = nullptr;
    }
}

void CMessageLoop::ThreadProc()
{
    {
        CAutoLock lock(commandsLock);
        threadActive.store(true);
    }
    startedEvent.Set();
    // The first pass comes at once: timers that fell due while the loop was stopped fire now.
    waitTime = 0;
    for (;;)
    {
        wakeEvent.Wait(waitTime);
        if (!RunPass() || !running.load())
        {
            break;
        }
        waitTime = ComputeWaitTime();
    }
    LeaveLoop();
}

// Each turn takes at most one message and one due timer: three messages and one due timer run as
// message, timer, message, message. Since running is checked on every turn, a stop leaves the rest
// queued. Timers enter the due list only in ComputeWaitTime, after a pass has found nothing more
// to do.
bool CMessageLoop::RunPass()
{
    for (;;)
    {
        if (!running.load())
        {
            return false;
        }
        bool found = false;
        if (CMessage* message = TakeMessage())
        {
            found = true;
            RunMessage(message);
        }
        if (CTimerEntryRef entry = TakeDueEntry())
        {
            found = true;
            RunTimer(entry);
        }
        if (!found)
        {
            return true;
        }
    }
}

CMessageLoop::CMessage* CMessageLoop::TakeMessage()
{
    CAutoLock lock(commandsLock);
    if (commandQueue.empty())
    {
        return nullptr;
    }
    CMessage* message = commandQueue.front();
    commandQueue.pop_front();
    return message;
}

CMessageLoop::CTimerEntryRef CMessageLoop::TakeDueEntry()
{
    CAutoLock lock(timersLock);
    if (dueList.empty())
    {
        return CTimerEntryRef();
    }
    CTimerEntryRef entry = dueList.front();
    dueList.pop_front();
    entry->inDueList = false;
    // The next period counts from the start of this tick.
    entry->watch.Start();
    return entry;
}

void CMessageLoop::RunMessage(CMessage* message)
{
    if (ICommand* command = message->command.Get())
    {
        command->Execute();
    }
    CSyncCall* completion = message->completion;
    // The command goes before the caller is released, so that it is gone when InvokeSync returns.
    delete message;
    if (completion != nullptr)
    {
        // Written before the event is set, because the caller reads it as soon as it wakes.
        completion->ran = true;
        completion->done.Set();
    }
}

void CMessageLoop::RunTimer(const CTimerEntryRef& entry)
{
    // Held through the command, so that RemoveTimer on another thread can wait for the tick to
    // end.
    CAutoLock tick(entry->lock);
    if (entry->removed.load())
    {
        return;
    }
    runningEntry = entry.get();
    entry->command->Execute();
    runningEntry = nullptr;
    // Set by RemoveTimer when the command removed itself; the caller's reference still keeps the
    // entry alive here.
    if (entry->deleteCommandAfterTick)
    {
        delete entry->command;
    }
}

// Moves expired timers to the due list and returns the milliseconds until the nearest remaining
// one: 0 when something is due, -1 when there are no timers.
int CMessageLoop::ComputeWaitTime()
{
    CPreciseCPUWatch scratch;
    scratch.Start();
    uint64_t nearest = UINT64_MAX;
    bool anyTimer = false;
    {
        CAutoLock lock(timersLock);
        for (auto& item : timerTable)
        {
            CTimerEntry& entry = *item.second;
            anyTimer = true;
            // The unsigned difference wraps when the period has passed, and the signed cast makes
            // it negative: period 100, elapsed 130 gives -30.
            int64_t remaining = static_cast<int64_t>(entry.period - entry.watch.GetElapsedTicks());
            if (remaining <= 0)
            {
                if (!entry.inDueList)
                {
                    // Elapsed stays 0 while the entry waits, so it is not counted again.
                    entry.watch.Reset();
                    entry.inDueList = true;
                    dueList.push_back(item.second);
                }
                remaining = 0;
            }
            // Measured from the start of scratch, so that timers read at different moments compare
            // fairly. 500 ticks left, read at scratch 20, gives 520; at scratch 30 the final wait
            // is 490.
            uint64_t candidate = static_cast<uint64_t>(remaining) + scratch.GetElapsedTicks();
            if (candidate < nearest)
            {
                nearest = candidate;
            }
        }
        if (!dueList.empty())
        {
            nearest = 0;
        }
    }
    if (!anyTimer)
    {
        return -1;
    }
    int64_t waitTicks = static_cast<int64_t>(nearest - scratch.GetElapsedTicks());
    if (waitTicks <= 0)
    {
        return 0;
    }
    double ms = static_cast<double>(waitTicks) * scratch.GetNumerator() /
                (1000000.0 * scratch.GetDenominator());
    // Negated so that a value that is not a number also ends up at INT_MAX.
    if (!(ms < static_cast<double>(INT_MAX)))
    {
        return INT_MAX;
    }
    // Rounds down, so the loop wakes early rather than late: 2.7 ms becomes 2, and the last
    // fraction is passed with waits of 0.
    return static_cast<int>(ms);
}

void CMessageLoop::LeaveLoop()
{
    std::list<CMessage*> waiting;
    {
        CAutoLock lock(commandsLock);
        threadActive.store(false);
        // Synchronous callers are released now; asynchronous messages wait for the next Start.
        for (auto message = commandQueue.begin(); message != commandQueue.end();)
        {
            if ((*message)->completion != nullptr)
            {
                // Only collected here; they are released after the lock is dropped, since deleting
                // a message can delete its command.
                waiting.push_back(*message);
                message = commandQueue.erase(message);
            }
            else
            {
                ++message;
            }
        }
    }
    for (CMessage* message : waiting)
    {
        Release(message);
    }
}

void CMessageLoop::Release(CMessage* message)
{
    // Read first, because the message is gone by the time its caller is told that the command did
    // not run.
    CSyncCall* completion = message->completion;
    delete message;
    if (completion != nullptr)
    {
        completion->ran = false;
        completion->done.Set();
    }
}

} // namespace System
} // namespace Orvex
