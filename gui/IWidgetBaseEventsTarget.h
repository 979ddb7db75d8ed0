#pragma once

// The receiver of a widget's size, move and enable notifications. Events live for the call only.
// Main (GUI) thread.

namespace Orvex
{
namespace GUI
{

class IEvent;

class IWidgetBaseEventsTarget
{
public:
    // An ISizeEvent with the new size.
    virtual void OnSize(const IEvent& event) = 0;
    // An IPositionEvent.
    virtual void OnMove(const IEvent& event) = 0;
    // An IEnableEvent with the new state.
    virtual void OnEnable(const IEvent& event) = 0;
    // A general notification; nothing in the toolkit sends it, targets pass it on.
    virtual void OnNotification(const IEvent& event) = 0;
    virtual ~IWidgetBaseEventsTarget() {}
};

} // namespace GUI
} // namespace Orvex
