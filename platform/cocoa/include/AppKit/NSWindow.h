#pragma once

// Windows: a frame in screen coordinates (origin at the bottom-left of screen 0), a content view
// filling the content rectangle, a title, a level, child windows and a key state. Each window of
// the offscreen back end has a backing store of its content size that displayIfNeeded draws
// into (see OrvexDisplay.h). Events reach a window through sendEvent: (NSApp's sendEvent: or an
// injected event): mouse presses go to the view under the pointer (which becomes first responder
// when it accepts), drags and releases to the view that got the press, keys to the first
// responder. close orders the window out, posts NSWindowWillCloseNotification and, when the
// window is released when closed (the default), autoreleases it. At the end of each pass of the
// main run loop every visible window whose views need display draws (displayIfNeeded), as the
// platform's event loop does.

#include <AppKit/NSView.h>

typedef NSUInteger NSWindowStyleMask;
enum
{
    NSBorderlessWindowMask = 0,
    NSTitledWindowMask = 1 << 0,
    NSClosableWindowMask = 1 << 1,
    NSMiniaturizableWindowMask = 1 << 2,
    NSResizableWindowMask = 1 << 3,
    NSUtilityWindowMask = 1 << 4
};

typedef NSUInteger NSBackingStoreType;
enum
{
    NSBackingStoreRetained = 0,
    NSBackingStoreNonretained = 1,
    NSBackingStoreBuffered = 2
};

enum
{
    NSNormalWindowLevel = 0,
    NSFloatingWindowLevel = 3,
    NSModalPanelWindowLevel = 8
};

typedef NSUInteger NSSelectionDirection;
enum
{
    NSDirectSelection = 0,
    NSSelectingNext = 1,
    NSSelectingPrevious = 2
};

typedef NSUInteger NSWindowButton;
enum
{
    NSWindowCloseButton = 0,
    NSWindowMiniaturizeButton = 1,
    NSWindowZoomButton = 2
};

extern "C"
{
    extern NSString* const NSWindowDidResizeNotification;
    extern NSString* const NSWindowWillCloseNotification;
}

struct NSWindow : NSResponder
{
    OBJC_CLASS_VIEW(NSWindow)

    // The title bar of a titled window is 22 points high.
    static NSRect contentRectForFrameRect_styleMask(NSRect frame, NSUInteger style);
    static NSRect frameRectForContentRect_styleMask(NSRect content, NSUInteger style);

    NSWindow* initWithContentRect_styleMask_backing_defer(NSRect content, NSUInteger style,
                                                          NSUInteger backing, BOOL defer)
    {
        return static_cast<NSWindow*>(objc_msgSend<id(NSRect, NSUInteger, NSUInteger, BOOL)>(
            this, OBJC_SEL("initWithContentRect:styleMask:backing:defer:"), content, style, backing,
            defer));
    }

    NSView* contentView()
    {
        return static_cast<NSView*>(objc_msgSend<id()>(this, OBJC_SEL("contentView")));
    }
    void setContentView(NSView* view)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setContentView:"), view);
    }
    NSRect frame() { return objc_msgSend<NSRect()>(this, OBJC_SEL("frame")); }
    void setFrame_display(NSRect frame, BOOL display)
    {
        objc_msgSend<void(NSRect, BOOL)>(this, OBJC_SEL("setFrame:display:"), frame, display);
    }
    void setFrameOrigin(NSPoint origin)
    {
        objc_msgSend<void(NSPoint)>(this, OBJC_SEL("setFrameOrigin:"), origin);
    }
    void setContentSize(NSSize size)
    {
        objc_msgSend<void(NSSize)>(this, OBJC_SEL("setContentSize:"), size);
    }
    NSRect contentRectForFrameRect(NSRect frame)
    {
        return objc_msgSend<NSRect(NSRect)>(this, OBJC_SEL("contentRectForFrameRect:"), frame);
    }
    NSRect frameRectForContentRect(NSRect content)
    {
        return objc_msgSend<NSRect(NSRect)>(this, OBJC_SEL("frameRectForContentRect:"), content);
    }
    NSUInteger styleMask() { return objc_msgSend<NSUInteger()>(this, OBJC_SEL("styleMask")); }
    void center() { objc_msgSend<void()>(this, OBJC_SEL("center")); }

    NSString* title()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("title")));
    }
    void setTitle(NSString* title) { objc_msgSend<void(id)>(this, OBJC_SEL("setTitle:"), title); }

    BOOL isVisible() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isVisible")); }
    void orderFront(id sender) { objc_msgSend<void(id)>(this, OBJC_SEL("orderFront:"), sender); }
    void orderOut(id sender) { objc_msgSend<void(id)>(this, OBJC_SEL("orderOut:"), sender); }
    void makeKeyAndOrderFront(id sender)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("makeKeyAndOrderFront:"), sender);
    }
    void close() { objc_msgSend<void()>(this, OBJC_SEL("close")); }
    // The close box (and the X window manager's close button): closes a window that has a close
    // box, unless it responds to windowShouldClose: and answers NO.
    void performClose(id sender)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("performClose:"), sender);
    }
    BOOL isReleasedWhenClosed()
    {
        return objc_msgSend<BOOL()>(this, OBJC_SEL("isReleasedWhenClosed"));
    }
    void setReleasedWhenClosed(BOOL released)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setReleasedWhenClosed:"), released);
    }

    BOOL isKeyWindow() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isKeyWindow")); }
    BOOL canBecomeKeyWindow() { return objc_msgSend<BOOL()>(this, OBJC_SEL("canBecomeKeyWindow")); }
    void makeKeyWindow() { objc_msgSend<void()>(this, OBJC_SEL("makeKeyWindow")); }
    void becomeKeyWindow() { objc_msgSend<void()>(this, OBJC_SEL("becomeKeyWindow")); }
    void resignKeyWindow() { objc_msgSend<void()>(this, OBJC_SEL("resignKeyWindow")); }
    NSResponder* firstResponder()
    {
        return static_cast<NSResponder*>(objc_msgSend<id()>(this, OBJC_SEL("firstResponder")));
    }
    BOOL makeFirstResponder(NSResponder* responder)
    {
        return objc_msgSend<BOOL(id)>(this, OBJC_SEL("makeFirstResponder:"), responder);
    }

    NSInteger level() { return objc_msgSend<NSInteger()>(this, OBJC_SEL("level")); }
    void setLevel(NSInteger level)
    {
        objc_msgSend<void(NSInteger)>(this, OBJC_SEL("setLevel:"), level);
    }
    CGFloat alphaValue() { return objc_msgSend<CGFloat()>(this, OBJC_SEL("alphaValue")); }
    void setAlphaValue(CGFloat alpha)
    {
        objc_msgSend<void(CGFloat)>(this, OBJC_SEL("setAlphaValue:"), alpha);
    }

    NSWindow* parentWindow()
    {
        return static_cast<NSWindow*>(objc_msgSend<id()>(this, OBJC_SEL("parentWindow")));
    }
    void setParentWindow(NSWindow* parent)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setParentWindow:"), parent);
    }
    void addChildWindow_ordered(NSWindow* child, NSWindowOrderingMode place)
    {
        objc_msgSend<void(id, NSInteger)>(this, OBJC_SEL("addChildWindow:ordered:"), child, place);
    }
    void removeChildWindow(NSWindow* child)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("removeChildWindow:"), child);
    }
    NSArray* childWindows()
    {
        return static_cast<NSArray*>(objc_msgSend<id()>(this, OBJC_SEL("childWindows")));
    }

    void sendEvent(NSEvent* event)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("sendEvent:"), reinterpret_cast<id>(event));
    }
    void display() { objc_msgSend<void()>(this, OBJC_SEL("display")); }
    void displayIfNeeded() { objc_msgSend<void()>(this, OBJC_SEL("displayIfNeeded")); }
    NSInteger windowNumber() { return objc_msgSend<NSInteger()>(this, OBJC_SEL("windowNumber")); }

    // Between window base coordinates (the content area, origin at its bottom-left) and screen
    // coordinates.
    NSPoint convertBaseToScreen(NSPoint point)
    {
        return objc_msgSend<NSPoint(NSPoint)>(this, OBJC_SEL("convertBaseToScreen:"), point);
    }
    NSPoint convertScreenToBase(NSPoint point)
    {
        return objc_msgSend<NSPoint(NSPoint)>(this, OBJC_SEL("convertScreenToBase:"), point);
    }
    void setAutorecalculatesKeyViewLoop(BOOL flag)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setAutorecalculatesKeyViewLoop:"), flag);
    }
    void recalculateKeyViewLoop()
    {
        objc_msgSend<void()>(this, OBJC_SEL("recalculateKeyViewLoop"));
    }
    // The key view loop: the next or previous view that takes the focus becomes first
    // responder (Tab and Shift-Tab that no view takes do this); while it becomes first
    // responder, the direction says which way the focus came (NSDirectSelection otherwise).
    void selectNextKeyView(id sender)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("selectNextKeyView:"), sender);
    }
    void selectPreviousKeyView(id sender)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("selectPreviousKeyView:"), sender);
    }
    NSSelectionDirection keyViewSelectionDirection()
    {
        return objc_msgSend<NSSelectionDirection()>(this, OBJC_SEL("keyViewSelectionDirection"));
    }
    // The cell that a Return key-down reaching the window clicks (performClick:); retained.
    void setDefaultButtonCell(id cell)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setDefaultButtonCell:"), cell);
    }
    id defaultButtonCell() { return objc_msgSend<id()>(this, OBJC_SEL("defaultButtonCell")); }
    // A button of the title bar (a view that can be hidden); nil for a window without title.
    NSView* standardWindowButton(NSWindowButton button)
    {
        return static_cast<NSView*>(
            objc_msgSend<id(NSUInteger)>(this, OBJC_SEL("standardWindowButton:"), button));
    }
};

// A window that is a utility panel; it is not released when closed.
struct NSPanel : NSWindow
{
    OBJC_CLASS_VIEW(NSPanel)
};
