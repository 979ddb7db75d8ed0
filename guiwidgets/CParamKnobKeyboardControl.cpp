/*
 * Lets the keyboard move a parameter control. OnKeyDown first settles the fine mode, then maps the
 * key to a step, a reset or the edit dialog. Steps go through StepBy, which begins a capture and
 * asks GetStep for the distance; OnKeyUp ends the capture. Key events travel on to the base class
 * afterwards, handled or not.
 */
#include "guiwidgets/CParamKnobKeyboardControl.h"

#include "datamodel/Controls/IParamControl.h"
#include "gui/EKeyCode.h"
#include "gui/IKeyEvent.h"
#include "guiwidgets/CGUISysParamFineEditDialog.h"
#include "guiwidgets/CParamKnobMouseControl.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

const float kDefaultPixelRange = 60.0f;

// A letter matches in both cases, so 'd' also accepts 'D'. Any other character must match exactly.
bool IsCharacter(const GUI::IKeyEvent& event, char lower)
{
    if (event.GetKeyCode() != GUI::kKeyCharacter)
    {
        return false;
    }
    const char c = event.GetCharacter();
    return c == lower || (lower >= 'a' && lower <= 'z' && c == lower - 'a' + 'A');
}

} // namespace

CParamKnobKeyboardControl::CParamKnobKeyboardControl(GUI::IKeyboardTarget* next,
                                                     Controls::IParamControl& control,
                                                     GUI::ILightWidget& widget)
    : GUI::CKeyboardTarget(next), control(control), pixelRange(kDefaultPixelRange), dialog(nullptr),
      widget(widget)
{
}

CParamKnobKeyboardControl::~CParamKnobKeyboardControl()
{
    // The pointer is still null if the dialog was never opened, and deleting null does nothing.
    delete dialog;
}

void CParamKnobKeyboardControl::SetPixelRange(int pixels)
{
    pixelRange = static_cast<float>(pixels);
}

bool CParamKnobKeyboardControl::WantsKey(const GUI::IKeyEvent& event)
{
    const int code = event.GetKeyCode();
    // Relies on the order of the key codes: whatever lies between kKeyUp and kKeyPageDown is
    // claimed, whether or not OnKeyDown has a case for it. Shift is claimed because it switches
    // the fine mode.
    if (code == GUI::kKeyShift || (code >= GUI::kKeyUp && code <= GUI::kKeyPageDown))
    {
        return true;
    }
    if (IsCharacter(event, '+') || IsCharacter(event, '-') || IsCharacter(event, 'd') ||
        IsCharacter(event, 'e'))
    {
        return true;
    }
    return GUI::CKeyboardTarget::WantsKey(event);
}

// Returns false if there is no second position to step to. With a positive count a step leads to
// the next visible position whatever the fine mode; otherwise it is one pixel's share of the pixel
// range.
bool CParamKnobKeyboardControl::GetStep(float& step) const
{
    const float count = control.GetVisiblePositionsCount();
    if (count > 0.0f)
    {
        if (!(count - 1.0f > 0.0f))
        {
            return false;
        }
        // Five visible positions have four gaps, so the step is 0.25.
        step = 1.0f / (count - 1.0f);
        return true;
    }
    // Avoids a division by zero; the keys then leave the position where it is.
    if (pixelRange == 0.0f)
    {
        step = 0.0f;
        return true;
    }
    const int ratio = control.GetFineRatio();
    // A ratio of 0 or less is ignored rather than divided by. With the default range of 60 and a
    // ratio of 10, the step shrinks from 1/60 to 1/600.
    const float factor =
        control.IsFineMode() && ratio > 0 ? 1.0f / static_cast<float>(ratio) : 1.0f;
    step = factor / pixelRange;
    return true;
}

void CParamKnobKeyboardControl::StepBy(float count, float factor)
{
    // Begun before the step is known, so a key that cannot move the control still holds a capture
    // for OnKeyUp to end.
    control.BeginCapture();
    float step = 0.0f;
    if (GetStep(step))
    {
        control.SetPosition(control.GetPosition() + count * step * factor);
    }
}

void CParamKnobKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    // Must come before the steps below, because GetStep reads the fine mode.
    control.SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    // The platform delivers every key event with a repeat count of 1.
    const float n = 1.0f;
    const int code = event.GetKeyCode();
    if (IsCharacter(event, '+') || IsCharacter(event, '-'))
    {
        // '+' needs Shift on most keyboards and '-' does not: both take the plain step, so that
        // + and - come back to where they began.
        control.SetFineMode(false);
    }
    if (IsCharacter(event, '+'))
    {
        // '+' raises the value whatever the direction of the mapping.
        StepBy(control.IsReverse() ? -n : n, 1.0f);
    }
    else if (IsCharacter(event, '-'))
    {
        StepBy(control.IsReverse() ? n : -n, 1.0f);
    }
    else if (IsCharacter(event, 'd'))
    {
        control.ResetToDefault();
    }
    else if (IsCharacter(event, 'e'))
    {
        // The dialog member goes along with the call, and the destructor deletes whatever it
        // points to at the end.
        OpenParamFineEditDialog(dialog, control, widget, Core::C2DPoint(0, 0));
    }
    else if (code == GUI::kKeyUp || code == GUI::kKeyRight)
    {
        // Unlike '+' and '-', the arrow and page keys ignore IsReverse and move the position
        // itself up or down.
        StepBy(n, 1.0f);
    }
    else if (code == GUI::kKeyDown || code == GUI::kKeyLeft)
    {
        StepBy(-n, 1.0f);
    }
    else if (code == GUI::kKeyPageUp)
    {
        // With five visible positions and a control factor of 2, a page key moves by 0.5 instead
        // of 0.25.
        StepBy(n, control.GetControlFactor());
    }
    else if (code == GUI::kKeyPageDown)
    {
        StepBy(-n, control.GetControlFactor());
    }
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CParamKnobKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    // Read afresh from the event, which also brings the fine mode back after '+' or '-' if Shift
    // is still held.
    control.SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    // E began no capture of its own: the capture now held is the dialog's it opened.
    if (WantsKey(event) && !IsCharacter(event, 'e'))
    {
        control.EndCapture();
    }
    GUI::CKeyboardTarget::OnKeyUp(event);
}

void CParamKnobKeyboardControl::OnFocusLost(const GUI::IEvent& event)
{
    GUI::CKeyboardTarget::OnFocusLost(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
