#pragma once

// The end of a native widget's events chain: accepts the creation of the native view, hands the
// moved-to-window message back to the native view's own processing and ignores the rest. The
// window procedure is borrowed from the widget that holds the handler. Main (GUI) thread.

#include "gui/IWidgetEventsTarget.h"

namespace Orvex
{
namespace GUI
{

class IWindowProc;

class CNativeWidgetEventsHandler : public virtual IWidgetEventsTarget
{
public:
    explicit CNativeWidgetEventsHandler(IWindowProc* windowProc);
    ~CNativeWidgetEventsHandler() override;

    void OnSize(const IEvent& event) override;
    void OnMove(const IEvent& event) override;
    void OnEnable(const IEvent& event) override;
    void OnNotification(const IEvent& event) override;
    // True: the native view's creation is accepted.
    bool OnCreate(const IEvent& event) override;
    void OnDestroy(const IEvent& event) override;
    void OnMovedToWindow(const IEvent& event) override;
    // Not sent by any widget class; handled as OnMovedToWindow.
    virtual void OnNativeNotification(const IEvent& event);

private:
    IWindowProc* windowProc;
};

} // namespace GUI
} // namespace Orvex
