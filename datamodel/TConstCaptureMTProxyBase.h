#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/ICapture.h"
#include "core/Core/ICommand.h"
#include "core/Core/TCommand.h"
#include "core/System/IThreadInvoker.h"
#include "datamodel/CCancellableCommand.h"
#include "datamodel/IProxyValueUpdate.h"
#include "datamodel/TIConstCaptureObjectProxy.h"

#include <atomic>

namespace Orvex::DataModel
{

// What the multi-thread proxies of plain values and of functions share: the events, the capture
// state mirrored from the source, the listeners on the source and the posted updates. Proxy is
// the proxy class; on the source thread it takes the source's value while connected
// (TakeSourceValue) and on each change (OnSourceValueChanged), and it publishes the value on the
// consumer thread in UpdateValue. The proxy connects from its constructor body, once its own
// members are ready, and disconnects first thing in its destructor, while they still are.
template <class TConstObject, class Info, class Proxy>
class TConstCaptureMTProxyBase : public virtual TIConstCaptureObjectProxy<TConstObject>
{
public:
    TConstCaptureMTProxyBase(const TConstCaptureMTProxyBase&) = delete;
    TConstCaptureMTProxyBase& operator=(const TConstCaptureMTProxyBase&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() override { return valueChanged; }
    // The source's own description, read directly.
    const IConstObjectInfo& GetObjectInfo() const override { return source->GetInfo(); }
    const Info& GetInfo() const override { return source->GetInfo(); }
    Core::IEventProvider& GetBeginCaptureEventProvider() override { return beginCapture; }
    Core::IEventProvider& GetEndCaptureEventProvider() override { return endCapture; }
    bool IsCaptured() const override { return captured; }

protected:
    TConstCaptureMTProxyBase(TConstObject& source, System::IThreadInvoker& consumerInvoker,
                             System::IThreadInvoker& sourceInvoker)
        : consumerInvoker(&consumerInvoker), sourceInvoker(&sourceInvoker), captured(false),
          pendingCaptured(false), source(&source), valueListener(nullptr), beginListener(nullptr),
          endListener(nullptr), updateCommand(this, &IProxyValueUpdate::UpdateValue),
          captureUpdateCommand(this, &TConstCaptureMTProxyBase::UpdateCaptureState),
          updatePost(new CCancellableCommand(updateCommand)),
          captureUpdatePost(new CCancellableCommand(captureUpdateCommand))
    {
    }

    ~TConstCaptureMTProxyBase() override = default;

    // Proxy's constructor: connects on the source thread and waits for it.
    void ConnectOnSourceThread()
    {
        sourceInvoker->InvokeSync(new Core::TCommand<TConstCaptureMTProxyBase>(
                                      this, &TConstCaptureMTProxyBase::ConnectToSource),
                                  true);
    }

    // Proxy's constructor, last: a source captured at construction begins the capture here, on
    // the constructing thread.
    void NotifyCaptureAtConstruction()
    {
        if (captured)
        {
            beginCapture.Notify();
        }
    }

    // Proxy's destructor, first: disconnects on the source thread and waits for it; updates
    // still queued never reach the proxy.
    void DisconnectOnSourceThread()
    {
        sourceInvoker->InvokeSync(new Core::TCommand<TConstCaptureMTProxyBase>(
                                      this, &TConstCaptureMTProxyBase::DisconnectFromSource),
                                  true);
        updatePost->Cancel();
        captureUpdatePost->Cancel();
    }

    // Source thread: asks the consumer thread for an UpdateValue. Allocates nothing.
    void PostValueUpdate() { updatePost->PostTo(*consumerInvoker); }

    // Consumer thread, for the writable proxies: the capture shows at once and reaches the source
    // on the source thread; the call waits for it.
    void ForwardBeginCapture(Core::ICapture& target)
    {
        const bool was = captured.exchange(true);
        sourceInvoker->InvokeSync(
            new Core::TCommand<Core::ICapture>(&target, &Core::ICapture::BeginCapture), true);
        if (!was)
        {
            beginCapture.Notify();
        }
    }

    void ForwardEndCapture(Core::ICapture& target)
    {
        const bool was = captured.exchange(false);
        sourceInvoker->InvokeSync(
            new Core::TCommand<Core::ICapture>(&target, &Core::ICapture::EndCapture), true);
        if (was)
        {
            endCapture.Notify();
        }
    }

    // Consumer thread: publishes the pending capture state. The state is read again after each
    // change, so a change the source made meanwhile (and did not post, seeing the old state) is
    // not lost.
    void UpdateCaptureState()
    {
        for (;;)
        {
            const bool now = pendingCaptured;
            if (now == captured)
            {
                return;
            }
            captured = now;
            if (now)
            {
                beginCapture.Notify();
            }
            else
            {
                endCapture.Notify();
            }
        }
    }

    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    System::IThreadInvoker* consumerInvoker;
    System::IThreadInvoker* sourceInvoker;
    std::atomic<bool> captured;
    std::atomic<bool> pendingCaptured;
    TConstObject* source;

private:
    typedef Core::TCommand<TConstCaptureMTProxyBase> TListener;

    // Source thread.
    void ConnectToSource()
    {
        beginListener = new TListener(this, &TConstCaptureMTProxyBase::OnSourceBeginCapture);
        source->GetBeginCaptureEventProvider().AddListener(beginListener);
        endListener = new TListener(this, &TConstCaptureMTProxyBase::OnSourceEndCapture);
        source->GetEndCaptureEventProvider().AddListener(endListener);
        valueListener = new TListener(this, &TConstCaptureMTProxyBase::OnSourceValueChanged);
        source->GetValueChangedEventProvider().AddListener(valueListener);
        static_cast<Proxy*>(this)->TakeSourceValue();
        const bool isCaptured = source->IsCaptured();
        captured = isCaptured;
        pendingCaptured = isCaptured;
    }

    // Source thread.
    void DisconnectFromSource()
    {
        source->GetBeginCaptureEventProvider().RemoveAndDeleteListener(beginListener, true);
        source->GetEndCaptureEventProvider().RemoveAndDeleteListener(endListener, true);
        source->GetValueChangedEventProvider().RemoveAndDeleteListener(valueListener, true);
    }

    // Source thread.
    void OnSourceValueChanged() { static_cast<Proxy*>(this)->OnSourceValueChanged(); }

    void OnSourceBeginCapture()
    {
        pendingCaptured = true;
        if (!captured)
        {
            captureUpdatePost->PostTo(*consumerInvoker);
        }
    }

    void OnSourceEndCapture()
    {
        pendingCaptured = false;
        if (captured)
        {
            captureUpdatePost->PostTo(*consumerInvoker);
        }
    }

    Core::ICommand* valueListener;
    Core::ICommand* beginListener;
    Core::ICommand* endListener;
    Core::TCommand<IProxyValueUpdate> updateCommand;
    Core::TCommand<TConstCaptureMTProxyBase> captureUpdateCommand;
    CCancellableCommand* updatePost;
    CCancellableCommand* captureUpdatePost;
};

} // namespace Orvex::DataModel
