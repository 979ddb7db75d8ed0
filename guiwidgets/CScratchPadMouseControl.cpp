/*
 * Turns mouse events into position changes of three borrowed parameter controls, then hands each
 * event to the next target. A left press stores an anchor, made of the pointer's point and the x
 * and y positions, and each drag event computes both positions anew from it instead of adding up
 * small moves. The wheel, the resets and the double click need no anchor. Left and right presses
 * leave captures open that the matching release ends, so the two handlers of a pair have to change
 * together.
 */
#include "guiwidgets/CScratchPadMouseControl.h"

#include "datamodel/Controls/IParamControl.h"
#include "gui/EKeyCode.h"
#include "gui/IMouseEvent.h"
#include "gui/IMouseWheelEvent.h"
#include "guiwidgets/CGUISysParamFineEditDialog.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

// 1 / the fine ratio while the control is in fine mode, else 1.
float FineFactor(const Controls::IParamControl& control)
{
    // The test for a positive ratio also keeps the division from meeting zero. A ratio of 10 gives
    // 0.1, so the same travel moves a tenth as far.
    if (control.IsFineMode() && control.GetFineRatio() > 0)
    {
        return 1.0f / static_cast<float>(control.GetFineRatio());
    }
    return 1.0f;
}

} // namespace

CScratchPadMouseControl::CScratchPadMouseControl(GUI::IMouseTarget* next, GUI::ILightWidget* widget,
                                                 Controls::IParamControl& x,
                                                 Controls::IParamControl& y,
                                                 Controls::IParamControl& z)
    : GUI::CMouseTarget(next), widget(widget), x(x), y(y), z(z), dragging(false), fine(false),
      startX(0.0f), startY(0.0f), xRange(40.0f), yRange(40.0f), zRange(40.0f), zEnabled(true),
      dialog(nullptr)
{
}

CScratchPadMouseControl::~CScratchPadMouseControl()
{
    // Deleting null is harmless, so this also holds when no dialog was ever opened.
    delete dialog;
}

void CScratchPadMouseControl::SetFineModeFromShift(const GUI::IMouseEvent& event)
{
    const bool shift = event.IsModifierDown(GUI::kModifierShift);
    x.SetFineMode(shift);
    y.SetFineMode(shift);
}

void CScratchPadMouseControl::RestartFromCurrent()
{
    startX = x.GetPosition();
    startY = y.GetPosition();
}

void CScratchPadMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    if (event.IsModifierDown(GUI::kModifierOption))
    {
        // All three captures are open before the first reset and none ends until the last is done,
        // so the three changes overlap as one gesture. The dragging flag stays as it was, and the
        // release that follows does not end these captures again.
        x.BeginCapture();
        y.BeginCapture();
        z.BeginCapture();
        x.ResetToDefault();
        y.ResetToDefault();
        z.ResetToDefault();
        x.EndCapture();
        y.EndCapture();
        z.EndCapture();
    }
    else
    {
        dragging = true;
        RestartFromCurrent();
        startPoint = lastPoint = event.GetPosition();
        SetFineModeFromShift(event);
        x.BeginCapture();
        y.BeginCapture();
    }
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CScratchPadMouseControl::OnMouseDrag(const GUI::IMouseEvent& event)
{
    if (dragging)
    {
        SetFineModeFromShift(event);
        const bool fineNow = x.IsFineMode() || y.IsFineMode();
        if (fineNow != fine)
        {
            // The anchor moves to the last drag point, because the new factor would otherwise
            // rescale travel already made. With range 40, ratio 10 and start 0.5, 8 coarse pixels
            // give 0.7; 8 fine ones then add 0.02 for 0.72, where the old anchor would give 16 *
            // 0.1 / 40 + 0.5 = 0.54.
            startPoint = lastPoint;
            RestartFromCurrent();
        }
        const float xFactor = fineNow ? FineFactor(x) : 1.0f;
        const float yFactor = fineNow ? FineFactor(y) : 1.0f;
        const Core::C2DPoint point = event.GetPosition();
        if (xRange != 0.0f)
        {
            x.SetPosition(static_cast<float>(point.x - startPoint.x) * xFactor / xRange + startX);
        }
        if (yRange != 0.0f)
        {
            // The subtraction is the reverse of that for x because pointer y grows downward: from
            // 200 up to 190 with range 40 adds 0.25.
            y.SetPosition(static_cast<float>(startPoint.y - point.y) * yFactor / yRange + startY);
        }
        lastPoint = point;
        fine = fineNow;
    }
    GUI::CMouseTarget::OnMouseDrag(event);
}

void CScratchPadMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    if (dragging)
    {
        dragging = false;
        x.EndCapture();
        y.EndCapture();
    }
    SetFineModeFromShift(event);
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CScratchPadMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event)
{
    z.BeginCapture();
    // Fine mode has to be set before FineFactor reads it below.
    z.SetFineMode(event.IsModifierDown(GUI::kModifierShift));
    const float delta = static_cast<float>(event.GetDelta());
    const float visible = z.GetVisiblePositionsCount();
    float step = 0.0f;
    if (visible > 0.0f)
    {
        // A count of n positions has n - 1 gaps, so with 5 positions a delta of 1 moves by 0.25. A
        // count of 1 makes the step infinite, and the test below rejects it since infinity minus
        // infinity is not a number.
        step = delta / (visible - 1.0f);
    }
    else if (zRange != 0.0f)
    {
        step = delta / zRange * FineFactor(z);
    }
    // A wheel delta of 0 moves nothing, and a single visible position has no step (1 / 0):
    // the value stays where it is, rather than being snapped to the positions anew.
    if (step != 0.0f && step - step == 0.0f)
    {
        z.SetPosition(z.GetPosition() + step);
    }
    z.SetFineMode(false);
    z.EndCapture();
    GUI::CMouseTarget::OnMouseWheel(event);
}

void CScratchPadMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    if (zEnabled && widget != nullptr)
    {
        // The z switch gates only this dialog; the wheel and the resets do not test it.
        OpenParamFineEditDialog(dialog, z, *widget, event.GetPosition());
    }
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CScratchPadMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
    x.BeginCapture();
    x.ResetToDefault();
    y.BeginCapture();
    y.ResetToDefault();
    z.BeginCapture();
    z.ResetToDefault();
    GUI::CMouseTarget::OnRightButtonDown(event);
}

void CScratchPadMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
    x.EndCapture();
    y.EndCapture();
    z.EndCapture();
    GUI::CMouseTarget::OnRightButtonUp(event);
}

void CScratchPadMouseControl::SetXPixelRange(int pixels)
{
    xRange = static_cast<float>(pixels);
}

void CScratchPadMouseControl::SetYPixelRange(int pixels)
{
    yRange = static_cast<float>(pixels);
}

void CScratchPadMouseControl::SetZPixelRange(int pixels)
{
    zRange = static_cast<float>(pixels);
}

void CScratchPadMouseControl::SetZAxisEnabled(bool enabled)
{
    zEnabled = enabled;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
