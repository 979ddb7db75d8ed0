#include "audio/dsp/Algorithm/CLFO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using Orvex::Audio::DSP::Algorithm::CLFO;
using Orvex::Audio::DSP::Algorithm::CLFOSettings;

TEST(CLFOTest, SineTableRunsBetweenTheBounds)
{
    CLFO lfo(4096);
    lfo.FillSine(-1.0f, 1.0f);
    const float* table = lfo.GetTable().GetData();
    EXPECT_FLOAT_EQ(0.0f, table[0]);
    EXPECT_FLOAT_EQ(1.0f, table[1024]);
    EXPECT_NEAR(0.0f, table[2048], 1e-6f);
    EXPECT_FLOAT_EQ(-1.0f, table[3072]);
}

TEST(CLFOTest, TriangleTableCorners)
{
    CLFO lfo(4096);
    lfo.FillTriangle();
    const float* table = lfo.GetTable().GetData();
    struct SCase
    {
        int index;
        float value;
    };
    const SCase cases[] = {{0, 0.0f},    {512, 0.5f},   {1024, 1.0f},
                           {2048, 0.0f}, {3072, -1.0f}, {4095, -1.0f / 1024.0f}};
    for (const SCase& c : cases)
    {
        EXPECT_FLOAT_EQ(c.value, table[c.index]) << c.index;
    }
}

TEST(CLFOTest, StepFromFrequencyAndRate)
{
    CLFO lfo(4096);
    lfo.SetFrequency(CLFOSettings{0.4, 0.25f}, 44100.0);
    EXPECT_NEAR(0.0371519, lfo.GetStep(), 1e-7);
    EXPECT_FLOAT_EQ(1024.0f, lfo.GetPhaseOffset());
    // Without a sample rate nothing changes.
    lfo.SetFrequency(CLFOSettings{5.0, 0.0f}, 0.0);
    EXPECT_NEAR(0.0371519, lfo.GetStep(), 1e-7);
    // A step that is not a number stands still rather than poisoning the position.
    lfo.SetFrequency(CLFOSettings{std::numeric_limits<double>::quiet_NaN(), 0.0f}, 44100.0);
    EXPECT_DOUBLE_EQ(0.0, lfo.GetStep());
}

TEST(CLFOTest, AdvanceCountsEntriesAndSkipCountsSamples)
{
    CLFO lfo(4096);
    lfo.SetFrequency(CLFOSettings{1.0, 0.0f}, 1000.0);
    lfo.Advance(100);
    EXPECT_DOUBLE_EQ(100.0, lfo.GetPosition());
    lfo.Advance(4000);
    EXPECT_DOUBLE_EQ(4.0, lfo.GetPosition());
    lfo.ResetPosition();
    lfo.SkipSamples(500);
    EXPECT_NEAR(500 * 4.096, lfo.GetPosition(), 1e-9);
    lfo.SetPosition(-4100.0);
    lfo.Wrap();
    EXPECT_DOUBLE_EQ(-4.0, lfo.GetPosition());
}

// Inside the table the position stays as it is, bit for bit; outside it loses whole cycles
// (toward zero), and a position of no number or beyond any range starts again at 0.
TEST(CLFOTest, WrapKeepsAPositionInsideTheTableAndFoldsTheOthers)
{
    const double below = std::nextafter(4096.0, 0.0);
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double position;
        double wrapped;
    } cases[] = {
        {0.0, 0.0},      {-0.0, 0.0},    {1e-300, 1e-300},
        {0.5, 0.5},      {below, below}, {4096.0, 0.0},
        {4096.25, 0.25}, {-0.25, -0.25}, {-4096.25, -0.25},
        {inf, 0.0},      {-inf, 0.0},    {std::numeric_limits<double>::quiet_NaN(), 0.0},
    };
    for (const auto& c : cases)
    {
        CLFO lfo(4096);
        lfo.SetPosition(c.position);
        lfo.Wrap();
        const double position = lfo.GetPosition();
        EXPECT_EQ(0, std::memcmp(&c.wrapped, &position, sizeof position))
            << c.position << " wrapped to " << position;
    }
}

TEST(CLFOTest, ReadInterpolatesAndMovesOn)
{
    CLFO lfo(4096);
    lfo.FillTriangle();
    lfo.SetFrequency(CLFOSettings{1.0, 0.0f}, 8192.0);
    lfo.SetPosition(10.0);
    // Step 0.5 entry per sample over a rising edge of 1/1024 per entry.
    EXPECT_FLOAT_EQ(10.0f / 1024.0f, lfo.Read());
    EXPECT_FLOAT_EQ(10.5f / 1024.0f, lfo.Read());
    EXPECT_DOUBLE_EQ(11.0, lfo.GetPosition());
    // Far outside the table's range the read stays inside it.
    EXPECT_FLOAT_EQ(0.0f, lfo.ReadAt(1e300));
}

TEST(CLFOTest, AnLFOWithoutATableReadsZero)
{
    for (int size : {0, 1, -8})
    {
        CLFO lfo(size);
        lfo.FillSine(-1.0f, 1.0f);
        lfo.FillTriangle();
        lfo.SetFrequency(CLFOSettings{1.0, 0.25f}, 48000.0);
        EXPECT_EQ(0.0f, lfo.Read()) << "size " << size;
        EXPECT_EQ(0.0f, lfo.ReadAt(3.5)) << "size " << size;
    }
}
