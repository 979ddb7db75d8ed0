/*
 * Checks a two-way connection between two ranged parameters: a value or capture set on either side
 * is carried to the other. Options change the mapping: normalizing works on positions within the
 * ranges, a response curve bends the value, and difference mode passes on changes instead of
 * values. Constrained mode also writes back to the sender what the receiver could hold. Enabling
 * brings the target to the source's value unless difference mode is on.
 */
#include "datamodel/Objects/CCaptureParamConnection.h"
#include "tests/datamodel/links/LinkTestParams.h"

#include <gtest/gtest.h>

using Orvex::DataModel::Objects::CCaptureParamConnection;
using Orvex::DataModel::Tests::CRangedParam;
using Orvex::DataModel::Tests::CScopedListener;

TEST(CCaptureParamConnectionTest, NormalizedConnectionTravelsBothWays)
{
    CRangedParam source(0, 1, 0);
    CRangedParam target(0, 100, 0);
    // The target comes first in the constructor; swapping the arguments would reverse which side
    // supplies the initial value.
    CCaptureParamConnection connection(&target, &source);
    connection.SetNormalized(true);
    connection.SetEnabled(true);
    source.SetValue(0.5f);
    EXPECT_FLOAT_EQ(target.GetValue(), 50);
    target.SetValue(25);
    EXPECT_FLOAT_EQ(source.GetValue(), 0.25f);
    // One change is the test's own write of 0.5 and the other is the 0.25 sent back from the
    // target. A third would mean that the connection's write to the target had bounced back.
    EXPECT_EQ(source.changes.count, 2);
}

TEST(CCaptureParamConnectionTest, ConstrainedModeSettlesBothSidesOnAValueBothCanHold)
{
    CRangedParam source(0, 100, 0);
    CRangedParam target(0, 10, 0);
    CCaptureParamConnection connection(&target, &source);
    connection.SetConstrained(true);
    connection.SetEnabled(true);
    // The target clamps 50 to 10, and the connection then pulls the source down to 10 as well.
    source.SetValue(50);
    EXPECT_EQ(source.GetValue(), 10);
    EXPECT_EQ(target.GetValue(), 10);
}

TEST(CCaptureParamConnectionTest, UnconstrainedModeLeavesTheSenderWhereItWasSet)
{
    CRangedParam source(0, 100, 0);
    CRangedParam target(0, 10, 0);
    CCaptureParamConnection connection(&target, &source);
    connection.SetEnabled(true);
    source.SetValue(50);
    EXPECT_EQ(source.GetValue(), 50);
    EXPECT_EQ(target.GetValue(), 10);
}

// With a curved response the reaction to the connection's own write maps back through the
// inverse curve: the side that was set keeps its value, and the other holds the curve of it.
TEST(CCaptureParamConnectionTest, ConstrainedCurvedConnectionKeepsTheValueThatWasSet)
{
    struct Case
    {
        int responseCurve;
        bool reverse;
        float set;
        float expectedOther;
    };
    // Squaring 0.5 gives 0.25, and the root of 0.25 is 0.5. In the reversed case the curve comes
    // first and the flip second: 1 - 0.25 = 0.75. Flipping first would give 0.25 again.
    const Case cases[] = {
        {8, false, 0.5f, 0.25f}, // square
        {4, false, 0.25f, 0.5f}, // square root
        {8, true, 0.5f, 0.75f},  // square, reversed
    };
    for (const Case& c : cases)
    {
        CRangedParam source(0, 1, 0);
        CRangedParam target(0, 1, 0);
        CCaptureParamConnection connection(&target, &source);
        connection.SetNormalized(true);
        connection.SetConstrained(true);
        connection.SetResponseCurve(c.responseCurve);
        connection.SetReverse(c.reverse);
        connection.SetEnabled(true);
        source.SetValue(c.set);
        EXPECT_FLOAT_EQ(source.GetValue(), c.set) << "curve " << c.responseCurve;
        EXPECT_FLOAT_EQ(target.GetValue(), c.expectedOther) << "curve " << c.responseCurve;
    }
}

TEST(CCaptureParamConnectionTest,
     ConstrainedCurvedConnectionPushesAClampedValueBackThroughTheInverse)
{
    CRangedParam source(0, 10, 0);
    CRangedParam target(0, 4, 0);
    CCaptureParamConnection connection(&target, &source);
    connection.SetConstrained(true);
    // Without normalizing, the curve works on the raw values: 3 becomes 9, the target clamps that
    // to 4, and the inverse takes it back to 2.
    connection.SetResponseCurve(8); // square
    connection.SetEnabled(true);
    // The square of 3 does not fit the target, which holds 4: the source settles on the value
    // whose square that is.
    source.SetValue(3);
    EXPECT_FLOAT_EQ(target.GetValue(), 4);
    EXPECT_FLOAT_EQ(source.GetValue(), 2);
    // The square 2.25 fits the target's range, so the source is left where it was set.
    source.SetValue(1.5f);
    EXPECT_FLOAT_EQ(target.GetValue(), 2.25f);
    EXPECT_FLOAT_EQ(source.GetValue(), 1.5f);
}

TEST(CCaptureParamConnectionTest, DiffModeAddsEachSidesChangeToTheOther)
{
    CRangedParam source(0, 100, 10);
    CRangedParam target(0, 100, 40);
    CCaptureParamConnection connection(&target, &source);
    connection.SetDiffMode(true);
    connection.SetEnabled(true);
    // Enabling in difference mode keeps the offset between the sides instead of copying the source
    // over.
    EXPECT_EQ(source.GetValue(), 10);
    EXPECT_EQ(target.GetValue(), 40);
    // The step from 10 to 15 adds 5 to 40; below, the target's step from 45 to 50 adds 5 to 15.
    source.SetValue(15);
    EXPECT_EQ(target.GetValue(), 45);
    target.SetValue(50);
    EXPECT_EQ(source.GetValue(), 20);

    // Setting the mode it already has must not bring the sides together, whereas leaving the mode
    // copies the source's 20 to the target.
    connection.SetDiffMode(true);
    EXPECT_EQ(target.GetValue(), 50);
    connection.SetDiffMode(false);
    EXPECT_EQ(target.GetValue(), 20);
}

TEST(CCaptureParamConnectionTest, PausedConnectionForwardsCapturesButNoValues)
{
    CRangedParam source(0, 100, 10);
    CRangedParam target(0, 100, 0);
    CCaptureParamConnection connection(&target, &source);
    connection.SetEnabled(true);
    CScopedListener enableChanged(connection.GetEnableChangedEventProvider());
    connection.Pause(true);
    source.SetValue(30);
    // The target keeps the 10 it received on enabling; the 30 arrives only when the pause ends.
    EXPECT_EQ(target.GetValue(), 10);
    source.BeginCapture();
    EXPECT_TRUE(target.IsCaptured());
    source.EndCapture();
    EXPECT_FALSE(target.IsCaptured());

    connection.Pause(false);
    EXPECT_EQ(target.GetValue(), 30);
    // Pausing and resuming each raise one event, although neither goes through SetEnabled here.
    EXPECT_EQ(enableChanged.count, 2);
}

TEST(CCaptureParamConnectionTest, ACaptureOnEitherSideCapturesBoth)
{
    CRangedParam first(0, 1, 0);
    CRangedParam second(0, 1, 0);
    CCaptureParamConnection connection(&second, &first);
    connection.SetEnabled(true);
    second.BeginCapture();
    EXPECT_TRUE(first.IsCaptured());
    // The capture began on the second side but may be ended from the first, and both are released
    // together.
    first.EndCapture();
    EXPECT_FALSE(second.IsCaptured());
    first.BeginCapture();
    EXPECT_TRUE(second.IsCaptured());
    second.EndCapture();
    EXPECT_FALSE(first.IsCaptured());
}

TEST(CCaptureParamConnectionTest, EnablingWithOneSideOnlySetsTheFlagUntilTheOtherArrives)
{
    CRangedParam source(0, 100, 10);
    CRangedParam target(0, 100, 0);
    CCaptureParamConnection connection(nullptr, nullptr);
    connection.SetSource(&source);
    // The flag is stored although no value can travel yet. Supplying the target later completes
    // the connection and brings the source's 10 over without a second enable.
    connection.SetEnabled(true);
    EXPECT_TRUE(connection.IsEnabled());
    EXPECT_EQ(target.GetValue(), 0);
    connection.SetTarget(&target);
    EXPECT_EQ(target.GetValue(), 10);
    source.SetValue(20);
    EXPECT_EQ(target.GetValue(), 20);
}

TEST(CCaptureParamConnectionTest, DisconnectNotifiesFourTimesAndLeavesBothSidesAlone)
{
    CRangedParam source(0, 100, 10);
    CRangedParam target(0, 100, 0);
    CCaptureParamConnection connection(&target, &source);
    connection.SetEnabled(true);
    // The capture is still running when the connection is cut, so Disconnect has to release the
    // target, which would otherwise stay captured.
    source.BeginCapture();
    CScopedListener enableChanged(connection.GetEnableChangedEventProvider());
    connection.Disconnect();
    EXPECT_EQ(enableChanged.count, 4);
    // Disconnecting drops the two sides but leaves the flag on, so IsEnabled alone does not tell
    // whether values travel.
    EXPECT_TRUE(connection.IsEnabled());
    EXPECT_FALSE(target.IsCaptured());
    // Both sides are written after the cut; the source keeping 40 shows that the target's 70 was
    // not sent back.
    source.SetValue(40);
    target.SetValue(70);
    EXPECT_EQ(source.GetValue(), 40);
}
