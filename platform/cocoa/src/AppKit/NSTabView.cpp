/*
 * Shows one page at a time under a strip of tabs, chosen by click, by key or from code. Those
 * paths meet in Select, which asks and tells the delegate, takes the old page out of the view tree
 * and puts the new one in. The list retains the items, each pointing back at its tab view without
 * a retain. Taking a page out may run code that changes the tabs, so Select and RemoveTabViewItem
 * look at the state again afterwards. SwitchTabViewByKey finds the tab view that a window-wide key
 * is meant for.
 */
#include "../CocoaInternal.h"
#include "ControlsInternal.h"

#include <AppKit/NSEvent.h>
#include <AppKit/NSTabView.h>
#include <AppKit/NSWindow.h>

#include <algorithm>
#include <vector>

namespace
{

const CGFloat kTabHeight = 24;
const CGFloat kTabWidth = 80;
const CGFloat kTabStart = 10;
const CGFloat kMargin = 7;

struct TabViewState
{
    std::vector<id> items; // retained
    // Not retained: either nil or one of items. RemoveTabViewItem clears it before letting the
    // item go.
    id selected = nil;
    id delegate = nil; // not retained
};

Ivar stateIvar = nullptr;

TabViewState& State(id self)
{
    return OrvexCocoa::StateOf<TabViewState>(self, stateIvar);
}

NSView* AsView(id self)
{
    return static_cast<NSView*>(self);
}

NSInteger IndexOf(id self, id item)
{
    // Compares pointers, not contents. A nil item is never in the list, so it gives NSNotFound as
    // well.
    const std::vector<id>& items = State(self).items;
    const auto at = std::find(items.begin(), items.end(), item);
    return at == items.end() ? NSNotFound : static_cast<NSInteger>(at - items.begin());
}

NSRect ContentRect(id self, SEL)
{
    // In an unflipped view of 300 by 200 this gives 286 by 169 at (7, 7): its top edge at 176 is
    // where the strip of 24 begins. Sizes too small for the margins give 0.
    const NSSize size = AsView(self)->bounds().size;
    const CGFloat width = size.width - 2 * kMargin;
    const CGFloat height = size.height - kTabHeight - kMargin;
    return NSMakeRect(kMargin, kMargin, width < 0 ? 0 : width, height < 0 ? 0 : height);
}

NSRect TabRect(id self, NSInteger index)
{
    const NSSize size = AsView(self)->bounds().size;
    // The strip is at the upper edge in both coordinate systems: y 0 when flipped, the height less
    // 24 otherwise. Tab 2 begins at x 10 + 80 * 2 = 170.
    const CGFloat top = AsView(self)->isFlipped() ? 0 : size.height - kTabHeight;
    return NSMakeRect(kTabStart + kTabWidth * index, top, kTabWidth, kTabHeight);
}

bool DelegateResponds(id self, const char* selector)
{
    // Each delegate method is optional, so callers check here before sending; a nil delegate
    // answers false.
    id delegate = State(self).delegate;
    return delegate != nil && objc_msgSend<BOOL(SEL)>(delegate, OBJC_SEL("respondsToSelector:"),
                                                      sel_registerName(selector));
}

void Select(id self, id item)
{
    TabViewState& state = State(self);
    // Choosing the current tab again tells the delegate nothing, and an item of another tab view
    // is refused.
    if (item == state.selected || (item != nil && IndexOf(self, item) == NSNotFound))
    {
        return;
    }
    if (item != nil && DelegateResponds(self, "tabView:shouldSelectTabViewItem:") &&
        !objc_msgSend<BOOL(id, id)>(state.delegate, OBJC_SEL("tabView:shouldSelectTabViewItem:"),
                                    self, item))
    {
        return;
    }
    if (item != nil && DelegateResponds(self, "tabView:willSelectTabViewItem:"))
    {
        objc_msgSend<void(id, id)>(state.delegate, OBJC_SEL("tabView:willSelectTabViewItem:"), self,
                                   item);
    }
    // Held to the end: removing the old page can run code that lets go of the tab view or the
    // item.
    OrvexCocoa::CRetained keepSelf(self);
    OrvexCocoa::CRetained keepItem(item);
    id old = State(self).selected;
    if (old != nil)
    {
        NSView* view = static_cast<NSTabViewItem*>(old)->view();
        if (view != nullptr && view->superview() == self)
        {
            // The view that had the keyboard gives it up: its owner may change the tabs.
            view->removeFromSuperview();
            // If that code chose another tab or removed this item, its change stands and this one
            // stops, without a didSelect message.
            if (State(self).selected != old || (item != nil && IndexOf(self, item) == NSNotFound))
            {
                return;
            }
        }
    }
    // Recorded before the new page goes in, so code run by addSubview already sees the new
    // selection.
    State(self).selected = item;
    if (item != nil)
    {
        NSView* view = static_cast<NSTabViewItem*>(item)->view();
        if (view != nullptr)
        {
            AsView(self)->addSubview(view);
            // Pages out of sight are not resized by FrameChanged, so each gets its frame when it
            // is shown.
            view->setFrame(ContentRect(self, nullptr));
        }
    }
    AsView(self)->setNeedsDisplay(YES);
    if (item != nil && DelegateResponds(self, "tabView:didSelectTabViewItem:"))
    {
        objc_msgSend<void(id, id)>(State(self).delegate, OBJC_SEL("tabView:didSelectTabViewItem:"),
                                   self, item);
    }
}

// The tab before or after the selected one, round the ends; nil with fewer than two tabs.
id Neighbour(id self, bool next)
{
    const std::vector<id>& items = State(self).items;
    const NSInteger count = static_cast<NSInteger>(items.size());
    const NSInteger at = IndexOf(self, State(self).selected);
    if (count < 2 || at == NSNotFound)
    {
        return nil;
    }
    // Going back adds count - 1 instead of subtracting 1, which keeps the sum from going negative:
    // from tab 0 of 3, (0 + 2) % 3 gives 2.
    return items[static_cast<size_t>((at + (next ? 1 : count - 1)) % count)];
}

// Whether the view lies in the selected page.
bool InSelectedPage(id self, NSView* view)
{
    id selected = State(self).selected;
    NSView* page = selected != nil ? static_cast<NSTabViewItem*>(selected)->view() : nullptr;
    // Climbs from the view towards the window; the page itself counts as inside. Without a page
    // the loop does not start and the answer is false.
    for (NSView* level = view; page != nullptr && level != nullptr; level = level->superview())
    {
        if (level == page)
        {
            return true;
        }
    }
    return false;
}

// The neighbouring page, chosen from the keyboard. Keys typed into a page that goes would reach
// no view: the strip takes them then, and shows it with its ring.
void SelectFromKeyboard(id self, bool next)
{
    id item = Neighbour(self, next);
    if (item == nil)
    {
        return;
    }
    OrvexCocoa::CRetained keep(self);
    NSWindow* window = AsView(self)->window();
    NSView* focused = window != nullptr ? objc_as<NSView>(window->firstResponder()) : nullptr;
    // This must come before Select: afterwards the selected page is already the new one, and the
    // focused view has been taken out.
    if (focused != nullptr && InSelectedPage(self, focused))
    {
        window->makeFirstResponder(AsView(self));
    }
    Select(self, item);
}

BOOL AcceptsFirstResponder(id self, SEL)
{
    // With a single tab there is nothing to switch, so the strip does not take the keyboard.
    return State(self).items.size() > 1 ? YES : NO;
}

// With the keyboard on the strip, the arrows choose the page on either side.
void KeyDown(id self, SEL _cmd, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    NSString* characters = event != nullptr ? event->characters() : nullptr;
    // Only these four block the arrows: arrow keys carry other flags of their own, so a test for
    // no flags at all would fail.
    const NSUInteger modifiers =
        NSShiftKeyMask | NSControlKeyMask | NSAlternateKeyMask | NSCommandKeyMask;
    if (characters != nullptr && characters->length() == 1 &&
        (event->modifierFlags() & modifiers) == 0)
    {
        const unichar key = characters->characterAtIndex(0);
        if (key == NSLeftArrowFunctionKey || key == NSRightArrowFunctionKey)
        {
            SelectFromKeyboard(self, key == NSRightArrowFunctionKey);
            return;
        }
    }
    OrvexCocoa::SendSuper<void(id)>(NSTabView::classObject(), self, _cmd, object);
}

// The tab view the keys of the window's first responder switch: the one it lies in, or else the
// window's first shown one with pages to switch.
NSTabView* FindTabView(NSView* view, NSView* from)
{
    if (view == nullptr || view->isHiddenOrHasHiddenAncestor())
    {
        return nullptr;
    }
    // The class is checked first because State is only valid on a tab view. An outer tab view is
    // tested before its subviews, so of two nested ones with pages to switch the outer wins; one
    // with a single tab is passed over and the search goes on inside it.
    if (objc_as<NSTabView>(view) != nullptr && State(view).items.size() > 1 &&
        (from == nullptr || InSelectedPage(view, from) || from == view))
    {
        return static_cast<NSTabView*>(view);
    }
    NSArray* subviews = view->subviews();
    const NSUInteger count = subviews != nullptr ? subviews->count() : 0;
    for (NSUInteger i = 0; i < count; ++i)
    {
        if (NSTabView* found = FindTabView(static_cast<NSView*>(subviews->objectAtIndex(i)), from))
        {
            return found;
        }
    }
    return nullptr;
}

void Dealloc(id self, SEL _cmd)
{
    std::vector<id> items;
    // The list is emptied first, so code reached while items are let go finds no tabs. Items can
    // outlive the tab view, so their unretained back pointers are cleared.
    items.swap(State(self).items);
    for (id item : items)
    {
        OrvexCocoa::SetTabViewItemTabView(item, nil);
        objc_release(item);
    }
    OrvexCocoa::FreeState<TabViewState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSTabView::classObject(), self, _cmd);
}

void AddTabViewItem(id self, SEL, id item)
{
    // Anything but a tab view item is ignored, and so is one already here: the list holds no
    // duplicates.
    if (objc_as<NSTabViewItem>(item) == nullptr || IndexOf(self, item) != NSNotFound)
    {
        return;
    }
    id owner = static_cast<NSTabViewItem*>(item)->tabView();
    if (owner != nil)
    {
        static_cast<NSTabView*>(owner)->removeTabViewItem(static_cast<NSTabViewItem*>(item));
    }
    // This reference belongs to the list; RemoveTabViewItem or Dealloc gives it back.
    State(self).items.push_back(objc_retain(item));
    OrvexCocoa::SetTabViewItemTabView(item, self);
    AsView(self)->setNeedsDisplay(YES);
    // The first tab is selected on arrival, unless the delegate refuses; then there are tabs but
    // no selection.
    if (State(self).items.size() == 1)
    {
        Select(self, item);
    }
}

// Taking the selected page's view out tells the view that had the keyboard, whose owner may
// remove tabs in turn (or close the window): the list is looked at again afterwards.
void RemoveTabViewItem(id self, SEL, id item)
{
    if (IndexOf(self, item) == NSNotFound)
    {
        return;
    }
    OrvexCocoa::CRetained keepSelf(self);
    OrvexCocoa::CRetained keepItem(item);
    const bool wasSelected = State(self).selected == item;
    if (wasSelected)
    {
        // Cleared before the view goes, so code run by the removal does not find the leaving item
        // still selected.
        State(self).selected = nil;
        NSView* view = static_cast<NSTabViewItem*>(item)->view();
        if (view != nullptr && view->superview() == self)
        {
            view->removeFromSuperview();
        }
    }
    TabViewState& state = State(self);
    const NSInteger index = IndexOf(self, item);
    if (index == NSNotFound)
    {
        return; // removed meanwhile
    }
    state.items.erase(state.items.begin() + index);
    OrvexCocoa::SetTabViewItemTabView(item, nil);
    AsView(self)->setNeedsDisplay(YES);
    // The tab that moved into the gap is chosen, or the last one when the end was removed: of A,
    // B, C, removing B (1) selects C, while removing C gives min(2, 1) and selects B. A selection
    // made meanwhile is kept.
    if (wasSelected && state.selected == nil && !state.items.empty())
    {
        Select(self,
               state.items[std::min<size_t>(static_cast<size_t>(index), state.items.size() - 1)]);
    }
    objc_release(item);
}

NSInteger NumberOfItems(id self, SEL)
{
    return static_cast<NSInteger>(State(self).items.size());
}

id ItemAtIndex(id self, SEL, NSInteger index)
{
    const std::vector<id>& items = State(self).items;
    // Out of range gives nil, which SelectItemAtIndex takes as nothing to do.
    return index >= 0 && index < static_cast<NSInteger>(items.size()) ? items[index] : nil;
}

NSInteger IndexOfItem(id self, SEL, id item)
{
    return IndexOf(self, item);
}

void SelectItem(id self, SEL, id item)
{
    if (item != nil)
    {
        Select(self, item);
    }
}

void SelectItemAtIndex(id self, SEL, NSInteger index)
{
    id item = ItemAtIndex(self, nullptr, index);
    if (item != nil)
    {
        Select(self, item);
    }
}

id SelectedItem(id self, SEL)
{
    return State(self).selected;
}

id Delegate(id self, SEL)
{
    return State(self).delegate;
}

void SetDelegate(id self, SEL, id delegate)
{
    // Kept as a bare pointer that Select sends messages to, so a delegate has to be reset to nil
    // before it is destroyed.
    State(self).delegate = delegate;
}

id ItemAtPoint(id self, SEL, NSPoint point)
{
    const std::vector<id>& items = State(self).items;
    for (size_t i = 0; i < items.size(); ++i)
    {
        // NSMouseInRect counts the left edge but not the right, so x 90, shared by the first two
        // tabs, belongs to the second only.
        if (NSMouseInRect(point, TabRect(self, static_cast<NSInteger>(i)),
                          AsView(self)->isFlipped()))
        {
            return items[i];
        }
    }
    return nil;
}

void MouseDown(id self, SEL, id object)
{
    NSEvent* event = objc_as<NSEvent>(object);
    if (event == nullptr)
    {
        return;
    }
    // A nil view means the point is in window coordinates, while TabRect works in the view's own.
    const NSPoint point = AsView(self)->convertPoint_fromView(event->locationInWindow(), nullptr);
    id item = ItemAtPoint(self, nullptr, point);
    if (item != nil)
    {
        Select(self, item);
    }
}

// The selected view follows the content area.
void FrameChanged(id self)
{
    id selected = State(self).selected;
    NSView* view = selected != nil ? static_cast<NSTabViewItem*>(selected)->view() : nullptr;
    if (view != nullptr && view->superview() == self)
    {
        view->setFrame(ContentRect(self, nullptr));
    }
}

void SetFrame(id self, SEL _cmd, NSRect frame)
{
    OrvexCocoa::SendSuper<void(NSRect)>(NSTabView::classObject(), self, _cmd, frame);
    FrameChanged(self);
}

void SetFrameSize(id self, SEL _cmd, NSSize size)
{
    OrvexCocoa::SendSuper<void(NSSize)>(NSTabView::classObject(), self, _cmd, size);
    FrameChanged(self);
}

void DrawRect(id self, SEL, NSRect)
{
    using namespace OrvexCocoa;
    CGContextRef context = CurrentQuartzContext();
    if (context == nullptr)
    {
        return;
    }
    const TabViewState& state = State(self);
    // The border lies just outside the content area, where the selected pane does not cover it.
    const NSRect content = ContentRect(self, nullptr);
    FillRect(context, content, CRGB{0.9, 0.9, 0.9});
    FrameRect(context,
              NSMakeRect(content.origin.x - 1, content.origin.y - 1, content.size.width + 2,
                         content.size.height + 2),
              CRGB{0.5, 0.5, 0.5});
    for (size_t i = 0; i < state.items.size(); ++i)
    {
        const NSRect tab = TabRect(self, static_cast<NSInteger>(i));
        const bool selected = state.items[i] == state.selected;
        FillRect(context, tab, selected ? CRGB{0.4, 0.55, 0.85} : CRGB{0.95, 0.95, 0.95});
        FrameRect(context, tab, CRGB{0.5, 0.5, 0.5});
        DrawLabel(context, static_cast<NSTabViewItem*>(state.items[i])->label()->UTF8String(),
                  nullptr, tab, true, 0, selected ? CRGB{1, 1, 1} : CRGB{0, 0, 0});
        if (selected && HasKeyboardFocus(self))
        {
            // On the selected tab's colour: the ring with a white line inside it.
            DrawFocusRing(context, InsetRect(tab, 1, 1));
            FrameRect(context, InsetRect(tab, 3, 3), CRGB{1, 1, 1});
        }
    }
}

} // namespace

namespace OrvexCocoa
{

// Control-Tab and Control-Page Down choose the next page, with Shift or Control-Page Up the one
// before, wherever the keyboard is in the window (a text field, a check box, the strip), as the
// platform's tab views do; false for other keys and windows without pages to switch.
bool SwitchTabViewByKey(NSWindow* window, NSEvent* event)
{
    NSString* characters = event != nullptr ? event->characters() : nullptr;
    const NSUInteger flags = event != nullptr ? event->modifierFlags() : 0;
    if (window == nullptr || characters == nullptr || characters->length() != 1 ||
        (flags & NSControlKeyMask) == 0 || (flags & (NSAlternateKeyMask | NSCommandKeyMask)) != 0)
    {
        return false;
    }
    const unichar key = characters->characterAtIndex(0);
    const bool shift = (flags & NSShiftKeyMask) != 0;
    bool next = false;
    // 0x19 means the tab before with or without Shift, '\t' only with it. The page keys take no
    // Shift and return false with it.
    if (key == '\t' || key == 0x19)
    {
        next = key == '\t' && !shift;
    }
    else if ((key == NSPageDownFunctionKey || key == NSPageUpFunctionKey) && !shift)
    {
        next = key == NSPageDownFunctionKey;
    }
    else
    {
        return false;
    }
    NSView* content = window->contentView();
    NSView* focused = objc_as<NSView>(window->firstResponder());
    // Only a focused view restricts the first search; without a match the second takes the first
    // tab view that is not hidden and has more than one tab.
    NSTabView* tabs = focused != nullptr ? FindTabView(content, focused) : nullptr;
    if (tabs == nullptr)
    {
        tabs = FindTabView(content, nullptr);
    }
    if (tabs == nullptr)
    {
        return false;
    }
    SelectFromKeyboard(tabs, next);
    // The key counts as used even when the delegate refuses the change.
    return true;
}

void BuildNSTabViewClass()
{
    CClassBuilder builder("NSTabView", NSView::classObject());
    stateIvar = builder.StateVariable("_orvexTabViewState");
    builder.Method("dealloc", &Dealloc)
        .Method("addTabViewItem:", &AddTabViewItem)
        .Method("removeTabViewItem:", &RemoveTabViewItem)
        .Method("numberOfTabViewItems", &NumberOfItems)
        .Method("tabViewItemAtIndex:", &ItemAtIndex)
        .Method("indexOfTabViewItem:", &IndexOfItem)
        .Method("selectTabViewItem:", &SelectItem)
        .Method("selectTabViewItemAtIndex:", &SelectItemAtIndex)
        .Method("selectedTabViewItem", &SelectedItem)
        .Method("delegate", &Delegate)
        .Method("setDelegate:", &SetDelegate)
        .Method("contentRect", &ContentRect)
        .Method("tabViewItemAtPoint:", &ItemAtPoint)
        .Method("mouseDown:", &MouseDown)
        .Method("keyDown:", &KeyDown)
        .Method("acceptsFirstResponder", &AcceptsFirstResponder)
        .Method("setFrame:", &SetFrame)
        .Method("setFrameSize:", &SetFrameSize)
        .Method("drawRect:", &DrawRect)
        .Register();
}

} // namespace OrvexCocoa
