#pragma once

#include <pthread.h>

#include <cstdint>
#include <type_traits>

namespace Orvex::System
{

// A value of each thread, kept as the thread's value of a key rather than as a thread_local:
// this code is also linked into plug-in bundles, and a bundle's dynamic TLS block is left behind
// in every thread that used it once the bundle is unloaded (and the leak checker then reads it
// as garbage at exit). Holds pointers and small integers; a thread's first Get is T{}. Make one
// as a function's static so that the key outlives its users.
template <typename T> class TThreadValue
{
    static_assert(sizeof(T) <= sizeof(void*) && (std::is_integral_v<T> || std::is_pointer_v<T>),
        "a thread value is a pointer or an integer");

public:
    TThreadValue() : valid(pthread_key_create(&key, nullptr) == 0) {}
    ~TThreadValue()
    {
        if (valid)
        {
            pthread_key_delete(key);
        }
    }
    TThreadValue(const TThreadValue&) = delete;
    TThreadValue& operator=(const TThreadValue&) = delete;

    T Get() const
    {
        if (!valid)
        {
            return T{};
        }
        void* held = pthread_getspecific(key);
        if constexpr (std::is_pointer_v<T>)
        {
            return static_cast<T>(held);
        }
        else
        {
            return static_cast<T>(reinterpret_cast<intptr_t>(held));
        }
    }
    void Set(T value)
    {
        if (!valid)
        {
            return;
        }
        if constexpr (std::is_pointer_v<T>)
        {
            pthread_setspecific(key, const_cast<void*>(static_cast<const void*>(value)));
        }
        else
        {
            pthread_setspecific(key, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
        }
    }

private:
    pthread_key_t key;
    bool valid;
};

} // namespace Orvex::System
