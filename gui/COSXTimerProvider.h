#pragma once

// The timers of a native widget or window: run-loop timers of the creating thread's loop, in its
// default mode only, so they wait while the loop runs a modal panel or tracks a menu. Used on the
// thread whose run loop it holds; the commands are borrowed, the timers owned.

#include "core/System/ITimerProvider.h"

#include <CoreFoundation/CFRunLoop.h>

#include <unordered_map>

namespace Orvex
{
namespace Core
{
class ICommand;
}

namespace GUI
{

class COSXTimerProvider : public virtual System::ITimerProvider
{
public:
    // The loop is not retained; null makes a provider that does nothing.
    explicit COSXTimerProvider(CFRunLoopRef runLoop);
    COSXTimerProvider(const COSXTimerProvider&) = delete;
    COSXTimerProvider& operator=(const COSXTimerProvider&) = delete;

    // A command has at most one timer: adding it again replaces its timer.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    void RemoveTimer(Core::ICommand*& command, bool deleteCommand) override;
    // Stops and releases every timer left; the commands are not deleted.
    ~COSXTimerProvider() override;

private:
    static void Tick(CFRunLoopTimerRef timer, void* info);

    CFRunLoopRef runLoop;
    std::unordered_map<Core::ICommand*, CFRunLoopTimerRef> timers;
};

} // namespace GUI
} // namespace Orvex
