#pragma once

// A mouse message as an IMouseEvent: the position in the receiving view's top-left coordinates
// and the buttons that the creator tracks per widget. The native event is borrowed.

#include "gui/IMouseEvent.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

class COSXMouseEvent : public virtual IMouseEvent
{
public:
    COSXMouseEvent(INativeEvent& nativeEvent, bool leftDown, bool otherDown, bool rightDown)
        : nativeEvent(nativeEvent), leftDown(leftDown), rightDown(rightDown), otherDown(otherDown)
    {
    }
    ~COSXMouseEvent() override {}

    INativeEvent& GetNativeEvent() const override { return nativeEvent; }
    // (0, 0) without an NSEvent or when the receiver is not a view.
    Core::C2DPoint GetPosition() const override;
    bool IsModifierDown(int modifier) const override;
    bool IsButtonDown(int button) const override;
    bool IsAnyButtonDown() const override;

private:
    INativeEvent& nativeEvent;
    bool leftDown;
    bool rightDown;
    bool otherDown;
};

} // namespace Private
} // namespace GUI
} // namespace Orvex
