/*
 * Checks that a preset list built from an array holds its own copies, keeps a null string apart
 * from an empty one, and counts presets of type 0 separately from the rest.
 */
#include "audio/dsp/CLegacyPresets.h"

#include <gtest/gtest.h>

using namespace Orvex::Audio::DSP;

TEST(CLegacyPresetsTest, CopiesPresetsAndCountsTheFixedOnes)
{
    const float values[2] = {1.0f, 2.0f};
    const CParamsValues v(2, values);
    const CLegacyPreset source[3] = {CLegacyPreset(0, v, "One", ""),
                                     CLegacyPreset(1, v, "Random", nullptr),
                                     CLegacyPreset(0, v, nullptr, "c")};
    const CLegacyPresets presets(3, source);
    ASSERT_EQ(3, presets.GetCount());
    EXPECT_EQ(2, presets.GetFixedCount());
    EXPECT_NE(&source[0], presets.GetAt(0));
    EXPECT_STREQ("One", presets.GetAt(0)->GetName());
    EXPECT_STREQ("", presets.GetAt(0)->GetComment());
    EXPECT_EQ(nullptr, presets.GetAt(1)->GetComment());
    EXPECT_EQ(1, presets.GetAt(1)->GetType());
    EXPECT_EQ(nullptr, presets.GetAt(2)->GetName());
    EXPECT_FLOAT_EQ(2.0f, presets.GetAt(2)->GetValues().GetValueAt(1));

    const CLegacyPresets none(0, source);
    EXPECT_EQ(0, none.GetCount());
    // The null array overrides the requested count of 4, so the list ends up empty rather than
    // holding four entries with nothing behind them.
    const CLegacyPresets noArray(4, nullptr);
    EXPECT_EQ(0, noArray.GetCount());
    EXPECT_EQ(0, noArray.GetFixedCount());
}
