/*
 * Exercises parameter values held as a series of orders, each a vector with one value per
 * parameter. TrimZeroOrders lowers the number of orders in use and SetVariationCount raises it
 * again, within the original storage or beyond it. After either, the orders in use must have their
 * full length.
 */
#include "audio/dsp/CDynamicParamsVariations.h"

#include <gtest/gtest.h>

using namespace Orvex::Audio::DSP;

TEST(CDynamicParamsVariationsTest, TrimDropsOnlyTrailingZeroOrders)
{
    struct SCase
    {
        float order1;
        float order2;
        int orders;
        int kept;
    };
    // With orders 0 and 1 in the fourth case, the zero order 1 must stay: dropping it would move
    // order 2 into its place. The first case shows that order 0 is kept while order 1 goes.
    const SCase cases[] = {
        {0.0f, 0.0f, 2, 1}, {0.5f, 0.0f, 2, 2}, {0.0f, 0.0f, 3, 1},
        {0.0f, 1.0f, 3, 3}, {1.0f, 0.0f, 3, 2},
    };
    for (const SCase& c : cases)
    {
        CDynamicParamsVariations variations(c.orders, 4);
        variations.GetMutableVariation(0).SetValueAt(0, 3.0f);
        // The value sits in the last of the four parameters, so a zero check that stops early
        // would wrongly drop this order.
        variations.GetMutableVariation(1).SetValueAt(3, c.order1);
        if (c.orders > 2)
        {
            variations.GetMutableVariation(2).SetValueAt(2, c.order2);
        }
        variations.TrimZeroOrders();
        EXPECT_EQ(c.kept, variations.GetVariationCount()) << c.order1 << " " << c.order2;
    }

    // A single order is never removed, even all zero.
    CDynamicParamsVariations single(1, 3);
    single.TrimZeroOrders();
    EXPECT_EQ(1, single.GetVariationCount());
}

TEST(CDynamicParamsVariationsTest, OrdersComeBackReadyWithoutLosingStorage)
{
    CDynamicParamsVariations variations(2, 9);
    variations.TrimZeroOrders();
    ASSERT_EQ(1, variations.GetVariationCount());
    variations.SetVariationCount(2);
    ASSERT_EQ(2, variations.GetVariationCount());
    EXPECT_EQ(9, variations.GetVariation(1).GetCount());
    // Growing past the storage still gives every order one value per parameter.
    variations.SetVariationCount(3);
    EXPECT_EQ(9, variations.GetVariation(2).GetCount());
    variations.GetMutableVariation(2).SetValueAt(8, 1.0f);
    EXPECT_FLOAT_EQ(1.0f, variations.GetVariation(2).GetValueAt(8));
}

TEST(CDynamicParamsValuesTest, AssignmentCopiesCountAndValues)
{
    const float source[3] = {1.0f, 2.0f, 3.0f};
    CDynamicParamsValues a(3, source);
    CDynamicParamsValues b;
    EXPECT_EQ(0, b.GetCount());
    // The target starts empty, so assignment has to take over the count as well as the values.
    b = a;
    ASSERT_EQ(3, b.GetCount());
    a.SetValueAt(2, 0.0f);
    EXPECT_FLOAT_EQ(3.0f, b.GetValueAt(2));
}
