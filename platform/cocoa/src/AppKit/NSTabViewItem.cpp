/*
 * Implements the item a tab view lists: an identifier, a label and a page view, all retained, plus
 * an unretained pointer to the tab view that holds it. That pointer is written only through
 * SetTabViewItemTabView, which NSTabView calls as it adds or removes the item or goes away itself.
 */
#include "../CocoaInternal.h"
#include "ControlsInternal.h"

#include <AppKit/NSTabViewItem.h>
#include <AppKit/NSView.h>

namespace
{

struct ItemState
{
    id identifier = nil; // retained
    id label = nil;      // retained
    id view = nil;       // retained
    id tabView = nil;    // not retained
};

Ivar stateIvar = nullptr;

ItemState& State(id self)
{
    return OrvexCocoa::StateOf<ItemState>(self, stateIvar);
}

void Store(id& slot, id value)
{
    // Retained before the old value is released, so storing the value already there cannot destroy
    // it.
    objc_retain(value);
    objc_release(slot);
    slot = value;
}

id InitWithIdentifier(id self, SEL, id identifier)
{
    self = objc_msgSend<id()>(self, OBJC_SEL("init"));
    if (self != nil)
    {
        Store(State(self).identifier, identifier);
        State(self).label = NSString::alloc()->initWithUTF8String("");
    }
    return self;
}

void Dealloc(id self, SEL _cmd)
{
    ItemState& state = State(self);
    objc_release(state.identifier);
    objc_release(state.label);
    objc_release(state.view);
    OrvexCocoa::FreeState<ItemState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSTabViewItem::classObject(), self, _cmd);
}

id Identifier(id self, SEL)
{
    return State(self).identifier;
}

id Label(id self, SEL)
{
    id label = State(self).label;
    return label != nil ? label : NSString::string();
}

void SetLabel(id self, SEL, id label)
{
    NSString* string = objc_as<NSString>(label);
    // Copies the characters, so later changes to a mutable string do not reach the tab.
    id copy = NSString::alloc()->initWithUTF8String(string != nullptr ? string->UTF8String() : "");
    objc_release(State(self).label);
    State(self).label = copy;
    // The tab view draws the label, so it has to repaint; an item in no tab view has nothing to
    // update.
    if (State(self).tabView != nil)
    {
        objc_msgSend<void(BOOL)>(State(self).tabView, OBJC_SEL("setNeedsDisplay:"), YES);
    }
}

id View(id self, SEL)
{
    return State(self).view;
}

void SetView(id self, SEL, id view)
{
    // An object that is not a view is stored as nil, and the previous view is released.
    Store(State(self).view, objc_as<NSView>(view));
}

id TabView(id self, SEL)
{
    return State(self).tabView;
}

} // namespace

namespace OrvexCocoa
{

void SetTabViewItemTabView(id item, id tabView)
{
    // No retain: the tab view already retains its items, and a reference back would keep both
    // alive for ever.
    State(item).tabView = tabView;
}

void BuildNSTabViewItemClass()
{
    CClassBuilder builder("NSTabViewItem", NSObject::classObject());
    stateIvar = builder.StateVariable("_orvexTabViewItemState");
    builder.Method("initWithIdentifier:", &InitWithIdentifier)
        .Method("dealloc", &Dealloc)
        .Method("identifier", &Identifier)
        .Method("label", &Label)
        .Method("setLabel:", &SetLabel)
        .Method("view", &View)
        .Method("setView:", &SetView)
        .Method("tabView", &TabView)
        .Register();
}

} // namespace OrvexCocoa
