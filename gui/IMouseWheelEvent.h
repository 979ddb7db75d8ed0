#pragma once

#include "gui/IEvent.h"

namespace Orvex
{
namespace GUI
{

// A scroll-wheel message: whole steps (positive upwards) and the modifier keys (EModifierKey).
class IMouseWheelEvent : public virtual IEvent
{
public:
    ~IMouseWheelEvent() override {}
    virtual int GetDelta() const = 0;
    virtual bool IsModifierDown(int modifier) const = 0;
};

} // namespace GUI
} // namespace Orvex
