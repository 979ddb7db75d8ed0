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
const SParam kPhase = {"P9", 0, 100};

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

namespace
{

float Peak(const std::vector<float>& channel)
{
    float peak = 0.0f;
    for (float v : channel)
    {
        peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

// Seconds from frame from until the last sample of a channel above level has passed.
double SecondsAbove(const std::vector<float>& channel, int from, float level, double rate)
{
    int last = from;
    for (int k = int(channel.size()) - 1; k >= from; --k)
    {
        if (std::fabs(channel[size_t(k)]) > level)
        {
            last = k + 1;
            break;
        }
    }
    return double(last - from) / rate;
}

// RMS level in dB of frames [from, to) of a channel.
double LevelDecibels(const std::vector<float>& channel, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
    {
        sum += double(channel[size_t(i)]) * double(channel[size_t(i)]);
    }
    return 10.0 * std::log10(std::max(sum / double(to - from), 1e-300));
}

} // namespace

// A fast, full-depth sweep at a low sample rate pumps energy into the loop faster than the loop
// loses it, and the level bound holds it. Once the input stops, the bound falls at its fixed
// 10 dB/s (it did so always until the release was made to follow the loop's own decay, which
// let a pumped loop ring on at the bound, falling at 2.5 dB/s: at 8 kHz, Rate 12, louder than
// its input for 15 s and silent only after 86 s). Each row's bounds are the times of that fixed
// release: how long the output stays above the input's peak, and until it is silent. The rows
// around the pumped ones (Rate 20; 11.025 and 16 kHz) ring out on their own and end as soon.
// 4 s of pink noise at -12.5 dBFS peak, Stages 32, Depth 100, Wet 100, Dry 100. The stereo build
// plays each channel as the mono build does, with other noise, 6 dB lower, on its right channel
// (its halves are pumped at other times).
TEST(Validation, APumpedLoopFallsSilentSoonAfterItsInputStops)
{
    struct SCase
    {
        double rate;
        double feedback;
        double sweep;
        double louderSeconds;
        double silentSeconds;
    };
    const SCase cases[] = {
        {8000, 99, 12, 3.6, 21.4},   {8000, -99, 12, 3.5, 21.4},  {8000, 99, 20, 0.6, 20.1},
        {8000, -99, 20, 0.7, 20.3},  {11025, 99, 12, 2.0, 17.6},  {11025, -99, 12, 0.9, 16.7},
        {11025, 99, 20, 0.6, 14.7},  {11025, -99, 20, 0.5, 14.8}, {16000, 99, 12, 0.4, 10.0},
        {16000, -99, 12, 0.4, 10.1}, {16000, 99, 20, 0.3, 9.9},   {16000, -99, 20, 0.3, 10.1},
    };
    for (const SCase& c : cases)
    {
        const int note = int(4 * c.rate);
        const int frames = int((4.0 + c.silentSeconds + 1.0) * c.rate);
        const auto noise = [&](unsigned seed, double decibels)
        {
            std::vector<float> signal = PinkNoise(note, seed);
            for (float& v : signal)
            {
                v *= float(pow(10.0, decibels / 20.0));
            }
            signal.resize(size_t(frames), 0.0f);
            return signal;
        };
        const std::vector<float> left = noise(3, -2.5);
        const std::vector<float> right = noise(4, -8.5);
        const Settings settings = {
            {kWet, 100}, {kDepth, 100}, {kFeedback, c.feedback}, {kStages, 32}, {kRate, c.sweep}};
        char what[80];
        snprintf(what, sizeof what, "%.0f Hz, Feedback %+.0f, Rate %.0f", c.rate, c.feedback,
                 c.sweep);
        SCOPED_TRACE(what);
        Signal monoOut[2];
        for (int channel = 0; channel < 2; ++channel)
        {
            auto instance = AAXTest::MakeInstance(true, c.rate);
            Apply(*instance, settings);
            monoOut[channel] = Render(*instance, {channel == 0 ? left : right});
        }
        const std::vector<float>& played = monoOut[0][0];
        EXPECT_LE(SecondsAbove(played, note, Peak(left), c.rate), c.louderSeconds);
        EXPECT_LE(SecondsAbove(played, note, 0.0f, c.rate), c.silentSeconds);
        // Each channel of the stereo build as the mono build plays it.
        auto stereo = AAXTest::MakeInstance(false, c.rate);
        Apply(*stereo, settings);
        EXPECT_TRUE(SameBits({monoOut[0][0], monoOut[1][0]}, Render(*stereo, {left, right})));
    }
}

// The other side of the bound: a static loop that is stable rings out after its note as it would
// without the bound, however slowly (strong feedback through many deep stages decays slower than
// the bound's fixed release), at +-99 % and at low sample rates, in both builds. The unbounded
// loop is computed here as the filter's algorithm gives it. A 2 s 79 Hz sine at -10 dBFS, then
// 3 s of silence; Stages 32, Depth 90, Rate 0, Phase 25, Gain -3 dB, Dry 50, Wet 50.
TEST(Validation, AStableStaticResonanceRingsOutAsItWouldUnbounded)
{
    for (double rate : {48000.0, 16000.0, 11025.0, 8000.0})
    {
        for (double feedback : {99.0, -99.0})
        {
            const int note = int(2 * rate);
            std::vector<float> in(size_t(5 * rate), 0.0f);
            for (int i = 0; i < note; ++i)
            {
                in[size_t(i)] = float(0.316 * std::sin(2.0 * M_PI * 79.0 * i / rate));
            }
            // Phase 25 % reads the sine at its peak: the coefficient is the depth.
            const double c = 0.9;
            const double fb = feedback / 100.0;
            const double g = std::pow(10.0, -3.0 / 20.0);
            std::vector<double> xs(32, 0.0);
            std::vector<double> ys(32, 0.0);
            double fedBack = 0.0;
            std::vector<float> unbounded(in.size());
            for (size_t n = 0; n < in.size(); ++n)
            {
                double t = fedBack * fb + in[n];
                for (size_t j = 0; j < 32; ++j)
                {
                    const double w = (ys[j] - t) * c + xs[j];
                    ys[j] = w;
                    xs[j] = t;
                    t = w;
                }
                fedBack = t;
                unbounded[n] = float(g * 0.5 * (in[n] + t));
            }
            for (bool mono : {true, false})
            {
                char what[80];
                snprintf(what, sizeof what, "%.0f Hz, Feedback %+.0f, %s", rate, feedback,
                         mono ? "mono" : "stereo");
                SCOPED_TRACE(what);
                auto instance = AAXTest::MakeInstance(mono, rate);
                Apply(*instance, {{kFeedback, feedback},
                                  {kStages, 32},
                                  {kDepth, 90},
                                  {kRate, 0},
                                  {kPhase, 25},
                                  {kGain, -3},
                                  {kDry, 50},
                                  {kWet, 50}});
                const Signal out = Render(*instance, mono ? Signal{in} : Signal{in, in});
                for (double seconds : {2.5, 3.5, 4.5})
                {
                    const int at = int(seconds * rate);
                    const int from = at - int(rate) / 20;
                    const int to = at + int(rate) / 20;
                    for (const auto& channel : out)
                    {
                        EXPECT_NEAR(LevelDecibels(unbounded, from, to),
                                    LevelDecibels(channel, from, to), 1.0)
                            << seconds << " s";
                    }
                }
            }
        }
    }
}
