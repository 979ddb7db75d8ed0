#include "datamodel/Objects/CCaptureSurfaceFromCurveOverTime.h"
#include "datamodel/Objects/CCaptureCurve.h"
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

    EXPECT_EQ(history.GetValue().Evaluate(-1.0f, 3.0f), 0.25f);
    EXPECT_STREQ(history.GetInfo().GetXInfo().GetName(), "time");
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
        EXPECT_EQ(timer.timers.size(), 1u);
    }
    EXPECT_TRUE(timer.timers.empty());
}
