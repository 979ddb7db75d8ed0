// The bundles tried as a plug-in validator tries them, through the host stand-in: extreme and
// out-of-range settings, damaged input and state, silence, many block sizes and sample rates,
// bypass at start, and states saved and restored. Renders are short (under a second of audio
// mostly): long-time stability is shown by the loop gain and by a render at a low rate, where a
// runaway shows soonest.

#include "tests/aax/AAXTestSupport.h"

#include <float.h>
#include <math.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>

namespace
{

using AAXHost::CHostInstance;
using AAXTest::kControlsChunk;
using AAXTest::kStateChunk;
using AAXTest::MakeInstance;
using Signal = std::vector<std::vector<float>>;

enum EParam
{
    Bypass,
    Gain,
    Dry,
    Wet,
    Feedback,
    Stages,
    Depth,
    Rate,
    Shape,
    Phase,
    ParamCount
};

struct SParam
{
    const char* id;
    double min;
    double max;
};
const SParam kParams[ParamCount] = {
    {"MasterBypassID", 0, 1}, {"P1", -20, 20},   {"P2", 0, 100},
    {"P3", -100, 100},        {"P4", -100, 100}, {"P5", 0, 32},
    {"P6", 0, 100},           {"P7", 0, 20},     {"P8", 0, 1},
    {"P9", 0, 100},
};

using Settings = std::vector<std::pair<EParam, double>>;
// Two factory settings: a deep feedback sweep and a long resonant one.
const Settings kDeepPhase = {{Gain, -3},   {Dry, 96},   {Wet, -100},  {Feedback, -84},
                             {Stages, 23}, {Depth, 72}, {Rate, 0.48}, {Shape, 1}};
const Settings kBath = {{Gain, -3},   {Dry, 0},    {Wet, -60}, {Feedback, 80},
                        {Stages, 20}, {Depth, 74}, {Rate, 0.1}};

void Set(CHostInstance& instance, EParam param, double value)
{
    const SParam& p = kParams[param];
    ASSERT_EQ(AAX_SUCCESS,
              instance.SetParameterNormalized(p.id, (value - p.min) / (p.max - p.min)));
}

void Apply(CHostInstance& instance, const Settings& settings)
{
    for (const auto& setting : settings)
    {
        Set(instance, setting.first, setting.second);
    }
    instance.DeliverAutomation();
}

std::vector<double> NormalizedValues(CHostInstance& instance)
{
    std::vector<double> values;
    for (const SParam& p : kParams)
    {
        values.push_back(AAXTest::Normalized(instance, p.id));
    }
    return values;
}

// Pink-ish noise of about -10 dBFS RMS, the same for a seed.
Signal Noise(int channels, int frames, unsigned seed = 1)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    Signal signal(size_t(channels), std::vector<float>(size_t(frames), 0.0f));
    for (auto& channel : signal)
    {
        float slow = 0.0f;
        float fast = 0.0f;
        for (float& sample : channel)
        {
            const float w = white(random);
            slow = 0.995f * slow + 0.05f * w;
            fast = 0.6f * fast + 0.3f * w;
            sample = slow + fast + 0.1f * w;
        }
    }
    return signal;
}

// Zeroes frames [from, to) of every channel.
Signal WithSilence(Signal signal, int from, int to)
{
    for (auto& channel : signal)
    {
        std::fill(channel.begin() + from, channel.begin() + std::min(to, int(channel.size())),
                  0.0f);
    }
    return signal;
}

// Renders a signal (one vector per host input) in blocks, after a one-sample silent pre-roll
// that lets the settings chosen before it settle (as the host tool does).
Signal Render(CHostInstance& instance, const Signal& in, int block, bool preRoll = true)
{
    return AAXTest::RenderSignal(instance, in, block, preRoll);
}

// Renders as the host tool does with --ramp: the parameter starts at from (settled in a silent
// one-sample pre-roll), and before each block it is set to the ramp's value at the block's end,
// reaching to at the end of the signal.
Signal RenderRamp(CHostInstance& instance, const Signal& in, int block, EParam param, double from,
                  double to)
{
    const SParam& p = kParams[param];
    const int frames = int(in[0].size());
    instance.SetParameterNormalized(p.id, (from - p.min) / (p.max - p.min));
    instance.DeliverAutomation();
    Render(instance, Signal(in.size(), std::vector<float>(1, 0.0f)), 1, false);
    Signal out(size_t(instance.GetOutputChannelCount()), std::vector<float>(size_t(frames)));
    for (int start = 0; start < frames; start += block)
    {
        const int length = std::min(block, frames - start);
        const double value = from + (to - from) * double(start + length) / double(frames);
        instance.SetParameterNormalized(p.id, (value - p.min) / (p.max - p.min));
        instance.DeliverAutomation();
        Signal part(in.size());
        for (size_t c = 0; c < in.size(); ++c)
        {
            part[c].assign(in[c].begin() + start, in[c].begin() + start + length);
        }
        const Signal rendered = Render(instance, part, length, false);
        for (size_t c = 0; c < out.size(); ++c)
        {
            std::copy(rendered[c].begin(), rendered[c].end(), out[c].begin() + start);
        }
    }
    return out;
}

// The first frame at which two signals differ on any channel, or -1.
int FirstDifference(const Signal& a, const Signal& b)
{
    int first = -1;
    for (size_t c = 0; c < a.size(); ++c)
    {
        for (size_t k = 0; k < a[c].size(); ++k)
        {
            if (a[c][k] != b[c][k])
            {
                first = first < 0 ? int(k) : std::min(first, int(k));
                break;
            }
        }
    }
    return first;
}

float Peak(const std::vector<float>& channel, int from = 0, int to = -1)
{
    float peak = 0.0f;
    for (int k = from; k < (to < 0 ? int(channel.size()) : to); ++k)
    {
        peak = std::max(peak, std::fabs(channel[size_t(k)]));
    }
    return peak;
}

// The first frame of a channel that is not finite or is a denormal, or -1.
int FirstBadSample(const std::vector<float>& channel)
{
    for (size_t k = 0; k < channel.size(); ++k)
    {
        const float v = channel[k];
        if (!std::isfinite(v) || (v != 0.0f && std::fabs(v) < FLT_MIN))
        {
            return int(k);
        }
    }
    return -1;
}

void ExpectClean(const Signal& out, const std::string& what, float bound = 1e4f)
{
    for (size_t c = 0; c < out.size(); ++c)
    {
        EXPECT_EQ(-1, FirstBadSample(out[c])) << what << " channel " << c;
        EXPECT_LT(Peak(out[c]), bound) << what << " channel " << c;
    }
}

double MaxDifference(const Signal& a, const Signal& b)
{
    double difference = 0.0;
    for (size_t c = 0; c < a.size(); ++c)
    {
        for (size_t k = 0; k < a[c].size(); ++k)
        {
            const double d = std::fabs(double(a[c][k]) - double(b[c][k]));
            difference = std::isnan(d) ? INFINITY : std::max(difference, d);
        }
    }
    return difference;
}

std::vector<unsigned char> Save(CHostInstance& instance, AAX_CTypeID id)
{
    std::vector<unsigned char> chunk;
    EXPECT_EQ(AAX_SUCCESS, instance.SaveChunk(id, chunk));
    return chunk;
}

// The offset of the 8 value bytes of the double record of a name in a controls chunk.
size_t RecordValueOffset(const std::vector<unsigned char>& chunk, const std::string& name)
{
    const std::string text = "d_" + name;
    for (size_t i = AAX_kChunkHeaderSize + 4; i + text.size() < chunk.size(); ++i)
    {
        if (memcmp(chunk.data() + i, text.c_str(), text.size() + 1) == 0)
        {
            const size_t data = i - AAX_kChunkHeaderSize + text.size() + 1;
            return AAX_kChunkHeaderSize + ((data + 3) & ~size_t(3));
        }
    }
    ADD_FAILURE() << "no record " << name;
    return 0;
}

void PutDouble(std::vector<unsigned char>& chunk, const std::string& name, double value)
{
    const size_t offset = RecordValueOffset(chunk, name);
    uint64_t bits = 0;
    memcpy(&bits, &value, sizeof bits);
    for (int i = 7; i >= 0; --i, bits >>= 8)
    {
        chunk[offset + size_t(i)] = static_cast<unsigned char>(bits & 0xFF);
    }
}

std::string StateDocument(const std::string& params, const std::string& bypass = "0")
{
    return "<Preset><version>2</version><progName>V</progName><bypass>" + bypass +
           "</bypass><inputParams><paramCount>9</paramCount>" + params + "</inputParams></Preset>";
}

} // namespace

// Case 1. At +-100 % the loop would integrate for ever: an impulse through the bare loop (no
// stage) must decay, and the deepest setting (32 stages at full depth and feedback) stays bounded.
TEST(Validation, FeedbackAtFullKeepsTheLoopGainBelowOne)
{
    for (double feedback : {100.0, -100.0})
    {
        auto instance = MakeInstance(true, 48000.0);
        Apply(*instance, {{Stages, 0}, {Wet, 100}, {Dry, 0}, {Feedback, feedback}});
        Signal impulse(1, std::vector<float>(4000, 0.0f));
        impulse[0][0] = 1.0f;
        const Signal out = Render(*instance, impulse, 512);
        EXPECT_NEAR(1.0f, std::fabs(out[0][0]), 1e-3f) << feedback;
        EXPECT_LT(Peak(out[0], 2000, 4000), 1e-6f) << feedback;
    }
    for (double feedback : {100.0, -100.0})
    {
        auto instance = MakeInstance(true, 96000.0);
        Apply(*instance, {{Feedback, feedback}, {Stages, 32}, {Depth, 100}, {Wet, 100}, {Dry, 0}});
        const Signal out = Render(*instance, Noise(1, 96000), 512);
        ExpectClean(out, "feedback " + std::to_string(feedback), 100.0f);
        // No growth: the last quarter is no louder than the second.
        EXPECT_LT(Peak(out[0], 72000, 96000), 2.0f * Peak(out[0], 24000, 48000)) << feedback;
    }
}

// At a low rate a fast, full-depth sweep with strong feedback pumps energy into the loop even
// below 100 %: the loop is held to about a hundred times its input's peak (+40 dB), so the output
// stays finite and far from the float range.
TEST(Validation, ARunawayLoopIsHeldToAboutAHundredTimesItsInput)
{
    auto instance = MakeInstance(true, 8000.0);
    Apply(*instance, {{Feedback, 99}, {Stages, 32}, {Depth, 100}, {Rate, 12}, {Wet, 100}});
    const Signal in = Noise(1, 8000 * 12);
    const Signal out = Render(*instance, in, 512);
    ExpectClean(out, "runaway", 110.0f * Peak(in[0]));
}

// Case 2. A sample that is not a finite number is silence; a finite but absurd one clears the
// state it ruins. The other channel never notices.
TEST(Validation, ANonFiniteInputSampleIsSilence)
{
    const int frames = 24000;
    const Signal clean = Noise(2, frames, 7);
    auto reference = MakeInstance(false, 48000.0);
    Apply(*reference, kDeepPhase);
    Signal silenced = clean;
    silenced[0][1000] = 0.0f;
    const Signal expected = Render(*reference, silenced, 512);
    for (float bad : {NAN, INFINITY, -INFINITY})
    {
        auto instance = MakeInstance(false, 48000.0);
        Apply(*instance, kDeepPhase);
        Signal in = clean;
        in[0][1000] = bad;
        EXPECT_EQ(0.0, MaxDifference(expected, Render(*instance, in, 512))) << bad;
    }
    auto instance = MakeInstance(false, 48000.0);
    Apply(*instance, kDeepPhase);
    Signal in = clean;
    in[0][1000] = 3e38f;
    const Signal out = Render(*instance, in, 512);
    for (size_t c = 0; c < 2; ++c)
    {
        EXPECT_EQ(-1, FirstBadSample(out[c])) << c;
    }
    EXPECT_EQ(expected[1], out[1]);
    EXPECT_LT(Peak(out[0], 12000, frames), 4.0f * Peak(expected[0], 12000, frames));
}

// Case 3. A controls chunk with a value that is no number is refused whole and changes nothing;
// a finite value beyond the range, even beyond the float range, is held at the range's end; a
// chunk whose header declares another size than it holds is refused.
TEST(Validation, ControlsChunkWithANonFiniteValueIsRefused)
{
    auto instance = MakeInstance(false, 48000.0);
    Apply(*instance, kDeepPhase);
    const std::vector<unsigned char> saved = Save(*instance, kControlsChunk);
    const std::vector<double> before = NormalizedValues(*instance);
    for (double bad : {double(NAN), double(INFINITY), -double(INFINITY)})
    {
        std::vector<unsigned char> chunk = saved;
        PutDouble(chunk, "P4", bad);
        EXPECT_EQ(AAX_ERROR_MALFORMED_CHUNK, instance->RestoreChunk(chunk)) << bad;
        instance->DeliverAutomation();
        EXPECT_EQ(before, NormalizedValues(*instance)) << bad;
        EXPECT_EQ(saved, Save(*instance, kControlsChunk)) << bad;
    }
    for (double far : {1e300, -1e300})
    {
        std::vector<unsigned char> chunk = saved;
        PutDouble(chunk, "P4", far);
        EXPECT_EQ(AAX_SUCCESS, instance->RestoreChunk(chunk)) << far;
        instance->DeliverAutomation();
        EXPECT_EQ(far > 0 ? 1.0 : 0.0, AAXTest::Normalized(*instance, "P4")) << far;
    }
    for (int change : {4, -4, 1})
    {
        std::vector<unsigned char> chunk = saved;
        reinterpret_cast<AAX_SPlugInChunk*>(chunk.data())->size += change;
        EXPECT_EQ(AAX_ERROR_MALFORMED_CHUNK, instance->RestoreChunk(chunk)) << change;
    }
    ExpectClean(Render(*instance, Noise(2, 4800), 512), "after the chunks");
}

// Case 4. Values of a preset beyond their ranges reach the filter held at the ranges' ends, as
// the host, the editor and a saved chunk see them; a preset with a value that is no number is
// refused whole.
TEST(Validation, PresetValuesAreHeldInRangeOnTheirWayToTheFilter)
{
    auto loaded = MakeInstance(false, 48000.0);
    const std::string params = "<param0>1000</param0><param1>1000</param1><param2>100</param2>"
                               "<param3>1000</param3><param4>32</param4><param5>1e30</param5>"
                               "<param6>0.4</param6><param7>0</param7><param8>0</param8>";
    ASSERT_EQ(AAX_SUCCESS, loaded->RestoreChunk(AAXTest::StateChunk(StateDocument(params))));
    loaded->DeliverAutomation();
    for (EParam p : {Gain, Dry, Feedback, Depth})
    {
        EXPECT_EQ(1.0, AAXTest::Normalized(*loaded, kParams[p].id)) << kParams[p].id;
    }
    EXPECT_EQ("+20.0", AAXTest::ValueText(*loaded, "P1"));

    auto direct = MakeInstance(false, 48000.0);
    Apply(*direct,
          {{Gain, 20}, {Dry, 100}, {Wet, 100}, {Feedback, 100}, {Stages, 32}, {Depth, 100}});
    const Signal in = Noise(2, 9600);
    EXPECT_EQ(0.0, MaxDifference(Render(*direct, in, 512), Render(*loaded, in, 512)));
    EXPECT_EQ(Save(*direct, kControlsChunk), Save(*loaded, kControlsChunk));

    const std::vector<double> before = NormalizedValues(*loaded);
    const std::vector<unsigned char> state = Save(*loaded, kStateChunk);
    for (const char* bad : {"nan", "-inf", "NaN"})
    {
        const std::string damaged =
            StateDocument("<param0>-3</param0><param3>" + std::string(bad) + "</param3>");
        EXPECT_EQ(AAX_ERROR_MALFORMED_CHUNK, loaded->RestoreChunk(AAXTest::StateChunk(damaged)))
            << bad;
        loaded->DeliverAutomation();
        EXPECT_EQ(before, NormalizedValues(*loaded)) << bad;
        EXPECT_EQ(state, Save(*loaded, kStateChunk)) << bad;
    }
}

// Case 5. After the input falls silent the phaser plays out its ringing state as processing
// would, then goes quiet; where the blocks fall makes no difference.
TEST(Validation, TheTailPlaysOutWhateverTheBlockSize)
{
    const int rate = 48000;
    const Signal in = WithSilence(Noise(1, rate * 5 / 2), rate, rate * 5 / 2);
    Signal outs[2];
    const int blocks[2] = {1, 512};
    for (int i = 0; i < 2; ++i)
    {
        auto instance = MakeInstance(true, rate);
        Apply(*instance, kBath);
        outs[i] = Render(*instance, {in[0]}, blocks[i]);
    }
    EXPECT_LT(MaxDifference(outs[0], outs[1]), 1e-6);
    // The tail goes on past the end of the input (beyond the first silent block)...
    const std::vector<float>& out = outs[1][0];
    EXPECT_GT(Peak(out, rate + 1024, rate + 4800), 1e-4f);
    // ...and ends in digital silence once the state is below the silence threshold.
    EXPECT_EQ(0.0f, Peak(out, rate * 9 / 4, rate * 5 / 2));
}

// Without automation the output does not depend on the block size, also across silence.
TEST(Validation, BlockSizesGiveTheSameOutput)
{
    for (bool mono : {true, false})
    {
        SCOPED_TRACE(mono ? "mono" : "stereo");
        const int rate = 48000;
        const Signal noise = Noise(mono ? 1 : 2, rate * 7 / 10, 3);
        const Signal in = WithSilence(noise, rate * 3 / 10, rate / 2);
        Signal reference;
        for (int block : {512, 1, 7, 64, 333, 4096})
        {
            auto instance = MakeInstance(mono, rate);
            Apply(*instance, mono ? kBath : kDeepPhase);
            const Signal out = Render(*instance, in, block);
            if (reference.empty())
            {
                reference = out;
                continue;
            }
            EXPECT_LT(MaxDifference(reference, out), 1e-6) << "blocks of " << block;
        }
    }
}

TEST(Validation, SampleRatesGiveNoNonFiniteOrDenormalOutput)
{
    for (double rate : {8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0,
                        192000.0, 352800.0, 384000.0})
    {
        for (const Settings* settings : {&kDeepPhase, &kBath})
        {
            auto instance = MakeInstance(false, rate);
            Apply(*instance, *settings);
            const int frames = int(rate / 2);
            const Signal in = WithSilence(Noise(2, frames), frames / 3, frames);
            ExpectClean(Render(*instance, in, 512), "rate " + std::to_string(rate));
        }
    }
}

// Every parameter at its minimum, its maximum and beyond, from the host (normalised values
// outside [0, 1], or no number) and from a state document: the values stay in range and the
// output stays finite.
TEST(Validation, EveryParameterAtItsEndsAndBeyondStaysFinite)
{
    auto instance = MakeInstance(false, 48000.0);
    const Signal in = Noise(2, 2400);
    for (int p = Gain; p < ParamCount; ++p)
    {
        for (double normalized : {0.0, 1.0, -0.5, 1.5, double(NAN)})
        {
            Apply(*instance, kDeepPhase);
            const double before = AAXTest::Normalized(*instance, kParams[p].id);
            instance->SetParameterNormalized(kParams[p].id, normalized);
            instance->DeliverAutomation();
            const double after = AAXTest::Normalized(*instance, kParams[p].id);
            if (std::isnan(normalized))
            {
                EXPECT_EQ(before, after) << kParams[p].id;
            }
            else
            {
                EXPECT_EQ(std::min(1.0, std::max(0.0, normalized)), after) << kParams[p].id;
            }
            ExpectClean(Render(*instance, in, 512),
                        std::string(kParams[p].id) + " at " + std::to_string(normalized));
        }
        for (const char* far : {"1e30", "-1e30", "1e300"})
        {
            const std::string item = "<param" + std::to_string(p - 1) + ">" + far + "</param" +
                                     std::to_string(p - 1) + ">";
            ASSERT_EQ(AAX_SUCCESS,
                      instance->RestoreChunk(AAXTest::StateChunk(StateDocument(item))));
            instance->DeliverAutomation();
            EXPECT_EQ(far[0] == '-' ? 0.0 : 1.0, AAXTest::Normalized(*instance, kParams[p].id))
                << kParams[p].id << " " << far;
            ExpectClean(Render(*instance, in, 512), std::string(kParams[p].id) + " at " + far);
        }
    }
}

// Case 6. An instance whose state says Bypass On passes its input through from the first
// sample; a switch while running still cross-fades.
TEST(Validation, BypassOnAtTheStartPassesTheInputFromTheFirstSample)
{
    for (bool mono : {true, false})
    {
        for (bool fromState : {false, true})
        {
            SCOPED_TRACE(std::string(mono ? "mono" : "stereo") + (fromState ? ", state" : ""));
            auto instance = MakeInstance(mono, 48000.0);
            if (fromState)
            {
                ASSERT_EQ(AAX_SUCCESS, instance->RestoreChunk(AAXTest::StateChunk(StateDocument(
                                           "<param2>100</param2><param3>90</param3>", "1"))));
            }
            else
            {
                Apply(*instance, {{Wet, 100}, {Feedback, 90}, {Bypass, 1}});
            }
            instance->DeliverAutomation();
            const Signal in = Noise(mono ? 1 : 2, 4800);
            EXPECT_EQ(in, Render(*instance, in, 512, false));

            // Switched on while running: from the input towards the processed signal, from where
            // the call that brings the switch ends (the step is taken there, as every step).
            Apply(*instance, {{Bypass, 0}});
            const Signal fade = Render(*instance, in, 512, false);
            EXPECT_EQ(in[0][200], fade[0][200]);
            EXPECT_NEAR(in[0][512], fade[0][512], 0.01f);
            EXPECT_NE(in[0][712], fade[0][712]);
        }
    }
}

// Random states saved, restored into a fresh instance and saved again: the same bytes and the
// same sound. The state chunk holds Bypass; the controls chunk does not.
TEST(Validation, SavedStatesRestoreToTheSameBytesAndSound)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE(round);
        const bool mono = round % 2 == 0;
        auto source = MakeInstance(mono, 48000.0);
        for (const SParam& p : kParams)
        {
            source->SetParameterNormalized(p.id, unit(random));
        }
        source->SetParameterNormalized("MasterBypassID", round % 3 == 0 ? 1.0 : 0.0);
        source->DeliverAutomation();
        const std::vector<unsigned char> state = Save(*source, kStateChunk);
        const std::vector<unsigned char> controls = Save(*source, kControlsChunk);

        auto fromState = MakeInstance(mono, 48000.0);
        ASSERT_EQ(AAX_SUCCESS, fromState->RestoreChunk(state));
        fromState->DeliverAutomation();
        EXPECT_EQ(state, Save(*fromState, kStateChunk));
        EXPECT_EQ(controls, Save(*fromState, kControlsChunk));
        EXPECT_EQ(NormalizedValues(*source), NormalizedValues(*fromState));

        auto fromControls = MakeInstance(mono, 48000.0);
        fromControls->SetParameterNormalized("MasterBypassID",
                                             AAXTest::Normalized(*source, "MasterBypassID"));
        ASSERT_EQ(AAX_SUCCESS, fromControls->RestoreChunk(controls));
        fromControls->DeliverAutomation();
        EXPECT_EQ(controls, Save(*fromControls, kControlsChunk));

        const Signal in = Noise(mono ? 1 : 2, 4800, unsigned(round));
        const Signal expected = Render(*source, in, 256);
        EXPECT_EQ(expected, Render(*fromState, in, 256));
        EXPECT_EQ(expected, Render(*fromControls, in, 256));
    }
}

// Stored chunks cut short at every length, or with any one byte changed: refused, or loaded
// with every value in range; never a crash (the address sanitizer watches every read).
TEST(Validation, DamagedChunksAreRefusedOrLoadOnlyWellFormedValues)
{
    auto instance = MakeInstance(false, 48000.0);
    Apply(*instance, kDeepPhase);
    const Signal in = Noise(2, 480);
    for (AAX_CTypeID id : {kControlsChunk, kStateChunk})
    {
        const std::vector<unsigned char> saved = Save(*instance, id);
        const std::vector<double> before = NormalizedValues(*instance);
        for (size_t length = 0; length < saved.size(); ++length)
        {
            const std::vector<unsigned char> cut(saved.begin(), saved.begin() + long(length));
            EXPECT_NE(AAX_SUCCESS, instance->RestoreChunk(cut)) << length;
        }
        instance->DeliverAutomation();
        EXPECT_EQ(before, NormalizedValues(*instance));

        for (size_t i = 0; i < saved.size(); ++i)
        {
            for (unsigned char flip : {0x01, 0x80, 0xFF})
            {
                std::vector<unsigned char> damaged = saved;
                damaged[i] ^= flip;
                instance->RestoreChunk(damaged);
                instance->DeliverAutomation();
                for (double value : NormalizedValues(*instance))
                {
                    ASSERT_TRUE(value >= 0.0 && value <= 1.0) << "byte " << i << " ^ " << flip;
                }
            }
        }
        ExpectClean(Render(*instance, in, 480), "after damaged chunks");
        ASSERT_EQ(AAX_SUCCESS, instance->RestoreChunk(saved));
        instance->DeliverAutomation();
    }
}

// Case 7. Shape and Bypass have steps: whichever way a value between them comes in (the host,
// a state document, a controls chunk), the parameter holds the nearer step, the upper one from
// halfway, and the host, the value texts, the saved state and the audio agree on it.
TEST(Validation, SteppedParametersHoldAStepOnEveryWayIn)
{
    const Settings sweep = {{Wet, 100}, {Rate, 5}, {Depth, 100}};
    const Signal in = Noise(1, 4800, 5);
    auto reference = MakeInstance(true, 48000.0);
    Apply(*reference, sweep);
    Apply(*reference, {{Shape, 1}});
    const Signal triangle = Render(*reference, in, 512);

    struct SWay
    {
        const char* name;
        std::function<void(CHostInstance&, double)> setBoth;
    };
    const SWay ways[] = {
        {"host",
         [](CHostInstance& instance, double value) {
             Apply(instance, {{Shape, value}, {Bypass, value}});
         }},
        {"state document",
         [](CHostInstance& instance, double value)
         {
             const std::string text = std::to_string(value);
             EXPECT_EQ(AAX_SUCCESS, instance.RestoreChunk(AAXTest::StateChunk(StateDocument(
                                        "<param0>0</param0><param1>100</param1><param2>100</param2>"
                                        "<param3>0</param3><param4>4</param4><param5>100</param5>"
                                        "<param6>5</param6><param7>" +
                                            text + "</param7><param8>0</param8>",
                                        text))));
             instance.DeliverAutomation();
         }},
        {"controls chunk",
         [](CHostInstance& instance, double value)
         {
             std::vector<unsigned char> chunk = Save(instance, kControlsChunk);
             PutDouble(chunk, "P8", value);
             EXPECT_EQ(AAX_SUCCESS, instance.RestoreChunk(chunk));
             Apply(instance, {{Bypass, value}});
         }},
    };
    for (const SWay& way : ways)
    {
        for (double value : {0.5, 0.75, 0.4999})
        {
            SCOPED_TRACE(std::string(way.name) + " " + std::to_string(value));
            const double step = value >= 0.5 ? 1.0 : 0.0;
            auto instance = MakeInstance(true, 48000.0);
            Apply(*instance, sweep);
            way.setBoth(*instance, value);
            EXPECT_EQ(step, AAXTest::Normalized(*instance, "P8"));
            EXPECT_EQ(step, AAXTest::Normalized(*instance, "MasterBypassID"));
            EXPECT_EQ(step != 0.0 ? "Triangle" : "Sine", AAXTest::ValueText(*instance, "P8"));
            EXPECT_EQ(step != 0.0 ? "On" : "Off", AAXTest::ValueText(*instance, "MasterBypassID"));
            const std::vector<unsigned char> state = Save(*instance, kStateChunk);
            const std::string text(state.begin() + AAX_kChunkHeaderSize, state.end());
            const std::string stored = step != 0.0 ? "1" : "0";
            EXPECT_NE(std::string::npos, text.find("<param7>" + stored + "</param7>")) << text;
            EXPECT_NE(std::string::npos, text.find("<bypass>" + stored + "</bypass>")) << text;
            if (step != 0.0)
            {
                EXPECT_EQ(in, Render(*instance, in, 512, false));
                auto fresh = MakeInstance(true, 48000.0);
                Apply(*fresh, sweep);
                way.setBoth(*fresh, value);
                Apply(*fresh, {{Bypass, 0}});
                EXPECT_EQ(triangle, Render(*fresh, in, 512));
            }
        }
    }
}

// A Shape ramp from Sine to Triangle, as a host automates it, ends in Triangle: the host's
// values step at the ramp's midpoint, and the block whose end value takes the step changes shape
// where it ends (a step has no values between, so it is taken where a ramp would reach it), as
// a step set directly before that block does.
TEST(Validation, AShapeRampChangesStepAtItsMidpoint)
{
    const int frames = 9600;
    const int block = 512;
    const Settings sweep = {{Wet, 100}, {Rate, 5}, {Depth, 100}};
    const Signal in = Noise(1, frames, 6);
    auto sine = MakeInstance(true, 48000.0);
    Apply(*sine, sweep);
    const Signal sineOut = Render(*sine, in, block);

    auto ramped = MakeInstance(true, 48000.0);
    Apply(*ramped, sweep);
    const Signal rampOut = RenderRamp(*ramped, in, block, Shape, 0.0, 1.0);
    EXPECT_EQ(1.0, AAXTest::Normalized(*ramped, "P8"));

    // The first block whose end lies at or past the ramp's midpoint takes the step.
    const int stepBlock = (frames / 2 + block - 1) / block - 1;
    auto stepped = MakeInstance(true, 48000.0);
    Apply(*stepped, sweep);
    Render(*stepped, Signal(1, std::vector<float>(1, 0.0f)), 1, false);
    Signal steppedOut(1);
    for (int start = 0; start < frames; start += block)
    {
        if (start == stepBlock * block)
        {
            Apply(*stepped, {{Shape, 1}});
        }
        const Signal part(1, std::vector<float>(in[0].begin() + start,
                                                in[0].begin() + std::min(frames, start + block)));
        const Signal out = Render(*stepped, part, block, false);
        steppedOut[0].insert(steppedOut[0].end(), out[0].begin(), out[0].end());
    }
    EXPECT_EQ(steppedOut, rampOut);
    EXPECT_EQ(stepBlock * block + block, FirstDifference(sineOut, rampOut));
}

// Case 8. A number in a state document (and so in a preset file) is one well-formed number over
// its whole text, or the document is refused whole and nothing changes; well-formed values
// beyond the range are still held at its ends.
TEST(Validation, StateDocumentsWithAMalformedNumberAreRefused)
{
    auto instance = MakeInstance(false, 48000.0);
    Apply(*instance, kDeepPhase);
    const std::vector<unsigned char> state = Save(*instance, kStateChunk);
    const std::vector<double> before = NormalizedValues(*instance);
    const std::string full = "<param0>-3</param0><param1>50</param1><param2>67</param2>"
                             "<param3>39</param3><param5>30</param5><param6>5</param6>"
                             "<param7>0</param7><param8>0</param8>";
    struct SDamage
    {
        std::string document;
        const char* what;
    };
    std::vector<SDamage> damages;
    for (const char* bad : {"abc", "1e999", "1e400", "0x1p3", "0x10", "12abc", "1,5", "--3", "",
                            "1e", "inf", "+-2", "1 2"})
    {
        damages.push_back({StateDocument(full + "<param4>" + std::string(bad) + "</param4>"), bad});
    }
    damages.push_back({StateDocument(full, "1abc"), "bypass"});
    damages.push_back({"<Preset><version>2x</version></Preset>", "version"});
    damages.push_back({"<Preset><version>2</version><MIDIInputDefault>yes</MIDIInputDefault>"
                       "</Preset>",
                       "switch"});
    damages.push_back(
        {"<Preset><inputParams><paramCount>9.5.</paramCount></inputParams></Preset>", "count"});
    damages.push_back({"<Preset><MIDIInputDefault>0</MIDIInputDefault><MIDIInputSettings><setting1>"
                       "<channel>one</channel></setting1></MIDIInputSettings></Preset>",
                       "MIDI mapping"});
    for (const SDamage& damage : damages)
    {
        EXPECT_EQ(AAX_ERROR_MALFORMED_CHUNK,
                  instance->RestoreChunk(AAXTest::StateChunk(damage.document)))
            << damage.what;
        instance->DeliverAutomation();
        EXPECT_EQ(before, NormalizedValues(*instance)) << damage.what;
        EXPECT_EQ(state, Save(*instance, kStateChunk)) << damage.what;
    }

    const struct
    {
        const char* text;
        double normalized;
    } wellFormed[] = {{"12.5", 12.5 / 32}, {" 12 ", 12.0 / 32}, {"+5", 5.0 / 32},
                      {"5.", 5.0 / 32},    {".5e1", 5.0 / 32},  {"1e39", 1.0},
                      {"-1e300", 0.0},     {"1e-400", 0.0},     {"2E+1", 20.0 / 32}};
    for (const auto& number : wellFormed)
    {
        ASSERT_EQ(AAX_SUCCESS, instance->RestoreChunk(AAXTest::StateChunk(StateDocument(
                                   full + "<param4>" + std::string(number.text) + "</param4>"))))
            << number.text;
        instance->DeliverAutomation();
        EXPECT_NEAR(number.normalized, AAXTest::Normalized(*instance, "P5"), 1e-7) << number.text;
    }
}

// Case 9. A ramp inside a long block follows the host's ramp to its end: rendered in blocks of
// 4096 samples it gives what blocks of one sample give, with no step where the blocks meet.
TEST(Validation, ARampInsideALongBlockEndsWhereTheHostsRampEnds)
{
    struct SRamp
    {
        EParam param;
        double from;
        double to;
    };
    for (bool mono : {true, false})
    {
        for (const SRamp& ramp : {SRamp{Gain, -20, 20}, SRamp{Rate, 0, 20}})
        {
            SCOPED_TRACE(std::string(mono ? "mono " : "stereo ") + kParams[ramp.param].id);
            const Signal in = Noise(mono ? 1 : 2, 12000, 8);
            Signal outs[2];
            const int blocks[2] = {1, 4096};
            for (int i = 0; i < 2; ++i)
            {
                auto instance = MakeInstance(mono, 48000.0);
                Apply(*instance, {{Wet, 100}, {Depth, 100}});
                outs[i] = RenderRamp(*instance, in, blocks[i], ramp.param, ramp.from, ramp.to);
            }
            EXPECT_LT(MaxDifference(outs[0], outs[1]), 2e-5);
        }
    }
}

// Blocks of silent input are skipped, not processed: the oscillator still moves along a Rate ramp
// as processing would move it, so what follows the silence does not depend on the block size. In
// the stereo build a half that skips stays in step with one that plays.
TEST(Validation, ARateRampAcrossSilenceDoesNotDependOnTheBlockSize)
{
    const int rate = 8000;
    for (bool mono : {true, false})
    {
        SCOPED_TRACE(mono ? "mono" : "stereo, the left half silent");
        const Signal noise = Noise(mono ? 1 : 2, 4 * rate, 12);
        Signal in = noise;
        std::fill(in[0].begin() + rate, in[0].begin() + 3 * rate, 0.0f);
        Signal outs[3];
        const int blocks[3] = {1, 512, 4096};
        for (int i = 0; i < 3; ++i)
        {
            auto instance = MakeInstance(mono, double(rate));
            Apply(*instance, {{Depth, 100}, {Wet, 100}, {Stages, 8}, {Feedback, 50}});
            outs[i] = RenderRamp(*instance, in, blocks[i], Rate, 0.1, 20.0);
        }
        EXPECT_LT(MaxDifference(outs[0], outs[1]), 1e-3);
        EXPECT_LT(MaxDifference(outs[0], outs[2]), 1e-3);
    }
}
