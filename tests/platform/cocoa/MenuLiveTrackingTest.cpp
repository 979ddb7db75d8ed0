// Live menu tracking on the offscreen back end: a menu-window observer stands for the user, who
// sees each menu window once it is shown and answers with posted events.

#include <AppKit/AppKit.h>
#include <AppKit/NSButton.h>
#include <AppKit/NSPopUpButtonCell.h>
#include <AppKit/OrvexDisplay.h>
#include <gtest/gtest.h>

#include "tests/support/WaitFor.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> picks;

void Picked(id, SEL, id item)
{
    picks.push_back(static_cast<NSMenuItem*>(item)->title()->UTF8String());
}

Class TargetClass()
{
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSObject::classObject(), "MenuLiveTest_Target", 0);
        class_addMethod(made, OBJC_SEL("picked:"), objc_imp(&Picked), objc_imp_types(&Picked));
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

struct Opened
{
    NSMenu* menu;
    NSWindow* window; // valid while the menu is open
    NSRect frame;     // when it opened
};

// What the user does when a menu window shows: called with the windows open so far.
using CUser = std::function<void(const std::vector<Opened>&)>;

std::vector<Opened> opened;
CUser user;

void Observe(NSMenu* menu, NSWindow* window, void*)
{
    opened.push_back({menu, window, window->frame()});
    if (user)
    {
        user(opened);
    }
}

CGFloat MidY(NSRect rect)
{
    return rect.origin.y + rect.size.height / 2;
}

NSPoint Centre(NSRect rect)
{
    return NSMakePoint(rect.origin.x + rect.size.width / 2, MidY(rect));
}

// Runs the call once, after the delay, from the run loop (in every common mode).
void After(CFTimeInterval delay, std::function<void()> call)
{
    CFRunLoopTimerRef timer = CFRunLoopTimerCreateWithHandler(
        nullptr, CFAbsoluteTimeGetCurrent() + delay, 0, 0, 0,
        [call](CFRunLoopTimerRef) { call(); });
    CFRunLoopAddTimer(CFRunLoopGetMain(), timer, kCFRunLoopCommonModes);
    CFRelease(timer);
}

// Runs the call once, from the run loop (in every common mode), as soon as the condition holds
// however long the machine takes to get there; at the latest after a hang guard's time, so that
// a condition that never comes fails the test instead of leaving it running.
void When(std::function<bool()> condition, std::function<void()> call)
{
    const CFAbsoluteTime giveUp = CFAbsoluteTimeGetCurrent() + OrvexTest::kPatience;
    CFRunLoopTimerRef timer =
        CFRunLoopTimerCreateWithHandler(nullptr, CFAbsoluteTimeGetCurrent() + 0.005, 0.005, 0, 0,
                                        [condition, call, giveUp](CFRunLoopTimerRef self)
                                        {
                                            if (condition() || CFAbsoluteTimeGetCurrent() > giveUp)
                                            {
                                                CFRunLoopTimerInvalidate(self);
                                                call();
                                            }
                                        });
    CFRunLoopAddTimer(CFRunLoopGetMain(), timer, kCFRunLoopCommonModes);
    CFRelease(timer);
}

std::string Utf8(unichar c)
{
    std::string text;
    if (c < 0x80)
    {
        text += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        text += static_cast<char>(0xc0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3f));
    }
    else
    {
        text += static_cast<char>(0xe0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (c & 0x3f));
    }
    return text;
}

NSEvent* MouseEvent(NSEventType type, NSWindow* window, NSPoint location, NSTimeInterval time)
{
    return NSEvent::
        mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, location, 0, time, window->windowNumber(), nullptr, 0, 1, 1);
}

// Posted after the events posted before; a time of 0 is none.
void PostMouse(NSEventType type, NSWindow* window, NSPoint location, NSTimeInterval time = 0)
{
    NSApp->postEvent_atStart(MouseEvent(type, window, location, time), NO);
}

// What a press on the opener view does (its mouseDown:).
std::function<void()> onPress;

void OpenerMouseDown(id, SEL, id)
{
    if (onPress)
    {
        onPress();
    }
}

Class OpenerViewClass()
{
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSView::classObject(), "MenuLiveTest_Opener", 0);
        class_addMethod(made, OBJC_SEL("mouseDown:"), objc_imp(&OpenerMouseDown), "v@:@");
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

// A press and release over the item of the menu window.
void PostClick(NSWindow* window, NSInteger index)
{
    const NSPoint at = Centre(OrvexMenuItemRect(window, index));
    PostMouse(NSMouseMoved, window, at);
    PostMouse(NSLeftMouseDown, window, at);
    PostMouse(NSLeftMouseUp, window, at);
}

void PostKey(NSWindow* window, unichar key)
{
    NSString* characters = NSString::stringWithUTF8String(Utf8(key).c_str());
    NSApp->postEvent_atStart(
        NSEvent::
            keyEventWithType_location_modifierFlags_timestamp_windowNumber_context_characters_charactersIgnoringModifiers_isARepeat_keyCode(
                NSKeyDown, NSZeroPoint, 0, 0, window->windowNumber(), nullptr, characters,
                characters, NO, 0),
        NO);
}

class MenuLiveTrackingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        picks.clear();
        opened.clear();
        user = nullptr;
        pool = NSAutoreleasePool::alloc()->init();
        target = NSObject::alloc()->init();
        object_setClass(target, TargetClass());
        // One, ---, Two (disabled), Sub > (A, B), Three (checked)
        menu = NSMenu::alloc()->initWithTitle(NSString::string());
        menu->setAutoenablesItems(NO);
        Add(menu, "One");
        menu->addItem(NSMenuItem::separatorItem());
        Add(menu, "Two")->setEnabled(NO);
        submenu = NSMenu::alloc()->initWithTitle(NSString::stringWithUTF8String("Sub"));
        submenu->setAutoenablesItems(NO);
        Add(submenu, "A");
        Add(submenu, "B");
        NSMenuItem* sub = NSMenuItem::alloc()->initWithTitle_action_keyEquivalent(
            NSString::stringWithUTF8String("Sub"), nullptr, NSString::string());
        menu->addItem(sub);
        menu->setSubmenu_forItem(submenu, sub);
        sub->release();
        Add(menu, "Three")->setState(1);
        OrvexSetMenuWindowObserver(&Observe, nullptr);
        // A menu the user's steps left open fails the test instead of leaving it running.
        hangGuard = CFRunLoopTimerCreateWithHandler(
            nullptr, CFAbsoluteTimeGetCurrent() + OrvexTest::kPatience, 0, 0, 0,
            [](CFRunLoopTimerRef)
            {
                if (NSWindow* open = OpenMenuWindow())
                {
                    ADD_FAILURE() << "the menu was still open after " << OrvexTest::kPatience
                                  << " s";
                    PostKey(open, 0x1b);
                }
            });
        CFRunLoopAddTimer(CFRunLoopGetMain(), hangGuard, kCFRunLoopCommonModes);
    }
    void TearDown() override
    {
        CFRunLoopTimerInvalidate(hangGuard);
        CFRelease(hangGuard);
        OrvexSetMenuWindowObserver(nullptr, nullptr);
        user = nullptr;
        submenu->release();
        menu->release();
        target->release();
        pool->drain();
    }

    NSMenuItem* Add(NSMenu* to, const char* title)
    {
        NSMenuItem* item = NSMenuItem::alloc()->initWithTitle_action_keyEquivalent(
            NSString::stringWithUTF8String(title), OBJC_SEL("picked:"), NSString::string());
        item->setTarget(target);
        to->addItem(item);
        item->release();
        return item;
    }

    NSMenuItem* Track()
    {
        return OrvexTrackMenu(menu, NSMakeRect(300, 400, 10, 10), nullptr, nullptr);
    }

    static NSWindow* OpenMenuWindow()
    {
        NSArray* windows = NSApp->windows();
        for (NSUInteger i = 0; i < windows->count(); ++i)
        {
            NSWindow* window = static_cast<NSWindow*>(windows->objectAtIndex(i));
            if (window->level() == NSPopUpMenuWindowLevel && window->isVisible())
            {
                return window;
            }
        }
        return nullptr;
    }
    static bool AnyMenuWindowVisible() { return OpenMenuWindow() != nullptr; }

    CFRunLoopTimerRef hangGuard = nullptr;
    NSAutoreleasePool* pool = nullptr;
    NSObject* target = nullptr;
    NSMenu* menu = nullptr;
    NSMenu* submenu = nullptr;
};

} // namespace

TEST_F(MenuLiveTrackingTest, ClickOnAnItemChoosesItAndRunsItsActionAfterTheMenuCloses)
{
    user = [](const std::vector<Opened>& windows) { PostClick(windows[0].window, 4); };
    NSMenuItem* chosen = Track();
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen->title()->UTF8String(), "Three");
    EXPECT_EQ(picks, std::vector<std::string>{"Three"});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].menu, menu);
    EXPECT_FALSE(AnyMenuWindowVisible());
}

TEST_F(MenuLiveTrackingTest, MenuWindowShowsItsItemsAtTheFrameAboveOtherWindows)
{
    user = [](const std::vector<Opened>& windows)
    {
        NSWindow* window = windows[0].window;
        EXPECT_EQ(window->level(), NSPopUpMenuWindowLevel);
        EXPECT_TRUE(window->isVisible());
        // The first row's top is a little above the frame's top, the window a little left of
        // its left edge: the pointer that opened the menu rests on the first item.
        const NSRect frame = window->frame();
        EXPECT_FLOAT_EQ(frame.origin.x, 297);
        EXPECT_FLOAT_EQ(NSMaxY(frame) - (window->contentView()->bounds().size.height -
                                         NSMaxY(OrvexMenuItemRect(window, 0))),
                        413);
        // A separator row is thinner than an item row; no rect past the items.
        EXPECT_LT(OrvexMenuItemRect(window, 1).size.height,
                  OrvexMenuItemRect(window, 0).size.height);
        EXPECT_TRUE(NSIsEmptyRect(OrvexMenuItemRect(window, 5)));
        // The row under the pointer is highlighted in the drawing.
        PostMouse(NSMouseMoved, window, Centre(OrvexMenuItemRect(window, 0)));
        PostKey(window, 0x1b);
    };
    EXPECT_EQ(Track(), nullptr);
}

TEST_F(MenuLiveTrackingTest, HighlightFollowsThePointerOverEnabledItemsAndIsDrawn)
{
    std::vector<NSInteger> highlights;
    std::vector<uint32_t> colours; // at the right end of row 0
    auto sample = [&](NSWindow* window)
    {
        highlights.push_back(OrvexMenuHighlightedIndex(window));
        void* data = nullptr;
        size_t width = 0;
        size_t height = 0;
        size_t bytesPerRow = 0;
        ASSERT_TRUE(OrvexWindowGetBackingStore(window, &data, &width, &height, &bytesPerRow));
        const size_t y = height - static_cast<size_t>(MidY(OrvexMenuItemRect(window, 0)));
        colours.push_back(static_cast<uint32_t*>(data)[y * (bytesPerRow / 4) + width - 6] &
                          0xffffff);
    };
    user = [&](const std::vector<Opened>& windows)
    {
        NSWindow* window = windows[0].window;
        sample(window); // nothing highlighted at first
        // Each sample is taken once the menu has taken the move (it draws as it highlights).
        PostMouse(NSMouseMoved, window, Centre(OrvexMenuItemRect(window, 0)));
        When([window] { return OrvexMenuHighlightedIndex(window) == 0; },
             [&, window]()
             {
                 sample(window); // One
                 PostMouse(NSMouseMoved, window, Centre(OrvexMenuItemRect(window, 2)));
                 When([window] { return OrvexMenuHighlightedIndex(window) != 0; },
                      [&, window]()
                      {
                          sample(window); // the disabled Two: no highlight
                          PostKey(window, 0x1b);
                      });
             });
    };
    EXPECT_EQ(Track(), nullptr);
    EXPECT_EQ(highlights, (std::vector<NSInteger>{-1, 0, -1}));
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours[0], colours[2]);
    EXPECT_NE(colours[0], colours[1]);
    // The highlight is blue (B G R X words).
    EXPECT_GT(colours[1] & 0xff, (colours[1] >> 16) & 0xff);
    EXPECT_TRUE(picks.empty());
}

TEST_F(MenuLiveTrackingTest, KeyboardMovesOverSeparatorsAndDisabledItemsIntoTheSubmenu)
{
    user = [](const std::vector<Opened>& windows)
    {
        NSWindow* window = windows.back().window;
        if (windows.size() == 1)
        {
            // Down: One; Down: Sub (past the separator and the disabled Two); Right: open it.
            PostKey(window, NSDownArrowFunctionKey);
            PostKey(window, NSDownArrowFunctionKey);
            PostKey(window, NSRightArrowFunctionKey);
        }
        else
        {
            // In the sub-menu A is highlighted; Down: B; Return chooses it.
            PostKey(window, NSDownArrowFunctionKey);
            PostKey(window, '\r');
        }
    };
    NSMenuItem* chosen = Track();
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen->title()->UTF8String(), "B");
    EXPECT_EQ(picks, std::vector<std::string>{"B"});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].menu, submenu);
    // The sub-menu opens beside the menu.
    EXPECT_GE(opened[1].frame.origin.x, NSMaxX(opened[0].frame) - 4);
}

TEST_F(MenuLiveTrackingTest, PointerRestingOnASubmenuItemOpensItAndAClickThereChooses)
{
    user = [](const std::vector<Opened>& windows)
    {
        if (windows.size() == 1)
        {
            PostMouse(NSMouseMoved, windows[0].window,
                      Centre(OrvexMenuItemRect(windows[0].window, 3)));
        }
        else
        {
            PostClick(windows[1].window, 0);
        }
    };
    NSMenuItem* chosen = Track();
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen->title()->UTF8String(), "A");
}

TEST_F(MenuLiveTrackingTest, EscapeAndAPressOutsideCancelWithoutRunningAnything)
{
    struct Case
    {
        const char* name;
        std::function<void(NSWindow*)> act;
    };
    const std::vector<Case> cases = {
        {"escape", [](NSWindow* window) { PostKey(window, 0x1b); }},
        {"press outside",
         [](NSWindow* window)
         {
             PostMouse(NSLeftMouseDown, window, NSMakePoint(-50, -50));
             PostMouse(NSLeftMouseUp, window, NSMakePoint(-50, -50));
         }},
        {"disabled item then escape",
         [](NSWindow* window)
         {
             PostClick(window, 2);
             PostClick(window, 1);
             PostKey(window, 0x1b);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        opened.clear();
        user = [&c](const std::vector<Opened>& windows) { c.act(windows[0].window); };
        EXPECT_EQ(Track(), nullptr);
        EXPECT_TRUE(picks.empty());
        EXPECT_FALSE(AnyMenuWindowVisible());
    }
}

TEST_F(MenuLiveTrackingTest, QuickReleaseOfTheOpeningClickLeavesTheMenuOpen)
{
    // A press on a view opens the menu at the pointer; the events carry the times a display
    // gives them, so the release is quick however long the machine takes to deliver it.
    NSWindow* opener = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(0, 0, 800, 600), NSBorderlessWindowMask, NSBackingStoreBuffered, YES);
    opener->setReleasedWhenClosed(NO);
    NSView* view =
        static_cast<NSView*>(class_createInstance(OpenerViewClass(), 0))
            ->initWithFrame(NSMakeRect(0, 0, 800, 600));
    opener->setContentView(view);
    view->release();
    const NSTimeInterval pressed = 1000;
    NSMenuItem* chosen = nullptr;
    onPress = [&] { chosen = Track(); };
    user = [pressed](const std::vector<Opened>& windows)
    {
        NSWindow* window = windows[0].window;
        // The pointer rests on One, the row put under it.
        EXPECT_EQ(OrvexMenuHighlightedIndex(window), 0);
        // The release of the press, over One, 50 ms after it: nothing is chosen yet.
        PostMouse(NSLeftMouseUp, window, Centre(OrvexMenuItemRect(window, 0)), pressed + 0.05);
        PostClick(window, 4);
    };
    opener->sendEvent(MouseEvent(NSLeftMouseDown, opener, NSMakePoint(305, 405), pressed));
    onPress = nullptr;
    opener->release();
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen->title()->UTF8String(), "Three");
}

TEST_F(MenuLiveTrackingTest, PopUpCellOpensWithTheSelectedItemOverTheFrame)
{
    NSView* view = NSView::alloc()->initWithFrame(NSMakeRect(0, 0, 200, 100));
    NSWindow* window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(100, 100, 200, 100), NSBorderlessWindowMask, NSBackingStoreBuffered, YES);
    window->setReleasedWhenClosed(NO);
    window->setContentView(view);
    NSPopUpButtonCell* cell =
        NSPopUpButtonCell::alloc()->initTextCell_pullsDown(NSString::string(), NO);
    cell->setAltersStateOfSelectedItem(NO);
    cell->setMenu(menu);
    cell->selectItemAtIndex(4);
    user = [](const std::vector<Opened>& windows)
    {
        NSWindow* shown = windows[0].window;
        const NSRect row = OrvexMenuItemRect(shown, 4);
        // Row 4's top just above the frame's top: the view's (20, 60)-(30, 70) is (120, 170)
        // on screen.
        EXPECT_FLOAT_EQ(shown->frame().origin.y + NSMaxY(row), 173);
        EXPECT_EQ(OrvexMenuHighlightedIndex(shown), 4);
        PostKey(shown, '\r');
    };
    cell->performClickWithFrame_inView(NSMakeRect(20, 60, 10, 10), view);
    EXPECT_EQ(cell->indexOfSelectedItem(), 4);
    EXPECT_EQ(picks, std::vector<std::string>{"Three"});
    cell->release();
    view->release();
    window->release();
}

TEST(ModalSession, InputForOtherWindowsWaitsWhileAModalWindowRuns)
{
    NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
    NSWindow* other = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(0, 0, 100, 100), NSBorderlessWindowMask, NSBackingStoreBuffered, YES);
    other->setReleasedWhenClosed(NO);
    NSButton* button =
        static_cast<NSButton*>(NSButton::alloc()->initWithFrame(NSMakeRect(0, 0, 100, 100)));
    other->contentView()->addSubview(button);
    button->setButtonType(NSPushOnPushOffButton);
    NSWindow* modal = NSPanel::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(200, 200, 100, 100), NSTitledWindowMask, NSBackingStoreBuffered, YES);
    static NSWindow* blocked = nullptr;
    blocked = other;
    OrvexDisplaySetModalResponder(
        [](NSWindow*, void*)
        {
            PostMouse(NSLeftMouseDown, blocked, NSMakePoint(50, 50));
            PostMouse(NSLeftMouseUp, blocked, NSMakePoint(50, 50));
        },
        nullptr);
    // Stop once the posted events are through.
    After(0.2, []() { NSApp->stopModalWithCode(3); });
    EXPECT_EQ(NSApp->runModalForWindow(modal), 3);
    OrvexDisplaySetModalResponder(nullptr, nullptr);
    EXPECT_EQ(button->state(), NSOffState);
    // Outside the modal run the same click reaches the button.
    other->sendEvent(NSEvent::
        mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSLeftMouseDown, NSMakePoint(50, 50), 0, 0, other->windowNumber(), nullptr, 0, 1, 1));
    other->sendEvent(NSEvent::
        mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSLeftMouseUp, NSMakePoint(50, 50), 0, 0, other->windowNumber(), nullptr, 0, 1, 1));
    EXPECT_EQ(button->state(), NSOnState);
    button->release();
    modal->release();
    other->release();
    pool->drain();
}
