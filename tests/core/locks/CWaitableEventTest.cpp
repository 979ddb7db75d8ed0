#include "core/System/CWaitableEvent.h"

#include "WaitTiming.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Orvex::System::CWaitableEvent;

TEST(CWaitableEventTest, SetWhileNobodyWaitsReleasesExactlyOneLaterWait)
{
    CWaitableEvent event(false);
    EXPECT_TRUE(event.Set());
    EXPECT_TRUE(event.Set()); // a flag, not a counter
    bool result = false;
    EXPECT_LT(ElapsedMs([&] { result = event.Wait(60000); }), 30000);
    EXPECT_TRUE(result);
    EXPECT_GE(ElapsedMs([&] { result = event.Wait(80); }), 80) << "signal not consumed";
    EXPECT_TRUE(result); // a timeout answers true
}

TEST(CWaitableEventTest, ConstructedSignalledReleasesOneWait)
{
    CWaitableEvent event(true);
    EXPECT_TRUE(event.Wait(-1));
    EXPECT_GE(ElapsedMs([&] { event.Wait(60); }), 60);
}

TEST(CWaitableEventTest, SetReleasesOneOfTwoInfiniteWaiters)
{
    CWaitableEvent event(false);
    std::atomic<int> released(0);
    auto wait = [&]
    {
        EXPECT_TRUE(event.Wait(-1));
        ++released;
    };
    std::thread first(wait), second(wait);
    GiveOtherThreadsTime();
    event.Set();
    EXPECT_TRUE(Eventually([&] { return released.load() == 1; }));
    GiveOtherThreadsTime();
    EXPECT_EQ(1, released.load()) << "one Set released both waiters";
    event.Set();
    first.join();
    second.join();
    EXPECT_EQ(2, released.load());
}

TEST(CWaitableEventTest, SetThatEndsATimedWaitStaysPendingForTheNextWait)
{
    CWaitableEvent event(false);
    std::thread setter(
        [&]
        {
            GiveOtherThreadsTime();
            event.Set();
        });
    EXPECT_LT(ElapsedMs([&] { EXPECT_TRUE(event.Wait(20000)); }), 10000);
    setter.join();
    // The signal is still there: the next wait returns at once and takes it.
    EXPECT_LT(ElapsedMs([&] { EXPECT_TRUE(event.Wait(60000)); }), 30000);
    EXPECT_GE(ElapsedMs([&] { event.Wait(60); }), 60);
}

TEST(CWaitableEventTest, InfiniteWaitConsumesTheSetThatEndsIt)
{
    CWaitableEvent event(false);
    std::thread setter(
        [&]
        {
            GiveOtherThreadsTime();
            event.Set();
        });
    EXPECT_TRUE(event.Wait(-1));
    setter.join();
    EXPECT_GE(ElapsedMs([&] { event.Wait(60); }), 60);
}
