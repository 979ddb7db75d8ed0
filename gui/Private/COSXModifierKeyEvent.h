#pragma once

// A modifier key (shift or alt) as an IKeyEvent with a fixed key code and no character. Its
// native event is an empty one, so that handing it on to the platform does nothing; the
// modifiers are read from the wrapped message's NSEvent (borrowed).

#include "gui/IKeyEvent.h"
#include "gui/Private/CDummyEvent.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

class COSXModifierKeyEvent : public virtual IKeyEvent
{
public:
    COSXModifierKeyEvent(INativeEvent& nativeEvent, int keyCode)
        : nativeEvent(nativeEvent), keyCode(keyCode)
    {
    }
    ~COSXModifierKeyEvent() override {}

    INativeEvent& GetNativeEvent() const override { return emptyEvent.GetNativeEvent(); }
    int GetKeyCode() const override { return keyCode; }
    char GetCharacter() const override { return -1; }
    bool IsModifierDown(int modifier) const override;
    bool IsValid() const override { return true; }

private:
    INativeEvent& nativeEvent;
    CDummyEvent emptyEvent;
    int keyCode;
};

} // namespace Private
} // namespace GUI
} // namespace Orvex
