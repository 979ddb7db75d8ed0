#include "../CocoaInternal.h"
#include "../Foundation/FoundationInternal.h"
#include "AppKitInternal.h"

#include <AppKit/NSMenu.h>

#include <algorithm>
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
    id menu = nil; // not retained
};

struct MenuState
{
    id title = nil;        // retained
    std::vector<id> items; // retained
};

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
    NSString* string = objc_as<NSString>(text);
    return NSString::alloc()->initWithUTF8String(string != nullptr ? string->UTF8String() : "");
}

id ItemInit(id self, SEL, id title, SEL action, id)
{
    self = OrvexCocoa::SendSuper<id()>(NSMenuItem::classObject(), self, OBJC_SEL("init"));
    Item(self).title = CopyText(title);
    Item(self).action = action;
    return self;
}

id ItemPlainInit(id self, SEL)
{
    return ItemInit(self, nullptr, nil, nullptr, nil);
}

void ItemDealloc(id self, SEL _cmd)
{
    objc_release(Item(self).title);
    OrvexCocoa::FreeState<ItemState>(self, itemIvar);
    OrvexCocoa::SendSuper<void()>(NSMenuItem::classObject(), self, _cmd);
}

id ItemTitle(id self, SEL)
{
    return Item(self).title;
}

void ItemSetTitle(id self, SEL, id title)
{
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
    std::vector<id> items;
    items.swap(Menu(self).items);
    for (id item : items)
    {
        Item(item).menu = nil;
        objc_release(item);
    }
}

void MenuDealloc(id self, SEL _cmd)
{
    MenuRemoveAll(self, nullptr);
    objc_release(Menu(self).title);
    OrvexCocoa::FreeState<MenuState>(self, menuIvar);
    OrvexCocoa::SendSuper<void()>(NSMenu::classObject(), self, _cmd);
}

id MenuTitle(id self, SEL)
{
    return Menu(self).title;
}

void MenuInsertItem(id self, SEL, id item, NSInteger index)
{
    if (objc_as<NSMenuItem>(item) == nullptr || Item(item).menu != nil)
    {
        return; // an item belongs to one menu at a time
    }
    std::vector<id>& items = Menu(self).items;
    const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), items.size());
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), objc_retain(item));
    Item(item).menu = self;
}

void MenuAddItem(id self, SEL, id item)
{
    MenuInsertItem(self, nullptr, item, static_cast<NSInteger>(Menu(self).items.size()));
}

void MenuRemoveItemAtIndex(id self, SEL, NSInteger index)
{
    std::vector<id>& items = Menu(self).items;
    if (index < 0 || static_cast<size_t>(index) >= items.size())
    {
        return;
    }
    id item = items[static_cast<size_t>(index)];
    items.erase(items.begin() + index);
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
    auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : static_cast<NSInteger>(found - items.begin());
}

} // namespace

NSMenuItem* NSMenuItem::separatorItem()
{
    NSMenuItem* item = alloc()->init();
    Item(item).separator = true;
    item->autorelease();
    return item;
}

namespace OrvexCocoa
{

void BuildNSMenuClasses()
{
    CClassBuilder item("NSMenuItem", NSObject::classObject());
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
        .Register();
    CClassBuilder menu("NSMenu", NSObject::classObject());
    menuIvar = menu.StateVariable("_orvexMenuState");
    menu.Method("initWithTitle:", &MenuInitWithTitle)
        .Method("init", &MenuInit)
        .Method("dealloc", &MenuDealloc)
        .Method("title", &MenuTitle)
        .Method("addItem:", &MenuAddItem)
        .Method("insertItem:atIndex:", &MenuInsertItem)
        .Method("removeItemAtIndex:", &MenuRemoveItemAtIndex)
        .Method("removeAllItems", &MenuRemoveAll)
        .Method("numberOfItems", &MenuNumberOfItems)
        .Method("itemAtIndex:", &MenuItemAtIndex)
        .Method("indexOfItem:", &MenuIndexOfItem)
        .Register();
}

} // namespace OrvexCocoa
