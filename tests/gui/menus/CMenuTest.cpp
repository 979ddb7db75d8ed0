/*
 * Checks that a CMenu and the native NSMenu behind it stay in step over titles, enabled state,
 * check marks, chosen items and ownership. The tests add recording actions and sub-menus, then
 * read the native items or call Choose, which sends an item's action straight to its target
 * without opening the menu. Runs and deletions land in the fixture's log in order, so comparing
 * the whole log checks the sequence as well as the events. Borrowed actions are declared ahead of
 * the menus that use them and therefore outlive them.
 */
#include "tests/gui/menus/MenuTestSupport.h"

#include "gui/CMenu.h"
#include "gui/CPopupMenu.h"

using namespace Orvex::GUI;
using namespace MenuTest;

namespace
{

class MenuTest : public MenuFixture
{
};

// A sub-menu that logs being emptied and deleted.
class CLoggingMenu : public CMenu
{
public:
    CLoggingMenu(CLog& log, const char* title) : CMenu(title), log(log) {}
    // Logged before the base lets the items go.
    ~CLoggingMenu() override { log.push_back(std::string("delete menu ") + GetTitle()); }
    void RemoveAllItems(bool recursive) override
    {
        // Logged before the base does its work, so this entry stands ahead of the deletions that
        // the base causes.
        log.push_back(std::string(recursive ? "empty recursively " : "empty ") + GetTitle());
        CMenu::RemoveAllItems(recursive);
    }

private:
    CLog& log;
};

TEST_F(MenuTest, OnlyTheActionItemRunsSomethingWhenChosen)
{
    CTestAction x(log, "x");
    CMenu menu("Edit");
    menu.AddItem("Plain");
    menu.AddSeparator();
    menu.AddAction(&x, false);

    NSMenu* native = menu.GetNativeMenu();
    ASSERT_EQ(native->numberOfItems(), 3);
    EXPECT_EQ(TitleOf(native->itemAtIndex(0)), "Plain");
    EXPECT_TRUE(native->itemAtIndex(1)->isSeparatorItem());
    EXPECT_EQ(TitleOf(native->itemAtIndex(2)), "x");
    EXPECT_STREQ(native->itemAtIndex(2)->keyEquivalent()->UTF8String(), "");
    EXPECT_FALSE(native->autoenablesItems());
    ASSERT_EQ(menu.GetItems().size(), 3u);
    // Items without an action or sub-menu still take a place here as null, which keeps these
    // indices equal to the native ones: x is entry 2 in both.
    EXPECT_EQ(menu.GetItems()[0], nullptr);
    EXPECT_EQ(menu.GetItems()[1], nullptr);
    ASSERT_NE(menu.GetItems()[2], nullptr);
    EXPECT_EQ(menu.GetItems()[2]->index, 2);
    EXPECT_EQ(menu.GetItemAction(2), static_cast<Orvex::Core::ICommand*>(&x));
    // 0 and 1 are the null entries, while -1 and 3 lie just outside the three items; both kinds
    // answer null.
    for (int index : {-1, 0, 1, 3})
    {
        EXPECT_EQ(menu.GetItemAction(index), nullptr) << "index " << index;
    }

    Choose(native, 0);
    EXPECT_TRUE(log.empty());
    Choose(native, 2);
    EXPECT_EQ(log, (CLog{"run x"}));
    menu.OnItemChosen(7); // no such item
    EXPECT_EQ(log, (CLog{"run x"}));
}

TEST_F(MenuTest, ActionItemFollowsTheActionsEnabledState)
{
    CTestAction x(log, "x");
    CTestAction y(log, "y");
    // Disabled before it is added, so the new native item has to take over the state that the
    // action already has.
    x.SetEnabled(false);
    CMenu menu("Edit");
    menu.AddAction(&y, false);
    menu.AddAction(&x, false);
    NSMenu* native = menu.GetNativeMenu();
    EXPECT_TRUE(native->itemAtIndex(0)->isEnabled());
    EXPECT_FALSE(native->itemAtIndex(1)->isEnabled());

    // The native items are not rebuilt: a change of the action reaches the item that already
    // stands in the menu, and just that one.
    x.SetEnabled(true);
    EXPECT_TRUE(native->itemAtIndex(1)->isEnabled());
    y.SetEnabled(false);
    EXPECT_FALSE(native->itemAtIndex(0)->isEnabled());
    EXPECT_TRUE(native->itemAtIndex(1)->isEnabled());
}

TEST_F(MenuTest, TitlesComeFromTheMenuAndGoToItsSubMenuItem)
{
    CMenu presets("Factory Presets");
    // A null title is accepted and reads back as an empty string, not as null.
    CMenu untitled(nullptr);
    CPopupMenu popup;
    EXPECT_STREQ(presets.GetTitle(), "Factory Presets");
    EXPECT_STREQ(untitled.GetTitle(), "");
    EXPECT_STREQ(popup.GetTitle(), "");

    popup.AddSubMenu(&presets, false);
    NSMenuItem* item = popup.GetNativeMenu()->itemAtIndex(0);
    EXPECT_EQ(TitleOf(item), "Factory Presets");
    EXPECT_EQ(item->submenu(), presets.GetNativeMenu());
    EXPECT_EQ(item->action(), nullptr);
    ASSERT_NE(popup.GetItems()[0], nullptr);
    EXPECT_EQ(popup.GetItems()[0]->subMenu.Get(), static_cast<IMenu*>(&presets));
    EXPECT_EQ(popup.GetItemAction(0), nullptr) << "a sub-menu item runs nothing";
}

TEST_F(MenuTest, CheckMarksGoOnTheItemAtTheIndex)
{
    CMenu menu("Skins");
    menu.AddItem("A");
    menu.AddItem("B");
    menu.SetItemChecked(1, true);
    EXPECT_EQ(menu.GetNativeMenu()->itemAtIndex(0)->state(), 0);
    EXPECT_EQ(menu.GetNativeMenu()->itemAtIndex(1)->state(), 1);
    menu.SetItemChecked(1, false);
    EXPECT_EQ(menu.GetNativeMenu()->itemAtIndex(1)->state(), 0);
    // With two items, 2 is one past the end and -1 is before the start; neither may touch an item
    // or add one.
    menu.SetItemChecked(2, true);
    menu.SetItemChecked(-1, true);
    EXPECT_EQ(menu.GetNativeMenu()->numberOfItems(), 2);
}

TEST_F(MenuTest, OwnedItemsAreDeletedWithTheMenuAndBorrowedOnesAreLetGo)
{
    CTestAction borrowed(log, "borrowed");
    {
        CMenu menu("Main");
        menu.AddAction(new CTestAction(log, "owned"), true);
        menu.AddAction(&borrowed, false);
        CLoggingMenu* sub = new CLoggingMenu(log, "Sub");
        sub->AddAction(new CTestAction(log, "inner"), true);
        menu.AddSubMenu(sub, true);
    }
    // Items go in index order, and the borrowed one leaves no entry. The sub-menu's own destructor
    // logs before its base destructor deletes "inner". There is no "empty" entry, so destruction
    // does not pass through the overridden RemoveAllItems.
    EXPECT_EQ(log, (CLog{"delete owned", "delete menu Sub", "delete inner"}));

    // The borrowed action no longer reaches the menu that is gone.
    log.clear();
    // Two opposite calls, so at least one of them changes the state, whichever it was before.
    borrowed.SetEnabled(false);
    borrowed.SetEnabled(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, RecursiveRemovalEmptiesTheSubMenuBeforeDeletingIt)
{
    CLoggingMenu* sub = new CLoggingMenu(log, "Sub");
    sub->AddAction(new CTestAction(log, "inner"), true);
    {
        CMenu menu("Main");
        menu.AddSubMenu(sub, true);
        menu.AddAction(new CTestAction(log, "owned"), true);
        menu.RemoveAllItems(true);
        // Unlike plain destruction, the recursive removal empties the sub-menu first, so "inner"
        // is deleted while its menu still exists. The next item, "owned", follows once the
        // sub-menu is gone.
        EXPECT_EQ(log, (CLog{"empty recursively Sub", "delete inner", "delete menu Sub",
                             "delete owned"}));
        EXPECT_TRUE(menu.GetItems().empty());
        // Cleared so that a second deletion during the menu's destruction would show up as a new
        // entry.
        log.clear();
    }
    EXPECT_TRUE(log.empty()) << "the destruction finds no items";
}

TEST_F(MenuTest, ItemsAddedAfterRemovalRunTheirOwnActions)
{
    CTestAction a(log, "a");
    CTestAction b(log, "b");
    CTestAction c(log, "c");
    CMenu menu("Main");
    menu.AddAction(&a, false);
    menu.AddAction(&b, false);
    menu.RemoveAllItems(false);
    EXPECT_EQ(menu.GetNativeMenu()->numberOfItems(), 0);

    menu.AddAction(&c, false);
    ASSERT_EQ(menu.GetNativeMenu()->numberOfItems(), 1);
    EXPECT_EQ(TitleOf(menu.GetNativeMenu()->itemAtIndex(0)), "c");
    // c now has index 0, which was a's before the removal; a stale entry would log "run a" here.
    Choose(menu.GetNativeMenu(), 0);
    EXPECT_EQ(log, (CLog{"run c"}));
    c.SetEnabled(false);
    EXPECT_FALSE(menu.GetNativeMenu()->itemAtIndex(0)->isEnabled());
    a.SetEnabled(false); // unhooked: touches nothing
    EXPECT_FALSE(menu.GetNativeMenu()->itemAtIndex(0)->isEnabled());
}

TEST_F(MenuTest, MissingActionOrSubMenuAddsNothing)
{
    CMenu menu("Main");
    // Passing true for ownership makes no difference when there is no object: no item is added,
    // not even an empty one.
    menu.AddAction(nullptr, true);
    menu.AddSubMenu(nullptr, true);
    EXPECT_EQ(menu.GetNativeMenu()->numberOfItems(), 0);
    EXPECT_TRUE(menu.GetItems().empty());
}

} // namespace
