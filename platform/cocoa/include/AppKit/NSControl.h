#pragma once

// Controls: views with a cell, an enabled state, a target and an action, a font and an object
// value (stringValue is the value as text). sendAction:to: sends the action to the target with
// the control as sender (nothing without an action, or when the target does not respond).
// Disabled controls take no mouse or key input. Drawing goes through the window's graphics
// context with Quartz (see NSControl.cpp for the look shared by the controls).

#include <AppKit/NSCell.h>
#include <AppKit/NSView.h>

struct NSFont;

struct NSControl : NSView
{
    OBJC_CLASS_VIEW(NSControl)

    NSCell* cell() { return static_cast<NSCell*>(objc_msgSend<id()>(this, OBJC_SEL("cell"))); }
    BOOL isEnabled() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isEnabled")); }
    void setEnabled(BOOL enabled)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setEnabled:"), enabled);
    }
    // Not retained, as on the platform.
    id target() { return objc_msgSend<id()>(this, OBJC_SEL("target")); }
    void setTarget(id target) { objc_msgSend<void(id)>(this, OBJC_SEL("setTarget:"), target); }
    SEL action() { return objc_msgSend<SEL()>(this, OBJC_SEL("action")); }
    void setAction(SEL action) { objc_msgSend<void(SEL)>(this, OBJC_SEL("setAction:"), action); }
    BOOL sendAction_to(SEL action, id target)
    {
        return objc_msgSend<BOOL(SEL, id)>(this, OBJC_SEL("sendAction:to:"), action, target);
    }
    // Nil until one is set: the control then draws with the system font of size 13.
    NSFont* font() { return reinterpret_cast<NSFont*>(objc_msgSend<id()>(this, OBJC_SEL("font"))); }
    void setFont(NSFont* font)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setFont:"), reinterpret_cast<id>(font));
    }
    id objectValue() { return objc_msgSend<id()>(this, OBJC_SEL("objectValue")); }
    void setObjectValue(id value)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setObjectValue:"), value);
    }
    // Never nil: the empty string for no value.
    NSString* stringValue()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("stringValue")));
    }
    void setStringValue(NSString* value)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setStringValue:"), value);
    }
};
