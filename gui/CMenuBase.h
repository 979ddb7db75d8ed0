#pragma once

// The native side of every menu: the NSMenu, the item target that turns a chosen native item
// into OnItemChosen(index), and one entry per native item (null for a plain item or a separator,
// otherwise the record of its action or sub-menu). The index of a native item is the index of
// its entry. Main (GUI) thread.

#include "core/Core/TArgCommand.h"
#include "core/Core/TCommand.h"
#include "core/Core/TOwnership.h"
#include "gui/IMenu.h"

#include <objc/objc.h>

#include <vector>

namespace Orvex
{
namespace Core
{
class ICommand;
}

namespace GUI
{

class CMenuBase : public virtual IMenu
{
public:
    // One action item or sub-menu item: its action or sub-menu with the owned flag of the call
    // that made it, and the command that keeps the native item's enabled state after the
    // action's.
    class CItemData
    {
    public:
        CItemData(DataModel::Objects::IConstAction* action, IMenu* subMenu, int owned, int index,
                  CMenuBase* menu);

        CItemData(const CItemData&) = delete;
        CItemData& operator=(const CItemData&) = delete;

        // Enables the native item at the index exactly when the action is enabled.
        void UpdateEnabled();

        Core::TOwnership<DataModel::Objects::IConstAction> action;
        Core::TOwnership<IMenu> subMenu;
        Core::TCommand<CItemData> enableCommand;
        int index;
        CMenuBase* menu;
    };

    ~CMenuBase() override;

    CMenuBase(const CMenuBase&) = delete;
    CMenuBase& operator=(const CMenuBase&) = delete;

    const char* GetTitle() const override;
    void AddAction(DataModel::Objects::IConstAction* action, bool owned) override;
    void AddItem(const char* title) override;
    void AddSeparator() override;
    void AddSubMenu(IMenu* subMenu, bool owned) override;
    void RemoveAllItems(bool recursive) override;
    void SetItemChecked(int index, bool checked) override;
    NSMenu* GetNativeMenu() const override;

    // The action of the item at the index as a command; null for an index outside the items, a
    // plain item, a separator and a sub-menu item.
    Core::ICommand* GetItemAction(int index) const;
    // The entries, one per native item.
    const std::vector<CItemData*>& GetItems() const { return items; }

    // Called with the index of the native item the user chose.
    virtual void OnItemChosen(int index) = 0;

protected:
    // A native menu with the title (null: the empty title) whose items keep the enabled state
    // the menu gives them.
    explicit CMenuBase(const char* title);

private:
    NSMenu* nativeMenu;
    Core::TArgCommand<CMenuBase, int> chooseCommand;
    id itemTarget;
    std::vector<CItemData*> items;
};

} // namespace GUI
} // namespace Orvex
