/*
 * Checks how an image button moves its parameter between positions by click, key and modifier, and
 * that the parameter is captured during a press and let go afterwards. The images count supplies
 * the positions, so the value, the drawn frame and the step size all hang together. Loop decides
 * whether a step from the last position wraps to the first or stays. The begin and end counters of
 * the test parameter show whether captures are balanced, even where the value did not change.
 */
#include "guiwidgets/CGUIImageParamButton.h"

#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <gtest/gtest.h>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;
using Orvex::GUI::kKeyDown;
using Orvex::GUI::kKeyLeft;
using Orvex::GUI::kKeyPageUp;
using Orvex::GUI::kKeyReturn;
using Orvex::GUI::kKeySpace;

namespace
{

// A button with the images count over a parameter from 0 to max (default 0), at 0.
struct CButton
{
    CButton(int images, float max = 1.0f, int type = 2)
        : param(0.0f, max, 0.0f, type), button(param.param), gestures(button)
    {
        // Sets the number of positions as well: the step is max / (images - 1), so 5 images over 0
        // to 4 step by 1, and 3 images over 0 to 10 step by 5.
        button.GetGraphics().SetImagesCount(images);
    }
    float Value() const { return param.param.GetValue(); }

    CTestParam param;
    CGUIImageParamButton button;
    CGestures gestures;
};

} // namespace

TEST(ImageParamButtonTest, TwoImagesToggleWithLoopAndStayOnWithout)
{
    CButton b(2, 1.0f, 0);
    b.gestures.Click();
    EXPECT_FLOAT_EQ(1.0f, b.Value());
    EXPECT_EQ(1, b.button.GetGraphics().GetDrawer().GetCurrentFrame());
    b.gestures.Click();
    EXPECT_FLOAT_EQ(0.0f, b.Value());
    b.button.SetLoop(false);
    b.gestures.Click();
    b.gestures.Click();
    EXPECT_FLOAT_EQ(1.0f, b.Value());
    // Four clicks give four captures, although the last one left the value at 1: a click without
    // effect still begins and ends an edit.
    EXPECT_EQ(4, b.param.begins.count);
    EXPECT_EQ(4, b.param.ends.count);
}

TEST(ImageParamButtonTest, ThreePositionsStepFromTheMiddleToTheEndThenWrap)
{
    for (bool loop : {true, false})
    {
        CButton b(3, 10.0f);
        b.button.SetLoop(loop);
        // Starts in the middle: the first click goes from 5 to 10 in both modes, and the second
        // shows the difference, 0 with loop and 10 without.
        b.param.param.SetValue(5.0f);
        b.gestures.Click();
        EXPECT_FLOAT_EQ(10.0f, b.Value()) << loop;
        b.gestures.Click();
        EXPECT_FLOAT_EQ(loop ? 0.0f : 10.0f, b.Value()) << loop;
    }
}

TEST(ImageParamButtonTest, LeavingWhileHeldReleasesWithoutSteppingAndComingBackPressesAgain)
{
    CButton b(2);
    b.gestures.Enter();
    b.gestures.Press(1, 1);
    EXPECT_EQ(PushableWidget::Pushed, b.button.GetPushableState().GetValue());
    b.gestures.Leave();
    EXPECT_FALSE(b.param.param.IsCaptured());
    EXPECT_NE(PushableWidget::Pushed, b.button.GetPushableState().GetValue());
    b.gestures.Release(50, 50);
    EXPECT_FLOAT_EQ(0.0f, b.Value());

    b.gestures.Press(1, 1);
    b.gestures.Leave();
    b.gestures.Enter();
    EXPECT_TRUE(b.param.param.IsCaptured());
    EXPECT_EQ(PushableWidget::Pushed, b.button.GetPushableState().GetValue());
    b.gestures.Release(1, 1);
    EXPECT_FLOAT_EQ(1.0f, b.Value());
    EXPECT_FALSE(b.param.param.IsCaptured());
    // Compared with each other and not with a number, because leaving and coming back during one
    // press ends the capture and begins another.
    EXPECT_EQ(b.param.begins.count, b.param.ends.count);
}

TEST(ImageParamButtonTest, DoubleClickStepsTwice)
{
    CButton b(5, 4.0f);
    b.gestures.DoubleClick();
    EXPECT_FLOAT_EQ(2.0f, b.Value());
    EXPECT_FALSE(b.param.param.IsCaptured());
}

TEST(ImageParamButtonTest, ButtonKeysStepOnceAndLowerCaseDResets)
{
    CButton b(5, 4.0f);
    // A default of 2 differs from both ends of the range, so a reset can't be mistaken for a step
    // that wrapped or stopped at 0 or 4.
    b.param.param.GetInfo().SetDefault(2.0f);
    // Return steps on as a click does (round from the last position); up, right and page up
    // step up, down, left and page down step down, neither round.
    const struct
    {
        int code;
        float from;
        // The value expected after one key. With a step of 1, code 1 from 4 gives 0 because it
        // wraps, while code 7 from 4 stays at 4 and code 8 from 0 stays at 0.
        float to;
    } cases[] = {{1, 0, 1}, {1, 4, 0}, {7, 0, 1}, {7, 4, 4},  {10, 2, 3}, {11, 3, 4},
                 {8, 2, 1}, {8, 0, 0}, {9, 4, 3}, {12, 1, 0}, {12, 0, 0}};
    for (const auto& row : cases)
    {
        b.param.param.SetValue(row.from);
        b.gestures.Key(CKeyEvent(row.code));
        EXPECT_FLOAT_EQ(row.to, b.Value()) << row.code << " from " << row.from;
        EXPECT_FALSE(b.param.param.IsCaptured()) << row.code;
    }
    Orvex::GUI::IKeyboardTarget& keys = *b.button.GetKeyboardDispatcher();
    EXPECT_FALSE(keys.WantsKey(CKeyEvent(kKeySpace)));
    EXPECT_FALSE(keys.WantsKey(CKeyEvent::Char('D')));
    EXPECT_TRUE(keys.WantsKey(CKeyEvent::Char('d')));
    // Away from the default of 2, so a reset by the capital letter or a step by the space key
    // would both be visible.
    b.param.param.SetValue(0.0f);
    b.gestures.Key(CKeyEvent::Char('D'));
    b.gestures.Key(CKeyEvent(kKeySpace));
    EXPECT_FLOAT_EQ(0.0f, b.Value());
    b.gestures.Key(CKeyEvent::Char('d'));
    EXPECT_FLOAT_EQ(2.0f, b.Value());
}

TEST(ImageParamButtonTest, ShiftClickStepsByAFinePosition)
{
    CButton b(3, 10.0f);
    b.gestures.Press(1, 1, true);
    b.gestures.Release(1, 1, true);
    // A plain click would move by 5 here; with shift the step is a tenth of that, 0.5.
    EXPECT_NEAR(0.5f, b.Value(), 1e-4);
}

TEST(ImageParamButtonTest, OptionClickAndRightButtonReset)
{
    CButton b(5, 4.0f);
    b.param.param.GetInfo().SetDefault(3.0f);
    b.gestures.Press(1, 1, false, true);
    EXPECT_FLOAT_EQ(3.0f, b.Value());
    // The option-click resets on the press and has already let go of the parameter, so the release
    // has nothing to finish. The right button below differs: it resets on the press too, but holds
    // the capture until its own release.
    EXPECT_FALSE(b.param.param.IsCaptured());
    b.gestures.Release(1, 1);
    EXPECT_FLOAT_EQ(3.0f, b.Value()) << "the release of an option-click does not step";
    b.param.param.SetValue(0.0f);
    b.button.GetMouseDispatcher()->OnRightButtonDown(CMouseEvent(1, 1));
    EXPECT_FLOAT_EQ(3.0f, b.Value());
    EXPECT_TRUE(b.param.param.IsCaptured());
    b.button.GetMouseDispatcher()->OnRightButtonUp(CMouseEvent(1, 1));
    EXPECT_FALSE(b.param.param.IsCaptured());
}

TEST(ImageParamButtonTest, ContinuousParametersAreCapturedButNeverStepped)
{
    CButton b(2, 10.0f);
    // A positions count of -1 makes the parameter continuous, although two images are set. The
    // click then has no position to go to, but still makes one balanced capture.
    b.button.GetParamControl().SetPositionsCount(-1);
    b.param.param.SetValue(4.0f);
    b.gestures.Click();
    EXPECT_FLOAT_EQ(4.0f, b.Value());
    EXPECT_EQ(1, b.param.begins.count);
    EXPECT_EQ(1, b.param.ends.count);
}

TEST(ImageParamButtonTest, ButtonDisabledWhileHeldIsReleasedOnReleaseWithoutStepping)
{
    CButton b(2);
    b.gestures.Press(1, 1);
    b.button.SetEnabled(false);
    // Disabled covers the pushed state while the press is still held. The release has to clear
    // both the capture and the push, or enabling the button again would show it pushed.
    EXPECT_EQ(PushableWidget::Disabled, b.button.GetPushableState().GetValue());
    b.gestures.Release(1, 1);
    EXPECT_FALSE(b.param.param.IsCaptured());
    EXPECT_FALSE(b.button.GetPushableState().IsPushed());
    EXPECT_FLOAT_EQ(0.0f, b.Value());
    b.button.SetEnabled(true);
    EXPECT_NE(PushableWidget::Pushed, b.button.GetPushableState().GetValue());
}

TEST(ImageParamButtonTest, StripFollowsThePushableStateAndFrameTheValue)
{
    CButton b(3, 2.0f);
    EXPECT_EQ(PushableWidget::Normal, b.button.GetGraphics().GetDrawer().GetCurrentStrip());
    b.gestures.Press(1, 1);
    EXPECT_EQ(PushableWidget::Pushed, b.button.GetGraphics().GetDrawer().GetCurrentStrip());
    b.gestures.Release(1, 1);
    EXPECT_EQ(PushableWidget::Hover, b.button.GetGraphics().GetDrawer().GetCurrentStrip());
    // The strip is chosen by the pushable state and the frame by the position of the value: 3
    // images over 0 to 2 step by 1, so the click leads to frame 1 and a value of 2 to frame 2.
    EXPECT_EQ(1, b.button.GetGraphics().GetDrawer().GetCurrentFrame());
    b.param.param.SetValue(2.0f);
    EXPECT_EQ(2, b.button.GetGraphics().GetDrawer().GetCurrentFrame());
}
