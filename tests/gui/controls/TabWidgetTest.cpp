/*
 * Checks a tab widget against the NSTabView behind it: which index it answers, how added pages
 * become native items, and what a removal leaves. The fixture tests create the widget in the root,
 * add the pages and read the outcome through TabViewOf. Without a native view the widget can
 * answer just the index it was last given.
 */
#include "tests/gui/controls/ControlsTestSupport.h"

#include "gui/CCustomWidget.h"
#include "gui/Widgets/CTabWidget.h"

#include <AppKit/NSTabView.h>

using namespace Orvex;
using GUITest::ControlsTest;

namespace
{

class CPage : public GUI::CCustomWidget
{
};

NSTabView* TabViewOf(GUI::IWidget& widget)
{
    return objc_as<NSTabView>(widget.GetSystemHandle());
}

TEST(TabWidgetTest, WithoutNativeTabViewTheStoredIndexIsAnswered)
{
    GUI::Widgets::CTabWidget tabs;
    EXPECT_EQ(-1, tabs.GetSelectedTab());
    CPage page;
    tabs.AddTab(&page, "A");
    // No tab is left at this point, yet the 3 selected next is answered as it was given, since
    // there is no native selection to ask.
    tabs.RemoveAllTabs();
    tabs.SelectTab(3);
    EXPECT_EQ(3, tabs.GetSelectedTab());
    EXPECT_FALSE(page.HasSystemObject()) << "AddTab shows nothing";
}

TEST_F(ControlsTest, PagesAreCreatedInTheTabWidgetAndTheFirstIsShown)
{
    GUI::Widgets::CTabWidget tabs;
    CPage first;
    CPage second;
    tabs.SelectTab(1); // applied at creation, when there are no tabs yet
    ASSERT_TRUE(tabs.CreateInWidget(&root));
    NSTabView* tabView = TabViewOf(tabs);
    ASSERT_NE(nullptr, tabView);
    EXPECT_NE(nil, tabView->delegate());
    tabs.AddTab(&first, "One");
    tabs.AddTab(&second, nullptr);
    ASSERT_EQ(2, tabView->numberOfTabViewItems());
    EXPECT_TRUE(first.HasSystemObject());
    EXPECT_EQ(first.GetSystemHandle(), tabView->tabViewItemAtIndex(0)->view());
    EXPECT_STREQ("One", tabView->tabViewItemAtIndex(0)->label()->UTF8String());
    EXPECT_STREQ("", tabView->tabViewItemAtIndex(1)->label()->UTF8String());
    EXPECT_EQ(tabView->tabViewItemAtIndex(0), tabView->selectedTabViewItem());
    // The index 1 selected before creation does not win: the native view shows item 0, and that is
    // the answer.
    EXPECT_EQ(0, tabs.GetSelectedTab());
    EXPECT_EQ(0, first.GetPosition().x);
    EXPECT_EQ(0, first.GetPosition().y);
}

TEST_F(ControlsTest, SelectTabOutOfRangeStoresTheIndexAndSelectsNothing)
{
    GUI::Widgets::CTabWidget tabs;
    CPage first;
    CPage second;
    ASSERT_TRUE(tabs.CreateInWidget(&root));
    tabs.AddTab(&first, "One");
    tabs.AddTab(&second, "Two");
    tabs.SelectTab(1);
    EXPECT_EQ(1, tabs.GetSelectedTab());
    tabs.SelectTab(5);
    // With two tabs, 5 names no item, so the native selection stays at 1.
    EXPECT_EQ(TabViewOf(tabs)->tabViewItemAtIndex(1), TabViewOf(tabs)->selectedTabViewItem());
    EXPECT_EQ(1, tabs.GetSelectedTab()) << "the tab the native tab view shows";
}

TEST_F(ControlsTest, UserChoiceOfATabIsStored)
{
    GUI::Widgets::CTabWidget tabs;
    // The size makes room for the click at x 130, y 12, which has to land inside the widget.
    tabs.SetSize(Core::C2DPoint(250, 150));
    CPage first;
    CPage second;
    ASSERT_TRUE(tabs.CreateInWidget(&root));
    tabs.AddTab(&first, "One");
    tabs.AddTab(&second, "Two");
    // The second tab of the row along the top edge.
    ClickAt(tabs, 10 + 80 + 40, 12);
    EXPECT_EQ(TabViewOf(tabs)->tabViewItemAtIndex(1), TabViewOf(tabs)->selectedTabViewItem());
    EXPECT_EQ(1, tabs.GetSelectedTab());
}

TEST_F(ControlsTest, RemoveAllTabsKeepsTheDelegate)
{
    GUI::Widgets::CTabWidget tabs;
    CPage first;
    CPage second;
    ASSERT_TRUE(tabs.CreateInWidget(&root));
    tabs.AddTab(&first, "One");
    tabs.AddTab(&second, "Two");
    // Read before the removal, so the comparison below shows that the same object is still set and
    // not a new one.
    id delegate = TabViewOf(tabs)->delegate();
    tabs.RemoveAllTabs();
    EXPECT_EQ(0, TabViewOf(tabs)->numberOfTabViewItems());
    EXPECT_EQ(delegate, TabViewOf(tabs)->delegate());
    EXPECT_EQ(nullptr, TabViewOf(tabs)->selectedTabViewItem());
}

} // namespace
