// The bundles' levels at the edges a host reaches, through the host stand-in: the loop's level
// at every sample rate with the deepest, fastest sweeps, unity at 0 dB, bypass at any level and
// finite output for any finite input.

#include "tests/aax/AAXTestSupport.h"

#include <float.h>
#include <math.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

namespace
{

using AAXHost::CHostInstance;
using Signal = std::vector<std::vector<float>>;

struct SParam
{
    const char* id;
    double min;
    double max;
};
const SParam kBypass = {"MasterBypassID", 0, 1};
const SParam kGain = {"P1", -20, 20};
const SParam kDry = {"P2", 0, 100};
const SParam kWet = {"P3", -100, 100};
const SParam kFeedback = {"P4", -100, 100};
const SParam kStages = {"P5", 0, 32};
const SParam kDepth = {"P6", 0, 100};
const SParam kRate = {"P7", 0, 20};
const SParam kShape = {"P8", 0, 1};

using Settings = std::vector<std::pair<SParam, double>>;

void Apply(CHostInstance& instance, const Settings& settings)
{
    for (const auto& setting : settings)
    {
        const SParam& p = setting.first;
        ASSERT_EQ(AAX_SUCCESS, instance.SetParameterNormalized(p.id, (setting.second - p.min) /
                                                                         (p.max - p.min)));
    }
    instance.DeliverAutomation();
}

Signal Render(CHostInstance& instance, const Signal& in)
{
    return AAXTest::RenderSignal(instance, in, 512);
}

// Pink noise (white noise through Kellet's filter), its peak at -10 dBFS.
std::vector<float> PinkNoise(int frames, unsigned seed = 1)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    std::vector<double> pink(static_cast<size_t>(frames));
    double b[7] = {0, 0, 0, 0, 0, 0, 0};
    double peak = 0.0;
    for (double& sample : pink)
    {
        const double w = white(random);
        b[0] = 0.99886 * b[0] + w * 0.0555179;
        b[1] = 0.99332 * b[1] + w * 0.0750759;
        b[2] = 0.96900 * b[2] + w * 0.1538520;
        b[3] = 0.86650 * b[3] + w * 0.3104856;
        b[4] = 0.55000 * b[4] + w * 0.5329522;
        b[5] = -0.7616 * b[5] - w * 0.0168980;
        sample = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362;
        b[6] = w * 0.115926;
        peak = std::max(peak, std::fabs(sample));
    }
    std::vector<float> noise(static_cast<size_t>(frames));
    for (size_t k = 0; k < noise.size(); ++k)
    {
        noise[k] = float(pink[k] * (pow(10.0, -10.0 / 20.0) / peak));
    }
    return noise;
}

double PeakDecibels(const Signal& signal)
{
    float peak = 0.0f;
    for (const auto& channel : signal)
    {
        for (float v : channel)
        {
            peak = std::isnan(v) ? INFINITY : std::max(peak, std::fabs(v));
        }
    }
    return 20.0 * log10(double(peak));
}

bool SameBits(const Signal& a, const Signal& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t c = 0; c < a.size(); ++c)
    {
        if (a[c].size() != b[c].size() ||
            memcmp(a[c].data(), b[c].data(), a[c].size() * sizeof(float)) != 0)
        {
            return false;
        }
    }
    return true;
}

} // namespace

// Pink noise at -10 dBFS never peaks above +30 dBFS at Gain 0 dB, at any sample rate, with the
// deepest sweep (Depth 100 %) at the strongest feedback and the rates and stage counts at which
// a swept loop can gain energy faster than it loses it (at 8 kHz and 11.025 kHz it ran away:
// Stages 16 at 20 Hz, 32 at 12 Hz, 24 at 20 Hz). Each render is 3 s at 8 kHz, where a runaway
// shows soonest, and the same number of samples at higher rates. The grid's worst peak per
// sample rate is printed; normal resonance at +-99 % is about +25 dBFS.
TEST(Validation, NoSettingRunsAwayAtAnySampleRate)
{
    const int frames = 24000;
    const Signal in = {PinkNoise(frames)};
    for (double rate : {8000.0, 11025.0, 16000.0, 22050.0, 48000.0, 96000.0, 384000.0})
    {
        double worst = -INFINITY;
        std::string where;
        for (double feedback : {99.0, -99.0, 100.0})
        {
            for (double stages : {10.0, 16.0, 24.0, 32.0})
            {
                for (double sweep : {11.0, 12.0, 14.0, 20.0})
                {
                    auto instance = AAXTest::MakeInstance(true, rate);
                    Apply(*instance, {{kDry, 0},
                                      {kWet, 100},
                                      {kDepth, 100},
                                      {kFeedback, feedback},
                                      {kStages, stages},
                                      {kRate, sweep}});
                    const double peak = PeakDecibels(Render(*instance, in));
                    const std::string cell = "feedback " + std::to_string(int(feedback)) +
                                             ", stages " + std::to_string(int(stages)) + ", rate " +
                                             std::to_string(int(sweep));
                    EXPECT_LE(peak, 30.0) << rate << " Hz, " << cell;
                    if (peak > worst)
                    {
                        worst = peak;
                        where = cell;
                    }
                }
            }
        }
        printf("%8.0f Hz: worst peak %+6.1f dBFS (%s)\n", rate, worst, where.c_str());
    }
}

// A fast, full-depth sweep with the strongest feedback for a minute of noise at 8 kHz, the rate at
// which it pumps the loop hardest, in both builds (the stereo build runs its two channels in one
// pass): bounded at Gain 0 dB and +20 dB, each stereo channel as the mono build's.
TEST(Validation, TheLoopStaysBoundedForAMinuteInBothBuilds)
{
    const double rate = 8000.0;
    const std::vector<float> noise = PinkNoise(int(rate) * 60, 5);
    const Settings sweep = {{kDry, 0},       {kWet, 100},   {kDepth, 100},
                            {kFeedback, 99}, {kStages, 16}, {kRate, 20}};
    auto mono = AAXTest::MakeInstance(true, rate);
    Apply(*mono, sweep);
    const Signal monoOut = Render(*mono, {noise});
    EXPECT_LE(PeakDecibels(monoOut), 30.0);

    auto stereo = AAXTest::MakeInstance(false, rate);
    Apply(*stereo, sweep);
    const Signal stereoOut = Render(*stereo, {noise, noise});
    EXPECT_TRUE(SameBits({monoOut[0], monoOut[0]}, stereoOut));

    auto louder = AAXTest::MakeInstance(true, rate);
    Apply(*louder, sweep);
    Apply(*louder, {{kGain, 20}});
    EXPECT_LE(PeakDecibels(Render(*louder, {noise})), 50.0);
}

// At 0 dB the gain is exactly 1: the defaults and the "No Effect" settings pass every sample
// through unchanged (also -0, a denormal and the largest float); other gains stay within the
// decibel table's error.
TEST(Validation, ZeroDecibelsPassesTheInputBitForBit)
{
    for (bool mono : {true, false})
    {
        SCOPED_TRACE(mono ? "mono" : "stereo");
        Signal in(mono ? 1 : 2);
        for (size_t c = 0; c < in.size(); ++c)
        {
            in[c] = PinkNoise(9600, unsigned(c + 3));
            // As a 16-bit file holds it.
            for (float& v : in[c])
            {
                v = float(std::lrint(double(v) * 32768.0)) / 32768.0f;
            }
            in[c][100] = -0.0f;
            in[c][101] = 1e-40f;
            in[c][102] = FLT_MAX;
        }
        auto defaults = AAXTest::MakeInstance(mono, 44100.0);
        EXPECT_TRUE(SameBits(in, Render(*defaults, in)));

        auto noEffect = AAXTest::MakeInstance(mono, 44100.0);
        Apply(*noEffect, {{kGain, 0},
                          {kDry, 100},
                          {kWet, 0},
                          {kFeedback, 0},
                          {kStages, 0},
                          {kDepth, 0},
                          {kRate, 0},
                          {kShape, 0}});
        EXPECT_TRUE(SameBits(in, Render(*noEffect, in)));

        const Signal plain = {PinkNoise(4800, 4)};
        for (double gain : {20.0, 6.0, -3.0, -20.0})
        {
            auto scaled = AAXTest::MakeInstance(true, 44100.0);
            Apply(*scaled, {{kGain, gain}});
            const Signal out = Render(*scaled, plain);
            const double expected = pow(10.0, gain / 20.0);
            for (size_t k = 0; k < plain[0].size(); k += 7)
            {
                ASSERT_NEAR(expected * double(plain[0][k]), double(out[0][k]),
                            fabs(expected * double(plain[0][k])) * 2.3e-5)
                    << gain << " dB, sample " << k;
            }
        }
    }
}

// Bypass On passes its input through unchanged however quiet it is: a square wave of 2e-12
// (every block below the render's silence threshold) and one sample of 1e-30 among zeros.
TEST(Validation, BypassPassesEvenTheQuietestInput)
{
    for (bool mono : {true, false})
    {
        SCOPED_TRACE(mono ? "mono" : "stereo");
        Signal in(mono ? 1 : 2, std::vector<float>(4800, 0.0f));
        for (size_t c = 0; c < in.size(); ++c)
        {
            for (size_t k = 0; k < in[c].size(); ++k)
            {
                in[c][k] = (k / 50) % 2 == 0 ? 2e-12f : -2e-12f;
            }
        }
        in[0][3000] = 1e-30f;
        in[0][3001] = 1e-40f;
        auto instance = AAXTest::MakeInstance(mono, 48000.0);
        Apply(*instance, {{kWet, 100}, {kFeedback, 50}, {kBypass, 1}});
        EXPECT_TRUE(SameBits(in, Render(*instance, in)));
    }
}

// One sample near the largest float, at the highest gain, with the dry and wet signals at full
// level, processed and in the middle of a bypass cross-fade: every output sample is finite.
TEST(Validation, AHugeFiniteInputGivesAFiniteOutputAtEveryGain)
{
    for (bool mono : {true, false})
    {
        SCOPED_TRACE(mono ? "mono" : "stereo");
        for (double gain : {20.0, 0.0})
        {
            for (double wet : {100.0, -100.0, 0.0})
            {
                auto instance = AAXTest::MakeInstance(mono, 48000.0);
                Apply(*instance, {{kGain, gain},
                                  {kWet, wet},
                                  {kFeedback, 99},
                                  {kStages, 32},
                                  {kDepth, 100},
                                  {kRate, 20}});
                Signal in(mono ? 1 : 2, PinkNoise(4800, 9));
                for (auto& channel : in)
                {
                    channel[1000] = 3e38f;
                    channel[1001] = -FLT_MAX;
                    channel[3000] = FLT_MAX;
                }
                Signal out = Render(*instance, in);
                // Switched to bypass: the huge samples meet the cross-fade (10 ms).
                for (auto& channel : in)
                {
                    channel[100] = FLT_MAX;
                    channel[101] = -FLT_MAX;
                    channel[102] = 3e38f;
                }
                Apply(*instance, {{kBypass, 1}});
                const Signal faded = Render(*instance, in);
                out.insert(out.end(), faded.begin(), faded.end());
                for (const auto& channel : out)
                {
                    for (size_t k = 0; k < channel.size(); ++k)
                    {
                        ASSERT_TRUE(std::isfinite(channel[k]))
                            << "sample " << k << " at gain " << gain << ", wet " << wet;
                    }
                }
            }
        }
    }
}
