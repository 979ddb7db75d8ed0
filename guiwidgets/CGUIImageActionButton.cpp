/*
 * Keeps a button's enabled state equal to that of an action that can be exchanged during the
 * button's life. The subscription to the action's enable event moves along: it is dropped before
 * an exchange and made again afterwards, when the state is also read afresh. Mouse and keyboard
 * both go to one button control.
 */
#include "guiwidgets/CGUIImageActionButton.h"

#include "datamodel/Objects/IConstAction.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// The base widget's targets are asked for by qualified name, because the overrides here return
// buttonControl, which would then be handed itself.
CGUIImageActionButton::CGUIImageActionButton(Objects::IConstAction& initial)
    : action(initial), pushableState(*this), graphics(pushableState),
      buttonControl(CLightWidget::GetMouseControl(), CLightWidget::GetKeyboardControl(), *this,
                    action, pushableState),
      connectedCommand(this, &CGUIImageActionButton::OnActionConnected),
      disconnectingCommand(this, &CGUIImageActionButton::OnActionDisconnecting),
      enableChangedCommand(this, &CGUIImageActionButton::OnActionEnableChanged)
{
    ConnectContentGraphics();
    action.Get().GetEnableChangedEventProvider().AddListener(&enableChangedCommand);
    // The event reports later changes only, so the present state is read once here.
    SetEnabled(action.Get().IsEnabled());
    SetFocusOnMouseOver(true);
    action.GetAfterChangeEventProvider().AddListener(&connectedCommand);
    action.GetBeforeChangeEventProvider().AddListener(&disconnectingCommand);
}

CGUIImageActionButton::~CGUIImageActionButton()
{
    DisconnectContentGraphics();
    action.GetAfterChangeEventProvider().RemoveListener(&connectedCommand);
    action.GetBeforeChangeEventProvider().RemoveListener(&disconnectingCommand);
    // Taken off the action connected now, which need not be the constructor's.
    action.Get().GetEnableChangedEventProvider().RemoveListener(&enableChangedCommand);
}

void CGUIImageActionButton::OnActionDisconnecting()
{
    // Last chance to unsubscribe: after the change, the member no longer leads to the old action.
    action.Get().GetEnableChangedEventProvider().RemoveListener(&enableChangedCommand);
}

void CGUIImageActionButton::OnActionConnected()
{
    action.Get().GetEnableChangedEventProvider().AddListener(&enableChangedCommand);
    OnActionEnableChanged();
}

void CGUIImageActionButton::OnActionEnableChanged()
{
    SetEnabled(action.Get().IsEnabled());
}

Graphics::I2DGraphics* CGUIImageActionButton::GetContentGraphics()
{
    return &graphics;
}

GUI::IKeyboardTarget* CGUIImageActionButton::GetKeyboardControl()
{
    return &buttonControl;
}

GUI::IMouseTarget* CGUIImageActionButton::GetMouseControl()
{
    return &buttonControl;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
