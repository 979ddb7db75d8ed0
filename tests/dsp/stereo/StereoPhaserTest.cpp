/*
 * Checks the phaser wrapped by TStereoFromMonoFilter against the plain mono phaser. The first test
 * reads the descriptions, the second plays a sine on the left beside silence on the right, and the
 * last runs the stereo filter next to two mono phasers through many block sizes. The comparisons
 * are exact, so both sides need equal sample rates and parameter values before the first block. In
 * the last test RenderBlock drives both sides and picks Process or ProcessTail from the input of
 * the filter at hand alone.
 */
#include "../phaser/PhaserRig.h"

#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CDynamicParamsVariations.h"
#include "audio/dsp/IProcessInfo.h"
#include "audio/dsp/TStereoFromMonoFilter.h"
#include "datamodel/Objects/IConstProductInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace DSPTests;
using Orvex::Audio::DSP::CAudioStream;
using Orvex::Audio::DSP::CAudioStreams;
using Orvex::Audio::DSP::CProcessBlock;
using PluginsFilters::CPhaser;
using CStereoPhaser = Orvex::Audio::DSP::TStereoFromMonoFilter<CPhaser>;

TEST(StereoPhaserTest, LooksLikeThePhaserWithTwoChannels)
{
    CStereoPhaser stereo;
    // Nine and not eighteen: the halves are set by one common list of parameters, and only the
    // audio channels are doubled.
    EXPECT_EQ(9, stereo.GetParamInfos().GetCount());
    EXPECT_STREQ("Gain", stereo.GetParamInfos().GetAt(0).GetName());
    EXPECT_EQ(9, stereo.GetPresets().GetCount());
    EXPECT_STREQ("Phaser", stereo.GetInfo().GetName());
    auto& layout = stereo.GetProcessInfo();
    // An ASSERT, because the reads at index 1 below need two channels.
    ASSERT_EQ(2, layout.GetInputs().GetCount());
    EXPECT_STREQ("In", layout.GetInputs().GetAt(1).GetName());
    EXPECT_STREQ("Out", layout.GetOutputs().GetAt(1).GetName());
    EXPECT_EQ(0, stereo.GetOutputParamInfos().GetCount());
    EXPECT_EQ(nullptr, stereo.GetOutputDataSync());
    EXPECT_EQ(0, stereo.GetTailLength());
}

TEST(StereoPhaserTest, LeftAndRightAreProcessedIndependently)
{
    const Params p = PresetParams(0);
    CStereoPhaser stereo;
    // A variable and not a literal, since SetSampleRate takes the flag by reference and may clear
    // it.
    bool applyDefaults = true;
    stereo.SetSampleRate(48000.0, applyDefaults);
    const Orvex::Audio::DSP::CParamsValues values(9, p.data());
    // Must follow SetSampleRate, which applies the defaults while the flag is true and would
    // replace these values.
    stereo.SetParamValues(values);
    SPhaserRig mono;
    mono.Set(p);

    const std::vector<float> signal = Sine(4096, 500.0, 48000.0, 0.5f);
    std::vector<float> left(4096);
    // Starts at 1, so a right channel that is not written at all fails the check for zeros below.
    std::vector<float> right(4096, 1.0f);
    const std::vector<float> silence(4096, 0.0f);
    for (int start = 0; start < 4096; start += 512)
    {
        // New arrays for each of the eight blocks: the true passed to CAudioStreams hands them
        // over, so they are not deleted here.
        CAudioStream* in = new CAudioStream[2];
        CAudioStream* out = new CAudioStream[2];
        in[0].Set(const_cast<float*>(signal.data()) + start, 512);
        in[1].Set(const_cast<float*>(silence.data()) + start, 512);
        out[0].Set(left.data() + start, 512);
        out[1].Set(right.data() + start, 512);
        CAudioStreams inputs(2, in, true);
        CAudioStreams outputs(2, out, true);
        stereo.Process(CProcessBlock{&inputs, &outputs, 512, nullptr, 0});
    }
    // Vector equality compares sample by sample with no tolerance, though -0 and +0 count as equal
    // here, unlike in the memcmp of the last test.
    EXPECT_EQ(mono.Run(signal), left);
    for (float sample : right)
    {
        ASSERT_EQ(0.0f, sample);
    }
}

namespace
{

// Blocks as a render gives them: tail processing when every input sample is silent.
void RenderBlock(Orvex::Audio::DSP::IFilter& filter, float* const* in, float* const* out,
                 int channels, int length, Orvex::Audio::DSP::IParamsVariations* variations)
{
    // The vectors keep ownership of the streams, hence the false given to CAudioStreams below.
    std::vector<CAudioStream> inStreams(channels);
    std::vector<CAudioStream> outStreams(channels);
    bool silent = true;
    for (int c = 0; c < channels; ++c)
    {
        inStreams[c].Set(in[c], length);
        outStreams[c].Set(out[c], length);
        // One channel with sound makes the whole block count as sounding. A stereo block with a
        // single silent channel therefore goes to Process, while the mono filter of that channel
        // gets ProcessTail for the same samples.
        silent = silent && RenderedAsSilence(in[c], length);
    }
    CAudioStreams inputs(channels, inStreams.data(), false);
    CAudioStreams outputs(channels, outStreams.data(), false);
    const CProcessBlock block{&inputs, &outputs, length, variations, 0};
    if (silent)
    {
        // The result is dropped: ProcessTail is called for every silent block, even after the
        // filter has reported the end of its tail.
        filter.ProcessTail(block);
    }
    else
    {
        filter.Process(block);
    }
}

} // namespace

TEST(StereoPhaserTest, EachHalfIsTheMonoRenderOfItsChannelWhileTheOtherFallsSilent)
{
    // One channel falls silent (exact zeros, then samples below the silence threshold) while the
    // other plays on, and later resumes; then the other way round. The mono render stops the
    // silent channel's phaser at the next block and writes exact zeros; a half must do the same,
    // or the state it goes on with stays in the loop after the input resumes.
    constexpr int length = 40000;
    // Different frequencies and levels, so that swapped or mixed channels cannot match the mono
    // renders.
    std::vector<float> signals[2] = {Sine(length, 220.0, 44100.0, 0.5f),
                                     Sine(length, 347.0, 44100.0, 0.4f)};
    for (int k = 6000; k < 18000; ++k)
    {
        // Exact zeros up to 14999, then values between -3e-12 and 3e-12. At k = 15000 the
        // remainder is 6, which gives 3e-12.
        signals[1][k] = k < 15000 ? 0.0f : 1e-12f * static_cast<float>((k % 7) - 3);
    }
    for (int k = 26000; k < 33000; ++k)
    {
        // Negative zero equals 0 in a comparison but has other bits, so a sign carried to the
        // output would show in the memcmp.
        signals[0][k] = -0.0f;
    }
    Params loud = PresetParams(5); // Deep Phase
    loud[0] = 20.0f;
    const Params settings[] = {loud, PresetParams(1)};
    for (const Params& params : settings)
    {
        // Only 1 divides the signal evenly; 33 leaves a last block of 4 samples. With 4096 the
        // right channel is wholly silent just in the blocks starting at 8192 and 12288, so the
        // silence begins and ends inside a block.
        for (const int blockLength : {1, 33, 512, 4096})
        {
            for (const bool ramped : {false, true})
            {
                // Filters are built anew for each combination, so no state is carried from one run
                // into the next.
                CStereoPhaser stereo;
                bool applyDefaults = true;
                stereo.SetSampleRate(44100.0, applyDefaults);
                const Orvex::Audio::DSP::CParamsValues values(9, params.data());
                stereo.SetParamValues(values);
                SPhaserRig monos[2] = {SPhaserRig(44100.0), SPhaserRig(44100.0)};
                monos[0].Set(params);
                monos[1].Set(params);
                Orvex::Audio::DSP::CDynamicParamsVariations variations(2, 9);
                std::vector<float> stereoOut[2] = {std::vector<float>(length),
                                                   std::vector<float>(length)};
                std::vector<float> monoOut[2] = {std::vector<float>(length),
                                                 std::vector<float>(length)};
                for (int start = 0; start < length; start += blockLength)
                {
                    const int n = std::min(blockLength, length - start);
                    // A slow sweep of Depth, the same for every filter.
                    const float depth = params[5] * (0.6f + 0.4f * std::sin(start * 1e-4f));
                    for (int i = 0; i < 9; ++i)
                    {
                        variations.GetMutableVariation(0).SetValueAt(i, i == 5 ? depth : params[i]);
                        variations.GetMutableVariation(1).SetValueAt(i, i == 5 ? 1e-4f : 0.0f);
                    }
                    // The variations are refilled for each block either way; a null pointer leaves
                    // the block without them.
                    Orvex::Audio::DSP::IParamsVariations* const given =
                        ramped ? &variations : nullptr;
                    float* in[2] = {signals[0].data() + start, signals[1].data() + start};
                    float* out[2] = {stereoOut[0].data() + start, stereoOut[1].data() + start};
                    RenderBlock(stereo, in, out, 2, n, given);
                    for (int c = 0; c < 2; ++c)
                    {
                        float* monoIn = in[c];
                        float* monoOutput = monoOut[c].data() + start;
                        // Each mono phaser sees only its own channel, so its choice between
                        // Process and ProcessTail does not depend on the other one.
                        RenderBlock(monos[c].phaser, &monoIn, &monoOutput, 1, n, given);
                    }
                }
                for (int c = 0; c < 2; ++c)
                {
                    // Compares bits, so even a zero of the wrong sign fails.
                    ASSERT_EQ(0, std::memcmp(monoOut[c].data(), stereoOut[c].data(),
                                             sizeof(float) * length))
                        << "channel " << c << ", block " << blockLength << ", gain " << params[0]
                        << (ramped ? ", ramped" : "");
                }
            }
        }
    }
}
