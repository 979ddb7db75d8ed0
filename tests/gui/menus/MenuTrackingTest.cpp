/*
 * Tests menu tracking itself, using native menus and a pop-up cell without the toolkit's menu
 * classes. The fixture's items send "picked:" to an object of a class made at run time, and that
 * method logs the title of the item it receives. A test names an item in choice.choose and tracks
 * the menu, then compares the answer and the log, since a refused item must neither be returned
 * nor send its action.
 */
#include "tests/gui/menus/MenuTestSupport.h"

#include <AppKit/NSPopUpButtonCell.h>

using namespace MenuTest;

namespace
{

// A target class whose "picked:" logs the item's title.
CLog* targetLog = nullptr;

// Has the shape of a method: receiver, selector, sender. No context can be passed in, which is why
// the log is reached through a file-level pointer.
void Picked(id, SEL, id item)
{
    targetLog->push_back("picked " + TitleOf(static_cast<NSMenuItem*>(item)));
}

Class TargetClass()
{
    // Built once per process, since the runtime does not allow two classes of the same name and
    // each test's SetUp asks for this one.
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSObject::classObject(), "MenuTest_Target", 0);
        class_addMethod(made, OBJC_SEL("picked:"), objc_imp(&Picked), objc_imp_types(&Picked));
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

class MenuTrackingTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        // Runs first because it makes the autorelease pool that the strings created by Add go
        // into.
        MenuFixture::SetUp();
        targetLog = &log;
        target = NSObject::alloc()->init();
        // Turning a plain NSObject into the new class works because the class adds no instance
        // variables, so both have the same size.
        object_setClass(target, TargetClass());
        menu = NSMenu::alloc()->init();
    }

    void TearDown() override
    {
        // The items go before their target, since a menu item does not retain its target.
        menu->release();
        target->release();
        targetLog = nullptr;
        MenuFixture::TearDown();
    }

    // Returns a borrowed pointer: after the release the menu's own reference keeps the item alive,
    // so it must not be used once the item has left the menu.
    NSMenuItem* Add(NSMenu* to, const char* title, const char* action)
    {
        NSString* text = NSString::stringWithUTF8String(title);
        NSMenuItem* item = NSMenuItem::alloc()->initWithTitle_action_keyEquivalent(
            text, action != nullptr ? sel_registerName(action) : nullptr,
            NSString::stringWithUTF8String(""));
        item->setTarget(target);
        to->addItem(item);
        item->release();
        return item;
    }

    NSObject* target = nullptr;
    NSMenu* menu = nullptr;
};

TEST_F(MenuTrackingTest, OnlyAnEnabledItemWithAnActionOfTheTrackedMenusIsChosen)
{
    // With automatic enabling on, the state would be worked out from the target and the setEnabled
    // call below would not count.
    menu->setAutoenablesItems(NO);
    NSMenuItem* plain = Add(menu, "Plain", "picked:");
    NSMenuItem* disabled = Add(menu, "Disabled", "picked:");
    disabled->setEnabled(NO);
    NSMenuItem* noAction = Add(menu, "No action", nullptr);
    NSMenu* sub = NSMenu::alloc()->init();
    sub->setAutoenablesItems(NO);
    NSMenuItem* inner = Add(sub, "Inner", "picked:");
    // The opener gets the same action and target as a choosable item, so its refusal comes from
    // having a sub-menu.
    NSMenuItem* opener = Add(menu, "Sub", "picked:");
    menu->setSubmenu_forItem(sub, opener);
    sub->release();
    menu->addItem(NSMenuItem::separatorItem());
    NSMenu* other = NSMenu::alloc()->init();
    // A choosable item in itself, refused because its menu is neither the tracked one nor a
    // sub-menu of it.
    NSMenuItem* stranger = Add(other, "Stranger", "picked:");

    const struct
    {
        NSMenuItem* item;
        bool chosen;
    } cases[] = {{plain, true},
                 {disabled, false},
                 {noAction, false},
                 {inner, true},
                 {opener, false},
                 {stranger, false},
                 {menu->itemAtIndex(4), false}};
    for (const auto& row : cases)
    {
        log.clear();
        choice.choose = row.item;
        NSMenuItem* answer = OrvexTrackMenu(menu, NSMakeRect(1, 2, 3, 4), nullptr, plain);
        EXPECT_EQ(answer, row.chosen ? row.item : nullptr) << TitleOf(row.item);
        EXPECT_EQ(log, row.chosen ? CLog{"picked " + TitleOf(row.item)} : CLog{})
            << TitleOf(row.item);
    }
    EXPECT_EQ(choice.frame.origin.y, 2.0f);
    EXPECT_EQ(choice.highlighted, plain);
    other->release();

    OrvexSetMenuResponder(nullptr, nullptr);
    EXPECT_EQ(OrvexTrackMenu(menu, NSMakeRect(0, 0, 1, 1), nullptr, nullptr), nullptr)
        << "without responder the menu is dismissed";
}

TEST_F(MenuTrackingTest, AutoenablingEnablesWhatTheTargetAnswers)
{
    NSMenuItem* answered = Add(menu, "Answered", "picked:");
    NSMenuItem* unanswered = Add(menu, "Unanswered", "unknown:");
    unanswered->setEnabled(YES);
    EXPECT_TRUE(menu->autoenablesItems());
    choice.choose = unanswered;
    EXPECT_EQ(OrvexTrackMenu(menu, NSMakeRect(0, 0, 1, 1), nullptr, nullptr), nullptr);
    answered->setEnabled(NO);
    choice.choose = answered;
    EXPECT_EQ(OrvexTrackMenu(menu, NSMakeRect(0, 0, 1, 1), nullptr, nullptr), answered);
    EXPECT_EQ(log, (CLog{"picked Answered"}));
}

TEST_F(MenuTrackingTest, PopUpCellSelectsAndChecksTheChoiceUnlessToldNotTo)
{
    menu->setAutoenablesItems(NO);
    NSMenuItem* first = Add(menu, "First", "picked:");
    NSMenuItem* second = Add(menu, "Second", "picked:");
    NSPopUpButtonCell* cell =
        NSPopUpButtonCell::alloc()->initTextCell_pullsDown(NSString::stringWithUTF8String(""), NO);
    EXPECT_TRUE(cell->altersStateOfSelectedItem());
    cell->setMenu(menu);
    EXPECT_EQ(cell->indexOfSelectedItem(), -1);
    cell->selectItemAtIndex(0);
    first->setState(1);

    choice.choose = second;
    cell->performClickWithFrame_inView(NSMakeRect(0, 0, 10, 10), nullptr);
    EXPECT_EQ(choice.highlighted, first);
    EXPECT_EQ(cell->selectedItem(), second);
    EXPECT_EQ(first->state(), 0);
    EXPECT_EQ(second->state(), 1);
    EXPECT_EQ(log, (CLog{"picked Second"}));

    cell->setAltersStateOfSelectedItem(NO);
    choice.choose = first;
    cell->performClickWithFrame_inView(NSMakeRect(0, 0, 10, 10), nullptr);
    EXPECT_EQ(cell->indexOfSelectedItem(), 0);
    EXPECT_EQ(first->state(), 0);
    EXPECT_EQ(second->state(), 1);

    menu->removeItemAtIndex(0);
    EXPECT_EQ(cell->indexOfSelectedItem(), -1) << "the selection left with its item";
    cell->selectItemAtIndex(5);
    EXPECT_EQ(cell->selectedItem(), nullptr);
    cell->release();
}

} // namespace
