#include "core/System/CThread.h"
#include "core/System/CCommandThread.h"

#include "ThreadTestFakes.h"
#include "tests/support/ThreadState.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

using Orvex::System::CCommandThread;
using Orvex::System::CThread;
using OrvexTest::CFunctionCommand;
using OrvexTest::CGate;

namespace
{

struct BlockingWork
{
    CGate release;
    std::atomic<int> runs{0};
    std::atomic<bool> finished{false};

    static int Run(void* userData)
    {
        BlockingWork* work = static_cast<BlockingWork*>(userData);
        ++work->runs;
        work->release.Wait();
        work->finished = true;
        return 42;
    }
};

} // namespace

TEST(CThreadTest, NullFunctionThreadEndsAtOnce)
{
    CThread thread(nullptr, nullptr, true);
    thread.Join(-1);
    EXPECT_FALSE(thread.IsCurrentThread());
}

TEST(CThreadTest, OnlyAnUnlimitedJoinWaits)
{
    BlockingWork work;
    CThread thread(&BlockingWork::Run, &work, true);
    // A join with a limit does not wait for it: it comes back long before a minute.
    auto before = std::chrono::steady_clock::now();
    thread.Join(60000);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
    EXPECT_FALSE(work.finished.load());
    work.release.Open();
    thread.Join(-1);
    EXPECT_TRUE(work.finished.load());
    thread.Join(-1); // already joined: returns at once
}

TEST(CThreadTest, StartingWhileTheThreadRunsIsRefusedAndStartingAfterItEndedRunsAgain)
{
    BlockingWork work;
    CThread thread(&BlockingWork::Run, &work, false);
    ASSERT_EQ(thread.Start(), 0);
    EXPECT_EQ(thread.Start(), EBUSY);
    work.release.Open();
    ASSERT_TRUE(OrvexTest::WaitUntil([&] { return work.finished.load(); }));
    // Ended but not joined: the old thread is reclaimed and a new one runs.
    ASSERT_EQ(thread.Start(), 0);
    thread.Join(-1);
    EXPECT_EQ(work.runs.load(), 2);
}

TEST(CThreadTest, CancelWithoutThreadFails)
{
    CThread thread(nullptr, nullptr, false);
    EXPECT_EQ(thread.Cancel(), ESRCH);
}

TEST(CThreadTest, DestroyingWhileTheFunctionRunsWaitsForIt)
{
    BlockingWork work;
    std::thread opener;
    const pid_t self = OrvexTest::ThreadId();
    {
        CThread thread(&BlockingWork::Run, &work, true);
        ASSERT_TRUE(OrvexTest::WaitUntil([&] { return work.runs.load() == 1; }));
        // The function is let go once the destructor waits for it.
        opener = std::thread(
            [&]
            {
                OrvexTest::WaitUntil([&] { return OrvexTest::IsBlocked(self); });
                work.release.Open();
            });
    }
    EXPECT_TRUE(work.finished.load());
    opener.join();
}

TEST(CCommandThreadTest, IsCurrentThreadOnlyInsideItsCommand)
{
    std::atomic<int> inside{-1};
    CCommandThread* threadPointer = nullptr;
    CGate ready;
    CCommandThread thread(new CFunctionCommand(
                              [&]
                              {
                                  ready.Wait();
                                  inside = threadPointer->IsCurrentThread() ? 1 : 0;
                              }),
                          1, true);
    threadPointer = &thread;
    ready.Open();
    thread.Join(-1);
    EXPECT_EQ(inside.load(), 1);
    EXPECT_FALSE(thread.IsCurrentThread());
}

TEST(CCommandThreadTest, DeletesItsCommandOnlyWhenOwned)
{
    for (int owned : {1, 0})
    {
        std::atomic<int> runs{0};
        std::atomic<int> deletions{0};
        CFunctionCommand* command = new CFunctionCommand([&] { ++runs; }, &deletions);
        {
            CCommandThread thread(command, owned, true);
            thread.Join(-1);
        }
        EXPECT_EQ(runs.load(), 1);
        EXPECT_EQ(deletions.load(), owned == 1 ? 1 : 0) << "owned " << owned;
        if (owned != 1)
        {
            delete command;
        }
    }
}

namespace
{

// A thread whose function destroys the object that started it, as a worker that owns itself.
struct SelfDeletingWork
{
    CThread* thread = nullptr;
    CGate deleted;
    std::atomic<long> tid{0};

    static int Run(void* userData)
    {
        SelfDeletingWork* work = static_cast<SelfDeletingWork*>(userData);
        work->tid.store(OrvexTest::ThreadId());
        delete work->thread;
        work->deleted.Open();
        return 0;
    }
};

} // namespace

TEST(CThreadTest, AThreadMayDestroyItsOwnObject)
{
    SelfDeletingWork work;
    work.thread = new CThread(&SelfDeletingWork::Run, &work, false);
    ASSERT_EQ(work.thread->Start(), 0);
    ASSERT_TRUE(work.deleted.Wait(60000));
    // The thread leaves its function after the object is gone and then ends; nothing of the
    // object may be touched on the way (the address sanitizer reports a write into the freed
    // object), and the thread does end (it was left to end by itself, not leaked waiting).
    // Its own entry, not a count of the process's threads: a sanitizer's run-time may start
    // threads of its own meanwhile.
    const std::string task = "/proc/self/task/" + std::to_string(work.tid.load());
    EXPECT_TRUE(OrvexTest::WaitUntil([&] { return !std::filesystem::exists(task); }, 60000))
        << "the thread did not end";
}
