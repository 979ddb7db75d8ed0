/*
 * Exercises a curve that records a parameter over time, with x as seconds back from the newest
 * sample. The timer tick takes the sample, so the parameter and the clock must be set before it,
 * which the fixture's Sample does in that order. Between two samples the curve interpolates
 * linearly, and at or before the oldest one it gives the default. The tests cover pausing,
 * resizing, the limits on the settings and precision at large clock values.
 */
#include "datamodel/Objects/CCurveFromParamOverTime.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "tests/datamodel/CountingListener.h"
#include "tests/datamodel/overtime/CManualTimerProvider.h"

#include <gtest/gtest.h>

using Orvex::DataModel::Objects::CCaptureParam;
using Orvex::DataModel::Objects::CCurveFromParamOverTime;
using Orvex::DataModel::Tests::CManualTimerProvider;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// The history object on a clock the test sets.
class CTestCurveFromParamOverTime : public CCurveFromParamOverTime
{
public:
    using CCurveFromParamOverTime::CCurveFromParamOverTime;

    double now = 0.0;

protected:
    double GetElapsedSeconds() const override { return now; }
};

// history comes last because it is built with the addresses of param and timer; it is also
// destroyed first, while the timer provider it uses still exists.
struct HistoryFixture
{
    HistoryFixture() : history(&param, &timer)
    {
        param.GetInfo().SetMin(-100.0f);
        param.GetInfo().SetMax(100.0f);
    }

    // Sets the parameter, moves the clock and ticks once.
    void Sample(double time, float value)
    {
        param.SetValue(value);
        history.now = time;
        timer.Tick();
    }

    float At(float x) const { return history.GetValue().Evaluate(x); }

    CCaptureParam param;
    CManualTimerProvider timer;
    CTestCurveFromParamOverTime history;
};

} // namespace

TEST(CCurveFromParamOverTimeTest, NewHistoryShowsTheParameterDefaultOverTenSeconds)
{
    CCaptureParam param;
    param.GetInfo().SetMax(1.0f);
    param.GetInfo().SetDefault(0.5f);
    param.GetInfo().SetName("Depth");
    CManualTimerProvider timer;
    CTestCurveFromParamOverTime history(&param, &timer);

    EXPECT_EQ(history.GetValue().Evaluate(0.0f), 0.5f);
    EXPECT_EQ(history.GetValue().Evaluate(-3.0f), 0.5f);
    const auto& x = history.GetInfo().GetXInfo();
    EXPECT_STREQ(x.GetName(), "time");
    EXPECT_STREQ(x.GetUnit(), "s");
    EXPECT_EQ(x.GetMin(), -10.0f);
    EXPECT_EQ(x.GetMax(), 0.0f);
    EXPECT_STREQ(history.GetInfo().GetYInfo().GetName(), "Depth");
    EXPECT_EQ(history.GetRefreshTime(), 50);
    ASSERT_EQ(timer.timers.size(), 1u);
    EXPECT_EQ(timer.timers[0].first, 50);
    EXPECT_FALSE(history.IsCaptured());
}

TEST(CCurveFromParamOverTimeTest, EachTickAddsASampleAndNotifies)
{
    HistoryFixture f;
    CScopedListener changed(f.history.GetValueChangedEventProvider());
    f.Sample(1.0, 10.0f);
    f.Sample(2.0, 20.0f);
    f.Sample(3.0, 30.0f);

    EXPECT_EQ(changed.count, 3);
    EXPECT_EQ(f.At(0.0f), 30.0f);
    // The time is 2.5 s, halfway between 20 at 2 s and 30 at 3 s.
    EXPECT_EQ(f.At(-0.5f), 25.0f);
    EXPECT_EQ(f.At(-1.5f), 15.0f);
    EXPECT_EQ(f.At(-2.0f), 0.0f); // at the oldest sample: the default

    f.Sample(3.0, 99.0f); // refused: the time does not advance; still announced
    EXPECT_EQ(changed.count, 4);
    EXPECT_EQ(f.At(0.0f), 30.0f);
}

TEST(CCurveFromParamOverTimeTest, PausingStopsSamplingButNotTheClock)
{
    HistoryFixture f;
    CScopedListener changed(f.history.GetValueChangedEventProvider());
    f.Sample(1.0, 10.0f);
    f.history.SetPaused(true);
    EXPECT_TRUE(f.history.IsPaused());
    // The clock moves on to 2 s, but the 50 is neither recorded nor announced.
    f.Sample(2.0, 50.0f);
    EXPECT_EQ(changed.count, 1);

    f.history.SetPaused(false);
    f.Sample(5.0, 40.0f);
    EXPECT_EQ(changed.count, 2);
    // The time is 3 s, half of the way from 10 at 1 s to 40 at 5 s, which gives 25.
    EXPECT_EQ(f.At(-2.0f), 25.0f); // the paused span is a gap between 1 s and 5 s
}

TEST(CCurveFromParamOverTimeTest, SetDurationResizesTheRingAndTheTimeAxis)
{
    HistoryFixture f;
    f.Sample(1.0, 10.0f);
    f.history.SetDuration(5000);
    EXPECT_EQ(f.history.GetInfo().GetXInfo().GetMin(), -5.0f);
    EXPECT_EQ(f.At(0.0f), 0.0f); // empty again

    // 5000 ms at 50 ms: 100 samples, a ring of 128.
    for (int i = 1; i <= 200; ++i)
    {
        // The step of 1/16 s is exact in binary, so the interpolated values can be compared for
        // equality.
        f.Sample(10.0 + i * 0.0625, static_cast<float>(i));
    }
    // The ring keeps the samples 73 to 200. Going back 126.5 steps lands between 73 and 74 and
    // reads 73.5, while 127.5 steps is past the oldest sample and reads the default.
    EXPECT_EQ(f.At(-126.5f * 0.0625f), 200.0f - 126.5f);
    EXPECT_EQ(f.At(-127.5f * 0.0625f), 0.0f);
}

TEST(CCurveFromParamOverTimeTest, RefreshTimeReplacesTheTimerAndEmptiesTheHistory)
{
    HistoryFixture f;
    f.Sample(1.0, 10.0f);
    f.history.SetRefreshTime(0);
    // A period of 0 is raised to 1 ms.
    EXPECT_EQ(f.history.GetRefreshTime(), 1);
    ASSERT_EQ(f.timer.timers.size(), 1u);
    EXPECT_EQ(f.timer.timers[0].first, 1);
    EXPECT_EQ(f.At(0.0f), 0.0f);

    f.history.SetRefreshTime(2147483647); // bounded, and converts back without overflow
    // The upper limit is 86,400,000 ms, which is one day.
    EXPECT_EQ(f.history.GetRefreshTime(), 86400000);
    f.history.SetRefreshTime(1);
    f.history.SetDuration(2147483647); // a bounded ring, not gigabytes
    f.Sample(2.0, 5.0f);
    EXPECT_EQ(f.At(0.0f), 5.0f);
}

TEST(CCurveFromParamOverTimeTest, DisconnectedHistoryIgnoresTicks)
{
    HistoryFixture f;
    f.param.GetInfo().SetDefault(7.0f);
    // Connecting again picks up the new default; the history was built while the default was still
    // 0.
    f.history.SetParam(&f.param);
    EXPECT_EQ(f.At(0.0f), 7.0f);
    CScopedListener changed(f.history.GetValueChangedEventProvider());

    f.history.Disconnect();
    f.Sample(1.0, 3.0f);
    EXPECT_EQ(changed.count, 0);
    // After Disconnect the curve is flat zero, no longer the parameter's default of 7.
    EXPECT_EQ(f.At(0.0f), 0.0f);
}

TEST(CCurveFromParamOverTimeTest, SamplesKeepTheirSpacingAfterDaysOfRunning)
{
    HistoryFixture f;
    // At 2,592,000 s neighbouring float values are 0.25 s apart, so samples 0.05 s apart would
    // fall together if their times were held as float.
    const double start = 30.0 * 86400.0; // a month of running
    for (int i = 0; i < 20; ++i)
    {
        f.Sample(start + i * 0.05, static_cast<float>(i));
    }
    EXPECT_NEAR(f.At(0.0f), 19.0f, 1e-4f);
    EXPECT_NEAR(f.At(-0.05f), 18.0f, 1e-3f);
    // 0.125 s is 2.5 steps of 0.05 s, so the value is 19 less 2.5.
    EXPECT_NEAR(f.At(-0.125f), 16.5f, 1e-3f);
}
