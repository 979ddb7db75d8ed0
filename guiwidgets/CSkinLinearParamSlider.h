#pragma once

#include "core/Core/TCommand.h"
#include "datamodel/Controls/CParamControl.h"
#include "gui/CLightWidget.h"
#include "guiwidgets/CParamKnobKeyboardControl.h"
#include "guiwidgets/CParamSliderMouseTarget.h"
#include "guiwidgets/CPushableWidgetState.h"
#include "guiwidgets/CSkinParamLinearSliderGraphics.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// An image slider over a float parameter: a track and a thumb that follow the parameter, moved by
// relative drags (a press beside the thumb first jumps there), the wheel and the keys. The drag
// distance follows the track's length between its margins, so the thumb follows the pointer.
// The images follow the widget's own state. The parameter is borrowed. Main thread.
class CSkinLinearParamSlider : public GUI::CLightWidget
{
public:
    explicit CSkinLinearParamSlider(Controls::CParamControl::TControlledParam& param);
    ~CSkinLinearParamSlider() override;

    // The track's orientation and the drag axis; the pixel range follows at the track's next
    // size change.
    void SetHorizontal(bool horizontal);
    // Pixels of travel for the whole range, for the mouse and the keyboard, until the track's
    // next size change.
    void SetPixelRange(int pixels);

    Controls::CParamControl& GetParamControl() { return paramControl; }
    CPushableWidgetState& GetPushableState() { return pushableState; }
    CSkinParamLinearSliderGraphics& GetGraphics() { return graphics; }
    CParamSliderMouseTarget& GetSliderMouseControl() { return mouseControl; }
    CParamKnobKeyboardControl& GetSliderKeyboardControl() { return keyboardControl; }

    Graphics::I2DGraphics* GetContentGraphics() override;
    GUI::IKeyboardTarget* GetKeyboardControl() override;
    GUI::IMouseTarget* GetMouseControl() override;
    bool ShowsFocus() const override { return graphics.ShowsFocus(); }

    // The track's length between its margins becomes the pixel range.
    virtual void UpdatePixelRange();

private:
    Controls::CParamControl paramControl;
    CPushableWidgetState pushableState;
    CSkinParamLinearSliderGraphics graphics;
    CParamSliderMouseTarget mouseControl;
    CParamKnobKeyboardControl keyboardControl;
    Core::TCommand<CSkinLinearParamSlider> pixelRangeCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
