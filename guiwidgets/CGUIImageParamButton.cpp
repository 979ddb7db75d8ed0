/*
 * Assembles a parameter button from parts that share state: the button control and the graphics
 * are both built on the same paramControl and pushableState, so no code here passes changes from
 * one to the other.
 */
#include "guiwidgets/CGUIImageParamButton.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The qualified calls fetch the base widget's targets; the overrides would return buttonControl
// itself, still under construction.
CGUIImageParamButton::CGUIImageParamButton(Controls::CParamControl::TControlledParam& param)
    : paramControl(param), pushableState(*this), graphics(paramControl, pushableState),
      buttonControl(CLightWidget::GetMouseControl(), CLightWidget::GetKeyboardControl(), *this,
                    paramControl, pushableState)
{
    SetFocusOnMouseOver(true);
    ConnectContentGraphics();
}

CGUIImageParamButton::~CGUIImageParamButton()
{
    DisconnectContentGraphics();
}

void CGUIImageParamButton::SetLoop(bool loop)
{
    buttonControl.SetLoop(loop);
}

Graphics::I2DGraphics* CGUIImageParamButton::GetContentGraphics()
{
    return &graphics;
}

GUI::IKeyboardTarget* CGUIImageParamButton::GetKeyboardControl()
{
    return &buttonControl;
}

GUI::IMouseTarget* CGUIImageParamButton::GetMouseControl()
{
    return &buttonControl;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
