#pragma once

#include "gui/IEvent.h"

namespace Orvex
{
namespace GUI
{

// A native view or window was just made.
class IWindowCreateEvent : public virtual IEvent
{
public:
    ~IWindowCreateEvent() override {}
};

} // namespace GUI
} // namespace Orvex
