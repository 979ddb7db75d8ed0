#pragma once

// A native message received by a view or window of the toolkit: its receiver, its selector and
// its argument, and the means to pass it on to a superclass's implementation (the platform's own
// handling), keeping the answer when the message has one. Main (GUI) thread.

#include <objc/objc.h>

struct NSEvent;

namespace Orvex
{
namespace GUI
{

class INativeEvent
{
public:
    // Sends the message to the superclass's implementation with the recorded receiver; nothing
    // when the selector or the class is null or the class does not respond to the selector.
    virtual void CallSuper(Class superclass) = 0;
    virtual id GetReceiver() const = 0;
    virtual SEL GetSelector() const = 0;
    // The message's NSEvent, null when it has none (not retained).
    virtual NSEvent* GetNSEvent() const = 0;
    // The address of a geometric argument (draw rectangle, hit-test point), else null.
    virtual void* GetArgument() const = 0;
    virtual ~INativeEvent() {}
};

} // namespace GUI
} // namespace Orvex
