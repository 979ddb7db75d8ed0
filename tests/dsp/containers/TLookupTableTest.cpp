/*
 * Checks a table that samples a function at evenly spaced points, both bounds included, and
 * interpolates linearly between them. Inputs outside the bounds, infinities and NaN have to give a
 * value from the table, and so do tables built without points or without a function.
 */
#include "core/Core/TLookupTable.h"
#include "math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using CTable = Orvex::Core::TLookupTable<float, Orvex::Core::TLinearInterpolator<float, float>>;

namespace
{

float Twice(float x)
{
    return 2.0f * x;
}

} // namespace

TEST(TLookupTableTest, DecibelTableInterpolatesAndClamps)
{
    CTable table(1024, &Orvex::Math::FunctionsLibrary::FromdB, -60.0f, 60.0f);
    EXPECT_EQ(1024, table.GetCount());
    // The points lie 120/1023 dB apart, so 0 dB falls halfway between points 511 and 512. The
    // result is interpolated, hence the tolerance.
    EXPECT_NEAR(1.0f, table.Lookup(0.0f), 1e-3f);
    EXPECT_NEAR(10.0f, table.Lookup(20.0f), 1e-2f);
    EXPECT_NEAR(0.1f, table.Lookup(-20.0f), 1e-3f);
    EXPECT_FLOAT_EQ(table.Lookup(60.0f), table.Lookup(75.0f));
    EXPECT_NEAR(1000.0f, table.Lookup(60.0f), 1e-1f);
    EXPECT_FLOAT_EQ(table.Lookup(-60.0f), table.Lookup(-1000.0f));
}

TEST(TLookupTableTest, NonNumbersAndInfinitiesStayInsideTheTable)
{
    CTable table(16, &Twice, 0.0f, 15.0f);
    // NaN reads the first point, which is 0.
    EXPECT_FLOAT_EQ(0.0f, table.Lookup(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FLOAT_EQ(30.0f, table.Lookup(std::numeric_limits<float>::infinity()));
    EXPECT_FLOAT_EQ(0.0f, table.Lookup(-std::numeric_limits<float>::infinity()));
    // Points are 1 apart here, so 7.5 lies midway between 14 and 16.
    EXPECT_FLOAT_EQ(15.0f, table.Lookup(7.5f));
}

TEST(TLookupTableTest, SetCountKeepsValuesAndDegenerateTablesReadSafely)
{
    CTable table(4, &Twice, 0.0f, 3.0f);
    table.SetCount(8);
    EXPECT_EQ(8, table.GetCount());
    EXPECT_FLOAT_EQ(2.0f, table.GetPoints()[1]);
    EXPECT_FLOAT_EQ(6.0f, table.GetPoints()[3]);
    // Index 8 is one past the count, yet it must be readable and hold 0.
    EXPECT_FLOAT_EQ(0.0f, table.GetPoints()[8]);

    CTable empty(0, &Twice, 0.0f, 3.0f);
    // With no points requested the answer is 6, Twice at the upper bound 3, whatever the input 1
    // would give.
    EXPECT_FLOAT_EQ(6.0f, empty.Lookup(1.0f));
    CTable withoutFunction(5, nullptr, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(0.0f, withoutFunction.Lookup(0.5f));
}
