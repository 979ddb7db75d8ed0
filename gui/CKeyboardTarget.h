#pragma once

// A keyboard target that hands every notification on to a next target, or drops it without one
// (WantsKey then answers false). Widget-specific keyboard controls derive from it. The next
// target is borrowed. Main (GUI) thread.

#include "gui/IKeyboardTarget.h"

namespace Orvex
{
namespace GUI
{

class CKeyboardTarget : public virtual IKeyboardTarget
{
public:
    explicit CKeyboardTarget(IKeyboardTarget* next);
    ~CKeyboardTarget() override;

    void OnKeyDown(const IKeyEvent& event) override;
    void OnKeyUp(const IKeyEvent& event) override;
    void OnKeyEvent(const IKeyEvent& event) override;
    bool WantsKey(const IKeyEvent& event) override;
    void OnFocusGained(const IEvent& event) override;
    void OnFocusLost(const IEvent& event) override;

private:
    IKeyboardTarget* next;
};

} // namespace GUI
} // namespace Orvex
