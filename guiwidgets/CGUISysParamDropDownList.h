#pragma once

#include "core/Core/TCommand.h"
#include "datamodel/Controls/CParamControl.h"
#include "gui/IDropDownListEventsHandler.h"
#include "gui/Widgets/CDropDownListWidgetBase.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A native pop-up list over a float parameter: its n items divide the position range evenly
// (item 0 the low end, item n - 1 the high end); the list follows the parameter and a choice
// sets it in one capture. The owner adds the items. The parameter is borrowed. Main thread.
class CGUISysParamDropDownList : public GUI::Widgets::CDropDownListWidgetBase
{
public:
    // Turns the list's choices into parameter positions.
    class CGUISysParamDropDownListEventsHandler : public IDropDownListEventsHandler
    {
    public:
        explicit CGUISysParamDropDownListEventsHandler(CGUISysParamDropDownList& list);
        ~CGUISysParamDropDownListEventsHandler() override;

        void OnSelectionBegin() override;
        void OnItemSelected(int index) override;
        void OnSelectionEnd(int index) override;

    private:
        CGUISysParamDropDownList& list;
    };

    explicit CGUISysParamDropDownList(Controls::CParamControl::TControlledParam& param);
    ~CGUISysParamDropDownList() override;

    Controls::CParamControl& GetParamControl() { return paramControl; }

    // Selects the item of the parameter's position, then redraws the native control.
    void InvalidateAll() override;
    IDropDownListEventsHandler& GetSelectionHandler() override;

private:
    Controls::CParamControl paramControl;
    CGUISysParamDropDownListEventsHandler selectionHandler;
    Core::TCommand<CGUISysParamDropDownList>* redrawCommand; // owned
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
