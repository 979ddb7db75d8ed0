#pragma once

// A move, with the point it was built with; its native event is an empty one.

#include "gui/IPositionEvent.h"
#include "gui/Private/CDummyEvent.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

class COSXPositionEvent : public virtual IPositionEvent
{
public:
    explicit COSXPositionEvent(const Core::C2DPoint& position) : position(position) {}
    ~COSXPositionEvent() override {}

    INativeEvent& GetNativeEvent() const override { return emptyEvent.GetNativeEvent(); }
    Core::C2DPoint GetPosition() const override { return position; }

private:
    CDummyEvent emptyEvent;
    Core::C2DPoint position;
};

} // namespace Private
} // namespace GUI
} // namespace Orvex
