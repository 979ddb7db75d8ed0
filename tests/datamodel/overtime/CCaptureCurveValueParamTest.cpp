/*
 * Exercises a parameter whose value is a curve evaluated at the value of another parameter. A
 * fixture holds the two sources, and the object under test is built on them later in the test, so
 * it is destroyed before them. The tests change, capture or disconnect a source, then look at the
 * value object's result, its copied description and the number of events it passed on.
 */
#include "datamodel/Objects/CCaptureCurveValueParam.h"
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "tests/datamodel/CScaledCurve.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <memory>

using Orvex::DataModel::Objects::CCaptureCurve;
using Orvex::DataModel::Objects::CCaptureCurveValueParam;
using Orvex::DataModel::Objects::CCaptureParam;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Tests::CScaledCurve;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// The curve gives 2 times x. Its Y default of 1.5 is not zero, so a fallback to the curve's
// description can be told from a fallback to an empty one.
struct CurveValueFixture
{
    CurveValueFixture()
    {
        x.GetInfo().SetMin(-10.0f);
        x.GetInfo().SetMax(10.0f);
        curve.GetInfo().SetYInfo(CParamInfo(2, -50.0f, 50.0f, 1.5f, "Gain", "dB"));
        curve.SetValue(CScaledCurve(2.0f));
    }

    CCaptureParam x;
    CCaptureCurve curve;
};

} // namespace

TEST(CCaptureCurveValueParamTest, ReadsTheCurveAtTheParameterAndTakesItsYDescription)
{
    CurveValueFixture f;
    CCaptureCurveValueParam value(&f.curve, &f.x);
    f.x.SetValue(3.0f);

    EXPECT_EQ(value.GetValue(), 6.0f);
    EXPECT_STREQ(value.GetInfo().GetName(), "Gain");
    EXPECT_EQ(value.GetInfo().GetMax(), 50.0f);

    f.x.SetValue(40.0f); // clamped by the parameter to 10; no clamping of the result
    EXPECT_EQ(value.GetValue(), 20.0f);
}

TEST(CCaptureCurveValueParamTest, MissingSourcesGiveTheDescriptionDefault)
{
    CurveValueFixture f;
    CCaptureCurveValueParam noCurve(nullptr, &f.x);
    // Without a curve there is no Y description to take, so the default is 0 rather than 1.5.
    EXPECT_EQ(noCurve.GetValue(), 0.0f);

    CCaptureCurveValueParam noX(&f.curve, nullptr);
    // The curve still supplies its description here, but there is no x to evaluate it at.
    EXPECT_EQ(noX.GetValue(), 1.5f);
}

TEST(CCaptureCurveValueParamTest, ForwardsValueChangesButConnectingNotifiesNothing)
{
    CurveValueFixture f;
    CCaptureCurveValueParam value(nullptr, nullptr);
    CScopedListener changed(value.GetValueChangedEventProvider());

    value.SetCurve(&f.curve);
    value.SetXParam(&f.x);
    EXPECT_EQ(changed.count, 0);
    EXPECT_STREQ(value.GetInfo().GetUnit(), "dB");

    f.x.SetValue(1.0f);
    f.curve.SetValue(CScaledCurve(4.0f));
    // One notification comes from x and one from the curve; the value is then 4 times 1.
    EXPECT_EQ(changed.count, 2);
    EXPECT_EQ(value.GetValue(), 4.0f);

    value.Disconnect();
    f.x.SetValue(2.0f);
    f.curve.SetValue(CScaledCurve(1.0f));
    EXPECT_EQ(changed.count, 2);
}

TEST(CCaptureCurveValueParamTest, FollowsChangesOfTheCurveDescription)
{
    CurveValueFixture f;
    CCaptureCurveValueParam value(&f.curve, &f.x);
    CScopedListener info(value.GetInfo().GetInfoChangedEventProvider());

    f.curve.GetInfo().SetYInfo(CParamInfo(2, 0.0f, 1.0f, 0.0f, "Level", "%"));

    EXPECT_STREQ(value.GetInfo().GetName(), "Level");
    // Replacing the whole Y description is announced once, not once for each changed field.
    EXPECT_EQ(info.count, 1);
}

TEST(CCaptureCurveValueParamTest, OneCaptureFromTheFirstBeginToTheLastEnd)
{
    CurveValueFixture f;
    CCaptureCurveValueParam value(&f.curve, &f.x);
    CScopedListener begin(value.GetBeginCaptureEventProvider());
    CScopedListener end(value.GetEndCaptureEventProvider());

    // The captures overlap: the open sources go 1, 2, 1, 0. Begin fires on the first step and end
    // on the last.
    f.x.BeginCapture();
    f.curve.BeginCapture();
    EXPECT_TRUE(value.IsCaptured());
    f.x.EndCapture();
    EXPECT_TRUE(value.IsCaptured());
    f.curve.EndCapture();

    EXPECT_FALSE(value.IsCaptured());
    EXPECT_EQ(begin.count, 1);
    EXPECT_EQ(end.count, 1);
}

TEST(CCaptureCurveValueParamTest, DisconnectingACapturedSourceLeavesTheObjectCaptured)
{
    CurveValueFixture f;
    CCaptureCurveValueParam value(&f.curve, &f.x);
    f.x.BeginCapture();
    // Once x is dropped its EndCapture is no longer heard, so nothing closes the capture it began.
    value.SetXParam(nullptr);
    f.x.EndCapture();
    EXPECT_TRUE(value.IsCaptured());

    value.SetXParam(&f.x); // the same source comes back and ends a new capture
    f.x.BeginCapture();
    f.x.EndCapture();
    EXPECT_FALSE(value.IsCaptured());
}

TEST(CCaptureCurveValueParamTest, DestructionDetachesFromTheSources)
{
    CurveValueFixture f;
    {
        auto value = std::make_unique<CCaptureCurveValueParam>(&f.curve, &f.x);
    }
    // ASan reports a listener of the destroyed object still being called.
    f.x.SetValue(1.0f);
    // These calls raise capture, value and description events in turn, because a listener could be
    // left behind on any of those providers.
    f.x.BeginCapture();
    f.curve.SetValue(CScaledCurve(3.0f));
    f.curve.GetInfo().SetName("renamed");
    f.curve.GetInfo().SetYInfo(CParamInfo());
}
