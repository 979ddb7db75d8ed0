/*
 * Presents input events to C++ code as typed views over Objective-C objects. Two class-level
 * factories build mouse and key events, and the accessors read an event back by sending it the
 * selector of the same name, so the struct itself declares no data fields. Mouse and key events
 * share this one type, so a handler looks at type() first and then reads the accessors that suit
 * that kind.
 */
#pragma once

// Input events. In the offscreen back end events are made with the creation functions below (and
// OrvexScrollWheelEvent in OrvexDisplay.h) and given to a window's sendEvent: or to NSApp's
// postEvent:atStart:. Every event is autoreleased.

#include <AppKit/NSResponder.h>

// Declared but not defined here, so the compiler cannot see that it derives from an Objective-C
// object; window() therefore needs reinterpret_cast where characters() manages with static_cast.
struct NSWindow;
struct NSGraphicsContext;

typedef NSUInteger NSEventType;
// The numbering has gaps (12 to 17, 17 to 22, 22 to 25), so a type cannot index a dense table or
// be looped over.
enum
{
    NSLeftMouseDown = 1,
    NSLeftMouseUp = 2,
    NSRightMouseDown = 3,
    NSRightMouseUp = 4,
    NSMouseMoved = 5,
    NSLeftMouseDragged = 6,
    NSRightMouseDragged = 7,
    NSMouseEntered = 8,
    NSMouseExited = 9,
    NSKeyDown = 10,
    NSKeyUp = 11,
    NSFlagsChanged = 12,
    NSCursorUpdate = 17,
    NSScrollWheel = 22,
    NSOtherMouseDown = 25,
    NSOtherMouseUp = 26,
    NSOtherMouseDragged = 27
};

// Single bits, to be combined with | and tested with &: Command with Shift is (1 << 20) | (1 <<
// 17) = 0x120000, so comparing the whole value with one mask fails when another modifier is held.
enum
{
    NSAlphaShiftKeyMask = 1 << 16,
    NSShiftKeyMask = 1 << 17,
    NSControlKeyMask = 1 << 18,
    NSAlternateKeyMask = 1 << 19,
    NSCommandKeyMask = 1 << 20
};

// Character values from Unicode's private use area, found in characters() and not in keyCode().
enum
{
    NSUpArrowFunctionKey = 0xF700,
    NSDownArrowFunctionKey = 0xF701,
    NSLeftArrowFunctionKey = 0xF702,
    NSRightArrowFunctionKey = 0xF703,
    NSF1FunctionKey = 0xF704,
    NSPageUpFunctionKey = 0xF72C,
    NSPageDownFunctionKey = 0xF72D,
    NSMenuFunctionKey = 0xF735
};

struct NSEvent : NSObject
{
    OBJC_CLASS_VIEW(NSEvent)

    static NSEvent*
    mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
        NSEventType type, NSPoint location, NSUInteger flags, NSTimeInterval time,
        NSInteger windowNumber, NSGraphicsContext* context, NSInteger eventNumber,
        NSInteger clickCount, float pressure);
    static NSEvent*
    keyEventWithType_location_modifierFlags_timestamp_windowNumber_context_characters_charactersIgnoringModifiers_isARepeat_keyCode(
        NSEventType type, NSPoint location, NSUInteger flags, NSTimeInterval time,
        NSInteger windowNumber, NSGraphicsContext* context, NSString* characters,
        NSString* charactersIgnoringModifiers, BOOL isARepeat, unsigned short keyCode);

    // The modifier flags of the last event sent and the pointer's screen position.
    static NSUInteger modifierFlags_();
    static NSPoint mouseLocation();

    NSEventType type() { return objc_msgSend<NSEventType()>(this, OBJC_SEL("type")); }
    NSUInteger modifierFlags()
    {
        return objc_msgSend<NSUInteger()>(this, OBJC_SEL("modifierFlags"));
    }
    NSTimeInterval timestamp()
    {
        return objc_msgSend<NSTimeInterval()>(this, OBJC_SEL("timestamp"));
    }
    NSWindow* window()
    {
        return reinterpret_cast<NSWindow*>(objc_msgSend<id()>(this, OBJC_SEL("window")));
    }
    NSInteger windowNumber() { return objc_msgSend<NSInteger()>(this, OBJC_SEL("windowNumber")); }
    // Relative to the window, unlike mouseLocation().
    NSPoint locationInWindow()
    {
        return objc_msgSend<NSPoint()>(this, OBJC_SEL("locationInWindow"));
    }
    NSInteger clickCount() { return objc_msgSend<NSInteger()>(this, OBJC_SEL("clickCount")); }
    NSInteger buttonNumber() { return objc_msgSend<NSInteger()>(this, OBJC_SEL("buttonNumber")); }
    NSString* characters()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("characters")));
    }
    NSString* charactersIgnoringModifiers()
    {
        return static_cast<NSString*>(
            objc_msgSend<id()>(this, OBJC_SEL("charactersIgnoringModifiers")));
    }
    BOOL isARepeat() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isARepeat")); }
    unsigned short keyCode() { return objc_msgSend<unsigned short()>(this, OBJC_SEL("keyCode")); }
    CGFloat deltaX() { return objc_msgSend<CGFloat()>(this, OBJC_SEL("deltaX")); }
    CGFloat deltaY() { return objc_msgSend<CGFloat()>(this, OBJC_SEL("deltaY")); }
};
