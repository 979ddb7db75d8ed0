#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "datamodel/CaptureValueConversion.h"
#include "datamodel/Objects/CParamInfo.h"
#include "datamodel/Objects/CStringInfo.h"
#include "datamodel/TCaptureValueGetter.h"
#include "datamodel/TIConstCaptureObjectWrapper.h"

#include <utility>

namespace Orvex::DataModel
{

// The value type a wrapper presents for a description interface: float for parameters, a text
// for strings (the type of the description's default).
template <class IInfo>
using TCaptureValueWrapperValue = decltype(std::declval<const IInfo&>().GetDefault());

// The blank description a wrapper starts with, before its creator copies its own into it.
template <class CInfo> struct TCaptureValueWrapperDescription
{
    static CInfo Create() { return CInfo(); }
};

template <> struct TCaptureValueWrapperDescription<Objects::CParamInfo>
{
    static Objects::CParamInfo Create()
    {
        return Objects::CParamInfo(Objects::IConstParamInfo::TypeFloat, 0.0f, 0.0f, 0.0f, "", "",
                                   "", nullptr, 1);
    }
};

// Presents one property of any object as a read-only capture object: a getter member of T or of
// a base of T (returning V), and up to three of the object's providers (value changed, begin and
// end of capture) whose notifications the wrapper announces again on its own providers. EP is the
// type of those providers as given; only their listener operations are used. OwnEP is the type of
// the wrapper's own three providers: a locked provider (System::CMTEventProvider) for an object
// that notifies from other threads than the one adding and removing the wrapper's listeners. The
// wrapper never owns the object; after Disconnect it answers its description's default. Used on
// the object's thread.
template <class T, class IInfo, class CInfo, class V, class EP, class OwnEP = Core::CEventProvider>
class TConstCaptureValueWrapper
    : public virtual TIConstCaptureObjectWrapper<TCaptureValueWrapperValue<IInfo>, IInfo>
{
public:
    typedef TCaptureValueWrapperValue<IInfo> TValue;
    // A const member of T or of a base of T.
    typedef TCaptureValueGetter<T, V> TGetter;

    TConstCaptureValueWrapper(T* object, TGetter getter, EP* objectValueChanged,
                              EP* objectBeginCapture, EP* objectEndCapture)
        : description(TCaptureValueWrapperDescription<CInfo>::Create()), object(object),
          getter(getter), objectBeginCapture(objectBeginCapture),
          objectEndCapture(objectEndCapture), objectValueChanged(objectValueChanged),
          valueListener(this, &TConstCaptureValueWrapper::OnObjectValueChanged),
          beginListener(this, &TConstCaptureValueWrapper::OnObjectBeginCapture),
          endListener(this, &TConstCaptureValueWrapper::OnObjectEndCapture), captured(false)
    {
        if (objectBeginCapture)
        {
            objectBeginCapture->AddListener(&beginListener);
        }
        if (objectEndCapture)
        {
            objectEndCapture->AddListener(&endListener);
        }
        if (objectValueChanged)
        {
            objectValueChanged->AddListener(&valueListener);
        }
    }

    ~TConstCaptureValueWrapper() override { RemoveObjectListeners(); }

    TConstCaptureValueWrapper(const TConstCaptureValueWrapper&) = delete;
    TConstCaptureValueWrapper& operator=(const TConstCaptureValueWrapper&) = delete;

    void Disconnect() override
    {
        RemoveObjectListeners();
        object = nullptr;
        objectBeginCapture = nullptr;
        objectEndCapture = nullptr;
        objectValueChanged = nullptr;
        captured = false;
    }

    const IConstObjectInfo& GetObjectInfo() const override { return description; }
    const IInfo& GetInfo() const override { return description; }
    // The description, for the creator to fill in.
    CInfo& GetInfo() { return description; }

    TValue GetValue() const override
    {
        if (!object)
        {
            return description.GetDefault();
        }
        return CaptureValueToFloat<V>(getter(*object));
    }

    Core::IEventProvider& GetValueChangedEventProvider() override { return valueChanged; }
    Core::IEventProvider& GetBeginCaptureEventProvider() override { return beginCapture; }
    Core::IEventProvider& GetEndCaptureEventProvider() override { return endCapture; }
    bool IsCaptured() const override { return captured; }

protected:
    CInfo description;
    T* object;
    TGetter getter;
    EP* objectBeginCapture;
    EP* objectEndCapture;
    EP* objectValueChanged;
    OwnEP valueChanged;
    OwnEP beginCapture;
    OwnEP endCapture;

private:
    void RemoveObjectListeners()
    {
        if (objectBeginCapture)
        {
            objectBeginCapture->RemoveListener(&beginListener);
        }
        if (objectEndCapture)
        {
            objectEndCapture->RemoveListener(&endListener);
        }
        if (objectValueChanged)
        {
            objectValueChanged->RemoveListener(&valueListener);
        }
    }

    void OnObjectValueChanged() { valueChanged.Notify(); }

    // Unlike BeginCapture and EndCapture, the object's own events are passed on every time.
    void OnObjectBeginCapture()
    {
        captured = true;
        beginCapture.Notify();
    }

    void OnObjectEndCapture()
    {
        captured = false;
        endCapture.Notify();
    }

    Core::TCommand<TConstCaptureValueWrapper> valueListener;
    Core::TCommand<TConstCaptureValueWrapper> beginListener;
    Core::TCommand<TConstCaptureValueWrapper> endListener;

protected:
    bool captured;
};

} // namespace Orvex::DataModel
