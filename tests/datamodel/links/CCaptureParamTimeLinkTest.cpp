/*
 * Checks a link that moves its target to a new source value over a set duration. Time is driven by
 * hand: Tick advances the clock and then fires the timer, and the target's position follows from
 * the time elapsed, not from the number of ticks. A source change starts a transition, ticks carry
 * it on, and its end also releases a capture the source has already given up. Some tests put a
 * second link on the fixture's timer, so one Tick serves both.
 */
#include "datamodel/Objects/CCaptureParamTimeLink.h"
#include "tests/core/threads/ThreadTestFakes.h"
#include "tests/datamodel/ManualClock.h"
#include "tests/datamodel/links/LinkTestParams.h"

#include <gtest/gtest.h>

#include <vector>

using Orvex::DataModel::Objects::CCaptureParamTimeLink;
using Orvex::DataModel::Tests::AdvanceClockMs;
using Orvex::DataModel::Tests::CRangedParam;
using Orvex::DataModel::Tests::CScopedListener;
using OrvexTest::CManualTimerProvider;

namespace
{

// A source and a target 0..100 at 0, linked with a 1000 ms duration and enabled.
struct TimeLinkFixture : public ::testing::Test
{
    TimeLinkFixture() : source(0, 100, 0), target(0, 100, 0), link(&timer, &source, &target)
    {
        link.SetDuration(1000);
        link.SetEnabled(true);
    }

    // Moves the clock and delivers one tick.
    void Tick(double ms)
    {
        // The clock has to move first, since the tick computes the target from the time elapsed.
        AdvanceClockMs(ms);
        timer.TickAll();
    }

    // Declared in this order so that the link is built after the timer and parameters it points
    // to, and destroyed before them.
    CManualTimerProvider timer;
    CRangedParam source;
    CRangedParam target;
    CCaptureParamTimeLink link;
};

} // namespace

TEST_F(TimeLinkFixture, TargetGlidesInProportionToElapsedTimeAndEndsExactlyOnTime)
{
    EXPECT_EQ(timer.OnlyPeriod(), 50);
    source.SetValue(10);
    EXPECT_EQ(target.GetValue(), 0);
    EXPECT_TRUE(link.IsTransitionRunning());
    Tick(250);
    EXPECT_FLOAT_EQ(target.GetValue(), 2.5f);
    Tick(500);
    EXPECT_FLOAT_EQ(target.GetValue(), 7.5f);
    // 990 of 1000 ms gives 9.9. The next tick comes at 1010 ms, past the end, and writes 10
    // without overshooting.
    Tick(240);
    EXPECT_FLOAT_EQ(target.GetValue(), 9.9f);
    EXPECT_TRUE(link.IsTransitionRunning());
    Tick(20);
    EXPECT_EQ(target.GetValue(), 10);
    EXPECT_FALSE(link.IsTransitionRunning());
    const int changes = target.changes.count;
    Tick(100);
    EXPECT_EQ(target.changes.count, changes);
}

TEST_F(TimeLinkFixture, ImmediateDurationsWriteTheEndInsideTheSourcesNotification)
{
    for (int duration : {0, -5})
    {
        link.SetDuration(duration);
        const float goal = source.GetValue() + 10;
        float seenInNotification = -1;
        // Registered after the link attached to the source; when its turn comes, the target is
        // already at the goal, without a tick.
        CScopedListener sourceChanged(source.GetValueChangedEventProvider());
        sourceChanged.action = [&] { seenInNotification = target.GetValue(); };
        source.SetValue(goal);
        EXPECT_EQ(seenInNotification, goal) << "duration " << duration;
        EXPECT_FALSE(link.IsTransitionRunning()) << "duration " << duration;
    }
}

TEST_F(TimeLinkFixture, GoalOutsideTheTargetsRangeEndsAtItsBound)
{
    CRangedParam wide(-500, 500, 0);
    CRangedParam narrow(0, 10, 5);
    CCaptureParamTimeLink clamped(&timer, &wide, &narrow);
    clamped.SetDuration(100);
    clamped.SetEnabled(true);
    EXPECT_EQ(narrow.GetValue(), 5);
    // The target can't hold 300, so the transition ends at its maximum of 10, and later at 0 for
    // -300.
    wide.SetValue(300);
    Tick(100);
    EXPECT_EQ(narrow.GetValue(), 10);
    wide.SetValue(-300);
    Tick(100);
    EXPECT_EQ(narrow.GetValue(), 0);
}

TEST_F(TimeLinkFixture, ANewSourceValueRestartsFromWhereTheTargetIs)
{
    source.SetValue(10);
    Tick(500);
    ASSERT_FLOAT_EQ(target.GetValue(), 5);
    // The new transition starts at 5 with the full duration: 5 + 0.5 * 15 = 12.5 after half of it.
    source.SetValue(20);
    Tick(500);
    EXPECT_FLOAT_EQ(target.GetValue(), 12.5f);
    Tick(500);
    EXPECT_FLOAT_EQ(target.GetValue(), 20);
}

TEST_F(TimeLinkFixture, NothingMovesWhenTheClampedGoalIsTheTargetsValue)
{
    target.SetValue(100);
    target.changes.count = 0;
    source.SetValue(100);
    EXPECT_FALSE(link.IsTransitionRunning());
    Tick(500);
    EXPECT_EQ(target.changes.count, 0);
}

TEST_F(TimeLinkFixture, AnotherWriteThatReachesTheEndStopsTheTransition)
{
    source.SetValue(10);
    Tick(100);
    // The next tick finds the target at the goal and ends the transition at 200 ms, long before
    // its time.
    target.SetValue(10);
    Tick(100);
    EXPECT_FALSE(link.IsTransitionRunning());
    EXPECT_EQ(target.GetValue(), 10);
}

TEST_F(TimeLinkFixture, TargetStaysCapturedUntilTheTransitionEnds)
{
    source.BeginCapture();
    EXPECT_TRUE(target.IsCaptured());
    source.SetValue(10);
    Tick(200);
    // The source lets go at 200 ms, but the target is released only when the transition ends at
    // 1000 ms.
    source.EndCapture();
    EXPECT_TRUE(target.IsCaptured());
    Tick(500);
    EXPECT_TRUE(target.IsCaptured());
    Tick(300);
    EXPECT_FALSE(target.IsCaptured());
    EXPECT_EQ(target.GetValue(), 10);
}

TEST_F(TimeLinkFixture, ACaptureEndedWithoutATransitionWaitsForTheNextOne)
{
    source.BeginCapture();
    // No value changed, so no transition runs whose end could release the target, however much
    // time passes.
    source.EndCapture();
    Tick(2000);
    EXPECT_TRUE(target.IsCaptured());
    source.SetValue(1);
    Tick(1000);
    EXPECT_FALSE(target.IsCaptured());
}

TEST_F(TimeLinkFixture, ARunningTransitionGoesOnAfterTheLinkIsDisabled)
{
    source.SetValue(10);
    Tick(500);
    // Disabling stops the link from taking the 50, while the glide to 10 still gets its ticks.
    link.SetEnabled(false);
    source.SetValue(50);
    Tick(500);
    EXPECT_EQ(target.GetValue(), 10);
}

TEST_F(TimeLinkFixture, TheLastStepWritesTheEndEvenWhenTheLineRoundsBesideIt)
{
    CRangedParam from(0, 1, 0);
    // Neither 1/7 nor 6/13 is exact in binary, so start plus difference may miss the end by a
    // rounding step. The exact comparison needs the end itself to be written.
    CRangedParam to(0, 1, 1.0f / 7.0f);
    CCaptureParamTimeLink precise(&timer, &from, &to);
    precise.SetDuration(100);
    precise.SetEnabled(true);
    const float end = 6.0f / 13.0f;
    from.SetValue(end);
    Tick(100);
    EXPECT_EQ(to.GetValue(), end);
}

TEST_F(TimeLinkFixture, RefreshTimeReplacesTheTickOnlyForANewPeriod)
{
    const size_t registrations = timer.added.size();
    // 50 is already the period, so nothing is registered again; for 20 the old registration goes
    // and one new one comes.
    link.SetRefreshTime(50);
    EXPECT_EQ(timer.added.size(), registrations);
    link.SetRefreshTime(20);
    EXPECT_EQ(link.GetRefreshTime(), 20);
    EXPECT_EQ(timer.added.size(), registrations + 1);
    EXPECT_EQ(timer.OnlyPeriod(), 20);
}

TEST(CCaptureParamTimeLinkTest, TickIsRegisteredForTheLinksWholeLife)
{
    CManualTimerProvider timer;
    {
        // The tick is registered at construction, though the link is disabled and has no
        // parameters, and removed on destruction.
        CCaptureParamTimeLink link(&timer, nullptr, nullptr);
        EXPECT_EQ(timer.OnlyPeriod(), 50);
        EXPECT_EQ(link.GetDuration(), 250.0);
        EXPECT_FALSE(link.IsEnabled());
    }
    EXPECT_TRUE(timer.periods.empty());
}
