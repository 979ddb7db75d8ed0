// The Cocoa stand-in's additions for windows and views: the default button cell, tool-tip
// rectangles, focus locking around drawing and the modal-run responder.

#include "tests/gui/native/CocoaTestSupport.h"

#include <string>

using GUITest::CocoaTest;
using GUITest::Messages;

namespace
{

void RecordClick(id, SEL cmd, id)
{
    Messages().push_back(sel_getName(cmd));
}

// The user data is a C string that names the rectangle; it is recorded and returned as the tip. A
// hit on a rectangle with a positive tag is logged as "tip 1 first", for example.
id AnswerToolTip(id, SEL, id, NSInteger tag, NSPoint, void* userData)
{
    Messages().push_back("tip " + std::to_string(tag > 0) + " " +
                         static_cast<const char*>(userData));
    return NSString::stringWithUTF8String(static_cast<const char*>(userData));
}

void RecordFocus(id, SEL cmd)
{
    Messages().push_back(sel_getName(cmd));
}

void RecordDraw(id, SEL cmd, NSRect)
{
    Messages().push_back(sel_getName(cmd));
}

Class HelperClass()
{
    // Registered once per process, since the runtime accepts a class name a single time.
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSObject::classObject(), "GUITest_StandInHelper", 0);
        class_addMethod(made, OBJC_SEL("performClick:"), objc_imp(&RecordClick), "v@:@");
        // The type encoding is derived from the function itself, because the signature mixes
        // objects, an integer, a point struct and a raw pointer.
        class_addMethod(made, OBJC_SEL("view:stringForToolTip:point:userData:"),
                        objc_imp(&AnswerToolTip), objc_imp_types(&AnswerToolTip));
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

Class FocusViewClass()
{
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSView::classObject(), "GUITest_FocusView", 0);
        // The overrides record the call and do not go on to NSView, so the test sees the order of
        // the calls and no real focus change.
        class_addMethod(made, OBJC_SEL("lockFocus"), objc_imp(&RecordFocus), "v@:");
        class_addMethod(made, OBJC_SEL("unlockFocus"), objc_imp(&RecordFocus), "v@:");
        class_addMethod(made, OBJC_SEL("drawRect:"), objc_imp(&RecordDraw),
                        objc_imp_types(&RecordDraw));
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

// The key code is 0 for every key made here, so the receiver can tell Return from other keys by
// the characters alone.
NSEvent* Key(const char* characters, NSWindow* window)
{
    return NSEvent::
        keyEventWithType_location_modifierFlags_timestamp_windowNumber_context_characters_charactersIgnoringModifiers_isARepeat_keyCode(
            NSKeyDown, NSMakePoint(0, 0), 0, 0, window->windowNumber(), nullptr,
            NSString::stringWithUTF8String(characters), NSString::stringWithUTF8String(characters),
            NO, 0);
}

using StandInWindowTest = CocoaTest;

TEST_F(StandInWindowTest, ReturnClicksTheDefaultButtonCell)
{
    id cell = class_createInstance(HelperClass(), 0);
    // Return without a default cell must do nothing.
    window->sendEvent(Key("\r", window));
    EXPECT_TRUE(Messages().empty());
    window->setDefaultButtonCell(cell);
    EXPECT_EQ(window->defaultButtonCell(), cell);
    // An ordinary key does not click, so the single entry expected below stems from the Return
    // after it.
    window->sendEvent(Key("a", window));
    window->sendEvent(Key("\r", window));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"performClick:"}));
    // The cell is taken out of the window before the test gives up its own reference.
    window->setDefaultButtonCell(nullptr);
    EXPECT_EQ(window->defaultButtonCell(), nullptr);
    objc_release(cell);
}

TEST_F(StandInWindowTest, ToolTipRectanglesAskTheirOwnerForTheLastAddedHit)
{
    id owner = class_createInstance(HelperClass(), 0);
    NSView* view = AddView(window->contentView(), NSMakeRect(0, 0, 100, 100));
    // The rectangles are given the bare pointers as user data, so the strings are static and stay
    // valid for as long as a tip may be asked for.
    static const char first[] = "first";
    static const char second[] = "second";
    const NSInteger a = view->addToolTipRect_owner_userData(NSMakeRect(0, 0, 50, 50), owner,
                                                            const_cast<char*>(first));
    // Overlaps the first rectangle from 25 to 50 in both directions: (30, 30) lies in both and
    // goes to the later one, (10, 10) lies in the first, and (90, 10) lies in neither.
    const NSInteger b = view->addToolTipRect_owner_userData(NSMakeRect(25, 25, 50, 50), owner,
                                                            const_cast<char*>(second));
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    NSRect rects[1];
    // The result is the total number of rectangles, even though the buffer has room for one and
    // receives just that.
    EXPECT_EQ(OrvexViewGetToolTipRects(view, rects, 1), 2);
    EXPECT_FLOAT_EQ(rects[0].size.width, 50);
    EXPECT_STREQ(OrvexViewRequestToolTip(view, NSMakePoint(30, 30))->UTF8String(), "second");
    EXPECT_STREQ(OrvexViewRequestToolTip(view, NSMakePoint(10, 10))->UTF8String(), "first");
    EXPECT_EQ(OrvexViewRequestToolTip(view, NSMakePoint(90, 10)), nullptr);
    view->removeToolTip(b);
    view->removeToolTip(12345); // unknown: ignored
    // With the later rectangle gone, the same point falls through to the earlier one.
    EXPECT_STREQ(OrvexViewRequestToolTip(view, NSMakePoint(30, 30))->UTF8String(), "first");
    view->removeAllToolTips();
    EXPECT_EQ(OrvexViewGetToolTipRects(view, rects, 1), 0);
    objc_release(owner);
}

TEST_F(StandInWindowTest, DrawingIsBracketedByLockAndUnlockFocus)
{
    AddView(window->contentView(), NSMakeRect(0, 0, 20, 20), FocusViewClass());
    window->display();
    // The exact list also shows that one display call draws the view once.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"lockFocus", "drawRect:", "unlockFocus"}));
}

// The context is the address of the caller's window pointer, which receives the window the run was
// started for.
void StopAtOnce(NSWindow* window, void* context)
{
    *static_cast<NSWindow**>(context) = window;
    // The code given here becomes the result of runModalForWindow.
    NSApp->stopModalWithCode(7);
}

TEST_F(StandInWindowTest, TheModalResponderSeesTheWindowKeyAndMayStopTheRun)
{
    window->setReleasedWhenClosed(NO);
    NSWindow* seen = nullptr;
    OrvexDisplaySetModalResponder(&StopAtOnce, &seen);
    EXPECT_EQ(NSApp->runModalForWindow(window), 7);
    OrvexDisplaySetModalResponder(nullptr, nullptr);
    EXPECT_EQ(seen, window);
    EXPECT_TRUE(window->isKeyWindow());
    // Deactivating the application takes the key status away from the window, and no other window
    // receives it.
    NSApp->deactivate();
    EXPECT_FALSE(window->isKeyWindow());
    EXPECT_EQ(NSApp->keyWindow(), nullptr);
}

} // namespace
