#include "../FakeFilter.h"

#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CDynamicParamsVariations.h"
#include "audio/dsp/CFilterBypassManager.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Orvex::Audio::DSP;
using DSPTests::CFakeFilter;

namespace
{

// The fake writes 1 whatever its input, the input is 0: every output sample is the mix.
class CFilterBypassManagerTest : public ::testing::Test
{
protected:
    static constexpr int BlockLength = 64;

    CFilterBypassManagerTest()
        : in(BlockLength, 0.0f), out(BlockLength, -1.0f), inStream(in.data(), BlockLength),
          outStream(out.data(), BlockLength), inputs(1, &inStream, false),
          outputs(1, &outStream, false), variations(1, 2)
    {
        filter.inputGain = 0.0f;
        filter.constant = 1.0f;
        variations.GetMutableVariation(0).SetValueAt(0, 0.5f);
    }

    CProcessBlock Block() { return CProcessBlock{&inputs, &outputs, BlockLength, &variations, 0}; }

    // A rate and the fade time, then one block: from here on a switch cross-fades.
    void Start(double rate)
    {
        manager.SetSampleRate(rate);
        manager.SetFadeTime(10.0f);
        manager.Process(filter, Block());
    }

    // Runs blocks until the fade ends; answers the number of samples whose output lay strictly
    // between the start and end values.
    int SamplesUntilFadeEnds(float from, float to)
    {
        int inBetween = 0;
        for (int block = 0; block < 100 && (block == 0 || manager.IsFading()); ++block)
        {
            manager.Process(filter, Block());
            for (float sample : out)
            {
                if ((sample - from) * (sample - to) < 0.0f || sample == from)
                {
                    ++inBetween;
                }
            }
        }
        return inBetween;
    }

    CFakeFilter filter;
    CFilterBypassManager manager;
    std::vector<float> in;
    std::vector<float> out;
    CAudioStream inStream;
    CAudioStream outStream;
    CAudioStreams inputs;
    CAudioStreams outputs;
    CDynamicParamsVariations variations;
};

} // namespace

TEST_F(CFilterBypassManagerTest, CrossFadeLastsTenMillisecondsAtTheSampleRate)
{
    const double rates[] = {44100.0, 48000.0, 96000.0};
    for (double rate : rates)
    {
        Start(rate);
        manager.SetBypass(true);
        ASSERT_TRUE(manager.IsFading());
        const int samples = SamplesUntilFadeEnds(1.0f, 0.0f);
        EXPECT_NEAR(rate / 100.0, samples, 1.0) << rate;
        EXPECT_FALSE(manager.IsFading());
        EXPECT_FLOAT_EQ(0.0f, out.back());

        manager.SetBypass(false);
        EXPECT_NEAR(rate / 100.0, SamplesUntilFadeEnds(0.0f, 1.0f), 1.0) << rate;
        EXPECT_FLOAT_EQ(1.0f, out.back());
    }
}

TEST_F(CFilterBypassManagerTest, SwitchingBackDuringAFadeReversesFromTheMixReached)
{
    Start(48000.0);
    manager.SetBypass(true);
    manager.Process(filter, Block());
    const float reached = manager.GetMix();
    EXPECT_NEAR(1.0f - 64.0f / 480.0f, reached, 1e-4f);
    manager.SetBypass(false);
    manager.Process(filter, Block());
    EXPECT_NEAR(reached, out[0], 1e-6f);
    EXPECT_NEAR(1.0f - 64.0f / 480.0f + 64.0f / 480.0f, manager.GetMix(), 1e-4f);
}

TEST_F(CFilterBypassManagerTest, SampleRateChangeEndsAFadeAtItsEndState)
{
    Start(48000.0);
    manager.SetBypass(true);
    manager.Process(filter, Block());
    ASSERT_TRUE(manager.IsFading());
    manager.SetSampleRate(44100.0);
    EXPECT_FALSE(manager.IsFading());
    EXPECT_FLOAT_EQ(0.0f, manager.GetMix());
}

TEST_F(CFilterBypassManagerTest, WithoutSampleRateSwitchesAreImmediate)
{
    manager.SetFadeTime(10.0f);
    EXPECT_FLOAT_EQ(0.0f, manager.GetStep());
    manager.SetBypass(true);
    EXPECT_FALSE(manager.IsFading());
    in.assign(BlockLength, 0.25f);
    manager.Process(filter, Block());
    EXPECT_FLOAT_EQ(0.25f, out[0]);
    manager.SetBypass(false);
    manager.Process(filter, Block());
    EXPECT_FLOAT_EQ(1.0f, out[0]);
}

TEST_F(CFilterBypassManagerTest, BypassedProcessCopiesTheInputAndKeepsTheFilterRunning)
{
    manager.SetSampleRate(48000.0);
    manager.SetFadeTime(10.0f);
    manager.SetBypass(true);
    manager.SetSampleRate(48000.0);
    for (int k = 0; k < BlockLength; ++k)
    {
        in[k] = 0.001f * static_cast<float>(k) - 0.03f;
    }
    for (int block = 0; block < 3; ++block)
    {
        manager.Process(filter, Block());
        EXPECT_EQ(in, out);
    }
    // The filter is never processed, but gets its values and lets each block pass.
    EXPECT_EQ(0, filter.audioCalls);
    EXPECT_EQ(3 * BlockLength, filter.skipped);
    ASSERT_EQ(2u, filter.lastValues.size());
    EXPECT_FLOAT_EQ(0.5f, filter.lastValues[0]);

    // Silent input while bypassed: silence out, and the tail keeps being run.
    in.assign(BlockLength, 0.0f);
    out.assign(BlockLength, 9.0f);
    EXPECT_FALSE(manager.ProcessTail(filter, Block()));
    for (float sample : out)
    {
        EXPECT_FLOAT_EQ(0.0f, sample);
    }
    EXPECT_EQ(4 * BlockLength, filter.skipped);

    // Input below the silence threshold still passes unchanged.
    in.assign(BlockLength, 2e-12f);
    in[7] = -1e-40f;
    EXPECT_FALSE(manager.ProcessTail(filter, Block()));
    EXPECT_EQ(in, out);
}

TEST_F(CFilterBypassManagerTest, TailCrossFadesFromSilenceAndPassesTheFilterResult)
{
    filter.SetTailLength(1000);
    manager.SetSampleRate(48000.0);
    manager.SetFadeTime(10.0f);
    manager.SetBypass(true);
    manager.SetSampleRate(48000.0);
    // One bypassed block (the filter runs its tail into the scratch), then the switch.
    manager.Process(filter, Block());
    const int tailCalls = filter.silentAudioCalls;
    manager.SetBypass(false);
    EXPECT_TRUE(manager.ProcessTail(filter, Block()));
    // From silence (mix 0) towards the filter's tail output.
    EXPECT_FLOAT_EQ(0.0f, out[0]);
    EXPECT_NEAR(63.0f / 480.0f, out[63], 1e-4f);
    EXPECT_EQ(tailCalls + 1, filter.silentAudioCalls);
}

TEST_F(CFilterBypassManagerTest, ASwitchBeforeTheFirstBlockTakesEffectAtOnce)
{
    // Created, or given a new rate, in the bypassed state: the input passes from the first
    // sample; a switch once running still fades.
    for (bool newRate : {false, true})
    {
        if (newRate)
        {
            manager.SetBypass(false);
        }
        manager.SetSampleRate(48000.0);
        manager.SetFadeTime(10.0f);
        manager.SetBypass(true);
        EXPECT_FALSE(manager.IsFading());
        EXPECT_FLOAT_EQ(0.0f, manager.GetMix());
        in.assign(BlockLength, 0.25f);
        manager.Process(filter, Block());
        EXPECT_EQ(in, out);
        manager.SetBypass(false);
        EXPECT_TRUE(manager.IsFading());
        manager.Process(filter, Block());
        EXPECT_NEAR(0.25f + 0.75f * 63.0f / 480.0f, out[63], 1e-4f);
    }
}

TEST_F(CFilterBypassManagerTest, ReservedScratchTakesBlocksUpToItsLengthWithoutGrowing)
{
    manager.SetSampleRate(48000.0);
    manager.SetFadeTime(10.0f);
    manager.Reserve(filter, 4096);
    ASSERT_EQ(1, manager.GetScratch().GetCount());
    ASSERT_GE(manager.GetScratch().GetElement(0).GetCapacity(), 4096);
    const float* storage = manager.GetScratch().GetAt(0).GetConstBuffer();
    manager.Process(filter, Block());
    manager.SetBypass(true);
    manager.Process(filter, Block());
    EXPECT_EQ(storage, manager.GetScratch().GetAt(0).GetConstBuffer());
    EXPECT_EQ(BlockLength, manager.GetScratch().GetAt(0).GetLength());
}

TEST_F(CFilterBypassManagerTest, ScratchKeepsItsStorageForSteadyBlocks)
{
    manager.SetSampleRate(48000.0);
    manager.SetFadeTime(10.0f);
    manager.SetBypass(true);
    manager.Process(filter, Block());
    ASSERT_EQ(1, manager.GetScratch().GetCount());
    const float* storage = manager.GetScratch().GetAt(0).GetConstBuffer();
    for (int block = 0; block < 20; ++block)
    {
        manager.Process(filter, Block());
    }
    EXPECT_EQ(storage, manager.GetScratch().GetAt(0).GetConstBuffer());
    EXPECT_EQ(BlockLength, manager.GetScratch().GetAt(0).GetLength());
}

TEST(CFilterBypassManagerFadeTest, FadesWriteNoDenormalAndKeepTheSignOfTheInputsZeros)
{
    // Blocks longer than a fade, both ways: the input alternates -0, a value just above the
    // smallest normal float (which a fade towards the filter's 0 takes through the denormals)
    // and +0; the filter writes 0. Every output sample is a normal number or a zero, and a zero
    // input comes out with its own sign during each fade and after a fade to bypass.
    constexpr int length = 4096;
    for (const bool stepped : {false, true})
    {
        CFakeFilter filter;
        filter.inputGain = 0.0f;
        filter.constant = 0.0f;
        CFilterBypassManager manager;
        manager.SetSampleRate(44100.0);
        manager.SetFadeTime(10.0f);
        std::vector<float> in(length);
        const float values[3] = {-0.0f, 2e-38f, 0.0f};
        for (int k = 0; k < length; ++k)
        {
            in[k] = values[k % 3];
        }
        std::vector<float> out(length, 1.0f);
        CAudioStream inStream(in.data(), length);
        CAudioStream outStream(out.data(), length);
        CAudioStreams inputs(1, &inStream, false);
        CAudioStreams outputs(1, &outStream, false);
        const CProcessBlock block{&inputs, &outputs, length, nullptr, 0};
        manager.Process(filter, block);
        for (const bool bypass : {true, false, true})
        {
            manager.SetBypass(bypass);
            // The fade is run by processing or by tail processing (the input counts as silent).
            if (stepped)
            {
                manager.ProcessTail(filter, block);
            }
            else
            {
                manager.Process(filter, block);
            }
            for (int k = 0; k < length; ++k)
            {
                const float sample = out[k];
                ASSERT_TRUE(sample == 0.0f || std::fabs(sample) >= FLT_MIN)
                    << "sample " << k << ": " << sample;
                // The first sample of a fade to bypass and those after a fade in are the
                // filter's own (a fade takes 441 samples).
                if (in[k] == 0.0f && (bypass ? k > 0 : k < 400))
                {
                    ASSERT_EQ(std::signbit(in[k]), std::signbit(sample)) << "sample " << k;
                }
            }
            // After the fade to bypass the input itself, bit for bit.
            if (bypass)
            {
                EXPECT_EQ(0, std::memcmp(in.data() + 1000, out.data() + 1000,
                                         sizeof(float) * (length - 1000)));
            }
        }
    }
}
