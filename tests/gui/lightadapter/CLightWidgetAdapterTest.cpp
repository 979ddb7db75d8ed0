/*
 * Drives a CLightWidgetAdapter through its mouse and keyboard targets, as a native view would, and
 * checks which light widget in the tree hears what. Events go in with root coordinates and come
 * out in the receiving widget's own, logged as text lines in a shared log. Most tests use the
 * fixture, which has no native view, and empty the log with Take between steps so that an
 * expectation covers just the latest events. The last two tests build their own adapters, to check
 * ownership and the link between light focus and a real view's first responder.
 */
#include "tests/gui/light/LightWidgetFakes.h"

#include "gui/CLightWidgetAdapter.h"
#include "gui/EStandardCursor.h"
#include "gui/IEnableEvent.h"
#include "gui/Private/COSXSizeEvent.h"

#include <AppKit/AppKit.h>
#include <AppKit/OrvexDisplay.h>
#include <gtest/gtest.h>

#include <memory>

using namespace Orvex::GUI;
using namespace Orvex::GUI::Tests;

namespace
{

// Carries a chosen enabled state into OnEnable. The native event it must return by reference comes
// from the dummy member, so it lives as long as this object.
class CFakeEnableEvent : public virtual IEnableEvent
{
public:
    explicit CFakeEnableEvent(bool enabled) : enabled(enabled) {}
    INativeEvent& GetNativeEvent() const override { return native.GetNativeEvent(); }
    bool IsEnabled() const override { return enabled; }

private:
    bool enabled;
    Private::CDummyEvent native;
};

// A root of 200 x 100 that the mouse does not hit itself, with A at (10, 10) and B at (100, 10),
// both 50 x 30, each logging what reaches it.
class LightWidgetAdapterTest : public ::testing::Test
{
protected:
    // The root owns A and B (the 1 in AddChild), while the adapter borrows the root (the 0), which
    // is a member of the fixture. The two targets are fetched once and belong to the current
    // adapter, so a test that replaced it would have to fetch them again.
    LightWidgetAdapterTest()
        : root("root", &log, 200, 100), a(new CTestLightWidget("A", &log, 50, 30)),
          b(new CTestLightWidget("B", &log, 50, 30)), aControl("A", &log), bControl("B", &log),
          rootControl("root", &log)
    {
        root.graphics.hitAll = false;
        root.mouseControl = &rootControl;
        root.keyboardControl = &rootControl;
        for (CTestLightWidget* child : {a, b})
        {
            root.AddChild(child, 1);
        }
        a->SetPosition(C2DPoint(10, 10));
        b->SetPosition(C2DPoint(100, 10));
        a->mouseControl = &aControl;
        a->keyboardControl = &aControl;
        b->mouseControl = &bControl;
        b->keyboardControl = &bControl;
        adapter.reset(new CLightWidgetAdapter(&root, 0));
        mouse = adapter->GetMouseTarget();
        keyboard = adapter->GetKeyboardTarget();
    }

    // Ends the adapter while the root, its children and the controls still exist, since it refers
    // to the root until then.
    ~LightWidgetAdapterTest() override { adapter.reset(); }

    // Returns the entries logged since the last call and leaves the log empty. Swapping keeps the
    // log object itself in place, which matters because widgets and controls hold its address.
    CLog Take()
    {
        CLog taken;
        taken.swap(log);
        return taken;
    }

    // Declared first so that it is destroyed last, after everything that writes to it.
    CLog log;
    CTestLightWidget root;
    // Owned by the root, not by the fixture. A test that removes and deletes a child must not use
    // the pointer afterwards.
    CTestLightWidget* a;
    CTestLightWidget* b;
    CRecordingControl aControl;
    CRecordingControl bControl;
    CRecordingControl rootControl;
    std::unique_ptr<CLightWidgetAdapter> adapter;
    IMouseTarget* mouse = nullptr;
    IKeyboardTarget* keyboard = nullptr;
};

TEST_F(LightWidgetAdapterTest, PressCapturesAndFocusesAndTheReleaseAnywhereClicksThePressedWidget)
{
    mouse->OnLeftButtonDown(CFakeMouseEvent(C2DPoint(20, 25), true));
    // A starts at (10,10), so the root point (20,25) becomes (10,15) in A.
    EXPECT_EQ(Take(), (CLog{"A LeftButtonDown (10,15)"}));
    EXPECT_EQ(adapter->GetInputManager().GetCapture(), a);
    EXPECT_EQ(adapter->GetInputManager().GetFocus(), a);
    EXPECT_TRUE(a->HasFocus());

    // Still held: the capture stays.
    mouse->OnRightButtonUp(CFakeMouseEvent(C2DPoint(120, 20), true));
    // The pointer is over B by now, yet A hears the release and the click because it holds the
    // capture: 120 - 10 = 110 and 20 - 10 = 10.
    EXPECT_EQ(Take(), (CLog{"A RightButtonUp (110,10)", "A RightClick (110,10)"}));
    EXPECT_EQ(adapter->GetInputManager().GetCapture(), a);

    // This release reports no button held any more, so it ends the capture. The point is outside
    // both children, and the click still goes to A.
    mouse->OnLeftButtonUp(CFakeMouseEvent(C2DPoint(190, 90)));
    EXPECT_EQ(Take(), (CLog{"A LeftButtonUp (180,80)", "A LeftClick (180,80)"}));
    EXPECT_EQ(adapter->GetInputManager().GetCapture(), nullptr);

    // Clicks from the view are not passed on: the adapter makes them.
    mouse->OnLeftClick(CFakeMouseEvent(C2DPoint(20, 25)));
    mouse->OnRightClick(CFakeMouseEvent(C2DPoint(20, 25)));
    EXPECT_TRUE(Take().empty());
}

TEST_F(LightWidgetAdapterTest, ReleaseWithoutCaptureSendsOnlyTheButtonUp)
{
    // The point is inside the root, but the root does not take hits in this fixture, so nobody is
    // pressed and no capture starts.
    mouse->OnLeftButtonDown(CFakeMouseEvent(C2DPoint(5, 5), true));
    EXPECT_TRUE(Take().empty()) << "outside every light widget";
    EXPECT_EQ(adapter->GetInputManager().GetCapture(), nullptr);
    mouse->OnLeftButtonUp(CFakeMouseEvent(C2DPoint(110, 20)));
    // Without a capture the release goes to the widget under the pointer, and no click is made
    // because B was never pressed.
    EXPECT_EQ(Take(), (CLog{"B LeftButtonUp (10,10)"}));
}

TEST_F(LightWidgetAdapterTest, SecondReleaseOfADoubleClickGoesToTheWidgetUnderThePointer)
{
    // A full press and release first, which leaves no capture behind. Its log entries are dropped
    // by the Take below.
    mouse->OnLeftButtonDown(CFakeMouseEvent(C2DPoint(20, 20), true));
    mouse->OnLeftButtonUp(CFakeMouseEvent(C2DPoint(20, 20)));
    Take();
    // The second press of a double click reaches no OnLeftButtonDown.
    mouse->OnLeftButtonUp(CFakeMouseEvent(C2DPoint(21, 20)));
    mouse->OnLeftDoubleClick(CFakeMouseEvent(C2DPoint(21, 20)));
    // A is found by position this time. The release makes no second LeftClick, as there was no
    // capture to end.
    EXPECT_EQ(Take(), (CLog{"A LeftButtonUp (11,10)", "A LeftDoubleClick (11,10)"}));
}

TEST_F(LightWidgetAdapterTest, MovingFromOneWidgetToAnotherLeavesTheFirstAndEntersTheSecond)
{
    mouse->OnMouseMove(CFakeMouseEvent(C2DPoint(20, 20)));
    EXPECT_EQ(Take(), (CLog{"A MouseEnter (10,10)"})) << "entered, not moved";
    EXPECT_TRUE(a->IsMouseOver());
    mouse->OnMouseMove(CFakeMouseEvent(C2DPoint(21, 20)));
    EXPECT_EQ(Take(), (CLog{"A MouseMove (11,10)"}));
    mouse->OnMouseMove(CFakeMouseEvent(C2DPoint(110, 20)));
    // The leave comes before the enter, so two widgets are never entered at once. The move that
    // crosses over is not reported as a MouseMove to B.
    EXPECT_EQ(Take(), (CLog{"A MouseLeave", "B MouseEnter (10,10)"}));
    EXPECT_FALSE(a->IsMouseOver());
    mouse->OnMouseMove(CFakeMouseEvent(C2DPoint(80, 80)));
    EXPECT_EQ(Take(), (CLog{"B MouseLeave"}));

    // The view's own entry and exit.
    mouse->OnMouseEnter(CFakeMouseEvent(C2DPoint(20, 20)));
    EXPECT_EQ(Take(), (CLog{"A MouseEnter (10,10)"}));
    mouse->OnMouseOver(CFakeMouseEvent(C2DPoint(22, 20)));
    EXPECT_EQ(Take(), (CLog{"A MouseOver (12,10)"}));
    Private::CDummyEvent exit;
    mouse->OnMouseLeave(exit);
    // The second exit adds nothing to the log, since no widget is entered after the first.
    mouse->OnMouseLeave(exit);
    EXPECT_EQ(Take(), (CLog{"A MouseLeave"}));
}

TEST_F(LightWidgetAdapterTest, CaptureHolderKeepsTheMovesAndDragsOutsideIt)
{
    mouse->OnLeftButtonDown(CFakeMouseEvent(C2DPoint(20, 20), true));
    Take();
    mouse->OnMouseDrag(CFakeMouseEvent(C2DPoint(25, 20), true));
    // The press did not count as an entry, so the first drag inside A enters it before being
    // delivered.
    EXPECT_EQ(Take(), (CLog{"A MouseEnter (15,10)", "A MouseDrag (15,10)"}));
    mouse->OnMouseDrag(CFakeMouseEvent(C2DPoint(120, 20), true));
    // Going out, the drag is delivered before the leave; coming back in, the enter precedes the
    // drag.
    EXPECT_EQ(Take(), (CLog{"A MouseDrag (110,10)", "A MouseLeave"})) << "B hears nothing";
    mouse->OnMouseDrag(CFakeMouseEvent(C2DPoint(20, 20), true));
    EXPECT_EQ(Take(), (CLog{"A MouseEnter (10,10)", "A MouseDrag (10,10)"}));

    // A move outside while captured leaves and is still delivered to the holder.
    mouse->OnMouseMove(CFakeMouseEvent(C2DPoint(120, 20)));
    EXPECT_EQ(Take(), (CLog{"A MouseLeave", "A MouseMove (110,10)"}));

    // Ends the capture, so the next drag has no holder to go to even though it lies over A.
    mouse->OnLeftButtonUp(CFakeMouseEvent(C2DPoint(120, 20)));
    Take();
    mouse->OnMouseDrag(CFakeMouseEvent(C2DPoint(20, 20), true));
    EXPECT_TRUE(Take().empty()) << "a drag without capture goes nowhere";
}

TEST_F(LightWidgetAdapterTest, WheelGoesToTheFocusedWidgetOnly)
{
    // Puts the pointer over A while nothing has the focus, so the first wheel event has no
    // receiver.
    mouse->OnMouseMove(CFakeMouseEvent(C2DPoint(20, 20)));
    Take();
    mouse->OnMouseWheel(CFakeWheelEvent());
    EXPECT_TRUE(Take().empty()) << "not to the widget under the pointer";
    // The pointer stays over A, which shows that focus and not position decides.
    b->SetFocus(true);
    Take();
    mouse->OnMouseWheel(CFakeWheelEvent());
    EXPECT_EQ(Take(), (CLog{"B MouseWheel"}));
}

TEST_F(LightWidgetAdapterTest, KeysGoToTheFocusedWidget)
{
    // Without a focused widget the key is dropped and WantsKey answers false without asking a
    // control.
    keyboard->OnKeyDown(CFakeKeyEvent('x'));
    EXPECT_FALSE(keyboard->WantsKey(CFakeKeyEvent('x')));
    EXPECT_TRUE(Take().empty());

    a->SetFocus(true);
    // Makes the control answer true to WantsKey. The question is logged as well, hence the first
    // entry expected below.
    aControl.wantsKeys = true;
    Take();
    EXPECT_TRUE(keyboard->WantsKey(CFakeKeyEvent('k')));
    keyboard->OnKeyDown(CFakeKeyEvent('k'));
    keyboard->OnKeyUp(CFakeKeyEvent('k'));
    keyboard->OnKeyEvent(CFakeKeyEvent('k'));
    EXPECT_EQ(Take(), (CLog{"A WantsKey k", "A KeyDown k", "A KeyUp k", "A KeyEvent k"}));

    // The view losing the native focus clears the light focus.
    Private::CDummyEvent lost;
    // Goes through the same target as the keys. A is told of the loss and the input manager ends
    // up without a focus.
    keyboard->OnFocusLost(lost);
    EXPECT_EQ(Take(), (CLog{"A FocusLost"}));
    EXPECT_EQ(adapter->GetInputManager().GetFocus(), nullptr);
}

TEST_F(LightWidgetAdapterTest, WidgetUnderThePointerIsFoundStrictlyInsideShownTakingWidgets)
{
    // At (5,5) inside A, this widget covers (15,15) to (25,25) in root coordinates.
    CTestLightWidget* inner = new CTestLightWidget("inner", &log, 10, 10);
    a->AddChild(inner, 1);
    inner->SetPosition(C2DPoint(5, 5));
    // From here the root takes hits too, so a miss on the children shows up as the root and not as
    // null.
    root.graphics.hitAll = true;
    // A spans 10 to 60 across and 10 to 40 down, and its edges do not count: x = 10 and x = 60
    // give the root, 11 and 59 give A. Likewise (15,16) is on the edge of inner and gives A. The
    // last point is beyond the root's width of 200, so nothing is found.
    const struct
    {
        C2DPoint point;
        ILightWidget* found;
    } cases[] = {
        {C2DPoint(10, 20), &root}, {C2DPoint(11, 20), a},     {C2DPoint(20, 10), &root},
        {C2DPoint(20, 11), a},     {C2DPoint(60, 20), &root}, {C2DPoint(59, 20), a},
        {C2DPoint(16, 16), inner}, {C2DPoint(15, 16), a},     {C2DPoint(250, 20), nullptr}};
    for (const auto& row : cases)
    {
        EXPECT_EQ(CLightWidgetAdapter::FindWidgetAt(&root, row.point), row.found)
            << Text(row.point);
    }

    // Disabling skips the widget itself but not its children, whereas hiding it, further down,
    // cuts off the whole subtree.
    a->SetEnabled(false);
    EXPECT_EQ(CLightWidgetAdapter::FindWidgetAt(&root, C2DPoint(30, 30)), &root) << "disabled";
    EXPECT_EQ(CLightWidgetAdapter::FindWidgetAt(&root, C2DPoint(16, 16)), inner)
        << "its enabled child still is";
    a->SetEnabled(true);
    // Insensitive to the mouse, A is passed over just like a disabled widget, and the root behind
    // it is found.
    a->SetMouseSensitive(false);
    EXPECT_EQ(CLightWidgetAdapter::FindWidgetAt(&root, C2DPoint(30, 30)), &root);
    a->SetMouseSensitive(true);
    a->SetVisible(false);
    EXPECT_EQ(CLightWidgetAdapter::FindWidgetAt(&root, C2DPoint(16, 16)), &root)
        << "the hidden subtree is never found";

    // The point is over B, which is left untouched. Making the adapter insensitive is passed to
    // the root, and that is enough for the point to be refused.
    EXPECT_TRUE(adapter->ContainsPoint(C2DPoint(110, 20)));
    adapter->SetMouseSensitive(false);
    EXPECT_FALSE(root.IsMouseSensitive());
    EXPECT_FALSE(adapter->ContainsPoint(C2DPoint(110, 20)));
}

TEST_F(LightWidgetAdapterTest, SizeAndEnabledStateFollowTheRootBothWays)
{
    EXPECT_EQ(Text(adapter->GetSize()), "(200,100)");
    // A resize that starts in the root's graphics reaches the adapter through the root.
    root.graphics.SetSize(C2DPoint(300, 150));
    EXPECT_EQ(Text(adapter->GetSize()), "(300,150)");

    // The other direction: a native size event resizes the root, and the adapter reports the same
    // size without the two setting each other off to a different value.
    Private::COSXSizeEvent resized(C2DSize(250, 120));
    adapter->GetWidgetEventsHandler()->OnSize(resized);
    EXPECT_EQ(Text(root.GetSize()), "(250,120)");
    EXPECT_EQ(Text(adapter->GetSize()), "(250,120)");

    root.SetEnabled(false);
    EXPECT_FALSE(adapter->IsEnabled());
    // The enable event has to reach the root, which was disabled just above.
    adapter->GetWidgetEventsHandler()->OnEnable(CFakeEnableEvent(true));
    EXPECT_TRUE(root.IsEnabled());

    EXPECT_EQ(adapter->GetContentGraphics(), root.GetRecursiveGraphics());
    EXPECT_EQ(adapter->GetHostedLightWidget(), &root);
    EXPECT_EQ(root.GetHostWidget(), adapter.get());
    EXPECT_EQ(root.GetInputManager(), &adapter->GetInputManager());
}

TEST_F(LightWidgetAdapterTest, CursorIsTheOneOfTheWidgetUnderThePointer)
{
    // No mouse event has arrived yet, so there is no widget to ask for a cursor.
    EXPECT_EQ(adapter->GetCursor(), nullptr);
    std::unique_ptr<ICursor> wait(CreateStandardCursor(kWaitCursor));
    b->SetCursor(wait.get());
    mouse->OnMouseMove(CFakeMouseEvent(C2DPoint(110, 20)));
    EXPECT_EQ(adapter->GetCursor(), b->GetCursor());
    // Setting a cursor on the adapter sets it on the root. Since the root keeps a clone, the
    // caller's cursor need not outlive the call.
    adapter->SetCursor(wait.get());
    EXPECT_NE(root.GetCursor(), nullptr);
    EXPECT_NE(root.GetCursor(), wait.get()) << "the root keeps a clone";
}

TEST_F(LightWidgetAdapterTest, WidgetThatLeftTheTreeIsNoLongerTheMouseOverWidget)
{
    mouse->OnMouseMove(CFakeMouseEvent(C2DPoint(20, 20)));
    EXPECT_EQ(adapter->GetCursor(), a->GetCursor());
    // Taking A out of the tree leaves its deletion to the test. The adapter has to forget it at
    // this moment, because GetCursor and the next move would otherwise use a deleted widget.
    root.RemoveChild(a);
    delete a;
    a = nullptr;
    Take();
    EXPECT_EQ(adapter->GetCursor(), nullptr);
    mouse->OnMouseMove(CFakeMouseEvent(C2DPoint(110, 20)));
    Private::CDummyEvent exit;
    mouse->OnMouseLeave(exit);
    // No MouseLeave for A appears: the move goes straight to entering B.
    EXPECT_EQ(Take(), (CLog{"B MouseEnter (10,10)", "B MouseLeave"}));

    // Destroyed with its owner while the pointer is over it.
    mouse->OnMouseMove(CFakeMouseEvent(C2DPoint(110, 20)));
    // The root owns B, so this destroys it, and the pointer b must not be used afterwards.
    root.RemoveAllChildren();
    Take();
    // The same point now hits nothing, as the root takes no hits itself, and the exit has no
    // entered widget to tell.
    mouse->OnMouseMove(CFakeMouseEvent(C2DPoint(110, 20)));
    mouse->OnMouseLeave(exit);
    EXPECT_TRUE(Take().empty());
}

TEST(LightWidgetAdapterLifetimeTest, BorrowedRootIsDetachedAndOwnedRootDestroyed)
{
    CLog log;
    CTestLightWidget borrowed("borrowed", &log, 10, 10);
    {
        // Borrows the root, so the end of this scope has to clear its host and input manager,
        // leaving a widget that can still be used on its own.
        CLightWidgetAdapter adapter(&borrowed, 0);
        borrowed.SetFocus(true);
        EXPECT_TRUE(borrowed.HasFocus());
    }
    EXPECT_EQ(borrowed.GetHostWidget(), nullptr);
    EXPECT_EQ(borrowed.GetInputManager(), nullptr);
    borrowed.InvalidateAll(); // reaches no host
    // Without an input manager the request has no effect, and HasFocus stays false.
    borrowed.SetFocus(true);
    EXPECT_FALSE(borrowed.HasFocus());

    bool destroyed = false;
    CTestLightWidget* owned = new CTestLightWidget("owned", &log, 10, 10);
    owned->destroyed = &destroyed;
    {
        // The 1 makes the adapter the owner, so the root is destroyed at the end of the scope.
        CLightWidgetAdapter adapter(owned, 1);
    }
    EXPECT_TRUE(destroyed);
}

// With a view in a window, the light focus follows the view's first-responder state.
TEST(LightWidgetAdapterViewTest, LightFocusGoesThroughTheViewsFirstResponder)
{
    // Cocoa has to be started by hand because a test program does not run as an application. The
    // pool then collects the autoreleased objects made during the test.
    NSApplicationLoad();
    NSAutoreleasePool* pool = static_cast<NSAutoreleasePool*>(NSAutoreleasePool::alloc()->init());
    NSWindow* window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(100, 100, 300, 200), NSTitledWindowMask, NSBackingStoreBuffered, YES);
    // Closing must not release the window, since the test balances its alloc with an explicit
    // release at the end.
    window->setReleasedWhenClosed(NO);
    CLog log;
    CTestLightWidget root("root", &log, 200, 100);
    CTestLightWidget* a = new CTestLightWidget("A", &log, 50, 30);
    CTestLightWidget* b = new CTestLightWidget("B", &log, 50, 30);
    CRecordingControl aControl("A", &log);
    CRecordingControl bControl("B", &log);
    a->keyboardControl = &aControl;
    b->keyboardControl = &bControl;
    root.AddChild(a, 1);
    root.AddChild(b, 1);
    {
        CLightWidgetAdapter adapter(&root, 0);
        // Creates the native view inside the window's content view. Everything after this depends
        // on it, hence the ASSERT, and its width of 200 comes from the root.
        ASSERT_TRUE(adapter.CreatePlainViewInView(window->contentView()));
        EXPECT_EQ(adapter.GetSystemHandle()->frame().size.width, 200.0f);

        // Focusing a light widget makes the adapter's view the first responder, which is why the
        // adapter reports the focus too.
        a->SetFocus(true);
        EXPECT_TRUE(adapter.HasFocus());
        EXPECT_EQ(log, (CLog{"A FocusGained"}));
        log.clear();
        // Both widgets share one view, so the focus moves within it and the loss is reported
        // before the gain.
        b->SetFocus(true);
        EXPECT_EQ(log, (CLog{"A FocusLost", "B FocusGained"}));
        log.clear();
        // Takes the first-responder state away from the view itself, and the light focus goes with
        // it.
        window->makeFirstResponder(nullptr);
        EXPECT_EQ(log, (CLog{"B FocusLost"}));
        EXPECT_EQ(adapter.GetInputManager().GetFocus(), nullptr);
        log.clear();
        a->SetFocus(true);
        // Giving up the light focus also gives up the view's, so adapter.HasFocus turns false.
        a->SetFocus(false);
        EXPECT_EQ(log, (CLog{"A FocusGained", "A FocusLost"}));
        EXPECT_FALSE(adapter.HasFocus());
        // Removes the view while its window and the adapter both still exist.
        adapter.DestroySystemObject();
    }
    window->orderOut(nullptr);
    window->release();
    pool->release();
}

} // namespace
