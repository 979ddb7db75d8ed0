#pragma once

// The cell of a control: here only what the system asks of it. A control makes its cell at
// initialisation and keeps it; the cell knows its control (controlView, not retained) until the
// control goes away. performClick: clicks the control, as a window's default button cell does
// when Return is pressed.

#include <Foundation/Foundation.h>

struct NSView;

struct NSCell : NSObject
{
    OBJC_CLASS_VIEW(NSCell)

    NSView* controlView()
    {
        return reinterpret_cast<NSView*>(objc_msgSend<id()>(this, OBJC_SEL("controlView")));
    }
    void setControlView(NSView* view)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setControlView:"), reinterpret_cast<id>(view));
    }
    // Whether text longer than the cell scrolls instead of wrapping (NO at first).
    BOOL isScrollable() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isScrollable")); }
    void setScrollable(BOOL scrollable)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setScrollable:"), scrollable);
    }
    void performClick(id sender)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("performClick:"), sender);
    }
};
