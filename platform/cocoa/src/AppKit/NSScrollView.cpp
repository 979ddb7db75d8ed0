/*
 * Shows a document view through a clip view and reserves room for scroller strips. Tile is the
 * centre: from the bounds, the document size and the flags it derives which strips show, then
 * gives the clip view the rest. The setters here that change one of those inputs end in Retile,
 * while wheel events move the clip view directly and DrawRect only reads what Tile decided. State
 * lives in a struct behind an ivar, and the clip view is kept alive by being a subview.
 */
#include "../CocoaInternal.h"
#include "ControlsInternal.h"

#include <AppKit/NSEvent.h>
#include <AppKit/NSScrollView.h>

namespace
{

const CGFloat kScrollerWidth = 15;

struct ScrollState
{
    id clip = nil; // a subview (retained as such)
    bool hasHorizontal = false;
    bool hasVertical = false;
    bool autohides = false;
    CGFloat horizontalLine = 10;
    CGFloat verticalLine = 10;
    // Results of the last Tile, not settings: a scroller that is wanted but autohidden is false
    // here.
    bool horizontalShown = false;
    bool verticalShown = false;
};

Ivar stateIvar = nullptr;

ScrollState& State(id self)
{
    return OrvexCocoa::StateOf<ScrollState>(self, stateIvar);
}

NSClipView* Clip(id self)
{
    return static_cast<NSClipView*>(State(self).clip);
}

// Without autohiding, a wanted scroller shows at any size; with it, only when the document is
// larger than the bounds in that direction. Bounds of 200 by 100 with both wanted, autohiding on
// and a document of 150 by 300 show the vertical strip alone, so the clip view gets 185 by 100 at
// the origin.
void Tile(id self, SEL)
{
    ScrollState& state = State(self);
    NSClipView* clip = Clip(self);
    if (clip == nullptr)
    {
        return;
    }
    const NSSize size = static_cast<NSView*>(self)->bounds().size;
    NSView* document = clip->documentView();
    const NSSize content = document != nullptr ? document->frame().size : NSMakeSize(0, 0);
    state.verticalShown = state.hasVertical && (!state.autohides || content.height > size.height);
    state.horizontalShown = state.hasHorizontal && (!state.autohides || content.width > size.width);
    const CGFloat right = state.verticalShown ? kScrollerWidth : 0;
    const CGFloat bottom = state.horizontalShown ? kScrollerWidth : 0;
    CGFloat width = size.width - right;
    CGFloat height = size.height - bottom;
    // The clip view starts above the bottom strip, which DrawRect paints from y 0. A view narrower
    // than a strip would give a negative size, hence the 0.
    clip->setFrame(NSMakeRect(0, bottom, width < 0 ? 0 : width, height < 0 ? 0 : height));
    const NSRect visible = clip->documentVisibleRect();
    clip->scrollToPoint(visible.origin);
    static_cast<NSView*>(self)->setNeedsDisplay(YES);
}

void Retile(id self)
{
    // Goes through the message so that a subclass's own tile runs.
    objc_msgSend<void()>(self, OBJC_SEL("tile"));
}

id InitWithFrame(id self, SEL _cmd, NSRect frame)
{
    // Until the clip view is stored, Tile returns at once, so a frame set by the superclass's
    // initializer has nothing to lay out.
    self = OrvexCocoa::SendSuper<id(NSRect)>(NSScrollView::classObject(), self, _cmd, frame);
    if (self != nil)
    {
        NSView* clip = NSClipView::alloc()->initWithFrame(
            NSMakeRect(0, 0, frame.size.width, frame.size.height));
        static_cast<NSView*>(self)->addSubview(clip);
        // The superview's reference now keeps it alive; the one from alloc is given back.
        clip->release();
        State(self).clip = clip;
        Retile(self);
    }
    return self;
}

void Dealloc(id self, SEL _cmd)
{
    // The clip view is not released here: this class owns no reference to it.
    OrvexCocoa::FreeState<ScrollState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSScrollView::classObject(), self, _cmd);
}

id ContentView(id self, SEL)
{
    return State(self).clip;
}

void SetContentView(id self, SEL, id view)
{
    NSClipView* clip = objc_as<NSClipView>(view);
    NSClipView* old = Clip(self);
    if (clip == nullptr || clip == old)
    {
        return;
    }
    // Held across the swap, as the new clip view may lose its last reference when the old one
    // leaves. The state changes first, so that code run by the removal finds the new one.
    objc_retain(clip);
    State(self).clip = clip;
    if (old != nullptr)
    {
        old->removeFromSuperview();
    }
    static_cast<NSView*>(self)->addSubview(clip);
    objc_release(clip);
    Retile(self);
}

id DocumentView(id self, SEL)
{
    NSClipView* clip = Clip(self);
    return clip != nullptr ? clip->documentView() : nil;
}

void SetDocumentView(id self, SEL, id view)
{
    NSClipView* clip = Clip(self);
    if (clip != nullptr)
    {
        clip->setDocumentView(static_cast<NSView*>(view));
        Retile(self);
    }
}

BOOL HasHorizontalScroller(id self, SEL)
{
    return State(self).hasHorizontal ? YES : NO;
}

void SetHasHorizontalScroller(id self, SEL, BOOL has)
{
    State(self).hasHorizontal = has != NO;
    Retile(self);
}

BOOL HasVerticalScroller(id self, SEL)
{
    return State(self).hasVertical ? YES : NO;
}

void SetHasVerticalScroller(id self, SEL, BOOL has)
{
    State(self).hasVertical = has != NO;
    Retile(self);
}

BOOL AutohidesScrollers(id self, SEL)
{
    return State(self).autohides ? YES : NO;
}

void SetAutohidesScrollers(id self, SEL, BOOL autohides)
{
    State(self).autohides = autohides != NO;
    Retile(self);
}

CGFloat HorizontalLineScroll(id self, SEL)
{
    return State(self).horizontalLine;
}

void SetHorizontalLineScroll(id self, SEL, CGFloat step)
{
    State(self).horizontalLine = step;
}

CGFloat VerticalLineScroll(id self, SEL)
{
    return State(self).verticalLine;
}

void SetVerticalLineScroll(id self, SEL, CGFloat step)
{
    State(self).verticalLine = step;
}

void SetFrame(id self, SEL _cmd, NSRect frame)
{
    // Tiling has to follow the superclass's change, because it reads the new bounds.
    OrvexCocoa::SendSuper<void(NSRect)>(NSScrollView::classObject(), self, _cmd, frame);
    Retile(self);
}

void SetFrameSize(id self, SEL _cmd, NSSize size)
{
    OrvexCocoa::SendSuper<void(NSSize)>(NSScrollView::classObject(), self, _cmd, size);
    Retile(self);
}

void ScrollWheel(id self, SEL, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    NSClipView* clip = Clip(self);
    if (event == nullptr || clip == nullptr)
    {
        return;
    }
    const ScrollState& state = State(self);
    NSPoint point = clip->documentVisibleRect().origin;
    // A step is the delta times the line scroll: deltaY 2 with the default 10 raises y by 20 in an
    // unflipped clip view and lowers it by 20 in a flipped one. A positive deltaX moves the origin
    // left.
    point.x -= event->deltaX() * state.horizontalLine;
    // Upward deltas show what lies above: higher y in an unflipped clip view.
    const CGFloat dy = event->deltaY() * state.verticalLine;
    point.y += clip->isFlipped() ? -dy : dy;
    clip->scrollToPoint(point);
}

void DrawRect(id self, SEL, NSRect)
{
    using namespace OrvexCocoa;
    CGContextRef context = CurrentQuartzContext();
    if (context == nullptr)
    {
        return;
    }
    const ScrollState& state = State(self);
    const NSSize size = static_cast<NSView*>(self)->bounds().size;
    // Plain grey strips in the room Tile left; where both show they share the bottom corner.
    if (state.verticalShown)
    {
        FillRect(context, NSMakeRect(size.width - kScrollerWidth, 0, kScrollerWidth, size.height),
                 CRGB{0.85, 0.85, 0.85});
    }
    if (state.horizontalShown)
    {
        FillRect(context, NSMakeRect(0, 0, size.width, kScrollerWidth), CRGB{0.85, 0.85, 0.85});
    }
}

} // namespace

namespace OrvexCocoa
{

void BuildNSScrollViewClass()
{
    CClassBuilder builder("NSScrollView", NSView::classObject());
    stateIvar = builder.StateVariable("_orvexScrollState");
    builder.Method("initWithFrame:", &InitWithFrame)
        .Method("dealloc", &Dealloc)
        .Method("contentView", &ContentView)
        .Method("setContentView:", &SetContentView)
        .Method("documentView", &DocumentView)
        .Method("setDocumentView:", &SetDocumentView)
        .Method("hasHorizontalScroller", &HasHorizontalScroller)
        .Method("setHasHorizontalScroller:", &SetHasHorizontalScroller)
        .Method("hasVerticalScroller", &HasVerticalScroller)
        .Method("setHasVerticalScroller:", &SetHasVerticalScroller)
        .Method("autohidesScrollers", &AutohidesScrollers)
        .Method("setAutohidesScrollers:", &SetAutohidesScrollers)
        .Method("horizontalLineScroll", &HorizontalLineScroll)
        .Method("setHorizontalLineScroll:", &SetHorizontalLineScroll)
        .Method("verticalLineScroll", &VerticalLineScroll)
        .Method("setVerticalLineScroll:", &SetVerticalLineScroll)
        .Method("tile", &Tile)
        .Method("setFrame:", &SetFrame)
        .Method("setFrameSize:", &SetFrameSize)
        .Method("scrollWheel:", &ScrollWheel)
        .Method("drawRect:", &DrawRect)
        .Register();
}

} // namespace OrvexCocoa
