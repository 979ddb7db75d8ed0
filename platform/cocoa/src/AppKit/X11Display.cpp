// The X11 display back end (see X11Display.h). The windows stay what the offscreen back end makes
// them (a backing store each); this file only mirrors them on an X server and turns the server's
// input back into events, so both back ends draw and dispatch exactly alike.

#include "X11Display.h"

#include "../CocoaInternal.h"
#include "AppKitInternal.h"
#include "MenusInternal.h"

#include <AppKit/NSApplication.h>
#include <AppKit/NSMenu.h>
#include <AppKit/OrvexDisplay.h>
#include <CoreFoundation/CFRunLoop.h>
#include <Foundation/NSString.h>

#include <X11/cursorfont.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>
// The XKB extension's header names a member "explicit", a word of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

// The platform's default double-click interval, and how far the pointer may move between clicks.
const xcb_timestamp_t kDoubleClickMilliseconds = 500;
const int kDoubleClickDistance = 4;

// The key codes of the platform's keyboard for the keys the system and its skins use.
enum : unsigned short
{
    kKeyCodeReturn = 0x24,
    kKeyCodeTab = 0x30,
    kKeyCodeSpace = 0x31,
    kKeyCodeBackspace = 0x33,
    kKeyCodeEscape = 0x35,
    kKeyCodeCommand = 0x37,
    kKeyCodeShift = 0x38,
    kKeyCodeCapsLock = 0x39,
    kKeyCodeOption = 0x3A,
    kKeyCodeControl = 0x3B,
    kKeyCodeKeypadEnter = 0x4C,
    kKeyCodeHome = 0x73,
    kKeyCodePageUp = 0x74,
    kKeyCodeForwardDelete = 0x75,
    kKeyCodeEnd = 0x77,
    kKeyCodePageDown = 0x79,
    kKeyCodeLeftArrow = 0x7B,
    kKeyCodeRightArrow = 0x7C,
    kKeyCodeDownArrow = 0x7D,
    kKeyCodeUpArrow = 0x7E,
    kKeyCodeUnknown = 0xFFFF
};

// Letters a to z and digits 0 to 9 by their position on the platform's keyboard.
const unsigned short kLetterKeyCodes[26] = {0x00, 0x0B, 0x08, 0x02, 0x0E, 0x03, 0x05, 0x04, 0x22,
                                            0x26, 0x28, 0x25, 0x2E, 0x2D, 0x1F, 0x23, 0x0C, 0x0F,
                                            0x01, 0x11, 0x20, 0x09, 0x0D, 0x07, 0x10, 0x06};
const unsigned short kDigitKeyCodes[10] = {0x1D, 0x12, 0x13, 0x14, 0x15,
                                           0x17, 0x16, 0x1A, 0x1C, 0x19};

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

struct Click
{
    xcb_window_t window = 0;
    uint8_t button = 0;
    xcb_timestamp_t time = 0;
    int16_t x = 0;
    int16_t y = 0;
    NSInteger count = 0;
    bool dragged = false; // the pointer went away with the button held: no click to count on
};

// The server's keyboard as xkbcommon reads it (every layout, level and modifier of its keymap)
// with the state of its modifiers and layout. Each keymap has a context of its own, so that one
// read on the reader thread and used on the main thread shares nothing between the two.
struct Keyboard
{
    Keyboard() = default;
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;
    ~Keyboard()
    {
        xkb_state_unref(state);
        xkb_keymap_unref(keymap);
    }

    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
    // Whether the state follows the server's XKB state events; without XKB it follows the keys.
    bool followsServer = false;
};

// A server event as the reader queued it, with the keyboard it read at once for a keyboard
// change (null for other events and for a change an earlier read already saw).
struct QueuedEvent
{
    xcb_generic_event_t* event = nullptr;
    std::unique_ptr<Keyboard> keyboard;
};

// A large selection handed to a requestor in pieces (INCR): the next piece goes when the
// requestor has deleted the property that carried the last one.
struct SelectionTransfer
{
    xcb_window_t requestor = 0;
    xcb_atom_t property = XCB_NONE;
    xcb_atom_t type = XCB_NONE;
    std::string data;
    size_t sent = 0;
    std::chrono::steady_clock::time_point started;
};

// What this process has put in a selection (CLIPBOARD, PRIMARY), while it owns it.
struct OwnedSelection
{
    bool owned = false;
    std::string text;
};

struct Display
{
    bool tried = false;
    // Set when the connection broke while a window showed on it; cleared by the next connection.
    std::atomic<bool> lost{false};
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    std::vector<std::unique_ptr<XWindow>> windows; // main thread
    xcb_atom_t protocolsAtom = XCB_NONE;
    xcb_atom_t deleteAtom = XCB_NONE;
    xcb_atom_t netNameAtom = XCB_NONE;
    xcb_atom_t utf8Atom = XCB_NONE;
    // Windows to be made transient for an owner (X window) when their X window is made.
    std::vector<std::pair<NSInteger, xcb_window_t>> transients;
    xcb_atom_t windowTypeAtom = XCB_NONE;
    xcb_atom_t dialogTypeAtom = XCB_NONE;
    xcb_atom_t normalTypeAtom = XCB_NONE;
    xcb_atom_t utilityTypeAtom = XCB_NONE;
    xcb_atom_t popupMenuTypeAtom = XCB_NONE;
    xcb_atom_t takeFocusAtom = XCB_NONE;
    xcb_atom_t stateAtom = XCB_NONE;
    xcb_atom_t modalStateAtom = XCB_NONE;
    xcb_atom_t motifHintsAtom = XCB_NONE;
    xcb_atom_t wmStateAtom = XCB_NONE;
    xcb_atom_t fullscreenAtom = XCB_NONE;
    xcb_atom_t maximizedVertAtom = XCB_NONE;
    xcb_atom_t maximizedHorzAtom = XCB_NONE;
    xcb_atom_t supportingCheckAtom = XCB_NONE;
    // The keyboard (main thread), the device XKB calls it, and the code of XKB's events (0
    // without XKB). The compose table is the user's locale's, for dead keys and Compose.
    std::unique_ptr<Keyboard> keyboard;
    int32_t keyboardDevice = -1;
    uint8_t xkbEvent = 0;
    xkb_compose_state* compose = nullptr; // of the process's table
    // The selections: an unmapped window of ours owns them and receives what is pasted.
    xcb_window_t selectionWindow = 0;
    xcb_atom_t clipboardAtom = XCB_NONE;
    xcb_atom_t targetsAtom = XCB_NONE;
    xcb_atom_t incrAtom = XCB_NONE;
    xcb_atom_t textAtom = XCB_NONE;
    xcb_atom_t compoundTextAtom = XCB_NONE;
    xcb_atom_t pasteAtom = XCB_NONE; // the property pasted text arrives in
    OwnedSelection selections[2];    // by OrvexCocoa::EX11Selection
    std::vector<SelectionTransfer> transfers;
    // The owner window of each selection that let a paste go unanswered: it is not asked again
    // for a while (each paste would hold the editor again), nor until another window owns the
    // selection; an owner that was only busy is asked again after that.
    xcb_window_t muteOwners[2] = {XCB_NONE, XCB_NONE};
    std::chrono::steady_clock::time_point mutedUntil[2];
    xcb_timestamp_t lastInputTime = XCB_CURRENT_TIME; // of the last key or button event
    Click lastClick;
    bool controlClick = false; // the left button is held down as a right one (Control-click)
    NSUInteger flags = 0;      // the modifiers as the last event left them
    xcb_font_t cursorFont = 0;
    std::map<uint16_t, xcb_cursor_t> cursors; // by glyph
    xcb_cursor_t cursor = XCB_NONE;           // the current one
    // The reader thread and what it hands over. The wake window only carries the message that
    // stops the reader.
    xcb_window_t wakeWindow = 0;
    std::thread reader;
    std::mutex queueLock;
    std::deque<QueuedEvent> queue;  // under queueLock
    std::condition_variable queued; // notified with each event queued and when the reader ends
    bool readerEnded = false;       // under queueLock
    CFRunLoopSourceRef source = nullptr;
};

Display& GetDisplay()
{
    static Display* display = new Display();
    return *display;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
    free(reply);
    return atom;
}

// The keyboard as the server has it now: its keymap and state read through XKB, null when the
// server did not answer. Without XKB (device -1) a keymap of the default rules, which the keys
// drive themselves.
std::unique_ptr<Keyboard> ReadKeyboard(xcb_connection_t* connection, int32_t device)
{
    xkb_context* context = xkb_context_new(
        device >= 0 ? static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                     XKB_CONTEXT_NO_ENVIRONMENT_NAMES)
                    : XKB_CONTEXT_NO_FLAGS);
    if (context == nullptr)
    {
        return nullptr;
    }
    auto keyboard = std::make_unique<Keyboard>();
    keyboard->keymap =
        device >= 0 ? xkb_x11_keymap_new_from_device(context, connection, device,
                                                     XKB_KEYMAP_COMPILE_NO_FLAGS)
                    : xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context); // the keymap keeps it
    if (keyboard->keymap == nullptr)
    {
        return nullptr;
    }
    keyboard->state = device >= 0
                          ? xkb_x11_state_new_from_device(keyboard->keymap, connection, device)
                          : xkb_state_new(keyboard->keymap);
    keyboard->followsServer = device >= 0;
    return keyboard->state != nullptr ? std::move(keyboard) : nullptr;
}

// Whether the event changes the keyboard: XKB's new keyboard and map notifications for our
// device, and the core MappingNotify of the keyboard (which XKB also sends for a change made
// through the core protocol).
bool ChangesKeyboard(const Display& display, const xcb_generic_event_t* event)
{
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY)
    {
        return reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request ==
               XCB_MAPPING_KEYBOARD;
    }
    if (display.xkbEvent == 0 || type != display.xkbEvent)
    {
        return false;
    }
    const uint8_t xkbType = event->pad0; // the XKB event's own type
    const uint8_t device = reinterpret_cast<const uint8_t*>(event)[8];
    return (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY) &&
           static_cast<int32_t>(device) == display.keyboardDevice;
}

// Waits for the server's events and queues them for the main thread, until the connection
// breaks or the stop message comes.
void ReadEvents(Display* display, xcb_connection_t* connection)
{
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection))
    {
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
            reinterpret_cast<xcb_client_message_event_t*>(event)->window == display->wakeWindow)
        {
            free(event);
            break;
        }
        // A changed keyboard is read at once, not when the main thread gets to the event: a
        // client that binds a spare key to a character, types it and unbinds it (as xdotool
        // does) has undone the change by then. The keys queued after the event use the new
        // keyboard. The read gets the server's keymap of the moment it is made: when a later
        // change came first (the reader behind under load), the keys between the two are read
        // with the later one, as the server keeps no earlier keymap. The core keyboard's own
        // events suffice: a key from another device that brings its keymap to the core keyboard
        // comes after the core keyboard's new keyboard event. Every event of a change is read
        // for: a change comes as several (XKB's and the core one, and the server's own when the
        // keys come from another device, as XTest's do), and a read between them may see only a
        // part. A read that fails is tried again.
        QueuedEvent queued;
        queued.event = event;
        for (int attempt = 0;
             attempt < 3 && ChangesKeyboard(*display, event) && queued.keyboard == nullptr;
             ++attempt)
        {
            queued.keyboard = ReadKeyboard(connection, display->keyboardDevice);
        }
        {
            std::lock_guard<std::mutex> guard(display->queueLock);
            display->queue.push_back(std::move(queued));
        }
        display->queued.notify_all();
        CFRunLoopSourceSignal(display->source);
        CFRunLoopWakeUp(CFRunLoopGetMain());
    }
    {
        std::lock_guard<std::mutex> guard(display->queueLock);
        display->readerEnded = true;
    }
    display->queued.notify_all();
    // A broken connection is noticed by the main thread's next look.
    CFRunLoopSourceSignal(display->source);
    CFRunLoopWakeUp(CFRunLoopGetMain());
}

QueuedEvent NextEvent(Display& display)
{
    std::lock_guard<std::mutex> guard(display.queueLock);
    if (display.queue.empty())
    {
        return QueuedEvent();
    }
    QueuedEvent next = std::move(display.queue.front());
    display.queue.pop_front();
    return next;
}

// Takes the first queued event that matches out of the queue (the others stay in order), waiting
// for it until the deadline; null when none came by then or the connection broke.
xcb_generic_event_t* WaitForQueued(Display& display,
                                   const std::function<bool(const xcb_generic_event_t*)>& matches,
                                   std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<std::mutex> guard(display.queueLock);
    size_t looked = 0; // the events before this one have been looked at already
    for (;;)
    {
        for (; looked < display.queue.size(); ++looked)
        {
            xcb_generic_event_t* event = display.queue[looked].event;
            if (display.queue[looked].keyboard == nullptr && matches(event))
            {
                display.queue.erase(display.queue.begin() + static_cast<std::ptrdiff_t>(looked));
                return event;
            }
        }
        if (display.readerEnded ||
            display.queued.wait_until(guard, deadline) == std::cv_status::timeout)
        {
            return nullptr;
        }
    }
}

void PerformEvents(void*)
{
    OrvexCocoa::X11DisplayPump();
}

void Disconnect(Display& display)
{
    if (display.connection != nullptr && xcb_connection_has_error(display.connection) &&
        std::any_of(display.windows.begin(), display.windows.end(),
                    [](const std::unique_ptr<XWindow>& entry) { return entry->mapped; }))
    {
        display.lost.store(true);
    }
    if (display.reader.joinable())
    {
        if (!xcb_connection_has_error(display.connection))
        {
            xcb_client_message_event_t stop = {};
            stop.response_type = XCB_CLIENT_MESSAGE;
            stop.format = 32;
            stop.window = display.wakeWindow;
            xcb_send_event(display.connection, 0, display.wakeWindow, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&stop));
            xcb_flush(display.connection);
        }
        display.reader.join();
    }
    if (display.source != nullptr)
    {
        CFRunLoopSourceInvalidate(display.source);
        CFRelease(display.source);
        display.source = nullptr;
    }
    for (QueuedEvent next = NextEvent(display); next.event != nullptr; next = NextEvent(display))
    {
        free(next.event);
    }
    display.readerEnded = false;
    display.keyboard.reset();
    xkb_compose_state_unref(display.compose);
    display.compose = nullptr;
    display.keyboardDevice = -1;
    display.xkbEvent = 0;
    display.selectionWindow = 0;
    display.muteOwners[0] = display.muteOwners[1] = XCB_NONE;
    for (OwnedSelection& selection : display.selections)
    {
        selection = OwnedSelection();
    }
    display.transfers.clear();
    display.lastInputTime = XCB_CURRENT_TIME;
    if (display.connection != nullptr)
    {
        xcb_disconnect(display.connection);
        display.connection = nullptr;
    }
    display.screen = nullptr;
    display.windows.clear();
    display.transients.clear();
    display.cursors.clear();
    display.cursor = XCB_NONE;
    // What the pointer and the keys were doing on that server means nothing on the next.
    display.lastClick = Click();
    display.controlClick = false;
    display.flags = 0;
}

// The user's locale for the compose table (LC_ALL, LC_CTYPE, LANG, as setlocale reads them); the
// "C" and POSIX locales have no table of their own worth the name and take the UTF-8 one.
std::string ComposeLocale()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
        {
            const std::string locale = value;
            return locale == "C" || locale == "POSIX" ? "C.UTF-8" : locale;
        }
    }
    return "C.UTF-8";
}

xkb_compose_table* LoadComposeTable()
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (context == nullptr)
    {
        return nullptr;
    }
    xkb_compose_table* table = nullptr;
    for (const std::string& locale :
         {ComposeLocale(), std::string("C.UTF-8"), std::string("en_US.UTF-8")})
    {
        table = xkb_compose_table_new_from_locale(context, locale.c_str(),
                                                  XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (table != nullptr)
        {
            break;
        }
    }
    xkb_context_unref(context);
    return table;
}

// The keyboard through XKB: its keymap and state read from the server, and its changes and
// state changes sent to us. A server without XKB gets the default keymap.
void SetUpKeyboard(Display& display)
{
    xcb_connection_t* connection = display.connection;
    if (xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 1)
    {
        display.keyboardDevice = xkb_x11_get_core_keyboard_device_id(connection);
    }
    const xcb_query_extension_reply_t* xkb =
        display.keyboardDevice >= 0 ? xcb_get_extension_data(connection, &xcb_xkb_id) : nullptr;
    if (xkb != nullptr && xkb->present)
    {
        display.xkbEvent = xkb->first_event;
        const uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                                XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
        const uint16_t mapParts =
            XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
            XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
            XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
        const uint16_t stateParts =
            XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_LATCH |
            XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_BASE |
            XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
        xcb_xkb_select_events_details_t details = {};
        details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
        details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
        details.affectState = stateParts;
        details.stateDetails = stateParts;
        xcb_xkb_select_events_aux(connection,
                                  static_cast<xcb_xkb_device_spec_t>(display.keyboardDevice),
                                  events, 0, 0, mapParts, mapParts, &details);
    }
    else
    {
        display.keyboardDevice = -1;
    }
    display.keyboard = ReadKeyboard(connection, display.keyboardDevice);
    if (display.keyboard == nullptr && display.keyboardDevice >= 0)
    {
        display.keyboard = ReadKeyboard(connection, -1); // keys that type as a US keyboard's
    }
    static xkb_compose_table* table = LoadComposeTable(); // for the process, made once
    display.compose =
        table != nullptr ? xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS) : nullptr;
}

// The window that owns our selections and receives pasted text, and the atoms of the protocol.
void SetUpSelections(Display& display)
{
    xcb_connection_t* connection = display.connection;
    display.clipboardAtom = InternAtom(connection, "CLIPBOARD");
    display.targetsAtom = InternAtom(connection, "TARGETS");
    display.incrAtom = InternAtom(connection, "INCR");
    display.textAtom = InternAtom(connection, "TEXT");
    display.compoundTextAtom = InternAtom(connection, "COMPOUND_TEXT");
    display.pasteAtom = InternAtom(connection, "ORVEX_SELECTION");
    display.selectionWindow = xcb_generate_id(connection);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, display.selectionWindow,
                      display.screen->root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
}

bool Connect(Display& display)
{
    const char* choice = std::getenv("ORVEX_DISPLAY");
    if (choice == nullptr || std::strcmp(choice, "x11") != 0 || std::getenv("DISPLAY") == nullptr)
    {
        return false;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
    {
        xcb_disconnect(connection);
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
    {
        xcb_screen_next(&screens);
    }
    // The backing stores are 32-bit B G R X words: they go to the server as they are on a
    // 24-bit true-colour screen.
    if (screens.rem == 0 || screens.data->root_depth != 24)
    {
        xcb_disconnect(connection);
        return false;
    }
    display.connection = connection;
    display.screen = screens.data;
    display.lost.store(false);
    display.protocolsAtom = InternAtom(connection, "WM_PROTOCOLS");
    display.deleteAtom = InternAtom(connection, "WM_DELETE_WINDOW");
    display.netNameAtom = InternAtom(connection, "_NET_WM_NAME");
    display.utf8Atom = InternAtom(connection, "UTF8_STRING");
    display.windowTypeAtom = InternAtom(connection, "_NET_WM_WINDOW_TYPE");
    display.dialogTypeAtom = InternAtom(connection, "_NET_WM_WINDOW_TYPE_DIALOG");
    display.normalTypeAtom = InternAtom(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
    display.utilityTypeAtom = InternAtom(connection, "_NET_WM_WINDOW_TYPE_UTILITY");
    display.popupMenuTypeAtom = InternAtom(connection, "_NET_WM_WINDOW_TYPE_POPUP_MENU");
    display.takeFocusAtom = InternAtom(connection, "WM_TAKE_FOCUS");
    display.stateAtom = InternAtom(connection, "_NET_WM_STATE");
    display.modalStateAtom = InternAtom(connection, "_NET_WM_STATE_MODAL");
    display.motifHintsAtom = InternAtom(connection, "_MOTIF_WM_HINTS");
    display.wmStateAtom = InternAtom(connection, "WM_STATE");
    display.fullscreenAtom = InternAtom(connection, "_NET_WM_STATE_FULLSCREEN");
    display.maximizedVertAtom = InternAtom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    display.maximizedHorzAtom = InternAtom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    display.supportingCheckAtom = InternAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    SetUpKeyboard(display);
    SetUpSelections(display);
    display.cursorFont = xcb_generate_id(connection);
    xcb_open_font(connection, display.cursorFont, 6, "cursor");
    display.wakeWindow = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, display.wakeWindow, display.screen->root, 0,
                      0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(connection);
    // Screen 0 is the X screen, so windows are placed and centred on what the user sees.
    OrvexDisplaySetScreenSize(display.screen->width_in_pixels, display.screen->height_in_pixels);
    CFRunLoopSourceContext context = {};
    context.perform = &PerformEvents;
    display.source = CFRunLoopSourceCreate(nullptr, 0, &context);
    CFRunLoopAddSource(CFRunLoopGetMain(), display.source, kCFRunLoopCommonModes);
    display.reader = std::thread(&ReadEvents, &display, connection);
    return true;
}

// A window is about to show while none does: the server of the last ones may have gone away
// since (before the reader saw it), and the environment may name another. A server that still
// answers is kept; otherwise the one named now is tried.
void ReconnectIfGone(Display& display)
{
    if (display.connection != nullptr && !xcb_connection_has_error(display.connection))
    {
        free(xcb_get_input_focus_reply(display.connection, xcb_get_input_focus(display.connection),
                                       nullptr));
        if (!xcb_connection_has_error(display.connection))
        {
            return;
        }
    }
    Disconnect(display);
    Connect(display);
}

XWindow* Find(Display& display, NSWindow* window)
{
    for (const std::unique_ptr<XWindow>& entry : display.windows)
    {
        if (entry->window == window)
        {
            return entry.get();
        }
    }
    return nullptr;
}

XWindow* FindById(Display& display, xcb_window_t id)
{
    for (const std::unique_ptr<XWindow>& entry : display.windows)
    {
        if (entry->id == id)
        {
            return entry.get();
        }
    }
    return nullptr;
}

// The window that has the X server's keys (XCB_NONE, or XCB_INPUT_FOCUS_POINTER_ROOT).
xcb_window_t InputFocus(Display& display)
{
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(
        display.connection, xcb_get_input_focus(display.connection), nullptr);
    const xcb_window_t focus = reply != nullptr ? reply->focus : XCB_NONE;
    free(reply);
    return focus;
}

// Whether another program (or nobody) has the keys: not one of our windows, nor whatever
// window is under the pointer.
bool KeysElsewhere(Display& display)
{
    const xcb_window_t focus = InputFocus(display);
    return focus != XCB_INPUT_FOCUS_POINTER_ROOT && FindById(display, focus) == nullptr;
}

void Destroy(Display& display, NSWindow* window)
{
    auto it = std::find_if(display.windows.begin(), display.windows.end(),
                           [window](const std::unique_ptr<XWindow>& entry)
                           { return entry->window == window; });
    if (it == display.windows.end())
    {
        return;
    }
    xcb_destroy_window(display.connection, (*it)->id);
    xcb_flush(display.connection);
    display.windows.erase(it);
}

bool ContentSize(NSWindow* window, uint16_t* width, uint16_t* height)
{
    const NSRect content = window->contentRectForFrameRect(window->frame());
    if (content.size.width < 1 || content.size.height < 1 || content.size.width > 32767 ||
        content.size.height > 32767)
    {
        return false;
    }
    *width = static_cast<uint16_t>(content.size.width + 0.5f);
    *height = static_cast<uint16_t>(content.size.height + 0.5f);
    return true;
}

int16_t Clamp16(CGFloat value)
{
    return static_cast<int16_t>(std::min<CGFloat>(std::max<CGFloat>(value, -32768), 32767));
}

// The top-left corner of the content on the X screen, whose y axis points down.
void ContentPosition(NSWindow* window, int16_t* x, int16_t* y)
{
    const NSRect content = window->contentRectForFrameRect(window->frame());
    const NSRect screen = OrvexCocoa::MainScreenFrame();
    *x = Clamp16(content.origin.x);
    *y = Clamp16(screen.size.height - NSMaxY(content));
}

void SetTitle(Display& display, XWindow& entry)
{
    NSString* title = entry.window->title();
    const std::string text = title != nullptr ? title->UTF8String() : "";
    if (text == entry.title)
    {
        return;
    }
    entry.title = text;
    const uint32_t length = static_cast<uint32_t>(text.size());
    xcb_change_property(display.connection, XCB_PROP_MODE_REPLACE, entry.id, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, length, text.data());
    xcb_change_property(display.connection, XCB_PROP_MODE_REPLACE, entry.id, display.netNameAtom,
                        display.utf8Atom, 8, length, text.data());
}

EWindowRole RoleOf(NSWindow* window)
{
    if (window->level() >= NSPopUpMenuWindowLevel)
    {
        return EWindowRole::Menu;
    }
    if ((window->styleMask() & NSUtilityWindowMask) != 0)
    {
        return EWindowRole::PopUp;
    }
    if (window->parentWindow() != nullptr || window->level() >= NSModalPanelWindowLevel)
    {
        return EWindowRole::Dialog;
    }
    return EWindowRole::Normal;
}

// The shown window that a dialog or pop-up belongs to: its parent, else the window the user
// works in (the key window), else the first shown window of the editor's own.
XWindow* FindOwner(Display& display, NSWindow* window)
{
    std::vector<NSWindow*> candidates = {window->parentWindow(), OrvexCocoa::CurrentKeyWindow()};
    for (NSWindow* other : OrvexCocoa::AllWindows())
    {
        candidates.push_back(other);
    }
    for (NSWindow* candidate : candidates)
    {
        XWindow* entry =
            candidate != nullptr && candidate != window ? Find(display, candidate) : nullptr;
        if (entry != nullptr && entry->mapped &&
            (entry->role == EWindowRole::Normal || entry->role == EWindowRole::Dialog))
        {
            return entry;
        }
    }
    return nullptr;
}

// A dialog opens centred over its owner (on the screen), as toolkits place them.
void PlaceOver(NSWindow* window, NSWindow* owner)
{
    const NSRect screen = OrvexCocoa::MainScreenFrame();
    const NSRect frame = window->frame();
    const NSRect over = owner->frame();
    CGFloat x = std::floor(over.origin.x + (over.size.width - frame.size.width) / 2);
    CGFloat y = std::floor(over.origin.y + (over.size.height - frame.size.height) / 2);
    x = std::max<CGFloat>(0, std::min(x, screen.size.width - frame.size.width));
    y = std::max<CGFloat>(0, std::min(y, screen.size.height - frame.size.height));
    window->setFrameOrigin(NSMakePoint(x, y));
}

// ICCCM size hints: where the content goes (static gravity: the content itself, not a frame,
// lands there) and, for a window that cannot be resized, equal minimum and maximum sizes. A
// normal window gives no position: the manager places it as it places any new window (bare, it
// shows where its frame is). Dialogs keep theirs, over the window they belong to.
void SetSizeHints(Display& display, const XWindow& entry)
{
    enum : uint32_t
    {
        kPosition = 4,
        kSize = 8,
        kMinSize = 16,
        kMaxSize = 32,
        kGravity = 512
    };
    const bool fixed = (entry.window->styleMask() & NSResizableWindowMask) == 0;
    uint32_t hints[18] = {};
    hints[0] = (entry.role != EWindowRole::Normal ? uint32_t{kPosition} : 0u) | kSize | kGravity |
               (fixed ? kMinSize | kMaxSize : 0);
    hints[1] = static_cast<uint32_t>(static_cast<int32_t>(entry.x));
    hints[2] = static_cast<uint32_t>(static_cast<int32_t>(entry.y));
    hints[3] = entry.width;
    hints[4] = entry.height;
    hints[5] = fixed ? entry.width : 1;
    hints[6] = fixed ? entry.height : 1;
    hints[7] = fixed ? entry.width : 32767;
    hints[8] = fixed ? entry.height : 32767;
    hints[17] = XCB_GRAVITY_STATIC;
    xcb_change_property(display.connection, XCB_PROP_MODE_REPLACE, entry.id,
                        XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

void SetOwner(Display& display, XWindow& entry, xcb_window_t owner)
{
    entry.owner = owner;
    xcb_change_property(display.connection, XCB_PROP_MODE_REPLACE, entry.id,
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner);
}

void SetWindowType(Display& display, const XWindow& entry)
{
    const xcb_atom_t type = entry.role == EWindowRole::Menu     ? display.popupMenuTypeAtom
                            : entry.role == EWindowRole::PopUp  ? display.utilityTypeAtom
                            : entry.role == EWindowRole::Dialog ? display.dialogTypeAtom
                                                                : display.normalTypeAtom;
    xcb_change_property(display.connection, XCB_PROP_MODE_REPLACE, entry.id, display.windowTypeAtom,
                        XCB_ATOM_ATOM, 32, 1, &type);
    // A dialog is modal for the window it belongs to: the manager keeps it above and, with the
    // functions below, never hides one without the other.
    if (entry.role == EWindowRole::Dialog)
    {
        xcb_change_property(display.connection, XCB_PROP_MODE_REPLACE, entry.id, display.stateAtom,
                            XCB_ATOM_ATOM, 32, 1, &display.modalStateAtom);
    }
    else
    {
        xcb_delete_property(display.connection, entry.id, display.stateAtom);
    }
    // What the manager may do with the window (Motif hints, which managers read to build
    // _NET_WM_ALLOWED_ACTIONS): a fixed size offers no resize, maximise or full screen; a
    // dialog no minimise (it would take the window it belongs to with it); no close without a
    // close box.
    enum : uint32_t
    {
        kFunctions = 1,
        kResize = 2,
        kMove = 4,
        kMinimize = 8,
        kMaximize = 16,
        kClose = 32
    };
    const NSUInteger style = entry.window->styleMask();
    uint32_t functions = kMove;
    functions |= (style & NSResizableWindowMask) != 0 ? kResize | kMaximize : 0;
    functions |= entry.role == EWindowRole::Normal ? uint32_t{kMinimize} : 0u;
    functions |= (style & NSClosableWindowMask) != 0 ? uint32_t{kClose} : 0u;
    const uint32_t motif[5] = {kFunctions, functions, 0, 0, 0};
    xcb_change_property(display.connection, XCB_PROP_MODE_REPLACE, entry.id, display.motifHintsAtom,
                        display.motifHintsAtom, 32, 5, motif);
}

XWindow* Create(Display& display, NSWindow* window)
{
    const EWindowRole role = RoleOf(window);
    XWindow* owner = role != EWindowRole::Normal ? FindOwner(display, window) : nullptr;
    if (role == EWindowRole::Dialog && owner != nullptr)
    {
        PlaceOver(window, owner->window);
    }
    uint16_t width = 0;
    uint16_t height = 0;
    if (!ContentSize(window, &width, &height))
    {
        return nullptr;
    }
    auto entry = std::make_unique<XWindow>();
    entry->number = window->windowNumber();
    entry->window = window;
    entry->id = xcb_generate_id(display.connection);
    entry->role = role;
    entry->width = width;
    entry->height = height;
    entry->shownWidth = width;
    entry->shownHeight = height;
    ContentPosition(window, &entry->x, &entry->y);
    // No background: the server leaves what it shows until the backing store is put.
    const uint32_t overrideRedirect =
        role == EWindowRole::Menu || role == EWindowRole::PopUp ? 1 : 0;
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, overrideRedirect,
                               XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                   XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                   XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                   XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                   XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                   XCB_EVENT_MASK_PROPERTY_CHANGE,
                               display.cursor};
    xcb_create_window(
        display.connection, XCB_COPY_FROM_PARENT, entry->id, display.screen->root, entry->x,
        entry->y, width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, display.screen->root_visual,
        XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK | XCB_CW_CURSOR, values);
    if (owner != nullptr)
    {
        SetOwner(display, *entry, owner->id);
    }
    for (auto it = display.transients.begin(); it != display.transients.end(); ++it)
    {
        if (it->first == entry->number)
        {
            // Run modally for a window: a dialog of that window.
            if (entry->role == EWindowRole::Normal)
            {
                entry->role = EWindowRole::Dialog;
            }
            SetOwner(display, *entry, it->second);
            display.transients.erase(it);
            break;
        }
    }
    SetWindowType(display, *entry);
    SetSizeHints(display, *entry);
    // The window manager's close button asks, the window's own close box code answers; the
    // manager offers the focus and the window takes it (or hands it to a modal window). Pop-ups
    // and menus, which no manager decorates and which have no close box, say they take no close
    // (one sent anyway is ignored, as for any window without a close box).
    const bool closable = entry->role != EWindowRole::PopUp && entry->role != EWindowRole::Menu;
    const xcb_atom_t protocols[] = {display.takeFocusAtom, display.deleteAtom};
    xcb_change_property(display.connection, XCB_PROP_MODE_REPLACE, entry->id, display.protocolsAtom,
                        XCB_ATOM_ATOM, 32, closable ? 2 : 1, protocols);
    const uint32_t wmHints[9] = {1 | 2, 1, 1}; // input and state hints: takes input, normal
    xcb_change_property(display.connection, XCB_PROP_MODE_REPLACE, entry->id, XCB_ATOM_WM_HINTS,
                        XCB_ATOM_WM_HINTS, 32, 9, wmHints);
    static const char kClass[] = "phaser-host\0Orvex";
    xcb_change_property(display.connection, XCB_PROP_MODE_REPLACE, entry->id, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, sizeof(kClass), kClass);
    SetTitle(display, *entry);
    display.windows.push_back(std::move(entry));
    return display.windows.back().get();
}

// Puts a rectangle of the backing store (X coordinates) to the X window, in bands that fit the
// server's request size.
void Put(Display& display, XWindow& entry, int left, int top, int right, int bottom)
{
    void* data = nullptr;
    size_t width = 0;
    size_t height = 0;
    size_t bytesPerRow = 0;
    if (!OrvexWindowGetBackingStore(entry.window, &data, &width, &height, &bytesPerRow))
    {
        return;
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min<int>(right, static_cast<int>(std::min<size_t>(width, entry.width)));
    bottom = std::min<int>(bottom, static_cast<int>(std::min<size_t>(height, entry.height)));
    if (left >= right || top >= bottom)
    {
        return;
    }
    const size_t rowBytes = static_cast<size_t>(right - left) * 4;
    const size_t maxBytes =
        static_cast<size_t>(xcb_get_maximum_request_length(display.connection)) * 4 - 64;
    const size_t bandRows = std::max<size_t>(
        1, std::min<size_t>(static_cast<size_t>(bottom - top), maxBytes / rowBytes));
    const xcb_gcontext_t gc = xcb_generate_id(display.connection);
    xcb_create_gc(display.connection, gc, entry.id, 0, nullptr);
    std::vector<unsigned char> band(bandRows * rowBytes);
    const unsigned char* store = static_cast<const unsigned char*>(data);
    for (int row = top; row < bottom; row += static_cast<int>(bandRows))
    {
        const size_t count = std::min<size_t>(bandRows, static_cast<size_t>(bottom - row));
        for (size_t i = 0; i < count; ++i)
        {
            std::memcpy(band.data() + i * rowBytes,
                        store + (static_cast<size_t>(row) + i) * bytesPerRow +
                            static_cast<size_t>(left) * 4,
                        rowBytes);
        }
        xcb_put_image(display.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, entry.id, gc,
                      static_cast<uint16_t>(right - left), static_cast<uint16_t>(count),
                      static_cast<int16_t>(left), static_cast<int16_t>(row), 0,
                      display.screen->root_depth, static_cast<uint32_t>(count * rowBytes),
                      band.data());
    }
    xcb_free_gc(display.connection, gc);
}

// Paints the part of a rectangle (X coordinates) that lies outside the content, where the X
// window was made larger than its window (by a window manager or another client), in the colour
// of the content's bottom-right corner, so that no stale pixels show there.
void FillOutside(Display& display, XWindow& entry, int left, int top, int right, int bottom)
{
    right = std::min<int>(right, entry.shownWidth);
    bottom = std::min<int>(bottom, entry.shownHeight);
    if (right <= entry.width && bottom <= entry.height)
    {
        return;
    }
    uint32_t colour = 0;
    void* data = nullptr;
    size_t width = 0;
    size_t height = 0;
    size_t bytesPerRow = 0;
    if (OrvexWindowGetBackingStore(entry.window, &data, &width, &height, &bytesPerRow) &&
        width > 0 && height > 0)
    {
        colour = static_cast<const uint32_t*>(data)[(height - 1) * (bytesPerRow / 4) + width - 1] &
                 0xffffffu;
    }
    std::vector<xcb_rectangle_t> parts;
    auto add = [&](int x0, int y0, int x1, int y1)
    {
        x0 = std::max(x0, left);
        y0 = std::max(y0, top);
        x1 = std::min(x1, right);
        y1 = std::min(y1, bottom);
        if (x0 < x1 && y0 < y1)
        {
            parts.push_back({static_cast<int16_t>(x0), static_cast<int16_t>(y0),
                             static_cast<uint16_t>(x1 - x0), static_cast<uint16_t>(y1 - y0)});
        }
    };
    add(entry.width, 0, entry.shownWidth, entry.shownHeight); // right of the content
    add(0, entry.height, entry.width, entry.shownHeight);     // below it
    if (parts.empty())
    {
        return;
    }
    const xcb_gcontext_t gc = xcb_generate_id(display.connection);
    xcb_create_gc(display.connection, gc, entry.id, XCB_GC_FOREGROUND, &colour);
    xcb_poly_fill_rectangle(display.connection, entry.id, gc, static_cast<uint32_t>(parts.size()),
                            parts.data());
    xcb_free_gc(display.connection, gc);
}

void PutAll(Display& display, XWindow& entry)
{
    Put(display, entry, 0, 0, entry.width, entry.height);
    FillOutside(display, entry, 0, 0, entry.shownWidth, entry.shownHeight);
}

// Puts what the window drew since the last look; nothing shows while the X window is unmapped.
void PutDrawn(Display& display, XWindow& entry)
{
    NSRect drawn = NSZeroRect;
    if (!OrvexCocoa::TakeWindowDrawnRect(entry.window, &drawn) || !entry.mapped)
    {
        return;
    }
    const int left = static_cast<int>(std::floor(drawn.origin.x));
    const int right = static_cast<int>(std::ceil(NSMaxX(drawn)));
    const int top = entry.height - static_cast<int>(std::ceil(NSMaxY(drawn)));
    const int bottom = entry.height - static_cast<int>(std::floor(drawn.origin.y));
    Put(display, entry, left, top, right, bottom);
}

// The X window follows the window's frame: moved and resized as it is.
void Configure(Display& display, XWindow& entry)
{
    uint16_t width = entry.width;
    uint16_t height = entry.height;
    ContentSize(entry.window, &width, &height);
    int16_t x = 0;
    int16_t y = 0;
    ContentPosition(entry.window, &x, &y);
    if (x == entry.x && y == entry.y && width == entry.width && height == entry.height)
    {
        return;
    }
    const bool resized = width != entry.width || height != entry.height;
    entry.x = x;
    entry.y = y;
    entry.width = width;
    entry.height = height;
    if (resized)
    {
        entry.shownWidth = width;
        entry.shownHeight = height;
        SetSizeHints(display, entry);
    }
    const uint32_t values[] = {static_cast<uint32_t>(static_cast<int32_t>(x)),
                               static_cast<uint32_t>(static_cast<int32_t>(y)), width, height};
    xcb_configure_window(display.connection, entry.id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
}

void Order(Display& display, NSWindow* window)
{
    XWindow* entry = Find(display, window);
    if (window->isVisible())
    {
        if (entry == nullptr)
        {
            entry = Create(display, window);
        }
        if (entry == nullptr)
        {
            return;
        }
        Configure(display, *entry);
        SetTitle(display, *entry);
        if (!entry->mapped)
        {
            // A window is drawn before it shows, as the platform's window server does.
            window->displayIfNeeded();
            OrvexCocoa::TakeWindowDrawnRect(window, nullptr);
            entry->mapped = true;
            xcb_map_window(display.connection, entry->id);
            PutAll(display, *entry);
            // No window manager gives a pop-up the focus: it takes it when it is the key window.
            if (entry->role == EWindowRole::PopUp && window->isKeyWindow())
            {
                xcb_set_input_focus(display.connection, XCB_INPUT_FOCUS_PARENT, entry->id,
                                    XCB_CURRENT_TIME);
            }
        }
    }
    else if (entry != nullptr && entry->mapped)
    {
        // A pop-up going away with the keys hands them back to the window it was over; one that
        // lost them to another program leaves them there.
        const XWindow* owner = entry->role == EWindowRole::PopUp && entry->owner != 0
                                   ? FindById(display, entry->owner)
                                   : nullptr;
        if (owner != nullptr && InputFocus(display) != entry->id)
        {
            owner = nullptr;
        }
        entry->mapped = false;
        xcb_unmap_window(display.connection, entry->id);
        if (owner != nullptr && owner->mapped)
        {
            xcb_set_input_focus(display.connection, XCB_INPUT_FOCUS_PARENT, owner->id,
                                XCB_CURRENT_TIME);
        }
    }
}

// Windows gone without a word (released before the hooks ran) lose their X window; the others
// follow their visibility, frames and titles and show what they drew since.
void Sync(Display& display)
{
    for (size_t i = 0; i < display.windows.size();)
    {
        XWindow& entry = *display.windows[i];
        if (OrvexCocoa::WindowWithNumber(entry.number) != entry.window)
        {
            xcb_destroy_window(display.connection, entry.id);
            display.windows.erase(display.windows.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    for (NSWindow* window : OrvexCocoa::AllWindows())
    {
        Order(display, window);
        if (XWindow* entry = Find(display, window); entry != nullptr)
        {
            PutDrawn(display, *entry);
        }
    }
    xcb_flush(display.connection);
}

NSUInteger ModifierFlags(uint16_t state)
{
    NSUInteger flags = 0;
    flags |= (state & XCB_MOD_MASK_SHIFT) ? NSShiftKeyMask : 0;
    flags |= (state & XCB_MOD_MASK_LOCK) ? NSAlphaShiftKeyMask : 0;
    flags |= (state & XCB_MOD_MASK_CONTROL) ? NSControlKeyMask : 0;
    // Alt is the platform's Option key, the Super ("Windows") key its Command key.
    flags |= (state & XCB_MOD_MASK_1) ? NSAlternateKeyMask : 0;
    flags |= (state & XCB_MOD_MASK_4) ? NSCommandKeyMask : 0;
    return flags;
}

// The window's base coordinates (origin bottom left) of a point of its X window (origin top left).
NSPoint BasePoint(const XWindow& entry, int16_t x, int16_t y)
{
    return NSMakePoint(x, static_cast<CGFloat>(entry.height) - y);
}

// Whether the window takes input from the user: while a modal window runs, only it does.
bool TakesInput(NSWindow* window)
{
    NSWindow* modal = NSApp != nullptr ? NSApp->modalWindow() : nullptr;
    return modal == nullptr || modal == window;
}

void Send(NSEvent* event)
{
    if (event == nullptr)
    {
        return;
    }
    if (NSApp != nullptr)
    {
        NSApp->sendEvent(event);
    }
    else if (NSWindow* window = event->window(); window != nullptr)
    {
        window->sendEvent(event);
    }
}

NSEvent* MouseEvent(NSEventType type, const XWindow& entry, int16_t x, int16_t y, uint16_t state,
                    xcb_timestamp_t time, NSInteger clickCount)
{
    return NSEvent::
        mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, BasePoint(entry, x, y), ModifierFlags(state), time / 1000.0, entry.number,
            nullptr, 0, clickCount, type == NSLeftMouseDown || type == NSLeftMouseDragged ? 1 : 0);
}

NSEventType PointerMoveType(uint16_t state)
{
    return (state & XCB_BUTTON_MASK_1)   ? NSLeftMouseDragged
           : (state & XCB_BUTTON_MASK_3) ? NSRightMouseDragged
           : (state & XCB_BUTTON_MASK_2) ? NSOtherMouseDragged
                                         : NSMouseMoved;
}

bool ButtonsHeld(uint16_t state)
{
    return (state & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3)) != 0;
}

// The modifiers a pointer event carries differ from those the views were last told of: a window
// manager that holds the pointer's events back while it looks at a click lets the keys pass
// ahead of them, so a modifier's release can come before the drag it was held for. The views get
// the state the pointer event carries first, as a flagsChanged, and never keep a stale one.
void FollowModifiers(Display& display, const XWindow& entry, uint16_t state, xcb_timestamp_t time,
                     int16_t x, int16_t y)
{
    const NSUInteger flags = ModifierFlags(state);
    if (flags == display.flags)
    {
        return;
    }
    const NSUInteger changed = flags ^ display.flags;
    display.flags = flags;
    const unsigned short keyCode = (changed & NSShiftKeyMask)       ? kKeyCodeShift
                                   : (changed & NSControlKeyMask)   ? kKeyCodeControl
                                   : (changed & NSAlternateKeyMask) ? kKeyCodeOption
                                   : (changed & NSCommandKeyMask)   ? kKeyCodeCommand
                                                                    : kKeyCodeCapsLock;
    NSWindow* key = NSApp != nullptr ? NSApp->keyWindow() : nullptr;
    NSWindow* window = key != nullptr && key->isVisible() ? key : entry.window;
    const NSPoint location =
        window->convertScreenToBase(entry.window->convertBaseToScreen(BasePoint(entry, x, y)));
    NSString* none = NSString::stringWithUTF8String("");
    Send(
        NSEvent::
            keyEventWithType_location_modifierFlags_timestamp_windowNumber_context_characters_charactersIgnoringModifiers_isARepeat_keyCode(
                NSFlagsChanged, location, flags, time / 1000.0, window->windowNumber(), nullptr,
                none, none, NO, keyCode));
}

void HandleButton(Display& display, const xcb_button_press_event_t* event, bool press)
{
    XWindow* entry = FindById(display, event->event);
    if (entry == nullptr)
    {
        return;
    }
    FollowModifiers(display, *entry, event->state, event->time, event->event_x, event->event_y);
    display.lastInputTime = event->time;
    uint8_t button = event->detail;
    if (button == 1)
    {
        // Control-click is a right click, from the press to its release, as on the platform.
        if (press)
        {
            display.controlClick = (event->state & XCB_MOD_MASK_CONTROL) != 0;
        }
        button = display.controlClick ? 3 : 1;
        if (!press)
        {
            display.controlClick = false;
        }
    }
    if (button >= 4 && button <= 7)
    {
        // Wheel steps come as presses of buttons 4 to 7 (up, down, left, right), one line each.
        if (press)
        {
            const CGFloat dy = button == 4 ? 1 : button == 5 ? -1 : 0;
            const CGFloat dx = button == 6 ? 1 : button == 7 ? -1 : 0;
            Send(OrvexScrollWheelEvent(BasePoint(*entry, event->event_x, event->event_y),
                                       ModifierFlags(event->state), entry->number, dx, dy));
        }
        return;
    }
    // A click brings its window forward and makes it key, as on the platform; the X focus
    // follows, so that the keys come to it with or without a window manager.
    // A key window whose keys another program took (the fine-edit box left open with a text
    // it refused) takes them back; keys that follow the pointer reach it already.
    NSWindow* window = entry->window;
    if (press && TakesInput(window) && window->canBecomeKeyWindow() &&
        (!window->isKeyWindow() || (entry->role != EWindowRole::Menu && KeysElsewhere(display))))
    {
        window->makeKeyWindow();
        if (entry->role != EWindowRole::Menu)
        {
            xcb_set_input_focus(display.connection, XCB_INPUT_FOCUS_PARENT, entry->id, event->time);
            xcb_flush(display.connection);
        }
    }
    const NSEventType type = button == 1   ? (press ? NSLeftMouseDown : NSLeftMouseUp)
                             : button == 3 ? (press ? NSRightMouseDown : NSRightMouseUp)
                                           : (press ? NSOtherMouseDown : NSOtherMouseUp);
    Click& last = display.lastClick;
    if (press)
    {
        const bool again = !last.dragged && last.window == event->event && last.button == button &&
                           event->time - last.time <= kDoubleClickMilliseconds &&
                           std::abs(event->event_x - last.x) <= kDoubleClickDistance &&
                           std::abs(event->event_y - last.y) <= kDoubleClickDistance;
        last.count = again ? last.count + 1 : 1;
        last.window = event->event;
        last.button = button;
        last.time = event->time;
        last.x = event->event_x;
        last.y = event->event_y;
        last.dragged = false;
    }
    const NSInteger count = last.window == event->event && last.button == button ? last.count : 1;
    Send(
        MouseEvent(type, *entry, event->event_x, event->event_y, event->state, event->time, count));
}

void HandleMotion(Display& display, const xcb_motion_notify_event_t* event)
{
    XWindow* entry = FindById(display, event->event);
    if (entry == nullptr)
    {
        return;
    }
    FollowModifiers(display, *entry, event->state, event->time, event->event_x, event->event_y);
    Click& last = display.lastClick;
    if (ButtonsHeld(event->state) && (std::abs(event->event_x - last.x) > kDoubleClickDistance ||
                                      std::abs(event->event_y - last.y) > kDoubleClickDistance))
    {
        last.dragged = true;
    }
    Send(MouseEvent(PointerMoveType(event->state), *entry, event->event_x, event->event_y,
                    event->state, event->time, 0));
}

// The pointer crossed the X window's edge. Coming in, the areas under it are entered as by a
// move; going out with no button held, every area it was in is left (a drag reports its own).
void HandleCrossing(Display& display, const xcb_enter_notify_event_t* event, bool entered)
{
    XWindow* entry = FindById(display, event->event);
    if (entry == nullptr || event->detail == XCB_NOTIFY_DETAIL_INFERIOR)
    {
        return;
    }
    display.flags = ModifierFlags(event->state);
    if (entered)
    {
        Send(MouseEvent(PointerMoveType(event->state), *entry, event->event_x, event->event_y,
                        event->state, event->time, 0));
    }
    else if (!ButtonsHeld(event->state))
    {
        OrvexCocoa::ExitTrackingAreas(entry->window,
                                      MouseEvent(NSMouseExited, *entry, event->event_x,
                                                 event->event_y, event->state, event->time, 0));
    }
}

// XKB's state changed (modifiers pressed, latched or locked, the layout switched): the keyboard's
// state follows, so that the keys after it type what the server says.
void FollowKeyboardState(Display& display, const xcb_generic_event_t* event)
{
    if (event->pad0 != XCB_XKB_STATE_NOTIFY || display.keyboard == nullptr ||
        !display.keyboard->followsServer)
    {
        return;
    }
    const auto* state = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
    if (static_cast<int32_t>(state->deviceID) != display.keyboardDevice)
    {
        return;
    }
    xkb_state_update_mask(display.keyboard->state, state->baseMods, state->latchedMods,
                          state->lockedMods, static_cast<xkb_layout_index_t>(state->baseGroup),
                          static_cast<xkb_layout_index_t>(state->latchedGroup),
                          static_cast<xkb_layout_index_t>(state->lockedGroup));
}

// The character of the platform for a key that types none of its own (Return, Delete, the
// arrows, the function keys), 0 for other keys.
uint32_t FunctionCharacter(xkb_keysym_t sym)
{
    switch (sym)
    {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
        return '\r';
    case XKB_KEY_ISO_Left_Tab: // Shift-Tab
        return 0x19;
    case XKB_KEY_BackSpace: // the platform's Delete key
        return 0x7f;
    case XKB_KEY_Delete: // the platform's forward delete
    case XKB_KEY_KP_Delete:
        return 0xF728;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home:
        return 0xF729;
    case XKB_KEY_End:
    case XKB_KEY_KP_End:
        return 0xF72B;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left:
        return NSLeftArrowFunctionKey;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up:
        return NSUpArrowFunctionKey;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right:
        return NSRightArrowFunctionKey;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down:
        return NSDownArrowFunctionKey;
    case XKB_KEY_Page_Up:
    case XKB_KEY_KP_Page_Up:
        return NSPageUpFunctionKey;
    case XKB_KEY_Page_Down:
    case XKB_KEY_KP_Page_Down:
        return NSPageDownFunctionKey;
    case XKB_KEY_Menu:
        return NSMenuFunctionKey;
    default:
        break;
    }
    if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F12)
    {
        return NSF1FunctionKey + (sym - XKB_KEY_F1);
    }
    return 0;
}

// The character a key sym types: the platform's for the function keys, the sym's own for the
// others (0 for keys that type nothing: modifiers, dead keys).
uint32_t KeyCharacter(xkb_keysym_t sym)
{
    const uint32_t function = FunctionCharacter(sym);
    return function != 0 ? function : xkb_keysym_to_utf32(sym);
}

// The first sym of the key at the level in the layout, 0 when it has none there.
xkb_keysym_t SymAtLevel(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout,
                        xkb_level_index_t level)
{
    const xkb_keysym_t* syms = nullptr;
    return xkb_keymap_key_get_syms_by_level(keymap, key, layout, level, &syms) > 0 ? syms[0] : 0;
}

// The key's unshifted sym in the layout the keyboard is in, or, when that is not a Latin
// letter or digit, in the first layout where it is one: shortcuts (Control-C) and the
// platform's key codes go by the Latin key, as users of other scripts expect.
xkb_keysym_t LatinSym(const Keyboard& keyboard, xkb_keycode_t key)
{
    const xkb_layout_index_t current = xkb_state_key_get_layout(keyboard.state, key);
    const xkb_keysym_t own = SymAtLevel(keyboard.keymap, key, current, 0);
    const auto latin = [](xkb_keysym_t sym)
    { return (sym >= 'a' && sym <= 'z') || (sym >= '0' && sym <= '9'); };
    if (latin(own))
    {
        return own;
    }
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keyboard.keymap, key);
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout)
    {
        const xkb_keysym_t sym = SymAtLevel(keyboard.keymap, key, layout, 0);
        if (latin(sym))
        {
            return sym;
        }
    }
    return own;
}

unsigned short KeyCode(xcb_keysym_t sym)
{
    if (sym >= 'a' && sym <= 'z')
    {
        return kLetterKeyCodes[sym - 'a'];
    }
    if (sym >= 'A' && sym <= 'Z')
    {
        return kLetterKeyCodes[sym - 'A'];
    }
    if (sym >= '0' && sym <= '9')
    {
        return kDigitKeyCodes[sym - '0'];
    }
    switch (sym)
    {
    case ' ':
        return kKeyCodeSpace;
    case 0xff0d:
        return kKeyCodeReturn;
    case 0xff8d:
        return kKeyCodeKeypadEnter;
    case 0xff09:
    case 0xfe20:
        return kKeyCodeTab;
    case 0xff08:
        return kKeyCodeBackspace;
    case 0xff1b:
        return kKeyCodeEscape;
    case 0xffff:
        return kKeyCodeForwardDelete;
    case 0xff50:
        return kKeyCodeHome;
    case 0xff57:
        return kKeyCodeEnd;
    case 0xff51:
        return kKeyCodeLeftArrow;
    case 0xff52:
        return kKeyCodeUpArrow;
    case 0xff53:
        return kKeyCodeRightArrow;
    case 0xff54:
        return kKeyCodeDownArrow;
    case 0xff55:
        return kKeyCodePageUp;
    case 0xff56:
        return kKeyCodePageDown;
    case 0xffe1:
    case 0xffe2:
        return kKeyCodeShift;
    case 0xffe3:
    case 0xffe4:
        return kKeyCodeControl;
    case 0xffe5:
        return kKeyCodeCapsLock;
    case 0xffe7:
    case 0xffe8:
    case 0xffe9:
    case 0xffea:
        return kKeyCodeOption;
    case 0xffeb:
    case 0xffec:
        return kKeyCodeCommand;
    default:
        return kKeyCodeUnknown;
    }
}

// The X modifier bit a modifier key sym sets, 0 for other keys.
uint16_t ModifierMask(xcb_keysym_t sym)
{
    switch (sym)
    {
    case 0xffe1: // Shift_L, Shift_R
    case 0xffe2:
        return XCB_MOD_MASK_SHIFT;
    case 0xffe3: // Control_L, Control_R
    case 0xffe4:
        return XCB_MOD_MASK_CONTROL;
    case 0xffe5: // Caps_Lock
        return XCB_MOD_MASK_LOCK;
    case 0xffe7: // Meta_L, Meta_R, Alt_L, Alt_R
    case 0xffe8:
    case 0xffe9:
    case 0xffea:
        return XCB_MOD_MASK_1;
    case 0xffeb: // Super_L, Super_R
    case 0xffec:
        return XCB_MOD_MASK_4;
    default:
        return 0;
    }
}

std::string Utf8(uint32_t c)
{
    std::string text;
    if (c < 0x80)
    {
        text += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        text += static_cast<char>(0xc0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        text += static_cast<char>(0xe0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (c & 0x3f));
    }
    else if (c < 0x110000)
    {
        text += static_cast<char>(0xf0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (c & 0x3f));
    }
    return text;
}

NSEvent* KeyEvent(NSEventType type, NSWindow* window, const xcb_key_press_event_t* event,
                  NSUInteger flags, const std::string& characters, const std::string& unmodified,
                  unsigned short keyCode)
{
    const NSRect screen = OrvexCocoa::MainScreenFrame();
    const NSPoint location =
        window->convertScreenToBase(NSMakePoint(event->root_x, screen.size.height - event->root_y));
    return NSEvent::
        keyEventWithType_location_modifierFlags_timestamp_windowNumber_context_characters_charactersIgnoringModifiers_isARepeat_keyCode(
            type, location, flags, event->time / 1000.0, window->windowNumber(), nullptr,
            NSString::stringWithUTF8String(characters.c_str()),
            NSString::stringWithUTF8String(unmodified.c_str()), NO, keyCode);
}

// What a pressed key types, through the compose table: nothing while a dead key or Compose
// sequence goes on (or when a key breaks it off), the composed text at its end, else what the
// keyboard's state says the key types.
std::string TypedText(Display& display, xkb_keycode_t key, xkb_keysym_t sym)
{
    xkb_state* state = display.keyboard->state;
    if (display.compose != nullptr &&
        xkb_compose_state_feed(display.compose, sym) == XKB_COMPOSE_FEED_ACCEPTED)
    {
        switch (xkb_compose_state_get_status(display.compose))
        {
        case XKB_COMPOSE_COMPOSING:
            return std::string();
        case XKB_COMPOSE_CANCELLED:
            xkb_compose_state_reset(display.compose);
            return std::string();
        case XKB_COMPOSE_COMPOSED:
        {
            char text[64] = {};
            xkb_compose_state_get_utf8(display.compose, text, sizeof text);
            xkb_compose_state_reset(display.compose);
            return text;
        }
        case XKB_COMPOSE_NOTHING:
            break;
        }
    }
    const uint32_t function = FunctionCharacter(sym);
    if (function != 0)
    {
        return Utf8(function);
    }
    char text[64] = {};
    xkb_state_key_get_utf8(state, key, text, sizeof text);
    return text;
}

// Keys go to the key window (the one the user works in), whichever X window has the focus. The
// keyboard's keymap and state say what a key types (every layout, level and modifier: Caps Lock
// as the layout has it, AltGr, Num Lock), its compose table what dead keys and Compose make.
void HandleKey(Display& display, const xcb_key_press_event_t* event, bool press)
{
    XWindow* entry = FindById(display, event->event);
    if (entry == nullptr || display.keyboard == nullptr)
    {
        return;
    }
    display.lastInputTime = event->time;
    Keyboard& keyboard = *display.keyboard;
    NSWindow* key = NSApp != nullptr ? NSApp->keyWindow() : nullptr;
    NSWindow* window = key != nullptr && key->isVisible() ? key : entry->window;
    const xkb_keycode_t code = event->detail;
    if (keyboard.followsServer)
    {
        // The key is read with the modifiers and layout its event carries (the server's state
        // at the key): the state events may lag behind when the keys come from another device.
        xkb_state_update_mask(keyboard.state, event->state & 0xff, 0, 0, 0, 0,
                              static_cast<xkb_layout_index_t>((event->state >> 13) & 3));
    }
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(keyboard.state, code);
    if (!keyboard.followsServer)
    {
        xkb_state_update_key(keyboard.state, code, press ? XKB_KEY_DOWN : XKB_KEY_UP);
    }
    if (const uint16_t mask = ModifierMask(sym); mask != 0)
    {
        // Caps Lock's press turns it on or off; the others hold while pressed.
        uint16_t state = event->state;
        state = mask == XCB_MOD_MASK_LOCK ? static_cast<uint16_t>(state ^ (press ? mask : 0))
                : press                   ? static_cast<uint16_t>(state | mask)
                                          : static_cast<uint16_t>(state & ~mask);
        const NSUInteger flags = ModifierFlags(state);
        if (flags != display.flags)
        {
            display.flags = flags;
            Send(KeyEvent(NSFlagsChanged, window, event, flags, "", "", KeyCode(sym)));
        }
        return;
    }
    display.flags = ModifierFlags(event->state);
    const xkb_keysym_t latin = LatinSym(keyboard, code);
    const bool control = (event->state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_4)) != 0;
    std::string typed;
    if (control)
    {
        // Shortcuts: Control with a letter types the letter's control character, as on the
        // platform, whatever script the layout writes.
        const uint32_t c = KeyCharacter(latin != 0 ? latin : sym);
        typed = (event->state & XCB_MOD_MASK_CONTROL) && c >= 'a' && c <= 'z'
                    ? std::string(1, static_cast<char>(c - 'a' + 1))
                    : Utf8(KeyCharacter(sym) != 0 ? KeyCharacter(sym) : c);
    }
    else if (press)
    {
        typed = TypedText(display, code, sym);
    }
    else
    {
        typed = Utf8(KeyCharacter(sym)); // a release composes nothing
    }
    if (typed.empty() || typed == std::string(1, '\0'))
    {
        return;
    }
    const xkb_keysym_t plain =
        control
            ? latin
            : SymAtLevel(keyboard.keymap, code, xkb_state_key_get_layout(keyboard.state, code), 0);
    const uint32_t unmodified = KeyCharacter(plain);
    Send(KeyEvent(press ? NSKeyDown : NSKeyUp, window, event, display.flags, typed,
                  unmodified != 0 ? Utf8(unmodified) : typed, KeyCode(latin)));
}

// The window manager offers the focus: the window takes it, or, while a modal window runs,
// hands it to that window, which gets the keys.
void TakeFocus(Display& display, const XWindow& entry, xcb_timestamp_t time)
{
    const XWindow* taker = &entry;
    if (!TakesInput(entry.window))
    {
        taker = Find(display, NSApp->modalWindow());
    }
    if (taker != nullptr && taker->mapped)
    {
        xcb_set_input_focus(display.connection, XCB_INPUT_FOCUS_PARENT, taker->id, time);
        xcb_flush(display.connection);
    }
}

// Closes the window (retained, released here) in the loop's next pass after the menu tracking
// has ended, in whichever mode the window's owner runs (a dialog its modal run's).
void CloseOnceMenusEnded(NSWindow* window)
{
    CFRunLoopPerformBlock(CFRunLoopGetMain(), kCFRunLoopCommonModes,
                          [window]
                          {
                              if (OrvexCocoa::MenuTrackingActive())
                              {
                                  CloseOnceMenusEnded(window);
                                  return;
                              }
                              if (window->isVisible() && TakesInput(window))
                              {
                                  window->performClose(nil);
                              }
                              window->release();
                          });
    CFRunLoopWakeUp(CFRunLoopGetMain());
}

void HandleClientMessage(Display& display, const xcb_client_message_event_t* event)
{
    XWindow* entry = FindById(display, event->window);
    if (entry == nullptr || event->type != display.protocolsAtom || event->format != 32)
    {
        return;
    }
    if (event->data.data32[0] == display.takeFocusAtom)
    {
        TakeFocus(display, *entry, event->data.data32[1]);
        return;
    }
    if (event->data.data32[0] != display.deleteAtom)
    {
        return;
    }
    // The window manager's close button is the close box. A window that a modal window keeps
    // waiting is closed once the modal runs have ended (each as if cancelled), as when the
    // program is told to quit with a dialog open; so is one with a menu open (the menu's
    // tracking, which would still act on what is chosen in it, ends first, nothing chosen).
    NSWindow* window = entry->window;
    if (TakesInput(window) && !OrvexCocoa::MenuTrackingActive())
    {
        window->performClose(nil);
        return;
    }
    if (TakesInput(window))
    {
        OrvexCocoa::CancelMenuTracking();
        window->retain();
        CloseOnceMenusEnded(window);
        return;
    }
    window->retain();
    CFRunLoopPerformBlock(CFRunLoopGetMain(), kCFRunLoopDefaultMode,
                          [window]
                          {
                              if (window->isVisible() && TakesInput(window))
                              {
                                  window->performClose(nil);
                              }
                              window->release();
                          });
    OrvexDisplayEndModalRuns();
}

// The window manager moved the X window: the window's frame follows, so that its screen
// coordinates stay true.
void HandleConfigure(Display& display, const xcb_configure_notify_event_t* event, bool synthetic)
{
    XWindow* entry = FindById(display, event->window);
    if (entry == nullptr)
    {
        return;
    }
    if (!synthetic && (event->width != entry->shownWidth || event->height != entry->shownHeight))
    {
        // Made larger than the content (a fixed-size window resized from outside): the new
        // area is painted at once; the server sends no Expose for a window without background.
        const bool grown = event->width > entry->shownWidth || event->height > entry->shownHeight;
        entry->shownWidth = event->width;
        entry->shownHeight = event->height;
        if (grown && entry->mapped)
        {
            FillOutside(display, *entry, 0, 0, entry->shownWidth, entry->shownHeight);
            xcb_flush(display.connection);
        }
    }
    int16_t x = event->x;
    int16_t y = event->y;
    if (!synthetic)
    {
        // A real event is relative to the parent (a window manager's frame).
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            display.connection,
            xcb_translate_coordinates(display.connection, entry->id, display.screen->root, 0, 0),
            nullptr);
        if (at == nullptr)
        {
            return;
        }
        x = at->dst_x;
        y = at->dst_y;
        free(at);
    }
    if (x == entry->x && y == entry->y)
    {
        return;
    }
    entry->x = x;
    entry->y = y;
    const NSRect screen = OrvexCocoa::MainScreenFrame();
    entry->window->setFrameOrigin(
        NSMakePoint(x, screen.size.height - y - static_cast<CGFloat>(entry->height)));
}

// The 32-bit values of a property of the window (empty when it has none).
std::vector<uint32_t> Property32(const Display& display, xcb_window_t window, xcb_atom_t property)
{
    std::vector<uint32_t> values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        display.connection,
        xcb_get_property(display.connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 32),
        nullptr);
    if (reply != nullptr && reply->format == 32)
    {
        const uint32_t* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return values;
}

// Whether the server shows the window (it and every ancestor mapped): it may have the focus.
bool IsViewable(Display& display, xcb_window_t id)
{
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        display.connection, xcb_get_window_attributes(display.connection, id), nullptr);
    const bool viewable =
        attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    return viewable;
}

// A window we showed again after it was made iconic: the key window (the modal one while a
// dialog runs) has the keys again, as before, once it is viewable. A reparenting manager maps
// the window before its frame, and the server refuses the focus of a window not yet viewable:
// until it is, the focus waits (for its first exposure).
void RefocusWhenViewable(Display& display, XWindow* entry)
{
    if (entry == nullptr || !entry->refocusWhenShown)
    {
        return;
    }
    if (!entry->mapped || !TakesInput(entry->window) || !entry->window->isKeyWindow())
    {
        entry->refocusWhenShown = false;
        return;
    }
    if (!IsViewable(display, entry->id))
    {
        return;
    }
    entry->refocusWhenShown = false;
    xcb_set_input_focus(display.connection, XCB_INPUT_FOCUS_PARENT, entry->id, XCB_CURRENT_TIME);
    xcb_flush(display.connection);
}

// The user has pressed a key or a button since windows were shown again: where the keys go
// from now on is theirs to say.
void ForgetRetakes(Display& display)
{
    for (const std::unique_ptr<XWindow>& entry : display.windows)
    {
        entry->retakeFocusOnce = false;
    }
}

// A window we showed again after it was made iconic lost the keys to nobody (no window, the
// pointer's root, or the manager's own window, where a manager still at work on the window's
// iconify parks them after it gave them back): the window takes them once more. Whether it did.
bool RetakeFocusFromNobody(Display& display, XWindow* entry, const xcb_focus_out_event_t* focus)
{
    if (entry == nullptr || !entry->retakeFocusOnce || focus->mode != XCB_NOTIFY_MODE_NORMAL ||
        focus->detail == XCB_NOTIFY_DETAIL_INFERIOR || focus->detail == XCB_NOTIFY_DETAIL_POINTER)
    {
        return false;
    }
    if (!entry->mapped || !TakesInput(entry->window) || !entry->window->isKeyWindow())
    {
        entry->retakeFocusOnce = false;
        return false;
    }
    const xcb_window_t now = InputFocus(display);
    const std::vector<uint32_t> check =
        Property32(display, display.screen->root, display.supportingCheckAtom);
    if (now != XCB_NONE && now != XCB_INPUT_FOCUS_POINTER_ROOT && now != display.screen->root &&
        (check.empty() || now != check.front()))
    {
        return false;
    }
    if (!IsViewable(display, entry->id))
    {
        return false; // still going, or not yet back
    }
    entry->retakeFocusOnce = false;
    xcb_set_input_focus(display.connection, XCB_INPUT_FOCUS_PARENT, entry->id, XCB_CURRENT_TIME);
    xcb_flush(display.connection);
    return true;
}

// What a manager that offers more than the hints allow did to a window is undone: a dialog (or
// a window a dialog keeps waiting) made iconic is shown again, as nothing would bring it back;
// a fixed-size window made full screen or maximised asks to be restored.
void HandleProperty(Display& display, const xcb_property_notify_event_t* event)
{
    XWindow* entry = FindById(display, event->window);
    if (entry == nullptr || !entry->mapped || event->state != XCB_PROPERTY_NEW_VALUE)
    {
        return;
    }
    if (event->atom == display.wmStateAtom)
    {
        const std::vector<uint32_t> state = Property32(display, entry->id, display.wmStateAtom);
        const bool iconic = !state.empty() && state.front() == 3;
        if (iconic && (entry->role == EWindowRole::Dialog || !TakesInput(entry->window)))
        {
            entry->refocusWhenShown = true;
            entry->retakeFocusOnce = true;
            xcb_map_window(display.connection, entry->id); // ICCCM: back to the normal state
            xcb_flush(display.connection);
        }
        return;
    }
    if (event->atom != display.stateAtom ||
        (entry->window->styleMask() & NSResizableWindowMask) != 0)
    {
        return;
    }
    const std::vector<uint32_t> state = Property32(display, entry->id, display.stateAtom);
    for (xcb_atom_t refused :
         {display.fullscreenAtom, display.maximizedVertAtom, display.maximizedHorzAtom})
    {
        if (std::find(state.begin(), state.end(), refused) == state.end())
        {
            continue;
        }
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = entry->id;
        message.type = display.stateAtom;
        message.data.data32[0] = 0; // remove
        message.data.data32[1] = refused;
        message.data.data32[3] = 1; // from an application
        xcb_send_event(display.connection, 0, display.screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
    }
    xcb_flush(display.connection);
}

// The selections. A piece of a large transfer, each way, and the most we take from another
// client: a paste is for a text field, and a hostile owner must not exhaust the editor.
const size_t kSelectionPiece = 16 * 1024;
const size_t kMostPasted = 8 * 1024 * 1024;
// How long a paste waits for each answer of the selection's owner and for all of them (an owner
// that sends a piece now and then holds the editor no longer), and how long an unfinished
// transfer to a requestor that went quiet is kept.
const std::chrono::milliseconds kPasteWait(1500);
const std::chrono::milliseconds kWholePasteWait(4000);
const std::chrono::seconds kTransferKept(30);
// How long an owner that let a paste go unanswered is not asked again: a silent one holds the
// editor for a wait at most once in this time.
const std::chrono::seconds kMuteTime(3);

OwnedSelection* Owned(Display& display, xcb_atom_t selection)
{
    return selection == display.clipboardAtom ? &display.selections[0]
           : selection == XCB_ATOM_PRIMARY    ? &display.selections[1]
                                              : nullptr;
}

xcb_atom_t SelectionAtom(const Display& display, OrvexCocoa::EX11Selection which)
{
    return which == OrvexCocoa::EX11Selection::Clipboard ? display.clipboardAtom
                                                         : xcb_atom_t{XCB_ATOM_PRIMARY};
}

// UTF-8 as Latin-1 (STRING) and back; characters past Latin-1 become '?'.
std::string Latin1FromUtf8(const std::string& text)
{
    std::string latin;
    for (size_t i = 0; i < text.size();)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        const uint32_t code =
            length == 2 && i + 1 < text.size() ? ((c & 0x1fu) << 6) | (text[i + 1] & 0x3f) : c;
        latin += length == 1                   ? static_cast<char>(c)
                 : length == 2 && code <= 0xff ? static_cast<char>(code)
                                               : '?';
        i += length;
    }
    return latin;
}

std::string Utf8FromLatin1(const std::string& text)
{
    std::string utf8;
    for (char c : text)
    {
        utf8 += Utf8(static_cast<unsigned char>(c));
    }
    return utf8;
}

void SendSelectionNotify(Display& display, const xcb_selection_request_event_t* request,
                         xcb_atom_t property)
{
    xcb_selection_notify_event_t notify = {};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = property;
    xcb_send_event(display.connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(display.connection);
}

// Another client asks for a selection we own: it gets our text as UTF8_STRING, STRING or TEXT,
// or the list of those (TARGETS). A text larger than a piece goes by INCR, a piece each time the
// requestor has taken the last; nothing here waits for the requestor.
void AnswerSelectionRequest(Display& display, const xcb_selection_request_event_t* request)
{
    const OwnedSelection* owned = Owned(display, request->selection);
    // ICCCM: a requestor of old (no property) gets the answer in the property named as the target.
    const xcb_atom_t property = request->property != XCB_NONE ? request->property : request->target;
    if (owned == nullptr || !owned->owned || request->owner != display.selectionWindow)
    {
        SendSelectionNotify(display, request, XCB_NONE);
        return;
    }
    xcb_connection_t* connection = display.connection;
    if (request->target == display.targetsAtom)
    {
        const xcb_atom_t targets[] = {display.targetsAtom, display.utf8Atom, XCB_ATOM_STRING,
                                      display.textAtom};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                            XCB_ATOM_ATOM, 32, 4, targets);
        SendSelectionNotify(display, request, property);
        return;
    }
    const bool latin = request->target == XCB_ATOM_STRING;
    if (!latin && request->target != display.utf8Atom && request->target != display.textAtom)
    {
        SendSelectionNotify(display, request, XCB_NONE);
        return;
    }
    const xcb_atom_t type = latin ? xcb_atom_t{XCB_ATOM_STRING} : display.utf8Atom;
    std::string data = latin ? Latin1FromUtf8(owned->text) : owned->text;
    if (data.size() <= kSelectionPiece)
    {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property, type,
                            8, static_cast<uint32_t>(data.size()), data.data());
        SendSelectionNotify(display, request, property);
        return;
    }
    // Transfers whose requestor went quiet (or away) are given up.
    const auto now = std::chrono::steady_clock::now();
    display.transfers.erase(std::remove_if(display.transfers.begin(), display.transfers.end(),
                                           [now](const SelectionTransfer& transfer)
                                           { return now - transfer.started > kTransferKept; }),
                            display.transfers.end());
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, request->requestor, XCB_CW_EVENT_MASK, &mask);
    const uint32_t size = static_cast<uint32_t>(data.size());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                        display.incrAtom, 32, 1, &size);
    SelectionTransfer transfer;
    transfer.requestor = request->requestor;
    transfer.property = property;
    transfer.type = type;
    transfer.data = std::move(data);
    transfer.started = now;
    display.transfers.push_back(std::move(transfer));
    SendSelectionNotify(display, request, property);
}

// A requestor took a piece of a transfer (deleted its property): the next piece goes, and after
// the last an empty one that ends it. False for property changes of no transfer.
bool ContinueTransfer(Display& display, const xcb_property_notify_event_t* event)
{
    if (event->state != XCB_PROPERTY_DELETE)
    {
        return false;
    }
    auto it = std::find_if(display.transfers.begin(), display.transfers.end(),
                           [event](const SelectionTransfer& transfer) {
                               return transfer.requestor == event->window &&
                                      transfer.property == event->atom;
                           });
    if (it == display.transfers.end())
    {
        return false;
    }
    const size_t length = std::min(kSelectionPiece, it->data.size() - it->sent);
    xcb_change_property(display.connection, XCB_PROP_MODE_REPLACE, it->requestor, it->property,
                        it->type, 8, static_cast<uint32_t>(length), it->data.data() + it->sent);
    it->sent += length;
    it->started = std::chrono::steady_clock::now();
    if (length == 0)
    {
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(display.connection, it->requestor, XCB_CW_EVENT_MASK, &none);
        display.transfers.erase(it);
    }
    xcb_flush(display.connection);
    return true;
}

// Another client took the selection: our text is no longer the selection's. A clear that comes
// after we took the selection back (it was queued meanwhile) changes nothing.
void LoseSelection(Display& display, const xcb_selection_clear_event_t* event)
{
    OwnedSelection* owned = Owned(display, event->selection);
    if (owned == nullptr || event->owner != display.selectionWindow)
    {
        return;
    }
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        display.connection, xcb_get_selection_owner(display.connection, event->selection), nullptr);
    const bool stillOurs = reply != nullptr && reply->owner == display.selectionWindow;
    free(reply);
    if (!stillOurs)
    {
        *owned = OwnedSelection();
    }
}

// The value of the property of our selection window (deleted as it is read), with its type, up
// to the most a paste may be (the rest is dropped, and *cut says so); false when the server did
// not answer.
bool TakeProperty(Display& display, std::string* value, xcb_atom_t* type, bool* cut)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        display.connection,
        xcb_get_property(display.connection, 1, display.selectionWindow, display.pasteAtom,
                         XCB_GET_PROPERTY_TYPE_ANY, 0, kMostPasted / 4),
        nullptr);
    if (reply == nullptr)
    {
        return false;
    }
    *cut = reply->bytes_after != 0;
    const int length = xcb_get_property_value_length(reply);
    const char* data = static_cast<const char*>(xcb_get_property_value(reply));
    value->assign(data, data + std::max(length, 0));
    *type = reply->type;
    free(reply);
    if (*cut)
    {
        // Only a whole read deletes it, and the owner of a transfer in pieces waits for that.
        xcb_delete_property(display.connection, display.selectionWindow, display.pasteAtom);
    }
    return true;
}

bool IsSelectionNotify(const Display& display, const xcb_generic_event_t* event)
{
    return (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
           reinterpret_cast<const xcb_selection_notify_event_t*>(event)->requestor ==
               display.selectionWindow;
}

bool IsNewPastePiece(const Display& display, const xcb_generic_event_t* event)
{
    const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    return (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
           property->window == display.selectionWindow && property->atom == display.pasteAtom &&
           property->state == XCB_PROPERTY_NEW_VALUE;
}

// Asks the selection's owner for its text in the target and waits (a bounded time for each
// answer) until it is all here: at once, or in pieces (INCR). False when the owner has none in
// that target (answered then says it did answer), does not answer in time or sends more than a
// paste may be.
bool Convert(Display& display, xcb_atom_t selection, xcb_atom_t target, std::string* text,
             bool* answered, xcb_atom_t* textType)
{
    xcb_connection_t* connection = display.connection;
    // Answers of an earlier paste that came too late mean nothing now.
    const auto stale = [&display](const xcb_generic_event_t* event)
    { return IsSelectionNotify(display, event) || IsNewPastePiece(display, event); };
    while (xcb_generic_event_t* old =
               WaitForQueued(display, stale, std::chrono::steady_clock::now()))
    {
        free(old);
    }
    xcb_delete_property(connection, display.selectionWindow, display.pasteAtom);
    xcb_convert_selection(connection, display.selectionWindow, selection, target, display.pasteAtom,
                          display.lastInputTime);
    xcb_flush(connection);
    const auto started = std::chrono::steady_clock::now();
    const auto nextDeadline = [started]
    { return std::min(std::chrono::steady_clock::now() + kPasteWait, started + kWholePasteWait); };
    xcb_generic_event_t* answer = WaitForQueued(
        display,
        [&display](const xcb_generic_event_t* event) { return IsSelectionNotify(display, event); },
        nextDeadline());
    *answered = answer != nullptr;
    const bool converted =
        answer != nullptr &&
        reinterpret_cast<xcb_selection_notify_event_t*>(answer)->property != XCB_NONE;
    free(answer);
    // The owner wrote the property before it answered: that change, queued ahead of the answer,
    // is no piece of an INCR transfer.
    const auto piece = [&display](const xcb_generic_event_t* event)
    { return IsNewPastePiece(display, event); };
    while (xcb_generic_event_t* written =
               WaitForQueued(display, piece, std::chrono::steady_clock::now()))
    {
        free(written);
    }
    xcb_atom_t type = XCB_NONE;
    bool cut = false;
    if (!converted || !TakeProperty(display, text, &type, &cut))
    {
        return false;
    }
    *textType = type;
    if (type != display.incrAtom)
    {
        return true;
    }
    // INCR: each piece comes as a new value of the property, which we delete as we read it; an
    // empty piece ends the transfer. Pieces past the most a paste may be are read and dropped,
    // so that the owner finishes and is free for other clients.
    text->clear();
    xcb_flush(connection);
    for (;;)
    {
        xcb_generic_event_t* written = WaitForQueued(display, piece, nextDeadline());
        if (written == nullptr)
        {
            return false;
        }
        free(written);
        std::string part;
        if (!TakeProperty(display, &part, &type, &cut))
        {
            return false;
        }
        xcb_flush(connection);
        if (part.empty())
        {
            return true;
        }
        *textType = type; // the pieces' type is the text's
        text->append(part, 0, std::min(part.size(), kMostPasted - text->size()));
    }
}

void Dispatch(Display& display, QueuedEvent& queued)
{
    xcb_generic_event_t* event = queued.event;
    if (queued.keyboard != nullptr)
    {
        // The keyboard changed: a sequence begun with a dead key means nothing on the new one.
        display.keyboard = std::move(queued.keyboard);
        if (display.compose != nullptr)
        {
            xkb_compose_state_reset(display.compose);
        }
    }
    if (display.xkbEvent != 0 && (event->response_type & 0x7f) == display.xkbEvent)
    {
        FollowKeyboardState(display, event);
        return;
    }
    void* pool = objc_autoreleasePoolPush();
    switch (event->response_type & 0x7f)
    {
    case XCB_BUTTON_PRESS:
        ForgetRetakes(display);
        HandleButton(display, reinterpret_cast<xcb_button_press_event_t*>(event), true);
        break;
    case XCB_BUTTON_RELEASE:
        HandleButton(display, reinterpret_cast<xcb_button_press_event_t*>(event), false);
        break;
    case XCB_MOTION_NOTIFY:
        HandleMotion(display, reinterpret_cast<xcb_motion_notify_event_t*>(event));
        break;
    case XCB_ENTER_NOTIFY:
        HandleCrossing(display, reinterpret_cast<xcb_enter_notify_event_t*>(event), true);
        break;
    case XCB_LEAVE_NOTIFY:
        HandleCrossing(display, reinterpret_cast<xcb_enter_notify_event_t*>(event), false);
        break;
    case XCB_KEY_PRESS:
        ForgetRetakes(display);
        HandleKey(display, reinterpret_cast<xcb_key_press_event_t*>(event), true);
        break;
    case XCB_KEY_RELEASE:
        HandleKey(display, reinterpret_cast<xcb_key_press_event_t*>(event), false);
        break;
    case XCB_CLIENT_MESSAGE:
        HandleClientMessage(display, reinterpret_cast<xcb_client_message_event_t*>(event));
        break;
    case XCB_DESTROY_NOTIFY:
    {
        // Another client destroyed the X window (ours go with their entries first): the window
        // is closed, as the user plainly wanted it gone.
        const xcb_window_t id = reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window;
        if (XWindow* entry = FindById(display, id); entry != nullptr)
        {
            NSWindow* window = entry->window;
            display.windows.erase(std::find_if(display.windows.begin(), display.windows.end(),
                                               [id](const std::unique_ptr<XWindow>& other)
                                               { return other->id == id; }));
            window->close();
        }
        break;
    }
    case XCB_MAP_NOTIFY:
    {
        // A window we showed again after it was made iconic: the key window (the modal one
        // while a dialog runs) has the keys again, as before.
        const xcb_map_notify_event_t* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        RefocusWhenViewable(display, FindById(display, map->window));
        break;
    }
    case XCB_MAPPING_NOTIFY:
        break; // the keyboard it changed came with it (above)
    case XCB_SELECTION_REQUEST:
        AnswerSelectionRequest(display, reinterpret_cast<xcb_selection_request_event_t*>(event));
        break;
    case XCB_SELECTION_CLEAR:
        LoseSelection(display, reinterpret_cast<xcb_selection_clear_event_t*>(event));
        break;
    case XCB_PROPERTY_NOTIFY:
        if (!ContinueTransfer(display, reinterpret_cast<xcb_property_notify_event_t*>(event)))
        {
            HandleProperty(display, reinterpret_cast<xcb_property_notify_event_t*>(event));
        }
        break;
    case XCB_CONFIGURE_NOTIFY:
        HandleConfigure(display, reinterpret_cast<xcb_configure_notify_event_t*>(event),
                        (event->response_type & 0x80) != 0);
        break;
    case XCB_FOCUS_IN:
    {
        // The window manager gave the X window the focus: its window becomes key. The focus
        // that merely follows the pointer on a server without one changes nothing, nor does
        // one the keys have left since (read late, it would take the key from a pop-up that
        // has them now).
        const xcb_focus_in_event_t* focus = reinterpret_cast<xcb_focus_in_event_t*>(event);
        XWindow* entry = FindById(display, focus->event);
        if (entry != nullptr && focus->detail != XCB_NOTIFY_DETAIL_POINTER &&
            focus->mode == XCB_NOTIFY_MODE_NORMAL && TakesInput(entry->window) &&
            entry->window->canBecomeKeyWindow() && !entry->window->isKeyWindow() &&
            InputFocus(display) == entry->id)
        {
            entry->window->makeKeyWindow();
        }
        // A manager that sets the focus itself may give it to the window a modal one keeps
        // waiting (restoring both after they were made iconic): the keys would go nowhere, so
        // the modal window takes them, as when the manager offers the focus.
        else if (entry != nullptr && focus->detail != XCB_NOTIFY_DETAIL_POINTER &&
                 focus->mode == XCB_NOTIFY_MODE_NORMAL && !TakesInput(entry->window) &&
                 InputFocus(display) == entry->id)
        {
            TakeFocus(display, *entry, XCB_CURRENT_TIME);
        }
        break;
    }
    case XCB_FOCUS_OUT:
    {
        // The keys went to another program or to the desktop: the editor has no key window any
        // more, as when the platform's application is deactivated, so that what closes when it
        // loses the focus (the fine-edit box) does. The keys moving between the editor's own
        // windows, or held for a while by a grab (a menu's, the window manager's), change
        // nothing; the server is asked where they are now, past what is still queued.
        const xcb_focus_out_event_t* focus = reinterpret_cast<xcb_focus_out_event_t*>(event);
        if (RetakeFocusFromNobody(display, FindById(display, focus->event), focus))
        {
            break;
        }
        if (FindById(display, focus->event) != nullptr &&
            (focus->mode == XCB_NOTIFY_MODE_NORMAL ||
             focus->mode == XCB_NOTIFY_MODE_WHILE_GRABBED) &&
            focus->detail != XCB_NOTIFY_DETAIL_INFERIOR &&
            focus->detail != XCB_NOTIFY_DETAIL_POINTER && NSApp != nullptr &&
            NSApp->keyWindow() != nullptr && FindById(display, InputFocus(display)) == nullptr)
        {
            NSApp->deactivate();
        }
        break;
    }
    case XCB_EXPOSE:
    {
        // The server lost what it showed: the backing store still has it.
        const xcb_expose_event_t* expose = reinterpret_cast<xcb_expose_event_t*>(event);
        XWindow* entry = FindById(display, expose->window);
        // Shown on the screen at last: a window still to take the keys back takes them now.
        RefocusWhenViewable(display, entry);
        if (entry != nullptr && entry->mapped)
        {
            Put(display, *entry, expose->x, expose->y, expose->x + expose->width,
                expose->y + expose->height);
            FillOutside(display, *entry, expose->x, expose->y, expose->x + expose->width,
                        expose->y + expose->height);
            xcb_flush(display.connection);
        }
        break;
    }
    default:
        break;
    }
    objc_autoreleasePoolPop(pool);
}

// The glyph of the X cursor font that stands for a cursor of the platform.
uint16_t CursorGlyph(NSCursor* cursor)
{
    const char* name = cursor != nullptr ? cursor->orvexCursorName() : nullptr;
    static const struct
    {
        const char* name;
        uint16_t glyph;
    } kGlyphs[] = {{"IBeam", XC_xterm},
                   {"pointingHand", XC_hand2},
                   {"crosshair", XC_crosshair},
                   {"openHand", XC_hand1},
                   {"closedHand", XC_fleur},
                   {"resizeUp", XC_sb_up_arrow},
                   {"resizeLeftRight", XC_sb_h_double_arrow},
                   {"resizeUpDown", XC_sb_v_double_arrow},
                   {"operationNotAllowed", XC_X_cursor}};
    for (const auto& entry : kGlyphs)
    {
        if (name != nullptr && std::strcmp(name, entry.name) == 0)
        {
            return entry.glyph;
        }
    }
    return XC_left_ptr;
}

xcb_cursor_t XCursor(Display& display, uint16_t glyph)
{
    auto found = display.cursors.find(glyph);
    if (found != display.cursors.end())
    {
        return found->second;
    }
    const xcb_cursor_t cursor = xcb_generate_id(display.connection);
    xcb_create_glyph_cursor(display.connection, cursor, display.cursorFont, display.cursorFont,
                            glyph, static_cast<uint16_t>(glyph + 1), 0, 0, 0, 0xffff, 0xffff,
                            0xffff);
    display.cursors[glyph] = cursor;
    return cursor;
}

} // namespace

namespace OrvexCocoa
{

bool X11DisplayActive()
{
    Display& display = GetDisplay();
    if (!display.tried)
    {
        display.tried = true;
        Connect(display);
    }
    if (display.connection != nullptr && xcb_connection_has_error(display.connection))
    {
        Disconnect(display); // the server went away: the windows stay offscreen
    }
    return display.connection != nullptr;
}

void X11WindowOrdered(NSWindow* window)
{
    Display& shown = GetDisplay();
    const bool noneShown =
        std::none_of(shown.windows.begin(), shown.windows.end(),
                     [](const std::unique_ptr<XWindow>& entry) { return entry->mapped; });
    if (window != nullptr && shown.tried && noneShown && window->isVisible())
    {
        ReconnectIfGone(shown);
    }
    if (window != nullptr && X11DisplayActive())
    {
        Display& display = GetDisplay();
        Order(display, window);
        xcb_flush(display.connection);
    }
}

void X11WindowDisplayed(NSWindow* window)
{
    if (window == nullptr || !X11DisplayActive())
    {
        return;
    }
    Display& display = GetDisplay();
    if (XWindow* entry = Find(display, window); entry != nullptr)
    {
        PutDrawn(display, *entry);
        xcb_flush(display.connection);
    }
}

void X11WindowDeallocated(NSWindow* window)
{
    Display& display = GetDisplay();
    if (display.connection != nullptr)
    {
        Destroy(display, window);
    }
}

void X11CursorChanged(NSCursor* cursor)
{
    if (!X11DisplayActive())
    {
        return;
    }
    Display& display = GetDisplay();
    const xcb_cursor_t shown = XCursor(display, CursorGlyph(cursor));
    if (shown == display.cursor)
    {
        return;
    }
    display.cursor = shown;
    for (const std::unique_ptr<XWindow>& entry : display.windows)
    {
        xcb_change_window_attributes(display.connection, entry->id, XCB_CW_CURSOR, &shown);
    }
    xcb_flush(display.connection);
}

void X11DisplaySync()
{
    if (X11DisplayActive())
    {
        Sync(GetDisplay());
    }
}

void X11DisplayPump()
{
    if (!X11DisplayActive())
    {
        return;
    }
    Display& display = GetDisplay();
    // One event at a time: a handler may run a nested loop that pumps again.
    while (display.connection != nullptr)
    {
        QueuedEvent next = NextEvent(display);
        if (next.event == nullptr)
        {
            break;
        }
        Dispatch(display, next);
        free(next.event);
    }
}

bool X11GrabInput(NSWindow* window)
{
    if (window == nullptr || !X11DisplayActive())
    {
        return false;
    }
    Display& display = GetDisplay();
    Order(display, window);
    XWindow* entry = Find(display, window);
    if (entry == nullptr || !entry->mapped)
    {
        return false;
    }
    xcb_grab_pointer_reply_t* pointer = xcb_grab_pointer_reply(
        display.connection,
        xcb_grab_pointer(display.connection, 0, entry->id,
                         XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                             XCB_EVENT_MASK_POINTER_MOTION,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                         XCB_CURRENT_TIME),
        nullptr);
    const bool pointerGrabbed = pointer != nullptr && pointer->status == XCB_GRAB_STATUS_SUCCESS;
    free(pointer);
    xcb_grab_keyboard_reply_t* keyboard = xcb_grab_keyboard_reply(
        display.connection,
        xcb_grab_keyboard(display.connection, 0, entry->id, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                          XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool keyboardGrabbed = keyboard != nullptr && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
    free(keyboard);
    return pointerGrabbed || keyboardGrabbed;
}

void X11UngrabInput()
{
    if (!X11DisplayActive())
    {
        return;
    }
    Display& display = GetDisplay();
    xcb_ungrab_pointer(display.connection, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(display.connection, XCB_CURRENT_TIME);
    xcb_flush(display.connection);
}

void X11SetTransientFor(NSWindow* window, NSWindow* owner)
{
    if (window == nullptr || owner == nullptr || window == owner || !X11DisplayActive())
    {
        return;
    }
    Display& display = GetDisplay();
    const XWindow* ownerEntry = Find(display, owner);
    if (ownerEntry == nullptr)
    {
        return;
    }
    const xcb_window_t ownerId = ownerEntry->id;
    if (XWindow* entry = Find(display, window))
    {
        if (entry->owner == 0 && entry->role == EWindowRole::Normal)
        {
            entry->role = EWindowRole::Dialog;
            SetWindowType(display, *entry);
            SetSizeHints(display, *entry);
        }
        if (entry->owner == 0)
        {
            SetOwner(display, *entry, ownerId);
        }
        xcb_flush(display.connection);
        return;
    }
    const NSInteger number = window->windowNumber();
    for (auto& pending : display.transients)
    {
        if (pending.first == number)
        {
            pending.second = ownerId;
            return;
        }
    }
    display.transients.emplace_back(number, ownerId);
}

void X11FocusWindow(NSWindow* window)
{
    if (window == nullptr || !X11DisplayActive())
    {
        return;
    }
    Display& display = GetDisplay();
    Order(display, window);
    const XWindow* entry = Find(display, window);
    if (entry == nullptr || !entry->mapped)
    {
        return;
    }
    xcb_set_input_focus(display.connection, XCB_INPUT_FOCUS_POINTER_ROOT, entry->id,
                        XCB_CURRENT_TIME);
    xcb_flush(display.connection);
}

bool X11OwnSelection(EX11Selection which, const std::string& text)
{
    if (!X11DisplayActive())
    {
        return false;
    }
    Display& display = GetDisplay();
    OwnedSelection& owned = display.selections[which == EX11Selection::Clipboard ? 0 : 1];
    const xcb_atom_t selection = SelectionAtom(display, which);
    xcb_set_selection_owner(display.connection, display.selectionWindow, selection,
                            display.lastInputTime);
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        display.connection, xcb_get_selection_owner(display.connection, selection), nullptr);
    owned.owned = reply != nullptr && reply->owner == display.selectionWindow;
    free(reply);
    owned.text = owned.owned ? text : std::string();
    return owned.owned;
}

bool X11SelectionText(EX11Selection which, std::string* text)
{
    if (text == nullptr || !X11DisplayActive())
    {
        return false;
    }
    Display& display = GetDisplay();
    const OwnedSelection& owned = display.selections[which == EX11Selection::Clipboard ? 0 : 1];
    if (owned.owned)
    {
        *text = owned.text; // ours: asking the server would have us wait for our own answer
        return true;
    }
    // UTF8_STRING first; STRING from an owner that has no UTF8_STRING (not one that is silent).
    const xcb_atom_t selection = SelectionAtom(display, which);
    const int index = which == EX11Selection::Clipboard ? 0 : 1;
    xcb_window_t& muteOwner = display.muteOwners[index];
    auto& mutedUntil = display.mutedUntil[index];
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        display.connection, xcb_get_selection_owner(display.connection, selection), nullptr);
    const xcb_window_t owner = reply != nullptr ? reply->owner : XCB_NONE;
    free(reply);
    const auto now = std::chrono::steady_clock::now();
    if (owner == XCB_NONE || (owner == muteOwner && now < mutedUntil))
    {
        return false;
    }
    const auto heard = [&](bool answered)
    {
        muteOwner = answered ? XCB_NONE : owner;
        mutedUntil = std::chrono::steady_clock::now() + kMuteTime;
    };
    bool answered = false;
    xcb_atom_t type = XCB_NONE;
    bool converted = Convert(display, selection, display.utf8Atom, text, &answered, &type);
    heard(answered);
    if (!converted)
    {
        if (!answered)
        {
            return false;
        }
        converted = Convert(display, selection, XCB_ATOM_STRING, text, &answered, &type);
        heard(answered);
        if (!converted)
        {
            return false;
        }
    }
    // The owner says what it sent, whatever was asked: STRING is Latin-1, and so is compound
    // text that switches to no other set; UTF8_STRING, TEXT (which an owner should not answer
    // with) and the rest are read as UTF-8.
    if (type == XCB_ATOM_STRING ||
        (type == display.compoundTextAtom && text->find('\x1b') == std::string::npos))
    {
        *text = Utf8FromLatin1(*text);
    }
    return true;
}

bool X11DisplayLost()
{
    if (GetDisplay().tried)
    {
        X11DisplayActive(); // notices a broken connection before the reader's wake is sent
    }
    return GetDisplay().lost.load();
}

unsigned int X11WindowId(NSWindow* window)
{
    Display& display = GetDisplay();
    const XWindow* entry = display.connection != nullptr ? Find(display, window) : nullptr;
    return entry != nullptr ? entry->id : 0;
}

void X11SetWindowShape(NSWindow* window, const NSRect* rects, size_t count)
{
    if (window == nullptr || !X11DisplayActive())
    {
        return;
    }
    Display& display = GetDisplay();
    XWindow* entry = Find(display, window);
    // A request of an extension the server lacks would close the connection.
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(display.connection, &xcb_shape_id);
    if (entry == nullptr || extension == nullptr || !extension->present)
    {
        return;
    }
    std::vector<xcb_rectangle_t> shape;
    for (size_t i = 0; i < count; ++i)
    {
        shape.push_back({Clamp16(rects[i].origin.x), Clamp16(rects[i].origin.y),
                         static_cast<uint16_t>(std::max<CGFloat>(rects[i].size.width, 0)),
                         static_cast<uint16_t>(std::max<CGFloat>(rects[i].size.height, 0))});
    }
    xcb_shape_rectangles(display.connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_UNSORTED, entry->id, 0, 0,
                         static_cast<uint32_t>(shape.size()), shape.data());
    xcb_flush(display.connection);
}

} // namespace OrvexCocoa

BOOL OrvexDisplayLost(void)
{
    return OrvexCocoa::X11DisplayLost() ? YES : NO;
}
