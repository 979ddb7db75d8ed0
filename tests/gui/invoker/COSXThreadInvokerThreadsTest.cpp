/*
 * Checks the thread invoker with calls, cancellation and destruction coming from different
 * threads. In most tests the main thread is the target: workers hand commands over, and the main
 * thread runs them by turning its run loop. A synchronous caller blocks until its command has run
 * or been dropped, so the main thread must keep pumping while it waits for such a worker. Counters
 * and sentinel values then show whether each command ran and was deleted.
 */
#include "gui/COSXThreadInvoker.h"

#include "InvokerTestSupport.h"
#include "tests/support/TestThread.h"
#include "tests/support/WaitFor.h"

#include <Foundation/Foundation.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using Orvex::GUI::COSXThreadInvoker;

namespace
{

// Records the order in which commands ran (on the main thread only).
class OrderCommand : public Orvex::Core::ICommand
{
public:
    // The vector is shared without a lock. That holds because commands append on the main thread
    // only, which also reads the result.
    OrderCommand(std::vector<int>& order, int value) : order(order), value(value) {}
    void Execute() override { order.push_back(value); }

private:
    std::vector<int>& order;
    int value;
};

// Runs the main loop until the thread has ended, then the calls left on it.
void PumpUntilEnded(OrvexTest::CTestThread& caller)
{
    // Turns the loop in slices of at most 10 ms while waiting. A plain join would deadlock with a
    // worker whose synchronous call needs this thread.
    caller.Join([] { CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.01, true); });
    PumpRunLoop();
}

} // namespace

TEST(ThreadInvokerThreads, SyncCallFromAnotherThreadReturnsAfterTheMainThreadRanIt)
{
    COSXThreadInvoker invoker(NSThread::mainThread());
    CountingCommand::Counts counts;
    // Starts at -1 so that a caller that never got this far differs from one that saw 0 runs.
    std::atomic<int> runsSeenByCaller{-1};
    OrvexTest::CTestThread caller("the waiting call returned",
                                  [&]()
                                  {
                                      EXPECT_TRUE(
                                          invoker.InvokeSync(new CountingCommand(counts), true));
                                      // Read straight after InvokeSync returns, so a value of 1
                                      // proves that the command ran before the caller went on.
                                      runsSeenByCaller = counts.runs.load();
                                  });
    PumpUntilEnded(caller);
    EXPECT_EQ(runsSeenByCaller.load(), 1);
    EXPECT_TRUE(counts.ranOnMain.load());
    EXPECT_EQ(counts.deletions.load(), 1);
}

TEST(ThreadInvokerThreads, AsyncCallsFromOneThreadRunInTheirOrder)
{
    COSXThreadInvoker invoker(NSThread::mainThread());
    std::vector<int> order;
    OrvexTest::CTestThread caller("the calls were handed over",
                                  [&]()
                                  {
                                      for (int i = 0; i < 20; ++i)
                                      {
                                          invoker.InvokeAsync(new OrderCommand(order, i), true);
                                      }
                                  });
    PumpUntilEnded(caller);
    PumpRunLoop();
    // Stops the test on a wrong size, since the loop below would otherwise index past the end.
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(order[i], i);
    }
}

// Calls from several threads while the owner cancels them: each owned command is either run
// or deleted unrun, exactly once.
TEST(ThreadInvokerThreads, CancellingWhileOtherThreadsInvokeRunsOrDropsEachCallOnce)
{
    CountingCommand::Counts counts;
    // Allocated on the heap so that it can be deleted before the last pump, when callbacks may
    // still be queued.
    auto* invoker = new COSXThreadInvoker(NSThread::mainThread());
    std::atomic<int> finished{0};
    std::vector<std::unique_ptr<OrvexTest::CTestThread>> callers;
    for (int t = 0; t < 3; ++t)
    {
        callers.push_back(std::make_unique<OrvexTest::CTestThread>(
            "a caller handed its calls over",
            [&]()
            {
                for (int i = 0; i < 50; ++i)
                {
                    invoker->InvokeAsync(new CountingCommand(counts), true);
                }
                ++finished;
            }));
    }
    EXPECT_TRUE(OrvexTest::WaitFor([&] { return finished == 3; }, OrvexTest::kPatience,
                                   [&]
                                   {
                                       // Each polling pass runs the loop for up to 1 ms and then
                                       // cancels, so running, dropping and handing over overlap.
                                       CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.001, true);
                                       invoker->CancelPendingCalls();
                                   }))
        << "the callers never all handed their calls over";
    // The callers use the invoker through a captured reference, so all of them must have ended
    // before it is deleted.
    for (auto& caller : callers)
    {
        caller->Join();
    }
    delete invoker;
    PumpRunLoop();
    // 3 callers with 50 calls each make 150 commands, each deleted exactly once. How many of them
    // ran depends on timing, so runs only has an upper bound.
    EXPECT_EQ(counts.deletions.load(), 150);
    EXPECT_LE(counts.runs.load(), 150);
}

// The invoker goes away on another thread while its callbacks wait on the main loop.
TEST(ThreadInvokerThreads, InvokerDestroyedOnAnotherThreadLeavesItsCallbacksHarmless)
{
    CountingCommand::Counts counts;
    auto* invoker = new COSXThreadInvoker(NSThread::mainThread());
    for (int i = 0; i < 5; ++i)
    {
        invoker->InvokeAsync(new CountingCommand(counts), true);
    }
    // Joined at once, so the destruction is complete before the loop is pumped below.
    OrvexTest::CTestThread("the invoker's destruction returned", [&]() { delete invoker; }).Join();
    PumpRunLoop();
    EXPECT_EQ(counts.runs.load(), 0);
    EXPECT_EQ(counts.deletions.load(), 5);
}

TEST(ThreadInvokerThreads, SyncCallToAnEndedThreadFailsAndDeletesItsCommand)
{
    NSThread* ended = nullptr;
    // The retain keeps the NSThread object alive after its thread has ended, and the join makes
    // sure that it has ended.
    std::thread([&]() { ended = static_cast<NSThread*>(NSThread::currentThread()->retain()); })
        .join();
    COSXThreadInvoker invoker(ended);
    CountingCommand::Counts counts;
    EXPECT_FALSE(invoker.InvokeSync(new CountingCommand(counts), true));
    EXPECT_EQ(counts.runs.load(), 0);
    EXPECT_EQ(counts.deletions.load(), 1);
    EXPECT_EQ(invoker.GetPendingCount(), 0);
    // The invoker lets go of the thread before the reference taken above is released.
    invoker.SetThread(nullptr);
    ended->release();
}

TEST(ThreadInvokerThreads, ASyncCallCancelledWhileItsCallerWaitsIsNoSuccess)
{
    COSXThreadInvoker invoker(NSThread::mainThread());
    CountingCommand::Counts counts;
    std::atomic<int> answer{-1};
    OrvexTest::CTestThread caller(
        "the cancelled waiting call returned",
        [&]() { answer = invoker.InvokeSync(new CountingCommand(counts), true) ? 1 : 0; });
    // The call must be queued before it is cancelled. An earlier cancellation would drop nothing,
    // and the pumping below would then run the command.
    EXPECT_TRUE(OrvexTest::WaitFor([&] { return invoker.GetPendingCount() != 0; }))
        << "the waiting call never became pending";
    invoker.CancelPendingCalls();
    PumpUntilEnded(caller);
    // 0 means that InvokeSync returned false; -1 would mean that it never returned.
    EXPECT_EQ(0, answer.load());
    EXPECT_EQ(0, counts.runs.load());
    EXPECT_EQ(1, counts.deletions.load());
}
