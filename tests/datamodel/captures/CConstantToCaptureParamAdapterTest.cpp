/*
 * Shows that CConstantToCaptureParamAdapter presents a constant as a read-only parameter,
 * forwarding each read and falling back to 0 without a constant.
 */
#include "datamodel/Objects/CConstantToCaptureParamAdapter.h"
#include "math/CConstant.h"

#include <gtest/gtest.h>

using Orvex::DataModel::Objects::CConstantToCaptureParamAdapter;
using Orvex::Math::CConstant;

TEST(CConstantToCaptureParamAdapterTest, WithoutAConstantItReadsZero)
{
    CConstantToCaptureParamAdapter adapter(nullptr, 0);
    EXPECT_EQ(adapter.GetValue(), 0.0f);
    EXPECT_EQ(adapter.GetInfo().GetType(), 2);
    EXPECT_EQ(adapter.GetInfo().GetMax(), 0.0f);
    EXPECT_FALSE(adapter.IsCaptured());
}

TEST(CConstantToCaptureParamAdapterTest, ReadsTheConstantAtEachReadWithoutARange)
{
    CConstant constant(42.0f); // borrowed: ASan reports a delete of a stack object
    CConstantToCaptureParamAdapter adapter(&constant, 0);
    EXPECT_EQ(adapter.GetValue(), 42.0f);
    // The adapter keeps no cached value, so the next read gives -7.5 although its description has
    // no range that would allow it.
    constant.SetValue(-7.5f);
    EXPECT_EQ(adapter.GetValue(), -7.5f);

    // Flag 1 hands the heap constant over to the adapter.
    CConstantToCaptureParamAdapter owning(new CConstant(3.0f), 1);
    EXPECT_EQ(owning.GetValue(), 3.0f);
}
