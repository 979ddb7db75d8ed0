/*
 * Keeps a check box and a float parameter in step in both directions. A click goes through the
 * handler into paramControl; a position change comes back through redrawCommand to InvalidateAll,
 * which corrects the tick before redrawing.
 */
#include "guiwidgets/CGUISysParamCheckBox.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISysParamCheckBox::CGUISysParamCheckBoxEventsHandler::CGUISysParamCheckBoxEventsHandler(
    CGUISysParamCheckBox& checkBox)
    : checkBox(checkBox)
{
}

CGUISysParamCheckBox::CGUISysParamCheckBoxEventsHandler::~CGUISysParamCheckBoxEventsHandler() {}

void CGUISysParamCheckBox::CGUISysParamCheckBoxEventsHandler::OnClick()
{
    Controls::CParamControl& control = checkBox.GetParamControl();
    control.BeginCapture();
    control.SetPosition(control.GetPosition());
    // The box's state is taken as the one the click has just chosen, so it decides which end is
    // written.
    control.SetPosition(checkBox.IsChecked() ? 1.0f : 0.0f);
    control.EndCapture();
}

CGUISysParamCheckBox::CGUISysParamCheckBox(Controls::CParamControl::TControlledParam& param)
    : paramControl(param), redrawCommand(this, &GUI::IWidgetBase::InvalidateAll),
      clickHandler(*this)
{
    paramControl.GetPositionChangedEventProvider().AddListener(&redrawCommand);
}

CGUISysParamCheckBox::~CGUISysParamCheckBox()
{
    // The provider must let go of the command before the members are destroyed.
    paramControl.GetPositionChangedEventProvider().RemoveListener(&redrawCommand);
}

void CGUISysParamCheckBox::InvalidateAll()
{
    // A position of exactly 0.5 shows as unchecked.
    const bool checked = paramControl.GetPosition() > 0.5f;
    if (checked != IsChecked())
        SetChecked(checked);
    CCheckBoxBase::InvalidateAll();
}

GUI::IButtonEventsHandler& CGUISysParamCheckBox::GetClickHandler()
{
    return clickHandler;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
