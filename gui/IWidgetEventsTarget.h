#pragma once

// The receiver of a native widget's life-cycle notifications, after those of every widget.
// Main (GUI) thread.

#include "gui/IWidgetBaseEventsTarget.h"

namespace Orvex
{
namespace GUI
{

class IWidgetEventsTarget : public virtual IWidgetBaseEventsTarget
{
public:
    ~IWidgetEventsTarget() override {}

    // An IWindowCreateEvent after the view was made; false refuses the creation.
    virtual bool OnCreate(const IEvent& event) = 0;
    virtual void OnDestroy(const IEvent& event) = 0;
    virtual void OnMovedToWindow(const IEvent& event) = 0;
};

} // namespace GUI
} // namespace Orvex
