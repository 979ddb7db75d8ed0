/*
 * Unwraps the native event from each key and focus notification and gives it to the window
 * procedure through Process; with a null procedure the event is dropped.
 */
#include "gui/CNativeKeyboardTarget.h"

#include "gui/IKeyEvent.h"
#include "gui/IWindowProc.h"

namespace Orvex
{
namespace GUI
{

CNativeKeyboardTarget::CNativeKeyboardTarget(IWindowProc* windowProc) : windowProc(windowProc) {}

CNativeKeyboardTarget::~CNativeKeyboardTarget() {}

void CNativeKeyboardTarget::Process(const IEvent& event)
{
    if (windowProc)
        windowProc->ProcessNativeEvent(event.GetNativeEvent());
}

void CNativeKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    Process(event);
}

void CNativeKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    Process(event);
}

void CNativeKeyboardTarget::OnKeyEvent(const IKeyEvent& event)
{
    Process(event);
}

// Only answers the question: the event is not processed here, so asking does not run the native
// handling.
bool CNativeKeyboardTarget::WantsKey(const IKeyEvent&)
{
    return false;
}

void CNativeKeyboardTarget::OnFocusGained(const IEvent& event)
{
    Process(event);
}

void CNativeKeyboardTarget::OnFocusLost(const IEvent& event)
{
    Process(event);
}

} // namespace GUI
} // namespace Orvex
