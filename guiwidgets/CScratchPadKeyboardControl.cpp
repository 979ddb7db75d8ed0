/*
 * Moves three parameter controls by key presses: the arrows and page keys drive x and y, '+' and
 * '-' drive z. OnKeyDown sets fine mode from shift first, because Step reads it, then passes the
 * signed step to MoveBy. MoveBy opens a capture that stays open until OnKeyUp ends it. WantsKey
 * decides which keys are claimed, and OnKeyUp uses it again to decide whether there is anything to
 * finish.
 */
#include "guiwidgets/CScratchPadKeyboardControl.h"

#include "datamodel/Controls/IParamControl.h"
#include "gui/EKeyCode.h"
#include "gui/IKeyEvent.h"
#include "gui/ILightWidget.h"
#include "guiwidgets/CGUISysParamFineEditDialog.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

// Every key event the platform delivers stands for one press.
constexpr float kRepeatCount = 1.0f;

bool IsWantedCharacter(char c)
{
    return c == '+' || c == '-' || c == 'D' || c == 'E' || c == 'd' || c == 'e';
}

} // namespace

CScratchPadKeyboardControl::CScratchPadKeyboardControl(GUI::IKeyboardTarget* next,
                                                       GUI::ILightWidget* widget,
                                                       Controls::IParamControl& x,
                                                       Controls::IParamControl& y,
                                                       Controls::IParamControl& z)
    : GUI::CKeyboardTarget(next), widget(widget), x(x), y(y), z(z), xRange(40.0f), yRange(40.0f),
      zRange(40.0f), zEnabled(true), dialog(nullptr)
{
}

CScratchPadKeyboardControl::~CScratchPadKeyboardControl()
{
    delete dialog;
}

// Returns the position change of one press. With 11 visible positions it is 1 / 10 = 0.1, whatever
// the fine mode; a continuous control with a range of 40 gives 0.025, or 0.0025 in fine mode with
// a ratio of 10. A single visible position gives an infinite step, which MoveBy filters out.
float CScratchPadKeyboardControl::Step(const Controls::IParamControl& control, float range)
{
    const float visible = control.GetVisiblePositionsCount();
    if (visible > 0.0f)
    {
        return 1.0f / (visible - 1.0f);
    }
    if (range == 0.0f)
    {
        return 0.0f;
    }
    float step = 1.0f / range;
    if (control.IsFineMode() && control.GetFineRatio() > 0)
    {
        step /= static_cast<float>(control.GetFineRatio());
    }
    return step;
}

// The capture begins even when no move follows, because the key's release ends it either way.
// Subtracting the amount from itself tests for a finite number: infinity minus infinity is NaN,
// which does not equal 0.
void CScratchPadKeyboardControl::MoveBy(Controls::IParamControl& control, float amount)
{
    control.BeginCapture();
    // A step of 0, or none at all (a single visible position, 1 / 0), leaves the value where
    // it is, rather than snapping it to the positions anew.
    if (amount != 0.0f && amount - amount == 0.0f)
    {
        control.SetPosition(control.GetPosition() + amount);
    }
}

void CScratchPadKeyboardControl::SetFineModeFromShift(const GUI::IKeyEvent& event)
{
    const bool shift = event.IsModifierDown(GUI::kModifierShift);
    x.SetFineMode(shift);
    y.SetFineMode(shift);
    z.SetFineMode(shift);
}

bool CScratchPadKeyboardControl::WantsKey(const GUI::IKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code == GUI::kKeyCharacter && IsWantedCharacter(event.GetCharacter()))
    {
        return true;
    }
    // A range test on the key codes: it relies on the arrow and page keys lying between these two,
    // and claims whatever other code lies there too.
    if (code >= GUI::kKeyUp && code <= GUI::kKeyPageDown)
    {
        return true;
    }
    return GUI::CKeyboardTarget::WantsKey(event);
}

void CScratchPadKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    SetFineModeFromShift(event);
    const float n = kRepeatCount;
    switch (event.GetKeyCode())
    {
    case GUI::kKeyUp:
        MoveBy(y, n * Step(y, yRange));
        break;
    case GUI::kKeyDown:
        MoveBy(y, -n * Step(y, yRange));
        break;
    case GUI::kKeyLeft:
        MoveBy(x, -n * Step(x, xRange));
        break;
    case GUI::kKeyRight:
        MoveBy(x, n * Step(x, xRange));
        break;
    case GUI::kKeyPageUp:
        // The page keys multiply the plain step: with a range of 40 and a control factor of 5, one
        // press moves 0.025 * 5 = 0.125.
        MoveBy(y, n * Step(y, yRange) * y.GetControlFactor());
        break;
    case GUI::kKeyPageDown:
        MoveBy(y, -n * Step(y, yRange) * y.GetControlFactor());
        break;
    case GUI::kKeyCharacter:
        switch (event.GetCharacter())
        {
        case '+':
            // "+" always raises the value, whichever way the mapping runs.
            MoveBy(z, (z.IsReverse() ? -n : n) * Step(z, zRange));
            break;
        case '-':
            // The mirror of '+': on a reversed mapping the position goes up by a step, which
            // lowers the value.
            MoveBy(z, (z.IsReverse() ? n : -n) * Step(z, zRange));
            break;
        case 'D':
        case 'd':
            x.ResetToDefault();
            y.ResetToDefault();
            z.ResetToDefault();
            break;
        case 'E':
        case 'e':
            // The widget is held as a pointer and may be null, in which case there is no place to
            // open the dialog at.
            if (zEnabled && widget != nullptr)
            {
                // At the widget's centre: half its size, truncated toward zero.
                const Core::C2DPoint size = widget->GetSize();
                OpenParamFineEditDialog(dialog, z, *widget, Core::C2DPoint(size.x / 2, size.y / 2));
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CScratchPadKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    const bool edit = event.GetKeyCode() == GUI::kKeyCharacter &&
                      (event.GetCharacter() == 'E' || event.GetCharacter() == 'e');
    if (WantsKey(event))
    {
        // "E" began no capture: the capture of z now held is the dialog's it opened.
        if (!edit)
        {
            x.EndCapture();
            y.EndCapture();
            z.EndCapture();
        }
        // Taken from the release event, so fine mode stays on if shift is still held when the key
        // comes up.
        SetFineModeFromShift(event);
    }
    GUI::CKeyboardTarget::OnKeyUp(event);
}

// A range of 0 is accepted: Step then returns 0 and the arrow keys leave the value alone. A
// negative range turns the keys round, as -40 gives a step of -0.025.
void CScratchPadKeyboardControl::SetXPixelRange(int pixels)
{
    xRange = static_cast<float>(pixels);
}

void CScratchPadKeyboardControl::SetYPixelRange(int pixels)
{
    yRange = static_cast<float>(pixels);
}

void CScratchPadKeyboardControl::SetZPixelRange(int pixels)
{
    zRange = static_cast<float>(pixels);
}

void CScratchPadKeyboardControl::SetZAxisEnabled(bool enabled)
{
    zEnabled = enabled;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
