/*
 * Joins a handle picture and two input controls, mouse and keyboard, over shared parameter
 * controls. When the size or the margins of the graphics change, the handle's travel is worked out
 * again and given to both input controls, so that their movements keep to the scale of the
 * picture.
 */
#include "guiwidgets/CGUIImageParamJoystick.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The input controls take the base widget's targets by qualified name, since the overrides would
// return these same controls.
CGUIImageParamJoystick::CGUIImageParamJoystick(Controls::CParamControl::TControlledParam& x,
                                               Controls::CParamControl::TControlledParam& y,
                                               Controls::CParamControl::TControlledParam& z)
    : xControl(x), yControl(y), zControl(z), pushableState(*this),
      graphics(pushableState, xControl, yControl),
      mouseControl(CLightWidget::GetMouseControl(), this, xControl, yControl, zControl),
      keyboardControl(CLightWidget::GetKeyboardControl(), this, xControl, yControl, zControl),
      pixelRangeCommand(this, &CGUIImageParamJoystick::UpdatePixelRanges)
{
    ConnectContentGraphics();
    graphics.GetSizeChangedEventProvider().AddListener(&pixelRangeCommand);
    graphics.GetMarginChangedEventProvider().AddListener(&pixelRangeCommand);
    SetFocusOnMouseOver(true);
}

CGUIImageParamJoystick::~CGUIImageParamJoystick()
{
    DisconnectContentGraphics();
    // pixelRangeCommand is declared after graphics and so destroyed before it; the graphics must
    // not keep a listener that is gone.
    graphics.GetSizeChangedEventProvider().RemoveListener(&pixelRangeCommand);
    graphics.GetMarginChangedEventProvider().RemoveListener(&pixelRangeCommand);
}

void CGUIImageParamJoystick::SetZAxisEnabled(bool enabled)
{
    // Each input control has its own setting, so both are switched together; otherwise wheel and
    // keys would differ.
    mouseControl.SetZAxisEnabled(enabled);
    keyboardControl.SetZAxisEnabled(enabled);
}

void CGUIImageParamJoystick::UpdatePixelRanges()
{
    const Core::C2DPoint size = graphics.GetSize();
    // The margin counts on both sides: a width of 60 with a horizontal margin of 10 leaves 60 - 2
    // * 10 = 40 of travel.
    const int xRange = size.x - 2 * graphics.GetHMargin();
    const int yRange = size.y - 2 * graphics.GetVMargin();
    mouseControl.SetXPixelRange(xRange);
    mouseControl.SetYPixelRange(yRange);
    keyboardControl.SetXPixelRange(xRange);
    keyboardControl.SetYPixelRange(yRange);
}

Graphics::I2DGraphics* CGUIImageParamJoystick::GetContentGraphics()
{
    return &graphics;
}

GUI::IKeyboardTarget* CGUIImageParamJoystick::GetKeyboardControl()
{
    return &keyboardControl;
}

GUI::IMouseTarget* CGUIImageParamJoystick::GetMouseControl()
{
    return &mouseControl;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
