#pragma once

#include "core/Core/TCommand.h"
#include "datamodel/Controls/CParamControl.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CImageJoystickGraphics.h"
#include "guiwidgets/CPushableWidgetState.h"
#include "guiwidgets/CScratchPadKeyboardControl.h"
#include "guiwidgets/CScratchPadMouseControl.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A handle that shows two float parameters, x across and y up, moved with the scratch pad's
// gestures (an optional third parameter z on the wheel and the '+' and '-' keys). A drag over
// the handle's whole travel (the size less the margins) moves a parameter over its whole range.
// The parameters are borrowed. Main thread.
class CGUIImageParamJoystick : public GUI::CLightWidget
{
public:
    CGUIImageParamJoystick(Controls::CParamControl::TControlledParam& x,
                           Controls::CParamControl::TControlledParam& y,
                           Controls::CParamControl::TControlledParam& z);
    ~CGUIImageParamJoystick() override;

    // Whether the gestures move z (off when the skin names no z parameter).
    void SetZAxisEnabled(bool enabled);

    Controls::CParamControl& GetXControl() { return xControl; }
    Controls::CParamControl& GetYControl() { return yControl; }
    Controls::CParamControl& GetZControl() { return zControl; }
    CPushableWidgetState& GetPushableState() { return pushableState; }
    CImageJoystickGraphics& GetGraphics() { return graphics; }
    CScratchPadMouseControl& GetPadMouseControl() { return mouseControl; }
    CScratchPadKeyboardControl& GetPadKeyboardControl() { return keyboardControl; }

    Graphics::I2DGraphics* GetContentGraphics() override;
    GUI::IKeyboardTarget* GetKeyboardControl() override;
    GUI::IMouseTarget* GetMouseControl() override;
    bool ShowsFocus() const override { return graphics.ShowsFocus(); }

private:
    void UpdatePixelRanges();

    Controls::CParamControl xControl;
    Controls::CParamControl yControl;
    Controls::CParamControl zControl;
    CPushableWidgetState pushableState;
    CImageJoystickGraphics graphics;
    CScratchPadMouseControl mouseControl;
    CScratchPadKeyboardControl keyboardControl;
    Core::TCommand<CGUIImageParamJoystick> pixelRangeCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
