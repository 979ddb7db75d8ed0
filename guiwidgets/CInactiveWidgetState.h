#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/IUpdate.h"
#include "core/Core/TCommand.h"
#include "core/Core/TValue.h"
#include "guiwidgets/InactiveWidget.h"

namespace Orvex
{
namespace GUI
{
class ILightWidget;
}

namespace DataModel
{
namespace GUIWidgets
{

// The picture state of a display-only widget: enabled or disabled, re-evaluated on every change
// of the widget's own state (focus and mouse over do not matter to it). The widget is borrowed:
// it owns this object and must outlive it. Main thread.
class CInactiveWidgetState : public Core::TValue<InactiveWidget::EStateValue, Core::CEventProvider>,
                             public virtual Core::IUpdate
{
public:
    explicit CInactiveWidgetState(GUI::ILightWidget& widget);
    // Stops following the widget's state.
    ~CInactiveWidgetState() override;

    CInactiveWidgetState(const CInactiveWidgetState&) = delete;
    CInactiveWidgetState& operator=(const CInactiveWidgetState&) = delete;

    // Takes the widget's enabled flag.
    void Update() override;

private:
    Core::TCommand<CInactiveWidgetState> updateCommand;
    GUI::ILightWidget& widget;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
