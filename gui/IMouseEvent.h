#pragma once

#include "gui/IPositionEvent.h"

namespace Orvex
{
namespace GUI
{

// A mouse message: position, modifier keys (EModifierKey) and buttons (EMouseButton); other
// numbers answer false.
class IMouseEvent : public virtual IPositionEvent
{
public:
    ~IMouseEvent() override {}
    virtual bool IsModifierDown(int modifier) const = 0;
    virtual bool IsButtonDown(int button) const = 0;
    virtual bool IsAnyButtonDown() const = 0;
};

} // namespace GUI
} // namespace Orvex
