/*
 * Checks an event that stays signalled from Set until Reset and releases every wait in between.
 * Wait takes milliseconds, or -1 for no limit, and answers true on a timeout too, so the tests
 * tell a signal from a timeout by the time that passed. Upper limits are wide to allow for a
 * loaded machine, while a wait that must time out has to last its full time.
 */
#include "core/System/CEvent.h"

#include "WaitTiming.h"
#include "tests/support/TestThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Orvex::System::CEvent;

TEST(CEventTest, SetSatisfiesEveryWaitUntilReset)
{
    CEvent event(false);
    EXPECT_TRUE(event.Set());
    // Set, no wait lasts: none comes near the half minute a timed wait would take.
    for (int timeout : {-1, 0, 60000, -1})
    {
        bool result = false;
        EXPECT_LT(ElapsedMs([&] { result = event.Wait(timeout); }), 30000) << timeout;
        EXPECT_TRUE(result);
    }
    EXPECT_TRUE(event.Reset());
    // The answer would be true either way; only the full 60 ms show that Reset cleared the flag.
    EXPECT_GE(ElapsedMs([&] { event.Wait(60); }), 60);
}

TEST(CEventTest, ConstructedSignalledSatisfiesWaits)
{
    CEvent event(true);
    EXPECT_TRUE(event.Wait(-1));
}

TEST(CEventTest, InfiniteWaitAfterResetBlocksUntilTheNextSet)
{
    CEvent event(false);
    event.Set();
    event.Reset();
    std::atomic<bool> released(false);
    std::atomic<pid_t> waiterId(0);
    OrvexTest::CTestThread waiter("Set released the waiter",
                                  [&]
                                  {
                                      waiterId = OrvexTest::ThreadId();
                                      EXPECT_TRUE(event.Wait(-1));
                                      released = true;
                                  });
    EXPECT_TRUE(WaitUntilBlocked(waiterId));
    EXPECT_FALSE(released.load());
    event.Set();
    waiter.Join();
    EXPECT_TRUE(released.load());
}

TEST(CEventTest, SetReleasesEveryWaiter)
{
    CEvent event(false);
    std::atomic<int> released(0);
    std::atomic<pid_t> firstId(0);
    std::atomic<pid_t> secondId(0);
    const auto wait = [&](std::atomic<pid_t>& id)
    {
        id = OrvexTest::ThreadId();
        event.Wait(-1);
        ++released;
    };
    OrvexTest::CTestThread first("Set released the first waiter", [&] { wait(firstId); });
    OrvexTest::CTestThread second("Set released the second waiter", [&] { wait(secondId); });
    // Both threads must be asleep before the Set. One that came later would pass just because the
    // flag is still set, and would not show that sleeping waiters are woken.
    EXPECT_TRUE(WaitUntilBlocked(firstId));
    EXPECT_TRUE(WaitUntilBlocked(secondId));
    EXPECT_EQ(0, released.load());
    event.Set();
    first.Join();
    second.Join();
    EXPECT_EQ(2, released.load());
}

TEST(CEventTest, TimedWaitOnClearEventAnswersTrueAfterTheFullTimeout)
{
    CEvent event(false);
    bool result = false;
    EXPECT_LT(ElapsedMs([&] { result = event.Wait(0); }), 30000);
    EXPECT_TRUE(result); // running out of time answers like a Set
    EXPECT_GE(ElapsedMs([&] { result = event.Wait(80); }), 80) << "flag left clear by Wait(0)";
    EXPECT_TRUE(result);
}

TEST(CEventTest, SetEndsATimedWaitEarly)
{
    CEvent event(false);
    // The id of the main thread, which does the waiting below. It is read here because inside the
    // setter the call would give the setter's own id.
    const std::atomic<pid_t> waiting(OrvexTest::ThreadId());
    std::thread setter(
        [&]
        {
            // Holds the Set back until the main thread sleeps; an earlier one would only test a
            // wait on an event already set.
            WaitUntilBlocked(waiting);
            event.Set();
        });
    bool result = false;
    // Ending in under half of the 20 seconds shows that the Set ended the wait and not the
    // timeout.
    EXPECT_LT(ElapsedMs([&] { result = event.Wait(20000); }), 10000);
    EXPECT_TRUE(result);
    setter.join();
}
