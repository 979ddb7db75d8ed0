/*
 * The tests send synthetic pointer events to a test window and compare the recorded reactions with
 * exact lists. The first two place tracking areas on plain views and record through an owner class
 * built at run time, which writes to the shared Messages() list. The others watch the widget layer
 * above it: over state, cursor, covering children, transparent graphics and adopted views. What a
 * move reports depends on where the previous one left the pointer, so the steps inside a test
 * cannot be reordered. Logs are emptied between steps to keep one step's reactions out of the next
 * comparison.
 */
#include "tests/gui/creatable/CreatableTestSupport.h"
#include "tests/gui/light/LightWidgetFakes.h"

#include "core/Core/TArgCommand.h"
#include "core/Core/TCommand.h"
#include "gui/CCursor.h"
#include "gui/CWidgetAdapter.h"
#include "gui/Private/NativeServices.h"

#include <AppKit/NSTrackingArea.h>

#include <string>

using namespace Orvex;
using GUITest::CNames;
using GUITest::CocoaTest;
using GUITest::CRecordingTargets;
using GUITest::CTestWidget;
using GUITest::Messages;

namespace
{

// Serves as the method body for several selectors: cmd tells which one was sent, so an entry reads
// like "mouseEntered: 8". An argument that is no NSEvent is recorded with type 0.
void RecordAreaMessage(id, SEL cmd, id event)
{
    NSEvent* nsEvent = objc_as<NSEvent>(event);
    Messages().push_back(std::string(sel_getName(cmd)) + " " +
                         std::to_string(nsEvent != nullptr ? nsEvent->type() : 0));
}

// An owner of tracking areas that records the messages it gets, with the event type.
id MakeAreaOwner()
{
    static Class cls = []()
    {
        // The static initializer registers the class once per process, because a class name can be
        // registered with the runtime a single time while an owner is made for each test.
        Class made = objc_allocateClassPair(NSObject::classObject(), "GUITest_AreaOwner", 0);
        for (const char* name : {"mouseEntered:", "mouseExited:", "mouseMoved:", "cursorUpdate:"})
        {
            // The encoding "v@:@" means a void method with self, the selector and one object
            // argument, which matches RecordAreaMessage.
            class_addMethod(made, sel_registerName(name), objc_imp(&RecordAreaMessage), "v@:@");
        }
        objc_registerClassPair(made);
        return made;
    }();
    return class_createInstance(cls, 0);
}

class CTrackingTest : public CocoaTest
{
protected:
    void TearDown() override
    {
        // Balances the instance that the member initializer creates for each test.
        objc_release(owner);
        CocoaTest::TearDown();
    }

    NSView* Content() { return window->contentView(); }

    // A pointer move to a point of the window's content (base coordinates).
    void MoveTo(CGFloat x, CGFloat y, NSEventType type = NSMouseMoved)
    {
        // sendEvent delivers synchronously, so the reactions are already recorded when this
        // returns.
        window->sendEvent(GUITest::MouseEvent(type, NSMakePoint(x, y), window));
    }

    // Copies the messages and then empties the shared list, so each expectation sees just what
    // arrived since the previous call.
    CNames Take()
    {
        CNames taken = Messages();
        Messages().clear();
        return taken;
    }

    id owner = MakeAreaOwner();
};

TEST_F(CTrackingTest, AnAreaReportsEntriesMovesAndExitsToItsOwner)
{
    // The view covers x 50 to 150 and y 50 to 110 of the content, so (60, 60) and (70, 70) are
    // inside, while (10, 10) and (200, 70) are outside.
    NSView* view = AddView(Content(), NSMakeRect(50, 50, 100, 60));
    NSTrackingArea* area = NSTrackingArea::alloc()->initWithRect_options_owner_userInfo(
        NSMakeRect(0, 0, 100, 60),
        NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved | NSTrackingCursorUpdate |
            NSTrackingActiveInActiveApp,
        owner, nullptr);
    view->addTrackingArea(area);
    // The view keeps the area after this release, so the pointer stays usable until
    // removeTrackingArea below.
    area->release();
    EXPECT_EQ(view->trackingAreas()->count(), 1u);

    MoveTo(10, 10);
    EXPECT_TRUE(Take().empty());
    MoveTo(60, 60);
    EXPECT_EQ(Take(), (CNames{"mouseEntered: 8", "cursorUpdate: 17", "mouseMoved: 5"}));
    MoveTo(70, 70);
    EXPECT_EQ(Take(), (CNames{"mouseMoved: 5"}));
    MoveTo(200, 70, NSLeftMouseDragged);
    EXPECT_TRUE(Take().empty()) << "drags count only with NSTrackingEnabledDuringMouseDrag";
    // The drag already left the view at this same point, but the exit is reported with the first
    // plain move after it.
    MoveTo(200, 70);
    EXPECT_EQ(Take(), (CNames{"mouseExited: 9"}));

    MoveTo(60, 60);
    Take();
    view->setHidden(YES);
    // The pointer stays within the rectangle here; hiding the view is what causes the exit.
    MoveTo(61, 60);
    EXPECT_EQ(Take(), (CNames{"mouseExited: 9"})) << "a hidden view's area is left";
    view->setHidden(NO);
    view->removeTrackingArea(area);
    MoveTo(62, 60);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(view->trackingAreas()->count(), 0u);
}

TEST_F(CTrackingTest, AVisibleRectangleAreaIsClippedByTheAncestorsAndFollowsDrags)
{
    NSView* clip = AddView(Content(), NSMakeRect(0, 0, 100, 100));
    // The view spans 50 to 150 in both directions, but the superview ends at 100. That leaves 50
    // to 100 visible, so (120, 120) is in the view's frame and still outside the area.
    NSView* view = AddView(clip, NSMakeRect(50, 50, 100, 100)); // half outside its superview
    // With NSTrackingInVisibleRect the given rectangle is ignored and the visible part of the view
    // is used, so a zero rectangle is enough.
    NSTrackingArea* area = NSTrackingArea::alloc()->initWithRect_options_owner_userInfo(
        NSZeroRect,
        NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved | NSTrackingInVisibleRect |
            NSTrackingEnabledDuringMouseDrag,
        owner, nullptr);
    view->addTrackingArea(area);
    area->release();

    MoveTo(120, 120);
    EXPECT_TRUE(Take().empty()) << "outside the superview";
    MoveTo(60, 60, NSLeftMouseDragged);
    EXPECT_EQ(Take(), (CNames{"mouseEntered: 8"})) << "no moves while dragging";
    MoveTo(61, 61);
    EXPECT_EQ(Take(), (CNames{"mouseMoved: 5"}));
    MoveTo(10, 10, NSLeftMouseDragged);
    EXPECT_EQ(Take(), (CNames{"mouseExited: 9"}));
}

class CWidgetTrackingTest : public CTrackingTest
{
protected:
    void SetUp() override
    {
        CTrackingTest::SetUp();
        widget.targets = &targets;
        widget.SetPosition(Core::C2DPoint(10, 20)); // base (10..59, 140..179)
        widget.SetSize(Core::C2DPoint(50, 40));
        ASSERT_TRUE(widget.CreateInWidget(GUI::FindOrMakeWidgetAdapter(Content())));
        // Drops whatever the creation recorded, so the tests start with an empty log.
        log.clear();
    }

    // Counts the change notifications raised while the action runs. The command and its counter
    // live on the stack, so the listener has to be removed before returning.
    int MouseOverEvents(const std::function<void()>& action)
    {
        struct CCounter
        {
            void Count() { ++count; }
            int count = 0;
        } counter;
        Core::TCommand<CCounter> command(&counter, &CCounter::Count);
        widget.GetMouseOverChangedEventProvider().AddListener(&command);
        action();
        widget.GetMouseOverChangedEventProvider().RemoveListener(&command);
        return counter.count;
    }

    // The order of these members matters: targets is built on log, and widget, which points to
    // targets, is destroyed first.
    CNames log;
    CRecordingTargets targets{log};
    CTestWidget widget;
};

TEST_F(CWidgetTrackingTest, AWidgetTracksThePointerOverItsVisibleRectangle)
{
    GUI::CWidgetBase& base = widget;
    ASSERT_NE(base.GetTrackingArea(), nullptr);
    EXPECT_EQ(base.GetTrackingArea()->options(), NSUInteger(0x643));
    EXPECT_EQ(base.GetTrackingArea()->owner(), base.GetAreaTracker());

    EXPECT_EQ(MouseOverEvents([&]() { MoveTo(20, 150); }), 1);
    EXPECT_EQ(log, (CNames{"OnMouseEnter", "OnMouseMove"}));
    EXPECT_TRUE(widget.IsMouseOver());
    // Positions arrive relative to the widget with y growing downwards: x is 20 - 10 = 10, and y
    // is 179 - 150 = 29, counted from the top row.
    EXPECT_EQ(targets.lastPosition.x, 10);
    EXPECT_EQ(targets.lastPosition.y, 29);
    log.clear();
    // A move inside the widget is reported as a move but does not change the over state, hence no
    // notification.
    EXPECT_EQ(MouseOverEvents([&]() { MoveTo(21, 150); }), 0);
    EXPECT_EQ(log, (CNames{"OnMouseMove"}));
    log.clear();
    EXPECT_EQ(MouseOverEvents([&]() { MoveTo(100, 100); }), 1);
    EXPECT_EQ(log, (CNames{"OnMouseLeave"}));
    EXPECT_FALSE(widget.IsMouseOver());

    // The view's end takes the area with it.
    NSView* view = widget.GetSystemHandle();
    // The extra reference keeps the view alive after the widget lets it go, so its areas can still
    // be counted.
    view->retain();
    widget.DestroySystemObject();
    EXPECT_EQ(view->trackingAreas()->count(), 0u);
    EXPECT_EQ(base.GetTrackingArea(), nullptr);
    view->release();
}

TEST_F(CWidgetTrackingTest, TheWidgetsCursorIsSetWhileThePointerIsOverIt)
{
    GUI::CCursor crosshair(GUI::Private::CreateStandardNativeCursor(2));
    MoveTo(20, 150);
    EXPECT_EQ(GUI::Private::GetCurrentNativeCursor(), GUI::Private::GetStandardNativeCursor(0));
    widget.SetCursor(&crosshair);
    // The cursor is checked after another move over the widget, since the test relies on pointer
    // movement to apply the new setting.
    MoveTo(21, 150);
    EXPECT_EQ(GUI::Private::GetCurrentNativeCursor(), GUI::Private::GetStandardNativeCursor(2));
    widget.SetCursor(nullptr);
    MoveTo(22, 150);
    EXPECT_EQ(GUI::Private::GetCurrentNativeCursor(), GUI::Private::GetStandardNativeCursor(0))
        << "without a cursor: the arrow";
}

TEST_F(CWidgetTrackingTest, AChildViewCoveringThePointerEndsTheMouseOver)
{
    // The child starts 30 into the widget and is 20 wide, so it covers base x from 40 on over the
    // full height: (20, 150) is free, (45, 150) is covered.
    NSView* child = AddView(widget.GetSystemHandle(), NSMakeRect(30, 0, 20, 40));
    MoveTo(20, 150);
    ASSERT_TRUE(widget.IsMouseOver());
    log.clear();
    EXPECT_EQ(MouseOverEvents([&]() { MoveTo(45, 150); }), 1);
    EXPECT_EQ(log, (CNames{"OnMouseMove"})) << "the move still reaches the widget";
    EXPECT_FALSE(widget.IsMouseOver());
    log.clear();
    MoveTo(46, 150);
    EXPECT_TRUE(log.empty()) << "covered: nothing while not over";
    (void)child;
}

TEST_F(CWidgetTrackingTest, ATransparentWidgetIsLeftWhereItsGraphicsMiss)
{
    GUI::Tests::CTestGraphics graphics("content", nullptr, 50, 40);
    widget.graphics = &graphics;
    widget.SetOpacity(0.5f);
    MoveTo(20, 150);
    ASSERT_TRUE(widget.IsMouseOver());
    log.clear();
    // From here the graphics reject every point, although the pointer stays within the widget's
    // rectangle.
    graphics.hitAll = false;
    // The hit test lets the point through to the content view: the widget is left.
    EXPECT_EQ(MouseOverEvents([&]() { MoveTo(21, 150); }), 1);
    EXPECT_FALSE(widget.IsMouseOver());
    // The graphics object is local and the widget is a fixture member that outlives it, so the
    // pointer is cleared first.
    widget.graphics = nullptr;
}

TEST_F(CWidgetTrackingTest, AnAdoptedViewReportsThePointerToItsListeners)
{
    NSView* foreign = AddView(Content(), NSMakeRect(200, 0, 50, 50));
    GUI::IWidget* adapter = GUI::FindOrMakeWidgetAdapter(foreign);
    ASSERT_NE(adapter, nullptr);
    struct CCounter
    {
        void Count(const GUI::IEvent& event)
        {
            // An event without a native event is stored as 0, which would show up as a mismatch in
            // the expected list.
            NSEvent* nsEvent = event.GetNativeEvent().GetNSEvent();
            types.push_back(nsEvent != nullptr ? static_cast<int>(nsEvent->type()) : 0);
        }
        std::vector<int> types;
    } counter;
    Core::TArgCommand<CCounter, const GUI::IEvent&> listener(&counter, &CCounter::Count);
    adapter->GetReceivedEventProvider().AddListener(&listener);
    // The first point is inside the foreign view and gives an entry (8) and a move (5); the second
    // is outside and gives the exit (9).
    MoveTo(210, 10);
    MoveTo(100, 10);
    adapter->GetReceivedEventProvider().RemoveListener(&listener);
    EXPECT_EQ(counter.types, (std::vector<int>{8, 5, 9}));
}

} // namespace
