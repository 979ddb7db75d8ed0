#pragma once

// Menus and their items. A menu retains its items; an item knows its menu (not retained).

#include <Foundation/Foundation.h>

struct NSMenu;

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
};
