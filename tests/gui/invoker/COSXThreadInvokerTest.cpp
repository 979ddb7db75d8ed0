/*
 * Checks a thread invoker from the main thread: which calls run, when they run, and who deletes
 * the command. Commands passed with true belong to the invoker, which deletes them whether they
 * ran, were refused or were cancelled; those passed with false stay with the caller. Asynchronous
 * calls wait until PumpRunLoop turns the loop, so the tests look at the shared counters before and
 * after pumping.
 */
#include "gui/COSXThreadInvoker.h"

#include "InvokerTestSupport.h"

#include <Foundation/Foundation.h>
#include <gtest/gtest.h>

using Orvex::GUI::COSXThreadInvoker;

namespace
{

class ThreadInvokerTest : public ::testing::Test
{
protected:
    // Pumping on both sides keeps callbacks queued by one test out of the next, and the last ones
    // arrive while counts still exists.
    void SetUp() override { PumpRunLoop(); }
    void TearDown() override { PumpRunLoop(); }

    CountingCommand::Counts counts;
};

} // namespace

TEST_F(ThreadInvokerTest, InvokingWithoutThreadFailsAndDeletesTheCommandWhenAsked)
{
    COSXThreadInvoker invoker;
    EXPECT_FALSE(invoker.InvokeAsync(new CountingCommand(counts), true));
    EXPECT_FALSE(invoker.InvokeSync(new CountingCommand(counts), true));
    EXPECT_EQ(counts.deletions.load(), 2);
    // This command lives on the stack, so it must be passed with false; an owning call would
    // delete it.
    CountingCommand kept(counts);
    EXPECT_FALSE(invoker.InvokeSync(&kept, false));
    EXPECT_FALSE(invoker.InvokeSync(nullptr, true));
    EXPECT_EQ(counts.runs.load(), 0);
    EXPECT_EQ(counts.deletions.load(), 2);

    // A thread that is not an NSThread counts as none.
    invoker.SetThread(reinterpret_cast<NSThread*>(NSString::string()));
    EXPECT_FALSE(invoker.InvokeAsync(new CountingCommand(counts), true));
    EXPECT_EQ(counts.deletions.load(), 3);
    invoker.SetThread(nullptr);
}

TEST_F(ThreadInvokerTest, SyncCallOnTheTargetThreadRunsAtOnce)
{
    COSXThreadInvoker invoker(NSThread::mainThread());
    // Nothing pumps the loop here, so the command must run directly. Queueing it and waiting would
    // block the one thread able to run it.
    EXPECT_TRUE(invoker.InvokeSync(new CountingCommand(counts), true));
    EXPECT_EQ(counts.runs.load(), 1);
    EXPECT_EQ(counts.deletions.load(), 1);
    EXPECT_EQ(invoker.GetPendingCount(), 0);
}

TEST_F(ThreadInvokerTest, AsyncCallRunsOnTheLoopAndIsDeletedOnlyWhenOwned)
{
    COSXThreadInvoker invoker(NSThread::currentThread());
    CountingCommand kept(counts);
    EXPECT_TRUE(invoker.InvokeAsync(&kept, false));
    EXPECT_TRUE(invoker.InvokeAsync(new CountingCommand(counts), true));
    EXPECT_EQ(counts.runs.load(), 0) << "even on the target thread an async call waits";
    EXPECT_EQ(invoker.GetPendingCount(), 2);
    // One handled callback for each of the two queued calls.
    EXPECT_EQ(PumpRunLoop(), 2);
    EXPECT_EQ(counts.runs.load(), 2);
    EXPECT_EQ(counts.deletions.load(), 1) << "the borrowed command survives its run";
    EXPECT_TRUE(counts.ranOnMain.load());
    EXPECT_EQ(invoker.GetPendingCount(), 0);
}

TEST_F(ThreadInvokerTest, CancelledCallsNeverRunAndTheirOwnedCommandsGoAtCancellation)
{
    COSXThreadInvoker invoker(NSThread::mainThread());
    CountingCommand kept(counts);
    invoker.InvokeAsync(new CountingCommand(counts), true);
    invoker.InvokeAsync(&kept, false);
    invoker.CancelPendingCalls();
    // The owned command is gone before the loop turns; the borrowed one is left alone.
    EXPECT_EQ(counts.deletions.load(), 1);
    EXPECT_EQ(invoker.GetPendingCount(), 0);
    PumpRunLoop(); // the callbacks arrive and find nothing to run
    EXPECT_EQ(counts.runs.load(), 0);
    EXPECT_TRUE(invoker.InvokeAsync(new CountingCommand(counts), true)) << "usable again";
    PumpRunLoop();
    EXPECT_EQ(counts.runs.load(), 1);
}

TEST_F(ThreadInvokerTest, CallsPendingWhenTheInvokerIsDestroyedAreDropped)
{
    {
        COSXThreadInvoker invoker(NSThread::mainThread());
        invoker.InvokeAsync(new CountingCommand(counts), true);
        invoker.InvokeAsync(new CountingCommand(counts), true);
    }
    EXPECT_EQ(counts.deletions.load(), 2);
    PumpRunLoop(); // ASan reports a use of the destroyed invoker otherwise
    EXPECT_EQ(counts.runs.load(), 0);
}

namespace
{

// A command that destroys the invoker that runs it, as a widget deleted by its own callback.
class DestroyingCommand : public Orvex::Core::ICommand
{
public:
    // Takes the pointer by reference so that Execute can clear the test's own variable.
    explicit DestroyingCommand(COSXThreadInvoker*& invoker) : invoker(invoker) {}
    void Execute() override
    {
        // The next statement still reads a member of this command, so the invoker's destructor
        // must not delete the command that is running.
        delete invoker;
        invoker = nullptr;
    }

private:
    COSXThreadInvoker*& invoker;
};

} // namespace

TEST_F(ThreadInvokerTest, CommandMayDestroyItsInvoker)
{
    COSXThreadInvoker* invoker = new COSXThreadInvoker(NSThread::mainThread());
    invoker->InvokeAsync(new DestroyingCommand(invoker), true);
    // Still queued when the first command destroys the invoker, so it is deleted unrun: no runs
    // and one deletion. DestroyingCommand itself is not counted.
    invoker->InvokeAsync(new CountingCommand(counts), true);
    PumpRunLoop();
    EXPECT_EQ(invoker, nullptr);
    EXPECT_EQ(counts.runs.load(), 0);
    EXPECT_EQ(counts.deletions.load(), 1);
}
