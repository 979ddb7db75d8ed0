#include "gui/COSXThreadInvoker.h"

#include "InvokerTestSupport.h"

#include <Foundation/Foundation.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Orvex::GUI::COSXThreadInvoker;

namespace
{

// Records the order in which commands ran (on the main thread only).
class OrderCommand : public Orvex::Core::ICommand
{
public:
    OrderCommand(std::vector<int>& order, int value) : order(order), value(value) {}
    void Execute() override { order.push_back(value); }

private:
    std::vector<int>& order;
    int value;
};

void PumpUntil(const std::atomic<bool>& done)
{
    while (!done)
    {
        CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.01, true);
    }
    PumpRunLoop();
}

} // namespace

TEST(ThreadInvokerThreads, SyncCallFromAnotherThreadReturnsAfterTheMainThreadRanIt)
{
    COSXThreadInvoker invoker(NSThread::mainThread());
    CountingCommand::Counts counts;
    std::atomic<bool> done{false};
    std::atomic<int> runsSeenByCaller{-1};
    std::thread caller(
        [&]()
        {
            EXPECT_TRUE(invoker.InvokeSync(new CountingCommand(counts), true));
            runsSeenByCaller = counts.runs.load();
            done = true;
        });
    PumpUntil(done);
    caller.join();
    EXPECT_EQ(runsSeenByCaller.load(), 1);
    EXPECT_TRUE(counts.ranOnMain.load());
    EXPECT_EQ(counts.deletions.load(), 1);
}

TEST(ThreadInvokerThreads, AsyncCallsFromOneThreadRunInTheirOrder)
{
    COSXThreadInvoker invoker(NSThread::mainThread());
    std::vector<int> order;
    std::atomic<bool> done{false};
    std::thread caller(
        [&]()
        {
            for (int i = 0; i < 20; ++i)
            {
                invoker.InvokeAsync(new OrderCommand(order, i), true);
            }
            done = true;
        });
    PumpUntil(done);
    caller.join();
    PumpRunLoop();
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
    auto* invoker = new COSXThreadInvoker(NSThread::mainThread());
    std::atomic<int> finished{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 3; ++t)
    {
        callers.emplace_back(
            [&]()
            {
                for (int i = 0; i < 50; ++i)
                {
                    invoker->InvokeAsync(new CountingCommand(counts), true);
                }
                ++finished;
            });
    }
    while (finished < 3)
    {
        CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.001, true);
        invoker->CancelPendingCalls();
    }
    for (std::thread& caller : callers)
    {
        caller.join();
    }
    delete invoker;
    PumpRunLoop();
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
    std::thread([&]() { delete invoker; }).join();
    PumpRunLoop();
    EXPECT_EQ(counts.runs.load(), 0);
    EXPECT_EQ(counts.deletions.load(), 5);
}

TEST(ThreadInvokerThreads, SyncCallToAnEndedThreadFailsAndDeletesItsCommand)
{
    NSThread* ended = nullptr;
    std::thread([&]() { ended = static_cast<NSThread*>(NSThread::currentThread()->retain()); })
        .join();
    COSXThreadInvoker invoker(ended);
    CountingCommand::Counts counts;
    EXPECT_FALSE(invoker.InvokeSync(new CountingCommand(counts), true));
    EXPECT_EQ(counts.runs.load(), 0);
    EXPECT_EQ(counts.deletions.load(), 1);
    EXPECT_EQ(invoker.GetPendingCount(), 0);
    invoker.SetThread(nullptr);
    ended->release();
}

TEST(ThreadInvokerThreads, ASyncCallCancelledWhileItsCallerWaitsIsNoSuccess)
{
    COSXThreadInvoker invoker(NSThread::mainThread());
    CountingCommand::Counts counts;
    std::atomic<bool> done{false};
    std::atomic<int> answer{-1};
    std::thread caller(
        [&]()
        {
            answer = invoker.InvokeSync(new CountingCommand(counts), true) ? 1 : 0;
            done = true;
        });
    while (invoker.GetPendingCount() == 0)
    {
        std::this_thread::yield();
    }
    invoker.CancelPendingCalls();
    PumpUntil(done);
    caller.join();
    EXPECT_EQ(0, answer.load());
    EXPECT_EQ(0, counts.runs.load());
    EXPECT_EQ(1, counts.deletions.load());
}
