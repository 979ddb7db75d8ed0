/*
 * Checks that COSXTimerProvider runs commands periodically on a Core Foundation run loop and
 * deletes them only on request. The fixture replaces the clock with its own time; Advance moves
 * that time forward and runs the loop without waiting, so ticks happen inside Advance. Commands
 * count their executions, and report their deletion through a pointer to an int in the test, which
 * stays readable after the command is gone.
 */
#include "gui/COSXTimerProvider.h"
#include "core/Core/ICommand.h"

#include <CoreFoundation/CoreFoundation.h>
#include <CoreFoundation/OrvexCFClock.h>
#include <gtest/gtest.h>

using namespace Orvex;
using GUI::COSXTimerProvider;

namespace
{

class CCountingCommand : public Core::ICommand
{
public:
    explicit CCountingCommand(int* deletions = nullptr) : deletions(deletions) {}
    ~CCountingCommand() override
    {
        if (deletions != nullptr)
        {
            ++*deletions;
        }
    }
    void Execute() override { ++executions; }

    int executions = 0;

private:
    int* deletions;
};

// Timers run on a manual clock; the loop is run by hand without waiting.
class TimerProviderTest : public ::testing::Test
{
protected:
    // The fixture is the clock's context, so TearDown has to take the clock away before the
    // fixture is destroyed.
    void SetUp() override { OrvexCFSetClock(&TimerProviderTest::Now, this); }
    void TearDown() override { OrvexCFSetClock(nullptr, nullptr); }

    static CFAbsoluteTime Now(void* context)
    {
        return static_cast<TimerProviderTest*>(context)->now;
    }

    // A microsecond more than asked, so that decimal periods are surely due.
    void Advance(double seconds, CFRunLoopMode mode = kCFRunLoopDefaultMode)
    {
        // After Advance(0.09) and Advance(0.01) the clock has moved 0.100002 s, so a 100 ms timer
        // is due even if the decimal fractions round down.
        now += seconds + 1e-6;
        CFRunLoopRunInMode(mode, 0, false);
    }

    CFRunLoopRef loop = CFRunLoopGetCurrent();
    CFAbsoluteTime now = 1000.0;
};

TEST_F(TimerProviderTest, TicksEveryPeriodInTheDefaultMode)
{
    COSXTimerProvider provider(loop);
    CCountingCommand command;
    provider.AddTimer(100, &command);
    Advance(0.09);
    EXPECT_EQ(command.executions, 0);
    Advance(0.01);
    EXPECT_EQ(command.executions, 1);
    Advance(0.1);
    EXPECT_EQ(command.executions, 2);
}

TEST_F(TimerProviderTest, TicksWaitWhileTheLoopRunsAnotherMode)
{
    COSXTimerProvider provider(loop);
    CCountingCommand command;
    provider.AddTimer(100, &command);
    Advance(0.1, CFSTR("OrvexModalMode"));
    EXPECT_EQ(command.executions, 0);
    Advance(0.0);
    EXPECT_EQ(command.executions, 1);
}

TEST_F(TimerProviderTest, AddingACommandAgainKeepsOneTimerWithTheNewPeriod)
{
    COSXTimerProvider provider(loop);
    CCountingCommand command;
    provider.AddTimer(100, &command);
    provider.AddTimer(300, &command);
    // At 0.2 s the old 100 ms timer would have ticked already; the first tick comes at 0.3 s and
    // the next at 0.6 s.
    Advance(0.2);
    EXPECT_EQ(command.executions, 0);
    Advance(0.1);
    EXPECT_EQ(command.executions, 1);
    Advance(0.3);
    EXPECT_EQ(command.executions, 2);
}

TEST_F(TimerProviderTest, RemovingStopsTheTimerAndDeletesOnlyWhenAsked)
{
    COSXTimerProvider provider(loop);
    int deletions = 0;
    CCountingCommand kept(&deletions);
    provider.AddTimer(100, &kept);
    Core::ICommand* keptPointer = &kept;
    // This command lives on the stack, so it must not be deleted. With false the pointer is left
    // as it was; with true, as below, the command is deleted and the pointer set to null.
    provider.RemoveTimer(keptPointer, false);
    EXPECT_EQ(keptPointer, &kept);
    Advance(0.5);
    EXPECT_EQ(kept.executions, 0);

    Core::ICommand* owned = new CCountingCommand(&deletions);
    provider.AddTimer(100, owned);
    provider.RemoveTimer(owned, true);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(deletions, 1);
    // A timer left behind would call the deleted command here.
    Advance(0.5);
}

TEST_F(TimerProviderTest, RemovingWithDeletionDeletesEvenACommandWithoutATimer)
{
    int deletions = 0;
    // One pass with a run loop and one without: each deletes its command once, which makes 2, and
    // a null command adds nothing.
    for (CFRunLoopRef runLoop : {loop, static_cast<CFRunLoopRef>(nullptr)})
    {
        COSXTimerProvider provider(runLoop);
        Core::ICommand* command = new CCountingCommand(&deletions);
        provider.RemoveTimer(command, true);
        EXPECT_EQ(command, nullptr);
        Core::ICommand* none = nullptr;
        provider.RemoveTimer(none, true);
    }
    EXPECT_EQ(deletions, 2);
}

TEST_F(TimerProviderTest, NullCommandsAndProvidersWithoutALoopDoNothing)
{
    COSXTimerProvider withoutLoop(nullptr);
    CCountingCommand command;
    withoutLoop.AddTimer(100, &command);
    COSXTimerProvider provider(loop);
    provider.AddTimer(100, nullptr);
    Advance(0.5);
    EXPECT_EQ(command.executions, 0);
    // A fire date of 0.0 means that no timer is left in this mode.
    EXPECT_EQ(CFRunLoopGetNextTimerFireDate(loop, kCFRunLoopDefaultMode), 0.0);
}

TEST_F(TimerProviderTest, DestroyingTheProviderStopsEveryTimerAndKeepsTheCommands)
{
    int deletions = 0;
    CCountingCommand first(&deletions);
    CCountingCommand second(&deletions);
    {
        COSXTimerProvider provider(loop);
        provider.AddTimer(100, &first);
        provider.AddTimer(200, &second);
        Advance(0.2);
        EXPECT_EQ(first.executions, 1) << "one tick: a late timer fires once";
        EXPECT_EQ(second.executions, 1);
    }
    Advance(1.0);
    EXPECT_EQ(first.executions, 1);
    EXPECT_EQ(second.executions, 1);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(CFRunLoopGetNextTimerFireDate(loop, kCFRunLoopDefaultMode), 0.0);
}

TEST_F(TimerProviderTest, TimersOfSeveralCommandsAreIndependent)
{
    COSXTimerProvider provider(loop);
    CCountingCommand fast;
    CCountingCommand slow;
    provider.AddTimer(100, &fast);
    provider.AddTimer(250, &slow);
    // The loop runs at 0.1 to 0.5 s. The 250 ms timer falls due at 0.25 s, seen at 0.3 s, and
    // again at 0.5 s, so it ticks twice.
    for (int step = 0; step < 5; ++step)
    {
        Advance(0.1);
    }
    EXPECT_EQ(fast.executions, 5);
    EXPECT_EQ(slow.executions, 2);
}

// Stops its own timer from inside its tick, deleting itself, or moves to another period.
class CSelfStoppingCommand : public Core::ICommand
{
public:
    CSelfStoppingCommand(COSXTimerProvider& provider, int* events, int newPeriodMs)
        : provider(provider), events(events), newPeriodMs(newPeriodMs)
    {
    }
    ~CSelfStoppingCommand() override { ++*events; }
    void Execute() override
    {
        ++*events;
        if (newPeriodMs > 0)
        {
            provider.AddTimer(newPeriodMs, this);
            return;
        }
        // RemoveTimer sets the pointer it is given to null, so it needs a variable; the object is
        // gone after the call and no member may be used.
        Core::ICommand* self = this;
        provider.RemoveTimer(self, true);
    }

private:
    COSXTimerProvider& provider;
    int* events; // ticks and the deletion
    int newPeriodMs;
};

TEST_F(TimerProviderTest, ACommandMayStopOrReplaceItsOwnTimerWhileItTicks)
{
    COSXTimerProvider provider(loop);
    int stopping = 0;
    provider.AddTimer(100, new CSelfStoppingCommand(provider, &stopping, 0));
    Advance(0.1);
    EXPECT_EQ(stopping, 2) << "one tick, then deleted";
    Advance(0.5);
    EXPECT_EQ(stopping, 2);

    int moving = 0;
    Core::ICommand* command = new CSelfStoppingCommand(provider, &moving, 300);
    provider.AddTimer(100, command);
    Advance(0.1);
    EXPECT_EQ(moving, 1);
    // The tick at 0.1 s moved the next one to 0.4 s. This step reaches only 0.3 s, the one after
    // it 0.4 s.
    Advance(0.2);
    EXPECT_EQ(moving, 1) << "the new period counts from the tick that set it";
    Advance(0.1);
    EXPECT_EQ(moving, 2);
    provider.RemoveTimer(command, true);
    EXPECT_EQ(moving, 3);
}

} // namespace
