/*
 * Builds mouse, key and scroll events and keeps track of the input state that follows from them.
 * The factories fill an EventState through MakeEvent, and the registered methods only read it
 * back. NoteEventSent takes the modifier flags and, for mouse events, the screen position from an
 * event, and the class-wide queries answer from those. Separately, CHandledEvent marks the event
 * that the current thread is handling for as long as the marker lives.
 */
#include "../CocoaInternal.h"
#include "AppKitInternal.h"

#include <AppKit/NSEvent.h>
#include <AppKit/OrvexDisplay.h>

#include <atomic>
#include <mutex>

namespace
{

struct EventState
{
    NSEventType type = 0;
    NSPoint location = {0, 0};
    NSUInteger flags = 0;
    NSTimeInterval time = 0;
    // The window is kept as a number and not as a pointer, so an event neither owns its window nor
    // dangles when the window goes away.
    NSInteger windowNumber = 0;
    NSInteger clickCount = 0;
    NSInteger buttonNumber = 0;
    id characters = nil;                  // retained
    id charactersIgnoringModifiers = nil; // retained
    BOOL isARepeat = NO;
    unsigned short keyCode = 0;
    CGFloat deltaX = 0;
    CGFloat deltaY = 0;
    CFAbsoluteTime made = 0; // when the event was made, on the clock of CFAbsoluteTimeGetCurrent
};

Ivar stateIvar = nullptr;

EventState& State(id self)
{
    return OrvexCocoa::StateOf<EventState>(self, stateIvar);
}

// The flags of the event last given to NoteEventSent, 0 before the first. A single atomic number
// needs no lock.
std::atomic<NSUInteger> currentFlags{0};
// The event a window of the thread is handling (its sendEvent: is running), null between events.
thread_local NSEvent* handling = nullptr;
// Guards both coordinates together, so that a reader cannot get x from one position and y from
// another.
std::mutex mouseLock;
NSPoint mouseLocation = {0, 0};

void Dealloc(id self, SEL _cmd)
{
    objc_release(State(self).characters);
    objc_release(State(self).charactersIgnoringModifiers);
    OrvexCocoa::FreeState<EventState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSEvent::classObject(), self, _cmd);
}

NSEventType Type(id self, SEL)
{
    return State(self).type;
}

NSUInteger ModifierFlags(id self, SEL)
{
    return State(self).flags;
}

NSTimeInterval Timestamp(id self, SEL)
{
    return State(self).time;
}

id Window(id self, SEL)
{
    // Looked up afresh on each call, so the answer can change during the life of the event.
    return OrvexCocoa::WindowWithNumber(State(self).windowNumber);
}

NSInteger WindowNumber(id self, SEL)
{
    return State(self).windowNumber;
}

NSPoint LocationInWindow(id self, SEL)
{
    return State(self).location;
}

NSInteger ClickCount(id self, SEL)
{
    return State(self).clickCount;
}

NSInteger ButtonNumber(id self, SEL)
{
    return State(self).buttonNumber;
}

id Characters(id self, SEL)
{
    return State(self).characters;
}

id CharactersIgnoringModifiers(id self, SEL)
{
    return State(self).charactersIgnoringModifiers;
}

BOOL IsARepeat(id self, SEL)
{
    return State(self).isARepeat;
}

unsigned short KeyCode(id self, SEL)
{
    return State(self).keyCode;
}

CGFloat DeltaX(id self, SEL)
{
    return State(self).deltaX;
}

CGFloat DeltaY(id self, SEL)
{
    return State(self).deltaY;
}

NSEvent* MakeEvent(NSEventType type, NSPoint location, NSUInteger flags, NSTimeInterval time,
                   NSInteger windowNumber)
{
    NSEvent* event = NSEvent::alloc()->init();
    EventState& state = State(event);
    state.type = type;
    state.location = location;
    state.flags = flags;
    state.time = time;
    state.windowNumber = windowNumber;
    // Kept apart from the timestamp, which is whatever the caller passed in and need not be on
    // this clock.
    state.made = CFAbsoluteTimeGetCurrent();
    event->autorelease();
    return event;
}

id CopyString(NSString* text)
{
    // Returns an owned copy that Dealloc releases. Null stays nil here, so an event made without
    // text reports nil and not an empty string.
    return text == nullptr ? nil : NSString::alloc()->initWithUTF8String(text->UTF8String());
}

} // namespace

NSEvent* NSEvent::
    mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
        NSEventType type, NSPoint location, NSUInteger flags, NSTimeInterval time,
        NSInteger windowNumber, NSGraphicsContext*, NSInteger, NSInteger clickCount, float)
{
    NSEvent* event = MakeEvent(type, location, flags, time, windowNumber);
    State(event).clickCount = clickCount;
    const bool right =
        type == NSRightMouseDown || type == NSRightMouseUp || type == NSRightMouseDragged;
    const bool other =
        type == NSOtherMouseDown || type == NSOtherMouseUp || type == NSOtherMouseDragged;
    // The number follows from the type alone: NSRightMouseUp gives 1, NSOtherMouseDragged gives 2,
    // and left button or movement events give 0. Further buttons are not told apart.
    State(event).buttonNumber = right ? 1 : other ? 2 : 0;
    return event;
}

NSEvent* NSEvent::
    keyEventWithType_location_modifierFlags_timestamp_windowNumber_context_characters_charactersIgnoringModifiers_isARepeat_keyCode(
        NSEventType type, NSPoint location, NSUInteger flags, NSTimeInterval time,
        NSInteger windowNumber, NSGraphicsContext*, NSString* characters,
        NSString* charactersIgnoringModifiers, BOOL isARepeat, unsigned short keyCode)
{
    NSEvent* event = MakeEvent(type, location, flags, time, windowNumber);
    EventState& state = State(event);
    // Mouse and scroll events skip this step, so their character methods return nil.
    state.characters = CopyString(characters);
    state.charactersIgnoringModifiers = CopyString(charactersIgnoringModifiers);
    state.isARepeat = isARepeat;
    state.keyCode = keyCode;
    return event;
}

NSUInteger NSEvent::modifierFlags_()
{
    return currentFlags.load();
}

NSPoint NSEvent::mouseLocation()
{
    std::lock_guard<std::mutex> guard(mouseLock);
    // The leading colons pick the variable; the bare name would mean this method itself.
    return ::mouseLocation;
}

NSEvent* OrvexScrollWheelEvent(NSPoint location, NSUInteger flags, NSInteger windowNumber,
                               CGFloat deltaX, CGFloat deltaY)
{
    // Scroll events carry a timestamp of 0, while their made time is still filled in by MakeEvent.
    NSEvent* event = MakeEvent(NSScrollWheel, location, flags, 0, windowNumber);
    State(event).deltaX = deltaX;
    State(event).deltaY = deltaY;
    return event;
}

void OrvexDisplaySetMouseLocation(NSPoint location)
{
    std::lock_guard<std::mutex> guard(mouseLock);
    mouseLocation = location;
}

namespace OrvexCocoa
{

void NoteEventSent(NSEvent* event)
{
    EventState& state = State(event);
    // Taken from events of every type, so a key event updates the flags too.
    currentFlags = state.flags;
    const NSEventType type = state.type;
    // The first range relies on the numeric order of the event types, from the left button going
    // down to the mouse leaving an area. Scrolling and the other buttons have values outside it
    // and are tested separately.
    const bool mouse = (type >= NSLeftMouseDown && type <= NSMouseExited) ||
                       type == NSScrollWheel ||
                       (type >= NSOtherMouseDown && type <= NSOtherMouseDragged);
    // Without a known window the location cannot be turned into screen coordinates, so the last
    // position stays.
    NSWindow* window = WindowWithNumber(state.windowNumber);
    if (mouse && window != nullptr)
    {
        // The conversion is an argument and finishes before the function takes mouseLock, so no
        // window code runs under the lock.
        OrvexDisplaySetMouseLocation(window->convertBaseToScreen(state.location));
    }
}

NSPoint CurrentMouseLocation()
{
    return NSEvent::mouseLocation();
}

NSUInteger CurrentModifierFlags()
{
    return currentFlags.load();
}

// Markers nest: if handling event A leads to event B on the same thread, B's marker saves A and
// puts it back when it ends. They must therefore end in the reverse order of their making, as
// local variables do. The event is not retained and has to outlive its marker.
CHandledEvent::CHandledEvent(NSEvent* event) : previous(handling)
{
    handling = event;
}

CHandledEvent::~CHandledEvent()
{
    handling = previous;
}

NSEvent* EventBeingHandled()
{
    // The variable belongs to the thread, so a thread that is handling nothing gets null even
    // while another is busy.
    return handling;
}

CFAbsoluteTime EventMadeTime(NSEvent* event)
{
    // Null is allowed and gives 0, so the result of EventBeingHandled can be passed straight in.
    return event != nullptr ? State(event).made : 0;
}

void BuildNSEventClass()
{
    CClassBuilder builder("NSEvent", NSObject::classObject());
    stateIvar = builder.StateVariable("_orvexEventState");
    builder.Method("dealloc", &Dealloc)
        .Method("type", &Type)
        .Method("modifierFlags", &ModifierFlags)
        .Method("timestamp", &Timestamp)
        .Method("window", &Window)
        .Method("windowNumber", &WindowNumber)
        .Method("locationInWindow", &LocationInWindow)
        .Method("clickCount", &ClickCount)
        .Method("buttonNumber", &ButtonNumber)
        .Method("characters", &Characters)
        .Method("charactersIgnoringModifiers", &CharactersIgnoringModifiers)
        .Method("isARepeat", &IsARepeat)
        .Method("keyCode", &KeyCode)
        .Method("deltaX", &DeltaX)
        .Method("deltaY", &DeltaY)
        .Register();
}

} // namespace OrvexCocoa
