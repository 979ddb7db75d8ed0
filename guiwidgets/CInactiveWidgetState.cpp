/*
 * Keeps a two-valued picture state in step with a widget's enabled flag by recomputing it whenever
 * the widget's state changes.
 */
#include "guiwidgets/CInactiveWidgetState.h"

#include "gui/ILightWidget.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CInactiveWidgetState::CInactiveWidgetState(GUI::ILightWidget& widget)
    : TValue(InactiveWidget::Enabled), updateCommand(this, &CInactiveWidgetState::Update),
      widget(widget)
{
    widget.GetState().GetValueChangedEventProvider().AddListener(&updateCommand);
    // The base value starts as Enabled, so a widget that is already disabled needs this first
    // evaluation.
    Update();
}

CInactiveWidgetState::~CInactiveWidgetState()
{
    widget.GetState().GetValueChangedEventProvider().RemoveListener(&updateCommand);
}

void CInactiveWidgetState::Update()
{
    SetValue(widget.IsEnabled() ? InactiveWidget::Enabled : InactiveWidget::Disabled);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
