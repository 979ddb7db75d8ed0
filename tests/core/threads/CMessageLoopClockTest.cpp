// The message loop's timers against a clock of the test's own: in this executable the platform's
// tick counter, which the loop's timers count, stands still until the test moves it on. A timer
// falls due when the test says so, however slow or loaded the machine.

#include "core/System/CMessageLoop.h"

#include "ThreadTestFakes.h"

#include <mach/mach_time.h>

#include <gtest/gtest.h>

#include <atomic>

namespace
{

std::atomic<uint64_t> clockTicks{1}; // nanoseconds

void Advance(uint64_t milliseconds)
{
    clockTicks += milliseconds * 1000000u;
}

} // namespace

// Stand in for the platform's: this executable links no other.
extern "C" uint64_t mach_absolute_time(void)
{
    return clockTicks.load();
}

extern "C" kern_return_t mach_timebase_info(mach_timebase_info_t info)
{
    if (info == nullptr)
    {
        return KERN_INVALID_ARGUMENT;
    }
    info->numer = 1;
    info->denom = 1;
    return KERN_SUCCESS;
}

using Orvex::Core::ICommand;
using Orvex::System::CMessageLoop;
using OrvexTest::CFunctionCommand;
using OrvexTest::WaitUntil;

namespace
{

// An hour: a loop that went on waiting what it computed before it stopped would not fire within
// any wait of these tests.
const int kPeriodMs = 3600 * 1000;

// Returns once the loop has run every pass that the state of its timers called for: a timer due
// by now has fired. Only the scan between two passes finds timers due, and a pass goes on while
// messages keep coming, so messages cannot show that a scan happened (three synchronous calls may
// all be served in one pass). A timer of period 0 can: it is due at every scan, so its first tick
// follows a scan made after this call, one that found every other due timer too, and its second
// tick follows the pass in which they all fired.
void Settle(CMessageLoop& loop)
{
    std::atomic<int> ticks{0};
    ICommand* sentinel = new CFunctionCommand([&] { ++ticks; });
    loop.AddTimer(0, sentinel);
    EXPECT_TRUE(WaitUntil([&] { return ticks.load() >= 2; })) << "the loop ran no scan";
    loop.RemoveTimer(sentinel, true);
}

TEST(CMessageLoopClockTest, TimersThatFellDueWhileStoppedFireAtOnceOnStart)
{
    CMessageLoop loop;
    std::atomic<int> runs{0};
    CFunctionCommand timer([&] { ++runs; });
    loop.AddTimer(kPeriodMs, &timer);
    // The loop computes a wait of the whole period before it stops; the period passes while it
    // is stopped.
    ASSERT_TRUE(loop.Start());
    Settle(loop);
    loop.Stop();
    EXPECT_EQ(0, runs.load());
    Advance(kPeriodMs + 1);
    ASSERT_TRUE(loop.Start());
    EXPECT_TRUE(WaitUntil([&] { return runs.load() >= 1; })) << "the timer waited another period";
    loop.Stop();
    EXPECT_EQ(1, runs.load());
}

TEST(CMessageLoopClockTest, ATimerNotYetDueOnStartWaitsOnlyTheRestOfItsPeriod)
{
    CMessageLoop loop;
    std::atomic<int> runs{0};
    CFunctionCommand timer([&] { ++runs; });
    loop.AddTimer(kPeriodMs, &timer);
    ASSERT_TRUE(loop.Start());
    Settle(loop);
    loop.Stop();
    Advance(kPeriodMs - 1000);
    ASSERT_TRUE(loop.Start());
    Settle(loop);
    EXPECT_EQ(0, runs.load()) << "a second early";
    Advance(1000);
    Settle(loop);
    EXPECT_EQ(1, runs.load()) << "not at the end of its period";
    loop.Stop();
}

} // namespace
