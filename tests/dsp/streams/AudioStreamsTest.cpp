/*
 * Checks how the audio stream views and their containers report length, stride and buffers, and
 * who owns the samples. Plain views are tried first, then the containers that hand out streams by
 * channel, and last the stream that manages its own growing storage. Samples are reached as
 * buffer[i * stride], so a stride of 0 repeats one float for the whole length.
 */
#include "audio/dsp/CAudioStream.h"
#include "audio/dsp/CAudioStreamToStreams.h"
#include "audio/dsp/CAudioStreams.h"
#include "audio/dsp/CDynamicAudioStream.h"
#include "audio/dsp/CEmptyStreams.h"

#include <gtest/gtest.h>

using namespace Orvex::Audio::DSP;

TEST(CAudioStreamTest, LengthAndStrideOfAView)
{
    float samples[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    const CAudioStream empty;
    EXPECT_EQ(nullptr, empty.GetConstBuffer());
    EXPECT_EQ(0, empty.GetLength());
    EXPECT_EQ(1, empty.GetStride());

    // Offset 1 and stride 2 pick samples 1, 3, 5 and 7, so 8 floats give a length of 4; index 1 *
    // 2 from samples + 1 lands on samples[3].
    const CAudioStream interleaved(samples, 8, 2, 1);
    EXPECT_EQ(4, interleaved.GetLength());
    EXPECT_EQ(samples + 1, interleaved.GetBuffer());
    EXPECT_FLOAT_EQ(3.0f, interleaved.GetConstBuffer()[1 * interleaved.GetStride()]);

    // Stride 0: one float repeated; the length is reported as given.
    const CAudioStream repeated(samples + 5, 64, 0);
    EXPECT_EQ(64, repeated.GetLength());
    EXPECT_FLOAT_EQ(5.0f, repeated.GetConstBuffer()[40 * repeated.GetStride()]);
}

TEST(CAudioStreamTest, OwnedDataIsFreedOnRepointAndDestruction)
{
    CAudioStream stream(new float[4](), 4, 1, 0, true);
    float outside[2] = {1, 2};
    // The stack array is set without the ownership flag, because a stream that owned it would try
    // to free it.
    stream.Set(outside, 2);
    EXPECT_EQ(outside, stream.GetBuffer());
    stream.Set(new float[3](), 3, 1, 0, true);
    EXPECT_EQ(3, stream.GetLength());
}

TEST(CEmptyStreamsTest, SilentReadOnlyChannels)
{
    CEmptyStreams silence(3, 100);
    ASSERT_EQ(3, silence.GetCount());
    const IAudioStream& channel = silence.GetAt(2);
    EXPECT_EQ(100, channel.GetLength());
    EXPECT_EQ(0, channel.GetStride());
    EXPECT_EQ(nullptr, channel.GetBuffer());
    EXPECT_FLOAT_EQ(0.0f, channel.GetConstBuffer()[57 * channel.GetStride()]);
    // Different indices give the same object: one silent stream stands for every channel.
    EXPECT_EQ(&silence.GetAt(0), &silence.GetMutableAt(1));
}

TEST(CAudioStreamsTest, CountsAndElements)
{
    CAudioStreams none(4, nullptr, false);
    EXPECT_EQ(0, none.GetCount());

    float left[2] = {1, 2};
    CAudioStream* array = new CAudioStream[2];
    array[0].Set(left, 2);
    // With true the container takes over the new[] array, so the test must not delete it.
    CAudioStreams owned(2, array, true);
    EXPECT_EQ(2, owned.GetCount());
    EXPECT_EQ(left, owned.GetAt(0).GetConstBuffer());
    EXPECT_EQ(&array[1], &owned.GetMutableAt(1));

    CAudioStream single(left, 2);
    CAudioStreamToStreams one(&single, false);
    EXPECT_EQ(1, one.GetCount());
    // The index is ignored, so 5 still yields the single stream.
    EXPECT_EQ(&single, &one.GetAt(5));
    CAudioStreamToStreams nothing(nullptr, false);
    EXPECT_EQ(0, nothing.GetCount());
    CAudioStreamToStreams owning(new CAudioStream(left, 2), true);
    EXPECT_EQ(2, owning.GetAt(0).GetLength());
}

TEST(CDynamicAudioStreamTest, GrowsWithoutShrinkingAndCopiesSamples)
{
    CDynamicAudioStream stream;
    EXPECT_EQ(nullptr, stream.GetBuffer());
    EXPECT_EQ(0, stream.GetLength());
    stream.SetLength(256);
    ASSERT_EQ(256, stream.GetLength());
    EXPECT_EQ(1, stream.GetStride());
    stream.GetBuffer()[255] = 4.0f;
    float* storage = stream.GetBuffer();
    stream.SetLength(64);
    stream.SetLength(256);
    // Shrinking to 64 keeps the storage, so growing back to 256 neither moves the buffer nor loses
    // sample 255.
    EXPECT_EQ(storage, stream.GetBuffer());
    EXPECT_FLOAT_EQ(4.0f, stream.GetBuffer()[255]);

    CDynamicAudioStream copy;
    copy = stream;
    EXPECT_EQ(256, copy.GetLength());
    EXPECT_NE(stream.GetBuffer(), copy.GetBuffer());
    EXPECT_FLOAT_EQ(4.0f, copy.GetConstBuffer()[255]);
    CDynamicAudioStream shorter;
    shorter.SetLength(10);
    copy = shorter;
    EXPECT_EQ(10, copy.GetLength());
    // Unlike SetLength, assignment drops the larger storage: from 256 samples, capacity falls to
    // at most 11.
    EXPECT_GE(11, copy.GetCapacity());
}
