#pragma once

#include "core/Core/TCommand.h"
#include "datamodel/Controls/CParamControl.h"
#include "gui/IButtonEventsHandler.h"
#include "gui/IWidgetBase.h"
#include "gui/Widgets/CCheckBoxBase.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A native check box over a float parameter: checked while the position is above 0.5; a click
// sets the low or the high end of the range in one capture. The parameter is borrowed. Main
// thread.
class CGUISysParamCheckBox : public GUI::Widgets::CCheckBoxBase
{
public:
    // Turns the box's clicks into parameter positions.
    class CGUISysParamCheckBoxEventsHandler : public GUI::IButtonEventsHandler
    {
    public:
        explicit CGUISysParamCheckBoxEventsHandler(CGUISysParamCheckBox& checkBox);
        ~CGUISysParamCheckBoxEventsHandler() override;

        void OnClick() override;

    private:
        CGUISysParamCheckBox& checkBox;
    };

    explicit CGUISysParamCheckBox(Controls::CParamControl::TControlledParam& param);
    ~CGUISysParamCheckBox() override;

    Controls::CParamControl& GetParamControl() { return paramControl; }

    // Shows the parameter's state, then redraws the native control.
    void InvalidateAll() override;
    GUI::IButtonEventsHandler& GetClickHandler() override;

private:
    Controls::CParamControl paramControl;
    Core::TCommand<GUI::IWidgetBase> redrawCommand;
    CGUISysParamCheckBoxEventsHandler clickHandler;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
