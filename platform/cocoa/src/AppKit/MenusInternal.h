#pragma once

// What menus, their live tracking, the modal sessions and the X11 back end share.

#include <AppKit/NSMenu.h>

namespace OrvexCocoa
{

// Menus (NSMenu.cpp): whether the user can choose the item in an open menu (enabled after
// auto-enabling, no separator, no sub-menu, an action).
bool MenuItemIsChoosable(id item);

// Live menu tracking (MenuTracking.cpp): whether menus are tracked by the user (the X11 back end
// is on, or a test watches the menu windows); the tracking itself, answering the chosen item
// (not retained; the caller sends its action) or null when the menu was dismissed.
bool MenuTrackingIsLive();
NSMenuItem* TrackMenuLive(NSMenu* menu, NSRect frame, NSView* view, NSMenuItem* highlighted);
// While a menu is tracked every input event goes to the tracking: answers whether it took the
// event (NSApp's sendEvent: asks first).
bool MenuTrackingTakesEvent(NSEvent* event);
bool MenuTrackingActive();
// Ends the menu being tracked with nothing chosen (nothing when none is).
void CancelMenuTracking();
// The same, only while the menu or one of its sub-menus is open.
void CancelMenuTrackingOf(NSMenu* menu);
// The window of the view the tracked menu opened over (null when none is tracked).
NSWindow* MenuTrackingOwner();
// Whether the window is one of the tracked menu's own (the menu's or an open sub-menu's).
bool MenuTrackingShows(NSWindow* window);

// Modal sessions (NSApplication.cpp): whether a mouse or key event is kept from its window
// because a modal window runs and the event's window is another one.
bool ModalSessionBlocksEvent(NSEvent* event);
// The window is going (closed, or its X window destroyed by another client): the modal runs that
// hang on it (its own, those of windows it owns, and those nested in them) end as cancelled, and
// so does the menu tracked over one of them, or the one whose own window it is, so that nothing
// stays over a window that is gone, nor tracks a menu nobody sees.
void EndWhatHangsOn(NSWindow* window);

} // namespace OrvexCocoa
