/*
 * Checks the Cocoa helpers that translate keys, modifiers, strings, colours and alerts, the
 * checked class casts, and two classes made at run time. Most cases pass a real AppKit object in
 * and compare the plain value that comes out, with null among the inputs. An autorelease pool
 * around each test takes the temporary objects, while those from Create functions and alloc are
 * released by hand. The alert responder and the screen size outlast a test, so the tests that
 * change them set them again before they end.
 */
#include "gui/Private/CocoaUtilities.h"

#include "core/Core/TArgCommand.h"
#include "gui/Private/FlippedClass.h"
#include "gui/Private/MenuItemTarget.h"
#include "gui/RuntimeClasses.h"

#include <AppKit/OrvexDisplay.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvex::GUI;
using namespace Orvex::GUI::Private;

namespace
{

class CocoaUtilitiesTest : public ::testing::Test
{
protected:
    void SetUp() override { pool = NSAutoreleasePool::alloc()->init(); }
    void TearDown() override { pool->drain(); }

    static NSEvent* Key(NSEventType type, const char* characters, NSUInteger flags = 0)
    {
        // The same text serves as the characters with and without modifiers, so the tests do not
        // tell which of the two is read.
        NSString* text = NSString::stringWithUTF8String(characters);
        return NSEvent::
            keyEventWithType_location_modifierFlags_timestamp_windowNumber_context_characters_charactersIgnoringModifiers_isARepeat_keyCode(
                type, NSZeroPoint, flags, 0, 0, nullptr, text, text, NO, 0);
    }

    NSAutoreleasePool* pool = nullptr;
};

} // namespace

TEST_F(CocoaUtilitiesTest, KeysTranslateToFrameworkCodes)
{
    struct Row
    {
        NSEventType type;
        const char* characters;
        NSUInteger flags;
        int code;
    };
    // Characters are UTF-8, so U+F700 appears as the three bytes EF 9C 80. 15 is expected for text
    // that is not exactly one character long and for some function keys, while 0 is expected for
    // "a" and F1. For flag changes Alternate wins over Shift: both together give 6, Shift alone 5.
    const Row rows[] = {
        {NSKeyDown, "\r", 0, 1},
        {NSKeyDown, " ", 0, 2},
        {NSKeyUp, "\x1b", 0, 4},
        {NSKeyDown, "\xef\x9c\x80", 0, 7},  // up arrow U+F700
        {NSKeyDown, "\xef\x9c\x81", 0, 8},  // down
        {NSKeyDown, "\xef\x9c\x82", 0, 9},  // left
        {NSKeyDown, "\xef\x9c\x83", 0, 10}, // right
        {NSKeyDown, "\xef\x9c\xac", 0, 11}, // page up U+F72C
        {NSKeyDown, "\xef\x9c\xad", 0, 12}, // page down
        {NSKeyDown, "\xef\x9c\xb5", 0, 6},  // menu U+F735
        {NSKeyDown, "\xef\x9c\xb6", 0, 15}, // U+F736
        {NSKeyDown, "\xef\x9d\x87", 0, 15}, // U+F747
        {NSKeyDown, "\xef\x9c\x84", 0, 0},  // F1 U+F704
        {NSKeyDown, "a", 0, 0},
        {NSKeyDown, "ab", 0, 15},
        {NSKeyDown, "", 0, 15},
        {NSFlagsChanged, "", NSAlternateKeyMask | NSShiftKeyMask, 6},
        {NSFlagsChanged, "", NSShiftKeyMask, 5},
        {NSFlagsChanged, "", NSControlKeyMask, 15},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(TranslateKeyCode(Key(row.type, row.characters, row.flags)), row.code)
            << "type " << row.type << " characters \"" << row.characters << "\"";
    }
    // AppKit raises an exception when a mouse event is asked for its characters, so the event type
    // has to be checked first.
    NSEvent* click = NSEvent::
        mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSLeftMouseDown, NSZeroPoint, 0, 0, 0, nullptr, 0, 1, 1);
    EXPECT_EQ(TranslateKeyCode(click), 15);
    EXPECT_EQ(TranslateKeyCode(nullptr), 15);
}

TEST_F(CocoaUtilitiesTest, ModifiersAreReadFromTheirFlagBits)
{
    // Two flags are set, and exactly the indexes 0 and 2 report them. Without an event, no
    // modifier counts as down.
    NSEvent* event = Key(NSKeyDown, "a", NSAlternateKeyMask | NSControlKeyMask);
    EXPECT_TRUE(IsModifierDown(0, event));
    EXPECT_FALSE(IsModifierDown(1, event));
    EXPECT_TRUE(IsModifierDown(2, event));
    EXPECT_FALSE(IsModifierDown(3, event));
    EXPECT_FALSE(IsModifierDown(0, nullptr));
}

TEST_F(CocoaUtilitiesTest, StringsAndColoursConvert)
{
    // Null gives an empty string, not a null one, and the caller owns the result.
    NSString* empty = CreateNSString(nullptr);
    EXPECT_EQ(empty->length(), 0u);
    empty->release();
    // Five bytes become three characters, which shows that the input is read as UTF-8.
    NSString* text = CreateNSString("\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(text->length(), 3u);
    text->release();

    // A colour given without alpha becomes opaque, and its channels survive the way there and back
    // unchanged.
    const Orvex::Graphics::CColor original(10, 128, 255);
    NSColor* color = CreateNSColor(original);
    EXPECT_FLOAT_EQ(color->alphaComponent(), 1.0f);
    EXPECT_EQ(ColorFromNSColor(color), original);
    color->release();
    // Channels are cut, not rounded: 0.5 * 255 = 127.5 gives 127.
    EXPECT_EQ(ColorFromNSColor(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0.5f, 1)),
              Orvex::Graphics::CColor(255, 0, 127));
    // A pattern colour has no red, green and blue components, so it yields the default colour,
    // just as null does.
    EXPECT_EQ(ColorFromNSColor(NSColor::colorWithPatternImage(nil)), Orvex::Graphics::CColor());
    EXPECT_EQ(ColorFromNSColor(NSColor::textBackgroundColor()),
              Orvex::Graphics::CColor(255, 255, 255));
    EXPECT_EQ(ColorFromNSColor(nullptr), Orvex::Graphics::CColor());
}

namespace
{

// Holds copies of the texts, because UTF8String pointers are not meant to outlive their strings.
struct ShownAlert
{
    std::string message;
    std::string informative;
    NSAlertStyle style;
};

// Answers in place of a user with the first button, so ShowAlert returns without waiting. The
// context is the vector that the test registered.
NSInteger RecordAlert(NSAlert* alert, void* context)
{
    static_cast<std::vector<ShownAlert>*>(context)->push_back(
        {alert->messageText()->UTF8String(), alert->informativeText()->UTF8String(),
         alert->alertStyle()});
    return NSAlertFirstButtonReturn;
}

} // namespace

TEST_F(CocoaUtilitiesTest, AlertShowsTheCaptionAsMessageAndTheTextAsInformation)
{
    std::vector<ShownAlert> shown;
    OrvexDisplaySetAlertResponder(&RecordAlert, &shown);
    ShowAlert(nil, "Something failed", "Error", 2);
    // Null texts must reach the alert as empty strings, since RecordAlert builds std::string
    // objects from them.
    ShowAlert(nil, nullptr, nullptr, 1);
    // The responder holds a pointer to the local vector, so it has to be removed before the vector
    // goes away.
    OrvexDisplaySetAlertResponder(nullptr, nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].message, "Error");
    EXPECT_EQ(shown[0].informative, "Something failed");
    EXPECT_EQ(shown[0].style, NSCriticalAlertStyle);
    EXPECT_EQ(shown[1].message, "");
    EXPECT_EQ(shown[1].style, NSInformationalAlertStyle);
}

TEST_F(CocoaUtilitiesTest, ScreenAndClassTests)
{
    OrvexDisplaySetScreenSize(1280, 800);
    EXPECT_EQ(GetMainScreen(), NSScreen::mainScreen());
    EXPECT_TRUE(NSEqualRects(GetMainScreenFrame(), NSMakeRect(0, 0, 1280, 800)));
    // The screen size is shared by later tests, so it must not stay at 1280 by 800.
    OrvexDisplaySetScreenSize(1440, 900);

    NSView* view = NSView::alloc()->initWithFrame(NSZeroRect);
    // These casts check the class at run time: a matching object comes back as the same pointer,
    // while another class or nil gives null.
    EXPECT_EQ(AsNSView(view), view);
    EXPECT_EQ(AsNSWindow(view), nullptr);
    EXPECT_EQ(AsNSCursor(NSCursor::arrowCursor()), NSCursor::arrowCursor());
    EXPECT_EQ(AsNSFont(NSFont::systemFontOfSize(12)) != nullptr, true);
    EXPECT_EQ(AsNSEvent(nil), nullptr);
    view->release();
    EXPECT_TRUE(LoadApplication());
}

namespace
{

struct IndexRecorder
{
    void Record(int index) { indexes.push_back(index); }
    std::vector<int> indexes;
};

} // namespace

TEST_F(CocoaUtilitiesTest, MenuItemTargetRunsItsCommandWithTheItemsIndex)
{
    IndexRecorder recorder;
    Orvex::Core::TArgCommand<IndexRecorder, int> command(&recorder, &IndexRecorder::Record);
    NSMenu* menu = NSMenu::alloc()->init();
    NSMenuItem* first = NSMenuItem::alloc()->init();
    NSMenuItem* second = NSMenuItem::alloc()->init();
    menu->addItem(first);
    menu->addItem(second);

    // The target works out an item's index from its menu, so second gives 1 and first gives 0.
    id target = CreateMenuItemTarget(&command, menu);
    EXPECT_EQ(object_getClass(target), GetMenuItemTargetClass());
    // Objective-C class names share one namespace per process, and the image's prefix is part of
    // this one.
    EXPECT_STREQ(class_getName(GetMenuItemTargetClass()),
                 (std::string(GetImageClassPrefix()) + "CPopupMenu_CMenuItemTarget").c_str());
    // Sends the action directly, as a click on the item would. Choosing the second item first
    // makes the expected order {1, 0}.
    objc_msgSend<void(id)>(target, OBJC_SEL("menuItemSelected:"), second);
    objc_msgSend<void(id)>(target, OBJC_SEL("menuItemSelected:"), first);
    // With the menu cleared no index can be found, so the third message must not run the command.
    SetMenuItemTargetMenu(target, nullptr);
    objc_msgSend<void(id)>(target, OBJC_SEL("menuItemSelected:"), first);
    EXPECT_EQ(recorder.indexes, (std::vector<int>{1, 0})) << "nothing without a menu";

    // Released while the command it was given is still in scope.
    objc_release(target);
    first->release();
    second->release();
    menu->release();
}

TEST_F(CocoaUtilitiesTest, FlippedClassAnswersYesAndIsMadeOnce)
{
    Class flipped = GetFlippedClass(NSView::classObject());
    ASSERT_NE(flipped, nullptr);
    // A second request must return the class already made, because its name can be registered only
    // once.
    EXPECT_EQ(GetFlippedClass(NSView::classObject()), flipped);
    EXPECT_EQ(class_getSuperclass(flipped), NSView::classObject());
    EXPECT_STREQ(class_getName(flipped),
                 (std::string(GetImageClassPrefix()) + "OSXGUIUtils_Flipped_NSView").c_str());
    // The runtime creates the instance directly, and initWithFrame then sets it up as it would a
    // plain NSView.
    NSView* view =
        static_cast<NSView*>(class_createInstance(flipped, 0))->initWithFrame(NSZeroRect);
    EXPECT_TRUE(view->isFlipped());
    view->release();
    EXPECT_EQ(GetFlippedClass(nullptr), nullptr);
}
