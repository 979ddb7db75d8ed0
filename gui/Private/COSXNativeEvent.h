#pragma once

// Native messages received by the toolkit's view and window classes, one kind per message
// shape. Each records the receiver, the selector and the argument; CallSuper sends the same
// message with the same argument to a superclass's implementation (the platform's own handling)
// and keeps the answer of messages that have one, which the code that built the event reads
// afterwards. CallSuper does nothing when the selector or the class is null or the class does not
// respond to the selector. Built on the stack by the receiving method, for one call; nothing is
// retained. Main (GUI) thread.

#include "gui/IEvent.h"
#include "gui/INativeEvent.h"

#include <Foundation/NSGeometry.h>

namespace Orvex
{
namespace GUI
{
namespace Private
{

// A message without argument (and without answer).
class COSXNativeEvent : public virtual IEvent, public virtual INativeEvent
{
public:
    COSXNativeEvent(id receiver, SEL selector) : receiver(receiver), selector(selector) {}
    ~COSXNativeEvent() override {}

    INativeEvent& GetNativeEvent() const override { return const_cast<COSXNativeEvent&>(*this); }
    void CallSuper(Class superclass) override;
    id GetReceiver() const override { return receiver; }
    SEL GetSelector() const override { return selector; }
    NSEvent* GetNSEvent() const override { return nullptr; }
    void* GetArgument() const override { return nullptr; }

protected:
    // Whether CallSuper may send the message to the superclass.
    bool CanCallSuper(Class superclass) const;

    id receiver;
    SEL selector;
};

// A message with one NSEvent (mouse, key, scroll, flags, tracking). An argument that is not an
// NSEvent is not kept, and CallSuper then sends nothing.
class COSXNativeNSEvent : public COSXNativeEvent
{
public:
    COSXNativeNSEvent(id receiver, SEL selector, id argument);

    void CallSuper(Class superclass) override;
    NSEvent* GetNSEvent() const override { return event; }

private:
    NSEvent* event;
};

// drawRect: with its rectangle.
class COSXNativeDrawEvent : public COSXNativeEvent
{
public:
    COSXNativeDrawEvent(id receiver, SEL selector, NSRect rect)
        : COSXNativeEvent(receiver, selector), rect(rect)
    {
    }

    void CallSuper(Class superclass) override;
    // The address of the rectangle.
    void* GetArgument() const override { return const_cast<NSRect*>(&rect); }

private:
    NSRect rect;
};

// hitTest: with its point; the answered view is the result (nil at first).
class COSXNativeHitTestEvent : public COSXNativeEvent
{
public:
    COSXNativeHitTestEvent(id receiver, SEL selector, NSPoint point)
        : COSXNativeEvent(receiver, selector), point(point), result(nullptr)
    {
    }

    void CallSuper(Class superclass) override;
    // The address of the point.
    void* GetArgument() const override { return const_cast<NSPoint*>(&point); }
    id GetResult() const { return result; }
    void SetResult(id view) { result = view; }

private:
    NSPoint point;
    id result;
};

// A message with one BOOL argument (setEnabled:).
class COSXNativeBoolEvent : public COSXNativeEvent
{
public:
    COSXNativeBoolEvent(id receiver, SEL selector, BOOL value)
        : COSXNativeEvent(receiver, selector), value(value)
    {
    }

    void CallSuper(Class superclass) override;
    BOOL GetValue() const { return value; }

private:
    BOOL value;
};

// A message without argument that answers a BOOL; the answer is the result (NO at first).
class COSXNativeBoolReturnEvent : public COSXNativeEvent
{
public:
    COSXNativeBoolReturnEvent(id receiver, SEL selector)
        : COSXNativeEvent(receiver, selector), result(NO)
    {
    }

    void CallSuper(Class superclass) override;
    BOOL GetResult() const { return result; }
    void SetResult(BOOL answer) { result = answer; }

private:
    BOOL result;
};

// A message with one object argument (a delegate notification).
class COSXNativeNotificationEvent : public COSXNativeEvent
{
public:
    COSXNativeNotificationEvent(id receiver, SEL selector, id object)
        : COSXNativeEvent(receiver, selector), object(object)
    {
    }

    void CallSuper(Class superclass) override;
    id GetObject() const { return object; }

private:
    id object;
};

} // namespace Private
} // namespace GUI
} // namespace Orvex
