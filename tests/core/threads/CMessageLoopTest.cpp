/*
 * Tests a message loop that runs queued commands and periodic timers on a thread of its own.
 * Commands are handed over with or without waiting, and a flag says whether the loop is to delete
 * them; counters of runs and deletions show what became of them. Starting, stopping and removing
 * timers are tried from outside and from commands on the loop thread. The tests wait on gates,
 * counters and further timers for the loop's progress, and commands that capture locals by
 * reference must be finished or removed before those locals go.
 */
#include "core/System/CMessageLoop.h"

#include "ThreadTestFakes.h"
#include "tests/support/TestThread.h"
#include "tests/support/ThreadState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Orvex::Core::ICommand;
using Orvex::System::CMessageLoop;
using OrvexTest::CFunctionCommand;
using OrvexTest::CGate;
using OrvexTest::WaitUntil;

namespace
{

// Returns once a timer of the period, added now, has ticked the times: a timer of that period or
// a shorter one that was still live would have ticked meanwhile too. A wait on the loop's
// progress, not on the machine's time.
void RunTimersFor(CMessageLoop& loop, int periodMs, int ticks)
{
    std::atomic<int> runs{0};
    CFunctionCommand witness([&] { ++runs; });
    loop.AddTimer(periodMs, &witness);
    // Waiting for several ticks gives a leftover timer of the same period its chance to show
    // itself.
    EXPECT_TRUE(WaitUntil([&] { return runs.load() >= ticks; })) << "the witness timer stalled";
    // RemoveTimer takes the pointer by reference and may clear it, so it needs a variable of type
    // ICommand*. The removal must come before the return, because the witness lives on this stack
    // frame.
    ICommand* command = &witness;
    loop.RemoveTimer(command, false);
}

// A log that the loop thread and the test thread share.
class CSharedLog
{
public:
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(entry);
    }
    std::vector<std::string> Get()
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The copy is made before the lock is released, so the caller can go through it while the
        // loop thread adds more.
        return entries;
    }
    size_t Size()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return entries.size();
    }

private:
    std::mutex mutex;
    std::vector<std::string> entries;
};

// Returns a new command that the caller must hand over as owned. The entry is copied into it, but
// the log is held by reference and must still exist when the command runs.
ICommand* Logging(CSharedLog& log, const std::string& entry)
{
    return new CFunctionCommand([&log, entry] { log.Add(entry); });
}

} // namespace

TEST(CMessageLoopTest, RunsCommandsOnItsThreadInTheOrderTheyWereHandedOver)
{
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    CSharedLog log;
    std::atomic<int> onLoopThread{0};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(loop.InvokeAsync(new CFunctionCommand(
                                         [&, i]
                                         {
                                             onLoopThread += loop.IsLoopThread() ? 1 : 0;
                                             log.Add(std::to_string(i));
                                         }),
                                     true));
    }
    // The synchronous call queues behind the five others and returns after its own run, so the log
    // is complete when it is read.
    EXPECT_TRUE(loop.InvokeSync(Logging(log, "sync"), true));
    EXPECT_EQ(log.Get(), (std::vector<std::string>{"0", "1", "2", "3", "4", "sync"}));
    EXPECT_EQ(onLoopThread.load(), 5);
    EXPECT_FALSE(loop.IsLoopThread());
    loop.Stop();
}

TEST(CMessageLoopTest, StartingARunningLoopIsRefused)
{
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    EXPECT_FALSE(loop.Start());
    // Starts as true so that a command that never ran fails the test just as an accepted Start
    // would.
    bool startedFromLoop = true;
    loop.InvokeSync(new CFunctionCommand([&] { startedFromLoop = loop.Start(); }), true);
    EXPECT_FALSE(startedFromLoop);
    loop.Stop();
    EXPECT_FALSE(loop.IsThreadActive());
}

// A synchronous call made on the loop thread cannot wait for the queue, since the command making
// it is what holds the queue up. It therefore runs in place: "nested" comes before "after nested",
// though "queued" was handed over first.
TEST(CMessageLoopTest, InvokeSyncFromTheLoopThreadRunsAtOnceBeforeQueuedMessages)
{
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    CSharedLog log;
    loop.InvokeSync(new CFunctionCommand(
                        [&]
                        {
                            loop.InvokeAsync(Logging(log, "queued"), true);
                            EXPECT_TRUE(loop.InvokeSync(Logging(log, "nested"), true));
                            log.Add("after nested");
                        }),
                    true);
    // An empty command queued behind "queued": when this call returns, that entry has been logged.
    loop.InvokeSync(new CFunctionCommand(nullptr), true);
    EXPECT_EQ(log.Get(), (std::vector<std::string>{"nested", "after nested", "queued"}));
    loop.Stop();
}

TEST(CMessageLoopTest, StopFromTheLoopThreadReturnsAtOnceAndStartRunsWhatIsStillQueued)
{
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    CSharedLog log;
    CGate stopReturned;
    loop.InvokeAsync(new CFunctionCommand(
                         [&]
                         {
                             // This command is still running on the loop thread, so Stop must
                             // return without waiting for that thread to end. The gate opened next
                             // shows that it did.
                             loop.Stop();
                             stopReturned.Open();
                             // Queued behind the stop: it waits for the next Start.
                             loop.InvokeAsync(Logging(log, "later"), true);
                         }),
                     true);
    ASSERT_TRUE(stopReturned.Wait());
    ASSERT_TRUE(WaitUntil([&] { return !loop.IsThreadActive(); }));
    EXPECT_EQ(log.Size(), 0u);

    ASSERT_TRUE(loop.Start());
    // Runs behind the command left over from before the stop, so its return means that "later" has
    // had its turn.
    ASSERT_TRUE(loop.InvokeSync(new CFunctionCommand(nullptr), true));
    EXPECT_EQ(log.Get(), (std::vector<std::string>{"later"}));
    loop.Stop();
}

// The gate opens while the stopping command is still on the old thread, so the next Start often
// arrives before that thread has ended. It must then wait and succeed, not refuse as it does for a
// loop that is running. The rounds repeat this because the overlap depends on timing.
TEST(CMessageLoopTest, StartRightAfterAStopFromTheLoopThreadWaitsForTheOldThread)
{
    CMessageLoop loop;
    for (int round = 0; round < 20; ++round)
    {
        ASSERT_TRUE(loop.Start()) << "round " << round;
        CGate stopped;
        loop.InvokeAsync(new CFunctionCommand(
                             [&]
                             {
                                 loop.Stop();
                                 stopped.Open();
                             }),
                         true);
        ASSERT_TRUE(stopped.Wait());
    }
    // No Stop follows, so the destructor meets a loop that is still running.
    ASSERT_TRUE(loop.Start());
    EXPECT_TRUE(loop.InvokeSync(new CFunctionCommand(nullptr), true));
}

// Covers a loop that was never started and one that was stopped. A refusal still settles
// ownership: the command handed over as owned is deleted, which makes the count 1, and the one on
// the stack is left alone, so the count stays there.
TEST(CMessageLoopTest, InvokeSyncOnALoopThatDoesNotRunIsRefusedAndDeletesAnOwnedCommand)
{
    CMessageLoop loop;
    std::atomic<int> runs{0};
    std::atomic<int> deletions{0};
    EXPECT_FALSE(loop.InvokeSync(new CFunctionCommand([&] { ++runs; }, &deletions), true));
    EXPECT_EQ(deletions.load(), 1);

    ASSERT_TRUE(loop.Start());
    loop.Stop();
    CFunctionCommand kept([&] { ++runs; }, &deletions);
    EXPECT_FALSE(loop.InvokeSync(&kept, false));
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(deletions.load(), 1);
}

TEST(CMessageLoopTest, ACallerWaitingWhileTheLoopStopsIsReleasedAndToldItDidNotRun)
{
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    // One gate tells the test that the loop is inside the busy command, the other holds it there
    // until the second call is waiting.
    CGate busy, release;
    // The busy command stops the loop before it returns, so the call queued behind it never
    // runs: the waiting caller must be released.
    loop.InvokeAsync(new CFunctionCommand(
                         [&]
                         {
                             busy.Open();
                             release.Wait();
                             loop.Stop();
                         }),
                     true);
    ASSERT_TRUE(busy.Wait());

    std::atomic<int> runs{0};
    std::atomic<int> deletions{0};
    // Three outcomes are kept apart: -1 while the call has not returned, 0 for refused and 1 for
    // run.
    std::atomic<int> result{-1};
    std::atomic<pid_t> callerId{0};
    OrvexTest::CTestThread caller("the waiting caller was released",
                                  [&]
                                  {
                                      CFunctionCommand* command =
                                          new CFunctionCommand([&] { ++runs; }, &deletions);
                                      // Stored just before the call, so that the test can watch
                                      // this very thread and see it block.
                                      callerId = OrvexTest::ThreadId();
                                      result = loop.InvokeSync(command, true) ? 1 : 0;
                                  });
    // The caller waits in its call before the loop stops.
    EXPECT_TRUE(WaitUntil([&] { return callerId != 0 && OrvexTest::IsBlocked(callerId); }))
        << "the caller never waited in its call";
    release.Open();
    caller.Join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(deletions.load(), 1);
}

// The loop is never started, so both commands are still queued when the inner block ends. The
// count of 1 belongs to the owned command; the other one outlives the loop and is still there at
// the check.
TEST(CMessageLoopTest, DestructorDeletesOwnedQueuedCommandsWithoutRunningThem)
{
    std::atomic<int> runs{0};
    std::atomic<int> deletions{0};
    CFunctionCommand kept([&] { ++runs; }, &deletions);
    {
        CMessageLoop loop;
        loop.InvokeAsync(new CFunctionCommand([&] { ++runs; }, &deletions), true);
        loop.InvokeAsync(&kept, false);
    }
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(deletions.load(), 1);
}

TEST(CMessageLoopTest, ATimerFiresOnePeriodAfterItWasAddedToAnIdleLoop)
{
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    std::atomic<bool> fired{false};
    std::atomic<bool> onLoopThread{false};
    // Read before AddTimer, so the measured time can only be longer than the timer's own wait and
    // the lower bound of 100 ms holds.
    auto added = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point firedAt;
    CFunctionCommand timer(
        [&]
        {
            // Only the first tick is recorded. Time and thread are written before the flag is set,
            // and later ticks leave them alone, so the test thread can read the plain time point
            // once it has seen the flag.
            if (!fired)
            {
                firedAt = std::chrono::steady_clock::now();
                onLoopThread = loop.IsLoopThread();
                fired = true;
            }
        });
    loop.AddTimer(100, &timer);
    ASSERT_TRUE(WaitUntil([&] { return fired.load(); }));
    ICommand* command = &timer;
    loop.RemoveTimer(command, false);
    EXPECT_GE(firedAt - added, std::chrono::milliseconds(100));
    // Not a speed test: only a loop that slept on without looking at the new timer comes near.
    EXPECT_LT(firedAt - added, std::chrono::seconds(30));
    EXPECT_TRUE(onLoopThread.load());
    loop.Stop();
}

TEST(CMessageLoopTest, NegativePeriodsAndNullCommandsAreRefused)
{
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    std::atomic<int> runs{0};
    CFunctionCommand timer([&] { ++runs; });
    // Refusal shows in the run count staying at 0. The null command has nothing to count; there
    // the loop only has to go on serving the timer added after it.
    loop.AddTimer(-5, &timer);
    loop.AddTimer(10, nullptr);
    // A timer added after them has run a few periods: by then a refused one would have too.
    std::atomic<int> laterRuns{0};
    CFunctionCommand later([&] { ++laterRuns; });
    loop.AddTimer(10, &later);
    ASSERT_TRUE(WaitUntil([&] { return laterRuns.load() >= 3; }));
    ICommand* command = &later;
    loop.RemoveTimer(command, false);
    EXPECT_EQ(runs.load(), 0);
    loop.Stop();
}

TEST(CMessageLoopTest, ASlowTimerRunsAgainAfterItsRunWithoutMakingUpMissedPeriods)
{
    CMessageLoop loop;
    std::atomic<int> runs{0};
    CFunctionCommand timer(
        [&]
        {
            ++runs;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        });
    loop.AddTimer(10, &timer);
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(loop.Start());
    ASSERT_TRUE(WaitUntil([&] { return runs.load() >= 3; }));
    ICommand* command = &timer;
    loop.RemoveTimer(command, false);
    auto elapsed = std::chrono::steady_clock::now() - started;
    // Read after the removal, when no further run can add to it.
    int total = runs.load();
    // Each run takes 30 ms: at most one run per 30 ms, however late the loop got to them.
    EXPECT_LE(total, elapsed / std::chrono::milliseconds(30) + 1);
    EXPECT_GE(total, 3);
    loop.Stop();
}

// A period of 0 makes the timer due at every scan, and the short sleep in its command makes it
// likely that the removal meets a tick in progress. The flag is set only after RemoveTimer has
// returned, so a tick that was already running does not count as a late call.
TEST(CMessageLoopTest, AfterRemoveTimerReturnsTheCommandIsNeverCalledAgain)
{
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    for (int round = 0; round < 20; ++round)
    {
        std::atomic<int> runs{0};
        std::atomic<bool> removed{false};
        std::atomic<bool> calledAfterRemoval{false};
        CFunctionCommand* timer = new CFunctionCommand(
            [&]
            {
                if (removed)
                {
                    calledAfterRemoval = true;
                }
                ++runs;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            });
        loop.AddTimer(0, timer);
        ASSERT_TRUE(WaitUntil([&] { return runs.load() > 0; }));
        ICommand* command = timer;
        loop.RemoveTimer(command, true);
        removed = true;
        // An owned command is deleted by the removal, and the caller's pointer is cleared with it.
        EXPECT_EQ(command, nullptr);
        RunTimersFor(loop, 0, 3);
        EXPECT_FALSE(calledAfterRemoval.load()) << "round " << round;
    }
    loop.Stop();
}

TEST(CMessageLoopTest, ATimerRemovedDuringItsOwnOrAnotherTimersTickIsNotCalledAgain)
{
    CMessageLoop loop;
    std::atomic<int> selfRuns{0};
    std::atomic<int> selfDeletions{0};
    std::atomic<int> victimRuns{0};
    CFunctionCommand victim([&] { ++victimRuns; });
    // Declared ahead of the command because the command's own code refers to it. The loop starts
    // only after it has been assigned, so no tick sees it null.
    ICommand* self = nullptr;
    self = new CFunctionCommand(
        [&]
        {
            ++selfRuns;
            ICommand* other = &victim;
            loop.RemoveTimer(other, false);
            // Deleted once this tick has returned.
            loop.RemoveTimer(self, true);
        },
        &selfDeletions);
    loop.AddTimer(20, self);
    loop.AddTimer(20, &victim);
    ASSERT_TRUE(loop.Start());
    // Waits for the deletion and not for the run: the deletion comes after the tick has returned,
    // so both removals have been made by then.
    ASSERT_TRUE(WaitUntil([&] { return selfDeletions.load() == 1; }));
    int victimRunsAtRemoval = victimRuns.load();
    RunTimersFor(loop, 20, 3);
    EXPECT_EQ(selfRuns.load(), 1);
    EXPECT_EQ(victimRuns.load(), victimRunsAtRemoval);
    // Both timers have the same period and either may go first, so the victim has run once or not
    // at all when it is removed.
    EXPECT_LE(victimRunsAtRemoval, 1);
    loop.Stop();
}

// Two mistakes would show here. If the old period of 10000 ms stayed, three runs would take half a
// minute; if a second entry were made, the single removal would leave one ticking and the total
// would go on rising beside the witness timer.
TEST(CMessageLoopTest, ReAddingATimerChangesItsPeriodWithoutASecondEntry)
{
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    std::atomic<int> runs{0};
    CFunctionCommand timer([&] { ++runs; });
    loop.AddTimer(10000, &timer);
    loop.AddTimer(10, &timer);
    ASSERT_TRUE(WaitUntil([&] { return runs.load() >= 3; }));
    ICommand* command = &timer;
    loop.RemoveTimer(command, false);
    int total = runs.load();
    RunTimersFor(loop, 10, 3);
    EXPECT_EQ(runs.load(), total);
    loop.Stop();
}

// A removal can arrive while the tick is itself adding and removing timers. If either side kept a
// lock that the other needs while waiting for it, both would stand still, and the test would hang
// instead of failing an expectation.
TEST(CMessageLoopTest, RemovingATimerFromAnotherThreadWhileItsTickChangesTimersDoesNotDeadlock)
{
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    CFunctionCommand helper(nullptr);
    std::atomic<int> runs{0};
    CFunctionCommand busy(
        [&]
        {
            ++runs;
            // Adds and removes timers from inside a tick while the test thread removes this one.
            loop.AddTimer(1000, &helper);
            ICommand* command = &helper;
            loop.RemoveTimer(command, false);
        });
    // At least 200 rounds, and on a busy machine more, until some tick has overlapped a removal.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int round = 0;
         round < 200 || (runs.load() == 0 && std::chrono::steady_clock::now() < deadline); ++round)
    {
        loop.AddTimer(0, &busy);
        std::this_thread::yield();
        ICommand* command = &busy;
        loop.RemoveTimer(command, false);
    }
    EXPECT_GT(runs.load(), 0);
    loop.Stop();
}

TEST(CMessageLoopTest, TheEmbeddedSerializerRunsItsTimersOnTheLoopThread)
{
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    std::atomic<int> onLoop{0};
    std::atomic<int> offLoop{0};
    CFunctionCommand timer([&] { (loop.IsLoopThread() ? onLoop : offLoop)++; });
    // The serializer's timers are added and later removed by commands on the loop thread. Once the
    // synchronous removal has returned, the timer on the stack is no longer registered and the
    // counts are final.
    loop.InvokeSync(new CFunctionCommand([&] { loop.GetTimerSerializer().AddTimer(10, &timer); }),
                    true);
    ASSERT_TRUE(WaitUntil([&] { return onLoop.load() >= 3; }));
    loop.InvokeSync(new CFunctionCommand(
                        [&]
                        {
                            ICommand* command = &timer;
                            loop.GetTimerSerializer().RemoveTimer(command, false);
                        }),
                    true);
    EXPECT_EQ(offLoop.load(), 0);
    loop.Stop();
}
