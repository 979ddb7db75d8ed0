#include "audio/dsp/AudioStreamFunctions.h"
#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CEmptyStreams.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Orvex::Audio::DSP;

namespace
{

// A set of n channels of length samples each, with owned buffers.
struct SChannels
{
    SChannels(int n, int length, float fill)
        : buffers(n, std::vector<float>(length, fill)), array(new CAudioStream[n]),
          streams(n, array, true)
    {
        for (int c = 0; c < n; ++c)
        {
            array[c].Set(buffers[c].data(), length);
        }
    }
    std::vector<std::vector<float>> buffers;
    CAudioStream* array;
    CAudioStreams streams;
};

} // namespace

TEST(AudioStreamFunctionsTest, CopyHonoursStridesAndSkipsNoOps)
{
    float interleaved[6] = {1, 10, 2, 20, 3, 30};
    float mono[3] = {0, 0, 0};
    CAudioStream right(interleaved, 6, 2, 1);
    CAudioStream target(mono, 3);
    CopyAudioStream(right, target, 3);
    EXPECT_FLOAT_EQ(10.0f, mono[0]);
    EXPECT_FLOAT_EQ(30.0f, mono[2]);

    // Onto itself: untouched; the same buffer with another stride is copied.
    CopyAudioStream(target, target, 3);
    EXPECT_FLOAT_EQ(20.0f, mono[1]);
    CAudioStream everyOther(interleaved, 6, 2);
    CAudioStream packed(interleaved, 6, 1);
    CopyAudioStream(everyOther, packed, 3);
    EXPECT_FLOAT_EQ(1.0f, interleaved[0]);
    EXPECT_FLOAT_EQ(2.0f, interleaved[1]);
    EXPECT_FLOAT_EQ(3.0f, interleaved[2]);

    // Silence into a real stream gives zeros; nothing can be written into silence.
    CEmptyStreams silence(1, 3);
    CopyAudioStream(silence.GetAt(0), target, 3);
    EXPECT_FLOAT_EQ(0.0f, mono[0]);
    CopyAudioStream(right, silence.GetMutableAt(0), 3);
    EXPECT_FLOAT_EQ(0.0f, silence.GetAt(0).GetConstBuffer()[0]);

    // A source without a buffer copies zeros.
    mono[1] = 5.0f;
    CAudioStream unset;
    CopyAudioStream(unset, target, 3);
    EXPECT_FLOAT_EQ(0.0f, mono[1]);
}

TEST(AudioStreamFunctionsTest, CopyStreamsCutsToTheSmallerSet)
{
    SChannels sources(3, 4, 1.0f);
    SChannels destinations(2, 4, 0.0f);
    CopyAudioStreams(sources.streams, destinations.streams, 4);
    EXPECT_FLOAT_EQ(1.0f, destinations.buffers[1][3]);
}

TEST(AudioStreamFunctionsTest, CrossFadeRampsAndEnds)
{
    struct SCase
    {
        float mix;
        float step;
        int count;
        float endMix;
        bool goesOn;
    };
    const SCase cases[] = {
        {0.0f, 0.25f, 8, 1.0f, false},
        {1.0f, -0.25f, 8, 0.0f, false},
        {0.5f, 0.01f, 10, 0.6f, true},
    };
    for (const SCase& c : cases)
    {
        SChannels a(1, c.count, 0.0f);
        SChannels b(1, c.count, 1.0f);
        SChannels out(1, c.count, -1.0f);
        float mix = c.mix;
        const bool goesOn =
            CrossFadeAudioStreams(a.streams, b.streams, out.streams, c.count, mix, c.step);
        EXPECT_EQ(c.goesOn, goesOn) << c.mix << " " << c.step;
        EXPECT_NEAR(c.endMix, mix, 1e-5f) << c.mix << " " << c.step;
    }

    // From 0 by 0.25: b - a = 1, so each output sample is the mix it was made with.
    SChannels a(2, 8, 0.0f);
    SChannels b(2, 8, 1.0f);
    SChannels out(2, 8, -1.0f);
    float mix = 0.0f;
    CrossFadeAudioStreams(a.streams, b.streams, out.streams, 8, mix, 0.25f);
    const float expected[8] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f};
    for (int channel = 0; channel < 2; ++channel)
    {
        for (int k = 0; k < 8; ++k)
        {
            EXPECT_FLOAT_EQ(expected[k], out.buffers[channel][k]) << channel << " " << k;
        }
    }
}

TEST(AudioStreamFunctionsTest, CrossFadeWithoutChannelsKeepsTheMix)
{
    SChannels a(0, 4, 0.0f);
    SChannels b(1, 4, 1.0f);
    SChannels out(1, 4, 0.0f);
    float mix = 0.3f;
    EXPECT_TRUE(CrossFadeAudioStreams(a.streams, b.streams, out.streams, 4, mix, 0.1f));
    EXPECT_FLOAT_EQ(0.3f, mix);

    // An output that cannot be written still follows the ramp.
    CEmptyStreams silentOut(1, 4);
    SChannels a1(1, 4, 0.0f);
    mix = 0.0f;
    EXPECT_FALSE(CrossFadeAudioStreams(a1.streams, b.streams, silentOut, 4, mix, 0.5f));
    EXPECT_FLOAT_EQ(1.0f, mix);
}

TEST(AudioStreamFunctionsTest, ZeroUsesEachStreamsOwnLengthAndStride)
{
    float samples[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    CAudioStream* array = new CAudioStream[2];
    array[0].Set(samples, 6, 2);
    array[1].Set(samples + 7, 1);
    CAudioStreams streams(2, array, true);
    ZeroAudioStreams(streams);
    const float expected[8] = {0, 1, 0, 1, 0, 1, 1, 0};
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_FLOAT_EQ(expected[k], samples[k]) << k;
    }
    CEmptyStreams silence(2, 16);
    ZeroAudioStreams(silence);
}

TEST(AudioStreamFunctionsTest, SharedZeroChannelIsNeverWritten)
{
    // One zero float stands for every channel the host does not supply, as input and as output.
    float sharedZero = 0.0f;
    SChannels signal(1, 4, 0.5f);
    CAudioStream* zeroArray = new CAudioStream[1];
    zeroArray[0].Set(&sharedZero, 4, 0);
    CAudioStreams zeroChannels(1, zeroArray, true);

    CopyAudioStreams(signal.streams, zeroChannels, 4);
    EXPECT_EQ(0.0f, sharedZero);
    float mix = 0.0f;
    CrossFadeAudioStreams(zeroChannels, signal.streams, zeroChannels, 4, mix, 0.25f);
    EXPECT_EQ(0.0f, sharedZero);
    EXPECT_FLOAT_EQ(1.0f, mix);
    sharedZero = 0.0f;
    ZeroAudioStreams(zeroChannels);
    EXPECT_EQ(0.0f, sharedZero);
}

TEST(AudioStreamFunctionsTest, CrossFadeEndsAreTheSamplesThemselvesAndNoSampleIsDenormal)
{
    // a: -0, a value whose fade towards b's 0 passes the denormals, +0; b: 0, -0, 0. A fade
    // from b to a that reaches its end within the block, and one from a to b.
    struct SCase
    {
        float mix;
        float step;
    };
    for (const SCase& c : {SCase{1.0f, -0.125f}, SCase{0.0f, 0.125f}})
    {
        SChannels a(1, 30, 0.0f);
        SChannels b(1, 30, 0.0f);
        SChannels out(1, 30, 1.0f);
        const float aValues[3] = {-0.0f, 2e-38f, 0.0f};
        const float bValues[3] = {0.0f, 0.0f, -0.0f};
        for (int k = 0; k < 30; ++k)
        {
            a.buffers[0][k] = aValues[k % 3];
            b.buffers[0][k] = bValues[k % 3];
        }
        float mix = c.mix;
        CrossFadeAudioStreams(a.streams, b.streams, out.streams, 30, mix, c.step);
        for (int k = 0; k < 30; ++k)
        {
            const float m = c.mix + c.step * static_cast<float>(k);
            const float sample = out.buffers[0][k];
            EXPECT_TRUE(sample == 0.0f || std::fabs(sample) >= FLT_MIN) << k << ": " << sample;
            const float end = m <= 0.0f ? a.buffers[0][k] : (m >= 1.0f ? b.buffers[0][k] : NAN);
            if (!std::isnan(end))
            {
                EXPECT_EQ(0, std::memcmp(&end, &sample, sizeof sample)) << k;
            }
            else if (sample == 0.0f)
            {
                // Within the fade a zero has the sign of the sample a stands for.
                EXPECT_EQ(std::signbit(a.buffers[0][k]), std::signbit(sample)) << k;
            }
        }
    }
}
