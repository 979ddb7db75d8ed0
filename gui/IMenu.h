#pragma once

// A menu of actions, plain items, separators and sub-menus over a native menu. Every Add...
// appends exactly one native item. Items added with owned true are deleted by the menu (with
// RemoveAllItems or its destruction); borrowed actions and sub-menus must outlive the menu.
// Built, shown and destroyed on the main (GUI) thread.

struct NSMenu;

namespace Orvex
{
namespace DataModel::Objects
{
class IConstAction;
}

namespace GUI
{

class IMenu
{
public:
    // The native menu's title as UTF-8, valid while the menu keeps that title.
    virtual const char* GetTitle() const = 0;
    // An item showing the action's name, enabled while the action is, running it when chosen.
    virtual void AddAction(DataModel::Objects::IConstAction* action, bool owned) = 0;
    // An item without action: choosing it runs nothing.
    virtual void AddItem(const char* title) = 0;
    virtual void AddSeparator() = 0;
    // An item titled with the sub-menu's title that opens the sub-menu.
    virtual void AddSubMenu(IMenu* subMenu, bool owned) = 0;
    // Forgets every item, deleting owned actions and sub-menus; recursive empties the sub-menus
    // first.
    virtual void RemoveAllItems(bool recursive) = 0;
    // A check mark on the item at the index, or none; an index without an item is ignored.
    virtual void SetItemChecked(int index, bool checked) = 0;
    virtual NSMenu* GetNativeMenu() const = 0;
    virtual ~IMenu() {}
};

} // namespace GUI
} // namespace Orvex
