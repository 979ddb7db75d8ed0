#pragma once

// Pop-up buttons: a button showing the selected item of its menu (made with the button, kept for
// its life). Items are added at the end; the first item added is selected. The object value is
// the selected index as an NSNumber (-1 without a selection); setObjectValue: selects the index
// of a number. A press on an enabled button tracks its menu (offscreen: OrvexTrackMenu of
// <AppKit/NSMenu.h>, whose responder chooses); a chosen item of an action sends it to the item's
// target with the item as sender, then the button selects the item; an item without an action
// is selected and the button's own action goes to its own target. autoenablesItems is the
// menu's.

#include <AppKit/NSControl.h>
#include <AppKit/NSMenu.h>

struct NSPopUpButton : NSControl
{
    OBJC_CLASS_VIEW(NSPopUpButton)

    NSPopUpButton* initWithFrame_pullsDown(NSRect frame, BOOL pullsDown)
    {
        return static_cast<NSPopUpButton*>(objc_msgSend<id(NSRect, BOOL)>(
            this, OBJC_SEL("initWithFrame:pullsDown:"), frame, pullsDown));
    }
    BOOL pullsDown() { return objc_msgSend<BOOL()>(this, OBJC_SEL("pullsDown")); }
    void setPullsDown(BOOL pulls)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setPullsDown:"), pulls);
    }
    // YES at first.
    BOOL autoenablesItems() { return objc_msgSend<BOOL()>(this, OBJC_SEL("autoenablesItems")); }
    void setAutoenablesItems(BOOL autoenables)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setAutoenablesItems:"), autoenables);
    }
    NSMenu* menu() { return static_cast<NSMenu*>(objc_msgSend<id()>(this, OBJC_SEL("menu"))); }
    void addItemWithTitle(NSString* title)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("addItemWithTitle:"), title);
    }
    void removeAllItems() { objc_msgSend<void()>(this, OBJC_SEL("removeAllItems")); }
    NSInteger numberOfItems() { return objc_msgSend<NSInteger()>(this, OBJC_SEL("numberOfItems")); }
    // Nil out of range.
    NSMenuItem* itemAtIndex(NSInteger index)
    {
        return static_cast<NSMenuItem*>(
            objc_msgSend<id(NSInteger)>(this, OBJC_SEL("itemAtIndex:"), index));
    }
    NSMenuItem* lastItem()
    {
        return static_cast<NSMenuItem*>(objc_msgSend<id()>(this, OBJC_SEL("lastItem")));
    }
    // -1 (or any index out of range) selects nothing.
    void selectItemAtIndex(NSInteger index)
    {
        objc_msgSend<void(NSInteger)>(this, OBJC_SEL("selectItemAtIndex:"), index);
    }
    NSInteger indexOfSelectedItem()
    {
        return objc_msgSend<NSInteger()>(this, OBJC_SEL("indexOfSelectedItem"));
    }
    NSMenuItem* selectedItem()
    {
        return static_cast<NSMenuItem*>(objc_msgSend<id()>(this, OBJC_SEL("selectedItem")));
    }
    // Nil without a selection.
    NSString* titleOfSelectedItem()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("titleOfSelectedItem")));
    }
    void synchronizeTitleAndSelectedItem()
    {
        objc_msgSend<void()>(this, OBJC_SEL("synchronizeTitleAndSelectedItem"));
    }
};
