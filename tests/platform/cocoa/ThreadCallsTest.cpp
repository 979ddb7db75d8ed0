/*
 * Checks calls sent to a thread by selector: on the calling thread, from a second thread to the
 * main one, and to a thread that ends before running them. The test body acts as the main thread,
 * so calls queued for it run when its run loop is turned. The shared recorder shows which calls
 * ran, while retain counts show which are still queued, as a queued call holds its receiver and
 * argument.
 */
#include "CallRecorder.h"

#include "tests/support/TestThread.h"
#include "tests/support/WaitFor.h"

#include <CoreFoundation/CFRunLoop.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

// Runs the current thread's loop until nothing is left to run right now.
int PumpCalls()
{
    int handled = 0;
    // The limit of 0 keeps the run from sleeping, and true makes it return once a source was
    // handled, so the count is of passes that did work.
    while (CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true) == kCFRunLoopRunHandledSource)
    {
        ++handled;
    }
    return handled;
}

class ThreadCallsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CallRecorder::Get().Clear();
        PumpCalls();
    }
};

} // namespace

TEST_F(ThreadCallsTest, MainThreadIsTheProcessThreadAndCurrentThreadIsStable)
{
    ASSERT_TRUE(NSThread::isMainThread_());
    NSThread* main = NSThread::mainThread();
    EXPECT_EQ(NSThread::currentThread(), main);
    EXPECT_TRUE(main->isMainThread());
    NSThread* worker = nullptr;
    BOOL workerIsMain = YES;
    std::thread(
        [&]()
        {
            worker = NSThread::currentThread();
            workerIsMain = NSThread::isMainThread_();
            EXPECT_EQ(NSThread::currentThread(), worker);
            EXPECT_EQ(NSThread::mainThread(), main);
            // Holds the object past the end of its thread, for the checks after the join.
            worker->retain();
        })
        .join();
    EXPECT_NE(worker, main);
    EXPECT_FALSE(workerIsMain);
    EXPECT_TRUE(worker->isFinished());
    worker->release();
}

TEST_F(ThreadCallsTest, WaitingCallOnTheCurrentThreadRunsAtOnceOtherwiseOnTheLoop)
{
    NSObject* object = CallRecorder::Get().MakeObject();
    // A waiting call to one's own thread has to run on the spot: queued, it would wait for a loop
    // that this same thread is blocked from running.
    object->performSelector_onThread_withObject_waitUntilDone(OBJC_SEL("note"),
                                                              NSThread::currentThread(), nil, YES);
    EXPECT_EQ(CallRecorder::Get().Calls().size(), 1u);
    // The object is both receiver and argument, so its count goes from 1 to 3 until the call has
    // run.
    object->performSelector_onThread_withObject_waitUntilDone(
        OBJC_SEL("noteWith:"), NSThread::currentThread(), object, NO);
    EXPECT_EQ(CallRecorder::Get().Calls().size(), 1u) << "a call that does not wait is queued";
    EXPECT_EQ(object->retainCount(), 3u) << "receiver and argument are held until the call ran";
    EXPECT_EQ(PumpCalls(), 1);
    ASSERT_EQ(CallRecorder::Get().Calls().size(), 2u);
    EXPECT_EQ(CallRecorder::Get().Calls()[1].argument, object);
    EXPECT_EQ(object->retainCount(), 1u);
    object->release();
}

TEST_F(ThreadCallsTest, CallsFromAnotherThreadRunOnTheMainLoopInOrder)
{
    NSObject* object = CallRecorder::Get().MakeObject();
    std::atomic<bool> waitedCallReturned{false};
    OrvexTest::CTestThread sender("the call that waits for the main thread returned",
                                  [&]()
                                  {
                                      for (int i = 0; i < 3; ++i)
                                      {
                                          object->performSelector_onThread_withObject_waitUntilDone(
                                              OBJC_SEL("note"), NSThread::mainThread(), nil, NO);
                                      }
                                      object->performSelector_onThread_withObject_waitUntilDone(
                                          OBJC_SEL("noteWith:"), NSThread::mainThread(), nil, YES);
                                      waitedCallReturned = true;
                                  });
    // This thread is the main one, so the wait must turn its loop, 0.01 seconds at a time;
    // otherwise the sender's last call would stay blocked.
    EXPECT_TRUE(OrvexTest::WaitFor([] { return CallRecorder::Get().Calls().size() >= 4; },
                                   OrvexTest::kPatience,
                                   [] { CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.01, true); }))
        << "the four calls never reached the main loop";
    // The fourth record can appear before the sender is back from its waiting call, so the flag is
    // read after the join.
    sender.Join();
    EXPECT_TRUE(waitedCallReturned.load());
    const std::vector<CallRecord> calls = CallRecorder::Get().Calls();
    ASSERT_EQ(calls.size(), 4u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(calls[i].what, "note");
    }
    EXPECT_EQ(calls[3].what, "noteWith");
    for (const CallRecord& call : calls)
    {
        EXPECT_EQ(call.thread, std::this_thread::get_id());
    }
    object->release();
}

TEST_F(ThreadCallsTest, CallsLeftWhenTheTargetThreadEndsAreDroppedAndWaitersLetGo)
{
    NSObject* object = CallRecorder::Get().MakeObject();
    NSThread* worker = nullptr;
    std::atomic<bool> workerReady{false};
    std::atomic<bool> mayEnd{false};
    // A thread that runs no loop: calls queued for it wait until it ends. It ends once the test
    // lets it, and on its own should the test never come to that.
    std::thread target(
        [&]()
        {
            // The pointer is written before the atomic flag is set, so the test may read it once
            // it sees the flag. The retain keeps it usable after the thread ended.
            worker = static_cast<NSThread*>(NSThread::currentThread()->retain());
            workerReady = true;
            OrvexTest::WaitFor([&] { return mayEnd.load(); });
        });
    if (!OrvexTest::WaitFor([&] { return workerReady.load(); }))
    {
        // Destroying a joinable std::thread terminates the process, so this exit joins too, after
        // ending the thread's wait.
        mayEnd = true;
        target.join();
        FAIL() << "the target thread never started";
    }
    object->performSelector_onThread_withObject_waitUntilDone(OBJC_SEL("note"), worker, nil, NO);
    OrvexTest::CTestThread waiter("the caller waiting on a call to the ended thread was let go",
                                  [&]() {
                                      object->performSelector_onThread_withObject_waitUntilDone(
                                          OBJC_SEL("note"), worker, nil, YES);
                                  });
    // One count is the test's, one belongs to the call queued above and one to the waiter's.
    // Ending the target before the third appears would test a call to an already ended thread
    // instead.
    EXPECT_TRUE(OrvexTest::WaitFor([&] { return object->retainCount() >= 3; }))
        << "the waiting call was never queued";
    mayEnd = true;
    target.join();
    waiter.Join(); // returns although the call never ran
    EXPECT_TRUE(CallRecorder::Get().Calls().empty());
    EXPECT_EQ(object->retainCount(), 1u);
    object->performSelector_onThread_withObject_waitUntilDone(OBJC_SEL("note"), worker, nil, YES);
    EXPECT_TRUE(CallRecorder::Get().Calls().empty()) << "an ended thread runs nothing";
    worker->release();
    object->release();
}
