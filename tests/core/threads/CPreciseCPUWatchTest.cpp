/*
 * Checks that a stopwatch reads zero until started, follows the steady clock while running and
 * holds its value once stopped.
 */
#include "core/System/CPreciseCPUWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using Orvex::System::CPreciseCPUWatch;

TEST(CPreciseCPUWatchTest, ReadsZeroUntilStarted)
{
    CPreciseCPUWatch watch;
    EXPECT_EQ(watch.GetElapsedTicks(), 0u);
    watch.Reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(watch.GetElapsedTicks(), 0u);
}

TEST(CPreciseCPUWatchTest, MeasuresMillisecondsOnTheMonotonicClock)
{
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d)
    { return std::chrono::duration<double, std::milli>(d).count(); };
    CPreciseCPUWatch watch;
    Clock::time_point beforeStart = Clock::now();
    watch.Start();
    Clock::time_point afterStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Clock::time_point beforeRead = Clock::now();
    double measured = watch.GetElapsedMilliseconds();
    Clock::time_point afterRead = Clock::now();
    // Start and the reading each lie between two clock readings, so the true time is at least
    // beforeRead - afterStart and at most afterRead - beforeStart. The 0.01 ms allows for small
    // differences in conversion.
    EXPECT_GE(measured, ms(beforeRead - afterStart) - 0.01);
    EXPECT_LE(measured, ms(afterRead - beforeStart) + 0.01);
    EXPECT_GE(measured, 20.0);

    watch.Stop();
    double frozen = watch.GetElapsedMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(watch.GetElapsedMilliseconds(), frozen);
}
