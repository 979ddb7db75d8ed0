#pragma once

// A region of a view that reports the pointer to its owner: mouseEntered: and mouseExited: when
// the pointer crosses its edge (NSTrackingMouseEnteredAndExited), mouseMoved: while it moves
// inside (NSTrackingMouseMoved), cursorUpdate: on entering (NSTrackingCursorUpdate). With
// NSTrackingInVisibleRect the region is the view's visible rectangle (its bounds clipped by its
// ancestors) whatever rectangle it was made with. Entries and exits are also reported during
// drags with NSTrackingEnabledDuringMouseDrag; moves are not (drags go to the pressed view).
// A hidden view's areas count as left. The owner is not retained; the view retains its areas
// (addTrackingArea:). In the offscreen back end the window's sendEvent: of a mouse-moved or
// dragged event updates the areas of its views: exits first, then entries and moves, in view
// order (back to front).

#include <AppKit/NSView.h>

typedef NSUInteger NSTrackingAreaOptions;
enum
{
    NSTrackingMouseEnteredAndExited = 0x01,
    NSTrackingMouseMoved = 0x02,
    NSTrackingCursorUpdate = 0x04,
    NSTrackingActiveWhenFirstResponder = 0x10,
    NSTrackingActiveInKeyWindow = 0x20,
    NSTrackingActiveInActiveApp = 0x40,
    NSTrackingActiveAlways = 0x80,
    NSTrackingAssumeInside = 0x100,
    NSTrackingInVisibleRect = 0x200,
    NSTrackingEnabledDuringMouseDrag = 0x400
};

struct NSTrackingArea : NSObject
{
    OBJC_CLASS_VIEW(NSTrackingArea)

    NSTrackingArea* initWithRect_options_owner_userInfo(NSRect rect, NSTrackingAreaOptions options,
                                                        id owner, id userInfo)
    {
        return static_cast<NSTrackingArea*>(objc_msgSend<id(NSRect, NSUInteger, id, id)>(
            this, OBJC_SEL("initWithRect:options:owner:userInfo:"), rect, options, owner,
            userInfo));
    }
    NSRect rect() { return objc_msgSend<NSRect()>(this, OBJC_SEL("rect")); }
    NSTrackingAreaOptions options()
    {
        return objc_msgSend<NSUInteger()>(this, OBJC_SEL("options"));
    }
    id owner() { return objc_msgSend<id()>(this, OBJC_SEL("owner")); }
    id userInfo() { return objc_msgSend<id()>(this, OBJC_SEL("userInfo")); }
};
