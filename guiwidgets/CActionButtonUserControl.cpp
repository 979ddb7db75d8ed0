#include "guiwidgets/CActionButtonUserControl.h"

#include "datamodel/Objects/IConstAction.h"
#include "gui/EKeyCode.h"
#include "gui/IKeyEvent.h"
#include "gui/ILightWidget.h"
#include "guiwidgets/CPushableWidgetState.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CActionButtonUserControl::CActionButtonUserControl(
    GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeyboard, GUI::ILightWidget& widget,
    Core::TConnectablePointer<Objects::IConstAction>& action, CPushableWidgetState& pushableState)
    : GUI::CMouseTarget(nextMouse), GUI::CKeyboardTarget(nextKeyboard), widget(widget),
      pushedWhenLeft(false), action(action), pushableState(pushableState)
{
}

CActionButtonUserControl::~CActionButtonUserControl() {}

void CActionButtonUserControl::Press()
{
    if (pushableState.GetValue() != PushableWidget::Pushed)
    {
        pushableState.SetPushed(true);
    }
}

void CActionButtonUserControl::Release(bool execute)
{
    // A press on a disabled button sets the flag without showing pushed: the flag is cleared
    // all the same, so that the button does not show pushed once enabled, but only a button
    // that showed pushed runs its action.
    const bool shownPushed = pushableState.GetValue() == PushableWidget::Pushed;
    pushableState.SetPushed(false);
    if (shownPushed && execute)
    {
        action.Get().Execute();
    }
}

void CActionButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    Press();
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CActionButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    Release(widget.IsMouseOver());
    pushedWhenLeft = false;
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CActionButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // The second click of a double click comes without a press: it runs the action once more.
    Press();
    Release(widget.IsMouseOver());
    pushedWhenLeft = false;
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CActionButtonUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    pushedWhenLeft = pushableState.GetValue() == PushableWidget::Pushed;
    pushableState.SetPushed(false);
    GUI::CMouseTarget::OnMouseLeave(event);
}

void CActionButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    if (pushedWhenLeft != pushableState.IsPushed())
    {
        pushableState.SetPushed(pushedWhenLeft);
    }
    GUI::CMouseTarget::OnMouseEnter(event);
}

bool CActionButtonUserControl::WantsKey(const GUI::IKeyEvent& event)
{
    if (event.GetKeyCode() == GUI::kKeyReturn)
    {
        return true;
    }
    return GUI::CKeyboardTarget::WantsKey(event);
}

void CActionButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (event.GetKeyCode() == GUI::kKeyReturn)
    {
        Press();
    }
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CActionButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (event.GetKeyCode() == GUI::kKeyReturn)
    {
        Release(true);
    }
    GUI::CKeyboardTarget::OnKeyUp(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
