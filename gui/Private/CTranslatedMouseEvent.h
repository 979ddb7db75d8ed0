#pragma once

// A mouse event seen in another widget's coordinates: the source's position plus an offset that
// the creator sets (for a light widget: minus its position in its native parent). Everything
// else is the source's, which is borrowed and outlives this event.

#include "gui/IMouseEvent.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

class CTranslatedMouseEvent : public virtual IMouseEvent
{
public:
    explicit CTranslatedMouseEvent(IMouseEvent& source) : offset(0, 0), source(source) {}
    ~CTranslatedMouseEvent() override {}

    void SetOffset(const Core::C2DPoint& newOffset) { offset = newOffset; }
    const Core::C2DPoint& GetOffset() const { return offset; }

    INativeEvent& GetNativeEvent() const override { return source.GetNativeEvent(); }
    Core::C2DPoint GetPosition() const override
    {
        const Core::C2DPoint at = source.GetPosition();
        return Core::C2DPoint(at.x + offset.x, at.y + offset.y);
    }
    bool IsModifierDown(int modifier) const override { return source.IsModifierDown(modifier); }
    bool IsButtonDown(int button) const override { return source.IsButtonDown(button); }
    bool IsAnyButtonDown() const override { return source.IsAnyButtonDown(); }

private:
    Core::C2DPoint offset;
    IMouseEvent& source;
};

} // namespace Private
} // namespace GUI
} // namespace Orvex
