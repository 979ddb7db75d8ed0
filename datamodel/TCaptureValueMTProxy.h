#pragma once

#include "core/Core/CCharString.h"
#include "core/Core/TArgCommand.h"
#include "core/Core/TArgCommandWrapper.h"
#include "core/Core/TIValue.h"
#include "datamodel/TConstCaptureValueMTProxy.h"
#include "datamodel/TICaptureObjectProxy.h"

namespace Orvex::DataModel
{

// The writable multi-thread proxy of plain values (TObject = TICaptureObject<V, Info>): writes
// and captures made on the consumer thread are forwarded to the source on the source thread, and
// the call waits until the source has run them. A write shows at once; when the source stores
// something else (a parameter clamps), the proxy publishes the source's value in a later update.
// A null text is written as "".
template <class TObject, class TConstObject, class Info, class V, class Holder>
class TCaptureValueMTProxy : public TConstCaptureValueMTProxy<TConstObject, Info, V, Holder>,
                             public virtual TICaptureObjectProxy<TConstObject, TObject>
{
public:
    typedef TConstCaptureValueMTProxy<TConstObject, Info, V, Holder> TBase;

    TCaptureValueMTProxy(TObject& source, System::IThreadInvoker& consumerInvoker,
                         System::IThreadInvoker& sourceInvoker)
        : TBase(source, consumerInvoker, sourceInvoker), writableSource(&source)
    {
    }

    void BeginCapture() override { this->ForwardBeginCapture(*writableSource); }
    void EndCapture() override { this->ForwardEndCapture(*writableSource); }

    // The value reaches the source also when the proxy already shows it. A text is copied
    // first: the caller's pointer may point into the proxy's own current text, which the
    // replacement below overwrites.
    void SetValue(V value) override
    {
        const typename TForwardedCopy<V>::TCopy copy(Forwarded(value));
        Apply(TForwardedCopy<V>::Get(copy));
    }

private:
    // What SetValue keeps of the caller's value while it runs: the float itself, or a copy of
    // the text.
    template <class T> struct TForwardedCopy
    {
        typedef T TCopy;
        static T Get(const TCopy& copy) { return copy; }
    };
    template <class T> struct TForwardedCopy<const T*>
    {
        typedef Core::CCharString TCopy;
        static const T* Get(const TCopy& copy) { return copy.GetString(); }
    };

    void Apply(V value)
    {
        const bool changed = this->current.Replace(value);
        typedef Core::TArgCommand<Core::TIValue<V>, V> TSetter;
        this->sourceInvoker->InvokeSync(
            new Core::TArgCommandWrapper<TSetter>(
                TSetter(writableSource, &Core::TIValue<V>::SetValue), value),
            true);
        if (changed)
        {
            this->valueChanged.Notify();
        }
    }

    static float Forwarded(float value) { return value; }
    static const char* Forwarded(const char* text) { return text != nullptr ? text : ""; }

    TObject* writableSource;
};

} // namespace Orvex::DataModel
