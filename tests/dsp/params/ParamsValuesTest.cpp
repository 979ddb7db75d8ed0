/*
 * Covers a fixed-size vector of parameter values and a mux that shows two such vectors as one.
 * Reads outside the range give 0 and writes there do nothing, so callers may probe any index. The
 * vector copies its data, while the mux looks values up in whichever sources it was last given.
 */
#include "audio/dsp/CConstParamsValuesMux.h"
#include "audio/dsp/CParamsValues.h"

#include <gtest/gtest.h>

using namespace Orvex::Audio::DSP;

TEST(CParamsValuesTest, OutOfRangeReadsZeroAndWritesAreIgnored)
{
    CParamsValues values(3, nullptr);
    ASSERT_EQ(3, values.GetCount());
    for (int i = -1; i <= 3; ++i)
    {
        EXPECT_FLOAT_EQ(0.0f, values.GetValueAt(i)) << i;
    }
    values.SetValueAt(3, 9.0f);
    values.SetValueAt(-1, 9.0f);
    values.SetValueAt(2, 7.0f);
    EXPECT_FLOAT_EQ(7.0f, values.GetValueAt(2));
    EXPECT_FLOAT_EQ(0.0f, values.GetValueAt(3));

    const CParamsValues none(0, nullptr);
    EXPECT_EQ(0, none.GetCount());
    EXPECT_FLOAT_EQ(0.0f, none.GetValueAt(0));
}

TEST(CParamsValuesTest, CopiesAreIndependent)
{
    const float source[2] = {1.5f, -2.0f};
    CParamsValues values(2, source);
    CParamsValues copy(values);
    // Without the cast, overload resolution would pick the copy constructor and the construction
    // from the interface would go untested.
    CParamsValues fromInterface(
        static_cast<const Orvex::Containers::IConstValueVector<float>&>(values));
    values.SetValueAt(0, 0.0f);
    EXPECT_FLOAT_EQ(1.5f, copy.GetValueAt(0));
    EXPECT_FLOAT_EQ(-2.0f, fromInterface.GetValueAt(1));
    copy = values;
    EXPECT_FLOAT_EQ(0.0f, copy.GetValueAt(0));
}

TEST(CConstParamsValuesMuxTest, SecondFollowsFirstAndSourcesCanBeRepointed)
{
    float left[9];
    float right[9];
    for (int i = 0; i < 9; ++i)
    {
        left[i] = static_cast<float>(i);
        right[i] = static_cast<float>(100 + i);
    }
    const CParamsValues a(9, left);
    const CParamsValues b(9, right);
    CConstParamsValuesMux mux(&a, &b);
    EXPECT_EQ(18, mux.GetCount());
    EXPECT_FLOAT_EQ(8.0f, mux.GetValueAt(8));
    // Index 9 is the first past the nine values of a, so it reads b at 9 - 9 = 0; index 18 is past
    // both.
    EXPECT_FLOAT_EQ(100.0f, mux.GetValueAt(9));
    EXPECT_FLOAT_EQ(0.0f, mux.GetValueAt(18));

    const CParamsValues none(0, nullptr);
    mux.SetSources(&none, &a);
    EXPECT_EQ(9, mux.GetCount());
    EXPECT_FLOAT_EQ(3.0f, mux.GetValueAt(3));
}
