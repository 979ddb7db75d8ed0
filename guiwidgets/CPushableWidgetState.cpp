/*
 * Derives one display state from a widget's own state and a pushed flag that the mouse handling
 * sets. Changes from either side lead to Update, which computes the value afresh and publishes it
 * through SetValue.
 */
#include "guiwidgets/CPushableWidgetState.h"

#include "gui/ILightWidget.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CPushableWidgetState::CPushableWidgetState(GUI::ILightWidget& widget)
    : Core::TValue<PushableWidget::EStateValue, Core::CEventProvider>(PushableWidget::Normal),
      updateCommand(this, &CPushableWidgetState::Update), widget(widget), pushed(false)
{
    widget.GetState().GetValueChangedEventProvider().AddListener(&updateCommand);
    // The widget may already be disabled or hovered, so the initial Normal is corrected at once.
    Update();
}

CPushableWidgetState::~CPushableWidgetState()
{
    widget.GetState().GetValueChangedEventProvider().RemoveListener(&updateCommand);
}

// The first match wins: a pushed widget under the mouse shows Pushed, and a disabled one shows
// Disabled whatever the flag says. The flag itself is not cleared here, so Pushed returns if the
// widget is enabled again before the release.
void CPushableWidgetState::Update()
{
    PushableWidget::EStateValue value = PushableWidget::Normal;
    if (!widget.IsEnabled())
    {
        value = PushableWidget::Disabled;
    }
    else if (pushed)
    {
        value = PushableWidget::Pushed;
    }
    else if (widget.IsMouseOver())
    {
        value = PushableWidget::Hover;
    }
    else if (widget.HasFocus())
    {
        value = PushableWidget::Focus;
    }
    SetValue(value);
}

void CPushableWidgetState::SetPushed(bool newPushed)
{
    if (newPushed == pushed)
    {
        return;
    }
    pushed = newPushed;
    Update();
}

bool CPushableWidgetState::IsPushed() const
{
    return pushed;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
