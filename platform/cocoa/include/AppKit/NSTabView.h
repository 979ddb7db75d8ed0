#pragma once

// Tab views: a row of tabs along the top edge (each 80 pixels wide, from x = 10, 24 pixels
// high) over a content area (contentRect: the bounds less the tab row and a 7-pixel margin). The
// tab view retains its items; the selected item's view is a subview of the tab view, given the
// content rectangle as its frame when the item is selected. A selection change, by the user (a
// press on a tab) or by code, asks the delegate (not retained) tabView:shouldSelectTabViewItem:,
// then sends tabView:willSelectTabViewItem: and tabView:didSelectTabViewItem:, each only when
// the delegate responds. Adding the first item selects it; removing the selected item selects
// the item that took its place (or the new last one), or nothing when no item is left.

#include <AppKit/NSTabViewItem.h>
#include <AppKit/NSView.h>

struct NSTabView : NSView
{
    OBJC_CLASS_VIEW(NSTabView)

    void addTabViewItem(NSTabViewItem* item)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("addTabViewItem:"), item);
    }
    void removeTabViewItem(NSTabViewItem* item)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("removeTabViewItem:"), item);
    }
    NSInteger numberOfTabViewItems()
    {
        return objc_msgSend<NSInteger()>(this, OBJC_SEL("numberOfTabViewItems"));
    }
    // Nil out of range.
    NSTabViewItem* tabViewItemAtIndex(NSInteger index)
    {
        return static_cast<NSTabViewItem*>(
            objc_msgSend<id(NSInteger)>(this, OBJC_SEL("tabViewItemAtIndex:"), index));
    }
    // NSNotFound when the item is not a tab of this view.
    NSInteger indexOfTabViewItem(NSTabViewItem* item)
    {
        return objc_msgSend<NSInteger(id)>(this, OBJC_SEL("indexOfTabViewItem:"), item);
    }
    void selectTabViewItem(NSTabViewItem* item)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("selectTabViewItem:"), item);
    }
    // Out of range selects nothing.
    void selectTabViewItemAtIndex(NSInteger index)
    {
        objc_msgSend<void(NSInteger)>(this, OBJC_SEL("selectTabViewItemAtIndex:"), index);
    }
    NSTabViewItem* selectedTabViewItem()
    {
        return static_cast<NSTabViewItem*>(
            objc_msgSend<id()>(this, OBJC_SEL("selectedTabViewItem")));
    }
    id delegate() { return objc_msgSend<id()>(this, OBJC_SEL("delegate")); }
    void setDelegate(id delegate)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setDelegate:"), delegate);
    }
    NSRect contentRect() { return objc_msgSend<NSRect()>(this, OBJC_SEL("contentRect")); }
    // The item whose tab is under the point (view coordinates), nil when none.
    NSTabViewItem* tabViewItemAtPoint(NSPoint point)
    {
        return static_cast<NSTabViewItem*>(
            objc_msgSend<id(NSPoint)>(this, OBJC_SEL("tabViewItemAtPoint:"), point));
    }
};
