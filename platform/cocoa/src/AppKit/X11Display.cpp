// The X11 display back end (see X11Display.h). The windows stay what the offscreen back end makes
// them (a backing store each); this file only mirrors them on an X server and turns the server's
// input back into events, so both back ends draw and dispatch exactly alike.

#include "X11Display.h"

#include "AppKitInternal.h"

#include <AppKit/NSApplication.h>
#include <AppKit/OrvexDisplay.h>
#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFRunLoop.h>
#include <Foundation/NSString.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

const CFTimeInterval kPumpInterval = 0.02;
const double kDoubleClickSeconds = 0.5;
const int kDoubleClickDistance = 4;

struct XWindow
{
    NSInteger number = 0;
    NSWindow* window = nullptr; // not retained; valid while WindowWithNumber(number) answers it
    xcb_window_t id = 0;
    bool mapped = false;
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t x = 0; // of the content's top-left corner on the X screen
    int16_t y = 0;
    uint64_t shownHash = 0; // of the backing store last put
    bool shown = false;
};

struct Click
{
    xcb_window_t window = 0;
    uint8_t button = 0;
    xcb_timestamp_t time = 0;
    int16_t x = 0;
    int16_t y = 0;
    NSInteger count = 0;
};

struct Display
{
    bool tried = false;
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    std::vector<XWindow> windows;
    CFRunLoopTimerRef timer = nullptr;
    xcb_atom_t protocolsAtom = XCB_NONE;
    xcb_atom_t deleteAtom = XCB_NONE;
    xcb_keycode_t minKeycode = 0;
    uint8_t keysymsPerKeycode = 0;
    std::vector<xcb_keysym_t> keysyms;
    Click lastClick;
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

void LoadKeyboardMapping(Display& display)
{
    const xcb_setup_t* setup = xcb_get_setup(display.connection);
    display.minKeycode = setup->min_keycode;
    const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        display.connection, xcb_get_keyboard_mapping(display.connection, setup->min_keycode, count),
        nullptr);
    if (reply == nullptr)
    {
        return;
    }
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int length = xcb_get_keyboard_mapping_keysyms_length(reply);
    display.keysyms.assign(syms, syms + std::max(length, 0));
    display.keysymsPerKeycode = reply->keysyms_per_keycode;
    free(reply);
}

void Disconnect(Display& display)
{
    if (display.timer != nullptr)
    {
        CFRunLoopTimerInvalidate(display.timer);
        CFRelease(display.timer);
        display.timer = nullptr;
    }
    if (display.connection != nullptr)
    {
        xcb_disconnect(display.connection);
        display.connection = nullptr;
    }
    display.screen = nullptr;
    display.windows.clear();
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
    display.protocolsAtom = InternAtom(connection, "WM_PROTOCOLS");
    display.deleteAtom = InternAtom(connection, "WM_DELETE_WINDOW");
    LoadKeyboardMapping(display);
    // Screen 0 is the X screen, so windows are placed and centred on what the user sees.
    OrvexDisplaySetScreenSize(display.screen->width_in_pixels, display.screen->height_in_pixels);
    display.timer = CFRunLoopTimerCreateWithHandler(
        nullptr, CFAbsoluteTimeGetCurrent() + kPumpInterval, kPumpInterval, 0, 0,
        [](CFRunLoopTimerRef) { OrvexCocoa::X11DisplayPump(); });
    CFRunLoopAddTimer(CFRunLoopGetMain(), display.timer, kCFRunLoopCommonModes);
    return true;
}

XWindow* Find(Display& display, NSWindow* window)
{
    for (XWindow& entry : display.windows)
    {
        if (entry.window == window)
        {
            return &entry;
        }
    }
    return nullptr;
}

XWindow* FindById(Display& display, xcb_window_t id)
{
    for (XWindow& entry : display.windows)
    {
        if (entry.id == id)
        {
            return &entry;
        }
    }
    return nullptr;
}

void Destroy(Display& display, NSWindow* window)
{
    auto it = std::find_if(display.windows.begin(), display.windows.end(),
                           [window](const XWindow& entry) { return entry.window == window; });
    if (it == display.windows.end())
    {
        return;
    }
    xcb_destroy_window(display.connection, it->id);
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

// The top-left corner of the content on the X screen, whose y axis points down.
void ContentPosition(NSWindow* window, int16_t* x, int16_t* y)
{
    const NSRect content = window->contentRectForFrameRect(window->frame());
    const NSRect screen = OrvexCocoa::MainScreenFrame();
    auto clamp = [](CGFloat value)
    { return static_cast<int16_t>(std::min<CGFloat>(std::max<CGFloat>(value, -32768), 32767)); };
    *x = clamp(content.origin.x);
    *y = clamp(screen.size.height - NSMaxY(content));
}

void SetTitle(Display& display, XWindow& entry)
{
    NSString* title = entry.window->title();
    const char* text = title != nullptr ? title->UTF8String() : "";
    xcb_change_property(display.connection, XCB_PROP_MODE_REPLACE, entry.id, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(std::strlen(text)), text);
}

XWindow* Create(Display& display, NSWindow* window)
{
    uint16_t width = 0;
    uint16_t height = 0;
    if (!ContentSize(window, &width, &height))
    {
        return nullptr;
    }
    int16_t x = 0;
    int16_t y = 0;
    ContentPosition(window, &x, &y);
    XWindow entry;
    entry.number = window->windowNumber();
    entry.window = window;
    entry.id = xcb_generate_id(display.connection);
    entry.width = width;
    entry.height = height;
    entry.x = x;
    entry.y = y;
    const uint32_t values[] = {display.screen->black_pixel,
                               XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                   XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                   XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                   XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(display.connection, XCB_COPY_FROM_PARENT, entry.id, display.screen->root, x,
                      y, width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      display.screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    // The window manager asks before closing; the window is closed by its own code.
    xcb_change_property(display.connection, XCB_PROP_MODE_REPLACE, entry.id, display.protocolsAtom,
                        XCB_ATOM_ATOM, 32, 1, &display.deleteAtom);
    display.windows.push_back(entry);
    SetTitle(display, display.windows.back());
    return &display.windows.back();
}

uint64_t HashStore(const void* data, size_t bytes)
{
    uint64_t hash = 14695981039346656037ull;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8)
    {
        uint64_t word = 0;
        std::memcpy(&word, p + i, 8);
        hash = (hash ^ word) * 1099511628211ull;
    }
    for (; i < bytes; ++i)
    {
        hash = (hash ^ p[i]) * 1099511628211ull;
    }
    return hash;
}

// Puts the backing store to the X window, in bands that fit the server's request size.
void Put(Display& display, XWindow& entry, bool always)
{
    void* data = nullptr;
    size_t width = 0;
    size_t height = 0;
    size_t bytesPerRow = 0;
    if (!OrvexWindowGetBackingStore(entry.window, &data, &width, &height, &bytesPerRow) ||
        width > 32767 || height > 32767)
    {
        return;
    }
    const uint64_t hash = HashStore(data, bytesPerRow * height);
    if (!always && entry.shown && hash == entry.shownHash)
    {
        return;
    }
    if (width != entry.width || height != entry.height)
    {
        entry.width = static_cast<uint16_t>(width);
        entry.height = static_cast<uint16_t>(height);
        const uint32_t size[] = {entry.width, entry.height};
        xcb_configure_window(display.connection, entry.id,
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    }
    const xcb_gcontext_t gc = xcb_generate_id(display.connection);
    xcb_create_gc(display.connection, gc, entry.id, 0, nullptr);
    const size_t maxBytes =
        static_cast<size_t>(xcb_get_maximum_request_length(display.connection)) * 4 - 64;
    const size_t bandRows = std::max<size_t>(1, std::min(height, maxBytes / bytesPerRow));
    const unsigned char* rows = static_cast<const unsigned char*>(data);
    for (size_t top = 0; top < height; top += bandRows)
    {
        const size_t count = std::min(bandRows, height - top);
        xcb_put_image(display.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, entry.id, gc,
                      static_cast<uint16_t>(width), static_cast<uint16_t>(count), 0,
                      static_cast<int16_t>(top), 0, display.screen->root_depth,
                      static_cast<uint32_t>(count * bytesPerRow), rows + top * bytesPerRow);
    }
    xcb_free_gc(display.connection, gc);
    xcb_flush(display.connection);
    entry.shownHash = hash;
    entry.shown = true;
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
        if (entry != nullptr)
        {
            // The window may have moved since it was shown last.
            int16_t x = 0;
            int16_t y = 0;
            ContentPosition(window, &x, &y);
            if (x != entry->x || y != entry->y)
            {
                entry->x = x;
                entry->y = y;
                const uint32_t position[] = {static_cast<uint32_t>(static_cast<int32_t>(x)),
                                             static_cast<uint32_t>(static_cast<int32_t>(y))};
                xcb_configure_window(display.connection, entry->id,
                                     XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
            }
        }
        if (entry != nullptr && !entry->mapped)
        {
            entry->mapped = true;
            xcb_map_window(display.connection, entry->id);
            Put(display, *entry, true);
        }
    }
    else if (entry != nullptr && entry->mapped)
    {
        entry->mapped = false;
        xcb_unmap_window(display.connection, entry->id);
    }
    xcb_flush(display.connection);
}

// Windows gone without a word (released before the hooks ran) lose their X window; the others
// follow their visibility and show what they drew since.
void Sync(Display& display)
{
    for (size_t i = 0; i < display.windows.size();)
    {
        XWindow& entry = display.windows[i];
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
        if (XWindow* entry = Find(display, window); entry != nullptr && entry->mapped)
        {
            Put(display, *entry, false);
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
    flags |= (state & XCB_MOD_MASK_1) ? NSAlternateKeyMask : 0;
    flags |= (state & XCB_MOD_MASK_4) ? NSCommandKeyMask : 0;
    return flags;
}

// The window's base coordinates (origin bottom left) of a point of its X window (origin top left).
NSPoint BasePoint(const XWindow& entry, int16_t x, int16_t y)
{
    return NSMakePoint(x, static_cast<CGFloat>(entry.height) - y);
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

void HandleButton(Display& display, const xcb_button_press_event_t* event, bool press)
{
    XWindow* entry = FindById(display, event->event);
    if (entry == nullptr)
    {
        return;
    }
    const uint8_t button = event->detail;
    if (button >= 4 && button <= 7)
    {
        // Wheel steps come as presses of buttons 4 to 7 (up, down, left, right).
        if (press)
        {
            const CGFloat dy = button == 4 ? 1 : button == 5 ? -1 : 0;
            const CGFloat dx = button == 6 ? 1 : button == 7 ? -1 : 0;
            Send(OrvexScrollWheelEvent(BasePoint(*entry, event->event_x, event->event_y),
                                       ModifierFlags(event->state), entry->number, dx, dy));
        }
        return;
    }
    const NSEventType type = button == 1   ? (press ? NSLeftMouseDown : NSLeftMouseUp)
                             : button == 3 ? (press ? NSRightMouseDown : NSRightMouseUp)
                                           : (press ? NSOtherMouseDown : NSOtherMouseUp);
    Click& last = display.lastClick;
    if (press)
    {
        const bool again = last.window == event->event && last.button == button &&
                           event->time - last.time <= kDoubleClickSeconds * 1000 &&
                           std::abs(event->event_x - last.x) <= kDoubleClickDistance &&
                           std::abs(event->event_y - last.y) <= kDoubleClickDistance;
        last.count = again ? last.count + 1 : 1;
        last.window = event->event;
        last.button = button;
        last.time = event->time;
        last.x = event->event_x;
        last.y = event->event_y;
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
    const NSEventType type = (event->state & XCB_BUTTON_MASK_1)   ? NSLeftMouseDragged
                             : (event->state & XCB_BUTTON_MASK_3) ? NSRightMouseDragged
                             : (event->state & XCB_BUTTON_MASK_2) ? NSOtherMouseDragged
                                                                  : NSMouseMoved;
    Send(MouseEvent(type, *entry, event->event_x, event->event_y, event->state, event->time, 0));
}

xcb_keysym_t Keysym(const Display& display, xcb_keycode_t keycode, int column)
{
    if (display.keysymsPerKeycode == 0 || keycode < display.minKeycode)
    {
        return 0;
    }
    const size_t index =
        static_cast<size_t>(keycode - display.minKeycode) * display.keysymsPerKeycode +
        static_cast<size_t>(std::min<int>(column, display.keysymsPerKeycode - 1));
    return index < display.keysyms.size() ? display.keysyms[index] : 0;
}

// The character a key sym types (the platform's function-key codes for the keys that type none);
// 0 for keys that type nothing (modifiers).
uint32_t KeyCharacter(xcb_keysym_t sym)
{
    if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff))
    {
        return sym; // Latin-1 key syms are their code points
    }
    if ((sym & 0xff000000u) == 0x01000000u)
    {
        return sym & 0x00ffffffu; // Unicode key syms
    }
    switch (sym)
    {
    case 0xff0d: // Return
    case 0xff8d: // KP_Enter
        return '\r';
    case 0xff09: // Tab
        return '\t';
    case 0xff08: // BackSpace
        return 0x7f;
    case 0xff1b: // Escape
        return 0x1b;
    case 0xffff: // Delete
        return 0xF728;
    case 0xff50: // Home
        return 0xF729;
    case 0xff57: // End
        return 0xF72B;
    case 0xff51:
        return NSLeftArrowFunctionKey;
    case 0xff52:
        return NSUpArrowFunctionKey;
    case 0xff53:
        return NSRightArrowFunctionKey;
    case 0xff54:
        return NSDownArrowFunctionKey;
    case 0xff55:
        return NSPageUpFunctionKey;
    case 0xff56:
        return NSPageDownFunctionKey;
    case 0xff67:
        return NSMenuFunctionKey;
    default:
        break;
    }
    if (sym >= 0xffbe && sym <= 0xffc9) // F1 to F12
    {
        return NSF1FunctionKey + (sym - 0xffbe);
    }
    return 0;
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

void HandleKey(Display& display, const xcb_key_press_event_t* event, bool press)
{
    XWindow* entry = FindById(display, event->event);
    if (entry == nullptr)
    {
        return;
    }
    const bool shifted = (event->state & (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK)) != 0;
    uint32_t typed = KeyCharacter(Keysym(display, event->detail, shifted ? 1 : 0));
    if (typed == 0 && shifted)
    {
        typed = KeyCharacter(Keysym(display, event->detail, 0));
    }
    const uint32_t plain = KeyCharacter(Keysym(display, event->detail, 0));
    if (typed == 0)
    {
        return;
    }
    NSString* characters = NSString::stringWithUTF8String(Utf8(typed).c_str());
    NSString* unmodified = NSString::stringWithUTF8String(Utf8(plain != 0 ? plain : typed).c_str());
    Send(
        NSEvent::
            keyEventWithType_location_modifierFlags_timestamp_windowNumber_context_characters_charactersIgnoringModifiers_isARepeat_keyCode(
                press ? NSKeyDown : NSKeyUp, BasePoint(*entry, event->event_x, event->event_y),
                ModifierFlags(event->state), event->time / 1000.0, entry->number, nullptr,
                characters, unmodified, NO, event->detail));
}

void Dispatch(Display& display, xcb_generic_event_t* event)
{
    void* pool = objc_autoreleasePoolPush();
    switch (event->response_type & 0x7f)
    {
    case XCB_BUTTON_PRESS:
        HandleButton(display, reinterpret_cast<xcb_button_press_event_t*>(event), true);
        break;
    case XCB_BUTTON_RELEASE:
        HandleButton(display, reinterpret_cast<xcb_button_press_event_t*>(event), false);
        break;
    case XCB_MOTION_NOTIFY:
        HandleMotion(display, reinterpret_cast<xcb_motion_notify_event_t*>(event));
        break;
    case XCB_KEY_PRESS:
        HandleKey(display, reinterpret_cast<xcb_key_press_event_t*>(event), true);
        break;
    case XCB_KEY_RELEASE:
        HandleKey(display, reinterpret_cast<xcb_key_press_event_t*>(event), false);
        break;
    case XCB_EXPOSE:
    {
        // The server lost what it showed: the backing store still has it.
        const xcb_expose_event_t* expose = reinterpret_cast<xcb_expose_event_t*>(event);
        XWindow* entry = FindById(display, expose->window);
        if (expose->count == 0 && entry != nullptr && entry->mapped)
        {
            Put(display, *entry, true);
        }
        break;
    }
    default:
        break;
    }
    objc_autoreleasePoolPop(pool);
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
    if (window != nullptr && X11DisplayActive())
    {
        Order(GetDisplay(), window);
    }
}

void X11WindowDisplayed(NSWindow* window)
{
    if (window == nullptr || !X11DisplayActive())
    {
        return;
    }
    Display& display = GetDisplay();
    Order(display, window);
    if (XWindow* entry = Find(display, window); entry != nullptr && entry->mapped)
    {
        Put(display, *entry, false);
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

void X11DisplayPump()
{
    if (!X11DisplayActive())
    {
        return;
    }
    Display& display = GetDisplay();
    Sync(display);
    // One event at a time: a handler may run a nested loop that pumps again.
    while (display.connection != nullptr)
    {
        xcb_generic_event_t* event = xcb_poll_for_event(display.connection);
        if (event == nullptr)
        {
            break;
        }
        Dispatch(display, event);
        free(event);
    }
}

unsigned int X11WindowId(NSWindow* window)
{
    Display& display = GetDisplay();
    const XWindow* entry = display.connection != nullptr ? Find(display, window) : nullptr;
    return entry != nullptr ? entry->id : 0;
}

} // namespace OrvexCocoa
