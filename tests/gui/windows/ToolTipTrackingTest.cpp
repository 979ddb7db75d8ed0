// Tool tips shown by the stand-in (offscreen back end): the pointer rests in a view's tool-tip
// rectangle, the run loop runs, and a tip window shows the owner's text of that moment.

#include "tests/gui/native/CocoaTestSupport.h"
#include "tests/support/WaitFor.h"

#include <CoreFoundation/CFRunLoop.h>

#include <chrono>
#include <functional>
#include <string>

using GUITest::CocoaTest;
using GUITest::MouseEvent;

namespace
{

std::string tipText; // what the owner answers; empty: nil

id AnswerTip(id, SEL, id, NSInteger, NSPoint, void*)
{
    return tipText.empty() ? nullptr : NSString::stringWithUTF8String(tipText.c_str());
}

Class OwnerClass()
{
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSObject::classObject(), "GUITest_TipOwner", 0);
        class_addMethod(made, OBJC_SEL("view:stringForToolTip:point:userData:"),
                        objc_imp(&AnswerTip), objc_imp_types(&AnswerTip));
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

// Runs the main run loop until the condition holds (at most the time).
bool RunUntil(const std::function<bool()>& condition, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
        {
            return false;
        }
        CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.02, false);
    }
    return true;
}

// Runs the main run loop until a timer of its own, due just after the platform's tip delay
// (1 s) from now, has fired: the run loop fires its timers in the order they fall due, so a tip
// whose wait began before this call has then shown, or never will.
void RunPastTheTipDelay()
{
    bool fired = false;
    CFRunLoopTimerContext context = {0, &fired, nullptr, nullptr, nullptr};
    CFRunLoopTimerRef witness = CFRunLoopTimerCreate(
        nullptr, CFAbsoluteTimeGetCurrent() + 1.2, 0, 0, 0,
        [](CFRunLoopTimerRef, void* info) { *static_cast<bool*>(info) = true; }, &context);
    CFRunLoopAddTimer(CFRunLoopGetMain(), witness, kCFRunLoopCommonModes);
    EXPECT_TRUE(RunUntil([&] { return fired; }, OrvexTest::kPatience)) << "the witness never fired";
    CFRunLoopTimerInvalidate(witness);
    CFRelease(witness);
}

bool Shown()
{
    return OrvexDisplayGetToolTipWindow() != nullptr;
}

class ToolTipTrackingTest : public CocoaTest
{
protected:
    void SetUp() override
    {
        CocoaTest::SetUp();
        owner = class_createInstance(OwnerClass(), 0);
        view = AddView(window->contentView(), NSMakeRect(0, 0, 100, 100));
        tag = view->addToolTipRect_owner_userData(NSMakeRect(0, 0, 50, 50), owner, nullptr);
        window->orderFront(nullptr);
        tipText = "Depth 70 %";
    }
    void TearDown() override
    {
        Move(NSMakePoint(250, 150)); // away: no tip outlives the test
        view->removeAllToolTips();
        objc_release(owner);
        CocoaTest::TearDown();
    }
    void Move(NSPoint point) { window->sendEvent(MouseEvent(NSMouseMoved, point, window)); }
    // Rests at the point until a tip shows; false when none did.
    bool Rest(NSPoint point)
    {
        Move(point);
        return RunUntil(&Shown, OrvexTest::kPatience);
    }

    id owner = nil;
    NSView* view = nullptr;
    NSInteger tag = 0;
};

TEST_F(ToolTipTrackingTest, ATipShowsOnlyAfterThePointerRestedAndFollowsItsText)
{
    const auto moved = std::chrono::steady_clock::now();
    ASSERT_TRUE(Rest(NSMakePoint(20, 20)));
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - moved).count(), 0.9);
    NSWindow* tip = OrvexDisplayGetToolTipWindow();
    const NSRect frame = tip->frame();
    // Below the pointer: the window's content is at (100, 100), the pointer 20 above its bottom.
    EXPECT_NEAR(frame.origin.x, 120, 1);
    EXPECT_LT(NSMaxY(frame), 120);
    EXPECT_GT(NSMaxY(frame), 90);
    void* data = nullptr;
    size_t width = 0, height = 0, stride = 0;
    ASSERT_TRUE(OrvexWindowGetBackingStore(tip, &data, &width, &height, &stride));
    int ink = 0;
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x)
            ink += static_cast<const uint8_t*>(data)[y * stride + x * 4] < 0x60;
    EXPECT_GT(ink, 20) << "no text drawn";

    // Moves inside the rectangle keep it where it is; a longer text widens it.
    Move(NSMakePoint(30, 30));
    EXPECT_EQ(OrvexDisplayGetToolTipWindow(), tip);
    EXPECT_EQ(tip->frame().origin.x, frame.origin.x);
    tipText = "Depth 70 %, the sweep's width";
    EXPECT_TRUE(
        RunUntil([&] { return tip->frame().size.width > frame.size.width; }, OrvexTest::kPatience));
    // An owner that has no text any more takes it away.
    tipText.clear();
    EXPECT_TRUE(RunUntil([] { return !Shown(); }, OrvexTest::kPatience));
}

TEST_F(ToolTipTrackingTest, LeavingPressesKeysAndTheWheelHideIt)
{
    const struct
    {
        const char* what;
        NSEvent* event;
    } hiders[] = {
        {"leaving the rectangle", MouseEvent(NSMouseMoved, NSMakePoint(70, 70), window)},
        {"a press", MouseEvent(NSLeftMouseDown, NSMakePoint(20, 20), window)},
        {"a key", GUITest::KeyEvent(NSKeyDown, "a", "a")},
        {"the wheel", OrvexScrollWheelEvent(NSMakePoint(20, 20), 0, window->windowNumber(), 0, 1)},
    };
    for (const auto& hider : hiders)
    {
        Move(NSMakePoint(250, 150));
        ASSERT_TRUE(Rest(NSMakePoint(20, 20))) << hider.what;
        window->sendEvent(hider.event);
        EXPECT_FALSE(Shown()) << hider.what;
    }
    // After a press the rectangle shows nothing more until the pointer has left it, neither on
    // its own nor after a move inside it.
    RunPastTheTipDelay();
    EXPECT_FALSE(Shown()) << "back on its own";
    Move(NSMakePoint(25, 25));
    RunPastTheTipDelay();
    EXPECT_FALSE(Shown()) << "back while the pointer stayed";
    Move(NSMakePoint(70, 70));
    EXPECT_TRUE(Rest(NSMakePoint(20, 20))) << "not back after the pointer left and came again";
}

TEST_F(ToolTipTrackingTest, ABalloonHasATailAboveItsBody)
{
    ASSERT_TRUE(Rest(NSMakePoint(20, 20)));
    const CGFloat plain = OrvexDisplayGetToolTipWindow()->frame().size.height;
    Move(NSMakePoint(250, 150));
    view->setToolTipStyle_forTag(NSToolTipStyleBalloon, tag);
    ASSERT_TRUE(Rest(NSMakePoint(20, 20)));
    NSWindow* tip = OrvexDisplayGetToolTipWindow();
    EXPECT_GT(tip->frame().size.height, plain);
    // The tail's tip at the pointer.
    EXPECT_NEAR(tip->frame().origin.x, 120 - 10, 1);
    EXPECT_NEAR(NSMaxY(tip->frame()), 120 - 4, 1);
}

TEST_F(ToolTipTrackingTest, AHugeTextShowsNoWiderThanTheScreen)
{
    // A skin's string of any length: 100 000 two-byte characters, one of them at the cut.
    tipText.clear();
    for (int i = 0; i < 100000; ++i)
        tipText += "\xc3\xa9"; // é
    ASSERT_TRUE(Rest(NSMakePoint(20, 20)));
    EXPECT_LE(OrvexDisplayGetToolTipWindow()->frame().size.width, 1440);
    EXPECT_GT(OrvexDisplayGetToolTipWindow()->frame().size.width, 300);
}

} // namespace
