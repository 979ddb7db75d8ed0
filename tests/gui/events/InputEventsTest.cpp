/*
 * Checks what the event classes read out of native events. For input, a test builds an NSEvent,
 * wraps it with its receiver and selector in a COSXNativeNSEvent, and puts a key, mouse or wheel
 * event on top. The address checks show that a mouse event refers to the wrapper instead of
 * copying it, so the wrapper has to live as long. Without an NSEvent the key and mouse events
 * answer neutral values, such as no button, no modifier, position (0, 0) or character -1. Size,
 * open and position events carry their own values and stand on an empty native event.
 */
#include "tests/gui/native/CocoaTestSupport.h"

#include "gui/EKeyCode.h"
#include "gui/Private/COSXEnableEvent.h"
#include "gui/Private/COSXKeyEvent.h"
#include "gui/Private/COSXModifierKeyEvent.h"
#include "gui/Private/COSXMouseEvent.h"
#include "gui/Private/COSXMouseWheelEvent.h"
#include "gui/Private/COSXNativeEvent.h"
#include "gui/Private/COSXOpenEvent.h"
#include "gui/Private/COSXPositionEvent.h"
#include "gui/Private/COSXSizeEvent.h"
#include "gui/Private/CTranslatedMouseEvent.h"

using namespace Orvex;
using namespace Orvex::GUI;
using namespace Orvex::GUI::Private;
using GUITest::CocoaTest;

namespace
{

using InputEventsTest = CocoaTest;

TEST_F(InputEventsTest, KeyCodesAndCharacters)
{
    // The characters are UTF-8; EF 9C 80 is U+F700. A string of exactly one character gives a
    // code, and that character cut to its low byte as a signed value: U+F72C gives 0x2C, and
    // U+00E9 gives 233 - 256 = -23. No character, or two, give kKeyOther and -1.
    const struct
    {
        NSEventType type;
        const char* characters;
        int code;
        int character;
    } cases[] = {
        {NSKeyDown, "a", kKeyCharacter, 'a'},
        {NSKeyUp, "a", kKeyCharacter, 'a'},
        {NSKeyDown, "\r", kKeyReturn, 13},
        {NSKeyDown, " ", kKeySpace, 32},
        {NSKeyDown, "\x1B", kKeyEscape, 27},
        {NSKeyDown, "\xEF\x9C\x80", kKeyUp, 0}, // U+F700 narrowed to its low byte
        {NSKeyDown, "\xEF\x9C\x81", kKeyDown, 1},
        {NSKeyDown, "\xEF\x9C\x82", kKeyLeft, 2},
        {NSKeyDown, "\xEF\x9C\x83", kKeyRight, 3},
        {NSKeyDown, "\xEF\x9C\xAC", kKeyPageUp, 0x2C},
        {NSKeyDown, "\xEF\x9C\xAD", kKeyPageDown, 0x2D},
        {NSKeyDown, "\xEF\x9C\xB5", kKeyAlt, 0x35},    // the menu key
        {NSKeyDown, "\xEF\x9C\x84", kKeyCharacter, 4}, // F1
        {NSKeyDown, "\xEF\x9C\xB6", kKeyOther, 0x36},  // reserved function keys
        {NSKeyDown, "\xEF\x9D\x87", kKeyOther, 0x47},
        {NSKeyDown, "\xC3\xA9", kKeyCharacter, -23}, // U+00E9 comes through as a signed byte
        {NSKeyDown, "", kKeyOther, -1},              // a dead key
        {NSKeyDown, "ab", kKeyOther, -1},
    };
    for (const auto& c : cases)
    {
        NSEvent* nsEvent = GUITest::KeyEvent(c.type, c.characters, c.characters);
        // The selector stays keyDown: even for the NSKeyUp row, and the code comes out the same.
        COSXNativeNSEvent native(window->contentView(), OBJC_SEL("keyDown:"), nsEvent);
        COSXKeyEvent event(native);
        EXPECT_EQ(event.GetKeyCode(), c.code) << "characters \"" << c.characters << "\"";
        EXPECT_EQ(static_cast<int>(event.GetCharacter()), c.character)
            << "characters \"" << c.characters << "\"";
        EXPECT_TRUE(event.IsValid());
    }
}

TEST_F(InputEventsTest, FlagChangesAndOtherMessagesGiveTheirCodes)
{
    // With option and shift both down option wins; control alone is no key of its own here.
    const struct
    {
        NSUInteger flags;
        int code;
    } cases[] = {{NSAlternateKeyMask | NSShiftKeyMask, kKeyAlt},
                 {NSShiftKeyMask, kKeyShift},
                 {NSControlKeyMask, kKeyOther}};
    for (const auto& c : cases)
    {
        NSEvent* nsEvent = GUITest::KeyEvent(NSFlagsChanged, "", "", c.flags);
        COSXNativeNSEvent native(window->contentView(), OBJC_SEL("flagsChanged:"), nsEvent);
        EXPECT_EQ(COSXKeyEvent(native).GetKeyCode(), c.code) << "flags " << c.flags;
    }
    // In AppKit it is an error to ask a mouse event for its characters, so the key event has to
    // tell the kind of event before reading them.
    COSXNativeNSEvent mouse(window->contentView(), OBJC_SEL("mouseDown:"),
                            GUITest::MouseEvent(NSLeftMouseDown, NSMakePoint(0, 0), window));
    EXPECT_EQ(COSXKeyEvent(mouse).GetKeyCode(), kKeyOther);
    COSXNativeEvent none(window->contentView(), OBJC_SEL("keyDown:"));
    EXPECT_EQ(COSXKeyEvent(none).GetKeyCode(), kKeyOther);
    EXPECT_EQ(COSXKeyEvent(none).GetCharacter(), -1);
    EXPECT_FALSE(COSXKeyEvent(none).IsModifierDown(kModifierShift));
}

TEST_F(InputEventsTest, ModifiersComeFromTheNSEvent)
{
    NSEvent* nsEvent = GUITest::KeyEvent(NSKeyDown, "a", "a",
                                         NSAlternateKeyMask | NSControlKeyMask | NSCommandKeyMask);
    COSXNativeNSEvent native(window->contentView(), OBJC_SEL("keyDown:"), nsEvent);
    COSXKeyEvent key(native);
    EXPECT_TRUE(key.IsModifierDown(kModifierOption));
    EXPECT_FALSE(key.IsModifierDown(kModifierShift));
    EXPECT_TRUE(key.IsModifierDown(kModifierControl));
    EXPECT_FALSE(key.IsModifierDown(3)); // the command key cannot be tested

    // The code comes from the second argument and the modifiers from the native event; the "a" in
    // that event is not taken over, hence character -1.
    COSXModifierKeyEvent modifier(native, kKeyAlt);
    EXPECT_EQ(modifier.GetKeyCode(), kKeyAlt);
    EXPECT_EQ(modifier.GetCharacter(), -1);
    EXPECT_TRUE(modifier.IsModifierDown(kModifierOption));
    EXPECT_TRUE(modifier.IsValid());
    // Handing it on to the platform does nothing: its native event is an empty one.
    EXPECT_EQ(modifier.GetNativeEvent().GetSelector(), nullptr);
}

TEST_F(InputEventsTest, WheelDeltasTruncateTowardZero)
{
    // -2.9 becomes -2, where rounding down would give -3. 1e30 does not fit an int, and converting
    // it directly is undefined in C++, so it has to be caught and gives 0.
    const struct
    {
        float deltaY;
        int delta;
    } cases[] = {{0.7f, 0}, {-2.9f, -2}, {3.0f, 3}, {1e30f, 0}};
    for (const auto& c : cases)
    {
        NSEvent* nsEvent = OrvexScrollWheelEvent(NSMakePoint(0, 0), NSShiftKeyMask, 0, 0, c.deltaY);
        COSXNativeNSEvent native(window->contentView(), OBJC_SEL("scrollWheel:"), nsEvent);
        COSXMouseWheelEvent wheel(native);
        EXPECT_EQ(wheel.GetDelta(), c.delta) << "deltaY " << c.deltaY;
        EXPECT_TRUE(wheel.IsModifierDown(kModifierShift));
    }
}

TEST_F(InputEventsTest, MousePositionsAreTopLeftInTheReceivingView)
{
    // The view is not flipped and 100 high, so the y from the top is 99 less the window y, cut to
    // a whole number: 99 gives 0, 0 gives 99, and 49.5 leaves 49.5, cut to 49.
    NSView* view = AddView(window->contentView(), NSMakeRect(0, 0, 50, 100));
    const struct
    {
        float windowY;
        int y;
    } cases[] = {{99.0f, 0}, {0.0f, 99}, {49.5f, 49}};
    for (const auto& c : cases)
    {
        NSEvent* nsEvent =
            GUITest::MouseEvent(NSLeftMouseDown, NSMakePoint(10.8f, c.windowY), window);
        COSXNativeNSEvent native(view, OBJC_SEL("mouseDown:"), nsEvent);
        const Core::C2DPoint position = COSXMouseEvent(native, true, false, false).GetPosition();
        EXPECT_EQ(position.x, 10) << "window y " << c.windowY;
        EXPECT_EQ(position.y, c.y) << "window y " << c.windowY;
    }

    NSView* flipped =
        AddView(window->contentView(), NSMakeRect(0, 0, 50, 100), GUITest::FlippedViewClass());
    NSEvent* nsEvent = GUITest::MouseEvent(NSLeftMouseDown, NSMakePoint(10, 30), window);
    COSXNativeNSEvent inFlipped(flipped, OBJC_SEL("mouseDown:"), nsEvent);
    // In a flipped view y already runs down from the top, so AppKit's converted value is taken as
    // it is, without the subtraction.
    const NSPoint local = flipped->convertPoint_fromView(NSMakePoint(10, 30), nullptr);
    EXPECT_EQ(COSXMouseEvent(inFlipped, false, false, false).GetPosition().y,
              static_cast<int>(local.y));

    // The receiver here is a window and not a view, so there are no view coordinates to convert to
    // and the position is (0, 0).
    COSXNativeNSEvent notAView(window, OBJC_SEL("mouseDown:"), nsEvent);
    EXPECT_TRUE(
        COSXMouseEvent(notAView, false, false, false).GetPosition().IsEqual(Core::C2DPoint(0, 0)));
}

TEST_F(InputEventsTest, ButtonsAreTheTrackedOnesAndNeedAnNSEvent)
{
    NSEvent* nsEvent =
        GUITest::MouseEvent(NSRightMouseDown, NSMakePoint(1, 1), window, NSShiftKeyMask);
    COSXNativeNSEvent native(window->contentView(), OBJC_SEL("rightMouseDown:"), nsEvent);
    // The flags after the native event stand for left, other and right in that order. They decide
    // the answers, not the type of the NSEvent: the event named other below is built on the same
    // right press.
    COSXMouseEvent right(native, false, false, true);
    EXPECT_FALSE(right.IsButtonDown(kMouseButtonLeft));
    EXPECT_TRUE(right.IsButtonDown(kMouseButtonRight));
    EXPECT_FALSE(right.IsButtonDown(kMouseButtonOther));
    EXPECT_FALSE(right.IsButtonDown(3));
    EXPECT_TRUE(right.IsAnyButtonDown());
    EXPECT_TRUE(right.IsModifierDown(kModifierShift));
    EXPECT_FALSE(right.IsModifierDown(3));
    EXPECT_EQ(&right.GetNativeEvent(), static_cast<INativeEvent*>(&native));

    COSXMouseEvent other(native, false, true, false);
    EXPECT_TRUE(other.IsButtonDown(kMouseButtonOther));
    EXPECT_FALSE(COSXMouseEvent(native, false, false, false).IsAnyButtonDown());

    COSXNativeEvent empty(window->contentView(), OBJC_SEL("mouseDown:"));
    // All three flags are true, but without an NSEvent none of them counts.
    COSXMouseEvent withoutEvent(empty, true, true, true);
    EXPECT_FALSE(withoutEvent.IsAnyButtonDown());
    EXPECT_FALSE(withoutEvent.IsModifierDown(kModifierShift));
    EXPECT_TRUE(withoutEvent.GetPosition().IsEqual(Core::C2DPoint(0, 0)));
}

TEST_F(InputEventsTest, ATranslatedEventAddsItsOffset)
{
    NSView* view = AddView(window->contentView(), NSMakeRect(0, 0, 100, 100));
    // Window point (15, 69) is (15, 30) from the top-left of the 100-high view.
    NSEvent* nsEvent =
        GUITest::MouseEvent(NSLeftMouseDown, NSMakePoint(15, 69), window, NSShiftKeyMask);
    COSXNativeNSEvent native(view, OBJC_SEL("mouseDown:"), nsEvent);
    COSXMouseEvent source(native, true, false, false);
    ASSERT_TRUE(source.GetPosition().IsEqual(Core::C2DPoint(15, 30)));
    // The offset starts at zero, so the position is that of the source. With (-10, -20) it becomes
    // 15 - 10 = 5 and 30 - 20 = 10, while buttons, modifiers and the native event are still the
    // source's.
    CTranslatedMouseEvent translated(source);
    EXPECT_TRUE(translated.GetPosition().IsEqual(Core::C2DPoint(15, 30)));
    translated.SetOffset(Core::C2DPoint(-10, -20));
    EXPECT_TRUE(translated.GetPosition().IsEqual(Core::C2DPoint(5, 10)));
    EXPECT_TRUE(translated.IsButtonDown(kMouseButtonLeft));
    EXPECT_TRUE(translated.IsAnyButtonDown());
    EXPECT_TRUE(translated.IsModifierDown(kModifierShift));
    EXPECT_EQ(&translated.GetNativeEvent(), static_cast<INativeEvent*>(&native));
}

TEST_F(InputEventsTest, SyntheticEventsCarryTheirValuesOverAnEmptyNativeEvent)
{
    COSXSizeEvent size(Core::C2DSize(40, 30));
    EXPECT_EQ(size.GetSize().width, 40);
    EXPECT_EQ(size.GetSize().height, 30);
    COSXOpenEvent open(Core::C2DRectangle(1, 2, 3, 4));
    EXPECT_EQ(open.GetRect().height, 4);
    COSXPositionEvent position(Core::C2DPoint(7, 8));
    EXPECT_TRUE(position.GetPosition().IsEqual(Core::C2DPoint(7, 8)));
    // The three are checked through their common base. CallSuper has no receiver to act on here
    // and must simply return.
    for (const IEvent* event : std::vector<const IEvent*>{&size, &open, &position})
    {
        INativeEvent& native = event->GetNativeEvent();
        native.CallSuper(NSView::classObject());
        EXPECT_EQ(native.GetReceiver(), nullptr);
        EXPECT_EQ(native.GetNSEvent(), nullptr);
    }

    // The argument of setEnabled: travels in the native event and is read from there. Unlike the
    // synthetic events above, the enable event hands back the native event it was built on.
    COSXNativeBoolEvent enabled(window->contentView(), OBJC_SEL("setEnabled:"), YES);
    EXPECT_TRUE(COSXEnableEvent(enabled).IsEnabled());
    COSXNativeBoolEvent disabled(window->contentView(), OBJC_SEL("setEnabled:"), NO);
    COSXEnableEvent event(disabled);
    EXPECT_FALSE(event.IsEnabled());
    EXPECT_EQ(&event.GetNativeEvent(), static_cast<INativeEvent*>(&disabled));
}

} // namespace
