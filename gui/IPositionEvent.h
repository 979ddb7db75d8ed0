#pragma once

#include "core/Core/C2DPoint.h"
#include "gui/IEvent.h"

namespace Orvex
{
namespace GUI
{

// An event at a point: in the receiving widget's top-left coordinates.
class IPositionEvent : public virtual IEvent
{
public:
    ~IPositionEvent() override {}
    virtual Core::C2DPoint GetPosition() const = 0;
};

} // namespace GUI
} // namespace Orvex
