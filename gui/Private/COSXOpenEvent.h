#pragma once

// The creation of a native view or window, with its position and size; its native event is an
// empty one.

#include "core/Core/C2DRectangle.h"
#include "gui/IWindowCreateEvent.h"
#include "gui/Private/CDummyEvent.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

class COSXOpenEvent : public virtual IWindowCreateEvent
{
public:
    explicit COSXOpenEvent(const Core::C2DRectangle& rect) : rect(rect) {}
    ~COSXOpenEvent() override {}

    INativeEvent& GetNativeEvent() const override { return emptyEvent.GetNativeEvent(); }
    Core::C2DRectangle GetRect() const { return rect; }

private:
    CDummyEvent emptyEvent;
    Core::C2DRectangle rect;
};

} // namespace Private
} // namespace GUI
} // namespace Orvex
