// The pointer of the X11 back end: buttons, the wheel, motion and crossings turned into the
// platform's mouse events (click counts, Control-click as a right click, a click making its
// window key), and the cursors every X window shows.

#include "X11Display.h"
#include "X11Internal.h"

#include "../CocoaInternal.h"
#include "AppKitInternal.h"

#include <AppKit/NSApplication.h>
#include <AppKit/OrvexDisplay.h>

#include <X11/cursorfont.h>

#include <cstdlib>
#include <cstring>
#include <map>

namespace OrvexX11
{

namespace
{

// The platform's default double-click interval, and how far the pointer may move between clicks.
const xcb_timestamp_t kDoubleClickMilliseconds = 500;
const int kDoubleClickDistance = 4;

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

struct PointerState
{
    Click lastClick;
    bool controlClick = false; // the left button is held down as a right one (Control-click)
    xcb_font_t cursorFont = 0;
    std::map<uint16_t, xcb_cursor_t> cursors; // by glyph
    xcb_cursor_t cursor = XCB_NONE;           // the current one
};

PointerState& Pointer()
{
    static PointerState* pointer = new PointerState();
    return *pointer;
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

xcb_cursor_t XCursor(PointerState& pointer, uint16_t glyph)
{
    auto found = pointer.cursors.find(glyph);
    if (found != pointer.cursors.end())
    {
        return found->second;
    }
    const xcb_cursor_t cursor = xcb_generate_id(Link());
    xcb_create_glyph_cursor(Link(), cursor, pointer.cursorFont, pointer.cursorFont, glyph,
                            static_cast<uint16_t>(glyph + 1), 0, 0, 0, 0xffff, 0xffff, 0xffff);
    pointer.cursors[glyph] = cursor;
    return cursor;
}

} // namespace

void PointerConnected()
{
    PointerState& pointer = Pointer();
    pointer.cursorFont = xcb_generate_id(Link());
    xcb_open_font(Link(), pointer.cursorFont, 6, "cursor");
}

// What the pointer was doing on that server means nothing on the next.
void PointerDisconnected()
{
    PointerState& pointer = Pointer();
    pointer.cursors.clear();
    pointer.cursor = XCB_NONE;
    pointer.lastClick = Click();
    pointer.controlClick = false;
}

xcb_cursor_t CurrentCursor()
{
    return Pointer().cursor;
}

void HandleButton(const xcb_button_press_event_t* event, bool press)
{
    PointerState& pointer = Pointer();
    XWindow* entry = FindById(event->event);
    if (entry == nullptr)
    {
        return;
    }
    FollowModifiers(*entry, event->state, event->time, event->event_x, event->event_y);
    Input().time = event->time;
    uint8_t button = event->detail;
    if (button == 1)
    {
        // Control-click is a right click, from the press to its release, as on the platform.
        if (press)
        {
            pointer.controlClick = (event->state & XCB_MOD_MASK_CONTROL) != 0;
        }
        button = pointer.controlClick ? 3 : 1;
        if (!press)
        {
            pointer.controlClick = false;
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
        (!window->isKeyWindow() || (entry->role != EWindowRole::Menu && KeysElsewhere())))
    {
        window->makeKeyWindow();
        if (entry->role != EWindowRole::Menu)
        {
            xcb_set_input_focus(Link(), XCB_INPUT_FOCUS_PARENT, entry->id, event->time);
            xcb_flush(Link());
        }
    }
    const NSEventType type = button == 1   ? (press ? NSLeftMouseDown : NSLeftMouseUp)
                             : button == 3 ? (press ? NSRightMouseDown : NSRightMouseUp)
                                           : (press ? NSOtherMouseDown : NSOtherMouseUp);
    Click& last = pointer.lastClick;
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

void HandleMotion(const xcb_motion_notify_event_t* event)
{
    PointerState& pointer = Pointer();
    XWindow* entry = FindById(event->event);
    if (entry == nullptr)
    {
        return;
    }
    FollowModifiers(*entry, event->state, event->time, event->event_x, event->event_y);
    Click& last = pointer.lastClick;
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
void HandleCrossing(const xcb_enter_notify_event_t* event, bool entered)
{
    XWindow* entry = FindById(event->event);
    if (entry == nullptr || event->detail == XCB_NOTIFY_DETAIL_INFERIOR)
    {
        return;
    }
    Input().flags = ModifierFlags(event->state);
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

} // namespace OrvexX11

namespace OrvexCocoa
{

using namespace OrvexX11;

void X11CursorChanged(NSCursor* cursor)
{
    if (!X11DisplayActive())
    {
        return;
    }
    PointerState& pointer = Pointer();
    const xcb_cursor_t shown = XCursor(pointer, CursorGlyph(cursor));
    if (shown == pointer.cursor)
    {
        return;
    }
    pointer.cursor = shown;
    for (const std::unique_ptr<XWindow>& entry : XWindows())
    {
        xcb_change_window_attributes(Link(), entry->id, XCB_CW_CURSOR, &shown);
    }
    xcb_flush(Link());
}

} // namespace OrvexCocoa
