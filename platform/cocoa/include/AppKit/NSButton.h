#pragma once

// Buttons: push buttons, on/off buttons and check boxes, by button type. A click (a press and a
// release inside the button, performClick:, or Space while the button is first responder) of an
// enabled button first sets the new state (on/off and toggle types flip it, a switch flips it
// between on and off or, with mixed state allowed, steps on, off, mixed), then sends the action.
// The stand-in delivers the press and the release as two messages (mouseDown: and mouseUp:) where
// the platform tracks the mouse inside mouseDown:; the click happens at the release.

#include <AppKit/NSControl.h>

typedef NSUInteger NSButtonType;
enum
{
    NSMomentaryLightButton = 0,
    NSPushOnPushOffButton = 1,
    NSToggleButton = 2,
    NSSwitchButton = 3,
    NSRadioButton = 4,
    NSMomentaryChangeButton = 5,
    NSOnOffButton = 6,
    NSMomentaryPushInButton = 7
};

typedef NSUInteger NSBezelStyle;
enum
{
    NSRoundedBezelStyle = 1,
    NSRegularSquareBezelStyle = 2
};

enum
{
    NSMixedState = -1,
    NSOffState = 0,
    NSOnState = 1
};

struct NSButton : NSControl
{
    OBJC_CLASS_VIEW(NSButton)

    void setButtonType(NSButtonType type)
    {
        objc_msgSend<void(NSButtonType)>(this, OBJC_SEL("setButtonType:"), type);
    }
    NSBezelStyle bezelStyle() { return objc_msgSend<NSBezelStyle()>(this, OBJC_SEL("bezelStyle")); }
    void setBezelStyle(NSBezelStyle style)
    {
        objc_msgSend<void(NSBezelStyle)>(this, OBJC_SEL("setBezelStyle:"), style);
    }
    BOOL allowsMixedState() { return objc_msgSend<BOOL()>(this, OBJC_SEL("allowsMixedState")); }
    void setAllowsMixedState(BOOL allows)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setAllowsMixedState:"), allows);
    }
    // "Button" at first.
    NSString* title()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("title")));
    }
    void setTitle(NSString* title) { objc_msgSend<void(id)>(this, OBJC_SEL("setTitle:"), title); }
    NSInteger state() { return objc_msgSend<NSInteger()>(this, OBJC_SEL("state")); }
    void setState(NSInteger state)
    {
        objc_msgSend<void(NSInteger)>(this, OBJC_SEL("setState:"), state);
    }
    void performClick(id sender)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("performClick:"), sender);
    }
};

extern "C"
{
    // Stand-in extension: the type last given to setButtonType: (the platform has no getter);
    // NSMomentaryPushInButton at first.
    NSButtonType OrvexButtonGetType(NSButton* button);
}
