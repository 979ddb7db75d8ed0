/*
 * Implements NSButton: its type, title and on/off/mixed state, how input becomes a click, and how
 * it is drawn. Mouse, space key and performClick: all end in Click, which first steps the state as
 * the type asks and then sends the control's action to its target. Each button's values live in a
 * record reached through one class-wide variable, which BuildNSButtonClass must set before a
 * button is made. Drawing only reads that record, so setters that change the look ask for a
 * redraw.
 */
#include "../CocoaInternal.h"
#include "ControlsInternal.h"

#include <AppKit/NSButton.h>
#include <AppKit/NSEvent.h>
#include <AppKit/NSWindow.h>

#include <algorithm>

namespace
{

// The title is owned by this record and released in Dealloc. NSMixedState may be held only while
// allowsMixed is true; the setters and StepState keep to that.
struct ButtonState
{
    NSButtonType type = NSMomentaryPushInButton;
    NSBezelStyle bezel = NSRoundedBezelStyle;
    bool allowsMixed = false;
    id title = nil; // retained
    NSInteger state = NSOffState;
    bool pressed = false; // a press inside the button waits for its release
};

Ivar stateIvar = nullptr;

ButtonState& State(id self)
{
    return OrvexCocoa::StateOf<ButtonState>(self, stateIvar);
}

// Sent as a message, so a subclass that overrides setNeedsDisplay: is still heard.
void Redraw(id self)
{
    objc_msgSend<void(BOOL)>(self, OBJC_SEL("setNeedsDisplay:"), YES);
}

bool Enabled(id self)
{
    return objc_msgSend<BOOL()>(self, OBJC_SEL("isEnabled")) != NO;
}

// The superclass may return another object or nil, so its result replaces self before the record
// is touched. The other fields keep the defaults given in ButtonState.
id InitWithFrame(id self, SEL _cmd, NSRect frame)
{
    self = OrvexCocoa::SendSuper<id(NSRect)>(NSButton::classObject(), self, _cmd, frame);
    if (self != nil)
    {
        State(self).title = NSString::alloc()->initWithUTF8String("Button");
    }
    return self;
}

// The title is released while the record still exists; the superclass's dealloc ends the object,
// so it comes last.
void Dealloc(id self, SEL _cmd)
{
    objc_release(State(self).title);
    OrvexCocoa::FreeState<ButtonState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSButton::classObject(), self, _cmd);
}

void SetButtonType(id self, SEL, NSButtonType type)
{
    State(self).type = type;
    Redraw(self);
}

NSBezelStyle BezelStyle(id self, SEL)
{
    return State(self).bezel;
}

void SetBezelStyle(id self, SEL, NSBezelStyle style)
{
    State(self).bezel = style;
    Redraw(self);
}

BOOL AllowsMixedState(id self, SEL)
{
    return State(self).allowsMixed ? YES : NO;
}

void SetAllowsMixedState(id self, SEL, BOOL allows)
{
    ButtonState& state = State(self);
    state.allowsMixed = allows != NO;
    // Turning mixed off while the button is mixed makes it on, so no button is left in a state it
    // no longer allows.
    if (!state.allowsMixed && state.state == NSMixedState)
    {
        state.state = NSOnState;
    }
}

id Title(id self, SEL)
{
    return State(self).title;
}

void SetTitle(id self, SEL, id title)
{
    NSString* string = objc_as<NSString>(title);
    // The copy is made before the old title is released, since the argument may be that same
    // title. Nil or a non-string gives an empty title.
    id copy = NSString::alloc()->initWithUTF8String(string != nullptr ? string->UTF8String() : "");
    objc_release(State(self).title);
    State(self).title = copy;
    Redraw(self);
}

NSInteger StateMessage(id self, SEL)
{
    return State(self).state;
}

void SetStateMessage(id self, SEL, NSInteger value)
{
    ButtonState& state = State(self);
    // Any number is brought down to one of three states. 5 gives on; -1 gives mixed where mixed is
    // allowed and on where it isn't. No action is sent from here: only a click does that.
    const NSInteger next = value == NSOffState              ? NSOffState
                           : value < 0 && state.allowsMixed ? NSMixedState
                                                            : NSOnState;
    if (next != state.state)
    {
        state.state = next;
        Redraw(self);
    }
}

// The state after a click of the button's type (momentary types keep theirs).
void StepState(id self)
{
    ButtonState& state = State(self);
    switch (state.type)
    {
    case NSPushOnPushOffButton:
    case NSToggleButton:
    case NSSwitchButton:
    case NSOnOffButton:
        if (state.allowsMixed)
        {
            // With mixed allowed, clicks go from off to mixed, to on and back to off.
            state.state = state.state == NSOnState    ? NSOffState
                          : state.state == NSOffState ? NSMixedState
                                                      : NSOnState;
        }
        else
        {
            state.state = state.state == NSOffState ? NSOnState : NSOffState;
        }
        Redraw(self);
        break;
    case NSRadioButton:
        // A click turns a radio button on and never off. Nothing here touches the other buttons of
        // a group.
        state.state = NSOnState;
        Redraw(self);
        break;
    default:
        break;
    }
}

// The state steps first, so the action's receiver reads the new state when it asks the sender.
void Click(id self)
{
    StepState(self);
    NSControl* control = static_cast<NSControl*>(self);
    control->sendAction_to(control->action(), control->target());
}

// Clicks at once, without the pressed look; a disabled button ignores it.
void PerformClick(id self, SEL, id)
{
    if (Enabled(self))
    {
        Click(self);
    }
}

void MouseDown(id self, SEL, id)
{
    if (Enabled(self))
    {
        // Nothing is clicked yet: the press is only remembered, and MouseUp decides.
        State(self).pressed = true;
        Redraw(self);
    }
}

void MouseUp(id self, SEL, id object)
{
    ButtonState& state = State(self);
    // A release without a press begun here, such as one on a button disabled at the time of the
    // press, does nothing.
    if (!state.pressed)
    {
        return;
    }
    // Cleared before the checks below, so a button disabled during the press, or released outside,
    // doesn't stay drawn as pressed.
    state.pressed = false;
    Redraw(self);
    NSEvent* event = objc_as<NSEvent>(object);
    if (event == nullptr || !Enabled(self))
    {
        return;
    }
    NSView* view = static_cast<NSView*>(self);
    // The event's point is in window coordinates, which the null view stands for; it must be in
    // the button's own before it is compared with the bounds.
    const NSPoint point = view->convertPoint_fromView(event->locationInWindow(), nullptr);
    if (NSMouseInRect(point, view->bounds(), view->isFlipped()))
    {
        Click(self);
    }
}

void KeyDown(id self, SEL _cmd, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    NSString* characters = event != nullptr ? event->characters() : nullptr;
    // Only a single space clicks. Other keys, and a space on a disabled button, go on to the
    // superclass so that they can be handled elsewhere.
    if (characters != nullptr && characters->length() == 1 &&
        characters->characterAtIndex(0) == ' ' && Enabled(self))
    {
        Click(self);
        return;
    }
    OrvexCocoa::SendSuper<void(id)>(NSButton::classObject(), self, _cmd, object);
}

// A disabled button declines the keyboard focus.
BOOL AcceptsFirstResponder(id self, SEL)
{
    return Enabled(self) ? YES : NO;
}

void DrawRect(id self, SEL, NSRect)
{
    using namespace OrvexCocoa;
    CGContextRef context = CurrentQuartzContext();
    if (context == nullptr)
    {
        return;
    }
    const ButtonState& state = State(self);
    NSControl* control = static_cast<NSControl*>(self);
    const NSRect bounds = control->bounds();
    const bool enabled = Enabled(self);
    const CRGB text = enabled ? CRGB{0, 0, 0} : CRGB{0.55, 0.55, 0.55};
    const char* title = state.title != nil ? static_cast<NSString*>(state.title)->UTF8String() : "";
    const bool focused = HasKeyboardFocus(self);
    if (state.type == NSSwitchButton || state.type == NSRadioButton)
    {
        // A 14-pixel box at the left, vertically centred, then the title: a check mark in the
        // box of a check box that is on, a dash when mixed; a dot in a radio button's.
        const CGFloat side = bounds.size.height < 14 ? bounds.size.height : 14;
        // In bounds 22 high the box is 14 and starts at (22 - 14) / 2 = 4. In bounds 10 high it
        // shrinks to 10 and starts at 0.
        const NSRect box = NSMakeRect(2, (bounds.size.height - side) / 2, side, side);
        // A disabled box is greyed whether on or off: its face and frame as well as its mark.
        FillRect(context, box,
                 !enabled        ? CRGB{0.9, 0.9, 0.9}
                 : state.pressed ? CRGB{0.8, 0.8, 0.8}
                                 : CRGB{1, 1, 1});
        FrameRect(context, box, enabled ? CRGB{0.4, 0.4, 0.4} : CRGB{0.7, 0.7, 0.7});
        const CRGB mark = enabled ? CRGB{0.1, 0.1, 0.1} : CRGB{0.55, 0.55, 0.55};
        if (state.state == NSMixedState)
        {
            // For a box of 14 the dash is 8 wide and 2 high, starting 3 in and 6 up, which centres
            // it.
            FillRect(context,
                     NSMakeRect(box.origin.x + 3, box.origin.y + side / 2 - 1, side - 6, 2), mark);
        }
        else if (state.state == NSOnState && state.type == NSSwitchButton)
        {
            DrawCheckMark(context, box, mark);
        }
        else if (state.state == NSOnState)
        {
            FillRect(context, InsetRect(box, side / 4, side / 4), mark);
        }
        // The title starts 4 past the box and ends at the right edge: in a button 100 wide with a
        // box of 14, it starts at 20 and is 80 wide.
        const NSRect label = NSMakeRect(box.origin.x + side + 4, 0, bounds.size.width - side - 6,
                                        bounds.size.height);
        DrawLabel(context, title, control->font(), label, false, 0, text);
        if (focused)
        {
            // Round the box and the title as far as it reaches.
            const CGFloat reach =
                std::min<CGFloat>(bounds.size.width, box.origin.x + side + 4 +
                                                         MeasureLabel(title, control->font()) + 6);
            // A title measuring 30 beside a box of 14 gives a ring 2 + 14 + 4 + 30 + 6 = 56 wide,
            // or the button's width if that is less.
            DrawFocusRing(context, NSMakeRect(0, 0, reach, bounds.size.height));
        }
        return;
    }
    // Types other than the two momentary ones stay down while on. Mixed is not drawn down, and a
    // momentary button looks down only during a press.
    const bool down =
        state.pressed || (state.type != NSMomentaryPushInButton &&
                          state.type != NSMomentaryLightButton && state.state == NSOnState);
    // The window's default button (the one Return presses) is drawn in the accent colour.
    NSWindow* window = control->window();
    // The null test matters: without it, a window with no default button would match a control
    // that has no cell.
    const bool isDefault = window != nullptr && window->defaultButtonCell() != nullptr &&
                           window->defaultButtonCell() == control->cell();
    // The pressed colour wins over the default button's, so a press shows on that one too.
    const CRGB face = down        ? CRGB{0.6, 0.7, 0.9}
                      : isDefault ? CRGB{0.78, 0.86, 0.98}
                                  : CRGB{0.93, 0.93, 0.93};
    FillRect(context, InsetRect(bounds, 1, 1), face);
    FrameRect(context, InsetRect(bounds, 1, 1),
              isDefault ? CRGB{0.16, 0.36, 0.78} : CRGB{0.45, 0.45, 0.45});
    // A second frame one step further in thickens the default button's border.
    if (isDefault)
    {
        FrameRect(context, InsetRect(bounds, 2, 2), CRGB{0.16, 0.36, 0.78});
    }
    DrawLabel(context, title, control->font(), bounds, true, 0, text);
    if (focused)
    {
        DrawFocusRing(context, InsetRect(bounds, 3, 3));
    }
}

} // namespace

// Lets C code read the type, for which the class table below has a setter but no getter. Null or
// an object that isn't a button gives the type a new button starts with.
extern "C" NSButtonType OrvexButtonGetType(NSButton* button)
{
    return objc_as<NSButton>(button) != nullptr ? State(button).type
                                                : NSButtonType(NSMomentaryPushInButton);
}

namespace OrvexCocoa
{

void BuildNSButtonClass()
{
    CClassBuilder builder("NSButton", NSControl::classObject());
    // Must come before Register and before the first initWithFrame:, which already writes the
    // title through this variable.
    stateIvar = builder.StateVariable("_orvexButtonState");
    builder.Method("initWithFrame:", &InitWithFrame)
        .Method("dealloc", &Dealloc)
        .Method("setButtonType:", &SetButtonType)
        .Method("bezelStyle", &BezelStyle)
        .Method("setBezelStyle:", &SetBezelStyle)
        .Method("allowsMixedState", &AllowsMixedState)
        .Method("setAllowsMixedState:", &SetAllowsMixedState)
        .Method("title", &Title)
        .Method("setTitle:", &SetTitle)
        .Method("state", &StateMessage)
        .Method("setState:", &SetStateMessage)
        .Method("performClick:", &PerformClick)
        .Method("mouseDown:", &MouseDown)
        .Method("mouseUp:", &MouseUp)
        .Method("keyDown:", &KeyDown)
        .Method("acceptsFirstResponder", &AcceptsFirstResponder)
        .Method("drawRect:", &DrawRect)
        .Register();
}

} // namespace OrvexCocoa
