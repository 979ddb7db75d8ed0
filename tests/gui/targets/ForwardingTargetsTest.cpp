/*
 * Drives the mouse, keyboard and native-view targets directly, without a window or event loop, and
 * checks where each notification ends up. The plain targets pass it to a next target, which here
 * is a recording control writing to a log; the native ones hand the event back to an IWindowProc,
 * which here only counts. Both mouse tests number the notifications 0 to 13 in the same order,
 * with the wheel last. A change to that order has to be made in both switches, in the expected log
 * and in the table of cases.
 */
#include "tests/gui/light/LightWidgetFakes.h"

#include "gui/CKeyboardTarget.h"
#include "gui/CMouseTarget.h"
#include "gui/CNativeKeyboardTarget.h"
#include "gui/CNativeMouseTarget.h"
#include "gui/CNativeWidgetEventsHandler.h"
#include "gui/IWindowProc.h"

#include <gtest/gtest.h>

using namespace Orvex::GUI;
using namespace Orvex::GUI::Tests;

namespace
{

// Counts the native events handed back to the native view's processing.
class CCountingWindowProc : public IWindowProc
{
public:
    void ProcessNativeEvent(INativeEvent& event) override
    {
        ++count;
        // Keeps only the address, so that a test can check that the very same event came back. The
        // event still belongs to the caller, so this pointer may be compared but not used after
        // the event has gone out of scope.
        last = &event;
    }

    int count = 0;
    INativeEvent* last = nullptr;
};

// Sends every mouse notification once, in slot order, each at its own x position.
void SendAllMouse(IMouseTarget& target)
{
    CFakeWheelEvent wheel;
    // The index doubles as the x position, so a notification forwarded to the wrong method shows
    // up in the log: slot 10 has to read "MouseOver (10,0)", and neither another name nor another
    // number would match.
    for (int i = 0; i < 14; ++i)
    {
        CFakeMouseEvent e(C2DPoint(i, 0));
        switch (i)
        {
        case 0:
            target.OnLeftButtonDown(e);
            break;
        case 1:
            target.OnLeftButtonUp(e);
            break;
        case 2:
            target.OnLeftClick(e);
            break;
        case 3:
            target.OnLeftDoubleClick(e);
            break;
        case 4:
            target.OnRightButtonDown(e);
            break;
        case 5:
            target.OnRightButtonUp(e);
            break;
        case 6:
            target.OnRightClick(e);
            break;
        case 7:
            target.OnRightDoubleClick(e);
            break;
        case 8:
            target.OnMouseEnter(e);
            break;
        case 9:
            target.OnMouseMove(e);
            break;
        case 10:
            target.OnMouseOver(e);
            break;
        case 11:
            target.OnMouseLeave(e);
            break;
        case 12:
            target.OnMouseDrag(e);
            break;
        // Reached only with 13, because the loop ends there. The wheel takes its own event type,
        // so it gets no position from the index.
        default:
            target.OnMouseWheel(wheel);
            break;
        }
    }
}

} // namespace

TEST(ForwardingTargetsTest, MouseTargetHandsEveryNotificationToItsNext)
{
    CLog log;
    CRecordingControl next("next", &log);
    CMouseTarget target(&next);
    SendAllMouse(target);
    // MouseLeave and MouseWheel appear without a position because the recording control logs none
    // for them, although the leave was sent at (11,0).
    EXPECT_EQ(log, (CLog{"next LeftButtonDown (0,0)", "next LeftButtonUp (1,0)",
                         "next LeftClick (2,0)", "next LeftDoubleClick (3,0)",
                         "next RightButtonDown (4,0)", "next RightButtonUp (5,0)",
                         "next RightClick (6,0)", "next RightDoubleClick (7,0)",
                         "next MouseEnter (8,0)", "next MouseMove (9,0)", "next MouseOver (10,0)",
                         "next MouseLeave", "next MouseDrag (12,0)", "next MouseWheel"}));

    // With a null next there is nothing to compare: the calls only have to return without touching
    // the missing target.
    CMouseTarget alone(nullptr);
    SendAllMouse(alone); // accepted and dropped
}

TEST(ForwardingTargetsTest, KeyboardTargetHandsEveryNotificationToItsNext)
{
    CLog log;
    CRecordingControl next("next", &log);
    // Set to true so that the answer checked below can only come from next; a target without a
    // next answers false.
    next.wantsKeys = true;
    CKeyboardTarget target(&next);
    CFakeKeyEvent key('k');
    Private::CDummyEvent empty;
    target.OnKeyDown(key);
    target.OnKeyUp(key);
    target.OnKeyEvent(key);
    EXPECT_TRUE(target.WantsKey(key));
    target.OnFocusGained(empty);
    target.OnFocusLost(empty);
    EXPECT_EQ(log, (CLog{"next KeyDown k", "next KeyUp k", "next KeyEvent k", "next WantsKey k",
                         "next FocusGained", "next FocusLost"}));

    CKeyboardTarget alone(nullptr);
    // Without a next the answer is false, so a lone target claims no key.
    EXPECT_FALSE(alone.WantsKey(key));
    alone.OnKeyDown(key);
    alone.OnFocusLost(empty);
}

TEST(ForwardingTargetsTest, NativeMouseTargetHandsBackAllButRightClickEnterMoveAndLeave)
{
    struct Case
    {
        int notification;
        bool handedBack;
    };
    // Pairs a slot number with whether the native view gets the event back. For example {6, false}
    // is the right click: after OnRightClick the count must still be 0.
    const Case cases[] = {{0, true},  {1, true},   {2, true},  {3, true},  {4, true},
                          {5, true},  {6, false},  {7, true},  {8, false}, {9, false},
                          {10, true}, {11, false}, {12, true}, {13, true}};
    for (const Case& c : cases)
    {
        // A new counter and target for each case keep the count at 0 or 1, so one case cannot hide
        // the result of another.
        CCountingWindowProc proc;
        CNativeMouseTarget target(&proc);
        CFakeMouseEvent e(C2DPoint(0, 0));
        CFakeWheelEvent wheel;
        switch (c.notification)
        {
        case 0:
            target.OnLeftButtonDown(e);
            break;
        case 1:
            target.OnLeftButtonUp(e);
            break;
        case 2:
            target.OnLeftClick(e);
            break;
        case 3:
            target.OnLeftDoubleClick(e);
            break;
        case 4:
            target.OnRightButtonDown(e);
            break;
        case 5:
            target.OnRightButtonUp(e);
            break;
        case 6:
            target.OnRightClick(e);
            break;
        case 7:
            target.OnRightDoubleClick(e);
            break;
        case 8:
            target.OnMouseEnter(e);
            break;
        case 9:
            target.OnMouseMove(e);
            break;
        case 10:
            target.OnMouseOver(e);
            break;
        case 11:
            target.OnMouseLeave(e);
            break;
        case 12:
            target.OnMouseDrag(e);
            break;
        default:
            target.OnMouseWheel(wheel);
            break;
        }
        EXPECT_EQ(proc.count, c.handedBack ? 1 : 0) << c.notification;
        // Case 13 sends the wheel event and not e, so the address of e's native event would not
        // match there; for the wheel only the count is checked.
        if (c.handedBack && c.notification != 13)
        {
            EXPECT_EQ(proc.last, &e.GetNativeEvent()) << c.notification;
        }
    }
}

TEST(ForwardingTargetsTest, NativeKeyboardTargetHandsBackEveryKeyAndWantsNone)
{
    CCountingWindowProc proc;
    CNativeKeyboardTarget target(&proc);
    CFakeKeyEvent key('k');
    Private::CDummyEvent empty;
    target.OnKeyDown(key);
    target.OnKeyUp(key);
    target.OnKeyEvent(key);
    target.OnFocusGained(empty);
    target.OnFocusLost(empty);
    // Three key calls and two focus calls give five hand-backs. The count is checked again after
    // WantsKey to show that the question is answered without handing the event back.
    EXPECT_EQ(proc.count, 5);
    EXPECT_FALSE(target.WantsKey(key));
    EXPECT_EQ(proc.count, 5);
}

TEST(ForwardingTargetsTest, NativeEventsHandlerAcceptsCreationAndHandsBackMovedToWindow)
{
    CCountingWindowProc proc;
    CNativeWidgetEventsHandler handler(&proc);
    Private::CDummyEvent empty;
    handler.OnSize(empty);
    handler.OnMove(empty);
    handler.OnEnable(empty);
    handler.OnNotification(empty);
    handler.OnDestroy(empty);
    EXPECT_EQ(proc.count, 0);
    EXPECT_TRUE(handler.OnCreate(empty));
    handler.OnMovedToWindow(empty);
    handler.OnNativeNotification(empty);
    // Three calls follow the check for 0 but only two hand-backs are counted, as creation is
    // answered with true instead.
    EXPECT_EQ(proc.count, 2);
    // The calls share one event, so this proves that the event is passed through unchanged, not
    // which call came last.
    EXPECT_EQ(proc.last, &empty.GetNativeEvent());
}
