#pragma once

// A receiver of mouse notifications: the native layer turns each native mouse message into one
// call, a light-widget host into one call on the light widget under the pointer. Positions are
// in the receiving widget's coordinates; events live for the call only. A target that does not
// handle a notification drops it; nothing is passed up a tree. Main (GUI) thread.

namespace Orvex
{
namespace GUI
{

class IEvent;
class IMouseEvent;
class IMouseWheelEvent;

class IMouseTarget
{
public:
    // A press with a click count below 2.
    virtual void OnLeftButtonDown(const IMouseEvent& event) = 0;
    virtual void OnLeftButtonUp(const IMouseEvent& event) = 0;
    // Sent after OnLeftButtonUp.
    virtual void OnLeftClick(const IMouseEvent& event) = 0;
    // Sent after the OnLeftButtonUp of the second press, which gets no OnLeftButtonDown.
    virtual void OnLeftDoubleClick(const IMouseEvent& event) = 0;
    virtual void OnRightButtonDown(const IMouseEvent& event) = 0;
    virtual void OnRightButtonUp(const IMouseEvent& event) = 0;
    virtual void OnRightClick(const IMouseEvent& event) = 0;
    virtual void OnRightDoubleClick(const IMouseEvent& event) = 0;
    // The pointer came over the widget.
    virtual void OnMouseEnter(const IMouseEvent& event) = 0;
    // The pointer moved over the widget with no button held.
    virtual void OnMouseMove(const IMouseEvent& event) = 0;
    // The pointer is over the widget; the native layer does not produce it, hosts pass it on.
    virtual void OnMouseOver(const IMouseEvent& event) = 0;
    virtual void OnMouseLeave(const IEvent& event) = 0;
    // The pointer moved with a button held.
    virtual void OnMouseDrag(const IMouseEvent& event) = 0;
    virtual void OnMouseWheel(const IMouseWheelEvent& event) = 0;
    virtual ~IMouseTarget() {}
};

} // namespace GUI
} // namespace Orvex
