/*
 * Pins down how a sample counter decides when output data is due, and how a mux presents the
 * counters of two filters as one. The period is the sample rate divided by the refresh rate in
 * whole samples; AddSamples moves the counter towards it and ResetCounter starts the next wait.
 */
#include "../FakeFilter.h"

#include "audio/dsp/COutputDataSync.h"
#include "audio/dsp/COutputDataSyncMux.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace Orvex::Audio::DSP;

TEST(COutputDataSyncTest, DataFallsDueAtTheRefreshPeriod)
{
    COutputDataSync sync;
    sync.SetRefreshRate(50.0);
    sync.SetSampleRate(48000.0);
    EXPECT_EQ(960, sync.GetPeriod());
    // Data is due before any sample has been counted, so the first refresh does not wait for a
    // full period.
    EXPECT_TRUE(sync.IsDataDue());
    sync.ResetCounter();
    int added = 0;
    // Bounded, so that a period that never ends fails here instead of hanging.
    while (!sync.IsDataDue() && added < 100 * 960)
    {
        sync.AddSamples(64);
        added += 64;
    }
    // 48000 / 50 = 960 samples, which is exactly 15 blocks of 64, so the loop must stop on the
    // period and not a block later.
    EXPECT_EQ(960, added);
    EXPECT_DOUBLE_EQ(50.0, sync.GetRefreshRate());
}

TEST(COutputDataSyncTest, PeriodsAreTruncatedAndZeroIsAlwaysDue)
{
    struct SCase
    {
        double sampleRate;
        double refreshRate;
        int period;
    };
    // 44100 / 64 = 689.06 becomes 689. A quotient too large for an int is capped at INT_MAX, while
    // a zero, negative or NaN rate gives 0.
    const SCase cases[] = {
        {44100.0, 7.0, 6300}, {44100.0, 64.0, 689},      {44100.0, 0.0, 0},          {0.0, 50.0, 0},
        {44100.0, -10.0, 0},  {44100.0, 1e-12, INT_MAX}, {44100.0, std::nan(""), 0},
    };
    for (const SCase& c : cases)
    {
        COutputDataSync sync;
        sync.SetRefreshRate(c.refreshRate);
        sync.SetSampleRate(c.sampleRate);
        EXPECT_EQ(c.period, sync.GetPeriod()) << c.sampleRate << " / " << c.refreshRate;
    }

    COutputDataSync always;
    always.SetSampleRate(48000.0);
    always.ResetCounter();
    EXPECT_TRUE(always.IsDataDue());
}

TEST(COutputDataSyncTest, CounterSaturates)
{
    COutputDataSync sync;
    sync.SetRefreshRate(1e-12);
    sync.SetSampleRate(48000.0);
    sync.ResetCounter();
    sync.AddSamples(INT_MAX);
    // A plain int sum would overflow here; a counter wrapped to a negative value would sit below
    // the period and data would never seem due.
    sync.AddSamples(INT_MAX);
    EXPECT_TRUE(sync.IsDataDue());
}

TEST(COutputDataSyncMuxTest, CombinesTheSyncsThatExist)
{
    DSPTests::CFakeFilter left;
    DSPTests::CFakeFilter right;
    COutputDataSyncMux mux(&left, &right);
    EXPECT_EQ(nullptr, mux.GetSync());
    EXPECT_DOUBLE_EQ(0.0, mux.GetRefreshRate());
    EXPECT_FALSE(mux.IsDataDue());

    // The mux already exists when this flag changes, so it has to ask its filters on each call
    // instead of keeping what they returned at construction.
    right.hasOwnSync = true;
    EXPECT_EQ(&mux, mux.GetSync());
    mux.SetRefreshRate(25.0);
    EXPECT_DOUBLE_EQ(25.0, right.GetOutputDataSync()->GetRefreshRate());
    EXPECT_DOUBLE_EQ(25.0, mux.GetRefreshRate());
    // The fake's sync has no sample rate: its period is 0, always due.
    EXPECT_TRUE(mux.IsDataDue());
}
