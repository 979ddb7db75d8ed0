/*
 * Checks a proxy that gathers the changes of a parameter and announces them when a timer ticks.
 * The tests change the source or write through the proxy, fire the timer by hand and compare the
 * recorded letters, so both the number and the order of events are checked. Values are read
 * through at once, while capture state seen from the source moves only at a tick. Writes and
 * captures made through the proxy are announced immediately.
 */
#include "datamodel/Objects/CCaptureParamTimerProxy.h"
#include "tests/core/threads/ThreadTestFakes.h"
#include "tests/datamodel/links/LinkTestParams.h"

#include <gtest/gtest.h>

#include <string>

using Orvex::DataModel::Objects::CCaptureParamTimerProxy;
using Orvex::DataModel::Objects::CConstCaptureParamTimerProxy;
using Orvex::DataModel::Tests::CRangedParam;
using Orvex::DataModel::Tests::CScopedListener;
using OrvexTest::CManualTimerProvider;

namespace
{

// A writable proxy over a parameter 0..100 at 0; its events are recorded as letters:
// b(egin), v(alue), e(nd).
struct TimerProxyFixture : public ::testing::Test
{
    TimerProxyFixture()
        : source(0, 100, 0), proxy(&source, &timer),
          valueChanged(proxy.GetValueChangedEventProvider()),
          begin(proxy.GetBeginCaptureEventProvider()), end(proxy.GetEndCaptureEventProvider())
    {
        valueChanged.action = [this] { events += 'v'; };
        begin.action = [this] { events += 'b'; };
        end.action = [this] { events += 'e'; };
    }

    // The order of these members matters. The proxy takes pointers to the timer and the source, so
    // both are built before it and destroyed after it, and the listeners, built on the proxy's
    // event providers, go before the proxy.
    CManualTimerProvider timer;
    CRangedParam source;
    CCaptureParamTimerProxy proxy;
    CScopedListener valueChanged;
    CScopedListener begin;
    CScopedListener end;
    std::string events;
};

} // namespace

TEST_F(TimerProxyFixture, ManyChangesWithinAPeriodAreAnnouncedOnceAtTheTick)
{
    EXPECT_EQ(timer.OnlyPeriod(), 50);
    for (int i = 1; i <= 10; ++i)
    {
        source.SetValue(static_cast<float>(i));
        // The new value is readable before any tick; only the announcement waits. Ten changes end
        // up as a single v, and the second tick finds nothing left to tell.
        EXPECT_EQ(proxy.GetValue(), static_cast<float>(i));
    }
    EXPECT_EQ(events, "");
    timer.TickAll();
    EXPECT_EQ(events, "v");
    timer.TickAll();
    EXPECT_EQ(events, "v");
    EXPECT_EQ(&proxy.GetInfo(), &source.GetInfo());
}

TEST_F(TimerProxyFixture, ACaptureWithinOnePeriodShowsOnlyItsValueChange)
{
    source.BeginCapture();
    source.SetValue(5);
    // The capture is closed again before the tick, which finds the same level as before and so
    // reports neither b nor e.
    source.EndCapture();
    timer.TickAll();
    EXPECT_EQ(events, "v");
    EXPECT_FALSE(proxy.IsCaptured());
}

TEST_F(TimerProxyFixture, CaptureLevelsAreAnnouncedAroundTheValueChange)
{
    source.BeginCapture();
    source.SetValue(5);
    EXPECT_FALSE(proxy.IsCaptured());
    timer.TickAll();
    EXPECT_EQ(events, "bv");
    EXPECT_TRUE(proxy.IsCaptured());
    // From here the tick adds "ve" to "bv". A begin comes before the value and an end after it, so
    // listeners see the value change inside the capture.
    source.SetValue(6);
    source.EndCapture();
    timer.TickAll();
    EXPECT_EQ(events, "bvve");
    EXPECT_FALSE(proxy.IsCaptured());
}

TEST_F(TimerProxyFixture, PausedProxyAnnouncesTheAccumulatedStateAfterResuming)
{
    proxy.SetPaused(true);
    EXPECT_TRUE(proxy.IsPaused());
    source.BeginCapture();
    source.SetValue(7);
    source.SetValue(8);
    // Ticks during the pause announce nothing but do not lose the pending state. Two changes and
    // one begin come out as "bv" at the first tick after resuming.
    timer.TickAll();
    timer.TickAll();
    EXPECT_EQ(events, "");
    proxy.SetPaused(false);
    timer.TickAll();
    EXPECT_EQ(events, "bv");
}

TEST_F(TimerProxyFixture, WritesAreAnnouncedAtOnceAndNotAgainAtTheTick)
{
    // The write announces itself, so the source's own change event must not leave a second v for
    // the tick.
    proxy.SetValue(40);
    EXPECT_EQ(source.GetValue(), 40);
    EXPECT_EQ(events, "v");
    timer.TickAll();
    EXPECT_EQ(events, "v");
    proxy.SetValue(40);
    EXPECT_EQ(events, "v");
    // A change that was still to be announced goes out with the write.
    source.SetValue(50);
    proxy.SetValue(50);
    EXPECT_EQ(events, "vv");
    timer.TickAll();
    EXPECT_EQ(events, "vv");
}

TEST_F(TimerProxyFixture, CapturesThroughTheProxyAreAnnouncedOnce)
{
    proxy.BeginCapture();
    // The second begin is silent because the proxy is already captured, and the second end is
    // silent likewise.
    proxy.BeginCapture();
    EXPECT_TRUE(source.IsCaptured());
    EXPECT_EQ(events, "b");
    timer.TickAll();
    EXPECT_EQ(events, "b");
    proxy.EndCapture();
    proxy.EndCapture();
    EXPECT_EQ(events, "be");
    EXPECT_FALSE(source.IsCaptured());
}

TEST_F(TimerProxyFixture, RefreshTimeAlwaysReRegistersTheTick)
{
    proxy.SetRefreshTime(100);
    EXPECT_EQ(timer.OnlyPeriod(), 100);
    // Counts registrations made so far, not timers now running, so setting the same time again
    // shows as one more.
    const size_t registrations = timer.added.size();
    proxy.SetRefreshTime(100);
    EXPECT_EQ(timer.added.size(), registrations + 1);
    EXPECT_EQ(proxy.GetRefreshTime(), 100);
    source.SetValue(3);
    timer.TickAll();
    EXPECT_EQ(events, "v");
}

TEST(CConstCaptureParamTimerProxyTest, StartsWithTheSourcesCaptureStateAndLetsGoOfEverything)
{
    CManualTimerProvider timer;
    CRangedParam source(0, 1, 0);
    source.BeginCapture();
    {
        CConstCaptureParamTimerProxy proxy(&source, &timer);
        // True without a tick: the state is taken over at construction.
        EXPECT_TRUE(proxy.IsCaptured());
    }
    // The destructor must have removed the timer, and the two source calls below must find no
    // listener of the dead proxy.
    EXPECT_TRUE(timer.periods.empty());
    source.SetValue(1);
    source.EndCapture();
}
