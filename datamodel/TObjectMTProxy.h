#pragma once

#include "core/Core/TArgCommand.h"
#include "core/Core/TArgCommandWrapper.h"
#include "core/Core/TIValue.h"
#include "datamodel/TConstObjectMTProxy.h"
#include "datamodel/TICaptureObjectProxy.h"

namespace Orvex::DataModel
{

// The writable multi-thread proxy of a curve or surface (TObject = TICaptureObject<const F&,
// Info>): writes and captures are forwarded to the source on the source thread and wait for it.
// A write shows at once (GetValue gives a clone of it) but notifies only when the source's own
// change comes back through an update.
template <class TObject, class TConstObject, class Info, class F>
class TObjectMTProxy : public TConstObjectMTProxy<TConstObject, Info, F>,
                       public virtual TICaptureObjectProxy<TConstObject, TObject>
{
public:
    typedef TConstObjectMTProxy<TConstObject, Info, F> TBase;

    TObjectMTProxy(TObject& source, System::IThreadInvoker& consumerInvoker,
                   System::IThreadInvoker& sourceInvoker)
        : TBase(source, consumerInvoker, sourceInvoker), writableSource(&source)
    {
    }

    void BeginCapture() override { this->ForwardBeginCapture(*writableSource); }
    void EndCapture() override { this->ForwardEndCapture(*writableSource); }

    void SetValue(const F& value) override
    {
        // The old clone goes only after the source has taken the value: the caller may pass the
        // proxy's own GetValue.
        F* previous = this->current;
        this->current = value.Clone();
        typedef Core::TArgCommand<Core::TIValue<const F&>, const F&> TSetter;
        this->sourceInvoker->InvokeSync(
            new Core::TArgCommandWrapper<TSetter>(
                TSetter(writableSource, &Core::TIValue<const F&>::SetValue), value),
            true);
        delete previous;
    }

private:
    TObject* writableSource;
};

} // namespace Orvex::DataModel
