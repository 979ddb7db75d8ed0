#pragma once

// The default mouse target of a native widget or window: hands the native message of the
// presses, releases, clicks, double clicks, over, drag and wheel notifications back to the native
// view's own processing; the right click, enter, move and leave notifications are dropped. The
// window procedure is borrowed from the widget or window that holds the target. Main (GUI)
// thread.

#include "gui/IMouseTarget.h"

namespace Orvex
{
namespace GUI
{

class IWindowProc;

class CNativeMouseTarget : public virtual IMouseTarget
{
public:
    explicit CNativeMouseTarget(IWindowProc* windowProc);
    ~CNativeMouseTarget() override;

    void OnLeftButtonDown(const IMouseEvent& event) override;
    void OnLeftButtonUp(const IMouseEvent& event) override;
    void OnLeftClick(const IMouseEvent& event) override;
    void OnLeftDoubleClick(const IMouseEvent& event) override;
    void OnRightButtonDown(const IMouseEvent& event) override;
    void OnRightButtonUp(const IMouseEvent& event) override;
    void OnRightClick(const IMouseEvent& event) override;
    void OnRightDoubleClick(const IMouseEvent& event) override;
    void OnMouseEnter(const IMouseEvent& event) override;
    void OnMouseMove(const IMouseEvent& event) override;
    void OnMouseOver(const IMouseEvent& event) override;
    void OnMouseLeave(const IEvent& event) override;
    void OnMouseDrag(const IMouseEvent& event) override;
    void OnMouseWheel(const IMouseWheelEvent& event) override;

private:
    void Process(const IEvent& event);

    IWindowProc* windowProc;
};

} // namespace GUI
} // namespace Orvex
