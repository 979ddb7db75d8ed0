#pragma once

// The X11 display back end: one xcb window per visible top-level window, showing its backing
// store and feeding its pointer and key events back as NSEvents. Chosen at run time: it is on
// when ORVEX_DISPLAY is "x11" and DISPLAY names a reachable X server; otherwise every call here
// does nothing and the offscreen back end is all there is.
//
// A reader thread waits for the server's events and hands them to a source of the main run loop
// (common modes), which sends them one at a time; the loop sleeps while the server is quiet.
// Everything else runs on the main thread.

#include <AppKit/NSCursor.h>
#include <AppKit/NSWindow.h>

#include <cstddef>
#include <string>

namespace OrvexCocoa
{

// Whether the back end is on (connects on the first call).
bool X11DisplayActive();

// The window was ordered in or out: its X window is made, drawn and mapped, or unmapped. The
// first window shown while none shows connects again when the server has gone away (a process
// outlives the server it showed on: the editor opened again on another).
void X11WindowOrdered(NSWindow* window);
// The window has drawn (displayIfNeeded, display): what it drew is put to its X window.
void X11WindowDisplayed(NSWindow* window);
// The window goes away: so does its X window.
void X11WindowDeallocated(NSWindow* window);
// The cursor became current: every X window shows it.
void X11CursorChanged(NSCursor* cursor);

// The end of a pass of the main run loop (after the windows drew): the X windows follow their
// windows' visibility, frames and titles, and show what was drawn since.
void X11DisplaySync();

// Sends what the server has sent and not yet been sent; for loops that run in a mode of their
// own (the source runs in the common modes).
void X11DisplayPump();

// Under a window manager each X window says what it is (ICCCM, EWMH): the editor's windows are
// normal; windows of another window, modal panels and alerts are dialogs, transient for the
// window they belong to and opened centred over it; utility panels (the fine-edit boxes) and
// windows of NSPopUpMenuWindowLevel and above (menus) are override-redirect pop-ups that show
// where they are put and take the focus themselves. Windows that cannot be resized give equal
// minimum and maximum sizes; an X window made larger than its content shows the content's
// colour around it. Focus comes with WM_TAKE_FOCUS or a click.
//
// Menus and panels. The pointer and the keyboard go to the window (coordinates relative to it)
// until ungrabbed, wherever the pointer is: for menu tracking; false when the server refused. A
// window shown later is transient for its owner (a dialog of that window); the keyboard focus
// goes to a window that is shown.
bool X11GrabInput(NSWindow* window);
void X11UngrabInput();
void X11SetTransientFor(NSWindow* window, NSWindow* owner);
void X11FocusWindow(NSWindow* window);

// Where the content of a titled window may lie (platform coordinates): the screen's work area
// as the window manager reports it (_NET_WORKAREA of the current desktop, the whole screen when
// none says), less the frame the manager puts round the editor's windows. On a bare server the
// content may take it all (nothing shows above it); without the back end, the screen less a
// title bar at its top.
NSRect X11ContentArea();

// The window's X window takes the shape of the rectangles (the window's top-left coordinates):
// pixels outside them are not shown and take no input. For tool tips of a balloon's shape.
void X11SetWindowShape(NSWindow* window, const NSRect* rects, size_t count);

// The X selections, for copy and paste: CLIPBOARD (copy, cut, paste) and PRIMARY (the text last
// selected, pasted with the middle button). Main thread.
enum class EX11Selection
{
    Clipboard,
    Primary
};
// The text (UTF-8) becomes the selection's: the process owns it and answers other clients with
// it until one of them takes the selection. False when there is no server or it refused.
bool X11OwnSelection(EX11Selection which, const std::string& text);
// The selection's text as UTF-8: ours while we own it, else asked of its owner, waiting a
// bounded time for each of its answers (the run loop stops meanwhile). False when no owner
// answered with text in time, or with more than a paste may be.
bool X11SelectionText(EX11Selection which, std::string* text);

// Whether the connection broke (the server ended, or dropped us: XKillClient) while a window
// showed on it; the windows are offscreen since. Until the next connection.
bool X11DisplayLost();

// The X window of a window, 0 when it has none (for tests and diagnostics).
unsigned int X11WindowId(NSWindow* window);

} // namespace OrvexCocoa
