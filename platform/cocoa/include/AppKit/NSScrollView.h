#pragma once

// Scroll views: a clip view (the content view, made with the scroll view) showing the document
// view, with optional scrollers 15 pixels wide that auto-hiding hides while the document fits.
// The content view fills the scroll view less the shown scrollers. A wheel event scrolls by its
// deltas times the line scroll steps (10 at first); upward deltas show what lies above.

#include <AppKit/NSClipView.h>

struct NSScrollView : NSView
{
    OBJC_CLASS_VIEW(NSScrollView)

    NSClipView* contentView()
    {
        return static_cast<NSClipView*>(objc_msgSend<id()>(this, OBJC_SEL("contentView")));
    }
    // Retained; replaces the clip view (whose document view goes with it).
    void setContentView(NSClipView* view)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setContentView:"), view);
    }
    NSView* documentView()
    {
        return static_cast<NSView*>(objc_msgSend<id()>(this, OBJC_SEL("documentView")));
    }
    void setDocumentView(NSView* view)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setDocumentView:"), view);
    }
    BOOL hasHorizontalScroller()
    {
        return objc_msgSend<BOOL()>(this, OBJC_SEL("hasHorizontalScroller"));
    }
    void setHasHorizontalScroller(BOOL has)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setHasHorizontalScroller:"), has);
    }
    BOOL hasVerticalScroller()
    {
        return objc_msgSend<BOOL()>(this, OBJC_SEL("hasVerticalScroller"));
    }
    void setHasVerticalScroller(BOOL has)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setHasVerticalScroller:"), has);
    }
    BOOL autohidesScrollers() { return objc_msgSend<BOOL()>(this, OBJC_SEL("autohidesScrollers")); }
    void setAutohidesScrollers(BOOL autohides)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setAutohidesScrollers:"), autohides);
    }
    CGFloat horizontalLineScroll()
    {
        return objc_msgSend<CGFloat()>(this, OBJC_SEL("horizontalLineScroll"));
    }
    void setHorizontalLineScroll(CGFloat step)
    {
        objc_msgSend<void(CGFloat)>(this, OBJC_SEL("setHorizontalLineScroll:"), step);
    }
    CGFloat verticalLineScroll()
    {
        return objc_msgSend<CGFloat()>(this, OBJC_SEL("verticalLineScroll"));
    }
    void setVerticalLineScroll(CGFloat step)
    {
        objc_msgSend<void(CGFloat)>(this, OBJC_SEL("setVerticalLineScroll:"), step);
    }
    // Lays the content view out again (after a frame or scroller change).
    void tile() { objc_msgSend<void()>(this, OBJC_SEL("tile")); }
};
