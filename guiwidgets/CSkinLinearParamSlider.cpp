/*
 * Assembles a slider from a parameter control, a push state, a picture and two input handlers, and
 * keeps the drag distance in step with the track. A size change of the track drawer runs the pixel
 * range command, which measures the usable length and passes it to both handlers.
 */
#include "guiwidgets/CSkinLinearParamSlider.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The control, state and graphics are declared before the handlers that refer to them, so the
// member order matters.
CSkinLinearParamSlider::CSkinLinearParamSlider(Controls::CParamControl::TControlledParam& param)
    : paramControl(param), pushableState(*this), graphics(paramControl, GetState()),
      mouseControl(CLightWidget::GetMouseControl(), *this, paramControl, pushableState, graphics),
      keyboardControl(CLightWidget::GetKeyboardControl(), paramControl, *this),
      pixelRangeCommand(this, &CSkinLinearParamSlider::UpdatePixelRange)
{
    graphics.UpdateImages();
    graphics.UpdatePosition();
    SetFocusOnMouseOver(true);
    ConnectContentGraphics();
    graphics.GetTrackDrawer().GetSizeChangedEventProvider().AddListener(&pixelRangeCommand);
}

CSkinLinearParamSlider::~CSkinLinearParamSlider()
{
    DisconnectContentGraphics();
    // The listener is removed while the command member still exists.
    graphics.GetTrackDrawer().GetSizeChangedEventProvider().RemoveListener(&pixelRangeCommand);
}

void CSkinLinearParamSlider::SetHorizontal(bool horizontal)
{
    graphics.GetTrackDrawer().SetHorizontal(horizontal);
    mouseControl.SetHorizontal(horizontal);
}

void CSkinLinearParamSlider::SetPixelRange(int pixels)
{
    mouseControl.SetPixelRange(pixels);
    keyboardControl.SetPixelRange(pixels);
}

void CSkinLinearParamSlider::UpdatePixelRange()
{
    const CMultiBitmapLinearDrawer& track = graphics.GetTrackDrawer();
    const Core::C2DPoint size = track.GetSize();
    // A horizontal track 120 wide with margins of 10 and 10 gives a range of 100 pixels.
    SetPixelRange((track.IsHorizontal() ? size.x : size.y) - track.GetStartMargin() -
                  track.GetEndMargin());
}

Graphics::I2DGraphics* CSkinLinearParamSlider::GetContentGraphics()
{
    return &graphics;
}

GUI::IKeyboardTarget* CSkinLinearParamSlider::GetKeyboardControl()
{
    return &keyboardControl;
}

GUI::IMouseTarget* CSkinLinearParamSlider::GetMouseControl()
{
    return &mouseControl;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
