/*
 * Exercises a surface that records a curve over time: its first axis is time in seconds back from
 * the newest sample, its second is the curve's own X. The curve is sampled when the timer ticks,
 * not when it changes, so a test sets the curve, moves the clock and then calls Tick. The clock is
 * a plain number and the timer is pumped by hand, which makes sample times exact. The last test
 * checks how the history limits itself when the curve is made of many functions.
 */
#include "datamodel/Objects/CCaptureSurfaceFromCurveOverTime.h"
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/HistorySizing.h"
#include "math/FunctionsLibrary.h"
#include "math/TFunctionsOperation.h"
#include "tests/datamodel/CScaledCurve.h"
#include "tests/datamodel/CountingListener.h"
#include "tests/datamodel/overtime/CManualTimerProvider.h"

#include <gtest/gtest.h>

#include <memory>

using Orvex::DataModel::Objects::CCaptureCurve;
using Orvex::DataModel::Objects::CCaptureSurfaceFromCurveOverTime;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Tests::CManualTimerProvider;
using Orvex::DataModel::Tests::CScaledCurve;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// Replaces the elapsed time with a number the test sets, so that samples lie exactly where the
// expected interpolation needs them.
class CTestSurfaceFromCurveOverTime : public CCaptureSurfaceFromCurveOverTime
{
public:
    using CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime;

    double now = 0.0;

protected:
    double GetElapsedSeconds() const override { return now; }
};

} // namespace

TEST(CCaptureSurfaceFromCurveOverTimeTest, TakesItsAxesFromTheCurveAndDefaultsToTheYDefault)
{
    CCaptureCurve curve;
    curve.GetInfo().SetXInfo(CParamInfo(2, 20.0f, 20000.0f, 0.0f, "Frequency", "Hz"));
    curve.GetInfo().SetYInfo(CParamInfo(2, -1.0f, 1.0f, 0.25f, "Level", "dB"));
    CManualTimerProvider timer;
    CTestSurfaceFromCurveOverTime history(&curve, &timer);

    // No tick has happened yet, so every point reads the Y default.
    EXPECT_EQ(history.GetValue().Evaluate(-1.0f, 3.0f), 0.25f);
    EXPECT_STREQ(history.GetInfo().GetXInfo().GetName(), "time");
    // The axis runs from minus the duration, which starts at ten seconds, up to the newest sample.
    EXPECT_EQ(history.GetInfo().GetXInfo().GetMin(), -10.0f);
    EXPECT_STREQ(history.GetInfo().GetYInfo().GetUnit(), "Hz");
    EXPECT_STREQ(history.GetInfo().GetZInfo().GetName(), "Level");
    EXPECT_EQ(history.GetRefreshTime(), 100);
    ASSERT_EQ(timer.timers.size(), 1u);
    EXPECT_EQ(timer.timers[0].first, 100);
}

TEST(CCaptureSurfaceFromCurveOverTimeTest, RecordsClonesOfTheCurveOverTime)
{
    CCaptureCurve curve;
    CManualTimerProvider timer;
    CTestSurfaceFromCurveOverTime history(&curve, &timer);
    CScopedListener changed(history.GetValueChangedEventProvider());

    curve.SetValue(CScaledCurve(1.0f));
    history.now = 1.0;
    timer.Tick();
    curve.SetValue(CScaledCurve(3.0f));
    history.now = 2.0;
    timer.Tick();
    curve.SetValue(CScaledCurve(100.0f)); // not sampled yet

    EXPECT_EQ(changed.count, 2);
    // The samples are scale 1 at 1 s and scale 3 at 2 s. At -0.5 the time is 1.5 s, halfway
    // between them, so for y = 2 the result is midway between 2 and 6. The curve of scale 100
    // plays no part, as no tick followed it.
    EXPECT_EQ(history.GetValue().Evaluate(-0.5f, 2.0f), 4.0f);
    EXPECT_EQ(history.GetValue().Evaluate(0.0f, 2.0f), 6.0f);

    history.SetDuration(5000); // empties the history and announces it
    EXPECT_EQ(changed.count, 3);
    EXPECT_EQ(history.GetInfo().GetXInfo().GetMin(), -5.0f);
    EXPECT_EQ(history.GetValue().Evaluate(0.0f, 2.0f), 0.0f);
}

TEST(CCaptureSurfaceFromCurveOverTimeTest, DisconnectAnnouncesAFlatZeroAndStopsSampling)
{
    CCaptureCurve curve;
    curve.GetInfo().SetYInfo(CParamInfo(2, -1.0f, 1.0f, 0.5f));
    CManualTimerProvider timer;
    CTestSurfaceFromCurveOverTime history(&curve, &timer);
    CScopedListener changed(history.GetValueChangedEventProvider());

    history.Disconnect();
    EXPECT_EQ(changed.count, 1);
    // The result is 0 and not the Y default of 0.5, which returns only when the curve is connected
    // again.
    EXPECT_EQ(history.GetValue().Evaluate(-1.0f, 1.0f), 0.0f);

    history.now = 1.0;
    timer.Tick();
    EXPECT_EQ(changed.count, 1);

    history.SetCurve(&curve); // disconnects first, then follows the curve again
    EXPECT_EQ(changed.count, 2);
    EXPECT_EQ(history.GetValue().Evaluate(-1.0f, 1.0f), 0.5f);
}

TEST(CCaptureSurfaceFromCurveOverTimeTest, DestructionRemovesAndDeletesItsTimer)
{
    CCaptureCurve curve;
    CManualTimerProvider timer;
    {
        CTestSurfaceFromCurveOverTime history(&curve, &timer);
        history.SetRefreshTime(40);
        // Changing the refresh time replaces the timer, so there is still one entry and not two.
        EXPECT_EQ(timer.timers.size(), 1u);
    }
    EXPECT_TRUE(timer.timers.empty());
}

TEST(CCaptureSurfaceFromCurveOverTimeTest, AHeavyCurveIsKeptInFewerSamplesAndCopiedLessOften)
{
    using Orvex::DataModel::Objects::HistorySizing::MaxHeldFunctions;
    using Orvex::DataModel::Objects::HistorySizing::MaxSampleFunctions;
    using Sum = Orvex::Math::TFunctionsOperation<&Orvex::Math::FunctionsLibrary::Sum>;
    // A sum of the given number of curves: that many functions and one more.
    const auto sumOf = [](int curves)
    {
        Sum sum(curves, 1);
        for (int i = 0; i < curves; ++i)
            sum.SetFunctionAt(i, new CScaledCurve(1.0f));
        // The clone is a heap object, and the unique_ptr takes over its deletion.
        return std::unique_ptr<Sum>(sum.Clone());
    };
    CCaptureCurve curve;
    CManualTimerProvider timer;
    CTestSurfaceFromCurveOverTime history(&curve, &timer);
    // A sample each millisecond for 100,000,000 ms asks for 100 million samples, so the bounds on
    // functions decide the size and not the request.
    history.SetRefreshTime(1);
    history.SetDuration(100000000);
    // Itself and its default curve.
    ASSERT_EQ(history.GetValue().CountFunctions(MaxHeldFunctions), 2);

    // Light curves keep the whole ring; a heavier one starts it again, smaller, within the bound.
    curve.SetValue(*sumOf(1));
    history.now = 1.0;
    timer.Tick();
    // 999 curves and the sum itself make 1,000 functions in each sample.
    curve.SetValue(*sumOf(999));
    const int ticks = 3000;
    int changes = 0;
    {
        CScopedListener changed(history.GetValueChangedEventProvider());
        for (int i = 1; i <= ticks; ++i)
        {
            // The clock moves 1 ms a tick, so 3,000 ticks cover 3 s. At about 262 samples a second
            // that gives some 786 changes, inside the range of 700 to 800 checked below.
            history.now = 1.0 + 0.001 * i;
            timer.Tick();
        }
        changes = changed.count;
    }
    const long long held = history.GetValue().CountFunctions(2 * MaxHeldFunctions);
    // The 2 added are the surface itself and its default curve, which are counted besides the
    // samples.
    EXPECT_LE(held, MaxHeldFunctions + 2);
    // The lower limit makes sure that the smaller ring still uses a fair part of what is allowed.
    EXPECT_GE(held, MaxHeldFunctions / 4);
    // 1,000 functions a sample at most 262,144 a second: about 262 samples a second.
    EXPECT_GE(changes, 700);
    EXPECT_LE(changes, 800);
    EXPECT_FLOAT_EQ(history.GetValue().Evaluate(0.0f, 1.0f), 999.0f);

    // A curve past the bound of one sample is not sampled: the newest sample stays.
    curve.SetValue(*sumOf(static_cast<int>(MaxSampleFunctions)));
    // A full second passes, so the copying rate cannot be the reason why this sample is left out.
    history.now += 1.0;
    timer.Tick();
    EXPECT_FLOAT_EQ(history.GetValue().Evaluate(0.0f, 1.0f), 999.0f);
}
