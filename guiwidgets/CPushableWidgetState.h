#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/IUpdate.h"
#include "core/Core/TCommand.h"
#include "core/Core/TValue.h"
#include "guiwidgets/PushableWidget.h"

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

// The picture state of a clickable widget: disabled, pushed, mouse over, focus or normal, in that
// order of precedence, recomputed on every change of the widget's own state and of the pushed
// flag. Listeners hear only real changes of the value. The widget is borrowed: it owns this object
// and must outlive it. Main thread.
class CPushableWidgetState
    : public virtual Core::IUpdate,
      public virtual Core::TValue<PushableWidget::EStateValue, Core::CEventProvider>
{
public:
    explicit CPushableWidgetState(GUI::ILightWidget& widget);
    // Stops following the widget's state.
    ~CPushableWidgetState() override;

    CPushableWidgetState(const CPushableWidgetState&) = delete;
    CPushableWidgetState& operator=(const CPushableWidgetState&) = delete;

    // Recomputes the value from the widget and the pushed flag.
    void Update() override;

    // Stores a new flag and recomputes the value; nothing when the flag is unchanged.
    void SetPushed(bool pushed);
    bool IsPushed() const;

private:
    Core::TCommand<CPushableWidgetState> updateCommand;
    GUI::ILightWidget& widget;
    bool pushed;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
