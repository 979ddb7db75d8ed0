/*
 * Gives views the common parts of a control: a cell, an enabled flag, a target with an action, a
 * font and a value. The setters for the flag, font and value store their argument and then ask for
 * a redraw. The string methods keep nothing of their own: they read and write through objectValue
 * and setObjectValue:, so a subclass that overrides those two changes the string methods as well.
 */
#include "../CocoaInternal.h"
#include "ControlsInternal.h"

#include <AppKit/NSControl.h>
#include <Foundation/NSNumber.h>

#include <string>

namespace
{

struct ControlState
{
    id cell = nil;   // retained
    // Not owning the target avoids a cycle when the target also owns the control.
    id target = nil; // not retained
    SEL action = nullptr;
    bool enabled = true;
    id font = nil;  // retained
    id value = nil; // retained
};

Ivar stateIvar = nullptr;

ControlState& State(id self)
{
    return OrvexCocoa::StateOf<ControlState>(self, stateIvar);
}

id InitWithFrame(id self, SEL _cmd, NSRect frame)
{
    self = OrvexCocoa::SendSuper<id(NSRect)>(NSControl::classObject(), self, _cmd, frame);
    if (self != nil)
    {
        NSCell* cell = NSCell::alloc()->init();
        cell->setControlView(static_cast<NSView*>(self));
        // The reference from alloc becomes the control's own, so no further retain is needed. The
        // cell points back without retaining, which keeps the two from holding each other alive.
        State(self).cell = cell;
    }
    return self;
}

void Dealloc(id self, SEL _cmd)
{
    ControlState& state = State(self);
    if (state.cell != nil)
    {
        // Someone else may still hold the cell after the control is gone, so its back pointer is
        // cleared first.
        static_cast<NSCell*>(state.cell)->setControlView(nullptr);
    }
    objc_release(state.cell);
    objc_release(state.font);
    objc_release(state.value);
    OrvexCocoa::FreeState<ControlState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSControl::classObject(), self, _cmd);
}

id Cell(id self, SEL)
{
    return State(self).cell;
}

BOOL IsEnabled(id self, SEL)
{
    return State(self).enabled ? YES : NO;
}

void SetEnabled(id self, SEL, BOOL enabled)
{
    State(self).enabled = enabled != NO;
    objc_msgSend<void(BOOL)>(self, OBJC_SEL("setNeedsDisplay:"), YES);
}

id Target(id self, SEL)
{
    return State(self).target;
}

void SetTarget(id self, SEL, id target)
{
    State(self).target = target;
}

SEL Action(id self, SEL)
{
    return State(self).action;
}

void SetAction(id self, SEL, SEL action)
{
    State(self).action = action;
}

BOOL SendActionTo(id self, SEL, SEL action, id target)
{
    // The checks run from cheap to costly, and a target without the method gives NO instead of an
    // unknown selector error.
    if (action == nullptr || target == nil ||
        !objc_msgSend<BOOL(SEL)>(target, OBJC_SEL("respondsToSelector:"), action))
    {
        return NO;
    }
    // The control passes itself as the sender.
    objc_msgSend<void(id)>(target, action, self);
    return YES;
}

id Font(id self, SEL)
{
    return State(self).font;
}

void SetFont(id self, SEL, id font)
{
    ControlState& state = State(self);
    // Retaining first matters when the same font is set again: releasing first could destroy it
    // before it is stored.
    objc_retain(font);
    objc_release(state.font);
    state.font = font;
    objc_msgSend<void(BOOL)>(self, OBJC_SEL("setNeedsDisplay:"), YES);
}

id ObjectValue(id self, SEL)
{
    return State(self).value;
}

void SetObjectValue(id self, SEL, id value)
{
    ControlState& state = State(self);
    // Same order as in SetFont, for a value that is set to itself.
    objc_retain(value);
    objc_release(state.value);
    state.value = value;
    objc_msgSend<void(BOOL)>(self, OBJC_SEL("setNeedsDisplay:"), YES);
}

id StringValue(id self, SEL)
{
    id value = objc_msgSend<id()>(self, OBJC_SEL("objectValue"));
    if (NSString* string = objc_as<NSString>(value))
    {
        return string;
    }
    if (NSNumber* number = objc_as<NSNumber>(value))
    {
        // Numbers are shown as integers, so a value of 3.7 reads as "3".
        return NSString::stringWithUTF8String(std::to_string(number->integerValue()).c_str());
    }
    return NSString::string();
}

void SetStringValue(id self, SEL, id value)
{
    // The text is copied, so later changes to a mutable string do not reach the control. Nil or an
    // object that is not a string is stored as an empty string.
    NSString* string = objc_as<NSString>(value);
    NSString* copy =
        NSString::alloc()->initWithUTF8String(string != nullptr ? string->UTF8String() : "");
    objc_msgSend<void(id)>(self, OBJC_SEL("setObjectValue:"), copy);
    // SetObjectValue has taken its own reference, so the one from alloc is given up here.
    copy->release();
}

} // namespace

namespace OrvexCocoa
{

void BuildNSControlClass()
{
    CClassBuilder builder("NSControl", NSView::classObject());
    stateIvar = builder.StateVariable("_orvexControlState");
    builder.Method("initWithFrame:", &InitWithFrame)
        .Method("dealloc", &Dealloc)
        .Method("cell", &Cell)
        .Method("isEnabled", &IsEnabled)
        .Method("setEnabled:", &SetEnabled)
        .Method("target", &Target)
        .Method("setTarget:", &SetTarget)
        .Method("action", &Action)
        .Method("setAction:", &SetAction)
        .Method("sendAction:to:", &SendActionTo)
        .Method("font", &Font)
        .Method("setFont:", &SetFont)
        .Method("objectValue", &ObjectValue)
        .Method("setObjectValue:", &SetObjectValue)
        .Method("stringValue", &StringValue)
        .Method("setStringValue:", &SetStringValue)
        .Register();
}

} // namespace OrvexCocoa
