#pragma once

#include "core/Core/CEventProvider.h"
#include "core/System/CSignalledTimer.h"
#include "datamodel/Objects/IConstParamInfo.h"
#include "datamodel/TIConstCaptureObject.h"
#include "datamodel/TIConstCaptureObjectTimerProxy.h"

#include <atomic>
#include <thread>

namespace Orvex::Core
{
class ICommand;
}

namespace Orvex::System
{
class ITimerProvider;
}

namespace Orvex::DataModel::Objects
{

// Stands in for a float parameter that changes on another thread or at another pace than its
// viewers. The value is read from the source at each GetValue (no copy is kept), but changes and
// captures are announced only on the ticks of the timer provider, at most once per refresh
// period (50 ms by default), on the provider's thread: the source's own notifications merely set
// flags. The capture state is passed on by level, so a capture begun and ended within one period
// shows no capture events.
//
// Threads: the source's listeners may run on any thread and only touch atomic flags; the ticks,
// the proxy's events and its clients belong to the timer provider's thread. When that is not the
// source's thread, the source's GetValue (and, for the writable proxy, its writes and captures)
// must be safe to call from it, as host parameters are. The source and the timer provider must
// outlive the proxy.
class CConstCaptureParamTimerProxy
    : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>>
{
public:
    typedef TIConstCaptureObject<float, IConstParamInfo> TSource;

    CConstCaptureParamTimerProxy(TSource* source, System::ITimerProvider* timerProvider);
    ~CConstCaptureParamTimerProxy() override;

    CConstCaptureParamTimerProxy(const CConstCaptureParamTimerProxy&) = delete;
    CConstCaptureParamTimerProxy& operator=(const CConstCaptureParamTimerProxy&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() override;
    float GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IConstParamInfo& GetInfo() const override;
    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;
    // Re-registers the tick with the period, also when it is unchanged.
    void SetRefreshTime(int periodMs) override;
    int GetRefreshTime() const override;
    // Announces a value change that the source signalled and that is not announced yet.
    void UpdateValue() override;

    // While paused nothing is announced and the source's flags keep their latest state.
    void SetPaused(bool paused);
    bool IsPaused() const;

protected:
    virtual void OnTimer();

    void OnSourceValueChanged();
    void OnSourceBeginCapture();
    void OnSourceEndCapture();

    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    std::atomic<bool> publishedCaptured;
    std::atomic<bool> sourceCaptured;
    std::atomic<bool> changePending;
    // The thread inside the writable proxy's SetValue: the source's notification of that write
    // comes back on it and is announced by SetValue itself.
    std::atomic<std::thread::id> writingThread;

private:
    TSource* source;
    System::ITimerProvider* timerProvider;
    Core::ICommand* valueChangedListener;
    Core::ICommand* timerCommand;
    // Runs the timer command only while the source has news.
    System::CSignalledTimer timer;
    Core::ICommand* beginCaptureListener;
    Core::ICommand* endCaptureListener;
    std::atomic<bool> running;
    std::atomic<int> refreshMs;
};

} // namespace Orvex::DataModel::Objects
