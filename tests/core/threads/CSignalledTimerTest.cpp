/*
 * Tests a timer that leaves its provider after a tick without a signal and is put back when
 * signalled. Signalling an absent timer only calls the waker; the timer returns when ArmSignalled
 * runs, which in the program belongs to the provider's thread. The fixture's provider ticks by
 * hand, so the steps happen in a fixed order. The waker is shared by all timers of the class, so
 * the fixture sets it and clears it around a test.
 */
#include "core/System/CSignalledTimer.h"

#include "ThreadTestFakes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Orvex::System::CSignalledTimer;
using OrvexTest::CFunctionCommand;
using OrvexTest::CManualTimerProvider;

namespace
{

// Global because the waker is a plain function without an argument to carry a counter; the fixture
// resets it for each test.
std::atomic<int> wakes{0};

void CountWake()
{
    ++wakes;
}

struct SignalledTimerFixture : public ::testing::Test
{
    SignalledTimerFixture()
        : command([this] { ++runs; }), timer(&provider, &command, 50), other(&provider, &command, 70)
    {
        wakes = 0;
        CSignalledTimer::SetWaker(&CountWake);
    }
    ~SignalledTimerFixture() override { CSignalledTimer::SetWaker(nullptr); }

    bool OnProviderByPeriod(int period)
    {
        for (const auto& entry : provider.periods)
        {
            if (entry.second == period)
            {
                return true;
            }
        }
        return false;
    }

    // Declared before the command and the timers that point to it, so it is built first and
    // destroyed last.
    CManualTimerProvider provider;
    int runs = 0;
    CFunctionCommand command;
    CSignalledTimer timer;
    CSignalledTimer other;
};

} // namespace

TEST_F(SignalledTimerFixture, ComesOffAfterAnIdleTickAndASignalFromAnyThreadPutsItBack)
{
    timer.Start();
    ASSERT_EQ(provider.periods.size(), 1u);
    provider.TickAll();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(provider.periods.empty()) << "an idle tick keeps the timer";

    // Two signals from another thread: one wake, and the timer goes back on the provider's
    // thread, with its period.
    std::thread([this] {
        timer.Signal();
        timer.Signal();
    }).join();
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_TRUE(provider.periods.empty()) << "put back on the signalling thread";
    CSignalledTimer::ArmSignalled();
    EXPECT_EQ(provider.OnlyPeriod(), 50);
    EXPECT_FALSE(OnProviderByPeriod(70)) << "a stopped timer was put on";

    // On the provider, a signal wakes nobody; its tick runs and takes it off.
    timer.Signal();
    EXPECT_EQ(wakes.load(), 1);
    provider.TickAll();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(provider.periods.empty());
}

TEST_F(SignalledTimerFixture, ASignalDuringItsTickKeepsItForTheNextTick)
{
    // The command has to exist before the timer that runs it, so it reaches the timer through this
    // pointer, filled in before the first tick.
    CSignalledTimer* self = nullptr;
    bool signalNow = true;
    CFunctionCommand signalling(
        [&]
        {
            if (signalNow)
            {
                signalNow = false;
                self->Signal();
            }
        });
    CSignalledTimer signalled(&provider, &signalling, 30);
    self = &signalled;
    signalled.Start();
    provider.TickAll();
    EXPECT_EQ(provider.OnlyPeriod(), 30) << "a signal during the tick was lost";
    // No signal comes during this tick, so now the timer leaves.
    provider.TickAll();
    EXPECT_TRUE(provider.periods.empty());
    EXPECT_EQ(wakes.load(), 0) << "a timer on its provider needs no wake";
}

TEST_F(SignalledTimerFixture, SignalAllPutsBackEveryStartedTimerAndWithoutAWakerNoneComesOff)
{
    timer.Start();
    other.Start();
    provider.TickAll();
    ASSERT_TRUE(provider.periods.empty());
    // Both timers are off the provider by now, but only this one is stopped; that is what keeps it
    // from coming back.
    other.Stop();
    CSignalledTimer::SignalAll();
    EXPECT_EQ(wakes.load(), 1);
    CSignalledTimer::ArmSignalled();
    EXPECT_EQ(provider.OnlyPeriod(), 50) << "only the started timer goes back";

    // Without a waker nobody would put a timer back: they go back, and stay.
    CSignalledTimer::SetWaker(nullptr);
    other.Start();
    provider.TickAll();
    provider.TickAll();
    // Neither idle tick took a timer off: the one put back before and the one just started are
    // both still there.
    EXPECT_EQ(provider.periods.size(), 2u);
}
