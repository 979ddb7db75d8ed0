/*
 * Checks a link that reduces the values of several source parameters to one with a combine
 * function and writes it to several targets. The combine functions are first tested alone over
 * lists of values, then inside links with normalization, reverse, trigger bounds, pausing and
 * captures. In GroupFixture each parameter is both source and target of one link, so what the link
 * writes comes back to it as a source change, and the tests check that this starts no second
 * round.
 */
#include "datamodel/Objects/CMultipleCaptureParamLink.h"
#include "core/Containers/TStdConstIterator.h"
#include "tests/datamodel/links/LinkTestParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using Orvex::Containers::TPointerToRefConverter;
using Orvex::Containers::TStdConstIterator;
using Orvex::Core::TIConstValue;
using Orvex::DataModel::Objects::CMultipleCaptureParamLink;
using Orvex::DataModel::Tests::CRangedParam;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

typedef CMultipleCaptureParamLink::TCombineFunction TCombine;

// Runs a combine function over the values in order.
float Combine(TCombine combine, const std::vector<float>& values)
{
    // Owns the parameters, while the list holds plain pointers to them. They stay valid as the
    // vector grows, because only the unique_ptrs move.
    std::vector<std::unique_ptr<CRangedParam>> params;
    std::vector<const TIConstValue<float>*> list;
    for (float v : values)
    {
        // The range is wide enough that none of the values in the cases is clamped.
        params.emplace_back(new CRangedParam(-100, 100, v));
        list.push_back(params.back().get());
    }
    TStdConstIterator<TIConstValue<float>, std::vector<const TIConstValue<float>*>,
                      TPointerToRefConverter<TIConstValue<float>>>
        iterator(list);
    return combine(iterator);
}

// Three parameters 0..1 at 0, each both a source and a target of one link.
struct GroupFixture : public ::testing::Test
{
    GroupFixture() : a(0, 1, 0), b(0, 1, 0), c(0, 1, 0)
    {
        for (CRangedParam* p : {&a, &b, &c})
        {
            link.AddSource(p);
            link.AddTarget(p);
        }
    }

    CRangedParam a;
    CRangedParam b;
    CRangedParam c;
    // Declared last, so it is destroyed before the parameters it is connected to.
    CMultipleCaptureParamLink link;
};

} // namespace

TEST(CMultipleCaptureParamLinkTest, CombineFunctionsGiveTheirResultForEachList)
{
    struct Case
    {
        const char* name;
        std::vector<float> values;
        float expected;
    };
    // The comparisons give 1 if they hold for each neighbouring pair and 0 otherwise: 1, 2, 2
    // fails < at the second pair but passes <=. A single value has no pair to fail and gives 1.
    const Case cases[] = {
        {"max", {0.2f, 0.9f, 0.4f}, 0.9f},
        {"min", {0.2f, 0.9f, 0.4f}, 0.2f},
        {"mean", {0.2f, 0.4f, 0.9f}, 0.5f},
        {"-max", {0.2f, 0.9f, 0.4f}, -0.9f},
        {"-min", {0.2f, 0.9f, 0.4f}, -0.2f},
        {"-mean", {0.2f, 0.4f, 0.9f}, -0.5f},
        {"<", {1, 2, 3}, 1},
        {"<", {1, 2, 2}, 0},
        {"<=", {1, 2, 2}, 1},
        {"<=", {2, 1, 3}, 0},
        {">", {3, 2, 1}, 1},
        {">", {3, 3, 1}, 0},
        {">=", {3, 3, 1}, 1},
        {">=", {1, 3, 3}, 0},
        {"=", {4, 4, 4}, 1},
        {"=", {4, 4, 5}, 0},
        {"<", {7}, 1},
        {"=", {7}, 1},
        {"max", {}, 0},
        {"mean", {}, 0},
    };
    for (const Case& c : cases)
    {
        TCombine combine = CMultipleCaptureParamLink::GetCombineFunctionByName(c.name);
        ASSERT_NE(combine, nullptr) << c.name;
        EXPECT_FLOAT_EQ(Combine(combine, c.values), c.expected)
            << c.name << " over " << c.values.size() << " values";
    }
    // The negated maximum of an empty list is minus zero. It compares equal to 0, so only the sign
    // bit shows it.
    EXPECT_TRUE(std::signbit(Combine(&CMultipleCaptureParamLink::CombineNegatedMax, {})));
    EXPECT_EQ(CMultipleCaptureParamLink::GetCombineFunctionByName("median"), nullptr);
    EXPECT_EQ(CMultipleCaptureParamLink::GetCombineFunctionByName(nullptr), nullptr);
}

TEST_F(GroupFixture, TriggerRangeGatesWhichChangesPropagate)
{
    link.SetTriggerMin(1);
    link.SetTriggerMax(1);
    link.SetUseTriggerMin(true);
    link.SetUseTriggerMax(true);
    link.SetEnabled(true);
    // The bounds are inclusive: a change to 1 passes a range from 1 to 1, the change back to 0
    // doesn't.
    a.SetValue(1);
    EXPECT_EQ(b.GetValue(), 1);
    EXPECT_EQ(c.GetValue(), 1);
    a.SetValue(0);
    EXPECT_EQ(b.GetValue(), 1);
    EXPECT_EQ(c.GetValue(), 1);
}

TEST_F(GroupFixture, NegatedMaxIsClampedByTheTargetsRange)
{
    link.SetCombineFunction(&CMultipleCaptureParamLink::CombineNegatedMax);
    link.SetEnabled(true);
    // The combined value is -1, which the targets' range turns into 0. The parameter that changed
    // isn't written and keeps its 1.
    b.SetValue(1);
    EXPECT_EQ(a.GetValue(), 0);
    EXPECT_EQ(c.GetValue(), 0);
    EXPECT_EQ(b.GetValue(), 1);
}

TEST_F(GroupFixture, AWriteThatComesBackAsASourceChangeIsNotPropagatedAgain)
{
    link.SetEnabled(true);
    a.changes.count = b.changes.count = c.changes.count = 0;
    // Writing b and c makes them report changes as sources too. One change each shows that the
    // link didn't answer them; the one of a is this call's own.
    a.SetValue(0.5f);
    EXPECT_EQ(b.GetValue(), 0.5f);
    EXPECT_EQ(b.changes.count, 1);
    EXPECT_EQ(c.changes.count, 1);
    EXPECT_EQ(a.changes.count, 1);
}

TEST_F(GroupFixture, CapturesFanOutToTheOtherTargetsAndEndWithTheFirstRelease)
{
    link.SetEnabled(true);
    int aBegins = 0;
    CScopedListener aBegin(a.GetBeginCaptureEventProvider());
    aBegin.action = [&] { ++aBegins; };
    a.BeginCapture();
    // The parameter that started the capture isn't captured a second time by the link.
    EXPECT_EQ(aBegins, 1);
    EXPECT_TRUE(b.IsCaptured());
    EXPECT_TRUE(c.IsCaptured());
    // The link began this capture, yet its end releases the whole group, including a, where the
    // capture started.
    b.EndCapture();
    EXPECT_FALSE(a.IsCaptured());
    EXPECT_FALSE(c.IsCaptured());
}

TEST_F(GroupFixture, AReleaseDuringTheBeginFanOutStillEndsEveryCapture)
{
    link.SetEnabled(true);
    // The source is released while the link is still beginning the other targets' captures.
    CScopedListener cBegin(c.GetBeginCaptureEventProvider());
    // Runs inside a.BeginCapture() below, so the release reaches the link before its fan-out is
    // complete. A link that released only what it had finished beginning could leave c captured.
    cBegin.action = [&] { a.EndCapture(); };
    a.BeginCapture();
    EXPECT_FALSE(a.IsCaptured());
    EXPECT_FALSE(b.IsCaptured());
    EXPECT_FALSE(c.IsCaptured());
}

TEST(CMultipleCaptureParamLinkTest, MeanIsWrittenIntoTheTargets)
{
    CRangedParam s1(0, 1, 0.2f), s2(0, 1, 0.4f), s3(0, 1, 0.9f);
    CRangedParam t1(0, 1, 0), t2(0, 1, 0);
    CMultipleCaptureParamLink link;
    link.SetCombineFunction(&CMultipleCaptureParamLink::CombineMean);
    for (CRangedParam* s : {&s1, &s2, &s3})
    {
        link.AddSource(s);
    }
    link.AddTarget(&t1);
    link.AddTarget(&t2);
    EXPECT_EQ(t1.GetValue(), 0);
    link.SetEnabled(true);
    // (0.2 + 0.4 + 0.9) / 3 is 0.5, with a tolerance for the rounding of the sum.
    EXPECT_NEAR(t1.GetValue(), 0.5f, 1e-6f);
    EXPECT_NEAR(t2.GetValue(), 0.5f, 1e-6f);
}

TEST(CMultipleCaptureParamLinkTest,
     NormalizedSourcesAreCombinedInTheirOwnRangesAndPlacedInTheTargets)
{
    // In their own ranges these are 0.5 and 1. The minimum, 0.5, lands at 10 in the target's 0 to
    // 20, while the minimum of the raw values would be 5.
    CRangedParam s1(0, 10, 5), s2(0, 100, 100);
    CRangedParam target(0, 20, 0);
    CMultipleCaptureParamLink link;
    link.SetCombineFunction(&CMultipleCaptureParamLink::CombineMin);
    link.SetNormalized(true);
    link.AddSource(&s1);
    link.AddSource(&s2);
    link.AddTarget(&target);
    link.SetEnabled(true);
    EXPECT_FLOAT_EQ(target.GetValue(), 10);
    // The combined value is the normalized one, before it is placed in a target's range.
    EXPECT_FLOAT_EQ(link.ComputeCombinedValue(), 0.5f);
    // Reverse acts on the combined value: 1 - 0.5 keeps the target at 10, and 1 - 0.2 then gives
    // 16. Reversing each source before the minimum would give 0.
    link.SetReverse(true);
    EXPECT_FLOAT_EQ(target.GetValue(), 10);
    s1.SetValue(2);
    EXPECT_FLOAT_EQ(target.GetValue(), 16);
}

TEST(CMultipleCaptureParamLinkTest, ReverseAlsoAppliesWithoutNormalization)
{
    CRangedParam source(-10, 10, 0.25f);
    CRangedParam target(-10, 10, 0);
    CMultipleCaptureParamLink link;
    link.AddSource(&source);
    link.AddTarget(&target);
    link.SetEnabled(true);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.25f);
    CScopedListener reverseChanged(link.GetReverseChangedEventProvider());
    // Without normalization, reverse is 1 minus the value, whatever the range: 0.75 here.
    // Mirroring in -10 to 10 would give -0.25.
    link.SetReverse(true);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.75f);
    EXPECT_EQ(reverseChanged.count, 1);
}

TEST(CMultipleCaptureParamLinkTest, EnablingWithATriggerBoundRewritesOnlyTargetsOutsideIt)
{
    CRangedParam source(0, 1, 0.7f);
    CRangedParam inside(0, 1, 0.9f);
    CRangedParam outside(0, 1, 0.1f);
    CMultipleCaptureParamLink link;
    link.SetTriggerMin(0.5f);
    link.SetUseTriggerMin(true);
    link.AddSource(&source);
    link.AddTarget(&inside);
    link.AddTarget(&outside);
    // With a trigger bound in use, enabling leaves a target that already satisfies it alone: 0.9
    // is above 0.5 and stays, 0.1 is below and gets the source's 0.7.
    link.SetEnabled(true);
    EXPECT_FLOAT_EQ(inside.GetValue(), 0.9f);
    EXPECT_FLOAT_EQ(outside.GetValue(), 0.7f);
}

TEST(CMultipleCaptureParamLinkTest, TheSameSourceAddedTwiceCountsTwice)
{
    CRangedParam a(0, 1, 1), b(0, 1, 0);
    CRangedParam target(0, 1, 0);
    CMultipleCaptureParamLink link;
    link.SetCombineFunction(&CMultipleCaptureParamLink::CombineMean);
    link.AddSource(&a);
    link.AddSource(&a);
    link.AddSource(&b);
    link.AddTarget(&target);
    link.SetEnabled(true);
    // (1 + 1 + 0) / 3; counting the repeated source once would give 0.5.
    EXPECT_FLOAT_EQ(target.GetValue(), 2.0f / 3.0f);
}

TEST(CMultipleCaptureParamLinkTest,
     PausedOrDisabledLinksIgnoreSourcesButSettingsRefreshWhileEnabled)
{
    CRangedParam source(0, 1, 0.5f);
    CRangedParam target(0, 1, 0);
    CMultipleCaptureParamLink link;
    link.AddSource(&source);
    link.AddTarget(&target);
    // On a disabled link a setting is stored but writes nothing. Enabling then writes 1 - 0.5 =
    // 0.5.
    link.SetReverse(true);
    EXPECT_EQ(target.GetValue(), 0);
    link.SetEnabled(true);
    link.Pause(true);
    source.SetValue(0.2f);
    source.BeginCapture();
    EXPECT_FLOAT_EQ(target.GetValue(), 0.5f);
    EXPECT_FALSE(target.IsCaptured());
    // A setting writes even during a pause, and from the source's present value: 0.2, which the
    // pause had held back.
    link.SetReverse(false);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.2f);

    CRangedParam late(0, 1, 0.9f);
    // A target added during the pause isn't written until the link resumes.
    link.AddTarget(&late);
    EXPECT_FLOAT_EQ(late.GetValue(), 0.9f);

    CScopedListener enableChanged(link.GetEnableChangedEventProvider());
    // Resuming raises the enable event twice and takes up the capture begun during the pause, as
    // well as the target added in it.
    link.Pause(false);
    EXPECT_EQ(enableChanged.count, 2);
    EXPECT_TRUE(target.IsCaptured());
    EXPECT_FLOAT_EQ(late.GetValue(), 0.2f);
}

TEST(CMultipleCaptureParamLinkTest, TriggerOnModifyLeavesNewTargetsAloneUntilASourceChanges)
{
    CRangedParam source(0, 1, 0.5f);
    CRangedParam target(0, 1, 0.1f);
    CMultipleCaptureParamLink link;
    link.triggerOnModify = true;
    link.AddSource(&source);
    link.SetEnabled(true);
    // With triggerOnModify set, joining an enabled link leaves the target at 0.1; the source's
    // next change is the first thing written to it.
    link.AddTarget(&target);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.1f);
    source.SetValue(0.6f);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.6f);
}

TEST(CMultipleCaptureParamLinkTest, DisconnectDropsEverythingAndKeepsTheEnabledState)
{
    CRangedParam source(0, 1, 0.5f);
    CRangedParam target(0, 1, 0);
    CMultipleCaptureParamLink link;
    link.AddSource(&source);
    link.AddTarget(&target);
    link.SetEnabled(true);
    // Both lists are emptied but the enabled flag stays. The target keeps the 0.5 written at
    // enabling, and the source's 0.9 no longer reaches it.
    link.Disconnect();
    EXPECT_TRUE(link.IsEnabled());
    EXPECT_TRUE(link.GetSources().empty());
    EXPECT_TRUE(link.GetTargets().empty());
    source.SetValue(0.9f);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.5f);
}
