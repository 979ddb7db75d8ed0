#pragma once

#include "core/Runtime/IObjectFactory.h"

#include <cstring>
#include <type_traits>

namespace Orvex
{
namespace Runtime
{

// The id texts a factory compares. A creatable class answers its class id from
// `static const char* GetStaticClassId()`, an interface that several classes implement its
// interface id from `static const char* GetInterfaceId()`. Both are GUID texts in braces, compared
// byte for byte. Specialise these traits for a type that cannot carry the function itself.
template <class T> struct TClassIdOf
{
    static const char* Get() { return T::GetStaticClassId(); }
};

template <class I> struct TInterfaceIdOf
{
    static const char* Get() { return I::GetInterfaceId(); }
};

// The id under which T is asked for as I: T's class id when I is T, else I's interface id.
template <class T, class I> const char* GetRequestedId()
{
    if constexpr (std::is_same_v<T, I>)
        return TClassIdOf<T>::Get();
    else
        return TInterfaceIdOf<I>::Get();
}

// Creates a T with its default constructor, handed out as an I, when asked with T's class id and
// I's id. One process-wide instance per pair, made on first use by the registration code and
// destroyed at unload.
template <class T, class I> class TObjectFactory : public IObjectFactory
{
    static_assert(std::is_base_of_v<I, T>, "T must be an I");

public:
    static TObjectFactory& GetInstance()
    {
        static TObjectFactory instance;
        return instance;
    }

    void* CreateObject(const char* classId, const char* interfaceId) override
    {
        if (classId == nullptr || interfaceId == nullptr)
            return nullptr;
        if (std::strcmp(classId, TClassIdOf<T>::Get()) != 0 ||
            std::strcmp(interfaceId, GetRequestedId<T, I>()) != 0)
            return nullptr;
        I* object = new T();
        return object;
    }

    void* CreateClassObject(const char* classId) override { return CreateObject(classId, classId); }
};

} // namespace Runtime
} // namespace Orvex
