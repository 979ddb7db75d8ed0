#pragma once

#include "core/Core/CAutoLock.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/ICommand.h"
#include "core/Core/TCommand.h"
#include "core/System/CCriticalSection.h"
#include "core/System/IThreadInvoker.h"
#include "datamodel/CCancellableCommand.h"
#include "datamodel/TIConstCaptureObjectProxy.h"

#include <atomic>

namespace Orvex::DataModel
{

// Mirrors a curve or surface object (TConstObject = TIConstCaptureObject<const F&, Info>) that
// belongs to another thread; the same threads and rules as TConstCaptureValueMTProxy. The source
// thread clones each new function under the proxy's lock and hands it over by pointer; at most
// one update is queued at a time and takes the newest clone. Functions are never compared:
// every published clone notifies.
template <class TConstObject, class Info, class F>
class TConstObjectMTProxy : public virtual TIConstCaptureObjectProxy<TConstObject>
{
public:
    TConstObjectMTProxy(TConstObject& source, System::IThreadInvoker& consumerInvoker,
                        System::IThreadInvoker& sourceInvoker)
        : consumerInvoker(&consumerInvoker), sourceInvoker(&sourceInvoker), current(nullptr),
          pending(nullptr), captured(false), pendingCaptured(false), source(&source),
          valueListener(nullptr), beginListener(nullptr), endListener(nullptr),
          updateCommand(this, &TConstObjectMTProxy::UpdateValue),
          captureUpdateCommand(this, &TConstObjectMTProxy::UpdateCaptureState),
          updatePost(new CCancellableCommand(updateCommand)),
          captureUpdatePost(new CCancellableCommand(captureUpdateCommand))
    {
        sourceInvoker.InvokeSync(
            new Core::TCommand<TConstObjectMTProxy>(this, &TConstObjectMTProxy::ConnectToSource),
            true);
        if (current == nullptr)
        {
            // The source thread did not run the connection, so it touches nothing now: the
            // value is taken here, so that GetValue always has a function to give.
            current = source.GetValue().Clone();
        }
        if (captured)
        {
            beginCapture.Notify();
        }
    }

    ~TConstObjectMTProxy() override
    {
        sourceInvoker->InvokeSync(new Core::TCommand<TConstObjectMTProxy>(
                                      this, &TConstObjectMTProxy::DisconnectFromSource),
                                  true);
        updatePost->Cancel();
        captureUpdatePost->Cancel();
        delete current;
        Core::CAutoLock guard(lock);
        delete pending;
        pending = nullptr;
    }

    TConstObjectMTProxy(const TConstObjectMTProxy&) = delete;
    TConstObjectMTProxy& operator=(const TConstObjectMTProxy&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() override { return valueChanged; }
    // The current clone, valid until the next change on the consumer thread.
    const F& GetValue() const override { return *current; }
    const IConstObjectInfo& GetObjectInfo() const override { return source->GetInfo(); }
    const Info& GetInfo() const override { return source->GetInfo(); }
    Core::IEventProvider& GetBeginCaptureEventProvider() override { return beginCapture; }
    Core::IEventProvider& GetEndCaptureEventProvider() override { return endCapture; }
    bool IsCaptured() const override { return captured; }

    // Consumer thread: publishes the newest clone, if one is waiting.
    void UpdateValue() override
    {
        F* taken = nullptr;
        {
            Core::CAutoLock guard(lock);
            taken = pending;
            pending = nullptr;
        }
        if (taken == nullptr)
        {
            return;
        }
        delete current;
        current = taken;
        valueChanged.Notify();
    }

protected:
    // Consumer thread; the state is read again after each change (see the value proxy).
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
    System::CCriticalSection lock;
    // Consumer thread only (and the connection, while the constructor waits).
    F* current;
    // Under lock.
    F* pending;
    std::atomic<bool> captured;
    std::atomic<bool> pendingCaptured;

private:
    typedef Core::TCommand<TConstObjectMTProxy> TListener;

    // Source thread.
    void ConnectToSource()
    {
        beginListener = new TListener(this, &TConstObjectMTProxy::OnSourceBeginCapture);
        source->GetBeginCaptureEventProvider().AddListener(beginListener);
        endListener = new TListener(this, &TConstObjectMTProxy::OnSourceEndCapture);
        source->GetEndCaptureEventProvider().AddListener(endListener);
        valueListener = new TListener(this, &TConstObjectMTProxy::OnSourceValueChanged);
        source->GetValueChangedEventProvider().AddListener(valueListener);
        current = source->GetValue().Clone();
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

    // Source thread: the older waiting clone, if any, is replaced; only a new wait is posted.
    void OnSourceValueChanged()
    {
        F* clone = source->GetValue().Clone();
        F* replaced = nullptr;
        bool wasEmpty = false;
        {
            Core::CAutoLock guard(lock);
            replaced = pending;
            wasEmpty = pending == nullptr;
            pending = clone;
        }
        delete replaced;
        if (wasEmpty)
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
    Core::TCommand<TConstObjectMTProxy> updateCommand;
    Core::TCommand<TConstObjectMTProxy> captureUpdateCommand;
    CCancellableCommand* updatePost;
    CCancellableCommand* captureUpdatePost;
};

} // namespace Orvex::DataModel
