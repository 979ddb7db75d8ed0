/*
 * Exercises a timer that measures its periods on a thread of its own and posts due commands to an
 * invoker instead of running them. The test pumps that invoker by hand, so the commands run on the
 * test's thread, and it waits on the invoker's post count instead of sleeping. While a post is
 * pending the timer skips 16 ticks before it posts again, which one test measures and another has
 * to work around.
 */
#include "core/System/CThreadedTimer.h"

#include "ThreadTestFakes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using Orvex::Core::ICommand;
using Orvex::System::CThreadedTimer;
using OrvexTest::CFunctionCommand;
using OrvexTest::CPumpedInvoker;
using OrvexTest::WaitUntil;

// The test thread plays the main thread: it pumps the invoker, so timer commands run on it.
TEST(CThreadedTimerTest, TicksAreTimedOnItsThreadAndRunOnTheInvokersThread)
{
    CPumpedInvoker invoker;
    CThreadedTimer timer(&invoker, true);
    std::thread::id ranOn;
    // A plain int is enough because only Pump, on this thread, runs the command.
    int runs = 0;
    CFunctionCommand command(
        [&]
        {
            ranOn = std::this_thread::get_id();
            ++runs;
        });
    timer.AddTimer(10, &command);
    while (runs < 3)
    {
        ASSERT_TRUE(invoker.WaitForPosted(invoker.posted.load() + 1));
        invoker.Pump();
    }
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // RemoveTimer takes a reference to an ICommand pointer, so it needs a variable of exactly that
    // type. The command lives on the stack, hence no deletion.
    ICommand* pointer = &command;
    timer.RemoveTimer(pointer, false);
    timer.SetEnabled(false);
}

TEST(CThreadedTimerTest, ABusyInvokerGetsAPostOnlyEverySeventeenTicks)
{
    CPumpedInvoker invoker;
    CThreadedTimer timer(&invoker, true);
    CFunctionCommand command(nullptr);
    auto added = std::chrono::steady_clock::now();
    timer.AddTimer(10, &command);
    // Nothing is pumped, so the first tick posts and the second post comes 17 periods later, on
    // tick 18.
    ASSERT_TRUE(invoker.WaitForPosted(2));
    timer.SetEnabled(false);
    // If 180 ms passed, 180 / 10 + 1 gives 19 ticks, 19 / 17 cuts to 1, and the added 1 allows 2
    // posts.
    double elapsedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - added).count();
    // At most elapsed / 10 + 1 ticks happened, and only the first of every 17 posted.
    EXPECT_LE(invoker.posted.load(), static_cast<int>((elapsedMs / 10.0 + 1.0) / 17.0) + 1);
    EXPECT_GE(elapsedMs, 17 * 10 * 0.9);
    ICommand* pointer = &command;
    timer.RemoveTimer(pointer, false);
}

TEST(CThreadedTimerTest, DisablingReturnsAfterTheTimingThreadEndedAndNotifiesOncePerChange)
{
    CPumpedInvoker invoker;
    CThreadedTimer timer(&invoker, true);
    int notifications = 0;
    CFunctionCommand listener([&] { ++notifications; });
    timer.GetEnableChangedEventProvider().AddListener(&listener);
    CFunctionCommand command(nullptr);
    timer.AddTimer(10, &command);
    ASSERT_TRUE(invoker.WaitForPosted(1));

    timer.SetEnabled(false);
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.IsEnabled());
    // Leaves no post pending: a timer that was still running would otherwise skip ticks and look
    // stopped.
    invoker.Pump();
    int posted = invoker.posted.load();
    {
        // A timer of the same period on a thread of its own: once it has posted twice to an
        // idle invoker, the disabled one would have posted meanwhile too, had it gone on.
        CPumpedInvoker witnessInvoker;
        CThreadedTimer witness(&witnessInvoker, true);
        CFunctionCommand witnessCommand(nullptr);
        witness.AddTimer(10, &witnessCommand);
        ASSERT_TRUE(witnessInvoker.WaitForPosted(1));
        witnessInvoker.Pump();
        ASSERT_TRUE(witnessInvoker.WaitForPosted(2));
        ICommand* witnessPointer = &witnessCommand;
        witness.RemoveTimer(witnessPointer, false);
        witness.SetEnabled(false);
    }
    EXPECT_EQ(invoker.posted.load(), posted);

    timer.SetEnabled(true);
    timer.SetEnabled(true);
    EXPECT_TRUE(invoker.WaitForPosted(posted + 1));
    // Four calls but two changes of state, off and on, so two notifications.
    EXPECT_EQ(notifications, 2);

    ICommand* pointer = &command;
    // The timer is enabled again, and the command, declared later, is destroyed before it, so it
    // has to be removed first.
    timer.RemoveTimer(pointer, false);
    timer.GetEnableChangedEventProvider().RemoveListener(&listener);
}

TEST(CThreadedTimerTest, DestroyingAnEnabledTimerLeavesQueuedTicksHarmless)
{
    CPumpedInvoker invoker;
    int runs = 0;
    CFunctionCommand command([&] { ++runs; });
    {
        CThreadedTimer timer(&invoker, false);
        timer.AddTimer(10, &command);
        timer.SetEnabled(true);
        ASSERT_TRUE(invoker.WaitForPosted(1));
    }
    EXPECT_GE(invoker.Pump(), 1);
    // The queued posts outlive the timer and are still pumped, but none of them reaches the
    // command.
    EXPECT_EQ(runs, 0);
}
