/*
 * Ties one float parameter to a picture and to mouse and keyboard gestures. The parameter control
 * and the pushable state are handed by reference to the members built after them, so the order in
 * which the class declares its members matters. The content graphics is connected in the
 * constructor body and disconnected in the destructor body, while those members exist.
 */
#include "guiwidgets/CGUIImageParamKnob.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

const int kDefaultImagesCount = 2;

}

CGUIImageParamKnob::CGUIImageParamKnob(Controls::CParamControl::TControlledParam& param)
    : paramControl(param), pushableState(*this), graphics(paramControl, pushableState),
      mouseControl(CLightWidget::GetMouseControl(), *this, paramControl, pushableState),
      keyboardControl(CLightWidget::GetKeyboardControl(), paramControl, *this)
{
    ConnectContentGraphics();
    SetFocusOnMouseOver(true);
    graphics.SetImagesCount(kDefaultImagesCount);
}

CGUIImageParamKnob::~CGUIImageParamKnob()
{
    DisconnectContentGraphics();
}

void CGUIImageParamKnob::SetHorizontal(bool horizontal)
{
    // The direction goes to the mouse control alone; the keyboard control is told only the pixel
    // range.
    mouseControl.SetHorizontal(horizontal);
}

void CGUIImageParamKnob::SetPixelRange(int pixels)
{
    mouseControl.SetPixelRange(pixels);
    keyboardControl.SetPixelRange(pixels);
}

Graphics::I2DGraphics* CGUIImageParamKnob::GetContentGraphics()
{
    return &graphics;
}

GUI::IKeyboardTarget* CGUIImageParamKnob::GetKeyboardControl()
{
    return &keyboardControl;
}

GUI::IMouseTarget* CGUIImageParamKnob::GetMouseControl()
{
    return &mouseControl;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
