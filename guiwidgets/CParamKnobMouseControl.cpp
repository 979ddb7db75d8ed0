/*
 * Turns mouse gestures into position changes of a control. A left press records where the pointer,
 * the position and the value stood, and drag events compute the new position from that record
 * instead of adding up small moves, so snapping errors do not build up. OnMouseDrag decides when a
 * press becomes a drag, and MoveTo does the arithmetic. Each handler calls its base version last,
 * after the control has been changed.
 */
#include "guiwidgets/CParamKnobMouseControl.h"

#include "datamodel/Controls/IParamControl.h"
#include "gui/EKeyCode.h"
#include "gui/ILightWidget.h"
#include "gui/IMouseEvent.h"
#include "gui/IMouseWheelEvent.h"
#include "guiwidgets/CGUISysParamFineEditDialog.h"
#include "guiwidgets/CPushableWidgetState.h"

#include <cstdlib>

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

const float kDefaultPixelRange = 60.0f;
// Pixels the pointer must travel from the press, either way, before a drag begins: a click that
// wobbles a little changes nothing.
const int kDragThreshold = 3;

} // namespace

CParamKnobMouseControl::CParamKnobMouseControl(GUI::IMouseTarget* next, GUI::ILightWidget& widget,
                                               Controls::IParamControl& control,
                                               CPushableWidgetState& pushableState)
    : GUI::CMouseTarget(next), widget(widget), control(control), pushableState(pushableState),
      pressed(false), dragging(false), fineAtLastMove(false), startPosition(0.0f), startValue(0.0f),
      pixelRange(kDefaultPixelRange), horizontal(false), dialog(nullptr)
{
}

CParamKnobMouseControl::~CParamKnobMouseControl()
{
    // Null until a double click has opened a dialog; deleting null does nothing.
    delete dialog;
}

void CParamKnobMouseControl::SetPixelRange(int pixels)
{
    pixelRange = static_cast<float>(pixels);
}

void CParamKnobMouseControl::SetHorizontal(bool newHorizontal)
{
    horizontal = newHorizontal;
}

// A ratio of 10 in fine mode gives 0.1, so a drag needs ten times the travel. A ratio of 0 or
// below counts as no fine mode, which also rules out a division by zero.
float CParamKnobMouseControl::GetFineFactor() const
{
    const int ratio = control.GetFineRatio();
    if (control.IsFineMode() && ratio > 0)
    {
        return 1.0f / static_cast<float>(ratio);
    }
    return 1.0f;
}

void CParamKnobMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    control.SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    if (event.IsModifierDown(GUI::kModifierOption))
    {
        control.BeginCapture();
        control.ResetToDefault();
        control.EndCapture();
    }
    else
    {
        pressed = true;
        dragging = false;
        startPosition = control.GetPosition();
        startValue = control.GetControlledParam()->GetValue();
        startPoint = event.GetPosition();
        lastPoint = startPoint;
        // Read after SetFineMode above, so that the first move does not take the shift state of
        // the press for a change.
        fineAtLastMove = control.IsFineMode();
        control.BeginCapture();
        pushableState.SetPushed(true);
    }
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CParamKnobMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    if (pressed)
    {
        const Core::C2DPoint point = event.GetPosition();
        if (!dragging)
        {
            // Either axis may pass the threshold, even the one that does not move the control.
            // Once set, the flag stays until the release, so the pointer can return to the press
            // point and restore the value.
            dragging = std::abs(point.x - startPoint.x) >= kDragThreshold ||
                       std::abs(point.y - startPoint.y) >= kDragThreshold;
        }
        if (dragging)
        {
            MoveTo(point, event.IsModifierDown(GUI::kModifierShift));
        }
    }
    GUI::CMouseTarget::OnMouseDrag(event);
}

void CParamKnobMouseControl::MoveTo(const Core::C2DPoint& point, bool shift)
{
    control.SetFineMode(shift);
    const bool fine = control.IsFineMode();
    if (fine != fineAtLastMove)
    {
        // Restart from here, so that pressing or releasing shift causes no jump.
        startPoint = lastPoint;
        startPosition = control.GetPosition();
        startValue = control.GetControlledParam()->GetValue();
    }
    // Travel counts from the start point, threshold included: with a range of 60, 15 pixels upward
    // add 15 / 60 = 0.25 to startPosition, or 0.025 in fine mode with a ratio of 10. The vertical
    // operands are swapped because y grows downward.
    const float delta =
        static_cast<float>(horizontal ? point.x - startPoint.x : startPoint.y - point.y);
    // The second branch writes to the parameter directly, past the control, so it checks the
    // enabled state itself.
    if (pixelRange != 0.0f && delta != 0.0f)
    {
        control.SetPosition(startPosition + GetFineFactor() * delta / pixelRange);
    }
    else if (control.IsEnabled() && control.GetControlledParam()->GetValue() != startValue)
    {
        // Back where the drag began: the value it began with, not its nearest position.
        control.GetControlledParam()->SetValue(startValue);
    }
    lastPoint = point;
    fineAtLastMove = fine;
}

void CParamKnobMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    control.SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    pressed = false;
    dragging = false;
    control.EndCapture();
    pushableState.SetPushed(false);
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CParamKnobMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    OpenParamFineEditDialog(dialog, control, widget, event.GetPosition());
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CParamKnobMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    control.BeginCapture();
    control.ResetToDefault();
    GUI::CMouseTarget::OnRightButtonDown(event);
}

void CParamKnobMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    control.EndCapture();
    GUI::CMouseTarget::OnRightButtonUp(event);
}

void CParamKnobMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    control.SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    const float delta = static_cast<float>(event.GetDelta());
    const float count = control.GetVisiblePositionsCount();
    bool defined = true;
    float step = 0.0f;
    // With 11 visible positions one unit of wheel delta moves 1 / 10 = 0.1, and fine mode does not
    // alter that. A continuous control with a range of 60 moves 1 / 60 per unit, divided by the
    // ratio in fine mode.
    if (count > 0.0f)
    {
        // A single position has no step; the value is left as it is.
        defined = count - 1.0f > 0.0f;
        step = defined ? delta / (count - 1.0f) : 0.0f;
    }
    else if (pixelRange != 0.0f)
    {
        step = delta * GetFineFactor() / pixelRange;
    }
    control.BeginCapture();
    if (defined)
    {
        control.SetPosition(control.GetPosition() + step);
    }
    control.EndCapture();
    // A wheel turn has no release event that could clear fine mode later.
    control.SetFineMode(false);
    GUI::CMouseTarget::OnMouseWheel(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
