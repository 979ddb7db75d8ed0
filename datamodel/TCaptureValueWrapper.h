#pragma once

#include "datamodel/TConstCaptureValueWrapper.h"
#include "datamodel/TICaptureObjectWrapper.h"

#include <type_traits>

namespace Orvex::DataModel
{

// The writable form of TConstCaptureValueWrapper over a float property: a setter member taking
// W, and optional begin and end members called on BeginCapture and EndCapture. Values are
// passed on unclamped. When the object has a value-changed (or begin/end-capture) provider, its
// own notification is what the wrapper's listeners hear; otherwise the wrapper notifies them.
template <class T, class IInfo, class CInfo, class V, class W, class EP,
          class OwnEP = Core::CEventProvider>
class TCaptureValueWrapper
    : public TConstCaptureValueWrapper<T, IInfo, CInfo, V, EP, OwnEP>,
      public virtual TICaptureObjectWrapper<TCaptureValueWrapperValue<IInfo>, IInfo>
{
    typedef TConstCaptureValueWrapper<T, IInfo, CInfo, V, EP, OwnEP> TBase;
    static_assert(std::is_same_v<typename TBase::TValue, float>,
                  "only float properties can be written");

public:
    // Members of T or of a base of T; the begin and end methods may be null.
    typedef TCaptureValueSetter<T, W> TSetter;
    typedef TCaptureValueMethod<T> TMethod;

    TCaptureValueWrapper(T* object, typename TBase::TGetter getter, TSetter setter,
                         TMethod beginMethod, TMethod endMethod, EP* objectValueChanged,
                         EP* objectBeginCapture, EP* objectEndCapture)
        : TBase(object, getter, objectValueChanged, objectBeginCapture, objectEndCapture),
          setter(setter), beginMethod(beginMethod), endMethod(endMethod)
    {
    }

    ~TCaptureValueWrapper() override {}

    void SetValue(float value) override
    {
        if (this->object && setter)
        {
            setter(*this->object, CaptureValueFromFloat<W>(value));
        }
        if (!this->objectValueChanged)
        {
            this->valueChanged.Notify();
        }
    }

    void BeginCapture() override
    {
        if (beginMethod && this->object)
        {
            beginMethod(*this->object);
        }
        if (this->objectBeginCapture && beginMethod)
        {
            return;
        }
        if (!this->captured)
        {
            this->captured = true;
            this->beginCapture.Notify();
        }
    }

    void EndCapture() override
    {
        if (endMethod && this->object)
        {
            endMethod(*this->object);
        }
        if (this->objectEndCapture && endMethod)
        {
            return;
        }
        if (this->captured)
        {
            this->captured = false;
            this->endCapture.Notify();
        }
    }

private:
    TSetter setter;
    TMethod beginMethod;
    TMethod endMethod;
};

} // namespace Orvex::DataModel
