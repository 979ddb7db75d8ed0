/*
 * Checks how native event objects pass an Objective-C message on to a superclass implementation
 * and expose its argument and result. Two classes are built at run time: the base has one method
 * per message shape, nearly all of which log to the shared Messages() list, and the subclass
 * overrides ping. A test wraps an instance of the subclass with a selector and perhaps an
 * argument, runs CallSuper with a class to start from, then compares the log. Those comparisons
 * are exact, so the list must be empty when a test starts.
 */
#include "tests/gui/native/CocoaTestSupport.h"

#include "gui/Private/CDummyEvent.h"
#include "gui/Private/CEvent.h"
#include "gui/Private/COSXNativeEvent.h"

using namespace Orvex;
using namespace Orvex::GUI::Private;
using GUITest::CocoaTest;
using GUITest::Messages;

namespace
{

void BasePing(id, SEL)
{
    Messages().push_back("base ping");
}

void DerivedPing(id, SEL)
{
    Messages().push_back("derived ping");
}

// Logs nil apart from a real object, so an argument lost on the way shows up in the log.
void BaseTakeEvent(id, SEL, id event)
{
    Messages().push_back(event != nullptr ? "base event" : "base nil");
}

void BaseTakeRect(id, SEL, NSRect rect)
{
    Messages().push_back("base rect " + std::to_string(static_cast<int>(rect.size.width)));
}

// Returns self so that the test can tell a result handed back from one left at null.
id BaseHit(id self, SEL, NSPoint point)
{
    Messages().push_back("base hit " + std::to_string(static_cast<int>(point.x)));
    return self;
}

void BaseTakeBool(id, SEL, BOOL value)
{
    Messages().push_back(value ? "base YES" : "base NO");
}

BOOL BaseAnswer(id, SEL)
{
    return YES;
}

void BaseTakeObject(id, SEL, id object)
{
    Messages().push_back(object != nullptr ? "base object" : "base nil");
}

// A superclass with one method of every message shape, and a subclass that overrides one.
Class BaseClass()
{
    // The static initialiser runs once. Class names are unique in the runtime, so a second
    // allocation under the same name would yield no class.
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSObject::classObject(), "GUITest_EventBase", 0);
        class_addMethod(made, OBJC_SEL("ping"), objc_imp(&BasePing), "v@:");
        class_addMethod(made, OBJC_SEL("takeEvent:"), objc_imp(&BaseTakeEvent), "v@:@");
        // NSRect and NSPoint are structs, so their type encodings are derived from the function's
        // signature instead of being spelled out by hand.
        class_addMethod(made, OBJC_SEL("takeRect:"), objc_imp(&BaseTakeRect),
                        objc_imp_types(&BaseTakeRect));
        class_addMethod(made, OBJC_SEL("hitTest:"), objc_imp(&BaseHit), objc_imp_types(&BaseHit));
        class_addMethod(made, OBJC_SEL("takeBool:"), objc_imp(&BaseTakeBool), "v@:B");
        class_addMethod(made, OBJC_SEL("answer"), objc_imp(&BaseAnswer), "c@:");
        class_addMethod(made, OBJC_SEL("takeObject:"), objc_imp(&BaseTakeObject), "v@:@");
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

Class DerivedClass()
{
    static Class cls = []()
    {
        // Calling BaseClass() here makes sure the superclass is registered before the subclass is
        // allocated from it.
        Class made = objc_allocateClassPair(BaseClass(), "GUITest_EventDerived", 0);
        // With ping overridden, a CallSuper that used ordinary dispatch on the receiver would log
        // "derived ping" instead of "base ping".
        class_addMethod(made, OBJC_SEL("ping"), objc_imp(&DerivedPing), "v@:");
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

class NativeEventsTest : public CocoaTest
{
protected:
    void SetUp() override
    {
        CocoaTest::SetUp();
        // A raw instance that this fixture owns; the release in TearDown balances it.
        receiver = static_cast<NSObject*>(class_createInstance(DerivedClass(), 0));
    }
    void TearDown() override
    {
        receiver->release();
        CocoaTest::TearDown();
    }
    NSObject* receiver = nullptr;
};

TEST_F(NativeEventsTest, CallSuperRunsTheSuperclassImplementation)
{
    COSXNativeEvent event(receiver, OBJC_SEL("ping"));
    event.CallSuper(BaseClass());
    EXPECT_EQ(Messages(), std::vector<std::string>{"base ping"});
    EXPECT_EQ(event.GetReceiver(), receiver);
    EXPECT_EQ(event.GetSelector(), OBJC_SEL("ping"));
    EXPECT_EQ(&event.GetNativeEvent(), static_cast<GUI::INativeEvent*>(&event));
    EXPECT_EQ(event.GetNSEvent(), nullptr);
    EXPECT_EQ(event.GetArgument(), nullptr);
}

TEST_F(NativeEventsTest, CallSuperDoesNothingWithoutASuperclassImplementation)
{
    // Three ways to have nothing to call: no selector, no class, and a class that lacks the
    // method. NSObject has no answer method, so the result keeps its initial NO.
    COSXNativeEvent noSelector(receiver, nullptr);
    noSelector.CallSuper(BaseClass());
    COSXNativeEvent noClass(receiver, OBJC_SEL("ping"));
    noClass.CallSuper(nullptr);
    COSXNativeBoolReturnEvent answer(receiver, OBJC_SEL("answer"));
    answer.CallSuper(NSObject::classObject());
    EXPECT_EQ(answer.GetResult(), NO);
    EXPECT_TRUE(Messages().empty());

    // The same event object can be sent again, and the result now comes from BaseAnswer.
    answer.CallSuper(BaseClass());
    EXPECT_EQ(answer.GetResult(), YES);
}

TEST_F(NativeEventsTest, EachMessageShapePassesItsArgumentOn)
{
    NSEvent* nsEvent = GUITest::MouseEvent(NSLeftMouseDown, NSMakePoint(1, 1), window);
    COSXNativeNSEvent withEvent(receiver, OBJC_SEL("takeEvent:"), nsEvent);
    EXPECT_EQ(withEvent.GetNSEvent(), nsEvent);
    withEvent.CallSuper(BaseClass());

    COSXNativeDrawEvent draw(receiver, OBJC_SEL("takeRect:"), NSMakeRect(1, 2, 30, 40));
    // GetArgument returns an untyped pointer to the argument, so the caller must cast it to the
    // type that fits the event class.
    EXPECT_FLOAT_EQ(static_cast<NSRect*>(draw.GetArgument())->size.height, 40);
    draw.CallSuper(BaseClass());

    COSXNativeHitTestEvent hit(receiver, OBJC_SEL("hitTest:"), NSMakePoint(7, 8));
    // The result is null until CallSuper stores what the implementation returned.
    EXPECT_EQ(hit.GetResult(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<NSPoint*>(hit.GetArgument())->y, 8);
    hit.CallSuper(BaseClass());
    EXPECT_EQ(hit.GetResult(), receiver);

    COSXNativeBoolEvent flag(receiver, OBJC_SEL("takeBool:"), NO);
    flag.CallSuper(BaseClass());
    COSXNativeNotificationEvent notification(receiver, OBJC_SEL("takeObject:"), window);
    notification.CallSuper(BaseClass());

    EXPECT_EQ(Messages(), (std::vector<std::string>{"base event", "base rect 30", "base hit 7",
                                                    "base NO", "base object"}));
}

TEST_F(NativeEventsTest, AnArgumentThatIsNotAnNSEventIsNotKept)
{
    // A window is a valid object but no NSEvent. The call is then dropped altogether: sending nil
    // in its place would have logged "base nil".
    COSXNativeNSEvent event(receiver, OBJC_SEL("takeEvent:"), window);
    EXPECT_EQ(event.GetNSEvent(), nullptr);
    event.CallSuper(BaseClass());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(NativeEventsTest, TheDummyEventCarriesNothing)
{
    CDummyEvent dummy;
    dummy.CallSuper(BaseClass());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(dummy.GetReceiver(), nullptr);
    EXPECT_EQ(dummy.GetSelector(), nullptr);
    EXPECT_EQ(dummy.GetNSEvent(), nullptr);
    EXPECT_EQ(dummy.GetArgument(), nullptr);
    EXPECT_EQ(&dummy.GetNativeEvent(), static_cast<GUI::INativeEvent*>(&dummy));

    COSXNativeEvent native(receiver, OBJC_SEL("ping"));
    // The wrapper hands out the very event it was built from, not a copy, so native is declared
    // first and outlives it.
    CEvent plain(native);
    EXPECT_EQ(&plain.GetNativeEvent(), static_cast<GUI::INativeEvent*>(&native));
}

} // namespace
