#pragma once

#include "datamodel/Controls/CParamControl.h"
#include "graphics/C2DEmptyGraphics.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CButtonUserControl.h"
#include "guiwidgets/CPushableWidgetState.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// An area that steps a parameter to its next position on each click, drawing nothing: the image
// parameter button without pictures. The owner sizes its empty graphics. The parameter is
// borrowed. Main thread.
class CGUIInvisibleParamButton : public GUI::CLightWidget
{
public:
    explicit CGUIInvisibleParamButton(Controls::CParamControl::TControlledParam& param);
    ~CGUIInvisibleParamButton() override;

    // Whether stepping past the last position wraps to the first.
    void SetLoop(bool loop);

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
    CButtonUserControl buttonControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
