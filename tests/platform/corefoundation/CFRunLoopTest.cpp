/*
 * Checks the run loop's timers, modes, queued calls, sources, observers and stopping. The fixture
 * replaces the clock behind CFAbsoluteTimeGetCurrent with a number that tests advance by hand, so
 * a timer falls due by assignment and a single non-waiting pass then shows what fires. Tests that
 * need a sleeping loop start a second thread, which waits until the loop sleeps before acting on
 * it. The loop belongs to the thread and outlives a test, so timers made through the fixture are
 * invalidated in TearDown.
 */
#include <CoreFoundation/CoreFoundation.h>
#include <CoreFoundation/OrvexCFClock.h>

#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
const CFStringRef kModalMode = CFSTR("OrvexTestModalMode");

// A manual clock behind CFAbsoluteTimeGetCurrent: timers are due exactly when the test says.
class CFRunLoopTest : public ::testing::Test
{
protected:
    // The clock callback gets the fixture as its context, so it must be taken out again before the
    // fixture is destroyed.
    void SetUp() override { OrvexCFSetClock(&Now, this); }
    void TearDown() override
    {
        for (CFRunLoopTimerRef timer : timers)
        {
            // The timers point at counters on the finished test's stack. Invalidating them takes
            // them out of the loop before a later test can run it and write there.
            CFRunLoopTimerInvalidate(timer);
            CFRelease(timer);
        }
        OrvexCFSetClock(nullptr, nullptr);
    }

    static CFAbsoluteTime Now(void* self) { return static_cast<CFRunLoopTest*>(self)->now.load(); }
    static void Count(CFRunLoopTimerRef, void* info) { ++*static_cast<int*>(info); }

    // A timer counting into *counter, added to the current loop for the mode.
    CFRunLoopTimerRef AddTimer(double in, double interval, int* counter, CFStringRef mode)
    {
        // Only the info pointer is set, with no retain or release callbacks, so the counter is
        // borrowed and has to outlive the timer's last firing.
        CFRunLoopTimerContext context = {0, counter, nullptr, nullptr, nullptr};
        CFRunLoopTimerRef timer =
            CFRunLoopTimerCreate(nullptr, now + in, interval, 0, 0, &Count, &context);
        CFRunLoopAddTimer(CFRunLoopGetCurrent(), timer, mode);
        // The fixture keeps the reference from the create call and releases it in TearDown; tests
        // must not release a timer they got here.
        timers.push_back(timer);
        return timer;
    }

    // One pass of the loop, without waiting.
    CFRunLoopRunResult Pass(CFStringRef mode) { return CFRunLoopRunInMode(mode, 0, false); }

    // For a thread that acts on the main loop once it sleeps: whether it went to sleep. When it
    // never did, the test fails and the loop is stopped, so that its run ends.
    static bool WaitTillAsleep(CFRunLoopRef loop)
    {
        if (OrvexTest::WaitFor([loop] { return CFRunLoopIsWaiting(loop) != 0; }))
        {
            return true;
        }
        ADD_FAILURE() << "the main loop never went to sleep";
        CFRunLoopStop(loop);
        return false;
    }

    // Atomic because a helper thread may advance it while the loop reads it. Advancing is a
    // separate load and store, so two threads must not do it at once.
    std::atomic<double> now{1000.0};
    std::vector<CFRunLoopTimerRef> timers;
};
} // namespace

TEST_F(CFRunLoopTest, OneShotTimerFiresOnceWhenDueAndIsThenInvalid)
{
    int fired = 0;
    // An interval of 0 makes a one-shot timer, due at 1001. The pass at 1000 times out rather than
    // finishes, because the mode still holds a timer.
    CFRunLoopTimerRef timer = AddTimer(1.0, 0, &fired, kCFRunLoopDefaultMode);
    EXPECT_EQ(Pass(kCFRunLoopDefaultMode), kCFRunLoopRunTimedOut);
    EXPECT_EQ(fired, 0);
    // The clock now equals the fire date exactly, and that already counts as due.
    now = now + 1.0;
    Pass(kCFRunLoopDefaultMode);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(CFRunLoopTimerIsValid(timer));
    // Nothing is left in the mode: a run ends at once.
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 5, false), kCFRunLoopRunFinished);
}

// Timers of one period started apart come to share their wake-ups after their first firings,
// each put back by less than a period once, and keep their rate; another period keeps its phase.
TEST_F(CFRunLoopTest, RepeatingTimersOfOnePeriodShareTheirWakeUps)
{
    int a = 0, b = 0, c = 0, other = 0;
    now = 1000.013;
    // The three timers of period 0.05 start out due at 1000.063, 1000.080 and 1000.096, so they
    // share no wake-up at first. The slow one is due at 1000.076, between them.
    CFRunLoopTimerRef first = AddTimer(0.05, 0.05, &a, kCFRunLoopDefaultMode);
    now = now + 0.017;
    CFRunLoopTimerRef second = AddTimer(0.05, 0.05, &b, kCFRunLoopDefaultMode);
    now = now + 0.016;
    CFRunLoopTimerRef third = AddTimer(0.05, 0.05, &c, kCFRunLoopDefaultMode);
    CFRunLoopTimerRef slow = AddTimer(0.03, 0.2, &other, kCFRunLoopDefaultMode);
    // Forty steps of 0.005 cover 0.2 seconds and end at 1000.246. A step is shorter than the gaps
    // between the due dates, so the timers come due in different passes.
    for (int step = 0; step < 40; ++step)
    {
        now = now + 0.005;
        Pass(kCFRunLoopDefaultMode);
    }
    const double shared = CFRunLoopTimerGetNextFireDate(first);
    EXPECT_DOUBLE_EQ(CFRunLoopTimerGetNextFireDate(second), shared);
    EXPECT_DOUBLE_EQ(CFRunLoopTimerGetNextFireDate(third), shared);
    // The shared date lies ahead of the clock by no more than one period, so joining has not
    // skipped a firing beyond the one delay.
    EXPECT_GT(shared, now.load());
    EXPECT_LE(shared, now.load() + 0.05);
    // 0.2 seconds: four firings each, give or take the one put back.
    for (int fired : {a, b, c})
    {
        EXPECT_GE(fired, 3);
        EXPECT_LE(fired, 4);
    }
    // Alone in its period, the slow timer keeps its phase.
    EXPECT_EQ(other, 1);
    EXPECT_NEAR(CFRunLoopTimerGetNextFireDate(slow), 1000.046 + 0.03 + 0.2, 1e-6);
    // A timer due again keeps firing every period from the shared date.
    now = shared;
    Pass(kCFRunLoopDefaultMode);
    // The tolerance allows for rounding in the sum; what matters is that both timers move on by
    // one period together.
    EXPECT_NEAR(CFRunLoopTimerGetNextFireDate(first), shared + 0.05, 1e-9);
    EXPECT_NEAR(CFRunLoopTimerGetNextFireDate(third), shared + 0.05, 1e-9);
}

// A timer due exactly when the re-armed one would fire is the one it joins, though another of
// the period comes later within that period.
TEST_F(CFRunLoopTest, ARearmedTimerJoinsOneDueAtItsDateBeforeALaterOne)
{
    int fired = 0, due = 0, later = 0;
    // Due at 1001, this timer would next fire at 1002. The second timer is due at 1002 and the
    // third at 1002.5, both candidates for sharing a wake-up.
    CFRunLoopTimerRef timer = AddTimer(1.0, 1.0, &fired, kCFRunLoopDefaultMode);
    AddTimer(2.0, 1.0, &due, kCFRunLoopDefaultMode);
    AddTimer(2.5, 1.0, &later, kCFRunLoopDefaultMode);
    now = now + 1.0;
    Pass(kCFRunLoopDefaultMode);
    EXPECT_EQ(1, fired);
    EXPECT_EQ(0, due + later);
    // Staying at 1002 shows that it joined the timer due at that date; joining the later one would
    // have put it at 1002.5.
    EXPECT_DOUBLE_EQ(1002.0, CFRunLoopTimerGetNextFireDate(timer));
}

TEST_F(CFRunLoopTest, LateRepeatingTimerFiresOnceAndKeepsItsPhase)
{
    int fired = 0;
    CFRunLoopTimerRef timer = AddTimer(1.0, 1.0, &fired, kCFRunLoopDefaultMode);
    double first = CFRunLoopTimerGetNextFireDate(timer);
    // At 1003.5 the dates 1001, 1002 and 1003 have passed. They are made up for by one firing, and
    // the next date is 1004, still a whole number of periods from the first.
    now = now + 3.5;
    Pass(kCFRunLoopDefaultMode);
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(CFRunLoopTimerGetNextFireDate(timer), first + 3.0);
    // The clock has not moved and the next date is half a second away, so a second pass must not
    // fire the missed dates one by one.
    Pass(kCFRunLoopDefaultMode);
    EXPECT_EQ(fired, 1);
    now = now + 0.5;
    Pass(kCFRunLoopDefaultMode);
    EXPECT_EQ(fired, 2);
}

TEST_F(CFRunLoopTest, DefaultModeTimerWaitsWhileTheLoopRunsInAnotherMode)
{
    int defaultTicks = 0, modalTicks = 0;
    AddTimer(1.0, 1.0, &defaultTicks, kCFRunLoopDefaultMode);
    AddTimer(1.0, 1.0, &modalTicks, kModalMode);
    // Both timers are due from here on, so the mode of the run alone decides which one fires.
    now = now + 1.0;
    Pass(kModalMode);
    EXPECT_EQ(defaultTicks, 0);
    EXPECT_EQ(modalTicks, 1);
    // The clock is unchanged: the default timer has stayed due through the modal run and fires
    // now, while the modal one does not fire again.
    Pass(kCFRunLoopDefaultMode);
    EXPECT_EQ(defaultTicks, 1);
    EXPECT_EQ(modalTicks, 1);
}

TEST_F(CFRunLoopTest, CommonModesTimerFiresInEveryCommonMode)
{
    int ticks = 0;
    // The common modes are a set, not a mode to run in: adding a timer under this name puts it in
    // each mode of the set, which includes the default mode but not yet the modal one.
    CFRunLoopTimerRef timer = AddTimer(0, 1.0, &ticks, kCFRunLoopCommonModes);
    EXPECT_TRUE(CFRunLoopContainsTimer(CFRunLoopGetCurrent(), timer, kCFRunLoopDefaultMode));
    EXPECT_FALSE(CFRunLoopContainsTimer(CFRunLoopGetCurrent(), timer, kModalMode));
    // A mode made common later takes the common timers too.
    CFRunLoopAddCommonMode(CFRunLoopGetCurrent(), kModalMode);
    EXPECT_TRUE(CFRunLoopContainsTimer(CFRunLoopGetCurrent(), timer, kModalMode));
    Pass(kModalMode);
    EXPECT_EQ(ticks, 1);
    // It is one timer with one fire date in both modes. Having fired at 1000 in the modal mode, it
    // is next due at 1001 in the default mode as well.
    now = now + 1.0;
    Pass(kCFRunLoopDefaultMode);
    EXPECT_EQ(ticks, 2);
    // Removing under the common name takes it out of the whole set, including the mode that joined
    // later.
    CFRunLoopRemoveTimer(CFRunLoopGetCurrent(), timer, kCFRunLoopCommonModes);
    EXPECT_FALSE(CFRunLoopContainsTimer(CFRunLoopGetCurrent(), timer, kModalMode));
    EXPECT_FALSE(CFRunLoopContainsTimer(CFRunLoopGetCurrent(), timer, kCFRunLoopDefaultMode));
}

TEST_F(CFRunLoopTest, RemovedTimerNoLongerFiresAndTheLoopLetsItGo)
{
    int ticks = 0;
    CFRunLoopTimerRef timer = AddTimer(0, 1.0, &ticks, kCFRunLoopDefaultMode);
    // One reference is the fixture's and one the loop's.
    EXPECT_EQ(CFGetRetainCount(timer), 2);
    CFRunLoopRemoveTimer(CFRunLoopGetCurrent(), timer, kCFRunLoopDefaultMode);
    EXPECT_EQ(CFGetRetainCount(timer), 1);
    // The mode is now empty, so the run finishes at once instead of timing out.
    EXPECT_EQ(Pass(kCFRunLoopDefaultMode), kCFRunLoopRunFinished);
    EXPECT_EQ(ticks, 0);
    // Removal is not invalidation: the timer stays valid and could be added again.
    EXPECT_TRUE(CFRunLoopTimerIsValid(timer));
}

TEST_F(CFRunLoopTest, InvalidationReleasesTheContextInfoOnce)
{
    struct Info
    {
        int retains = 0, releases = 0;
    } info;
    // This context has retain and release callbacks that count their calls. That is why the timer
    // is made directly, and why the test itself has to release it.
    CFRunLoopTimerContext context = {
        0, &info,
        [](const void* i) -> const void*
        {
            ++static_cast<Info*>(const_cast<void*>(i))->retains;
            return i;
        },
        [](const void* i) { ++static_cast<Info*>(const_cast<void*>(i))->releases; }, nullptr};
    CFRunLoopTimerRef timer = CFRunLoopTimerCreate(
        nullptr, now + 1, 0, 0, 0, [](CFRunLoopTimerRef, void*) {}, &context);
    // Creating the timer retains the info once, and adding it to the loop does not enter into that
    // count.
    EXPECT_EQ(info.retains, 1);
    CFRunLoopAddTimer(CFRunLoopGetCurrent(), timer, kCFRunLoopDefaultMode);
    CFRunLoopTimerInvalidate(timer);
    EXPECT_EQ(info.releases, 1);
    CFRelease(timer);
    // The info was let go on invalidation, so destroying the timer must not release it a second
    // time.
    EXPECT_EQ(info.releases, 1);
}

TEST_F(CFRunLoopTest, StopFromACalloutEndsTheInnermostRun)
{
    struct State
    {
        CFRunLoopRunResult inner = 0;
        CFStringRef innerMode = nullptr;
    } state;
    // The default-mode timer runs a nested modal loop, whose own timer stops it.
    CFRunLoopTimerRef stopper =
        CFRunLoopTimerCreateWithHandler(nullptr, now, 0, 0, 0,
                                        [&](CFRunLoopTimerRef)
                                        {
                                            // The copied mode name is owned by the caller and is
                                            // released after the checks.
                                            state.innerMode =
                                                CFRunLoopCopyCurrentMode(CFRunLoopGetCurrent());
                                            CFRunLoopStop(CFRunLoopGetCurrent());
                                        });
    CFRunLoopAddTimer(CFRunLoopGetCurrent(), stopper, kModalMode);
    CFRunLoopTimerRef outer =
        CFRunLoopTimerCreateWithHandler(nullptr, now, 0, 0, 0,
                                        [&](CFRunLoopTimerRef)
                                        {
                                            state.inner =
                                                CFRunLoopRunInMode(kModalMode, 100, false);
                                            // The inner stop was used up by the nested run, so the
                                            // outer run needs a stop of its own to end before its
                                            // limit.
                                            CFRunLoopStop(CFRunLoopGetCurrent());
                                        });
    CFRunLoopAddTimer(CFRunLoopGetCurrent(), outer, kCFRunLoopDefaultMode);
    int idle = 0;
    // The outer timer is a one-shot and is gone after firing; in an emptied mode the run could end
    // as finished and hide the stop.
    AddTimer(1000, 0, &idle, kCFRunLoopDefaultMode); // keeps the default mode busy
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 100, false), kCFRunLoopRunStopped);
    EXPECT_EQ(state.inner, kCFRunLoopRunStopped);
    ASSERT_NE(state.innerMode, nullptr);
    EXPECT_TRUE(CFEqual(state.innerMode, kModalMode));
    CFRelease(state.innerMode);
    // Outside a run the loop has no current mode, so there is nothing to release here.
    EXPECT_EQ(CFRunLoopCopyCurrentMode(CFRunLoopGetCurrent()), nullptr);
    CFRelease(stopper);
    CFRelease(outer);
}

TEST_F(CFRunLoopTest, StopOnAnIdleLoopDoesNotCarryOver)
{
    int ticks = 0;
    AddTimer(1000, 0, &ticks, kCFRunLoopDefaultMode);
    // No run is active, so this stop has nothing to end. Were it remembered, the next pass would
    // report stopped instead of timed out; the distant timer keeps it from reporting an empty
    // mode.
    CFRunLoopStop(CFRunLoopGetCurrent());
    EXPECT_EQ(Pass(kCFRunLoopDefaultMode), kCFRunLoopRunTimedOut);
}

TEST_F(CFRunLoopTest, TimerBelongsToTheFirstLoopOnly)
{
    int ticks = 0;
    CFRunLoopTimerRef timer = AddTimer(0, 0, &ticks, kCFRunLoopDefaultMode);
    std::thread other(
        [&]
        {
            CFRunLoopRef loop = CFRunLoopGetCurrent();
            EXPECT_NE(loop, CFRunLoopGetMain());
            // The timer already belongs to the main thread's loop, so adding it to a second loop
            // has no effect, and that loop's run finds its mode empty.
            CFRunLoopAddTimer(loop, timer, kCFRunLoopDefaultMode);
            EXPECT_FALSE(CFRunLoopContainsTimer(loop, timer, kCFRunLoopDefaultMode));
            EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false), kCFRunLoopRunFinished);
        });
    other.join();
    EXPECT_EQ(CFRunLoopGetMain(), CFRunLoopGetCurrent());
    // The failed attempt has not disturbed the first loop, where the timer still fires.
    Pass(kCFRunLoopDefaultMode);
    EXPECT_EQ(ticks, 1);
}

TEST_F(CFRunLoopTest, CallQueuedFromAnotherThreadWakesTheLoopAndRunsOnIt)
{
    int idle = 0;
    AddTimer(1000, 0, &idle, kCFRunLoopDefaultMode); // a sleeping loop, not an empty one
    CFRunLoopRef main = CFRunLoopGetCurrent();
    std::thread::id ranOn;
    std::thread caller(
        [&]
        {
            // Queueing before the loop sleeps would let it pick up the call without being woken,
            // and the wake-up would go untested.
            if (!WaitTillAsleep(main))
                return;
            // No separate wake-up follows, so queueing the call has to wake the loop itself;
            // otherwise the run below would sleep until its time limit. The block writes to a
            // local of the test, which stays alive while that run lasts.
            CFRunLoopPerformBlock(main, kCFRunLoopCommonModes,
                                  [&] { ranOn = std::this_thread::get_id(); });
        });
    // With true the run returns after the queued call, which counts as a handled source.
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, OrvexTest::kPatience, true),
              kCFRunLoopRunHandledSource);
    caller.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(CFRunLoopTest, QueuedCallWaitsForItsMode)
{
    int calls = 0;
    int idle = 0;
    // Gives the modal mode something to hold, so that the pass really runs in it instead of
    // finding it empty.
    AddTimer(1000, 0, &idle, kModalMode);
    CFRunLoopPerformFunction(
        CFRunLoopGetCurrent(), kCFRunLoopDefaultMode, [](void* n) { ++*static_cast<int*>(n); },
        &calls);
    Pass(kModalMode);
    EXPECT_EQ(calls, 0);
    // The call stayed queued through the modal pass. It alone is enough to make a run in the
    // otherwise empty default mode report a handled source.
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true), kCFRunLoopRunHandledSource);
    EXPECT_EQ(calls, 1);
}

TEST_F(CFRunLoopTest, SignalledSourceIsPerformedOnceWithItsCallbacks)
{
    struct Log
    {
        int scheduled = 0, cancelled = 0, performed = 0;
    } log;
    CFRunLoopSourceContext context = {};
    // The log is borrowed: with no retain or release callback set, it has to live until the source
    // is invalidated.
    context.info = &log;
    context.schedule = [](void* i, CFRunLoopRef, CFRunLoopMode)
    { ++static_cast<Log*>(i)->scheduled; };
    context.cancel = [](void* i, CFRunLoopRef, CFRunLoopMode)
    { ++static_cast<Log*>(i)->cancelled; };
    context.perform = [](void* i) { ++static_cast<Log*>(i)->performed; };
    CFRunLoopSourceRef source = CFRunLoopSourceCreate(nullptr, 0, &context);
    CFRunLoopRef main = CFRunLoopGetCurrent();
    CFRunLoopAddSource(main, source, kCFRunLoopDefaultMode);
    EXPECT_EQ(log.scheduled, 1);
    // A source that is not signalled is not performed, yet it keeps the mode from being empty,
    // hence timed out and not finished.
    EXPECT_EQ(Pass(kCFRunLoopDefaultMode), kCFRunLoopRunTimedOut);
    EXPECT_EQ(log.performed, 0);

    std::thread signaller(
        [&]
        {
            if (!WaitTillAsleep(main))
                return;
            // Signalling only marks the source as ready. A sleeping loop notices it after the
            // separate wake-up, so the order matters: woken first, it could go back to sleep
            // without seeing the mark.
            CFRunLoopSourceSignal(source);
            CFRunLoopWakeUp(main);
        });
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, OrvexTest::kPatience, true),
              kCFRunLoopRunHandledSource);
    signaller.join();
    EXPECT_EQ(log.performed, 1);

    // Invalidating takes the source out of the loop, which calls its cancel callback, the
    // counterpart of the schedule call made on adding.
    CFRunLoopSourceInvalidate(source);
    EXPECT_EQ(log.cancelled, 1);
    EXPECT_FALSE(CFRunLoopContainsSource(main, source, kCFRunLoopDefaultMode));
    CFRelease(source);
}

TEST_F(CFRunLoopTest, WaitingLoopSeesAManualClockAdvanceAfterAWakeUp)
{
    int ticks = 0;
    AddTimer(5.0, 0, &ticks, kCFRunLoopDefaultMode);
    int idle = 0;
    // The other two timers are one-shots due together; this one keeps the mode from running empty
    // once they have fired.
    AddTimer(1000, 0, &idle, kCFRunLoopDefaultMode);
    CFRunLoopRef main = CFRunLoopGetCurrent();
    // It shares the date 1005 with the counting timer but has order 1 against that one's 0, so the
    // count should be made by the time it stops the run.
    CFRunLoopTimerRef stopper = CFRunLoopTimerCreateWithHandler(
        nullptr, now + 5.0, 0, 0, 1,
        [](CFRunLoopTimerRef) { CFRunLoopStop(CFRunLoopGetCurrent()); });
    CFRunLoopAddTimer(main, stopper, kCFRunLoopDefaultMode);
    std::thread advancer(
        [&]
        {
            if (!WaitTillAsleep(main))
                return;
            // The clock moves first and the wake-up comes second: the loop cannot notice a changed
            // number while asleep, and once woken it must already read 1005.
            now = now + 5.0;
            CFRunLoopWakeUp(main);
        });
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, OrvexTest::kPatience, false),
              kCFRunLoopRunStopped);
    advancer.join();
    EXPECT_EQ(ticks, 1);
    CFRelease(stopper);
}

namespace
{
struct ObserverLog
{
    std::vector<CFRunLoopActivity> seen;
    int released = 0;
};

void NoteActivity(CFRunLoopObserverRef, CFRunLoopActivity activity, void* info)
{
    static_cast<ObserverLog*>(info)->seen.push_back(activity);
}

CFRunLoopObserverRef MakeObserver(ObserverLog& log, Boolean repeats)
{
    // The info pointer is borrowed, and the release callback frees nothing: it counts how often
    // the observer lets its context go.
    CFRunLoopObserverContext context = {0, &log, nullptr, nullptr, nullptr};
    context.release = [](const void* info)
    { ++static_cast<ObserverLog*>(const_cast<void*>(info))->released; };
    // Only two activities are asked for, so other stages of a pass never reach the log. The caller
    // owns the returned observer.
    return CFRunLoopObserverCreate(nullptr, kCFRunLoopBeforeWaiting | kCFRunLoopExit, repeats, 0,
                                   &NoteActivity, &context);
}
} // namespace

TEST_F(CFRunLoopTest, ObserverHearsTheEndOfEveryPassThatGoesOnAndTheExitOfTheRun)
{
    ObserverLog log;
    CFRunLoopObserverRef observer = MakeObserver(log, true);
    CFRunLoopRef main = CFRunLoopGetCurrent();
    CFRunLoopAddObserver(main, observer, kCFRunLoopCommonModes);
    EXPECT_TRUE(CFRunLoopContainsObserver(main, observer, kCFRunLoopDefaultMode));
    // A timer due at every pass that stops the run at its second firing: two passes.
    int ticks = 0;
    CFRunLoopTimerRef stopper =
        CFRunLoopTimerCreateWithHandler(nullptr, now, 1.0, 0, 0,
                                        [&](CFRunLoopTimerRef timer)
                                        {
                                            // Moves the clock and the timer's date together, so
                                            // the timer is due again in the next pass and the loop
                                            // never has to sleep for it.
                                            now = now + 1.0;
                                            CFRunLoopTimerSetNextFireDate(timer, now);
                                            if (++ticks == 2)
                                                CFRunLoopStop(CFRunLoopGetCurrent());
                                        });
    CFRunLoopAddTimer(main, stopper, kCFRunLoopDefaultMode);
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 100, false), kCFRunLoopRunStopped);
    // The first firing lets the loop go on, which reports the point before waiting. The second
    // stops it, so that pass leads straight to the exit report.
    const std::vector<CFRunLoopActivity> expected = {kCFRunLoopBeforeWaiting, kCFRunLoopExit};
    EXPECT_EQ(log.seen, expected);

    // A mode that is not common does not call it; a run that finds its mode empty neither.
    log.seen.clear();
    const CFStringRef other = CFSTR("OrvexTestObserverMode");
    int otherTicks = 0;
    // Due at once, so the run in this mode does real work and the silent log cannot be put down to
    // an empty mode.
    AddTimer(0, 1.0, &otherTicks, other);
    Pass(other);
    EXPECT_EQ(otherTicks, 1);
    Pass(CFSTR("OrvexTestEmptyMode"));
    EXPECT_TRUE(log.seen.empty());

    // The timer repeats and its handler refers to locals of this test, so it must be invalidated
    // before they go away.
    CFRunLoopTimerInvalidate(stopper);
    CFRelease(stopper);
    CFRunLoopObserverInvalidate(observer);
    EXPECT_FALSE(CFRunLoopContainsObserver(main, observer, kCFRunLoopDefaultMode));
    EXPECT_EQ(log.released, 1) << "an invalidated observer lets its context go";
    // The loop has dropped its reference, leaving the test's own.
    EXPECT_EQ(CFGetRetainCount(observer), 1);
    CFRelease(observer);
}

TEST_F(CFRunLoopTest, OneShotObserverIsCalledOnceAndNotFromALoopRunInsideIt)
{
    struct Nested
    {
        int calls = 0;
        int innerPasses = 0;
    } nested;
    CFRunLoopRef main = CFRunLoopGetCurrent();
    CFRunLoopObserverRef observer =
        CFRunLoopObserverCreateWithHandler(nullptr, kCFRunLoopExit, false, 0,
                                           [&](CFRunLoopObserverRef, CFRunLoopActivity)
                                           {
                                               ++nested.calls;
                                               // Its own exit from this inner run must not call it
                                               // again.
                                               int inner = 0;
                                               // The nested run needs a due timer of its own to
                                               // have work to do. As a one-shot it has fired before
                                               // this handler's counter goes out of scope.
                                               AddTimer(0, 0, &inner, kCFRunLoopDefaultMode);
                                               Pass(kCFRunLoopDefaultMode);
                                               nested.innerPasses += inner;
                                           });
    CFRunLoopAddObserver(main, observer, kCFRunLoopDefaultMode);
    int ticks = 0;
    // Gives the run something to do, so that it reaches the exit that calls the observer.
    AddTimer(0, 0, &ticks, kCFRunLoopDefaultMode);
    Pass(kCFRunLoopDefaultMode);
    EXPECT_EQ(nested.calls, 1);
    // Shows that the nested run took place, without which the single call counted above would
    // prove nothing.
    EXPECT_EQ(nested.innerPasses, 1);
    EXPECT_FALSE(CFRunLoopObserverIsValid(observer));
    // A further run with a due timer reaches its exit too, but the observer became invalid with
    // its one call and stays silent.
    AddTimer(0, 0, &ticks, kCFRunLoopDefaultMode);
    Pass(kCFRunLoopDefaultMode);
    EXPECT_EQ(nested.calls, 1);
    CFRelease(observer);
}
