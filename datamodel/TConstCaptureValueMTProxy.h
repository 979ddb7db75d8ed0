#pragma once

#include "core/System/IThreadInvoker.h"
#include "datamodel/TConstCaptureMTProxyBase.h"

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
class TConstCaptureValueMTProxy
    : public TConstCaptureMTProxyBase<TConstObject, Info,
                                      TConstCaptureValueMTProxy<TConstObject, Info, V, Holder>>
{
public:
    typedef TConstCaptureMTProxyBase<TConstObject, Info, TConstCaptureValueMTProxy> TProxyBase;

    TConstCaptureValueMTProxy(TConstObject& source, System::IThreadInvoker& consumerInvoker,
                              System::IThreadInvoker& sourceInvoker)
        : TProxyBase(source, consumerInvoker, sourceInvoker)
    {
        this->ConnectOnSourceThread();
        this->NotifyCaptureAtConstruction();
    }

    ~TConstCaptureValueMTProxy() override { this->DisconnectOnSourceThread(); }

    // A text stays valid until the next change on the consumer thread.
    V GetValue() const override { return current.Get(); }

    // Consumer thread: publishes the pending value.
    void UpdateValue() override
    {
        while (Holder::Publish(pending, current))
        {
            this->valueChanged.Notify();
        }
    }

protected:
    Holder current;
    Holder pending;

private:
    friend TProxyBase;

    // Source thread, while connecting.
    void TakeSourceValue()
    {
        current.Assign(this->source->GetValue());
        pending.Assign(this->source->GetValue());
    }

    // Source thread.
    void OnSourceValueChanged()
    {
        if (Holder::StorePending(pending, this->source->GetValue(), current))
        {
            this->PostValueUpdate();
        }
    }
};

} // namespace Orvex::DataModel
