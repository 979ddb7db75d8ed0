#pragma once

#include "core/Core/ICommand.h"

#include <atomic>

namespace Orvex
{
namespace System
{

class ITimerProvider;

// The timer of a poller (a proxy that reads another thread's object at its ticks) that sleeps
// while its source has nothing new, so that an editor in which nothing moves is not woken.
// Signal(), from any thread and without a lock or an allocation, says that the source changed:
// the timer is put back on its provider within a period, runs its command at its ticks, and comes
// off the provider again after a tick at which nothing new had been signalled.
//
// Coming off needs someone to put timers back: the thread of the providers installs a waker
// (SetWaker) that wakes it, lock-free and from any thread, and then has it call ArmSignalled.
// Until a waker is installed the timers simply keep running.
//
// Start, Stop, SetPeriod and the destructor are called by the owner, ArmSignalled on the thread
// the waker wakes; the command is borrowed and runs at the provider's ticks.
class CSignalledTimer : private Core::ICommand
{
public:
    CSignalledTimer(ITimerProvider* provider, Core::ICommand* command, int periodMs);
    ~CSignalledTimer() override;

    CSignalledTimer(const CSignalledTimer&) = delete;
    CSignalledTimer& operator=(const CSignalledTimer&) = delete;

    // Puts the timer on its provider (it runs its first tick a period later) / takes it off.
    // Starting a started timer changes nothing.
    void Start();
    void Stop();
    bool IsStarted() const;
    // A started timer that is on its provider is put back with the new period.
    void SetPeriod(int periodMs);
    int GetPeriod() const;

    // Any thread: the source has something new.
    void Signal();
    // Any thread: something new for every timer (a source that cannot name its poller, such as
    // one written on the audio thread): each runs a tick and comes off again when idle.
    static void SignalAll();

    // wake() must be lock-free and callable from any thread; null goes back to timers that
    // never come off.
    static void SetWaker(void (*wake)());
    // On the providers' thread, once woken: puts back every started timer with news.
    static void ArmSignalled();

private:
    void Execute() override;
    void Arm();
    static void NoteNews();

    ITimerProvider* provider;
    Core::ICommand* command;
    std::atomic<int> period;
    std::atomic<bool> started;
    std::atomic<bool> onProvider;
    std::atomic<bool> news;
    // Every timer, in a list kept on the providers' thread.
    CSignalledTimer* previous;
    CSignalledTimer* next;
};

} // namespace System
} // namespace Orvex
