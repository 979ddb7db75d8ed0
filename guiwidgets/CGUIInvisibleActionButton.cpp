/*
 * Keeps the widget enabled or disabled in step with whichever action is connected. The enable
 * listener sits on the action itself, so it has to move when the action changes: it leaves the old
 * one before the change and joins the new one after it. The two listeners on the pointer stay for
 * the widget's whole life.
 */
#include "guiwidgets/CGUIInvisibleActionButton.h"

#include "datamodel/Objects/IConstAction.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIInvisibleActionButton::CGUIInvisibleActionButton(Objects::IConstAction& initial)
    : action(initial), pushableState(*this),
      buttonControl(CLightWidget::GetMouseControl(), CLightWidget::GetKeyboardControl(), *this,
                    action, pushableState),
      connectedCommand(this, &CGUIInvisibleActionButton::OnActionConnected),
      disconnectingCommand(this, &CGUIInvisibleActionButton::OnActionDisconnecting),
      enableChangedCommand(this, &CGUIInvisibleActionButton::OnActionEnableChanged)
{
    graphics.SetTransparent(true);
    graphics.SetHitArea(true);
    // The initial action was set before connectedCommand was listening, so the steps of
    // OnActionConnected are done here by hand.
    action.Get().GetEnableChangedEventProvider().AddListener(&enableChangedCommand);
    SetEnabled(action.Get().IsEnabled());
    action.GetAfterChangeEventProvider().AddListener(&connectedCommand);
    action.GetBeforeChangeEventProvider().AddListener(&disconnectingCommand);
    SetFocusOnMouseOver(true);
    ConnectContentGraphics();
}

CGUIInvisibleActionButton::~CGUIInvisibleActionButton()
{
    DisconnectContentGraphics();
    // Get() gives the action connected now, which may not be the one passed to the constructor.
    action.Get().GetEnableChangedEventProvider().RemoveListener(&enableChangedCommand);
    action.GetAfterChangeEventProvider().RemoveListener(&connectedCommand);
    action.GetBeforeChangeEventProvider().RemoveListener(&disconnectingCommand);
}

void CGUIInvisibleActionButton::OnActionDisconnecting()
{
    // Has to happen before the change, while Get() still gives the old action; afterwards the
    // listener would be left on an action this object no longer reaches.
    action.Get().GetEnableChangedEventProvider().RemoveListener(&enableChangedCommand);
}

void CGUIInvisibleActionButton::OnActionConnected()
{
    action.Get().GetEnableChangedEventProvider().AddListener(&enableChangedCommand);
    // The new action may differ from the old one in being enabled, and connecting it need not
    // raise an enable event, so the state is read at once.
    OnActionEnableChanged();
}

void CGUIInvisibleActionButton::OnActionEnableChanged()
{
    SetEnabled(action.Get().IsEnabled());
}

Graphics::I2DGraphics* CGUIInvisibleActionButton::GetContentGraphics()
{
    return &graphics;
}

GUI::IKeyboardTarget* CGUIInvisibleActionButton::GetKeyboardControl()
{
    return &buttonControl;
}

GUI::IMouseTarget* CGUIInvisibleActionButton::GetMouseControl()
{
    return &buttonControl;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
