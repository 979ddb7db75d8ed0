// Tracking areas and the offscreen back end's delivery of pointer entries, exits and moves.

#include "../CocoaInternal.h"
#include "../Foundation/FoundationInternal.h"
#include "AppKitInternal.h"
#include "ToolTipTracking.h"

#include <AppKit/NSTrackingArea.h>

#include <vector>

namespace
{

// Turns one pointer event of a window into exit, entry, cursor-update and move messages to the
// owners of the areas in its view tree. DeliverTrackingEvents collects the areas, tests them all
// against the pointer, then sends exits before entries and moves; ExitTrackingAreas runs the exit
// half alone. What links one event to the next is each area's inside flag, which is compared with
// the new test to find a crossing. BuildNSTrackingAreaClass has to run before the rest, as the
// state is reached through the variable it registers.
struct AreaState
{
    NSRect rect = {{0, 0}, {0, 0}};
    NSTrackingAreaOptions options = 0;
    // The owner has to outlive the area's use in a view, since SendToOwner messages this pointer.
    id owner = nil;    // not retained
    id userInfo = nil; // retained
    // The side last recorded for the area, not always where the pointer is: it stays unchanged
    // while a drag is not heard.
    bool inside = false;
};

Ivar stateIvar = nullptr;

AreaState& State(id self)
{
    return OrvexCocoa::StateOf<AreaState>(self, stateIvar);
}

id InitWithRect(id self, SEL, NSRect rect, NSUInteger options, id owner, id userInfo)
{
    self = OrvexCocoa::SendSuper<id()>(NSTrackingArea::classObject(), self, OBJC_SEL("init"));
    if (self == nil)
    {
        return nil;
    }
    AreaState& state = State(self);
    state.rect = rect;
    state.options = options;
    state.owner = owner;
    state.userInfo = objc_retain(userInfo);
    // An area that assumes inside gets no entry if the first event lies in it, but does get an
    // exit if that event lies outside.
    state.inside = (options & NSTrackingAssumeInside) != 0;
    return self;
}

// The user info is released while the state still holds its pointer; the superclass goes last
// because it ends the object.
void Dealloc(id self, SEL _cmd)
{
    objc_release(State(self).userInfo);
    OrvexCocoa::FreeState<AreaState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSTrackingArea::classObject(), self, _cmd);
}

NSRect Rect(id self, SEL)
{
    return State(self).rect;
}

NSUInteger Options(id self, SEL)
{
    return State(self).options;
}

id Owner(id self, SEL)
{
    return State(self).owner;
}

id UserInfo(id self, SEL)
{
    return State(self).userInfo;
}

// An owner's handler may take views or areas out of the window, so both are held until
// ReleaseTracked.
struct Tracked
{
    id view; // retained for the delivery
    id area; // retained for the delivery
};

// Goes depth first, a view's own areas before those of its subviews, so entries reach outer views
// before inner ones.
void Collect(NSView* view, std::vector<Tracked>& out)
{
    NSArray* areas = view->trackingAreas();
    const NSUInteger count = areas != nullptr ? areas->count() : 0;
    for (NSUInteger index = 0; index < count; ++index)
    {
        out.push_back(Tracked{objc_retain(view), objc_retain(areas->objectAtIndex(index))});
    }
    NSArray* subviews = view->subviews();
    const NSUInteger subviewCount = subviews != nullptr ? subviews->count() : 0;
    for (NSUInteger index = 0; index < subviewCount; ++index)
    {
        Collect(static_cast<NSView*>(subviews->objectAtIndex(index)), out);
    }
}

bool InBounds(NSView* view, NSPoint base)
{
    const NSPoint local = view->convertPoint_fromView(base, nullptr);
    return NSPointInRect(local, view->bounds());
}

// Whether the point (window base coordinates) lies in the area of the view.
bool Contains(NSView* view, id area, NSPoint base)
{
    // A view that is hidden or has no window contains nothing, so an area that was inside is left
    // at the next event heard.
    if (view->window() == nullptr || view->isHiddenOrHasHiddenAncestor() != NO)
    {
        return false;
    }
    const AreaState& state = State(area);
    // Without this option the stored rect alone decides, in the view's coordinates; superviews do
    // not clip it.
    if ((state.options & NSTrackingInVisibleRect) == 0)
    {
        return NSPointInRect(view->convertPoint_fromView(base, nullptr), state.rect);
    }
    // Here the stored rect is ignored and the point must lie in the bounds of the view and of
    // every ancestor. With a view 100 wide in a superview 60 wide at the same origin, x = 80 is
    // outside.
    for (NSView* level = view; level != nullptr; level = level->superview())
    {
        if (!InBounds(level, base))
        {
            return false;
        }
    }
    return true;
}

NSEvent* MakeCrossingEvent(NSEventType type, NSEvent* event)
{
    return NSEvent::
        mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, event->locationInWindow(), event->modifierFlags(), event->timestamp(),
            event->windowNumber(), nullptr, 0, 0, 0);
}

void SendToOwner(id area, SEL message, NSEvent* event)
{
    id owner = State(area).owner;
    if (owner != nil && objc_msgSend<BOOL(SEL)>(owner, OBJC_SEL("respondsToSelector:"), message))
    {
        objc_msgSend<void(id)>(owner, message, reinterpret_cast<id>(event));
    }
}

// Whether the area hears of this event: during drags only areas enabled during drags do.
bool Hears(id area, bool dragging)
{
    return !dragging || (State(area).options & NSTrackingEnabledDuringMouseDrag) != 0;
}

// Every area that the pointer was in and is not in now (now[index] false) is left.
void SendExits(const std::vector<Tracked>& tracked, const std::vector<bool>& now, bool dragging,
               NSEvent* event)
{
    for (size_t index = 0; index < tracked.size(); ++index)
    {
        id area = tracked[index].area;
        AreaState& state = State(area);
        // An unheard drag leaves the flag set, so an area left during the drag gets its exit with
        // the first later event outside it that is not a drag.
        if (!Hears(area, dragging) || !state.inside || now[index])
        {
            continue;
        }
        // Cleared even when no exit is wanted, because cursor updates and moves depend on the flag
        // too, and before sending, so a nested delivery does not repeat the exit.
        state.inside = false;
        if (state.options & NSTrackingMouseEnteredAndExited)
        {
            SendToOwner(area, OBJC_SEL("mouseExited:"), MakeCrossingEvent(NSMouseExited, event));
        }
    }
}

void ReleaseTracked(std::vector<Tracked>& tracked)
{
    for (Tracked& entry : tracked)
    {
        objc_release(entry.area);
        objc_release(entry.view);
    }
}

} // namespace

namespace OrvexCocoa
{

// Puts the flag back to its initial value, so an area added again starts afresh.
void NoteTrackingAreaRemoved(id area)
{
    if (objc_as<NSTrackingArea>(area) != nullptr)
    {
        State(area).inside = (State(area).options & NSTrackingAssumeInside) != 0;
    }
}

void DeliverTrackingEvents(NSWindow* window, NSEvent* event)
{
    NSView* content = window->contentView();
    if (content == nullptr)
    {
        return;
    }
    const NSEventType type = event->type();
    const bool dragging =
        type == NSLeftMouseDragged || type == NSRightMouseDragged || type == NSOtherMouseDragged;
    const NSPoint base = event->locationInWindow();
    std::vector<Tracked> tracked;
    Collect(content, tracked);

    // All areas are tested before any message goes out, so a handler that moves views cannot alter
    // this event's result.
    std::vector<bool> now(tracked.size(), false);
    for (size_t index = 0; index < tracked.size(); ++index)
    {
        now[index] = Contains(static_cast<NSView*>(tracked[index].view), tracked[index].area, base);
    }
    // Exits first, so that an owner sees the pointer leave one area before it enters the next.
    SendExits(tracked, now, dragging, event);
    for (size_t index = 0; index < tracked.size(); ++index)
    {
        id area = tracked[index].area;
        AreaState& state = State(area);
        if (!Hears(area, dragging) || !now[index])
        {
            continue;
        }
        if (!state.inside)
        {
            state.inside = true;
            if (state.options & NSTrackingMouseEnteredAndExited)
            {
                SendToOwner(area, OBJC_SEL("mouseEntered:"),
                            MakeCrossingEvent(NSMouseEntered, event));
            }
            if (state.options & NSTrackingCursorUpdate)
            {
                SendToOwner(area, OBJC_SEL("cursorUpdate:"),
                            MakeCrossingEvent(NSCursorUpdate, event));
            }
        }
        // The flag is read again because a handler just called may have caused
        // NoteTrackingAreaRemoved to clear it. An entering pointer can bring both an entry and a
        // move from one event; drags bring no moves.
        if (!dragging && (state.options & NSTrackingMouseMoved) && State(area).inside)
        {
            SendToOwner(area, OBJC_SEL("mouseMoved:"), event);
        }
    }
    ReleaseTracked(tracked);
}

void ExitTrackingAreas(NSWindow* window, NSEvent* event)
{
    NoteToolTipPointerLeft(window);
    NSView* content = window->contentView();
    if (content == nullptr)
    {
        return;
    }
    std::vector<Tracked> tracked;
    Collect(content, tracked);
    // With every area counted as outside and dragging false, areas not enabled during drags get
    // their exit as well.
    SendExits(tracked, std::vector<bool>(tracked.size(), false), false, event);
    ReleaseTracked(tracked);
}

void BuildNSTrackingAreaClass()
{
    if (stateIvar != nullptr)
    {
        return; // built already
    }
    CClassBuilder builder("NSTrackingArea", NSObject::classObject());
    stateIvar = builder.StateVariable("_orvexTrackingAreaState");
    builder.Method("initWithRect:options:owner:userInfo:", &InitWithRect)
        .Method("dealloc", &Dealloc)
        .Method("rect", &Rect)
        .Method("options", &Options)
        .Method("owner", &Owner)
        .Method("userInfo", &UserInfo)
        .Register();
}

} // namespace OrvexCocoa
