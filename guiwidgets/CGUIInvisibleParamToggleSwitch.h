#pragma once

#include "datamodel/Controls/CParamControl.h"
#include "graphics/C2DEmptyGraphics.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CPushableWidgetState.h"
#include "guiwidgets/CToggleSwitchUserControl.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// An area that holds a parameter at position 1 while pressed, drawing nothing: the image toggle
// switch without pictures. The owner sizes its empty graphics. The parameter is borrowed. Main
// thread.
class CGUIInvisibleParamToggleSwitch : public GUI::CLightWidget
{
public:
    explicit CGUIInvisibleParamToggleSwitch(Controls::CParamControl::TControlledParam& param);
    ~CGUIInvisibleParamToggleSwitch() override;

    Controls::CParamControl& GetParamControl() { return paramControl; }
    CPushableWidgetState& GetPushableState() { return pushableState; }
    Graphics::C2DEmptyGraphics& GetGraphics() { return graphics; }

    Graphics::I2DGraphics* GetContentGraphics() override;
    GUI::IKeyboardTarget* GetKeyboardControl() override;
    GUI::IMouseTarget* GetMouseControl() override;

private:
    Controls::CParamControl paramControl;
    CPushableWidgetState pushableState;
    Graphics::C2DEmptyGraphics graphics;
    CToggleSwitchUserControl switchControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
