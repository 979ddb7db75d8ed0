/*
 * Checks the widget root without a view, where it answers from stored fields, and with a real
 * Cocoa view, where size, position, visibility, focus and parent go through that view. Listener
 * counts and the messages logged by a recording view class show when a call is passed on and when
 * it is skipped. Widget positions count down from the top left while Cocoa frames count up from
 * the bottom left, so many expected numbers are flipped ones.
 */
#include "tests/gui/native/CTestWidget.h"
#include "tests/gui/native/CocoaTestSupport.h"

#include "core/Core/TArgCommand.h"
#include "core/Core/TCommand.h"
#include "gui/ICursor.h"
#include "gui/Private/CDummyEvent.h"
#include "gui/WidgetUtilities.h"

#include <cmath>
#include <memory>

using namespace Orvex;
using GUI::IWidget;
using GUITest::CocoaTest;
using GUITest::CountMessages;
using GUITest::CTestWidget;
using GUITest::Messages;

namespace
{

class CCounter
{
public:
    void Count() { ++count; }
    int count = 0;
};

// Counts the notifications of one event provider.
class CCounted
{
public:
    // The provider must outlive this object, because the destructor takes the listener off it
    // again. The tests therefore declare the widget first.
    explicit CCounted(Core::IEventProvider& provider)
        : provider(provider), command(&counter, &CCounter::Count)
    {
        provider.AddListener(&command);
    }
    // Without the removal the provider would keep a pointer to a command that is gone.
    ~CCounted() { provider.RemoveListener(&command); }
    int Count() const { return counter.count; }

private:
    Core::IEventProvider& provider;
    CCounter counter;
    Core::TCommand<CCounter> command;
};

// Counts its living instances, so a test can tell whether the widget made a clone and whether it
// deleted it. Each Clone returns a new object that the caller owns.
class CFakeCursor : public GUI::ICursor
{
public:
    CFakeCursor() { ++Live(); }
    ~CFakeCursor() override { --Live(); }
    static int& Live()
    {
        static int live = 0;
        return live;
    }
    id GetSystemHandle() override { return nullptr; }
    id GetSystemHandle() const override { return nullptr; }
    ICursor* Clone() override { return new CFakeCursor; }
    ICursor* Clone() const override { return new CFakeCursor; }
};

bool SamePoint(const Core::C2DPoint& point, int x, int y)
{
    return point.x == x && point.y == y;
}

class CWidgetRootTest : public CocoaTest
{
protected:
    // Asks the window each time, because a test may replace the content view.
    NSView* Content() { return window->contentView(); }
};

TEST_F(CWidgetRootTest, WithoutAViewEverythingWorksOnTheStoredFields)
{
    CTestWidget widget;
    widget.SetSize(Core::C2DPoint(40, 20));
    EXPECT_TRUE(SamePoint(widget.GetSize(), 40, 20));
    const Core::C2DRectangle client = widget.GetClientRect();
    EXPECT_EQ(client.x, 0);
    EXPECT_EQ(client.y, 0);
    EXPECT_EQ(client.width, 40);
    EXPECT_EQ(client.height, 20);
    EXPECT_EQ(widget.GetClientSize().width, 40);

    widget.SetPosition(Core::C2DPoint(5, 6));
    // From (5, 6) by (2, -3) gives (7, 3). With no view there is nothing to convert against, so
    // the screen, frame and parent positions all answer the same point.
    widget.MoveBy(Core::C2DPoint(2, -3));
    EXPECT_TRUE(SamePoint(widget.GetPosition(), 7, 3));
    EXPECT_TRUE(SamePoint(widget.GetScreenPosition(), 7, 3));
    EXPECT_TRUE(SamePoint(widget.GetSystemFramePosition(), 7, 3));
    EXPECT_TRUE(SamePoint(widget.GetPositionInSystemParent(), 7, 3));

    EXPECT_FALSE(widget.HasSystemObject());
    EXPECT_FALSE(widget.HasFocus());
    // The point lies inside the stored 40 x 20, but without a view nothing can be hit.
    EXPECT_FALSE(widget.HitTest(Core::C2DPoint(1, 1)));
    EXPECT_TRUE(widget.IsShown());
    EXPECT_TRUE(widget.IsTransparent());
    EXPECT_EQ(widget.GetParent(), nullptr);
    EXPECT_EQ(widget.GetSystemWindow(), nullptr);
    // These three calls need a view; without one they must do nothing, and in particular ask for
    // no redraw.
    widget.SetFocus(true);
    widget.BringToFront();
    widget.InvalidateAll();
    EXPECT_TRUE(widget.invalidated.empty());

    widget.SetVisible(false);
    widget.SetEnabled(false);
    EXPECT_FALSE(widget.IsVisible());
    EXPECT_FALSE(widget.IsEnabled());
    widget.DestroySystemObject();
    EXPECT_TRUE(SamePoint(widget.GetSize(), 40, 20));
}

TEST_F(CWidgetRootTest, StateChangesNotifyOnlyWhenTheValueChanges)
{
    CTestWidget widget;
    CCounted visible(widget.GetVisibleChangedEventProvider());
    CCounted enabled(widget.GetEnableChangedEventProvider());
    // A new widget is already visible and enabled, so this call is no change. Of the five calls
    // only the first SetEnabled(false) and the first SetVisible(false) notify.
    widget.SetVisible(true);
    widget.SetEnabled(false);
    widget.SetEnabled(false);
    widget.SetVisible(false);
    widget.SetVisible(false);
    EXPECT_EQ(visible.Count(), 1);
    EXPECT_EQ(enabled.Count(), 1);

    widget.SetFocusOnMouseOver(true);
    widget.SetMouseSensitive(false);
    widget.SetMouseOverFlag(true);
    EXPECT_TRUE(widget.IsFocusOnMouseOver());
    EXPECT_FALSE(widget.IsMouseSensitive());
    EXPECT_TRUE(widget.IsMouseOver());
}

TEST_F(CWidgetRootTest, OpacityIsClampedAndRedrawsOnlyWhenItChanges)
{
    CTestWidget widget;
    widget.Attach(AddView(Content(), NSMakeRect(0, 0, 30, 20)));
    CCounted changed(widget.GetOpacityChangedEventProvider());

    widget.SetOpacity(1.7f); // clamped to the 1.0 it already has
    EXPECT_EQ(widget.GetOpacity(), 1.0f);
    EXPECT_EQ(changed.Count(), 0);
    EXPECT_TRUE(widget.invalidated.empty());

    // Clamped to 0.0, a real change from 1.0: one notification and one redraw of the whole 30 x 20
    // client area.
    widget.SetOpacity(-3.0f);
    EXPECT_EQ(widget.GetOpacity(), 0.0f);
    EXPECT_EQ(changed.Count(), 1);
    ASSERT_EQ(widget.invalidated.size(), 1u);
    EXPECT_EQ(widget.invalidated[0].width, 30);
    EXPECT_EQ(widget.invalidated[0].height, 20);

    widget.SetOpacity(0.0f);
    EXPECT_EQ(changed.Count(), 1);
    EXPECT_EQ(widget.invalidated.size(), 1u);

    // NaN is neither below 0 nor above 1, so a plain clamp would let it through. It has to end as
    // 1.0, which is a change from 0.0 and so the second notification.
    widget.SetOpacity(std::nanf(""));
    EXPECT_EQ(widget.GetOpacity(), 1.0f);
    EXPECT_EQ(changed.Count(), 2);
}

TEST_F(CWidgetRootTest, InvalidateAllNeedsAShownView)
{
    CTestWidget widget;
    NSView* view = AddView(Content(), NSMakeRect(0, 0, 30, 20));
    widget.Attach(view);
    // The view is hidden behind the widget's back, so this shows that the redraw asks the view and
    // not the stored flag.
    view->setHidden(YES);
    widget.InvalidateAll();
    EXPECT_TRUE(widget.invalidated.empty());
    view->setHidden(NO);
    widget.InvalidateAll();
    EXPECT_EQ(widget.invalidated.size(), 1u);
}

TEST_F(CWidgetRootTest, SizeAndPositionFollowTheView)
{
    NSView* superview = AddView(Content(), NSMakeRect(0, 0, 300, 200));
    // The top edge is at 120 + 50 = 170 in a 200-high superview, so the widget's y is 200 - 170 =
    // 30.
    NSView* view = AddView(superview, NSMakeRect(10, 120, 80, 50), GUITest::RecordingViewClass());
    CTestWidget widget;
    widget.Attach(view);
    EXPECT_TRUE(SamePoint(widget.GetPosition(), 10, 30));
    EXPECT_TRUE(SamePoint(widget.GetSize(), 80, 50));
    EXPECT_EQ(widget.GetClientRect().width, 80);

    Messages().clear();
    // Position, size and a zero move all match what the view already has, so no message may reach
    // it.
    widget.SetPosition(Core::C2DPoint(10, 30));
    widget.SetSize(Core::C2DPoint(80, 50));
    widget.MoveBy(Core::C2DPoint(0, 0));
    EXPECT_TRUE(Messages().empty());

    widget.SetPosition(Core::C2DPoint(20, 30));
    EXPECT_EQ(CountMessages("setFrame:"), 1);
    // (20, 30) moved by (3, 4) gives (23, 34), read back from the view's frame.
    widget.MoveBy(Core::C2DPoint(3, 4));
    EXPECT_TRUE(SamePoint(widget.GetPosition(), 23, 34));
    widget.SetSize(Core::C2DPoint(60, 40));
    EXPECT_FLOAT_EQ(view->frame().size.width, 60);
    EXPECT_FLOAT_EQ(view->frame().size.height, 40);
    EXPECT_TRUE(SamePoint(widget.GetSize(), 60, 40));
}

TEST_F(CWidgetRootTest, EnablingIsStoredAndNotifiedEvenWhenTheViewIgnoresIt)
{
    // A plain NSView has no setEnabled:, so the widget has to keep the state itself and still
    // notify.
    CTestWidget plain;
    plain.Attach(AddView(Content(), NSMakeRect(0, 0, 10, 10)));
    CCounted changed(plain.GetEnableChangedEventProvider());
    plain.SetEnabled(false);
    EXPECT_FALSE(plain.IsEnabled());
    EXPECT_EQ(changed.Count(), 1);

    CTestWidget control;
    // The recording class does take setEnabled:, so here the call must reach the view once.
    control.Attach(AddView(Content(), NSMakeRect(0, 0, 10, 10), GUITest::RecordingViewClass()));
    control.SetEnabled(false);
    EXPECT_EQ(CountMessages("setEnabled:NO"), 1);
}

TEST_F(CWidgetRootTest, VisibilityReachesTheView)
{
    CTestWidget widget;
    NSView* view = AddView(Content(), NSMakeRect(0, 0, 10, 10));
    widget.Attach(view);
    widget.SetVisible(false);
    EXPECT_TRUE(view->isHidden());
    EXPECT_FALSE(widget.IsShown());
    widget.SetVisible(true);
    EXPECT_FALSE(view->isHidden());
    EXPECT_TRUE(widget.IsShown());
}

TEST_F(CWidgetRootTest, CursorIsAnOwnedCloneAndNullClearsIt)
{
    {
        CFakeCursor given;
        CTestWidget widget;
        // Two cursors are alive now: the one given and the widget's own copy.
        widget.SetCursor(&given);
        EXPECT_NE(widget.GetCursor(), &given);
        EXPECT_EQ(CFakeCursor::Live(), 2);
        // The widget's own cursor given back is cloned before the old one goes.
        widget.SetCursor(widget.GetCursor());
        EXPECT_EQ(CFakeCursor::Live(), 2);
        // Null deletes the copy and leaves the caller's cursor alone, so one is still alive.
        widget.SetCursor(nullptr);
        EXPECT_EQ(widget.GetCursor(), nullptr);
        EXPECT_EQ(CFakeCursor::Live(), 1);
        // Leaves a copy in place for the widget's destructor; the count of 0 after the block
        // proves it is deleted there.
        widget.SetCursor(&given);
    }
    EXPECT_EQ(CFakeCursor::Live(), 0);
}

TEST_F(CWidgetRootTest, DestructionNotifiesFirstAndLeavesTheViewInPlace)
{
    NSView* view = AddView(Content(), NSMakeRect(0, 0, 10, 10));
    // Starts false, so the test also fails if the listener is never called.
    bool hadView = false;
    auto widget = std::make_unique<CTestWidget>();
    widget->Attach(view);
    struct CCheck
    {
        // Runs inside the widget's destruction; the view must still be attached at that moment, so
        // that listeners can use it.
        void Run() { *hadView = widget->HasSystemObject(); }
        bool* hadView;
        CTestWidget* widget;
    } check{&hadView, widget.get()};
    Core::TCommand<CCheck> command(&check, &CCheck::Run);
    widget->GetDestroyEventProvider().AddListener(&command);
    widget.reset();
    EXPECT_TRUE(hadView);
    // The widget does not own its place in the view tree: deleting it leaves the view under its
    // superview.
    EXPECT_EQ(view->superview(), Content());
}

TEST_F(CWidgetRootTest, DestroyingTheSystemObjectRemovesTheViewAndKeepsTheFields)
{
    // The test holds its own reference, so the view can still be looked at after it has left its
    // superview. The release at the end gives that reference back.
    NSView* view = GUITest::MakeView(NSMakeRect(0, 0, 25, 15));
    Content()->addSubview(view);
    CTestWidget widget;
    widget.Attach(view);
    EXPECT_TRUE(SamePoint(widget.GetSize(), 25, 15));
    widget.DestroySystemObject();
    EXPECT_FALSE(widget.HasSystemObject());
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_TRUE(SamePoint(widget.GetSize(), 25, 15));
    // The test still holds the view after the widget has let it go, so the owner entry is cleared
    // before the reference is given up.
    GUI::Private::SetNativeViewOwner(view, nullptr);
    view->release();
}

// A global, because the lookups are plain function pointers and cannot carry an object with them.
GUI::IWidget* fakeAdapter = nullptr;

// Ignores the view and gives every one the same widget, which is enough for the single foreign
// view in the test. It serves as both lookups.
GUI::IWidget* FindFakeAdapter(id)
{
    return fakeAdapter;
}

TEST_F(CWidgetRootTest, ParentIsTheSuperviewsWidgetExceptForAContentView)
{
    NSView* contentView = GUITest::MakeView(GUITest::RecordingViewClass(), NSMakeRect(0, 0, 1, 1));
    window->setContentView(contentView);
    // The window keeps its own reference to its content view, so the one from MakeView can go.
    contentView->release();
    CTestWidget content;
    content.Attach(contentView);
    // A content view does have a superview, the window's own frame view, but that must not show up
    // as a parent widget.
    EXPECT_EQ(content.GetParent(), nullptr);

    CTestWidget child;
    child.Attach(AddView(Content(), NSMakeRect(0, 0, 50, 50), GUITest::RecordingViewClass()));
    EXPECT_EQ(child.GetParent(), static_cast<IWidget*>(&content));
    EXPECT_EQ(GUI::CWidgetRoot::FromSystemHandle(Content()), static_cast<IWidget*>(&content));

    // A superview made by Cocoa has a widget only through the adapters.
    NSView* foreign = AddView(Content(), NSMakeRect(0, 0, 50, 50));
    CTestWidget inner;
    inner.Attach(AddView(foreign, NSMakeRect(0, 0, 5, 5), GUITest::RecordingViewClass()));
    // No lookup is installed yet, so a superview without a widget counts as no parent.
    EXPECT_EQ(inner.GetParent(), nullptr);
    CTestWidget adapter;
    fakeAdapter = &adapter;
    GUI::Private::SetWidgetAdapterLookup(&FindFakeAdapter, &FindFakeAdapter);
    EXPECT_EQ(inner.GetParent(), static_cast<IWidget*>(&adapter));
    EXPECT_EQ(GUI::CWidgetRoot::FromSystemHandle(foreign), static_cast<IWidget*>(&adapter));
    // Taken out before the local adapter goes, or later lookups would return a dead widget.
    GUI::Private::SetWidgetAdapterLookup(nullptr, nullptr);
    fakeAdapter = nullptr;
    // The view stays in the window after the widget is gone, so the tie between them is cut while
    // both exist.
    content.Attach(nullptr);
}

TEST_F(CWidgetRootTest, ReparentingAndStackingGoThroughTheViews)
{
    CTestWidget first;
    first.Attach(AddView(Content(), NSMakeRect(0, 0, 300, 100), GUITest::RecordingViewClass()));
    CTestWidget second;
    second.Attach(AddView(Content(), NSMakeRect(0, 100, 300, 100), GUITest::RecordingViewClass()));
    CTestWidget child;
    child.Attach(AddView(first.GetSystemHandle(), NSMakeRect(10, 60, 20, 20),
                         GUITest::RecordingViewClass()));
    // The y is 100 - 60 - 20 = 20. Both parents are 100 high, so the same point must come back
    // after the move.
    const Core::C2DPoint position = child.GetPosition();
    child.SetParent(&second);
    EXPECT_EQ(child.GetParent(), static_cast<IWidget*>(&second));
    EXPECT_TRUE(child.GetPosition().IsEqual(position));
    // Null is ignored here: the child stays with its present parent and does not become
    // parentless.
    child.SetParent(nullptr);
    EXPECT_EQ(child.GetParent(), static_cast<IWidget*>(&second));

    first.BringToFront();
    // Cocoa lists subviews from back to front, so the last one is drawn on top.
    EXPECT_EQ(Content()->subviews()->lastObject(), first.GetSystemHandle());
    second.MoveAbove(&first);
    EXPECT_EQ(Content()->subviews()->lastObject(), second.GetSystemHandle());
}

TEST_F(CWidgetRootTest, FocusIsTheFirstResponderOfTheKeyWindow)
{
    CTestWidget widget;
    widget.Attach(AddView(Content(), NSMakeRect(0, 0, 10, 10), GUITest::RecordingViewClass()));
    // Ordering a window to the front does not make it key, so the key window check below also
    // tests SetFocus.
    window->orderFront(nullptr);
    widget.SetFocus(true);
    EXPECT_TRUE(widget.HasFocus());
    EXPECT_TRUE(GUI::IsInKeyWindow(widget));
    widget.SetFocus(false);
    EXPECT_FALSE(widget.HasFocus());
}

TEST_F(CWidgetRootTest, HitTestAndScreenPositionsUseTheView)
{
    CTestWidget widget;
    // The top edge is 150 + 30 = 180 up in the 200-high content, so 20 below its top. On the
    // screen it is 100 + 180 = 280 up, which is 900 - 280 = 620 down.
    widget.Attach(AddView(Content(), NSMakeRect(20, 150, 40, 30)));
    EXPECT_TRUE(widget.HitTest(Core::C2DPoint(1, 1)));
    // The view is 40 wide, so x = 41 lies just outside it.
    EXPECT_FALSE(widget.HitTest(Core::C2DPoint(41, 1)));
    EXPECT_TRUE(widget.IsTransparent());
    EXPECT_EQ(widget.GetSystemWindow(), window);
    // Content area at (100, 100), 300 x 200, on a 900-high screen.
    EXPECT_TRUE(SamePoint(widget.GetScreenPosition(), 120, 620));
    EXPECT_TRUE(SamePoint(widget.GetSystemFramePosition(), 20, 20));
    Core::C2DPoint point(1, 2);
    // Adds the widget's screen position: (120 + 1, 620 + 2).
    GUI::ClientToScreen(widget, point);
    EXPECT_TRUE(SamePoint(point, 121, 622));

    CTestWidget loose;
    Core::C2DPoint unchanged(1, 2);
    // A widget without a view has no place on the screen, so the point stays as it was.
    GUI::ClientToScreen(loose, unchanged);
    EXPECT_TRUE(SamePoint(unchanged, 1, 2));
    EXPECT_FALSE(GUI::IsInKeyWindow(loose));
}

// Sends the same event again from inside its own call. Without a guard in the widget this would
// recurse without end; with it the count stays at 1.
class CReentrantListener
{
public:
    void Run(const GUI::IEvent& event)
    {
        ++calls;
        widget->NotifyReceived(event);
    }
    int calls = 0;
    CTestWidget* widget = nullptr;
};

TEST_F(CWidgetRootTest, AReceivedEventsListenerIsNotCalledAgainFromItsOwnNotification)
{
    CTestWidget widget;
    CReentrantListener listener;
    listener.widget = &widget;
    Core::TArgCommand<CReentrantListener, const GUI::IEvent&> command(&listener,
                                                                      &CReentrantListener::Run);
    widget.GetReceivedEventProvider().AddListener(&command);
    GUI::Private::CDummyEvent event;
    widget.NotifyReceived(event);
    EXPECT_EQ(listener.calls, 1);
    // The command is declared after the widget and goes before it, so it must be taken off the
    // provider first.
    widget.GetReceivedEventProvider().RemoveListener(&command);
}

} // namespace
