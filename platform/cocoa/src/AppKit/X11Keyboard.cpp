// The keyboard of the X11 back end: the server's keymap and state through xkbcommon (every
// layout, level and modifier, followed as the server changes them), the user's compose table for
// dead keys and Compose, and the keys turned into the platform's key events.

#include "X11Internal.h"

#include "../CocoaInternal.h"
#include "AppKitInternal.h"
#include "core/Core/Utf8.h"

#include <AppKit/NSApplication.h>
#include <Foundation/NSString.h>

// The XKB extension's header names a member "explicit", a word of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace OrvexX11
{

Keyboard::~Keyboard()
{
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
}

namespace
{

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

struct KeyboardState
{
    // The keyboard, the device XKB calls it, and the code of XKB's events (0 without XKB). The
    // compose table is the user's locale's, for dead keys and Compose.
    std::unique_ptr<Keyboard> keyboard;
    int32_t keyboardDevice = -1;
    uint8_t xkbEvent = 0;
    xkb_compose_state* compose = nullptr; // of the process's table
};

KeyboardState& Keys()
{
    static KeyboardState* keys = new KeyboardState();
    return *keys;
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
    const uint32_t code = function != 0 ? function : xkb_keysym_to_utf32(sym);
    // A sym of a code that is no character (a surrogate) types nothing, as a pressed key's
    // text from xkbcommon says.
    return (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF ? 0 : code;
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
std::string TypedText(KeyboardState& keys, xkb_keycode_t key, xkb_keysym_t sym)
{
    xkb_state* state = keys.keyboard->state;
    if (keys.compose != nullptr &&
        xkb_compose_state_feed(keys.compose, sym) == XKB_COMPOSE_FEED_ACCEPTED)
    {
        switch (xkb_compose_state_get_status(keys.compose))
        {
        case XKB_COMPOSE_COMPOSING:
            return std::string();
        case XKB_COMPOSE_CANCELLED:
            xkb_compose_state_reset(keys.compose);
            return std::string();
        case XKB_COMPOSE_COMPOSED:
        {
            char text[64] = {};
            xkb_compose_state_get_utf8(keys.compose, text, sizeof text);
            xkb_compose_state_reset(keys.compose);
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

} // namespace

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

std::string Utf8(uint32_t c)
{
    std::string text;
    Orvex::Core::AppendUtf8(text, c);
    return text;
}

// Whether the event changes the keyboard: XKB's new keyboard and map notifications for our
// device, and the core MappingNotify of the keyboard (which XKB also sends for a change made
// through the core protocol).
bool ChangesKeyboard(const xcb_generic_event_t* event)
{
    const KeyboardState& keys = Keys();
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY)
    {
        return reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request ==
               XCB_MAPPING_KEYBOARD;
    }
    if (keys.xkbEvent == 0 || type != keys.xkbEvent)
    {
        return false;
    }
    const uint8_t xkbType = event->pad0; // the XKB event's own type
    const uint8_t device = reinterpret_cast<const uint8_t*>(event)[8];
    return (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY) &&
           static_cast<int32_t>(device) == keys.keyboardDevice;
}

// The keyboard through XKB: its keymap and state read from the server, and its changes and
// state changes sent to us. A server without XKB gets the default keymap.
std::unique_ptr<Keyboard> ReadServerKeyboard(xcb_connection_t* connection)
{
    return ReadKeyboard(connection, Keys().keyboardDevice);
}

void KeyboardConnected()
{
    KeyboardState& keys = Keys();
    xcb_connection_t* connection = Link();
    if (xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 1)
    {
        keys.keyboardDevice = xkb_x11_get_core_keyboard_device_id(connection);
    }
    const xcb_query_extension_reply_t* xkb =
        keys.keyboardDevice >= 0 ? xcb_get_extension_data(connection, &xcb_xkb_id) : nullptr;
    if (xkb != nullptr && xkb->present)
    {
        keys.xkbEvent = xkb->first_event;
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
                                  static_cast<xcb_xkb_device_spec_t>(keys.keyboardDevice), events,
                                  0, 0, mapParts, mapParts, &details);
    }
    else
    {
        keys.keyboardDevice = -1;
    }
    keys.keyboard = ReadKeyboard(connection, keys.keyboardDevice);
    if (keys.keyboard == nullptr && keys.keyboardDevice >= 0)
    {
        keys.keyboard = ReadKeyboard(connection, -1); // keys that type as a US keyboard's
    }
    static xkb_compose_table* table = LoadComposeTable(); // for the process, made once
    keys.compose =
        table != nullptr ? xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS) : nullptr;
}

void KeyboardDisconnected()
{
    KeyboardState& keys = Keys();
    keys.keyboard.reset();
    xkb_compose_state_unref(keys.compose);
    keys.compose = nullptr;
    keys.keyboardDevice = -1;
    keys.xkbEvent = 0;
}

void AdoptKeyboard(std::unique_ptr<Keyboard> keyboard)
{
    // A sequence begun with a dead key means nothing on the new keyboard.
    KeyboardState& keys = Keys();
    keys.keyboard = std::move(keyboard);
    if (keys.compose != nullptr)
    {
        xkb_compose_state_reset(keys.compose);
    }
}

bool IsKeyboardEvent(const xcb_generic_event_t* event)
{
    const uint8_t xkbEvent = Keys().xkbEvent;
    return xkbEvent != 0 && (event->response_type & 0x7f) == xkbEvent;
}

// XKB's state changed (modifiers pressed, latched or locked, the layout switched): the keyboard's
// state follows, so that the keys after it type what the server says.
void FollowKeyboardState(const xcb_generic_event_t* event)
{
    KeyboardState& keys = Keys();
    if (event->pad0 != XCB_XKB_STATE_NOTIFY || keys.keyboard == nullptr ||
        !keys.keyboard->followsServer)
    {
        return;
    }
    const auto* state = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
    if (static_cast<int32_t>(state->deviceID) != keys.keyboardDevice)
    {
        return;
    }
    xkb_state_update_mask(keys.keyboard->state, state->baseMods, state->latchedMods,
                          state->lockedMods, static_cast<xkb_layout_index_t>(state->baseGroup),
                          static_cast<xkb_layout_index_t>(state->latchedGroup),
                          static_cast<xkb_layout_index_t>(state->lockedGroup));
}

// Keys go to the key window (the one the user works in), whichever X window has the focus. The
// keyboard's keymap and state say what a key types (every layout, level and modifier: Caps Lock
// as the layout has it, AltGr, Num Lock), its compose table what dead keys and Compose make.
void HandleKey(const xcb_key_press_event_t* event, bool press)
{
    KeyboardState& keys = Keys();
    XWindow* entry = FindById(event->event);
    if (entry == nullptr || keys.keyboard == nullptr)
    {
        return;
    }
    Input().time = event->time;
    Keyboard& keyboard = *keys.keyboard;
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
        if (flags != Input().flags)
        {
            Input().flags = flags;
            Send(KeyEvent(NSFlagsChanged, window, event, flags, "", "", KeyCode(sym)));
        }
        return;
    }
    Input().flags = ModifierFlags(event->state);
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
        typed = TypedText(keys, code, sym);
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
    Send(KeyEvent(press ? NSKeyDown : NSKeyUp, window, event, Input().flags, typed,
                  unmodified != 0 ? Utf8(unmodified) : typed, KeyCode(latin)));
}

// The modifiers a pointer event carries differ from those the views were last told of: a window
// manager that holds the pointer's events back while it looks at a click lets the keys pass
// ahead of them, so a modifier's release can come before the drag it was held for. The views get
// the state the pointer event carries first, as a flagsChanged, and never keep a stale one.
void FollowModifiers(const XWindow& entry, uint16_t state, xcb_timestamp_t time, int16_t x,
                     int16_t y)
{
    const NSUInteger flags = ModifierFlags(state);
    if (flags == Input().flags)
    {
        return;
    }
    const NSUInteger changed = flags ^ Input().flags;
    Input().flags = flags;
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

} // namespace OrvexX11
