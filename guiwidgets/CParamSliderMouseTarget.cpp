/*
 * Works out which position on the track a left press points at and sets it, then hands the press
 * to the base class. The order matters: the base records the start position of the drag, so it has
 * to see the one after the jump.
 */
#include "guiwidgets/CParamSliderMouseTarget.h"

#include "datamodel/Controls/IParamControl.h"
#include "gui/EKeyCode.h"
#include "gui/IMouseEvent.h"
#include "guiwidgets/CSkinParamLinearSliderGraphics.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CParamSliderMouseTarget::CParamSliderMouseTarget(GUI::IMouseTarget* next, GUI::ILightWidget& widget,
                                                 Controls::IParamControl& control,
                                                 CPushableWidgetState& pushableState,
                                                 CSkinParamLinearSliderGraphics& graphics)
    : CParamKnobMouseControl(next, widget, control, pushableState), graphics(graphics)
{
}

CParamSliderMouseTarget::~CParamSliderMouseTarget() {}

void CParamSliderMouseTarget::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    const Core::C2DPoint point = event.GetPosition();
    // With option held the base resets the control to its default, so no jump is made.
    if (!graphics.IsOnThumb(point) && !event.IsModifierDown(GUI::kModifierOption))
    {
        Controls::IParamControl& control = GetControl();
        control.BeginCapture();
        const CMultiBitmapLinearDrawer& track = graphics.GetTrackDrawer();
        const Core::C2DPoint offset = graphics.GetTrackOffset();
        const Core::C2DPoint size = track.GetSize();
        const int s = track.GetStartMargin();
        const int e = track.GetEndMargin();
        // Stays 0 when the margins leave no length, which avoids a division by zero.
        float position = 0.0f;
        if (track.IsHorizontal())
        {
            const int length = size.x - s - e;
            if (length >= 1)
            {
                // With a width of 120, margins of 10 and an offset of 5, a press at x = 40 gives
                // (40 - 5 - 10) / 100 = 0.25.
                position = static_cast<float>(point.x - offset.x - s) / static_cast<float>(length);
            }
        }
        else
        {
            const int length = size.y - s - e;
            if (length >= 1)
            {
                // The top is the high end: 25 pixels below the end margin on a length of 100 give
                // 1 - 0.25 = 0.75.
                position =
                    1.0f - static_cast<float>(point.y - offset.y - e) / static_cast<float>(length);
            }
        }
        control.SetPosition(position);
    }
    CParamKnobMouseControl::OnLeftButtonDown(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
