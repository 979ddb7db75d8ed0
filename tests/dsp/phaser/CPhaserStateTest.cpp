/*
 * Checks what a phaser keeps from block to block: its settings, its oscillator's position, its
 * cascade state and the CPU's floating-point mode. The rig gives the phaser a sample rate on
 * construction, since values set before one are ignored; a test then sets nine values and feeds
 * signals in blocks. State carries over from one Run to the next on the same rig, so the order of
 * calls within a test matters. Several tests compare two phasers driven along different paths that
 * must end alike. Others give values, ramps or streams outside the normal range and check that the
 * output and stage count stay within bounds.
 */
#include "PhaserRig.h"

#include "audio/dsp/CDynamicParamsVariations.h"
#include "audio/dsp/CEmptyStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <xmmintrin.h>

using namespace DSPTests;
using Orvex::Audio::DSP::CDynamicParamsVariations;
using PluginsFilters::CPhaser;

namespace
{

// Order 0 from p, every other order 0, then the given entries of one parameter.
CDynamicParamsVariations Variations(const Params& p, int orders, int param,
                                    std::initializer_list<float> entries)
{
    CDynamicParamsVariations variations(orders, 9);
    for (int i = 0; i < 9; ++i)
    {
        variations.GetMutableVariation(0).SetValueAt(i, p[i]);
        for (int d = 1; d < orders; ++d)
        {
            variations.GetMutableVariation(d).SetValueAt(i, 0.0f);
        }
    }
    // Entry d goes to order d of param, so the first entry replaces the value p gave it. There
    // must be no more entries than orders.
    int d = 0;
    for (float entry : entries)
    {
        variations.GetMutableVariation(d++).SetValueAt(param, entry);
    }
    return variations;
}

// True for nonzero values below the smallest normal float, about 1.18e-38. Zero is not one of
// them, so a tail that ends in exact zero passes.
bool IsDenormal(float value)
{
    return std::fpclassify(value) == FP_SUBNORMAL;
}

} // namespace

TEST(CPhaserStateTest, SampleRateAppliesTheDefaults)
{
    SPhaserRig rig(44100.0);
    EXPECT_EQ(4, rig.phaser.GetStageCount());
    EXPECT_FLOAT_EQ(0.0f, rig.phaser.GetStageFraction());
    EXPECT_FLOAT_EQ(0.7f, rig.phaser.GetDepth());
    EXPECT_FLOAT_EQ(0.0f, rig.phaser.GetWetGain());
    // The position counts 4096 table entries per cycle: 0.4 Hz at 44100 Hz moves it by about
    // 0.0372 a sample. At the rig's usual 48000 Hz it would be 0.0341, so this also shows that the
    // given rate is used.
    EXPECT_NEAR(4096.0 * 0.4 / 44100.0, rig.phaser.GetCurrentLfo().GetStep(), 1e-9);
    EXPECT_DOUBLE_EQ(0.0, rig.phaser.GetCurrentLfo().GetPosition());
}

TEST(CPhaserStateTest, ValuesAreIgnoredBeforeASampleRateAndUnlessThereAreNine)
{
    CPhaser phaser;
    Params p = PlainParams();
    p[CPhaser::ParamStages] = 9.0f;
    const Orvex::Audio::DSP::CParamsValues nine(9, p.data());
    phaser.SetParamValues(nine);
    EXPECT_EQ(4, phaser.GetStageCount());

    SPhaserRig rig;
    // Every value is 9, so a vector taken even in part would show as 9 stages instead of the
    // default 4.
    for (int count : {8, 10})
    {
        std::vector<float> values(count, 9.0f);
        const Orvex::Audio::DSP::CParamsValues vector(count, values.data());
        rig.phaser.SetParamValues(vector);
        EXPECT_EQ(4, rig.phaser.GetStageCount()) << count;
    }
    // The same vector the phaser without a sample rate ignored is now taken, so the values
    // themselves were not the reason.
    rig.phaser.SetParamValues(nine);
    EXPECT_EQ(9, rig.phaser.GetStageCount());
}

TEST(CPhaserStateTest, LinearRampReachesItsEndValue)
{
    // Dry ramps from 0 to 100 % over one block: sample k is made with k/480 of the input.
    SPhaserRig rig;
    Params p = PlainParams();
    p[CPhaser::ParamWet] = 0.0f;
    CDynamicParamsVariations ramp = Variations(p, 2, CPhaser::ParamDry, {0.0f, 100.0f / 480.0f});
    const std::vector<float> ones(480, 1.0f);
    // One block for the whole input: Run hands the variations to every block, so shorter blocks
    // would each start again from 0.
    const std::vector<float> output = rig.Run(ones, 480, &ramp);
    const float g = CPhaser::DecibelsToGain(0.0f);
    for (int k = 0; k < 480; k += 40)
    {
        EXPECT_NEAR(g * k / 480.0f, output[k], 1e-4f) << k;
    }
    // The value kept is one step past the last sample: sample 479 is made with 479/480 = 0.9979,
    // which this tolerance would refuse.
    EXPECT_NEAR(1.0f, rig.phaser.GetParamSetValue(CPhaser::ParamDry), 1e-4f);
    // Without variations the values reached stay in force.
    const std::vector<float> after = rig.Run(ones, 480);
    EXPECT_NEAR(g, after[0], 1e-4f);
    EXPECT_NEAR(g, after[479], 1e-4f);
}

TEST(CPhaserStateTest, QuadraticRampAndOrderLimits)
{
    SPhaserRig rig;
    Params p = PlainParams();
    p[CPhaser::ParamWet] = 0.0f;
    // Entries 0, 0, 1 %: the dry share goes 0, 1, 3, 6, 10 % ...
    CDynamicParamsVariations quadratic = Variations(p, 3, CPhaser::ParamDry, {0.0f, 0.0f, 1.0f});
    const std::vector<float> ones(5, 1.0f);
    std::vector<float> output = rig.Run(ones, 5, &quadratic);
    const float g = CPhaser::DecibelsToGain(0.0f);
    // The second difference is added to the first before the first is added to the value, so
    // sample k gets k(k + 1)/2 percent: 4 * 5 / 2 = 10 for the last. The opposite order would give
    // 6.
    const float expected[5] = {0.0f, 0.01f, 0.03f, 0.06f, 0.10f};
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_NEAR(g * expected[k], output[k], 1e-6f) << k;
    }

    // A fourth order is ignored; one order holds the parameters over the block.
    CDynamicParamsVariations four = Variations(p, 4, CPhaser::ParamDry, {0.0f, 1.0f, 0.0f, 50.0f});
    output = rig.Run(ones, 5, &four);
    EXPECT_NEAR(g * 0.04f, output[4], 1e-6f);
    CDynamicParamsVariations one = Variations(p, 1, CPhaser::ParamDry, {30.0f});
    output = rig.Run(ones, 5, &one);
    EXPECT_NEAR(g * 0.3f, output[0], 1e-6f);
    EXPECT_NEAR(g * 0.3f, output[4], 1e-6f);
}

TEST(CPhaserStateTest, RampsAcrossStageCountsAndShapesStayInRange)
{
    // Stages ramp from 0 to past 32 and Shape flips mid-block: every stage index stays inside
    // the state arrays (checked by the address sanitizer).
    SPhaserRig rig;
    Params p = PresetParams(1);
    p[CPhaser::ParamStages] = 0.0f;
    CDynamicParamsVariations ramp(2, 9);
    for (int i = 0; i < 9; ++i)
    {
        ramp.GetMutableVariation(0).SetValueAt(i, p[i]);
        ramp.GetMutableVariation(1).SetValueAt(i, 0.0f);
    }
    // Stages passes 32 at sample 410 (410 * 40 / 512 = 32.03) and heads for 40, so the end of the
    // block runs with the count held at its limit.
    ramp.GetMutableVariation(1).SetValueAt(CPhaser::ParamStages, 40.0f / 512.0f);
    ramp.GetMutableVariation(1).SetValueAt(CPhaser::ParamShape, 2.0f / 512.0f);
    const std::vector<float> output = rig.Run(Sine(512, 500.0, 48000.0, 0.5f), 512, &ramp);
    EXPECT_EQ(32, rig.phaser.GetStageCount());
    for (float sample : output)
    {
        ASSERT_TRUE(std::isfinite(sample));
    }
}

TEST(CPhaserStateTest, RateZeroStandsStillAndShapeChangeKeepsThePosition)
{
    SPhaserRig rig;
    Params p = PlainParams();
    p[CPhaser::ParamRate] = 1.0f;
    rig.Set(p);
    rig.Run(std::vector<float>(1000, 0.0f));
    const double position = rig.phaser.GetCurrentLfo().GetPosition();
    // At 1 Hz each sample moves 4096 / 48000 = 0.0853 entries, so 1000 samples reach 85.33. The
    // tolerance allows for the rounding of repeated additions.
    EXPECT_NEAR(1000.0 * 4096.0 / 48000.0, position, 1e-6);

    p[CPhaser::ParamShape] = 1.0f;
    rig.Set(p);
    EXPECT_EQ(position, rig.phaser.GetCurrentLfo().GetPosition());
    // Entry 512 is an eighth of a cycle, where the triangle stands at 0.5 and a sine would be at
    // 0.707: the table has changed while the position has not.
    EXPECT_FLOAT_EQ(0.5f, rig.phaser.GetCurrentLfo().GetTable().GetData()[512]);

    p[CPhaser::ParamRate] = 0.0f;
    rig.Set(p);
    rig.Run(std::vector<float>(1000, 0.0f));
    EXPECT_EQ(position, rig.phaser.GetCurrentLfo().GetPosition());
}

TEST(CPhaserStateTest, SilentBlocksMoveTheSweepOnAtItsRate)
{
    Params p = PresetParams(0);
    p[CPhaser::ParamRate] = 3.0f;
    SPhaserRig processed;
    processed.Set(p);
    SPhaserRig skipped;
    skipped.Set(p);
    // Ten blocks of 480, the same count of samples as the ten tail blocks below.
    processed.Run(std::vector<float>(4800, 0.0f), 480);
    std::vector<float> out(480, 5.0f);
    Orvex::Audio::DSP::CAudioStream stream(out.data(), 480);
    Orvex::Audio::DSP::CAudioStreams outputs(1, &stream, false);
    for (int block = 0; block < 10; ++block)
    {
        EXPECT_FALSE(skipped.phaser.ProcessTail(
            Orvex::Audio::DSP::CProcessBlock{nullptr, &outputs, 480, nullptr, 0}));
    }
    // Processing adds the step sample by sample while a skip adds count * step, so the two may
    // differ by rounding. Both come to about 4800 * 0.256 = 1228.8, short of a full cycle, so no
    // wrap can part them.
    EXPECT_NEAR(processed.phaser.GetCurrentLfo().GetPosition(),
                skipped.phaser.GetCurrentLfo().GetPosition(), 1e-6);
    EXPECT_FLOAT_EQ(0.0f, out[0]);
}

TEST(CPhaserStateTest, CloneIsIndependentAndKeepsItsSettings)
{
    Params p = PresetParams(2);
    SPhaserRig source;
    source.Set(p);
    // The twin gets the same settings and input as the source but is never cloned, which makes it
    // the reference for a source left undisturbed.
    SPhaserRig twin;
    twin.Set(p);
    const std::vector<float> warmUp = Sine(2000, 200.0, 48000.0, 0.5f);
    source.Run(warmUp);
    twin.Run(warmUp);

    std::unique_ptr<Orvex::Audio::DSP::IFilter> clone(source.phaser.Clone());
    auto& copy = dynamic_cast<CPhaser&>(*clone);
    EXPECT_EQ(source.phaser.GetStageCount(), copy.GetStageCount());
    EXPECT_EQ(source.phaser.GetCurrentLfo().GetStep(), copy.GetCurrentLfo().GetStep());
    EXPECT_EQ(source.phaser.GetCurrentLfo().GetPhaseOffset(),
              copy.GetCurrentLfo().GetPhaseOffset());
    // Equal settings but separate objects: a shared oscillator would let the clone's blocks move
    // the source's sweep.
    EXPECT_NE(&source.phaser.GetCurrentLfo(), &copy.GetCurrentLfo());
    EXPECT_NE(&source.phaser.GetParamInfos(), &copy.GetParamInfos());
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_STREQ(source.phaser.GetParamInfos().GetAt(i).GetName(),
                     copy.GetParamInfos().GetAt(i).GetName());
    }

    // Work done on the clone leaves the source exactly where its twin is.
    std::vector<float> noise(3000);
    for (size_t k = 0; k < noise.size(); ++k)
    {
        noise[k] = static_cast<float>(std::sin(k * 12.9898) * 0.9);
    }
    std::vector<float> junk(noise.size());
    Orvex::Audio::DSP::CAudioStream in(noise.data(), 3000);
    Orvex::Audio::DSP::CAudioStream out(junk.data(), 3000);
    Orvex::Audio::DSP::CAudioStreams inputs(1, &in, false);
    Orvex::Audio::DSP::CAudioStreams outputs(1, &out, false);
    copy.Process(Orvex::Audio::DSP::CProcessBlock{&inputs, &outputs, 3000, nullptr, 0});
    // Reset comes after the clone has run, so state shared with the source would be both
    // overwritten and cleared before the probe.
    copy.Reset();
    const std::vector<float> probe = Sine(1000, 900.0, 48000.0, 0.5f);
    // Exact equality is meant: both phasers do the same arithmetic from the same state, so any
    // difference comes from the clone.
    EXPECT_EQ(twin.Run(probe), source.Run(probe));
}

TEST(CPhaserStateTest, DenormalInputAndDecayingTailsProduceNoDenormals)
{
    SPhaserRig rig;
    Params p = PresetParams(5);
    rig.Set(p);
    // The control bits only: the status flags are sticky and may be raised anywhere.
    const unsigned int controlBits = ~0x3Fu;
    const unsigned int modeBefore = _mm_getcsr() & controlBits;
    std::vector<float> tiny(4096, std::numeric_limits<float>::denorm_min() * 1000.0f);
    // Guards the premise: if the input had been flushed to zero, the loop below would pass without
    // testing anything.
    ASSERT_TRUE(IsDenormal(tiny[0]));
    for (float sample : rig.Run(tiny))
    {
        ASSERT_FALSE(IsDenormal(sample));
    }
    // Process may change the mode for its own loop but must put the caller's back.
    EXPECT_EQ(modeBefore, _mm_getcsr() & controlBits);

    // An impulse into heavy feedback, then a long silence processed (not skipped): the tail
    // decays to exact zero without passing through denormal values.
    std::vector<float> tail(200000, 0.0f);
    tail[0] = 1.0f;
    Params ring = PresetParams(6);
    ring[CPhaser::ParamStages] = 32.0f;
    rig.Set(ring);
    const std::vector<float> output = rig.Run(tail);
    for (size_t k = 0; k < output.size(); ++k)
    {
        ASSERT_FALSE(IsDenormal(output[k])) << k;
    }
    EXPECT_EQ(0.0f, output.back());
}

// The guard leaves a caller that flushes already alone: the loop runs in the same mode either
// way, so the samples are the same bits.
TEST(CPhaserStateTest, ACallerThatFlushesAlreadyGetsTheSameSamples)
{
    // The flush-to-zero and denormals-are-zero bits of the SSE control register.
    const unsigned int flushing = 0x8040;
    const unsigned int saved = _mm_getcsr();
    // Normal floats, but close enough to the smallest normal one that small products inside the
    // loop can fall below it. The input is built before the mode changes, so both passes get the
    // same samples.
    std::vector<float> input = Sine(4096, 300.0, 48000.0, 1e-36f);
    input[100] = std::numeric_limits<float>::denorm_min() * 1000.0f;
    std::vector<float> outputs[2];
    for (int flushes = 0; flushes < 2; ++flushes)
    {
        _mm_setcsr(flushes != 0 ? saved | flushing : saved & ~flushing);
        SPhaserRig rig;
        rig.Set(PresetParams(6));
        outputs[flushes] = rig.Run(input, 77);
        // Put back before anything is compared, so the mode does not leak into the checks or later
        // tests.
        _mm_setcsr(saved);
    }
    ASSERT_EQ(outputs[0].size(), outputs[1].size());
    // Compares bits, since == would take -0 and +0 for equal.
    EXPECT_EQ(0,
              std::memcmp(outputs[0].data(), outputs[1].data(), outputs[0].size() * sizeof(float)));
}

TEST(CPhaserStateTest, NonsenseValuesNeverReadOutsideTheState)
{
    // NaN fails every ordered comparison, and NaN, infinity or a value too large for an int has no
    // defined conversion to one, so the count must be limited before it is converted. 1e9 fits an
    // int but is far past 32.
    const float stages[] = {-3.5f, std::nanf(""), std::numeric_limits<float>::infinity(), 1e9f};
    for (float n : stages)
    {
        SPhaserRig rig;
        Params p = PlainParams();
        p[CPhaser::ParamStages] = n;
        p[CPhaser::ParamGain] = std::nanf("");
        p[CPhaser::ParamRate] = 1e30f;
        rig.Set(p);
        EXPECT_GE(rig.phaser.GetStageCount(), 0) << n;
        EXPECT_LE(rig.phaser.GetStageCount(), 32) << n;
        // The samples are not checked: the run is there to exercise the indexing with these
        // values.
        rig.Run(Sine(256, 100.0, 48000.0, 0.5f));
    }
}

TEST(CPhaserStateTest, MissingStreamsAreHandled)
{
    SPhaserRig rig;
    rig.Set(PresetParams(0));
    Orvex::Audio::DSP::CEmptyStreams none(0, 64);
    Orvex::Audio::DSP::CEmptyStreams silent(1, 64);
    std::vector<float> out(64, 3.0f);
    Orvex::Audio::DSP::CAudioStream stream(out.data(), 64);
    Orvex::Audio::DSP::CAudioStreams outputs(1, &stream, false);
    rig.phaser.Process(Orvex::Audio::DSP::CProcessBlock{&none, &outputs, 64, nullptr, 0});
    // With no input stream the output is left as it was; below, one silent stream makes the phaser
    // write zeros over it.
    EXPECT_FLOAT_EQ(3.0f, out[0]);
    rig.phaser.Process(Orvex::Audio::DSP::CProcessBlock{&silent, &outputs, 64, nullptr, 0});
    EXPECT_FLOAT_EQ(0.0f, out[63]);
    // An output that cannot be written is not written, and the state still moves.
    const double before = rig.phaser.GetCurrentLfo().GetPosition();
    rig.phaser.Process(Orvex::Audio::DSP::CProcessBlock{&silent, &silent, 64, nullptr, 0});
    // Relies on preset 0 having a Rate other than zero, as a still oscillator would not move.
    EXPECT_NE(before, rig.phaser.GetCurrentLfo().GetPosition());

    // A shared zero given as the output (stride 0) keeps reading 0 for whoever uses it as input.
    float sharedZero = 0.0f;
    std::vector<float> signal(64, 0.5f);
    Orvex::Audio::DSP::CAudioStream in(signal.data(), 64);
    Orvex::Audio::DSP::CAudioStream zero(&sharedZero, 64, 0);
    Orvex::Audio::DSP::CAudioStreams inputs(1, &in, false);
    Orvex::Audio::DSP::CAudioStreams zeroOutputs(1, &zero, false);
    // With a stride of 0 all 64 output samples are the same float, so a single written sample
    // would change what every reader of it sees.
    rig.phaser.Process(Orvex::Audio::DSP::CProcessBlock{&inputs, &zeroOutputs, 64, nullptr, 0});
    EXPECT_EQ(0.0f, sharedZero);
}
