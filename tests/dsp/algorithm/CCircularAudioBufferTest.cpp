/*
 * Checks how a circular float buffer picks its size, wraps indices and resizes. Requested lengths
 * become powers of two, so size minus one serves as a bit mask for indexing, and the tests confirm
 * that the two stay in step after a resize.
 */
#include "audio/dsp/Algorithm/CCircularAudioBuffer.h"

#include <gtest/gtest.h>

using Orvex::Audio::DSP::Algorithm::CCircularAudioBuffer;

TEST(CCircularAudioBufferTest, SizesRoundUpToPowersOfTwo)
{
    struct SCase
    {
        int requested;
        int size;
    };
    // 5000 becomes 8192 and 1 is raised to 2, while zero and negative requests leave an empty
    // buffer, for which no element may be read.
    const SCase cases[] = {{1, 2}, {2, 2}, {3, 4}, {4096, 4096}, {5000, 8192}, {0, 0}, {-5, 0}};
    for (const SCase& c : cases)
    {
        CCircularAudioBuffer buffer(c.requested);
        EXPECT_EQ(c.size, buffer.GetSize()) << c.requested;
        if (c.size > 0)
        {
            EXPECT_EQ(c.size - 1, buffer.GetMask()) << c.requested;
            EXPECT_FLOAT_EQ(0.0f, buffer[c.size - 1]) << c.requested;
        }
    }
    // The next power of two, 2^31, does not fit a signed 32-bit int, so the answer is 0.
    EXPECT_EQ(0, CCircularAudioBuffer::RoundUpToPowerOfTwo(0x7FFFFFFF));
}

TEST(CCircularAudioBufferTest, IndicesWrapWithTheMask)
{
    CCircularAudioBuffer buffer(8);
    buffer[3] = 1.5f;
    EXPECT_FLOAT_EQ(1.5f, buffer[11]);
    // With mask 7, 11 & 7 is 3, and -5 & 7 is also 3 in two's complement.
    EXPECT_FLOAT_EQ(1.5f, buffer[-5]);
    buffer.Clear();
    EXPECT_FLOAT_EQ(0.0f, buffer[3]);
}

TEST(CCircularAudioBufferTest, ResizeKeepsALargeEnoughBufferAndFailsSafely)
{
    CCircularAudioBuffer buffer(16);
    buffer[5] = 2.0f;
    const float* data = buffer.GetData();
    // Resize answers false on success and true on failure. 10 fits in the 16 entries present, so
    // storage and contents stay.
    EXPECT_FALSE(buffer.Resize(10));
    EXPECT_EQ(data, buffer.GetData());
    EXPECT_FLOAT_EQ(2.0f, buffer[5]);

    EXPECT_FALSE(buffer.Resize(20));
    EXPECT_EQ(32, buffer.GetSize());
    EXPECT_EQ(31, buffer.GetMask());

    // A size that cannot be had leaves the buffer as it was.
    EXPECT_TRUE(buffer.Resize(0x7FFFFFFF));
    EXPECT_EQ(32, buffer.GetSize());
    buffer[31] = 1.0f;
}
