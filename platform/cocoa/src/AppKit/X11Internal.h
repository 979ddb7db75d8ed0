#pragma once

// What the parts of the X11 back end (X11Display.h) share. Each part is a file of its own and
// holds the state of its job: the connection, its reader thread and the dispatch of the server's
// events (X11Display.cpp); the windows, their focus and the modal hand-offs (X11Windows.cpp); the
// pointer and the cursors (X11Pointer.cpp); the keyboard (X11Keyboard.cpp); the selections, both
// sides of the clipboard protocol (X11Selections.cpp). Main thread, where not said otherwise.

#include <AppKit/NSEvent.h>
#include <AppKit/NSWindow.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct xkb_keymap;
struct xkb_state;

namespace OrvexX11
{

// ---- The connection (X11Display.cpp) ----

// The connection and its screen; null while there is none.
xcb_connection_t* Link();
xcb_screen_t* Screen();
// Whether a connection was tried (the back end was asked for); the server of the windows last
// shown may have gone away since: a server that still answers is kept, else the one the
// environment names now is tried.
bool ConnectionTried();
void ReconnectIfGone();

xcb_atom_t InternAtom(const char* name);

// The window says which process on which machine made it (EWMH, ICCCM), as every window of
// ours does: a manager can offer to end an editor that stopped answering.
void SayProcessAndMachine(xcb_window_t window);

// Takes the first queued event that matches out of the queue (the others stay in order), waiting
// for it until the deadline; null when none came by then or the connection broke.
xcb_generic_event_t* WaitForQueued(const std::function<bool(const xcb_generic_event_t*)>& matches,
                                   std::chrono::steady_clock::time_point deadline);

// What the user's input last left, for the part that reads it next: the server time of the last
// key or button (selections are asked for and taken at it) and the modifiers the views were last
// told of. Forgotten with the connection.
struct LastInput
{
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    NSUInteger flags = 0;
};
LastInput& Input();

// The event to the application (or, without one, to its window); null does nothing.
void Send(NSEvent* event);

// ---- The windows (X11Windows.cpp) ----

// What a window is to a window manager: the editor's own windows, dialogs (panels, alerts and
// windows of another window), pop-ups over a window (the fine-edit boxes: utility panels) and
// menus. Pop-ups and menus are override-redirect: they show where they are put, without a frame.
enum class EWindowRole
{
    Normal,
    Dialog,
    PopUp,
    Menu
};

struct XWindow
{
    NSInteger number = 0;
    NSWindow* window = nullptr; // not retained; valid while WindowWithNumber(number) answers it
    xcb_window_t id = 0;
    EWindowRole role = EWindowRole::Normal;
    xcb_window_t owner = 0; // the X window it is transient for (0: none)
    bool mapped = false;
    // Shown again by us after a manager made it iconic: it takes the keys back once it is
    // viewable, if it should have them (a manager gives no focus to a window it did not show).
    bool refocusWhenShown = false;
    // ... and, until the user next presses a key or a button, takes them back once from a
    // manager that, still restoring, leaves them with nobody.
    bool retakeFocusOnce = false;
    uint16_t width = 0; // of the content
    uint16_t height = 0;
    uint16_t shownWidth = 0; // of the X window, which someone else may have resized
    uint16_t shownHeight = 0;
    int16_t x = 0; // of the content's top-left corner on the X screen
    int16_t y = 0;
    std::string title;
};

// The window's base coordinates (origin bottom left) of a point of its X window (origin top left).
inline NSPoint BasePoint(const XWindow& entry, int16_t x, int16_t y)
{
    return NSMakePoint(x, static_cast<CGFloat>(entry.height) - y);
}

XWindow* Find(NSWindow* window);
XWindow* FindById(xcb_window_t id);
const std::vector<std::unique_ptr<XWindow>>& XWindows();
bool AnyWindowMapped();

// Whether the window takes input from the user: while a modal window runs, only it does.
bool TakesInput(NSWindow* window);
// Whether another program (or nobody) has the keys: not one of our windows, nor whatever
// window is under the pointer.
bool KeysElsewhere();
// The user has pressed a key or a button since windows were shown again: where the keys go
// from now on is theirs to say.
void ForgetRetakes();

void WindowsConnected();
void WindowsDisconnected();

void HandleClientMessage(const xcb_client_message_event_t* event);
void HandleConfigure(const xcb_configure_notify_event_t* event, bool synthetic);
void HandleProperty(const xcb_property_notify_event_t* event);
void HandleDestroy(const xcb_destroy_notify_event_t* event);
void HandleMap(const xcb_map_notify_event_t* event);
void HandleFocusIn(const xcb_focus_in_event_t* event);
void HandleFocusOut(const xcb_focus_out_event_t* event);
void HandleExpose(const xcb_expose_event_t* event);

// ---- The pointer and the cursors (X11Pointer.cpp) ----

void PointerConnected();
void PointerDisconnected();
// The cursor every X window shows.
xcb_cursor_t CurrentCursor();

void HandleButton(const xcb_button_press_event_t* event, bool press);
void HandleMotion(const xcb_motion_notify_event_t* event);
void HandleCrossing(const xcb_enter_notify_event_t* event, bool entered);

// ---- The keyboard (X11Keyboard.cpp) ----

// The server's keyboard as xkbcommon reads it (every layout, level and modifier of its keymap)
// with the state of its modifiers and layout. Each keymap has a context of its own, so that one
// read on the reader thread and used on the main thread shares nothing between the two.
struct Keyboard
{
    Keyboard() = default;
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;
    ~Keyboard();

    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
    // Whether the state follows the server's XKB state events; without XKB it follows the keys.
    bool followsServer = false;
};

void KeyboardConnected();
void KeyboardDisconnected();

// Reader thread (the keyboard's device is set before the reader starts and kept until it ends).
// Whether the event changes the keyboard, and the keyboard as the server has it now (null when
// the server did not answer).
bool ChangesKeyboard(const xcb_generic_event_t* event);
std::unique_ptr<Keyboard> ReadServerKeyboard(xcb_connection_t* connection);

// The keyboard read for a change becomes the one keys are read with.
void AdoptKeyboard(std::unique_ptr<Keyboard> keyboard);
// XKB's own events: whether the event is one, and the keyboard's state following it.
bool IsKeyboardEvent(const xcb_generic_event_t* event);
void FollowKeyboardState(const xcb_generic_event_t* event);

void HandleKey(const xcb_key_press_event_t* event, bool press);
// A pointer event's modifiers reach the views first, as a flagsChanged, when they differ from
// those the views were last told of.
void FollowModifiers(const XWindow& entry, uint16_t state, xcb_timestamp_t time, int16_t x,
                     int16_t y);
NSUInteger ModifierFlags(uint16_t state);

std::string Utf8(uint32_t c);

// ---- The selections (X11Selections.cpp) ----

void SelectionsConnected();
void SelectionsDisconnected();

void AnswerSelectionRequest(const xcb_selection_request_event_t* request);
// False for property changes of no transfer.
bool ContinueTransfer(const xcb_property_notify_event_t* event);
void LoseSelection(const xcb_selection_clear_event_t* event);

} // namespace OrvexX11
