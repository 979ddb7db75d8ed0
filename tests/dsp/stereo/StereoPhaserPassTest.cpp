// The stereo phaser runs its two halves in one pass when they share their coefficients. Each
// channel must come out bit for bit as a mono phaser of its own gives it, whatever the signal,
// the stage count and the automation; halves that do not share their coefficients run apart.

#include "../phaser/PhaserRig.h"

#include "aax/AAXPlugin/CAAXPluginVariationsFiller.h"
#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CDynamicParamsVariations.h"
#include "audio/dsp/CParamsValues.h"
#include "audio/dsp/TStereoFromMonoFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace DSPTests;
using Orvex::Audio::DSP::CAudioStream;
using Orvex::Audio::DSP::CAudioStreams;
using Orvex::Audio::DSP::CDynamicParamsVariations;
using Orvex::Audio::DSP::CParamsValues;
using Orvex::Audio::DSP::CProcessBlock;
using Orvex::Audio::DSP::IAudioStream;
using PluginsFilters::CPhaser;

namespace
{

// A phaser that counts the blocks its stereo wrapper ran in one pass and apart.
class CCountingPhaser : public CPhaser
{
public:
    int shared = 0;
    int apart = 0;

protected:
    bool ProcessAudioPair(Orvex::Audio::DSP::CBaseCoreDSPFilter& other, const IAudioStream& input,
                          IAudioStream& output, const IAudioStream& otherInput,
                          IAudioStream& otherOutput, int length,
                          Orvex::Audio::DSP::IParamsVariations* variations) override
    {
        const bool result = CPhaser::ProcessAudioPair(other, input, output, otherInput, otherOutput,
                                                      length, variations);
        ++(result ? shared : apart);
        return result;
    }
};

using CStereo = Orvex::Audio::DSP::TStereoFromMonoFilter<CCountingPhaser>;

constexpr int Length = 6000;

enum class ESignal
{
    Chord,     // saw chord; the right channel detuned
    Silence,   // all zero
    Denormals, // denormal values of both signs
    Mixed,     // chord, silence, denormals, a non-finite sample and a burst that runs away
};

float Saw(double frequency, int k)
{
    const double phase = frequency * k / 48000.0;
    return static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
}

std::vector<float> Signal(ESignal kind, int channel)
{
    std::vector<float> signal(Length, 0.0f);
    const double detune = channel == 0 ? 1.0 : 1.004;
    for (int k = 0; k < Length; ++k)
    {
        const float chord =
            0.2f * (Saw(110.0 * detune, k) + Saw(138.6 * detune, k) + Saw(164.8 * detune, k));
        const float denormal = std::numeric_limits<float>::denorm_min() *
                               static_cast<float>((k % 13) - 6) * (channel == 0 ? 1.0f : 3.0f);
        switch (kind)
        {
        case ESignal::Chord:
            signal[k] = chord;
            break;
        case ESignal::Silence:
            break;
        case ESignal::Denormals:
            signal[k] = denormal;
            break;
        case ESignal::Mixed:
            signal[k] = k < 1500 ? chord : (k < 2500 ? 0.0f : (k < 3500 ? denormal : chord));
            break;
        }
    }
    if (kind == ESignal::Mixed)
    {
        // One channel at a time: a NaN, an infinity, and a burst far beyond audio that the
        // cascade clears.
        signal[channel == 0 ? 4000 : 4100] = std::numeric_limits<float>::quiet_NaN();
        signal[channel == 0 ? 4200 : 4300] = -std::numeric_limits<float>::infinity();
        if (channel == 1)
        {
            for (int k = 4500; k < 4510; ++k)
            {
                signal[k] = 3e7f;
            }
        }
    }
    return signal;
}

// Automation: every parameter follows base + amplitude * sin(rate * n); a block carries the value
// at its start and, up to orders, its first and second differences there.
struct SAutomation
{
    // Zero unless a case sets them: a parameter without a slope or an amplitude stays at its
    // base.
    Params base{};
    Params slope{};
    Params amplitude{};
    float rate = 0.0f;
    int orders = 0; // 0: no variations (the values set once stay)
    // With 3 orders: a second order of zeros (the course stays that of 2 orders).
    bool flatSecond = false;

    double At(int param, int n) const
    {
        return base[param] + slope[param] * static_cast<double>(n) +
               amplitude[param] * std::sin(static_cast<double>(rate) * n);
    }

    void Fill(CDynamicParamsVariations& variations, int start) const
    {
        variations.SetVariationCount(orders);
        for (int i = 0; i < 9; ++i)
        {
            const double v0 = At(i, start);
            const double v1 = At(i, start + 1);
            const double v2 = At(i, start + 2);
            const float values[3] = {static_cast<float>(v0), static_cast<float>(v1 - v0),
                                     flatSecond ? 0.0f : static_cast<float>(v2 - 2.0 * v1 + v0)};
            for (int d = 0; d < orders; ++d)
            {
                variations.GetMutableVariation(d).SetValueAt(i, values[d]);
            }
        }
    }
};

// A channel set and variations of other kinds than the render's own (CAudioStreams and
// CDynamicParamsVariations, which the filters read without a virtual call), over the same
// streams and values: they are asked through their interfaces.
class CStreamList : public Orvex::Containers::IVector<IAudioStream>
{
public:
    CStreamList(int count, CAudioStream* streams) : count(count), streams(streams) {}
    int GetCount() const override { return count; }
    const IAudioStream& GetAt(int index) const override { return streams[index]; }
    IAudioStream& GetMutableAt(int index) override { return streams[index]; }

private:
    int count;
    CAudioStream* streams;
};

class CForwardedVariations : public Orvex::Audio::DSP::IParamsVariations
{
public:
    explicit CForwardedVariations(const CDynamicParamsVariations* variations)
        : variations(variations)
    {
    }
    int GetVariationCount() const override { return variations->GetVariationCount(); }
    const Orvex::Containers::IConstValueVector<float>& GetVariation(int order) const override
    {
        return variations->GetVariation(order);
    }

private:
    const CDynamicParamsVariations* variations;
};

// Which kinds of channel sets and variations a block is given.
enum class EKinds
{
    Render,
    Other,
};

// One block over count streams in and out, of the kinds asked for. A mono phaser's silent block
// goes to its tail processing, as the mono render gives it.
template <class TFilter>
void ProcessBlockOf(TFilter& filter, CAudioStream* in, CAudioStream* out, int count, int length,
                    CDynamicParamsVariations* variations, EKinds kinds)
{
    if (kinds == EKinds::Render)
    {
        CAudioStreams inputs(count, in, false);
        CAudioStreams outputs(count, out, false);
        const CProcessBlock block{&inputs, &outputs, length, variations, 0};
        if (count == 1 && RenderedAsSilence(in->GetConstBuffer(), length))
        {
            filter.ProcessTail(block);
            return;
        }
        filter.Process(block);
        return;
    }
    CStreamList inputs(count, in);
    CStreamList outputs(count, out);
    CForwardedVariations forwarded(variations);
    const CProcessBlock block{&inputs, &outputs, length,
                              variations != nullptr ? &forwarded : nullptr, 0};
    if (count == 1 && RenderedAsSilence(in->GetConstBuffer(), length))
    {
        filter.ProcessTail(block);
        return;
    }
    filter.Process(block);
}

// The phaser's output for one channel, on its own (a phaser that goes on from where it is).
std::vector<float> RunMono(CPhaser& phaser, const std::vector<float>& signal,
                           const SAutomation& automation, int blockLength,
                           EKinds kinds = EKinds::Render)
{
    std::vector<float> output(signal.size(), 0.0f);
    CDynamicParamsVariations variations(3, 9);
    for (int start = 0; start < Length; start += blockLength)
    {
        const int length = std::min(blockLength, Length - start);
        automation.Fill(variations, start);
        CAudioStream in(const_cast<float*>(signal.data() + start), length);
        CAudioStream out(output.data() + start, length);
        ProcessBlockOf(phaser, &in, &out, 1, length, automation.orders > 0 ? &variations : nullptr,
                       kinds);
    }
    return output;
}

// The same from a fresh phaser set to the automation's base values.
std::vector<float> RunMono(const std::vector<float>& signal, const SAutomation& automation,
                           int blockLength)
{
    SPhaserRig rig;
    rig.Set(automation.base);
    return RunMono(rig.phaser, signal, automation, blockLength);
}

void RunStereo(CStereo& stereo, const std::vector<float>& left, const std::vector<float>& right,
               std::vector<float>& leftOut, std::vector<float>& rightOut,
               const SAutomation& automation, int blockLength, EKinds kinds = EKinds::Render)
{
    leftOut.assign(left.size(), 0.0f);
    rightOut.assign(right.size(), 0.0f);
    CDynamicParamsVariations variations(3, 9);
    for (int start = 0; start < Length; start += blockLength)
    {
        const int length = std::min(blockLength, Length - start);
        automation.Fill(variations, start);
        CAudioStream in[2];
        CAudioStream out[2];
        in[0].Set(const_cast<float*>(left.data() + start), length);
        in[1].Set(const_cast<float*>(right.data() + start), length);
        out[0].Set(leftOut.data() + start, length);
        out[1].Set(rightOut.data() + start, length);
        ProcessBlockOf(stereo, in, out, 2, length, automation.orders > 0 ? &variations : nullptr,
                       kinds);
    }
}

CStereo& MakeStereo(std::unique_ptr<CStereo>& holder, const Params& params)
{
    holder = std::make_unique<CStereo>();
    bool applyDefaults = true;
    holder->SetSampleRate(48000.0, applyDefaults);
    const CParamsValues values(9, params.data());
    holder->SetParamValues(values);
    return *holder;
}

// Equal bit for bit (a -0 against a +0 counts) and finite (two paths that gave the same NaN or
// infinity would be equal), with the first difference reported.
::testing::AssertionResult SameSamples(const std::vector<float>& expected,
                                       const std::vector<float>& actual)
{
    if (expected.size() != actual.size())
    {
        return ::testing::AssertionFailure() << "lengths differ";
    }
    for (size_t k = 0; k < expected.size(); ++k)
    {
        if (!std::isfinite(actual[k]))
        {
            return ::testing::AssertionFailure() << "sample " << k << ": " << actual[k] << " given";
        }
        if (std::memcmp(&expected[k], &actual[k], sizeof(float)) != 0)
        {
            return ::testing::AssertionFailure() << "sample " << k << ": " << expected[k]
                                                 << " expected, " << actual[k] << " given";
        }
    }
    return ::testing::AssertionSuccess();
}

Params WithStages(Params params, float stages)
{
    params[CPhaser::ParamStages] = stages;
    return params;
}

} // namespace

TEST(StereoPhaserPassTest, OnePassGivesEachChannelItsOwnSamples)
{
    // Gain, Dry, Wet, Feedback, Stages, Depth, Rate, Shape, Phase.
    const Params sweep = {-3.0f, 50.0f, 67.0f, 39.0f, 4.0f, 72.0f, 0.48f, 0.0f, 0.0f};
    const Params hard = {6.0f, 20.0f, -100.0f, 100.0f, 4.0f, 100.0f, 3.0f, 1.0f, 25.0f};
    const Params back = {0.0f, 0.0f, 100.0f, -100.0f, 4.0f, 90.0f, 9.0f, 0.0f, 60.0f};
    const Params flat = {};
    Params moving = flat;
    moving[CPhaser::ParamGain] = 6.0f;
    moving[CPhaser::ParamDry] = 30.0f;
    moving[CPhaser::ParamWet] = 40.0f;
    moving[CPhaser::ParamFeedback] = 60.0f;
    moving[CPhaser::ParamStages] = 10.0f;
    moving[CPhaser::ParamDepth] = 30.0f;
    moving[CPhaser::ParamRate] = 4.0f;
    moving[CPhaser::ParamShape] = 0.5f;
    moving[CPhaser::ParamPhase] = 40.0f;

    const float stageCounts[] = {0.0f, 0.5f, 1.0f, 4.0f, 4.5f, 12.0f, 12.25f, 23.0f, 31.75f, 32.0f};
    const ESignal signals[] = {ESignal::Chord, ESignal::Silence, ESignal::Denormals,
                               ESignal::Mixed};
    struct SSetting
    {
        const char* name;
        Params params;
        int orders;
        int blockLength;
    };
    const SSetting settings[] = {
        {"sweep", sweep, 0, 512},
        {"full feedback, triangle", hard, 1, 512},
        {"negative feedback, odd blocks", back, 0, 37},
        {"linear ramp", sweep, 2, 512},
        {"quadratic ramp, odd blocks", hard, 3, 97},
    };
    for (const SSetting& setting : settings)
    {
        for (float stages : stageCounts)
        {
            for (ESignal kind : signals)
            {
                SAutomation automation;
                automation.base = WithStages(setting.params, stages);
                automation.orders = setting.orders;
                if (setting.orders > 1)
                {
                    // Every parameter moves; Stages sweeps across whole and fractional counts
                    // around the case's own, Shape crosses between the oscillators.
                    automation.amplitude = moving;
                    automation.amplitude[CPhaser::ParamStages] = stages < 10.0f ? stages : 10.0f;
                    automation.rate = 0.002f;
                }
                const std::vector<float> left = Signal(kind, 0);
                const std::vector<float> right = Signal(kind, 1);
                std::unique_ptr<CStereo> holder;
                CStereo& stereo = MakeStereo(holder, automation.base);
                std::vector<float> leftOut;
                std::vector<float> rightOut;
                RunStereo(stereo, left, right, leftOut, rightOut, automation, setting.blockLength);
                const std::string what = std::string(setting.name) + ", stages " +
                                         std::to_string(stages) + ", signal " +
                                         std::to_string(static_cast<int>(kind));
                EXPECT_TRUE(SameSamples(RunMono(left, automation, setting.blockLength), leftOut))
                    << what << ", left";
                EXPECT_TRUE(SameSamples(RunMono(right, automation, setting.blockLength), rightOut))
                    << what << ", right";
                // A ramp of three orders runs in each half alone; silent channels (below the
                // silence threshold) go to the halves' tails.
                if (setting.orders > 2)
                {
                    EXPECT_EQ(0, stereo.GetLeftFilter().shared) << what;
                    continue;
                }
                EXPECT_EQ(0, stereo.GetLeftFilter().apart) << what;
                if (kind == ESignal::Chord || kind == ESignal::Mixed)
                {
                    EXPECT_GT(stereo.GetLeftFilter().shared, 0) << what;
                }
            }
        }
    }
}

// The render's own channel sets and variations are read directly; sets and variations of any
// other kind, asked through their interfaces, give the same samples, steady and ramped, at
// blocks of 1 sample, of a run and of odd lengths, alone and in one pass.
TEST(StereoPhaserPassTest, SetsAndVariationsOfAnotherKindGiveTheSamplesOfTheRendersOwn)
{
    // Gain, Dry, Wet, Feedback, Stages, Depth, Rate, Shape, Phase.
    const Params base = {-3.0f, 50.0f, 67.0f, 39.0f, 1.5f, 72.0f, 0.48f, 0.0f, 10.0f};
    const Params moving = {6.0f, 30.0f, 0.0f, 50.0f, 1.0f, 20.0f, 2.0f, 0.0f, 10.0f};
    const std::vector<float> left = Signal(ESignal::Mixed, 0);
    const std::vector<float> right = Signal(ESignal::Mixed, 1);
    for (int orders : {0, 1, 2})
    {
        for (int blockLength : {1, 32, 77, 128, 512})
        {
            SAutomation automation;
            automation.base = base;
            automation.orders = orders;
            automation.amplitude = orders > 1 ? moving : Params{};
            automation.rate = 0.003f;
            const std::string what =
                "orders " + std::to_string(orders) + ", blocks of " + std::to_string(blockLength);
            std::vector<float> outs[2][2];
            for (EKinds kinds : {EKinds::Render, EKinds::Other})
            {
                std::unique_ptr<CStereo> holder;
                CStereo& stereo = MakeStereo(holder, automation.base);
                const int k = kinds == EKinds::Render ? 0 : 1;
                RunStereo(stereo, left, right, outs[k][0], outs[k][1], automation, blockLength,
                          kinds);
                EXPECT_EQ(0, stereo.GetLeftFilter().apart) << what;
            }
            EXPECT_TRUE(SameSamples(outs[0][0], outs[1][0])) << what << ", left";
            EXPECT_TRUE(SameSamples(outs[0][1], outs[1][1])) << what << ", right";
            EXPECT_TRUE(SameSamples(RunMono(left, automation, blockLength),
                                    [&]
                                    {
                                        SPhaserRig rig;
                                        rig.Set(automation.base);
                                        return RunMono(rig.phaser, left, automation, blockLength,
                                                       EKinds::Other);
                                    }()))
                << what << ", mono";
        }
    }
}

// A linear ramp of one parameter (or of the oscillator's two) runs a loop made for it; the same
// course given with a second order of zeros runs the loop that takes any ramp. Each channel's
// samples are the same either way, alone and in one pass.
TEST(StereoPhaserPassTest, EachRampsOwnLoopGivesTheSamplesOfTheLoopForAnyRamp)
{
    const std::vector<std::vector<int>> cases = {{CPhaser::ParamGain},
                                                 {CPhaser::ParamDry},
                                                 {CPhaser::ParamWet},
                                                 {CPhaser::ParamFeedback},
                                                 {CPhaser::ParamStages},
                                                 {CPhaser::ParamDepth},
                                                 {CPhaser::ParamRate},
                                                 {CPhaser::ParamPhase},
                                                 {CPhaser::ParamRate, CPhaser::ParamPhase},
                                                 {CPhaser::ParamDry, CPhaser::ParamDepth}};
    Params amplitude{};
    amplitude[CPhaser::ParamGain] = 6.0f;
    amplitude[CPhaser::ParamDry] = 30.0f;
    amplitude[CPhaser::ParamWet] = 40.0f;
    amplitude[CPhaser::ParamFeedback] = 40.0f;
    amplitude[CPhaser::ParamStages] = 2.5f;
    amplitude[CPhaser::ParamDepth] = 25.0f;
    amplitude[CPhaser::ParamRate] = 4.0f;
    amplitude[CPhaser::ParamPhase] = 40.0f;
    const std::vector<float> left = Signal(ESignal::Chord, 0);
    const std::vector<float> right = Signal(ESignal::Chord, 1);
    for (const std::vector<int>& moved : cases)
    {
        SAutomation automation;
        automation.base = WithStages(PresetParams(1), 3.0f);
        automation.base[CPhaser::ParamRate] = 5.0f;
        automation.base[CPhaser::ParamPhase] = 50.0f;
        automation.rate = 0.003f;
        for (int param : moved)
        {
            automation.amplitude[param] = amplitude[param];
        }
        std::vector<float> outputs[2][3];
        for (int form = 0; form < 2; ++form)
        {
            automation.orders = form == 0 ? 2 : 3;
            automation.flatSecond = form == 1;
            outputs[form][0] = RunMono(left, automation, 77);
            std::unique_ptr<CStereo> holder;
            CStereo& stereo = MakeStereo(holder, automation.base);
            RunStereo(stereo, left, right, outputs[form][1], outputs[form][2], automation, 77);
            // Three orders run in each half alone.
            EXPECT_EQ(0, form == 0 ? stereo.GetLeftFilter().apart : stereo.GetLeftFilter().shared)
                << moved[0];
        }
        for (int channel = 0; channel < 3; ++channel)
        {
            EXPECT_TRUE(SameSamples(outputs[1][channel], outputs[0][channel]))
                << "parameter " << moved[0] << (moved.size() > 1 ? " and another" : "")
                << ", channel " << channel;
        }
    }
}

// A straight ramp of Stages alone that keeps its whole stages over a block has a loop of its own;
// the same course with a second order of zeros runs the loop that takes any ramp. Courses that
// start blocks on whole stages, run below no stage and up into all of them give the same samples
// both ways, with the loop fed back and without, alone and in one pass.
TEST(StereoPhaserPassTest, RampsOfThePartialStageAloneGiveTheSamplesOfTheLoopForAnyRamp)
{
    // Stages at the start and its change per sample.
    const std::pair<float, float> courses[] = {
        {0.0f, 1.0f / 256.0f}, {2.0f, -1.0f / 1000.0f}, {30.2f, 1.0f / 2000.0f}};
    const std::vector<float> left = Signal(ESignal::Chord, 0);
    const std::vector<float> right = Signal(ESignal::Chord, 1);
    for (const auto& [start, slope] : courses)
    {
        for (const float feedback : {39.0f, 0.0f})
        {
            for (const int blockLength : {32, 77})
            {
                SAutomation automation;
                automation.base = WithStages(PresetParams(1), start);
                automation.base[CPhaser::ParamFeedback] = feedback;
                automation.slope[CPhaser::ParamStages] = slope;
                std::vector<float> outputs[2][3];
                for (int form = 0; form < 2; ++form)
                {
                    automation.orders = form == 0 ? 2 : 3;
                    automation.flatSecond = form == 1;
                    outputs[form][0] = RunMono(left, automation, blockLength);
                    std::unique_ptr<CStereo> holder;
                    CStereo& stereo = MakeStereo(holder, automation.base);
                    RunStereo(stereo, left, right, outputs[form][1], outputs[form][2], automation,
                              blockLength);
                    // Three orders run in each half alone.
                    EXPECT_EQ(0, form == 0 ? stereo.GetLeftFilter().apart
                                           : stereo.GetLeftFilter().shared);
                }
                for (int channel = 0; channel < 3; ++channel)
                {
                    EXPECT_TRUE(SameSamples(outputs[1][channel], outputs[0][channel]))
                        << "from " << start << " by " << slope << ", feedback " << feedback
                        << ", blocks of " << blockLength << ", channel " << channel;
                }
            }
        }
    }
}

// A ramp's values are computed a run of samples ahead, several at a time, except where Shape
// moves: then they are computed sample by sample. A Shape that moves but stays on one side of
// the switch between the oscillators sounds as one that stands still, so each ramp, alone and
// with the others, far beyond every parameter's range within the block, straight or curved, gives
// the same samples both ways, mono and in one pass; so do buffers processed in place and an
// output that runs one sample ahead of its input in the same buffer (which reads what the
// previous sample wrote).
TEST(StereoPhaserPassTest, RampsComputedAheadGiveTheSamplesOfRampsComputedSampleBySample)
{
    Params wild{};
    wild[CPhaser::ParamGain] = 90.0f;
    wild[CPhaser::ParamDry] = 150.0f;
    wild[CPhaser::ParamWet] = 250.0f;
    wild[CPhaser::ParamFeedback] = 250.0f;
    wild[CPhaser::ParamStages] = 40.0f;
    wild[CPhaser::ParamDepth] = 150.0f;
    wild[CPhaser::ParamRate] = 30.0f;
    wild[CPhaser::ParamPhase] = 150.0f;
    const int all = -1;
    // Gain also on a line that meets 0 dB exactly (unity) every few blocks.
    const int gainLine = -2;
    const int cases[] = {CPhaser::ParamGain,     gainLine,
                         CPhaser::ParamDry,      CPhaser::ParamWet,
                         CPhaser::ParamFeedback, CPhaser::ParamStages,
                         CPhaser::ParamDepth,    CPhaser::ParamRate,
                         CPhaser::ParamPhase,    all};
    enum ELayout
    {
        Apart,
        InPlace,
        OutputAhead
    };
    const std::vector<float> left = Signal(ESignal::Chord, 0);
    const std::vector<float> right = Signal(ESignal::Chord, 1);
    for (int moved : cases)
    {
        // Blocks of one run, and of several with a short last one.
        for (const auto& [orders, blockLength] :
             {std::pair{2, 77}, std::pair{3, 77}, std::pair{2, 300}, std::pair{3, 300}})
        {
            for (ELayout layout : {Apart, InPlace, OutputAhead})
            {
                std::vector<float> outputs[2][3];
                for (int form = 0; form < 2; ++form)
                {
                    SAutomation automation;
                    automation.base = WithStages(PresetParams(1), 5.5f);
                    automation.rate = 0.01f;
                    automation.orders = orders;
                    for (int param = 0; param < 9; ++param)
                    {
                        if (moved == all || moved == param)
                        {
                            automation.amplitude[param] = wild[param];
                        }
                    }
                    if (moved == gainLine)
                    {
                        automation.base[CPhaser::ParamGain] = -3.0f;
                        automation.slope[CPhaser::ParamGain] = 0.25f;
                    }
                    if (form == 1)
                    {
                        // Sine throughout: Shape moves, within every block (its course
                        // over 300 samples included) below the switch at 0.5.
                        automation.base[CPhaser::ParamShape] = 0.1f;
                        automation.amplitude[CPhaser::ParamShape] = 0.05f;
                    }
                    // One buffer of Length + 1 for each channel: the input at its start, the
                    // output there too (in place), one sample on, or in a buffer of its own.
                    std::vector<float> buffers[2] = {left, right};
                    std::vector<float> apart[2] = {std::vector<float>(Length),
                                                   std::vector<float>(Length)};
                    for (std::vector<float>& buffer : buffers)
                    {
                        buffer.push_back(0.0f);
                    }
                    const auto outputOf = [&](int c)
                    {
                        return layout == Apart     ? apart[c].data()
                               : layout == InPlace ? buffers[c].data()
                                                   : buffers[c].data() + 1;
                    };
                    const auto result = [&](int c)
                    {
                        const float* out = outputOf(c);
                        return std::vector<float>(out, out + Length);
                    };
                    CDynamicParamsVariations variations(3, 9);
                    SPhaserRig rig;
                    rig.Set(automation.base);
                    std::unique_ptr<CStereo> holder;
                    CStereo& stereo = MakeStereo(holder, automation.base);
                    // Mono on the left channel's copy, then the pair on both buffers afresh.
                    std::vector<float> monoBuffer = buffers[0];
                    std::vector<float> monoApart(Length);
                    float* const monoOut = layout == Apart     ? monoApart.data()
                                           : layout == InPlace ? monoBuffer.data()
                                                               : monoBuffer.data() + 1;
                    for (int start = 0; start < Length; start += blockLength)
                    {
                        const int length = std::min(blockLength, Length - start);
                        automation.Fill(variations, start);
                        CAudioStream in(monoBuffer.data() + start, length);
                        CAudioStream out(monoOut + start, length);
                        CAudioStreams inputs(1, &in, false);
                        CAudioStreams outputStreams(1, &out, false);
                        rig.phaser.Process(
                            CProcessBlock{&inputs, &outputStreams, length, &variations, 0});
                    }
                    outputs[form][0].assign(monoOut, monoOut + Length);
                    for (int start = 0; start < Length; start += blockLength)
                    {
                        const int length = std::min(blockLength, Length - start);
                        automation.Fill(variations, start);
                        CAudioStream in[2];
                        CAudioStream out[2];
                        for (int c = 0; c < 2; ++c)
                        {
                            in[c].Set(buffers[c].data() + start, length);
                            out[c].Set(outputOf(c) + start, length);
                        }
                        CAudioStreams inputs(2, in, false);
                        CAudioStreams outputStreams(2, out, false);
                        stereo.Process(
                            CProcessBlock{&inputs, &outputStreams, length, &variations, 0});
                    }
                    outputs[form][1] = result(0);
                    outputs[form][2] = result(1);
                    // Three orders run in each half alone.
                    EXPECT_EQ(0, orders < 3 ? stereo.GetLeftFilter().apart
                                            : stereo.GetLeftFilter().shared);
                }
                for (int channel = 0; channel < 3; ++channel)
                {
                    EXPECT_TRUE(SameSamples(outputs[1][channel], outputs[0][channel]))
                        << "case " << moved << ", " << orders << " orders, blocks of "
                        << blockLength << ", layout " << layout << ", channel " << channel;
                }
            }
        }
    }
}

TEST(StereoPhaserPassTest, HalvesWithOtherCoefficientsRunApart)
{
    const Params params = {-3.0f, 50.0f, 67.0f, 39.0f, 12.5f, 72.0f, 0.48f, 0.0f, 0.0f};
    const Params other = {-3.0f, 50.0f, 67.0f, 39.0f, 12.5f, 72.0f, 0.48f, 0.0f, 30.0f};
    std::unique_ptr<CStereo> holder;
    CStereo& stereo = MakeStereo(holder, params);
    // The right half's oscillator phase differs (only a direct caller can do this).
    stereo.GetRightFilter().SetParamValues(CParamsValues(9, other.data()));
    SPhaserRig leftRig;
    SPhaserRig rightRig;
    leftRig.Set(params);
    rightRig.Set(other);
    const std::vector<float> left = Signal(ESignal::Chord, 0);
    const std::vector<float> right = Signal(ESignal::Chord, 1);
    std::vector<float> leftOut;
    std::vector<float> rightOut;
    SAutomation automation;
    automation.base = params;
    RunStereo(stereo, left, right, leftOut, rightOut, automation, 512);
    EXPECT_TRUE(SameSamples(RunMono(leftRig.phaser, left, automation, 512), leftOut));
    EXPECT_TRUE(SameSamples(RunMono(rightRig.phaser, right, automation, 512), rightOut));
    EXPECT_EQ(0, stereo.GetLeftFilter().shared);
    EXPECT_GT(stereo.GetLeftFilter().apart, 0);

    // With the same values again (the oscillators have moved alike) the halves share the pass.
    stereo.SetParamValues(CParamsValues(9, params.data()));
    rightRig.Set(params);
    RunStereo(stereo, left, right, leftOut, rightOut, automation, 512);
    EXPECT_TRUE(SameSamples(RunMono(leftRig.phaser, left, automation, 512), leftOut));
    EXPECT_TRUE(SameSamples(RunMono(rightRig.phaser, right, automation, 512), rightOut));
    EXPECT_GT(stereo.GetLeftFilter().shared, 0);

    // Steady blocks after shared passes, then a direct caller changes one half: the halves run
    // apart from the next block on, whichever half it was, and share again once alike.
    for (int half = 0; half < 2; ++half)
    {
        (half == 0 ? stereo.GetLeftFilter() : stereo.GetRightFilter())
            .SetParamValues(CParamsValues(9, other.data()));
        (half == 0 ? leftRig : rightRig).Set(other);
        const int apart = stereo.GetLeftFilter().apart;
        const int shared = stereo.GetLeftFilter().shared;
        RunStereo(stereo, left, right, leftOut, rightOut, automation, 512);
        EXPECT_TRUE(SameSamples(RunMono(leftRig.phaser, left, automation, 512), leftOut)) << half;
        EXPECT_TRUE(SameSamples(RunMono(rightRig.phaser, right, automation, 512), rightOut))
            << half;
        EXPECT_GT(stereo.GetLeftFilter().apart, apart) << half;
        EXPECT_EQ(shared, stereo.GetLeftFilter().shared) << half;

        stereo.SetParamValues(CParamsValues(9, params.data()));
        leftRig.Set(params);
        rightRig.Set(params);
        RunStereo(stereo, left, right, leftOut, rightOut, automation, 512);
        EXPECT_TRUE(SameSamples(RunMono(leftRig.phaser, left, automation, 512), leftOut)) << half;
        EXPECT_TRUE(SameSamples(RunMono(rightRig.phaser, right, automation, 512), rightOut))
            << half;
        EXPECT_GT(stereo.GetLeftFilter().shared, shared) << half;
    }
}

TEST(StereoPhaserPassTest, AfterOneHalfPlaysOutItsTailTheResultStaysTheSame)
{
    // The left channel rings on after the input stops while the right one was silent: the left
    // half plays out its tail, the right one skips, and their oscillators' positions part (a skip
    // moves on by count * step, processing by step after step). The halves still share the pass,
    // each channel reading the oscillator at its own position.
    const Params params = {0.0f, 50.0f, 100.0f, 90.0f, 12.0f, 72.0f, 0.48f, 0.0f, 0.0f};
    std::unique_ptr<CStereo> holder;
    CStereo& stereo = MakeStereo(holder, params);
    SPhaserRig leftRig;
    SPhaserRig rightRig;
    leftRig.Set(params);
    rightRig.Set(params);

    std::vector<float> left = Signal(ESignal::Chord, 0);
    // The right channel is silent until after the tail.
    std::vector<float> right = Signal(ESignal::Chord, 1);
    std::fill(right.begin(), right.begin() + 4000, 0.0f);
    std::vector<float> leftOut(Length);
    std::vector<float> rightOut(Length);
    std::vector<float> leftExpected(Length);
    std::vector<float> rightExpected(Length);
    SAutomation automation;
    automation.base = params;
    automation.amplitude[CPhaser::ParamDepth] = 20.0f;
    automation.amplitude[CPhaser::ParamRate] = 3.0f;
    automation.amplitude[CPhaser::ParamShape] = 1.0f;
    automation.rate = 0.003f;
    automation.orders = 2;
    CDynamicParamsVariations variations(3, 9);
    for (int round = 0; round < 3; ++round)
    {
        for (int start = 0; start < Length; start += 500)
        {
            const bool tail = start >= 2000 && start < 4000;
            CAudioStream in[2];
            CAudioStream out[2];
            in[0].Set(left.data() + start, 500);
            in[1].Set(right.data() + start, 500);
            out[0].Set(leftOut.data() + start, 500);
            out[1].Set(rightOut.data() + start, 500);
            CAudioStreams inputs(2, in, false);
            CAudioStreams outputs(2, out, false);
            // The last round is automated, across both oscillators.
            automation.Fill(variations, start);
            CDynamicParamsVariations* const ramp = round == 2 ? &variations : nullptr;
            const CProcessBlock block{&inputs, &outputs, 500, ramp, 0};
            CAudioStream monoIn[2];
            CAudioStream monoOut[2];
            monoIn[0].Set(left.data() + start, 500);
            monoIn[1].Set(right.data() + start, 500);
            monoOut[0].Set(leftExpected.data() + start, 500);
            monoOut[1].Set(rightExpected.data() + start, 500);
            CAudioStreams leftIn(1, &monoIn[0], false);
            CAudioStreams rightIn(1, &monoIn[1], false);
            CAudioStreams leftOutputs(1, &monoOut[0], false);
            CAudioStreams rightOutputs(1, &monoOut[1], false);
            const CProcessBlock leftBlock{&leftIn, &leftOutputs, 500, ramp, 0};
            const CProcessBlock rightBlock{&rightIn, &rightOutputs, 500, ramp, 0};
            if (tail)
            {
                stereo.ProcessTail(block);
                leftRig.phaser.ProcessTail(leftBlock);
                rightRig.phaser.ProcessTail(rightBlock);
            }
            else
            {
                // The right channel's silent blocks go to the tail, as the mono render's do.
                stereo.Process(block);
                leftRig.phaser.Process(leftBlock);
                if (RenderedAsSilence(right.data() + start, 500))
                {
                    rightRig.phaser.ProcessTail(rightBlock);
                }
                else
                {
                    rightRig.phaser.Process(rightBlock);
                }
            }
        }
        ASSERT_TRUE(SameSamples(leftExpected, leftOut)) << "round " << round;
        ASSERT_TRUE(SameSamples(rightExpected, rightOut)) << "round " << round;

        // A direct caller moves the right half on alone: the positions now stand far apart.
        std::vector<float> scratch(300, 0.0f);
        CAudioStream in(scratch.data(), 300);
        CAudioStream out(scratch.data(), 300);
        CAudioStreams inputs(1, &in, false);
        CAudioStreams outputs(1, &out, false);
        const CProcessBlock alone{&inputs, &outputs, 300, nullptr, 0};
        stereo.GetRightFilter().Process(alone);
        std::fill(scratch.begin(), scratch.end(), 0.0f);
        rightRig.phaser.Process(alone);
    }
    EXPECT_NE(leftRig.phaser.GetCurrentLfo().GetPosition(),
              rightRig.phaser.GetCurrentLfo().GetPosition());
    EXPECT_EQ(stereo.GetLeftFilter().GetCurrentLfo().GetPosition(),
              leftRig.phaser.GetCurrentLfo().GetPosition());
    EXPECT_EQ(stereo.GetRightFilter().GetCurrentLfo().GetPosition(),
              rightRig.phaser.GetCurrentLfo().GetPosition());
    EXPECT_GT(stereo.GetLeftFilter().shared, 0);
    EXPECT_EQ(0, stereo.GetLeftFilter().apart);
}

TEST(StereoPhaserPassTest, AClonedStereoPhaserGoesOnAsClonedHalves)
{
    const Params params = {-3.0f, 28.0f, -84.0f, -47.0f, 28.0f, 82.0f, 0.1f, 0.0f, 0.0f};
    std::unique_ptr<CStereo> holder;
    CStereo& stereo = MakeStereo(holder, params);
    SPhaserRig leftRig;
    SPhaserRig rightRig;
    leftRig.Set(params);
    rightRig.Set(params);
    const std::vector<float> left = Signal(ESignal::Chord, 0);
    const std::vector<float> right = Signal(ESignal::Chord, 1);
    std::vector<float> leftOut;
    std::vector<float> rightOut;
    SAutomation automation;
    automation.base = params;
    RunStereo(stereo, left, right, leftOut, rightOut, automation, 256);
    RunMono(leftRig.phaser, left, automation, 256);
    RunMono(rightRig.phaser, right, automation, 256);

    // A clone takes the cascade state and restarts its oscillators, as a cloned phaser does.
    std::unique_ptr<Orvex::Audio::DSP::IFilter> clone(stereo.Clone());
    CStereo& copy = dynamic_cast<CStereo&>(*clone);
    copy.GetLeftFilter().shared = 0;
    copy.GetLeftFilter().apart = 0;
    CPhaser leftCopy(leftRig.phaser);
    CPhaser rightCopy(rightRig.phaser);
    RunStereo(copy, left, right, leftOut, rightOut, automation, 256);
    EXPECT_TRUE(SameSamples(RunMono(leftCopy, left, automation, 256), leftOut));
    EXPECT_TRUE(SameSamples(RunMono(rightCopy, right, automation, 256), rightOut));
    EXPECT_GT(copy.GetLeftFilter().shared, 0);
    EXPECT_EQ(0, copy.GetLeftFilter().apart);
}

TEST(StereoPhaserPassTest, AMixOfOverflowsWithOppositeSignsIsSilenceOnEveryPath)
{
    // A direct caller's ramp drives Dry towards +infinity and Wet towards -infinity while the
    // input (passed on unchanged by zero stages) stays within audio: the dry part overflows to
    // +inf and the wet part to -inf, whose sum is no number. Both paths (a mono phaser and the
    // stereo pass) give silence there, the same bit for bit; parts that overflow with the same
    // sign still give the end of the float range.
    const Params params = {0.0f, 100.0f, -100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const int length = 64;
    for (float wetSign : {-1.0f, 1.0f})
    {
        CDynamicParamsVariations variations(2, 9);
        for (int i = 0; i < 9; ++i)
        {
            variations.GetMutableVariation(0).SetValueAt(i, params[i]);
            variations.GetMutableVariation(1).SetValueAt(i, 0.0f);
        }
        variations.GetMutableVariation(1).SetValueAt(CPhaser::ParamDry, 1e23f);
        variations.GetMutableVariation(1).SetValueAt(CPhaser::ParamWet, wetSign * 1e23f);
        const std::vector<float> left(length, 1e18f);
        const std::vector<float> right(length, -1e18f);
        std::vector<float> leftOut(length);
        std::vector<float> rightOut(length);
        std::vector<float> leftMono(length);
        std::vector<float> rightMono(length);

        std::unique_ptr<CStereo> holder;
        CStereo& stereo = MakeStereo(holder, params);
        CAudioStream in[2];
        CAudioStream out[2];
        in[0].Set(const_cast<float*>(left.data()), length);
        in[1].Set(const_cast<float*>(right.data()), length);
        out[0].Set(leftOut.data(), length);
        out[1].Set(rightOut.data(), length);
        CAudioStreams inputs(2, in, false);
        CAudioStreams outputs(2, out, false);
        stereo.Process(CProcessBlock{&inputs, &outputs, length, &variations, 0});
        EXPECT_EQ(1, stereo.GetLeftFilter().shared);

        const std::vector<float>* signals[2] = {&left, &right};
        std::vector<float>* monoOutputs[2] = {&leftMono, &rightMono};
        for (int c = 0; c < 2; ++c)
        {
            SPhaserRig rig;
            rig.Set(params);
            CAudioStream monoIn(const_cast<float*>(signals[c]->data()), length);
            CAudioStream monoOut(monoOutputs[c]->data(), length);
            CAudioStreams monoInputs(1, &monoIn, false);
            CAudioStreams monoOutputStreams(1, &monoOut, false);
            rig.phaser.Process(
                CProcessBlock{&monoInputs, &monoOutputStreams, length, &variations, 0});
        }
        const std::string what = wetSign < 0.0f ? "opposite signs" : "the same sign";
        EXPECT_TRUE(SameSamples(leftMono, leftOut)) << what;
        EXPECT_TRUE(SameSamples(rightMono, rightOut)) << what;
        for (int k = 0; k < length; ++k)
        {
            ASSERT_TRUE(std::isfinite(leftOut[k]) && std::isfinite(rightOut[k]))
                << what << ", sample " << k;
        }
        // The first sample is finite (1e18 at unit gain); beyond it both parts overflow.
        EXPECT_EQ(wetSign < 0.0f ? 0.0f : std::numeric_limits<float>::max(), leftOut[length - 1])
            << what;
        EXPECT_EQ(wetSign < 0.0f ? 0.0f : -std::numeric_limits<float>::max(), rightOut[length - 1])
            << what;
    }
}

namespace
{

// A render's variations as the host adapter fills them, by the adapter's own filler: one
// variations object for every block, only the entries that may change written, each block
// numbered with the parameters it wrote.
class CHostFill
{
public:
    explicit CHostFill(CPhaser& phaser) : filler(phaser.GetParamInfos())
    {
        const Params base = PresetParams(1);
        for (int i = 0; i < 9; ++i)
        {
            filler.Read(i, base[i]);
        }
        filler.Restart(9);
    }

    // The block's variations for the values moved to targets.
    CDynamicParamsVariations& Fill(const std::array<float, 9>& targets, int length)
    {
        uint32_t changed = 0;
        for (int i = 0; i < 9; ++i)
        {
            changed |= filler.Read(i, targets[i]);
        }
        filler.Fill(changed, length);
        return filler.GetVariations();
    }

private:
    OrvexExt::AAXPlugin::CAAXPluginVariationsFiller filler;
};

// The same values in a fresh object that was never marked: a filter reads every one of them.
std::unique_ptr<CDynamicParamsVariations> ReadWhole(const CDynamicParamsVariations& variations)
{
    const int orders = variations.GetVariationCount();
    auto whole = std::make_unique<CDynamicParamsVariations>(orders, 9);
    for (int order = 0; order < orders; ++order)
    {
        for (int i = 0; i < 9; ++i)
        {
            whole->GetMutableVariation(order).SetValueAt(
                i, variations.GetValues(order).GetValueAt(i));
        }
    }
    return whole;
}

// The values of block b: each parameter moves in some blocks and holds in others (one at a
// time, several at once, none), Shape switching now and then.
std::array<float, 9> TargetsOf(int b)
{
    const Params base = PresetParams(1);
    std::array<float, 9> targets;
    for (int i = 0; i < 9; ++i)
    {
        const int phase = (b / 3 + i * 5) % 11;
        const float swing =
            i == CPhaser::ParamStages ? 2.5f : (i == CPhaser::ParamRate ? 1.5f : 9.0f);
        targets[i] = phase < 4 ? base[i] + swing * static_cast<float>(phase) / 4.0f : base[i];
    }
    targets[CPhaser::ParamShape] = (b / 7) % 2 == 0 ? 0.0f : 1.0f;
    targets[CPhaser::ParamPhase] = std::min(targets[CPhaser::ParamPhase], 100.0f);
    return targets;
}

} // namespace

// A phaser given the host adapter's variations with the parameters that changed marked, which
// reads only those again, gives bit for bit what it gives reading every value of every block:
// mono and stereo, halves in one pass and apart (a mixed signal whose halves part), in blocks of
// 1, 37 and 64 samples.
TEST(StereoPhaserPassTest, ValuesReadInPartGiveTheSamplesOfValuesReadWhole)
{
    for (const ESignal kind : {ESignal::Chord, ESignal::Mixed})
    {
        const std::vector<float> left = Signal(kind, 0);
        const std::vector<float> right = Signal(kind, 1);
        for (const int blockLength : {1, 37, 64})
        {
            SCOPED_TRACE(testing::Message() << "signal " << int(kind) << ", blocks of "
                                            << blockLength);
            std::vector<float> outputs[2][3];
            for (const bool marked : {true, false})
            {
                SPhaserRig rig;
                rig.Set(PresetParams(1));
                std::unique_ptr<CStereo> holder;
                CStereo& stereo = MakeStereo(holder, PresetParams(1));
                CHostFill monoFill(rig.phaser);
                CHostFill stereoFill(rig.phaser);
                std::vector<float>* out = outputs[marked ? 0 : 1];
                out[0].assign(Length, 0.0f);
                out[1].assign(Length, 0.0f);
                out[2].assign(Length, 0.0f);
                for (int start = 0, b = 0; start < Length; start += blockLength, ++b)
                {
                    const int length = std::min(blockLength, Length - start);
                    const std::array<float, 9> targets = TargetsOf(blockLength == 1 ? b / 16 : b);
                    CDynamicParamsVariations& monoValues = monoFill.Fill(targets, length);
                    CDynamicParamsVariations& stereoValues = stereoFill.Fill(targets, length);
                    const std::unique_ptr<CDynamicParamsVariations> monoWhole =
                        marked ? nullptr : ReadWhole(monoValues);
                    const std::unique_ptr<CDynamicParamsVariations> stereoWhole =
                        marked ? nullptr : ReadWhole(stereoValues);
                    CAudioStream monoIn(const_cast<float*>(left.data() + start), length);
                    CAudioStream monoOut(out[0].data() + start, length);
                    ProcessBlockOf(rig.phaser, &monoIn, &monoOut, 1, length,
                                   marked ? &monoValues : monoWhole.get(), EKinds::Render);
                    CAudioStream in[2];
                    CAudioStream outs[2];
                    in[0].Set(const_cast<float*>(left.data() + start), length);
                    in[1].Set(const_cast<float*>(right.data() + start), length);
                    outs[0].Set(out[1].data() + start, length);
                    outs[1].Set(out[2].data() + start, length);
                    ProcessBlockOf(stereo, in, outs, 2, length,
                                   marked ? &stereoValues : stereoWhole.get(), EKinds::Render);
                }
            }
            for (int c = 0; c < 3; ++c)
            {
                SCOPED_TRACE(c == 0 ? "mono" : (c == 1 ? "stereo left" : "stereo right"));
                EXPECT_TRUE(SameSamples(outputs[1][c], outputs[0][c]));
            }
        }
    }
}

// A ramp of the gain alone after a ramp of everything else, whose values jumped back to where that
// ramp started, finds the right half where the other ramp ended: it takes the block's parameters
// only after the pass, and its release must still be the one its own phaser computes from them.
// Interleaved channels (outputs at a stride of two) give the same samples as channels apart.
TEST(StereoPhaserPassTest, ARampOfTheGainAfterAJumpBackGivesEachChannelItsOwnSamples)
{
    SAutomation automation;
    automation.base = {-3.0f, 50.0f, 67.0f, 39.0f, 32.0f, 72.0f, 0.48f, 0.0f, 0.0f};
    automation.amplitude = {6.0f, 30.0f, 40.0f, 60.0f, 10.0f, 30.0f, 4.0f, 0.5f, 40.0f};
    automation.rate = 0.002f;
    automation.orders = 2;
    constexpr int block = 64;
    std::vector<float> input[2] = {Signal(ESignal::Mixed, 0), Signal(ESignal::Mixed, 1)};
    const auto fill = [&](CDynamicParamsVariations& variations, int b)
    {
        // Every other block: the last block's start, the gain alone moving.
        automation.Fill(variations, (b - b % 2) * block);
        if (b % 2 == 1)
        {
            for (int i = 0; i < 9; ++i)
            {
                variations.GetMutableVariation(1).SetValueAt(i, 0.0f);
            }
            variations.GetMutableVariation(1).SetValueAt(CPhaser::ParamGain,
                                                         b % 4 == 1 ? 0.05f : -0.05f);
        }
    };
    std::vector<float> expected[2];
    for (int c = 0; c < 2; ++c)
    {
        SPhaserRig rig;
        rig.Set(automation.base);
        expected[c].assign(Length, 0.0f);
        CDynamicParamsVariations variations(3, 9);
        for (int start = 0, b = 0; start < Length; start += block, ++b)
        {
            const int length = std::min(block, Length - start);
            fill(variations, b);
            CAudioStream in(input[c].data() + start, length);
            CAudioStream out(expected[c].data() + start, length);
            ProcessBlockOf(rig.phaser, &in, &out, 1, length, &variations, EKinds::Render);
        }
    }
    for (const int stride : {1, 2})
    {
        SCOPED_TRACE(testing::Message() << "outputs at a stride of " << stride);
        std::unique_ptr<CStereo> holder;
        CStereo& stereo = MakeStereo(holder, automation.base);
        std::vector<float> interleaved(size_t(2 * Length), 0.0f);
        std::vector<float> apart[2] = {std::vector<float>(Length), std::vector<float>(Length)};
        CDynamicParamsVariations variations(3, 9);
        for (int start = 0, b = 0; start < Length; start += block, ++b)
        {
            const int length = std::min(block, Length - start);
            fill(variations, b);
            CAudioStream in[2];
            CAudioStream out[2];
            for (int c = 0; c < 2; ++c)
            {
                in[c].Set(input[c].data() + start, length);
                if (stride == 1)
                {
                    out[c].Set(apart[c].data() + start, length);
                }
                else
                {
                    out[c].Set(interleaved.data() + 2 * start + c, length, 2);
                }
            }
            ProcessBlockOf(stereo, in, out, 2, length, &variations, EKinds::Render);
        }
        for (int c = 0; c < 2; ++c)
        {
            std::vector<float> channel = apart[c];
            if (stride == 2)
            {
                for (int k = 0; k < Length; ++k)
                {
                    channel[size_t(k)] = interleaved[size_t(2 * k + c)];
                }
            }
            EXPECT_TRUE(SameSamples(expected[c], channel)) << (c == 0 ? "left" : "right");
        }
        EXPECT_EQ(0, stereo.GetLeftFilter().apart);
    }
}

namespace
{

// One block of a scripted run: its length, its orders (0: no variations) and the values of its
// first two orders.
struct SScriptBlock
{
    int length;
    int orders;
    Params a;
    Params b;
};

// The blocks given to a mono phaser of each channel and to the stereo phaser, from the same
// settings: every sample agrees, and the halves share every pass.
void ExpectScriptAgrees(const Params& start, const std::vector<SScriptBlock>& blocks,
                        const std::vector<float> (&input)[2])
{
    const auto fill = [](CDynamicParamsVariations& variations, const SScriptBlock& block)
    {
        variations.SetVariationCount(block.orders);
        for (int i = 0; i < 9; ++i)
        {
            for (int d = 0; d < block.orders; ++d)
            {
                variations.GetMutableVariation(d).SetValueAt(i, d == 0 ? block.a[i] : block.b[i]);
            }
        }
    };
    size_t total = 0;
    for (const SScriptBlock& block : blocks)
    {
        total += size_t(block.length);
    }
    std::vector<float> expected[2];
    for (int c = 0; c < 2; ++c)
    {
        SPhaserRig rig;
        rig.Set(start);
        expected[c].assign(total, 0.0f);
        CDynamicParamsVariations variations(3, 9);
        int at = 0;
        for (const SScriptBlock& block : blocks)
        {
            fill(variations, block);
            CAudioStream in(const_cast<float*>(input[c].data()) + at, block.length);
            CAudioStream out(expected[c].data() + at, block.length);
            ProcessBlockOf(rig.phaser, &in, &out, 1, block.length,
                           block.orders > 0 ? &variations : nullptr, EKinds::Render);
            at += block.length;
        }
    }
    std::unique_ptr<CStereo> holder;
    CStereo& stereo = MakeStereo(holder, start);
    std::vector<float> got[2] = {std::vector<float>(total), std::vector<float>(total)};
    CDynamicParamsVariations variations(3, 9);
    int at = 0;
    for (const SScriptBlock& block : blocks)
    {
        fill(variations, block);
        CAudioStream in[2];
        CAudioStream out[2];
        for (int c = 0; c < 2; ++c)
        {
            in[c].Set(const_cast<float*>(input[c].data()) + at, block.length);
            out[c].Set(got[c].data() + at, block.length);
        }
        ProcessBlockOf(stereo, in, out, 2, block.length, block.orders > 0 ? &variations : nullptr,
                       EKinds::Render);
        at += block.length;
    }
    EXPECT_TRUE(SameSamples(expected[0], got[0])) << "left";
    EXPECT_TRUE(SameSamples(expected[1], got[1])) << "right";
    EXPECT_EQ(0, stereo.GetLeftFilter().apart);
}

} // namespace

// A hold marks a loop pumped and a clear (a loop beyond any audio) starts it afresh, each with the
// release computed again: inside the pass of both halves each half's pumping and release follow
// as its own phaser's do, also where the oscillator changes shape along the block (the right half
// takes the block's parameters after the pass) and where the halves' releases were computed from
// other settings before.
TEST(StereoPhaserPassTest, HoldsAndClearsLeaveEachHalfsReleaseAsItsOwnPhaser)
{
    // Gain, Dry, Wet, Feedback, Stages, Depth, Rate, Shape, Phase (the oscillator at its peak).
    const Params swept = {0.0f, 50.0f, 67.0f, 99.0f, 32.0f, 90.0f, 0.48f, 0.0f, 25.0f};
    Params still = swept;
    still[CPhaser::ParamRate] = 0.0f;
    const Params none{};
    const std::vector<float> input[2] = {Signal(ESignal::Chord, 0), Signal(ESignal::Chord, 1)};
    // Depth rising past 1 along a block (a course is not held within its range): the loop grows
    // onto its bound and is held.
    Params pump = none;
    pump[CPhaser::ParamDepth] = 0.2f;
    // A Depth slope that takes the loop beyond any audio in one block: a clear.
    Params blowUp = none;
    blowUp[CPhaser::ParamDepth] = 1e20f;
    // The same hold while Shape crosses to the triangle and Rate rises from 0: the oscillator
    // sweeps from the change of shape on.
    Params pumpAndSweep = pump;
    pumpAndSweep[CPhaser::ParamShape] = 0.01f;
    pumpAndSweep[CPhaser::ParamRate] = 0.001f;
    Params rampFrom = still;
    rampFrom[CPhaser::ParamFeedback] = 98.0f;
    Params feedbackUp = none;
    feedbackUp[CPhaser::ParamFeedback] = 0.001f;
    const auto then = [&](std::vector<SScriptBlock> blocks, int steady)
    {
        blocks.insert(blocks.end(), size_t(steady), SScriptBlock{512, 0, none, none});
        return blocks;
    };
    std::vector<SScriptBlock> cleared(4, SScriptBlock{512, 2, swept, pump});
    cleared.push_back({512, 2, swept, blowUp});
    cleared.push_back({512, 1, swept, none});
    cleared.insert(cleared.end(), 2, SScriptBlock{512, 2, swept, pump});
    struct SCase
    {
        const char* name;
        Params start;
        std::vector<SScriptBlock> blocks;
    };
    const SCase cases[] = {
        {"a clear after the loop was pumped", swept, cleared},
        {"a hold as the sweep starts, in the first block", still,
         then({{512, 2, still, pumpAndSweep}}, 9)},
        {"a hold as the sweep starts, the halves alike", still,
         then({{512, 1, still, none}, {512, 2, still, pumpAndSweep}}, 9)},
        {"a hold as the sweep starts, the halves alike with releases of other settings", rampFrom,
         then({{512, 1, rampFrom, none},
               {512, 2, rampFrom, feedbackUp},
               {512, 2, still, pumpAndSweep}},
              8)},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectScriptAgrees(c.start, c.blocks, input);
    }
}
