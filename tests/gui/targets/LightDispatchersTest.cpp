/*
 * Calls the mouse and keyboard dispatchers of light widgets directly and checks the effect on the
 * widget's control, its listeners, its state and the focus. Recording controls and
 * CReceivedRecorder append to one shared log, so comparing the log also proves the order: the
 * control hears a notification first, the received-event listeners next, and the point listeners
 * last. Calling the dispatchers skips the search for the widget under the pointer, so a test
 * chooses the receiver itself. Only the test of focus on mouse over needs a real window.
 */
#include "tests/gui/light/LightWidgetFakes.h"

#include <AppKit/AppKit.h>
#include <Foundation/Foundation.h>

#include <gtest/gtest.h>

using namespace Orvex::GUI;
using namespace Orvex::GUI::Tests;

namespace
{

// Logs the events a widget's received-event listeners hear (by their position, for mouse
// events) and the points of its point event.
class CReceivedRecorder
{
public:
    // The commands are members bound to this object and are registered by address, so the recorder
    // has to be destroyed before the widget. The tests get this by declaring it after the widget
    // or the tree.
    CReceivedRecorder(CLightWidget& widget, const std::string& name, CLog* log)
        : widget(widget), name(name), log(log), eventCommand(this, &CReceivedRecorder::Event),
          pointCommand(this, &CReceivedRecorder::Point)
    {
        widget.GetReceivedEventProvider().AddListener(&eventCommand);
        widget.GetPointEventProvider().AddListener(&pointCommand);
    }
    ~CReceivedRecorder()
    {
        widget.GetReceivedEventProvider().RemoveListener(&eventCommand);
        widget.GetPointEventProvider().RemoveListener(&pointCommand);
    }

private:
    void Event(const IEvent& event)
    {
        // The cast gives null for an event without a position, such as a key, focus or wheel
        // event, and the line then ends after "received". A mouse event at (1,2) gives "child
        // received (1,2)".
        const IPositionEvent* positioned = dynamic_cast<const IPositionEvent*>(&event);
        log->push_back(name + " received" +
                       (positioned ? " " + Text(positioned->GetPosition()) : std::string()));
    }
    void Point(const C2DPoint& point) { log->push_back(name + " point " + Text(point)); }

    CLightWidget& widget;
    std::string name;
    CLog* log;
    Orvex::Core::TArgCommand<CReceivedRecorder, const IEvent&> eventCommand;
    Orvex::Core::TArgCommand<CReceivedRecorder, const C2DPoint&> pointCommand;
};

// A hosted root with one child that has its own recording control.
struct CTree
{
    CTree()
        : root("root", &log, 100, 100), child(new CTestLightWidget("child", &log, 10, 10)),
          control("control", &log), rootControl("rootControl", &log)
    {
        root.SetHost(&host, &input);
        root.AddChild(child, 1);
        // One control serves the child's mouse and keyboard, so both kinds of notification carry
        // the same "control" prefix. The root has a separate one, which lets the log tell who was
        // addressed.
        child->mouseControl = &control;
        child->keyboardControl = &control;
        root.mouseControl = &rootControl;
        root.keyboardControl = &rootControl;
    }

    // Declared first so that it is built before and destroyed after the widgets and controls,
    // which keep its address.
    CLog log;
    CFakeHost host;
    CFakeInputManager input;
    CTestLightWidget root;
    CTestLightWidget* child;
    CRecordingControl control;
    CRecordingControl rootControl;
};

} // namespace

TEST(LightDispatchersTest, DefaultControlsStillTrackMouseOverStateAndListenersButTakeNoFocus)
{
    CLog log;
    CFakeHost host;
    CFakeInputManager input;
    CTestLightWidget widget("w", &log, 10, 10);
    widget.SetHost(&host, &input);
    CReceivedRecorder received(widget, "w", &log);
    CCounter mouseOver(widget.GetMouseOverChangedEventProvider());

    CFakeMouseEvent press(C2DPoint(3, 4), true);
    widget.GetMouseDispatcher()->OnLeftButtonDown(press);
    // A press is enough to mark the widget as under the mouse; no enter came before it.
    EXPECT_TRUE(widget.IsMouseOver());
    // It takes no keys: a click leaves the focus where it was.
    EXPECT_FALSE(widget.HasFocus());
    EXPECT_EQ(widget.GetState().GetValue(), IWidgetBase::MouseOver);
    EXPECT_EQ(mouseOver.count, 0); // only enter and leave announce it

    CFakeMouseEvent release(C2DPoint(3, 4));
    widget.GetMouseDispatcher()->OnLeftButtonUp(release);
    widget.GetMouseDispatcher()->OnMouseLeave(release);
    EXPECT_FALSE(widget.IsMouseOver());
    EXPECT_EQ(widget.GetState().GetValue(), IWidgetBase::Normal);
    EXPECT_EQ(mouseOver.count, 1);
    // The press, the release and the leave.
    EXPECT_EQ(log, (CLog{"w received (3,4)", "w received (3,4)", "w received (3,4)"}));
}

TEST(LightDispatchersTest, EveryNotificationReachesTheControlThenTheListeners)
{
    CTree tree;
    CReceivedRecorder received(*tree.child, "child", &tree.log);
    CFakeMouseEvent e(C2DPoint(1, 2));
    CFakeWheelEvent wheel;
    IMouseTarget* dispatcher = tree.child->GetMouseDispatcher();
    dispatcher->OnLeftClick(e);
    // The right press also moves the focus to the child, but only after the control and the
    // listeners have heard the press. The focus gain is an event of its own, so it adds two lines,
    // the second without a position. The left click before it took no focus, and the events after
    // it add no further focus line.
    dispatcher->OnRightButtonDown(e);
    dispatcher->OnRightDoubleClick(e);
    dispatcher->OnMouseDrag(e);
    dispatcher->OnMouseWheel(wheel);
    EXPECT_EQ(
        tree.log,
        (CLog{"control LeftClick (1,2)", "child received (1,2)", "control RightButtonDown (1,2)",
              "child received (1,2)", "control FocusGained", "child received",
              "control RightDoubleClick (1,2)", "child received (1,2)", "control MouseDrag (1,2)",
              "child received (1,2)", "control MouseWheel", "child received"}));
}

TEST(LightDispatchersTest, OverAnnouncesThePointAndEnterTheMouseOverChange)
{
    CTree tree;
    CReceivedRecorder received(*tree.child, "child", &tree.log);
    CCounter mouseOver(tree.child->GetMouseOverChangedEventProvider());
    CFakeMouseEvent e(C2DPoint(6, 7));

    // Mouse over sets the flag and sends the point after the other two lines, yet does not
    // announce a mouse-over change.
    tree.child->GetMouseDispatcher()->OnMouseOver(e);
    EXPECT_EQ(mouseOver.count, 0);
    EXPECT_EQ(tree.log,
              (CLog{"control MouseOver (6,7)", "child received (6,7)", "child point (6,7)"}));
    EXPECT_TRUE(tree.child->IsMouseOver());

    tree.log.clear();
    // The flag is already set by the mouse over above, but the enter still announces the change,
    // so the count goes from 0 to 1. An enter sends no point.
    tree.child->GetMouseDispatcher()->OnMouseEnter(e);
    EXPECT_EQ(mouseOver.count, 1);
    EXPECT_EQ(tree.log, (CLog{"control MouseEnter (6,7)", "child received (6,7)"}));
}

TEST(LightDispatchersTest, FocusOnMouseOverTakesTheFocusOnlyInTheKeyWindow)
{
    CTree tree;
    tree.child->SetFocusOnMouseOver(true);
    CFakeMouseEvent e(C2DPoint(1, 1));
    tree.child->GetMouseDispatcher()->OnMouseEnter(e); // the host is in no window
    EXPECT_FALSE(tree.child->HasFocus());
    // The leave puts the widget back outside the mouse, so that the next enter is a true entry and
    // is judged on the window alone.
    tree.child->GetMouseDispatcher()->OnMouseLeave(e);

    // Collects the objects that AppKit autoreleases during this test; it is drained last, after
    // the window is released.
    NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
    NSWindow* window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(0, 0, 100, 100), NSTitledWindowMask, NSBackingStoreBuffered, YES);
    // By default a window made in code releases itself on close. Turning that off leaves the test
    // with the one reference that it releases at the end; otherwise that release would be one too
    // many.
    window->setReleasedWhenClosed(NO);
    tree.host.window = window;
    tree.child->GetMouseDispatcher()->OnMouseEnter(e); // not key yet
    EXPECT_FALSE(tree.child->HasFocus());
    tree.child->GetMouseDispatcher()->OnMouseLeave(e);

    window->makeKeyAndOrderFront(nil);
    // The next check means something only if the window really became key, so the test stops here
    // if it did not.
    ASSERT_TRUE(window->isKeyWindow());
    tree.child->GetMouseDispatcher()->OnMouseEnter(e);
    EXPECT_TRUE(tree.child->HasFocus());

    // The host must not keep pointing at the window once it is closed and released.
    tree.host.window = nullptr;
    window->close();
    window->release();
    pool->drain();
}

TEST(LightDispatchersTest, KeysReachTheControlAndTheListenersWhateverTheAnswer)
{
    CTree tree;
    CReceivedRecorder received(*tree.child, "child", &tree.log);
    CFakeKeyEvent key('x');
    IKeyboardTarget* dispatcher = tree.child->GetKeyboardDispatcher();
    // The control answers false until wantsKeys is set, yet the listeners hear the question both
    // times.
    EXPECT_FALSE(dispatcher->WantsKey(key));
    tree.control.wantsKeys = true;
    EXPECT_TRUE(dispatcher->WantsKey(key));
    // The key calls do not ask WantsKey first: the log holds two WantsKey lines, one for each
    // direct question above, and then goes straight to KeyDown.
    dispatcher->OnKeyDown(key);
    dispatcher->OnKeyUp(key);
    dispatcher->OnKeyEvent(key);
    EXPECT_EQ(tree.log,
              (CLog{"control WantsKey x", "child received", "control WantsKey x", "child received",
                    "control KeyDown x", "child received", "control KeyUp x", "child received",
                    "control KeyEvent x", "child received"}));
}

TEST(LightDispatchersTest, FocusChangesRecomputeTheStateAndNotifyFocusChanged)
{
    CTree tree;
    CCounter focusChanged(tree.child->GetFocusChangedEventProvider());
    tree.child->SetFocus(true);
    EXPECT_EQ(tree.child->GetState().GetValue(), IWidgetBase::Focused);
    // Focusing the root takes the focus from the child. The child's control hears its loss before
    // the root's control hears the gain, and the child counts two changes, one for its gain and
    // one for its loss.
    tree.root.SetFocus(true);
    EXPECT_EQ(tree.child->GetState().GetValue(), IWidgetBase::Normal);
    EXPECT_EQ(focusChanged.count, 2);
    EXPECT_EQ(tree.log,
              (CLog{"control FocusGained", "control FocusLost", "rootControl FocusGained"}));
}

TEST(LightDispatchersTest, ChildEventsNeverReachTheParent)
{
    CTree tree;
    CReceivedRecorder rootReceived(tree.root, "root", &tree.log);
    CFakeMouseEvent e(C2DPoint(1, 1));
    CFakeKeyEvent key('a');
    tree.child->GetMouseDispatcher()->OnMouseEnter(e);
    tree.child->GetMouseDispatcher()->OnLeftButtonUp(e);
    tree.child->GetKeyboardDispatcher()->OnKeyDown(key);
    for (const std::string& line : tree.log)
    {
        // The root's recorder writes "root received" and its control writes lines starting with
        // "rootControl", so this one search finds both. The child's own lines start with "control"
        // and never contain "root".
        EXPECT_EQ(line.find("root"), std::string::npos) << line;
    }
    EXPECT_FALSE(tree.root.IsMouseOver());
}
