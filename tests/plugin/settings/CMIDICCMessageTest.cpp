/*
 * Covers a MIDI control change message and the proxy that passes its changes on at timer ticks.
 * The message announces each real change at once, and an equal one only when forced. The proxy
 * reads values straight through from its source but holds the announcement back until the next
 * tick, merging what happened in between. A manually driven timer provider makes the ticks
 * explicit, so no test depends on real time.
 */
#include "audio/plugin/CMIDICCMessage.h"
#include "audio/plugin/CConstMIDICCMessageTimerProxy.h"

#include "../PluginTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using Orvex::Audio::Plugin::CConstMIDICCMessageTimerProxy;
using Orvex::Audio::Plugin::CMIDICCMessage;
using Orvex::Audio::Plugin::Tests::CCountingListener;
using Orvex::Audio::Plugin::Tests::CManualTimerProvider;

TEST(CMIDICCMessage, SettersAnnounceOnlyChanges)
{
    CMIDICCMessage message;
    EXPECT_EQ(0, message.GetChannel());
    EXPECT_EQ(0, message.GetControlNumber());
    EXPECT_EQ(0, message.GetValue());
    CCountingListener listener;
    message.GetMessageChangedEventProvider().AddListener(&listener);

    // Zero is the initial state of all three fields, so none of these sets is a change.
    message.SetValue(0);
    message.SetChannel(0);
    message.SetControlNumber(0);
    EXPECT_EQ(0, listener.count);
    message.SetValue(64);
    EXPECT_EQ(1, listener.count);
    // The change count moves together with the notifications: three silent sets and one real one
    // give 1.
    EXPECT_EQ(1u, message.GetChangeCount());
    message.GetMessageChangedEventProvider().RemoveListener(&listener);
}

TEST(CMIDICCMessage, SetMessageAnnouncesOnceAndForcedEvenWhenEqual)
{
    CMIDICCMessage message;
    CMIDICCMessage other;
    other.SetChannel(2);
    other.SetControlNumber(7);
    other.SetValue(100);
    CCountingListener listener;
    message.GetMessageChangedEventProvider().AddListener(&listener);

    // Three fields differ, but the message is taken over as a whole and announced once, not three
    // times.
    message.SetMessage(other, false);
    EXPECT_EQ(1, listener.count);
    EXPECT_EQ(2, message.GetChannel());
    EXPECT_EQ(7, message.GetControlNumber());
    EXPECT_EQ(100, message.GetValue());
    message.SetMessage(other, false);
    EXPECT_EQ(1, listener.count);
    // The force flag skips the comparison, so a repeated controller event can still reach
    // listeners.
    message.SetMessage(other, true);
    EXPECT_EQ(2, listener.count);
    message.GetMessageChangedEventProvider().RemoveListener(&listener);
}

TEST(CConstMIDICCMessageTimerProxy, ChangesBetweenTicksAreAnnouncedOnceAtTheNextTick)
{
    CMIDICCMessage source;
    CManualTimerProvider timer;
    CConstMIDICCMessageTimerProxy proxy(source, timer);
    ASSERT_EQ(1u, timer.timers.size());
    // Each registered timer is a pair whose first part is the refresh time; 50 is the default the
    // proxy asks for.
    EXPECT_EQ(50, timer.timers[0].first);
    EXPECT_EQ(50, proxy.GetRefreshTime());
    CCountingListener listener;
    proxy.GetMessageChangedEventProvider().AddListener(&listener);

    // A tick with no change since the proxy was built must stay silent.
    timer.Tick();
    EXPECT_EQ(0, listener.count);

    source.SetChannel(1);
    source.SetControlNumber(20);
    source.SetValue(33);
    EXPECT_EQ(0, listener.count);
    // Values are current before the tick; only the notification waits.
    EXPECT_EQ(1, proxy.GetChannel());
    EXPECT_EQ(20, proxy.GetControlNumber());
    EXPECT_EQ(33, proxy.GetValue());

    // Three changes collapse into one announcement, and the following tick finds nothing new.
    timer.Tick();
    EXPECT_EQ(1, listener.count);
    timer.Tick();
    EXPECT_EQ(1, listener.count);

    // A repeated, identical control change forced in is announced again.
    CMIDICCMessage same;
    same.SetChannel(1);
    same.SetControlNumber(20);
    same.SetValue(33);
    // The values equal those already announced, so comparing values at the tick would miss this
    // one.
    source.SetMessage(same, true);
    timer.Tick();
    EXPECT_EQ(2, listener.count);
    proxy.GetMessageChangedEventProvider().RemoveListener(&listener);
}

TEST(CConstMIDICCMessageTimerProxy, NewRefreshTimeReplacesTheTimer)
{
    CMIDICCMessage source;
    CManualTimerProvider timer;
    CConstMIDICCMessageTimerProxy proxy(source, timer);
    proxy.SetRefreshTime(20);
    EXPECT_EQ(20, proxy.GetRefreshTime());
    // Still one timer: the old registration has to go when the new one is made, or the proxy would
    // be ticked twice.
    ASSERT_EQ(1u, timer.timers.size());
    EXPECT_EQ(20, timer.timers[0].first);
}

TEST(CConstMIDICCMessageTimerProxy, DestroyedProxyLeavesNothingBehind)
{
    CMIDICCMessage source;
    CManualTimerProvider timer;
    CCountingListener sourceListener;
    source.GetMessageChangedEventProvider().AddListener(&sourceListener);
    {
        // The inner scope ends the proxy while source and timer live on, so anything it left
        // registered would show below.
        CConstMIDICCMessageTimerProxy proxy(source, timer);
        EXPECT_EQ(1u, timer.timers.size());
    }
    EXPECT_TRUE(timer.timers.empty());
    // The source must still notify its other listener after the proxy has gone.
    source.SetValue(5);
    EXPECT_EQ(1, sourceListener.count);
    source.GetMessageChangedEventProvider().RemoveListener(&sourceListener);
}
