#pragma once

// An event handed to a widget, window or target: short-lived, built on the stack by the code
// that received a native message and passed by reference; nobody keeps it after the call.
// Underneath every event is the native message that caused it. Main (GUI) thread.

namespace Orvex
{
namespace GUI
{

class INativeEvent;

class IEvent
{
public:
    // The native message; it outlives the event. Handing it to a window procedure lets the
    // platform handle the message.
    virtual INativeEvent& GetNativeEvent() const = 0;
    virtual ~IEvent() {}
};

} // namespace GUI
} // namespace Orvex
