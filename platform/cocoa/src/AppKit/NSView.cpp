/*
 * Implements the NSView class as plain functions that BuildNSViewClass registers under their
 * selectors, with the data of a view kept in a ViewState that State() fetches. Superviews own
 * their subviews, while the links up to the superview and the window are bare pointers, so adding,
 * removing and deallocating must keep both directions in step. A change of window runs through
 * MoveViewTreeToWindow, which tells the whole subtree. Points travel between views by way of the
 * window's base coordinates, climbing or descending the superview links. Drawing is put off:
 * setNeedsDisplayInRect: gathers a dirty rectangle, and a later DisplayViewTree paints it from the
 * bottom view up.
 */
#include "../CocoaInternal.h"
#include "../Foundation/FoundationInternal.h"
#include "AppKitInternal.h"

#include <AppKit/NSGraphicsContext.h>
#include <AppKit/NSTrackingArea.h>
#include <AppKit/NSView.h>
#include <AppKit/NSWindow.h>
#include <AppKit/OrvexDisplay.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <vector>

namespace
{

struct ViewState
{
    // In the superview's coordinates, so y counts from the superview's top when that is flipped.
    // The bounds are not stored: they are this size at origin zero.
    NSRect frame = {{0, 0}, {0, 0}};
    id superview = nil;       // not retained
    std::vector<id> subviews; // retained, bottom first
    id window = nil;          // not retained
    bool hidden = false;
    bool needsDisplay = false;
    // Has a meaning only while needsDisplay is set; otherwise it holds an old rectangle that the
    // next mark replaces.
    NSRect dirty = {{0, 0}, {0, 0}};
    CGFloat alpha = 1;
    bool postsFrameChanged = true;
    bool drawing = false;
    // GetRectsBeingDrawn hands out a pointer to this field, so it must stay in the state and not
    // become a local of the drawing code.
    NSRect beingDrawn = {{0, 0}, {0, 0}};
    std::vector<id> trackingAreas; // retained, in the order of addition
    struct ToolTip
    {
        NSInteger tag;
        NSRect rect;
        id owner; // not retained
        void* userData;
        NSInteger style;
    };
    std::vector<ToolTip> toolTips; // in the order of addition
};

// One counter for all views, so a tag given by one view does not match a tip of another.
std::atomic<NSInteger> nextToolTipTag{1};

// Set by BuildNSViewClass. State() finds a view's data through it, so the class must be built
// before the first view is made.
Ivar stateIvar = nullptr;

ViewState& State(id self)
{
    return OrvexCocoa::StateOf<ViewState>(self, stateIvar);
}

// Sent as a message so that a subclass's override counts. Nil answers false, which makes the
// window's base coordinates, above a view without a superview, run upwards.
bool IsFlipped(id view)
{
    return view != nil && objc_msgSend<BOOL()>(view, OBJC_SEL("isFlipped")) != NO;
}

// Works with the height above the view's bottom edge, which does not depend on either flip.
// Example: a flipped view with frame (10, 20, 100, 50) and point (5, 10) gives up = 40, so the
// result is (15, 60) in an unflipped superview and (15, 30) in a flipped one.
NSPoint ToSuperview(id view, NSPoint point)
{
    ViewState& state = State(view);
    const NSRect frame = state.frame;
    const CGFloat height = frame.size.height;
    const CGFloat up = IsFlipped(view) ? height - point.y : point.y;
    const CGFloat y =
        IsFlipped(state.superview) ? frame.origin.y + (height - up) : frame.origin.y + up;
    return NSMakePoint(frame.origin.x + point.x, y);
}

// The exact inverse of ToSuperview; a change to one needs the same change in the other. With the
// same flipped view in an unflipped superview, (15, 60) gives local = 40, up = 40 and the point
// (5, 10).
NSPoint FromSuperview(id view, NSPoint point)
{
    ViewState& state = State(view);
    const NSRect frame = state.frame;
    const CGFloat height = frame.size.height;
    const CGFloat local = point.y - frame.origin.y;
    const CGFloat up = IsFlipped(state.superview) ? height - local : local;
    return NSMakePoint(point.x - frame.origin.x, IsFlipped(view) ? height - up : up);
}

// A rectangle of one view's coordinates in another's, through the window's base coordinates.
NSRect ConvertRect(id from, NSRect rect, id to)
{
    // Two opposite corners are enough, as views are only moved and flipped against each other. A
    // flip swaps which corner has the smaller y, hence the minimum and the absolute difference
    // below. A nil view on either side stands for the window's base coordinates.
    const NSPoint a = OrvexCocoa::WindowPointToView(
        static_cast<NSView*>(to),
        OrvexCocoa::ViewPointToWindow(static_cast<NSView*>(from), rect.origin));
    const NSPoint b = OrvexCocoa::WindowPointToView(
        static_cast<NSView*>(to),
        OrvexCocoa::ViewPointToWindow(static_cast<NSView*>(from),
                                      NSMakePoint(NSMaxX(rect), NSMaxY(rect))));
    return NSMakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                      std::abs(b.y - a.y));
}

NSRect Bounds(id self)
{
    const NSSize size = State(self).frame.size;
    return NSMakeRect(0, 0, size.width, size.height);
}

id InitWithFrame(id self, SEL, NSRect frame)
{
    self = OrvexCocoa::SendSuper<id()>(NSView::classObject(), self, OBJC_SEL("init"));
    if (self != nil)
    {
        // Written straight into the state, so a new view posts no frame notification.
        State(self).frame = frame;
    }
    return self;
}

id Init(id self, SEL)
{
    // Goes through the message, so a subclass that overrides only initWithFrame: is set up by a
    // plain init too.
    return objc_msgSend<id(NSRect)>(self, OBJC_SEL("initWithFrame:"), NSZeroRect);
}

// A view's subviews as they are now, kept alive for a walk whose calls may remove any of them.
struct SubviewsKept
{
    // The list is copied first and the copy is retained, so the destructor releases the same views
    // whatever happens to the view's own list meanwhile.
    explicit SubviewsKept(id view) : views(State(view).subviews)
    {
        for (id subview : views)
        {
            objc_retain(subview);
        }
    }
    ~SubviewsKept()
    {
        for (id subview : views)
        {
            objc_release(subview);
        }
    }
    // A copy would release the views a second time without having retained them.
    SubviewsKept(const SubviewsKept&) = delete;
    SubviewsKept& operator=(const SubviewsKept&) = delete;

    std::vector<id> views;
};

void Dealloc(id self, SEL _cmd)
{
    std::vector<id> subviews;
    // Emptied before anything is released, so code that runs during a release no longer finds the
    // leaving views in this list.
    subviews.swap(State(self).subviews);
    for (id subview : subviews)
    {
        // Someone else may still hold the subview, and its link upwards is not retained: it would
        // point at a freed view.
        State(subview).superview = nil;
        objc_release(subview);
    }
    std::vector<id> areas;
    areas.swap(State(self).trackingAreas);
    for (id area : areas)
    {
        // Told while the area is still alive; the release after it may free it.
        OrvexCocoa::NoteTrackingAreaRemoved(area);
        objc_release(area);
    }
    // Comes after the last use of State(self), and before the superclass's dealloc, which ends the
    // object itself.
    OrvexCocoa::FreeState<ViewState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSView::classObject(), self, _cmd);
}

NSRect Frame(id self, SEL)
{
    return State(self).frame;
}

NSRect BoundsMessage(id self, SEL)
{
    return Bounds(self);
}

// The one way by which the three frame setters change the frame. An equal frame ends here, so an
// observer that sets the same frame again does not start an endless round. The new frame is stored
// before the notification goes out, so observers read it. Nothing is marked for redrawing here.
void ApplyFrame(id self, NSRect frame)
{
    ViewState& state = State(self);
    if (NSEqualRects(state.frame, frame))
    {
        return;
    }
    state.frame = frame;
    if (state.postsFrameChanged)
    {
        NSNotificationCenter::defaultCenter()->postNotificationName_object(
            NSViewFrameDidChangeNotification, self);
    }
}

void SetFrame(id self, SEL, NSRect frame)
{
    ApplyFrame(self, frame);
}

void SetFrameOrigin(id self, SEL, NSPoint origin)
{
    ApplyFrame(self, NSRect{origin, State(self).frame.size});
}

void SetFrameSize(id self, SEL, NSSize size)
{
    ApplyFrame(self, NSRect{State(self).frame.origin, size});
}

id Superview(id self, SEL)
{
    return State(self).superview;
}

id Subviews(id self, SEL)
{
    return OrvexCocoa::MakeArray(State(self).subviews);
}

id Window(id self, SEL)
{
    return State(self).window;
}

void RemoveFromSuperview(id self, SEL)
{
    if (State(self).superview == nil)
    {
        return;
    }
    // Giving up the keyboard tells the responder's owner, which may remove this view (or its
    // superview) itself, or close the window: both stay alive until this is done, and the view
    // is looked at again afterwards.
    OrvexCocoa::CRetained keepSelf(self);
    ViewState& state = State(self);
    id window = state.window;
    if (window != nil)
    {
        OrvexCocoa::CRetained keepWindow(window);
        // A first responder inside the leaving views gives the focus back to the window.
        for (id responder = static_cast<NSWindow*>(window)->firstResponder(); responder != nil;
             responder = State(responder).superview)
        {
            // The chain can begin with the window itself, which firstResponder answers when no
            // view has the focus. A responder that is not a view has no ViewState, so the walk
            // must stop before State() is asked for one.
            if (objc_as<NSView>(responder) == nullptr)
            {
                break;
            }
            if (responder == self)
            {
                static_cast<NSWindow*>(window)->makeFirstResponder(nullptr);
                break;
            }
        }
    }
    id superview = state.superview;
    if (superview == nil)
    {
        return; // removed meanwhile
    }
    // A view is among its superview's subviews once. Looked for from the top: views removed
    // soon after they were added (a move above another) are found at once.
    std::vector<id>& siblings = State(superview).subviews;
    // The search runs on reverse iterators, whose base() lies one element further on. With
    // siblings [a, b, c] and b found, found.base() is at c and std::next(found).base() is at b,
    // the one to erase.
    auto found = std::find(siblings.rbegin(), siblings.rend(), self);
    if (found != siblings.rend())
    {
        siblings.erase(std::next(found).base());
    }
    state.superview = nil;
    // The frame is in the superview's coordinates, so it is just the area the view uncovers by
    // leaving.
    static_cast<NSView*>(superview)->setNeedsDisplayInRect(state.frame);
    // Done before the release below, while the superview's reference still counts for the view.
    OrvexCocoa::MoveViewTreeToWindow(static_cast<NSView*>(self), nullptr);
    objc_release(self); // the superview's reference: may deallocate the view
}

void AddSubviewPositioned(id self, SEL, id view, NSInteger place, id other)
{
    if (objc_as<NSView>(view) == nullptr || view == self)
    {
        return;
    }
    // Taken before the view leaves its old superview, whose release could otherwise free it. This
    // reference then becomes the one the new superview holds.
    objc_retain(view);
    if (State(view).superview != nil)
    {
        objc_msgSend<void()>(view, OBJC_SEL("removeFromSuperview"));
    }
    // The other view is looked for only when it is a subview, from the top (a view is mostly
    // put above the one added last): a skin of thousands of views in one is not built in the
    // square of their count.
    std::vector<id>& subviews = State(self).subviews;
    // The place when no usable other view is given: below means the bottom of the list, anything
    // else the top. A view given as its own neighbour ends up here too, since its superview was
    // cleared by the removal above.
    auto at = place == NSWindowBelow ? subviews.begin() : subviews.end();
    if (other != nil && objc_as<NSView>(other) != nullptr && State(other).superview == self)
    {
        auto found = std::find(subviews.rbegin(), subviews.rend(), other);
        if (found != subviews.rend())
        {
            // With subviews [a, b, c] and b as the other view, above inserts at found.base() and
            // gives [a, b, view, c]; below inserts one step earlier and gives [a, view, b, c].
            at = place == NSWindowBelow ? std::next(found).base() : found.base();
        }
    }
    subviews.insert(at, view);
    // Set before the window is announced, so viewWillMoveToWindow: and viewDidMoveToWindow already
    // see the new superview.
    State(view).superview = self;
    OrvexCocoa::MoveViewTreeToWindow(static_cast<NSView*>(view),
                                     static_cast<NSWindow*>(State(self).window));
}

void AddSubview(id self, SEL, id view)
{
    AddSubviewPositioned(self, nullptr, view, NSWindowAbove, nil);
}

void Nothing(id, SEL) {}

void NothingWithObject(id, SEL, id) {}

BOOL No(id, SEL)
{
    return NO;
}

BOOL IsHidden(id self, SEL)
{
    return State(self).hidden ? YES : NO;
}

BOOL IsHiddenOrHasHiddenAncestor(id self, SEL)
{
    for (id view = self; view != nil; view = State(view).superview)
    {
        if (State(view).hidden)
        {
            return YES;
        }
    }
    return NO;
}

// viewDidHide or viewDidUnhide to the view and every descendant not hidden by itself.
void SendVisibilityChange(id view, SEL message)
{
    objc_msgSend<void()>(view, message);
    const SubviewsKept subviews(view);
    for (id subview : subviews.views)
    {
        // A message to an earlier view may have taken this one out, so its superview is checked
        // again. A subview hidden by itself ends the walk there: what it holds was out of sight
        // before and stays so.
        if (State(subview).superview == view && !State(subview).hidden)
        {
            SendVisibilityChange(subview, message);
        }
    }
}

void SetHidden(id self, SEL, BOOL hidden)
{
    ViewState& state = State(self);
    const bool hide = hidden != NO;
    if (state.hidden == hide)
    {
        return;
    }
    // Under a hidden ancestor the view is out of sight before and after the change, so the flag
    // changes but no viewDidHide or viewDidUnhide is sent.
    const bool ancestorHidden =
        state.superview != nil && IsHiddenOrHasHiddenAncestor(state.superview, nullptr);
    state.hidden = hide;
    if (state.superview != nil)
    {
        // Marked on the superview both for hiding and showing: what lies beneath is painted again,
        // and the view with it if it now shows.
        static_cast<NSView*>(state.superview)->setNeedsDisplayInRect(state.frame);
    }
    if (!ancestorHidden)
    {
        SendVisibilityChange(self, hide ? OBJC_SEL("viewDidHide") : OBJC_SEL("viewDidUnhide"));
    }
}

CGFloat AlphaValue(id self, SEL)
{
    return State(self).alpha;
}

void SetAlphaValue(id self, SEL, CGFloat alpha)
{
    State(self).alpha = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
}

BOOL PostsFrameChangedNotifications(id self, SEL)
{
    return State(self).postsFrameChanged ? YES : NO;
}

void SetPostsFrameChangedNotifications(id self, SEL, BOOL posts)
{
    State(self).postsFrameChanged = posts != NO;
}

void SetNeedsDisplayInRect(id self, SEL, NSRect rect)
{
    ViewState& state = State(self);
    // Clipped to the bounds; a rectangle wholly outside marks nothing.
    const NSRect visible = NSIntersectionRect(rect, Bounds(self));
    if (NSIsEmptyRect(visible))
    {
        return;
    }
    // One rectangle is kept, so distant marks grow into the box around both: (0, 0, 10, 10) and
    // (20, 20, 10, 10) become (0, 0, 30, 30).
    state.dirty = state.needsDisplay ? NSUnionRect(state.dirty, visible) : visible;
    state.needsDisplay = true;
}

void SetNeedsDisplay(id self, SEL, BOOL needs)
{
    if (needs)
    {
        // Sent as a message so that a subclass overriding setNeedsDisplayInRect: learns of full
        // redraws too.
        objc_msgSend<void(NSRect)>(self, OBJC_SEL("setNeedsDisplayInRect:"), Bounds(self));
        return;
    }
    // Clears this view's mark alone; subviews keep theirs.
    State(self).needsDisplay = false;
}

BOOL NeedsDisplay(id self, SEL)
{
    return State(self).needsDisplay ? YES : NO;
}

CGContextRef WindowContextOf(id view);

void DisplayIfNeeded(id self, SEL)
{
    // Null for a view in no window, or in a window whose content has no area; then nothing is
    // drawn and the marks stay.
    CGContextRef context = WindowContextOf(self);
    if (context != nullptr)
    {
        OrvexCocoa::DisplayViewTree(static_cast<NSView*>(self), context, false);
    }
}

void Display(id self, SEL)
{
    CGContextRef context = WindowContextOf(self);
    if (context != nullptr)
    {
        OrvexCocoa::DisplayViewTree(static_cast<NSView*>(self), context, true);
    }
}

void DrawRect(id, SEL, NSRect) {}

// Outside drawRect: the answer is a null pointer and a count of 0. During it there is one
// rectangle, which points into the view's state and is valid just until that drawing ends. Either
// argument may be null.
void GetRectsBeingDrawn(id self, SEL, const NSRect** rects, NSInteger* count)
{
    ViewState& state = State(self);
    if (rects != nullptr)
    {
        *rects = state.drawing ? &state.beingDrawn : nullptr;
    }
    if (count != nullptr)
    {
        *count = state.drawing ? 1 : 0;
    }
}

id HitTest(id self, SEL, NSPoint point)
{
    ViewState& state = State(self);
    // The point is in the superview's coordinates, as the frame is. As this test comes before the
    // subviews are asked, the parts of a subview that stick out of this view cannot be hit.
    if (state.hidden || !NSMouseInRect(point, state.frame, IsFlipped(state.superview)))
    {
        return nil;
    }
    const NSPoint local = FromSuperview(self, point);
    // A copy, since an overridden hitTest: may change the list during the walk. It is walked from
    // the end because the last subview lies on top.
    std::vector<id> subviews = state.subviews;
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
    {
        id hit = objc_msgSend<id(NSPoint)>(*it, OBJC_SEL("hitTest:"), local);
        if (hit != nil)
        {
            return hit;
        }
    }
    return self;
}

NSPoint ConvertPointFromView(id self, SEL, NSPoint point, id view)
{
    // A nil view means that the point is already in the window's base coordinates.
    const NSPoint base =
        view != nil ? OrvexCocoa::ViewPointToWindow(static_cast<NSView*>(view), point) : point;
    return OrvexCocoa::WindowPointToView(static_cast<NSView*>(self), base);
}

NSPoint ConvertPointToView(id self, SEL, NSPoint point, id view)
{
    const NSPoint base = OrvexCocoa::ViewPointToWindow(static_cast<NSView*>(self), point);
    return view != nil ? OrvexCocoa::WindowPointToView(static_cast<NSView*>(view), base) : base;
}

void AddTrackingArea(id self, SEL, id area)
{
    if (objc_as<NSTrackingArea>(area) == nullptr)
    {
        return;
    }
    std::vector<id>& areas = State(self).trackingAreas;
    // An area is held once however often it is added, so a single removal lets it go.
    if (std::find(areas.begin(), areas.end(), area) == areas.end())
    {
        areas.push_back(objc_retain(area));
    }
}

void RemoveTrackingArea(id self, SEL, id area)
{
    std::vector<id>& areas = State(self).trackingAreas;
    auto found = std::find(areas.begin(), areas.end(), area);
    if (found == areas.end())
    {
        return;
    }
    // Taken out of the list first, yet released last, so the area is still alive when its removal
    // is noted.
    areas.erase(found);
    OrvexCocoa::NoteTrackingAreaRemoved(area);
    objc_release(area);
}

id TrackingAreas(id self, SEL)
{
    return OrvexCocoa::MakeArray(State(self).trackingAreas);
}

NSInteger AddToolTipRect(id self, SEL, NSRect rect, id owner, void* userData)
{
    const NSInteger tag = nextToolTipTag++;
    // The owner is stored without a reference, so its tips must be removed before it goes away:
    // OrvexViewRequestToolTip sends it a message.
    State(self).toolTips.push_back(
        ViewState::ToolTip{tag, rect, owner, userData, NSToolTipStylePlain});
    return tag;
}

void RemoveToolTip(id self, SEL, NSInteger tag)
{
    std::vector<ViewState::ToolTip>& tips = State(self).toolTips;
    tips.erase(std::remove_if(tips.begin(), tips.end(),
                              [tag](const ViewState::ToolTip& tip) { return tip.tag == tag; }),
               tips.end());
}

void SetToolTipStyle(id self, SEL, NSInteger style, NSInteger tag)
{
    for (ViewState::ToolTip& tip : State(self).toolTips)
    {
        if (tip.tag == tag)
        {
            tip.style = style;
        }
    }
}

void RemoveAllToolTips(id self, SEL)
{
    State(self).toolTips.clear();
}

// The superview, or for a content view its window.
id NextResponder(id self, SEL)
{
    ViewState& state = State(self);
    if (state.superview != nil)
    {
        return state.superview;
    }
    if (state.window != nil && static_cast<NSWindow*>(state.window)->contentView() == self)
    {
        return state.window;
    }
    // Reached by a view in no superview that is not its window's content view.
    return OrvexCocoa::SendSuper<id()>(NSView::classObject(), self, OBJC_SEL("nextResponder"));
}

// The platform's window background: a light grey.
const CGFloat kWindowBackground = 238.0 / 255;

// A content view that does not fill its bounds itself (not opaque) lies on the background of
// its window, when the window has a frame: a borderless window (a menu, an editor's own) draws
// all of itself and keeps what it leaves undrawn clear.
bool IsWindowBackground(id view)
{
    NSWindow* window = static_cast<NSWindow*>(State(view).window);
    return window != nullptr && window->contentView() == view &&
           (window->styleMask() & NSTitledWindowMask) != 0 &&
           objc_msgSend<BOOL()>(view, OBJC_SEL("isOpaque")) == NO;
}

// Draws the view's own part rect (its coordinates, within its bounds), not its subviews.
void DrawOwnPart(id view, CGContextRef context, NSRect rect)
{
    const bool flipped = IsFlipped(view);
    const NSPoint origin = OrvexCocoa::ViewPointToWindow(static_cast<NSView*>(view), NSZeroPoint);
    CGContextSaveGState(context);
    // Moves the origin to where the view's own (0, 0) lies in the window. For a flipped view that
    // is its top left corner: a frame of (10, 20, 100, 50) directly in the window gives (10, 70).
    CGContextTranslateCTM(context, origin.x, origin.y);
    if (flipped)
    {
        // Turns y downwards from that corner. In the example the view's point (5, 10) lands on
        // (15, 60), the same as ToSuperview answers.
        CGContextScaleCTM(context, 1, -1);
    }
    // Must follow the transformation, as the rectangle is in the view's coordinates.
    CGContextClipToRect(context, NSRectToCGRect(rect));
    if (IsWindowBackground(view))
    {
        // The window draws its background beneath its content, as on the platform: what the
        // content leaves undrawn shows the window's colour, not the X window's black.
        CGContextSetRGBFillColor(context, kWindowBackground, kWindowBackground, kWindowBackground,
                                 1);
        CGContextFillRect(context, NSRectToCGRect(rect));
    }
    NSGraphicsContext* graphics = OrvexCocoa::MakeGraphicsContext(context, flipped);
    OrvexCocoa::PushCurrentContext(graphics);
    ViewState& state = State(view);
    // Kept and put back afterwards, since drawRect: may cause the same view to be drawn again
    // inside it.
    const bool wasDrawing = state.drawing;
    const NSRect wasBeingDrawn = state.beingDrawn;
    state.drawing = true;
    state.beingDrawn = rect;
    objc_msgSend<void()>(view, OBJC_SEL("lockFocus"));
    objc_msgSend<void(NSRect)>(view, OBJC_SEL("drawRect:"), rect);
    objc_msgSend<void()>(view, OBJC_SEL("unlockFocus"));
    State(view).drawing = wasDrawing;
    State(view).beingDrawn = wasBeingDrawn;
    OrvexCocoa::PopCurrentContext();
    graphics->release();
    CGContextRestoreGState(context);
    // Looked up after the drawing, which may have moved the view out of its window. The window
    // joins these rectangles, in its base coordinates, until TakeWindowDrawnRect collects them.
    if (id window = State(view).window; window != nil)
    {
        OrvexCocoa::NoteWindowDrawn(static_cast<NSWindow*>(window), ConvertRect(view, rect, nil));
    }
}

// Draws the view (the part rect of its coordinates, and what it marked) and then its subviews.
void DrawView(id view, CGContextRef context, NSRect forced)
{
    ViewState& state = State(view);
    // The whole subtree is passed over and its marks stay set, so they are still there when the
    // view is shown again.
    if (state.hidden)
    {
        return;
    }
    NSRect rect = state.needsDisplay ? NSUnionRect(forced, state.dirty) : forced;
    rect = NSIntersectionRect(rect, Bounds(view));
    // Cleared before the drawing, so a mark that drawRect: sets on its own view lasts until the
    // next pass.
    state.needsDisplay = false;
    if (!NSIsEmptyRect(rect))
    {
        DrawOwnPart(view, context, rect);
    }
    std::vector<id> subviews = State(view).subviews;
    for (id subview : subviews)
    {
        // An empty part still leads into the subview, because it or something below it may be
        // marked itself.
        NSRect part = NSZeroRect;
        if (!NSIsEmptyRect(rect))
        {
            // What this view has just painted covers its subviews there, so they must draw again.
            // In unflipped views, a painted (0, 0, 50, 50) and a subview frame of (40, 40, 20, 20)
            // overlap in (40, 40, 10, 10), which is the subview's own (0, 0, 10, 10).
            const NSRect overlap = NSIntersectionRect(rect, State(subview).frame);
            if (!NSIsEmptyRect(overlap))
            {
                part = ConvertRect(view, overlap, subview);
            }
        }
        DrawView(subview, context, part);
    }
}

} // namespace

namespace
{

CGContextRef WindowContextOf(id view)
{
    id window = State(view).window;
    return window == nil ? nullptr
                         : OrvexCocoa::WindowDrawingContext(static_cast<NSWindow*>(window));
}

} // namespace

namespace OrvexCocoa
{

void MoveViewTreeToWindow(NSView* view, NSWindow* window)
{
    ViewState& state = State(view);
    // Decided once, before any message can alter the state, so viewDidMoveToWindow is sent just
    // when viewWillMoveToWindow: was. For a parent and its child the order is: parent will, child
    // will, child did, parent did.
    const bool changes = state.window != window;
    if (changes)
    {
        // During this message the view's window is still the old one.
        view->viewWillMoveToWindow(window);
        State(view).window = window;
    }
    // Each view is told, and may remove views of the tree as it is: those that left are passed by.
    OrvexCocoa::CRetained keepView(view);
    const SubviewsKept subviews(view);
    for (id subview : subviews.views)
    {
        if (State(subview).superview == view)
        {
            MoveViewTreeToWindow(static_cast<NSView*>(subview), window);
        }
    }
    if (changes)
    {
        view->viewDidMoveToWindow();
    }
}

void SetViewSuperview(NSView* view, NSView* superview)
{
    // Sets the upward link alone: nothing is retained and the superview's list is not touched. The
    // caller has to clear it before that superview goes away.
    State(view).superview = superview;
}

NSPoint ViewPointToWindow(NSView* view, NSPoint point)
{
    // Ends at the view without a superview, whose superview coordinates are the window's. With a
    // nil view the point comes back unchanged.
    for (id level = view; level != nil; level = State(level).superview)
    {
        point = ToSuperview(level, point);
    }
    return point;
}

NSPoint WindowPointToView(NSView* view, NSPoint point)
{
    std::vector<id> chain;
    for (id level = view; level != nil; level = State(level).superview)
    {
        chain.push_back(level);
    }
    // The chain was gathered from the view outwards, but the conversion must begin at the window,
    // so it is walked backwards.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        point = FromSuperview(*it, point);
    }
    return point;
}

bool ViewTreeNeedsDisplay(NSView* view)
{
    const ViewState& state = State(view);
    // Matches DrawView, which skips hidden views: counting their marks would have the window
    // displayed again and again with nothing to clear them.
    if (state.hidden)
    {
        return false;
    }
    if (state.needsDisplay)
    {
        return true;
    }
    for (id subview : state.subviews)
    {
        if (ViewTreeNeedsDisplay(static_cast<NSView*>(subview)))
        {
            return true;
        }
    }
    return false;
}

void DisplayViewTree(NSView* view, CGContextRef context, bool everything)
{
    void* pool = objc_autoreleasePoolPush();
    // An empty rectangle forces nothing, so just the marked parts are drawn. The pool around it
    // frees what the drawing methods autorelease once the tree is done.
    DrawView(view, context, everything ? Bounds(view) : NSZeroRect);
    objc_autoreleasePoolPop(pool);
}

void DrawViewAlone(NSView* view, CGContextRef context, NSRect rect)
{
    rect = NSIntersectionRect(rect, Bounds(view));
    if (State(view).hidden || NSIsEmptyRect(rect))
    {
        return;
    }
    void* pool = objc_autoreleasePoolPush();
    // Draws neither the subviews nor the dirty part, and leaves the marks as they are for the next
    // display.
    DrawOwnPart(view, context, rect);
    objc_autoreleasePoolPop(pool);
}

void BuildNSViewClass()
{
    CClassBuilder builder("NSView", NSResponder::classObject());
    stateIvar = builder.StateVariable("_orvexViewState");
    // Functions here that must respect a subclass's override send the selector; those that call
    // State() or a function directly pass overrides by. Keep that difference when changing a call.
    builder.Method("initWithFrame:", &InitWithFrame)
        .Method("init", &Init)
        .Method("dealloc", &Dealloc)
        .Method("frame", &Frame)
        .Method("bounds", &BoundsMessage)
        .Method("setFrame:", &SetFrame)
        .Method("setFrameOrigin:", &SetFrameOrigin)
        .Method("setFrameSize:", &SetFrameSize)
        .Method("superview", &Superview)
        .Method("subviews", &Subviews)
        .Method("window", &Window)
        .Method("addSubview:", &AddSubview)
        .Method("addSubview:positioned:relativeTo:", &AddSubviewPositioned)
        .Method("removeFromSuperview", &RemoveFromSuperview)
        .Method("viewWillMoveToWindow:", &NothingWithObject)
        .Method("viewDidMoveToWindow", &Nothing)
        .Method("isFlipped", &No)
        .Method("isOpaque", &No)
        .Method("isHidden", &IsHidden)
        .Method("setHidden:", &SetHidden)
        .Method("isHiddenOrHasHiddenAncestor", &IsHiddenOrHasHiddenAncestor)
        .Method("viewDidHide", &Nothing)
        .Method("viewDidUnhide", &Nothing)
        .Method("alphaValue", &AlphaValue)
        .Method("setAlphaValue:", &SetAlphaValue)
        .Method("postsFrameChangedNotifications", &PostsFrameChangedNotifications)
        .Method("setPostsFrameChangedNotifications:", &SetPostsFrameChangedNotifications)
        .Method("setNeedsDisplay:", &SetNeedsDisplay)
        .Method("setNeedsDisplayInRect:", &SetNeedsDisplayInRect)
        .Method("needsDisplay", &NeedsDisplay)
        .Method("display", &Display)
        .Method("displayIfNeeded", &DisplayIfNeeded)
        .Method("drawRect:", &DrawRect)
        .Method("getRectsBeingDrawn:count:", &GetRectsBeingDrawn)
        .Method("hitTest:", &HitTest)
        .Method("convertPoint:fromView:", &ConvertPointFromView)
        .Method("convertPoint:toView:", &ConvertPointToView)
        .Method("nextResponder", &NextResponder)
        .Method("addTrackingArea:", &AddTrackingArea)
        .Method("removeTrackingArea:", &RemoveTrackingArea)
        .Method("trackingAreas", &TrackingAreas)
        .Method("addToolTipRect:owner:userData:", &AddToolTipRect)
        .Method("removeToolTip:", &RemoveToolTip)
        .Method("removeAllToolTips", &RemoveAllToolTips)
        .Method("setToolTipStyle:forTag:", &SetToolTipStyle)
        .Method("lockFocus", &Nothing)
        .Method("unlockFocus", &Nothing)
        .Register();
    // The views' tracking areas come with the views.
    BuildNSTrackingAreaClass();
}

} // namespace OrvexCocoa

bool OrvexCocoa::ViewToolTipAt(NSView* view, NSPoint point, NSInteger* tag, NSInteger* style)
{
    const std::vector<ViewState::ToolTip>& tips = State(view).toolTips;
    // From the last added to the first, so of overlapping tips the newest wins. The tag and the
    // style are written just on success and must not be null.
    for (auto it = tips.rbegin(); it != tips.rend(); ++it)
    {
        if (NSPointInRect(point, it->rect))
        {
            *tag = it->tag;
            *style = it->style;
            return true;
        }
    }
    return false;
}

NSInteger OrvexViewGetToolTipRects(NSView* view, NSRect* rects, NSInteger capacity)
{
    if (objc_as<NSView>(view) == nullptr)
    {
        return 0;
    }
    const std::vector<ViewState::ToolTip>& tips = State(view).toolTips;
    // Writes no more than the capacity but returns the full count: with 5 tips and a capacity of
    // 2, two rectangles are written and 5 is returned. A capacity of 0 therefore asks for the
    // count alone.
    for (NSInteger index = 0; index < capacity && index < static_cast<NSInteger>(tips.size());
         ++index)
    {
        rects[index] = tips[static_cast<size_t>(index)].rect;
    }
    return static_cast<NSInteger>(tips.size());
}

NSString* OrvexViewRequestToolTip(NSView* view, NSPoint point)
{
    if (objc_as<NSView>(view) == nullptr)
    {
        return nullptr;
    }
    // A copy, because the owner's method may add or remove tips while it is being asked.
    const std::vector<ViewState::ToolTip> tips = State(view).toolTips;
    for (auto it = tips.rbegin(); it != tips.rend(); ++it)
    {
        if (!NSPointInRect(point, it->rect))
        {
            continue;
        }
        // The newest tip under the point decides even without an owner; older ones beneath it are
        // not asked.
        if (it->owner == nil)
        {
            return nullptr;
        }
        // Sent without asking whether the owner responds, so an owner has to implement this
        // method.
        return static_cast<NSString*>(objc_msgSend<id(id, NSInteger, NSPoint, void*)>(
            it->owner, OBJC_SEL("view:stringForToolTip:point:userData:"), view, it->tag, point,
            it->userData));
    }
    return nullptr;
}

NSInteger OrvexViewGetToolTipStyle(NSView* view, NSPoint point)
{
    if (objc_as<NSView>(view) == nullptr)
    {
        return -1;
    }
    // Searched in the same order as in OrvexViewRequestToolTip, so the style belongs to the tip
    // whose text is shown there.
    const std::vector<ViewState::ToolTip>& tips = State(view).toolTips;
    for (auto it = tips.rbegin(); it != tips.rend(); ++it)
    {
        if (NSPointInRect(point, it->rect))
        {
            return it->style;
        }
    }
    return -1;
}
