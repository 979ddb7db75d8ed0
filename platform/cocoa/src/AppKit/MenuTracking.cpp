// Live menu tracking: open menus are borderless windows of their own, drawn with their items, and
// every input event goes to the tracking until an item is chosen or the menu is dismissed (see
// OrvexSetMenuWindowObserver in NSMenu.h). On the X11 back end the first menu window grabs the
// pointer and the keyboard, so a press anywhere on the screen reaches the tracking.

#include "../CocoaInternal.h"
#include "AppKitInternal.h"
#include "ControlsInternal.h"
#include "MenusInternal.h"
#include "X11Display.h"

#include <AppKit/NSApplication.h>
#include <AppKit/NSMenu.h>
#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFRunLoop.h>
#include <CoreFoundation/CFString.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{

const CGFloat kPadding = 4;    // above the first and below the last row
const CGFloat kRowHeight = 20; // of an item
const CGFloat kSeparatorHeight = 9;
const CGFloat kTitleInset = 22; // room for the check mark
const CGFloat kArrowRoom = 26;  // for the sub-menu arrow
const CGFloat kMinimumWidth = 120;
const CGFloat kSubmenuOverlap = 3;
// How far the pointer that opened a menu is inside the item put under it (so that it rests on
// the item, not on the menu's edge).
const CGFloat kAnchorInset = 3;
// A release this long after the click that opened the menu (or after the menu opened) chooses,
// as after a press and drag.
const CFTimeInterval kClickHold = 0.35;

struct Row
{
    CGFloat top = 0; // from the window's top
    CGFloat height = 0;
    bool separator = false;
};

struct Level
{
    id menu = nil;              // retained
    NSWindow* window = nullptr; // retained
    NSView* view = nullptr;     // the window's content view
    std::vector<Row> rows;      // one per item
    NSInteger highlighted = -1;
};

struct Session
{
    bool active = false;
    bool done = false;
    bool pressed = false; // a press happened inside a menu since it opened
    bool grabbed = false;
    bool x11 = false;
    NSWindow* owner = nullptr; // the window the menu opened over (not retained)
    id chosen = nil;           // retained
    CFAbsoluteTime opened = 0; // when the first menu window showed
    // The timestamp of the press or release that opened the menu, 0 when none or unknown.
    NSTimeInterval clickTime = 0;
    NSPoint pointer = {0, 0}; // where the pointer was last seen (screen coordinates)
    std::vector<Level> levels;
};

Session session; // main thread only

std::mutex observerLock;
OrvexMenuWindowObserver observer = nullptr;
void* observerContext = nullptr;

Class viewClass = nullptr;
CFStringRef trackingMode = nullptr;

NSMenuItem* ItemAt(const Level& level, NSInteger index)
{
    return static_cast<NSMenu*>(level.menu)->itemAtIndex(index);
}

// Items the pointer and the arrow keys can highlight: enabled ones and sub-menu items.
bool Highlightable(NSMenuItem* item)
{
    if (item == nullptr || item->isSeparatorItem())
    {
        return false;
    }
    return item->hasSubmenu() ? item->isEnabled() != NO : OrvexCocoa::MenuItemIsChoosable(item);
}

const char* TitleOf(NSMenuItem* item)
{
    NSString* title = item->title();
    return title != nullptr ? title->UTF8String() : "";
}

// Rows and size of a menu's window.
NSSize Layout(NSMenu* menu, std::vector<Row>& rows)
{
    rows.clear();
    CGFloat top = kPadding;
    CGFloat width = kMinimumWidth;
    const NSInteger count = menu->numberOfItems();
    for (NSInteger i = 0; i < count; ++i)
    {
        NSMenuItem* item = menu->itemAtIndex(i);
        Row row;
        row.top = top;
        row.separator = item->isSeparatorItem() != NO;
        row.height = row.separator ? kSeparatorHeight : kRowHeight;
        if (!row.separator)
        {
            width = std::max(width, kTitleInset + OrvexCocoa::MeasureLabel(TitleOf(item), nullptr) +
                                        kArrowRoom);
        }
        top += row.height;
        rows.push_back(row);
    }
    return NSMakeSize(std::min<CGFloat>(width, 800), top + kPadding);
}

Level* LevelOfView(id view)
{
    for (Level& level : session.levels)
    {
        if (level.view == view)
        {
            return &level;
        }
    }
    return nullptr;
}

Level* LevelOfWindow(NSWindow* window)
{
    for (Level& level : session.levels)
    {
        if (level.window == window)
        {
            return &level;
        }
    }
    return nullptr;
}

void DrawCheckMark(CGContextRef context, CGFloat x, CGFloat y, OrvexCocoa::CRGB colour)
{
    CGContextSetRGBStrokeColor(context, colour.red, colour.green, colour.blue, 1);
    CGContextSetLineWidth(context, 2);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, x, y + 5);
    CGContextAddLineToPoint(context, x + 3.5f, y + 1.5f);
    CGContextAddLineToPoint(context, x + 10, y + 10);
    CGContextStrokePath(context);
}

void DrawArrow(CGContextRef context, CGFloat x, CGFloat y, OrvexCocoa::CRGB colour)
{
    CGContextSetRGBFillColor(context, colour.red, colour.green, colour.blue, 1);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, x, y - 5);
    CGContextAddLineToPoint(context, x + 6, y);
    CGContextAddLineToPoint(context, x, y + 5);
    CGContextClosePath(context);
    CGContextFillPath(context);
}

void MenuViewDrawRect(id self, SEL, NSRect)
{
    using namespace OrvexCocoa;
    CGContextRef context = CurrentQuartzContext();
    Level* level = LevelOfView(self);
    if (context == nullptr || level == nullptr)
    {
        return;
    }
    const NSRect bounds = static_cast<NSView*>(self)->bounds();
    const CGFloat height = bounds.size.height;
    FillRect(context, bounds, CRGB{0.97, 0.97, 0.97});
    FrameRect(context, bounds, CRGB{0.55, 0.55, 0.55});
    for (size_t i = 0; i < level->rows.size(); ++i)
    {
        const Row& row = level->rows[i];
        NSMenuItem* item = ItemAt(*level, static_cast<NSInteger>(i));
        const NSRect rect =
            NSMakeRect(1, height - row.top - row.height, bounds.size.width - 2, row.height);
        if (row.separator)
        {
            FillRect(context, NSMakeRect(8, rect.origin.y + 4, bounds.size.width - 16, 1),
                     CRGB{0.78, 0.78, 0.78});
            continue;
        }
        const bool highlighted = static_cast<NSInteger>(i) == level->highlighted;
        const bool enabled = Highlightable(item);
        if (highlighted)
        {
            FillRect(context, rect, CRGB{0.2, 0.42, 0.85});
        }
        const CRGB text = highlighted ? CRGB{1, 1, 1}
                          : enabled   ? CRGB{0.08, 0.08, 0.08}
                                      : CRGB{0.6, 0.6, 0.6};
        if (item->state() != 0)
        {
            DrawCheckMark(context, 6, rect.origin.y + 5, text);
        }
        DrawLabel(context, TitleOf(item), nullptr,
                  NSMakeRect(kTitleInset, rect.origin.y, bounds.size.width - kTitleInset - 20,
                             rect.size.height),
                  false, 0, text);
        if (item->hasSubmenu())
        {
            DrawArrow(context, bounds.size.width - 16, rect.origin.y + rect.size.height / 2, text);
        }
    }
}

BOOL MenuViewIsOpaque(id, SEL)
{
    return YES;
}

void Redraw(Level& level)
{
    level.view->setNeedsDisplay(YES);
    level.window->displayIfNeeded();
}

void SetHighlight(Level& level, NSInteger index)
{
    if (level.highlighted != index)
    {
        level.highlighted = index;
        Redraw(level);
    }
}

void Notify(NSMenu* menu, NSWindow* window)
{
    OrvexMenuWindowObserver told = nullptr;
    void* context = nullptr;
    {
        std::lock_guard<std::mutex> guard(observerLock);
        told = observer;
        context = observerContext;
    }
    if (told != nullptr)
    {
        told(menu, window, context);
    }
}

// Opens a window for the menu, its left edge at left and the top of the row at align (or of the
// first row) at rowTop (screen coordinates); flipLeft is where the window goes when it does not
// fit on the right of the screen (a sub-menu opens on the other side of its parent); the item
// at highlighted (-1: none) shows highlighted. The observer is told by the caller, once the
// window shows what the user sees.
void OpenLevel(NSMenu* menu, CGFloat left, CGFloat rowTop, NSInteger align, CGFloat flipLeft,
               NSInteger highlighted)
{
    Level level;
    level.menu = objc_retain(menu);
    level.highlighted = highlighted;
    const NSSize size = Layout(menu, level.rows);
    const NSRect screen = OrvexCocoa::MainScreenFrame();
    CGFloat top = rowTop + kPadding;
    if (align >= 0 && static_cast<size_t>(align) < level.rows.size())
    {
        top += level.rows[static_cast<size_t>(align)].top - kPadding;
    }
    if (left + size.width > NSMaxX(screen))
    {
        left = flipLeft >= 0 ? flipLeft - size.width : NSMaxX(screen) - size.width;
    }
    left = std::max(left, screen.origin.x);
    top = std::min(top, NSMaxY(screen));
    top = std::max(top, std::min<CGFloat>(screen.origin.y + size.height, NSMaxY(screen)));
    const NSRect content = NSMakeRect(left, top - size.height, size.width, size.height);
    NSWindow* window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        content, NSBorderlessWindowMask, NSBackingStoreBuffered, NO);
    window->setLevel(NSPopUpMenuWindowLevel);
    window->setReleasedWhenClosed(NO);
    NSView* view = static_cast<NSView*>(class_createInstance(viewClass, 0))
                       ->initWithFrame(NSMakeRect(0, 0, size.width, size.height));
    window->setContentView(view);
    view->release();
    level.window = window;
    level.view = view;
    session.levels.push_back(level);
    window->orderFront(nil);
    Redraw(session.levels.back());
    if (session.x11 && !session.grabbed)
    {
        session.grabbed = OrvexCocoa::X11GrabInput(window);
    }
}

void CloseLevel(Level& level)
{
    level.window->orderOut(nil);
    level.window->release();
    objc_release(level.menu);
}

// Closes every level after the one at the index.
void CloseLevelsAfter(size_t index)
{
    while (session.levels.size() > index + 1)
    {
        Level level = session.levels.back();
        session.levels.pop_back();
        CloseLevel(level);
    }
}

// The sub-menu of the highlighted item of the level at the index, shown beside the item.
void OpenSubmenu(size_t index)
{
    Level& level = session.levels[index];
    NSMenuItem* item = ItemAt(level, level.highlighted);
    if (item == nullptr || !item->hasSubmenu() || item->submenu()->numberOfItems() == 0)
    {
        return;
    }
    const NSRect frame = level.window->frame();
    const CGFloat rowTop = NSMaxY(frame) - level.rows[static_cast<size_t>(level.highlighted)].top;
    OpenLevel(item->submenu(), NSMaxX(frame) - kSubmenuOverlap, rowTop, 0,
              frame.origin.x + kSubmenuOverlap, -1);
    Notify(item->submenu(), session.levels.back().window);
}

void Finish(NSMenuItem* chosen)
{
    if (session.done)
    {
        return;
    }
    session.done = true;
    session.chosen = objc_retain(chosen);
    CFRunLoopStop(CFRunLoopGetMain());
    CFRunLoopWakeUp(CFRunLoopGetMain());
}

NSPoint ScreenPoint(NSEvent* event)
{
    NSWindow* window = event->window();
    return window != nullptr ? window->convertBaseToScreen(event->locationInWindow())
                             : event->locationInWindow();
}

// The deepest level whose window holds the point, -1 for none.
int LevelAt(NSPoint point)
{
    for (size_t i = session.levels.size(); i-- > 0;)
    {
        if (NSPointInRect(point, session.levels[i].window->frame()))
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

NSInteger RowAt(const Level& level, NSPoint point)
{
    const NSRect frame = level.window->frame();
    const CGFloat fromTop = NSMaxY(frame) - point.y;
    for (size_t i = 0; i < level.rows.size(); ++i)
    {
        const Row& row = level.rows[i];
        if (fromTop >= row.top && fromTop < row.top + row.height)
        {
            return static_cast<NSInteger>(i);
        }
    }
    return -1;
}

void Hover(NSPoint point)
{
    const int at = LevelAt(point);
    if (at < 0)
    {
        // Outside: the deepest menu shows no highlight; the items that opened it keep theirs.
        SetHighlight(session.levels.back(), -1);
        return;
    }
    const size_t index = static_cast<size_t>(at);
    Level& level = session.levels[index];
    NSInteger row = RowAt(level, point);
    if (row >= 0 && !Highlightable(ItemAt(level, row)))
    {
        row = -1;
    }
    if (session.levels.size() > index + 1 && row != level.highlighted)
    {
        CloseLevelsAfter(index);
    }
    SetHighlight(session.levels[index], row);
    if (row >= 0 && session.levels.size() == index + 1 &&
        ItemAt(session.levels[index], row)->hasSubmenu())
    {
        OpenSubmenu(index);
    }
}

// The next highlightable row after (step 1) or before (step -1) the highlighted one.
void MoveHighlight(Level& level, int step)
{
    const NSInteger count = static_cast<NSInteger>(level.rows.size());
    NSInteger at = level.highlighted;
    if (at < 0)
    {
        at = step > 0 ? -1 : count;
    }
    for (NSInteger i = at + step; i >= 0 && i < count; i += step)
    {
        if (Highlightable(ItemAt(level, i)))
        {
            SetHighlight(level, i);
            return;
        }
    }
}

// Opens the deepest level's highlighted sub-menu and highlights its first item.
void EnterSubmenu()
{
    const size_t index = session.levels.size() - 1;
    Level& level = session.levels[index];
    NSMenuItem* item = level.highlighted >= 0 ? ItemAt(level, level.highlighted) : nullptr;
    if (item == nullptr || !item->hasSubmenu())
    {
        return;
    }
    OpenSubmenu(index);
    if (session.levels.size() > index + 1)
    {
        MoveHighlight(session.levels.back(), 1);
    }
}

void Key(NSEvent* event)
{
    NSString* characters = event->characters();
    if (characters == nullptr || characters->length() == 0)
    {
        return;
    }
    const unichar c = characters->characterAtIndex(0);
    Level& deepest = session.levels.back();
    switch (c)
    {
    case 0x1b:
        Finish(nullptr);
        break;
    case NSUpArrowFunctionKey:
        MoveHighlight(deepest, -1);
        break;
    case NSDownArrowFunctionKey:
        MoveHighlight(deepest, 1);
        break;
    case NSRightArrowFunctionKey:
        EnterSubmenu();
        break;
    case NSLeftArrowFunctionKey:
        if (session.levels.size() > 1)
        {
            CloseLevelsAfter(session.levels.size() - 2);
        }
        break;
    case '\r':
    case 0x03:
    case ' ':
    {
        NSMenuItem* item =
            deepest.highlighted >= 0 ? ItemAt(deepest, deepest.highlighted) : nullptr;
        if (item != nullptr && item->hasSubmenu())
        {
            EnterSubmenu();
        }
        else if (item != nullptr && OrvexCocoa::MenuItemIsChoosable(item))
        {
            Finish(item);
        }
        break;
    }
    default:
        break;
    }
}

// How long after the opening the release came, in the user's time, not the loop's: a loaded
// machine may take longer than the hold to show the menu or to get to the release. Measured from
// the opening click by the timestamps of the two (the server's clock), or else from when the
// menu showed to when the release was made.
CFTimeInterval ReleaseDelay(NSEvent* release)
{
    const NSTimeInterval time = release->timestamp();
    if (session.clickTime > 0 && time >= session.clickTime)
    {
        return time - session.clickTime;
    }
    return OrvexCocoa::EventMadeTime(release) - session.opened;
}

void Release(NSEvent* event)
{
    const bool deliberate = session.pressed || ReleaseDelay(event) >= kClickHold;
    if (!deliberate)
    {
        return;
    }
    const NSPoint point = ScreenPoint(event);
    const int at = LevelAt(point);
    if (at < 0)
    {
        Finish(nullptr);
        return;
    }
    const Level& level = session.levels[static_cast<size_t>(at)];
    const NSInteger row = RowAt(level, point);
    NSMenuItem* item = row >= 0 ? ItemAt(level, row) : nullptr;
    if (item != nullptr && OrvexCocoa::MenuItemIsChoosable(item))
    {
        Finish(item);
    }
}

// The frame (view coordinates) as a screen rectangle.
NSRect ScreenRect(NSRect frame, NSView* view)
{
    if (view == nullptr || view->window() == nullptr)
    {
        return frame;
    }
    NSWindow* window = view->window();
    const NSPoint a = window->convertBaseToScreen(view->convertPoint_toView(frame.origin, nullptr));
    const NSPoint b = window->convertBaseToScreen(
        view->convertPoint_toView(NSMakePoint(NSMaxX(frame), NSMaxY(frame)), nullptr));
    return NSMakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                      std::abs(b.y - a.y));
}

} // namespace

extern "C" void OrvexSetMenuWindowObserver(OrvexMenuWindowObserver newObserver, void* context)
{
    std::lock_guard<std::mutex> guard(observerLock);
    observer = newObserver;
    observerContext = context;
}

extern "C" NSRect OrvexMenuItemRect(NSWindow* menuWindow, NSInteger index)
{
    const Level* level = LevelOfWindow(menuWindow);
    if (level == nullptr || index < 0 || static_cast<size_t>(index) >= level->rows.size())
    {
        return NSZeroRect;
    }
    const Row& row = level->rows[static_cast<size_t>(index)];
    const NSRect bounds = level->view->bounds();
    return NSMakeRect(0, bounds.size.height - row.top - row.height, bounds.size.width, row.height);
}

extern "C" NSInteger OrvexMenuHighlightedIndex(NSWindow* menuWindow)
{
    const Level* level = LevelOfWindow(menuWindow);
    return level != nullptr ? level->highlighted : -1;
}

namespace OrvexCocoa
{

bool MenuTrackingIsLive()
{
    {
        std::lock_guard<std::mutex> guard(observerLock);
        if (observer != nullptr)
        {
            return true;
        }
    }
    return X11DisplayActive();
}

bool MenuTrackingActive()
{
    return session.active;
}

void CancelMenuTracking()
{
    if (session.active)
    {
        Finish(nullptr);
    }
}

void CancelMenuTrackingOf(NSMenu* menu)
{
    for (const Level& level : session.levels)
    {
        if (session.active && level.menu == reinterpret_cast<id>(menu))
        {
            Finish(nullptr);
            return;
        }
    }
}

NSWindow* MenuTrackingOwner()
{
    return session.active ? session.owner : nullptr;
}

bool MenuTrackingShows(NSWindow* window)
{
    return session.active && window != nullptr && LevelOfWindow(window) != nullptr;
}

// The press or release the menu opens in answer to, null when it opens for a key or for no
// event (a call from a timer, say, long after the last click).
static NSEvent* OpeningClick()
{
    NSEvent* event = EventBeingHandled();
    const NSEventType type = event != nullptr ? event->type() : 0;
    const bool click = type == NSLeftMouseDown || type == NSRightMouseDown ||
                       type == NSOtherMouseDown || type == NSLeftMouseUp ||
                       type == NSRightMouseUp || type == NSOtherMouseUp;
    return click ? event : nullptr;
}

NSMenuItem* TrackMenuLive(NSMenu* menu, NSRect frame, NSView* view, NSMenuItem* highlighted)
{
    if (session.active || menu == nullptr || menu->numberOfItems() == 0)
    {
        return nullptr;
    }
    if (viewClass == nullptr)
    {
        CClassBuilder builder("OrvexMenuView", NSView::classObject());
        builder.Method("drawRect:", &MenuViewDrawRect).Method("isOpaque", &MenuViewIsOpaque);
        viewClass = builder.Register();
        trackingMode =
            CFStringCreateWithCString(nullptr, "NSEventTrackingRunLoopMode", kCFStringEncodingUTF8);
        CFRunLoopAddCommonMode(CFRunLoopGetMain(), trackingMode);
    }
    session = Session();
    session.active = true;
    session.x11 = X11DisplayActive();
    session.owner = view != nullptr ? view->window() : nullptr;
    NSEvent* click = OpeningClick();
    session.clickTime = click != nullptr ? click->timestamp() : 0;
    session.pointer = NSEvent::mouseLocation();
    objc_retain(menu);
    NSInteger align = highlighted != nullptr ? menu->indexOfItem(highlighted) : -1;
    const NSRect anchor = ScreenRect(frame, view);
    // The selected item of a pop-up button shows highlighted over the button.
    OpenLevel(menu, anchor.origin.x - kAnchorInset, NSMaxY(anchor) + kAnchorInset,
              align < 0 ? 0 : align, -1,
              align >= 0 && Highlightable(menu->itemAtIndex(align)) ? align : -1);
    if (click != nullptr)
    {
        // The pointer rests where it clicked: the row under it shows highlighted, no other (the
        // selected item may have been moved away from it to fit on the screen).
        Level& first = session.levels.front();
        NSInteger under = LevelAt(session.pointer) == 0 ? RowAt(first, session.pointer) : -1;
        if (under >= 0 && !Highlightable(ItemAt(first, under)))
        {
            under = -1;
        }
        SetHighlight(first, under);
    }
    session.opened = CFAbsoluteTimeGetCurrent();
    Notify(menu, session.levels.front().window);
    while (!session.done)
    {
        void* pool = objc_autoreleasePoolPush();
        CFRunLoopRunInMode(trackingMode, 1.0e10, true);
        objc_autoreleasePoolPop(pool);
        if (session.x11 && !X11DisplayActive())
        {
            Finish(nullptr); // the server went away: nobody can answer
        }
    }
    if (session.grabbed)
    {
        X11UngrabInput();
    }
    CloseLevelsAfter(0);
    CloseLevel(session.levels.front());
    session.levels.clear();
    NSMenuItem* chosen = static_cast<NSMenuItem*>(session.chosen);
    session = Session();
    if (chosen != nullptr)
    {
        chosen->autorelease();
    }
    objc_release(menu);
    return chosen;
}

bool MenuTrackingTakesEvent(NSEvent* event)
{
    if (!session.active || session.done || session.levels.empty())
    {
        return session.active;
    }
    switch (event->type())
    {
    case NSMouseMoved:
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
    case NSOtherMouseDragged:
    {
        // Only a real move changes the highlight (a window shown under a resting pointer
        // reports a crossing, not a move): the keys' highlight stays until the pointer moves.
        const NSPoint point = ScreenPoint(event);
        if (!NSEqualPoints(point, session.pointer))
        {
            session.pointer = point;
            Hover(point);
        }
        break;
    }
    case NSLeftMouseDown:
    case NSRightMouseDown:
    case NSOtherMouseDown:
    {
        const NSPoint point = ScreenPoint(event);
        if (LevelAt(point) < 0)
        {
            Finish(nullptr);
        }
        else
        {
            session.pressed = true;
            Hover(point);
        }
        break;
    }
    case NSLeftMouseUp:
    case NSRightMouseUp:
    case NSOtherMouseUp:
        Release(event);
        break;
    case NSKeyDown:
        Key(event);
        break;
    default:
        break;
    }
    return true;
}

} // namespace OrvexCocoa
