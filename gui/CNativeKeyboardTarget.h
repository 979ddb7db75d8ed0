#pragma once

// The default keyboard target of a native widget or window: hands the native message of every
// key and focus notification back to the native view's own processing and wants no key. The
// window procedure is borrowed from the widget or window that holds the target. Main (GUI)
// thread.

#include "gui/IKeyboardTarget.h"

namespace Orvex
{
namespace GUI
{

class IWindowProc;

class CNativeKeyboardTarget : public virtual IKeyboardTarget
{
public:
    explicit CNativeKeyboardTarget(IWindowProc* windowProc);
    ~CNativeKeyboardTarget() override;

    void OnKeyDown(const IKeyEvent& event) override;
    void OnKeyUp(const IKeyEvent& event) override;
    void OnKeyEvent(const IKeyEvent& event) override;
    // False: keys go to the native view.
    bool WantsKey(const IKeyEvent& event) override;
    void OnFocusGained(const IEvent& event) override;
    void OnFocusLost(const IEvent& event) override;

private:
    void Process(const IEvent& event);

    IWindowProc* windowProc;
};

} // namespace GUI
} // namespace Orvex
