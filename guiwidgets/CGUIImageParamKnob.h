#pragma once

#include "datamodel/Controls/CParamControl.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CParamKnobGraphics.h"
#include "guiwidgets/CParamKnobKeyboardControl.h"
#include "guiwidgets/CParamKnobMouseControl.h"
#include "guiwidgets/CPushableWidgetState.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A film-strip knob over a float parameter: the frame of the parameter's position from the strip
// of the pushable state; dragged, wheeled and keyed through the knob gesture controls. Built on
// a placeholder parameter and connected later through its parameter control. Its size is its
// graphics' size. The parameter is borrowed. Main thread.
class CGUIImageParamKnob : public GUI::CLightWidget
{
public:
    explicit CGUIImageParamKnob(Controls::CParamControl::TControlledParam& param);
    ~CGUIImageParamKnob() override;

    // Drags along x instead of y.
    void SetHorizontal(bool horizontal);
    // Pixels of travel for the whole range, for the mouse and the keyboard.
    void SetPixelRange(int pixels);

    Controls::CParamControl& GetParamControl() { return paramControl; }
    CPushableWidgetState& GetPushableState() { return pushableState; }
    CParamKnobGraphics& GetGraphics() { return graphics; }
    CParamKnobMouseControl& GetKnobMouseControl() { return mouseControl; }
    CParamKnobKeyboardControl& GetKnobKeyboardControl() { return keyboardControl; }

    Graphics::I2DGraphics* GetContentGraphics() override;
    GUI::IKeyboardTarget* GetKeyboardControl() override;
    GUI::IMouseTarget* GetMouseControl() override;
    bool ShowsFocus() const override { return graphics.ShowsFocus(); }

private:
    Controls::CParamControl paramControl;
    CPushableWidgetState pushableState;
    CParamKnobGraphics graphics;
    CParamKnobMouseControl mouseControl;
    CParamKnobKeyboardControl keyboardControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
