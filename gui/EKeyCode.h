#pragma once

// The framework's numbers for keys, modifier keys and mouse buttons, as events answer them.

namespace Orvex
{
namespace GUI
{

// IKeyEvent::GetKeyCode.
enum EKeyCode : int
{
    kKeyCharacter = 0, // one ordinary character, in GetCharacter
    kKeyReturn = 1,
    kKeySpace = 2,
    kKeyEscape = 4,
    kKeyShift = 5,
    kKeyAlt = 6, // the option modifier, also the menu function key
    kKeyUp = 7,
    kKeyDown = 8,
    kKeyLeft = 9,
    kKeyRight = 10,
    kKeyPageUp = 11,
    kKeyPageDown = 12,
    kKeyOther = 15 // not a key, no or several characters, or a reserved function key
};

// IsModifierDown; the command key cannot be tested.
enum EModifierKey : int
{
    kModifierOption = 0,
    kModifierShift = 1,
    kModifierControl = 2
};

// IMouseEvent::IsButtonDown.
enum EMouseButton : int
{
    kMouseButtonLeft = 0,
    kMouseButtonRight = 1,
    kMouseButtonOther = 2
};

} // namespace GUI
} // namespace Orvex
