/*
 * Checks an event whose signal is used up by a wait: one Set releases one wait, and repeated Sets
 * do not add up. A timed wait that is already asleep when the Set comes is the exception, as it
 * leaves the signal for the next wait. Wait answers true on a timeout too, so the tests prove that
 * a signal is gone by a short wait that has to last its full time.
 */
#include "core/System/CWaitableEvent.h"

#include "WaitTiming.h"
#include "tests/support/TestThread.h"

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
    // Takes the one signal that the two Sets left; if they were counted, the 80 ms wait below
    // would return at once.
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
    std::atomic<pid_t> firstId(0);
    std::atomic<pid_t> secondId(0);
    auto wait = [&](std::atomic<pid_t>& id)
    {
        id = OrvexTest::ThreadId();
        EXPECT_TRUE(event.Wait(-1));
        ++released;
    };
    OrvexTest::CTestThread first("a Set released the first waiter", [&] { wait(firstId); });
    OrvexTest::CTestThread second("a Set released the second waiter", [&] { wait(secondId); });
    // With both threads asleep, the single Set has two waiters to choose from.
    EXPECT_TRUE(WaitUntilBlocked(firstId));
    EXPECT_TRUE(WaitUntilBlocked(secondId));
    event.Set();
    // Either thread may be the one released, so the test counts releases and does not name a
    // thread.
    EXPECT_TRUE(Eventually([&] { return released.load() == 1; }));
    // The other one sleeps in its wait again (the released one has ended).
    EXPECT_TRUE(Eventually(
        [&]
        {
            // HasEnded is asked first because the id of an ended thread says nothing more about
            // it, and the kernel may give it to another thread.
            return (!first.HasEnded() && OrvexTest::IsBlocked(firstId.load())) ||
                   (!second.HasEnded() && OrvexTest::IsBlocked(secondId.load()));
        }));
    // Read again once the other thread is asleep, so a second release that came late would be
    // seen.
    EXPECT_EQ(1, released.load()) << "one Set released both waiters";
    event.Set();
    first.Join();
    second.Join();
    EXPECT_EQ(2, released.load());
}

TEST(CWaitableEventTest, SetThatEndsATimedWaitStaysPendingForTheNextWait)
{
    CWaitableEvent event(false);
    const std::atomic<pid_t> waiting(OrvexTest::ThreadId());
    std::thread setter(
        [&]
        {
            WaitUntilBlocked(waiting);
            // Comes while the main thread sleeps in its timed wait, which is the case that leaves
            // the signal pending.
            event.Set();
        });
    EXPECT_LT(ElapsedMs([&] { EXPECT_TRUE(event.Wait(20000)); }), 10000);
    setter.join();
    // The signal is still there: the next wait returns at once and takes it.
    EXPECT_LT(ElapsedMs([&] { EXPECT_TRUE(event.Wait(60000)); }), 30000);
    // The wait before took the pending signal, so this one runs into its timeout.
    EXPECT_GE(ElapsedMs([&] { event.Wait(60); }), 60);
}

TEST(CWaitableEventTest, InfiniteWaitConsumesTheSetThatEndsIt)
{
    CWaitableEvent event(false);
    std::atomic<bool> result(false);
    std::atomic<pid_t> waiterId(0);
    OrvexTest::CTestThread waiter("Set ended the infinite wait",
                                  [&]
                                  {
                                      waiterId = OrvexTest::ThreadId();
                                      result = event.Wait(-1);
                                  });
    EXPECT_TRUE(WaitUntilBlocked(waiterId));
    event.Set();
    waiter.Join();
    EXPECT_TRUE(result.load());
    // Unlike the timed wait above, the infinite one left no signal behind, so this wait lasts its
    // full time.
    EXPECT_GE(ElapsedMs([&] { event.Wait(60); }), 60);
}
