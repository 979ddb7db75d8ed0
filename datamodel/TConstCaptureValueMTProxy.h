#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/ICommand.h"
#include "core/Core/TCommand.h"
#include "core/System/IThreadInvoker.h"
#include "datamodel/CCancellableCommand.h"
#include "datamodel/TIConstCaptureObjectProxy.h"

#include <atomic>

namespace Orvex::DataModel
{

// Mirrors a capture object of plain values (TConstObject = TIConstCaptureObject<V, Info>: a float
// parameter or a string) that belongs to another thread, the source thread. The proxy lives on
// the consumer thread: its value, capture state and events are the consumer's, and every event
// is notified there (but the begin-capture of a source captured at construction, notified on the
// constructing thread).
//
// On the source thread the proxy's listeners copy the source's state into the pending holder and
// post an update to the consumer's invoker when the consumer shows something else; the update
// moves it into the current holder and notifies. Holder copies values by assignment and guards
// them between the threads (CParamFloatValueHolder, CStringValueHolder). Posting allocates
// nothing.
//
// Construction and destruction may run on any thread and wait for the source thread (which must
// not be waiting for the caller then); the source and both invokers must outlive the proxy.
// Updates still queued when the proxy is destroyed never reach it. Destroy it on the consumer
// thread, or while that thread runs none of its updates.
template <class TConstObject, class Info, class V, class Holder>
class TConstCaptureValueMTProxy : public virtual TIConstCaptureObjectProxy<TConstObject>
{
public:
    TConstCaptureValueMTProxy(TConstObject& source, System::IThreadInvoker& consumerInvoker,
                              System::IThreadInvoker& sourceInvoker)
        : consumerInvoker(&consumerInvoker), sourceInvoker(&sourceInvoker), captured(false),
          pendingCaptured(false), source(&source), valueListener(nullptr), beginListener(nullptr),
          endListener(nullptr), updateCommand(this, &TConstCaptureValueMTProxy::UpdateValue),
          captureUpdateCommand(this, &TConstCaptureValueMTProxy::UpdateCaptureState),
          updatePost(new CCancellableCommand(updateCommand)),
          captureUpdatePost(new CCancellableCommand(captureUpdateCommand))
    {
        sourceInvoker.InvokeSync(new Core::TCommand<TConstCaptureValueMTProxy>(
                                     this, &TConstCaptureValueMTProxy::ConnectToSource),
                                 true);
        if (captured)
        {
            beginCapture.Notify();
        }
    }

    ~TConstCaptureValueMTProxy() override
    {
        sourceInvoker->InvokeSync(new Core::TCommand<TConstCaptureValueMTProxy>(
                                      this, &TConstCaptureValueMTProxy::DisconnectFromSource),
                                  true);
        updatePost->Cancel();
        captureUpdatePost->Cancel();
    }

    TConstCaptureValueMTProxy(const TConstCaptureValueMTProxy&) = delete;
    TConstCaptureValueMTProxy& operator=(const TConstCaptureValueMTProxy&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() override { return valueChanged; }
    // A text stays valid until the next change on the consumer thread.
    V GetValue() const override { return current.Get(); }
    // The source's own description, read directly.
    const IConstObjectInfo& GetObjectInfo() const override { return source->GetInfo(); }
    const Info& GetInfo() const override { return source->GetInfo(); }
    Core::IEventProvider& GetBeginCaptureEventProvider() override { return beginCapture; }
    Core::IEventProvider& GetEndCaptureEventProvider() override { return endCapture; }
    bool IsCaptured() const override { return captured; }

    // Consumer thread: publishes the pending value.
    void UpdateValue() override
    {
        while (Holder::Publish(pending, current))
        {
            valueChanged.Notify();
        }
    }

protected:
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
    Holder current;
    Holder pending;
    std::atomic<bool> captured;
    std::atomic<bool> pendingCaptured;

private:
    typedef Core::TCommand<TConstCaptureValueMTProxy> TListener;

    // Source thread.
    void ConnectToSource()
    {
        beginListener = new TListener(this, &TConstCaptureValueMTProxy::OnSourceBeginCapture);
        source->GetBeginCaptureEventProvider().AddListener(beginListener);
        endListener = new TListener(this, &TConstCaptureValueMTProxy::OnSourceEndCapture);
        source->GetEndCaptureEventProvider().AddListener(endListener);
        valueListener = new TListener(this, &TConstCaptureValueMTProxy::OnSourceValueChanged);
        source->GetValueChangedEventProvider().AddListener(valueListener);
        current.Assign(source->GetValue());
        pending.Assign(source->GetValue());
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
    void OnSourceValueChanged()
    {
        if (Holder::StorePending(pending, source->GetValue(), current))
        {
            updatePost->PostTo(*consumerInvoker);
        }
    }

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

    TConstObject* source;
    Core::ICommand* valueListener;
    Core::ICommand* beginListener;
    Core::ICommand* endListener;
    Core::TCommand<TConstCaptureValueMTProxy> updateCommand;
    Core::TCommand<TConstCaptureValueMTProxy> captureUpdateCommand;
    CCancellableCommand* updatePost;
    CCancellableCommand* captureUpdatePost;
};

} // namespace Orvex::DataModel
