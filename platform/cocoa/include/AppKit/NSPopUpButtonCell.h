#pragma once

// The cell that pops a menu up: it holds the menu (retained) and its selected item, and
// performClickWithFrame:inView: tracks the menu at the frame with the selected item under the
// pointer until the user chooses or dismisses (offscreen: the menu responder of <AppKit/NSMenu.h>
// chooses). The stand-in models the cell on its own, not as a button cell.

#include <AppKit/NSMenu.h>

struct NSView;

struct NSPopUpButtonCell : NSObject
{
    OBJC_CLASS_VIEW(NSPopUpButtonCell)

    // Starts with an empty menu and no selection.
    NSPopUpButtonCell* initTextCell_pullsDown(NSString* text, BOOL pullsDown)
    {
        return static_cast<NSPopUpButtonCell*>(
            objc_msgSend<id(id, BOOL)>(this, OBJC_SEL("initTextCell:pullsDown:"), text, pullsDown));
    }
    NSMenu* menu() { return reinterpret_cast<NSMenu*>(objc_msgSend<id()>(this, OBJC_SEL("menu"))); }
    void setMenu(NSMenu* menu)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setMenu:"), reinterpret_cast<id>(menu));
    }
    BOOL pullsDown() { return objc_msgSend<BOOL()>(this, OBJC_SEL("pullsDown")); }
    // YES (the default): the chosen item gets the check mark (state 1), the previous one loses it.
    BOOL altersStateOfSelectedItem()
    {
        return objc_msgSend<BOOL()>(this, OBJC_SEL("altersStateOfSelectedItem"));
    }
    void setAltersStateOfSelectedItem(BOOL alters)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setAltersStateOfSelectedItem:"), alters);
    }
    // The menu's auto-enabling (see NSMenu).
    BOOL autoenablesItems() { return objc_msgSend<BOOL()>(this, OBJC_SEL("autoenablesItems")); }
    void setAutoenablesItems(BOOL autoenables)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setAutoenablesItems:"), autoenables);
    }
    // An index outside the menu selects nothing (-1).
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
    // Returns when the menu closes; the chosen item's action has run by then and, when it is an
    // item of the cell's own menu, it is the selected item.
    void performClickWithFrame_inView(NSRect frame, NSView* view)
    {
        objc_msgSend<void(NSRect, id)>(this, OBJC_SEL("performClickWithFrame:inView:"), frame,
                                       reinterpret_cast<id>(view));
    }
};
