/*
 * Checks how a curve description keeps a default curve in step with its Y axis, and how copying
 * breaks that tie. The tests change an axis, evaluate the default function and count change events
 * through a scoped listener. A listener is attached after the setup calls, so its count covers
 * just the steps under test.
 */
#include "datamodel/Objects/CCurveInfo.h"
#include "math/CConstantFunction.h"
#include "math/TFunction.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

using Orvex::DataModel::Objects::CCurveInfo;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// The varying argument is the axis default; the range stays -10 to 10, so defaults used here must
// lie inside it to be ordinary values.
CParamInfo WithDefault(float value)
{
    return CParamInfo(2, -10.0f, 10.0f, value, "y", nullptr, nullptr, nullptr, 1);
}

} // namespace

TEST(CCurveInfoTest, DefaultCurveFollowsTheYDefaultAndEachAxisChangeNotifiesOnce)
{
    CCurveInfo info("curve", nullptr);
    EXPECT_EQ(info.GetDefaultFunction().Evaluate(5.0f), 0.0f);
    CScopedListener listener(info.GetInfoChangedEventProvider());

    info.SetYInfo(WithDefault(3.0f));
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(info.GetDefaultFunction().Evaluate(-2.0f), 3.0f);
    EXPECT_STREQ(info.GetDefaultFunction().GetClassId(), Orvex::Math::CConstantFunction::ClassId);

    // The X default of 7 must not leak into the curve, which stays at 3, yet the axis change still
    // raises its own event.
    info.SetXInfo(WithDefault(7.0f));
    EXPECT_EQ(listener.count, 2);
    EXPECT_EQ(info.GetDefaultFunction().Evaluate(0.0f), 3.0f);
}

TEST(CCurveInfoTest, AfterCopyingTheDefaultCurveIsTheCopiedOneAndNoLongerFollowsY)
{
    CCurveInfo source("source", "c");
    source.SetYInfo(WithDefault(2.0f));
    CCurveInfo target;
    CScopedListener listener(target.GetInfoChangedEventProvider());

    target.CopyFrom(source);
    EXPECT_EQ(listener.count, 1);
    EXPECT_STREQ(target.GetName(), "source");
    EXPECT_EQ(target.GetDefaultFunction().Evaluate(0.0f), 2.0f);
    EXPECT_NE(&target.GetDefaultFunction(), &source.GetDefaultFunction());

    // The axis change is still reported, but the copied curve stays at 2 instead of being rebuilt
    // as a constant 9.
    target.SetYInfo(WithDefault(9.0f));
    EXPECT_EQ(listener.count, 2);
    EXPECT_EQ(target.GetDefaultFunction().Evaluate(0.0f), 2.0f);
}

TEST(CCurveInfoTest, CopyConstructionClonesTheDefaultCurve)
{
    CCurveInfo source(nullptr, nullptr);
    source.SetYInfo(WithDefault(-4.0f));
    CCurveInfo copy(source);
    // The cast selects the overload taking the interface; without it this would repeat the plain
    // copy construction above.
    CCurveInfo copyOfInterface(
        static_cast<const Orvex::DataModel::Objects::IConstCurveInfo&>(source));

    EXPECT_EQ(copy.GetName(), nullptr);
    EXPECT_EQ(copy.GetDefaultFunction().Evaluate(1.0f), -4.0f);
    EXPECT_EQ(copyOfInterface.GetYParamInfo().GetDefault(), -4.0f);
    EXPECT_EQ(&copy.GetYInfo(), &copy.GetYParamInfo());

    // The copy listens to its own axes.
    CScopedListener listener(copy.GetInfoChangedEventProvider());
    // A copy that had subscribed to the source's axes would count 1 here.
    source.SetYInfo(WithDefault(1.0f));
    EXPECT_EQ(listener.count, 0);
}

TEST(CCurveInfoTest, CopyingOntoItselfKeepsItsDefaultCurve)
{
    CCurveInfo info("self", nullptr);
    info.SetYInfo(WithDefault(5.0f));
    // An assignment that released the old curve before cloning the other side would read a deleted
    // object here.
    info = info;
    EXPECT_STREQ(info.GetName(), "self");
    EXPECT_EQ(info.GetDefaultFunction().Evaluate(0.0f), 5.0f);
}

TEST(CCurveInfoTest, TextSettersNotifyAlways)
{
    CCurveInfo info("a", "b");
    CScopedListener listener(info.GetInfoChangedEventProvider());
    info.SetName("a");
    info.SetComment(nullptr);
    EXPECT_EQ(listener.count, 2);
    EXPECT_EQ(info.GetComment(), nullptr);
}
