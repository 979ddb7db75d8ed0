/*
 * Checks when a link between two parameters writes its target, what value it writes, and how it
 * carries the source's captures over. Writes come from enabling, resuming, source changes,
 * settings and reconnecting; the tests read them from the target's value and its change count.
 * Event counts start when a CScopedListener is built, so its place before or after SetEnabled
 * decides what is counted. Parameters are declared before the link that points to them, so the
 * link is destroyed first.
 */
#include "datamodel/Objects/CCaptureParamLink.h"
#include "core/Core/INotify.h"
#include "math/FunctionsLibrary.h"
#include "math/TFunction.h"
#include "tests/datamodel/links/LinkTestParams.h"

#include <gtest/gtest.h>

#include <vector>

using Orvex::Core::INotify;
using Orvex::DataModel::Objects::CCaptureParamLink;
using Orvex::DataModel::Tests::CRangedParam;
using Orvex::DataModel::Tests::CScopedListener;
using Orvex::Math::FunctionsLibrary;
using Orvex::Math::TFunction;

namespace
{

// Sends a value-changed notification without a change of value.
void NotifyWithoutChange(CRangedParam& param)
{
    // The cast to a reference throws std::bad_cast if the provider doesn't implement INotify, so a
    // mismatch fails the test instead of silently sending nothing.
    dynamic_cast<INotify&>(param.GetValueChangedEventProvider()).Notify();
}

} // namespace

TEST(CCaptureParamLinkTest, WritesNothingUntilEnabledThenCopiesAtOnce)
{
    CRangedParam source(0, 100, 30);
    CRangedParam target(0, 100, 0);
    CCaptureParamLink link(&source, &target);
    CScopedListener enableChanged(link.GetEnableChangedEventProvider());
    EXPECT_FALSE(link.IsEnabled());
    // The source moves before the link is enabled, so the 35 expected below must be read at
    // enabling and not remembered from construction, when it was 30.
    source.SetValue(35);
    EXPECT_EQ(target.GetValue(), 0);
    EXPECT_EQ(target.changes.count, 0);

    link.SetEnabled(true);
    EXPECT_EQ(target.GetValue(), 35);
    EXPECT_EQ(enableChanged.count, 1);
    // Enabling an enabled link changes no state and raises no event; the count reaches 2 only with
    // the disabling further down.
    link.SetEnabled(true);
    EXPECT_EQ(enableChanged.count, 1);

    source.SetValue(60);
    EXPECT_EQ(target.GetValue(), 60);
    link.SetEnabled(false);
    source.SetValue(70);
    EXPECT_EQ(target.GetValue(), 60);
    EXPECT_EQ(enableChanged.count, 2);
}

TEST(CCaptureParamLinkTest, TriggerOnModifyWritesOnlyWhenTheSourceReportsANewValue)
{
    CRangedParam source(0, 100, 30);
    CRangedParam target(0, 100, 0);
    // Starts at 5, unlike the source's 30, so a write caused by the change of target would show.
    CRangedParam other(0, 100, 5);
    CCaptureParamLink link(&source, &target);
    link.triggerOnModify = true;
    link.SetEnabled(true);
    EXPECT_EQ(target.GetValue(), 0);
    link.SetTarget(&other);
    EXPECT_EQ(other.GetValue(), 5);
    // Without triggerOnModify settings such as these rewrite the target at once. They are undone
    // in pairs, so the link is back to a plain copy when 40 arrives.
    link.SetNormalized(true);
    link.SetReverse(true);
    link.SetReverse(false);
    link.SetNormalized(false);
    EXPECT_EQ(other.changes.count, 0);

    NotifyWithoutChange(source);
    EXPECT_EQ(other.GetValue(), 5);

    source.SetValue(40);
    EXPECT_EQ(other.GetValue(), 40);
    // Moves the target away from the source's 40. If a bare notification caused a write, 40 would
    // come back.
    other.SetValue(1);
    NotifyWithoutChange(source);
    EXPECT_EQ(other.GetValue(), 1);
}

TEST(CCaptureParamLinkTest, EnablingOnACapturedSourceCapturesTheTargetBeforeTheFirstWrite)
{
    CRangedParam source(0, 100, 30);
    CRangedParam target(0, 100, 0);
    CCaptureParamLink link(&source, &target);
    // The capture begins before the link listens, so the link has to find it in the source's state
    // when it is enabled.
    source.BeginCapture();
    std::vector<float> valueAtBegin;
    CScopedListener begin(target.GetBeginCaptureEventProvider());
    // Records the target's value at the moment its capture begins: 0 means the capture came first,
    // 30 would mean the write did.
    begin.action = [&] { valueAtBegin.push_back(target.GetValue()); };
    CScopedListener end(target.GetEndCaptureEventProvider());

    link.SetEnabled(true);
    ASSERT_EQ(valueAtBegin.size(), 1u);
    EXPECT_EQ(valueAtBegin[0], 0);
    EXPECT_TRUE(target.IsCaptured());
    EXPECT_EQ(target.GetValue(), 30);

    // Disabling ends the capture the link began on the target, but not the source's own.
    link.SetEnabled(false);
    EXPECT_FALSE(target.IsCaptured());
    EXPECT_EQ(end.count, 1);
    EXPECT_TRUE(source.IsCaptured());
}

TEST(CCaptureParamLinkTest, ForwardsCapturesOfTheSource)
{
    CRangedParam source(0, 1, 0);
    CRangedParam target(0, 1, 0);
    CCaptureParamLink link(&source, &target);
    link.SetEnabled(true);
    // The link is already enabled, so the capture has to reach the target through the source's
    // events.
    source.BeginCapture();
    EXPECT_TRUE(target.IsCaptured());
    source.EndCapture();
    EXPECT_FALSE(target.IsCaptured());
}

TEST(CCaptureParamLinkTest, PausedLinkIgnoresChangesAndResumingCatchesUp)
{
    CRangedParam source(0, 100, 30);
    CRangedParam target(0, 100, 0);
    CCaptureParamLink link(&source, &target);
    link.SetEnabled(true);
    // Built after enabling, so it counts only what pausing and resuming raise, which is nothing.
    CScopedListener enableChanged(link.GetEnableChangedEventProvider());

    link.Pause(true);
    source.SetValue(50);
    source.BeginCapture();
    EXPECT_EQ(target.GetValue(), 30);
    EXPECT_FALSE(target.IsCaptured());

    // Resuming applies the source's present state, value and capture alike, though both changed
    // during the pause.
    link.Pause(false);
    EXPECT_EQ(target.GetValue(), 50);
    EXPECT_TRUE(target.IsCaptured());
    EXPECT_EQ(enableChanged.count, 0);
    EXPECT_TRUE(link.IsEnabled());
}

TEST(CCaptureParamLinkTest, MapsThroughNormalizationReverseAndTheTargetsRange)
{
    struct Case
    {
        bool normalized;
        bool reverse;
        float sourceMin, sourceMax, sourceValue;
        float targetMin, targetMax;
        float expected;
    };
    // 25 in 0 to 100 is 0.25, which lies at -20 + 0.25 * 40 = -10 in the target; reversed it is
    // 0.75, at 10. Without normalization, reverse mirrors in the target's range: 3 in 0 to 10
    // becomes 7.
    const Case cases[] = {
        {true, false, 0, 100, 25, -20, 20, -10},
        {true, true, 0, 100, 25, -20, 20, 10},
        {false, true, 0, 100, 3, 0, 10, 7},
        {false, false, 0, 100, 3, 0, 10, 3},
        // Not normalized, the target's range clamps.
        {false, false, 0, 100, 30, 0, 10, 10},
        // Normalized results outside 0 to 1 are clamped before the target's range is applied.
        {true, false, 0, 100, 150, 0, 10, 10},
    };
    for (const Case& c : cases)
    {
        CRangedParam source(c.sourceMin, c.sourceMax, 0);
        // Raising the maximum for a moment lets SetValue store 150 in a source whose range ends at
        // 100.
        source.GetInfo().SetMax(1000);
        source.SetValue(c.sourceValue);
        source.GetInfo().SetMax(c.sourceMax);
        // Starts at its minimum, which differs from the expected value in every case, so a link
        // that writes nothing fails.
        CRangedParam target(c.targetMin, c.targetMax, c.targetMin);
        CCaptureParamLink link(&source, &target);
        link.SetNormalized(c.normalized);
        link.SetReverse(c.reverse);
        link.SetEnabled(true);
        EXPECT_FLOAT_EQ(target.GetValue(), c.expected)
            << "normalized " << c.normalized << " reverse " << c.reverse << " value "
            << c.sourceValue;
    }
}

TEST(CCaptureParamLinkTest, ResponseCurveShapesTheNormalizedMapping)
{
    CRangedParam source(0, 1, 0.5f);
    CRangedParam target(0, 100, 0);
    CCaptureParamLink link(&source, &target);
    link.SetNormalized(true);
    link.SetResponseCurve(8); // square
    link.SetEnabled(true);
    EXPECT_FLOAT_EQ(target.GetValue(), 25);
    // Curve 6 leaves 0.5 where it is, so the target goes to 50. The new curve takes effect without
    // a new source value.
    link.SetResponseCurve(6);
    EXPECT_FLOAT_EQ(target.GetValue(), 50);
}

TEST(CCaptureParamLinkTest, DiffModeMovesTheTargetByTheMappedChangeOfTheSource)
{
    CRangedParam source(0, 100, 10);
    CRangedParam target(0, 100, 40);
    CCaptureParamLink link(&source, &target);
    link.SetDiffMode(true);
    EXPECT_EQ(target.changes.count, 0);
    // Enabling in diff mode writes nothing and takes the source's 10 as the base: 15 then adds 5
    // to the target's 40, and 5 takes 10 off again.
    link.SetEnabled(true);
    EXPECT_EQ(target.GetValue(), 40);
    source.SetValue(15);
    EXPECT_EQ(target.GetValue(), 45);
    source.SetValue(5);
    EXPECT_EQ(target.GetValue(), 35);

    // Leaving diff mode writes the mapped value itself, here the source's 5, and drops the offset.
    link.SetDiffMode(false);
    EXPECT_EQ(target.GetValue(), 5);
}

TEST(CCaptureParamLinkTest, SettingsRewriteTheTargetAlsoWhenDisabledOrPaused)
{
    CRangedParam source(0, 100, 25);
    CRangedParam target(0, 10, 0);
    CCaptureParamLink link(&source, &target);
    link.SetNormalized(true);
    EXPECT_FLOAT_EQ(target.GetValue(), 2.5f);
    link.SetReverse(true);
    EXPECT_FLOAT_EQ(target.GetValue(), 7.5f);

    link.SetEnabled(true);
    link.Pause(true);
    // The curve comes before the reversal: 0.25 squared is 0.0625, reversed 0.9375, so 9.375. The
    // other order would give 5.625. The shared instance is passed with 0, unlike the clone handed
    // over with 1 further down.
    link.SetCurve(TFunction<&FunctionsLibrary::Square>::GetInstance(), 0);
    EXPECT_FLOAT_EQ(target.GetValue(), 10.0f * (1.0f - 0.0625f));

    const int before = target.changes.count;
    link.SetDiffMode(true);
    EXPECT_EQ(target.changes.count, before);
}

TEST(CCaptureParamLinkTest, SetReverseNotifiesOnlyAChange)
{
    CCaptureParamLink link(nullptr, nullptr);
    CScopedListener reverseChanged(link.GetReverseChangedEventProvider());
    link.SetReverse(false);
    EXPECT_EQ(reverseChanged.count, 0);
    link.SetReverse(true);
    EXPECT_TRUE(link.IsReverse());
    EXPECT_EQ(reverseChanged.count, 1);
}

TEST(CCaptureParamLinkTest, SettingTheHeldOwnedCurveAgainKeepsIt)
{
    CRangedParam source(0, 1, 0.5f);
    CRangedParam target(0, 1, 0);
    CCaptureParamLink link(&source, &target);
    link.SetNormalized(true);
    const Orvex::Math::IFunction* square =
        TFunction<&FunctionsLibrary::Square>::GetInstance()->Clone();
    // Passing 1 hands the clone to the link. The second call brings the pointer the link already
    // holds; deleting the old curve first would leave it dangling.
    link.SetCurve(square, 1);
    link.SetCurve(square, 1);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.25f);
    // Going to 1 and back makes the link evaluate the held curve again after both calls.
    source.SetValue(1.0f);
    link.SetEnabled(true);
    source.SetValue(0.5f);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.25f);
}

TEST(CCaptureParamLinkTest, NullCurveMapsAsTheIdentity)
{
    CRangedParam source(0, 100, 30);
    CRangedParam target(0, 100, 0);
    CCaptureParamLink link(&source, &target);
    link.SetCurve(nullptr, 1);
    EXPECT_EQ(target.GetValue(), 30);
}

TEST(CCaptureParamLinkTest, DisconnectKeepsTheEnabledStateAndReconnectingResumes)
{
    CRangedParam source(0, 100, 30);
    CRangedParam target(0, 100, 0);
    CCaptureParamLink link(&source, &target);
    link.SetEnabled(true);
    link.Disconnect();
    EXPECT_TRUE(link.IsEnabled());
    EXPECT_EQ(link.GetSource(), nullptr);
    EXPECT_EQ(link.GetTarget(), nullptr);
    source.SetValue(40);
    EXPECT_EQ(target.GetValue(), 30);

    link.SetSource(&source);
    // The pair is complete only now, and the 40 set while disconnected is written.
    link.SetTarget(&target);
    EXPECT_EQ(target.GetValue(), 40);
    source.SetValue(45);
    EXPECT_EQ(target.GetValue(), 45);
}

TEST(CCaptureParamLinkTest, SetSourceOnAnEnabledLinkReenablesAndPushesAgain)
{
    CRangedParam source(0, 100, 30);
    CRangedParam target(0, 100, 0);
    CCaptureParamLink link(&source, &target);
    CScopedListener enableChanged(link.GetEnableChangedEventProvider());
    link.SetSource(&source);
    EXPECT_EQ(enableChanged.count, 0);
    EXPECT_EQ(target.GetValue(), 0);

    link.SetEnabled(true);
    enableChanged.count = 0;
    target.SetValue(0);
    // Setting a source, even the same one, on an enabled link disables and enables it: two events,
    // and 30 is written over the 0.
    link.SetSource(&source);
    EXPECT_EQ(enableChanged.count, 2);
    EXPECT_EQ(target.GetValue(), 30);
    // The listeners were moved, not doubled: one change writes once.
    target.changes.count = 0;
    source.SetValue(31);
    EXPECT_EQ(target.changes.count, 1);
}

TEST(CCaptureParamLinkTest, SetTargetWithNullWritesNothingAndKeepsAHeldCapture)
{
    CRangedParam source(0, 100, 30);
    CRangedParam first(0, 100, 0);
    CRangedParam second(0, 100, 0);
    CCaptureParamLink link(&source, &first);
    link.SetEnabled(true);
    source.BeginCapture();
    ASSERT_TRUE(first.IsCaptured());
    // Dropping the target doesn't end the capture the link began on it. The later end of the
    // source's capture doesn't reach it either, so replacing a target during a capture leaves the
    // old one captured.
    link.SetTarget(nullptr);
    source.SetValue(50);
    EXPECT_TRUE(first.IsCaptured());
    EXPECT_EQ(first.GetValue(), 30);

    link.SetTarget(&second);
    EXPECT_EQ(second.GetValue(), 50);
    source.EndCapture();
    EXPECT_TRUE(first.IsCaptured());
}

TEST(CCaptureParamLinkTest, DestroyingAnEnabledLinkLeavesTheSourceWithoutListeners)
{
    CRangedParam source(0, 100, 30);
    CRangedParam target(0, 100, 0);
    {
        CCaptureParamLink link(&source, &target);
        link.SetEnabled(true);
        source.BeginCapture();
    }
    EXPECT_FALSE(target.IsCaptured());
    // The destroyed link must have detached from the source, or these calls would reach a dead
    // object.
    source.SetValue(60);
    source.EndCapture();
    EXPECT_EQ(target.GetValue(), 30);
}
