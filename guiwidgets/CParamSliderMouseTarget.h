#pragma once

#include "guiwidgets/CParamKnobMouseControl.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

class CSkinParamLinearSliderGraphics;

// The slider's mouse gestures: the knob's, except that a press on the track beside the thumb
// first jumps the value to the pressed point, and the same press goes on as a relative drag. The
// graphics are borrowed. Main thread.
class CParamSliderMouseTarget : public CParamKnobMouseControl
{
public:
    CParamSliderMouseTarget(GUI::IMouseTarget* next, GUI::ILightWidget& widget,
                            Controls::IParamControl& control, CPushableWidgetState& pushableState,
                            CSkinParamLinearSliderGraphics& graphics);
    ~CParamSliderMouseTarget() override;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;

private:
    CSkinParamLinearSliderGraphics& graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
