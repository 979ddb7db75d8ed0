/*
 * Exercises CCaptureParamAnimation, which moves a connected parameter towards a goal in steps
 * driven by a timer. SetValue on the animator sets the goal at once, while the parameter follows
 * as the tests advance a manual clock and fire a manual timer. No real time passes, so the
 * intermediate values are exact. Outside writes, range edits and captures travel between parameter
 * and animator, and the tests pin down which side wins.
 */
#include "datamodel/Objects/CCaptureParamAnimation.h"
#include "tests/core/threads/ThreadTestFakes.h"
#include "tests/datamodel/ManualClock.h"
#include "tests/datamodel/links/LinkTestParams.h"

#include <gtest/gtest.h>

#include <vector>

using Orvex::DataModel::Objects::CCaptureParamAnimation;
using Orvex::DataModel::Tests::AdvanceClockMs;
using Orvex::DataModel::Tests::CRangedParam;
using Orvex::DataModel::Tests::CScopedListener;
using OrvexTest::CManualTimerProvider;

namespace
{

// An animator connected to a parameter 0..10 at 3; the values the parameter passes through are
// recorded.
struct AnimationFixture : public ::testing::Test
{
    // The timer and the parameter are declared before the animator, so they exist when it is
    // constructed and are destroyed after it.
    AnimationFixture() : param(0, 10, 3), animator(timer, &param)
    {
        param.changes.action = [this] { seen.push_back(param.GetValue()); };
    }

    // The clock must move before the timer fires, so that the animator's step sees the new time.
    void Tick(double ms)
    {
        AdvanceClockMs(ms);
        timer.TickAll();
    }

    CManualTimerProvider timer;
    CRangedParam param;
    CCaptureParamAnimation animator;
    std::vector<float> seen;
};

} // namespace

TEST(CCaptureParamAnimationTest, UnconnectedAnimatorHasAnEmptyRange)
{
    CManualTimerProvider timer;
    CCaptureParamAnimation animator(timer, nullptr);
    CScopedListener changed(animator.GetValueChangedEventProvider());
    // With no parameter the range is empty and 0.5 ends up as 0, yet the call still notifies once.
    animator.SetValue(0.5f);
    EXPECT_EQ(animator.GetValue(), 0);
    EXPECT_EQ(changed.count, 1);
    EXPECT_TRUE(animator.IsEnabled());
    EXPECT_TRUE(animator.GetLink().IsEnabled());
}

TEST_F(AnimationFixture, ConnectingStartsWhereTheParameterIsWithoutMovingIt)
{
    EXPECT_EQ(animator.GetValue(), 3);
    EXPECT_EQ(animator.GetInfo().GetMax(), 10);
    EXPECT_EQ(param.changes.count, 0);
    // Time alone must not write to the parameter when no goal has been set.
    Tick(500);
    EXPECT_EQ(param.changes.count, 0);
}

TEST_F(AnimationFixture, ParameterGlidesToTheAnimatorsValue)
{
    animator.SetValue(8);
    EXPECT_EQ(animator.GetValue(), 8);
    EXPECT_EQ(param.GetValue(), 3);
    // The move from 3 to 8 takes 250 ms, so each 50 ms tick adds a fifth of the distance: 4, 5, 6,
    // 7, 8.
    for (int i = 0; i < 5; ++i)
    {
        Tick(50);
    }
    EXPECT_EQ(param.GetValue(), 8);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_FLOAT_EQ(seen[0], 4);
    EXPECT_FLOAT_EQ(seen[3], 7);
    // The steps were the animator's own: it kept its goal.
    EXPECT_EQ(animator.GetValue(), 8);
}

TEST_F(AnimationFixture, AValueAboveTheRangeAnimatesToTheMaximum)
{
    animator.SetValue(12);
    EXPECT_EQ(animator.GetValue(), 10);
    Tick(250);
    EXPECT_EQ(param.GetValue(), 10);
}

TEST_F(AnimationFixture, DisabledAnimatorMakesTheParameterJump)
{
    // While disabled, a new goal reaches the parameter inside SetValue, without a tick and as a
    // single change.
    animator.SetEnabled(false);
    animator.SetValue(2);
    EXPECT_EQ(param.GetValue(), 2);
    EXPECT_EQ(seen.size(), 1u);
    animator.SetDuration(1000);
    animator.SetValue(6);
    EXPECT_EQ(param.GetValue(), 6);

    animator.SetEnabled(true);
    animator.SetValue(8);
    // The duration set while disabled now applies: halfway through 1000 ms, the move from 6 to 8
    // stands at 7.
    Tick(500);
    EXPECT_FLOAT_EQ(param.GetValue(), 7);
    Tick(500);
    EXPECT_EQ(param.GetValue(), 8);
}

TEST_F(AnimationFixture, AnotherWriterEndsTheMoveAndBecomesTheGoal)
{
    CScopedListener animatorChanged(animator.GetValueChangedEventProvider());
    animator.SetValue(8);
    Tick(50);
    param.SetValue(5);
    EXPECT_EQ(animator.GetValue(), 5);
    // One notification comes from the animator's own SetValue(8), the other from taking over the
    // outside value 5.
    EXPECT_EQ(animatorChanged.count, 2);
    // This completes the 250 ms of the abandoned move, so a move still running would have reached
    // 8.
    Tick(200);
    EXPECT_EQ(param.GetValue(), 5);
}

TEST_F(AnimationFixture, PauseHoldsNewGoalsUntilResumed)
{
    animator.Pause(true);
    animator.SetValue(7);
    // Paused time does not count towards the move: after resuming, 125 ms is half the duration and
    // gives 5, midway from 3 to 7.
    Tick(500);
    EXPECT_EQ(param.GetValue(), 3);
    animator.Pause(false);
    Tick(125);
    EXPECT_FLOAT_EQ(param.GetValue(), 5);
    Tick(125);
    EXPECT_EQ(param.GetValue(), 7);
}

TEST_F(AnimationFixture, PausingDuringAMoveLetsItFinish)
{
    animator.SetValue(9);
    Tick(100);
    // Pause holds back goals set later, not a move under way; 100 + 150 ms completes this one.
    animator.Pause(true);
    Tick(150);
    EXPECT_EQ(param.GetValue(), 9);
}

TEST_F(AnimationFixture, CaptureOfTheAnimatorCapturesTheParameterUntilTheMoveEnds)
{
    animator.BeginCapture();
    EXPECT_TRUE(param.IsCaptured());
    animator.SetValue(5);
    // The animator's capture ends here, but the parameter's is held until the move is done, so its
    // listeners see the whole glide as one capture.
    animator.EndCapture();
    EXPECT_TRUE(param.IsCaptured());
    Tick(250);
    EXPECT_FALSE(param.IsCaptured());
}

TEST_F(AnimationFixture, RefreshTimeReRegistersOnlyForANewPeriod)
{
    const size_t registrations = timer.added.size();
    // 50 is already the period in use, so the timer gets no new registration.
    animator.SetRefreshTime(50);
    EXPECT_EQ(timer.added.size(), registrations);
    animator.SetRefreshTime(20);
    EXPECT_EQ(animator.GetRefreshTime(), 20);
    EXPECT_EQ(timer.OnlyPeriod(), 20);
}

TEST_F(AnimationFixture, DescriptionFollowsTheConnectedParameter)
{
    param.GetInfo().SetMax(20);
    EXPECT_EQ(animator.GetInfo().GetMax(), 20);
    // 15 lies above the former maximum of 10, so it is accepted only if the range is read from the
    // edited description.
    animator.SetValue(15);
    EXPECT_EQ(animator.GetValue(), 15);
}

TEST_F(AnimationFixture, ConnectingASecondParameterReleasesTheFirst)
{
    // This local parameter is destroyed before the fixture's animator, so the animator has to let
    // go of it before the test returns.
    CRangedParam second(0, 100, 50);
    animator.Connect(second);
    EXPECT_EQ(animator.GetValue(), 50);
    EXPECT_EQ(animator.GetInfo().GetMax(), 100);
    param.SetValue(1);
    EXPECT_EQ(animator.GetValue(), 50);
    param.GetInfo().SetMax(5);
    EXPECT_EQ(animator.GetInfo().GetMax(), 100);
    animator.SetValue(60);
    Tick(250);
    EXPECT_EQ(second.GetValue(), 60);
    EXPECT_EQ(param.GetValue(), 1);

    // Disconnecting keeps the last value, 60, and later writes to the parameter no longer reach
    // the animator.
    animator.Disconnect();
    second.SetValue(10);
    EXPECT_EQ(animator.GetValue(), 60);
}
