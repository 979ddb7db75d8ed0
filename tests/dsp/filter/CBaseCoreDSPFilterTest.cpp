/*
 * Tests the block handling that the base filter wraps around a derived filter's audio loop, with a
 * fake filter that counts the calls it receives. Process runs the loop and restarts the count of
 * samples since processing; ProcessTail advances that count and either runs the loop on silence or
 * skips the block, depending on the tail length. Further tests cover missing streams, sample rate
 * changes and the filter's descriptions.
 */
#include "../FakeFilter.h"

#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CDynamicParamsVariations.h"
#include "audio/dsp/ILegacyPresets.h"
#include "core/Core/IDirty.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Orvex::Audio::DSP;
using DSPTests::CFakeFilter;

namespace
{

// One channel of input and output with the stream objects a block needs. Members are initialized
// in declaration order, so the sample vectors must stay ahead of the streams that take their data
// pointers, and the streams ahead of the sets that point to them. The output starts at -7, a value
// that reveals samples nobody wrote.
struct SMonoBlock
{
    explicit SMonoBlock(int length, float fill = 1.0f)
        : in(length, fill), out(length, -7.0f), inStream(in.data(), length),
          outStream(out.data(), length), inputs(1, &inStream, false), outputs(1, &outStream, false)
    {
    }
    // The block points into this object, so it is valid only while the object lives.
    CProcessBlock Block(IParamsVariations* variations = nullptr)
    {
        return CProcessBlock{&inputs, &outputs, static_cast<int>(in.size()), variations, 0};
    }
    std::vector<float> in;
    std::vector<float> out;
    CAudioStream inStream;
    CAudioStream outStream;
    CAudioStreams inputs;
    CAudioStreams outputs;
};

} // namespace

TEST(CBaseCoreDSPFilterTest, WithoutTailEveryTailCallSkipsAppliesStartValuesAndZeroes)
{
    CFakeFilter filter;
    SMonoBlock io(16);
    CDynamicParamsVariations variations(2, 2);
    variations.GetMutableVariation(0).SetValueAt(0, 0.75f);
    variations.GetMutableVariation(0).SetValueAt(1, 5.0f);
    // The second variation's value must not show up in the values checked below, which are those
    // of variation 0.
    variations.GetMutableVariation(1).SetValueAt(0, 0.01f);
    for (int call = 0; call < 3; ++call)
    {
        EXPECT_FALSE(filter.ProcessTail(io.Block(&variations)));
    }
    EXPECT_EQ(0, filter.audioCalls);
    // Three skipped calls of 16 samples each.
    EXPECT_EQ(48, filter.skipped);
    ASSERT_EQ(2u, filter.lastValues.size());
    EXPECT_FLOAT_EQ(0.75f, filter.lastValues[0]);
    EXPECT_FLOAT_EQ(5.0f, filter.lastValues[1]);
    for (float sample : io.out)
    {
        EXPECT_FLOAT_EQ(0.0f, sample);
    }
    // The count goes on growing although there is no tail to run.
    EXPECT_EQ(48, filter.GetSamplesSinceProcess());
}

TEST(CBaseCoreDSPFilterTest, TailRunsOnSilenceUntilItsLengthIsReached)
{
    CFakeFilter filter;
    filter.SetTailLength(100);
    filter.constant = 0.5f;
    SMonoBlock io(40);
    // 0 -> 40 -> 80 -> 120: the call that crosses the tail length still returns true.
    EXPECT_TRUE(filter.ProcessTail(io.Block()));
    EXPECT_TRUE(filter.ProcessTail(io.Block()));
    EXPECT_TRUE(filter.ProcessTail(io.Block()));
    // The count stands at 120 when this call begins, past the length of 100, so the block is
    // skipped.
    EXPECT_FALSE(filter.ProcessTail(io.Block()));
    EXPECT_EQ(3, filter.audioCalls);
    // The block's own input is filled with 1, yet the three loop runs saw silence: the tail
    // replaces the input instead of reading it.
    EXPECT_EQ(3, filter.silentAudioCalls);
    EXPECT_EQ(1, filter.lastAudioInputCount);
    // The call that finds the tail over processes nothing, so it reports no block.
    EXPECT_EQ(3, filter.blocksProcessed);
    EXPECT_EQ(40, filter.skipped);

    // One Process starts the count again.
    filter.Process(io.Block());
    // Process sets the count to 0, so the next tail call is again within the 100 samples.
    EXPECT_EQ(0, filter.GetSamplesSinceProcess());
    EXPECT_TRUE(filter.ProcessTail(io.Block()));
}

TEST(CBaseCoreDSPFilterTest, TailCountSaturatesInsteadOfWrapping)
{
    CFakeFilter filter;
    SMonoBlock io(8);
    // Adding 8 here would overflow a signed 64-bit integer, which is undefined behaviour, so the
    // count has to stay at its maximum.
    filter.SetSamplesSinceProcess(INT64_MAX);
    EXPECT_FALSE(filter.ProcessTail(io.Block()));
    EXPECT_EQ(INT64_MAX, filter.GetSamplesSinceProcess());
    // Here the sum lands exactly on the maximum, the largest step that needs no clamping.
    filter.SetSamplesSinceProcess(INT64_MAX - 8);
    filter.ProcessTail(io.Block());
    EXPECT_EQ(INT64_MAX, filter.GetSamplesSinceProcess());
}

TEST(CBaseCoreDSPFilterTest, MissingStreamSetsSkipTheLoopButNotTheBlockHook)
{
    CFakeFilter filter;
    SMonoBlock io(8);
    CProcessBlock block = io.Block();
    // Without inputs the audio loop cannot run, but the hook at the end of the block is still
    // called once.
    block.inputs = nullptr;
    filter.Process(block);
    EXPECT_EQ(0, filter.audioCalls);
    EXPECT_EQ(1, filter.blocksProcessed);

    block.outputs = nullptr;
    // With neither set present the tail call does nothing: no samples are skipped and the block
    // count stays at 1.
    EXPECT_FALSE(filter.ProcessTail(block));
    EXPECT_EQ(0, filter.skipped);
    EXPECT_EQ(1, filter.blocksProcessed);
}

TEST(CBaseCoreDSPFilterTest, SampleRateAppliesDefaultsOnlyWhenAsked)
{
    CFakeFilter filter;
    bool applyDefaults = false;
    filter.SetSampleRate(44100.0, applyDefaults);
    // No values reach the filter when defaults are not asked for, but the state is still reset, as
    // the counters below show.
    EXPECT_TRUE(filter.lastValues.empty());
    EXPECT_DOUBLE_EQ(44100.0, filter.GetSampleRate());
    EXPECT_EQ(1, filter.resetStates);
    EXPECT_EQ(1, filter.resets);

    applyDefaults = true;
    filter.SetSampleRate(48000.0, applyDefaults);
    ASSERT_EQ(2u, filter.lastValues.size());
    // 0.25 and 3 are the defaults of the fake's two parameters, applied without any variations
    // being passed.
    EXPECT_FLOAT_EQ(0.25f, filter.lastValues[0]);
    EXPECT_FLOAT_EQ(3.0f, filter.lastValues[1]);
    EXPECT_EQ(2, filter.resetStates);
}

TEST(CBaseCoreDSPFilterTest, DescriptionPairsAndEmptyDefaults)
{
    CFakeFilter filter;
    const CFakeFilter& constFilter = filter;
    // Both accessors must return the same object, so that edits made through one are seen through
    // the other.
    EXPECT_EQ(&constFilter.GetConstParamInfos(), &filter.GetParamInfos());
    EXPECT_EQ(2, filter.GetParamInfos().GetCount());
    EXPECT_STREQ("P1", filter.GetParamInfos().GetAt(1).GetName());
    EXPECT_EQ(&constFilter.GetConstCurveInfos(), &filter.GetCurveInfos());
    EXPECT_EQ(0, filter.GetCurves().GetCount());
    EXPECT_EQ(0, filter.GetCurveDirtyFlags().GetCount());
    EXPECT_EQ(0, filter.GetSurfaces().GetCount());
    EXPECT_EQ(0, filter.GetSurfaceDirtyFlags().GetCount());
    // Both flag collections are empty, but they must be separate objects and not one shared
    // placeholder.
    EXPECT_NE(&filter.GetCurveDirtyFlags(), &filter.GetSurfaceDirtyFlags());
    EXPECT_EQ(nullptr, filter.GetOutputDataSync());
    EXPECT_EQ(0, filter.GetTailLength());
    EXPECT_EQ(0, filter.GetLatency());

    CFakeFilter copy(filter);
    // A copied filter has descriptions of its own: the address differs while the names match.
    EXPECT_NE(&copy.GetParamInfos(), &filter.GetParamInfos());
    EXPECT_STREQ("P0", copy.GetParamInfos().GetAt(0).GetName());
    EXPECT_STREQ("A", copy.GetOutputParamInfos().GetAt(0).GetName());
}
