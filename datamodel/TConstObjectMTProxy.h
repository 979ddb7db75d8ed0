#pragma once

#include "core/Core/CAutoLock.h"
#include "core/System/CCriticalSection.h"
#include "core/System/IThreadInvoker.h"
#include "datamodel/TConstCaptureMTProxyBase.h"

namespace Orvex::DataModel
{

// Mirrors a curve or surface object (TConstObject = TIConstCaptureObject<const F&, Info>) that
// belongs to another thread; the same threads and rules as TConstCaptureValueMTProxy. The source
// thread clones each new function under the proxy's lock and hands it over by pointer; at most
// one update is queued at a time and takes the newest clone. Functions are never compared:
// every published clone notifies.
template <class TConstObject, class Info, class F>
class TConstObjectMTProxy
    : public TConstCaptureMTProxyBase<TConstObject, Info,
                                      TConstObjectMTProxy<TConstObject, Info, F>>
{
public:
    typedef TConstCaptureMTProxyBase<TConstObject, Info, TConstObjectMTProxy> TProxyBase;

    TConstObjectMTProxy(TConstObject& source, System::IThreadInvoker& consumerInvoker,
                        System::IThreadInvoker& sourceInvoker)
        : TProxyBase(source, consumerInvoker, sourceInvoker), current(nullptr), pending(nullptr)
    {
        this->ConnectOnSourceThread();
        if (current == nullptr)
        {
            // The source thread did not run the connection, so it touches nothing now: the
            // value is taken here, so that GetValue always has a function to give.
            current = source.GetValue().Clone();
        }
        this->NotifyCaptureAtConstruction();
    }

    ~TConstObjectMTProxy() override
    {
        this->DisconnectOnSourceThread();
        delete current;
        Core::CAutoLock guard(lock);
        delete pending;
        pending = nullptr;
    }

    // The current clone, valid until the next change on the consumer thread.
    const F& GetValue() const override { return *current; }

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
        this->valueChanged.Notify();
    }

protected:
    System::CCriticalSection lock;
    // Consumer thread only (and the connection, while the constructor waits).
    F* current;
    // Under lock.
    F* pending;

private:
    friend TProxyBase;

    // Source thread, while connecting.
    void TakeSourceValue() { current = this->source->GetValue().Clone(); }

    // Source thread: the older waiting clone, if any, is replaced; only a new wait is posted.
    void OnSourceValueChanged()
    {
        F* clone = this->source->GetValue().Clone();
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
            this->PostValueUpdate();
        }
    }
};

} // namespace Orvex::DataModel
