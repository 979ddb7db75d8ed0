/*
 * Checks how a parameter's values map to positions from 0 to 1 and back, and which changes of the
 * mapping are announced. A test builds a description, hands it to a config, changes settings such
 * as zoom, reverse or the positions count, and reads the result through ValueToPosition and
 * PositionToValue. The config refers to the description it was given and follows its later
 * changes, so the description is declared first and destroyed after the config. Scoped listeners
 * come after the config for the same reason.
 */
#include "datamodel/Controls/CParamViewerConfig.h"
#include "datamodel/Objects/CParamInfo.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using Orvex::DataModel::Controls::CParamViewerConfig;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

const float NaN = std::numeric_limits<float>::quiet_NaN();

// The type decides the snapping: 2 is continuous, 1 has a position for each whole number, 0 and 3
// have two states. Name and texts are fixed because the mapping is tested on numbers alone.
CParamInfo Description(int type, float min, float max, float defaultValue = 0.0f)
{
    return CParamInfo(type, min, max, defaultValue, "P", "", "");
}

} // namespace

TEST(CParamViewerConfigTest, LinearContinuousMappingClipsOnlyWhenAsked)
{
    CParamInfo info = Description(2, -20.0f, 20.0f);
    CParamViewerConfig config(info);
    EXPECT_EQ(config.GetPositionsCount(), -1);
    EXPECT_FLOAT_EQ(config.ValueToPosition(0.0f, true), 0.5f);
    // Without clipping a value outside the range keeps its distance: (-30 + 20) / 40 = -0.25.
    EXPECT_FLOAT_EQ(config.ValueToPosition(-30.0f, false), -0.25f);
    EXPECT_FLOAT_EQ(config.ValueToPosition(-30.0f, true), 0.0f);
    EXPECT_FLOAT_EQ(config.ValueToPosition(35.0f, true), 1.0f);
    // NaN fails every ordered comparison, so clipping has to settle it explicitly or by the order
    // of its tests; the expected result is the upper end.
    EXPECT_FLOAT_EQ(config.ValueToPosition(NaN, true), 1.0f);
    EXPECT_FLOAT_EQ(config.PositionToValue(0.75f), 10.0f);
}

TEST(CParamViewerConfigTest, IntegerDescriptionSnapsToItsValues)
{
    CParamInfo info = Description(1, 0.0f, 4.0f);
    CParamViewerConfig config(info);
    // Both ends count: 4 - 0 + 1 = 5 positions, 0.25 apart. So 2.6 goes to 3 and position 0.75,
    // and position 0.6 is 2.4, which goes to 2.
    EXPECT_EQ(config.GetPositionsCount(), 5);
    EXPECT_FLOAT_EQ(config.ValueToPosition(2.6f, true), 0.75f);
    EXPECT_FLOAT_EQ(config.PositionToValue(0.6f), 2.0f);
    // Rounding is half away from zero on a negative range too.
    CParamInfo negative = Description(1, -4.0f, 0.0f);
    CParamViewerConfig negativeConfig(negative);
    // Position 0.4 is -4 + 0.4 * 4 = -2.4. Adding one half and truncating would give -1 instead of
    // -2.
    EXPECT_FLOAT_EQ(negativeConfig.PositionToValue(0.4f), -2.0f);
    EXPECT_FLOAT_EQ(negativeConfig.PositionToValue(0.0f), -4.0f);
}

// A two-state parameter yields one of its range's ends, not 0 or 1: on 2..4, position 0.4 gives 2
// and 0.6 gives 4. The results are compared exactly because no value in between is allowed.
TEST(CParamViewerConfigTest, BooleanPositionSplitsAtTheMiddleOfItsRange)
{
    struct Case
    {
        float min, max, position, expected;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.4f, 0.0f},  {0.0f, 1.0f, 0.6f, 1.0f}, {2.0f, 4.0f, 0.0f, 2.0f},
        {2.0f, 4.0f, 0.4f, 2.0f},  {2.0f, 4.0f, 0.6f, 4.0f}, {-1.0f, 1.0f, 0.0f, -1.0f},
        {-1.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        for (int type : {0, 3})
        {
            CParamInfo info = Description(type, c.min, c.max);
            CParamViewerConfig config(info);
            EXPECT_EQ(config.GetPositionsCount(), 2);
            EXPECT_EQ(config.PositionToValue(c.position), c.expected)
                << "type " << type << " range " << c.min << ".." << c.max << " position "
                << c.position;
        }
    }
    CParamInfo info = Description(0, 0.0f, 1.0f);
    CParamViewerConfig config(info);
    // Values snap the same way, so a value between the two states still shows as one of them.
    EXPECT_EQ(config.ValueToPosition(0.3f, true), 0.0f);
    EXPECT_EQ(config.ValueToPosition(0.7f, true), 1.0f);
}

// Equal steps of position multiply the value by equal factors, so the middle is the geometric
// mean: sqrt(20 * 20000) = 632.46. The tolerances grow with the value because the result passes
// through float logarithms.
TEST(CParamViewerConfigTest, LogMappingIsGeometric)
{
    CParamInfo info = Description(2, 20.0f, 20000.0f);
    CParamViewerConfig config(info);
    config.SetLog(true);
    EXPECT_NEAR(config.ValueToPosition(632.46f, true), 0.5f, 1e-4f);
    EXPECT_NEAR(config.PositionToValue(0.5f), 632.46f, 0.05f);
    EXPECT_NEAR(config.PositionToValue(0.0f), 20.0f, 1e-3f);
    EXPECT_NEAR(config.PositionToValue(1.0f), 20000.0f, 0.5f);
}

// A logarithmic scale can't start at zero, as the ratio to the minimum doesn't exist. Both
// directions must then return 0 rather than NaN or infinity, and reversing still applies
// afterwards: 1 - 0 = 1.
TEST(CParamViewerConfigTest, LogMappingWithZeroMinimumGivesZeroEverywhere)
{
    CParamInfo info = Description(2, 0.0f, 100.0f);
    CParamViewerConfig config(info);
    config.SetLog(true);
    EXPECT_EQ(config.ValueToPosition(50.0f, true), 0.0f);
    EXPECT_EQ(config.PositionToValue(0.7f), 0.0f);
    config.SetReverse(true);
    EXPECT_EQ(config.ValueToPosition(50.0f, true), 1.0f);
}

// With minimum equal to maximum there is no width to divide by. The position is fixed at 0 even
// for a value outside the range and without clipping, and becomes 1 when reversed.
TEST(CParamViewerConfigTest, ZeroRangeGivesPositionZeroOrOneReversed)
{
    CParamInfo info = Description(2, 5.0f, 5.0f);
    CParamViewerConfig config(info);
    EXPECT_EQ(config.ValueToPosition(7.0f, false), 0.0f);
    config.SetReverse(true);
    EXPECT_EQ(config.ValueToPosition(7.0f, false), 1.0f);
}

TEST(CParamViewerConfigTest, ReverseSwapsTheEndsAndNotifiesOnlyOnChange)
{
    CParamInfo info = Description(2, -20.0f, 20.0f, 10.0f);
    CParamViewerConfig config(info);
    CScopedListener reverseChanged(config.GetReverseChangedEventProvider());
    CScopedListener configChanged(config.GetConfigChangedEventProvider());
    // A new config is not reversed, so this sets the current state and must stay silent.
    config.SetReverse(false);
    EXPECT_EQ(reverseChanged.count, 0);
    config.SetReverse(true);
    config.SetReverse(true);
    EXPECT_EQ(reverseChanged.count, 1);
    EXPECT_EQ(configChanged.count, 1);
    EXPECT_FLOAT_EQ(config.ValueToPosition(-20.0f, true), 1.0f);
    // Low and high are ends of the position axis, not of the value range: reversed, the low
    // position belongs to the maximum.
    EXPECT_FLOAT_EQ(config.GetLowPosition(true), config.ValueToPosition(20.0f, true));
    EXPECT_FLOAT_EQ(config.GetLowPosition(true), 0.0f);
    EXPECT_FLOAT_EQ(config.GetHighPosition(true), 1.0f);
    // The default 10 lies at (10 + 20) / 40 = 0.75 of the range, which reversing turns into 0.25.
    // The way back undoes it, so position 0.25 gives 10 again.
    EXPECT_FLOAT_EQ(config.GetDefaultPosition(true), 0.25f);
    EXPECT_FLOAT_EQ(config.PositionToValue(0.25f), 10.0f);
}

// Zoom 2 shows half of the range, and offset 0.5 puts that half in the middle. Each effective
// setter call fires its own provider and the config provider, hence two config changes for the two
// calls.
TEST(CParamViewerConfigTest, ZoomAndOffsetShowAWindowOfTheRange)
{
    CParamInfo info = Description(2, 0.0f, 100.0f);
    CParamViewerConfig config(info);
    CScopedListener zoomChanged(config.GetZoomChangedEventProvider());
    CScopedListener offsetChanged(config.GetOffsetChangedEventProvider());
    CScopedListener configChanged(config.GetConfigChangedEventProvider());
    config.SetZoom(2.0f);
    config.SetOffset(0.5f);
    EXPECT_EQ(zoomChanged.count, 1);
    EXPECT_EQ(offsetChanged.count, 1);
    EXPECT_EQ(configChanged.count, 2);
    // The visible window is [0.25, 0.75] of the range.
    EXPECT_FLOAT_EQ(config.ValueToPosition(50.0f, true), 0.5f);
    EXPECT_FLOAT_EQ(config.ValueToPosition(25.0f, true), 0.0f);
    EXPECT_FLOAT_EQ(config.ValueToPosition(75.0f, true), 1.0f);
    EXPECT_FLOAT_EQ(config.PositionToValue(0.0f), 25.0f);
    EXPECT_FLOAT_EQ(config.PositionToValue(1.0f), 75.0f);
    // NaN and the current values change nothing.
    config.SetZoom(NaN);
    config.SetZoom(2.0f);
    config.SetOffset(NaN);
    config.SetOffset(0.5f);
    EXPECT_EQ(configChanged.count, 2);
    EXPECT_EQ(config.GetZoom(), 2.0f);
    // Zoom can't go below 1, where the whole range is visible, so 0.5 is stored as 1.
    config.SetZoom(0.5f);
    EXPECT_EQ(config.GetZoom(), 1.0f);
    EXPECT_FLOAT_EQ(config.ValueToPosition(50.0f, true), 0.5f);
}

// The type sets the upper limit. A continuous parameter takes any positive count, 0 becomes 1, and
// a negative request becomes -1, meaning no snapping. An integer one on 0..4 allows at most 5 and
// takes a negative request as its full count; two-state types allow at most 2. The unknown type 7
// stays at -1 whatever is asked.
TEST(CParamViewerConfigTest, PositionsCountIsStoredWithinWhatTheTypeAllows)
{
    struct Case
    {
        int type;
        float max;
        int requested;
        int stored;
    };
    const Case cases[] = {
        {2, 1.0f, 0, 1},  {2, 1.0f, 10, 10}, {2, 1.0f, -7, -1}, {1, 4.0f, 10, 5},  {1, 4.0f, 3, 3},
        {1, 4.0f, -1, 5}, {0, 1.0f, 5, 2},   {3, 1.0f, 1, 1},   {7, 1.0f, 10, -1},
    };
    for (const Case& c : cases)
    {
        CParamInfo info = Description(c.type, 0.0f, c.max);
        CParamViewerConfig config(info);
        config.SetPositionsCount(c.requested);
        EXPECT_EQ(config.GetPositionsCount(), c.stored)
            << "type " << c.type << " requested " << c.requested;
    }
}

TEST(CParamViewerConfigTest, SetPositionsCountNotifiesOnlyWhenTheCountChanges)
{
    CParamInfo info = Description(1, 0.0f, 4.0f);
    CParamViewerConfig config(info);
    CScopedListener configChanged(config.GetConfigChangedEventProvider());
    // 10 is cut to the 5 positions the type allows, which is already the count. The comparison has
    // to use the stored count, not the requested one, to stay silent here.
    config.SetPositionsCount(10);
    EXPECT_EQ(configChanged.count, 0);
    config.SetPositionsCount(3);
    EXPECT_EQ(configChanged.count, 1);
    config.ResetPositionsCount();
    EXPECT_EQ(config.GetPositionsCount(), 5);
    EXPECT_EQ(configChanged.count, 2);
}

// Eleven positions lie 0.1 apart, so 3.4 at 0.34 snaps to 0.3, and position 0.46 snaps to 0.5, the
// value 5.
TEST(CParamViewerConfigTest, ContinuousCountSnapsPositionsAndValues)
{
    CParamInfo info = Description(2, 0.0f, 10.0f);
    CParamViewerConfig config(info);
    config.SetPositionsCount(11);
    EXPECT_FLOAT_EQ(config.ValueToPosition(3.4f, true), 0.3f);
    EXPECT_FLOAT_EQ(config.PositionToValue(0.46f), 5.0f);
    // A single position leaves no step to divide by, so every value goes to position 0 and every
    // position to the minimum.
    config.SetPositionsCount(1);
    EXPECT_EQ(config.ValueToPosition(8.0f, true), 0.0f);
    EXPECT_EQ(config.PositionToValue(0.9f), 0.0f);
}

// Counts follow the steps between positions. With the flag on, 11 positions span the whole range,
// and zoom 2 shows 5 of the 10 steps, so 6 positions. With it off, the 11 positions fill the
// visible window, and the whole range has 10 * 2 + 1 = 21.
TEST(CParamViewerConfigTest, ZoomedCountsFollowTheZoomPositionsFlag)
{
    CParamInfo info = Description(2, 0.0f, 10.0f);
    CParamViewerConfig config(info);
    config.SetPositionsCount(11);
    config.SetZoom(2.0f);
    EXPECT_EQ(config.GetPositionsCount(), 11);
    EXPECT_FLOAT_EQ(config.GetVisiblePositionsCount(), 6.0f);
    config.SetZoomPositions(false);
    EXPECT_EQ(config.GetPositionsCount(), 21);
    EXPECT_FLOAT_EQ(config.GetVisiblePositionsCount(), 11.0f);
    config.SetPositionsCount(-1);
    EXPECT_FLOAT_EQ(config.GetVisiblePositionsCount(), -1.0f);
}

TEST(CParamViewerConfigTest, CountsBeyondTheIntRangeAreClamped)
{
    // An integer range as wide as the published count wrappers (2^31 as a float).
    CParamInfo info = Description(1, 0.0f, 2147483648.0f);
    CParamViewerConfig config(info);
    // The count would be 2^31 + 1. Converting a float that large to int is undefined behaviour, so
    // the limit has to be applied before the conversion.
    EXPECT_EQ(config.GetPositionsCount(), INT_MAX);
    EXPECT_FLOAT_EQ(config.ValueToPosition(1073741824.0f, true), 0.5f);
    // Snapping takes its integer part in floating point, so NaN passes through unclipped.
    EXPECT_TRUE(std::isnan(config.ValueToPosition(NaN, false)));

    CParamInfo wide = Description(2, 0.0f, 1.0f);
    CParamViewerConfig zoomed(wide);
    zoomed.SetPositionsCount(INT_MAX);
    zoomed.SetZoomPositions(false);
    zoomed.SetZoom(1e30f);
    EXPECT_EQ(zoomed.GetPositionsCount(), INT_MAX);
}

TEST(CParamViewerConfigTest, DescriptionChangesRecomputeTheMappingOnce)
{
    CParamInfo info = Description(2, 0.0f, 10.0f);
    CParamViewerConfig config(info);
    CScopedListener configChanged(config.GetConfigChangedEventProvider());
    info.SetMax(20.0f);
    EXPECT_EQ(configChanged.count, 1);
    EXPECT_FLOAT_EQ(config.ValueToPosition(10.0f, true), 0.5f);
    // A type change to integer takes the type's count.
    info.SetType(1);
    // The range is 0..20 by now, so the count is 21; it shrinks to 5 with the next maximum.
    EXPECT_EQ(config.GetPositionsCount(), 21);
    info.SetMax(4.0f);
    EXPECT_EQ(config.GetPositionsCount(), 5);
}

TEST(CParamViewerConfigTest, SetParamInfoMovesTheMappingAndNotifiesTheExtraProvider)
{
    CParamInfo first = Description(2, 0.0f, 10.0f);
    CParamInfo second = Description(2, 0.0f, 100.0f);
    CParamViewerConfig config(first);
    CScopedListener configChanged(config.GetConfigChangedEventProvider());
    CScopedListener replaced(config.GetExtraEventProvider());
    // Setting the same description again still fires the extra provider, unlike the setters that
    // compare first.
    config.SetParamInfo(first);
    EXPECT_EQ(replaced.count, 1);
    config.SetParamInfo(second);
    EXPECT_EQ(replaced.count, 2);
    EXPECT_EQ(&config.GetParamInfo(), &second);
    EXPECT_FLOAT_EQ(config.ValueToPosition(50.0f, true), 0.5f);
    // Taken after the switch, so the checks below measure only what the two descriptions cause:
    // the old one nothing, the new one a single notification.
    const int before = configChanged.count;
    first.SetMax(50.0f);
    EXPECT_EQ(configChanged.count, before);
    second.SetMax(200.0f);
    EXPECT_EQ(configChanged.count, before + 1);
}

// Curve 8 must bend the mapping visibly, and PositionToValue must undo the bend to within 1e-4.
// Curve 6 gives the straight line, where 0.25 stays 0.25.
TEST(CParamViewerConfigTest, ResponseCurvesShapeTheMappingAndNotify)
{
    CParamInfo info = Description(2, 0.0f, 1.0f);
    CParamViewerConfig config(info);
    CScopedListener configChanged(config.GetConfigChangedEventProvider());
    config.SetResponseCurve(8);
    EXPECT_EQ(configChanged.count, 1);
    const float position = config.ValueToPosition(0.25f, true);
    EXPECT_GT(std::fabs(position - 0.25f), 1e-3f);
    EXPECT_NEAR(config.PositionToValue(position), 0.25f, 1e-4f);
    config.SetResponseCurve(6);
    EXPECT_FLOAT_EQ(config.ValueToPosition(0.25f, true), 0.25f);
    EXPECT_EQ(configChanged.count, 2);
}
