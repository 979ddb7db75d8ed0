#pragma once

#include "core/Core/TIValueFactory.h"
#include "core/Core/TValue.h"

namespace Orvex
{
namespace Core
{

// A value factory over a TValue (texts, curves, surfaces): it keeps the value and hands out
// copies. Its value-changed event is the inner TValue's. One thread at a time; a holder shared
// between threads is guarded by its owner (TMTCaptureObjectFactory).
template <class T, class E = CEventProvider> class TValueFactory : public virtual TIValueFactory<T>
{
public:
    typedef typename TIConstValueFactory<T>::TCopy TCopy;

    TValueFactory() {}
    TValueFactory(const TValueFactory&) = delete;
    TValueFactory& operator=(const TValueFactory&) = delete;

    IEventProvider& GetValueChangedEventProvider() override
    {
        return value.GetValueChangedEventProvider();
    }
    TCopy CreateValue() const override { return value.CreateCopy(); }
    void SetValue(T newValue) override { value.SetValue(newValue); }

    // The held value itself, for the owner.
    T GetValue() const { return value.GetValue(); }
    const TValue<T, E>& GetHolder() const { return value; }
    // Takes a copy of the other's value through SetValue (a held function is cloned).
    void CopyFrom(const TValueFactory& other) { value.CopyFrom(other.value); }

private:
    TValue<T, E> value;
};

} // namespace Core
} // namespace Orvex
