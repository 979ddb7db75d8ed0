#pragma once

#include "datamodel/Controls/CParamControl.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CButtonUserControl.h"
#include "guiwidgets/CParamKnobGraphics.h"
#include "guiwidgets/CPushableWidgetState.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A film-strip button over a float parameter that steps it to its next position on each click:
// the frame follows the parameter's position, the strip the pushable state. The owner sets the
// images count right after construction. The parameter is borrowed. Main thread.
class CGUIImageParamButton : public GUI::CLightWidget
{
public:
    explicit CGUIImageParamButton(Controls::CParamControl::TControlledParam& param);
    ~CGUIImageParamButton() override;

    // Whether stepping past the last position wraps to the first.
    void SetLoop(bool loop);

    Controls::CParamControl& GetParamControl() { return paramControl; }
    CPushableWidgetState& GetPushableState() { return pushableState; }
    CParamKnobGraphics& GetGraphics() { return graphics; }

    Graphics::I2DGraphics* GetContentGraphics() override;
    GUI::IKeyboardTarget* GetKeyboardControl() override;
    GUI::IMouseTarget* GetMouseControl() override;
    bool ShowsFocus() const override { return graphics.ShowsFocus(); }

private:
    Controls::CParamControl paramControl;
    CPushableWidgetState pushableState;
    CParamKnobGraphics graphics;
    CButtonUserControl buttonControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
