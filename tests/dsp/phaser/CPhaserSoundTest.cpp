#include "PhaserRig.h"
#include "audio/dsp/CDynamicParamsVariations.h"
#include "audio/dsp/TStereoFromMonoFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace DSPTests;
using PluginsFilters::CPhaser;

namespace
{

// A phaser whose coefficient stands still at depth x the table value at the phase offset.
Params SteadyAllpass(float stages)
{
    Params p = PlainParams();
    p[CPhaser::ParamStages] = stages;
    p[CPhaser::ParamDepth] = 70.0f;
    p[CPhaser::ParamPhase] = 25.0f; // the sine table's peak: coefficient 0.7
    return p;
}

} // namespace

TEST(CPhaserSoundTest, NoEffectPassesTheInputThrough)
{
    SPhaserRig rig;
    rig.Set(PresetParams(7));
    const std::vector<float> input = Sine(4096, 440.0, 48000.0, 0.8f);
    const std::vector<float> output = rig.Run(input);
    // The decibel table's interpolation at 0 dB is within 1e-3 of unity.
    const float gain = CPhaser::DecibelsToGain(0.0f);
    EXPECT_NEAR(1.0f, gain, 1e-3f);
    for (size_t k = 0; k < input.size(); ++k)
    {
        ASSERT_FLOAT_EQ(input[k] * gain, output[k]) << k;
    }
}

TEST(CPhaserSoundTest, DepthZeroMakesEveryStageAOneSampleDelay)
{
    const float stages[] = {1.0f, 4.0f, 17.0f, 32.0f};
    for (float n : stages)
    {
        SPhaserRig rig;
        Params p = PlainParams();
        p[CPhaser::ParamStages] = n;
        p[CPhaser::ParamRate] = 3.0f;
        rig.Set(p);
        const std::vector<float> output = rig.Run(Impulse(64), 16);
        for (int k = 0; k < 64; ++k)
        {
            const float expected = k == static_cast<int>(n) ? CPhaser::DecibelsToGain(0.0f) : 0.0f;
            ASSERT_FLOAT_EQ(expected, output[k]) << n << " stages, sample " << k;
        }
    }
}

TEST(CPhaserSoundTest, FractionalStagesMixAPartialStage)
{
    SPhaserRig rig;
    Params p = PlainParams();
    p[CPhaser::ParamStages] = 4.5f;
    rig.Set(p);
    EXPECT_EQ(4, rig.phaser.GetStageCount());
    EXPECT_FLOAT_EQ(0.5f, rig.phaser.GetStageFraction());
    const std::vector<float> output = rig.Run(Impulse(16));
    const float g = CPhaser::DecibelsToGain(0.0f);
    for (int k = 0; k < 16; ++k)
    {
        const float expected = (k == 4 || k == 5) ? 0.5f * g : 0.0f;
        EXPECT_FLOAT_EQ(expected, output[k]) << k;
    }

    // 32 or more: 32 whole stages and no partial one.
    p[CPhaser::ParamStages] = 40.0f;
    rig.Set(p);
    EXPECT_EQ(32, rig.phaser.GetStageCount());
    EXPECT_FLOAT_EQ(0.0f, rig.phaser.GetStageFraction());
}

TEST(CPhaserSoundTest, ZeroStagesLeaveTheFeedbackSum)
{
    struct SCase
    {
        float feedback;
        float expected[4];
    };
    // Impulse in, wet only: the "cascade" is the feedback loop t = state * feedback + x. Beyond
    // 99 % the loop gain stays at 99 %: at 100 % the loop would integrate without end.
    const SCase cases[] = {
        {0.0f, {1, 0, 0, 0}},
        {99.0f, {1, 0.99f, 0.9801f, 0.970299f}},
        {100.0f, {1, 0.99f, 0.9801f, 0.970299f}},
        {-100.0f, {1, -0.99f, 0.9801f, -0.970299f}},
        {50.0f, {1, 0.5f, 0.25f, 0.125f}},
    };
    for (const SCase& c : cases)
    {
        SPhaserRig rig;
        Params p = PlainParams();
        p[CPhaser::ParamFeedback] = c.feedback;
        rig.Set(p);
        const std::vector<float> output = rig.Run(Impulse(4));
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_NEAR(c.expected[k] * CPhaser::DecibelsToGain(0.0f), output[k], 1e-6f)
                << c.feedback << " " << k;
        }
    }
}

TEST(CPhaserSoundTest, NegativeWetSubtractsTheCascade)
{
    // Output = dry + wet x cascade, with the cascade independent of the wet setting.
    Params p = PlainParams();
    p[CPhaser::ParamDry] = 100.0f;
    p[CPhaser::ParamFeedback] = 40.0f;
    p[CPhaser::ParamStages] = 6.0f;
    p[CPhaser::ParamDepth] = 70.0f;
    p[CPhaser::ParamRate] = 2.0f;
    const std::vector<float> input = Sine(2048, 1000.0, 48000.0, 0.5f);
    std::vector<float> outputs[3];
    const float wets[3] = {-100.0f, 0.0f, 100.0f};
    for (int i = 0; i < 3; ++i)
    {
        SPhaserRig rig;
        p[CPhaser::ParamWet] = wets[i];
        rig.Set(p);
        outputs[i] = rig.Run(input);
    }
    for (size_t k = 0; k < input.size(); ++k)
    {
        ASSERT_NEAR(outputs[1][k] - outputs[0][k], outputs[2][k] - outputs[1][k], 1e-5f) << k;
    }
    // With depth 0 and one stage: y[n] = x[n] - x[n-1].
    SPhaserRig rig;
    Params simple = PlainParams();
    simple[CPhaser::ParamDry] = 100.0f;
    simple[CPhaser::ParamWet] = -100.0f;
    simple[CPhaser::ParamStages] = 1.0f;
    rig.Set(simple);
    const std::vector<float> output = rig.Run(input);
    const float g = CPhaser::DecibelsToGain(0.0f);
    for (size_t k = 1; k < input.size(); ++k)
    {
        ASSERT_FLOAT_EQ(g * input[k] - g * input[k - 1], output[k]) << k;
    }
}

TEST(CPhaserSoundTest, SteadyCascadeIsAllpass)
{
    const double frequencies[] = {60.0, 700.0, 3000.0, 12000.0};
    const float stages[] = {1.0f, 4.0f, 32.0f};
    for (float n : stages)
    {
        for (double f : frequencies)
        {
            SPhaserRig rig;
            rig.Set(SteadyAllpass(n));
            const std::vector<float> input = Sine(48000, f, 48000.0, 0.5f);
            const std::vector<float> output = rig.Run(input);
            // Skip the settling time; compare whole periods' worth of samples.
            const double in = Rms(input, 24000);
            const double out = Rms(output, 24000) / CPhaser::DecibelsToGain(0.0f);
            EXPECT_NEAR(1.0, out / in, 0.01) << n << " stages at " << f << " Hz";
        }
    }
}

TEST(CPhaserSoundTest, OutputGainFollowsTheDecibelTable)
{
    EXPECT_NEAR(10.0f, CPhaser::DecibelsToGain(20.0f), 0.02f);
    EXPECT_NEAR(0.1f, CPhaser::DecibelsToGain(-20.0f), 2e-4f);
    EXPECT_FLOAT_EQ(CPhaser::DecibelsToGain(60.0f), CPhaser::DecibelsToGain(1e30f));
    // A gain that is not a number reads the bottom of the table.
    const float nanGain = CPhaser::DecibelsToGain(std::nanf(""));
    EXPECT_NEAR(0.001f, nanGain, 1e-5f);

    SPhaserRig rig;
    Params p = PlainParams();
    p[CPhaser::ParamGain] = 20.0f;
    rig.Set(p);
    EXPECT_NEAR(10.0f, rig.phaser.GetWetGain(), 0.02f);
    EXPECT_FLOAT_EQ(0.0f, rig.phaser.GetDryGain());
}

TEST(CPhaserSoundTest, InPlaceProcessingMatchesSeparateBuffers)
{
    Params p = PresetParams(1);
    SPhaserRig separate;
    separate.Set(p);
    SPhaserRig inPlace;
    inPlace.Set(p);
    std::vector<float> signal = Sine(1024, 300.0, 48000.0, 0.7f);
    const std::vector<float> expected = separate.Run(signal);

    Orvex::Audio::DSP::CAudioStream stream(signal.data(), 1024);
    Orvex::Audio::DSP::CAudioStreams set(1, &stream, false);
    inPlace.phaser.Process(Orvex::Audio::DSP::CProcessBlock{&set, &set, 1024, nullptr, 0});
    EXPECT_EQ(expected, signal);
}

TEST(CPhaserSoundTest, InterleavedStreamsUseTheirStrides)
{
    SPhaserRig rig;
    Params p = PlainParams();
    p[CPhaser::ParamStages] = 1.0f;
    rig.Set(p);
    float samples[8] = {1, 100, 2, 100, 3, 100, 4, 100};
    float out[8] = {0};
    Orvex::Audio::DSP::CAudioStream in(samples, 8, 2);
    Orvex::Audio::DSP::CAudioStream outStream(out, 8, 2, 1);
    Orvex::Audio::DSP::CAudioStreams inputs(1, &in, false);
    Orvex::Audio::DSP::CAudioStreams outputs(1, &outStream, false);
    rig.phaser.Process(Orvex::Audio::DSP::CProcessBlock{&inputs, &outputs, 4, nullptr, 0});
    const float g = CPhaser::DecibelsToGain(0.0f);
    EXPECT_FLOAT_EQ(0.0f, out[1]);
    EXPECT_FLOAT_EQ(1.0f * g, out[3]);
    EXPECT_FLOAT_EQ(3.0f * g, out[7]);
    EXPECT_FLOAT_EQ(0.0f, out[0]);
}

namespace
{

// Noise without a zero sample, one channel or two, through a phaser or the stereo pair in blocks
// of 256 samples; with orders above 1, every block ramps Depth (and bends it, with 3 orders).
std::vector<float> RenderNoise(float feedback, int channels, int orders)
{
    using namespace Orvex::Audio::DSP;
    const int length = 1024;
    const int block = 256;
    std::vector<std::vector<float>> in(static_cast<size_t>(channels),
                                       std::vector<float>(static_cast<size_t>(length)));
    unsigned seed = 7u;
    for (auto& channel : in)
    {
        for (float& sample : channel)
        {
            seed = seed * 1664525u + 1013904223u;
            sample = (float(seed >> 8) + 0.5f) / 16777216.0f - 0.5f;
        }
    }
    Params p = {-2.0f, 60.0f, 70.0f, feedback, 5.5f, 40.0f, 3.0f, 0.0f, 10.0f};
    CPhaser mono;
    TStereoFromMonoFilter<CPhaser> stereo;
    IFilter& filter = channels == 1 ? static_cast<IFilter&>(mono) : stereo;
    bool applyDefaults = true;
    filter.SetSampleRate(48000.0, applyDefaults);
    filter.SetParamValues(CParamsValues(9, p.data()));
    CDynamicParamsVariations variations(orders < 1 ? 1 : orders, 9);
    std::vector<float> out(size_t(length * channels));
    for (int start = 0; start < length; start += block)
    {
        CAudioStream inStreams[2];
        CAudioStream outStreams[2];
        for (int c = 0; c < channels; ++c)
        {
            inStreams[c].Set(in[size_t(c)].data() + start, block);
            outStreams[c].Set(out.data() + size_t(c * length + start), block);
        }
        CAudioStreams inputs(channels, inStreams, false);
        CAudioStreams outputs(channels, outStreams, false);
        for (int i = 0; i < 9; ++i)
        {
            for (int d = 0; d < orders; ++d)
            {
                variations.GetMutableVariation(d).SetValueAt(i, d == 0 ? p[i] : 0.0f);
            }
        }
        if (orders > 1)
        {
            variations.GetMutableVariation(1).SetValueAt(CPhaser::ParamDepth, 0.05f);
            p[CPhaser::ParamDepth] += 0.05f * float(block);
        }
        if (orders > 2)
        {
            variations.GetMutableVariation(2).SetValueAt(CPhaser::ParamDepth, -1e-4f);
        }
        filter.Process(
            CProcessBlock{&inputs, &outputs, block, orders > 0 ? &variations : nullptr, 0});
    }
    return out;
}

} // namespace

// Without feedback the loop leaves the fed-back term out: its sound is that of the loop with the
// term at a feedback too small to reach any sample (1e-28 %), bit for bit, for a feedback of +0
// and of -0, steady and where another parameter ramps, in one channel and in the stereo pair.
TEST(CPhaserSoundTest, ZeroFeedbackSoundsAsTheFedBackTermWould)
{
    for (const int channels : {1, 2})
    {
        for (const int orders : {0, 2, 3})
        {
            const std::vector<float> withTerm = RenderNoise(1e-28f, channels, orders);
            for (const float zero : {0.0f, -0.0f})
            {
                const std::vector<float> without = RenderNoise(zero, channels, orders);
                ASSERT_EQ(withTerm.size(), without.size());
                EXPECT_EQ(0,
                          memcmp(withTerm.data(), without.data(), withTerm.size() * sizeof(float)))
                    << channels << " channels, " << orders << " orders, feedback "
                    << (std::signbit(zero) ? "-0" : "+0");
            }
        }
    }
}

// A steady block without feedback runs its stages side by side, each a sample behind the one
// before it; the loop with the fed-back term (at a feedback too small to reach any sample) runs
// them one sample at a time. Both give the same bits: at stage counts that fill the vector
// unit's lanes, leave some idle and end in a partial stage, in blocks that leave runs of every
// length, in place, and over a sample beyond any audio (the loop is cleared where it meets it)
// followed by the stages' state ringing on into the next blocks. The same holds where Depth
// alone ramps over each block.
TEST(CPhaserSoundTest, StagesSideBySideSoundAsOneSampleAtATime)
{
    const int length = 1500;
    std::vector<float> noise(static_cast<size_t>(length));
    unsigned seed = 11u;
    for (float& sample : noise)
    {
        seed = seed * 1664525u + 1013904223u;
        sample = (float(seed >> 8) + 0.5f) / 16777216.0f - 0.5f;
    }
    std::vector<float> huge = noise;
    huge[700] = 3e38f;
    struct SCase
    {
        float stages;
        int block;
        bool inPlace;
        const std::vector<float>* input;
    };
    const SCase cases[] = {
        {2.0f, 512, false, &noise}, {4.0f, 512, false, &noise}, {4.5f, 77, false, &noise},
        {7.25f, 300, true, &noise}, {12.0f, 512, false, &huge}, {31.5f, 512, false, &noise},
        {32.0f, 1500, true, &huge}, {17.0f, 40, false, &noise}, {3.0f, 512, true, &huge},
        {6.0f, 1500, false, &huge}, {8.0f, 256, false, &noise}};
    for (const SCase& c : cases)
    {
        for (const bool ramped : {false, true})
        {
            const auto render = [&c, ramped](float feedback)
            {
                SPhaserRig rig;
                Params p = {-2.0f, 60.0f, 70.0f, feedback, c.stages, 80.0f, 3.0f, 0.0f, 10.0f};
                rig.Set(p);
                Orvex::Audio::DSP::CDynamicParamsVariations variations(2, 9);
                for (int i = 0; i < 9; ++i)
                {
                    variations.GetMutableVariation(0).SetValueAt(i, p[size_t(i)]);
                    variations.GetMutableVariation(1).SetValueAt(i, 0.0f);
                }
                variations.GetMutableVariation(1).SetValueAt(CPhaser::ParamDepth, -0.01f);
                Orvex::Audio::DSP::IParamsVariations* const moving = ramped ? &variations : nullptr;
                if (!c.inPlace)
                {
                    return rig.Run(*c.input, c.block, moving);
                }
                std::vector<float> buffer = *c.input;
                for (int start = 0; start < length; start += c.block)
                {
                    const int n = std::min(c.block, length - start);
                    Orvex::Audio::DSP::CAudioStream stream(buffer.data() + start, n);
                    Orvex::Audio::DSP::CAudioStreams inputs(1, &stream, false);
                    Orvex::Audio::DSP::CAudioStreams outputs(1, &stream, false);
                    rig.phaser.Process(
                        Orvex::Audio::DSP::CProcessBlock{&inputs, &outputs, n, moving, 0});
                }
                return buffer;
            };
            const std::vector<float> oneAtATime = render(1e-28f);
            const std::vector<float> sideBySide = render(0.0f);
            EXPECT_EQ(
                0, memcmp(oneAtATime.data(), sideBySide.data(), oneAtATime.size() * sizeof(float)))
                << c.stages << " stages in blocks of " << c.block << (c.inPlace ? ", in place" : "")
                << (c.input == &huge ? ", a huge sample" : "") << (ramped ? ", Depth ramped" : "");
        }
    }
}
