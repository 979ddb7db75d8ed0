/*
 * Builds an AppKit menu and a list of entries in step with it: each add appends one native item
 * and one entry, and removal empties both, so one index serves for both. A choice goes from the
 * native item through the shared item target to chooseCommand and OnItemChosen, where
 * GetItemAction can turn the index into a command. The other way round, an action's enable event
 * reaches its record, which updates the native item.
 */
#include "gui/CMenuBase.h"

#include "core/Core/IEventProvider.h"
#include "datamodel/IConstObjectInfo.h"
#include "datamodel/Objects/IConstAction.h"
#include "datamodel/Objects/IConstActionInfo.h"
#include "gui/Private/CAutoreleaseScope.h"
#include "gui/Private/CocoaUtilities.h"
#include "gui/Private/MenuItemTarget.h"

#include <AppKit/NSMenu.h>

namespace Orvex
{
namespace GUI
{

namespace
{

// Sent to itemTarget by action items and plain items, so it must match the selector which that
// target implements.
const char* const kItemSelectedAction = "menuItemSelected:";

// A new native item (the caller releases it) titled with the UTF-8 text and the empty key
// equivalent.
NSMenuItem* CreateNativeItem(const char* title, SEL action)
{
    // The item holds on to the strings it needs, so both references made here are given up at
    // once.
    NSString* text = Private::CreateNSString(title);
    NSString* key = Private::CreateNSString("");
    NSMenuItem* item = NSMenuItem::alloc()->initWithTitle_action_keyEquivalent(text, action, key);
    key->release();
    text->release();
    return item;
}

} // namespace

// Callers give either an action or a sub-menu and null for the other, so the one owned flag
// concerns just the object given.
CMenuBase::CItemData::CItemData(DataModel::Objects::IConstAction* action, IMenu* subMenu, int owned,
                                int index, CMenuBase* menu)
    : action(action, owned), subMenu(subMenu, owned),
      enableCommand(this, &CItemData::UpdateEnabled), index(index), menu(menu)
{
}

// The index stored at construction stays right because items are only appended and are removed all
// together. A sub-menu record has no action and is left alone.
void CMenuBase::CItemData::UpdateEnabled()
{
    if (action.Get() == nullptr)
    {
        return;
    }
    NSMenuItem* item = menu->GetNativeMenu()->itemAtIndex(index);
    if (item != nullptr)
    {
        item->setEnabled(action->IsEnabled() ? YES : NO);
    }
}

CMenuBase::CMenuBase(const char* title)
    : nativeMenu(nullptr), chooseCommand(this, &CMenuBase::OnItemChosen), itemTarget(nil)
{
    Private::CAutoreleaseScope scope;
    itemTarget = Private::CreateMenuItemTarget(&chooseCommand, nullptr);
    nativeMenu = NSMenu::alloc()->init();
    // With automatic enabling AppKit would decide the enabled state itself and override what
    // setEnabled was given.
    nativeMenu->setAutoenablesItems(NO);
    Private::SetMenuItemTargetMenu(itemTarget, nativeMenu);
    NSString* text = Private::CreateNSString(title);
    nativeMenu->setTitle(text);
    text->release();
}

// The records go first, while the native menu that RemoveAllItems empties still exists. The target
// then forgets the menu before the menu is released.
CMenuBase::~CMenuBase()
{
    Private::CAutoreleaseScope scope;
    RemoveAllItems(false);
    Private::SetMenuItemTargetMenu(itemTarget, nullptr);
    nativeMenu->release();
    nativeMenu = nullptr;
    objc_release(itemTarget);
    itemTarget = nil;
}

// The text belongs to the native string, so a caller who needs it for longer must copy it.
const char* CMenuBase::GetTitle() const
{
    NSString* title = nativeMenu->title();
    return title != nullptr ? title->UTF8String() : "";
}

void CMenuBase::AddAction(DataModel::Objects::IConstAction* action, bool owned)
{
    if (action == nullptr)
    {
        return; // an item needs a name and an enabled state; AddItem makes one without action
    }
    Private::CAutoreleaseScope scope;
    NSMenuItem* item = CreateNativeItem(action->GetInfo().GetName(), OBJC_SEL(kItemSelectedAction));
    item->setTarget(itemTarget);
    nativeMenu->addItem(item);
    // The menu retains the item it was given, so the creator's reference is dropped here.
    item->release();
    // The size before push_back is the new item's index: with two entries present, the record gets
    // 2 and so does the native item.
    CItemData* record =
        new CItemData(action, nullptr, owned ? 1 : 0, static_cast<int>(items.size()), this);
    action->GetEnableChangedEventProvider().AddListener(&record->enableCommand);
    items.push_back(record);
    // The event reports only later changes, so the initial state is set by hand.
    nativeMenu->itemAtIndex(nativeMenu->numberOfItems() - 1)
        ->setEnabled(action->IsEnabled() ? YES : NO);
}

void CMenuBase::AddItem(const char* title)
{
    Private::CAutoreleaseScope scope;
    NSMenuItem* item = CreateNativeItem(title, OBJC_SEL(kItemSelectedAction));
    item->setTarget(itemTarget);
    nativeMenu->addItem(item);
    item->release();
    // The null entry keeps the indices in step: after a plain item and a separator, an action
    // lands at 2 in both lists.
    items.push_back(nullptr);
}

void CMenuBase::AddSeparator()
{
    Private::CAutoreleaseScope scope;
    nativeMenu->addItem(NSMenuItem::separatorItem());
    items.push_back(nullptr);
}

void CMenuBase::AddSubMenu(IMenu* subMenu, bool owned)
{
    if (subMenu == nullptr)
    {
        return;
    }
    Private::CAutoreleaseScope scope;
    // No action selector and no target: the item opens its sub-menu and does not report a choice.
    // Its title is read once, here.
    NSMenuItem* item = CreateNativeItem(subMenu->GetTitle(), nullptr);
    nativeMenu->addItem(item);
    nativeMenu->setSubmenu_forItem(subMenu->GetNativeMenu(), item);
    item->release();
    items.push_back(
        new CItemData(nullptr, subMenu, owned ? 1 : 0, static_cast<int>(items.size()), this));
}

void CMenuBase::RemoveAllItems(bool recursive)
{
    // Out of the vector first: an action deleted here may reach back into the menu.
    std::vector<CItemData*> released;
    released.swap(items);
    for (CItemData* record : released)
    {
        if (record == nullptr)
        {
            continue;
        }
        // Runs before the holder lets go of the sub-menu, and empties a borrowed one too.
        if (recursive && record->subMenu.Get() != nullptr)
        {
            record->subMenu->RemoveAllItems(true);
        }
        // The listener is a member of the record, so it must be unregistered before the record is
        // deleted, and while the action still exists.
        if (record->action.Get() != nullptr)
        {
            record->action->GetEnableChangedEventProvider().RemoveListener(&record->enableCommand);
        }
        // The records' holders delete what they own: the sub-menu first, then the action.
        record->subMenu.Set(nullptr, 0);
        record->action.Set(nullptr, 0);
        delete record;
    }
    // The native items go with their entries, so that items added later keep the index of the
    // native item they show and nothing is left that targets a record or a sub-menu now gone.
    Private::CAutoreleaseScope scope;
    nativeMenu->removeAllItems();
}

void CMenuBase::SetItemChecked(int index, bool checked)
{
    NSMenuItem* item = nativeMenu->itemAtIndex(index);
    if (item != nullptr)
    {
        // AppKit's on and off states.
        item->setState(checked ? 1 : 0);
    }
}

NSMenu* CMenuBase::GetNativeMenu() const
{
    return nativeMenu;
}

// The bounds are tested before the entry is read: with three entries, -1 and 3 both give null.
Core::ICommand* CMenuBase::GetItemAction(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= items.size() || items[index] == nullptr)
    {
        return nullptr;
    }
    return items[index]->action.Get();
}

} // namespace GUI
} // namespace Orvex
