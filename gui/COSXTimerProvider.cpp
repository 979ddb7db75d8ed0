/*
 * Runs commands periodically from a run loop, keeping one timer per command in a table keyed by
 * the command's address. AddTimer gives the timer that address as its context and Tick executes
 * the command found there, so a command must stay alive until RemoveTimer or the destructor has
 * taken its timer off the loop. Separately, a provider made on the main loop installs, once per
 * process, the source through which signalled timers are armed there.
 */
#include "gui/COSXTimerProvider.h"

#include "core/Core/ICommand.h"
#include "core/System/CSignalledTimer.h"

#include <CoreFoundation/CFDate.h>

namespace Orvex
{
namespace GUI
{

namespace
{
constexpr size_t kTimerBuckets = 100;

// Pollers' timers that came off the main thread's timers are put back by a source of its loop,
// which any thread signals without a lock.
CFRunLoopRef mainLoop = nullptr;
CFRunLoopSourceRef armSource = nullptr;

void PerformArm(void*)
{
    System::CSignalledTimer::ArmSignalled();
}

void WakeMainLoop()
{
    // Signalling only marks the source as ready; a sleeping loop needs the wake-up to notice it.
    CFRunLoopSourceSignal(armSource);
    CFRunLoopWakeUp(mainLoop);
}

void InstallWakerOnce(CFRunLoopRef runLoop)
{
    if (armSource != nullptr || runLoop == nullptr || runLoop != CFRunLoopGetMain())
    {
        return;
    }
    CFRunLoopSourceContext context = {};
    context.perform = &PerformArm;
    armSource = CFRunLoopSourceCreate(kCFAllocatorDefault, 0, &context);
    if (armSource == nullptr)
    {
        return;
    }
    // Set before the waker is handed out, since WakeMainLoop uses both globals unchecked.
    mainLoop = runLoop;
    CFRunLoopAddSource(mainLoop, armSource, kCFRunLoopCommonModes);
    System::CSignalledTimer::SetWaker(&WakeMainLoop);
}
} // namespace

COSXTimerProvider::COSXTimerProvider(CFRunLoopRef runLoop) : runLoop(runLoop), timers(kTimerBuckets)
{
    InstallWakerOnce(runLoop);
}

COSXTimerProvider::~COSXTimerProvider()
{
    for (const auto& entry : timers)
    {
        if (runLoop != nullptr)
        {
            CFRunLoopRemoveTimer(runLoop, entry.second, kCFRunLoopDefaultMode);
        }
        CFRelease(entry.second);
    }
}

void COSXTimerProvider::AddTimer(int periodMs, Core::ICommand* command)
{
    if (runLoop == nullptr || command == nullptr)
    {
        return;
    }
    RemoveTimer(command, false);
    // Milliseconds to seconds: 250 gives 0.25, and the first firing comes one interval from now.
    const CFTimeInterval interval = periodMs * 0.001;
    CFRunLoopTimerContext context = {0, command, nullptr, nullptr, nullptr};
    CFRunLoopTimerRef timer =
        CFRunLoopTimerCreate(kCFAllocatorDefault, CFAbsoluteTimeGetCurrent() + interval, interval,
                             0, 0, &COSXTimerProvider::Tick, &context);
    if (timer == nullptr)
    {
        return;
    }
    CFRunLoopAddTimer(runLoop, timer, kCFRunLoopDefaultMode);
    timers[command] = timer;
}

void COSXTimerProvider::RemoveTimer(Core::ICommand*& command, bool deleteCommand)
{
    if (runLoop != nullptr)
    {
        auto found = timers.find(command);
        if (found != timers.end())
        {
            CFRunLoopTimerRef timer = found->second;
            CFRunLoopRemoveTimer(runLoop, timer, kCFRunLoopDefaultMode);
            timers.erase(found);
            CFRelease(timer);
        }
    }
    // Reached even without a loop or a timer, so the command is still deleted; the reference
    // parameter clears the caller's pointer.
    if (deleteCommand && command != nullptr)
    {
        delete command;
        command = nullptr;
    }
}

void COSXTimerProvider::Tick(CFRunLoopTimerRef, void* info)
{
    if (Core::ICommand* command = static_cast<Core::ICommand*>(info))
    {
        command->Execute();
    }
}

} // namespace GUI
} // namespace Orvex
