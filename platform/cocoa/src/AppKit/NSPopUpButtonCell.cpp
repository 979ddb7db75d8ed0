/*
 * Keeps a menu and a selected item for a pop-up cell, and runs the menu when the cell is clicked.
 * The selection is a pointer to an item, not an index, so it stays with the item when others are
 * inserted or removed around it. Reads go through SelectedItem, which drops the pointer once the
 * item has left the menu. The menu can be replaced or set to nil, so the methods that use it check
 * for that. A click also moves the check mark, unless that has been turned off.
 */
#include "../CocoaInternal.h"
#include "AppKitInternal.h"

#include <AppKit/NSPopUpButtonCell.h>

namespace
{

struct CellState
{
    id menu = nil;     // retained
    id selected = nil; // not retained: an item of the menu, which retains it
    bool pullsDown = false;
    // Whether a click moves the check mark from the old item to the new one.
    bool altersState = true;
};

Ivar cellIvar = nullptr;

CellState& Cell(id self)
{
    return OrvexCocoa::StateOf<CellState>(self, cellIvar);
}

NSMenu* MenuOf(id self)
{
    return static_cast<NSMenu*>(Cell(self).menu);
}

// The selection follows the menu: an item that left it is no longer selected.
id SelectedItem(id self)
{
    NSMenu* menu = MenuOf(self);
    id selected = Cell(self).selected;
    // The cell holds no reference to the item, so membership in the menu is what shows that the
    // pointer may still be used. Once a read has cleared it, putting the item back does not select
    // it again.
    if (selected != nil &&
        (menu == nullptr || menu->indexOfItem(static_cast<NSMenuItem*>(selected)) < 0))
    {
        Cell(self).selected = nil;
    }
    return Cell(self).selected;
}

// The text argument is not used. init goes to the superclass directly, because this class's own
// init calls this function and a message to self would never end.
id CellInitTextCell(id self, SEL, id, BOOL pullsDown)
{
    self = OrvexCocoa::SendSuper<id()>(NSPopUpButtonCell::classObject(), self, OBJC_SEL("init"));
    Cell(self).menu = NSMenu::alloc()->init();
    Cell(self).pullsDown = pullsDown != NO;
    return self;
}

id CellInit(id self, SEL)
{
    return CellInitTextCell(self, nullptr, nil, NO);
}

void CellDealloc(id self, SEL _cmd)
{
    // Releasing the menu comes before FreeState, which takes away the pointer to it.
    objc_release(Cell(self).menu);
    OrvexCocoa::FreeState<CellState>(self, cellIvar);
    OrvexCocoa::SendSuper<void()>(NSPopUpButtonCell::classObject(), self, _cmd);
}

id CellMenu(id self, SEL)
{
    return Cell(self).menu;
}

// Accepts a menu or nil and ignores any other object. The selection is cleared even if the same
// menu is set again.
void CellSetMenu(id self, SEL, id menu)
{
    if (menu != nil && objc_as<NSMenu>(menu) == nullptr)
    {
        return;
    }
    // Retaining first keeps the menu alive when the new one is the one already held.
    objc_retain(menu);
    objc_release(Cell(self).menu);
    Cell(self).menu = menu;
    Cell(self).selected = nil;
}

BOOL CellPullsDown(id self, SEL)
{
    return Cell(self).pullsDown ? YES : NO;
}

BOOL CellAltersState(id self, SEL)
{
    return Cell(self).altersState ? YES : NO;
}

void CellSetAltersState(id self, SEL, BOOL alters)
{
    Cell(self).altersState = alters != NO;
}

BOOL CellAutoenablesItems(id self, SEL)
{
    NSMenu* menu = MenuOf(self);
    return menu != nullptr ? menu->autoenablesItems() : NO;
}

void CellSetAutoenablesItems(id self, SEL, BOOL autoenables)
{
    if (NSMenu* menu = MenuOf(self))
    {
        menu->setAutoenablesItems(autoenables);
    }
}

// Only moves the selection; unlike a click it leaves the items' check marks as they are.
void CellSelectItemAtIndex(id self, SEL, NSInteger index)
{
    NSMenu* menu = MenuOf(self);
    Cell(self).selected = menu != nullptr ? static_cast<id>(menu->itemAtIndex(index)) : nil;
}

NSInteger CellIndexOfSelectedItem(id self, SEL)
{
    id selected = SelectedItem(self);
    // A selected item implies a menu, because SelectedItem answers nil without one, so no further
    // check is needed.
    return selected != nil ? MenuOf(self)->indexOfItem(static_cast<NSMenuItem*>(selected)) : -1;
}

id CellSelectedItem(id self, SEL)
{
    return SelectedItem(self);
}

void CellPerformClick(id self, SEL, NSRect frame, id view)
{
    NSMenu* menu = MenuOf(self);
    if (menu == nullptr)
    {
        return;
    }
    // The chosen item's action runs during the tracking and may drop the last outside reference to
    // the cell, whose state is still needed below.
    objc_retain(self);
    NSMenuItem* chosen = OrvexTrackMenu(menu, frame, reinterpret_cast<NSView*>(view),
                                        static_cast<NSMenuItem*>(SelectedItem(self)));
    // The action may have replaced the cell's menu: only an item still in it becomes selected.
    if (chosen != nullptr && MenuOf(self) != nullptr && MenuOf(self)->indexOfItem(chosen) >= 0)
    {
        // Read after the tracking, so a selection changed by the action is the one that loses its
        // mark.
        id previous = SelectedItem(self);
        if (Cell(self).altersState)
        {
            // The old mark is cleared before the new one is set, so choosing the selected item
            // again leaves it marked.
            if (previous != nil)
            {
                static_cast<NSMenuItem*>(previous)->setState(0);
            }
            chosen->setState(1);
        }
        Cell(self).selected = chosen;
    }
    objc_release(self);
}

} // namespace

namespace OrvexCocoa
{

// Has to run before the first cell is created, as the methods reach their state through cellIvar.
void BuildNSPopUpButtonCellClass()
{
    CClassBuilder cell("NSPopUpButtonCell", NSObject::classObject());
    cellIvar = cell.StateVariable("_orvexPopUpButtonCellState");
    cell.Method("initTextCell:pullsDown:", &CellInitTextCell)
        .Method("init", &CellInit)
        .Method("dealloc", &CellDealloc)
        .Method("menu", &CellMenu)
        .Method("setMenu:", &CellSetMenu)
        .Method("pullsDown", &CellPullsDown)
        .Method("altersStateOfSelectedItem", &CellAltersState)
        .Method("setAltersStateOfSelectedItem:", &CellSetAltersState)
        .Method("autoenablesItems", &CellAutoenablesItems)
        .Method("setAutoenablesItems:", &CellSetAutoenablesItems)
        .Method("selectItemAtIndex:", &CellSelectItemAtIndex)
        .Method("indexOfSelectedItem", &CellIndexOfSelectedItem)
        .Method("selectedItem", &CellSelectedItem)
        .Method("performClickWithFrame:inView:", &CellPerformClick)
        .Register();
}

} // namespace OrvexCocoa
