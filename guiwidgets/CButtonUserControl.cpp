/*
 * Turns mouse and key events into one shared press and release, SetButtonState, which acts on the
 * pushed flag of the borrowed state. A press begins a capture on the control; a release ends it,
 * after moving the position if it may step. The direction is chosen at the press and kept in step
 * until the release uses it. Mouse leave and enter go through the same function without stepping,
 * and pushedWhenLeft carries the press across.
 */
#include "guiwidgets/CButtonUserControl.h"

#include "datamodel/Controls/CParamControl.h"
#include "gui/EKeyCode.h"
#include "gui/IKeyEvent.h"
#include "gui/ILightWidget.h"
#include "gui/IMouseEvent.h"
#include "guiwidgets/CPushableWidgetState.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

// The range test relies on the order of the key codes: the arrow and page keys that KeyStep names
// must lie between kKeyUp and kKeyPageDown. A code in the range that KeyStep does not name would
// step as Return does.
bool IsButtonKey(const GUI::IKeyEvent& event)
{
    const int code = event.GetKeyCode();
    return code == GUI::kKeyReturn || (code >= GUI::kKeyUp && code <= GUI::kKeyPageDown);
}

// How a key steps: Return to the next position as a click does; up and right (and page up) to
// the next without wrapping, down and left (page down) to the one before.
CButtonUserControl::EStep KeyStep(const GUI::IKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case GUI::kKeyUp:
    case GUI::kKeyRight:
    case GUI::kKeyPageUp:
        return CButtonUserControl::kStepUp;
    case GUI::kKeyDown:
    case GUI::kKeyLeft:
    case GUI::kKeyPageDown:
        return CButtonUserControl::kStepDown;
    default:
        return CButtonUserControl::kStepNext;
    }
}

bool IsResetKey(const GUI::IKeyEvent& event)
{
    return event.GetKeyCode() == GUI::kKeyCharacter && event.GetCharacter() == 'd';
}

} // namespace

CButtonUserControl::CButtonUserControl(GUI::IMouseTarget* nextMouse,
                                       GUI::IKeyboardTarget* nextKeyboard,
                                       GUI::ILightWidget& widget, Controls::CParamControl& control,
                                       CPushableWidgetState& pushableState)
    : GUI::CMouseTarget(nextMouse), GUI::CKeyboardTarget(nextKeyboard), widget(widget),
      pushedWhenLeft(false), control(control), pushableState(pushableState), loop(true),
      step(kStepNext)
{
}

CButtonUserControl::~CButtonUserControl() {}

void CButtonUserControl::SetLoop(bool newLoop)
{
    loop = newLoop;
}

// Asking for the state already held does nothing, which keeps captures paired: one begin for a
// push, one end for the pop.
void CButtonUserControl::SetButtonState(bool down, bool advance)
{
    // The pushed flag, not the picture: while the widget is disabled the picture never shows
    // pushed, yet a held press must still be released and its capture ended.
    if (down == pushableState.IsPushed())
    {
        return;
    }
    if (down)
    {
        control.BeginCapture();
    }
    else
    {
        // A disabled button does not step.
        if (advance && widget.IsEnabled())
        {
            // With one position or fewer there is nowhere to step, and m would be zero or negative
            // in the divisions below.
            const int n = static_cast<int>(control.GetVisiblePositionsCount());
            if (n > 1)
            {
                const int m = n - 1;
                // Rounds the position to the nearest index. With 5 positions m is 4, and position
                // 0.5 gives e = int(2.5) = 2; a step up then sets 3/4 = 0.75 and a step down 1/4 =
                // 0.25.
                const int e =
                    static_cast<int>(static_cast<double>(control.GetPosition()) * m + 0.5);
                if (step == kStepDown)
                {
                    if (e > 0)
                    {
                        control.SetPosition(static_cast<float>(static_cast<double>(e - 1) / m));
                    }
                }
                else if (e < m)
                {
                    control.SetPosition(static_cast<float>(static_cast<double>(e + 1) / m));
                }
                else if (loop && step == kStepNext)
                {
                    control.SetPosition(0.0f);
                }
            }
        }
        // Comes after the step, so that the new position is set while the parameter is still
        // captured.
        control.EndCapture();
    }
    pushableState.SetPushed(down);
}

void CButtonUserControl::Press(const GUI::IMouseEvent& event)
{
    control.SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    // The reset has a capture of its own and does not set the pushed flag, so the release that
    // follows finds nothing pushed and does not step away from the default.
    if (event.IsModifierDown(GUI::kModifierOption))
    {
        control.BeginCapture();
        control.ResetToDefault();
        control.EndCapture();
    }
    else
    {
        step = kStepNext;
        SetButtonState(true, true);
    }
}

void CButtonUserControl::Release(const GUI::IMouseEvent& event)
{
    control.SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    SetButtonState(false, widget.IsMouseOver());
    // Forgets a press that ended outside; otherwise the next mouse enter would push the button
    // again.
    pushedWhenLeft = false;
}

void CButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    Press(event);
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    Release(event);
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // The second click of a double click comes without a press: it steps once more here.
    Press(event);
    Release(event);
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CButtonUserControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    control.BeginCapture();
    control.ResetToDefault();
    GUI::CMouseTarget::OnRightButtonDown(event);
}

void CButtonUserControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    control.EndCapture();
    GUI::CMouseTarget::OnRightButtonUp(event);
}

void CButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    SetButtonState(pushedWhenLeft, false);
    GUI::CMouseTarget::OnMouseEnter(event);
}

void CButtonUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    // Must be read before the next call clears the flag.
    pushedWhenLeft = pushableState.IsPushed();
    SetButtonState(false, false);
    GUI::CMouseTarget::OnMouseLeave(event);
}

bool CButtonUserControl::WantsKey(const GUI::IKeyEvent& event)
{
    if (IsButtonKey(event) || IsResetKey(event))
    {
        return true;
    }
    return GUI::CKeyboardTarget::WantsKey(event);
}

void CButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (IsResetKey(event))
    {
        control.ResetToDefault();
    }
    else if (IsButtonKey(event) && !pushableState.IsPushed())
    {
        // Reached only while not pushed, so repeated key-downs of a held key neither change the
        // step nor begin another capture.
        step = KeyStep(event);
        SetButtonState(true, true);
    }
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (IsButtonKey(event))
    {
        // A key release steps wherever the mouse is, unlike a mouse release.
        SetButtonState(false, true);
    }
    GUI::CKeyboardTarget::OnKeyUp(event);
}

void CButtonUserControl::OnFocusLost(const GUI::IEvent& event)
{
    GUI::CKeyboardTarget::OnFocusLost(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
