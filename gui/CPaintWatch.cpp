#include "gui/CPaintWatch.h"

#include "core/Core/ICommand.h"

#include <CoreFoundation/CFRunLoop.h>
#include <pthread.h>

#include <atomic>
#include <thread>

namespace Orvex
{
namespace GUI
{

namespace
{
// The view being drawn and the thread drawing it. Views draw on the main thread only; a
// thread-local variable would do, but the library is loaded by hosts with dlopen, where the
// leak checker's scan of dynamically allocated thread-local storage fails.
std::atomic<CPaintWatch*> currentWatch{nullptr};
std::atomic<std::thread::id> currentThread{};
} // namespace

CPaintWatch::CPaintWatch(double boundSeconds)
    : bound(boundSeconds), clock(CLOCK_THREAD_CPUTIME_ID), frame(std::make_shared<CFrame>())
{
}

CPaintWatch::~CPaintWatch() = default;

double CPaintWatch::ProcessorSeconds() const
{
    timespec now{};
    if (clock_gettime(clock, &now) != 0)
    {
        return frame->startSeconds;
    }
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double CPaintWatch::WallSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

bool CPaintWatch::Check()
{
    if (refused)
    {
        return false;
    }
    if (!frame->open)
    {
        // The clock of the thread that draws (the watch may have been made on another).
        clockid_t own = CLOCK_THREAD_CPUTIME_ID;
        clock = pthread_getcpuclockid(pthread_self(), &own) == 0 ? own : CLOCK_THREAD_CPUTIME_ID;
        frame->open = true;
        frame->startSeconds = ProcessorSeconds();
        frame->startWallSeconds = WallSeconds();
        // Queued calls run once the pass's drawing is over: the next draw opens a new frame.
        // The call holds the frame, not the watch, which may be gone by then.
        std::shared_ptr<CFrame> closing = frame;
        CFRunLoopPerformBlock(CFRunLoopGetCurrent(), kCFRunLoopCommonModes,
                              [closing] { closing->open = false; });
        return true;
    }
    // The thread cannot have spent more processor time than has passed. Its processor clock is
    // a system call (about a microsecond, as long as drawing a small widget), the monotonic
    // clock a read in user space: the first is read only once the frame has lasted longer than
    // the bound.
    if (WallSeconds() - frame->startWallSeconds <= bound ||
        ProcessorSeconds() - frame->startSeconds <= bound)
    {
        return true;
    }
    Refuse();
    return false;
}

void CPaintWatch::Refuse()
{
    if (refused)
    {
        return;
    }
    refused = true;
    if (refusedCommand != nullptr)
    {
        refusedCommand->Execute();
    }
}

void CPaintWatch::Rearm()
{
    refused = false;
    frame->open = false;
    // A call queued for the frame before still closes that one only.
    frame = std::make_shared<CFrame>();
}

CPaintWatch* CPaintWatch::Current()
{
    return currentThread.load() == std::this_thread::get_id() ? currentWatch.load() : nullptr;
}

CPaintWatch::CScope::CScope(CPaintWatch* watch) : previous(Current())
{
    currentThread = std::this_thread::get_id();
    currentWatch = watch;
}

CPaintWatch::CScope::~CScope()
{
    currentWatch = previous;
}

} // namespace GUI
} // namespace Orvex
