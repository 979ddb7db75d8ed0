#pragma once

#include "audio/plugin/IConstMIDICCMessage.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/IRefreshTime.h"
#include "core/System/CSignalledTimer.h"

namespace Orvex
{
namespace Core
{
class ICommand;
}

namespace System
{
class ITimerProvider;
}

namespace Audio
{
namespace Plugin
{

// A read-only view of a message written on another thread (the audio thread), for a reader on
// the timer provider's thread. The getters read the source at the call; changes are announced
// on the proxy's own event at the next tick, at most once per tick. The proxy polls the source's
// change count instead of listening to it, so the source's event and the audio thread are never
// touched from the reader's thread; its ticks run only after the source has woken the pollers
// (CSignalledTimer::SignalAll, lock-free). Source and timer provider are borrowed and must outlive the
// proxy; it is built, used and destroyed on the timer provider's thread.
class CConstMIDICCMessageTimerProxy : public virtual IConstMIDICCMessage,
                                      public virtual Core::IRefreshTime
{
public:
    CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage& source,
                                  System::ITimerProvider& timerProvider);
    ~CConstMIDICCMessageTimerProxy() override;

    CConstMIDICCMessageTimerProxy(const CConstMIDICCMessageTimerProxy&) = delete;
    CConstMIDICCMessageTimerProxy& operator=(const CConstMIDICCMessageTimerProxy&) = delete;

    int GetChannel() const override;
    int GetControlNumber() const override;
    int GetValue() const override;
    Core::IEventProvider& GetMessageChangedEventProvider() override;
    // The number of changes the proxy itself has announced.
    unsigned GetChangeCount() const override;

    void SetRefreshTime(int periodMs) override;
    int GetRefreshTime() const override;

    // One timer tick: announces the source's changes since the previous tick, if any.
    virtual void OnRefreshTimer();

private:
    Core::CEventProvider messageChanged;
    const IConstMIDICCMessage& source;
    System::ITimerProvider& timerProvider;
    Core::ICommand* timerCommand;
    // Off its provider while the source is unchanged; a change puts it back.
    System::CSignalledTimer timer;
    int refreshTime;
    unsigned seenSourceCount;
    unsigned announcedCount;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
