/*
 * A button that owns a menu, shows the title of the selected item and opens the menu on a mouse
 * press. The selection is stored as an index and checked against the menu's current length
 * whenever it is read, because the menu is handed out and can change behind the button's back.
 * Programmatic selection, object values and mouse choices all go through SelectItemAtIndex, which
 * keeps the index in range and asks for a redraw. Drawing looks the title up afresh, so no copy of
 * it can go stale.
 */
#include "../CocoaInternal.h"
#include "ControlsInternal.h"

#include <AppKit/NSPopUpButton.h>
#include <Foundation/NSNumber.h>

namespace
{

struct PopUpState
{
    id menu = nil; // retained
    bool pullsDown = false;
    // -1 means no selection. Read it through IndexOfSelectedItem, as the menu may have become
    // shorter since it was stored.
    NSInteger selected = -1;
};

Ivar stateIvar = nullptr;

PopUpState& State(id self)
{
    return OrvexCocoa::StateOf<PopUpState>(self, stateIvar);
}

NSMenu* MenuOf(id self)
{
    return static_cast<NSMenu*>(State(self).menu);
}

void Redraw(id self)
{
    objc_msgSend<void(BOOL)>(self, OBJC_SEL("setNeedsDisplay:"), YES);
}

bool Enabled(id self)
{
    return objc_msgSend<BOOL()>(self, OBJC_SEL("isEnabled")) != NO;
}

// The menu is created here and held until Dealloc. The other methods use it without a null check,
// so each way of creating the button has to pass through this one.
id InitWithFrame(id self, SEL _cmd, NSRect frame)
{
    self = OrvexCocoa::SendSuper<id(NSRect)>(NSPopUpButton::classObject(), self, _cmd, frame);
    if (self != nil)
    {
        State(self).menu = NSMenu::alloc()->initWithTitle(NSString::string());
    }
    return self;
}

id InitWithFramePullsDown(id self, SEL, NSRect frame, BOOL pullsDown)
{
    // Sent as a message, not called directly, so that a subclass's initWithFrame: runs too. The
    // menu exists by the time it returns.
    self = objc_msgSend<id(NSRect)>(self, OBJC_SEL("initWithFrame:"), frame);
    if (self != nil)
    {
        State(self).pullsDown = pullsDown != NO;
    }
    return self;
}

void Dealloc(id self, SEL _cmd)
{
    // The menu has to be released before FreeState, since the pointer to it lives in that state.
    objc_release(State(self).menu);
    OrvexCocoa::FreeState<PopUpState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSPopUpButton::classObject(), self, _cmd);
}

BOOL PullsDown(id self, SEL)
{
    return State(self).pullsDown ? YES : NO;
}

// Changes the mode and leaves the selection alone; the mode matters when AddItemWithTitle decides
// whether to select an item.
void SetPullsDown(id self, SEL, BOOL pulls)
{
    State(self).pullsDown = pulls != NO;
    Redraw(self);
}

BOOL AutoenablesItems(id self, SEL)
{
    return MenuOf(self)->autoenablesItems();
}

void SetAutoenablesItems(id self, SEL, BOOL autoenables)
{
    MenuOf(self)->setAutoenablesItems(autoenables);
}

id Menu(id self, SEL)
{
    return State(self).menu;
}

NSInteger NumberOfItems(id self, SEL)
{
    return MenuOf(self)->numberOfItems();
}

id ItemAtIndex(id self, SEL, NSInteger index)
{
    NSMenu* menu = MenuOf(self);
    // An index out of range gives nil, which LastItem and SelectedItem rely on when they pass -1.
    return index >= 0 && index < menu->numberOfItems() ? menu->itemAtIndex(index) : nil;
}

id LastItem(id self, SEL)
{
    // An empty menu gives index -1 and so nil.
    return ItemAtIndex(self, nullptr, MenuOf(self)->numberOfItems() - 1);
}

NSInteger IndexOfSelectedItem(id self, SEL)
{
    const NSInteger selected = State(self).selected;
    // If item 2 of three was selected and one item is removed through the menu itself, 2 is no
    // longer below the count of 2 and the answer is -1.
    return selected < MenuOf(self)->numberOfItems() ? selected : -1;
}

void SelectItemAtIndex(id self, SEL, NSInteger index)
{
    // An index outside the menu clears the selection; it is not moved to the nearest item.
    State(self).selected = index >= 0 && index < MenuOf(self)->numberOfItems() ? index : -1;
    Redraw(self);
}

void AddItemWithTitle(id self, SEL, id title)
{
    NSString* string = objc_as<NSString>(title);
    // A title that is not a string becomes an empty one, so the item is added all the same and the
    // indexes stay as the caller counts them.
    NSMenuItem* item = NSMenuItem::alloc()->initWithTitle_action_keyEquivalent(
        string != nullptr ? string : NSString::string(), nullptr, NSString::string());
    MenuOf(self)->addItem(item);
    // The menu retains the item, so the reference from alloc is given up here.
    item->release();
    // A pop-up with items normally shows one of them, so without a selection the first item is
    // taken, not necessarily the new one. A pull-down stays without a selection.
    if (IndexOfSelectedItem(self, nullptr) < 0 && !State(self).pullsDown)
    {
        SelectItemAtIndex(self, nullptr, 0);
    }
    Redraw(self);
}

void RemoveAllItems(id self, SEL)
{
    MenuOf(self)->removeAllItems();
    // Without the reset, an old index of 2 would select the third item of whatever is added next.
    State(self).selected = -1;
    Redraw(self);
}

id SelectedItem(id self, SEL)
{
    return ItemAtIndex(self, nullptr, IndexOfSelectedItem(self, nullptr));
}

id TitleOfSelectedItem(id self, SEL)
{
    id item = SelectedItem(self, nullptr);
    return item != nil ? static_cast<NSMenuItem*>(item)->title() : nil;
}

// The title is looked up at each drawing, so a redraw is enough to bring it up to date.
void Synchronize(id self, SEL)
{
    Redraw(self);
}

// The value of this control is the selected index, -1 when there is none; SetObjectValue takes the
// same form back.
id ObjectValue(id self, SEL)
{
    return NSNumber::numberWithInteger(IndexOfSelectedItem(self, nullptr));
}

void SetObjectValue(id self, SEL, id value)
{
    // A value that is not a number, nil included, leaves the selection as it is.
    if (NSNumber* number = objc_as<NSNumber>(value))
    {
        SelectItemAtIndex(self, nullptr, number->integerValue());
    }
}

// The menu opens over the button with the selected item under the pointer; the chosen item's
// action has been sent when the tracking answers, and the button then shows the item. An item
// without an action sends the button's own action.
void MouseDown(id self, SEL, id)
{
    if (!Enabled(self))
    {
        return;
    }
    NSView* view = static_cast<NSView*>(self);
    NSMenuItem* item = OrvexTrackMenu(MenuOf(self), view->bounds(), view,
                                      static_cast<NSMenuItem*>(SelectedItem(self, nullptr)));
    // Asking the menu for the index covers both a dismissed menu and an item that is no longer in
    // it, for example because its action rebuilt the menu. In both cases the selection stays.
    const NSInteger index = item != nullptr ? MenuOf(self)->indexOfItem(item) : -1;
    if (index < 0)
    {
        return;
    }
    SelectItemAtIndex(self, nullptr, index);
    // An item with an action has already had it sent during the tracking, so the button's own
    // action would come as a second one. The selection is set first so that the receiver reads the
    // new value.
    if (item->action() == nullptr)
    {
        NSControl* control = static_cast<NSControl*>(self);
        control->sendAction_to(control->action(), control->target());
    }
}

// A disabled button does not take the keyboard focus.
BOOL AcceptsFirstResponder(id self, SEL)
{
    return Enabled(self) ? YES : NO;
}

void DrawRect(id self, SEL, NSRect)
{
    using namespace OrvexCocoa;
    CGContextRef context = CurrentQuartzContext();
    // Nothing can be drawn outside of a drawing pass.
    if (context == nullptr)
    {
        return;
    }
    NSControl* control = static_cast<NSControl*>(self);
    const NSRect bounds = control->bounds();
    FillRect(context, InsetRect(bounds, 1, 1), CRGB{0.96, 0.96, 0.96});
    FrameRect(context, InsetRect(bounds, 1, 1), CRGB{0.45, 0.45, 0.45});
    // The arrow box at the right.
    const CGFloat arrow = bounds.size.height < 18 ? bounds.size.height : 18;
    // The box is as wide as the button is high, up to 18. At 100 by 22 it spans x from 81 to 99,
    // and the label gets the 80 units to its left; at a height of 14 the box is 14 wide.
    FillRect(context, NSMakeRect(bounds.size.width - arrow - 1, 1, arrow, bounds.size.height - 2),
             CRGB{0.4, 0.55, 0.85});
    id title = TitleOfSelectedItem(self, nullptr);
    // Without a selection an empty label is drawn. Grey text marks the disabled state.
    DrawLabel(context, title != nil ? static_cast<NSString*>(title)->UTF8String() : "",
              control->font(), NSMakeRect(0, 0, bounds.size.width - arrow - 2, bounds.size.height),
              false, 6, Enabled(self) ? CRGB{0, 0, 0} : CRGB{0.55, 0.55, 0.55});
    // Drawn last so that the fills above do not cover it.
    if (HasKeyboardFocus(self))
    {
        DrawFocusRing(context, bounds);
    }
}

} // namespace

namespace OrvexCocoa
{

// Has to run before the first button is created, as it sets stateIvar, through which the methods
// reach their state.
void BuildNSPopUpButtonClass()
{
    CClassBuilder builder("NSPopUpButton", NSControl::classObject());
    stateIvar = builder.StateVariable("_orvexPopUpState");
    builder.Method("initWithFrame:", &InitWithFrame)
        .Method("initWithFrame:pullsDown:", &InitWithFramePullsDown)
        .Method("dealloc", &Dealloc)
        .Method("pullsDown", &PullsDown)
        .Method("setPullsDown:", &SetPullsDown)
        .Method("autoenablesItems", &AutoenablesItems)
        .Method("setAutoenablesItems:", &SetAutoenablesItems)
        .Method("menu", &Menu)
        .Method("numberOfItems", &NumberOfItems)
        .Method("itemAtIndex:", &ItemAtIndex)
        .Method("lastItem", &LastItem)
        .Method("indexOfSelectedItem", &IndexOfSelectedItem)
        .Method("selectItemAtIndex:", &SelectItemAtIndex)
        .Method("addItemWithTitle:", &AddItemWithTitle)
        .Method("removeAllItems", &RemoveAllItems)
        .Method("selectedItem", &SelectedItem)
        .Method("titleOfSelectedItem", &TitleOfSelectedItem)
        .Method("synchronizeTitleAndSelectedItem", &Synchronize)
        .Method("objectValue", &ObjectValue)
        .Method("setObjectValue:", &SetObjectValue)
        .Method("mouseDown:", &MouseDown)
        .Method("acceptsFirstResponder", &AcceptsFirstResponder)
        .Method("drawRect:", &DrawRect)
        .Register();
}

} // namespace OrvexCocoa
