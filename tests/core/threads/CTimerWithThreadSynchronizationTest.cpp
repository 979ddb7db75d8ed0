/*
 * Checks the layer that turns a provider's ticks into posts on an invoker, with both ends worked
 * by hand on one thread. A tick only queues a post; the command runs when the invoker is pumped.
 * This split lets a test remove a timer, or destroy the whole object, between the tick and the
 * run. It also gives exact counts of the ticks skipped while a post is pending.
 */
#include "core/System/CTimerWithThreadSynchronization.h"

#include "ThreadTestFakes.h"

#include <gtest/gtest.h>

#include <memory>

using Orvex::Core::ICommand;
using Orvex::System::CTimerWithThreadSynchronization;
using OrvexTest::CFunctionCommand;
using OrvexTest::CManualTimerProvider;
using OrvexTest::CPumpedInvoker;

namespace
{

// Timing ticks delivered by hand, posts queued on an invoker pumped by hand.
struct SynchroniserFixture : public ::testing::Test
{
    SynchroniserFixture()
        : synchroniser(new CTimerWithThreadSynchronization(&provider, &invoker)),
          timer([this] { ++runs; })
    {
    }

    void Tick(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            provider.TickAll();
        }
    }

    CManualTimerProvider provider;
    CPumpedInvoker invoker;
    // Held by pointer so that a test can destroy it while the provider and the invoker live on.
    std::unique_ptr<CTimerWithThreadSynchronization> synchroniser;
    int runs = 0;
    CFunctionCommand timer;
};

} // namespace

TEST_F(SynchroniserFixture, WhileAPostIsPendingSixteenTicksAreSkippedAndTheSeventeenthPostsAgain)
{
    synchroniser->AddTimer(10, &timer);
    ASSERT_EQ(provider.OnlyPeriod(), 10);

    Tick(1);
    EXPECT_EQ(invoker.posted.load(), 1);
    Tick(16);
    EXPECT_EQ(invoker.posted.load(), 1);
    Tick(1);
    EXPECT_EQ(invoker.posted.load(), 2);
    // The count of skipped ticks starts anew after the repeated post: 1 + 16 + 1 + 16 + 1 ticks
    // give 3 posts.
    Tick(16);
    EXPECT_EQ(invoker.posted.load(), 2);
    Tick(1);
    EXPECT_EQ(invoker.posted.load(), 3);

    EXPECT_EQ(invoker.Pump(), 3);
    EXPECT_EQ(runs, 3);
}

TEST_F(SynchroniserFixture, WhenEveryPostRunsBeforeTheNextTickNoTickIsSkipped)
{
    synchroniser->AddTimer(10, &timer);
    for (int i = 0; i < 40; ++i)
    {
        Tick(1);
        // Running the post before the next tick leaves nothing pending, so 40 ticks give 40 posts.
        invoker.Pump();
    }
    EXPECT_EQ(invoker.posted.load(), 40);
    EXPECT_EQ(runs, 40);
}

TEST_F(SynchroniserFixture, AddingACommandAgainOnlyChangesItsPeriod)
{
    synchroniser->AddTimer(10, &timer);
    synchroniser->AddTimer(25, &timer);
    // OnlyPeriod would answer -1 if the second call had registered another timer beside the first.
    EXPECT_EQ(provider.OnlyPeriod(), 25);
    Tick(1);
    EXPECT_EQ(invoker.posted.load(), 1);
}

TEST_F(SynchroniserFixture, APostWhoseTimerWasRemovedMeanwhileDoesNothing)
{
    synchroniser->AddTimer(10, &timer);
    Tick(1);
    ICommand* command = &timer;
    synchroniser->RemoveTimer(command, false);
    EXPECT_TRUE(provider.periods.empty());
    // The queued post is still taken and counted, but it no longer reaches the removed command.
    EXPECT_EQ(invoker.Pump(), 1);
    EXPECT_EQ(runs, 0);
}

TEST_F(SynchroniserFixture, RemoveTimerCanDeleteTheCommand)
{
    std::atomic<int> deletions{0};
    ICommand* command = new CFunctionCommand(nullptr, &deletions);
    synchroniser->AddTimer(10, command);
    synchroniser->RemoveTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(deletions.load(), 1);
}

TEST_F(SynchroniserFixture, DestroyingItUnregistersItsTimersAndLeavesPendingPostsHarmless)
{
    synchroniser->AddTimer(10, &timer);
    Tick(1);
    synchroniser.reset();
    EXPECT_TRUE(provider.periods.empty());
    EXPECT_EQ(invoker.Pump(), 1);
    EXPECT_EQ(runs, 0);
}

TEST_F(SynchroniserFixture, NullCommandsAndNegativePeriodsAreIgnored)
{
    synchroniser->AddTimer(10, nullptr);
    // A negative period is refused here, whereas the serializer raises -5 to 10.
    synchroniser->AddTimer(-1, &timer);
    EXPECT_TRUE(provider.periods.empty());
}
