/*
 * Checks a drop-down list against its native pop-up button: adding items, choosing one as the user
 * or from code, and keeping a font until creation. The list needs its native button before it can
 * hold items. For a user's choice the test installs a menu responder that picks an item in place
 * of a person, then clicks the list; the list calls its handler, which logs the calls in order.
 */
#include "tests/gui/controls/ControlsTestSupport.h"

#include "graphics/CFont.h"
#include "graphics/CFontDescription.h"
#include "gui/Widgets/CDropDownListWidgetBase.h"

#include <AppKit/NSMenu.h>
#include <AppKit/NSPopUpButton.h>

#include <string>
#include <vector>

using namespace Orvex;
using GUITest::ControlsTest;

namespace
{

typedef std::vector<std::string> CLog;

class CTestList : public GUI::Widgets::CDropDownListWidgetBase, public IDropDownListEventsHandler
{
public:
    IDropDownListEventsHandler& GetSelectionHandler() override { return *this; }
    // Records the native selection at the first callback, which tells whether the button already
    // shows the new item by then.
    void OnSelectionBegin() override { log.push_back("begin shows " + Shown()); }
    void OnItemSelected(int index) override { log.push_back("item " + std::to_string(index)); }
    void OnSelectionEnd(int index) override { log.push_back("end " + std::to_string(index)); }
    std::string Shown()
    {
        NSPopUpButton* button = objc_as<NSPopUpButton>(GetSystemHandle());
        // Cocoa answers -1 when nothing is selected, so -2 keeps the case of no native button
        // apart.
        return std::to_string(button != nullptr ? button->indexOfSelectedItem() : -2);
    }

    CLog log;
};

// The menu responder: chooses the item at the index in the context.
NSMenuItem* Choose(NSMenu* menu, NSRect, NSView*, NSMenuItem*, void* context)
{
    // The context points to the test's own index variable, which must stay alive while the
    // responder is installed.
    return menu->itemAtIndex(*static_cast<NSInteger*>(context));
}

class DropDownListTest : public ControlsTest
{
protected:
    void TearDown() override
    {
        // The responder is kept outside the fixture and its context points to a test's local
        // variable. Clearing it here also covers tests that end early on a failed assertion.
        OrvexSetMenuResponder(nullptr, nullptr);
        ControlsTest::TearDown();
    }
};

TEST_F(DropDownListTest, WithoutNativeControlItemsAreNotAdded)
{
    CTestList list;
    EXPECT_EQ(0, list.AddItem("a"));
    // Still 0, because the first item was not stored and the count did not grow.
    EXPECT_EQ(0, list.AddItem("b"));
    EXPECT_EQ(0, list.GetItemCount());
    list.SelectItem(1);
    EXPECT_EQ(7, list.ReserveItems(7, 12));
}

TEST_F(DropDownListTest, AddItemAnswersTheIndexOfTheNewItem)
{
    CTestList list;
    ASSERT_TRUE(list.CreateInWidget(&root));
    NSPopUpButton* button = objc_as<NSPopUpButton>(list.GetSystemHandle());
    ASSERT_NE(nullptr, button);
    EXPECT_FALSE(button->pullsDown());
    EXPECT_FALSE(button->autoenablesItems());
    EXPECT_EQ(0, list.AddItem("Low"));
    // A null text still makes an item, with an empty title, so the following indices move on by
    // one.
    EXPECT_EQ(1, list.AddItem(nullptr));
    EXPECT_EQ(2, list.AddItem("High"));
    EXPECT_EQ(3, list.AddItem("Max")) << "a list with 3 items answers 3";
    EXPECT_EQ(4, list.GetItemCount());
    EXPECT_STREQ("", button->itemAtIndex(1)->title()->UTF8String());
    EXPECT_EQ(OBJC_SEL("menuItemSelected:"), button->itemAtIndex(3)->action());
}

TEST_F(DropDownListTest, UserChoiceShowsTheItemThenCallsTheHandlerInOrder)
{
    CTestList list;
    ASSERT_TRUE(list.CreateInWidget(&root));
    list.AddItem("a");
    list.AddItem("b");
    list.AddItem("c");
    // Index 2 is "c", the last of the three items.
    NSInteger choice = 2;
    OrvexSetMenuResponder(&Choose, &choice);
    ClickAt(list, 20, 12);
    EXPECT_EQ((CLog{"begin shows 2", "item 2", "end 2"}), list.log);

    list.log.clear();
    list.SelectItem(1);
    EXPECT_EQ("1", list.Shown());
    EXPECT_TRUE(list.log.empty()) << "selecting from code calls no handler";
}

TEST_F(DropDownListTest, FontIsKeptAndAppliedAtCreation)
{
    CTestList list;
    Graphics::CFontDescription description;
    description.SetHeight(20); // 15 points
    Graphics::CFont font(description);
    // There is no native button yet, so the list has to hold the font until creation.
    list.SetFont(font);
    list.SetFont(font); // the previous clone goes
    ASSERT_TRUE(list.CreateInWidget(&root));
    NSPopUpButton* button = objc_as<NSPopUpButton>(list.GetSystemHandle());
    ASSERT_NE(nullptr, button->font());
    // Adding a half before the cast rounds to the nearest whole point, so 14.9 would count as 15
    // and not as 14.
    EXPECT_EQ(15, static_cast<int>(button->font()->pointSize() + 0.5f));
}

} // namespace
