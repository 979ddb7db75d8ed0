/*
 * Holds a parameter at one end of its range during a press, over an empty graphics that serves
 * only as an area. The same switch control answers for mouse and keyboard, sharing the parameter
 * control and the pushable state.
 */
#include "guiwidgets/CGUIInvisibleParamToggleSwitch.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIInvisibleParamToggleSwitch::CGUIInvisibleParamToggleSwitch(
    Controls::CParamControl::TControlledParam& param)
    : paramControl(param), pushableState(*this),
      switchControl(CLightWidget::GetMouseControl(), CLightWidget::GetKeyboardControl(), *this,
                    paramControl, pushableState)
{
    // Limits the parameter control to the two positions that the switch uses, released and held.
    paramControl.SetPositionsCount(2);
    graphics.SetTransparent(true);
    graphics.SetHitArea(true);
    SetFocusOnMouseOver(true);
    ConnectContentGraphics();
}

CGUIInvisibleParamToggleSwitch::~CGUIInvisibleParamToggleSwitch()
{
    // The base must let go of the graphics before this class's members are destroyed.
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CGUIInvisibleParamToggleSwitch::GetContentGraphics()
{
    return &graphics;
}

GUI::IKeyboardTarget* CGUIInvisibleParamToggleSwitch::GetKeyboardControl()
{
    return &switchControl;
}

GUI::IMouseTarget* CGUIInvisibleParamToggleSwitch::GetMouseControl()
{
    return &switchControl;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
