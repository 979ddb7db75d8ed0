/*
 * Puts a parameter button's behaviour over an empty, transparent graphics. One button control is
 * both the mouse and the keyboard target and works with the shared parameter control and pushable
 * state. The constructor sets no positions count, unlike the toggle switch.
 */
#include "guiwidgets/CGUIInvisibleParamButton.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIInvisibleParamButton::CGUIInvisibleParamButton(Controls::CParamControl::TControlledParam& param)
    : paramControl(param), pushableState(*this),
      buttonControl(CLightWidget::GetMouseControl(), CLightWidget::GetKeyboardControl(), *this,
                    paramControl, pushableState)
{
    graphics.SetTransparent(true);
    graphics.SetHitArea(true);
    SetFocusOnMouseOver(true);
    ConnectContentGraphics();
}

CGUIInvisibleParamButton::~CGUIInvisibleParamButton()
{
    // Done in the body because the graphics member is destroyed right after it.
    DisconnectContentGraphics();
}

void CGUIInvisibleParamButton::SetLoop(bool loop)
{
    // The setting lives in the button control; the widget keeps no copy.
    buttonControl.SetLoop(loop);
}

Graphics::I2DGraphics* CGUIInvisibleParamButton::GetContentGraphics()
{
    return &graphics;
}

GUI::IKeyboardTarget* CGUIInvisibleParamButton::GetKeyboardControl()
{
    return &buttonControl;
}

GUI::IMouseTarget* CGUIInvisibleParamButton::GetMouseControl()
{
    return &buttonControl;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
