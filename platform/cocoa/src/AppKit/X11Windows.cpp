// The windows of the X11 back end: an X window for each shown window (made, drawn, mapped,
// following the window's frame and title, telling a window manager what it is), and where the
// keys go: the focus a manager offers or takes, the hand-offs to and from modal windows and
// pop-ups, and what a manager did to a window that its hints do not allow.

#include "X11Display.h"
#include "X11Internal.h"

#include "../CocoaInternal.h"
#include "AppKitInternal.h"
#include "MenusInternal.h"
#include "WindowInternal.h"

#include <AppKit/NSApplication.h>
#include <AppKit/OrvexDisplay.h>
#include <CoreFoundation/CFRunLoop.h>
#include <Foundation/NSString.h>

#include <xcb/shape.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace OrvexX11
{

namespace
{

struct WindowsState
{
    std::vector<std::unique_ptr<XWindow>> all;
    // Windows to be made transient for an owner (X window) when their X window is made.
    std::vector<std::pair<NSInteger, xcb_window_t>> transients;
    xcb_atom_t protocolsAtom = XCB_NONE;
    xcb_atom_t deleteAtom = XCB_NONE;
    xcb_atom_t netNameAtom = XCB_NONE;
    xcb_atom_t utf8Atom = XCB_NONE;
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
    xcb_atom_t workAreaAtom = XCB_NONE;
    xcb_atom_t currentDesktopAtom = XCB_NONE;
    xcb_atom_t frameExtentsAtom = XCB_NONE;
    xcb_atom_t clientListAtom = XCB_NONE;
    xcb_atom_t strutAtom = XCB_NONE;
    xcb_atom_t strutPartialAtom = XCB_NONE;
    // What the manager leaves to windows (X coordinates: x, y, width, height), read once and
    // again when the root window says it changed; and the frame it puts round our windows
    // (left, right, top, bottom), once one of ours was framed.
    bool areaKnown = false;
    int32_t area[4] = {0, 0, 0, 0};
    bool managed = false; // a window manager runs
    bool extentsKnown = false;
    uint32_t extents[4] = {0, 0, 0, 0};
};

WindowsState& Windows()
{
    static WindowsState* windows = new WindowsState();
    return *windows;
}

// The window that has the X server's keys (XCB_NONE, or XCB_INPUT_FOCUS_POINTER_ROOT).
xcb_window_t InputFocus()
{
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(Link(), xcb_get_input_focus(Link()), nullptr);
    const xcb_window_t focus = reply != nullptr ? reply->focus : XCB_NONE;
    free(reply);
    return focus;
}

void Destroy(WindowsState& windows, NSWindow* window)
{
    auto it = std::find_if(windows.all.begin(), windows.all.end(),
                           [window](const std::unique_ptr<XWindow>& entry)
                           { return entry->window == window; });
    if (it == windows.all.end())
    {
        return;
    }
    xcb_destroy_window(Link(), (*it)->id);
    xcb_flush(Link());
    windows.all.erase(it);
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

void SetTitle(WindowsState& windows, XWindow& entry)
{
    NSString* title = entry.window->title();
    const std::string text = title != nullptr ? title->UTF8String() : "";
    if (text == entry.title)
    {
        return;
    }
    entry.title = text;
    const uint32_t length = static_cast<uint32_t>(text.size());
    xcb_change_property(Link(), XCB_PROP_MODE_REPLACE, entry.id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, length, text.data());
    xcb_change_property(Link(), XCB_PROP_MODE_REPLACE, entry.id, windows.netNameAtom,
                        windows.utf8Atom, 8, length, text.data());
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
XWindow* FindOwner(NSWindow* window)
{
    std::vector<NSWindow*> candidates = {window->parentWindow(), OrvexCocoa::CurrentKeyWindow()};
    for (NSWindow* other : OrvexCocoa::AllWindows())
    {
        candidates.push_back(other);
    }
    for (NSWindow* candidate : candidates)
    {
        XWindow* entry = candidate != nullptr && candidate != window ? Find(candidate) : nullptr;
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
    const NSRect frame = window->frame();
    const NSRect over = owner->frame();
    NSRect placed = frame;
    placed.origin.x = std::floor(over.origin.x + (over.size.width - frame.size.width) / 2);
    placed.origin.y = std::floor(over.origin.y + (over.size.height - frame.size.height) / 2);
    window->setFrameOrigin(OrvexCocoa::FitInWorkArea(window, placed).origin);
}

// ICCCM size hints: where the content goes (static gravity: the content itself, not a frame,
// lands there) and, for a window that cannot be resized, equal minimum and maximum sizes. A
// normal window gives no position: the manager places it as it places any new window (bare, it
// shows where its frame is). Dialogs keep theirs, over the window they belong to.
void SetSizeHints(const XWindow& entry)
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
    xcb_change_property(Link(), XCB_PROP_MODE_REPLACE, entry.id, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

void SetOwner(XWindow& entry, xcb_window_t owner)
{
    entry.owner = owner;
    xcb_change_property(Link(), XCB_PROP_MODE_REPLACE, entry.id, XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &owner);
}

void SetWindowType(WindowsState& windows, const XWindow& entry)
{
    const xcb_atom_t type = entry.role == EWindowRole::Menu     ? windows.popupMenuTypeAtom
                            : entry.role == EWindowRole::PopUp  ? windows.utilityTypeAtom
                            : entry.role == EWindowRole::Dialog ? windows.dialogTypeAtom
                                                                : windows.normalTypeAtom;
    xcb_change_property(Link(), XCB_PROP_MODE_REPLACE, entry.id, windows.windowTypeAtom,
                        XCB_ATOM_ATOM, 32, 1, &type);
    // A dialog is modal for the window it belongs to: the manager keeps it above and, with the
    // functions below, never hides one without the other.
    if (entry.role == EWindowRole::Dialog)
    {
        xcb_change_property(Link(), XCB_PROP_MODE_REPLACE, entry.id, windows.stateAtom,
                            XCB_ATOM_ATOM, 32, 1, &windows.modalStateAtom);
    }
    else
    {
        xcb_delete_property(Link(), entry.id, windows.stateAtom);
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
    xcb_change_property(Link(), XCB_PROP_MODE_REPLACE, entry.id, windows.motifHintsAtom,
                        windows.motifHintsAtom, 32, 5, motif);
}

XWindow* Create(WindowsState& windows, NSWindow* window)
{
    const EWindowRole role = RoleOf(window);
    XWindow* owner = role != EWindowRole::Normal ? FindOwner(window) : nullptr;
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
    entry->id = xcb_generate_id(Link());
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
                               CurrentCursor()};
    xcb_create_window(
        Link(), XCB_COPY_FROM_PARENT, entry->id, Screen()->root, entry->x, entry->y, width, height,
        0, XCB_WINDOW_CLASS_INPUT_OUTPUT, Screen()->root_visual,
        XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK | XCB_CW_CURSOR, values);
    if (owner != nullptr)
    {
        SetOwner(*entry, owner->id);
    }
    for (auto it = windows.transients.begin(); it != windows.transients.end(); ++it)
    {
        if (it->first == entry->number)
        {
            // Run modally for a window: a dialog of that window.
            if (entry->role == EWindowRole::Normal)
            {
                entry->role = EWindowRole::Dialog;
            }
            SetOwner(*entry, it->second);
            windows.transients.erase(it);
            break;
        }
    }
    SetWindowType(windows, *entry);
    SetSizeHints(*entry);
    // The window manager's close button asks, the window's own close box code answers; the
    // manager offers the focus and the window takes it (or hands it to a modal window). Pop-ups
    // and menus, which no manager decorates and which have no close box, say they take no close
    // (one sent anyway is ignored, as for any window without a close box).
    const bool closable = entry->role != EWindowRole::PopUp && entry->role != EWindowRole::Menu;
    const xcb_atom_t protocols[] = {windows.takeFocusAtom, windows.deleteAtom};
    xcb_change_property(Link(), XCB_PROP_MODE_REPLACE, entry->id, windows.protocolsAtom,
                        XCB_ATOM_ATOM, 32, closable ? 2 : 1, protocols);
    const uint32_t wmHints[9] = {1 | 2, 1, 1}; // input and state hints: takes input, normal
    xcb_change_property(Link(), XCB_PROP_MODE_REPLACE, entry->id, XCB_ATOM_WM_HINTS,
                        XCB_ATOM_WM_HINTS, 32, 9, wmHints);
    static const char kClass[] = "phaser-host\0Orvex";
    xcb_change_property(Link(), XCB_PROP_MODE_REPLACE, entry->id, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, sizeof(kClass), kClass);
    SayProcessAndMachine(entry->id);
    SetTitle(windows, *entry);
    windows.all.push_back(std::move(entry));
    return windows.all.back().get();
}

// Puts a rectangle of the backing store (X coordinates) to the X window, in bands that fit the
// server's request size.
void Put(XWindow& entry, int left, int top, int right, int bottom)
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
    const size_t maxBytes = static_cast<size_t>(xcb_get_maximum_request_length(Link())) * 4 - 64;
    const size_t bandRows = std::max<size_t>(
        1, std::min<size_t>(static_cast<size_t>(bottom - top), maxBytes / rowBytes));
    const xcb_gcontext_t gc = xcb_generate_id(Link());
    xcb_create_gc(Link(), gc, entry.id, 0, nullptr);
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
        xcb_put_image(Link(), XCB_IMAGE_FORMAT_Z_PIXMAP, entry.id, gc,
                      static_cast<uint16_t>(right - left), static_cast<uint16_t>(count),
                      static_cast<int16_t>(left), static_cast<int16_t>(row), 0,
                      Screen()->root_depth, static_cast<uint32_t>(count * rowBytes), band.data());
    }
    xcb_free_gc(Link(), gc);
}

// Paints the part of a rectangle (X coordinates) that lies outside the content, where the X
// window was made larger than its window (by a window manager or another client), in the colour
// of the content's bottom-right corner, so that no stale pixels show there.
void FillOutside(XWindow& entry, int left, int top, int right, int bottom)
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
    const xcb_gcontext_t gc = xcb_generate_id(Link());
    xcb_create_gc(Link(), gc, entry.id, XCB_GC_FOREGROUND, &colour);
    xcb_poly_fill_rectangle(Link(), entry.id, gc, static_cast<uint32_t>(parts.size()),
                            parts.data());
    xcb_free_gc(Link(), gc);
}

void PutAll(XWindow& entry)
{
    Put(entry, 0, 0, entry.width, entry.height);
    FillOutside(entry, 0, 0, entry.shownWidth, entry.shownHeight);
}

// Puts what the window drew since the last look; nothing shows while the X window is unmapped.
void PutDrawn(XWindow& entry)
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
    Put(entry, left, top, right, bottom);
}

// The X window follows the window's frame: moved and resized as it is.
void Configure(XWindow& entry)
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
        SetSizeHints(entry);
    }
    const uint32_t values[] = {static_cast<uint32_t>(static_cast<int32_t>(x)),
                               static_cast<uint32_t>(static_cast<int32_t>(y)), width, height};
    xcb_configure_window(Link(), entry.id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
}

void Order(WindowsState& windows, NSWindow* window)
{
    XWindow* entry = Find(window);
    if (window->isVisible())
    {
        if (entry == nullptr)
        {
            entry = Create(windows, window);
        }
        if (entry == nullptr)
        {
            return;
        }
        Configure(*entry);
        SetTitle(windows, *entry);
        if (!entry->mapped)
        {
            // A window is drawn before it shows, as the platform's window server does.
            window->displayIfNeeded();
            OrvexCocoa::TakeWindowDrawnRect(window, nullptr);
            entry->mapped = true;
            xcb_map_window(Link(), entry->id);
            PutAll(*entry);
            // No window manager gives a pop-up the focus: it takes it when it is the key window.
            if (entry->role == EWindowRole::PopUp && window->isKeyWindow())
            {
                xcb_set_input_focus(Link(), XCB_INPUT_FOCUS_PARENT, entry->id, XCB_CURRENT_TIME);
            }
        }
    }
    else if (entry != nullptr && entry->mapped)
    {
        // A pop-up going away with the keys hands them back to the window it was over; one that
        // lost them to another program leaves them there.
        const XWindow* owner = entry->role == EWindowRole::PopUp && entry->owner != 0
                                   ? FindById(entry->owner)
                                   : nullptr;
        if (owner != nullptr && InputFocus() != entry->id)
        {
            owner = nullptr;
        }
        entry->mapped = false;
        xcb_unmap_window(Link(), entry->id);
        if (owner != nullptr && owner->mapped)
        {
            xcb_set_input_focus(Link(), XCB_INPUT_FOCUS_PARENT, owner->id, XCB_CURRENT_TIME);
        }
    }
}

// Windows gone without a word (released before the hooks ran) lose their X window; the others
// follow their visibility, frames and titles and show what they drew since.
void Sync(WindowsState& windows)
{
    for (size_t i = 0; i < windows.all.size();)
    {
        XWindow& entry = *windows.all[i];
        if (OrvexCocoa::WindowWithNumber(entry.number) != entry.window)
        {
            xcb_destroy_window(Link(), entry.id);
            windows.all.erase(windows.all.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    for (NSWindow* window : OrvexCocoa::AllWindows())
    {
        Order(windows, window);
        if (XWindow* entry = Find(window); entry != nullptr)
        {
            PutDrawn(*entry);
        }
    }
    xcb_flush(Link());
}

// The window manager offers the focus: the window takes it, or, while a modal window runs,
// hands it to that window, which gets the keys.
void TakeFocus(const XWindow& entry, xcb_timestamp_t time)
{
    const XWindow* taker = &entry;
    if (!TakesInput(entry.window))
    {
        taker = Find(NSApp->modalWindow());
    }
    if (taker != nullptr && taker->mapped)
    {
        xcb_set_input_focus(Link(), XCB_INPUT_FOCUS_PARENT, taker->id, time);
        xcb_flush(Link());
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

// The 32-bit values of a property of the window (empty when it has none).
std::vector<uint32_t> Property32(xcb_window_t window, xcb_atom_t property)
{
    std::vector<uint32_t> values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        Link(), xcb_get_property(Link(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 32),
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
bool IsViewable(xcb_window_t id)
{
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(Link(), xcb_get_window_attributes(Link(), id), nullptr);
    const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    return viewable;
}

// A window we showed again after it was made iconic: the key window (the modal one while a
// dialog runs) has the keys again, as before, once it is viewable. A reparenting manager maps
// the window before its frame, and the server refuses the focus of a window not yet viewable:
// until it is, the focus waits (for its first exposure).
void RefocusWhenViewable(XWindow* entry)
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
    if (!IsViewable(entry->id))
    {
        return;
    }
    entry->refocusWhenShown = false;
    xcb_set_input_focus(Link(), XCB_INPUT_FOCUS_PARENT, entry->id, XCB_CURRENT_TIME);
    xcb_flush(Link());
}

// A window we showed again after it was made iconic lost the keys to nobody (no window, the
// pointer's root, or the manager's own window, where a manager still at work on the window's
// iconify parks them after it gave them back): the window takes them once more. Whether it did.
bool RetakeFocusFromNobody(WindowsState& windows, XWindow* entry,
                           const xcb_focus_out_event_t* focus)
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
    const xcb_window_t now = InputFocus();
    const std::vector<uint32_t> check = Property32(Screen()->root, windows.supportingCheckAtom);
    if (now != XCB_NONE && now != XCB_INPUT_FOCUS_POINTER_ROOT && now != Screen()->root &&
        (check.empty() || now != check.front()))
    {
        return false;
    }
    if (!IsViewable(entry->id))
    {
        return false; // still going, or not yet back
    }
    entry->retakeFocusOnce = false;
    xcb_set_input_focus(Link(), XCB_INPUT_FOCUS_PARENT, entry->id, XCB_CURRENT_TIME);
    xcb_flush(Link());
    return true;
}

// Where no manager says what it leaves to windows, what the panels leave: the screen less the
// struts of the shown top-level windows (a reparenting manager's frames, or their clients),
// as a manager works its area out. The panels found are watched for changes of their struts.
void AreaLeftByStruts(int32_t width, int32_t height, int32_t area[4])
{
    WindowsState& windows = Windows();
    const xcb_window_t root = Screen()->root;
    uint32_t side[4] = {0, 0, 0, 0}; // left, right, top, bottom
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(Link(), xcb_query_tree(Link(), root), nullptr);
    std::vector<xcb_window_t> candidates;
    if (tree != nullptr)
    {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        candidates.assign(children, children + xcb_query_tree_children_length(tree));
        free(tree);
    }
    const auto strutOf = [&](xcb_window_t id)
    {
        std::vector<uint32_t> strut = Property32(id, windows.strutPartialAtom);
        if (strut.size() < 4)
        {
            strut = Property32(id, windows.strutAtom);
        }
        return strut;
    };
    for (const xcb_window_t top : candidates)
    {
        if (FindById(top) != nullptr || !IsViewable(top))
        {
            continue;
        }
        std::vector<uint32_t> strut = strutOf(top);
        xcb_window_t holder = top;
        if (strut.size() < 4)
        {
            // A frame: its client has the strut.
            xcb_query_tree_reply_t* inner =
                xcb_query_tree_reply(Link(), xcb_query_tree(Link(), top), nullptr);
            if (inner != nullptr)
            {
                const xcb_window_t* children = xcb_query_tree_children(inner);
                const int count = xcb_query_tree_children_length(inner);
                for (int child = 0; child < count && strut.size() < 4; ++child)
                {
                    strut = strutOf(children[child]);
                    holder = children[child];
                }
                free(inner);
            }
        }
        if (strut.size() < 4)
        {
            continue;
        }
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(Link(), holder, XCB_CW_EVENT_MASK, &mask);
        for (int at = 0; at < 4; ++at)
        {
            side[at] = std::max(side[at], strut[at]);
        }
    }
    const auto clamp = [](uint32_t value, int32_t limit)
    { return static_cast<int32_t>(std::min<uint32_t>(value, static_cast<uint32_t>(limit))); };
    const int32_t left = clamp(side[0], width);
    const int32_t right = clamp(side[1], width - left);
    const int32_t top = clamp(side[2], height);
    const int32_t bottom = clamp(side[3], height - top);
    area[0] = left;
    area[1] = top;
    area[2] = width - left - right;
    area[3] = height - top - bottom;
}

} // namespace

XWindow* Find(NSWindow* window)
{
    WindowsState& windows = Windows();
    for (const std::unique_ptr<XWindow>& entry : windows.all)
    {
        if (entry->window == window)
        {
            return entry.get();
        }
    }
    return nullptr;
}

XWindow* FindById(xcb_window_t id)
{
    WindowsState& windows = Windows();
    for (const std::unique_ptr<XWindow>& entry : windows.all)
    {
        if (entry->id == id)
        {
            return entry.get();
        }
    }
    return nullptr;
}

// Whether another program (or nobody) has the keys: not one of our windows, nor whatever
// window is under the pointer.
bool KeysElsewhere()
{
    const xcb_window_t focus = InputFocus();
    return focus != XCB_INPUT_FOCUS_POINTER_ROOT && FindById(focus) == nullptr;
}

// The user has pressed a key or a button since windows were shown again: where the keys go
// from now on is theirs to say.
void ForgetRetakes()
{
    WindowsState& windows = Windows();
    for (const std::unique_ptr<XWindow>& entry : windows.all)
    {
        entry->retakeFocusOnce = false;
    }
}

void HandleClientMessage(const xcb_client_message_event_t* event)
{
    WindowsState& windows = Windows();
    XWindow* entry = FindById(event->window);
    if (entry == nullptr || event->type != windows.protocolsAtom || event->format != 32)
    {
        return;
    }
    if (event->data.data32[0] == windows.takeFocusAtom)
    {
        TakeFocus(*entry, event->data.data32[1]);
        return;
    }
    if (event->data.data32[0] != windows.deleteAtom)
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
void HandleConfigure(const xcb_configure_notify_event_t* event, bool synthetic)
{
    XWindow* entry = FindById(event->window);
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
            FillOutside(*entry, 0, 0, entry->shownWidth, entry->shownHeight);
            xcb_flush(Link());
        }
    }
    int16_t x = event->x;
    int16_t y = event->y;
    if (!synthetic)
    {
        // A real event is relative to the parent (a window manager's frame).
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
            Link(), xcb_translate_coordinates(Link(), entry->id, Screen()->root, 0, 0), nullptr);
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

// What a manager that offers more than the hints allow did to a window is undone: a dialog (or
// a window a dialog keeps waiting) made iconic is shown again, as nothing would bring it back;
// a fixed-size window made full screen or maximised asks to be restored.
void HandleProperty(const xcb_property_notify_event_t* event)
{
    WindowsState& windows = Windows();
    if (event->window == Screen()->root)
    {
        // The work area, the desktop shown or the manager changed: read again when next asked.
        if (event->atom == windows.workAreaAtom || event->atom == windows.currentDesktopAtom ||
            event->atom == windows.supportingCheckAtom || event->atom == windows.clientListAtom)
        {
            windows.areaKnown = false;
        }
        return;
    }
    if (event->atom == windows.strutAtom || event->atom == windows.strutPartialAtom)
    {
        // A panel's room changed (one we watch, as it had a strut).
        windows.areaKnown = false;
        return;
    }
    XWindow* entry = FindById(event->window);
    if (entry == nullptr || !entry->mapped || event->state != XCB_PROPERTY_NEW_VALUE)
    {
        return;
    }
    if (event->atom == windows.wmStateAtom)
    {
        const std::vector<uint32_t> state = Property32(entry->id, windows.wmStateAtom);
        const bool iconic = !state.empty() && state.front() == 3;
        if (iconic && (entry->role == EWindowRole::Dialog || !TakesInput(entry->window)))
        {
            entry->refocusWhenShown = true;
            entry->retakeFocusOnce = true;
            xcb_map_window(Link(), entry->id); // ICCCM: back to the normal state
            xcb_flush(Link());
        }
        return;
    }
    if (event->atom == windows.frameExtentsAtom)
    {
        // The manager's frame takes room of the screen: the window fits what is left.
        const std::vector<uint32_t> frame = Property32(entry->id, windows.frameExtentsAtom);
        if (frame.size() == 4 &&
            std::all_of(frame.begin(), frame.end(), [](uint32_t side) { return side < 200; }))
        {
            std::copy(frame.begin(), frame.end(), windows.extents);
            windows.extentsKnown = true;
        }
        OrvexCocoa::RefitInWorkArea(entry->window);
        return;
    }
    if (event->atom != windows.stateAtom ||
        (entry->window->styleMask() & NSResizableWindowMask) != 0)
    {
        return;
    }
    const std::vector<uint32_t> state = Property32(entry->id, windows.stateAtom);
    for (xcb_atom_t refused :
         {windows.fullscreenAtom, windows.maximizedVertAtom, windows.maximizedHorzAtom})
    {
        if (std::find(state.begin(), state.end(), refused) == state.end())
        {
            continue;
        }
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = entry->id;
        message.type = windows.stateAtom;
        message.data.data32[0] = 0; // remove
        message.data.data32[1] = refused;
        message.data.data32[3] = 1; // from an application
        xcb_send_event(Link(), 0, Screen()->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
    }
    xcb_flush(Link());
}

// Whether the window takes input from the user: while a modal window runs, only it does.
bool TakesInput(NSWindow* window)
{
    NSWindow* modal = NSApp != nullptr ? NSApp->modalWindow() : nullptr;
    return modal == nullptr || modal == window;
}

const std::vector<std::unique_ptr<XWindow>>& XWindows()
{
    return Windows().all;
}

bool AnyWindowMapped()
{
    const WindowsState& windows = Windows();
    return std::any_of(windows.all.begin(), windows.all.end(),
                       [](const std::unique_ptr<XWindow>& entry) { return entry->mapped; });
}

void WindowsConnected()
{
    WindowsState& windows = Windows();
    windows.protocolsAtom = InternAtom("WM_PROTOCOLS");
    windows.deleteAtom = InternAtom("WM_DELETE_WINDOW");
    windows.netNameAtom = InternAtom("_NET_WM_NAME");
    windows.utf8Atom = InternAtom("UTF8_STRING");
    windows.windowTypeAtom = InternAtom("_NET_WM_WINDOW_TYPE");
    windows.dialogTypeAtom = InternAtom("_NET_WM_WINDOW_TYPE_DIALOG");
    windows.normalTypeAtom = InternAtom("_NET_WM_WINDOW_TYPE_NORMAL");
    windows.utilityTypeAtom = InternAtom("_NET_WM_WINDOW_TYPE_UTILITY");
    windows.popupMenuTypeAtom = InternAtom("_NET_WM_WINDOW_TYPE_POPUP_MENU");
    windows.takeFocusAtom = InternAtom("WM_TAKE_FOCUS");
    windows.stateAtom = InternAtom("_NET_WM_STATE");
    windows.modalStateAtom = InternAtom("_NET_WM_STATE_MODAL");
    windows.motifHintsAtom = InternAtom("_MOTIF_WM_HINTS");
    windows.wmStateAtom = InternAtom("WM_STATE");
    windows.fullscreenAtom = InternAtom("_NET_WM_STATE_FULLSCREEN");
    windows.maximizedVertAtom = InternAtom("_NET_WM_STATE_MAXIMIZED_VERT");
    windows.maximizedHorzAtom = InternAtom("_NET_WM_STATE_MAXIMIZED_HORZ");
    windows.supportingCheckAtom = InternAtom("_NET_SUPPORTING_WM_CHECK");
    windows.workAreaAtom = InternAtom("_NET_WORKAREA");
    windows.currentDesktopAtom = InternAtom("_NET_CURRENT_DESKTOP");
    windows.frameExtentsAtom = InternAtom("_NET_FRAME_EXTENTS");
    windows.clientListAtom = InternAtom("_NET_CLIENT_LIST");
    windows.strutAtom = InternAtom("_NET_WM_STRUT");
    windows.strutPartialAtom = InternAtom("_NET_WM_STRUT_PARTIAL");
    windows.areaKnown = false;
    windows.extentsKnown = false;
    // The root window tells when the work area changes (a panel comes or goes).
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(Link(), Screen()->root, XCB_CW_EVENT_MASK, &mask);
}

// The X windows went with the connection.
void WindowsDisconnected()
{
    WindowsState& windows = Windows();
    windows.all.clear();
    windows.transients.clear();
}

// Another client destroyed the X window (ours go with their entries first): the window is
// closed, as the user plainly wanted it gone.
void HandleDestroy(const xcb_destroy_notify_event_t* event)
{
    WindowsState& windows = Windows();
    const xcb_window_t id = event->window;
    if (XWindow* entry = FindById(id); entry != nullptr)
    {
        NSWindow* window = entry->window;
        windows.all.erase(std::find_if(windows.all.begin(), windows.all.end(),
                                       [id](const std::unique_ptr<XWindow>& other)
                                       { return other->id == id; }));
        window->close();
    }
}

// A window we showed again after it was made iconic: the key window (the modal one while a
// dialog runs) has the keys again, as before.
void HandleMap(const xcb_map_notify_event_t* event)
{
    RefocusWhenViewable(FindById(event->window));
}

// The window manager gave the X window the focus: its window becomes key. That holds too while a
// grab (a menu's) keeps the keys, as when the host replaces the editor's window from inside its
// menu: the manager's focus for the new window comes only then, and the grab's end brings none.
// The focus that merely follows the pointer on a server without one changes nothing, nor does
// one the keys have left since (read late, it would take the key from a pop-up that has them
// now), nor the focus a grab itself takes or gives back.
void HandleFocusIn(const xcb_focus_in_event_t* focus)
{
    XWindow* entry = FindById(focus->event);
    const bool given =
        focus->mode == XCB_NOTIFY_MODE_NORMAL || focus->mode == XCB_NOTIFY_MODE_WHILE_GRABBED;
    if (entry != nullptr && focus->detail != XCB_NOTIFY_DETAIL_POINTER && given &&
        TakesInput(entry->window) && entry->window->canBecomeKeyWindow() &&
        !entry->window->isKeyWindow() && InputFocus() == entry->id)
    {
        entry->window->makeKeyWindow();
    }
    // A manager that sets the focus itself may give it to the window a modal one keeps waiting
    // (restoring both after they were made iconic): the keys would go nowhere, so the modal
    // window takes them, as when the manager offers the focus.
    else if (entry != nullptr && focus->detail != XCB_NOTIFY_DETAIL_POINTER && given &&
             !TakesInput(entry->window) && InputFocus() == entry->id)
    {
        TakeFocus(*entry, XCB_CURRENT_TIME);
    }
}

// The keys went to another program or to the desktop: the editor has no key window any more, as
// when the platform's application is deactivated, so that what closes when it loses the focus
// (the fine-edit box) does. The keys moving between the editor's own windows, or held for a
// while by a grab (a menu's, the window manager's), change nothing; the server is asked where
// they are now, past what is still queued.
void HandleFocusOut(const xcb_focus_out_event_t* focus)
{
    if (RetakeFocusFromNobody(Windows(), FindById(focus->event), focus))
    {
        return;
    }
    if (FindById(focus->event) != nullptr &&
        (focus->mode == XCB_NOTIFY_MODE_NORMAL || focus->mode == XCB_NOTIFY_MODE_WHILE_GRABBED) &&
        focus->detail != XCB_NOTIFY_DETAIL_INFERIOR && focus->detail != XCB_NOTIFY_DETAIL_POINTER &&
        NSApp != nullptr && NSApp->keyWindow() != nullptr && FindById(InputFocus()) == nullptr)
    {
        NSApp->deactivate();
    }
}

// The server lost what it showed: the backing store still has it.
void HandleExpose(const xcb_expose_event_t* expose)
{
    XWindow* entry = FindById(expose->window);
    // Shown on the screen at last: a window still to take the keys back takes them now.
    RefocusWhenViewable(entry);
    if (entry != nullptr && entry->mapped)
    {
        Put(*entry, expose->x, expose->y, expose->x + expose->width, expose->y + expose->height);
        FillOutside(*entry, expose->x, expose->y, expose->x + expose->width,
                    expose->y + expose->height);
        xcb_flush(Link());
    }
}

} // namespace OrvexX11

namespace OrvexCocoa
{

using namespace OrvexX11;

void X11WindowOrdered(NSWindow* window)
{
    if (window != nullptr && ConnectionTried() && !AnyWindowMapped() && window->isVisible())
    {
        ReconnectIfGone();
    }
    if (window != nullptr && X11DisplayActive())
    {
        WindowsState& windows = Windows();
        Order(windows, window);
        xcb_flush(Link());
    }
}

void X11WindowDisplayed(NSWindow* window)
{
    if (window == nullptr || !X11DisplayActive())
    {
        return;
    }
    if (XWindow* entry = Find(window); entry != nullptr)
    {
        PutDrawn(*entry);
        xcb_flush(Link());
    }
}

void X11WindowDeallocated(NSWindow* window)
{
    WindowsState& windows = Windows();
    if (Link() != nullptr)
    {
        Destroy(windows, window);
    }
}

void X11DisplaySync()
{
    if (X11DisplayActive())
    {
        Sync(Windows());
    }
}

bool X11GrabInput(NSWindow* window)
{
    if (window == nullptr || !X11DisplayActive())
    {
        return false;
    }
    WindowsState& windows = Windows();
    Order(windows, window);
    XWindow* entry = Find(window);
    if (entry == nullptr || !entry->mapped)
    {
        return false;
    }
    xcb_grab_pointer_reply_t* pointer = xcb_grab_pointer_reply(
        Link(),
        xcb_grab_pointer(Link(), 0, entry->id,
                         XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                             XCB_EVENT_MASK_POINTER_MOTION,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                         XCB_CURRENT_TIME),
        nullptr);
    const bool pointerGrabbed = pointer != nullptr && pointer->status == XCB_GRAB_STATUS_SUCCESS;
    free(pointer);
    xcb_grab_keyboard_reply_t* keyboard =
        xcb_grab_keyboard_reply(Link(),
                                xcb_grab_keyboard(Link(), 0, entry->id, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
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
    xcb_ungrab_pointer(Link(), XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(Link(), XCB_CURRENT_TIME);
    xcb_flush(Link());
}

NSRect X11ContentArea()
{
    const NSRect screen = MainScreenFrame();
    if (!X11DisplayActive())
    {
        return NSMakeRect(0, 0, screen.size.width,
                          std::max<CGFloat>(screen.size.height - kWindowTitleBarHeight, 0));
    }
    OrvexX11::WindowsState& windows = OrvexX11::Windows();
    const xcb_window_t root = OrvexX11::Screen()->root;
    if (!windows.areaKnown)
    {
        const std::vector<uint32_t> areas = OrvexX11::Property32(root, windows.workAreaAtom);
        const std::vector<uint32_t> desktop =
            OrvexX11::Property32(root, windows.currentDesktopAtom);
        const size_t at = 4 * (desktop.empty() ? 0 : desktop.front());
        const bool given = areas.size() >= at + 4 && areas[at + 2] > 0 && areas[at + 3] > 0 &&
                           areas[at + 2] <= 32767 && areas[at + 3] <= 32767;
        if (given)
        {
            for (size_t side = 0; side < 4; ++side)
            {
                windows.area[side] = static_cast<int32_t>(areas[at + side]);
            }
        }
        else
        {
            OrvexX11::AreaLeftByStruts(static_cast<int32_t>(screen.size.width),
                                       static_cast<int32_t>(screen.size.height), windows.area);
        }
        windows.managed = !OrvexX11::Property32(root, windows.supportingCheckAtom).empty();
        windows.areaKnown = true;
    }
    // The manager's frame round a window, as it framed one of ours; before it framed any, a
    // title bar above the content is all that is known. Bare, nothing is round it.
    CGFloat left = 0;
    CGFloat right = 0;
    CGFloat top = windows.managed ? kWindowTitleBarHeight : 0;
    CGFloat bottom = 0;
    if (windows.managed && windows.extentsKnown)
    {
        left = windows.extents[0];
        right = windows.extents[1];
        top = windows.extents[2];
        bottom = windows.extents[3];
    }
    // Top-left X coordinates, y down, to the platform's.
    const CGFloat x = windows.area[0] + left;
    const CGFloat y = windows.area[1] + top;
    const CGFloat width = windows.area[2] - left - right;
    // A manager whose frame is not known yet may put its title bar above the place asked or
    // take the place for its frame's: room for it below too keeps the window in either way.
    const CGFloat unknownFrame = windows.managed && !windows.extentsKnown ? top : 0;
    const CGFloat height = windows.area[3] - top - bottom - unknownFrame;
    const NSRect area = NSMakeRect(x, screen.size.height - y - height, width, height);
    const NSRect shown = NSIntersectionRect(area, screen);
    return shown.size.width > 0 && shown.size.height > 0 ? shown : screen;
}

void X11SetTransientFor(NSWindow* window, NSWindow* owner)
{
    if (window == nullptr || owner == nullptr || window == owner || !X11DisplayActive())
    {
        return;
    }
    WindowsState& windows = Windows();
    const XWindow* ownerEntry = Find(owner);
    if (ownerEntry == nullptr)
    {
        return;
    }
    const xcb_window_t ownerId = ownerEntry->id;
    if (XWindow* entry = Find(window))
    {
        if (entry->owner == 0 && entry->role == EWindowRole::Normal)
        {
            entry->role = EWindowRole::Dialog;
            SetWindowType(windows, *entry);
            SetSizeHints(*entry);
        }
        if (entry->owner == 0)
        {
            SetOwner(*entry, ownerId);
        }
        xcb_flush(Link());
        return;
    }
    const NSInteger number = window->windowNumber();
    for (auto& pending : windows.transients)
    {
        if (pending.first == number)
        {
            pending.second = ownerId;
            return;
        }
    }
    windows.transients.emplace_back(number, ownerId);
}

void X11FocusWindow(NSWindow* window)
{
    if (window == nullptr || !X11DisplayActive())
    {
        return;
    }
    WindowsState& windows = Windows();
    Order(windows, window);
    const XWindow* entry = Find(window);
    if (entry == nullptr || !entry->mapped)
    {
        return;
    }
    xcb_set_input_focus(Link(), XCB_INPUT_FOCUS_POINTER_ROOT, entry->id, XCB_CURRENT_TIME);
    xcb_flush(Link());
}

unsigned int X11WindowId(NSWindow* window)
{
    const XWindow* entry = Link() != nullptr ? Find(window) : nullptr;
    return entry != nullptr ? entry->id : 0;
}

void X11SetWindowShape(NSWindow* window, const NSRect* rects, size_t count)
{
    if (window == nullptr || !X11DisplayActive())
    {
        return;
    }
    XWindow* entry = Find(window);
    // A request of an extension the server lacks would close the connection.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(Link(), &xcb_shape_id);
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
    xcb_shape_rectangles(Link(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_UNSORTED, entry->id, 0, 0,
                         static_cast<uint32_t>(shape.size()), shape.data());
    xcb_flush(Link());
}

} // namespace OrvexCocoa
