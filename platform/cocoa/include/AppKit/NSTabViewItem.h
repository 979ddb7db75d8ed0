#pragma once

// A tab of a tab view: a label and the view shown while the tab is selected (retained).

#include <Foundation/Foundation.h>

struct NSTabView;
struct NSView;

struct NSTabViewItem : NSObject
{
    OBJC_CLASS_VIEW(NSTabViewItem)

    NSTabViewItem* initWithIdentifier(id identifier)
    {
        return static_cast<NSTabViewItem*>(
            objc_msgSend<id(id)>(this, OBJC_SEL("initWithIdentifier:"), identifier));
    }
    id identifier() { return objc_msgSend<id()>(this, OBJC_SEL("identifier")); }
    // The empty string at first.
    NSString* label()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("label")));
    }
    void setLabel(NSString* label) { objc_msgSend<void(id)>(this, OBJC_SEL("setLabel:"), label); }
    NSView* view() { return reinterpret_cast<NSView*>(objc_msgSend<id()>(this, OBJC_SEL("view"))); }
    void setView(NSView* view)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setView:"), reinterpret_cast<id>(view));
    }
    // The tab view holding the item (not retained), nil when none.
    NSTabView* tabView()
    {
        return reinterpret_cast<NSTabView*>(objc_msgSend<id()>(this, OBJC_SEL("tabView")));
    }
};
