#pragma once

#include "gui/IEvent.h"

namespace Orvex
{
namespace GUI
{

// The native object was enabled or disabled.
class IEnableEvent : public virtual IEvent
{
public:
    ~IEnableEvent() override {}
    virtual bool IsEnabled() const = 0;
};

} // namespace GUI
} // namespace Orvex
