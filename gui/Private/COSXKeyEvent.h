#pragma once

// A key message (key down, key up, flags changed) as an IKeyEvent. The native event is borrowed.

#include "gui/IKeyEvent.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

class COSXKeyEvent : public virtual IKeyEvent
{
public:
    explicit COSXKeyEvent(INativeEvent& nativeEvent) : nativeEvent(nativeEvent) {}
    ~COSXKeyEvent() override {}

    INativeEvent& GetNativeEvent() const override { return nativeEvent; }
    int GetKeyCode() const override;
    // The one character typed, narrowed to a signed 8-bit char; -1 for none or several.
    char GetCharacter() const override;
    bool IsModifierDown(int modifier) const override;
    bool IsValid() const override { return true; }

private:
    INativeEvent& nativeEvent;
};

} // namespace Private
} // namespace GUI
} // namespace Orvex
