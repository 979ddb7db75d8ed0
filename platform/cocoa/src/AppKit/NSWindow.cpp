#include "../CocoaInternal.h"
#include "../Foundation/FoundationInternal.h"
#include "AppKitInternal.h"
#include "ControlsInternal.h"
#include "MenusInternal.h"
#include "ToolTipTracking.h"
#include "WindowInternal.h"
#include "X11Display.h"

#include <AppKit/NSCell.h>
#include <AppKit/NSCursor.h>
#include <AppKit/NSWindow.h>
#include <AppKit/OrvexDisplay.h>
#include <CoreGraphics/OrvexCGWindowContext.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace
{

using OrvexCocoa::WindowState;

Ivar stateIvar = nullptr;

WindowState& State(id self)
{
    return OrvexCocoa::StateOf<WindowState>(self, stateIvar);
}

NSRect ContentRect(id self)
{
    WindowState& state = State(self);
    return OrvexCocoa::ContentRectForFrame(state.frame, state.style);
}

// The live windows, by number, and the key window. Windows are used on the main thread; the list
// is locked because events and lookups may come from others.
struct WindowList
{
    std::mutex lock;
    std::vector<id> windows;
    NSInteger nextNumber = 1;
    std::atomic<id> keyWindow{nil};
};

WindowList& GetWindowList()
{
    static WindowList* list = new WindowList();
    return *list;
}

id InitWithContentRect(id self, SEL, NSRect content, NSUInteger style, NSUInteger, BOOL)
{
    self = OrvexCocoa::SendSuper<id()>(NSWindow::classObject(), self, OBJC_SEL("init"));
    if (self == nil)
    {
        return nil;
    }
    WindowState& state = State(self);
    state.style = style;
    state.frame = OrvexCocoa::FrameRectForContent(content, style);
    state.fit.document = content.size;
    state.title = NSString::alloc()->initWithUTF8String("");
    {
        WindowList& list = GetWindowList();
        std::lock_guard<std::mutex> guard(list.lock);
        state.number = list.nextNumber++;
        list.windows.push_back(self);
    }
    NSView* view =
        NSView::alloc()->initWithFrame(NSMakeRect(0, 0, content.size.width, content.size.height));
    static_cast<NSWindow*>(self)->setContentView(view);
    view->release();
    static_cast<NSWindow*>(self)->setFrame_display(state.frame, NO); // fitted to the screen
    return self;
}

id Init(id self, SEL)
{
    return static_cast<NSWindow*>(self)->initWithContentRect_styleMask_backing_defer(
        NSZeroRect, NSTitledWindowMask, NSBackingStoreBuffered, NO);
}

void Dealloc(id self, SEL _cmd)
{
    OrvexCocoa::X11WindowDeallocated(static_cast<NSWindow*>(self));
    WindowState& state = State(self);
    {
        WindowList& list = GetWindowList();
        std::lock_guard<std::mutex> guard(list.lock);
        list.windows.erase(std::remove(list.windows.begin(), list.windows.end(), self),
                           list.windows.end());
        id expected = self;
        list.keyWindow.compare_exchange_strong(expected, nil);
    }
    for (id child : state.children)
    {
        State(child).parent = nil;
    }
    if (state.parent != nil)
    {
        std::vector<id>& siblings = State(state.parent).children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    }
    OrvexCocoa::UnpinButtonRow(self);
    if (state.contentView != nil)
    {
        OrvexCocoa::MoveViewTreeToWindow(static_cast<NSView*>(state.contentView), nullptr);
        objc_release(state.contentView);
    }
    objc_release(state.mouseTarget);
    objc_release(state.title);
    for (id button : state.buttons)
    {
        objc_release(button);
    }
    objc_release(state.defaultButtonCell);
    if (state.context != nullptr)
    {
        CGContextRelease(state.context);
    }
    OrvexCocoa::FreeState<WindowState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSWindow::classObject(), self, _cmd);
}

id ContentView(id self, SEL)
{
    return State(self).contentView;
}

// What the views under the pointer leave of the wheel.
void WindowScrollWheel(id self, SEL, id object)
{
    OrvexCocoa::ScrollByWheel(self, objc_as<NSEvent>(object), false);
}

void SetContentView(id self, SEL, id view)
{
    WindowState& state = State(self);
    if (view == state.contentView)
    {
        return;
    }
    objc_retain(view);
    if (view != nil && static_cast<NSView*>(view)->superview() != nullptr)
    {
        static_cast<NSView*>(view)->removeFromSuperview();
    }
    OrvexCocoa::UnpinButtonRow(self); // the old content's row goes back into it
    id old = state.contentView;
    state.contentView = nil;
    state.firstResponder = nil;
    if (old != nil)
    {
        OrvexCocoa::MoveViewTreeToWindow(static_cast<NSView*>(old), nullptr);
        objc_release(old);
    }
    State(self).contentView = view;
    if (view != nil)
    {
        const NSSize document = State(self).fit.document;
        static_cast<NSView*>(view)->setFrame(NSMakeRect(0, 0, document.width, document.height));
        OrvexCocoa::PlaceContentView(self);
        OrvexCocoa::MoveViewTreeToWindow(static_cast<NSView*>(view), static_cast<NSWindow*>(self));
        static_cast<NSView*>(view)->setNeedsDisplay(YES);
    }
}

NSRect Frame(id self, SEL)
{
    return State(self).frame;
}

void SetFrameDisplay(id self, SEL, NSRect frame, BOOL display)
{
    WindowState& state = State(self);
    // A window larger than the screen's work area shows what fits, its top edge kept.
    const NSSize document = OrvexCocoa::ContentRectForFrame(frame, state.style).size;
    const NSSize shown = OrvexCocoa::ShownContentSize(self, document);
    if (!NSEqualSizes(shown, document))
    {
        const NSRect fitted =
            OrvexCocoa::FrameRectForContent(NSRect{frame.origin, shown}, state.style);
        frame.origin.y = NSMaxY(frame) - fitted.size.height;
        frame.size = fitted.size;
    }
    const bool resized =
        !NSEqualSizes(state.frame.size, frame.size) || !NSEqualSizes(state.fit.document, document);
    state.frame = frame;
    state.fit.document = document;
    if (resized)
    {
        if (state.contentView != nil)
        {
            OrvexCocoa::PlaceContentView(self);
            static_cast<NSView*>(state.contentView)->setNeedsDisplay(YES);
        }
        NSNotificationCenter::defaultCenter()->postNotificationName_object(
            NSWindowDidResizeNotification, self);
    }
    if (display)
    {
        static_cast<NSWindow*>(self)->displayIfNeeded();
    }
}

void SetFrameOrigin(id self, SEL, NSPoint origin)
{
    State(self).frame.origin = origin;
}

// The top edge stays where it is.
void SetContentSize(id self, SEL, NSSize size)
{
    WindowState& state = State(self);
    const NSRect oldFrame = state.frame;
    NSRect frame = OrvexCocoa::FrameRectForContent(NSRect{oldFrame.origin, size}, state.style);
    frame.origin.y = NSMaxY(oldFrame) - frame.size.height;
    static_cast<NSWindow*>(self)->setFrame_display(frame, NO);
}

NSRect ContentRectForFrameRect(id self, SEL, NSRect frame)
{
    return OrvexCocoa::ContentRectForFrame(frame, State(self).style);
}

NSRect FrameRectForContentRect(id self, SEL, NSRect content)
{
    return OrvexCocoa::FrameRectForContent(content, State(self).style);
}

NSUInteger StyleMask(id self, SEL)
{
    return State(self).style;
}

void Center(id self, SEL)
{
    // Centred across the work area, a third of the room left above it.
    const NSRect area = OrvexCocoa::X11ContentArea();
    const NSRect frame = State(self).frame;
    NSRect content = ContentRect(self);
    content.origin =
        NSMakePoint(area.origin.x + std::floor((area.size.width - content.size.width) / 2),
                    area.origin.y + std::floor((area.size.height - content.size.height) * 2 / 3));
    NSRect centred = frame;
    centred.origin = content.origin;
    static_cast<NSWindow*>(self)->setFrameOrigin(
        OrvexCocoa::FitInWorkArea(static_cast<NSWindow*>(self), centred).origin);
}

id Title(id self, SEL)
{
    return State(self).title;
}

void SetTitle(id self, SEL, id title)
{
    NSString* text = objc_as<NSString>(title);
    id copy = NSString::alloc()->initWithUTF8String(text != nullptr ? text->UTF8String() : "");
    objc_release(State(self).title);
    State(self).title = copy;
}

BOOL IsVisible(id self, SEL)
{
    return State(self).visible ? YES : NO;
}

void OrderFront(id self, SEL, id)
{
    State(self).visible = true;
    OrvexCocoa::X11WindowOrdered(static_cast<NSWindow*>(self));
}

void ResignKeyIfKey(id self)
{
    id expected = self;
    if (GetWindowList().keyWindow.compare_exchange_strong(expected, nil))
    {
        static_cast<NSWindow*>(self)->resignKeyWindow();
    }
}

void OrderOut(id self, SEL, id)
{
    // A window that is not on screen is left as it is: one made key while still hidden (a
    // field took the focus as it was built) stays key until it is shown.
    if (!State(self).visible)
    {
        return;
    }
    State(self).visible = false;
    ResignKeyIfKey(self);
    OrvexCocoa::X11WindowOrdered(static_cast<NSWindow*>(self));
}

BOOL IsKeyWindow(id self, SEL)
{
    return GetWindowList().keyWindow.load() == self ? YES : NO;
}

BOOL CanBecomeKeyWindow(id self, SEL)
{
    return (State(self).style & (NSTitledWindowMask | NSResizableWindowMask)) != 0 ? YES : NO;
}

void MakeKeyWindow(id self, SEL)
{
    NSWindow* window = static_cast<NSWindow*>(self);
    if (!window->canBecomeKeyWindow())
    {
        return;
    }
    id old = GetWindowList().keyWindow.exchange(self);
    if (old == self)
    {
        return;
    }
    if (old != nil)
    {
        static_cast<NSWindow*>(old)->resignKeyWindow();
    }
    window->becomeKeyWindow();
}

void MakeKeyAndOrderFront(id self, SEL, id sender)
{
    const bool shown = State(self).visible;
    static_cast<NSWindow*>(self)->orderFront(sender);
    static_cast<NSWindow*>(self)->makeKeyWindow();
    // A window already on screen that is brought back takes the keys of the X server too (one
    // shown now takes them as it is mapped).
    if (shown && static_cast<NSWindow*>(self)->isKeyWindow())
    {
        OrvexCocoa::X11FocusWindow(static_cast<NSWindow*>(self));
    }
}

void Nothing(id, SEL) {}

void NothingWithBool(id, SEL, BOOL) {}

BOOL Yes(id, SEL)
{
    return YES;
}

void Close(id self, SEL)
{
    // A window the host or another client takes away leaves no menu, dialog or panel of its own
    // running over nothing.
    OrvexCocoa::EndWhatHangsOn(static_cast<NSWindow*>(self));
    NSNotificationCenter::defaultCenter()->postNotificationName_object(
        NSWindowWillCloseNotification, self);
    static_cast<NSWindow*>(self)->orderOut(nil);
    // A closed window is key no more, even one that never showed.
    ResignKeyIfKey(self);
    WindowState& state = State(self);
    if (state.releasedWhenClosed && !state.releasePending)
    {
        // Autoreleased, not released: close is often sent from the window's own methods.
        state.releasePending = true;
        objc_autorelease(self);
    }
}

// What the close box does: a window without one stays, and so does one that answers NO to
// windowShouldClose:.
void PerformClose(id self, SEL, id)
{
    if ((State(self).style & NSClosableWindowMask) == 0)
    {
        return;
    }
    const SEL ask = OBJC_SEL("windowShouldClose:");
    if (objc_msgSend<BOOL(SEL)>(self, OBJC_SEL("respondsToSelector:"), ask) &&
        !objc_msgSend<BOOL(id)>(self, ask, self))
    {
        return;
    }
    static_cast<NSWindow*>(self)->close();
}

BOOL IsReleasedWhenClosed(id self, SEL)
{
    return State(self).releasedWhenClosed ? YES : NO;
}

void SetReleasedWhenClosed(id self, SEL, BOOL released)
{
    State(self).releasedWhenClosed = released != NO;
}

id FirstResponder(id self, SEL)
{
    id responder = State(self).firstResponder;
    return responder != nil ? responder : self;
}

// Whether the responder is a view of the window (a view no longer in it cannot take its keys).
bool IsViewOfWindow(id self, id responder)
{
    NSView* view = objc_as<NSView>(responder);
    return view == nullptr || view->window() == self;
}

// A control draws its focus ring while it has the keyboard: it draws again as it gains or loses it.
// A control that is not opaque paints only its own parts (a check box its box and title), so what
// lies beneath it draws again first, or a ring it no longer draws would stay.
void RedrawView(id responder)
{
    NSView* view = objc_as<NSView>(responder);
    if (view == nullptr)
    {
        return;
    }
    view->setNeedsDisplay(YES);
    NSRect rect = view->bounds();
    for (NSView* level = view; level->isOpaque() == NO && level->superview() != nullptr;
         level = level->superview())
    {
        NSView* under = level->superview();
        const NSPoint a = under->convertPoint_fromView(rect.origin, level);
        const NSPoint b = under->convertPoint_fromView(
            NSMakePoint(rect.origin.x + rect.size.width, rect.origin.y + rect.size.height), level);
        rect = NSMakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                          std::abs(b.y - a.y));
        under->setNeedsDisplayInRect(rect);
    }
}

BOOL MakeFirstResponder(id self, SEL, id responder)
{
    id current = FirstResponder(self, nullptr);
    if (responder == nil)
    {
        responder = self;
    }
    if (responder == current)
    {
        return YES;
    }
    // Resigning tells the owner, which may close the window or remove either view: each stays
    // alive until this is done, and a view that left the window is not made its responder.
    OrvexCocoa::CRetained keepWindow(self);
    OrvexCocoa::CRetained keepCurrent(current);
    OrvexCocoa::CRetained keepResponder(responder);
    if (!objc_msgSend<BOOL()>(current, OBJC_SEL("resignFirstResponder")))
    {
        return NO;
    }
    if (State(self).firstResponder == current)
    {
        State(self).firstResponder = nil;
        RedrawView(current);
    }
    if (responder == self)
    {
        return YES;
    }
    if (!IsViewOfWindow(self, responder) ||
        !objc_msgSend<BOOL()>(responder, OBJC_SEL("acceptsFirstResponder")) ||
        !objc_msgSend<BOOL()>(responder, OBJC_SEL("becomeFirstResponder")))
    {
        return NO;
    }
    if (!IsViewOfWindow(self, responder))
    {
        return NO;
    }
    State(self).firstResponder = responder;
    RedrawView(responder);
    OrvexCocoa::ScrollToShow(self, responder);
    return YES;
}

NSInteger Level(id self, SEL)
{
    return State(self).level;
}

void SetLevel(id self, SEL, NSInteger level)
{
    State(self).level = level;
}

CGFloat AlphaValue(id self, SEL)
{
    return State(self).alpha;
}

void SetAlphaValue(id self, SEL, CGFloat alpha)
{
    State(self).alpha = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
}

id ParentWindow(id self, SEL)
{
    return State(self).parent;
}

void RemoveChildWindow(id self, SEL, id child)
{
    if (child == nil)
    {
        return;
    }
    std::vector<id>& children = State(self).children;
    auto found = std::find(children.begin(), children.end(), child);
    if (found != children.end())
    {
        children.erase(found);
        State(child).parent = nil;
    }
}

void AddChildWindowOrdered(id self, SEL, id child, NSInteger)
{
    if (objc_as<NSWindow>(child) == nullptr || child == self)
    {
        return;
    }
    id oldParent = State(child).parent;
    if (oldParent == self)
    {
        return;
    }
    if (oldParent != nil)
    {
        RemoveChildWindow(oldParent, nullptr, child);
    }
    State(self).children.push_back(child);
    State(child).parent = self;
}

// The window becomes a child of the parent (or of none).
void SetParentWindow(id self, SEL, id parent)
{
    id oldParent = State(self).parent;
    if (oldParent == parent)
    {
        return;
    }
    if (oldParent != nil)
    {
        RemoveChildWindow(oldParent, nullptr, self);
    }
    if (parent != nil)
    {
        AddChildWindowOrdered(parent, nullptr, self, NSWindowAbove);
    }
}

id ChildWindows(id self, SEL)
{
    return OrvexCocoa::MakeArray(State(self).children);
}

NSInteger WindowNumber(id self, SEL)
{
    return State(self).number;
}

NSPoint ConvertBaseToScreen(id self, SEL, NSPoint point)
{
    const NSRect content = ContentRect(self);
    return NSMakePoint(point.x + content.origin.x, point.y + content.origin.y);
}

NSPoint ConvertScreenToBase(id self, SEL, NSPoint point)
{
    const NSRect content = ContentRect(self);
    return NSMakePoint(point.x - content.origin.x, point.y - content.origin.y);
}

void Display(id self, SEL)
{
    OrvexCocoa::PrepareToDraw(self);
    id view = State(self).contentView;
    if (view != nil)
    {
        static_cast<NSView*>(view)->display();
    }
    OrvexCocoa::DrawFittingParts(self);
    OrvexCocoa::X11WindowDisplayed(static_cast<NSWindow*>(self));
}

void DisplayIfNeeded(id self, SEL)
{
    OrvexCocoa::PrepareToDraw(self);
    id view = State(self).contentView;
    if (view != nil)
    {
        static_cast<NSView*>(view)->displayIfNeeded();
    }
    OrvexCocoa::DrawFittingParts(self);
    OrvexCocoa::X11WindowDisplayed(static_cast<NSWindow*>(self));
}

NSView* ViewUnderEvent(id self, NSEvent* event)
{
    return OrvexCocoa::ViewAtPoint(self, event->locationInWindow());
}

void SendToResponder(id responder, SEL message, NSEvent* event)
{
    if (responder != nil)
    {
        objc_msgSend<void(id)>(responder, message, event);
    }
}

// The first responder is not retained by the window: it is held while it handles the key.
void SendToFirstResponder(id self, SEL message, NSEvent* event)
{
    id responder = FirstResponder(self, nullptr);
    OrvexCocoa::CRetained keepResponder(responder);
    SendToResponder(responder, message, event);
}

void SendEvent(id self, SEL, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    if (event == nullptr)
    {
        return;
    }
    // The window and the event stay alive while their views handle it (a key may close it).
    OrvexCocoa::CRetained keepWindow(self);
    OrvexCocoa::CRetained keepEvent(object);
    OrvexCocoa::CHandledEvent handled(event);
    OrvexCocoa::NoteEventSent(event);
    OrvexCocoa::NoteToolTipEvent(static_cast<NSWindow*>(self), event);
    WindowState& state = State(self);
    switch (event->type())
    {
    case NSLeftMouseDown:
    case NSRightMouseDown:
    case NSOtherMouseDown:
    {
        if (event->type() == NSLeftMouseDown &&
            OrvexCocoa::PressBar(self, event->locationInWindow()))
        {
            break;
        }
        NSView* hit = ViewUnderEvent(self, event);
        if (hit != nullptr && hit != FirstResponder(self, nullptr) && hit->acceptsFirstResponder())
        {
            // What was clicked shows already: the part shown stays.
            OrvexCocoa::SetClicking(self, true);
            MakeFirstResponder(self, nullptr, hit);
            OrvexCocoa::SetClicking(self, false);
        }
        objc_release(state.mouseTarget);
        State(self).mouseTarget = objc_retain(hit);
        const SEL message = event->type() == NSLeftMouseDown    ? OBJC_SEL("mouseDown:")
                            : event->type() == NSRightMouseDown ? OBJC_SEL("rightMouseDown:")
                                                                : OBJC_SEL("otherMouseDown:");
        SendToResponder(hit, message, event);
        break;
    }
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
    case NSOtherMouseDragged:
        if (OrvexCocoa::DragBar(self, event->locationInWindow()))
        {
            break;
        }
        OrvexCocoa::DeliverTrackingEvents(static_cast<NSWindow*>(self), event);
        [[fallthrough]];
    case NSLeftMouseUp:
    case NSRightMouseUp:
    case NSOtherMouseUp:
    {
        if (OrvexCocoa::ReleaseBar(self, event->type() == NSLeftMouseUp))
        {
            break;
        }
        id target = state.mouseTarget != nil ? state.mouseTarget : ViewUnderEvent(self, event);
        objc_retain(target);
        const NSEventType type = event->type();
        const SEL message = type == NSLeftMouseDragged    ? OBJC_SEL("mouseDragged:")
                            : type == NSRightMouseDragged ? OBJC_SEL("rightMouseDragged:")
                            : type == NSOtherMouseDragged ? OBJC_SEL("otherMouseDragged:")
                            : type == NSLeftMouseUp       ? OBJC_SEL("mouseUp:")
                            : type == NSRightMouseUp      ? OBJC_SEL("rightMouseUp:")
                                                          : OBJC_SEL("otherMouseUp:");
        if (type == NSLeftMouseUp || type == NSRightMouseUp || type == NSOtherMouseUp)
        {
            objc_release(State(self).mouseTarget);
            State(self).mouseTarget = nil;
        }
        SendToResponder(target, message, event);
        objc_release(target);
        break;
    }
    case NSKeyDown:
        // The page keys of a tab view come before the views' own use of Tab.
        if (!OrvexCocoa::SwitchTabViewByKey(static_cast<NSWindow*>(self), event))
        {
            SendToFirstResponder(self, OBJC_SEL("keyDown:"), event);
        }
        break;
    case NSKeyUp:
        SendToFirstResponder(self, OBJC_SEL("keyUp:"), event);
        break;
    case NSFlagsChanged:
        SendToFirstResponder(self, OBJC_SEL("flagsChanged:"), event);
        break;
    case NSScrollWheel:
        // Over a bar the wheel scrolls the window; elsewhere a view may take it first.
        if (OrvexCocoa::WheelOverBars(self, event))
        {
            break;
        }
        SendToResponder(ViewUnderEvent(self, event), OBJC_SEL("scrollWheel:"), event);
        break;
    case NSMouseMoved:
    {
        // Coming over another view shows the arrow, as the platform's cursor update does,
        // unless that view's owner sets a cursor of its own as the move reaches it.
        NSView* hit = ViewUnderEvent(self, event);
        if (hit != state.cursorView)
        {
            state.cursorView = hit;
            NSCursor::arrowCursor()->set();
        }
        // Moves reach the owners of the tracking areas under the pointer.
        OrvexCocoa::DeliverTrackingEvents(static_cast<NSWindow*>(self), event);
        break;
    }
    default:
        break;
    }
}

// The default button is drawn as such: the old and the new one draw again.
void RedrawCellView(id cell)
{
    if (NSCell* asCell = objc_as<NSCell>(cell))
    {
        RedrawView(asCell->controlView());
    }
}

void SetDefaultButtonCell(id self, SEL, id cell)
{
    WindowState& state = State(self);
    if (cell == state.defaultButtonCell)
    {
        return;
    }
    objc_retain(cell);
    id old = state.defaultButtonCell;
    state.defaultButtonCell = cell;
    RedrawCellView(old);
    RedrawCellView(cell);
    objc_release(old);
}

id DefaultButtonCell(id self, SEL)
{
    return State(self).defaultButtonCell;
}

// A place Tab stops at: a view, or one part of a view that keeps Tab stops of its own inside it
// (part NSNotFound: the view itself).
struct CKeyStop
{
    NSView* view;
    NSInteger part;
};

bool IsWillingKeyView(NSView* view)
{
    const SEL canBecome = OBJC_SEL("canBecomeKeyView");
    const bool willing =
        view->respondsToSelector(canBecome) == NO || objc_msgSend<BOOL()>(view, canBecome) != NO;
    return willing && view->acceptsFirstResponder();
}

// A view that answers keyViewsInReadingOrder with YES tells the parts it has the keys in
// (keyViewPartCount, keyViewPartFrame: in its own coordinates, keyViewPart for the one that has
// them, NSNotFound for none) and takes the keys into one by selectKeyViewPart:. Its parts and
// the stops of its subviews are then visited in reading order.
bool InReadingOrder(NSView* view)
{
    const SEL ordered = OBJC_SEL("keyViewsInReadingOrder");
    return view->respondsToSelector(ordered) != NO && objc_msgSend<BOOL()>(view, ordered) != NO;
}

NSInteger KeyViewPartCount(NSView* view)
{
    return InReadingOrder(view) ? objc_msgSend<NSInteger()>(view, OBJC_SEL("keyViewPartCount")) : 0;
}

// The part of the view that has the keys; NSNotFound for none or a view without parts.
NSInteger KeyViewPart(NSView* view)
{
    return view != nullptr && KeyViewPartCount(view) > 0
               ? objc_msgSend<NSInteger()>(view, OBJC_SEL("keyViewPart"))
               : NSInteger{NSNotFound};
}

// A rectangle of the view in the window's coordinates (y upwards), whether the view is flipped
// or not.
NSRect RectInWindow(NSView* view, NSRect rect)
{
    const NSPoint a = view->convertPoint_toView(rect.origin, nil);
    const NSPoint b = view->convertPoint_toView(
        NSMakePoint(rect.origin.x + rect.size.width, rect.origin.y + rect.size.height), nil);
    return NSMakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                      std::fabs(b.y - a.y));
}

void CollectKeyViews(NSView* view, std::vector<CKeyStop>& stops);

// Tab stops that keep together (a part, or all the stops of one subview) and where they show.
struct CKeyBlock
{
    NSRect frame;
    std::vector<CKeyStop> stops;
};

// Reading order: the rows from the top, each row from the left. A block belongs to the row of
// the topmost block not yet placed when its middle lies within that block's height, so that
// fields of different heights on one line keep together.
void SortInReadingOrder(std::vector<CKeyBlock>& blocks)
{
    const auto top = [](const CKeyBlock& b) { return b.frame.origin.y + b.frame.size.height; };
    std::stable_sort(blocks.begin(), blocks.end(),
                     [&](const CKeyBlock& a, const CKeyBlock& b) { return top(a) > top(b); });
    for (auto row = blocks.begin(); row != blocks.end();)
    {
        const CGFloat bottom = row->frame.origin.y;
        auto end = row + 1;
        while (end != blocks.end() && end->frame.origin.y + end->frame.size.height / 2 >= bottom)
        {
            ++end;
        }
        std::stable_sort(row, end,
                         [](const CKeyBlock& a, const CKeyBlock& b)
                         { return a.frame.origin.x < b.frame.origin.x; });
        row = end;
    }
}

void CollectInReadingOrder(NSView* view, std::vector<CKeyStop>& stops)
{
    std::vector<CKeyBlock> blocks;
    if (IsWillingKeyView(view))
    {
        const NSInteger parts = KeyViewPartCount(view);
        for (NSInteger i = 0; i < parts; ++i)
        {
            const NSRect frame =
                objc_msgSend<NSRect(NSInteger)>(view, OBJC_SEL("keyViewPartFrame:"), i);
            blocks.push_back({RectInWindow(view, frame), {{view, i}}});
        }
        if (parts == 0)
        {
            stops.push_back({view, NSNotFound}); // before what it holds, as in the view tree
        }
    }
    NSArray* subviews = view->subviews();
    const NSUInteger count = subviews != nullptr ? subviews->count() : 0;
    for (NSUInteger i = 0; i < count; ++i)
    {
        NSView* subview = static_cast<NSView*>(subviews->objectAtIndex(i));
        CKeyBlock block{RectInWindow(view, subview->frame()), {}};
        CollectKeyViews(subview, block.stops);
        if (!block.stops.empty())
        {
            blocks.push_back(std::move(block));
        }
    }
    SortInReadingOrder(blocks);
    for (const CKeyBlock& block : blocks)
    {
        stops.insert(stops.end(), block.stops.begin(), block.stops.end());
    }
}

// The places Tab visits, in the order of the view tree: shown views willing to be key views;
// a view that asks for it has its parts and subviews in reading order.
void CollectKeyViews(NSView* view, std::vector<CKeyStop>& stops)
{
    if (view == nullptr || view->isHiddenOrHasHiddenAncestor())
    {
        return;
    }
    if (InReadingOrder(view))
    {
        CollectInReadingOrder(view, stops);
        return;
    }
    if (IsWillingKeyView(view))
    {
        stops.push_back({view, NSNotFound});
    }
    NSArray* subviews = view->subviews();
    const NSUInteger count = subviews != nullptr ? subviews->count() : 0;
    for (NSUInteger i = 0; i < count; ++i)
    {
        CollectKeyViews(static_cast<NSView*>(subviews->objectAtIndex(i)), stops);
    }
}

// The stop after (or before) the first responder's becomes it, round the loop. The view learns
// the direction from keyViewSelectionDirection while it becomes first responder, so that a view
// with parts of its own that it walks itself starts at its first or last part; the only key view
// of a window is made first responder again for that.
void SelectKeyView(id self, NSSelectionDirection direction)
{
    std::vector<CKeyStop> stops;
    CollectKeyViews(static_cast<NSView*>(State(self).contentView), stops);

    if (stops.empty())
    {
        return;
    }
    const bool forward = direction == NSSelectingNext;
    id current = FirstResponder(self, nullptr);
    NSView* currentView = objc_as<NSView>(current);
    const NSInteger currentPart = KeyViewPart(currentView);
    auto found = std::find_if(stops.begin(), stops.end(),
                              [&](const CKeyStop& stop)
                              { return stop.view == currentView && stop.part == currentPart; });
    size_t next = 0;
    if (found != stops.end())
    {
        const size_t at = static_cast<size_t>(found - stops.begin());
        next = forward ? (at + 1) % stops.size() : (at + stops.size() - 1) % stops.size();
    }
    else if ((found = std::find_if(stops.begin(), stops.end(),
                                   [&](const CKeyStop& stop)
                                   { return stop.view == currentView; })) != stops.end())
    {
        // The keys are in a view with parts but in none of them: on from where its parts start.
        const size_t at = static_cast<size_t>(found - stops.begin());
        next = forward ? at : (at + stops.size() - 1) % stops.size();
    }
    else
    {
        next = forward ? 0 : stops.size() - 1;
    }
    const CKeyStop stop = stops[next];
    // Held while the focus moves: the view losing it may close the window or remove views.
    OrvexCocoa::CRetained keepWindow(self);
    OrvexCocoa::CRetained keepNext(stop.view);
    State(self).keyViewDirection = direction;
    if (stop.view == current && stop.part == currentPart)
    {
        MakeFirstResponder(self, nullptr, nil);
    }
    if (stop.part == NSNotFound)
    {
        MakeFirstResponder(self, nullptr, stop.view);
    }
    else
    {
        objc_msgSend<void(NSInteger)>(stop.view, OBJC_SEL("selectKeyViewPart:"), stop.part);
    }
    State(self).keyViewDirection = NSDirectSelection;
}

void SelectNextKeyView(id self, SEL, id)
{
    SelectKeyView(self, NSSelectingNext);
}

void SelectPreviousKeyView(id self, SEL, id)
{
    SelectKeyView(self, NSSelectingPrevious);
}

NSSelectionDirection KeyViewSelectionDirection(id self, SEL)
{
    return State(self).keyViewDirection;
}

// The end of the responder chain for keys: Return clicks the default button.
void KeyDown(id self, SEL _cmd, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    id cell = State(self).defaultButtonCell;
    NSString* characters = event != nullptr ? event->characters() : nullptr;

    if (cell != nil && characters != nullptr && std::strcmp(characters->UTF8String(), "\r") == 0)
    {
        objc_msgSend<void(id)>(cell, OBJC_SEL("performClick:"), nil);
        return;
    }
    // Tab and Shift-Tab that no view took move the focus round the window's key views.
    if (characters != nullptr &&
        (event->modifierFlags() & (NSControlKeyMask | NSCommandKeyMask)) == 0)
    {
        const char* typed = characters->UTF8String();
        if (std::strcmp(typed, "\t") == 0 || std::strcmp(typed, "\x19") == 0)
        {
            const bool back = typed[0] == 0x19 || (event->modifierFlags() & NSShiftKeyMask) != 0;
            SelectKeyView(self, back ? NSSelectingPrevious : NSSelectingNext);
            return;
        }
    }
    OrvexCocoa::SendSuper<void(id)>(NSWindow::classObject(), self, _cmd, object);
}

// The title bar's buttons of a titled window (0 close, 1 miniaturize, 2 zoom): views of the
// NSButton class when there is one, made on first request; nil for an untitled window.
id StandardWindowButton(id self, SEL, NSInteger kind)
{
    WindowState& state = State(self);
    if (kind < 0 || kind > 2 || (state.style & NSTitledWindowMask) == 0)
    {
        return nil;
    }
    if (state.buttons[kind] == nil)
    {
        Class buttonClass = objc_getClass("NSButton");
        NSView* button = static_cast<NSView*>(
            class_createInstance(buttonClass != nullptr ? buttonClass : NSView::classObject(), 0));
        State(self).buttons[kind] =
            button->initWithFrame(NSMakeRect(7 + 20 * static_cast<CGFloat>(kind), 3, 14, 16));
    }
    return State(self).buttons[kind];
}

id PanelInitWithContentRect(id self, SEL _cmd, NSRect content, NSUInteger style, NSUInteger backing,
                            BOOL defer)
{
    self = OrvexCocoa::SendSuper<id(NSRect, NSUInteger, NSUInteger, BOOL)>(
        NSPanel::classObject(), self, _cmd, content, style, backing, defer);
    if (self != nil)
    {
        State(self).releasedWhenClosed = false;
    }
    return self;
}

} // namespace

NSRect NSWindow::contentRectForFrameRect_styleMask(NSRect frame, NSUInteger style)
{
    return OrvexCocoa::ContentRectForFrame(frame, style);
}

NSRect NSWindow::frameRectForContentRect_styleMask(NSRect content, NSUInteger style)
{
    return OrvexCocoa::FrameRectForContent(content, style);
}

namespace OrvexCocoa
{

WindowState& StateOfWindow(id window)
{
    return State(window);
}

NSRect ContentRectForFrame(NSRect frame, NSUInteger style)
{
    if (style & NSTitledWindowMask)
    {
        frame.size.height = std::max<CGFloat>(frame.size.height - kWindowTitleBarHeight, 0);
    }
    return frame;
}

NSRect FrameRectForContent(NSRect content, NSUInteger style)
{
    if (style & NSTitledWindowMask)
    {
        content.size.height += kWindowTitleBarHeight;
    }
    return content;
}

CGContextRef WindowDrawingContext(NSWindow* window)
{
    WindowState& state = State(window);
    const NSRect content = ContentRect(window);
    const size_t width =
        content.size.width > 0 ? static_cast<size_t>(content.size.width + 0.5f) : 0;
    const size_t height =
        content.size.height > 0 ? static_cast<size_t>(content.size.height + 0.5f) : 0;
    if (width != state.backingWidth || height != state.backingHeight)
    {
        if (state.context != nullptr)
        {
            CGContextRelease(state.context);
            state.context = nullptr;
        }
        state.backing.assign(width * height, 0);
        state.backingWidth = width;
        state.backingHeight = height;
        if (width > 0 && height > 0)
        {
            state.context =
                OrvexCGWindowContextCreate(state.backing.data(), width, height, width * 4);
        }
    }
    return state.context;
}

void NoteWindowDrawn(NSWindow* window, NSRect rect)
{
    WindowState& state = State(window);
    state.drawnRect = state.drawn ? NSUnionRect(state.drawnRect, rect) : rect;
    state.drawn = true;
}

bool TakeWindowDrawnRect(NSWindow* window, NSRect* rect)
{
    WindowState& state = State(window);
    const bool drawn = state.drawn;
    if (rect != nullptr)
    {
        *rect = state.drawnRect;
    }
    state.drawn = false;
    state.drawnRect = NSZeroRect;
    return drawn;
}

void DisplayWindowsNeedingDisplay()
{
    void* pool = objc_autoreleasePoolPush();
    std::vector<id> windows;
    {
        // Retained while they draw: drawing one may release another.
        WindowList& list = GetWindowList();
        std::lock_guard<std::mutex> guard(list.lock);
        for (id window : list.windows)
        {
            windows.push_back(objc_retain(window));
        }
    }
    for (id window : windows)
    {
        id view = State(window).contentView;
        if (State(window).visible && view != nil &&
            ViewTreeNeedsDisplay(static_cast<NSView*>(view)))
        {
            static_cast<NSWindow*>(window)->displayIfNeeded();
        }
    }
    for (id window : windows)
    {
        objc_release(window);
    }
    X11DisplaySync();
    objc_autoreleasePoolPop(pool);
}

NSWindow* WindowWithNumber(NSInteger number)
{
    WindowList& list = GetWindowList();
    std::lock_guard<std::mutex> guard(list.lock);
    for (id window : list.windows)
    {
        if (State(window).number == number)
        {
            return static_cast<NSWindow*>(window);
        }
    }
    return nullptr;
}

std::vector<NSWindow*> AllWindows()
{
    WindowList& list = GetWindowList();
    std::lock_guard<std::mutex> guard(list.lock);
    std::vector<NSWindow*> windows;
    for (id window : list.windows)
    {
        windows.push_back(static_cast<NSWindow*>(window));
    }
    return windows;
}

NSWindow* CurrentKeyWindow()
{
    return static_cast<NSWindow*>(GetWindowList().keyWindow.load());
}

void ResignCurrentKeyWindow()
{
    id key = GetWindowList().keyWindow.exchange(nil);
    if (key != nil)
    {
        static_cast<NSWindow*>(key)->resignKeyWindow();
    }
}

void BuildNSWindowClasses()
{
    CClassBuilder builder("NSWindow", NSResponder::classObject());
    stateIvar = builder.StateVariable("_orvexWindowState");
    builder.Method("initWithContentRect:styleMask:backing:defer:", &InitWithContentRect)
        .Method("init", &Init)
        .Method("dealloc", &Dealloc)
        .Method("contentView", &ContentView)
        .Method("setContentView:", &SetContentView)
        .Method("frame", &Frame)
        .Method("setFrame:display:", &SetFrameDisplay)
        .Method("setFrameOrigin:", &SetFrameOrigin)
        .Method("setContentSize:", &SetContentSize)
        .Method("contentRectForFrameRect:", &ContentRectForFrameRect)
        .Method("frameRectForContentRect:", &FrameRectForContentRect)
        .Method("styleMask", &StyleMask)
        .Method("center", &Center)
        .Method("title", &Title)
        .Method("setTitle:", &SetTitle)
        .Method("isVisible", &IsVisible)
        .Method("orderFront:", &OrderFront)
        .Method("orderOut:", &OrderOut)
        .Method("makeKeyAndOrderFront:", &MakeKeyAndOrderFront)
        .Method("close", &Close)
        .Method("scrollWheel:", &WindowScrollWheel)
        .Method("performClose:", &PerformClose)
        .Method("isReleasedWhenClosed", &IsReleasedWhenClosed)
        .Method("setReleasedWhenClosed:", &SetReleasedWhenClosed)
        .Method("isKeyWindow", &IsKeyWindow)
        .Method("canBecomeKeyWindow", &CanBecomeKeyWindow)
        .Method("makeKeyWindow", &MakeKeyWindow)
        .Method("becomeKeyWindow", &Nothing)
        .Method("resignKeyWindow", &Nothing)
        .Method("acceptsFirstResponder", &Yes)
        .Method("firstResponder", &FirstResponder)
        .Method("makeFirstResponder:", &MakeFirstResponder)
        .Method("level", &Level)
        .Method("setLevel:", &SetLevel)
        .Method("alphaValue", &AlphaValue)
        .Method("setAlphaValue:", &SetAlphaValue)
        .Method("parentWindow", &ParentWindow)
        .Method("setParentWindow:", &SetParentWindow)
        .Method("addChildWindow:ordered:", &AddChildWindowOrdered)
        .Method("removeChildWindow:", &RemoveChildWindow)
        .Method("childWindows", &ChildWindows)
        .Method("windowNumber", &WindowNumber)
        .Method("convertBaseToScreen:", &ConvertBaseToScreen)
        .Method("convertScreenToBase:", &ConvertScreenToBase)
        .Method("display", &Display)
        .Method("displayIfNeeded", &DisplayIfNeeded)
        .Method("sendEvent:", &SendEvent)
        .Method("setAutorecalculatesKeyViewLoop:", &NothingWithBool)
        .Method("recalculateKeyViewLoop", &Nothing)
        .Method("standardWindowButton:", &StandardWindowButton)
        .Method("setDefaultButtonCell:", &SetDefaultButtonCell)
        .Method("defaultButtonCell", &DefaultButtonCell)
        .Method("keyDown:", &KeyDown)
        .Method("selectNextKeyView:", &SelectNextKeyView)
        .Method("selectPreviousKeyView:", &SelectPreviousKeyView)
        .Method("keyViewSelectionDirection", &KeyViewSelectionDirection)
        .Register();
    CClassBuilder panel("NSPanel", builder.Get());
    panel.Method("initWithContentRect:styleMask:backing:defer:", &PanelInitWithContentRect)
        .Register();
}

} // namespace OrvexCocoa

BOOL OrvexWindowGetBackingStore(NSWindow* window, void** data, size_t* width, size_t* height,
                                size_t* bytesPerRow)
{
    if (objc_as<NSWindow>(window) == nullptr || OrvexCocoa::WindowDrawingContext(window) == nullptr)
    {
        return NO;
    }
    WindowState& state = State(window);
    *data = state.backing.data();
    *width = state.backingWidth;
    *height = state.backingHeight;
    *bytesPerRow = state.backingWidth * 4;
    return YES;
}
