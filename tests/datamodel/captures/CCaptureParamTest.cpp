/*
 * Pins down how CCaptureParam stores a float. SetValue clamps its input to the range in the
 * parameter's own description, stores the result, and raises two different events: value-set on
 * each call, value-changed only when the stored number differs. The range is read at the time of
 * the call, so editing the description leaves the stored value alone until the next SetValue.
 * Captures are a separate on/off state that does not affect the value.
 */
#include "datamodel/Objects/CCaptureParam.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <cmath>

using Orvex::DataModel::Objects::CCaptureParam;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// A parameter with its value-changed and value-set listeners.
struct ParamFixture
{
    // The listeners bind to the parameter's providers, so the parameter must be declared first.
    // Setting the range afterwards raises neither event, which is why the tests can count from
    // zero.
    ParamFixture(float min, float max)
        : changed(param.GetValueChangedEventProvider()), set(param.GetValueSetEventProvider())
    {
        param.GetInfo().SetMin(min);
        param.GetInfo().SetMax(max);
    }

    CCaptureParam param;
    CScopedListener changed;
    CScopedListener set;
};

} // namespace

TEST(CCaptureParamTest, NewParameterHasAnEmptyRangeAndClampsEverythingToZero)
{
    CCaptureParam param;
    EXPECT_EQ(param.GetValue(), 0.0f);
    EXPECT_EQ(param.GetInfo().GetType(), 2);
    EXPECT_FALSE(param.IsCaptured());
    CScopedListener changed(param.GetValueChangedEventProvider());
    CScopedListener set(param.GetValueSetEventProvider());

    // The blank range is 0..0, so 5 clamps to the 0 already stored: value-set fires, value-changed
    // does not.
    param.SetValue(5.0f);

    EXPECT_EQ(param.GetValue(), 0.0f);
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(set.count, 1);
}

TEST(CCaptureParamTest, ClampsToTheRangeAndNotifiesValueChangedOnlyOnAChange)
{
    ParamFixture f(-20.0f, 20.0f);
    f.param.SetValue(30.0f);
    EXPECT_EQ(f.param.GetValue(), 20.0f);
    EXPECT_EQ(f.changed.count, 1);
    EXPECT_EQ(f.set.count, 1);

    // The comparison uses the clamped result: 30 becomes 20 again, which equals the stored value.
    f.param.SetValue(30.0f);
    EXPECT_EQ(f.changed.count, 1);
    EXPECT_EQ(f.set.count, 2);
}

TEST(CCaptureParamTest, ClampingTable)
{
    struct Case
    {
        float min;
        float max;
        float input;
        float expected;
    };
    // With a reversed range the maximum wins: for 10..5, an input of 7 is first raised to 10 and
    // then cut to 5. NaN ends at the maximum, and infinities go to the nearer limit.
    const Case cases[] = {{-20.0f, 20.0f, -30.0f, -20.0f}, {-20.0f, 20.0f, 7.5f, 7.5f},
                          {10.0f, 5.0f, 7.0f, 5.0f},       {10.0f, 5.0f, -100.0f, 5.0f},
                          {-1.0f, 1.0f, NAN, 1.0f},        {-1.0f, 1.0f, INFINITY, 1.0f},
                          {-1.0f, 1.0f, -INFINITY, -1.0f}, {0.0f, 1.0f, -0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        ParamFixture f(c.min, c.max);
        f.param.SetValue(c.input);
        EXPECT_EQ(f.param.GetValue(), c.expected) << c.min << ".." << c.max << " <- " << c.input;
        EXPECT_FALSE(std::isnan(f.param.GetValue()));
    }
}

TEST(CCaptureParamTest, MinusZeroCountsAsTheStoredZero)
{
    ParamFixture f(-1.0f, 1.0f);
    // -0.0f compares equal to the stored 0.0f, so this is not a change, though the call itself is
    // still announced.
    f.param.SetValue(-0.0f);
    EXPECT_EQ(f.changed.count, 0);
    EXPECT_EQ(f.set.count, 1);
}

TEST(CCaptureParamTest, NaNNeverBecomesTheStoredValue)
{
    CCaptureParam param;
    // A description copied from elsewhere may carry a NaN maximum.
    param.GetInfo().CopyFrom(CParamInfo(2, NAN, NAN, 0.0f));
    param.SetValue(0.0f);
    CScopedListener changed(param.GetValueChangedEventProvider());
    CScopedListener set(param.GetValueSetEventProvider());

    // Both limits are NaN here, so clamping has no usable bound. Neither NaN nor an ordinary 3 may
    // replace the stored 0, but both calls raise value-set.
    param.SetValue(NAN);
    param.SetValue(3.0f);

    EXPECT_EQ(param.GetValue(), 0.0f);
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(set.count, 2);
}

TEST(CCaptureParamTest, EditingTheDescriptionNeitherReclampsNorNotifiesTheValue)
{
    ParamFixture f(0.0f, 10.0f);
    f.param.SetValue(8.0f);
    CScopedListener info(f.param.GetInfo().GetInfoChangedEventProvider());

    // 8 now lies outside 0..5 and stays there; only the description's own event fires.
    f.param.GetInfo().SetMax(5.0f);
    EXPECT_EQ(f.param.GetValue(), 8.0f);
    EXPECT_EQ(f.changed.count, 1);
    EXPECT_EQ(info.count, 1);

    // Passing the same 8 again applies the new limit. The stored value drops to 5, which makes
    // this the second change.
    f.param.SetValue(8.0f);
    EXPECT_EQ(f.param.GetValue(), 5.0f);
    EXPECT_EQ(f.changed.count, 2);
}

TEST(CCaptureParamTest, CapturesDoNotNestAndDoNotTouchTheValue)
{
    ParamFixture f(0.0f, 10.0f);
    CScopedListener begin(f.param.GetBeginCaptureEventProvider());
    CScopedListener end(f.param.GetEndCaptureEventProvider());

    f.param.EndCapture();
    EXPECT_EQ(end.count, 0);

    // The second call finds the capture already active and is silent; there is no depth counter,
    // so a single EndCapture will release it.
    f.param.BeginCapture();
    f.param.BeginCapture();
    EXPECT_TRUE(f.param.IsCaptured());
    EXPECT_EQ(begin.count, 1);

    f.param.SetValue(3.0f);
    // Repeating the value during a capture follows the usual rule: value-set twice, value-changed
    // once.
    f.param.SetValue(3.0f);
    EXPECT_EQ(f.changed.count, 1);
    EXPECT_EQ(f.set.count, 2);

    f.param.EndCapture();
    f.param.EndCapture();
    EXPECT_FALSE(f.param.IsCaptured());
    EXPECT_EQ(end.count, 1);
    EXPECT_EQ(f.param.GetValue(), 3.0f);
    EXPECT_EQ(f.changed.count, 1);
}

TEST(CCaptureParamTest, ProvidersAreDistinctAndTheDescriptionIsSeenThroughBothGetters)
{
    CCaptureParam param;
    // If two of these events shared a provider, a listener for one would also be called for the
    // other.
    EXPECT_NE(&param.GetValueChangedEventProvider(), &param.GetBeginCaptureEventProvider());
    EXPECT_NE(&param.GetBeginCaptureEventProvider(), &param.GetEndCaptureEventProvider());
    EXPECT_NE(&param.GetValueChangedEventProvider(), &param.GetValueSetEventProvider());
    const CCaptureParam& readOnly = param;
    // The casts turn both sides into the same base pointer type, since the base parts of one
    // object may sit at different addresses.
    EXPECT_EQ(&readOnly.GetInfo(),
              static_cast<const Orvex::DataModel::Objects::IConstParamInfo*>(&param.GetInfo()));
    EXPECT_EQ(&readOnly.GetObjectInfo(),
              static_cast<const Orvex::DataModel::IConstObjectInfo*>(&readOnly.GetInfo()));
}
