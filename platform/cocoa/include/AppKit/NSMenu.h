#pragma once

// Menus and their items. A menu retains its items; an item knows its menu (not retained) and
// retains its sub-menu. Menus are tracked (shown to the user) by the controls that pop them up:
// on the X11 back end as windows of their own over everything else, with the platform's modal
// tracking; the offscreen back end lets a menu responder choose for the user (below), or tracks
// as live for a test that watches the menu windows and injects the user's input.

#include <Foundation/Foundation.h>

struct NSMenu;
struct NSView;
struct NSWindow;

// The level of the windows that show open menus (above every other window).
enum
{
    NSPopUpMenuWindowLevel = 101
};

struct NSMenuItem : NSObject
{
    OBJC_CLASS_VIEW(NSMenuItem)

    static NSMenuItem* separatorItem(); // autoreleased

    NSMenuItem* initWithTitle_action_keyEquivalent(NSString* title, SEL action, NSString* key)
    {
        return static_cast<NSMenuItem*>(objc_msgSend<id(id, SEL, id)>(
            this, OBJC_SEL("initWithTitle:action:keyEquivalent:"), title, action, key));
    }
    NSString* title()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("title")));
    }
    void setTitle(NSString* title) { objc_msgSend<void(id)>(this, OBJC_SEL("setTitle:"), title); }
    SEL action() { return objc_msgSend<SEL()>(this, OBJC_SEL("action")); }
    void setAction(SEL action) { objc_msgSend<void(SEL)>(this, OBJC_SEL("setAction:"), action); }
    id target() { return objc_msgSend<id()>(this, OBJC_SEL("target")); }
    // Not retained, as on the platform.
    void setTarget(id target) { objc_msgSend<void(id)>(this, OBJC_SEL("setTarget:"), target); }
    NSInteger tag() { return objc_msgSend<NSInteger()>(this, OBJC_SEL("tag")); }
    void setTag(NSInteger tag) { objc_msgSend<void(NSInteger)>(this, OBJC_SEL("setTag:"), tag); }
    BOOL isEnabled() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isEnabled")); }
    void setEnabled(BOOL enabled)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setEnabled:"), enabled);
    }
    NSInteger state() { return objc_msgSend<NSInteger()>(this, OBJC_SEL("state")); }
    void setState(NSInteger state)
    {
        objc_msgSend<void(NSInteger)>(this, OBJC_SEL("setState:"), state);
    }
    BOOL isSeparatorItem() { return objc_msgSend<BOOL()>(this, OBJC_SEL("isSeparatorItem")); }
    NSMenu* menu() { return reinterpret_cast<NSMenu*>(objc_msgSend<id()>(this, OBJC_SEL("menu"))); }
    NSString* keyEquivalent()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("keyEquivalent")));
    }
    NSMenu* submenu()
    {
        return reinterpret_cast<NSMenu*>(objc_msgSend<id()>(this, OBJC_SEL("submenu")));
    }
    // Retained; the item's action is not sent for an item with a sub-menu.
    void setSubmenu(NSMenu* submenu)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setSubmenu:"), reinterpret_cast<id>(submenu));
    }
    BOOL hasSubmenu() { return objc_msgSend<BOOL()>(this, OBJC_SEL("hasSubmenu")); }
};

struct NSMenu : NSObject
{
    OBJC_CLASS_VIEW(NSMenu)

    NSMenu* initWithTitle(NSString* title)
    {
        return static_cast<NSMenu*>(objc_msgSend<id(id)>(this, OBJC_SEL("initWithTitle:"), title));
    }
    NSString* title()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("title")));
    }
    void setTitle(NSString* title) { objc_msgSend<void(id)>(this, OBJC_SEL("setTitle:"), title); }
    // YES (the default): while the menu is tracked, an item is enabled only when its target
    // answers its action. NO: every item keeps the state set with setEnabled:.
    BOOL autoenablesItems() { return objc_msgSend<BOOL()>(this, OBJC_SEL("autoenablesItems")); }
    void setAutoenablesItems(BOOL autoenables)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setAutoenablesItems:"), autoenables);
    }
    // The item's sub-menu (retained by the item); the item is one of this menu's.
    void setSubmenu_forItem(NSMenu* submenu, NSMenuItem* item)
    {
        objc_msgSend<void(id, id)>(this, OBJC_SEL("setSubmenu:forItem:"), static_cast<id>(submenu),
                                   static_cast<id>(item));
    }
    void addItem(NSMenuItem* item) { objc_msgSend<void(id)>(this, OBJC_SEL("addItem:"), item); }
    void insertItem_atIndex(NSMenuItem* item, NSInteger index)
    {
        objc_msgSend<void(id, NSInteger)>(this, OBJC_SEL("insertItem:atIndex:"), item, index);
    }
    void removeItemAtIndex(NSInteger index)
    {
        objc_msgSend<void(NSInteger)>(this, OBJC_SEL("removeItemAtIndex:"), index);
    }
    void removeAllItems() { objc_msgSend<void()>(this, OBJC_SEL("removeAllItems")); }
    NSInteger numberOfItems() { return objc_msgSend<NSInteger()>(this, OBJC_SEL("numberOfItems")); }
    NSMenuItem* itemAtIndex(NSInteger index)
    {
        return static_cast<NSMenuItem*>(
            objc_msgSend<id(NSInteger)>(this, OBJC_SEL("itemAtIndex:"), index));
    }
    // -1 when the item is not in the menu.
    NSInteger indexOfItem(NSMenuItem* item)
    {
        return objc_msgSend<NSInteger(id)>(this, OBJC_SEL("indexOfItem:"), item);
    }
    // Dismisses the menu, nothing chosen, while it (or one of its sub-menus) is tracked; nothing
    // otherwise.
    void cancelTracking() { objc_msgSend<void()>(this, OBJC_SEL("cancelTracking")); }
};

extern "C"
{
    // Stand-in extension: how the offscreen back end tracks a menu. The control that pops a
    // menu up (NSPopUpButtonCell's performClickWithFrame:inView:, ...) calls OrvexTrackMenu, which
    // asks the menu responder for the user's choice while the menu is open at the frame (in the
    // view's coordinates) with the highlighted item under the pointer. The responder answers an
    // item of the menu or of one of its sub-menus, or nil to dismiss the menu. A chosen item that
    // is enabled (after auto-enabling), no separator and without sub-menu sends its action to its
    // target with the item as argument before OrvexTrackMenu answers it (autoreleased); any other
    // answer, and a menu without responder, dismisses the menu (nil). An item without target
    // sends nothing. Main thread; nothing else runs while a menu is tracked, as on the platform,
    // where timers of the default mode wait.
    typedef NSMenuItem* (*OrvexMenuResponder)(NSMenu* menu, NSRect frame, NSView* view,
                                              NSMenuItem* highlighted, void* context);
    void OrvexSetMenuResponder(OrvexMenuResponder responder, void* context);
    NSMenuItem* OrvexTrackMenu(NSMenu* menu, NSRect frame, NSView* view, NSMenuItem* highlighted);

    // Live tracking, as the X11 back end does it (without a menu responder). The menu opens as a
    // borderless window of NSPopUpMenuWindowLevel at the frame, the highlighted item (or the
    // first) over the frame's top; a sub-menu opens beside its item when the pointer rests on
    // the item or Right is typed. The item under the pointer is highlighted (enabled items only);
    // a release over an enabled item chooses it once the press happened inside the menu or the
    // menu has been open a moment (a quick click that opened the menu leaves it open); a press
    // outside every open menu, Escape, or a release outside after a press cancels; Up and Down
    // move the highlight, Right opens and Left closes a sub-menu, Return, Enter and space choose.
    // Every input event goes to the tracking while the menu is open (the run loop runs in
    // NSEventTrackingRunLoopMode, a common mode). The observer is told of each menu window once
    // it is shown (the menu and its window); setting one makes the offscreen back end track live
    // too, so a test can post the user's events (NSApp's postEvent:atStart:). Null: no observer.
    typedef void (*OrvexMenuWindowObserver)(NSMenu* menu, NSWindow* window, void* context);
    void OrvexSetMenuWindowObserver(OrvexMenuWindowObserver observer, void* context);
    // The rectangle (window base coordinates) of the item at the index in an open menu window;
    // NSZeroRect when the window shows no open menu or the index no item.
    NSRect OrvexMenuItemRect(NSWindow* menuWindow, NSInteger index);
    // The index of the highlighted item of an open menu window, -1 when none.
    NSInteger OrvexMenuHighlightedIndex(NSWindow* menuWindow);
}
