#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "core/System/CSignalledTimer.h"
#include "core/System/ITimerProvider.h"
#include "datamodel/Objects/IConstCurveInfo.h"
#include "datamodel/Objects/IConstStringInfo.h"
#include "datamodel/Objects/IConstSurfaceInfo.h"
#include "datamodel/TIConstCaptureObject.h"
#include "datamodel/TIConstCaptureObjectFactory.h"
#include "datamodel/TIConstCaptureObjectTimerProxy.h"
#include "math/CConstantBinaryFunction.h"
#include "math/CConstantFunction.h"

#include <atomic>

namespace Orvex::DataModel
{

// How a timer proxy keeps its copy of a value: a text as a char array (possibly none), a curve
// or surface as a function object that GetValue answers by reference.
template <class V> struct TTimerProxyCopy;

template <> struct TTimerProxyCopy<const char*>
{
    typedef char* TCopy;
    static TCopy Replace(TCopy held, TCopy fresh)
    {
        delete[] held;
        return fresh;
    }
    static const char* Get(const TCopy& held) { return held; }
    static void Release(TCopy held) { delete[] held; }
};

template <class F, class Zero> struct TTimerProxyFunctionCopy
{
    typedef F* TCopy;
    // A source that holds no function yet hands out none: the proxy keeps what it has, or a
    // function that is zero everywhere, so that GetValue always has something to refer to.
    static TCopy Replace(TCopy held, TCopy fresh)
    {
        if (fresh == nullptr)
            return held != nullptr ? held : new Zero(0.0f);
        delete held;
        return fresh;
    }
    static const F& Get(const TCopy& held) { return *held; }
    static void Release(TCopy held) { delete held; }
};

template <>
struct TTimerProxyCopy<const Math::IFunction&>
    : TTimerProxyFunctionCopy<Math::IFunction, Math::CConstantFunction>
{
};

template <>
struct TTimerProxyCopy<const Math::IBinaryFunction&>
    : TTimerProxyFunctionCopy<Math::IBinaryFunction, Math::CConstantBinaryFunction>
{
};

// Stands in for a curve, surface or string that another thread publishes (the plug-in's output
// objects): the proxy keeps a copy of the source's value and replaces it, and announces changes
// and captures, only on the ticks of a timer provider, at most once per refresh period (50 ms at
// first), on the provider's thread. Any number of source changes between two ticks cost one
// copy and one notification; the capture state is passed on by level, so a capture begun and
// ended between two ticks shows no capture events.
//
// Threads: the source's listeners may run on any thread and only store atomic flags; copies are
// taken through the source's CreateValue, which must be safe from the provider's thread. Every
// other operation belongs to the timer provider's thread. The source and the timer provider
// must outlive the proxy.
template <class V, class Info>
class TConstCaptureObjectTimerProxy
    : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<V, Info>>
{
public:
    typedef TIConstCaptureObjectFactory<V, Info> TSource;
    typedef TTimerProxyCopy<V> TCopyPolicy;

    TConstCaptureObjectTimerProxy(TSource* source, System::ITimerProvider* timerProvider)
        : changePending(false), captured(false), sourceCaptured(false), copy(), source(source),
          timerProvider(timerProvider),
          timerCommand(new TListener(this, &TConstCaptureObjectTimerProxy::OnRefreshTimer)),
          timer(timerProvider, timerCommand, 50),
          valueChangedListener(
              new TListener(this, &TConstCaptureObjectTimerProxy::OnSourceValueChanged)),
          beginCaptureListener(
              new TListener(this, &TConstCaptureObjectTimerProxy::OnSourceBeginCapture)),
          endCaptureListener(
              new TListener(this, &TConstCaptureObjectTimerProxy::OnSourceEndCapture)),
          running(true), refreshMs(50)
    {
        source->GetBeginCaptureEventProvider().AddListener(beginCaptureListener);
        source->GetEndCaptureEventProvider().AddListener(endCaptureListener);
        source->GetValueChangedEventProvider().AddListener(valueChangedListener);
        timer.Start();
        copy = TCopyPolicy::Replace(copy, source->CreateValue());
        const bool sourceIsCaptured = source->IsCaptured();
        captured = sourceIsCaptured;
        sourceCaptured = sourceIsCaptured;
    }

    ~TConstCaptureObjectTimerProxy() override
    {
        source->GetBeginCaptureEventProvider().RemoveAndDeleteListener(beginCaptureListener, true);
        source->GetEndCaptureEventProvider().RemoveAndDeleteListener(endCaptureListener, true);
        source->GetValueChangedEventProvider().RemoveAndDeleteListener(valueChangedListener, true);
        timer.Stop();
        delete timerCommand;
        TCopyPolicy::Release(copy);
    }

    TConstCaptureObjectTimerProxy(const TConstCaptureObjectTimerProxy&) = delete;
    TConstCaptureObjectTimerProxy& operator=(const TConstCaptureObjectTimerProxy&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() override { return valueChanged; }
    // The copy taken at the last update; a curve or surface reference stays valid until the
    // next update replaces the copy.
    V GetValue() const override { return TCopyPolicy::Get(copy); }
    const IConstObjectInfo& GetObjectInfo() const override { return source->GetInfo(); }
    const Info& GetInfo() const override { return source->GetInfo(); }
    Core::IEventProvider& GetBeginCaptureEventProvider() override { return beginCapture; }
    Core::IEventProvider& GetEndCaptureEventProvider() override { return endCapture; }
    bool IsCaptured() const override { return captured; }

    // Re-registers the tick with the period, also when it is unchanged; the timer provider
    // decides what it makes of an odd period.
    void SetRefreshTime(int periodMs) override
    {
        timer.SetPeriod(periodMs);
        refreshMs = periodMs;
    }
    int GetRefreshTime() const override { return refreshMs; }

    // Takes a new copy when the source announced a change since the last one, and announces it.
    // No comparison: an equal value announced again is delivered again.
    void UpdateValue() override
    {
        // Cleared before the copy is taken, so that a change announced meanwhile stays pending.
        if (!changePending.exchange(false))
            return;
        copy = TCopyPolicy::Replace(copy, source->CreateValue());
        valueChanged.Notify();
    }

    // While paused, ticks change nothing: the copy stays and pending changes stay pending.
    bool IsPaused() const { return !running; }
    void SetPaused(bool paused)
    {
        running = !paused;
        if (!paused)
        {
            timer.Signal();
        }
    }

    void OnSourceBeginCapture()
    {
        sourceCaptured = true;
        timer.Signal();
    }
    void OnSourceEndCapture()
    {
        sourceCaptured = false;
        timer.Signal();
    }
    void OnSourceValueChanged()
    {
        changePending = true;
        timer.Signal();
    }

    void OnRefreshTimer()
    {
        if (!running)
            return;
        const bool was = captured;
        const bool now = sourceCaptured;
        captured = now;
        if (now == was)
        {
            UpdateValue();
        }
        else if (now)
        {
            beginCapture.Notify();
            UpdateValue();
        }
        else
        {
            UpdateValue();
            endCapture.Notify();
        }
    }

private:
    typedef Core::TCommand<TConstCaptureObjectTimerProxy> TListener;

    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    std::atomic<bool> changePending;
    bool captured;
    std::atomic<bool> sourceCaptured;
    typename TCopyPolicy::TCopy copy;
    TSource* source;
    System::ITimerProvider* timerProvider;
    Core::ICommand* timerCommand;
    // Runs the timer command only while the source has news.
    System::CSignalledTimer timer;
    Core::ICommand* valueChangedListener;
    Core::ICommand* beginCaptureListener;
    Core::ICommand* endCaptureListener;
    std::atomic<bool> running;
    int refreshMs;
};

// The three proxies the plug-in publishes its output objects through, built once in the
// data-model library.
typedef TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>
    CConstCaptureStringTimerProxy;
typedef TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>
    CConstCaptureCurveTimerProxy;
typedef TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>
    CConstCaptureSurfaceTimerProxy;

extern template class TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
extern template class TConstCaptureObjectTimerProxy<const Math::IFunction&,
                                                    Objects::IConstCurveInfo>;
extern template class TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&,
                                                    Objects::IConstSurfaceInfo>;

} // namespace Orvex::DataModel
