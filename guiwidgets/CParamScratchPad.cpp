/*
 * Joins three parameter controls, an invisible hit area and two gesture handlers into one widget.
 * The base widget asks for its graphics and input targets through the virtual getters, and the
 * gesture handlers then act on the three controls. The range and axis setters write to both
 * handlers, so that mouse and keys stay in step.
 */
#include "guiwidgets/CParamScratchPad.h"

#include "datamodel/ClampToInt.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The controls are declared before the gesture handlers, which take references to them. The calls
// of the base getters are qualified on purpose: the overrides would return the handlers under
// construction, and each would become its own next target.
CParamScratchPad::CParamScratchPad(Controls::CParamControl::TControlledParam& x,
                                   Controls::CParamControl::TControlledParam& y,
                                   Controls::CParamControl::TControlledParam& z)
    : xControl(x), yControl(y), zControl(z),
      mouseControl(CLightWidget::GetMouseControl(), this, xControl, yControl, zControl),
      keyboardControl(CLightWidget::GetKeyboardControl(), this, xControl, yControl, zControl)
{
    emptyGraphics.SetTransparent(true);
    emptyGraphics.SetHitArea(true);
    SetFocusOnMouseOver(true);
    ConnectContentGraphics();
}

CParamScratchPad::~CParamScratchPad()
{
    // Done in the body, while emptyGraphics still exists; the members are destroyed only after it.
    DisconnectContentGraphics();
}

Graphics::I2DGraphics* CParamScratchPad::GetContentGraphics()
{
    return &emptyGraphics;
}

GUI::IMouseTarget* CParamScratchPad::GetMouseControl()
{
    return &mouseControl;
}

GUI::IKeyboardTarget* CParamScratchPad::GetKeyboardControl()
{
    return &keyboardControl;
}

void CParamScratchPad::SetXPixelRange(int pixels)
{
    mouseControl.SetXPixelRange(pixels);
    keyboardControl.SetXPixelRange(pixels);
}

void CParamScratchPad::SetYPixelRange(int pixels)
{
    mouseControl.SetYPixelRange(pixels);
    keyboardControl.SetYPixelRange(pixels);
}

void CParamScratchPad::SetZPixelRange(int pixels)
{
    mouseControl.SetZPixelRange(pixels);
    keyboardControl.SetZPixelRange(pixels);
}

int CParamScratchPad::GetXPixelRange() const
{
    // The half added before the conversion is there for rounding to the nearest pixel. The mouse
    // control can answer for both handlers once SetXPixelRange has given them the same number.
    return ClampToInt(mouseControl.GetXPixelRange() + 0.5f);
}

int CParamScratchPad::GetYPixelRange() const
{
    return ClampToInt(mouseControl.GetYPixelRange() + 0.5f);
}

int CParamScratchPad::GetZPixelRange() const
{
    return ClampToInt(mouseControl.GetZPixelRange() + 0.5f);
}

void CParamScratchPad::SetZAxisEnabled(bool enabled)
{
    mouseControl.SetZAxisEnabled(enabled);
    keyboardControl.SetZAxisEnabled(enabled);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
