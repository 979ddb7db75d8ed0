#pragma once

// The X11 display back end: one xcb window per visible top-level window, showing its backing
// store and feeding its pointer and key events back as NSEvents. Chosen at run time: it is on
// when ORVEX_DISPLAY is "x11" and DISPLAY names a reachable X server; otherwise every call here
// does nothing and the offscreen back end is all there is. Main thread only.

#include <AppKit/NSWindow.h>

namespace OrvexCocoa
{

// Whether the back end is on (connects on the first call).
bool X11DisplayActive();

// The window was ordered in or out: its X window is made and mapped, or unmapped.
void X11WindowOrdered(NSWindow* window);
// The window has drawn (displayIfNeeded, display): its backing store is put to its X window.
void X11WindowDisplayed(NSWindow* window);
// The window goes away: so does its X window.
void X11WindowDeallocated(NSWindow* window);

// Reads and dispatches what the X server has sent and brings the X windows in step with the
// windows' visibility; run every few milliseconds by a timer on the main run loop (common modes).
void X11DisplayPump();

// The X window of a window, 0 when it has none (for tests and diagnostics).
unsigned int X11WindowId(NSWindow* window);

} // namespace OrvexCocoa
