/*
 * Runs TStereoFromMonoFilter around small fake mono filters whose counters and last values can be
 * read after a call. The left half answers for parameters, presets and info, while the published
 * lists join the left half's entries with the right half's. Most tests set something on one half,
 * call the wrapper, and then look at the halves or at the joined view. SStereoBlock supplies the
 * buffers and streams of a two-channel call and has to outlive the blocks it hands out.
 */
#include "../FakeFilter.h"

#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CEmptyStreams.h"
#include "audio/dsp/TStereoFromMonoFilter.h"
#include "core/Core/IDirty.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orvex::Audio::DSP;
using DSPTests::CFakeFilter;

namespace
{

using CStereoFake = TStereoFromMonoFilter<CFakeFilter>;

// Two channels of length samples; channel c starts filled with fill[c].
struct SStereoBlock
{
    // The outputs start at -9, a value the tests do not expect, so a channel left unwritten stands
    // out.
    SStereoBlock(int length, float left, float right)
        : in{std::vector<float>(length, left), std::vector<float>(length, right)},
          out{std::vector<float>(length, -9.0f), std::vector<float>(length, -9.0f)},
          inArray(new CAudioStream[2]), outArray(new CAudioStream[2]), inputs(2, inArray, true),
          outputs(2, outArray, true)
    {
        // The streams are set after inputs and outputs were built on the arrays. This works
        // because those refer to the arrays and do not copy them.
        for (int c = 0; c < 2; ++c)
        {
            inArray[c].Set(in[c].data(), length);
            outArray[c].Set(out[c].data(), length);
        }
    }
    // The block only points into this object. It can be asked for repeatedly, and the buffers keep
    // their contents between calls.
    CProcessBlock Block()
    {
        return CProcessBlock{&inputs, &outputs, static_cast<int>(in[0].size()), nullptr, 0};
    }
    std::vector<float> in[2];
    std::vector<float> out[2];
    // Must be declared before inputs and outputs: members are initialised in order of declaration,
    // and those two are built from these pointers.
    CAudioStream* inArray;
    CAudioStream* outArray;
    CAudioStreams inputs;
    CAudioStreams outputs;
};

// A mono filter without input channels.
class CGeneratorFake : public CFakeFilter
{
public:
    CGeneratorFake() : layout(0, 1, nullptr, nullptr) {}
    // IFilter is a virtual base, so the most derived class has to construct it, which is why it is
    // named here beside CFakeFilter.
    CGeneratorFake(const CGeneratorFake& other)
        : IFilter(), CFakeFilter(other), layout(other.layout)
    {
    }
    IProcessInfo& GetProcessInfo() override { return layout; }

private:
    CProcessInfo layout;
};

// A mono filter that refuses to apply the defaults.
class CNoDefaultsFake : public CFakeFilter
{
protected:
    // The flag is a reference, so clearing it here is seen by the wrapper and by the caller of
    // SetSampleRate.
    void OnSampleRateChanged(bool& applyDefaults) override { applyDefaults = false; }
};

} // namespace

TEST(TStereoFromMonoFilterTest, ChannelLayoutIsDoubledFromTheFirstMonoChannel)
{
    CStereoFake stereo;
    IProcessInfo& layout = stereo.GetProcessInfo();
    ASSERT_EQ(2, layout.GetInputs().GetCount());
    ASSERT_EQ(2, layout.GetOutputs().GetCount());
    // Both channels take the first mono channel's name and comment as they are, without the (L)
    // and (R) of the published lists.
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_STREQ("Mic", layout.GetInputs().GetAt(c).GetName()) << c;
        EXPECT_STREQ("mono in", layout.GetInputs().GetAt(c).GetComment()) << c;
        EXPECT_STREQ("Speaker", layout.GetOutputs().GetAt(c).GetName()) << c;
    }
}

TEST(TStereoFromMonoFilterTest, ParametersArePresetsAndInfoAreTheLeftHalfsOwn)
{
    CStereoFake stereo;
    // Compares addresses: the wrapper returns the left half's own object and not an equal copy.
    EXPECT_EQ(&stereo.GetLeftFilter().GetParamInfos(), &stereo.GetParamInfos());
    const CStereoFake& constStereo = stereo;
    EXPECT_EQ(&stereo.GetParamInfos(), &constStereo.GetConstParamInfos());
    EXPECT_EQ(2, stereo.GetParamInfos().GetCount());
    EXPECT_EQ(&stereo.GetLeftFilter().GetPresets(), &stereo.GetPresets());
    EXPECT_EQ(&stereo.GetLeftFilter().GetInfo(), &stereo.GetInfo());

    const float values[2] = {0.1f, 7.0f};
    const CParamsValues vector(2, values);
    // Two values and not four: the same vector goes to both halves.
    stereo.SetParamValues(vector);
    const std::vector<float> expected = {0.1f, 7.0f};
    EXPECT_EQ(expected, stereo.GetLeftFilter().lastValues);
    EXPECT_EQ(expected, stereo.GetRightFilter().lastValues);
}

TEST(TStereoFromMonoFilterTest, SampleRateReachesBothHalvesWithTheSameFlag)
{
    CStereoFake stereo;
    bool applyDefaults = true;
    stereo.SetSampleRate(48000.0, applyDefaults);
    // The two values are the defaults, which show that the right half was given them along with
    // the rate.
    EXPECT_EQ(2u, stereo.GetRightFilter().lastValues.size());
    EXPECT_DOUBLE_EQ(48000.0, stereo.GetRightFilter().GetSampleRate());

    TStereoFromMonoFilter<CNoDefaultsFake> refusing;
    // Set again because the earlier call had the variable by reference.
    applyDefaults = true;
    refusing.SetSampleRate(44100.0, applyDefaults);
    // The refusal comes back to the caller, and neither half has received any values.
    EXPECT_FALSE(applyDefaults);
    EXPECT_TRUE(refusing.GetLeftFilter().lastValues.empty());
    EXPECT_TRUE(refusing.GetRightFilter().lastValues.empty());
}

TEST(TStereoFromMonoFilterTest, PublishedListsAreLeftThenRight)
{
    CStereoFake stereo;
    const auto& infos = stereo.GetOutputParamInfos();
    ASSERT_EQ(4, infos.GetCount());
    const char* names[4] = {"A (L)", "B (L)", "A (R)", "B (R)"};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(names[i], infos.GetAt(i).GetName()) << i;
    }
    EXPECT_STREQ("dB", infos.GetAt(2).GetUnit());

    // The values 1 to 4 are written in the joined order, so entry i must read i + 1. Entry 2 is
    // the right half's first value, 3.
    stereo.GetLeftFilter().SetOutputValue(0, 1.0f);
    stereo.GetLeftFilter().SetOutputValue(1, 2.0f);
    stereo.GetRightFilter().SetOutputValue(0, 3.0f);
    stereo.GetRightFilter().SetOutputValue(1, 4.0f);
    const auto& values = stereo.GetOutputParamValues();
    ASSERT_EQ(4, values.GetCount());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(static_cast<float>(i + 1), values.GetValueAt(i)) << i;
    }

    ASSERT_EQ(2, stereo.GetStringInfos().GetCount());
    EXPECT_STREQ("Status (R)", stereo.GetStringInfos().GetAt(1).GetName());
    EXPECT_STREQ("idle", stereo.GetStringInfos().GetAt(1).GetDefault());
    ASSERT_EQ(2, stereo.GetStringValues().GetCount());
    EXPECT_STREQ("idle", stereo.GetStringValues().GetValueAt(1));
    // The fake publishes no curves or surfaces, and doubling an empty list must leave it empty.
    EXPECT_EQ(0, stereo.GetCurveInfos().GetCount());
    EXPECT_EQ(0, stereo.GetCurves().GetCount());
    EXPECT_EQ(0, stereo.GetSurfaces().GetCount());
    EXPECT_EQ(0, stereo.GetCurveDirtyFlags().GetCount());
    EXPECT_EQ(0, stereo.GetSurfaceDirtyFlags().GetCount());
}

TEST(TStereoFromMonoFilterTest, ResetRepointsTheValueMultiplexers)
{
    CStereoFake stereo;
    stereo.Reset();
    EXPECT_EQ(1, stereo.GetLeftFilter().resets);
    EXPECT_EQ(1, stereo.GetRightFilter().resets);
    // Written after Reset and read through the wrapper, which would show old values if it still
    // looked at what the halves published before. The right half's value 1 is entry 2 + 1 = 3.
    stereo.GetLeftFilter().SetOutputValue(0, 5.0f);
    stereo.GetRightFilter().SetOutputValue(1, 6.0f);
    EXPECT_FLOAT_EQ(5.0f, stereo.GetOutputParamValues().GetValueAt(0));
    EXPECT_FLOAT_EQ(6.0f, stereo.GetOutputParamValues().GetValueAt(3));
}

TEST(TStereoFromMonoFilterTest, TailLatencyAndSyncCombineTheHalves)
{
    CStereoFake stereo;
    stereo.GetLeftFilter().SetTailLength(100);
    stereo.GetRightFilter().SetTailLength(300);
    // The longer of the two tails counts, not their sum.
    EXPECT_EQ(300, stereo.GetTailLength());
    EXPECT_EQ(0, stereo.GetLatency());
    EXPECT_EQ(nullptr, stereo.GetOutputDataSync());

    SStereoBlock io(64, 0.0f, 0.0f);
    int trueCalls = 0;
    // The sixth call returns false and ends the loop, so it is not counted.
    while (stereo.ProcessTail(io.Block()))
    {
        ++trueCalls;
    }
    // 64-sample calls: the right half's 300-sample tail lasts five calls.
    EXPECT_EQ(5, trueCalls);
    // The left half's 100 samples are used up after two calls of 64, and from then on it is no
    // longer run while the right half finishes.
    EXPECT_EQ(2, stereo.GetLeftFilter().audioCalls);
    EXPECT_EQ(5, stereo.GetRightFilter().audioCalls);

    // Only the right half has a sync object, so a wrapper that asked the left half alone would
    // still return null.
    stereo.GetRightFilter().hasOwnSync = true;
    EXPECT_NE(nullptr, stereo.GetOutputDataSync());
}

TEST(TStereoFromMonoFilterTest, ChannelsStayIndependent)
{
    CStereoFake stereo;
    // Unequal gains tell the halves apart: the left gives 1 * 2 = 2 and the right 0 * 3 = 0, so
    // any leak between them shows.
    stereo.GetLeftFilter().inputGain = 2.0f;
    stereo.GetRightFilter().inputGain = 3.0f;
    SStereoBlock io(32, 1.0f, 0.0f);
    stereo.Process(io.Block());
    for (int k = 0; k < 32; ++k)
    {
        ASSERT_FLOAT_EQ(2.0f, io.out[0][k]) << k;
        ASSERT_FLOAT_EQ(0.0f, io.out[1][k]) << k;
    }
}

TEST(TStereoFromMonoFilterTest, CloneIsIndependentWithEqualDescriptions)
{
    CStereoFake stereo;
    // Asks for the layout before cloning, so the copy is made from a filter whose layout has
    // already been used.
    stereo.GetProcessInfo().GetInputs();
    // Clone returns a raw pointer that the caller owns.
    std::unique_ptr<IFilter> clone(stereo.Clone());
    EXPECT_STREQ("A (L)", clone->GetOutputParamInfos().GetAt(0).GetName());
    EXPECT_STREQ("Mic", clone->GetProcessInfo().GetInputs().GetAt(1).GetName());
    // Different addresses mean that the clone has a left half of its own.
    EXPECT_NE(&stereo.GetParamInfos(), &clone->GetParamInfos());

    SStereoBlock io(16, 1.0f, 1.0f);
    clone->Process(io.Block());
    clone->Reset();
    // The clone has been processed and reset by now; a count other than 0 here would mean that it
    // still works on the original's halves.
    EXPECT_EQ(0, stereo.GetLeftFilter().audioCalls);
    EXPECT_EQ(0, stereo.GetRightFilter().resets);
    auto& cloned = dynamic_cast<CStereoFake&>(*clone);
    EXPECT_EQ(1, cloned.GetLeftFilter().audioCalls);
    cloned.GetLeftFilter().SetOutputValue(0, 8.0f);
    // The clone's joined values must read from its own halves. Had it kept pointers to the
    // original's, this would be 0.
    EXPECT_FLOAT_EQ(8.0f, clone->GetOutputParamValues().GetValueAt(0));
    EXPECT_FLOAT_EQ(0.0f, stereo.GetOutputParamValues().GetValueAt(0));
}

TEST(TStereoFromMonoFilterTest, MissingChannelsAreNotTaken)
{
    TStereoFromMonoFilter<CGeneratorFake> generator;
    // Twice zero inputs is still zero, while the single output becomes two.
    EXPECT_EQ(0, generator.GetProcessInfo().GetInputs().GetCount());
    EXPECT_EQ(2, generator.GetProcessInfo().GetOutputs().GetCount());
    generator.GetLeftFilter().constant = 0.5f;
    SStereoBlock io(8, 1.0f, 1.0f);
    CProcessBlock block = io.Block();
    // A layout without inputs must accept a block that has no input set at all.
    block.inputs = nullptr;
    generator.Process(block);
    EXPECT_EQ(0, generator.GetLeftFilter().lastAudioInputCount);
    EXPECT_FLOAT_EQ(0.5f, io.out[0][0]);

    // A block with fewer streams than the layout: the missing half gets no stream.
    CStereoFake stereo;
    float left[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    CAudioStream one(left, 8);
    CAudioStreams single(1, &one, false);
    // The single stream serves as input and output, so the left half works in place and nothing is
    // there for the right one.
    stereo.Process(CProcessBlock{&single, &single, 8, nullptr, 0});
    EXPECT_EQ(1, stereo.GetLeftFilter().audioCalls);
    EXPECT_EQ(0, stereo.GetRightFilter().lastAudioInputCount);
    // The tail call has to cope with null inputs and one output as well, and reports that nothing
    // is left to play.
    EXPECT_FALSE(stereo.ProcessTail(CProcessBlock{nullptr, &single, 8, nullptr, 0}));
}
