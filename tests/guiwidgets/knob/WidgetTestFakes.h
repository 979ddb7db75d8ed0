/*
 * Lets a test act as the host of a widget: input goes in through the widget's dispatchers, and the
 * effects on a parameter are counted. The gesture helper wraps coordinates and modifiers in
 * short-lived event objects and passes them to the dispatcher, which handles them before the call
 * returns. The parameter fake joins a real capture parameter to two counters, so a test can
 * compare touches begun with touches ended.
 */
#pragma once

// Fakes for skin widget tests: a parameter that counts its captures, mouse, wheel and key events
// with chosen modifiers, and gestures delivered through a widget's dispatchers.

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "gui/CLightWidget.h"
#include "gui/EKeyCode.h"
#include "gui/IKeyEvent.h"
#include "gui/IKeyboardTarget.h"
#include "gui/IMouseEvent.h"
#include "gui/IMouseTarget.h"
#include "gui/IMouseWheelEvent.h"
#include "gui/Private/CDummyEvent.h"

namespace Orvex::DataModel::GUIWidgets::Tests
{

using Core::C2DPoint;

// Counts the notifications of an event while it lives.
class CCounter
{
public:
    // Registers the address of a member, so the provider must outlive the counter, and the
    // destructor has to remove the same pointer.
    explicit CCounter(Core::IEventProvider& provider)
        : provider(provider), command(this, &CCounter::Count)
    {
        provider.AddListener(&command);
    }
    ~CCounter() { provider.RemoveListener(&command); }
    // The command is bound to this object, so a copy would carry a command that still counts into
    // the original.
    CCounter(const CCounter&) = delete;
    CCounter& operator=(const CCounter&) = delete;

    // Starts at zero on registration; earlier notifications are not included.
    int count = 0;

private:
    void Count() { ++count; }

    Core::IEventProvider& provider;
    Core::TCommand<CCounter> command;
};

// A float parameter from min to max (default def) that counts the touches and releases a host
// would see.
struct CTestParam
{
    // The initialiser list already asks param for its event providers, which works because param
    // is declared before the counters. They also unregister before it is destroyed.
    CTestParam(float min, float max, float def, int type = 2)
        : begins(param.GetBeginCaptureEventProvider()), ends(param.GetEndCaptureEventProvider())
    {
        param.GetInfo().SetType(type);
        param.GetInfo().SetMax(max);
        param.GetInfo().SetMin(min);
        param.GetInfo().SetDefault(def);
        // The parameter starts at its default, so a test that needs another starting value has to
        // set it.
        param.SetValue(def);
    }

    Objects::CCaptureParam param;
    CCounter begins;
    CCounter ends;
};

// Reports shift and option; for any other modifier the answer is false.
class CMouseEvent : public virtual GUI::IMouseEvent
{
public:
    explicit CMouseEvent(int x = 0, int y = 0, bool shift = false, bool option = false)
        : position(x, y), shift(shift), option(option)
    {
    }
    GUI::INativeEvent& GetNativeEvent() const override { return native.GetNativeEvent(); }
    C2DPoint GetPosition() const override { return position; }
    bool IsModifierDown(int modifier) const override
    {
        return (modifier == GUI::kModifierShift && shift) ||
               (modifier == GUI::kModifierOption && option);
    }
    // No button is reported as held, even in a press or drag. What is happening is told by the
    // dispatcher method that receives the event.
    bool IsButtonDown(int) const override { return false; }
    bool IsAnyButtonDown() const override { return false; }

    C2DPoint position;
    bool shift;
    bool option;
    GUI::Private::CDummyEvent native;
};

class CWheelEvent : public virtual GUI::IMouseWheelEvent
{
public:
    explicit CWheelEvent(int delta, bool shift = false) : delta(delta), shift(shift) {}
    GUI::INativeEvent& GetNativeEvent() const override { return native.GetNativeEvent(); }
    int GetDelta() const override { return delta; }
    bool IsModifierDown(int modifier) const override
    {
        // Shift is the one modifier a wheel event can carry here.
        return modifier == GUI::kModifierShift && shift;
    }

    int delta;
    bool shift;
    GUI::Private::CDummyEvent native;
};

class CKeyEvent : public virtual GUI::IKeyEvent
{
public:
    // A key by its code.
    explicit CKeyEvent(int code, bool shift = false) : code(code), character(-1), shift(shift) {}
    // A character key.
    static CKeyEvent Char(char c)
    {
        // The key code marks this as a character key and the character itself travels separately.
        // Shift stays false, so an upper-case letter is passed as that letter.
        CKeyEvent event(GUI::kKeyCharacter);
        event.character = c;
        return event;
    }
    // Copies the three fields and gives the copy a native event of its own. Char returns by value
    // and needs this constructor to be accessible, even where the copy itself is elided.
    CKeyEvent(const CKeyEvent& other)
        : code(other.code), character(other.character), shift(other.shift)
    {
    }
    GUI::INativeEvent& GetNativeEvent() const override { return native.GetNativeEvent(); }
    int GetKeyCode() const override { return code; }
    char GetCharacter() const override { return character; }
    bool IsModifierDown(int modifier) const override
    {
        return modifier == GUI::kModifierShift && shift;
    }
    bool IsValid() const override { return true; }

    int code;
    char character;
    bool shift;
    GUI::Private::CDummyEvent native;
};

// Gestures through a widget's dispatchers, as a host delivers them.
struct CGestures
{
    // Both dispatchers are dereferenced at once and kept as references, so the widget must supply
    // both and outlive this object.
    explicit CGestures(GUI::ILightWidget& widget)
        : mouse(*widget.GetMouseDispatcher()), keys(*widget.GetKeyboardDispatcher())
    {
    }
    void Press(int x, int y, bool shift = false, bool option = false)
    {
        mouse.OnLeftButtonDown(CMouseEvent(x, y, shift, option));
    }
    void Drag(int x, int y, bool shift = false) { mouse.OnMouseDrag(CMouseEvent(x, y, shift)); }
    void Release(int x, int y, bool shift = false)
    {
        mouse.OnLeftButtonUp(CMouseEvent(x, y, shift));
    }
    // A click; with double, the second click of a double click (release and notification).
    void Click(int x = 1, int y = 1)
    {
        Press(x, y);
        Release(x, y);
    }
    void DoubleClick(int x = 1, int y = 1)
    {
        // The widget sees down, up, up and then the double click: the second press is not sent as
        // a button down.
        Click(x, y);
        Release(x, y);
        mouse.OnLeftDoubleClick(CMouseEvent(x, y));
    }
    void Enter(int x = 1, int y = 1) { mouse.OnMouseEnter(CMouseEvent(x, y)); }
    void Leave()
    {
        GUI::Private::CDummyEvent event;
        mouse.OnMouseLeave(event);
    }
    void Wheel(int delta, bool shift = false) { mouse.OnMouseWheel(CWheelEvent(delta, shift)); }
    // Sends down and up together, so a touch opened by the key is closed on return. A test of a
    // held key has to call the keyboard target directly.
    void Key(const CKeyEvent& event)
    {
        keys.OnKeyDown(event);
        keys.OnKeyUp(event);
    }

    GUI::IMouseTarget& mouse;
    GUI::IKeyboardTarget& keys;
};

} // namespace Orvex::DataModel::GUIWidgets::Tests
