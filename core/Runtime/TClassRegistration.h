#pragma once

#include "core/Runtime/CObjectsFactory.h"
#include "core/Runtime/TObjectFactory.h"

#include <type_traits>

namespace Orvex
{
namespace Runtime
{

// Registers the creatable class T under (class id, class id) and, when I is one of its
// interfaces, under (class id, interface id of I) too. Each key is registered once per process
// however many translation units instantiate the same registration. Use it from the static
// initialiser of the class's own source file, so that the class is known before any entry point
// runs:
//
//     namespace { const Orvex::Runtime::TClassRegistration<CConstant, IConstant> registration; }
// Registers T under (class id, class id), once per process; the answer of that first
// registration is kept.
template <class T> bool RegisterClassKey()
{
    static const bool registered = RegisterFactory(TClassIdOf<T>::Get(), TClassIdOf<T>::Get(),
                                                   &TObjectFactory<T, T>::GetInstance());
    return registered;
}

// Registers T under (class id, interface id of I), once per process.
template <class T, class I> bool RegisterInterfaceKey()
{
    static const bool registered = RegisterFactory(TClassIdOf<T>::Get(), TInterfaceIdOf<I>::Get(),
                                                   &TObjectFactory<T, I>::GetInstance());
    return registered;
}

// Registers the creatable class T under (class id, class id) and, when I is one of its
// interfaces, under (class id, interface id of I) too. Each key is registered once per process
// however many translation units instantiate the same registration. Use it from the static
// initialiser of the class's own source file, so that the class is known before any entry point
// runs:
//
//     namespace { const Orvex::Runtime::TClassRegistration<CConstant, IConstant> registration; }
template <class T, class I = T> class TClassRegistration
{
public:
    TClassRegistration() { Register(); }

    // True when the keys of this registration were new when they were registered.
    static bool Register()
    {
        const bool classKey = RegisterClassKey<T>();
        if constexpr (std::is_same_v<T, I>)
            return classKey;
        else
            return RegisterInterfaceKey<T, I>() && classKey;
    }
};

} // namespace Runtime
} // namespace Orvex
