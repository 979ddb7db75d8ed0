#pragma once

// A scroll-wheel message as an IMouseWheelEvent. The native event is borrowed.

#include "gui/IMouseWheelEvent.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

class COSXMouseWheelEvent : public virtual IMouseWheelEvent
{
public:
    explicit COSXMouseWheelEvent(INativeEvent& nativeEvent) : nativeEvent(nativeEvent) {}
    ~COSXMouseWheelEvent() override {}

    INativeEvent& GetNativeEvent() const override { return nativeEvent; }
    // The NSEvent's deltaY truncated toward zero; 0 without an NSEvent.
    int GetDelta() const override;
    bool IsModifierDown(int modifier) const override;

private:
    INativeEvent& nativeEvent;
};

} // namespace Private
} // namespace GUI
} // namespace Orvex
