#pragma once

#include "gui/IEvent.h"

namespace Orvex
{
namespace GUI
{

// A key message: its EKeyCode, the character it typed (-1 for none; only 7-bit characters come
// through unchanged) and the modifier keys (EModifierKey).
class IKeyEvent : public virtual IEvent
{
public:
    ~IKeyEvent() override {}
    virtual int GetKeyCode() const = 0;
    virtual char GetCharacter() const = 0;
    virtual bool IsModifierDown(int modifier) const = 0;
    virtual bool IsValid() const = 0;
};

} // namespace GUI
} // namespace Orvex
