/*
 * Checks the widget base class bound to a view that the widget makes itself. The view's run-time
 * class finds its owner in an instance variable and hands its messages to it; the owner logs them,
 * raises events and supplies the answers. The binding ends either from the widget's side or when
 * the view is deallocated, and both ways are followed here. Redraw requests and timers are checked
 * too, the timers against a clock moved by hand.
 */
#include "tests/gui/native/CocoaTestSupport.h"

#include "core/Core/TArgCommand.h"
#include "core/Core/TCommand.h"
#include "gui/CWidgetBase.h"
#include "gui/Private/COSXNativeEvent.h"
#include "gui/RuntimeClasses.h"

#include <CoreFoundation/CFRunLoop.h>
#include <CoreFoundation/OrvexCFClock.h>

#include <string>
#include <vector>

using namespace Orvex;
using GUITest::CocoaTest;

namespace
{

// A widget that makes its own view, the way the creatable widget does: a run-time class with the
// owner variable, the owner set before anything else, observers installed, one frame update.
class CBoundWidget : public GUI::CWidgetBase
{
public:
    NSView* Create(NSView* parent, NSRect frame, Class superclass = NSView::classObject())
    {
        Class cls = GetNativeViewClass(superclass, "BindingTestWidget");
        // Messages sent during initWithFrame: arrive before an owner is set and get the answers of
        // a view without one.
        NSView* made = static_cast<NSView*>(class_createInstance(cls, 0))->initWithFrame(frame);
        GUI::Private::SetNativeViewOwner(made, this);
        view = made;
        // Set before the view goes into its parent, so the invoker already knows its thread when
        // the first calls come in.
        SetInvokerThread(NSThread::currentThread());
        InstallViewObservers();
        // Records the starting frame; later changes are measured against it, so a further call
        // with the same frame moves nothing and raises no event.
        UpdateFrame();
        parent->addSubview(made);
        // The parent retains the view, so giving up the creation reference leaves the parent as
        // its only holder. Removing the view from the parent then deallocates it, unless a test
        // retains it first.
        made->release();
        return made;
    }
    void SetBufferingMode(int) override {}
    int PendingCalls() const { return threadInvoker.GetPendingCount(); }

    std::vector<std::string> calls;
    BOOL becomeAnswer = YES;

protected:
    // An instance variable can be added only to a class that is not yet registered, so
    // registration has to wait until this override has returned. "^v" is the encoding of a void
    // pointer.
    Class BuildNativeViewClass(Class superclass, const char* className) override
    {
        Class cls = CWidgetBase::BuildNativeViewClass(superclass, className);
        GUI::AddOwnerInstanceVariable(cls, GUI::Private::kWidgetOwnerVariable, "^v");
        return cls;
    }
    void OnNativeViewEvent(const GUI::INativeEvent& event) override
    {
        // Logged before the base class runs, so the entry is there whatever the default processing
        // does.
        calls.push_back(sel_getName(event.GetSelector()));
        CWidgetBase::OnNativeViewEvent(event);
    }
    // The base class is not called: the result stored in the event is the answer the sender of
    // becomeFirstResponder gets, and a test can refuse the focus through it.
    void OnNativeBecomeFirstResponder(GUI::Private::COSXNativeBoolReturnEvent& event) override
    {
        event.SetResult(becomeAnswer);
    }
    void OnNativeViewDestroyed(const GUI::INativeEvent& event) override
    {
        calls.push_back("destroyed");
        // The base class does the actual unbinding, so the call has to be passed on.
        CWidgetBase::OnNativeViewDestroyed(event);
    }
};

class CCounter
{
public:
    void Count() { ++count; }
    void CountEvent(const GUI::IEvent&) { ++count; }
    int count = 0;
};

class CWidgetBaseTest : public CocoaTest
{
protected:
    NSView* Content() { return window->contentView(); }
};

TEST_F(CWidgetBaseTest, ViewMessagesCallBackIntoTheOwner)
{
    CBoundWidget widget;
    NSView* view = widget.Create(Content(), NSMakeRect(10, 10, 50, 40));
    CCounter received;
    Core::TArgCommand<CCounter, const GUI::IEvent&> listener(&received, &CCounter::CountEvent);
    widget.GetReceivedEventProvider().AddListener(&listener);

    objc_msgSend<void(id)>(view, OBJC_SEL("keyDown:"), GUITest::KeyEvent(NSKeyDown, "a", "a"));
    // An assertion rather than an expectation, because the next line reads the first element.
    ASSERT_EQ(widget.calls.size(), 1u);
    EXPECT_EQ(widget.calls[0], "keyDown:");
    EXPECT_EQ(received.count, 1);
    // The default processing answers what NSView answers.
    EXPECT_EQ(view->hitTest(NSMakePoint(20, 20)), view);
    EXPECT_EQ(objc_msgSend<BOOL()>(view, OBJC_SEL("acceptsFirstResponder")), NO);

    CCounter focus;
    Core::TCommand<CCounter> focusListener(&focus, &CCounter::Count);
    widget.GetFocusChangedEventProvider().AddListener(&focusListener);
    // A refusal must leave the focus state alone and raise no event; only the accepted gain and
    // the loss after it make up the count of 2.
    widget.becomeAnswer = NO;
    EXPECT_EQ(objc_msgSend<BOOL()>(view, OBJC_SEL("becomeFirstResponder")), NO);
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_EQ(focus.count, 0);
    widget.becomeAnswer = YES;
    EXPECT_EQ(objc_msgSend<BOOL()>(view, OBJC_SEL("becomeFirstResponder")), YES);
    EXPECT_TRUE(widget.HasFocus());
    EXPECT_EQ(objc_msgSend<BOOL()>(view, OBJC_SEL("resignFirstResponder")), YES);
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_EQ(focus.count, 2);

    widget.SetKeyboardFocusable(true);
    EXPECT_EQ(objc_msgSend<BOOL()>(view, OBJC_SEL("canBecomeKeyView")), YES);
    EXPECT_TRUE(widget.IsKeyboardFocusable());
    EXPECT_EQ(objc_msgSend<BOOL()>(view, OBJC_SEL("skvExtShouldNotMoveWhileResize")), NO);
    objc_msgSend<void(BOOL)>(view, OBJC_SEL("skvExtSetShouldNotMoveWhileResize:"), NO);
    EXPECT_EQ(objc_msgSend<BOOL()>(view, OBJC_SEL("skvExtShouldNotMoveWhileResize")), YES);
    // The listeners are declared after the widget and are destroyed before it, so they are taken
    // off while both sides exist.
    widget.GetFocusChangedEventProvider().RemoveListener(&focusListener);
    widget.GetReceivedEventProvider().RemoveListener(&listener);
}

TEST_F(CWidgetBaseTest, EnabledAndVisibleChangesOfTheViewReachTheWidget)
{
    CBoundWidget widget;
    NSView* view = widget.Create(Content(), NSMakeRect(0, 0, 20, 20));
    CCounter enabled;
    Core::TCommand<CCounter> enabledListener(&enabled, &CCounter::Count);
    widget.GetEnableChangedEventProvider().AddListener(&enabledListener);
    objc_msgSend<void(BOOL)>(view, OBJC_SEL("setEnabled:"), NO);
    // Repeating the same state raises no second event, hence the count of 1.
    objc_msgSend<void(BOOL)>(view, OBJC_SEL("setEnabled:"), NO);
    EXPECT_FALSE(widget.IsEnabled());
    EXPECT_EQ(enabled.count, 1);

    // Hidden through the widget, then shown through the view: the widget has to follow a change it
    // did not make.
    widget.SetVisible(false);
    EXPECT_FALSE(widget.IsVisible());
    view->setHidden(NO); // viewDidUnhide
    EXPECT_TRUE(widget.IsVisible());
    widget.GetEnableChangedEventProvider().RemoveListener(&enabledListener);
}

TEST_F(CWidgetBaseTest, AGrowingUnflippedViewKeepsItsSubviewsAtTheTop)
{
    CBoundWidget widget;
    NSView* view = widget.Create(Content(), NSMakeRect(0, 0, 100, 100));
    // The child's top edge is at 70 in a view 100 high, so 30 are left above it.
    NSView* child = AddView(view, NSMakeRect(5, 60, 10, 10));
    CCounter sized;
    Core::TCommand<CCounter> sizeListener(&sized, &CCounter::Count);
    widget.GetSizeChangedEventProvider().AddListener(&sizeListener);
    widget.UpdateFrame(); // nothing changed: nothing moves
    EXPECT_EQ(child->frame().origin.y, 60);
    EXPECT_EQ(sized.count, 0);

    view->setFrameSize(NSMakeSize(100, 150)); // frame notification
    // The view grew by 50, and the child moves up by the same amount: 60 becomes 110, and the gap
    // above is again 150 - 120 = 30.
    EXPECT_EQ(child->frame().origin.y, 110);
    EXPECT_EQ(sized.count, 1);

    CBoundWidget flipped;
    NSView* flippedView =
        flipped.Create(Content(), NSMakeRect(0, 0, 100, 100), GUITest::FlippedViewClass());
    NSView* flippedChild = AddView(flippedView, NSMakeRect(5, 60, 10, 10));
    flippedView->setFrameSize(NSMakeSize(100, 150));
    // In a flipped view y already counts from the top, so the child keeps its place without being
    // moved.
    EXPECT_EQ(flippedChild->frame().origin.y, 60);
    widget.GetSizeChangedEventProvider().RemoveListener(&sizeListener);
}

TEST_F(CWidgetBaseTest, AViewWhoseOwnerLetGoAnswersAsWithoutOwner)
{
    CBoundWidget widget;
    NSView* view = widget.Create(Content(), NSMakeRect(0, 0, 30, 30));
    // Keeps the view alive after the widget has let go, so that it can still be sent messages.
    view->retain();
    CCounter destroyed;
    Core::TCommand<CCounter> destroyedListener(&destroyed, &CCounter::Count);
    widget.GetSystemObjectDestroyedEventProvider().AddListener(&destroyedListener);
    widget.DestroySystemObject();
    EXPECT_EQ(destroyed.count, 1);
    EXPECT_FALSE(widget.HasSystemObject());
    ASSERT_EQ(widget.calls.size(), 1u);
    EXPECT_EQ(widget.calls[0], "destroyed");

    EXPECT_EQ(view->hitTest(NSMakePoint(5, 5)), nullptr); // clicks go through
    // These answers come from the view's class alone. They differ partly from those with an owner:
    // here canBecomeKeyView says YES.
    EXPECT_EQ(objc_msgSend<BOOL()>(view, OBJC_SEL("acceptsFirstResponder")), NO);
    EXPECT_EQ(objc_msgSend<BOOL()>(view, OBJC_SEL("becomeFirstResponder")), YES);
    EXPECT_EQ(objc_msgSend<BOOL()>(view, OBJC_SEL("resignFirstResponder")), YES);
    EXPECT_EQ(objc_msgSend<BOOL()>(view, OBJC_SEL("canBecomeKeyView")), YES);
    EXPECT_EQ(objc_msgSend<BOOL()>(view, OBJC_SEL("skvExtShouldNotMoveWhileResize")), YES);
    objc_msgSend<void(id)>(view, OBJC_SEL("mouseDown:"),
                           GUITest::MouseEvent(NSLeftMouseDown, NSMakePoint(1, 1), window));
    // The log still holds only "destroyed": with no owner set, mouseDown: has nobody to call.
    EXPECT_EQ(widget.calls.size(), 1u);
    view->release(); // the own dealloc goes to NSView's
    widget.GetSystemObjectDestroyedEventProvider().RemoveListener(&destroyedListener);
}

TEST_F(CWidgetBaseTest, ADeallocatedViewEndsTheBinding)
{
    CBoundWidget widget;
    NSView* view = widget.Create(Content(), NSMakeRect(0, 0, 30, 30));
    CCounter destroyed;
    Core::TCommand<CCounter> destroyedListener(&destroyed, &CCounter::Count);
    widget.GetSystemObjectDestroyedEventProvider().AddListener(&destroyedListener);
    view->removeFromSuperview(); // the last reference
    EXPECT_EQ(destroyed.count, 1);
    EXPECT_FALSE(widget.HasSystemObject());
    // The superclass is forgotten along with the view, so it can be asked for only while the
    // binding lasts.
    EXPECT_EQ(widget.GetNativeSuperclass(), nullptr);
    // The view is already gone, so this must neither touch it nor report its end a second time.
    widget.DestroySystemObject(); // nothing left to do
    EXPECT_EQ(destroyed.count, 1);
    widget.GetSystemObjectDestroyedEventProvider().RemoveListener(&destroyedListener);
}

TEST_F(CWidgetBaseTest, ImmediateRedrawPostsOneDisplayAtATime)
{
    CBoundWidget widget;
    widget.Create(Content(), NSMakeRect(0, 0, 30, 30));
    widget.InvalidateAll();
    // Without immediate redraw an invalidation posts no call to the invoker.
    EXPECT_EQ(widget.PendingCalls(), 0);
    widget.SetImmediateRedraw(true);
    widget.InvalidateAll();
    widget.InvalidateAll();
    widget.Invalidate(Core::C2DRectangle(0, 0, 5, 5));
    // Three requests share one posted call: while one is pending, further ones add nothing.
    EXPECT_EQ(widget.PendingCalls(), 1);
    widget.DisplayIfNeeded();
    // A call left pending would later run for a view that is no longer bound.
    widget.DestroySystemObject(); // cancels what is pending
    EXPECT_EQ(widget.PendingCalls(), 0);
}

TEST_F(CWidgetBaseTest, OpacityIsClampedIntoTheView)
{
    CBoundWidget widget;
    NSView* view = widget.Create(Content(), NSMakeRect(0, 0, 30, 30));
    // 1.5 becomes 1 and -0.5 becomes 0; the widget reports the limited value, and the view
    // receives it too.
    widget.SetOpacity(1.5f);
    EXPECT_EQ(widget.GetOpacity(), 1.0f);
    widget.SetOpacity(-0.5f);
    EXPECT_EQ(widget.GetOpacity(), 0.0f);
    EXPECT_EQ(view->alphaValue(), 0.0f);
}

TEST_F(CWidgetBaseTest, WidgetsOfOneBaseNameShareTheirClass)
{
    CBoundWidget first;
    CBoundWidget second;
    NSView* a = first.Create(Content(), NSMakeRect(0, 0, 10, 10));
    NSView* b = second.Create(Content(), NSMakeRect(0, 0, 10, 10));
    // Same base name and same superclass: the class is made once and used again, so the second
    // widget does not register the name anew.
    EXPECT_EQ(object_getClass(a), object_getClass(b));
    EXPECT_EQ(first.GetNativeSuperclass(), NSView::classObject());
}

} // namespace

namespace
{

// In seconds, as the run loop counts; it moves only when a test adds to it, so no test has to
// wait.
CFAbsoluteTime manualNow = 1000.0;

CFAbsoluteTime ManualClock(void*)
{
    return manualNow;
}

TEST_F(CWidgetBaseTest, TimersRunOnTheWidgetsRunLoopUntilRemoved)
{
    // Installed before the timer is added, so the first due time is computed from the manual
    // clock.
    OrvexCFSetClock(&ManualClock, nullptr);
    CBoundWidget widget;
    CCounter ticks;
    Core::ICommand* command = new Core::TCommand<CCounter>(&ticks, &CCounter::Count);
    widget.GetTimerProvider().AddTimer(50, command);
    // A time limit of 0 makes a single pass and returns. The clock still reads 1000.0 and the
    // timer is due 50 milliseconds later, so nothing runs.
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true);
    EXPECT_EQ(ticks.count, 0);
    // 0.05 seconds are the 50 milliseconds of the timer, so the next pass runs it once.
    manualNow += 0.05;
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true);
    EXPECT_EQ(ticks.count, 1);
    // The pointer is passed by reference and comes back null, so the command cannot be used by
    // mistake afterwards.
    widget.GetTimerProvider().RemoveTimer(command, true);
    EXPECT_EQ(command, nullptr);
    // Two full intervals: a timer still in place would tick in the pass below.
    manualNow += 0.1;
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true);
    EXPECT_EQ(ticks.count, 1);
    // The clock is shared by the process, so it is put back for whatever runs next.
    OrvexCFSetClock(nullptr, nullptr);
}

} // namespace
