/*
 * Drives an image action button with simulated mouse and key gestures and compares two results:
 * how often the connected action ran and which pushable state the button shows. A press changes
 * the state and the release runs the action, so several tests read the count between the two. The
 * enabled flag travels from the action to the button, which is why the tests switch the action and
 * then ask the button.
 */
#include "guiwidgets/CGUIImageActionButton.h"

#include "tests/guiwidgets/buttons/ButtonTestSupport.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <gtest/gtest.h>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;
using Orvex::GUI::kKeyReturn;
using Orvex::GUI::kKeySpace;

namespace
{

// Members are declared in the order they depend on one another: the button is built from
// first.action and the gestures from the button. Destruction runs in reverse, so the action
// outlives the button connected to it.
struct CActionButton
{
    CActionButton() : button(first.action), gestures(button) {}
    PushableWidget::EStateValue State() { return button.GetPushableState().GetValue(); }

    CCountedAction first;
    CGUIImageActionButton button;
    CGestures gestures;
};

} // namespace

TEST(ImageActionButtonTest, ClickOverTheButtonRunsTheAction)
{
    CActionButton b;
    b.gestures.Press(1, 1);
    EXPECT_EQ(PushableWidget::Pushed, b.State());
    EXPECT_EQ(0, b.first.runs);
    b.gestures.Release(1, 1);
    EXPECT_EQ(1, b.first.runs);
    EXPECT_EQ(PushableWidget::Hover, b.State());
}

TEST(ImageActionButtonTest, ButtonFollowsTheEnabledFlagOfItsAction)
{
    CActionButton b;
    b.first.action.SetEnabled(false);
    EXPECT_FALSE(b.button.IsEnabled());
    EXPECT_EQ(PushableWidget::Disabled, b.State());
    b.first.action.SetEnabled(true);
    EXPECT_TRUE(b.button.IsEnabled());
    EXPECT_EQ(PushableWidget::Normal, b.State());
}

TEST(ImageActionButtonTest, ConnectingTakesTheNewActionsFlagAndForgetsTheOld)
{
    CActionButton b;
    CCountedAction second;
    second.action.SetEnabled(false);
    b.button.GetAction().Connect(second.action);
    EXPECT_FALSE(b.button.IsEnabled());
    // Ending on an enabled first action would switch the button on if it still followed it; second
    // is still disabled, so the button has to stay disabled too.
    b.first.action.SetEnabled(false);
    b.first.action.SetEnabled(true);
    EXPECT_FALSE(b.button.IsEnabled());
    second.action.SetEnabled(true);
    EXPECT_TRUE(b.button.IsEnabled());
    b.gestures.Click();
    EXPECT_EQ(1, second.runs);
    EXPECT_EQ(0, b.first.runs);
    // Put back on the first before the second goes.
    b.button.GetAction().Connect(b.first.action);
}

TEST(ImageActionButtonTest, ReleaseOutsideRunsNothingAndComingBackRunsOnce)
{
    CActionButton b;
    b.gestures.Press(1, 1);
    b.gestures.Leave();
    EXPECT_NE(PushableWidget::Pushed, b.State());
    b.gestures.Release(50, 50);
    EXPECT_EQ(0, b.first.runs);

    // The count is still 0 from the abandoned press above, so the 1 at the end belongs to this
    // press alone.
    b.gestures.Press(1, 1);
    b.gestures.Leave();
    b.gestures.Enter();
    EXPECT_EQ(PushableWidget::Pushed, b.State());
    b.gestures.Release(1, 1);
    EXPECT_EQ(1, b.first.runs);
}

TEST(ImageActionButtonTest, DoubleClickRunsTwice)
{
    CActionButton b;
    b.gestures.DoubleClick();
    EXPECT_EQ(2, b.first.runs);
}

TEST(ImageActionButtonTest, ReturnRunsOnReleaseWhereverTheMouseIs)
{
    CActionButton b;
    Orvex::GUI::IKeyboardTarget& keys = *b.button.GetKeyboardDispatcher();
    keys.OnKeyDown(CKeyEvent(kKeyReturn));
    EXPECT_EQ(PushableWidget::Pushed, b.State());
    EXPECT_EQ(0, b.first.runs);
    keys.OnKeyUp(CKeyEvent(kKeyReturn));
    EXPECT_EQ(1, b.first.runs);
    b.gestures.Key(CKeyEvent(kKeySpace));
    b.gestures.Key(CKeyEvent::Char('a'));
    EXPECT_EQ(1, b.first.runs);
    EXPECT_TRUE(keys.WantsKey(CKeyEvent(kKeyReturn)));
    EXPECT_FALSE(keys.WantsKey(CKeyEvent(kKeySpace)));
}

TEST(ImageActionButtonTest, PressWhileDisabledNeitherRunsNorShowsPushedOnceEnabled)
{
    CActionButton b;
    b.first.action.SetEnabled(false);
    b.gestures.Press(1, 1);
    b.gestures.Release(1, 1);
    EXPECT_EQ(0, b.first.runs);
    EXPECT_FALSE(b.button.GetPushableState().IsPushed());
    // A press kept from the disabled time would show up now that Disabled no longer covers it.
    b.first.action.SetEnabled(true);
    EXPECT_NE(PushableWidget::Pushed, b.State());
}

TEST(ImageActionButtonTest, ActionDisabledWhileHeldRunsNothingAndPopsUp)
{
    CActionButton b;
    b.gestures.Press(1, 1);
    b.first.action.SetEnabled(false);
    b.gestures.Release(1, 1);
    // Enabled again after the release, so the release itself met a disabled action. The pointer is
    // still over the button, hence Hover and not Normal.
    b.first.action.SetEnabled(true);
    EXPECT_EQ(0, b.first.runs);
    EXPECT_EQ(PushableWidget::Hover, b.State());
}
