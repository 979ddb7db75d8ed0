/*
 * Implements menus and their items, and runs the choice of an item from an open menu. A menu owns
 * its items and an item owns its submenu, while the pointers back to the menu and to the target
 * are not owned. OrvexTrackMenu gets an answer from an installed responder or from live tracking,
 * accepts it only if the item is held by that menu and choosable, and then sends the item's
 * action. The responder is shared by the whole process under a lock; the menus themselves have
 * none.
 */
#include "../CocoaInternal.h"
#include "../Foundation/FoundationInternal.h"
#include "AppKitInternal.h"
#include "MenusInternal.h"

#include <AppKit/NSMenu.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{

struct ItemState
{
    id title = nil; // retained
    SEL action = nullptr;
    id target = nil; // not retained
    NSInteger tag = 0;
    bool enabled = true;
    NSInteger state = 0;
    bool separator = false;
    // Nil means the item is free to be added; MenuInsertItem tests this. Owning the menu here
    // would form a cycle, as the menu already retains the item.
    id menu = nil;          // not retained
    id keyEquivalent = nil; // retained
    id submenu = nil;       // retained
};

struct MenuState
{
    id title = nil;        // retained
    std::vector<id> items; // retained
    bool autoenables = true;
};

// Guards the two values below as a pair, so a responder is not called with the context of another.
std::mutex responderLock;
OrvexMenuResponder responder = nullptr;
void* responderContext = nullptr;

Ivar itemIvar = nullptr;
Ivar menuIvar = nullptr;

ItemState& Item(id self)
{
    return OrvexCocoa::StateOf<ItemState>(self, itemIvar);
}

MenuState& Menu(id self)
{
    return OrvexCocoa::StateOf<MenuState>(self, menuIvar);
}

id CopyText(id text)
{
    // Nil or an object that is not a string becomes an empty string, so titles and key equivalents
    // set through here are not nil. The caller owns the copy.
    NSString* string = objc_as<NSString>(text);
    return NSString::alloc()->initWithUTF8String(string != nullptr ? string->UTF8String() : "");
}

id ItemInit(id self, SEL, id title, SEL action, id key)
{
    // The superclass knows nothing of this longer initialiser, so plain init is sent by name and
    // not the selector received.
    self = OrvexCocoa::SendSuper<id()>(NSMenuItem::classObject(), self, OBJC_SEL("init"));
    Item(self).title = CopyText(title);
    Item(self).action = action;
    Item(self).keyEquivalent = CopyText(key);
    return self;
}

id ItemPlainInit(id self, SEL)
{
    // Goes to the full initialiser directly, giving empty texts and no action; an item without an
    // action cannot be chosen.
    return ItemInit(self, nullptr, nil, nullptr, nil);
}

void ItemDealloc(id self, SEL _cmd)
{
    objc_release(Item(self).title);
    objc_release(Item(self).keyEquivalent);
    objc_release(Item(self).submenu);
    OrvexCocoa::FreeState<ItemState>(self, itemIvar);
    OrvexCocoa::SendSuper<void()>(NSMenuItem::classObject(), self, _cmd);
}

id ItemTitle(id self, SEL)
{
    return Item(self).title;
}

void ItemSetTitle(id self, SEL, id title)
{
    // Copied before the old title is released, because the argument may be that very title.
    id copy = CopyText(title);
    objc_release(Item(self).title);
    Item(self).title = copy;
}

SEL ItemAction(id self, SEL)
{
    return Item(self).action;
}

void ItemSetAction(id self, SEL, SEL action)
{
    Item(self).action = action;
}

id ItemTarget(id self, SEL)
{
    return Item(self).target;
}

void ItemSetTarget(id self, SEL, id target)
{
    Item(self).target = target;
}

NSInteger ItemTag(id self, SEL)
{
    return Item(self).tag;
}

void ItemSetTag(id self, SEL, NSInteger tag)
{
    Item(self).tag = tag;
}

BOOL ItemIsEnabled(id self, SEL)
{
    return Item(self).enabled ? YES : NO;
}

void ItemSetEnabled(id self, SEL, BOOL enabled)
{
    Item(self).enabled = enabled != NO;
}

// The underscore keeps the function apart from the ItemState struct.
NSInteger ItemState_(id self, SEL)
{
    return Item(self).state;
}

void ItemSetState(id self, SEL, NSInteger state)
{
    Item(self).state = state;
}

BOOL ItemIsSeparator(id self, SEL)
{
    return Item(self).separator ? YES : NO;
}

id ItemMenu(id self, SEL)
{
    return Item(self).menu;
}

id ItemKeyEquivalent(id self, SEL)
{
    return Item(self).keyEquivalent;
}

id ItemSubmenu(id self, SEL)
{
    return Item(self).submenu;
}

void ItemSetSubmenu(id self, SEL, id submenu)
{
    // A wrong kind of object leaves the present submenu in place, while nil removes it. The check
    // matters because MenuHoldsItem later reads the submenu's MenuState without testing its class.
    if (submenu != nil && objc_as<NSMenu>(submenu) == nullptr)
    {
        return;
    }
    // Retained first, so setting the same submenu again cannot destroy it.
    objc_retain(submenu);
    objc_release(Item(self).submenu);
    Item(self).submenu = submenu;
}

BOOL ItemHasSubmenu(id self, SEL)
{
    return Item(self).submenu != nil ? YES : NO;
}

id MenuInitWithTitle(id self, SEL, id title)
{
    self = OrvexCocoa::SendSuper<id()>(NSMenu::classObject(), self, OBJC_SEL("init"));
    Menu(self).title = CopyText(title);
    return self;
}

id MenuInit(id self, SEL)
{
    return MenuInitWithTitle(self, nullptr, nil);
}

void MenuRemoveAll(id self, SEL)
{
    // The list is emptied before any item is released. Whatever a release sets off then sees an
    // empty menu and not a list that is being walked.
    std::vector<id> items;
    items.swap(Menu(self).items);
    for (id item : items)
    {
        // An item can live on with another owner; clearing the pointer keeps it from naming a menu
        // it has left and lets it be added elsewhere.
        Item(item).menu = nil;
        objc_release(item);
    }
}

void MenuDealloc(id self, SEL _cmd)
{
    // The items must lose their back pointers while the menu still exists.
    MenuRemoveAll(self, nullptr);
    objc_release(Menu(self).title);
    OrvexCocoa::FreeState<MenuState>(self, menuIvar);
    OrvexCocoa::SendSuper<void()>(NSMenu::classObject(), self, _cmd);
}

id MenuTitle(id self, SEL)
{
    return Menu(self).title;
}

void MenuSetTitle(id self, SEL, id title)
{
    id copy = CopyText(title);
    objc_release(Menu(self).title);
    Menu(self).title = copy;
}

BOOL MenuAutoenablesItems(id self, SEL)
{
    return Menu(self).autoenables ? YES : NO;
}

void MenuSetAutoenablesItems(id self, SEL, BOOL autoenables)
{
    Menu(self).autoenables = autoenables != NO;
}

void MenuSetSubmenuForItem(id self, SEL, id submenu, id item)
{
    // Only an item of this very menu is changed. The submenu is set by message, so an override of
    // setSubmenu: is respected.
    if (item != nil && objc_as<NSMenuItem>(item) != nullptr && Item(item).menu == self)
    {
        objc_msgSend<void(id)>(item, OBJC_SEL("setSubmenu:"), submenu);
    }
}

void MenuInsertItem(id self, SEL, id item, NSInteger index)
{
    if (objc_as<NSMenuItem>(item) == nullptr || Item(item).menu != nil)
    {
        return; // an item belongs to one menu at a time
    }
    std::vector<id>& items = Menu(self).items;
    // Positions outside the list are moved to its ends: with three items, -2 inserts at 0 and 10
    // inserts at 3. The sign is tested first, because a negative number cast to size_t would be
    // huge and land at the end.
    const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), items.size());
    // The list holds this reference until the item is removed or the menu goes away.
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), objc_retain(item));
    Item(item).menu = self;
}

void MenuAddItem(id self, SEL, id item)
{
    // The current size is the position just past the last item, so this appends.
    MenuInsertItem(self, nullptr, item, static_cast<NSInteger>(Menu(self).items.size()));
}

void MenuRemoveItemAtIndex(id self, SEL, NSInteger index)
{
    std::vector<id>& items = Menu(self).items;
    // Unlike insertion, removal does not adjust a bad position: with three items, 3 or -1 removes
    // nothing.
    if (index < 0 || static_cast<size_t>(index) >= items.size())
    {
        return;
    }
    id item = items[static_cast<size_t>(index)];
    items.erase(items.begin() + index);
    // The back pointer is cleared before the release, which may be the end of the item.
    Item(item).menu = nil;
    objc_release(item);
}

NSInteger MenuNumberOfItems(id self, SEL)
{
    return static_cast<NSInteger>(Menu(self).items.size());
}

id MenuItemAtIndex(id self, SEL, NSInteger index)
{
    const std::vector<id>& items = Menu(self).items;
    return index < 0 || static_cast<size_t>(index) >= items.size()
               ? nil
               : items[static_cast<size_t>(index)];
}

NSInteger MenuIndexOfItem(id self, SEL, id item)
{
    const std::vector<id>& items = Menu(self).items;
    // Compares pointers, so an equal title does not count as a match; an absent item gives -1.
    auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : static_cast<NSInteger>(found - items.begin());
}

void MenuCancelTracking(id self, SEL)
{
    OrvexCocoa::CancelMenuTrackingOf(static_cast<NSMenu*>(self));
}

// Whether the item belongs to the menu or to one of its sub-menus (a sub-menu shown under two
// items, or under itself, is searched once).
bool MenuHoldsItem(id menu, id item, std::vector<id>& searched)
{
    if (menu == nil || std::find(searched.begin(), searched.end(), menu) != searched.end())
    {
        return false;
    }
    // Recorded before its items are visited, so a menu that contains itself is recognised on the
    // way down and the recursion ends.
    searched.push_back(menu);
    for (id held : Menu(menu).items)
    {
        // Goes depth first and only compares the wanted pointer without reading through it, so it
        // can be asked about an item that is not known to exist.
        if (held == item || MenuHoldsItem(Item(held).submenu, item, searched))
        {
            return true;
        }
    }
    return false;
}

// What the user can choose, as the open menu shows it.
bool IsChoosable(id item)
{
    ItemState& state = Item(item);
    // Separators, items that open a submenu and items without an action are ruled out whatever
    // their enabled flag says.
    if (state.separator || state.submenu != nil || state.action == nullptr)
    {
        return false;
    }
    // The item's own menu decides, not the one being tracked, so a submenu can differ from its
    // parent. An item outside any menu falls through to its enabled flag.
    const bool autoenables = state.menu != nil && Menu(state.menu).autoenables;
    if (autoenables)
    {
        // In an autoenabling menu the flag is ignored: an item set to disabled is still choosable
        // if its target responds to the action, and an enabled one without a target is not.
        return state.target != nil &&
               objc_msgSend<BOOL(SEL)>(state.target, OBJC_SEL("respondsToSelector:"),
                                       state.action) != NO;
    }
    return state.enabled;
}

} // namespace

void OrvexSetMenuResponder(OrvexMenuResponder newResponder, void* context)
{
    std::lock_guard<std::mutex> guard(responderLock);
    responder = newResponder;
    responderContext = context;
}

NSMenuItem* OrvexTrackMenu(NSMenu* menu, NSRect frame, NSView* view, NSMenuItem* highlighted)
{
    // Both values are copied under the lock and used after it is released. The responder may thus
    // take its time or call OrvexSetMenuResponder itself without a deadlock.
    OrvexMenuResponder answer = nullptr;
    void* context = nullptr;
    {
        std::lock_guard<std::mutex> guard(responderLock);
        answer = responder;
        context = responderContext;
    }
    // With no responder and no live tracking nobody could choose, so the result is the same as for
    // a menu closed without a choice.
    if (menu == nullptr || (answer == nullptr && !OrvexCocoa::MenuTrackingIsLive()))
    {
        return nullptr;
    }
    // Kept alive while the user chooses and while the action runs, which may drop the menu.
    objc_retain(menu);
    // An installed responder takes precedence over live tracking.
    NSMenuItem* chosen = answer != nullptr ? answer(menu, frame, view, highlighted, context)
                                           : OrvexCocoa::TrackMenuLive(menu, frame, view, highlighted);
    std::vector<id> searched;
    // The order matters: IsChoosable reads the item's state, so it runs only after the search has
    // found the item in the menu. The menu is searched as it stands after tracking, so an item
    // removed meanwhile is refused.
    if (chosen == nullptr || !MenuHoldsItem(menu, chosen, searched) || !IsChoosable(chosen))
    {
        objc_release(menu);
        return nullptr;
    }
    // The action may remove the item from its menu, which could be its last owner; this reference
    // keeps it valid for the return.
    objc_retain(chosen);
    id target = Item(chosen).target;
    // An enabled item in a menu that does not autoenable can be chosen without a target. It is
    // still returned, but no action is sent.
    if (target != nil)
    {
        objc_performSelector(target, Item(chosen).action, chosen, YES);
    }
    // Turns the reference taken above into one that the caller need not release. It comes before
    // the menu's release, which may free the menu and its items.
    chosen->autorelease();
    objc_release(menu);
    return chosen;
}

bool OrvexCocoa::MenuItemIsChoosable(id item)
{
    // Accepts nil and other objects by answering false, since IsChoosable itself expects a menu
    // item.
    return objc_as<NSMenuItem>(item) != nullptr && IsChoosable(item);
}

NSMenuItem* NSMenuItem::separatorItem()
{
    NSMenuItem* item = alloc()->init();
    // Only this flag marks a separator; it otherwise has the empty texts and missing action of a
    // plain item.
    Item(item).separator = true;
    item->autorelease();
    return item;
}

namespace OrvexCocoa
{

void BuildNSMenuClasses()
{
    CClassBuilder item("NSMenuItem", NSObject::classObject());
    // Each class has its own variable, which Item and Menu need to find their states, so this
    // function must run before the first item or menu is made.
    itemIvar = item.StateVariable("_orvexMenuItemState");
    item.Method("initWithTitle:action:keyEquivalent:", &ItemInit)
        .Method("init", &ItemPlainInit)
        .Method("dealloc", &ItemDealloc)
        .Method("title", &ItemTitle)
        .Method("setTitle:", &ItemSetTitle)
        .Method("action", &ItemAction)
        .Method("setAction:", &ItemSetAction)
        .Method("target", &ItemTarget)
        .Method("setTarget:", &ItemSetTarget)
        .Method("tag", &ItemTag)
        .Method("setTag:", &ItemSetTag)
        .Method("isEnabled", &ItemIsEnabled)
        .Method("setEnabled:", &ItemSetEnabled)
        .Method("state", &ItemState_)
        .Method("setState:", &ItemSetState)
        .Method("isSeparatorItem", &ItemIsSeparator)
        .Method("menu", &ItemMenu)
        .Method("keyEquivalent", &ItemKeyEquivalent)
        .Method("submenu", &ItemSubmenu)
        .Method("setSubmenu:", &ItemSetSubmenu)
        .Method("hasSubmenu", &ItemHasSubmenu)
        .Register();
    CClassBuilder menu("NSMenu", NSObject::classObject());
    menuIvar = menu.StateVariable("_orvexMenuState");
    menu.Method("initWithTitle:", &MenuInitWithTitle)
        .Method("init", &MenuInit)
        .Method("dealloc", &MenuDealloc)
        .Method("title", &MenuTitle)
        .Method("setTitle:", &MenuSetTitle)
        .Method("autoenablesItems", &MenuAutoenablesItems)
        .Method("setAutoenablesItems:", &MenuSetAutoenablesItems)
        .Method("setSubmenu:forItem:", &MenuSetSubmenuForItem)
        .Method("addItem:", &MenuAddItem)
        .Method("insertItem:atIndex:", &MenuInsertItem)
        .Method("removeItemAtIndex:", &MenuRemoveItemAtIndex)
        .Method("removeAllItems", &MenuRemoveAll)
        .Method("numberOfItems", &MenuNumberOfItems)
        .Method("itemAtIndex:", &MenuItemAtIndex)
        .Method("indexOfItem:", &MenuIndexOfItem)
        .Method("cancelTracking", &MenuCancelTracking)
        .Register();
}

} // namespace OrvexCocoa
