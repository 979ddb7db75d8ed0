/*
 * Tests a serializer that collects asynchronous commands and runs them in batches when its timer
 * ticks, while synchronous ones go straight to a target invoker. Most tests use a provider ticked
 * by hand, so a batch runs exactly when the test asks for it; the last one uses a real message
 * loop and several calling threads. Queued commands outlast a Stop and run after the next Start,
 * unless Clear drops them. The serializer's timer is on the provider only while it is started.
 */
#include "core/System/CThreadInvokerSerializer.h"
#include "core/System/CMessageLoop.h"

#include "ThreadTestFakes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using Orvex::Core::ICommand;
using Orvex::System::CMessageLoop;
using Orvex::System::CThreadInvokerSerializer;
using OrvexTest::CFunctionCommand;
using OrvexTest::CManualTimerProvider;
using OrvexTest::CPumpedInvoker;

namespace
{

struct InvokerSerializerFixture : public ::testing::Test
{
    InvokerSerializerFixture() : serializer(&target, &provider, 50) {}

    ICommand* Logging(const std::string& entry)
    {
        return new CFunctionCommand([this, entry] { log.push_back(entry); });
    }

    // The provider and the target come before the serializer, which is given their addresses and
    // must not outlive them.
    CManualTimerProvider provider;
    CPumpedInvoker target;
    CThreadInvokerSerializer serializer;
    std::vector<std::string> log;
};

} // namespace

TEST_F(InvokerSerializerFixture, AsyncInvocationsRunTogetherAtTheNextTickInCallOrder)
{
    ASSERT_TRUE(serializer.Start());
    EXPECT_FALSE(serializer.Start());
    EXPECT_EQ(provider.OnlyPeriod(), 50);
    EXPECT_TRUE(serializer.InvokeAsync(Logging("a"), true));
    EXPECT_TRUE(serializer.InvokeAsync(Logging("b"), true));
    // Goes to the target at once and so overtakes "a" and "b", which wait for the tick. The single
    // synchronous call counted on the target shows that the queued ones had not reached it that
    // way.
    EXPECT_TRUE(serializer.InvokeSync(Logging("sync"), true));
    EXPECT_TRUE(serializer.InvokeAsync(Logging("c"), true));
    EXPECT_EQ(log, (std::vector<std::string>{"sync"}));
    EXPECT_EQ(target.syncCalls.load(), 1);

    provider.TickAll();
    EXPECT_EQ(log, (std::vector<std::string>{"sync", "a", "b", "c"}));
    serializer.Stop();
}

// The batch goes on until the queue is empty, not just through the commands present when it began,
// so one tick is enough for both entries.
TEST_F(InvokerSerializerFixture, WorkQueuedDuringABatchRunsInTheSameBatch)
{
    serializer.Start();
    serializer.InvokeAsync(new CFunctionCommand(
                               [this]
                               {
                                   log.push_back("first");
                                   serializer.InvokeAsync(Logging("queued by first"), true);
                               }),
                           true);
    provider.TickAll();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "queued by first"}));
    serializer.Stop();
}

// The batch has to look again after each command whether it is still started. "waits" stays in the
// queue, the timer comes off the provider, and the first tick after the next Start runs what was
// left.
TEST_F(InvokerSerializerFixture, StopFromACommandEndsTheBatchAfterThatCommand)
{
    serializer.Start();
    serializer.InvokeAsync(new CFunctionCommand(
                               [this]
                               {
                                   log.push_back("stopper");
                                   serializer.Stop();
                               }),
                           true);
    serializer.InvokeAsync(Logging("waits"), true);
    provider.TickAll();
    EXPECT_EQ(log, (std::vector<std::string>{"stopper"}));
    EXPECT_TRUE(provider.periods.empty());

    serializer.Start();
    provider.TickAll();
    EXPECT_EQ(log, (std::vector<std::string>{"stopper", "waits"}));
    serializer.Stop();
}

// The serializer is never started, so the manual tick has no timer of its to run. Clear then
// deletes the owned command, which gives the count of 1, and only forgets the one on the stack.
TEST_F(InvokerSerializerFixture, NothingRunsWhileStoppedAndClearDeletesOwnedCommands)
{
    std::atomic<int> runs{0};
    std::atomic<int> deletions{0};
    CFunctionCommand kept([&] { ++runs; }, &deletions);
    serializer.InvokeAsync(new CFunctionCommand([&] { ++runs; }, &deletions), true);
    serializer.InvokeAsync(&kept, false);
    provider.TickAll();
    serializer.Clear();
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(deletions.load(), 1);
}

TEST_F(InvokerSerializerFixture, ChangingTheRefreshTimeReplacesTheTimerOfAStartedSerializer)
{
    // Before Start the new time is merely kept; no timer is registered until the serializer
    // starts.
    serializer.SetRefreshTime(20);
    EXPECT_TRUE(provider.periods.empty());
    serializer.Start();
    EXPECT_EQ(provider.OnlyPeriod(), 20);
    // Counts the registrations made so far, so that setting the same time again can be seen to add
    // none. A look at the periods alone would miss a timer replaced by an equal one.
    size_t registrations = provider.added.size();

    serializer.SetRefreshTime(20);
    EXPECT_EQ(provider.added.size(), registrations);
    // A negative time is ignored and the 20 stays in force.
    serializer.SetRefreshTime(-10);
    EXPECT_EQ(serializer.GetRefreshTime(), 20);
    serializer.SetRefreshTime(30);
    EXPECT_EQ(provider.OnlyPeriod(), 30);
    EXPECT_EQ(serializer.GetRefreshTime(), 30);
    EXPECT_TRUE(serializer.IsStarted());
    serializer.Stop();
}

TEST(CThreadInvokerSerializerTest, InvocationsFromManyThreadsAllRunOnTheLoopThread)
{
    CMessageLoop loop;
    CPumpedInvoker target;
    // The loop serves as the timer provider here, so the batches run in its ticks, on its thread,
    // whichever thread queued the commands.
    CThreadInvokerSerializer serializer(&target, &loop, 5);
    std::atomic<int> runs{0};
    std::atomic<int> offLoop{0};
    ASSERT_TRUE(loop.Start());
    serializer.Start();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 100; ++i)
                {
                    serializer.InvokeAsync(new CFunctionCommand(
                                               [&]
                                               {
                                                   ++runs;
                                                   offLoop += loop.IsLoopThread() ? 0 : 1;
                                               }),
                                           true);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // With the threads joined, 4 times 100 commands have been handed over; a lost one would leave
    // the count below 400 and the wait would fail.
    EXPECT_TRUE(OrvexTest::WaitUntil([&] { return runs.load() == 400; }));
    EXPECT_EQ(offLoop.load(), 0);
    serializer.Stop();
    loop.Stop();
}
