#pragma once

#include "datamodel/Controls/CParamControl.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CPushableImageWidgetGraphics.h"
#include "guiwidgets/CPushableWidgetState.h"
#include "guiwidgets/CToggleSwitchUserControl.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A momentary image switch over a float parameter: position 1 while held, 0 when released. Its
// picture follows the pushable state, never the parameter's value. The parameter is borrowed.
// Main thread.
class CGUIImageParamToggleSwitch : public GUI::CLightWidget
{
public:
    explicit CGUIImageParamToggleSwitch(Controls::CParamControl::TControlledParam& param);
    ~CGUIImageParamToggleSwitch() override;

    Controls::CParamControl& GetParamControl() { return paramControl; }
    CPushableWidgetState& GetPushableState() { return pushableState; }
    CPushableImageWidgetGraphics& GetGraphics() { return graphics; }

    Graphics::I2DGraphics* GetContentGraphics() override;
    GUI::IKeyboardTarget* GetKeyboardControl() override;
    GUI::IMouseTarget* GetMouseControl() override;
    bool ShowsFocus() const override { return graphics.ShowsFocus(); }

private:
    Controls::CParamControl paramControl;
    CPushableWidgetState pushableState;
    CPushableImageWidgetGraphics graphics;
    CToggleSwitchUserControl switchControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
