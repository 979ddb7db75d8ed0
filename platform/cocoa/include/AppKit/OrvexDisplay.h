#pragma once

// Stand-in extension: the offscreen display back end (the default). Windows are backing stores
// in memory, input is injected as events, alerts are answered by a responder. For tests and for
// the host tool, which draws an editor to a file.

#include <AppKit/NSAlert.h>
#include <AppKit/NSEvent.h>
#include <AppKit/NSWindow.h>

extern "C"
{
    // The size of screen 0 (1440 x 900 by default). Main thread.
    void OrvexDisplaySetScreenSize(CGFloat width, CGFloat height);

    // The window's backing store: 32-bit B G R A premultiplied pixels of its content size, row 0 at
    // the top. NO without a store (a window of empty size). The memory lives until the window's
    // content size changes or the window is deallocated.
    BOOL OrvexWindowGetBackingStore(NSWindow* window, void** data, size_t* width, size_t* height,
                                    size_t* bytesPerRow);

    // A scroll-wheel event at a point of the window (base coordinates); autoreleased.
    NSEvent* OrvexScrollWheelEvent(NSPoint location, NSUInteger flags, NSInteger windowNumber,
                                   CGFloat deltaX, CGFloat deltaY);
    // Moves the pointer (screen coordinates), as NSEvent's mouseLocation answers it.
    void OrvexDisplaySetMouseLocation(NSPoint location);

    // Chooses the button of every alert run modally: answers NSAlertFirstButtonReturn and the
    // following codes. Null restores the default (the first button at once).
    typedef NSInteger (*OrvexAlertResponder)(NSAlert* alert, void* context);
    void OrvexDisplaySetAlertResponder(OrvexAlertResponder responder, void* context);

    // YES: alerts and file panels without a responder show as modal windows built from the
    // stand-in's controls (labels, fields, buttons, the folder's entries) for the user to
    // answer, as they always do on the X11 back end; the modal responder below sees them. NO
    // (the default): they are answered at once as said above.
    void OrvexDisplaySetPanelsLive(BOOL live);

    // Called by NSApp's runModalForWindow: once the window is key and in front, before the modal
    // loop runs; the responder may stop the run at once (stopModal, closing the window, ...) or
    // post events for the loop to send. It is called for every modal window run after it is set
    // (nested runs too). Null restores the default: nothing, the loop runs until stopped.
    typedef void (*OrvexModalResponder)(NSWindow* window, void* context);
    void OrvexDisplaySetModalResponder(OrvexModalResponder responder, void* context);

    // Ends every modal run at once (each answers NSModalResponseAbort, as after abortModal) and
    // the menu being tracked (nothing chosen): for a program told to quit while a dialog, a panel,
    // an alert or a menu is open. A run that the code behind them opens afterwards is not ended:
    // call again until NSApp's modalWindow is nil. Main thread.
    void OrvexDisplayEndModalRuns(void);

    // YES once the X server the windows showed on has gone (it ended, or dropped the connection:
    // XKillClient) while one of them showed: they are offscreen since, and nobody sees them. NO
    // on the offscreen back end, and again once a window shows on a server. Main thread.
    BOOL OrvexDisplayLost(void);

    // The view's tool-tip rectangles: their count, copying up to capacity of them in the order
    // added.
    NSInteger OrvexViewGetToolTipRects(NSView* view, NSRect* rects, NSInteger capacity);
    // As when the pointer rests at the point (view coordinates): the owner of the last-added
    // rectangle containing it is asked view:stringForToolTip:point:userData:; nil when none.
    NSString* OrvexViewRequestToolTip(NSView* view, NSPoint point);
    // The style (NSToolTipStyle) of the tool tip that would show at the point: the last-added
    // rectangle containing it; -1 when none.
    NSInteger OrvexViewGetToolTipStyle(NSView* view, NSPoint point);
    // The window showing a tool tip, null while none shows. Tips show when the pointer rests in
    // a tool-tip rectangle (after mouse-moved events and a second of the main run loop).
    NSWindow* OrvexDisplayGetToolTipWindow();
}
