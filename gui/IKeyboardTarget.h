#pragma once

// A receiver of key notifications and of the keyboard focus. The native layer delivers
// OnKeyDown and OnKeyUp only when WantsKey accepted the event, and otherwise lets the native view
// process the key. Events live for the call only. Main (GUI) thread.

namespace Orvex
{
namespace GUI
{

class IEvent;
class IKeyEvent;

class IKeyboardTarget
{
public:
    virtual void OnKeyDown(const IKeyEvent& event) = 0;
    virtual void OnKeyUp(const IKeyEvent& event) = 0;
    // A third key notification, passed on like the two others; the native layer does not
    // produce it.
    virtual void OnKeyEvent(const IKeyEvent& event) = 0;
    // Whether the target handles this key.
    virtual bool WantsKey(const IKeyEvent& event) = 0;
    virtual void OnFocusGained(const IEvent& event) = 0;
    virtual void OnFocusLost(const IEvent& event) = 0;
    virtual ~IKeyboardTarget() {}
};

} // namespace GUI
} // namespace Orvex
