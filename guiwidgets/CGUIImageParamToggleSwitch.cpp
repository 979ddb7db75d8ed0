/*
 * Binds a parameter to a press-and-release image switch. One user control serves as both mouse and
 * keyboard target and is given the parameter control and the pushable state. The graphics is given
 * only the pushable state, so it has no link to the parameter.
 */
#include "guiwidgets/CGUIImageParamToggleSwitch.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIImageParamToggleSwitch::CGUIImageParamToggleSwitch(
    Controls::CParamControl::TControlledParam& param)
    : paramControl(param), pushableState(*this), graphics(pushableState),
      switchControl(CLightWidget::GetMouseControl(), CLightWidget::GetKeyboardControl(), *this,
                    paramControl, pushableState)
{
    SetFocusOnMouseOver(true);
    // Two positions leave only the ends of the range, 0 for released and 1 for held.
    paramControl.SetPositionsCount(2);
    ConnectContentGraphics();
}

CGUIImageParamToggleSwitch::~CGUIImageParamToggleSwitch()
{
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUIImageParamToggleSwitch::GetContentGraphics()
{
    return &graphics;
}

GUI::IKeyboardTarget* CGUIImageParamToggleSwitch::GetKeyboardControl()
{
    return &switchControl;
}

GUI::IMouseTarget* CGUIImageParamToggleSwitch::GetMouseControl()
{
    return &switchControl;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
