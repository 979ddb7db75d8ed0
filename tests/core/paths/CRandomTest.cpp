/*
 * Checks that CRandom::GetRandom stays within the range it is given and that many draws come close
 * to both ends.
 */
#include "core/Core/CRandom.h"

#include <gtest/gtest.h>

using Orvex::Core::CRandom;

TEST(CRandomTest, DrawsStayWithinTheRangeBothEndsIncluded)
{
    CRandom random;
    EXPECT_EQ(random.GetRandom(2.0f, 2.0f), 2.0f);
    // Each starts at the opposite end of the range, so draws can only pull it towards its own end.
    float lowest = 1.0f, highest = -1.0f;
    for (int i = 0; i < 10000; ++i)
    {
        float value = random.GetRandom(-1.0f, 1.0f);
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 1.0f);
        lowest = value < lowest ? value : lowest;
        highest = value > highest ? value : highest;
    }
    // Uniform over the range: 10000 draws reach close to both ends.
    EXPECT_LT(lowest, -0.99f);
    // The last 0.01 is 1/200 of a range 2 wide, so about 50 of 10000 uniform draws should land
    // there.
    EXPECT_GT(highest, 0.99f);
}
