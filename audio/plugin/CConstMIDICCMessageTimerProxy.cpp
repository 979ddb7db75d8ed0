/*
 * Polls a source message on a timer and turns counted changes into events of its own. The getters
 * forward to the source, so a value read between ticks can be newer than the last announcement.
 */
#include "audio/plugin/CConstMIDICCMessageTimerProxy.h"

#include "core/Core/TCommand.h"
#include "core/System/ITimerProvider.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

namespace
{

const int DefaultRefreshTime = 50;

} // namespace

// Members initialize in declaration order, so timerCommand exists before timer receives it. The
// source's present count is taken as already seen, so earlier changes are not announced.
CConstMIDICCMessageTimerProxy::CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage& source,
                                                             System::ITimerProvider& timerProvider)
    : source(source), timerProvider(timerProvider),
      timerCommand(new Core::TCommand<CConstMIDICCMessageTimerProxy>(
          this, &CConstMIDICCMessageTimerProxy::OnRefreshTimer)),
      timer(&timerProvider, timerCommand, DefaultRefreshTime), refreshTime(DefaultRefreshTime),
      seenSourceCount(source.GetChangeCount()), announcedCount(0)
{
    timer.Start();
}

CConstMIDICCMessageTimerProxy::~CConstMIDICCMessageTimerProxy()
{
    // The timer was given this command, so it is stopped before the command is deleted.
    timer.Stop();
    delete timerCommand;
}

int CConstMIDICCMessageTimerProxy::GetChannel() const
{
    return source.GetChannel();
}

int CConstMIDICCMessageTimerProxy::GetControlNumber() const
{
    return source.GetControlNumber();
}

int CConstMIDICCMessageTimerProxy::GetValue() const
{
    return source.GetValue();
}

Core::IEventProvider& CConstMIDICCMessageTimerProxy::GetMessageChangedEventProvider()
{
    return messageChanged;
}

unsigned CConstMIDICCMessageTimerProxy::GetChangeCount() const
{
    return announcedCount;
}

void CConstMIDICCMessageTimerProxy::SetRefreshTime(int periodMs)
{
    refreshTime = periodMs;
    timer.SetPeriod(refreshTime);
}

int CConstMIDICCMessageTimerProxy::GetRefreshTime() const
{
    return refreshTime;
}

void CConstMIDICCMessageTimerProxy::OnRefreshTimer()
{
    const unsigned sourceCount = source.GetChangeCount();
    // Comparing for inequality keeps working when the unsigned count wraps. If the source went
    // from 5 to 9 since the last tick, announcedCount rises by just one.
    if (sourceCount == seenSourceCount)
    {
        return;
    }
    seenSourceCount = sourceCount;
    ++announcedCount;
    messageChanged.Notify();
}

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
