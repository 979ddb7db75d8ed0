#pragma once

#include "core/Core/ICommand.h"

#include <CoreFoundation/CFRunLoop.h>

#include <atomic>
#include <thread>

// A command that counts its runs and its deletion and notes the thread it ran on.
class CountingCommand : public Orvex::Core::ICommand
{
public:
    struct Counts
    {
        std::atomic<int> runs{0};
        std::atomic<int> deletions{0};
        std::atomic<bool> ranOnMain{false};
    };

    explicit CountingCommand(Counts& counts) : counts(counts) {}
    ~CountingCommand() override { ++counts.deletions; }

    void Execute() override
    {
        ++counts.runs;
        counts.ranOnMain = CFRunLoopGetCurrent() == CFRunLoopGetMain();
    }

private:
    Counts& counts;
};

// Runs the calls waiting on the current thread's run loop, as the application's loop would.
inline int PumpRunLoop()
{
    int handled = 0;
    while (CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true) == kCFRunLoopRunHandledSource)
    {
        ++handled;
    }
    return handled;
}
