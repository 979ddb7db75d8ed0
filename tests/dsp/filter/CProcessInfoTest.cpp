/*
 * Checks how a process layout fills its input and output descriptions. Entries take their name and
 * comment by index from the source arrays, or get defaults when there are none, and a copied
 * layout keeps its own entries.
 */
#include "audio/dsp/CProcessInfo.h"

#include <gtest/gtest.h>

using namespace Orvex::Audio::DSP;

TEST(CProcessInfoTest, DefaultNamesAndCounts)
{
    // A null source does not shrink the layout: the count stays 2 and both entries get the default
    // name.
    CProcessInfo info(2, 0, nullptr, nullptr);
    ASSERT_EQ(2, info.GetInputs().GetCount());
    EXPECT_EQ(0, info.GetOutputs().GetCount());
    EXPECT_STREQ("In", info.GetInputs().GetAt(0).GetName());
    EXPECT_STREQ("In", info.GetInputs().GetAt(1).GetName());
    EXPECT_STREQ("", info.GetInputs().GetAt(1).GetComment());

    CProcessInfo outputs(0, 1, nullptr, nullptr);
    EXPECT_STREQ("Out", outputs.GetOutputs().GetAt(0).GetName());
}

TEST(CProcessInfoTest, SourcesGiveNamesInOrderAndCopiesAreIndependent)
{
    const CInputInfo inputs[2] = {CInputInfo("Left", "l"), CInputInfo("Right", "r")};
    const COutputInfo outputs[1] = {COutputInfo("Main", "m")};
    CProcessInfo info(2, 1, inputs, outputs);
    EXPECT_STREQ("Left", info.GetInputs().GetAt(0).GetName());
    EXPECT_STREQ("r", info.GetInputs().GetAt(1).GetComment());
    EXPECT_STREQ("Main", info.GetOutputs().GetAt(0).GetName());

    CProcessInfo copy(info);
    info.GetInputInfo(0).SetName("Changed");
    EXPECT_STREQ("Left", copy.GetInputs().GetAt(0).GetName());
}
