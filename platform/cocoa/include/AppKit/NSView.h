#pragma once

// Views: a rectangle of a window, placed by its frame in its superview's coordinates, owning its
// subviews (retained, drawn and hit in order, the last on top). Coordinates have their origin at
// the bottom-left unless isFlipped answers YES. setNeedsDisplay: marks the view; the window's
// displayIfNeeded then sends drawRect: to each marked view (and to the subviews over the marked
// area) with the window's graphics context current. Moving a view into or out of a window sends
// viewWillMoveToWindow: and viewDidMoveToWindow; hiding or showing it viewDidHide and
// viewDidUnhide. When postsFrameChangedNotifications is on (the default), a frame change posts
// NSViewFrameDidChangeNotification with the view as object.

#include <AppKit/NSResponder.h>

struct NSTrackingArea;
struct NSWindow;

extern "C"
{
    extern NSString* const NSViewFrameDidChangeNotification;
}

typedef NSInteger NSWindowOrderingMode;
enum
{
    NSWindowAbove = 1,
    NSWindowBelow = -1,
    NSWindowOut = 0
};

// How a tool tip is drawn: the plain box, or a balloon with a pointer towards its rectangle.
typedef NSInteger NSToolTipStyle;
enum
{
    NSToolTipStylePlain = 0,
    NSToolTipStyleBalloon = 1
};

struct NSView : NSResponder
{
    OBJC_CLASS_VIEW(NSView)

    NSView* initWithFrame(NSRect frame)
    {
        return static_cast<NSView*>(
            objc_msgSend<id(NSRect)>(this, OBJC_SEL("initWithFrame:"), frame));
    }

    NSRect frame() { return objc_msgSend<NSRect()>(this, OBJC_SEL("frame")); }
    NSRect bounds() { return objc_msgSend<NSRect()>(this, OBJC_SEL("bounds")); }
    void setFrame(NSRect frame) { objc_msgSend<void(NSRect)>(this, OBJC_SEL("setFrame:"), frame); }
    void setFrameOrigin(NSPoint origin)
    {
        objc_msgSend<void(NSPoint)>(this, OBJC_SEL("setFrameOrigin:"), origin);
    }
    void setFrameSize(NSSize size)
    {
        objc_msgSend<void(NSSize)>(this, OBJC_SEL("setFrameSize:"), size);
    }

    NSView* superview()
    {
        return static_cast<NSView*>(objc_msgSend<id()>(this, OBJC_SEL("superview")));
    }
    // An autoreleased snapshot, bottom first.
    NSArray* subviews()
    {
        return static_cast<NSArray*>(objc_msgSend<id()>(this, OBJC_SEL("subviews")));
    }
    NSWindow* window()
    {
        return reinterpret_cast<NSWindow*>(objc_msgSend<id()>(this, OBJC_SEL("window")));
    }
    void addSubview(NSView* view) { objc_msgSend<void(id)>(this, OBJC_SEL("addSubview:"), view); }
    void addSubview_positioned_relativeTo(NSView* view, NSWindowOrderingMode place, NSView* other)
    {
        objc_msgSend<void(id, NSInteger, id)>(this, OBJC_SEL("addSubview:positioned:relativeTo:"),
                                              view, place, other);
    }
    void removeFromSuperview() { objc_msgSend<void()>(this, OBJC_SEL("removeFromSuperview")); }
    void viewWillMoveToWindow(NSWindow* window)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("viewWillMoveToWindow:"),
                               reinterpret_cast<id>(window));
    }
    void viewDidMoveToWindow() { objc_msgSend<void()>(this, OBJC_SEL("viewDidMoveToWindow")); }

    BOOL isFlipped() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isFlipped")); }
    BOOL isOpaque() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isOpaque")); }
    BOOL isHidden() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isHidden")); }
    void setHidden(BOOL hidden) { objc_msgSend<void(BOOL)>(this, OBJC_SEL("setHidden:"), hidden); }
    BOOL isHiddenOrHasHiddenAncestor()
    {
        return objc_msgSend<BOOL()>(this, OBJC_SEL("isHiddenOrHasHiddenAncestor"));
    }
    CGFloat alphaValue() { return objc_msgSend<CGFloat()>(this, OBJC_SEL("alphaValue")); }
    void setAlphaValue(CGFloat alpha)
    {
        objc_msgSend<void(CGFloat)>(this, OBJC_SEL("setAlphaValue:"), alpha);
    }
    BOOL postsFrameChangedNotifications()
    {
        return objc_msgSend<BOOL()>(this, OBJC_SEL("postsFrameChangedNotifications"));
    }
    void setPostsFrameChangedNotifications(BOOL posts)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setPostsFrameChangedNotifications:"), posts);
    }

    void setNeedsDisplay(BOOL needs)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setNeedsDisplay:"), needs);
    }
    void setNeedsDisplayInRect(NSRect rect)
    {
        objc_msgSend<void(NSRect)>(this, OBJC_SEL("setNeedsDisplayInRect:"), rect);
    }
    BOOL needsDisplay() { return objc_msgSend<BOOL()>(this, OBJC_SEL("needsDisplay")); }
    void display() { objc_msgSend<void()>(this, OBJC_SEL("display")); }
    void displayIfNeeded() { objc_msgSend<void()>(this, OBJC_SEL("displayIfNeeded")); }
    void drawRect(NSRect rect) { objc_msgSend<void(NSRect)>(this, OBJC_SEL("drawRect:"), rect); }
    // While drawRect: runs: the rectangles it is asked to draw (one here), in view coordinates.
    void getRectsBeingDrawn_count(const NSRect** rects, NSInteger* count)
    {
        objc_msgSend<void(const NSRect**, NSInteger*)>(this, OBJC_SEL("getRectsBeingDrawn:count:"),
                                                       rects, count);
    }

    // The deepest visible view under the point, given in the superview's coordinates; nil when
    // the point is outside this view.
    NSView* hitTest(NSPoint point)
    {
        return static_cast<NSView*>(objc_msgSend<id(NSPoint)>(this, OBJC_SEL("hitTest:"), point));
    }
    // From or to another view of the same window; nil means the window's base coordinates.
    NSPoint convertPoint_fromView(NSPoint point, NSView* view)
    {
        return objc_msgSend<NSPoint(NSPoint, id)>(this, OBJC_SEL("convertPoint:fromView:"), point,
                                                  view);
    }
    NSPoint convertPoint_toView(NSPoint point, NSView* view)
    {
        return objc_msgSend<NSPoint(NSPoint, id)>(this, OBJC_SEL("convertPoint:toView:"), point,
                                                  view);
    }

    // Tracking areas (see NSTrackingArea.h): retained by the view until removed or its end.
    void addTrackingArea(NSTrackingArea* area)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("addTrackingArea:"), reinterpret_cast<id>(area));
    }
    void removeTrackingArea(NSTrackingArea* area)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("removeTrackingArea:"), reinterpret_cast<id>(area));
    }
    // Tool-tip rectangles (view coordinates); the owner (not retained) answers
    // view:stringForToolTip:point:userData: when the pointer rests in one. Tags are > 0.
    NSInteger addToolTipRect_owner_userData(NSRect rect, id owner, void* userData)
    {
        return objc_msgSend<NSInteger(NSRect, id, void*)>(
            this, OBJC_SEL("addToolTipRect:owner:userData:"), rect, owner, userData);
    }
    void removeToolTip(NSInteger tag)
    {
        objc_msgSend<void(NSInteger)>(this, OBJC_SEL("removeToolTip:"), tag);
    }
    void removeAllToolTips() { objc_msgSend<void()>(this, OBJC_SEL("removeAllToolTips")); }
    // The look of the tool tip of a tag (plain until set); an unknown tag changes nothing.
    void setToolTipStyle_forTag(NSToolTipStyle style, NSInteger tag)
    {
        objc_msgSend<void(NSInteger, NSInteger)>(this, OBJC_SEL("setToolTipStyle:forTag:"), style,
                                                 tag);
    }
    // Sent right before and after drawRect: while the window displays the view.
    void lockFocus() { objc_msgSend<void()>(this, OBJC_SEL("lockFocus")); }
    void unlockFocus() { objc_msgSend<void()>(this, OBJC_SEL("unlockFocus")); }

    // An autoreleased array, in the order of addition.
    NSArray* trackingAreas()
    {
        return static_cast<NSArray*>(objc_msgSend<id()>(this, OBJC_SEL("trackingAreas")));
    }
};
